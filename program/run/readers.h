// The one signature of the statement readers that the dispatch and the INI/?/?? broadcast call.
//
// A reader gets the item count, the items (items(1) the statement word as written, items(2)
// to items(count) its items, 164 characters each, blank-padded) and the item length 164:
//
//   void CMPNS_DMA(int count, Items& items, int len);
//
// It answers the control items "INI" (empty its table), "?" (print its template line) and
// "??" (print its help text); any other item is one of its own (mostly KEY=value, keys
// upper-cased with UPCASE_KEY(0, item)); an item it does not know makes it print its
// statement's syntax message with the item and stop the run (ERROR_STOP).
//
// Each reader is declared and defined by its owner with exactly this signature in namespace ktr
// in its own folder (program/materials/cmpns.h and cmpns.cpp, ...); the statement table of
// program/drivers/dispatch.cpp is the one list of them.
//
// A reader in outline:
//
//   namespace ktr {
//   struct CmpnsRec { std::int32_t w[28]; };
//   static StatTable<CmpnsRec> g_cmpns("CMPNS_DMA");
//
//   KTR_READER(CMPNS_DMA) {
//     for (int k = 2; k <= count; ++k) {
//       Item& it = items(k);
//       UPCASE_KEY(0, it);                       // keys case-blind, values as written
//       if (it == "INI") { g_cmpns.ini(); return; }
//       if (it == "?")  { print_text({"CMPNS ID= FCK= ..."}); return; }
//       if (it == "??") { print_text({"", " CMPNS : ...", ...}); return; }
//       ...
//       if (it.starts_with("FCK=")) { ITEM_REALP(it, fck, status); if (status != 0) ... }
//       else syntax_stop(" ***ERROR in CMPNS data statement syntax for item :", it.view());
//     }
//     CmpnsRec& r = g_cmpns.append();  ...
//   }
//   }  // namespace ktr
#pragma once

#include "program/run/text.h"

namespace ktr {

using Reader = void (*)(int count, Items& items, int len);

// The head of a reader definition, so that its signature cannot drift from the declaration
// (a reader with another signature would be an overload, and the dispatch would not link):
//   namespace ktr { KTR_READER(CMPNS_DMA) { ... count, items, len ... } }
#define KTR_READER(fn) \
  void fn([[maybe_unused]] int count, [[maybe_unused]] ::ktr::Items& items, [[maybe_unused]] int len)

}  // namespace ktr
