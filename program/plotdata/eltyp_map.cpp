/*
 * Looks an FE type code up in a fixed table and moves the node entries to the places that its row
 * gives. Numbers and coordinates go through the same row, so they stay paired, and nothing is kept
 * between calls.
 */
#include "program/plotdata/eltyp_map.h"

#include <algorithm>

namespace ktr {

namespace {

// to[k]: the QLM position (from 1) of FE node k + 1.
struct Mapping {
  int fe;
  QlmType qlm;
  // Entries past qlm.nodes are 0 and must stay unread, since reorder subtracts 1 from each. For
  // type 7 the second entry is 5, so v[1] goes to out[4].
  std::array<int, 20> to;
};

constexpr Mapping kMappings[] = {
    {5, {QLM_QUAD4, 4}, {1, 2, 3, 4}},
    {7, {QLM_QUAD8, 8}, {1, 5, 2, 6, 3, 7, 4, 8}},
    {9, {QLM_QUAD8, 8}, {1, 5, 2, 6, 3, 7, 4, 8}},
    {8, {QLM_TRIA6, 6}, {1, 2, 3, 4, 5, 6}},
    {10, {QLM_TRIA6, 6}, {1, 2, 3, 4, 5, 6}},
    {3, {QLM_HEXA20, 20}, {1, 9, 2, 10, 3, 11, 4, 12, 17, 18, 19, 20, 5, 13, 6, 14, 7, 15, 8, 16}},
    {4, {QLM_PENTA15, 15}, {1, 7, 2, 8, 3, 9, 13, 14, 15, 4, 10, 5, 11, 6, 12}},
};

const Mapping* find(int fe_type) {
  for (const Mapping& m : kMappings)
    if (m.fe == fe_type) return &m;
  return nullptr;
}

// The first entries of v (one per node of m) to their QLM places, the others 0.
template <class T>
void reorder(const Mapping& m, std::span<T, 20> v) {
  // A separate array is needed because writing into v directly would overwrite entries not yet
  // moved.
  std::array<T, 20> out{};
  for (int k = 0; k < m.qlm.nodes; ++k) out[static_cast<std::size_t>(m.to[static_cast<std::size_t>(k)] - 1)] = v[static_cast<std::size_t>(k)];
  std::copy(out.begin(), out.end(), v.begin());
}

}  // namespace

QlmType qlm_type_of(int fe_type) {
  const Mapping* m = find(fe_type);
  return m ? m->qlm : QlmType{};
}

int ELTYP_MAP(int fe_type, std::span<std::int64_t, 20> nodes, std::span<PlotXyz, 20> xyz) {
  const Mapping* m = find(fe_type);
  if (!m) return fe_type;
  reorder(*m, nodes);
  reorder(*m, xyz);
  return m->qlm.type;
}

int ELTYP_MAP(int fe_type, std::span<std::int64_t, 20> nodes) {
  const Mapping* m = find(fe_type);
  if (!m) return fe_type;
  reorder(*m, nodes);
  return m->qlm.type;
}

}  // namespace ktr
