// LDFAC: the reader of the location-dependent load factors and its look-up.
#include "program/loadcases/ldfac.h"

#include <array>
#include <string_view>

#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"

namespace ktr {

namespace {

StatTable<LdfacRec> g_ldfac_table("LDFAC_DMA");
IdIndex g_ldfac_by_id;

constexpr std::string_view kLdfacTemplate1 = "LDFAC ID= FA= EX= PA= FS= HS=";
constexpr std::string_view kLdfacTemplate2 = "LDFAC ID= Fc1-c2= PA= FS= HS=";

constexpr std::string_view kLdfacHelp[] = {
    "",
    " LDFAC data statement syntax :",
    " Purpose : define location dependent load/component factors",
    "",
    "   ID=id     : identification No. of the factor set, referenced by BASCO LDF=",
    "   FA=fac    : the same factor for all components",
    "   Fc1-c2=fac: factor for the components c1 to c2",
    "   Fc=fac    : factor for the component c",
    "               component Nos. :  1 N1   2 N2   3 N12  4 M1",
    "                                 5 M2   6 M12  7 V1   8 V2",
    "               components without a factor get the factor 0.0",
    "   EX=e      : eccentricity of the membrane forces (m), default 0.",
    "               positive when the forces lie towards face 2",
    "   the section forces of a loadcase are multiplied as follows :",
    "               N1  * factor 1",
    "               N2  * factor 2",
    "               N12 * factor 3",
    "               M1  * factor 4",
    "               M2  * factor 5",
    "               M12 * factor 6",
    "               V1  * factor 7",
    "               V2  * factor 8",
    "   location area :",
    "   PA=pa     : part name, max 8 characters, default all",
    "   FS=i1-i2  : F-section range, default all",
    "   HS=j1-j2  : H-section range, default all",
    " Examples :",
    "   LDFAC ID=1  FA=1.3 PA=DOME FS=1-30 HS=1-5",
    "   LDFAC ID=2  F1-3=1.3 F4-6=1.0",
    " If a section is covered by more than one LDFAC statement",
    " the last definition is valid",
    "",
    " Help text :",
    "   LDFAC ?  : print template lines for the LDFAC data statement",
    "   LDFAC ?? : print HELP text lines for the LDFAC data statement",
};
static_assert(std::size(kLdfacHelp) == 35);

constexpr reader::ControlItems kLdfacControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                        reader::PriMatch::none, kLdfacTemplate1, kLdfacHelp, kLdfacTemplate2};

[[noreturn]] void bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in LDFAC data statement syntax, item : ", it);
}

void ldfac_table_ini() {
  g_ldfac_table.ini();
  g_ldfac_by_id.clear();
}

// Fc=fac or Fc1-c2=fac: components c (or c1 to c2), one digit each, 1 to 8, c1 <= c2.
void component_factor(const Item& it, LdfacRec& work) {
  auto digit = [&](char c) {
    if (c < '1' || c > '8') bad(it);
    return c - '0';
  };
  int c1 = 0, c2 = 0;
  if (it[2] == '=') {
    c1 = c2 = digit(it[1]);
  } else if (it[2] == '-' && it[4] == '=') {
    c1 = digit(it[1]);
    c2 = digit(it[3]);
    if (c2 < c1) bad(it);
  } else {
    bad(it);
  }
  float v = 0.0f;
  if (!reader::real_item(it, v)) bad(it);
  for (int c = c1; c <= c2; ++c) work.factors[c - 1] = v;
}

}  // namespace

StatTable<LdfacRec>& ldfac_table() { return g_ldfac_table; }

void LDFAC_RET(std::string_view part, int f_section, int h_section, int id,
               std::array<float, 8>& f, float& ex) {
  f.fill(0.0f);
  // The last matching record wins: the first match from the end.
  for (int k = g_ldfac_by_id.last(id); k > 0; k = g_ldfac_by_id.prev(k)) {
    const LdfacRec& r = g_ldfac_table(k);
    if (!r.area.contains(part, f_section, h_section)) continue;
    for (int c = 0; c < 8; ++c) f[static_cast<std::size_t>(c)] = r.factors[c];
    ex = r.ex;
    return;
  }
}

KTR_READER(LDFAC_DMA) {
  const auto own = [](const Item& it, LdfacRec& work) {
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) bad(it);
    } else if (it.starts_with("EX=")) {
      if (!reader::real_item(it, work.ex)) bad(it);
    } else if (it.starts_with("FA")) {
      float v = 0.0f;
      if (!reader::real_item(it, v)) bad(it);
      for (float& x : work.factors) x = v;
    } else if (it.starts_with("F")) {
      component_factor(it, work);
    } else {
      bad(it);
    }
  };
  if (const LdfacRec* r = reader::read_set(g_ldfac_table, count, items, kLdfacControl, ldfac_table_ini, [](int) {}, bad, own))
    g_ldfac_by_id.add(r->id, g_ldfac_table.count());
}

}  // namespace ktr
