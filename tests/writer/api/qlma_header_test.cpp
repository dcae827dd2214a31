// The public header is the whole interface: it includes nothing, and names the library's
// internals by declaration only (what the libraries export is tests/writer/foundation/
// deliverables_test.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

TEST(QlmaHeader, ThePublicHeaderIncludesNothing) {
  std::ifstream in(std::string(KESTRUN_SOURCE_DIR) + "/writer/api/qlma.hpp");
  ASSERT_TRUE(in);
  std::string line;
  int nLines = 0;
  while (std::getline(in, line)) {
    ++nLines;
    EXPECT_EQ(line.find("#include"), std::string::npos) << line;
  }
  EXPECT_GT(nLines, 100);
}

}  // namespace
