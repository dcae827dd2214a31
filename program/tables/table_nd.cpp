// TAB=ND: node displacements, from the NOD-file of the design cases (TABLE_ND_DEC) or from
// the OLC-file, the KLN or the ABAQUS result file (TABLE_ND), optionally projected on three
// user axes.
#include "program/tables/table_nd.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/rerov.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

constexpr float RAD_PER_DEG = 0.017453292f;

// DECFI ND= (on unless ND=OFF): the NOD-file serves the table, also when it holds no node.
bool node_file_on() { return decfi_settings().node_file != 0; }
bool kln_attached() { return kln_state().attached; }
bool aba_attached() { return !abafi_fnm().is_blank(); }

// The user axes scaled to unit length; the local layout only when all three have a length.
struct Axes {
  bool local = false;
  std::array<std::array<float, 3>, 3> x{};
};
// Only the directions of the user axes matter: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
// An axis of zero length stays zero and switches the local layout off for the whole table. Nothing
// here checks that the axes are perpendicular.
Axes axes_of(const TableRequest& r) {
  Axes a;
  const float* v[3] = {r.x1, r.x2, r.x3};
  bool all = true;
  for (int j = 0; j < 3; ++j) {
    const float len = std::sqrt(v[j][0] * v[j][0] + v[j][1] * v[j][1] + v[j][2] * v[j][2]);
    if (!(len > 0.0f)) all = false;
    for (int k = 0; k < 3; ++k) a.x[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)] = len > 0.0f ? v[j][k] / len : 0.0f;
  }
  a.local = all;
  return a;
}

// Dot product with a unit axis, which is the component of v along it: (1, 2, 2) on (0, 0.6, 0.8)
// gives 1.2 + 1.6 = 2.8.
float project(const std::array<float, 3>& x, const float* v) { return x[0] * v[0] + x[1] * v[1] + x[2] * v[2]; }

// The local layout lists the unit axes and needs a second heading line, since the rotations go on
// a line of their own; otherwise they share the line with the displacements.
void heading(bool design, const TableRequest& r, const Axes& ax) {
  table_print("");
  table_print("");
  table_print(design ? "TABLE TAB=ND : node displacements (external node numbers)" : "TABLE TAB=ND : node displacements ");
  const std::string_view cols = design ? "supelm    node    LOAD-ID PHA        Dx        Dy        Dz"
                                       : "supelm    inod    xnod  loadcase  pha        Dx        Dy        Dz";
  if (ax.local) {
    if (!design) table_print("");
    table_print("Local axes :");
    const char* names[3] = {"X1 = ", "X2 = ", "X3 = "};
    for (int j = 0; j < 3; ++j) {
      plat::Line& l = table_row();
      l << names[j];
      for (int k = 0; k < 3; ++k) l << plat::F(10, 3, ax.x[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)]);
      table_print(l);
    }
    if (!design) table_print("");
    table_print(std::string(cols).append("        D1        D2        D3 "));
    table_print("                                     Rx        Ry        Rz        R1        R2        R3 ");
  } else {
    if (!design) table_print("");
    table_print(std::string(cols).append("        Rx        Ry        Rz "));
  }
  (void)r;
}

// Six values: Dx Dy Dz and, in the local layout, D1 D2 D3; else Rx Ry Rz.
void values(plat::Line& l, const float* v, const Axes& ax, int shown = 6) {
  if (ax.local) {
    for (int k = 0; k < 3; ++k) l << plat::F(10, 6, v[k]);
    for (int j = 0; j < 3; ++j) l << plat::F(10, 6, project(ax.x[static_cast<std::size_t>(j)], v));
  } else {
    // shown can be 3 for a node without rotations, which leaves those columns empty. The local
    // layout ignores it, as it prints displacements only.
    for (int k = 0; k < shown; ++k) l << plat::F(10, 6, v[k]);
  }
}

// Second line of a node in the local layout: the three rotations from v[3] on, then their
// components along the user axes. v must hold six values.
void rotation_line(int indent, const float* v, const Axes& ax) {
  plat::Line& l = table_row();
  l << plat::X(indent);
  for (int k = 3; k < 6; ++k) l << plat::F(10, 6, v[k]);
  for (int j = 0; j < 3; ++j) l << plat::F(10, 6, project(ax.x[static_cast<std::size_t>(j)], v + 3));
  table_print(l);
}

// Calls f with the numbers of the triplets in the order given; a number that occurs in two
// triplets is handed over twice.
template <class F>
void for_each_number(const TableNodeRange* entries, int count, F&& f) {
  for (int e = 0; e < count; ++e)
    for (int t = 0; t < entries[e].count; ++t) {
      const Range& r = entries[e].triplets[t];
      // For 10 to 18 in steps of 5 the count is (8 + 5) / 5 = 2, giving 10 and 15. An end well
      // below the start gives zero or less and no call; a step of zero would divide by zero.
      const long long n = (static_cast<long long>(r.to) - r.from + r.step) / r.step;
      for (long long k = 0; k < n; ++k) f(static_cast<int>(r.from + k * r.step));
    }
}

}  // namespace

