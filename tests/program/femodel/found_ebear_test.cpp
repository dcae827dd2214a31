// The FOUND and EBEAR records their statements store (the prints and the syntax stops are the
// e2e cases solver_found_*), and the bearing states: the mean axial strain against the
// threshold, the OUT and IN lines, the threshold restored for every design case, the stop on
// a bearing without EMO and the driver's table of the bearings.
#include <cmath>

#include "tests/program/solver/nonlinear_fixture.h"
#include "program/solver/bearings.h"

namespace solver_test {
namespace {

using ktr_test::in_order;

class StatementTest : public NonlinearTest {};

TEST_F(StatementTest, FoundRecords) {
  statement("FOUND CNM=2.E6 CTM=1.E6 FCO=0.8 LAR=BC");
  statement("FOUND LOA=3-5 CNM=1 CNM=2 TNM=4 TMA=5,5");
  statement("FOUND");
  ASSERT_EQ(ktr::FOUND_TAB().count(), 3);
  const ktr::FoundRec& a = ktr::FOUND_TAB()(1);
  EXPECT_EQ(a.lar, -1);
  EXPECT_EQ(a.loa, 0);
  EXPECT_EQ(a.cnm, 2.0e6);
  EXPECT_EQ(a.ctm, 1.0e6);
  EXPECT_EQ(a.fco, static_cast<double>(0.8f));   // read as a 32-bit real, widened
  EXPECT_EQ(a.tnm, 0.0);
  const ktr::FoundRec& b = ktr::FOUND_TAB()(2);
  EXPECT_EQ(b.lar, 0);
  EXPECT_EQ(b.loa, 3);
  EXPECT_EQ(b.cnm, 2.0);   // items left to right: the second CNM= holds
  EXPECT_EQ(b.tnm, 4.0);
  EXPECT_EQ(b.tma, 5.5);   // a decimal comma
  const ktr::FoundRec& c = ktr::FOUND_TAB()(3);
  EXPECT_EQ(c.lar, 0);
  EXPECT_EQ(c.loa, 0);
  EXPECT_EQ(c.cnm, 0.0);
  // "INI" after other items discards them and empties the table; "?" prints and discards.
  statement("FOUND CNM=7 INI");
  EXPECT_EQ(ktr::FOUND_TAB().count(), 0);
  const ktr_test::Captured q = run([&] { statement("FOUND CNM=7 ?"); });
  EXPECT_EQ(ktr::FOUND_TAB().count(), 0);
  EXPECT_TRUE(in_order(q.lines, {" FOUND  CNM= CTM= FCO= TNM= TMA= LOA= PRI="}));
}

TEST_F(StatementTest, EbearRecords) {
  statement("EBEAR ELX=108,109 EMO=3.6E6 GMO=5.8E3 ARE=0.5 SIT=1000 EPI=0.001");
  statement("EBEAR ELX=1-5 SIT=-500 EMO=1");
  statement("EBEAR ELX=1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20 EMO=2");
  statement("EBEAR EMO=3");   // no ELX=: nothing
  statement("EBEAR ELX=4 ELX=6,7 EMO=4");   // a second ELX= replaces the list
  ASSERT_EQ(ktr::EBEAR_COUNT(), 2 + 1 + 16 + 2);
  EXPECT_EQ(ktr::EBEAR_I(1, 2), 108);
  EXPECT_EQ(ktr::EBEAR_I(2, 2), 109);
  for (int b = 1; b <= 2; ++b) {
    EXPECT_EQ(ktr::EBEAR_I(b, 1), 0);
    EXPECT_EQ(ktr::EBEAR_I(b, 3), 0);
    EXPECT_EQ(ktr::EBEAR_F(b, 7), 3.6e6f);
    EXPECT_EQ(ktr::EBEAR_F(b, 8), 5.8e3f);
    EXPECT_EQ(ktr::EBEAR_F(b, 9), 0.5f);
    EXPECT_EQ(ktr::EBEAR_F(b, 10), 0.001f);
    EXPECT_EQ(ktr::EBEAR_F(b, 11), 1000.0f / 3.6e6f);
    EXPECT_EQ(ktr::EBEAR_F(b, 12), 0.0f);
  }
  EXPECT_EQ(ktr::EBEAR_I(3, 2), 1);   // a range gives its first number
  EXPECT_EQ(ktr::EBEAR_F(3, 11), -500.0f);
  EXPECT_EQ(ktr::EBEAR_I(4, 2), 1);
  EXPECT_EQ(ktr::EBEAR_I(19, 2), 16);
  EXPECT_EQ(ktr::EBEAR_I(20, 2), 6);
  EXPECT_EQ(ktr::EBEAR_I(21, 2), 7);
}

// A column of 3 x 3 x 3 elements; element 14 (the centre) is a bearing along z.
class BearingTest : public NonlinearTest {
 protected:
  testsupport::SolidModel m = testsupport::brick_mesh(3, 3, 3, 3.0, 3.0, 3.0);
  void SetUp() override {
    NonlinearTest::SetUp();
    m.external.resize(m.nodes.size());
    for (std::size_t k = 0; k < m.nodes.size(); ++k) m.external[k] = static_cast<int>(k) + 1;
  }
  // The model on its scratch files, the bearings bound to elements 14 and 5, LDIS the field
  // u = (0, 0, eps z) scaled per element by scale(e).
  void place(const std::function<void()>& f) {
    const ktr_test::Captured c = run([&] {
      testsupport::write_solid_model(m);
      ktr::EQ_SYS().LDIS.assign(3 * m.nodes.size(), 0.0);
      const float axis[3] = {0.0f, 0.0f, 1.0f};
      ktr::EBEAR_BIND(1, 14, axis);
      if (ktr::EBEAR_COUNT() > 1) ktr::EBEAR_BIND(2, 5, axis);
      f();
    });
    lines = c.lines;
    status = c.status;
  }
  // A uniform strain eps along z: u_z = eps z.
  void strain(double eps) {
    for (std::size_t k = 0; k < m.nodes.size(); ++k) ktr::EQ_SYS().LDIS[3 * k + 2] = eps * m.nodes[k][2];
  }
  std::vector<std::string> lines;
  int status = -1;
};

TEST_F(BearingTest, GoesOutAboveItsThresholdAndInAgainUnderCompression) {
  statement("EBEAR ELX=14 EMO=3.6E6 GMO=5.8E3 ARE=0.5 SIT=1000");
  const double t = 1000.0 / 3.6e6;
  std::vector<std::array<float, 3>> after;   // state, threshold, current strain
  place([&] {
    ktr::EBEAR_RESET();
    for (double eps : {0.9 * t, 1.1 * t, 0.5 * t, -1.0e-5, -2.0e-5}) {
      strain(eps);
      ktr::EBEAR_UPD();
      after.push_back({static_cast<float>(ktr::EBEAR_I(1, 1)), ktr::EBEAR_F(1, 11), ktr::EBEAR_F(1, 12)});
    }
  });
  ASSERT_EQ(status, -1) << ktr_test::joined(lines);
  const float t32 = 1000.0f / 3.6e6f;
  EXPECT_EQ(after[0][0], 1.0f);   // at 0.9 of the threshold it stays IN
  EXPECT_EQ(after[0][1], t32);
  EXPECT_EQ(after[1][0], 0.0f);   // above: OUT, the threshold 0
  EXPECT_EQ(after[1][1], 0.0f);
  EXPECT_EQ(after[2][0], 0.0f);   // stretched at all: stays OUT
  EXPECT_EQ(after[3][0], 1.0f);   // compressed: IN
  EXPECT_EQ(after[4][0], 1.0f);   // no change, no line
  EXPECT_NEAR(after[4][2], -2.0e-5, 1e-11);
  EXPECT_EQ(lines, (std::vector<std::string>{"     ->OUT : external element No.     14",
                                              "     ->IN: external element No.     14"}));
}

TEST_F(BearingTest, ThresholdsOfZeroAndBelowAndTheInitialStrain) {
  statement("EBEAR ELX=14 EMO=3.6E6 SIT=0 EPI=0.001");
  statement("EBEAR ELX=5 EMO=3.6E6 SIT=-500");
  place([&] {
    ktr::EBEAR_RESET();
    strain(-2.0e-8);   // slight compression: the negative threshold lets bearing 2 go
    ktr::EBEAR_UPD();
    strain(1.0e-9);    // stretched at all: bearing 1 goes
    ktr::EBEAR_UPD();
    strain(-0.002);
    ktr::EBEAR_UPD();
  });
  ASSERT_EQ(status, -1) << ktr_test::joined(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"     ->OUT : external element No.      5",
                                              "     ->OUT : external element No.     14",
                                              "     ->IN: external element No.     14",
                                              "     ->IN: external element No.      5"}));
  // Word 12 holds EPI plus the mean strain: 0.001 - 0.002.
  EXPECT_NEAR(ktr::EBEAR_F(1, 12), -0.001f, 1e-9);
}

