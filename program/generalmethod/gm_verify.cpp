/*
 * Prints the verification listing of one design case through the shared message buffer and puts
 * the stored state back before it does so. Reading a section loads it and keeps a copy of the
 * layers, current section, rebar and tendon layers and result tables; running a case copies these
 * back and then prints. The print shows the recorded forces and strains first, then solves the
 * shell response again so that the layer tables, the shear profile and the maxima come from the
 * live layers. A read must therefore come before a case, and one read can serve several cases of
 * the same section.
 */
#include "program/generalmethod/gm_verify.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "platform/edit.h"
#include "program/generalmethod/gm_layers.h"
#include "program/generalmethod/gm_print.h"
#include "program/generalmethod/gm_record.h"
#include "program/generalmethod/gm_results.h"
#include "program/generalmethod/gm_shell.h"
#include "program/generalmethod/gm_work.h"
#include "program/generalmethod/mcftgm.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

using gm::rec_f;
using plat::A;
using plat::F;
using plat::I;
using plat::X;


// Layer numbers run from 1 as in the printed tables, so layer 1 is clay[0]. There is no range
// check, and the reference is to the live layer, which the next solve or restore may change.
ClayRec& gm_verify_layer(int i) { return GM_LAYERS().clay[static_cast<std::size_t>(i - 1)]; }

// Cuts the trimmed label to four characters, then pads on the left: "12" becomes two blanks and
// 12, "ABCDE" becomes "ABCD". The cut comes first so that 4 - size cannot go below zero and wrap.
std::string right4(std::string_view s) {
  std::string t(trimmed(s).substr(0, 4));
  t.insert(0, 4 - t.size(), ' ');
  return t;
}

void print1(const plat::Line& l) {
  mess_buf().set(1, l);
  MESS_PRI(1);
}

double deg(double x) { return x * 180.0 / M_PI; }

}  // namespace

