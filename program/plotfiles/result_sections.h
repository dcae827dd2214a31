// The result sections of a plot file, the entries of plot_result_sections(): load factors,
// design forces, principal forces, strains and stresses, concrete utilization. Each writes its
// blocks through the frame and advances the block-id base past the ids it takes.
#pragma once

#include <span>
#include <string_view>

#include "program/plotdata/plot_peak.h"
#include "program/plotdata/principal.h"
#include "program/plotfiles/vqfil_exe.h"

namespace ktr {

// A result block of part p filled in one call from n values (dim 1) or n triples (dim 3) and
// written; sites of the creation, the count and the write.
void write_array_block(PlotFrame& fr, int p, int id, int dim, std::span<const float> values, int s_create,
                       int s_count, int s_write);

// One member of a peak family (principal forces, strains, stresses): its name, its peak rule,
// the location label of its section reads, its first site number, and its value and
// direction at the loaded section for design case d.
struct PeakMember {
  std::string_view name;
  PeakRule rule;
  std::string_view location;
  int site;
  void (*value)(int d, PrincipalValue& out);
};
// Writes the member: named vector and scalar blocks, the per-case blocks of every ordinary
// part (per-case states on), the peak blocks and the "-GDC" block (ndesign > 1); the base
// advances by (2·ndesign + 3)·K.
void write_peak_member(PlotFrame& fr, const PeakMember& m);

// The section axes of the loaded section.
PlotAxes section_axes();

}  // namespace ktr
