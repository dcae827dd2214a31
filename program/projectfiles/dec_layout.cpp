/*
 * Packs design sections, fatigue entries and node records into fixed-length file records and
 * unpacks them into the shared tables. Record sizes follow from dec_counters, design_counts and
 * tres_flag, so those must hold their final values before a table is sized or a record is moved. A
 * section record holds the SECTION_CUR words, the rebar slots, the tendon slots and then the
 * result blocks of the design cases. Reading spreads it over dec_tables, RLAY_SEC and TLAY_SEC,
 * and writing gathers it from the same places. Nodes are found through an index built on the first
 * look-up, and dec_reset puts the shared state back for a new run.
 */
#include "program/projectfiles/dec_layout.h"
#include "program/common/walk_seal.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <utility>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/common/fatigue_data.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/decfi.h"
#include "program/common/record_stops.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

// Turns a superelement and node number into a 1-based record number, with 0 for not found. The key
// is (node - 1) * number of superelements + (position - 1): with two superelements, node 5 of the
// second has key 4 * 2 + 1 = 9.
struct NodIndex {
  bool built = false;
  std::vector<int> supers;   // superelements in order of first appearance
  int maxnode = 0;
  std::vector<int32_t> v;    // (position, node) -> record
  // Node numbers far sparser than the records (a table many times the file) are kept in a
  // map instead of the full table.
  bool sparse = false;
  std::unordered_map<long long, int32_t> m;
  // The full table is read without a bounds check, so the key must come from a node and position
  // that find has already limited. A key missing from the map gives 0, the same value as an
  // unfilled slot of the table.
  int32_t entry(long long key) const {
    if (!sparse) return v[static_cast<size_t>(key)];
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
  }
  // An unknown superelement leaves p at 0 and ends the search before a key is formed, since p - 1
  // would otherwise point into another node's slots.
  int find(int super, int node) const {
    if (node < 1 || node > maxnode) return 0;
    int p = 0;
    if (supers.size() == 1) {
      p = (supers[0] == super) ? 1 : 0;
    } else {
      auto it = std::find(supers.begin(), supers.end(), super);
      if (it != supers.end()) p = static_cast<int>(it - supers.begin()) + 1;
    }
    if (p == 0) return 0;
    return entry(static_cast<long long>(node - 1) * static_cast<long long>(supers.size()) + (p - 1));
  }
};
NodIndex g_nod;

// Each use resizes and overwrites this buffer, so its contents hold only until the next section or
// node routine runs.
std::vector<uint32_t> g_buf;  // record buffer of the section and node routines

// The section records as the last DecNewRecords pass wrote them, unchanged since but in their
// heads: the file, its record length and the section count they are for (none when the path
// is empty), and the design-case words every one of them holds.
struct MadeRecords {
  std::string path;
  int recl = 0;
  int ndsec = 0;
  std::vector<uint32_t> cases;
};
// Must be emptied by whatever changes the design-case words on the file or rewrites whole section
// records. A write of the section words alone may leave it, because only case words are
// remembered.
MadeRecords g_made_records;

// Copies v to p and returns the place just behind it, so that calls chain through a record. The
// elements of v must be 4 bytes wide, as the byte count is taken as size times 4.
template <class T>
uint32_t* put_words(uint32_t* p, const T& v) {
  if (!v.empty()) std::memcpy(p, v.data(), v.size() * 4);
  return p + v.size();
}
template <class T>
const uint32_t* get_words(const uint32_t* p, T& v) {
  if (!v.empty()) std::memcpy(v.data(), p, v.size() * 4);
  return p + v.size();
}
// A section without layers has empty tables, whose data() may be null.
void copy_bytes(void* to, const void* from, size_t n) {
  if (n > 0) std::memcpy(to, from, n);
}


// The 38 fixed words are the 35 leading entry words and the 3 trailing ones. Each rebar layer adds
// two words (rlf and ers) and each tendon layer one: with nrl = 4 and ntl = 2 the record has 38 +
// 8 + 2 = 48 words.
size_t fat_rec_words(int nrl, int ntl) { return static_cast<size_t>(38 + 2 * nrl + ntl); }

}  // namespace

DecCounters& dec_counters() {
  static DecCounters c;
  return c;
}

// This is also the number of consecutive records a section takes on FAT_UNIT, so a change of
// either term moves the records of all sections but the first.
int dec_nfc() { return design_counts().nfat + NCOMB(); }

DecHead& DEC_HEAD() {
  static DecHead h;
  return h;
}

// Mode 1 packs the counters into the header words and mode 2 unpacks them; another mode does
// nothing. Neither touches the file, so the header must be read before mode 2 and written after
// mode 1.
void DECFI_HEAD(int mode) {
  DecHead& h = DEC_HEAD();
  DecCounters& c = dec_counters();
  DesignCounts& d = design_counts();
  if (mode == 1) {
    // The order of this list is the layout of the header: entry k - 1 goes to word k, so c.nrl,
    // the third, is word 3. Mode 2 must be kept in step with it. Word 20 is written as zero and is
    // not read back.
    const int w[20] = {d.ndc,     c.dec_recl, c.nrl,       c.ntl,       c.nparts,
                       c.ndsec,   c.nreloc,   c.nsrloc,    c.ntelay,    c.nreres,
                       d.nfat,    c.fat_recl, c.nnode,     c.nod_recl,  d.nwave,
                       c.version[0], c.version[1], c.version[2], c.layer_layout, 0};
    for (int k = 1; k <= 20; ++k) h.set_word(k, w[k - 1]);
  } else if (mode == 2) {
    d.ndc = h.word(1);
    c.dec_recl = h.word(2);
    c.nrl = h.word(3);
    c.ntl = h.word(4);
    c.nparts = h.word(5);
    c.ndsec = h.word(6);
    c.nreloc = h.word(7);
    c.nsrloc = h.word(8);
    c.ntelay = h.word(9);
    c.nreres = h.word(10);
    d.nfat = h.word(11);
    c.fat_recl = h.word(12);
    c.nnode = h.word(13);
    c.nod_recl = h.word(14);
    d.nwave = h.word(15);
    for (int k = 0; k < 3; ++k) c.version[k] = h.word(16 + k);
    c.layer_layout = h.word(19);
  }
}

// The -1 in word 3 sets a new entry apart from a zero-filled one. Tables that grow take this
// value, so entries that were not read from a record still carry it.
DistEntry DistEntry::empty() {
  DistEntry e;
  e.set_text(0, 12, "");
  e.set_i(3, -1);
  return e;
}

namespace {
// Set per thread: null means that the thread works on the shared tables. The pointer does not own
// what it points to.
thread_local DecTables* t_bound_tables = nullptr;
}  // namespace

// The seal check comes first on every call, for bound and shared tables alike. Code that keeps the
// returned reference and later binds other tables goes on using the old ones.
DecTables& dec_tables() {
  walk_seal_check("the design-case tables");
  if (t_bound_tables) return *t_bound_tables;
  static DecTables t;
  return t;
}

// Affects the calling thread only. The caller keeps ownership, must keep the tables alive while
// they are bound, and passes null to return to the shared set.
void bind_dec_tables(DecTables* t) { t_bound_tables = t; }

