// The tightness peak tables of the CRW design cases: UR=CZ (compression-zone depth). The
// frame (warning blocks, heading with the TV= threshold line, scan with the retained peak per
// section, the SK= variants, the common columns and the force line) is shared by the
// tightness tables.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "program/common/tight.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"
#include "program/checks/tight_checks.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

constexpr int kTightId = 196;  // DEPR_ARR byte offset of the case's TIGHT identity
constexpr std::array<std::string_view, 4> kCommon = {
    "PART       FS   HS  THIC    LOAD-ID PHA LIM",
    "PART       FS  mHS  THIC    LOAD-ID PHA LIM",
    "PART      mFS   HS  THIC    LOAD-ID PHA LIM",
    "PART      mFS  mHS  THIC    LOAD-ID PHA LIM",
};
constexpr std::string_view kTableUrTightForceNames = "N1       N2      N12       M1       M2      M12       V1       V2";

struct TightTable {
  std::string_view code;   // "CZ"
  std::string_view name;   // "TABLE_MAX_TCZ"
  std::string_view closing;
  std::string_view title;
  std::array<std::string, 4> heading;  // by SK=
  int nv;                    // results kept per section; the UR is the last
  int names_col;             // FM= force names from this column
  std::string_view names = kTableUrTightForceNames;
  int mark_col;              // "**" here, forces two columns later
  double mark = ur::UR_MARK;
  int force_w = 9;
  std::array<int, 4> force_block{0, 0, 0, 0};  // the force-factor block of the force line, by SK=
  std::array<int, 4> sites{2, 4, 6, 8};        // print labels by SK=
  float start = 0.0f;        // kept results and grouped peaks start here
  bool a_ties_later = false; // SK=A: a later section wins a tie (and may be caseless)
  // The results of case c of the current section with TIGHT set t.
  std::function<void(int c, const TightValues& t, float* out)> kernel;
  // Whether the candidate replaces the kept results (default: UR >= kept UR and >= TV=).
  std::function<bool(const float* cand, const float* kept, double tv)> retain;
  // The table's columns from column 44.
  std::function<void(plat::Line& l, const float* v)> columns_of;
};

void warn(std::string_view code, std::string_view what, std::string_view closing) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, std::string(" ***Warning: TABLE UR=") + std::string(code) + " is given but " + std::string(what));
  mb.set(3, closing);
  MESS_PRI(3);
  run_info().warnings += 1;
}

