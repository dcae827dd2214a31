// The read loop: every line of the input files is skipped, handled as a preprocessor word
// (DATAV, PRI=ON, PRI=OF, CLEAR, PREFI, INCDF, HEADL), copied to the version-filtered copy,
// or handed to the statement dispatch.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/run_exit.h"
#include "platform/units.h"
#include "program/common/design_parameters.h"
#include "program/drivers/dispatch.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"

namespace ktr {

namespace {

void print_free(MessBuf& mb, int k, std::string_view text) {
  mb.set(k, " ", text);
}

// True when a and b name one file: the same absolute name, or one file reached two ways.
bool same_file(const std::string& a, const std::string& b) {
  if (plat::abs_path(a) == plat::abs_path(b)) return true;
  std::error_code ec;
  return plat::file_exists(a) && plat::file_exists(b) && std::filesystem::equivalent(a, b, ec);
}

// The files INCDF lines of the main input name, as INCDF would open them (PREFI followed).
// The main input is read once more on the copy unit, which is free until the copy opens.
std::vector<std::string> incdf_names(const RunInfo& ri) {
  std::vector<std::string> names;
  if (OPEN_SEQ(COPY_UNIT, ri.input_name.view(), "FORMATTED", "OLD") != 0) return names;
  std::string prefix, line;
  while (plat::unit_read_line(COPY_UNIT, line, ITEM_LEN) == 0) {
    std::string words[2];
    std::size_t i = 0;
    for (std::string& w : words) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') w.push_back(line[i++]);
    }
    std::string word = words[0].substr(0, 6);
    UPCASE_KEY(6, std::span<char>(word.data(), word.size()));
    if (word == "PREFI") prefix = words[1];
    if (word != "INCDF" || words[1].empty()) continue;
    names.push_back(prefix.empty() ? PATH_ABS(std::string_view(words[1])) : prefix + words[1]);
  }
  plat::unit_close(COPY_UNIT);
  return names;
}

// A version-filtered copy must not replace a file the run reads: an INCDF file read so far
// or one that a later INCDF line of the main input names. (The main input is open while
// the copy opens, and so refused as a file in use.)
void refuse_input_as_copy(const RunInfo& ri, const std::string& copy) {
  std::vector<std::string> inputs = ri.inputs_read;
  for (std::string& n : incdf_names(ri)) inputs.push_back(std::move(n));
  for (const std::string& in : inputs) {
    if (!same_file(copy, in)) continue;
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : DATAV copy file is an input file of this run : ", copy);
    ERROR_STOP(2);
  }
}

void datav(RunInfo& ri, InputLine& il) {
  MessBuf& mb = mess_buf();
  const Item& it2 = il.items(2);
  const std::size_t len = it2.len_trim();
  if (len == 1) ri.letter = it2[0];
  else if (len == 2 && it2[0] == '#') ri.letter = it2[1];
  mb.blank(1);
  mb.set(2, " Kestrun execution starts, data version ", std::string_view(&ri.letter, 1));
  MESS_PRI(2);
  if (il.count >= 3) {
    ri.copy_name.assign(il.items(3).view());
    if (plat::unit_is_open(COPY_UNIT)) plat::unit_close(COPY_UNIT);
    refuse_input_as_copy(ri, ri.copy_name.str());
    if (OPEN_SEQ(COPY_UNIT, ri.copy_name.view(), "FORMATTED", "NEW") != 0) {
      mb.set(2, " ***ERROR : could not open file : ", ri.copy_name.view());
      ERROR_STOP(2);
    }
  }
}

void copy_step(RunInfo& ri, InputLine& il) {
  std::string out(il.line.raw());
  const std::size_t len = len_trim(out);
  const std::size_t hash = out.find('#');
  if (hash != std::string::npos) {
    std::size_t end = hash + 1;
    while (end < out.size() && out[end] != ' ') ++end;
    const std::string_view letters = std::string_view(out).substr(hash + 1, end - hash - 1);
    if (letters.find(ri.letter) == std::string_view::npos) return;
    // The "#", its letters and the one blank after them go; the rest moves left.
    out.erase(hash, std::min(end + 1, out.size()) - hash);
    out.resize(il.line.size(), ' ');
  }
  const int ios = plat::unit_write_line(COPY_UNIT, std::string_view(out).substr(0, len));
  if (ios != 0) WRITE_ERR(COPY_UNIT, 0, ios, "DATAV copy of the input");
}

void incdf(RunInfo& ri, InputLine& il) {
  MessBuf& mb = mess_buf();
  std::string name;
  if (ri.include_prefix.is_blank()) {
    name = PATH_ABS(il.items(2).view());
  } else {
    name = std::string(ri.include_prefix.view()).append(il.items(2).view());
  }
  const Name entry(name);
  for (int i = 0; i < ri.open_count; ++i) {
    if (ri.open_inputs[static_cast<std::size_t>(i)] == entry) {
      mb.set(2, " ***ERROR : input file loop ? : ", name);
      ERROR_STOP(2);
    }
  }
  if (ri.open_count >= MAX_INPUT_FILES) {
    mb.set(2, " ***ERROR : INCDF files nested deeper than 31 levels : ", name);
    ERROR_STOP(2);
  }
  // Only a file that has an end is read: a pipe without a writer would block the open, a
  // folder or a socket gives no lines. A character device is read when it may be.
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
      !(S_ISCHR(st.st_mode) && ::access(name.c_str(), R_OK) == 0)) {
    mb.set(2, " ***ERROR : could not open file : ", name);
    mb.set(3, S_ISDIR(st.st_mode) ? "    it is a folder, not a file"
                                  : "    it is not a regular file (a pipe, a socket or a device)");
    ERROR_STOP(3);
  }
  const int unit = input_unit_for(ri.open_count + 1);
  if (OPEN_SEQ(unit, name, "FORMATTED", "OLD") > 0) {
    mb.set(2, " ***ERROR : could not open file : ", name);
    if (open_refusal().empty()) ERROR_STOP(2);
    mb.set(3, "    " + open_refusal());
    ERROR_STOP(3);
  }
  mb.blank(1);
  mb.set(2, " additional input file opened : ", name);
  MESS_PRI(2);
  ri.open_inputs[static_cast<std::size_t>(ri.open_count)] = entry;
  ri.lines_read[static_cast<std::size_t>(ri.open_count)] = 0;
  ri.inputs_read.push_back(name);
  ++ri.open_count;
  ri.current_input = entry;
  ri.input_unit = unit;
}

