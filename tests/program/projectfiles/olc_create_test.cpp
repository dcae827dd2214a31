// Creating an OLC-file from the test model, the record layout on disk, and reading it back
// after the file was closed and attached again.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "program/common/olc_elements.h"
#include "program/projectfiles/olc_fixture.h"

#include "platform/os.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/run/run_end.h"

namespace olc_test {
namespace {

using ktr::GsecRec;
namespace fs = std::filesystem;

class Create : public OlcTest {
 protected:
  void SetUp() override {
    OlcTest::SetUp();
    // 3 loads, one of them complex: k = 4, RECL = 1522 + 32 = 1554 words.
    src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, 1, 0, 0}, {1, 3, 5, 0, 0, 0}};
    src.add_part("ROOF", 1, 4, 1, 2);
    src.add_part("WALL", 1, 3, 1, 1);
  }
};

TEST_F(Create, EveryRecordStandsAtTheByteOffsetOfTheLayout) {
  create("a.olc");
  const auto b = file_bytes("a.olc");
  const long long recl = 1554, rb = 4 * recl;
  // P = 2, S = 8 + 3, E = 11 elements (one per section), N = 24 nodes.
  const int head[14] = {11, 1554, 2, 11, 3, 1, 4, 612, 1, 11, 24, 6, 4, 3};
  for (int k = 0; k < 14; ++k) EXPECT_EQ(raw_i(b, 4 * k), head[k]) << "item " << k + 1;
  EXPECT_EQ(static_cast<long long>(b.size()), (5 + 2 + 11 + 11 + 24) * rb);
  const std::string doc(b.data() + rb, 164);
  EXPECT_EQ(doc.substr(0, 48), std::string("new permanent OLC-file") + std::string(26, ' '));
  EXPECT_EQ(doc.substr(48, 5), "a.olc");
  EXPECT_EQ(doc.substr(96, 8), "1.0     ");
  EXPECT_EQ(std::string(b.data() + 2 * rb, 24), "RESP 01-JAN-26 10:00:00 ");
  // LCNO: run, IAlc, OLC, WAVE, first column.
  const int lcno[3][5] = {{1, 1, 10, 0, 1}, {1, 2, 20, 1, 2}, {1, 3, 5, 0, 4}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) EXPECT_EQ(raw_i(b, 3 * rb + 4 * (6 * r + c)), lcno[r][c]);
  EXPECT_EQ(raw_i(b, 4 * rb), 1);  // SUPL
  // Part 2 (WALL) is record 7: ranges 1-3 / 1-1, first section 9, file 1.
  EXPECT_EQ(std::string(b.data() + 6 * rb, 8), "WALL    ");
  EXPECT_EQ(raw_i(b, 6 * rb + 8), 1);
  EXPECT_EQ(raw_i(b, 6 * rb + 12), 3);
  EXPECT_EQ(raw_i(b, 6 * rb + 24), 9);
  EXPECT_EQ(raw_i(b, 6 * rb + 28), 1);
  // Section n is record n + 7: word 12 its number; FOLC from word 1523, 8 reals a column.
  for (int n : {1, 8, 11}) {
    const long long at = (n + 7 - 1) * rb;
    EXPECT_EQ(raw_i(b, at), 1);
    EXPECT_EQ(raw_i(b, at + 4 * 11), n);
    EXPECT_EQ(raw_i(b, at + 4 * 1521), 0);   // no SESET records: set 0
    EXPECT_EQ(raw_f(b, at + 4 * 1522), force(1, n, 1, 0));
    EXPECT_EQ(raw_f(b, at + 4 * (1522 + 8 * 3 + 7)), force(1, n, 4, 7));
  }
  // First element record P + S + 6 = 19: superelement, internal, external, type, value,
  // external node numbers.
  const long long e1 = 18 * rb;
  const int el[9] = {1, 1, 1001, 24, 7, 501, 502, 602, 601};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(raw_i(b, e1 + 4 * k), el[k]);
  // First node record P + S + E + 6 = 30: node 1, at x = 1 m, y = 1 m.
  const long long n1 = 29 * rb;
  EXPECT_EQ(raw_i(b, n1), 1);
  EXPECT_EQ(raw_i(b, n1 + 4), 1);
  EXPECT_EQ(raw_i(b, n1 + 8), 501);
  EXPECT_EQ(raw_i(b, n1 + 12), 6);
  EXPECT_FLOAT_EQ(raw_f(b, n1 + 16), 1.0f);
  EXPECT_FLOAT_EQ(raw_f(b, n1 + 20), 1.0f);
  // Displacements: OLC 10 in column 1, OLC 20 (complex) in 2 and 3, OLC 5 in 4.
  EXPECT_EQ(raw_f(b, n1 + 28), disp(1, 1, 1, 1, 0));
  EXPECT_EQ(raw_f(b, n1 + 28 + 24 + 4 * 5), disp(1, 1, 1, 2, 5));
  EXPECT_EQ(raw_f(b, n1 + 28 + 48), disp(1, 1, 1, 2, 0, true));
  EXPECT_EQ(raw_f(b, n1 + 28 + 72), disp(1, 1, 1, 3, 0));
  // Last node: internal 112 (external 612).
  EXPECT_EQ(raw_i(b, (29 + 23) * rb + 8), 612);
}

