// Shared by the harnesses of the program area: the run's state as at start-up for every input,
// with the listing going nowhere, in the private work folder.
#pragma once

#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"
#include "tests/fuzz/run_trap.h"
#include "tests/program/run/statement_line.h"

namespace kfuzz {

inline void fresh_run() {
  work_dir();
  plat::unit_close_all();
  ktr::reset_run_state();
  ktr::INI_ALL();
  plat::OpenSpec req;
  req.path = "/dev/null";
  req.status = plat::OpenStatus::Old;
  plat::unit_open(ktr::LISTING_UNIT, req);
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
}

using ktr_test::dispatch_line;

}  // namespace kfuzz
