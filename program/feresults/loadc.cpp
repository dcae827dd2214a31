// LOADC_DMA, LOADC_CRE with LOADC_RSUM and LOADC_NAME, OLC_LIST, OLC_POS and ALC_COLUMN.
#include "program/feresults/loadc.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <unordered_map>

#include "platform/edit.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/rfile.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

// LOADC_CRE checks the largest OLC number against this limit before it sizes OLC_POS, which has an
// entry for each number up to the largest, so the limit also bounds that table.
constexpr int kMaxOlc = 99999;

StatTable<LoadcLcRow> g_lc("LOADC_DMA");   // LOADC_LC
// LOADC_CRE copies these to the front of LOADC_TAB, ahead of the records expanded from the LC
// rows, so they take the lower positions and load columns.
std::vector<LoadcRec> g_explicit;         // the records the statements stored (ALC=, OLC=)
// Counts LC= items and stored explicit records together. Zero is what makes LOADC_CRE turn every
// result case of the file into an OLC.
int g_requests = 0;
int g_print = 0;

std::vector<LoadcRec> g_tab;              // LOADC_TAB after LOADC_CRE
OlcList g_list;                           // OLC_LIST and OLC_POS
OlcCounters g_counters;
// Sorted, with one entry for each number and no number below 1. The binary search of ALC_COLUMN
// and the indexing in LCOL both rely on this.
std::vector<std::pair<int, int>> g_alc_column;   // (ALC, first column), ordered by ALC
std::vector<std::int32_t> g_lcol;                 // LCOL: ALC_COLUMN as a dense table
bool g_lcol_stale = false;                        // LOADC_CRE ran since LCOL was built

// Both halves pass through 32 unsigned bits, so a negative b cannot spread its sign over the half
// that holds a: (1, -1) gives 0x00000001FFFFFFFF.
std::uint64_t pair_key(int a, int b) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

constexpr std::string_view kHelp[] = {
    "",
    " LOADC data statement syntax:",
    " Purpose : define wanted analysis external loadcases (ALC)",
    "           and their OLC-Nos.",
    "   RN=nr       : run no.",
    "   LC=i        : ALC-no. |i|  is wanted, OLC-no.=ALC-no.",
    "   LC=i1-i2    : ALC-Nos |i1-i2| wanted, OLC-Nos=ALC-Nos",
    "   LC=i1-i2,j1 : ALC-Nos |i1-i2| wanted, OLC-no.=|j1,j1+1,..|",
    "   Or",
    "   ALC=i       : wanted analysis external loadcase No.",
    "   OLC=j       : wanted OLC number",
    "",
    "   LB=         : loadcase description",
    "   PRI=        : order a table of wanted loadcases",
    " Help text :",
    "   ?       : print a template line for LOADC data statement",
    "   ??      : print this  HELP text for LOADC data statement",
    " Example :",
    " LOADC  RN=2 LC=1-5,41  LC=10  LC=11-15 TAB=",
    " LOADC  RN=2 ALC=1 OLC=41 LB=\"Acceleration X\" PRI="
};
const reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                    "LOADC RN= LC=i LC=i1-i2 LC=i1-i2,j1 ALC= OLC= LB= PRI=", kHelp};

[[noreturn]] void item_error(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in LOADC data statement syntax, item : ", it);
}

// The first number after "=" (0 for an empty value); the item error when it does not read.
int number_of(const Item& it) {
  int v = 0;
  if (!reader::first_number(it, v)) item_error(it);
  return v;
}

// The room grows in fixed steps, 32 records and then 64 more each time it is full. The tag of the
// allocation message tells the first request from a later one.
void push_explicit(const LoadcRec& r) {
  try {
    if (g_explicit.size() == g_explicit.capacity())
      g_explicit.reserve(g_explicit.empty() ? 32 : g_explicit.capacity() + 64);
    g_explicit.push_back(r);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, g_explicit.empty() ? "LOADC_DMA-1" : "LOADC_DMA-2");
  }
}

// The swap of requests only: LOADC_TAB, OLC_LIST and the counters keep the result of the last
// LOADC_CRE until it runs again. The shrink is there because clear() alone keeps the memory.
void loadc_ini() {
  g_lc.ini();
  g_explicit.clear();
  g_explicit.shrink_to_fit();
  g_requests = 0;
  g_print = 0;
}

