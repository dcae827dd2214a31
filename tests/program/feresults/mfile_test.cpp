// The MFILE statement (texts, stops, the copy from a PRE= folder, the table) and MFILE_EXP on
// small M-files against an FE model of a few nodes (NODC).
#include <filesystem>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/mfile.h"
#include "program/run/stat_table.h"
#include "program/femodel/solver_model.h"
#include "tests/program/feresults/aba_fixture.h"

namespace fe_test {
namespace {

using ktr_test::joined;

std::string mcard(const std::string& name, std::initializer_list<double> v) { return card_text(name, v) + "\n"; }

// A 3 x 3 stiffness block (I, J) of values v (column by column), as four lines.
std::string amdstiff(int i, int j, const std::array<double, 9>& v) {
  return mcard("AMDSTIFF", {0, 0, double(i), double(j)}) + mcard("", {3003, v[0], v[1], v[2]}) +
         mcard("", {v[3], v[4], v[5], v[6]}) + mcard("", {v[7], v[8]});
}
std::string amdload(int n, int lc, std::initializer_list<double> v, double complex = 0) {
  std::vector<double> a(v);
  a.resize(6, 0.0);
  return mcard("AMDLOAD", {0, 0, double(n), double(lc)}) + mcard("", {complex, double(v.size()), a[0], a[1]}) +
         mcard("", {a[2], a[3], a[4], a[5]});
}
std::string gnode(int n, int dof = 3) { return mcard("GNODE", {0, double(n), double(dof), 0}); }
std::string gcoord(int n, double x, double y, double z) { return mcard("GCOORD", {double(n), x, y, z}); }

class MfileTest : public FeTest {
 protected:
  void SetUp() override {
    FeTest::SetUp();
    statement("MFILE INI");
    ktr::YqModel& m = ktr::YQ_MODEL();
    saved_ = m;
    // FE nodes 1 to 4 (1 and 4 lie 0.0005 apart).
    m.NODC = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0.0005, 0, 0};
    m.NNOD = 4;
  }
  void TearDown() override {
    ktr::YQ_MODEL() = saved_;
    statement("MFILE INI");
    FeTest::TearDown();
  }
  // An M-file of two supernodes at FE nodes 2 and 3.
  std::string two_nodes(const std::string& extra = {}) {
    return gnode(11) + gnode(12) + gcoord(1, 1, 0, 0) + gcoord(2, 1, 1, 0) + mcard("AMATRIX", {1, 2, 3, 4}) +
           mcard("", {0, 0, 0, 0}) + mcard("", {0, 0, 1, 0}) + extra + mcard("IEND", {});
  }
  ktr_test::Captured expand(const std::string& text, const std::string& items = "") {
    dir_.write("M2.KLF", text);
    return ktr_test::capture_listing([&] {
      statement("MFILE FNM=M2.KLF" + items);
      ktr::MFILE_EXP();
    });
  }
  ktr::YqModel saved_;
};

TEST_F(MfileTest, StatementTextsAndTheTable) {
  auto c = run_lines({"MFILE ?", "MFILE ??"});
  ASSERT_EQ(c.status, -1);
  EXPECT_TRUE(has_line(c, "MFILE FNM= PRE= OFF= LCO="));
  EXPECT_TRUE(in_order(c.lines, {"", " MFILE data statement syntax :", " Purpose :  attach a substructure M-file",
                                 "   FNM=fnm  : example FNM=M2.KLF", "   Example : PRE=FEM-filer\\model1, relative or full path",
                                 "   obs ! folder names with spaces must be enclosed by \" \"", "   LCO=lof : loadcase offset No.  [0]",
                                 "             OLC-load-No. = SUB-load-No. + lof", "   OFF=x,y,z :  offset coordinates [0.]",
                                 "   ??      : print HELP text lines for MFILE data statement"}))
      << joined(c.lines);
  EXPECT_TRUE(ktr::mfile_table().empty());
  // Items and the record.
  dir_.write("M2.KLF", two_nodes());
  c = run_lines({"MFILE FNM=M2.KLF LCO=10 OFF=1.5,-2,0.25"});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  ASSERT_EQ(ktr::mfile_table().size(), 1u);
  const ktr::MfileRec& r = ktr::mfile_table()[0];
  EXPECT_EQ(r.fnm.view(), "M2.KLF");
  EXPECT_EQ(r.lco, 10);
  EXPECT_EQ(r.off, (std::array<double, 3>{1.5, -2, 0.25}));
  EXPECT_EQ(r.nnod, 0);
  EXPECT_TRUE(r.stif.empty());
  EXPECT_EQ(ktr::mfile_table().capacity(), 16u);
  // A 17th record doubles the table; the earlier records stay.
  for (int k = 2; k <= 17; ++k) statement("MFILE FNM=M2.KLF LCO=" + std::to_string(k));
  EXPECT_EQ(ktr::mfile_table().size(), 17u);
  EXPECT_EQ(ktr::mfile_table().capacity(), 32u);
  EXPECT_EQ(ktr::mfile_table()[0].lco, 10);
  EXPECT_EQ(ktr::mfile_table()[16].lco, 17);
  statement("MFILE INI");
  EXPECT_EQ(ktr::mfile_table().capacity(), 0u);
}

TEST_F(MfileTest, StatementStops) {
  struct Case {
    std::string line;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"MFILE", {" ***ERROR : Quonda M-file not found:"}},
      {"MFILE FNM=none.KLF", {" ***ERROR : Quonda M-file not found: none.KLF"}},
      {"MFILE FNM=none.KLF PRE=sub", {" ***ERROR : Quonda M-file not found : sub/none.KLF"}},
      {"MFILE FNM=../x.KLF PRE=sub", {" ***ERROR in MFILE data statement: with PRE= a file name must be a plain name :", "../x.KLF"}},
      {"MFILE FNM=a/x.KLF PRE=sub", {"a/x.KLF"}},
      {"MFILE FNM=x LUN=1", {" ***ERROR in MFILE data statement for item :", "LUN=1"}},
  };
  for (const Case& k : cases) {
    auto c = run_lines({k.line});
    EXPECT_EQ(c.status, 1) << k.line;
    EXPECT_TRUE(in_order(c.lines, k.want)) << k.line << "\n" << joined(c.lines);
  }
  EXPECT_TRUE(ktr::mfile_table().empty());
  // A file that cannot be opened (its unit is taken).
  dir_.write("M2.KLF", two_nodes());
  auto c = ktr_test::capture_listing([] {
    plat::OpenSpec s;
    s.path = "other.txt";
    s.status = plat::OpenStatus::Replace;
    plat::unit_open(ktr::MFILE_UNIT, s);
    statement("MFILE FNM=M2.KLF");
  });
  EXPECT_TRUE(in_order(c.lines, {"***ERROR when opening M-file : M2.KLF", ktr::label_int("   open status (IOSTAT) : ", 6, plat::IOS_ALREADY_OPEN),
                                 "   please contact program responsible if necessary"}))
      << joined(c.lines);
}

