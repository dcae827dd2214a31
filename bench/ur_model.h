// The DEC-file the UR table benchmarks run on: one part "P" of F 1-nf x H 1-nh of which
// `designed` sections are designed (spread over the part: F rising by nf / designed, H
// scattered), each with 10 rebar layers and 4 tendon layers, and `cases` design cases whose
// stored solutions differ from case to case. With `crw` set every other case is a CRW case
// (crack-width set 1, TIGHT set 1), the others ULS. The design index of the part is the
// project's own (DEC_INDX over the whole part; index_mb is what its entries take).
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/program_statement.h"
#include "platform/units.h"
#include "program/checks/design_records.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/tables/table_request.h"
#include "tests/program/checks/checks_fixture.h"

namespace kbench {

struct UrSize {
  int nf = 1000, nh = 100;  // the part's extents
  int designed = 200;       // designed sections in it
  int cases = 30;           // design cases
  bool crw = false;         // every other case a CRW case
  // --nf= --nh= --designed= --cases= (and --full for the large model) from the command
  // line; what is not ours stays for Google Benchmark.
  std::vector<char*> parse(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
      if (std::strncmp(argv[i], "--nf=", 5) == 0) nf = std::atoi(argv[i] + 5);
      else if (std::strncmp(argv[i], "--nh=", 5) == 0) nh = std::atoi(argv[i] + 5);
      else if (std::strncmp(argv[i], "--designed=", 11) == 0) designed = std::atoi(argv[i] + 11);
      else if (std::strncmp(argv[i], "--cases=", 8) == 0) cases = std::atoi(argv[i] + 8);
      else if (std::strcmp(argv[i], "--full") == 0) {
        nf = 100000;
        nh = 1000;
        designed = 20000;
        cases = 300;
      } else rest.push_back(argv[i]);
    }
    if (designed > static_cast<long long>(nf) * nh) designed = nf * nh;
    return rest;
  }
};

inline constexpr int kRebarLayers = 10, kTendonLayers = 4;
inline constexpr int kTendonIds[kTendonLayers] = {3, 7, 11, 15};

class UrModel : public ktr::checktest::Section {
 public:
  UrSize size;
  std::string dir;
  double index_mb = 0.0;  // the design index of the part
  std::vector<int> crw;   // the CRW cases

