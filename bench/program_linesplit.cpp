// Tokenizer and statement look-up over a million input lines, from memory and from a file
// read through the unit layer as the read loop does, and the whole dispatch with the reader
// call. The anchors, in the same run: a plain scan of the same text for line ends and
// blanks (in memory), the raw read of the same bytes with that scan (from the file), and the
// tokenizer without the reader call (the dispatch); ratio = work / anchor. Counts the
// allocations per line too:
// neither path may allocate once its buffers have grown.
// operator new counts (BENCH_COUNTING_NEW of bench/bench_util.h).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "platform/units.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "bench/anchored.h"

namespace {

std::atomic<long long>& g_allocs = benchmem::news();

constexpr int LINES = 1'000'000;

const char* const SAMPLE[] = {
    "CMPNS ID=1 FCK=35.0 FCTK=2.2 EC=3.1E4 GAMC=1.5 TXT=\"B35 concrete\"",
    "RELOC PA=WALL1 FS=1-10 HS=1-4 RT=2 ! lower face",
    "DECAS ID=101 LS=ULS BAS=1-20-1 TXT=\"ultimate, all loads\"",
    "   TABLE TAB=UR-CON PA=SLAB FS=1,3,5-9 HS=2",
    "! a comment line between the statements",
    "LOADC RUN=1 ILC=1-40 OLC=1-40",
    "shsec pa=wall2 fs=1-120 hs=1-30 elset=wall2_elements",
    "BASCO ID=7 OLC=1/2/3 FAC=1.35/1.5/1.05",
};

std::string make_input() {
  std::string text;
  text.reserve(static_cast<std::size_t>(LINES) * 56);
  constexpr int n = sizeof(SAMPLE) / sizeof(SAMPLE[0]);
  for (int i = 0; i < LINES; ++i) text.append(SAMPLE[i % n]).push_back('\n');
  return text;
}

const std::string& input_text() {
  static const std::string text = make_input();
  return text;
}

// One line: the items, the statement word and the entry of the statement table.
inline long long handle(std::string_view line, ktr::Items& items) {
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  if (count == 0) return 0;
  ktr::Word6 word(items(1).raw().substr(0, 6));
  ktr::UPCASE_KEY(6, word.span());
  const ktr::StatementEntry* e = ktr::find_statement(word);
  return e != nullptr ? count : -1;
}

// The plain scan: lines and blank-separated words of the text counted.
long long plain_scan(const char* p, std::size_t n) {
  long long words = 0;
  bool in = false;
  for (std::size_t i = 0; i < n; ++i) {
    const char c = p[i];
    const bool sep = c == ' ' || c == '\t' || c == '\n';
    if (!sep && !in) ++words;
    in = !sep;
  }
  return words;
}

void BM_LineSplitAndLookupInMemory(benchmark::State& state) {
  const std::string& text = input_text();  // made before the timing starts
  ktr::Items items;
  long long lines = 0;
  long long allocs = 0, sum = 0;
  anchored(
      state, LINES,
      [&] {
        const long long before = g_allocs.load();
        std::size_t pos = 0;
        while (pos < text.size()) {
          const std::size_t nl = text.find('\n', pos);
          sum += handle(std::string_view(text).substr(pos, nl - pos), items);
          pos = nl + 1;
          ++lines;
        }
        allocs += g_allocs.load() - before;
      },
      [&] { sum += plain_scan(text.data(), text.size()); });
  benchmark::DoNotOptimize(sum);
  state.counters["allocs_per_line"] = static_cast<double>(allocs) / static_cast<double>(lines);
}
BENCHMARK(BM_LineSplitAndLookupInMemory)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ReadSplitAndLookupFromFile(benchmark::State& state) {
  char path[] = "/tmp/ktr_bench_linesXXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  const std::string& text = input_text();
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    ::close(fd);
    ::unlink(path);
    state.SkipWithError("temporary file not written");
    return;
  }
  ::close(fd);
  constexpr int UNIT = 12;
  ktr::Items items;
  std::string record;
  record.reserve(2 * ktr::ITEM_LEN);
  ktr::Item line;
  long long lines = 0;
  long long allocs = 0, sum = 0;
  std::vector<char> raw(1 << 18);
  anchored(
      state, LINES,
      [&] {
        plat::OpenSpec req;
        req.path = path;
        req.status = plat::OpenStatus::Old;
        req.action = plat::Action::Read;
        if (plat::unit_open(UNIT, req) != 0) {
          state.SkipWithError("cannot open the input");
          return;
        }
        const long long before = g_allocs.load();
        while (plat::unit_read_line(UNIT, record, ktr::ITEM_LEN) == 0) {
          line.assign(record);
          sum += handle(line.raw(), items);
          ++lines;
        }
        allocs += g_allocs.load() - before;
        plat::unit_close(UNIT);
      },
      [&] {
        const int in = ::open(path, O_RDONLY);
        ssize_t k;
        while ((k = ::read(in, raw.data(), raw.size())) > 0)
          sum += plain_scan(raw.data(), static_cast<std::size_t>(k));
        ::close(in);
      });
  benchmark::DoNotOptimize(sum);
  ::unlink(path);
  state.counters["allocs_per_line"] =
      lines > 0 ? static_cast<double>(allocs) / static_cast<double>(lines) : 0.0;
}
BENCHMARK(BM_ReadSplitAndLookupFromFile)->Unit(benchmark::kMillisecond)->UseManualTime();

// The whole dispatch, reader call included: every statement word of the table with the
// control item "?" (each reader answers with its template line, printed nowhere: no listing
// and no screen), cycled over a million lines.
void BM_LineSplitAndDispatch(benchmark::State& state) {
  std::vector<std::string> lines;
  for (const ktr::StatementEntry& e : ktr::statement_table())
    if (e.builtin == ktr::Builtin::None) lines.push_back(std::string(e.word) + " ?");
  ktr::MessBuf& mb = ktr::mess_buf();
  mb.print_unit = 0;
  mb.screen_flag = 0;
  ktr::Items items;
  long long done = 0, allocs = 0, found = 0;
  anchored(
      state, LINES,
      [&] {
        const long long before = g_allocs.load();
        for (int i = 0; i < LINES; ++i) {
          const std::string& line = lines[static_cast<std::size_t>(i) % lines.size()];
          int count = 0;
          ktr::LINE_SPLIT(line, items, count);
          ktr::Word6 word(items(1).raw().substr(0, 6));
          ktr::UPCASE_KEY(6, word.span());
          ktr::DISPATCH(word, count, items, ktr::ITEM_LEN);
        }
        allocs += g_allocs.load() - before;
        done += LINES;
      },
      [&] {
        for (int i = 0; i < LINES; ++i)
          found += handle(lines[static_cast<std::size_t>(i) % lines.size()], items);
      });
  benchmark::DoNotOptimize(found);
  state.counters["allocs_per_line"] = static_cast<double>(allocs) / static_cast<double>(done);
}
BENCHMARK(BM_LineSplitAndDispatch)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

// Counts every allocation of the process (the library's delete frees malloc's blocks).
BENCH_COUNTING_NEW

BENCHMARK_MAIN();
