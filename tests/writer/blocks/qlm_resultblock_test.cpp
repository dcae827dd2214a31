// Result blocks: the ASCII directives and their messages, the binary record, building values,
// reading with and without item IDs, and the reference checks.
#include <gtest/gtest.h>

#include "qlm_model.h"

using namespace qlmtest;

namespace {
// Most cases here declare their block as "*RESULTS 2", hence the default ID.
QLMResultBlock* result(QLMParser& parser, int iID = 2) {
  return static_cast<QLMResultBlock*>(parser.GetBlockByID(QLM_RESULTS, iID));
}
}  // namespace

TEST(QlmResultBlock, MappingDirectives) {
  testsupport::TempDir dir;
  struct {
    const char* pszLine;
    int iMapping, iBlock;
  } const kCases[] = {
      {"%PER_NODE #3", 0, 3},          {"%PER_ELEMENT #4", 1, 4},        {"%PER_FACE #5", 2, 5},
      {"%PER_ELEMENT_NODE x #4", 3, 4}, {"%PER_ELEMENT_FACE #6", 4, 6}, {"%PER_ELEMENT_FACE_NODE #7", 5, 7},
  };
  for (const auto& c : kCases) {
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*RESULTS 2\n%DIMENSION 1\n") + c.pszLine + "\n1.5\n2\n", &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_EQ(result(*parser)->GetResultMapping(), c.iMapping);
    // With -1 the mapped block's ID is returned whatever the mapping is.
    EXPECT_EQ(result(*parser)->GetMapToBlockID(-1), c.iBlock);
    // Asking for a mapping the block does not have gives -1. The expression picks one that differs
    // from the case's own: 1 for a per-node block, otherwise 0.
    EXPECT_EQ(result(*parser)->GetMapToBlockID(c.iMapping == 0 ? 1 : 0), -1);
  }
  // Pairs of a directive line and its message. The #ID is looked at before the directive is
  // refused: %PER_POLYGON_NODE without one reports the missing ID, and only with one that the
  // mapping is not implemented. A blank must follow the directive's name, so "%PER_NODE#3" is an
  // unknown identifier.
  const char* const kMessages[][2] = {
      {"%DIMENSION 2", "Wrong number of dimensions. Only 1 and 3 accepted"},
      {"%DIMENSION x", "Wrong number of dimensions. Only 1 and 3 accepted"},
      {"%PER_NODE 3", "No node block ID specified in %PER_NODE. Missing #ID."},
      {"%PER_ELEMENT 3", "No node block ID specified in %PER_ELEMENT. Missing #ID."},
      {"%PER_FACE 3", "No node block ID specified in %PER_FACE. Missing #ID."},
      {"%PER_ELEMENT_NODE 4", "No node block ID specified in %PER_ELEMENT_NODE. Missing #ID."},
      {"%PER_ELEMENT_FACE 3", "No node block ID specified in %PER_ELEMENT_FACE. Missing #ID."},
      {"%PER_ELEMENT_FACE_NODE 3", "No node block ID specified in %PER_ELEMENT_FACE_NODE. Missing #ID."},
      {"%PER_POLYGON_NODE #3", "Resultsmapping %PER_POLYGON_NODE is not implemented."},
      {"%PER_POLYGON_NODE 3", "No node block ID specified in %PER_POLYGON_NODE. Missing #ID."},
      {"%PER_NODE#3", "Unknown Identifier found in block."},
      {"%COLOR 1", "Unknown Identifier found in block."},
  };
  for (const auto& m : kMessages) {
    // Starts as true, so the check below passes only if the parse really reports a failure.
    bool bOk = true;
    auto parser = parse_ascii(dir, std::string("*RESULTS 2\n") + m[0] + "\n1\n", &bOk);
    EXPECT_FALSE(bOk) << m[0];
    // The block type and ID must follow directly on the message, which shows that the error names
    // the block it arose in.
    EXPECT_NE(error_text(*parser).find(std::string(m[1]) + "\nBlock Type: *RESULTS. ID: 2"), std::string::npos)
        << error_text(*parser);
  }
}