// Replaces all earlier contents. The counters must be set and not negative, because the cast to
// size_t would turn a negative count into a huge one. The fatigue entries get no layer arrays
// here; dec_alloc_fati sizes those.
void dec_alloc_case_tables() {
  DecTables& t = dec_tables();
  const int ndc = design_counts().ndc;
  t.dres.assign(static_cast<size_t>(ndc), DresRec{});
  // The table is emptied when the flag is not 1, so no results of an earlier run stay behind in
  // it.
  if (tres_flag() == 1) t.tres.assign(static_cast<size_t>(ndc), TresRec{});
  else t.tres.clear();
  t.fati.assign(static_cast<size_t>(dec_nfc()), FatiEntry{});
  t.dist.assign(static_cast<size_t>(ndc), DistEntry::empty());
}

void dec_alloc_fati(std::string_view label) {
  DecTables& t = dec_tables();
  const DecCounters& c = dec_counters();
  // The handler covers both the table and the layer arrays of each entry, so running out of memory
  // halfway is reported under the same label.
  try {
    t.fati.assign(static_cast<size_t>(dec_nfc()), FatiEntry{});
    for (FatiEntry& e : t.fati) e.size_arrays(c.nrl, c.ntl);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, label);
  }
}

std::vector<PartRecord>& DEC_PART() {
  static std::vector<PartRecord> p;
  return p;
}

// Sizes DEC_PART to nparts blank rows and then fills them from record 3, where the parts lie end
// to end with 11 words each. Three parts take 33 words, or 132 bytes, and part 2 starts at word 11
// of the buffer.
void dec_part_read(int unit, int nparts, std::string_view alloc_label, std::string_view read_label) {
  std::vector<PartRecord>& parts = DEC_PART();
  PartRecord blank;
  blank.set_text(PartRecord::kName, 8, "");
  assign_or_stop(parts, static_cast<size_t>(nparts), blank, -1, alloc_label);
  // Without parts the record is not read at all, and DEC_PART is left empty.
  if (nparts > 0) {
    std::vector<uint32_t> buf(static_cast<size_t>(nparts) * 11);
    read_rec_or_stop(unit, 3, buf.data(), buf.size() * 4, read_label);
    for (int p = 0; p < nparts; ++p)
      std::memcpy(parts[static_cast<size_t>(p)].w.data(), &buf[static_cast<size_t>(p) * 11], 44);
  }
}

DecIndex& DEC_INDX() {
  static DecIndex x;
  return x;
}

// A position outside the index is passed over without a message. The positions stay 64-bit until
// the range test is done, since narrowing them first could turn a far-off value into one that
// looks valid.
void dec_index_set(int p, long long f, long long h, int n) {
  DecIndex& x = DEC_INDX();
  if (x.inside(p, f, h)) x.set(p, static_cast<int>(f), static_cast<int>(h), n);
}

// With nrl = 3, ntl = 2, ndc = 4 and the flag at 1 this gives SEC_WORDS + 3 * RLAY_WORDS + 2 *
// TLAY_WORDS + 4 * DRES_WORDS + 4 * TRES_WORDS. The products are formed in 64 bits so that large
// counts do not overflow an int.
long long dec_section_words() {
  const DecCounters& c = dec_counters();
  const int ndc = design_counts().ndc;
  long long w = SEC_WORDS + static_cast<long long>(RLAY_WORDS) * c.nrl +
                static_cast<long long>(TLAY_WORDS) * c.ntl;
  if (ndc >= 1) {
    w += static_cast<long long>(DRES_WORDS) * ndc;
    if (tres_flag() == 1) w += static_cast<long long>(TRES_WORDS) * ndc;
  }
  return w;
}

namespace {
// Byte offset of design case i's DRES block in a design-section record.
size_t dres_offset(int i) {
  // Case numbers start at 1, so case 1 lies right behind the last tendon slot and case 3 two DRES
  // blocks further on. Callers must refuse i below 1 first, as i - 1 is cast to an unsigned type.
  const DecCounters& c = dec_counters();
  return 4 * (static_cast<size_t>(SEC_WORDS) + static_cast<size_t>(RLAY_WORDS) * static_cast<size_t>(c.nrl) +
              static_cast<size_t>(TLAY_WORDS) * static_cast<size_t>(c.ntl) +
              static_cast<size_t>(DRES_WORDS) * static_cast<size_t>(i - 1));
}
}  // namespace

// Reads only the leading SEC_WORDS of the record and returns the status instead of stopping.
// Section n lies DEC_HEADER_RECORDS behind the start of the file; n itself is not range-checked
// here.
int dec_read_block(int n, SectionCurRecord& block) {
  return plat::unit_read_rec_part(DEC_UNIT, static_cast<long long>(n) + DEC_HEADER_RECORDS, 0, block.w.data(), 4 * SEC_WORDS);
}

// Leaves g_made_records alone, unlike the other section writes: only the section words change, and
// the remembered design-case words still match the file.
int dec_write_block(int n, const SectionCurRecord& block) {
  return plat::unit_write_rec_part(DEC_UNIT, static_cast<long long>(n) + DEC_HEADER_RECORDS, 0, block.w.data(), 4 * SEC_WORDS);
}

int dec_read_case(int n, int i, DresRec& r) {
  if (i < 1 || i > design_counts().ndc) return plat::IOS_BAD_RECORD;
  return plat::unit_read_rec_part(DEC_UNIT, static_cast<long long>(n) + DEC_HEADER_RECORDS, dres_offset(i), r.data(),
                                  4 * DRES_WORDS);
}

// Two partial reads fetch the section words and the tendon slots, passing over the rebar slots
// between them. All ntl slots are returned, used or not; the number in use is in the block. If the
// first read fails, slots keeps its old contents.
int dec_read_tendons(int n, SectionCurRecord& block, std::vector<DecTlayWords>& slots) {
  const DecCounters& c = dec_counters();
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  if (const int ios = dec_read_block(n, block); ios != 0) return ios;
  slots.resize(static_cast<size_t>(std::max(c.ntl, 0)));
  if (slots.empty()) return 0;
  const size_t offset = 4 * (static_cast<size_t>(SEC_WORDS) + static_cast<size_t>(RLAY_WORDS) * static_cast<size_t>(c.nrl));
  // One transfer fills all slots, which relies on a DecTlayWords being exactly TLAY_WORDS words
  // with nothing between neighbours.
  return plat::unit_read_rec_part(DEC_UNIT, rec, offset, slots.data(), 4 * TLAY_WORDS * slots.size());
}

int dec_write_case(int n, int i, const DresRec& r) {
  if (i < 1 || i > design_counts().ndc) return plat::IOS_BAD_RECORD;
  // After this write the sections no longer share the same case words, so the remembered ones are
  // dropped. This happens before the write, so a failed or partial write cannot leave them in
  // force.
  g_made_records = MadeRecords{};
  return plat::unit_write_rec_part(DEC_UNIT, static_cast<long long>(n) + DEC_HEADER_RECORDS, dres_offset(i), r.data(),
                                   4 * DRES_WORDS);
}

