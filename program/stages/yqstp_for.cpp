// YQSTP_FOR, the section results of a stage on its STEP file, and IEFF_STRAINS, the effective
// free strains of a section.
//
// A section's forces are formed with its own rebar and tendon layers (its DEC-file record: the
// STEP file holds none) and its STEP block; its two result records are written whole, the
// words this routine does not set cleared, so no record carries values of another section.
// A section that extends the model takes the weighted forces of its sources from their own
// STEP records, in the stage in hand, and keeps them under its own STEP number.
#include <algorithm>
#include <array>
#include <bit>
#include <string>
#include <vector>

#include "program/common/nonli_data.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_section_che.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_source.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/solver/scratch.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_sections.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

void put_values(StepResultRow& row, int first, const float* v, int n) {
  for (int i = 0; i < n; ++i) row[static_cast<std::size_t>(first - 1 + i)] = std::bit_cast<uint32_t>(v[i]);
}

// The STEP design-section number of the section in GSEC_REC, 0 when the STEP model has none.
int step_number(const GsecRec& g) {
  int d = -1;
  GET_STEPDSEC_IND(g.part(), g.wi(GsecRec::FSEC), g.wi(GsecRec::HSEC), d);
  return d >= 1 && d <= step_state().N ? d : 0;
}

bool short_term_stage() {
  const int k = STAGE_STATE().file_index;
  const std::vector<StepcsRec>& t = STEPCS_SETS();
  return k >= 1 && static_cast<std::size_t>(k) <= t.size() && stage_is(t[static_cast<std::size_t>(k - 1)], "L   ");
}

}  // namespace

void IEFF_STRAINS(int key, float e[6]) {
  const std::string loc = subr_label("IEFF_STRAINS");
  std::fill(e, e + 6, 0.0f);
  const GsecRec& g = olc().gsec;
  // A short-term stage keeps its state in its own pair of layer files.
  const bool l_stage = short_term_stage();
  const int unit = key == 1 ? (l_stage ? STRE_LAY_TOT_L_UNIT : STRE_LAY_TOT_UNIT)
                            : (l_stage ? STRE_LAY_STP_L_UNIT : STRE_LAY_STP_UNIT);
  StressLayers& buf = key == 1 ? STRE_LAY() : STRE_LAY_CHG();
  const int ne = std::clamp(g.wi(GsecRec::NELEM), 0, GsecRec::MAX_ELEMS);
  const int slot = g.wi(88);
  struct Slice {
    float z;
    float c[4];
  };
  std::array<Slice, 100> work{};
  int n = 0;
  for (int k = 1; k <= ne; ++k) {
    const int nc = g.wi(35 + 2 * (k - 1));
    if (nc <= 0) continue;
    const int elem = g.wi(GsecRec::ELEM_INT + k - 1);
    if (nc > 10 || slot < 1 || slot > 4)
      stage_stop({" ***ERROR met in subr. IEFF_STRAINS: section record does not fit the layer records",
                  "    element " + std::to_string(elem) + ", slices " + std::to_string(nc) + ", slot " + std::to_string(slot)});
    read_rec_or_stop(unit, elem, buf.data(), sizeof(float) * buf.size(), loc);
    const float zf = g.z_from(k), zt = g.z_to(k);
    const float h = (zt - zf) / static_cast<float>(nc);
    for (int j = 1; j <= nc; ++j) {
      Slice& s = work[static_cast<std::size_t>(n++)];
      s.z = static_cast<float>(j) * h + zf - h / 2.0f;
      for (int c = 0; c < 4; ++c) s.c[c] = buf[static_cast<std::size_t>(480 + 60 * (slot - 1) + 6 * (j - 1) + c)];
    }
  }
  if (n == 0) return;
  const double inv = 1.0 / static_cast<double>(n);
  for (int c = 0; c < 4; ++c) {
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += work[static_cast<std::size_t>(i)].c[c];
    e[c] = static_cast<float>(static_cast<double>(sum) * inv);
  }
  // The curvatures: least-squares slopes of components 11 and 22 over z, so that the free
  // strain at z is about e1 - e5 z (a slice on the mid-plane adds nothing to either sum).
  double s5 = 0.0, s6 = 0.0, zz = 0.0;
  for (int i = 0; i < n; ++i) {
    const Slice& s = work[static_cast<std::size_t>(i)];
    s5 += static_cast<double>(e[0] - s.c[0]) * s.z;
    s6 += static_cast<double>(e[1] - s.c[1]) * s.z;
    zz += static_cast<double>(s.z) * s.z;
  }
  if (zz > 0.0) {
    e[4] = static_cast<float>(s5 / zz);
    e[5] = static_cast<float>(s6 / zz);
  }
}

