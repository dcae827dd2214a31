// The result readers of ABAQUS results: ELMSTT_ABA, ELMPOI_ABA, ELMTHI_ABA, SECMOM_ABA,
// ELMSTR_ABA and NODDIS_ABA. Every line is found from the element's 110 line (R) or the
// instance's first 120 line by the fixed offsets of the .aba layout and checked to lie
// inside the instance before it is read.
#include <algorithm>

#include "platform/edit.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/olc_list.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Finds result lines by arithmetic and turns their items into numbers. The element readers start
// with element_of, which selects the instance and collects the record of the 110 line, the point
// and case counts and the last record; they then check point and case, and read_line fetches the
// line at an offset and compares its KEY. NODDIS_ABA works instead from the first node line of the
// instance. All of them share this one buffer, so items must be taken out before the next line is
// read.
Items g_aba_results_items;

// The lines of one element: R, Q and NLC of the current instance.
struct Element {
  int inst = 0, iel = 0, r = 0, q = 0, nlc = 0, last = 0;
};

Element element_of(std::string_view routine, int inst, int iel) {
  // Selection comes first because the range check, the counts and the record below are all taken
  // from the current instance.
  aba_select(inst);
  const FeModel& m = fe_model();
  if (iel < 1 || iel > m.supel.at(m.current, 3))
    stop_with_lines({" ***ERROR detected in subr. " + std::string(routine) + " ", label_list("    illegal element No.  : ", iel),
                "    probably program error, contact responsible ! "});
  Element e;
  e.inst = m.current;
  e.iel = iel;
  e.r = aba_state().element_record(m.current, iel);
  // The count is 0 for an element type that is not read, and check_point then refuses every point
  // number.
  e.q = m.elem.at(iel, 4);
  e.nlc = m.supel.at(m.current, 5);
  e.last = aba_last_record(m.current);
  return e;
}

void check_point(std::string_view routine, const Element& e, int ipt) {
  if (ipt < 1 || ipt > e.q)
    stop_with_lines({" ***ERROR detected in subr. " + std::string(routine) + " ", label_list("    stress point No is given to : ", ipt),
                label_list("    allowed range is :  1 -", e.q), "    please contact program responsible "});
}

// The case number is multiplied into a record offset, so one outside 1 to nlc would point into
// another block of lines.
void check_case(std::string_view routine, int lc, int nlc) {
  if (lc < 1 || lc > nlc)
    stop_with_lines({" ***ERROR detected in subr. " + std::string(routine) + " ",
                label_list("    could not find analysis load case : ", lc), "    please check the LOADC statements ! "});
}

// Reads line R + offset of the element; its KEY must be `key`, else the mapping error.
void read_line(const Element& e, long long offset, std::string_view key, std::string_view mapping_error) {
  const long long rec = e.r + offset;
  if (offset < 1 || rec > e.last)
    aba_record_stop({mapping_error, label_list("    the line it needs lies beyond the instance, offset", offset)}, e.r);
  ABAQUS_READLINE_DA(static_cast<int>(rec), g_aba_results_items);
  if (g_aba_results_items(1) != key) aba_record_stop({mapping_error}, static_cast<int>(rec));
}

constexpr std::string_view kCoordError =
    " ***ERROR: Mapping (RELE) error for .abq file when reading int. point coordinates data.";
constexpr std::string_view kCosineError =
    " ***ERROR: Mapping (RELE) error for .abq file when reading int. point direction cosine data.";
constexpr std::string_view kThicknessError = " ***ERROR: Mapping (RELE) error for .abq file when reading thickness data.";
constexpr std::string_view kForceError = " ***ERROR: Mapping (RELE) error for .abq file when reading section force data.";
constexpr std::string_view kMomentError = " ***ERROR: Mapping (RELE) error for .abq file when reading section moment data.";
constexpr std::string_view kStressError = " ***ERROR: Mapping (RELE) error for .abq file when reading stress data.";

// Gives aba_real the record to name in its message; it is meant for offsets that read_line has
// already accepted.
int record_of(const Element& e, long long offset) { return static_cast<int>(e.r + offset); }

}  // namespace

void ELMSTT_ABA(int inst, int iel, int ipt, std::array<float, 3>& xyz, std::array<float, 9>& dc) {
  const Element e = element_of("ELMSTT_ABA", inst, iel);
  check_point("ELMSTT_ABA", e, ipt);
  read_line(e, ipt, "130", kCoordError);
  // The coordinates are taken out now because the read of the cosine line below replaces the
  // buffer.
  for (int k = 0; k < 3; ++k) xyz[static_cast<std::size_t>(k)] = aba_real(g_aba_results_items, 4 + k, record_of(e, ipt));
  if (fe_model().elem.at(iel, 2) != 7) {
    dc = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return;
  }
  // The cosine lines follow 2Q lines of coordinates and thickness and 2Q lines of forces and
  // moments per case. With Q 4 and 2 cases that is 24 lines, so point 1 is at offset 25.
  const long long off = ipt + 2LL * e.q * (e.nlc + 1);
  read_line(e, off, "212", kCosineError);
  for (int k = 0; k < 9; ++k) dc[static_cast<std::size_t>(k)] = aba_real(g_aba_results_items, 4 + k, record_of(e, off));
}

