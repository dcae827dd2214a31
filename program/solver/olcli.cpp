// OLCLI_MOD: the element results of a linear in-house analysis back into the OLC-file;
// OLCLI_VER: the report that compares them with the external solver's for one section.
//
// The GDIS column of an OLC is its first load column (LCNO word 5).
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/solver/element_kernels.h"
#include "program/femodel/eltab.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"
#include "program/solver/yqsol.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

// Coordinates, internal node numbers and material of one element, refilled by load for each
// element in turn. Arrays have room for 20 nodes, three values per node; a prism uses the first 15
// nodes only.
struct Element {
  int type = 0, count = 0;
  int32_t nodes[20]{};
  double x[60]{};
  double e = 0, nu = 0, alpha = 0;
};

// Type 30 gets 15 nodes, any other type 20. Slots past the count are written as node 0 with zero
// coordinates, so a prism loaded after a hexahedron keeps none of its nodes. Node numbers outside
// 1..NNOD also get zero coordinates.
void load(int e, Element& el, std::string_view label) {
  const YqModel& m = YQ_MODEL();
  GelmtRec r;
  nli_read(NLI_GELMT, e, r, label);
  el.type = r.i(3);
  el.count = el.type == 30 ? 15 : 20;
  for (int n = 0; n < 20; ++n) {
    const int k = n < el.count ? r.i(5 + n) : 0;
    el.nodes[n] = k;
    for (int i = 0; i < 3; ++i) el.x[3 * n + i] = (k >= 1 && k <= m.NNOD) ? m.node(k)[i] : 0.0;
  }
  // Word 10 of the element table is the material number, counted from 1, hence row mat - 1 of
  // MISO.
  const int mat = nl_elm(10, e);
  if (mat >= 1 && mat <= static_cast<int>(m.MISO.size())) {
    const MisoRec& mr = m.MISO[static_cast<std::size_t>(mat - 1)];
    el.e = mr.e;
    el.nu = mr.nu;
    el.alpha = mr.alpha;
  }
}

// Picks the element's displacements from solution column col, where node n has its x, y, z at 3(n
// - 1) onwards: node 5 reads g[12] to g[14]. Clearing all 60 values first leaves entries 45 to 59
// zero for a prism.
void gather(const Element& el, int col, double u[60]) {
  const double* g = gdis_col(col);
  for (int n = 0; n < 60; ++n) u[n] = 0.0;
  for (int n = 0; n < el.count; ++n)
    for (int i = 0; i < 3; ++i) u[3 * n + i] = g[3 * (el.nodes[n] - 1) + i];
}

// Multiplies the six stresses of each of the eight points by the 6x6 matrix t, stored by columns
// (row i, column j at i + 6j). The arrays s and out must not overlap, because all six inputs of a
// point are read again for each output.
void transform(const float t[36], const double s[48], double out[48]) {
  for (int p = 0; p < 8; ++p)
    for (int i = 0; i < 6; ++i) {
      double v = 0.0;
      for (int j = 0; j < 6; ++j) v += static_cast<double>(t[i + 6 * j]) * s[6 * p + j];
      out[6 * p + i] = v;
    }
}

// One integration point of a section: the element it lies in, the flag that selects the stress
// point, and the weights for forces (w1) and for moments (w2).
struct IntRec {
  int element, eint;
  float w1, w2;
};

// Points are numbered from 1 and take 23 words each, of which the first four are read. For j = 3
// the base is POINTS + 46 and the words are base + 1 to base + 4.
IntRec int_rec(const GsecRec& g, int j) {
  const int base = GsecRec::POINTS + 23 * (j - 1);
  return {g.wi(base + 1), g.wi(base + 2), g.wf(base + 3), g.wf(base + 4)};
}

// Adds the resultants of point values s (section axes) with weights w1, w2 to f[8].
template <class T>
void add_resultants(T f[8], const double* s, float w1, float w2) {
  // The result order is N1, N2, N12, M1, M2, M12, V1, V2. Stresses arrive as 11, 22, 33, 12, 13,
  // 23, so s[2], normal to the section plane, adds to nothing. With s[0] = 2, w1 = 0.5 and w2 =
  // 0.1, N1 grows by 1 and M1 by 0.2.
  const double v[8] = {s[0] * w1, s[1] * w1, s[3] * w1, s[0] * w2, s[1] * w2, s[3] * w2, s[4] * w1, s[5] * w1};
  for (int i = 0; i < 8; ++i) f[i] = static_cast<T>(static_cast<double>(f[i]) + v[i]);
}

