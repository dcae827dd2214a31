// The model, stress, result-case and set queries over the model of query_model.h, written as a
// KLF file and read into a KLN file by the interface-file reader.
#include <cmath>
#include <cstring>

#include "felib/access/extrap.h"
#include "felib/access/model.h"
#include "felib/access/stress.h"
#include "tests/felib/access/query_model.h"

namespace acc {
namespace {

class Queries : public QueryTest {
 public:
  // Runs after the base set-up and before each test of this fixture. The failure count is kept
  // outside the fixture, and the extrapolation failure line goes on appearing once it has been
  // raised, so a count left by one test would change what the next one prints.
  void SetUp() override {
    QueryTest::SetUp();
    drevel::corner_failures() = 0;
  }
};

// ---------------------------------------------------------------------------------------------
// Elements

TEST_F(Queries, ElementNumbersTypesAndGlobalCoordinates) {
  // External numbers are the ones in the input, internal numbers run from 1: element 3 is 203 and
  // element 5 is 505. The lookup by external number answers -1 for a number that is not there,
  // without an error report.
  i32 ityp = 0, nnod = 0, ext = 0, in = 0;
  drevel::GETELEMENTSIZE(2, ityp, nnod);
  EXPECT_EQ(ityp, 28);
  EXPECT_EQ(nnod, 8);
  drevel::GETELEMENTEXTERNAL(3, ext);
  EXPECT_EQ(ext, 203);
  EXPECT_TRUE(printed_has("Element External number      203, Internal        3")) << printed();
  drevel::GETELEMENTINTERNAL(505, in);
  EXPECT_EQ(in, 5);
  drevel::GETELEMENTINTERNAL(999, in);
  EXPECT_EQ(in, -1);
  EXPECT_FALSE(printed_has("call to")) << printed();

  // The superelement lies 10 higher than the global system; node 28 carries eccentricity 7.
  double xyz[3 * 27];
  // The count comes back with the coordinates, stored as x, y, z for each node, so the nine values
  // compared are the first three nodes.
  drevel::GETELEMENTCOORD(2, nnod, xyz);
  ASSERT_EQ(nnod, 8);
  EXPECT_EQ(std::vector<double>(xyz, xyz + 9), (std::vector<double>{2, 0, -5, 3, 0, -5, 4.25, 0, -5}));
  // Corners are the node positions 1, 3, 5 and 7 of the 8-node shell, packed together: the second
  // corner, at x 4.25, is the third node of the call before.
  drevel::GETELEMENTCORNERS(2, nnod, xyz);
  ASSERT_EQ(nnod, 4);
  EXPECT_EQ(std::vector<double>(xyz, xyz + 12), (std::vector<double>{2, 0, -5, 4.25, 0, -5, 4, 1, -5, 2, 1, -5}));
  drevel::GETELEMENTCORNERS(3, nnod, xyz);
  ASSERT_EQ(nnod, 8);
  EXPECT_EQ(xyz[3], 3.0);   // the second corner is node position 3
  EXPECT_EQ(xyz[3 * 7], 19.0);
  i32 st = 9;
  // The status is 0 for a corner, 1 for another node of the type and -2 for a number the type does
  // not have, as node 9 of the 8-node type 28.
  drevel::CRNCHK(28, 2, st);
  EXPECT_EQ(st, 1);
  drevel::CRNCHK(28, 7, st);
  EXPECT_EQ(st, 0);
  drevel::CRNCHK(120, 22, st);
  EXPECT_EQ(st, 1);
  drevel::CRNCHK(28, 9, st);
  EXPECT_EQ(st, -2);
  EXPECT_TRUE(printed_has("ILLEGAL NODE NUMBER      9")) << printed();
}

TEST_F(Queries, ElementFailuresAreReportedWithTheStepAndTheElement) {
  // The values start at -9 so that the check after the failed call shows that the type was left as
  // the caller had it.
  i32 ityp = -9, nnod = -9;
  drevel::GETELEMENTSIZE(42, ityp, nnod);
  EXPECT_EQ(ityp, -9);
  EXPECT_TRUE(printed_has("ERROR in GetElementSize, call to GRES73\\GELMNT1, IERR = 7305")) << printed();
  EXPECT_TRUE(printed_has("Reference outside pointer table."));
  EXPECT_TRUE(printed_has("IIELNO = 42"));
  double xyz[81];
  drevel::GETELEMENTCOORD(42, nnod, xyz);
  EXPECT_TRUE(printed_has("ERROR in GetElementCoord, call to GRES73\\GELMNT1, IERR = 7305")) << printed();
  EXPECT_TRUE(printed_has("IHREF IIELNO = 1 42")) << printed();
}

TEST_F(Queries, MaterialSectionsAndBeams) {
  double sec = -1, strength = -1, modulus = -1;
  // The tolerances leave room for values that have been in single precision, where 0.3 is off by
  // about 1.2e-8; 210000 is held exactly and can be compared for equality.
  drevel::GETELEMENTMATERIAL(1, sec, strength, modulus);
  EXPECT_NEAR(sec, 0.3, 1e-7);
  EXPECT_NEAR(strength, 200.0, 1e-9);
  EXPECT_EQ(modulus, 210000.0);
  drevel::GETELEMENTMATERIAL(2, sec, strength, modulus);   // the mean of eight thicknesses
  EXPECT_NEAR(sec, 0.3, 1e-7);
  drevel::GETELEMENTMATERIAL(3, sec, strength, modulus);
  EXPECT_EQ(sec, 0.0);
  EXPECT_EQ(strength, 35.0);
  EXPECT_EQ(modulus, 30000.0);
  // Element 5 has both a bar and a general section, and the two queries choose differently: this
  // one answers 8.0 from the bar, while GETBEAMSECTION below answers 8.5 from the general section.
  // A change to one order must not be carried over to the other.
  drevel::GETELEMENTMATERIAL(5, sec, strength, modulus);   // the bar before the general section
  EXPECT_EQ(sec, 8.0);
  drevel::GETELEMENTMATERIAL(4, sec, strength, modulus);
  EXPECT_NEAR(sec, 0.02, 1e-9);

  double v[6];
  ASSERT_TRUE(drevel::GETBEAMSECTION(4, v));
  EXPECT_NEAR(v[0], 0.02, 1e-9);
  EXPECT_EQ(v[1], 0.0);
  EXPECT_NEAR(v[5], 2e-3, 1e-10);
  ASSERT_TRUE(drevel::GETBEAMSECTION(5, v));   // a general section takes precedence
  EXPECT_EQ(std::vector<double>(v, v + 6), (std::vector<double>{8.5, 1, 2, 3, 4, 5}));
  // An element that is not a beam still gives true, with six zeros, so the return value does not
  // tell a beam from a shell.
  ASSERT_TRUE(drevel::GETBEAMSECTION(1, v));
  EXPECT_EQ(std::vector<double>(v, v + 6), std::vector<double>(6, 0.0));

  float length = -1, ends[6];
  i32 st = 9;
  // The offset lifts the first end to z = 1 while the second stays at (3, 4, 0), so the length is
  // the root of 9 + 16 + 1 = 26. Element 5, without an offset, has the plain 5.
  drevel::KLFELG(4, length, ends, st);   // an eccentricity at the first end only
  EXPECT_EQ(st, 0) << printed();
  EXPECT_NEAR(length, std::sqrt(26.0), 1e-6);
  EXPECT_EQ(std::vector<float>(ends, ends + 6), (std::vector<float>{0, 0, 1, 3, 4, 0}));
  drevel::KLFELG(5, length, ends, st);
  EXPECT_NEAR(length, 5.0, 1e-6);
  // A shell is answered with length 0 and status 0 and is only mentioned in the print, by its
  // external number. A failed read, as for element 42 below, passes on the reader's own status.
  drevel::KLFELG(1, length, ends, st);
  EXPECT_EQ(length, 0.0f);
  EXPECT_EQ(st, 0);
  EXPECT_TRUE(printed_has("Element number      101 has no length since it is not a beam")) << printed();
  drevel::KLFELG(42, length, ends, st);
  EXPECT_EQ(st, 7305);
  EXPECT_TRUE(printed_has("Error status from DREVEL routine GRES73 is   7305")) << printed();
  EXPECT_TRUE(printed_has("when processing datatype GELMNT1")) << printed();
}

TEST_F(Queries, ReferencesMaterialAndSectionRecordsAndStressPoints) {
  i32 nval = 0, ival[27], st = 9;
  // The option is taken in lower case and shortened. Material 2, found here for element 3, is the
  // record KLFMAT reads further down, whose 30000 is the modulus that GETELEMENTMATERIAL gives for
  // the same element.
  drevel::KLFGF1("mat", 3, 5, nval, ival, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(nval, 1);
  EXPECT_EQ(ival[0], 2);
  drevel::KLFGF1("STRE", 0, 5, nval, ival, st);
  EXPECT_EQ(st, -2);
  EXPECT_TRUE(printed_has("KLFGF1 called with illegal OPTION: STRE")) << printed();
  // Element number 0 means the record kept from the last successful read, here that of element 3.
  // The refused option in between has not thrown it away.
  drevel::KLFGF1("STREPONOS", 0, 5, nval, ival, st);   // the stored record, a longer word
  EXPECT_EQ(st, 0);
  EXPECT_EQ(ival[0], 0);
  // The eccentricity list of the 8-node shell starts at word 22 (after the geometry list).
  drevel::KLFGF1("ECCNO", 2, 27, nval, ival, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::vector<i32>(ival, ival + nval), (std::vector<i32>{0, 0, 7, 0, 0, 0, 0, 0}));
  // A list longer than the room given is cut, not refused: the first three values are returned
  // with status 1. With no room at all the call fails with -6, as tested below.
  drevel::KLFGF1("GEONO", 2, 3, nval, ival, st);
  EXPECT_EQ(st, 1);
  EXPECT_EQ(std::vector<i32>(ival, ival + nval), (std::vector<i32>{2, 2, 3}));
  drevel::KLFGF1("FIXNO", 2, 3, nval, ival, st);
  EXPECT_EQ(nval, 0);
  drevel::KLFGF1("GEONO", 2, 0, nval, ival, st);
  EXPECT_EQ(st, -6);
  drevel::KLFGF1("MATNO", 99, 1, nval, ival, st);
  EXPECT_EQ(st, -1);
  drevel::KLFGF1("MATNO", 0, 1, nval, ival, st);   // nothing held after a failed read
  EXPECT_EQ(st, -3);
  EXPECT_TRUE(printed_has("KLFGF1 called with IELNO = 0, but no data has")) << printed();

  std::string name;
  i32 nw = 0;
  float r[100];
  // ANY accepts whichever material type holds the number. With a type named, the number must exist
  // in that type: material 2 is a MISOSEL, so asking for it as MISOPL gives no words and an empty
  // name.
  drevel::KLFMAT("ANY", 2, name, nw, r, 100);
  EXPECT_EQ(name, "MISOSEL");
  EXPECT_EQ(r[2], 30000.0f);
  drevel::KLFMAT("MISOPL", 2, name, nw, r, 100);
  EXPECT_EQ(nw, 0);
  EXPECT_EQ(name, "");
  drevel::KLFMAT("NOTHING", 2, name, nw, r, 100);
  EXPECT_TRUE(printed_has("KLFMAT called with illegal value of OPTION: NOTHING")) << printed();
  // Number 6 exists as a bar and as a general section. SECTION gives the bar, so the general
  // section has to be asked for by its own name.
  drevel::KLFSEC("SECTION", 6, name, nw, r, 100);
  EXPECT_EQ(name, "GBARM");
  drevel::KLFSEC("GBEAMG", 6, name, nw, r, 100);
  EXPECT_EQ(name, "GBEAMG");
  EXPECT_EQ(r[3], 8.5f);
  drevel::KLFSEC("SECTION", 0, name, nw, r, 100);
  EXPECT_EQ(nw, 0);
  // The search takes pairs of word position and value; the single pair here asks for the thickness
  // record whose word 2 equals 3. When no record matches, the status is 7303.
  const i32 wpos = 2, wval = 3;
  drevel::KLFSSQ("GELTH", nw, &wpos, &wval, 1, r, 100, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(r[2], 0.4f);
  const i32 nomatch = 9;
  drevel::KLFSSQ("GELTH", nw, &wpos, &nomatch, 1, r, 100, st);
  EXPECT_EQ(st, 7303);
  i32 maxlc = -1;
  drevel::KLFHLC(maxlc, st);   // the load texts are load records too
  EXPECT_EQ(maxlc, 3);
  EXPECT_EQ(st, 0);

  // On entry rr and ss give the first two dimensions of ipnt, and on return the numbers in use, so
  // they must be set again before another call.
  i32 w4, w5, w6, w9, rr = 100, ss = 5, n3 = 0, ipnt[100 * 5 * 5];
  float coord[3 * 400];
  drevel::KLFDPT(1, 1, w4, w5, w6, w9, rr, ss, n3, ipnt, coord, st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(std::vector<i32>({w4, w5, w6, w9, rr, ss, n3}), (std::vector<i32>{1, 24, 18, 1, 2, 3, 3}));
  // The index steps by the caller's dimensions 100 and 100 * 5, not by the returned 2 and 3. The
  // grid of 2 by 3 by 3 holds 18 points, and the last has number 18.
  EXPECT_EQ(ipnt[1 + 100 * 2 + 500 * 2], 18);   // IPNT(2, 3, 3), the last point
  EXPECT_EQ(coord[3 * 17 + 2], 0.3f * 18);
  // A grid that does not fit the caller's dimensions is refused.
  rr = 1;
  // Only the first dimension is too small here: two are needed, while ss still holds the 3
  // returned by the call before.
  drevel::KLFDPT(1, 1, w4, w5, w6, w9, rr, ss, n3, ipnt, coord, st);
  EXPECT_EQ(st, -1);
  EXPECT_TRUE(printed_has("ERROR IN S/R KLFDPT WHEN READING STRESS POINT DEF.")) << printed();
}

// ---------------------------------------------------------------------------------------------
// Stresses

TEST_F(Queries, CentreStressesOfShellSolidAndCombinedCase) {
  double s1 = 0, s2 = 0, s3 = 0, seq = 0;
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(1, 1, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3}), (std::vector<double>{0, 0, 50}));
  // With both normal stresses zero, the equivalent stress is the root of 3 * 50 * 50, about 86.6.
  // For the solid the three values are its normal stresses and the equivalent stress stays 0.
  EXPECT_NEAR(seq, 50 * std::sqrt(3.0), 1e-9);
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(3, 1, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3, seq}), (std::vector<double>{10, 30, 20, 0}));
  // Case 4 is twice case 1 less case 3.
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(3, 4, s1, s2, s3, seq), 0);
  // With (10, 30, 20) in case 1 and (1, 2, 3) in case 3, the combination gives 20 - 1 = 19, 60 - 2
  // = 58 and 40 - 3 = 37.
  EXPECT_EQ(std::vector<double>({s1, s2, s3}), (std::vector<double>{19, 58, 37}));
  EXPECT_EQ(drevel::GETELEMENTCORNERSTRESS(3, 4, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3, seq}), (std::vector<double>{19, 58, 37, 0}));

  // No stresses of element 6 in case 1; case 2 does not exist; case 9 is beyond the table.
  s1 = s2 = s3 = seq = -1;
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(6, 1, s1, s2, s3, seq), 2);
  EXPECT_TRUE(printed_has("Stress results not available in GetElementCenterStress.")) << printed();
  EXPECT_TRUE(printed_has("Element:    606, Result:      1, STATUS=")) << printed();
  EXPECT_EQ(drevel::GETELEMENTCORNERSTRESS(6, 1, s1, s2, s3, seq), 0);
  // A case that does not exist is not an error: the call returns 0 and leaves the arguments alone.
  // The -1 set beforehand is what shows that nothing was written, also by the two calls for
  // element 6, so a caller cannot take 0 to mean that values were delivered.
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(1, 2, s1, s2, s3, seq), 0);
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(1, 9, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3, seq}), std::vector<double>(4, -1.0));
  // A component definition that the file lacks is a read error.
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(7, 3, s1, s2, s3, seq), -1);
  EXPECT_TRUE(printed_has("Error reading: RDSTRESS in GetElementCenterStress.")) << printed();
  EXPECT_TRUE(printed_has("INTERNAL ELEMENT:      7, ERROR STATUS=")) << printed();
}

