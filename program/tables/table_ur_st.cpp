// TABLE UR=ST: the peak stirrup utilization per section, F-section, H-section or part, over
// the ULS and ALS cases, with the stirrup location and area of the peak's section; under the
// General Method from the stirrup block of the GM result file (TABLE_MAX_ST_GM).
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/shear_checks.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_results.h"
#include "program/projectfiles/design_case_table.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

// Prints one row per group of sections with the highest stirrup utilization found over the
// selected cases, first from the shear check and then from stored GM result records. Both tables
// make the request current, print a heading chosen by SK, then let ur::walk_groups drive callbacks
// that reset a peak, raise it section by section and print it when the group ends. The peak
// carries its own location, label, area and forces, because the section it came from is no longer
// current at printing time.
UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

constexpr std::string_view kTableUrStName = "TABLE_MAX_ST";

constexpr std::array<std::string_view, 4> kTableUrStHeadings = {
    "PART       FS   HS    ID   area    LOAD-ID PHA LIM     alfa     Valfa       Vcd       Vsd      UR",
    "PART       FS  mHS    ID   area    LOAD-ID PHA LIM     alfa     Valfa       Vcd       Vsd      UR",
    "PART      mFS   HS    ID   area    LOAD-ID PHA LIM     alfa     Valfa       Vcd       Vsd      UR",
    "PART      mFS  mHS    ID   area    LOAD-ID PHA LIM     alfa     Valfa       Vcd       Vsd      UR",
};
// Each name ends where its number ends: after N1 the steps are 8 columns up to M12 and 7 for V1
// and V2, the widths put_round gets in the FM= part of the row.
constexpr std::string_view kTableUrStForceNames = "N1      N2     N12      M1      M2     M12     V1     V2";

}  // namespace