TEST_F(MfileTest, AQuotedFolderIsCopiedFromAndTheFileOpenedHere) {
  std::filesystem::create_directories(dir_.path() + "/sub models/a");
  dir_.write("sub models/a/M2.KLF", two_nodes());
  auto c = run_lines({"MFILE PRE=\"sub models\\a\\\" FNM=M2.KLF"});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {"", " QUONDA M-file copied: sub models/a/M2.KLF"})) << joined(c.lines);
  EXPECT_EQ(dir_.read("M2.KLF"), two_nodes());
  ASSERT_EQ(ktr::mfile_table().size(), 1u);
  EXPECT_EQ(ktr::mfile_table()[0].pre.view(), "sub models\\a\\");
}

TEST_F(MfileTest, SupernodesStiffnessAndLoads) {
  const std::string text = two_nodes(
      amdstiff(1, 1, {11, 21, 31, 12, 22, 32, 13, 23, 33}) + amdstiff(1, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}) +
      amdstiff(2, 2, {44, 54, 64, 45, 55, 65, 46, 56, 66}) +
      // A later block (2, 1) overwrites the mirror of (1, 2), and (1, 2) with it.
      amdstiff(2, 1, {-1, -2, -3, -4, -5, -6, -7, -8, -9}) + amdload(2, 3, {0.5, 0.25, 0.125}) +
      amdload(1, 1, {1, 2, 3, 4, 5, 6}));
  dir_.write("M2.KLF", text);
  auto c = run_lines({"MFILE FNM=M2.KLF LCO=4"});
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  c = ktr_test::capture_listing([] { ktr::MFILE_EXP(); });
  ASSERT_EQ(c.status, -1) << joined(c.lines);
  EXPECT_TRUE(in_order(c.lines, {"", "Substructure data read from: M2.KLF", "     Number of supernodes:             2",
                                 "     Number of degrees of freedom:     6", "     Number of loadcases:              3",
                                 "     Loadcase offset                   4"}))
      << joined(c.lines);
  ktr::MfileRec& r = ktr::mfile_table()[0];
  EXPECT_EQ(std::vector<int>({r.nnod, r.ndof, r.nlc}), (std::vector<int>{2, 6, 3}));
  EXPECT_EQ(r.nodn, (std::vector<int>{2, 3}));
  EXPECT_EQ(r.ncor, (std::vector<double>{1, 0, 0, 1, 1, 0}));
  // Diagonal blocks: where the triangles of a block differ the upper one wins.
  EXPECT_EQ(r.stif_at(1, 2), 12);
  EXPECT_EQ(r.stif_at(2, 1), 12);
  EXPECT_EQ(r.stif_at(3, 1), 13);
  EXPECT_EQ(r.stif_at(6, 6), 66);
  EXPECT_EQ(r.stif_at(5, 4), 45);
  // Block (2, 1) placed at rows 4-6, columns 1-3 and mirrored.
  EXPECT_EQ(r.stif_at(4, 1), -1);
  EXPECT_EQ(r.stif_at(6, 2), -6);
  EXPECT_EQ(r.stif_at(1, 4), -1);
  EXPECT_EQ(r.stif_at(2, 6), -6);
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(r.stif_at(i, j), r.stif_at(j, i)) << i << " " << j;
  // Loads: m values from the supernode's first row on.
  auto load = [&](int row, int lc) { return r.load[static_cast<std::size_t>((lc - 1) * 6 + row - 1)]; };
  EXPECT_EQ(load(4, 3), 0.5);
  EXPECT_EQ(load(6, 3), 0.125);
  EXPECT_EQ(load(1, 1), 1);
  EXPECT_EQ(load(6, 1), 6);
  EXPECT_EQ(load(1, 2), 0);
  // The solver's superelement records.
  ASSERT_EQ(ktr::YQ_MODEL().SUPEL.size(), 1u);
  const ktr::SupelRec& s = ktr::YQ_MODEL().SUPEL[0];
  EXPECT_EQ(std::vector<int>({s.m, s.ns, s.offset}), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(s.nodes, r.nodn);
  EXPECT_EQ(s.stiffness, r.stif);
  EXPECT_EQ(s.loads, r.load);
  // Without AMDLOAD cards: no load case, an empty load array.
  statement("MFILE INI");
  dir_.write("M2.KLF", two_nodes());
  c = run_lines({"MFILE FNM=M2.KLF"});
  c = ktr_test::capture_listing([] { ktr::MFILE_EXP(); });
  EXPECT_TRUE(has_line(c, "     Number of loadcases:              0")) << joined(c.lines);
  EXPECT_TRUE(ktr::mfile_table()[0].load.empty());
}

