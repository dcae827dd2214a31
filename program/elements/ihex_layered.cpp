// IHEX elements cut by design sections: the layered tangent stiffness, and the section forces
// of a design section through a stack of elements at a construction step, from tendon creep
// and for a design case.
//
// A design section runs along one line of the elements' 2x2x2 Gauss points; element k of its
// stack holds the through-thickness range z_from..z_to of the section. A point at height z of
// the section lies at natural coordinate 2 (z - z_mid) / (z_to - z_from) along that line. A
// rebar or tendon layer belongs to one element of the stack: z_from <= z < z_to, the top
// element of the stack closed at its z_to, so a layer on a face shared by two elements is
// counted once.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "program/elements/ihex.h"
#include "program/elements/ihex_frame.h"
#include "program/elements/ihex_sections.h"
#include "program/elements/ihex_tables.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/tmpnl.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/elements/creep_step.h"
#include "program/femodel/ihex_stage_services.h"

namespace ktr {

namespace {

// Integrates rebar, tendon and concrete layers through the thickness of elements crossed by design
// sections. A stack read from the current section record says which element owns a height and
// where that height lies in it; from there strains are taken from displacements, turned into the
// section's axes and passed to the material laws. IHEX_STIF_LAY turns the tangents into an element
// stiffness, while the three force routines sum stresses into eight section forces. Section data
// can be kept between elements in a cache shared by all callers, and the routines also work
// through shared current records, so those must be loaded first.
constexpr float kSqrt3 = 1.7320508f;

// The stack of a section as its OLC-file record gives it.
struct StackElem {
  // nc concrete slices fill zf..zt; off is the number of section slices before this element's
  // first one. g1 and g2 are the 1-based Gauss points that carry the section line.
  int elem = 0, nc = 0, off = 0, g1 = 0, g2 = 0;
  float zf = 0.0f, zt = 0.0f;
};
// Only the first ne entries of el are filled. slot picks this section's block in an element's
// layer record, ts is the section thickness, top the highest zt in the stack, and the rows of ax
// are the section's axes in global coordinates.
struct Stack {
  int ne = 0, slot = 0;
  float ts = 0.0f, top = 0.0f;
  std::array<StackElem, 10> el{};
  float ax[3][3] = {};
};

using ihex::section_stop;

// Reads and checks the stack of the current OLC-file section record.
void read_stack(std::string_view routine, int nsec, Stack& s) {
  // The caller must have loaded the section record already; nothing is read from file here.
  const GsecRec& g = olc().gsec;
  s.ne = g.wi(GsecRec::NELEM);
  // The range is tested before the loop because el has room for ten elements.
  if (s.ne < 0 || s.ne > 10)
    section_stop(routine, "   elements on the section line outside 0 to 10:", s.ne, nsec, 0);
  // Taken over unchecked: only routines that use stored layer states need a valid slot, and they
  // call checked_slot.
  s.slot = g.wi(88);
  s.ts = g.wf(1481);
  for (int a = 0; a < 3; ++a) {
    const auto v = g.axis(a + 1);
    for (int c = 0; c < 3; ++c) s.ax[a][c] = v[c];
  }
  s.top = 0.0f;
  for (int k = 1; k <= s.ne; ++k) {
    StackElem& e = s.el[static_cast<size_t>(k - 1)];
    e.elem = g.wi(GsecRec::ELEM_INT + k - 1);
    // Slice count and offset are stored as pairs: words 35 and 36 for k = 1, 37 and 38 for k = 2.
    e.nc = g.wi(35 + 2 * (k - 1));
    e.off = g.wi(36 + 2 * (k - 1));
    e.zf = g.z_from(k);
    e.zt = g.z_to(k);
    // The blocks of successive elements lie 46 words apart, so k = 2 takes its Gauss points from
    // words 137 and 160.
    e.g1 = g.wi(91 + 46 * (k - 1));
    e.g2 = g.wi(114 + 46 * (k - 1));
    // Ten slices of six components fill the 60 words a slot has in the layer record; an eleventh
    // would run into the next slot.
    if (e.nc < 0 || e.nc > 10)
      section_stop(routine, "   concrete slices of the element outside 0 to 10:", e.nc, nsec, e.elem);
    if (!ihex::gauss_edge(e.g1, e.g2))
      section_stop(routine, "   Gauss points of the section line not an edge:", 10LL * e.g1 + e.g2,
                   nsec, e.elem);
    // Later code divides by zt - zf. Written as a negated test, it also stops on a NaN.
    if (!(e.zt > e.zf))
      section_stop(routine, "   empty through-thickness range z_from..z_to, k =", k, nsec, e.elem);
    if (k == 1 || e.zt > s.top) s.top = e.zt;
  }
}

// A layer record holds blocks of 240 words, four slots of 60 each: stresses from word 0, strains
// added to the current ones from 240, and the strains used for tendon creep from 480. A slot
// outside 1 to 4 would reach into a neighbouring block.
int checked_slot(const Stack& s, std::string_view routine, int nsec, int iel) {
  if (s.slot < 1 || s.slot > 4) section_stop(routine, "   slot P of the section outside 1 to 4:", s.slot, nsec, iel);
  return s.slot;
}

// With ranges -0.5..0 and 0..0.5, z = 0 goes to the second element only, and z = 0.5 is accepted
// there because its zt equals top. A layer outside the whole stack matches no element and adds
// nothing.
bool in_element(const Stack& s, const StackElem& e, float z) {
  return (z >= e.zf && z < e.zt) || (z == e.zt && e.zt >= s.top);
}

// The point at height z of the section in element e.
void line_point(const StackElem& e, float z, double p[3]) {
  const float zmid = (e.zf + e.zt) / 2.0f;
  // The Gauss points sit at +-1/sqrt(3), so the weights 0.5 -+ a give the coordinate 2a / sqrt(3).
  // At z = zt, a = 0.866, the weights are -0.366 and 1.366, and the point lands on the element
  // face at 1.
  const float a = kSqrt3 * (z - zmid) / (e.zt - e.zf);
  IHEX_EDGE_PNT(e.g1, e.g2, 0.5f - a, 0.5f + a, p);
}

// Global derivatives and det J at the natural point p.
double point_derivatives(const double x[60], const double p[3], double g[60]) {
  double dxi[20], deta[20], dzeta[20], aji[9];
  ihex::shape_derivatives(p, dxi, deta, dzeta);
  const double det = ihex::jacobian_inverse(x, dxi, deta, dzeta, aji);
  ihex::global_derivatives(aji, dxi, deta, dzeta, g);
  return det;
}

void to_double(const float t[36], double td[36]) {
  for (int i = 0; i < 36; ++i) td[i] = t[i];
}

// y = T eps.
void apply(const double t[36], const double eps[6], double y[6]) {
  // t is stored by columns. y is written while eps is still being read, so the two must be
  // different arrays.
  for (int i = 0; i < 6; ++i) {
    double s = 0.0;
    for (int j = 0; j < 6; ++j) s += t[i + 6 * j] * eps[j];
    y[i] = s;
  }
}

// Dg = T^T D T.
void rotate(const double t[36], const double d[36], double dg[36]) {
  // D T is completed first, so dg may be the same array as d, but not the same as t.
  double dt[36];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += d[i + 6 * k] * t[k + 6 * j];
      dt[i + 6 * j] = s;
    }
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s += t[k + 6 * i] * dt[k + 6 * j];
      dg[i + 6 * j] = s;
    }
}

