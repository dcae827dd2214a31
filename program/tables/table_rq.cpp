// TAB=RQ: concrete and reinforcement quantities per part and rebar location, with the
// utilization of the reinforcement when the run made code checks.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "program/checks/design_records.h"
#include "program/checks/layer_results.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/stat_table.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

// Both constants state one density in two units, so they must change together: the weight lines
// use the first and the kg/m3 lines the second. 0.004 m3 of bars gives 0.0314 t by the first and
// 31.4 kg by the second.
constexpr float STEEL_T_PER_M3 = 7.85f;
constexpr float STEEL_KG_PER_M3 = 7850.0f;

// Sums of one part, with one slot per RELOC entry. Entry numbers count from 1, so entry e lives at
// index e - 1 in all the vectors, which must keep equal lengths.
struct Locations {
  std::vector<Text<4>> label;
  std::vector<float> area, volume, weighted, largest, signed_ur;
  // Overwrites every element as well as setting the length, so calling it at the start of a part
  // also clears the sums of the part before.
  void size_to(int n) {
    const auto m = static_cast<std::size_t>(n);
    try {
      label.assign(m, Text<4>());
      area.assign(m, 0.0f);
      volume.assign(m, 0.0f);
      weighted.assign(m, 0.0f);
      // Lies below every absolute value, so the first ratio of a location, even one of exactly 0,
      // is taken as its peak.
      largest.assign(m, -1.0f);
      // A location without a computed ratio prints 0.000.
      signed_ur.assign(m, 0.0f);
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "TABLE_RQ-RELO");
    }
  }
};

// a / b, 0 when b is 0 (a part or a run without concrete or rebar).
float ratio(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

void value_line(std::string_view text, float v) {
  plat::Line& l = table_row();
  l << text << plat::F(13, 3, v);
  table_print(l);
}

// The key of design case k (9 characters) and its wave phase.
std::string_view case_key(int k) { return DEPR_ARR()[static_cast<std::size_t>(k - 1)].field(0, 9); }
// Design cases are numbered from 1 here while the table is indexed from 0. k must lie in 1..size,
// which TABLE_RQ ensures by capping its case count.
int case_phase(int k) { return DEPR_ARR()[static_cast<std::size_t>(k - 1)].int_at(144); }
std::string_view case_ls(int k) { return DEPR_ARR()[static_cast<std::size_t>(k - 1)].field(124, 4); }

// Echoes the request's filters above the figures. A count of 0 or less for cases or phases means
// no restriction and prints "all". Searching for a section replaces the current section record, so
// nothing loaded earlier may be relied on after this call.
void selection_lines(const TableRequest& r, int ncases) {
  if (r.ls.is_blank()) table_print(" Limit states : all");
  else table_print(std::string(" Limit state : ").append(r.ls.raw()));
  if (r.lc_count <= 0) {
    table_print(" Design cases : all");
  } else {
    const int nsec = dec_counters().ndsec;
    bool found = false;
    // Looks for the first section with a positive kind and stops there. The selected case keys are
    // listed only when one is found, so a model without such a section prints no case lines.
    for (int n = 1; n <= nsec && !found; ++n) {
      GET_DSEC(n, "TABLE_RQ_2");
      found = SECTION_CUR().kind() > 0;
    }
    if (found)
      for (int k = 1; k <= ncases; ++k)
        if (TABLE_LC_SEL(r, case_key(k))) table_print(std::string(" Design case : ").append(case_key(k)));
  }
  if (r.pha_count <= 0) {
    table_print(" Wave phases  : all");
  } else {
    for (int i = 0; i < r.pha_count; ++i) {
      plat::Line& l = table_row();
      l << " Wave phase : " << plat::I(3, r.pha[i]);
      table_print(l);
    }
  }
}

// The location text of a part: its own ranges, or those of the first DESEC naming it.
std::string part_label(const PartRecord& p) {
  // Names are compared trimmed so that padding does not matter. The first match wins over the
  // part's own ranges, which serve only when no DESEC names the part.
  for (const DesecRec& d : desec_table())
    if (trimmed(d.part()) == trimmed(p.name()))
      return PFH_LABEL(p.name(), d.word_i(DesecRec::kFFrom), d.word_i(DesecRec::kFTo),
                       d.word_i(DesecRec::kHFrom), d.word_i(DesecRec::kHTo));
  return PFH_LABEL(p.name(), p.wi(3), p.wi(4), p.wi(5), p.wi(6));
}

}  // namespace

