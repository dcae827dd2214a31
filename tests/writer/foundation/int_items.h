// Test helper: the items of an int array as a vector, so that a comparison shows them all.
#pragma once

#include <vector>

#include "writer/foundation/qlintarray.h"

inline std::vector<int> items(const QLIntArray& a) {
  std::vector<int> v;
  for (int i = 0; i < a.GetNumItems(); ++i) v.push_back(a[i]);
  return v;
}
