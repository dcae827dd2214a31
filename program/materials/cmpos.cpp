// CMPOS: QVR-ST-C502 concrete sets.
#include "program/materials/cmpos.h"
#include "program/run/run_reset.h"

#include <algorithm>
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
using W = CmposRec;
// The reader, the look-ups, the section check and the print below all share this table, numbered
// from 1.
SetTable<CmposRec> g_cmpos_table("CMPOS_DMA");
// At 2, CMPOS_TAB also prints the stress/strain table of each set.
int g_cmpos_print = 0;

// Eleven grades with their strengths in MPa at the same positions below. All four arrays must keep
// the same length and order; grade 45 reads 41.6, 3.22 and 2.28.
const float kCmposNodes[] = {25, 30, 35, 40, 45, 50, 55, 60, 70, 80, 90};
const float kCmposFcn[] = {24, 28.5f, 33, 37.3f, 41.6f, 45.8f, 50, 54, 61.8f, 69.3f, 76.5f};
const float kCmposFtk[] = {2.4f, 2.63f, 2.84f, 3.04f, 3.22f, 3.39f, 3.56f, 3.72f, 4.02f, 4.29f, 4.55f};
const float kCmposFtn[] = {1.81f, 1.95f, 2.07f, 2.18f, 2.28f, 2.37f, 2.45f, 2.53f, 2.68f, 2.8f, 2.91f};
// Lightweight nodes LC30 to LC80 carry the values of the C grades of the same number.
const float kCmposLwNodes[] = {30, 35, 40, 45, 50, 55, 60, 70, 80};
const float kCmposLwFcn[] = {28.5f, 33, 37.3f, 41.6f, 45.8f, 50, 54, 61.8f, 69.3f};
const float kCmposLwFtk[] = {2.63f, 2.84f, 3.04f, 3.22f, 3.39f, 3.56f, 3.72f, 4.02f, 4.29f};
const float kCmposLwFtn[] = {1.95f, 2.07f, 2.18f, 2.28f, 2.37f, 2.45f, 2.53f, 2.68f, 2.8f};
// Basic ultimate strain in thousandths; the factor it is multiplied by in CMPOS_LWGRADE already
// contains the 0.001.
constexpr float kLwU = -3.5f;

// Ultimate strain by grade, shrinking in size from grade 50 up. At 50, q is 0.4 and the result
// -0.003496, almost level with the constant branch; grade 70 gives -0.002656 and grade 90, where q
// is 0, gives -0.0026.
inline float epu_of(float g) {
  if (g < 50.0f) return -0.0035f;
  const float q = 0.9f - 0.01f * g;
  return -0.0026f - 0.035f * q * q * q * q;
}
// Returns 0 at m = 1 to avoid dividing by zero; CMPOS_TAB takes a value that is not positive as a
// sign to leave out the power term.
inline float exponent_of(float m) { return m != 1.0f ? (m - 0.6f) / (m - 1.0f) : 0.0f; }
}  // namespace

CmposRec CmposRec::defaults() {
  CmposRec r = matread::concrete_defaults<CmposRec>(0.3f, {FTK, FTN});
  // DIAG 1 is the curved diagram of Fig. 6-1 and stays in force unless an item selects Fig. 6-3.
  r.set_i(DIAG, 1);
  // AC1 reduces the compressive stress for ULS, ALS and SLS, AC2 for FLS. The grade functions do
  // not touch either, so these values hold unless AC1= or AC2= is given.
  r.set_f(AC1, 0.85f);
  r.set_f(AC2, 1.0f);
  return r;
}

SetTable<CmposRec>& cmpos_table() { return g_cmpos_table; }
int& cmpos_print_flag() { return g_cmpos_print; }

