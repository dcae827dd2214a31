// The rebar statements RMPNS, RMPOS, RMPEC, RMPGM and RMPNL: stored sets, item order, the
// look-ups, prints, help texts and errors.
#include "tests/program/materials/mat2_fixture.h"

namespace ktr {
namespace {

using testing::expect_stops2;
using testing::has_line;
using testing::run_ok;
using RebarSets = testing::Mat2Run;

// Sets are reached here by position, counted from 1, and not by identity: the lone word lands at
// position 5 with identity 0, and ID=9 at position 6.
TEST_F(RebarSets, NsGradeAndItemOrder) {
  run_ok({"RMPNS ID=1 GR=500", "RMPNS ID=1 MFU=1.3", "RMPNS ID=2 MFU=1.3 GR=500",
          "RMPNS ID=3 GR=500 MFU=1.3", "RMPNS ID=4 MFF=1.2 GR=500", "rmpns", "RMPNS ID=9 KS=400"});
  const SetTable<RmpnsRec>& t = rmpns_table();
  // Seven statements leave six sets, because the second ID=1 statement amends the stored set
  // instead of adding one.
  ASSERT_EQ(t.count(), 6);
  EXPECT_FLOAT_EQ(t.set(6).word_f(RmpnsRec::FSY), 400000.0f);  // KS= is GR=
  const RmpnsRec& a = t.set(1);
  using W = RmpnsRec;
  EXPECT_FLOAT_EQ(a.word_f(W::FSY), 500000.0f);
  EXPECT_FLOAT_EQ(a.word_f(W::FSK), 500000.0f);
  // The allowed strains equal the yield strain of grade 500: 500000 / 2.0E8 = 0.0025.
  EXPECT_FLOAT_EQ(a.word_f(W::EPS), 0.0025f);
  EXPECT_FLOAT_EQ(a.word_f(W::EPF), 0.0025f);
  EXPECT_FLOAT_EQ(a.word_f(W::MFU), 1.3f);  // amended by the second statement
  EXPECT_FLOAT_EQ(a.word_f(W::MFA), 1.1f);
  EXPECT_FLOAT_EQ(a.word_f(W::MFF), 1.1f);
  // Items take effect from left to right, so sets 2 and 3 hold the same items but end with
  // different factors. In set 1 the MFU= came in a later statement without GR=, so nothing reset
  // it.
  EXPECT_FLOAT_EQ(t.set(2).word_f(W::MFU), 1.25f);  // GR= after MFU= resets it
  EXPECT_FLOAT_EQ(t.set(3).word_f(W::MFU), 1.3f);
  EXPECT_FLOAT_EQ(t.set(4).word_f(W::MFF), 1.2f);   // GR= leaves MFF in RMPNS
  EXPECT_EQ(t.set(5).word_i(W::ID), 0);             // the word alone: a default set
  EXPECT_EQ(t.capacity(), 8);                       // 4 slots doubled
  // Position 7 lies beyond count() but within capacity(), so it can be read before any statement
  // fills it.
  EXPECT_EQ(t.set(7).word_f(W::FSY), 500000.0f);    // new slots hold the defaults
}

TEST_F(RebarSets, OsSwapsPairsAndGradeSetsMff) {
  run_ok({"RMPOS ID=1 MFF=1.2 GR=500 EPF=0.003 EPS=0.002"});
  const RmposRec& r = rmpos_table().set(1);
  // GR= puts MFF back from 1.2 to 1.1 here, whereas the same item order in RMPNS keeps 1.2.
  EXPECT_FLOAT_EQ(r.word_f(RmposRec::MFF), 1.1f);
  EXPECT_EQ(RmposRec::MFF, 9);
  // Plain word numbers are used on purpose: reading through the enumerators would still pass if
  // the FLS and SLS pairs changed places in the record.
  EXPECT_FLOAT_EQ(r.word_f(10), 0.003f);  // EPF in word 10
  EXPECT_FLOAT_EQ(r.word_f(12), 0.002f);  // EPS in word 12
}

TEST_F(RebarSets, EcAndGmIdentitiesAndModulus) {
  run_ok({"RMPEC ESK=210", "RMPEC ID=0 ESK=2.1E8", "RMPEC ID=5 PRINT", "RMPGM ID=3 FSY=500.E3",
          "RMPGM ID=4 GR=500"});
  // The statement with PRINT stores nothing, so three RMPEC statements give two sets. A missing
  // identity and ID=0 both become 1, yet the second statement adds a set and does not amend the
  // first.
  ASSERT_EQ(rmpec_table().count(), 2);
  EXPECT_EQ(rmpec_table().set(1).word_i(RmpecRec::ID), 1);
  EXPECT_EQ(rmpec_table().set(2).word_i(RmpecRec::ID), 1);
  // ESK=210 is scaled by 1.0E6 to kPa and so matches the set that was given 2.1E8 directly.
  EXPECT_FLOAT_EQ(rmpec_table().set(1).word_f(RmpecRec::ESK), 2.1e8f);
  EXPECT_FLOAT_EQ(rmpec_table().set(2).word_f(RmpecRec::ESK), 2.1e8f);
  EXPECT_EQ(rmpec_print_flag(), 1);
  const RmpgmRec& g = rmpgm_table().set(1);
  // Without GR= the factors stay 0, and the ULS law stops on such a set.
  EXPECT_FLOAT_EQ(g.word_f(RmpgmRec::MFU), 0.0f);
  EXPECT_FLOAT_EQ(g.word_f(RmpgmRec::MFS), 0.0f);
  const RmpgmRec& h = rmpgm_table().set(2);
  // GR=500 brings both strains down to the yield strain, 500000 / 2.0E8 = 0.0025, and sets the
  // factor to 1.
  EXPECT_FLOAT_EQ(h.word_f(RmpgmRec::ESH), 0.0025f);
  EXPECT_FLOAT_EQ(h.word_f(RmpgmRec::EPU), 0.0025f);
  EXPECT_FLOAT_EQ(h.word_f(RmpgmRec::MFU), 1.0f);
  std::array<float, 6> out{};
  // The argument is the identity 4, which sits at position 2 in the table.
  RMPGM_RET(4, out);
  EXPECT_FLOAT_EQ(out[0], 500000.0f);
  EXPECT_FLOAT_EQ(out[5], 1.0f);
}

// The steps build on each other: the table must start empty, then hold one set, then two, since
// the number of stored sets decides what an unmatched identity gets.
TEST_F(RebarSets, LookUps) {
  WordRecord<13> rec;
  RMPNS_RET(3, rec);  // nothing stored: the defaults
  EXPECT_EQ(rec.word_i(0), 0);
  EXPECT_FLOAT_EQ(rec.word_f(RmpnsRec::FSY), 500000.0f);
  run_ok({"RMPNS ID=7 FSY=400.E3"});
  RMPNS_RET(3, rec);  // one set serves every identity
  EXPECT_EQ(rec.word_i(0), 7);
  // Starting from 1 shows that the call really writes the 0. Unlike RMPNS_RET, RMPNS_RAT does not
  // fall back on the single stored set: identity 3 gives 0.
  float x = 1.0f;
  RMPNS_RAT(3, 0.001f, x);
  EXPECT_FLOAT_EQ(x, 0.0f);
  RMPNS_RAT(7, 0.001f, x);
  // The ratio is strain over yield strain: 400000 / 2.0E8 = 0.002, so 0.001 gives 0.5.
  EXPECT_FLOAT_EQ(x, 0.001f * 2.0e8f / 400000.0f);
  run_ok({"RMPNS ID=8 GR=500"});
  RMPNS_RET(8, rec);
  EXPECT_EQ(rec.word_i(0), 8);
  // Two sets and an identity neither has: a stop, not set 1.
  ktr_test::Captured r = testing::run_lines({});
  r = ktr_test::capture_listing([] {
    WordRecord<13> q;
    RMPNS_RET(3, q);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(ktr_test::in_order(r.lines, {" ***ERROR met concerning rebar material property sets:",
                                           "          wanted set No.      3",
                                           "          could not be found in RMPNS data"}))
      << ktr_test::joined(r.lines);
}

TEST_F(RebarSets, NoStoreAfterPriAndPrint) {
  // PRI= keeps the whole statement from being stored, even when GR= was read before it, but still
  // raises the print flag.
  ktr_test::Captured r = run_ok({"RMPNS ID=1 GR=500 PRI=", "RMPNS PRI=", "RMPNL ID=1 PRI="});
  EXPECT_EQ(rmpns_table().count(), 0);
  EXPECT_EQ(rmpnl_table().count(), 0);
  EXPECT_EQ(rmpns_print_flag(), 1);
  run_ok({"RMPNS ID=1 GR=500", "RMPNL ID=1 FSY=440.E3 FSU=440.E3 EPU=0.010"});
  r = ktr_test::capture_listing([] { REBAR_PRI(); });
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {"", " NS3473: Rebar material property set No.   1 GR=500",
                "      ESK = 0.200E+09    : modulus of elastisity           (kPa)",
                "      EPS =  0.002500    : SLS : allowed strain            (m/m)",
                "      CCF =     1.000    : compression capacity factor", "--------------",
                " RMPNL: rebar material property set: (NL-FEA)       1",
                "      Fsy= 0.440E+06  :  yield strength      (kPa)",
                "      Epu=  0.010000  :  ultimate strain     (m/m)", "--------------"}))
      << ktr_test::joined(r.lines);
}

TEST_F(RebarSets, RmpnlReaderAndLaw) {
  run_ok({"RMPNL ID=1 FSY=440.E3 FSU=440.E3 EPU=0.010", "RMPNL ID=2", "RMPNL ID=3 GR=500",
          "RMPNL ID=0", "RMPNL ID=5", "RMPNL ID=5 ESK=1.E8"});
  const SetTable<RmpnlRec>& t = rmpnl_table();
  // RMPNL adds a set for every statement: the repeated ID=5 is not merged as it would be in RMPNS,
  // and ID=0 becomes a second identity 1.
  ASSERT_EQ(t.count(), 6);
  EXPECT_FLOAT_EQ(t.set(2).word_f(RmpnlRec::EPU), 0.075f);
  EXPECT_FLOAT_EQ(t.set(3).word_f(RmpnlRec::FSU), 500000.0f);
  EXPECT_FLOAT_EQ(t.set(3).word_f(RmpnlRec::EPU), 0.01f);
  EXPECT_EQ(t.set(4).word_i(RmpnlRec::ID), 1);
  std::array<float, 3> res{};
  RMPNL_STR(5, 0.001f, res);  // the first set with identity 5
  // The later set with identity 5 has ESK 1.0E8, so a tangent of 2.0E8 proves the first one was
  // taken.
  EXPECT_FLOAT_EQ(res[1], 2.0e8f);
  // (strain, stress, tangent, secant) of set 1: elastic to 0.0022, flat to 0.01, then the line
  // through the origin and the ultimate point (44000000 per unit strain).
  struct Pt { float e, s, t, sec; };
  // At -0.005 the stress is on the flat part, so the tangent is 0 and the secant 440000 / 0.005 =
  // 88.0E6, positive although the stress is negative. At 0.02 the slope is 440000 / 0.010 =
  // 44.0E6, giving 880000. At zero strain the secant is the modulus, which avoids 0 / 0.
  const Pt pts[] = {{0.001f, 200000.0f, 2.0e8f, 2.0e8f},
                    {-0.005f, -440000.0f, 0.0f, 88.0e6f},
                    {0.02f, 880000.0f, 44.0e6f, 44.0e6f},
                    {0.0f, 0.0f, 2.0e8f, 2.0e8f}};
  for (const Pt& p : pts) {
    RMPNL_STR(1, p.e, res);
    EXPECT_TRUE(testing::near_rel(res[0], p.s)) << p.e;
    EXPECT_TRUE(testing::near_rel(res[1], p.t)) << p.e;
    EXPECT_TRUE(testing::near_rel(res[2], p.sec)) << p.e;
  }
  // Hardening set: FSY 500000, FSU 600000, EPU 0.05.
  RmpnlRec h = RmpnlRec::defaults();
  h.set_f(RmpnlRec::FSY, 500000.0f);
  h.set_f(RmpnlRec::FSU, 600000.0f);
  h.set_f(RmpnlRec::EPU, 0.05f);
  rmpnl_law(h, -0.001f, res);
  EXPECT_FLOAT_EQ(res[0], -200000.0f);
  // 0.0025 is exactly the yield strain, and it already counts as hardening: the stress is still
  // 500000, but the tangent is (600000 - 500000) / (0.05 - 0.0025).
  rmpnl_law(h, 0.0025f, res);
  EXPECT_TRUE(testing::near_rel(res[0], 500000.0));
  EXPECT_TRUE(testing::near_rel(res[1], 100000.0 / 0.0475));
}

TEST_F(RebarSets, HelpAndTemplates) {
  ktr_test::Captured r = run_ok({"RMPNS ??", "RMPEC ?", "RMPGM ??", "RMPNL ?", "RMPOS ?"});
  EXPECT_TRUE(ktr_test::in_order(
      r.lines, {" RMPNS data statement syntax :",
                "   CCF=fac : compression capasity factor   ULS,ALS  [1.000]",
                "   ??      : print some HELP text for RMPNS data statement",
                "RMPEC ID= GR= ESK= FYK= FSK= EPU= MFU= MFA= EPA= MFS= EPS= CCF=",
                " RMPGM data statement syntax                        :",
                "   RMPGM ID=2 FSY=529.E3 FSU=581.E3 ESH=0.007 EPU=0.040 MFU=1.1",
                "RMPNL ID= ESK= FSY= FSU= EPU=",
                " RMPOS ID= GR= ESK= FSY= FSK= MFU= EPU= MFA= EPA= MFF= EPF= MFS= EPS= CCF="}))
      << ktr_test::joined(r.lines);
}

TEST_F(RebarSets, Errors) {
  // Each case pairs the statements with the lines expected in the listing. RMPNS and RMPOS name
  // the bad item on a line of its own, the other three in the message itself. PRI=ON stops
  // although PRI= is accepted, as PRI takes no value.
  expect_stops2({
      {{"RMPNS ESK=-2.0E8"}, {" ERROR in RMPNS data statement syntax for item :", "ESK=-2.0E8"}},
      {{"RMPNS PRI=ON"}, {" ERROR in RMPNS data statement syntax for item :", "PRI=ON"}},
      {{"RMPOS XX=1"}, {" ERROR in RMPOS data statement syntax for item :", "XX=1"}},
      {{"RMPEC FYK=abc"}, {" ***ERROR in RMPEC data statement : FYK=abc"}},
      {{"RMPGM FSU="}, {" ***ERROR in RMPGM data statement : FSU="}},
      {{"RMPNL GR=X"}, {" ***ERROR in RMPNL data statement : GR=X"}},
  });
}

}  // namespace
}  // namespace ktr
