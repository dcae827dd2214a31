// The property sections of a plot file after the thickness: the concrete material (GR), the
// rebar legend preparation, the rebar areas per layer label (RE) and per direction group (RC),
// the tendon areas (TE) and the stirrup areas (ST). Each is an entry of
// plot_property_sections() (program/plotfiles/vqfil_exe.cpp); the lists they make serve the
// later sections of the same file and its legend text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "program/common/design_code.h"

namespace ktr {

struct PlotFrame;
struct PlotLegend;
struct PlotSection;

// The groups of the plotted sections: the 4-character rebar layer labels, the direction
// groups (face, direction in whole degrees) and the tendon layer identities, each in the order
// first met. The rebar legend preparation and the tendon section build them; the rebar and
// tendon result sections read them.
struct PlotGroups {
  std::vector<std::string> labels;
  std::vector<std::pair<int, long>> directions;
  std::vector<std::int32_t> tendons;
};
// Adds the layers of the loaded section (RLAY_SEC with `rebar`, TLAY_SEC with `tendons`).
void plot_groups_add(PlotGroups& g, bool rebar, bool tendons);
// The direction group of a rebar layer of the loaded section: its face and its angle to the
// nearest whole degree.
std::pair<int, long> plot_direction_group(int face, float angle);
// Its 8-character name: "F", the face in one column, "D", the direction left-aligned in four
// columns, a blank (face 1 at 90 degrees: "F1D90   ").
std::string plot_group_name(const std::pair<int, long>& d);

// The lists of the property sections of one plot file (absent or empty: the section did not
// run). Level lists hold the levels in use.
struct PlotProps {
  std::optional<std::vector<std::string>> cmat;   // 10-character concrete labels
  bool rebar_prepared = false;                     // the rebar legend preparation ran
  PlotGroups groups;                               // rebar labels and direction groups; tendons
  std::vector<float> rebar_area;                   // levels (mm2/m), level 1 = 0.0
  std::vector<std::int64_t> rebar_ids_sorted;      // entry 1: identity 0
  std::vector<std::string> rebar_labels;           // entry 1: "NO REBAR"
  std::optional<std::vector<float>> recon_area;    // RC ran
  bool tendons_made = false;
  std::vector<float> tendon_area;                  // level 1 = 0.0
  std::vector<std::string> tendon_labels;          // entry 1: "NO TENDON"
  bool stirrups_made = false;
  std::vector<float> stirrup_area;
  std::vector<std::string> stirrup_labels;
};

// The run-wide overflow flags of the tendon and stirrup area levels (in run_info()): clear at
// program start, set when their levels reach NUMLEV, never cleared during the run.
bool& plot_tendon_overflow();
bool& plot_stirrup_overflow();

// Adds the summed area of a direction group to the group-area levels (tolerance tol): a sum
// that a level already holds adds nothing, a new one is added while fewer than numlev levels
// are held. False when a new level finds the list full.
bool plot_recon_level_add(int& count, std::vector<float>& levels, int numlev, float sum, float tol);

// The 10-character concrete label of set number `set` of the design code `code` (D_COD).
std::string plot_concrete_label(DesignCode code, int set);

// Whether the plotted sections carry rebar layers, the switch of the rebar cover, the rebar
// legend preparation, RE and RC: RELOC statements in a run that forms its layers; in a tables
// run of a stored design (DECFI OF= or MF=) the layers stored with its sections, which these
// sections read whatever RELOC lines the run gives.
bool plot_rebar_layers_given();

// The property-section entries GR, rebar legend preparation, RE, RC, TE, ST, in file order.
const std::vector<PlotSection>& plot_rebar_tendon_sections();

// Puts the lists of the property sections into the legend.
void plot_legend_lists(const PlotFrame& fr, PlotLegend& legend);

}  // namespace ktr