TEST_F(Queries, MidpointStressesThroughTheThicknessWithPrincipalValues) {
  // The rows of s are the components xx, yy, xy, xz and yz in argument order, and the columns are
  // the levels through the thickness.
  double s[5][3], vm[3], p1[6], p2[6];
  // The thick shell: levels at +1, 0 and -1 extrapolated linearly from -0.577 and 0.577;
  // xz and yz vanish at the surfaces and follow the parabola in the middle.
  ASSERT_EQ(drevel::GETELEMENTMIDPOINTSTRESS(2, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2), 0);
  const double z1 = QueryModel::Z1, z2 = QueryModel::Z2;
  auto at = [&](double y1, double y2, double z) { return y1 + (y2 - y1) * (z - z1) / (z2 - z1); };
  const double zs[3] = {1, 0, -1};
  for (int l = 0; l < 3; ++l) {
    // With the points at about -0.577 and 0.577, xx becomes about 37.3, 20 and 2.7 from the upper
    // to the lower level, and yy about -17.3, 0 and 17.3.
    const double xx = at(10, 30, zs[l]), yy = at(10, -10, zs[l]);
    EXPECT_NEAR(s[0][l], xx, 1e-4) << l;
    EXPECT_NEAR(s[1][l], yy, 1e-4) << l;
    EXPECT_NEAR(s[2][l], 0, 1e-6);
    // A diagonal plane state: the principal values are the normal stresses.
    EXPECT_NEAR(p1[l], std::max(xx, yy), 1e-4) << l;
    EXPECT_NEAR(p2[l], std::min(xx, yy), 1e-4) << l;
    EXPECT_EQ(vm[l], 0.0);
  }
  EXPECT_EQ(s[3][0], 0.0);
  EXPECT_EQ(s[3][2], 0.0);
  // Each point gives its own estimate of the peak by dividing by 1 - z * z, and the middle value
  // is their mean. With z * z about one third this is (1.5 + 4.5) / 2 = 3 for xz and (3 + 6) / 2 =
  // 4.5 for yz.
  EXPECT_NEAR(s[3][1], (1 / (1 - z1 * z1) + 3 / (1 - z2 * z2)) / 2, 1e-5);
  EXPECT_NEAR(s[4][1], (2 / (1 - z1 * z1) + 4 / (1 - z2 * z2)) / 2, 1e-5);

  // The layered shell's centre point is pure shear on both surfaces.
  ASSERT_EQ(drevel::GETELEMENTMIDPOINTSTRESS(1, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2), 0);
  // Only two levels are filled, upper and lower surface; the third column must come back as zeros,
  // not as values of the thick shell queried before into the same arrays.
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(s[2][l], 50.0);
    EXPECT_NEAR(p1[l], 50.0, 1e-5);
    EXPECT_NEAR(p2[l], -50.0, 1e-5);
    EXPECT_NEAR(vm[l], 50 * std::sqrt(3.0), 1e-9);
  }
  EXPECT_EQ(vm[2], 0.0);
  EXPECT_EQ(p1[2], 0.0);
  // Equal normal stresses: one principal value twice.
  ASSERT_EQ(drevel::GETELEMENTMIDPOINTSTRESS(6, 3, s[0], s[1], s[2], s[3], s[4], vm, p1, p2), 0);
  EXPECT_NEAR(p1[0], 20.0, 1e-5);
  EXPECT_NEAR(p2[0], 20.0, 1e-5);
  // The solid: one level, the three-dimensional principal values 30 and 20 of (10, 30, 20).
  ASSERT_EQ(drevel::GETELEMENTMIDPOINTSTRESS(3, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2), 0);
  EXPECT_EQ(std::vector<double>({s[0][0], s[1][0], s[2][0], s[0][1]}), (std::vector<double>{10, 30, 20, 0}));
  EXPECT_NEAR(p1[0], 30.0, 1e-4);
  EXPECT_NEAR(p2[0], 20.0, 1e-4);

  double t[9];
  ASSERT_EQ(drevel::GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(3, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2, t), 0);
  // The solid's axes are a quarter turn about z from the reference axes, while the layered shell
  // below gives the identity.
  EXPECT_EQ(std::vector<double>(t, t + 9), (std::vector<double>{0, 1, 0, -1, 0, 0, 0, 0, 1}));
  ASSERT_EQ(drevel::GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(1, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2, t), 0);
  EXPECT_EQ(std::vector<double>(t, t + 9), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
  EXPECT_EQ(drevel::GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(6, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2, t), 2);
  // The routine's name goes on a line of its own when the line is full.
  EXPECT_TRUE(printed_has("Stress results not available in")) << printed();
  EXPECT_TRUE(printed_has("GetElementMidpointStressWithTransformation.")) << printed();
}

