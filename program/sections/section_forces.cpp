// SHSEC_FOR and SHSEC_NLSTR: the section forces from the element stresses at the section's
// stress points, turned into the section axes and weighted.
//
// The stresses of the element last integrated are kept for every OLC (one read of its value
// record per OLC), so the four quarter sections of an element read them once. Nothing is
// allocated per section once the tables have grown.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/fe_model.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/section_build.h"
#include "program/sections/section_fe.h"
#include "program/sections/section_util.h"
#include "program/sections/shsec.h"

namespace ktr {

using namespace secgen;

namespace {

// The stresses of one element together with the state they were read under: the source (epoch),
// the FE model (generation), the last request to forget, and the address and size of the OLC
// table. A difference in one of them makes stresses_of read again.
struct ElementStresses {
  std::uint64_t epoch = 0, generation = 0, forgotten = 0;
  const void* rows = nullptr;
  std::size_t nrows = 0;
  int se = 0, el = 0, nsp = 0;
  bool valid = false;
  std::vector<float> v;   // OLC i, point p: 12 values at 12 (i nsp + p - 1)
};

ElementStresses g_kept;
// Starts at 1, above the zeros in g_kept and g_ver_said, so the VER= line can also appear before
// the first call of shsec_forget_stresses.
std::uint64_t g_forgotten = 1;
std::uint64_t g_ver_said = 0;   // the generation that said VER= names no OLC
StressReads g_reads;
// Column c starts at 6 (c - 1).
std::vector<float> g_work;   // six stresses per OLC column
std::vector<float> g_one;    // one read

// Gives the kept stresses when element and state match, otherwise reads the element for every OLC.
// The reference is to the one kept element, so a call for another element overwrites what it
// shows.
const ElementStresses& stresses_of(int se, int el, const OlcFileTables& t) {
  ElementStresses& k = g_kept;
  const std::size_t nolc = t.lcno.size() / LCNO_COLS;
  if (k.valid && k.se == se && k.el == el && k.epoch == SectionFe::epoch() && k.generation == fe_model().generation &&
      k.rows == static_cast<const void*>(t.lcno.data()) && k.nrows == t.lcno.size() && k.forgotten == g_forgotten)
    return k;
  SectionFe& fe = section_fe();
  // Stays false until the last OLC is read, so a read that breaks off does not leave a partly
  // filled table marked as usable.
  k.valid = false;
  k.nsp = 0;
  for (std::size_t i = 0; i < nolc; ++i) {
    int nsp = 0, nrow = 0;
    fe.element_stresses(t.lcno_at(static_cast<int>(i) + 1, 1), t.lcno_at(static_cast<int>(i) + 1, 2), se, el, nsp,
                        nrow, g_one);
    ++g_reads.element_reads;
    // The first OLC fixes the point count, and with it the stride, for all the others. The storage
    // grows but does not shrink, so it may be longer than the current element needs.
    if (i == 0) {
      k.nsp = std::max(nsp, 0);
      if (k.v.size() < nolc * 12u * static_cast<std::size_t>(k.nsp))
        assign_or_stop(k.v, nolc * 12u * static_cast<std::size_t>(k.nsp), 0.0f, ALLOC_STATUS_NO_MEMORY, "SHSEC_FOR");
    }
    // A read with more points than the first OLC is cut, and one with fewer is filled up with
    // zeros so that nothing of an earlier element remains. With 4 points an OLC has 48 values: the
    // third starts at 96, and a read of 24 values leaves 120 to 143 zero.
    const std::size_t n = std::min<std::size_t>(g_one.size(), 12u * static_cast<std::size_t>(k.nsp));
    std::copy(g_one.begin(), g_one.begin() + static_cast<std::ptrdiff_t>(n), k.v.begin() + static_cast<std::ptrdiff_t>(i * 12u * k.nsp));
    std::fill(k.v.begin() + static_cast<std::ptrdiff_t>(i * 12u * k.nsp + n),
              k.v.begin() + static_cast<std::ptrdiff_t>((i + 1) * 12u * k.nsp), 0.0f);
  }
  // The stresses read after the selections the reads made.
  k.generation = fe_model().generation;
  k.epoch = SectionFe::epoch();
  k.rows = t.lcno.data();
  k.nrows = t.lcno.size();
  k.forgotten = g_forgotten;
  k.se = se;
  k.el = el;
  k.valid = true;
  return k;
}

// Does not return, so the caller can use the point number as an index after its check.
[[noreturn]] void point_stop(int sp, int nsp) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR detected in subr. ELMSTR ");
  mb.set(3, label_list("    stress point No is given to : ", sp));
  mb.set(4, label_list("    allowed range is :  1 -", nsp));
  mb.set(5, "    please contact program responsible ");
  ERROR_STOP(5);
}

// The stress s (11, 22, 33, 12, 13, 23) in the axes of the rows of g: out the same six.
void turn(const float g[9], const float* s, float out[6]) {
  const float s11 = s[0], s22 = s[1], s33 = s[2], s12 = s[3], s13 = s[4], s23 = s[5];
  // Row i is the stress tensor times axis i, which is the stress vector on the plane normal to
  // that axis.
  float sg[3][3];
  for (int i = 0; i < 3; ++i) {
    const float x = g[3 * i], y = g[3 * i + 1], z = g[3 * i + 2];
    sg[i][0] = s11 * x + s12 * y + s13 * z;
    sg[i][1] = s12 * x + s22 * y + s23 * z;
    sg[i][2] = s13 * x + s23 * y + s33 * z;
  }
  // Component ij is axis i times row j. The tensor is symmetric, so six products are enough. With
  // axis 1 = (0,1,0), axis 2 = (-1,0,0) and only s11 = 10, row 2 is (-10,0,0) and the 10 turns up
  // in out[1].
  auto p = [&](int i, int j) { return g[3 * i] * sg[j][0] + g[3 * i + 1] * sg[j][1] + g[3 * i + 2] * sg[j][2]; };
  out[0] = p(0, 0);
  out[1] = p(1, 1);
  out[2] = p(2, 2);
  out[3] = p(0, 1);
  out[4] = p(0, 2);
  out[5] = p(1, 2);
}

// Adds to f, which must be zeroed before the first entry. The order is N1, N2, N12, M1, M2, M12,
// V1, V2, and the normal stress through the thickness, t[2], does not enter. A t[0] of 2 with w
// 0.1 and wm 0.005 adds 0.2 to N1 and 0.01 to M1.
void add_forces(float* f, const float t[6], float w, float wm) {
  f[0] += t[0] * w;
  f[1] += t[1] * w;
  f[2] += t[3] * w;
  f[3] += t[0] * wm;
  f[4] += t[1] * wm;
  f[5] += t[3] * wm;
  f[6] += t[4] * w;
  f[7] += t[5] * w;
}

// Takes the second set of cosines, words 15-23 of the entry; w0 is word 1, hence the 14.
void entry_cosines(const GsecRec& r, int w0, float g[9]) {
  for (int m = 0; m < 9; ++m) g[m] = r.wf(w0 + 14 + m);
}

void stress_line(const float* s, int el, int sp) {
  plat::Line l;
  l << plat::X(4);
  for (int q = 0; q < 6; ++q) l << plat::F(12, 0, s[q]);
  l << plat::I(10, el) << plat::I(10, sp);
  mess_buf().set(1, l);
  MESS_PRI(1);
}

void turned_line(const float t[6], float w, float wm) {
  plat::Line l;
  l << plat::X(4);
  for (int q = 0; q < 6; ++q) l << plat::F(12, 0, t[q]);
  l << plat::F(10, 4, w) << plat::F(10, 4, wm);
  mess_buf().set(1, l);
  MESS_PRI(1);
}

}  // namespace

