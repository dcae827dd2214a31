// FACOM fatigue combinations as far as the design-case files use them: the identities FA1
// and FA2 of each record; their number is NCOMB.
#pragma once

#include <vector>

namespace ktr {

struct FacomRec {
  int fa1 = 0, fa2 = 0;
};
std::vector<FacomRec>& FACOM_SETS();
inline int NCOMB() { return static_cast<int>(FACOM_SETS().size()); }

}  // namespace ktr