// Design cases win over result files when both could serve, and with ND=OFF the result files are
// considered even if there are design cases.
NdSource nd_source() {
  if (design_counts().ndc > 0 && node_file_on()) return NdSource::design_cases;
  if (kln_attached() || olc().olc_present != 0 || aba_attached()) return NdSource::result_files;
  return NdSource::none;
}

void TABLE_ND_DEC(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const Axes ax = axes_of(r);
  heading(true, r, ax);
  const int ndc = design_counts().ndc;
  DecTables& t = dec_tables();
  std::vector<LcKey> keys;  // each key parsed once
  keys.reserve(static_cast<std::size_t>(std::max(ndc, 0)));
  // Prints the rows of one node, one for each selected design case. It relies on the displacements
  // of that node being in dec_tables().dist, so the node has to be fetched first. The keys are
  // parsed on the first call and reused for later nodes.
  auto print_node = [&](int sup, int ext, int ncomp) {
    if (keys.empty())
      for (int k = 0; k < ndc && k < static_cast<int>(t.dist.size()); ++k)
        keys.push_back(lc_key_parse(t.dist[static_cast<std::size_t>(k)].label().substr(0, 9)));
    // Bounded by the size of dist as well as ndc, so a shorter table ends the loop early.
    for (int k = 0; k < ndc && k < static_cast<int>(t.dist.size()); ++k) {
      const DistEntry& d = t.dist[static_cast<std::size_t>(k)];
      const std::string_view key = d.label().substr(0, 9);
      // A blank key is not put to the selection test, so its row is printed whatever load cases
      // were asked for.
      if (!Text<9>(key).is_blank() && !TABLE_LC_SEL(r, keys[static_cast<std::size_t>(k)])) continue;
      float v[6];
      for (int c = 0; c < 6; ++c) v[c] = d.disp(c);
      plat::Line& l = table_row();
      l << plat::I(6, sup) << plat::I(8, ext) << plat::X(2) << plat::A(key, 9);
      // A negative phase means the case has none and prints as an asterisk, in the same four
      // characters as a number.
      if (d.phase() < 0) l << "  * ";
      else l << plat::I(4, d.phase());
      values(l, v, ax);
      table_print(l);
      // The indent of 29 equals the width in front of the values, 6 + 8 + 2 + 9 + 4, so the
      // rotations stand under the displacements. Nodes with fewer than six components get no such
      // line.
      if (ax.local && ncomp == 6) rotation_line(29, v, ax);
    }
  };
  if (r.enr_count > 0) {
    const int sup = r.se != 0 ? r.se : 1001;
    for_each_number(r.enr, r.enr_count, [&](int n) {
      // The start value of -1 is what tells a node that was not found from one that was.
      int ncomp = -1;
      float xyz[3];
      GET_XNOD(sup, n, ncomp, xyz, "TABLE_ND_DEC");
      if (ncomp < 0) return;  // not on the NOD-file
      print_node(sup, n, ncomp);
    });
  } else {
    // Without a node item the nodes are taken by position, and each brings its own superelement
    // number, so r.se plays no part on this branch.
    const int nn = dec_counters().nnode;
    for (int m = 1; m <= nn; ++m) {
      int sup = 0, inode = 0, ext = 0, ncomp = 0;
      float xyz[3];
      GET_LNOD(m, sup, inode, ext, ncomp, xyz);
      print_node(sup, ext, ncomp);
    }
  }
  MESS_SEP();
}

