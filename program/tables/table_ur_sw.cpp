// TABLE UR=SW: the peak ratio of the principal tensile stress of the uncracked section to its
// allowed stress, over both faces and the CRW design cases, per section, F-section, H-section
// or part. The allowed stress comes from the section's concrete set and the case's crack-width
// set, so the table has rows under NS3473 and QVR-ST-C502 only.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "program/checks/crack_geometry.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/checks/design_records.h"
#include "program/checks/kernel_util.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

namespace ktr {

namespace {

constexpr std::string_view kTableUrSwName = "TABLE_MAX_SW";
constexpr std::string_view kTitle = "maxUR face uncracked tensile stresses  : TABLE UR=SW, sig=(kPa)";
constexpr float kStart = -1000000.0f;

constexpr std::array<std::string_view, 4> kTableUrSwHeadings = {
    "PART       FS   HS FA  THIC    LOAD-ID PHA LIM    angle    sig-c    sig-u   URsig",
    "PART       FS  mHS FA  THIC    LOAD-ID PHA LIM    angle    sig-c    sig-u   URsig",
    "PART      mFS   HS FA  THIC    LOAD-ID PHA LIM    angle    sig-c    sig-u   URsig",
    "PART      mFS  mHS FA  THIC    LOAD-ID PHA LIM    angle    sig-c    sig-u   URsig",
};

// face, angle, sig-c, sig-u, URsig
using SwPeak = std::array<float, 5>;

SwPeak sw_candidate(const float forces[6], double sig_uk, double sig_u0) {
  float sig[4], dir[4], parts[8];
  FACE_PSTR(forces, sig, dir, parts);
  SwPeak best{};
  double best_ratio = 0.0;
  for (int i = 0; i < 4; ++i) {
    const double lim = ur::sw_limit(parts[i], parts[4 + i], sig_uk, sig_u0);
    const double ratio = sig[i] / lim;
    if (i == 0 || ratio > best_ratio) {
      best_ratio = ratio;
      best = {static_cast<float>(i < 2 ? 1 : 2), dir[i], sig[i], static_cast<float>(lim), static_cast<float>(ratio)};
    }
  }
  return best;
}

}  // namespace

void TABLE_MAX_SW(int& ireq) {
  if (LS_COUNTS()[4] < 1) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  ur::print_heading(kTitle, kTableUrSwHeadings[static_cast<std::size_t>(sk)], r.fm ? 92 : 0, ur::FORCE_NAMES_9);
  const DesignCode code = D_COD();
  if (!design_code().allowed_stress) {  // no allowed stress defined: no rows
    MESS_SEP();
    return;
  }

  const ur::Range2 range = ur::part_range();
  const std::vector<int> cases = ur::crw_cases(r);
  ur::PeakStore st(1, 1);  // the designed sections; the values live in `peak`
  std::vector<SwPeak> peak;
  std::vector<int> peak_case;
  double sig_uk = 0.0, sig_u0 = 0.0, k = 1.0, ftn = 0.0, mfs = 0.0;
  std::size_t last = static_cast<std::size_t>(-1);
  const DecTables& t = dec_tables();
  // KT of the crack-width sets the current section's cases name (the set found depends on the
  // section): looked up once per set and section.
  std::vector<std::pair<int, double>> kt_of;
  ur::collect_cases(st, range, ur::location(kTableUrSwName, 1), cases, [&](const ur::Current& at, int c, std::size_t s) {
    if (s != last) {  // first case of a new section: its concrete set and size factor
      last = s;
      peak.push_back({kStart, kStart, kStart, kStart, kStart});
      peak_case.push_back(0);
      const auto& sc = at.section();
      if (code == DCOD_NS3473) {
        const CmpnsRec& cc = kernel::concrete_set(cmpns_table(), sc->concrete_set(), CMPNS_RET);
        ftn = cc.word_f(CmpnsRec::FTN);
        mfs = cc.word_f(CmpnsRec::MFS);
      } else {
        const CmposRec& cc = kernel::concrete_set(cmpos_table(), sc->concrete_set(), CMPOS_RET);
        ftn = cc.word_f(CmposRec::FTN);
        mfs = cc.word_f(CmposRec::MFS);
      }
      k = std::max(1.5 - static_cast<double>(sc->thickness()), 1.0);
      kt_of.clear();
    }
    if (c < 1 || c > static_cast<int>(t.dres.size())) return;
    const DresRec& d = t.dres[static_cast<std::size_t>(c - 1)];
    const int id = dres::i(d, dres::kCrack);
    auto known = std::find_if(kt_of.begin(), kt_of.end(), [&](const auto& e) { return e.first == id; });
    if (known == kt_of.end()) {
      double kt = 1.0;
      if (code == DCOD_NS3473) {
        CrwnsValues v{};
        CRWNS_RET(id, 1, v);
        kt = v[0];
      } else {
        CrwosValues v{};
        CRWOS_RET(id, 1, v);
        kt = v[0];
      }
      kt_of.emplace_back(id, kt);
      known = kt_of.end() - 1;
    }
    const double kt = known->second;
    sig_uk = k * ftn / (kt * mfs);
    sig_u0 = sig_uk / k;
    float forces[6];
    for (int j = 0; j < 6; ++j) forces[j] = dres::f(d, dres::kForces + j);
    auto offer = [&](const float* fo) {
      const SwPeak cand = sw_candidate(fo, sig_uk, sig_u0);
      if (cand[4] > peak[s][4]) {
        peak[s] = cand;
        peak_case[s] = c;
      }
    };
    offer(forces);
    if (dres::has_effects(d) && c <= static_cast<int>(t.tres.size())) {
      const TresRec& tr = t.tres[static_cast<std::size_t>(c - 1)];
      for (int j = 0; j < 6; ++j) forces[j] += tres::f(tr, tres::effects(0) + j);
      offer(forces);
    }
  }, false);
  // Sections without a selected case joined the store but not `peak`.
  peak.resize(st.size(), {kStart, kStart, kStart, kStart, kStart});
  peak_case.resize(st.size(), 0);

  auto print = [&](long long sec, int f, int h, std::string_view empty_id) {
    static constexpr SwPeak kZero{};
    const SwPeak* v = &kZero;
    int c = 0, face = 0;
    float thick = 0.0f;
    if (sec >= 0) {
      const std::size_t s = static_cast<std::size_t>(sec);
      v = &peak[s];
      c = peak_case[s];
      f = st.sec(s).f;
      h = st.sec(s).h;
      thick = st.sec(s).thick;
      face = c > 0 ? static_cast<int>((*v)[0]) : static_cast<int>(std::lround((*v)[0]));
    }
    const double u = (*v)[4];
    if (!(u > r.tv)) return;
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(5, f) << plat::I(5, h) << plat::I(3, face) << plat::F(6, 3, thick);
    if (c > 0) {
      ur::put_case(l, c, 11);
    } else {
      put_right(l, 11, empty_id);
      l << "  * " << "  * ";
    }
    l << plat::F(9, 3, (*v)[1]);
    ur::put_round(l, 9, (*v)[2]);
    ur::put_round(l, 9, (*v)[3]);
    // A ratio that rounds to zero is printed as 0.00: a compressed face has no tension to
    // compare, and "-0.00" reads as a result of its own.
    l << plat::F(8, 2, std::fabs(u) < 0.005 ? 0.0 : u);
    if (c > 0) {
      ur::put_mark(l, u, 83);
      if (r.fm) ur::put_forces(l, 85, 9, ur::case_forces(c));
    }
    table_print(l);
  };
  auto peak_row = [&](std::size_t s, int site) {
    // The row's values are in memory; the section is read again only for its FM= forces.
    if (r.fm) GET_DSEC(st.sec(s).idx, ur::location(kTableUrSwName, site));
    print(static_cast<long long>(s), 0, 0, "");
  };

  const std::size_t n = st.size();
  if (sk == 0) {
    for (std::size_t s = 0; s < n; ++s) {
      if (peak_case[s] > 0) {
        peak_row(s, 3);
      } else {
        print(static_cast<long long>(s), 0, 0, "         ");
      }
    }
  } else {
    // Grouped: the earlier section keeps a tie; a group starts at 0.
    auto group = [&](const std::vector<std::size_t>& order, std::size_t from, std::size_t to, int f, int h) {
      long long best = -1;
      float u = 0.0f;
      for (std::size_t q = from; q < to; ++q) {
        const std::size_t s = order[q];
        if (peak_case[s] > 0 && peak[s][4] > u) {
          u = peak[s][4];
          best = static_cast<long long>(s);
        }
      }
      if (best >= 0) {
        peak_row(static_cast<std::size_t>(best), sk == 1 ? 7 : sk == 2 ? 11 : 14);
      } else if (sk != 1) {
        print(-1, f, h, sk == 3 ? "       * " : "         ");
      }
    };
    ur::for_groups(
        sk, range, n, [&](std::size_t s) { return st.sec(s).f; }, [&](std::size_t s) { return st.sec(s).h; }, group);
  }
  MESS_SEP();
}

}  // namespace ktr
