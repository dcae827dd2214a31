// DECAS_CHE: every message as a table of in-process cases, and the counts of the design cases
// with the version sets it completes.
#include <gtest/gtest.h>

#include <map>

#include "program/common/check_tables.h"
#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/common/tight.h"
#include "program/common/fatigue_data.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/rerov.h"
#include "program/loadcases/stfor.h"
#include "tests/program/loadcases/eval_fixture.h"

// The crack-width and TIGHT tables of these tests hold records of the given identities; STFOR
// sets come from STFOR statements.
namespace {
// Emptying comes first, so the table ends up with exactly the given identities, and an empty list
// just clears it. Only `id` is set here, which is enough for checks that look a record up by its
// identity.
template <class Rec>
void fill(ktr::StatTable<Rec>& t, const std::vector<int>& ids) {
  t.ini();
  for (int id : ids) t.append().id = id;
}
// Replaces the contents of one table and leaves the other three alone, so a case can combine
// several calls.
void set_ids(ktr::CheckTable t, const std::vector<int>& ids) {
  switch (t) {
    case ktr::CheckTable::crwns: fill(ktr::crwns_table(), ids); break;
    case ktr::CheckTable::crwec: fill(ktr::crwec_table(), ids); break;
    case ktr::CheckTable::crwos: fill(ktr::crwos_table(), ids); break;
    case ktr::CheckTable::tight: fill(ktr::tight_table(), ids); break;
  }
}
// Uses the empty-list case of set_ids for all four tables.
void clear_tables() {
  for (auto t : {ktr::CheckTable::crwns, ktr::CheckTable::crwec, ktr::CheckTable::crwos, ktr::CheckTable::tight})
    set_ids(t, {});
}
}  // namespace

