#include <cstring>
#include <filesystem>
#include <functional>
#include <numeric>
#include <vector>

#include "platform/threads.h"
#include "platform/units.h"
#include "program/projectfiles/dec_files.h"
#include "program/materials/telay.h"
#include "program/run/filst.h"
#include "program/common/rlay_sec.h"

#include "dec_fixture.h"
#include "support/full_device.h"

using namespace ktr;
using dec_test::DecTest;

namespace {

Items items_of(std::initializer_list<const char*> words, int& count) {
  Items it;
  it.blank_all();
  count = 0;
  for (const char* w : words) it(++count) = w;
  return it;
}

void read_statement(void (*reader)(int, Items&, int), std::initializer_list<const char*> words) {
  int n = 0;
  Items it = items_of(words, n);
  reader(n, it, 164);
}

}  // namespace

TEST_F(DecTest, CreateCloseAttachReadBack) {
  dec_test::make_set("SET", 2, 3, 2, 1);
  // Record length: 102 + 59 * 2 = 220 words; record n + 9 at byte (n + 8) * 220 * 4.
  const int recl = 220;
  auto head = dec_test::file_words(dir.path() + "/SET.DEC", 0, 20);
  EXPECT_EQ(head[0], 2u);           // NDC
  EXPECT_EQ(head[1], static_cast<uint32_t>(recl));
  EXPECT_EQ(head[5], 6u);           // design sections
  EXPECT_EQ(head[10], 1u);          // NFAT
  EXPECT_EQ(head[11], 40u);         // FAT record length, no layers
  EXPECT_EQ(head[15], 6u);
  auto sec5 = dec_test::file_words(dir.path() + "/SET.DEC", (5 + 8) * recl * 4LL, 102 + 59);
  EXPECT_EQ(sec5[3], 2u);           // F-section of section 5 (F 2, H 2)
  EXPECT_EQ(sec5[4], 2u);
  EXPECT_EQ(sec5[6], 5u);           // design-section number
  EXPECT_EQ(sec5[102], 1u);         // DRES block 1 word 1
  EXPECT_EQ(sec5[102 + 59 + 1 - 1 - 59 + 1], 5u);  // DRES block 1 word 2: section number
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/SET.DEC.new"));

  dec_test::reset_all();
  auto c = run([] { DECFI_OLD(0, "SET"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" DEC-file status:", " old .DEC-file attached    : SET.DEC",
                         " Number of design  cases   :      2",
                         " Number of design sections :      6",
                         " old DEC-file was created with Kestrun software version: 6.4.3",
                         " old FAT-file attached     : SET.FAT"}));
  EXPECT_EQ(design_counts().ndc, 2);
  EXPECT_EQ(dec_counters().ndsec, 6);
  int idx = 0;
  GET_DSEC_IND("P", 2, 3, idx);
  EXPECT_EQ(idx, 6);
  GET_DSEC_IND("P", 3, 1, idx);
  EXPECT_EQ(idx, -1);
  GET_DSEC_IND("Q", 1, 1, idx);
  EXPECT_EQ(idx, -1);
  // The same in two steps: the part's row once, then each section of it.
  EXPECT_EQ(dec_part_row("P"), 1);
  EXPECT_EQ(dec_part_row("P       "), 1);
  EXPECT_EQ(dec_part_row("Q"), 0);
  EXPECT_EQ(dec_section_index(1, 2, 3), 6);
  EXPECT_EQ(dec_section_index(1, 2, 2), 5);
  EXPECT_EQ(dec_section_index(1, 3, 1), -1);
  const long long reads = dec_section_reads();
  GET_DSEC(6, "test");
  EXPECT_EQ(dec_section_reads(), reads + 1);
  // Sections 4 to 6 whole in one read: the file's records as they lie (record n + 9 at byte
  // (n + 8) * 220 * 4), counted as three reads; a range past the last section is refused
  // without a stop and reads nothing.
  {
    std::vector<uint32_t> three(3 * 220, 0xdeadbeefu);
    ASSERT_EQ(dec_section_records_read(4, 3, three.data()), 0);
    EXPECT_EQ(dec_section_reads(), reads + 4);
    const auto want = dec_test::file_words(dir.path() + "/SET.DEC", (4 + 8) * 220 * 4LL, 3 * 220);
    EXPECT_EQ(three, want);
    EXPECT_EQ(three[220 + 6], 5u);   // the design-section number of section 5
    EXPECT_NE(dec_section_records_read(5, 3, three.data()), 0);
    EXPECT_NE(dec_section_records_read(0, 2, three.data()), 0);
    EXPECT_EQ(dec_section_reads(), reads + 4);
  }
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  EXPECT_EQ(SECTION_CUR().h_section(), 3);
  EXPECT_FLOAT_EQ(SECTION_CUR().thickness(), 0.5f);
  EXPECT_EQ(dec_tables().dres[1][0], 2u);
  EXPECT_EQ(dec_tables().dres[1][1], 6u);
  GET_FATI(4, "test");
  EXPECT_EQ(dec_tables().fati[0].w[1], 4u);
  ASSERT_EQ(DEPR_ARR().size(), 3u);
  EXPECT_EQ(DEPR_ARR()[1].field(0, 16), "OLC2            ");
  EXPECT_EQ(DEPR_ARR()[2].field(0, 16), "BAS10-20        ");
}

