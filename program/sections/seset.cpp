// SESET: the reader, the print and the set membership of a section.
#include "program/sections/seset.h"

#include <array>
#include <string>

#include "platform/edit.h"
#include "program/common/word_record.h"
#include "program/run/id_index.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/sections/section_items.h"

namespace ktr {

namespace {

// Keeps the shell section sets in input order and answers whether a section belongs to one.
// SESET_DMA turns a statement into one record, appends it here and enters its position in
// g_seset_by_id under the set number. SESET_SEC then walks the positions entered for a number and
// puts the section to contains() until one record takes it. Table and index must change together,
// since the index holds nothing but positions in the table.
StatTable<SesetRecord> g_sets("SESET_DMA");
// Set number to 1-based record positions in g_sets. Several records may share a number.
IdIndex g_seset_by_id;

constexpr std::string_view kSesetTemplate = "SESET ID= PA= FS= HS= XR= YR= ZR=";
constexpr std::string_view kSesetSyntax = " ***ERROR in SESET data statement syntax for item : ";

constexpr std::string_view kSesetHelp[] = {
    "",
    "SESET data statement syntax :",
    "   Purpose : define shell section sets",
    "",
    "   ID=id     : set identification No.",
    "   PA=pa     : part name                          [all]",
    "   FS=f1-f2  : F-section range                    [all]",
    "   HS=h1-h2  : H-section range                    [all]",
    "   XR=x1,x2  : range of global X-coordinates      [all]",
    "   YR=y1,y2  : range of global Y-coordinates      [all]",
    "   ZR=z1,z2  : range of global Z-coordinates      [all]",
    "   PRI=      : print data for all stored SESET sets",
    "",
    "   Example :",
    "   SESET ID=1  PA=BASE XR=1,30 YR=1,5",
    "",
    "   Help text :",
    "   SESET ?   : print a template line for the SESET data statement",
    "   SESET ??  : print HELP text lines for the SESET data statement",
    "",
};
static_assert(std::size(kSesetHelp) == 20);
// "INI", "??" and "?" alone.
constexpr reader::ControlItems kSesetControl{reader::IniMatch::exact, reader::HelpMatch::exact, reader::PriMatch::none,
                                        kSesetTemplate, kSesetHelp};

// Does not return, so the callers go on with their values without a further check.
[[noreturn]] void seset_bad(const Item& it) { reader::syntax_stop_inline(kSesetSyntax, it); }

// axis is 0, 1 or 2 for X, Y, Z. ITEM_REALS takes n as the most values wanted and gives back how
// many it read, so XR=5 comes back with n = 1 and becomes the range 5 to 5.
void coordinate_item(const Item& it, SesetRecord& r, int axis) {
  std::array<float, 2> v{};
  int n = 2, st = 0;
  ITEM_REALS(it.raw(), n, v, st);
  if (st < 0 || n < 1) seset_bad(it);
  // One value is both bounds.
  const float lo = v[0], hi = n == 1 ? v[0] : v[1];
  if (axis == 0) {
    r.has_x = 1;
    r.xmin = lo;
    r.xmax = hi;
  } else if (axis == 1) {
    r.has_y = 1;
    r.ymin = lo;
    r.ymax = hi;
  } else {
    r.has_z = 1;
    r.zmin = lo;
    r.zmax = hi;
  }
}

// An unordered comparison (an undefined coordinate) passes, as the set test has it.
bool outside(float c, float lo, float hi) { return c < lo || c > hi; }

// Tests one record. Section ranges go before the box: with FS=1-10 and XR=0,5 in one record, a
// section with f = 4 and x = 9 is inside, because the coordinates are not looked at.
bool contains(const SesetRecord& r, std::string_view part, int f, int h, float x, float y, float z) {
  // A blank name stands for every part.
  if (!r.name.is_blank() && trimmed(r.name.raw()) != trim_right(part)) return false;
  if (r.f1 > 0 || r.h1 > 0) {
    // A lower bound of 0 means the range was not given, so FS= alone leaves H free.
    if (r.f1 > 0 && (f < r.f1 || f > r.f2)) return false;
    if (r.h1 > 0 && (h < r.h1 || h > r.h2)) return false;
    return true;
  }
  // The flags tell a given range from a missing one, as 0 is a valid coordinate. A record with no
  // ranges at all takes every section of its part.
  if (r.has_x == 1 && outside(x, r.xmin, r.xmax)) return false;
  if (r.has_y == 1 && outside(y, r.ymin, r.ymax)) return false;
  if (r.has_z == 1 && outside(z, r.zmin, r.zmax)) return false;
  return true;
}

}  // namespace

StatTable<SesetRecord>& SESET_SETS() { return g_sets; }
// A view of the table's own storage, not a copy.
std::span<const SesetRecord> seset_records() {
  return {g_sets.data(), static_cast<std::size_t>(g_sets.count())};
}

KTR_READER(SESET_DMA) {
  // Filled item by item and appended only after the loop, so a control item that returns early
  // stores nothing.
  SesetRecord work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    const auto ini = [] {
      // Both go together; positions left in the index would point at records that are gone.
      g_sets.ini();
      g_seset_by_id.clear();
    };
    if (reader::control_item(it, k, kSesetControl, ini, [](int) {})) return;
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) seset_bad(it);
    } else if (it.starts_with("PA=")) {
      work.name = reader::part_of(it);
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      std::array<Range, 1> r{};
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, r, st);
      if (st < 0) seset_bad(it);
      reader::sections_ascending(r[0].from, r[0].to);
      if (it[0] == 'F') {
        work.f1 = r[0].from;
        work.f2 = r[0].to;
      } else {
        work.h1 = r[0].from;
        work.h2 = r[0].to;
      }
    } else if (it.starts_with("XR=") || it.starts_with("YR=") || it.starts_with("ZR=")) {
      // The key is upper case by now, so the first letter gives the axis: 'Y' - 'X' = 1.
      coordinate_item(it, work, it[0] - 'X');
    } else if (it.starts_with("PRI=")) {
      // Prints the records stored so far; the statement being read is not yet among them.
      SESET_PRI();
    } else {
      seset_bad(it);
    }
  }
  g_sets.append(work);
  // Must follow the append: count() is then the position of the new record, 3 for the third one.
  g_seset_by_id.add(work.id, g_sets.count());
}

