// CRW_NS: the NS3473 crack widths of the current section from its forces and strains.
#include <algorithm>
#include <cmath>

#include "program/checks/crack_kernel.h"
#include "program/common/crwns.h"
#include "program/checks/design_records.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/cmpns.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// The sums of one bar group: area, its first moment and the bond terms, weighted by the
// square of the cosine (parallel group) or sine (perpendicular group) of the angle to the
// governing bars.
struct CrwNsGroup {
  float A = 0.0f, Z = 0.0f, U = 0.0f;
};

// The crack spacing of a group from the bars to the effective height, with the distribution
// factor of the strains in the direction (c, s) at the face and at the inner edge.
float spacing(const CrwNsGroup& g, float cover, float h, int face, float d, const float S[6], float c, float s,
              const FreeStrain& th) {
  if (!(g.A > 1.0e-6f)) return 0.0f;
  const float a = face == 1 ? g.Z / g.A + 0.5f * h : 0.5f * h - g.Z / g.A;
  const float hef = g.Z == 0.0f ? d : std::min({2.5f * a, d, 0.5f * h});
  const float x_face = face == 1 ? -0.5f * h : 0.5f * h;
  const float x_in = face == 1 ? hef - 0.5f * h : 0.5f * h - hef;
  const float ea = dir_strain(S, x_face, c, s, th), eb = dir_strain(S, x_in, c, s, th);
  const float k = crack::distribution_factor(ea, eb);
  return std::max(cover + k * hef / g.U, 0.0f);
}

}  // namespace

void CRW_NS(std::string_view mode, const float forces[6], const float S[6], float& w0, CrackBlock& out,
            const FreeStrain& th) {
  out.fill(0.0f);
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  const CmpnsRec& cc = kernel::concrete_set(cmpns_table(), sc.concrete_set(), CMPNS_RET);
  const float ftk = cc.word_f(CmpnsRec::FTK), ftn = cc.word_f(CmpnsRec::FTN);
  const float mfs = cc.word_f(CmpnsRec::MFS), eck = cc.word_f(CmpnsRec::ECK);
  const int id = dres::i(dres_cur("CRW_NS"), dres::kCrack);
  CrwnsValues set[2];
  CRWNS_RET(id, 1, set[0]);
  CRWNS_RET(id, 2, set[1]);
  w0 = set[0][2];
  const float kh = std::max(1.5f - h, 1.0f);
  // Each face its own kt: the allowable stress and the cracking strain of a face follow from
  // the kt of that face.
  float ft[2], ecr[2];
  for (int f = 0; f < 2; ++f) {
    ft[f] = std::max(ftn * kh / set[f][0], 1.0e-6f) / mfs;
    ecr[f] = ft[f] / eck;
  }
  const float ets = ftk * set[0][4] / eck;
  if (DEPAR_BLOCK().word(DeparBlock::kWChe) != 0 && crack::uncracked(forces, ft, kh, out)) return;

  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, static_cast<int>(rl.rec.size()));
  const bool crac = mode.substr(0, 4) == "CRAC";
  for (int face = 1; face <= 2; ++face) {
    const float dt = TENS_DEPTH(h, face, ecr[face - 1], S, th);
    if (dt == 0.0f) continue;
    const CrwnsValues& v = set[face - 1];
    const float cw = v[1], c1 = v[3], cs = v[6], sx = v[7], sy = v[8], fk = v[9];
    if (nr == 0) continue;
    const int gov = crack::governing_layer(S, face, nr, th);
    if (gov < 0) continue;
    const RlayRec& g = rl.rec[static_cast<std::size_t>(gov)];
    const float theta_b = std::atan2(g.d2(), g.d1()), x3b = g.x3(), cb = g.cover();
    if (g.bond() == 0.0f)
      crack::diameter_stop(face, "***ERROR found during calculation of crackwidths : ",
                           "         must be > 0,  check RETYP statements ");

    CrwNsGroup par, perp;
    float cperp = 0.0f, perp_best = 0.0f;
    for (int i = 0; i < nr; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (!crack::on_face(r, face) || r.material() <= 0 || !(r.bond() > 0.0f)) continue;
      const float eb = crack::bar_strain(S, r, i, th);
      if (!(eb > 0.0f)) continue;
      const float alpha = std::atan2(r.d2(), r.d1()) - theta_b;
      const float ca = std::cos(alpha), sa = std::sin(alpha);
      if (std::fabs(alpha) < 0.7854f) {
        par.A += r.area() * ca * ca;
        par.Z += r.area() * ca * ca * r.x3();
        par.U += r.bond() * ca * ca;
      } else {
        perp.A += r.area() * sa * sa;
        perp.Z += r.area() * sa * sa * r.x3();
        perp.U += r.bond() * sa * sa;
        if (eb > perp_best) {
          perp_best = eb;
          cperp = r.cover();
        }
      }
    }
    // The compression zone along the governing bars; the tension depth dt (the face gate and
    // the printed depth) stays on the major principal strain.
    const float cth = std::cos(theta_b), sth = std::sin(theta_b);
    const float xc = crack::compression_zone(S, h, face, cth, sth, th);
    const float d = h - xc;
    float s_par = spacing(par, cb, h, face, d, S, cth, sth, th);
    float s_perp = spacing(perp, cperp, h, face, d, S, -sth, cth, th);
    crack::given_spacings(cth, sx, sy, s_par, s_perp);

    const crack::Principal p = crack::principal(S, x3b, th);
    const crack::FaceWidths f{crack::bar_groups(s_par, par.A, cb, s_perp, perp.A, cperp), fk, 2.0f * d, d, cs, ets,
                              c1, cw, dt, crac};
    crack::put_face_widths(out, face, p, theta_b, f, perp.A > 0.0f);
  }
}

}  // namespace ktr
