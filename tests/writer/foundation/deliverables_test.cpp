// The two shipped libraries themselves, loaded as a caller loads them: both export the public
// interface and keep the foundation inside (its assertion handler and array helpers cannot be
// found). That libquillmarkd.so reports broken preconditions and libquillmark.so does not is
// shown through the public interface by tests/writer/api/qlma_roundtrip_stest.cpp, built
// against each library.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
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
  void* pLib = dlopen(library_path(pszName).c_str(), RTLD_NOW | RTLD_LOCAL);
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

}  // namespace
