// Section look-ups and the section record routines: range ends, the reports of every stop,
// the duplicate warning, the set of a section and the four-sections-per-element check.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "program/projectfiles/olc_fixture.h"
#include "program/run/files.h"
#include "program/common/olc_elements.h"
#include "support/full_device.h"

namespace olc_test {
namespace {

using ktr::GsecRec;

class Lookup : public OlcTest {
 protected:
  void SetUp() override {
    OlcTest::SetUp();
    src.loads = {{1, 1, 10, 0, 0, 0}};
    src.add_part("ROOF", 2, 4, 3, 5);   // 9 sections
    src.add_part("ROOF", 2, 2, 3, 3);   // same part again: no new part
    src.add_part("WALL", 1, 1, 1, 2);
  }
  // Attaches the file anew as a run does (OLCFI INI, OLCFI OF=, OLC_STATUS), with no file
  // current yet; false when the status check failed.
  bool attach(const std::string& name) {
    ktr::olc_reset();
    statement("OLCFI INI");
    statement("OLCFI OF=" + name);
    const auto c = run([] { ktr::OLC_STATUS(); });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    ktr::olc().cur_olc = 0;
    return c.status == -1;
  }
};

struct Stop {
  const char* what;
  std::function<void()> call;
  std::vector<std::string> lines;
};

TEST_F(Lookup, RangeEndsAndTheStopsOfTheLookups) {
  create("a.olc");
  auto c = run([] {
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 2, 3, n, "T");
    EXPECT_EQ(n, 1);
    ktr::GET_GSEC_PFH("ROOF", 4, 5, n, "T");
    EXPECT_EQ(n, 9);
    ktr::GET_GSEC_SEC(11, "T");
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::HSEC), 2);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::vector<Stop> cases = {
      {"part", [] { int n; ktr::GET_GSEC_PFH("NONE", 1, 2, n, "LOC1"); },
       {" ***ERROR found in subr. GET_GSEC_PFH", "    part not found       : NONE",
        "    section FS and HS    :      1     2", "    called from location : LOC1"}},
      {"F", [] { int n; ktr::GET_GSEC_PFH("ROOF", 5, 3, n, "LOC2"); },
       {" ***ERROR found in subr. GET_GSEC_PFH, part = ROOF", "    F-section No. out of range :      5",
        "    available F-section  range :      2     4", "    called from location       : LOC2"}},
      {"H", [] { int n; ktr::GET_GSEC_PFH("ROOF", 2, 2, n, "LOC3"); },
       {" ***ERROR found in subr. GET_GSEC_PFH, part = ROOF", "    H-section No. out of range  :      2",
        "    available H-section  range  :      3     5", "    called from location        : LOC3"}},
      {"global 0", [] { ktr::GET_GSEC_SEC(0, "LOC4"); },
       {" ***ERROR found in subr. GET_GSEC_SEC", "    shell section index out of range :      0",
        "    legal range is : 1 -    11", "    called from location : LOC4",
        "    please contact program responsible"}},
      {"global 12", [] { ktr::GET_GSEC_SEC(12, "LOC4"); },
       {"    shell section index out of range :     12", "    legal range is : 1 -    11"}},
      {"put 0", [] { ktr::PUT_GSEC(0, "LOC5"); },
       {" ***ERROR found in PUT_GSEC", "    shell section index out of range :      0",
        "    legal range is : 1 -    11", "    called from location : LOC5",
        "    please contact program responsible"}},
      {"put 12", [] { ktr::PUT_GSEC(12, "LOC5"); },
       {"    shell section index out of range :     12"}},
      {"get", [] { ktr::GET_GSEC(12, "LOC6"); },
       {" ***ERROR found in subr. GET_GSEC", "    shell section index out of range :     12",
        "    legal range is : 1 -    11", "    called from location:  LOC6"}},
  };
  for (const auto& k : cases) {
    const auto before = file_bytes("a.olc");
    c = run(k.call);
    EXPECT_EQ(c.status, 1) << k.what;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << k.what << "\n" << ktr_test::joined(c.lines);
    EXPECT_EQ(file_bytes("a.olc"), before) << k.what;
    // Every stop closes the units: attach the file again for the next case.
    ktr::olc_reset();
    statement("OLCFI INI");
    statement("OLCFI OF=a.olc");
    c = run([] { ktr::OLC_STATUS(); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  }
  // A read past the end of a truncated file (header intact) in the open file.
  c = run([] {
    plat::unit_close(ktr::OLC_UNIT);
    std::filesystem::resize_file("a.olc", 4 * 1530 * 9);
    ktr::OPEN_DA(ktr::OLC_UNIT, "a.olc", "UNFORMATTED", "OLD", 1530);
    ktr::GET_GSEC_SEC(9, "LOC7");
  });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in GET_GSEC  REC=      16",
                                           "    shell section global No.            9",
                                           "    called from location : LOC7"}))
      << ktr_test::joined(c.lines);
}

