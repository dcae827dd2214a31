// SRTYP, SRLOC and SRRES: stirrup types (bar data per unit area of the shell), the sections
// they lie in, and the stirrup area reservations. SRLOC_SEC puts the stirrup data of the
// current design section into SECTION_CUR, where they travel with the section on the DEC-file.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/run/reader_util.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"

namespace ktr {

struct SrtypRec {
  Text<16> label;          // LB=; derived from the bar data when blank and the area derived
  std::int64_t id = 0;     // type number ID=
  std::int32_t mp = 1;     // material set MP=
  std::int32_t t_head = 0; // 1 after TY=T
  float ar = 0.0f;         // area per unit area AR= (m2/m2); 0: derived from the bars
  float di = 0.0f;         // diameter DI= (m)
  float nr = 1.0f;         // number of bars NR=
  float c1 = 0.0f;         // bar distance in direction 1 C1= (m; given in mm)
  float c2 = 0.0f;         // bar distance in direction 2 C2= (m; given in mm)
};

struct SrlocRec {
  Text<4> label;           // ID=
  std::int64_t type = 0;   // ST=
  std::int32_t mp = 0;     // MP= (0: the type's set)
  reader::Area area;       // PA=, FS=, HS=
  std::int32_t ss = 0;     // SS= section set (0: none)
  int place = 0;           // kept place of the line when it names a part (LOCATION_PART_CHE)
};

struct SrresRec {
  Text<4> label;
  float area_reserved = 0.0f;   // RA= (m2/m2)
  reader::Area area;
  int place = 0;                // kept place of the line when it names a part
};

// SRTYP_SETS ("SRTYP_DMA-1", "-2"), SRLOC_SETS, SRRES_SETS, in input order.
StatTable<SrtypRec>& SRTYP_SETS();
StatTable<SrlocRec>& SRLOC_SETS();
StatTable<SrresRec>& SRRES_SETS();

// The stirrup fields of SECTION_CUR (0-based words of the 408-byte record, 42 to 57).
struct StirrupWords {
  static constexpr int kLabel = 42;     // 4 characters
  static constexpr int kType = 43;      // int64, words 43-44
  static constexpr int kMaterial = 45;
  static constexpr int kTHead = 46;
  static constexpr int kArea = 47;      // m2/m2, 0 without stirrups
  static constexpr int kDiameter = 48;  // m
  static constexpr int kCrack = 49;     // (0.1/AR + sqrt(pi/(2 AR))) DI
  static constexpr int kQuarter = 50;   // 0.25 DI / AR
  static constexpr int kModulus = 51;   // material values of the set
  static constexpr int kYield = 52;
  static constexpr int kMfu = 53;
  static constexpr int kMfa = 54;
  static constexpr int kMff = 55;       // NS3473 and QVR-ST-C502 sets only
  static constexpr int kEnd = 58;       // first word after the stirrup fields
};

// The stirrup data of the section in SECTION_CUR; status is always 0.
void SRLOC_SEC(int& status);
// The SRRES reservations of the section in SECTION_CUR: the sum of RA= over the applying
// entries and the label of the last of them (four blanks and 0 when none applies).
void SRRES_SEC(Text<4>& label, float& reserved);

// The statement readers (the one reader signature of program/run/readers.h).
void SRTYP_DMA(int count, Items& items, int len);
void SRLOC_DMA(int count, Items& items, int len);
void SRRES_DMA(int count, Items& items, int len);

}  // namespace ktr
