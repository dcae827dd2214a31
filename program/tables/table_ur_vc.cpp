// TABLE UR=VC and UR=CC: the peak utilization of the concrete shear checks (tensile failure,
// strut compression) per section, F-section, H-section or part, over the ULS and ALS cases.
#include <array>
#include <string>
#include <vector>

#include "program/checks/shear_checks.h"
#include "program/projectfiles/design_case_table.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

struct ShearTable {
  std::string_view name;
  int mode;
  std::string_view title;
  std::string_view capacity;  // right-aligned in the heading's capacity column
};

constexpr std::array<std::string_view, 4> kColumns = {
    "PART       FS   HS    LOAD-ID PHA LIM     alfa     Valfa",
    "PART       FS  mHS    LOAD-ID PHA LIM     alfa     Valfa",
    "PART      mFS   HS    LOAD-ID PHA LIM     alfa     Valfa",
    "PART      mFS  mHS    LOAD-ID PHA LIM     alfa     Valfa",
};

void shear_table(int& ireq, const ShearTable& t) {
  if (!ur::has_ultimate_cases()) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, t.title);
  MESS_PRI(3);
  plat::Line& head = table_row();
  head << kColumns[static_cast<std::size_t>(sk)];
  put_right(head, 10, t.capacity);
  head << "      UR";
  if (r.fm) {
    ur::pad_to(head, 85);
    head << ur::FORCE_NAMES_9;
  }
  table_print(head);

  const ur::Range2 range = ur::part_range();
  const ur::CaseFilter cases(r, 2);
  const int nd = cases.count();
  struct Peak {
    int c = 0, f = 0, h = 0;
    std::array<float, 4> v{};  // alfa, Valfa, capacity, UR
    std::array<double, 8> forces{};
  } pk;
  // Each section's own peak over its cases, found on the design threads; the group's peak
  // takes them in walk order (the first of equal peaks, as a running peak would).
  ur::walk_groups<Peak>(
      range, sk, ur::location(t.name, sk + 1),
      [&](const ur::Current& cur, Peak& p) {
        const auto& sc = cur.section();
        std::array<float, 5> out{};
        for (int c = 1; c <= nd; ++c) {
          if (!cases(c)) continue;
          cur.take_case(c);
          out = {};  // a code without a shear kernel leaves the result as it finds it
          SHE_UR_SEC(c, t.mode, out);
          if (!(out[3] > p.v[3])) continue;
          p.v = {out[0], out[1], out[2], out[3]};
          p.c = c;
          p.f = sc->f_section();
          p.h = sc->h_section();
          p.forces = cur.forces(c);
        }
      },
      [&] { pk = Peak{}; },
      [&](Peak&& own) {
        if (own.v[3] > pk.v[3]) pk = own;
      },
      [&](int f, int h) {
        const bool found = pk.c > 0;
        if (!(static_cast<double>(pk.v[3]) > r.tv)) return;
        plat::Line& l = table_row();
        l << plat::A(range.part, 8) << plat::I(5, found ? pk.f : f) << plat::I(5, found ? pk.h : h);
        if (found) {
          ur::put_case(l, pk.c, 11);
        } else {
          ur::put_empty_case(l, 11);
        }
        l << plat::F(9, 3, pk.v[0]) << plat::F(10, 3, pk.v[1]) << plat::F(10, 3, pk.v[2]) << plat::F(8, 2, pk.v[3]);
        if (found) {
          ur::put_mark(l, pk.v[3], 76);
          if (r.fm) ur::put_forces(l, 78, 9, pk.forces);
        }
        table_print(l);
      });
  MESS_SEP();
}

}  // namespace

void TABLE_MAX_VC(int& ireq) {
  shear_table(ireq, ShearTable{"TABLE_MAX_VC", 1, "maxUR concrete shear tensile failure : TABLE UR=VC", "Vcd"});
}

void TABLE_MAX_CC(int& ireq) {
  shear_table(ireq, ShearTable{"TABLE_MAX_CC", 2, "maxUR Concrete shear Compression failure : TABLE UR=CC", "Vccd"});
}

}  // namespace ktr