namespace {
// Sizes the layer and result tables to the counters (they are normally sized already).
void fit_tables() {
  // The pack and unpack loops run over the tables' own sizes, so a size that differs from the
  // counters would shift every block behind it in the record. Resizing keeps the entries that
  // still fit.
  DecTables& t = dec_tables();
  const DecCounters& c = dec_counters();
  const size_t ndc = static_cast<size_t>(std::max(0, design_counts().ndc));
  if (t.rlay.size() != static_cast<size_t>(c.nrl)) t.rlay.resize(static_cast<size_t>(c.nrl));
  if (t.tlay.size() != static_cast<size_t>(c.ntl)) t.tlay.resize(static_cast<size_t>(c.ntl));
  if (t.dres.size() != ndc) t.dres.resize(ndc);
  if (tres_flag() == 1 && t.tres.size() != ndc) t.tres.resize(ndc);
}

}  // namespace

// Hands the slots to the layer tables with all entries, including unused ones, and takes the
// counts from SECTION_CUR. SECTION_CUR and the slots must therefore belong to the same section
// when this is called.
void dec_layers_from_slots() {
  const DecTables& t = dec_tables();
  const SectionCurRecord& sc = SECTION_CUR();
  RlaySec& rl = RLAY_SEC();
  rl.rec.resize(t.rlay.size());
  for (size_t j = 0; j < t.rlay.size(); ++j) rl.rec[j].w = t.rlay[j];
  // The stored count is held to the slots there are: with 5 slots a count of 7 becomes 5, and a
  // count of -1 becomes 0.
  rl.count = std::clamp(sc.word_i(SectionCurRecord::kRebarCount), 0, static_cast<int>(t.rlay.size()));
  TlaySec& tl = TLAY_SEC();
  tl.rec.resize(t.tlay.size());
  for (size_t j = 0; j < t.tlay.size(); ++j) tl.rec[j].w = t.tlay[j];
  tl.count = std::clamp(sc.word_i(SectionCurRecord::kTendonCount), 0, static_cast<int>(t.tlay.size()));
}

namespace {
// The layers of the current section travel in the record's slots: a write takes the tables'
// layers into the slots and their counts into SECTION_CUR.
void layers_to_slots(int n, std::string_view location) {
  DecTables& t = dec_tables();
  SectionCurRecord& sc = SECTION_CUR();
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  // The counts are limited to the layers actually held, so the copy loops below cannot index past
  // the end of rl.rec or tl.rec.
  const int nr = std::clamp(rl.count, 0, static_cast<int>(rl.rec.size()));
  const int nt = std::clamp(tl.count, 0, static_cast<int>(tl.rec.size()));
  // Tested before any slot is changed, so a section with too many layers stops the run with slots
  // and counts as they were.
  if (nr > static_cast<int>(t.rlay.size()) || nt > static_cast<int>(t.tlay.size())) {
    // More layers than the set has slots: the record would lose some.
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR found in subr. PUT_DSEC");
    mb.set(3, label_int("    design section                     : ", 6, n));
    mb.set(4, label_int("    rebar  layers of the section / slots: ", 6, nr) +
                  label_int(" /", 6, static_cast<long long>(t.rlay.size())));
    mb.set(5, label_int("    tendon layers of the section / slots: ", 6, nt) +
                  label_int(" /", 6, static_cast<long long>(t.tlay.size())));
    mb.set(6, "    called from location : ", trimmed(location));
    mb.set(7, "    please contact program responsible");
    ERROR_STOP(7);
  }
  // Slots past the count are cleared, otherwise layers of the section handled before would go into
  // this record.
  for (size_t j = 0; j < t.rlay.size(); ++j)
    t.rlay[j] = static_cast<int>(j) < nr ? rl.rec[j].w : DecRlayWords{};
  // An unused tendon slot is not all zero: its word 3 is 1. Unused rebar slots are plain zero.
  DecTlayWords empty{};
  empty[3] = 1;
  for (size_t j = 0; j < t.tlay.size(); ++j)
    t.tlay[j] = static_cast<int>(j) < nt ? tl.rec[j].w : empty;
  // The limited counts go into SECTION_CUR, which is why callers must run this before they copy
  // SECTION_CUR into the record.
  sc.set_i(SectionCurRecord::kRebarCount, nr);
  sc.set_i(SectionCurRecord::kTendonCount, nt);
}
}  // namespace

// Counts section records read in full or up to the end of the tendon slots. Failed reads and the
// small partial reads, such as dec_read_case, are not counted, and dec_reset does not set it back.
long long& dec_section_reads() {
  static long long n = 0;
  return n;
}

// Fills words with the raw record and leaves the tables untouched. The caller provides room for
// dec_section_words() words. A bad section number or a failed read ends in a stop, so there is no
// status to test.
void dec_section_read(int n, std::string_view location, uint32_t* words) {
  if (n < 1 || n > dec_counters().ndsec)
    section_range_stop(" ***ERROR found in subr. GET_DSEC", n, dec_counters().ndsec, location);
  const size_t bytes = static_cast<size_t>(dec_section_words()) * 4;
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  const int ios = plat::unit_read_rec(DEC_UNIT, rec, words, bytes);
  if (ios != 0) section_io_stop(" ***ERROR found in subr. GET_DSEC  REC= ", rec, ios, location);
  ++dec_section_reads();
}

void GET_DSEC(int n, std::string_view location) {
  g_buf.resize(static_cast<size_t>(dec_section_words()));
  dec_section_read(n, location, g_buf.data());
  dec_section_from_words(g_buf.data());
}

// Takes the blocks in exactly the order in which dec_section_to_words lays them down; a change in
// one needs the same change in the other.
void dec_section_from_words(const uint32_t* words) {
  fit_tables();
  DecTables& t = dec_tables();
  const uint32_t* p = get_words(words, SECTION_CUR().w);
  for (auto& r : t.rlay) p = get_words(p, r);
  for (auto& r : t.tlay) p = get_words(p, r);
  if (design_counts().ndc >= 1) {
    for (auto& r : t.dres) p = get_words(p, r);
    if (tres_flag() == 1)
      for (auto& r : t.tres) p = get_words(p, r);
  }
  // Comes last because it reads the layer counts from SECTION_CUR and the layers from the slots,
  // both filled just above.
  dec_layers_from_slots();
}

// Resets the reader first, so a failed open keeps nothing of an earlier one.
int DecSectionReader::open() {
  *this = DecSectionReader{};
  // One transfer moves whole records: only when the unit's record is the section record.
  if (plat::unit_recl_words(DEC_UNIT) != dec_section_words()) return plat::IOS_REC_TOO_LONG;
  // The record length and section count are copied after this succeeds, and read works from these
  // copies. If the counters change later, the reader must be opened again.
  if (const int st = plat::unit_rec_reader(DEC_UNIT, rec_); st != 0) return st;
  words_ = static_cast<std::size_t>(dec_section_words());
  ndsec_ = dec_counters().ndsec;
  return 0;
}