// The matrix follows from the section's own three axes, so one t serves all elements and load
// columns of that section.
void axes(const GsecRec& g, float t[36]) {
  const auto e1 = g.axis(1), e2 = g.axis(2), e3 = g.axis(3);
  TMAT6_T(e1.data(), e2.data(), e3.data(), t);
}

}  // namespace

// Needs the displacement columns of a finished solution. For each section of kind 1 it recomputes
// the stresses of the section's elements per load column, turns them into section axes, takes off
// the thermal part and sums them with the point weights; a second pass then replaces the node
// displacements.
void OLCLI_MOD() {
  // The section forces are written into the file in place.
  olc_commit_finish();
  const std::string label = subr_label("OLCLI_MOD");
  const OlcHeader& h = olc_open_tables().head;
  const int ncol = h.columns();
  const std::vector<LcnoRow>& lcno = LCNO();
  const int nlc = NLC();
  const YqModel& m = YQ_MODEL();
  SolverArrays& ar = YQ_ARRAYS();
  // Record lengths count 32-bit words, so the read and write calls get four times that number as
  // bytes.
  std::vector<uint32_t> rec(static_cast<std::size_t>(olc_recl(ncol)));
  GsecRec g;
  Element el;
  double u[60], s[48], sp[48];
  float t[36];
  for (int i = 1; i <= h.sections(); ++i) {
    const long long r = olc_section_record(h, i);
    read_rec_or_stop(OLC_UNIT, r, rec.data(), 4 * rec.size(), label);
    // g is a copy of the record's head. The head words in rec stay untouched and go back to the
    // file as they were read.
    std::memcpy(g.w.data(), rec.data(), 4 * GSEC_WORDS);
    // Sections of another kind are left before anything is changed or written.
    if (g.kind() != 1) continue;
    float* block = reinterpret_cast<float*>(rec.data() + GSEC_WORDS);
    // The resultants are added up, so the old values must go first; otherwise a second run would
    // add to the first. Columns beyond NLC stay zero.
    std::fill(block, block + 8 * ncol, 0.0f);
    axes(g, t);
    const int ne = std::min(g.elements(), GsecRec::MAX_ELEMS);
    const int nint = g.wi(GsecRec::NPOINT);
    for (int p = 1; p <= ne; ++p) {
      const int e = g.wi(GsecRec::NELEM + p);
      if (e < 1 || e > m.NELM) continue;
      load(e, el, label);
      // Stress of fully blocked thermal expansion per degree. With E = 200000, alpha = 0.00001 and
      // nu = 0.3, c = 2 / 0.4 = 5.
      const double c = el.e * el.alpha / (1.0 - 2.0 * el.nu);
      for (int col = 1; col <= nlc && col <= ncol; ++col) {
        gather(el, col, u);
        if (el.type == 30) IPRI_STRE_GP(el.x, u, el.e, el.nu, s);
        else IHEX_STRE_GP(el.x, u, el.e, el.nu, s);
        transform(t, s, sp);
        // Thermal correction of the OLC whose first load column is col.
        int k = 0;
        // k becomes the 1-based number of the first OLC that starts at this column. It stays 0 for
        // a column that starts no OLC, such as the imaginary column of a complex one, and that
        // column gets no correction.
        for (std::size_t j = 0; j < lcno.size() && k == 0; ++j)
          if (lcno[j][4] == col) k = static_cast<int>(j) + 1;
        if (k > 0) {
          // BLC_LIST holds OLC numbers, whereas blcs is indexed by the position j in that list, so
          // the position has to be found first.
          for (int j = 1; j <= m.NBEIST; ++j)
            if (m.BLC_LIST[static_cast<std::size_t>(j - 1)] == k) {
              for (int q = 1; q <= 8; ++q) {
                const float d = static_cast<float>(c * blcs(q, j, e));
                // Only the two normal stresses in the section plane are corrected. The third has
                // no part in the resultants, and an equal stress in all directions has no shear in
                // any axes.
                sp[6 * (q - 1)] -= d;
                sp[6 * (q - 1) + 1] -= d;
              }
              break;
            }
          // Independent of the loop above: an OLC found in both lists gets both corrections.
          for (int j = 1; j <= ar.NTLC; ++j)
            if (ar.TLC_LIST[static_cast<std::size_t>(j - 1)] == k) {
              for (int q = 1; q <= 8; ++q) {
                const float d = static_cast<float>(c * tlcs(q, j, e));
                sp[6 * (q - 1)] -= d;
                sp[6 * (q - 1) + 1] -= d;
              }
              break;
            }
        }
        for (int j = 1; j <= nint; ++j) {
          // The point list covers the whole section, so it is scanned once per element and column
          // and points of other elements are passed over.
          const IntRec ir = int_rec(g, j);
          if (ir.element != e) continue;
          // A prism's flags 3 and 7 are its two stress points; a hexahedron's flag is its point.
          const int gp = el.type == 30 ? (ir.eint == 3 ? 1 : ir.eint == 7 ? 2 : 0)
                                       : (ir.eint >= 1 && ir.eint <= 8 ? ir.eint : 0);
          // A flag without a stress point would leave a gap in the resultants, so the run stops
          // instead of skipping it.
          if (gp == 0) {
            MessBuf& mb = mess_buf();
            mb.set(2, "***ERROR met in subroutine OLCLI_MOD ");
            mb.set(3, (plat::Line() << plat::A("         internal element No.  ") << plat::I(6, e)).str());
            mb.set(4, "   unknown integration flag EINT, please contact program responsible ");
            ERROR_STOP(4);
          }
          // Eight floats per load column and six stresses per point: col = 3 and gp = 2 add sp[6]
          // to sp[11] into block[16] to block[23].
          add_resultants(block + 8 * (col - 1), &sp[6 * (gp - 1)], ir.w1, ir.w2);
        }
      }
    }
    write_rec_or_stop(OLC_UNIT, r, rec.data(), 4 * rec.size(), label);
  }

  // Node pass: the translations of every OLC's first load column.
  const long long first = olc_first_node_record(h);
  const std::size_t words = static_cast<std::size_t>(NODE_FIXED_WORDS + 6 * ncol);
  std::vector<uint32_t> nrec(words);
  for (int j = 1; j <= h.nodes(); ++j) {
    const long long r = first + j - 1;
    read_rec_or_stop(OLC_UNIT, r, nrec.data(), 4 * words, label);
    // The second word of a node record is used as the internal node number to index the
    // displacements.
    int32_t n;
    std::memcpy(&n, &nrec[1], 4);
    // Here the blocks go by OLC number k, unlike the section blocks, which go by load column; col
    // is looked up for each k.
    for (int k = 1; k <= static_cast<int>(lcno.size()) && k <= ncol; ++k) {
      float* blk = reinterpret_cast<float*>(nrec.data() + NODE_FIXED_WORDS + 6 * (k - 1));
      // Clears all six values. The last three stay zero, as does the whole block when the node or
      // the column is out of range.
      std::fill(blk, blk + 6, 0.0f);
      const int col = lcno[static_cast<std::size_t>(k - 1)][4];
      if (n < 1 || n > m.NNOD || col < 1 || col > nlc) continue;
      for (int i = 0; i < 3; ++i) blk[i] = static_cast<float>(gdis_col(col)[3 * (n - 1) + i]);
    }
    write_rec_or_stop(OLC_UNIT, r, nrec.data(), 4 * words, label);
  }
}

