// The two shipped libraries themselves: libquillmarkd.so reports a broken argument check
// through the settable handler and carries on; libquillmark.so, built from the same sources,
// reports nothing. Both keep the guard that stops the write.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

typedef void (*Handler)(const char*, int, const char*);
typedef Handler (*SetHandler)(Handler);
typedef void (*SetIdentity)(int*, int);

std::vector<std::string> g_reports;
void collect(const char*, int, const char* pszText) { g_reports.push_back(pszText); }

// The libraries lie beside the test programs.
std::string library_path(const char* pszName) {
  char sz[4096];
  const ssize_t n = readlink("/proc/self/exe", sz, sizeof sz - 1);
  if (n <= 0) return pszName;
  sz[n] = '\0';
  return (std::filesystem::path(sz).parent_path() / pszName).string();
}

struct Loaded {
  void* pLib = nullptr;
  SetHandler pSetHandler = nullptr;
  SetIdentity pSetIdentity = nullptr;
};

Loaded load(const char* pszName) {
  Loaded l;
  // Loading runs the libraries' start-up; keep whatever it might write out of the build tree.
  const std::filesystem::path old = std::filesystem::current_path();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ql_deliverables_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  // Kept mapped after dlclose: what the start-up allocates stays reachable for the leak checker.
  l.pLib = dlopen(library_path(pszName).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
  if (!l.pLib) return l;
  l.pSetHandler = reinterpret_cast<SetHandler>(dlsym(l.pLib, "_Z18QLSetAssertHandlerPFvPKciS0_E"));
  l.pSetIdentity = reinterpret_cast<SetIdentity>(dlsym(l.pLib, "_Z20QLSetIdentityIndicesPii"));
  return l;
}

void run_checks(const Loaded& l) {
  g_reports.clear();
  const Handler pOld = l.pSetHandler(collect);
  int ai[2] = {-7, -7};
  l.pSetIdentity(ai, 0);        // a count of 0 is a broken precondition
  l.pSetIdentity(nullptr, 3);   // a null target: reported in the debug build, never written
  l.pSetIdentity(ai, 2);        // a valid call
  l.pSetHandler(pOld);
  EXPECT_EQ(ai[0], 0);
  EXPECT_EQ(ai[1], 1);
}

TEST(QLDeliverables, DebugLibraryReportsAndReleaseLibraryDoesNot) {
  const Loaded debug = load("libquillmarkd.so");
  ASSERT_TRUE(debug.pLib) << dlerror();
  ASSERT_TRUE(debug.pSetHandler && debug.pSetIdentity);
  run_checks(debug);
  EXPECT_EQ(g_reports, (std::vector<std::string>{"(iNumElmts > 0)", "(piArray)"}));

  const Loaded release = load("libquillmark.so");
  ASSERT_TRUE(release.pLib) << dlerror();
  ASSERT_TRUE(release.pSetHandler && release.pSetIdentity);
  run_checks(release);
  EXPECT_TRUE(g_reports.empty());

  dlclose(debug.pLib);
  dlclose(release.pLib);
}

}  // namespace