void YQSTP_FOR(int k) {
  const std::string loc = subr_label("YQSTP_FOR");
  const bool concrete_only = NONLI_NSR() == 0;
  const bool tendons = stage_counters().tendon_flag != 0;
  StageSections& src = stage_sections();
  StepState& st = step_state();
  std::array<StepResultRow, 2>& res = STEPDRES();
  const int nosec = src.count();
  // The STEP index of the stage in hand (the STEP model routines build it only in the first
  // step combination).
  GET_STEP_INDX(true);
  // The hexahedron kernels read a crossing section's stage block under its design-section
  // number: the STEP model must number it so.
  IHEX_STEP_CHE();

  for (int i = 1; i <= nosec; ++i) {
    src.get(i, loc);
    const GsecRec& g = olc().gsec;
    if (g.wi(GsecRec::KIND) != 1 || g.wi(4) == 0) continue;
    const int m = step_number(g);
    if (m == 0)
      stage_stop({" ***ERROR met in subr. YQSTP_FOR: section " + std::to_string(i) + " of the stage is not in its STEP model",
                  "   please contact program responsible"});
    GET_DSEC(i, loc);
    GET_STEPDSEC(m, "YQSTP_FOR");
    float t[8] = {}, inc[8] = {}, c1[8] = {}, c2[8] = {}, ea[6] = {}, eb[6] = {};
    if (g.wi(GsecRec::ETYPE) == 3) {
      IHEX_FOMO_STP(k, 1, concrete_only, t);
      IHEX_FOMO_STP(k, 2, concrete_only, inc);
      if (tendons) {
        IHEX_FOMO_TENDO_CREEP(k, 1, c1);
        IHEX_FOMO_TENDO_CREEP(k, 2, c2);
      }
      IEFF_STRAINS(1, ea);
      IEFF_STRAINS(2, eb);
    }
    for (int w = 0; w < 8; ++w) {
      t[w] += c1[w];
      inc[w] += c2[w];
    }
    res = {};
    put_values(res[0], 6, t, 8);
    put_values(res[0], 20, ea, 6);
    put_values(res[1], 6, inc, 8);
    put_values(res[1], 20, eb, 6);
    if (tendons) PUT_STEPSEC(m, "YQSTP_FOR");
    PUT_STEPDSEC(m, "YQSTP_FOR");
  }

  if (olc_model_source().shext().empty()) return;
  const std::vector<CelmStpRec>& celm = CELM_STP();
  const std::string extra = "YQSTP_FOR_EXTRAPOL";
  for (int i = 1; i <= nosec; ++i) {
    src.get(i, loc);
    const GsecRec g = olc().gsec;
    const int e = g.wi(GsecRec::ELEM_INT);
    if (g.wi(GsecRec::KIND) <= 1 || e < 1 || static_cast<std::size_t>(e) > celm.size() ||
        celm[static_cast<std::size_t>(e - 1)].wi(13) <= 0)
      continue;
    const int m = step_number(g);
    if (m == 0) continue;
    float sums[2][8] = {};
    for (int s = 0; s < 3; ++s) {
      const int from = g.wi(1475 + s);
      const float c = g.wf(1478 + s);
      if (from < 1 || from > nosec || c == 0.0f) continue;
      src.get(from, extra);
      const int ms = step_number(olc().gsec);
      if (ms == 0) continue;   // a source not yet in the stage carries no forces
      for (int row = 0; row < 2 && static_cast<std::size_t>(row) < st.depr.size(); ++row) {
        if (st.depr[static_cast<std::size_t>(row)].word_i(StepRec::kIdent) == 0) continue;
        st.cur = st.depr[static_cast<std::size_t>(row)];
        GET_STEPDREC(ms, extra);
        for (int w = 0; w < 8; ++w) sums[row][w] += c * std::bit_cast<float>(st.drec[static_cast<std::size_t>(5 + w)]);
      }
    }
    res = {};
    for (int row = 0; row < 2 && static_cast<std::size_t>(row) < st.depr.size(); ++row) {
      if (st.depr[static_cast<std::size_t>(row)].word_i(StepRec::kIdent) == 0) continue;
      st.cur = st.depr[static_cast<std::size_t>(row)];
      GET_STEPDREC(m, extra);
      res[static_cast<std::size_t>(row)] = st.drec;
      put_values(res[static_cast<std::size_t>(row)], 6, sums[row], 8);
    }
    PUT_STEPDSEC(m, extra);
  }
}

}  // namespace ktr
