#include "program/common/decas_record.h"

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
  for (int w : kBasBytes) s.append(text(w, 4));
  return s;
}

DecasRec& DECAS_CUR() {
  static DecasRec current = DecasRec::defaults();
  return current;
}

}  // namespace ktr
