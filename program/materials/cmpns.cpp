// CMPNS: NS3473 concrete sets.
#include "program/materials/cmpns.h"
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
#include "program/run/run_state.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {
using CmpnsW = CmpnsRec;
// Every function here works on this one table: CMPNS_DMA fills it, CMPNS_RET and CMPNS_SEC use it,
// and CMPNS_TAB prints from it. Sets are numbered from 1.
SetTable<CmpnsRec> g_cmpns_table("CMPNS_DMA");
// The value 2 makes CMPNS_TAB add the stress/strain table below the property block.
int g_cmpns_print = 0;

// Parallel arrays: entry k of kFcn, kFtk and kFtn belongs to grade kNodes[k], so a node must be
// added to all four at the same position. The strengths are in MPa and are multiplied by 1000 when
// stored, so grade 45 gives FCN = 34300 kPa.
const float kNodes[] = {10, 20, 25, 30, 35, 45, 55, 65, 75, 85, 95};
const float kFcn[] = {10.0f, 16.8f, 20.3f, 23.8f, 27.3f, 34.3f, 39.8f, 45.4f, 51.0f, 56.6f, 62.2f};
const float kFtk[] = {1.25f, 2.1f, 2.35f, 2.65f, 2.9f, 3.35f, 3.7f, 4.05f, 4.4f, 4.7f, 5.0f};
const float kFtn[] = {0.9f, 1.4f, 1.6f, 1.8f, 2.0f, 2.3f, 2.55f, 2.65f, 2.7f, 2.7f, 2.7f};

// The lightweight set of parallel arrays, nine entries each, again in MPa. The first node is 12
// here, not 10.
const float kLwNodes[] = {12, 20, 25, 30, 35, 45, 55, 65, 75};
const float kLwFcn[] = {10.0f, 16.8f, 20.3f, 23.8f, 27.3f, 34.3f, 39.8f, 45.4f, 51.0f};
const float kLwFtk[] = {1.25f, 2.1f, 2.35f, 2.65f, 2.9f, 3.35f, 3.7f, 4.05f, 4.4f};
const float kLwFtn[] = {0.9f, 1.4f, 1.6f, 1.8f, 2.0f, 2.3f, 2.55f, 2.65f, 2.7f};
const float kLwEcu[] = {-3.5f, -3.5f, -3.5f, -3.5f, -3.5f, -3.5f, -3.1f, -2.8f, -2.6f};

// Exponent of the Figure 2 power term; m = 1.5 gives 0.9 / 0.5 = 1.8. The test avoids a division
// by zero at m = 1, where the curve is a straight line and needs no power term.
inline float curve_exponent(float m) { return m != 1.0f ? (m - 0.6f) / (m - 1.0f) : 0.0f; }
}  // namespace

CmpnsRec CmpnsRec::defaults() { return matread::concrete_defaults<CmpnsRec>(0.3f, {FTK, FTN}); }

SetTable<CmpnsRec>& cmpns_table() { return g_cmpns_table; }
int& cmpns_print_flag() { return g_cmpns_print; }

// Fills a normal weight record from GR alone and overwrites whatever the words held before. For
// grade 45, fcn is 34.3 MPa, ECN about 2.888e7 kPa, e0 about -0.00119, EPO about -0.00204 and m
// about 1.715.
void CMPNS_GRADE(CmpnsRec& r) {
  const int grade = r.word_i(CmpnsW::GR);
  const float g = static_cast<float>(grade);
  const float fcn = grade_interp(kNodes, kFcn, g);
  const float p3 = std::pow(fcn, 0.3f);
  r.set_f(CmpnsW::FCN, 1000.0f * fcn);
  r.set_f(CmpnsW::FTK, 1000.0f * grade_interp(kNodes, kFtk, g));
  r.set_f(CmpnsW::FTN, 1000.0f * grade_interp(kNodes, kFtn, g));
  r.set_f(CmpnsW::ECN, 1.0e7f * p3);
  // The strain at which the initial tangent would reach the full strength, not the strain at peak
  // stress. Strength and modulus are both in MPa here, and the minus sign makes it a compressive
  // strain.
  const float e0 = fcn / (-1.0e4f * p3);
  // The factor 4.0e-6 is per MPa; cmpns_derive has the same relation with 4.0e-9 because it works
  // in kPa.
  const float epo = -(0.0019f + 4.0e-6f * fcn);
  const float m = epo / e0;
  r.set_f(CmpnsW::EPO, epo);
  r.set_f(CmpnsW::M, m);
  // The same as 2.5 * EPO - 1.5 * e0; grade 45 gives about -0.0033.
  r.set_f(CmpnsW::EPU, (2.5f * m - 1.5f) * e0);
  r.set_f(CmpnsW::EP6, 0.6f * e0);
  r.set_f(CmpnsW::EXPO, curve_exponent(m));
  // The characteristic modulus comes from the grade number and not from fcn, so a later FCN= does
  // not change it.
  r.set_f(CmpnsW::ECK, 9.5e6f * std::pow(g, 0.3f));
  r.set_f(CmpnsW::MFU, 1.4f);
  r.set_f(CmpnsW::MFA, 1.2f);
  r.set_f(CmpnsW::MFS, 1.0f);
  r.set_f(CmpnsW::MFF, 1.2f);
  // The laws raise the strength for biaxial compression only when CSD is above 1, so from grade 56
  // up there is no increase unless the statement gives a larger CSD.
  r.set_f(CmpnsW::CSD, grade < 56 ? 1.15f : 1.0f);
  r.set_f(CmpnsW::TSP, 100.0f);
}