void headl(InputLine& il) {
  // The heading keeps its blanks: it is taken from the raw line, not from the items.
  const std::string_view line = il.copy.raw();
  const std::size_t l_pos = line.find('L');
  const std::size_t start = l_pos == std::string_view::npos ? 0 : l_pos + 1;
  std::size_t first = std::string_view::npos;
  for (std::size_t i = start; i < start + 10 && i < line.size(); ++i) {
    if (line[i] != ' ') {
      first = i;
      break;
    }
  }
  if (first == std::string_view::npos) return;
  il.items(2).assign(line.substr(first));
  HEADL_DMA(il.count, il.items, ITEM_LEN);
}

// Removes the data-version items of a statement; false when the line does not apply to the
// current data version.
bool data_version_filter(const RunInfo& ri, InputLine& il) {
  if (il.count < 2) return true;
  int k = 2;
  while (k <= il.count) {
    Item& it = il.items(k);
    if (it[0] != '#') {
      ++k;
      continue;
    }
    if (ri.letter == ' ') {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR met reading input: ");
      mb.set(3, "    data version sign # is found but no data version is given");
      mb.set(4, "    please remove data version sign # from all data lines, or");
      mb.set(5, "    give wanted data version by DATAV #x statement");
      ERROR_STOP(5);
    }
    const std::size_t len = it.len_trim();
    if (len > 1 && it.raw().substr(1, len - 1).find(ri.letter) == std::string_view::npos)
      return false;
    for (int j = k; j < il.count; ++j) il.items(j) = il.items(j + 1);
    il.items(il.count).blank();
    --il.count;
  }
  return true;
}

// The first input line of the run with text past its declared length: named, since that
// text is not read.
void name_cut_line(RunInfo& ri, const InputLine& il) {
  if (ri.long_line_named) return;
  const std::string_view kept = il.line.raw();
  // Past a comment character the rest of the line is not read anyway.
  if (kept.find_first_of("!%") != std::string_view::npos) return;
  ri.long_line_named = true;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***WARNING : text after column 164 of an input line is not read, input file : ");
  mb.set(3, "    ", ri.current_input.view());
  mb.set(4, kept);
  mb.set(5, "    the line is read up to column 164 (a later line cut so is not named)");
  MESS_PRI(5);
  ++ri.warnings;
}

