// The plot-file drivers: the plot files of a design run (VQFIL_CRE, called once per design
// run right after TABLE_EXE) grouped from the VQFIL statements into the table VQPL. The plot
// file of a construction stage (VQFIL_STP) is program/plotfiles/plot_step.h.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "program/plotdata/plot_parts.h"
#include "program/plotfiles/vqfil.h"
#include "program/common/part_tab.h"
#include "program/run/text.h"

namespace ktr {

// One plot file: the options of its statements and its parts, in the order met.
struct Vqplf {
  std::int32_t per_case = -1;   // 0: peak values only (PV= in the creating statement)
  std::int32_t load_case = 0;   // -1: LC= in the creating statement
  std::int32_t binary = 1;      // odd binary; BI=0 in any statement makes it 0
  Text<64> file;
  Text<164> request;            // of the creating statement
  std::vector<VqPart> parts;
  std::int32_t temperature = -1;
  float rebtol = 10.0f, tentol = 100.0f, thitol = 10.0f;
  std::int32_t timeit = 0, thilab = -1, reblab = -1, numlev = 64;
};

// The statement's options into the file (the creating statement and every later one).
void take_options(Vqplf& f, const VqfilRec& s);
// Whether the statement selects the design-model part (blank part name or the same 8
// characters), and the part's location range: its own F- and H-section ranges, replaced by
// FS= or HS= (a non-zero "from") when the statement names the part.
bool plot_part_selected(const VqfilRec& s, const PartRecord& part);
PlotRange plot_part_range(const VqfilRec& s, const PartRecord& part);

// A warning of the drivers: a blank line and the text, counted.
void plot_warning(std::string_view text);
// A REM or FOU statement's part appended to the last plot file made; when there is none the
// statement is left out with a counted warning. Nothing for other part names.
void plot_add_rem_fou(std::vector<Vqplf>& files, const VqfilRec& s);

// One plot file selected (ELEM_XTR; a range outside its part stops the run naming the driver)
// and written (VQFIL_EXE); a file left without parts is not written, with a counted warning.
void plot_write_file(Vqplf& f, std::string_view driver);

// The plot files of one driver call.
std::vector<Vqplf>& VQPL();

// The plot files of a design run from the statements with CS=0 and the design model's
// parts. Statements with the same file name make one file; a later one replaces the file's
// options (not its request text, per-case or load-case flag), BI=0 makes it ASCII, and a
// part already in the file takes the range as one more. REM and FOU go to the last file made;
// when there is none yet, the statement is left out with a counted warning. Zero
// tolerances are taken as 0.1 (REBTOL=, TENTOL=) and 1.0 (THITOL=).
std::vector<Vqplf> design_plot_files(const StatTable<VqfilRec>& statements, std::span<const PartRecord> parts);

void VQFIL_CRE();

}  // namespace ktr
