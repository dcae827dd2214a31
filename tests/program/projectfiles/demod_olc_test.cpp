// The design model on a real OLC-file made by the OLC-file creation: sections, their
// design-case forces from the OLC columns and the design nodes.
#include <filesystem>

#include "dec_fixture.h"
#include "program/projectfiles/demod.h"
#include "program/projectfiles/olc_fixture.h"
#include "program/stages/design_nodes.h"

namespace {

using namespace ktr;

// Runs on a real OLC-file instead of a fake. The design tables, counters and settings are globals
// that outlive a test, so they are reset on both sides of each one.
class DemodOlc : public olc_test::OlcTest {
 protected:
  void SetUp() override {
    OlcTest::SetUp();
    dec_test::reset_all();
    // OLC 10 in column 1, OLC 20 (wave) in columns 2 and 3, OLC 5 in column 4.
    src.loads = {{1, 1, 10, 0, 0, 0}, {1, 2, 20, 1, 0, 0}, {1, 3, 5, 0, 0, 0}};
    // Sections are numbered part by part: ROOF has 4 x 2 = 8, so WALL starts at 9 and the total is
    // 8 + 3 = 11.
    src.add_part("ROOF", 1, 4, 1, 2);
    src.add_part("WALL", 1, 3, 1, 1);
  }
  void TearDown() override {
    dec_test::reset_all();
    OlcTest::TearDown();
  }
};

TEST_F(DemodOlc, SectionsForcesAndNodesFromTheOlcFile) {
  create("a.olc");
  DecasRec wave = dec_test::decas(2, 1, 20, 20);
  wave.set_i(DecasRec::kNPhase, 2);
  wave.set_i(DecasRec::kPhases, 0);
  wave.set_i(DecasRec::kPhases + 1, 90);
  dec_test::set_decas({wave, dec_test::decas(2, 1, 10, 10)});
  DEPAR_BLOCK().word(DeparBlock::kIWav) = 1;   // DEPAR I_WAV=1
  // Two phases of the wave plus the single case of OLC 10 make 3. The count has to be set before
  // dec_alloc_case_tables, and the cases keep this order as indices 0, 1 and 2 below.
  design_counts().ndc = 3;
  decfi_settings().mode = 1;
  decfi_settings().name = "D";
  dec_alloc_case_tables();
  auto c = run([] {
    DEMOD_CR1();
    DENOD_CRE();
    DEMOD_CHE();
    DECFI_COMMIT();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // After the commit the records are read back from the file under its final name, with the record
  // length the run left in the counters.
  plat::unit_open(DEC_UNIT, {dir.path() + "/D.DEC", plat::OpenStatus::Old, plat::Form::Unformatted,
                             plat::Access::Direct, plat::Action::ReadWrite, dec_counters().dec_recl});
  EXPECT_EQ(dec_counters().ndsec, 11);
  int n = 0;
  GET_DSEC_IND("WALL", 1, 1, n);
  ASSERT_EQ(n, 9);
  GET_DSEC(n, "test");
  EXPECT_EQ(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), 9);
  EXPECT_FLOAT_EQ(SECTION_CUR().word_f(SectionCurRecord::kCoords), 1.0f);
  // Word numbers count from 1, and the table holds raw 32-bit words, so the float is copied out
  // bit by bit. The forces begin at word 11: word 18 is component 7.
  auto w = [](int cs, int word) {
    float v;
    std::memcpy(&v, &dec_tables().dres[static_cast<size_t>(cs)][static_cast<size_t>(word - 1)], 4);
    return v;
  };
  // OLC 20 at 0 degrees: its real column 2; at 90 degrees its imaginary column 3.
  EXPECT_FLOAT_EQ(w(0, 11), olc_test::force(1, 9, 2, 0));
  EXPECT_NEAR(w(1, 12), olc_test::force(1, 9, 3, 1), 0.05f);
  EXPECT_FLOAT_EQ(w(2, 18), olc_test::force(1, 9, 1, 7));
  // Design nodes: one per OLC-file node, with the coordinates of the file.
  EXPECT_EQ(dec_counters().nnode, 24);
  plat::unit_open(NOD_UNIT, {dir.path() + "/D.NOD", plat::OpenStatus::Old, plat::Form::Unformatted,
                             plat::Access::Direct, plat::Action::ReadWrite, dec_counters().nod_recl});
  int nc = 0;
  float xyz[3] = {0, 0, 0};
  // 503 is the external node number. The call returns the coordinates in xyz and leaves the
  // displacements of the design cases in dist.
  GET_XNOD(1, 503, nc, xyz, "test");
  EXPECT_FLOAT_EQ(xyz[0], 3.0f);
  EXPECT_EQ(trim_right(dec_tables().dist[1].label()), "OLC20");
  EXPECT_EQ(dec_tables().dist[1].phase(), 90);
  EXPECT_EQ(trim_right(dec_tables().dist[2].label()), "OLC10");
  EXPECT_NE(dec_tables().dist[2].disp(0), 0.0f);
}

TEST_F(DemodOlc, DesignNodesReportAnOlcFileThatCannotBeOpenedAgain) {
  create("a.olc");
  dec_test::set_decas({dec_test::decas(2, 1, 10, 10)});
  design_counts().ndc = 1;
  decfi_settings().mode = 1;
  decfi_settings().name = "E";
  dec_alloc_case_tables();
  auto c = run([] { DEMOD_CR1(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Deleted only after DEMOD_CR1 has succeeded, so the failure can come only from DENOD_CRE.
  std::filesystem::remove(dir.path() + "/a.olc");
  olc().cur_olc = 0;   // another user of unit 34 came between
  c = run([] { DENOD_CRE(); });
  EXPECT_EQ(c.status, 1);
  bool named = false;
  // The three lines must follow one another. Only prefixes are compared where the path or the
  // IOSTAT value varies, and k + 2 < size also copes with an empty list, where size - 2 would wrap
  // around.
  for (size_t k = 0; k + 2 < c.lines.size(); ++k)
    if (c.lines[k].rfind(" ***ERROR found in DENOD_CRE on OPEN  : ", 0) == 0 &&
        c.lines[k].find("a.olc") != std::string::npos &&
        c.lines[k + 1].rfind("    FORTRAN status variable IOSTAT", 0) == 0 &&
        c.lines[k + 2] == "    please contact program responsible")
      named = true;
  EXPECT_TRUE(named) << ktr_test::joined(c.lines);
}

}  // namespace
