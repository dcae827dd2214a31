// The statement table: statement words, their readers and the built-in words "??", "?",
// HELP and EXIT; the INI/?/?? broadcast to every reader (STAT_ALL); the built-in help text.
#pragma once

#include <span>
#include <string_view>

#include "program/run/readers.h"
#include "program/run/text.h"

namespace ktr {

enum class Builtin { None, HelpAll, Templates, Help, Exit };

struct StatementEntry {
  std::string_view word;   // up to six characters
  Builtin builtin;         // None: a reader
  Reader reader;           // nullptr for a built-in word
};

// The 83 entries in their search order.
std::span<const StatementEntry> statement_table();
// The entry for a six-character statement word, or nullptr for an unknown word.
const StatementEntry* find_statement(const Word6& word);

// Handles one statement: calls its reader or the built-in action; an unknown word stops
// the run with "***ERROR : unknown statement : " and the word.
void DISPATCH(const Word6& word, int count, Items& items, int len);

// The broadcast readers in their fixed order (76).
struct BroadcastEntry {
  std::string_view word;
  Reader reader;
};
std::span<const BroadcastEntry> broadcast_list();

// word: "INI ", "??  " or "?   " (4 characters); sends a two-item line (item 1 blank,
// item 2 the control word) to every broadcast reader. Another word leaves item 2 blank.
void STAT_ALL(std::string_view word);

// The 80 lines of the HELP statement.
std::span<const std::string_view> help_text();

}  // namespace ktr
