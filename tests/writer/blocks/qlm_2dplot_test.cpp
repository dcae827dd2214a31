// The 2D plot series and plot data blocks: their ASCII lines, the separator in both forms, rows
// over several lines, the counts that bound a read, the refused indices, the error texts and
// the damaged binary forms.
#include <gtest/gtest.h>

#include "qlm_kinds.h"

using namespace qlmtest;

namespace {

// The cast is unchecked; it rests on the type code handed to the lookup, so code and class must be
// changed together. The same holds for the next helper.
QLM2DPlotSeriesBlock* series(QLMParser& parser, int iID = 1) {
  return static_cast<QLM2DPlotSeriesBlock*>(parser.GetBlockByID(QLM_2DPLOTSERIES, iID));
}
QLM2DPlotDataBlock* table(QLMParser& parser, int iID = 1) {
  return static_cast<QLM2DPlotDataBlock*>(parser.GetBlockByID(QLM_2DPLOTDATA, iID));
}

// Writes a block that belongs to one parser through another and returns the resulting file as
// text. The block is lent to the writer only for the WriteBlock call and goes back to its own
// parser before the result is returned, so a refused write leaves it attached correctly too. Both
// callers read the block's data into memory first.
std::string rewrite_ascii(const testsupport::TempDir& dir, QLMParser& parser, QLMBlock* p) {
  const std::string out = dir.file("out.qlm");
  EXPECT_TRUE(write_file(out, Form::kAscii, [&](QLMParser& w) {
    p->SetParser(&w);
    const bool b = p->WriteBlock();
    p->SetParser(&parser);
    return b;
  }));
  return testsupport::read_file(out);
}

}  // namespace