void ELMPOI_ABA(int inst, int iel, int& nip, std::array<float, 24>& xyz) {
  const Element e = element_of("ELMPOI_ABA", inst, iel);
  nip = e.q;
  if (e.q == 0)
    stop_with_lines({(plat::Line() << plat::A(" ***ERROR: Element ") << plat::I(4, iel) << plat::A(" is found without stress points."))
                    .str()});
  std::array<float, 3> p{};
  std::array<float, 9> dc{};
  // xyz has room for 8 points of 3 coordinates, hence the limit; entries past the last point keep
  // their old values. For 8-node shells ELMSTT_ABA reads the cosine line as well, and dc is then
  // dropped.
  for (int k = 1; k <= std::min(e.q, 8); ++k) {
    ELMSTT_ABA(e.inst, iel, k, p, dc);
    std::copy(p.begin(), p.end(), xyz.begin() + 3 * (k - 1));
  }
}

void ELMTHI_ABA(int inst, int iel, int ipt, float& t) {
  const Element e = element_of("ELMTHI_ABA", inst, iel);
  check_point("ELMTHI_ABA", e, ipt);
  // The Q thickness lines come after the Q coordinate lines: with Q 4, point 2 is at offset 6.
  read_line(e, e.q + ipt, "140", kThicknessError);
  t = aba_real(g_aba_results_items, 4, record_of(e, e.q + ipt));
}

void SECMOM_ABA(int inst, int iel, int ipt, int itype, std::vector<float>& res) {
  const OlcList& olc = OLC_LIST();
  const int n = olc.count();
  // Sizing and zeroing come before the early return, so a caller can index 8 words per load for
  // any element type.
  res.assign(static_cast<std::size_t>(8) * static_cast<std::size_t>(n), 0.0f);
  if (n == 0 || itype != 7) return;
  const Element e = element_of("SECMOM_ABA", inst, iel);
  check_point("SECMOM_ABA", e, ipt);
  for (int o = 1; o <= n; ++o) {
    // The second word of the OLC row is the result case whose lines are read.
    const int c = olc.rows[static_cast<std::size_t>(o - 1)][1];
    check_case("SECMOM_ABA", c, e.nlc);
    float* w = &res[static_cast<std::size_t>(8 * (o - 1))];
    // Each case takes Q force lines followed by Q moment lines, after the 2Q coordinate and
    // thickness lines. With Q 4, point 3 of case 2 has its forces at offset 19 and its moments at
    // 23.
    const long long f = ipt + 2LL * e.q * c;
    read_line(e, f, "210", kForceError);
    const int rf = record_of(e, f);
    w[0] = aba_real(g_aba_results_items, 5, rf);
    w[1] = aba_real(g_aba_results_items, 6, rf);
    // Item 7 is passed over, and the shear forces in items 9 and 10 go to the end of the block,
    // which leaves w[3] to w[5] for the moments.
    w[2] = aba_real(g_aba_results_items, 8, rf);
    w[6] = aba_real(g_aba_results_items, 9, rf);
    w[7] = aba_real(g_aba_results_items, 10, rf);
    read_line(e, f + e.q, "211", kMomentError);
    const int rm = record_of(e, f + e.q);
    for (int k = 0; k < 3; ++k) w[3 + k] = aba_real(g_aba_results_items, 5 + k, rm);
  }
}

void ELMSTR_ABA(int lc, int inst, int iel, int ipt, int& nrow, std::array<float, 12>& s) {
  nrow = 0;
  s.fill(0.0f);
  const Element e = element_of("ELMSTR", inst, iel);
  check_case("ELMSTR_ABA", lc, e.nlc);
  check_point("ELMSTR_ABA", e, ipt);
  // Here each case takes Q lines directly after the Q coordinate lines: with Q 4, point 3 of case
  // 2 is at offset 11. An element that has a line of another KEY there, such as a 140 thickness
  // line, stops with the mapping error.
  const long long off = ipt + static_cast<long long>(lc) * e.q;
  read_line(e, off, "250", kStressError);
  for (int k = 0; k < 6; ++k) s[static_cast<std::size_t>(k)] = aba_real(g_aba_results_items, 5 + k, record_of(e, off));
}

void NODDIS_ABA(int inst, int inode, int lc, std::span<float> u) {
  aba_select(inst);
  const FeModel& m = fe_model();
  const int nnod = m.supel.at(m.current, 4), nlc = m.supel.at(m.current, 5);
  if (inode < 1 || inode > nnod)
    stop_with_lines({" ***ERROR detected in subr. NODDIS_ABA ", label_list("    illegal node No.  : ", inode),
                "    probably program error, contact responsible ! "});
  // With 3 cases, case 4 of node 1 would be the 120 line of node 2, so the range has to be checked
  // before the record is formed.
  check_case("NODDIS_ABA", lc, nlc);
  // With the first 120 line at record 500 and 3 cases, node 2 has its 120 line at 504 and its case
  // 2 at 506.
  const int rec = aba_state().index[static_cast<std::size_t>(m.current - 1)][2] + lc + (inode - 1) * (nlc + 1);
  ABAQUS_READLINE_DA(rec, g_aba_results_items);
  // A span shorter than 3 receives only as many components as it can hold.
  const std::size_t n = std::min<std::size_t>(u.size(), 3);
  for (std::size_t k = 0; k < n; ++k) u[k] = aba_real(g_aba_results_items, static_cast<int>(4 + k), rec);
}

}  // namespace ktr
