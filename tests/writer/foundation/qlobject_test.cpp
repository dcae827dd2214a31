// QLObject and QLRefCountClass: class-name tags, validity word, reference counting, and the
// allocation-failure report.
#include "writer/foundation/qlobject.h"

#include <gtest/gtest.h>


#include "ql_capture.h"
#include "writer/foundation/qlstring.h"

namespace {

// Checks the name tags, the counted lifetime of objects, the allocation-error flag with its
// report, and the heap calls for zero sizes. The destructor of Shared raises this counter, which
// lets a test see a deletion without touching the dead object. A Shared on the stack raises it
// too, so the counting test resets it first.
int g_iDeleted = 0;

class Shared : public QLRefCountClass {
 public:
  Shared() { SetClassName("Shared"); }
  ~Shared() override { ++g_iDeleted; }
};

class LongName : public QLObject {
 public:
  LongName() { SetClassName("QLPropertyGroupWithLongName"); }
};

TEST(QLObject, ClassNameTags) {
  LongName a;
  EXPECT_STREQ(a.GetClassName(), "QLPropertyGroup");  // cut to 15 characters
  Shared s;
  EXPECT_STREQ(s.GetClassName(), "Shared");
  EXPECT_EQ(s.GetValidityWord(), 12345678);
  // A tag has 16 bytes including the terminator. The 16 characters of "*QLRefCountClass" therefore
  // lose the last one.
  char szTag[16];
  QLObject::CopyClassName(szTag, "*QLRefCountClass");
  EXPECT_STREQ(szTag, "*QLRefCountClas");
}

TEST(QLRefCountClass, CountsAndDeletion) {
  g_iDeleted = 0;
  Shared* p = new Shared();
  // A new object starts at 0, so the creator has to call AddRef before a matching Release.
  EXPECT_EQ(p->GetRefCount(), 0);
  EXPECT_EQ(p->AddRef(), 0);  // the count before the increment
  EXPECT_EQ(p->GetRefCount(), 1);
  EXPECT_EQ(p->Release(), 0);  // deleted
  EXPECT_EQ(g_iDeleted, 1);

  p = new Shared();
  p->AddRef();
  // AddRef answers the old count and Release the new one: here the count goes 1 to 2 to 1, and
  // both calls answer 1.
  EXPECT_EQ(p->AddRef(), 1);
  EXPECT_EQ(p->Release(), 1);
  EXPECT_EQ(g_iDeleted, 1);  // still alive with count 1
  EXPECT_EQ(p->GetRefCount(), 1);
  EXPECT_EQ(QLRefCountClass::Release(p), 0);
  EXPECT_EQ(g_iDeleted, 2);

  p = new Shared();
  p->SetAuxValue(-5);
  EXPECT_EQ(p->GetAuxValue(), -5);
  // The pair takes the count to 1 and back to 0, which deletes the object.
  p->AddRef();
  p->Release();
}

TEST(QLRefCountClass, NullPointerForms) {
  QLRefCountClass* pNull = nullptr;
  // The static forms accept null and answer 0, so 0 from Release does not prove that an object was
  // deleted.
  EXPECT_EQ(QLRefCountClass::AddRef(pNull), 0);
  EXPECT_EQ(QLRefCountClass::Release(pNull), 0);
  EXPECT_EQ(QLRefCountClass::GetRefCount(pNull), 0);
}

TEST(QLAllocError, ReportSetsFlag) {
  QLOutputCapture out;
  // The flag is shared by the whole process, so it is reset here and again at the end.
  QLResetAllocErrorFlag();
  // The setter answers the new state of the switch, not the old one.
  EXPECT_FALSE(QLSetShowAllocErrors(false));
  EXPECT_FALSE(QLReportAllocError("", "file.cpp", 12));
  EXPECT_TRUE(QLGetAllocErrorFlag(false));
  EXPECT_TRUE(QLGetAllocErrorFlag(true));  // answered, then cleared
  EXPECT_FALSE(QLGetAllocErrorFlag(false));
  EXPECT_TRUE(QLOutputCapture::Console().empty());  // shown nowhere with the switch off

  EXPECT_TRUE(QLSetShowAllocErrors(true));
  EXPECT_FALSE(QLReportAllocError("", "file.cpp", 12));
  const std::string& s = QLOutputCapture::Console();
  EXPECT_NE(s.find("!!!ALLOC ERROR  message : \nMemory allocation error."), std::string::npos);
  EXPECT_NE(s.find("\n  Function:   \n  File:       file.cpp\n  Line:       12"),
            std::string::npos);
  QLResetAllocErrorFlag();
}

TEST(QLHeap, ZeroSizesGiveNull) {
  EXPECT_EQ(QLAlloc(0), nullptr);
  EXPECT_EQ(QLCalloc(0, 4), nullptr);
  EXPECT_EQ(QLCalloc(4, 0), nullptr);
  void* p = QLCalloc(4, 4);
  ASSERT_NE(p, nullptr);
  // Byte 15 is the last of 4 * 4 = 16, so the zeroing covers the whole block.
  EXPECT_EQ(static_cast<unsigned char*>(p)[15], 0);
  p = QLRealloc(p, 64);
  ASSERT_NE(p, nullptr);
  QLFree(p);
}

}  // namespace
