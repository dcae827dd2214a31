// RMPEC: EC2 rebar material sets.
#include "program/materials/rmpec.h"
#include "program/run/run_reset.h"

#include <array>
#include <string>
#include <vector>

#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"

namespace ktr {

namespace {

// Keeps the EC2 rebar property sets in one table, fills it from the statement's items and prints
// it. The shared reader works through the items with the key table; the callback in RMPEC_DMA
// takes the two kinds that need more than storing a number, a grade and a modulus. Both end up in
// the same work record, so a grade and single values can be mixed, and the later one handled wins.
// Strengths and modulus are held in kPa.
constexpr std::array<std::string_view, 29> kRmpecHelp = {
    "",
    " RMPEC data statement syntax   :",
    " Purpose : define rebar material property sets in accordance with EC2",
    "",
    "   ID=id   : identity No., ref. in RETYP stmts.",
    "   GR=gra  : steel grade",
    "   ESK=Esk : modulus of elasticity     [200.]  (GPa)",
    "   Non-linear sectional analysis data: Figure 3.8, curve B",
    "     FYK=fyk : yield strength                  (kPa)",
    "     FSK=fsk : ultimate strength               (kPa)",
    "     EPU=epu : ultimate strain   ULS           (m/m)",
    "     MFU=mfu : material factor   ULS   [1.15]",
    "     EPA=epa : ultimate strain   ALS           (m/m)",
    "     MFA=mfa : material factor   ALS   [1.00]",
    "     CCF=fac : compr. capasity factor  [1.00]  ULS,ALS",
    "     EPS=eps : ultimate strain   SLS           (m/m)",
    "     MFS=mfs : material factor   SLS   [1.00]",
    "",
    "   PRI=      : prints out all stored RMPEC sets",
    "",
    " Examples    :",
    "   RMPEC ID=1 GR=500",
    "   RMPEC ID=2 FYK=500.E3 MFS=1.0 EPS=1.2E-3",
    "   RMPEC ID=2 MFU=1.25 EPU=10.E-3",
    "   RMPEC PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for RMPEC data statement",
    "   ??      : print some HELP text for RMPEC data statement",
};

using RmpecW = RmpecRec;
// The one store of these sets: the reader fills it, RMPEC_PRI walks it, and other code reaches it
// through rmpec_table().
SetTable<RmpecRec> g_rmpec_table("RMPEC_DMA");
int g_rmpec_print = 0;
// ESK is absent because its value may need a change of unit, which the callback in RMPEC_DMA
// makes.
constexpr matread::WordKey kReals[] = {{"FYK", RmpecW::FYK}, {"FSK", RmpecW::FSK}, {"EPU", RmpecW::EPU}, {"MFU", RmpecW::MFU},
    {"EPA", RmpecW::EPA}, {"MFA", RmpecW::MFA}, {"EPS", RmpecW::EPS}, {"MFS", RmpecW::MFS}, {"CCF=", RmpecW::CCF}};
// The help array has a fixed length of 29: one line more without raising it does not compile,
// while too high a number adds empty lines at the end.
constexpr matread::SetStatement kStatement =
    matread::rebar_statement("RMPEC ID= GR= ESK= FYK= FSK= EPU= MFU= MFA= EPA= MFS= EPS= CCF=", kRmpecHelp, RmpecW::ID, kReals);

// Must not return: the callers go on to use the number they tried to read, with no second check.
[[noreturn]] void bad(const Item& it) { matread::syntax_stop_inline(" ***ERROR in RMPEC data statement : ", it); }

// Overwrites each word of the record but ID, so a value set before the grade is lost and one set
// after it stands.
void grade(RmpecRec& r, int gr) {
  const float g = static_cast<float>(gr);
  r.set_i(RmpecW::GR, gr);
  // The values go by position in RebarWords (fy, fsk, esk, mfu, epu, mfa, epa, mfs, eps, ccf), so
  // swapping two compiles but gives a wrong material. EPS is the yield strain 1000g / 2.0e8 =
  // 5.0e-6g: grade 500 gives 500000 kPa and 0.0025.
  rmp::put_rebar_words(r, RmpecW::FYK, {1000.0f * g, 1000.0f * g, 2.0e8f, 1.15f, 0.01f, 1.0f, 0.01f, 1.0f, 5.0e-6f * g, 1.0f});
}

}  // namespace

RmpecRec RmpecRec::defaults() {
  RmpecRec r;
  // The same figures as grade 500, but GR itself is not written here.
  rmp::put_rebar_words(r, RmpecW::FYK, {500000.0f, 500000.0f, 2.0e8f, 1.15f, 0.01f, 1.0f, 0.01f, 1.0f, 0.0025f, 1.0f});
  return r;
}
SetTable<RmpecRec>& rmpec_table() { return g_rmpec_table; }
int& rmpec_print_flag() { return g_rmpec_print; }

void RMPEC_DMA(int count, Items& items, int /*len*/) {
  matread::read_word_set(g_rmpec_table, g_rmpec_print, kStatement, count, items, bad, [](const Item& it, RmpecRec& work) {
    int gr = 0;
    float v = 0.0f;
    if (it.starts_with("GR=")) {
      if (!matread::int_item(it, gr)) bad(it);
      grade(work, gr);
    } else if (it.starts_with("ESK")) {
      // ESK=200 is stored as 2.0e8 and ESK=200.E6 unchanged; 1000 itself already counts as kPa.
      if (!matread::realp_item(it, v)) bad(it);
      // A modulus below 1000 is given in GPa.
      work.set_f(RmpecW::ESK, v < 1000.0f ? v * 1.0e6f : v);
    } else {
      // Tells the reader that the item was not taken here, which leaves FYK, EPU and the like to
      // the key table.
      return false;
    }
    return true;
  });
}

void RMPEC_PRI() {
  for (int i = 1; i <= g_rmpec_table.count(); ++i) {
    const RmpecRec& r = g_rmpec_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    // The grade text is five characters wide and left-adjusted; the first three are kept, so 500
    // prints without its trailing blanks.
    b.push_back(" EC2: Rebar material properties, GR=" + rmp::grade_text(r.word_i(RmpecW::GR)).substr(0, 3));
    plat::Line id;
    id << plat::A("      ID  =") << plat::I(9, r.word_i(RmpecW::ID)) << plat::A("  :  set No.");
    b.push_back(id.str());
    b.push_back(matread::field_e("ESK=", r.word_f(RmpecW::ESK), "  :  modulus of elasticity      (kPa)"));
    b.push_back(matread::field_e("FYK=", r.word_f(RmpecW::FYK), "  :  yield stress               (kPa)"));
    b.push_back(matread::field_e("FSK=", r.word_f(RmpecW::FSK), "  :  ultimate design strength   (kPa)"));
    b.push_back(matread::field_f("EPU=", r.word_f(RmpecW::EPU), 6, "  :  ultimate strain ULS        (m/m)"));
    b.push_back(matread::field_f("EPA=", r.word_f(RmpecW::EPA), 6, "  :  ultimate strain ALS        (m/m)"));
    b.push_back(matread::field_f("EPS=", r.word_f(RmpecW::EPS), 6, "  :  ultimate strain SLS        (m/m)"));
    b.push_back(matread::field_f("MFU=", r.word_f(RmpecW::MFU), 3, "  :  material factor ULS"));
    b.push_back(matread::field_f("MFA=", r.word_f(RmpecW::MFA), 3, "  :  material factor ALS"));
    b.push_back(matread::field_f("MFS=", r.word_f(RmpecW::MFS), 3, "  :  material factor SLS"));
    b.push_back(matread::field_f("CCF=", r.word_f(RmpecW::CCF), 3, "  :  compression capacity factor"));
    b.emplace_back("");
    matread::print_block(b);
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset rmpec_reset_print([] { g_rmpec_print = 0; });
}  // namespace

}  // namespace ktr
