/*
 * Reads and writes single records of the STEP-file open on the unit of the shared step state.
 * Record numbers come from the counts of record 1 or from the first-record words of a step, so the
 * counts must be in the state before these routines are used. Steps, sections, results,
 * displacements and stresses are read into shared buffers, which the next read of the same kind
 * replaces. The map routines turn section or node numbers into positions on the file. Failed
 * transfers stop the run, except that displacements past the end of the file read as zeros.
 */
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/common/dec_olc.h"
#include "program/common/record_stops.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_data.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

// Brings the counts in the state into line with the file on the unit, because the record numbers
// worked out afterwards depend on them.
void read_head10_quiet(std::string_view location) {
  StepState& s = step_state();
  uint32_t w[10];
  read_rec_or_stop(s.unit, 1, w, sizeof w, location);
  step_take_counts(w);
}

}  // namespace

// The step read becomes s.cur. GET_STEPDREC and PUT_STEPDREC take their first record from it, so
// this routine or GET_STEPLCIND has to select the step before they are called.
void GET_STEPLC(int i, std::string_view label) {
  StepState& s = step_state();
  const long long rec = step_rec_step(i);
  read_rec_or_stop(s.unit, rec, s.cur.w.data(), sizeof(StepRec), label);
}

// Tries the step records in file order, reading each into s.cur, so the first match is left there
// as the selected step.
void GET_STEPLCIND(int identity, std::string_view label) {
  StepState& s = step_state();
  for (int i = 1; i <= s.S; ++i) {
    GET_STEPLC(i, label);
    if (s.cur.word_i(StepRec::kIdent) == identity) return;
  }
  MessBuf& mb = mess_buf();
  mb.set(2, label_int(" ***ERROR found in subr. GET_STEPLCIND  LC= ", 6, identity));
  mb.set(3, "    Load case is not present in STEP file ");
  mb.set(4, "    called from location : ", trimmed(label));
  mb.set(5, "    please contact program responsible");
  ERROR_STOP(5);
}

// Replaces the whole current-section record, so changes made to SECTION_CUR() are lost unless
// PUT_STEPSEC has stored them first.
void GET_STEPDSEC(int n, std::string_view label) {
  StepState& s = step_state();
  if (n < 1 || n > s.N) section_range_stop(" ***ERROR found in subr. GET_STEPDSEC", n, s.N, label);
  const long long rec = step_rec_section(n);
  const int ios = plat::unit_read_rec(s.unit, rec, SECTION_CUR().w.data(), sizeof(SectionCurRecord));
  if (ios != 0) section_io_stop(" ***ERROR found in subr. GET_STEPDSEC  REC= ", rec, ios, label);
}

// Each stop names the routine that stopped, so a user's report leads to the step file.
void PUT_STEPSEC(int n, std::string_view label) {
  StepState& s = step_state();
  if (n < 1 || n > s.N) section_range_stop(" ***ERROR found in subr. PUT_STEPSEC", n, s.N, label);
  const long long rec = step_rec_section(n);
  const int ios = plat::unit_write_rec(s.unit, rec, SECTION_CUR().w.data(), sizeof(SectionCurRecord));
  if (ios != 0) section_io_stop(" ***ERROR found in subr. PUT_STEPSEC  REC= ", rec, ios, label);
}

// Stores the results of section n for up to two steps. Rows 0 and 1 of s.depr, which
// STEPFI_UPDATE_INFO fills for the current combination, name the steps, and the same rows of
// STEPDRES() hold the data.
void PUT_STEPDSEC(int n, std::string_view label) {
  StepState& s = step_state();
  if (n < 1 || n > s.N) section_range_stop(" ***ERROR found in subr. PUT_STEPDSEC", n, s.N, label);
  for (int row = 0; row < 2 && row < static_cast<int>(s.depr.size()); ++row) {
    const StepRec& st = s.depr[static_cast<size_t>(row)];
    // Identity 0 marks a row with no step behind it; its first-record word gives no place to write
    // to.
    if (st.word_i(StepRec::kIdent) == 0) continue;
    // The first-record word is itself the record of section 1, hence the -1: with first record 14,
    // section 3 goes to record 16.
    const long long rec = static_cast<long long>(n) + st.word_i(StepRec::kFirstSec) - 1;
    const auto& data = STEPDRES()[static_cast<size_t>(row)];
    const int ios = plat::unit_write_rec(s.unit, rec, data.data(), sizeof data);
    if (ios != 0) section_io_stop(" ***ERROR found in subr. PUT_STEPDSEC  REC= ", rec, ios, label);
  }
}

