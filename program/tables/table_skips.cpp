// The reasons of the design-result tables' entry tests, per table code.
#include "program/tables/table_skips.h"

#include <array>
#include <cstdint>

#include "program/common/design_counts.h"
#include "program/common/design_parameters.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/sections/reloc.h"
#include "program/sections/stirrups.h"
#include "program/tables/ur_kit.h"

namespace ktr {

namespace {

// What the entry tests ask of the run and the request.
struct Run {
  bool strength = false;  // a ULS, ALS or SLS case that LS= admits
  bool fatigue = false;   // LS= blank or FLS, and FLS cases
  // These two ignore LS=, unlike strength above, and serve the tables whose tests look at the
  // whole run.
  bool any_strength = false, any_ultimate = false, crw = false;
  bool reloc = false, srloc = false, tendons = false;
  DesignCode code{};
};

// Takes all the facts at once so that the switch in table_skip_reason only combines flags.
// LS_COUNTS is indexed by limit state: 1 ULS, 2 ALS, 3 SLS and 4 CRW.
Run run_of(const TableRequest& r) {
  Run u;
  const std::array<int32_t, 6>& ls = LS_COUNTS();
  u.strength = (ls[1] > 0 && TABLE_LS_SEL(r, "ULS")) || (ls[2] > 0 && TABLE_LS_SEL(r, "ALS")) ||
               (ls[3] > 0 && TABLE_LS_SEL(r, "SLS"));
  u.fatigue = (r.ls.is_blank() || r.ls == "FLS") && design_counts().nfat > 0;
  u.any_strength = ur::has_strength_cases();
  u.any_ultimate = ur::has_ultimate_cases();
  u.crw = ls[4] >= 1;
  u.reloc = RELOC_SETS().count() > 0;
  u.srloc = SRLOC_SETS().count() > 0;
  // Either source of tendon layers is enough, since the two counts are added before the test.
  u.tendons = teloc_table().count() + static_cast<int>(telay_layers().size()) > 0;
  u.code = D_COD();
  return u;
}

// No case of the strength limit states (and of FLS where the table has a fatigue twin) that
// LS= (blank: every limit state) admits.
std::string no_cases(std::string_view ls, bool with_fatigue) {
  const std::string states = with_fatigue ? "ULS, ALS, SLS or FLS" : "ULS, ALS or SLS";
  while (!ls.empty() && ls.back() == ' ') ls.remove_suffix(1);
  while (!ls.empty() && ls.front() == ' ') ls.remove_prefix(1);
  // A blank LS= cannot be the cause, so the text speaks of the run instead. With "ALS " and no
  // fatigue twin the other branch gives "LS=ALS selects no ULS, ALS or SLS design case of this
  // run".
  if (ls.empty()) return "no " + states + " design case in this run";
  return "LS=" + std::string(ls) + " selects no " + states + " design case of this run";
}

constexpr std::string_view kNoUltimate = "no ULS or ALS design case in this run";
constexpr std::string_view kNoCrw = "no CRW design case in this run";
constexpr std::string_view kNoReloc = "no RELOC statement in this run";
constexpr std::string_view kNotGm = "the design code of this run is not the General Method (DEPAR D_COD=GM)";

}  // namespace

// Returns at the first condition that fails, so the order of the tests decides which reason the
// user reads when several apply. The general tests on the model and the design run come first,
// then those of the table code.
std::string table_skip_reason(const TableRequest& r) {
  const TableType* t = table_type(r.code);
  if (t == nullptr || !t->entry_test) return {};
  const bool results = t->place == TablePlace::design_result;  // else a table of the design model
  // The tables of the design model walk its parts: without one they have nothing to walk.
  if (DEC_PART().empty() || dec_counters().nparts <= 0) return "no design model in this run (made by EXECD or attached by DECFI OF=)";
  // Tables of the design model need only the parts, so they leave before the design mode is asked.
  if (!results) return {};
  if (design_mode() <= 0) return "no design run with a code check in this run (EXECD DM=V, DM=S or DM=A)";
  const Run u = run_of(r);
  const bool gm = u.code == DCOD_GM;
  switch (r.code) {
    case TAB_DRV:
      if (!gm) return std::string(kNotGm);
      return {};
    case UR_RS:
      if (!u.reloc) return std::string(kNoReloc);
      if (!u.strength && !u.fatigue) return no_cases(r.ls.view(), true);
      return {};
    case UR_RC:
      // This test does not depend on LS=, so a blank is passed and the message does not blame the
      // user's selection.
      if (!u.any_strength) return no_cases("", false);
      if (!u.reloc) return std::string(kNoReloc);
      return {};
    case UR_TS:
      if (!u.tendons) return "no tendon layers in this run (TELOC, TELAY)";
      if (!u.strength && !u.fatigue) return no_cases(r.ls.view(), true);
      return {};
    case UR_VC:
    case UR_CC:
      if (u.code == DCOD_NS3473 || u.code == DCOD_QVR) {
        if (!u.strength && !u.fatigue) return no_cases(r.ls.view(), true);
        // Reached with fatigue false only when a strength case is admitted. A run with SLS cases
        // alone and LS= blank passes the line above and stops here, as SLS does not count as
        // ultimate.
        if (!u.fatigue && !u.any_ultimate) return std::string(kNoUltimate);
        return {};
      }
      // Neither LS= nor the fatigue cases are asked for this code, in contrast to the branch
      // above.
      if (u.code == DCOD_EC2) {
        if (!u.any_ultimate) return std::string(kNoUltimate);
        return {};
      }
      return "the design code of this run has no concrete shear table";
    case UR_ST:
      if (!u.srloc) return "no SRLOC statement in this run";
      if (!u.strength && !u.fatigue) return no_cases(r.ls.view(), true);
      if (!u.fatigue && !u.any_ultimate) return std::string(kNoUltimate);
      return {};
    case UR_CW:
    case UR_TW:
    case UR_SW:
    case UR_TC:
      if (!u.crw) return std::string(kNoCrw);
      return {};
    case UR_FR:
      if (!gm) return std::string(kNotGm);
      if (!u.strength) return no_cases(r.ls.view(), false);
      return {};
    case UR_CS:
      if (!u.strength && !u.fatigue) return no_cases(r.ls.view(), true);
      return {};
    case UR_MAX:
      if (!u.any_strength) return no_cases("", false);
      if (!u.reloc) return std::string(kNoReloc);
      return {};
    // A code that has entry_test but no case here yields an empty reason, so it gets no warning. A
    // new table needs its own case.
    default:
      return {};
  }
}

void table_skip_warn(const TableRequest& r, std::string_view reason) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING : TABLE " + table_item_text(r.code) + " is not printed: " + std::string(reason));
  MESS_PRI(2);
  ++run_info().warnings;
}

}  // namespace ktr
