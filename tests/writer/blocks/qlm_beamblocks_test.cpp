// Cross-section and directions blocks: the type keywords, the parameter, eccentricity and
// offset lines, strict counts, the short item records and the refused indices.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// As with the plot helpers, the unchecked cast depends on the type code given to the lookup.
QLMCrossections* sections(QLMParser& parser, int iID = 1) {
  return static_cast<QLMCrossections*>(parser.GetBlockByID(QLM_CROSSECTIONS, iID));
}

}  // namespace

TEST(QlmBeamBlocks, CrossSectionTypes) {
  // Both tables are indexed by the type code, so their order is part of the test: code 2 is BOX
  // with 6 parameters.
  const int kCounts[] = {7, 2, 6, 5, 6, 6, 4, 9, 2};
  const char* const kWords[] = {"IORH", "PIPE", "BOX", "CYLINDER", "L", "CHANNEL", "BAR", "UNSYMMETRIC_I", "CONE"};
  for (int t = 0; t <= 8; ++t) {
    EXPECT_STREQ(QLMCrossSectionKeyword(t), kWords[t]);
    EXPECT_EQ(QLMCrossSectionTypeFromKeyword(QLString(kWords[t])), t);
    EXPECT_EQ(QLMCrossSectionNumParameters(t), kCounts[t]);
  }
  EXPECT_STREQ(QLMCrossSectionKeyword(QLM_CS_NONE), "NONE");
  // An unknown word is not an error; it maps to the same code as NONE.
  EXPECT_EQ(QLMCrossSectionTypeFromKeyword(QLString("DISC")), QLM_CS_NONE);
  QLMCrossSection cs;
  EXPECT_EQ(cs.GetNumEccentricities(), 0);
  cs.avEccentricities[1] = QLVector(0, 0.1f, 0);
  // The count runs up to the last vector that is not zero. Only index 1 is set, yet the answer is
  // 2, because the zero vector before it must keep its place.
  EXPECT_EQ(cs.GetNumEccentricities(), 2);
  EXPECT_FALSE(cs.HasOffsets());
  // A tiny offset counts as none, so the test is against a tolerance and not against exact zero.
  cs.fOffsetZ = 1e-31f;
  EXPECT_FALSE(cs.HasOffsets());
  cs.fOffsetZ = 0.05f;
  EXPECT_TRUE(cs.HasOffsets());
}

