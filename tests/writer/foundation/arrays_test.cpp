// Storage contract of the typed arrays: growth, allocation, resizing, shared storage and the
// int array's family operations.
#include <gtest/gtest.h>

#include <vector>

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qltemplatearray.h"

#include "tests/writer/foundation/int_items.h"

// A stored step of -1 means automatic: the step in effect is worked out from the slots allocated,
// not from the items. No slots give the minimum 4, 80 slots give 80 / 8 = 10, and 16000 slots
// would give 2000, which the cap cuts to 1024.
TEST(ArrayGrowth, AutomaticStepIsOneEighthClampedTo4And1024) {
  QLIntArray a;
  EXPECT_EQ(a.GetNumItems(), 0);
  EXPECT_EQ(a.GetNumAllocated(), 0);
  EXPECT_EQ(a.GetStoredGrowStep(), -1);
  EXPECT_EQ(a.GetGrowStep(), 4);
  ASSERT_TRUE(a.Alloc(80, -1, false));
  EXPECT_EQ(a.GetGrowStep(), 10);
  ASSERT_TRUE(a.Alloc(16000, -1, false));
  EXPECT_EQ(a.GetGrowStep(), 1024);
}

TEST(ArrayGrowth, AppendingOneAtATimeGivesTheSlotSequence) {
  // Slots before each growth s -> s + clamp(s / 8, 4, 1024).
  const std::vector<int> expected = {4,  8,  12, 16, 20, 24, 28, 32, 36,  40,
                                     45, 50, 56, 63, 70, 78, 87, 97, 109, 122};
  QLIntArray a;
  std::vector<int> seen;
  // The division drops the remainder, so 63 slots grow by 7 to 70 and 109 grow by 13 to 122. The
  // loop ends at 122 items, just when the last growth is full, so no further slot count appears.
  for (int i = 0; i < 122; ++i) {
    const int before = a.GetNumAllocated();
    ASSERT_TRUE(a.Append(i));
    if (a.GetNumAllocated() != before) seen.push_back(a.GetNumAllocated());
  }
  EXPECT_EQ(seen, expected);
  // The cap: from 8192 slots on each step is 1024.
  QLIntArray b;
  // The last argument true counts all slots as items, so the next append finds no room and must
  // grow. 9000 / 8 = 1125 is over the cap.
  ASSERT_TRUE(b.Alloc(9000, -1, true));
  ASSERT_TRUE(b.Append(1));
  EXPECT_EQ(b.GetNumAllocated(), 9000 + 1024);
  // Each growth moves the items to larger storage; all values must have come along.
  for (int i = 0; i < 122; ++i) EXPECT_EQ(a[i], i);
}

TEST(ArrayGrowth, FixedStepAndSetGrow) {
  QLIntArray a;
  ASSERT_TRUE(a.Alloc(1, 9, true));
  ASSERT_TRUE(a.Append(5));
  EXPECT_EQ(a.GetNumAllocated(), 10);
  // Raising the count to the 10 slots fills the array without writing items, so the append grows
  // it by the fixed step, 10 + 9 = 19.
  a.SetNumItems(10);
  ASSERT_TRUE(a.Append(6));
  EXPECT_EQ(a.GetNumAllocated(), 19);

  QLIntArray b;
  // Setting index 10 in an empty array makes room for index plus step, 10 + 4 = 14 slots, and
  // raises the count to 11 so that the index is the last item.
  ASSERT_TRUE(b.SetGrow(10, 7));
  EXPECT_EQ(b.GetNumAllocated(), 14);
  EXPECT_EQ(b.GetNumItems(), 11);
  EXPECT_EQ(b[10], 7);
}

TEST(ArrayStorage, AllocKeepsValuesOnlyForTheSameSlotCount) {
  QLIntArray a;
  ASSERT_TRUE(a.Alloc(5, -1, false));
  EXPECT_EQ(a.GetNumAllocated(), 5);
  EXPECT_EQ(a.GetNumItems(), 0);
  // SetAll writes the slots, not just the items: the count is 0 here, yet the second Alloc, which
  // counts the slots as items, shows five 3s.
  a.SetAll(3);
  ASSERT_TRUE(a.Alloc(5, 2, true));
  EXPECT_EQ(items(a), (std::vector<int>{3, 3, 3, 3, 3}));
  EXPECT_EQ(a.GetStoredGrowStep(), 2);
}

