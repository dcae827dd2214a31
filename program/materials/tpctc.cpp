// The thermal point statements TPCTC, TPRTC and TPTTC and their look-ups.
#include "program/materials/tpctc.h"

#include <array>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/materials/reader_util.h"
#include "program/run/items.h"

namespace ktr {

namespace {

using W = ThermalPoint;

struct Member {
  const char* word;
  SetTable<ThermalPoint> table;
  const char* heading;
  const char* columns;
  int tc_digits;
  const char* templ;
  const char* syntax;
  std::array<std::string_view, 20> help;
};

Member g_members[3] = {
    {"TPCTC", SetTable<ThermalPoint>("TPCTC_DMA"), "Concrete thermal expansion coefficients",
     "      MP        TP        TC", 5, " TPCTC ID= TP= TC=",
     " ERROR in TPCTC data statement syntax for item :",
     {"", " TPCTC data statement syntax", " Purpose : define concrete thermal expansion coefficients", "",
      "   MP=id    : concrete material property set No.", "   TP=temp  : temperature (Celcius) \t",
      "   TC=coef  : 10000*coefficient", "", "   PRI=     : print all stored TPCTC data", "",
      " Examples   :", "   TPCTC ID=1 TP=-200, TC=0.62857", "   TPCTC ID=1 TP=-168, TC=0.63371",
      "   TPCTC ID=1 TP=-100, TC=0.65455", "", "   TPCTC PRI=", "", " Help text :",
      "   ?       : print template line for TPCTC data statement",
      "   ??      : print some HELP text for TPCTC data statement"}},
    {"TPRTC", SetTable<ThermalPoint>("TPRTC_DMA"), "  Rebar thermal expansion coefficients",
     "      ID        TP        TC", 4, " TPRTC ID= TP= TC=",
     " ERROR in TPRTC data statement syntax for item :",
     {"", " TPRTC data statement syntax", " Purpose : define rebar thermal expansion coefficients", "",
      "   MP=id    : rebar material property No.", "   TP=temp  : temperature (Celcius) \t",
      "   TC=coef  : 10000*coefficient", "", "   PRI=     : print all stored TPRTC data", "",
      " Examples   :", "   TPRTC ID=1 TP=-200, TC=0.72857", "   TPRTC ID=1 TP=-168, TC=0.73371",
      "   TPRTC ID=1 TP=-100, TC=0.75455", "", "   TPRTC PRI=", "", " Help text :",
      "   ?       : print template line  for TPRTC data statement",
      "   ??      : print some HELP text for TPRTC data statement"}},
    {"TPTTC", SetTable<ThermalPoint>("TPTTC_DMA"), "  Tendon thermal expansion coefficients",
     "      ID        TP        TC", 4, " TPTTC ID= TP= TC=",
     " ERROR in TPTTC data statement syntax for item :",
     {"", " TPTTC data statement syntax", " Purpose : define tendon thermal expansion coefficients", "",
      "   MP=mp    : tendon material property No.", "   TP=temp  : temperature (Celcius) \t",
      "   TC=coef  : 10000*coefficient", "", "   PRI=     : print all stored TPTTC data", "",
      " Examples   :", "   TPTTC ID=1 TP=-200, TC=0.72857", "   TPTTC ID=1 TP=-168, TC=0.73371",
      "   TPTTC ID=1 TP=-100, TC=0.75455", "", "   TPTTC PRI=", "", " Help text :",
      "   ?       : print template  line for TPTTC data statement",
      "   ??      : print some HELP text for TPTTC data statement"}},
};

ThermalPoint g_current;

Member& member(ThermalKind k) { return g_members[static_cast<int>(k)]; }

void print(Member& m) {
  std::vector<std::string> b = {"", m.heading, m.columns};
  for (int i = 1; i <= m.table.count(); ++i) {
    const ThermalPoint& p = m.table.set(i);
    g_current = p;
    plat::Line l;
    l << plat::X(5) << plat::I(3, p.word_i(W::MP)) << plat::X(3) << plat::F(8, 0, p.word_f(W::TP))
      << plat::X(5) << plat::E(12, m.tc_digits, p.word_f(W::TC));
    b.push_back(l.str());
  }
  matread::print_block(b);
}

void read(Member& m, int count, Items& items) {
  auto bad = [&](const Item& it) { matread::syntax_stop(m.syntax, it); };
  const matread::ControlItems control{matread::IniMatch::prefix, matread::HelpMatch::exact,
                                      matread::PriMatch::plain, m.templ, m.help};
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (matread::control_item(it, k, control, [&] { m.table.ini(0); }, [&](int) { print(m); })) return;
    float v = 0.0f;
    if (it.starts_with("MP=")) {
      int n = 0;
      if (!matread::int_item(it, n)) bad(it);
      g_current.set_i(W::MP, n);
    } else if (it.starts_with("TP=")) {
      if (!matread::real_item(it, v)) bad(it);
      g_current.set_f(W::TP, v);
    } else if (it.starts_with("TC=")) {
      if (!matread::real_item(it, v)) bad(it);
      g_current.set_f(W::TC, v * 1.0e-5f);
    } else {
      bad(it);
    }
  }
  m.table.append(g_current, 16);
}

}  // namespace

