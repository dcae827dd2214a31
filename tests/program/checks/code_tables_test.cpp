// The per-code tables of the kernels agree with the codes' records: a code that serves a check
// has its kernel there, a code that refuses it has none, and a stored word that is no code
// finds no row in any of them.
#include <gtest/gtest.h>

#include <cstdint>

#include "program/checks/crack_widths.h"
#include "program/checks/fatigue_check.h"
#include "program/checks/shear_checks.h"
#include "program/common/check_tables.h"
#include "program/common/design_code.h"
#include "program/materials/code_sets.h"

namespace ktr {
namespace {

TEST(CodeTables, EachCodesKernelsAreThoseItsRecordServes) {
  for (DesignCode c : DESIGN_CODES) {
    SCOPED_TRACE(design_code_word(c));
    const DesignCodeRecord* r = design_code_record(c);
    ASSERT_NE(r, nullptr);
    const ShearKernel* shear = shear_kernel(c);
    EXPECT_EQ(shear != nullptr, r->shear);
    // The crack-width kernel serves the crack widths and the tightness checks.
    const CrackKernel* crack = crack_kernel(c);
    EXPECT_EQ(crack != nullptr, r->crack_widths);
    if (r->tightness) {
      EXPECT_NE(crack, nullptr);
    }
    const CrackSets* sets = crack_sets(c);
    EXPECT_EQ(sets != nullptr, r->crack_widths);
    if (sets) {
      EXPECT_EQ(sets->code, c);
    }
    EXPECT_EQ(crack_statement_count(c) == 0, sets == nullptr || check_table_count(sets->table) == 0);
    const CodeSets* materials = code_sets(c);
    ASSERT_NE(materials, nullptr);
    EXPECT_EQ(materials->code, c);
    EXPECT_FALSE(r->concrete_letter.empty());
  }
  // EC2 alone takes the direction of the resultant shear force; its crack-width sets are CRWEC.
  EXPECT_TRUE(shear_kernel(DCOD_EC2)->resultant);
  EXPECT_FALSE(shear_kernel(DCOD_NS3473)->resultant || shear_kernel(DCOD_QVR)->resultant);
  EXPECT_EQ(crack_sets(DCOD_NS3473)->table, CheckTable::crwns);
  EXPECT_EQ(crack_sets(DCOD_EC2)->table, CheckTable::crwec);
  EXPECT_EQ(crack_sets(DCOD_QVR)->table, CheckTable::crwos);
  // The General Method's concrete sets have no tensile strength in the response tables.
  EXPECT_EQ(code_sets(DCOD_GM)->concrete_tension, nullptr);
}

TEST(CodeTables, AWordThatIsNoCodeFindsNoKernel) {
  for (int32_t w : {0, 4, 6, 7, 8, -1}) {
    SCOPED_TRACE(w);
    const DesignCode c = design_code_of_word(w);
    EXPECT_EQ(shear_kernel(c), nullptr);
    EXPECT_EQ(crack_kernel(c), nullptr);
    EXPECT_EQ(crack_sets(c), nullptr);
    EXPECT_EQ(code_sets(c), nullptr);
    EXPECT_EQ(crack_statement_count(c), 0);
  }
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// FLS is served by NS3473 and QVR-ST-C502 alone, each with its own parameters' limit and name.
TEST(CodeTables, FatigueKernelsAreThoseOfTheCodesThatServeFls) {
  for (DesignCode c : DESIGN_CODES) {
    SCOPED_TRACE(design_code_word(c));
    EXPECT_EQ(fatigue_kernel(c) != nullptr, design_code_record(c)->fatigue);
  }
  EXPECT_EQ(fatigue_kernel(DCOD_NS3473)->name, "NS3473");
  EXPECT_EQ(fatigue_kernel(DCOD_QVR)->name, "QVR-OS");
  EXPECT_EQ(fatigue_kernel(DCOD_NS3473)->check, &FAT_NS);
  EXPECT_EQ(fatigue_kernel(DCOD_QVR)->check, &FAT_OS);
  EXPECT_EQ(fatigue_kernel(DCOD_NS3473)->limit(), FAPAR_PAR().ul);
  EXPECT_EQ(fatigue_kernel(DCOD_QVR)->limit(), FAPOS_PAR().ul);
  EXPECT_EQ(fatigue_kernel(design_code_of_word(4)), nullptr);
}

}  // namespace
}  // namespace ktr

namespace ktr {
namespace {

// Only EC2's crack-width kernel keeps the increments of the additional effects apart.
TEST(CodeTables, OnlyEc2KeepsTheIncrementsApart) {
  EXPECT_TRUE(crack_kernel(DCOD_EC2)->increments_apart);
  EXPECT_FALSE(crack_kernel(DCOD_NS3473)->increments_apart);
  EXPECT_FALSE(crack_kernel(DCOD_QVR)->increments_apart);
}

}  // namespace
}  // namespace ktr