// Fetches count neighbouring records into buf, one behind the other. A count of zero or less
// succeeds and leaves buf as it is.
int DecSectionReader::read(int first, int count, std::vector<uint32_t>& buf) const {
  if (count <= 0) return 0;
  // The sum is formed in 64 bits so that it cannot overflow. With 10 sections, first = 8 and count
  // = 3 ends at 10 and is accepted, while first = 9 ends at 11 and is refused.
  if (first < 1 || static_cast<long long>(first) + count - 1 > ndsec_) return plat::IOS_BAD_RECORD;
  buf.resize(words_ * static_cast<std::size_t>(count));
  return plat::rec_reader_read(rec_, static_cast<long long>(first) + DEC_HEADER_RECORDS, buf.data(), static_cast<std::size_t>(count));
}

// Besides filling words, this changes shared state: the layer slots are refilled from RLAY_SEC and
// TLAY_SEC, and the counts in SECTION_CUR are set to match. The caller provides
// dec_section_words() words.
void dec_section_to_words(int n, std::string_view location, uint32_t* words) {
  if (n < 1 || n > dec_counters().ndsec)
    section_range_stop(" ***ERROR found in subr. PUT_DSEC", n, dec_counters().ndsec, location);
  fit_tables();
  layers_to_slots(n, location);
  DecTables& t = dec_tables();
  uint32_t* p = put_words(words, SECTION_CUR().w);
  for (const auto& r : t.rlay) p = put_words(p, r);
  for (const auto& r : t.tlay) p = put_words(p, r);
  if (design_counts().ndc >= 1) {
    for (const auto& r : t.dres) p = put_words(p, r);
    if (tres_flag() == 1)
      for (const auto& r : t.tres) p = put_words(p, r);
  }
}

namespace {
// PUT_DSEC's stops for a failed write of section n's record.
void section_write_status(int n, std::string_view location, int ios) {
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  if (ios != 0) {
    section_io_lines(" ***ERROR found in subr. PUT_DSEC  REC= ", rec, ios, location);
    if (ios == plat::IOS_WRITE_FAILED) {
      MessBuf& mb = mess_buf();
      mb.blank(6);
      mb.set(7, "    Error during writing DEC-file. Please check available disk space");
      ERROR_STOP(7);
    }
    ERROR_STOP(5);
  }
}

// The part of a record that differs between the sections of one DecNewRecords pass. What follows
// it, up to dec_section_words(), is the design-case part.
long long dec_head_words() {
  const DecCounters& c = dec_counters();
  return SEC_WORDS + static_cast<long long>(RLAY_WORDS) * c.nrl + static_cast<long long>(TLAY_WORDS) * c.ntl;
}
}  // namespace

void dec_section_write(int n, std::string_view location, const uint32_t* words) {
  g_made_records = MadeRecords{};
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  section_write_status(n, location, plat::unit_write_rec(DEC_UNIT, rec, words, static_cast<size_t>(dec_section_words()) * 4));
}

// Writes the unit's full record length, which may be more than dec_section_words(). The buffer
// must be that long, or the write would read past its end.
void dec_record_write(int n, std::string_view location, const uint32_t* words) {
  g_made_records = MadeRecords{};
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  section_write_status(n, location, plat::unit_write_rec(DEC_UNIT, rec, words, static_cast<size_t>(plat::unit_recl_words(DEC_UNIT)) * 4));
}

// The vector is passed on for the platform call to change, so the caller must not count on finding
// the same storage in it afterwards. A failure is reported under the first section, whichever
// record of the group caused it.
void dec_records_write_handing(int first, int count, std::string_view location, std::vector<uint32_t>& words) {
  g_made_records = MadeRecords{};
  const long long rec = static_cast<long long>(first) + DEC_HEADER_RECORDS;
  section_write_status(first, location,
                       plat::unit_write_recs_handing(DEC_UNIT, rec, static_cast<std::size_t>(count), words));
}

// Begins a pass in which all records share one set of design-case words. They are taken from the
// DRES and TRES tables here, so those must be filled before the call; later changes to them do not
// reach the batched records.
void DecNewRecords::start() {
  g_made_records = MadeRecords{};
  last_ = 0;
  words_.clear();
  batch_.clear();
  batch_first_ = batch_count_ = 0;
  filled_.clear();
  // The unit's record whole in the buffer, so that a write moves it without a copy (a record
  // shorter than a section's leaves the writes to PUT_DSEC, which reports it).
  const long long recl = plat::unit_recl_words(DEC_UNIT);
  // Returning here leaves words_ empty, which is how put and finish know that this pass does not
  // use the buffers.
  if (recl < dec_section_words()) return;
  // The file is about to be filled with the records: its space is kept on the disk at once.
  plat::unit_reserve(DEC_UNIT, (static_cast<long long>(dec_counters().ndsec) + DEC_HEADER_RECORDS) * recl * 4);
  // Batches of about a megabyte.
  batch_max_ = static_cast<int>(std::max<long long>(1, (1 << 18) / recl));
  fit_tables();
  // The zero fill also covers the words behind the section when the unit's record is longer than a
  // section's.
  words_.assign(static_cast<size_t>(recl), 0);
  // The case blocks go behind the room for the head; put overwrites only that room, so they are
  // packed once for the whole pass.
  uint32_t* p = words_.data() + dec_head_words();
  const DecTables& t = dec_tables();
  if (design_counts().ndc >= 1) {
    for (const auto& r : t.dres) p = put_words(p, r);
    if (tres_flag() == 1)
      for (const auto& r : t.tres) p = put_words(p, r);
  }
}

// Writes the current section as record n, either at once or as part of a batch. A batched record
// reaches the unit only when its batch is full, when the run of numbers breaks or at finish, so
// finish must be called.
void DecNewRecords::put(int n, std::string_view location) {
  if (words_.empty()) {
    PUT_DSEC(n, location);
    return;
  }
  if (n < 1 || n > dec_counters().ndsec)
    section_range_stop(" ***ERROR found in subr. PUT_DSEC", n, dec_counters().ndsec, location);
  fit_tables();
  layers_to_slots(n, location);
  const DecTables& t = dec_tables();
  const std::size_t recl = words_.size();
  const bool batched = plat::unit_writes_behind(DEC_UNIT);
  // A batch covers consecutive sections only. After 4, 5 and 6, section 7 joins, but section 9
  // first sends those three off and starts a new batch. The waiting records also go out first when
  // the unit has stopped writing behind.
  if (batch_count_ > 0 && (!batched || n != batch_first_ + batch_count_)) write_batch();
  uint32_t* p = words_.data();
  if (batched) {
    if (batch_count_ == 0) {
      batch_first_ = n;
      location_ = location;
      // A buffer not filled by this pass takes the design-case words in every record.
      if (batch_.size() != recl * static_cast<std::size_t>(batch_max_) ||
          std::find(filled_.begin(), filled_.end(), batch_.data()) == filled_.end()) {
        // batch_max_ is 2^18 words divided by the record length, and at least 1. Records of 1000
        // words give 262144 / 1000 = 262 to a batch; records longer than 262144 words go one at a
        // time.
        batch_.resize(recl * static_cast<std::size_t>(batch_max_));
        for (int k = 0; k < batch_max_; ++k) std::memcpy(batch_.data() + recl * static_cast<std::size_t>(k), words_.data(), recl * 4);
        // A buffer is recognised by its address, because a write may leave another one in batch_.
        // One that comes back skips the fill above, which relies on its case words having stayed
        // in place.
        filled_.push_back(batch_.data());
      }
    }
    p = batch_.data() + recl * static_cast<std::size_t>(batch_count_++);
  }
  // The design-case blocks, the pass's own, stay in the buffer from one record to the next.
  uint32_t* const head = p;
  // Only the head words are laid down, and they must end exactly where start put the case blocks,
  // at dec_head_words().
  p = put_words(p, SECTION_CUR().w);
  for (const auto& r : t.rlay) p = put_words(p, r);
  for (const auto& r : t.tlay) p = put_words(p, r);
  last_ = std::max(last_, n);
  if (batched) {
    if (batch_count_ == batch_max_) write_batch();
    return;
  }
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  // Without batching, head is the start of words_, so the whole record goes out with the shared
  // case words behind the head just written.
  section_write_status(n, location, plat::unit_write_rec(DEC_UNIT, rec, head, recl * 4));
}

