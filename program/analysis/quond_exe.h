// QUOND_EXE starts the external solver once, without a shell: the program named by SPA=
// (its double quotes removed) with that path as its only argument, in the work folder, its
// standard input the null device, none of our descriptors open in it. The old R-file is
// deleted before the start, so a solver that writes no result file is caught, never read as
// if it had.
#pragma once

namespace ktr {

void QUOND_EXE();

}  // namespace ktr
