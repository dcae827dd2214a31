// RMPNL: rebar sets for non-linear FE analysis.
#include "program/materials/rmpnl.h"
#include "program/run/run_reset.h"

#include <cmath>
#include <string>
#include <vector>

#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"

namespace ktr {

namespace {

constexpr std::array<std::string_view, 19> kRmpnlHelp = {
    "",
    " RMPNL data statement syntax   :",
    " Purpose : define rebar material property sets for non-linear FEM-analysis",
    "",
    "   ID=id   : identity No., ref. in RETYP stmts.",
    "   ESK=Esk : modulus of elasticity (kPa) [200.E6]",
    "   FSY=fyk : yield strength        (kPa) [550000]",
    "   FSU=fsk : ultimate strength     (kPa) [550000]",
    "   EPU=epu : ultimate strain       (m/m) [0.010]",
    "",
    "   PRI=    : prints out all stored RMPNL sets",
    "",
    " Examples  :",
    "   RMPNL ID=1 FSY=440.E3 FSU=440.E3 EPU=0.010",
    "   RMPNL PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for RMPNL data statement",
    "   ??      : print some HELP text for RMPNL data statement",
};

using RmpnlW = RmpnlRec;
// The label ends up in allocation messages: RMPNL_DMA-1 for the first room, RMPNL_DMA-2 when a
// full table grows.
SetTable<RmpnlRec> g_rmpnl_table("RMPNL_DMA");
int g_rmpnl_print = 0;
constexpr matread::ControlItems kControl{matread::IniMatch::prefix, matread::HelpMatch::prefix,
                                         matread::PriMatch::prefix, "RMPNL ID= ESK= FSY= FSU= EPU=",
                                         kRmpnlHelp};
// GR= is not in this list because it sets four words at once; the callback in RMPNL_DMA handles
// it.
constexpr matread::WordKey kRmpnlReals[] = {{"ESK=", RmpnlW::ESK}, {"FSY=", RmpnlW::FSY}, {"FSU=", RmpnlW::FSU}, {"EPU=", RmpnlW::EPU}};
// "INI" releases the table.
constexpr matread::SetStatement kRmpnlStatement{kControl, "ID", RmpnlW::ID, matread::SetNumber::given,
                                           matread::SetStore::first, 0, 16, matread::kNoLocation, kRmpnlReals};

[[noreturn]] void rmpnl_bad(const Item& it) { matread::syntax_stop_inline(" ***ERROR in RMPNL data statement : ", it); }

}  // namespace

// SetTable also fills new slots with this record. Equal FSY and FSU make the branch after yield
// horizontal, and the default yield strain is 550000 / 2.0e8 = 0.00275.
RmpnlRec RmpnlRec::defaults() {
  RmpnlRec r;
  r.set_f(RmpnlW::ESK, 2.0e8f);
  r.set_f(RmpnlW::FSY, 550000.0f);
  r.set_f(RmpnlW::FSU, 550000.0f);
  r.set_f(RmpnlW::EPU, 0.075f);
  return r;
}
SetTable<RmpnlRec>& rmpnl_table() { return g_rmpnl_table; }
int& rmpnl_print_flag() { return g_rmpnl_print; }

void RMPNL_DMA(int count, Items& items, int /*len*/) {
  matread::read_word_set(g_rmpnl_table, g_rmpnl_print, kRmpnlStatement, count, items, rmpnl_bad, [](const Item& it, RmpnlRec& work) {
    // Returning false tells the caller that the item was not taken here.
    if (!it.starts_with("GR=")) return false;
    int gr = 0;
    if (!matread::int_item(it, gr)) rmpnl_bad(it);
    work.set_i(RmpnlW::GR, gr);
    // The grade is in MPa and the strengths in kPa: GR=500 stores 500000 in both FSY and FSU,
    // replacing whatever the work record held, and the strain limit with them.
    work.set_f(RmpnlW::FSY, 1000.0f * static_cast<float>(gr));
    work.set_f(RmpnlW::FSU, 1000.0f * static_cast<float>(gr));
    work.set_f(RmpnlW::EPU, 0.01f);
    return true;
  });
}

void rmpnl_law(const RmpnlRec& s, float eps, std::array<float, 3>& res) {
  const float esk = s.word_f(RmpnlW::ESK), fsy = s.word_f(RmpnlW::FSY), fsu = s.word_f(RmpnlW::FSU),
              epu = s.word_f(RmpnlW::EPU);
  // Must stay ahead of the divisions by esk and epu below.
  rmp::need_nl_values(s, "rebar", "RMPNL");
  const float a = std::fabs(eps);
  const float ey = fsy / esk;
  float sig, tan;
  if (a < ey) {
    sig = esk * a;
    tan = esk;
  } else if (a < epu) {
    // This branch is entered only when ey <= a < epu, so the divisor is above zero.
    tan = (fsu - fsy) / (epu - ey);
    sig = fsy + (a - ey) * tan;
  } else {
    // Beyond the ultimate strain the stress keeps rising on the line through the origin.
    tan = fsu / epu;
    // At a = epu this gives fsu, so the stress has no jump there.
    sig = a * tan;
  }
  res[0] = eps < 0.0f ? -sig : sig;
  res[1] = tan;
  // Zero strain would give 0/0, so the elastic modulus stands in as the limit value.
  res[2] = eps != 0.0f ? sig / a : esk;
}

void RMPNL_STR(int id, float eps, std::array<float, 3>& res) {
  // The id is the identity word of a set, not its position in the table.
  rmpnl_law(rmp::find_set(g_rmpnl_table, RmpnlW::ID, id, "rebar", "RMPNL"), eps, res);
}

void RMPNL_PRI() {
  for (int i = 1; i <= g_rmpnl_table.count(); ++i) {
    const RmpnlRec& r = g_rmpnl_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    plat::Line h;
    h << plat::A(" RMPNL: rebar material property set: (NL-FEA)     ") << plat::I(3, r.word_i(RmpnlW::ID));
    b.push_back(h.str());
    b.push_back(matread::field_e("Esk=", r.word_f(RmpnlW::ESK), "  :  E-modulus           (kPa)"));
    b.push_back(matread::field_e("Fsy=", r.word_f(RmpnlW::FSY), "  :  yield strength      (kPa)"));
    b.push_back(matread::field_e("Fsu=", r.word_f(RmpnlW::FSU), "  :  ultimate strength   (kPa)"));
    b.push_back(matread::field_f("Epu=", r.word_f(RmpnlW::EPU), 6, "  :  ultimate strain     (m/m)"));
    matread::print_block(b);
  }
}

namespace {
// RMPNL is not in the INI broadcast.
const RunReset rmpnl_reset_sets([] {
  // Room 0 frees the blocks too and changes the table's generation, so a cache can see that the
  // sets are gone.
  g_rmpnl_table.ini(0);
  g_rmpnl_print = 0;
});
}  // namespace

}  // namespace ktr