TEST(Qlm2DPlot, SeriesLines) {
  testsupport::TempDir dir;
  // The largest float with nine significant digits. It is what a coordinate shows when the scan
  // never reached it.
  const std::string U = "3.40282347e+38";
  // In the first case %SERIES 2 follows before any value has come, so it opens no second series:
  // name and colour both land on the one that gets the points. In the second case the values
  // before the first %SERIES already form a series, and each later %SERIES closes one that has
  // points, which gives three. Without directives the name stays empty and the colour is -1,-1,-1.
  struct {
    const char* pszBody;
    std::string sSeries;
  } const kCases[] = {
      {"%SERIES 1\n%SERIES_NAME \"a\"\n%SERIES 2\n%SERIES_COLOR 1 2 3\n1 2\n3 4\n", "[a 1,2,3: 1/2 3/4]"},
      {"1 2\n%SERIES\n3 4\n%SERIES\n5 6\n", "[ -1,-1,-1: 1/2] [ -1,-1,-1: 3/4] [ -1,-1,-1: 5/6]"},
      // Value lines are scanned as "%f %f": a comma stops the scan, a word is no number.
      {"1,2\n1.0 abc\n", "[ -1,-1,-1: 1/" + U + " 1/" + U + "]"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*2DPLOTSERIES 1\n") + c.pszBody, &bOk);
    ASSERT_TRUE(bOk) << error_text(*parser);
    const std::string s = describe_kinds(*parser);
    // Only the part in brackets is compared, so the rest of the description may change without
    // touching this test.
    EXPECT_NE(s.find(c.sSeries), std::string::npos) << s;
  }
  // Too many and too few values both stop the parse itself; the fault does not wait for
  // ReadBlockData. The text must also name the block type and ID.
  for (const char* pszBody : {"1 2 3\n", "4\n"}) {
    bool bOk = false;
    auto parser = parse_ascii(dir, std::string("*2DPLOTSERIES 1\n") + pszBody, &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find("2 values (x y) must be specified on each line.\nBlock Type: *2DPLOTSERIES. ID: 1"),
              std::string::npos);
  }
  bool bOk = false;
  // A series block refuses the parse here, whereas a data block with %LEGEND parses and only
  // raises a warning, as a later test shows.
  auto parser = parse_ascii(dir, "*2DPLOTSERIES 1\n%XAXIS_UNIT 2\n%LEGEND\n", &bOk);
  EXPECT_FALSE(bOk);
  EXPECT_NE(error_text(*parser).find("Illegal directive found."), std::string::npos);
}

TEST(Qlm2DPlot, SeriesTablesAndIndices) {
  testsupport::TempDir dir;
  auto* p = new QLM2DPlotSeriesBlock(nullptr, 2);
  // The test's own reference, given back by Release below, keeps the block alive after the writer
  // it is added to has gone, so that its error text can still be read.
  p->AddRef();
  EXPECT_FALSE(p->AddValue(0, 1, 2));  // no series yet
  // Getters answer an index without a series with 0 or null instead of raising an error, so a
  // caller has to test the pointer before using it.
  EXPECT_EQ(p->GetNumCurveValues(0), 0);
  EXPECT_EQ(p->GetCurveValuesX(0), nullptr);
  ASSERT_TRUE(p->SetNumSeries(2));
  p->SetSeriesName(1, QLString("B"));
  EXPECT_TRUE(p->AddValue(1, 1.5f, 2.5f));
  // The same point again is stored a second time: points are not merged, and the count becomes 2.
  EXPECT_TRUE(p->AddValue(1, 1.5f, 2.5f));
  EXPECT_EQ(p->GetNumCurveValues(1), 2);
  // With two series the valid indices are 0 and 1; both the count itself and a negative index are
  // refused.
  EXPECT_FALSE(p->AddValue(2, 0, 0));
  EXPECT_FALSE(p->AddValue(-1, 0, 0));
  EXPECT_FALSE(p->SetSeriesName(2, QLString("C")));
  // The x and y arrays must have equal length: two against one is refused, two against two is
  // taken.
  EXPECT_FALSE(p->SetValues(0, float_array({1, 2}), float_array({1})));
  EXPECT_TRUE(p->SetValues(0, float_array({1, 2}), float_array({3, 4})));
  // An index beyond the series reads as -1, the same value an unset colour has.
  EXPECT_EQ(p->GetSeriesColor(5).r, -1.0f);
  // Dropping the series keeps the names; such a block cannot be written.
  ASSERT_TRUE(p->SetNumSeries(0));
  EXPECT_EQ(p->GetNumCurveValues(1), 0);
  // The name list may be longer than the number of series, so its length must not be used as the
  // series count.
  EXPECT_EQ(std::string(~p->GetSeriesNames()[1]), "B");
  const std::string path = dir.file("s.qlm");
  // The callback returns true in spite of the refused write, so that write_file itself succeeds
  // and the file can be examined.
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& w) {
    EXPECT_FALSE(w.AddBlock(p) && p->WriteBlock());
    return true;
  }));
  EXPECT_NE(error_text(*p).find("No series in block\nBlock Type: *2DPLOTSERIES. ID: 2"), std::string::npos);
  // Sixteen bytes cannot hold a series header of 276 bytes, so the refused write left no partial
  // record behind.
  EXPECT_EQ(testsupport::read_file(path).size(), 16u);
  p->Release();
  // A binary block of no series parses, but has nothing to read.
  Bytes b;
  b.header(1).i(1016).i(3).i(276).i(0).name("P").name("").name("").f(0).f(0).f(0).f(0).f(0).f(0).i(0).i(-999);
  testsupport::write_file(path, b.str());
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  // Zero series count as a failed read, not as an empty success.
  EXPECT_FALSE(series(*parser, 3)->ReadBlockData());
  EXPECT_NE(error_text(*series(*parser, 3)).find("Error allocating memory"), std::string::npos);
  // A block read from a binary file writes none of its axis values in ASCII.
  b = Bytes();
  // The six axis values all differ, so the 6 expected below proves that the y axis unit is taken
  // from the last place. The 96 is the size of the series data that follows: a name of 80 bytes,
  // three colour floats of 12 bytes and a point count of 4 bytes.
  b.header(1).i(1016).i(3).i(276).i(96).name("P").name("").name("").f(1).f(2).f(3).f(4).f(5).f(6).i(1);
  b.name("s").f(-1).f(-1).f(-1).i(0).i(-999);
  testsupport::write_file(path, b.str());
  parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  ASSERT_TRUE(series(*parser, 3)->ReadBlockData());
  EXPECT_EQ(series(*parser, 3)->GetAxisValue(QLM_YAXIS_UNIT), 6.0f);
  // The unset colour is written out as -1 -1 -1, and a series without points adds no value line.
  EXPECT_EQ(rewrite_ascii(dir, *parser, series(*parser, 3)),
            "*QLM-1.00\n\n*2DPLOTSERIES 3\n%NAME \"P\"\n%SERIES 1\n%SERIES_NAME \"s\"\n%SERIES_COLOR -1 -1 -1\n\n");
}

