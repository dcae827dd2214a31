/*
 * Loads plot sections by list position, either in full through GET_XSEC or block by block through
 * SectionWalk. The walk prefers pointers into the store and falls back to GET_XSEC, remembering in
 * partial_ whether the shared section tables still lag behind.
 */
#include "program/plotdata/plot_section_read.h"

#include <string>

#include "platform/edit.h"
#include "program/plotdata/plot_err.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/plot_store.h"
#include "program/plotdata/step_read.h"
#include "program/run/messages.h"

namespace ktr {

void GET_XSEC(std::int64_t ref, std::string_view location) {
  if (plot_step_on()) {
    plot_step_point(ref, location);
    return;
  }
  const std::vector<std::int64_t>& list = plot_section_list().entries;
  if (ref < 1 || static_cast<std::size_t>(ref) > list.size()) {
    std::string n;
    plat::put_I(n, 0, ref);
    stop_with_lines({" ***ERROR : section point " + n + " is not in the plot section list",
                     "    location : " + std::string(location),
                     "    plot file: " + plot_error_context().file.str()});
  }
  plot_store_load(ref, list[static_cast<std::size_t>(ref - 1)], location);
}

SectionWalk::SectionWalk(std::string_view location)
    : location_(location), held_(plot_step_on() ? PlotStoreSections{} : plot_store_sections()), list_(plot_section_list().entries) {}

SectionWords SectionWalk::load(std::int64_t ref) {
  if (ref >= 1 && static_cast<std::size_t>(ref) <= list_.size())
    if (const std::uint32_t* w = held_.at(ref, list_[static_cast<std::size_t>(ref - 1)])) {
      partial_ = ref;
      return {w};
    }
  // Cleared because GET_XSEC loads this point in full, leaving finish() nothing to do.
  partial_ = 0;
  GET_XSEC(ref, location_);
  return {SECTION_CUR().w.data()};
}

void SectionWalk::finish() {
  if (partial_ == 0) return;
  const std::int64_t ref = partial_;
  // Resetting first makes a second finish() do nothing.
  partial_ = 0;
  GET_XSEC(ref, location_);
}

}  // namespace ktr
