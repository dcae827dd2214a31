// The OLC-file record of the current shell section, as far as the material data read it: the
// section's local 1- and 2-axis as global unit vectors and the elements stacked through its
// depth with the through-thickness coordinates of their two faces.
//
// GET_GSEC_PFH reads the record of a section named by part, F-section and H-section into
// GSEC_REC. Until the OLC-file access is part of the build, its stand-in stops the run with a
// clear message (a strong definition from the OLC-file owner replaces it).
#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace ktr {

struct GsecCurrent {
  std::array<float, 3> axis1{};  // local 1-axis, global components
  std::array<float, 3> axis2{};  // local 2-axis
  // Per element through the depth: the 3-coordinates (m, from the mid-plane) of its faces.
  std::vector<std::array<float, 2>> depth;
};

GsecCurrent& GSEC_REC();

// number: the global shell-section number; label: the caller's location label.
void GET_GSEC_PFH(std::string_view part, int f_section, int h_section, int& number,
                  std::string_view label);

}  // namespace ktr
