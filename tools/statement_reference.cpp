// statement_reference: writes the statement reference of the user's guide (docs/statements.md)
// from the program's own tables: every word of the statement table (and the broadcast-only
// HEADL), its template line ("WORD ?") and its help text ("WORD ??") as the reader prints
// them, and an item table read out of the help text. The hand-written notes (the interactions
// between statements) come from a notes file whose blocks the output takes as they are.
//
//   statement_reference NOTES OUT     writes OUT (OUT "-": standard output)
//
// The output depends only on the readers' texts and the notes, so the staleness test
// (ctest docs_statement_reference) regenerates it and compares it with the checked-in file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "program/dabas/dabas.h"
#include "program/drivers/dispatch.h"
#include "program/run/messages.h"
#include "program/run/text.h"

namespace {

using ktr::Reader;

std::string rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

std::string trim(std::string_view s) {
  std::string r = rtrim(s);
  std::size_t i = 0;
  while (i < r.size() && r[i] == ' ') ++i;
  return r.substr(i);
}

// The lines the reader prints for a line "WORD <control>", as the listing gets them. A reader
// that stops on the item gives its stop lines, marked, so that the reference shows the fault.
std::vector<std::string> printed(Reader reader, std::string_view word, std::string_view control) {
  ktr::MessCapture cap;
  cap.buf = ktr::mess_buf();
  ktr::bind_mess_capture(&cap);
  static ktr::Items items;
  items.blank_all();
  items(1).assign(word);
  items(2).assign(control);
  std::vector<std::string> out;
  try {
    reader(2, items, ktr::ITEM_LEN);
  } catch (const ktr::SectionStop& s) {
    for (const ktr::Item& l : s.lines) cap.lines.push_back("(stop) " + rtrim(l.view()));
  }
  ktr::bind_mess_capture(nullptr);
  for (const std::string& l : cap.lines) out.push_back(rtrim(l));
  // Blank lines at the end carry nothing.
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

bool key_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// The keys of a template line, in their order: each blank-separated token that ends its name
// with "=" (the first token, the word, and anything after a "%" comment left out).
std::vector<std::string> template_keys(const std::string& line) {
  std::vector<std::string> keys;
  std::istringstream in(line.substr(0, line.find('%')));
  std::string tok;
  bool first = true;
  while (in >> tok) {
    if (first) {
      first = false;
      continue;
    }
    const std::size_t eq = tok.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    if (!std::all_of(tok.begin(), tok.begin() + static_cast<long>(eq), key_char)) continue;
    keys.push_back(tok.substr(0, eq + 1));
  }
  return keys;
}

// One help line that describes an item: "   KEY=form : meaning [default] (unit)".
struct ItemLine {
  std::string key;      // "CW="
  std::string form;     // "w1,w2"
  std::string meaning;  // the rest, with continuation lines
};

// The key a help line starts with (after its indent and, where the line shows the item in a
// statement, the statement word), or "" for none. A key is upper case letters, digits, "_"
// and "-", starting with a letter, at most eight characters.
std::string leading_key(const std::string& line, const std::string& word, std::size_t& at) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (line.compare(i, word.size() + 1, word + " ") == 0) {
    // An example line ("TEMPL ID=1 TP=..."), unless it explains an item ("LORES KLN= : ...").
    if (line.find(" :") == std::string::npos) return "";
    i += word.size();
    while (i < line.size() && line[i] == ' ') ++i;
  }
  at = i;
  std::size_t j = i;
  while (j < line.size() && key_char(line[j])) ++j;
  if (j == i || j >= line.size() || line[j] != '=' || j - i > 8) return "";
  if (!std::isupper(static_cast<unsigned char>(line[i]))) return "";
  for (std::size_t k = i; k < j; ++k)
    if (std::islower(static_cast<unsigned char>(line[k]))) return "";
  return line.substr(i, j - i + 1);
}

// The positional items of a template (the tokens without "=" after the word, "<", ">" and
// "/" separating them): "WAVED id  < f n >" gives id, f, n.
std::vector<std::string> positional_names(const std::vector<std::string>& templ) {
  std::vector<std::string> names;
  for (const std::string& line : templ) {
    std::string t = line.substr(0, line.find('%'));
    for (char& c : t)
      if (c == '<' || c == '>' || c == '/') c = ' ';
    std::istringstream in(t);
    std::string tok;
    bool first = true;
    while (in >> tok) {
      if (first) {
        first = false;
        continue;
      }
      if (tok.find('=') != std::string::npos || !std::all_of(tok.begin(), tok.end(), key_char)) continue;
      std::string low;
      for (char c : tok) low.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      if (std::find(names.begin(), names.end(), low) == names.end()) names.push_back(low);
    }
  }
  return names;
}

std::size_t indent_of(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  return i;
}

// A positional item's line: "    id  : meaning", id one of the template's positional names.
bool positional_line(const std::string& line, const std::vector<std::string>& names, ItemLine& it) {
  const std::size_t i = indent_of(line);
  std::size_t j = i;
  while (j < line.size() && key_char(line[j])) ++j;
  if (j == i) return false;
  std::size_t c = j;
  while (c < line.size() && line[c] == ' ') ++c;
  if (c >= line.size() || line[c] != ':') return false;
  std::string low;
  for (std::size_t k = i; k < j; ++k) low.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(line[k]))));
  if (std::find(names.begin(), names.end(), low) == names.end()) return false;
  it.key = line.substr(i, j - i);
  it.meaning = trim(line.substr(c + 1));
  return true;
}

