// The fault sweep's stand-in for a run that updates an OLC-file and a DEC-file in place
// (fault_sweep.py, run "in_place_update"): ktr's roads that do so (the analyses that write
// section forces back, the restarts) need models the sweep does not have. It updates the files
// through the same unit layer ktr uses, with the same in-place watch (plat::watch_in_place):
// the first half of a change to the OLC-file's document record, every record after it
// rewritten, the second half of the change, then every word of the DEC-file rewritten as it
// is. A kill between the halves leaves the OLC-file neither old nor new, with its marker.
//
//     inplace_standin FILE.OLC FILE.DEC
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/run_exit.h"
#include "platform/units.h"

namespace {

constexpr int kOlcUnit = 34, kDecUnit = 35;

[[noreturn]] void stop(const std::string& what, const std::string& path, int ios) {
  std::printf(" ***ERROR when %s file %s : %s\n", what.c_str(), path.c_str(), plat::iostat_text(ios).c_str());
  plat::end_run(1);
}

// Connects the file with records of one word, so that any word is a record.
void open_words(int unit, const std::string& path) {
  plat::watch_in_place(path);
  plat::OpenSpec s;
  s.path = path;
  s.status = plat::OpenStatus::Old;
  s.form = plat::Form::Unformatted;
  s.access = plat::Access::Direct;
  s.recl_words = 1;
  if (const int ios = plat::unit_open(unit, s)) stop("opening", path, ios);
}

void put_text(int unit, const std::string& path, std::int64_t first, const char* text) {
  if (const int ios = plat::unit_write_recs(unit, first, text, std::strlen(text) / 4)) stop("writing", path, ios);
}

// Rewrites words from..last in blocks of `block` words, each as it was.
void rewrite(int unit, const std::string& path, std::int64_t from, std::int64_t last, std::int64_t block) {
  std::vector<std::uint32_t> buf(static_cast<std::size_t>(block));
  for (std::int64_t w = from; w <= last; w += block) {
    const std::size_t n = static_cast<std::size_t>(std::min(block, last - w + 1));
    if (const int ios = plat::unit_read_recs(unit, w, buf.data(), n)) stop("reading", path, ios);
    if (const int ios = plat::unit_write_recs(unit, w, buf.data(), n)) stop("writing", path, ios);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: inplace_standin FILE.OLC FILE.DEC\n");
    return 2;
  }
  const std::string olc = argv[1], dec = argv[2];
  open_words(kOlcUnit, olc);
  std::uint32_t recl = 0;
  if (const int ios = plat::unit_read_rec(kOlcUnit, 2, &recl, 4)) stop("reading", olc, ios);
  const std::int64_t words = plat::unit_rec_count(kOlcUnit);
  if (recl < 41 || words < 2LL * recl) stop("reading", olc, plat::IOS_PAST_END);
  // The document record (2) starts at word recl + 1; its first twelve characters are the
  // file's type, which a run that attaches the file sets anew.
  put_text(kOlcUnit, olc, recl + 1, "UPDATED ");
  rewrite(kOlcUnit, olc, 2LL * recl + 1, words, recl);
  put_text(kOlcUnit, olc, recl + 3, "SWP.");
  open_words(kDecUnit, dec);
  rewrite(kDecUnit, dec, 1, plat::unit_rec_count(kDecUnit), 512);
  for (int unit : {kOlcUnit, kDecUnit})
    if (const int ios = plat::unit_close(unit)) stop("closing", unit == kOlcUnit ? olc : dec, ios);
  plat::end_run(0);
}
