// INPLC: input load cases. Section forces given directly in the input under an ILC number,
// valid in an area given by part, F-section range and H-section range; several statements of
// one number describe one load case over several areas and complement each other.
#pragma once

#include "program/run/text.h"
#include <array>
#include <cstdint>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

struct InplcRec {
  std::int32_t id = 0;       // 1..99999
  float forces[8] = {};      // N1, N2, N12 (kN/m), M1, M2, M12 (kNm/m), V1, V2 (kN/m)
  reader::Area area;         // part (blank: all), F- and H-section ranges
};

inline constexpr int INPLC_ID_MAX = 99999;

// The INPLC table: 1024 records first, then 1024 more each time ("INPLC_DMA-1", "-2").
StatTable<InplcRec>& inplc_table();
// The forces of ILC id at the current design section (SECTION_CUR): component by component
// the value of the first covering record in which it is not zero.
void INPLC_RET(int identity, std::array<float, 8>& forces);
// id becomes -1 when no INPLC record has it.
void INPLC_CHE(int& id);
// The first record with identity id, 0 when none.
int inplc_first(int id);

// The statement reader (the one reader signature of program/run/readers.h).
void INPLC_DMA(int count, Items& items, int len);

}  // namespace ktr