TEST_F(Queries, CornerQueryReportsUnknownCornersFiveTimesThenOnlyTheFailureLine) {
  double s1, s2, s3, seq;
  // The unknown corners do not make the query fail: it returns 0 with values each time. Six calls
  // are needed to see the detailed report stop after five.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(drevel::GETELEMENTCORNERSTRESS(7, 1, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3, seq}), (std::vector<double>{1, 2, 3, 0}));
  EXPECT_EQ(count("ERROR IN INPUT DATA, PLEASE REPORT."), 5) << printed();
  EXPECT_TRUE(printed_has("EXT.ELEM:   707, INT.ELEM:     7, TYPE: 57")) << printed();
  EXPECT_TRUE(printed_has("\"RDPOINTS\" INTERFACE DATA ARE IN ERROR."));
  const int before = count("STRESS EXTRAPOLATION FAILED .");
  EXPECT_EQ(before, 6);   // from the first failure on
  // These two calls meet no unknown corner, yet each prints the failure line once more because an
  // earlier call has failed. The counter itself stays at 6.
  EXPECT_EQ(drevel::GETELEMENTCORNERSTRESS(3, 1, s1, s2, s3, seq), 0);
  EXPECT_EQ(drevel::GETELEMENTCORNERSTRESS(6, 1, s1, s2, s3, seq), 0);
  EXPECT_EQ(count("STRESS EXTRAPOLATION FAILED ."), before + 2);
  EXPECT_EQ(drevel::corner_failures(), 6);
}

