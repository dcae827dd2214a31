// The OLC-file: the direct-access file of the shell-section model (parts, F/H-sections with
// their OLC section forces, elements and nodes), its records and the process-wide state of
// the attached files.
//
// Record map of a file with P parts, S sections, E elements and N nodes (record length
// RECL = 1522 + 8k words, k the number of OLC columns; record n at byte (n-1)*4*RECL):
//   1 header (14 words)          2 documentation text (164)   3 source of the FE results
//   4 LCNO (6 words per load)    5 SUPL                       6..5+P part records
//   section n: record n+P+5      element e: P+S+5+e           node q: P+S+E+5+q
//
// One section is current at a time: GSEC_REC (1522 words) and FOLC (8 reals per column).
// Every reader and writer of a section goes through them, on unit 34.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "program/common/word_record.h"
#include "program/common/part_tab.h"
#include "program/run/text.h"

namespace ktr {

inline constexpr int OLC_UNIT = 34;
inline constexpr int OLC_MERGE_UNIT1 = 35, OLC_MERGE_UNIT2 = 36;
inline constexpr int OLC_LAYOUT_VERSION = 11;
inline constexpr int GSEC_WORDS = 1522;
inline constexpr int OLC_HEADER_WORDS = 14;
inline constexpr int LCNO_COLS = 6;
inline constexpr int ELEM_REC_WORDS = 25;
inline constexpr int NODE_FIXED_WORDS = 7;   // then 6 reals per column
// OLC numbers index LCIN directly; a number beyond this marks a damaged load table.
inline constexpr int OLC_NUMBER_MAX = 9999999;

inline int olc_recl(int k) { return GSEC_WORDS + 8 * k; }

// A record of 4-byte words addressed by the layout's 1-based word numbers (wi, wf, wtext;
// the 0-based word_i/set_i of WordRecord stay as they are).
template <int N>
struct OlcWords : WordRecord<N> {
  int32_t wi(int word) const { return this->word_i(word - 1); }
  float wf(int word) const { return this->word_f(word - 1); }
  void set_wi(int word, int32_t v) { this->set_i(word - 1, v); }
  void set_wf(int word, float v) { this->set_f(word - 1, v); }
  std::string_view wtext(int word, int n) const { return this->text(word - 1, n); }
  void set_wtext(int word, int n, std::string_view s) { this->set_text(word - 1, n, s); }
};

// The section record. Words (1-based): 1 kind (0 none, 1 cut, >1 extended), 2 stiffness
// type, 3 contact axis, 4 stage state, 7 area, 8-9 part, 10 F, 11 H, 12 number in its file,
// 13 superelement, 14 element count (<= 10), 15-24 internal and 25-34 external element
// numbers, 75-84 element values, 85 element type, 86 stress points (<= 60), 89-1468 stress
// points (23 words), 1469-1480 extension data, 1481-1485 thickness data, 1501-1503 point
// (m), 1504-1512 axes, 1513-1521 transformation, 1522 SESET index (-1 not determined).
struct GsecRec : OlcWords<GSEC_WORDS> {
  static constexpr int KIND = 1, PART = 8, FSEC = 10, HSEC = 11, NUMBER = 12, SUPEL = 13,
                       NELEM = 14, ELEM_INT = 15, ELEM_EXT = 25, ELEM_VAL = 75, ETYPE = 85,
                       NPOINT = 86, POINTS = 89, XYZ = 1501, AXES = 1504, SESET = 1522;
  static constexpr int MAX_ELEMS = 10;
  // All words zero but word 1522 = -1.
  void make_blank() {
    w.fill(0);
    set_wi(SESET, -1);
  }
  int kind() const { return wi(KIND); }
  std::string_view part() const { return wtext(PART, 8); }
  // Axis k (1, 2 in the section plane, 3 the normal) as a global unit vector.
  std::array<float, 3> axis(int k) const {
    const int w0 = AXES + 3 * (k - 1);
    return {wf(w0), wf(w0 + 1), wf(w0 + 2)};
  }
  // Elements stacked through the depth and the through-thickness range of element k
  // (words 55 + 2(k-1) and 56 + 2(k-1), m from the mid-plane, face 1 on the negative side).
  static constexpr int ZRANGE = 55;
  int elements() const { return wi(NELEM); }
  float z_from(int k) const { return wf(ZRANGE + 2 * (k - 1)); }
  float z_to(int k) const { return wf(ZRANGE + 2 * (k - 1) + 1); }
};
static_assert(sizeof(GsecRec) == 4 * GSEC_WORDS);

// The words of a section record where they lie (in a block of records read), read as GsecRec
// reads its own.
struct GsecWords {
  const uint32_t* w = nullptr;   // GSEC_WORDS words
  int32_t wi(int word) const { return std::bit_cast<int32_t>(w[word - 1]); }
  float wf(int word) const { return std::bit_cast<float>(w[word - 1]); }
  int kind() const { return wi(GsecRec::KIND); }
  int elements() const { return wi(GsecRec::NELEM); }
};

// Header record 1.
struct OlcHeader {
  std::array<int32_t, OLC_HEADER_WORDS> w{};  // w[0] is item 1
  int item(int k) const { return w[static_cast<std::size_t>(k - 1)]; }
  void set(int k, int v) { w[static_cast<std::size_t>(k - 1)] = v; }
  int version() const { return item(1); }
  int recl() const { return item(2); }
  int parts() const { return item(3); }
  int sections() const { return item(4); }
  int loads() const { return item(5); }
  int waves() const { return item(6); }
  int columns() const { return item(7); }
  int max_node() const { return item(8); }
  int supels() const { return item(9); }
  int elements() const { return item(10); }
  int nodes() const { return item(11); }
};

// The header as written while a file is being made: layout version 0 (no reader accepts it)
// until the final header replaces it.
inline OlcHeader olc_unfinished_header(OlcHeader h) {
  h.set(1, 0);
  return h;
}

// Items 1 to 7 of a new file's header: the layout version, the record length and the counts,
// with a load column for each load and a second one for each wave load.
inline void olc_set_counts(OlcHeader& h, int parts, int sections, int loads, int waves) {
  const int k = loads + waves;
  h.set(1, OLC_LAYOUT_VERSION);
  h.set(2, olc_recl(k));
  h.set(3, parts);
  h.set(4, sections);
  h.set(5, loads);
  h.set(6, waves);
  h.set(7, k);
}

// "prior to 6.1" when item 12 is below 6, else "6.4.3".
std::string olc_version_text(const OlcHeader& h);

// Part records (11 words) are PartRecord of part_tab.h: 1-2 name, 3-6 F and H ranges,
// 7 first section within its file, 8 file index, 9 reserved, 10 element set, 11 section
// count of an element-set part.
int olc_part_sections(const PartRecord& p);   // word 11 when >= 1, else the range product

// Maps (superelement index, number) to a record number; dense per superelement while the
// numbers are compact, a hash table otherwise, so a file's odd numbering cannot blow up the
// memory.
class KeyIndex {
 public:
  void reset(int supels);
  // Sizes superelement s (1-based) for numbers 1..largest expected with `count` entries.
  void plan(int s, int largest, int count);
  void set(int s, int number, int value);
  int get(int s, int number) const;   // 0 when absent
  bool empty() const { return dense_.empty(); }
 private:
  std::vector<std::vector<int32_t>> dense_;
  std::vector<std::unordered_map<int32_t, int32_t>> sparse_;
  std::vector<char> is_dense_;
};

// OLC_INDEX: (part, F, H) -> section number; one dense block per part over its ranges.
class OlcIndex {
 public:
  void clear() { parts_.clear(); }
  bool made() const { return !parts_.empty(); }
  void make(const std::vector<PartRecord>& parts);   // every entry -1
  int get(int part, int f, int h) const;            // -1 when outside
  void set(int part, int f, int h, int n);
 private:
  struct Block { int f1 = 0, f2 = -1, h1 = 0, h2 = -1; std::vector<int32_t> v; };
  std::vector<Block> parts_;
};

// The leading words of a file's element records (ELEM_REC_WORDS each) and node records (the
// NODE_FIXED_WORDS head with the coordinates), in record order from the first record of each
// kind: read by the index builders at the first open and kept with the indexes, so that
// ELEM_RET and NODE_COR answer without a read. Empty when the kind is not kept (over the
// budget of olc_elements.h, or a record the builder could not read whole); dropped whenever
// the kind's index is rebuilt or its records are written.
struct OlcKeptWords {
  long long elem_first = 0, node_first = 0;   // record numbers of elems[0] and nodes[0]
  std::vector<uint32_t> elems, nodes;
  std::int64_t bytes() const { return 4 * static_cast<std::int64_t>(elems.size() + nodes.size()); }
};

// The tables of one attached file, kept for the run so that a switch back to it costs an
// open and no rebuild.
struct OlcFileTables {
  bool loaded = false;
  OlcHeader head;
  std::vector<int32_t> lcno;     // 6 per load, row-major
  std::vector<int32_t> supl;
  std::vector<int32_t> lcin;     // OLC number -> row (index 0 unused)
  KeyIndex elm_rec;              // (superelement index, internal element) -> record
  KeyIndex node_ind;             // (superelement index, external node) -> record
  OlcKeptWords kept;             // words of the element and node records
  int lcno_at(int row, int col) const {
    return lcno[static_cast<std::size_t>((row - 1) * LCNO_COLS + col - 1)];
  }
};

// The words of a section record that the element records of a new file are made from.
struct OlcSectionElems {
  int32_t kind = 0, supel = 0, count = 0;
  std::array<int32_t, GsecRec::MAX_ELEMS> internal{}, value{};
  static OlcSectionElems of(const GsecRec& g) {
    OlcSectionElems e;
    e.kind = g.kind();
    e.supel = g.wi(GsecRec::SUPEL);
    e.count = g.wi(GsecRec::NELEM);
    for (int j = 0; j < GsecRec::MAX_ELEMS; ++j) {
      e.internal[static_cast<std::size_t>(j)] = g.wi(GsecRec::ELEM_INT + j);
      e.value[static_cast<std::size_t>(j)] = g.wi(GsecRec::ELEM_VAL + j);
    }
    return e;
  }
};

// A new file while it is made (OLCFI_CRE, from olc_begin_making to olc_end_making): which of
// its sections have been written and the element words of each, and the heads of its node
// records once NODE_OLC has written them. A section not written yet reads as the blank record
// (GET_GSEC, GET_GSEC_PFH, GET_GSEC_SEC) without a read of the file, so no blank records need
// to go ahead of the generation; ELEM_CRE and NODE_IND take their words from here instead of
// reading the records back.
struct OlcMaking {
  const OlcFileTables* file = nullptr;   // the tables of the file made; nullptr: none
  std::vector<char> written;             // by section number (index 0 unused)
  std::vector<OlcSectionElems> elems;    // the same
  long long node_first = 0;              // record of node_heads[0]
  std::vector<uint32_t> node_heads;      // NODE_FIXED_WORDS a node record
  bool on(const OlcFileTables* t) const { return file != nullptr && file == t; }
};

struct OlcState {
  GsecRec gsec;                      // GSEC_REC
  std::vector<float> folc;           // FOLC, 8 per column
  std::vector<float> dolc;           // DOLC, 6 per column
  int n_olc = 0;                     // N_OLC
  std::vector<Item> fn_olc;          // FN_OLC (1-based through fn())
  int fn_capacity = 0;
  std::vector<int> rl_olc;           // RL_OLC
  std::vector<std::array<int, 2>> sr_olc;   // SR_OLC
  int cur_olc = 0;                   // CUR_OLC
  int olc_present = 0;               // OLC_PRESENT
  int total_sections = 0, total_parts = 0, total_elements = 0, total_nodes = 0;
  std::vector<OlcFileTables> files;  // one per attached file, index m-1
  OlcFileTables* open = nullptr;     // tables of the file on unit 34
  OlcIndex olc_index;                // OLC_INDEX
  Text<164> aba_name;                // ABAQUS file name learnt from a file's record 3
  std::vector<uint32_t> io;          // one record of the open file
  OlcMaking making;                  // the file being made
  // The file made last, from olc_end_making to its check (SHSEC_CHE): its tables and the
  // element words of its sections, so that the check reads none of them back.
  OlcMaking made;

