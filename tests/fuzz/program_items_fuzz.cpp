// The line tokenizer and the item parsers: every line of the input is cut into items, and
// every item goes through each parser of the value behind "=".
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/units.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

using namespace ktr;

void parse_item(const Item& item) {
  Item it = item;
  UPCASE_KEY(0, it);
  int count = 0, status = 0;
  std::vector<Word5> words;
  Item w = it;
  ITEM_WORDS(w, count, words, status);

  Range ranges[20];
  int n = 20;
  ITEM_RANGES(it.raw(), n, ranges, status);
  if (status == 0 && n > 0) {
    const std::span<const Range> used(ranges, static_cast<std::size_t>(n));
    (void)RANGE_FIND(static_cast<std::int32_t>(item.len_trim()), used);
    (void)RANGE_COUNT(used);
    int from = ranges[0].from, to = ranges[0].to;
    (void)RANGE_CLAMP(1, 1000, from, to);
  }
  Range8 ranges8[20];
  n = 20;
  ITEM_RANGES8(it.raw(), n, ranges8, status);

  float v = 0.0f;
  Item r = it;
  ITEM_REALP(r, v, status);
  r = it;
  ITEM_REAL(r, v, status);
  float values[20];
  n = 20;
  ITEM_REALS(it.raw(), n, values, status);

  char target[ITEM_LEN];
  STRIP_QUOTES(it.raw(), target);
  (void)STRIP_QUOTES(it.raw());
  SQUEEZE_BLANKS(ITEM_LEN, it.span());
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("statements.inp",
            "CMPNS ID=1-9-2,12 GR=C35 FCK=35,5 ECU=-3.5E-3\n"
            "RMPNS ID=3/4/5 FSY=500 ESK=2.0D5 PRI=ON\n"
            "TEMAT ID=1 \"quoted item, with blanks\" FS= 1 - 3 HS=2-8-3\n"
            "! a comment line\n"
            "DECAS KEY=ULS,SLS,FAT LC=1-99999999 F=1.5/1.35/0.9\n");
  seeds.add("edges.inp",
            "X ID=-7 A=1e-50 B=+.5 C=1. D=12345678 E=-2147483648 F=0-0-0\n"
            "X\tTAB=1\tW=A,,B, R=1,,2\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    kfuzz::work_dir();
    plat::OpenSpec req;
    req.path = "/dev/null";
    req.status = plat::OpenStatus::Old;
    plat::unit_open(LISTING_UNIT, req);
    return true;
  }();
  (void)ready;
  mess_buf().print_unit = LISTING_UNIT;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Items items;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    int count = 0;
    kfuzz::trapped([&] {
      LINE_SPLIT(line, items, count);
      for (int k = 1; k <= count; ++k) parse_item(items(k));
    });
  }
  return 0;
}
