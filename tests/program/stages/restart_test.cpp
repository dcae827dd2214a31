// RESTART_INI and RESTART_DIS: STEP files written by a stage analysis and read back by a
// later (linear) run; the design nodes become the linear result plus the term's factor times
// the stored displacements. The stops R1-R8, the remark R4 and the warning W.
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/loadcases/basco.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/step_layout.h"
#include "program/stages/restart_dis.h"
#include "stage_fixture.h"
#include "program/drivers/yqstp_man.h"
#include "program/projectfiles/step_file.h"
#include "program/stages/design_nodes.h"

using namespace ktr;

namespace {

BasTerm term(int id, int number, float factor, int type, int cs) {
  BasTerm t = BasTerm::defaults();
  t.set_i(BasTerm::kId, id);
  t.set_i(BasTerm::kKind, KIND_RESTART);
  t.set_i(BasTerm::kNumber, number);
  t.set_f(BasTerm::kFactor, factor);
  t.set_i(BasTerm::kType, type);
  t.set_i(BasTerm::kStep, cs);
  return t;
}

class RestartTest : public stage_test::StageTest {
 protected:
  // Stages 20 and 30 of two hexahedra stored under IDA 5 (accumulated) and IDD 6
  // (differential) on ST_20.STEP and ST_30.STEP; node k's stored x displacement is k / 1000
  // under IDA 5 and 1 under IDD 6.
  void stage_run() {
    gravity = {{1, {0.0, 0.0, -10.0}}};
    model(2);
    auto store = [](int) {
      const StepState& s = step_state();
      for (int e = 0; e < 2; ++e) {
        const StepRec& r = s.depr[static_cast<std::size_t>(e)];
        if (r.word_i(StepRec::kIdent) == 0) continue;
        for (int k = 1; k <= s.M; ++k) {
          NodeDispRow row{};
          row[0] = static_cast<uint32_t>(r.word_i(StepRec::kIdent));
          row[1] = static_cast<uint32_t>(k);
          row[2] = std::bit_cast<uint32_t>(e == 0 ? static_cast<float>(k) / 1000.0f : 1.0f);
          PUT_STEPNDIS(r.word_i(StepRec::kFirstNode), k, row);
        }
      }
    };
    on_pot = store;
    hooks.skip = store;
    auto c = init({"STEPFI NF=ST", "STEPCS CS=20 TYPE=S STORE=5,6", "STEPCS CS=30 TYPE=S STORE=5", "STEPEL CS=20 ELS=0",
                   "STEPCO CS=20 IDA=5 IDD=6 TYP=G OLC=1"});
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    c = loop();
    ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
    YQSTP_CLO();
    DECFI_COMMIT();
    ASSERT_TRUE(dir.exists("ST_20.STEP"));
    ASSERT_TRUE(dir.exists("ST_30.STEP"));
  }
  // The later run: BAS combinations designed by one design case each (identities in
  // `designed`), the restart terms, STEPFI OF=ST.
  void later_run(const std::vector<BasTerm>& terms, const std::vector<int>& designed) {
    step_state_reset();
    basco_terms().ini();
    for (const BasTerm& t : terms) basco_terms().append(t);
    DEPR_ARR().clear();
    for (int id : designed) {
      DeprEntry d = DeprEntry::blank();
      d.set_int(100, 4);
      d.set_int(104, id);
      DEPR_ARR().push_back(d);
    }
    stage_test::statement("STEPFI OF=ST");
  }
  ktr_test::Captured restart(int nsr = 0) {
    return run([nsr] {
      int n = nsr;
      RESTART_INI(n);
    });
  }
};

TEST_F(RestartTest, RoundTripThroughTheDesignNodes) {
  stage_run();
  const std::vector<BasTerm> terms = {term(1, 5, 2.0f, TYPE_ORDINARY, 20)};
  later_run(terms, {1});
  // The design set of the later run: one BAS design case, its design nodes.
  dec_test::set_decas({dec_test::decas(4, 1, 1, 1)});
  dec_test::set_bas_rows(std::vector<BasRow>(1, BasRow{1, 1, 0}));
  basco_terms().ini();
  for (const BasTerm& t : terms) basco_terms().append(t);
  design_counts().ndc = 1;
  decfi_settings().mode = 1;
  decfi_settings().name = "R";
  dec_alloc_case_tables();
  auto c = run([] {
    DEMOD_CR1();
    DENOD_CRE();
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // The linear result of the later run: node r moves 0.1 r.
  const int nn = YQ_MODEL().NNOD;
  for (int r = 1; r <= nn; ++r) {
    int s = 0, i = 0, x = 0, n = 0;
    float p[3];
    GET_LNOD(r, s, i, x, n, p);
    dec_tables().dist[0].set_f(4, 0.1f * static_cast<float>(r));
    PUT_LNOD(r, s, i, x, n, p);
  }
  c = restart();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"", " " + std::string(100, '*'), " Restart analysis from YQ-Step construction stage analysis requested",
                         "  Initializing solution from STEP files", " Open and read STEP files:",
                         "    Open " + dir.path() + "/ST_20.STEP",
                         " Restart info (LCO = \"Accumulated load cases\", DLC = \"Differential load cases\"):",
                         " --> BAS combination ID =      1", "       Restart from CS =  20 Step comb. LCO =    5"}))
      << ktr_test::joined(c.lines);
  const RestartRow& row = RESTART_FILE_INFO()[0];
  EXPECT_EQ(row, (RestartRow{1, 5, 20, 1, 100, 1, 1, 1}));
  c = run([] { DENOD_RESTART_CRE(); });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  for (int r = 1; r <= nn; ++r) {
    int s = 0, i = 0, x = 0, n = 0;
    float p[3];
    GET_LNOD(r, s, i, x, n, p);
    EXPECT_FLOAT_EQ(dec_tables().dist[0].disp(0), 0.1f * static_cast<float>(r) + 2.0f * static_cast<float>(i) / 1000.0f)
        << "node " << r;
  }
}

