// For the felib harnesses: Drevel started once for the process as ktr starts it, its messages
// and the TORVEN print lines going nowhere.
#pragma once

#include "felib/access/access.h"
#include "platform/units.h"
#include "tests/fuzz/run_trap.h"

namespace kfuzz {

inline void start_drevel() {
  static const bool started = [] {
    work_dir();
    constexpr int SINK = 45;
    plat::OpenSpec s;
    s.path = "/dev/null";
    s.status = plat::OpenStatus::Old;
    plat::unit_open(SINK, s);
    drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
    drevel::i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
    drevel::KLFTOL(SINK, -1, nunits, mc, 4, md, ierr);
    return ierr == 0;
  }();
  (void)started;
}

}  // namespace kfuzz
