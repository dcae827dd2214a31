// The loads of water pressure in cracks of the layered 8-node shell: SCQS_WPL4 (four design
// sections at the 2 x 2 Gauss points) and SCQS_WPL1 (one section at the centre).
//
// Each of the N_LAY= layers of a section takes the mechanical strains of the last solver run;
// the pressure at the layer's depth (linear between p1 at face 1 and p2 at face 2) acts as a
// normal stress across every principal direction whose strain exceeds the crack strain.
#include <bit>
#include <cmath>

#include "program/analysis/scqs.h"
#include "program/analysis/scqs_geom.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/templ.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {

constexpr int W_P1 = 5, W_P2 = 7, SCQS_WATER_W_STRAINS = 32;
constexpr int SCQS_WATER_GSEC_POINT = 91;
constexpr double kCrack = 8.0e-5;

// The layers of the current section (SECTION_CUR, the design case's block) added to acc;
// et: the free thermal strains of the layers, or none.
void section_layers(int dc, int n, const float* et, const float coor[24], const float thck[8], const scqs::Frame& fr,
                    double weight, double acc[48]) {
  const SectionCurRecord& sc = SECTION_CUR();
  const double t = sc.thickness();
  const DresRec& b = dec_tables().dres[static_cast<std::size_t>(dc - 1)];
  const double p1 = std::bit_cast<float>(b[W_P1 - 1]), p2 = std::bit_cast<float>(b[W_P2 - 1]);
  double e[6];
  for (int c = 0; c < 6; ++c) e[c] = std::bit_cast<float>(b[static_cast<std::size_t>(SCQS_WATER_W_STRAINS - 1 + c)]);
  for (int i = 1; i <= n; ++i) {
    const double z = -(t - (2 * i - 1) * t / n) / 2.0;
    const double th = et ? et[i - 1] : 0.0;
    const scqs::Principal p = scqs::principal(e[0] - z * e[3] - th, e[1] - z * e[4] - th, e[2] - z * e[5]);
    const double pz = (0.5 - z / t) * p1 + (0.5 + z / t) * p2;
    const double pi = p.e1 > kCrack ? pz : 0.0, pii = p.e2 > kCrack ? pz : 0.0;
    const double sv[3] = {p.cc * pi + p.ss * pii, p.ss * pi + p.cc * pii, p.q * (pi - pii)};
    if (!(std::fabs(sv[0]) > kCrack || std::fabs(sv[1]) > kCrack || std::fabs(sv[2]) > kCrack)) continue;
    scqs::add_point(coor, thck, fr, sv, 2.0 * fr.sg * z / t, weight, acc);
  }
}

}  // namespace

void SCQS_WPL4(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]) {
  static constexpr std::string_view kName = "SCQS_WPL4";
  SCQS_NODE_AXES(coor);
  const int n = scqs::slice_count(kName);
  for (int k = 0; k < 48; ++k) eload[k] = 0.0;
  scqs::check_design_case(kName, dc);
  const int dtl = design_case_dtl(dc);
  float tc[scqs::MAX_SLICES], tr[scqs::MAX_LAYERS], tt[scqs::MAX_LAYERS];
  for (int j = 0; j < 4; ++j) {
    const int nj = secs[j];
    double acc[48] = {};
    GET_DSEC(nj, kName);
    const scqs::Named who = scqs::from_dec(nj);
    scqs::check_layer_counts(kName, who);
    scqs::check_thickness(kName, SECTION_CUR().thickness(), who);
    // A design case without a temperature profile has no thermal strains; one with a profile
    // takes those of the look-up (zero where no profile covers the section).
    const float* et = nullptr;
    if (dtl > 0) {
      int id = dtl;
      TEMPL_CHE(id);
      TEMPL_SEC(id, n, tc, tr, tt);
      et = tc;
    }
    double u1[3], u2[3], u3[3];
    scqs::section_axes(u1, u2, u3);
    scqs::olc_section_of_current(kName);
    const int a = olc().gsec.wi(SCQS_WATER_GSEC_POINT);
    if (a < 1 || a > 4) scqs::point_stop(kName, a, who);
    const scqs::Frame fr = scqs::make_frame(coor, a, u1, u2, u3);
    section_layers(dc, n, et, coor, thck, fr, 2.0 / n, acc);
    if (!scqs::all_finite(acc, 48)) scqs::not_finite_stop(kName, "the water-pressure load of the section is", who);
    for (int k = 0; k < 48; ++k) eload[k] += acc[k];
  }
}

void SCQS_WPL1(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]) {
  static constexpr std::string_view kName = "SCQS_WPL1";
  SCQS_NODE_AXES(coor);
  const int n = scqs::slice_count(kName);
  scqs::check_design_case(kName, dc);
  double acc[48] = {};
  GET_DSEC(secs[0], kName);
  const scqs::Named who = scqs::from_dec(secs[0]);
  scqs::check_thickness(kName, SECTION_CUR().thickness(), who);
  double u1[3], u2[3], u3[3];
  scqs::section_axes(u1, u2, u3);
  const scqs::Frame fr = scqs::make_frame(coor, 0, u1, u2, u3);
  section_layers(dc, n, nullptr, coor, thck, fr, 8.0 / n, acc);
  if (!scqs::all_finite(acc, 48)) scqs::not_finite_stop(kName, "the water-pressure load of the section is", who);
  for (int k = 0; k < 48; ++k) eload[k] = acc[k];
}

}  // namespace ktr
