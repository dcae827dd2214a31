// TABLE UR=RR: how much of the reserved reinforcement the design uses with the reservation,
// per section: the rebar layers of each RERES identity (TABLE_RES_RS) and the stirrups of the
// SRRES reservations (TABLE_RES_ST).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/common/design_parameters.h"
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

// Adds the reserved area to the area the design needs, divides by the area present, and prints the
// governing load case per section. Both tables check that there is something to show, set the
// current request and hand each_designed two lambdas. The first fills a section's own Row from its
// cases and must write nothing shared, since it can run on design threads; the second turns a
// finished Row into a printed line. A case number pc of 0 means that no case won, and such a
// section prints no row.
UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace ur {

// A positive target is a 1-based layer number; otherwise the layers with this face and angle are
// summed. Needed area is utilization times area, so layers of 1000 at 0.5 and 500 at 0.8 need 900
// of 1500, and with 300 reserved ur_tot is (300 + 900) / 1500 = 0.80. The early returns leave ok
// unset, which makes the caller pass over the case.
ReservedUse reserved_use(const std::vector<LayerUse>& layers, int target, int face, float angle, float reserved) {
  ReservedUse u;
  if (target > 0) {
    if (target > static_cast<int>(layers.size())) return u;
    const LayerUse& l = layers[static_cast<std::size_t>(target - 1)];
    u.total = l.area;
    u.needed = static_cast<double>(l.ur) * l.area;
  } else {
    // Angles match on whole degrees with the fraction cut off, so 45.2 and 45.7 fall together, as
    // do -0.5 and 0.5.
    const double a0 = std::trunc(static_cast<double>(angle));
    for (const LayerUse& l : layers) {
      if (l.face != face || std::trunc(static_cast<double>(l.angle)) != a0) continue;
      u.total += l.area;
      u.needed += static_cast<double>(l.ur) * l.area;
    }
  }
  // Written as a negation so that a NaN area is turned away as well as zero, before the division.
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
  // Must come before TABLE_CUR, whose request the case filter below is built from.
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  int nids = RERES_SETS().count();
  std::vector<Text<4>> ids(static_cast<std::size_t>(nids));
  BLANK_TXT4(nids, ids);
  table_print("PART       FS   HS    ID FA  AL    LOAD-ID PHA LIM   Atot   Adsg   Arst   Arsv   URtot");

  const ur::Range2 range = ur::part_range();
  const ur::CaseFilter cases(r);
  const int nd = cases.count();
  const std::string label = "TABLE_MAX_RS_6";
  const std::vector<ur::Indexed> list = ur::indexed_sections(range);
  // A section's row, found on the design threads and printed in walk order.
  struct Row {
    int f = 0, h = 0, target = -1, face = 0, pc = 0;
    float angle = 0.0f, reserved = 0.0f;
    ur::ReservedUse best;
  };
  // The whole section list is walked once per identity, so the rows come out grouped by
  // reservation.
  for (int i = 0; i < nids && !range.empty(); ++i) {
    const Text<4>& id = ids[static_cast<std::size_t>(i)];
    ur::each_designed<Row>(
        list, label,
        [&](const ur::Current& cur, Row& w) {
          w.f = cur.section()->f_section();
          w.h = cur.section()->h_section();
          RELAY_FIND(id.view(), w.target, w.face, w.angle, w.reserved);
          // A negative target means no layer of this section is addressed; pc stays 0 and the case
          // loop is spared.
          if (w.target < 0) return;
          const auto& rs = cur.rebar();
          // Guards the indexing below: the count must fit both the fixed result slots and the
          // layers actually held in the record.
          if (rs->count > LAYER_SLOTS || rs->count > static_cast<int>(rs->rec.size()))
            READ_ERR(DEC_UNIT, static_cast<long long>(cur.idx()) + DEC_HEADER_RECORDS, -1, label);
          std::array<int32_t, LAYER_SLOTS> variant{};
          std::vector<ur::LayerUse> layers;
          double peak = -1.0e6;
          for (int c = 1; c <= nd; ++c) {
            if (!cases(c)) continue;
            // The order matters: the case is made current, REB_UR_SEC computes it, and only then
            // are the layer results read.
            cur.take_case(c);
            REB_UR_SEC(c, false, variant);
            const auto& lv = cur.layer_results();
            layers.resize(static_cast<std::size_t>(rs->count));
            for (int q = 0; q < rs->count; ++q) {
              const RlayRec& lay = rs->rec[static_cast<std::size_t>(q)];
              layers[static_cast<std::size_t>(q)] = ur::LayerUse{lay.face(), lay.angle(), lay.area(), lv[static_cast<std::size_t>(q)][6]};
            }
            // The combined value has to be formed for each case, because the layers of a face and
            // angle group can peak in different cases.
            const ur::ReservedUse u = ur::reserved_use(layers, w.target, w.face, w.angle, w.reserved);
            // The strict comparison keeps the first of equal peaks, so the lowest case number is
            // the one printed.
            if (!u.ok || !(u.ur_tot > peak)) continue;
            peak = u.ur_tot;
            w.pc = c;
            w.best = u;
          }
        },
        [&](Row&& w) {
          // A section without a case that passed, or without area to measure against, has no
          // utilization to show.
          if (w.target < 0 || w.pc <= 0) return;
          // Arst is the difference of the two rounded areas, so the printed columns always add up;
          // URtot comes from the unrounded values.
          const long long at = ur::mm2(w.best.total), ad = ur::mm2(w.best.needed);
          const double a = std::trunc(static_cast<double>(w.angle));
          plat::Line& l = table_row();
          l << plat::A(range.part, 8) << plat::I(5, w.f) << plat::I(5, w.h) << plat::X(2)
            << plat::A(id.view(), 4) << plat::I(3, w.face) << plat::I(4, std::fabs(a) < 1.0e9 ? static_cast<long long>(a) : 0);
          ur::put_case(l, w.pc, 11);
          l << plat::I(7, at) << plat::I(7, ad) << plat::I(7, at - ad) << plat::I(7, ur::mm2(w.reserved))
            << plat::F(8, 2, w.best.ur_tot);
          ur::put_mark(l, w.best.ur_tot, 88);
          table_print(l);
        },
        D_COD() != DCOD_GM);  // the General Method's layer results are read from the RES-file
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
  const std::vector<ur::Indexed> list = ur::indexed_sections(range);
  // A section's row, found on the design threads and printed in walk order.
  struct Row {
    int f = 0, h = 0;
    Text<4> id;
    float reserved = 0.0f, area = 0.0f;
    double peak = -1.0e6;
    int pc = 0;
  };
  ur::each_designed<Row>(
      list, "TABLE_RES_ST_1",
      [&](const ur::Current& cur, Row& w) {
        w.f = cur.section()->f_section();
        w.h = cur.section()->h_section();
        SRRES_SEC(w.id, w.reserved);
        // Zero is taken as no reservation here, and the same test keeps the row from being
        // printed.
        if (w.reserved == 0.0f) return;
        w.area = cur.section()->word_f(StirrupWords::kArea);
        for (int c = 1; c <= nd; ++c) {
          if (!cases(c)) continue;
          cur.take_case(c);
          std::array<float, 5> out{};  // a code without a shear kernel leaves the result as it finds it
          SHE_UR_SEC(c, 3, out);
          // Comparing the plain utilization is enough: area and reservation are the same for all
          // cases of a section, so the largest out[3] also gives the largest total.
          if (!(out[3] > w.peak)) continue;
          w.peak = out[3];
          w.pc = c;
        }
      },
      [&](Row&& w) {
        // Without a case that passed, or without stirrups to measure against, there is no
        // utilization to show.
        if (w.reserved == 0.0f || w.pc <= 0 || !(w.area > 0.0f)) return;
        const int pc = w.pc;
        const double need = w.peak * w.area;
        // With area 1200, peak 0.5 and 300 reserved, need is 600 and the total (600 + 300) / 1200
        // = 0.75.
        const double ur_tot = (need + w.reserved) / w.area;
        const long long at = ur::mm2(w.area), ad = ur::mm2(need);
        plat::Line& l = table_row();
        l << plat::A(range.part, 8) << plat::I(4, w.f) << plat::I(4, w.h) << "  RR" << plat::X(2)
          << plat::A(w.id.view(), 4) << plat::X(2) << plat::A(ur::case_id(pc), 9) << plat::X(1)
          << plat::A(ur::case_ls_word(pc), 3);
        // Case numbers start at 1 and the array at 0, hence pc - 1.
        const int phase = DEPR_ARR()[static_cast<std::size_t>(pc - 1)].int_at(144);
        if (phase < 0) {
          // Four characters wide, like the number it replaces, so the columns after it stay
          // aligned.
          l << "  * ";
        } else {
          l << plat::I(4, phase);
        }
        l << plat::I(6, at) << plat::I(6, ad) << plat::I(6, at - ad) << plat::I(6, ur::mm2(w.reserved)) << plat::X(2)
          << plat::F(6, 2, ur_tot);
        ur::put_mark(l, ur_tot, 78);
        table_print(l);
      });
  MESS_SEP();
}

}  // namespace ktr
