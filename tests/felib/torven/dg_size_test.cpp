// The size of a TORVEN file: records and pointer tables take the space they need, packed in
// the file's sectors (not a sector each), read back as written; deleting a record gives back
// only sectors that it alone holds, so its neighbours stay intact.
#include <sys/stat.h>

#include "felib/torven/dhs.h"
#include "tests/felib/torven/dg_fixture.h"

namespace dgt {
namespace {

long file_bytes(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

constexpr int kNodes = 2000;
constexpr int kChains = 50, kPerChain = 10;

std::vector<float> coord(int n) { return {5, static_cast<float>(n), 0.5f * n, 2.0f * n, -1.0f * n}; }
std::vector<float> node(int n) { return {5, static_cast<float>(7 * n), static_cast<float>(n), 6, 0}; }
std::vector<float> dep(int k, int j) { return {6, static_cast<float>(k), static_cast<float>(j), 0, 0, 0.25f * j}; }

TEST_F(DgTest, RecordsAndTablesArePackedInTheFileSectors) {
  ASSERT_EQ(open73(1, "packed.KLN", "NEW"), "EMPTY") << joined();
  for (int n = 1; n <= kNodes; ++n) {
    ASSERT_EQ(put("GCOORD", coord(n)), 0) << joined();
    ASSERT_EQ(put("GNODE", node(n)), 0) << joined();
  }
  // One-key chained records (kind 5): a link before each.
  for (int k = 1; k <= kChains; ++k)
    for (int j = 1; j <= kPerChain; ++j) ASSERT_EQ(put("BLDEP", dep(k, j)), 0) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();

  // What the file must hold: the records (4-byte words), the links and the tables (8-byte
  // entries), the catalogue sector and, per group, a header record and the rest of a sector.
  const long lRecords = 4L * (2 * kNodes * 5 + kChains * kPerChain * 6);
  const long lLinks = 8L * kChains * kPerChain;
  const long lTables = 8L * (2 * kNodes + kChains);
  const long lBound = lRecords + lLinks + lTables + 8192L * 8;
  EXPECT_LE(file_bytes(path("packed.KLN")), lBound);

  ASSERT_EQ(open73(1, "packed.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  std::vector<float> r;
  for (int n = 1; n <= kNodes; ++n) {
    ASSERT_EQ(get("GCOORD", {n}, r), 0) << n;
    ASSERT_EQ(r, coord(n)) << n;
    ASSERT_EQ(get("GNODE", {n}, r), 0) << n;
    ASSERT_EQ(r, node(n)) << n;
  }
  // The chains in sequence: key by key, each chain in the order written.
  i32 st = 0;
  drevel::SFIR73("BLDEP", 1, st);
  std::vector<float> buf(20);
  for (int k = 1; k <= kChains; ++k)
    for (int j = 1; j <= kPerChain; ++j) {
      std::string nm = "BLDEP";
      i32 nw = 0, maxbuf = 20;
      drevel::GREC73(nm, nw, buf.data(), maxbuf, st);
      ASSERT_EQ(nw, 6);
      ASSERT_EQ(std::vector<float>(buf.begin(), buf.begin() + 6), dep(k, j)) << k << " " << j;
    }
}

// Records of 3000 words, more than a sector: deleting one gives back the sectors that lie
// wholly inside it, never one that it shares with its neighbours; new records that take the
// freed space leave every other record as it was written.
std::vector<float> long_record(int k) {
  std::vector<float> v(3000);
  v[0] = 3000;
  v[1] = static_cast<float>(k);
  for (size_t i = 2; i < v.size(); ++i) v[i] = static_cast<float>(k * 10000 + static_cast<int>(i));
  return v;
}

TEST_F(DgTest, DeletingAPackedRecordLeavesItsNeighboursIntact) {
  ASSERT_EQ(open73(1, "delete.KLN", "NEW"), "EMPTY") << joined();
  both_bases(1, "TORVEN");
  for (int k = 1; k <= 20; ++k) ASSERT_EQ(put("GCOORD", long_record(k)), 0) << joined();
  for (int k = 1; k <= 19; k += 2) {
    i32 nw = 0, st = 0, key = k;
    drevel::DREC73("GCOORD", nw, &key, 1, st);
    ASSERT_EQ(st, 0) << k << "\n" << joined();
    EXPECT_EQ(nw, 3000);
  }
  for (int k = 21; k <= 40; ++k) ASSERT_EQ(put("GCOORD", long_record(k)), 0) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_EQ(ierr, 0) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(ierr, 0) << joined();

  ASSERT_EQ(open73(1, "delete.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  std::vector<float> r;
  for (int k = 2; k <= 40; k += (k < 20 ? 2 : 1)) {
    ASSERT_EQ(get("GCOORD", {k}, r, 4000), 0) << k;
    ASSERT_TRUE(r == long_record(k)) << "record " << k << " changed";
  }
}

}  // namespace
}  // namespace dgt

namespace dgt {
namespace {

// A two-key table of sizes not known in advance, completed at PSEL73: keys in any order, a pair
// given twice (the first record stays, 7307), pairs never given read as missing.
TEST_F(DgTest, ATemporaryTwoKeyTableIsCompletedWithEveryRecordInItsPlace) {
  ASSERT_EQ(open73(1, "t.KLN", "NEW"), "EMPTY") << joined();
  both_bases(1, "TORVEN");
  i32 itab[3] = {-1, 0, 0}, pst = 0;
  drevel::PTAB73("RVSTRESS", itab, 2, pst);
  ASSERT_EQ(pst, 0) << joined();
  const std::vector<std::vector<float>> recs = {
      {6, 3, 2, 32, 0, 0}, {6, 1, 1, 11, 0, 0}, {6, 2, 3, 23, 0, 0}, {6, 1, 1, 99, 0, 0}, {6, 3, 3, 33, 0, 0}};
  for (const auto& r : recs) ASSERT_EQ(put("RVSTRESS", r), 0) << joined();
  i32 ierr = 0;
  drevel::PSEL73(1, ierr);
  ASSERT_GE(ierr, 0) << joined();
  EXPECT_TRUE(has("Record is already established")) << joined();
  drevel::CLOS73(0, ierr);
  ASSERT_EQ(open73(1, "t.KLN", "READ"), "RESULTS") << joined();
  both_bases(1, "TORVEN");
  i32 isup = 0;
  drevel::CSEL73(isup, ierr);
  std::vector<float> r;
  const struct {
    int k1, k2;
    float value;
  } kCases[] = {{1, 1, 11}, {3, 2, 32}, {2, 3, 23}, {3, 3, 33}};
  for (const auto& c : kCases) {
    ASSERT_EQ(get("RVSTRESS", {c.k1, c.k2}, r), 0) << c.k1 << "," << c.k2;
    EXPECT_EQ(r[3], c.value) << c.k1 << "," << c.k2;
  }
  for (auto [k1, k2] : {std::pair{1, 2}, std::pair{2, 1}, std::pair{3, 1}})
    EXPECT_EQ(get("RVSTRESS", {k1, k2}, r), 7306) << k1 << "," << k2;
}

// Files made and closed one after another in one process: the scratch CD-file, which holds
// the free-range blocks of each open file's account, stays the size that one file needs.
// Before, every new file took another block for the life of the process (a program making
// 10^5 files passed 1 GB).
TEST_F(DgTest, FilesMadeOneAfterAnotherDoNotGrowTheScratchFile) {
  std::vector<long long> next;
  for (int n = 1; n <= 40; ++n) {
    ASSERT_EQ(open73(1, "one_after_another.KLN", "NEW"), "EMPTY") << joined();
    ASSERT_EQ(put("GCOORD", coord(n)), 0) << joined();
    i32 ierr = 0;
    drevel::PSEL73(1, ierr);
    ASSERT_EQ(ierr, 0) << joined();
    drevel::CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0) << joined();
    std::filesystem::remove(path("one_after_another.KLN"));
    next.push_back(drevel::dhs().cd_next_sector);
  }
  EXPECT_EQ(next.back(), next[1]) << "the CD-file's next sector after the 2nd and the 40th file";
}

}  // namespace
}  // namespace dgt
