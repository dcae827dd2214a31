// VQFIL_EXE: one plot file of a design run written through the writer library, the parts
// selected by ELEM_XTR: the set-up, the model blocks (nodes, elements, section points with
// their element identifiers, the geometry, the F- and H-section numbers), the result states,
// the legend text and the closing. The result sections run from one table of entries, each
// with its request code; the table is empty in this build.
#pragma once

#include <string_view>
#include <vector>

#include "program/plotfiles/plot_drivers.h"
#include "program/plotfiles/plot_file.h"
#include "program/plotfiles/plot_ids.h"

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
  // Prints the time line of a stage that ended now.
  void time_report(std::string_view label, std::string_view tag = {});
};

// A result section: its request code (empty: always) and whether a blank request is enough.
struct PlotSection {
  std::string_view code;
  bool strict = false;
  void (*write)(PlotFrame&) = nullptr;
};
const std::vector<PlotSection>& plot_result_sections();

// The model blocks (sites 2 to 23); the block-id base advances by 3P.
void write_model_blocks(PlotFrame& fr);

void VQFIL_EXE(Vqplf& plot);

}  // namespace ktr