std::string i_field(std::string_view text, int w, long long v) { return label_int(text, w, v); }

// Matches the rows of FE_RSUM to the records by run and internal load-case number, so it can run
// only after LOADC_CRE has filled ialc. The map is built over the records and then probed once per
// row, which avoids a search of the table for each row.
void LOADC_RSUM(int n) {
  const FeModel& m = fe_model();
  std::unordered_map<std::uint64_t, int> first;
  first.reserve(static_cast<std::size_t>(n));
  for (int p = 1; p <= n; ++p)
    first.emplace(pair_key(g_tab[static_cast<std::size_t>(p - 1)].run, g_tab[static_cast<std::size_t>(p - 1)].ialc), p);
  // The row count is held to the smaller of the two sizes, so neither the case count nor the row
  // table is overrun when they differ.
  const int rows = std::min(m.case_count(), m.rcas.rows());
  for (int r = 1; r <= rows; ++r) {
    const auto it = first.find(pair_key(static_cast<int>(m.rsum_at(r, 3)), static_cast<int>(m.rsum_at(r, 4))));
    if (it == first.end()) continue;
    LoadcRec& rec = g_tab[static_cast<std::size_t>(it->second - 1)];
    // Columns 5 to 16 of the row become rsum[0] to rsum[11]: six real parts, then six imaginary
    // parts.
    for (int c = 0; c < 12; ++c) rec.rsum[static_cast<std::size_t>(c)] = static_cast<float>(m.rsum_at(r, 5 + c));
  }
}

// The load texts are looked up by ALC number alone, with no run in the key. One record of a run
// above 1 is therefore enough to leave the names of the whole table unset.
void LOADC_NAME(int n) {
  for (int p = 0; p < n; ++p)
    if (g_tab[static_cast<std::size_t>(p)].run > 1) return;
  const FeModel& m = fe_model();
  for (int p = 0; p < n; ++p) {
    LoadcRec& rec = g_tab[static_cast<std::size_t>(p)];
    if (const Text<LOADTEXT_LEN>* t = m.load_text(rec.alc)) rec.name = t->raw();
  }
}

std::string_view left_adjusted(std::string_view s) {
  const std::size_t b = s.find_first_not_of(' ');
  // A text of blanks only gives an empty view. Without this test substr would be called with npos,
  // which throws.
  return b == std::string_view::npos ? std::string_view{} : trimmed(s.substr(b));
}

void print_list() {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, "List of defined OLC loads:");
  MESS_PRI(3);
  // Fills with blanks up to the position before col, so the next character lands in col. The five
  // numbers of a row take 4 + 4 * 6 = 28 characters, so column 30 needs one blank. A line that is
  // already longer is left as it is.
  auto at_column = [](plat::Line& l, std::size_t col) {
    if (l.size() < col - 1) l << plat::X(static_cast<int>(col - 1 - l.size()));
  };
  plat::Line h;
  h << plat::X(1) << plat::A("Run") << plat::X(3) << plat::A("Olc") << plat::X(3) << plat::A("Alc") << plat::X(2)
    << plat::A("IAlc") << plat::X(2) << plat::A("WAVE");
  at_column(h, 30);
  h << plat::A(" Name");
  at_column(h, 90);
  h << plat::A(" Description");
  mb.set(1, h.str());
  MESS_PRI(1);
  for (const LoadcRec& r : g_tab) {
    plat::Line l;
    l << plat::I(4, r.run) << plat::I(6, r.olc) << plat::I(6, r.alc) << plat::I(6, r.ialc) << plat::I(6, r.wave);
    at_column(l, 30);
    l << plat::A(" ") << plat::A(left_adjusted(r.name.raw()).substr(0, 64));
    at_column(l, 96);
    l << plat::A(" ") << plat::A(left_adjusted(r.description.raw()).substr(0, 64));
    mb.set(1, l.str());
    MESS_PRI(1);
  }
  MESS_SEP();
}

}  // namespace