TEST_F(Create, SummaryAndStatusLines) {
  auto c = run([] {
    statement("OLCFI NF=a.olc");
    ktr::OLC_STATUS();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {
      " Determination of OLC-status :",
      " KLN-file attached: model.kln",
      " all analysis data will be fetched from this file",
      " a permanent OLC-file will be created : a.olc",
      " new OLC-file name       : a.olc",
      " number of super-elements:     1",
      " number of elements      :    11",
      " number of nodes         :    24",
      " number of sections      :    11",
      " number of real loads    :     3",
      " number of imag loads    :     1",
      " Parts stored on OLC-file(s):",
      " PART          FS-range      HS-range       #Sections",
      " ROOF          1      4      1      2          8",
      " WALL          1      3      1      1          3"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr::olc().olc_present, -1);
}

TEST_F(Create, ScratchFileWithoutNfName) {
  auto c = run([] { ktr::OLC_STATUS(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(has_line(c.lines, " a scratch OLC-file will be created"));
  EXPECT_TRUE(has_line(c.lines, " new OLC-file name       :"));
  EXPECT_EQ(ktr::olc().olc_present, -1);
  EXPECT_EQ(ktr::olc().total_sections, 11);
  EXPECT_FALSE(dir.exists("a.olc"));
}

TEST_F(Create, ReadBackAfterCloseAndAttach) {
  create("a.olc");
  ktr::olc_reset();
  plat::unit_close_all();
  statement("OLCFI INI");
  statement("OLCFI OF=a.olc");
  auto c = run([] {
    ktr::OLC_STATUS();
    int n = 0;
    ktr::GET_GSEC_PFH("WALL", 2, 1, n, "TEST");
    EXPECT_EQ(n, 10);
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::NUMBER), 10);
    EXPECT_EQ(ktr::olc().folc[8], force(1, 10, 2, 0));
    // OLC 20 through LCIN: column 2, its imaginary part in column 3.
    EXPECT_EQ(ktr::olc_column(20), 2);
    EXPECT_EQ(ktr::olc_column(5), 4);
    EXPECT_EQ(ktr::olc_column(6), 0);
    ktr::GET_GSEC_SEC(3, "TEST");
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::FSEC), 2);
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::HSEC), 1);
    std::array<int, 20> nodes{};
    ktr::ELEM_RET(1, 3, nodes);
    EXPECT_EQ(nodes[0], 503);
    EXPECT_EQ(nodes[2], 604);
    ktr::ELEM_RET(7, 3, nodes);   // superelement not on the file
    EXPECT_EQ(nodes[0], 0);
    std::array<float, 3> xyz{9, 9, 9};
    ktr::NODE_COR(1, 605, xyz);
    EXPECT_FLOAT_EQ(xyz[0], 105.0f);
    int count = -1;
    ktr::NODE_DIS(1, 605, count);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(ktr::olc().dolc[6], disp(1, 105, 1, 2, 0));
    ktr::olc().dolc[0] = -1.0f;
    ktr::NODE_DIS(1, 613, count);   // above the largest stored node number
    EXPECT_EQ(count, 0);
    ktr::NODE_DIS(1, 550, count);   // a number without a record
    EXPECT_EQ(count, 0);
    EXPECT_EQ(ktr::olc().dolc[0], -1.0f);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" Old OLC-file attached : a.olc", " Attached OLC-files:",
                                           " OLC-file name           : a.olc",
                                           " Kestrun version     : 6.4.3",
                                           " number of sections      :    11"}))
      << ktr_test::joined(c.lines);
}

