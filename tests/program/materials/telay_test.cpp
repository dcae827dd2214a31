// Tendon layer types and locations, TELAY files, the tendon layers of a section and their
// prestress forces (checked by hand), with the errors of each statement.
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/units.h"
#include "program/common/dec_olc.h"
#include "program/materials/teloc.h"
#include "program/materials/tetyp.h"
#include "program/projectfiles/olc_fixture.h"
#include "program/run/filst.h"
#include "tests/program/materials/mat2_fixture.h"

namespace ktr {

namespace {

using testing::expect_stops2;
using testing::has_line;
using testing::near_rel;
using testing::run_ok;
using TendonLayers = testing::Mat2Run;

void section(std::string_view part, int f, int h, float t) {
  testing::set_section(part, f, h);
  SECTION_CUR().set_f(SectionCurRecord::kThickness, t);
}

struct FileLayer {
  int id, mat;
  float area, ep0, x3, alfa, beta;
  const char* part;
  int f, h;
};

// A TELAY file: counts, name, version data, then one 48-byte record per layer.
void write_telay(const std::string& path, int n_ids, const std::vector<FileLayer>& layers, int n_given = -1) {
  plat::OpenSpec how;
  how.path = path;
  how.status = plat::OpenStatus::Replace;
  how.access = plat::Access::Direct;
  how.form = plat::Form::Unformatted;
  how.recl_words = 12;
  ASSERT_EQ(plat::unit_open(60, how), 0);
  std::array<std::uint32_t, 12> w{};
  w[0] = static_cast<std::uint32_t>(n_ids);
  w[1] = static_cast<std::uint32_t>(n_given < 0 ? static_cast<int>(layers.size()) : n_given);
  ASSERT_EQ(plat::unit_write_rec(60, 1, w.data(), 48), 0);
  char name[48];
  std::memset(name, ' ', 48);
  std::memcpy(name, "TEST-LAYERS", 11);
  ASSERT_EQ(plat::unit_write_rec(60, 2, name, 48), 0);
  char vers[28];
  std::memcpy(vers, "V1.0    16-Dec-2026 tester  ", 28);
  ASSERT_EQ(plat::unit_write_rec(60, 3, vers, 28), 0);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const FileLayer& l = layers[i];
    TelayRec r;
    r.set_i(TelayRec::ID, l.id);
    r.set_i(TelayRec::MAT, l.mat);
    r.set_f(TelayRec::AREA, l.area);
    r.set_f(TelayRec::EP0, l.ep0);
    r.set_f(TelayRec::X3, l.x3);
    r.set_f(TelayRec::ALFA, l.alfa);
    r.set_f(TelayRec::BETA, l.beta);
    r.set_text(TelayRec::PA, 8, l.part);
    r.set_i(TelayRec::FS, l.f);
    r.set_i(TelayRec::HS, l.h);
    ASSERT_EQ(plat::unit_write_rec(60, static_cast<std::int64_t>(4 + i), r.w.data(), 44), 0);
  }
  plat::unit_close(60);
}

std::array<float, 8> forces(int id) {
  std::array<float, 8> f{};
  TELAY_FOR(id, f);
  return f;
}

void expect_forces(int id, const std::array<double, 8>& want) {
  const std::array<float, 8> f = forces(id);
  for (int k = 0; k < 8; ++k)
    EXPECT_TRUE(near_rel(f[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], 1e-5))
        << "id " << id << " component " << k + 1;
}

TEST_F(TendonLayers, TypesAndLocations) {
  run_ok({"TETYP ID=1 MP=1 AR=1350.E-6 E0=5.2E-3 LB=label", "TETYP ID=2 NS=12 SCA=150 OS=-0.05",
          "TELOC ID=1 AL=135", "TELOC AL=-100 PA=VERYLONGNAME", "TELOC AL=270 RP=XY", "TELOC RP=YZ FA=2 FS=3 HS=4-6",
          "TELOC"});
  const SetTable<TetypRec>& ty = tetyp_table();
  ASSERT_EQ(ty.count(), 2);
  EXPECT_FLOAT_EQ(ty.set(1).word_f(TetypRec::AR), 1350.0e-6f);
  EXPECT_EQ(ty.set(1).text(TetypRec::LB, 16), "label           ");
  EXPECT_FLOAT_EQ(ty.set(2).word_f(TetypRec::AR), 1.8e-3f);
  EXPECT_FLOAT_EQ(ty.set(2).word_f(TetypRec::OS), -0.05f);
  const SetTable<TelocRec>& lo = teloc_table();
  ASSERT_EQ(lo.count(), 5);
  EXPECT_FLOAT_EQ(lo.set(1).word_f(TelocRec::AL), -45.0f);
  EXPECT_FLOAT_EQ(lo.set(2).word_f(TelocRec::AL), 80.0f);
  EXPECT_EQ(lo.set(2).text(TelocRec::PA, 8), "VERYLONG");
  EXPECT_FLOAT_EQ(lo.set(3).word_f(TelocRec::AL), 90.0f);
  EXPECT_EQ(lo.set(3).word_i(TelocRec::RP), 1);
  EXPECT_EQ(lo.set(4).word_i(TelocRec::RP), 3);
  EXPECT_EQ(lo.set(4).word_i(TelocRec::HS + 1), 6);
  EXPECT_EQ(lo.set(5).word_i(TelocRec::ID), 0);
  int id = 1;
  TELAY_CHE(id);
  EXPECT_EQ(id, 1);
  id = 7;
  TELAY_CHE(id);
  EXPECT_EQ(id, -1);
}

TEST_F(TendonLayers, SectionLayersAndForces) {
  run_ok({"TEMAT ID=1 FSY=1.6E6 ESK=2.E8", "TEMAT ID=2 FSY=1.6E6 ESK=1.E8",
          "TETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3 OS=0.05", "TETYP ID=2 MP=2 AR=1.E-3 E0=5.E-3 OS=-0.05",
          "TELOC ID=1 TT=1 FA=1", "TELOC ID=2 TT=1 FA=2 AL=45 PA=LDOME-A FS=5-10 HS=3",
          "TELOC ID=3 TT=1 AL=89.7 TB=0.1", "TELOC ID=4 TT=2 FA=2 AL=0.3 PA=LDOME-A FS=5-10 HS=3"});
  section("LDOME-A", 6, 3, 0.4f);
  int n = 0;
  TELAY_CNT("LDOME-A", 6, 3, n);
  EXPECT_EQ(n, 4);
  TELAY_CNT("LDOME-A", 6, 4, n);
  EXPECT_EQ(n, 2);
  int status = 5;
  TELAY_CRE(status);
  EXPECT_EQ(status, 0);
  const TlaySec& t = TLAY_SEC();
  ASSERT_EQ(t.count, 4);
  // Face 1, OS 0.05, thickness 0.4: -0.15; face 2: +0.15; face 0: OS itself.
  EXPECT_FLOAT_EQ(t.rec[0].word_f(TlayRec::X3), -0.15f);
  EXPECT_FLOAT_EQ(t.rec[1].word_f(TlayRec::X3), 0.15f);
  EXPECT_FLOAT_EQ(t.rec[2].word_f(TlayRec::X3), 0.05f);
  EXPECT_FLOAT_EQ(t.rec[3].word_f(TlayRec::X3), 0.15f);  // a negative OS counts by its size
  EXPECT_EQ(t.rec[2].word_f(TlayRec::C), 0.0f);           // 89.7 rounds to 90: exactly (0, 1)
  EXPECT_EQ(t.rec[2].word_f(TlayRec::S), 1.0f);
  EXPECT_EQ(t.rec[3].word_f(TlayRec::C), 1.0f);
  EXPECT_EQ(t.rec[3].word_f(TlayRec::S), 0.0f);
  EXPECT_EQ(t.rec[3].word_i(TlayRec::MAT), 2);
  EXPECT_EQ(t.rec[3].word_i(TlayRec::TYPE), 2);
  // P = A eps0 E = 1.E-3 * 5.E-3 * 2.E8 = 1000 kN/m.
  expect_forces(1, {-1000, 0, 0, -150, 0, 0, 0, 0});
  // 45 degrees: c^2 = s^2 = cs = 0.5.
  expect_forces(2, {-500, -500, -500, 75, 75, 75, 0, 0});
  // Inclined: P = 1000/sqrt(1.01) = 995.037; Q2 = -P * 0.1.
  expect_forces(3, {0, -995.037, 0, 0, 49.7519, 0, 0, -99.5037});
  // The layer's own material: ESK 1.E8 halves the force.
  expect_forces(4, {-500, 0, 0, 75, 0, 0, 0, 0});
  expect_forces(9, {0, 0, 0, 0, 0, 0, 0, 0});
  // Another section gets only the sets that apply everywhere.
  section("SHAFT", 6, 3, 0.4f);
  TELAY_CRE(status);
  EXPECT_EQ(TLAY_SEC().count, 2);
}

// An OLC-file of one section of part WALL whose axes are given, read by TELAY_CRE.
struct OneSectionOlc {
  olc_test::TestSource src;
  OneSectionOlc(const std::array<float, 3>& e1, const std::array<float, 3>& e2) {
    src.loads = {{1, 1, 10, 0, 0, 0}};
    src.add_part("WALL", 1, 1, 1, 1);
    olc_reset();
    set_olc_model_source(&src);
    olc_test::statement("OLCFI INI");
    olc_test::statement("OLCFI NF=wall.olc");
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      OLC_STATUS();
      GET_GSEC_SEC(1, "TEST");
      for (int k = 0; k < 3; ++k) {
        olc().gsec.set_wf(GsecRec::AXES + k, e1[static_cast<std::size_t>(k)]);
        olc().gsec.set_wf(GsecRec::AXES + 3 + k, e2[static_cast<std::size_t>(k)]);
      }
      PUT_GSEC(1, "TEST");
    });
    EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    olc().cur_olc = 0;  // the capture closed unit 34: the next look-up opens the file again
  }
  ~OneSectionOlc() {
    set_olc_model_source(nullptr);
    olc_reset();
  }
};

