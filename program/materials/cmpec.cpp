// CMPEC: EC2 concrete sets.
#include "program/materials/cmpec.h"
#include "program/run/run_reset.h"

#include <cmath>
#include <string>
#include <vector>

#include "program/materials/grade_table.h"
#include "program/materials/help_texts.h"
#include "program/materials/reader_util.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {
using CmpecW = CmpecRec;
// Turns concrete input statements into numbered sets, checks them and prints them. CMPEC_DMA hands
// the items to the shared reader; its local function takes the keys that change more than one word
// and calls CMPEC_GRADE to derive strengths, strains and stiffness from the grade. When the reader
// returns true, CMPEC_CHK goes through the whole table, so the law later finds usable divisors.
// CMPEC_SEC and CMPEC_RET look sets up in this same table, and CMPEC_TAB prints them, calling
// cmpec_law for the optional stress/strain table.
SetTable<CmpecRec> g_cmpec_table("CMPEC_DMA");
// Print level from PRI=. The value 2 adds the stress/strain table to the print of each set.
int g_print = 0;

// EN 1992-1-1 Table 3.1 by strength class fck (MPa).
const float kFck[] = {12, 16, 20, 25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90};
// Entry i belongs to kFck[i], here and in the tables below, so a new class needs a value at the
// same place in each of them. For class 30, the fifth entry, this gives 33.
const float kEcm[] = {27, 29, 30, 31, 33, 34, 35, 36, 37, 38, 39, 41, 42, 44};  // GPa
const float kFctm[] = {1.6f, 1.9f, 2.2f, 2.6f, 2.9f, 3.2f, 3.5f,
                       3.8f, 4.1f, 4.2f, 4.4f, 4.6f, 4.8f, 5.0f};  // MPa
// Constant for the nine classes up to 50. Above that the strain at peak stress grows while kEcu2
// and kN fall, which makes the diagram of high strengths more brittle.
const float kEc2[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f,
                      2.0f, 2.0f, 2.2f, 2.3f, 2.4f, 2.5f, 2.6f};  // per mille
const float kEcu2[] = {3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f, 3.5f,
                       3.5f, 3.5f, 3.1f, 2.9f, 2.7f, 2.6f, 2.6f};  // per mille
const float kN[] = {2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f,
                    2.0f, 2.0f, 1.75f, 1.6f, 1.45f, 1.4f, 1.4f};
}  // namespace

// ETA1 and ETAE of 1 stand for normal weight concrete; the density item replaces them. The
// strengths and strains are not set here, they come with the grade.
CmpecRec CmpecRec::defaults() {
  CmpecRec r = matread::concrete_defaults<CmpecRec>(1.0f);
  r.set_f(ACC, 0.85f);
  r.set_f(MFU, 1.5f);
  r.set_f(MFA, 1.2f);
  r.set_f(MFS, 1.0f);
  r.set_f(K1C, 0.15f);
  r.set_f(K1T, 0.30f);
  r.set_f(K2, 0.15f);
  r.set_f(COT, 2.5f);
  r.set_f(ETA1, 1.0f);
  r.set_f(ETAE, 1.0f);
  r.set_f(VMIN, 0.035f);
  r.set_f(NU, 0.6f);
  return r;
}

SetTable<CmpecRec>& cmpec_table() { return g_cmpec_table; }
// Returns a reference, so a caller can change the print level as well as read it.
int& cmpec_print_flag() { return g_print; }