void GET_STEPDREC(int n, std::string_view label) {
  // -1 is the index GET_STEPDSEC_IND gives for a section not found. Nothing is read then, and
  // s.drec keeps what it held before.
  if (n == -1) return;
  StepState& s = step_state();
  const long long rec = static_cast<long long>(n) + s.cur.word_i(StepRec::kFirstSec) - 1;
  const int ios = plat::unit_read_rec(s.unit, rec, s.drec.data(), sizeof s.drec);
  if (ios != 0) section_io_stop(" ***ERROR found in subr. GET_STEPDREC  REC= ", rec, ios, label);
}

// Writes s.drec to the step selected in s.cur, so a change of step between GET_STEPDREC and this
// call would send the record to the other step's block.
void PUT_STEPDREC(int n, std::string_view label) {
  StepState& s = step_state();
  if (n < 1 || n > s.N) section_range_stop(" ***ERROR found in subr. PUT_STEPDREC", n, s.N, label);
  const long long rec = static_cast<long long>(n) + s.cur.word_i(StepRec::kFirstSec) - 1;
  const int ios = plat::unit_write_rec(s.unit, rec, s.drec.data(), sizeof s.drec);
  if (ios != 0) section_io_stop(" ***ERROR found in subr. PUT_STEPDREC  REC= ", rec, ios, label);
}

void PUT_STEPNDIS(long long f, int k, const std::array<uint32_t, 8>& row) {
  StepState& s = step_state();
  if (k < 1 || k > s.M) node_range_stop(" ***ERROR found in subr. PUT_STEPNDIS  NOD= ", k, 8, s.M);
  // f is the record of node 1: with f=24, node 4 is written to record 27.
  const long long rec = f + k - 1;
  const int ios = plat::unit_write_rec(s.unit, rec, row.data(), sizeof row);
  if (ios != 0) node_io_stop(" ***ERROR found in subr. PUT_STEPNDIS  REC= ", rec, ios);
}

void GET_STEPNDIS(long long f, int k) {
  StepState& s = step_state();
  // The position is word 8 of a node record of the file: one outside the step's node
  // displacements is a damaged file, named as such.
  if (k < 1 || k > s.M)
    node_range_stop(" ***ERROR found in subr. GET_STEPNDIS  NOD= ", k, 8, s.M,
                    {" ***ERROR : damaged STEP-file : " + plat::unit_path(s.unit),
                     "    a node record gives the node displacement position " + std::to_string(k) + ", outside 1 to " +
                         std::to_string(s.M)});
  const long long rec = f + k - 1;
  const int ios = plat::unit_read_rec(s.unit, rec, s.ndis.data(), sizeof s.ndis);
  // A step whose displacements were never written reads as nothing: zeros.
  if (ios == plat::IOS_PAST_END) {
    // Cleared explicitly, since s.ndis may still hold the row of an earlier node.
    s.ndis.fill(0);
    return;
  }
  if (ios != 0) node_io_stop(" ***ERROR found in subr. GET_STEPNDIS  REC= ", rec, ios);
}

void PUT_STEPSTRE(long long f, int k) {
  StepState& s = step_state();
  // The upper limit is the element count of the model in memory, not one of the counts of record
  // 1.
  const int K = YQ_NELEM();
  if (k < 1 || k > K) node_range_stop(" ***ERROR found in subr. PUT_STEPSTRE  NOD= ", k, 8, K);
  const long long rec = f + k - 1;
  const int ios = plat::unit_write_rec(s.unit, rec, STRE_LAY().data(), sizeof(StressLayers));
  if (ios != 0) node_io_stop(" ***ERROR found in subr. PUT_STEPSTRE  REC= ", rec, ios);
}

// The record lands in STRE_LAY(), the same buffer PUT_STEPSTRE writes from, and replaces the
// layers held there.
void GET_STEPSTRE(long long f, int k) {
  StepState& s = step_state();
  const int K = YQ_NELEM();
  if (k < 1 || k > K) node_range_stop(" ***ERROR found in subr. GET_STEPSTRE  NOD= ", k, 8, K);
  const long long rec = f + k - 1;
  const int ios = plat::unit_read_rec(s.unit, rec, STRE_LAY().data(), sizeof(StressLayers));
  // Stress records are written only by some stage kinds: one past the end is not on the file,
  // never zero stresses.
  if (ios == plat::IOS_PAST_END) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : STEP-file without the stresses asked for : ", trimmed(plat::unit_path(s.unit)));
    mb.set(3, label_int("    stress record of element ", 8, k) + label_int(" : record ", 10, rec) +
                  ", past the end of the file");
    ERROR_STOP(3);
  }
  if (ios != 0) node_io_stop(" ***ERROR found in subr. GET_STEPSTRE  REC= ", rec, ios);
}