void print_tight_table(int& ireq, const TightTable& tt) {
  if (ktr::tight_table().count() < 1) {
    warn(tt.code, "no TIGHT statements are found:", tt.closing);
    return;
  }
  if (LS_COUNTS()[4] < 1) {
    warn(tt.code, "no DECAS LS=CRW is found:", tt.closing);
    return;
  }
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  {
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.blank(2);
    mb.set(3, tt.title);
    int line = 4;
    if (r.tv != -1.0e6f) {
      plat::Line l;
      l << "Print threshold value,   UR >= " << plat::F(5, 3, r.tv);
      mb.set(line++, l);
    }
    plat::Line h;
    h << tt.heading[static_cast<std::size_t>(sk)];
    if (r.fm) {
      ur::pad_to(h, tt.names_col);
      h << tt.names;
    }
    mb.set(line, h);
    MESS_PRI(line);
  }

  const ur::Range2 range = ur::part_range();
  std::vector<int> cases;
  for (int c : ur::crw_cases(r))
    if (DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(kTightId) > 0) cases.push_back(c);
  const std::size_t nv = static_cast<std::size_t>(tt.nv);
  struct Row {
    int f, h, idx, c;
    float thick;
  };
  std::vector<Row> rows;  // the designed sections, F outer, H inner
  std::vector<float> val;
  const std::string scan = ur::location(tt.name, 1);
  if (!range.empty()) {
    // Each section's peak made apart on the design threads, joined in walk order.
    struct Own {
      Row row{};
      std::vector<float> val;
    };
    ur::each_designed<Own>(
        ur::indexed_sections(range), scan,
        [&](const ur::Current& cur, Own& own) {
          const auto& sc = cur.section();
          own.row = Row{sc->f_section(), sc->h_section(), cur.idx(), 0, sc->thickness()};
          std::vector<float>& v = own.val;
          v.assign(nv, tt.start);
          std::vector<float> out(nv);
          TightValues set{};
          for (int c : cases) {
            cur.take_case(c);
            TIGHT_RET(DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(kTightId), set);
            std::fill(out.begin(), out.end(), 0.0f);
            tt.kernel(c, set, out.data());
            const float u = out[nv - 1];
            if (tt.retain ? tt.retain(out.data(), v.data(), r.tv) : (u >= v[nv - 1] && u >= r.tv)) {
              std::copy(out.begin(), out.end(), v.begin());
              own.row.c = c;
            }
          }
        },
        [&](Own&& own) {
          rows.push_back(own.row);
          val.insert(val.end(), own.val.begin(), own.val.end());
        });
  }

  auto print = [&](std::size_t s, int site) {
    const Row& row = rows[s];
    const float* v = &val[s * nv];
    std::array<double, 8> forces{};
    if (r.fm) {
      // The row's values are in memory; the section is read again only for its FM= forces.
      const ur::Current again = ur::read_section(row.idx, ur::location(tt.name, site));
      forces = again.forces(row.c, tt.force_block[static_cast<std::size_t>(sk)]);
    }
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(5, row.f) << plat::I(5, row.h) << plat::F(6, 3, row.thick);
    ur::put_rjust(l, 11, ur::case_id(row.c));
    l << plat::A(ur::case_pha(row.c), 4) << " CRW";
    tt.columns_of(l, v);
    const bool marked = v[nv - 1] > tt.mark;
    if (marked || r.fm) ur::pad_to(l, tt.mark_col);
    if (marked) l << "**";
    if (r.fm) ur::put_forces(l, tt.mark_col + 2, tt.force_w, forces);
    table_print(l);
  };

  const std::size_t n = rows.size();
  if (sk == 0) {
    for (std::size_t s = 0; s < n; ++s)
      if (rows[s].c > 0) print(s, tt.sites[0]);
  } else {
    const int site = tt.sites[static_cast<std::size_t>(sk)];
    const bool ge = sk == 3 && tt.a_ties_later;
    auto group = [&](const std::vector<std::size_t>& order, std::size_t from, std::size_t to, int, int) {
      long long best = -1;
      float u = tt.start;
      for (std::size_t q = from; q < to; ++q) {
        const std::size_t s = order[q];
        const float w = val[s * nv + nv - 1];
        if (ge ? w >= u : w > u) {
          u = w;
          best = static_cast<long long>(s);
        }
      }
      if (best >= 0 && rows[static_cast<std::size_t>(best)].c > 0) print(static_cast<std::size_t>(best), site);
    };
    ur::for_groups(
        sk, range, n, [&](std::size_t s) { return rows[s].f; }, [&](std::size_t s) { return rows[s].h; }, group);
  }
  MESS_SEP();
}

}  // namespace

void TABLE_MAX_TCZ(int& ireq) {
  TightTable tt;
  tt.code = "CZ";
  tt.name = "TABLE_MAX_TCZ";
  tt.closing = "             no table is written. ";
  tt.title = "Peak tightness UR based on compression zone thickness: TABLE UR=CZ  (m) ";
  for (std::size_t k = 0; k < 4; ++k) tt.heading[k] = std::string(kCommon[k]) + "    CZ CZ-req  FA      UR";
  tt.nv = 4;
  tt.names_col = 79;
  tt.mark_col = 70;
  tt.kernel = [](int c, const TightValues& t, float* out) {
    std::array<float, 4> z{};
    TIGHT_CZ(c, t, z);
    std::copy(z.begin(), z.end(), out);
  };
  tt.columns_of = [](plat::Line& l, const float* v) {
    l << plat::F(6, 3, v[0]) << plat::F(7, 3, v[1]);
    ur::put_round(l, 4, v[2]);
    l << plat::F(8, 3, v[3]);
  };
  print_tight_table(ireq, tt);
}

}  // namespace ktr

