// The thermal loads of the layered 8-node shell: SCQS_THL4 (four design sections at the 2 x 2
// Gauss points, the laws of the non-linear analysis), SCQS_THL1 (one section at the centre,
// the laws of the ordered design code) and SCQS_THL0 (load kind 0: one modulus, concrete
// only).
//
// Each concrete slice, rebar layer and tendon layer carries the stress of its free thermal
// strain at the secant modulus of the section's current strains; its in-plane resultant goes
// through the point kernel and is weighted by the layer's share of the volume (2 det J / t for a
// layer of area per unit width, 2 det J / N for one of N slices, four Gauss points of weight 1;
// 8 det J / t and 8 det J / N at the centre). The thermal section forces go to words 52-59 of
// the design case's design-section record.
#include <bit>
#include <cmath>
#include <cstring>

#include "program/analysis/scqs.h"
#include "program/analysis/scqs_geom.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/cmpnl.h"
#include "program/materials/concrete.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/templ.h"
#include "program/materials/tmpnl.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

// Words of the design-case record (byte offsets; its DTL= identity is design_case_dtl's), of
// the design-section record and of the OLC-file section record (1-based), and of a rebar
// layer record (0-based).
constexpr int DEPR_LS = 132;
constexpr int W_STRAINS = 32, W_THERMAL = 52;
constexpr int GSEC_POINT = 91;
constexpr int RL_AREA = 10, RL_COS = 13, RL_SIN = 14, RL_TAN = 15;

// The section data the thermal loads read after GET_DSEC.
struct Section {
  double u1[3], u2[3], u3[3];
  double t, h1, h2;
  float tf;
  int set;
  double e[6];   // eps1, eps2, gam12, kap1, kap2, kap12 of the design case
  float tol;     // the thickness tolerance of this section
};

void read_section(int dc, Section& s) {
  const SectionCurRecord& sc = SECTION_CUR();
  scqs::section_axes(s.u1, s.u2, s.u3);
  s.t = sc.thickness();
  s.h1 = sc.word_f(SectionCurRecord::kRelayValues);
  s.h2 = sc.word_f(SectionCurRecord::kRelayValues + 1);
  s.tf = sc.thickness_coef();
  s.set = sc.cmpnl_set();
  const DresRec& b = dec_tables().dres[static_cast<std::size_t>(dc - 1)];
  for (int c = 0; c < 6; ++c) s.e[c] = std::bit_cast<float>(b[static_cast<std::size_t>(W_STRAINS - 1 + c)]);
  // P_TOL= (percent of the thickness) replaces T_TOL= for this section; the run's DEPAR value
  // stays as the input gave it.
  const DeparBlock& d = DEPAR_BLOCK();
  const float ptol = d.real(DeparBlock::kPTol);
  s.tol = ptol > 0.0f ? static_cast<float>(sc.thickness()) * 0.01f * ptol : d.real(DeparBlock::kTTol);
}

// A rebar layer's coordinate moved towards the mid-plane by the tolerances.
float shifted(float z, float tol) {
  const float ztol = DEPAR_BLOCK().real(DeparBlock::kZTol);
  if (z > 0.0f) z = z - ztol - 0.5f * tol;
  if (z < 0.0f) z = z + ztol + 0.5f * tol;
  return z;
}

void store_forces(int dc, const double f[8]) {
  DresRec& b = dec_tables().dres[static_cast<std::size_t>(dc - 1)];
  for (int k = 0; k < 8; ++k)
    b[static_cast<std::size_t>(W_THERMAL - 1 + k)] = std::bit_cast<uint32_t>(static_cast<float>(f[k]));
}

// N += f, M -= f z.
void add_forces(double forces[8], const double f[3], double z) {
  for (int c = 0; c < 3; ++c) {
    forces[c] += f[c];
    forces[3 + c] -= f[c] * z;
  }
}

// A bar or tendon with the force `force` per unit width along (c, s) at depth z: its resultant
// in the section axes to the section forces (when given) and, weighted by `weight` det J, through
// the point kernel into acc.
void layer_load(const float coor[24], const float thck[8], const scqs::Frame& fr, double t, double force, double c,
                double s, double z, double weight, double* forces, double acc[48]) {
  const double f[3] = {force * c * c, force * s * s, force * c * s};
  if (forces) add_forces(forces, f, z);
  scqs::add_point(coor, thck, fr, f, 2.0 * fr.sg * z / t, weight, acc);
}