// Reads the OLC-file without changing it. For the first OLC it prints displacements, point
// stresses and summed resultants in pairs of lines, own value above external value, and needs a
// finished solution as OLCLI_MOD does.
void OLCLI_VER() {
  const std::string label = subr_label("OLCLI_VER");
  MessBuf& mb = mess_buf();
  PAGE_HEAD();
  mb.blank(1);
  mb.set(2, "Stress resultant verification report");
  mb.set(3, "comparing results from Quonda and DArevazo");
  mb.set(4, (plat::Line() << plat::A("Part=") << plat::A("PA1", 8) << plat::A("  FS=") << plat::I(4, 1)
                          << plat::A("  HS=") << plat::I(4, 1) << plat::A("  OLC=") << plat::I(4, 1)).str());
  MESS_PRI(4);
  const OlcHeader& h = olc_open_tables().head;
  const std::size_t words = static_cast<std::size_t>(olc_recl(h.columns()));
  std::vector<uint32_t> rec(words);
  GsecRec g;
  bool found = false;
  // Stops at the first match, so g still holds that section after the loop. The part name is
  // compared with its padding to eight characters.
  for (int i = 1; i <= h.sections() && !found; ++i) {
    read_rec_or_stop(OLC_UNIT, olc_section_record(h, i), rec.data(), 4 * words, label);
    std::memcpy(g.w.data(), rec.data(), 4 * GSEC_WORDS);
    found = g.kind() == 1 && g.wi(GsecRec::FSEC) == 1 && g.wi(GsecRec::HSEC) == 1 &&
            g.part() == std::string_view("PA1     ");
  }
  // The test for an empty LCNO also protects the access to its first row below.
  if (!found || LCNO().empty()) {
    mb.blank(1);
    mb.set(2, " No section of kind 1 with Part=PA1, FS=1, HS=1 on the OLC-file: no report");
    MESS_PRI(2);
    return;
  }
  float t[36];
  axes(g, t);
  const LcnoRow& row1 = LCNO()[0];
  const int col = row1[4];
  float sum_in[8] = {}, sum_ex[8] = {};
  Element el;
  double u[60], s[48], sp[48], eps[48];
  const int ne = std::min(g.elements(), GsecRec::MAX_ELEMS);
  for (int p = 1; p <= ne; ++p) {
    const int e = g.wi(GsecRec::NELEM + p);
    if (e < 1 || e > YQ_MODEL().NELM) continue;
    load(e, el, label);
    gather(el, col, u);
    if (el.type == 30) IPRI_STRE_VER(el.x, u, el.e, el.nu, eps, s);
    else IHEX_STRE_GP(el.x, u, el.e, el.nu, s);
    transform(t, s, sp);
    mb.blank(1);
    mb.set(2, "Element displacements (Mm)");
    mb.set(3, "         ELEM    NODE OLC          DX          DY          DZ ");
    MESS_PRI(3);
    for (int n = 0; n < el.count; ++n) {
      plat::Line a;
      a << plat::A("ZOzozu ") << plat::I(6, e) << plat::I(8, el.nodes[n]) << plat::I(4, 1);
      for (int i = 0; i < 3; ++i) a << plat::F(12, 6, 1000.0 * u[3 * n + i]);
      mb.set(1, a);
      // The KLN reader: superelement, run, internal load case (real parts in 1-3).
      std::array<float, 6> tr{};
      NODTRA(static_cast<int>(g.wi(GsecRec::SUPEL)), row1[0], row1[1], el.nodes[n], tr);
      plat::Line b;
      b << plat::A("Quonda ") << plat::X(18);
      for (int i = 0; i < 3; ++i) b << plat::F(12, 6, 1000.0 * tr[i]);
      mb.set(2, b);
      MESS_PRI(2);
    }
    mb.blank(1);
    mb.set(2, "Integration of stresses to stress resultants : ");
    mb.set(3, "               SIG1        SIG2        SIG3       TAU12       TAU13       TAU23    I-ELEM        SP ");
    MESS_PRI(3);
    for (int j = 1; j <= g.wi(GsecRec::NPOINT); ++j) {
      const IntRec ir = int_rec(g, j);
      if (ir.element != e) continue;
      const int gp = ir.eint;
      // The flag is itself the point index here, for prisms too: flag 7 reads sp[36] onwards,
      // where OLCLI_MOD takes a prism's point 2 at sp[6]. IPRI_STRE_VER must therefore deliver its
      // points in flag order.
      if (gp < 1 || gp > 8) continue;
      add_resultants(sum_in, &sp[6 * (gp - 1)], ir.w1, ir.w2);
      // The KLN reader: run, internal load case, superelement (real parts in 1-6).
      std::array<float, 12> ex{};
      int status = 0;
      ELMSTR(row1[0], row1[1], static_cast<int>(g.wi(GsecRec::SUPEL)), e, gp, status, ex);
      // transform works on eight points, so the single external point is padded with zeros and its
      // result read from exs[0] to exs[5].
      double exd[48] = {}, exs[48];
      for (int i = 0; i < 6; ++i) exd[i] = ex[i];
      transform(t, exd, exs);
      // Both sums use the same weights and axes, so a difference between them comes from the
      // stresses alone.
      add_resultants(sum_ex, exs, ir.w1, ir.w2);
      plat::Line a;
      a << plat::A("ZOzozu ");
      for (int i = 0; i < 6; ++i) a << plat::F(12, 0, sp[6 * (gp - 1) + i]);
      a << plat::I(10, e) << plat::I(10, gp);
      plat::Line b;
      b << plat::A("Quonda ");
      for (int i = 0; i < 6; ++i) b << plat::F(12, 0, exs[i]);
      b << plat::F(10, 4, ir.w1) << plat::F(10, 4, ir.w2);
      mb.set(1, a);
      mb.set(2, b);
      MESS_PRI(2);
    }
  }
  mb.blank(1);
  mb.set(2, "                 N1          N2         N12          M1          M2         M12        V1        V2 ");
  auto sums = [](std::string_view tag, const float f[8]) {
    plat::Line l;
    l << plat::A(tag);
    for (int i = 0; i < 6; ++i) l << plat::F(12, 0, f[i]);
    l << plat::F(10, 0, f[6]) << plat::F(10, 0, f[7]);
    return l.str();
  };
  mb.set(3, sums("ZOzozu ", sum_in));
  mb.set(4, sums("Quonda ", sum_ex));
  MESS_PRI(4);
}

}  // namespace ktr
