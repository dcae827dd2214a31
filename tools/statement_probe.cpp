/*
 * Runs one statement line through its reader and turns what the reader prints, or the stop it
 * throws, into an Outcome. The work is done in run, which finds the reader with reader_of; ini_all
 * and setup are series of such runs. The readers' tables outlive a run, so records stay until an
 * INI line empties them.
 */
#include "tools/statement_probe.h"

#include <algorithm>
#include <string>

#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/text.h"

namespace ktr::probe {

namespace {

std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

}  // namespace

bool Outcome::names(std::string_view item) const {
  std::string up(item);
  // The key as the reader sees it: upper-cased up to its "=".
  for (char& c : up) {
    // The value keeps its case: "gr=c35" is looked for as "GR=c35".
    if (c == '=') break;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return std::any_of(stop.begin(), stop.end(),
                     [&](const std::string& l) { return l.find(up) != std::string::npos; });
}

Reader reader_of(std::string_view word) {
  for (const StatementEntry& s : statement_table())
    if (s.word == word && s.reader != nullptr) return s.reader;
  // A word whose table entry has no reader may still find one here.
  for (const BroadcastEntry& b : broadcast_list())
    if (b.word == word) return b.reader;
  return nullptr;
}

Outcome run(std::string_view word, std::string_view line_items) {
  Outcome out;
  const Reader reader = reader_of(word);
  if (reader == nullptr) {
    out.stopped = true;
    out.stop.push_back("no reader for " + std::string(word));
    return out;
  }
  MessCapture cap;
  cap.buf = mess_buf();
  bind_mess_capture(&cap);
  static Items items;
  // The static items still hold the previous line's text.
  items.blank_all();
  int count = 0;
  const std::string line = std::string(word) + " " + std::string(line_items);
  try {
    LINE_SPLIT(line, items, count);
    reader(count, items, ITEM_LEN);
  } catch (const SectionStop& s) {
    out.stopped = true;
    for (const Item& l : s.lines) out.stop.push_back(rtrim(l.view()));
  }
  // The capture is local to this call, so it is unbound before the return, after a stop too.
  bind_mess_capture(nullptr);
  for (const std::string& l : cap.lines) out.printed.push_back(rtrim(l));
  return out;
}

void ini_all() {
  for (const StatementEntry& s : statement_table())
    if (s.reader != nullptr && s.word != "DABAS") run(s.word, "INI");
  for (const BroadcastEntry& b : broadcast_list()) run(b.word, "INI");
}

bool setup(std::string_view word, const std::vector<std::string>& lines, std::string& failed) {
  // The tables the lines fill and the word's own start empty.
  run(word, "INI");
  // All INI runs come before the first line: with two lines of one word, an INI between them would
  // empty what the first stored.
  for (const std::string& l : lines) run(l.substr(0, l.find(' ')), "INI");
  for (const std::string& l : lines) {
    const std::size_t sp = l.find(' ');
    const std::string word = l.substr(0, sp);
    const Outcome o = run(word, sp == std::string::npos ? "" : l.substr(sp + 1));
    if (o.stopped) {
      failed = l + " :";
      for (const std::string& s : o.stop) failed += " " + s;
      return false;
    }
  }
  return true;
}

}  // namespace ktr::probe
