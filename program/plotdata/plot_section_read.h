// The reader of a section point's design section: the section at a position of the plot
// section list loaded into SECTION_CUR, its design-case blocks, its fatigue records and its
// rebar and tendon layers (GET_XSEC), from the plot data store where it holds the kind, else
// from the design-case and fatigue files. The location label names the plot section in the file readers'
// error reports.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "program/plotdata/plot_store.h"
#include "program/common/section_cur.h"

namespace ktr {

// In step mode (program/plotdata/step_read.h) the section comes from the STEP file with its
// states' results in the design-case blocks.
// ref: a position in the plot section list (1-based). A position outside the list stops the
// run naming the location.
void GET_XSEC(std::int64_t ref, std::string_view location);

// The section block of a section point, where it lies: read as SECTION_CUR reads its own.
struct SectionWords {
  const std::uint32_t* w = nullptr;   // SectionCurRecord::kWords words
  std::int32_t word_i(int k) const { return std::bit_cast<std::int32_t>(w[k]); }
  float word_f(int k) const { return std::bit_cast<float>(w[k]); }
  int f_section() const { return word_i(SectionCurRecord::kFSection); }
  int h_section() const { return word_i(SectionCurRecord::kHSection); }
  float thickness() const { return word_f(SectionCurRecord::kThickness); }
};

// A walk over section points that reads each point's section block alone. Where the plot data
// store holds all that GET_XSEC loads for a point, the block is read where it lies in the
// store and nothing else is loaded; finish() loads the last point so read in full, so that
// the walk leaves SECTION_CUR and the design-case, fatigue and layer tables as GET_XSEC
// leaves them. Any other point goes through GET_XSEC and is read from SECTION_CUR.
//
//   SectionWalk walk("Local axes");
//   for (std::int64_t ref : refs) { const SectionWords s = walk.load(ref); ... s.word_f(k) ... }
//   walk.finish();
class SectionWalk {
 public:
  // The store's blocks and the list are taken here once: neither changes during a walk.
  explicit SectionWalk(std::string_view location);
  // Valid until the next load or finish.
  SectionWords load(std::int64_t ref);
  void finish();

 private:
  std::string_view location_;
  PlotStoreSections held_;                 // none in step mode
  const std::vector<std::int64_t>& list_;  // the plot section list
  std::int64_t partial_ = 0;   // the last point, when it was read from the store alone
};

}  // namespace ktr
