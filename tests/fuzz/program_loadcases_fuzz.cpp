// Fuzz harness of the load statements: an input text whose lines are read as the read loop
// reads them (at most 164 characters, split into items, the statement word looked up) and
// handed to the readers of DECAS, DEPAR, BASCO, REROV, LDFAC, INPLC, BRSEC and BRFOR, and to
// EXECD, which builds and checks the BAS combination table. Lines of other statements are
// passed over, so the input stays on these readers. Every stop of the run is caught; a crash,
// a sanitizer report or a hang is a finding. The seeds are the files of program_loadcases/.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/run_exit.h"
#include "program/run/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"

namespace {

bool is_load_statement(const ktr::Word6& w) {
  for (std::string_view s : {"DECAS", "DEPAR", "BASCO", "REROV", "LDFAC", "INPLC", "BRSEC", "BRFOR", "EXECD"})
    if (w == s) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A list of load cases can ask for any number of terms: keep a table's memory small here,
  // so that such an input ends in the allocation stop instead of the harness's memory limit.
  ktr::stat_table_byte_limit() = std::int64_t{1} << 26;
  ktr::reset_run_state();  // no listing: nothing is printed
  plat::ExitTrap trap;
  try {
    ktr::STAT_ALL("INI ");  // every table empty, EXECD not yet run
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ktr::Items items;
    std::size_t pos = 0;
    while (pos < text.size()) {
      std::size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view line = text.substr(pos, std::min<std::size_t>(end - pos, ktr::ITEM_LEN));
      pos = end + 1;
      int count = 0;
      ktr::LINE_SPLIT(line, items, count);
      if (count == 0) continue;
      ktr::Word6 word(items(1).raw().substr(0, 6));
      ktr::UPCASE_KEY(6, word.span());
      if (!is_load_statement(word)) continue;
      ktr::DISPATCH(word, count, items, ktr::ITEM_LEN);
    }
  } catch (const plat::RunEnded&) {
  }
  return 0;
}