// Needs GR and RH in the record. EP6, M and EXPO are not touched because the lightweight law does
// not read them, and the material factors stay as they are.
void CMPNS_LWGRADE(CmpnsRec& r) {
  const float eta = r.word_f(CmpnsW::RH);
  // A light aggregate limits the usable grade: with eta = 0.7 the cap is 95 * 0.49 = 46.55, so
  // grade 55 is looked up as 46.55.
  const float g = std::min(static_cast<float>(r.word_i(CmpnsW::GR)), 95.0f * eta * eta);
  const float fcn = grade_interp(kLwNodes, kLwFcn, g);
  // Density reduction for tensile strength and ultimate strain; eta = 0.8 gives 0.83 and eta = 1
  // gives no reduction. FCN is not multiplied by it.
  const float et = 0.15f + 0.85f * eta;
  r.set_f(CmpnsW::FCN, 1000.0f * fcn);
  r.set_f(CmpnsW::FTK, 1000.0f * et * grade_interp(kLwNodes, kLwFtk, g));
  r.set_f(CmpnsW::FTN, 1000.0f * et * grade_interp(kLwNodes, kLwFtn, g));
  r.set_f(CmpnsW::EPU, 0.001f * et * grade_interp(kLwNodes, kLwEcu, g));
  r.set_f(CmpnsW::EPO, -0.002f);
  // Equals 1000 * fcn / 0.002, so the linear branch reaches FCN exactly at the EPO set above.
  // Change the two together.
  r.set_f(CmpnsW::ECN, 5.0e5f * fcn);
  r.set_f(CmpnsW::ECK, 9.5e6f * eta * eta * std::pow(g, 0.3f));
  r.set_f(CmpnsW::CSD, 1.0f);
  r.set_f(CmpnsW::TSP, 100.0f);
}

// Brings the dependent words back in line after single values were given. EPU, ECK and the tensile
// strengths are left alone, and a record with another LAW is unchanged.
void cmpns_derive(CmpnsRec& r, bool ecn_given, bool epo_given) {
  const int law = r.word_i(CmpnsW::LAW);
  const float fcn = r.word_f(CmpnsW::FCN);
  if (law == 1) {
    // The power is taken on MPa, hence the division: FCN = 40000 gives 40^0.3 = 3.024 and ECN of
    // about 3.02e7 kPa.
    if (!ecn_given) r.set_f(CmpnsW::ECN, 1.0e7f * std::pow(fcn / 1000.0f, 0.3f));
    if (!epo_given) r.set_f(CmpnsW::EPO, -(0.0019f + 4.0e-9f * fcn));
    // ECN and EPO are read back from the record so that given and computed values take the same
    // path; this must follow the two lines above.
    const float e0 = -fcn / r.word_f(CmpnsW::ECN);
    const float m = r.word_f(CmpnsW::EPO) / e0;
    r.set_f(CmpnsW::M, m);
    r.set_f(CmpnsW::EP6, 0.6f * e0);
    r.set_f(CmpnsW::EXPO, curve_exponent(m));
  } else if (law == 2) {
    // Plateau start of the bilinear diagram: 39800 / 1.99e7 gives -0.002.
    r.set_f(CmpnsW::EPO, -fcn / r.word_f(CmpnsW::ECN));
  }
}

void CMPNS_RET(int set, CmpnsRec& out) {
  matread::copy_set(g_cmpns_table, set, out,
                    " ***ERROR: illegal index to concrete material property set is met (NS)",
                    "           probably program error, contact program responsible");
}

void CMPNS_SEC(int& status) {
  // Static, so what it has recorded lasts from one call to the next.
  static AreaRefCheck seen;
  concrete_section_set(g_cmpns_table, "CMPNS", seen, status);
}

}  // namespace ktr

