// The hold file of a name, which any user's process may have written: whatever bytes are in it,
// a run's look at the name's leftovers (hold_trace) and its hold on the name (hold_name, which
// takes a file of the program's over and refuses any other) end without a crash, and a hold
// taken is let go with its file.
#include <cstdio>
#include <string>

#include "platform/os.h"
#include "platform/run_lock.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

// The hold file of "x.OLC" in the work folder, found once from a hold taken and let go.
const std::string& hold_path() {
  static const std::string path = [] {
    kfuzz::work_dir();
    plat::hold_name("x.OLC");
    std::string found;
    for (const std::string& n : plat::list_dir(".", ".ktr_hold_*")) found = n;
    plat::release_holds();
    return kfuzz::work_dir() + "/" + found;
  }();
  return path;
}

void put(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("record.txt",
            std::string("Kestrun hold\nname /w/x.OLC\npid 12345\nhost node7\nuser anna\nprogram ktr\nrun /w/design.INP\nend\n"));
  seeds.add("no_end.txt", std::string("Kestrun hold\nname x.OLC\npid 1\nhost h\n"));
  seeds.add("empty.txt", std::string());
  seeds.add("other.txt", std::string("the console of a session\n"));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& hold = hold_path();
  put(hold, std::string_view(reinterpret_cast<const char*>(data), size));
  put("x.OLC.new", "left");
  (void)plat::hold_trace("x.OLC");
  (void)plat::hold_name("x.OLC");
  plat::release_holds();
  std::remove("x.OLC.new");
  std::remove(hold.c_str());
  return 0;
}
