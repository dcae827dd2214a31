// Progress reporting with nested ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/foundation/qlprogress.h"

namespace {
class Recorder : public QLProgress {
 public:
  std::vector<int> seen;
  std::vector<std::string> messages;
  bool abort = false;
  void OnProgress(int iPct) override { seen.push_back(iPct); }
  bool IsAborted() override { return abort; }
  void OnMessage(const QLString& s) override { messages.push_back(~s); }
};
}  // namespace

TEST(Progress, NullReporterIsNeverAnError) {
  QLProgress::SetProgress(nullptr, 50);
  QLProgress::SetProgress(nullptr, 1, 3);
  EXPECT_FALSE(QLProgress::SetProgressCheckAbort(nullptr, 5));
  EXPECT_FALSE(QLProgress::CheckAbort(nullptr));
  QLProgress::SetMessage(nullptr, "x %d", 1);
  EXPECT_EQ(QLProgress::PushRange(nullptr, 10, 20), QLIntRange(0, 100));
  EXPECT_EQ(QLProgress::PopRange(nullptr, QLIntRange(0, 100)), 0);
  EXPECT_EQ(QLProgress::GetDepth(nullptr), 0);
  QLProgress base;
  EXPECT_STREQ(base.GetClassName(), "QLProgress");
  EXPECT_FALSE(QLProgress::CheckAbort(&base));
}

TEST(Progress, PercentagesAndFractions) {
  Recorder r;
  QLProgress::SetProgress(&r, 37);
  QLProgress::SetProgress(&r, 1, 3);
  QLProgress::SetProgress(&r, 0, 0);
  QLProgress::SetProgress(&r, 3, 3);
  QLProgress::SetProgress(&r, 2000000000, 2000000000);  // no overflow in iNum * 100
  EXPECT_EQ(r.seen, (std::vector<int>{37, 33, 100, 100, 100}));
  r.abort = true;
  EXPECT_TRUE(QLProgress::SetProgressCheckAbort(&r, 50));
  EXPECT_EQ(r.seen.size(), 5u);
}

TEST(Progress, NestedRangesMapIntoTheSlice) {
  Recorder r;
  const QLIntRange outer = QLProgress::PushRange(&r, 20, 50);
  // Within (20, 50): 0 -> 20, 50 -> trunc(0.5 * 30 + 0.5) + 20 = 35, 100 -> 50.
  QLProgress::SetProgress(&r, 0);
  QLProgress::SetProgress(&r, 50);
  QLProgress::SetProgress(&r, 100);
  const QLIntRange inner = QLProgress::PushRange(&r, 0, 50);
  EXPECT_EQ(r.GetRange(), QLIntRange(20, 35));
  QLProgress::SetProgress(&r, 100);
  EXPECT_EQ(QLProgress::PopRange(&r, inner), 1);
  EXPECT_EQ(r.GetRange(), QLIntRange(20, 50));
  EXPECT_EQ(QLProgress::PopRange(&r, outer), 0);
  EXPECT_EQ(r.GetRange(), QLIntRange(0, 100));
  EXPECT_EQ(r.seen, (std::vector<int>{20, 35, 50, 35}));
}

TEST(Progress, MessagesArePassedAsText) {
  Recorder r;
  QLProgress::SetMessage(&r, QLString("100%d done"));
  QLProgress::SetMessage(&r, "file %s", "a.qlm");
  EXPECT_EQ(r.messages, (std::vector<std::string>{"100%d done", "file a.qlm"}));
}
