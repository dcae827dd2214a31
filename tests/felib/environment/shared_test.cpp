// The environment routines as a caller outside Drevel sees them: looked up by name in
// libdrevel.so itself (not the static twin the other tests link), with the Fortran aliases
// beside them and nothing of the inside visible.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "felib/environment/api.h"
#include "platform/units.h"
#include "support/temp_dir.h"
#include "tests/felib/environment/file_lines.h"

namespace {

// libdrevel.so is built next to the test programs.
std::string library_path() {
  char exe[PATH_MAX + 1] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, PATH_MAX);
  std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
  dir = dir.substr(0, dir.rfind('/') + 1);
  return dir + "libdrevel.so";
}

class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept mapped after dlclose: what the start-up allocates stays reachable for the leak checker.
    handle_ = ::dlopen(library_path().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    ASSERT_NE(handle_, nullptr) << ::dlerror();
  }
  void TearDown() override {
    if (handle_) ::dlclose(handle_);
  }
  // The routine NAME of the library, checked to be the same code as its Fortran alias.
  template <typename F>
  F routine(F, const char* name) {
    void* upper = ::dlsym(handle_, name);
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower += '_';
    void* alias = ::dlsym(handle_, lower.c_str());
    EXPECT_NE(upper, nullptr) << name;
    EXPECT_EQ(alias, upper) << lower;
    return reinterpret_cast<F>(upper);
  }
  void* handle_ = nullptr;
};

#define ROUTINE(name) routine(&::name, #name)

TEST_F(SharedLibrary, ExportsTheInterfaceRoutinesWithTheirAliasesOnly) {
  for (const char* name :
       {"MESSAG", "MSGDSU", "MSGFIL", "MSGLVL", "VRMSGL", "MSGPUT", "MSGAPT", "MSGAPI", "MSGAPD",
        "MSGAPR", "MSGTXT", "MSGINT", "MSGIN4", "MSGDBL", "MSGREA", "MSGOPR", "MSGFTC", "MSGCLR",
        "MSGUSE", "MSGSTP", "MSGSYS", "MSGOUT", "QLPRMS", "OPENSQ", "OPENRF", "CLOSSQ", "WRDATX",
        "ELBDIM", "ELBNNE", "MTXASG", "MTXEXT", "MTXINS", "MTXMUL", "MTXUNI", "MTXINV"}) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    lower += '_';
    void* upper = ::dlsym(handle_, name);
    EXPECT_NE(upper, nullptr) << name;
    EXPECT_EQ(::dlsym(handle_, lower.c_str()), upper) << lower;
  }
  EXPECT_NE(::dlsym(handle_, "cQLPRMS"), nullptr);
  // Internal routines stay inside, in both their C++ and plain names.
  for (const char* name : {"FINDLC", "MSGSEV", "MSGICK", "SAFLTX", "STDUNI", "IOSTXT", "SCRNAM",
                           "_ZN6drevel6MSGBUFEv", "_ZN6drevel5MSGCLREv", "_ZN6drevel6SCRNAMEv"})
    EXPECT_EQ(::dlsym(handle_, name), nullptr) << name;
}

