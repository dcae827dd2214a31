// TAB=RT: the rebar layer types (RETYP) and the stirrup types (SRTYP), in mm and mm2.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "program/run/messages.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

// A RELOC statement places the type when its RT= range holds the type number.
bool rebar_type_used(std::int64_t id) {
  for (const RelocRec& r : RELOC_SETS()) {
    const std::int64_t lo = std::min(r.first, r.last), hi = std::max(r.first, r.last);
    if (id >= lo && id <= hi) return true;
  }
  return false;
}

bool stirrup_type_used(std::int64_t id) {
  for (const SrlocRec& r : SRLOC_SETS())
    if (r.type == id) return true;
  return false;
}

long long nearest(float v) { return std::llround(v); }  // halves away from zero

// A number of w columns that keeps a blank before it: one too wide shows as the field's
// stars, never run into the field before it.
plat::Line& spaced(plat::Line& l, int w, long long v) { return l << plat::X(1) << plat::I(w - 1, v); }
plat::Line& spaced(plat::Line& l, int w, int d, float v) { return l << plat::X(1) << plat::F(w - 1, d, v); }

void headings(std::initializer_list<std::pair<std::string_view, int>> words) {
  plat::Line& l = table_row();
  for (const auto& [w, n] : words) put_right(l, n, w);
  table_print(l);
}

}  // namespace

void TABLE_RT() {
  table_print("");
  table_print("rebar types defined by RETYP [mm,mm2] :  TABLE TAB=RT");
  table_print("");
  table_print("Normal reinforcement");
  headings({{"ID", 12}, {"MAT", 4}, {"NR", 6}, {"DIA", 6}, {"CC", 6}, {"AREA", 6}, {"THICK", 7},
            {"USED", 5}, {"LABEL", 7}});
  for (const RetypRec& t : RETYP_SETS()) {
    plat::Line& l = table_row();
    // Products in single precision, as stored.
    const float dia = t.di * 1000.0f, cc = t.cc * 1000.0f, area = t.ar * 1000000.0f, th = t.th * 1000.0f;
    l << plat::I(12, t.id);
    spaced(l, 4, t.mp);
    spaced(l, 6, 1, t.nr);
    spaced(l, 6, 1, dia);
    spaced(l, 6, nearest(cc));
    spaced(l, 6, nearest(area));
    spaced(l, 7, 1, th);
    l << (rebar_type_used(t.id) ? "  YES" : "   NO") << plat::X(2) << plat::A(t.label.raw(), 16);
    table_print(l);
  }
  table_print("");
  table_print("--");
  table_print("");
  table_print("Shear reinforcement");
  headings({{"ID", 12}, {"MAT", 4}, {"NR", 6}, {"DIA", 6}, {"C1", 6}, {"C2", 6}, {"AREA", 6},
            {"TYPE", 5}, {"USED", 5}, {"LABEL", 7}});
  for (const SrtypRec& t : SRTYP_SETS()) {
    plat::Line& l = table_row();
    const float dia = t.di * 1000.0f, c1 = t.c1 * 1000.0f, c2 = t.c2 * 1000.0f, area = t.ar * 1000000.0f;
    l << plat::I(12, t.id);
    spaced(l, 4, t.mp);
    spaced(l, 6, 1, t.nr);
    spaced(l, 6, 1, dia);
    spaced(l, 6, nearest(c1));
    spaced(l, 6, nearest(c2));
    spaced(l, 6, nearest(area));
    l << (t.t_head == 1 ? "   -|" : "   --") << (stirrup_type_used(t.id) ? "  YES" : "   NO")
      << plat::X(2) << plat::A(t.label.raw(), 16);
    table_print(l);
  }
  MESS_SEP();
}

}  // namespace ktr
