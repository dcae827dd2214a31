// The concrete tables of the General Method, read from the GM result file (unit 37) instead of
// a check kernel: TABLE UR=CS (compressive stresses, TABLE_MAX_CS_GM) and UR=FR (tensile
// strains, TABLE_MAX_TS_GM), each with three positions per section: face 1, the interior
// layers and face 2.
#include <array>
#include <bit>
#include <string>

#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_results.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

namespace ktr {

namespace {

struct GmSlotTable {
  std::string_view name;       // location labels name, name1 .. name14
  std::string_view code;       // "CS" or "FR"
  std::string_view title;      // up to "TABLE UR=xx"
  std::array<std::string_view, 4> headings;
  int nv;                      // values per slot (UR last)
  std::array<int, 3> first;    // first record word of each slot's values
  std::array<int, 4> decimals; // F8.d of each value
  int mark_col;                // "**"
  int names_col;               // force names in the heading
  int forces_col;              // 7-wide whole-number forces
};

constexpr GmSlotTable kCs{
    "TABLE_MAX_CS_GM", "CS", "maxUR Concrete compressive Stresses (GM) : TABLE UR=CS",
    {"PART        FS  HS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   sig-c   sig-u   URsig",
     "PART        FS mHS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   sig-c   sig-u   URsig",
     "PART       mFS  HS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   sig-c   sig-u   URsig",
     "PART       mFS mHS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   sig-c   sig-u   URsig"},
    4, {4, 11, 18}, {3, 0, 0, 3}, 82, 89, 84};

constexpr GmSlotTable kFr{
    "TABLE_MAX_TS_GM", "FR", "maxUR Concrete tensile Strains (GM) : TABLE UR=FR",
    {"PART        FS  HS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   eps-u   UReps",
     "PART        FS mHS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   eps-u   UReps",
     "PART       mFS  HS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   eps-u   UReps",
     "PART       mFS mHS  FA  THIC  LOAD-ID   PHA  LIM   eps-c   eps-u   UReps"},
    3, {26, 33, 40}, {3, 3, 3, 0}, 73, 80, 75};

constexpr std::string_view kForceNames7 = "N1     N2    N12     M1     M2    M12     V1     V2";

void gm_slot_table(int& ireq, const GmSlotTable& t) {
  if (!ur::has_strength_cases()) return;
  if (!plat::unit_is_open(RES_UNIT)) {
    MessBuf& mb = mess_buf();
    mb.set(2, std::string("***ERROR: TABLE UR=").append(t.code).append(" is ordered but no GM-result-file is available"));
    mb.set(3, "          because an old DEC-file is attached");
    mb.set(4, "          Hint: make a new DEC-file if GM-results are wanted");
    ERROR_STOP(4);
  }
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  std::string title(t.title);
  if (r.fa < 0) {
    title += ", eps=(mm/m)";
  } else if (r.fa == 0) {
    title += "  FA=ALL, eps=(mm/m)";
  } else {
    title += "  FA=";
    title += static_cast<char>('0' + r.fa % 10);
    title += "  eps=(mm/m)";
  }
  ur::print_heading(title, t.headings[static_cast<std::size_t>(sk)], r.fm ? t.names_col : 0, kForceNames7);

  std::string where = std::string("    subr. ").append(t.name).append(" ");
  where.resize(80, ' ');
  const ur::Range2 range = ur::part_range();
  ur::CaseFilter cases(r);
  ur::GmGaps gaps;
  gaps.drop(cases);
  ur::PeakStore st(3, t.nv);
  GmResultRecord rec{};
  std::array<float, 4> g{};
  // A case whose shell design failed is taken like any other: its record holds U_FAI in the
  // URc (UReps) words, so it can govern and its row says the design failed.
  const bool evaluated = ur::collect(st, range, t.name, cases, [&](const ur::Current&, int c, std::size_t s) {
    const int n = st.sec(s).idx;
    const int ios = gm_result_read(n, c, rec);
    if (ios != 0) READ_ERR(RES_UNIT, gm_result_number(n, c), ios, where);
    for (int p = 0; p < 3; ++p) {
      for (int k = 0; k < t.nv; ++k)
        g[static_cast<std::size_t>(k)] = std::bit_cast<float>(rec[static_cast<std::size_t>(t.first[static_cast<std::size_t>(p)] + k)]);
      st.offer(s, p, g.data(), c);
    }
  });
  if (!evaluated) {
    if (gaps.any()) {
      gaps.print();
      MESS_SEP();
    }
    return;
  }

  ur::plan_rows(st, range, sk, r.fa, {1, 0, 2}, [&](const ur::RowRef& row) {
    static constexpr float kZero[4] = {0, 0, 0, 0};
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
    const double u = v[t.nv - 1];
    if (!(u > r.tv)) return;
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(6, f) << plat::I(4, h) << plat::I(4, row.label) << plat::F(6, 3, thick)
      << plat::X(2);
    if (c > 0) {
      l << plat::A(ur::case_id(c), 9) << plat::A(ur::case_pha(c), 4) << plat::X(2) << plat::A(ur::case_ls_word(c), 3);
    } else {
      l << "      *  " << "  * " << plat::X(2) << " * ";
    }
    for (int k = 0; k < t.nv; ++k) l << plat::F(8, t.decimals[static_cast<std::size_t>(k)], v[k]);
    if (c > 0) {
      ur::put_mark(l, u, t.mark_col);
      if (r.fm) {
        // The peak section is read again only for the forces of a printed row.
        GET_DSEC(st.sec(static_cast<std::size_t>(row.sec)).idx, ur::location(t.name, row.site, ""));
        ur::put_forces(l, t.forces_col, 7, ur::case_forces(c));
      }
    }
    table_print(l);
  });
  gaps.print();
  MESS_SEP();
}

}  // namespace

void TABLE_MAX_CS_GM(int& ireq) { gm_slot_table(ireq, kCs); }

void TABLE_MAX_TS_GM(int& ireq) { gm_slot_table(ireq, kFr); }

}  // namespace ktr
