// ktr: the program's entry; the run ends inside RUN_MAIN.
#include <csignal>

#include "platform/run_exit.h"
#include "platform/threads.h"
#include "program/drivers/startup.h"

// OpenBLAS starts no worker pool (platform/threads.h).
KESTRUN_NO_BLAS_POOL();

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG and takes the road of a full disk (the
  // file named, a half-written file removed) instead of ending the process without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  plat::catch_stop_signals();
  ktr::RUN_MAIN(argc, argv);
}
