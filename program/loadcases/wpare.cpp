// WPARE: the reader of the water-pressure areas and its two look-ups.
#include "program/loadcases/wpare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "program/common/lc_messages.h"
#include "program/common/section_cur.h"
#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"

namespace ktr {

namespace {

StatTable<WpareRec> g_wpare_table("WPARE_DMA");
IdIndex g_wpare_by_id;

constexpr std::string_view kWpareTemplate = "WPARE ID= WC= WP= FA= PA= FS= HS=";

constexpr std::string_view kWpareHelp[] = {
    "",
    " WPARE data statement syntax :",
    " Purpose : define areas with water pressure in cracks",
    "",
    "   ID=id         : area identification No., referenced by DECAS DWP=",
    "   WC=pr,hh      : constant pressure pr (kN/m2) and hydrostatic head hh (m)",
    "                   the head is used only for the tightness calculation",
    "   WP=pr         : constant pressure pr (kN/m2)",
    "   WP=z0,wd,zcn  : variable pressure",
    "                   z0  : water level (m)",
    "                   wd  : water weight density rho*g (kN/m3)",
    "                   zcn : global coordinate No. x=1, y=2, z=3, default 3",
    "                   formula used in Kestrun : WP=wd*max(0,z0-z)",
    "                   with z the section elevation",
    "   FA=           : both faces (default)",
    "   FA=1          : face 1",
    "   FA=2          : face 2",
    "",
    " Area definition :",
    "   PA=pa         : part name, all by default, max 8 characters",
    "   FS=i1-i2      : F-section range, all by default",
    "   HS=j1-j2      : H-section range, all by default",
    " Examples :",
    "   WPARE ID=1 WC=314 PA=DOME FS=1-30 HS=1-5    : constant pressure",
    "   WPARE ID=2 WP=0,10,3 FA=1 PA=DOME           : variable pressure on face 1",
    "",
    " Help text :",
    "   WPARE ?  : print a template line for the WPARE data statement",
    "   WPARE ?? : print HELP text lines for the WPARE data statement",
};
static_assert(std::size(kWpareHelp) == 29);

constexpr reader::ControlItems kWpareControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                        reader::PriMatch::none, kWpareTemplate, kWpareHelp};

[[noreturn]] void wpare_bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in WPARE data statement syntax for item : ", it);
}

void wpare_table_ini() {
  g_wpare_table.ini();
  g_wpare_by_id.clear();
}

// Up to n reals after "=": the values and their number; a value that does not read, or no
// value at all, is a syntax error.
int reals(const Item& it, std::span<float> v) {
  int n = static_cast<int>(v.size()), st = 0;
  ITEM_REALS(it.raw(), n, v, st);
  if (st < 0 || n < 1) wpare_bad(it);
  return n;
}

[[noreturn]] void unknown_id(int id, bool ret) {
  const std::string num = (plat::Line() << plat::I(8, id)).str();
  if (ret)
    lc::stop({" ***ERROR: water pressure area id. referenced in a DECAS statement " + num,
              "           no corresponding WPARE statement is found ",
              "           please check DECAS and WPARE statements "});
  lc::stop({"    water pressure area id. referenced in a DECAS statement : " + num,
            "    no corresponding WPARE statement is found ",
            "    please check DECAS and WPARE statements "});
}

}  // namespace

StatTable<WpareRec>& wpare_table() { return g_wpare_table; }
bool wpare_has(int id) { return g_wpare_by_id.has(id); }

void WPARE_RET(int identity, std::array<float, 4>& values) {
  values.fill(0.0f);
  const int first = g_wpare_by_id.first(identity);
  if (first == 0) unknown_id(identity, true);
  const SectionCurRecord& s = SECTION_CUR();
  const std::string_view part = s.part();
  for (int k = first; k > 0; k = g_wpare_by_id.next(k)) {
    const WpareRec& r = g_wpare_table(k);
    if (!r.area.contains(part, s.f_section(), s.h_section())) continue;
    float p = r.pressure, h = r.head;
    if (r.kind != 1) {
      // The coordinate number is 1 to 3 (the reader refuses any other).
      const float c = s.word_f(SectionCurRecord::kCoords + std::clamp(r.coord, 1, 3) - 1);
      h = std::max(0.0f, r.level - c);
      p = r.weight * h;
    }
    if (r.face != 2) {
      values[0] = p;
      values[1] = h;
    }
    if (r.face != 1) {
      values[2] = p;
      values[3] = h;
    }
  }
}

void WPARE_PRE(int identity, float z, float& pressure) {
  const int k = g_wpare_by_id.first(identity);
  if (k == 0) unknown_id(identity, false);
  const WpareRec& r = g_wpare_table(k);
  pressure = r.kind == 1 ? r.pressure : r.weight * std::max(0.0f, r.level - z);
}

KTR_READER(WPARE_DMA) {
  const auto own = [](const Item& it, WpareRec& work) {
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) wpare_bad(it);
    } else if (it.starts_with("WC=")) {
      std::array<float, 2> v{};
      const int n = reals(it, v);
      work.kind = 1;
      work.pressure = v[0];
      work.head = n >= 2 ? v[1] : v[0] * 0.1f;
    } else if (it.starts_with("WP=")) {
      std::array<float, 3> v{};
      const int n = reals(it, v);
      if (n == 1) {
        work.kind = 1;
        work.pressure = v[0];
        work.head = 0.0f;
      } else {
        work.kind = 2;
        work.level = v[0];
        work.weight = v[1];
        // The coordinate compared with the water level is x, y or z; the real is
        // tested before it becomes a whole number, as a huge one has none.
        const float c = n == 3 ? std::trunc(v[2]) : 3.0f;
        if (!(c >= 1.0f && c <= 3.0f)) wpare_bad(it);
        work.coord = static_cast<int>(c);
      }
    } else if (it == "FA=") {
      work.face = 0;
    } else if (it.starts_with("FA=")) {
      if (!reader::first_number(it, work.face)) wpare_bad(it);
    } else {
      wpare_bad(it);
    }
  };
  if (const WpareRec* r = reader::read_set(g_wpare_table, count, items, kWpareControl, wpare_table_ini, [](int) {}, wpare_bad, own))
    g_wpare_by_id.add(r->id, g_wpare_table.count());
}

}  // namespace ktr