TEST_F(Queries, BeamStressesAreForcesOverSectionValues) {
  double b[6][3], vm[3] = {7, 7, 7};
  // The equivalent stresses start at 7 so that the zeros checked below show that the routine
  // clears them.
  ASSERT_EQ(drevel::GETBEAMELEMENTSTRESS(4, 1, b[0], b[1], b[2], b[3], b[4], b[5], vm), 0);
  // The divisors are section values of the same beam: the first row divides by the 0.02 that
  // GETBEAMSECTION gives first, so 100 / 0.02 = 5000 at one point and 10000 at the other. The last
  // row divides by its sixth value, 2e-3.
  const double want[6][2] = {{100 / 0.02, 200 / 0.02}, {5 / 2e-4, 50 / 2e-4}, {6 / 3e-4, 60 / 3e-4},
                             {0, 0},                  {2 / 1e-3, 20 / 1e-3}, {3 / 2e-3, 30 / 2e-3}};
  // The tolerance is relative, with a small fixed part added so that the row of zeros does not ask
  // for a bound of zero.
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(b[k][i], want[k][i], 1e-6 * want[k][i] + 1e-9) << k << " " << i;
  EXPECT_EQ(b[0][2], 0.0);   // three points hold; the beam has two
  EXPECT_EQ(std::vector<double>(vm, vm + 3), std::vector<double>(3, 0.0));
  EXPECT_EQ(drevel::GETBEAMELEMENTSTRESS(5, 1, b[0], b[1], b[2], b[3], b[4], b[5], vm), 2);
  EXPECT_TRUE(printed_has("Stress results not available in GetBeamElementStress.")) << printed();
}

