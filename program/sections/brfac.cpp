// BRFAC_CRE: the beam forces of every beam reference section's OLCs, integrated over the
// sections of its cut, and the load scaling factors of every BRFOR record that make the
// factored OLCs reproduce its targets at the cut.
//
// Each section of a cut is read once: its record and the forces of the cut's OLCs are kept
// from the read that collects it.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/olc_list.h"
#include "program/common/dec_olc.h"
#include "program/common/part_tab.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/sections/beam_axes.h"
#include "program/sections/besec.h"
#include "program/sections/brsec.h"

namespace ktr {

namespace {

constexpr std::string_view kStatement = " ***ERROR found during execution of a BRSEC statement :";
constexpr std::string_view kStmt = " ***ERROR found during execution of a BRSEC stmt. :";

using beam::dot;
using beam::given;
using beam::orthonormal;
using beam::stop;

// One section of a cut: its record, the forces of the OLC slots (8 each) and its width.
struct CutSection {
  OlcSection sec;
  // Indexed by slot, the position of the OLC in the record's list, not by OLC number.
  float forces[BrsecRec::kMaxOlc][8] = {};
  float w = 0.0f;
  int m = 1;   // sections of the cut in the same element (coordinate cuts)
};

std::string section_line(const OlcSection& s, int bs) {
  return (plat::Line() << plat::A("    PART=") << plat::A(s.part, 8) << plat::A("  FS=") << plat::I(4, s.f)
                       << plat::A("  HS=") << plat::I(4, s.h) << plat::A("  BRSEC BS=") << plat::I(4, bs))
      .str();
}

// Reached when a section that needs a partner stands at the end of the list without one.
[[noreturn]] void even_stop(const std::vector<CutSection>& cut, const OlcSection& s, int bs) {
  stop({std::string(kStmt),
              label_int("    number of shell sections must be an even number, not ", 6, static_cast<long long>(cut.size())),
              section_line(s, bs)});
}

// Takes the section read last when `take`, with its forces of the OLC slots.
void collect(std::vector<CutSection>& cut, const OlcSection& sec, const BrsecRec& r) {
  CutSection c;
  c.sec = sec;
  OlcSource& olc = olc_source();
  // olc_forces is given no section, so it works on the one olc_source read last. The forces must
  // therefore be fetched before the next section is read. The imaginary parts in im are dropped.
  for (int k = 0; k < r.olc_count; ++k) {
    float im[8];
    if (!olc.olc_forces(r.olc[k], c.forces[k], im))
      stop({std::string(kStatement),
                  label_int("    the OLC-file has no section forces of OLC No.", 8, r.olc[k]) +
                      label_int(" of BRSEC BS=", 4, r.bs)});
  }
  cut.push_back(std::move(c));
}

// The part row of the part table; nullptr when the part is not in it (the section reader then
// stops naming the part).
const PartRecord* part_row(std::string_view name) {
  for (const PartRecord& p : PART_TAB())
    if (trim_right(p.name()) == trim_right(name)) return &p;
  return nullptr;
}

// Fills cut location by location, in ascending section number within each one. That order matters,
// because widths pairs neighbours in the list.
void collect_cut(const BrsecRec& r, std::vector<CutSection>& cut) {
  OlcSource& olc = olc_source();
  OlcSection sec;
  for (int e = 0; e < r.locations; ++e) {
    const std::string part(trimmed(r.part[e].raw()));
    const PartRecord* p = part_row(part);
    if (r.kind[e] == 1) {
      int h1 = r.hs[e][0], h2 = r.hs[e][1];
      // A start of 0 means no range was given, and the whole H-range of the part is taken from its
      // part-table row.
      if (h1 == 0 && p != nullptr) {
        h1 = p->wi(5);
        h2 = p->wi(6);
      }
      for (int h = h1; h <= h2; ++h)
        if (olc.section_pfh(part, r.fs[e][0], h, "BRFAC_FSR", sec) > 0 && sec.kind == 1) collect(cut, sec, r);
    } else if (r.kind[e] == 2) {
      int f1 = r.fs[e][0], f2 = r.fs[e][1];
      // The same default for the F-range, held in two other fields of the part-table row.
      if (f1 == 0 && p != nullptr) {
        f1 = p->wi(3);
        f2 = p->wi(4);
      }
      for (int f = f1; f <= f2; ++f)
        if (olc.section_pfh(part, f, r.hs[e][0], "BRFAC_HSR", sec) > 0 && sec.kind > 0) collect(cut, sec, r);
    } else if (r.coord_flag != 0) {
      // The sections of the OLC-file (those the design model is made of) inside the ranges.
      for (int g = 1; g <= olc.section_count(); ++g) {
        olc.section_global(g, sec);
        // Sections without a positive kind are passed over before the part and coordinate tests.
        if (sec.kind <= 0) continue;
        // The part name "*" takes sections of every part.
        if (part != "*" && trim_right(sec.part) != part) continue;
        bool inside = true;
        for (int a = 0; a < 3 && inside; ++a)
          if (r.axis_flag[a][e] != 0) {
            // Axes without a flag set no limit. The limits are compared in single precision, like
            // the coordinate, and both ends belong to the range, so a section at 0.1 is inside a
            // range that ends at 0.1.
            const float c = sec.xyz[a];
            inside = static_cast<float>(r.axis_min[a][e]) <= c && c <= static_cast<float>(r.axis_max[a][e]);
          }
        if (inside) collect(cut, sec, r);
      }
    }
  }
}

double length(const float a[3], const float b[3]) {
  const float d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(dot(d, d));
}

// Widths of the sections of a cut (and, in a coordinate cut, their shares of an element).
void widths(std::vector<CutSection>& cut, const BrsecRec& r, const float b1[3]) {
  const int n = static_cast<int>(cut.size());
  const bool coordinate_cut = r.coord_flag != 0;
  // s points to the partner and changes sign after each pairing: section 1 looks ahead to 2, 2
  // looks back to 1, 3 looks ahead to 4. Both sections of a pair get the same width; at a distance
  // of 0.5 that is 0.866 * 0.5 = 0.433.
  int s = 1;
  for (int j = 1; j <= n; ++j) {
    CutSection& c = cut[static_cast<std::size_t>(j - 1)];
    const OlcSection& sec = c.sec;
    auto paired = [&] {
      const int q = j + s;
      // With an odd number of paired sections the last one would look past the end of the list.
      if (q < 1 || q > n) even_stop(cut, sec, r.bs);
      c.w = static_cast<float>(0.866f * length(cut[static_cast<std::size_t>(q - 1)].sec.xyz, sec.xyz));
      s = -s;
    };
    if (sec.etype == 3) {
      paired();
    } else if (sec.etype == 7 || sec.etype == 9) {
      // One section per element has no partner in it, and a coordinate cut may hold only some of
      // an element's sections, so the width comes from the element's nodes.
      if (coordinate_cut || sec.per_element == 1) c.w = besec_width(sec, b1);
      else paired();
    } else {
      stop({std::string(kStmt), label_int("    no section width for element type", 4, sec.etype),
                  section_line(sec, r.bs)});
    }
  }
  // In other cuts m stays 1 and the widths are final here.
  if (!coordinate_cut) return;
  std::unordered_map<int, int> per_element;
  // Sections are counted by their first element; those without elements are counted together under
  // 0.
  for (const CutSection& c : cut) ++per_element[c.sec.elems.empty() ? 0 : c.sec.elems[0]];
  std::vector<std::string> lines;
  for (CutSection& c : cut) {
    const int e = c.sec.elems.empty() ? 0 : c.sec.elems[0];
    c.m = per_element[e];
    lines.push_back((plat::Line() << plat::I(8, e) << plat::A(",") << plat::I(8, c.m) << plat::A(",")
                                  << plat::F(10, 3, c.w))
                        .str());
  }
  for (CutSection& c : cut) {
    // The sections of an element share its width, so that it enters the sums once: width 0.6 with
    // 4 sections gives 0.15 each. The first group of lines shows the widths before this division,
    // the second after it.
    c.w /= static_cast<float>(c.m);
    lines.push_back((plat::Line() << plat::I(8, c.sec.f) << plat::A(",") << plat::I(8, c.sec.h) << plat::A(",")
                                  << plat::I(8, c.m) << plat::A(",") << plat::F(10, 3, c.w) << plat::A(",")
                                  << plat::F(10, 3, c.sec.xyz[0]) << plat::F(10, 3, c.sec.xyz[1])
                                  << plat::F(10, 3, c.sec.xyz[2]))
                        .str());
  }
  reader::print_block(lines);
}

// A zero printed without its sign.
std::string xyz(std::string_view label, double a, double b, double c) {
  // Adding a positive zero turns -0.0 into +0.0 and leaves other values as they are.
  a += 0.0;
  b += 0.0;
  c += 0.0;
  return (plat::Line() << plat::A(label) << plat::F(10, 3, a) << plat::F(10, 3, b) << plat::F(10, 3, c)).str();
}

// The beam forces of the OLC slots of record r (position i) over its cut.
void beam_forces(BrsecRec& r) {
  if (r.olc_count == 0) stop({std::string(kStatement), "    no OLC data is found, give OLC=..."});
  if (r.locations == 0) stop({std::string(kStatement), "    no section location data is found, give PA= FS=  HS="});
  if (!given(r.b1))
    stop({" ***ERROR found during execution of a BRSEC stmt.:", "    Beam 1-axis is not given, give B1=x1,y1,z1"});
  // The axes are worked on in copies, so the record keeps them as they were given.
  float b1[3] = {r.b1[0], r.b1[1], r.b1[2]}, b2[3] = {r.b2[0], r.b2[1], r.b2[2]}, b3[3] = {r.b3[0], r.b3[1], r.b3[2]};
  float len = 0.0f;
  // b1 must have unit length before orthonormal uses it, since that step removes the part of v
  // along u without dividing by u.u.
  VEC_NORM(b1, len);
  if (given(r.b2)) {
    // With B3 given too, B3 is B1 x B2, so the axes stay a right-handed triad.
    orthonormal(b2, b1);
    VEC_CROSS(b1, b2, b3, len);
  } else if (given(r.b3)) {
    orthonormal(b3, b1);
    // b3 x b1 gives b2, which keeps the triad right-handed in this case too.
    VEC_CROSS(b3, b1, b2, len);
  } else {
    stop({std::string(kStmt), "    B1-axis is given, but", "    either B2-axis or B3-axis is given",
                "    please give B2-axis and/or B3-axis"});
  }
  // Perpendicular unit axes give a length of 1. When the second axis has no part across b1,
  // orthonormal leaves a zero vector, the cross product has length 0 and the run ends here.
  if (!(len > 1.0e-6f))
    stop({std::string(kStmt), label_int("    the beam axes are parallel, BRSEC BS=", 4, r.bs),
                "    please give B2-axis and/or B3-axis"});
  const OlcList& list = OLC_LIST();
  for (int k = 0; k < r.olc_count; ++k) {
    const int p = list.position(r.olc[k]);
    // An OLC that is not in the list has position 0 and is not tested here.
    if (p > 0 && list.wave(p) > 0)
      stop({std::string(kStatement), "    OLCs defined as wave loads from analysis can not be used as BRSEC reference loads"});
  }

  std::vector<CutSection> cut;
  collect_cut(r, cut);
  // The widths must be set before the loop below, which weights with them.
  widths(cut, r, b1);
  double sum_ac[3] = {0, 0, 0}, sum_a = 0.0, sum_w = 0.0;
  for (const CutSection& c : cut) {
    // The centre is weighted by area, thickness times width. Areas of 0.2 at x = 0 and 0.6 at x =
    // 4 give x = 2.4 / 0.8 = 3.
    const double a = static_cast<double>(c.sec.th) * c.w;
    for (int q = 0; q < 3; ++q) sum_ac[q] += a * c.sec.xyz[q];
    sum_a += a;
    sum_w += c.w;
  }
  double g[3] = {0, 0, 0};
  // An empty cut, or one without area, leaves the centre at the origin instead of dividing by
  // zero.
  if (sum_a != 0.0)
    for (int q = 0; q < 3; ++q) g[q] = sum_ac[q] / sum_a;
  if (r.print == "ON") {
    const std::string lines[] = {"",
                                 label_int("Beam section geometry data, Section No.", 4, r.bs),
                                 "                          X         Y         Z",
                                 xyz("centre coordinates :", g[0], g[1], g[2]),
                                 xyz("1-axis             :", b1[0], b1[1], b1[2]),
                                 xyz("2-axis             :", b2[0], b2[1], b2[2]),
                                 xyz("3-axis             :", b3[0], b3[1], b3[2]),
                                 (plat::Line() << plat::A("integration length :") << plat::F(10, 3, sum_w)).str(),
                                 (plat::Line() << plat::A("integration area   :") << plat::F(10, 3, sum_a)).str()};
    reader::print_block(lines);
  }
  const float gf[3] = {static_cast<float>(g[0]), static_cast<float>(g[1]), static_cast<float>(g[2])};
  double sums[BrsecRec::kMaxOlc][6] = {};
  for (const CutSection& c : cut) {
    const float d[3] = {c.sec.xyz[0] - gf[0], c.sec.xyz[1] - gf[1], c.sec.xyz[2] - gf[2]};
    // Lever arms from the centre along the beam's 2- and 3-axes; an offset along b1 is not used.
    const float e2 = dot(d, b2), e3 = dot(d, b3);
    const float* b[3] = {b1, b2, b3};
    float l[3][3];
    // further holds the three section axes one after another, so 3 * q is where axis q starts.
    // l[a][q] is the cosine between beam axis a and section axis q.
    for (int a = 0; a < 3; ++a)
      for (int q = 0; q < 3; ++q) l[a][q] = dot(b[a], c.sec.further + 3 * q);
    const double w = c.w;
    for (int k = 0; k < r.olc_count; ++k) {
      float p[3], q[3];
      beam_components(l, c.forces[k], p, q);
      double* s = sums[k];
      // p and q are per unit width, so each term is multiplied by w. The force part of the moments
      // is the lever arm (0, e2, e3) crossed with p: e2 * p[2] - e3 * p[1], e3 * p[0] and -e2 *
      // p[0]. With w = 0.5, p[0] = 100 and e3 = 2, N grows by 50 and M2 by 100. The section's own
      // moments enter through l[1][2] and l[2][2], the parts of its third axis along b2 and b3.
      s[0] += w * p[0];
      s[1] += w * p[1];
      s[2] += w * p[2];
      s[3] += w * (e2 * p[2] - e3 * p[1] + l[1][2] * q[2] - l[2][2] * q[1]);
      s[4] += w * (e3 * p[0] - l[2][2] * q[0]);
      s[5] += w * (l[1][2] * q[0] - e2 * p[0]);
    }
  }
  // Slots without an OLC are set to 0, so no values from an earlier call remain in the record.
  for (int k = 0; k < BrsecRec::kMaxOlc; ++k)
    for (int m = 0; m < 6; ++m) r.beam_forces[k][m] = k < r.olc_count ? sums[k][m] : 0.0;
}

// The factors of one BRFOR record.
void factors(BrforRec& f) {
  MessBuf& mb = mess_buf();
  // A number below 1 is not looked up. The position counts from 1, so 0 can stand for a section
  // that is not defined.
  const int p = f.bs >= 1 ? brfac_bsi(f.bs) : 0;
  if (p == 0) {
    mb.set(2, " ***ERROR found during execution of a BRFOR statement :");
    mb.set(3, label_int("    BRFOR ID=", 8, f.id) + label_int(" names the beam reference section BS=", 8, f.bs));
    mb.set(4, f.bs < 1 ? "    BS= must be 1 or more" : "    but no BRSEC statement defines it");
    ERROR_STOP(4);
  }
  const BrsecRec& s = BRSEC_SETS()(p);
  const int q = std::min(s.olc_count, BrsecRec::kMaxOlc);
  // a(m, k) column by column, m the component, k the OLC slot.
  double a[36] = {}, x[6] = {};
  // The matrix is filled column by column, one row per equation and one column per OLC slot.
  auto at = [&](int row, int col) -> double& { return a[row + 6 * col]; };
  if (q == 6) {
    // Six OLCs give one equation for each of the six components, and a target of 0 is then
    // enforced like the others.
    for (int m = 0; m < 6; ++m) {
      for (int k = 0; k < 6; ++k) at(m, k) = s.beam_forces[k][m];
      x[m] = f.target[m];
    }
  } else {
    // A component an OLC has: one above the rounding level of its largest (the forces come
    // from single-precision values, so a component that cancels over the cut is not 0).
    for (int k = 0; k < q; ++k) {
      // With fewer OLCs, row k takes its equation from a component that OLC k has and whose target
      // is not 0; if several qualify, the last one stays. With N = 100 from OLC 1 alone, M2 = 50
      // from OLC 2 alone and targets N = 200 and M2 = 25, the rows are (100, 0) and (0, 50) and
      // the factors 2 and 0.5.
      double largest = 0.0;
      for (int m = 0; m < 6; ++m) largest = std::max(largest, std::fabs(s.beam_forces[k][m]));
      for (int m = 0; m < 6; ++m)
        if (std::fabs(s.beam_forces[k][m]) > 1.0e-6 * largest && f.target[m] != 0.0) {
          for (int jj = 0; jj < q; ++jj) at(k, jj) = s.beam_forces[jj][m];
          x[k] = f.target[m];
        }
    }
    // Ones on the diagonal of the unused rows keep the 6 x 6 matrix solvable without touching the
    // other factors.
    for (int k = q; k < 6; ++k) at(k, k) = 1.0;
  }
  int status = 0;
  MATR_SOLVE_D(6, 1, a, x, status);
  // An OLC without a usable component leaves a row of zeros, and two OLCs that settle on the same
  // component give equal rows; in both cases there is no unique solution.
  if (status != 0) {
    mb.set(2, " ***ERROR found during execution of BRSEC/BRFOR stmt. :");
    mb.set(3, "    singular load matrix, check beam end forces/moments");
    ERROR_STOP(3);
  }
  // x now holds the solution, and the slots beyond the OLCs get factor 0.
  for (int k = 0; k < 6; ++k) f.factor[k] = k < q ? x[k] : 0.0;
  if (!(f.print == "ON")) return;
  std::vector<std::string> lines = {"",
                                    (plat::Line() << plat::A("Beam section forces and moments, Section No.") << plat::I(3, s.bs)
                                                  << plat::A("  BLC:") << plat::I(12, f.id))
                                        .str(),
                                    " OLC           N          V2          V3           T          M2          M3         FAC"};
  double sum[6] = {};
  for (int k = 0; k < q; ++k) {
    plat::Line l;
    l << plat::I(4, s.olc[k]);
    for (int m = 0; m < 6; ++m) l << plat::I(12, std::lround(s.beam_forces[k][m]));
    l << plat::F(12, 3, f.factor[k]);
    lines.push_back(l.str());
  }
  // SUM is the factored total and INP the target. With fewer than six OLCs they can differ in
  // components that gave no equation.
  for (int k = 0; k < BrsecRec::kMaxOlc; ++k)
    for (int m = 0; m < 6; ++m) sum[m] += f.factor[k] * s.beam_forces[k][m];
  plat::Line ls, li;
  ls << plat::A(" SUM");
  li << plat::A(" INP");
  for (int m = 0; m < 6; ++m) {
    ls << plat::I(12, std::lround(sum[m]));
    li << plat::I(12, std::lround(f.target[m]));
  }
  lines.push_back(ls.str());
  lines.push_back(li.str());
  reader::print_block(lines);
}

}  // namespace

void BRFAC_CRE() {
  if (PART_TAB().empty())
    stop({std::string(kStatement), "         no OLC-file is attached to the run",
                "         either attach an OLC-file or remove BRSEC/BRFOR-stmts."});
  // The order is fixed: factors finds its section through brfac_bsi, which needs this index, and
  // reads the beam forces that the first loop stores. All sections are therefore finished before
  // the first target is solved.
  BRFAC_BSI_CRE();
  StatTable<BrsecRec>& sections = BRSEC_SETS();
  for (int i = 1; i <= sections.count(); ++i) beam_forces(sections(i));
  StatTable<BrforRec>& targets = BRFOR_SETS();
  for (int i = 1; i <= targets.count(); ++i) factors(targets(i));
}

}  // namespace ktr