// GET_GSEC after another user of unit 34 has set CUR_OLC to no file: it goes by the header of
// the file on the unit, and a file that is no OLC-file stops with a report naming it.
TEST_F(Lookup, GetGsecTakesTheHeaderOfTheFileOnTheUnit) {
  create("a.olc");
  auto c = run([] {
    int n = 0;
    ktr::GET_GSEC_PFH("ROOF", 2, 3, n, "T");
    ktr::olc().cur_olc = -1;
    ktr::GET_GSEC(11, "T");
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::NUMBER), 11);
    EXPECT_EQ(ktr::olc().folc[0], force(1, 11, 1, 0));
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  dir.write("other.dat", std::string(8000, 'x'));
  c = run([] {
    plat::unit_close(ktr::OLC_UNIT);
    ktr::OPEN_DA(ktr::OLC_UNIT, "other.dat", "UNFORMATTED", "OLD", 1530);
    ktr::olc().cur_olc = -1;
    ktr::GET_GSEC(1, "T");
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found on READ OLC-file : " + dir.path() + "/other.dat",
                                           "    the file is damaged or truncated, or it is not an OLC-file"}))
      << ktr_test::joined(c.lines);
}

TEST_F(Lookup, IndexLabelWarnsOfADefinedSection) {
  src.skip_generation = true;
  create("a.olc");
  auto c = run([] {
    int n = 0;
    ktr::GET_GSEC_PFH("WALL", 1, 2, n, "INDEX");   // blank section: no warning
    EXPECT_EQ(ktr::olc().gsec.kind(), 0);
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::SESET), -1);
    ktr::olc().gsec.set_wi(GsecRec::KIND, 1);
    ktr::PUT_GSEC(n, "T");
    const int before = ktr::run_info().warnings;
    ktr::GET_GSEC_PFH("WALL", 1, 2, n, "INDEX");
    EXPECT_EQ(ktr::run_info().warnings, before + 1);
    ktr::GET_GSEC_PFH("WALL", 1, 2, n, "OTHER");
    EXPECT_EQ(ktr::run_info().warnings, before + 1);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  int warnings = 0;
  for (const auto& l : c.lines)
    if (l == "*** WARNING: PART= WALL     FS=    1 HS=    2 is defined twice, ignored!") ++warnings;
  EXPECT_EQ(warnings, 1) << ktr_test::joined(c.lines);
}

TEST_F(Lookup, AFileWithoutLoadsHoldsOnlySectionData) {
  src.loads.clear();
  create("a.olc");
  EXPECT_EQ(ktr::olc_columns(), 0);
  EXPECT_EQ(ktr::olc_open_tables().head.recl(), 1522);
  EXPECT_EQ(ktr::olc_open_tables().lcin.size(), 1u);
  auto c = run([] { ktr::GET_GSEC_SEC(4, "T"); });
  EXPECT_EQ(c.status, -1);
  EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::NUMBER), 4);
}