TEST_F(DecTest, SectionRangeAndDiskFullMessages) {
  dec_test::make_set("R", 1, 2, 0, 0);
  dec_test::reset_all();
  run([] { DECFI_OLD(0, "R"); });
  const long long reads = dec_section_reads();
  auto c = run([] { GET_DSEC(3, "TABLE_X"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_EQ(dec_section_reads(), reads);  // a stopped read is not counted
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_DSEC",
                         "    shell section index out of range :      3",
                         "    legal range is : 1 -     2", "    called from location : TABLE_X",
                         "    please contact program responsible"}));
  c = run([] { PUT_DSEC(0, "LOOP"); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. PUT_DSEC",
                         "    shell section index out of range :      0"}));
  // A read of a record beyond the file.
  dec_counters().ndsec = 5;
  c = run([] { GET_DSEC(5, "LOOP"); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_DSEC  REC=     14",
                         "    called from location : LOOP"}));
}

// Records read in one transfer decode to what GET_DSEC reads section by section; a range
// outside the sections or beyond the file is refused with a status, not a stop.
TEST_F(DecTest, SectionRecordsInOneTransfer) {
  dec_test::make_set("B", 2, 3, 2, 0);
  dec_test::reset_all();
  auto c = run([] {
    DECFI_OLD(0, "B");
    std::vector<uint32_t> buf;
    DecSectionReader reader;
    ASSERT_EQ(reader.open(), 0);
    ASSERT_EQ(reader.read(2, 4, buf), 0);
    ASSERT_EQ(buf.size(), 4u * 220u);
    for (int j = 0; j < 4; ++j) {
      dec_section_from_words(buf.data() + 220 * j);
      const SectionCurRecord block = SECTION_CUR();
      const std::vector<DresRec> cases = dec_tables().dres;
      EXPECT_EQ(block.word_i(6), 2 + j);   // design-section number
      EXPECT_EQ(cases[1][1], static_cast<uint32_t>(2 + j));
      GET_DSEC(2 + j, "test");
      EXPECT_TRUE(SECTION_CUR().w == block.w) << j;
      EXPECT_TRUE(dec_tables().dres == cases) << j;
    }
    EXPECT_EQ(reader.read(3, 0, buf), 0);
    EXPECT_NE(reader.read(0, 2, buf), 0);
    EXPECT_NE(reader.read(5, 3, buf), 0);   // sections 5 .. 7 of 6
    dec_counters().ndsec = 9;                // records 7 .. 9 beyond the file
    ASSERT_EQ(reader.open(), 0);
    EXPECT_NE(reader.read(5, 3, buf), 0);
    dec_counters().ndsec = 6;
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
}

TEST_F(DecTest, NoDesignCasesRecordHoldsSectionAndLayers) {
  dec_test::make_set("Z", 1, 1, 0, 0);
  auto head = dec_test::file_words(dir.path() + "/Z.DEC", 0, 20);
  EXPECT_EQ(head[1], 102u);
  EXPECT_FALSE(dir.exists("Z.FAT"));
  EXPECT_FALSE(dir.exists("Z.NOD"));
}

TEST_F(DecTest, RecordLengthHoldsMaterialRecords) {
  // 40 concrete sets of 28 words: record 5 needs 1 + 1120 words, far above the section record.
  for (int k = 0; k < 40; ++k) cmpns_table().append(CmpnsRec::defaults(), 4);
  dec_test::make_set("M", 1, 1, 0, 0);
  auto head = dec_test::file_words(dir.path() + "/M.DEC", 0, 20);
  EXPECT_EQ(head[1], 1121u);
  auto rec5 = dec_test::file_words(dir.path() + "/M.DEC", 4 * 1121 * 4LL, 1);
  EXPECT_EQ(rec5[0], 40u);
  cmpns_table().ini(0);
  auto c = run([] { DECFI_OLD(0, "M"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(cmpns_table().count(), 40);
}

TEST_F(DecTest, DamagedFilesStopWithTheirName) {
  dec_test::make_set("D", 2, 2, 1, 0);
  struct Case {
    const char* what;
    long long offset;
    uint32_t value;
    const char* line;
  } cases[] = {
      {"record length", 4, 0x7fffffff, "    record 1 holds an impossible record length :   2147483647"},
      {"sections", 20, 999, "    the file is shorter than its design sections need : records         13"},
      {"negative", 0, 0xffffffff, "    record 1 holds a negative count"},
      // Part 1 (record 3, word 4) reaching F 9,000,000: an index box of 18 million cells for
      // four design sections.
      {"ranges", 2 * 161 * 4 + 12, 9000000,
       "    record 3 holds F- and H-section ranges far beyond its design sections"},
  };
  const std::string good = dir.read("D.DEC");
  for (const Case& k : cases) {
    std::string bad = good;
    std::memcpy(bad.data() + k.offset, &k.value, 4);
    dir.write("D.DEC", bad);
    dec_test::reset_all();
    auto c = run([] { DECFI_OLD(0, "D"); });
    EXPECT_EQ(c.status, 1) << k.what;
    EXPECT_TRUE(listed(c, {" ***ERROR : damaged design-case file : D.DEC", k.line}))
        << k.what << "\n" << ktr_test::joined(c.lines);
  }
  // A file cut short.
  dir.write("D.DEC", good.substr(0, 20));
  dec_test::reset_all();
  auto c = run([] { DECFI_OLD(0, "D"); });
  EXPECT_EQ(c.status, 1);
  dir.write("D.DEC", "");
  c = run([] { DECFI_OLD(0, "D"); });
  EXPECT_TRUE(listed(c, {" ***ERROR : damaged design-case file : D.DEC", "    record 1 is missing"}));
  c = run([] { DECFI_OLD(0, "NONE"); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found when trying to OPEN a file"})) << ktr_test::joined(c.lines);
}

TEST_F(DecTest, FailedRunLeavesTheOldSetInPlace) {
  dec_test::make_set("K", 1, 1, 1, 0, 100);
  const std::string good = dir.read("K.DEC");
  // A second creation under the same name that never reaches the normal end.
  dec_test::reset_all();
  decfi_settings().mode = 1;
  decfi_settings().name = "K";
  design_counts().ndc = 3;
  DEC_PART() = {dec_test::part("P", 1, 1, 1, 1)};
  dec_counters().nparts = 1;
  dec_counters().ndsec = 1;
  dec_alloc_case_tables();
  run([] { DECFI_CRE(); });
  plat::unit_close_all();
  EXPECT_EQ(dir.read("K.DEC"), good);
  EXPECT_TRUE(dir.exists("K.DEC.new"));
  // A run that makes its set twice (an analysis builds the model again) puts it in place once.
  auto c = run([] {
    DECFI_CRE();
    DECFI_CRE();
    DECFI_COMMIT();
  });
  EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_FALSE(dir.exists("K.DEC.new"));
  EXPECT_EQ(dec_test::file_words(dir.path() + "/K.DEC", 0, 1)[0], 3u);
}

// NF= naming a set that is there: the run replaces it, and says so once (an analysis that
// makes its set twice replaces it once), naming the files replaced and an old file that this
// run does not make again and leaves as it was; a new name says nothing.
TEST_F(DecTest, NewSetOverAnExistingOneIsNamedOnce) {
  dec_test::make_set("K", 1, 1, 1, 0, 100, 2);
  ASSERT_TRUE(dir.exists("K.NOD"));
  const std::string old_nod = dir.read("K.NOD");
  auto remake = [](const char* name) {
    dec_test::reset_all();
    decfi_settings().mode = 1;
    decfi_settings().name = name;
    decfi_settings().node_file = 0;   // ND=OFF
    design_counts().ndc = 1;
    DEC_PART() = {dec_test::part("P", 1, 1, 1, 1)};
    dec_counters().nparts = 1;
    dec_counters().ndsec = 1;
    dec_alloc_case_tables();
  };
  remake("K");
  const int before = run_info().warnings;
  auto c = run([] {
    DECFI_CRE();
    DECFI_CRE();
    DECFI_COMMIT();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(run_info().warnings, before + 1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" New permanent DEC-file opened: K.DEC",
                         " ***WARNING : DECFI NF=K names an existing set: this run replaces it when it ends well",
                         "    replaced : K.DEC", "    not made again, stays as it was : K.NOD"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(dir.read("K.NOD"), old_nod);
  remake("L");
  c = run([] {
    DECFI_CRE();
    DECFI_COMMIT();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(run_info().warnings, before + 1);
  EXPECT_TRUE(dir.exists("L.DEC"));
}

TEST_F(DecTest, DecfiItems) {
  struct Case {
    const char* item;
    int mode;
    const char* name;
  } cases[] = {{"NF=PROJ.DEC", 1, "PROJ"},
               {"NF=../out/P", 1, "../out/P"},
               {"OF=../out.d/P.DEC", 2, "../out.d/P"},
               {"MF=CYL", 3, "CYL"}};
  for (const Case& k : cases) {
    DECFI_INI();
    read_statement(DECFI_DMA, {"DECFI", k.item});
    EXPECT_EQ(decfi_settings().mode, k.mode) << k.item;
    EXPECT_EQ(decfi_settings().name.view(), k.name) << k.item;
  }
  DECFI_INI();
  read_statement(DECFI_DMA, {"DECFI", "ND=OFF", "id=101-112"});
  EXPECT_EQ(decfi_settings().node_file, 0);
  EXPECT_EQ(decfi_settings().id_first, 101);
  EXPECT_EQ(decfi_settings().id_last, 112);
  EXPECT_EQ(decfi_settings().mode, -1);
  // A range from high to low names the same sets.
  DECFI_INI();
  read_statement(DECFI_DMA, {"DECFI", "ID=12-3"});
  EXPECT_EQ(decfi_settings().id_first, 3);
  EXPECT_EQ(decfi_settings().id_last, 12);
  auto c = run([] { read_statement(DECFI_DMA, {"DECFI", "NF=A", "OF=B"}); });
  EXPECT_TRUE(listed(c, {"", " ***ERROR : more than one DECFI NF/OF/MF= statements are found"}));
  DECFI_INI();
  c = run([] { read_statement(DECFI_DMA, {"DECFI", "ND=NO"}); });
  EXPECT_TRUE(listed(c, {" ***ERROR in DECFI data statement syntax for item :", "ND=NO"}));
  c = run([] { read_statement(DECFI_DMA, {"DECFI", "?"}); });
  EXPECT_TRUE(listed(c, {"DECFI OF= NF= MF= TEXT= VERS= DATE= RESP="}));
}

TEST_F(DecTest, DesecItemsAndGrowth) {
  read_statement(DESEC_DMA, {"DESEC"});
  read_statement(DESEC_DMA, {"DESEC", "PA=DOME", "FS=1-15", "HS=5", "TH=0.45", "x=-2.5"});
  ASSERT_EQ(desec_table().size(), 2u);
  const DesecRec& r = desec_table()[1];
  EXPECT_EQ(trim_right(r.part()), "DOME");
  EXPECT_EQ(r.word_i(DesecRec::kFFrom), 1);
  EXPECT_EQ(r.word_i(DesecRec::kFTo), 15);
  EXPECT_EQ(r.word_i(DesecRec::kHFrom), 5);
  EXPECT_EQ(r.word_i(DesecRec::kHTo), 5);
  EXPECT_FLOAT_EQ(r.word_f(DesecRec::kTH), 0.45f);
  EXPECT_FLOAT_EQ(r.word_f(DesecRec::kX), -2.5f);
  EXPECT_EQ(DESEC_SEL("DOME", 3, 5), -1);
  EXPECT_EQ(DESEC_SEL("DOME", 3, 4), 0);
  EXPECT_EQ(DESEC_SEL("X", 1, 1), 0);
  for (const char* bad : {"TH=-0.2", "TH=", "FS=a", "QQ=1"}) {
    auto c = run([bad] { read_statement(DESEC_DMA, {"DESEC", "PA=X", bad}); });
    EXPECT_EQ(c.status, 1) << bad;
    EXPECT_TRUE(listed(c, {" ERROR in DESEC data statement syntax for item :", bad})) << bad;
  }
  read_statement(DESEC_DMA, {"DESEC", "INI"});
  EXPECT_TRUE(desec_table().empty());
  EXPECT_EQ(DESEC_SEL("ANY", 1, 1), -1);
  for (int k = 0; k < 1025; ++k) read_statement(DESEC_DMA, {"DESEC", k == 0 ? "PA=FIRST" : "PA=B"});
  EXPECT_EQ(desec_table().size(), 1025u);
  EXPECT_EQ(desec_table().capacity(), 2048u);
  EXPECT_EQ(trim_right(desec_table()[0].part()), "FIRST");
}

TEST_F(DecTest, KeyTableWalksTheEntriesHeld) {
  design_counts().ndc = 3;
  DecasRec d = dec_test::decas(2, 4, 1, 3);
  d.set_i(DecasRec::kCrack, 7);
  d.set_text(DecasRec::kText, 80, "crack check of the deck");
  DECAS_STO(d);
  DEPR_CRE();
  // An attached set with one entry more than the run's counts give.
  DEPR_ARR().push_back(DEPR_ARR()[2]);
  auto c = run([] { DECAS_KEYPRI(); });
  EXPECT_TRUE(listed(c, {"Design case key data in this run :",
                         " DEC Load            Lim Pha Grc Crw Tig Fsa Wpr Por Description",
                         "   1 OLC1            CRW  *    *   7   *   *   *   0crack check of the deck",
                         "   4 OLC3            CRW  *    *   7   *   *   *   0crack check of the deck"}))
      << ktr_test::joined(c.lines);
  // A set that holds fewer entries than the run's fatigue combinations would add.
  DEPR_ARR().pop_back();
  FACOM_SETS() = {{12, 13}};
  const size_t first = c.lines.size();
  c = run([] { DECAS_KEYPRI(); });
  ASSERT_GT(c.lines.size(), first);
  EXPECT_EQ(c.lines.back().substr(0, 24), "   3 OLC3            CRW") << ktr_test::joined(c.lines);
  design_counts() = {};
  const size_t before = c.lines.size();
  c = run([] { DECAS_KEYPRI(); });
  EXPECT_EQ(c.lines.size(), before);
}

TEST_F(DecTest, FileAbove2GiBKeepsItsRecords) {
  // 50 design cases: 3052 words per record; section 200000 lies beyond 2^31 bytes. The file
  // is sparse: only the records written take space.
  design_counts().ndc = 50;
  dec_counters().ndsec = 200000;
  dec_counters().dec_recl = static_cast<int>(dec_section_words());
  dec_alloc_case_tables();
  ASSERT_EQ(OPEN_DA(DEC_UNIT, "BIG.DEC", "UNFORMATTED", "NEW", dec_counters().dec_recl), 0);
  SECTION_CUR().set_i(SectionCurRecord::kDesignNo, 200000);
  dec_tables().dres[49][58] = 0xabcdef;
  PUT_DSEC(200000, "test");
  SECTION_CUR() = SectionCurRecord::initial();
  dec_tables().dres[49][58] = 0;
  GET_DSEC(200000, "test");
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kDesignNo), 200000);
  EXPECT_EQ(dec_tables().dres[49][58], 0xabcdefu);
  EXPECT_GT(plat::unit_file_size(DEC_UNIT), 1LL << 31);
  plat::unit_close(DEC_UNIT);
}

// The tendon slots of a record read alone: the same block and slots as GET_DSEC gives, for
// records of different tendon layers, with 2 rebar layers before them; nothing current
// changes and no GET_DSEC read is counted; a record beyond the file fails.
TEST_F(DecTest, TendonSlotsReadWithoutTheRestOfTheRecord) {
  design_counts().ndc = 2;
  dec_counters().nrl = 2;
  dec_counters().ntl = 3;
  dec_counters().ndsec = 3;
  dec_counters().dec_recl = static_cast<int>(dec_section_words());
  dec_alloc_case_tables();
  ASSERT_EQ(OPEN_DA(DEC_UNIT, "T.DEC", "UNFORMATTED", "NEW", dec_counters().dec_recl), 0);
  for (int n = 1; n <= 2; ++n) {
    SECTION_CUR() = SectionCurRecord::initial();
    SECTION_CUR().set_i(SectionCurRecord::kDesignNo, n);
    SECTION_CUR().set_i(SectionCurRecord::kTendonCount, n + 1);
    RLAY_SEC().rec.assign(2, RlayRec{});
    RLAY_SEC().count = 2;
    for (RlayRec& r : RLAY_SEC().rec) r.set_i(0, 77);
    TLAY_SEC().rec.assign(static_cast<size_t>(n + 1), TlayRec{});
    TLAY_SEC().count = n + 1;
    for (int k = 0; k <= n; ++k) {
      TLAY_SEC().rec[static_cast<size_t>(k)].set_i(TlayRec::ID, 10 * n + k);
      TLAY_SEC().rec[static_cast<size_t>(k)].set_f(TlayRec::X3, 0.1f * static_cast<float>(k));
    }
    dec_tables().dres[1][5] = static_cast<uint32_t>(100 + n);
    PUT_DSEC(n, "test");
  }
  for (int n = 1; n <= 2; ++n) {
    GET_DSEC(n, "test");
    const SectionCurRecord whole = SECTION_CUR();
    const std::vector<DecTlayWords> want = dec_tables().tlay;
    GET_DSEC(3 - n, "test");  // the other record is current
    const long long reads = dec_section_reads();
    SectionCurRecord block;
    std::vector<DecTlayWords> slots;
    ASSERT_EQ(dec_read_tendons(n, block, slots), 0);
    EXPECT_EQ(block.w, whole.w) << n;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots, want) << n;
    EXPECT_EQ(static_cast<int32_t>(slots[static_cast<size_t>(n)][TlayRec::ID]), 11 * n) << n;
    EXPECT_EQ(dec_section_reads(), reads);
    EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kDesignNo), 3 - n);
    EXPECT_EQ(dec_tables().dres[1][5], static_cast<uint32_t>(103 - n));
  }
  SectionCurRecord block;
  std::vector<DecTlayWords> slots;
  EXPECT_NE(dec_read_tendons(3, block, slots), 0);  // never written
  plat::unit_close(DEC_UNIT);
  RLAY_SEC() = RlaySec{};
  TLAY_SEC() = TlaySec{};
}

TEST_F(DecTest, FatigueAndNodeRecordMessages) {
  dec_test::make_set("F", 1, 2, 1, 2);
  dec_test::reset_all();
  run([] { DECFI_OLD(0, "F"); });
  dec_counters().ndsec = 3;
  auto c = run([] { GET_FATI(3, "TABLE_FAT"); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_FATI  REC=      5",
                         "    section No.                              3",
                         "    fatigue case No.                         1",
                         "    called from subroutine              TABLE_FAT"}))
      << ktr_test::joined(c.lines);
  c = run([] { GET_FAT1(FAT_UNIT, 9, 2, "MERGE"); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_FAT1  REC=     17",
                         "    file unit No.                           31", "MERGE"}));
  // Node records: a record whose superelement no longer matches the index.
  dec_counters().nnode = 2;
  ASSERT_EQ(OPEN_DA(NOD_UNIT, "N.NOD", "UNFORMATTED", "NEW", 17), 0);
  const float xyz[3] = {1, 2, 3};
  PUT_LNOD(1, 1, 5, 50, 6, xyz);
  PUT_LNOD(2, 1, 6, 60, 6, xyz);
  NOD_RECN_CRE();
  PUT_LNOD(2, 4, 6, 60, 6, xyz);
  c = run([] {
    int n = 0;
    float p[3];
    GET_XNOD(1, 60, n, p, "PLOT");
  });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_XNOD  REC=      2",
                         "    input superelement No.                   1",
                         "    read  superelement No.                   4", "PLOT",
                         "    program error, please contact program responsible"}));
  c = run([&] { PUT_LNOD(3, 1, 1, 1, 6, xyz); });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. PUT_LNOD  NOD=        3",
                         "    node No. outside range                     2"}));
  int s = 0, i = 0, x = 0, n = 0;
  float p[3];
  GET_LNOD(1, s, i, x, n, p);
  EXPECT_EQ(x, 50);
  EXPECT_FLOAT_EQ(p[2], 3.0f);
}

