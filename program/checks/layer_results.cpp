// REB_UR_SEC and TEN_UR_SEC: the rebar and tendon layer results of a section and design
// case.
#include "program/checks/layer_results.h"
#include "program/common/walk_seal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

#include "platform/units.h"
#include "program/checks/design_records.h"
#include "program/checks/respo.h"
#include "program/feresults/resfi.h"
#include "program/feresults/gm_result_record.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/concrete_result.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/materials/templ.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

constexpr float kDegPerRad = 57.29578f;

// What both kernels start with: the limit state, the section strains, the thermal strains of
// the first pass, the tolerance shift of the layer coordinates.
struct Start {
  // Filled by common_start and only read afterwards. Strains and theta keep their zeros unless a
  // record or a temperature load supplies values, so a layer without thermal load needs no special
  // case later.
  int ls = 0;
  float strains[6] = {0, 0, 0, 0, 0, 0};
  float theta[LAYER_SLOTS] = {};
  float shift = 0.0f;
  int fail = 0;
  bool effects = false;
};

// Needs the section and design case already current, since thickness, layer counts and the
// solution record all come from the current state. The flags are cleared first, so they are zero
// on every later path, including the early return for the General Method.
void common_start(int dc, bool step, bool tendons, std::array<int32_t, LAYER_SLOTS>& flags, Start& st) {
  flags.fill(0);
  const DeparBlock& dp = DEPAR_BLOCK();
  const float tol = section_tolerance(SECTION_CUR().thickness());
  int dtl = 0;
  if (step) {
    const StepState& s = step_state();
    // A dc outside 1 to the number of step records falls back to the current step record instead
    // of indexing the list.
    const StepRec& r = dc >= 1 && dc <= static_cast<int>(s.depr.size()) ? s.depr[static_cast<std::size_t>(dc - 1)] : s.cur;
    st.ls = r.word_i(StepRec::kLimCode);
  } else {
    st.ls = design_case_ls(dc);
    dtl = design_case_dtl(dc);
  }
  const DresRec& r = dres_cur(tendons ? "TEN_UR_SEC" : "REB_UR_SEC");
  for (int j = 0; j < 6; ++j) st.strains[j] = dres::f(r, dres::kStrains + j);
  st.fail = dres::i(r, dres::kFail);
  st.effects = dres::has_effects(r);
  // In a step dtl is still 0, so theta stays zero and no temperature strain enters the layer
  // strains.
  if (dtl > 0) {
    const int n = tendons ? TLAY_SEC().count : RLAY_SEC().count;
    // The span is cut to the size of theta, so a layer count above LAYER_SLOTS cannot make the
    // temperature kernels write past the array.
    std::span<float> t(st.theta, static_cast<std::size_t>(std::clamp(n, 0, LAYER_SLOTS)));
    if (tendons) TEMPL_TLAY(dtl, t);
    else TEMPL_RLAY(dtl, t);
  }
  // The same rule as kernel::layer_shift. With Z_TOL 0.010 and T_TOL 0.010 the shift is 0.010 +
  // 0.005 = 0.015 in ULS.
  const bool shifted = st.ls == LS_ULS || st.ls == LS_ALS ||
                       (st.ls == LS_FLS && design_code().fatigue);
  st.shift = shifted ? dp.real(DeparBlock::kZTol) + 0.5f * tol : 0.0f;
}

// With d = 0.015 a layer at 0.200 is used at 0.185 and one at -0.200 at -0.185, which shortens the
// lever arm on both faces. A layer exactly at mid-plane has no side and stays.
float shifted_x3(float x3, float d) {
  if (x3 > 0.0f) return x3 - d;
  if (x3 < 0.0f) return x3 + d;
  return x3;
}

// Plane strains at x3 turned into the direction (c, s), then scaled by 1 + t^2 for bars of slope
// t. The free thermal strain comes off the two normal strains only, not the shear term. Example:
// e[0] = 0.001, e[3] = 0.01, x3 = -0.1, c = 1, the rest 0 gives 0.001 + 0.001 = 0.002.
float layer_strain(const float e[6], float x3, float c, float s, float t, float theta) {
  return (1.0f + t * t) *
         (c * c * (e[0] - x3 * e[3] - theta) + s * s * (e[1] - x3 * e[4] - theta) + s * c * (e[2] - x3 * e[5]));
}