TEST_F(Lookup, SectionSets) {
  // Name passed over, F range, H range, coordinate range; the first that holds wins.
  ktr::SesetRecord other, byf, byx, all;
  other.name = "WALL"; other.f1 = 1; other.f2 = 9;
  byf.name = "ROOF"; byf.f1 = 3; byf.f2 = 3;
  byx.has_x = 1; byx.xmin = 4; byx.xmax = 4;
  src.seset_ = {other, byf, byx, all};
  create("a.olc");
  auto set_of = [](int f, int h) {
    int n = 0, set = -9;
    ktr::GET_GSEC_PFH("ROOF", f, h, n, "T");
    ktr::SHSEC_SET_FIND(set);
    return set;
  };
  auto c = run([&] {
    EXPECT_EQ(set_of(3, 4), 2);
    EXPECT_EQ(set_of(4, 4), 3);   // x = F = 4
    EXPECT_EQ(set_of(2, 4), 4);
    EXPECT_EQ(ktr::olc().gsec.wi(GsecRec::SESET), 4);   // stored by the generator
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  src.seset_.clear();
  c = run([&] { EXPECT_EQ(set_of(2, 4), 0); });
}

TEST_F(Lookup, FourSectionsThroughAnElementPassAFifthStops) {
  src.shsec_.clear();
  src.elements_per_se = 4;     // sections 1..4 on elements 1..4, 5..8 again, ...
  src.add_part("ROOF", 1, 4, 1, 4);
  create("a.olc");             // 16 sections, four through each element
  src.shsec_.clear();
  src.add_part("ROOF", 1, 17, 1, 1);
  ktr::olc_reset();
  plat::unit_close_all();
  std::filesystem::remove("a.olc");
  statement("OLCFI INI");
  statement("OLCFI NF=a.olc");
  auto c = run([] { ktr::OLC_STATUS(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: too many sections found through a element, max=4",
                                           "           superelement:    1 element:      1",
                                           "           illegal section: PART= ROOF     FS=   17 HS=    1"}))
      << ktr_test::joined(c.lines);
}

// The check of a new file reads its sections in blocks of 128 records: a fifth section through
// an element in the second block stops the run with that section's report, and a check that
// passes over two and a partial third block leaves GSEC_REC on the last section, as one read
// after another does.
TEST_F(Lookup, SectionCheckOverSeveralBlocks) {
  src.shsec_.clear();
  src.elements_per_se = 60;    // element 1 under sections 1, 61, 121, 181, 241, ...
  src.add_part("ROOF", 1, 4, 1, 4);
  create("a.olc");
  struct Case {
    int sections;
    int status;   // 1: the stop, -1: none
  };
  for (const Case& k : {Case{241, 1}, Case{300, 1}, Case{240, -1}}) {
    src.shsec_.clear();
    src.add_part("ROOF", 1, k.sections, 1, 1);
    ktr::olc_reset();
    plat::unit_close_all();
    std::filesystem::remove("a.olc");
    statement("OLCFI INI");
    statement("OLCFI NF=a.olc");
    int last_f = 0;
    auto c = run([&] {
      ktr::OLC_STATUS();
      // The check once more on the file as made, from a blank record.
      ktr::olc().gsec.make_blank();
      ktr::SHSEC_CHE();
      last_f = ktr::olc().gsec.wi(GsecRec::FSEC);
    });
    EXPECT_EQ(c.status, k.status) << k.sections;
    if (k.status == 1) {
      EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: too many sections found through a element, max=4",
                                               "           superelement:    1 element:      1",
                                               "           illegal section: PART= ROOF     FS=  241 HS=    1"}))
          << k.sections << "\n" << ktr_test::joined(c.lines);
    } else {
      EXPECT_EQ(last_f, 240);
    }
  }
}

