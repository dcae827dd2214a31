// TABLE_FAT_PRI: the fatigue design table of one fatigue record of the current section.
#include "program/checks/fatigue_table.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_check.h"
#include "program/checks/fatigue_record.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/text.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

// The text without its trailing blanks, three blanks and t.
void place(std::string& line, std::string_view t) {
  line.resize(len_trim(line));
  line.append("   ").append(t);
}

// A value and its ratio to the limit as 2F12.3, "**" after a ratio above 1.
void sum_and_ratio(std::string& line, float sum, float limit) {
  const float ratio = sum / limit;
  plat::put_F(line, 12, 3, sum);
  plat::put_F(line, 12, 3, ratio);
  if (ratio > 1.0f) line += "**";
}

void print_one(const std::string& line) {
  mess_buf().set(1, line);
  MESS_PRI(1);
}

}  // namespace

void TABLE_FAT_PRI(int b) {
  const int n = design_counts().nfat;
  const int m = design_counts().ndc;
  std::vector<FatiEntry>& t = dec_tables().fati;
  if (b < 1 || b > static_cast<int>(t.size())) {
    MessBuf& mb = mess_buf();
    mb.set(2, label_int(" ***ERROR found in TABLE_FAT_PRI: fatigue record ", 6, b));
    mb.set(3, label_int("    fatigue records of the section              ", 6, static_cast<long long>(t.size())));
    mb.set(4, "    please contact program responsible");
    ERROR_STOP(4);
  }
  const FatiEntry& e = t[static_cast<std::size_t>(b - 1)];
  const FatigueKernel& fatigue = run_fatigue_kernel();
  const float limit = fatigue.limit();
  const SectionCurRecord& sc = SECTION_CUR();
  const DeparBlock& dp = DEPAR_BLOCK();
  MessBuf& mb = mess_buf();

  // Block 1: the case, the section and its dimensions.
  std::string l3 = b <= n ? "Fatigue design case: " : "Fatigue design comb: ";
  plat::put_I(l3, 6, b <= n ? b : b - n);
  const std::vector<DeprEntry>& dir = DEPR_ARR();
  const std::size_t entry = static_cast<std::size_t>(b + m - 1);
  place(l3, entry < dir.size() ? dir[entry].field(0, 16) : std::string_view("                "));
  place(l3, "Design code: " + std::string(fatigue.name));
  std::string l4 = "Shell Section : PART=";
  plat::put_A(l4, 8, sc.part());
  l4 += "  FS=";
  plat::put_I(l4, 4, sc.f_section());
  l4 += "  HS=";
  plat::put_I(l4, 4, sc.h_section());
  l4 += "  XC=";
  plat::put_F(l4, 9, 3, sc.word_f(SectionCurRecord::kCoords));
  l4 += "   YC=";
  plat::put_F(l4, 9, 3, sc.word_f(SectionCurRecord::kCoords + 1));
  l4 += "   ZC=";
  plat::put_F(l4, 9, 3, sc.word_f(SectionCurRecord::kCoords + 2));
  Item squeezed(l4);
  SQUEEZE_BLANKS(ITEM_LEN, squeezed.span());
  std::string l6(24, ' ');
  plat::put_F(l6, 10, 3, sc.thickness());
  for (int g = 0; g < 4; ++g) plat::put_F(l6, 10, 3, sc.word_f(SectionCurRecord::kGradients + g));
  mb.set(1, "");
  mb.set(2, "");
  mb.set(3, l3);
  mb.set(4, squeezed.view());
  mb.set(5, "Dimensions :                  thic       t11       t12       t21       t22  ");
  mb.set(6, l6);
  MESS_PRI(6);

  // Block 2: the tolerances.
  std::string tol;
  if (dp.real(DeparBlock::kPTol) > 0.0f) {
    tol = "Thickness tolerance [%]:    ";
    plat::put_F(tol, 6, 1, dp.real(DeparBlock::kPTol));
  } else {
    tol = "Thickness tolerance    :    ";
    plat::put_F(tol, 6, 3, dp.real(DeparBlock::kTTol));
  }
  tol += "        Rebar position tolerance :";
  plat::put_F(tol, 6, 3, dp.real(DeparBlock::kZTol));
  print_one(tol);

  // Block 3: the water pressures and the limit.
  std::string pw = "Water pressure in cracks, face 1/2 : ";
  plat::put_F(pw, 10, 0, fatrec::get(e, fatrec::kPw));
  plat::put_F(pw, 10, 0, fatrec::get(e, fatrec::kPw + 1));
  std::string lim = "Limit Miners Sum ";
  plat::put_F(lim, 12, 3, limit);
  lim += "           MIN-S          UR ";
  mb.set(1, pw);
  mb.set(2, "");
  mb.set(3, lim);
  MESS_PRI(3);

  // Block 4: the concrete faces.
  std::string c1 = "Concrete face 1           :      ";
  sum_and_ratio(c1, fatrec::get(e, fatrec::kConcrete), limit);
  std::string c2 = "Concrete face 2           :      ";
  sum_and_ratio(c2, fatrec::get(e, fatrec::kConcrete + 1), limit);
  mb.set(1, c1);
  mb.set(2, c2);
  MESS_PRI(2);

  // Block 5: the rebar layers; a yielding layer shows U_FAT.
  const RlaySec& rl = RLAY_SEC();
  const int nrl = std::min({rl.count, static_cast<int>(rl.rec.size()), static_cast<int>(e.rlf.size())});
  for (int i = 0; i < nrl; ++i) {
    std::string l = "Rebar layer   failure     :  ";
    const std::string_view label = trim_right(rl.rec[static_cast<std::size_t>(i)].label());
    l.append(4 - std::min<std::size_t>(label.size(), 4), ' ').append(label.substr(0, 4));
    if (e.ers[static_cast<std::size_t>(i)] != 0) {
      plat::put_F(l, 12, 3, e.rlf[static_cast<std::size_t>(i)]);
      plat::put_F(l, 12, 3, dp.real(DeparBlock::kUFat));
      l += "   NB: Yield";
    } else {
      sum_and_ratio(l, e.rlf[static_cast<std::size_t>(i)], limit);
    }
    print_one(l);
  }

  // Block 6: the tendon layers.
  const TlaySec& tl = TLAY_SEC();
  const int ntl = std::min({tl.count, static_cast<int>(tl.rec.size()), static_cast<int>(e.tlf.size())});
  for (int j = 0; j < ntl; ++j) {
    std::string l = "Tendon layer  failure     :";
    plat::put_I(l, 6, tl.rec[static_cast<std::size_t>(j)].word_i(TlayRec::ID));
    sum_and_ratio(l, e.tlf[static_cast<std::size_t>(j)], limit);
    print_one(l);
  }

  // Block 7: shear, and the stirrups of a section that has them.
  std::string st = "Shear tensile failure     :      ";
  sum_and_ratio(st, fatrec::get(e, fatrec::kShearT), limit);
  print_one(st);
  std::string scmp = "Shear compression failure :      ";
  sum_and_ratio(scmp, fatrec::get(e, fatrec::kShearC), limit);
  print_one(scmp);
  if (sc.word_f(StirrupWords::kArea) > 0.0f) {
    std::string sti = "Stirrup       failure     :      ";
    sum_and_ratio(sti, fatrec::get(e, fatrec::kStirrup), limit);
    print_one(sti);
  }
}

}  // namespace ktr
