// Internal-string, user, texture and state-info blocks.
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "qlm_model.h"

using namespace qlmtest;

TEST(QlmStringBlocks, InternalStringTexts) {
  testsupport::TempDir dir;
  bool bOk = false;
  // The keyword line, the blank line and the # line are all left out of the text. What remains is
  // "first" and "second", each with its newline, and GetNumItems counts those characters: 6 + 7 =
  // 13.
  auto parser = parse_ascii(dir,
                            "*INTERNALSTRING 1\n%SKIPPED\nfirst\n\n# comment\nsecond\n*INTERNALSTRING 2\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* p1 = static_cast<QLMInternalStringBlock*>(parser->GetBlockByID(QLM_INTERNALSTRING, 1));
  ASSERT_TRUE(p1->ReadBlockData());
  EXPECT_EQ(std::string(~p1->GetString()), "first\nsecond\n");
  EXPECT_EQ(p1->GetNumItems(), 13);
  EXPECT_EQ(std::string(~p1->GetInfoString()), "*INTERNALSTRING - ID: 1\nfirst\nsecond\n");
  // The last block of the file, with no text line.
  auto* p2 = static_cast<QLMInternalStringBlock*>(parser->GetBlockByID(QLM_INTERNALSTRING, 2));
  EXPECT_FALSE(p2->ReadBlockData());
  EXPECT_NE(error_text(*p2).find("Error skipping header\nBlock Type: *INTERNALSTRING. ID: 2"), std::string::npos);
  // A null text is written as an empty one.
  for (Form form : {Form::kBinary, Form::kCompressed}) {
    const std::string path = dir.file("null.qlm");
    ASSERT_TRUE(write_file(path, form, [](QLMParser& p) { return add_and_write(p, new QLMInternalStringBlock(nullptr, 3)); }));
    // The record size of 8 covers just itself and the section size. An empty text has a section of
    // 0 bytes in the plain binary form, but 4 bytes holding -1 in the compressed one.
    Bytes expect;
    if (form == Form::kBinary)
      expect.header(1).i(1022).i(3).i(8).i(0).i(-999);
    else
      expect.header(2, 1).i(1022).i(3).i(8).i(4).i(-1).i(-999);
    EXPECT_EQ(testsupport::read_file(path), expect.str());
    parser = parse(path, &bOk);
    ASSERT_TRUE(bOk);
    auto* p = static_cast<QLMInternalStringBlock*>(parser->GetBlockByID(QLM_INTERNALSTRING, 3));
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(std::string(~p->GetString()), "");
  }
}

TEST(QlmStringBlocks, UserBlocksArePassedOverAndNeverWritten) {
  testsupport::TempDir dir;
  for (Form form : {Form::kAscii, Form::kBinary}) {
    const std::string path = dir.file("user.qlm");
    ASSERT_TRUE(write_file(path, form, [](QLMParser& p) { return add_and_write(p, new QLMUserBlock(nullptr, 1)); }));
    // Both sizes are those of a file without blocks: 11 is the opening "*QLM-1.00" with its two
    // newlines, and 16 is the binary header with the closing -999. The block adds no byte.
    EXPECT_EQ(testsupport::read_file(path).size(), form == Form::kAscii ? 11u : 16u);
  }
  bool bOk = false;
  auto parser = parse_ascii(dir, "*USER 4\nwhatever\n*NODES 1\n0 0 0\n", &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_TRUE(parser->GetBlockByID(QLM_USER, 4)->ReadBlockData());
  EXPECT_EQ(parser->GetBlockByID(QLM_USER, 4)->GetNumItems(), 0);
  Bytes b;
  // The record's 12 bytes are the two size words and the 5; the section's 4 bytes are the 6. The
  // reader has to step over both by their declared sizes to arrive at the closing -999.
  b.header(1).i(1021).i(4).i(12).i(4).i(5).i(6).i(-999);
  testsupport::write_file(dir.file("u.qlm"), b.str());
  parser = parse(dir.file("u.qlm"), &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  EXPECT_TRUE(parser->ReadFile(nullptr)) << error_text(*parser);
}

TEST(QlmStringBlocks, Textures) {
  testsupport::TempDir dir;
  // The two sizes differ by one word, the category. 96 bytes are two size words, the 80-byte name,
  // width and height; a record that ends there is read as category 0.
  for (int iRecord : {96, 100}) {
    Bytes b;
    b.header(1).i(1020).i(1).i(iRecord).i(6).name("Grid").i(2).i(1);
    if (iRecord == 100) b.i(1);
    // Three bytes per pixel: 2 x 1 x 3 = 6, the section size declared above.
    b.raw("\1\2\3\4\5\6", 6).i(-999);
    testsupport::write_file(dir.file("t.qlm"), b.str());
    bool bOk = false;
    auto parser = parse(dir.file("t.qlm"), &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    auto* p = static_cast<QLMTextureBlock*>(parser->GetBlockByID(QLM_TEXTURES, 1));
    EXPECT_EQ(std::string(~p->GetInfoString()),
              iRecord == 96 ? "*TEXTURES - ID: 1\nName: Grid\nSize: 2 x 1\nCategory: Texture (0)"
                            : "*TEXTURES - ID: 1\nName: Grid\nSize: 2 x 1\nCategory: Snapshot (1)");
    EXPECT_EQ(p->GetNumItems(), 2);
    ASSERT_TRUE(p->ReadBlockData());
    EXPECT_EQ(p->GetPixels()[5], 6);
    // After clearing, the pixel pointer is null, so a pointer fetched earlier must not be kept
    // across this call.
    p->ClearData();
    EXPECT_EQ(p->GetPixels(), nullptr);
  }
  bool bOk = true;
  auto parser = parse_ascii(dir, "*TEXTURES 1\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("ASCII version of Textures Block is not implemented yet."), std::string::npos);
  // Sizes whose bytes pass the 64-bit range (width x height x 3 near 1.4E19): refused by the
  // parse pass as by the writer's setter, whatever the sign.
  for (const auto& [iWidth, iHeight] : {std::pair{INT_MAX, INT_MAX}, std::pair{INT_MAX, 1 << 30}}) {
    Bytes big;
    big.header(1).i(1020).i(1).i(96).i(6).name("Huge").i(iWidth).i(iHeight).raw("\1\2\3\4\5\6", 6).i(-999);
    testsupport::write_file(dir.file("h.qlm"), big.str());
    parser = parse(dir.file("h.qlm"), &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find("pixel bytes"), std::string::npos) << error_text(*parser);
  }
  {
    // Three bytes are enough for the 1 x 1 texture only, so the huge and the negative sizes must
    // be refused before the array is read. A refusal leaves the block usable for the valid call
    // that follows.
    const unsigned char aub[] = {1, 2, 3};
    auto* t = new QLMTextureBlock(nullptr, 1);
    t->AddRef();
    EXPECT_FALSE(t->SetTexture(QLString("Huge"), INT_MAX, INT_MAX, 0, aub));
    EXPECT_FALSE(t->SetTexture(QLString("Huge"), INT_MIN, INT_MAX, 0, aub));
    EXPECT_TRUE(t->SetTexture(QLString("One"), 1, 1, 0, aub));
    EXPECT_EQ(t->GetWidth(), 1);
    t->Release();
  }
  // Pixels that the section does not hold whole: caught by the parse pass. A compressed
  // section whose stream is damaged: caught by the read.
  Bytes b;
  // The sizes agree here: the section's 10 bytes are one word and six bytes of stream. The parse
  // therefore accepts the block, and the damage shows only when the data is unpacked.
  b.header(2, 1).i(1020).i(1).i(100).i(10).name("").i(2).i(1).i(0).i(6).raw("BZh9zz", 6).i(-999);
  testsupport::write_file(dir.file("t.qlm"), b.str());
  parser = parse(dir.file("t.qlm"), &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  auto* p = parser->GetBlockByID(QLM_TEXTURES, 1);
  EXPECT_FALSE(p->ReadBlockData());
  EXPECT_NE(error_text(*p).find("Error reading texture values"), std::string::npos);
  // This block has no pixels either, yet the message is about the ASCII form, so the form is
  // checked before the data.
  ASSERT_TRUE(write_file(dir.file("w.qlm"), Form::kAscii, [](QLMParser& out) {
    auto* pTexture = new QLMTextureBlock(nullptr, 1);
    // The test holds a reference of its own, so the error text can still be read after the failed
    // write, whatever the parser does with the block.
    pTexture->AddRef();
    out.AddBlock(pTexture);
    EXPECT_FALSE(pTexture->WriteBlock());
    EXPECT_NE(error_text(*pTexture).find("Cannot write ascii texture values"), std::string::npos);
    pTexture->Release();
    return true;
  }));
  ASSERT_TRUE(write_file(dir.file("w.qlm"), Form::kBinary, [](QLMParser& out) {
    auto* pTexture = new QLMTextureBlock(nullptr, 1);
    pTexture->AddRef();
    out.AddBlock(pTexture);
    EXPECT_FALSE(pTexture->WriteBlock());
    EXPECT_NE(error_text(*pTexture).find("No texture data available"), std::string::npos);
    pTexture->Release();
    return true;
  }));
  // The refused write left nothing behind: this is again the size of a file without blocks.
  EXPECT_EQ(testsupport::read_file(dir.file("w.qlm")).size(), 16u);
}

TEST(QlmStateInfoBlock, RecordsInBothForms) {
  testsupport::TempDir dir;
  // The same two states are written in both forms, so any difference between the results read back
  // comes from the form alone.
  auto fill = [](QLMParser& p) {
    auto* pBlock = new QLMTessraStateInfoBlock(nullptr, 1);
    auto* a = new QLMStateInfo();
    a->m_iStep = 7;  // state ID -1, blank name, undefined value
    pBlock->AddStateInfo(a);
    auto* b = new QLMStateInfo();
    b->m_iStateID = 3;
    b->m_iStep = 0;
    b->m_sName = "Group";
    b->m_fRefValue = 2.5f;
    b->m_iRefType = 9;
    b->m_bGroup = true;
    b->m_iParentID = 7;
    pBlock->AddStateInfo(b);
    return add_and_write(p, pBlock);
  };
  const std::string ascii = dir.file("s.qlm");
  ASSERT_TRUE(write_file(ascii, Form::kAscii, fill));
  // What is unset is left out: the first state has no name or value line. The second has no %STEP
  // line because its step is 0, and no reference keyword because type 9 has none.
  EXPECT_EQ(testsupport::read_file(ascii),
            "*QLM-1.00\n\n*TESSRASTATEINFO 1\n%STATE_ID -1\n%STEP 7\n%REF_TIME\n%STATE_ID 3\n"
            "%STATE_NAME \"Group\"\n%REF_VALUE 2.5\n%GROUP\n%PARENT 7\n\n");
  auto describe_states = [](QLMParser& parser) {
    auto* p = static_cast<QLMTessraStateInfoBlock*>(parser.GetBlockByID(QLM_TESSRASTATEINFO, 1));
    // This has to come before ReadBlockData to show that the count is known without loading the
    // states.
    EXPECT_EQ(p->GetNumItems(), 2);  // counted by the parse pass
    EXPECT_TRUE(p->ReadBlockData());
    return describe(parser);
  };
  bool bOk = false;
  auto parser = parse(ascii, &bOk);
  ASSERT_TRUE(bOk);
  // Defaults are filled in on reading. The first state has ID -1, so it takes its step 7 as ID and
  // is named 'State 7'; its missing value becomes the largest float. The second state, written
  // without step and type, gets step -1 and type 0.
  EXPECT_EQ(describe_states(*parser),
            "*TESSRASTATEINFO 1: [7 step 7 'State 7' 3.40282347e+38 ref 0 group 0 parent -1] "
            "[3 step -1 'Group' 2.5 ref 0 group 1 parent 7]\n");
  const std::string binary = dir.file("s.bin");
  ASSERT_TRUE(write_file(binary, Form::kBinary, fill));
  parser = parse(binary, &bOk);
  ASSERT_TRUE(bOk);
  // The binary form keeps the step 0 and the reference type 9 as stored.
  EXPECT_EQ(describe_states(*parser),
            "*TESSRASTATEINFO 1: [7 step 7 'State 7' 3.40282347e+38 ref 0 group 0 parent -1] "
            "[3 step 0 'Group' 2.5 ref 9 group 1 parent 7]\n");
  auto* p = static_cast<QLMTessraStateInfoBlock*>(parser->GetBlockByID(QLM_TESSRASTATEINFO, 1));
  EXPECT_EQ(p->GetStateInfoByStep(0)->m_iStateID, 3);
  EXPECT_EQ(p->GetStateInfoByID(7)->m_iStep, 7);
  EXPECT_EQ(p->FindStateInfoIndex(5), -1);
  // The last step is that of the last state in the list, not the highest: the steps are 7 and then
  // 0.
  EXPECT_EQ(p->GetLastStep(), 0);
  // With IDs 7 and 3 in use the next free one is 0, not one past the highest.
  EXPECT_EQ(p->GetNextFreeStateID(), 0);
}

TEST(QlmStateInfoBlock, Messages) {
  testsupport::TempDir dir;
  // Each of these keywords describes the state opened by the latest %STATE_ID, so none may come
  // first. The parse lets the wrong order pass, and the read reports it with the keyword's name.
  for (const char* pszWord : {"%STEP", "%STATE_NAME", "%REF_VALUE", "%REF_TIME", "%REF_FREQUENCY",
                              "%REF_LOADCASE", "%REF_OTHER", "%GROUP", "%PARENT"}) {
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*TESSRASTATEINFO 1\n") + pszWord + " 1\n%STATE_ID 2\n", &bOk);
    ASSERT_TRUE(bOk);
    auto* p = parser->GetBlockByID(QLM_TESSRASTATEINFO, 1);
    EXPECT_FALSE(p->ReadBlockData());
    EXPECT_NE(error_text(*p).find(std::string("STATE_ID not defined before ") + pszWord), std::string::npos)
        << error_text(*p);
  }
  Bytes b;
  // The section is complete: 111, 0 and the 26 zeros below are 28 words, or 112 bytes as declared.
  // Only the state record's own size, 111, disagrees, so the parse succeeds and the read fails.
  b.header(1).i(1031).i(1).i(12).i(112).i(1).i(111).i(0);
  for (int k = 0; k < 26; ++k) b.i(0);
  b.i(-999);
  testsupport::write_file(dir.file("s.qlm"), b.str());
  bool bOk = false;
  auto parser = parse(dir.file("s.qlm"), &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  EXPECT_FALSE(parser->GetBlockByID(QLM_TESSRASTATEINFO, 1)->ReadBlockData());
  EXPECT_NE(error_text(*parser->GetBlockByID(QLM_TESSRASTATEINFO, 1)).find("Illegal header size found."),
            std::string::npos);
  // A block without states is refused by WriteBlock itself, with the message left on the block.
  ASSERT_TRUE(write_file(dir.file("w.qlm"), Form::kBinary, [](QLMParser& out) {
    auto* pEmpty = new QLMTessraStateInfoBlock(nullptr, 1);
    pEmpty->AddRef();
    out.AddBlock(pEmpty);
    EXPECT_FALSE(pEmpty->WriteBlock());
    EXPECT_NE(error_text(*pEmpty).find("No state info in block"), std::string::npos);
    pEmpty->Release();
    return true;
  }));
}
