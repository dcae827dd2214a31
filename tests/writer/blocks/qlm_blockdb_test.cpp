// The block database of a file and the parser's forwarding of it.
#include <gtest/gtest.h>

#include "qlm_test_util.h"
#include "writer/blocks/qlmblockdb.h"
#include "writer/blocks/qlmelementblock.h"
#include "writer/blocks/qlmnodeblock.h"

using namespace qlmtest;

namespace {

// A node block that counts its deletions.
struct CountedBlock : QLMNodeBlock {
  CountedBlock(int iID, int* piDeleted) : QLMNodeBlock(nullptr, iID), m_piDeleted(piDeleted) {}
  // Counts through a pointer into the test, so the counter must outlive the block. The tests
  // therefore declare it before the database that deletes the blocks.
  ~CountedBlock() override { ++*m_piDeleted; }
  int* m_piDeleted;
};

}  // namespace

TEST(QlmBlockDB, ListsBlocksPerTypeInAscendingID) {
  QLMBlockDB db;
  EXPECT_EQ(db.GetNumBlocks(), 0);
  // A type without blocks starts its numbering at 0.
  for (int t = 0; t < QLM_NUM_BLOCK_TYPES; ++t) EXPECT_EQ(db.GetNextFreeBlockID(t), 0);
  EXPECT_EQ(db.GetBlock(0), nullptr);
  // Added out of order on purpose: the checks below expect 2, 5, 9 whatever the order of
  // insertion.
  for (int id : {5, 2, 9}) {
    bool bDuplicate = false;
    EXPECT_TRUE(db.AddBlock(new QLMNodeBlock(nullptr, id), &bDuplicate));
    EXPECT_FALSE(bDuplicate);
  }
  ASSERT_EQ(db.GetNumBlocksByType(QLM_NODES), 3);
  EXPECT_EQ(db.GetBlockByType(QLM_NODES, 0)->GetBlockID(), 2);
  EXPECT_EQ(db.GetBlockByType(QLM_NODES, 1)->GetBlockID(), 5);
  EXPECT_EQ(db.GetBlockByType(QLM_NODES, 2)->GetBlockID(), 9);
  EXPECT_EQ(db.GetBlockByType(QLM_NODES, 3), nullptr);
  // One above the highest ID, 9 + 1. Gaps such as 3 or 4 are not reused.
  EXPECT_EQ(db.GetNextFreeBlockID(QLM_NODES), 10);
  EXPECT_EQ(db.FindBlockIndex(QLM_NODES, 9), 2);
  EXPECT_EQ(db.FindBlockIndex(QLM_NODES, 4), -1);
  // ID 4 would go between 2 and 5, at index 1. For the ID 5, which is already listed, there is no
  // insert place and the result is -1.
  EXPECT_EQ(db.FindInsertIndex(QLM_NODES, 4), 1);
  EXPECT_EQ(db.FindInsertIndex(QLM_NODES, 5), -1);
  EXPECT_EQ(db.GetBlockByID(QLM_NODES, -1), nullptr);
  // Types outside the table.
  EXPECT_FALSE(db.AddBlock(nullptr, nullptr));
  EXPECT_EQ(db.GetBlockByID(37, 2), nullptr);
  EXPECT_EQ(db.GetNumBlocksByType(-1), 0);
  EXPECT_EQ(db.GetNextFreeBlockID(99), 0);
}

TEST(QlmBlockDB, PositionsRunOverTheTypesInOrder) {
  QLMBlockDB db;
  // ID 0 is an ordinary ID, so the five node blocks take the positions 0 to 4 and the three
  // element blocks 5 to 7.
  for (int id = 0; id < 5; ++id) db.AddBlock(new QLMNodeBlock(nullptr, id), nullptr);
  for (int id = 1; id <= 3; ++id) db.AddBlock(new QLMElementBlock(nullptr, id), nullptr);
  EXPECT_EQ(db.GetNumBlocks(), 8);
  ASSERT_NE(db.GetBlock(5), nullptr);
  // Position 5 lies behind the five node blocks and is thus the first element block, the one with
  // ID 1.
  EXPECT_EQ(db.GetBlock(5)->GetType(), QLM_ELEMENTS);
  EXPECT_EQ(db.GetBlock(5)->GetBlockID(), 1);
  EXPECT_EQ(db.GetBlock(8), nullptr);
  EXPECT_EQ(db.GetBlock(-1), nullptr);
  db.RemoveAllBlocks();
  // The second call runs on a database that is already empty and must not release anything again.
  db.RemoveAllBlocks();
  EXPECT_EQ(db.GetNumBlocks(), 0);
}