// The check of the file just made takes the element words its making kept, once, instead of
// reading the sections back: kept words that put a fifth section (13: F 4, H 1) through element 1 stop
// the run naming that section, though the file's own records pass; the next check reads them.
TEST_F(Lookup, TheCheckOfAFileJustMadeTakesTheWordsItsMakingKept) {
  src.shsec_.clear();
  src.elements_per_se = 4;     // sections 1..4 on elements 1..4, 5..8 again, ...
  src.add_part("ROOF", 1, 4, 1, 4);
  create("a.olc");             // 16 sections, four through each element
  ktr::OlcState& s = ktr::olc();
  std::vector<ktr::OlcSectionElems> kept(17);
  auto c = run([&] {
    for (int n = 1; n <= 16; ++n) {
      ktr::GET_GSEC_SEC(n, "TEST");
      kept[static_cast<std::size_t>(n)] = ktr::OlcSectionElems::of(s.gsec);
    }
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(kept[2].internal[0], 2);
  s.cur_olc = 0;               // the capture closed unit 34
  kept[2].internal[0] = 1;     // sections 1, 2, 5, 9 and 13 through element 1
  s.made.file = s.open;
  s.made.elems = kept;
  c = run([] { ktr::SHSEC_CHE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR: too many sections found through a element, max=4",
                                           "           superelement:    1 element:      1",
                                           "           illegal section: PART= ROOF     FS=    4 HS=    1"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(s.made.file, nullptr);
  s.cur_olc = 0;
  c = run([] { ktr::SHSEC_CHE(); });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace olc_test

namespace olc_test {
namespace {

// Stops met only with a damaged table, a vanished file or a failed transfer.
TEST_F(Lookup, StopsOfFailedTransfers) {
  create("a.olc");
  const std::vector<Stop> cases = {
      {"D", [] {
         ktr::PN_OLC()[0].set_wi(7, 100);
         int n; ktr::GET_GSEC_PFH("ROOF", 2, 4, n, "LOC1"); },
       {" ***ERROR found in subr. GET_GSEC_PFH", "    shell section index out of range            101",
        "    legal range is : 1 -    11", "    structural part                          ROOF",
        "    F-section                                     2", "    H-section                                     4",
        "    called from location: LOC1"}},
      {"E", [] {
         int n; ktr::GET_GSEC_PFH("ROOF", 2, 3, n, "LOC2");
         std::filesystem::resize_file("a.olc", 4 * 1530 * 12);
         ktr::GET_GSEC_PFH("WALL", 1, 2, n, "LOC2"); },
       {" ***ERROR found in subr. GET_GSEC_PFH,  REC=     18", "    structural part                          WALL",
        "    shell section index                          11", "    called from location LOC2"}},
      {"H", [] {
         std::filesystem::rename("a.olc", "gone.olc");
         int n; ktr::GET_GSEC_PFH("ROOF", 2, 3, n, "LOC3"); },
       {" ***ERROR found in subr. GET_GSEC_PFH on OPEN file: a.olc",
        "    called from location                         : LOC3"}},
      {"I", [] {
         std::filesystem::rename("a.olc", "gone.olc");
         ktr::GET_GSEC_SEC(1, "LOC4"); },
       {" ***ERROR found in subr. GET_GSEC_SEC on OPEN file: a.olc",
        "    called from location                         : LOC4", "    please contact program responsible"}},
      {"ELEM_RET", [] {
         ktr::GET_GSEC_SEC(1, "T");
         std::array<int, 20> nodes{};
         ktr::ELEM_RET(1, 19, nodes); },
       {" ***ERROR found in ELEM_RET READ, REC=      0", "    FORTRAN file unit No.                  34",
        "    superelement id.                        1", "    internal element No.                   19",
        "    please contact program responsible"}},
      {"PUT_GSEC", [] {
         ktr::GET_GSEC_SEC(1, "T");
         plat::unit_close(ktr::OLC_UNIT);
         plat::OpenSpec req;
         req.path = "a.olc";
         req.status = plat::OpenStatus::Old;
         req.form = plat::Form::Unformatted;
         req.access = plat::Access::Direct;
         req.action = plat::Action::Read;
         req.recl_words = 1530;
         plat::unit_open(ktr::OLC_UNIT, req);
         ktr::PUT_GSEC(2, "LOC5"); },
       {" ***ERROR found in PUT_GSEC  REC=       9", "    called from location : LOC5",
        "    please contact program responsible"}},
      {"PUT_GSEC disk full", [] {
         ktr::GET_GSEC_SEC(1, "T");
         plat::unit_close(ktr::OLC_UNIT);
         ktr::OPEN_DA(ktr::OLC_UNIT, "/dev/full", "UNFORMATTED", "OLD", 1530);
         ktr::PUT_GSEC(2, "LOC8"); },
       {" ***ERROR found in PUT_GSEC  REC=       9", "    called from location : LOC8",
        "    please contact program responsible", "",
        "    Error during writing OLC file. Please check available disk space"}},
      {"GET_GSEC", [] {
         ktr::GET_GSEC_SEC(1, "T");
         std::filesystem::resize_file("a.olc", 4 * 1530 * 12);
         ktr::GET_GSEC(11, "LOC6"); },
       {" ***ERROR found in GET_GSEC  REC=      18", "    shell section index  :             11",
        "    called from location : LOC6"}},
  };
  const auto pristine = file_bytes("a.olc");
  const std::string no_full_device = testsupport::full_device_missing();
  for (const auto& k : cases) {
    // The full-disk case needs the full device (where the machine has none, that case only is left out).
    if (std::string_view(k.what) == "PUT_GSEC disk full" && !no_full_device.empty()) {
      std::printf("[  SKIPPED ] %s: %s\n", k.what, no_full_device.c_str());
      continue;
    }
    ASSERT_TRUE(attach("a.olc"));
    auto c = run(k.call);
    EXPECT_EQ(c.status, 1) << k.what;
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.lines)) << k.what << "\n" << ktr_test::joined(c.lines);
    std::filesystem::remove("gone.olc");
    std::ofstream(std::string("a.olc"), std::ios::binary).write(pristine.data(), static_cast<std::streamsize>(pristine.size()));
  }
}

// The read-ahead of the range reads set for one test, the default restored after it.
struct ReadAhead {
  explicit ReadAhead(int mode) { ktr::olc_range_read_ahead() = mode; }
  ~ReadAhead() { ktr::olc_range_read_ahead() = -1; }
};

// A range read in blocks sees the records the look-up of one section sees, in the order F
// outer, H inner: whole H ranges (one run over several F, blocks of 128 across F boundaries,
// the last one partial), part of the H range (a run per F), one section; GSEC_REC and FOLC
// hold the last section. Without read-ahead, with every second block read ahead on one thread
// and with every block read ahead on two and on four (a long range: more blocks than the ring
// has slots, also for every second block, the last one partial).
TEST_F(Lookup, RangeReadSeesWhatTheSingleLookupSees) {
  src.elements_per_se = 2400;   // one section through each element
  src.add_part("LONG", 1, 1100, 1, 2);   // sections 12 .. 2211: 18 blocks, the last of 24
  create("a.olc");
  for (const int mode : {0, 1, 2, 4}) {
  const ReadAhead ahead(mode);
  struct Range {
    const char* part;
    int f1, f2, h1, h2;
  };
  const std::vector<Range> ranges = {{"ROOF", 2, 4, 3, 5},  {"ROOF", 3, 4, 4, 5},   {"ROOF", 4, 4, 5, 5},
                                     {"WALL", 1, 1, 1, 2},  {"LONG", 1, 1100, 1, 2}, {"LONG", 2, 1099, 2, 2},
                                     {"LONG", 64, 65, 1, 2}, {"ROOF", 3, 2, 3, 5}};
  for (const Range& r : ranges) {
    const std::string what = "read-ahead " + std::to_string(mode) + " " + std::string(r.part) + " " + std::to_string(r.f1) + "-" + std::to_string(r.f2) + " " +
                             std::to_string(r.h1) + "-" + std::to_string(r.h2);
    ktr::olc().cur_olc = 0;   // each capture closes unit 34
    auto c = run([&] {
      std::vector<std::array<int, 2>> at;
      std::vector<GsecRec> got;
      ktr::GET_GSEC_PFH_RANGE(
          r.part, r.f1, r.f2, r.h1, r.h2,
          [&](int f, int h, const ktr::GsecWords& g) {
            at.push_back({f, h});
            std::memcpy(got.emplace_back().w.data(), g.w, 4 * ktr::GSEC_WORDS);
          },
          "T");
      const GsecRec last = ktr::olc().gsec;
      const float last_force = ktr::olc().folc[0];
      std::size_t k = 0;
      int n = 0;
      for (int f = r.f1; f <= r.f2; ++f)
        for (int h = r.h1; h <= r.h2; ++h, ++k) {
          ASSERT_LT(k, at.size()) << what;
          EXPECT_EQ(at[k], (std::array<int, 2>{f, h})) << what;
          ktr::GET_GSEC_PFH(r.part, f, h, n, "T");
          EXPECT_EQ(got[k].wi(GsecRec::FSEC), f) << what;
          EXPECT_EQ(got[k].wi(GsecRec::HSEC), h) << what;
          EXPECT_TRUE(got[k].w == ktr::olc().gsec.w) << what << " F " << f << " H " << h;
        }
      EXPECT_EQ(k, at.size()) << what;
      if (k > 0) {
        EXPECT_TRUE(last.w == ktr::olc().gsec.w) << what;
        EXPECT_EQ(last_force, force(1, n, 1, 0)) << what;
      }
    });
    ASSERT_EQ(c.status, -1) << what << " read-ahead " << mode << "\n" << ktr_test::joined(c.lines);
  }
  }
}

// A block whose read fails is read again section by section: the sections before the failing
// record are seen, and the stop is the single look-up's, naming the record and the section.
TEST_F(Lookup, RangeReadOfAShortFileStopsAtTheFirstMissingSection) {
  create("a.olc");
  std::filesystem::resize_file("a.olc", 4 * 1530 * 12);   // sections 1 .. 5 (records 8 .. 12)
  int seen = 0;
  auto c = run([&] {
    ktr::GET_GSEC_PFH_RANGE("ROOF", 2, 4, 3, 5, [&](int, int, const ktr::GsecWords&) { ++seen; }, "LOC9");
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(seen, 5);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in subr. GET_GSEC_PFH,  REC=     13",
                                           "    structural part                          ROOF",
                                           "    F-section                                     3",
                                           "    H-section                                     5",
                                           "    shell section index                           6",
                                           "    called from location LOC9"}))
      << ktr_test::joined(c.lines);
}

// A file cut short inside a long range: the sections before the cut are seen and the stop is
// the single look-up's, with the blocks read here, half of them ahead on one thread or all on
// two or four, whichever block the cut falls in (blocks of sections 12 .. 139, 140 .. 267,
// 268 .. 395, .., 1036 .. 1163 in the ring's first slot again, .., the last one 2188 .. 2211,
// the first slot again for every second block), at a record's end or inside a record.
TEST_F(Lookup, RangeReadOfAFileCutInsideALongRangeStopsAsWithoutReadAhead) {
  src.elements_per_se = 2400;
  src.add_part("LONG", 1, 1100, 1, 2);   // sections 12 .. 2211, records n + 8
  create("a.olc");
  const auto pristine = file_bytes("a.olc");
  struct Cut {
    long long bytes;
    int seen;   // sections seen before the stop
  };
  const long long rec = 4 * 1530;
  const std::vector<Cut> cuts = {{rec * (200 + 8), 200 - 11}, {rec * (200 + 7) + 100, 199 - 11}, {rec * (280 + 8), 280 - 11},
                                 {rec * (650 + 8), 650 - 11},  {rec * (660 + 7) + 100, 659 - 11}, {rec * (1100 + 8), 1100 - 11},
                                 {rec * (2200 + 8), 2200 - 11}, {rec * (2195 + 7) + 100, 2194 - 11}};
  for (const Cut& cut : cuts) {
    std::vector<std::string> plain;
    for (const int mode : {0, 1, 2, 4}) {
      const ReadAhead ahead(mode);
      std::ofstream(std::string("a.olc"), std::ios::binary).write(pristine.data(), static_cast<std::streamsize>(pristine.size()));
      ASSERT_TRUE(attach("a.olc"));
      std::filesystem::resize_file("a.olc", static_cast<std::uintmax_t>(cut.bytes));
      int seen = 0;
      const auto c = run([&] { ktr::GET_GSEC_PFH_RANGE("LONG", 1, 1100, 1, 2, [&](int, int, const ktr::GsecWords&) { ++seen; }, "LOC9"); });
      const std::string what = "cut " + std::to_string(cut.bytes) + " read-ahead " + std::to_string(mode);
      EXPECT_EQ(c.status, 1) << what;
      EXPECT_EQ(seen, cut.seen) << what;
      EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found in subr. GET_GSEC_PFH,  REC= " + ktr::olc_i(6, cut.seen + 12 + 8),
                                               "    structural part                          LONG",
                                               "    called from location LOC9"}))
          << what << "\n" << ktr_test::joined(c.lines);
      // The report up to the end of the run (the file status after it names times).
      const auto end = std::find(c.lines.begin(), c.lines.end(), " Kestrun execution finished due to found error");
      const std::vector<std::string> report(c.lines.begin(), end);
      if (mode == 0) plain = report;
      else EXPECT_EQ(report, plain) << what;
    }
  }
}

}  // namespace
}  // namespace olc_test
