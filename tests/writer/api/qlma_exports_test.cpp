// What the two shared libraries export: the same list in both, and nothing but the classes of
// qlma.hpp (their members, virtual tables and type information). The public header names
// the library's internals by declaration only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// The libraries lie beside the test programs.
std::string library_path(const char* pszName) {
  char sz[4096];
  const ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
  if (n <= 0) return pszName;
  sz[n] = '\0';
  return (std::filesystem::path(sz).parent_path() / pszName).string();
}

// The defined dynamic symbols of a library, "type name" per line, demangled or not.
std::set<std::string> exports(const std::string& path, bool bDemangle) {
  std::set<std::string> out;
  const std::string command = std::string("nm -D --defined-only ") + (bDemangle ? "-C " : "") + "'" + path + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char sz[4096];
  while (std::fgets(sz, sizeof sz, p)) {
    std::string line(sz);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // "address type name": the address differs between the builds.
    const size_t i = line.find(' ');
    if (i != std::string::npos) out.insert(line.substr(i + 1));
  }
  pclose(p);
  return out;
}

TEST(QlmaExports, BothLibrariesExportTheSameClassesAndNothingElse) {
  const std::set<std::string> release = exports(library_path("libquillmark.so"), false);
  const std::set<std::string> debug = exports(library_path("libquillmarkd.so"), false);
  ASSERT_GT(release.size(), 300u);
  EXPECT_EQ(release, debug);
  int nClasses = 0;
  for (const std::string& s : exports(library_path("libquillmark.so"), true)) {
    const std::string name = s.substr(2);  // behind the type letter
    const bool bInterface = name.rfind("QLMA", 0) == 0 || name.rfind("vtable for QLMA", 0) == 0 ||
                            name.rfind("typeinfo for QLMA", 0) == 0 || name.rfind("typeinfo name for QLMA", 0) == 0;
    EXPECT_TRUE(bInterface) << s;
    if (name.rfind("vtable for QLMA", 0) == 0) ++nClasses;
  }
  // The file class has no virtual table; the base and every front have one.
  EXPECT_EQ(nClasses, 22);
}

TEST(QlmaExports, ThePublicHeaderIncludesNothing) {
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
