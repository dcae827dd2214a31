// VQFIL_EXE: one plot file of a design run written through the writer library, the parts
// selected by ELEM_XTR: the set-up, the model blocks (nodes, elements, section points with
// their element identifiers, the geometry, the F- and H-section numbers), the result states,
// the legend text and the closing. The result sections run from one table of entries, each
// with its request code (program/plotfiles/result_sections.cpp).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "program/plotfiles/plot_drivers.h"
#include "program/plotfiles/plot_file.h"
#include "program/plotfiles/plot_ids.h"
#include "program/plotfiles/plot_states.h"
#include "program/plotfiles/property_sections.h"

namespace ktr {

// What the sections of one file share.
struct PlotFrame {
  PlotFile& file;
  Vqplf& plot;
  PlotIds ids;
  int P = 0, K = 0;
  int base = 100;   // block-id base
  bool timing = false;
  double stage_start = 0.0;
  // Made by the property sections for the later ones and the legend.
  std::vector<float> thickness_levels;
  int thickness_count = 0;   // 0: the thickness section did not run
  // The plot cases: ncases in all, the ordinary design cases 1 .. ndesign first; the counts
  // of the cases by limit state (non-CRW, non-FLS, ultimate, CRW, tightness).
  int ncases = 0, ndesign = 0;
  int n_non_crw = 0, n_non_fls = 0, n_ult = 0, n_crw = 0, n_tight = 0;
  // The states of the state-info block (the load-factor identities and their first state).
  PlotStates states;
  // The lists of the property sections GR, RE, RC, TE and ST.
  PlotProps props;
  bool per_case() const { return plot.per_case != 0; }
  // Prints the time line of a stage that ended now.
  void time_report(std::string_view label, std::string_view tag = {});
};

// A section of the file: its request code (empty: none asked), whether a blank request is
// enough (not for a strict one), a further condition, and its writer.
struct PlotSection {
  std::string_view code;
  bool strict = false;
  bool (*when)(const PlotFrame&) = nullptr;
  void (*write)(PlotFrame&) = nullptr;
};
// The property sections (written before the state-info block) and the result sections
// (after it), in the order of the file.
const std::vector<PlotSection>& plot_property_sections();
const std::vector<PlotSection>& plot_result_sections();

// Result block id of part p (dimension 1 or 3) with one value (three components) per section
// point, mapped to the part's section points; the sites of the creation, the count, each
// value (0: not tested) and the write.
struct BlockSites {
  int create, count, value, write;
};
void write_result_block(PlotFrame& fr, int p, int id, int dim, std::span<const float> values, BlockSites s);
// The scalar (dim 1) or vector (dim 3) block `name` with block and result id `id`, holding the
// result blocks at state 1.
void write_named_block(PlotFrame& fr, int dim, int id, std::string_view name, const std::vector<int>& blocks, int site);

// How the blocks get their values: false (the default) passes each block's nodes, elements or
// values in one array call; true makes one call per node, element or value. Both write the
// same bytes; the per-value form is kept to show that.
bool& plot_value_calls();

// The model blocks (sites 2 to 23); the block-id base advances by 3P.
void write_model_blocks(PlotFrame& fr);

void VQFIL_EXE(Vqplf& plot);

}  // namespace ktr
