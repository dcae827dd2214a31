// CMPNL: concrete sets for the non-linear FE analyses.
#include "program/materials/cmpnl.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cmath>

#include <cstdio>
#include <string>

#include "program/materials/help_texts.h"
#include "program/materials/larea.h"
#include "program/materials/reader_util.h"
#include "program/run/items.h"
#include "program/run/readers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/materials/mat_stop.h"
#include "program/common/section_cur.h"

namespace ktr {

namespace {
using CmpnlW = CmpnlRec;
// Keeps the table of CMPNL sets and serves it from reading to printing. CMPNL_DMA parses
// statements into the table, and cmpnl_from_fcm derives the curve words while a set is read, so
// later steps find them ready in the record. CMPNL_SEC then picks the set that fits the current
// section and leaves its number in the section record. CMPNL_PRI lists the sets and samples
// CMPNL_AST for its tables, so the printed curves come from the law the analysis uses. The table
// and the print flag are globals shared by these steps.
SetTable<CmpnlRec> g_cmpnl_table("CMPNL_DMA");
int g_cmpnl_print = 0;
}  // namespace

CmpnlRec CmpnlRec::defaults() { return matread::concrete_defaults<CmpnlRec>(1.0f, {FTA, FTM}); }

SetTable<CmpnlRec>& cmpnl_table() { return g_cmpnl_table; }
int& cmpnl_print_flag() { return g_cmpnl_print; }

// Takes f in kPa and stores every word as a positive number, strains as plain ratios; the law and
// the print put the compression sign on. For f = 38000: ec1 = 2.16 and ecu1 = 3.5 per mille, ecm =
// 3.28e7, k = 1.96 and fcu about 22500.
void cmpnl_from_fcm(CmpnlRec& r, double f) {
  // EN 1992-1-1 Table 3.1 from the mean strength fcm (MPa).
  const double fm = f / 1000.0;
  // The cap is reached at an fcm of about 87.5 MPa. From there ec1 equals ecu1, eta is 1 and the
  // formula for fcu gives back f, so the falling branch has no length.
  const double ec1 = std::min(0.7 * std::pow(fm, 0.31), 2.8);
  // The ultimate strain follows the table's curve only up to fcm 78.1 and is 2.8 per mille
  // above it.
  double ecu1 = 3.5;
  if (fm > 78.1) {
    ecu1 = 2.8;
  } else if (fm > 58.1) {
    const double q = (98.0 - fm) / 100.0;
    ecu1 = 2.8 + 27.0 * q * q * q * q;
  }
  // f is in kPa, so f / 10000 is fcm / 10 in MPa. The factor 2.2e7 below is 22 GPa in kPa.
  const double p3 = std::pow(f / 10000.0, 0.3);
  const double ecm = 2.2e7 * p3;
  // This is 1.05 * Ecm * ec1 / fcm with the units folded into the constant: 1.05 * 2.2e7 / 1000 /
  // 1000 = 23.1, for ec1 in per mille and fm in MPa.
  const double k = 23.1 * p3 * ec1 / fm;
  const double eta = ecu1 / ec1;
  // The same rational curve as in CMPNL_AST, taken at the ultimate strain, so fcu is the stress at
  // which that law ends.
  const double fcu = f * eta * (k - eta) / ((k - 2.0) * eta + 1.0);
  r.set_f(CmpnlW::FCM, static_cast<float>(f));
  r.set_f(CmpnlW::ECM, static_cast<float>(ecm));
  r.set_f(CmpnlW::EC1, static_cast<float>(ec1 / 1000.0));
  r.set_f(CmpnlW::ECU1, static_cast<float>(ecu1 / 1000.0));
  r.set_f(CmpnlW::FCU, static_cast<float>(fcu));
  r.set_f(CmpnlW::K, static_cast<float>(k));
}

// Works on SECTION_CUR, whose part and section numbers must be in place before the call. Stops the
// run when no set fits, so later steps can rely on a set number in the record.
void CMPNL_SEC() {
  static AreaRefCheck seen;
  verify_area_refs(g_cmpnl_table, CmpnlW::ID, CmpnlW::LA, "CMPNL", seen);
  SectionCurRecord& sec = SECTION_CUR();
  const int n = select_set(g_cmpnl_table, CmpnlW::LA, CmpnlW::PA, CmpnlW::FS, CmpnlW::HS, sec.part(), sec.f_section(),
                           sec.h_section(), false);
  // 0 means that no set matched; real sets count from 1, as in the loop of CMPNL_PRI.
  if (n == 0) {
    char f[16], h[16];
    std::snprintf(f, sizeof f, "%6d", sec.f_section());
    std::snprintf(h, sizeof h, "%6d", sec.h_section());
    materials_stop({" ***ERROR: CMPNL data not found for section: ",
                    "    Part      " + std::string(sec.part()), std::string("    F-section ") + f,
                    std::string("    H-section ") + h});
  }
  sec.set_i(SectionCurRecord::kCmpnlSet, n);
}

}  // namespace ktr

