// What a fuzz harness of tests/fuzz/ defines (see README.md there): the entry of libFuzzer and
// the seed corpus of the harness.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kfuzz {

// Small valid inputs of a harness, each with a file name of its own.
class Seeds {
 public:
  struct Seed {
    std::string name;
    std::string bytes;
  };
  void add(std::string name, std::string bytes) {
    items_.push_back({std::move(name), std::move(bytes)});
  }
  void add(std::string name, const void* data, std::size_t size) {
    items_.push_back({std::move(name), std::string(static_cast<const char*>(data), size)});
  }
  const std::vector<Seed>& items() const { return items_; }

 private:
  std::vector<Seed> items_;
};

}  // namespace kfuzz

// Every harness defines both. The replay driver and `make fuzz` write the seeds into the
// harness's corpus folder; the entry takes one input and returns 0 whatever the input was.
// (A harness may also define libFuzzer's optional `LLVMFuzzerInitialize`; the replay driver
// calls it too.)
void kfuzz_seeds(kfuzz::Seeds& seeds);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
