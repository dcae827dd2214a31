// Section reads of the OLC-file: GET_GSEC and GET_GSEC_SEC over a file of 50,000 sections with
// 200 load columns (one 12.5 kB record a read), and look-ups that alternate between two attached
// files, each with element and node records, so that every call switches files. Every record
// read was written. The anchor of each, in the same run, is the raw read of the same records
// (unit_read_rec of the same bytes on units of its own); the ratio is work / anchor.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/items.h"
#include "bench/anchored.h"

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
// element and node records on superelement 1; every section record is written.
void write_file(const std::string& name, const std::string& part, int sections, int elements) {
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
  for (int n = 1; n <= sections; ++n) {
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

// A raw read of section record n (record n + 6) of a file, on a unit of the anchor's own.
struct RawReader {
  int unit;
  std::vector<uint32_t> buf;
  RawReader(const std::string& name, int u) : unit(u), buf(static_cast<std::size_t>(ktr::olc_recl(COLUMNS))) {
    plat::OpenSpec req;
    req.path = name;
    req.status = plat::OpenStatus::Old;
    req.form = plat::Form::Unformatted;
    req.access = plat::Access::Direct;
    req.action = plat::Action::Read;
    req.recl_words = ktr::olc_recl(COLUMNS);
    plat::unit_open(unit, req);
  }
  uint32_t read(int n) {
    plat::unit_read_rec(unit, n + 6, buf.data(), 4 * buf.size());
    return buf[0];
  }
};

constexpr int kBatch = 1000;   // look-ups per timed step

// Scattered section reads over a file of 50,000 sections through `read` (section n), against
// the raw reads of the same records.
template <class Read>
void scattered_reads(benchmark::State& state, Read read) {
  Folder dir;
  const int sections = 50000;
  write_file("big.olc", "ROOF", sections, 0);
  attach({"big.olc"});
  RawReader raw("big.olc", 60);
  unsigned n = 1, m = 1;
  long long sum = 0;
  anchored(
      state, kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          n = (n * 7919u) % sections + 1;
          read(static_cast<int>(n));
          sum += ktr::olc().gsec.kind();
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          m = (m * 7919u) % sections + 1;
          sum += raw.read(static_cast<int>(m));
        }
      });
  benchmark::DoNotOptimize(sum);
  state.counters["sections"] = sections;
  state.counters["columns"] = COLUMNS;
}

// GET_GSEC_SEC: the global number through the file look-up.
void BM_GetGsecReads(benchmark::State& state) {
  scattered_reads(state, [](int n) { ktr::GET_GSEC_SEC(n, "BENCH"); });
}
BENCHMARK(BM_GetGsecReads)->UseManualTime()->Unit(benchmark::kMillisecond);

// GET_GSEC itself: section n of the file open on unit 34, no file look-up around it.
void BM_GetGsecRecord(benchmark::State& state) {
  scattered_reads(state, [](int n) { ktr::GET_GSEC(n, "BENCH"); });
}
BENCHMARK(BM_GetGsecRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

// Look-ups by part and location that alternate between two attached files (every call
// switches files), against the raw reads of the same records alternating between two units.
void BM_AlternatingFiles(benchmark::State& state) {
  Folder dir;
  const int elements = 5000;
  write_file("one.olc", "ROOF", 1000, elements);
  write_file("two.olc", "WALL", 1000, elements);
  attach({"one.olc", "two.olc"});
  RawReader raw1("one.olc", 60), raw2("two.olc", 61);
  int f = 1, g = 1, n = 0;
  long long sum = 0;
  anchored(
      state, 2.0 * kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          f = f % 1000 + 1;
          ktr::GET_GSEC_PFH("ROOF", f, 1, n, "BENCH");
          sum += n;
          ktr::GET_GSEC_PFH("WALL", f, 1, n, "BENCH");
          sum += n;
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          g = g % 1000 + 1;
          sum += raw1.read(g) + raw2.read(g);
        }
      });
  benchmark::DoNotOptimize(sum);
  state.counters["elements_per_file"] = elements;
}
BENCHMARK(BM_AlternatingFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same look-ups on one file, for the cost of the switches themselves.
void BM_SameFileLookups(benchmark::State& state) {
  Folder dir;
  const int elements = 5000;
  write_file("one.olc", "ROOF", 1000, elements);
  attach({"one.olc"});
  RawReader raw1("one.olc", 60);
  int f = 1, g = 1, n = 0;
  long long sum = 0;
  anchored(
      state, 2.0 * kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          f = f % 1000 + 1;
          ktr::GET_GSEC_PFH("ROOF", f, 1, n, "BENCH");
          sum += n;
          ktr::GET_GSEC_PFH("ROOF", 1001 - f, 1, n, "BENCH");
          sum += n;
        }
      },
      [&] {
        for (int i = 0; i < kBatch; ++i) {
          g = g % 1000 + 1;
          sum += raw1.read(g) + raw1.read(1001 - g);
        }
      });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SameFileLookups)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
