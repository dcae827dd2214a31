// WPARE and LORES: the records their lines store, the WPARE look-ups by hand, the LORES mends,
// LORES_KLN on a fixture of FE_RSUM rows, and LORES.INP: its name, its lines, its safe open and
// its reading back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/olc_list.h"
#include "program/feresults/lores.h"
#include "program/loadcases/wpare.h"
#include "program/projectfiles/olcfi.h"
#include "tests/program/loadcases/eval_fixture.h"

namespace ktr {
namespace {

using lctest::at_section;
using lctest::EvalRun;
using lctest::expect_runs;
using lctest::expect_stops;

using Wpare = EvalRun;
using Lores = EvalRun;

// The array holds two pairs, one per face: pressure first, then water head. WC=300 thus reads back
// as {300, 30, 300, 30}, and FA=1 leaves the second pair at zero.
std::array<float, 4> wpare(int id) {
  std::array<float, 4> v{};
  WPARE_RET(id, v);
  return v;
}

// The look-ups take section name, number and coordinates from the shared current-section record,
// so this and at_section must run before wpare(). x, y and z lie in three consecutive words.
void at_coords(float x, float y, float z) {
  SectionCurRecord& s = SECTION_CUR();
  s.set_f(SectionCurRecord::kCoords, x);
  s.set_f(SectionCurRecord::kCoords + 1, y);
  s.set_f(SectionCurRecord::kCoords + 2, z);
}

TEST_F(Wpare, PressuresByHand) {
  expect_runs({"WPARE ID=1 WC=300", "WPARE ID=2 WC=300,25", "WPARE ID=3 WP=10,10", "WPARE ID=4 WP=10,10,2 FA=1",
               "WPARE ID=5 WP=50 PA=DOME FS=5", "WPARE ID=5 WP=70 PA=WALL", "WPARE ID=6 WP=1 PA=dome",
               "wpare id=7 wp=20 wc=30 fa=2", "WPARE"});
  // Nine lines give nine records: the second ID=5 line is kept beside the first, and the bare
  // WPARE line stores one too.
  ASSERT_EQ(wpare_table().count(), 9);
  at_section("DOME", 5, 1);
  at_coords(0.0f, 8.0f, 4.0f);
  // With no second WC= item the head comes out as a tenth of the pressure, 300 to 30; the next
  // record gives 25 itself and keeps it.
  EXPECT_EQ(wpare(1), (std::array<float, 4>{300, 30, 300, 30}));
  EXPECT_EQ(wpare(2), (std::array<float, 4>{300, 25, 300, 25}));
  // WP=10,10 without a third item measures along z: head 10 - 4 = 6, pressure 10 * 6 = 60.
  EXPECT_EQ(wpare(3), (std::array<float, 4>{60, 6, 60, 6}));       // z = 4: head 6 m
  // The third item 2 selects y instead, so the head is 10 - 8 = 2 and the pressure 20.
  EXPECT_EQ(wpare(4), (std::array<float, 4>{20, 2, 0, 0}));        // y = 8, face 1 only
  // Two records share id 5, and PA= and FS= decide which one applies. DOME section 5 takes the
  // first; further down, DOME section 6 matches neither and WALL section 6 takes the second.
  EXPECT_EQ(wpare(5), (std::array<float, 4>{50, 0, 50, 0}));
  EXPECT_EQ(wpare(6), (std::array<float, 4>{}));                    // "dome" is not DOME
  // Lower-case keywords are accepted, although the value of PA= is compared with its case. FA=2
  // fills only the second pair.
  EXPECT_EQ(wpare(7), (std::array<float, 4>{0, 0, 30, 3}));        // WC= after WP=
  at_coords(0.0f, 8.0f, 12.0f);
  EXPECT_EQ(wpare(3), (std::array<float, 4>{}));                    // above the water level
  at_section("DOME", 6, 1);
  EXPECT_EQ(wpare(5), (std::array<float, 4>{}));                    // FS=5 only
  at_section("WALL", 6, 1);
  EXPECT_EQ(wpare(5), (std::array<float, 4>{70, 0, 70, 0}));
  float p = -1.0f;
  // WPARE_PRE gets the coordinate from its caller rather than from the current section: (10 - 7.5)
  // * 10 = 25. For a constant pressure, as with id 1 below, the coordinate has no effect.
  WPARE_PRE(3, 7.5f, p);
  EXPECT_FLOAT_EQ(p, 25.0f);
  WPARE_PRE(1, 100.0f, p);
  EXPECT_FLOAT_EQ(p, 300.0f);
  // Id 9 stops although the table has nine records, because the look-up goes by the ID= value and
  // not by the position in the table.
  lctest::expect_stop_in([] { wpare(9); },
                         {"", " ***ERROR: water pressure area id. referenced in a DECAS statement        9",
                          "           no corresponding WPARE statement is found",
                          "           please check DECAS and WPARE statements"});
  lctest::expect_stop_in([] { float q; WPARE_PRE(9, 0.0f, q); },
                         {"", "    water pressure area id. referenced in a DECAS statement :        9",
                          "    no corresponding WPARE statement is found"});
}

TEST_F(Wpare, ReaderTextsAndErrors) {
  ktr_test::Captured r = lctest::run_lines({"WPARE ?", "WPARE ??"});
  ASSERT_EQ(r.status, -1);
  EXPECT_EQ(r.lines.at(0), "WPARE ID= WC= WP= FA= PA= FS= HS=");
  EXPECT_EQ(r.lines.size(), 1u + 29u);
  // The third WP= item is a coordinate number, so it must be whole and within range; 4 and 0.5 are
  // refused just like text that is no number.
  expect_stops({{{"WPARE ID=1 WP=10,10,4"}, {"", " ***ERROR in WPARE data statement syntax for item : WP=10,10,4"}},
                {{"WPARE ID=1 WP=10,10,0.5"}, {"", " ***ERROR in WPARE data statement syntax for item : WP=10,10,0.5"}},
                // A coordinate number too big for a whole number, or none at all.
                {{"WPARE ID=1 WP=10,10,3.5556E13"}, {"", " ***ERROR in WPARE data statement syntax for item : WP=10,10,3.5556E13"}},
                {{"WPARE ID=1 WP=10,10,-3E9"}, {"", " ***ERROR in WPARE data statement syntax for item : WP=10,10,-3E9"}},
                {{"WPARE ID=1 WP=10,10,nan"}, {"", " ***ERROR in WPARE data statement syntax for item : WP=10,10,nan"}},
                {{"WPARE ID=1 WC=x"}, {"", " ***ERROR in WPARE data statement syntax for item : WC=x"}},
                {{"WPARE ID=1 WP="}, {"", " ***ERROR in WPARE data statement syntax for item : WP="}},
                {{"WPARE ID=1 FS=a"}, {"", " ***ERROR in WPARE data statement syntax for item : FS=a"}},
                {{"WPARE ID=1 XX=1"}, {"", " ***ERROR in WPARE data statement syntax for item : XX=1"}}});
}

// k is the position in the table, counted from 1, and not the load-case number; LORES_RET turns a
// number into such a position.
const LoresRec& rec(int k) { return lores_table()(k); }

TEST_F(Lores, DataLines) {
  expect_runs({"LORES 1  REAL  -9.7283E+02  4.1105E-09  4.8136E+05 -8.2269E-03  2.5802E+06 -4.9957E-08",
               "LORES 2 IMAG 1 2 3", "LORES 5 1 2 3 4 5 6"});
  ASSERT_EQ(lores_table().count(), 2);
  EXPECT_EQ(lores_components(), 6);
  EXPECT_EQ(rec(1).lc, 1);
  EXPECT_DOUBLE_EQ(rec(1).re[2], 4.8136E+05);
  // The IMAG line completes the last record, whatever number it names.
  EXPECT_EQ(rec(1).complex, 1);
  // The component arrays count from 0, so im[1] is the second value. The IMAG line gave three
  // values and the other three stay 0.
  EXPECT_DOUBLE_EQ(rec(1).im[1], 2.0);
  EXPECT_EQ(rec(1).im[3], 0.0);
  EXPECT_EQ(rec(2).lc, 5);
  EXPECT_DOUBLE_EQ(rec(2).re[5], 6.0);
  // LORES 5 has no REAL word and is still stored as a real record, the second one. Number 2
  // appeared only on the IMAG line, so no record carries it and the look-up returns 0.
  EXPECT_EQ(LORES_RET(5), 2);
  EXPECT_EQ(LORES_RET(2), 0);
  // A component line sets the count.
  expect_runs({"LORES INI", "LORES  Z  RY", "LORES 3 REAL 7 8"});
  // Two names make two components, which is why the REAL line with only 7 and 8 is accepted here.
  EXPECT_EQ(lores_components(), 2);
  EXPECT_EQ(lores_table().count(), 1);
  // KLN= and PRI= set their flags; the flags survive INI.
  expect_runs({"LORES KLN= PRI=OLC", "LORES INI"});
  EXPECT_TRUE(lores_kln_request());
  EXPECT_FALSE(lores_pri_olc());
  EXPECT_EQ(lores_components(), 0);
  ktr_test::Captured r = lctest::run_lines({"LORES ?", "LORES ??"});
  EXPECT_EQ(r.lines.at(0), "LORES LC REAL/IMAG KLN= PRI=");
  EXPECT_EQ(r.lines.size(), 1u + 38u);
}

TEST_F(Lores, LinesThatCannotBeStoredStop) {
  const std::string stmt = " ***ERROR in LORES statement  :";
  // The first stored record fixes the number of values, so five after six stop the run. The limit
  // of 9 items fits the statement word, the number, REAL and six values; the IMAG case has no REAL
  // line before it to complete.
  expect_stops({
      // A dropped line would leave its OLC's ELC equal to the OLC: the run stops.
      {{"LORES 1 REAL 1 2 3 4 5 6", "LORES 2 REAL 1 2 3 4 5"}, {"", stmt, "    different number of load resultants found"}},
      {{"LORES 1 REAL 1 2 3 4 5 6 7"}, {"", stmt, "    too many data items given, max=9"}},
      {{"LORES 1 IMAG 1 2"}, {"", " ***ERROR in LORES data statement syntax for item: LORES 1 IMAG 1 2"}},
      {{"LORES 1 1 2 3 4 5 6 7"}, {"", " ***ERROR in LORES data statement syntax for item: LORES 1 1 2 3 4 5 6 7"}},
      {{"LORES kln="}, {"", " ***ERROR in LORES data statement syntax for item: kln="}},
      {{"LORES 1 REAL 1 x"}, {"", " ***ERROR in LORES data statement syntax for item: x"}},
      {{"LORES PRI=ALL"}, {"", stmt, "    use   PRI=ALC or PRI=OLC"}},
  });
}

// FE_RSUM of a current superelement: one row per (ALC, complex, run, IAlc) with values.
void rsum_rows(const std::vector<std::array<double, 16>>& rows) {
  FeModel& m = fe_model();
  m.supel.allocate(1, FE_SUPEL_COLS, "test");
  m.supel.at(1, 2) = 1001;
  m.supel.at(1, 5) = static_cast<int>(rows.size());
  // Column 5 carries the row count, which must agree with the rows stored below; the index check
  // in LORES_KLN reports this count as its upper limit.
  m.nsup = 1;
  m.current = 1;
  m.rsum.assign(rows.size() * FE_RSUM_COLS, 0.0);
  // Columns 5 to 10 are the real parts and 11 to 16 the imaginary parts. Rows written with fewer
  // than 16 values are filled with zeros by std::array, and rsum_at counts from 1 while the array
  // counts from 0.
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 1; c <= 16; ++c) m.rsum_at(static_cast<int>(r + 1), c) = rows[r][static_cast<std::size_t>(c - 1)];
}

// These tests fill the global FE model and the OLC-file name, which outlive a single test. A name
// left behind would change the result of lores_inp_name() in the next one, so both are reset
// before the base class cleans up.
class LoresKln : public Lores {
 protected:
  void TearDown() override {
    fe_model_ini();
    fe_model().rsum.clear();
    olcfi_data().nf_name.blank();
    Lores::TearDown();
  }
};

TEST_F(LoresKln, RowsBecomeRecordsAndLoresInp) {
  rsum_rows({{1, 0, 1, 1, -972.83, 0, 481360, 0, 2580200, 0, 0, 0, 0, 0, 0, 0},
             {3, 1, 1, 2, 1, 2, 3, 4, 5, 6, 0.5, 0, 0, 0, 0, -1}});
  lctest::set_olc_list({{1, 0}, {3, 1}});
  OLC_LIST().rows[1][5] = 3;
  expect_runs({"LORES 7 REAL 1", "LORES KLN=", "LORES PRI=OLC"});
  ktr_test::Captured r = ktr_test::capture_listing([] { LORES_KLN(); });
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  // The data line given before is replaced; without LOADC the number is the internal index.
  ASSERT_EQ(lores_table().count(), 2);
  // The data line had set one component; the rows bring the count to six.
  EXPECT_EQ(lores_components(), 6);
  EXPECT_EQ(rec(2).lc, 2);
  EXPECT_EQ(rec(2).complex, 1);
  EXPECT_DOUBLE_EQ(rec(2).re[5], 6.0);
  EXPECT_DOUBLE_EQ(rec(2).im[5], -1.0);
  // The listing puts the real and imaginary parts of a complex case on one line of twelve values,
  // while LORES.INP splits them into a REAL and an IMAG line.
  EXPECT_TRUE(ktr_test::in_order(r.lines, {"LOAD RESULTANTS SAVED TO FILE: LORES.INP",
                                          "     3   0.100E+01   0.200E+01   0.300E+01   0.400E+01   0.500E+01   0.600E+01"
                                          "   0.500E+00   0.000E+00   0.000E+00   0.000E+00   0.000E+00  -0.100E+01"}))
      << ktr_test::joined(r.lines);
  const std::vector<std::string> file = dir_.lines("LORES.INP");
  ASSERT_GE(file.size(), 4u);
  // The fixed text is 38 characters long, so the cut at 41 compares just the first three
  // characters of the date.
  EXPECT_EQ(file[0].substr(0, 41), "FILST NAME=LORES.INP VERS=1.0    DATE=" + std::string(mess_buf().run_date.raw()).substr(0, 3));
  EXPECT_TRUE(ktr_test::in_order(
      file, {"%        OLC TYPE            FX [kN]           FY [kN]           FZ [kN]          MX [kNm]          MY [kNm]          MZ [kNm]",
             "LORES      1 REAL            -972.83              0.00         481360.00              0.00        2580200.00              0.00",
             "LORES      3 REAL               1.00              2.00              3.00              4.00              5.00              6.00",
             "LORES      3 IMAG               0.50              0.00              0.00              0.00              0.00             -1.00"}))
      << ktr_test::joined(file);
  // Read back as LORES lines: one complex record for the wave OLC.
  expect_runs({"LORES INI"});
  // The file order matters: IMAG completes the record stored last, so it has to follow its own
  // REAL line. Three LORES lines therefore give two records.
  for (const std::string& l : file)
    if (l.starts_with("LORES")) testing::statement(l);
  ASSERT_EQ(lores_table().count(), 2);
  // The number is now 3, as written in the file, where LORES_KLN had stored the internal index 2.
  EXPECT_EQ(rec(2).lc, 3);
  EXPECT_EQ(rec(2).complex, 1);
  EXPECT_DOUBLE_EQ(rec(2).im[0], 0.5);
}

TEST_F(LoresKln, AnIndexOutsideTheRowsStops) {
  // With two rows the internal index in column 4 may be 1 or 2, so the 7 in the second row ends
  // the run with status 1; a run that goes through gives -1.
  rsum_rows({{1, 0, 1, 1}, {2, 0, 1, 7}});
  ktr_test::Captured r = ktr_test::capture_listing([] { LORES_KLN(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR found when reading the load resultants of the KLN-file :",
                                          "    result-case row      2 has the internal load-case index 7",
                                          "    outside the rows 1 to      2"}))
      << ktr_test::joined(r.lines);
}

TEST_F(LoresKln, FileNameAndSafeOpen) {
  EXPECT_EQ(lores_inp_name(), "LORES.INP");
  olcfi_data().nf_name = "../far/away\\bridge.olc";
  // Directories are cut at either kind of slash and the extension is dropped, so the file lands in
  // the working directory. A name of .. leaves nothing usable and yields an empty string, on which
  // LORES_INP stops.
  EXPECT_EQ(lores_inp_name(), "LORES_bridge.INP");
  olcfi_data().nf_name = "/x/..";
  EXPECT_EQ(lores_inp_name(), "");
  lctest::expect_stop_in([] { LORES_INP(); },
                         {"", "***ERROR when opening LORES : /x/..", "    the OLC-file name gives no plain file name for LORES.INP"});
  // Never through a link, never into anything but a regular file; an old file is replaced.
  olcfi_data().nf_name = "bridge.olc";
  dir_.write("target", "keep");
  ASSERT_EQ(::symlink("target", "LORES_bridge.INP"), 0);
  lctest::expect_stop_in([] { LORES_INP(); }, {"", "***ERROR when opening LORES : LORES_bridge.INP"});
  // The unchanged content shows that the target was not even truncated through the link.
  EXPECT_EQ(dir_.read("target"), "keep");
  ::unlink("LORES_bridge.INP");
  // Opening a FIFO for writing normally blocks until a reader appears, so a plain open would hang
  // here instead of stopping.
  ASSERT_EQ(::mkfifo("LORES_bridge.INP", 0600), 0);
  lctest::expect_stop_in([] { LORES_INP(); }, {"", "***ERROR when opening LORES : LORES_bridge.INP"});
  ::unlink("LORES_bridge.INP");
  // The long old content would show up as a tail of x if the file were overwritten without being
  // truncated.
  dir_.write("LORES_bridge.INP", std::string(10000, 'x'));
  ktr_test::Captured r = ktr_test::capture_listing([] { LORES_INP(); });
  ASSERT_EQ(r.status, -1) << ktr_test::joined(r.lines);
  EXPECT_EQ(dir_.read("LORES_bridge.INP").find('x'), std::string::npos);
}

TEST_F(LoresKln, PrintOfAllRows) {
  // The print takes its columns from the row's fields 1, 4 and 3. Index 5 with only two rows is
  // printed as it stands, whereas LORES_KLN stops on such an index.
  rsum_rows({{1, 0, 1, 1, 1, 2, 3, 4, 5, 6}, {20, 0, 2, 5, 1, 0, 0, 0, 0, 0}});
  ktr_test::Captured r = ktr_test::capture_listing([] { LORES_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {"LOAD RESULTANTS READ FROM KLN FILE:",
                "ALC    ALCI  RN          FX          FY          FZ          MX          MY          MZ",
                "1         1   1   0.100E+01   0.200E+01   0.300E+01   0.400E+01   0.500E+01   0.600E+01",
                "20        5   2   0.100E+01   0.000E+00   0.000E+00   0.000E+00   0.000E+00   0.000E+00"}))
      << ktr_test::joined(r.lines);
}

TEST_F(LoresKln, UnreadableResultantsDropTheLoresData) {
  expect_runs({"LORES 1 REAL 1", "LORES KLN="});
  // Both the stored records and the KLN= request go, unlike LORES INI, after which the request
  // stays set.
  LORES_COUNT_CLEAR();
  EXPECT_FALSE(lores_kln_request());
  EXPECT_TRUE(lores_table().empty());
}

}  // namespace
}  // namespace ktr