// Walks the parts, then every F and H position of a part, loading each section in turn. The
// section's area turns thickness and layer areas into volumes, gathered per location and per part,
// and with code checks the accepted cases add the utilizations. Parts with concrete are printed as
// they finish and then added to the run totals.
void TABLE_RQ() {
  const TableRequest& r = TABLE_CUR();
  table_print("");
  table_print("");
  table_print("Reinforcement and concrete Quantities : TABLE TAB=RQ");
  table_print("");
  // The smaller of the two counts keeps k - 1 inside the case table in all the loops below.
  const int ncases = std::min<int>(design_counts().ndc, static_cast<int>(DEPR_ARR().size()));
  selection_lines(r, ncases);
  const bool checks = design_mode() > 0;
  const int nloc = RELOC_SETS().count();
  // The parts of the shell-section model; a design model made from DESEC alone has its own.
  const std::vector<PartRecord>& parts = PART_TAB().empty() ? DEC_PART() : PART_TAB();
  const int nparts = PART_TAB().empty() ? std::min<int>(dec_counters().nparts, static_cast<int>(parts.size()))
                                        : static_cast<int>(parts.size());
  // Which design cases enter the utilization: their keys are parsed once.
  std::vector<char> accepted(static_cast<std::size_t>(std::max(ncases, 0)) + 1, 0);
  if (checks)
    for (int k = 1; k <= ncases; ++k) {
      // Limit state numbers outside 1 to 3 are left out before the request's own filters are
      // asked. Slot 0 of accepted stays unused, so k indexes it directly.
      const int ls = design_case_ls(k);
      accepted[static_cast<std::size_t>(k)] = ls >= 1 && ls <= 3 && TABLE_LS_SEL(r, case_ls(k)) &&
                                              TABLE_LC_SEL(r, case_key(k)) && TABLE_PHA_SEL(r, case_phase(k));
    }
  Locations loc;
  std::array<int32_t, LAYER_SLOTS> variant{};
  float total_concrete = 0.0f, total_rebar = 0.0f;
  for (int ip = 0; ip < nparts; ++ip) {
    const PartRecord& p = parts[static_cast<std::size_t>(ip)];
    loc.size_to(nloc);
    float concrete = 0.0f, rebar = 0.0f;
    // Both ranges include their ends. A range whose start exceeds its end gives no sections, and
    // the part is then skipped for want of concrete.
    for (int f = p.wi(3); f <= p.wi(4); ++f)
      for (int h = p.wi(5); h <= p.wi(6); ++h) {
        int n = 0;
        GET_DSEC_IND(p.name(), f, h, n);
        // A position may have no section; the zero set above then stays or a non-positive number
        // comes back, and there is nothing to load.
        if (n <= 0) continue;
        GET_DSEC(n, "TABLE_RQ");
        const SectionCurRecord& s = SECTION_CUR();
        if (s.kind() <= 0) continue;
        const float a = s.word_f(SectionCurRecord::kArea);
        const RlaySec& rl = RLAY_SEC();
        for (int j = 0; j < rl.count; ++j) {
          const RlayRec& lay = rl.rec[static_cast<std::size_t>(j)];
          const int e = lay.entry() - 1;
          // The same test guards the utilization loop below, so a layer without a valid location
          // adds to neither the rebar volume nor the ratios.
          if (e < 0 || e >= nloc) continue;
          const auto ue = static_cast<std::size_t>(e);
          loc.label[ue] = lay.label();
          loc.area[ue] += a;
          loc.volume[ue] += lay.area() * a;
          // A layer area is per unit of width, so times the section area it gives a volume: 0.002
          // m2/m over 2 m2 is 0.004 m3. With a thickness of 0.5 m the concrete is 1.0 m3, and the
          // ratio printed is 31.4 kg/m3.
          rebar += lay.area() * a;
        }
        concrete += s.thickness() * a;
        if (!checks) continue;
        for (int k = 1; k <= ncases; ++k) {
          if (!accepted[static_cast<std::size_t>(k)]) continue;
          const DresRec& d = dec_tables().dres[static_cast<std::size_t>(k - 1)];
          if (dres::i(d, dres::kFail) == 1) continue;  // the design iteration failed
          design_case_current(k);
          REB_UR_SEC(k, false, variant);
          const LayerVector& v = LAYER_RESULTS();
          // Result j belongs to rebar layer j of the section, so both must keep the same
          // numbering. The second bound stops at the end of the result slots.
          for (int j = 0; j < rl.count && j < LAYER_SLOTS; ++j) {
            const RlayRec& lay = rl.rec[static_cast<std::size_t>(j)];
            const int e = lay.entry() - 1;
            if (e < 0 || e >= nloc) continue;
            const auto ue = static_cast<std::size_t>(e);
            const float u = v[static_cast<std::size_t>(j)][6];
            const float au = std::fabs(u);
            // Peaks are compared by size but printed with their sign. For 0.60, -0.85 and 0.85 the
            // row shows -0.850, because an equal later value does not replace the first.
            if (au > loc.largest[ue]) {
              loc.largest[ue] = au;
              loc.signed_ur[ue] = u;
            }
            loc.weighted[ue] += au * lay.area() * a;
          }
        }
      }
    // Leaves before the totals are updated, so a part without concrete adds no rebar to them
    // either.
    if (concrete <= 0.0f) continue;
    table_print("");
    table_print(" " + part_label(p));
    table_print(" Reloc      area(m2)  vol.(m3)  URmax (abs)   ");
    float weighted = 0.0f;
    for (int e = 0; e < nloc; ++e) {
      const auto ue = static_cast<std::size_t>(e);
      // Locations the part never touched still have area 0 and get no row.
      if (loc.area[ue] <= 0.0f) continue;
      plat::Line& l = table_row();
      put_right(l, 8, loc.label[ue].view());
      l << plat::F(10, 3, loc.area[ue]) << plat::F(10, 3, loc.volume[ue]) << plat::F(8, 3, loc.signed_ur[ue]);
      table_print(l);
      weighted += loc.weighted[ue];
    }
    table_print("");
    value_line(" Part concrete volume           (m3) : ", concrete);
    value_line(" Part rebar    volume           (m3) : ", rebar);
    value_line(" Part rebar    weight         (tonn) : ", rebar * STEEL_T_PER_M3);
    value_line(" Rebar weight/concrete volum (kg/m3) : ", ratio(rebar * STEEL_KG_PER_M3, concrete));
    if (checks) value_line(" Average rebar utilization           : ", ratio(weighted, rebar));
    MESS_SEP();
    total_concrete += concrete;
    total_rebar += rebar;
  }
  table_print("");
  table_print(" Total all parts:");
  value_line(" Total concrete volume          (m3) : ", total_concrete);
  value_line(" Total rebar    volume          (m3) : ", total_rebar);
  value_line(" Total rebar    weight        (tonn) : ", total_rebar * STEEL_T_PER_M3);
  value_line(" Rebar weight/concrete volum (kg/m3) : ", ratio(total_rebar * STEEL_KG_PER_M3, total_concrete));
  table_print("");
  MESS_SEP();
}

}  // namespace ktr
