// The design-case directory built from DECAS and FACOM records.
#include <cstring>

#include "dec_fixture.h"
#include "plugins/dabas_plugin.h"

using namespace ktr;
using dec_test::DecTest;

TEST_F(DecTest, DirectoryEntriesByKind) {
  DecasRec olc = dec_test::decas(2, 1, 1, 5);
  olc.set_i(DecasRec::kFsfac, 3);
  olc.set_text(DecasRec::kText, 80, "five OLC cases of the deck, described at some length to be cut");
  DecasRec phases = dec_test::decas(2, 3, 3, 3);
  phases.set_i(DecasRec::kNPhase, 2);
  phases.set_i(DecasRec::kPhases, 0);
  phases.set_i(DecasRec::kPhases + 1, 90);
  DecasRec elc = dec_test::decas(3, 1, 7, 7);
  elc.set_i(DecasRec::kNVers, 3);
  elc.set_i(DecasRec::kVerMask, (1 << 1) | (1 << 3));
  DecasRec bas_missing = dec_test::decas(4, 1, 9, 9);
  DecasRec restart = dec_test::decas(7, 1, 1, 1);
  DecasRec none = dec_test::decas(0, 1, 1, 1);
  DecasRec fat = dec_test::decas(4, 5, 10, 20);
  fat.set_i(DecasRec::kWpare, 4);
  dec_test::set_decas({olc, phases, elc, bas_missing, restart, none, fat});
  FACOM_SETS() = {{12, 13}};
  design_counts().ndc = 9;
  design_counts().nfat = 1;
  DEPR_CRE();
  const auto& a = DEPR_ARR();
  ASSERT_EQ(a.size(), 11u);
  struct Want {
    int pos;
    const char* key;
    const char* phase;
    const char* letter;
  } want[] = {{0, "OLC1", "  * ", "*"}, {4, "OLC5", "  * ", "*"}, {5, "OLC3", "   0", "*"},
              {6, "OLC3", "  90", "*"}, {7, "ELC7A", "  * ", "A"}, {8, "ELC7C", "  * ", "C"},
              {9, "BAS10-20", "   -", "*"}, {10, "FAT12,13", "   -", "*"}};
  for (const Want& w : want) {
    EXPECT_EQ(trim_right(a[static_cast<size_t>(w.pos)].field(0, 16)), w.key) << w.pos;
    EXPECT_EQ(a[static_cast<size_t>(w.pos)].field(16, 4), w.phase) << w.pos;
    EXPECT_EQ(a[static_cast<size_t>(w.pos)].field(116, 1), w.letter) << w.pos;
  }
  EXPECT_EQ(a[0].field(164, 8), "   3    ");
  EXPECT_EQ(a[0].field(176, 8), "   *    ");
  EXPECT_EQ(a[0].field(41, 59), std::string("five OLC cases of the deck, described at some length to be "));
  EXPECT_EQ(a[0].field(20, 21), "OLC1      ULS        ");
  EXPECT_EQ(a[8].int_at(120), 3);
  EXPECT_EQ(a[9].int_at(132), 5);
  EXPECT_EQ(a[9].field(176, 8), "   4    ");
  EXPECT_EQ(trim_right(a[9].field(20, 80)), "BAS10-20FLS");
  EXPECT_EQ(a[10].int_at(132), 5);   // a copy of the last fatigue entry
}

TEST_F(DecTest, DirectoryEntriesOfCombinations) {
  // BAS 2 with versions (terms 1-3, the last term with a positive word 7 is term 2); BAS 3
  // without a combination; BLC 6 with a version mask.
  dec_test::set_bas_rows({BasRow{}, BasRow{1, 3, 1}, BasRow{}});
  dec_test::set_bas_terms({{1, 1, 21, 0, 0, 0, 5}, {1, 1, 22, 0, 0, 0, 6}, {1, 1, 23, 0, 0, 0, 0}});
  DecasRec bas = dec_test::decas(4, 2, 2, 3);
  bas.set_i(DecasRec::kNVers, 2);
  bas.set_i(DecasRec::kVerMask, 1 << 2);
  DecasRec blc = dec_test::decas(6, 1, 6, 6);
  blc.set_i(DecasRec::kNVers, 2);
  blc.set_i(DecasRec::kVerMask, (1 << 1) | (1 << 2));
  DecasRec fat = dec_test::decas(4, 5, 7, 9);
  fat.set_i(DecasRec::kVerMask, 1 << 3);
  dec_test::set_decas({bas, blc, fat});
  design_counts().ndc = 3;
  design_counts().nfat = 1;
  DEPR_CRE();
  const auto& a = DEPR_ARR();
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(trim_right(a[0].field(0, 16)), "BAS2B");
  EXPECT_EQ(a[0].field(116, 1), "B");
  EXPECT_EQ(a[0].int_at(120), 2);
  EXPECT_EQ(a[0].field(124, 4), "ALS ");
  EXPECT_EQ(a[0].int_at(256), 22);
  EXPECT_EQ(a[0].int_at(260), 6);
  EXPECT_EQ(trim_right(a[1].field(0, 16)), "BLC6A");   // BAS 3 gives no entry
  EXPECT_EQ(a[1].field(116, 1), "*");                  // BLC keeps "*" under its letter key
  EXPECT_EQ(trim_right(a[2].field(0, 16)), "BLC6B");
  // A fatigue BAS record with one version bit: the last identity and the version letter.
  EXPECT_EQ(trim_right(a[3].field(0, 16)), "BAS9C");
  EXPECT_EQ(a[3].field(116, 1), "C");
  EXPECT_EQ(a[3].int_at(120), 3);
}