namespace ktr {

namespace {
using namespace matread::sheet;

// Fills message lines from number 2 on and passes the number of the last one used: 3 when c is
// empty, otherwise 4.
[[noreturn]] void stop3(std::string_view a, std::string_view b, std::string_view c) {
  MessBuf& mb = mess_buf();
  mb.set(2, a);
  mb.set(3, b);
  int n = 3;
  if (!c.empty()) mb.set(++n, c);
  ERROR_STOP(n);
}


void nl_row(double e, const LawD& d, const char* mark) {
  // Adding 0.0 turns a negative zero into a plain zero. The first compression row has strain -ec1
  // * 0 / 10 = -0.0, which would otherwise print with a minus sign.
  Line l;
  l << X(3) << F(12, 6, e + 0.0) << F(12, 0, d.stress + 0.0) << E(12, 3, d.tangent) << E(12, 3, d.secant);
  if (mark != nullptr) l << X(2) << A(mark);
  matread::print_line(l.str());
}

constexpr matread::ControlItems kCmpnlControl{
    matread::IniMatch::prefix, matread::HelpMatch::prefix, matread::PriMatch::with_tab,
    "CMPNL ID= CCC= FCM= FTA= FTM= CSF= CSL= TSP= TSD= PRI= LA= PA= FS= HS=", help::kCmpnl};
constexpr matread::LocationWords kCmpnlLocation{CmpnlW::LA, CmpnlW::PA, CmpnlW::FS, CmpnlW::HS};
// FCL= and TSD= are two spellings for one word, the lower bound of the strength reduction.
constexpr matread::WordKey kCmpnlReals[] = {{"FTA=", CmpnlW::FTA}, {"FTM=", CmpnlW::FTM}, {"TSD=", CmpnlW::TSD},
    {"FCL=", CmpnlW::TSD}, {"TSP=", CmpnlW::TSP}, {"CSF=", CmpnlW::CSF}, {"CSL=", CmpnlW::CSL}};
// The last set continues: it leaves the table and the statement completes it.
constexpr matread::SetStatement kCmpnlStatement{kCmpnlControl, "ID=", CmpnlW::ID, matread::SetNumber::completes,
                                           matread::SetStore::as_read, 4, 4, kCmpnlLocation, kCmpnlReals};

[[noreturn]] void cmpnl_bad(const Item& it) {
  matread::syntax_stop_inline(" ***ERROR in CMPNL data statement, item : ", it);
}

// A set on the Figure 3.2 curve needs FCM; one on the design code's compression curve (CCC=)
// with a tensile stress needs its secant modulus.
void cmpnl_check_set(const CmpnlRec& work, const matread::GivenWords&) {
  // FCM= is the item that fills EC1, ECU1 and K, so without it the law would have no curve to
  // evaluate. Legal values start at 20000, which leaves 0 free to mean not given.
  if (work.word_i(CmpnlW::CCC) == 0 && work.word_f(CmpnlW::FCM) == 0.0f)
    stop3(" ***ERROR found in CMPNL data: FCM not given",
          "    please give FCM= in the relevant data line ", "");
  // A set with both CCC= and FCM= passes, because cmpnl_from_fcm has already derived its modulus.
  if (work.word_i(CmpnlW::CCC) != 0 && (work.word_f(CmpnlW::FTA) > 0.0f || work.word_f(CmpnlW::FTM) > 0.0f) &&
      work.word_f(CmpnlW::ECM) == 0.0f)
    stop3(" ***ERROR found in CMPNL data: ECM is not given",
          "    please give ECM= in the relevant data line ", "");
}
}  // namespace

KTR_READER(CMPNL_DMA) {
  // Handles the items that need more than storing one real: derived words, refused keys and the
  // CCC switch. Returning false reports an item as not handled here.
  const auto own = [](const Item& it, CmpnlRec& work) {
    float v = 0.0f;
    if (it.starts_with("FCM=")) {
      if (!matread::realp_item(it, v)) cmpnl_bad(it);
      // Either sign is accepted, so FCM=-38000 equals FCM=38000. The range is in kPa, so a
      // strength typed in MPa, such as 38, is refused.
      const float f = std::fabs(v);
      if (f < 20000.0f || f > 98000.0f)
        stop3(" ***ERROR found in CMPNL data statement, FCM= ",
              "    illegal value: legal range is 20000-98000 ",
              "    please change FCM= in the relevant data line ");
      cmpnl_from_fcm(work, f);
    } else if (it.starts_with("ECM=")) {
      if (!matread::realp_item(it, v)) cmpnl_bad(it);
      // A modulus derived from FCM wins whatever the order of the items: a later ECM= is skipped
      // here, and a later FCM= overwrites an earlier ECM=.
      if (work.word_f(CmpnlW::FCM) == 0.0f) work.set_f(CmpnlW::ECM, v);
    } else if (it.starts_with("EC1=") || it.starts_with("EU1=")) {
      // These keys are caught by name so that the user is told why they are refused.
      const char* key = it.starts_with("EC1=") ? "EC1" : "EU1";
      stop3(std::string(" ***ERROR found in CMPNL data statement, ") + key + "= ",
            std::string("    ") + key + " is not input, it is taken from NS-EN 1992-1 Table 3.1 ",
            std::string("    please remove ") + key + "= from the relevant data line ");
    } else if (it.starts_with("CCC=")) {
      // The presence of the item is the switch; the text after the equals sign is not read.
      work.set_i(CmpnlW::CCC, 1);
    } else {
      return false;
    }
    return true;
  };
  matread::read_word_set(g_cmpnl_table, g_cmpnl_print, kCmpnlStatement, count, items, cmpnl_bad, own, cmpnl_check_set);
}

void CMPNL_PRI() {
  for (int i = 1; i <= g_cmpnl_table.count(); ++i) {
    const CmpnlRec& r = g_cmpnl_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    Line h;
    h << A("  NL-FEA: Concrete material property set: ") << I(3, r.word_i(CmpnlW::ID));
    b.push_back(h.str());
    matread::location_lines(b, r, kCmpnlLocation, "  : ");
    const bool ccc = r.word_i(CmpnlW::CCC) != 0;
    const float fcm = r.word_f(CmpnlW::FCM);
    if (ccc) {
      b.emplace_back("      Compression curve in accordance with design code curve ");
    } else {
      b.emplace_back("    Compression data:  ");
      // Compression values are stored positive and negated here, so the listing shows compression
      // as negative.
      b.push_back(field_f("fcm =", -fcm, 0, " : max compression strength "));
      b.push_back(field_e("Ecm =", r.word_f(CmpnlW::ECM), " : secant modulus "));
      b.push_back(field_f("ec1 =", -r.word_f(CmpnlW::EC1), 6, " : strain at max compression strength "));
      b.push_back(field_f("fcu =", -r.word_f(CmpnlW::FCU), 0, " : strength at ultimate strain "));
      b.push_back(field_f("eu1 =", -r.word_f(CmpnlW::ECU1), 6, " : ultimate strain "));
      if (r.word_f(CmpnlW::CSF) > 0.0f) {
        b.push_back(field_f("CSF =", r.word_f(CmpnlW::CSF), 3, " : increased strength factor "));
        b.push_back(field_f("CSL =", -r.word_f(CmpnlW::CSL) * fcm, 0, " : max increased compression strength "));
      } else {
        b.emplace_back("      increased compression strength option not activated");
      }
      // TSD is the floor of the reduction factor, which is itself capped at 1. With a floor of 1
      // or more the law cannot reduce the strength.
      if (r.word_f(CmpnlW::TSD) < 1.0f) {
        b.push_back(field_f("TSP =", r.word_f(CmpnlW::TSP), 3, " : reduced compression strength parameter "));
        b.push_back(field_f("TSD =", r.word_f(CmpnlW::TSD), 3, " : min. reduction factor "));
      } else {
        b.emplace_back("      reduced compression strength option not activated");
      }
    }
    b.emplace_back("    Tensile data: ");
    // FTM is tested before FTA because CMPNL_AST also gives a positive FTM precedence.
    if (r.word_f(CmpnlW::FTM) > 0.0f) {
      b.push_back(field_e("Ecm =", r.word_f(CmpnlW::ECM), " : secant modulus "));
      b.push_back(field_f("ftm =", r.word_f(CmpnlW::FTM), 3, " : tensile strength, special curve "));
    } else if (r.word_f(CmpnlW::FTA) > 0.0f) {
      b.push_back(field_e("Ecm =", r.word_f(CmpnlW::ECM), " : secant modulus "));
      b.push_back(field_f("fta =", r.word_f(CmpnlW::FTA), 3, " : tensile strength, bilinear curve "));
    } else {
      b.emplace_back("      no tensile stresses will be activated");
    }
    matread::print_block(b);
    if (g_cmpnl_print != 2) continue;
    const std::string_view heading = "         strain      stress    TAN-STIF    SEC-STIF ";
    if (!ccc) {
      matread::print_lines(std::array<std::string_view, 3>{
          "", "    Compression stress/strain table in accordance with EC2 Figure 3.2 ", heading});
      const double ec1 = r.word_f(CmpnlW::EC1), ecu1 = r.word_f(CmpnlW::ECU1);
      for (int j = 0; j <= 10; ++j) {
        // At j = 0 the strain is -0.0, which CMPNL_AST takes in its eps >= 0 branch. That row
        // therefore shows the modulus as both stiffnesses and avoids a secant of 0 / 0.
        const double e = -ec1 * j / 10.0;
        // A thickness factor of 1 and a lateral strain of 0 give the plain curve, with neither
        // lateral increase nor reduction.
        nl_row(e, CMPNL_AST(i, 1, 1.0f, e, 0.0), j == 10 ? "top-point" : nullptr);
      }
      LawD fail;
      for (int j = 1; j <= 4; ++j) {
        // Both strains are floats widened to double, so this arithmetic is exact and j = 4 lands
        // on -ecu1 itself. A strain any further out would get zero stress from CMPNL_AST.
        const double e = -ec1 - (ecu1 - ec1) * j / 4.0;
        fail = CMPNL_AST(i, 1, 1.0f, e, 0.0);
        nl_row(e, fail, j == 4 ? "failure" : nullptr);
      }
      // This row is built by hand, since the law gives zero beyond -ecu1. Doubling strain and
      // stress together keeps the copied secant valid.
      LawD ext = fail;
      ext.stress = 2.0 * fail.stress;
      nl_row(-2.0 * ecu1, ext, "extension");
    }
    // CMPNL_AST would borrow the design code's modulus for such a set. Here 0 skips the tension
    // tables, so this print does not depend on a matching design-code set.
    const double e_t = r.word_f(CmpnlW::ECM) > 0.001f ? r.word_f(CmpnlW::ECM) : 0.0;
    if (r.word_f(CmpnlW::FTM) > 0.0f && e_t > 0.0) {
      // Same quotient as in the law, so the first row below sits exactly on the peak. With ftm =
      // 3000 and Ecm = 3.0e7, ecr is 0.0001.
      const double ecr = r.word_f(CmpnlW::FTM) / e_t;
      matread::print_lines(std::array<std::string_view, 3>{
          "", "    Tension stress/strain table, mid zone ", heading});
      for (int j = 1; j <= 10; ++j) nl_row(ecr * j, CMPNL_AST(i, 1, 1.0f, ecr * j, 0.0), nullptr);
      matread::print_lines(std::array<std::string_view, 3>{
          "", "    Tension stress/strain table, edge zone extension", heading});
      // The first row is still the peak, the following ones show half the strength, and the last,
      // at ecr + 0.0025, lies past the law's cut-off and shows zero.
      for (int j = 0; j <= 25; ++j) {
        const double e = ecr + 1.0e-4 * j;
        nl_row(e, CMPNL_AST(i, 2, 1.0f, e, 0.0), nullptr);
      }
    } else if (r.word_f(CmpnlW::FTA) > 0.0f && e_t > 0.0) {
      const double ecr = r.word_f(CmpnlW::FTA) / e_t;
      matread::print_lines(std::array<std::string_view, 3>{
          "", "    Tension stress/strain table, bilinear curve ", heading});
      // The rows are the origin, the knee, a point just past the knee and one far out, enough to
      // draw two straight lines.
      for (double e : {0.0, ecr, 1.01 * ecr, 0.01}) nl_row(e, CMPNL_AST(i, 1, 1.0f, e, 0.0), nullptr);
    }
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset cmpnl_reset_print([] { g_cmpnl_print = 0; });
}  // namespace

}  // namespace ktr