TEST_F(RestartTest, FilesTermsAndListing) {
  stage_run();
  // Two restart terms of BAS 1 at stages 20 and 30, then BAS 2 at stage 20: file numbers
  // 1, 2, 1 on units 100, 101, 100. BAS 3 is designed by no design case (R4). BAS 2's terms:
  // an accumulated TYP=F term, then a second term: warning W.
  later_run({term(1, 5, 1.0f, TYPE_ORDINARY, 20), term(1, 5, 1.0f, TYPE_ORDINARY, 30), BasTerm::defaults(),
             term(2, 5, 1.0f, TYPE_FSFAC, 20), term(2, 6, 0.5f, TYPE_ORDINARY, 20), term(3, 5, 1.0f, TYPE_ORDINARY, 30)},
            {1, 2, 1});
  YQ_MODEL().NNOD = 32;
  auto c = restart();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  const std::vector<RestartRow>& info = RESTART_FILE_INFO();
  ASSERT_EQ(info.size(), 6u);
  EXPECT_EQ(info[0], (RestartRow{1, 5, 20, 3, 100, 1, 1, 1}));
  EXPECT_EQ(info[1], (RestartRow{1, 5, 30, 3, 101, 1, 1, 2}));
  EXPECT_EQ(info[2], (RestartRow{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(info[3], (RestartRow{2, 5, 20, 2, 100, 1, 4, 1}));
  EXPECT_EQ(info[4], (RestartRow{2, 6, 20, 2, 100, 2, 1, 1}));
  EXPECT_EQ(info[5], (RestartRow{3, 5, 30, 0, 101, 0, 1, 2}));
  EXPECT_TRUE(listed(c, {"*** REMARK: RESTART INITIALIZATION:", "      BASCO ID=     3",
                         "      Restart requested but BASCO is not requested in any DECAS statment", "      Skip and continue.",
                         " --> BAS combination ID =      1", "       Restart from CS =  20 Step comb. LCO =    5",
                         "       Restart from CS =  30 Step comb. LCO =    5", " --> BAS combination ID =      2",
                         "       Restart from CS =  20 Step comb. LCO =    5 TYP=F", "       Restart from CS =  20 Step comb. DLC =    6",
                         " ***WARNING: Current BASCO has more restart LCs, but is accumulated LCs.",
                         "    Consider using Difference load cases !!!"}))
      << ktr_test::joined(c.lines);
  EXPECT_EQ(std::count(c.lines.begin(), c.lines.end(), "    Consider using Difference load cases !!!"), 1);
  // The restart columns the design nodes read.
  ASSERT_EQ(BAS_TAB().restart.size(), 6u);
  EXPECT_EQ(BAS_TAB().restart[4].owner, 2);
  EXPECT_EQ(BAS_TAB().restart[4].step_record, 2);
  EXPECT_EQ(BAS_TAB().restart[4].flag, 1);
  EXPECT_FLOAT_EQ(BAS_TAB().restart[4].factor, 0.5f);
  EXPECT_EQ(BAS_TAB().restart[5].flag, 0);
}

TEST_F(RestartTest, Stops) {
  stage_run();
  struct Case {
    std::vector<BasTerm> terms;
    int nsr;
    int nnod;
    std::vector<std::string> want;
  };
  const std::vector<Case> cases = {
      {{term(7, 0, 1.0f, TYPE_ORDINARY, 20)}, 0, 32,
       {"*** ERROR in RESTART INITIALIZATION", "      BASCO ID=     7 RESTART=    0 CS= 20",
        "      RESTART load combination number must be specified"}},
      {{term(7, 5, 1.0f, TYPE_REAL_WAVE, 20)}, 0, 32,
       {"*** ERROR in RESTART INITIALIZATION", "      BASCO ID=     7 TYP=", "      Only ordinary load and TYP=F allowed."}},
      {{term(7, 5, 1.0f, TYPE_ORDINARY, 40)}, 0, 32,
       {" ***ERROR met when initializing restart analysis:", "    STEP file is not present: " + dir.path() + "/ST_40.STEP"}},
      {{term(7, 9, 1.0f, TYPE_ORDINARY, 30)}, 0, 32,
       {"***ERROR when initializing restart analysis:", "         Requested restart LC does not exist in current STEP file.",
        "      BASCO ID=     7 STEP =   30",
        "         Check DECAS stmt in current run and STEPCS/STEPCO stmts in stepw analysis."}},
      {{term(7, 5, 1.0f, TYPE_FSFAC, 20)}, 1, 32,
       {"       Restart from CS =  20 Step comb. LCO =    5 TYP=F",
        " ***ERROR: TYP=F load not allowed for restart and nonlinear analysis"}},
      {{term(7, 5, 1.0f, TYPE_ORDINARY, 20)}, 0, 33,
       {" ***ERROR in Restart initialization:", " Final constructuion stage must amount to the final (full) structure",
        " Number og Global nodes, M_NODE=    33 Number of Step Nodes, N_SNODE=    32"}},
  };
  for (const Case& k : cases) {
    for (int u = 100; u < 110; ++u) plat::unit_close(u);
    later_run(k.terms, {7});
    YQ_MODEL().NNOD = k.nnod;
    auto c = restart(k.nsr);
    EXPECT_EQ(c.status, 1) << k.want.back();
    EXPECT_TRUE(listed(c, k.want)) << ktr_test::joined(c.lines);
  }
}

TEST_F(RestartTest, StepFileNamesAndDamagedFiles) {
  stage_run();
  // Only NF= given: the names come from it; both given: OF= wins.
  step_state_reset();
  basco_terms().ini();
  basco_terms().append(term(1, 5, 1.0f, TYPE_ORDINARY, 20));
  DEPR_ARR().assign(1, DeprEntry::blank());
  DEPR_ARR()[0].set_int(100, 4);
  DEPR_ARR()[0].set_int(104, 1);
  stage_test::statement("STEPFI NF=ST");
  auto c = restart();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"    Open " + dir.path() + "/ST_20.STEP"})) << ktr_test::joined(c.lines);
  ASSERT_EQ(std::rename("ST_20.STEP", "OLD_20.STEP"), 0);
  plat::unit_close(100);
  step_state_reset();
  stage_test::statement("STEPFI NF=ST");
  stage_test::statement("STEPFI OF=OLD");
  c = restart();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"    Open " + dir.path() + "/OLD_20.STEP"})) << ktr_test::joined(c.lines);

  // A copy cut inside the step's node displacements: its first record is on the file, its last
  // is not. The restart stops on the damaged file instead of taking the missing nodes as zeros,
  // at the open: record 1's counts ask for every node displacement record of every step.
  plat::unit_close(100);
  {
    std::ifstream in("OLD_20.STEP", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    int32_t m = 0, first = 0;
    std::memcpy(&m, bytes.data() + 4 * 8, 4);                                      // header word 9
    std::memcpy(&first, bytes.data() + 8 * 720 * 4 + 4 * StepRec::kFirstNode, 4);  // step record 1
    ASSERT_GT(m, 2);
    const std::size_t keep = static_cast<std::size_t>(first + 1) * 720 * 4;       // records first, first + 1
    ASSERT_LT(keep, bytes.size());
    std::ofstream out("CUT_20.STEP", std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(keep));
    out.close();
    step_state_reset();
    stage_test::statement("STEPFI OF=CUT");
    c = restart();
    EXPECT_EQ(c.status, 1);
    int32_t S = 0, N = 0;
    std::memcpy(&S, bytes.data(), 4);        // header word 1
    std::memcpy(&N, bytes.data() + 12, 4);   // header word 4
    const long long need = 8LL + S + static_cast<long long>(N) * (S + 1) + static_cast<long long>(m) * (S + 1);
    EXPECT_TRUE(listed(c, {" ***ERROR : damaged STEP-file : " + dir.path() + "/CUT_20.STEP",
                           "    records in the file : " + std::to_string(first + 1) + ", record 1's counts need at least " +
                               std::to_string(need) + " (S = " + std::to_string(S) + " steps, N = " + std::to_string(N) +
                               " design sections, M = " + std::to_string(m) + " nodes)"}))
        << ktr_test::joined(c.lines);
    plat::unit_close(100);
  }

  // A step record whose node displacements would lie past the end of the file.
  const long long step1 = 8LL * 720 * 4;   // file record 9: the first step record
  {
    std::fstream f("OLD_20.STEP", std::ios::in | std::ios::out | std::ios::binary);
    const int32_t bad = 1 << 30;
    f.seekp(step1 + 4 * StepRec::kFirstNode);
    f.write(reinterpret_cast<const char*>(&bad), 4);
  }
  step_state_reset();
  stage_test::statement("STEPFI OF=OLD");
  c = restart();
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : damaged STEP-file : " + dir.path() + "/OLD_20.STEP"})) << ktr_test::joined(c.lines);
}