// Computes in MPa and stores in kPa, overwriting the words it sets. Grade 45 gives fcn = 41.6, ec
// about 34545, EPO about -0.00207, e about -0.0012 and m about 1.716.
void CMPOS_GRADE(CmposRec& r) {
  const float g = static_cast<float>(r.word_i(W::GR));
  const float fcn = grade_interp(kCmposNodes, kCmposFcn, g);
  // Two modulus formulas, split at grade 65: grade 70 gives 4800 * 8.367, about 40160 MPa.
  const float ec = g > 65.0f ? 4800.0f * std::sqrt(g) : 22000.0f * std::pow(g / 10.0f, 0.3f);
  const float epo = -0.000004f * fcn - 0.0019f;
  // Elastic strain at full strength. M compares the peak strain with it, and EP6, the end of the
  // straight part, is 0.6 of it.
  const float e = -fcn / ec;
  const float m = epo / e;
  r.set_f(W::ECN, 1000.0f * ec);
  r.set_f(W::FCN, 1000.0f * fcn);
  r.set_f(W::FTK, 1000.0f * grade_interp(kCmposNodes, kCmposFtk, g));
  r.set_f(W::FTN, 1000.0f * grade_interp(kCmposNodes, kCmposFtn, g));
  r.set_f(W::EPO, epo);
  r.set_f(W::EPU, epu_of(g));
  r.set_f(W::EP6, 0.6f * e);
  r.set_f(W::M, m);
  r.set_f(W::EXPO, exponent_of(m));
  r.set_f(W::MFU, 1.5f);
  r.set_f(W::MFA, 1.3f);
  r.set_f(W::MFF, 1.5f);
  r.set_f(W::MFS, 1.0f);
  r.set_f(W::CSD, 1.0f);
}

// Needs GR, RHO and DIAG in the record. DIAG picks the branch, so an item that selects Fig. 6-3
// affects these values only if it is handled before RH=. The material factors are filled only
// where they are still zero.
void CMPOS_LWGRADE(CmposRec& r) {
  const float eta = r.word_f(W::RHO);
  // The density caps the grade used in the tables: eta = 0.9 gives 76.95, so grade 80 is looked up
  // at 76.95.
  const float g = std::min(static_cast<float>(r.word_i(W::GR)), 95.0f * eta * eta);
  const float et = 0.15f + 0.85f * eta;
  // Unlike CMPNS_LWGRADE, the density factor reduces the compressive strength as well as the
  // tensile strengths.
  const float fcn = et * grade_interp(kCmposLwNodes, kCmposLwFcn, g);
  const float ftk = et * grade_interp(kCmposLwNodes, kCmposLwFtk, g);
  const float ftn = et * grade_interp(kCmposLwNodes, kCmposLwFtn, g);
  if (r.word_f(W::MFU) == 0.0f) r.set_f(W::MFU, 1.5f);
  if (r.word_f(W::MFA) == 0.0f) r.set_f(W::MFA, 1.3f);
  if (r.word_f(W::MFF) == 0.0f) r.set_f(W::MFF, 1.5f);
  if (r.word_f(W::MFS) == 0.0f) r.set_f(W::MFS, 1.0f);
  const int diag = r.word_i(W::DIAG);
  // The bilinear diagram is described by FCN, ECN, EPO and EPU alone, so EP6, M and EXPO are not
  // written in this branch.
  if (diag == 2) {
    if (r.word_f(W::EPU) == 0.0f) r.set_f(W::EPU, (0.0003f + 0.0007f * eta) * kLwU);
    if (r.word_f(W::EPO) == 0.0f) r.set_f(W::EPO, -0.002f);
    r.set_f(W::FCN, 1000.0f * fcn);
    // Slope that reaches FCN exactly at EPO, for instance 40000 / 0.002 = 2.0e7. FCN and EPO must
    // both be in place by now.
    r.set_f(W::ECN, -r.word_f(W::FCN) / r.word_f(W::EPO));
    // A negative tensile strength counts as not set, so a zero is a valid value and is kept.
    if (r.word_f(W::FTK) < 0.0f) r.set_f(W::FTK, 1000.0f * ftk);
    if (r.word_f(W::FTN) < 0.0f) r.set_f(W::FTN, 1000.0f * ftn);
    if (r.word_f(W::CSD) == 0.0f) r.set_f(W::CSD, 1.0f);
    if (r.word_f(W::TSP) == 0.0f) r.set_f(W::TSP, 100.0f);
  } else if (diag == 1) {
    // In MPa, like fcn, until it is stored.
    float ec;
    if (r.word_f(W::ECN) > 0.0f) ec = r.word_f(W::ECN) / 1000.0f;
    else if (g > 65.0f) ec = 4800.0f * std::sqrt(g) * eta * eta;
    else ec = 22000.0f * std::pow(g / 10.0f, 0.3f) * eta * eta;
    if (r.word_f(W::EPO) == 0.0f) r.set_f(W::EPO, -0.000004f * fcn - 0.0019f);
    const float e = -fcn / ec;
    // Uses the peak strain from the record, so this must come after EPO has been filled.
    const float m = r.word_f(W::EPO) / e;
    r.set_f(W::ECN, 1000.0f * ec);
    r.set_f(W::FCN, 1000.0f * fcn);
    r.set_f(W::FTK, 1000.0f * ftk);
    r.set_f(W::FTN, 1000.0f * ftn);
    // Based on the capped grade and not on the grade stated in the set.
    r.set_f(W::EPU, epu_of(g));
    r.set_f(W::EP6, 0.6f * e);
    r.set_f(W::M, m);
    r.set_f(W::EXPO, exponent_of(m));
    if (r.word_f(W::CSD) == 0.0f) r.set_f(W::CSD, 1.0f);
  }
}

