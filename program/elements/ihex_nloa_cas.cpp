// IHEX_NLOA_CaS: creep and shrinkage load of a 20-node hexahedron.
//
// Layer records (240 x 3 by columns; row (q-1) 60 + (k-1) 6 + c for component c of concrete
// point k of the section at position q): the state record's column 3 accumulates the free
// strains of all creep steps, the increment record's column 3 receives the free strain of this
// step, which IHEX_STRA_ELM takes out of the strain increment once the step is solved.
#include "program/elements/ihex_nloa_cas.h"

#include <array>
#include <cmath>

#include "program/elements/ihex.h"
#include "program/elements/ihex_frame.h"
#include "program/materials/cmpnl.h"
#include "program/materials/tmpnl.h"
#include "program/femodel/eltab.h"
#include "program/femodel/eq_system.h"
#include "program/elements/creep_step.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

constexpr int kRows = 240;

// Components 1 and 2 of a free strain grow with a stress increment above 0.45 of the strength.
void nonlinear_creep(const StressLayers& inc, size_t row, float fcmt, double de[6]) {
  for (int c = 0; c < 2; ++c) {
    const double kc = -0.001 * double(inc[row + c]) / double(fcmt);
    if (kc > 0.45) de[c] *= std::exp(1.5 * kc - 0.675);
  }
}

}  // namespace

