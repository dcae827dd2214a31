// The detailed design response table TAB=DR: per selected design section and design case
// what the design stored and what the check kernels of the design code give for it again.
// TABLE_DR walks the sections and cases (with the iteration-failure note), TABLE_DR_STD
// prints the block of a case without FSFAC base effects. The entries are declared in
// table_entries.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "program/checks/concrete_ur.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"

namespace ktr::tables {

// The utilization mark: "**" in columns c and c + 1 (1-based) when `flag`.
std::string ur_marked(std::string line, bool flag, int column);

// Tendon crack-width scale k = 500 w / e of the largest crack width w and the largest mean
// strain e of the case rows; 0 when e is 0 (an uncracked state gives no tendon crack width).
float tendon_crack_scale(float w, float e);

// One tendon crack-width row: 1000ecab, 1000ep, 1000Wk, 1000Wu and URw of a tendon layer at
// z with direction cosine c, sine s and inclination tangent t, for the stored response r
// (eps1, eps2, gamma12, kappa1, kappa2, kappa12), the scale k and the limit u (m); free is the
// tendon's free thermal strain, taken off the normal strains (a response of total strains
// under a DTL= profile), so the row holds the tendon's mechanical strains.
std::array<float, 5> tendon_crack_row(const float r[6], float z, float c, float s, float t, float k, float u,
                                      float free = 0.0f);

// The pieces of a DR block that the construction stages' table (STEPCS TAB=DR) prints in the
// same layouts. Each prints through the message buffer or gives one line.
// The section line: part, F- and H-section, coordinates of the current section, the blanks
// after "=" squeezed.
std::string dr_section_line(std::string_view part);
// Two blank lines, the title, the section line and the dimensions of the current section.
void dr_heading(std::string_view title, std::string_view part);
// The thickness and rebar position tolerances of DEPAR.
std::string dr_tolerance_line();
// The label and n values F10.d.
std::string dr_force_row(std::string_view label, const float* v, int n, int decimals);
// The concrete face stresses: the heading and a row a face and side; tiny values of cb are zeroed.
void dr_concrete_rows(ConcreteBlock& cb);
// A rebar layer row (the identifier right-adjusted in four characters) and a tendon layer row
// of the layer results v.
std::string dr_rebar_row(std::string_view id, LayerResult v);
std::string dr_tendon_row(int id, LayerResult v);
// The shear tensile and compression failure blocks of sh (EC2's headings when ec2); tiny
// values of sh are zeroed.
void dr_shear_rows(ShearRecord& sh, bool ec2);

}  // namespace ktr::tables
