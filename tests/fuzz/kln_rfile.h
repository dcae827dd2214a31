// ktr's side of the KLN harnesses: Drevel started once as ktr starts it, a file in.KLN of the
// work folder attached by RFILE (the open, the superelement selection, the FE model tables)
// and read by every KLN reader: elements, stresses and strains, stress points, thicknesses,
// materials, node coordinates and displacements, element sets, the result-case list and
// LOADC_CRE. A stop of the run is a correct answer; after one the file is attached again so
// the later readers still run.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "platform/units.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "tests/fuzz/run_trap.h"

namespace kfuzz_kln {

inline void statement(const std::string& line) {
  ktr::Items items;
  items.blank_all();
  int count = 0;
  ktr::LINE_SPLIT(line, items, count);
  ktr::Word6 w(items(1).raw().substr(0, 6));
  ktr::UPCASE_KEY(6, w.span());
  ktr::DISPATCH(w, count, items, ktr::ITEM_LEN);
}

inline void start() {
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

inline bool attach() {
  ktr::RFILE_CLO();
  kfuzz::trapped([] { statement("RFILE FNM=in"); });
  return ktr::kln_state().open;
}

template <class F>
inline void read(F&& f) {
  if (!ktr::kln_state().open && !attach()) return;
  kfuzz::trapped(f);
}

inline void read_all() {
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

// Before an input: the statements' tables as at start-up.
inline void begin() {
  start();
  kfuzz::trapped([] {
    statement("RFILE INI");
    statement("LOADC INI");
    statement("FILST INI");
  });
  ktr::rfile_data().typ.blank();
  ktr::rfile_data().rdresr_print = 1;
  ktr::kln_state().solver_version = 0;
}

// After an input: the file given back, the run's state reset.
inline void finish() {
  ktr::RFILE_CLO();
  ktr::reset_run_state();
  ktr::mess_buf().print_unit = ktr::LISTING_UNIT;
}

}  // namespace kfuzz_kln