StressReads& shsec_stress_reads() { return g_reads; }
// Only the counter moves. The next stresses_of sees the difference and reads again into the same
// storage.
void shsec_forget_stresses() { ++g_forgotten; }

// Expects the section in gsec and an open OLC-file. Every entry's stresses are scaled, put into
// their columns, turned into the section axes and added to FOLC, which starts from zero.
void SHSEC_FOR() {
  OlcState& s = olc();
  const GsecRec& r = s.gsec;
  SectionFe& fe = section_fe();
  std::fill(s.folc.begin(), s.folc.end(), 0.0f);
  const OlcFileTables& t = olc_open_tables();
  // Limited by the size of FOLC too, since eight forces are written per column.
  const int columns = std::min(olc_columns(), static_cast<int>(s.folc.size() / 8));
  const int nolc = static_cast<int>(t.lcno.size()) / LCNO_COLS;
  if (g_work.size() < 6u * static_cast<std::size_t>(columns))
    assign_or_stop(g_work, 6u * static_cast<std::size_t>(columns), 0.0f, ALLOC_STATUS_NO_MEMORY, "SHSEC_FOR");
  const float lf = fe.length_factor();
  // Turns model stresses into kN/m2: force to N, area to mm2, and 1 N/mm2 is 1000 kN/m2. A model
  // in N and m (length factor 1000) gets 1000 / 1000000 = 0.001; one in N and mm gets 1000.
  const float factor = fe.force_factor() * 1000.0f / (lf * lf);
  MessBuf& mb = mess_buf();
  // VER=: the listing of the OLC's real row, or one line when it is no OLC of the run.
  const int ver = shsec_verify_olc();
  const int vcol = ver > 0 ? olc_column(ver) : 0;
  // Said once per section generation, not for every section.
  if (ver > 0 && vcol == 0 && g_ver_said != g_forgotten) {
    g_ver_said = g_forgotten;
    mb.set(1, free_int(" VER= names no OLC of this run, no verification listing for OLC No.", ver));
    MESS_PRI(1);
  }
  // The column indexes g_work and FOLC below, so one beyond the limit gives no listing.
  const bool listing = vcol >= 1 && vcol <= columns;
  if (listing) {
    PAGE_HEAD();
    mb.blank(1);
    mb.set(2, " Integration of stresses to stress resultants : ");
    mb.set(3, plat::Line() << plat::A(" Part : ") << plat::A(r.part(), 8) << plat::A("  F-sect:")
                           << plat::I(3, r.wi(GsecRec::FSEC)) << plat::A("  H-sect:") << plat::I(3, r.wi(GsecRec::HSEC))
                           << plat::A("   OLC") << plat::I(3, ver));
    mb.set(4, " O-STR      SIGX        SIGY        SIGZ       TAUXY       TAUXZ       TAUYZ    I-ELEM        SP ");
    mb.set(5, " T-STR      SIG1        SIG2        SIG3       TAU12       TAU13       TAU23        AR        WM ");
    MESS_PRI(5);
  }
  // Keeps a wrong count from reading past the entry words; with 0 entries the forces stay zero.
  const int entries = std::clamp(r.wi(GsecRec::NPOINT), 0, GSEC_MAX_ENTRIES);
  for (int e = 1; e <= entries; ++e) {
    const int w0 = gsec_entry(e);
    const int se = r.wi(w0), el = r.wi(w0 + 1), sp = r.wi(w0 + 2);
    const float w = r.wf(w0 + 3), wm = r.wf(w0 + 4);
    // Entries of the same element that follow one another are served from the kept stresses, so
    // their order decides how many reads are made.
    const ElementStresses& k = stresses_of(se, el, t);
    if (sp < 1 || sp > k.nsp) point_stop(sp, k.nsp);
    g_reads.naive_reads += nolc;
    // Columns that no OLC fills would otherwise add the previous entry's stresses once more.
    std::fill(g_work.begin(), g_work.begin() + 6 * columns, 0.0f);
    for (int i = 0; i < nolc; ++i) {
      // Column 5 of the OLC row is the column its forces go to; an OLC whose column is out of
      // range is passed over.
      const int col = t.lcno_at(i + 1, 5);
      if (col < 1 || col > columns) continue;
      const float* v = &k.v[12u * (static_cast<std::size_t>(i) * k.nsp + static_cast<std::size_t>(sp - 1))];
      float* wk = &g_work[6u * static_cast<std::size_t>(col - 1)];
      for (int q = 0; q < 6; ++q) wk[q] = v[q] * factor;
      // A value above 0 in column 4 means the OLC has an imaginary part, which goes into the
      // column after the real one. For column 3 the real part fills g_work 12 to 17 and the
      // imaginary part 18 to 23.
      if (t.lcno_at(i + 1, 4) > 0 && col + 1 <= columns)
        for (int q = 0; q < 6; ++q) wk[6 + q] = v[6 + q] * factor;
    }
    if (listing) stress_line(&g_work[6u * static_cast<std::size_t>(vcol - 1)], el, sp);
    float g[9], turned[6];
    entry_cosines(r, w0, g);
    // Turning and weighting are linear, so real and imaginary columns go through the same steps
    // independently.
    for (int c = 1; c <= columns; ++c) {
      turn(g, &g_work[6u * static_cast<std::size_t>(c - 1)], turned);
      add_forces(&s.folc[8u * static_cast<std::size_t>(c - 1)], turned, w, wm);
      if (listing && c == vcol) turned_line(turned, w, wm);
    }
  }
  if (listing) {
    const float* f = &s.folc[8u * static_cast<std::size_t>(vcol - 1)];
    mb.set(1, " RESULT       N1          N2         N12          M1          M2         M12        V1        V2 ");
    plat::Line l;
    l << plat::X(4);
    for (int q = 0; q < 6; ++q) l << plat::F(12, 0, f[q]);
    l << plat::F(10, 0, f[6]) << plat::F(10, 0, f[7]);
    mb.set(2, l);
    MESS_PRI(2);
  }
}

