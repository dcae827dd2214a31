// The state the library start-up (KLFTOL, felib/access) leaves for this layer: the work-array
// table (UNITAB) with its release (RSCR73), which the pointer tables use, and the start-up
// count and re-initialise request, which the file catalogue reads.
#include <string>

#include "felib/torven/dg.h"

namespace drevel {

namespace {

i64 g_ninits = 0;
i64 g_reinfl = 0;

}  // namespace

i64 NINITS() { return g_ninits; }
void set_ninits(i64 value) { g_ninits = value; }
i64 REINFL() { return g_reinfl; }
void set_reinfl(i64 value) { g_reinfl = value; }

std::array<UnitSlot, 100>& unitab() {
  static std::array<UnitSlot, 100> t;
  return t;
}

void set_unit_slot(int k, i32 state, std::string_view owner, std::string_view text) {
  UnitSlot& s = unitab()[static_cast<std::size_t>(k)];
  s.state = state;
  s.owner = fixed_text(owner, 6);
  s.text = fixed_text(text, 50);
}

void RSCR73(i32 islot, i32& ierr) {
  auto& t = unitab();
  ierr = 0;
  if (islot == -1) {
    for (int k = 1; k <= 99; ++k)
      if (t[static_cast<std::size_t>(k)].state == 1) set_unit_slot(k, 0, "<NONE>", "FREE");
    return;
  }
  if (islot < 1 || islot > 99) {
    ierr = -1;
    return;
  }
  i32 st = t[static_cast<std::size_t>(islot)].state;
  if (st == 2) {
    ierr = -2;
    return;
  }
  ierr = st == 1 ? 0 : 1;
  set_unit_slot(islot, 0, "<NONE>", "FREE");
}

}  // namespace drevel
