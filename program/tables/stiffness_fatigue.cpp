/*
 * Calculates secant stiffnesses of cracked shell sections and prints them for one element, and
 * drives the fatigue tables of the design sections. section_stiffness is plain arithmetic that
 * receives the material laws as callables. STIFF_TAB binds those laws to the material routines,
 * loads one section after another and averages four of them. TABLE_FAT only selects sections and
 * entries and leaves the printing to TABLE_FAT_PRI. Both entries depend on shared current records,
 * so request, section and design case must be set before they are read.
 */
#include "program/tables/stiffness_fatigue.h"

#include <algorithm>
#include <cmath>

#include "program/checks/design_records.h"
#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_table.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr::tables {

// The result holds pairs for directions 1 and 2: concrete in 0 and 1, rebar in 2 and 3, tendons in
// 4 and 5, the sums in 6 and 7. A part without layers stays zero, as does the concrete when n is
// not positive.
std::array<float, 8> section_stiffness(const float r[6], float h, int n, const std::vector<StiffLayer>& rebars,
                                       const std::vector<StiffLayer>& tendons, const StiffnessLaws& laws) {
  std::array<float, 8> k{};
  // Strain in the direction of the layer at its height z, where each component is the mid-plane
  // value less curvature times z. With e1 = 0.001, k1 = 0.002, z = 0.25 and c = 1 the result is
  // 0.0005.
  auto along = [&](const StiffLayer& l) {
    const float z = l.x3;
    return (r[0] - r[3] * z) * l.c * l.c + (r[1] - r[4] * z) * l.s * l.s + (r[2] - r[5] * z) * l.c * l.s;
  };
  for (const StiffLayer& l : rebars) {
    if (!(l.area > 0.0f)) continue;
    const float e = laws.rebar(l.set, along(l));
    // Two factors of the cosine turn the section strain into the bar direction and two turn the
    // bar force back. A layer at 45 degrees thus adds a quarter of area times modulus to each
    // direction.
    k[2] += l.area * e * std::pow(l.c, 4.0f);
    k[3] += l.area * e * std::pow(l.s, 4.0f);
  }
  for (const StiffLayer& l : tendons) {
    if (!(l.area > 0.0f)) continue;
    // The initial strain goes to the law separately and is not added to the section strain here.
    const float m = laws.tendon(l.set, l.eps0, along(l));
    k[4] += l.area * m * std::pow(l.c, 4.0f);
    k[5] += l.area * m * std::pow(l.s, 4.0f);
  }
  if (n > 0) {
    const float u = h / static_cast<float>(n);
    for (int j = 1; j <= n; ++j) {
      // Mid-height of concrete layer j, measured from the middle of the section: h = 1 and n = 4
      // give -0.375, -0.125, 0.125 and 0.375.
      const float z = (static_cast<float>(2 * j - 1) * u - h) / 2.0f;
      const float a = r[0] - r[3] * z, b = r[1] - r[4] * z, g = r[2] - r[5] * z;
      float p1 = a, p2 = b, cc = 1.0f, ss = 0.0f, q = 0.0f;
      // Without shear strain the section axes are already principal and the start values hold. The
      // test also keeps d away from zero, since d is at least as large as the absolute value of g.
      if (std::fabs(g) > 1.0e-12f) {
        const float d = std::sqrt((a - b) * (a - b) + g * g);
        p1 = (a + b + d) / 2.0f;
        p2 = (a + b - d) / 2.0f;
        // Squared cosine and sine of the principal direction, held at zero or above against
        // rounding. For a = 3, b = 0 and g = 4, d is 5, the principal strains are 4 and -1, cc is
        // 0.8, ss is 0.2 and q is 0.064.
        cc = std::max(0.0f, 0.5f * (a - b) / d + 0.5f);
        ss = std::max(0.0f, 1.0f - cc);
        // Rate at which cc changes with a, that is, the turning of the principal axes. Multiplied
        // by the stress difference s1 - s2 it adds the share of that rotation to both stiffnesses.
        q = g * g / (2.0f * d * d * d);
      }
      float s1 = 0, e1 = 0, s2 = 0, e2 = 0;
      // The law takes the strain of its own direction first and the transverse one second, hence
      // the second call with the strains swapped.
      laws.concrete(p1, p2, s1, e1);
      laws.concrete(p2, p1, s2, e2);
      k[0] += u * (e1 * cc * cc + e2 * ss * ss + (s1 - s2) * q);
      k[1] += u * (e1 * ss * ss + e2 * cc * cc + (s1 - s2) * q);
    }
  }
  k[6] = k[0] + k[2] + k[4];
  k[7] = k[1] + k[3] + k[5];
  return k;
}

}  // namespace ktr::tables

