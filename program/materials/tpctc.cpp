// The thermal point statements TPCTC, TPRTC and TPTTC and their look-ups.
#include "program/materials/tpctc.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/materials/reader_util.h"
#include "program/run/items.h"

namespace ktr {

namespace {

using TpctcW = ThermalPoint;

// The help of the three statements ("??"): '#' stands for the statement's word, '@' for what
// the coefficients are of and '%' for the leading figure of the examples' coefficients; the
// lines "MP" and "?" are each statement's own.
constexpr std::string_view kTpctcHelp[] = {
    "", " # data statement syntax", " Purpose : define @ thermal expansion coefficients", "", "MP",
    "   TP=temp  : temperature (Celcius) \t", "   TC=coef  : the coefficient times 100000 (TC=1.0 is 1.0E-5 per degree)", "",
    "   PRI=     : print all stored # data", "", " Examples   :", "   # MP=1 TP=-200, TC=0.%2857",
    "   # MP=1 TP=-168, TC=0.%3371", "   # MP=1 TP=-100, TC=0.%5455", "", "   # PRI=", "",
    " Help text :", "?", "   ??      : print some HELP text for # data statement"};

// One statement of the family: its table and the texts of its reader and print.
struct Member {
  struct Texts {
    std::string_view word, of, heading, columns;
    int tc_digits;
    char figure;
    std::string_view mp_line, query_line;
  };
  Member(const char* table_name, const Texts& t)
      : word(t.word),
        table(table_name),
        heading(t.heading),
        columns(t.columns),
        tc_digits(t.tc_digits),
        templ(" " + word + " MP= TP= TC="),
        syntax(" ERROR in " + word + " data statement syntax for item :") {
    for (std::string_view line : kTpctcHelp) {
      std::string out;
      if (line == "MP") {
        out = t.mp_line;
      } else if (line == "?") {
        out = t.query_line;
      } else {
        for (char c : line) {
          if (c == '#') out += word;
          else if (c == '@') out += t.of;
          else if (c == '%') out += t.figure;
          else out += c;
        }
      }
      help_lines.push_back(std::move(out));
    }
    for (const std::string& l : help_lines) help.emplace_back(l);
  }

  std::string word;
  SetTable<ThermalPoint> table;
  std::string heading;
  std::string columns;
  int tc_digits;
  std::string templ;
  std::string syntax;
  std::vector<std::string> help_lines;
  std::vector<std::string_view> help;  // views of help_lines, which stay in place
};

Member g_members[3] = {
    {"TPCTC_DMA", {"TPCTC", "concrete", "Concrete thermal expansion coefficients", "      MP        TP        TC", 5,
                   '6', "   MP=id    : concrete material property set No.",
                   "   ?       : print template line for TPCTC data statement"}},
    {"TPRTC_DMA", {"TPRTC", "rebar", "  Rebar thermal expansion coefficients", "      ID        TP        TC", 4,
                   '7', "   MP=id    : rebar material property No.",
                   "   ?       : print template line  for TPRTC data statement"}},
    {"TPTTC_DMA", {"TPTTC", "tendon", "  Tendon thermal expansion coefficients", "      ID        TP        TC", 4,
                   '7', "   MP=mp    : tendon material property No.",
                   "   ?       : print template  line for TPTTC data statement"}},
};

ThermalPoint g_tpctc_current;

Member& member(ThermalKind k) { return g_members[static_cast<int>(k)]; }

void print(Member& m) {
  std::vector<std::string> b = {"", m.heading, m.columns};
  for (int i = 1; i <= m.table.count(); ++i) {
    const ThermalPoint& p = m.table.set(i);
    g_tpctc_current = p;
    plat::Line l;
    l << plat::X(5) << plat::I(3, p.word_i(TpctcW::MP)) << plat::X(3) << plat::F(8, 0, p.word_f(TpctcW::TP))
      << plat::X(5) << plat::E(12, m.tc_digits, p.word_f(TpctcW::TC));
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
      g_tpctc_current.set_i(TpctcW::MP, n);
    } else if (it.starts_with("TP=")) {
      if (!matread::real_item(it, v)) bad(it);
      g_tpctc_current.set_f(TpctcW::TP, v);
    } else if (it.starts_with("TC=")) {
      if (!matread::real_item(it, v)) bad(it);
      g_tpctc_current.set_f(TpctcW::TC, v * 1.0e-5f);
    } else {
      bad(it);
    }
  }
  m.table.append(g_tpctc_current, 16);
}

}  // namespace

SetTable<ThermalPoint>& thermal_table(ThermalKind kind) { return member(kind).table; }
ThermalPoint& thermal_current() { return g_tpctc_current; }

float thermal_coefficient(const SetTable<ThermalPoint>& t, int mp, float temp) {
  const int n = t.count();
  if (n == 0) return 1.0e-5f;
  if (n == 1) return t.set(1).word_f(TpctcW::TC);
  // The set's points are taken in table order, skipping the points of other sets, so an
  // interpolation never takes a neighbouring set's point as its upper end and a set entered
  // in several runs keeps all its points.
  const ThermalPoint* a = nullptr;  // the set's previous point
  const ThermalPoint* last = nullptr;
  for (int i = 1; i <= n; ++i) {
    const ThermalPoint& b = t.set(i);
    if (b.word_i(TpctcW::MP) != mp) continue;
    last = &b;
    if (a == nullptr) {
      a = &b;
      continue;
    }
    const float ta = a->word_f(TpctcW::TP), tb = b.word_f(TpctcW::TP);
    if (ta == temp) return a->word_f(TpctcW::TC);
    if (temp <= tb) {
      if (tb == ta) return a->word_f(TpctcW::TC);
      return a->word_f(TpctcW::TC) + (b.word_f(TpctcW::TC) - a->word_f(TpctcW::TC)) * (temp - ta) / (tb - ta);
    }
    a = &b;
  }
  if (last == nullptr) return 1.0e-5f;
  // One point of the set, or above its last point: hold its end value.
  return last->word_f(TpctcW::TC);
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