// Each design case starts with every bearing IN and its own threshold: a bearing that went OUT
// in one case still has SIT/EMO in the next.
TEST_F(BearingTest, EveryDesignCaseStartsFromTheStatementsThreshold) {
  statement("EBEAR ELX=14 EMO=3.6E6 SIT=1000");
  const double t = 1000.0 / 3.6e6;
  place([&] {
    ktr::EBEAR_RESET();
    strain(2.0 * t);
    ktr::EBEAR_UPD();   // OUT
    ktr::EBEAR_RESET();
    EXPECT_EQ(ktr::EBEAR_I(1, 1), 1);
    EXPECT_EQ(ktr::EBEAR_F(1, 12), 0.0f);
    strain(0.5 * t);
    ktr::EBEAR_UPD();   // below SIT/EMO: stays IN
  });
  ASSERT_EQ(status, -1) << ktr_test::joined(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"     ->OUT : external element No.     14"}));
  EXPECT_EQ(ktr::EBEAR_I(1, 1), 1);
}

TEST_F(BearingTest, ABearingWithoutNormalModulusStops) {
  statement("EBEAR ELX=14 GMO=5.8E3 SIT=1000");
  place([&] { ktr::EBEAR_RESET(); });
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(in_order(lines, {"***ERROR met concerning EBEAR data",
                               "   normal direction modulus EMO not positive for external element No.:     14",
                               "   hint: check input EBEAR EMO="}))
      << ktr_test::joined(lines);
}

TEST_F(BearingTest, TheDriversTableShowsStressAndForceOfTheActiveBearings) {
  statement("EBEAR ELX=14 EMO=3.6E6 ARE=0.5 SIT=1000 EPI=0.001");
  statement("EBEAR ELX=5 EMO=2.E6 ARE=0.25");
  place([&] {
    ktr::EBEAR_RESET();
    strain(-0.002);
    ktr::EBEAR_UPD();
    ktr::EBEAR_SET_I(2, 1, 0);
    ktr::EBEAR_PRI_STATES();
  });
  ASSERT_EQ(status, -1) << ktr_test::joined(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"", "  Elastomeric bearing data:",
                                              "        ELX   STA       ARE       SIG       FOR",
                                              "  1      14     1     0.500   -3600.0   -1800.0",
                                              "  2       5     0     0.250       0.0       0.0"}));
}

}  // namespace
}  // namespace solver_test
