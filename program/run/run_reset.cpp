#include "program/run/run_reset.h"

#include <vector>

namespace ktr {

namespace {
std::vector<RunResetFn>& resets() {
  static std::vector<RunResetFn> r;
  return r;
}
}  // namespace

RunReset::RunReset(RunResetFn f) { resets().push_back(f); }

void run_reset_all() {
  for (RunResetFn f : resets()) f();
}

}  // namespace ktr
