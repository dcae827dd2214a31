// TFILE_REA: the T-file decoded into the .NLI records of the in-house solver: the records of
// the test model writer, the record layouts, the set block, the checks and the stops.
#include <array>
#include <cstring>

#include "program/femodel/nli_records.h"
#include "program/femodel/solver_model.h"
#include "support/solid_model.h"
#include "support/solid_tfile.h"
#include "tests/program/analysis/analysis_fixture.h"

namespace ana_test {
namespace {

using namespace ktr;

// Records 1..n of a scratch unit, as bytes.
template <class R>
std::vector<std::array<unsigned char, R::BYTES>> read_all(int unit, int n) {
  // Records are kept as raw bytes, so comparing two lists covers every byte of a record, including
  // places that no accessor reads. With n = 0 the list is empty.
  std::vector<std::array<unsigned char, R::BYTES>> out;
  for (int k = 1; k <= n; ++k) {
    R r;
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    // After a failed read the loop goes on, and the list still gets its n entries.
    EXPECT_EQ(plat::unit_read_rec(unit, k, r.b.data(), R::BYTES), 0) << unit << " " << k;
    out.push_back(r.b);
  }
  return out;
}

// A copy of the model block and of eight record files at one moment. Both ways of making a model
// write to the same global block and the same units, so the first result must be copied out before
// the second is made.
struct Snapshot {
  YqModel m;
  std::vector<std::array<unsigned char, GnodeRec::BYTES>> gnode;
  std::vector<std::array<unsigned char, GelmtRec::BYTES>> gelmt;
  std::vector<std::array<unsigned char, GelreRec::BYTES>> gelre;
  std::vector<std::array<unsigned char, BnbcdRec::BYTES>> bnbcd;
  std::vector<std::array<unsigned char, BgravRec::BYTES>> bgrav;
  std::vector<std::array<unsigned char, BnaccRec::BYTES>> bnacc;
  std::vector<std::array<unsigned char, BrigaRec::BYTES>> briga;
  std::vector<std::array<unsigned char, BnloaRec::BYTES>> bnloa;
  static Snapshot take() {
    Snapshot s;
    // The model block comes first, as its counts say how many records to read from each unit.
    // GELMT and GELRE both use NELM: there is one reference record for each element.
    s.m = YQ_MODEL();
    s.gnode = read_all<GnodeRec>(NLI_GNODE, s.m.NNOD);
    s.gelmt = read_all<GelmtRec>(NLI_GELMT, s.m.NELM);
    s.gelre = read_all<GelreRec>(NLI_GELRE, s.m.NELM);
    s.bnbcd = read_all<BnbcdRec>(NLI_BNBCD, s.m.NBC);
    s.bgrav = read_all<BgravRec>(NLI_BGRAV, s.m.n_bgrav);
    s.bnacc = read_all<BnaccRec>(NLI_BNACC, s.m.n_bnacc);
    s.briga = read_all<BrigaRec>(NLI_BRIGA, s.m.n_briga);
    s.bnloa = read_all<BnloaRec>(NLI_BNLOA, s.m.n_bnloa);
    return s;
  }
};

// Tests feed cards to TFILE_REA through read(), or through a file written by the support code, and
// check the scratch units with rec(), the global YQ_MODEL() and the captured lines.
class TfileRea : public AnalysisTest {
 protected:
  // YQ_MODEL() is global and outlives the test, so it is put back to its initial state; otherwise
  // the next test would begin with this one's nodes, materials and counts.
  void TearDown() override {
    YQ_MODEL() = YqModel{};
    AnalysisTest::TearDown();
  }
  // Sets the file name on each call, so a test that pointed it elsewhere gets T1.FEM again.
  ktr_test::Captured read(const std::string& text) {
    dir.write("T1.FEM", text);
    rfile_data().tfile = "T1.FEM";
    return run([] { TFILE_REA(); });
  }
  // Reads record k, counted from 1, of a unit. A failed read marks the test as failed but still
  // returns the record, so the checks after it run too.
  template <class R>
  static R rec(int unit, int k) {
    R r;
    EXPECT_EQ(plat::unit_read_rec(unit, k, r.b.data(), R::BYTES), 0) << unit << " " << k;
    return r;
  }
};

TEST_F(TfileRea, GivesTheRecordsOfTheTestModelWriter) {
  // Two bricks of 20 nodes share a face of 8 nodes, which gives 20 + 20 - 8 = 32 nodes.
  testsupport::SolidModel m = testsupport::brick_mesh(2, 1, 1, 2.0, 1.0, 1.0);
  m.external.resize(m.nodes.size());
  // External numbers run 7, 10, 13 up to 7 + 3 * 31 = 100, so they differ from the internal
  // numbers 1 to 32 and a mix-up of the two shows in the records.
  for (std::size_t k = 0; k < m.nodes.size(); ++k) m.external[k] = 7 + 3 * static_cast<int>(k);
  for (int k : m.nodes_at(0, 0.0)) m.supports.push_back({k, 1, 1, 0});
  // The second brick refers to material 2, so the material pushed next has to be there.
  m.elements[1].material = 2;
  m.materials.push_back({2.0e7f, 0.25f, 24.0f, 0.0f, 1.2e-5f});
  testsupport::SolidModel::Element prism;
  prism.type = 30;
  prism.external = 99;
  // The prism uses the first 15 nodes of the bricks and adds none of its own; its shape plays no
  // part, as the records are only compared.
  for (int a = 0; a < 15; ++a) prism.nodes[static_cast<std::size_t>(a)] = a + 1;
  m.elements.push_back(prism);
  // One or two entries for each load kind in Snapshot. Without them the comparison of that kind
  // would be between two empty lists and would prove nothing.
  m.gravity.push_back({2, {0.0, 0.0, -9.81}});
  m.node_acc.push_back({3, 1, 4, {1.0, 2.0, 3.0}, {-1.0, -2.0, -3.0}});
  m.rigid.push_back({4, 0, {0.5, 0.5, 0.0}, {0.0, 0.0, 1.5}, {0.1, 0.2, 0.3}, {0, 0, 0}, {0, 0, 0}});
  m.node_loads.push_back({1, 5, 1, {10.0, 20.0, -30.0}, {1.0, 2.0, 3.0}});
  m.node_loads.push_back({1, 6, 0, {0.0, 0.0, -5.5}, {0, 0, 0}});

  testsupport::write_solid_model(m);
  // The wanted state must be taken here, between the direct writer and TFILE_REA, which writes
  // over the same units.
  const Snapshot want = Snapshot::take();
  testsupport::write_solid_tfile(m, "T1.FEM");
  auto c = run([] { TFILE_REA(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const Snapshot got = Snapshot::take();
  EXPECT_EQ(got.gnode, want.gnode);
  EXPECT_EQ(got.gelmt, want.gelmt);
  EXPECT_EQ(got.gelre, want.gelre);
  EXPECT_EQ(got.bnbcd, want.bnbcd);
  EXPECT_EQ(got.bgrav, want.bgrav);
  EXPECT_EQ(got.bnacc, want.bnacc);
  EXPECT_EQ(got.briga, want.briga);
  EXPECT_EQ(got.bnloa, want.bnloa);
  const YqModel& a = got.m;
  const YqModel& b = want.m;
  EXPECT_EQ(a.NNOD, b.NNOD);
  EXPECT_EQ(a.NELM, b.NELM);
  EXPECT_EQ(a.NBC, b.NBC);
  EXPECT_EQ(a.N20, b.N20);
  EXPECT_EQ(a.N15, b.N15);
  EXPECT_EQ(a.MAXNOD, b.MAXNOD);
  EXPECT_EQ(a.NFIXC, b.NFIXC);
  EXPECT_EQ(a.NODC, b.NODC);
  // Sizes have to agree before the loop indexes both tables. The memcmp then compares the rows bit
  // for bit, with no tolerance for rounding on the way through the text of the T-file.
  ASSERT_EQ(a.MISO.size(), b.MISO.size());
  for (std::size_t i = 0; i < a.MISO.size(); ++i) EXPECT_EQ(std::memcmp(&a.MISO[i], &b.MISO[i], sizeof(MisoRec)), 0) << i;
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"DArevazo output:", "",
                                           " number of nodes                   found:      32",
                                           " number of 20-nodes solid elements found:       2",
                                           " number of 15-nodes solid elements found:       1"}))
      << ktr_test::joined(c.lines);
}

// A model of one node and one element, around the cards a test puts in.
std::string frame(const std::string& inner) {
  // The counts must match for a run to succeed: as many GCOORD as GNODE cards and one GELREF1 for
  // the element. A test that adds a node therefore adds its coordinates too. The node has external
  // number 3 and internal number 1, and the element of type 30 names it at all 15 places.
  return cards("GNODE", {3, 1, 0, 0}) + cards("GCOORD", {1, 0, 0, 0}) +
         cards("GELMNT1", {1, 1, 30, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}) +
         cards("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + inner + iend();
}

TEST_F(TfileRea, RecordLayouts) {
  std::string t;
  // BEUSLO with three continuation cards; the named card after them is read by the main loop.
  t += cards("BEUSLO", {1, 2, 3, 0, 4, 5, 0, 6}) + cards("", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  t += cards("GELTH", {1, 0.3, 0, 0}) + cards("", {1, 1, 1, 1});    // GENER with its card
  // BEISTE with five continuation cards, the fifth with a fourth field 0.
  std::vector<double> v = {2, 0, 0, 1, 7, 20, 0, 0.5};
  // The 0.5 in field 8 is the first real value of the record and these 19 follow it, which fills
  // its 20 places. The last field of the fifth card would be a 21st value and passes because it is
  // 0.
  for (int k = 1; k <= 19; ++k) v.push_back(k);
  v.push_back(0);
  t += cards("BEISTE", v);
  // BRIGAC: flag 0 with a fourth card; flag 0 without; flag 1 with a fifth card not stored.
  t += cards("BRIGAC", {3, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 0, 0});
  // This record ends without its fourth card, which shows when the next card turns out to be a
  // named one. That BNDOF card must not be lost, and the GENER count below includes it.
  t += cards("BRIGAC", {4, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6, 7}) + cards("BNDOF", {1, 0, 0, 0});
  t += cards("BRIGAC", {5, 0, 1, 0, 1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 0, 0, 77, 77, 77, 77});
  t += cards("BNLOAD", {6, 0, 1, 0, 1, 3, 10, 20, 30, 1, 2, 3});
  t += cards("MISOSEL", {2, 3e7, 0.2, 25, 0, 1e-5, 0, 0});
  auto c = read(frame(t));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const BeuslRec bu = rec<BeuslRec>(NLI_BEUSL, 1);
  // The integers come from fields 1 to 3, 5, 6 and 8; the zeros in fields 4 and 7 are left out.
  EXPECT_EQ((std::array<int, 6>{bu.i(1), bu.i(2), bu.i(3), bu.i(4), bu.i(5), bu.i(6)}), (std::array<int, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(bu.d(12), 12.0);
  EXPECT_EQ(bu.d(13), 0.0);
  const BeistRec be = rec<BeistRec>(NLI_BEIST, 1);
  // Fields 1, 4, 5 and 6 of the record: 2, 1, 7 and 20.
  EXPECT_EQ((std::array<int, 4>{be.i(1), be.i(2), be.i(3), be.i(4)}), (std::array<int, 4>{2, 1, 7, 20}));
  EXPECT_EQ(be.d(1), 0.5);
  EXPECT_EQ(be.d(20), 19.0);
  const BrigaRec r1 = rec<BrigaRec>(NLI_BRIGA, 1), r2 = rec<BrigaRec>(NLI_BRIGA, 2), r3 = rec<BrigaRec>(NLI_BRIGA, 3);
  // The 9 is the second field of the fourth card. In the second record, which lacks that card, the
  // values end with the 7 at place 9 and place 10 is zero.
  EXPECT_EQ(r1.d(11), 9.0);
  EXPECT_EQ(r2.d(9), 7.0);
  EXPECT_EQ(r2.d(10), 0.0);
  EXPECT_EQ(r3.d(11), 9.0);
  EXPECT_EQ(r3.d(12), 0.0);   // 136 bytes, the places the T-file does not give zero
  const BnloaRec bl = rec<BnloaRec>(NLI_BNLOA, 1);
  // Field 4 of the card is skipped, so the integers are 6, 0, 1, 1, 3. The reals begin with 10,
  // 20, 30, and place 4 holds the 1 after them.
  EXPECT_EQ((std::array<int, 5>{bl.i(1), bl.i(2), bl.i(3), bl.i(4), bl.i(5)}), (std::array<int, 5>{6, 0, 1, 1, 3}));
  EXPECT_EQ(bl.d(4), 1.0);
  const YqModel& m = YQ_MODEL();
  EXPECT_EQ(m.n_briga, 3);
  // Material 2 sits at index 1, as the table is indexed by material number less one.
  EXPECT_FLOAT_EQ(m.MISO[1].rho, 25.0f);
  EXPECT_FLOAT_EQ(m.MISO[1].alpha, 1e-5f);
  // GENER: GELTH and its card, BNDOF (the card after the second BRIGAC is read again).
  EXPECT_EQ(card_count(CARD_GENER), 3);
  EXPECT_EQ(m.NBEIST, 1);
}

TEST_F(TfileRea, TheSetBlockAndTheSupports) {
  std::string t = cards("TDSETNAM", {1, 0, 0, 0}) + cards("TDSETNAM", {2, 0, 0, 0});
  t += cards("GSETMEMB", {9, 1, 0, 2, 11, 12, 13, 14, 15, 0, 0, 0});   // NFIELD 9: words 1-9
  t += cards("GSETMEMB", {5, 1, 0, 3, 21, 0, 0, 0});                    // set type 3: not kept
  // The card that ends the set block must itself still be read as a node, or NNOD would stay at 1
  // and the GCOORD count would no longer match.
  t += cards("GNODE", {8, 2, 0, 0});                                     // ends the block
  t += cards("GCOORD", {2, 1, 1, 1});
  t += cards("BNBCD", {1, 3, 0, 4, 0, 2, 2, 2});   // no code 1 among 3: no record; 2 beyond NDOF
  t += cards("BNBCD", {1, 0, 1, 1, 1, 1, 1, 1});   // NDOF 0: no record
  // Six degrees of freedom with codes 1, 0, 1, 0, 0, 0: the one record that is kept, with two
  // fixed components.
  t += cards("BNBCD", {2, 6, 1, 0, 1, 0, 0, 0});
  auto c = read(frame(t));
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"TDSETNAM"}));
  EXPECT_EQ(analysis_model().N_ELSET, 1);
  using SetRec = NliRec<1024, 0>;
  const SetRec s = rec<SetRec>(NLI_ELSET, 1);
  // The record keeps the field order of the cards, so NFIELD 9 makes word 9, the 15, the last one
  // filled.
  EXPECT_EQ(s.i(9), 15);
  EXPECT_EQ(s.i(10), 0);
  EXPECT_EQ(YQ_MODEL().NNOD, 2);
  EXPECT_EQ(YQ_MODEL().MAXNOD, 8);   // the largest GNODE number is above the node count
  EXPECT_EQ(YQ_MODEL().NBC, 1);
  EXPECT_EQ(YQ_MODEL().NFIXC, 2);
}

// Name lines (columns 1-8 blank) continue their TDSETNAM record: the sets after them are read
// as those of a file without them.
TEST_F(TfileRea, NameLinesOfTheSetBlock) {
  const std::string members = cards("GSETMEMB", {9, 2, 1, 2, 0, 1, 2, 3, 4}) + cards("GSETMEMB", {6, 5, 1, 2, 0, 1});
  const std::string head1 = cards("TDSETNAM", {4, 2, 105, 0}), head2 = cards("TDSETNAM", {4, 5, 106, 0});
  // The third shape has two name lines after a single TDSETNAM and no header for set 5. Both sets
  // are still expected, so the set records come from the GSETMEMB cards and not from the headers.
  const std::string shapes[] = {
      head1 + head2 + members,
      head1 + "        STRIP\n" + head2 + "        MIDDLE\n" + members,
      head1 + "        STRIP\n        second line\n" + members,
  };
  using SetRec = NliRec<1024, 0>;
  for (const std::string& t : shapes) {
    auto c = read(frame(t));
    ASSERT_EQ(c.status, -1) << t << ktr_test::joined(c.lines);
    std::vector<std::vector<int>> got;
    // The loop runs to the count the reader gave, so a set too many or too few changes the length
    // of the list and fails the comparison.
    for (int k = 1; k <= analysis_model().N_ELSET; ++k) {
      const SetRec r = rec<SetRec>(NLI_ELSET, k);
      got.push_back({r.i(1), r.i(2), r.i(6), r.i(9)});
    }
    // The second set has NFIELD 6, so its word 9 is 0.
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{9, 2, 1, 4}, {6, 5, 1, 0}})) << t;
    EXPECT_EQ(card_count(CARD_GENER), 0) << t;   // no name line or member card stored elsewhere
  }
}