TEST(Qlm2DPlot, DataInMemory) {
  auto* p = new QLM2DPlotDataBlock(nullptr, 1);
  p->AddRef();
  ASSERT_TRUE(p->SetNumVariables(2));
  // The call names a variable but no row, so at least one row must exist before a value can be
  // set.
  EXPECT_FALSE(p->SetVariableValue(0, 1.0f));
  EXPECT_EQ(error_code(*p), QL_ERR_INCONSISTENT_DATA);
  // Cleared so that the same code checked further down can only come from the later call.
  p->ClearError();
  ASSERT_TRUE(p->AddRow());
  EXPECT_TRUE(p->SetVariableValue(0, 1.0f));
  // A new row starts with every value undefined; setting variable 0 left variable 1 as it was.
  EXPECT_EQ((*p->GetVariableData(1))[0], QL_UNDEFINED_FLOAT);
  EXPECT_EQ(p->GetNumRows(), 1);
  // A whole column must hold exactly one value per row. Two values for one row are refused, and
  // the column keeps its old 1.0.
  EXPECT_FALSE(p->SetAllVariableValues(0, float_array({1, 2})));
  EXPECT_EQ(error_code(*p), QL_ERR_INCONSISTENT_DATA);
  EXPECT_EQ((*p->GetVariableData(0))[0], 1.0f);
  EXPECT_TRUE(p->SetAllVariableValues(0, float_array({7})));
  EXPECT_EQ((*p->GetVariableData(0))[0], 7.0f);
  // Indices outside the variables change nothing.
  EXPECT_FALSE(p->SetVariableName(2, QLString("x")));
  EXPECT_FALSE(p->SetVariableType(-1, 1));
  EXPECT_FALSE(p->SetVariableValue(2, 0));
  EXPECT_FALSE(p->SetAllVariableValues(5, float_array({1})));
  EXPECT_EQ(p->GetVariableData(2), nullptr);
  ASSERT_TRUE(p->SetNumRows(3));
  EXPECT_EQ(p->GetNumRows(), 3);
  ASSERT_TRUE(p->SetNumRows(0));
  EXPECT_EQ(p->GetNumRows(), 0);
  // Dropping the variables empties the name list as well, unlike the series block, which keeps its
  // names.
  ASSERT_TRUE(p->SetNumVariables(0));
  EXPECT_EQ(p->GetVariableNames().GetNumItems(), 0);
  p->Release();
}

TEST(Qlm2DPlot, DataLinesAndTheirCounts) {
  testsupport::TempDir dir;
  // Values are dealt out in order whatever the line breaks: with two variables, "1 2 3 4" and "5
  // 6" make three rows, so a gets 1 3 5 and b gets 2 4 6. Type words are matched without regard to
  // case, and an unknown word such as "other" gives type 0, as does a missing type list. Each
  // separator counts, so "1  2" with two blanks is refused where "1 2" is read.
  struct {
    std::string sBody;
    std::string sTable;  // null text: the read fails with 1252 and this line
    bool bFails;
  } const kCases[] = {
      {"%VARIABLE_NAMES\na b\n%VARIABLE_TYPES\ntime other\n%DATA\n1 2 3 4\n5 6\n", "[a type 1: 1 3 5] [b type 0: 2 4 6]", false},
      // A row over several lines reads as one.
      {"%VARIABLE_NAMES\na\nb c\n%VARIABLE_TYPES\nSTEP\nNONE STEP\n%DATA\n1\n2 3\n4 5 6\n",
       "[a type 2: 1 4] [b type 0: 2 5] [c type 2: 3 6]", false},
      {"%VARIABLE_NAMES\n\"x y\" z\n%DATA\n1 2\n", "[x y type 0: 1] [z type 0: 2]", false},
      {"%SEPARATOR \",\"\n%VARIABLE_NAMES\np,q\n%DATA\n1,2\n", "[p type 0: 1] [q type 0: 2]", false},
      {"%SEPARATOR TAB\n%VARIABLE_NAMES\np\tq\n%DATA\n1\t2\n", "[p type 0: 1] [q type 0: 2]", false},
      // The values of a whole row must come: a row cut short fails when the part ends.
      {"%VARIABLE_NAMES\na b\n%DATA\n1 2\n3\n4 5\n", "Illegal 2D plot line:\n4 5\n", true},
      {"%VARIABLE_NAMES\na b\n%DATA\n1  2\n", "Illegal 2D plot line:\n1  2\n", true},
      // More values, types or units than the parse pass counted room for.
      {"%VARIABLE_NAMES\na b\n%DATA\n1 2 3\n", "Illegal 2D plot line:\n1 2 3\n", true},
      {"%VARIABLE_NAMES\na b\n%VARIABLE_TYPES\nTIME STEP NONE\n", "Illegal 2D plot line:\nTIME STEP NONE\n", true},
      {"%VARIABLE_NAMES\na\n%VARIABLE_UNITS\nm s\n", "Illegal 2D plot line:\nm s\n", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.sBody);
    bool bOk = false;
    auto parser = parse_ascii(dir, "*2DPLOTDATA 1\n" + c.sBody, &bOk);
    // The parse succeeds even for the failing bodies; their faults show only when ReadBlockData
    // splits the lines. Five values for two variables, for example, cannot fill whole rows, and
    // the error quotes the line on which this came out.
    ASSERT_TRUE(bOk) << error_text(*parser);
    QLM2DPlotDataBlock* p = table(*parser);
    if (c.bFails) {
      EXPECT_FALSE(p->ReadBlockData());
      EXPECT_EQ(error_code(*p), QL_ERR_INVALID_FILE_STRUCTURE);
      EXPECT_NE(error_text(*p).find(c.sTable), std::string::npos) << error_text(*p);
      // A failed read leaves no rows, even when earlier lines such as "1 2" were good.
      EXPECT_EQ(p->GetNumRows(), 0);
      continue;
    }
    ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
    const std::string s = describe_kinds(*parser);
    EXPECT_NE(s.find(c.sTable), std::string::npos) << s;
  }
  bool bOk = false;
  // Values without variable names pass the parse, but no column exists to take them, so the read
  // reports missing data.
  auto parser = parse_ascii(dir, "*2DPLOTDATA 1\n%DATA\n1 2\n", &bOk);
  ASSERT_TRUE(bOk);
  EXPECT_FALSE(table(*parser)->ReadBlockData());
  EXPECT_EQ(error_code(*table(*parser)), QL_ERR_NO_DATA);
  // A separator is one quoted character or the word TAB. Two characters, quoted or not, and a
  // directive with nothing after it are refused during the parse.
  for (const char* pszSeparator : {"\"ab\"", "ab", ""}) {
    parser = parse_ascii(dir, std::string("*2DPLOTDATA 1\n%SEPARATOR ") + pszSeparator + "\n", &bOk);
    EXPECT_FALSE(bOk);
    EXPECT_NE(error_text(*parser).find("Illegal separator specified\nBlock Type: *2DPLOTDATA. ID: 1"), std::string::npos);
  }
  // An unknown directive is only shown.
  Messages messages;
  const std::string path = dir.file("m.qlm");
  testsupport::write_file(path, "*QLM-1.00\n*2DPLOTDATA 1\n%LEGEND\n%VARIABLE_NAMES\na\n%DATA\n1\n");
  // Built by hand because the message collector has to be attached before ParseFile runs.
  QLMParser shown(0, QLString(path.c_str()));
  messages.attach(shown);
  ASSERT_TRUE(shown.ParseFile(nullptr));
  EXPECT_EQ(messages.warnings, std::vector<std::string>{"Unknown directive found."});
}