TEST(ArrayStorage, ResizeMinusOneShrinksToTheItemsOrFrees) {
  QLIntArray a;
  ASSERT_TRUE(a.Alloc(10, -1, false));
  a.Append(1);
  a.Append(2);
  a.Append(3);
  // A new size of -1 stands for the number of items, so the 10 slots shrink to 3. With no items,
  // as for the array below, the storage is released and the data pointer is null.
  ASSERT_TRUE(a.Resize(-1, 6, false));
  EXPECT_EQ(a.GetNumAllocated(), 3);
  EXPECT_EQ(items(a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.GetStoredGrowStep(), 6);
  ASSERT_TRUE(a.Resize(2, -1, false));  // clamps the count
  EXPECT_EQ(items(a), (std::vector<int>{1, 2}));
  QLIntArray empty;
  ASSERT_TRUE(empty.Alloc(4, -1, false));
  ASSERT_TRUE(empty.Resize(-1, -1, false));
  EXPECT_EQ(empty.GetNumAllocated(), 0);
  EXPECT_EQ(empty.GetData(), nullptr);
}

TEST(ArrayStorage, SharedStorageIsNeverFreedAndDetachKeepsTheFlag) {
  int buffer[3] = {7, 8, 9};
  QLIntArray a;
  // The buffer is a local array, so the QLIntArray must neither delete nor replace it. Writes go
  // straight through to it, while calls that need other storage fail.
  a.AttachShared(buffer, 3);
  EXPECT_TRUE(a.IsSharedData());
  a[1] = 80;
  EXPECT_FALSE(a.Append(10));  // would need to reallocate lent storage
  EXPECT_FALSE(a.Alloc(5, -1, false));
  a.Free();
  EXPECT_FALSE(a.IsSharedData());
  EXPECT_EQ(a.GetNumItems(), 0);
  EXPECT_EQ(buffer[1], 80);

  QLIntArray b;
  b.AttachShared(buffer, 3);
  // Detach hands back the pointer and leaves no slots, but the shared flag stays set; Free, above,
  // clears it.
  EXPECT_EQ(b.Detach(), buffer);
  EXPECT_TRUE(b.IsSharedData());
  EXPECT_EQ(b.GetNumAllocated(), 0);

  QLIntArray c;
  int* owned = new int[2]{1, 2};
  c.Attach(owned, 2);
  EXPECT_EQ(items(c), (std::vector<int>{1, 2}));
  // After Detach the storage belongs to the caller again, so the test releases it, with delete[]
  // to match the new[].
  int* back = c.Detach();
  EXPECT_EQ(back, owned);
  delete[] back;
}

TEST(ArrayStorage, AssignmentCopiesAllSlotsAndTheGrowStep) {
  QLIntArray a;
  ASSERT_TRUE(a.Alloc(6, 3, false));
  a.SetAll(4);
  a.Append(1);
  QLIntArray b(a);
  EXPECT_EQ(b.GetNumAllocated(), 6);
  EXPECT_EQ(b.GetNumItems(), 1);
  EXPECT_EQ(b.GetStoredGrowStep(), 3);
  // Slot 5 lies beyond the single item, so it is read through GetData and not by index. Its 4
  // shows that the copy takes the unused slots too.
  EXPECT_EQ(b.GetData()[5], 4);
  EXPECT_TRUE(a == b);
  // Changing the copy must leave the source alone, which shows that the two do not share storage.
  b[0] = 2;
  EXPECT_FALSE(a == b);
}

TEST(ArrayItems, InsertRemoveShiftAndSetValues) {
  QLIntArray a;
  a.Append(1);
  a.Append(3);
  ASSERT_TRUE(a.Insert(1, 2));
  ASSERT_TRUE(a.Insert(3, 4));  // at the end: an append
  EXPECT_EQ(items(a), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(a.Remove(1, 2), 2);
  EXPECT_EQ(items(a), (std::vector<int>{1, 4}));
  // ShiftIn drops the first item and puts the new one at the end, so the count stays the same.
  a.ShiftIn(9);
  EXPECT_EQ(items(a), (std::vector<int>{4, 9}));
  // A count of -1 removes everything from the start index on; the result is the number of items
  // left.
  EXPECT_EQ(a.Remove(0, -1), 0);

  // Inserting an array that exactly fills the storage still grows it.
  QLIntArray b;
  ASSERT_TRUE(b.Alloc(4, -1, false));
  b.Append(1);
  b.Append(2);
  QLIntArray two;
  two.Append(8);
  two.Append(9);
  // The 2 + 2 items would fit the 4 slots exactly, but the insert allocates anew with a spare
  // step.
  ASSERT_TRUE(b.Insert(1, two));
  EXPECT_EQ(items(b), (std::vector<int>{1, 8, 9, 2}));
  EXPECT_EQ(b.GetNumAllocated(), 2 + 2 + 4);  // items + n + step

  QLIntArray c;
  const int vals[3] = {5, 6, 7};
  // Three values written from index 2 on end at index 4, so the empty array gets exactly 5 items
  // and slots, with no spare step.
  ASSERT_TRUE(c.SetValues(vals, 3, 2));
  EXPECT_EQ(c.GetNumItems(), 5);
  EXPECT_EQ(c.GetNumAllocated(), 5);
  EXPECT_EQ(c[4], 7);
  // Appending an array to itself.
  ASSERT_TRUE(two.Append(two));
  EXPECT_EQ(items(two), (std::vector<int>{8, 9, 8, 9}));
}

TEST(ArrayItems, FindSearchUniqueAndStatistics) {
  QLIntArray a = QLMakeIntArray(3, 1, 3, 2);
  EXPECT_EQ(a.GetStoredGrowStep(), 9);
  EXPECT_EQ(a.GetNumAllocated(), 10);
  // The search starts at index 1 and so passes over the 3 at index 0. A start of -1 means the last
  // item: forwards that leaves only the 2, backwards it reaches the 3 at index 2.
  EXPECT_EQ(a.Find(3, 1, true), 2);
  EXPECT_EQ(a.Find(3, -1, true), -1);  // only the last item
  EXPECT_EQ(a.Find(3, -1, false), 2);
  EXPECT_EQ(QLIntArray().Find(1, 0, true), -1);
  int lo = 0, hi = 0;
  // The stop index 100 is cut to the last item, so the range covers 1, 3 and 2.
  EXPECT_TRUE(a.GetMinMax(&lo, &hi, 1, 100));
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  EXPECT_EQ(a.Sum(0, -1), 9);
  // Unique also sorts: 3, 1, 3, 2 becomes 1, 2, 3.
  ASSERT_TRUE(a.Unique(false));
  EXPECT_EQ(items(a), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a.GetNumAllocated(), 4);
  EXPECT_FALSE(QLIntArray().Unique(false));
  int ins = -5;
  EXPECT_EQ(QLIntArray().BinarySearch(1, 0, -1, &ins), -1);
  // On an empty array the search finds nothing, yet still sets the insert position, to 0.
  EXPECT_EQ(ins, 0);
  QLIntArray b = QLMakeIntArray(1, 2);
  EXPECT_FLOAT_EQ(b.Average(0, -1), 1.5f);
  EXPECT_FLOAT_EQ(b.Average(0, 0), 0.0f);
}

TEST(TemplateArray, GrowthFollowsTheElementsInUse) {
  QLTemplateArray<int*, false> a;
  std::vector<int> caps;
  int dummy = 0;
  for (int i = 0; i < 6; ++i) {
    ASSERT_EQ(a.Add(&dummy), i);
    caps.push_back(a.GetMaxSize());
  }
  // The first Add allocates just one slot, unlike the int array's 4. Later growth adds the step to
  // the elements in use: 1 + 4 = 5, then 5 + 4 = 9.
  EXPECT_EQ(caps, (std::vector<int>{1, 5, 5, 5, 5, 9}));

  QLTemplateArray<int, false> b;
  ASSERT_TRUE(b.SetSize(8000));
  // One element too many triggers growth by an eighth of the old size, 8000 + 1000 = 9000; from
  // 16000 the step is capped at 1024.
  ASSERT_TRUE(b.SetSize(8001));
  EXPECT_EQ(b.GetMaxSize(), 9000);
  QLTemplateArray<int, false> c;
  ASSERT_TRUE(c.SetSize(16000));
  ASSERT_TRUE(c.SetSize(16001));
  EXPECT_EQ(c.GetMaxSize(), 16000 + 1024);
  // Size 0 gives up the storage, so the next SetSize allocates exactly 3 as for a new array.
  ASSERT_TRUE(c.SetSize(0));
  EXPECT_EQ(c.GetMaxSize(), 0);
  ASSERT_TRUE(c.SetSize(3));
  EXPECT_EQ(c.GetMaxSize(), 3);
  ASSERT_TRUE(c.SetSize(3, 7));
  EXPECT_EQ(c.GetGrowBy(), 7);
  // A grow argument of -1 leaves the stored step as it is.
  ASSERT_TRUE(c.SetSize(3, -1));
  EXPECT_EQ(c.GetGrowBy(), 7);
}

TEST(TemplateArray, InsertBeyondTheEndZeroFillsTheGap) {
  struct Rec {
    int a;
    float b;
  };
  QLTemplateArray<Rec, false> r;
  // Two copies go to indices 3 and 4 of an empty array, so indices 0 to 2 must be zeroed. The
  // later insert at 0 moves everything up by one, which leaves six elements; removing four leaves
  // the two copies.
  ASSERT_TRUE(r.InsertAt(3, Rec{5, 1.5f}, 2));
  ASSERT_EQ(r.GetSize(), 5);
  EXPECT_EQ(r[0].a, 0);
  EXPECT_EQ(r[2].b, 0.0f);
  EXPECT_EQ(r[4].a, 5);
  ASSERT_TRUE(r.InsertAt(0, Rec{9, 0}));
  EXPECT_EQ(r[0].a, 9);
  EXPECT_EQ(r[4].a, 5);
  EXPECT_EQ(r.RemoveAt(0, 4), 2);
  EXPECT_EQ(r[0].a, 5);
}