// Takes apart a node record as STEP_DEMOD_NODE_INI lays it out: tag, internal number, external
// number, number of coordinates, then the coordinates. Here k is the node's position from 1 to M,
// not its external number.
void GET_STEPLNOD(int k, int& tag, int& inode, int& ext, int& ncoord, float coords[3]) {
  StepState& s = step_state();
  if (k < 1 || k > s.M) node_range_stop(" ***ERROR found in subr. GET_LNOD  IND= ", k, 6, s.M);
  const long long rec = step_rec_node(k);
  uint32_t w[8];
  const int ios = plat::unit_read_rec(s.unit, rec, w, sizeof w);
  if (ios != 0) node_io_stop(" ***ERROR found in subr. GET_LNOD  REC= ", rec, ios);
  tag = static_cast<int32_t>(w[0]);
  inode = static_cast<int32_t>(w[1]);
  ext = static_cast<int32_t>(w[2]);
  ncoord = static_cast<int32_t>(w[3]);
  // The coordinates are stored as the bit patterns of three 4-byte floats, so they are copied as
  // bytes; a conversion of the integer words would change the values.
  std::memcpy(coords, &w[4], 12);
}

// Looks a section up in s.secmap, which has to be built beforehand. Names are compared on at most
// 8 characters without trailing blanks, and the first part with that name decides, even if the
// section lies outside it.
void GET_STEPDSEC_IND(std::string_view part, int fs, int hs, int& index) {
  index = -1;
  StepState& s = step_state();
  const std::string_view want = trim_right(part.substr(0, std::min<size_t>(8, part.size())));
  for (int p = 1; p <= s.P && p <= static_cast<int>(s.dec_part.size()); ++p) {
    const PartRecord& r = s.dec_part[static_cast<size_t>(p - 1)];
    if (trim_right(r.text(PartRecord::kName, 8)) != want) continue;
    const long long f = r.f_pos(fs), h = r.h_pos(hs);
    if (s.secmap.inside(p, f, h)) index = s.secmap.at(p, static_cast<int>(f), static_cast<int>(h));
    return;
  }
}

// Numbers the sections from 1 through parts, F-sections and H-sections in that order, and enters
// each number in s.secmap by position within the part. A section of a later stage is passed over,
// as is one of stage 0 when skip_unstaged is set.
void GET_STEP_INDX(bool skip_unstaged) {
  StepState& s = step_state();
  // STEPFI_NAMES() sets the unit for the current stage, so it must come before the read of record
  // 1.
  STEPFI_NAMES();
  read_head10_quiet("    subr. GET_STEP_INDX");
  const std::vector<PartRecord>& parts = PART_TAB();
  const int np = std::min<int>(s.P, static_cast<int>(parts.size()));
  s.secmap.size_over(parts, np, "GET_STEP_INDX");
  int count = 0;
  OlcSection sec;
  for (int p = 1; p <= np; ++p) {
    const PartRecord& r = parts[static_cast<size_t>(p - 1)];
    const std::string name(trim_right(r.text(PartRecord::kName, 8)));
    for (int fs = r.word_i(PartRecord::kFFrom); fs <= r.word_i(PartRecord::kFTo); ++fs)
      for (int hs = r.word_i(PartRecord::kHFrom); hs <= r.word_i(PartRecord::kHTo); ++hs) {
        if (olc_source().section_pfh(name, fs, hs, "GET_STEP_INDX", sec) <= 0) continue;
        const int w = sec.stage;
        if ((w == 0 && skip_unstaged) || w > STAGE_STATE().stage_no) continue;
        // Only sections that are kept use up a number. For F 5-6 and H 1-2 with (5,2) left out,
        // (5,1) gets 1, (6,1) gets 2 and (6,2) gets 3.
        ++count;
        // Positions count from the first section of the part: with F-sections from 5, number 7 has
        // position 3.
        const int f = fs - r.word_i(PartRecord::kFFrom) + 1, h = hs - r.word_i(PartRecord::kHFrom) + 1;
        if (s.secmap.inside(p, f, h)) s.secmap.at(p, f, h) = count;
      }
  }
}