void SESET_PRI() {
  MessBuf& mb = mess_buf();
  for (const SesetRecord& r : g_sets) {
    mb.set(1, plat::Line() << plat::A("Shell section set : ") << plat::I(4, r.id) << plat::A("Part: ")
                           << plat::A(r.name.raw(), 8));
    mb.set(2, "  FS                HS                X                   Y                   Z ");
    mb.set(3, plat::Line() << plat::I(6, r.f1) << plat::A("-") << plat::I(6, r.f2) << plat::X(1)
                           << plat::I(6, r.h1) << plat::A("-") << plat::I(6, r.h2) << plat::X(1)
                           << plat::F(8, 3, r.xmin) << plat::A("-") << plat::F(8, 3, r.xmax) << plat::X(1)
                           << plat::F(8, 3, r.ymin) << plat::A("-") << plat::F(8, 3, r.ymax) << plat::X(1)
                           << plat::F(8, 3, r.zmin) << plat::A("-") << plat::F(8, 3, r.zmax));
    MESS_PRI(3);
  }
}

void SESET_SEC(std::string_view part, int f, int h, float x, float y, float z, int set, int& result) {
  result = 0;
  // Position 0 ends the chain, so an unknown set number gives result 0. One matching record is
  // enough: with ID=1 FS=1-5 and ID=1 FS=20-25, section f = 22 fails the first and is taken by the
  // second.
  for (int k = g_seset_by_id.first(set); k > 0; k = g_seset_by_id.next(k))
    if (contains(g_sets(k), part, f, h, x, y, z)) {
      result = 1;
      return;
    }
}

}  // namespace ktr