void IHEX_NLOA_CaS(int mode, float dt, int iel) {
  static const ihex::Kernel k("IHEX_NLOA_CaS");
  double f1[60] = {}, f2[60] = {};
  const CelmStpRec& cs = ihex::stage_record(iel, k.name);
  const float beta = cs.wf(CelmStpRec::kBetaCc), dphi = cs.wf(CelmStpRec::kDphi);
  const float esh = cs.wf(CelmStpRec::kShrink);
  const bool nl_creep = cs.wi(CelmStpRec::kNonlinearCreep) == 1;
  double e = 0.0, nu = 0.0;
  ihex::material(ihex::nl_elm(iel, 10, k.name), k.name, iel, e, nu);
  const double eeff = STAGE_EMOD(static_cast<float>(e), beta, dphi, true);
  // The linear law's stress of a free strain is D eps_free with the isotropic D of the stage
  // modulus, the very matrix of the element's stiffness (IHEX_STIF_LIN): the load then holds a
  // free strain that nothing restrains by an equal total strain, and the mechanical strain
  // eps - eps_free that IHEX_STRA_ELM turns into stress is zero. D in the global axes is D in
  // the section's axes (isotropic, orthonormal frame).
  double diso[36];
  DMATR_ISO(eeff, nu, diso);
  // The non-linear law's: its tangent times g f (creep_step.h).
  const double dc = STAGE_TANGENT_FACTOR(beta, dphi, true);
  // The current strength (MPa), for the non-linear creep factor only.
  float fcmt = 0.0f;
  if (nl_creep) {
    const int g = cs.wi(CelmStpRec::kGroup);
    if (g < 1 || static_cast<size_t>(g) > STEPEL_TAB().size())
      ihex::data_stop(k.name, "   STEPEL record No. outside the STEPEL table:", g, 0, iel);
    fcmt = STEPEL_TAB()[static_cast<size_t>(g - 1)].wf(StepelRec::kFcm) * beta;
  }

  ihex::ElementData d;
  ihex::read_element_geometry(k, iel, false, d);
  ihex::read_layer_records(k, iel);
  StressLayers& st = STRE_LAY();
  StressLayers& inc = STRE_LAY_CHG();
  const CreepStates& cr = CSTR_LAY();

  // The creep strain of the step at every row from the five creep states.
  double decay[5];
  for (int j = 0; j < 5; ++j) decay[j] = 1.0 - std::exp(-double(CREEP_LAMBDA[j]) * double(dt));
  for (size_t r = 0; r < kRows; ++r) {
    double s = 0.0;
    for (size_t j = 0; j < 5; ++j) s += double(cr[j * kRows + r]) * decay[j];
    st[2 * kRows + r] = float(double(st[2 * kRows + r]) + s);
    inc[2 * kRows + r] = float(s);
  }

  const int nsec = ihex::nl_elm(iel, 2, k.name);
  const int model = ihex::nl_elm(iel, 7, k.name);
  if (nsec < 1) {
    // No concrete points carry creep states: the shrinkage of the whole element alone.
    ihex::check_gauss_points(k, iel, d.x);
    if (esh < 0.0f) {
      const float e8[8] = {esh, esh, esh, esh, esh, esh, esh, esh};
      IHEX_EPS0_LOAD(d.x, e8, eeff, nu, f1);
    }
  } else {
    if (nsec > 4) ihex::data_stop(k.name, "   design sections through the element above 4:", nsec, 0, iel);
    // The shrinkage of the step as a free strain in the section plane. It is the free strain
    // itself: the effective modulus E_eff = E / (1 + chi dphi) of the stiffness is what relaxes
    // the stress of a restrained shrinkage, so the strain is not scaled by 1 + chi dphi (that
    // would give back the stress E e_sh of an unrelaxed, aged concrete).
    const float sh = esh;
    for (int s = 1; s <= nsec; ++s) {
      const int m = ihex::nl_elm(iel, 2 + s, k.name);
      const bool tendons = mode != 1;
      ihex::current_shell_section(k, m, tendons);
      ihex::Crossing c;
      ihex::take_crossing(k, iel, m, true, c);
      ihex::GaussLine line(k, d, c);
      const size_t base = static_cast<size_t>(60 * (c.q - 1));
      auto row_of = [&](int j) { return base + static_cast<size_t>(6 * (j - 1)); };

      if (tendons && TLAY_SEC().count > 0) {
        ihex::check_layer_counts(k, iel, m);
        const int n = c.n;
        ihex::for_each_layer(line, {1.0e-6f, 2, false},
                             [&](bool, int j, float a, float z, int set, const ihex::LayerFrame& lf,
                                 const ihex::Point& pt) {
          // The free strain of the step at the tendon, between the centres of the points.
          const double zr = double(z - c.z1) / double(c.z2 - c.z1);
          double de[6];
          size_t upper;
          if (zr < 0.5 / n) {
            upper = row_of(1);
            for (int r = 0; r < 6; ++r) de[r] = inc[2 * kRows + upper + r];
          } else if (zr > (2.0 * n - 1.0) / (2.0 * n)) {
            upper = row_of(n);
            for (int r = 0; r < 6; ++r) de[r] = inc[2 * kRows + upper + r];
          } else {
            const double xh = zr * n - 0.5;
            const int lo = static_cast<int>(std::floor(xh)) + 1;
            const double kap = xh - std::floor(xh);
            const size_t rl = row_of(lo);
            upper = row_of(lo + 1 <= n ? lo + 1 : n);
            for (int r = 0; r < 6; ++r)
              de[r] = (1.0 - kap) * inc[2 * kRows + rl + r] + kap * inc[2 * kRows + upper + r];
          }
          if (nl_creep) nonlinear_creep(inc, upper, fcmt, de);
          // The tendon's direction in the section axes: the free strains are section components.
          const TlayRec& t = TLAY_SEC().rec[static_cast<size_t>(j)];
          const double et = ihex::along(ihex::section_direction(t.word_f(TlayRec::C), t.word_f(TlayRec::S),
                                                                t.word_f(TlayRec::TB)),
                                        de);
          std::array<float, 3> out{};
          TMPNL_STR(set, t.word_f(TlayRec::EP0), float(et), out);
          ihex::add_layer_vector(pt, lf, -double(out[0]), ihex::layer_weight(a, pt.detj, c.h), f2);
        });
      }

      ihex::for_each_concrete_point(line, [&](int j, float, int zone, const ihex::Point& pt, float w) {
        const size_t row = row_of(j);
        double de[6], sl[6];
        for (int r = 0; r < 6; ++r) de[r] = inc[2 * kRows + row + r];
        if (nl_creep) nonlinear_creep(inc, row, fcmt, de);
        // The free strain of the step: the creep strain and the shrinkage e_sh in 11 and 22.
        if (esh < 0.0f) {
          de[0] += double(sh);
          de[1] += double(sh);
        }
        if (model == NL_VARIABLE) {
          // sigma = D_C eps_free with D_C = g f D_t, D_t the law's tangent at the point's
          // state (its total mechanical strain): the matrix of the step's stiffness
          // (IHEX_STIF_LAY) and stress update (IHEX_STRA_ELM), so a free strain that nothing
          // restrains is held by an equal total strain and makes no stress.
          double e0[6];
          for (int r = 0; r < 6; ++r) e0[r] = st[kRows + row + r];
          ihex::tangent_stress(c.cmpnl, zone, e0, dc, de, sl);
        } else {
          for (int r = 0; r < 6; ++r) {
            double v = 0.0;
            for (int q = 0; q < 6; ++q) v += diso[6 * q + r] * de[q];
            sl[r] = v;
          }
        }
        if (esh < 0.0f) {
          for (int r = 0; r < 2; ++r) {
            st[2 * kRows + row + r] += sh;
            inc[2 * kRows + row + r] += sh;
          }
        }
        double sg[6];
        ihex::to_global(c.ts, sl, sg);
        ihex::add_element_vector(pt, sg, w, f1);
      });
    }
  }

  ihex::assemble(k, iel, d.rec, f1, f2, 1.0, true, EQ_SYS().LLOA);
  write_rec_or_stop(STRE_LAY_TOT_UNIT, iel, st.data(), sizeof(float) * st.size(), k.loc);
  write_rec_or_stop(STRE_LAY_STP_UNIT, iel, inc.data(), sizeof(float) * inc.size(), k.loc);
}

}  // namespace ktr
