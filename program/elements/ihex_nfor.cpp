// IHEX_NFOR: node forces of a 20-node hexahedron from its total stresses.
//
// The design-case counterpart of IHEX_RLOA: the same points, frames, laws and weights, but the
// total stresses (layers at their current strain, concrete at its stored strain plus the strain
// of the current displacements) and the forces returned instead of subtracted from DLOA.
// Elements crossed by no section and contact elements give K U with IHEX_STIF_RED.
#include "program/elements/ihex_nfor.h"

#include <array>
#include <cstring>
#include <string_view>

#include "program/elements/ihex.h"
#include "program/elements/ihex_frame.h"
#include "program/elements/ihex_tables.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/tmpnl.h"
#include "program/run/vector_utils.h"
#include "program/femodel/eltab.h"

namespace ktr {

void IHEX_NFOR(int step, int iel, double forces[60]) {
  static const ihex::Kernel k("IHEX_NFOR");
  std::memset(forces, 0, 60 * sizeof(double));
  if (step < 0) step = 0;
  const std::string_view word = ihex::stage_word(step, k);
  const bool dec = word == "DEC";
  const bool staged = ihex::stages_defined();
  double fc[60] = {}, fr[60] = {};

  ihex::ElementData d;
  ihex::read_element_data(k, iel, dec, d);
  if (!((dec && staged) || step >= 1))
    for (double& v : d.u0) v = 0.0;

  const int nsec = ihex::nl_elm(iel, 2, k.name);
  const int model = ihex::nl_elm(iel, 7, k.name);
  if (nsec == 0 || model == NL_CONTACT) {
    static double kk[3600];
    IHEX_STIF_RED(step, iel, kk);
    ihex::times(kk, d.u, fc);
  } else if (nsec > 0) {
    if (nsec > 4) ihex::data_stop(k.name, "   design sections through the element above 4:", nsec, 0, iel);
    const bool stored = (dec && staged) || step >= 2;
    ihex::ConcreteLaw law;
    ihex::concrete_law(k, iel, model, law);
    // Stages only: the tangent at the stored strain times the strain, divided by 1 + chi dphi
    // in a creep step.
    double fcreep = 1.0;
    if (!dec && (word == "CaS" || word == "C"))
      fcreep = 1.0 / double(1.0f + CREEP_CHI * ihex::stage_record(iel, k.name).wf(CelmStpRec::kDphi));
    double ut[60];
    for (int i = 0; i < 60; ++i) ut[i] = d.u[i] + d.u0[i];
    const StressLayers& state = STRE_LAY();
    float fs[160] = {};
    for (int s = 1; s <= nsec; ++s) {
      ihex::Crossing c;
      ihex::begin_section(k, iel, ihex::nl_elm(iel, 2 + s, k.name), false, dec, stored, fs, c);
      ihex::GaussLine line(k, d, c);

      ihex::for_each_layer(line, {0.0f, 0},
                           [&](bool tendon, int j, float a, float, int set, const ihex::LayerFrame& lf,
                               const ihex::Point& pt) {
        double eps[6];
        ihex::strain_at(pt, ut, eps);
        const float free = dec ? fs[(tendon ? 130 : 100) + j] : 0.0f;
        const float eb = float(ihex::along(lf, eps) - double(free));
        std::array<float, 3> r{};
        if (tendon) TMPNL_STR(set, TLAY_SEC().rec[static_cast<size_t>(j)].word_f(TlayRec::EP0), eb, r);
        else RMPNL_STR(set, eb, r);
        ihex::add_layer_vector(pt, lf, double(r[0]), ihex::layer_weight(a, pt.detj, c.h), fr);
      });

      ihex::for_each_concrete_point(line, [&](int j, float, int zone, const ihex::Point& pt, float w) {
        const float* e0 = stored ? state.data() + 240 + 60 * (c.q - 1) + 6 * (j - 1) : nullptr;
        double el[6], sl[6];
        ihex::concrete_strain(pt, c, d.u, dec ? fs : nullptr, j, el);
        if (!ihex::concrete_stress(law, c, zone, dec || word == "PoT", fcreep, e0, el, sl)) return;
        double sg[6];
        ihex::to_global(c.ts, sl, sg);
        ihex::add_element_vector(pt, sg, w, fc);
      });
    }
  }
  for (int i = 0; i < 60; ++i) forces[i] = fc[i] + fr[i];
  ihex::check_finite(k, iel, forces);
}

}  // namespace ktr
