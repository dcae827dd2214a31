// Design-case files DEC (unit 30), FAT (unit 31) and NOD (unit 32): the counters of the open
// set, the header record image DEC_HEAD, the in-memory tables that travel with a design
// section (RLAY_SEC, TLAY_SEC, DRES, TRES), a fatigue section (FATI) and a node (DIST), the
// design index DEC_INDX and the node index NOD_INDX, and the record routines.
//
// Record n + 9 of the DEC-file holds design section n: SECTION_CUR (102 words), NRL rebar
// layers of 22 words, NTL tendon layers of 12 words, NDC DRES blocks of 59 words and, with
// the TRES flag, NDC TRES blocks of 66 words. Each record moves with one read or write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/units.h"
#include "program/common/word_record.h"
#include "program/common/dec_index.h"
#include "program/common/part_index.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"

namespace ktr {

inline constexpr int DEC_UNIT = 30, FAT_UNIT = 31, NOD_UNIT = 32, MERGE_UNIT = 33;
inline constexpr int DEC_HEAD_WORDS = 20;
inline constexpr int DEC_HEADER_RECORDS = 9;  // design section n is record n + 9
inline constexpr int SEC_WORDS = 102, RLAY_WORDS = 22, TLAY_WORDS = 12;
inline constexpr int DRES_WORDS = 59, TRES_WORDS = 66, DEPR_WORDS = 66;
inline constexpr int FATI_WORDS = 94, DIST_WORDS = 10;
inline constexpr int DEC_LAYER_LAYOUT = 1;   // rebar layers keep their bar diameter

// The counters of the open set that are not design-case counts (those are design_counts()).
struct DecCounters {
  int dec_recl = 0;   // word 2
  int nrl = 0;        // word 3
  int ntl = 0;        // word 4
  int nparts = 0;     // word 5
  int ndsec = 0;      // word 6
  int nreloc = 0, nsrloc = 0, ntelay = 0, nreres = 0;  // words 7-10
  int fat_recl = 0;   // word 12
  int nnode = 0;      // word 13
  int nod_recl = 0;   // word 14
  int version[3] = {0, 0, 0};  // words 16-18
  // Word 19: the layout of the rebar-layer records, 1 when they keep their bar diameter (word
  // 20 of RlayRec), as the layers a run forms do; 0 on the files of earlier versions, whose
  // widths then take the diameters from the run's RETYP records (checked before the tables).
  int layer_layout = DEC_LAYER_LAYOUT;
};
DecCounters& dec_counters();
// NFC = NFAT + NCOMB: fatigue records per design section.
int dec_nfc();

// DEC_HEAD, the 20-word image of record 1 (1-based word numbers).
struct DecHead : WordRecord<DEC_HEAD_WORDS> {
  int32_t word(int k) const { return word_i(k - 1); }
  void set_word(int k, int32_t v) { set_i(k - 1, v); }
};
DecHead& DEC_HEAD();
// Mode 1: counters -> image (word 20 = 0); mode 2: image words 1-19 -> counters.
void DECFI_HEAD(int mode);

// The layer slots of a design-section record (the current section's layers themselves are
// RLAY_SEC of the section layout and TLAY_SEC of the tendon layers; GET_DSEC and PUT_DSEC move
// them between those tables and these slots).
using DecRlayWords = std::array<uint32_t, RLAY_WORDS>;
using DecTlayWords = std::array<uint32_t, TLAY_WORDS>;
using DresRec = std::array<uint32_t, DRES_WORDS>;
using TresRec = std::array<uint32_t, TRES_WORDS>;

// One fatigue entry: 94 words and the three per-layer arrays.
struct FatiEntry {
  std::array<uint32_t, FATI_WORDS> w{};
  std::vector<float> rlf;    // NRL
  std::vector<int32_t> ers;  // NRL
  std::vector<float> tlf;    // NTL
  void size_arrays(int nrl, int ntl) {
    rlf.assign(static_cast<size_t>(nrl), 0.0f);
    ers.assign(static_cast<size_t>(nrl), 0);
    tlf.assign(static_cast<size_t>(ntl), 0.0f);
  }
};

// One DIST entry: 12-character label, phase, six displacements.
struct DistEntry : WordRecord<DIST_WORDS> {
  static DistEntry empty();  // blank label, phase -1, zero displacements
  std::string_view label() const { return text(0, 12); }
  int phase() const { return word_i(3); }
  float disp(int k) const { return word_f(4 + k); }
};

struct DecTables {
  std::vector<DecRlayWords> rlay;   // the NRL rebar-layer slots of the record
  std::vector<DecTlayWords> tlay;   // the NTL tendon-layer slots of the record
  std::vector<DresRec> dres;     // DRES
  std::vector<TresRec> tres;     // TRES
  std::vector<FatiEntry> fati;   // FATI
  std::vector<FatiEntry> fat1;   // second fatigue table (merge)
  std::vector<DistEntry> dist;   // DIST
};
DecTables& dec_tables();
// The thread's current section tables (nullptr: the run's own, the default of every thread).
void bind_dec_tables(DecTables* t);
// Allocates DRES, TRES (when the TRES flag is 1), FATI and DIST for the run's counts (the
// work of the design run before the design model is built).
void dec_alloc_case_tables();
// FATI with an entry for every fatigue case, each sized to the layer counts; `label` names
// the allocation in a stop.
void dec_alloc_fati(std::string_view label);

// DEC_PART and DEC_INDX.
std::vector<PartRecord>& DEC_PART();
// DEC_PART becomes nparts blank rows filled from record 3 of the DEC-file open on `unit`;
// the labels name the allocation and the read in a stop.
void dec_part_read(int unit, int nparts, std::string_view alloc_label, std::string_view read_label);
DecIndex& DEC_INDX();
// Sets the entry of section (part row p, F, H); outside the extents is ignored.
void dec_index_set(int p, long long f, long long h, int n);

// Record access (location texts are the caller's).
void GET_DSEC(int n, std::string_view location);
// Design-section records GET_DSEC has read in this process (the benchmarks count with it).
long long& dec_section_reads();
void PUT_DSEC(int n, std::string_view location);
// GET_DSEC and PUT_DSEC in their steps, for a loop that reads and writes the records on the
// run's thread and makes them on others: the read of section n's record into words
// (dec_section_words() of them) with GET_DSEC's stops; the record of the thread's current
// section as PUT_DSEC would write it (its checks and stops included); its write with PUT_DSEC's
// stops.
void dec_section_read(int n, std::string_view location, uint32_t* words);
void dec_section_to_words(int n, std::string_view location, uint32_t* words);
void dec_section_write(int n, std::string_view location, const uint32_t* words);
// The write of a section record whole: `words` holds the unit's record (unit_recl_words of
// DEC_UNIT, the words past the section's zero), which goes to the file without a copy; PUT_DSEC's
// stops.
void dec_record_write(int n, std::string_view location, const uint32_t* words);
// The whole records of sections first .. first + count - 1, one after another in `words`,
// written from the buffer itself where the unit writes behind (no copy made of it): `words`
// then comes back as another buffer, of any size and contents (plat::unit_write_recs_handing).
// A failed write stops as PUT_DSEC's of section `first`.
void dec_records_write_handing(int first, int count, std::string_view location, std::vector<uint32_t>& words);
// PUT_DSEC for the records a pass makes one after another whose design-case blocks are the
// same for all (the run's tables as they stand at start(), which the pass leaves alone): the
// record is kept whole between the writes and only its section block and layer slots change.
// After finish(), the next pass that reads the records may take their design-case words
// (dec_take_made_records) and read each record's head alone.
// While the DEC unit writes behind, records that follow each other go to the file a batch at a
// time, from buffers handed to its writers and back (plat::unit_write_recs_handing): a buffer
// the pass has filled before keeps its design-case words, so that only the section blocks are
// put in; a failed write of a batch stops as PUT_DSEC's of its first section.
class DecNewRecords {
 public:
  void start();
  void put(int n, std::string_view location);
  void finish();

