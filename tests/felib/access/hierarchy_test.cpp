// The superelement hierarchy: a top FEM file placing children read from T-files (KLFHIR),
// their HIERARCH, HSUPTRAN and RSUPTRAN records and indices, the walks (GESLST, KLFGLS,
// GRROUT), the composed transformation (KLFCTR), the printed table (KLFLST); damaged and
// looping HIERARCH records; the integer stack.
#include "felib/environment/services.h"
#include "platform/run_exit.h"
#include "tests/felib/access/access_fixture.h"

namespace acc {
namespace {

// A placing element: element number, child type and the transformation (rotation columns,
// translation).
struct Place {
  int elno, type;
  // Stored column by column, so rot[3 * c + i] is row i of column c. Type 0 is allowed above and
  // stands for an element that places no child.
  double rot[9];
  double t[3];
};
constexpr double IDN[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Its columns are (0,1,0), (-1,0,0) and (0,0,1), so the local x axis turns into the y axis of the
// placing model.
constexpr double RZ90[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};   // 90 degrees about z

// Writes small FEM files, lets KLFHIR build the hierarchy from them in h.KLN and reads the stored
// records back through the access fixture.
class HierarchyTest : public AccessTest {
 public:
  std::string fem(int level, int type, const std::vector<Place>& places, int nodes = 1) {
    std::string k = cards("IDENT", {double(level), double(type), 0, 0});
    // Node n gets the external number 100 + n, so a test can tell from node 3 showing 103 that the
    // child's model was copied into an instance.
    for (int n = 1; n <= nodes; ++n) k += cards("GNODE", {100.0 + n, double(n), 6, 0});
    for (const Place& p : places) {
      // A GELMNT2 card is 16 numbers here: four heads, nine rotation terms by columns, three
      // translation terms.
      std::vector<double> v = {double(p.elno), 0, double(p.type), 0};
      for (double r : p.rot) v.push_back(r);
      for (double t : p.t) v.push_back(t);
      k += cards("GELMNT2", v);
    }
    k += cards("IEND", {0, 0, 0, 0});
    return k;
  }
  i32 build(const std::string& updopt = "UPDATE") {
    // The base has to come up new and empty, so a test that builds twice must close the bases and
    // delete h.KLN in between.
    EXPECT_EQ(open73(1, "h.KLN", "NEW"), "EMPTY");
    i32 ierr = 0;
    drevel::KLFHIR(updopt, prefix(), "TOP", 0, "NONE", 1, 17, 0, ierr);
    return ierr;
  }
  // Words as the tests read them: length, own reference, type, index, level, own reference again,
  // parent, number of children, then the children. Without children a record has 8 words, with two
  // it has 10. The top names itself as parent.
  std::vector<float> hier(i32 ref) {
    std::vector<float> r;
    EXPECT_EQ(get("HIERARCH", {ref}, r), 0) << ref;
    return r;
  }
  void expect_matrix(const float* m, const double rot[9], const double t[3], const std::string& what) {
    for (int c = 0; c < 3; ++c) {
      // The matrix is 4 by 4 by columns: the rotation fills words 0-2, 4-6 and 8-10, the
      // translation words 12-14, and the bottom row is 0 0 0 1.
      for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(m[4 * c + i], rot[3 * c + i]) << what << " col " << c;
      EXPECT_EQ(m[4 * c + 3], 0.0f) << what;
    }
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(m[12 + i], t[i]) << what;
    EXPECT_EQ(m[15], 1.0f) << what;
  }
};

// Both placing elements use type 4, so one T-file must yield two instances, told apart by their
// index (1 and 2) and their transformation.
TEST_F(HierarchyTest, TwoChildrenOfOneTypeFromOneTFile) {
  const double t1[3] = {10, 0, 0}, t2[3] = {0, 20, 5};
  write_file("TOP.FEM", fem(2, 7, {{1, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, 0, 0}},
                                   {2, 4, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 20, 5}}}));
  write_file("T4.FEM", fem(1, 4, {}, 3));
  ASSERT_EQ(build(), 0) << printed() << joined();
  // The hierarchy lives with superelement 1.
  i32 top = 1, st = 0;
  drevel::CSEL73(top, st);
  ASSERT_EQ(st, 0);
  EXPECT_EQ(hier(1), (std::vector<float>{10, 1, 7, 1, 2, 1, 1, 2, 2, 3}));
  EXPECT_EQ(hier(2), (std::vector<float>{8, 2, 4, 1, 1, 2, 1, 0}));
  EXPECT_EQ(hier(3), (std::vector<float>{8, 3, 4, 2, 1, 3, 1, 0}));
  std::vector<float> m;
  ASSERT_EQ(get("HSUPTRAN", {2}, m), 0);
  ASSERT_EQ(m.size(), 18u);
  // The record has two leading words before the 16 of the matrix, hence the 18 above and the
  // offset of 2.
  expect_matrix(m.data() + 2, IDN, t1, "HSUPTRAN 2");
  ASSERT_EQ(get("HSUPTRAN", {3}, m), 0);
  expect_matrix(m.data() + 2, RZ90, t2, "HSUPTRAN 3");
  // Both instances hold the child's model and their transformation into the top.
  for (i32 ref : {2, 3}) {
    i32 s = ref;
    drevel::CSEL73(s, st);
    ASSERT_EQ(st, 0) << ref;
    std::vector<float> r;
    ASSERT_EQ(get("GNODE", {3}, r), 0) << ref;
    EXPECT_EQ(r[1], 103.0f);
    ASSERT_EQ(get("RSUPTRAN", {1}, r), 0) << ref;
    ASSERT_EQ(r.size(), 18u);
    expect_matrix(r.data() + 2, ref == 2 ? IDN : RZ90, ref == 2 ? t1 : t2, "RSUPTRAN");
  }
  // The loop above left instance 3 selected; the walks below read HIERARCH records, which are kept
  // with superelement 1.
  drevel::CSEL73(top, st);
  i32 isel[3] = {0, 0, 0}, nsel = 0;
  drevel::GESLST(1, isel, nsel, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(nsel, 2);
  EXPECT_EQ(isel[0], 2);
  EXPECT_EQ(isel[1], 3);
  struct {
    const char* option;
    // The top stands at level 2 and its children at level 1, so FIRST-LEVEL gives the instances
    // and HIGHER-LEVEL the top alone.
    std::vector<i32> want;
  } lists[] = {{"ALL", {1, 2, 3}}, {"FIRST-LEVEL", {2, 3}}, {"HIGHER-LEVEL", {1}}};
  for (const auto& c : lists) {
    i32 list[8], nsup = 0;
    drevel::KLFGLS(1, c.option, 8, list, nsup, st);
    EXPECT_EQ(st, 0) << c.option;
    EXPECT_EQ(std::vector<i32>(list, list + nsup), c.want) << c.option;
  }
  i32 route[4], nroute = 0;
  drevel::GRROUT(3, 0, 0, route, nroute, st);
  EXPECT_EQ(st, 0);
  ASSERT_EQ(nroute, 1);
  // Instance 3 is the second child of the top, so its route is the single step 2. The top itself
  // has an empty route.
  EXPECT_EQ(route[0], 2);
  drevel::GRROUT(1, 0, 0, route, nroute, st);
  EXPECT_EQ(nroute, 0);
  float t[16];
  drevel::KLFCTR(3, 1, t, st);
  EXPECT_EQ(st, 0);
  expect_matrix(t, RZ90, t2, "KLFCTR 3");
  // A second numbering keeps the stored indices.
  i32 index = 0;
  drevel::KLFIND(3, index, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(index, 2);
  // The table.
  i32 all[3] = {1, 2, 3};
  drevel::KLFLST(PRINT, all, 3);
  std::string p = printed();
  for (const char* want : {" ---------------------------------------------------------------------------",
                           "    SUPERELEMENT     ! FILE ! RETRACKING ROUTE OR",
                           "  KEY ! TYPE ! INDEX ! REF. ! DESCRIPTIVE TEXT",
                           "    1 !    7 !     1 !    1 ! +", "    2 !    4 !     1 !    2 ! +  1",
                           "    3 !    4 !     2 !    3 ! +  2"})
    EXPECT_NE(p.find(want), std::string::npos) << want << "\n" << p;
}

// With a level in between, "to the parent" and "to the top" differ, which the two-level model
// cannot show.
TEST_F(HierarchyTest, ThreeLevelsComposeTheTransformationsFromTheInstanceUp) {
  const double t10[3] = {10, 0, 0}, t1[3] = {1, 0, 0};
  write_file("TOP.FEM", fem(3, 7, {{1, 5, {0, 1, 0, -1, 0, 0, 0, 0, 1}, {10, 0, 0}}}));
  write_file("T5.FEM", fem(2, 5, {{1, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0}}, {2, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}}));
  write_file("T4.FEM", fem(1, 4, {}));
  // No index update is asked for, so the index word stays 0 in the records below. Numbering would
  // stop at reference 4, which is listed as a child but has no record.
  ASSERT_EQ(build(""), 0) << printed() << joined();
  i32 top = 1, st = 0;
  drevel::CSEL73(top, st);
  // The placing element of type 0 gets a reference but no instance.
  EXPECT_EQ(hier(2), (std::vector<float>{10, 2, 5, 0, 2, 2, 1, 2, 3, 4}));
  EXPECT_EQ(hier(3), (std::vector<float>{8, 3, 4, 0, 1, 3, 2, 0}));
  std::vector<float> r;
  EXPECT_EQ(get("HIERARCH", {4}, r), 7305);
  float t[16];
  drevel::KLFCTR(3, 2, t, st);
  EXPECT_EQ(st, 0);
  expect_matrix(t, IDN, t1, "to the parent");
  drevel::KLFCTR(3, 1, t, st);
  EXPECT_EQ(st, 0);
  // A point at the origin of instance 3 lies at (1, 0, 0) in 2 and at (10, 1, 0) in the top.
  const double total[3] = {10, 1, 0};
  expect_matrix(t, RZ90, total, "to the top");
  // Reference 9 is no ancestor of instance 3, so there is nothing to compose up to.
  drevel::KLFCTR(3, 9, t, st);
  EXPECT_EQ(st, -2);
  i32 route[4], nroute = 0;
  drevel::GRROUT(3, 0, 0, route, nroute, st);
  ASSERT_EQ(nroute, 2);
  // Steps are positions among the parent's children, not indices: the indices are 0 in this base,
  // yet both steps are 1.
  EXPECT_EQ(route[0], 1);   // below the top first
  EXPECT_EQ(route[1], 1);
  // With the last option set to 1 the route holds the references passed through, ending with the
  // instance itself.
  drevel::GRROUT(3, 0, 1, route, nroute, st);
  EXPECT_EQ(std::vector<i32>(route, route + nroute), (std::vector<i32>{2, 3}));
  // Room for two of the three superelements: a full list is reported with the positive status 1,
  // and the count stays at what was stored.
  i32 list[2], nsup = 0;
  drevel::KLFGLS(1, "ALL", 2, list, nsup, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(nsup, 2);
  i32 s3 = 3;
  drevel::CSEL73(s3, st);
  ASSERT_EQ(st, 0);
  ASSERT_EQ(get("RSUPTRAN", {1}, r), 0);
  // RSUPTRAN holds the composed transformation into the top, not the one into parent 2.
  expect_matrix(r.data() + 2, RZ90, total, "RSUPTRAN 3");
  (void)t10;
}

TEST_F(HierarchyTest, ABaseWithAHierarchyIsNotBuiltAgain) {
  write_file("TOP.FEM", fem(2, 7, {{1, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}}));
  write_file("T4.FEM", fem(1, 4, {}));
  ASSERT_EQ(build(), 0);
  i32 ierr = 0;
  drevel::KLFHIR("", prefix(), "TOP", 0, "NONE", 1, 17, 0, ierr);
  // A status of 1 sets an existing hierarchy apart from a failed build, which returns -1.
  EXPECT_EQ(ierr, 1);
  // A missing T-file is reported with its type.
  close_bases();
  fs::remove(path("T4.FEM"));
  fs::remove(path("h.KLN"));
  EXPECT_EQ(build(), -1);
  EXPECT_TRUE(printed_has("Cannot read " + path("T4.FEM"))) << printed();
  EXPECT_TRUE(printed_has("ERROR FROM READING SUPERELEMENT 4")) << printed();
}

TEST_F(HierarchyTest, TheRecordBuildersAndTheBuildReportTheirFailures) {
  write_file("TOP.FEM", fem(2, 7, {{1, 4, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}, {2, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}}));
  write_file("T4.FEM", fem(1, 4, {}));
  // Numbering meets the placing element of type 0, which has no record.
  EXPECT_EQ(build(), -1);
  EXPECT_TRUE(printed_has("ERROR FROM UPDATING SUPERELEMENT INDICES, I = 0")) << printed();
  i32 top = 1, st = 0, n = 0;
  float buf[16];
  // The fifth argument is the room in the buffer; 7 words cannot hold even the 8 of a record
  // without children.
  drevel::CREHIR(1, top, 2, n, 7, buf, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(printed_has("ERROR FROM CREHIR, SIZE OF RBUF TOO SMALL."));
  drevel::CREHIR(1, top, 2, n, 9, buf, st);   // two children need 10 words
  EXPECT_EQ(st, -1);
  drevel::CREHSU(1, 2, 5, 1, st);   // element 1 places type 4, not 5
  EXPECT_EQ(st, -1);
  drevel::MSGUSE(2);
  EXPECT_TRUE(printed_has("ERROR FROM CREHSU")) << printed();
  drevel::CREHSU(1, 2, 4, 3, st);   // no element 3
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(printed_has("ERROR FROM GREC73, IERR=  7303")) << printed();
  // The table of an input file without instances.
  i32 first = 1;
  drevel::CSEL73(first, st);
  // With a null list and a count of 0 the table still gets a row for superelement 1, with ? as its
  // index and - as its file reference.
  drevel::KLFLST(PRINT, nullptr, 0);
  EXPECT_TRUE(printed_has("    1 !    7 !     ? !    - ! INPUT FILE OR DIRECT ANALYSIS")) << printed();
  // A top file without its IDENT record, and one that cannot be read.
  close_bases();
  fs::remove(path("h.KLN"));
  write_file("TOP.FEM", cards("GNODE", {1, 1, 6, 0}) + cards("IEND", {0, 0, 0, 0}));
  EXPECT_EQ(build(), -1);
  EXPECT_TRUE(printed_has("ERROR CREATING TOP LEVEL HIERARCH CARD")) << printed();
  close_bases();
  fs::remove(path("h.KLN"));
  fs::remove(path("TOP.FEM"));
  EXPECT_EQ(build(), -1);
  EXPECT_TRUE(printed_has("ERROR FROM TRANSFERRING SUPERELEMENT 0")) << printed();
}

TEST_F(HierarchyTest, ASuperelementPlacingItsOwnTypeEndsWithAnError) {
  write_file("TOP.FEM", fem(2, 7, {{1, 5, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0}}}));
  write_file("T5.FEM", fem(2, 5, {{1, 5, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0}}}));
  EXPECT_EQ(build(), -1);
  // The top is reference 1 and the chain adds one reference per level, so level 101 is met with
  // reference 102, where the build gives up instead of descending on.
  EXPECT_TRUE(printed_has("HIERARCHY LOOPS: TYPE       5 AT LEVEL  101, REFERENCE     102")) << printed();
  EXPECT_TRUE(printed_has("ERROR FROM TRANSFERRING SUPERELEMENT 0"));
}

// HIERARCH records written as a KLF file: the walks meet them as stored.
class StoredHierarchyTest : public HierarchyTest {
 public:
  // Stores the records as given, with no check that they agree with one another, so a test can set
  // up hierarchies that KLFHIR would not write.
  void base_with(const std::vector<std::vector<double>>& records) {
    std::string k = cards("IDENT", {3, 7, 0, 0});
    for (const auto& r : records) k += cards("HIERARCH", r);
    k += cards("IEND", {0, 0, 0, 0});
    write_file("s.KLF", k);
    ASSERT_EQ(convert("s", "s.KLN"), 0) << printed();
    ASSERT_EQ(open_kln("s.KLN"), 0);
  }
};

TEST_F(StoredHierarchyTest, ZeroChildrenAndSharedInstancesAreWalkedAsStored) {
  base_with({{11, 1, 7, 0, 3, 1, 1, 3, 2, 0, 3}, {9, 2, 5, 0, 2, 2, 1, 1, 3}, {8, 3, 4, 0, 1, 3, 2, 0}});
  i32 isel[3], nsel = 0, st = 0;
  drevel::GESLST(1, isel, nsel, st);
  EXPECT_EQ(st, 0);
  // Child 0 of the top is passed over. Instance 3 is reached twice, through 2 and directly from
  // the top, and is listed once per path.
  EXPECT_EQ(std::vector<i32>(isel, isel + nsel), (std::vector<i32>{3, 3}));
}

TEST_F(StoredHierarchyTest, DamagedAndLoopingRecordsEndTheWalksWithTheirReports) {
  struct Case {
    const char* what;
    std::vector<std::vector<double>> records;
  } cases[] = {
      {"more children than words", {{9, 1, 7, 0, 2, 1, 1, 5, 2}, {8, 2, 4, 0, 1, 2, 1, 0}}},
      {"a loop above level 1", {{9, 1, 7, 0, 2, 1, 1, 1, 2}, {9, 2, 7, 0, 2, 2, 1, 1, 1}}},
      {"a loop through level 1", {{9, 1, 7, 0, 2, 1, 1, 1, 2}, {9, 2, 4, 0, 1, 2, 1, 1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    close_bases();
    fs::remove(path("s.KLN"));
    base_with(c.records);
    // The count starts at 5 to show that a failed walk resets it to 0.
    i32 isel[2] = {-9, -9}, nsel = 5, st = 0;
    drevel::GESLST(1, isel, nsel, st);
    EXPECT_LT(st, 0);
    EXPECT_EQ(nsel, 0);
    EXPECT_TRUE(printed_has("ERROR RETURN FROM GESLST, IHA =")) << printed();
    i32 list[8], nsup = 0;
    drevel::KLFGLS(1, "ALL", 8, list, nsup, st);
    EXPECT_LT(st, 0);
    EXPECT_EQ(nsup, 0);
    EXPECT_TRUE(printed_has("ERROR RETURN FROM KLFGLS, IHA =")) << printed();
    i32 route[8], nroute = 0;
    drevel::GRROUT(2, 0, 0, route, nroute, st);
    if (std::string(c.what) == "more children than words") {
      // The route search reads record 1 first and refuses its child count before looking for 2
      // among the children.
      EXPECT_EQ(st, -7356);
      EXPECT_TRUE(printed_has("HIERARCH RECORD       1 OF       9 WORDS NAMES       5 CHILDREN")) << printed();
    } else {
      EXPECT_EQ(st, 0);   // a route ends where it finds the child
    }
  }
}

TEST(IntegerStack, PushPopAndItsLimits) {
  drevel::IPINIT();
  EXPECT_TRUE(drevel::IPEMTY());
  for (i32 v = 1; v <= drevel::STACK_SIZE; ++v) drevel::IPUSH(v);
  EXPECT_FALSE(drevel::IPEMTY());
  // A stack error ends the run; with the trap in place that arrives as a RunEnded exception
  // carrying the exit status.
  plat::ExitTrap trap;
  try {
    drevel::IPUSH(0);
    ADD_FAILURE() << "a full stack ends the run";
  } catch (const plat::RunEnded& e) {
    EXPECT_EQ(e.status, 1);
  }
  i32 v = 0;
  drevel::IPOP(v);
  // The refused push left the stack as it was: the top is still the last value that fitted, not
  // the 0.
  EXPECT_EQ(v, drevel::STACK_SIZE);
  drevel::IPINIT();
  try {
    drevel::IPOP(v);
    ADD_FAILURE() << "an empty stack ends the run";
  } catch (const plat::RunEnded& e) {
    EXPECT_EQ(e.status, 1);
  }
  drevel::RWNDUP();
}

}  // namespace
}  // namespace acc
