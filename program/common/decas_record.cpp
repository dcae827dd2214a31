/*
 * Builds the default design-case record and hands out the current one: the record bound to the
 * calling thread, else a single shared one that starts from the defaults.
 */
#include "program/common/decas_record.h"
#include "program/common/walk_seal.h"

namespace ktr {

DecasRec DecasRec::defaults() {
  DecasRec r;
  r.set_text(kText, 80, "");
  r.set_i(kShear, -1);
  for (int k = 0; k < 6; ++k) r.set_i(kAst + k, 1);
  r.set_f(kCarried, 1.0f);
  return r;
}

std::string DecasRec::bas_bytes() const {
  std::string s;
  // These words are not adjacent, so they are gathered in list order.
  for (int w : kBasBytes) s.append(text(w, 4));
  return s;
}

namespace {
thread_local DecasRec* t_decas = nullptr;
}  // namespace

DecasRec& DECAS_CUR() {
  walk_seal_check("the DECAS record of the current design case");
  if (t_decas) return *t_decas;
  static DecasRec current = DecasRec::defaults();
  return current;
}

void bind_decas_cur(DecasRec* r) { t_decas = r; }

}  // namespace ktr
