// What the crack-width sets of NS3473 (CRWNS) and QVR-ST-C502 (CRWOS) share: the first nine
// words of their records, the look-up of a section's set with the fixed spacings of its CRASP
// set, and the lines of their prints.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/common/check_sets.h"
#include "program/common/crasp.h"
#include "program/run/messages.h"
#include "program/run/stat_table.h"

namespace ktr {

// The first nine words of a CRWNS and of a CRWOS record.
struct CrackSetHead {
  std::int32_t id = 0;
  std::int32_t sp = 0;                  // CRASP identity, 0 none
  float kt[2] = {1.0f, 1.0f};
  float w0 = 0.0002f;                   // tendon limit (m)
  float cw[2] = {0.0003f, 0.0003f};     // rebar limits (m)
  float c1[2] = {0.05f, 0.05f};         // minimum cover (m)
};
static_assert(sizeof(CrackSetHead) == 9 * 4);

namespace crwsets {

// The set of the current design section and face; none stops the run, its first two message
// lines naming the routine and the statement. sp: the fixed spacings of the set's CRASP set,
// zeros without one.
template <class Rec>
const Rec& section_set(const StatTable<Rec>& t, int id, int face, std::string_view first,
                       std::string_view set_no, CraspValues& sp) {
  const Rec* r = checksets::find_set(t, id);
  if (r == nullptr)
    checksets::missing_set({first, set_no, "   shell section face  No. ", "   shell section part      ",
                            "   F-section No.           ", "   H-section No.           "},
                           id, face);
  sp = {0.0f, 0.0f, 0.0f, 0.0f};
  if (r->sp > 0) CRASP_RET(r->sp, sp);
  return *r;
}

// A blank line, the title with the set number, the part and the section ranges, printed.
template <class Rec>
void print_heading(const Rec& r, std::string_view title) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, plat::Line() << title << plat::I(3, r.id));
  mb.set(3, checksets::part_line(r.area));
  mb.set(4, checksets::range_line("FS =", r.area.fs, "    : F-section range "));
  mb.set(5, checksets::range_line("HS =", r.area.hs, "    : H-section range "));
  MESS_PRI(5);
}

// The limit lines KT1 to C12 as message lines 1 to 7.
inline void set_limit_lines(const CrackSetHead& r) {
  using checksets::value_line;
  MessBuf& mb = mess_buf();
  mb.set(1, value_line(6, "KT1 =", r.kt[0], "    : corrosion sensitivity factor face 1"));
  mb.set(2, value_line(6, "KT2 =", r.kt[1], "    : corrosion sensitivity factor face 2"));
  mb.set(3, value_line(6, "WR1 =", r.cw[0] * 1000.0f, "    : rebar  crackwidth limit face 1        (mm)"));
  mb.set(4, value_line(6, "WR2 =", r.cw[1] * 1000.0f, "    : rebar  crackwidth limit face 2        (mm)"));
  mb.set(5, value_line(6, "WT  =", r.w0 * 1000.0f, "    : tendon crackwidth limit               (mm)"));
  mb.set(6, value_line(6, "C11 =", r.c1[0], "    : minimum nominal concrete cover face 1  (m)"));
  mb.set(7, value_line(6, "C12 =", r.c1[1], "    : minimum nominal concrete cover face 2  (m)"));
}

// The factor lines BS, BW, CS, FK1 and FK2 as message lines first to first + 4.
template <class Rec>
void set_factor_lines(const Rec& r, int first) {
  using checksets::value_line;
  MessBuf& mb = mess_buf();
  mb.set(first, value_line(6, "BS  =", r.bs, "    : mean tensile stress factor beta, sectional analysis "));
  mb.set(first + 1, value_line(6, "BW  =", r.bw, "    : mean tensile stress factor beta, crackwidth calc. "));
  mb.set(first + 2, value_line(6, "CS  =", r.cs * 1000.0f, "    : concrete shrinkage strain           (mm/m)"));
  mb.set(first + 3, value_line(6, "FK1 =", r.fk[0], "    : factor for calc. of Srk = f*Srm face 1 "));
  mb.set(first + 4, value_line(6, "FK2 =", r.fk[1], "    : factor for calc. of Srk = f*Srm face 2 "));
}

// The fixed spacings SX1, SX2, SY1 and SY2 of the CRASP set sp, printed; x and y name the
// two directions ("1-direction", "x-direction").
inline void print_spacings(int sp, char x, char y) {
  using checksets::value_line;
  MessBuf& mb = mess_buf();
  CraspValues v{};
  CRASP_RET(sp, v);
  const auto text = [](char d, char face) {
    return std::string("    : fixed crack spacing ") + d + "-direction face " + face + " (m)";
  };
  mb.set(1, value_line(6, "SX1 =", v[0], text(x, '1')));
  mb.set(2, value_line(6, "SX2 =", v[1], text(x, '2')));
  mb.set(3, value_line(6, "SY1 =", v[2], text(y, '1')));
  mb.set(4, value_line(6, "SY2 =", v[3], text(y, '2')));
  MESS_PRI(4);
}

}  // namespace crwsets

}  // namespace ktr