// The count is set to zero before the write, so the same records cannot be sent twice. With
// nothing waiting the call does nothing.
void DecNewRecords::write_batch() {
  const int count = std::exchange(batch_count_, 0);
  if (count > 0) dec_records_write_handing(batch_first_, count, location_, batch_);
}

// The order matters: writing the last batch clears g_made_records, so the new description can only
// be stored after it. A pass that went through PUT_DSEC or wrote no section leaves nothing
// remembered.
void DecNewRecords::finish() {
  write_batch();
  if (words_.empty() || last_ < 1) return;
  const auto from = words_.begin() + static_cast<std::ptrdiff_t>(dec_head_words());
  const auto to = words_.begin() + static_cast<std::ptrdiff_t>(dec_section_words());
  g_made_records = MadeRecords{plat::unit_path(DEC_UNIT), plat::unit_recl_words(DEC_UNIT), dec_counters().ndsec,
                               std::vector<uint32_t>(from, to)};
  // With words_ empty a later put goes through PUT_DSEC, which drops the remembered records again.
  words_.clear();
}

// Hands the remembered case words out once: they are taken from g_made_records even when they turn
// out not to match. On false, cases is unchanged and the caller has to read full records.
bool dec_take_made_records(std::vector<uint32_t>& cases) {
  MadeRecords m = std::exchange(g_made_records, MadeRecords{});
  // The words are valid only for the same file with the same record length, section count and
  // case-block length. The last test catches a change of ndc or of the TRES flag since the pass.
  if (m.path.empty() || m.path != plat::unit_path(DEC_UNIT) || m.recl != plat::unit_recl_words(DEC_UNIT) ||
      m.ndsec != dec_counters().ndsec || static_cast<long long>(m.cases.size()) != dec_section_words() - dec_head_words())
    return false;
  cases = std::move(m.cases);
  return true;
}

// Reads the record only up to the end of the tendon slots. Before the result can go to
// dec_section_from_words, the case words must be added with dec_section_fill_cases, in a buffer of
// full section length.
void dec_section_read_head(int n, std::string_view location, uint32_t* words) {
  if (n < 1 || n > dec_counters().ndsec)
    section_range_stop(" ***ERROR found in subr. GET_DSEC", n, dec_counters().ndsec, location);
  const long long rec = static_cast<long long>(n) + DEC_HEADER_RECORDS;
  const int ios = plat::unit_read_rec_part(DEC_UNIT, rec, 0, words, static_cast<size_t>(dec_head_words()) * 4);
  if (ios != 0) section_io_stop(" ***ERROR found in subr. GET_DSEC  REC= ", rec, ios, location);
  ++dec_section_reads();
}

// The records arrive whole, so words needs room for count times the unit's record length, which
// may exceed dec_section_words().
int dec_section_records_read(int first, int count, uint32_t* words) {
  // Written as a subtraction so that first + count cannot overflow. With 10 sections and count = 3
  // the last valid first is 10 - 3 + 1 = 8.
  if (first < 1 || count < 1 || first > dec_counters().ndsec - count + 1) return plat::IOS_PAST_END;
  const int ios = plat::unit_read_recs(DEC_UNIT, static_cast<long long>(first) + DEC_HEADER_RECORDS, words,
                                       static_cast<size_t>(count));
  if (ios == 0) dec_section_reads() += count;
  return ios;
}

// The length of cases is not tested here; dec_take_made_records has matched it to the current
// layout, which must not change in between.
void dec_section_fill_cases(uint32_t* words, const std::vector<uint32_t>& cases) {
  copy_bytes(words + dec_head_words(), cases.data(), cases.size() * 4);
}

void PUT_DSEC(int n, std::string_view location) {
  g_buf.resize(static_cast<size_t>(dec_section_words()));
  dec_section_to_words(n, location, g_buf.data());
  dec_section_write(n, location, g_buf.data());
}

// Returns the 1-based row of the part, or 0. Names are compared over 8 characters without trailing
// blanks, so a longer argument is cut: ABCDEFGHIJ finds the row ABCDEFGH.
int dec_part_row(std::string_view part) {
  const std::vector<PartRecord>& parts = DEC_PART();
  // The smaller of the counter and the table size is used, so a counter set before the table is
  // filled cannot lead past its end.
  const int np = std::min<int>(dec_counters().nparts, static_cast<int>(parts.size()));
  const std::string_view want = trim_right(part.substr(0, std::min<size_t>(8, part.size())));
  for (int p = 1; p <= np; ++p)
    if (trim_right(parts[static_cast<size_t>(p - 1)].text(PartRecord::kName, 8)) == want) return p;
  return 0;
}

// The row must come from dec_part_row and be at least 1, as it is used as a subscript untested.
// The part's own f_pos and h_pos turn f and h into positions; outside the index the result is -1.
int dec_section_index(int row, int f, int h) {
  const PartRecord& r = DEC_PART()[static_cast<size_t>(row - 1)];
  const long long fi = r.f_pos(f), hi = r.h_pos(h);
  const DecIndex& x = DEC_INDX();
  return x.inside(row, fi, hi) ? x.at(row, static_cast<int>(fi), static_cast<int>(hi)) : -1;
}

void GET_DSEC_IND(std::string_view part, int f, int h, int& index) {
  // Only the first row with the name is tried.
  const int row = dec_part_row(part);
  index = row > 0 ? dec_section_index(row, f, h) : -1;
}

// Lays out the 35 leading words, rlf, ers, tlf and the three last words. The length follows the
// entry's own arrays, so they must be sized to the counters beforehand, with ers as long as rlf.
// Entry words 36 to 90 are not stored.
void fati_to_words(const FatiEntry& e, std::vector<uint32_t>& buf) {
  const int nrl = static_cast<int>(e.rlf.size());
  const int ntl = static_cast<int>(e.tlf.size());
  buf.resize(fat_rec_words(nrl, ntl));
  uint32_t* p = buf.data();
  std::memcpy(p, e.w.data(), 35 * 4);  // entry words 1-35
  p += 35;
  copy_bytes(p, e.rlf.data(), e.rlf.size() * 4);
  p += nrl;
  copy_bytes(p, e.ers.data(), e.ers.size() * 4);
  p += nrl;
  copy_bytes(p, e.tlf.data(), e.tlf.size() * 4);
  p += ntl;
  *p++ = e.w[90];  // entry words 91, 93, 92
  *p++ = e.w[92];
  *p++ = e.w[91];
}