TEST_F(TendonLayers, GlobalReferencePlaneIsNormalised) {
  run_ok({"TEMAT ID=1 FSY=1.6E6 ESK=2.E8", "TETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3",
          "TELOC ID=1 TT=1 AL=30 RP=XY", "TELOC ID=2 TT=1 AL=30 RP=XZ"});
  // The section's 1-axis points against global x, its 2-axis along global z.
  OneSectionOlc file({-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  section("WALL", 1, 1, 0.5f);
  int status = 0;
  TELAY_CRE(status);
  ASSERT_EQ(status, 0);
  const TlaySec& t = TLAY_SEC();
  // XY: g = (cos30, sin30, 0), a = -cos30, b = 0: turned to (cos30, 0), then made a unit vector,
  // so the full prestress P = 1000 acts along the 1-axis (not 0.75 P).
  EXPECT_NEAR(t.rec[0].word_f(TlayRec::C), 1.0f, 1e-6f);
  EXPECT_NEAR(t.rec[0].word_f(TlayRec::S), 0.0f, 1e-6f);
  expect_forces(1, {-1000, 0, 0, 0, 0, 0, 0, 0});
  // XZ: g = (cos30, 0, sin30), a = -cos30, b = sin30: turned by 180 degrees to (cos30, -sin30).
  EXPECT_NEAR(t.rec[1].word_f(TlayRec::C), std::cos(0.5235988f), 1e-6f);
  EXPECT_NEAR(t.rec[1].word_f(TlayRec::S), -0.5f, 1e-6f);
}

// On a design thread the layers are made from the section's OLC record as read for it (no
// file is attached here) and go to the thread's own layers, not to the run's.
TEST_F(TendonLayers, DesignThreadMakesItsOwnLayersFromTheRecordReadForIt) {
  run_ok({"TEMAT ID=1 FSY=1.6E6 ESK=2.E8", "TETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3",
          "TELOC ID=1 TT=1 AL=30 RP=XZ", "TELOC ID=2 TT=1 AL=0 FA=1"});
  section("WALL", 1, 1, 0.5f);
  TLAY_SEC().count = 0;
  SectionCurRecord sc = SECTION_CUR();
  TlaySec layers;
  // The section's 1-axis against global x, its 2-axis along global z.
  OlcSectionAhead ahead;
  ahead.set = true;
  ahead.number = 1;
  const float axes[6] = {-1, 0, 0, 0, 0, 1};
  std::copy_n(axes, 6, ahead.sec.further);
  int status = -5;
  std::thread([&] {
    bind_section_cur(&sc);
    bind_tlay_sec(&layers);
    bind_olc_section_ahead(&ahead);
    TELAY_CRE(status);
    bind_olc_section_ahead(nullptr);
    bind_tlay_sec(nullptr);
    bind_section_cur(nullptr);
  }).join();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(TLAY_SEC().count, 0);
  ASSERT_EQ(layers.count, 2);
  // XZ: g = (cos30, 0, sin30), a = -cos30, b = sin30: turned by 180 degrees to (cos30, -sin30).
  EXPECT_NEAR(layers.rec[0].word_f(TlayRec::C), std::cos(0.5235988f), 1e-6f);
  EXPECT_NEAR(layers.rec[0].word_f(TlayRec::S), -0.5f, 1e-6f);
  // Face 1 of 0.5 m, offset 0: x3 = -0.25.
  EXPECT_FLOAT_EQ(layers.rec[1].word_f(TlayRec::X3), -0.25f);
}

TEST_F(TendonLayers, DirectionNormalToTheSectionIsAnError) {
  run_ok({"TEMAT ID=1 FSY=1.6E6 ESK=2.E8", "TETYP ID=1 MP=1 AR=1.E-3 E0=5.E-3", "TELOC ID=3 TT=1 AL=90 RP=XY"});
  // A wall in the global XZ-plane: global y is its normal.
  OneSectionOlc file({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
  section("WALL", 1, 1, 0.5f);
  int status = 0;
  ktr_test::Captured c = ktr_test::capture_listing([&] { TELAY_CRE(status); });
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR : tendon layer direction (AL=, RP=) is normal to the section :",
                                           "           part= WALL      FS=    1  HS=    1",
                                           "           tendon layer id.No. :    3"}))
      << ktr_test::joined(c.lines);
}

TEST_F(TendonLayers, InputErrorsOfASection) {
  run_ok({"TETYP ID=1 MP=1 AR=1.E-3", "TELOC ID=1 TT=1", "TELOC ID=2 TT=1 PA=DOME", "TELOC ID=1 TT=1 PA=DOME FS=3"});
  section("SHAFT", 3, 1, 0.4f);
  int status = 0;
  TELAY_CRE(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(TLAY_SEC().count, 1);
  // The same identity twice in one section: status -1, the count stays.
  section("DOME", 3, 1, 0.4f);
  ktr_test::Captured c = ktr_test::capture_listing([&] { TELAY_CRE(status); });
  EXPECT_EQ(status, -1);
  EXPECT_EQ(TLAY_SEC().count, 1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"", "***ERROR : two identical tendon layer id. found in section :",
                                           "           part= DOME      FS=    3  HS=    1",
                                           "           tendon layer id.No. :    1"}))
      << ktr_test::joined(c.lines);
  run_ok({"TELOC ID=5 TT=9"});
  section("SHAFT", 3, 1, 0.4f);
  c = ktr_test::capture_listing([&] { TELAY_CRE(status); });
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR : cannot find TETYP No.   9",
                                           "   referenced from a TELOC statement",
                                           "   tendon layer id.No. :    5"}))
      << ktr_test::joined(c.lines);
}