  explicit UrModel(const UrSize& s) : size(s) {
    SetUp();
    for (const char* st : {"RETYP INI", "RETYP ID=1 AR=1.E-3 DI=16 C2=0.05", "RELOC INI", "RELOC ID=A RT=1 FA=1",
                           "TEMAT ID=1 TYP=CONA EPU=0.02 MFU=1.15 MFA=1.0 MFS=1.0 MFF=1.0", "TETYP ID=1 MP=1 NS=12 SCA=150 E0=5.2E-3",
                           "TELOC ID=3 TT=1 AL=0 PA=P FS=1 HS=1", "CRWNS ID=1 PA=P", "TIGHT INI",
                           "TIGHT ID=1 TZ=0.1 PA=P"})
      statement(st);
    std::vector<ktr::checktest::Layer> layers;
    static const char* labels[kRebarLayers] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
    for (int k = 0; k < kRebarLayers; ++k) {
      const int half = kRebarLayers / 2, j = k % half;
      layers.push_back({j < 2 ? 1.0e-3f : 5.0e-4f, (k < half ? -1.0f : 1.0f) * (0.19f - 0.01f * static_cast<float>(j)),
                        36.0f * static_cast<float>(j), k < half ? 1 : 2, 0, 1, labels[k], k + 1});
    }
    section(0.5f, layers);
    for (ktr::RlayRec& r : ktr::RLAY_SEC().rec) {  // the crack-width terms the layer generation sets
      r.set_f(ktr::RlayRec::kCover, 0.044f);
      r.set_f(ktr::RlayRec::kBond, 0.25f);
      r.set_f(ktr::RlayRec::kSpacing, 0.15f);
    }
    ktr::TlaySec& tl = ktr::TLAY_SEC();
    tl.rec.assign(kTendonLayers, ktr::TlayRec{});
    for (int k = 0; k < kTendonLayers; ++k) {
      ktr::TlayRec& t = tl.rec[static_cast<std::size_t>(k)];
      const float a = 0.7854f * static_cast<float>(k);
      t.set_i(ktr::TlayRec::ID, kTendonIds[k]);
      t.set_i(ktr::TlayRec::TYPE, 1);  // TETYP 1 of TEMAT 1: the tendon stress checks need them
      t.set_i(ktr::TlayRec::MAT, 1);
      t.set_f(ktr::TlayRec::AREA, 1.8e-3f);
      t.set_f(ktr::TlayRec::EP0, 5.2e-3f);
      t.set_f(ktr::TlayRec::X3, (k % 2 ? 0.12f : -0.12f));
      t.set_f(ktr::TlayRec::C, std::cos(a));
      t.set_f(ktr::TlayRec::S, std::sin(a));
      t.set_f(ktr::TlayRec::TB, 0.05f * static_cast<float>(k));
    }
    tl.count = kTendonLayers;
    ktr::SectionCurRecord& sc = ktr::SECTION_CUR();
    sc.set_i(ktr::SectionCurRecord::kTendonCount, kTendonLayers);

    std::vector<ktr::checktest::Case> list;
    for (int c = 1; c <= s.cases; ++c) list.push_back({s.crw && c % 2 == 1 ? ktr::LS_CRW : ktr::LS_ULS});
    cases(list);
    ktr::LS_COUNTS()[1] = 0;
    for (int c = 1; c <= s.cases; ++c) {
      const bool is_crw = list[static_cast<std::size_t>(c - 1)].ls == ktr::LS_CRW;
      const float q = 0.5f + 0.02f * static_cast<float>(c % 37);
      const float e[6] = {-4.0e-4f * q, 2.0e-4f * q, 5.0e-5f, 2.0e-3f * q, -1.0e-3f * q, 2.0e-4f};
      for (int j = 0; j < 6; ++j) ktr::dres::set_f(dres(c), ktr::dres::kStrains + j, e[j]);
      ktr::dres::set_i(dres(c), ktr::dres::kCrack, 1);
      forces(c, {-200.0f * q, 100, 20, 150 * q, 80, 10, 120 * q, 60});
      ktr::DeprEntry& d = ktr::DEPR_ARR()[static_cast<std::size_t>(c - 1)];
      d.set_field(0, 9, "ILC" + std::to_string(c));
      d.set_field(124, 4, is_crw ? "CRW " : "ULS ");
      d.set_int(144, -1);
      if (is_crw) {
        d.set_int(196, 1);  // the case's TIGHT set
        crw.push_back(c);
      } else {
        ++ktr::LS_COUNTS()[1];
      }
    }
    ktr::LS_COUNTS()[4] = static_cast<int>(crw.size());
    sc.set_i(ktr::SectionCurRecord::kKind, 1);
    sc.set_text(ktr::SectionCurRecord::kPart, 8, "P");
    char tmpl[] = "/tmp/ktr_bench_XXXXXX";
    dir = mkdtemp(tmpl);
    ktr::DecCounters& dc = ktr::dec_counters();
    dc.nrl = kRebarLayers;
    dc.ntl = kTendonLayers;
    dc.ndsec = s.designed;
    dc.nparts = 1;
    ktr::PartRecord p;
    p.set_text(ktr::PartRecord::kName, 8, "P");
    p.set_i(2, 1);
    p.set_i(3, s.nf);
    p.set_i(4, 1);
    p.set_i(5, s.nh);
    ktr::DEC_PART() = {p};
    ktr::DEC_INDX().build(ktr::DEC_PART(), 1, "bench");
    dc.dec_recl = static_cast<int>(ktr::dec_section_words());
    ktr::OPEN_DA(ktr::DEC_UNIT, dir + "/B.DEC", "UNFORMATTED", "NEW", dc.dec_recl);
    // Designed section n at F 1 + (n - 1) nf / designed (rising, so the walk meets them in
    // record order) and a scattered H.
    for (int n = 1; n <= s.designed; ++n) {
      const int f = 1 + static_cast<int>(static_cast<long long>(n - 1) * s.nf / s.designed);
      const int h = 1 + static_cast<int>((static_cast<long long>(n) * 7919) % s.nh);
      sc.set_i(ktr::SectionCurRecord::kFSection, f);
      sc.set_i(ktr::SectionCurRecord::kHSection, h);
      sc.set_i(ktr::SectionCurRecord::kDesignNo, n);
      ktr::PUT_DSEC(n, "bench");
      ktr::dec_index_set(1, f, h, n);
    }
    index_mb = static_cast<double>(ktr::DEC_INDX().bytes()) / (1024.0 * 1024.0);
    ktr::mess_buf().print_unit = 0;
    ktr::mess_buf().screen_flag = 0;
  }
  ~UrModel() override {
    plat::unit_close(ktr::DEC_UNIT, plat::CloseStatus::Delete);
    rmdir(dir.c_str());
    TearDown();
  }
  void TestBody() override {}

  // The table request over the whole part.
  ktr::TableRequest& request(int code, int sk, const char* rl = "") {
    ktr::TableRequest r;
    r.code = code;
    r.sk = sk;
    r.rl = ktr::Text<8>(rl);
    ktr::TABLE_CUR() = r;
    ktr::TABLE_PART_SET("P", 1, size.nf, 1, size.nh, ktr::TABLE_CUR());
    return ktr::TABLE_CUR();
  }
  // The anchor: every designed section read once per pass and the kernel run for each of
  // `list` (all cases when empty).
  template <class Kernel>
  void bare(Kernel kernel, const std::vector<int>& list = {}, int passes = 1) {
    for (int q = 0; q < passes; ++q)
      for (int m = 1; m <= size.designed; ++m) {
        ktr::GET_DSEC(m, "bench");
        if (list.empty()) {
          for (int c = 1; c <= size.cases; ++c) {
            ktr::design_case_current(c);
            kernel(c);
          }
        } else {
          for (int c : list) {
            ktr::design_case_current(c);
            kernel(c);
          }
        }
      }
  }
};

// The benchmark program's main: the model's size from the command line, the rest to Google
// Benchmark.
inline int run_benchmarks(UrSize& size, int argc, char** argv) {
  std::vector<char*> rest = size.parse(argc, argv);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace kbench
