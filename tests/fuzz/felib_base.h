// Shared by the harnesses of Drevel's result files: a fresh library for every input (so a
// finding replays alone), the files in the work folder, print lines dropped, and the writing
// of small valid files for the seeds through the exported routines.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/drevel.h"
#include "felib/torven/dg.h"
#include "felib/torven/dhs.h"
#include "platform/units.h"
#include "tests/fuzz/run_trap.h"

namespace kfuzz {

using drevel::i32;

// The library as ktr starts it, once per process (its start clears tens of megabytes), and
// between inputs everything closed and the error flag cleared.
// Drevel's scratch CD-file keeps, for the life of the process, the largest size that each of
// its CD arrays reached; over millions of inputs that passes the harnesses' file limit. Once it
// holds more than 64 MiB the library is started anew.
inline void fresh_library() {
  static bool started = false;
  const i32 iopt = 0;
  i32 st = 0;
  const bool grown = started && drevel::dhs().cd_next_sector > (drevel::i64{64} << 20) / 8;
  if (!started || grown) {
    if (grown) {
      CLOS73(&iopt, &st);
      drevel::dhs_reset();
      drevel::rb_reset();
      drevel::klftol_reset();
    } else {
      work_dir();
      quiet_stdout();
    }
    drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
    const std::string prefix = work_dir() + "/";
    drevel::set_scratch_prefix_hook([prefix] { return prefix; });
    i32 ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26};
    i32 ierr = 0;
    KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
    started = true;
  }
  CLOS73(&iopt, &st);
  drevel::dhs().IERR = 0;
  for (int unit = 40; unit <= 49; ++unit) plat::unit_close(unit);
}

inline std::string fixed(std::string_view s, std::size_t n) { return drevel::fixed_text(s, n); }

// OPEN73 of a file of the work folder; the status it returns, trimmed.
inline std::string open73(i32 ifile, const std::string& name, const std::string& status) {
  std::string st = fixed(status, 8);
  const std::string path = work_dir() + "/" + name;
  OPEN73(&ifile, "", path.data(), "", st.data(), 0, path.size(), 0, st.size());
  return drevel::trim_right(st);
}

inline void bases(i32 in_unit, const char* in_kind, i32 out_unit, const char* out_kind, i32& ierr) {
  const i32 iprint = 0;
  SRES73(&in_unit, in_kind, &out_unit, out_kind, &iprint, &ierr, std::strlen(in_kind),
         std::strlen(out_kind));
}

inline i32 put(const char* name, std::vector<float> rec) {
  i32 nw = static_cast<i32>(rec.size()), maxbuf = nw, ierr = 0;
  PRES73(name, &nw, rec.data(), &maxbuf, &ierr, std::strlen(name));
  return ierr;
}

inline void put_text(const char* name, i32 key, const char* cname, std::string line) {
  line.resize(16, ' ');
  const std::string cn = fixed(cname, 8);
  i32 nref = 1, nname = 1, nlin = 1, ierr = 0;
  PTXT73(name, &key, &nref, cn.data(), &nname, line.data(), &nlin, &ierr, std::strlen(name), 8, 16);
}

// A small model: identification, nodes with coordinates, elements, a chained load group, a
// node text and a group of double values.
inline void write_model(i32 sup, int nodes) {
  put("IDENT", {5, static_cast<float>(sup), 1, 2, 3});
  for (int n = 1; n <= nodes; ++n) {
    put("GNODE", {5, static_cast<float>(100 + n), static_cast<float>(n), 6, 0});
    put("GCOORD", {5, static_cast<float>(n), 0.1f * n, 1.0e-30f, -3.0e38f});
  }
  for (int e = 1; e < nodes; ++e)
    put("GELMNT1", {9, static_cast<float>(10 + e), static_cast<float>(e), 24, 0,
                    static_cast<float>(e), static_cast<float>(e + 1), 3, 4});
  for (int k = 1; k <= 3; ++k) put("BLDEP", {6, 2, static_cast<float>(k), 0, 0, 1});
  put("RDRESREF", {10, 1, 2, 3, 4, 5, 6, 7, 8, 0.3f});
  put_text("TDNODE", 1, "CORNER", "first node");
}