// The seven words of one layer from its strain (the geometry words 1-3 set by the caller).
void rebar_words(LayerResult& v, int set, int ls, float eps) {
  RebarResult rr{};
  REBAR_STR(set, ls, eps, rr);
  v[3] = 1000.0f * eps;
  v[4] = rr[0];
  v[5] = rr[4];
  v[6] = v[4] / v[5];
}

// The law takes initial and added strain separately, while word 3 reports their sum. The stress is
// the full tendon stress; layered_state subtracts tr[4] from it, this result does not.
void tendon_words(LayerResult& v, int set, int ls, float eps0, float eps) {
  std::array<float, 5> tr{};
  TEMAT_STR(set, ls, eps0, eps, tr);
  v[3] = 1000.0f * (eps0 + eps);
  v[4] = tr[0];
  v[5] = tr[3];
  v[6] = v[4] / v[5];
}

// The General Method's own layer results of the section and design case on the RES-file: a
// record the General Method did not write reads as zeros.
void from_res_file(int dc, int n) {
  constexpr int kFirst = 43, kEntry = 11;
  const int isec = SECTION_CUR().word_i(SectionCurRecord::kDesignNo);
  GmResultRecord rec;
  const int ios = gm_result_read(isec, dc, rec);
  if (ios != 0) READ_ERR(RES_UNIT, gm_result_number(isec, dc), ios, "    subr. REB_UR_SEC: result record of the General Method");
  std::array<LayerResult, LAYER_SLOTS>& lv = LAYER_RESULTS();
  for (int i = 0; i < n; ++i) {
    // Entry i starts at word 43 + 11 i, counted from 0. For i = 2 that is word 65: words 66-69
    // become v[0] to v[3] and words 73-75 become v[4] to v[6].
    const std::uint32_t* e = rec.data() + kFirst + kEntry * i;
    LayerResult& v = lv[static_cast<std::size_t>(i)];
    for (int k = 0; k < 4; ++k) v[static_cast<std::size_t>(k)] = std::bit_cast<float>(e[1 + k]);
    for (int k = 0; k < 3; ++k) v[static_cast<std::size_t>(4 + k)] = std::bit_cast<float>(e[8 + k]);
  }
}

}  // namespace

namespace {
// Not owned: whoever binds a vector keeps it alive until another one or nullptr is bound on the
// same thread.
thread_local LayerVector* t_layers = nullptr;
}  // namespace

std::array<LayerResult, LAYER_SLOTS>& LAYER_RESULTS() {
  walk_seal_check("the layer results");
  if (t_layers) return *t_layers;
  // One vector for the whole run, shared by every thread that has bound none; threads working side
  // by side each need their own.
  static std::array<LayerResult, LAYER_SLOTS> v{};
  return v;
}

void bind_layer_results(LayerVector* v) { t_layers = v; }

void REB_UR_SEC(int dc, bool step, std::array<int32_t, LAYER_SLOTS>& flags) {
  check_layer_slots("REB_UR_SEC");
  Start st;
  common_start(dc, step, false, flags, st);
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
  // The stored results are taken as they are, so neither the tolerance shift nor the
  // additional-effects pass applies to them.
  if (D_COD() == DCOD_GM) {
    from_res_file(dc, n);
    return;
  }
  std::array<LayerResult, LAYER_SLOTS>& lv = LAYER_RESULTS();
  const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
  // Writes all n entries from one set of strains. With thermal false both the temperature strains
  // and the failure test are left out.
  auto pass = [&](const float e[6], bool thermal) {
    for (int i = 0; i < n; ++i) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(i)];
      LayerResult& v = lv[static_cast<std::size_t>(i)];
      const float x3 = shifted_x3(r.x3(), st.shift);
      v[0] = r.area();
      v[1] = x3;
      v[2] = std::atan2(r.d2(), r.d1()) * kDegPerRad;
      // A failed solution has no usable strains: the geometry words stay valid, strain, stress and
      // strength become 0 and the utilization is the fixed value from DEPAR.
      if (thermal && st.fail != 0) {
        v[3] = v[4] = v[5] = 0.0f;
        v[6] = ufai;
        continue;
      }
      rebar_words(v, r.material(), st.ls, layer_strain(e, x3, r.d1(), r.d2(), r.slope(), thermal ? st.theta[i] : 0.0f));
    }
  };
  pass(st.strains, true);
  // With additional effects the rebar-stress variant replaces the plain result.
  if (st.fail <= 0 && st.effects) {
    // A negative fail status also gets here, so the failure entries of the first pass are then
    // overwritten.
    const TresRec& t = tres_cur("REB_UR_SEC");
    float e[6];
    for (int j = 0; j < 6; ++j) e[j] = tres::f(t, tres::strains(1) + j);
    pass(e, false);
  }
}