// With more than one design thread the new file's fsync runs behind the run, which reads on
// from the temporary name; whatever writes to the file or opens it by name finds it under its
// name first. A write is an update in place of the whole file: its marker is on the disk
// before the write, and goes when the file is closed whole.
TEST_F(Create, WhatNeedsTheFileByNameFindsItInPlace) {
  struct Need {
    std::string what;
    bool writes;
    std::function<void()> act;
  };
  const std::vector<Need> needs = {
      {"PUT_GSEC", true, [] {
         ktr::GET_GSEC(3, "TEST");
         ktr::PUT_GSEC(3, "TEST");
       }},
      {"olc_write_words", true, [] {
         const long long rec = ktr::olc_first_element_record(ktr::olc_open_tables().head);
         std::vector<uint32_t> r(ktr::ELEM_REC_WORDS);
         ASSERT_EQ(ktr::olc_read_words(ktr::OLC_UNIT, rec, r.data(), r.size()), 0);
         ASSERT_EQ(ktr::olc_write_words(ktr::OLC_UNIT, rec, r.data(), r.size()), 0);
       }},
      {"olc_bring", false, [] { ASSERT_EQ(ktr::olc_bring(1), 0); }},
      {"OLC_STATUS", false, [] {
         // Another OLC-file statement of the run: the file is attached by its name.
         statement("OLCFI INI");
         statement("OLCFI OF=a.olc");
         ktr::OLC_STATUS();
       }},
  };
  create("ref.olc");
  const auto made = file_bytes("ref.olc");
  for (const Need& n : needs) {
    SCOPED_TRACE(n.what);
    ktr::olc_reset();
    plat::unit_close_all();
    fs::remove("a.olc");
    statement("OLCFI INI");
    statement("OLCFI NF=a.olc");
    auto c = run([&] {
      ktr::OLC_STATUS();
      if (plat::thread_policy().design_threads > 1) {
        EXPECT_FALSE(dir.exists("a.olc"));
        EXPECT_TRUE(dir.exists("a.olc.new"));
      }
      n.act();
      EXPECT_EQ(plat::unit_path(ktr::OLC_UNIT), plat::abs_path("a.olc"));
      EXPECT_TRUE(dir.exists("a.olc"));
      EXPECT_FALSE(dir.exists("a.olc.new"));
      EXPECT_EQ(dir.exists("a.olc.updating"), n.writes);
    });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_FALSE(dir.exists("a.olc.updating"));
    // The same records as the file made and put in place at once (the name aside).
    auto b = file_bytes("a.olc");
    ASSERT_EQ(b.size(), made.size());
    const long long rb = 4 * 1554;
    std::copy(made.begin() + rb + 48, made.begin() + rb + 96, b.begin() + rb + 48);
    EXPECT_TRUE(b == made);
  }
}

