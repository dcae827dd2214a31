// The per-section values of the plot file's layer, crack-width, concrete and shear blocks for
// the section GET_XSEC has just made current and one plot case c: the design cases of the
// design-case file first (1 .. C), the fatigue cases after them (C + 1 ..), whose values come
// from the section's fatigue record c - C divided by the utilization limit UL (ur::fatigue_ul:
// FAPOS UL= under QVR-ST-C502, FAPAR UL= otherwise). The step flag
// selects design-case block 1 (construction-step mode) in place of block c.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ktr {

// One value per rebar layer label (4 characters) of the plot file: the utilization (ls 5: the
// fatigue value / UL; the array is then not cleared) or the stress of the label's layer; a
// label without a layer keeps its value, several layers of one label: the last.
void PLOT_REB_UR(int ls, bool step, int c, std::span<const std::string> labels, std::span<float> out);
void PLOT_REB_STR(bool step, int c, std::span<const std::string> labels, std::span<float> out);
// One value per tendon layer identity: the utilization of the identity's layer; in a fatigue
// case the tendon fatigue value k / UL goes to slot k. Neither clears the array nor selects
// the design-case block.
void PLOT_TEN_UR(int ls, int c, bool step, std::span<const std::int32_t> ids, std::span<float> out);
// The tendon crack-width result of each identity; the not-designed value for a section
// without a result in case c.
void PLOT_TEN_CRW(int c, std::span<const std::int32_t> ids, std::span<float> out);
// Crack widths: the larger of the two directions at face 1 and at face 2, then their limits.
void PLOT_CRW(int c, std::array<float, 4>& out);

// Concrete compressive-stress utilization at face 1 and face 2; the faces are taken inside
// the thickness tolerance d of DEPAR (T_TOL, from P_TOL when given).
void URW_CONCR(int c, bool step, std::array<float, 2>& out);
// Concrete tensile-strain utilization at the faces (General Method; other codes 0).
void UFR_CONCR(int c, std::array<float, 2>& out);
// Stirrups, concrete shear capacity and concrete compression.
void PLOT_SHEAR(int ls, int c, bool step, std::array<float, 3>& out);

}  // namespace ktr