TEST_F(Queries, KeptValuesFollowTheFileAndTheSuperelement) {
  // The same case read twice reads its description once.
  drevel::rb().iprint = 4;
  double s1, s2, s3, seq;
  // Lines printed by the set-up are dropped, so the counts below cover just the two queries that
  // follow.
  lines.clear();
  drevel::GETELEMENTCENTERSTRESS(3, 1, s1, s2, s3, seq);
  drevel::GETELEMENTCENTERSTRESS(3, 1, s1, s2, s3, seq);
  // Counts the trace lines of the reader for one record group; they are the only sign here of
  // whether a value was read again or taken from what was kept.
  auto reads = [&](std::string_view g) {
    int n = 0;
    for (const auto& l : lines) n += l.find(std::string("GRES73, IDGR: ") + std::string(g)) != std::string::npos;
    return n;
  };
  EXPECT_EQ(reads("RDRESREF"), 1) << joined();
  EXPECT_EQ(reads("RDSTRESS"), 1);
  drevel::rb().iprint = 0;
  double xyz[3 * 27];
  i32 nnod = 0;
  drevel::GETELEMENTCOORD(1, nnod, xyz);
  EXPECT_EQ(xyz[2], -5.0);
  // Another file with the same case and definition numbers but three components.
  close_bases();
  // The second model answers to the same numbers as the first, so anything kept by number alone
  // would still give (10, 30, 20) and z = -5 here.
  make("other", QueryModel(2));
  ASSERT_EQ(open_kln("other.KLN", 1), 0);
  ASSERT_EQ(drevel::GETELEMENTCENTERSTRESS(3, 1, s1, s2, s3, seq), 0) << printed();
  EXPECT_EQ(std::vector<double>({s1, s2, s3}), (std::vector<double>{4.5, 9, 13.5}));
  drevel::GETELEMENTCOORD(1, nnod, xyz);   // its own transformation
  EXPECT_EQ(xyz[2], -15.0);
  // Back to the first file.
  close_bases();
  // The way back matters as well: values of the second file must not outlive its closing.
  ASSERT_EQ(open_kln("model.KLN", 1), 0);
  ASSERT_EQ(drevel::GETELEMENTCENTERSTRESS(3, 1, s1, s2, s3, seq), 0);
  EXPECT_EQ(std::vector<double>({s1, s2, s3}), (std::vector<double>{10, 30, 20}));
  drevel::GETELEMENTCOORD(1, nnod, xyz);
  EXPECT_EQ(xyz[2], -5.0);
}

