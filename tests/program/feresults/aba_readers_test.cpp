// The ABAQUS model and result readers: the selection of an instance and its tables, node and
// element look-ups, element sets, integration-point and node results, SUPELM_GET, and the
// mapping errors of lines that are not where the layout puts them.
#include <algorithm>

#include "platform/edit.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/olc_list.h"
#include "tests/program/feresults/aba_fixture.h"

namespace fe_test {
namespace {

using ktr::fe_model;
using ktr_test::joined;

// A text followed by a number in list-directed form, as the readers' messages write it.
std::string aba_readers_lst(std::string_view text, long long v) {
  std::string s(text);
  plat::put_list_int(s, v);
  return s;
}

// The three fixed lines stand before the instance lines, so entry k of the vector (from 1) becomes
// file line k + 3. The tests that expect a line number in a message count on this offset.
std::string text_of(const std::vector<std::string>& lines) {
  std::string t = "164\nd\nv\n";
  for (const std::string& l : lines) t += l + "\n";
  return t;
}

// One 20-node solid, a 2 x 2 x 2 box of corners (node order of the layout).
AbaInstance solid(int number = 1, int nlc = 2) {
  // The node numbers equal their positions here, while the element carries number 31 at position
  // 1. A reader called with element 1 therefore has to work by position.
  AbaInstance in;
  in.number = number;
  in.nlc = nlc;
  // The first eight points go round the face z = 0 with corners and mid-edge nodes alternating,
  // the next four are the mid-edge nodes at z = 1, and the last eight repeat the round at z = 2.
  const std::array<std::array<float, 3>, 20> p = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0},
                                                   {0, 2, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1},
                                                   {0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2},
                                                   {0, 2, 2}, {0, 1, 2}}};
  AbaElem e;
  e.number = 31;
  e.type = "C3D20R";
  for (int k = 1; k <= 20; ++k) {
    in.node_numbers.push_back(k);
    in.coords.push_back(p[static_cast<std::size_t>(k - 1)]);
    e.nodes.push_back(k);
  }
  in.elems.push_back(e);
  return in;
}