// The arrays are sized anew only when their lengths differ. Entry words 36 to 90 are not in the
// record and keep whatever the entry held before.
void fati_from_words(FatiEntry& e, const std::vector<uint32_t>& buf, int nrl, int ntl) {
  if (static_cast<int>(e.rlf.size()) != nrl || static_cast<int>(e.tlf.size()) != ntl)
    e.size_arrays(nrl, ntl);
  const uint32_t* p = buf.data();
  std::memcpy(e.w.data(), p, 35 * 4);
  p += 35;
  copy_bytes(e.rlf.data(), p, static_cast<size_t>(nrl) * 4);
  p += nrl;
  copy_bytes(e.ers.data(), p, static_cast<size_t>(nrl) * 4);
  p += nrl;
  copy_bytes(e.tlf.data(), p, static_cast<size_t>(ntl) * 4);
  p += ntl;
  // The last three words come as entry words 91, 93 and 92, the same crossed order in which
  // fati_to_words stores them.
  e.w[90] = *p++;
  e.w[92] = *p++;
  e.w[91] = *p++;
}

namespace {
// A failed transfer of fatigue case I of section N (GET_FAT1, PUT_FATI).
[[noreturn]] void fatigue_io_stop(std::string_view who, int unit, long long rec, int ios, int n,
                                  int i, std::string_view location) {
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(std::string(" ***ERROR found in subr. ").append(who).append("  REC= "), 6, rec));
  mb.set(3, label_int("    file unit No.                       ", 6, unit));
  mb.set(4, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
  mb.set(5, label_int("    section No.                         ", 6, n));
  mb.set(6, label_int("    fatigue case No.                    ", 6, i));
  mb.set(7, trimmed(location));
  mb.set(8, "    please contact program responsible");
  ERROR_STOP(8);
}

// Reads the CNT fatigue entries of section N from UNIT into TABLE; a failed read of case i
// goes to stop(rec, ios, i).
template <class Stop>
void read_fati_entries(int unit, int n, int cnt, std::vector<FatiEntry>& table, Stop stop) {
  const DecCounters& c = dec_counters();
  // The table only grows, so after a section with fewer cases the entries past cnt still hold
  // older data.
  if (static_cast<int>(table.size()) < cnt) table.resize(static_cast<size_t>(cnt));
  std::vector<uint32_t> buf(fat_rec_words(c.nrl, c.ntl));
  for (int i = 1; i <= cnt; ++i) {
    // The cases of a section lie together: with cnt = 4, case 2 of section 3 is record 4 * 2 + 2 =
    // 10. The cnt passed in must be the one the file was written with, or other sections' records
    // are read.
    const long long rec = static_cast<long long>(cnt) * (n - 1) + i;
    const int ios = plat::unit_read_rec(unit, rec, buf.data(), buf.size() * 4);
    // The handler must not return, as the lines after it would unpack a buffer that the failed
    // read did not fill.
    if (ios != 0) stop(rec, ios, i);
    fati_from_words(table[static_cast<size_t>(i - 1)], buf, c.nrl, c.ntl);
  }
}
}  // namespace

void GET_FATI(int n, std::string_view location) {
  const int nfc = dec_nfc();
  // Without fatigue cases the unit is not touched, so it need not be open.
  if (nfc == 0) return;
  read_fati_entries(FAT_UNIT, n, nfc, dec_tables().fati, [&](long long rec, int ios, int i) {
    MessBuf& mb = mess_buf();
    mb.set(2, label_int(" ***ERROR found in subr. GET_FATI  REC= ", 6, rec));
    mb.set(3, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
    mb.set(4, label_int("    section No.                         ", 6, n));
    mb.set(5, label_int("    fatigue case No.                    ", 6, i));
    mb.set(6, "    called from subroutine              ", trimmed(location));
    mb.set(7, "    please contact program responsible");
    ERROR_STOP(7);
  });
}

// Reads from a unit with its own number of cases into fat1 and leaves fati alone. The record
// length still comes from the current nrl and ntl, so that file must have been written with the
// same layer counts.
void GET_FAT1(int unit, int n, int cnt, std::string_view location) {
  if (cnt <= 0) return;
  read_fati_entries(unit, n, cnt, dec_tables().fat1, [&](long long rec, int ios, int i) {
    fatigue_io_stop("GET_FAT1", unit, rec, ios, n, i, location);
  });
}

void fati_to_records(int i1, int i2, std::vector<uint32_t>& words) {
  words.clear();
  const DecCounters& c = dec_counters();
  DecTables& t = dec_tables();
  std::vector<uint32_t> buf;
  for (int i = i1; i <= i2; ++i) {
    FatiEntry& e = t.fati[static_cast<size_t>(i - 1)];
    // Every record must come out with the same length, because fati_write_records steps through
    // the words with one fixed stride.
    if (static_cast<int>(e.rlf.size()) != c.nrl || static_cast<int>(e.tlf.size()) != c.ntl)
      e.size_arrays(c.nrl, c.ntl);
    fati_to_words(e, buf);
    words.insert(words.end(), buf.begin(), buf.end());
  }
}

// words starts with case i1, not with case 1: for i1 = 3, case 5 is found 2 * per words into the
// buffer, while its record number still counts from the first case of the section.
void fati_write_records(int i1, int i2, int n, const uint32_t* words, std::string_view location) {
  const int nfc = dec_nfc();
  const DecCounters& c = dec_counters();
  const size_t per = fat_rec_words(c.nrl, c.ntl);
  for (int i = i1; i <= i2; ++i) {
    const long long rec = static_cast<long long>(nfc) * (n - 1) + i;
    const int ios = plat::unit_write_rec(FAT_UNIT, rec, words + per * static_cast<size_t>(i - i1), per * 4);
    if (ios != 0) fatigue_io_stop("PUT_FATI", FAT_UNIT, rec, ios, n, i, location);
  }
}

void PUT_FATI(int i1, int i2, int n, std::string_view location) {
  if (i2 < i1) return;
  std::vector<uint32_t> words;
  fati_to_records(i1, i2, words);
  fati_write_records(i1, i2, n, words.data(), location);
}

namespace {
// Node record: 4 integers, 3 reals, NDC DIST entries.
size_t nod_words() {
  return 7 + static_cast<size_t>(DIST_WORDS) * static_cast<size_t>(std::max(0, design_counts().ndc));
}
// Works on the node record that was last put into g_buf, so it must be called before anything else
// uses that buffer. The entries start at word 7, behind the node's head.
void dist_from_buf() {
  DecTables& t = dec_tables();
  const size_t ndc = static_cast<size_t>(std::max(0, design_counts().ndc));
  if (t.dist.size() != ndc) t.dist.resize(ndc, DistEntry::empty());
  const uint32_t* p = g_buf.data() + 7;
  for (auto& e : t.dist) p = get_words(p, e.w);
}
}  // namespace

// The next look-up reads the NOD-file again. This is needed whenever node records are replaced,
// since the index is not updated by the writes.
void nod_index_reset() { g_nod = NodIndex{}; }

int nod_record_of(int super, int ext) {
  if (!g_nod.built) NOD_RECN_CRE();
  return g_nod.find(super, ext);
}

std::vector<int>& olc_superelements() {
  static std::vector<int> s;
  return s;
}

// Builds the index from the file, reading just the first three words of each record: word 0 is the
// superelement and word 2 the external node number.
void NOD_RECN_CRE() {
  const int nn = dec_counters().nnode;
  std::vector<int> sup_of(static_cast<size_t>(std::max(0, nn)));
  std::vector<int> ext_of(static_cast<size_t>(std::max(0, nn)));
  uint32_t w[3];
  for (int m = 1; m <= nn; ++m) {
    read_rec_or_stop(NOD_UNIT, m, w, sizeof w, "    subr. NOD_RECN_CRE");
    sup_of[static_cast<size_t>(m - 1)] = static_cast<int32_t>(w[0]);
    ext_of[static_cast<size_t>(m - 1)] = static_cast<int32_t>(w[2]);
  }
  nod_index_build(sup_of, ext_of);
}

// Record m is described by element m - 1 of both lists; if their lengths differ, the surplus of
// the longer one is ignored.
void nod_index_build(const std::vector<int>& sup_of, const std::vector<int>& ext_of) {
  const int nn = static_cast<int>(std::min(sup_of.size(), ext_of.size()));
  NodIndex x;
  for (int m = 1; m <= nn; ++m) {
    const int s = sup_of[static_cast<size_t>(m - 1)];
    if (std::find(x.supers.begin(), x.supers.end(), s) == x.supers.end()) x.supers.push_back(s);
    x.maxnode = std::max(x.maxnode, ext_of[static_cast<size_t>(m - 1)]);
  }
  const long long total = static_cast<long long>(x.supers.size()) * x.maxnode;
  // For 1000 records the limit is 16 * 1000 + 1048576 = 1064576 slots. Two superelements with node
  // numbers up to 1000000 would need 2000000, so they go to the map; with numbers up to 500000 the
  // full table is used.
  x.sparse = total > 16LL * nn + (1LL << 20);
  try {
    if (x.sparse) x.m.reserve(static_cast<size_t>(nn));
    else x.v.assign(static_cast<size_t>(total), 0);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "    subr. NOD_RECN_CRE");
  }
  const long long ns = static_cast<long long>(x.supers.size());
  for (int m = 1; m <= nn; ++m) {
    const int e = ext_of[static_cast<size_t>(m - 1)];
    // Numbers below 1 have no slot, as the key would be negative; find refuses them as well.
    if (e < 1) continue;
    long long p = 0;
    if (ns == 1) {
      p = 1;
    } else {
      auto it = std::find(x.supers.begin(), x.supers.end(), sup_of[static_cast<size_t>(m - 1)]);
      p = (it - x.supers.begin()) + 1;
    }
    const long long key = static_cast<long long>(e - 1) * ns + (p - 1);
    // If the same node occurs twice, the later record replaces the earlier one.
    if (x.sparse) x.m[key] = m;
    else x.v[static_cast<size_t>(key)] = m;
  }
  x.built = true;
  // The index is built aside and moved in when complete, so look-ups never meet a half-filled one.
  g_nod = std::move(x);
}