// The "(OS)" in the message tells this table's error from the "(NS)" one of CMPNS_RET.
void CMPOS_RET(int set, CmposRec& out) {
  matread::copy_set(g_cmpos_table, set, out,
                    " ***ERROR: illegal index to concrete material property set is met (OS)",
                    "           probably program error, contact program responsible");
}

void CMPOS_SEC(int& status) {
  // Kept between calls and separate from the one in CMPNS_SEC.
  static AreaRefCheck seen;
  concrete_section_set(g_cmpos_table, "CMPOS", seen, status);
}

}  // namespace ktr

namespace ktr {

namespace {
using namespace matread::sheet;

constexpr std::string_view kCmposSetHead = " ***ERROR found in CMPOS set : ";
constexpr matread::ControlItems kCmposControl{
    matread::IniMatch::prefix, matread::HelpMatch::exact, matread::PriMatch::with_tab,
    " CMPOS ID= GR= RH= FIG= FCN= AC1= AC2= CSD= FTK= FTN= ECN= EPU= MFU= "
    "MFA= MFF= MFS= TSD= TSP= LA= PA= FS= HS=",
    help::kCmpos};
constexpr matread::LocationWords kCmposLocation{W::LA, W::PA, W::FS, W::HS};
// Words copied from their items as they stand. There is no EPO= here or in the strain list,
// because the peak strain follows from the other values.
constexpr matread::WordKey kCmposReals[] = {{"FCN=", W::FCN}, {"ECN=", W::ECN}, {"AC1=", W::AC1},
    {"AC2=", W::AC2}, {"CSD=", W::CSD}, {"TSP=", W::TSP}, {"TSD=", W::TSD}, {"FTK=", W::FTK},
    {"FTN=", W::FTN}, {"MFU=", W::MFU}, {"MFA=", W::MFA}, {"MFF=", W::MFF}, {"MFS=", W::MFS}};
constexpr matread::WordKey kCmposStrains[] = {{"EPU=", W::EPU}};
constexpr matread::SetStatement kCmposStatement{kCmposControl, "ID=", W::ID, matread::SetNumber::continues,
                                           matread::SetStore::numbered, 4, 4, kCmposLocation, kCmposReals, kCmposStrains};

[[noreturn]] void cmpos_bad(const Item& it) {
  matread::syntax_stop(" ***ERROR in CMPOS data statement syntax for item :", it);
}

// A given strength or modulus rebuilds the curve of a normal weight set; a lightweight set's
// plateau strain follows them.
void derive(CmposRec& work, const matread::GivenWords& given) {
  // The two flags separate a value given in the statement from one the grade functions put in the
  // same word.
  const bool fcn_given = given(W::FCN), ecn_given = given(W::ECN);
  if (!fcn_given && !ecn_given) return;
  const int law = work.word_i(W::LAW);
  if (law == 1) {
    const float fcn = work.word_f(W::FCN) / 1000.0f;
    // A given modulus wins. Without one it follows from the strength: 41.6 MPa gives about 30600
    // MPa, lower than the 34545 of the grade formula for C45, so giving FCN= with the table value
    // still changes the curve.
    const float ec = ecn_given ? work.word_f(W::ECN) / 1000.0f : 10000.0f * std::pow(fcn, 0.3f);
    work.set_f(W::ECN, 1000.0f * ec);
    const float e = -fcn / ec;
    // FCN is in kPa here, hence 4.0e-9. EPU is not recomputed; CMPOS_CHK later tests that it still
    // lies beyond EPO.
    const float epo = -4.0e-9f * work.word_f(W::FCN) - 0.0019f;
    const float m = epo / e;
    work.set_f(W::EPO, epo);
    work.set_f(W::EP6, 0.6f * e);
    work.set_f(W::M, m);
    work.set_f(W::EXPO, exponent_of(m));
  } else if (law == 2) {
    // The strain at which a line of slope ECN reaches -FCN; 40000 / 2.0e7 gives -0.002.
    work.set_f(W::EPO, -work.word_f(W::FCN) / work.word_f(W::ECN));
  }
}

constexpr std::string_view kCmposItemHead = " ***ERROR in CMPOS data statement, item : ";

// The flag is true for a value out of range. When expo is set the decimals d are ignored and -1 is
// passed on.
void chk(const CmposRec& r, bool cmpos_bad, std::string_view key, float v, int d, bool expo,
         std::string_view limit) {
  matread::check_value(cmpos_bad, kCmposSetHead, r.word_i(W::ID), key, v, expo ? -1 : d, limit);
}

void os_row(float e, float uls, float sec, float fls, const char* mark) {
  Line l;
  // Adding 0.0f removes the sign of a negative zero. The four numbers fill 48 columns, and the
  // mark is padded to start after column 51.
  l << F(12, 6, e + 0.0f) << F(12, 0, uls + 0.0f) << E(12, 3, sec) << F(12, 0, fls + 0.0f);
  if (mark != nullptr) {
    while (l.str().size() < 51) l << X(1);
    l << A(mark);
  }
  matread::print_line(l.str());
}
}  // namespace

// Called after derive, so the tests see the strength, modulus and strains in their final form.
void CMPOS_CHK(const CmposRec& r) {
  const float fcn = r.word_f(W::FCN), csd = r.word_f(W::CSD), ecn = r.word_f(W::ECN),
              epo = r.word_f(W::EPO), epu = r.word_f(W::EPU);
  // A NaN fails both comparisons, so the self-comparison is there to catch it.
  chk(r, fcn < 1.0e4f || fcn > 1.0e5f || !(fcn == fcn), " FCN is out of range : ", fcn, 3, false,
      " legal range is : 1.e4-1.e5 (kPa) ");
  matread::check_concrete_ranges(r, kCmposSetHead);
  chk(r, !(ecn >= 1.0e6f && ecn <= 1.0e8f), " ECN is out of range : ", ecn, 3, true,
      " legal range is : 1.e6-1.e8 (kPa) ");
  // Tested for both law types, unlike in CMPNS_CHK. For a lightweight set whose EPO was derived
  // from FCN and ECN the two sides are equal, and the tolerance covers the rounding.
  if (epo - (-fcn / ecn) > 1.0e-6f) matread::epo_stop(kCmposSetHead, r.word_i(W::ID), epo, -fcn / ecn);
  // The strains are negative: the ultimate strain may equal the peak strain but not lie closer to
  // zero.
  if (epo < epu) matread::epu_stop(kCmposSetHead, r.word_i(W::ID), epu, epo);
  const struct {
    int w;
    const char* key;
  } mf[] = {{W::MFU, " MFU is out of range      : "}, {W::MFA, " MFA is out of range      : "},
            {W::MFF, " MFF is out of range      : "}, {W::MFS, " MFS is out of range      : "}};
  // Each factor must be strictly positive; written as a negation so that NaN fails as well.
  for (const auto& m : mf) chk(r, !(r.word_f(m.w) > 0.0f), m.key, r.word_f(m.w), 3, false, " must be > 0");
  const float dra = r.word_f(W::RHO);
  if (r.word_i(W::LAW) == 2) {
    chk(r, dra < 0.1f || dra > 1.0f, " Density ratio out of range : ", dra, 6, false,
        " legal range is : 0.1-1.0     ");
    // The lightweight Figure 6-1 curve is rebuilt for a raised strength from the grade
    // relation, which has no grade above this strength.
    if (r.word_i(W::DIAG) == 1 && csd * fcn > kCmposRebuildLimit)
      chk(r, true, " CSD*FCN is out of range : ", csd * fcn, 3, false,
          " legal range is : <= 1.5e5 (kPa) for lightweight sets ");
  }
}

KTR_READER(CMPOS_DMA) {
  // Handles the items that trigger a calculation or select the diagram. Other items return false
  // and are left to read_word_set.
  const auto own = [](const Item& it, CmposRec& work) {
    if (it.starts_with("GR=")) {
      work.set_i(W::GR, matread::grade_item(it, kCmposItemHead,
                                            {10, 90, "    normal weight concrete grade out of range ", ""}, cmpos_bad));
      // Marks the set as normal weight; a later RH= changes it to 2 and recomputes the words for
      // lightweight.
      work.set_i(W::LAW, 1);
      CMPOS_GRADE(work);
    } else if (it.starts_with("RH=")) {
      // Tests the stored grade against the lightweight limits 30 to 80 as well as the density, so
      // GR= has to come first.
      const float rho = matread::density_item(
          it, kCmposItemHead, work.word_i(W::GR),
          {30, 80, "    light weight concrete grade out of range ", "    legal range is 30-80"},
          {1200, 2200, "    lightweight concrete density out of range ", "    legal range is 1200-2200"}, cmpos_bad);
      // Stored as a ratio: 1760 becomes 0.8. The lightweight calculation reads it from the record.
      work.set_f(W::RHO, rho * (1.0f / 2200.0f));
      work.set_i(W::LAW, 2);
      CMPOS_LWGRADE(work);
    } else if (it.raw().substr(0, 4) == "CAM=" || it == "FIG=6-3") {
      // Only the DIAG word changes here; no strength or strain is recomputed. Another FIG= value
      // is not recognised by this handler.
      work.set_i(W::DIAG, 2);
    } else {
      return false;
    }
    return true;
  };
  // derive runs as the final step of the read, and the check follows only when a set comes back.
  if (const CmposRec* r = matread::read_word_set(g_cmpos_table, g_cmpos_print, kCmposStatement, count, items, cmpos_bad, own, derive))
    CMPOS_CHK(*r);
}

void CMPOS_TAB() {
  for (int i = 1; i <= g_cmpos_table.count(); ++i) CMPOS_TAB(i);
}

void CMPOS_TAB(int i) {
  // An unknown set number is ignored without a message.
  if (i < 1 || i > g_cmpos_table.count()) return;
  {
    const CmposRec r = g_cmpos_table.set(i);  // the print works on a copy of the set
    const int law = r.word_i(W::LAW), diag = r.word_i(W::DIAG);
    std::string g = std::to_string(r.word_i(W::GR));
    g.resize(3, ' ');
    std::vector<std::string> b;
    b.emplace_back("");
    Line h;
    if (law == 1)
      h << A(" Concrete material property set No.") << I(3, r.word_i(W::ID)) << A(" : C") << A(g)
        << A(", Normal weight concrete (QVR-ST-C502 2021, in kPa units)");
    else if (law == 2)
      h << A(" Concrete material property set No.") << I(3, r.word_i(W::ID)) << A(" : LC") << A(g)
        << A(", Lightweight concrete   (QVR-ST-C502 2021, in kPa units)");
    b.push_back(h.str());
    matread::location_lines(b, r, kCmposLocation, "    : ");
    matread::concrete_curve_lines(b, r, diag == 1);
    matread::concrete_strength_lines(b, r);
    matread::concrete_factor_lines(b, r);
    b.push_back(field_f("AC1 =", r.word_f(W::AC1), 3, "    : compression strength factor alfa-c: ULS,ALS,SLS "));
    b.push_back(field_f("MFF =", r.word_f(W::MFF), 3, "    : material factor FLS "));
    b.push_back(field_f("AC2 =", r.word_f(W::AC2), 3, "    : compression strength factor alfa-c: FLS "));
    matread::print_block(b);
    // The property block is always printed; the table needs print level 2 and one of the two known
    // diagrams.
    if (g_cmpos_print != 2 || (diag != 1 && diag != 2)) return;
    const std::string head[] = {
        "",
        diag == 1 ? "Stress/strain table in accordance with QVR-ST-C502 2021 Fig. 6-1 : "
                  : "Stress/strain table in accordance with QVR-ST-C502 2021 Fig. 6-3 : ",
        "Material factor = 1.0 , no compression softening ", "(in kPa units)",
        "      strain   sig-uls++    sec-stif     sig-fls"};
    matread::print_block(head);
    const float ac1 = r.word_f(W::AC1), ac2 = r.word_f(W::AC2), ecn = r.word_f(W::ECN),
                fc = r.word_f(W::FCN), ep6 = r.word_f(W::EP6), eo = r.word_f(W::EPO),
                eu = r.word_f(W::EPU), m = r.word_f(W::M), ex = r.word_f(W::EXPO);
    // The row for zero strain is written directly, since dividing stress by strain would give 0 /
    // 0; the secant there is the initial modulus times AC1.
    os_row(0.0f, 0.0f, ac1 * ecn, 0.0f, nullptr);
    if (diag == 1) {
      for (int j = 0; j <= 10; ++j) {
        // From EP6 at j = 0 to EPO at j = 10; the part before EP6 is straight and needs no rows.
        float e = ep6 + static_cast<float>(j) * (eo - ep6) / 10.0f;
        if (j == 10) e += 1.0e-8f;
        float sn = e * ecn;
        // The curve is evaluated here and not through a law function. At EPO the power base is 1
        // and sn is -fc, so FCN = 41600 with AC1 = 0.85 and AC2 = 1 prints -35360 and -41600.
        if (ex > 0.0f)
          sn += (m - 1.0f) * fc * std::pow(std::fabs((e * ecn / fc + 0.6f) / (0.6f - m)), ex);
        os_row(e, ac1 * sn, ac1 * sn / e, ac2 * sn,
               j == 0 ? "strain=ep6" : (j == 10 ? "strain=epo" : nullptr));
      }
    } else {
      // Starts at 1 because the zero row is already printed. The secant is the same in each row,
      // as the branch is linear.
      for (int j = 1; j <= 10; ++j) {
        const float e = static_cast<float>(j) * eo / 10.0f;
        os_row(e, ac1 * ecn * e, ac1 * ecn, ac2 * ecn * e, j == 10 ? "strain=epo" : nullptr);
      }
    }
    // End of the plateau, with the full strength; the secant is positive because eu is negative.
    os_row(eu, -ac1 * fc, -ac1 * fc / eu, -ac2 * fc, "ult. strain");
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset cmpos_reset_print([] { g_cmpos_print = 0; });
}  // namespace

}  // namespace ktr
