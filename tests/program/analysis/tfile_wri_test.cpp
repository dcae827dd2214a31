// TFILE_WRI (the T-file rebuilt from the card files) and LFILE_APP (the L-file merged into the
// T-file): the order of the rebuilt file, the end card, and that a stop leaves the old files.
#include <filesystem>

#include "program/analysis/analysis_loads.h"
#include "tests/program/analysis/analysis_fixture.h"

namespace ana_test {
namespace {

using namespace ktr;

// Shared by both groups of tests. A captured status of -1 stands for a run that came to its end,
// and 1 for one that stopped with an error.
class TfileWri : public AnalysisTest {
 protected:
  // No file but those the test wrote: no new file left beside the T-file.
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    // The iterator does not go into subfolders and gives the names in no fixed order, hence the
    // sort before the lists are compared.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().extension() != ".NLI" && e.path().filename() != "SCRATCH" && e.path().filename() != "listing.txt")
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Leaves the text both as the T-file and expanded into the card files, so that a following
  // TFILE_WRI has an old file to replace.
  ktr_test::Captured expand(const std::string& text) {
    tfile(text);
    return run([] { TFILE_EXP(); });
  }
  static void add(CardFileId f, const std::string& name) {
    Card c;
    c.set_name(name);
    card_append(f, c, "test");
  }
};

// MORSSEL stands before BNLOAD here but after it in the rebuilt file, so a plain copy of the input
// would fail the test. The eight values of BNLOAD take two cards, a head and a continuation.
const std::string kModel = cards("IDENT", {1, 1, 0, 0}) + cards("GNODE", {101, 1, 6, 0}) + cards("GNODE", {102, 2, 6, 0}) +
                           cards("GCOORD", {1, 0, 0, 0}) + cards("GCOORD", {2, 1, 0, 0}) +
                           cards("MORSSEL", {9, 1, 0, 0}) + cards("BNLOAD", {1, 0, 0, 0, 2, 6, 1, 0}) +
                           cards("IEND", {5, 0, 0, 0});

TEST_F(TfileWri, TheRebuiltFileHoldsTheCardFilesInTheirOrder) {
  ASSERT_EQ(expand(kModel).status, -1);
  GENER_APP();
  LCASE_APP();
  add(CARD_LCOMB, "LCOMBCRD");
  add(CARD_TPLOA, "TPLOACRD");
  add(CARD_WPLOA, "WPLOACRD");
  // One card was added to each of these two files, and the counts must agree with that.
  card_count(CARD_TPLOA) = card_count(CARD_WPLOA) = 1;
  // Both modes work from the same card files, so the second pass also shows that the first one
  // left them usable.
  for (int mode : {1, 2}) {
    auto c = run([mode] { TFILE_WRI(mode); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    EXPECT_FALSE(plat::unit_is_open(TFILE_UNIT));
    const std::vector<std::string> t = raw_lines(dir.read("T1.FEM"));
    std::vector<std::string> want = {c72(cards("IDENT", {1, 1, 0, 0})), c72(cards("GNODE", {101, 1, 6, 0})),
                                     c72(cards("GNODE", {102, 2, 6, 0})), c72(cards("GCOORD", {1, 0, 0, 0})),
                                     c72(cards("GCOORD", {2, 1, 0, 0}))};
    // The modes differ in the load part only: mode 1 gives the BNLOAD record, mode 2 the LCOMB
    // card in the same place.
    if (mode == 1) {
      const std::vector<std::string> load = raw_lines(cards("BNLOAD", {1, 0, 0, 0, 2, 6, 1, 0}));
      want.insert(want.end(), load.begin(), load.end());
    } else {
      want.push_back(c72("LCOMBCRD"));
    }
    want.push_back(c72("TPLOACRD"));
    want.push_back(c72("WPLOACRD"));
    const std::vector<std::string> deck = raw_lines(cards("MORSSEL", {9, 1, 0, 0}));
    want.insert(want.end(), deck.begin(), deck.end());
    want.push_back(c72(cards("IEND", {5, 0, 0, 0})));
    EXPECT_EQ(t, want) << mode;
  }
  EXPECT_EQ(files(), (std::vector<std::string>{"T1.FEM"}));
}

TEST_F(TfileWri, EmptyCardFilesGiveTheEndCardAloneAndNoIendAPlainOne) {
  ASSERT_EQ(expand(cards("TDLOAD", {1, 0, 0, 0})).status, -1);
  // With the counts at zero the TDLOAD card just expanded must not come back, although its card
  // file was filled.
  card_counts_reset();
  auto c = run([] { TFILE_WRI(1); });
  ASSERT_EQ(c.status, -1);
  EXPECT_EQ(raw_lines(dir.read("T1.FEM")), (std::vector<std::string>{c72("IEND")}));
  // Now the T-file has an IEND card, and that card is expected back instead of the plain one.
  ASSERT_EQ(expand(iend()).status, -1);
  c = run([] { TFILE_WRI(1); });
  EXPECT_EQ(raw_lines(dir.read("T1.FEM")), (std::vector<std::string>{c72(iend())}));
}

TEST_F(TfileWri, AFailedRecordReadLeavesTheOldTfile) {
  // Two GNODE cards and one GCOORD card: record 6 of GCORD.NLI does not exist.
  const std::string t = cards("GNODE", {1, 1, 6, 0}) + cards("GNODE", {2, 2, 6, 0}) + cards("GCOORD", {1, 0, 0, 0}) + iend();
  ASSERT_EQ(expand(t).status, -1);
  auto c = run([] { TFILE_WRI(1); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                           "    file unit No.                  =     44",
                                           "    file record No.                =      6"}))
      << ktr_test::joined(c.lines);
  // Compared as whole text, not by lines, so even a rewrite with the same cards but other spacing
  // would show.
  EXPECT_EQ(dir.read("T1.FEM"), t);
  EXPECT_EQ(files(), (std::vector<std::string>{"T1.FEM"}));
}

class LfileApp : public TfileWri {
 protected:
  // Only the L-file's name is handed over; LFILE_APP has to derive the T-file's name from it. A
  // second call in one test writes both files anew.
  ktr_test::Captured merge(const std::string& t, const std::string& l, const std::string& lname = "L1.FEM") {
    dir.write(with_first_letter(lname, 'T'), t);
    dir.write(lname, l);
    rfile_data().lfile = lname;
    return run([] { LFILE_APP(); });
  }
};

const std::string kT = cards("GNODE", {1, 1, 6, 0}) + "GCOORD  line of 80 columns is copied as it stands: 345678901234567890\n" +
                       cards("IEND", {7, 0, 0, 0}) + cards("GNODE", {2, 2, 6, 0});

TEST_F(LfileApp, SupportedLoadRecordsGoInFrontOfTheEndCard) {
  // BNTEMP stops the merge when it is read (see AStopLeavesBothFiles), so status -1 proves that
  // reading ended at IEND.
  const std::string l = cards("", {9, 9, 9, 9}) +                        // before any record: skipped
                        cards("BNLOAD", {1, 0, 0, 0, 2, 6, 1, 0}) +
                        cards("GNODE", {5, 5, 6, 0}) + cards("", {8, 8, 8, 8}) +   // skipped with its card
                        cards("BGRAV", {2, 0, 0, 0, 0, 0, -9.81, 0}) + cards("IEND", {3, 0, 0, 0}) +
                        cards("BNTEMP", {1, 0, 0, 0});                     // after IEND: never read
  auto c = merge(kT, l);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  std::vector<std::string> want = {raw_lines(kT)[0], raw_lines(kT)[1]};
  // Both files have an IEND card here, and the one of the L-file (3) is kept, not that of the
  // T-file (7).
  for (const std::string& s : raw_lines(cards("BNLOAD", {1, 0, 0, 0, 2, 6, 1, 0}) +
                                        cards("BGRAV", {2, 0, 0, 0, 0, 0, -9.81, 0}) + cards("IEND", {3, 0, 0, 0})))
    want.push_back(s);
  EXPECT_EQ(raw_lines(dir.read("T1.FEM")), want);
  // After a good merge the L-file is gone and the T-file stays open on its unit, whereas TFILE_WRI
  // closes it.
  EXPECT_FALSE(dir.exists("L1.FEM"));
  EXPECT_EQ(rfile_data().tfile.view(), "T1.FEM");
  EXPECT_TRUE(plat::unit_is_open(TFILE_UNIT));
  EXPECT_EQ(files(), (std::vector<std::string>{"T1.FEM"}));
}

TEST_F(LfileApp, AFileWithoutIendEndsWithTheOthersEndCard) {
  // The L-file ends without IEND: the T-file's IEND card closes the merged file.
  auto c = merge(kT, cards("BNLOAD", {1, 0, 0, 0, 2, 6, 1, 0}));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  std::vector<std::string> t = raw_lines(dir.read("T1.FEM"));
  EXPECT_EQ(t.back(), raw_lines(kT)[2]);
  // Two lines of kT before its IEND, two BNLOAD cards and the end card: 2 + 2 + 1 = 5.
  EXPECT_EQ(t.size(), 5u);
  // Neither file has one: a plain IEND card.
  c = merge(cards("GNODE", {1, 1, 6, 0}), cards("BGRAV", {1, 0, 0, 0}));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  t = raw_lines(dir.read("T1.FEM"));
  EXPECT_EQ(t.back(), c72("IEND"));
  // Only general records and no IEND: the T-file as it was.
  c = merge(kT, cards("GNODE", {9, 9, 6, 0}));
  ASSERT_EQ(c.status, -1);
  const std::vector<std::string> old = raw_lines(kT);
  // The first three lines, up to and with IEND; the GNODE card behind it is dropped even when no
  // load is added.
  EXPECT_EQ(raw_lines(dir.read("T1.FEM")), std::vector<std::string>(old.begin(), old.begin() + 3));
}

TEST_F(LfileApp, ANameWithAFolderGetsItsTInTheFilePart) {
  // The folder must exist before merge() writes into it. Its name has a dot and its own first
  // letter, so the T must replace the letter after the slash.
  std::filesystem::create_directory(dir.path() + "/run.1");
  auto c = merge(kT, cards("BGRAV", {1, 0, 0, 0}) + iend(), "run.1/L7.FEM");
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(rfile_data().tfile.view(), "run.1/T7.FEM");
  EXPECT_FALSE(dir.exists("run.1/L7.FEM"));
  // Two lines of kT, one BGRAV card (four values need no continuation) and IEND.
  EXPECT_EQ(raw_lines(dir.read("run.1/T7.FEM")).size(), 4u);
}

TEST_F(LfileApp, AStopLeavesBothFiles) {
  // The supported BNLOAD comes first, so the stop falls after a record was already accepted, and
  // still nothing of it may show in the T-file.
  const std::string l = cards("BNLOAD", {1, 0, 0, 0, 2, 6, 1, 0}) + cards("BNTEMP", {1, 0, 0, 0}) + iend();
  auto c = merge(kT, l);
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR found when reading L-file",
                                           "   this load type is not implemented yet :BNTEMP"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(dir.read("T1.FEM"), kT);
  EXPECT_EQ(dir.read("L1.FEM"), l);
  EXPECT_EQ(files(), (std::vector<std::string>{"L1.FEM", "T1.FEM"}));
  // A missing T-file.
  std::filesystem::remove(dir.path() + "/T1.FEM");
  // Called directly, since merge() would write the T-file again; the L-file's name is still set
  // from the first run.
  c = run([] { LFILE_APP(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR when opening T-file : T1.FEM"})) << ktr_test::joined(c.lines);
  EXPECT_TRUE(dir.exists("L1.FEM"));
}

}  // namespace
}  // namespace ana_test
