// Shared by the harnesses of Drevel's result files: a fresh library for every input (so a
// finding replays alone), the files in the work folder, print lines dropped, and the writing
// of small valid files for the seeds through the exported routines.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "felib/torven/dg.h"
#include "felib/torven/dhs.h"
#include "platform/units.h"
#include "tests/fuzz/run_trap.h"

namespace kfuzz {

using drevel::i32;

// The library as ktr starts it, once per process (its start clears tens of megabytes), and
// between inputs everything closed and the error flag cleared.
inline void fresh_library() {
  static const bool once = [] {
    work_dir();
    quiet_stdout();
    drevel::set_dhs_print_hook([](drevel::i64, std::string_view) {});
    const std::string prefix = work_dir() + "/";
    drevel::set_scratch_prefix_hook([prefix] { return prefix; });
    i32 ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26};
    i32 ierr = 0;
    KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
    return true;
  }();
  (void)once;
  const i32 iopt = 0;
  i32 st = 0;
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

inline std::string read_back(const std::string& name) {
  std::FILE* f = std::fopen((work_dir() + "/" + name).c_str(), "rb");
  std::string bytes;
  if (!f) return bytes;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  std::fclose(f);
  return bytes;
}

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

}  // namespace kfuzz