TEST_F(RestartTest, NodeRecords) {
  stage_run();
  later_run({term(1, 5, 1.0f, TYPE_ORDINARY, 20)}, {1});
  auto c = restart();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  STAGE_STATE().file_index = 1;
  STAGE_STATE().stage_no = 20;
  STEPFI_GOTO_CURRENT_FILE("INO");
  GET_STEPLC(1, "test");
  std::array<float, 6> v{};
  RESTART_DIS(3, v);
  EXPECT_FLOAT_EQ(v[0], 0.003f);
  // A node without a record on the file takes nothing.
  RESTART_DIS(0, v);
  EXPECT_EQ(v, (std::array<float, 6>{}));
  // A node record that names another node (R8).
  const int rec = step_state().nodrec[2];
  uint32_t w[8];
  ASSERT_EQ(plat::unit_read_rec(100, rec, w, sizeof w), 0);
  w[1] = 4;
  plat::unit_close(100);
  {
    plat::OpenSpec req;
    req.path = "ST_20.STEP";
    req.status = plat::OpenStatus::Old;
    req.form = plat::Form::Unformatted;
    req.access = plat::Access::Direct;
    req.recl_words = STEP_RECL;
    ASSERT_EQ(plat::unit_open(100, req), 0);
  }
  ASSERT_EQ(plat::unit_write_rec(100, rec, w, sizeof w), 0);
  c = run([&] { RESTART_DIS(3, v); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {"*** ERROR in RESTART_DIS", " Internal node number does not match"})) << ktr_test::joined(c.lines);
  // A node record that the index names and the file does not hold: a damaged file, not zeros.
  step_state().nodrec[1] = 100000;
  v.fill(9.0f);
  c = run([&] { RESTART_DIS(2, v); });
  EXPECT_EQ(c.status, 1);
  EXPECT_TRUE(listed(c, {" ***ERROR : damaged STEP-file : " + dir.path() + "/ST_20.STEP",
                         "    the node records lie past the end of the file, record :       100000"}))
      << ktr_test::joined(c.lines);
}

}  // namespace