std::vector<ItemLine> item_lines(const std::vector<std::string>& help, const std::string& word,
                                 const std::vector<std::string>& positional) {
  std::vector<ItemLine> out;
  std::size_t key_col = 0;
  bool open = false;
  // The heading the items stand under: the last line indented less than they are, since the
  // last blank line ("crackwidth formula (7.9): factors, see users manual").
  std::string heading;
  std::size_t heading_col = 0;
  for (const std::string& line : help) {
    if (trim(line).empty()) {
      heading.clear();
      open = false;
      continue;
    }
    std::size_t at = 0;
    const std::string key = leading_key(line, word, at);
    ItemLine it;
    const bool pos = key.empty() && positional_line(line, positional, it);
    if (key.empty() && !pos) {
      // A line indented past the key of the item above, which names neither a key nor an entry
      // of its own ("tri : ..."), goes on with that item's meaning; any other line may head the
      // items below it.
      const std::size_t ind = indent_of(line);
      const std::size_t word_end = line.find(' ', ind);
      const std::size_t after = word_end == std::string::npos ? line.size() : line.find_first_not_of(' ', word_end);
      const bool own_entry = after != std::string::npos && after < line.size() && line[after] == ':';
      // An entry that explains a part of the item's form ("c1 : ..." under "CO=c1,c2") is
      // the item's; another ("V : version letters") is not.
      bool of_form = false;
      if (own_entry && !out.empty()) {
        const std::string part = line.substr(ind, word_end - ind);
        std::string f = out.back().form;
        for (char& c : f)
          if (!key_char(c) || c == '-') c = ' ';
        std::istringstream in(f);
        for (std::string t; in >> t;) of_form = of_form || t == part;
      }
      if (open && ind > key_col + 2 && line.find('=') == std::string::npos && (!own_entry || of_form)) {
        out.back().meaning += (own_entry ? "; " : " ") + trim(line);
      } else {
        open = false;
        // An example line and the purpose head nothing.
        const std::string t = trim(line);
        heading = t.starts_with(word + " ") || t.starts_with("Purpose") ? "" : t;
        heading_col = ind;
      }
      continue;
    }
    if (pos) {
      at = indent_of(line);
    } else {
      it.key = key;
      std::string rest = line.substr(at + key.size());
      const std::size_t colon = rest.find(':');
      if (colon == std::string::npos) {
        it.form = trim(rest);
      } else {
        it.form = trim(rest.substr(0, colon));
        it.meaning = trim(rest.substr(colon + 1));
      }
    }
    if (!heading.empty() && heading_col < at) {
      std::string h = heading;
      while (!h.empty() && (h.back() == ':' || h.back() == ' ')) h.pop_back();
      it.meaning = it.meaning.empty() ? h : h + " - " + it.meaning;
    }
    out.push_back(it);
    key_col = at;
    open = true;
  }
  return out;
}

// The groups "[...]" of a text (the help texts' defaults) and the text without them.
std::vector<std::string> take_groups(std::string& text, char open, char close) {
  std::vector<std::string> groups;
  std::string rest;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == open) {
      const std::size_t e = text.find(close, i + 1);
      if (e != std::string::npos) {
        groups.push_back(trim(text.substr(i + 1, e - i - 1)));
        i = e + 1;
        continue;
      }
    }
    rest.push_back(text[i++]);
  }
  text = rest;
  return groups;
}

