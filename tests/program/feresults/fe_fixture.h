// FE result files for the tests of program/feresults, made by the product itself:
//  - KlnWriter writes a KLN file record by record through Drevel's exported routines (OPEN73
//    "NEW", PTAB73, PRES73, PTXT73, PSEL73, CLOS73), one or more first-level superelements
//    under a top level, for the cases a card file cannot hold (several superelements);
//  - convert_klf turns KLF card text into a KLN file as klf2kln does (KLFTOL, OPEN73 "NEW",
//    KLFREH "KLF", CLOS73), for examples/strip.KLF and small card files.
// Statements run through the dispatch with the listing caught, in a fresh work folder.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/materials/mat_fixture.h"
#include "program/run/run_fixture.h"

#ifndef KESTRUN_SOURCE_DIR
#define KESTRUN_SOURCE_DIR "."
#endif

namespace fe_test {

// The statement runner of the material tests: a line through the dispatch, lines with the
// listing caught, a line of the listing.
using ktr::testing::has_line;
using ktr::testing::run_lines;
using ktr::testing::statement;

// Starts Drevel as ktr does (a repeated start returns at once).
inline void start_drevel() {
  std::int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  ASSERT_EQ(ierr, 0);
}

inline std::string field(std::string_view s, std::size_t n) {
  std::string f(s.substr(0, std::min(s.size(), n)));
  f.resize(n, ' ');
  return f;
}

class KlnWriter {
 public:
  explicit KlnWriter(const std::string& path) {
    start_drevel();
    std::int32_t ierr = 0;
    CLOS73(&ierr, &ierr);
    std::string st = field("NEW", 8);
    const std::int32_t base = 1;
    OPEN73(&base, "", path.data(), "", st.data(), 0, path.size(), 0, st.size());
    EXPECT_EQ(st.substr(0, 5), "EMPTY") << path << " [" << st << "]";
    std::int32_t a = 1, b = 1, iprint = -1;
    SRES73(&a, "TORVEN", &b, "TORVEN", &iprint, &ierr, 6, 6);
  }
  // A group outside Drevel's fixed name table with DGCODE kind x 10 + keys.
  void group(const std::string& name, std::int32_t code) {
    const std::string n = field(name, 8);
    std::int32_t itab[3] = {-1, 0, 0}, st = 0;
    PTAB73(n.data(), itab, &code, &st, n.size());
    EXPECT_EQ(st, 0) << name;
  }
  // One record; word 1 becomes its length.
  void put(const std::string& name, std::vector<float> rec) {
    rec[0] = static_cast<float>(rec.size());
    const std::string n = field(name, 8);
    std::int32_t nw = static_cast<std::int32_t>(rec.size()), maxbuf = nw, st = 0;
    PRES73(n.data(), &nw, rec.data(), &maxbuf, &st, n.size());
    EXPECT_TRUE(st == 0 || st == 7305) << name << " status " << st;
  }
  // A text record of a one-key text group (TDLOAD, TDSETNAM): its name and lines.
  void text(const std::string& name, std::int32_t key, const std::string& cname,
            const std::vector<std::string>& lines = {}) {
    const std::string n = field(name, 8), c = field(cname, 64);
    std::string t;
    for (const auto& l : lines) t += field(l, 64);
    std::int32_t one = 1, nname = 1, nlin = static_cast<std::int32_t>(lines.size()), st = 0;
    PTXT73(n.data(), &key, &one, c.data(), &nname, t.data(), &nlin, &st, n.size(), c.size(), 64);
    EXPECT_EQ(st, 0) << name;
  }
  // The two DATE texts of a file: version text in line 2, the stamp in lines 1 and 4.
  void dates(const std::string& version = "VERSION: 10.2-03", const std::string& resp = "KEST") {
    for (int k = 0; k < 2; ++k) {
      std::vector<std::string> l = {
          field("DATE:", 18) + "17-DEC-26" + std::string(16, ' ') + field("TIME:", 9) + "10:15:30",
          field(k == 0 ? "PROGRAM: PREFEM" : "PROGRAM: QUONDA", 18) + version, field("COMPUTER:", 18) + "X86_64",
          field("USER ID:", 18) + resp};
      std::string t;
      for (const auto& s : l) t += field(s, 72);
      const std::string n = field("DATE", 8), c = field("", 8);
      std::int32_t key[2] = {k + 1, 0}, one = 1, nname = 0, nlin = 4, st = 0;
      PTXT73(n.data(), key, &one, c.data(), &nname, t.data(), &nlin, &st, n.size(), c.size(), 72);
      EXPECT_EQ(st, 0);
    }
  }
  // The top level: HIERARCH records of the top (reference 1) and its first-level children
  // (reference, type, index), or of the one superelement of reference 1; stored as
  // superelement 1 like a card file's hierarchy part.
  void hierarchy(const std::vector<std::array<int, 3>>& children) {
    if (children.size() == 1 && children[0][0] == 1) {
      // One superelement is the top level itself, as in a card file.
      const auto& c = children[0];
      put("HIERARCH", {0, 1, static_cast<float>(c[1]), static_cast<float>(c[2]), 1, 1, 1, 0});
      return;
    }
    std::vector<float> top = {0, 1, 0, 0, 2, 1, 1, static_cast<float>(children.size())};
    for (const auto& c : children) top.push_back(static_cast<float>(c[0]));
    put("HIERARCH", top);
    for (const auto& c : children)
      put("HIERARCH", {0, static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1,
                       static_cast<float>(c[0]), 1, 0});
  }
  // The result groups that are not in Drevel's fixed table.
  void result_groups() {
    for (const char* g : {"RDRESREF", "RDSTRESS", "RDSTRAIN"}) group(g, 1);
    for (const char* g : {"RDPOINTS", "RVSTRESS", "RVSTRAIN", "RVNODDIS"}) group(g, 2);
  }
  // Stores what was written since the last store as superelement (hierarchy reference) ref.
  void store(std::int32_t ref) {
    std::int32_t st = 0;
    PSEL73(&ref, &st);
    EXPECT_GE(st, 0);   // 7342: stored again (the hierarchy part and the data of reference 1)
    RSEL73(&st);
  }
  void close() {
    std::int32_t zero = 0, st = 0;
    CLOS73(&zero, &st);
    EXPECT_EQ(st, 0);
  }
};

// A superelement of 8-node shells (SCQS) in a row along x, 2 x 1 each, as the strip example:
// nodes on the rows y = 0 (x = 0, 1, ..., 2n), y = 0.5 (x = 0, 2, ..., 2n) and y = 1, and
// values that tell their case, element, point, component and part apart.
struct ResultCase {
  int run = 1, ires = 1, alc = 1, complex = 0, icalty = 0;
  std::vector<std::array<int, 3>> triples;   // (IREFTY, IDREF, REFDAT)
};
struct SupModel {
  int ref = 1, type = 1, index = 0;
  int elements = 3;
  std::vector<int> types;                 // KLN type per element (default 28)
  std::vector<ResultCase> cases;
  std::vector<int> codes = {1, 2, 4, 5, 6};   // RDSTRESS component codes
  int stress_points = 4;                  // points of each RVSTRESS record (a solid has 8)
  bool stresses = true, displacements = true, resultants = true;
  bool short_solids = false;              // IHEX records with 8 nodes only (a bad file)
  std::vector<std::pair<std::string, std::vector<int>>> sets;
  std::vector<std::pair<int, std::string>> load_names;   // TDLOAD texts by ALC
  std::vector<double> suptran;            // 16 values (4 x 4 by columns); empty: no RSUPTRAN
  std::vector<std::array<float, 3>> coords;   // filled by nodes()

