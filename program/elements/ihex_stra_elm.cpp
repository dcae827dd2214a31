// IHEX_STRA_ELM: stresses, strains and creep states of the concrete points of a 20-node
// hexahedron after a construction step.
//
// The element's records (one per element, units by stage type):
//   layer state      240 x 3, unit 75 (copy 83): stresses, total mechanical strains, the
//                    accumulated free strains of the creep steps (kept by IHEX_NLOA_CaS)
//   layer increment  240 x 3, unit 81 (copy 84): the stress and strain increments of the last
//                    step, the free strain of the current creep step (IHEX_NLOA_CaS)
//   creep states     240 x 5, unit 76 (CSTR_LAY): one column per term of the creep series
// row (q-1) 60 + (k-1) 6 + c: component c (11, 22, 33, 12, 13, 23) of concrete point k (from z1)
// of the section at position q through the element.
#include "program/elements/ihex_stra_elm.h"

#include <cmath>
#include <string_view>

#include "program/elements/ihex_frame.h"
#include "program/materials/cmpnl.h"
#include "program/femodel/eltab.h"
#include "program/elements/creep_step.h"

namespace ktr {

namespace {

constexpr size_t kIhexStraElmRows = 240;

// The notional creep coefficient of the step and the decay factor of the creep states.
float notional_creep(const ihex::Kernel& k, int is, int iel, std::string_view word, float& q) {
  const CelmStpRec& cs = ihex::stage_record(iel, k.name);
  // The element's STEPEL group (0: no creep data, the age as it stands).
  const int g = cs.wi(CelmStpRec::kGroup);
  if (g < 0 || static_cast<size_t>(g) > STEPEL_TAB().size())
    ihex::data_stop(k.name, "   STEPEL record No. outside the STEPEL table:", g, 0, iel);
  const StepelRec* grp = g > 0 ? &STEPEL_TAB()[static_cast<size_t>(g - 1)] : nullptr;
  float t0;
  if (word == "C") {
    // The maturity age at the start of the step, adjusted for the cement class, as the creep
    // increment of the step takes it (CaS_ELEMENT_STEP).
    t0 = cs.wf(CelmStpRec::kAge) - cs.wf(CelmStpRec::kStepDays);
    if (grp != nullptr) t0 = cement_adjusted_age(t0, grp->wi(StepelRec::kCty));
  } else {
    // The cement-class factor of the group's age at loading.
    const float f = grp != nullptr ? grp->wf(StepelRec::kAgeFactor) : 1.0f;
    t0 = f * cs.wf(CelmStpRec::kAge);
  }
  const float rh = cs.wf(CelmStpRec::kPhiRh);
  float phi0 = cs.wf(CelmStpRec::kBetaFcm) * rh / (powf(t0, 0.2f) + 0.1f);
  q = 1.0f;
  if (ihex::stage_temperature(is, k) != 20.0f) {
    // An element without creep data (humidity factor 0) keeps phi0 = 0.
    if (rh != 0.0f) phi0 = phi0 * cs.wf(CelmStpRec::kPhiT) / rh;
    q = cs.wf(CelmStpRec::kPhiRatio);
  }
  return phi0;
}

}  // namespace

void IHEX_STRA_ELM(int is, int iel) {
  static const ihex::Kernel k("IHEX_STRA_ELM");
  const std::string_view word = ihex::stage_word(is, k);
  const bool l_stage = word == "L", s_stage = word == "S";
  const bool creep = !l_stage && !s_stage;
  float decay_q = 1.0f;
  const float phi0 = notional_creep(k, is, iel, word, decay_q);
  CelmStpRec& cs = CELM_STP()[static_cast<size_t>(iel - 1)];
  cs.set_wf(CelmStpRec::kPhi0, phi0);
  const float g = powf(cs.wf(CelmStpRec::kBetaCc), EAGE_EXP);
  double a[5];
  for (int j = 0; j < 5; ++j) a[j] = cs.wf(CelmStpRec::kCreepA + j);
  // Growth of a creep state per unit strain increment, and the decay over the step. In a creep
  // step the mechanical strain increment holds the creep of the step's own stress change (the
  // effective modulus E / (1 + chi dphi)): the states grow with its elastic part, the increment
  // divided by 1 + chi dphi, else that creep would be counted again in the steps after it.
  double grow = double(phi0) * double(g) * double(CREEP_MODULUS_FACTOR);
  if (creep) grow /= double(1.0f + CREEP_CHI * cs.wf(CelmStpRec::kDphi));
  double decay[5];
  for (int j = 0; j < 5; ++j)
    decay[j] = std::exp(-double(CREEP_LAMBDA[j]) * double(cs.wf(CelmStpRec::kStepDays))) * double(decay_q);

  ihex::read_layer_records(k, iel);
  StressLayers& st = STRE_LAY();
  StressLayers& inc = STRE_LAY_CHG();
  CreepStates& cr = CSTR_LAY();
  ihex::ElementData d;
  ihex::read_element_geometry(k, iel, true, d);

  const int nsec = ihex::nl_elm(iel, 2, k.name);
  const int model = ihex::nl_elm(iel, 7, k.name);
  const double dc = STAGE_TANGENT_FACTOR(cs.wf(CelmStpRec::kBetaCc), cs.wf(CelmStpRec::kDphi), true);
  // The linear law (every material behaviour but the CMPNL concrete).
  double e = 0.0, nu = 0.0, cn = 0.0, gp = 0.0;
  if (nsec > 0 && model != NL_VARIABLE) {
    ihex::material(ihex::nl_elm(iel, 10, k.name), k.name, iel, e, nu);
    e = STAGE_EMOD(static_cast<float>(e), cs.wf(CelmStpRec::kBetaCc), cs.wf(CelmStpRec::kDphi), word == "C");
    cn = 1.0 / (1.0 - nu * nu);
    // The isotropic shear modulus of the stage modulus, as the element's stiffness has it.
    gp = 0.5 * e / (1.0 + nu);
  }
  if (nsec > 4) ihex::data_stop(k.name, "   design sections through the element above 4:", nsec, 0, iel);
  for (int s = 1; s <= nsec; ++s) {
    const int m = ihex::nl_elm(iel, 2 + s, k.name);
    ihex::current_shell_section(k, m, false);
    ihex::Crossing c;
    ihex::take_crossing(k, iel, m, true, c);
    ihex::GaussLine line(k, d, c);
    ihex::for_each_concrete_point(line, [&](int j, float, int zone, const ihex::Point& pt, float) {
      const size_t row = static_cast<size_t>(60 * (c.q - 1) + 6 * (j - 1));
      double sig[6], eps[6], deg[6], de[6], ds[6];
      for (int r = 0; r < 6; ++r) {
        sig[r] = st[row + r];
        eps[r] = st[kIhexStraElmRows + row + r];
      }
      ihex::strain_at(pt, d.u, deg);
      ihex::to_frame(c.ts, deg, de);
      if (creep)
        for (int r = 0; r < 6; ++r) de[r] -= inc[2 * kIhexStraElmRows + row + r];
      if (model == NL_VARIABLE) {
        if (creep) {
          // D_C = g f D_t at the point's state, the matrix of the step's stiffness and load.
          ihex::tangent_stress(c.cmpnl, zone, eps, dc, de, ds);
        } else {
          Vec6 v{}, out{};
          for (int r = 0; r < 6; ++r) v[static_cast<size_t>(r)] = eps[r] + de[r];
          CMPNL_STR(c.cmpnl, zone, v, out);
          for (int r = 0; r < 6; ++r) ds[r] = out[static_cast<size_t>(r)] - sig[r];
        }
      } else {
        ds[0] = e * cn * (de[0] + nu * de[1]);
        ds[1] = e * cn * (nu * de[0] + de[1]);
        ds[2] = 0.0;
        for (int r = 3; r < 6; ++r) ds[r] = gp * de[r];
      }
      for (int r = 0; r < 6; ++r) {
        st[row + r] = float(sig[r] + ds[r]);
        st[kIhexStraElmRows + row + r] = float(eps[r] + de[r]);
        inc[row + r] = float(ds[r]);
        inc[kIhexStraElmRows + row + r] = float(de[r]);
        if (!creep) inc[2 * kIhexStraElmRows + row + r] = 0.0f;
        if (l_stage) continue;
        for (size_t jj = 0; jj < 5; ++jj) {
          float& sj = cr[jj * kIhexStraElmRows + row + r];
          const double old = creep ? double(sj) * decay[jj] : double(sj);
          sj = float(old + a[jj] * grow * de[r]);
        }
      }
    });
  }

  if (l_stage) {
    write_rec_or_stop(STRE_LAY_TOT_L_UNIT, iel, st.data(), sizeof(float) * st.size(), k.loc);
    write_rec_or_stop(STRE_LAY_STP_L_UNIT, iel, inc.data(), sizeof(float) * inc.size(), k.loc);
  } else {
    write_rec_or_stop(STRE_LAY_TOT_UNIT, iel, st.data(), sizeof(float) * st.size(), k.loc);
    write_rec_or_stop(STRE_LAY_STP_UNIT, iel, inc.data(), sizeof(float) * inc.size(), k.loc);
    write_rec_or_stop(CSTR_LAY_UNIT, iel, cr.data(), sizeof(float) * cr.size(), k.loc);
  }
}

}  // namespace ktr
