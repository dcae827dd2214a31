// Start-up: version text, clock, user, the version option, the input and listing files,
// the run header (START_UP); then the read loop. RUN_MAIN never returns.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "program/run/text.h"
#include "program/run/version.h"

namespace ktr {

[[noreturn]] void RUN_MAIN(int argc, char** argv);

// Everything RUN_MAIN does before the read loop, for the arguments after the program's name:
// the run's state, the version option, the input file (from the arguments, ktr.inp, or a name
// read from standard input), the listing and its header. Returns with the input and listing
// open; a stop (the version option, no usable input) ends the run through plat::end_run.
void START_UP(std::span<const std::string> args);

// Empties every statement table (start-up and CLEAR).
void INI_ALL();

// Finds and opens the input file (on in_unit) and the listing (on print_unit), prints the
// console banner and the listing header; ends the program when no usable input is given.
void ARG_FILES(std::span<const std::string> args, std::string_view short_name, int in_unit,
               int print_unit, Name& in_name, Name& out_name, std::string_view login);

// The warning of a development build (a "D" in the version text); counts as a warning.
void development_warning();

// Writes the start-up error file Kestrun.lis for code 4 (no valid input file).
void START_ERR(int code);

// End-of-run report and normal end; `letter` is the data-version letter (blank: none).
[[noreturn]] void RUN_END(char letter);

// The read loop over the input files until the end of the main file (read_loop.cpp).
[[noreturn]] void READ_LOOP();

}  // namespace ktr