void TABLE_MAX_ST(int& ireq) {
  if (!ur::has_ultimate_cases()) return;
  // Has to come before TABLE_CUR(), which takes no argument and returns the request set here.
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  // An SK outside 0..3 is treated as 0, one row per section, which also keeps the heading index in
  // range.
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  ur::print_heading("maxUR stirrup stresses : TABLE UR=ST,  area=(mm2/m2)", kTableUrStHeadings[static_cast<std::size_t>(sk)],
                    r.fm ? 107 : 0, kTableUrStForceNames);

  const ur::Range2 range = ur::part_range();
  const ur::CaseFilter cases(r, 2);
  const int nd = cases.count();
  // c = 0 means no case has been taken. The ratio starts at -1, so a case with a ratio of exactly
  // 0 still becomes the peak and sets c.
  struct Peak {
    int c = 0, f = 0, h = 0;
    std::array<float, 5> v{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};  // Valfa, Vcd, Vsd, UR, alfa
    std::string id;
    long long area = 0;
    std::array<double, 8> forces{};
  } pk;
  float group_area = 0.0f;
  bool stirrup_free = false;  // SK=E: the section has no stirrups

  auto message = [&](int f, int h, std::string_view text) {
    plat::Line& l = table_row();
    l << plat::A(range.part, 8);
    // A number the grouping merges is left blank at the same width: SK 1 shows only F, SK 2 only
    // H, SK 3 neither.
    if (sk == 0 || sk == 1) l << plat::I(5, f); else l << plat::X(5);
    if (sk == 0 || sk == 2) l << plat::I(5, h); else l << plat::X(5);
    l << text;
    table_print(l);
  };
  // Whether the current section's stirrups are checked: SK=E any area above 0, the grouped
  // variants an area of 1 mm2/m2 and more.
  auto stirrups = [&](float area) { return sk == 0 ? area > 0.0f : area >= 1.0e-6f; };

  // Each section's stirrup area and own peak over its cases, found on the design threads; the
  // group's peak takes them in walk order (the first of equal peaks, as a running peak would).
  struct Own {
    float area = 0.0f;
    Peak pk;
  };
  // The first callback may run on several threads, so it writes only to its own Own; pk,
  // group_area and stirrup_free are touched only by the callbacks after it.
  ur::walk_groups<Own>(
      range, sk, ur::location(kTableUrStName, sk + 1),
      [&](const ur::Current& cur, Own& o) {
        const auto& sc = cur.section();
        o.area = sc->word_f(StirrupWords::kArea);
        if (!stirrups(o.area)) return;
        Peak& p = o.pk;
        std::array<float, 5> out{};
        for (int c = 1; c <= nd; ++c) {
          if (!cases(c)) continue;
          // SHE_UR_SEC receives just the case number, so the case has to be made current first.
          cur.take_case(c);
          out = {};  // a code without a shear kernel leaves the result as it finds it
          SHE_UR_SEC(c, 3, out);
          // Written as a negated comparison so that a NaN ratio is skipped too; an equal ratio
          // keeps the earlier case.
          if (!(out[3] > p.v[3])) continue;
          p.v = out;
          p.c = c;
          p.f = sc->f_section();
          p.h = sc->h_section();
          p.id = std::string(sc->text(StirrupWords::kLabel, 4));
          p.area = ur::mm2(static_cast<double>(o.area));
          p.forces = cur.forces(c);
        }
      },
      [&] {
        pk = Peak{};
        group_area = 0.0f;
        stirrup_free = false;
      },
      [&](Own&& o) {
        if (!stirrups(o.area)) {
          if (sk == 0) stirrup_free = true;
          return;
        }
        // Stays 0 unless some section passes the area limit, so one reinforced section is enough
        // to avoid the "no stirrups" message for the whole group.
        if (sk != 0) group_area = std::max(group_area, o.area);
        if (o.pk.v[3] > pk.v[3]) pk = std::move(o.pk);
      },
      [&](int f, int h) {
        // Both messages are printed before TV is looked at, so a high TV hides rows with numbers
        // but not these.
        if ((sk == 0 && stirrup_free) || (sk != 0 && !(group_area > 0.0f))) {
          message(f, h, " (no stirrups found)");
          return;
        }
        if (pk.c <= 0) {
          message(f, h, " (no stirrup stresses found)");
          return;
        }
        if (!(static_cast<double>(pk.v[3]) > r.tv)) return;
        plat::Line& l = table_row();
        // F and H are those of the section holding the peak, also in grouped tables, so the row
        // tells where in the group it lies.
        l << plat::A(range.part, 8) << plat::I(5, pk.f) << plat::I(5, pk.h);
        ur::put_rjust(l, 6, pk.id);
        l << plat::I(7, pk.area);
        ur::put_case(l, pk.c, 11);
        // The stored order differs from the printed one: alfa is last in v but first in the row,
        // and the ratio is v[3].
        l << plat::F(9, 3, pk.v[4]) << plat::F(10, 3, pk.v[0]) << plat::F(10, 3, pk.v[1]) << plat::F(10, 3, pk.v[2])
          << plat::F(8, 2, pk.v[3]);
        ur::put_mark(l, pk.v[3], 99);
        if (r.fm) {
          ur::pad_to(l, 101);
          for (int k = 0; k < 8; ++k) ur::put_round(l, k < 6 ? 8 : 7, pk.forces[static_cast<std::size_t>(k)]);
        }
        table_print(l);
      });
  MESS_SEP();
}

namespace {

constexpr std::array<std::string_view, 4> kTableUrStGmHeadings = {
    "PART        FS  HS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
    "PART        FS mHS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
    "PART       mFS  HS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
    "PART       mFS mHS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
};
// The stirrup block of a GM result record: eps-ave, sig-ave, sig-tot, sig-u, URsig.
constexpr std::array<int, 5> kGmStirrupWords = {406, 407, 410, 411, 412};

}  // namespace