OlcList& OLC_LIST() { return g_list; }
std::vector<OlcListRow>& LCNO() { return g_list.rows; }
// A reference into the OLC counters, so a value assigned through it is also what
// olc_counters().load_columns shows.
int& NLC() { return g_counters.load_columns; }
std::vector<std::int32_t>& LCOL() {
  if (g_lcol_stale) {
    g_lcol_stale = false;
    g_lcol.clear();
    // The list is sorted, so its last entry holds the largest number and gives the table length.
    // With ALC 2 at column 1 and ALC 5 at column 3 the table is 0, 1, 0, 0, 3.
    const std::size_t n = g_alc_column.empty() ? 0 : static_cast<std::size_t>(g_alc_column.back().first);
    assign_or_stop(g_lcol, n, std::int32_t{0}, ALLOC_STATUS_NO_MEMORY, "LOADC_CRE-LCOL");
    for (const auto& [alc, column] : g_alc_column) g_lcol[static_cast<std::size_t>(alc - 1)] = column;
  }
  return g_lcol;
}
int loadc_count() { return static_cast<int>(g_tab.size()); }
const LoadcRec& loadc_record(int position) { return g_tab[static_cast<std::size_t>(position - 1)]; }
const OlcCounters& olc_counters() { return g_counters; }
int loadc_request_count() { return g_requests; }
const std::vector<LoadcLcRow>& loadc_lc_rows() {
  // The returned rows are one static copy that is refilled at each call, so a reference kept from
  // an earlier call changes with the next one.
  static std::vector<LoadcLcRow> rows;
  rows.assign(g_lc.begin(), g_lc.end());
  return rows;
}
bool loadc_print_flag() { return g_print != 0; }

int ALC_COLUMN(int alc) {
  const auto it = std::lower_bound(g_alc_column.begin(), g_alc_column.end(), alc,
                                   [](const std::pair<int, int>& e, int a) { return e.first < a; });
  return it != g_alc_column.end() && it->first == alc ? it->second : 0;
}

KTR_READER(LOADC_DMA) {
  // The run carries over from the last stored LC row: after LOADC RN=2 LC=1-5, a line LOADC LC=7
  // still asks for run 2. Items are handled from left to right, so RN= acts on the LC= items that
  // follow it.
  int run = g_lc.empty() ? 1 : g_lc(g_lc.count()).run;
  bool run_given = false;
  LoadcRec ex;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kControl, loadc_ini, [](int) {})) return;
    if (it.starts_with("TAB") || it.starts_with("PRI")) {
      g_print = 1;
    } else if (it.starts_with("RN=")) {
      run = number_of(it);
      run_given = true;
    } else if (it.starts_with("OLC=")) {
      ex.olc = number_of(it);
    } else if (it.starts_with("ALC=")) {
      ex.alc = number_of(it);
    } else if (it.starts_with("LB=")) {
      std::string_view v = it.raw().substr(3, 80);
      if (v.starts_with("\"")) {
        // Trailing blanks go first so that the closing quote is the last character and can be cut
        // together with the opening one. A lone quote gives an empty description.
        v = trimmed(v);
        v = v.size() >= 2 ? v.substr(1, v.size() - 2) : std::string_view{};
      }
      ex.description = v;
    } else if (it.starts_with("LC=")) {
      Range r[2];
      int n = 0;
      if (!reader::load_case_ranges(it, r, n) || n < 1) item_error(it);
      // The row holds no step: a range with one (LC=1-9-2) would take every case between.
      if (r[0].step != (r[0].to >= r[0].from ? 1 : -1)) item_error(it);
      LoadcLcRow& row = g_lc.append();
      row.run = run;
      row.first = r[0].from;
      row.last = r[0].to;
      // Only the start of the second range counts. LC=1-5,41 stores first 1, last 5 and OLC 41,
      // which LOADC_CRE expands to OLC 41 to 45; without a second range the OLC numbers equal the
      // ALC numbers.
      row.olc = n >= 2 ? r[1].from : r[0].from;
      ++g_requests;
      if (n == 1) {
        ex.alc = r[0].from;
        ex.olc = 0;
      }
    } else {
      item_error(it);
    }
  }
  // An explicit record is stored only when the line ends with an OLC number set. Its run is that
  // of an RN= on the same line, otherwise 1; unlike an LC row it does not inherit the run of
  // earlier statements.
  if (ex.olc != 0) {
    ex.run = run_given ? run : 1;
    push_explicit(ex);
    ++g_requests;
  }
}

