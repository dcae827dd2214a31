// The TABLE statement: every input line is read as the items of a TABLE line, the stored
// requests go through the selection tests, and the table driver prints them (on a run with no
// model, so only the tables that need none print; NF= and OF= files stay in the work folder).
#include <algorithm>
#include <string>
#include <string_view>

#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/program_run.h"
#include "program/drivers/table_exe.h"

namespace {

constexpr std::string_view KEYS[] = {"BAS105A  ", "OLC7     ", "ILC12345678", "ELC3B", "BAS", "", "BLC99999Z"};

void read_lines(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(at, std::min<std::size_t>(end - at, 160)));
    at = end + 1;
    // File names stay inside the work folder.
    std::replace(line.begin(), line.end(), '/', '_');
    kfuzz::dispatch_line("TABLE " + line);
  }
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("requests.inp",
            "TAB=DR PA=WALL FS=3-7 HS=2\n"
            "BAS=101-109-2:AB OLC=7 PHA=0-90-30 LS=ULS\n"
            "UR=RS RL=ALL AL=44.5 FA=ALL SK=H TV=0.9 DR= FM= ND=3\n"
            "TAB=ND SE=1002 ENR=1-9-2,20 X1=1,1,0 X2=-1,1,0 X3=0,0,1\n"
            "TAB=RT OF=old.tab\n"
            "TAB=RT NF=new.tab\n");
  seeds.add("errors.inp", "TAB=XX\nRL=ALL UR=RS\nPHA=0-360-15\nPHA=0-9-0\nOLC=1 PHA=ALL\nINR=1-5\n?\n??\nINI\n");
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::fresh_run();
  ktr::table_requests().ini();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kfuzz::trapped([&] {
    read_lines(text);
    const ktr::StatTable<ktr::TableRequest>& list = ktr::table_requests();
    for (int i = 1; i <= list.count(); ++i) {
      const ktr::TableRequest& r = list(i);
      for (std::string_view k : KEYS) (void)ktr::TABLE_LC_SEL(r, k);
      for (int phase : {-1, 0, 15, 90, 345}) (void)ktr::TABLE_PHA_SEL(r, phase);
      (void)ktr::TABLE_LS_SEL(r, "ULS ");
    }
    ktr::TABLE_EXE();
  });
  ktr::table_requests().ini();
  kfuzz::clean_work_dir();
  return 0;
}