 private:
  void write_batch();
  int last_ = 0;
  std::vector<uint32_t> words_;   // one record whole: the design-case words, the words past zero
  std::vector<uint32_t> batch_;
  int batch_first_ = 0, batch_count_ = 0, batch_max_ = 0;
  std::vector<const uint32_t*> filled_;   // the buffers filled with words_, by their words
  std::string location_;
};
// Whether the section records are still as the last DecNewRecords pass wrote them, but for
// their section blocks (no section record written whole or in its design cases since, on the
// same DEC-file and counts); then `cases` takes their design-case words. Asked once, by the
// pass that reads them next.
bool dec_take_made_records(std::vector<uint32_t>& cases);
// GET_DSEC's read of such a record (its stops included): the section block and the layer
// slots into the first words of `words`, the rest untouched; dec_section_fill_cases puts the
// design-case words after them.
void dec_section_read_head(int n, std::string_view location, uint32_t* words);
// The records of sections first .. first + count - 1 whole, in one read, into `words` (count
// record lengths); 0 or the iostat, nothing reported: a caller that gets an error reads the
// sections one by one, with their stops.
int dec_section_records_read(int first, int count, uint32_t* words);
void dec_section_fill_cases(uint32_t* words, const std::vector<uint32_t>& cases);
void GET_DSEC_IND(std::string_view part, int f, int h, int& index);
// GET_DSEC_IND in two steps, for many sections of one part: the DEC_PART row of the part (the
// first row with the name, 0 when none), then the index of section (F, H) of that row (-1
// outside the row's extents or never set).
int dec_part_row(std::string_view part);
int dec_section_index(int row, int f, int h);
void GET_FATI(int n, std::string_view location);
void GET_FAT1(int unit, int n, int c, std::string_view location);
void PUT_FATI(int i1, int i2, int n, std::string_view location);
// PUT_FATI in its two steps: the FAT-file records of entries i1 .. i2 of the thread's FATI, one
// after another, and their write as the records of section n (with PUT_FATI's stop).
void fati_to_records(int i1, int i2, std::vector<uint32_t>& words);
void fati_write_records(int i1, int i2, int n, const uint32_t* words, std::string_view location);
void GET_XNOD(int super, int ext, int& ncomp, float coords[3], std::string_view location);
void GET_LNOD(int m, int& super, int& inode, int& ext, int& ncomp, float coords[3]);
void PUT_LNOD(int m, int super, int inode, int ext, int ncomp, const float coords[3]);
void NOD_RECN_CRE();
// NOD_INDX of node records 1 .. n whose superelements and external node numbers are these
// (what NOD_RECN_CRE reads from the file, for the writer of the records that holds them).
void nod_index_build(const std::vector<int>& sup_of, const std::vector<int>& ext_of);
// Node record m moved as GET_LNOD and PUT_LNOD move it, without their checks and stops: the
// I/O status, for callers that report a failure in their own words.
int nod_read_record(int m, int& super, int& inode, int& ext, int& ncomp, float coords[3]);
int nod_write_record(int m, int super, int inode, int ext, int ncomp, const float coords[3]);
// The head words of node record m (superelement, internal and external node number,
// coordinates) and the ten values of design case dc, read or written without the rest of the
// record (one case of a node moved at the cost of its own bytes); the I/O status, 0 on success.
struct NodHead {
  int super = 0, inode = 0, ext = 0, ncomp = 0;
  float xyz[3] = {0, 0, 0};
};
int nod_read_case(int m, int dc, NodHead& head, DistEntry& entry);
// The head words and the values of design cases 1 .. n (n <= NDC) of node record m, in one read.
int nod_read_cases(int m, int n, NodHead& head, std::vector<DistEntry>& entries);
int nod_write_case(int m, int dc, const DistEntry& entry);
// The records nod_write_record writes, of nodes first .. first + heads.size() - 1, in one
// transfer: node j's head heads[j], its design-case entries dist[j * ndc ..] (ndc of the run's
// design counts). The I/O status, 0 on success; after a failure the caller does not know which
// of the records went to the file.
int nod_write_records(int first, const std::vector<NodHead>& heads, const std::vector<DistEntry>& dist);
// -1 when there are no DESEC records or one admits (part, F, H); else 0.
int DESEC_SEL(std::string_view part, int f, int h);

// RLAY_SEC and TLAY_SEC from the record's layer slots in dec_tables(), with the counts that
// SECTION_CUR holds (what GET_DSEC does after its read; for callers that fill the slots
// themselves).
void dec_layers_from_slots();
// Words of one design-section record for the current counters.
long long dec_section_words();
// Records of design sections read as they stand on the DEC-file, whole runs in one transfer
// each, on any thread: opened on the owning thread, used while the DEC unit stays connected and
// no section is written.
class DecSectionReader {
 public:
  // The I/O status, 0 when the unit is a direct unit whose record is the section record (a
  // unit record of another length is refused: the caller reads with GET_DSEC, which reports).
  int open();
  // Sections first .. first + count - 1, one after another in buf (dec_section_words() words
  // each); the I/O status, 0 on success (a range outside the sections of the counters at open
  // is refused, as is one beyond the file's end).
  int read(int first, int count, std::vector<uint32_t>& buf) const;

