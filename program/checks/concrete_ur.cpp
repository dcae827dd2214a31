// CON_UR and CON_UR_SEC.
#include "program/checks/concrete_ur.h"

#include <cmath>

#include "platform/edit.h"
#include "program/checks/design_records.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/concrete.h"
#include "program/materials/templ.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"

namespace ktr {

namespace {
// Section strains become principal strains at each face, and the concrete law turns these into
// stress, strength and utilization. CON_UR_SEC picks the strains from the current design records
// and hands them to CON_UR, which reads the current section, so both must be made current
// beforehand.
constexpr float kConcreteUrDegPerRad = 57.29578f;
}  // namespace

void CON_UR(int ls, int dtl, const float e[6], int& status, ConcreteBlock& out) {
  const SectionCurRecord& sc = SECTION_CUR();
  const float h = sc.thickness();
  const float tol = section_tolerance(h);
  status = 0;
  // Groups not reached when the law fails keep -1.
  out.fill(-1.0f);
  float theta[2] = {0.0f, 0.0f};
  if (dtl > 0) TEMPL_CON(dtl, theta[0], theta[1]);
  const bool shifted = ls == LS_ULS || ls == LS_ALS || (ls == LS_FLS && design_code().fatigue);
  // The shift moves both evaluation points inward by half of tol: h = 0.5 and tol = 0.02 give 0.24
  // instead of 0.25.
  const float half = shifted ? 0.5f * h - 0.5f * tol : 0.5f * h;
  const int set = sc.concrete_set();
  for (int f = 0; f < 2; ++f) {
    const float x3 = f == 0 ? -half : half;
    const float g1 = sc.word_f(SectionCurRecord::kGradients + 2 * f);
    const float g2 = sc.word_f(SectionCurRecord::kGradients + 2 * f + 1);
    const float e1 = e[0] - x3 * e[3], e2 = e[1] - x3 * e[4], g = e[2] - x3 * e[5];
    // atan2 makes direction 1 the larger strain: e1 = 0, e2 = 0.001, g = 0 gives 90 degrees.
    const float phi = (g == 0.0f && e1 == e2) ? 0.0f : 0.5f * std::atan2(g, e1 - e2);
    const float c = std::cos(phi), s = std::sin(phi);
    const float t1 = c * g1 + s * g2, t2 = c * g2 - s * g1;
    // The face gradient along the direction stretches the strain: t1 = 0.1 gives a factor of 1.01.
    // The free temperature strain comes off afterwards.
    const float eI = (c * c * e1 + s * s * e2 + s * c * g) * (1.0f + t1 * t1) - theta[f];
    const float eII = (s * s * e1 + c * c * e2 - s * c * g) * (1.0f + t2 * t2) - theta[f];
    const float deg = phi * kConcreteUrDegPerRad;
    for (int d = 0; d < 2; ++d) {
      float* w = out.data() + 5 * (2 * f + d);
      const float ea = d == 0 ? eI : eII, eb = d == 0 ? eII : eI;
      ConcreteResult r{};
      CMPRO_STR(set, ls, 0.0f, ea, eb, status, r);
      if (status < 0) {
        MessBuf& mb = mess_buf();
        mb.set(1, plat::Line() << "    CMPRO_STR called from CON_UR, face=" << plat::I(0, f + 1)
                               << " dir=" << plat::I(0, d + 1));
        MESS_PRI(1);
        return;
      }
      // Direction 2 is perpendicular and stays within -90 to 90 degrees: 30 gives -60, and 0 gives
      // 90.
      w[0] = d == 0 ? deg : (deg <= 0.0f ? deg + 90.0f : deg - 90.0f);
      w[1] = 1000.0f * ea;
      w[2] = r[0];
      w[3] = r[3];
      w[4] = r[3] == 0.0f ? 0.0f : r[0] / r[3];
    }
  }
}

void CON_UR_SEC(int, int ls, int dtl, std::array<int, 4>& flags, ConcreteBlock& out) {
  const DresRec& r = dres_cur("CON_UR_SEC");
  if (dres::i(r, dres::kFail) > 0) {
    flags.fill(0);
    out.fill(0.0f);
    const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
    // Only the last value of each group, at 4, 9, 14 and 19, takes the factor; the rest stay 0.
    for (int g = 0; g < 4; ++g) out[static_cast<std::size_t>(5 * g + 4)] = ufai;
    return;
  }
  float e[6];
  if (dres::has_effects(r)) {
    const TresRec& t = tres_cur("CON_UR_SEC");
    for (int j = 0; j < 6; ++j) e[j] = tres::f(t, tres::strains(0) + j);
  } else {
    for (int j = 0; j < 6; ++j) e[j] = dres::f(r, dres::kStrains + j);
  }
  int status = 0;
  CON_UR(ls, dtl, e, status, out);
  flags.fill(1);
}

}  // namespace ktr
