// statement_reference: writes the statement reference of the user's guide (docs/statements.md)
// from the program's own readers: every word of the statement table (and the broadcast-only
// HEADL), its template line ("WORD ?") and its help text ("WORD ??") as the reader prints them,
// and the table of the items the reader takes, from the item declarations (docs/statement-
// items.txt, their form below), which it checks against the readers first: a statement line is
// run through its reader in this process (tools/statement_probe.h) for each declared item and
// its sample values, for each key the program's sources, help texts and templates write, for
// each declared range (values inside and outside) and each declared default (the records stored
// with it and without the item). The hand-written notes (the interactions between statements)
// come from a notes file whose blocks the output takes as they are.
//
//   statement_reference --source PROGRAM_DIR --items ITEMS --notes NOTES --work DIR --out OUT
//       checks the declarations, then writes OUT (nothing when a check fails)
//   statement_reference --check [--only WORD] --source ... --items ... --notes ... --work DIR
//       the checks alone (of one statement)
//   statement_reference --try WORD items [// WORD items ...]
//       runs the lines through their readers and shows what they printed and how they stopped
//
// DIR is the folder the runs work in (a file item's sample file is made there). The output
// depends only on the readers and the files named, so the staleness test (ctest
// docs_statement_reference) writes it anew and compares it with the checked-in file.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "program/dabas/dabas.h"
#include "program/drivers/dispatch.h"
#include "program/run/messages.h"
#include "program/common/design_parameters.h"
#include "program/common/fatigue_data.h"
#include "program/feresults/nonli.h"
#include "program/projectfiles/decfi.h"
#include "program/femodel/ihex_stage_services.h"
#include "program/femodel/stage_data.h"
#include "program/feresults/rfile.h"
#include "program/run/stat_table.h"
#include "program/run/text.h"
#include "tools/statement_probe.h"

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

