// RMPGM: rebar material sets for the General Method.
#include "program/materials/rmpgm.h"
#include "program/run/run_reset.h"

#include <string>
#include <vector>

#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"

namespace ktr {

namespace {

// Holds the rebar sets of the General Method, whose steel curve is described by a yield strength,
// an ultimate stress, a strain where hardening starts and a strain at ultimate stress. RMPGM_DMA
// fills the table through the shared reader, with a callback that expands a grade into single
// values. RMPGM_RET then hands six values of one set to a caller, and RMPGM_PRI lists the stored
// sets. The print flag is shared with the reader and cleared between runs, while the table is not
// touched by that reset.
constexpr std::array<std::string_view, 25> kRmpgmHelp = {
    "",
    " RMPGM data statement syntax                        :",
    " Purpose : define rebar material property sets for NS3473 General Method",
    "",
    "   ID=id   : identity No.",
    "   GR=gra  : steel grade                  (MPA)",
    "   ESK=Esk : modulus of elasticity        (kPa)",
    "   FSY=fsy : yield strength               (kPa)",
    "   FSU=fsu : ultimate stress              (kPa)",
    "   ESH=eps : strain at strain hardening   (m/m)",
    "   EPU=epu : strain at ultimate stress    (m/m)",
    "   MFU=mf  : material factor ULS          [1.0]",
    "   MFA=mf  : material factor ALS          [1.0]",
    "   MFS=mf  : material factor SLS,CRW      [1.0]",
    "",
    "   PRI=      : prints out all stored RMPGM sets",
    "",
    " Examples    :",
    "   RMPGM ID=1 GR=500",
    "   RMPGM ID=2 FSY=529.E3 FSU=581.E3 ESH=0.007 EPU=0.040 MFU=1.1",
    "   RMPGM PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for RMPGM data statement",
    "   ??      : print some HELP text for RMPGM data statement",
};

using RmpgmW = RmpgmRec;
SetTable<RmpgmRec> g_rmpgm_table("RMPGM_DMA");
int g_rmpgm_print = 0;
// Unlike in RMPEC, ESK is an ordinary key here: its number gets no GPa conversion in this code, so
// it has to be given in kPa.
constexpr matread::WordKey kRmpgmReals[] = {{"ESK", RmpgmW::ESK}, {"FSY", RmpgmW::FSY}, {"FSU", RmpgmW::FSU}, {"ESH", RmpgmW::ESH},
    {"EPU", RmpgmW::EPU}, {"MFU", RmpgmW::MFU}, {"MFA", RmpgmW::MFA}, {"MFS", RmpgmW::MFS}};
constexpr matread::SetStatement kRmpgmStatement =
    matread::rebar_statement("RMPGM ID= GR= ESK= FSY= FSU= ESH= EPU= MFU= MFA= MFS=", kRmpgmHelp, RmpgmW::ID, kRmpgmReals);

// Must not return, since the grade callback uses its integer straight after the check.
[[noreturn]] void rmpgm_bad(const Item& it) { matread::syntax_stop_inline(" ***ERROR in RMPGM data statement : ", it); }

}  // namespace

RmpgmRec RmpgmRec::defaults() {
  RmpgmRec r;
  r.set_f(RmpgmW::ESK, 2.0e8f);
  r.set_f(RmpgmW::FSY, 500000.0f);
  r.set_f(RmpgmW::FSU, 500000.0f);
  // These two strains are not tied to a grade: GR=500 gives the same strengths and modulus as
  // here, but 0.0025 for both ESH and EPU.
  r.set_f(RmpgmW::ESH, 0.007f);
  r.set_f(RmpgmW::EPU, 0.04f);
  return r;
}
SetTable<RmpgmRec>& rmpgm_table() { return g_rmpgm_table; }
int& rmpgm_print_flag() { return g_rmpgm_print; }

void RMPGM_DMA(int count, Items& items, int /*len*/) {
  matread::read_word_set(g_rmpgm_table, g_rmpgm_print, kRmpgmStatement, count, items, rmpgm_bad, [](const Item& it, RmpgmRec& work) {
    // Only the grade is handled here; false leaves any other item to the key table.
    if (!it.starts_with("GR=")) return false;
    int gr = 0;
    if (!matread::int_item(it, gr)) rmpgm_bad(it);
    const float g = static_cast<float>(gr);
    work.set_i(RmpgmW::GR, gr);
    // From here the grade replaces the modulus, strengths, strains and factors in the work record,
    // including those set by items handled earlier. ESK=1.95E8 therefore has to come after GR= to
    // have effect.
    work.set_f(RmpgmW::ESK, 2.0e8f);
    work.set_f(RmpgmW::FSY, 1000.0f * g);
    work.set_f(RmpgmW::FSU, 1000.0f * g);
    // Yield strain of the grade, FSY / ESK = 1000g / 2.0e8; for 500 that is 0.0025. The factor
    // 5.0e-6 holds only with the modulus set above, so the two must change together.
    work.set_f(RmpgmW::ESH, 5.0e-6f * g);
    work.set_f(RmpgmW::EPU, 5.0e-6f * g);
    work.set_f(RmpgmW::MFU, 1.0f);
    work.set_f(RmpgmW::MFA, 1.0f);
    work.set_f(RmpgmW::MFS, 1.0f);
    return true;
  });
}

void RMPGM_RET(int id, std::array<float, 6>& out) {
  // With a single set stored, find_set serves it whatever the id: if only ID=2 exists, id 7 still
  // gets it. An empty table gives defaults. With two or more sets, the first match is used and an
  // unknown id stops the run before out is written.
  const RmpgmRec& r = rmp::find_set(g_rmpgm_table, RmpgmW::ID, id, "rebar", "RMPGM");
  // Callers depend on this order: FSY, FSU, ESK, ESH, EPU, MFU. Of the material factors only the
  // ULS one is handed out, so MFA and MFS have to be read from the table.
  out = {r.word_f(RmpgmW::FSY), r.word_f(RmpgmW::FSU), r.word_f(RmpgmW::ESK), r.word_f(RmpgmW::ESH), r.word_f(RmpgmW::EPU),
         r.word_f(RmpgmW::MFU)};
}

void RMPGM_PRI() {
  // Positions in the table start at 1 and are not the identity numbers; with no set stored nothing
  // is printed.
  for (int i = 1; i <= g_rmpgm_table.count(); ++i) {
    const RmpgmRec& r = g_rmpgm_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    b.emplace_back("  NS-GM: Rebar material properties");
    plat::Line id;
    id << plat::A("      ID  =") << plat::I(9, r.word_i(RmpgmW::ID)) << plat::A("  :  set No.");
    b.push_back(id.str());
    b.push_back(matread::field_e("ESK=", r.word_f(RmpgmW::ESK), "  :  modulus of elasticity          (kPa)"));
    b.push_back(matread::field_e("FSY=", r.word_f(RmpgmW::FSY), "  :  yield stress                   (kPa)"));
    b.push_back(matread::field_e("FSU=", r.word_f(RmpgmW::FSU), "  :  ultimate tensile stress        (kPa)"));
    b.push_back(matread::field_f("ESH=", r.word_f(RmpgmW::ESH), 6, "  :  strain hardening strain        (m/m)"));
    b.push_back(matread::field_f("EPU=", r.word_f(RmpgmW::EPU), 6, "  :  ultimate tensile strain        (m/m)"));
    b.push_back(matread::field_f("MFU=", r.word_f(RmpgmW::MFU), 3, "  :  material factor ULS"));
    b.push_back(matread::field_f("MFA=", r.word_f(RmpgmW::MFA), 3, "  :  material factor ALS"));
    b.push_back(matread::field_f("MFS=", r.word_f(RmpgmW::MFS), 3, "  :  material factor SLS,CRW"));
    matread::print_block(b);
  }
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset rmpgm_reset_print([] { g_rmpgm_print = 0; });
}  // namespace

}  // namespace ktr