void TEN_UR_SEC(int dc, bool step, std::array<int32_t, LAYER_SLOTS>& flags) {
  check_layer_slots("TEN_UR_SEC");
  Start st;
  common_start(dc, step, true, flags, st);
  const TlaySec& tl = TLAY_SEC();
  const int m = std::min(tl.count, static_cast<int>(tl.rec.size()));
  std::array<LayerResult, LAYER_SLOTS>& lv = LAYER_RESULTS();
  const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
  auto entry = [&](const TlayRec& r, const float e[6], float theta, LayerResult& v) {
    const float x3 = shifted_x3(r.word_f(TlayRec::X3), st.shift);
    const float c = r.word_f(TlayRec::C), s = r.word_f(TlayRec::S);
    v[0] = r.word_f(TlayRec::AREA);
    v[1] = x3;
    v[2] = std::atan2(s, c) * kDegPerRad;
    tendon_words(v, r.word_i(TlayRec::MAT), st.ls, r.word_f(TlayRec::EP0),
                 layer_strain(e, x3, c, s, r.word_f(TlayRec::TB), theta));
  };
  // In a construction step a tendon not yet activated (activation word 0 or less) has no
  // state: its entry is left as it is.
  auto inactive = [&](int j) { return step && tl.rec[static_cast<std::size_t>(j)].word_i(TlayRec::ZERO) <= 0; };
  for (int j = 0; j < m; ++j) {
    if (inactive(j)) continue;
    const TlayRec& r = tl.rec[static_cast<std::size_t>(j)];
    LayerResult& v = lv[static_cast<std::size_t>(j)];
    // Same failure entry as for the rebar layers, with the geometry words still filled in.
    if (st.fail != 0) {
      const float x3 = shifted_x3(r.word_f(TlayRec::X3), st.shift);
      v = {r.word_f(TlayRec::AREA), x3, std::atan2(r.word_f(TlayRec::S), r.word_f(TlayRec::C)) * kDegPerRad,
           0.0f, 0.0f, 0.0f, ufai};
      continue;
    }
    entry(r, st.strains, st.theta[j], v);
  }
  // The larger utilization of the plain and the rebar-stress variant wins, per tendon.
  if (D_COD() != DCOD_EC2 && st.ls >= LS_ULS && st.ls <= LS_SLS && st.fail <= 0 && st.effects) {
    // This variant is considered only for limit states from LS_ULS to LS_SLS and not under EC2;
    // elsewhere the plain result stands.
    const TresRec& t = tres_cur("TEN_UR_SEC");
    float e[6];
    for (int j = 0; j < 6; ++j) e[j] = tres::f(t, tres::strains(1) + j);
    for (int j = 0; j < m; ++j) {
      // Without this test an entry left over from an earlier call would be compared with, and
      // perhaps replaced by, a tendon that has no state.
      if (inactive(j)) continue;
      // Worked out aside so that the plain result survives until the two are compared.
      LayerResult scratch{};
      entry(tl.rec[static_cast<std::size_t>(j)], e, 0.0f, scratch);
      LayerResult& v = lv[static_cast<std::size_t>(j)];
      // Whole entries are exchanged, so strain, stress and ratio belong to the same variant. Plain
      // 0.82 against 0.91 takes the variant and sets the flag; a tie keeps the plain result and
      // flag 0.
      if (scratch[6] > v[6]) {
        v = scratch;
        flags[static_cast<std::size_t>(j)] = 1;
      }
    }
  }
}

}  // namespace ktr
