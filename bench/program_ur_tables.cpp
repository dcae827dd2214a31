// The UR tables on a DEC-file the benchmark writes: one part of --nf x --nh designed sections
// (default 100 x 20), each with 8 rebar layers and --cases ULS design cases (default 50) whose
// stored solutions differ. Each table against its honest anchor in the same run: the bare loop
// of GET_DSEC and the table's check kernel over the same sections and cases (ratio = table /
// anchor; the tables add their filters, peak reduction and rows). items = (section, case)
// evaluations.
//   UR=CS SK=E and SK=A  vs  GET_DSEC + CON_UR_SEC per section and case
//   UR=RS RL=ALL (two passes over the part: labels, then one block per label)  vs  GET_DSEC +
//     REB_UR_SEC, once per label block
//   UR=RC                vs  GET_DSEC + REB_UR_SEC
//   UR=VC                vs  GET_DSEC + SHE_UR_SEC
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bench/anchored.h"
#include "bench/program_statement.h"
#include "platform/units.h"
#include "program/checks/concrete_ur.h"
#include "program/checks/design_records.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/loadcases/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "tests/program/checks/checks_fixture.h"

namespace {

int g_nf = 100, g_nh = 20, g_cases = 50;

class Model : public ktr::checktest::Section {
 public:
  std::string dir;
  Model() {
    SetUp();
    for (const char* s : {"RETYP INI", "RETYP ID=1 AR=1.E-3 DI=16 C2=0.05", "RELOC INI", "RELOC ID=A RT=1 FA=1"}) kbench::statement(s);
    std::vector<ktr::checktest::Layer> layers;
    const char* labels[8] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int k = 0; k < 8; ++k)
      layers.push_back({k % 4 < 2 ? 1.0e-3f : 5.0e-4f, (k < 4 ? -1.0f : 1.0f) * (0.19f - 0.01f * (k % 4)),
                        45.0f * static_cast<float>(k % 4), k < 4 ? 1 : 2, 0, 1, labels[k], k + 1});
    section(0.5f, layers);
    cases(std::vector<ktr::checktest::Case>(static_cast<std::size_t>(g_cases), ktr::checktest::Case{ktr::LS_ULS}));
    ktr::LS_COUNTS()[1] = g_cases;
    for (int c = 1; c <= g_cases; ++c) {
      const float s = 0.5f + 0.02f * static_cast<float>(c % 37);
      const float e[6] = {-4.0e-4f * s, 2.0e-4f * s, 5.0e-5f, 2.0e-3f * s, -1.0e-3f * s, 2.0e-4f};
      for (int j = 0; j < 6; ++j) ktr::dres::set_f(dres(c), ktr::dres::kStrains + j, e[j]);
      const std::vector<float> f = {-200.0f * s, 100, 20, 150 * s, 80, 10, 120 * s, 60};
      forces(c, f);
      ktr::DEPR_ARR()[static_cast<std::size_t>(c - 1)].set_field(0, 9, "ILC" + std::to_string(c));
      ktr::DEPR_ARR()[static_cast<std::size_t>(c - 1)].set_field(124, 4, "ULS ");
      ktr::DEPR_ARR()[static_cast<std::size_t>(c - 1)].set_int(144, -1);
    }
    ktr::SectionCurRecord& sc = ktr::SECTION_CUR();
    sc.set_i(ktr::SectionCurRecord::kKind, 1);
    sc.set_text(ktr::SectionCurRecord::kPart, 8, "P");
    char tmpl[] = "/tmp/ktr_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    ktr::DecCounters& dc = ktr::dec_counters();
    dc.nrl = 8;
    dc.ntl = 0;
    dc.ndsec = g_nf * g_nh;
    dc.nparts = 1;
    ktr::PartRecord p;
    p.set_text(ktr::PartRecord::kName, 8, "P");
    p.set_i(2, 1);
    p.set_i(3, g_nf);
    p.set_i(4, 1);
    p.set_i(5, g_nh);
    ktr::DEC_PART() = {p};
    ktr::DEC_INDX().build(ktr::DEC_PART(), 1, "bench");
    dc.dec_recl = static_cast<int>(ktr::dec_section_words());
    ktr::OPEN_DA(ktr::DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", dc.dec_recl);
    int n = 0;
    for (int f = 1; f <= g_nf; ++f)
      for (int h = 1; h <= g_nh; ++h) {
        ++n;
        sc.set_i(ktr::SectionCurRecord::kFSection, f);
        sc.set_i(ktr::SectionCurRecord::kHSection, h);
        sc.set_i(ktr::SectionCurRecord::kDesignNo, n);
        ktr::PUT_DSEC(n, "bench");
        ktr::dec_index_set(1, f, h, n);
      }
    ktr::mess_buf().print_unit = 0;
    ktr::mess_buf().screen_flag = 0;
  }
  ~Model() override {
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    rmdir(dir.c_str());
    TearDown();
  }
  void TestBody() override {}