// A concrete slice of thickness h at depth z with the stresses sv (section axes): h sv to the
// section forces and sv through the point kernel, weighted by `weight` det J.
void slice_load(const float coor[24], const float thck[8], const scqs::Frame& fr, double t, const double sv[3],
                double h, double z, double weight, double forces[8], double acc[48]) {
  const double f[3] = {h * sv[0], h * sv[1], h * sv[2]};
  add_forces(forces, f, z);
  scqs::add_point(coor, thck, fr, sv, 2.0 * fr.sg * z / t, weight, acc);
}

struct Accumulators {
  double rebar[48], concrete[48], tendon[48];
};

// The section's forces stored and its DEC record written, once its load is known to be finite.
void finish_section(std::string_view routine, const scqs::Named& who, const Accumulators& a, int dc,
                    const double forces[8]) {
  if (!scqs::all_finite(a.rebar, 48) || !scqs::all_finite(a.concrete, 48) || !scqs::all_finite(a.tendon, 48) ||
      !scqs::all_finite(forces, 8))
    scqs::not_finite_stop(routine, "the thermal load of the section is", who);
  store_forces(dc, forces);
  PUT_DSEC(who.nsec, routine);
}

}  // namespace

void SCQS_THL4(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]) {
  static constexpr std::string_view kName = "SCQS_THL4";
  SCQS_NODE_AXES(coor);
  const int n = scqs::slice_count(kName);
  for (int k = 0; k < 48; ++k) eload[k] = 0.0;
  scqs::check_design_case(kName, dc);
  Accumulators acc{};
  const int dtl = design_case_dtl(dc);
  float tc[scqs::MAX_SLICES], tr[scqs::MAX_LAYERS], tt[scqs::MAX_LAYERS];

  for (int j = 0; j < 4; ++j) {
    const int nj = secs[j];
    double forces[8] = {};
    GET_DSEC(nj, kName);
    const scqs::Named who = scqs::from_dec(nj);
    scqs::check_layer_counts(kName, who);
    Section s;
    read_section(dc, s);
    scqs::check_thickness(kName, s.t, who);
    scqs::olc_section_of_current(kName);
    const int a = olc().gsec.wi(GSEC_POINT);
    if (a < 1 || a > 4) scqs::point_stop(kName, a, who);
    const scqs::Frame fr = scqs::make_frame(coor, a, s.u1, s.u2, s.u3);

    int id = dtl;
    TEMPL_CHE(id);
    if (id > 0) {
      TEMPL_SEC(id, n, tc, tr, tt);
      auto mech = [&](double z, float et, double m[3]) {
        m[0] = s.e[0] - z * s.e[3] - et;
        m[1] = s.e[1] - z * s.e[4] - et;
        m[2] = s.e[2] - z * s.e[5];
      };

      const RlaySec& rl = RLAY_SEC();
      for (int i = 0; i < rl.count; ++i) {
        const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
        const double area = r.word_f(RL_AREA);
        if (area <= 1.0e-6) continue;
        const double zs = shifted(r.word_f(RlayRec::kX3), s.tol);
        const double c = r.word_f(RL_COS), sn = r.word_f(RL_SIN), k = r.word_f(RL_TAN);
        double m[3];
        mech(zs, tr[i], m);
        const float eb = static_cast<float>(m[0] * c * c + m[1] * sn * sn + m[2] * c * sn);
        std::array<float, 3> law{};
        RMPNL_STR(r.word_i(RlayRec::kMaterial), eb, law);
        const double force = static_cast<double>(law[2]) * tr[i] * area / std::sqrt(1.0 + k * k);
        layer_load(coor, thck, fr, s.t, force, c, sn, zs, 2.0 / s.t, forces, acc.rebar);
      }

      const TlaySec& tl = TLAY_SEC();
      for (int i = 0; i < tl.count; ++i) {
        const TlayRec& r = tl.rec[static_cast<std::size_t>(i)];
        const double area = r.word_f(TlayRec::AREA);
        if (area <= 0.0) continue;
        const double z = r.word_f(TlayRec::X3), c = r.word_f(TlayRec::C), sn = r.word_f(TlayRec::S),
                     k = r.word_f(TlayRec::TB);
        double m[3];
        mech(z, tt[i], m);
        const float ep = static_cast<float>((m[0] * c * c + m[1] * sn * sn + m[2] * c * sn) * (1.0 + k * k));
        std::array<float, 3> law{};
        TMPNL_STR(r.word_i(TlayRec::MAT), r.word_f(TlayRec::EP0), ep, law);
        const double force = static_cast<double>(law[2]) * tt[i] * area / std::sqrt(1.0 + k * k);
        layer_load(coor, thck, fr, s.t, force, c, sn, z, 2.0 / s.t, forces, acc.tendon);
      }

      if (n > 0) {
        const double h = s.t / n;
        const float lo = static_cast<float>(s.h1 - s.t / 2.0), hi = static_cast<float>(s.t / 2.0 - s.h2);
        for (int i = 1; i <= n; ++i) {
          const double z = -(s.t - (2 * i - 1) * h) / 2.0;
          const int zone = (z < lo || z > hi) ? 2 : 1;
          const float et = tc[i - 1];
          double m[3];
          mech(z, et, m);
          const scqs::Principal p = scqs::principal(m[0], m[1], m[2]);
          const double ei = CMPNL_AST(s.set, zone, s.tf, p.e1, p.e2).secant;
          const double eii = CMPNL_AST(s.set, zone, s.tf, p.e2, p.e1).secant;
          const double sv[3] = {(p.cc * ei + p.ss * eii) * et, (p.ss * ei + p.cc * eii) * et, p.q * (ei - eii) * et};
          slice_load(coor, thck, fr, s.t, sv, h, z, 2.0 / n, forces, acc.concrete);
        }
      }
    }
    finish_section(kName, who, acc, dc, forces);
  }
  for (int k = 0; k < 48; ++k) eload[k] = acc.rebar[k] + acc.concrete[k] + acc.tendon[k];
}

