// The in-house FE model's node tables and element count as the STEP files use them: external
// node number -> internal node number (0 when not a node), node coordinates per internal node,
// and the number of elements. The solver fills them.
#pragma once

#include <array>
#include <vector>

namespace ktr {

struct YqNodeTab {
  std::vector<int> int_of_ext;                  // int_of_ext[ext - 1]
  std::vector<std::array<double, 3>> coords;    // coords[internal - 1]
  int ext_count() const { return static_cast<int>(int_of_ext.size()); }
};
YqNodeTab& YQ_NODE_TAB();
int& YQ_NELEM();

}  // namespace ktr