// A generation that leaves sections out, writes one twice or reads one before and after it
// writes it. A section left out is on the file as the blank record, the very file that a
// generation writing those blank records itself makes; a section read before it is written is
// the blank record (its place free for the walk), after it what was written; the element
// records come from the last write of each section; the node index of the new file answers
// from the words of the records written.
TEST_F(Create, SectionsLeftOutWrittenTwiceOrReadWhileTheFileIsMade) {
  // Section n of ROOF (F 1-4, H 1-2: sections 1-8) as a section through element e, or blank.
  auto put = [](int n, int e) {
    ktr::OlcState& s = ktr::olc();
    GsecRec& g = s.gsec;
    g.make_blank();
    if (e > 0) {
      g.set_wi(GsecRec::KIND, 1);
      g.set_wtext(GsecRec::PART, 8, "ROOF");
      g.set_wi(GsecRec::FSEC, (n - 1) / 2 + 1);
      g.set_wi(GsecRec::HSEC, (n - 1) % 2 + 1);
      g.set_wi(GsecRec::NUMBER, n);
      g.set_wi(GsecRec::SUPEL, 1);
      g.set_wi(GsecRec::NELEM, 1);
      g.set_wi(GsecRec::ELEM_INT, e);
      g.set_wi(GsecRec::ELEM_VAL, 7 * e);
      ktr::olc_supl_add(1);
    }
    for (std::size_t q = 0; q < s.folc.size(); ++q) s.folc[q] = e > 0 ? force(1, n, 1, static_cast<int>(q)) : 0.0f;
    ktr::PUT_GSEC(n, "TEST_GEN");
  };
  struct Generation : TestSource {
    std::function<void()> gen;
    void generate_sections() override { gen(); }
  };
  struct Case {
    const char* what;
    std::function<void()> gen;
    std::function<void()> same;   // writes every section, the same file
    std::vector<int> elements;    // internal numbers of the element records, in order
  };
  const std::vector<Case> cases = {
      {"nothing generated", [] {}, [&] { for (int n = 1; n <= 8; ++n) put(n, 0); }, {}},
      {"every other section",
       [&] { for (int n = 1; n <= 8; n += 2) put(n, n); },
       [&] { for (int n = 1; n <= 8; ++n) put(n, n % 2 == 1 ? n : 0); },
       {1, 3, 5, 7}},
      {"the last write stays",
       [&] {
         put(6, 4);
         put(2, 5);
         put(6, 2);
         put(2, 0);
       },
       [&] { for (int n = 1; n <= 8; ++n) put(n, n == 6 ? 2 : 0); },
       {2}},
      {"read before and after the write",
       [&] {
         ktr::OlcState& s = ktr::olc();
         std::fill(s.folc.begin(), s.folc.end(), -1.0f);
         int n = 0;
         ktr::GET_GSEC_PFH("ROOF", 2, 2, n, "INDEX");
         EXPECT_EQ(n, 4);
         EXPECT_EQ(s.gsec.kind(), 0);
         EXPECT_EQ(s.gsec.wi(GsecRec::SESET), -1);
         EXPECT_EQ(std::count(s.folc.begin(), s.folc.end(), 0.0f), static_cast<long>(s.folc.size()));
         put(4, 3);
         s.gsec.make_blank();
         ktr::GET_GSEC_PFH("ROOF", 2, 2, n, "INDEX");
         EXPECT_EQ(s.gsec.wi(GsecRec::NUMBER), 4);
         EXPECT_EQ(s.folc[5], force(1, 4, 1, 5));
         ktr::GET_GSEC_SEC(5, "TEST");
         EXPECT_EQ(s.gsec.wi(GsecRec::SESET), -1);
       },
       [&] { for (int n = 1; n <= 8; ++n) put(n, n == 4 ? 3 : 0); },
       {3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<std::vector<char>> files;
    for (const auto& gen : {k.gen, k.same}) {
      Generation g;
      g.loads = src.loads;
      g.add_part("ROOF", 1, 4, 1, 2);
      g.gen = gen;
      ktr::set_olc_model_source(&g);
      fs::remove("g.olc");
      ktr::olc_reset();
      statement("OLCFI INI");
      statement("OLCFI NF=g.olc");
      auto c = run([&] {
        ktr::OLC_STATUS();
        const ktr::OlcHeader& h = ktr::olc_open_tables().head;
        ASSERT_EQ(h.elements(), static_cast<int>(k.elements.size()));
        std::array<int, 20> nodes{};
        for (std::size_t j = 0; j < k.elements.size(); ++j) {
          // Element e of the test source: nodes e, e + 1, e + 101, e + 100 (external + 500).
          const int e = k.elements[j];
          ktr::ELEM_RET(1, e, nodes);
          EXPECT_EQ(nodes[0], 500 + e);
          EXPECT_EQ(nodes[2], 601 + e);
          std::array<float, 3> xyz{};
          ktr::NODE_COR(1, 601 + e, xyz);
          EXPECT_FLOAT_EQ(xyz[0], 101.0f + e);
          int count = 0;
          ktr::NODE_DIS(1, 500 + e, count);
          EXPECT_EQ(count, 6);
          EXPECT_EQ(ktr::olc().dolc[6], disp(1, e, 1, 2, 0));
        }
        ktr::olc_commit_finish();
      });
      ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
      if (files.empty() && std::string(k.what) == "read before and after the write") {
        EXPECT_TRUE(has_line(c.lines, "*** WARNING: PART= ROOF     FS=    2 HS=    2 is defined twice, ignored!"))
            << ktr_test::joined(c.lines);
      }
      files.push_back(file_bytes("g.olc"));
    }
    ktr::set_olc_model_source(&src);
    ASSERT_FALSE(files[0].empty());
    EXPECT_TRUE(files[0] == files[1]);
    // A section left out: all words 0 but word 1522, -1, and its forces 0.
    const long long rb = 4 * 1554;
    for (int n = 1; n <= 8; ++n) {
      const long long at = (n + 6 - 1) * rb;
      if (raw_i(files[0], at) != 0) continue;
      EXPECT_EQ(std::count(files[0].begin() + at, files[0].begin() + at + rb, '\0'), rb - 4) << n;
      EXPECT_EQ(raw_i(files[0], at + 4 * 1521), -1) << n;
    }
  }
}

// Element and node records are written some hundred and sixty a time (a megabyte of records):
// 300 elements and 602 nodes fill several such blocks and end in a part of one, and every
// record stands at its place with its words and nothing but zeros after them.
TEST_F(Create, ElementAndNodeRecordsOverSeveralBlocks) {
  src.shsec_.clear();
  src.elements_per_se = 300;
  src.width = 400;
  src.add_part("LONG", 1, 300, 1, 1);
  create("m.olc");
  const auto b = file_bytes("m.olc");
  const long long rb = 4 * 1554;
  // P = 1, S = 300: elements from record 307, nodes (1-301, 401-701) from record 607.
  ASSERT_EQ(static_cast<long long>(b.size()), (5 + 1 + 300 + 300 + 602) * rb);
  auto zeros_after = [&](long long at, int words) {
    return std::count(b.begin() + at + 4 * words, b.begin() + at + rb, '\0') == rb - 4 * words;
  };
  for (int e = 1; e <= 300; ++e) {
    const long long at = (306 + e - 1) * rb;
    const int want[9] = {1, e, 1000 + e, 24, 7 * e, 500 + e, 501 + e, 901 + e, 900 + e};
    for (int w = 0; w < 9; ++w) ASSERT_EQ(raw_i(b, at + 4 * w), want[w]) << "element " << e << " word " << w + 1;
    ASSERT_TRUE(zeros_after(at, 9)) << "element " << e;
  }
  for (int j = 1; j <= 602; ++j) {
    const int q = j <= 301 ? j : 400 + (j - 301);
    const long long at = (606 + j - 1) * rb;
    ASSERT_EQ(raw_i(b, at + 4), q) << "node record " << j;
    ASSERT_EQ(raw_i(b, at + 8), 500 + q) << "node record " << j;
    ASSERT_EQ(raw_f(b, at + 16), static_cast<float>(q)) << "node record " << j;
    ASSERT_EQ(raw_f(b, at + 28 + 24 * 3), disp(1, q, 1, 3, 0)) << "node record " << j;
    ASSERT_TRUE(zeros_after(at, 7 + 6 * 4)) << "node record " << j;
  }
}

TEST_F(Create, PartsJoinedWidenedAndNumbered) {
  src.shsec_.clear();
  // Two statements of one part: F 1-6, H 1-3, 18 sections.
  src.add_part("A", 1, 4, 1, 2);
  src.add_part("A", 3, 6, 2, 3);
  // An element-set part of 10 elements after it: first section 19.
  ktr::ShsecRecord es;
  es.part = "SETP";
  es.elset = -1;
  src.shsec_.push_back(es);
  src.set_sizes[1] = 10;
  // SHEXT of kind 1 with new section 0 widens A to F 0-6.
  src.shext_.push_back({ktr::Text<8>("A"), 1, 0});
  auto c = run([] { ktr::OLC_PART_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const auto& pn = ktr::PN_OLC();
  ASSERT_EQ(pn.size(), 2u);
  EXPECT_EQ(pn[0].wi(3), 0);
  EXPECT_EQ(pn[0].wi(4), 6);
  EXPECT_EQ(pn[0].wi(5), 1);
  EXPECT_EQ(pn[0].wi(6), 3);
  EXPECT_EQ(pn[1].wi(7), 22);   // 7 x 3 sections of A first
  EXPECT_EQ(pn[1].wi(4), 10);
  EXPECT_EQ(pn[1].wi(11), 40);
  EXPECT_EQ(pn[1].wi(10), 1);
  EXPECT_EQ(ktr::olc().total_sections, 61);
  EXPECT_TRUE(ktr::olc().olc_index.made());
  EXPECT_EQ(src.shsec_[2].elset, 1);   // written back
  c = run([] { ktr::OLC_PART_PRI(); });
  EXPECT_TRUE(has_line(c.lines, " SETP          1     10      1      4         40"));
}

TEST_F(Create, SharedElementsGetOneRecordAndTheSectionGoesOn) {
  // Sections 5 to 8 pass first through elements that sections 1 to 4 stored already; their
  // second elements (105 to 108) still get records.
  src.two_elements = true;
  src.elements_per_se = 4;
  src.second_offset = 100;
  src.width = 300;
  src.shsec_.resize(1);
  create("b.olc");
  const auto& h = ktr::olc_open_tables().head;
  EXPECT_EQ(h.elements(), 12);
  auto c = run([] {
    ktr::GET_GSEC_SEC(7, "T");
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::ELEM_INT), 3);
    std::array<int, 20> nodes{};
    ktr::ELEM_RET(1, 107, nodes);
    EXPECT_EQ(nodes[0], 607);
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

struct StopCase {
  const char* name;
  std::function<void(TestSource&)> setup;
  std::vector<std::string> lines;
};

TEST_F(Create, ErrorStops) {
  const std::vector<StopCase> cases = {
      {"set name", [](TestSource& s) {
         ktr::ShsecRecord r; r.part = "S"; r.elset_name = "NOPE"; s.shsec_.push_back(r);
         s.set_sizes[1] = 3; },
       {" ***ERROR in SHSEC statement: element set named NOPE", "    was not found"}},
      {"set number", [](TestSource& s) {
         ktr::ShsecRecord r; r.part = "S"; r.elset = 3; s.shsec_.push_back(r); s.set_sizes[1] = 3; },
       {" ***ERROR in SHSEC statement concerning element set number    3",
        "    number of element sets available    1"}},
      {"shext", [](TestSource& s) { s.shext_.push_back({ktr::Text<8>("NONE"), 2, 5}); },
       {"***ERROR in SHEXT data statement :", "   unknown part referenced  : NONE"}},
  };
  for (const auto& k : cases) {
    TestSource s;
    s.add_part("ROOF", 1, 2, 1, 1);
    k.setup(s);
    ktr::set_olc_model_source(&s);
    auto c = run([] { ktr::OLCFI_CRE(); });
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << k.name << "\n" << ktr_test::joined(c.lines);
  }
  ktr::set_olc_model_source(&src);
}

TEST_F(Create, ExistingNewFileStopsAndStaysUntouched) {
  dir.write("a.olc", "keep me");
  statement("OLCFI NF=a.olc");
  auto c = run([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found when trying to open a new OLC_file : a.olc",
                                           "    FORTRAN status variable IOSTAT                 :    104",
                                           "    the file a.olc exists already: attach it with OLCFI OF=, or remove it"}))
      << ktr_test::joined(c.lines);
  // The user's to mend: no word of the program's people.
  for (const std::string& l : c.lines) EXPECT_EQ(l.find("please contact program responsible"), std::string::npos) << l;
  EXPECT_EQ(dir.read("a.olc"), "keep me");
}

// A run that stops while the sections are generated leaves no file under the new file's name:
// the file is written under its temporary name, which carries layout version 0 until the
// final header, so even that file, put in place by hand, is refused when attached rather than
// read as sections that were never generated.
TEST_F(Create, AFileLeftByAStoppedRunIsNotAttached) {
  struct Stopping : TestSource {
    void generate_sections() override {
      ktr::mess_buf().set(2, " ***ERROR in the section generator");
      ktr::ERROR_STOP(2);
    }
  } stopping;
  stopping.loads = src.loads;
  stopping.shsec_ = src.shsec_;
  ktr::set_olc_model_source(&stopping);
  statement("OLCFI NF=half.olc");
  auto c = run([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_FALSE(dir.exists("half.olc"));
  ASSERT_TRUE(dir.exists("half.olc.new"));
  EXPECT_EQ(raw_i(file_bytes("half.olc.new"), 0), 0);
  ASSERT_EQ(std::rename("half.olc.new", "half.olc"), 0);
  ktr::set_olc_model_source(&src);
  ktr::olc_reset();
  plat::unit_close_all();
  statement("OLCFI INI");
  statement("OLCFI OF=half.olc");
  c = run([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {
      " ***ERROR found on READ OLC-file                       : half.olc",
      "    OLC-file layout version read                       :   0",
      "    current program version cannot read this OLC-file"}))
      << ktr_test::joined(c.lines);
}

TEST_F(Create, NoShsecStatement) {
  src.shsec_.clear();
  auto c = run([] { ktr::OLCFI_CRE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found when trying to create a new OLC_file :",
                                           "          no SHSEC statements were found",
                                           "  please give one or more SHSEC statements"}))
      << ktr_test::joined(c.lines);
  // Without SHSEC statements the status decision goes without a file.
  c = run([] { ktr::OLC_STATUS(); });
  EXPECT_TRUE(has_line(c.lines, " OLC-status:  OLC-file is not attached to this run"));
  EXPECT_EQ(ktr::olc().olc_present, 0);
}

}  // namespace
}  // namespace olc_test
