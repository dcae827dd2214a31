// Sections of an uncompressed binary file go to the file as they are made: large node, element
// and result blocks (several staging chunks, pieces written straight from the block's arrays)
// give exactly the bytes of the file layout, and no write allocates memory of a section's size;
// the streamed section holds what its block announced.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "qlm_model.h"
#include "writer/blocks/qlmcommon.h"
#include "writer/geometry/qlfemelement.h"

using namespace qlmtest;

// The largest single allocation while g_bWatch is set.
namespace {
std::atomic<bool> g_bWatch{false};
std::atomic<size_t> g_nLargest{0};
void* watched_alloc(size_t n) {
  if (g_bWatch.load(std::memory_order_relaxed) && n > g_nLargest.load(std::memory_order_relaxed))
    g_nLargest.store(n, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(size_t n) {
  if (void* p = watched_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = watched_alloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return watched_alloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return watched_alloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

constexpr int kNodes = 150000;      // 2.4 MB of section with IDs: three chunks
constexpr int kHexes = 40000;       // 1.44 MB
constexpr int kQuads = 30000;      // a second group, of another element type
constexpr int kQuadType = 4;
constexpr int kVectors = 80000;     // 1.28 MB with IDs
constexpr int kScalars = 300000;    // 1.2 MB, one piece straight from the block's array

struct BigModel {
  std::vector<float> xyz, vec, scal;
  std::vector<int> nodeIDs, hex, hexIDs, quad, quadIDs, vecIDs;
  BigModel() {
    for (int i = 0; i < kNodes; ++i) {
      nodeIDs.push_back(3 * i + 7);
      for (int k = 0; k < 3; ++k) xyz.push_back(0.5f * static_cast<float>(i) + static_cast<float>(k));
    }
    for (int e = 0; e < kHexes; ++e) {
      hexIDs.push_back(e + 1);
      for (int k = 0; k < 8; ++k) hex.push_back((e + 13 * k) % kNodes);
    }
    for (int e = 0; e < kQuads; ++e) {
      quadIDs.push_back(kHexes + e + 1);
      for (int k = 0; k < QLMEMGetNumNodes(kQuadType); ++k) quad.push_back((7 * e + k) % kNodes);
    }
    for (int i = 0; i < kVectors; ++i) {
      vecIDs.push_back(2 * i + 1);
      for (int k = 0; k < 3; ++k) vec.push_back(static_cast<float>(i) - 0.25f * static_cast<float>(k));
    }
    for (int i = 0; i < kScalars; ++i) scal.push_back(1e-3f * static_cast<float>(i));
  }
};

bool write_big(QLMParser& p, const BigModel& m) {
  auto* pNodes = new QLMNodeBlock(nullptr, 1);
  pNodes->SetNodes(m.xyz.data(), kNodes, m.nodeIDs.data());
  auto* pElements = new QLMElementBlock(nullptr, 1);
  pElements->SetNodeBlockID(1);
  pElements->SetPartName(QLString("Big"));
  pElements->SetPartID(4);
  pElements->AddElements(9, m.hex.data(), kHexes, m.hexIDs.data(), -1, -1);
  pElements->AddElements(kQuadType, m.quad.data(), kQuads, m.quadIDs.data(), -1, -1);
  auto* pVectors = new QLMResultBlock(nullptr, 1);
  pVectors->SetDimension(3);
  pVectors->SetMapToBlockID(1);
  pVectors->SetResults(m.vec.data(), kVectors, m.vecIDs.data());
  auto* pScalars = new QLMResultBlock(nullptr, 2);
  pScalars->SetMapToBlockID(1);
  pScalars->SetResults(m.scal.data(), kScalars, nullptr);
  g_nLargest = 0;
  g_bWatch = true;
  if (pElements->GetNumElementGroups() != 2) return false;
  bool bOk = add_and_write(p, pNodes);
  bOk = add_and_write(p, pElements) && bOk;
  bOk = add_and_write(p, pVectors) && bOk;
  bOk = add_and_write(p, pScalars) && bOk;
  g_bWatch = false;
  return bOk;
}

// The same blocks as the file layout lays them out, word by word.
std::string big_bytes(const BigModel& m) {
  Bytes out;
  out.header(1);
  {
    Bytes rec, sec;
    rec.i(1).i(kNodes);
    for (int i = 0; i < kNodes; ++i) sec.i(m.nodeIDs[i]).f(m.xyz[3 * i]).f(m.xyz[3 * i + 1]).f(m.xyz[3 * i + 2]);
    block(out, false, 1001, 1, rec, sec);
  }
  {
    Bytes rec, sec;
    rec.i(1).name("Big").f(-1).f(-1).f(-1).i(1).i(2).i(1).i(4).i(0);
    sec.i(20).i(QLMCommon::ElementTypeToAPI(9)).i(kHexes).i(-1).i(-1);
    for (int e = 0; e < kHexes; ++e) {
      sec.i(m.hexIDs[e]);
      for (int k = 0; k < 8; ++k) sec.i(m.hex[8 * e + k] + 1);
    }
    sec.i(20).i(QLMCommon::ElementTypeToAPI(kQuadType)).i(kQuads).i(-1).i(-1);
    const int nn = QLMEMGetNumNodes(kQuadType);
    for (int e = 0; e < kQuads; ++e) {
      sec.i(m.quadIDs[e]);
      for (int k = 0; k < nn; ++k) sec.i(m.quad[nn * e + k] + 1);
    }
    block(out, false, 1007, 1, rec, sec);
  }
  {
    Bytes rec, sec;
    rec.i(3).i(1).i(0).i(1).i(kVectors);
    for (int i = 0; i < kVectors; ++i) sec.i(m.vecIDs[i]).f(m.vec[3 * i]).f(m.vec[3 * i + 1]).f(m.vec[3 * i + 2]);
    block(out, false, 1009, 1, rec, sec);
  }
  {
    Bytes rec, sec;
    rec.i(1).i(1).i(0).i(0).i(kScalars);
    for (float f : m.scal) sec.f(f);
    block(out, false, 1009, 2, rec, sec);
  }
  return out.str();
}

}  // namespace

TEST(QlmStreamedSections, LargeBlocksGiveTheLayoutWithoutACopyOfTheirSections) {
  testsupport::TempDir dir;
  const BigModel m;
  const std::string path = dir.file("big.qlm");
  ASSERT_TRUE(write_file(path, Form::kBinary, [&](QLMParser& p) { return write_big(p, m); }));
  // At most a staging chunk beyond the blocks' own arrays: no section is held whole.
  EXPECT_LE(g_nLargest.load(), static_cast<size_t>(QLMParser::kStreamChunk));
  const std::string file = testsupport::read_file(path), layout = big_bytes(m);
  ASSERT_EQ(file.size(), layout.size());
  EXPECT_EQ(std::mismatch(file.begin(), file.end(), layout.begin()).first - file.begin(),
            static_cast<std::ptrdiff_t>(file.size()));

  // A compressed file of the same blocks holds the same values.
  const std::string packed = dir.file("big.cqlm");
  ASSERT_TRUE(write_file(packed, Form::kCompressed, [&](QLMParser& p) { return write_big(p, m); }));
  bool bOk1 = false, bOk2 = false;
  auto plain = parse(path, &bOk1);
  auto compressed = parse(packed, &bOk2);
  ASSERT_TRUE(bOk1 && bOk2);
  EXPECT_TRUE(describe(*plain) == describe(*compressed));
}

TEST(QlmStreamedSections, TheSectionHoldsWhatTheBlockAnnounced) {
  testsupport::TempDir dir;
  QLMParser parser(0, QLString(""));
  parser.SetOutputFileName(QLString(dir.file("s.qlm").c_str()));
  ASSERT_TRUE(parser.CreateFile(true, false));
  ASSERT_TRUE(parser.CanStreamSections());
  // Too few bytes.
  ASSERT_TRUE(parser.BeginStreamedSection(8));
  EXPECT_TRUE(parser.WriteInt(1));
  EXPECT_FALSE(parser.EndStreamedSection());
  EXPECT_EQ(error_code(parser), QL_ERR_INCONSISTENT_DATA);
  EXPECT_NE(error_text(parser).find("A block wrote 4 of the 8 bytes of its data section"), std::string::npos);
  parser.ClearError();
  // Too many: refused, in every form of handing bytes over.
  ASSERT_TRUE(parser.BeginStreamedSection(4));
  EXPECT_TRUE(parser.WriteInt(1));
  EXPECT_FALSE(parser.WriteInt(2));
  EXPECT_EQ(parser.ReserveSectionBytes(4), nullptr);
  EXPECT_TRUE(parser.EndStreamedSection());
  parser.ClearError();
  // No second section while one is open; none at all in a compressed file.
  ASSERT_TRUE(parser.BeginStreamedSection(0));
  EXPECT_FALSE(parser.BeginDataSection(4));
  EXPECT_FALSE(parser.BeginStreamedSection(4));
  EXPECT_TRUE(parser.EndStreamedSection());
  EXPECT_TRUE(parser.CloseFile());
  QLMParser packed(0, QLString(""));
  packed.SetOutputFileName(QLString(dir.file("c.qlm").c_str()));
  ASSERT_TRUE(packed.CreateFile(true, true));
  EXPECT_FALSE(packed.CanStreamSections());
  EXPECT_FALSE(packed.BeginStreamedSection(4));
}