void TABLE_ND(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const Axes ax = axes_of(r);
  heading(false, r, ax);
  // One source is used at a time, in the order OLC-file, KLN, then aba; the two flags below are
  // false as soon as an earlier source applies.
  const bool use_olc = olc().olc_present != 0;
  const bool kln = !use_olc && kln_attached();
  const bool aba = !use_olc && !kln && aba_attached();
  FeModel& fe = fe_model();
  int sup = r.se;
  int aba_pos = 0;
  if (kln || aba) {
    bool known = false;
    // Looks for the requested superelement in column 2 of the list. An unknown number falls back
    // to the first superelement, and to 0 when there is none.
    for (int i = 1; i <= fe.nsup; ++i) known = known || fe.sup(i, 2) == r.se;
    sup = known ? r.se : (fe.nsup > 0 ? fe.sup(1, 2) : 0);
    if (kln && sup != 0) kln_select(sup);
    // The ABAQUS readers take the instance's position, not its number.
    if (aba && sup != 0) aba_select(aba_pos = aba_instance_position(sup));
  }
  const OlcList& list = OLC_LIST();
  // Defaults: OLC=1-N and the nodes 1-N.
  TableLcEntry all_olc;
  all_olc.kind = "OLC";
  all_olc.count = 1;
  // For the aba source this is 0, and so is nnodes below, so there are no defaults: rows appear
  // only for load cases and nodes that the request names.
  const int nolc = use_olc ? list.count() : (kln ? fe.case_count() : 0);
  all_olc.triplets[0] = Range{1, std::max(nolc, 0), 1};
  const TableLcEntry* entries = r.lc_count > 0 ? r.lc : &all_olc;
  const int nentries = r.lc_count > 0 ? r.lc_count : (nolc > 0 ? 1 : 0);
  TableNodeRange all_nodes;
  all_nodes.count = 1;
  const int nnodes = use_olc ? olc_open_tables().head.nodes() : (kln ? fe.maxnod : 0);
  all_nodes.triplets[0] = Range{1, std::max(nnodes, 0), 1};
  const TableNodeRange* nodes = r.enr_count > 0 ? r.enr : &all_nodes;
  const int nnode_entries = r.enr_count > 0 ? r.enr_count : (nnodes > 0 ? 1 : 0);
  // Per OLC position a real and an imaginary row of six values.
  const int npos = list.count();
  // Row p starts at float (p - 1) x 12, real values first: position 3 has its real part in floats
  // 24 to 29 and its imaginary part in 30 to 35. The buffer is shared by all nodes and refilled
  // for each.
  std::vector<float> rows(static_cast<std::size_t>(std::max(npos, 0)) * 12, 0.0f);
  const bool switched_off = decfi_settings().node_file == 0;
  // A bit mask in which bit g stands for the version with letter LETTER_BASE_CODE + g; highest
  // ends the loops over it.
  const std::uint32_t versions = rerov_versions();
  const int highest = rerov_highest();

  // Two stages per node: the displacements for all list positions are first gathered in rows, then
  // the requested load cases are printed from there or through the combination routines.
  for_each_number(nodes, nnode_entries, [&](int node) {
    int ndof = 6;
    int ext = node;
    if (use_olc) {
      if (switched_off) {
        table_print("No node displacements available");
        return;
      }
      int count = 0;
      // Loads the displacements of this node into olc().dolc, so it must run before dolc is read
      // below. A node with no values is left out.
      NODE_DIS(sup, node, count);
      if (count <= 0) return;
      // Anything short of six components is treated as three translations.
      ndof = count >= 6 ? 6 : 3;
      // Positions without a column are skipped below, so without this they would still show the
      // values of the node before.
      std::fill(rows.begin(), rows.end(), 0.0f);
      const std::vector<float>& dolc = olc().dolc;
      for (int p = 1; p <= npos; ++p) {
        const int col = olc_column(list.number(p));
        if (col < 1) continue;
        // Columns hold six floats and count from 1: column 4 starts at float 18. A column that
        // does not fit in dolc leaves its zeros in place.
        const auto at = static_cast<std::size_t>(col - 1) * 6;
        float* row = &rows[static_cast<std::size_t>(p - 1) * 12];
        if (at + 6 <= dolc.size()) std::copy_n(&dolc[at], 6, row);
        // A wave OLC holds its imaginary part in the next column; any other OLC has none.
        if (list.wave(p) >= 1 && at + 12 <= dolc.size()) std::copy_n(&dolc[at + 6], 6, row + 6);
      }
    } else if (kln || aba) {
      if (switched_off) return;
      if (node < 1 || node > fe.maxnod || node > fe.node.rows()) return;
      // In this branch the node item is an internal number, and the external one is looked up for
      // the xnod column. In the OLC branch both columns show the same number.
      ext = fe.node_at(node, 1);
      std::fill(rows.begin(), rows.end(), 0.0f);
      for (int p = 1; p <= npos; ++p) {
        const OlcListRow& lr = list.rows[static_cast<std::size_t>(p - 1)];
        float* row = &rows[static_cast<std::size_t>(p - 1) * 12];
        if (kln) {
          std::array<float, 12> v{};
          int nd = 0;
          // The reader is addressed by the first two entries of the list row, not by the OLC
          // number. When it reports no degrees of freedom, the earlier ndof is kept.
          NODDIS(sup, lr[0], lr[1], node, nd, v);
          if (nd > 0) ndof = nd;
          std::copy_n(v.begin(), 6, row);
          // The imaginary half is copied only for a wave, so for other load cases it stays zero
          // from the fill above.
          if (lr[3] >= 1) std::copy_n(v.begin() + 6, 6, row + 6);
        } else {
          // ABAQUS results hold translations only; the row has six degrees of freedom.
          std::array<float, 6> u{};
          NODDIS_ABA(aba_pos, node, lr[1], u);
          std::copy_n(u.begin(), 3, row);
          ndof = 6;
        }
      }
    } else {
      return;
    }

    // A phase below 0 stands for a row without phase and leaves that column blank. Only then can
    // an OLC row be shortened to ndof values; other rows show six. The key is cut to 8 characters.
    auto print_row = [&](std::string_view key, const float* v, int phase, bool olc_row) {
      plat::Line& l = table_row();
      l << plat::I(6, sup) << plat::I(8, node) << plat::I(8, ext) << plat::X(2) << plat::A(key.substr(0, 8), 8);
      if (phase < 0) l << plat::X(6);
      else l << plat::X(3) << plat::I(3, phase);
      values(l, v, ax, olc_row && phase < 0 ? ndof : 6);
      table_print(l);
      if (ax.local && olc_row && (phase >= 0 || ndof == 6)) rotation_line(30, v, ax);
    };
    // Without PHA= one row of the static (or real) values; with PHA= one row per phase.
    auto emit = [&](std::string_view key, const float* stat, const float* cosp, const float* sinp, bool olc_row) {
      if (r.pha_count <= 0) {
        print_row(key, stat, -1, olc_row);
        return;
      }
      for (int i = 0; i < r.pha_count; ++i) {
        const float phi = static_cast<float>(r.pha[i]) * RAD_PER_DEG;
        const float c = std::cos(phi), s = std::sin(phi);
        float v[6];
        // The static part is left out for an OLC because stat and cosp point at the same real
        // values, which would otherwise count twice. With a real part of 0.4 and an imaginary part
        // of 0.3, phase 0 gives 0.4 and phase 90 gives 0.3.
        for (int k = 0; k < 6; ++k) v[k] = (olc_row ? 0.0f : stat[k]) + cosp[k] * c + sinp[k] * s;
        print_row(key, v, r.pha[i], olc_row);
      }
    };
    for (int e = 0; e < nentries; ++e) {
      const TableLcEntry& en = entries[e];
      const bool is_olc = en.kind == "OLC", is_elc = en.kind == "ELC", is_bas = en.kind == "BAS";
      // Entries of other kinds are passed over without a message.
      if (!is_olc && !is_elc && !is_bas) continue;
      for (int t = 0; t < en.count; ++t) {
        const Range& tr = en.triplets[t];
        const long long m = (static_cast<long long>(tr.to) - tr.from + tr.step) / tr.step;
        for (long long k = 0; k < m; ++k) {
          const int n = static_cast<int>(tr.from + k * tr.step);
          const std::string num = std::to_string(n);
          if (is_olc || is_elc) {
            // Translates the number into its place in the list, which is also its row in the
            // buffer; a number that is not listed prints nothing.
            const int p = list.position(n);
            if (p < 1) continue;
            if (is_olc) {
              const float* row = &rows[static_cast<std::size_t>(p - 1) * 12];
              emit("OLC" + num, row, row, row + 6, true);
              continue;
            }
            for (int g = 1; g <= highest; ++g) {
              // A version is printed only if its bit is set and its letter is among those of the
              // entry. The shift requires g to stay below 32.
              if (!(versions & (1u << g))) continue;
              const char letter = static_cast<char>(LETTER_BASE_CODE + g);
              if (en.letters.raw().find(letter) == std::string_view::npos) continue;
              std::array<float, 12> re_im{};
              OLC_DIS(n, g, re_im);
              emit("ELC" + num, re_im.data(), re_im.data(), re_im.data() + 6, false);
            }
            continue;
          }
          const BasRow* br = BAS_TAB().row(n);
          if (br == nullptr || br->first <= 0) continue;  // no such combination
          std::array<float, 18> d{};
          // A combination with elc equal to 1 is evaluated once per version and its key carries
          // the letter, as in BAS12:B; any other is evaluated once, as version 0, without a
          // letter.
          if (br->elc == 1) {
            for (int g = 1; g <= highest; ++g) {
              if (!(versions & (1u << g))) continue;
              const char letter = static_cast<char>(LETTER_BASE_CODE + g);
              if (en.letters.raw().find(letter) == std::string_view::npos) continue;
              BASCO_DIS(n, g, d);
              emit("BAS" + num + ":" + letter, &d[BAS_D1], &d[BAS_D2], &d[BAS_D3], false);
            }
          } else {
            BASCO_DIS(n, 0, d);
            // The array holds three groups of six values, static, cosine and sine, found at the
            // offsets BAS_D1, BAS_D2 and BAS_D3. Without PHA= only the first is printed.
            emit("BAS" + num, &d[BAS_D1], &d[BAS_D2], &d[BAS_D3], false);
          }
        }
      }
    }
  });
  MESS_SEP();
}

}  // namespace ktr
