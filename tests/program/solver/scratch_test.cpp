// OAOPEN's statuses and its failure report, CNODE_RET/CNODE_STO, the face codes, the
// integration and rank thresholds, and the stops on records the model cannot hold.
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "platform/os.h"
#include "platform/units.h"
#include "program/solver/nl_elm_cre.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "tests/program/solver/solver_fixture.h"
#include "program/drivers/yqsol_man.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

// The tests call single solver routines inside capture_listing and check both how the call ended
// and what it printed: status -1 means it ran to its end, 1 that the program stopped. Files are
// made in the fixture's temporary folder, which is also the working folder, so relative names land
// there. Tests that need a model write its records first and then call the set-up routines in the
// solver's order, up to the one under test. State in EQ_SYS and YQ_MODEL is shared, so loops over
// several models reset or refill it for each case.
class ScratchTest : public SolverTest {};

TEST_F(ScratchTest, OaopenStatuses) {
  dir_.write("old.da", "old contents");
  ASSERT_EQ(::symlink("old.da", "link.da"), 0);
  struct Case {
    const char* name;
    const char* status;
    int expect_exit;    // -1: opened
  };
  // The cases run in this order on shared files: old.da has already been replaced by the second
  // case when the last one asks for it with an unknown status.
  const Case cases[] = {
      {"new.da", "NEW", -1},        // made
      {"old.da", "NEW", -1},        // an existing file is replaced
      {"link.da", "NEW", -1},       // a link is replaced, its target left alone
      {"x.da", "SCRATCH", -1},      // the name is not used
      {"missing.da", "OLD", 1},     // the report, with status OLD
      {"old.da", "KEEP", 1},        // a status the rules do not know
  };
  // Each case gets a unit of its own, 80 to 85, so none depends on an earlier one being closed.
  int unit = 80;
  for (const Case& k : cases) {
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      // A record length of 10 words is the 40 bytes of rec. In the two failing cases OAOPEN stops
      // the run, so the write is not reached.
      ktr::OAOPEN(unit, k.name, "UNFORMATTED", k.status, 10, "    subr. TEST");
      const char rec[40] = "record";
      ASSERT_EQ(plat::unit_write_rec(unit, 1, rec, sizeof rec), 0);
    });
    EXPECT_EQ(c.status, k.expect_exit) << k.name << " " << k.status;
    if (k.expect_exit == 1) {
      EXPECT_TRUE(in_order(c.lines, {"", "***ERROR met when trying to open a direct access file, subr. OAOPEN",
                                     std::string("         file name:                ") + k.name,
                                     "         Fortran format:           UNFORMATTED",
                                     std::string("         Fortran status:           ") + k.status,
                                     "         Fortran record length:      10",
                                     "         called from:              subr. TEST",
                                     "         please contact program responsible"}))
          << ktr_test::joined(c.lines);
    }
    ++unit;
  }
  EXPECT_FALSE(dir_.exists("x.da"));
  EXPECT_EQ(dir_.read("old.da").substr(0, 6), "record");
  struct stat st {};
  // lstat looks at the link itself; stat would follow a surviving link to old.da and report a
  // regular file too.
  ASSERT_EQ(::lstat((dir_.path() + "/link.da").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // Read and write for the owner only.
  EXPECT_EQ((st.st_mode & 0777), 0600u);
}

TEST_F(ScratchTest, TwoScratchFilesOfOneNameAreApart) {
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    ktr::OAOPEN(81, "SAME.NLI", "UNFORMATTED", "SCRATCH", 1, "    subr. TEST");
    ktr::OAOPEN(82, "SAME.NLI", "UNFORMATTED", "SCRATCH", 1, "    subr. TEST");
    // If both units shared one file, the second write would replace the first and unit 81 would
    // read back 2.
    const int32_t a = 1, b = 2;
    plat::unit_write_rec(81, 1, &a, 4);
    plat::unit_write_rec(82, 1, &b, 4);
    int32_t r = 0;
    plat::unit_read_rec(81, 1, &r, 4);
    EXPECT_EQ(r, 1);
  });
  EXPECT_EQ(c.status, -1);
  EXPECT_FALSE(dir_.exists("SAME.NLI"));
}