TEST_F(AbaTest, SelectionFillsTheModelTables) {
  AbaInstance a = shell_row(2, 1, 2);
  // Node numbers unlike their positions.
  renumber(a, [](int pos) { return 1000 - 7 * pos; });
  // The element is added after the renumbering, so it names its nodes by their new numbers: 1000 -
  // 7 * 2 = 986 and 1000 - 7 * 3 = 979 are positions 2 and 3, both also nodes of the first shell.
  a.elems.push_back({77, "S4R", {986, 979}});   // a type that is not read
  // Only the first element gets a number unlike its position; the second keeps 2. The look-ups
  // further down use both.
  a.elems[0].number = 501;
  // The callable is empty because the tables filled by the selection are still there to read after
  // the call returns. A status of -1 means the run went through, 1 that it stopped with an error.
  auto c = attached(aba_text({a}), [] {});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  const ktr::FeModel& m = fe_model();
  EXPECT_EQ(m.supel.at(1, 3), 3);
  // FE_ELEM: number, code, nodes, points; the unread type keeps a zero row.
  EXPECT_EQ(std::vector<int>(m.elem.row(1), m.elem.row(1) + 4), (std::vector<int>{501, 7, 8, 4}));
  EXPECT_EQ(std::vector<int>(m.elem.row(2), m.elem.row(2) + 4), (std::vector<int>{2, 7, 8, 4}));
  EXPECT_EQ(std::vector<int>(m.elem.row(3), m.elem.row(3) + 4), (std::vector<int>{0, 0, 0, 0}));
  // FE_NODE: number, 0, elements at the node and their positions.
  EXPECT_EQ(m.node.at(1, 1), 993);
  EXPECT_EQ(m.node.at(1, 2), 0);
  EXPECT_EQ(m.node.at(1, 3), 1);
  // Column 3 holds the count and the element positions follow from column 4. Position 3 lies at
  // the end of the first shell and the start of the second, so its row reads 2, 1, 2 from there.
  EXPECT_EQ(m.node.at(3, 3), 2);   // the node the two shells share
  EXPECT_EQ(m.node.at(3, 4), 1);
  EXPECT_EQ(m.node.at(3, 5), 2);
  EXPECT_EQ(m.node.at(2, 3), 1);   // 986 is in the unread element too: not counted
  // FE_RCAS and ABA_NODES.
  EXPECT_EQ(std::vector<int>(m.rcas.row(2), m.rcas.row(2) + 4), (std::vector<int>{2, 0, 1, 2}));
  ASSERT_EQ(ktr::ABA_NODES().size(), 13u);
  // The vector counts from 0, so index 4 is position 5, and 1000 - 7 * 5 = 965.
  EXPECT_EQ(ktr::ABA_NODES()[4].number, 965);
  EXPECT_EQ(ktr::ABA_NODES()[4].x, 2.0f);
  EXPECT_EQ(ktr::ABA_NODES()[4].y, 2.0f);
  // Look-ups.
  int pos = -5;
  ktr::NODE_POS_ABA(pos, 965);
  EXPECT_EQ(pos, 5);
  // An unknown node number sets the position to 0, overwriting the 5 of the call before.
  ktr::NODE_POS_ABA(pos, 12345);
  EXPECT_EQ(pos, 0);
  ktr::ELEM_POS_ABA(pos, 2);
  EXPECT_EQ(pos, 2);
  ktr::ELEM_POS_ABA(pos, 501);
  EXPECT_EQ(pos, 1);
  // An unknown element number leaves the argument as it was, unlike the node look-up, which sets
  // 0. The 9 makes this visible: a caller has to preset the value it wants to see for "not found".
  pos = 9;
  ktr::ELEM_POS_ABA(pos, 999);
  EXPECT_EQ(pos, 9);
  struct T {
    std::string name;
    int code, nnod, nip;
  };
  // Names match in full and by case: S8R5 is not taken as S8R, and quad4 is not QUAD4. C3D20RH
  // gives the same values as C3D20R.
  for (const T& t : std::vector<T>{{"QUAD4", 5, 4, 4}, {"S8R", 7, 8, 4}, {"C3D20R", 3, 20, 8}, {"C3D20RH", 3, 20, 8},
                                   {"S8R5", 0, 0, 0}, {"quad4", 0, 0, 0}, {"", 0, 0, 0}}) {
    // The -1 values show that an unknown name writes zeros to all three results rather than
    // leaving them alone.
    int code = -1, nn = -1, nip = -1;
    ktr::ELTYPE_ABA(t.name, code, nn, nip);
    EXPECT_EQ(std::vector<int>({code, nn, nip}), std::vector<int>({t.code, t.nnod, t.nip})) << t.name;
  }
}

TEST_F(AbaTest, SixteenElementsAtANodeAndNotSeventeen) {
  // Builds n four-node shells that share node 1 and bring three nodes of their own each, 3 n + 1
  // nodes in all. Node 1 is thus the only node whose element count grows with n.
  auto fan = [](int n) {
    AbaInstance in;
    in.node_numbers.push_back(1);
    in.coords.push_back({0, 0, 0});
    for (int e = 1; e <= n; ++e) {
      AbaElem el{e, "QUAD4", {1}};
      for (int k = 0; k < 3; ++k) {
        // The size is taken before the new entry goes in, so each number equals its position: the
        // first added node is 1 + 1 = 2.
        in.node_numbers.push_back(static_cast<int>(in.node_numbers.size()) + 1);
        in.coords.push_back({static_cast<float>(e), static_cast<float>(k), 0});
        el.nodes.push_back(in.node_numbers.back());
      }
      in.elems.push_back(el);
    }
    return in;
  };
  auto c = attach(aba_text({fan(16)}));
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_EQ(fe_model().node.at(1, 3), 16);
  // The positions start in column 4, so the sixteenth lies in column 3 + 16 = 19.
  EXPECT_EQ(fe_model().node.at(1, 19), 16);
  c = attach(aba_text({fan(17)}));
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"***ERROR found in superelement :             1", "   too many elements at one node, max =     16",
                                 "   for element number :                     17", "   please contact program responsible"}))
      << joined(c.lines);
}

