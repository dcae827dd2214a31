// TABLE UR=CW: the peak crack-width utilization W / Wu per section, F-section, H-section or
// part at the section faces, over the CRW design cases, with the crack data of the peak.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "program/checks/crack_widths.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

constexpr std::string_view kTableUrCwName = "TABLE_MAX_CW";
constexpr int kVals = 7;  // crd, Srk, angle, eps-crw, W, Wu, UR

// Indexed by the SK= value, whose two bits choose the marked columns: 1 marks HS as grouped, 2
// marks FS, 3 both and 0 neither.
constexpr std::array<std::string_view, 4> kTableUrCwHeadings = {
    "PART       FS   HS FA  THIC    LOAD-ID PHA LIM   crd    Srk    angle  eps-crw      W     Wu     UR",
    "PART       FS  mHS FA  THIC    LOAD-ID PHA LIM   crd    Srk    angle  eps-crw      W     Wu     UR",
    "PART      mFS   HS FA  THIC    LOAD-ID PHA LIM   crd    Srk    angle  eps-crw      W     Wu     UR",
    "PART      mFS  mHS FA  THIC    LOAD-ID PHA LIM   crd    Srk    angle  eps-crw      W     Wu     UR",
};
constexpr std::string_view kForceNames =
    "          N1      N2     N12      M1      M2     M12     V1     V2";

// Writes the face as a single digit, so fa must already be reduced to -1..2 as the caller does.
std::string table_ur_cw_title(int fa) {
  if (fa < 0) return "maxUR face Crack Widths: TABLE UR=CW, eps=(mm/m), W=(mm)";
  if (fa == 0) return "maxUR face Crack Widths: TABLE UR=CW  FA=ALL, eps=(mm/m), W=(mm)";
  return std::string("maxUR face Crack Widths: TABLE UR=CW  FA=") + static_cast<char>('0' + fa) +
         "  eps=(mm/m), W=(mm)";
}

}  // namespace