 private:
  plat::RecReader rec_;
  std::size_t words_ = 0;
  int ndsec_ = 0;
};
// SECTION_CUR, the layer slots, RLAY_SEC/TLAY_SEC and the design-case blocks from one
// record's words: what GET_DSEC does after its read.
void dec_section_from_words(const uint32_t* words);
// Parts of design section n's record, moved without the rest of it: its design-section block
// (the 102 words SECTION_CUR holds) and its record of design case i (59 words, a DRES block),
// for the current counters; the I/O status, 0 on success. GET_DSEC's range check is the
// caller's.
int dec_read_block(int n, SectionCurRecord& block);
int dec_write_block(int n, const SectionCurRecord& block);
int dec_read_case(int n, int i, DresRec& r);
// The design-section block and the NTL tendon-layer slots of design section n, into the
// caller's buffers (nothing current changes); the I/O status, 0 on success.
int dec_read_tendons(int n, SectionCurRecord& block, std::vector<DecTlayWords>& slots);
int dec_write_case(int n, int i, const DresRec& r);

// NOD_INDX (superelement position, external node) -> NOD-file record; rebuilt by
// NOD_RECN_CRE, dropped when a NOD-file is opened again.
void nod_index_reset();
// The NOD-file record of (superelement, external node) through NOD_INDX; 0 when none.
int nod_record_of(int super, int ext);

// The superelement list of the OLC-file that GET_XNOD walks; set with the OLC-files.
std::vector<int>& olc_superelements();

// Helpers shared by the file routines.
// The counters, design counts and tables back to the state at the start of a run.
void dec_reset();
// Serialises one fatigue entry into the record buffer, and back.
void fati_to_words(const FatiEntry& e, std::vector<uint32_t>& buf);
void fati_from_words(FatiEntry& e, const std::vector<uint32_t>& buf, int nrl, int ntl);

}  // namespace ktr
