// The T-file of a test model of the in-house solver: the cards from which the T-file reader
// makes the .NLI records that write_solid_model writes by hand (the nodes with their external
// numbers, the elements, their materials, supports and loads), in 72-column cards with E16.8
// fields.
#pragma once

#include <string>
#include <vector>

#include "support/solid_model.h"

namespace testsupport {

// One card: the name and four values a card, continuation cards after it.
std::string tfile_cards(const char* name, const std::vector<double>& values);
std::string solid_tfile_text(const SolidModel& m);
// Writes it into `path` and makes it the run's T-file (RFILE TFI=).
void write_solid_tfile(const SolidModel& m, const std::string& path);

}  // namespace testsupport
