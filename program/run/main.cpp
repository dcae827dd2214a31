// ktr: the program's entry; the run ends inside RUN_MAIN.
#include "program/run/startup.h"

int main(int argc, char** argv) { ktr::RUN_MAIN(argc, argv); }