// An item with an unclosed double quote takes the rest of its line: what followed a blank
// in it would otherwise be items of their own, and is named.
void name_unclosed_quote(RunInfo& ri, const InputLine& il) {
  for (int k = 2; k <= il.count; ++k) {
    const std::string_view it = il.items(k).view();
    if (std::count(it.begin(), it.end(), '"') % 2 == 0) continue;
    const std::size_t open = it.find('"');
    const std::size_t gap = it.find_first_of(" \t", open);
    if (gap == std::string_view::npos) continue;
    const std::size_t rest = it.find_first_not_of(" \t", gap);
    if (rest == std::string_view::npos) continue;
    MessBuf& mb = mess_buf();
    const std::string head =
        " ***WARNING : unclosed double quote in " + std::string(il.word.view()) + " item : ";
    mb.set(2, head, it);
    mb.set(3, "    the rest of the line is read as part of this item, not as items : ",
           it.substr(rest));
    MESS_PRI(3);
    ++ri.warnings;
  }
}

[[noreturn]] void end_of_main_input(RunInfo& ri) {
  MessBuf& mb = mess_buf();
  if (!ri.copy_name.is_blank()) {
    mb.blank(1);
    mb.set(2, " new input file created: ", ri.copy_name.view());
    mb.set(3, " no other actions have been executed");
    mb.set(4, " Kestrun execution finished");
    MESS_PRI(4);
    const int ios = plat::unit_close(COPY_UNIT);
    if (ios != 0) CLOSE_ERR(COPY_UNIT, ri.copy_name.view(), ios, "DATAV copy of the input");
    plat::end_run(EXIT_NORMAL);
  }
  if (design_mode() == -1 && stat_counts().decas > 0) {
    mb.blank(1);
    print_free(mb, 2, "Comment: the input-file contains DECAS statement(s) ");
    print_free(mb, 3, "         but no EXECD statement defining a code check key ");
    print_free(mb, 4, "         to start execution without code check, use EXECD ");
    print_free(mb, 5, "         to start execution with    code check, use EXECD DM=V/S/A ");
    print_free(mb, 6, "         the EXECD-statement should be placed at the end of the main inp-file ");
    print_free(mb, 7, "         see User Manual and examples provided for reference");
    MESS_PRI(7);
  }
  RUN_END(ri.letter);
}

}  // namespace

void READ_LOOP() {
  RunInfo& ri = run_info();
  InputLine& il = input_line();
  MessBuf& mb = mess_buf();
  std::string record;
  record.reserve(2 * ITEM_LEN);
  for (;;) {
    bool cut = false;
    const int ios = plat::unit_read_line(ri.input_unit, record, ITEM_LEN, cut);
    if (ios < 0) {
      plat::unit_close(ri.input_unit, plat::CloseStatus::Keep);
      if (ri.input_unit == INPUT_UNIT) end_of_main_input(ri);
      --ri.open_count;
      ri.input_unit = input_unit_for(ri.open_count);
      ri.current_input = ri.open_inputs[static_cast<std::size_t>(ri.open_count - 1)];
      continue;
    }
    if (ios > 0) {
      std::string text = " ***READ error occurred during read of input file, status :";
      plat::put_list_int(text, ios);
      mb.set(2, " ", text);
      mb.set(3, "    input file : ", ri.current_input.view());
      ERROR_STOP(3);
    }
    // The line's place, for the stops of its handling (its statement's included).
    int& line_no = ri.lines_read[static_cast<std::size_t>(std::max(ri.open_count, 1) - 1)];
    const StatementPlace place(++line_no);
    il.line.assign(record);
    if (ri.echo) {
      mb.set(1, il.line.raw());
      MESS_PRI(1);
    }
    if (cut) name_cut_line(ri, il);
    if (il.line.is_blank()) continue;
    il.copy = il.line;
    LINE_SPLIT(il.line.raw(), il.items, il.count);
    if (il.count == 0) continue;
    il.word.assign(il.items(1).raw().substr(0, 6));
    UPCASE_KEY(6, il.word.span());
    const Word6& w = il.word;
    if (w == "!" || w == "%") continue;
    if (w == "DATAV" && il.count >= 2) {
      datav(ri, il);
      continue;
    }
    if (!ri.copy_name.is_blank()) {
      copy_step(ri, il);
      continue;
    }
    if (w == "PRI=ON") {
      ri.echo = true;
    } else if (w == "PRI=OF") {
      ri.echo = false;
    } else if (w == "CLEAR") {
      INI_ALL();
    } else if (w == "PREFI") {
      ri.include_prefix.assign(il.items(2).raw());
    } else if (w == "INCDF") {
      incdf(ri, il);
    } else if (w == "HEADL") {
      headl(il);
    } else if (data_version_filter(ri, il)) {
      name_unclosed_quote(ri, il);
      DISPATCH(il.word, il.count, il.items, ITEM_LEN);
    }
  }
}

}  // namespace ktr
