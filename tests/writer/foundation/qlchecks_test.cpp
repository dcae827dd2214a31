// Release build: argument checks are not reported, but the guards that keep writes inside their
// storage stay.
#include <gtest/gtest.h>

#include "ql_capture.h"
#include "writer/foundation/qlerror.h"
#include "writer/foundation/qlstring.h"

namespace {

static_assert(QL_DEBUG_ASSERTS == 0, "this file tests the release build");

TEST(QLReleaseBuild, FailedArgumentChecksAreSilentButGuarded) {
  QLReportCapture rep;
  QLString s("abc");
  s.SetAt(7, 'x');
  s.SetAt(-1, 'x');
  EXPECT_STREQ(~s, "abc");
  EXPECT_EQ(s.GetBufferLength(), 4);
  EXPECT_FALSE(s.CopyTo(nullptr, 4));
  char sz[4] = {'a', 'b', 'c', 'd'};
  EXPECT_FALSE(s.CopyTo(sz, -3));  // never writes before the target
  EXPECT_EQ(sz[0], 'a');
  EXPECT_FALSE(s.ResizeBuffer(0));
  EXPECT_EQ(s.GetAt(9), '\0');
  QLErrorBase err(false);
  err.SetError(QL_ERROR_LOC, QL_ERR_FILE_OPEN, "first");
  err.SetError(QL_ERROR_LOC, QL_ERR_FILE_WRITE, "second");
  EXPECT_EQ(err.GetErrorCode(), QL_ERR_FILE_OPEN);
  EXPECT_TRUE(QLReportCapture::Texts().empty());
}

}  // namespace
