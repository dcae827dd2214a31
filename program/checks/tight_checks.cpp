// TIGHT_CZ, TIGHT_CW and TIGHT_MS: the tightness checks of a section and CRW design case.
#include <algorithm>
#include <cmath>

#include "program/checks/crack_geometry.h"
#include "program/checks/crack_widths.h"
#include "program/checks/design_records.h"
#include "program/common/tight.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"

namespace ktr {

namespace {

float tight_checks_ufai() { return DEPAR_BLOCK().real(DeparBlock::kUFai); }

// The required compression-zone depth of each code: the user's (TZ=) or the code's; a code
// without a row function has no rule (0).
struct DepthRule {
  DesignCode code;
  float (*depth)(float x1, float x2, float h, const DresRec& r) = nullptr;
};
constexpr DepthRule kDepthRules[] = {
    {DCOD_NS3473,
     [](float x1, float x2, float h, const DresRec&) {
       if (x2 > 0.0f) return std::min(x1, x2 * h);
       return x1 > 0.0f ? x1 : std::min(0.25f * h, 0.1f);
     }},
    {DCOD_EC2,
     [](float x1, float x2, float h, const DresRec&) {
       if (x2 > 0.0f) return std::min(x1, x2 * h);
       return x1 > 0.0f ? x1 : std::min(0.2f * h, 0.05f);
     }},
    {DCOD_GM},
    {DCOD_QVR,
     [](float x1, float x2, float h, const DresRec& r) {
       if (x2 > 0.0f) return std::max(x1, x2 * h);
       if (x1 > 0.0f) return x1;
       const float heads = std::fabs(dres::f(r, dres::kWater + 1) - dres::f(r, dres::kWater + 3));
       return std::max(0.25f * h, heads < 150.0f ? 0.1f : 0.2f);
     }},
};
static_assert(every_code_has_row(kDepthRules), "every design code has its row of compression-zone rules");

// The required compression-zone depth of the code in force; 0 for a code without a rule.
float required_depth(const TightValues& t, float h, const DresRec& r) {
  const DepthRule* d = code_row(kDepthRules, D_COD());
  return d && d->depth ? d->depth(t[0], t[1], h, r) : 0.0f;
}

// Whether the FSFAC variant of the case is in use (TYP=F terms in the run and an additional
// effect in the case).
bool with_effects(const DresRec& r) { return tres_flag() > 0 && dres::has_effects(r); }

}  // namespace

void TIGHT_CZ(int dc, const TightValues& t, std::array<float, 4>& out) {
  out.fill(0.0f);
  const DresRec& r = dres_cur("TIGHT_CZ");
  const float h = SECTION_CUR().thickness();
  const float f = required_depth(t, h, r);
  if (f == 0.0f) return;
  // A failed layered solution left zero strains: it is reported, never passed on them.
  if (dres::i(r, dres::kFail) > 0) {
    out = {0.0f, f, 0.0f, tight_checks_ufai()};
    return;
  }
  float e[6];
  for (int j = 0; j < 6; ++j) e[j] = dres::f(r, dres::kStrains + j);
  if (tres_flag() > 0) {
    const TresRec& v = tres_cur("TIGHT_CZ");
    bool any = false;
    for (int j = 0; j < 6; ++j) any = any || tres::f(v, tres::strains(0) + j) != 0.0f;
    if (any)
      for (int j = 0; j < 6; ++j) e[j] += tres::f(v, tres::strains(0) + j);
  }
  // The compressed depth of the mechanical strains, as the crack widths take them: a uniform
  // cooling, free, makes no stress and must not compress the section.
  const FreeStrain th(design_case_dtl(dc));
  int face = 0;
  const float x = COMP_DEPTH(h, e, face, th);
  if (x == 0.0f) out = {0.0f, f, 0.0f, t[9]};
  else if (x == h) out = {h, f, 0.0f, f / h};
  else out = {x, f, static_cast<float>(face), f / x};
}

void TIGHT_CW(int dc, const TightValues& t, std::array<float, 6>& out) {
  out.fill(0.0f);
  const DesignCode code = D_COD();
  const CrackKernel* kernel = crack_kernel(code);
  if (!design_code().tightness || kernel == nullptr) return;
  const DresRec& r = dres_cur("TIGHT_CW");
  if (dres::i(r, dres::kFail) > 0) {
    out[5] = tight_checks_ufai();
    return;
  }
  const float h = SECTION_CUR().thickness();
  float F[8], S[6], E[6] = {0, 0, 0, 0, 0, 0};
  for (int j = 0; j < 8; ++j) F[j] = dres::f(r, dres::kForces + j) + dres::f(r, dres::kValues + j);
  for (int j = 0; j < 6; ++j) S[j] = dres::f(r, dres::kStrains + j);
  if (with_effects(r)) {
    const TresRec& v = tres_cur("TIGHT_CW");
    for (int j = 0; j < 8; ++j) F[j] += tres::f(v, tres::effects(0) + j) + tres::f(v, tres::values(0) + j);
    for (int j = 0; j < 6; ++j) E[j] = tres::f(v, tres::strains(0) + j);
  }
  const bool equivalent = std::lround(t[6]) != 0;
  const char* mode = equivalent ? "TIGH" : "CRAC";
  CrackBlock b{};
  float w0 = 0.0f, eps4[4] = {0, 0, 0, 0};
  // The crack widths of the mechanical strains, as the crack-width tables have them.
  const FreeStrain th(design_case_dtl(dc));
  kernel->run(mode, F, S, E, w0, b, eps4, th);
  bool any = false;
  for (int g = 0; g < 4; ++g) any = any || b[static_cast<std::size_t>(10 * g)] == 1.0f;
  if (!any) return;
  float v = 0.0f;
  if (code != DCOD_EC2) {
    std::array<float, 4> cz{};
    TIGHT_CZ(dc, t, cz);
    if (cz[1] < std::min(0.2f * h, 0.05f)) v = 0.2f;
  }
  const bool face2 = dres::f(r, dres::kWater + 2) > dres::f(r, dres::kWater);
  const float hw = dres::f(r, face2 ? dres::kWater + 3 : dres::kWater + 1);
  const float hf = hw / h;
  const float h1 = t[2], wk1 = t[3], h2 = t[4], wk2 = t[5];
  float wk = 0.0f;
  if (hf <= h1) wk = 1000.0f * wk1;
  else if (hf >= h2) wk = 1000.0f * wk2;
  else wk = 1000.0f * ((h2 - hf) * wk1 + (hf - h1) * wk2) / (h2 - h1);
  const float limit = std::max(wk, v);
  const float w1 = std::max(b[7], b[17]), w2 = std::max(b[27], b[37]);
  float weq = 0.0f;
  if (equivalent) weq = (w1 > 0.0f && w2 > 0.0f) ? std::cbrt(2.0f * (w1 * w2) * (w1 * w2) / (w1 + w2)) : 1.0e-6f;
  if (code != DCOD_EC2) {
    out = {w1 >= w2 ? 1.0f : 2.0f, w1, w2, weq, limit, (equivalent ? weq : std::max(w1, w2)) / limit};
  } else if (w1 >= w2 && w2 > 0.0f) {
    out = {1.0f, w1, w2, weq, limit, (equivalent ? weq : w1) / limit};
  } else if (w2 > w1 && w1 > 0.0f) {
    out = {2.0f, w1, w2, weq, limit, (equivalent ? weq : w2) / limit};
  } else {
    out = {0.0f, w1, w2, weq, limit, 0.0f};
  }
}

void TIGHT_MS(int, const TightValues& t, std::array<float, 5>& out) {
  out.fill(0.0f);
  const float ms = t[7];
  if (std::lround(ms) == -1000000) return;
  const DresRec& r = dres_cur("TIGHT_MS");
  float F[3];
  for (int j = 0; j < 3; ++j) F[j] = dres::f(r, dres::kForces + j) + dres::f(r, dres::kValues + j);
  if (with_effects(r)) {
    const TresRec& v = tres_cur("TIGHT_MS");
    for (int j = 0; j < 3; ++j) F[j] += tres::f(v, tres::effects(0) + j) + tres::f(v, tres::values(0) + j);
  }
  float p[4];
  PRINC2_ANG(F, p);
  const float h = SECTION_CUR().thickness();
  const float n = p[0], sn = n / h;
  out = {n, sn, ms, sn - ms, std::max(0.0f, 1.0f + 0.0005f * (sn - ms))};
}

}  // namespace ktr
