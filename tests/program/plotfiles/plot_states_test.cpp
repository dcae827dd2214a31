// The result states of a plot file and its state-info block, read back through the writer's
// C interface.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "program/plotfiles/plot_states.h"
#include "program/run/durable.h"
#include "writer/api/qlma_c.h"

using namespace ktr;

namespace {

// Passed to plot_states as the source of the case names; it is called with case numbers counted
// from 1, so state 3 is named "case 1".
std::string text(int c) { return "case " + std::to_string(c); }

std::vector<int> numbers(const PlotStates& s) {
  std::vector<int> n;
  for (const PlotState& st : s.states) n.push_back(st.number);
  return n;
}

// Case c always has state number c + 2, even when the peak state is left out: one case gives 1 and
// 3, not 1 and 2. Load-factor states are numbered on after the last case.
TEST(PlotStates, WhichStatesAFileHas) {
  std::string lf = "AX,LF";
  lf.resize(164, ' ');
  const std::string blank(164, ' ');
  struct Case {
    int ncases, per_case;
    std::string request;
    std::vector<std::int32_t> ids;
    std::vector<int> states;
    // The last state before the load-factor states: 6 in the row whose states run to 8, otherwise
    // simply the last one.
    int s0;
  };
  const std::vector<Case> cases = {
      {1, -1, blank, {}, {1, 3}, 3},                        // one case: no peak state
      {3, 0, blank, {}, {1, 2}, 2},                         // PV=: peaks only
      {1, 0, blank, {}, {1}, 1},
      {0, -1, blank, {}, {1}, 1},                           // no plot cases
      {2, -1, blank, {4, 12}, {1, 2, 3, 4}, 4},             // LF must be named
      {4, -1, lf, {4, 12}, {1, 2, 3, 4, 5, 6, 7, 8}, 6},    // three design cases and a fatigue case
      {4, 0, lf, {4, 12}, {1, 2}, 2},                       // no load-factor states without per-case values
  };
  // Only the numbers and s0 are compared per row; the other fields of a state are checked once,
  // after the loop.
  for (const Case& k : cases) {
    const PlotStates s = plot_states(k.ncases, k.per_case, k.request, text, k.ids);
    EXPECT_EQ(numbers(s), k.states) << k.ncases << " " << k.per_case;
    EXPECT_EQ(s.s0, k.s0);
  }
  const PlotStates s = plot_states(4, -1, lf, text, {4, 12});
  EXPECT_EQ(s.states[0], (PlotState{1, 1.0f, 2, "Properties"}));
  EXPECT_EQ(s.states[1], (PlotState{2, 2.0f, 2, "Peak results"}));
  EXPECT_EQ(s.states[2], (PlotState{3, 3.0f, 2, "case 1"}));
  // Index 6 is the first state after Properties, Peak results and four cases. Its name carries the
  // given identifier, 4 or 12, not its position, and its type is 3 instead of 2.
  EXPECT_EQ(s.states[6], (PlotState{7, 7.0f, 3, "LDF4"}));
  EXPECT_EQ(s.states[7], (PlotState{8, 8.0f, 3, "LDF12"}));
}

// Writes a file and reads it back, which shows that number, name, reference value and type survive
// the trip through the writer.
TEST(PlotStates, StateInfoBlockReadBack) {
  ktr_test::WorkDir wd;
  auto c = ktr_test::capture_listing([] {
    Vqplf f;
    f.file = "states";
    f.binary = 0;
    PlotFile file(f, false);
    // The block has to be written while the file is still open, hence before close.
    write_state_info(file, plot_states(2, -1, std::string(164, ' '), text, {}));
    file.close("", false, 0.0);
    ktr::put_in_place_at_end_all();   // as the run's normal end does
  });
  // Status -1 means that the body ran to its end without stopping the run; otherwise there would
  // be no finished file to open.
  ASSERT_EQ(c.status, -1) << ::testing::PrintToString(c.lines);
  const int h = QLMAFile_OpenQLMFile("states.qlm");
  ASSERT_GE(h, 0);
  const int b = QLMAFile_GetBlockByType(h, 30, 0);
  ASSERT_GE(b, 0);
  // Properties, Peak results and two cases. With two cases no number is skipped, so entry i holds
  // state i + 1 in the loop below.
  ASSERT_EQ(QLMAStateInfoBlock_GetNumStateInfos(b), 4);
  const std::vector<std::string> names = {"Properties", "Peak results", "case 1", "case 2"};
  for (int i = 0; i < 4; ++i) {
    int step = 0, type = 0;
    float ref = 0.0f;
    char name[64] = {};
    QLMAStateInfoBlock_GetStateInfo(b, i, &step, name, sizeof name, &ref, &type);
    EXPECT_EQ(step, i + 1);
    EXPECT_EQ(std::string(name), names[static_cast<std::size_t>(i)]);
    EXPECT_FLOAT_EQ(ref, static_cast<float>(i + 1));
    // No load-factor states were asked for, so type 3 does not occur.
    EXPECT_EQ(type, 2);
  }
  QLMAFile_CloseFile(h);
  QLMAFile_Delete(h);
}

}  // namespace
