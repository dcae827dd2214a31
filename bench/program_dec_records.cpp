// Design-section records of the DEC-file: records per second and MB/s of GET_DSEC and
// PUT_DSEC for records of about 50 and 100 KB (200 and 400 design cases), against the raw
// write or read of the same record bytes (the anchor, in the same run; ratio = work / anchor).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/units.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"
#include "bench/anchored.h"

namespace {

constexpr int kSections = 1000;

struct File {
  std::string dir;
  explicit File(int ndc) {
    char tmpl[] = "/tmp/ktr_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    ktr::design_counts().ndc = ndc;
    ktr::dec_counters().ndsec = kSections;
    ktr::dec_counters().nrl = 4;
    ktr::dec_counters().ntl = 2;
    ktr::dec_alloc_case_tables();
    ktr::dec_counters().dec_recl = static_cast<int>(ktr::dec_section_words());
    ktr::OPEN_DA(ktr::DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", ktr::dec_counters().dec_recl);
    for (int n = 1; n <= kSections; ++n) ktr::PUT_DSEC(n, "bench");
  }
  ~File() {
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    rmdir(dir.c_str());
  }
};

constexpr int kBatch = 100;   // records per timed step

// The anchor: the raw write or read of the same record bytes at the same record numbers, on a
// unit of its own over a file of the same record length.
struct Raw {
  std::vector<uint32_t> buf;
  std::string name;
  explicit Raw(const File& f) : buf(ktr::dec_section_words(), 7u), name(f.dir + "/raw.bin") {
    ktr::OPEN_DA(60, name, "UNFORMATTED", "NEW", ktr::dec_counters().dec_recl);
    for (int n = 1; n <= kSections; ++n) plat::unit_write_rec(60, n + 8, buf.data(), 4 * buf.size());
  }
  ~Raw() { plat::unit_close(60, plat::CloseStatus::Delete); }
};

void BM_PutDsec(benchmark::State& state) {
  File f(static_cast<int>(state.range(0)));
  Raw raw(f);
  int n = 0, m = 0;
  anchored(
      state, kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) ktr::PUT_DSEC(n++ % kSections + 1, "bench");
      },
      [&] {
        for (int i = 0; i < kBatch; ++i)
          plat::unit_write_rec(60, m++ % kSections + 9, raw.buf.data(), 4 * raw.buf.size());
      });
  state.SetBytesProcessed(state.iterations() * kBatch * ktr::dec_section_words() * 4);
}
BENCHMARK(BM_PutDsec)->Arg(200)->Arg(400)->UseManualTime();

void BM_GetDsec(benchmark::State& state) {
  File f(static_cast<int>(state.range(0)));
  Raw raw(f);
  int n = 0, m = 0;
  anchored(
      state, kBatch,
      [&] {
        for (int i = 0; i < kBatch; ++i) ktr::GET_DSEC(n++ % kSections + 1, "bench");
      },
      [&] {
        for (int i = 0; i < kBatch; ++i)
          plat::unit_read_rec(60, m++ % kSections + 9, raw.buf.data(), 4 * raw.buf.size());
      });
  state.SetBytesProcessed(state.iterations() * kBatch * ktr::dec_section_words() * 4);
}
BENCHMARK(BM_GetDsec)->Arg(200)->Arg(400)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
