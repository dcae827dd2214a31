// The result sections of a plot file, the entries of plot_result_sections(): load factors,
// design forces, principal forces, strains and stresses, concrete utilization. Each writes its
// blocks through the frame and advances the block-id base past the ids it takes.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "program/plotdata/plot_peak.h"
#include "program/plotdata/principal.h"
#include "program/plotfiles/vqfil_exe.h"

namespace ktr {

// A result block of part p filled in one call from n values (dim 1) or n triples (dim 3) and
// written; sites of the creation, the count and the write.
void write_array_block(PlotFrame& fr, int p, int id, int dim, std::span<const float> values, int s_create,
                       int s_count, int s_write);

// One part's section points read once for a peak family: per point the section axes, the
// thickness and the concrete set, and per point and design case W words (design-force
// components, or the six strains).
struct PointCache {
  std::size_t n = 0;
  int nd = 0, W = 0;
  std::vector<float> axes, h, words;
  std::vector<int> set;
  PlotAxes ax(std::size_t j) const;
  const float* at(std::size_t j, int d) const {
    return words.data() + (j * static_cast<std::size_t>(nd) + static_cast<std::size_t>(d - 1)) * static_cast<std::size_t>(W);
  }
};

// One member of a peak family (principal forces, strains, stresses): its name, its peak rule,
// the location label of its section reads, its first site number, and its value and
// direction at point j for design case d.
struct PeakMember {
  std::string_view name;
  PeakRule rule;
  std::string_view location;
  int site;
  void (*value)(const PointCache& c, std::size_t j, int d, PrincipalValue& out);
};
// A family: its members and the words they read, design-force components (0 N1 .. 7 V2) or,
// with `strains`, the six strains. Each part's points are read once for all members; each
// member writes its named vector and scalar blocks, the per-case blocks (per-case states on),
// the peak blocks and the "-GDC" block (ndesign > 1), and takes (2·ndesign + 3)·K ids.
struct PeakFamily {
  std::vector<PeakMember> members;
  bool strains = false;
  std::vector<int> comps;
};
void write_peak_family(PlotFrame& fr, const PeakFamily& f);

// The section axes of the loaded section.
PlotAxes section_axes();

// The case counts that switch the result sections and their peak blocks on: over the plot
// cases 1 .. ncases with limit-state codes ls(c) and tightness references ref(c), the design
// cases being 1 .. ndesign.
struct PlotCaseCounts {
  int non_crw = 0;   // codes 1, 2, 3, 5
  int non_fls = 0;   // codes 1, 2, 3, 4
  int ult = 0;       // codes 1, 2, 5
  int crw = 0;       // design cases of code 4
  int tight = 0;     // code 4 with a tightness reference of 1 or more
};
PlotCaseCounts plot_case_counts(int ncases, int ndesign, int (*ls)(int), int (*ref)(int));
// The limit-state code and the tightness reference (DTC=) of plot case c.
int plot_case_ls(int c);
int plot_case_tight_ref(int c);

// The combined tightness value and face code of a point: the compression zone's ratio and
// face (0 to 2) up to 1.0, above it the crack width's ratio with its crack face written as
// 3 + face (4, 5), 0 when the section is not cracked through. cz and cw are the records of
// TIGHT_CZ and TIGHT_CW (cw only read above 1.0).
std::array<float, 2> plot_nc_combine(const std::array<float, 4>& cz, const std::array<float, 6>& cw);

}  // namespace ktr