// Scratch files go to TMPDIR only when others cannot swap files there.
TEST_F(ScratchTest, ScratchFolderIsChecked) {
  ASSERT_EQ(::mkdir("open", 0777), 0);
  // mkdir's mode is cut by the umask, so chmod sets the exact bits the check depends on.
  ASSERT_EQ(::chmod("open", 0777), 0);
  ASSERT_EQ(::mkdir("sticky", 0777), 0);
  // The sticky bit lets only a file's owner, the folder's owner or root rename or delete it, which
  // is why this shared folder is accepted and "open" is not.
  ASSERT_EQ(::chmod("sticky", 01777), 0);
  const std::string old = plat::getenv_str("TMPDIR");
  struct Case { const char* tmpdir; std::string folder; };
  // A folder that is refused or missing is no error: the file goes to the working folder instead.
  const Case cases[] = {{"open", dir_.path()}, {"sticky", dir_.path() + "/sticky"}, {"missing", dir_.path()}};
  int unit = 85;
  for (const Case& k : cases) {
    ::setenv("TMPDIR", k.tmpdir, 1);
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      ktr::OAOPEN(unit, "A.NLI", "UNFORMATTED", "SCRATCH", 1, "    subr. TEST");
      const std::string made = plat::unit_path(unit);
      EXPECT_EQ(made.substr(0, made.rfind('/')), k.folder) << k.tmpdir;
    });
    EXPECT_EQ(c.status, -1);
    ++unit;
  }
  // TMPDIR belongs to the whole process, so it is put back for the tests that follow.
  if (old.empty()) ::unsetenv("TMPDIR");
  else ::setenv("TMPDIR", old.c_str(), 1);
}

TEST_F(ScratchTest, ConnectedNodeRecordHoldsItsListAndZeros) {
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    ktr::OAOPEN(ktr::NLI_CNODE, "CNODE.NLI", "UNFORMATTED", "SCRATCH", ktr::CNODE_WORDS, "    subr. TEST");
    ktr::EqSystem& q = ktr::EQ_SYS();
    q.nC.assign(ktr::CNODE_WORDS, 0);
    for (int i = 0; i < 7; ++i) q.nC[static_cast<std::size_t>(i)] = 10 + i;
    ktr::CNODE_STO(3);
    // Filled with -1 so that CNODE_RET has to write every word, the zeros behind the list
    // included.
    q.nC.assign(ktr::CNODE_WORDS, -1);
    ktr::CNODE_RET(3);
    for (int i = 0; i < ktr::CNODE_WORDS; ++i) EXPECT_EQ(q.nC[static_cast<std::size_t>(i)], i < 7 ? 10 + i : 0);
    ktr::CNODE_RET(9);   // beyond the file
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR found during an attempt to READ a file record",
                                 "    file unit No.                  =     70",
                                 "    file record No.                =      9"}));
  // Checked in a call of its own, so its place relative to the lines above is left open.
  EXPECT_TRUE(in_order(c.lines, {"    location text:      subr. CNODE_RET"}));
}

TEST_F(ScratchTest, FaceCodes) {
  struct Case { int type, code, face; };
  // The digit's place names the face, counted from the highest: 10000 is face 2 of type 20, which
  // has six, but face 1 of type 30, which has five. Face 0 answers a code with no face or a type
  // without codes, such as 25.
  const Case cases[] = {{20, 100000, 1}, {20, 10000, 2}, {20, 1000, 3}, {20, 100, 4}, {20, 10, 5}, {20, 1, 6},
                        {30, 10000, 1},  {30, 1000, 2},  {30, 100, 3},  {30, 10, 4},  {30, 1, 5},
                        {20, 300, 0},    {20, 0, 0},     {20, -10, 0},  {20, 1000000, 0}, {30, 100000, 0},
                        {25, 1, 0}};
  for (const Case& k : cases) EXPECT_EQ(ktr::face_of_code(k.type, k.code), k.face) << k.type << " " << k.code;
}

TEST_F(ScratchTest, FaceCodeNotAFaceStopsNamingTheRecord) {
  testsupport::SolidModel m = testsupport::brick_mesh(1, 1, 1, 1.0, 1.0, 1.0);
  testsupport::set_load_cases(1);
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    testsupport::write_solid_model(m);
    ktr::BeuslRec r;
    r.set_i(1, 1);
    r.set_i(2, 1);
    r.set_i(4, 1);
    // 300 has its digit in the place of face 4, but only a 1 there names a face.
    r.set_i(6, 300);
    plat::unit_write_rec(ktr::NLI_BEUSL, 1, r.b.data(), ktr::BeuslRec::BYTES);
    int nvec = 0, lc = 0, nfn = 0;
    std::array<int32_t, 8> nodes{};
    std::array<double, 24> fre{}, fim{};
    ktr::ELEMENT_TRACTION(1, nvec, lc, nodes, fre, fim, nfn);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR : face code      300 names no face of element No.        1",
                                 "    a hexahedron's faces are 1, 10, 100, 1000, 10000 and 100000",
                                 "    file BEUSL.NLI record No.        1"}))
      << ktr_test::joined(c.lines);
}