// The direction weights of a bar in the section's axes from its cosine, sine and slope.
void bar_weights(float c, float s, float t, float w[6]) {
  // (c, s) must be a unit vector in the section plane; q then makes (c, s, t) a unit vector. The
  // products match the strain order xx, yy, zz, xy, xz, yz with engineering shears: c = 0.6, s =
  // 0.8, t = 0 gives 0.36, 0.64, 0, 0.48, 0, 0.
  const float q = float(1.0 / std::sqrt(1.0 + double(t) * double(t)));
  const float r1 = c * q, r2 = s * q, r3 = t * q;
  w[0] = r1 * r1;
  w[1] = r2 * r2;
  w[2] = r3 * r3;
  w[3] = r1 * r2;
  w[4] = r1 * r3;
  w[5] = r2 * r3;
}

// The direction weights of a bar at height z of element el, and the global derivatives there.
void bar_point(const StackElem& el, const double x[60], float z, float c, float s, float tb,
               float w[6], double g[60]) {
  double p[3];
  line_point(el, z, p);
  bar_weights(c, s, tb, w);
  point_derivatives(x, p, g);
}

// Turns the global strains into the section's axes with t, then projects them on the bar. The
// weights must come from bar_weights in those same axes.
float bar_strain(const float w[6], const double t[36], const double eps[6]) {
  double e[6];
  apply(t, eps, e);
  double s = 0.0;
  for (int i = 0; i < 6; ++i) s += double(w[i]) * e[i];
  return float(s);
}

// Running 32-bit sums of 64-bit products.
void add(float& sum, double v) { sum = float(double(sum) + v); }

// Order of the eight sums: normal forces x and y, in-plane shear, the three moments of these, then
// the transverse shears xz and yz. A tension at positive z gives a negative moment: f = 100 along
// x at z = 0.2 adds 100 to sum[0] and -20 to sum[3].
void add_bar(float sum[8], double f, float z, const float w[6]) {
  add(sum[0], f * w[0]);
  add(sum[1], f * w[1]);
  add(sum[2], f * w[3]);
  add(sum[3], -double(z) * f * w[0]);
  add(sum[4], -double(z) * f * w[1]);
  add(sum[5], -double(z) * f * w[3]);
  add(sum[6], f * w[4]);
  add(sum[7], f * w[5]);
}

// Same order and signs as add_bar, with the stress taken as constant over the slice thickness h.
// The stress through the thickness, sig[2], has no place among the eight sums.
void add_slice(float sum[8], const double sig[6], float h, float z) {
  add(sum[0], sig[0] * h);
  add(sum[1], sig[1] * h);
  add(sum[2], sig[3] * h);
  add(sum[3], -sig[0] * h * z);
  add(sum[4], -sig[1] * h * z);
  add(sum[5], -sig[3] * h * z);
  add(sum[6], sig[4] * h);
  add(sum[7], sig[5] * h);
}

// The law returns the stress in r[0] and the tangent modulus in r[1]; the stiffness takes the
// second.
float rebar_stress(int id, float eps) {
  std::array<float, 3> r{};
  RMPNL_STR(id, eps, r);
  return r[0];
}
float tendon_stress(int id, float e0, float eps) {
  std::array<float, 3> r{};
  TMPNL_STR(id, e0, eps, r);
  return r[0];
}

int stage_count() { return static_cast<int>(STEPCS_SETS().size()); }

using ihex::Bearing;
using ihex::bearing;
using ihex::stage_record;
using ihex::stage_type_of;

