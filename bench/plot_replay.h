// The honest anchor of the plot-file benchmarks: the result blocks a section wrote, read back
// from its file, written again straight from ready arrays through the QLMF array routines into
// a file of their own. Both sides hand the writer the same values in the same blocks, so its
// compression does the same work and the ratio measures what the section adds.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "writer/api/qlma_c.h"
#include "writer/api/qlmf.h"

namespace kbench {

struct ReplayBlock {
  int id = 0, dim = 1, map_to = 0, n = 0;
  std::vector<float> v;
};

// The result blocks with ids first .. last of a written plot file.
inline std::vector<ReplayBlock> read_result_blocks(const std::string& name, int first, int last) {
  constexpr int kResults = 8;
  std::vector<ReplayBlock> out;
  const int f = QLMAFile_OpenQLMFile(name.c_str());
  if (f < 0) return out;
  for (int id = first; id <= last; ++id) {
    const int b = QLMAFile_GetBlockByID(f, kResults, id);
    if (b < 0) continue;
    ReplayBlock r;
    r.id = id;
    r.dim = QLMAResultBlock_GetDimension(b);
    r.map_to = QLMAResultBlock_GetMapToBlockID(b);
    r.n = QLMAResultBlock_GetNumResults(b);
    r.v.resize(static_cast<std::size_t>(r.n * r.dim));
    if (!r.v.empty()) QLMAResultBlock_GetResults(b, r.v.data());
    out.push_back(std::move(r));
  }
  QLMAFile_CloseFile(f);
  QLMAFile_Delete(f);
  return out;
}

// Writes the blocks into an open QLMF file; the seconds it took.
inline double write_blocks_straight(int file, const std::vector<ReplayBlock>& blocks) {
  const auto t0 = std::chrono::steady_clock::now();
  for (const ReplayBlock& b : blocks) {
    const int map = 0, items = 0;
    const int r = QLMFRESBLOCKCREATE(&b.id, &b.dim, &map, &items);
    QLMFRESBLOCKSETNUMRES(&r, &b.n);
    QLMFRESBLOCKSETMAPTOBLOCKID(&r, &b.map_to);
    if (b.dim == 1) QLMFRESBLOCKSETRES1D(&r, b.v.data(), &b.n);
    else QLMFRESBLOCKSETRES3D(&r, b.v.data(), &b.n);
    QLMFFILEWRITEBLOCK(&file, &r);
    QLMFRESBLOCKDELETE(&r);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace kbench
