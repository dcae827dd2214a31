// TABLE UR=RR: how much of the reserved reinforcement the design uses with the reservation,
// per section: the rebar layers of each RERES identity (TABLE_RES_RS) and the stirrups of the
// SRRES reservations (TABLE_RES_ST).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/projectfiles/design_case_table.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

namespace ktr {

namespace ur {

ReservedUse reserved_use(const std::vector<LayerUse>& layers, int target, int face, float angle, float reserved) {
  ReservedUse u;
  if (target > 0) {
    if (target > static_cast<int>(layers.size())) return u;
    const LayerUse& l = layers[static_cast<std::size_t>(target - 1)];
    u.total = l.area;
    u.needed = static_cast<double>(l.ur) * l.area;
  } else {
    const double a0 = std::trunc(static_cast<double>(angle));
    for (const LayerUse& l : layers) {
      if (l.face != face || std::trunc(static_cast<double>(l.angle)) != a0) continue;
      u.total += l.area;
      u.needed += static_cast<double>(l.ur) * l.area;
    }
  }
  if (!(u.total > 0.0)) return u;
  u.ur_tot = (static_cast<double>(reserved) + u.needed) / u.total;
  u.ok = std::isfinite(u.ur_tot);
  return u;
}

}  // namespace ur

namespace {

void message_end(std::string_view text) {
  table_print(text);
  MESS_SEP();
}

}  // namespace

void TABLE_RES_RS(int& ireq) {
  ur::print_title("maxUR reserved Rebar layer area  : TABLE UR=RR  area=(mm2/m)");
  if (!ur::has_strength_cases())
    return message_end("TABLE UR=RR cannot be printed because no ULS, ALS or SLS are found");
  if (RERES_SETS().count() <= 0)
    return message_end("TABLE UR=RR cannot be printed because no reserved rebar layers are found");
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  int nids = RERES_SETS().count();
  std::vector<Text<4>> ids(static_cast<std::size_t>(nids));
  BLANK_TXT4(nids, ids);
  table_print("PART       FS   HS    ID FA  AL    LOAD-ID PHA LIM   Atot   Adsg   Arst   Arsv   URtot");

  const ur::Range2 range = ur::part_range();
  const ur::CaseFilter cases(r);
  const int nd = cases.count();
  std::array<int32_t, LAYER_SLOTS> variant{};
  std::vector<ur::LayerUse> layers;
  const std::string label = "TABLE_MAX_RS_6";
  for (int i = 0; i < nids && !range.empty(); ++i) {
    const Text<4>& id = ids[static_cast<std::size_t>(i)];
    for (const ur::Indexed& sec : ur::indexed_sections(range)) {
      const int f = sec.f, h = sec.h;
      const int idx = ur::designed_at(sec.idx, label);
      if (idx <= 0) continue;
      int target = -1, face = 0;
      float angle = 0.0f, reserved = 0.0f;
      RELAY_FIND(id.view(), target, face, angle, reserved);
      if (target < 0) continue;
      const RlaySec& rs = RLAY_SEC();
      if (rs.count > LAYER_SLOTS || rs.count > static_cast<int>(rs.rec.size()))
        READ_ERR(DEC_UNIT, static_cast<long long>(idx) + DEC_HEADER_RECORDS, -1, label);
      double peak = -1.0e6;
      int pc = 0;
      ur::ReservedUse best;
      for (int c = 1; c <= nd; ++c) {
        if (!cases(c)) continue;
        design_case_current(c);
        REB_UR_SEC(c, false, variant);
        const LayerVector& lv = LAYER_RESULTS();
        layers.resize(static_cast<std::size_t>(rs.count));
        for (int k = 0; k < rs.count; ++k) {
          const RlayRec& lay = rs.rec[static_cast<std::size_t>(k)];
          layers[static_cast<std::size_t>(k)] = ur::LayerUse{lay.face(), lay.angle(), lay.area(), lv[static_cast<std::size_t>(k)][6]};
        }
        const ur::ReservedUse u = ur::reserved_use(layers, target, face, angle, reserved);
        if (!u.ok || !(u.ur_tot > peak)) continue;
        peak = u.ur_tot;
        pc = c;
        best = u;
      }
      // A section without a case that passed, or without area to measure against, has no
      // utilization to show.
      if (pc <= 0) continue;
      const long long at = ur::mm2(best.total), ad = ur::mm2(best.needed);
      const double a = std::trunc(static_cast<double>(angle));
      plat::Line& l = table_row();
      l << plat::A(range.part, 8) << plat::I(5, f) << plat::I(5, h) << plat::X(2) << plat::A(id.view(), 4)
        << plat::I(3, face) << plat::I(4, std::fabs(a) < 1.0e9 ? static_cast<long long>(a) : 0);
      ur::put_case(l, pc, 11);
      l << plat::I(7, at) << plat::I(7, ad) << plat::I(7, at - ad) << plat::I(7, ur::mm2(reserved))
        << plat::F(8, 2, best.ur_tot);
      ur::put_mark(l, best.ur_tot, 88);
      table_print(l);
    }
  }
  MESS_SEP();
}

void TABLE_RES_ST(int& ireq) {
  ur::print_title("maxUR reserved Stirrup capasity  : TABLE UR=RR  area=(mm2/m2)");
  if (!ur::has_ultimate_cases())
    return message_end("TABLE UR=RR cannot be printed because no ULS or ALS  are found");
  if (SRRES_SETS().count() <= 0)
    return message_end("TABLE UR=RR cannot be printed because no reserved stirrups are found");
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  table_print("PART      FS  HS TAB  ID    LOAD-ID  LIM PHA  Atot  Adsg  Arst  Arsv   URtot");

  const ur::Range2 range = ur::part_range();
  const ur::CaseFilter cases(r, 2);
  const int nd = cases.count();
  std::array<float, 5> out{};
  for (const ur::Indexed& sec : ur::indexed_sections(range)) {
    const int f = sec.f, h = sec.h;
    const int idx = ur::designed_at(sec.idx, "TABLE_RES_ST_1");
    if (idx <= 0) continue;
    Text<4> id;
    float reserved = 0.0f;
    SRRES_SEC(id, reserved);
    if (reserved == 0.0f) continue;
    const float area = SECTION_CUR().word_f(StirrupWords::kArea);
    double peak = -1.0e6;
    int pc = 0;
    for (int c = 1; c <= nd; ++c) {
      if (!cases(c)) continue;
      design_case_current(c);
      out = {};  // a code without a shear kernel leaves the result as it finds it
      SHE_UR_SEC(c, 3, out);
      if (!(out[3] > peak)) continue;
      peak = out[3];
      pc = c;
    }
    // Without a case that passed, or without stirrups to measure against, there is no
    // utilization to show.
    if (pc <= 0 || !(area > 0.0f)) continue;
    const double need = peak * area;
    const double ur_tot = (need + reserved) / area;
    const long long at = ur::mm2(area), ad = ur::mm2(need);
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(4, f) << plat::I(4, h) << "  RR" << plat::X(2) << plat::A(id.view(), 4)
      << plat::X(2) << plat::A(ur::case_id(pc), 9) << plat::X(1) << plat::A(ur::case_ls_word(pc), 3);
    const int phase = DEPR_ARR()[static_cast<std::size_t>(pc - 1)].int_at(144);
    if (phase < 0) {
      l << "  * ";
    } else {
      l << plat::I(4, phase);
    }
    l << plat::I(6, at) << plat::I(6, ad) << plat::I(6, at - ad) << plat::I(6, ur::mm2(reserved)) << plat::X(2)
      << plat::F(6, 2, ur_tot);
    ur::put_mark(l, ur_tot, 78);
    table_print(l);
  }
  MESS_SEP();
}

}  // namespace ktr