void GET_STEP_FSHSMAP() {
  StepState& s = step_state();
  STEPFI_NAMES();
  read_head10_quiet("    subr. GET_STEP_FSHSMAP");
  const std::vector<PartRecord>& parts = PART_TAB();
  const int np = std::min<int>(s.P, static_cast<int>(parts.size()));
  const PartSpans sp = part_spans(parts, np);
  // The planes are indexed by the F- and H-section numbers themselves, so the extents reach
  // the largest numbers (the spans alone fall short when the smallest number is above 1).
  const int nf = np < 1 ? 0 : std::max({0, sp.fmax - sp.fmin + 1, sp.fmax});
  // With H-sections 5 to 8 the span is only 4, but number 8 needs an extent of 8.
  const int nh = np < 1 ? 0 : std::max({0, sp.hmax - sp.hmin + 1, sp.hmax});
  s.secmap.size(np, nf, nh, "GET_STEP_FSHSMAP");
  for (int j = 1; j <= s.N; ++j) {
    // Each pass overwrites SECTION_CUR(), so after the loop it holds section N; a caller still
    // working on another section has to load it again.
    GET_STEPDSEC(j, "GET_STEP_FSHSMAP");
    const int fs = SECTION_CUR().f_section(), hs = SECTION_CUR().h_section();
    if (fs > sp.fmax || hs > sp.hmax) continue;
    for (int p = 1; p <= np; ++p)
      if (s.secmap.inside(p, fs, hs)) s.secmap.at(p, fs, hs) = j;
  }
}

// Writes the node records in the order of the external numbers and notes in s.nodrec the record of
// each one, with 0 for a number that has no node. The unit must already be set and open, as only
// the counts are read afresh here.
void STEP_DEMOD_NODE_INI() {
  StepState& s = step_state();
  read_head10_quiet("    subr. STEP_DEMOD_NODE_INI");
  const YqNodeTab& nt = YQ_NODE_TAB();
  assign_or_stop(s.nodrec, static_cast<size_t>(nt.ext_count()), 0, -1, "STEP_DEMOD_NODE_INI");
  if (s.M <= 0) return;
  // This is the record just before the first node, the same as step_rec_node(0): with S=2 and N=3
  // it is 19, so node 1 goes to record 20.
  long long r = static_cast<long long>(s.S) + s.N + static_cast<long long>(s.S) * s.N + 8;
  int count = 0;
  // External numbers may have gaps, so the loop ends on the nodes written and not on the number
  // reached. Running out of numbers before M nodes are written stops the run.
  for (int j = 1; count < s.M; ++j) {
    if (j > nt.ext_count()) node_range_stop(" ***ERROR found in subr. STEP_DEMOD_NODE_INI  NOD= ", j, 8, s.M);
    const int t = nt.int_of_ext[static_cast<size_t>(j - 1)];
    if (t <= 0 || t > static_cast<int>(nt.coords.size())) continue;
    ++r;
    s.nodrec[static_cast<size_t>(j - 1)] = static_cast<int32_t>(r);
    uint32_t w[8];
    const auto& xyz = nt.coords[static_cast<size_t>(t - 1)];
    const float c[3] = {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]),
                        static_cast<float>(xyz[2])};
    w[0] = 1001;
    w[1] = static_cast<uint32_t>(t);
    w[2] = static_cast<uint32_t>(j);
    w[3] = 3;
    std::memcpy(&w[4], c, 12);
    // Word 8 is the node's position among those written, 1 to M, which is the k that PUT_STEPNDIS
    // and GET_STEPNDIS expect.
    w[7] = static_cast<uint32_t>(count + 1);
    write_rec_or_stop(s.unit, r, w, sizeof w, "    subr. STEP_DEMOD_NODE_INI");
    ++count;
  }
}

// Loads every step record, so that s.depr[i-1] is step i. This replaces the two rows set by
// STEPFI_UPDATE_INFO, from which PUT_STEPDSEC takes its steps.
void STEPOFI_GET_STEPDEPR_ARR() {
  StepState& s = step_state();
  constexpr std::string_view loc = "    subr. STEPOFI_GET_STEPDEPR_ARR";
  uint32_t w[STEP_HEAD_WORDS];
  read_rec_or_stop(s.unit, 1, w, sizeof w, loc);
  step_take_counts(w);
  const long long recs = plat::unit_rec_count(s.unit);
  // The count is tested before it sizes the table. The 8 header records and S step records must
  // fit: a file of 20 records allows at most 12 steps. A negative record count leaves out the
  // comparison.
  if (s.S < 0 || (recs >= 0 && s.S + 8 > recs)) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : damaged STEP-file : ", trimmed(plat::unit_path(s.unit)));
    mb.set(3, label_int("    record 1 holds more steps than the file : ", 10, s.S));
    ERROR_STOP(3);
  }
  assign_or_stop(s.depr, static_cast<size_t>(s.S), StepRec::empty(), -1,
                 "STEPOFIL_GET_STEPDEPR_ARR,STEPDEPR_ARR");
  for (int i = 1; i <= s.S; ++i) {
    read_rec_or_stop(s.unit, step_rec_step(i), s.depr[static_cast<size_t>(i - 1)].w.data(),
                     sizeof(StepRec), loc);
  }
}

}  // namespace ktr