void TABLE_MAX_ST_GM(int& ireq) {
  if (!ur::has_ultimate_cases() || SRLOC_SETS().count() < 1) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  ur::print_heading("maxUR stirrup stresses (GM) : TABLE UR=ST,  area=(mm2/m2), eps=(mm/m)",
                    kTableUrStGmHeadings[static_cast<std::size_t>(sk)], r.fm ? 99 : 0,
                    "N1     N2    N12     M1     M2    M12     V1     V2");
  // A negative TV counts as 0 here. With TV = -1 and a peak of 0, this table prints no row, while
  // TABLE_MAX_ST, which compares with TV as given, prints one.
  const double tv = std::max(static_cast<double>(r.tv), 0.0);
  std::string where = "    subr. TABLE_MAX_ST_GM";
  where.resize(80, ' ');

  const ur::Range2 range = ur::part_range();
  ur::CaseFilter cases(r, 2);
  ur::GmGaps gaps;
  // Works on the case filter, so it stands before the walk that consults it; gaps.print() reports
  // after the last row.
  gaps.drop(cases);
  const int nd = cases.count();
  struct Peak {
    int c = 0, f = 0, h = 0;
    std::array<float, 5> v{-1.0f, -1.0f, -1.0f, -1.0f, -1.0f};
    std::string id;
    long long area = 0;
    std::array<double, 8> forces{};
  } pk;
  GmResultRecord rec{};
  // This form has no per-section result to join: the section callback raises the shared pk
  // directly, and the first of equal peaks stays.
  ur::walk_groups(
      range, sk, ur::location("TABLE_MAX_ST_GM", sk + 1, ""), [&] { pk = Peak{}; },
      [&](const ur::Current& cur) {
        const int idx = cur.idx();
        const auto& sc = cur.section();
        const float area = sc->word_f(StirrupWords::kArea);
        // Same area limits as in TABLE_MAX_ST, but a section below them is passed over without a
        // message; a group with no other sections leaves c at 0 and gets no row.
        if (sk == 0 ? !(area > 0.0f) : !(area >= 1.0e-6f)) return;
        for (int c = 1; c <= nd; ++c) {
          if (!cases(c)) continue;
          const int ios = gm_result_read(idx, c, rec);
          if (ios != 0) READ_ERR(RES_UNIT, gm_result_number(idx, c), ios, where);
          // The record holds raw words, so the float is recovered from its bits; a numeric
          // conversion would give a different value.
          const float ur_sig = std::bit_cast<float>(rec[412]);
          if (!(ur_sig > pk.v[4])) continue;
          for (std::size_t k = 0; k < 5; ++k) pk.v[k] = std::bit_cast<float>(rec[static_cast<std::size_t>(kGmStirrupWords[k])]);
          pk.c = c;
          pk.f = sc->f_section();
          pk.h = sc->h_section();
          pk.id = std::string(sc->text(StirrupWords::kLabel, 4));
          pk.area = ur::mm2(static_cast<double>(area));
          // Needed only for the forces, so it is done just for a case that raises the peak.
          cur.take_case(c);
          pk.forces = cur.forces(c);
        }
      },
      [&](int, int) {
        if (pk.c <= 0 || !(static_cast<double>(pk.v[4]) > tv)) return;
        plat::Line& l = table_row();
        l << plat::A(range.part, 8) << plat::I(6, pk.f) << plat::I(4, pk.h);
        ur::put_rjust(l, 6, pk.id);
        l << plat::I(7, pk.area) << plat::X(2) << plat::A(ur::case_id(pk.c), 9) << plat::A(ur::case_pha(pk.c), 4)
          << plat::X(2) << plat::A(ur::case_ls_word(pk.c), 3) << plat::F(8, 3, pk.v[0]);
        for (std::size_t k = 1; k <= 3; ++k) ur::put_round(l, 8, pk.v[k]);
        l << plat::F(7, 2, pk.v[4]);
        ur::put_mark(l, pk.v[4], 92);
        if (r.fm) ur::put_forces(l, 94, 7, pk.forces);
        table_print(l);
      });
  gaps.print();
  MESS_SEP();
}

}  // namespace ktr