// INTEG_CHE and the set-up's rank check at their thresholds.
TEST_F(ScratchTest, IntegrationAndRankThresholds) {
  struct Case { int nnod, nelm, fixed; const char* line; };
  // Free DOF are F = 3 NNOD - fixed, against 24 NELM = 240 here. The first case has F = 570 and
  // needs full integration, the second F = 0, the third F = 840, too many even for that. The last
  // two straddle the limit: 239 passes, 240 does not, so equality is already refused.
  const Case cases[] = {
      {200, 10, 30, " ***ERROR: Full integration (3x3x3) is required for this model"},
      {200, 10, 600, nullptr},
      {300, 10, 60, " ***ERROR: number of equations is less than the number of DOF in the system"},
      {100, 10, 61, nullptr},       // F = 239 < 240
      {100, 10, 60, " ***ERROR: Full integration (3x3x3) is required for this model"},
  };
  for (const Case& k : cases) {
    ktr::YQ_MODEL().NNOD = k.nnod;
    ktr::YQ_MODEL().NELM = k.nelm;
    ktr::EqSystem& q = ktr::EQ_SYS();
    q.BNBCD.clear();
    for (int i = 0; i < k.fixed; ++i) {
      // One row per fixed DOF, three rows per node: i = 5 fixes the third direction of node 2.
      // That direction carries code 2 instead of 1, and both must count as fixed.
      const int codes[8] = {i / 3 + 1, 6, i % 3 == 0, i % 3 == 1, i % 3 == 2 ? 2 : 0, 1, 0, 0};
      q.BNBCD.insert(q.BNBCD.end(), codes, codes + 8);
    }
    // Its sixth word is 0. Were its three directions counted, the last case would have F = 237 and
    // pass instead of stopping.
    q.BNBCD.insert(q.BNBCD.end(), {1, 6, 1, 1, 1, 0, 0, 0});   // inactive: ignored
    std::string opt;
    ktr_test::Captured c = ktr_test::capture_listing([&] { ktr::INTEG_CHE(opt); });
    if (k.line) {
      EXPECT_EQ(c.status, 1);
      EXPECT_TRUE(in_order(c.lines, {k.line})) << ktr_test::joined(c.lines);
    } else {
      EXPECT_EQ(c.status, -1);
      EXPECT_EQ(opt, "REDU");
    }
  }
}

TEST_F(ScratchTest, RankCheckOfTheSetUp) {
  // 2 x 2 x 2 hexahedra, 81 nodes, 243 DOF: free DOF F against 24 N20 = 192 and 81 N20 = 648.
  struct Case { int fixed_nodes; const char* line; };
  // 17 nodes held in three directions leave 243 - 51 = 192, which still passes: unlike INTEG_CHE,
  // this check accepts equality. With 16 nodes F is 195 and the set-up stops.
  const Case cases[] = {{17, nullptr},   // F = 192
                        {16, " ***ERROR: the current structural model involves a need for 3*3*3"},
                        {0, " ***ERROR: the current structural model involves a need for 3*3*3"}};
  for (const Case& k : cases) {
    // Drops the system of the case before, which would otherwise still be there when the next
    // model is set up.
    ktr::yqsol_reset();
    testsupport::SolidModel m = testsupport::brick_mesh(2, 2, 2, 1.0, 1.0, 1.0);
    for (int i = 1; i <= k.fixed_nodes; ++i) m.supports.push_back({i, 1, 1, 1});
    testsupport::set_load_cases(1);
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      set_up_system(m);
    });
    if (k.line) {
      EXPECT_EQ(c.status, 1);
      EXPECT_TRUE(in_order(c.lines, {k.line}));
    } else {
      EXPECT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    }
  }
}

TEST_F(ScratchTest, ElementTemperatureRecordOfMoreThan20ValuesStops) {
  testsupport::SolidModel m = testsupport::brick_mesh(1, 1, 1, 1.0, 1.0, 1.0);
  testsupport::set_load_cases(1);
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    testsupport::write_solid_model(m);
    ktr::YqModel& ym = ktr::YQ_MODEL();
    ym.NBEIST = 1;
    ym.BLC_LIST[0] = 1;
    ym.n_beist = 1;
    ktr::BeistRec r;
    r.set_i(1, 1);
    r.set_i(3, 1);
    // One value more than a hexahedron has nodes.
    r.set_i(4, 21);
    plat::unit_write_rec(ktr::NLI_BEIST, 1, r.b.data(), ktr::BeistRec::BYTES);
    // The element tables and solution arrays have to exist before GLOAD_DEC, the step expected to
    // stop on the record.
    ktr::ELTAB_INI();
    ktr::NL_ELM_CRE();
    ktr::yqsol_solution_arrays();
    ktr::GLOAD_DEC();
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR : element temperature record with     21 node values, at most 20",
                                 "    file BEIST.NLI record No.        1"}))
      << ktr_test::joined(c.lines);
}