void GET_XNOD(int super, int ext, int& ncomp, float coords[3], std::string_view location) {
  if (!g_nod.built) NOD_RECN_CRE();
  // The index is keyed by the superelements in the order the NOD-file holds them, so the
  // look-up uses that same order (the OLC-file's order may differ).
  const int m = g_nod.find(super, ext);
  // An unknown node returns without a message and leaves ncomp, coords and the DIST table
  // unchanged, so a caller who needs to know must set ncomp beforehand or ask nod_record_of.
  if (m <= 0) return;
  g_buf.resize(nod_words());
  const int ios = plat::unit_read_rec(NOD_UNIT, m, g_buf.data(), g_buf.size() * 4);
  MessBuf& mb = mess_buf();
  if (ios != 0) {
    mb.set(2, label_int(" ***ERROR found in subr. GET_XNOD  REC= ", 6, m));
    mb.set(3, label_int("    FORTRAN status variable IOSTAT      ", 6, ios));
    mb.set(4, label_int("    superelement No.                    ", 6, super));
    mb.set(5, label_int("    external node No.                   ", 6, ext));
    mb.set(6, trimmed(location));
    mb.set(7, "    program error, please contact program responsible");
    ERROR_STOP(7);
  }
  const int rs = static_cast<int32_t>(g_buf[0]);
  const int re = static_cast<int32_t>(g_buf[2]);
  // Compares the record with the pair asked for. They differ when the index no longer fits the
  // file, for example after records were rewritten without nod_index_reset.
  if (rs != super || re != ext) {
    mb.set(2, label_int(" ***ERROR found in subr. GET_XNOD  REC= ", 6, m));
    if (rs != super) {
      mb.set(3, label_int("    input superelement No.              ", 6, super));
      mb.set(4, label_int("    read  superelement No.              ", 6, rs));
    } else {
      mb.set(3, label_int("    input external node No.             ", 6, ext));
      mb.set(4, label_int("    read  external node No.             ", 6, re));
    }
    mb.set(5, trimmed(location));
    mb.set(6, "    program error, please contact program responsible");
    ERROR_STOP(6);
  }
  ncomp = static_cast<int32_t>(g_buf[3]);
  std::memcpy(coords, &g_buf[4], 12);
  dist_from_buf();
}

// Returns the status and leaves the stop to the caller. On failure the output arguments and the
// DIST table keep their values; on success the table holds this node's entries.
int nod_read_record(int m, int& super, int& inode, int& ext, int& ncomp, float coords[3]) {
  g_buf.resize(nod_words());
  const int ios = plat::unit_read_rec(NOD_UNIT, m, g_buf.data(), g_buf.size() * 4);
  if (ios != 0) return ios;
  super = static_cast<int32_t>(g_buf[0]);
  inode = static_cast<int32_t>(g_buf[1]);
  ext = static_cast<int32_t>(g_buf[2]);
  ncomp = static_cast<int32_t>(g_buf[3]);
  std::memcpy(coords, &g_buf[4], 12);
  dist_from_buf();
  return 0;
}

// The DIST entries are taken from the tables, not from arguments, so they must already be those of
// node m when this is called.
int nod_write_record(int m, int super, int inode, int ext, int ncomp, const float coords[3]) {
  g_buf.resize(nod_words());
  g_buf[0] = static_cast<uint32_t>(super);
  g_buf[1] = static_cast<uint32_t>(inode);
  g_buf[2] = static_cast<uint32_t>(ext);
  g_buf[3] = static_cast<uint32_t>(ncomp);
  std::memcpy(&g_buf[4], coords, 12);
  DecTables& t = dec_tables();
  const size_t ndc = static_cast<size_t>(std::max(0, design_counts().ndc));
  if (t.dist.size() != ndc) t.dist.resize(ndc, DistEntry::empty());
  uint32_t* p = g_buf.data() + 7;
  for (const auto& e : t.dist) p = put_words(p, e.w);
  return plat::unit_write_rec(NOD_UNIT, m, g_buf.data(), g_buf.size() * 4);
}

