// QLMAResultBlock_Packing and QLMAPacking_Run: a result block packed ahead of its write (on any
// thread) makes the same compressed file as one packed by the write, and a block changed after
// its packing is written as it stands.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"
#include "writer/api/qlma_c.h"
#include "writer/api/qlma_status.h"
#include "writer/blocks/qlm_model.h"
#include "writer/foundation/qltime.h"

namespace {

using testsupport::TempDir;

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One result block: n values of dimension dim (value k: a smooth field with some noise, so
// that bzip2 has work to do), with item IDs when ids is set.
struct Spec {
  int n, dim;
  bool ids;
  float shift = 0.0f;
};

int make_block(int id, const Spec& s) {
  const int h = QLMAResultBlock_Create(id, s.dim, 0, s.ids ? 1 : 0);
  std::vector<float> v(static_cast<size_t>(s.n * s.dim));
  for (size_t k = 0; k < v.size(); ++k) v[k] = s.shift + 0.25f * static_cast<float>(k % 97) + 1e-3f * static_cast<float>((k * 7919) % 13);
  std::vector<int> item(static_cast<size_t>(s.n));
  for (int k = 0; k < s.n; ++k) item[static_cast<size_t>(k)] = 3 * k + 1;
  if (s.dim == 1)
    s.ids ? QLMAResultBlock_SetResults1DWithMap(h, v.data(), s.n, item.data()) : QLMAResultBlock_SetResults1D(h, v.data(), s.n);
  else
    s.ids ? QLMAResultBlock_SetResults3DWithMap(h, v.data(), s.n, item.data()) : QLMAResultBlock_SetResults3D(h, v.data(), s.n);
  QLMAResultBlock_SetMapToBlockID(h, 1);
  return h;
}

// The compressed file of the blocks, written in order; before the writes, pack(handles) runs.
template <class Pack>
std::string written(const std::string& path, const std::vector<Spec>& specs, Pack pack) {
  const QLTimeSource old = QLSetTimeSource(&qlmtest::fixed_time);
  const int f = QLMAFile_Create();
  EXPECT_EQ(QLMAFile_CreateFile(f, 1, 1, path.c_str()), QLMAERR_OK);
  std::vector<int> blocks;
  for (size_t k = 0; k < specs.size(); ++k) blocks.push_back(make_block(static_cast<int>(k) + 1, specs[k]));
  pack(blocks);
  for (int b : blocks) {
    EXPECT_EQ(QLMAFile_WriteBlock(f, b), QLMAERR_OK);
    QLMAResultBlock_Delete(b);
  }
  EXPECT_EQ(QLMAFile_CloseFile(f), QLMAERR_OK);
  QLMAFile_Delete(f);
  QLSetTimeSource(old);
  return file_bytes(path);
}

// Scalar and vector blocks, with and without IDs, above and below the size a compressed file
// stores unpacked (4096 bytes): 1 packed, 0 left to the write.
const std::vector<Spec> kBlocks = {{2000, 1, false}, {500, 3, false}, {700, 1, true},
                                   {300, 3, true},   {100, 1, false}, {1024, 1, false}};
const std::vector<int> kPacked = {1, 1, 1, 1, 0, 0};

TEST(QlmaResultPack, PackedAheadTheFileHasTheBytesOfTheWritesOwnPacking) {
  TempDir dir;
  const std::string plain = written(dir.file("plain.qlm"), kBlocks, [](const std::vector<int>&) {});
  std::vector<int> got;
  const std::string ahead = written(dir.file("ahead.qlm"), kBlocks, [&](const std::vector<int>& b) {
    for (int h : b) got.push_back(QLMAPacking_Run(QLMAResultBlock_Packing(h)));
  });
  EXPECT_EQ(got, kPacked);
  ASSERT_GT(plain.size(), 1000u);
  EXPECT_TRUE(ahead == plain);
}

TEST(QlmaResultPack, BlocksPackedOnSeveralThreadsAtOnce) {
  TempDir dir;
  std::vector<Spec> specs;
  for (int k = 0; k < 24; ++k) specs.push_back({1500 + 50 * k, k % 2 == 0 ? 1 : 3, k % 3 == 0, static_cast<float>(k)});
  const std::string plain = written(dir.file("plain.qlm"), specs, [](const std::vector<int>&) {});
  const std::string ahead = written(dir.file("ahead.qlm"), specs, [](const std::vector<int>& b) {
    std::vector<QLMAPacking*> p;
    for (int h : b) p.push_back(QLMAResultBlock_Packing(h));
    std::vector<std::thread> t;
    for (size_t w = 0; w < 4; ++w)
      t.emplace_back([&p, w] {
        for (size_t k = w; k < p.size(); k += 4) EXPECT_EQ(QLMAPacking_Run(p[k]), 1);
      });
    for (std::thread& x : t) x.join();
  });
  EXPECT_TRUE(ahead == plain);
}

TEST(QlmaResultPack, ABlockChangedAfterItsPackingIsWrittenAsItStands) {
  TempDir dir;
  const std::vector<Spec> changed = {{2000, 1, false, 5.0f}, {500, 3, true, 5.0f}};
  const std::string want = written(dir.file("want.qlm"), changed, [](const std::vector<int>&) {});
  const std::string got = written(dir.file("got.qlm"), changed, [&changed](const std::vector<int>& b) {
    // Packed with other values, then given the file's values (same count: the same size).
    std::vector<float> other(6000, 42.0f);
    std::vector<int> ids(500);
    for (int k = 0; k < 500; ++k) ids[static_cast<size_t>(k)] = 3 * k + 1;
    for (size_t k = 0; k < b.size(); ++k) {
      if (k == 0) QLMAResultBlock_SetResults1D(b[k], other.data(), 2000);
      else QLMAResultBlock_SetResults3DWithMap(b[k], other.data(), 500, ids.data());
      EXPECT_EQ(QLMAPacking_Run(QLMAResultBlock_Packing(b[k])), 1);
      // The file's values again.
      const Spec& s = changed[k];
      std::vector<float> v(static_cast<size_t>(s.n * s.dim));
      for (size_t i = 0; i < v.size(); ++i) v[i] = s.shift + 0.25f * static_cast<float>(i % 97) + 1e-3f * static_cast<float>((i * 7919) % 13);
      if (k == 0) QLMAResultBlock_SetResults1D(b[k], v.data(), 2000);
      else QLMAResultBlock_SetResults3DWithMap(b[k], v.data(), 500, ids.data());
    }
  });
  EXPECT_TRUE(got == want);
}

TEST(QlmaResultPack, AnUnknownHandleHasNoPacking) {
  EXPECT_EQ(QLMAResultBlock_Packing(987654), nullptr);
  EXPECT_EQ(QLMAPacking_Run(nullptr), QLMAERR_INVALID_PARAMETERS);
}

}  // namespace
