/*
 * Writes two nodes in each file form, parses the file back and checks the count, a coordinate and
 * the lookup by ID.
 */
#include <gtest/gtest.h>

#include "qlm_test_util.h"
#include "writer/blocks/qlmnodeblock.h"

using namespace qlmtest;

TEST(QlmSmoke, NodesRoundTrip) {
  testsupport::TempDir dir;
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    const std::string path = dir.file(std::string("n.") + form_name(form));
    ASSERT_TRUE(write_file(path, form, [](QLMParser& p) {
      auto* pNodes = new QLMNodeBlock(nullptr, 1);
      const float af[] = {0.5f, 1, 2, 3, 4, 5};
      const int ai[] = {10, 20};
      pNodes->SetNodes(af, 2, ai);
      return add_and_write(p, pNodes);
    }));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    ASSERT_EQ(parser->GetNumBlocks(), 1);
    auto* pNodes = static_cast<QLMNodeBlock*>(parser->GetBlockByID(QLM_NODES, 1));
    ASSERT_TRUE(pNodes);
    // Parsing only finds the block; its nodes are loaded here.
    ASSERT_TRUE(pNodes->ReadBlockData()) << error_text(*pNodes);
    EXPECT_EQ(pNodes->GetNumItems(), 2);
    EXPECT_EQ(pNodes->GetNodes()[0].x, 0.5f);
    // ID 20 is second in the ID array, so its zero-based index is 1.
    EXPECT_EQ(pNodes->GetNodeIndex(20), 1);
  }
}