TEST_F(AbaTest, InstancesByPositionAndSupelmGet) {
  // Instance 7 stands at position 1 and instance 3 at position 2, and element 40 is at position 1
  // of the latter. A reader that took a number for a position would give a different answer or
  // stop.
  AbaInstance a = shell_row(2, 7, 1), b = shell_row(1, 3, 2, "QUAD4");
  b.elems[0].number = 40;
  auto c = attached(aba_text({a, b}), [&] {
    ktr::FeModel& m = fe_model();
    int type = 0, nnod = 0;
    std::array<int, 20> nodes{};
    std::array<float, 60> xyz{};
    ktr::ELMNOD_ABA(2, 1, type, nnod, nodes, xyz);
    EXPECT_EQ(m.current, 2);
    EXPECT_EQ(type, 5);
    EXPECT_EQ(nnod, 4);
    EXPECT_EQ(std::vector<int>(nodes.begin(), nodes.begin() + 4), (std::vector<int>{1, 2, 3, 4}));
    // The coordinates come as three values per node in the element's node order, so the first six
    // are the x, y, z of nodes 1 and 2.
    EXPECT_EQ(std::vector<float>(xyz.begin(), xyz.begin() + 6), (std::vector<float>{0, 0, 0, 2, 0, 0}));
    // Instance numbers unlike their positions select nothing again.
    const auto gen = m.generation;
    std::array<float, 3> x{};
    ktr::NODCOR_ABA(2, 3, x);
    ktr::ELMNOD_ABA(2, 1, type, nnod, nodes, xyz);
    EXPECT_EQ(m.generation, gen);
    EXPECT_EQ(x, (std::array<float, 3>{2, 2, 0}));
    // SUPELM_GET takes the instance number.
    int ind = -1, ityp = -1, ierr = 5;
    // The current instance is still position 2, so this call also has to switch to position 1. It
    // returns the element's position and type code, and the 0 replaces the 5 preset in ierr.
    ktr::SUPELM_GET(7, 2, ind, ityp, ierr);
    EXPECT_EQ(m.current, 1);
    EXPECT_EQ(std::vector<int>({ind, ityp, ierr}), (std::vector<int>{2, 7, 0}));
    // Element 40 belongs to the other instance. This is reported through ierr = -1 without a stop,
    // and the first two results still show 2 and 7 from the call before, so a caller must look at
    // ierr first.
    ktr::SUPELM_GET(7, 40, ind, ityp, ierr);
    EXPECT_EQ(std::vector<int>({ind, ityp, ierr}), (std::vector<int>{2, 7, -1}));
    ktr::SUPELM_GET(3, 40, ind, ityp, ierr);
    EXPECT_EQ(m.current, 2);
    EXPECT_EQ(std::vector<int>({ind, ityp, ierr}), (std::vector<int>{1, 5, 0}));
    const auto gen2 = m.generation;
    ktr::SUPELM_GET(3, 40, ind, ityp, ierr);
    EXPECT_EQ(m.generation, gen2);
    // This routine takes the position, and there are only two, so 3 is not found although an
    // instance numbered 3 exists. The call comes last because it stops the run.
    ktr::SUPELM_ABA(3);
  });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {"***ERROR instance (superelement) is not found      3"})) << joined(c.lines);
  c = attached(aba_text({a, b}), [] {
    int ind = 0, ityp = 0, ierr = 0;
    ktr::SUPELM_GET(8, 1, ind, ityp, ierr);
  });
  EXPECT_TRUE(in_order(c.lines, {"***ERROR instance (superelement) is not found      8"})) << joined(c.lines);
}

TEST_F(AbaTest, ElementSets) {
  AbaInstance a = shell_row(2);
  a.set_block = true;
  // The sets hold 8, 9, 0 and 1 members. The instance has only two elements, yet 17 is stored
  // further down, so members are not checked against the element list.
  a.sets = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16, 17}, {}, {2}};
  std::vector<std::string> l = instance_lines(a);
  // Blank items of a member line add nothing.
  const auto it = std::find(l.begin(), l.end(), "302 2");
  // The search depends on the exact text the fixture writes for the one member of set 4. Without a
  // hit, the assignment that follows would write through the end iterator.
  ASSERT_NE(it, l.end());
  *it = "302     2   ";
  auto c = attached(text_of(l), [] {});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  const ktr::ElsetTable& t = ktr::ABA_ELSET();
  ASSERT_EQ(t.sets, 4);
  EXPECT_EQ(t.capacity, 9);
  EXPECT_EQ(t.count(1), 8);
  EXPECT_EQ(t.count(2), 9);
  EXPECT_EQ(t.at(9, 2), 17);
  EXPECT_EQ(t.count(3), 0);
  EXPECT_EQ(t.count(4), 1);
  EXPECT_EQ(t.at(1, 4), 2);
  // A missing 301 line: the sets from there on are not read.
  l = instance_lines(a);
  const auto s3 = std::find(l.begin(), l.end(), "301 3 0 SET-3");
  ASSERT_NE(s3, l.end());
  *s3 = "305 3 0 SET-3";
  c = attached(text_of(l), [] {});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_EQ(ktr::ABA_ELSET().count(2), 9);
  EXPECT_EQ(ktr::ABA_ELSET().count(3), 0);
  // Set 4 still has its own 301 line and one member, but reading ended at set 3, so it counts as
  // empty. The run itself does not stop.
  EXPECT_EQ(ktr::ABA_ELSET().count(4), 0);
  // No set block: no sets. More members than the 300 line allows: a stop naming the set.
  c = attached(aba_text({shell_row(1)}), [] {});
  EXPECT_EQ(ktr::ABA_ELSET().sets, 0);
  // The limit now lies between the first two sets: set 1 with 8 members still fits, set 2 with 9
  // does not and is the one named.
  a.set_capacity = 8;
  c = attached(aba_text({a}), [] {});
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: the element set     2",
                                 "    has more members than the largest set of its KEY=300 line:       8",
                                 "    file : job.aba"}))
      << joined(c.lines);
}

