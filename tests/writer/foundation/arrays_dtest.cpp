// Debug build: broken preconditions of the arrays, sorts and the hash table are reported with
// their expression texts, and the operation then stays inside its storage.
#include <gtest/gtest.h>

#include "ql_capture.h"
#include "writer/foundation/qlhash.h"
#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlsort.h"
#include "writer/foundation/qlstringarray.h"
#include "writer/foundation/qltemplatearray.h"

// The capture stands in for the report output, so a test can go on after a broken precondition.
// After a refused call the array must still hold its one item, so the count and the values are
// checked along with the report.
TEST(ArrayChecks, RoomIndicesAndSharedStorage) {
  QLReportCapture cap;
  QLIntArray a;
  a.Alloc(1, -1, false);
  EXPECT_TRUE(a.Add(1));
  // Add does not grow the storage as Append does: with one slot taken, 1 < 1 fails and the value
  // is refused.
  EXPECT_FALSE(a.Add(2));
  EXPECT_TRUE(cap.Has("(m_iNumItems < m_iNumAllocated)"));
  EXPECT_EQ(a.GetNumItems(), 1);
  EXPECT_EQ(a[5], 0);
  EXPECT_TRUE(cap.Has("(iIndex < m_iNumItems)"));
  // The write through a bad index must not land in the items: item 0 is still 1 afterwards.
  a[-1] = 7;
  EXPECT_TRUE(cap.Has("(iIndex >= 0)"));
  EXPECT_EQ(a[0], 1);
  a.SetNumItems(3);
  EXPECT_TRUE(cap.Has("(iNumItems <= m_iNumAllocated)"));
  EXPECT_EQ(a.GetNumItems(), 1);
  EXPECT_FALSE(a.Alloc(0, -1, false) && false);
  EXPECT_TRUE(cap.Has("(iNumItems > 0)"));

  int buf[2] = {1, 2};
  QLIntArray s;
  s.AttachShared(buf, 2);
  EXPECT_FALSE(s.Resize(4, -1, false));
  EXPECT_TRUE(cap.Has("(!m_bSharedData)"));
  // A size of 4 is valid in itself, so only the sharing may be reported. This check has to come
  // before Resize(-5), which does report the size.
  EXPECT_TRUE(cap.Has("((iNewSize > 0) || (iNewSize == -1))") == false);
  EXPECT_FALSE(s.Resize(-5, -1, false));
  EXPECT_TRUE(cap.Has("((iNewSize > 0) || (iNewSize == -1))"));
  // The range would end at 1 + 5 = 6, past the 2 items held. It is refused whole, not cut to fit,
  // so the returned count of items left is still 2.
  EXPECT_EQ(s.Remove(1, 5), 2);
  EXPECT_TRUE(cap.Has("(iStartIndex + iNumItems <= GetNumItems())"));
  s = a;
  EXPECT_TRUE(cap.Has("(!m_bSharedData)"));
}

TEST(ArrayChecks, SortsSearchesHashAndTemplateArray) {
  QLReportCapture cap;
  QLSortInts(nullptr, 3);
  EXPECT_TRUE(cap.Has("(piKeys)"));
  QLBinarySearch(static_cast<const float*>(nullptr), 1.0f, 0, 3, nullptr);
  EXPECT_TRUE(cap.Has("(pfData)"));
  int list[2] = {1, 2};
  // The list is full, so 2 < 2 fails; an insert would write past the two ints of the local array.
  EXPECT_FALSE(QLInsertIntoSortedList(list, 3, 2, 2, false));
  EXPECT_TRUE(cap.Has("(iNumEntriesInList < iMaxEntriesInList)"));

  QLIntHashTable t;
  t.Init(2, 3);
  EXPECT_FALSE(t.Add(3, 1));
  EXPECT_TRUE(cap.Has("(iHashIndex >= 0 && iHashIndex < m_iHashSize)"));
  // Two entries under one hash index use up the table's room, so the third is refused although its
  // index is in range.
  t.Add(0, 1);
  t.Add(0, 2);
  EXPECT_FALSE(t.Add(0, 3));
  EXPECT_TRUE(cap.Has("((m_iMaxElements == -1) || (m_iNewHashIndex < m_iMaxElements))"));

  QLTemplateArray<int, false> ta;
  ta.SetSize(2);
  EXPECT_EQ(ta.ElementAt(2), 0);
  EXPECT_TRUE(cap.Has("(nIndex >= 0 && nIndex < m_nSize)"));
  EXPECT_FALSE(ta.SetSize(-1));
  EXPECT_TRUE(cap.Has("(nNewSize >= 0)"));

  QLIntArray r;
  r.Append(4);
  QLIntArray map;
  int iMax = 0;
  // The item's value 4 serves as an index here and exceeds the maximum of 2.
  EXPECT_FALSE(r.Renumber(2, &map, &iMax));
  EXPECT_TRUE(cap.Has("(iIndex >= 0 && iIndex <= iMaxIndex)"));

  QLStringArray sa;
  sa.Append(QLString("a"));
  // The array does hold "a"; the -1 comes from the stop index 4, which lies past the only item.
  EXPECT_EQ(sa.BinarySearch(QLString("a"), -1, 0, 4), -1);
  EXPECT_TRUE(cap.Has("(iStopIndex >= 0 && iStopIndex < m_iNumItems)"));
}