SetTable<ThermalPoint>& thermal_table(ThermalKind kind) { return member(kind).table; }
ThermalPoint& thermal_current() { return g_current; }

float thermal_coefficient(const SetTable<ThermalPoint>& t, int mp, float temp) {
  const int n = t.count();
  if (n == 0) return 1.0e-5f;
  if (n == 1) return t.set(1).word_f(W::TC);
  // The set's points are taken in table order, skipping the points of other sets, so an
  // interpolation never takes a neighbouring set's point as its upper end and a set entered
  // in several runs keeps all its points.
  const ThermalPoint* a = nullptr;  // the set's previous point
  const ThermalPoint* last = nullptr;
  for (int i = 1; i <= n; ++i) {
    const ThermalPoint& b = t.set(i);
    if (b.word_i(W::MP) != mp) continue;
    last = &b;
    if (a == nullptr) {
      a = &b;
      continue;
    }
    const float ta = a->word_f(W::TP), tb = b.word_f(W::TP);
    if (ta == temp) return a->word_f(W::TC);
    if (temp <= tb) {
      if (tb == ta) return a->word_f(W::TC);
      return a->word_f(W::TC) + (b.word_f(W::TC) - a->word_f(W::TC)) * (temp - ta) / (tb - ta);
    }
    a = &b;
  }
  if (last == nullptr) return 1.0e-5f;
  // One point of the set, or above its last point: hold its end value.
  return last->word_f(W::TC);
}

void TPCTC_DMA(int count, Items& items, int /*len*/) { read(member(ThermalKind::Concrete), count, items); }
void TPRTC_DMA(int count, Items& items, int /*len*/) { read(member(ThermalKind::Rebar), count, items); }
void TPTTC_DMA(int count, Items& items, int /*len*/) { read(member(ThermalKind::Tendon), count, items); }
void TPCTC_PRI() { print(member(ThermalKind::Concrete)); }
void TPRTC_PRI() { print(member(ThermalKind::Rebar)); }
void TPTTC_PRI() { print(member(ThermalKind::Tendon)); }
void TPCTC_RET(int mp, float temp, float& alpha) {
  alpha = thermal_coefficient(member(ThermalKind::Concrete).table, mp, temp);
}
void TPRTC_RET(int mp, float temp, float& alpha) {
  alpha = thermal_coefficient(member(ThermalKind::Rebar).table, mp, temp);
}
void TPTTC_RET(int mp, float temp, float& alpha) {
  alpha = thermal_coefficient(member(ThermalKind::Tendon).table, mp, temp);
}

}  // namespace ktr
