// ABAFILE_OPE, ABAFI_OPEN, ELREC_ABA, ABAQUS_READLINE_DA and ABAFILE_CLO: the .aba file
// copied into the .abq file and indexed.
#include "program/feresults/aba_file.h"

#include <algorithm>
#include <cstring>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_source.h"
#include "program/feresults/rfile.h"
#include "program/common/olc_source.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

// Holds one .aba file at a time: ABAFILE_OPE fills it and the other routines read it, so opening
// another file replaces the index and the record length together.
AbaState g_aba;

// The 110 lines of each instance met before its first 120 line, in file order (ELREC_ABA
// moves them into ABA_ELREC).
std::vector<std::vector<std::int32_t>> g_element_lines;

std::string read_buffer;   // one record of the .abq file

// Stops the copy at line `line` of the .aba file.
[[noreturn]] void file_stop(std::string_view what, long long line, std::string_view text) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in ABAQUS Result File (.aba) : ", what);
  mb.set(3, "    file : ", g_aba.aba_name);
  if (line > 0) {
    mb.set(4, (plat::Line() << plat::A("    line ") << plat::I(0, line) << plat::A(" : ")).str(), trimmed(text));
    ERROR_STOP(4);
  }
  ERROR_STOP(3);
}

// The first free-format token of a text: leading blanks dropped, up to a blank or comma.
std::string_view first_token(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  s = s.substr(b);
  // Without a blank or comma, find_first_of gives npos and substr takes the whole rest. A text
  // that starts with a comma gives an empty token.
  return s.substr(0, s.find_first_of(" ,"));
}

// A record's line as stored: LRECL characters (the .abq record), blank-padded.
std::string_view record_text(int record) {
  // The buffer is shared, so the returned view holds only until the next call. It takes LRECL
  // characters, fewer than the stored record has, and the last bytes of the record stay unread.
  read_buffer.assign(static_cast<std::size_t>(g_aba.lrecl), ' ');
  const int st = plat::unit_read_rec(ABQ_UNIT, record, read_buffer.data(), read_buffer.size());
  if (st != 0) READ_ERR(ABQ_UNIT, record, st, "ABAQUS_READLINE_DA");
  return read_buffer;
}

// Needs date_line to be set. The pairs are 1-based, inclusive columns of the date text, joined in
// the order listed, which gives 2 + 2 + 1 + 3 + 4 = 12 characters.
void register_file(std::string_view name) {
  Item doc;
  const std::string_view date = g_aba.date_line.raw().substr(6);   // the date text behind "DATE: "
  std::string rev;
  for (auto [from, to] : {std::pair{9, 10}, {5, 6}, {7, 7}, {44, 46}, {47, 50}})
    rev.append(date.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
  file_row_field(doc, FILE_TYPE_COL, FILE_TYPE_LEN, "ABAQUS RESULT FILE");
  file_row_field(doc, FILE_DATE_COL, FILE_DATE_LEN, rev);
  file_row_add(doc.raw(), PATH_ABS(name));
}

}  // namespace

AbaState& aba_state() { return g_aba; }

long long aba_line_of(int record) {
  const auto& s = g_aba.skipped_after;
  const auto skipped = std::lower_bound(s.begin(), s.end(), record) - s.begin();
  return 3LL + record + static_cast<long long>(skipped);
}

void aba_record_stop(std::initializer_list<std::string_view> lines, int record) {
  MessBuf& mb = mess_buf();
  int k = 1;
  for (std::string_view l : lines) mb.set(++k, l);
  mb.set(++k, "    file : ", g_aba.aba_name);
  std::string text;
  if (record >= 1 && record <= g_aba.nrec && g_aba.abq_open) {
    // Reads into its own buffer and not through record_text, whose READ_ERR would take the place
    // of the caller's message. If this read fails, the line number is printed without the text.
    text.assign(static_cast<std::size_t>(g_aba.lrecl), ' ');
    if (plat::unit_read_rec(ABQ_UNIT, record, text.data(), text.size()) != 0) text.clear();
  }
  mb.set(++k, (plat::Line() << plat::A("    line ") << plat::I(0, aba_line_of(record)) << plat::A(" : ")).str(),
         trimmed(text));
  ERROR_STOP(k);
}

