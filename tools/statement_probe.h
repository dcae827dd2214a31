// statement_probe: runs statement lines through the program's own readers, in this process, to
// learn what a reader takes: a line "WORD item item ..." is split as the read loop splits it and
// handed to the word's reader with the run's message buffer captured, so that a stop comes back
// as its lines instead of ending the process. Used by statement_reference, which writes the
// statement reference from what the readers take and checks its item declarations against them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/run/readers.h"

namespace ktr::probe {

// What a line did: stopped (the stop's lines) or not, and the lines it printed.
struct Outcome {
  bool stopped = false;
  std::vector<std::string> stop;
  std::vector<std::string> printed;
  // True when the stop names the item (the reader's syntax stop, a range stop quoting it).
  bool names(std::string_view item) const;
};

// Empties every table of the readers (INI to each reader of the statement table and the
// broadcast list), so that a probe starts from a fresh run.
void ini_all();

// The reader of a statement word (nullptr for a built-in or unknown word).
Reader reader_of(std::string_view word);

// Runs the line "word items" (items blank-separated, as in an input file) through the word's
// reader.
Outcome run(std::string_view word, std::string_view items);

// Empties the tables of word and of the setup lines' words, then runs the setup lines (each
// "WORD items"); false, with the line that stopped, when one of them stops.
bool setup(std::string_view word, const std::vector<std::string>& lines, std::string& failed);

}  // namespace ktr::probe