namespace ktr {

namespace {

using namespace matread::sheet;

constexpr std::string_view kCmpnsItemHead = " ***ERROR in CMPNS data statement, item : ";
constexpr std::string_view kSetHead = " ***ERROR found in CMPNS set : ";
constexpr matread::ControlItems kCmpnsControl{
    matread::IniMatch::first_exact, matread::HelpMatch::exact, matread::PriMatch::with_tab,
    " CMPNS ID= GR= RH= FCN= CSD= TSD= TSP= FTK= FTN= ECN= EPO= EPU= MFU= "
    "MFA= ECK= MFS= MFF= AGS= LA= PA= FS= HS=",
    help::kCmpns};
constexpr matread::LocationWords kCmpnsLocation{CmpnsW::LA, CmpnsW::PA, CmpnsW::FS, CmpnsW::HS};
// Words stored directly from their items. GR=, RH= and EPO= are missing because the reader's own
// handler must do more than store them.
constexpr matread::WordKey kCmpnsReals[] = {{"FCN=", CmpnsW::FCN}, {"ECN=", CmpnsW::ECN}, {"CSD=", CmpnsW::CSD},
    {"TSP=", CmpnsW::TSP}, {"TSD=", CmpnsW::TSD}, {"FTK=", CmpnsW::FTK}, {"FTN=", CmpnsW::FTN}, {"MFU=", CmpnsW::MFU},
    {"MFA=", CmpnsW::MFA}, {"MFS=", CmpnsW::MFS}, {"MFF=", CmpnsW::MFF}, {"ECK=", CmpnsW::ECK}};
constexpr matread::WordKey kCmpnsStrains[] = {{"EPU=", CmpnsW::EPU}};
constexpr matread::SetStatement kCmpnsStatement{kCmpnsControl, "ID=", CmpnsW::ID, matread::SetNumber::continues,
                                           matread::SetStore::numbered, 4, 4, kCmpnsLocation, kCmpnsReals, kCmpnsStrains};

// Does not return, so code after a failed parse can rely on the value having been read.
[[noreturn]] void bad(const Item& it) {
  matread::syntax_stop(" ***ERROR in CMPNS data statement syntax for item :", it);
}

[[noreturn]] void chk_stop(const CmpnsRec& r, const Line& l3, std::string_view l4) {
  matread::set_stop(kSetHead, r.word_i(CmpnsW::ID), l3.str(), l4);
}

// The flag is true when the value is out of range. Callers write it as the negation of the legal
// range, so a NaN, which fails every comparison, is reported too.
void chk_f(const CmpnsRec& r, bool bad, std::string_view key, float v, std::string_view limit) {
  matread::check_value(bad, kSetHead, r.word_i(CmpnsW::ID), key, v, 3, limit);
}
// As chk_f, but -1 in place of the decimals for values of the size of a modulus.
void chk_e(const CmpnsRec& r, bool bad, std::string_view key, float v, std::string_view limit) {
  matread::check_value(bad, kSetHead, r.word_i(CmpnsW::ID), key, v, -1, limit);
}
// Zero, negative and NaN all fail. The laws divide by these factors.
void chk_mf(const CmpnsRec& r, int w, std::string_view key) {
  const float v = r.word_f(w);
  matread::check_value(!(v > 0.0f), kSetHead, r.word_i(CmpnsW::ID), key, v, 3, " must be > 0");
}


// Adding 0.0f turns a negative zero into plain zero, so no "-0" is printed. The three numbers take
// 36 columns and the label starts after column 39.
void table_row(float eps, float sig, float sec, const char* label) {
  Line l;
  l << F(12, 6, eps + 0.0f) << F(12, 0, sig + 0.0f) << E(12, 3, sec);
  if (label != nullptr) {
    while (l.str().size() < 39) l << X(1);
    l << A(label);
  }
  matread::print_line(l.str());
}

}  // namespace

// Runs on the finished record, after the derived words are in place, so it tests the values the
// laws will use.
void CMPNS_CHK(const CmpnsRec& r) {
  const float fcn = r.word_f(CmpnsW::FCN), ecn = r.word_f(CmpnsW::ECN);
  chk_f(r, !(fcn >= 10000.0f && fcn <= 100000.0f), " FCN is out of range : ", fcn,
        " legal range is : 1.e4-1.e5 (kPa) ");
  matread::check_concrete_ranges(r, kSetHead);
  const float eck = r.word_f(CmpnsW::ECK);
  chk_e(r, !(eck >= 1.0e6f && eck <= 1.0e8f), " ECK is out of range : ", eck,
        " legal range is : 1.e6-1.e8 (kPa) ");
  chk_e(r, !(ecn >= 1.0e6f && ecn <= 1.0e8f), " ECN is out of range : ", ecn,
        " legal range is : 1.e6-1.e8 (kPa) ");
  const float epo = r.word_f(CmpnsW::EPO), epu = r.word_f(CmpnsW::EPU);
  // EPO may not lie closer to zero than the elastic strain at full strength, which would mean m
  // below 1. With FCN = 34300 and ECN = 2.888e7 the limit is about -0.00119, so -0.002 passes and
  // -0.001 stops. The tolerance absorbs rounding at m = 1.
  if (r.word_i(CmpnsW::LAW) == 1 && epo - (-fcn / ecn) > 1.0e-6f)
    matread::epo_stop(kSetHead, r.word_i(CmpnsW::ID), epo, -fcn / ecn);
  // Both strains are negative, so the ultimate strain must be at or beyond the start of the
  // plateau.
  if (!(epu <= epo)) matread::epu_stop(kSetHead, r.word_i(CmpnsW::ID), epu, epo);
  chk_mf(r, CmpnsW::MFU, " MFU is out of range      : ");
  chk_mf(r, CmpnsW::MFA, " MFA is out of range      : ");
  chk_mf(r, CmpnsW::MFS, " MFS is out of range      : ");
  chk_mf(r, CmpnsW::MFF, " MFF is out of range      : ");
  const float dra = r.word_f(CmpnsW::RH);
  // Only lightweight sets are tested, since RH has no meaning for law type 1.
  if (r.word_i(CmpnsW::LAW) == 2 && !(dra >= 0.1f && dra <= 1.0f)) {
    Line l3;
    l3 << A(" Density ratio out of range : ") << F(10, 6, dra);
    chk_stop(r, l3, " legal range is : 0.1-1.0     ");
  }
}

KTR_READER(CMPNS_DMA) {
  // Shared by both lambdas below: the item handler sets it and the final step reads it.
  bool epo_given = false;
  const auto own = [&](const Item& it, CmpnsRec& work) {
    float v = 0.0f;
    if (it.starts_with("GR=")) {
      work.set_i(CmpnsW::GR, matread::grade_item(it, kCmpnsItemHead,
                                            {10, 95, "    concrete strength out of range",
                                             "    legal range is 10-95"}, bad));
      // GR must already be stored, because CMPNS_GRADE takes the grade from the record.
      work.set_i(CmpnsW::LAW, 1);
      CMPNS_GRADE(work);
    } else if (it.starts_with("RH=")) {
      // The grade is passed along because lightweight has its own limits, 12 to 75, narrower than
      // the 10 to 95 accepted by GR=. GR= therefore has to come before RH=.
      const float rho = matread::density_item(
          it, kCmpnsItemHead, work.word_i(CmpnsW::GR),
          {12, 75, "    lightweight concrete strength out of range", "    legal range is 12-75"},
          {1200, 2200, "    lightweight concrete density out of range", "    legal range is 1200-2200"}, bad);
      // The word holds the ratio to 2200 and not the density: 1800 is stored as 0.818.
      // CMPNS_LWGRADE reads it, so it is set before the call.
      work.set_f(CmpnsW::RH, rho / 2200.0f);
      work.set_i(CmpnsW::LAW, 2);
      CMPNS_LWGRADE(work);
    } else if (it.starts_with("EPO=")) {
      if (!matread::real_item(it, v)) bad(it);
      // Either sign is accepted; 0.002 and -0.002 both become -0.002, the compressive sign the
      // laws expect.
      work.set_f(CmpnsW::EPO, -std::fabs(v));
      epo_given = true;
      MessBuf& mb = mess_buf();
      mb.blank(1);
      mb.set(2, " Warning: strain limit eps-o is given as input");
      mb.set(3, " give PRI=TAB to check that the stress/strain diagram is as intended");
      MESS_PRI(3);
      ++run_info().warnings;
    } else {
      // Tells read_word_set that the item is not one of those handled here.
      return false;
    }
    return true;
  };
  const auto finish = [&](CmpnsRec& work, const matread::GivenWords& given) {
    // A set with only a grade already has consistent words, so nothing is derived again for it.
    if (given(CmpnsW::FCN) || given(CmpnsW::ECN) || epo_given) cmpns_derive(work, given(CmpnsW::ECN), epo_given);
  };
  // A null result means there is no set to check.
  if (const CmpnsRec* r = matread::read_word_set(g_cmpns_table, g_cmpns_print, kCmpnsStatement, count, items, bad, own, finish))
    CMPNS_CHK(*r);
}

void CMPNS_TAB() {
  for (int i = 1; i <= g_cmpns_table.count(); ++i) CMPNS_TAB(i);
}

void CMPNS_TAB(int i) {
  // A number outside the table prints nothing and raises no error.
  if (i < 1 || i > g_cmpns_table.count()) return;
  {
    const CmpnsRec& r = g_cmpns_table.set(i);
    const int law = r.word_i(CmpnsW::LAW);
    std::vector<std::string> b;
    b.emplace_back("");
    Line h;
    if (law == 1 || law == 2) {
      std::string g = std::to_string(r.word_i(CmpnsW::GR));
      g.resize(3, ' ');  // left-adjusted in three characters
      h << A(" NS3473: Concrete material property set No.") << I(3, r.word_i(CmpnsW::ID))
        << A(law == 1 ? " : B" : " : LB") << A(g, 3)
        << A(law == 1 ? ", Normal weight concrete in kPa units)"
                      : ", Lightweight concrete in kPa units)");
    }
    b.push_back(h.str());
    matread::location_lines(b, r, kCmpnsLocation, "    : ");
    matread::concrete_curve_lines(b, r, law == 1);
    matread::concrete_strength_lines(b, r);
    b.push_back(field_e("ECK =", r.word_f(CmpnsW::ECK), "    : characteristic modulus of elasticity  "));
    matread::concrete_factor_lines(b, r);
    b.push_back(field_f("MFF =", r.word_f(CmpnsW::MFF), 3, "    : material factor FLS "));
    if (law != 1)
      b.push_back(field_f("DRA =", r.word_f(CmpnsW::RH), 3, "    : lightweight concrete density ratio "));
    matread::print_block(b);

    // A set of neither kind has no law to tabulate.
    if (g_cmpns_print != 2 || (law != 1 && law != 2)) return;
    ConcreteResult q;
    if (law == 1) {
      matread::print_lines(std::array<std::string_view, 5>{
          "", "Stress/strain table in accordance with NS3473 Figure 2 : ",
          "Material factor = 1.0 , no compression softening", "(in kPa units)",
          "      strain     stress    SEC-STIF"});
      // Load state 0 gives a material factor of 1, and a second strain of 0 rules out both
      // softening and the biaxial increase, as the heading promises.
      cmpns_law(r, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, q);
      table_row(0.0f, q[0], q[2], "strain=0");
      const float e6 = r.word_f(CmpnsW::EP6), e0 = r.word_f(CmpnsW::EPO);
      for (int j = 1; j <= 10; ++j) {
        float e = (static_cast<float>(10 - j) * e6 + static_cast<float>(j) * e0) / 10.0f;
        // The nudge keeps the last point just above EPO, so the law evaluates the curve itself and
        // not the plateau branch.
        if (j == 10) e += 1.0e-8f;
        cmpns_law(r, 0, 0.0f, e, 0.0f, 0.0f, 0.0f, q);
        table_row(e, q[0], q[2], j == 1 ? "strain=ep6" : (j == 10 ? "strain=epo" : nullptr));
      }
      cmpns_law(r, 0, 0.0f, r.word_f(CmpnsW::EPU), 0.0f, 0.0f, 0.0f, q);
      table_row(r.word_f(CmpnsW::EPU), q[0], q[2], "ult. strain");
    } else {
      matread::print_lines(std::array<std::string_view, 4>{
          "", "Stress/strain table in accordance with Figure 4 : ",
          "Material factor = 1.0 , no compression softening",
          "      strain     stress    SEC-STIF"});
      cmpns_lawlw(r, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, q);
      table_row(0.0f, q[0], q[2], "strain=0");
      for (int j = 1; j <= 10; ++j) {
        // The lightweight diagram is linear up to EPO, so the ten steps start from zero strain and
        // not from EP6.
        float e = static_cast<float>(j) * r.word_f(CmpnsW::EPO) / 10.0f;
        if (j == 10) e += 1.0e-8f;
        cmpns_lawlw(r, 0, 0.0f, e, 0.0f, 0.0f, 0.0f, q);
        table_row(e, q[0], q[2], j == 10 ? "strain=epo" : nullptr);
      }
      cmpns_lawlw(r, 0, 0.0f, r.word_f(CmpnsW::EPU), 0.0f, 0.0f, 0.0f, q);
      table_row(r.word_f(CmpnsW::EPU), q[0], q[2], "ult. strain");
    }
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset cmpns_reset_print([] { g_cmpns_print = 0; });
}  // namespace

}  // namespace ktr