// Writes heads[j] to record first + j in one transfer. dist holds the entries node by node: with
// ndc = 3, entry 1 of heads[2] is dist[2 * 3 + 1], the element at 7.
int nod_write_records(int first, const std::vector<NodHead>& heads, const std::vector<DistEntry>& dist) {
  const size_t words = nod_words();
  const size_t ndc = static_cast<size_t>(std::max(0, design_counts().ndc));
  const size_t recl = static_cast<size_t>(std::max(0, plat::unit_recl_words(NOD_UNIT)));
  if (heads.empty()) return 0;
  // The unit's record must have room for a node's words, and dist must cover every head; otherwise
  // nothing is written.
  if (recl < words || dist.size() < heads.size() * ndc) return plat::IOS_BAD_RECORD;
  // A record is the unit's whole record: the words past the node's are zero, as a shorter
  // write of one record leaves them.
  static thread_local std::vector<uint32_t> buf;
  buf.assign(recl * heads.size(), 0u);
  for (size_t j = 0; j < heads.size(); ++j) {
    uint32_t* w = buf.data() + j * recl;
    const NodHead& h = heads[j];
    w[0] = static_cast<uint32_t>(h.super);
    w[1] = static_cast<uint32_t>(h.inode);
    w[2] = static_cast<uint32_t>(h.ext);
    w[3] = static_cast<uint32_t>(h.ncomp);
    std::memcpy(&w[4], h.xyz, 12);
    uint32_t* p = w + 7;
    for (size_t e = 0; e < ndc; ++e) p = put_words(p, dist[j * ndc + e].w);
  }
  return plat::unit_write_recs(NOD_UNIT, first, buf.data(), heads.size());
}

namespace {

// The head of a NOD record from its first seven words.
void nod_head_from(const uint32_t* w, NodHead& head) {
  head.super = static_cast<int32_t>(w[0]);
  head.inode = static_cast<int32_t>(w[1]);
  head.ext = static_cast<int32_t>(w[2]);
  head.ncomp = static_cast<int32_t>(w[3]);
  std::memcpy(head.xyz, &w[4], 12);
}

}  // namespace

// Reads the head and one design case without touching g_buf or the DIST table. Case 3 starts 7 + 2
// * DIST_WORDS words into the record.
int nod_read_case(int m, int dc, NodHead& head, DistEntry& entry) {
  uint32_t w[7];
  int ios = plat::unit_read_rec_part(NOD_UNIT, m, 0, w, sizeof w);
  if (ios != 0) return ios;
  nod_head_from(w, head);
  const size_t at = 4 * (7 + static_cast<size_t>(DIST_WORDS) * static_cast<size_t>(dc - 1));
  // For dc below 1 the offset above has no meaning, so dc is tested before it is used. The head
  // has already been filled by then, even though the status reports an error.
  return dc < 1 ? plat::IOS_BAD_RECORD : plat::unit_read_rec_part(NOD_UNIT, m, at, entry.w.data(), 4 * DIST_WORDS);
}

// Fetches the head and the first n cases with a single read; n = 0 gives the head alone and an
// empty list. On a failed read head and entries are unchanged.
int nod_read_cases(int m, int n, NodHead& head, std::vector<DistEntry>& entries) {
  if (n < 0) return plat::IOS_BAD_RECORD;
  std::vector<uint32_t> w(7 + static_cast<size_t>(DIST_WORDS) * static_cast<size_t>(n));
  const int ios = plat::unit_read_rec_part(NOD_UNIT, m, 0, w.data(), 4 * w.size());
  if (ios != 0) return ios;
  nod_head_from(w.data(), head);
  entries.resize(static_cast<size_t>(n));
  for (size_t d = 0; d < entries.size(); ++d)
    std::copy_n(w.begin() + static_cast<std::ptrdiff_t>(7 + static_cast<size_t>(DIST_WORDS) * d), DIST_WORDS, entries[d].w.begin());
  return 0;
}

int nod_write_case(int m, int dc, const DistEntry& entry) {
  const size_t at = 4 * (7 + static_cast<size_t>(DIST_WORDS) * static_cast<size_t>(dc - 1));
  return dc < 1 ? plat::IOS_BAD_RECORD : plat::unit_write_rec_part(NOD_UNIT, m, at, entry.w.data(), 4 * DIST_WORDS);
}

// m is the record number, from 1 to nnode. To find a node by its superelement and external number,
// use GET_XNOD.
void GET_LNOD(int m, int& super, int& inode, int& ext, int& ncomp, float coords[3]) {
  const int nn = dec_counters().nnode;
  if (m < 1 || m > nn) node_range_stop(" ***ERROR found in subr. GET_LNOD  IND= ", m, 6, nn);
  const int ios = nod_read_record(m, super, inode, ext, ncomp, coords);
  if (ios != 0) node_io_stop(" ***ERROR found in subr. GET_LNOD  REC= ", m, ios);
}

void PUT_LNOD(int m, int super, int inode, int ext, int ncomp, const float coords[3]) {
  const int nn = dec_counters().nnode;
  if (m < 1 || m > nn) node_range_stop(" ***ERROR found in subr. PUT_LNOD  NOD= ", m, 8, nn);
  const int ios = nod_write_record(m, super, inode, ext, ncomp, coords);
  if (ios != 0) node_io_stop(" ***ERROR found in subr. PUT_LNOD  REC= ", m, ios);
}

// Returns -1 when the section is selected and 0 when it is not. An empty table selects every
// section.
int DESEC_SEL(std::string_view part, int f, int h) {
  const auto& t = desec_table();
  if (t.empty()) return -1;
  const std::string_view want = trim_right(part.substr(0, std::min<size_t>(8, part.size())));
  for (const DesecRec& r : t) {
    if (trim_right(r.part()) != want) continue;
    // A lower bound of zero or less lifts the limit in that direction, whatever the upper bound
    // says. With bounds 5 and 8, f = 8 is inside and f = 9 is not.
    const bool fok = r.word_i(DesecRec::kFFrom) <= 0 ||
                     (r.word_i(DesecRec::kFFrom) <= f && f <= r.word_i(DesecRec::kFTo));
    const bool hok = r.word_i(DesecRec::kHFrom) <= 0 ||
                     (r.word_i(DesecRec::kHFrom) <= h && h <= r.word_i(DesecRec::kHTo));
    // One fitting row is enough, and a row that does not fit lets the search go on, so several
    // rows for one part add up their ranges.
    if (fok && hok) return -1;
  }
  return 0;
}

// Works on the tables that dec_tables returns to the calling thread, so with a binding in force
// the shared ones are not reset.
void dec_reset() {
  g_made_records = MadeRecords{};
  dec_counters() = DecCounters{};
  DEC_HEAD() = DecHead{};
  dec_tables() = DecTables{};
  DEC_PART().clear();
  DEC_INDX().clear();
  nod_index_reset();
  olc_superelements().clear();
  SECTION_CUR() = SectionCurRecord::initial();
}

namespace {
// Constructing this constant passes dec_reset to RunReset. The counters, header and tables are
// function-local statics made on first use, so they do not depend on the order in which files are
// initialised.
const RunReset dec_layout_reset_at_run_start([] { dec_reset(); });
}  // namespace

}  // namespace ktr
