// Node blocks and the unknown blocks of the viewer.
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

// The parse takes in the head and its directives, so the block knows that it has IDs but still
// counts 0 nodes. The three value lines are counted when ReadBlockData fetches them.
TEST(QlmNodeBlock, AsciiNodesWithIDsAndTheirLookUp) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, "*NODES 1\n%WITH_ID\n30 0 0 0\n20 1 0 0\n10 2 0 0\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* p = static_cast<QLMNodeBlock*>(parser->GetBlockByID(QLM_NODES, 1));
  EXPECT_EQ(std::string(~p->GetInfoString()), "*NODES - ID: 1\nNum nodes: 0\nWith ID: 1");
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetNumItems(), 3);
  // IDs written in descending order are found through the look-up all the same.
  EXPECT_EQ(p->GetNodeIndex(20), 1);
  EXPECT_EQ(p->GetNodeIndex(10), 2);
  EXPECT_EQ(p->GetNodeIndex(11), -1);
  EXPECT_TRUE(p->ReadBlockData());  // a second read does not touch the file
  // Dropping the values also resets the read state, so the next ReadBlockData has to fetch them
  // again. Index 2 is the line of ID 10, whose x is 2.
  p->ClearData();
  EXPECT_FALSE(p->IsRead());
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetNodes()[2].x, 2.0f);
}

TEST(QlmNodeBlock, WithoutIDsTheIDIsThePosition) {
  QLMNodeBlock block(nullptr, 1);
  // Three floats make a node, so these six are the two nodes of the count. Without IDs the valid
  // range is 0 to 1, and 2 gives -1.
  const float af[] = {1, 2, 3, 4, 5, 6};
  block.SetNodes(af, 2, nullptr);
  EXPECT_FALSE(block.HasNodeIDs());
  EXPECT_EQ(block.GetNodeIndex(0), 0);
  EXPECT_EQ(block.GetNodeIndex(2), -1);
}

TEST(QlmNodeBlock, BuildingNodeByNode) {
  QLMNodeBlock block(nullptr, 1);
  EXPECT_FALSE(block.SetNumNodes(0, false));
  // The count is a capacity: the third AddNode is refused and the block stays at 2 nodes.
  ASSERT_TRUE(block.SetNumNodes(2, true));
  EXPECT_TRUE(block.HasNodeIDs());
  EXPECT_TRUE(block.AddNode(QLVector(0, 0, 0), 5));
  EXPECT_TRUE(block.AddNode(QLVector(1, 0, 0), -1));  // the node only
  EXPECT_FALSE(block.AddNode(QLVector(2, 0, 0), 7));
  EXPECT_EQ(block.GetNumItems(), 2);
  // One node with an ID and one without: refused before anything is written.
  testsupport::TempDir dir;
  const std::string path = dir.file("n.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& p) {
    // The block lives on the stack, so it needs a reference of its own: a release by the parser
    // must not bring the count to zero and delete it.
    block.AddRef();
    EXPECT_TRUE(p.AddBlock(&block));
    EXPECT_FALSE(block.WriteBlock());
    return true;
  }));
  EXPECT_NE(error_text(block).find("Num IDs differs from num. nodes\nBlock Type: *NODES. ID: 1"),
            std::string::npos);
  EXPECT_EQ(testsupport::read_file(path).size(), 16u);  // the header alone
}

TEST(QlmNodeBlock, TheAsciiWriterUsesG) {
  testsupport::TempDir dir;
  const std::string path = dir.file("g.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [](QLMParser& p) {
    auto* pBlock = new QLMNodeBlock(nullptr, 3);
    // Six significant digits are kept, so 123456789 becomes 1.23457e+08 and an ASCII file does not
    // carry every float exactly.
    const float af[] = {0.5f, 1e-7f, 123456789.0f};
    pBlock->SetNodes(af, 1, nullptr);
    return add_and_write(p, pBlock);
  }));
  EXPECT_EQ(testsupport::read_file(path), "*QLM-1.00\n\n*NODES 3\n0.5 1e-07 1.23457e+08\n\n");
}