// The same integration as SHSEC_FOR for a single column: each entry reads its own point, nothing
// is kept and the read counts do not change. The columns after the first stay zero.
void SHSEC_NLSTR() {
  OlcState& s = olc();
  const GsecRec& r = s.gsec;
  SectionFe& fe = section_fe();
  std::fill(s.folc.begin(), s.folc.end(), 0.0f);
  // The forces are added to the first eight values, so a smaller FOLC ends the work here.
  if (s.folc.size() < 8) return;
  const float lf = fe.length_factor();
  const float factor = fe.force_factor() * 1000.0f / (lf * lf);
  const int entries = std::clamp(r.wi(GsecRec::NPOINT), 0, GSEC_MAX_ENTRIES);
  std::array<float, 12> v{};
  for (int e = 1; e <= entries; ++e) {
    const int w0 = gsec_entry(e);
    int nrow = 0;
    fe.point_stresses(1, 1, r.wi(w0), r.wi(w0 + 1), r.wi(w0 + 2), nrow, v);
    float st[6], g[9], turned[6];
    // Only the first six values, the real part, are used.
    for (int q = 0; q < 6; ++q) st[q] = v[static_cast<std::size_t>(q)] * factor;
    entry_cosines(r, w0, g);
    turn(g, st, turned);
    add_forces(s.folc.data(), turned, r.wf(w0 + 3), r.wf(w0 + 4));
  }
}

}  // namespace ktr
