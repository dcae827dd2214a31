// TAB=FM: the OLC section forces and moments of the shell sections of a part.
#include <algorithm>
#include <string>

#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

// The eight values at v are set 12 wide with three decimals or 9 wide without decimals, the widths
// the two headings in TABLE_FM are spaced for; v must point at eight readable floats.
void force_line(plat::Line& l, const float* v, int decimals) {
  for (int c = 0; c < 8; ++c) {
    if (decimals == 3) l << plat::F(12, 3, v[c]);
    else put_force(l, 9, v[c], 0);
  }
}

}  // namespace

void TABLE_FM(int& ireq) {
  TABLE_CUR_SET(ireq);
  TableRequest& r = TABLE_CUR();
  const TablePartCur& p = TABLE_PART_CUR();
  const std::string part(p.name.raw());
  const bool nd3 = r.decimals == 3;
  table_print("");
  plat::Line& t = table_row();
  t << "TABLE TAB=FM : shell section OLC forces/moments for part = " << plat::A(part, 8);
  table_print(t);
  table_print(nd3 ? "PART       FS   HS OLC-NO WAVE          N1          N2         N12          M1          M2         M12          V1          V2"
                  : "PART       FS   HS OLC-NO WAVE       N1       N2      N12       M1       M2      M12       V1       V2");
  if (olc().olc_present == 0) {
    table_print("");
    table_print("TABLE TAB=FM cannot be printed because no OLC-file is found");
    MESS_SEP();
    return;
  }
  for (int f = p.f_first; f <= p.f_last; ++f)
    for (int h = p.h_first; h <= p.h_last; ++h) {
      int n = 0;
      GET_GSEC_PFH(part, f, h, n, "TABLE_FM");
      if (n <= 0 || olc().gsec.word_i(0) <= 0) continue;
      const OlcFileTables& tb = olc_open_tables();
      // Numbers count from 1, so the highest OLC number is the size less one; an empty table gives
      // -1 and then no number passes the range test below.
      const int largest = static_cast<int>(tb.lcin.size()) - 1;
      if (r.lc_count == 0 && largest >= 1) {
        // Without a load-case item every OLC number; the entry stays with the request for the
        // other parts.
        TableLcEntry e;
        e.count = 1;
        e.triplets[0] = Range{1, largest, 1};
        r.lc[0] = e;
        r.lc_count = 1;
        if (table_cur_index() > 0) table_requests()(table_cur_index()) = r;
      }
      const std::vector<float>& folc = olc().folc;
      for (int ie = 0; ie < r.lc_count; ++ie)
        for (int it = 0; it < r.lc[ie].count; ++it) {
          const Range& tr = r.lc[ie].triplets[it];
          // Count of the numbers in the triplet: 1 to 10 in steps of 3 gives (9 + 3) / 3 = 4, that
          // is 1, 4, 7 and 10. The 64-bit sum does not overflow on large int bounds; the step must
          // not be zero.
          const long long m = (static_cast<long long>(tr.to) - tr.from + tr.step) / tr.step;
          for (long long k = 0; k < m; ++k) {
            const long long olc_no = tr.from + k * tr.step;
            if (olc_no < 1 || olc_no > largest) continue;
            const int row = tb.lcin[static_cast<std::size_t>(olc_no)];
            if (row < 1 || row > largest || row * LCNO_COLS > static_cast<int>(tb.lcno.size())) continue;
            const bool wave = tb.lcno_at(row, 4) >= 1;
            const int col = tb.lcno_at(row, 5);
            // col counts blocks of eight floats from 1, and a wave needs the following block too.
            // With col 3 the real values are floats 16 to 23 and the imaginary ones 24 to 31, so a
            // wave asks for 32 floats.
            if (col < 1 || static_cast<std::size_t>(col + (wave ? 1 : 0)) * 8 > folc.size()) continue;
            const float* re = &folc[static_cast<std::size_t>(col - 1) * 8];
            plat::Line& l = table_row();
            l << plat::A(part, 8);
            if (nd3) l << plat::I(6, f) << plat::I(4, h);
            else l << plat::I(5, f) << plat::I(5, h);
            l << plat::I(7, olc_no) << (wave ? "    R" : "    *");
            force_line(l, re, r.decimals);
            table_print(l);
            if (wave) {
              plat::Line& li = table_row();
              // The 18 blanks take the place of part, FS and HS (8 + 5 + 5 or 8 + 6 + 4), so the
              // imaginary row lines up under the real one.
              li << plat::X(18) << plat::I(7, olc_no) << "    I";
              force_line(li, re + 8, r.decimals);
              table_print(li);
            }
          }
        }
    }
  MESS_SEP();
}

}  // namespace ktr
