/*
 * Hands out the rebar layers bound to the calling thread, or one set shared by all unbound
 * threads.
 */
#include "program/common/rlay_sec.h"
#include "program/common/walk_seal.h"

namespace ktr {

namespace {
thread_local RlaySec* t_rlay = nullptr;
}  // namespace

RlaySec& RLAY_SEC() {
  walk_seal_check("the rebar layers");
  if (t_rlay) return *t_rlay;
  static RlaySec layers;
  return layers;
}

void bind_rlay_sec(RlaySec* r) { t_rlay = r; }

}  // namespace ktr
