// For the felib harnesses: Drevel started once for the process as ktr starts it, its messages
// and the TORVEN print lines going nowhere.
#pragma once

#include "felib/access/access.h"
#include "felib/torven/dg.h"
#include "felib/torven/dhs.h"
#include "platform/units.h"
#include "tests/fuzz/run_trap.h"

namespace kfuzz {

// Drevel's scratch CD-file keeps, for the life of the process, the largest size that each of
// its CD arrays reached; over millions of inputs that passes the harnesses' file limit. Once it
// holds more than 64 MiB the library is started anew.
inline bool drevel_scratch_grown() { return drevel::dhs().cd_next_sector > (drevel::i64{64} << 20) / 8; }

// True when the library was (re)started by this call.
inline bool start_drevel() {
  static bool started = false;
  if (started && !drevel_scratch_grown()) return false;
  if (started) {
    drevel::i32 st = 0;
    drevel::CLOS73(0, st);
    drevel::dhs_reset();
    drevel::rb_reset();
    drevel::klftol_reset();
  }
  work_dir();
  constexpr int SINK = 45;
  plat::OpenSpec s;
  s.path = "/dev/null";
  s.status = plat::OpenStatus::Old;
  if (!started) plat::unit_open(SINK, s);
  drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
  drevel::i32 nunits = 10, mc[2] = {21, 22}, md[4] = {23, 24, 25, 26}, ierr = 0;
  drevel::KLFTOL(SINK, -1, nunits, mc, 4, md, ierr);
  started = true;
  return true;
}

}  // namespace kfuzz
