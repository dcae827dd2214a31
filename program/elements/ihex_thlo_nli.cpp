// IHEX_THLO_NLI: free-strain loads of a layered 20-node hexahedron.
//
// Rebar and tendon layers take the tangent modulus of their law at the current layer strain
// (of the current and stage displacements), concrete points of a non-linear element the CMPNL
// tangents in the principal directions of their current in-plane strain, concrete points of a
// linear element the isotropic constants.
#include "program/elements/ihex_thlo_nli.h"

#include <array>

#include "program/elements/ihex_frame.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/tmpnl.h"
#include "program/femodel/eltab.h"
#include "program/femodel/eq_system.h"

namespace ktr {

void IHEX_THLO_NLI(int iel, int step) {
  static const ihex::Kernel k("IHEX_THLO_NLI");
  double f[60] = {};
  ihex::ElementData d;
  ihex::read_element_data(k, iel, true, d);
  const bool staged = ihex::stages_defined();
  double ut[60];
  for (int i = 0; i < 60; ++i) ut[i] = d.u[i] + d.u0[i];
  const int nsec = ihex::nl_elm(iel, 2, k.name);
  if (nsec > 4) ihex::data_stop(k.name, "   design sections through the element above 4:", nsec, 0, iel);
  const int model = nsec > 0 ? ihex::nl_elm(iel, 7, k.name) : 0;
  double e = 0.0, nu = 0.0;
  if (nsec > 0) ihex::material(ihex::nl_elm(iel, 10, k.name), k.name, iel, e, nu);
  const StressLayers& state = STRE_LAY();
  float fs[160];
  for (int s = 1; s <= nsec; ++s) {
    ihex::Crossing c;
    ihex::begin_section(k, iel, ihex::nl_elm(iel, 2 + s, k.name), false, true, model != NL_LINEAR && staged, fs, c);
    ihex::GaussLine line(k, d, c);

    ihex::for_each_layer(line, {0.0f, 0},
                         [&](bool tendon, int j, float a, float, int set, const ihex::LayerFrame& lf,
                             const ihex::Point& pt) {
      double eps[6];
      ihex::strain_at(pt, ut, eps);
      std::array<float, 3> r{};
      float s0;
      if (tendon) {
        const TlayRec& t = TLAY_SEC().rec[static_cast<size_t>(j)];
        const float ep = t.word_f(TlayRec::EP0);
        TMPNL_STR(set, ep, float(ihex::along(lf, eps)), r);
        s0 = (fs[130 + j] - t.word_f(11) * ep) * r[1];
      } else {
        RMPNL_STR(set, float(ihex::along(lf, eps) - double(fs[100 + j])), r);
        s0 = r[1] * fs[100 + j];
      }
      ihex::add_layer_vector(pt, lf, double(s0), ihex::layer_weight(a, pt.detj, c.h), f);
    });

    ihex::for_each_concrete_point(line, [&](int j, float, int zone, const ihex::Point& pt, float w) {
      const float e0 = fs[c.o + j - 1];
      double sg[6] = {};
      if (model != NL_LINEAR) {
        double eps[6];
        Vec6 el{}, sl{};
        if (step != 1) {
          ihex::strain_at(pt, d.u, eps);
          ihex::to_frame(c.ts, eps, el.data());
          if (staged) {
            const size_t row = static_cast<size_t>(240 + 60 * (c.q - 1) + 6 * (j - 1));
            for (int r = 0; r < 6; ++r) el[static_cast<size_t>(r)] += state[row + r];
          }
        }
        CMPNL_STT(c.cmpnl, zone, e0, el, sl);
        ihex::to_global(c.ts, sl.data(), sg);
      } else {
        // D11 e0 in x, y and z, as the load is defined (IHEX_EPS0_LOAD and the stiffness give
        // E e0 / (1 - 2 nu), (1 + nu) / (1 - nu) times more, for the same free strain).
        sg[0] = sg[1] = sg[2] = e * (1.0 - nu) * double(e0) / ((1.0 + nu) * (1.0 - 2.0 * nu));
      }
      ihex::add_element_vector(pt, sg, w, f);
    });
  }
  ihex::assemble(k, iel, d.rec, f, nullptr, 1.0, false, EQ_SYS().WLOA);
}

}  // namespace ktr
