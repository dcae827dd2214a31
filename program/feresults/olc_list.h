// The OLC list as the load combinations read it: the OLC loads that LOADC_CRE lists when
// EXECD starts (OLC_LIST, one row per OLC in the order of LOADC_TAB) and the map from OLC
// number to list position (OLC_POS).
//
// The FE-results subsystem owns it and LOADC_CRE fills it; tests may fill it themselves.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace ktr {

// One row of OLC_LIST: run number, internal load-case number, OLC number, WAVE flag, first
// load column, analysis load-case number.
using OlcListRow = std::array<std::int32_t, 6>;

struct OlcList {
  std::vector<OlcListRow> rows;   // position p is rows[p - 1]
  std::vector<std::int32_t> pos;  // OLC_POS: pos[n] for OLC number n, 1 <= n < pos.size(); 0: none

  // Number of OLCs in the list.
  int count() const { return static_cast<int>(rows.size()); }
  // The highest OLC number.
  int largest() const { return pos.empty() ? 0 : static_cast<int>(pos.size()) - 1; }
  // Position 1..count of OLC number n; 0 when n is no OLC of the list.
  int position(int n) const {
    return n >= 1 && n < static_cast<int>(pos.size()) ? pos[static_cast<std::size_t>(n)] : 0;
  }
  // The WAVE flag of the OLC at position p (>= 1: a complex wave load case).
  int wave(int p) const { return rows[static_cast<std::size_t>(p - 1)][3]; }
  // The OLC number at position p.
  int number(int p) const { return rows[static_cast<std::size_t>(p - 1)][2]; }
};

// The run's OLC list (empty until EXECD lists the OLC loads).
OlcList& OLC_LIST();

}  // namespace ktr