namespace ktr {

void TABLE_MAX_TCW(int& ireq) {
  TightTable tt;
  tt.code = "CT";
  tt.name = "TABLE_MAX_TCW";
  tt.closing = "             no table is written. ";
  tt.title = "Peak tightness UR based on crackwidths: TABLE UR=CT  (W=mm)   ";
  for (std::size_t k = 0; k < 4; ++k)
    tt.heading[k] = std::string(kCommon[k]) + "      W1      W2      We      Wu      UR";
  tt.nv = 5;  // W1, W2, We, Wu, UR (the governing face is not printed)
  tt.names_col = 94;
  tt.mark_col = 85;
  tt.force_block = {1, 0, 0, 0};
  tt.a_ties_later = true;
  tt.kernel = [](int c, const TightValues& t, float* out) {
    std::array<float, 6> w{};
    TIGHT_CW(c, t, w);
    std::copy(w.begin() + 1, w.end(), out);
  };
  tt.columns_of = [](plat::Line& l, const float* v) {
    l << plat::F(8, 3, v[0]) << plat::F(8, 3, v[1]);
    if (v[2] > 0.0f) {
      l << plat::F(8, 3, v[2]);
    } else {
      l << "       *";
    }
    l << plat::F(8, 3, v[3]) << plat::F(8, 3, v[4]);
  };
  print_tight_table(ireq, tt);
}

void TABLE_MAX_TAC(int& ireq) {
  TightTable tt;
  tt.code = "NC";
  tt.name = "TABLE_MAX_TAC";
  tt.closing = "             no NC table is written. ";
  tt.title = "Peak tightness UR Normal Criteria TABLE UR=NC  ";
  for (std::size_t k = 0; k < 4; ++k) tt.heading[k] = std::string(kCommon[k]) + " CRI  FA       UR";
  tt.nv = 3;  // criterion (1 compression zone, 2 crack widths), face, UR
  tt.names_col = 71;
  tt.mark_col = 62;
  tt.force_block = {1, 1, 1, 1};
  tt.kernel = [](int c, const TightValues& t, float* out) {
    std::array<float, 4> z{};
    TIGHT_CZ(c, t, z);
    if (z[3] < 1.0f) {
      out[0] = 1.0f;
      out[1] = z[2];
      out[2] = z[3];
      return;
    }
    std::array<float, 6> w{};
    TIGHT_CW(c, t, w);
    out[0] = 2.0f;
    out[1] = w[0];
    out[2] = w[5];
  };
  // A compression-zone candidate needs a strictly greater UR, a crack-width one an equal UR.
  tt.retain = [](const float* cand, const float* kept, double tv) {
    const bool by_cz = cand[0] == 1.0f;
    return (by_cz ? cand[2] > kept[2] : cand[2] >= kept[2]) && cand[2] >= tv;
  };
  tt.columns_of = [](plat::Line& l, const float* v) {
    l << (v[0] == 1.0f ? "  CZ" : "  CT");
    ur::put_round(l, 4, v[1]);
    l << plat::F(9, 3, v[2]);
  };
  print_tight_table(ireq, tt);
}

void TABLE_MAX_TMS(int& ireq) {
  TightTable tt;
  tt.code = "MS";
  tt.name = "TABLE_MAX_TMS";
  tt.closing = "             no MS table is written. ";
  tt.title = "Peak tightness UR based on membrane stresses: TABLE UR=MS, sig=(kPa) ";
  for (std::size_t k = 0; k < 4; ++k)
    tt.heading[k] = std::string(kCommon[k]) + (k == 3 ? "     N_max" : "     N-max") +
                    "   sig-max     sig-u  sig-diff        UR";
  tt.nv = 5;  // N-max, sig-max, sig-u, sig-diff, UR
  tt.names_col = 103;
  tt.names = "N1      N2     N12      M1      M2     M12      V1      V2";
  tt.mark_col = 95;
  tt.mark = 1.0;
  tt.force_w = 8;
  tt.force_block = {1, 1, 1, 1};
  tt.sites = {2, 4, 6, 7};
  tt.start = -1.0e6f;
  tt.kernel = [](int c, const TightValues& t, float* out) {
    std::array<float, 5> m{};
    TIGHT_MS(c, t, m);
    std::copy(m.begin(), m.end(), out);
  };
  tt.retain = [](const float* cand, const float* kept, double tv) { return cand[4] > kept[4] && cand[4] >= tv; };
  tt.columns_of = [](plat::Line& l, const float* v) {
    for (int k = 0; k < 4; ++k) l << plat::F(10, 0, v[k]);
    l << plat::F(10, 3, v[4]);
  };
  print_tight_table(ireq, tt);
}

}  // namespace ktr
