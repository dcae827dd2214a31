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
    if (r.dim != 1 && r.dim != 3) continue;   // no such result block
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

struct ReplayNodes {
  int id = 0, n = 0;
  std::vector<float> xyz;
  std::vector<int> ids;
};
struct ReplayElems {
  int id = 0, node_block = 0, type = 0, n = 0;
  std::vector<int> nodes, ids;
};
struct ReplayModel {
  std::vector<ReplayNodes> nodes;
  std::vector<ReplayElems> elems;
};

// The node blocks and the (one-group) element blocks with ids first .. last.
inline ReplayModel read_model_blocks(const std::string& name, int first, int last) {
  constexpr int kNodes = 0, kElements = 6;
  ReplayModel m;
  const int f = QLMAFile_OpenQLMFile(name.c_str());
  if (f < 0) return m;
  for (int id = first; id <= last; ++id) {
    const int nb = QLMAFile_GetBlockByID(f, kNodes, id);
    if (nb >= 0) {
      ReplayNodes r;
      r.id = id;
      r.n = QLMANodeBlock_GetNumNodes(nb);
      r.xyz.resize(static_cast<std::size_t>(3 * r.n));
      r.ids.resize(static_cast<std::size_t>(r.n));
      if (r.n > 0) {
        QLMANodeBlock_GetNodes(nb, r.xyz.data());
        QLMANodeBlock_GetNodeIDs(nb, r.ids.data());
      }
      m.nodes.push_back(std::move(r));
    }
    const int eb = QLMAFile_GetBlockByID(f, kElements, id);
    if (eb >= 0 && QLMAElementBlock_GetNumElementGroups(eb) == 1) {
      ReplayElems r;
      r.id = id;
      r.node_block = QLMAElementBlock_GetNodeBlockID(eb);
      int nen = 0;
      QLMAElementBlock_GetElementGroupInfo(eb, 0, &r.type, &r.n, &nen);
      r.nodes.resize(static_cast<std::size_t>(nen));
      r.ids.resize(static_cast<std::size_t>(r.n));
      QLMAElementBlock_GetElementGroup(eb, 0, r.nodes.data(), r.ids.data());
      m.elems.push_back(std::move(r));
    }
  }
  QLMAFile_CloseFile(f);
  QLMAFile_Delete(f);
  return m;
}

// Writes the node and element blocks into an open QLMF file with the array routines; the
// seconds it took.
inline double write_model_straight(int file, const ReplayModel& m) {
  const auto t0 = std::chrono::steady_clock::now();
  const int with_ids = 1;
  for (const ReplayNodes& b : m.nodes) {
    const int h = QLMFNODEBLOCKCREATE(&b.id, &with_ids);
    QLMFNODEBLOCKSETNUMNODES(&h, &b.n);
    QLMFNODEBLOCKSETNODESWITHIDS(&h, b.xyz.data(), &b.n, b.ids.data());
    QLMFFILEWRITEBLOCK(&file, &h);
    QLMFNODEBLOCKDELETE(&h);
  }
  for (const ReplayElems& b : m.elems) {
    const int h = QLMFELEMBLOCKCREATE(&b.id, &with_ids, &with_ids);
    QLMFELEMBLOCKSETNODEBLOCKID(&h, &b.node_block);
    QLMFELEMBLOCKSETPARTID(&h, &b.id);
    QLMFELEMBLOCKADDELEMSWITHIDS(&h, &b.type, b.nodes.data(), &b.n, b.ids.data());
    QLMFFILEWRITEBLOCK(&file, &h);
    QLMFELEMBLOCKDELETE(&h);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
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