TEST_F(ScratchTest, GaussShapeTable) {
  const auto& t = ktr::hex20_gauss_shape();
  // Entry 8 n + g is node n at point g, both from 0. Point 1 lies nearest the first corner, whose
  // function there is 1.57735^3 / 8 * (1.73205 - 2) = -0.131446. The mid-side node next to it
  // gives 1/4 * 2/3 * 1.57735^2 = 0.414672.
  EXPECT_NEAR(t[0], -0.131446, 1e-6);
  EXPECT_NEAR(t[8], 0.414672, 1e-6);
  // The shape functions add up to 1 at every point, so a wrong or misplaced entry shows in the
  // sum.
  for (int g = 0; g < 8; ++g) {
    double s = 0.0;
    for (int n = 0; n < 20; ++n) s += t[static_cast<std::size_t>(8 * n + g)];
    EXPECT_NEAR(s, 1.0, 1e-14);
  }
  // Point 2 lies nearest corner 3, point 3 nearest corner 7, point 8 nearest corner 17.
  EXPECT_NEAR(t[8 * 2 + 1], t[0], 1e-15);
  EXPECT_NEAR(t[8 * 6 + 2], t[0], 1e-15);
  EXPECT_NEAR(t[8 * 16 + 7], t[0], 1e-15);
}

}  // namespace
}  // namespace solver_test

namespace solver_test {
namespace {

// Node 1 in a star of elements that share only it: 52 elements give it 989 connected nodes;
// a 53rd with 11 new nodes makes exactly 1000, one with 19 new nodes passes the limit and is
// named; a superelement of 1001 nodes passes it through the M-file model.
TEST_F(ScratchTest, ConnectedNodeLimit) {
  struct Case { int last_new; bool supel; const char* line; };
  const Case cases[] = {
      {11, false, nullptr},
      {19, false, "   Error occured for element number=     153"},
      {0, true, "***ERROR: found too many connected SUPERnodes, limit= 1000"},
  };
  for (const Case& k : cases) {
    ktr::yqsol_reset();
    testsupport::SolidModel m;
    int next = 2;
    for (int j = 1; j <= 53; ++j) {
      // The superelement case stays at 52 elements, 1 + 52 * 19 = 989 nodes, so only the
      // superelement can pass the limit.
      if (j == 53 && k.last_new == 0) break;
      testsupport::SolidModel::Element e;
      // External numbers differ from the internal ones: the message must name 153 for the 53rd
      // element.
      e.external = 100 + j;
      e.nodes[0] = 1;
      const int fresh = j == 53 ? k.last_new : 19;
      for (int a = 1; a <= fresh; ++a) e.nodes[static_cast<std::size_t>(a)] = next++;
      // With 11 new nodes, places 12 to 19 repeat nodes 12 to 19 of the first element; they are
      // already connected to node 1, so the count grows by 11 only.
      for (int a = fresh + 1; a < 20; ++a) e.nodes[static_cast<std::size_t>(a)] = a;   // nodes of element 1
      m.elements.push_back(e);
    }
    // At least 1100 nodes, so that the superelement's nodes 1 to 1001 all exist in the model.
    m.nodes.assign(static_cast<std::size_t>(std::max(next - 1, 1100)), {0.0, 0.0, 0.0});
    testsupport::set_load_cases(1);
    ktr_test::Captured c = ktr_test::capture_listing([&] {
      testsupport::write_solid_model(m);
      if (k.supel) {
        ktr::SupelRec s;
        s.m = 1001;
        for (int n = 1; n <= 1001; ++n) s.nodes.push_back(n);
        ktr::YQ_MODEL().SUPEL.push_back(s);
      }
      ktr::ELTAB_INI();
      ktr::NL_ELM_CRE();
      ktr::yqsol_solution_arrays();
      ktr::YQSOL_PRE();
    });
    EXPECT_EQ(c.status, 1);
    if (k.line) {
      EXPECT_TRUE(in_order(c.lines, {k.line})) << ktr_test::joined(c.lines);
    } else {
      // Exactly 1000 is accepted. The run still ends with status 1, since without supports the
      // 3300 free DOF exceed 24 * 53 = 1272 and the later rank check stops it; its message shows
      // that the limit was passed without complaint.
      EXPECT_EQ(ktr::EQ_SYS().nnJ[0], 1000);
      EXPECT_TRUE(in_order(c.lines, {" ***ERROR: the current structural model involves a need for 3*3*3"}))
          << ktr_test::joined(c.lines);
    }
  }
}

}  // namespace
}  // namespace solver_test