// Needs the globals of the section and case c (1-based) in place, as result_ver_case leaves them.
// The recorded strains are printed before RESPO8_SHE receives rec, which it may change.
void gm_verification_print(int c, DresRec& rec) {
  const SectionCurRecord& sc = SECTION_CUR();
  const DeparBlock& dp = DEPAR_BLOCK();
  GmLayers& g = GM_LAYERS();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, "Design result verification table for GM :");
  plat::Line l4, l6;
  l4 << A("Shell Section  :   PART=") << A(sc.part(), 8) << A("   FS=") << I(4, sc.f_section()) << A("   HS=")
     << I(4, sc.h_section());
  mb.set(4, l4);
  mb.set(5, "Dimensions     :            thic       t11       t12       t21       t22  ");
  l6 << X(22) << F(10, 3, sc.thickness());
  for (int k = 0; k < 4; ++k) l6 << F(10, 3, sc.word_f(SectionCurRecord::kGradients + k));
  mb.set(6, l6);
  MESS_PRI(6);
  const float ptol = dp.real(DeparBlock::kPTol);
  plat::Line tol;
  // A rebar layer tolerance that is zero or negative counts as not given, and the general one is
  // printed instead.
  tol << A("Thickness tolerance  :    ") << F(6, 3, ptol > 0.0f ? ptol : dp.real(DeparBlock::kTTol))
      << A("        Rebar position tolerance :") << F(6, 3, dp.real(DeparBlock::kZTol));
  print1(tol);
  plat::Line load;
  load << A("Load : ") << A(DEPR_ARR()[static_cast<std::size_t>(c - 1)].field(0, 9), 9);
  print1(load);
  plat::Line le, te;
  le << A("LE");
  // Words 11 to 18 hold N1 to V2 in heading order; 17 and 18 are the shears tested again before
  // the shear profile.
  for (int k = 0; k < 8; ++k) le << F(10, 0, rec_f(rec, 11 + k));
  mb.blank(1);
  mb.set(2, "Forces/moments/response : LE=load effect");
  mb.set(3, "          N1        N2       N12        M1        M2       M12        V1        V2 ");
  mb.set(4, le);
  MESS_PRI(4);
  te << A("TE           ");
  for (int k = 0; k < 6; ++k) te << F(10, 3, 1000.0 * rec_f(rec, 40 + k));
  // The record keeps the two transverse shear strains in words 38 and 39, ahead of the six others
  // in 40 to 45, so they are appended last to match the heading.
  te << F(10, 3, 1000.0 * rec_f(rec, 38)) << F(10, 3, 1000.0 * rec_f(rec, 39));
  mb.blank(1);
  mb.set(2, "Response*1000  :   eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23");
  mb.set(3, te);
  MESS_PRI(3);

  gm_print_group({"", "Concrete layer data",
               "lay d      eps1      eps2      eps3   gamma12   gamma13   gamma23   3-coor      alfa     theta   "
               "sigma-c   sigma-u     URsig     eps-c     eps-u     UReps "});
  int status = 0;
  // Fills the live layers that the tables below read. A failed response does not end the listing;
  // the shear profile has its own test for that case.
  RESPO8_SHE(c, rec, status);
  double out[3][9], strains[4];
  for (int i = 1; i <= g.nlay; ++i) {
    CLAY_RES(c, i, out, strains);
    const ClayRec& l = gm_verify_layer(i);
    for (int d = 0; d < 3; ++d) {
      plat::Line row;
      if (d == 0) {
        row << I(3, i) << A(" 1");
        for (int k = 0; k < 4; ++k) row << F(10, 6, 1000.0 * strains[k]);
        row << F(10, 6, 1000.0 * l[ClayRec::kGamma13]) << F(10, 6, 1000.0 * l[ClayRec::kGamma23]) << F(9, 3, out[0][0]);
      } else {
        // Directions 2 and 3 leave the layer columns blank: 5 characters plus 69 blanks give 74,
        // the width of 5 + 6 x 10 + 9 in the first row, so the columns that follow line up.
        row << A(d == 1 ? "    2" : "    3") << X(69);
      }
      row << F(10, 3, out[d][1]) << F(10, 3, out[d][2]) << F(10, 0, out[d][3]) << F(10, 0, out[d][4]);
      for (int k = 5; k < 9; ++k) row << F(10, 3, out[d][k]);
      // Either ratio, stress or strain, is enough for the mark. The row is 154 wide (74 + 8 x 10),
      // so position 156 lies just beyond it.
      if (std::max(out[d][5], out[d][8]) > 1.0) gm_mark(row, 156);
      mb.set(d + 1, row);
    }
    MESS_PRI(3);
  }

  const RlaySec& rl = RLAY_SEC();
  // The local arrays have 30 rows, so rebar layers after the thirtieth are left out here and in
  // the maximum table. Raise both sizes together with this limit.
  const int nr = std::min(rl.count, 30);
  float rebar[30][7] = {}, tendon[30] = {};
  if (nr > 0) {
    RLAY_RES(rebar, tendon);
    gm_print_group({"", "Rebar layer data   : ",
                 "  id      area    3-coor      alfa   eps-ave   sig-ave   sig-ftc   sig-tau   sig-tot   sig-ult     URsig "});
    for (int j = 0; j < nr; ++j) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
      plat::Line row;
      row << A(right4(r.label()), 4) << F(10, 6, r.area()) << F(10, 3, r.x3()) << F(10, 3, r.angle())
          << F(10, 3, 1000.0 * rebar[j][0]);
      for (int k = 1; k < 6; ++k) row << F(10, 0, rebar[j][k]);
      row << F(10, 3, rebar[j][6]);
      if (rebar[j][6] > 1.005f) gm_mark(row, 105);
      print1(row);
    }
  }

  const float ar = sc.word_f(StirrupWords::kArea);
  const std::string sid = right4(sc.text(StirrupWords::kLabel, 4));
  // A zero stirrup area leaves out this table and the stirrup maximum further down.
  if (ar > 0.0f) {
    plat::Line h;
    h << A("Stirrup stresses, id=") << A(sid, 4) << A("  area=") << F(8, 6, ar);
    mb.blank(1);
    mb.set(2, h);
    mb.set(3, " lay    3-coor   eps-ave   sig-ave   sig-fc    sig-tau   sig-tot   sig-ult     URsig");
    MESS_PRI(3);
    // The test i >= 1 keeps a first_stirrup of 0 from reaching layer index -1; the loop then
    // prints no rows.
    for (int i = g.first_stirrup; i >= 1 && i <= g.last_stirrup; ++i) {
      const ClayRec& l = gm_verify_layer(i);
      // A negative value in the first stirrup word drops the layer from the table. That word
      // starts a group of seven: strain, five stresses, and the utilization at +6.
      if (l[ClayRec::kStirrup] < 0.0) continue;
      plat::Line row;
      row << I(4, i) << F(10, 3, l[ClayRec::kZ]) << F(10, 3, l[ClayRec::kStirrup]);
      for (int k = 1; k < 6; ++k) row << F(10, 0, l[ClayRec::kStirrup + k]);
      row << F(10, 3, l[ClayRec::kStirrup + 6]);
      if (l[ClayRec::kStirrup + 6] > 1.0005) gm_mark(row, 87);
      print1(row);
    }
  }

  const float v1 = rec_f(rec, 17), v2 = rec_f(rec, 18);
  // The layers' profile belongs to the design case only when its response came as far as the
  // profile; before that they hold the profile of another case or section.
  if (v1 * v1 + v2 * v2 > 0.0f && !GM_SHELL().profiled)
    gm_print_group({"", "Concrete shear stress profile : ",
                    "    not computed: the shell response failed before the shear profile"});
  else if (v1 * v1 + v2 * v2 > 0.0f) {
    gm_print_group({"", "Concrete shear stress profile : ",
                 "    3-coor    tau13-    tau13+    tau23-    tau23+     alfa-     taup-     alfa+     taup+"});
    // Four values per layer: tau13 at its two faces, then tau23 at its two faces, in the direction
    // of growing z. Layer i starts at 4 * (i - 1).
    const double* ct = g.ctau.data();
    double z = -0.5 * sc.thickness();
    plat::Line first;
    // The first face has no layer before it, so the minus columns stay blank; the last face
    // likewise has no plus side.
    first << F(10, 3, z) << X(10) << F(10, 3, ct[0]) << X(10) << F(10, 3, ct[2]);
    print1(first);
    // The angle comes from asin and stays within -90 to 90 degrees, so the sign of t13 is lost:
    // (3, 4) and (-3, 4) both give taup 5 and alfa 53.130.
    auto polar = [](double t13, double t23, double& alfa, double& taup) {
      taup = std::sqrt(t13 * t13 + t23 * t23);
      // The angle of a zero resultant prints as 0.
      alfa = taup > 0.0 ? deg(std::asin(t23 / taup)) : 0.0;
    };
    // Row i is the interface between layers i - 1 and i: minus is the far face of the former, plus
    // the near face of the latter. Two layers of 0.1 in a 0.2 section give z = -0.1, 0 and 0.1.
    for (int i = 2; i <= g.nlay; ++i) {
      z += gm_verify_layer(i - 1)[ClayRec::kT];
      const double* lo = ct + 4 * (i - 2);
      const double* hi = ct + 4 * (i - 1);
      double am, tm, ap, tp;
      polar(lo[1], lo[3], am, tm);
      polar(hi[0], hi[2], ap, tp);
      plat::Line row;
      row << F(10, 3, z) << F(10, 3, lo[1]) << F(10, 3, hi[0]) << F(10, 3, lo[3]) << F(10, 3, hi[2]) << F(10, 3, am)
          << F(10, 3, tm) << F(10, 3, ap) << F(10, 3, tp);
      print1(row);
    }
    z += gm_verify_layer(g.nlay)[ClayRec::kT];
    const double* last = ct + 4 * (g.nlay - 1);
    plat::Line lr;
    lr << F(10, 3, z) << F(10, 3, last[1]) << X(10) << F(10, 3, last[3]);
    print1(lr);
    double s1 = 0.0, s2 = 0.0;
    for (int i = 1; i <= g.nlay; ++i) {
      const double* r = ct + 4 * (i - 1);
      const double t = gm_verify_layer(i)[ClayRec::kT];
      // Trapezoidal rule: a layer 0.1 thick with 200 and 400 at its faces adds 30. The sums can be
      // compared with V1 and V2 in the LE row.
      s1 += t * 0.5 * (r[0] + r[1]);
      s2 += t * 0.5 * (r[2] + r[3]);
    }
    plat::Line sums;
    sums << A("     sumV1 ") << I(9, std::lround(s1)) << A("     sumV2 ") << I(9, std::lround(s2));
    print1(sums);
  }

  gm_print_group({"", "Max rebar utilization   : ", "  id     URsig"});
  for (int j = 0; j < nr; ++j) {
    plat::Line row;
    row << A(right4(rl.rec[static_cast<std::size_t>(j)].label()), 4) << F(10, 3, rebar[j][6]);
    if (rebar[j][6] > 1.005f) gm_mark(row, 15);
    print1(row);
  }

  double cmax[3] = {0.0, 0.0, 0.0};
  for (int i = 1; i <= g.nlay; ++i) {
    // The arrays hold one layer at a time, so the results are fetched again here.
    CLAY_RES(c, i, out, strains);
    for (int d = 0; d < 3; ++d)
      if (out[d][3] < 0.0) cmax[d] = std::max(cmax[d], out[d][5]);
  }
  gm_print_group({"", "Max concrete utilization   : "});
  mb.set(1, " dir     URsig");
  for (int d = 0; d < 3; ++d) {
    plat::Line row;
    row << A(d == 0 ? "   1" : (d == 1 ? "   2" : "   3")) << F(10, 3, cmax[d]);
    if (cmax[d] > 1.005) gm_mark(row, 15);
    mb.set(2 + d, row);
  }
  MESS_PRI(4);

  if (ar > 0.0f) {
    double smax = 0.0;
    // Starting from zero, an empty stirrup range prints 0.000.
    for (int i = g.first_stirrup; i >= 1 && i <= g.last_stirrup; ++i) smax = std::max(smax, gm_verify_layer(i)[ClayRec::kStirrup + 6]);
    gm_print_group({"", "Max stirrup utilization   : ", "  id     URsig"});
    plat::Line row;
    row << A(sid, 4) << F(10, 3, smax);
    if (smax > 1.005) gm_mark(row, 15);
    print1(row);
  }

  gm_print_group({"", "Concrete layer stresses and (1000*)strains: ",
               "3-coord      epsx      epsy      epsz      eps1      eps2      eps3      sig1      sig2      sig3"});
  for (int i = 1; i <= g.nlay; ++i) {
    CLAY_RES(c, i, out, strains);
    plat::Line row;
    row << F(7, 3, out[0][0]) << F(10, 3, 1000.0 * strains[0]) << F(10, 3, 1000.0 * strains[1])
        << F(10, 3, 1000.0 * strains[2]);
    // These strains print as CLAY_RES returns them, as in the first concrete table, while the
    // three before them are scaled by 1000 here.
    for (int d = 0; d < 3; ++d) row << F(10, 3, out[d][6]);
    for (int d = 0; d < 3; ++d) row << F(10, 0, out[d][3]);
    print1(row);
  }
}

