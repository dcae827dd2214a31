// The thin C++ wrappers over the exported routines: lengths passed for the caller, results
// handed back as C++ values.
#include <gtest/gtest.h>

#include <string>

#include "felib/drevel.h"
#include "support/temp_dir.h"

namespace {

TEST(Wrappers, MessagesParametersAndFiles) {
  drevel_call::msg_start(0);
  drevel_call::msg_put("SECTION $$$$$ NAME $$$$ FORCE $$$$$.$$");
  drevel_call::msg_int(17);
  drevel_call::msg_txt("TOOLONG");
  drevel_call::msg_dbl(-12.25);
  drevel_call::msg_apt(1, "kN");
  std::string line;
  ASSERT_TRUE(drevel_call::msg_fetch(line));
  EXPECT_EQ(line, "SECTION    17 NAME **** FORCE   -12.25 kN");
  EXPECT_FALSE(drevel_call::msg_fetch(line));

  drevel_call::prm_put("WRAPPED", "VALUE 1");
  EXPECT_EQ(drevel_call::prm_get("WRAPPED"), "VALUE 1");
  EXPECT_EQ(drevel_call::prm_get("NOT-THERE"), "");

  testsupport::TempDir dir;
  EXPECT_EQ(drevel_call::open_seq(81, dir.path() + "/", "a", ".txt", "NEW"), 0);
  EXPECT_EQ(drevel_call::close_seq(81), 0);
  EXPECT_EQ(drevel_call::open_seq(81, dir.path() + "/", "a", ".txt", "KEEP"), 45);

  const auto block = drevel_call::id_block("KTR", "1.0", "", 5, 72);
  ASSERT_EQ(block.size(), 5u);
  EXPECT_EQ(block[1].substr(8, 19), "PROGRAM:  TAVIC KTR");
  EXPECT_EQ(block[4], std::string(72, ' '));
}

TEST(Wrappers, TablesAndInversion) {
  int ierr = 9;
  EXPECT_EQ(drevel_call::element_dim(70, ierr), -1);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(drevel_call::element_nodes(163, ierr), 27);
  EXPECT_EQ(drevel_call::element_nodes(164, ierr), 0);
  EXPECT_EQ(ierr, -1);
  const float a[] = {0, 2, 4, 0};  // [0 4; 2 0]: the pivot of column 1 is row 2
  float inv[4];
  EXPECT_EQ(drevel_call::invert(a, 2, inv), 0);
  EXPECT_FLOAT_EQ(inv[0], 0.0f);
  EXPECT_FLOAT_EQ(inv[1], 0.25f);
  EXPECT_FLOAT_EQ(inv[2], 0.5f);
  EXPECT_FLOAT_EQ(inv[3], 0.0f);
  EXPECT_EQ(drevel_call::invert(a, 0, inv), -1);
}

}  // namespace
