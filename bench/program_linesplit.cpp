// Tokenizer and statement look-up over a million input lines, from memory and from a file
// read through the unit layer as the read loop does, and the whole dispatch with the reader
// call. Counts the allocations per line too:
// neither path may allocate once its buffers have grown.
// operator new below counts and takes its blocks from malloc; the library's delete frees them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/run/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"

namespace {

std::atomic<long long> g_allocs{0};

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

void BM_LineSplitAndLookupInMemory(benchmark::State& state) {
  const std::string& text = input_text();  // made before the timing starts
  ktr::Items items;
  long long lines = 0;
  long long allocs = 0;
  for (auto _ : state) {
    const long long before = g_allocs.load();
    long long sum = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t nl = text.find('\n', pos);
      sum += handle(std::string_view(text).substr(pos, nl - pos), items);
      pos = nl + 1;
      ++lines;
    }
    benchmark::DoNotOptimize(sum);
    allocs += g_allocs.load() - before;
  }
  state.SetItemsProcessed(lines);
  state.counters["allocs_per_line"] = static_cast<double>(allocs) / static_cast<double>(lines);
}
BENCHMARK(BM_LineSplitAndLookupInMemory)->Unit(benchmark::kMillisecond);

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
  long long allocs = 0;
  for (auto _ : state) {
    plat::OpenSpec req;
    req.path = path;
    req.status = plat::OpenStatus::Old;
    req.action = plat::Action::Read;
    if (plat::unit_open(UNIT, req) != 0) {
      state.SkipWithError("cannot open the input");
      break;
    }
    const long long before = g_allocs.load();
    long long sum = 0;
    while (plat::unit_read_line(UNIT, record, ktr::ITEM_LEN) == 0) {
      line.assign(record);
      sum += handle(line.raw(), items);
      ++lines;
    }
    allocs += g_allocs.load() - before;
    benchmark::DoNotOptimize(sum);
    plat::unit_close(UNIT);
  }
  ::unlink(path);
  state.SetItemsProcessed(lines);
  state.counters["allocs_per_line"] =
      lines > 0 ? static_cast<double>(allocs) / static_cast<double>(lines) : 0.0;
}
BENCHMARK(BM_ReadSplitAndLookupFromFile)->Unit(benchmark::kMillisecond);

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
  long long done = 0, allocs = 0;
  for (auto _ : state) {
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
  }
  state.SetItemsProcessed(done);
  state.counters["allocs_per_line"] = static_cast<double>(allocs) / static_cast<double>(done);
}
BENCHMARK(BM_LineSplitAndDispatch)->Unit(benchmark::kMillisecond);

}  // namespace

// Counts every allocation of the process (the library's delete frees malloc's blocks).
void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

BENCHMARK_MAIN();