namespace ktr {

using namespace tables;

void STIFF_TAB(int& request) {
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  // Once per request: only the call for the first part the request selects prints.
  for (const PartRecord& p : DEC_PART()) {
    // A blank part in the request accepts the first record. If another part is current, the
    // function returns before printing anything.
    if (!req.part.is_blank() && !(p.name() == req.part.view())) continue;
    if (!(TABLE_PART_CUR().name == p.name())) return;
    break;
  }
  MessBuf& mb = mess_buf();
  // Without a design case the heading still appears, with a blank key, and the section loop does
  // not run.
  const bool have_case = !DEPR_ARR().empty() && design_counts().ndc > 0;
  const std::string_view key = have_case ? DEPR_ARR()[0].field(0, 9) : std::string_view("         ");
  const int ls = have_case ? DEPR_ARR()[0].int_at(132) : 0;
  mb.blank(1);
  mb.set(2, "TABLE TAB=SST : element and section stiffness data, design case : ", key);
  mb.set(3, "PART      FS  HS        K11c      K22c      K11r      K22r      K11t      K22t      K11s      K22s");
  MESS_PRI(3);
  std::array<float, 8> element{};
  int matched = 0;
  StiffnessLaws laws;
  // The section is looked up when the law is called, not when it is bound, so section_stiffness
  // must run while its section is still the current one.
  laws.concrete = [&](float p, float other, float& stress, float& secant) {
    int status = 0;
    ConcreteResult c{};
    CMPRO_STR(SECTION_CUR().concrete_set(), ls, 0.0f, p, other, status, c);
    stress = c[0];
    secant = c[2];
  };
  laws.rebar = [&](int set, float eps) {
    RebarResult rr{};
    REBAR_STR(set, ls, eps, rr);
    return rr[2];
  };
  laws.tendon = [&](int set, float eps0, float eps) {
    std::array<float, 5> t{};
    TEMAT_STR(set, ls, eps0, eps, t);
    return t[1];
  };
  std::vector<StiffLayer> rebars, tendons;
  plat::Line& l = table_row();
  const int nsec = dec_counters().ndsec;
  const int nlay = DEPAR_BLOCK().word(DeparBlock::kNLay);
  for (int i = 1; i <= nsec && have_case; ++i) {
    GET_DSEC(i, "STIFF_TAB");
    const SectionCurRecord& sc = SECTION_CUR();
    OlcSection sec;
    const int n = olc_source().section_pfh(sc.part(), sc.f_section(), sc.h_section(), "DESIGN_VERI", sec);
    if (n <= 0 || sec.kind != 1) continue;
    if (olc().gsec.wi(GsecRec::ELEM_EXT) != req.el) continue;
    // The design case must be made current before dres_cur fetches the record that supplies the
    // strains.
    design_case_current(1);
    const DresRec& rec = dres_cur("STIFF_TAB");
    float r[6];
    for (int k = 0; k < 6; ++k) r[k] = dres::f(rec, dres::kStrains + k);
    rebars.clear();
    tendons.clear();
    const RlaySec& rl = RLAY_SEC();
    for (int k = 0; k < rl.count; ++k) {
      const RlayRec& x = rl.rec[static_cast<std::size_t>(k)];
      rebars.push_back({x.material(), x.area(), x.x3(), x.d1(), x.d2(), 0.0f});
    }
    const TlaySec& tl = TLAY_SEC();
    for (int k = 0; k < tl.count; ++k) {
      const TlayRec& x = tl.rec[static_cast<std::size_t>(k)];
      tendons.push_back({x.word_i(TlayRec::MAT), x.word_f(TlayRec::AREA), x.word_f(TlayRec::X3), x.word_f(TlayRec::C),
                         x.word_f(TlayRec::S), x.word_f(TlayRec::EP0)});
    }
    const std::array<float, 8> s = section_stiffness(r, sec.th, nlay, rebars, tendons, laws);
    // Each section enters with a quarter, so the sum is the mean once four have been added: 100,
    // 200, 300 and 400 give 250.
    for (int k = 0; k < 8; ++k) element[static_cast<std::size_t>(k)] += 0.25f * s[static_cast<std::size_t>(k)];
    ++matched;
    l.clear();
    l << plat::A(sc.part(), 8) << plat::I(4, sc.f_section()) << plat::I(4, sc.h_section()) << plat::X(2);
    // Decimals are cut toward zero, not rounded: 1234.9 prints as 1234 and -1234.9 as -1234.
    for (float v : s) l << plat::I(10, static_cast<long long>(std::trunc(static_cast<double>(v))));
    table_print(l);
    // The fourth matching section completes the element and ends the search. With fewer matches
    // the section rows stand alone, without an element row.
    if (matched == 4) {
      l.clear();
      l << plat::A("element ") << plat::I(6, req.el) << plat::X(4);
      for (float v : element) l << plat::I(10, static_cast<long long>(std::trunc(static_cast<double>(v))));
      table_print(l);
      return;
    }
  }
  MESS_SEP();
}

// Zero in fat, fs_arg or hs_arg means no restriction; another value picks that single entry or
// section number. A number outside the range of the current part prints nothing.
void TABLE_FAT(int& request, int& fat, int& fs_arg, int& hs_arg) {
  if (request > 0) TABLE_CUR_SET(request);
  const TablePartCur& p = TABLE_PART_CUR();
  const int m = NCOMB() + design_counts().nfat;
  for (int fs = p.f_first; fs <= p.f_last; ++fs) {
    if (fs_arg != 0 && fs != fs_arg) continue;
    for (int hs = p.h_first; hs <= p.h_last; ++hs) {
      if (hs_arg != 0 && hs != hs_arg) continue;
      int index = -1;
      GET_DSEC_IND(p.name.view(), fs, hs, index);
      if (index < 0) continue;
      GET_DSEC(index, "TABLE_FAT");
      const SectionCurRecord& sc = SECTION_CUR();
      if (sc.kind() <= 0 || !sc.design_flag()) continue;
      // The fatigue data are loaded only for sections that passed the filter, and before the
      // printer runs, because TABLE_FAT_PRI receives just the entry number j.
      GET_FATI(index, "TABLE_FAT");
      for (int j = 1; j <= m; ++j) {
        if (fat != 0 && j != fat) continue;
        TABLE_FAT_PRI(j);
        MESS_SEP();
      }
    }
  }
}

}  // namespace ktr
