// The legend text of a plot file: the program version, the pairing of element blocks with
// their section-point node blocks, and what every code of a coded block stands for (material
// labels, rebar, tendon and stirrup labels and area levels, thickness levels, governing
// cases, face codes). Lines end with a line feed; the text ends with "\0".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ktr {

struct PlotLegend {
  std::string version;   // the 11-character program version text
  int parts = 0;         // P
  int numlev = 64;
  // The lists the property sections made (absent: the section did not run).
  std::optional<std::vector<std::string>> cmat;            // 10 characters each
  std::optional<std::vector<std::string>> rebar_labels;    // 16 characters each
  std::optional<std::vector<std::string>> tendon_labels;
  std::optional<std::vector<std::string>> stirrup_labels;
  // Level lists: the levels in use; written with NUMLEV + 1 slots (RECON NUMLEV), the slots
  // after the last level in use as 0.
  std::optional<std::vector<float>> thickness, rebar_area, recon_area, tendon_area, stirrup_area;
  bool rebar_labels_on = true;      // REBLAB=, off when the rebar areas reached NUMLEV
  bool thickness_labels_on = true;  // THILAB=, off when the thickness levels outgrew NUMLEV
  bool tendon_overflow = false, stirrup_overflow = false;
  // The governing-case texts of plot cases 1, 2, ... (codes 3, 4, ...): written when there is
  // more than one, fatigue cases included, since the -GDC blocks name them too.
  std::vector<std::string> cases;
};

std::string plot_legend_text(const PlotLegend& l);

// The text of a design case in the governing-case legend from its 80-character case text:
// its first 20 characters right-adjusted, " DEG " unless its phase text (characters 16 to 19)
// is "  * ", then characters 22 to 80.
std::string legend_case_text(std::string_view text80);
// The same for a stage's load case: its name right-adjusted in 80 characters, then its text.
std::string legend_step_text(std::string_view name80, std::string_view text80);

}  // namespace ktr