TEST(Qlm2DPlot, TheSeparatorIsWrittenQuotedAndUnitsAreNot) {
  testsupport::TempDir dir;
  bool bOk = false;
  auto parser = parse_ascii(dir, "*2DPLOTDATA 1\n%SEPARATOR \";\"\n%VARIABLE_NAMES\na;b\n%VARIABLE_TYPES\ntime;STEP\n"
                                 "%VARIABLE_UNITS\ns;m\n%DATA\n1;2\n",
                            &bOk);
  ASSERT_TRUE(bOk);
  QLM2DPlotDataBlock* p = table(*parser);
  ASSERT_TRUE(p->ReadBlockData());
  // Shows that the units were read, so their absence from the text below comes from the writer:
  // they do not survive being rewritten as ASCII.
  EXPECT_EQ(std::string(~p->GetVariableUnits()[1]), "m");
  EXPECT_EQ(rewrite_ascii(dir, *parser, p),
            "*QLM-1.00\n\n*2DPLOTDATA 1\n%SEPARATOR \";\"\n%VARIABLE_NAMES\na;b\n%VARIABLE_TYPES\nTIME;STEP\n%DATA\n"
            "1.000000;2.000000\n\n");
}

TEST(Qlm2DPlot, LongRowsAndNameListsRunOverSeveralLines) {
  testsupport::TempDir dir;
  // Written on one line, the names alone would take 22890 characters plus 1999 separators.
  constexpr int n = 2000;
  auto make = [] {
    auto* p = new QLM2DPlotDataBlock(nullptr, 1);
    p->SetNumVariables(n);
    // The row has to exist before the loop, because SetVariableValue refuses a block without rows.
    p->AddRow();
    for (int i = 0; i < n; ++i) {
      p->SetVariableName(i, QLString::Formatted("variable%d", i));
      p->SetVariableType(i, i % 3);
      // Every value up to 2999.25 is exact in a float and in six decimals, which is why the
      // comparison after reading can ask for equality.
      p->SetVariableValue(i, 1000.25f + i);
    }
    return p;
  };
  const std::string path = dir.file("long.qlm");
  ASSERT_TRUE(write_file(path, Form::kAscii, [&](QLMParser& w) { return add_and_write(w, make()); }));
  const std::string text = testsupport::read_file(path);
  size_t iLongest = 0;
  // Here j is the newline that ends the line starting at i, so j - i is the length without it. The
  // loop needs a text that ends in a newline.
  for (size_t i = 0, j; i < text.size(); i = j + 1) {
    j = text.find('\n', i);
    iLongest = std::max(iLongest, j - i);
  }
  EXPECT_LE(iLongest, static_cast<size_t>(QLM2DPlotDataBlock::kMaxLineLength));
  bool bOk = false;
  auto parser = parse(path, &bOk);
  ASSERT_TRUE(bOk);
  QLM2DPlotDataBlock* p = table(*parser);
  ASSERT_TRUE(p->ReadBlockData()) << error_text(*p);
  ASSERT_EQ(p->GetNumVariables(), n);
  ASSERT_EQ(p->GetNumRows(), 1);
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(std::string(~p->GetVariableNames()[i]), "variable" + std::to_string(i));
    ASSERT_EQ(p->GetVariableTypes()[i], i % 3);
    ASSERT_EQ((*p->GetVariableData(i))[0], 1000.25f + i);
  }
}