namespace {
[[noreturn]] void item_stop(const Items& items, int k, int record, std::string_view kind) {
  const std::string what = (plat::Line() << plat::A(" ***ERROR: item ") << plat::I(0, k) << plat::A(" of a line of the .aba file is ")
                                         << plat::A(kind) << plat::A(" : ") << plat::A(trimmed(items(k).raw())))
                               .str();
  aba_record_stop({what}, record);
}
}  // namespace

std::int32_t aba_int(const Items& items, int k, int record) {
  const Item& it = items(k);
  long long v = 0;
  // The value is read into 64 bits so that a number beyond the 32-bit range is caught and not cut
  // off. item_stop does not return, so the cast below sees only values in range.
  if (it.is_blank() || !read_int_field(it.raw(), ITEM_LEN, v) || v < INT32_MIN || v > INT32_MAX)
    item_stop(items, k, record, it.is_blank() ? "missing, a whole number expected" : "not a whole number");
  return static_cast<std::int32_t>(v);
}

float aba_real(const Items& items, int k, int record) {
  const Item& it = items(k);
  float v = 0.0f;
  if (it.is_blank() || !read_real_field(it.raw(), ITEM_LEN, v))
    item_stop(items, k, record, it.is_blank() ? "missing, a number expected" : "not a number");
  return v;
}

int aba_first_record(int inst) { return g_aba.index[static_cast<std::size_t>(inst - 1)][0]; }
// The last record is the one before the next instance starts, or nrec for the last instance, so
// nrec must be set first. Instances starting at records 1 and 501 of 900 end at 500 and 900.
int aba_last_record(int inst) {
  return inst < static_cast<int>(g_aba.index.size()) ? g_aba.index[static_cast<std::size_t>(inst)][0] - 1 : g_aba.nrec;
}

int ABAQUS_READLINE_DA(int record, Items& items) {
  // A record number out of range and a closed .abq file are both reported as a read past the end.
  if (record < 1 || record > g_aba.nrec || !g_aba.abq_open)
    READ_ERR(ABQ_UNIT, record, plat::IOS_PAST_END, "ABAQUS_READLINE_DA");
  const std::string_view line = record_text(record);
  int count = 0;
  std::size_t at = 0;
  // Status 1 is a character that is not allowed, with its 0-based position in at; status 2 is too
  // many items. Both end the run.
  const int st = line_split_status(line, items, count, at);
  if (st == 1)
    aba_record_stop({(plat::Line() << plat::A(" ***ERROR: a line of the .aba file holds a character that is not allowed, column ")
                                   << plat::I(0, static_cast<long long>(at) + 1))
                         .str()},
                    record);
  if (st == 2) aba_record_stop({" ***ERROR: a line of the .aba file holds more than 30 items"}, record);
  return count;
}

void ABAFILE_CLO() {
  plat::unit_close(ABQ_UNIT);
  // With the flag down, ABAQUS_READLINE_DA stops and aba_record_stop leaves out the line text, so
  // neither reads from the closed unit.
  g_aba.abq_open = false;
}

