// UR=TC on a case with additional effects beside cases without: the strain along the tendon is
// the larger of the section response's and the additional-effects response's, and a case
// without effects compares its strain with that of a zero strain plane. Tendon 3 along axis 1
// (c 1, s 0, tan b 0) at x3 = 0.1 in two sections, strains in mm/m:
//   section (1,1) ILC1: eps1 -0.5 (response), effects eps1 0.3 kap1 -1.0: 0.3 + 0.1 x 1.0 =
//                 0.400 against -0.500: 0.400 "**"; ILC2: eps1 -0.2 against 0: 0.000
//   section (2,1) ILC1 and ILC2 without effects: eps1 -0.5 and -0.3 against 0: 0.000 both,
//                 the later case keeps the tie (no "**" at 0)
#include <gtest/gtest.h>

#include "program/checks/design_records.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/materials/mat_fixture.h"
#include "tests/program/tables/design_model_fixture.h"

namespace {

class UrTcEffects : public tables_test::DesignModelTest {};

TEST_F(UrTcEffects, TheLargerOfResponseAndEffectsAlongTheTendon) {
  using namespace ktr;
  tables_test::Model m;
  m.part = "WALL";
  m.nf = 2;
  m.nh = 1;
  m.thickness = 0.4f;
  m.cases = {{"ILC1", "CRW"}, {"ILC2", "CRW"}};
  m.prepare = [](int f, int) {
    SectionCurRecord& sc = SECTION_CUR();
    TlaySec& tl = TLAY_SEC();
    tl.rec.assign(1, TlayRec{});
    TlayRec& t = tl.rec[0];
    t.set_i(TlayRec::ID, 3);
    t.set_f(TlayRec::X3, 0.1f);
    t.set_f(TlayRec::C, 1.0f);
    t.set_f(TlayRec::S, 0.0f);
    t.set_f(TlayRec::TB, 0.0f);
    tl.count = 1;
    sc.set_i(SectionCurRecord::kTendonCount, 1);
    DecTables& d = dec_tables();
    dres::set_f(d.dres[0], dres::kStrains, -0.5e-3f);
    if (f == 1) {
      dres::set_f(d.dres[0], dres::kEffects, 10.0f);
      tres::set_f(d.tres[0], tres::strains(0), 0.3e-3f);
      tres::set_f(d.tres[0], tres::strains(0) + 3, -1.0e-3f);
      dres::set_f(d.dres[1], dres::kStrains, -0.2e-3f);
    } else {
      tres::set_f(d.tres[0], tres::strains(0), 0.0f);
      tres::set_f(d.tres[0], tres::strains(0) + 3, 0.0f);
      dres::set_f(d.dres[1], dres::kStrains, -0.3e-3f);
    }
  };
  auto setup = run([] {
    for (const char* st : {"TEMAT ID=1 TYP=CONA EPU=0.02", "TETYP ID=1 MP=1 NS=12 SCA=150 E0=5.2E-3",
                           "TELOC ID=3 TT=1 AL=0 PA=WALL FS=1-2 HS=1", "DESEC PA=WALL FS=1-2 HS=1 TH=0.4"})
      ktr::testing::statement(st);
  });
  ASSERT_EQ(setup.status, -1) << ktr_test::joined(setup.lines);
  DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 1;
  make(m);
  ktr_test::Captured c = printed([] {
    TABLE_CUR() = TableRequest{};
    TABLE_CUR().code = UR_TC;
    TABLE_CUR().tl = -1;
    TABLE_PART_SET("WALL", 1, 2, 1, 1, TABLE_CUR());
    int ireq = 0;
    TABLE_MAX_TC(ireq);
  });
  DEPAR_BLOCK().word(DeparBlock::kTresFlag) = 0;
  for (const char* st : {"TELOC INI", "DESEC INI"}) ktr::testing::statement(st);
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_TRUE(ktr_test::in_order(c.lines, {
      "min Tendon decompression  : TABLE UR=TC  TL=ALL, eps=(mm/m)",
      "PART       FS   HS    ID  THIC    LOAD-ID PHA LIM      eps",
      "WALL        1    1     3 0.400       ILC1  *  CRW    0.400 **",
      "WALL        2    1     3 0.400       ILC2  *  CRW    0.000",
      "--------------",
  })) << ktr_test::joined(c.lines);
}

}  // namespace