namespace ktr {
namespace {

using lctest::EvalRun;

// Fixture that gives each test the same small set of loads and combinations. The tests then feed
// DECAS statements to check() and look at either the listing or the counts.
class DecasChe : public EvalRun {
 protected:
  void SetUp() override {
    EvalRun::SetUp();
    prepare();
  }
  // prepare() does not touch the check tables, the STFOR sets, the FACOM records, the design code
  // or the strain flag, so they are put back here. Otherwise a FACOM record naming fatigue case 3,
  // for example, would still be there for the next test. The base class is torn down last.
  void TearDown() override {
    clear_tables();
    testing::statement("STFOR INI");
    FACOM_SETS().clear();
    // Counts relies on this code without setting it: it fills the CRWNS table for its DCW=7.
    set_D_COD(DCOD_NS3473);
    DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 0;
    EvalRun::TearDown();
  }
  // OLC 1 ordinary, OLC 2 a wave; the combinations: 1 ordinary, 2 a wave, 3 with an ELC term,
  // 5 with a TYP=F term; 4 is not defined.
  void prepare() {
    // The reset must come before the OLC list and the combinations, since it drops both.
    // EveryMessage calls this function again for every case.
    lctest::reset();
    lctest::set_olc_list({{1, 0}, {2, 1}});
    // Counts compares these entries with exact numbers, so they must start from zero.
    LS_COUNTS().fill(0);
    // BAS 4 is a gap below the highest identity, which gives an undefined BAS that is still in
    // range. BAS 6 reaches a TYP=F term only through BAS 5. REROV defines A and C but not B, so a
    // reference to AB passes its first letter and fails on the second.
    combinations({"BASCO ID=1 OLC=1", "BASCO ID=2 OLC=2", "BASCO ID=3 ELC=1", "BASCO ID=5 TYP=F OLC=1", "BASCO ID=6 BAS=5",
                  "REROV ID=A BAS=1", "REROV ID=C BAS=1"});
  }
  // Status -1 means the run came through without a stop. If reading the statements already stops,
  // that capture is returned and DECAS_CHE is not called; otherwise the caller sees only the
  // listing of DECAS_CHE, without the output of the statements.
  ktr_test::Captured check(const std::vector<std::string>& lines, int mode = 1) {
    ktr_test::Captured r = lctest::run_lines(lines);
    if (r.status != -1) return r;
    return ktr_test::capture_listing([mode] { DECAS_CHE(mode); });
  }
};

// Each case is built to get past the earlier checks and stop at the one it names. For example,
// ILC=1-2 with only INPLC 1 defined passes 1 and must report 2.
TEST_F(DecasChe, EveryMessage) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> want;
    // The cases with mode 2 expect the messages on FEM analysis; all others use mode 1.
    int mode = 1;
    // The code decides which crack-width table DCW is looked up in, so a case that needs another
    // table must name its code.
    DesignCode code = DCOD_NS3473;
  };
  const std::string free_bas4 = "  ***ERROR: BAS           4 is referenced in a DECAS statement";
  // Some cases fix the order of the checks. ELC=99 does not exist, yet in mode 2 the FEM message
  // must come first. BAS=0 must stop even with EMP=, whereas an undefined BAS within the range is
  // skipped with EMP=, as Counts shows. The lines of a message are compared with their exact
  // blanks, which differ from one message to the next.
  const std::vector<Case> cases = {
      {"no WPARE", {"DECAS LS=ULS DWP=3 OLC=1"},
       {" ***ERROR: DWP is referenced in a DECAS statement,", "           but no WPARE statements are found"}},
      {"DWP not found", {"WPARE ID=2 WC=1", "DECAS LS=ULS DWP=3 OLC=1"},
       {" ***ERROR: DWP is referenced in a DECAS statement", "           but could not be found      3"}},
      {"CRW without DCW", {"DECAS LS=CRW OLC=1"},
       {" ***ERROR: CRW is specified in a DECAS statement", "           but DCW=ide could not be found"}},
      {"no CRWEC", {"DECAS LS=CRW DCW=4 OLC=1"},
       {" ***ERROR: DCW is referenced in a DECAS statement,", "           but no CRWEC statements are found"}, 1, DCOD_EC2},
      {"DCW not found", {"DECAS LS=CRW DCW=4 OLC=1"},
       {" ***ERROR: DCW is referenced in a DECAS statement", "           but could not be found      4"}, 1, DCOD_QVR},
      {"no TIGHT", {"DECAS LS=CRW DCW=7 DTC=2 OLC=1"},
       {" ***ERROR: DTC is referenced in a DECAS statement,", "           but no TIGHT statements are found"}},
      {"DTC not found", {"DECAS LS=CRW DCW=7 DTC=3 OLC=1"},
       {" ***ERROR: DTC is referenced in a DECAS statement", "           but could not be found      3"}, 1, DCOD_QVR},
      {"no STFOR", {"DECAS LS=ULS STL=2 OLC=1"},
       {" ***ERROR: STL is referenced in a DECAS statement,", "           but no STFOR statements are found"}},
      {"STL=0", {"DECAS LS=ULS STL=0 OLC=1"},
       {" ***ERROR: STL is referenced in a DECAS statement", "           but could not be found      0"}, 1, DCOD_QVR},
      {"ILC for FLS", {"DECAS LS=FLS ILC=1"},
       {" ***ERROR: ILC is referenced in a DECAS statement as a fatigue design case:",
        "           only BAS combinations are legal for FLS"}},
      {"ELC for FLS", {"DECAS LS=FLS ELC=1"},
       {" ***ERROR: ELC is referenced in a DECAS statement as a fatigue design case:"}},
      {"ILC in FE analyses", {"DECAS LS=ULS ILC=1"},
       {" ***ERROR: ILC is referenced in a DECAS statement,", "           illegal when FEM-analysis"}, 2},
      {"OLC in FE analyses", {"DECAS LS=ULS OLC=1"},
       {" ***ERROR: OLC is referenced in a DECAS statement,", "           illegal when FEM-analysis",
        "           please use BAS combinations"}, 2},
      {"ELC in FE analyses before any number", {"DECAS LS=ULS ELC=99"},
       {" ***ERROR: ELC is referenced in a DECAS statement,", "           illegal when FEM-analysis"}, 2},
      {"PLC in FE analyses", {"DECAS LS=ULS PLC=1"},
       {" ***ERROR: PLC is referenced in a DECAS statement", "           illegal when FEM-analysis",
        "           please use BAS combinations"}, 2},
      {"ILC with phases", {"DECAS LS=ULS PHA=0 ILC=1"},
       {" ***ERROR: wave phases are referenced in a DECAS statement", "           for ILC-load : illegal"}},
      {"no INPLC", {"DECAS LS=ULS ILC=1"},
       {" ***ERROR: ILC is referenced in a DECAS statement,", "           but no INPLC statements are found !"}},
      {"ILC not defined", {"INPLC ID=1 N1=1", "DECAS LS=ULS ILC=1-2"},
       {" ***ERROR: ILC     2 is referenced in a DECAS statement", "           but is not defined !"}},
      {"OLC does not exist", {"DECAS LS=ULS OLC=3"},
       {"***ERROR: OLC referenced in a DECAS statement :      3", "          does not exist!"}},
      {"ordinary OLC with phases", {"DECAS LS=ULS PHA=0 OLC=1"},
       {"  ***ERROR: OLC           1 is referenced  in a DECAS statement",
        "           with wave phases : this is not a wave load!"}},
      {"wave OLC without phases", {"DECAS LS=ULS OLC=2"},
       {"  ***ERROR: OLC           2 is referenced  in a DECAS statement",
        "           without wave phases : this is a wave load!"}},
      {"ELC version not in REROV", {"DECAS LS=ULS ELC=1:AB"},
       {" ***ERROR: ELC is referenced in a DECAS statement", "           with the version letter  : B",
        "           this version is not defined in a REROV statement !"}},
      // REROV INI releases the versions with their records: A is no version after it.
      {"ELC version released by REROV INI", {"REROV INI", "REROV ID=C BAS=1", "DECAS LS=ULS ELC=1:A"},
       {" ***ERROR: ELC is referenced in a DECAS statement", "           with the version letter  : A",
        "           this version is not defined in a REROV statement !"}},
      {"ELC does not exist", {"DECAS LS=ULS ELC=5"},
       {"***ERROR: ELC referenced in a DECAS statement :      5", "          does not exist !"}},
      {"ordinary ELC with phases", {"DECAS LS=ULS PHA=0 ELC=1"},
       {"  ***ERROR: ELC           1 is referenced  in a DECAS statement",
        "           with wave phases : this is not a wave load !"}},
      {"wave ELC without phases", {"DECAS LS=ULS ELC=2"},
       {"  ***ERROR: ELC           2 is referenced  in a DECAS statement",
        "           without wave phases : this is a wave load !"}},
      {"BAS out of range even with EMP=", {"DECAS LS=ULS EMP= BAS=0"},
       {"  ***ERROR: BAS           0 is referenced in a DECAS statement", "           could not be found !",
        "           please check the BASCO and DECAS statements"}},
      {"BAS not defined", {"DECAS LS=ULS BAS=1,4"},
       {free_bas4, "           could not be found !", "           check the BASCO and DECAS statements"}},
      {"BAS version not in REROV", {"DECAS LS=ULS BAS=3:AB"},
       {"  ***ERROR: BAS           3 is referenced in a DECAS statement",
        "           with version letter referenced : B", "           this version is not defined in a REROV statement !"}},
      {"BAS without ELC but with letters", {"DECAS LS=ULS BAS=1:A"},
       {"  ***ERROR: BAS           1is referenced in a DECAS statement", "           with version letters",
        "           no ELC are involved in this BAS !"}},
      {"non-wave BAS for FLS", {"DECAS LS=FLS BAS=1"},
       {"  ***ERROR: BAS           1 is referenced  in a DECAS statement as a fatigue design case:",
        "                  this BAS has no wave phases!"}},
      {"non-wave BAS with phases", {"DECAS LS=ULS PHA=0 BAS=1"},
       {"  ***ERROR: BAS           1 is referenced  in a DECAS statement", "           with wave phases: illegal!"}},
      {"wave BAS without phases", {"DECAS LS=ULS BAS=2"},
       {"  ***ERROR: BAS           2 is referenced  in a DECAS statement", "           without wave phases : illegal !"}},
      {"no TELOC", {"DECAS LS=ULS PLC=1"},
       {" ***ERROR: PLC is referenced in a DECAS statement", "           no TELOC statements are defined !"}},
      {"PLC unknown", {"TELOC ID=1", "DECAS LS=ULS PLC=1-2"},
       {"  ***ERROR: PLC            2 is referenced  in a DECAS statement", "           does not exist !"}},
      {"no BRSEC", {"DECAS LS=ULS BLC=1"},
       {" ***ERROR: BLC is referenced in a DECAS statement,", "           but no BRSEC statement is found"}},
      {"no BRFOR", {"BRSEC BS=1 OLC=1", "DECAS LS=ULS BLC=1"},
       {" ***ERROR: BLC is referenced in a DECAS statement,", "           but no BRFOR statements are found"}},
      {"BLC not defined", {"BRSEC BS=1 OLC=1", "BRFOR ID=5 BS=1", "DECAS LS=ULS BLC=5-6"},
       {" ***ERROR: BLC     6 is referenced in a DECAS statement", "           but is not defined !"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may change the basis itself, as the one with REROV INI does, so the common loads and
    // combinations are rebuilt each time.
    prepare();
    set_D_COD(c.code);
    // The "no ... statements are found" cases need empty tables, so everything is cleared before
    // the few cases below fill some of them.
    clear_tables();
    testing::statement("STFOR INI");
    // These cases ask for an identity that is missing from a table that is not empty: DCW=4
    // against 7, DTC=3 against 2 and STL=0 against 1. With empty tables the message would be the
    // "no statements" one instead. DCW=7 is present so that the DTC case gets past the crack-width
    // check.
    if (c.code == DCOD_QVR) {
      set_ids(CheckTable::crwos, {7});
      set_ids(CheckTable::tight, {2});
      testing::statement("STFOR ID=1");
    }
    // This case runs with the default code and must find DCW=7 before it can fail on the empty
    // TIGHT table. It is picked by its text, so renaming the case in the table means changing this
    // line too.
    if (std::string(c.what) == "no TIGHT") set_ids(CheckTable::crwns, {7});
    ktr_test::Captured r = check(c.lines, c.mode);
    // Status 1 is the error stop; a case that only printed its message and went on would have -1.
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> want = c.want;
    // Each message is preceded by an empty line, added here once instead of in every case.
    want.insert(want.begin(), "");
    EXPECT_TRUE(ktr_test::in_order(r.lines, want)) << ktr_test::joined(r.lines);
    // Tables filled by the statements of one case must be empty for the next. The cases without
    // INPLC, TELOC or BRFOR records depend on it, whatever their position in the list.
    for (const char* s : {"WPARE INI", "INPLC INI", "TELOC INI", "BRSEC INI", "BRFOR INI"}) testing::statement(s);
  }
}

// These cases need less than prepare() supplies, or something on top of it, so each block sets up
// its own state.
TEST_F(DecasChe, NoBascoAndNoRerovAndFatigueCases) {
  // OLC 1 exists but there is no combination at all, which is a different message from a BAS that
  // is missing among defined ones.
  lctest::reset();
  lctest::set_olc_list({{1, 0}});
  ktr_test::Captured r = check({"DECAS LS=ULS BAS=1"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " ***ERROR: BAS is referenced in a DECAS statement",
                                          "           no BAS-combinations are defined !"}));
  // BAS 1 is defined, so the check gets as far as the version letter and finds no REROV statement
  // to look it up in.
  lctest::reset();
  lctest::set_olc_list({{1, 0}});
  combinations({"BASCO ID=1 OLC=1"});
  r = check({"DECAS LS=ULS BAS=1:A"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " ***ERROR: BAS referenced in a DECAS statement", "           with version letters",
                                          "           no REROV-statements are defined !"}));
  // No OLC list follows this reset, so OLC=1 fails on missing results and not on its number.
  lctest::reset();
  r = check({"DECAS LS=ULS OLC=1"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " ***ERROR: OLC is referenced in a DECAS statement",
                                          "           no OLC-results are available !"}));
  // With an OLC list but no REROV statement, the ELC message names REROV. The next block leaves
  // out the list as well, and then the missing results are reported first.
  lctest::reset();
  lctest::set_olc_list({{1, 0}});
  r = check({"DECAS LS=ULS ELC=1"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " ***ERROR: ELC referenced in a DECAS statement",
                                          "           no REROV statements are available !"}));
  lctest::reset();
  r = check({"DECAS LS=ULS ELC=1"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " ***ERROR: ELC referenced in a DECAS statement",
                                          "           no OLC/ELC-results are available !"}));
  // A FACOM record that names fatigue case 3 while two exist.
  prepare();
  // Each of the two FLS statements below makes one fatigue case, so case 3 is one past the last.
  FACOM_SETS() = {{1, 3}};
  r = check({"DECAS LS=FLS PHA=0 BAS=2", "DECAS LS=FLS PHA=0 BAS=2"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " ***ERROR: fatigue case      3 is referenced in FACOM statement",
                                          "           but is not defined in input"}))
      << ktr_test::joined(r.lines);
  // FLS with more than two letters.
  prepare();
  // With B added, all three letters of ABC are defined, and BAS 9 is a wave through ELC 2. Nothing
  // but the number of letters is then left to object to.
  testing::statement("REROV ID=B BAS=1");
  combinations({"BASCO ID=9 ELC=2"});
  r = check({"DECAS LS=FLS PHA=0 BAS=9:ABC"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", "  ***ERROR: BAS           9 is referenced  in a DECAS statement",
                                          "           with more than two version letters : illegal!"}))
      << ktr_test::joined(r.lines);
}

