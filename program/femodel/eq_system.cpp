/*
 * Holds the one equation system, made on the first call and shared by reference.
 */
#include "program/femodel/eq_system.h"

namespace ktr {

EqSystem& EQ_SYS() {
  static EqSystem q;
  return q;
}

}  // namespace ktr
