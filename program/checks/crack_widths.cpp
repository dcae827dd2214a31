// CRW_SEC and CRW_TEN_SEC: the crack-width kernels of the code in force applied to the stored
// state of a section and design case.
#include "program/checks/crack_widths.h"

#include <algorithm>
#include <cmath>

#include "program/checks/crack_kernel.h"
#include "program/common/check_tables.h"
#include "program/checks/design_records.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/telay.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace crack {

void diameter_stop(int face, std::string_view first, std::string_view last) {
  MessBuf& mb = mess_buf();
  mb.set(2, first);
  mb.set(3, face == 1 ? "         illegal value found for rebar diameter, face 1"
                      : "         illegal value found for rebar diameter, face 2");
  mb.set(4, last);
  ERROR_STOP(4);
}

}  // namespace crack

namespace {

float ufai() { return DEPAR_BLOCK().real(DeparBlock::kUFai); }

// NS3473 and QVR-ST-C502 take the strains with the increments added.
template <void (*K)(std::string_view, const float*, const float*, float&, CrackBlock&, const FreeStrain&)>
void with_increments(std::string_view mode, const float forces[6], const float strains[6], const float inc[6],
                     float& w0, CrackBlock& block, float*, const FreeStrain& th) {
  float total[6];
  for (int j = 0; j < 6; ++j) total[j] = strains[j] + inc[j];
  K(mode, forces, total, w0, block, th);
}

constexpr CrackKernel kCrackKernels[] = {
    {DCOD_NS3473, with_increments<CRW_NS>},
    {DCOD_EC2,
     [](std::string_view, const float*, const float strains[6], const float inc[6], float&, CrackBlock& block,
        float eps4[4], const FreeStrain& th) { CRW_EC(strains, inc, block, eps4, th); },
     true, true},
    {DCOD_GM},
    {DCOD_QVR, with_increments<CRW_OS>},
};
static_assert(every_code_has_row(kCrackKernels), "every design code has its row of crack-width kernels");

// The kernel of the code in force on one state; false for a code without one. th is the
// case's free thermal strain.
bool kernel_of(const float forces[6], const float strains[6], const float inc[6], std::string_view mode,
               float& w0, CrackBlock& block, float eps4[4], const FreeStrain& th) {
  const CrackKernel* k = crack_kernel(D_COD());
  if (k == nullptr) {
    block.fill(0.0f);
    return false;
  }
  k->run(mode, forces, strains, inc, w0, block, eps4, th);
  return true;
}

// The forces of the kernels (N1 .. M12) and their states: the case's own (words 11-16 plus
// 19-24) or, with additional effects, words 11-16 plus the variant's effects and values, its
// strain increments apart.
struct State {
  float forces[6] = {};
  float strains[6] = {};
  float inc[6] = {};
};
State own_state(const DresRec& r) {
  State s;
  for (int j = 0; j < 6; ++j) {
    s.forces[j] = dres::f(r, dres::kForces + j) + dres::f(r, dres::kValues + j);
    s.strains[j] = dres::f(r, dres::kStrains + j);
  }
  return s;
}
State effects_state(const DresRec& r, const TresRec& t) {
  State s;
  for (int j = 0; j < 6; ++j) {
    s.forces[j] = dres::f(r, dres::kForces + j) + tres::f(t, tres::effects(0) + j) + tres::f(t, tres::values(0) + j);
    s.strains[j] = dres::f(r, dres::kStrains + j);
    s.inc[j] = tres::f(t, tres::strains(0) + j);
  }
  return s;
}

bool cracked(const CrackBlock& b) {
  for (int g = 0; g < 4; ++g)
    if (b[static_cast<std::size_t>(10 * g)] == 1.0f) return true;
  return false;
}

// The work blocks and the tendon scratch item of the frame.
struct FrameWork {
  CrackBlock a{}, b{};
};
FrameWork& work() {
  thread_local FrameWork w;
  return w;
}

}  // namespace