std::string anchor(const std::string& word) {
  std::string a;
  for (char c : word) a.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return a;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = s.find(sep, from);
    parts.push_back(trim(s.substr(from, at == std::string::npos ? std::string::npos : at - from)));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// ---- The item declarations (docs/statement-items.txt) ----
//
// A block "== WORD" a statement of the statement table; in it, one line each:
//   item: KEY=form | unit | default | range | meaning | ok=v1;v2 | refuse=v3;v4
//       an item the reader takes. ok= the values the check gives it (each must be taken:
//       the reader does not stop on the item); refuse= values out of its range, each of which
//       must stop the reader while the ok= values pass without any stop. Without ok= the
//       value 1 is given. A value may carry items after it ("1 OLC=1": a load item must
//       follow); "_" at its start stands for the empty value ("_ OLC=1"). with=items: items
//       the item needs before it in the line (BESEC B1= after BS=). same=v: the reader's
//       default, checked by a sample run: the line with KEY=v stores the same records as
//       the line without the item, and a line with an ok= value other than v stores others
//       (so that the records show the item).
//   pos: name | unit | default | range | meaning
//       a positional item (no "KEY="), shown in the table, run by the sample lines only.
//   takes-any: text
//       the reader takes any item (a list, a component line): no item is refused by it, so
//       the completeness check is left out; the text says what it takes.
//   setup: WORD items          a line run before every line of the block's checks
//   base: items                items every line of the block's checks starts with
//   sample: items              a line the reader must take without a stop (a sample run)
//   spell: TKEY= -> KEY= | note
//       the template names TKEY= where the reader takes KEY= ("-": no item of the reader);
//       "TKEY=#2" for its second naming in the template.
// Lines starting with "#" and blank lines are comments.

struct ItemDecl {
  std::string key;   // "GR="; a positional name for pos:
  std::string form;  // "GR=Cxx"
  std::string unit, def, range, meaning;
  std::vector<std::string> ok, refuse;
  std::string with;  // items the item needs before it in the line
  std::string same;  // the value that stores what the statement stores without the item
  bool same_given = false;
  bool ok_given = false;
  bool positional = false;
};

struct Spelling {
  std::string templ;  // "BCFI=", "K1C=#2"
  std::string reader; // "BCFILE=", "-"
  std::string note;
};

struct Decl {
  std::string word;
  std::vector<ItemDecl> items;
  std::vector<std::string> setup;
  std::string base;
  std::vector<std::string> samples;
  std::vector<Spelling> spell;
  std::string takes_any;
  int line = 0;
};

std::string key_of(const std::string& form) {
  const std::size_t eq = form.find('=');
  return eq == std::string::npos ? form : form.substr(0, eq + 1);
}

std::map<std::string, Decl> read_decls(const std::string& path, bool& ok) {
  std::map<std::string, Decl> decls;
  std::ifstream in(path);
  if (!in) {
    std::cerr << "statement_reference: cannot read the item declarations " << path << "\n";
    ok = false;
    return decls;
  }
  std::string line;
  Decl* cur = nullptr;
  int n = 0;
  auto fail = [&](const std::string& why) {
    std::cerr << path << ":" << n << ": " << why << "\n";
    ok = false;
  };
  while (std::getline(in, line)) {
    ++n;
    if (trim(line).empty() || line.starts_with("#")) continue;
    if (line.starts_with("== ")) {
      const std::string w = trim(line.substr(3));
      if (decls.contains(w)) fail("the statement " + w + " is declared twice");
      cur = &decls[w];
      cur->word = w;
      cur->line = n;
      continue;
    }
    const std::size_t colon = line.find(':');
    if (cur == nullptr || colon == std::string::npos) {
      fail("a line outside a block or without a kind");
      continue;
    }
    const std::string kind = line.substr(0, colon);
    const std::string rest = trim(line.substr(colon + 1));
    if (kind == "item" || kind == "pos") {
      const std::vector<std::string> f = split(rest, '|');
      if (f.size() < 5) {
        fail("an item needs form | unit | default | range | meaning");
        continue;
      }
      ItemDecl d;
      d.positional = kind == "pos";
      d.form = f[0];
      d.key = d.positional ? f[0] : key_of(f[0]);
      if (!d.positional && d.key.find('=') == std::string::npos) fail("the item " + f[0] + " has no \"=\"");
      d.unit = f[1];
      d.def = f[2];
      d.range = f[3];
      d.meaning = f[4];
      for (std::size_t k = 5; k < f.size(); ++k) {
        if (f[k].starts_with("ok=")) {
          d.ok_given = true;
          d.ok = split(f[k].substr(3), ';');
          // "_" stands for the empty value before further items ("_ OLC=1").
          for (std::string& v : d.ok)
            if (v.starts_with("_")) v.erase(0, 1);
        } else if (f[k].starts_with("refuse=")) {
          d.refuse = split(f[k].substr(7), ';');
        } else if (f[k].starts_with("with=")) {
          d.with = f[k].substr(5);
        } else if (f[k].starts_with("same=")) {
          d.same = f[k].substr(5);
          d.same_given = true;
        } else {
          fail("an item field that is neither ok=, refuse=, with= nor same=: " + f[k]);
        }
      }
      if (!d.ok_given) d.ok = {"1"};
      for (const ItemDecl& o : cur->items)
        if (o.key == d.key) fail("the item " + d.key + " of " + cur->word + " is declared twice");
      cur->items.push_back(d);
    } else if (kind == "setup") {
      cur->setup.push_back(rest);
    } else if (kind == "base") {
      cur->base = rest;
    } else if (kind == "sample") {
      cur->samples.push_back(rest);
    } else if (kind == "takes-any") {
      cur->takes_any = rest;
    } else if (kind == "spell") {
      const std::vector<std::string> f = split(rest, '|');
      const std::size_t arrow = f[0].find("->");
      if (arrow == std::string::npos) {
        fail("a spelling needs TKEY= -> KEY=");
        continue;
      }
      cur->spell.push_back({trim(f[0].substr(0, arrow)), trim(f[0].substr(arrow + 2)), f.size() > 1 ? f[1] : ""});
    } else {
      fail("unknown kind of line: " + kind);
    }
  }
  return decls;
}

// ---- Runs through the readers ----

template <class Rec>
void append_records(std::string& b, const std::vector<Rec>& t) {
  static_assert(std::is_trivially_copyable_v<Rec>);
  const std::size_t n = t.size();
  b.append(reinterpret_cast<const char*>(&n), sizeof(n));
  if (n > 0) b.append(reinterpret_cast<const char*>(t.data()), sizeof(Rec) * n);
}

template <class T>
void append_value(std::string& b, const T& v) {
  static_assert(std::is_trivially_copyable_v<T>);
  b.append(reinterpret_cast<const char*>(&v), sizeof(T));
}

// What the readers have stored: the bytes of every record table, the stage tables, the
// design and fatigue parameters, the design sections, the analysis settings and the FE
// model's units.
std::string stored_bytes_raw();
// The same, a real stored as -0 read as 0 (a reader that stores the negated value keeps -0 for
// a value 0): each aligned word of a float -0 (and the high word of a double -0) becomes 0.
std::string stored_bytes() {
  std::string b = stored_bytes_raw();
  static const char neg_zero[4] = {0, 0, 0, static_cast<char>(0x80)};
  for (std::size_t i = 0; i + 4 <= b.size(); i += 4)
    if (b.compare(i, 4, neg_zero, 4) == 0) b.replace(i, 4, 4, '\0');
  return b;
}

std::string stored_bytes_raw() {
  std::string b = ktr::stat_tables_bytes();
  append_records(b, ktr::STEPCS_SETS());
  append_records(b, ktr::STEPEL_TAB());
  append_records(b, ktr::STEPCO_SETS());
  const ktr::DeparBlock& depar = ktr::DEPAR_BLOCK();
  b.append(reinterpret_cast<const char*>(depar.w.data()), sizeof(depar.w));
  append_records(b, ktr::FACOM_SETS());
  append_records(b, ktr::desec_table());
  append_value(b, ktr::FAPAR_PAR());
  append_value(b, ktr::FAPOS_PAR());
  const ktr::NonliSettings& nl = ktr::nonli_settings();
  for (const std::int32_t v : {nl.lco, nl.idk, nl.tac, nl.wac}) append_value(b, v);
  for (const float v : {nl.ndt, nl.ssf}) append_value(b, v);
  b.append(nl.solver_path.view());
  const ktr::RfileData& rf = ktr::rfile_data();
  b.append(reinterpret_cast<const char*>(&rf.length_factor), sizeof(rf.length_factor));
  b.append(reinterpret_cast<const char*>(&rf.force_factor), sizeof(rf.force_factor));
  b.append(rf.length_unit.view()).append(rf.force_unit.view()).append(rf.typ.view());
  return b;
}

// The values the sources write after each key (filled by source_keys).
std::map<std::string, std::set<std::string>> g_source_values;

// The values a probe tries after a key, one kind of value each; a key the reader takes reads
// at least one of them.
const std::vector<std::string> kProbeValues = {"1",   "1.5", "0",   "1-2", "S",         "A", "G1",
                                               "L",   "NO",  "C35", "40",  "1,1",       "Y", "ULS",
                                               "0.001", "-1", "probe.dat", ""};

// The first item of a text of items ("DCW=1 OLC=1" gives "DCW=1").
std::string first_item(const std::string& items) { return items.substr(0, items.find(' ')); }

std::string line_of(const Decl& d, const std::string& item) {
  return d.base.empty() ? item : item.empty() ? d.base : d.base + " " + item;
}

// The line "base item" after the block's setup: the outcome.
ktr::probe::Outcome run_item(const Decl& d, const std::string& item) {
  std::string failed;
  if (!ktr::probe::setup(d.word, d.setup, failed)) {
    ktr::probe::Outcome o;
    o.stopped = true;
    o.stop.push_back("setup line stopped: " + failed);
    return o;
  }
  return ktr::probe::run(d.word, line_of(d, item));
}

// The reader takes "item": it does not stop on it (a stop that does not name the item, such
// as a check of the whole statement or a file not found, is a stop after the item was read).
bool taken(const Decl& d, const std::string& item) {
  const ktr::probe::Outcome o = run_item(d, item);
  return !o.stopped || !o.names(first_item(item));
}

// The reader takes "item" after the items "before" (which it takes themselves).
bool taken_after(const Decl& d, const std::string& before, const std::string& item) {
  const ktr::probe::Outcome o = run_item(d, before.empty() ? item : before + " " + item);
  return !o.stopped || !o.names(first_item(item));
}

// A value of kProbeValues (or of the sources) with which the reader takes key, alone or after
// one of the declared items (a key that a reader takes only after another, as BASCO CS= after
// RESTART=); false when none.
bool takes_key(const Decl& d, const std::string& key) {
  std::vector<std::string> values = kProbeValues;
  if (const auto s = g_source_values.find(key); s != g_source_values.end())
    values.insert(values.end(), s->second.begin(), s->second.end());
  for (const std::string& v : values)
    if (taken(d, key + v)) return true;
  for (const ItemDecl& it : d.items) {
    if (it.positional || it.key == key) continue;
    // The declared item as the check gives it: its with= items and its first ok= value.
    const std::string before = (it.with.empty() ? "" : it.with + " ") + it.key + (it.ok.empty() ? "1" : it.ok.front());
    // Only where the reader reads on after it: a key of no reader after it must stop (an item
    // that prints and returns, or one that takes the rest of the line, shows no key).
    if (run_item(d, before).stopped || taken_after(d, before, "QQPROBE=1")) continue;
    for (const std::string& v : values)
      if (taken_after(d, before, key + v)) return true;
  }
  return false;
}

// The value a declared default stands for, from the start of its text ("28", "0: not given",
// "blank" for the empty value); the text itself where it names no value ("none", "all").
std::string default_value(const std::string& def) {
  std::string v = def;
  // "10.0; 8.0": the values of a list item.
  for (std::size_t at = v.find("; "); at != std::string::npos; at = v.find("; ")) v.replace(at, 2, ",");
  v = v.substr(0, v.find_first_of(" :;("));
  return v == "blank" ? "" : v;
}

// Two values of an item the same: as written, or as numbers (a list number by number).
bool same_value(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const std::vector<std::string> pa = split(a, ','), pb = split(b, ',');
  if (pa.size() != pb.size()) return false;
  for (std::size_t k = 0; k < pa.size(); ++k) {
    char* ea = nullptr;
    char* eb = nullptr;
    const double x = std::strtod(pa[k].c_str(), &ea), y = std::strtod(pb[k].c_str(), &eb);
    if (pa[k].empty() || pb[k].empty() || *ea != '\0' || *eb != '\0' || x != y) return false;
  }
  return true;
}

bool is_number(const std::string& v) {
  char* e = nullptr;
  std::strtod(v.c_str(), &e);
  return !v.empty() && *e == '\0';
}

std::string stop_text(const ktr::probe::Outcome& o) {
  std::string t;
  for (const std::string& l : o.stop)
    if (!trim(l).empty()) t += (t.empty() ? "" : " / ") + trim(l);
  return t;
}

// The keys the program's sources write at the start of a text ("KEY=" after a quote and
// blanks): every key a reader compares an item with is one of them.
std::set<std::string> source_keys(const std::string& root) {
  std::set<std::string> keys;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t q = text.find('"'); q != std::string::npos; q = text.find('"', q + 1)) {
      std::size_t i = q + 1;
      while (i < text.size() && text[i] == ' ') ++i;
      if (i >= text.size() || !std::isupper(static_cast<unsigned char>(text[i]))) continue;
      std::size_t j = i;
      while (j < text.size() && j - i < 10 &&
             (std::isupper(static_cast<unsigned char>(text[j])) || std::isdigit(static_cast<unsigned char>(text[j])) ||
              text[j] == '_'))
        ++j;
      if (j >= text.size() || text[j] != '=') continue;
      const std::string key = text.substr(i, j - i + 1);
      keys.insert(key);
      // The value a text writes after the key ("FEA=VAV"), up to a quote or blank: one a reader may
      // compare the whole item with.
      std::size_t e = j + 1;
      while (e < text.size() && e - j < 12 && text[e] != '"' && text[e] != ' ' && text[e] != '\\' && text[e] != '\n') ++e;
      if (e < text.size() && (text[e] == '"' || text[e] == ' ') && e > j + 1)
        g_source_values[key].insert(text.substr(j + 1, e - j - 1));
    }
  }
  return keys;
}