TEST_F(SharedLibrary, MessagesOnAUnitOfTheProcessUnitTable) {
  testsupport::TempDir dir;
  constexpr int PRINT = 71;
  plat::OpenSpec how;
  how.status = plat::OpenStatus::New;
  how.path = dir.file("print.txt");
  ASSERT_EQ(plat::unit_open(PRINT, how), 0);

  auto messag = ROUTINE(MESSAG);
  auto msgput = ROUTINE(MSGPUT);
  auto msgint = ROUTINE(MSGINT);
  auto msgdbl = ROUTINE(MSGDBL);
  auto msguse = ROUTINE(MSGUSE);
  auto msgftc = ROUTINE(MSGFTC);
  auto msgopr = ROUTINE(MSGOPR);
  int32_t unit = PRINT, nstars = 5, mstaru = 2;
  messag(&unit, &nstars, &mstaru);

  std::string text;
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i % 26);
  msgput(text.data(), text.size());
  int32_t sev = 2;
  msguse(&sev);

  // The length passed is the text: nothing is read past it.
  const char field[] = "COUNT $$$$ X=$$$$$.$$ TAIL NOT PASSED";
  msgput(field, 21);
  int32_t big = 123456;
  msgint(&big);
  double x = 2.5;
  msgdbl(&x);
  char line[30];
  int32_t len = 0;
  msgftc(line, &len, sizeof line);
  EXPECT_EQ(std::string(line, sizeof line), "COUNT **** X=    2.50         ");
  EXPECT_EQ(len, 21);
  int32_t ios = 29;
  msgopr(&ios);
  msgftc(line, &len, sizeof line);
  EXPECT_EQ(std::string(line, sizeof line), "    29:FILE NOT FOUND         ");
  msgftc(line, &len, sizeof line);
  EXPECT_EQ(len, -1);

  plat::unit_close(PRINT);
  const std::vector<std::string> want = {"   ** " + text.substr(0, 78) + " &",
                                         "      & " + text.substr(78, 76) + " &",
                                         "      & " + text.substr(154)};
  EXPECT_EQ(read_lines(dir.file("print.txt")), want);
}

TEST_F(SharedLibrary, FilesTablesAndMatrices) {
  testsupport::TempDir dir;
  const std::string prefix = dir.path() + "/";
  auto opensq = ROUTINE(OPENSQ);
  auto clossq = ROUTINE(CLOSSQ);
  int32_t unit = 72, ierr = -99;
  opensq(&unit, prefix.data(), "run", ".lis", "NEW", "FORMATTED", &ierr, prefix.size(), 3, 4, 3, 9);
  EXPECT_EQ(ierr, 0);
  clossq(&unit, &ierr);
  opensq(&unit, prefix.data(), "run", ".lis", "NEW", "FORMATTED", &ierr, prefix.size(), 3, 4, 3, 9);
  EXPECT_EQ(ierr, 0);
  clossq(&unit, &ierr);
  EXPECT_EQ(::access(dir.file("run.lis.bak").c_str(), F_OK), 0);
  ierr = 0;
  opensq(&unit, prefix.data(), "odd", ".lis", "NEWEST", "FORMATTED", &ierr, prefix.size(), 3, 4, 6, 9);
  EXPECT_EQ(ierr, 45);  // an unknown status opens nothing and says so
  EXPECT_NE(::access(dir.file("odd.lis").c_str(), F_OK), 0);
  opensq(&unit, prefix.data(), "odd", ".lis", "NEWEST", "FORMATTED", &ierr, prefix.size(), 3, 4, 3, 9);
  EXPECT_EQ(ierr, 0);  // the status field is its first three characters: "NEW"
  clossq(&unit, &ierr);
  EXPECT_EQ(::access(dir.file("odd.lis").c_str(), F_OK), 0);

  auto elbnne = ROUTINE(ELBNNE);
  int32_t type = 101, nnode = 0;
  elbnne(&type, &nnode, &ierr);
  EXPECT_EQ(nnode, 22);
  EXPECT_EQ(ierr, 0);

  // [2 1 1; 4 3 3; 8 7 9] by columns; its inverse by hand is [6 -2 0; -12 10 -2; 4 -6 2] / 4.
  auto mtxinv = ROUTINE(MTXINV);
  const float a[] = {2, 4, 8, 1, 3, 7, 1, 3, 9};
  float ainv[9], work[15];
  int32_t ipiv[3], n = 3;
  mtxinv(a, &n, ainv, work, ipiv, &ierr);
  EXPECT_EQ(ierr, 0);
  const float want[] = {1.5f, -3.0f, 1.0f, -0.5f, 2.5f, -1.5f, 0.0f, -0.5f, 0.5f};
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(ainv[k], want[k], 1e-6f) << k;
}

}  // namespace
