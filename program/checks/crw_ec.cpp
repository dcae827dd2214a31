// CRW_EC: the EC2 crack widths of the current section (EN 1992-1-1 7.3.4 in the program's form
// with the CRWEC factors): per face the governing layer, the crack spacing (7.11) of two bar
// groups with the effective height of Figure 7.1, the combined spacing (7.15) and the strain
// difference (7.9) in the two principal directions.
#include <algorithm>
#include <cmath>

#include "program/checks/crack_kernel.h"
#include "program/common/crwec.h"
#include "program/checks/design_records.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/fsfac.h"
#include "program/materials/cmpec.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/retyp.h"

namespace ktr {

namespace {

constexpr float kTensionStrain = 1.0e-6f;  // the strain up to which a strain counts as no tension
constexpr float kInvEs = 5.0e-9f;   // 1 / Es, Es = 2.0E8 kPa

// The single bar diameter of the layer, as the layer keeps it. The layers of a DEC-file of an
// earlier version keep none: there it is the DI of the run's RETYP record of the layer's type
// (0 when there is none), which the tables run has checked against the stored layers.
float diameter(const RlayRec& r) {
  if (dec_counters().layer_layout >= DEC_LAYER_LAYOUT) return r.diameter();
  std::int64_t number = r.type();
  RETYP_RET(number);
  return number >= 1 ? RETYP_SETS()(static_cast<int>(number)).di : 0.0f;
}

[[noreturn]] void stop(std::string_view l3, std::string_view l4) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR found during calculation of crackwidths :");
  mb.set(3, l3);
  mb.set(4, l4);
  ERROR_STOP(4);
}

// The ECT factor of the FSFAC set that applies to the section (1.0 when none does).
float ect_factor() {
  const SectionCurRecord& sc = SECTION_CUR();
  int iset = 0;
  FSFAC_RET(sc.part(), sc.f_section(), sc.h_section(), iset);
  return iset >= 1 ? fsfac_table()(iset).ect : 1.0f;
}

struct Group {
  float A = 0.0f, Z = 0.0f, Q = 0.0f, dmax = 0.0f, cover = 0.0f;
  float s = 1.0e6f, he = 0.0f;
};

}  // namespace

