// The public headers are the whole interface: qlma.hpp and qlma_c.h include only the status
// codes (qlma_status.h), which includes nothing, and name the library's internals by
// declaration only (what the libraries export is tests/writer/foundation/deliverables_test.cpp).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> includes(const char* pszName, int* pnLines) {
  std::ifstream in(std::string(KESTRUN_SOURCE_DIR) + "/writer/api/" + pszName);
  std::vector<std::string> out;
  std::string line;
  *pnLines = 0;
  while (std::getline(in, line)) {
    ++*pnLines;
    if (line.find("#include") != std::string::npos) out.push_back(line);
  }
  return out;
}

TEST(QlmaHeader, ThePublicHeadersIncludeOnlyTheStatusCodes) {
  int nLines = 0;
  EXPECT_EQ(includes("qlma.hpp", &nLines), (std::vector<std::string>{"#include \"qlma_status.h\""}));
  EXPECT_GT(nLines, 100);
  EXPECT_EQ(includes("qlma_c.h", &nLines), (std::vector<std::string>{"#include \"qlma_status.h\""}));
  EXPECT_GT(nLines, 100);
  EXPECT_EQ(includes("qlma_status.h", &nLines), std::vector<std::string>{});
  EXPECT_GT(nLines, 20);
  // The Fortran-callable routines' header needs size_t alone.
  EXPECT_EQ(includes("qlmf.h", &nLines), (std::vector<std::string>{"#include <stddef.h>"}));
}

}  // namespace