// The bearing's material in the section's axes; a millionth of it while inactive.
void bearing_matrix(const Bearing& b, bool scale_inactive, double d[36]) {
  // Index step 7 walks the diagonal of a 6 x 6 matrix, so 0, 7, 14 are the normal terms and 21,
  // 28, 35 the shears xy, xz, yz. Scaling an inactive bearing leaves its diagonal small but not
  // zero.
  std::fill(d, d + 36, 0.0);
  d[0] = b.emo;
  d[7] = d[14] = 3.0e7;
  d[21] = d[28] = b.gmo;
  d[35] = 1.5e7;
  if (scale_inactive && b.active == 0)
    for (int i = 0; i < 36; i += 7) d[i] *= 1.0e-6;
}

// One element's stage record of 60 displacements, widened.
void read_eldis(int unit, int e, std::string_view loc, double u[60]) {
  float r[60];
  read_rec_or_stop(unit, e, r, sizeof r, loc);
  for (int i = 0; i < 60; ++i) u[i] = r[i];
}

// ---------------------------------------------------------------------------------------------
// Layered stiffness

// What the layered stiffness takes from the records of one design section.
struct LaySection {
  // inist holds free strains: words 0 to 99 for concrete slices, from 100 for rebar layers and
  // from 130 for tendon layers.
  int nsec = 0;
  SectionCurRecord cur{};
  std::vector<RlayRec> rlay;
  std::vector<TlayRec> tlay;
  Stack stack;
  std::array<float, INIST_WORDS> inist{};
};

struct LayCache {
  bool on = false;
  int istep = 0;
  std::vector<LaySection> sec;     // by design-section number, nsec 0 = not read
  LaySection work;                 // the section of the call when nothing is kept
};
// One cache for all threads, without a lock. Threads that form stiffnesses side by side need it
// switched on and their sections read beforehand by IHEX_LAY_PREPARE, so that they only look
// entries up.
LayCache& lay_cache() {
  static LayCache c;
  return c;
}

constexpr std::string_view kLay = "IHEX_STIF_LAY";

void read_lay_section(int istep, int nsec, LaySection& s) {
  IhexSectionSource& src = ihex_section_source();
  src.design_section(nsec, kLay);
  // A copy, because SECTION_CUR is read again once the step and OLC sections are loaded; part, f
  // and h must still be those of the design section.
  const SectionCurRecord dec = SECTION_CUR();
  const std::string part(dec.part());
  if (istep > 0) src.step_section(part, dec.f_section(), dec.h_section(), kLay);
  src.olc_section(part, dec.f_section(), dec.h_section(), kLay);
  s.nsec = nsec;
  s.cur = SECTION_CUR();
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  s.rlay.assign(rl.rec.begin(), rl.rec.begin() + rl.count);
  s.tlay.assign(tl.rec.begin(), tl.rec.begin() + tl.count);
  read_stack(kLay, nsec, s.stack);
  if (istep <= 0) {
    // Thirty rebar layers fill words 100 to 129; one more would take the first tendon's free
    // strain at word 130.
    if (rl.count > 30 || tl.count > 30)
      section_stop(kLay, "   more than 30 rebar or tendon layers:", std::max(rl.count, tl.count), nsec, 0);
    read_rec_or_stop(NLI_INIST, nsec, s.inist.data(), sizeof(float) * INIST_WORDS,
                     "    subr. IHEX_STIF_LAY");
  } else {
    // Inside the construction stages no free strains apply, so nothing is read.
    s.inist.fill(0.0f);
  }
}

// The reference holds only until the next call: with the cache off, work is overwritten, and with
// it on, a resize or a change of step can move or drop the entries.
const LaySection& lay_section(int istep, int nsec) {
  LayCache& c = lay_cache();
  if (!c.on) {
    read_lay_section(istep, nsec, c.work);
    return c.work;
  }
  // The kept records belong to one step; another step loads other section data, so everything is
  // dropped.
  if (istep != c.istep) {
    c.sec.clear();
    c.istep = istep;
  }
  if (nsec < 1) section_stop(kLay, "   design section No. not positive:", nsec, 0, 0);
  // Indexed directly by section number, which leaves entry 0 unused. New entries have nsec 0 and
  // so are read at first use.
  if (static_cast<size_t>(nsec) >= c.sec.size()) c.sec.resize(static_cast<size_t>(nsec) + 1);
  LaySection& s = c.sec[static_cast<size_t>(nsec)];
  if (s.nsec != nsec) read_lay_section(istep, nsec, s);
  return s;
}

// The bar frame of a layer: t, the first row of TMAT6(n, m, p), gives the strain along the bar.
void layer_row(const Stack& st, float cx, float cy, float sl, double t[6]) {
  // d is the bar's direction in the section plane, n the same tilted by the slope, m the in-plane
  // normal to it and p the normal to both. With unit axes and cx^2 + cy^2 = 1, the factor c gives
  // n and p unit length.
  float d[3], n[3], m[3], p[3];
  const float c = 1.0f / std::sqrt(1.0f + sl * sl);
  for (int i = 0; i < 3; ++i) {
    d[i] = cx * st.ax[0][i] + cy * st.ax[1][i];
    n[i] = c * (d[i] + sl * st.ax[2][i]);
    m[i] = cx * st.ax[1][i] - cy * st.ax[0][i];
    p[i] = c * (st.ax[2][i] - sl * d[i]);
  }
  float tm[36];
  TMAT6(n, m, p, tm);
  // tm is stored by columns, so its first row lies at every sixth word.
  for (int j = 0; j < 6; ++j) t[j] = tm[6 * j];
}

// On a thread that forms layered stiffnesses apart: the layer states the kernel clears are
// the thread's own.
thread_local bool t_apart = false;
thread_local StressLayers t_layers;

}  // namespace

// Clears the kept sections on switching either way, so a new assembly never starts from records of
// an earlier one.
void IHEX_LAY_ASSEMBLY(bool on) {
  LayCache& c = lay_cache();
  c.on = on;
  c.sec.clear();
}

