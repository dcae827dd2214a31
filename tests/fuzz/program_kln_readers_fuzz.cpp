// Fuzz harness of the KLN readers of ktr: the input is KLF card text, turned into a KLN file
// by Drevel (KLFREH) as klf2kln does, then attached by RFILE (the open, the superelement
// selection, the FE model tables) and read by every reader: elements, stresses and strains,
// stress points, thicknesses, materials, node coordinates and displacements, element sets,
// the result-case list and LOADC_CRE. A stop of the run is a correct answer; after one the
// file is attached again so the later readers still run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "platform/units.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/run/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

std::string cards(const char* name, const std::vector<double>& v) {
  std::string out;
  for (std::size_t i = 0; i == 0 || i < v.size(); i += 4) {
    std::string l = std::string(name) + std::string(8 - std::string(name).size(), ' ');
    if (i > 0) l = std::string(8, ' ');
    for (std::size_t j = i; j < i + 4 && j < v.size(); ++j) plat::put_E(l, 16, 8, v[j], 1);
    out += l + "\n";
  }
  return out;
}

std::string line72(const std::string& t) {
  std::string l = t;
  l.resize(72, ' ');
  return l + "\n";
}

// One or two 8-node shells with every group the readers take, `complex` making case 2 complex.
std::string model(int elements, bool complex, bool turned) {
  std::string k = cards("IDENT", {1, 1, 0, 0}) + cards("HIERARCH", {8, 1, 1, 0, 1, 1, 1, 0}) + cards("IEND", {1, 0, 0, 0});
  k += cards("IDENT", {1, 1, 0, 0});
  for (const char* prog : {"PREFEM", "QUONDA 8.1"}) {
    k += cards("DATE", {1, 0, 4, 72});
    k += line72("DATE:             17-DEC-26                TIME:    10:15:30");
    k += line72(std::string("PROGRAM: ") + prog);
    k += line72("COMPUTER:");
    k += line72("USER ID:          SEED");
  }
  const int nn = 5 * elements + 3;
  for (int n = 1; n <= nn; ++n) k += cards("GNODE", {100.0 + n, double(n), 6, 0});
  for (int n = 1; n <= nn; ++n) k += cards("GCOORD", {double(n), 0.5 * n, n % 3 * 0.5, 0});
  for (int e = 1; e <= elements; ++e) {
    const double b = 5.0 * (e - 1);
    k += cards("GELMNT1", {10.0 + e, double(e), 28, 0, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8});
    k += cards("GELREF1", {double(e), 1, 0, 0, 0, 0, 0, 0, e == 1 ? 1.0 : -1.0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1});
  }
  k += cards("GELTH", {1, 0.3, 0}) + cards("MISOSEL", {1, 3e7, 0.2, 2.5, 0, 1e-5});
  k += cards("BNBCD", {1, 6, 1, 1, 4, 0, 0, 0}) + cards("BNDOF", {2, 6, 1}) +
       cards("BNTRCOS", {1, 0, 1, 0, -1, 0, 0, 0, 0, 1});
  k += cards("TDSETNAM", {4, 1, 104, 0}) + "        SET1\n" + cards("GSETMEMB", {5.0 + elements, 1, 1, 2, 0, 1, 2});
  k += cards("TDLOAD", {4, 1, 104, 0}) + "        DEAD\n";
  k += cards("RDRESREF", {-2, 2, 0}) + cards("RDRESREF", {10, 1, 1, 1, 0, 0, 1, 2, 1, 0}) +
       cards("RDRESREF", {7, 2, 1, 2, 0, complex ? 1.0 : 0.0, 0});
  k += cards("RDSTRESS", {6, 1, 3, 1, 2, 4});
  k += cards("RDPOINTS", {-3, 1, double(elements)});
  for (int e = 1; e <= elements; ++e)
    k += cards("RDPOINTS", {27, 1, double(e), 0, 0, 2, 10102, 1, 0, 1, 0.1, 0.2, 0, 2, 0.3, 0.4, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
  k += cards("RVSTRESS", {-3, 2, double(elements)});
  for (int r = 1; r <= 2; ++r)
    for (int e = 1; e <= elements; ++e) {
      const int rows = (r == 2 && complex) ? 2 : 1;
      std::vector<double> v = {5.0 + 6 * rows, double(r), double(e), 0, 1};
      for (int i = 0; i < 6 * rows; ++i) v.push_back(10.0 * r + e + i);
      k += cards("RVSTRESS", v);
    }
  k += cards("RVNODDIS", {-3, 2, double(nn)});
  for (int r = 1; r <= 2; ++r)
    for (int n = 1; n <= nn; ++n) {
      const bool cx = r == 2 && complex;
      std::vector<double> v = {cx ? 17.0 : 11.0, double(r), double(n), 0, n == 2 ? 1.0 : 0.0};
      for (int i = 0; i < (cx ? 12 : 6); ++i) v.push_back(0.001 * (n + i));
      k += cards("RVNODDIS", v);
    }
  k += cards("RSUMLOAD", {9, 1, 0, 1, 2, 3, 4, 5, 6});
  if (complex)
    k += cards("RSUMLOAD", {15, 2, 0, 1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6}) +
         cards("RSUMLOAD", {15, 3, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6});
  else
    k += cards("RSUMLOAD", {9, 2, 0, 6, 5, 4, 3, 2, 1});
  if (turned) k += cards("RSUPTRAN", {18, 1, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1});
  k += cards("IEND", {0, 0, 0, 0});
  return k;
}

void statement(const std::string& line) {
  ktr::Items items;
  items.blank_all();
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::Word6 w(items(1).raw().substr(0, 6));
  ktr::UPCASE_KEY(6, w.span());
  ktr::DISPATCH(w, count, items, ktr::ITEM_LEN);
}

void start() {
  static const bool started = [] {
    kfuzz::work_dir();
    kfuzz::listing_to_null(ktr::LISTING_UNIT);
    ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
    // Drevel's messages to a unit on /dev/null: ktr's own start later finds it running.
    constexpr int SINK = 9000;   // clear of the scratch units the error stop closes
    plat::OpenSpec s;
    s.path = "/dev/null";
    s.status = plat::OpenStatus::Old;
    plat::unit_open(SINK, s);
    std::int32_t ipru = SINK, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
    KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
    return ierr == 0;
  }();
  (void)started;
}

// The card text into in.KLN, as klf2kln converts it; false when Drevel refused the file.
bool convert() {
  std::remove("in.KLN");
  std::int32_t zero = 0, one = 1, unit = 17, iprint = 0, st = 0, ierr = 0;
  char status[8] = {'N', 'E', 'W', ' ', ' ', ' ', ' ', ' '};
  OPEN73(&one, "", "in.KLN", "", status, 0, 6, 0, sizeof status);
  if (status[0] == 'E' && status[1] == 'R') return false;
  KLFREH("", "in", &zero, "KLF", "NONE", &one, &unit, &iprint, &ierr, 0, 2, 3, 4);
  CLOS73(&zero, &st);
  plat::unit_close(unit);
  return ierr == 0;
}

bool attach() {
  ktr::RFILE_CLO();
  kfuzz::trapped([] { statement("RFILE FNM=in"); });
  return ktr::kln_state().open;
}

template <class F>
void read(F&& f) {
  if (!ktr::kln_state().open && !attach()) return;
  kfuzz::trapped(f);
}

void read_all() {
  const ktr::FeModel& m = ktr::fe_model();
  if (m.nsup < 1) return;
  const int isup = m.supel.at(1, 2);
  const int nel = std::min(m.supel.at(1, 3), 3), nnod = std::min(m.supel.at(1, 4), 6);
  const int ncase = std::min(std::max(m.supel.at(1, 5), 0), 3);
  for (int e = 0; e <= nel; ++e) {
    read([&] {
      int type = 0, n = 0;
      std::array<int, 20> nodes{};
      std::array<float, 60> xyz{};
      ktr::ELMNOD(isup, e, type, n, nodes, xyz);
    });
    read([&] {
      int nsp = 0, nax = 0;
      std::vector<float> xyz, axes;
      ktr::ELMSTT(isup, e, 0, nsp, nax, xyz, axes);
      ktr::ELMSTT(isup, e, 2, nsp, nax, xyz, axes);
    });
    read([&] {
      std::array<float, 8> t{};
      ktr::ELMTHI(isup, e, t);
    });
    read([&] {
      int mat = 0;
      double young = 0, nu = 0;
      ktr::ELMMAT(isup, e, mat, young, nu);
    });
    for (int r = 1; r <= ncase; ++r)
      for (int p = 1; p <= 3; ++p)
        read([&] {
          int nrow = 0;
          std::array<float, 12> s{};
          const ktr::FeModel& fm = ktr::fe_model();
          ktr::ELMSTR(fm.rcas.at(r, 3), fm.rcas.at(r, 4), isup, e, p, nrow, s);
          ktr::ELMDEF(fm.rcas.at(r, 3), fm.rcas.at(r, 1), isup, e, p, nrow, s);
        });
  }
  for (int n = 0; n <= nnod; ++n) {
    read([&] {
      std::array<float, 3> x{};
      ktr::NODCOR(isup, n, x);
    });
    for (int r = 1; r <= ncase; ++r)
      read([&] {
        const ktr::FeModel& fm = ktr::fe_model();
        int ndof = 0;
        std::array<float, 12> v{};
        ktr::NODDIS(isup, fm.rcas.at(r, 3), fm.rcas.at(r, 4), n, ndof, v);
        std::array<float, 6> t{};
        ktr::NODTRA(isup, fm.rcas.at(r, 3), fm.rcas.at(r, 4), n, t);
      });
  }
  read([&] {
    int node = 101;
    ktr::NODINT(isup, node);
    ktr::GET_ELSETS(isup);
    std::vector<ktr::RescasEntry> list;
    ktr::RESCAS_KLN(list);
  });
  read([] {
    statement("LOADC LC=1-2,5 ALC=1 OLC=9 PRI=");
    ktr::LOADC_CRE("FUZZ");
  });
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("one.klf", model(1, false, false));
  seeds.add("two_complex.klf", model(2, true, false));
  seeds.add("turned.klf", model(2, false, true));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  start();
  kfuzz::trapped([] {
    statement("RFILE INI");
    statement("LOADC INI");
    statement("FILST INI");
  });
  ktr::rfile_data().typ.blank();
  ktr::rfile_data().rdresr_print = 1;
  ktr::kln_state().solver_version = 0;
  kfuzz::put_file("in.KLF", data, size);
  if (convert() && attach()) read_all();
  ktr::RFILE_CLO();
  ktr::reset_run_state();
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
  return 0;
}