void SCQS_THL1(int dc, const int secs[4], const float coor[24], const float thck[8], double eload[48]) {
  static constexpr std::string_view kName = "SCQS_THL1";
  SCQS_NODE_AXES(coor);
  const int n = scqs::slice_count(kName);
  for (int k = 0; k < 48; ++k) eload[k] = 0.0;
  scqs::check_design_case(kName, dc);
  Accumulators acc{};
  const DeprEntry& dcase = DEPR_ARR()[static_cast<std::size_t>(dc - 1)];
  const int dtl = design_case_dtl(dc), ls = dcase.int_at(DEPR_LS);
  float tc[scqs::MAX_SLICES], tr[scqs::MAX_LAYERS], tt[scqs::MAX_LAYERS];

  const int nj = secs[0];
  double forces[8] = {};
  GET_DSEC(nj, kName);
  const scqs::Named who = scqs::from_dec(nj);
  scqs::check_layer_counts(kName, who);
  Section s;
  read_section(dc, s);
  scqs::check_thickness(kName, s.t, who);
  const scqs::Frame fr = scqs::make_frame(coor, 0, s.u1, s.u2, s.u3);

  int id = dtl;
  TEMPL_CHE(id);
  if (id > 0) {
    TEMPL_SEC(id, n, tc, tr, tt);

    const RlaySec& rl = RLAY_SEC();
    for (int i = 0; i < rl.count; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      const double area = r.word_f(RL_AREA);
      if (area <= 0.0) continue;
      const double zs = shifted(r.word_f(RlayRec::kX3), s.tol);
      const double c = r.word_f(RL_COS), sn = r.word_f(RL_SIN), k = r.word_f(RL_TAN);
      const float ex0 = static_cast<float>(s.e[0] - zs * s.e[3]), ey0 = static_cast<float>(s.e[1] - zs * s.e[4]);
      const double gxy = s.e[2] - zs * s.e[5];
      const float eb = static_cast<float>((ex0 * c * c + ey0 * sn * sn) - tr[i] + gxy * c * sn);
      RebarResult law{};
      REBAR_STR(r.word_i(RlayRec::kMaterial), ls, eb, law);
      const double force = static_cast<double>(law[2]) * tr[i] * area / std::sqrt(1.0 + k * k);
      layer_load(coor, thck, fr, s.t, force, c, sn, zs, 8.0 / s.t, forces, acc.rebar);
    }

    // The tendons carry the stress of their thermal strain alone (with their initial strain),
    // and add nothing to the section forces.
    const TlaySec& tl = TLAY_SEC();
    for (int i = 0; i < tl.count; ++i) {
      const TlayRec& r = tl.rec[static_cast<std::size_t>(i)];
      const double area = r.word_f(TlayRec::AREA);
      if (area <= 0.0) continue;
      const double z = r.word_f(TlayRec::X3), c = r.word_f(TlayRec::C), sn = r.word_f(TlayRec::S);
      const float k = r.word_f(TlayRec::TB);
      std::array<float, 3> law{};
      TMPNL_STR(r.word_i(TlayRec::MAT), r.word_f(TlayRec::EP0), tt[i] * (1.0f + k * k), law);
      const double force = static_cast<double>(law[0]) * area * std::sqrt(1.0 + static_cast<double>(k) * k);
      layer_load(coor, thck, fr, s.t, force, c, sn, z, 8.0 / s.t, nullptr, acc.tendon);
    }

    if (n > 0) {
      const double h = s.t / n;
      for (int i = 1; i <= n; ++i) {
        const double z = -(s.t - (2 * i - 1) * h) / 2.0;
        const float et = tc[i - 1];
        const scqs::Principal p =
            scqs::principal(s.e[0] - z * s.e[3], s.e[1] - z * s.e[4], s.e[2] - z * s.e[5]);
        const float e1 = static_cast<float>(p.e1 - et), e2 = static_cast<float>(p.e2 - et);
        int status = 0;
        ConcreteResult r1{}, r2{};
        CMPRO_STR(s.set, ls, 0.0f, e1, e2, status, r1);
        CMPRO_STR(s.set, ls, 0.0f, e2, e1, status, r2);
        const double s1 = r1[2] * et, s2 = r2[2] * et;
        const double sv[3] = {p.cc * s1 + p.ss * s2, p.ss * s1 + p.cc * s2, p.q * (s1 - s2)};
        slice_load(coor, thck, fr, s.t, sv, h, z, 8.0 / n, forces, acc.concrete);
      }
    }
  }
  finish_section(kName, who, acc, dc, forces);
  for (int k = 0; k < 48; ++k) eload[k] = acc.concrete[k] + acc.rebar[k] + acc.tendon[k];
}

