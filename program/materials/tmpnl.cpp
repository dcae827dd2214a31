// TMPNL: tendon material sets for non-linear FE analysis.
#include "program/materials/tmpnl.h"
#include "program/run/run_reset.h"

#include <string>
#include <vector>

#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/run/items.h"

namespace ktr {

namespace {

// Keeps the tendon material sets for non-linear analysis, evaluates their stress-strain law and
// prints them. Statements go through the shared set reader, which works on the table and the print
// flag by the descriptions given here. A stress request sums two strains, finds the set by
// identity and hands both to the law. The print lists every set and, at flag value 2, adds a table
// obtained through that same stress request.
constexpr std::array<std::string_view, 23> kTmpnlHelp = {
    "",
    " TMPNL data statement syntax   :",
    " Purpose : define tendon material property sets for non-linear FEM-analysis",
    "",
    "   ID=id   : identity No., ref. in TETYP stmts.",
    "   ESK=Esk : modulus of elasticity (kPa) [200.E6]",
    "   FSY=fyk : yield strength        (kPa) [550.E3]",
    "   FSU=fsu : ultimate strength     (kPa) [550.E3]",
    "   EPU=epu : ultimate strain       (m/m) [0.075]",
    "   FAM=fam : F-factor for eps_m          [1.0]",
    "",
    " Comment: see EN 1992-2:2005 5.7 Non-linear anlysis",
    "          concerning the factor 1.1",
    "",
    "   PRI=    : prints out all stored TMPNL sets",
    "",
    " Examples  :",
    "   TMPNL ID=1 FSY=440.E3 FSU=440.E3 EPU=0.010",
    "   TMPNL PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for TMPNL data statement",
    "   ??      : print some HELP text for TMPNL data statement",
};

using TmpnlW = TmpnlRec;
SetTable<TmpnlRec> g_tmpnl_table("TMPNL_DMA");
int g_tmpnl_print = 0;
constexpr matread::ControlItems kTmpnlControl{matread::IniMatch::prefix, matread::HelpMatch::prefix,
                                         matread::PriMatch::with_tab, "TMPNL ID= ESK= FSY= FSU= EPU=",
                                         kTmpnlHelp};
constexpr matread::WordKey kTmpnlReals[] = {
    {"ESK=", TmpnlW::ESK}, {"FSY=", TmpnlW::FSY}, {"FSU=", TmpnlW::FSU}, {"EPU=", TmpnlW::EPU}, {"FAM=", TmpnlW::FAM}};
// "INI" releases the table; a set without a number is numbered by its position.
constexpr matread::SetStatement kTmpnlStatement{kTmpnlControl, "ID", TmpnlW::ID, matread::SetNumber::given,
                                           matread::SetStore::numbered, 0, 16, matread::kNoLocation, kTmpnlReals};

[[noreturn]] void tmpnl_bad(const Item& it) { matread::syntax_stop_inline(" ***ERROR in TMPNL data statement : ", it); }

}  // namespace

TmpnlRec TmpnlRec::defaults() {
  TmpnlRec r;
  r.set_f(TmpnlW::ESK, 200.0e6f);
  r.set_f(TmpnlW::FSY, 550.0e3f);
  // FSU equal to FSY makes the default law flat after yield: with FAM=1 the slope up to the
  // ultimate strain is 0 on both sides.
  r.set_f(TmpnlW::FSU, 550.0e3f);
  r.set_f(TmpnlW::EPU, 0.075f);
  r.set_f(TmpnlW::FAM, 1.0f);
  return r;
}
SetTable<TmpnlRec>& tmpnl_table() { return g_tmpnl_table; }
int& tmpnl_print_flag() { return g_tmpnl_print; }

void TMPNL_DMA(int count, Items& items, int /*len*/) {
  // Every item but the ID is a real value.
  matread::read_word_set(g_tmpnl_table, g_tmpnl_print, kTmpnlStatement, count, items, tmpnl_bad,
                         [](const Item&, TmpnlRec&) { return false; });
}

void tmpnl_law(const TmpnlRec& s, float eps, std::array<float, 3>& out) {
  const float e = s.word_f(TmpnlW::ESK), fsy = s.word_f(TmpnlW::FSY), fsu = s.word_f(TmpnlW::FSU),
              epu = s.word_f(TmpnlW::EPU);
  // Stands ahead of the divisions by e, epu - ey and epu - ep, so the set passes through this call
  // before its values become divisors.
  rmp::need_nl_values(s, "tendon", "TMPNL");
  // FAM moves only the tension end of the elastic range. With the default ESK and FSY, ey is
  // 0.00275; FAM=1.1 puts ep at 0.003025, where the stress is 605.0E3 kPa, while compression still
  // yields at -0.00275.
  const float ey = fsy / e, ep = s.word_f(TmpnlW::FAM) * ey;
  float sig, tan, sec;
  // The tests run from the most compressive strain upwards, so each needs only its upper bound.
  // Neighbouring branches give the same stress at the strain where they meet; a change to one must
  // keep that.
  if (eps < -epu) {
    tan = e / 2.0f;
    sig = (eps + epu) * e / 2.0f - fsu;
  } else if (eps < -ey) {
    tan = (fsu - fsy) / (epu - ey);
    sig = (eps + ey) * tan - fsy;
  } else if (eps < ep) {
    // In the elastic range the secant equals e, so the quotient at the end is bypassed, zero
    // strain included.
    out = {e * eps, e, e};
    return;
  } else if (eps < epu) {
    tan = (fsu - e * ep) / (epu - ep);
    sig = (eps - ep) * tan + e * ep;
  } else {
    // Past the ultimate strain the stress goes on rising from fsu at half the elastic modulus
    // instead of dropping to zero. With the defaults, eps = 0.07775 gives 0.00275 * 100.0E6 +
    // 550.0E3 = 825.0E3 kPa.
    tan = e / 2.0f;
    sig = (eps - epu) * e / 2.0f + fsu;
  }
  sec = eps != 0.0f ? sig / eps : e;
  out = {sig, tan, sec};
}

void TMPNL_STR(int id, float eps1, float eps2, std::array<float, 3>& out) {
  out.fill(0.0f);
  if (g_tmpnl_table.count() == 0) rmp::missing_set("tendon", id, "TMPNL");
  tmpnl_law(rmp::find_set(g_tmpnl_table, TmpnlW::ID, id, "tendon", "TMPNL"), eps1 + eps2, out);
}

void TMPNL_PRI() {
  for (int i = 1; i <= g_tmpnl_table.count(); ++i) {
    const TmpnlRec& r = g_tmpnl_table.set(i);
    std::vector<std::string> b;
    b.emplace_back("");
    plat::Line h;
    h << plat::A(" TMPNL: tendon material property set No.: (NL-FEA)") << plat::I(3, r.word_i(TmpnlW::ID));
    b.push_back(h.str());
    b.push_back(matread::field_e("Esk=", r.word_f(TmpnlW::ESK), "  :  E-modulus           (kPa) "));
    b.push_back(matread::field_e("Fsy=", r.word_f(TmpnlW::FSY), "  :  yield stress        (kPa) "));
    b.push_back(matread::field_e("Fsu=", r.word_f(TmpnlW::FSU), "  :  ultimate strength   (kPa) "));
    b.push_back(matread::field_f("Epu=", r.word_f(TmpnlW::EPU), 6, "  :  ultimate strain     (m/m) "));
    b.push_back(matread::field_f("FAM=", r.word_f(TmpnlW::FAM), 6, "  :  F-faktor for eps_m        "));
    matread::print_block(b);
  }
  // The strain table needs flag value 2 and at least one set, since last() is read below.
  if (g_tmpnl_print != 2 || g_tmpnl_table.count() == 0) return;
  matread::print_lines(std::array<std::string_view, 4>{" ", " Stress/strain table for TMPNL: ", " ",
                                                       "       Strain         Stress (kPa)"});
  const TmpnlRec& last = g_tmpnl_table.last();
  const float ey = last.word_f(TmpnlW::FSY) / last.word_f(TmpnlW::ESK), epu = last.word_f(TmpnlW::EPU),
              fam = last.word_f(TmpnlW::FAM);
  // The strains take in the corners of the law, the midpoints between yield and ultimate, and
  // points half and one yield strain beyond the ultimate. With FAM=1 the entries fam * ey and ey
  // coincide, giving two equal rows.
  const float strains[12] = {-(ey + epu), -(ey / 2 + epu), -epu, -(ey + epu) / 2, -ey, 0.0f,
                             fam * ey,    ey,              (ey + epu) / 2,         epu,
                             epu + ey / 2, ey + epu};
  std::vector<std::string> rows;
  for (float e : strains) {
    std::array<float, 3> out{};
    TMPNL_STR(1, 0.0f, e, out);
    plat::Line l;
    l << plat::X(6) << plat::F(12, 8, e) << plat::X(1) << plat::F(12, 1, out[0]);
    rows.push_back(l.str());
  }
  matread::print_block(rows);
}

namespace {
// "PRI=" holds for the rest of the run, not for the next run.
const RunReset tmpnl_reset_print([] { g_tmpnl_print = 0; });
}  // namespace

}  // namespace ktr
