// LDFAC: location-dependent load factors. Under an identity, one factor per section-force
// component (N1, N2, N12, M1, M2, M12, V1, V2) and an eccentricity of the membrane forces,
// valid in an area given by part, F-section range and H-section range. A BAS term with LDF=
// takes its factors from the record that covers the section (the last one that does).
#pragma once

#include "program/run/text.h"
#include <array>
#include <cstdint>
#include <string_view>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"

namespace ktr {

struct LdfacRec {
  std::int32_t id = 0;
  float factors[8] = {};
  float ex = 0.0f;      // eccentricity (m), positive towards face 2
  reader::Area area;    // part (blank: all), F- and H-section ranges
};

// The LDFAC table ("LDFAC_DMA-1", "LDFAC_DMA-2").
StatTable<LdfacRec>& ldfac_table();
// f: the eight factors of the last record with identity id that covers the section (part, F,
// H), ex its eccentricity; with no such record f is 0 and ex keeps the caller's value.
void LDFAC_RET(std::string_view part, int f_section, int h_section, int id,
               std::array<float, 8>& f, float& ex);

// The statement reader (the one reader signature of program/run/readers.h).
void LDFAC_DMA(int count, Items& items, int len);

}  // namespace ktr