// The units the help texts write in parentheses: a group that is one of these is the item's
// unit; every other group stays in the meaning where the help text has it.
const std::set<std::string, std::less<>> kUnits = {
    "m",    "mm",    "cm",    "m2",     "m2/m",  "m/m",   "mm/m", "kPa",   "MPa",   "Pa",  "kN",    "kN/m",
    "kNm",  "kNm/m", "kN/m2", "kN/m3",  "kg/m3", "t/m3",  "No.",  "deg",   "deg.",  "degC", "C",    "1/C",
    "s",    "sec",   "days",  "day",    "h",     "%",     "rad",  "1/m",   "m/s2",  "N",   "kN/m2/m", "kPa/m"};

// A default a meaning writes in words: "default=+1", "default: 0".
std::string word_default(const std::string& meaning) {
  for (const std::string_view mark : {"default=", "default :", "default:", "default "}) {
    const std::size_t p = meaning.find(mark);
    if (p == std::string::npos) continue;
    std::string v = trim(meaning.substr(p + mark.size()));
    const std::size_t e = v.find_first_of(",;)");
    return trim(v.substr(0, e));
  }
  return "";
}

// A range a meaning writes in words: "legal range 10-95", "range 1150.-2150".
std::string word_range(const std::string& meaning) {
  const std::size_t p = meaning.find("range ");
  if (p == std::string::npos) return "";
  std::string v = meaning.substr(p + 6);
  std::size_t e = 0;
  while (e < v.size() && (std::isdigit(static_cast<unsigned char>(v[e])) || v[e] == '.' || v[e] == '-' ||
                          v[e] == '+' || v[e] == 'E'))
    ++e;
  if (e == 0 || !std::isdigit(static_cast<unsigned char>(v[0]))) return "";
  while (e > 0 && (v[e - 1] == '.' || v[e - 1] == '-') && v.substr(0, e).find_last_of("0123456789") < e - 2) --e;
  return v.substr(0, e);
}

std::string cell(std::string s) {
  std::string out;
  for (char c : s) {
    if (c == '|') out += "\\|";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '*') out += "\\*";
    else if (c == '_') out += "\\_";
    else out.push_back(c);
  }
  return out;
}

std::string code(const std::string& s) {
  if (s.empty()) return "";
  std::string out = "`";
  for (char c : s) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out + "`";
}

struct Row {
  std::string key, form, meaning, unit, def, range;
};

Row make_row(const ItemLine& il) {
  Row r;
  r.key = il.key;
  r.form = il.form;
  std::string m = il.meaning;
  std::vector<std::string> defs = take_groups(m, '[', ']');
  std::vector<std::string> units;
  // Parenthesised units come out of the meaning; other groups stay.
  std::string rest;
  std::size_t i = 0;
  while (i < m.size()) {
    if (m[i] == '(') {
      const std::size_t e = m.find(')', i + 1);
      if (e != std::string::npos && kUnits.contains(trim(m.substr(i + 1, e - i - 1)))) {
        const std::string u = trim(m.substr(i + 1, e - i - 1));
        if (std::find(units.begin(), units.end(), u) == units.end()) units.push_back(u);
        i = e + 1;
        continue;
      }
    }
    rest.push_back(m[i++]);
  }
  // The meaning's blanks as one (the help texts align their columns).
  std::string squeezed;
  for (char c : rest) {
    if (c == '\t') c = ' ';
    if (!(c == ' ' && (squeezed.empty() || squeezed.back() == ' '))) squeezed.push_back(c);
  }
  r.meaning = trim(squeezed);
  for (std::size_t p = r.meaning.find(" ;"); p != std::string::npos; p = r.meaning.find(" ;")) r.meaning.erase(p, 1);
  // A heading whose item line holds only its default: "K2=k2   : [0.0]".
  if (r.meaning.ends_with(" -")) r.meaning = trim(r.meaning.substr(0, r.meaning.size() - 2));
  if (!defs.empty()) {
    for (std::size_t k = 0; k < defs.size(); ++k) r.def += (k ? "; " : "") + defs[k];
  } else {
    r.def = word_default(r.meaning);
  }
  for (std::size_t k = 0; k < units.size(); ++k) r.unit += (k ? ", " : "") + units[k];
  r.range = word_range(r.meaning);
  // A range in parentheses: "(1 - 99999999)".
  for (std::size_t p = r.meaning.find('('); r.range.empty() && p != std::string::npos; p = r.meaning.find('(', p + 1)) {
    const std::size_t e = r.meaning.find(')', p);
    if (e == std::string::npos) break;
    const std::string g = trim(r.meaning.substr(p + 1, e - p - 1));
    const std::size_t dash = g.find(" - ");
    auto number = [](const std::string& t) {
      return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
      });
    };
    if (dash != std::string::npos && number(trim(g.substr(0, dash))) && number(trim(g.substr(dash + 3)))) r.range = g;
  }
  return r;
}