TEST(QlmNodeBlock, AnEmptyNodeBlock) {
  testsupport::TempDir dir;
  for (Form form : {Form::kBinary, Form::kCompressed, Form::kAscii}) {
    SCOPED_TRACE(form_name(form));
    const std::string path = dir.file("empty.qlm");
    ASSERT_TRUE(write_file(path, form, [](QLMParser& p) { return add_and_write(p, new QLMNodeBlock(nullptr, 1)); }));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    auto* pBlock = static_cast<QLMNodeBlock*>(parser->GetBlockByID(QLM_NODES, 1));
    if (form == Form::kAscii) {
      // The last block of an ASCII file without a line after its header.
      EXPECT_FALSE(pBlock->ReadBlockData());
      EXPECT_NE(error_text(*pBlock).find("Error skipping header"), std::string::npos);
    } else {
      ASSERT_TRUE(pBlock->ReadBlockData());
      EXPECT_EQ(pBlock->GetNumItems(), 0);
    }
  }
  Bytes b;
  // The 16 counts four header words from itself on: the header length, the data length 0, one more
  // field and the node count 0. Type and ID in front of it are not counted.
  b.header(1).i(1001).i(1).i(16).i(0).i(0).i(0).i(-999);
  const std::string path = dir.file("rec.qlm");
  testsupport::write_file(path, b.str());
  ASSERT_TRUE(write_file(dir.file("w.qlm"), Form::kBinary, [](QLMParser& p) { return add_and_write(p, new QLMNodeBlock(nullptr, 1)); }));
  EXPECT_EQ(testsupport::read_file(dir.file("w.qlm")), b.str());
}

TEST(QlmNodeBlock, AnUnknownDirectiveFailsTheParse) {
  testsupport::TempDir dir;
  // Set to true first, so that the false below must come from the parse.
  bool bOk = true;
  auto parser = parse_ascii(dir, "*NODES 2\n%NAME \"x\"\n1 2 3\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("Unknown Identifier found in block.\nBlock Type: *NODES. ID: 2"),
            std::string::npos);
}

TEST(QlmNodeBlock, NodeValuesThatCannotBeRead) {
  testsupport::TempDir dir;
  const std::string path = dir.file("bad.qlm");
  // Compressed: the prefix states the 24 bytes of two nodes, the stream is no bzip2 stream.
  Bytes b;
  // The section length 14 is the 4-byte prefix plus the 10 raw bytes. The parse steps over it by
  // that length without unpacking, so it succeeds and the damage shows up in ReadBlockData.
  b.header(2, 1).i(1001).i(1).i(16).i(14).i(0).i(2).i(24).raw("BZh9xxxxxx", 10).i(-999);
  testsupport::write_file(path, b.str());
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* pBlock = static_cast<QLMNodeBlock*>(parser->GetBlockByID(QLM_NODES, 1));
  EXPECT_FALSE(pBlock->ReadBlockData());
  EXPECT_EQ(error_text(*pBlock),
            "QLM error\nError reading node values\nBlock Type: *NODES. ID: 1\nFile read error\n"
            "Error reading data section of a block into memory");
  // The parser is left without an open section: the next block can be read.
  EXPECT_FALSE(parser->IsReadingDataSection());
}

TEST(QlmUnknownBlock, OpaqueBlocksOfTheViewer) {
  testsupport::TempDir dir;
  const std::string path = dir.file("unknown.qlm");
  Bytes b;
  b.header(1);
  // All three kinds are kept under QLM_UNKNOWN, and the type from the file is found through
  // GetTypeNumber. The attributes keep their own ID 5, while the other two are listed under fixed
  // IDs in place of 7 and 9.
  b.i(1017).i(5).i(12).i(8).i(0).i(1).i(2).i(-999);  // *PARTATTRIBUTES 5
  b.i(1018).i(7).i(8).i(0).i(-999);                  // *SETTINGS, listed as 1002
  b.i(1019).i(9).i(8).i(0).i(-999);                  // *ITEMS, listed as 1001
  testsupport::write_file(path, b.str());
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  EXPECT_EQ(parser->GetNumBlocksByType(QLM_UNKNOWN), 3);
  auto* pAttributes = static_cast<QLMUnknownBlock*>(parser->GetBlockByID(QLM_UNKNOWN, 5));
  ASSERT_NE(pAttributes, nullptr);
  EXPECT_EQ(pAttributes->GetTypeNumber(), QLM_PARTATTRIBUTES);
  // The header length 12 plus the data length 8.
  EXPECT_EQ(pAttributes->GetNumItems(), 20);
  EXPECT_TRUE(pAttributes->ReadBlockData());
  EXPECT_FALSE(pAttributes->WriteBlock());
  EXPECT_NE(parser->GetBlockByID(QLM_UNKNOWN, 1002), nullptr);
  EXPECT_NE(parser->GetBlockByID(QLM_UNKNOWN, 1001), nullptr);
  EXPECT_TRUE(parser->ReadFile(nullptr)) << error_text(*parser);

  // The ASCII form states no length, so the size is -1 and the data cannot be read. The parse
  // still gets to the next head, and the ID is 1002 whatever number the file gives.
  auto ascii = parse_ascii(dir, "*SETTINGS 3\nanything\n*NODES 1\n1 2 3\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*ascii);
  auto* pSettings = ascii->GetBlockByID(QLM_UNKNOWN, 1002);
  ASSERT_NE(pSettings, nullptr);
  EXPECT_EQ(pSettings->GetNumItems(), -1);
  EXPECT_FALSE(pSettings->ReadBlockData());
}