TEST_F(TfileRea, Stops) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  };
  std::string many;
  for (int lc = 1; lc <= 41; ++lc) many += cards("BEISTE", {static_cast<double>(lc), 0, 0, 0, 1, 1, 0, 0});
  std::vector<double> six = {2, 0, 0, 1, 7, 20, 0, 0};
  // 24 values after the eight of the head make six cards, one more than the five a BEISTE record
  // can have.
  for (int k = 1; k <= 24; ++k) six.push_back(k);
  std::vector<double> fourth = {2, 0, 0, 1, 7, 20, 0, 0};
  // Twenty values make five cards, but with the place already taken by field 8 that is 21 values
  // for 20 places, and the last one is not zero.
  for (int k = 1; k <= 20; ++k) fourth.push_back(k);
  const std::vector<Case> cases = {
      {frame(cards("GELMNT1", {2, 2, 24, 0})), {" ***ERROR: found QUONDA element type:           24", "           not implemented yet"}},
      {frame(cards("BNBCD", {1, 3, 1, 2, 0, 0, 0, 0})),
       {"***ERROR : illegal boundary condition met during read of BNBCD-data from T-file"}},
      {frame(cards("BNBCD", {1, 7, 1, 1, 1, 1, 1, 1})),
       {"    the BNBCD record gives 7 degrees of freedom, at most 6 have fix codes"}},
      {frame(many), {" ***ERROR: too many BEISTE loadcases found in subr. TFILE_REA:", "           max. number of BEISTE loadcases is 40"}},
      {frame(cards("MORSSOL", {1, 0, 0, 0})), {" ***ERROR: MORSSOL data found in T-file"}},
      {frame(cards("BNTEMP", {1, 0, 0, 0})), {"***ERROR found when reading T-file,", "   this data type is not implemented yet: BNTEMP"}},
      {frame(cards("BELLO2", {1, 0, 0, 0})), {"   this data type is not implemented yet: BELLO2"}},
      {frame(cards("GCOORD", {2, 0, 0, 0})),
       {"***ERROR found when reading T-file", "   number of GNODE  statements :     1", "   number of GCOORD statements :     2"}},
      {frame(cards("GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})), {"   number of GELREF1 statements :     2"}},
      {frame(cards("MISOSEL", {0, 3e7, 0.2, 0, 0, 0, 0, 0})), {"    material No. 0 of the MISOSEL card is below 1"}},
      {frame(cards("MISOSEL", {2000000000, 3e7, 0.2, 0, 0, 0, 0, 0})),
       {"    material No. 2000000000 of the MISOSEL card is above 1000000"}},
      {frame(cards("TDSETNAM", {1, 0, 0, 0}) + cards("GSETMEMB", {1025, 0, 0, 1})),
       {"    the GSETMEMB record has 1025 fields, a set record holds at most 1024"}},
      {frame(cards("BEISTE", six)), {"    the BEISTE record that begins with BEISTE    0.20000000E+01  0.00000000E+00  0.00000000E+00  0.10000000E+01 has more values than its 20 places"}},
      {frame(cards("BEISTE", fourth)), {"    the BEISTE record that begins with BEISTE    0.20000000E+01  0.00000000E+00  0.00000000E+00  0.10000000E+01 has more values than its 20 places"}},
      {frame("BGRAV   1.0 with text\n"), {"    field 1 of the BGRAV card is not a number: \"1.0 with text\""}},
      {cards("GNODE", {1, 1, 0, 0}) + cards("GCOORD", {1, 0, 0, 0}) + cards("BNLOAD", {1, 0, 0, 0, 1, 3, 0, 0}),
       {"    the BNLOAD record is cut short by the end of the file"}},
      // The hierarchy part of a KLF file in front of the model: its IEND ends the data.
      {cards("IDENT", {1, 1, 0, 0}) + cards("HIERARCH", {8, 1, 1, 0, 1, 0, 0, 0}) + cards("IEND", {1, 0, 0, 0}) +
           cards("IDENT", {1, 1, 0, 0}) + frame(""),
       {" ***ERROR found when reading T-file T1.FEM, line No.        4 :",
        " IEND      0.10000000E+01  0.00000000E+00  0.00000000E+00  0.00000000E+00",
        "    the data of the T-file end at this IEND card, with 0 nodes and 0 elements before it; the 12 cards after it are not read",
        "    a T-file has no hierarchy part (IDENT, HIERARCH, IEND) as a KLF file has: its model cards come first and its one IEND card ends the file"}},
      // Nodes but no element before the IEND.
      {cards("GNODE", {3, 1, 0, 0}) + cards("GCOORD", {1, 0, 0, 0}) + iend() + frame(""),
       {" ***ERROR found when reading T-file T1.FEM, line No.        3 :",
        "    the data of the T-file end at this IEND card, with 1 nodes and 0 elements before it; the 11 cards after it are not read"}},
  };
  for (const Case& k : cases) {
    auto c = read(k.text);
    EXPECT_EQ(c.status, 1) << k.text << ktr_test::joined(c.lines);
    EXPECT_TRUE(ktr_test::in_order(c.lines, k.want)) << k.text << ktr_test::joined(c.lines);
  }
  // A T-file that cannot be opened.
  rfile_data().tfile = "missing.FEM";
  // TFILE_REA is run directly here, because read() would set the file name back to T1.FEM.
  auto c = run([] { TFILE_REA(); });
  EXPECT_TRUE(ktr_test::in_order(c.lines, {"***ERROR when opening T-file in TFILE_REA : missing.FEM"})) << ktr_test::joined(c.lines);
}

}  // namespace
}  // namespace ana_test