TEST(QlmBeamBlocks, CrossSectionLines) {
  testsupport::TempDir dir;
  bool bOk = false;
  // The keyword is trimmed and matched without regard to case. Parameters may run over lines, 3
  // and 4 values making the 7 of IORH, and the unknown type "disc" is kept as an item of type
  // -999. The unknown %WIDTH does not end the section: the values after it still become parameters
  // of PIPE.
  auto parser = parse_ascii(dir,
                            "*CROSSECTIONS 1\n%TYPE  iorh \n1 2 3\n4 5 6 7\n%TYPE BOX\n1 2 3 4 5 6\n%TYPE disc\n"
                            "%CENTER_YZ\n0 0.05\n%ECCENTRICITIES\n1 2 3 4 5 6 7 8 9\n%TYPE PIPE\n%WIDTH\n0.3 0.01\n",
                            &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  QLMCrossections* p = sections(*parser);
  // The parse pass has already counted the sections, before any data is read.
  EXPECT_EQ(p->GetNumItems(), 4);
  ASSERT_TRUE(p->ReadBlockData());
  // Numbers appear with nine significant digits, hence 0.300000012 for 0.3. The nine eccentricity
  // values are split into three vectors in order.
  EXPECT_EQ(describe_kinds(*parser),
            "*CROSSECTIONS 1: [type 0: 1 2 3 4 5 6 7 e0,0,0 e0,0,0 e0,0,0 yz 0,0] [type 2: 1 2 3 4 5 6 e0,0,0 e0,0,0 "
            "e0,0,0 yz 0,0] [type -999: e1,2,3 e4,5,6 e7,8,9 yz 0,0.0500000007] [type 1: 0.300000012 "
            "0.00999999978 e0,0,0 e0,0,0 e0,0,0 yz 0,0]\n");
  // Read again after ClearData: the same parameters, not twice as many.
  p->ClearData();
  ASSERT_TRUE(p->ReadBlockData());
  EXPECT_EQ(p->GetCrossSectionParameters(0).GetNumItems(), 7);
  // Values before the first %TYPE have no section to belong to, so the parse fails.
  for (const auto& c : {std::make_pair("1 2\n%TYPE PIPE\n", "No %TYPE identifier in block")}) {
    parser = parse_ascii(dir, std::string("*CROSSECTIONS 2\n") + c.first, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find(std::string(c.second) + "\nBlock Type: *CROSSECTIONS. ID: 2"), std::string::npos);
  }
  // Strict reading: the parameter line of a type holds its count of values (NONE any).
  const std::string path = dir.file("strict.qlm");
  struct {
    const char* pszBody;
    const char* pszError;
  } const kStrict[] = {
      {"%TYPE BAR\n1 2 3\n", "Error in BAR cross section. \n4 values must be provided on the first line."},
      {"%TYPE UNSYMMETRIC_I\n1\n", "Error in UNSYMMETRIC_I cross section. \n9 values must be provided on the first line."},
      {"%TYPE NONE\n1 2 3\n", nullptr},
  };
  for (const auto& c : kStrict) {
    testsupport::write_file(path, std::string("*QLM-1.00\n*CROSSECTIONS 1\n") + c.pszBody);
    QLMParser strict(0, QLString(path.c_str()));
    // This must be set before ParseFile, since the counts are checked during the parse. Without it
    // the IORH section above may spread its parameters over two lines.
    strict.SetReaderFlag(false);
    EXPECT_EQ(strict.ParseFile(nullptr), c.pszError == nullptr) << error_text(strict);
    if (c.pszError) {
      EXPECT_NE(error_text(strict).find(c.pszError), std::string::npos) << error_text(strict);
    }
  }
  // Unknown directives in either block raise one warning each and do not stop the parse.
  Messages messages;
  testsupport::write_file(path, "*QLM-1.00\n*CROSSECTIONS 1\n%MATERIAL\n*DIRECTIONS 1\n%UNIT\n1 0 0\n");
  QLMParser shown(0, QLString(path.c_str()));
  messages.attach(shown);
  ASSERT_TRUE(shown.ParseFile(nullptr));
  EXPECT_EQ(messages.warnings, (std::vector<std::string>{"Unknown identifier found in cross section result block.",
                                                          "Unknown Identifier found in directions block."}));
}

TEST(QlmBeamBlocks, ATypeOutsideTheTableIsWrittenAsNone) {
  testsupport::TempDir dir;
  auto* p = new QLMCrossections(nullptr, 1);
  p->SetNumCrossections(2);
  p->SetCrossSectionType(QLM_CS_PIPE, 0);
  p->SetCrossSectionParameters(float_array({1, 2}), 0);
  p->SetCrossSectionType(12, 1);  // refused by the type map: NONE
  // The parameters of a section without a type are kept and written under %TYPE NONE, so they are
  // not lost with the type.
  p->SetCrossSectionParameters(float_array({3}), 1);
  EXPECT_EQ(p->GetCrossSectionType(1), QLM_CS_NONE);
  const std::string path = dir.file("c.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& w) { return add_and_write(w, p); }));
  EXPECT_EQ(testsupport::read_file(path),
            "*QLM-1.00\n\n*CROSSECTIONS 1\n%TYPE PIPE\n1.000000 2.000000 \n%TYPE NONE\n3.000000 \n\n");
  // Indices outside the list change nothing.
  auto* q = new QLMCrossections(nullptr, 2);
  // No parser holds this block, so the test keeps its own reference until Release.
  q->AddRef();
  // With no sections even index 0 is refused. The getters then answer with NONE, an empty array or
  // a zero vector.
  EXPECT_FALSE(q->SetCrossSectionType(QLM_CS_BAR, 0));
  EXPECT_EQ(q->GetCrossSectionType(0), QLM_CS_NONE);
  EXPECT_EQ(q->GetCrossSectionParameters(3).GetNumItems(), 0);
  EXPECT_FALSE(q->SetOffsets(1, 2, -1));
  EXPECT_EQ(q->GetEccentricity(3, 0), QLVector(0, 0, 0));
  EXPECT_FALSE(q->SetNumCrossections(-1));
  q->Release();
}

TEST(QlmBeamBlocks, ShortItemRecordsAndDamage) {
  testsupport::TempDir dir;
  // The size of an item counts its own integer. In the first case 12 bytes cover the size, type 8
  // and a parameter count of 2; with two floats of 8 bytes this makes the data size of 20. The
  // eccentricities and offsets such a record lacks read as zero.
  struct {
    const char* pszName;
    std::function<Bytes()> make;
    bool bReads;
    const char* pszText;
  } const kCases[] = {
      {"an item record of 12 bytes",
       [] { Bytes b; b.header(1).i(1028).i(1).i(12).i(20).i(1).i(12).i(8).i(2).f(0.5f).f(0.25f).i(-999); return b; },
       true, "[type 8: 0.5 0.25 e0,0,0 e0,0,0 e0,0,0 yz 0,0]"},
      {"an item record of 24 bytes",
       [] {
         Bytes b;
         // The 24 bytes are six integers: the size, type 6, one parameter, no eccentricities, a 1
         // that announces offsets, and a 99 the reader passes over. The floats that follow are the
         // parameter 2 and the offsets 0.5 and 0.25, so 24 + 12 gives the data size of 36. One
         // parameter is accepted although type 6 has four, because the binary read goes by the
         // stored count.
         b.header(1).i(1028).i(1).i(12).i(36).i(1).i(24).i(6).i(1).i(0).i(1).i(99).f(2).f(0.5f).f(0.25f).i(-999);
         return b;
       },
       true, "[type 6: 2 e0,0,0 e0,0,0 e0,0,0 yz 0.5,0.25]"},
      {"10^9 parameters",
       [] { Bytes b; b.header(1).i(1028).i(1).i(12).i(20).i(1).i(20).i(1).i(1000000000).i(0).i(0).i(-999); return b; },
       false, "Error reading data section of a block into memory"},
      {"10^9 cross-sections",
       [] { Bytes b; b.header(1).i(1028).i(1).i(12).i(0).i(1000000000).i(-999); return b; }, false,
       "cannot hold 1000000000 cross-sections."},
      {"10^9 directions", [] { Bytes b; b.header(1).i(1029).i(1).i(12).i(0).i(1000000000).i(-999); return b; }, false,
       "cannot hold 1000000000 directions."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string path = dir.file("d.qlm");
    testsupport::write_file(path, c.make().str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    // The false counts of sections and directions are in the block header and stop the parse, so
    // the error is on the parser. The false parameter count is in the data and gets past this
    // point.
    if (!bOk) {
      EXPECT_FALSE(c.bReads);
      EXPECT_NE(error_text(*parser).find(c.pszText), std::string::npos) << error_text(*parser);
      continue;
    }
    QLMBlock* p = parser->GetBlock(0);
    EXPECT_EQ(p->ReadBlockData(), c.bReads);
    const std::string s = c.bReads ? describe_kinds(*parser) : error_text(*p);
    EXPECT_NE(s.find(c.pszText), std::string::npos) << s;
  }
}

TEST(QlmBeamBlocks, Directions) {
  testsupport::TempDir dir;
  bool bOk = false;
  // In the default mode a missing component becomes 0 and a fourth value is dropped: "1 0" reads
  // as 1,0,0 and "0 1 0 5" as 0,1,0. A block without any lines is valid, and the unknown %NORMAL
  // does not disturb the values after it.
  auto parser = parse_ascii(dir, "*DIRECTIONS 1\n1 0\n%NORMAL\n0 1 0 5\n*DIRECTIONS 2\n*NODES 1\n0 0 0\n", &bOk);
  ASSERT_TRUE(bOk) << error_text(*parser);
  EXPECT_EQ(describe_kinds(*parser), "*NODES 1: 1 items\n*DIRECTIONS 1: 1,0,0 0,1,0\n*DIRECTIONS 2:\n");
  const std::string path = dir.file("strict.qlm");
  testsupport::write_file(path, "*QLM-1.00\n*DIRECTIONS 1\n1 0\n");
  QLMParser strict(0, QLString(path.c_str()));
  // The same two-value line that was filled up with 0 above is now an error.
  strict.SetReaderFlag(false);
  EXPECT_FALSE(strict.ParseFile(nullptr));
  EXPECT_NE(error_text(strict).find("Error in Direction. \nBlock Type: *DIRECTIONS. ID: 1"), std::string::npos);
  auto* p = new QLMDirections(nullptr, 3);
  p->AddRef();
  EXPECT_FALSE(p->SetDirection(QLVector(1, 0, 0), 0));
  ASSERT_TRUE(p->SetNumDirections(1));
  EXPECT_TRUE(p->SetDirection(QLVector(1, 0, 0), 0));
  // An index past the end gives a zero vector, which a caller cannot tell from a stored one.
  EXPECT_EQ(p->GetDirection(1), QLVector(0, 0, 0));
  EXPECT_EQ(p->GetNumItems(), 0);  // a block made in memory counts what a file gave
  p->Release();
}
