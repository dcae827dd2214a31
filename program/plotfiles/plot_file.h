// One QLM plot file being written through the writer's Fortran-callable routines: its set-up
// (the old file removed, the file created on disk), the tested writer steps with their site
// numbers, the closing with the legend text and the one error end of every failed step.
#pragma once

#include <string>
#include <string_view>

#include "program/plotfiles/plot_drivers.h"

namespace ktr {

class PlotFile {
 public:
  // The set-up: the name (FN= and ".qlm"), the plot-error context, an old file of that name
  // removed (reported), the temperature line, the writer's debug output on and the file
  // created on disk (site 1), binary and compressed when the binary flag is odd.
  // temperature_loads: the design cases hold temperature load cases.
  PlotFile(const Vqplf& f, bool temperature_loads);
  PlotFile(const PlotFile&) = delete;
  PlotFile& operator=(const PlotFile&) = delete;

  const std::string& name() const { return name_; }
  int handle() const { return file_; }
  // The temperature flag in force: 0 when the run has no temperature load cases.
  int temperature() const { return temperature_; }

  // Records the site of the next tested step.
  void site(int s) { site_ = s; }
  int current_site() const { return site_; }
  // A handle from a create routine: negative goes to the error end.
  int handle_or_end(int site, int h);
  // A status: anything but 1 goes to the error end.
  void status_or_end(int site, int status);
  // Writes the block (status tested at the site).
  void write(int site, int block);

  // The closing: the legend text in internal string block 200001 (site 9100), the file closed
  // (a failed close is warned of with the name and the status) and the writer's file object
  // freed; "QLM File written." on the writer's debug output; with timing on, the time line.
  void close(std::string_view legend, bool timing, double started);

  // The error end: "Error creating QLM file." on the debug output, the status's name fetched
  // and PLOT_ERR with the site.
  [[noreturn]] void error_end(int status);

 private:
  std::string name_;
  std::string temp_;   // written under this name, put in place over name_ when whole
  int file_ = -1;
  int site_ = 0;
  int temperature_ = -1;
};

// The warning of a close that failed (status not 1): named, with the status, and counted.
void plot_close_warning(std::string_view name, int status);

// A site at which the writer's next tested step is taken as failed (status -99), 0 for none:
// the way to reach the error end of any step where the writer itself does not fail.
int& plot_fault_site();

}  // namespace ktr
