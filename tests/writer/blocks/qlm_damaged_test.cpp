// Damaged QLM files: each gives its code and the text that names the block, never a crash,
// a hang or an allocation the file cannot back. The same files are seeds of the fuzz harness
// (tests/fuzz/writer_qlm_fuzz.cpp), which make test replays.
#include <gtest/gtest.h>

#include "qlm_damage.h"

using namespace qlmtest;

// Runs each damage through its own file and a fresh parser. The damage shows in one of two passes:
// ParseFile fails at once, or it accepts the file and ReadFile must then fail. In both cases the
// code and the text are taken from the parser, not from a single block.
TEST(QlmDamaged, EachDamagedFileGivesItsCodeAndText) {
  testsupport::TempDir dir;
  int i = 0;
  for (const Damage& d : damages()) {
    SCOPED_TRACE(d.pszName);
    // The running number gives each case its own file, so no case can read what another one left
    // behind.
    const std::string path = dir.file("damaged" + std::to_string(i++));
    const std::string bytes = d.bytes();
    testsupport::write_file(path, bytes);
    QLMParser parser(0, QLString(path.c_str()));
    const bool bParsed = parser.ParseFile(nullptr);
    EXPECT_EQ(bParsed, d.bParses) << error_text(parser);
    if (bParsed) {
      EXPECT_FALSE(parser.ReadFile(nullptr));
    }
    EXPECT_EQ(error_code(parser), d.iCode) << error_text(parser);
    EXPECT_NE(error_text(parser).find(d.pszText), std::string::npos) << error_text(parser);
  }
}

TEST(QlmDamaged, ValidEdgesAreAccepted) {
  testsupport::TempDir dir;
  const std::string path = dir.file("edges");
  // A record of 1024 bytes, unknown type words 1037 and 1500 with sound bodies, a stray
  // end marker and an embedded header between blocks.
  Bytes b;
  // The 36 data bytes are three nodes of three floats, 12 bytes each, stored without IDs.
  b.append(nodes_block(false, 1024, 36, 0, 3, three_nodes()));
  // After type and ID comes a record whose length counts itself: its 12 bytes are the length, the
  // data size 4 and the word 77. The word 88 is the 4 bytes of data, and -999 ends the block.
  b.i(1037).i(4).i(12).i(4).i(77).i(88).i(-999);
  b.i(-999);
  b.i(231272).i(-160871).i(251271).i(1);
  // A record of 8 bytes holds just its own length and a data size of 0, so the end marker follows
  // directly.
  b.i(1500).i(5).i(8).i(0).i(-999);
  testsupport::write_file(path, with_header(b));
  QLMParser parser(0, QLString(path.c_str()));
  ASSERT_TRUE(parser.ParseFile(nullptr)) << error_text(parser);
  ASSERT_TRUE(parser.ReadFile(nullptr)) << error_text(parser);
  // The blocks of unknown type are passed over and not counted, which leaves the node block alone.
  EXPECT_EQ(parser.GetNumBlocks(), 1);
  auto* pNodes = static_cast<QLMNodeBlock*>(parser.GetBlockByID(QLM_NODES, 1));
  ASSERT_TRUE(pNodes->ReadBlockData());
  EXPECT_EQ(pNodes->GetNodes()[2].x, 2.0f);
}

TEST(QlmDamaged, TruncationsAtEveryByteOfTheModelNeverCrash) {
  testsupport::TempDir dir;
  const std::string path = dir.file("cut");
  for (bool bCompressed : {false, true}) {
    const std::string full = model_binary(bCompressed, false);
    // The cuts run from the empty file to one byte short of the whole. No result is compared,
    // because a cut may or may not leave something that parses; the test asks that the calls
    // return.
    for (size_t n = 0; n < full.size(); ++n) {
      testsupport::write_file(path, full.substr(0, n));
      QLMParser parser(0, QLString(path.c_str()));
      if (parser.ParseFile(nullptr)) parser.ReadFile(nullptr);
      // Dumping takes a second parser on the same file, and is done for the lengths 0, 5, 10 and
      // so on.
      if (n % 5 == 0) {
        QLMParser dump(0, QLString(path.c_str()));
        dump.DumpFile(true);
      }
    }
  }
}

TEST(QlmDamaged, TheRichFileReadsBackInEveryForm) {
  testsupport::TempDir dir;
  std::string sBinary;
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed}) {
    SCOPED_TRACE(form_name(form));
    const std::string path = dir.file(std::string("rich.") + form_name(form));
    ASSERT_TRUE(write_file(path, form, write_rich));
    bool bOk = false;
    auto parser = parse(path, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    ASSERT_TRUE(parser->ReadFile(nullptr)) << error_text(*parser);
    const std::string s = describe(*parser);
    EXPECT_EQ(s.find("unreadable"), std::string::npos) << s;
    EXPECT_NE(s.find("*TESSRAGEOMETRY 1: name=Model [step 5 'Stage 1' 0.5 geo 11 ifs 3 elem 2] "
                     "[step 10 'Stage 2' 1 geo 12 ifs 3 elem 2]"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("*RESULTS 4: dim 3 map 0 to 2 #12 1,2,3 #11 -1,0.125,1.00000001e-07"), std::string::npos) << s;
    EXPECT_NE(s.find("*INDEXEDFACESET 3: name=Skin part=4 nodes=2 [#70 11 12 13] [#71 11 13 14 15]"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("[type 0 cs -1 dir -1: #1 #2 11 12 12 13] [type 2 cs 5 dir 6: #3 11 12 16]"),
              std::string::npos)
        << s;
    if (form == Form::kAscii) {
      // The ASCII form carries no result, section or state ID and no displacement scale.
      EXPECT_NE(s.find("*TESSRAVECTOR 2: name=Velocity (Section 3) result 2"), std::string::npos) << s;
      // Without a stored state ID the step number stands in: step 2 reads back as state 2, where
      // the binary forms give state 9.
      EXPECT_NE(s.find("*TESSRADISPLACEMENT 3: name=Displacement result 3 [step 2 state 2 'Final' 1: 4]"),
                std::string::npos)
          << s;
    } else {
      EXPECT_NE(s.find("*TESSRAVECTOR 2: name=Velocity result 2"), std::string::npos) << s;
      EXPECT_NE(s.find("*TESSRADISPLACEMENT 3: name=Displacement result 3 [step 2 state 9 'Final' 1: 4]"),
                std::string::npos)
          << s;
      // The loop order matters here: binary comes before compressed, so its description is kept
      // and the compressed one must equal it.
      if (sBinary.empty())
        sBinary = s;
      else
        EXPECT_EQ(s, sBinary);
    }
  }
}