TEST_F(Queries, ASuperelementWithoutStressesAnswersNothing) {
  QueryModel bare;
  // The records the constructor has written are dropped, and the model is built again with a
  // single shell and no results.
  bare.klf.clear();
  bare.rec("IDENT", {1, 1, 0, 0});
  bare.rec0("HIERARCH", {1, 1, 0, 1, 1, 1, 0});
  bare.rec("IEND", {1, 0, 0, 0});
  bare.rec("IDENT", {1, 1, 0, 0});
  bare.element(1, 101, 24, {1, 2, 3, 4});
  bare.rec("IEND", {0, 0, 0, 0});
  close_bases();
  make("bare", bare);
  ASSERT_EQ(open_kln("bare.KLN", 1), 0);
  // These initialisers set just the first element to -1 and the rest to zero, which is why the
  // final check looks at the first element of each array.
  double s[5][3] = {{-1}}, vm[3] = {-1}, p1[6] = {-1}, p2[6] = {-1}, t[9] = {-1}, a = -1, b = -1, c = -1, d = -1;
  EXPECT_EQ(drevel::GETELEMENTCENTERSTRESS(1, 1, a, b, c, d), 0);
  EXPECT_EQ(drevel::GETELEMENTCORNERSTRESS(1, 1, a, b, c, d), 0);
  EXPECT_EQ(drevel::GETELEMENTMIDPOINTSTRESS(1, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2), 0);
  EXPECT_EQ(drevel::GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(1, 1, s[0], s[1], s[2], s[3], s[4], vm, p1, p2, t), 0);
  EXPECT_EQ(drevel::GETBEAMELEMENTSTRESS(1, 1, s[0], s[1], s[2], s[3], s[4], p1, vm), 0);
  EXPECT_EQ(std::vector<double>({a, b, c, d, s[0][0], vm[0], p1[0], t[0]}), std::vector<double>(8, -1.0));
}

// ---------------------------------------------------------------------------------------------
// Result cases and sets

TEST_F(Queries, ResultCasesCountedNamedAndDescribedAcrossAGap) {
  i32 ncase = 0, maxlen = 0, maxpar = 0;
  EXPECT_EQ(drevel::GETRESULTCASECOUNT(ncase, maxlen, maxpar), 0);
  // Three cases exist although the highest number is 4. The count is therefore not enough to size
  // an array indexed by case number, and the names below are fetched with four slots.
  EXPECT_EQ(ncase, 3);
  EXPECT_EQ(maxlen, 7);   // COMBI and two
  EXPECT_EQ(maxpar, 2);   // case 3, past the missing case 2
  EXPECT_TRUE(printed_has("GetResultcas: Number of Resultcases: 3")) << printed();
  EXPECT_TRUE(printed_has("Maximum length of Resultcase name: 7")) << printed();

  char names[4 * 7];
  EXPECT_EQ(drevel::GETRESULTCASENAMES(4, names, 7), 0);
  // Each slot is seven characters: the name padded to six, then a semicolon, or a zero byte after
  // the last. The missing case 2 keeps its slot, as a semicolon followed by blanks. The length 28
  // is given because the text ends in a zero byte that must be compared too.
  EXPECT_EQ(std::string(names, 28), std::string("LC1   ;;      WAVE  ;COMBI \0", 28));

  i32 w3, w4, w6 = 9, flag = 9, npar = 0, iv[2];
  double rv[2];
  char type[60], pn[2 * 21];
  EXPECT_EQ(drevel::GETRESULTCASEATTRIBUTES(3, w3, w4, w6, flag, type, 60, npar, iv, rv, pn, 21), 0);
  EXPECT_EQ(std::vector<i32>({w3, w4, w6, flag, npar, iv[0], iv[1]}), (std::vector<i32>{1, 3, 0, 0, 2, 11, 7}));
  EXPECT_EQ(std::vector<double>(rv, rv + 2), (std::vector<double>{2.5, 7.5}));
  EXPECT_EQ(drevel::trim_right(std::string(type, 60)), "Static non-linear analysis.");
  EXPECT_EQ(std::string(pn, 42), std::string("Response frequency  ;Loadcase value      \0", 42));
  // The fill shows that a combined case, which has no parameters, leaves the parameter names
  // untouched.
  std::memset(pn, 'x', sizeof pn);
  EXPECT_EQ(drevel::GETRESULTCASEATTRIBUTES(4, w3, w4, w6, flag, type, 60, npar, iv, rv, pn, 21), 0);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(npar, 0);
  EXPECT_EQ(pn[0], 'x');
  EXPECT_EQ(drevel::trim_right(std::string(type, 60)), "Static non-linear analysis.");
  EXPECT_EQ(drevel::GETRESULTCASEATTRIBUTES(2, w3, w4, w6, flag, type, 60, npar, iv, rv, pn, 21), -6);
  EXPECT_TRUE(printed_has("Drevel GRES73 failed:")) << printed();
}