TEST_F(AbaTest, ResultsAtPointsAndNodes) {
  // The values tell their origin. Coordinates are 100 e + 10 p + k for element e, point p and
  // component k, direction cosines 1000 e + 10 p + k, stresses and section forces 1000 e + 100 c +
  // 10 p + k with load case c, and displacements 100 n + 10 c + k for node n.
  AbaInstance s = shell_row(2, 1, 2), q = shell_row(1, 2, 1, "QUAD4");
  auto c = attached(aba_text({s, q, solid(5, 2)}), [] {
    std::array<float, 3> x{};
    std::array<float, 9> dc{};
    ktr::ELMSTT_ABA(1, 2, 3, x, dc);
    EXPECT_EQ(x, (std::array<float, 3>{231, 232, 233}));
    EXPECT_EQ(dc, (std::array<float, 9>{2031, 2032, 2033, 2034, 2035, 2036, 2037, 2038, 2039}));
    // Not an 8-node shell: the identity, no 212 line read.
    ktr::ELMSTT_ABA(2, 1, 4, x, dc);
    EXPECT_EQ(x, (std::array<float, 3>{141, 142, 143}));
    EXPECT_EQ(dc, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    ktr::ELMSTT_ABA(3, 1, 8, x, dc);
    EXPECT_EQ(x, (std::array<float, 3>{181, 182, 183}));
    EXPECT_EQ(dc, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    int nip = 0;
    std::array<float, 24> all{};
    ktr::ELMPOI_ABA(3, 1, nip, all);
    EXPECT_EQ(nip, 8);
    // Three values per point put point 8 at index 3 * 7 = 21.
    EXPECT_EQ(all[21], 181);
    float t = 0;
    ktr::ELMTHI_ABA(1, 2, 4, t);
    EXPECT_FLOAT_EQ(t, 2.4f);
    // Stresses of the solid; words 7 to 12 are zero.
    int nrow = 7;
    std::array<float, 12> st;
    st.fill(9);
    // The load case comes first here and the instance second, whereas NODDIS_ABA takes the
    // instance first and the case last. Case 2, element 1, point 5 give 1000 + 200 + 50 + k.
    ktr::ELMSTR_ABA(2, 3, 1, 5, nrow, st);
    EXPECT_EQ(nrow, 0);
    EXPECT_EQ(st, (std::array<float, 12>{1251, 1252, 1253, 1254, 1255, 1256, 0, 0, 0, 0, 0, 0}));
    // Node displacements: the three translations, the rest of the vector kept.
    std::array<float, 12> u;
    u.fill(-1);
    ktr::NODDIS_ABA(1, 5, 2, u);
    EXPECT_EQ(std::vector<float>(u.begin(), u.begin() + 4), (std::vector<float>{521, 522, 523, -1}));
    // Section forces of every OLC load, by its internal load-case number.
    ktr::OLC_LIST().rows = {{1, 2, 1, 0, 1, 2}, {1, 1, 2, 0, 2, 1}};
    std::vector<float> res;
    ktr::SECMOM_ABA(1, 2, 3, 7, res);
    // Each load adds eight values, taken from components 1, 2, 4, 7, 8, 9, 5 and 6; component 3 is
    // left out. The first row of the list leads to case 2, so the blocks follow the order of the
    // list and not of the cases.
    EXPECT_EQ(res, (std::vector<float>{2231, 2232, 2234, 2237, 2238, 2239, 2235, 2236,   //
                                       2131, 2132, 2134, 2137, 2138, 2139, 2135, 2136}));
    // With 5, the code of QUAD4, the result is still sized 2 loads * 8 values but holds zeros,
    // although the element itself is an 8-node shell.
    ktr::SECMOM_ABA(1, 2, 3, 5, res);
    EXPECT_EQ(res, std::vector<float>(16, 0.0f));
    ktr::OLC_LIST().rows.clear();
    // The vector held 16 values before the call, so an empty list of loads clears it.
    ktr::SECMOM_ABA(1, 2, 3, 7, res);
    EXPECT_TRUE(res.empty());
  });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
}

TEST_F(AbaTest, ReaderArgumentsOutOfRangeStop) {
  // The instances differ in their limits: the shell has two cases and four points, the solid one
  // case and eight points. Case 2 or point 5 is therefore valid for one and a stop for the other.
  const std::string text = aba_text({shell_row(1, 1, 2), solid(2, 1)});
  struct Case {
    std::string name;
    std::function<void()> call;
    std::vector<std::string> want;
  };
  std::array<float, 12> s{};
  std::array<float, 3> x{};
  std::array<float, 9> dc{};
  std::array<float, 12> u{};
  float t = 0;
  int nrow = 0;
  const std::vector<Case> cases = {
      {"element 0", [&] { ktr::ELMSTR_ABA(1, 2, 0, 1, nrow, s); },
       {" ***ERROR detected in subr. ELMSTR", aba_readers_lst("    illegal element No.  : ", 0),
        "    probably program error, contact responsible !"}},
      {"case 0", [&] { ktr::ELMSTR_ABA(0, 2, 1, 1, nrow, s); },
       {" ***ERROR detected in subr. ELMSTR_ABA", aba_readers_lst("    could not find analysis load case : ", 0),
        "    please check the LOADC statements !"}},
      {"case beyond NLC", [&] { ktr::ELMSTR_ABA(2, 2, 1, 1, nrow, s); },
       {aba_readers_lst("    could not find analysis load case : ", 2)}},
      {"point 9", [&] { ktr::ELMSTR_ABA(1, 2, 1, 9, nrow, s); },
       {" ***ERROR detected in subr. ELMSTR_ABA", aba_readers_lst("    stress point No is given to : ", 9),
        aba_readers_lst("    allowed range is :  1 -", 8), "    please contact program responsible"}},
      {"point 5 of a shell", [&] { ktr::ELMSTT_ABA(1, 1, 5, x, dc); },
       {" ***ERROR detected in subr. ELMSTT_ABA", aba_readers_lst("    stress point No is given to : ", 5)}},
      {"thickness point 0", [&] { ktr::ELMTHI_ABA(1, 1, 0, t); }, {" ***ERROR detected in subr. ELMTHI_ABA"}},
      {"node 0", [&] { ktr::NODDIS_ABA(1, 0, 1, u); }, {" ***ERROR detected in subr. NODDIS_ABA"}},
      {"node case 3", [&] { ktr::NODDIS_ABA(1, 1, 3, u); }, {aba_readers_lst("    could not find analysis load case : ", 3)}},
      {"element 2", [&] { ktr::NODCOR_ABA(1, 99, x); }, {" ***ERROR detected in subr. NODCOR_ABA"}},
  };
  // Each call ends in a stop, so each one gets a freshly attached file.
  for (const Case& k : cases) {
    auto c = attached(text, k.call);
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(in_order(c.lines, k.want)) << k.name << "\n" << joined(c.lines);
  }
}

TEST_F(AbaTest, LinesNotWhereTheLayoutPutsThemStop) {
  // Instance 1: one 8-node shell with two cases (lines 3 110, 4-7 130, 8-11 140, 12-15 210 and
  // 16-19 211 of case 1, 20-27 of case 2, 28-31 212); instance 2: one solid, one case, and an
  // element of a type that is not read.
  const std::vector<std::string> shell = instance_lines(shell_row(1, 1, 2));
  AbaInstance so = solid(2, 1);
  // The type is not read, so this element has no integration points; the check of ELMPOI_ABA near
  // the end needs it.
  so.elems.push_back({32, "C3D8", {1, 2, 3, 4, 5, 6, 7, 8}});
  const std::vector<std::string> sol = instance_lines(so);
  // Spoils the key of one line, k counted from 1 within the chosen instance, and returns the whole
  // file text. It works on copies, so each case has just one bad line.
  auto with = [&](std::size_t k, bool solid_part) {
    std::vector<std::string> a = shell, b = sol;
    std::vector<std::string>& l = solid_part ? b : a;
    l[k - 1] = "888" + l[k - 1].substr(3);   // a key no reader expects
    std::vector<std::string> all = a;
    all.insert(all.end(), b.begin(), b.end());
    return text_of(all);
  };
  std::array<float, 12> s{};
  std::array<float, 3> x{};
  std::array<float, 9> dc{};
  std::array<float, 24> all{};
  std::vector<float> res;
  int nrow = 0, nip = 0;
  float t = 0;
  struct Case {
    std::size_t line;
    bool solid_part;
    std::function<void()> call;
    std::string want;
  };
  // Each line number belongs to the point asked for. Point 2 of the shell has its coordinates at 3
  // + 2 = 5 and its thickness at 3 + 4 + 2 = 9; in case 2 its forces are at 21 and its moments at
  // 25. Point 3 of the solid has its stresses at 3 + 3 + 8 = 14.
  const std::vector<Case> cases = {
      {5, false, [&] { ktr::ELMSTT_ABA(1, 1, 2, x, dc); },
       " ***ERROR: Mapping (RELE) error for .abq file when reading int. point coordinates data."},
      {29, false, [&] { ktr::ELMSTT_ABA(1, 1, 2, x, dc); },
       " ***ERROR: Mapping (RELE) error for .abq file when reading int. point direction cosine data."},
      {9, false, [&] { ktr::ELMTHI_ABA(1, 1, 2, t); },
       " ***ERROR: Mapping (RELE) error for .abq file when reading thickness data."},
      {21, false, [&] { ktr::SECMOM_ABA(1, 1, 2, 7, res); },
       " ***ERROR: Mapping (RELE) error for .abq file when reading section force data."},
      {25, false, [&] { ktr::SECMOM_ABA(1, 1, 2, 7, res); },
       " ***ERROR: Mapping (RELE) error for .abq file when reading section moment data."},
      {14, true, [&] { ktr::ELMSTR_ABA(1, 2, 1, 3, nrow, s); },
       " ***ERROR: Mapping (RELE) error for .abq file when reading stress data."},
  };
  for (const Case& k : cases) {
    auto c = attached(with(k.line, k.solid_part), [&] {
      ktr::OLC_LIST().rows = {{1, 2, 1, 0, 1, 2}};
      k.call();
    });
    EXPECT_EQ(c.status, 1) << k.want;
    const std::string line = "    line " + std::to_string(3 + (k.solid_part ? shell.size() : 0) + k.line) + " : 888";
    bool named = false;
    for (const std::string& l : c.lines) named = named || l.starts_with(line);
    EXPECT_TRUE(in_order(c.lines, {k.want, "    file : job.aba"}) && named) << k.want << "\n" << joined(c.lines);
  }
  // The list of loads outlives the attached file, so it is emptied by hand.
  ktr::OLC_LIST().rows.clear();
  // The stresses of an 8-node shell: at R + p + c Q lies its thickness line.
  auto c = attached(text_of(shell), [&] { ktr::ELMSTR_ABA(1, 1, 1, 1, nrow, s); });
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: Mapping (RELE) error for .abq file when reading stress data.",
                                 "    file : job.aba", "    line 11 : 140 1 1 1.1"}))
      << joined(c.lines);
  // An element without integration points.
  std::vector<std::string> both = shell;
  both.insert(both.end(), sol.begin(), sol.end());
  c = attached(text_of(both), [&] { ktr::ELMPOI_ABA(2, 2, nip, all); });
  // The message gives the element's position 2, not its number 32.
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: Element    2 is found without stress points."})) << joined(c.lines);
  // A line the layout puts beyond the instance.
  c = attached("164\nd\nv\n100 1\n101 1 1 1\n110 1 S8R 1 1 1 1 1 1 1 1\n120 1 0 0 0\n121 1 1 0 0 0\n",
               [&] { ktr::ELMTHI_ABA(1, 1, 4, t); });
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: Mapping (RELE) error for .abq file when reading thickness data.",
                                 aba_readers_lst("    the line it needs lies beyond the instance, offset", 8),
                                 "    file : job.aba", "    line 6 : 110 1 S8R 1 1 1 1 1 1 1 1"}))
      << joined(c.lines);
}

}  // namespace
}  // namespace fe_test