TEST_F(DecTest, AttachKeepsTheRunsSetsAndSelectsDesecSections) {
  // A stored set with a crack-width case, 2 CRWNS sets and 1 concrete set.
  cmpns_table().append(CmpnsRec::defaults(), 4);
  CrwnsRec stored;
  stored.id = 7;
  crwns_table().append(stored);
  stored.id = 8;
  crwns_table().append(stored);
  LS_COUNTS()[4] = 1;
  dec_test::make_set("S", 2, 2, 1, 0);
  dec_test::reset_all();
  // The run has a crack-width set of its own and a DESEC statement for F-section 2.
  CrwnsRec own;
  own.id = 9;
  crwns_table().append(own);
  read_statement(DESEC_DMA, {"DESEC", "PA=P", "FS=2"});
  auto c = run([] { DECFI_OLD(0, "S"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(cmpns_table().count(), 1);         // concrete sets always from the file
  EXPECT_EQ(crwns_table().count(), 1);         // the run's crack-width sets stay
  EXPECT_EQ(crwns_table()(1).id, 9);
  int idx = 0;
  GET_DSEC_IND("P", 1, 2, idx);
  EXPECT_EQ(idx, -1);                          // outside the DESEC statement
  GET_DSEC_IND("P", 2, 2, idx);
  EXPECT_EQ(idx, 4);
  // Without sets of its own the run takes the stored ones.
  dec_test::reset_all();
  c = run([] { DECFI_OLD(0, "S"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(crwns_table().count(), 2);
  EXPECT_EQ(crwns_table()(2).id, 8);
}

// The EC2 (76-byte) and QVR-ST-C502 (124-byte) crack-width sets go into the DEC-file header
// and come back from it byte for byte.
TEST_F(DecTest, CrackWidthSetsOfEveryCodeRoundTrip) {
  for (DesignCode code : {DCOD_EC2, DCOD_QVR}) {
    SCOPED_TRACE(design_code_word(code));
    dec_test::reset_all();
    set_D_COD(code);
    CrwecRec ec;
    ec.id = 4;
    ec.k2 = 0.4f;
    ec.area.fs[0] = 2;
    CrwosRec os;
    os.id = 6;
    os.s0y[1] = 0.03f;
    os.area.hs[1] = 9;
    if (code == DCOD_EC2) crwec_table().append(ec);
    else crwos_table().append(os);
    cmpns_table().append(CmpnsRec::defaults(), 4);
    LS_COUNTS()[4] = 1;
    dec_test::make_set("S", 2, 2, 1, 0);
    dec_test::reset_all();
    set_D_COD(code);
    auto c = run([] { DECFI_OLD(0, "S"); });
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    if (code == DCOD_EC2) {
      ASSERT_EQ(crwec_table().count(), 1);
      EXPECT_EQ(std::memcmp(&crwec_table()(1), &ec, sizeof ec), 0);
    } else {
      ASSERT_EQ(crwos_table().count(), 1);
      EXPECT_EQ(std::memcmp(&crwos_table()(1), &os, sizeof os), 0);
    }
  }
  dec_test::reset_all();
}

TEST_F(DecTest, CreationOpenFailureNamesTheFile) {
  decfi_settings().mode = 1;
  decfi_settings().name = "nofolder/X";
  DEC_PART() = {dec_test::part("P", 1, 1, 1, 1)};
  dec_counters().nparts = 1;
  dec_counters().ndsec = 1;
  auto c = run([] { DECFI_CRE(); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR found when trying to OPEN a file"})) << ktr_test::joined(c.lines);
  bool named = false;
  for (const auto& l : c.lines) named = named || l.find("nofolder/X.DEC") != std::string::npos;
  EXPECT_TRUE(named) << ktr_test::joined(c.lines);
}

TEST_F(DecTest, RecordWriteAndReadFailureMessages) {
  // Writes to a full disk: /dev/full takes no byte.
  SKIP_WITHOUT_FULL_DEVICE();
  design_counts().ndc = 1;
  design_counts().nfat = 1;
  dec_counters().ndsec = 2;
  dec_counters().nnode = 2;
  dec_alloc_case_tables();
  for (int u : {DEC_UNIT, FAT_UNIT, NOD_UNIT})
    ASSERT_EQ(OPEN_DA(u, "/dev/full", "UNFORMATTED", "OLD", 200), 0) << u;
  const float xyz[3] = {1, 2, 3};
  struct Case {
    const char* what;
    std::function<void()> call;
    std::vector<std::string> lines;
  } cases[] = {
      {"PUT_DSEC", [] { PUT_DSEC(2, "DESIGN"); },
       {" ***ERROR found in subr. PUT_DSEC  REC=     11",
        "    FORTRAN status variable IOSTAT         109", "    called from location : DESIGN",
        "    please contact program responsible", "",
        "    Error during writing DEC-file. Please check available disk space"}},
      {"PUT_FATI", [] { PUT_FATI(1, 1, 2, "    subr. DECFI_MER"); },
       {" ***ERROR found in subr. PUT_FATI  REC=      2",
        "    file unit No.                           31",
        "    FORTRAN status variable IOSTAT         109",
        "    section No.                              2",
        "    fatigue case No.                         1", "    subr. DECFI_MER",
        "    please contact program responsible"}},
      {"PUT_LNOD", [&xyz] { PUT_LNOD(2, 1, 1, 1, 6, xyz); },
       {" ***ERROR found in subr. PUT_LNOD  REC=      2",
        "    FORTRAN status variable IOSTAT         109", "    please contact program responsible"}},
  };
  for (const Case& k : cases) {
    auto c = run(k.call);
    EXPECT_EQ(c.status, 1) << k.what;
    EXPECT_TRUE(listed(c, k.lines)) << k.what << "\n" << ktr_test::joined(c.lines);
  }
  for (int u : {DEC_UNIT, FAT_UNIT, NOD_UNIT}) plat::unit_close(u);

  // Node records: reads beyond the file and a record of another node than the index says.
  ASSERT_EQ(OPEN_DA(NOD_UNIT, "N.NOD", "UNFORMATTED", "NEW", 17), 0);
  PUT_LNOD(1, 1, 5, 50, 6, xyz);
  PUT_LNOD(2, 1, 6, 60, 6, xyz);
  NOD_RECN_CRE();
  PUT_LNOD(2, 1, 6, 61, 6, xyz);
  auto c = run([] {
    int n = 0;
    float p[3];
    GET_XNOD(1, 60, n, p, "PLOT");
  });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_XNOD  REC=      2",
                         "    input external node No.                 60",
                         "    read  external node No.                 61", "PLOT",
                         "    program error, please contact program responsible"}))
      << ktr_test::joined(c.lines);
  plat::unit_close(NOD_UNIT);
  dir.write("N.NOD", dir.read("N.NOD").substr(0, 17 * 4));
  ASSERT_EQ(OPEN_DA(NOD_UNIT, "N.NOD", "UNFORMATTED", "OLD", 17), 0);
  c = run([] {
    int n = 0;
    float p[3];
    GET_XNOD(1, 60, n, p, "PLOT");
  });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_XNOD  REC=      2",
                         "    FORTRAN status variable IOSTAT         108",
                         "    superelement No.                         1",
                         "    external node No.                       60", "PLOT",
                         "    program error, please contact program responsible"}))
      << ktr_test::joined(c.lines);
  c = run([] {
    int s, i, x, n;
    float p[3];
    GET_LNOD(2, s, i, x, n, p);
  });
  EXPECT_TRUE(listed(c, {" ***ERROR found in subr. GET_LNOD  REC=      2",
                         "    FORTRAN status variable IOSTAT         108",
                         "    please contact program responsible"}));
  c = run([] { NOD_RECN_CRE(); });
  EXPECT_TRUE(listed(c, {" ***ERROR found during an attempt to READ a file record",
                         "    file record No.                =      2",
                         "    location text:      subr. NOD_RECN_CRE"}))
      << ktr_test::joined(c.lines);
  plat::unit_close(NOD_UNIT);
}

TEST_F(DecTest, ScratchSetAndCreationSummary) {
  // No DECFI name: scratch files, registered as such, and the summary of the model.
  design_counts().ndc = 2;
  design_counts().nfat = 1;
  design_counts().nwave = 1;
  dec_test::set_decas({dec_test::decas(2, 1, 1, 2), dec_test::decas(4, 5, 1, 3)});
  DEC_PART() = {dec_test::part("P", 1, 2, 1, 1)};
  dec_counters().nparts = 1;
  dec_counters().ndsec = 2;
  dec_alloc_case_tables();
  auto c = run([] { DECFI_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {" scratch DEC-file opened", " scratch FAT-file opened", " scratch NOD-file opened",
                         "", " Number of design parts     :      1",
                         " Number of design sections  :      2", " Number of design  cases    :      2",
                         " Number of wave    cases    :      1", " Number of fatigue cases    :      1",
                         " Number of nodes            :      0"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(decfi_settings().mode, 0);
  ASSERT_GE(file_table_count(), 3);
  const std::string row(file_table_row(file_table_count() - 2).text1.raw().substr(0, 104));
  EXPECT_EQ(row, std::string("scratch DEC-file") + std::string(32, ' ') + "none" +
                     std::string(44, ' ') + "none    ");
  // The records of the set are those of a permanent one.
  SECTION_CUR() = SectionCurRecord::initial();
  SECTION_CUR().set_i(SectionCurRecord::kFSection, 2);
  PUT_DSEC(2, "test");
  SECTION_CUR() = SectionCurRecord::initial();
  GET_DSEC(2, "test");
  EXPECT_EQ(SECTION_CUR().f_section(), 2);
  std::vector<DeprEntry> dir9(3);
  ASSERT_EQ(plat::unit_read_rec(DEC_UNIT, 9, dir9.data(), dir9.size() * sizeof(DeprEntry)), 0);
  EXPECT_EQ(dir9[2].field(0, 7), "BAS1-3 ");
}

TEST_F(DecTest, RebarAndTendonSetsTravelWithTheSet) {
  // Records 7 and 8 hold the run's RMPNS and TEMAT sets; an attaching run without sets of its
  // own takes them, one with its own keeps those.
  RmpnsRec r = RmpnsRec::defaults();
  r.set_i(0, 11);
  rmpns_table().append(r, 4);
  r.set_i(0, 12);
  rmpns_table().append(r, 4);
  TematRec t = TematRec::defaults();
  t.set_i(TematRec::ID, 5);
  temat_table().append(t, 4);
  dec_test::make_set("RT", 1, 1, 1, 0);
  const int recl = 102 + 59;
  EXPECT_EQ(dec_test::file_words(dir.path() + "/RT.DEC", 6LL * recl * 4, 1)[0], 2u);
  EXPECT_EQ(dec_test::file_words(dir.path() + "/RT.DEC", 7LL * recl * 4, 2)[1], 5u);
  dec_test::reset_all();
  auto c = run([] { DECFI_OLD(0, "RT"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(rmpns_table().count(), 2);
  EXPECT_EQ(rmpns_table().set(2).word_i(0), 12);
  ASSERT_EQ(temat_table().count(), 1);
  EXPECT_EQ(temat_table().set(1).word_i(TematRec::ID), 5);
  dec_test::reset_all();
  t.set_i(TematRec::ID, 9);
  temat_table().append(t, 4);
  c = run([] { DECFI_OLD(0, "RT"); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  ASSERT_EQ(temat_table().count(), 1);
  EXPECT_EQ(temat_table().set(1).word_i(TematRec::ID), 9);
  EXPECT_EQ(rmpns_table().count(), 2);
}

TEST_F(DecTest, NodeIndexOfFarApartNodeNumbers) {
  // External node numbers up to 2e9: the index is kept without a table of 2e9 entries.
  dec_counters().nnode = 3;
  ASSERT_EQ(OPEN_DA(NOD_UNIT, "S.NOD", "UNFORMATTED", "NEW", 7), 0);
  const float xyz[3] = {1, 2, 3};
  PUT_LNOD(1, 1, 1, 5, 6, xyz);
  PUT_LNOD(2, 2, 2, 2000000000, 6, xyz);
  PUT_LNOD(3, 1, 3, 2000000000, 3, xyz);
  nod_index_reset();
  EXPECT_EQ(nod_record_of(1, 5), 1);
  EXPECT_EQ(nod_record_of(2, 2000000000), 2);
  EXPECT_EQ(nod_record_of(1, 2000000000), 3);
  EXPECT_EQ(nod_record_of(2, 5), 0);
  EXPECT_EQ(nod_record_of(1, 6), 0);
  plat::unit_close(NOD_UNIT);
}

namespace {

// A set of four sections whose records a pass makes, written by DecNewRecords or by PUT_DSEC;
// the run's design-case tables hold words of their own (not the zeros of a new table), which
// every record carries. Left open when `keep_open`.
// With `sections` more than four, sections 2 and sections - 1 are made a second time at the
// end (a later statement of the same section), with another thickness.
void made_set(const std::string& name, bool new_records, bool keep_open, int sections = 4) {
  DecfiSettings& s = decfi_settings();
  s.mode = 1;
  s.name = name;
  design_counts().ndc = 3;
  LS_COUNTS()[1] = 3;
  decas_table().ini();
  DECAS_STO(dec_test::decas(2, 1, 1, 3));
  DEC_PART() = {dec_test::part("P", 1, sections, 1, 1)};
  dec_counters().nparts = 1;
  dec_counters().ndsec = sections;
  DEC_INDX().build(DEC_PART(), 1, "test");
  dec_alloc_case_tables();
  for (int c = 0; c < 3; ++c) dec_tables().dres[static_cast<size_t>(c)][4] = static_cast<uint32_t>(70 + c);
  DECFI_CRE();
  DecNewRecords out;
  out.start();
  std::vector<int> order(static_cast<size_t>(sections));
  std::iota(order.begin(), order.end(), 1);
  if (sections > 4) order.insert(order.end(), {2, sections - 1});
  for (size_t k = 0; k < order.size(); ++k) {
    const int n = order[k];
    SectionCurRecord& sc = SECTION_CUR();
    sc = SectionCurRecord::initial();
    sc.set_i(SectionCurRecord::kKind, 1);
    sc.set_text(SectionCurRecord::kPart, 8, "P");
    sc.set_i(SectionCurRecord::kFSection, n);
    sc.set_i(SectionCurRecord::kDesignNo, n);
    sc.set_f(SectionCurRecord::kThickness, k < static_cast<size_t>(sections) ? 0.25f : 0.4f);
    if (new_records) out.put(n, "test");
    else PUT_DSEC(n, "test");
  }
  out.finish();
  if (keep_open) return;
  DECFI_COMMIT();
  plat::unit_close(DEC_UNIT);
}

}  // namespace

// Records a pass makes one after another are those of PUT_DSEC, byte for byte and to the
// file's end; the pass that reads them next takes their design-case words, unless a record
// was written since in more than its section block.
TEST_F(DecTest, MadeRecordsAreWholeAndTheirCasesHoldUntilARecordChanges) {
  auto c = run([] {
    made_set("W", false, false);
    made_set("N", true, false);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::string w = dir.read("W.DEC"), n = dir.read("N.DEC");
  const size_t recl = 4 * static_cast<size_t>(dec_test::file_words(dir.path() + "/N.DEC", 0, 2)[1]);
  ASSERT_EQ(n.size(), 13 * recl);   // 9 header records, 4 sections
  ASSERT_EQ(w.size(), n.size());
  EXPECT_TRUE(w.compare(9 * recl, std::string::npos, n, 9 * recl, std::string::npos) == 0);

  struct Case {
    const char* name;
    std::function<void()> between;
    bool taken;
  };
  const DresRec changed = [] {
    DresRec r{};
    r[0] = 99;
    return r;
  }();
  const std::vector<Case> cases = {
      {"T1", [] {}, true},
      {"T2", [] { ASSERT_EQ(dec_write_block(2, SECTION_CUR()), 0); }, true},
      {"T3", [&] { ASSERT_EQ(dec_write_case(3, 2, changed), 0); }, false},
      {"T4", [] { PUT_DSEC(1, "test"); }, false},
      {"T5", [] { dec_counters().ndsec = 3; }, false},
  };
  for (const Case& k : cases) {
    bool taken = false, again = true;
    std::vector<uint32_t> words;
    c = run([&] {
      made_set(k.name, true, true);
      k.between();
      taken = dec_take_made_records(words);
      again = dec_take_made_records(words);
    });
    ASSERT_EQ(c.status, -1) << k.name << ktr_test::joined(c.lines);
    EXPECT_EQ(taken, k.taken) << k.name;
    EXPECT_FALSE(again) << k.name;   // taken once
    if (!taken) continue;
    // The words are those of the records: a record read by its head and filled with them is
    // the record GET_DSEC reads.
    std::vector<uint32_t> rec(static_cast<size_t>(dec_section_words()), 0xFFFFFFFFu);
    c = run([&] {
      dec_section_read_head(3, "test", rec.data());
      dec_section_fill_cases(rec.data(), words);
      dec_section_from_words(rec.data());
      const SectionCurRecord block = SECTION_CUR();
      const std::vector<DresRec> dres = dec_tables().dres;
      GET_DSEC(3, "test");
      EXPECT_TRUE(SECTION_CUR().w == block.w) << k.name;
      EXPECT_TRUE(dec_tables().dres == dres) << k.name;
      EXPECT_EQ(dres[1][4], 71u) << k.name;
    });
    ASSERT_EQ(c.status, -1) << k.name << ktr_test::joined(c.lines);
    plat::unit_close(DEC_UNIT);
  }
}

// While the file is written behind, the records go to it in batches from buffers handed to its
// writers and back (some of them filled before, a batch cut short by a section made again):
// the file is that of PUT_DSEC, and the records' cases hold for the pass that reads them next.
TEST_F(DecTest, MadeRecordsWrittenBehindInBatchesAreThoseOfPutDsec) {
  constexpr int kSections = 5000;   // several batches of about a megabyte
  auto c = run([] { made_set("W", false, false, kSections); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  plat::set_write_behind(true, 0);
  bool taken = false;
  std::vector<uint32_t> words;
  c = run([&] {
    made_set("N", true, true, kSections);
    EXPECT_TRUE(plat::unit_writes_behind(DEC_UNIT));
    taken = dec_take_made_records(words);
    std::vector<uint32_t> rec(static_cast<size_t>(dec_section_words()), 0xFFFFFFFFu);
    dec_section_read_head(kSections - 1, "test", rec.data());
    dec_section_fill_cases(rec.data(), words);
    dec_section_from_words(rec.data());
    const SectionCurRecord block = SECTION_CUR();
    GET_DSEC(kSections - 1, "test");
    EXPECT_TRUE(SECTION_CUR().w == block.w);
    EXPECT_FLOAT_EQ(block.thickness(), 0.4f);
    DECFI_COMMIT();
    plat::unit_close(DEC_UNIT);
  });
  plat::set_write_behind(plat::thread_policy().design_threads > 1);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(taken);
  const std::string w = dir.read("W.DEC"), n = dir.read("N.DEC");
  ASSERT_EQ(n.size(), w.size());
  EXPECT_TRUE(n == w) << "the files differ";
}