TEST(QlmResultBlock, ValuesWithAndWithoutIDs) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir,
                            "*RESULTS 2\n%WITH_ID\n%PER_ELEMENT #1\n30 1.5\n10 2.5\n"
                            "*RESULTS 3\n%DIMENSION 3\n%PER_NODE #1\n1 2 3\n4 5\n*NODES 1\n0 0 0\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMResultBlock* p = result(*parser);
  EXPECT_TRUE(p->HasMapToItemIDs());
  EXPECT_EQ(p->GetNumResults(), 0);  // the parse pass only counts
  // Asking for the values is what reads them, so no ReadBlockData call is needed. The block has no
  // %DIMENSION line and is read with dimension 1, which is why GetResults3D gives null further
  // down.
  const QLFloatArray* pValues = p->GetResults();
  ASSERT_NE(pValues, nullptr);
  EXPECT_EQ((*pValues)[1], 2.5f);
  // With item IDs the index is the place of the ID in file order: 30 is at 0 and 10 at 1. The IDs
  // need not be sorted, and one that is not listed gives -1.
  EXPECT_EQ(p->GetResultIndex(10), 1);
  EXPECT_EQ(p->GetResultIndex(20), -1);
  EXPECT_EQ(p->GetResults3D(), nullptr);
  QLMResultBlock* p3 = result(*parser, 3);
  const QLVectorArray* pVectors = p3->GetResults3D();
  ASSERT_NE(pVectors, nullptr);
  EXPECT_EQ((*pVectors)[1].y, 5.0f);
  EXPECT_EQ((*pVectors)[1].z, QL_UNDEFINED_FLOAT);  // the short line's preset
  EXPECT_EQ(p3->GetMapToItemIDs(), nullptr);
  // Without item IDs the ID is itself the index, as long as it is below the number of results: 1
  // gives 1, but 2 is out of range for two values.
  EXPECT_EQ(p3->GetResultIndex(1), 1);
  EXPECT_EQ(p3->GetResultIndex(2), -1);
  EXPECT_EQ(std::string(~p3->GetInfoString()),
            "*RESULTS - ID: 3\nNum dim: 3\nNum results: 2\nMap to block: #1\nMapping type: 0");
  // The last block of a file with no value lines: nothing to read behind its header.
  parser = parse_ascii(dir, "*RESULTS 2\n%PER_NODE #1\n", &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_EQ(result(*parser)->GetResults(), nullptr);
  parser = parse_ascii(dir, "*RESULTS 2\n%PER_NODE #1\n*NODES 1\n0 0 0\n", &bOk);
  // Here another block follows, so the read succeeds with no values: an empty array and not null.
  // Callers have to expect both.
  ASSERT_NE(result(*parser)->GetResults(), nullptr);
  EXPECT_EQ(result(*parser)->GetResults()->GetNumItems(), 0);
}

TEST(QlmResultBlock, BuildingValues) {
  QLMResultBlock block(nullptr, 1);
  EXPECT_FALSE(block.SetNumResults(0, false, false));
  // Room for exactly two values, which the next calls use up: 1.0 goes to index 0 and 2.0 to index
  // 1, so the third value is refused. SetResult replaces a value already there and therefore
  // accepts index 1 but not 2.
  ASSERT_TRUE(block.SetNumResults(2, false, false));
  EXPECT_FALSE(block.AddResult3D(QLVector(1, 2, 3), -1));  // dimension 1
  EXPECT_TRUE(block.AddResult(1.0f, -1));
  EXPECT_FALSE(block.AddResult(2.0f, 7));  // the value is added, the ID finds no room
  // The count includes the value whose AddResult returned false, so a false result does not mean
  // that nothing was stored.
  EXPECT_EQ(block.GetNumResults(), 2);
  EXPECT_FALSE(block.AddResult(3.0f, -1));
  EXPECT_TRUE(block.SetResult(1, 5.0f, -1));
  EXPECT_FALSE(block.SetResult(2, 5.0f, -1));
  // As with AddResult3D, a vector is refused by a block of dimension 1, even at an index that
  // exists.
  EXPECT_FALSE(block.SetResult3D(0, QLVector(0, 0, 0), -1));
  // A block built in memory cannot be read back.
  EXPECT_EQ(block.GetResults(), nullptr);
  QLMResultBlock vectors(nullptr, 2);
  // The dimension has to be set first: SetResults gets a bare pointer and a count of 2, and only
  // dimension 3 tells it that six floats belong to them.
  vectors.SetDimension(3);
  const float af[] = {1, 2, 3, 4, 5, 6};
  const int ai[] = {9, 8};
  ASSERT_TRUE(vectors.SetResults(af, 2, ai));
  EXPECT_EQ(vectors.GetNumResults(), 2);
  // ID 8 is the second entry of the ID list and so belongs to the second vector.
  EXPECT_EQ(vectors.GetResultIndex(8), 1);
}