// Meant for the cache switched on; otherwise it only overwrites the work section. Words 3 to 6 of
// the element record name its sections. A count outside 1 to 4 is passed over here and dealt with
// in IHEX_STIF_LAY.
void IHEX_LAY_PREPARE(int istep, int iel) {
  const int nsecs = ihex::nl_elm(iel, 2, kLay);
  if (nsecs < 1 || nsecs > 4) return;
  for (int q = 1; q <= nsecs; ++q) (void)lay_section(istep, ihex::nl_elm(iel, 2 + q, kLay));
}

// The flag is thread-local, so the thread that forms the stiffness has to make this call itself.
void IHEX_LAY_APART(bool on) { t_apart = on; }

// Sets the shared state after stiffnesses were formed apart: layer states cleared, and the section
// that IHEX_STIF_LAY visits last made current.
void IHEX_LAY_AFTER(int istep, int iel) {
  STRE_LAY().fill(0.0f);
  const int nsecs = ihex::nl_elm(iel, 2, kLay);
  if (nsecs < 1 || nsecs > 4) return;
  SECTION_CUR() = lay_section(istep, ihex::nl_elm(iel, 2 + nsecs, kLay)).cur;
}

// Forms the 60 x 60 tangent in global axes as a sum over design sections, each standing for one of
// the element's Gauss lines. Only the upper triangle is filled until the end. istep > 0 means a
// construction step, otherwise the design case. An element with no section returns a zero matrix.
void IHEX_STIF_LAY(int istep, int iel, int iter, double sk[3600]) {
  std::memset(sk, 0, 3600 * sizeof(double));
  const bool stage = istep > 0;
  char option = 'D';   // "DEC", or the stage type S, L or C
  float ffac = 1.0f;
  float beta_cc = 1.0f, dphi = 0.0f;
  if (stage) {
    const std::string_view type = stage_type_of(istep, kLay);
    // Types S and L are treated alike; only a creep step scales its strains and its tangent.
    option = trim_right(type) == "C" ? 'C' : 'S';
    const CelmStpRec& c = stage_record(iel, kLay);
    beta_cc = c.wf(21);
    dphi = c.wf(19);
    ffac = 1.0f / (1.0f + CREEP_CHI * dphi);
  }
  StressLayers& layers = t_apart ? t_layers : STRE_LAY();
  layers.fill(0.0f);
  const bool staged = stage_count() > 0;
  double acc[60] = {};
  if (staged) {
    read_eldis(ELDIS_TOT_UNIT, iel, "    subr. IHEX_STIF_LAY", acc);
    read_rec_or_stop(STRE_LAY_TOT_UNIT, iel, layers.data(), sizeof(float) * layers.size(),
                     "    subr. IHEX_STIF_LAY");
  }
  int32_t rec[24];
  ihex::read_element(iel, kLay, rec);
  double x[60], ucur[60], utot[60];
  ihex::gather(rec, kLay, iel, x, ucur);
  // Stored states count in the design case after stages, and in a stage from the second step on.
  // In step 1 there is nothing earlier to add.
  const bool stored = (!stage && staged) || istep > 1;
  // Bars use these total displacements. Concrete uses ucur and adds its stored layer strains
  // instead; giving it utot as well would count the earlier strain twice.
  for (int i = 0; i < 60; ++i) utot[i] = stored ? ucur[i] + acc[i] : ucur[i];
  const int nsecs = ihex::nl_elm(iel, 2, kLay);
  if (nsecs < 1) return;
  if (nsecs > 4) ihex::data_stop(kLay, "   design sections through the element above 4:", nsecs, 0, iel);
  const int model = ihex::nl_elm(iel, 7, kLay);
  const int pos = ihex::nl_elm(iel, 9, kLay);
  double e_mat = 0.0, nu_mat = 0.0;
  // Model 1 uses the nonlinear concrete law and model 4 the bearing matrix; the remaining models
  // are isotropic and need a modulus and Poisson's ratio.
  if (model != 1 && model != 4) ihex::material(ihex::nl_elm(iel, 10, kLay), kLay, iel, e_mat, nu_mat);
  const Bearing bear = model == 4 ? bearing(iel, kLay) : Bearing{1, 0.0f, 0.0f};

  for (int q = 1; q <= nsecs; ++q) {
    const int nsec = ihex::nl_elm(iel, 2 + q, kLay);
    const LaySection& s = lay_section(istep, nsec);
    SECTION_CUR() = s.cur;   // the concrete law reads the section's thickness coefficient
    const Stack& st = s.stack;
    // The position comes from the element's record and the stack from the section's, so the two
    // are compared before indexing.
    if (pos < 1 || pos > st.ne)
      section_stop(kLay, "   element position in the section's stack outside 1 to n_e:", pos, nsec, iel);
    const StackElem& el = st.el[static_cast<size_t>(pos - 1)];
    const double te = double(el.zt - el.zf);
    double g[60], eps[6];

    // A bar at height z along (cx, cy, slope): its tangent modulus from the law at the bar
    // strain less the free strain fstr.
    auto bar = [&](float a, float z, float cx, float cy, float sl, float fstr, auto&& tangent) {
      double t[6], p[3];
      layer_row(st, cx, cy, sl, t);
      line_point(el, z, p);
      const double det = point_derivatives(x, p, g);
      ihex::strains(g, utot, eps);
      double sb = 0.0;
      for (int c = 0; c < 6; ++c) sb += t[c] * eps[c];
      const float eb = float(sb) - fstr;
      // The natural thickness is 2 for a real thickness te, so a layer of area a per unit width
      // takes the share 2 a / te of it, times det J. The bar is integrated at its own height, not
      // at a Gauss point.
      ihex::add_bar_upper(g, t, double(a) * 2.0 * det / te * double(tangent(eb)), sk);
    };
    for (size_t i = 0; i < s.rlay.size(); ++i) {
      const RlayRec& r = s.rlay[i];
      const float a = r.word_f(10), z = r.word_f(RlayRec::kX3);
      if (!(double(a) > 1.0e-6) || !in_element(st, el, z)) continue;
      const int id = r.word_i(RlayRec::kMaterial);
      // The free strain is found by the layer's index in the full section list, so i must keep
      // counting over skipped layers.
      bar(a, z, r.word_f(13), r.word_f(14), r.word_f(15), stage ? 0.0f : s.inist[100 + i], [id](float eb) {
        std::array<float, 3> law{};
        RMPNL_STR(id, eb, law);
        return law[1];
      });
    }
    for (size_t i = 0; i < s.tlay.size(); ++i) {
      const TlayRec& r = s.tlay[i];
      const float a = r.word_f(TlayRec::AREA), z = r.word_f(TlayRec::X3);
      if (!(a > 0.0f) || !in_element(st, el, z)) continue;
      // In a stage a tendon counts from its activation on.
      if (stage && r.word_i(TlayRec::ZERO) <= 0) continue;
      const int id = r.word_i(TlayRec::MAT);
      const float e0 = r.word_f(TlayRec::EP0);
      bar(a, z, r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB),
          stage ? 0.0f : s.inist[130 + i], [id, e0](float eb) {
            std::array<float, 3> law{};
            TMPNL_STR(id, e0, eb, law);
            return law[1];
          });
    }
    // An element without concrete slices still has the stiffness of its bars, added above.
    if (el.nc <= 0) continue;
    // Slice strains end at word 99 of inist; beyond that the rebar strains begin.
    if (!stage && el.off + el.nc > 100)
      section_stop(kLay, "   concrete slices of the section above 100:", el.off + el.nc, nsec, iel);
    const int slot = stored ? checked_slot(st, kLay, nsec, iel) : 0;
    float tsf[36];
    TMAT6(st.ax[0], st.ax[1], st.ax[2], tsf);
    double ts[36];
    to_double(tsf, ts);
    const float h = (el.zt - el.zf) / float(el.nc);
    const float c1 = s.cur.word_f(SectionCurRecord::kRelayValues);
    const float c2 = s.cur.word_f(SectionCurRecord::kRelayValues + 1);
    for (int j = 1; j <= el.nc; ++j) {
      // Slice centre: for zf = 0, zt = 0.4 and four slices, h = 0.1 and the centres are 0.05,
      // 0.15, 0.25 and 0.35.
      const float zj = el.zf + (float(j) - 0.5f) * h;
      // Zone 2 is the outer part of the section, within c1 of the bottom or c2 of the top. With ts
      // = 0.4 and both at 0.05, it starts beyond -0.15 and 0.15.
      const int zon = (zj > st.ts / 2.0f - c2 || zj < c1 - st.ts / 2.0f) ? 2 : 1;
      double p[3], es[6], e0[6] = {};
      line_point(el, zj, p);
      const double det = point_derivatives(x, p, g);
      ihex::strains(g, ucur, eps);
      apply(ts, eps, es);
      if (stored)
        for (int c = 0; c < 6; ++c) e0[c] = layers[static_cast<size_t>(240 + 60 * (slot - 1) + 6 * (j - 1) + c)];
      double d[36];
      if (model == 1) {
        Vec6 v{};
        double scale = 1.0;
        if (option == 'D') {
          // In the first iteration v stays zero, so the law gives the tangent of the unstrained
          // concrete.
          if (iter != 1) {
            for (int c = 0; c < 6; ++c) v[static_cast<size_t>(c)] = es[c] + e0[c];
            v[0] -= s.inist[static_cast<size_t>(el.off + j - 1)];
            v[1] -= s.inist[static_cast<size_t>(el.off + j - 1)];
          }
        } else {
          if (option == 'C')
            for (int c = 0; c < 6; ++c) v[static_cast<size_t>(c)] = e0[c] + double(ffac) * es[c];
          else
            for (int c = 0; c < 6; ++c) v[static_cast<size_t>(c)] = es[c] + e0[c];
          // g, and f in a creep step: the factor of the step's load and stress update too.
          scale = STAGE_TANGENT_FACTOR(beta_cc, dphi, option == 'C');
        }
        Mat6 dm{};
        CMPNL_STF(s.cur.cmpnl_set(), 1, zon, v, dm);
        for (int a = 0; a < 6; ++a)
          for (int b = 0; b < 6; ++b) d[a + 6 * b] = dm[static_cast<size_t>(a)][static_cast<size_t>(b)] * scale;
      } else if (model == 4) {
        bearing_matrix(bear, true, d);
      } else {
        // Inside the stages the isotropic concrete takes the stage modulus (creep_step.h),
        // the modulus of the plain elements and of the forces that balance them.
        const double e_iso = stage ? STAGE_EMOD(static_cast<float>(e_mat), beta_cc, dphi, option == 'C') : e_mat;
        DMATR_ISO(e_iso, nu_mat, d);
      }
      double dg[36];
      // The laws work in the section's axes while the element's degrees of freedom are global, so
      // D is turned before it meets g.
      rotate(ts, d, dg);
      // Each slice takes 2 / nc of the natural thickness: four slices weigh 0.5 each and together
      // give 2.
      ihex::add_btdb_upper(g, dg, det * 2.0 / double(el.nc), sk);
    }
  }
  // Has to come last, since bars and slices of all sections add to the upper triangle only.
  ihex::mirror_upper(sk);
}

