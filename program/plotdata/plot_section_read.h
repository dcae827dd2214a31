// The reader of a section point's design section: the section at a position of the plot
// section list loaded into SECTION_CUR, its design-case blocks, its fatigue records and its
// rebar and tendon layers (GET_XSEC), from the plot data store where it holds the kind, else
// from the design-case and fatigue files. The location label names the plot section in the file readers'
// error reports.
#pragma once

#include <cstdint>
#include <string_view>

namespace ktr {

// In step mode (program/plotdata/step_read.h) the section comes from the STEP file with its
// states' results in the design-case blocks.
// ref: a position in the plot section list (1-based). A position outside the list stops the
// run naming the location.
void GET_XSEC(std::int64_t ref, std::string_view location);

// A walk over section points that reads SECTION_CUR alone at each point. Where the plot data
// store holds all that GET_XSEC loads for a point, only the point's section block is copied;
// finish() loads the last point so copied in full, so that the walk leaves the design-case,
// fatigue and layer tables as GET_XSEC leaves them. Any other point goes through GET_XSEC.
//
//   SectionWalk walk("Local axes");
//   for (std::int64_t ref : refs) { walk.load(ref); ... SECTION_CUR() ... }
//   walk.finish();
class SectionWalk {
 public:
  explicit SectionWalk(std::string_view location) : location_(location) {}
  void load(std::int64_t ref);
  void finish();

 private:
  std::string_view location_;
  std::int64_t partial_ = 0;   // the last point, when only its section block was copied
};

}  // namespace ktr