// Derives the grade-dependent words from GR, ACC, ETA1 and ETAE, which must be in the record
// before the call. GR 30 with the defaults gives FCK 30 MPa, FCN 1000*30*0.85 = 25500 kPa, ECM
// 3.3e7 kPa, FTM 2900 kPa and FT07 2030 kPa. Strengths other than FCK are held in kPa and strains
// as plain ratios, not per mille.
void CMPEC_GRADE(CmpecRec& r) {
  const float c = static_cast<float>(r.word_i(CmpecW::GR));
  const float eta1 = r.word_f(CmpecW::ETA1), etae = r.word_f(CmpecW::ETAE);
  const float fctm = grade_interp(kFck, kFctm, c);
  r.set_f(CmpecW::FCK, c);
  // FCN already contains ACC, so later code divides it by a material factor only.
  r.set_f(CmpecW::FCN, 1000.0f * c * r.word_f(CmpecW::ACC));
  r.set_f(CmpecW::ECM, 1.0e6f * grade_interp(kFck, kEcm, c) * etae);
  r.set_f(CmpecW::FTM, 1000.0f * eta1 * fctm);
  r.set_f(CmpecW::FT07, 700.0f * eta1 * fctm);
  r.set_f(CmpecW::EC2, 0.001f * grade_interp(kFck, kEc2, c));
  // ETA1 reduces the ultimate strain too: class 30 with ETA1 0.88 gives 0.00308 in place of
  // 0.0035.
  r.set_f(CmpecW::EU2, 0.001f * eta1 * grade_interp(kFck, kEcu2, c));
  r.set_f(CmpecW::EXPN, grade_interp(kFck, kN, c));
  // The factors are written unconditionally, so values put in the record before this call are
  // replaced by these.
  r.set_f(CmpecW::MFU, 1.5f);
  r.set_f(CmpecW::MFA, 1.2f);
  r.set_f(CmpecW::MFS, 1.0f);
}

void CMPEC_RET(int set, CmpecRec& out) {
  matread::copy_set(g_cmpec_table, set, out,
                    " ***ERROR : illegal index to concrete material property set is met (EC2)",
                    "            probably program error, contact program responsible");
}

void CMPEC_SEC(int& status) {
  // Static, so what the check records about area references carries over from one section to the
  // next.
  static AreaRefCheck seen;
  concrete_section_set(g_cmpec_table, "CMPEC", seen, status);
}

}  // namespace ktr

