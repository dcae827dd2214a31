// SHEXT: sections beyond the FE model, extrapolated from three generated sections of the same
// row: a new F-section from three F-sections of each H-section of a range (EFS=, HS=), or a
// new H-section from three H-sections of each F-section (EHS=, FS=). The weights are given
// (FACT=) or follow from the geometry of the three sections (SHEXT_GEO: DIST=, FACE, a plane
// XP= XA=, a cylinder XC= XA= RA= or a sphere XS= RA=).
#pragma once

#include "program/run/text.h"
#include <span>
#include <string_view>

#include "program/common/olc_source.h"
#include "program/run/stat_table.h"

namespace ktr {

// SHEXT_SETS ("SHEXT_DMA-1", "-2").
StatTable<ShextRecord>& SHEXT_SETS();
std::span<const ShextRecord> shext_records();

// Makes every extrapolated section on the OLC-file being created, after the generated ones.
void SHEXT_CRE();

// The weights of basic sections 1 to 3 (reference points c, section normals n) for the new
// section of statement `index` (1-based) at (part, f, h); the face method reads the element
// of basic section 3 from GSEC_REC (the record last read).
void SHEXT_GEO(int index, const float c[3][3], const float n[3][3], std::string_view part, int f, int h,
               float w[3]);

// The statement reader (the one reader signature of program/run/readers.h).
void SHEXT_DMA(int count, Items& items, int len);

}  // namespace ktr