TEST_F(DecTest, RestartFlagFromTheDesignedCombinations) {
  // BAS 1 holds a restart term (RESTART=5 CS=20: word 7 above 0) in its second term, BAS 2
  // only ordinary terms. The run restarts when a designed (not fatigue) combination holds one.
  struct Case {
    const char* what;
    int bas;     // the combination of the design case
    int limit;   // its limit-state code
    bool restart;
  };
  const Case cases[] = {
      {"designed combination with a restart term", 1, 1, true},
      {"designed combination without one", 2, 1, false},
      {"fatigue case of the combination with the term", 1, 5, false},
  };
  for (const Case& c : cases) {
    dec_test::set_bas_rows({BasRow{1, 2, 0}, BasRow{3, 3, 0}});
    dec_test::set_bas_terms({{1, 2, 11, 0, 0, 0, 0}, {1, 7, 5, 0, 0, 0, 20}, {2, 2, 12, 0, 0, 0, 0}});
    dec_test::set_decas({dec_test::decas(4, c.limit, c.bas, c.bas)});
    design_counts().ndc = c.limit == 5 ? 0 : 1;
    design_counts().nfat = c.limit == 5 ? 1 : 0;
    restart_run() = !c.restart;   // a flag left by an earlier table is replaced
    DEPR_CRE();
    EXPECT_EQ(restart_run(), c.restart) << c.what;
  }
}

// The DTL= identity travels in the entry (a word the layout leaves blank), so a set attached
// or merged later, with no DECAS records behind its entries, keeps its temperature loads; byte
// 160 stays the FSFAC set. An entry of a set written before the word was kept holds blanks
// there and has no temperature load; a fatigue combination has none of its own.
TEST_F(DecTest, DirectoryEntriesKeepTheTemperatureLoad) {
  DecasRec sls = dec_test::decas(1, 3, 1, 2);
  sls.set_i(DecasRec::kTemperature, 7);
  sls.set_i(DecasRec::kFsfac, 9);
  DecasRec uls = dec_test::decas(1, 1, 3, 3);
  DecasRec fat = dec_test::decas(4, 5, 10, 20);
  fat.set_i(DecasRec::kTemperature, 5);
  dec_test::set_decas({sls, uls, fat});
  FACOM_SETS() = {{12, 13}};
  design_counts().ndc = 3;
  design_counts().nfat = 1;
  DEPR_CRE();
  ASSERT_EQ(DEPR_ARR().size(), 5u);
  EXPECT_EQ(DEPR_ARR()[0].int_at(160), 9);
  const std::vector<int> want = {7, 7, 0, 5, 0};
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(DEPR_ARR()[static_cast<size_t>(k - 1)].dtl(), want[static_cast<size_t>(k - 1)]) << k;
    EXPECT_EQ(design_case_dtl(k), want[static_cast<size_t>(k - 1)]) << k;
  }
  // As an attach leaves them: the entries alone.
  DEPR_DECAS().clear();
  decas_table().ini();
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(design_case_dtl(k), want[static_cast<size_t>(k - 1)]) << k;
  DEPR_ARR()[0] = DeprEntry::blank();
  EXPECT_EQ(DEPR_ARR()[0].dtl(), 0);
  EXPECT_EQ(design_case_dtl(1), 0);
}

// The STL= identity (STFOR) travels in byte 208 of the entry, where the key record of a
// database plug-in reads it too, so a set attached or merged later keeps its added forces from
// shear. A set written before holds 0 there (blanks in a fatigue entry): no STFOR set, as it
// read then.
TEST_F(DecTest, DirectoryEntriesKeepTheShearSet) {
  DecasRec uls = dec_test::decas(1, 1, 1, 2);
  uls.set_i(DecasRec::kShear, 4);
  DecasRec als = dec_test::decas(1, 2, 3, 3);   // STL= not given: -1
  DecasRec fat = dec_test::decas(4, 5, 10, 20);
  dec_test::set_decas({uls, als, fat});
  design_counts().ndc = 3;
  design_counts().nfat = 1;
  DEPR_CRE();
  ASSERT_EQ(DEPR_ARR().size(), 4u);
  const std::vector<int> stored = {4, 4, 0};
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(DEPR_ARR()[static_cast<size_t>(k - 1)].int_at(208), stored[static_cast<size_t>(k - 1)]) << k;
    dabas_design_case_key key;
    std::memcpy(&key, DEPR_ARR()[static_cast<size_t>(k - 1)].w.data(), sizeof key);
    EXPECT_EQ(key.stfor_set, stored[static_cast<size_t>(k - 1)]) << k;
  }
  // The run's own cases read their DECAS records (-1: not given).
  EXPECT_EQ(design_case(1).stl, 4);
  EXPECT_EQ(design_case(3).stl, -1);
  // As an attach leaves them: the entries alone.
  DEPR_DECAS().clear();
  decas_table().ini();
  const std::vector<int> want = {4, 4, 0, 0};
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(design_case(k).stl, want[static_cast<size_t>(k - 1)]) << k;
  // Entries of a set written before: 0, or blanks in a fatigue entry.
  DEPR_ARR()[0].set_int(208, 0);
  DEPR_ARR()[1].set_field(208, 4, "");
  EXPECT_EQ(design_case(1).stl, 0);
  EXPECT_EQ(design_case(2).stl, 0);
}