namespace ktr {

namespace {
using namespace matread::sheet;

constexpr matread::ControlItems kControl{
    matread::IniMatch::first_exact, matread::HelpMatch::exact, matread::PriMatch::with_tab,
    "CMPEC ID= GR= RH= FCK= ECM= FCN= FTM= ACC= EXP= EC2= EU2= FC2D= TSD= "
    "TSP= K1C= K1C= K2= COT= MFU= MFA= MFS= PRI= LA= PA= FS= HS=",
    help::kCmpec};
constexpr matread::LocationWords kLocation{CmpecW::LA, CmpecW::PA, CmpecW::FS, CmpecW::HS};
// Keys whose value fills one word and derives nothing else. GR=, RH=, ACC=, EC2= and EU2= are
// handled in CMPEC_DMA instead.
constexpr matread::WordKey kReals[] = {{"FCK=", CmpecW::FCK}, {"FCN=", CmpecW::FCN}, {"FTM=", CmpecW::FTM},
    {"EXP=", CmpecW::EXPN}, {"K1C=", CmpecW::K1C}, {"K1T=", CmpecW::K1T}, {"K2=", CmpecW::K2}, {"COT=", CmpecW::COT},
    {"TSD=", CmpecW::TSD}, {"TSP=", CmpecW::TSP}, {"MFU=", CmpecW::MFU}, {"MFA=", CmpecW::MFA}, {"MFS=", CmpecW::MFS}};
constexpr matread::SetStatement kStatement{kControl, "ID=", CmpecW::ID, matread::SetNumber::continues,
                                           matread::SetStore::numbered, 4, 4, kLocation, kReals};

// Does not return, so the code after a failed item read can rely on a valid value. It is also
// passed to the shared item readers as their error exit.
[[noreturn]] void cmpec_bad(const Item& it) {
  matread::syntax_stop_inline(" ***ERROR in CMPEC data statement, item : ", it);
}

constexpr std::string_view kItemHead = " ***ERROR in CMPEC data statement, item : ";

// The flag is true when the value is bad, the opposite of a range test. With expo set, -1 is
// passed in place of three decimals.
void chk(const CmpecRec& r, bool cmpec_bad, std::string_view key, float v, bool expo,
         std::string_view limit) {
  matread::check_value(cmpec_bad, " ***ERROR found in CMPEC set : ", r.word_i(CmpecW::ID), key, v,
                       expo ? -1 : 3, limit);
}

// Adding 0.0f turns a negative zero into a plain 0 in print.
void cmpec_table_row(float eps, float sig, float sec) {
  Line l;
  l << F(12, 6, eps + 0.0f) << F(12, 0, sig + 0.0f) << E(12, 3, sec);
  matread::print_line(l.str());
}
}  // namespace

// Checks all sets in the table, also those of earlier statements. The conditions are written as
// "not inside the range", so a NaN, which fails every comparison, is reported as well.
void CMPEC_CHK() {
  for (int i = 1; i <= g_cmpec_table.count(); ++i) {
    const CmpecRec& r = g_cmpec_table.set(i);
    const float fck = r.word_f(CmpecW::FCK), fcn = r.word_f(CmpecW::FCN), ftm = r.word_f(CmpecW::FTM),
                acc = r.word_f(CmpecW::ACC), ec2 = r.word_f(CmpecW::EC2), eu2 = r.word_f(CmpecW::EU2),
                n = r.word_f(CmpecW::EXPN);
    chk(r, !(fck >= 10.0f && fck <= 90.0f), "    fck is out of range : ", fck, false,
        "    legal range is : 10-90 (MPa) ");
    // FCN includes ACC, so a low ACC can fail here although the grade is legal: class 12 gives
    // 10200 with ACC 0.85 but 9600 with 0.8.
    chk(r, !(fcn >= 10000.0f && fcn <= 90000.0f), "    fcn is out of range : ", fcn, false,
        "    legal range is : 10000-90000 (kPa) ");
    chk(r, !(ftm >= 0.0f && ftm <= 6000.0f), "    ftm is out of range : ", ftm, false,
        "    legal range is : 0-6000 (MPa) ");
    chk(r, !(acc >= 0.0f), "    ACC is out of range : ", acc, true, "    legal range is : >=0 ");
    // The parabola divides by eps_c2: a strain of 0 has no diagram.
    chk(r, !(ec2 > 0.0f && ec2 <= 0.003f), "    EC2 is out of range : ", ec2, true,
        "    legal range is : >0-0.003  ");
    // The law also divides by this strain on the branch beyond the ultimate strain, so it must not
    // be zero.
    chk(r, !(eu2 >= 0.001f && eu2 <= 0.004f), "    EU2 is out of range : ", eu2, true,
        "    legal range is : 0.001-0.004  ");
    // The tangent contains u^(n-1), where u goes to 0 at the strain EC2. An exponent below 1 would
    // make it grow without bound there.
    chk(r, !(n >= 1.0f && n <= 3.0f), "    EXP is out of range : ", n, true,
        "    legal range is : 1-3  ");
    // MFU and MFA divide FCN in the law for ULS and ALS, and again in the printed design
    // strengths.
    chk(r, !(r.word_f(CmpecW::MFU) > 0.0f), "    MFU is out of range : ", r.word_f(CmpecW::MFU), true,
        "    legal range is : >0 ");
    chk(r, !(r.word_f(CmpecW::MFA) > 0.0f), "    MFA is out of range : ", r.word_f(CmpecW::MFA), true,
        "    legal range is : >0 ");
    // SLS and CRW divide by it.
    chk(r, !(r.word_f(CmpecW::MFS) > 0.0f), "    MFS is out of range : ", r.word_f(CmpecW::MFS), true,
        "    legal range is : >0 ");
  }
}

KTR_READER(CMPEC_DMA) {
  // Works on the record being built. It returns true for a key it has dealt with and false for the
  // others, which leaves them to the shared reader.
  const auto own = [](const Item& it, CmpecRec& work) {
    float v = 0.0f;
    if (it.starts_with("GR=")) {
      work.set_i(CmpecW::GR, matread::grade_item(it, kItemHead,
                                            {12, 90, "    concrete strength out of range ",
                                             "    legal range is 12-90"}, cmpec_bad));
      // Derived at once, so that items worked later can override single derived words.
      CMPEC_GRADE(work);
    } else if (it.starts_with("RH=")) {
      // The grade is taken from the record as it stands, so GR= has to be worked before RH=. With
      // a density the upper grade limit is 80, not 90.
      v = matread::density_item(
          it, kItemHead, work.word_i(CmpecW::GR),
          {12, 80, "    lightweight concrete strength out of range ", "    legal range is 12-80"},
          {1150, 2150, "    lightweight concrete density out of range ", "    legal range is 1150.-2150."}, cmpec_bad);
      // A non-zero density is also what makes the print show the set as lightweight.
      work.set_f(CmpecW::RH, v);
      // A density of 1760 is 0.8 of 2200: ETA1 becomes 0.4 + 0.48 = 0.88 and ETAE 0.64, so class
      // 30 gets FTM 2552 kPa and ECM 2.112e7 kPa.
      work.set_f(CmpecW::ETA1, 0.4f + 0.6f * v / 2200.0f);
      work.set_f(CmpecW::ETAE, (v / 2200.0f) * (v / 2200.0f));
      work.set_f(CmpecW::VMIN, 0.028f);
      work.set_f(CmpecW::NU, 0.5f);
      // ETA1 and ETAE have changed, so the words that depend on them must be derived again.
      CMPEC_GRADE(work);
    } else if (it.starts_with("ACC=")) {
      if (!matread::realp_item(it, v)) cmpec_bad(it);
      work.set_f(CmpecW::ACC, v);
      // Keeps FCN in step with ACC when the grade is already known: 1.0 with FCK 30 gives 30000
      // kPa. If GR= follows, CMPEC_GRADE uses the stored ACC and arrives at the same value.
      work.set_f(CmpecW::FCN, v * 1000.0f * work.word_f(CmpecW::FCK));
    } else if (it.starts_with("EC2=") || it.starts_with("EU2=")) {
      if (!matread::real_item(it, v)) cmpec_bad(it);
      // Stored as a ratio, without the per mille scaling of the tables; the range is tested
      // afterwards in CMPEC_CHK.
      work.set_f(it.starts_with("EC2=") ? CmpecW::EC2 : CmpecW::EU2, v);
    } else {
      return false;
    }
    return true;
  };
  if (matread::read_word_set(g_cmpec_table, g_print, kStatement, count, items, cmpec_bad, own)) CMPEC_CHK();
}

void CMPEC_TAB() {
  for (int i = 1; i <= g_cmpec_table.count(); ++i) CMPEC_TAB(i);
}

void CMPEC_TAB(int i) {
  // A number outside the table prints nothing and is not an error.
  if (i < 1 || i > g_cmpec_table.count()) return;
  {
    const CmpecRec& r = g_cmpec_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    std::string g = std::to_string(r.word_i(CmpecW::GR));
    // Padded to three characters so the text after the grade stays aligned.
    g.resize(3, ' ');
    Line h;
    if (r.word_f(CmpecW::RH) == 0.0f) {
      h << A(" Design EC2: Concrete material property set No.") << I(3, r.word_i(CmpecW::ID))
        << A(" : C") << A(g) << A(", Normal weight concrete (in kPa units)");
    } else {
      h << A(" Design EC2: Concrete material property set No.") << I(3, r.word_i(CmpecW::ID))
        << A(" : LC") << A(g) << A(",Lightweight concrete (in kPa units)") << A("RHO =")
        << F(10, 3, r.word_f(CmpecW::RH)) << A(" : density (kg/m3)  ");
    }
    b.push_back(h.str());
    matread::location_lines(b, r, kLocation, " : ");
    const float fcn = r.word_f(CmpecW::FCN);
    b.push_back(field_f("Fck =", 1000.0f * r.word_f(CmpecW::FCK), 3, " : cylinder compression strength              "));
    b.push_back(field_f("acc =", r.word_f(CmpecW::ACC), 3, " : coefficient longterm effects (3.1.6)       "));
    // The three Fcd lines differ only in the material factor: FCN 25500 gives 17000 for ULS with
    // 1.5 and 21250 for ALS with 1.2.
    b.push_back(field_f("Fcd =", fcn / r.word_f(CmpecW::MFU), 3, " : design compression strength ULS            "));
    b.push_back(field_f("Fcd =", fcn / r.word_f(CmpecW::MFA), 3, " : design compression strength ALS            "));
    b.push_back(field_f("Fcd =", fcn / r.word_f(CmpecW::MFS), 3, " : design compression strength SLS,CRW        "));
    b.push_back(field_e("Ecm =", r.word_f(CmpecW::ECM), " : secant modulus                             "));
    b.push_back(field_f("Ftm =", r.word_f(CmpecW::FTM), 3, " : mean tensile strength                      "));
    b.push_back(field_f("EXP =", r.word_f(CmpecW::EXPN), 3, " : exponent n in equation 3.17                "));
    b.push_back(field_f("Ec2 =", r.word_f(CmpecW::EC2), 6, " : strain, epsilon-c2, Figure 3.3             "));
    b.push_back(field_f("Eu2 =", r.word_f(CmpecW::EU2), 6, " : strain, epsilon-cu2 Figure 3.3             "));
    b.push_back(field_f("MFU =", r.word_f(CmpecW::MFU), 3, " : material factor ultimate limit state       "));
    b.push_back(field_f("MFA =", r.word_f(CmpecW::MFA), 3, " : material factor accidental limit state     "));
    b.push_back(field_f("MFS =", r.word_f(CmpecW::MFS), 3, " : material factor serviceability limit states"));
    b.push_back(field_f("K1C =", r.word_f(CmpecW::K1C), 3, " : shear parameter k1 comp., see EC2.6.2.2    "));
    b.push_back(field_f("K1T =", r.word_f(CmpecW::K1T), 3, " : shear parameter k1 tens., see EC2.6.2.2    "));
    b.push_back(field_f("K2  =", r.word_f(CmpecW::K2), 3, " : shear parameter k2, see EC2.6.2.2          "));
    b.push_back(field_f("COT =", r.word_f(CmpecW::COT), 3, " : shear parameter cot(theta)                 "));
    // With TSD at 1 or more, the lower bound on the softening factor in cmpec_law cannot fall
    // below 1, so there is no reduction to report.
    if (r.word_f(CmpecW::TSD) < 1.0f) {
      b.push_back("      FC2D            : fc2d effect activated:                 ");
      b.push_back(field_f("TSP =", r.word_f(CmpecW::TSP), 3, " : fc2d = fcd/(0.8+TSP*ept)                "));
      b.push_back(field_f("TSD =", r.word_f(CmpecW::TSD), 3, " : compression softening  min. factor      "));
    } else {
      b.push_back("      FC2D            : fc2d effect not activated ");
    }
    matread::print_block(b);
    if (g_print != 2) return;
    matread::print_lines(std::array<std::string_view, 4>{
        "", " Design stress/strain table in accordance with EC2 Figure 3.3 ",
        " Material factor = 1.0  (in kPa units)", "      strain     stress    SEC-STIF"});
    ConcreteResult q;
    // Eleven points from zero strain to -EC2, the curved part of the diagram. With EC2 0.002,
    // exponent 2 and FCN 25500, j = 5 is strain -0.001 and stress -19125.
    for (int j = 0; j <= 10; ++j) {
      const float e = j == 0 ? 0.0f : -static_cast<float>(j) * r.word_f(CmpecW::EC2) / 10.0f;
      // Limit state 0 applies no material factor. A transverse strain of 0 gives 1/0.8 = 1.25,
      // capped at 1, so the table is free of softening.
      cmpec_law(r, 0, 0.0f, e, 0.0f, 0.0f, q);
      cmpec_table_row(e, q[0], q[2]);
    }
    // The end of the plateau is written directly: beyond EC2 the stress stays at -FCN, so one
    // closing row at -EU2 completes the diagram.
    cmpec_table_row(-r.word_f(CmpecW::EU2), -fcn, fcn / r.word_f(CmpecW::EU2));
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset cmpec_reset_print([] { g_print = 0; });
}  // namespace

}  // namespace ktr
