// The two shipped libraries themselves: both export the same list, the public interfaces (the
// classes of writer/api/qlma.hpp, the C functions of qlma_c.h, the Fortran-callable routines of
// qlmf.h and their aliases) and nothing else, every export resolves, and loaded as a caller loads them they keep
// the foundation inside (its assertion handler and array helpers cannot be found). That
// libquillmarkd.so reports broken preconditions and libquillmark.so does not is shown through
// the public interface by tests/writer/api/qlma_roundtrip_stest.cpp, built against each library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

namespace {

typedef const char* (*ErrorName)(int);

// The libraries lie beside the test programs.
std::string library_path(const char* pszName) {
  char sz[4096];
  const ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
  if (n <= 0) return pszName;
  sz[n] = '\0';
  return (std::filesystem::path(sz).parent_path() / pszName).string();
}

void* load(const char* pszName) {
  // Loading runs the libraries' start-up; keep whatever it might write out of the build tree.
  const std::filesystem::path old = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ql_deliverables_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // Kept mapped after dlclose: what the start-up allocates stays reachable for the leak checker.
  void* pLib = dlopen(library_path(pszName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  return pLib;
}

TEST(QLDeliverables, BothLibrariesExportTheInterfaceAndKeepTheFoundationInside) {
  for (const char* pszName : {"libquillmark.so", "libquillmarkd.so"}) {
    SCOPED_TRACE(pszName);
    void* pLib = load(pszName);
    ASSERT_TRUE(pLib) << dlerror();
    auto pName = reinterpret_cast<ErrorName>(dlsym(pLib, "_ZN8QLMAFile28GetErrorMessageFromErrorCodeEi"));
    ASSERT_TRUE(pName);
    EXPECT_STREQ(pName(-16), "QLMAERR_CANNOT_CREATE_EXPRESS_FILE");
    EXPECT_EQ(dlsym(pLib, "_Z18QLSetAssertHandlerPFvPKciS0_E"), nullptr);
    EXPECT_EQ(dlsym(pLib, "_Z20QLSetIdentityIndicesPii"), nullptr);
    dlclose(pLib);
  }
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

TEST(QLDeliverables, BothLibrariesExportTheSameClassesAndNothingElse) {
  const std::set<std::string> release = exports(library_path("libquillmark.so"), false);
  const std::set<std::string> debug = exports(library_path("libquillmarkd.so"), false);
  ASSERT_GT(release.size(), 300u);
  EXPECT_EQ(release, debug);
  int nClasses = 0;
  for (const std::string& s : exports(library_path("libquillmark.so"), true)) {
    const std::string name = s.substr(2);  // behind the type letter
    const bool bInterface = name.rfind("QLMA", 0) == 0 || name.rfind("QLMF", 0) == 0 ||
                            name.rfind("qlmf", 0) == 0 || name.rfind("vtable for QLMA", 0) == 0 ||
                            name.rfind("typeinfo for QLMA", 0) == 0 || name.rfind("typeinfo name for QLMA", 0) == 0;
    EXPECT_TRUE(bInterface) << s;
    if (name.rfind("vtable for QLMA", 0) == 0) ++nClasses;
  }
  // The file class has no virtual table; the base and every front have one.
  EXPECT_EQ(nClasses, 22);
  // The C functions (239 and the 12 forms that take a buffer's capacity), the Fortran-callable
  // routines and their lower-case aliases.
  int nC = 0, nFortran = 0, nAliases = 0;
  for (const std::string& s : release) {
    const std::string name = s.substr(2);
    if (name.rfind("QLMA", 0) == 0 && name.find('_') != std::string::npos) ++nC;
    if (name.rfind("QLMF", 0) == 0) ++nFortran;
    if (name.rfind("qlmf", 0) == 0 && name.back() == '_') ++nAliases;
  }
  EXPECT_EQ(nC, 251);
  EXPECT_EQ(nFortran, 237);
  EXPECT_EQ(nAliases, 237);
}

// A caller that loads either library finds every name it exports.
TEST(QLDeliverables, EveryExportResolvesInBothLibraries) {
  for (const char* pszName : {"libquillmark.so", "libquillmarkd.so"}) {
    SCOPED_TRACE(pszName);
    const std::set<std::string> names = exports(library_path(pszName), false);
    void* pLib = load(pszName);
    ASSERT_TRUE(pLib) << dlerror();
    for (const std::string& s : names) EXPECT_NE(dlsym(pLib, s.substr(2).c_str()), nullptr) << s;
    dlclose(pLib);
  }
}

}  // namespace
