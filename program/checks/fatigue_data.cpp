#include "program/checks/fatigue_data.h"

namespace ktr {

std::vector<FacomRec>& FACOM_SETS() {
  static std::vector<FacomRec> t;
  return t;
}

}  // namespace ktr