TEST(Qlm2DPlot, DamagedBinaryForms) {
  testsupport::TempDir dir;
  // bParses tells at which stage the damage must be noticed: a bad header stops the parse and the
  // parser holds the error, while a bad count inside the data section is met only by ReadBlockData
  // and the block holds it.
  struct {
    const char* pszName;
    std::function<Bytes()> make;
    bool bParses;
    const char* pszText;
  } const kCases[] = {
      {"series record of 275 bytes",
       [] { Bytes b; b.header(1).i(1016).i(1).i(275).i(0).i(-999); return b; }, false, "Illegal header size found."},
      {"10^9 series",
       [] {
         Bytes b;
         // The header claims 10^9 series while giving a data size of 0.
         b.header(1).i(1016).i(1).i(276).i(0).name("").name("").name("").f(0).f(0).f(0).f(0).f(0).f(0).i(1000000000).i(-999);
         return b;
       },
       false, "cannot hold 1000000000 series."},
      {"10^9 values in a series",
       [] {
         Bytes b;
         // The data size of 96 matches one series without points, and the false point count lies
         // inside that data. The parse therefore succeeds and the read has to refuse it.
         b.header(1).i(1016).i(1).i(276).i(96).name("").name("").name("").f(0).f(0).f(0).f(0).f(0).f(0).i(1);
         b.name("s").f(0).f(0).f(0).i(1000000000).i(-999);
         return b;
       },
       true, "Error reading data section of a block into memory"},
      {"data record of 92 bytes", [] { Bytes b; b.header(1).i(1034).i(1).i(92).i(0).i(-999); return b; }, false,
       "Illegal header size found."},
      {"10^5 variables of 10^5 rows",
       [] { Bytes b; b.header(1).i(1034).i(1).i(96).i(0).name("").i(100000).i(100000).i(-999); return b; }, false,
       "cannot hold 100000 variables of 100000 rows."},
      {"counts whose product leaves 64 bits",
       [] { Bytes b; b.header(1).i(1034).i(1).i(96).i(0).name("").i(2147483647).i(2147483647).i(-999); return b; },
       false, "cannot hold 2147483647 variables of 2147483647 rows."},
      {"negative rows",
       [] { Bytes b; b.header(1).i(1034).i(1).i(96).i(0).name("").i(1).i(-1).i(-999); return b; }, false,
       "Negative number of variables or rows found: 1, -1."},
  };
  // The variable and row counts are chosen for their products: 10^5 times 10^5 is 10^10 and
  // exceeds 32 bits, while 2147483647 squared is about 4.6 * 10^18, which a signed 64-bit integer
  // holds only until it is multiplied by four bytes per value.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.pszName);
    const std::string path = dir.file("d.qlm");
    testsupport::write_file(path, c.make().str());
    bool bOk = false;
    auto parser = parse(path, &bOk);
    EXPECT_EQ(bOk, c.bParses) << error_text(*parser);
    if (!bOk) {
      EXPECT_NE(error_text(*parser).find(c.pszText), std::string::npos) << error_text(*parser);
      continue;
    }
    QLMBlock* p = parser->GetBlock(0);
    EXPECT_FALSE(p->ReadBlockData());
    EXPECT_NE(error_text(*p).find(c.pszText), std::string::npos) << error_text(*p);
  }
}
