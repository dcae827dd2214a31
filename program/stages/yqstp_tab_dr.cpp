// YQSTP_TAB_DR: the detailed design response of the current section for the first result set
// of a construction step (STEPCS TAB=DR), in the line layouts of the design run's table.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/edit.h"
#include "program/checks/check_kernels.h"
#include "program/checks/design_records.h"
#include "program/loadcases/design_case_table.h"
#include "program/loadcases/depar.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/telay.h"
#include "program/projectfiles/section_cur.h"
#include "program/projectfiles/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"
#include "program/sections/rlay_sec.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/stages/stage_tables.h"

namespace ktr {

namespace {

// A utilisation above 1.005 puts "**" in columns 84 and 85 of its line.
std::string flagged(std::string line, bool flag) {
  // Short lines are padded so that columns 84 and 85 exist (indexes 83 and 84). Whatever stood in
  // those two columns is overwritten, so a table row should end before them.
  if (!flag) return line;
  if (line.size() < 85) line.resize(85, ' ');
  line[83] = line[84] = '*';
  return line;
}

void print(std::initializer_list<std::string> lines) { stage_print(lines); }

// Appends seven fields of ten columns to a line that already holds the identifier. With an
// identifier of 12 columns the row ends at column 82, clear of the two columns used for the mark.
plat::Line layer_values(plat::Line l, const LayerResult& v) {
  l << plat::F(10, 6, v[0]) << plat::F(10, 3, v[1]) << plat::F(10, 3, v[2]) << plat::F(10, 3, v[3]) << plat::F(10, 0, v[4])
    << plat::F(10, 0, v[5]) << plat::F(10, 3, v[6]);
  return l;
}

}  // namespace

// The limit state ls decides how far the table goes: 4 and above ends after the cracked response,
// 3 ends after the layers, and lower values go on to shear if the design code has a shear routine.
// An installed hook replaces the whole table.
void YQSTP_TAB_DR(int ls, const float forces[8], const float strains[6]) {
  if (stage_hook(&StageSolutionHooks::tab_dr, ls, forces, strains)) return;
  const SectionCurRecord& sc = SECTION_CUR();
  const DeparBlock& dp = DEPAR_BLOCK();
  const int code = D_COD();
  MessBuf& mb = mess_buf();

  // Section block.
  mb.blank(1);
  mb.blank(2);
  mb.set(3, "Detailed design response :   STPCS TAB=DR");
  mb.set(4, (plat::Line() << plat::A("Shell Section : PART=") << plat::A(sc.part(), 8) << plat::A("  FS=") << plat::I(4, sc.f_section())
                          << plat::A("  HS=") << plat::I(4, sc.h_section()) << plat::A("  XC=")
                          << plat::F(9, 3, sc.word_f(SectionCurRecord::kCoords)) << plat::A("   YC=")
                          << plat::F(9, 3, sc.word_f(SectionCurRecord::kCoords + 1)) << plat::A("   ZC=")
                          << plat::F(9, 3, sc.word_f(SectionCurRecord::kCoords + 2))).str());
  SQUEEZE_BLANKS(164, mb.line(4).span());
  mb.set(5, "Dimensions     :            thic       t11       t12       t21       t22  ");
  plat::Line dims;
  dims << plat::X(22) << plat::F(10, 3, sc.thickness());
  for (int g = 0; g < 4; ++g) dims << plat::F(10, 3, sc.word_f(SectionCurRecord::kGradients + g));
  mb.set(6, dims.str());
  MESS_PRI(6);

  if (ls == 1 || ls == 2) {
    // The first tolerance is printed when it is positive; zero or a negative value falls back to
    // kTTol.
    const float ptol = dp.real(DeparBlock::kPTol);
    print({(plat::Line() << plat::A("Thickness tolerance  :    ") << plat::F(6, 3, ptol > 0.0f ? ptol : dp.real(DeparBlock::kTTol))
                         << plat::A("        Rebar position tolerance :") << plat::F(6, 3, dp.real(DeparBlock::kZTol))).str()});
  }

  const StepState& st = step_state();
  // The heading describes the first result set. Without any, an empty record takes its place, so
  // the lines are still printed and nothing is read from an empty list.
  const StepRec rec = st.depr.empty() ? StepRec::empty() : st.depr[0];
  print({(plat::Line() << plat::A("Construction stage: CS=") << plat::I(3, STAGE_STATE().stage_no) << plat::A("  Load comb.: LC=")
                       << plat::I(6, rec.word_i(StepRec::kIdent)) << plat::A("  Limit State : ")
                       << plat::A(rec.text(StepRec::kLimName, 3), 3)).str(),
         (plat::Line() << plat::A("Load combination name: ") << plat::A(rec.text(StepRec::kName, 32), 32)).str()});
  print({"", "Forces/moments : "});
  print({"          N1        N2       N12        M1        M2       M12        V1        V2 "});
  plat::Line le;
  le << plat::A("LE");
  for (int i = 0; i < 8; ++i) le << plat::F(10, 0, forces[i]);
  print({le.str(), ""});

  // The code number also governs the end of the table: 1, 2 and 5 continue to shear, while 3 and
  // unlisted numbers stop after the layers.
  switch (code) {
    case 1: {
      CmpnsRec c;
      CMPNS_RET(sc.concrete_set(), c);
      print({"Design Code : NS3473 mars 2004"});
      break;
    }
    case 2: {
      CmpecRec c;
      CMPEC_RET(sc.concrete_set(), c);
      print({"Design Code : EC2 "});
      break;
    }
    case 3:
      print({"Design Code : General Method "});
      break;
    case 5: {
      CmposRec c;
      CMPOS_RET(sc.concrete_set(), c);
      print({"Design Code : QVR-ST-C502 2021 "});
      break;
    }
    default:
      break;
  }

  // Scaling is done in a copy, as the stress routines below need the strains unscaled. A strain of
  // 0.00215 is printed as 2.150.
  float milli[6];
  for (int i = 0; i < 6; ++i) milli[i] = strains[i] * 1000.0f;
  ZERO_SMALL(6, milli);
  plat::Line te;
  te << plat::A("TE");
  for (float v : milli) te << plat::F(10, 3, v);
  print({"Cracked response*1000  (ft=0)  ",
         "        eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23", te.str(), ""});
  if (ls >= 4) return;

  // Concrete faces.
  float r[20];
  int status = 0;
  float eps[6];
  // A copy that the routines can take as a writable array; the shear routines for codes 1 and 3 of
  // the branch below are given the same one.
  std::copy(strains, strains + 6, eps);
  CON_UR(ls, 0, eps, status, r);
  mb.set(1, "Concrete face stresses :    face     theta     eps-c     sig-c    sig-cu       URc ");
  for (int c = 0; c < 4; ++c) {
    float* v = &r[5 * c];
    ZERO_SMALL(5, v);
    const std::string l = (plat::Line() << plat::X(22) << plat::I(10, c < 2 ? 1 : 2) << plat::F(10, 3, v[0]) << plat::F(10, 3, v[1])
                                        << plat::F(10, 0, v[2]) << plat::F(10, 0, v[3]) << plat::F(10, 3, v[4])).str();
    mb.set(2 + c, flagged(l, v[4] > 1.005f));
  }
  MESS_PRI(5);

  // The layer kernels read the section strains from the current design-section record.
  DresRec step_rec{};
  for (int j = 0; j < 6; ++j) dres::set_f(step_rec, dres::kStrains + j, strains[j]);
  // The current record now points to a local variable. It must be reset before this function
  // returns, so an early return added between here and the reset would leave a pointer to a record
  // that no longer exists.
  set_dres_current(&step_rec);
  std::array<int32_t, 30> variant{};
  const RlaySec& rl = RLAY_SEC();
  // The limit of 30 matches the size of the variant array and keeps the index within the stored
  // layers.
  const int nr = std::min({rl.count, static_cast<int>(rl.rec.size()), 30});
  if (nr > 0) {
    print({"Rebar layer stresses :   ",
           "      id          area    3-coor      alfa     eps-r     sig-r    sig-ru       URr "});
    // Fills LAYER_RESULTS, the same table that the tendon routine fills later. The rebar rows
    // therefore have to be printed before TEN_UR_SEC is called.
    REB_UR_SEC(1, true, variant);
    for (int i = 0; i < nr; ++i) {
      LayerResult v = LAYER_RESULTS()[static_cast<std::size_t>(i)];
      // Starts at the second value, so the area in v[0], printed with six decimals, is left
      // untouched. Working on a copy leaves the shared results unchanged.
      ZERO_SMALL(6, &v[1]);
      // A12 of the identifier right-adjusted in four characters and four blanks.
      const std::string_view id = trim_right(rl.rec[static_cast<std::size_t>(i)].text(0, 4));
      plat::Line l;
      // The prefix is 12 columns for an identifier of up to eight characters: "B1" gives six
      // blanks, the two characters and four blanks.
      l << plat::X(4 + 4 - static_cast<int>(id.size())) << plat::A(id) << plat::X(4);
      print({flagged(layer_values(std::move(l), v).str(), v[6] > 1.005f)});
    }
  }
  const TlaySec& tl = TLAY_SEC();
  const int nt = std::min({tl.count, static_cast<int>(tl.rec.size()), 30});
  if (nt > 0) {
    print({"Tendon layers   : ",
           "      id          area    3-coor      alfa   1000eps   sigma-t   sigma-u       URt "});
    TEN_UR_SEC(1, true, variant);
    for (int i = 0; i < nt; ++i) {
      const TlayRec& t = tl.rec[static_cast<std::size_t>(i)];
      // This word holds the stage in which YQSTP_TEL activated the layer, so layers not yet
      // activated are left out. The index i still counts them, which keeps rows and results in
      // step.
      if (t.word_i(TlayRec::ZERO) <= 0) continue;
      LayerResult v = LAYER_RESULTS()[static_cast<std::size_t>(i)];
      ZERO_SMALL(6, &v[1]);
      plat::Line l;
      l << plat::I(12, t.word_i(TlayRec::ID));
      print({flagged(layer_values(std::move(l), v).str(), v[6] > 1.005f)});
    }
  }
  set_dres_current(nullptr);
  if (ls == 3) return;
  if (code != 1 && code != 2 && code != 5) return;

  // Shear.
  float sh[11] = {};
  float f8[8];
  std::copy(forces, forces + 8, f8);
  if (code == 1) SHE_NS(ls, f8, eps, sh);
  else if (code == 2) SHE_EC(ls, f8, sh);
  else SHE_OS(ls, f8, eps, sh);
  // Two calls, so that sh[4], the steel area printed with six decimals, is passed over.
  ZERO_SMALL(4, sh);
  ZERO_SMALL(6, sh + 5);
  const bool ec2 = code == 2;
  plat::Line t;
  t << plat::X(12);
  if (ec2) {
    t << plat::F(10, 3, sh[0]) << plat::F(10, 3, sh[1]) << plat::F(10, 3, sh[2]) << plat::F(10, 3, sh[3]) << plat::F(10, 6, sh[4])
      << plat::F(10, 3, sh[5]) << plat::F(10, 3, sh[6]);
  } else {
    t << plat::F(10, 3, sh[0]) << plat::F(10, 3, sh[1]);
    // Above 1.0e7 three decimals would need at least 12 columns, so the exponent form keeps the
    // field at ten.
    if (sh[2] > 1.0e7f) t << plat::E(10, 3, sh[2]);
    else t << plat::F(10, 3, sh[2]);
    t << plat::X(4) << plat::F(6, 3, sh[3]) << plat::F(10, 6, sh[4]) << plat::F(10, 3, sh[5]) << plat::X(4) << plat::F(6, 3, sh[6]);
  }
  // One mark serves two utilisations: the line is flagged when either the concrete value sh[3] or
  // the steel value sh[6] exceeds the limit.
  print({"Shear tensile failure :",
         ec2 ? "                  alfa     Valfa     Vrd,c      URcd       Ast     Vrd,s      URst "
             : "                  alfa     Valfa       Vcd      URcd       Ast       Vsd      URst ",
         flagged(t.str(), sh[3] > 1.005f || sh[6] > 1.005f)});
  plat::Line c;
  c << plat::X(12) << plat::F(10, 3, sh[7]) << plat::F(10, 3, sh[8]);
  if (sh[9] > 1.0e7f) c << plat::E(10, 3, sh[9]);
  else c << plat::F(10, 3, sh[9]);
  c << plat::F(10, 3, sh[10]);
  print({"Shear compression failure :",
         ec2 ? "                  alfa     Valfa     Vrd,m    URrd,m  " : "                  alfa     Valfa      Vccd      URcc  ",
         flagged(c.str(), sh[10] > 1.005f)});
}

}  // namespace ktr