// ---- One statement ----

struct Entry {
  std::string word;
  std::vector<std::string> templ;
  std::vector<std::string> help;
  std::string source;  // where the texts come from, when not from the reader's "?" and "??"
  bool no_template = false;
  // Worked out by the checks:
  std::vector<std::string> help_refused;  // keys the help text names that the reader refuses
};

// The keys a help text names at the start of its lines, in their order.
std::vector<std::string> help_keys(const Entry& e) {
  std::vector<std::string> keys;
  for (const std::string& l : e.help) {
    std::size_t at = 0;
    const std::string k = leading_key(l, e.word, at);
    if (!k.empty() && std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
    // Keys written further along a line ("X1=x,y,z X2=x,y,z", "TYP=G1: ...").
    std::istringstream in(l);
    for (std::string tok; in >> tok;) {
      const std::size_t eq = tok.find('=');
      if (eq == std::string::npos || eq == 0 || eq > 8) continue;
      const std::string key = tok.substr(0, eq + 1);
      if (!std::isupper(static_cast<unsigned char>(key[0]))) continue;
      if (!std::all_of(key.begin(), key.end() - 1, [](char c) {
            return std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '_';
          }))
        continue;
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  return keys;
}

// The template's KEY= items, in order, each occurrence after the first as "KEY=#n".
std::vector<std::string> template_items(const Entry& e) {
  std::vector<std::string> out;
  std::map<std::string, int> seen;
  if (e.no_template) return out;
  for (const std::string& l : e.templ)
    for (const std::string& k : template_keys(l)) {
      const int n = ++seen[k];
      // A key a second template line names again is that line's own, not a repetition.
      out.push_back(n == 1 ? k : k + "#" + std::to_string(n));
    }
  return out;
}

// The template keys of one template line, repeated ones as "KEY=#n" within the line.
std::vector<std::string> template_items_per_line(const Entry& e) {
  std::vector<std::string> out;
  if (e.no_template) return out;
  for (const std::string& l : e.templ) {
    std::map<std::string, int> seen;
    for (const std::string& k : template_keys(l)) {
      const int n = ++seen[k];
      const std::string name = n == 1 ? k : k + "#" + std::to_string(n);
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
  }
  return out;
}

// A declared default without a sample (same=), checked by a run without the item: an ok= value
// that stores what the line without the item stores is the reader's default, and must be the
// declared one; a declared default that is a value (a number or one of the ok= values) must
// store what the line without the item stores. Where no ok= value changes the stored records
// the records do not show the item, and nothing is checked.
template <class Fault>
void check_default(const Decl& d, const ItemDecl& it, const Fault& fault) {
  const std::string with = it.with.empty() ? "" : it.with + " ";
  // An item of the base line is in every line: there is no line without it.
  if ((" " + d.base + " ").find(" " + it.key) != std::string::npos) return;
  // The items an ok= value carries after it ("1 OLC=1") are in the line without the item too.
  const std::string& first = it.ok.empty() ? std::string() : it.ok.front();
  const std::string extras = first.find(' ') == std::string::npos ? "" : first.substr(first.find(' '));
  const auto value_of = [&](const std::string& v) { return v.ends_with(extras) ? v.substr(0, v.size() - extras.size()) : v; };
  if (run_item(d, trim(it.with + extras)).stopped) return;
  const std::string without = stored_bytes();
  const std::string declared = default_value(it.def);
  std::vector<std::string> equal;
  bool shows = false;
  for (const std::string& v : it.ok) {
    if (!v.ends_with(extras) || run_item(d, with + it.key + v).stopped) continue;
    if (stored_bytes() == without) equal.push_back(v);
    else shows = true;
  }
  if (!shows) return;
  // The declared value itself, where it is one (a number or one of the ok= values).
  const bool a_value = is_number(declared) ||
                       std::any_of(it.ok.begin(), it.ok.end(), [&](const std::string& v) { return same_value(value_of(v), declared); });
  bool declared_stores_default = false, declared_taken = false;
  if (a_value) {
    declared_taken = !run_item(d, with + it.key + declared + extras).stopped;
    declared_stores_default = declared_taken && stored_bytes() == without;
  }
  if (declared_stores_default) return;   // other values that store the same are its spellings
  for (const std::string& v : equal)
    if (!same_value(value_of(v), declared))
      fault("the line without " + it.key + " stores what " + it.key + value_of(v) + " stores: the reader's default is " +
            value_of(v) + ", not the declared \"" + it.def + "\"");
  if (declared_taken && equal.empty())
    fault(it.key + declared + " stores other records than the line without " + it.key +
          ": the reader's default is not the declared \"" + it.def + "\"");
}

// Checks the declaration of a statement against its reader; each fault as a line of faults.
void check(Entry& e, const Decl& d, const std::set<std::string>& candidates, std::vector<std::string>& faults) {
  auto fault = [&](const std::string& f) { faults.push_back(e.word + ": " + f); };
  // The setup and the base line themselves.
  {
    std::string failed;
    if (!ktr::probe::setup(d.word, d.setup, failed)) fault("a setup line stops: " + failed);
  }
  for (const std::string& s : d.samples) {
    const ktr::probe::Outcome o = run_item(d, s);
    if (o.stopped) fault("the sample line \"" + e.word + " " + line_of(d, s) + "\" stops: " + stop_text(o));
  }
  std::set<std::string> declared;
  for (const ItemDecl& it : d.items) {
    if (it.positional) continue;
    declared.insert(it.key);
    const std::string with = it.with.empty() ? "" : it.with + " ";
    for (const std::string& v : it.ok) {
      const std::string item = it.key + v;
      const ktr::probe::Outcome o = run_item(d, with + item);
      if (o.stopped && o.names(first_item(item)))
        fault("the reference lists " + it.key + " but the reader refuses " + item + ": " + stop_text(o));
      else if (!it.refuse.empty() && o.stopped)
        fault(item + " (inside the declared range " + it.range + ") stops: " + stop_text(o));
    }
    if (it.same_given) {
      const ktr::probe::Outcome none = run_item(d, it.with);
      const std::string without = stored_bytes();
      const ktr::probe::Outcome given = run_item(d, with + it.key + it.same);
      const std::string with_default = stored_bytes();
      if (none.stopped || given.stopped) {
        fault("the default check of " + it.key + " needs lines that do not stop: " + stop_text(none.stopped ? none : given));
      } else if (with_default != without) {
        fault(it.key + it.same + " stores other records than the line without " + it.key +
              ": the reader's default is not " + it.same);
      } else {
        bool seen = false;
        for (const std::string& v : it.ok) {
          if (v == it.same) continue;
          const ktr::probe::Outcome other = run_item(d, with + it.key + v);
          seen = seen || (!other.stopped && stored_bytes() != without);
        }
        if (!seen) fault("the default check of " + it.key + " sees no ok= value other than " + it.same + " in the stored records");
      }
    }
    if (!it.def.empty()) check_default(d, it, fault);
    for (const std::string& v : it.refuse) {
      const std::string item = it.key + v;
      const ktr::probe::Outcome o = run_item(d, with + item);
      if (!o.stopped) fault(item + " (outside the declared range " + it.range + ") is taken without a stop");
    }
  }
  // Every key the reader takes is declared: the keys of the sources, the help text and the
  // template, each tried with the probe values.
  std::set<std::string> tried = candidates;
  for (const std::string& k : help_keys(e)) tried.insert(k);
  for (const std::string& k : template_items(e))
    if (k.find('#') == std::string::npos) tried.insert(k);
  if (d.takes_any.empty()) {
    for (const std::string& k : tried)
      if (!declared.contains(k) && takes_key(d, k)) fault("the reader takes " + k + ", which the reference lacks");
  }
  // Each template item the reader refuses, or names a second time, has the reader's spelling.
  std::map<std::string, const Spelling*> spelled;
  for (const Spelling& s : d.spell) {
    if (spelled.contains(s.templ)) fault("the spelling of " + s.templ + " is given twice");
    spelled[s.templ] = &s;
    if (s.reader != "-" && !declared.contains(s.reader))
      fault("the spelling " + s.templ + " -> " + s.reader + " names no item of the reference");
  }
  const std::vector<std::string> titems = template_items_per_line(e);
  for (const std::string& k : titems) {
    const bool repeated = k.find('#') != std::string::npos;
    const bool refused = !repeated && !declared.contains(k) && !(d.takes_any.empty() ? false : true) && !takes_key(d, k);
    const bool needs = repeated || refused;
    if (needs && !spelled.contains(k))
      fault("the template names " + k + (repeated ? " again" : ", which the reader refuses,") +
            " and the reference gives no spelling of the reader for it");
    if (!needs && spelled.contains(k)) fault("a spelling for " + k + ", which the reader takes as the template writes it");
  }
  for (const Spelling& s : d.spell)
    if (std::find(titems.begin(), titems.end(), s.templ) == titems.end())
      fault("a spelling for " + s.templ + ", which the template does not name");
  // The help text's keys that the reader refuses, for the reference.
  e.help_refused.clear();
  if (d.takes_any.empty())
    for (const std::string& k : help_keys(e))
      if (!declared.contains(k) && !takes_key(d, k)) e.help_refused.push_back(k);
}

void write_entry(std::ostream& o, const Entry& e, const Decl& d, const std::map<std::string, std::string>& notes) {
  o << "## " << e.word << "\n\n";
  if (!e.source.empty()) o << e.source << "\n\n";
  if (e.templ.empty()) {
    o << "The program prints no template line for `" << e.word << " ?`.\n\n";
  } else if (e.no_template) {
    o << "The program prints no template line for `" << e.word << " ?`; it answers:\n\n";
    for (const std::string& l : e.templ) o << "    " << l << "\n";
    o << "\n";
  } else {
    o << "Template (`" << e.word << " ?`):\n\n";
    for (const std::string& l : e.templ) o << "    " << l << "\n";
    o << "\n";
  }
  if (!d.spell.empty()) {
    o << "The template's items that the reader takes otherwise:\n\n| template | the reader takes | note |\n|---|---|---|\n";
    for (const Spelling& s : d.spell) {
      std::string t = s.templ;
      const std::size_t hash = t.find('#');
      if (hash != std::string::npos) t = t.substr(0, hash) + " (the " + (t.substr(hash + 1) == "2" ? "second" : t.substr(hash + 1) + "th") + ")";
      o << "| " << (hash != std::string::npos ? code(s.templ.substr(0, hash)) + t.substr(hash) : code(t)) << " | "
        << (s.reader == "-" ? "no such item" : code(s.reader)) << " | " << cell(s.note) << " |\n";
    }
    o << "\n";
  }
  if (!d.takes_any.empty()) o << d.takes_any << "\n\n";
  if (!d.items.empty()) {
    o << "| item | meaning | unit | default | range |\n|---|---|---|---|---|\n";
    for (const ItemDecl& it : d.items)
      // A default that no sample run confirms is the help text's word: marked so.
      o << "| " << code(it.form) << " | " << cell(it.meaning) << " | " << cell(it.unit) << " | "
        << cell(it.def.empty() || it.same_given || it.def.starts_with("none") ? it.def : it.def + " (help text)") << " | " << cell(it.range)
        << " |\n";
    o << "\n";
  }
  if (!e.help_refused.empty()) {
    o << "Keys the help text writes that this reader does not take (items of other statements, or items it names wrongly; a line with one stops):";
    for (const std::string& k : e.help_refused) o << " `" << k << "`";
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
  // statement_reference [--check [--only WORD]] --source DIR --items DECL --notes NOTES --work DIR [--out OUT]
  // statement_reference --try WORD ITEMS...: one line through its reader (for writing the
  // declarations), with what it printed and how it stopped.
  // Lines apart with "//": "--try CMPEC ID=1 GR=C35 // CMPEC PRI=".
  if (argc >= 3 && std::string_view(argv[1]) == "--try") {
    std::vector<std::string> lines(1);
    for (int k = 2; k < argc; ++k) {
      if (std::string_view(argv[k]) == "//") lines.emplace_back();
      else lines.back() += (lines.back().empty() ? "" : " ") + std::string(argv[k]);
    }
    ktr::probe::ini_all();
    for (const std::string& l : lines) {
      const std::size_t sp = l.find(' ');
      const ktr::probe::Outcome o = ktr::probe::run(l.substr(0, sp), sp == std::string::npos ? "" : l.substr(sp + 1));
      std::cout << "line: " << l << "\n";
      for (const std::string& p : o.printed) std::cout << "printed: " << p << "\n";
      for (const std::string& p : o.stop) std::cout << "stop: " << p << "\n";
      std::cout << (o.stopped ? "stopped\n" : "taken\n");
    }
    return 0;
  }
  std::map<std::string, std::string> arg;
  bool check_only = false;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--check") {
      check_only = true;
    } else if (a.starts_with("--") && k + 1 < argc) {
      arg[a.substr(2)] = argv[++k];
    } else {
      arg["bad"] = a;
    }
  }
  if (arg.contains("bad") || !arg.contains("source") || !arg.contains("items") || !arg.contains("notes") ||
      !arg.contains("work") || (!check_only && !arg.contains("out"))) {
    std::cerr << "usage: statement_reference [--check] --source PROGRAM_DIR --items ITEMS --notes NOTES "
                 "--work DIR [--out OUT]\n";
    return 2;
  }
  bool ok = true;
  const std::map<std::string, std::string> notes = read_notes(arg["notes"], ok);
  const std::map<std::string, Decl> decls = read_decls(arg["items"], ok);
  if (!ok) return 1;
  const std::set<std::string> candidates = source_keys(arg["source"]);
  const std::string out_path = arg.contains("out") ? std::filesystem::absolute(arg["out"]).string() : "";
  // The checks run in a folder of their own, with the file a file item may name.
  std::filesystem::create_directories(arg["work"]);
  std::filesystem::current_path(arg["work"]);
  {
    std::ofstream f("probe.dat");
    f << "probe\n";
  }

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
    // A reader that takes "?" for no control item answers with a warning or a stop, not with
    // a template line.
    e.no_template = e.templ.empty() || e.templ.front().find("***") != std::string::npos ||
                    e.templ.front().starts_with("(stop)");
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
    e.no_template = true;
    entries.push_back(std::move(e));
  }
  for (const ktr::StatementEntry& s : ktr::statement_table()) add(s.word, s.reader);
  for (const ktr::BroadcastEntry& b : ktr::broadcast_list()) add(b.word, b.reader);
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.word < b.word; });

  std::vector<std::string> faults;
  for (const auto& [name, text] : notes)
    if (name != "intro" && name != "read-loop" && !seen.contains(name))
      faults.push_back("the notes hold a note for " + name + ", which is no statement of the program");
  for (const auto& [name, d] : decls)
    if (!seen.contains(name)) faults.push_back("the item declarations hold " + name + ", which is no statement of the program");
  ktr::probe::ini_all();
  for (Entry& e : entries) {
    // --only WORD: the checks of one statement (the tests of the checks themselves).
    if (arg.contains("only") && e.word != arg["only"]) continue;
    const auto d = decls.find(e.word);
    if (d == decls.end()) {
      faults.push_back(e.word + ": no block of item declarations");
      continue;
    }
    check(e, d->second, candidates, faults);
  }
  for (const std::string& f : faults) std::cerr << f << "\n";
  if (!faults.empty()) {
    std::cerr << "statement_reference: " << faults.size() << " fault(s): the reference does not list what the readers take\n";
    return 1;
  }
  if (check_only) return 0;

  std::ostringstream o;
  o << "# Statement reference\n\n";
  o << "<!-- Written by tools/statement_reference.cpp from the program's statement table, the readers'\n"
       "     template lines and help texts, the item declarations of docs/statement-items.txt (checked\n"
       "     against the readers) and the notes of docs/statement-notes.md. Do not edit: `make statements`\n"
       "     writes it again (ctest docs_statement_reference says when it is stale). -->\n\n";
  if (const auto n = notes.find("intro"); n != notes.end()) o << n->second << "\n";
  o << "Contents:";
  for (std::size_t k = 0; k < entries.size(); ++k)
    o << (k ? "," : "") << " [" << entries[k].word << "](#" << anchor(entries[k].word) << ")";
  o << "; [words of the read loop](#words-of-the-read-loop).\n\n";
  for (const Entry& e : entries) write_entry(o, e, decls.at(e.word), notes);
  o << "## Words of the read loop\n\n";
  if (const auto n = notes.find("read-loop"); n != notes.end()) o << n->second;

  const std::string text = o.str();
  std::ofstream out(out_path, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "statement_reference: cannot write " << out_path << "\n";
    return 1;
  }
  return 0;
}
