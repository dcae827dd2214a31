// IHEX_WPLO: water pressure in the cracks of a layered 20-node hexahedron.
//
// The pressure varies linearly through the section from p1 at face 1 to p2 at face 2; at each
// concrete point it acts across every principal direction of the in-plane mechanical strain
// whose principal strain exceeds the cracking strain of the section's CMPNL set.
#include "program/elements/ihex_wplo.h"

#include <bit>
#include <cstring>

#include "program/elements/ihex_frame.h"
#include "program/materials/cmpnl.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"
#include "program/femodel/eq_system.h"
#include "program/femodel/ihex_solver_services.h"

namespace ktr {

namespace {

// The water pressures at the two faces from the current design case's block of the section.
void face_pressures(const ihex::Kernel& k, int iel, int m, float& p1, float& p2) {
  const std::vector<DresRec>& dres = dec_tables().dres;
  const int dc = DECAS_CUR_NO();
  if (dc < 1 || static_cast<size_t>(dc) > dres.size())
    ihex::data_stop(k.name, "   design case No. outside the design cases of the section:", dc, m, iel);
  const DresRec& b = dres[static_cast<size_t>(dc - 1)];
  p1 = std::bit_cast<float>(b[4]);
  p2 = std::bit_cast<float>(b[6]);
}

// The cracking strain of CMPNL set `set` for the tensile-strength factor tf.
float cracking_strain(const ihex::Kernel& k, int iel, int m, int set, float tf) {
  const SetTable<CmpnlRec>& t = cmpnl_table();
  if (!t.valid(set)) ihex::data_stop(k.name, "   CMPNL set No. of the section not given:", set, m, iel);
  const CmpnlRec& r = t.set(set);
  const float ecm = r.word_f(CmpnlRec::ECM), fta = r.word_f(CmpnlRec::FTA), ftm = r.word_f(CmpnlRec::FTM);
  if (fta > 0.0f) return fta / ecm;
  if (ftm * tf > 0.0f) return ftm * tf / ecm;
  return 0.0f;
}

}  // namespace

void IHEX_WPLO(int iel) {
  static const ihex::Kernel k("IHEX_WPLO");
  ihex::ElementData d;
  ihex::read_element_data(k, iel, true, d);
  const int nsec = ihex::nl_elm(iel, 2, k.name);
  if (nsec < 1) return;
  if (nsec > 4) ihex::data_stop(k.name, "   design sections through the element above 4:", nsec, 0, iel);
  double ut[60];
  for (int i = 0; i < 60; ++i) ut[i] = d.u[i] + d.u0[i];
  float fs[160];
  for (int s = 1; s <= nsec; ++s) {
    const int m = ihex::nl_elm(iel, 2 + s, k.name);
    double f[60] = {};
    ihex::current_section(k, m);
    float p1 = 0.0f, p2 = 0.0f;
    face_pressures(k, iel, m, p1, p2);
    if (p1 + p2 < 1.0f) continue;
    ihex::Crossing c;
    ihex::take_crossing(k, iel, m, false, c);
    ihex::GaussLine line(k, d, c);
    const float ecr = cracking_strain(k, iel, m, c.cmpnl, SECTION_CUR().thickness_coef());
    ihex::read_free_strains(k, m, true, fs);
    const float rt = 1.0f / c.t;

    ihex::for_each_concrete_point(line, [&](int j, float z, int, const ihex::Point& pt, float w) {
      double eps[6], el[6];
      ihex::strain_at(pt, ut, eps);
      ihex::to_frame(c.ts, eps, el);
      const float e0 = fs[c.o + j - 1];
      const float plane[3] = {float(el[0] - double(e0)), float(el[1] - double(e0)), float(el[3])};
      float e1, e2, c2, s2, cs;
      PRINC2_SP(plane, e1, e2, c2, s2, cs);
      const float zeta = z * rt;
      const float p = float((0.5 + double(zeta)) * double(p2) + (0.5 - double(zeta)) * double(p1));
      const float q1 = e1 > ecr ? p : 0.0f, q2 = e2 > ecr ? p : 0.0f;
      if (!(e1 > ecr) && !(e2 > ecr)) return;
      const double sl[6] = {double(c2) * q1 + double(s2) * q2, double(s2) * q1 + double(c2) * q2, 0.0,
                            double(cs) * (double(q1) - double(q2)), 0.0, 0.0};
      double sg[6];
      ihex::to_global(c.ts, sl, sg);
      ihex::add_element_vector(pt, sg, w, f);
    });
    ihex::assemble(k, iel, d.rec, f, nullptr, 1.0, false, EQ_SYS().WLOA);
  }
}

}  // namespace ktr