void CRW_EC(const float A[6], const float B[6], CrackBlock& out, float eps4[4], const FreeStrain& th) {
  out.fill(0.0f);
  float S[6];
  bool increments = false;
  for (int j = 0; j < 6; ++j) {
    S[j] = A[j] + B[j];
    increments = increments || B[j] != 0.0f;
  }
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  const CmpecRec& cc = kernel::concrete_set(cmpec_table(), sc.concrete_set(), CMPEC_RET);
  const float ecm = cc.word_f(CmpecRec::ECM), fctm = cc.word_f(CmpecRec::FTM);
  const int id = dres::i(dres_cur("CRW_EC"), dres::kCrack);
  const float ect = increments ? ect_factor() : 0.0f;
  // A face cracks where its major principal strain passes the cracking strain of the concrete,
  // fctm / Ecm; below it the face has no crack, and a width there would be little more than the
  // shrinkage term s_r |CS| of a strain as slight as 1.0E-6.
  const float ecr = fctm / ecm;
  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, static_cast<int>(rl.rec.size()));
  for (int face = 1; face <= 2; ++face) {
    const float xf = face == 1 ? -0.5f * h : 0.5f * h;
    if (!(major_strain(S, xf, th) > ecr)) continue;
    float cw = 0.0f, cs = 0.0f, bs = 0.0f, bw = 0.0f, k1 = 0.0f, K2 = 0.0f, K3 = 0.0f, w0 = 0.0f;
    int status = 0;
    CRWEC_RET(id, face, cw, status, cs, bs, bw, k1, K2, K3, w0);
    if (nr == 0) continue;
    const float eps_cm = bw * fctm / ecm;
    auto on_face = [face](const RlayRec& r) { return face == 1 ? r.x3() < 0.0f : r.x3() > 0.0f; };
    int gov = -1;
    float best = 0.0f;
    for (int i = 0; i < nr; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (!on_face(r) || r.material() <= 0) continue;
      const float el = crack::bar_strain(S, r, i, th);
      if (el > 0.0f && (gov < 0 || el > best)) {
        gov = i;
        best = el;
      }
    }
    if (gov < 0) continue;
    const RlayRec& g = rl.rec[static_cast<std::size_t>(gov)];
    const float theta_g = std::atan2(g.d2(), g.d1()), zg = g.x3();
    // k2 and the tension depth take the strain along the face's governing bars, each face its
    // own: a strain across them (a slight transverse force) must not turn the distribution of
    // bending into one of tension nor deepen the zone they see in tension.
    const float cg = std::cos(theta_g), sg = std::sin(theta_g);
    const float ea = dir_strain(S, -0.5f * h, cg, sg, th), eb = dir_strain(S, 0.5f * h, cg, sg, th);
    float k2 = 0.5f;
    if (ea > 0.0f && eb > 0.0f) k2 = (std::max(ea, eb) + std::min(ea, eb)) * 0.5f / std::max(ea, eb);
    if (diameter(g) == 0.0f) {
      if (face == 1) stop("   illegal value found for rebar diameter, face 1", "   must be > 0,  check RETYP statements");
      stop("illegal value found for rebar diameter, face 2", "must be > 0,  check RETYP statements");
    }
    const float xt = TENS_DEPTH(h, face, kTensionStrain, S, th, cg, sg);
    if (xt == 0.0f) continue;
    if (!(g.cover() > 0.0f)) {
      if (face == 1)
        stop("   illegal value found for current cover face 1", "   must be > 0,  check CRACW or RETYP statements");
      stop("   illegal value found for current nominal cover face 2", "   must be > 0,  check CRACW or RETYP statements");
    }
    Group grp[2];
    grp[0].cover = g.cover();
    float g2_best = 0.0f;
    bool g2_seen = false;
    for (int i = 0; i < nr; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (!on_face(r) || r.material() <= 0 || !(r.area() > 0.0f)) continue;
      const float el = crack::bar_strain(S, r, i, th);
      if (!(el > 0.0f)) continue;
      const float dia = diameter(r);
      if (!(dia > 0.0f)) continue;
      const float D = std::atan2(r.d2(), r.d1()) - theta_g;
      const int k = std::fabs(D) < 0.7854f ? 0 : 1;
      const float w = k == 0 ? std::cos(D) * std::cos(D) : std::sin(D) * std::sin(D);
      Group& q = grp[k];
      q.A += r.area() * w;
      q.Z += r.area() * w * r.x3();
      q.Q += r.area() / dia * w;
      q.dmax = std::max(q.dmax, dia);
      if (k == 1 && (!g2_seen || el > g2_best)) {
        g2_seen = true;
        g2_best = el;
        q.cover = r.cover();
      }
    }
    for (Group& q : grp) {
      if (!(q.A > 1.0e-6f)) continue;
      const float a = face == 1 ? q.Z / q.A + 0.5f * h : -q.Z / q.A + 0.5f * h;
      float he = std::min(2.5f * a, 0.5f * h);
      if (xt < h) he = std::min(he, xt / 3.0f);
      he = std::max(he, a + 1.5f * q.dmax);
      q.he = he;
      q.s = 3.4f * q.cover + 0.425f * k2 * k1 * he / q.Q;
    }

    const crack::Principal p = crack::principal(S, zg, th);
    const float cth = std::cos(p.theta), sth = std::sin(p.theta);
    // The section's own strains less the free strain; the increments of the additional
    // effects are mechanical already.
    const float a1 = dir_strain(A, zg, cth, sth, th), a2 = dir_strain(A, zg, -sth, cth, th);
    const float b1 = dir_strain(B, zg, cth, sth), b2 = dir_strain(B, zg, -sth, cth);
    float ca = 1.0f, sa = 0.0f;
    crack::bar_angle(theta_g, p.theta, ca, sa);
    const bool present[2] = {grp[0].A * grp[0].s > 1.0e-6f, grp[1].A * grp[1].s > 1.0e-6f};
    // A spacing s/x with x the cosine or sine of the angle between the bars and the crack
    // normal: bars along the crack cross it nowhere, and the spacing is EN 7.3.4(4)'s 1.3 x_t.
    auto over = [xt](float s, float x) { return x < 1.0e-6f ? 1.3f * xt : s / x; };
    auto width = [&](float strain, float wa, float wb, float ea, float eb, int group, bool second) {
      const float H = wa * wa * grp[0].he + wb * wb * grp[1].he;
      float sr = 0.0f;
      if (present[0] && present[1]) sr = 1.0f / (wa / grp[0].s + wb / grp[1].s);
      else if (present[0]) sr = over(grp[0].s, wa);
      else sr = over(grp[1].s, wb);
      float u = 0.0f;
      for (int i = 0; i < nr; ++i) {
        const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
        if (!on_face(r) || r.material() <= 0) continue;
        const float t = std::atan2(r.d2(), r.d1()) - p.theta;
        const float x = second ? std::sin(t) : std::cos(t);
        u += r.area() * x * x;
      }
      const float F = K3 * ea + ect * eb;
      const float E = strain - eps_cm - K2 * fctm * H * kInvEs / u;
      const float Dd = u == 0.0f ? F : std::max(E, F);
      const float w = sr * (Dd - cs);
      if (!(w > 0.0f)) return;
      const float deg = p.theta * kernel::kDegPerRad;
      crack::put_group(out, group, xt, sr, second ? crack::second_direction(deg) : deg, Dd + eps_cm, eps_cm, cs,
                       w, cw);
      eps4[group] = 1000.0f * strain;
    };
    const int g0 = 2 * (face - 1);
    if (p.eI > kTensionStrain) width(p.eI, ca, sa, a1, b1, g0, false);
    // The second direction by one rule at both faces: a second principal strain that passes
    // the concrete's cracking strain as well.
    if (p.eII > ecr && grp[1].A > 0.0f) width(p.eII, sa, ca, a2, b2, g0 + 1, true);
  }
}

}  // namespace ktr