TEST_F(Queries, SetsCountedNamedAndTheirMembers) {
  i32 nset = 0, maxlen = 0;
  EXPECT_EQ(drevel::GETSETCOUNT(nset, maxlen), 0);
  EXPECT_EQ(nset, 5);
  // The 7 is the slot width for GETSETNAMES, enough for NoName and its separator. GETSETNUMBER
  // answers 6 for the same sets, so the two lengths cannot be exchanged.
  EXPECT_EQ(maxlen, 7);
  EXPECT_EQ(drevel::GETSETNUMBER(nset, maxlen), 0);
  EXPECT_EQ(maxlen, 6);
  EXPECT_TRUE(printed_has("GetSetNumber: Number of Set records: 5")) << printed();

  i32 numbers[5];
  char names[5 * 7];
  EXPECT_EQ(drevel::GETSETNAMES(5, numbers, names, 7), 0);
  // The three sets that hold elements come first with their numbers; the slots left over get
  // number 0 and the name NoName. Set 5 has no name of its own, so only its number tells it from
  // an unused slot.
  EXPECT_EQ(std::vector<i32>(numbers, numbers + 5), (std::vector<i32>{1, 3, 5, 0, 0}));
  EXPECT_EQ(std::string(names, 35), std::string("ROOF  ;BLOCK ;NoName;NoName;NoName\0", 35));
  EXPECT_TRUE(printed_has("Number of Sets containing elements: 3")) << printed();
  i32 n = 0;
  drevel::GETSETSIZE(3, n);
  EXPECT_EQ(n, 3);
  i32 members[3];
  drevel::GETSETELEMENTS(3, members);
  // The size counts entries, not different elements: element 3 stands twice and the zero keeps its
  // place.
  EXPECT_EQ(std::vector<i32>(members, members + 3), (std::vector<i32>{3, 0, 3}));
  drevel::GETSETSIZE(2, n);
  EXPECT_EQ(n, 0);
}

TEST_F(Queries, SetBoxesAndTheCornersOfAFlatSet) {
  double box[6];
  EXPECT_EQ(drevel::GETSETBOUNDARY(1, box), 0);
  // The three lowest coordinates come first, then the three highest, all in the global system; a
  // flat set has the same z in both.
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{0, 0, -5, 4.25, 1, -5}));
  EXPECT_TRUE(printed_has("Drevel GetSetBoundary entered for ISET= 1")) << printed();
  EXPECT_TRUE(printed_has(" Boundary:")) << printed();
  EXPECT_EQ(drevel::GETSETBOUNDARY(3, box), 0);
  EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{1, 0, -9, 20, 0, -9}));
  // Sets without nodes: the zero box, not the one before.
  EXPECT_EQ(drevel::GETSETBOUNDARY(5, box), 0);
  EXPECT_EQ(std::vector<double>(box, box + 6), std::vector<double>(6, 0.0));
  EXPECT_EQ(drevel::GETSETBOUNDARY(4, box), 0);
  EXPECT_EQ(std::vector<double>(box, box + 6), std::vector<double>(6, 0.0));

  double c[12];
  drevel::GETSETCORNERS(1, c);
  // The corners run along x first and then along y, so the third lies above the first. They do not
  // go round the rectangle.
  EXPECT_EQ(std::vector<double>(c, c + 12), (std::vector<double>{0, 0, -5, 4.25, 0, -5, 0, 1, -5, 4.25, 1, -5}));
  EXPECT_TRUE(printed_has(" XYZCN(4)=")) << printed();
  drevel::GETSETCORNERS(4, c);
  EXPECT_EQ(std::vector<double>(c, c + 12), std::vector<double>(12, 0.0));
}

TEST_F(Queries, ResultFileNamesOfInstances) {
  // The name comes back in a field of the given length, so the padding is removed before
  // comparing.
  auto name = [](i32 h, i32 r, std::size_t len, i32& st) {
    std::string n;
    drevel::CSRNAM(h, r, n, len, st);
    return drevel::trim_right(n);
  };
  i32 st = 9;
  EXPECT_EQ(name(1, 12, 8, st), "R12");
  EXPECT_EQ(st, 0);
  EXPECT_EQ(name(3, 12, 8, st), "R12H3");
  // A field too short is an error, never a name that another instance could have.
  EXPECT_EQ(name(3, 12, 3, st), "");
  EXPECT_EQ(st, -1);
  name(0, 12, 8, st);
  EXPECT_EQ(st, -2);
  name(2, 0, 8, st);
  EXPECT_EQ(st, -3);
}

}  // namespace
}  // namespace acc