void SCQS_THL0(const int secs[4], const float coor[24], const float thck[8], double eload[48]) {
  static constexpr std::string_view kName = "SCQS_THL0";
  SCQS_NODE_AXES(coor);
  const int n = scqs::slice_count(kName);
  const std::vector<MisoRec>& miso = YQ_MODEL().MISO;
  if (miso.empty()) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : load kind 0 of the layered shells needs FE material No. 1, and the model has none");
    mb.set(3, "    subr. ", kName);
    ERROR_STOP(3);
  }
  const double e = miso[0].e;
  double acc[48] = {};
  float tc[scqs::MAX_SLICES], tr[scqs::MAX_LAYERS], tt[scqs::MAX_LAYERS];
  for (int j = 0; j < 4; ++j) {
    GET_DSEC(secs[j], kName);
    const scqs::Named who = scqs::from_dec(secs[j]);
    scqs::check_layer_counts(kName, who);
    const double d = SECTION_CUR().thickness();
    scqs::check_thickness(kName, d, who);
    double u1[3], u2[3], u3[3];
    scqs::section_axes(u1, u2, u3);
    scqs::olc_section_of_current(kName);
    const int p = olc().gsec.wi(GSEC_POINT);
    if (p < 1 || p > 4) scqs::point_stop(kName, p, who);
    const scqs::Frame fr = scqs::make_frame(coor, p, u1, u2, u3);
    const double c = 2.0 * fr.sg;
    TEMPL_SEC(0, n, tc, tr, tt);
    for (int i = 1; i <= n; ++i) {
      const double z = -0.5 * (d - (2 * i - 1) * d / n);
      const double sg = e * tc[i - 1];
      const double sv[3] = {sg, sg, 0.0};
      scqs::add_point(coor, thck, fr, sv, z * c / d, 2.0 / n, acc);
    }
    if (!scqs::all_finite(acc, 48)) scqs::not_finite_stop(kName, "the thermal load of the section is", who);
  }
  for (int k = 0; k < 48; ++k) eload[k] = acc[k];
}

}  // namespace ktr