struct Entry {
  std::string word;
  std::vector<std::string> templ;
  std::vector<std::string> help;
  std::string source;  // where the texts come from, when not from the reader's "?" and "??"
};

// The notes file: blocks opened by a line "<!-- note: NAME -->", NAME a statement word or
// "intro" or "read-loop"; a block runs to the next such line. Text before the first is the
// file's own comment and is not copied.
std::map<std::string, std::string> read_notes(const std::string& path, bool& ok) {
  std::map<std::string, std::string> notes;
  std::ifstream in(path);
  if (!in) {
    std::cerr << "statement_reference: cannot read the notes file " << path << "\n";
    ok = false;
    return notes;
  }
  std::string line, name;
  const std::string open = "<!-- note: ";
  while (std::getline(in, line)) {
    if (line.starts_with(open) && line.ends_with(" -->")) {
      name = line.substr(open.size(), line.size() - open.size() - 4);
      if (notes.contains(name)) {
        std::cerr << "statement_reference: " << path << ": the note " << name << " is given twice\n";
        ok = false;
      }
      notes[name];
      continue;
    }
    if (!name.empty()) notes[name] += line + "\n";
  }
  for (auto& [n, text] : notes) {
    while (text.size() >= 2 && text.ends_with("\n\n")) text.pop_back();
    std::size_t s = 0;
    while (s < text.size() && text[s] == '\n') ++s;
    text.erase(0, s);
  }
  return notes;
}

std::string lower(const std::string& s) {
  std::string a;
  for (char c : s) a.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return a;
}

std::string anchor(const std::string& word) {
  std::string a;
  for (char c : word) a.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return a;
}

