// The debug build reports broken preconditions with the expression text and carries on.
#include <gtest/gtest.h>

#include "writer/foundation/ql_capture.h"
#include "writer/foundation/qlmatrix4.h"
#include "writer/foundation/qlvecops.h"
#include "writer/geometry/qlfile.h"
#include "writer/geometry/qlrecentfiles.h"
#include "writer/geometry/qltensor.h"

// The capture collects the reports, so each broken call still returns and the test can check both
// its result and the text of the failed condition.
TEST(QLGeometryAsserts, MatrixPreconditions) {
  QLReportCapture cap;
  QLMatrix4 m;
  m.SetIdentity();
  EXPECT_EQ(m[4], m[0]);  // column 0
  EXPECT_TRUE(cap.Has("(i >= 0 && i < 4)"));
  // The reference makes this a self-assignment without writing "m = m", which compilers may warn
  // about.
  QLMatrix4& alias = m;
  m = alias;
  EXPECT_TRUE(cap.Has("(v != m.v)"));
  m /= 0.0f;
  EXPECT_TRUE(cap.Has("(fS != 0.0f)"));
  float sub[4];
  // Column 3 plus 2 columns makes 5, beyond the 4 that exist.
  m.GetSubMatrix(sub, 3, 0, 2, 2);
  EXPECT_TRUE(cap.Has("((iOrigCol + iNumCols) <= 4)"));
  QLVector v(1, 0, 0);
  v.SetLength(-1.0f);
  EXPECT_TRUE(cap.Has("(fLength >= 0)"));
}

TEST(QLGeometryAsserts, PrincipalIndex) {
  QLReportCapture cap;
  const float t[3] = {1, 2, 0};
  // Three components allow only the indexes 0 and 1, so 2 is reported and the undefined value
  // returned.
  EXPECT_EQ(QLGetPrincipalValue(t, 3, 2), QL_UNDEFINED_FLOAT);
  EXPECT_TRUE(cap.Has("((iPrinc >= 0) && (iPrinc < ((iDim == 6) ? 3 : 2)))"));
  EXPECT_TRUE(cap.Has("(0)"));
  EXPECT_EQ(QLGetVonMises(t, 4), QL_UNDEFINED_FLOAT);
  EXPECT_TRUE(cap.Has("((iDim == 3) || (iDim == 6))"));
}

TEST(QLGeometryAsserts, FileAndListPreconditions) {
  QLReportCapture cap;
  QLFile f(QLString("x"), QL_FILE_READ);
  f.SetAccessMode(QL_FILE_TEXT);
  EXPECT_TRUE(cap.Has("(IsValidAccessMode(uiMode))"));
  QLRecentFileList list(3, 10);
  list.AddFile(QLString("a"));
  (void)list.GetFile(1);
  // The list has one entry, so index 1 is the first one out of range.
  EXPECT_TRUE(cap.Has("(iIndex >= 0 && iIndex < m_aisFiles.GetNumItems())"));
}
