#include "platform/dynlib.h"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

using testsupport::ChdirGuard;
using testsupport::TempDir;
using testsupport::write_file;

TEST(Dynlib, ExecutableFolderIsTheProgramsOwn) {
  const std::string dir = plat::executable_dir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), '/');
  // The test program itself lies there, whatever the current folder is.
  TempDir elsewhere;
  ChdirGuard here(elsewhere.path());
  EXPECT_EQ(plat::executable_dir(), dir);
  EXPECT_TRUE(std::filesystem::exists(dir + "/test_platform"));
}

TEST(Dynlib, OnlyAnAbsolutePathIsOpened) {
  TempDir dir;
  ChdirGuard here(dir.path());
  std::string error;
  // A bare name or a relative path would be searched for or taken from the current folder.
  for (const char* name : {"libc.so.6", "./libc.so.6", "x/libc.so.6", ""}) {
    EXPECT_EQ(plat::library_open(name, error), nullptr) << name;
    EXPECT_NE(error.find("not an absolute path"), std::string::npos) << name;
  }
  EXPECT_EQ(plat::library_open(dir.path() + "/none.so", error), nullptr);
  EXPECT_NE(error.find("none.so"), std::string::npos) << error;
  write_file(dir.path() + "/bad.so", "not a library");
  EXPECT_EQ(plat::library_open(dir.path() + "/bad.so", error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(plat::library_symbol(nullptr, "put_db"), nullptr);
}

}  // namespace
