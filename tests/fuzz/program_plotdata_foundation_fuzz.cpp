// Fuzz harness of the foundation faces of a plot file: the input bytes as the solver's face
// rows (11 integers each) and node table (x, y, z doubles) that the foundation part reads;
// every node number, face code and coordinate (NaN, infinities, zero-area faces) comes from
// the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "program/plotdata/plot_foundation.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

// Byte 0: the number of face rows (mod 16); then the rows, then the node table.
void read_faces(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::size_t nrows = data[0] % 16;
  std::size_t at = 1;
  std::vector<ktr::FoundationRow> rows(nrows);
  for (ktr::FoundationRow& r : rows)
    for (std::int32_t& v : r) {
      if (at + 4 > size) break;
      std::memcpy(&v, data + at, 4);
      at += 4;
    }
  std::vector<double> nodc((size - std::min(size, at)) / 8);
  if (!nodc.empty()) std::memcpy(nodc.data(), data + at, 8 * nodc.size());
  ktr::VqPart part;
  ktr::plot_foundation_part(rows, nodc, 1000, 10, part);
}

std::string seed(const std::vector<ktr::FoundationRow>& rows, const std::vector<double>& nodc) {
  std::string s(1, static_cast<char>(rows.size()));
  for (const auto& r : rows) s.append(reinterpret_cast<const char*>(r.data()), 4 * r.size());
  s.append(reinterpret_cast<const char*>(nodc.data()), 8 * nodc.size());
  return s;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  const std::vector<double> square = {0, 0, 0, 0.5, 0, 0, 1, 0, 0, 1, 0.5, 0, 1, 1, 0, 0.5, 1, 0, 0, 1, 0, 0, 0.5, 0};
  seeds.add("square", seed({{1, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8}}, square));
  seeds.add("two-rows", seed({{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 5, 8, 7, 6, 5, 4, 3, 2, 1}}, square));
  seeds.add("outside", seed({{1, 1, 3, 1, 2, 3, 4, 5, 6, 7, 9}}, square));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::work_dir();
  kfuzz::listing_to_null(ktr::LISTING_UNIT);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  kfuzz::trapped([&] { read_faces(data, size); });
  return 0;
}
