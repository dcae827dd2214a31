// YQSTP_RES and YQSTP_TAB: the section responses of the stored results, the tables in their
// fixed order, the section lines, the DR table's gate and the ND table of a live-load stage.
#include <bit>

#include "platform/edit.h"
#include "tests/program/stages/stage_fixture.h"
#include "program/projectfiles/step_file.h"

using namespace ktr;

namespace {

class ResTest : public stage_test::StageTest {
 protected:
  static uint32_t f(float v) { return std::bit_cast<uint32_t>(v); }
  // Section d's results: N1 from the table below, the other forces d, strains on section 1.
  static void results(int d) {
    for (int row = 0; row < 2; ++row) {
      auto& r = STEPDRES()[static_cast<std::size_t>(row)];
      r.fill(0);
      for (int w = 6; w <= 13; ++w) r[static_cast<std::size_t>(w - 1)] = f(static_cast<float>(d));
      r[5] = f(row == 0 ? (d == 1 ? 1234.5f : -0.4f) : 77.0f);
    }
  }
  std::string line(std::string_view part, int fs, int hs, const std::vector<long long>& v) {
    plat::Line l;
    l << plat::A(std::string(part) + std::string(8 - part.size(), ' ')) << plat::I(5, fs) << plat::I(5, hs);
    for (long long x : v) l << plat::I(9, x);
    std::string s = l.str();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

TEST_F(ResTest, ResponsesAndTables) {
  gravity = {{1, {0.0, 0.0, -10.0}}};
  model(2);
  auto write = [](int) {
    for (int d = 1; d <= step_state().N; ++d) {
      results(d);
      PUT_STEPDSEC(d, "test");
    }
    STEPDRES() = {};
  };
  on_pot = write;
  hooks.llo = [&](int k) {
    calls.log.push_back("LLO " + std::to_string(k));
    STEP_DEMOD_UPDATE();
    write(k);
    EQ_SYS().LDIS[0] = 0.25;
    SDIS()[0] = 0.5;
  };
  int respo_calls = 0;
  hooks.respo = [&](int, int, const float* sf, int& status, float* res) {
    ++respo_calls;
    status = 0;
    std::fill(res, res + 8, 0.0f);
    if (sf[0] == 1234.5f) res[0] = 1.0e-4f;   // section 1's IDA results get strains
  };
  std::vector<std::string> dr;
  hooks.secrec = [&](std::string_view) { dr.push_back("SECREC"); };
  hooks.tab_dr = [&](int ls, const float* forces, const float* strains) {
    dr.push_back("DR " + std::to_string(ls) + " " + std::to_string(forces[0]) + " " + std::to_string(strains[0]));
    print_text({" -- DR table --"});
  };
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S STORE=1,2 TAB=DR,SFD,SFL,SFA",
                 "STEPCS CS=2 TYPE=L STORE=1 TAB=ND ENR=1-3", "STEPCS CS=3 TYPE=S TAB=SFA PA=Q", "STEPEL CS=1 ELS=0",
                 "STEPCO CS=1 LS=ULS IDA=1 IDD=2 TYP=G OLC=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // Stage 1 stores IDA and IDD (2 sections each), stage 2 the IDA; stage 3 nothing.
  EXPECT_EQ(respo_calls, 6);
  const std::string head = "PART       FS   HS       N1       N2      N12       M1       M2      M12       V1       V2";
  // SFA, SFD, SFL, then DR, whatever the order in the text; 1234.5 prints as 1235, -0.4 as 0.
  EXPECT_TRUE(listed(c, {"STEPCS TAB=SFA : shell section accumulatd load forces/moments", head,
                         line("P", 1, 1, {1235, 1, 1, 1, 1, 1, 1, 1}), line("P", 2, 1, {0, 2, 2, 2, 2, 2, 2, 2}),
                         "STEPCS TAB=SFD : shell section difference load forces/moments", head,
                         line("P", 1, 1, {77, 1, 1, 1, 1, 1, 1, 1}), line("P", 2, 1, {77, 2, 2, 2, 2, 2, 2, 2}),
                         "STEPCS TAB=SFL : shell section live load       forces/moments", head,
                         line("P", 1, 1, {1235, 1, 1, 1, 1, 1, 1, 1}), " -- DR table --"}))
      << ktr_test::joined(c.lines);
  // DR: only the section whose strains are not all zero, with the IDA entry's limit state.
  EXPECT_EQ(dr, (std::vector<std::string>{"SECREC", "DR 1 1234.500000 0.000100", "SECREC"}));
  // Stage 2 is a live-load stage: the totals include the step.
  EXPECT_TRUE(listed(c, {"STEPCS TAB=ND : nodal displacements for live loads (load and unload)",
                         "      1      1  0.750000  0.000000  0.000000 |   0.250000  0.000000  0.000000",
                         "      3      3  0.000000  0.000000  0.000000 |   0.000000  0.000000  0.000000"}))
      << ktr_test::joined(c.lines);
  // Stage 3 stores nothing: the SFA request is refused, and part Q has no sections anyway.
  EXPECT_TRUE(listed(c, {" *Load case requested for tables, LC=     1", " *But is not stored in STEP-file through STEPCS STORE=",
                         " *Ignore and continue."}));
  // The responses went back into the stored records: strains in words 14-19.
  STAGE_STATE().file_index = 1;
  STAGE_STATE().stage_no = 1;
  GET_STEP_INDX(true);
  GET_STEPLCIND(1, "test");
  GET_STEPDREC(1, "test");
  EXPECT_FLOAT_EQ(std::bit_cast<float>(step_state().drec[13]), 1.0e-4f);
  EXPECT_FLOAT_EQ(std::bit_cast<float>(step_state().drec[5]), 1234.5f);
}

TEST_F(ResTest, NdWithoutEnrAndNodesOutsideTheModel) {
  model(1);
  auto c = init({"STEPFI NF=ST", "STEPCS CS=1 TYPE=S TAB=ND", "STEPCS CS=2 TYPE=B TAB=ND ENR=20,1,100000", "STEPEL CS=1 ELS=0",
                 "STEPCO CS=1 IDA=1"});
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  c = loop();
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(listed(c, {"STEPCS TAB=ND : nodal displacements for permanent loads",
                         " STEPCS TAB=ND is requested but no ENR is given", " Skip and continue",
                         "STEPCS TAB=ND : nodal displacements for permanent loads",
                         "     20     20  0.000000  0.000000  0.000000 |   0.000000  0.000000  0.000000",
                         "      1      1  0.000000  0.000000  0.000000 |   0.000000  0.000000  0.000000"}))
      << ktr_test::joined(c.lines);
  // A number above the largest node number has no node.
  for (const std::string& l : c.lines) EXPECT_FALSE(l.starts_with(" 100000")) << l;
}

}  // namespace
