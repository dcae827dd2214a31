// The layer slots of a design model selected by DESEC on an OLC-file: RELOC entries of a
// coordinate set count at the OLC-file section's point, not at the DESEC point.
#include <gtest/gtest.h>

#include "program/projectfiles/demod.h"
#include "tests/program/sections/beam_fixture.h"
#include "program/stages/design_nodes.h"

namespace ktr {
namespace {

using DesignModel = beamtest::BeamRun;

TEST_F(DesignModel, CoordinateSetsCountAtTheSectionPoint) {
  beamtest::GridOlc olc;
  olc.parts = {{"W", 1, 4, 1, 1}};
  for (int f = 1; f <= 4; ++f) olc.at("W", f, 1).xyz[0] = static_cast<float>(f) - 0.5f;
  olc.install();
  sectest::expect_runs({"SESET ID=1 XR=1,1.5", "RMPNS ID=1", "RETYP ID=1 AR=1.E-3 OS=0.05", "RELOC ID=A RT=1 FA=1 SS=1",
                        "RELOC ID=B RT=1 FA=2 SS=1", "DESEC PA=W TH=0.4"});
  int nrl = -1, layers2 = -1, layers3 = -1;
  ktr_test::Captured c = sectest::run([&] {
    decfi_settings().mode = -1;
    DEMOD_CR2();
    nrl = dec_counters().nrl;
    DEMOD_CHE();
    GET_DSEC(2, "test");
    layers2 = RLAY_SEC().count;
    GET_DSEC(3, "test");
    layers3 = RLAY_SEC().count;
  });
  ASSERT_EQ(c.status, -1) << ktr_test::joined(c.lines);
  EXPECT_EQ(nrl, 2);       // section F 2 (x 1.5) lies in the set; the DESEC point (0) would not
  EXPECT_EQ(layers2, 2);
  EXPECT_EQ(layers3, 0);
  desec_table().clear();
}

}  // namespace
}  // namespace ktr