// Reads three header lines, then copies the data lines to the .abq file while noting where each
// instance and its element, node and set lines begin. The tables follow in order of need:
// ABAFI_OPEN reads the counts back from the copy, and ELREC_ABA uses those counts.
void ABAFILE_OPE() {
  AbaState& s = g_aba;
  FeModel& m = fe_model();
  MessBuf& mb = mess_buf();
  const std::string name = aba_file_name();
  s.aba_name = name;
  s.date_line = "DATE: ";
  s.ver_line = "ABAQUS VER.: ";
  // These lists grow by appending, so the entries of a file opened earlier must go first.
  s.index.clear();
  s.skipped_after.clear();
  g_element_lines.clear();
  int n = 0;

  if (const int ios = OPEN_SEQ(ABA_UNIT, name, "FORMATTED", "OLD"); ios != 0)
    stop_with_lines({" ***ERROR : ABAQUS Result File (.aba) could not be opened : " + name,
                label_list("    open status (IOSTAT) :", ios) + "  " + plat::iostat_text(ios)});
  std::string line;
  long long lineno = 0;
  // Gives false at the end of the file, a negative status; a positive status ends the run. lineno
  // counts the lines already read, so a failed read is reported at lineno + 1.
  auto next_line = [&](std::size_t len) {
    const int st = plat::unit_read_line(ABA_UNIT, line, len);
    if (st > 0) READ_ERR(ABA_UNIT, lineno + 1, st, "ABAFILE_OPE");
    if (st == 0) ++lineno;
    return st == 0;
  };
  if (!next_line(0)) file_stop("the file is empty", 0, "");
  long long lrecl = 0;
  // Only the first 4 columns count: a line starting "80, 5" is cut to "80, " and gives "80".
  const std::string_view head = first_token(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 4)));
  if (head.empty() || !read_int_field(head, 4, lrecl))
    file_stop("line 1 must give the record length LRECL in its first 4 characters", lineno, line);
  if (lrecl < 1 || lrecl > ITEM_LEN)
    file_stop(label_list("the record length LRECL of line 1 must lie in 1 to 164, found", lrecl), lineno, line);
  s.lrecl = static_cast<int>(lrecl);
  if (!next_line(0)) file_stop("the file ends before its date line (line 2)", 0, "");
  // The 6-character label and 158 characters make 164; for the version line below it is 13 + 151.
  s.date_line = "DATE: " + line.substr(0, std::min<std::size_t>(line.size(), 158));
  if (!next_line(0)) file_stop("the file ends before its version line (line 3)", 0, "");
  s.ver_line = "ABAQUS VER.: " + line.substr(0, std::min<std::size_t>(line.size(), 151));

  if (s.abq_open) ABAFILE_CLO();
  // The record length is given in 4-byte units. LRECL 80 gives 21 units, or 84 bytes, and so does
  // LRECL 83: a record is 1 to 4 bytes longer than LRECL.
  if (OPEN_DA(ABQ_UNIT, "", "UNFORMATTED", "SCRATCH", s.lrecl / 4 + 1) != 0)
    stop_with_lines({"Direct access file (.abq) could not be created", "  please contact program responsible"});
  s.abq_open = true;

  // The copy: one record per data line, indexed as it goes, written in batches of records.
  const std::size_t recl = 4 * static_cast<std::size_t>(s.lrecl / 4 + 1);
  constexpr int kBatch = 4096;
  std::string batch;
  batch.reserve(recl * kBatch);
  int batch_first = 1, in_batch = 0;
  // batch_first is the number of the first record still waiting, so it moves on by the count
  // written. The early return covers the last flush when the number of records is a multiple of
  // kBatch.
  auto flush = [&] {
    if (in_batch == 0) return;
    if (const int st = plat::unit_write_recs(ABQ_UNIT, batch_first, batch.data(), static_cast<std::size_t>(in_batch)); st != 0)
      WRITE_ERR(ABQ_UNIT, batch_first, st, "ABAFI_OPEN");
    batch.clear();
    batch_first += in_batch;
    in_batch = 0;
  };
  while (next_line(static_cast<std::size_t>(s.lrecl))) {
    const std::string_view key = std::string_view(line).substr(0, 3);
    if (key == "999") {
      // The line gets no record. The entry is the number of records before it, which aba_line_of
      // compares with.
      s.skipped_after.push_back(n);
      continue;
    }
    // Keeps n + 1 within 32 bits; ABAFI_OPEN forms such a number for the 101 line.
    if (n == INT32_MAX - 1) file_stop("the file holds more data lines than a run can index", lineno, line);
    ++n;
    batch.append(line);
    // Fills the record up so that the next line starts at a multiple of recl in the batch. The
    // subtraction needs a line no longer than recl.
    batch.append(recl - line.size(), '\0');
    if (++in_batch == kBatch) flush();
    const bool k100 = key == "100", k110 = key == "110", k120 = key == "120", k300 = key == "300";
    if (k100) {
      if (static_cast<int>(s.index.size()) == ABA_MAX_INSTANCES)
        file_stop(label_list("the file holds more instances (KEY=100) than a run can hold, at most", ABA_MAX_INSTANCES),
                  lineno, line);
      // The columns are the instance's first record and its first 110, 120 and 300 records.
      // Records count from 1, so 0 means not met. g_element_lines grows in step, so one position
      // serves both lists.
      s.index.push_back({n, 0, 0, 0});
      g_element_lines.emplace_back();
      continue;
    }
    if (!k110 && !k120 && !k300) continue;
    if (s.index.empty()) file_stop("a model line comes before the first instance line (KEY=100)", lineno, line);
    AbaIndexRow& row = s.index.back();
    const int col = k110 ? 1 : k120 ? 2 : 3;
    if (row[static_cast<std::size_t>(col)] == 0) row[static_cast<std::size_t>(col)] = n;
    // The first 120 line ends the collection: a 110 line after it is copied but not listed as an
    // element.
    if (k110 && row[2] == 0) g_element_lines.back().push_back(n);
  }
  // The records still waiting must be on the .abq file before ABAFI_OPEN reads them back.
  flush();
  s.nrec = n;
  const int nsup = static_cast<int>(s.index.size());
  if (nsup < 1)
    stop_with_lines({" ***ERROR : could not find first level superelements", "            the result file is closed"});
  for (int i = 1; i <= nsup; ++i) {
    const AbaIndexRow& row = s.index[static_cast<std::size_t>(i - 1)];
    // An instance without 110 or 120 lines ends the run, while missing 300 lines only bring a
    // warning in ABAFI_OPEN.
    if (row[1] == 0)
      stop_with_lines({label_int("***ERROR: No element data (for supported elements) found for instance (superelement) number: ",
                            6, i)});
    if (row[2] == 0) stop_with_lines({label_int("***ERROR: No node data found for instance (superelement) number", 6, i)});
  }

  m.nsup = nsup;
  m.current = 0;
  ABAFI_OPEN();
  plat::unit_close(ABA_UNIT);

  fe_size_tables("ABAFILE_OPE");
  // Must follow ABAFI_OPEN, which puts the element counts into column 3 of supel.
  ELREC_ABA();
  set_olc_model_source(&fe_model_source());
  SUPELM_ABA(1);
  ELSET_ABA(1);

  const AbafiNames& a = abafi_names();
  mb.blank(1);
  mb.set(2, " opened ABAQUS Results Interface File (.aba) : ");
  mb.set(3, " PRE=", a.prefix.view());
  mb.set(4, " FNM=", s.fnm.view());
  mb.set(5, " SUF=", a.suffix.raw());
  MESS_PRI(5);
  mb.blank(1);
  mb.set(2, " ODB(ABA)-file CHARACTERISTICS : ");
  mb.set(3, s.date_line.raw());
  mb.set(4, s.ver_line.raw());
  MESS_PRI(4);
  register_file(name);
  print_text({"", " some key data for stored first level superelements :", " sup : instance(super element) number",
              " nel : number of elements", " nod : number of nodes", " nlc : number of loadcases",
              "     sup     nel     nod     nlc"});
  for (int r = 1; r <= nsup; ++r) {
    plat::Line l;
    for (int c = 2; c <= 5; ++c) l << plat::I(8, m.supel.at(r, c));
    mb.set(1, l.str());
    MESS_PRI(1);
  }
}

