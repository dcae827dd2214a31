// One QLM plot file being written through the writer's Fortran-callable routines: its set-up
// (the old file removed, the file created on disk), the tested writer steps with their site
// numbers, the closing with the legend text and the one error end of every failed step.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os.h"
#include "program/common/section_cur.h"
#include "program/plotfiles/plot_drivers.h"
#include "program/run/durable.h"

struct QLMAPacking;

namespace ktr {

class PlotPacker;

class PlotFile {
 public:
  // The set-up: the name (FN= and ".qlm"), the plot-error context, an old file of that name
  // removed (reported), the temperature line, the writer's debug output on and the file
  // created on disk (site 1), binary and compressed when the binary flag is odd.
  // temperature_loads: the design cases hold temperature load cases.
  PlotFile(const Vqplf& f, bool temperature_loads);
  // Result blocks still waiting are deleted unwritten (a run that stops on its way).
  ~PlotFile();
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
  // Writes the block (status tested at the site), after the result blocks still waiting.
  void write(int site, int block);
  // Writes the result block of `bytes` value bytes and deletes it (status tested at the site),
  // in its turn among the blocks written: in a compressed file on more than one design thread
  // it waits in a window of blocks whose data sections the other design threads pack while
  // this one makes the next blocks; the oldest is written when the window is full (this thread
  // packing the blocks still waiting for a thread meanwhile), all of them before a block
  // written straight and at the close: the bytes of one write after another. A failed write
  // reports what the serial write would: its site, its part and the section point loaded when
  // the block was made.
  void write_result(int site, int block, std::size_t bytes);
  // Writes the block of any kind and deletes it with its kind's delete routine (status tested
  // at the site), in its turn after the result blocks still waiting: it joins their window
  // rather than have them written now, so that their packing goes on; on one thread, or with
  // none waiting, it is written straight. A failed write reports as write_result's does.
  void hand_over(int site, int block, void (*remove)(const int*));
  // The result blocks waiting, written now.
  void write_waiting();

  // The threads beside this one that may run jobs (the design threads but one; 0 on one).
  int helpers() const;
  // Runs the jobs side by side on the helpers and this thread (one after another on this
  // thread when there are none) and returns when all have run. A job catches what it throws.
  void run_jobs(const std::vector<std::function<void()>>& jobs);

  // The closing: the legend text in internal string block 200001 (site 9100), the file closed
  // (a failed close is warned of with the name and the status) and the writer's file object
  // freed; "QLM File written." on the writer's debug output; with timing on, the time line.
  void close(std::string_view legend, bool timing, double started);

  // The error end: "Error creating QLM file." on the debug output, the status's name fetched
  // and PLOT_ERR with the site.
  [[noreturn]] void error_end(int status);
  [[noreturn]] void error_end(int status, int err);   // err: the system's reason (errno)

 private:
  std::string name_;
  std::string temp_;   // written under this name, put in place over name_ when whole
  plat::FileIdentity made_;   // the file the writer made at temp_
  KeptDescriptor kept_;       // its descriptor: synced through it, never its name opened again
  // A character device or a FIFO (a link to one too) at the name: the file is written into it
  // where it is, as the listing is, with no temporary name, sync or rename.
  bool stream_ = false;
  int file_ = -1;
  int site_ = 0;
  int temperature_ = -1;
  // The window of result blocks waiting (compressed file, design threads > 1), oldest first.
  struct Waiting {
    int site = 0, block = -1;
    std::size_t bytes = 0;
    Text<8> part;
    SectionCurRecord section;
    QLMAPacking* packing = nullptr;   // null for a block handed over
    void (*remove)(const int*) = nullptr;   // its delete routine
    bool packed = false;   // under the packer's lock (a block handed over has nothing to pack)
  };
  Waiting& wait_in_window(int site, int block, std::size_t bytes, void (*remove)(const int*));
  void keep_window();
  void write_oldest();

  bool pack_ = false;
  std::deque<Waiting> waiting_;
  std::size_t waiting_bytes_ = 0;
  std::unique_ptr<PlotPacker> packer_;
  friend class PlotPacker;
};

// The warning of a close that failed (status not 1): named, with the status, and counted.
void plot_close_warning(std::string_view name, int status);

// A site at which the writer's next tested step is taken as failed (status -99), 0 for none:
// the way to reach the error end of any step where the writer itself does not fail.
int& plot_fault_site();

}  // namespace ktr