// Loads section n into the globals and then copies them, so the copies must come after both load
// calls. The next read replaces the snapshot.
void result_ver_read(int n) {
  gm_load_section(n, "    subr.RESULT_VER");
  GET_DSEC(n, "RESULT_VER");
  GmWork::Read& r = gm_work().ver;
  r.layers = GM_LAYERS();
  r.sc = SECTION_CUR();
  r.rlay = RLAY_SEC();
  r.tlay = TLAY_SEC();
  const DecTables& t = dec_tables();
  r.rlay_slots = t.rlay;
  r.tlay_slots = t.tlay;
  r.dres = t.dres;
  r.tres = t.tres;
}

// Restores everything the snapshot holds, so a case does not start from layers or tables changed
// by the solve of the one before. The concrete set is taken from the restored section, so it must
// follow the copies.
void result_ver_case(int c) {
  const GmWork::Read& r = gm_work().ver;
  GM_LAYERS() = r.layers;
  SECTION_CUR() = r.sc;
  RLAY_SEC() = r.rlay;
  TLAY_SEC() = r.tlay;
  DecTables& t = dec_tables();
  t.rlay = r.rlay_slots;
  t.tlay = r.tlay_slots;
  t.dres = r.dres;
  t.tres = r.tres;
  GM_CASE().concrete_set = SECTION_CUR().concrete_set();
  GM_CASE().ls = DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(132);
  design_case_current(c);
  gm_verification_print(c, dres_cur("RESULT_VER"));
}

// For a single case; to print more cases of one section, call result_ver_read once and
// result_ver_case for each.
void RESULT_VER(int n, int c) {
  result_ver_read(n);
  result_ver_case(c);
}

}  // namespace ktr
