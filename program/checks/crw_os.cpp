// CRW_OS: the QVR-ST-C502 crack widths of the current section from its forces and strains.
#include <algorithm>
#include <cmath>

#include "program/checks/crack_kernel.h"
#include "program/common/crwos.h"
#include "program/checks/design_records.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/cmpos.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {

struct CrwOsGroup {
  float A = 0.0f, S = 0.0f, U = 0.0f;
};

// The mean crack spacing of a group: the effective height from the bar centroid, the
// distribution factor of the strains in the direction (c, s) at the face and hef inside it,
// and the loss-of-bond length s0.
float crw_os_spacing(const CrwOsGroup& g, float h, int face, float ht, const float E[6], float c, float s, float s0,
                     const FreeStrain& th) {
  if (!(g.A > 1.0e-6f)) return 0.0f;
  const float a = face == 1 ? g.S / g.A + 0.5f * h : 0.5f * h - g.S / g.A;
  // hef = min(2.5 a, ht) with a compression zone as without one. A cap at h/2 only where the
  // zone vanishes would make the spacing jump there; a cap at h/2 on both sides shortened the
  // spacing of every bending section whose 2.5 a and ht pass h/2. Without a zone ht = h, and
  // the through-cracked section keeps the longer, safe-side spacing of 2.5 a.
  const float hef = std::min(2.5f * a, ht);
  const float x_face = face == 1 ? -0.5f * h : 0.5f * h;
  const float x_in = face == 1 ? x_face + hef : x_face - hef;
  const float ea = dir_strain(E, x_face, c, s, th), eb = dir_strain(E, x_in, c, s, th);
  const float ke = crack::distribution_factor(ea, eb);
  return std::max(0.0f, ke * hef / g.U + s0);
}

}  // namespace

void CRW_OS(std::string_view mode, const float forces[6], const float E[6], float& w0, CrackBlock& out,
            const FreeStrain& th) {
  out.fill(0.0f);
  const DresRec& dr = dres_cur("CRW_OS");
  if (dres::i(dr, dres::kFail) > 0) {
    const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
    for (int g = 0; g < 4; ++g) out[static_cast<std::size_t>(10 * g + 9)] = ufai;
    return;
  }
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  const CmposRec& cc = kernel::concrete_set(cmpos_table(), sc.concrete_set(), CMPOS_RET);
  const float ftk = cc.word_f(CmposRec::FTK), ftn = cc.word_f(CmposRec::FTN);
  const float ecn = cc.word_f(CmposRec::ECN), mfs = cc.word_f(CmposRec::MFS);
  const float sf = std::max(1.5f - h, 1.0f);
  const int id = dres::i(dr, dres::kCrack);
  CrwosValues set[2]{};
  CRWOS_RET(id, 1, set[0]);
  CRWOS_RET(id, 2, set[1]);
  // Each face its own kt, as the NS3473 kernel.
  float ft[2], ect[2];
  for (int f = 0; f < 2; ++f) {
    ft[f] = std::max(ftn * sf / set[f][0], 1.0e-6f) / mfs;
    ect[f] = ft[f] / (0.85f * ecn);
  }
  w0 = set[0][2];
  if (DEPAR_BLOCK().word(DeparBlock::kWChe) != 0 && crack::uncracked(forces, ft, sf, out)) return;

  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, static_cast<int>(rl.rec.size()));
  const bool crac = mode.substr(0, 4) == "CRAC";
  for (int face = 1; face <= 2; ++face) {
    const CrwosValues& v = set[face - 1];
    const float cw = v[1], c1 = v[3], bw = v[4], cs = v[6], sx = v[7], sy = v[8], fk = v[9];
    const float s0x = v[10], s0y = v[11];
    const float ets = ftk * bw / (0.85f * ecn);
    w0 = v[2];
    if (face == 2 && nr == 0) return;
    const int gov = crack::governing_layer(E, face, nr, th);
    if (gov < 0) continue;
    const RlayRec& g = rl.rec[static_cast<std::size_t>(gov)];
    // The bond term is tested before the face is known to be cracked.
    if (g.bond() == 0.0f)
      crack::diameter_stop(face, "***ERROR found during calculation of crackwidths :",
                           "         must be > 0,  check RETYP statements");
    const float d = TENS_DEPTH(h, face, ect[face - 1], E, th);
    if (d == 0.0f) continue;
    const float theta = std::atan2(g.d2(), g.d1()), zg = g.x3(), cg = g.cover();

    CrwOsGroup gt, gp;
    float cp = 0.0f, perp_best = 0.0f;
    bool perp_seen = false;
    for (int i = 0; i < nr; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      if (!crack::on_face(r, face) || r.material() <= 0 || !(r.bond() > 0.0f)) continue;
      const float eb = crack::bar_strain(E, r, i, th);
      if (!(eb > 0.0f)) continue;
      const float D = std::atan2(r.d2(), r.d1()) - theta;
      if (std::fabs(D) < 0.7854f) {
        const float w = std::cos(D) * std::cos(D);
        gt.A += r.area() * w;
        gt.S += r.area() * w * r.x3();
        gt.U += r.bond() * w;
      } else {
        const float w = std::sin(D) * std::sin(D);
        gp.A += r.area() * w;
        gp.S += r.area() * w * r.x3();
        gp.U += r.bond() * w;
        if (!perp_seen || eb > perp_best) {
          perp_seen = true;
          perp_best = eb;
          cp = r.cover();
        }
      }
    }
    const float c = std::cos(theta), s = std::sin(theta);
    const float s0 = (c < 0.707f && s0y > 0.0f) ? s0y : s0x;
    float s0p = s0;
    if (c < 0.707f) s0p = s0x > 0.0f ? s0x : s0;
    else if (c > 0.707f) s0p = s0y > 0.0f ? s0y : s0;
    // The compression zone along the governing bars; the tension depth d stays on the major
    // principal strain.
    const float xc = crack::compression_zone(E, h, face, c, s, th);
    const float ht = h - xc;
    float st = crw_os_spacing(gt, h, face, ht, E, c, s, s0, th);
    float sp = crw_os_spacing(gp, h, face, ht, E, -s, c, s0p, th);
    crack::given_spacings(c, sx, sy, st, sp);

    const crack::Principal p = crack::principal(E, zg, th);
    const crack::FaceWidths f{crack::bar_groups(st, gt.A, cg, sp, gp.A, cp), fk, 2.5f * ht, ht, cs, ets, c1, cw, d, crac};
    crack::put_face_widths(out, face, p, theta, f, true);
  }
}

}  // namespace ktr
