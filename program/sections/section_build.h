// The section builders and the section forces of the OLC-file creation.
//
// A generator fills the identification of a section record (part, F, H, superelement, the
// element and its type, the first stress-point entry) and lets the builder of the element
// kind add the geometry: thickness, reference point, the three section axes with the
// orientation sign (word 5), and the stress-point entries of 23 words through which
// SHSEC_FOR integrates the element stresses of every OLC into the eight section forces of
// FOLC. The axes (words 1504-1512) are global unit vectors, from the element's point axes
// mapped with the superelement transformation or from SHAXE; each entry's direction
// cosines (words 6-14 and 15-23) turn the point's stresses into the section axes.
//
//   r.set_wi(89, se); r.set_wi(90, iel); r.set_wi(91, g);   // entry 1: element, in-plane point
//   SHSEC_SHE8(r);                                            // geometry and entries
//   olc().gsec = r; SHSEC_FOR();                               // FOLC of every OLC
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "program/feresults/elm_geometry.h"
#include "program/common/olc_layout.h"

namespace ktr {

// Words of a stress-point entry and their limits.
inline constexpr int GSEC_ENTRY_WORDS = 23;
inline constexpr int GSEC_MAX_ENTRIES = 60;
inline constexpr int ELEMENT_MAX_POINTS = 24;   // stress points of an element
inline constexpr int SHELL_MAX_LAYERS = 3;

// First word of entry e (1-based) of a section record.
inline int gsec_entry(int e) { return GsecRec::POINTS + GSEC_ENTRY_WORDS * (e - 1); }

// Areas in single precision: QUAD_AREA of the corners P1..P4 (P1 and P4 opposite), the
// half sum of |(P2 - P1) x (P4 - P1)| and |(P3 - P1) x (P4 - P1)|; TRI_AREA of a triangle,
// 0 when an edge from P1 has length 0.
float QUAD_AREA(const float p[12]);
float TRI_AREA(const float p[9]);

// 8-node shell and sandwich element of a KLN model (entry 1: superelement, element, the
// section's in-plane stress point 1..4).
void SHSEC_SHE8(GsecRec& r);
// 6-node shell of a KLN model (entry 1: superelement, element).
void SHSEC_SHE6(GsecRec& r);
// While one lives, SHSEC_SHE8 and SHSEC_SHE6 keep the stress points of the element they read
// last and read them again only for another element: a generator makes the quarter sections
// of an element one after another, and the element's point record is the same for all four.
// The generator holds one over an element's quarters (nothing between them changes the FE
// results); outside of one every builder call reads its points.
class KeepElementPoints {
 public:
  KeepElementPoints();
  ~KeepElementPoints();
  KeepElementPoints(const KeepElementPoints&) = delete;
  KeepElementPoints& operator=(const KeepElementPoints&) = delete;
};
// ABAQUS shell with section forces (entry 1 as SHSEC_SHE8): the geometry, and in `forces`
// (8 per OLC column) the section forces of every OLC in the section axes.
void SHSEC_ABAF(GsecRec& r, std::vector<float>& forces);
// A stack of n solid elements or prisms of type code `type` (1 to 4), bottom to top: rows
// (superelement, element, thickness axis, lower face, upper face, stress-point patch code).
void SHSEC_SOL(int type, int n, std::span<const ChainRow> group, GsecRec& r);
// The slices of a stack element of thickness h in a section of thickness `thick` cut into
// `layers` slices: the whole part of h layers / thick, or the whole number the quotient lies
// within 1E-4 layers of (single-precision planes give 0.4 of 10 slices as 3.9999998).
int solid_slice_count(float h, float thick, int layers);

// The section forces of GSEC_REC into FOLC: every OLC of the open OLC-file (SHSEC_FOR), or
// run 1 and result case 1 into column 1 (SHSEC_NLSTR). SHSEC VER= lists the integration of
// its OLC.
void SHSEC_FOR();
void SHSEC_NLSTR();

// The reads of SHSEC_FOR: element stress reads made (one per element and OLC) and the
// stress-point reads a read per entry and OLC would have made; and the reads of stress-point
// records the shell builders made (SHSEC_SHE8, SHSEC_SHE6).
struct StressReads {
  std::int64_t element_reads = 0, naive_reads = 0, point_reads = 0;
};
StressReads& shsec_stress_reads();
// Forgets the element stresses SHSEC_FOR keeps (new results, a new OLC list); the section
// generation starts with it, and a VER= that names no OLC is said once after it.
void shsec_forget_stresses();

}  // namespace ktr
