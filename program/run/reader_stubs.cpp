// Weak stand-ins for the statement readers and services of subsystems not built yet. The
// owner's real definition (a strong symbol in its own folder) replaces each one at link time.

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

void reader_not_built(std::string_view word, int count, const Items& items) {
  bool used = count < 2;
  for (int k = 2; k <= count && !used; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    used = !(it.is_blank() || it == "INI" || it == "?" || it == "??");
  }
  if (!used) return;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : statement ", trimmed(word), " is not available in this build");
  ERROR_STOP(2);
}

#define KTR_STUB_READER(fn, word) \
  __attribute__((weak)) KTR_READER(fn) {                                \
    reader_not_built(word, count, items);                               \
  }
KTR_STATEMENT_READERS(KTR_STUB_READER)
#undef KTR_STUB_READER

}  // namespace ktr
