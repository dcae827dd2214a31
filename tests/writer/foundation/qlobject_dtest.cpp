// Debug build: broken preconditions are reported through the assertion handler with the
// expression text, and the operation carries on; writes stay inside their storage.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "ql_capture.h"
#include "writer/foundation/qlerror.h"
#include "writer/foundation/qlobject.h"
#include "writer/foundation/qlstring.h"

namespace {

// Breaks preconditions on purpose and checks both the report and the state left behind. Each test
// holds a QLReportCapture, whose Texts() list collects the reports and whose Has looks for an
// expression in them. The list is cleared between steps where an older report could satisfy or
// upset a later check. The static_assert stops a build without debug assertions, in which these
// reports could not be expected.
static_assert(QL_DEBUG_ASSERTS == 1, "this file tests the debug build");

class Abstractish : public QLObject {};  // never sets its own name

class Concrete : public QLObject {
 public:
  Concrete() { SetClassName("Concrete"); }
};

TEST(QLDebugBuild, AbstractTagOnDestructionIsReported) {
  QLReportCapture rep;
  { Abstractish a; }
  // The tag is checked at destruction: one still starting with '*' shows that no derived
  // constructor set a name.
  EXPECT_TRUE(rep.Has("(_QL_CLASS_NAME[0] != '*')"));
  QLReportCapture::Texts().clear();
  { Concrete c; }
  EXPECT_TRUE(QLReportCapture::Texts().empty());
}

TEST(QLDebugBuild, AssertValidObject) {
  QLReportCapture rep;
  // Placement new into a local buffer keeps the storage in place after the explicit destructor
  // call, so the second check still has memory to look at.
  alignas(Concrete) unsigned char buffer[sizeof(Concrete)];
  Concrete* p = new (buffer) Concrete();
  QLASSERT_VALID(p);
  EXPECT_TRUE(QLReportCapture::Texts().empty());
  p->~Concrete();
  QLASSERT_VALID(p);
  ASSERT_EQ(QLReportCapture::Texts().size(), 1u);
  EXPECT_TRUE(rep.Has("QLASSERT_VALID failed with an invalid object state\nFile: "));
  EXPECT_TRUE(rep.Has("qlobject_dtest.cpp\nLine: "));
  QLReportCapture::Texts().clear();
  const QLObject* pNull = nullptr;
  QLASSERT_VALID(pNull);
  EXPECT_TRUE(rep.Has("QLASSERT_VALID failed with NULL pointer\nFile: "));
}

TEST(QLDebugBuild, ReleaseOfUnheldObjectIsReported) {
  QLReportCapture rep;
  class Held : public QLRefCountClass {
   public:
    Held() { SetClassName("Held"); }
  };
  // The object must come from new, because Release deletes it.
  Held* p = new Held();
  EXPECT_EQ(p->Release(), 0);  // count 0: broken precondition, the object still goes
  EXPECT_TRUE(rep.Has("(m_iRefCount > 0)"));
}

TEST(QLDebugBuild, FailedArgumentChecksAreReported) {
  QLReportCapture rep;
  QLString s("abc");
  s.SetAt(7, 'x');  // outside the buffer: reported, nothing written
  EXPECT_TRUE(rep.Has("(iPos < m_iBufferLength)"));
  EXPECT_STREQ(~s, "abc");
  s.SetAt(-1, 'x');
  EXPECT_TRUE(rep.Has("(iPos >= 0)"));
  EXPECT_FALSE(s.CopyTo(nullptr, 4));
  EXPECT_TRUE(rep.Has("(pszString)"));
  EXPECT_FALSE(s.ResizeBuffer(0));
  EXPECT_TRUE(rep.Has("(iLength > 0)"));
  // An index equal to the length passes the check. For "abc" that is 3, while 9 is reported and
  // answered with the terminator.
  EXPECT_EQ(s.GetAt(9), '\0');
  EXPECT_TRUE(rep.Has("(iPos <= Length())"));
  EXPECT_EQ(s.Compare(QLString("abc"), -2), 0);
  EXPECT_TRUE(rep.Has("(iCharCount >= -1)"));
  EXPECT_EQ(s.Remove('\0'), 0);
  EXPECT_TRUE(rep.Has("(cChr != '\\0')"));
  // With the same character in both roles a separator could not be told from the start of an
  // escaped part.
  s.GetFirstToken(',', ',', '"');
  EXPECT_TRUE(rep.Has("(cSeparator != cStartEscape)"));
  QLString sFmt;
  const char* pszFmt = "%I64d";
  // The %I64d form is reported, yet the number is still converted.
  sFmt.Format(pszFmt, 5LL);
  EXPECT_TRUE(rep.Has("((QLbool) 0)"));
  EXPECT_STREQ(~sFmt, "5");
  // Both formats give the same report text, so the list must be emptied for the next check to
  // prove anything.
  QLReportCapture::Texts().clear();
  const char* pszN = "%n";
  int iN = 0;
  sFmt.Format(pszN, &iN);
  EXPECT_TRUE(rep.Has("((QLbool) 0)"));
}

TEST(QLDebugBuild, ErrorPreconditionsAreReported) {
  QLReportCapture rep;
  QLErrorBase err(false);
  err.SetError(QL_ERROR_LOC, QL_ERR_OK, "zero");
  EXPECT_TRUE(rep.Has("(errorCode != QL_ERR_OK)"));
  EXPECT_FALSE(err.HasError());  // a code of 0 is stored unchanged
  err.SetError(QL_ERROR_LOC, QL_ERR_FILE_OPEN, "first");
  QLReportCapture::Texts().clear();
  err.SetError(QL_ERROR_LOC, QL_ERR_FILE_WRITE, "second");
  EXPECT_TRUE(rep.Has("(0)"));  // overwrite off: the first error stays
  EXPECT_EQ(err.GetErrorCode(), QL_ERR_FILE_OPEN);
  QLError e;
  e.SetLocation(QLString("no percent"));
  EXPECT_TRUE(rep.Has("(sErrorLoc[0] == '%')"));
  e.SetLocation(QLString(" "));
  EXPECT_TRUE(rep.Has("(!sErrorLoc.IsBlank())"));
  EXPECT_TRUE(err.GetError(nullptr, false));  // answers HasError
  EXPECT_TRUE(rep.Has("(pError)"));
  QLErrorBase other(false);
  // The source holds no error, so there is nothing to move and the call is reported.
  err.SetErrorFrom(QL_ERROR_LOC, &other, QL_ERR_GENERAL, "x");
  EXPECT_TRUE(rep.Has("(pErrorObj->HasError())"));
}

}  // namespace
