// Buffer compression over libbz2: round trips, the did-not-fit report, damaged and short
// streams, the array forms, and byte identity with the bzip2 command (bzip2 -9).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "writer/geometry/qlcompress.h"

extern char** environ;

namespace {

std::vector<char> random_bytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<char> v(n);
  for (auto& c : v) c = static_cast<char>(rng() & 0xff);
  return v;
}

// Float data as the result blocks hold it: smooth values with some noise.
std::vector<char> float_bytes(size_t nFloats) {
  std::vector<float> f(nFloats);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
  for (size_t i = 0; i < nFloats; ++i) f[i] = static_cast<float>(i % 977) * 0.25f + noise(rng);
  std::vector<char> v(nFloats * 4);
  std::memcpy(v.data(), f.data(), v.size());
  return v;
}

// Runs a program with an argument vector (no shell); its exit status, -1 when it did not run.
int run_program(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(QLCompress, RepeatedBytesRoundTrip) {
  std::vector<char> src(10000, 'x');
  std::vector<char> dst(11000);
  QLuint uiLen = 11000;
  bool bDidNotFit = true;
  ASSERT_TRUE(QLCompressData(dst.data(), &uiLen, src.data(), 10000, &bDidNotFit));
  EXPECT_FALSE(bDidNotFit);
  EXPECT_LT(uiLen, 200u);
  std::vector<char> back(10000);
  QLuint uiBack = 10000;
  ASSERT_TRUE(QLUncompressData(back.data(), &uiBack, dst.data(), uiLen));
  EXPECT_EQ(uiBack, 10000u);
  EXPECT_EQ(back, src);
  // Too small a destination for the decompressed bytes.
  QLuint uiSmall = 9999;
  EXPECT_FALSE(QLUncompressData(back.data(), &uiSmall, dst.data(), uiLen));
}

TEST(QLCompress, IncompressibleDataReportsDidNotFit) {
  const auto src = random_bytes(5000, 3);
  std::vector<char> dst(4 * 5000);
  QLuint uiLen = 5000;
  bool bDidNotFit = false;
  EXPECT_FALSE(QLCompressData(dst.data(), &uiLen, src.data(), 5000, &bDidNotFit));
  EXPECT_TRUE(bDidNotFit);
  uiLen = 4 * 5000;
  EXPECT_TRUE(QLCompressData(dst.data(), &uiLen, src.data(), 5000, &bDidNotFit));
  EXPECT_FALSE(bDidNotFit);
  EXPECT_GT(uiLen, 5000u);
}

TEST(QLCompress, DamagedStreamsFail) {
  const auto junk = random_bytes(300, 9);
  std::vector<char> out(3000);
  QLuint uiLen = 1000;
  EXPECT_FALSE(QLUncompressData(out.data(), &uiLen, junk.data(), 300));

  // A valid stream cut short.
  std::vector<char> src(3000, 'a');
  std::vector<char> packed(4000);
  QLuint uiPacked = 4000;
  ASSERT_TRUE(QLCompressData(packed.data(), &uiPacked, src.data(), 3000, nullptr));
  uiLen = 3000;
  EXPECT_FALSE(QLUncompressData(out.data(), &uiLen, packed.data(), uiPacked - 4));
}

TEST(QLCompress, ArrayForms) {
  QLUbyteArray one, packed, back;
  ASSERT_TRUE(one.Append(static_cast<uint8_t>(42)));
  ASSERT_TRUE(QLCompressData(one, &packed));
  EXPECT_GT(packed.GetNumItems(), 0);
  EXPECT_LE(packed.GetNumItems(), 64);
  EXPECT_GE(packed.GetNumAllocated(), 64);  // the minimum capacity
  ASSERT_TRUE(QLUncompressData(packed, &back, 1));
  ASSERT_EQ(back.GetNumItems(), 1);
  EXPECT_EQ(back[0], 42);

  // In place.
  QLUbyteArray inplace(packed);
  ASSERT_TRUE(QLUncompressData(&inplace, 1));
  ASSERT_EQ(inplace.GetNumItems(), 1);
  EXPECT_EQ(inplace[0], 42);

  // Nothing in, nothing out: the destination is freed.
  QLUbyteArray empty, dest(packed);
  EXPECT_TRUE(QLUncompressData(empty, &dest, 0));
  EXPECT_EQ(dest.GetNumItems(), 0);
  EXPECT_EQ(dest.GetNumAllocated(), 0);
  // No size announced for a non-empty stream.
  EXPECT_FALSE(QLUncompressData(packed, &dest, 0));
}

TEST(QLCompress, FewerBytesThanAnnouncedIsAnError) {
  QLUbyteArray src, packed, back;
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(src.Append(static_cast<uint8_t>(i % 7)));
  ASSERT_TRUE(QLCompressData(src, &packed));
  EXPECT_FALSE(QLUncompressData(packed, &back, 6000));  // the stream holds 5000
  EXPECT_FALSE(QLUncompressData(packed, &back, 4000));  // does not fit
  ASSERT_TRUE(QLUncompressData(packed, &back, 5000));
  EXPECT_TRUE(back == src);
}

TEST(QLCompress, ByteIdenticalToBzip2Command) {
  testsupport::TempDir tmp;
  // Float data over more than one 900k block, and a short text.
  const std::vector<std::vector<char>> inputs = {float_bytes(400000),
                                                 std::vector<char>(1, 'q'),
                                                 random_bytes(70000, 11)};
  for (size_t k = 0; k < inputs.size(); ++k) {
    const auto& src = inputs[k];
    const std::string sIn = tmp.file("in" + std::to_string(k) + ".bin");
    testsupport::write_file(sIn, std::string_view(src.data(), src.size()));
    ASSERT_EQ(run_program({"bzip2", "-9", "-k", "-f", sIn}), 0) << "bzip2 could not be run";
    const std::string sExpected = testsupport::read_file(sIn + ".bz2");

    std::vector<char> dst(src.size() + src.size() / 100 + 1000);
    QLuint uiLen = static_cast<QLuint>(dst.size());
    ASSERT_TRUE(QLCompressData(dst.data(), &uiLen, src.data(), static_cast<QLuint>(src.size()),
                               nullptr));
    ASSERT_EQ(uiLen, sExpected.size()) << "input " << k;
    EXPECT_EQ(0, std::memcmp(dst.data(), sExpected.data(), uiLen)) << "input " << k;

    std::vector<char> back(src.size());
    QLuint uiBack = static_cast<QLuint>(back.size());
    ASSERT_TRUE(QLUncompressData(back.data(), &uiBack, sExpected.data(),
                                 static_cast<QLuint>(sExpected.size())));
    EXPECT_EQ(back, src);
  }
}
