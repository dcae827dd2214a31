// CRW design cases in a design run: they are solved with their crack-width data and take no
// part in the section-design search, which looks at ULS, ALS and SLS cases only.
#include <gtest/gtest.h>

#include "program/projectfiles/dec_layout.h"
#include "program/common/rlay_sec.h"
#include "tests/program/checks/checks_fixture.h"

namespace ktr {

namespace {

using checktest::statement;

class CrwSearch : public checktest::Section {
 protected:
  void TearDown() override {
    for (const char* s : {"RETYP INI", "RELOC INI", "DESEC INI", "INPLC INI", "DECFI INI"}) statement(s);
    Section::TearDown();
  }
};

TEST_F(CrwSearch, CrwCasesDoNotDriveTheSectionDesign) {
  std::vector<std::pair<long long, int>> types;
  int fail = -1;
  float crw_strain = 0.0f;
  ktr_test::Captured c = ktr_test::capture_listing([&] {
    for (const char* l : {"RETYP ID=1 AR=0.5E-3 DI=12 C2=0.04", "RETYP ID=2 AR=1.0E-3 DI=12 C2=0.04",
                          "RELOC ID=A RT=1-2 FA=1", "RELOC ID=B RT=1-2 FA=2", "CRWNS ID=1", "DESEC PA=T FS=1 HS=1 TH=0.4",
                          "INPLC ID=1 N1=100", "INPLC ID=2 N1=2000", "DECAS LS=ULS ILC=1",
                          "DECAS LS=CRW DCW=1 ILC=2", "EXECD DM=S"})
      statement(l);
    GET_DSEC(1, "test");
    for (int k = 0; k < RLAY_SEC().count; ++k) types.emplace_back(RLAY_SEC().rec[static_cast<std::size_t>(k)].type(), k);
    fail = dres::i(dec_tables().dres[1], dres::kFail);
    crw_strain = dres::f(dec_tables().dres[1], dres::kStrains);
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  // 2000 kN/m in the CRW case would need far more than type 2; the layers stay at type 1.
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[0].first, 1);
  EXPECT_EQ(types[1].first, 1);
  EXPECT_EQ(fail, 0);
  EXPECT_GT(crw_strain, 0.0f);
}

}  // namespace
}  // namespace ktr
