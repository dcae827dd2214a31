// TABLE UR=CS: the peak concrete compressive-stress utilization per section, F-section,
// H-section or part, at the two faces and in both principal directions.
#include <array>
#include <string>

#include "program/checks/concrete_ur.h"
#include "program/projectfiles/design_case_table.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

constexpr std::string_view kTableUrCsName = "TABLE_MAX_CS";

constexpr std::array<std::string_view, 4> kHeadings = {
    "PART       FS   HS FA  THIC    LOAD-ID PHA LIM    angle    eps-c    sig-c    sig-u   URsig",
    "PART       FS  mHS FA  THIC    LOAD-ID PHA LIM    angle    eps-c    sig-c    sig-u   URsig",
    "PART      mFS   HS FA  THIC    LOAD-ID PHA LIM    angle    eps-c    sig-c    sig-u   URsig",
    "PART      mFS  mHS FA  THIC    LOAD-ID PHA LIM    angle    eps-c    sig-c    sig-u   URsig",
};

std::string title(int fa) {
  if (fa < 0) return "maxUR face Concrete Stresses : TABLE UR=CS, eps=(mm/m)";
  if (fa == 0) return "maxUR face Concrete Stresses : TABLE UR=CS  FA=ALL, eps=(mm/m)";
  return std::string("maxUR face Concrete Strains  : TABLE UR=CS  FA=") + static_cast<char>('0' + fa % 10) +
         "  eps=(mm/m)";
}

}  // namespace

void TABLE_MAX_CS(int& ireq) {
  if (!ur::has_strength_cases()) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  ur::print_heading(title(r.fa), kHeadings[static_cast<std::size_t>(sk)], r.fm ? 100 : 0, ur::FORCE_NAMES_9);

  const ur::Range2 range = ur::part_range();
  const ur::CaseFilter cases(r);
  ur::PeakStore st(2, 5);
  if (r.fm) st.keep_forces();
  // The sections' evaluations run on the design threads: each with its own scratch. A case
  // whose layered solution failed is evaluated too: its groups carry U_FAI, so the row shows
  // the failure rather than a pass on the zero strains it left.
  const bool evaluated = ur::collect(
      st, range, kTableUrCsName, cases,
      [&](const ur::Current& cur, int c, std::size_t s) {
        std::array<int, 4> flags{};
        ConcreteBlock b{};
        CON_UR_SEC(c, design_case_ls(c), design_case_dtl(c), flags, b);
        std::array<double, 8> forces{};
        bool have = false;
        for (int g = 0; g < 4; ++g) {
          if (!st.offer(s, g / 2, &b[static_cast<std::size_t>(5 * g)], c) || !st.forces_kept()) continue;
          if (!have) forces = cur.forces(c);
          have = true;
          st.set_forces(s, g / 2, forces);
        }
      },
      true);
  if (!evaluated) return;

  ur::plan_rows(st, range, sk, r.fa, {1, 2}, [&](const ur::RowRef& row) {
    plat::Line& l = table_row();
    static constexpr float kZero[5] = {0, 0, 0, 0, 0};
    const float* v = kZero;
    int c = 0, f = row.f, h = row.h;
    float thick = row.sec >= 0 ? st.sec(static_cast<std::size_t>(row.sec)).thick : 0.0f;
    if (!row.empty()) {
      const std::size_t s = static_cast<std::size_t>(row.sec);
      v = st.values(s, row.pos);
      c = st.peak_case(s, row.pos);
      f = st.sec(s).f;
      h = st.sec(s).h;
    }
    const double u = v[4];
    if (!(u > r.tv)) return;
    l << plat::A(range.part, 8) << plat::I(5, f) << plat::I(5, h) << plat::I(3, row.label) << plat::F(6, 3, thick);
    if (c > 0) {
      ur::put_case(l, c, 11);
    } else {
      ur::put_empty_case(l, 11);
    }
    l << plat::F(9, 3, v[0]) << plat::F(9, 3, v[1]);
    ur::put_round(l, 9, v[2]);
    ur::put_round(l, 9, v[3]);
    l << plat::F(8, 2, u);
    if (c > 0) {
      ur::put_mark(l, u, 91);
      // The forces of the peak case were kept as it was found.
      if (r.fm) ur::put_forces(l, 93, 9, st.forces(static_cast<std::size_t>(row.sec), row.pos));
    }
    table_print(l);
  });
  MESS_SEP();
}

}  // namespace ktr