TEST(QlmResultBlock, RefusedWritesComeBeforeTheHeader) {
  testsupport::TempDir dir;
  const std::string path = dir.file("w.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [](QLMParser& p) {
    auto attempt = [&](QLMResultBlock* pBlock, const char* pszText) {
      // The extra reference keeps the block alive while its error is read after the refused write;
      // the Release below balances it.
      pBlock->AddRef();
      p.AddBlock(pBlock);
      EXPECT_FALSE(pBlock->WriteBlock());
      EXPECT_NE(error_text(*pBlock).find(std::string(pszText) + "\nBlock Type: *RESULTS. ID: " +
                                         std::to_string(pBlock->GetBlockID())),
                std::string::npos)
          << error_text(*pBlock);
      pBlock->Release();
    };
    auto* pDim = new QLMResultBlock(nullptr, 1);
    pDim->SetDimension(2);
    // A mapped block is set so that the dimension of 2 is the only thing left to refuse.
    pDim->SetMapToBlockID(1);
    attempt(pDim, "Result has illegal dimension.");
    // Nothing is set on this block, so the missing map-to ID is what stops it.
    attempt(new QLMResultBlock(nullptr, 2), "No map to block ID (node or element) specified.");
    auto* pIDs = new QLMResultBlock(nullptr, 3);
    pIDs->SetMapToBlockID(1);
    QLFloatArray values;
    values.Append(1.0f);
    values.Append(2.0f);
    QLIntArray ids;
    ids.Append(5);
    pIDs->SetResults(values, &ids);  // two values, one ID
    attempt(pIDs, "Num IDs differs from num. results");
    return true;
  }));
  // Just the file header. Had a check come after the block's first line was written, a "*RESULTS"
  // line would be left in the file.
  EXPECT_EQ(testsupport::read_file(path), "*QLM-1.00\n\n");
}

TEST(QlmResultBlock, BinaryRecord) {
  testsupport::TempDir dir;
  Bytes b;
  // A longer record, an ID flag of 2 (no IDs) and a dimension-1 section.
  b.header(1).i(1009).i(2).i(32).i(8).i(1).i(6).i(1).i(2).i(2).i(77).f(1.5f).f(-2).i(-999);
  // The record's 32 bytes are eight words: 32, section size 8, dimension 1, block 6, mapping 1,
  // two words of 2 for the ID flag and the count, and 77. That last word has to be skipped, or the
  // values would start with it instead of 1.5.
  testsupport::write_file(dir.file("r.qlm"), b.str());
  bool bOk = false;
  auto parser = parse(dir.file("r.qlm"), &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMResultBlock* p = result(*parser);
  EXPECT_FALSE(p->HasMapToItemIDs());
  ASSERT_NE(p->GetResults(), nullptr);
  EXPECT_EQ((*p->GetResults())[1], -2.0f);
  EXPECT_EQ(p->GetResultMapping(), 1);
  // The record maps to element block 6, and the file has no element block at all.
  EXPECT_FALSE(p->CheckReferences());
  EXPECT_NE(error_text(*p).find("Element block (*ELEMENTS) with id = 6not found in file"), std::string::npos);
  parser = parse_ascii(dir, "*RESULTS 2\n%PER_NODE #4\n1\n", &bOk);
  EXPECT_FALSE(result(*parser)->CheckReferences());
  EXPECT_NE(error_text(*result(*parser)).find("Node block (*NODES) with id = 4not found in file"), std::string::npos);
  // For a per-face mapping the missing block 4 is not reported, unlike in the per-node and
  // per-element cases above.
  parser = parse_ascii(dir, "*RESULTS 2\n%PER_FACE #4\n1\n", &bOk);
  EXPECT_TRUE(result(*parser)->CheckReferences());
  // A block that did not come from a parse has nothing to check and fails with its own message.
  QLMResultBlock unparsed(nullptr, 1);
  EXPECT_FALSE(unparsed.CheckReferences());
  EXPECT_NE(error_text(unparsed).find("Results block not parsed."), std::string::npos);
}

TEST(QlmResultBlock, ValuesThatCannotBeRead) {
  testsupport::TempDir dir;
  for (int iDimension : {1, 3}) {
    // The section's 12 bytes are a 4-byte prefix and 8 bytes of stream. The prefix is the unpacked
    // size of one value: 4 bytes for dimension 1 and 12 for dimension 3.
    Bytes b;
    // Compressed; the prefix states one value, the stream is no bzip2 stream.
    b.header(2, 1).i(1009).i(2).i(28).i(12).i(iDimension).i(1).i(0).i(0).i(1).i(4 * iDimension).raw("BZh9zzzz", 8).i(-999);
    testsupport::write_file(dir.file("r.qlm"), b.str());
    bool bOk = false;
    auto parser = parse(dir.file("r.qlm"), &bOk);
    // The parse succeeds because it does not unpack the values; the broken stream is met only by
    // ReadBlockData.
    ASSERT_TRUE(bOk) << error_text(*parser);
    EXPECT_FALSE(result(*parser)->ReadBlockData());
    EXPECT_NE(error_text(*result(*parser)).find(iDimension == 1 ? "Error reading 1D results from QLM file"
                                                                : "Error reading 3D results from QLM file"),
              std::string::npos)
        << error_text(*result(*parser));
  }
}
