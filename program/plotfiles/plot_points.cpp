/*
 * Walks the section points of one part, either serially or as jobs on several threads with the
 * same stored values. held_points decides whether the points can be read from memory and lists
 * them; spread_points then cuts the list into runs, gives each its own work records and message
 * capture, and checks the outcome only after run_jobs has returned. One failed run discards the
 * whole parallel walk in favour of the serial one.
 */
#include "program/plotfiles/plot_points.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "program/checks/section_work.h"
#include "program/common/design_parameters.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/plot_store.h"
#include "program/plotdata/step_read.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"

namespace ktr {

namespace {

// The part's points in element order, and whether the store holds every one of them (what
// GET_XSEC then reads is memory only).
bool held_points(const VqPart& part, std::vector<std::int64_t>& refs) {
  const PlotStoreSections held = plot_store_sections();
  if (!held.dec) return false;
  const std::vector<std::int64_t>& list = plot_section_list().entries;
  for (const VqElem& e : part.elems)
    for (std::int64_t ref : e.refs) {
      // The range test must come first, as list is indexed with ref - 1.
      if (ref < 1 || static_cast<std::size_t>(ref) > list.size() || !held.at(ref, list[static_cast<std::size_t>(ref - 1)]))
        return false;
      refs.push_back(ref);
    }
  return true;
}

}  // namespace

void spread_points(PlotFrame& fr, int p, const PlotPoint& point, const std::function<void()>& reset) {
  const VqPart& part = fr.plot.parts[static_cast<std::size_t>(p - 1)];
  std::vector<std::int64_t> refs;
  const int threads = fr.file.helpers() + 1;
  // held_points fills refs, so the size test has to follow it. At 65 points or more, last is at
  // least 64 and there are at least two runs.
  const bool spread = threads > 1 && !plot_step_on() && D_COD() != DCOD_GM && held_points(part, refs) &&
                      refs.size() >= 2 * kPlotPointRun + 1;
  auto serial = [&] {
    std::size_t j = 0;
    for (const VqElem& e : part.elems)
      for (std::int64_t ref : e.refs) point(j++, ref, true);
  };
  if (!spread) {
    serial();
    return;
  }
  const std::size_t last = refs.size() - 1;
  const std::size_t runs = std::min<std::size_t>(2 * static_cast<std::size_t>(threads), last / kPlotPointRun);
  // One char per run, so that jobs on different threads write separate bytes; the packed bits of
  // vector<bool> would race.
  std::vector<char> failed(runs, 0);
  std::vector<std::function<void()>> jobs;
  jobs.reserve(runs);
  for (std::size_t r = 0; r < runs; ++r) {
    // With 4 threads and 1001 points, last is 1000 and runs is 8: run 0 takes points 0 to 124, run
    // 1 takes 125 to 249 after replaying 124.
    const std::size_t a = last * r / runs, b = last * (r + 1) / runs;
    jobs.emplace_back([&, a, b, r] {
      const auto work = std::make_unique<SectionWork>();
      take_run_records(*work);
      MessCapture capture;
      bind_section_work(work.get());
      bind_mess_capture(&capture);
      try {
        if (a > 0) point(a - 1, refs[a - 1], false);
        for (std::size_t j = a; j < b; ++j) point(j, refs[j], true);
      } catch (...) {
        failed[r] = 1;
      }
      // Both bindings point at locals of this job and must be cleared before those are destroyed,
      // also after a throw.
      bind_mess_capture(nullptr);
      bind_section_work(nullptr);
      if (!capture.lines.empty() || capture.warnings > 0) failed[r] = 1;
    });
  }
  fr.file.run_jobs(jobs);
  if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
    reset();
    serial();
    return;
  }
  point(last - 1, refs[last - 1], false);
  point(last, refs[last], true);
}

}  // namespace ktr