inline std::string read_back(const std::string& name) { return file_bytes(work_dir() + "/" + name); }

// Every record of the input base in sequence (GREC73), each written on to the output base
// when there is one; at most `limit` records.
inline void sequential_walk(const char* group, bool copy, int limit = 5000) {
  std::vector<float> buf(512);
  i32 st = 0;
  if (group) SFIR73(group, reinterpret_cast<const i32*>(&st), &st, std::strlen(group));
  for (int n = 0; n < limit; ++n) {
    std::string nm = fixed(group ? group : "", 8);
    i32 nw = 0, maxbuf = static_cast<i32>(buf.size());
    GREC73(nm.data(), &nw, buf.data(), &maxbuf, &st, nm.size());
    if (st < 0 || st == 7301 || (group && st == 7303)) break;
    if (copy && nw > 0 && nw <= static_cast<i32>(buf.size()) && nm != std::string(8, ' ')) {
      i32 pst = 0, mb = nw;
      PRES73(nm.data(), &nw, buf.data(), &mb, &pst, nm.size());
    }
  }
}

// Card files (KLF formatted, KLU unformatted) read as the input result base: every record
// in sequence (GREC73), with the pointer-table definitions and format switches it meets going
// to the output base, a card file of its own.
class CardFiles {
 public:
  explicit CardFiles(bool formatted)
      : form_(formatted ? plat::Form::Formatted : plat::Form::Unformatted),
        kind_(formatted ? "FORMATTED" : "UNFORMATTED"),
        ext_(formatted ? ".klf" : ".klu") {}

  void seeds(Seeds& seeds) const {
    for (int wide : {0, 1}) {
      fresh_library();
      open_in("seed" + ext_, plat::OpenStatus::Replace);
      i32 ierr = 0;
      bases(0, "DEFAULT", kCards, kind_, ierr);
      write_model(1, 6);
      if (wide) {
        // A double group: its definition card and the switch to 24-column numbers.
        i32 itab[3] = {10, 20, 0}, ntab = 202, st = 0;
        PTAB73("RDDBL", itab, &ntab, &st, 5);
        for (int k = 1; k <= 3; ++k) put("RDDBL", {7, static_cast<float>(k), 2, 0.1f, 1.0e-30f, 5, 6});
      }
      put("IEND", {0, 0, 0, 0});
      bases(0, "DEFAULT", -kCards, kind_, ierr);
      plat::unit_close(kCards);
      seeds.add(std::string(wide ? "wide" : "plain") + ext_, read_back("seed" + ext_));
    }
    fresh_library();
  }

  void input(const std::uint8_t* data, std::size_t size) const {
    fresh_library();
    put_file("cards" + ext_, data, size);
    if (!open_in("cards" + ext_, plat::OpenStatus::Old)) return;
    plat::OpenSpec out;
    out.path = work_dir() + "/out.klf";
    out.status = plat::OpenStatus::Replace;
    if (plat::unit_open(kOut, out) != 0) return;
    i32 ierr = 0;
    bases(kCards, kind_, kOut, "FORMATTED", ierr);
    if (ierr >= 0) sequential_walk(nullptr, false, 1000);
    plat::unit_close(kCards);
    plat::unit_close(kOut);
  }

 private:
  static constexpr int kCards = 43, kOut = 44;
  bool open_in(const std::string& name, plat::OpenStatus status) const {
    plat::OpenSpec s;
    s.path = work_dir() + "/" + name;
    s.status = status;
    s.form = form_;
    if (status == plat::OpenStatus::Old) s.action = plat::Action::Read;
    return plat::unit_open(kCards, s) == 0;
  }
  plat::Form form_;
  const char* kind_;
  std::string ext_;
};

}  // namespace kfuzz