  void request(int code, int sk, const char* rl = "") {
    ktr::TableRequest r;
    r.code = code;
    r.sk = sk;
    r.rl = ktr::Text<8>(rl);
    ktr::TABLE_CUR() = r;
    ktr::TABLE_PART_SET("P", 1, g_nf, 1, g_nh, r);
  }
  // The anchor: every section read and the kernel run for every case.
  template <class Kernel>
  void bare(Kernel kernel, int passes = 1) {
    for (int q = 0; q < passes; ++q)
      for (int m = 1; m <= g_nf * g_nh; ++m) {
        ktr::GET_DSEC(m, "bench");
        for (int c = 1; c <= g_cases; ++c) {
          ktr::design_case_current(c);
          kernel(c);
        }
      }
  }
};

Model& model() {
  static Model m;
  return m;
}

double evaluations() { return static_cast<double>(g_nf) * g_nh * g_cases; }

void BM_Cs(benchmark::State& state) {
  Model& m = model();
  const int sk = static_cast<int>(state.range(0));
  std::array<int, 4> flags{};
  ktr::ConcreteBlock b{};
  anchored(state, evaluations(), [&] {
    m.request(ktr::UR_CS, sk);
    int q = 0;
    ktr::TABLE_MAX_CS(q);
  }, [&] { m.bare([&](int c) { ktr::CON_UR_SEC(c, 1, 0, flags, b); benchmark::DoNotOptimize(b); }); });
}
BENCHMARK(BM_Cs)->Arg(0)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RsAll(benchmark::State& state) {
  Model& m = model();
  std::array<int32_t, ktr::LAYER_SLOTS> v{};
  // RL=ALL: one block per label (8), each a full walk; the anchor walks the part as often.
  anchored(state, 8 * evaluations(), [&] {
    m.request(ktr::UR_RS, 0, "ALL");
    int q = 0;
    ktr::TABLE_MAX_RS(q);
  }, [&] { m.bare([&](int c) { ktr::REB_UR_SEC(c, false, v); benchmark::DoNotOptimize(ktr::LAYER_RESULTS()); }, 8); });
}
BENCHMARK(BM_RsAll)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Rc(benchmark::State& state) {
  Model& m = model();
  std::array<int32_t, ktr::LAYER_SLOTS> v{};
  anchored(state, evaluations(), [&] {
    m.request(ktr::UR_RC, 0);
    int q = 0;
    ktr::TABLE_MIN_RS(q);
  }, [&] { m.bare([&](int c) { ktr::REB_UR_SEC(c, false, v); benchmark::DoNotOptimize(ktr::LAYER_RESULTS()); }); });
}
BENCHMARK(BM_Rc)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Vc(benchmark::State& state) {
  Model& m = model();
  std::array<float, 5> out{};
  anchored(state, evaluations(), [&] {
    m.request(ktr::UR_VC, 0);
    int q = 0;
    ktr::TABLE_MAX_VC(q);
  }, [&] { m.bare([&](int c) { ktr::SHE_UR_SEC(c, 1, out); benchmark::DoNotOptimize(out); }); });
}
BENCHMARK(BM_Vc)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--nf=", 5) == 0) g_nf = std::atoi(argv[i] + 5);
    else if (std::strncmp(argv[i], "--nh=", 5) == 0) g_nh = std::atoi(argv[i] + 5);
    else if (std::strncmp(argv[i], "--cases=", 8) == 0) g_cases = std::atoi(argv[i] + 8);
    else rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
