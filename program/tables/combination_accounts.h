// The combination account tables: TAB=BC (the terms of each BAS combination with their
// factors and factored forces, per section), TAB=EC (the factors with which each OLC enters a
// combination, directly and through its equilibrium load case, and with FM= their forces),
// TAB=LR (the load resultants of the combinations) and the BAS block of one design case.
// The entries TABLE_BC, TABLE_EC, TABLE_LR and TABLE_BAS are declared in table_entries.h.
//
// Without PA= the driver calls BC and EC once per part; each call prints its own part under
// its own name and ranges.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/tables/table_request.h"

namespace ktr::tables {

// One BAS number of the request's load-case entries with the version letters of its entry.
struct BasSelection {
  int number = 0;
  std::string_view letters;  // the entry's letters, trimmed; empty: none given
};
// Every number of every triplet of every entry, whatever the entry's kind, in order.
std::vector<BasSelection> selected_bas(const TableRequest& req);
// The entry's letters, or when it has none the letters of every REROV record in order.
std::string version_letters(std::string_view entry_letters);
// The number left-adjusted in an I field of width w, followed by ":" and the letter when given.
std::string bas_text(int number, int w, char letter);
// "BAS combination: ", the text in 8 columns, a tab, "wave phase:" and the phase in
// columns 40 to 42.
std::string wave_title(const std::string& text, int phase);
// A factor group of eight composed as n F10.3 fields: only the first when positions 2 to 8
// of `shape` lie within 1.0E-6 of its first.
void put_factor_group(plat::Line& l, const double* values, const double* shape);

}  // namespace ktr::tables