// Fills one supel row per instance: column 2 from the 100 line, columns 3 to 5 (elements, nodes,
// load cases) from the 101 line and columns 7 and 8 from the first 300 line. The counts are
// checked against the instance's records, because later steps size and address by them.
void ABAFI_OPEN() {
  AbaState& s = g_aba;
  FeModel& m = fe_model();
  MessBuf& mb = mess_buf();
  const int nsup = static_cast<int>(s.index.size());
  m.supel.allocate(nsup, FE_SUPEL_COLS, "ABAFI-ISEL");
  Items items;
  for (int i = 1; i <= nsup; ++i) {
    const AbaIndexRow& row = s.index[static_cast<std::size_t>(i - 1)];
    std::int32_t* sup = m.supel.row(i);
    ABAQUS_READLINE_DA(row[0], items);
    sup[1] = aba_int(items, 2, row[0]);
    const int r101 = row[0] + 1;
    // The 101 line must directly follow the 100 line. The range test comes first so that the next
    // instance's line is not read in its place; the read then replaces items with the 101 line.
    if (r101 > aba_last_record(i) || (ABAQUS_READLINE_DA(r101, items), items(1) != "101"))
      stop_with_lines({" ***ERROR: Mapping (RSEL) error for .abq file when reading ISEL data."});
    for (int c = 3; c <= 5; ++c) {
      sup[c - 1] = aba_int(items, c - 1, r101);
      if (sup[c - 1] < 0) aba_record_stop({" ***ERROR: a count of the instance line (KEY=101) is negative"}, r101);
    }
    // Every node takes 1 + NLC lines: the counts must fit the records the instance holds.
    const long long node_lines = static_cast<long long>(sup[3]) * (static_cast<long long>(sup[4]) + 1);
    // Both ends count: records 101 to 400 give 300. With 60 nodes and 4 load cases, node_lines is
    // 60 * 5 = 300 and passes the first test below, but a first node line at record 150 would end
    // at 449, past 400, and stops the run.
    const long long span = static_cast<long long>(aba_last_record(i)) - row[0] + 1;
    if (sup[2] > span)
      aba_record_stop({" ***ERROR: the counts of the instance line (KEY=101) do not fit the lines of the instance"}, r101);
    // More node lines than the instance holds (a wrong count of load cases, most often) is
    // the mapping error of the node lines.
    if (node_lines > span || (sup[3] > 0 && row[2] + node_lines - 1 > aba_last_record(i)))
      aba_record_stop({" ***ERROR: Mapping (RSEL) error for .abq file when reading node data."}, r101);
    if (row[3] > 0) {
      ABAQUS_READLINE_DA(row[3], items);
      sup[6] = aba_int(items, 2, row[3]);
      sup[7] = aba_int(items, 3, row[3]);
      if (sup[6] < 0 || sup[7] < 0 || sup[6] > span || sup[7] > span)
        aba_record_stop({" ***ERROR: the counts of the element-set line (KEY=300) do not fit the lines of the instance"},
                        row[3]);
    } else {
      mb.set(1, " ***Warning: No element set found on file. KEY=300");
      MESS_PRI(1);
      ++run_info().warnings;
    }
  }
}