// Works in two stages: the CRW cases of all sections are evaluated and the peak of each face is
// kept in the store, then the rows are chosen from that store by section or by group. Printing
// evaluates nothing again.
void TABLE_MAX_CW(int& ireq) {
  // Leaves before the request is made current or a heading is printed, so a run without CRW cases
  // gets no empty table.
  if (LS_COUNTS()[4] < 1) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  const int fa = (r.fa >= 0 && r.fa <= 2) ? r.fa : -1;
  ur::print_heading(table_ur_cw_title(fa), kTableUrCwHeadings[static_cast<std::size_t>(sk)], r.fm ? 99 : 0, kForceNames);

  const ur::Range2 range = ur::part_range();
  const std::vector<int> cases = ur::crw_cases(r);
  ur::PeakStore st(2, kVals);
  // Must precede the collection, because the callback asks forces_kept() before it saves forces.
  if (r.fm) st.keep_forces();
  // The sections' evaluations run on the design threads: each with its own scratch.
  ur::collect_cases(
      st, range, ur::location(kTableUrCwName, 1), cases,
      [&](const ur::Current& cur, int c, std::size_t s) {
        std::array<int, 4> flags{};
        CrackBlock blk{};
        std::array<float, 4> ec{};
        CRW_SEC(c, flags, blk, ec);
        // A failed layered solution gives no crack widths, only U_FAI in each group's UR word
        // (flags 0): its groups are offered with that UR and no crack data.
        const bool failed = ur::case_failed(cur, c);
        // Without a positive flag there is nothing to offer. A failed case has flags of 0 too, so
        // it is let through explicitly.
        if (!failed && std::none_of(flags.begin(), flags.end(), [](int k) { return k > 0; })) return;
        std::array<double, 8> forces{};
        bool have = false;
        for (int g = 0; g < 4; ++g) {
          // Each group takes ten words, so group 3 starts at word 30. Groups 0 and 1 belong to
          // face index 0 and groups 2 and 3 to face index 1, hence g / 2 below.
          const float* w = &blk[static_cast<std::size_t>(10 * g)];
          // The strain is what remains after two parts are deducted: 1.2 - (0.3 + 0.1) = 0.8. UR
          // must stay last, where the print step reads it as v[6].
          float v[kVals] = {w[1], w[2], w[3], w[4] - (w[5] + w[6]), w[7], w[8], w[9]};
          if (failed) v[3] = 0.0f;
          if (!st.offer(s, g / 2, v, c) || !st.forces_kept()) continue;
          // Forces are fetched when the first group of this case is accepted, then reused for its
          // other groups.
          if (!have) forces = cur.forces(c);
          have = true;
          st.set_forces(s, g / 2, forces);
        }
      },
      true, true);

  // Prints one row, or none. With a peak, the position and thickness of its section replace those
  // passed in; without one, the passed values stand beside zeros.
  auto print = [&](long long sec, int face, int fa_col, int f, int h, float thick) {
    static constexpr float kZero[kVals] = {};
    const float* v = kZero;
    int c = 0;
    if (sec >= 0 && face >= 0 && st.peak_case(static_cast<std::size_t>(sec), face) > 0) {
      const std::size_t s = static_cast<std::size_t>(sec);
      v = st.values(s, face);
      c = st.peak_case(s, face);
      f = st.sec(s).f;
      h = st.sec(s).h;
      thick = st.sec(s).thick;
    }
    const double u = v[6];
    // Written as a negation so that a NaN is dropped as well. A row without a peak has u = 0 and
    // appears only when the threshold is negative.
    if (!(u > r.tv)) return;
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(5, f) << plat::I(5, h) << plat::I(3, fa_col) << plat::F(6, 3, thick);
    if (c > 0) {
      ur::put_case(l, c, 11);
    } else {
      put_right(l, 11, "       * ");
      l << "  * " << " CRW";
    }
    l << plat::F(6, 3, v[0]) << plat::F(7, 3, v[1]) << plat::F(9, 3, v[2]) << plat::F(9, 3, v[3])
      << plat::F(7, 3, v[4]) << plat::F(7, 3, v[5]) << plat::F(7, 2, u);
    if (c > 0) {
      if (r.fm) {
        // The forces of the peak case were kept as it was found.
        const std::array<double, 8>& fo = st.forces(static_cast<std::size_t>(sec), face);
        ur::pad_to(l, 103);
        for (int k = 0; k < 6; ++k) ur::put_round(l, 8, fo[static_cast<std::size_t>(k)]);
        ur::put_round(l, 7, fo[6]);
        ur::put_round(l, 7, fo[7]);
      }
      if (u > ur::UR_MARK) {  // columns 102-103; with forces the second takes N1's first column
        // Padding first makes sure index 101 exists before the replacement. The marks overwrite
        // characters in place, so they must come after the forces or these would shift.
        ur::pad_to(l, 104);
        l.text().replace(101, 2, "**");
      }
    }
    table_print(l);
  };

  const std::size_t n = st.size();
  std::vector<int> passes;
  // FA=0 lists all rows for face 1 and then all for face 2, a given face makes one pass, and -1
  // makes one pass in which each row takes the worse face.
  if (fa == 0) {
    passes = {0, 1};
  } else if (fa > 0) {
    passes = {fa - 1};
  } else {
    passes = {-1};
  }
  if (sk == 0) {
    for (int p : passes) {
      for (std::size_t s = 0; s < n; ++s) {
        const ur::PeakStore::Sec& e = st.sec(s);
        // On equal ratios the second face wins, so 0.70 on both prints face 2. The face column
        // shows 0 when that face has no peak case.
        const int face = p >= 0 ? p : (st.ur(s, 1) >= st.ur(s, 0) ? 1 : 0);
        const bool found = st.peak_case(s, face) > 0;
        const int col = p >= 0 ? p + 1 : (found ? face + 1 : 0);
        print(static_cast<long long>(s), face, col, e.f, e.h, e.thick);
      }
    }
  } else {
    // Grouped: a later section (and face 2 after face 1) replaces the kept one on equal UR.
    for (int p : passes) {
      auto group = [&](const std::vector<std::size_t>& order, std::size_t from, std::size_t to, int f, int h) {
        long long best = -1;
        int face = -1;
        // Starting at 0 with >= lets sections of zero utilization be chosen too, so found must
        // still check for a peak case. For 0.4, 0.9 and 0.9 the third section is kept. An empty
        // group leaves best at -1 and prints as a row without a peak.
        float u = 0.0f;
        for (std::size_t k = from; k < to; ++k) {
          const std::size_t s = order[k];
          for (int q = (p >= 0 ? p : 0); q <= (p >= 0 ? p : 1); ++q) {
            if (st.ur(s, q) >= u) {
              u = st.ur(s, q);
              best = static_cast<long long>(s);
              face = q;
            }
          }
        }
        const bool found = best >= 0 && st.peak_case(static_cast<std::size_t>(best), face) > 0;
        const int col = p >= 0 ? p + 1 : (found ? face + 1 : 0);
        // A group has no thickness of its own, so 0 is passed and print puts in that of the peak's
        // section.
        print(best, face, col, f, h, 0.0f);
      };
      ur::for_groups(
          sk, range, n, [&](std::size_t s) { return st.sec(s).f; }, [&](std::size_t s) { return st.sec(s).h; }, group);
    }
  }
  MESS_SEP();
}

}  // namespace ktr