// ---------------------------------------------------------------------------------------------
// Section forces

void IHEX_FOMO_STP(int is, int key, bool concrete_only, float sf[8]) {
  // Key 1 gives the forces at the end of the step, key 2 their change over the step. The section,
  // rebar and tendon records must already be current. Concrete stresses come from the stored layer
  // records; bar stresses are computed anew from the displacements.
  static constexpr std::string_view kName = "IHEX_FOMO_STP";
  static constexpr std::string_view kLoc = "    subr. IHEX_FOMO_STP";
  float sc[8] = {}, sr[8] = {}, st8[8] = {};
  std::fill(sf, sf + 8, 0.0f);
  if (key != 1 && key != 2) ihex::data_stop(kName, "   called with illegal KEY:", key, 0, 0);
  // An L step keeps its layer states on units of its own.
  const bool l_stage = trim_right(stage_type_of(is, kName)) == "L";
  const int tot_unit = l_stage ? STRE_LAY_TOT_L_UNIT : STRE_LAY_TOT_UNIT;
  const int stp_unit = l_stage ? STRE_LAY_STP_L_UNIT : STRE_LAY_STP_UNIT;
  Stack st;
  read_stack(kName, 0, st);
  float tf[36];
  TMAT6(st.ax[0], st.ax[1], st.ax[2], tf);
  double t[36];
  to_double(tf, t);
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  StressLayers& acc = STRE_LAY();
  StressLayers& chg = STRE_LAY_CHG();
  for (int k = 1; k <= st.ne; ++k) {
    const StackElem& el = st.el[static_cast<size_t>(k - 1)];
    const int e = el.elem;
    int32_t rec[24];
    ihex::read_element(e, kName, rec);
    double x[60], u[60], du[60], u0[60];
    ihex::gather(rec, kName, e, x, nullptr);
    read_eldis(ELDIS_TOT_UNIT, e, kLoc, u);
    read_eldis(ELDIS_STP_UNIT, e, kLoc, du);
    // Displacements before the step, needed for the change of the bar forces under key 2.
    for (int i = 0; i < 60; ++i) u0[i] = u[i] - du[i];
    read_rec_or_stop(tot_unit, e, acc.data(), sizeof(float) * acc.size(), kLoc);
    read_rec_or_stop(stp_unit, e, chg.data(), sizeof(float) * chg.size(), kLoc);
    double g[60], eps[6];
    if (!concrete_only) {
      auto bar = [&](float a, float z, float c, float s, float tb, auto&& law, float sum[8]) {
        float w[6];
        bar_point(el, x, z, c, s, tb, w, g);
        ihex::strains(g, u, eps);
        double f = double(a) * law(bar_strain(w, t, eps));
        // The laws need not be linear, so the change is the difference of two stresses, not the
        // stress of the strain difference.
        if (key == 2) {
          ihex::strains(g, u0, eps);
          f -= double(a) * law(bar_strain(w, t, eps));
        }
        add_bar(sum, f, z, w);
      };
      for (int i = 0; i < rl.count; ++i) {
        const RlayRec& r = rl.rec[static_cast<size_t>(i)];
        const float a = r.word_f(10), z = r.word_f(RlayRec::kX3);
        if (!(double(a) > 1.0e-6) || !in_element(st, el, z)) continue;
        const int id = r.word_i(RlayRec::kMaterial);
        bar(a, z, r.word_f(13), r.word_f(14), r.word_f(15),
            [id](float eb) { return double(rebar_stress(id, eb)); }, sr);
      }
      for (int i = 0; i < tl.count; ++i) {
        const TlayRec& r = tl.rec[static_cast<size_t>(i)];
        const float a = r.word_f(TlayRec::AREA), z = r.word_f(TlayRec::X3);
        // A tendon not yet activated at this step carries no force.
        if (!(a > 0.0f) || !in_element(st, el, z) || r.word_i(TlayRec::ZERO) <= 0) continue;
        const int id = r.word_i(TlayRec::MAT);
        const float e0 = r.word_f(TlayRec::EP0);
        bar(a, z, r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB),
            [id, e0](float eb) { return double(tendon_stress(id, e0, eb)); }, st8);
      }
    }
    if (el.nc > 0) {
      const int slot = checked_slot(st, kName, 0, e);
      const StressLayers& src = key == 1 ? acc : chg;
      const float h = (el.zt - el.zf) / float(el.nc);
      for (int j = 1; j <= el.nc; ++j) {
        const float zj = float(j) * h + el.zf - h / 2.0f;
        double sig[6];
        // Stored in the section's axes already, so the slice stresses are summed without a
        // rotation.
        for (int c = 0; c < 6; ++c) sig[c] = src[static_cast<size_t>(60 * (slot - 1) + 6 * (j - 1) + c)];
        add_slice(sc, sig, h, zj);
      }
    }
  }
  for (int i = 0; i < 8; ++i) sf[i] = sc[i] + sr[i] + st8[i];
}

