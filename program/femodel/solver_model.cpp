/*
 * Owns one model, one node table and one element count, each built on first use.
 */
#include "program/femodel/solver_model.h"

namespace ktr {

YqModel& YQ_MODEL() {
  static YqModel m;
  return m;
}
YqNodeTab& YQ_NODE_TAB() {
  static YqNodeTab t;
  return t;
}
int& YQ_NELEM() {
  static int n = 0;
  return n;
}

}  // namespace ktr
