// Fuzz harness of ktr's start-up (START_UP, all that RUN_MAIN does before the read loop): the
// arguments, the input file name read from standard input when none is given and there is no
// ktr.inp, and the environment settings read on the way (TMPDIR for the scratch folder, the
// store budgets of the plot data and the OLC-file, the ABAQUS script). A stop of the start-up
// (no usable input, the version option) is a correct answer.
//
// Input: one flag byte (bit 0: a ktr.inp exists, bit 1: a run.inp exists, bit 2: a folder
// named d.inp exists), then fields separated by NUL bytes: the arguments (separated by
// blanks), the text on standard input, and lines NAME=VALUE of the settings. Names stay inside
// the work folder: an input with a "/" is passed over; the folder is emptied after each input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os.h"
#include "platform/units.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

constexpr const char* SETTINGS[] = {"TMPDIR", "KESTRUN_PLOT_STORE_MB", "KESTRUN_OLC_KEPT_MB", "KESTRUN_ODB_SCRIPT"};

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  for (;;) {
    const std::size_t e = s.find(sep, at);
    out.push_back(s.substr(at, e == std::string_view::npos ? std::string_view::npos : e - at));
    if (e == std::string_view::npos) break;
    at = e + 1;
  }
  return out;
}

void put_text(const std::string& name, std::string_view text) {
  kfuzz::put_file(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string seed(int flags, std::string_view args, std::string_view in, std::string_view env) {
  std::string s(1, static_cast<char>(flags));
  s.append(args).push_back('\0');
  s.append(in).push_back('\0');
  s.append(env);
  return s;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("named.bin", seed(2, "run.inp", "", ""));
  seeds.add("named_out.bin", seed(2, "run.inp run.lis", "", "KESTRUN_PLOT_STORE_MB=12\n"));
  seeds.add("same_out.bin", seed(2, "run.inp ./run.inp", "", ""));
  seeds.add("no_inp.bin", seed(2, "run.txt", "", ""));
  seeds.add("missing.bin", seed(0, "gone.inp", "", ""));
  seeds.add("default.bin", seed(1, "", "", "KESTRUN_OLC_KEPT_MB=0\nTMPDIR=scratch\n"));
  seeds.add("asked.bin", seed(2, "", "run.inp\n", "KESTRUN_ODB_SCRIPT=conv.py\n"));
  seeds.add("asked_thrice.bin", seed(0, "", "a.inp\nb.inp\nc.inp\n", ""));
  seeds.add("asked_stop.bin", seed(0, "", "STOP\n", ""));
  seeds.add("asked_bad.bin", seed(0, "", "run.dat\n", ""));
  seeds.add("folder.bin", seed(4, "d.inp", "", ""));
  seeds.add("version.bin", seed(0, "-V run.inp", "", ""));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  if (all.find('/') != std::string_view::npos) return 0;
  static const bool quiet = [] {
    kfuzz::work_dir();
    kfuzz::quiet_stdout();
    return true;
  }();
  (void)quiet;
  const int flags = data[0];
  const std::vector<std::string_view> fields = split(all.substr(1), '\0');
  std::vector<std::string> args;
  for (std::string_view a : split(fields[0], ' '))
    if (!a.empty() && args.size() < 4) args.emplace_back(a);
  if (flags & 1) put_text("ktr.inp", "STOP\n");
  if (flags & 2) put_text("run.inp", "STOP\n");
  if (flags & 4) std::filesystem::create_directory(kfuzz::work_dir() + "/d.inp");
  put_text("stdin.txt", fields.size() > 1 ? fields[1] : std::string_view());
  std::vector<const char*> set;
  if (fields.size() > 2) {
    for (std::string_view line : split(fields[2], '\n')) {
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      const std::string name(line.substr(0, eq)), value(line.substr(eq + 1));
      for (const char* s : SETTINGS)
        if (name == s && value.find('\0') == std::string::npos) {
          ::setenv(s, value.c_str(), 1);
          set.push_back(s);
        }
    }
  }
  plat::OpenSpec in;
  in.path = kfuzz::work_dir() + "/stdin.txt";
  in.status = plat::OpenStatus::Old;
  plat::unit_open(5, in);
  kfuzz::trapped([&] {
    ktr::START_UP(args);
    (void)plat::scratch_dir();
  });
  for (const char* s : set) ::unsetenv(s);
  plat::unit_close_all();
  plat::unit_close(5);
  ktr::reset_run_state();
  kfuzz::clean_work_dir();
  return 0;
}