// Takes the stored strains at each tendon's height, projects them on the tendon and sums the
// resulting change of tendon force. Key 1 works on the accumulated strains, key 2 on those of the
// step. The tendon records must be current, and key 1 also writes to them.
void IHEX_FOMO_TENDO_CREEP(int /*is*/, int key, float sf[8]) {
  static constexpr std::string_view kName = "IHEX_FOMO_TENDO_CREEP";
  std::fill(sf, sf + 8, 0.0f);
  Stack st;
  read_stack(kName, 0, st);
  TlaySec& tl = TLAY_SEC();
  StressLayers& buf = STRE_LAY();
  for (int k = 1; k <= st.ne; ++k) {
    const StackElem& el = st.el[static_cast<size_t>(k - 1)];
    if (key != 1 && key != 2) {
      // Line 1 is blanked by the error stop: the two lines of the report go below it.
      auto& mb = mess_buf();
      mb.set(2, " IHEX_FOMO_TENDO_CREEP called with illegal KEY ");
      mb.set(3, " Call prog responsible ");
      ERROR_STOP(3);
    }
    read_rec_or_stop(key == 1 ? STRE_LAY_TOT_UNIT : STRE_LAY_STP_UNIT, el.elem, buf.data(),
                     sizeof(float) * buf.size(), "    subr. IHEX_FOMO_TENDO_CREEP");
    if (el.nc <= 0) continue;
    const int slot = checked_slot(st, kName, 0, el.elem);
    const int nc = el.nc;
    for (int i = 0; i < tl.count; ++i) {
      TlayRec& r = tl.rec[static_cast<size_t>(i)];
      const float z = r.word_f(TlayRec::X3);
      if (r.word_i(TlayRec::ZERO) <= 0 || !in_element(st, el, z)) continue;
      const double hrel = double(z - el.zf) / double(el.zt - el.zf);
      auto slice = [&](int j, int c) {
        return double(buf[static_cast<size_t>(480 + 60 * (slot - 1) + 6 * (j - 1) + c)]);
      };
      double e[6];
      // Slice centres lie at (j - 0.5) / nc of the height. Below the first and above the last
      // centre the end slice's strain is used unchanged, without extrapolation.
      if (hrel < 0.5 / nc) {
        for (int c = 0; c < 6; ++c) e[c] = slice(1, c);
      } else if (hrel > (2.0 * nc - 1.0) / (2.0 * nc)) {
        for (int c = 0; c < 6; ++c) e[c] = slice(nc, c);
      } else {
        // Counts in slices from the first centre: nc = 4 and hrel = 0.5 give xh = 1.5, so slices 2
        // and 3 weigh half each.
        const double xh = hrel * nc - 0.5;
        const int i0 = static_cast<int>(std::floor(xh));
        const double kap = xh - i0;
        // Exactly at the last centre i0 + 2 would be nc + 1; its weight is zero there and the test
        // keeps it from being read.
        for (int c = 0; c < 6; ++c)
          e[c] = (1.0 - kap) * slice(i0 + 1, c) + (i0 + 2 <= nc ? kap * slice(i0 + 2, c) : 0.0);
      }
      float w[6];
      bar_weights(r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB), w);
      double s = 0.0;
      for (int c = 0; c < 6; ++c) s += double(w[c]) * e[c];
      const float et = float(s);
      // Leaves the accumulated strain along the tendon in its shared record, for code that reads
      // it after this call.
      if (key == 1) r.set_f(4, et);
      const int id = r.word_i(TlayRec::MAT);
      const float e0 = r.word_f(TlayRec::EP0);
      // Stress without the strain less stress with it: a shortening that lowers the tendon stress
      // gives a positive f.
      const double f = double(r.word_f(TlayRec::AREA)) *
                       (double(tendon_stress(id, e0, 0.0f)) - double(tendon_stress(id, e0, et)));
      add_bar(sf, f, z, w);
    }
  }
}