TEST_F(TendonLayers, LayerFiles) {
  const std::vector<FileLayer> layers = {{10, 1, 2.0e-3f, 4.0e-3f, 0.1f, 0.0f, 0.0f, "LDOME-A", 6, 3},
                                         {11, 1, 2.0e-3f, 4.0e-3f, 0.1f, 0.0f, 0.0f, "ldome-a", 6, 3},
                                         {12, 1, 2.0e-3f, 4.0e-3f, 0.0f, 1.5707964f, 0.0f, "LDOME-A", 6, 4}};
  write_telay("layers.tel", 3, layers);
  std::filesystem::create_directory("src dir");
  write_telay("src dir/more.tel", 1, {layers[0]});
  const int rows = file_table_count();
  run_ok({"TEMAT ID=1 FSY=1.6E6 ESK=2.E8", "TELAY OF=layers.tel", "TELAY OF=more.tel PRE=\"src dir\""});
  EXPECT_TRUE(std::filesystem::exists("more.tel"));  // copied into the work folder
  EXPECT_EQ(telay_layers().size(), 4u);
  EXPECT_EQ(telay_id_count(), 4);
  ASSERT_EQ(file_table_count(), rows + 2);
  const FileRow& row = file_table_row(rows + 1);
  EXPECT_EQ(trimmed(file_row_field(row.text1, FILE_TYPE_COL, FILE_TYPE_LEN)), "TELAY data as input to Kestrun");
  EXPECT_EQ(trimmed(file_row_field(row.text1, FILE_NAME_COL, FILE_NAME_LEN)), "TEST-LAYERS");
  EXPECT_EQ(trimmed(file_row_field(row.text1, FILE_RESP_COL, FILE_RESP_LEN)), "tester");
  int n = 0;
  TELAY_CNT("LDOME-A", 6, 3, n);
  EXPECT_EQ(n, 2);  // both files; the lower-case part name does not apply
  section("LDOME-A", 6, 3, 0.4f);
  int status = 0;
  TELAY_CRE(status);
  ASSERT_EQ(TLAY_SEC().count, 2);
  EXPECT_EQ(TLAY_SEC().rec[0].word_i(TlayRec::TYPE), 0);
  // P = 2.E-3 * 4.E-3 * 2.E8 = 1600 per layer, two layers of identity 10 at x3 = 0.1.
  expect_forces(10, {-3200, 0, 0, 320, 0, 0, 0, 0});
  section("LDOME-A", 6, 4, 0.4f);
  TELAY_CRE(status);
  ASSERT_EQ(TLAY_SEC().count, 1);
  EXPECT_NEAR(TLAY_SEC().rec[0].word_f(TlayRec::S), 1.0f, 1e-6f);
  // A file layer whose TEMAT set is missing stops the run at once.
  write_telay("bad.tel", 1, {{20, 5, 1.0e-3f, 0.0f, 0.0f, 0.0f, 0.0f, "X", 1, 1}});
  run_ok({"TELAY INI", "TELAY OF=bad.tel"});  // INI blanks the path PRE= left
  section("X", 1, 1, 0.4f);
  ktr_test::Captured c = ktr_test::capture_listing([&] { TELAY_CRE(status); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(has_line(c, "          wanted set No.      5"));
}

TEST_F(TendonLayers, Errors) {
  write_telay("short.tel", 1, {{1, 1, 1.0e-3f, 0.0f, 0.0f, 0.0f, 0.0f, "X", 1, 1}}, 5);
  write_telay("manyids.tel", 9999999, {{1, 1, 1.0e-3f, 0.0f, 0.0f, 0.0f, 0.0f, "X", 1, 1}});
  // A file of its first record only.
  {
    std::array<std::uint32_t, 12> w{};
    std::ofstream("one.tel", std::ios::binary).write(reinterpret_cast<const char*>(w.data()), 48);
  }
  // A copy whose target is a folder fails.
  std::filesystem::create_directory("src");
  write_telay("src/busy.tel", 0, {});
  std::filesystem::create_directory("busy.tel");
  expect_stops2({
      {{"TETYP ID=7 NS=12"},
       {" ERROR in TETYP data statement syntax for item :", "", "Tendon area not defined for ID=       7",
        "", " TETYP data statement syntax :", " Kestrun execution finished due to found error"}},
      {{"TETYP AR=-1"}, {" ERROR in TETYP data statement syntax for item :", "AR=-1"}},
      {{"TETYP PRI="}, {" ERROR in TETYP data statement syntax for item :", "PRI="}},
      {{"TELOC FA=3"}, {" ***ERROR in TELOC data statement, item : FA=3", "    illegal face No., should be 0, 1 or 2"}},
      {{"TELOC FA=-1"}, {"    illegal face No., should be 0, 1 or 2"}},
      {{"TELOC RP=AB"}, {" ***ERROR found in TELOC data statement for item :", "RP=AB"}},
      {{"TELAY XX=1"}, {" ***ERROR in TELAY data statement syntax, item :", "XX=1"}},
      {{"TELAY OF=../up.tel"}, {" ***ERROR in TELAY data statement, item : OF=../up.tel"}},
      {{"TELAY OF=sub/x.tel"}, {"    OF= must be a plain file name (no folder part, no ..); give the folder with PRE="}},
      {{"TELAY OF=x.tel PRE=nowhere"}, {" ***ERROR : TELAY Result File not found : nowhere/x.tel"}},
      {{"TELAY OF=none.tel"}, {" ***Error met when opening TELAY-file: none.tel", "    contact program responsible if necessary"}},
      {{"TELAY OF=short.tel"},
       {" ***Error met during read of TELAY-file: short.tel", "    layer records given in record 1     :          5",
        "    layer records the file holds        :          1"}},
      {{"TELAY OF=manyids.tel"},
       {" ***Error met during read of TELAY-file: manyids.tel", "    identity numbers given in record 1  :    9999999",
        "    layer records given in record 1     :          1"}},
      {{"TELAY PRE=src"}, {" ***ERROR in TELAY data statement : no file name given (OF=)"}},
      {{"TELAY OF=one.tel"},
       {" ***Error met during read of TELAY-file: one.tel", "    file record  No.                    :        2",
        "    contact program responsible if necessary"}},
      {{"TELAY OF=busy.tel PRE=src"},
       {"***Error found when trying to copy : src/busy.tel to busy.tel", "   found in subr. TELAY_DMA"}},
  });
  ktr_test::Captured r = run_ok({"TELAY ??", "TELAY ?", "TETYP ??", "TELOC ?"});
  EXPECT_TRUE(ktr_test::in_order(r.lines, {" TELAY data statement syntax :",
                                           "   obs ! directory names with spaces must be enclosed by \" \"",
                                           "   TELAY OF=TELAY.INP PRE=TEL-files\\model1", "TELAY OF= PRE=",
                                           "   TETYP ID=1 MP=1 AR=1350.E-6 E0=5.2E-3 LB=label",
                                           " TELOC ID= TT= FA= TB= AL= RP= PA= FS= HS="}))
      << ktr_test::joined(r.lines);
}

}  // namespace
}  // namespace ktr