// Joins the element record numbers of all instances into one list. Instance i takes positions
// elrec_start[i-1] up to, but not including, elrec_start[i]; counts of 3 and 5 give the starts 0,
// 3 and 8.
void ELREC_ABA() {
  AbaState& s = g_aba;
  FeModel& m = fe_model();
  const int nsup = static_cast<int>(s.index.size());
  s.elrec.clear();
  s.elrec_start.assign(static_cast<std::size_t>(nsup) + 1, 0);
  std::size_t total = 0;
  for (int i = 1; i <= nsup; ++i) {
    s.elrec_start[static_cast<std::size_t>(i - 1)] = total;
    total += static_cast<std::size_t>(m.supel.at(i, 3));
  }
  s.elrec_start[static_cast<std::size_t>(nsup)] = total;
  try {
    s.elrec.reserve(total);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "ABAFILE_OPE-4");
  }
  for (int i = 1; i <= nsup; ++i) {
    const std::vector<std::int32_t>& lines = g_element_lines[static_cast<std::size_t>(i - 1)];
    const int nel = m.supel.at(i, 3);
    // The starts were summed from the announced counts, so one differing list would shift the
    // elements of each later instance.
    if (static_cast<int>(lines.size()) != nel)
      aba_record_stop({label_int(" ***ERROR: the element lines (KEY=110) of instance", 6, i),
                       (plat::Line() << plat::A("    before its first node line: ") << plat::I(0, static_cast<long long>(lines.size()))
                                     << plat::A(", announced by its KEY=101 line: ") << plat::I(0, nel))
                           .str()},
                      s.index[static_cast<std::size_t>(i - 1)][0] + 1);
    s.elrec.insert(s.elrec.end(), lines.begin(), lines.end());
  }
  // elrec now holds the numbers. The lists are filled again only by ABAFILE_OPE, so this routine
  // runs once per opened file.
  g_element_lines.clear();
  g_element_lines.shrink_to_fit();
}

}  // namespace ktr
