// A KLF card file (formatted cards) read as the input result base: every record in
// sequence (GREC73), with the pointer-table definitions and format switches it meets going to
// the output base, a card file of its own.
#include "tests/fuzz/felib_base.h"

namespace {

using kfuzz::i32;
constexpr int CARD_UNIT = 43, OUT_UNIT = 44;

bool open_card_unit(const std::string& name, plat::OpenStatus status) {
  plat::OpenSpec s;
  s.path = kfuzz::work_dir() + "/" + name;
  s.status = status;
  s.form = plat::Form::Formatted;
  if (status == plat::OpenStatus::Old) s.action = plat::Action::Read;
  return plat::unit_open(CARD_UNIT, s) == 0;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  for (int wide : {0, 1}) {
    kfuzz::fresh_library();
    open_card_unit("seed.klf", plat::OpenStatus::Replace);
    i32 ierr = 0;
    kfuzz::bases(0, "DEFAULT", CARD_UNIT, "FORMATTED", ierr);
    kfuzz::write_model(1, 6);
    if (wide) {
      // A double group: its definition card and the switch to 24-column numbers.
      i32 itab[3] = {10, 20, 0}, ntab = 202, st = 0;
      PTAB73("RDDBL", itab, &ntab, &st, 5);
      for (int k = 1; k <= 3; ++k) kfuzz::put("RDDBL", {7, static_cast<float>(k), 2, 0.1f, 1.0e-30f, 5, 6});
    }
    kfuzz::put("IEND", {0, 0, 0, 0});
    kfuzz::bases(0, "DEFAULT", -CARD_UNIT, "FORMATTED", ierr);
    plat::unit_close(CARD_UNIT);
    seeds.add(std::string(wide ? "wide" : "plain") + ".klf", kfuzz::read_back("seed.klf"));
  }
  kfuzz::fresh_library();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::fresh_library();
  kfuzz::put_file("cards.klf", data, size);
  if (!open_card_unit("cards.klf", plat::OpenStatus::Old)) return 0;
  plat::OpenSpec out;
  out.path = kfuzz::work_dir() + "/out.klf";
  out.status = plat::OpenStatus::Replace;
  if (plat::unit_open(OUT_UNIT, out) != 0) return 0;
  i32 ierr = 0;
  kfuzz::bases(CARD_UNIT, "FORMATTED", OUT_UNIT, "FORMATTED", ierr);
  if (ierr >= 0) kfuzz::sequential_walk(nullptr, false);
  plat::unit_close(CARD_UNIT);
  plat::unit_close(OUT_UNIT);
  return 0;
}