namespace acc {
namespace {

// The reports of the less travelled paths, over small models of their own.
class QueryReports : public QueryTest {
 public:
  // Starts a model with one superelement and leaves it open, so that a test can add its own
  // records before handing it to use.
  QueryModel head() {
    QueryModel m;
    m.klf.clear();
    m.rec("IDENT", {1, 1, 0, 0});
    m.rec0("HIERARCH", {1, 1, 0, 1, 1, 1, 0});
    m.rec("IEND", {1, 0, 0, 0});
    m.rec("IDENT", {1, 1, 0, 0});
    return m;
  }
  // Adds the closing record, so it comes after the last record of a model and once for each. A
  // failed assertion here leaves only this function; the test that called it goes on.
  void use(const std::string& base, QueryModel& m) {
    m.rec("IEND", {0, 0, 0, 0});
    close_bases();
    make(base, m);
    ASSERT_EQ(open_kln(base + ".KLN", 1), 0);
  }
};

TEST_F(QueryReports, NoCasesNoElementSetsAndSetsWithoutNames) {
  QueryModel m = head();
  m.element(1, 101, 24, {1, 2, 3, 4});
  use("bare", m);
  i32 ncase = 9, maxlen = 9, maxpar = 9, nset = 9;
  EXPECT_EQ(drevel::GETRESULTCASECOUNT(ncase, maxlen, maxpar), 1);
  EXPECT_TRUE(printed_has("GetResultcas: Number of Resultcases: 0")) << printed();
  EXPECT_TRUE(printed_has("No resultcases found.")) << printed();
  // No set group at all: the count fails with the status of its pointer table.
  EXPECT_EQ(drevel::GETSETCOUNT(nset, maxlen), -5);
  EXPECT_TRUE(printed_has("Pointer table is not established.")) << printed();
  EXPECT_TRUE(printed_has("Drevel GNRC73 failed:")) << printed();

  // Node sets only; then element sets without a name group.
  QueryModel n = head();
  // The third value tells the kinds of set apart: 1 for the nodes here, 2 for the elements in the
  // loop below.
  n.rec0("GSETMEMB", {1, 1, 1, 2, 1, 2});
  use("nodes", n);
  EXPECT_EQ(drevel::GETSETCOUNT(nset, maxlen), 0);
  EXPECT_EQ(nset, 0);
  EXPECT_TRUE(printed_has("No Sets containing elements.")) << printed();
  QueryModel u = head();
  for (int s = 1; s <= 4; ++s) u.rec0("GSETMEMB", {static_cast<double>(s), 1, 2, 1, 1});
  use("unnamed", u);
  // The names cannot be counted: one entry per set number, no more than the caller's NSET.
  i32 numbers[3] = {-1, -1, -1};
  char names[3 * 4 + 4];
  std::memset(names, 'x', sizeof names);
  // Four sets exist but the caller has room for two, so two slots of four characters are written.
  // The third number and the ninth character keep their fill.
  EXPECT_EQ(drevel::GETSETNAMES(2, numbers, names, 4), 2);
  EXPECT_EQ(std::vector<i32>(numbers, numbers + 3), (std::vector<i32>{1, 2, -1}));
  EXPECT_EQ(names[0], ';');
  EXPECT_EQ(names[4], '\0');
  EXPECT_EQ(names[8], 'x');
}

TEST_F(QueryReports, EccentricityReadErrorsAndAnInconsistentMatrixStore) {
  QueryModel m = head();
  m.node(1, 0, 0, 0);
  m.node(2, 1, 0, 0);
  m.element(1, 101, 15, {1, 2});
  // The 3 refers to an eccentricity that is never defined, which is what makes the coordinate
  // query fail.
  m.rec("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0});
  m.define("RVFORCES", 2, 2, 2);
  m.define("RDRESREF", 1, 2);
  m.define("RDPOINTS", 2, 2, 2);
  m.define("RDIELCOR", 1, 2);
  m.rec0("RDRESREF", {1, 1, 1, 0, 0, 0});
  m.points(1, 1, 15, 1, 1, 2, 0);
  m.rec0("RDIELCOR", {1, 0, 0, 0, -0.5, 0.5});
  m.values("RVFORCES", 1, 1, 1, 6, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6});
  use("ecc", m);
  double xyz[81];
  i32 nnod = 0;
  drevel::GETELEMENTCOORD(1, nnod, xyz);
  EXPECT_TRUE(printed_has("Eccetricity not found GECCEN 3 1")) << printed();
  EXPECT_TRUE(printed_has("ERROR in GetElementCoord, call to GRES73\\GECCEN, IERR =")) << printed();
  double b[6][3], vm[3];
  i32 st = 0;
  // The element has force values, but no RDFORCES record describes their components, so this is a
  // read error, -1, and not the 2 of absent results.
  EXPECT_EQ(drevel::GETBEAMELEMENTSTRESS(1, 1, b[0], b[1], b[2], b[3], b[4], b[5], vm), -1);
  EXPECT_TRUE(printed_has("Error reading: RDFORCES in GetBeamElementStress.")) << printed();

  // A directory entry that points at another reference's record is reported, and nothing is
  // copied.
  i32 dir = 0, data = 0;
  drevel::ASCR73("TEST", "STORE", dir, st);
  drevel::ASCR73("TEST", "STORE", data, st);
  drevel::CRAXPM(dir, data, st);
  ASSERT_EQ(st, 0) << printed();
  i32 pos = 1 + 2, other = 1;   // reference 2 given the record of reference 1
  drevel::ICDW04(dir, pos, 1, &other);
  float xmat[64] = {-3};
  i32 lenm = 9;
  // Reference 2 is asked for and its entry leads to a record that names reference 1. The length is
  // set to 0 and the -3 in the matrix stays, so a caller has to look at the length before using
  // the values.
  drevel::GETXPM(2, lenm, xmat);
  EXPECT_EQ(lenm, 0);
  EXPECT_EQ(xmat[0], -3.0f);
  EXPECT_TRUE(printed_has("ERROR IN GETXPM, INCONSISTENT DATA:")) << printed();
  EXPECT_TRUE(printed_has("IICOR =        1, LENM =        4")) << printed();
}

TEST_F(QueryReports, OptionAndValueTextsOfTheModelRecordRoutines) {
  std::string name;
  // The word count starts at 5 so that the 0 after the refused option shows that the call has
  // cleared it.
  i32 nw = 5, nval = 0, ival[4], st = 0;
  float r[10];
  drevel::KLFSEC("NOTHING", 6, name, nw, r, 10);
  EXPECT_EQ(nw, 0);
  EXPECT_TRUE(printed_has("KLFSEC called with illegal value of OPTION: NOTHING")) << printed();
  drevel::KLFGF1("MATNO", 1, 0, nval, ival, st);
  EXPECT_EQ(st, -6);
  // The line is longer than a message line: the rest goes on the next one.
  EXPECT_TRUE(printed_has("KLFGF1 called with illegal value of MXVAL:       0. The value must be")) << printed();
  EXPECT_TRUE(printed_has("positive.")) << printed();
}

}  // namespace
}  // namespace acc