void LOADC_CRE(std::string_view location) {
  OlcCounters& c = g_counters;
  c.olcs = c.largest = c.waves = 0;
  static std::vector<RescasEntry> cases;
  cases.clear();
  // A KLN file takes precedence; the ABA file is read only when no KLN name is set.
  if (!rfile_data().kln_file.is_blank())
    RESCAS_KLN(cases);
  else if (!abafi_names().file_name.is_blank())
    RESCAS_ABA(cases);
  if (cases.empty()) return;
  const long long available = static_cast<long long>(cases.size());

  // Summed in 64 bits, since the span of a range can exceed an int. The comparison comes before
  // the table is reserved, so an oversized range stops the run before memory is asked for or the
  // range is expanded.
  long long requested = 0;
  for (const LoadcLcRow& r : g_lc)
    if (r.run != 0) requested += std::abs(static_cast<long long>(r.last) - r.first) + 1;
  if (requested > available)
    stop_with_lines({" ***ERROR detected concerning OLC-loadcases ", "    number of defined OLC > available loadcases",
                i_field("    number of defined OLC: ", 6, requested), i_field("    number of found   ALC: ", 6, available),
                "    please check the LOADC statements   "});

  // Rebuilt from the requests at every call: the statements' records first, then the LC rows.
  g_tab.clear();
  try {
    if (g_requests == 0) {
      g_tab.reserve(cases.size());
      for (std::size_t i = 0; i < cases.size(); ++i) {
        LoadcRec r;
        r.run = cases[i].run;
        // Here the OLC number is the place of the case in the file, and run, ialc and wave come
        // straight from the case, so the matching step below is not needed.
        r.olc = static_cast<std::int32_t>(i + 1);
        r.alc = cases[i].alc;
        r.ialc = cases[i].ialc;
        r.wave = cases[i].complex;
        g_tab.push_back(r);
      }
      c.largest = static_cast<int>(cases.size());
    } else {
      g_tab.reserve(g_explicit.size() + static_cast<std::size_t>(requested));
      g_tab = g_explicit;
      for (const LoadcLcRow& row : g_lc) {
        if (row.run == 0) continue;
        // A range from high to low counts down, its OLC numbers with it (LC=2-1: ALC 2 as
        // OLC 2, then ALC 1 as OLC 1).
        const long long step = row.last >= row.first ? 1 : -1;
        // The end test compares with the value one step past the last, which serves both
        // directions. LC=5-3,10 gives ALC 5, 4, 3 as OLC 10, 9, 8.
        for (long long a = row.first; a != static_cast<long long>(row.last) + step; a += step) {
          LoadcRec r;
          r.run = row.run;
          r.alc = static_cast<std::int32_t>(a);
          // Computed in 64 bits and held within 32, so that an overflow cannot wrap into a legal
          // number. The limits checked further down refuse both clamped ends.
          r.olc = static_cast<std::int32_t>(std::clamp<long long>(row.olc + (a - row.first), INT32_MIN, INT32_MAX));
          g_tab.push_back(r);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, g_requests == 0 ? "LOADC_CRE-1" : "LOADC_CRE-2");
  }
  if (g_requests != 0) {
    // Resolves each requested (run, ALC) to its result case, which supplies the wave flag and
    // internal number that the columns and LOADC_RSUM depend on. A request without a case stops
    // the run.
    std::unordered_map<std::uint64_t, std::size_t> first;
    first.reserve(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) first.emplace(pair_key(cases[i].run, cases[i].alc), i);
    for (LoadcRec& r : g_tab) {
      c.largest = std::max(c.largest, static_cast<int>(r.olc));
      const auto it = first.find(pair_key(r.run, r.alc));
      if (it == first.end())
        stop_with_lines({" ***ERROR detected concerning OLC-loadcases ",
                    (plat::Line() << plat::A("    could not find analysis load case : OLC=") << plat::I(6, r.olc)
                                  << plat::A(" ALC=") << plat::I(6, r.alc))
                        .str(),
                    "    please check the LOADC statements   ", "    called from location : " + std::string(location)});
      r.wave = cases[it->second].complex;
      r.ialc = cases[it->second].ialc;
    }
  }
  const int n = static_cast<int>(g_tab.size());
  int column = 1;
  for (LoadcRec& r : g_tab) {
    // A wave load takes two columns, others one. Wave flags 0, 1, 0 give first columns 1, 2, 4 and
    // four columns in total.
    r.column = column;
    column += r.wave != 0 ? 2 : 1;
    if (r.wave != 0) ++c.waves;
  }
  c.olcs = n;
  if (!rfile_data().kln_file.is_blank()) {
    LOADC_RSUM(n);
    LOADC_NAME(n);
  }
  // Both number checks must precede the tables below, which are sized by the largest number and
  // indexed by each one. The loop for numbers below 1 is needed because largest starts at 0 and so
  // hides negative values.
  if (c.largest > kMaxOlc)
    stop_with_lines({i_field("    too high  OLC-No. found : ", 8, c.largest), i_field("    max legal OLC-No. is    : ", 8, kMaxOlc),
                "    please check the LOADC statements"});
  for (const LoadcRec& r : g_tab)
    if (r.olc < 1)
      stop_with_lines({i_field("    illegal   OLC-No. found : ", 8, r.olc), "    OLC-Nos. must be 1 or more",
                  "    please check the LOADC statements"});

  try {
    g_list.pos.assign(static_cast<std::size_t>(c.largest) + 1, 0);
    g_list.rows.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "LOADC_CRE-LCIN");
  }
  // OLC_POS keeps only the last record of a number, so a separate count is needed to detect
  // duplicates at the end.
  std::vector<int> uses(static_cast<std::size_t>(c.largest) + 1, 0);
  for (int p = 1; p <= n; ++p) {
    const LoadcRec& r = g_tab[static_cast<std::size_t>(p - 1)];
    g_list.pos[static_cast<std::size_t>(r.olc)] = p;
    ++uses[static_cast<std::size_t>(r.olc)];
    // The order run, IAlc, OLC, WAVE, column, ALC is fixed by users that read the row by index,
    // such as LORES_INP.
    g_list.rows[static_cast<std::size_t>(p - 1)] = {r.run, r.ialc, r.olc, r.wave, r.column, r.alc};
  }

  g_alc_column.clear();
  // Counts columns again, this time over records with a positive ALC number only, because LCOL is
  // indexed by that number less one.
  int running = 0;
  c.largest_alc = 0;
  for (const LoadcRec& r : g_tab) {
    if (r.alc <= 0) continue;
    c.largest_alc = std::max(c.largest_alc, static_cast<int>(r.alc));
    g_alc_column.emplace_back(r.alc, running + 1);
    running += r.wave != 0 ? 2 : 1;
  }
  // The entry of a number given twice is that of its last record.
  std::stable_sort(g_alc_column.begin(), g_alc_column.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Relies on the stable sort: equal numbers are still in table order, so overwriting keeps the
  // latest. ALC 10 at columns 1 and 4 ends as the single entry (10, 4).
  std::vector<std::pair<int, int>> last;
  for (const auto& e : g_alc_column) {
    if (!last.empty() && last.back().first == e.first)
      last.back() = e;
    else
      last.push_back(e);
  }
  g_alc_column.swap(last);
  g_lcol_stale = true;
  c.load_columns = running;

  // Printed before the search for duplicates, so a run that stops on a doubled number has already
  // listed the loads when the list was asked for.
  if (g_print != 0) print_list();
  c.columns = c.olcs + c.waves;

  // The first record (in LOADC_TAB order) whose number another record has too.
  for (const LoadcRec& r : g_tab)
    if (uses[static_cast<std::size_t>(r.olc)] > 1)
      stop_with_lines({i_field("    same  OLC-No. defined twice : ", 8, r.olc), "    please check the LOADC statements"});
}

namespace {
const RunReset loadc_reset_print([] { g_print = 0; });
}  // namespace

}  // namespace ktr