TEST_F(MfileTest, SupernodesMapToTheNearestLowestNode) {
  struct Case {
    double x;
    std::string off;
    int node;   // 0: not found
  };
  const std::vector<Case> cases = {
      {-0.0009, "", 1},  {-0.001, "", 0},   {0.0003, "", 1},   // nodes 1 and 4 both within: the lower
      {0.0, " OFF=1", 2}, {-0.5, " OFF=0.5", 1}, {0.5, " OFF=0.5001", 2},
  };
  for (const Case& k : cases) {
    statement("MFILE INI");
    dir_.write("M2.KLF", gnode(1) + gcoord(1, k.x, 0, 0) + mcard("IEND", {}));
    auto c = run_lines({"MFILE FNM=M2.KLF" + k.off});
    ASSERT_EQ(c.status, -1) << joined(c.lines);
    c = ktr_test::capture_listing([] { ktr::MFILE_EXP(); });
    if (k.node == 0) {
      EXPECT_EQ(c.status, 1) << k.x;
      EXPECT_TRUE(in_order(c.lines, {"***ERROR: a substructure node is not found in main structure",
                                     "          sub-node No.      1 sub-node coord.       -0.001       0.000       0.000",
                                     "          please contact program responsible if necessary"}))
          << joined(c.lines);
    } else {
      EXPECT_EQ(c.status, -1) << k.x << joined(c.lines);
      EXPECT_EQ(ktr::mfile_table()[0].nodn, (std::vector<int>{k.node})) << k.x << k.off;
    }
  }
}

