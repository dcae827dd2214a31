// ABAQUS result files (.aba) for the tests of program/feresults, written by the tests
// themselves in the layout the conversion script writes: per instance its 100 and 101 lines,
// the element block (110 line and the element's own lines at their offsets), the node block
// (120 line and one result line per case) and, when asked for, the set block.
//
// Every value tells where it came from (element position e, point p, case c, component j):
//   130: x, y, z = 100e + 10p + 1, ... + 2, ... + 3 (unless the instance gives coordinates)
//   140: thickness e + p / 10
//   210: items 5 6 7 8 9 10 = value(e, p, c, 1..6);  211: items 5 6 7 = value(e, p, c, 7..9)
//   212: cosines 1000e + 10p + j;  250: items 5..10 = value(e, p, c, 1..6)
//   node result line of case c: 100n + 10c + j for the node's position n
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/rfile.h"
#include "tests/program/feresults/fe_fixture.h"

namespace fe_test {

struct AbaElem {
  int number = 0;
  std::string type = "S8R";
  std::vector<int> nodes;   // node numbers
};

struct AbaInstance {
  int number = 1;
  int nlc = 1;
  std::vector<int> node_numbers;             // in file order
  std::vector<std::array<float, 3>> coords;  // one per node
  std::vector<AbaElem> elems;
  bool set_block = false;
  std::vector<std::vector<int>> sets;
  int set_capacity = -1;                     // column 8 (the largest set when -1)
};

inline float aba_value(int e, int p, int c, int j) { return static_cast<float>(e * 1000 + c * 100 + p * 10 + j); }
inline int aba_points(const std::string& type) { return type == "C3D20R" ? 8 : (type == "S8R" || type == "QUAD4") ? 4 : 0; }

inline std::string fmt(float v) {
  std::string s = std::to_string(v);
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s += "0";
  return s;
}

inline void element_lines(std::vector<std::string>& out, const AbaElem& el, int e, int nlc) {
  std::string l = "110 " + std::to_string(el.number) + " " + el.type;
  for (int n : el.nodes) l += " " + std::to_string(n);
  out.push_back(l);
  const int q = aba_points(el.type);
  auto pt = [&](int key, int p, const std::string& rest) {
    out.push_back(std::to_string(key) + " " + std::to_string(el.number) + " " + std::to_string(p) + " " + rest);
  };
  for (int p = 1; p <= q; ++p)
    pt(130, p, fmt(100.0f * e + 10.0f * p + 1) + " " + fmt(100.0f * e + 10.0f * p + 2) + " " + fmt(100.0f * e + 10.0f * p + 3));
  if (el.type == "C3D20R") {
    for (int c = 1; c <= nlc; ++c)
      for (int p = 1; p <= q; ++p) {
        std::string r = std::to_string(c);
        for (int j = 1; j <= 6; ++j) r += " " + fmt(aba_value(e, p, c, j));
        pt(250, p, r);
      }
    return;
  }
  if (q == 0) return;
  for (int p = 1; p <= q; ++p) pt(140, p, fmt(static_cast<float>(e) + 0.1f * static_cast<float>(p)));
  for (int c = 1; c <= nlc; ++c) {
    for (int p = 1; p <= q; ++p) {
      std::string r = std::to_string(c);
      for (int j = 1; j <= 6; ++j) r += " " + fmt(aba_value(e, p, c, j));
      pt(210, p, r);
    }
    for (int p = 1; p <= q; ++p) {
      std::string r = std::to_string(c);
      for (int j = 7; j <= 9; ++j) r += " " + fmt(aba_value(e, p, c, j));
      pt(211, p, r);
    }
  }
  for (int p = 1; p <= q; ++p) {
    std::string r;
    for (int j = 1; j <= 9; ++j) r += (j > 1 ? " " : "") + std::to_string(1000 * e + 10 * p + j);
    pt(212, p, r);
  }
}

inline std::vector<std::string> instance_lines(const AbaInstance& in) {
  std::vector<std::string> out;
  out.push_back("100 " + std::to_string(in.number));
  out.push_back("101 " + std::to_string(in.elems.size()) + " " + std::to_string(in.node_numbers.size()) + " " +
                std::to_string(in.nlc));
  for (std::size_t k = 0; k < in.elems.size(); ++k) element_lines(out, in.elems[k], static_cast<int>(k + 1), in.nlc);
  for (std::size_t j = 0; j < in.node_numbers.size(); ++j) {
    const auto& x = in.coords[j];
    out.push_back("120 " + std::to_string(in.node_numbers[j]) + " " + fmt(x[0]) + " " + fmt(x[1]) + " " + fmt(x[2]));
    const int n = static_cast<int>(j + 1);
    for (int c = 1; c <= in.nlc; ++c)
      out.push_back("121 " + std::to_string(in.node_numbers[j]) + " " + std::to_string(c) + " " +
                    fmt(static_cast<float>(100 * n + 10 * c + 1)) + " " + fmt(static_cast<float>(100 * n + 10 * c + 2)) +
                    " " + fmt(static_cast<float>(100 * n + 10 * c + 3)));
  }
  if (in.set_block) {
    std::size_t largest = 0;
    for (const auto& s : in.sets) largest = std::max(largest, s.size());
    const long long cap = in.set_capacity >= 0 ? in.set_capacity : static_cast<long long>(largest);
    out.push_back("300 " + std::to_string(in.sets.size()) + " " + std::to_string(cap));
    for (std::size_t s = 0; s < in.sets.size(); ++s) {
      out.push_back("301 " + std::to_string(s + 1) + " " + std::to_string(in.sets[s].size()) + " SET-" + std::to_string(s + 1));
      for (std::size_t m = 0; m < in.sets[s].size(); m += 8) {
        std::string l = "302";
        for (std::size_t k = m; k < m + 8 && k < in.sets[s].size(); ++k) l += " " + std::to_string(in.sets[s][k]);
        out.push_back(l);
      }
    }
  }
  return out;
}

inline std::string aba_text(const std::vector<AbaInstance>& instances, int lrecl = 164,
                            const std::string& date = "17-DEC-2026 10:15:30 Job-1", const std::string& version = "6.14-2") {
  std::string t = std::to_string(lrecl) + "\n" + date + "\n" + version + "\n";
  for (const AbaInstance& in : instances)
    for (const std::string& l : instance_lines(in)) t += l + "\n";
  return t;
}

// A row of n 8-node shells (S8R) along x, each 2 x 2, nodes numbered from `first` in the
// order they are met (or shuffled by `numbers` when given), coordinates in metres.
inline AbaInstance shell_row(int n, int number = 1, int nlc = 1, const std::string& type = "S8R") {
  AbaInstance in;
  in.number = number;
  in.nlc = nlc;
  std::vector<std::array<int, 2>> at;
  auto node = [&](int x, int y) {
    for (std::size_t k = 0; k < at.size(); ++k)
      if (at[k][0] == x && at[k][1] == y) return static_cast<int>(k + 1);
    at.push_back({x, y});
    in.coords.push_back({static_cast<float>(x), static_cast<float>(y), 0.0f});
    in.node_numbers.push_back(static_cast<int>(at.size()));
    return static_cast<int>(at.size());
  };
  for (int e = 1; e <= n; ++e) {
    const int x = 2 * (e - 1);
    AbaElem el;
    el.number = e;
    el.type = type;
    if (type == "QUAD4")
      el.nodes = {node(x, 0), node(x + 2, 0), node(x + 2, 2), node(x, 2)};
    else
      el.nodes = {node(x, 0), node(x + 1, 0), node(x + 2, 0), node(x + 2, 1),
                  node(x + 2, 2), node(x + 1, 2), node(x, 2), node(x, 1)};
    in.elems.push_back(el);
  }
  return in;
}

// The node numbers of an instance replaced by number(old position).
template <class F>
void renumber(AbaInstance& in, F&& number) {
  std::vector<int> map(in.node_numbers.size() + 1);
  for (std::size_t j = 0; j < in.node_numbers.size(); ++j) {
    map[static_cast<std::size_t>(in.node_numbers[j])] = number(static_cast<int>(j + 1));
    in.node_numbers[j] = map[static_cast<std::size_t>(in.node_numbers[j])];
  }
  for (AbaElem& e : in.elems)
    for (int& v : e.nodes) v = map[static_cast<std::size_t>(v)];
}

// The lines in this order in the listing, compared as the listing holds them (right-trimmed).
inline bool in_order(const std::vector<std::string>& lines, std::vector<std::string> want) {
  for (std::string& w : want)
    while (!w.empty() && w.back() == ' ') w.pop_back();
  return ktr_test::in_order(lines, want);
}

// A card of a card file: the record name in 8 columns, then the values in E16.8 fields.
inline std::string card_text(const std::string& name, std::initializer_list<double> values) {
  std::string c = name;
  c.resize(8, ' ');
  for (double x : values) plat::put_E(c, 16, 8, x);
  return c;
}

// Forgets attached ABAQUS results and KLN files (a run attaches once; the tests attach many).
inline void detach_results() {
  ktr::RFILE_CLO();
  ktr::ABAFILE_CLO();
  ktr::abafi_names().attached = false;
  ktr::abafi_names().file_name.blank();
  ktr::kln_state().attached = false;
  statement("ABAFI INI");
}

class AbaTest : public FeTest {
 protected:
  void SetUp() override {
    FeTest::SetUp();
    detach_results();
  }
  void TearDown() override {
    detach_results();
    FeTest::TearDown();
  }
  // Writes name.aba, attaches it and runs f while it is attached (the end of the capture
  // closes every unit, the .abq file too); the captured listing.
  template <class F>
  ktr_test::Captured attached(const std::string& text, F&& f, const std::string& name = "job") {
    detach_results();
    dir_.write(name + ".aba", text);
    return ktr_test::capture_listing([&] {
      statement("ABAFI FNM=" + name + " SUF=aba");
      f();
    });
  }
  ktr_test::Captured attach(const std::string& text, const std::string& name = "job") {
    return attached(text, [] {}, name);
  }
};

}  // namespace fe_test