void CRW_SEC(int dc, std::array<int, 4>& flags, CrackBlock& out, std::array<float, 4>& ec) {
  flags.fill(0);
  out.fill(0.0f);
  ec.fill(0.0f);
  const DresRec& r = dres_cur("CRW_SEC");
  if (dres::i(r, dres::kFail) > 0) {
    for (int g = 0; g < 4; ++g) out[static_cast<std::size_t>(10 * g + 9)] = ufai();
    return;
  }
  FrameWork& w = work();
  w.a.fill(0.0f);
  w.b.fill(0.0f);
  float w0 = 0.0f;
  const bool effects = dres::has_effects(r);
  const State s = effects ? effects_state(r, tres_cur("CRW_SEC")) : own_state(r);
  CrackBlock& blk = effects ? w.b : w.a;
  const FreeStrain th(design_case_dtl(dc));
  kernel_of(s.forces, s.strains, s.inc, "CRAC", w0, blk, ec.data(), th);
  bool copied = false;
  if (cracked(blk)) {
    for (int g = 0; g < 4; ++g) {
      const auto at = static_cast<std::size_t>(10 * g);
      if (!(blk[at + 9] > 0.0f)) continue;
      flags[static_cast<std::size_t>(g)] = effects ? 2 : 1;
      std::copy_n(blk.begin() + static_cast<std::ptrdiff_t>(at), 10, out.begin() + static_cast<std::ptrdiff_t>(at));
      copied = true;
    }
  }
  if (!copied) {
    std::copy_n(w.a.begin(), 10, out.begin());
    std::copy_n(w.b.begin(), 10, out.begin() + 10);
  }
}

const CrackKernel* crack_kernel(DesignCode code) {
  const CrackKernel* k = code_row(kCrackKernels, code);
  return k && k->run ? k : nullptr;
}

void CRW_TEN_SEC(int dc, int n, const int ids[], TendonCrack items[]) {
  for (int i = 0; i < n; ++i) items[i].fill(0.0f);
  const DresRec& r = dres_cur("CRW_TEN_SEC");
  if (dres::i(r, dres::kFail) > 0) {
    for (int i = 0; i < n; ++i) items[i][5] = ufai();
    return;
  }
  const int id = dres::i(r, dres::kCrack);
  const DesignCode code = D_COD();
  // The tendon limit W0 of face 1 of the crack-width set (NS3473's sets for a code without
  // crack widths, whose kernel below then finds nothing).
  const CrackSets* sets = crack_sets(code);
  float beta = 0.0f, W0 = 0.0f;
  (sets ? sets : crack_sets(DCOD_NS3473))->face1(id, beta, W0);
  const CrackKernel* kernel = crack_kernel(code);
  const bool apart = kernel && kernel->increments_apart;
  const TlaySec& tl = TLAY_SEC();
  const int m = std::min(tl.count, static_cast<int>(tl.rec.size()));
  FrameWork& w = work();
  const FreeStrain th(design_case_dtl(dc));
  // One pass: the kernel on a state, then per requested tendon the item from the governing
  // face group, scaled by the tendon's own principal (mechanical) strain.
  auto pass = [&](const State& s, bool second) {
    float w0 = 0.0f;
    float eps4[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!kernel_of(s.forces, s.strains, s.inc, "CRAC", w0, w.a, eps4, th)) return;
    int gov = -1;
    float width = 0.0f;
    for (int g = 0; g < 4; ++g) {
      const float* p = w.a.data() + 10 * g;
      if (p[0] == 1.0f && p[7] > width) {
        gov = g;
        width = p[7];
      }
    }
    if (gov < 0) return;
    const float* p = w.a.data() + 10 * gov;
    const float strain = apart ? eps4[gov] : p[4];
    if (!(strain > 0.0f)) return;
    // The tendon strain: with NS3473 and QVR-ST-C502 the increments belong to it, with EC2
    // the section strains alone.
    float e[6];
    for (int j = 0; j < 6; ++j) e[j] = s.strains[j] + (apart ? 0.0f : s.inc[j]);
    for (int i = 0; i < n; ++i) {
      const TlayRec* t = nullptr;
      int k = 0;
      for (int j = 0; j < m && t == nullptr; ++j) {
        if (tl.rec[static_cast<std::size_t>(j)].word_i(TlayRec::ID) == ids[i]) {
          t = &tl.rec[static_cast<std::size_t>(j)];
          k = j;
        }
      }
      if (t == nullptr) continue;
      TendonCrack item{};
      // The tendon's mechanical strain: its own free thermal strain taken off, as UR=TC and
      // the detailed response's tendon rows take it.
      item[0] = 1000.0f * major_strain_less(e, t->word_f(TlayRec::X3), th.tendon(k));
      item[1] = p[1];
      item[2] = p[2];
      item[3] = item[0] * width / strain;
      item[4] = 1000.0f * W0;
      item[5] = item[3] * 0.001f / W0;
      if (!second || item[5] > items[i][5]) items[i] = item;
    }
  };
  pass(own_state(r), false);
  if (!dres::has_effects(r)) return;
  pass(effects_state(r, tres_cur("CRW_TEN_SEC")), true);
}

}  // namespace ktr
