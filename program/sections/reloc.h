// RELOC, REFAC and RERES: where the rebar layer types lie (a label, a range of types, a face,
// a direction and a location area or section set), the area reduction factors and the area
// reservations of the layers of a label, and the look-ups the layer formation and the
// reserved-area table use.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct RelocRec {
  Text<4> label;               // first four characters of ID=
  std::int32_t mp = 0;         // rebar material set (0: the type's)
  std::int32_t face = 0;       // FA=: 0, 1 or 2
  std::int32_t plane = 0;      // 0 local 12-plane, 1 RP=XY, 2 RP=XZ, 3 RP=YZ
  std::int64_t first = 0;      // RT= range
  std::int64_t last = 0;
  std::int64_t current = 0;    // the first type when stored
  float angle = 0.0f;          // AL= (degrees, -90 to +90 after normalisation)
  float os = 0.0f;             // OS= (m; 0: not given)
  float cov = 0.0f;            // COV= (m; given in whole mm)
  reader::Area area;           // PA=, FS=, HS=
  std::int32_t ss = 0;         // section set SS= (0: none)
  int place = 0;               // kept place of the line when it names a part (LOCATION_PART_CHE)
};

struct RefacRec {
  Text<4> label;
  float factor = 1.0f;         // RF=
  reader::Area area;
  int place = 0;               // kept place of the line when it names a part
};

struct ReresRec {
  Text<4> label;
  std::int32_t only = 0;       // 1: ID=label,only (one layer)
  float area_reserved = 0.0f;  // RA= (m2/m)
  reader::Area area;
  int place = 0;               // kept place of the line when it names a part
};

// RELOC_SETS ("RELOC_DMA-1", "-2"), REFAC_SETS, RERES_SETS, in input order.
StatTable<RelocRec>& RELOC_SETS();
StatTable<RefacRec>& REFAC_SETS();
StatTable<ReresRec>& RERES_SETS();

// Calls f(k, entry) for every RELOC entry k (statement order) that applies to the section
// (part, F, H, reference point): SS= by the set, otherwise by the location area. Only the
// entries of the section's part and those for every part are visited.
void reloc_applying(std::string_view part, int f, int h, float x, float y, float z,
                    const std::function<void(int, const RelocRec&)>& fn);

// True when a RELOC entry names a section set (SS=): the count of a section then depends on its
// reference point.
bool reloc_uses_sets();
// Number of RELOC entries that apply to the section (0 when none is stored).
int RELOC_CNT(std::string_view part, int f, int h, float x, float y, float z);
// Area reduction factor of the label in the current section (SECTION_CUR): the last applying
// REFAC entry with the label; 1.0 when none.
void REFAC_RET(std::string_view label, float& factor);
// The first layer of the current section with the label: its face and angle, and the sum of
// the RERES reservations of the label there. index -1: no layer or no reservation; 0: for
// every layer of the label; > 0: the layer an ",only" reservation belongs to.
void RELAY_FIND(std::string_view label, int& index, int& face, float& angle, float& reserved);
// The first `count` labels blanked and count 0, then the labels of the RERES entries, each once.
void BLANK_TXT4(int& count, std::vector<Text<4>>& labels);

// The lines of RELOC, REFAC, RERES, SRLOC and SRRES whose PA= names no part of the model (they
// apply to no section): one counted warning each, in input order, naming the line, the part
// and the model's parts. Called once the model's parts are known (the OLC-file made or
// attached); nothing when the run has no parts.
void LOCATION_PART_CHE();

// The statement readers (the one reader signature of program/run/readers.h).
void RELOC_DMA(int count, Items& items, int len);
void REFAC_DMA(int count, Items& items, int len);
void RERES_DMA(int count, Items& items, int len);

}  // namespace ktr
