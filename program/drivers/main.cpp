// ktr: the program's entry; the run ends inside RUN_MAIN.
#include <csignal>
#include <string>

#include "platform/run_exit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/drivers/startup.h"
#include "program/run/run_state.h"

namespace {

// The console shows only the banner: a run that stops with an error names the listing that
// holds the error as its last console line. Before the listing is open (a start-up failure)
// the console has said why already.
void name_listing_on_error(int status) {
  if (status == 0) return;
  const std::string_view listing = ktr::run_info().output_name.view();
  if (listing.empty()) return;
  constexpr int console_out = 6;
  plat::unit_write_line(console_out,
                        std::string("ktr: the run stopped with an error; see ").append(listing));
  plat::unit_flush(console_out);
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG and takes the road of a full disk (the
  // file named, a half-written file removed) instead of ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  // So does a write to a FIFO (a listing) whose reader has left (EPIPE), instead of killing the
  // process by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  plat::set_exit_hook(&name_listing_on_error);
  plat::catch_stop_signals();
  ktr::RUN_MAIN(argc, argv);
}
