#include <bit>
#include <filesystem>

#include "dec_fixture.h"

using namespace ktr;
using dec_test::DecTest;

namespace {

// The DECFI settings of DECFI MF=name ID=first-last.
void merge_settings(const char* name, int first, int last) {
  decfi_settings().mode = 3;
  decfi_settings().name = name;
  decfi_settings().id_first = first;
  decfi_settings().id_last = last;
}

}  // namespace

TEST_F(DecTest, MergeRenumbersDesignAndFatigueCases) {
  dec_test::make_set("CYL_101", 2, 2, 3, 2, 100);
  dec_test::reset_all();
  dec_test::make_set("CYL_103", 2, 2, 3, 2, 300);
  dec_test::reset_all();
  merge_settings("CYL", 101, 112);
  auto c = run([] { DECFI_MER(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" DEC/FAT/NOD-files to be merged:", " .DEC-file to be merged: CYL_101.DEC",
                         " .FAT-file to be merged: CYL_101.FAT",
                         " .DEC-file to be merged: CYL_103.DEC",
                         // The numbers of the range without a set, in one line after the sets.
                         " numbers of ID= without a DEC-file, skipped : 102 104-112", " Merged .DEC-file: CYL.DEC",
                         " merged .DEC-file opened   : CYL.DEC",
                         " Number of design  cases   :      6",
                         " old FAT-file attached     : CYL.FAT"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(design_counts().ndc, 6);
  EXPECT_EQ(design_counts().nfat, 4);
  EXPECT_EQ(LS_COUNTS()[1], 6);
  EXPECT_EQ(LS_COUNTS()[5], 4);
  // Design case 2 of the second set is design case 5 of the merged set.
  GET_DSEC(3, "test");
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  EXPECT_EQ(dec_tables().dres[4][0], 302u);
  EXPECT_EQ(dec_tables().dres[4][1], 3u);
  EXPECT_EQ(dec_tables().dres[0][0], 101u);
  // Directory: design cases 1-3 of set 1, 1-3 of set 2, fatigue cases 1-2 of set 1, 1-2 of set 2.
  ASSERT_EQ(DEPR_ARR().size(), 10u);
  EXPECT_EQ(DEPR_ARR()[3].field(0, 4), "OLC1");
  EXPECT_EQ(DEPR_ARR()[6].field(0, 8), "BAS10-20");
  EXPECT_EQ(DEPR_ARR()[8].field(0, 8), "BAS10-20");
  EXPECT_EQ(DEPR_ARR()[9].field(0, 8), "BAS11-21");
  // Fatigue case 1 of the second set is merged fatigue case 3.
  dec_tables().fati.assign(4, FatiEntry{});
  GET_FATI(2, "test");
  EXPECT_EQ(dec_tables().fati[2].w[0], 301u);
  EXPECT_EQ(dec_tables().fati[2].w[1], 2u);
  EXPECT_EQ(dec_tables().fati[1].w[0], 102u);
  EXPECT_FALSE(dir.exists("CYL.DEC.new"));
}

TEST_F(DecTest, MergeCarriesTresBlocksAndRefusesOtherModels) {
  DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 1;
  auto c0 = run([] { dec_test::make_set("T_1", 1, 1, 2, 0, 10); });
  ASSERT_EQ(c0.status, -1) << ktr_test::joined(c0.lines);
  dec_test::reset_all();
  DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 1;
  dec_test::make_set("T_2", 1, 1, 1, 0, 20);
  dec_test::reset_all();
  // Give the TRES blocks of set 2 a mark: record 10, after the section block and one DRES.
  {
    std::string f = dir.read("T_2.DEC");
    const int recl = 102 + 59 + 66;
    const uint32_t mark = 777;
    std::memcpy(f.data() + 9LL * recl * 4 + (102 + 59) * 4, &mark, 4);
    dir.write("T_2.DEC", f);
  }
  decfi_settings() = {};
  merge_settings("T", 1, 2);
  auto c = run([] { DECFI_MER(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(tres_flag(), 1);
  GET_DSEC(1, "test");
  EXPECT_EQ(dec_tables().dres[2][0], 21u);
  ASSERT_EQ(dec_tables().tres.size(), 3u);
  EXPECT_EQ(dec_tables().tres[2][0], 777u);

  dec_test::reset_all();
  dec_test::make_set("U_1", 1, 2, 1, 0);
  dec_test::reset_all();
  dec_test::make_set("U_2", 2, 2, 1, 0);
  dec_test::reset_all();
  merge_settings("U", 1, 2);
  c = run([] { DECFI_MER(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR in DECFI merge : U_2.DEC",
                         "    the sets do not share one design model (parts, sections or layers)"}));
  EXPECT_FALSE(dir.exists("U.DEC"));
  decfi_settings().id_first = 5;
  decfi_settings().id_last = 6;
  c = run([] { DECFI_MER(); });
  EXPECT_TRUE(listed(c, {" ***ERROR : no DEC-file found to be merged : U_5.DEC to U_6.DEC"}));
}

// Sets with the same counts but another design model (other sections, layers, materials or
// design code) would be printed against the first set's model: the merge refuses them, before
// any merged file is in place, and leaves a merged set from before as it was.
TEST_F(DecTest, MergeRefusesSetsOfAnotherDesignModel) {
  dec_test::make_set("M_1", 1, 2, 1, 0, 10);
  dec_test::reset_all();
  dec_test::make_set("M_2", 1, 2, 2, 0, 20);
  dec_test::reset_all();
  const std::string good = dir.read("M_2.DEC");
  const long long recl = dec_test::file_words(dir.path() + "/M_2.DEC", 4, 1)[0] * 4LL;
  struct Change {
    long long record, byte;   // the word changed in set 2
    uint32_t value;
    std::string message;
  };
  const float thicker = 0.6f;
  const Change changes[] = {
      {11, 32, std::bit_cast<uint32_t>(thicker),
       "design section 2 (part P, FS 1, HS 2) differs from M_1.DEC"},
      {3, 12, 5, "part table differs from M_1.DEC"},
      {4, 60, 2, "design code differs from M_1.DEC"},
      {5, 0, 1, "material sets differ from M_1.DEC"},
      {1, 48, 7, "node count differs from M_1.DEC"},
  };
  dir.write("M.DEC", "the set from before");
  for (const Change& ch : changes) {
    std::string f = good;
    std::memcpy(f.data() + (ch.record - 1) * recl + ch.byte, &ch.value, 4);
    dir.write("M_2.DEC", f);
    dec_test::reset_all();
    merge_settings("M", 1, 2);
    auto c = run([] { DECFI_MER(); });
    EXPECT_EQ(c.status, 1) << ch.message;
    EXPECT_TRUE(listed(c, {" ***ERROR in DECFI merge : M_2.DEC",
                           "    the sets do not share one design model: its " + ch.message}))
        << ktr_test::joined(c.lines);
    for (int u = 30; u <= 33; ++u) plat::unit_close(u);
    EXPECT_EQ(dir.read("M.DEC"), "the set from before") << ch.message;
  }
  // The unchanged sets merge: the check does not refuse sets of one model.
  dir.write("M_2.DEC", good);
  dec_test::reset_all();
  merge_settings("M", 1, 2);
  auto c = run([] { DECFI_MER(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(design_counts().ndc, 3);
}

TEST_F(DecTest, MergeReadsEachSetsFatigueRecordsPerSection) {
  // Set 1 was written by a run with one fatigue combination: its FAT-file holds three records
  // per design section (two fatigue cases and the combination); set 2 holds two.
  FACOM_SETS() = {{12, 13}};
  dec_test::make_set("W_1", 1, 3, 1, 2, 100);
  dec_test::reset_all();
  dec_test::make_set("W_2", 1, 3, 1, 2, 300);
  dec_test::reset_all();
  merge_settings("W", 1, 2);
  auto c = run([] { DECFI_MER(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(design_counts().nfat, 4);
  for (int sec = 1; sec <= 3; ++sec) {
    GET_FATI(sec, "test");
    const uint32_t want[4][2] = {{101, 0}, {102, 0}, {301, 0}, {302, 0}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(dec_tables().fati[static_cast<size_t>(i)].w[0], want[i][0]) << sec << " " << i;
      EXPECT_EQ(dec_tables().fati[static_cast<size_t>(i)].w[1], static_cast<uint32_t>(sec))
          << sec << " " << i;
    }
  }

  // A FAT-file that lacks its last record fails while the merged set is written: the set of
  // that name from before stays as it was.
  dec_test::reset_all();
  for (const char* ext : {".DEC", ".FAT"}) {
    std::filesystem::copy_file(dir.path() + "/W_1" + ext, dir.path() + "/X_1" + ext);
    std::filesystem::copy_file(dir.path() + "/W_2" + ext, dir.path() + "/X_2" + ext);
  }
  {
    const std::string f = dir.read("X_2.FAT");
    dir.write("X_2.FAT", f.substr(0, f.size() - 40 * 4));
  }
  dir.write("X.DEC", "the set from before");
  merge_settings("X", 1, 2);
  c = run([] { DECFI_MER(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_FAT1  REC=      6"})) << ktr_test::joined(c.lines);
  for (int u = 30; u <= 33; ++u) plat::unit_close(u);
  EXPECT_EQ(dir.read("X.DEC"), "the set from before");

  // A FAT-file cut short is refused before the merged set is made.
  dec_test::reset_all();
  {
    const std::string f = dir.read("W_2.FAT");
    dir.write("W_2.FAT", f.substr(0, f.size() / 2));
  }
  merge_settings("V", 1, 2);
  std::filesystem::copy_file(dir.path() + "/W_1.DEC", dir.path() + "/V_1.DEC");
  std::filesystem::copy_file(dir.path() + "/W_2.DEC", dir.path() + "/V_2.DEC");
  std::filesystem::copy_file(dir.path() + "/W_2.FAT", dir.path() + "/V_2.FAT");
  c = run([] { DECFI_MER(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR in DECFI merge : V_2.FAT",
                         "    the file is shorter than its fatigue records need"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("V.DEC"));

  // A set whose record 1 holds impossible counts.
  dec_test::reset_all();
  {
    std::string f = dir.read("V_2.DEC");
    const int32_t bad = -3;
    std::memcpy(f.data(), &bad, 4);
    dir.write("V_2.DEC", f);
  }
  merge_settings("V", 1, 2);
  c = run([] { DECFI_MER(); });
  EXPECT_TRUE(listed(c, {" ***ERROR in DECFI merge : V_2.DEC",
                         "    record 1 holds impossible counts: damaged file"}))
      << ktr_test::joined(c.lines);

  // Both sets with a negative count of layers (word 3), which passed the size checks and
  // overflowed the FAT-file's record length.
  for (const char* ext : {"DEC", "FAT"})
    for (const char* n : {"1", "2"})
      if (dir.exists(std::string("W_") + n + "." + ext))
        std::filesystem::copy_file(dir.path() + "/W_" + n + "." + ext, dir.path() + "/U_" + n + "." + ext);
  for (const char* n : {"U_1.DEC", "U_2.DEC"}) {
    std::string f = dir.read(n);
    const int32_t bad = -1335885823;
    std::memcpy(f.data() + 8, &bad, 4);
    dir.write(n, f);
  }
  dec_test::reset_all();
  merge_settings("U", 1, 2);
  c = run([] { DECFI_MER(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR in DECFI merge : U_1.DEC",
                         "    record 1 holds impossible counts: damaged file"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("U.DEC"));

  // The first set with a count of design sections (word 6) near 2^31: the record count it
  // asks for overflowed on the way to the check that the file holds them.
  for (const char* ext : {"DEC", "FAT"})
    for (const char* n : {"1", "2"})
      if (dir.exists(std::string("W_") + n + "." + ext))
        std::filesystem::copy_file(dir.path() + "/W_" + n + "." + ext, dir.path() + "/Z_" + n + "." + ext);
  {
    std::string f = dir.read("Z_1.DEC");
    const int32_t huge = 2147483639;
    std::memcpy(f.data() + 20, &huge, 4);
    dir.write("Z_1.DEC", f);
  }
  dec_test::reset_all();
  decfi_settings().mode = 3;
  decfi_settings().name = "Z";
  decfi_settings().id_first = 1;
  decfi_settings().id_last = 2;
  c = run([] { DECFI_MER(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR in DECFI merge : Z_1.DEC",
                         "    record lengths or counts do not match the file: damaged file"}))
      << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("Z.DEC"));
}

// Two sets that hold the same design case (limit state, load key with its version, phase):
// the merged set holds it twice, and the merge names each such case in a counted warning
// with its numbers in both sets and in the merged set; the cases of one set alone pass.
TEST_F(DecTest, MergeNamesEveryDesignCaseOfTwoSets) {
  dec_test::make_set("CYL_1", 1, 1, 2, 1, 100);   // OLC1, OLC2; BAS10-20
  dec_test::reset_all();
  dec_test::make_set("CYL_2", 1, 1, 3, 1, 200);   // OLC1, OLC2, OLC3; BAS10-20
  dec_test::reset_all();
  merge_settings("CYL", 1, 2);
  const int before = run_info().warnings;
  auto c = run([] { DECFI_MER(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(run_info().warnings, before + 3);
  EXPECT_TRUE(listed(c, {" ***WARNING : design case OLC1 ULS PHA * is in two merged sets; the merged set holds it twice",
                         "    merged design case      1 : design case      1 of CYL_1.DEC",
                         "    merged design case      3 : design case      1 of CYL_2.DEC",
                         " ***WARNING : design case OLC2 ULS PHA * is in two merged sets; the merged set holds it twice",
                         "    merged design case      2 : design case      2 of CYL_1.DEC",
                         "    merged design case      4 : design case      2 of CYL_2.DEC",
                         " ***WARNING : design case BAS10-20 FLS PHA - is in two merged sets; the merged set holds it twice",
                         "    merged design case      6 : design case      3 of CYL_1.DEC",
                         "    merged design case      7 : design case      4 of CYL_2.DEC",
                         " merged .DEC-file opened   : CYL.DEC"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(ktr_test::joined(c.lines).find("design case OLC3"), std::string::npos);
}

// Two sets whose design cases share limit state, load key and phase but differ in another
// field of their DECAS records hold different design cases: the merge keeps both, without a
// warning. The same edit in both sets makes the cases one again.
TEST_F(DecTest, MergeTellsDesignCasesApartByEveryField) {
  struct Case {
    const char* name;
    std::function<void(DecasRec&)> edit;
  };
  const std::vector<Case> cases = {
      {"DTL=", [](DecasRec& d) { d.set_i(DecasRec::kTemperature, 7); }},
      {"DTC=", [](DecasRec& d) { d.set_i(DecasRec::kTight, 2); }},
      {"DCW=", [](DecasRec& d) { d.set_i(DecasRec::kCrack, 3); }},
      {"TXT=", [](DecasRec& d) { d.set_text(DecasRec::kText, 80, "warm deck"); }},
      {"FSFAC", [](DecasRec& d) { d.set_i(DecasRec::kFsfac, 4); }},
      {"DWP=", [](DecasRec& d) { d.set_i(DecasRec::kWpare, 5); }},
      {"STL=", [](DecasRec& d) { d.set_i(DecasRec::kShear, 6); }},
      {"POR=", [](DecasRec& d) { d.set_i(DecasRec::kPorosity, 1); }},
      {"DTY=MB", [](DecasRec& d) { d.set_i(DecasRec::kDesignType, 1); }},
  };
  int earlier = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    for (int same = 0; same < 2; ++same) {
      dec_test::reset_all();
      dec_test::make_set("CYL_1", 1, 1, 2, 0, 100, 0, same ? k.edit : std::function<void(DecasRec&)>{});
      dec_test::reset_all();
      dec_test::make_set("CYL_2", 1, 1, 2, 0, 200, 0, k.edit);
      dec_test::reset_all();
      merge_settings("CYL", 1, 2);
      auto c = run([] { DECFI_MER(); });
      ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
      // The listing of the test grows run by run: the merge's own warnings are the new ones.
      int twice = 0;
      for (const std::string& l : c.lines) twice += l.find("is in two merged sets") != std::string::npos;
      EXPECT_EQ(twice - earlier, same ? 2 : 0) << "same " << same << ktr_test::joined(c.lines);
      earlier = twice;
      EXPECT_EQ(design_counts().ndc, 4);
    }
  }
}