// Gives the forces the design case adds to those of the construction stages: the stress of the
// stages is taken off each bar and each slice of nonlinear concrete. The OLC, section, rebar and
// tendon records must already be those of nsec.
void IHEX_FOMO_DEC(int nsec, float sf[8]) {
  static constexpr std::string_view kName = "IHEX_FOMO_DEC";
  static constexpr std::string_view kLoc = "    subr. IHEX_FOMO_DEC";
  std::fill(sf, sf + 8, 0.0f);
  float sc[8] = {}, sr[8] = {}, st8[8] = {};
  Stack st;
  read_stack(kName, nsec, st);
  float tf[36];
  TMAT6(st.ax[0], st.ax[1], st.ax[2], tf);
  double t[36];
  to_double(tf, t);
  std::array<float, INIST_WORDS> fs{};
  read_rec_or_stop(NLI_INIST, nsec, fs.data(), sizeof(float) * fs.size(), kLoc);
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  if (rl.count > 30 || tl.count > 30)
    section_stop(kName, "   more than 30 rebar or tendon layers:", std::max(rl.count, tl.count), nsec, 0);
  const SectionCurRecord& cur = SECTION_CUR();
  const float b = olc().gsec.wf(1481);
  // The same zone limits as in IHEX_STIF_LAY, worked out once for all slices.
  const float lower = cur.word_f(SectionCurRecord::kRelayValues) - b / 2.0f;
  const float upper = b / 2.0f - cur.word_f(SectionCurRecord::kRelayValues + 1);
  const bool staged = stage_count() > 0;
  // Says which in-plane strains the free strain of nonlinear concrete acts on: 0 both, 1 only the
  // first axis, 2 only the second.
  const int dir = FSTR_DIR();
  StressLayers& layers = STRE_LAY();
  for (int k = 1; k <= st.ne; ++k) {
    const StackElem& el = st.el[static_cast<size_t>(k - 1)];
    const int e = el.elem;
    const int model = ihex::nl_elm(e, 7, kName);
    Bearing bear{1, 0.0f, 0.0f};
    if (model == 4) {
      bear = bearing(e, kName);
      // An inactive element is left out as a whole, its bars included.
      if (bear.active == 0) continue;
    } else if (model == 2) {
      const int c = ihex::nl_elm(e, 8, kName);
      const auto& ct = CELM();
      if (c < 1 || static_cast<size_t>(c) > ct.size())
        section_stop(kName, "   CELM record No. outside the contact table:", c, nsec, e);
      if (ct[static_cast<size_t>(c - 1)].wi(1) == 0) continue;
    }
    // Stays zero when there are no stages, which lets the lines below serve both cases.
    double us[60] = {};
    if (staged) {
      read_eldis(ELDIS_TOT_UNIT, e, kLoc, us);
      read_rec_or_stop(STRE_LAY_TOT_UNIT, e, layers.data(), sizeof(float) * layers.size(), kLoc);
    }
    int32_t rec[24];
    ihex::read_element(e, kName, rec);
    double x[60], uc[60], ucs[60];
    ihex::gather(rec, kName, e, x, uc);
    for (int i = 0; i < 60; ++i) ucs[i] = uc[i] + us[i];
    double g[60], eps[6];
    auto bar = [&](float a, float z, float c, float s, float tb, float fstr, auto&& law, float sum[8]) {
      float w[6];
      bar_point(el, x, z, c, s, tb, w, g);
      ihex::strains(g, ucs, eps);
      const float comb = bar_strain(w, t, eps) - fstr;
      ihex::strains(g, us, eps);
      const float stage_eps = bar_strain(w, t, eps);
      // The free strain enters only the combined state. Without stages the second term is the law
      // at zero strain, so a stress present before any displacement is not counted.
      add_bar(sum, double(a) * (law(comb) - law(stage_eps)), z, w);
    };
    for (int i = 0; i < rl.count; ++i) {
      const RlayRec& r = rl.rec[static_cast<size_t>(i)];
      const float a = r.word_f(10), z = r.word_f(RlayRec::kX3);
      if (!(double(a) > 1.0e-6) || !in_element(st, el, z)) continue;
      const int id = r.word_i(RlayRec::kMaterial);
      bar(a, z, r.word_f(13), r.word_f(14), r.word_f(15), fs[static_cast<size_t>(100 + i)],
          [id](float eb) { return double(rebar_stress(id, eb)); }, sr);
    }
    for (int i = 0; i < tl.count; ++i) {
      const TlayRec& r = tl.rec[static_cast<size_t>(i)];
      const float a = r.word_f(TlayRec::AREA), z = r.word_f(TlayRec::X3);
      if (!(a > 0.0f) || !in_element(st, el, z)) continue;
      const int id = r.word_i(TlayRec::MAT);
      const float e0 = r.word_f(TlayRec::EP0);
      bar(a, z, r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB),
          fs[static_cast<size_t>(130 + i)],
          [id, e0](float eb) { return double(tendon_stress(id, e0, eb)); }, st8);
    }
    if (el.nc <= 0) continue;
    // Keeps the slice index within words 0 to 99, so that no bar strain is read as a concrete
    // strain.
    if (el.off < 0 || el.off + el.nc > 100)
      section_stop(kName, "   concrete slices of the section outside 1 to 100:", el.off + el.nc, nsec, e);
    double e_mat = 0.0, nu_mat = 0.0;
    if (model != 1 && model != 4) ihex::material(ihex::nl_elm(e, 10, kName), kName, e, e_mat, nu_mat);
    double diso[36];
    if (model != 1 && model != 4) DMATR_ISO(e_mat, nu_mat, diso);
    // Only model 1 adds stored strains and subtracts stored stresses, so the slot matters to it
    // alone.
    const int slot = (model == 1 && staged) ? checked_slot(st, kName, nsec, e) : 0;
    const float h = (el.zt - el.zf) / float(el.nc);
    for (int j = 1; j <= el.nc; ++j) {
      const float zj = float(j) * h + el.zf - h / 2.0f;
      const int zon = (zj > upper || zj < lower) ? 2 : 1;
      double p[3], es[6], sig[6];
      line_point(el, zj, p);
      point_derivatives(x, p, g);
      // Design displacements only: the stage part reaches nonlinear concrete through e0 below.
      ihex::strains(g, uc, eps);
      apply(t, eps, es);
      const double f = fs[static_cast<size_t>(el.off + j - 1)];
      if (model == 1) {
        double ss[6] = {}, e0[6] = {};
        if (staged)
          for (int c = 0; c < 6; ++c) {
            const size_t o = static_cast<size_t>(60 * (slot - 1) + 6 * (j - 1) + c);
            ss[c] = layers[o];
            // The strain block lies 240 words above the stress block, with the same slot, slice
            // and component order.
            e0[c] = layers[240 + o];
          }
        Vec6 v{};
        for (int c = 0; c < 6; ++c) v[static_cast<size_t>(c)] = es[c] + e0[c];
        if (dir == 0 || dir == 1) v[0] -= f;
        if (dir == 0 || dir == 2) v[1] -= f;
        Vec6 out{};
        CMPNL_STR(cur.cmpnl_set(), zon, v, out);
        // The law sees the full strain, stages included; subtracting the stored stress leaves the
        // share of the design case.
        for (int c = 0; c < 6; ++c) sig[c] = out[static_cast<size_t>(c)] - ss[c];
      } else {
        double d[36];
        if (model == 4) {
          bearing_matrix(bear, false, d);
        } else {
          es[0] -= f;
          es[1] -= f;
          std::copy(diso, diso + 36, d);
        }
        // These models are linear and es holds the design strain alone, so there is no stage
        // stress to subtract.
        for (int i = 0; i < 6; ++i) {
          double s = 0.0;
          for (int c = 0; c < 6; ++c) s += d[i + 6 * c] * es[c];
          sig[i] = s;
        }
      }
      add_slice(sc, sig, h, zj);
    }
  }
  for (int i = 0; i < 8; ++i) sf[i] = sc[i] + sr[i] + st8[i];
}

}  // namespace ktr
