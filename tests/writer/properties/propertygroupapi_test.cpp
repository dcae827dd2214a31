// The property group of a properties block: the class type and the context it sizes, the
// validity of a context, copies and sub-groups.
#include <gtest/gtest.h>

#include "writer/properties/qlpropertygroupapi.h"

namespace {

// Owns one reference for the life of a test: the constructor adds it and the destructor releases
// it, also when an ASSERT leaves the test early. Do not copy a Group, since the copy would release
// the same reference again.
struct Group {
  QLPropertyGroupAPI* p = new QLPropertyGroupAPI();
  Group() { p->AddRef(); }
  ~Group() { QLRefCountClass::Release(p); }
  QLPropertyGroupAPI* operator->() { return p; }
};

}  // namespace

TEST(PropertyGroupAPI, ClassTypeSizesTheContext) {
  Group g;
  EXPECT_EQ(g->GetClassType(), -1);
  EXPECT_EQ(g->GetID(), -1);
  EXPECT_FALSE(g->IsContextValid());
  ASSERT_TRUE(g->SetClassType(QL_CT_PART_ATTRIBUTES));
  EXPECT_EQ(g->GetGroupType(), QL_CT_PART_ATTRIBUTES);
  ASSERT_EQ(g->GetNumContextIDs(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g->GetContextID(i), QL_CONTEXT_UNSET);
  for (int i = 0; i < 4; ++i) {
    // Checked before each slot is filled, so a context with three of its four IDs set is still
    // invalid.
    EXPECT_FALSE(g->IsContextValid()) << i;
    EXPECT_TRUE(g->SetContextID(i, i == 3 ? 2147483647 : i));
  }
  EXPECT_TRUE(g->IsContextValid());  // 2147483647 counts as set
  EXPECT_FALSE(g->SetContextID(4, 1));
  EXPECT_FALSE(g->SetContextID(-1, 1));
  // Reading outside the context gives the unset marker, while writing outside it is refused with
  // false.
  EXPECT_EQ(g->GetContextID(9), QL_CONTEXT_UNSET);
  // Setting the class again unsets the context.
  ASSERT_TRUE(g->SetClassType(QL_CT_PART_ATTRIBUTES));
  EXPECT_FALSE(g->IsContextValid());
  // Class 106 has no context count in the registry (-1), so its context is empty and never valid.
  // User class 600 also starts with no IDs but is valid at once, and its count may be set by the
  // caller.
  ASSERT_TRUE(g->SetClassType(106));
  EXPECT_EQ(g->GetNumContextIDs(), 0);
  EXPECT_FALSE(g->IsContextValid());
  EXPECT_FALSE(g->SetNumContextIDs(2));  // not a user class
  ASSERT_TRUE(g->SetClassType(600));
  EXPECT_EQ(g->GetNumContextIDs(), 0);
  EXPECT_TRUE(g->IsContextValid());
  ASSERT_TRUE(g->SetNumContextIDs(2));
  g->SetContextID(0, 5);
  g->SetContextID(1, 6);
  EXPECT_TRUE(g->IsContextValid());
  QLIntArray ids;
  ids.Append(7);
  ids.Append(8);
  g->SetContextIDs(ids);
  EXPECT_EQ(g->GetContextID(1), 8);
}

TEST(PropertyGroupAPI, CopiesAndSubGroups) {
  Group a, b;
  a->SetClassType(QL_CT_SCALAR_SETTINGS);
  a->SetContextID(0, 1);
  a->SetContextID(1, 2);
  a->SetContextID(2, 3);
  a->AddInt(5, 9, false);
  // Gives b another class first, so the copy has to replace both class and context.
  b->SetClassType(QL_CT_VIEW_SETTINGS);
  ASSERT_TRUE(b->Copy(*a.p));
  EXPECT_EQ(b->GetClassType(), QL_CT_SCALAR_SETTINGS);
  EXPECT_EQ(b->GetNumContextIDs(), 3);
  EXPECT_EQ(b->GetContextID(2), 3);
  EXPECT_EQ(b->GetValueByID(5)->GetInt(), 9);
  QLPropertyGroupAPI* pSub = a->CreateGroup(4, QL_CT_CUTPLANE);
  ASSERT_NE(pSub, nullptr);
  EXPECT_EQ(pSub->GetClassType(), QL_CT_CUTPLANE);
  EXPECT_EQ(pSub->GetNumContextIDs(), 0);
  auto* pNext = new QLPropertyGroupAPI();
  ASSERT_TRUE(a->AddGroup(pNext));
  // It was added without an ID of its own; the sub-group made before it has 4, so it gets 5.
  EXPECT_EQ(pNext->GetID(), 5);  // the next free group ID
  EXPECT_EQ(a->GetGroup(1), pNext);
  EXPECT_EQ(a->GetGroupByID(4, QL_CT_CUTPLANE), pSub);
  EXPECT_EQ(a->GetGroup(2), nullptr);
}