// Runs one valid set of statements through DECAS_CHE and compares all the counts, then a second
// set to show that the strain flag is raised and the design cases are counted afresh.
TEST_F(DecasChe, Counts) {
  set_ids(CheckTable::crwns, {7});
  // BAS 7 and 8 are further waves, so that the FLS statement can mix a single number with a range.
  combinations({"BASCO ID=7 OLC=2", "BASCO ID=8 OLC=2"});
  ktr_test::Captured r = check({"DECAS LS=ULS EMP= BAS=1,4", "DECAS LS=SLS PHA=ALL OLC=2", "DECAS LS=FLS PHA=0,90 BAS=2,7-8",
                                "DECAS LS=ULS ELC=1", "DECAS LS=CRW DCW=7 BAS=3", "DECAS LS=ULS PHA=0,180 BAS=2"});
  // The counts mean something only if DECAS_CHE ran to its end, so a stop ends the test here and
  // prints the listing.
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  // The REROV version set is run-wide: the ELC cases take every letter given so far.
  int v = 0;
  // Bit k of the mask stands for version k, and bit 0 is not used. A mask of binary 1010 has its
  // highest version at 3 but holds only two, so v is 2: gaps are not counted.
  for (int k = 1; k <= rerov_highest(); ++k) v += (rerov_versions() >> k) & 1u ? 1 : 0;
  // With a single version, a count per version could not be told from a count per statement.
  ASSERT_GE(v, 2);
  // With v = 2 the total is 1 + 24 + 2 + 2 + 2 = 31; the FLS statement adds nothing to it. `c` is
  // a reference, so after the second check() below it shows the new counts.
  const DesignCounts& c = design_counts();
  // BAS 1 (BAS 4 skipped with EMP=), OLC 2 at 24 phases, ELC 1 and BAS 3 in v versions, BAS 2
  // at two phases.
  EXPECT_EQ(c.ndc, 1 + 24 + v + v + 2);
  // The wave statements outside FLS, OLC 2 and the last BAS 2, count once each however many phases
  // they have.
  EXPECT_EQ(c.nwave, 1 + 1);
  // A wave BAS for FLS: one fatigue case per range entry, one FLS count per number.
  EXPECT_EQ(c.nfat, 2);
  // Phases do not multiply these counts either: the OLC statement alone gives 24 design cases, but
  // no entry here takes up that number.
  EXPECT_EQ(LS_COUNTS()[1], 3);
  EXPECT_EQ(LS_COUNTS()[3], 1);
  EXPECT_EQ(LS_COUNTS()[4], v);
  EXPECT_EQ(LS_COUNTS()[5], 3);
  // The completed version sets keep the highest letter with the set.
  for (const int k : {4, 5}) {
    EXPECT_EQ(static_cast<std::uint32_t>(decas_table()(k).word_i(DecasRec::kVerMask)), rerov_versions());
    EXPECT_EQ(decas_table()(k).word_i(DecasRec::kNVers), rerov_highest());
  }
  // BAS 5 and 6 are defined but not used by a statement so far; a strain term counts only once a
  // design case refers to it.
  EXPECT_EQ(DEPAR_BLOCK().word(DeparBlock::kTresFlag), 0);
  // A TYP=F term, here in the combination BAS 6 nests, is a strain load.
  r = check({"DECAS INI", "DECAS LS=ULS BAS=6"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"", " Some loads are specified as strains (TYP=F)",
                                          "    Enable temperature loads and FSFAC method"}));
  EXPECT_EQ(DEPAR_BLOCK().word(DeparBlock::kTresFlag), 1);
  // One ordinary combination gives one design case, not one added to the earlier total.
  EXPECT_EQ(c.ndc, 1);
}

}  // namespace
}  // namespace ktr
