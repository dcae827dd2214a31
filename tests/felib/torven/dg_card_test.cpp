// KLF card files and KLU files written through PRES73/PTXT73/PTAB73 and read back with
// GREC73/GREM73: exact values, control cards, cut records and damaged files.
#include <fstream>

#include "platform/edit.h"

#include "tests/felib/torven/dg_fixture.h"

namespace dgt {
namespace {

constexpr int DG_CARD_UNIT = 41;

class CardTest : public DgTest {
 public:
  void TearDown() override {
    plat::unit_close(DG_CARD_UNIT);
    DgTest::TearDown();
  }
  void open_out(const std::string& name, bool formatted) {
    plat::OpenSpec s;
    s.path = path(name);
    s.status = plat::OpenStatus::Replace;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    ASSERT_EQ(plat::unit_open(DG_CARD_UNIT, s), 0);
    i32 a = 0, b = DG_CARD_UNIT, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  void close_out() {
    i32 b = -DG_CARD_UNIT, a = 0, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, drevel::out_slot()->kind, 0, ierr);
    plat::unit_close(DG_CARD_UNIT);
  }
  void open_in(const std::string& name, bool formatted) {
    plat::OpenSpec s;
    s.path = path(name);
    s.status = plat::OpenStatus::Old;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    s.action = plat::Action::Read;
    ASSERT_EQ(plat::unit_open(DG_CARD_UNIT, s), 0);
    i32 a = DG_CARD_UNIT, b = 0, ierr = 0;
    drevel::SRES73(a, formatted ? "FORMATTED" : "UNFORMATTED", b, "DEFAULT", 0, ierr);
    ASSERT_EQ(ierr, 0);
  }
  // A card of a KLF file: the name in 8 columns, then the values in fields of 16.
  static std::string card_line(const char* name, const std::vector<double>& v) {
    std::string l = drevel::fixed_text(name, 8);
    for (double x : v) {
      std::string s;
      plat::put_E(s, 16, 8, x, 1);
      l += s;
    }
    return l;
  }
  struct Got {
    std::string name;
    i32 nw = 0, status = 0, maxbuf = 0;
    std::vector<float> rec;
  };
  Got next(i32 maxbuf = 100) {
    Got g;
    std::vector<float> buf(static_cast<std::size_t>(maxbuf) + 4, -999.0f);
    g.name = std::string(8, ' ');
    g.maxbuf = maxbuf;
    drevel::GREC73(g.name, g.nw, buf.data(), g.maxbuf, g.status);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(buf[static_cast<std::size_t>(maxbuf + i)], -999.0f) << "written past MAXBUF";
    i32 n = std::clamp(std::min(g.nw, g.maxbuf), 0, maxbuf);
    g.rec.assign(buf.begin(), buf.begin() + n);
    g.name = drevel::trim_right(g.name);
    return g;
  }
  void write_set() {
    const float tiny = 1.0e-30f, huge = -3.4e38f, odd = 123456.789f;
    EXPECT_EQ(put("IDENT", {5, 1, 2, 3, 4}), 0);
    EXPECT_EQ(put("GCOORD", {5, 1, 0.1f, tiny, huge}), 0);
    EXPECT_EQ(put("GELMNT1", {9, 11, 1, 24, 0, 1, 2, odd, 4}), 0);
    EXPECT_EQ(put("RDRESREF", {10, 1, 2, 3, 4, 5, 6, 7, 8, 0.3f}), 0);
    i32 iref[2] = {1, 2}, st = 0;
    std::string lines = std::string("first date line").append(57, ' ') + std::string("second").append(66, ' ');
    drevel::PTXT73("DATE", iref, 2, "", 0, lines.data(), 72, 2, st);
    EXPECT_EQ(st, 7309);   // written directly: the status of the name look-up
    std::string tl = "node text";
    tl.resize(16, ' ');
    i32 key = 3;
    drevel::PTXT73("TDNODE", &key, 1, "CORNER  ", 1, tl.data(), 16, 1, st);
    EXPECT_GE(st, 0);
    EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
  }
  void read_set() {
    Got g = next();
    EXPECT_EQ(g.name, "IDENT");
    EXPECT_EQ(g.rec, (std::vector<float>{5, 1, 2, 3, 4}));
    g = next();
    EXPECT_EQ(g.name, "GCOORD");
    EXPECT_EQ(g.rec, (std::vector<float>{5, 1, 0.1f, 1.0e-30f, -3.4e38f}));
    g = next();
    EXPECT_EQ(g.name, "GELMNT1");
    EXPECT_EQ(g.nw, 9);
    EXPECT_EQ(g.rec, (std::vector<float>{9, 11, 1, 24, 0, 1, 2, 123456.789f, 4}));
    g = next();
    EXPECT_EQ(g.name, "RDRESREF");
    EXPECT_EQ(g.status, 7331);
    EXPECT_EQ(g.rec, (std::vector<float>{10, 1, 2, 3, 4, 5, 6, 7, 8, 0.3f}));
    g = next();
    EXPECT_EQ(g.name, "DATE");
    ASSERT_EQ(g.nw, 5 + 2 * 19);
    std::string text;
    drevel::i64 nch = 0, nwd = 0;
    text = drevel::unpack_text(reinterpret_cast<const std::int32_t*>(g.rec.data() + 5), 19, nch, nwd);
    EXPECT_EQ(drevel::trim_right(text), "first date line");
    g = next();
    EXPECT_EQ(g.name, "TDNODE");
    EXPECT_EQ(g.rec[1], 3.0f);
    text = drevel::unpack_text(reinterpret_cast<const std::int32_t*>(g.rec.data() + 4), 3, nch, nwd);
    EXPECT_EQ(text, "CORNER  ");
    g = next();
    EXPECT_EQ(g.status, 7301);
  }
};

TEST_F(CardTest, KlfCardFileWrittenAndReadBackExactly) {
  open_out("a.KLF", true);
  write_set();
  close_out();
  open_in("a.KLF", true);
  read_set();
  std::ifstream in(path("a.KLF"));
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.substr(0, 8), "IDENT   ");
  EXPECT_EQ(first.size(), 8u + 4 * 16);
}

TEST_F(CardTest, KluFileWrittenAndReadBackExactly) {
  open_out("a.KLU", false);
  write_set();
  close_out();
  open_in("a.KLU", false);
  read_set();
  // Each record is framed by its byte length before and after.
  std::ifstream in(path("a.KLU"), std::ios::binary);
  std::int32_t head = 0, tail = 0;
  in.read(reinterpret_cast<char*>(&head), 4);
  in.seekg(4 + head);
  in.read(reinterpret_cast<char*>(&tail), 4);
  EXPECT_EQ(head, 8 + 16);
  EXPECT_EQ(tail, head);
}

TEST_F(CardTest, DoubleGroupSwitchesTheFileTo24ColumnsBothWays) {
  open_out("d.KLF", true);
  i32 itab[3] = {10, 20, 0}, st = 0;
  drevel::PTAB73("RDDBL", itab, 202, st);
  EXPECT_EQ(st, 0);
  const float v = 0.1f;
  EXPECT_EQ(put("RDDBL", {6, 1, 2, v, 1.0e-30f, 123456.789f}), 0);
  close_out();
  std::ifstream in(path("d.KLF"));
  std::string l1, l2, l3, l4;
  std::getline(in, l1);
  std::getline(in, l2);
  std::getline(in, l3);
  std::getline(in, l4);
  EXPECT_EQ(l1.substr(0, 8), "RDDBL   ");
  EXPECT_EQ(l3.substr(0, 8), "FORMAT24");
  EXPECT_EQ(l4.size(), 8u + 4 * 24) << l4;
  in.close();
  open_in("d.KLF", true);
  Got g = next();
  EXPECT_EQ(g.status, 7354);   // the definition card went to PTAB73, then FORMAT24
  EXPECT_EQ(g.nw, 0);
  g = next();
  EXPECT_EQ(g.name, "RDDBL");
  EXPECT_EQ(g.rec, (std::vector<float>{6, 1, 2, v, 1.0e-30f, 123456.789f}));
}

TEST_F(CardTest, CutRecordsAreContinuedAndDamagedFilesGiveErrors) {
  {
    std::ofstream f(path("c.KLF"));
    // A kind-0 record of 10 words; a kind-2 record with two continuation cards; a kind-0
    // record whose value lines end early.
    auto card = [&](const char* name, std::vector<double> v) { f << card_line(name, v) << "\n"; };
    card("RDRESREF", {10, 1, 2, 3});
    card("", {4, 5, 6, 7});
    card("", {8, 9});
    card("GCOORD", {1, 2, 3, 4});
    card("", {5, 6, 7, 8});
    card("", {9, 10, 11, 12});
    card("RDPOINTS", {12, 1, 2, 3});
    card("", {4, 5, 6, 7});
  }
  open_in("c.KLF", true);
  Got g = next(6);
  EXPECT_EQ(g.status, 7304);
  EXPECT_EQ(g.nw, 4);
  EXPECT_EQ(g.rec, (std::vector<float>{10, 1, 2, 3}));
  std::vector<float> rest(10, -999.0f);
  i32 nw = 0, maxbuf = 6, st = 0, key = 0;
  drevel::GREM73("RDRESREF", nw, &key, 0, 5, rest.data(), maxbuf, st);
  EXPECT_EQ(st, 7331) << joined();   // an unknown name, read as kind 0
  EXPECT_EQ(nw, 6);
  EXPECT_EQ(std::vector<float>(rest.begin(), rest.begin() + 6), (std::vector<float>{4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(rest[6], -999.0f);
  // Kind 2 with MAXBUF 8: the first card only, MAXBUF lowered to 5.
  g = next(8);
  EXPECT_EQ(g.name, "GCOORD");
  EXPECT_EQ(g.status, 7304);
  EXPECT_EQ(g.maxbuf, 5);
  nw = 0;
  maxbuf = 8;
  drevel::GREM73("GCOORD", nw, &key, 1, 6, rest.data(), maxbuf, st);
  EXPECT_EQ(nw, 5 + 8);
  EXPECT_EQ(rest[7], 12.0f);
  // The value lines end inside the record: an error, not a short record.
  lines.clear();
  g = next(100);
  EXPECT_EQ(g.status, -7326);
  EXPECT_TRUE(has("Error reading formatted results file.")) << joined();
  g = next();
  EXPECT_EQ(g.status, -7301);
}

// A definition card with more numbers than four (t = -5): with the code c = 0 or 1 the field
// width of the output is word c + 3, one of the card's own numbers; 24 makes the group one of
// double values.
TEST_F(CardTest, DefinitionWidthFromTheCardsOwnNumbers) {
  struct Case {
    double code, s1, s2;
    drevel::i64 width;
  } cases[] = {{1, 10, 24, 24}, {0, 24, 20, 24}, {1, 10, 16, 16}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    {
      std::ofstream f(path("w.KLF"));
      f << card_line("RDDBL", {-5, k.code, k.s1, k.s2}) << "\n" << card_line("", {0, 0, 0, 0}) << "\n"
        << card_line("IEND", {0, 0, 0, 0}) << "\n";
    }
    open_in("w.KLF", true);
    plat::OpenSpec o;
    o.path = path("wcopy.KLF");
    o.status = plat::OpenStatus::Replace;
    ASSERT_EQ(plat::unit_open(42, o), 0);
    i32 a = 0, b = 42, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, "FORMATTED", 0, ierr);
    ASSERT_NE(drevel::out_slot(), nullptr);
    drevel::out_slot()->width = 16;
    for (int n = 0; n < 4; ++n) {
      const Got g = next();
      if (g.status < 0 || g.status == 7301) break;
    }
    EXPECT_EQ(drevel::out_slot()->width, k.width) << joined();
    b = -42;
    drevel::SRES73(a, "DEFAULT", b, "FORMATTED", 0, ierr);
    plat::unit_close(42);
    plat::unit_close(DG_CARD_UNIT);
  }
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

TEST_F(CardTest, CardFormsOfCutAndControlRecords) {
  open_out("f.KLF", true);
  std::vector<float> rec = {10, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  i32 nw = 10, maxbuf = 7, st = 0;
  drevel::PRES73("GCOORD", nw, rec.data(), maxbuf, st);
  EXPECT_EQ(st, 7304);
  EXPECT_EQ(maxbuf, 5);
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
  close_out();
  std::ifstream in(path("f.KLF"));
  std::string l1, l2, l3;
  std::getline(in, l1);
  std::getline(in, l2);
  EXPECT_FALSE(std::getline(in, l3));
  EXPECT_EQ(l1.substr(0, 8), "GCOORD  ");
  EXPECT_EQ(l2, "IEND                0.00            0.00            0.00            0.00");
}

TEST_F(CardTest, Format24RecordSwitchesAKluFileToDoubleValues) {
  open_out("w.KLU", false);
  EXPECT_EQ(put("FORMAT24", {2, 24, 0, 0}), 0);
  EXPECT_EQ(drevel::out_slot()->width, 24);
  EXPECT_EQ(put("GCOORD", {5, 1, 0.1f, 0.2f, 0.3f}), 0);
  close_out();
  open_in("w.KLU", false);
  Got g = next();
  EXPECT_EQ(g.status, 7354);
  g = next();
  EXPECT_EQ(g.rec, (std::vector<float>{5, 1, 0.1f, 0.2f, 0.3f}));
  std::ifstream in(path("w.KLU"), std::ios::binary);
  std::int32_t head = 0;
  in.seekg(4 + 24 + 4);
  in.read(reinterpret_cast<char*>(&head), 4);
  EXPECT_EQ(head, 8 + 32);   // the second record carries 8-byte values
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// Counts at the ends of the float range (a word count of -3e38 gives INT64_MIN, wall-load
// counts of 3e38 overflow when multiplied) are read errors, never arithmetic on them.
TEST_F(CardTest, CountsAtTheEndsOfTheRangeAreReadErrors) {
  {
    std::ofstream f(path("x.KLF"));
    auto card = [&](const char* name, std::vector<double> v) { f << card_line(name, v) << "\n"; };
    card("RDTAB", {-3.0e38, 1, 2, 3});
    card("RDTAB", {-69, 1, 2, 3});
    card("BNWALO", {1, 2, 3.0e38, 3.0e38});
    card("BEWALO1", {1, 2, 3.0e18, 2});
    card("RDTAB", {-5, -2147483648.0, 1, 1});   // one value line follows
    card("", {16, 0, 0, 0});
  }
  open_in("x.KLF", true);
  for (int k = 0; k < 4; ++k) {
    lines.clear();
    Got g = next();
    EXPECT_EQ(g.status, -7326) << k << "\n" << joined();
    EXPECT_TRUE(has("Error reading formatted results file.")) << k;
  }
  Got g = next();
  EXPECT_NE(g.status, -7326) << joined();   // a definition with a code of -2^31 is no read error
}

TEST_F(CardTest, WallLoadLengthComesFromItsCountsAndIsCutAtTheBuffer) {
  {
    std::ofstream f(path("w.KLF"));
    auto card = [&](const char* name, std::vector<double> v) { f << card_line(name, v) << "\n"; };
    card("BNWALO", {1, 2, 1, 2});   // p = 1, q = 2: 5 + (1 + 1) * 2 = 9 words
    card("", {10, 11, 12, 13});
    card("BNWALO", {1, 2, 1, 2});
    card("", {20, 21, 22, 23});
  }
  open_in("w.KLF", true);
  Got g = next(9);
  EXPECT_EQ(g.status, 0);
  EXPECT_EQ(g.rec, (std::vector<float>{9, 1, 2, 1, 2, 10, 11, 12, 13}));
  g = next(7);
  EXPECT_EQ(g.status, 7304);
  EXPECT_EQ(g.rec, (std::vector<float>{9, 1, 2, 1, 2, 20, 21}));
  g = next();
  EXPECT_EQ(g.status, -7301);   // the cut record's lines were read past
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// The transfer road: a card file read with GREC73/GREM73 in slices and written into a
// TORVEN file with PRES73/PREM73, then read back whole.
TEST_F(CardTest, LongRecordCopiedFromACardFileIntoAResultFileInSlices) {
  open_out("long.KLF", true);
  std::vector<float> rec(30);
  for (int i = 0; i < 30; ++i) rec[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i);
  rec[0] = 30;
  rec[1] = 3;
  EXPECT_EQ(put("RDRESREF", rec), 0);
  close_out();
  open_in("long.KLF", true);
  ASSERT_EQ(open73(1, "long.KLN", "NEW"), "EMPTY");
  Got g = next(12);
  ASSERT_EQ(g.status, 7304);
  ASSERT_EQ(g.nw, 12);
  i32 nw = 30, maxbuf = 12, st = 0;
  drevel::PRES73("RDRESREF", nw, g.rec.data(), maxbuf, st);
  EXPECT_EQ(st, 7304);
  i32 ipos = 13, key = 3;
  for (int slice = 0; slice < 2; ++slice) {
    std::vector<float> buf(12);
    i32 got = 0, mb = 12;
    drevel::GREM73("RDRESREF", got, &key, 1, ipos, buf.data(), mb, st);
    ASSERT_GE(st, 0) << joined();
    i32 nval = got;
    drevel::PREM73("RDRESREF", 30, &key, 1, ipos, buf.data(), nval, st);
    ASSERT_GE(st, 0) << joined();
    ipos += got;
  }
  EXPECT_EQ(ipos, 31);
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(open73(1, "long.KLN", "READ"), "RESULTS");
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  std::vector<float> back;
  ASSERT_EQ(get("RDRESREF", {3}, back, 40), 0) << joined();
  EXPECT_EQ(back, rec);
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// A long record copied from one card file into another in slices: the reader's continuation
// state lives with the input base and the writer's with the output base, so neither spoils
// the other. (On an interface file PREM73 takes the number of words still to write.)
TEST_F(CardTest, LongRecordCopiedBetweenCardFilesInSlices) {
  for (bool formatted : {true}) {
    const char* kind = formatted ? "FORMATTED" : "UNFORMATTED";
    std::string src = formatted ? "src.KLF" : "src.KLU", dst = formatted ? "dst.KLF" : "dst.KLU";
    open_out(src, formatted);
    std::vector<float> rec(30);
    for (int i = 0; i < 30; ++i) rec[static_cast<std::size_t>(i)] = 0.25f * static_cast<float>(i);
    rec[0] = 30;
    rec[1] = 3;
    EXPECT_EQ(put("RDRESREF", rec), 0);
    EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
    close_out();
    open_in(src, formatted);
    constexpr int OUT = 42;
    plat::OpenSpec s;
    s.path = path(dst);
    s.status = plat::OpenStatus::Replace;
    s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
    ASSERT_EQ(plat::unit_open(OUT, s), 0);
    i32 a = 0, b = OUT, ierr = 0;
    drevel::SRES73(a, "DEFAULT", b, kind, 0, ierr);
    ASSERT_EQ(ierr, 0);
    Got g = next(12);
    ASSERT_EQ(g.status, 7304) << kind;
    i32 nw = 30, maxbuf = static_cast<i32>(g.rec.size()), st = 0;
    drevel::PRES73("RDRESREF", nw, g.rec.data(), maxbuf, st);
    EXPECT_EQ(st, 7304) << kind;
    i32 ipos = static_cast<i32>(g.rec.size()) + 1, key = 3;
    for (int slice = 0; slice < 10 && ipos <= 30; ++slice) {
      std::vector<float> buf(8);
      i32 got = 0, mb = 8;
      drevel::GREM73("RDRESREF", got, &key, 1, ipos, buf.data(), mb, st);
      ASSERT_GE(st, 0) << kind << joined();
      i32 n = std::min(got, mb);
      ASSERT_GT(n, 0) << kind;
      i32 nval = n;
      drevel::PREM73("RDRESREF", 30 - ipos + 1, &key, 1, ipos, buf.data(), nval, st);
      ASSERT_GE(st, 0) << kind << joined();
      EXPECT_EQ(nval, n);
      ipos += n;
    }
    EXPECT_EQ(ipos, 31) << kind;
    EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
    b = -OUT;
    drevel::SRES73(a, "DEFAULT", b, kind, 0, ierr);
    plat::unit_close(OUT);
    plat::unit_close(DG_CARD_UNIT);
    i32 none = -DG_CARD_UNIT, zero = 0;
    drevel::SRES73(none, kind, zero, "DEFAULT", 0, ierr);
    open_in(dst, formatted);
    Got back = next(40);
    EXPECT_EQ(back.status, 7331) << kind;   // a name of neither table, read as kind 0
    EXPECT_EQ(back.rec, rec) << kind;
    plat::unit_close(DG_CARD_UNIT);
    drevel::SRES73(none, kind, zero, "DEFAULT", 0, ierr);
  }
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// The same for a text record: the reader keeps the next line to read and the writer the next
// line to write, each in its own base.
TEST_F(CardTest, LongTextRecordCopiedBetweenCardFilesInSlices) {
  for (bool formatted : {true, false}) {
  const char* kind = formatted ? "FORMATTED" : "UNFORMATTED";
  SCOPED_TRACE(kind);
  open_out("tsrc.KLF", formatted);
  std::string lines;
  for (int l = 1; l <= 8; ++l) {
    std::string t = "line " + std::to_string(l) + " of the node text";
    t.resize(24, ' ');
    lines += t;
  }
  i32 key = 3, st = 0;
  drevel::PTXT73("TDNODE", &key, 1, "CORNER  ", 1, lines.data(), 24, 8, st);
  EXPECT_GE(st, 0) << joined();
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
  close_out();
  // The whole record as the reader gives it.
  open_in("tsrc.KLF", formatted);
  Got whole = next(400);
  ASSERT_EQ(whole.status, 7309) << joined();
  plat::unit_close(DG_CARD_UNIT);
  i32 none = -DG_CARD_UNIT, zero = 0, ierr = 0;
  drevel::SRES73(none, kind, zero, "DEFAULT", 0, ierr);

  open_in("tsrc.KLF", formatted);
  constexpr int OUT = 42;
  plat::OpenSpec s;
  s.path = path("tdst.KLF");
  s.status = plat::OpenStatus::Replace;
  s.form = formatted ? plat::Form::Formatted : plat::Form::Unformatted;
  ASSERT_EQ(plat::unit_open(OUT, s), 0);
  i32 a = 0, b = OUT;
  drevel::SRES73(a, "DEFAULT", b, kind, 0, ierr);
  // The first slice: a cut text record keeps its first number in NW and returns the words
  // stored in MAXBUF.
  std::vector<float> first(30);
  std::string nm(8, ' ');
  i32 nw = 0, got = 30;
  drevel::GREC73(nm, nw, first.data(), got, st);
  ASSERT_EQ(st, 7304) << joined();
  ASSERT_LT(got, 30);
  i32 total = whole.nw, maxbuf = got;
  drevel::PRES73("TDNODE", total, first.data(), maxbuf, st);
  EXPECT_EQ(st, 7304) << joined();
  EXPECT_EQ(maxbuf, got);
  i32 ipos = got + 1;
  for (int slice = 0; slice < 20 && ipos <= total; ++slice) {
    std::vector<float> buf(30);
    i32 stored = 0, mb = 30;
    drevel::GREM73("TDNODE", stored, &key, 1, ipos, buf.data(), mb, st);
    ASSERT_GE(st, 0) << joined();
    if (st == 7304) stored = mb;
    ASSERT_GT(stored, 0);
    i32 nval = stored;
    drevel::PREM73("TDNODE", total - ipos + 1, &key, 1, ipos, buf.data(), nval, st);
    ASSERT_GE(st, 0) << joined();
    EXPECT_EQ(nval, stored);
    ipos += stored;
  }
  EXPECT_EQ(ipos, total + 1);
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
  b = -OUT;
  drevel::SRES73(a, "DEFAULT", b, kind, 0, ierr);
  plat::unit_close(OUT);
  plat::unit_close(DG_CARD_UNIT);
  drevel::SRES73(none, kind, zero, "DEFAULT", 0, ierr);
  open_in("tdst.KLF", formatted);
  Got back = next(400);
  EXPECT_EQ(back.status, 7309);
  EXPECT_EQ(back.rec, whole.rec);
  plat::unit_close(DG_CARD_UNIT);
  drevel::SRES73(none, kind, zero, "DEFAULT", 0, ierr);
  }
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// Format cards written by the caller switch the writer's field width as they switch the
// reader's, and end and format cards follow the width in force: every card is read back.
TEST_F(CardTest, FormatAndEndCardsFollowTheFieldWidth) {
  open_out("w.KLF", true);
  EXPECT_EQ(put("FORMAT24", {2, 24, 0, 0}), 0);
  EXPECT_EQ(put("GCOORD", {5, 1, 0.1f, 0.2f, 0.3f}), 0);
  EXPECT_EQ(put("FORMAT16", {2, 16, 0, 0}), 0);
  EXPECT_EQ(put("GCOORD", {5, 2, 0.4f, 0.5f, 0.6f}), 0);
  EXPECT_EQ(put("FORMAT24", {2, 24, 0, 0}), 0);
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
  close_out();
  std::ifstream in(path("w.KLF"));
  std::string l;
  std::getline(in, l);
  EXPECT_EQ(l.size(), 8u + 4 * 16);   // the switch itself in the width before it
  std::getline(in, l);
  EXPECT_EQ(l.size(), 8u + 4 * 24);
  open_in("w.KLF", true);
  Got g = next();
  EXPECT_EQ(g.status, 7354);
  g = next();
  EXPECT_EQ(g.rec, (std::vector<float>{5, 1, 0.1f, 0.2f, 0.3f}));
  g = next();   // FORMAT16 is taken silently
  EXPECT_EQ(g.rec, (std::vector<float>{5, 2, 0.4f, 0.5f, 0.6f}));
  g = next();
  EXPECT_EQ(g.status, 7354);
  g = next();
  EXPECT_EQ(g.status, 7301) << joined();
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// After the switch to 24 columns, the first cards of text records and of a further
// pointer-table definition are written 24 columns a number too.
TEST_F(CardTest, TextAndDefinitionCardsAfterTheSwitchTo24Columns) {
  for (bool formatted : {true, false}) {
  SCOPED_TRACE(formatted ? "FORMATTED" : "UNFORMATTED");
  open_out("t24.KLF", formatted);
  i32 itab[3] = {10, 20, 0}, st = 0;
  drevel::PTAB73("RDDBL", itab, 202, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(drevel::out_slot()->width, 24);
  drevel::PTAB73("RDDB2", itab, 202, st);
  EXPECT_EQ(st, 0);
  i32 key = 3;
  std::string tl = "node text";
  tl.resize(16, ' ');
  drevel::PTXT73("TDNODE", &key, 1, "CORNER  ", 1, tl.data(), 16, 1, st);
  EXPECT_GE(st, 0);
  i32 iref[2] = {1, 2};
  std::string dl = std::string("date line").append(63, ' ');
  drevel::PTXT73("DATE", iref, 2, "", 0, dl.data(), 72, 1, st);
  EXPECT_GE(st, 0);
  EXPECT_EQ(put("IEND", {0, 0, 0, 0}), 0);
  close_out();
  open_in("t24.KLF", formatted);
  // The definition cards go to the output base: a card file of the test's own.
  plat::OpenSpec o;
  o.path = path("t24copy.KLF");
  o.status = plat::OpenStatus::Replace;
  ASSERT_EQ(plat::unit_open(42, o), 0);
  i32 a = 0, b = 42, ierr = 0;
  drevel::SRES73(a, "DEFAULT", b, "FORMATTED", 0, ierr);
  std::vector<std::string> seen;
  for (int n = 0; n < 10; ++n) {
    Got g = next();
    seen.push_back(g.name + " " + std::to_string(g.status));
    if (g.status < 0 || g.status == 7301) break;
  }
  // Each definition card is taken on the way and its FORMAT24 card reported.
  EXPECT_EQ(seen, (std::vector<std::string>{"FORMAT24 7354", "FORMAT24 7354", "TDNODE 7309", "DATE 0",
                                            "IEND 7301"}))
      << joined();
  b = -42;
  drevel::SRES73(a, "DEFAULT", b, "FORMATTED", 0, ierr);
  plat::unit_close(42);
  plat::unit_close(DG_CARD_UNIT);
  i32 none = -DG_CARD_UNIT, zero = 0;
  drevel::SRES73(none, formatted ? "FORMATTED" : "UNFORMATTED", zero, "DEFAULT", 0, ierr);
  }
}

}  // namespace
}  // namespace dgt
