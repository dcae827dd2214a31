// ktr: the program's entry; the run ends inside RUN_MAIN.
#include "platform/threads.h"
#include "program/run/startup.h"

// OpenBLAS starts no worker pool (platform/threads.h).
KESTRUN_NO_BLAS_POOL();

int main(int argc, char** argv) { ktr::RUN_MAIN(argc, argv); }