void write_entry(std::ostream& o, const Entry& e, const std::map<std::string, std::string>& notes) {
  o << "## " << e.word << "\n\n";
  // A reader that takes "?" for no control item answers with a warning or a stop, not with
  // a template line.
  const bool no_template =
      e.templ.empty() || e.templ.front().find("***") != std::string::npos || e.templ.front().starts_with("(stop)");
  if (!e.source.empty()) o << e.source << "\n\n";
  if (e.templ.empty()) {
    o << "The program prints no template line for `" << e.word << " ?`.\n\n";
  } else if (no_template) {
    o << "The program prints no template line for `" << e.word << " ?`; it answers:\n\n";
    for (const std::string& l : e.templ) o << "    " << l << "\n";
    o << "\n";
  } else {
    o << "Template (`" << e.word << " ?`):\n\n";
    for (const std::string& l : e.templ) o << "    " << l << "\n";
    o << "\n";
  }
  // Items: the template's positional ones, then its KEY= ones in its order, then those the
  // help text names besides.
  const std::vector<std::string> templ = no_template ? std::vector<std::string>{} : e.templ;
  const std::vector<std::string> positional = positional_names(templ);
  const std::vector<ItemLine> lines = item_lines(e.help, e.word, positional);
  std::vector<std::string> keys;
  auto add_key = [&keys](const std::string& k) {
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  };
  for (const std::string& p : positional)
    for (const ItemLine& il : lines)
      if (il.key.find('=') == std::string::npos && lower(il.key) == p) add_key(il.key);
  for (const std::string& l : templ)
    for (const std::string& k : template_keys(l)) add_key(k);
  for (const ItemLine& il : lines) add_key(il.key);
  std::vector<std::string> undescribed;
  std::ostringstream table;
  for (const std::string& k : keys) {
    bool any = false;
    for (const ItemLine& il : lines) {
      if (il.key != k) continue;
      const Row r = make_row(il);
      table << "| " << code(r.key + r.form) << " | " << cell(r.meaning) << " | " << cell(r.unit) << " | "
            << cell(r.def) << " | " << cell(r.range) << " |\n";
      any = true;
    }
    // A key the help text names beside another on one item line ("X1=x,y,z X2=x,y,z").
    for (const ItemLine& il : lines)
      any = any || (" " + il.key + il.form).find(" " + k) != std::string::npos;
    if (!any) undescribed.push_back(k);
  }
  if (!table.str().empty()) {
    o << "| item | meaning | unit | default | range |\n|---|---|---|---|---|\n" << table.str() << "\n";
  } else {
    o << "The help text describes no item in the form `KEY=value : meaning`; see it below.\n\n";
  }
  if (!undescribed.empty()) {
    o << "Items of the template that the help text does not describe:";
    for (const std::string& k : undescribed) o << " `" << k << "`";
    o << ".\n\n";
  }
  const auto n = notes.find(e.word);
  if (n != notes.end()) o << n->second << "\n";
  o << "<details><summary>Help text (<code>" << e.word << " ?" "?</code>)</summary>\n\n```text\n";
  for (const std::string& l : e.help) o << l << "\n";
  o << "```\n\n</details>\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: statement_reference NOTES OUT   (OUT - : standard output)\n";
    return 2;
  }
  bool ok = true;
  const std::map<std::string, std::string> notes = read_notes(argv[1], ok);
  if (!ok) return 1;

  // The words of the statement table with a reader, and the broadcast-only ones (HEADL).
  std::vector<Entry> entries;
  std::set<std::string> seen;
  auto add = [&](std::string_view word, Reader reader) {
    const std::string w(word);
    if (reader == nullptr || seen.contains(w)) return;
    seen.insert(w);
    Entry e;
    e.word = w;
    e.templ = printed(reader, w, "?");
    e.help = printed(reader, w, "??");
    while (!e.templ.empty() && e.templ.front().empty()) e.templ.erase(e.templ.begin());
    for (std::string& l : e.templ) l = trim(l);
    while (!e.help.empty() && e.help.front().empty()) e.help.erase(e.help.begin());
    entries.push_back(std::move(e));
  };
  // DABAS keeps "??" for the EXECD that follows and takes "?" for an item it does not know
  // (with a warning whose text depends on whether the database plug-in is there): its help
  // text is read from its owner, and no template is asked for.
  seen.insert("DABAS");
  {
    Entry e;
    e.word = "DABAS";
    for (std::string_view l : ktr::dabas_help_text()) e.help.push_back(rtrim(l));
    while (!e.help.empty() && e.help.front().empty()) e.help.erase(e.help.begin());
    e.source = "`DABAS ??` prints this help text at the `EXECD` that follows, not where it is read.";
    entries.push_back(std::move(e));
  }
  for (const ktr::StatementEntry& s : ktr::statement_table()) add(s.word, s.reader);
  for (const ktr::BroadcastEntry& b : ktr::broadcast_list()) add(b.word, b.reader);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.word < b.word; });

  for (const auto& [name, text] : notes)
    if (name != "intro" && name != "read-loop" && !seen.contains(name)) {
      std::cerr << "statement_reference: " << argv[1] << ": a note for " << name
                << ", which is no statement of the program\n";
      ok = false;
    }
  if (!ok) return 1;

  std::ostringstream o;
  o << "# Statement reference\n\n";
  o << "<!-- Written by tools/statement_reference.cpp from the program's statement table, the readers'\n"
       "     template lines and help texts, and the notes of docs/statement-notes.md. Do not edit:\n"
       "     `make statements` writes it again (ctest docs_statement_reference says when it is stale). -->\n\n";
  if (const auto n = notes.find("intro"); n != notes.end()) o << n->second << "\n";
  o << "Contents:";
  for (std::size_t k = 0; k < entries.size(); ++k)
    o << (k ? "," : "") << " [" << entries[k].word << "](#" << anchor(entries[k].word) << ")";
  o << "; [words of the read loop](#words-of-the-read-loop).\n\n";
  for (const Entry& e : entries) write_entry(o, e, notes);
  o << "## Words of the read loop\n\n";
  if (const auto n = notes.find("read-loop"); n != notes.end()) o << n->second;

  const std::string text = o.str();
  if (std::string_view(argv[2]) == "-") {
    std::cout << text;
    return std::cout ? 0 : 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "statement_reference: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