  Item& fn(int m) { return fn_olc[static_cast<std::size_t>(m - 1)]; }
  OlcFileTables& tables(int m) { return files[static_cast<std::size_t>(m - 1)]; }
};
OlcState& olc();
// Back to the state of a run's start (OLC_PRESENT 0, no files), unit 34 left alone; the
// attached files kept open on their own units are closed.
void olc_reset();

// PN_OLC: the part table of all attached files (the same table PART_TAB() gives).
std::vector<PartRecord>& PN_OLC();

// The tables of the file open on unit 34; k, P and S of it.
OlcFileTables& olc_open_tables();
int olc_columns();
// Column of an OLC number in the open file (LCIN, then word 5 of the row); 0 when absent.
int olc_column(int olc_number);

// Makes the tables of attached file m current (sizes FOLC and DOLC; rebuilds LCIN).
void olc_use_tables(int m);
// Rebuilds LCIN of t from its LCNO.
void olc_build_lcin(OlcFileTables& t);

// Record numbers.
inline long long olc_section_record(const OlcHeader& h, int n) { return n + h.parts() + 5LL; }
inline long long olc_first_element_record(const OlcHeader& h) {
  return h.parts() + static_cast<long long>(h.sections()) + 6;
}
inline long long olc_first_node_record(const OlcHeader& h) {
  return h.parts() + static_cast<long long>(h.sections()) + h.elements() + 6;
}

// Section records.
void PUT_GSEC(int n, std::string_view location);
void GET_GSEC(int n, std::string_view location);
// Reads section record n of the file with header h (k load columns) on unit 34 into GSEC_REC
// and FOLC; returns the status of the read, rec the record number.
int olc_read_section(const OlcHeader& h, int k, int n, long long& rec);
// The stop of a failed section read of GET_GSEC; line 4 is `what` and the section's number.
[[noreturn]] void gsec_read_stop(long long rec, int st, std::string_view what, long long number,
                                 std::string_view location);
// The making of the file with tables t and `sections` sections begins (nothing written yet)
// and ends; olc_write_unwritten writes the blank record of every section the generation
// left out (PUT_GSEC, `location` in its reports).
void olc_begin_making(const OlcFileTables& t, int sections);
void olc_write_unwritten(std::string_view location);
void olc_end_making();
void SHSEC_SET_FIND(int& set);
void SHSEC_CHE();

// FOLC of one section as a design thread reads it: a copy taken on the run's thread after
// the section's GET_GSEC, so that the thread reads its section forces without the run's OLC
// state.
struct OlcSectionRec {
  std::vector<float> folc;
};
// Binds the calling thread's section forces to r (nullptr: the run's own FOLC).
void bind_olc_section(const OlcSectionRec* r);
// FOLC of the thread: the bound record's, else the run's own.
const std::vector<float>& olc_folc();
// Binds the calling thread's node displacements to d (nullptr: the run's own DOLC).
void bind_olc_node(const std::vector<float>* d);
// DOLC of the thread: the bound displacements, else the run's own.
const std::vector<float>& olc_dolc();

// Checks a header read from the file `name` of `bytes` bytes, and every load row and part
// record when given; stops the run naming the file when they cannot describe the file.
// The layout version is checked by the callers first (they have their own report).
void olc_check_header(std::string_view name, const OlcHeader& h, long long bytes);
void olc_check_lcno(std::string_view name, const OlcHeader& h, const std::vector<int32_t>& lcno);
void olc_check_parts(std::string_view name, const OlcHeader& h, const PartRecord* parts, int n);
[[noreturn]] void olc_damaged(std::string_view name, std::string_view what, long long value);
long long olc_file_bytes(std::string_view name);   // -1 when it cannot be looked at

// Raw record I/O of unit u with words into a word vector (sized by the caller).
int olc_read_words(int unit, long long rec, void* buf, std::size_t words);
int olc_write_words(int unit, long long rec, const void* buf, std::size_t words);
// `count` whole records from record `first` on in one write (buf holds count record lengths).
int olc_write_records(int unit, long long first, const void* buf, std::size_t count);

// Writes the part record p (1-based) as record 5 + p of unit u.
int olc_write_part(int unit, int p, const PartRecord& r);
// Opens unit 34 on the temporary name of a new OLC-file of recl words (IOS_FILE_EXISTS when
// a file of the name exists); olc_commit_new, after its final header, puts it in place whole
// (fsync and rename) and opens it again on unit 34 under its name.
// With more than one design thread the fsync runs behind the run: olc_commit_new returns at
// once, unit 34 goes on reading the file under its temporary name, and olc_commit_finish waits
// for the fsync, renames and opens the file under its name (or stops the run with the report
// of the failed step). Whatever needs the file under its name or writes to it calls
// olc_commit_finish first: the writers of unit 34 here, a switch of files on unit 34, the
// OLC-file statements, the solver's section forces, the design modes after their loop and the
// normal end of the run; a run that stops before puts nothing in place (the temporary file is
// removed with the run's other new files).
// olc_commit_beside, before the design loop, hands the wait for the fsync and the rename to a
// thread of their own, so that the loop does not wait for the disk: unit 34 reads the file
// through a descriptor of its temporary name meanwhile (the rename leaves it on the file), and
// olc_commit_finish after the loop takes the outcome (a failed step stops the run there with
// its report) and opens the file under its name. No file that refers to the OLC-file goes in
// place before: the design-case files take their place at the run's end.
int olc_open_new(std::string_view path, int recl);
void olc_commit_new(std::string_view path, int recl);
void olc_commit_beside();
void olc_commit_finish();
// After the lines of a failed olc_open_new (the last one, line k - 1, the "contact" line): for
// a file that exists already, line k - 1 names the cause and the remedy instead. The number of
// lines.
int olc_open_new_cause(int k, int ios, std::string_view path);

}  // namespace ktr

namespace ktr {
// Iw text of a number (asterisks on overflow), for the report lines.
std::string olc_i(int w, long long v);
// Switches unit 34 to attached file m (the look-ups; label and routine for the reports).
void olc_switch_file(int m, std::string_view routine, std::string_view location);
// Brings attached file m to unit 34: the file there goes to a unit of its own
// (OLC_PARK_UNIT + its number) and stays open, and m comes from its own unit, or is opened
// when it is not open yet. The open's status (0 when m is on unit 34), nothing printed.
int olc_bring(int m);
// Closes the attached files kept open on their own units.
void olc_close_parked();
inline constexpr int OLC_PARK_UNIT = 9000;   // units 9001 .. 9000 + files, below INCDF's
}  // namespace ktr
