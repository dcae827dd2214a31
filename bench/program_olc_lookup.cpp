// Section reads of the OLC-file: GET_GSEC and GET_GSEC_SEC over a file of 50,000 sections with
// 200 load columns (one 12.5 kB record a read), and look-ups that alternate between two attached
// files, each with element and node records, so that every call switches files.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/projectfiles/olc_layout.h"
#include "program/projectfiles/olc_lookup.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/items.h"

namespace {

namespace fs = std::filesystem;

constexpr int COLUMNS = 200;

void statement(const std::string& line) {
  ktr::Items items;
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::OLCFI_DMA(count, items, 164);
}

// Writes an OLC-file of one part (F 1..sections, H 1) with `columns` real loads, `elements`
// element and node records on superelement 1. The section records are written only every
// `stride`-th; the others read as zeros (a sparse file), as a never-generated section does.
void write_file(const std::string& name, const std::string& part, int sections, int elements,
                int stride) {
  const int recl = ktr::olc_recl(COLUMNS);
  plat::OpenSpec req;
  req.path = name;
  req.status = plat::OpenStatus::Replace;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Direct;
  req.recl_words = recl;
  plat::unit_open(50, req);
  ktr::OlcHeader h;
  const int head[14] = {11, recl, 1, sections, COLUMNS, 0, COLUMNS, elements, 1, elements,
                        elements, 6, 4, 3};
  for (int k = 0; k < 14; ++k) h.set(k + 1, head[k]);
  plat::unit_write_rec(50, 1, h.w.data(), 56);
  plat::unit_write_rec(50, 2, std::string(164, ' ').data(), 164);
  plat::unit_write_rec(50, 3, std::string(24, ' ').data(), 24);
  std::vector<int32_t> lcno;
  for (int c = 1; c <= COLUMNS; ++c) lcno.insert(lcno.end(), {1, c, c, 0, c, c});
  plat::unit_write_rec(50, 4, lcno.data(), 4 * lcno.size());
  const int32_t supl = 1;
  plat::unit_write_rec(50, 5, &supl, 4);
  ktr::PartRecord p;
  p.set_name(part);
  p.set_wi(3, 1);
  p.set_wi(4, sections);
  p.set_wi(5, 1);
  p.set_wi(6, 1);
  p.set_wi(7, 1);
  p.set_wi(8, 1);
  plat::unit_write_rec(50, 6, p.w.data(), 44);
  std::vector<uint32_t> rec(static_cast<std::size_t>(recl), 0);
  for (int n = 1; n <= sections; n += stride) {
    rec[0] = 1;
    rec[11] = static_cast<uint32_t>(n);
    plat::unit_write_rec(50, n + 6, rec.data(), 4 * rec.size());
  }
  const long long first_el = 1 + sections + 6;
  for (int e = 1; e <= elements; ++e) {
    const int32_t el[25] = {1, e, e, 24, 0, e, e + 1};
    plat::unit_write_rec(50, first_el + e - 1, el, sizeof el);
  }
  for (int q = 1; q <= elements; ++q) {
    const int32_t nd[7] = {1, q, q, 6};
    plat::unit_write_rec(50, first_el + elements + q - 1, nd, sizeof nd);
  }
  plat::unit_close(50);
  // The last record whole, so the file is as long as its header says.
  fs::resize_file(name, (first_el + 2LL * elements - 1) * 4LL * recl);
}

struct Folder {
  std::string path, old;
  Folder() {
    old = fs::current_path().string();
    std::string t = (fs::temp_directory_path() / "ktr_bench_olc_XXXXXX").string();
    if (mkdtemp(t.data()) != nullptr) path = t;
    fs::current_path(path);
  }
  ~Folder() {
    plat::unit_close_all();
    fs::current_path(old);
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void attach(const std::vector<std::string>& names) {
  ktr::olc_reset();
  statement("OLCFI INI");
  for (const auto& n : names) statement("OLCFI OF=" + n);
  ktr::OLCFI_OLD();
}

void BM_GetGsecReads(benchmark::State& state) {
  Folder dir;
  const int sections = 50000;
  write_file("big.olc", "ROOF", sections, 0, 97);
  attach({"big.olc"});
  unsigned n = 1;
  long long sum = 0;
  for (auto _ : state) {
    n = (n * 7919u) % sections + 1;   // scattered over the file
    ktr::GET_GSEC_SEC(static_cast<int>(n), "BENCH");
    sum += ktr::olc().gsec.kind();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  state.counters["sections"] = sections;
  state.counters["columns"] = COLUMNS;
}
BENCHMARK(BM_GetGsecReads)->Unit(benchmark::kMicrosecond);

// GET_GSEC itself: section n of the file open on unit 34, no file look-up around it.
void BM_GetGsecRecord(benchmark::State& state) {
  Folder dir;
  const int sections = 50000;
  write_file("big.olc", "ROOF", sections, 0, 97);
  attach({"big.olc"});
  unsigned n = 1;
  long long sum = 0;
  for (auto _ : state) {
    n = (n * 7919u) % sections + 1;
    ktr::GET_GSEC(static_cast<int>(n), "BENCH");
    sum += ktr::olc().gsec.kind();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * 4LL * ktr::olc_recl(COLUMNS));
  state.counters["sections"] = sections;
  state.counters["columns"] = COLUMNS;
}
BENCHMARK(BM_GetGsecRecord)->Unit(benchmark::kMicrosecond);

void BM_AlternatingFiles(benchmark::State& state) {
  Folder dir;
  const int elements = 5000;
  write_file("one.olc", "ROOF", 1000, elements, 1);
  write_file("two.olc", "WALL", 1000, elements, 1);
  attach({"one.olc", "two.olc"});
  int f = 1, n = 0;
  long long sum = 0;
  for (auto _ : state) {
    f = f % 1000 + 1;
    ktr::GET_GSEC_PFH("ROOF", f, 1, n, "BENCH");
    sum += n;
    ktr::GET_GSEC_PFH("WALL", f, 1, n, "BENCH");
    sum += n;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(2 * state.iterations());
  state.counters["elements_per_file"] = elements;
}
BENCHMARK(BM_AlternatingFiles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