TEST(QlmBlockDB, ASecondBlockOfTheSameTypeAndIDReplacesTheFirst) {
  int iDeleted = 0;
  QLMBlockDB db;
  auto* pFirst = new CountedBlock(3, &iDeleted);
  auto* pSecond = new CountedBlock(3, &iDeleted);
  db.AddBlock(pFirst, nullptr);
  bool bDuplicate = false;
  // Replacing counts as success; only the flag tells the caller that a block was there before.
  EXPECT_TRUE(db.AddBlock(pSecond, &bDuplicate));
  EXPECT_TRUE(bDuplicate);
  EXPECT_EQ(iDeleted, 1);  // the database held the first block's last reference
  EXPECT_EQ(db.GetNumBlocksByType(QLM_NODES), 1);
  EXPECT_EQ(db.GetBlockByID(QLM_NODES, 3), pSecond);
  db.RemoveAllBlocks();
  EXPECT_EQ(iDeleted, 2);
}

TEST(QlmBlockDB, TheParserRefusesASecondBlockWhenWriting) {
  QLMParser parser(0, QLString(""));
  QLMNodeBlock first(nullptr, 1), second(nullptr, 1);
  // These blocks live on the stack, and Release deletes a block when its last reference goes. The
  // reference held by the test keeps the count above 0 when the parser gives its own back.
  first.AddRef();
  second.AddRef();
  EXPECT_TRUE(parser.AddBlock(&first));
  EXPECT_EQ(first.GetParser(), &parser);
  // Unlike the database itself, which replaces the first block, the parser refuses the second one
  // and keeps the first.
  EXPECT_FALSE(parser.AddBlock(&second));
  EXPECT_FALSE(parser.AddBlock(nullptr));
  EXPECT_EQ(parser.GetBlockByID(QLM_NODES, 1), &first);
  EXPECT_EQ(parser.GetNextBlockID(QLM_NODES), 2);
  EXPECT_EQ(parser.GetNextBlockID(QLM_ELEMENTS), 0);
  parser.Reset();  // gives the database's reference back before the blocks go
  // What remains is the test's own reference.
  EXPECT_EQ(first.GetRefCount(), 1);
}

TEST(QlmBlockDB, ReleaseDeletesWithTheLastReference) {
  int iDeleted = 0;
  auto* p = new CountedBlock(1, &iDeleted);
  // A new block starts with a count of 0, so the first AddRef gives 1. Code that creates a block
  // without AddRef holds no reference to it.
  EXPECT_EQ(p->AddRef(), 1);
  EXPECT_EQ(p->AddRef(), 2);
  EXPECT_EQ(p->Release(), 1);
  EXPECT_EQ(iDeleted, 0);
  EXPECT_EQ(p->Release(), 0);
  EXPECT_EQ(iDeleted, 1);
}

TEST(QlmBlockDB, FiftyThousandAscendingBlocksAreAppended) {
  QLMBlockDB db;
  // IDs rising from 0 are the order in which each block belongs at the end of the list. The size
  // is meant to show an insertion that gets slow as the list grows.
  for (int id = 0; id < 50000; ++id) ASSERT_TRUE(db.AddBlock(new QLMNodeBlock(nullptr, id), nullptr));
  EXPECT_EQ(db.GetNumBlocks(), 50000);
  EXPECT_EQ(db.GetBlockByID(QLM_NODES, 31415)->GetBlockID(), 31415);
  EXPECT_EQ(db.GetNextFreeBlockID(QLM_NODES), 50000);
}