TEST_F(MfileTest, DamagedMFilesStop) {
  struct Case {
    std::string name, text;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {"six dofs", gnode(1) + gnode(2, 6),
       {ktr::label_int(" ***ERROR found in MFILE node: ", 6, 2),
        ktr::label_int("          illegal number of node degrees of freedom: ", 3, 6), "          only node dofs = 3 is implemented",
        "    M-file : M2.KLF", "    line 2 : GNODE"}},
      {"matrix form", gnode(1) + gcoord(1, 1, 0, 0) + mcard("AMATRIX", {}) + mcard("", {}) + mcard("", {0, 0, 2, 0}),
       {" ***ERROR met when reading M-file", ktr::label_int("          illegal AMATRIX parameter MATRFORM ", 3, 2),
        "          legal value = 1", "    line 5 :"}},
      {"16 stiffness values", gnode(1) + mcard("AMDSTIFF", {0, 0, 1, 1}) + mcard("", {4004, 1, 2, 3}),
       {" ***ERROR in M-file: an AMDSTIFF block of 16 values (code 4004), at most 9 (3 x 3) are read", "    line 3 :"}},
      {"7 load values", gnode(1) + gnode(2) + gnode(3) + mcard("AMDLOAD", {0, 0, 1, 1}) + mcard("", {0, 7, 1, 2}),
       {ktr::label_int(" ***ERROR in M-file: an AMDLOAD card of values:", 8, 7)}},
      {"load rows past the last node", gnode(1) + mcard("AMDLOAD", {0, 0, 1, 1}) + mcard("", {0, 4, 1, 2}),
       {ktr::label_int(" ***ERROR in M-file: an AMDLOAD card of values:", 8, 4)}},
      {"supernode out of range", gnode(1) + gcoord(2, 0, 0, 0),
       {ktr::label_int(" ***ERROR in M-file: supernode number out of range on a card GCOORD :", 8, 2),
        ktr::label_int("    supernodes of the file (GNODE cards) :", 8, 1), "    M-file : M2.KLF", "    line 2 :"}},
      {"stiffness of supernode 0", gnode(1) + mcard("AMDSTIFF", {0, 0, 0, 1}),
       {ktr::label_int(" ***ERROR in M-file: supernode number out of range on a card AMDSTIFF :", 8, 0)}},
      {"load case 0", gnode(1) + amdload(1, 0, {1}),
       {ktr::label_int(" ***ERROR in M-file: load-case number out of range on a card AMDLOAD :", 8, 0)}},
      {"complex load", gnode(1) + gcoord(1, 1, 0, 0) + amdload(1, 1, {1}, 1.0),
       {"***ERROR : a complex loadcase is met in a substructure:", "           this is not implemented yet",
        "           please contact program responsible"}},
      {"a field that is no number", gnode(1) + "GCOORD          1.0             1.x\n",
       {ktr::label_int(" ***READ error occurred during read of M-file, status :", 6, 5010), "    field 2 is not a number",
        "    M-file : M2.KLF", "    line 2 : GCOORD          1.0             1.x"}},
  };
  for (const Case& k : cases) {
    statement("MFILE INI");
    auto c = expand(k.text);
    EXPECT_EQ(c.status, 1) << k.name;
    EXPECT_TRUE(in_order(c.lines, k.want) || [&] {
      // Lines given as a prefix ("    line 5 :") match the start of a listing line.
      std::size_t at = 0;
      for (const std::string& l : c.lines)
        if (at < k.want.size() && l.starts_with(k.want[at])) ++at;
      return at == k.want.size();
    }()) << k.name << "\n"
         << joined(c.lines);
  }
  // A dense stiffness beyond what a table may hold is refused before anything is allocated.
  statement("MFILE INI");
  const std::int64_t limit = ktr::stat_table_byte_limit();
  ktr::stat_table_byte_limit() = 1000;
  auto c = expand(two_nodes() + gnode(3) + gnode(4) + gnode(5) + gnode(6));
  ktr::stat_table_byte_limit() = limit;
  EXPECT_TRUE(in_order(c.lines, {" ***ERROR: the M-file M2.KLF needs a dense stiffness matrix", "    of 18 x 18 values (0.002 MB)",
                                 "***Error met during allocation of memory", "   on location : MFILE_EXP_STIF"}))
      << joined(c.lines);
}

}  // namespace
}  // namespace fe_test