  int node_count() const { return 2 * elements + 1 + elements + 1 + 2 * elements + 1; }
  std::array<int, 8> element_nodes(int e) const {
    const int r1 = 2 * elements + 1, r2 = elements + 1;
    return {2 * e - 1, 2 * e, 2 * e + 1, r1 + e + 1, r1 + r2 + 2 * e + 1, r1 + r2 + 2 * e, r1 + r2 + 2 * e - 1, r1 + e};
  }
  static float stress(int r, int e, int p, int j, bool imag) {
    return static_cast<float>(r * 1000 + e * 100 + p * 10 + j) + (imag ? 0.5f : 0.0f);
  }
  static float disp(int r, int n, int c, bool imag) {
    return static_cast<float>(r * 100 + n) + 0.01f * static_cast<float>(c) + (imag ? 0.001f : 0.0f);
  }
};

inline void write_superelement(KlnWriter& w, SupModel& m) {
  w.put("IDENT", {0, 1, static_cast<float>(m.type), 0, 0});
  w.dates();
  m.coords.clear();
  for (int i = 0; i <= 2 * m.elements; ++i) m.coords.push_back({static_cast<float>(i), 0, 0});
  for (int i = 0; i <= m.elements; ++i) m.coords.push_back({static_cast<float>(2 * i), 0.5f, 0});
  for (int i = 0; i <= 2 * m.elements; ++i) m.coords.push_back({static_cast<float>(i), 1, 0});
  const int nn = m.node_count();
  for (int n = 1; n <= nn; ++n) w.put("GNODE", {0, static_cast<float>(100 + n), static_cast<float>(n), 6, 0});
  for (int n = 1; n <= nn; ++n) {
    const auto& x = m.coords[static_cast<std::size_t>(n - 1)];
    w.put("GCOORD", {0, static_cast<float>(n), x[0], x[1], x[2]});
  }
  for (int e = 1; e <= m.elements; ++e) {
    const int type = e <= static_cast<int>(m.types.size()) ? m.types[static_cast<std::size_t>(e - 1)] : 28;
    std::vector<float> r = {0, static_cast<float>(10 + e), static_cast<float>(e), static_cast<float>(type), 0};
    for (int q : m.element_nodes(e)) r.push_back(static_cast<float>(q));
    // A solid (IHEX) has 20 nodes: twelve more of the superelement's.
    for (int q = 1; q <= 12 && type == 20 && !m.short_solids; ++q) r.push_back(static_cast<float>(q));
    w.put("GELMNT1", r);
  }
  for (std::size_t s = 0; s < m.sets.size(); ++s) {
    w.text("TDSETNAM", static_cast<int>(s + 1), m.sets[s].first);
    std::vector<float> r = {0, static_cast<float>(s + 1), 1, 2, 0};
    for (int e : m.sets[s].second) r.push_back(static_cast<float>(e));
    w.put("GSETMEMB", r);
  }
  for (const auto& [alc, name] : m.load_names) w.text("TDLOAD", alc, name, {"a load case"});
  for (const ResultCase& c : m.cases) {
    std::vector<float> r = {0, static_cast<float>(c.ires), static_cast<float>(c.run), static_cast<float>(c.alc),
                            static_cast<float>(c.icalty), static_cast<float>(c.complex),
                            static_cast<float>(c.triples.size())};
    for (const auto& t : c.triples)
      for (int v : t) r.push_back(static_cast<float>(v));
    w.put("RDRESREF", r);
  }
  std::vector<float> d = {0, 1, static_cast<float>(m.codes.size())};
  for (int code : m.codes) d.push_back(static_cast<float>(code));
  w.put("RDSTRESS", d);
  for (int e = 1; e <= m.elements; ++e) {
    const float x0 = 2.0f * static_cast<float>(e - 1);
    std::vector<float> r = {0, 1, static_cast<float>(e), 0, 0, 4, 10202, 1, 0};
    int k = 0;
    // The element's first direction (node 1 -> node 3, along x) runs fastest.
    for (float b : {0.25f, 0.75f})
      for (float a : {0.25f, 0.75f}) r.insert(r.end(), {static_cast<float>(++k), x0 + 2 * a, b, 0});
    r.insert(r.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    w.put("RDPOINTS", r);
  }
  const int ncomp = static_cast<int>(m.codes.size());
  for (std::size_t ci = 0; ci < m.cases.size() && m.stresses; ++ci) {
    const ResultCase& c = m.cases[ci];
    const int row = static_cast<int>(ci) + 1;
    for (int e = 1; e <= m.elements; ++e) {
      std::vector<float> r = {0, static_cast<float>(row), static_cast<float>(e), 0, 1};
      for (int p = 1; p <= m.stress_points; ++p)
        for (int j = 1; j <= ncomp; ++j) {
          r.push_back(SupModel::stress(row, e, p, j, false));
          if (c.complex) r.push_back(SupModel::stress(row, e, p, j, true));
        }
      w.put("RVSTRESS", r);
    }
  }
  for (std::size_t ci = 0; ci < m.cases.size() && m.displacements; ++ci) {
    const ResultCase& c = m.cases[ci];
    const int row = static_cast<int>(ci) + 1;
    for (int n = 1; n <= nn; ++n) {
      std::vector<float> r = {0, static_cast<float>(row), static_cast<float>(n), 0, 0};
      for (int k = 0; k < 6; ++k) {
        r.push_back(SupModel::disp(row, n, k, false));
        if (c.complex) r.push_back(SupModel::disp(row, n, k, true));
      }
      w.put("RVNODDIS", r);
    }
  }
  for (std::size_t ci = 0; ci < m.cases.size() && m.resultants; ++ci) {
    const ResultCase& c = m.cases[ci];
    const float b = 1000.0f * static_cast<float>(ci + 1);
    std::vector<float> r = {0, static_cast<float>(ci + 1), 0};
    for (int k = 0; k < 6; ++k) {
      r.push_back(b + static_cast<float>(k));
      if (c.complex) r.push_back(-(b + static_cast<float>(k)));
    }
    w.put("RSUMLOAD", r);
  }
  if (!m.suptran.empty()) {
    std::vector<float> r = {0, 1};
    for (double v : m.suptran) r.push_back(static_cast<float>(v));
    w.put("RSUPTRAN", r);
  }
}

// A KLN file of the given superelements, each a first-level child of the top level.
inline void write_model(const std::string& path, std::vector<SupModel>& sups) {
  KlnWriter w(path);
  w.result_groups();
  std::vector<std::array<int, 3>> children;
  for (const SupModel& s : sups) children.push_back({s.ref, s.type, s.index});
  w.hierarchy(children);
  w.store(1);
  for (SupModel& s : sups) {
    w.result_groups();
    // Several superelements need their transformations.
    if (sups.size() > 1 && s.suptran.empty()) s.suptran = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    write_superelement(w, s);
    w.store(s.ref);
  }
  w.close();
}

// n real result cases of run 1 with ALC = IRES = 1..n.
inline std::vector<ResultCase> real_cases(int n, int run = 1) {
  std::vector<ResultCase> c(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) c[static_cast<std::size_t>(i)] = {run, i + 1, i + 1, 0, 0, {}};
  return c;
}

// A KLF card file of the work folder (name without extension) into name.KLN.
inline int convert_klf(const std::string& name) {
  start_drevel();
  std::int32_t st = 0, zero = 0, one = 1, unit = 17, iprint = 0;
  CLOS73(&zero, &st);
  const std::string out = name + ".KLN";
  std::string status = field("NEW", 8);
  OPEN73(&one, "", out.data(), "", status.data(), 0, out.size(), 0, status.size());
  if (status.substr(0, 5) != "EMPTY") return -99;
  std::int32_t ierr = 0;
  KLFREH("", name.data(), &zero, "KLF", "NONE", &one, &unit, &iprint, &ierr, 0, name.size(), 3, 4);
  CLOS73(&zero, &st);
  return ierr != 0 ? ierr : st;
}

inline std::string read_source(const std::string& rel) {
  std::ifstream in(std::string(KESTRUN_SOURCE_DIR) + "/" + rel, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Back to the state of a run before any RFILE and LOADC statement.
inline void reset_fe() {
  ktr::RFILE_CLO();
  statement("RFILE INI");
  statement("LOADC INI");
  statement("FILST INI");
  ktr::rfile_data().typ.blank();
  ktr::rfile_data().rdresr_print = 0;
  ktr::kln_state().solver_version = 0;
}

class FeTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_fe(); }
  void TearDown() override { ktr::RFILE_CLO(); }
  ktr_test::WorkDir dir_;

  // examples/strip.KLF converted in the work folder.
  void strip() {
    dir_.write("strip.KLF", read_source("examples/strip.KLF"));
    ASSERT_EQ(convert_klf("strip"), 0);
  }
};

}  // namespace fe_test
