// quonda_standin: a stand-in for the external FE solver QUONDA, for the tests of the FE
// analysis runs (tools/quonda_standin.md). It reads the T-file that QUONDA.INP of the work
// folder names, writes the R-file through Drevel's exported routines (the model read from the
// T-file with KLFREH, then the dates, one result case per load case, node displacements and
// element stresses) and logs what it was given in QUONDA.LIS.
//
// The displacement of every node in a load case is the load case's total load over the mean
// C11 of the MORSSEL decks of the T-file (1 when it has none), so a loop that changes the
// decks by a known rule converges in a known number of runs. QUONDA.INP can script other
// displacements or make a run fail: exit with a status, end by a signal, or write no R-file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "felib/drevel.h"

namespace {

struct Card {
  std::string name;     // columns 1-8, trailing blanks dropped
  double f[4] = {0, 0, 0, 0};
  std::string line;     // the line as read, cut to 72 columns
};

// E16.8 input: blanks ignored, a value without a point has 8 implied decimals.
double field(const std::string& line, int k) {
  std::string s = line.size() > static_cast<std::size_t>(8 + 16 * k) ? line.substr(8 + 16 * k, 16) : std::string();
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  if (s.empty()) return 0.0;
  const bool point = s.find('.') != std::string::npos;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (!point) {
    // Digits without a point: the last eight are decimals, an exponent still applies.
    std::size_t e = s.find_first_of("EeDd");
    std::string mant = e == std::string::npos ? s : s.substr(0, e);
    double m = std::strtod(mant.c_str(), nullptr) / 1.0e8;
    double x = e == std::string::npos ? 0.0 : std::strtod(s.c_str() + e + 1, nullptr);
    v = m * std::pow(10.0, x);
  }
  return v;
}

std::vector<Card> read_cards(const std::string& path) {
  std::vector<Card> out;
  std::ifstream in(path);
  std::string l;
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    Card c;
    c.line = l.substr(0, std::min<std::size_t>(l.size(), 72));
    c.name = c.line.substr(0, std::min<std::size_t>(c.line.size(), 8));
    while (!c.name.empty() && c.name.back() == ' ') c.name.pop_back();
    for (int k = 0; k < 4; ++k) c.f[k] = field(c.line, k);
    if (c.name == "IEND") {
      out.push_back(c);
      break;
    }
    out.push_back(c);
  }
  return out;
}

std::string fixed(const std::string& s, std::size_t n) {
  std::string f = s.substr(0, std::min(s.size(), n));
  f.resize(n, ' ');
  return f;
}

// The settings of QUONDA.INP: "KEY value" lines; "AT n KEY value" applies to run n only.
struct Settings {
  std::string tfile, rfile, log = "QUONDA.LIS";
  std::string mode = "normal";   // normal, exit, signal, no-rfile
  int mode_value = 0;
  bool scripted = false;
  std::array<double, 6> disp{};
  bool keep = true;   // KEEP off: no QUONDA.T<n> copies (the benchmarks' large T-files)
};

Settings read_settings(int run, std::string& error) {
  Settings s;
  std::ifstream in("QUONDA.INP");
  if (!in) {
    error = "QUONDA.INP cannot be read";
    return s;
  }
  std::string l;
  while (std::getline(in, l)) {
    std::istringstream ls(l);
    std::string key;
    if (!(ls >> key) || key[0] == '#' || key[0] == '!') continue;
    if (key == "AT") {
      int n = 0;
      ls >> n >> key;
      if (n != run) continue;
    }
    if (key == "TFILE") ls >> s.tfile;
    else if (key == "RFILE") ls >> s.rfile;
    else if (key == "LOG") ls >> s.log;
    else if (key == "KEEP") {
      std::string v;
      ls >> v;
      s.keep = v != "off";
    }
    else if (key == "MODE") {
      ls >> s.mode;
      ls >> s.mode_value;
    } else if (key == "DISP") {
      s.scripted = true;
      s.disp.fill(0.0);
      for (double& d : s.disp) ls >> d;
    }
  }
  if (s.tfile.empty()) error = "QUONDA.INP names no TFILE";
  return s;
}

// R1.KLN from T1.FEM, as ktr derives the result file's name.
std::string result_name(const std::string& tfile) {
  std::string r = tfile;
  const std::size_t slash = r.rfind('/');
  const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
  if (at < r.size()) r[at] = 'R';
  if (r.size() >= 3) r.replace(r.size() - 3, 3, "KLN");
  return r;
}

int next_run() {
  int run = 0;
  std::ifstream in("QUONDA.CNT");
  in >> run;
  ++run;
  std::ofstream("QUONDA.CNT") << run << "\n";
  return run;
}

void put(const char* name, std::vector<float> rec) {
  rec[0] = static_cast<float>(rec.size());
  const std::string n = fixed(name, 8);
  int32_t nw = static_cast<int32_t>(rec.size()), maxbuf = nw, st = 0;
  PRES73(n.data(), &nw, rec.data(), &maxbuf, &st, n.size());
}

void group(const char* name, int32_t code) {
  const std::string n = fixed(name, 8);
  int32_t itab[3] = {-1, 0, 0}, st = 0;
  PTAB73(n.data(), itab, &code, &st, n.size());
}

void dates() {
  for (int k = 0; k < 2; ++k) {
    const std::vector<std::string> l = {
        fixed("DATE:", 18) + "01-JAN-27" + std::string(16, ' ') + fixed("TIME:", 9) + "12:00:00",
        fixed(k == 0 ? "PROGRAM: PREFEM" : "PROGRAM: QUONDA", 18) + "VERSION: 10.2-03",
        fixed("COMPUTER:", 18) + "STAND-IN", fixed("USER ID:", 18) + "KTR"};
    std::string t;
    for (const auto& s : l) t += fixed(s, 72);
    const std::string n = fixed("DATE", 8), c = fixed("", 8);
    // The key of the text, and the second place the routine reads.
    int32_t key[2] = {k + 1, 0}, one = 1, nname = 0, nlin = 4, st = 0;
    PTXT73(n.data(), key, &one, c.data(), &nname, t.data(), &nlin, &st, n.size(), c.size(), 72);
  }
}

struct Model {
  std::vector<int> node_internal;                 // GNODE field 2, card order
  std::map<int, std::array<float, 3>> coords;     // internal node -> x, y, z
  struct Element { int internal, type; std::vector<int> nodes; };
  std::vector<Element> elements;
  std::map<int, std::array<double, 6>> loads;     // load case -> total load (6 components)
  double c11_sum = 0.0;
  int c11_count = 0;
};

Model read_model(const std::vector<Card>& cards, std::string& model_text) {
  Model m;
  bool ident = false;
  std::string current;
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Card& c = cards[i];
    if (c.name.empty()) continue;
    current = c.name;
    auto cont = [&](std::size_t j) -> const Card* {
      return j < cards.size() && cards[j].name.empty() ? &cards[j] : nullptr;
    };
    std::size_t end = i + 1;
    while (cont(end)) ++end;
    const bool model = c.name == "IDENT" || c.name == "GNODE" || c.name == "GCOORD" || c.name == "GELMNT1" ||
                       c.name == "GELREF1" || c.name == "GELTH" || c.name == "MISOSEL" || c.name == "BNBCD";
    if (model)
      for (std::size_t j = i; j < end; ++j) model_text += fixed(cards[j].line, 72) + "\n";
    if (c.name == "IDENT") ident = true;
    if (c.name == "GNODE") m.node_internal.push_back(static_cast<int>(c.f[1]));
    if (c.name == "GCOORD")
      m.coords[static_cast<int>(c.f[0])] = {static_cast<float>(c.f[1]), static_cast<float>(c.f[2]),
                                            static_cast<float>(c.f[3])};
    if (c.name == "GELMNT1") {
      Model::Element e{static_cast<int>(c.f[1]), static_cast<int>(c.f[2]), {}};
      for (std::size_t j = i + 1; j < end; ++j)
        for (double v : cards[j].f)
          if (v != 0.0) e.nodes.push_back(static_cast<int>(v));
      m.elements.push_back(e);
    }
    if (c.name == "BNLOAD" && end >= i + 3) {
      // Head (lc, ..., complex), card 2 (node, N, v1, v2), card 3 (v3 ...): the real parts.
      const int lc = static_cast<int>(c.f[0] + 0.5);
      const int n = static_cast<int>(cards[i + 1].f[1] + 0.5);
      std::vector<double> v = {cards[i + 1].f[2], cards[i + 1].f[3]};
      for (std::size_t j = i + 2; j < end; ++j)
        for (double x : cards[j].f) v.push_back(x);
      std::array<double, 6>& t = m.loads[lc];
      for (int k = 0; k < std::min(n, 6); ++k) t[static_cast<std::size_t>(k)] += v[static_cast<std::size_t>(k)];
    }
    if (c.name == "MORSSEL") {
      // An 18-card deck: C11 of its three layers in fields 9, 30 and 51.
      std::vector<double> f;
      for (std::size_t j = i; j < end; ++j)
        for (double x : cards[j].f) f.push_back(x);
      for (std::size_t k : {8u, 29u, 50u})
        if (k < f.size()) {
          m.c11_sum += f[k];
          ++m.c11_count;
        }
    }
  }
  if (!ident) model_text = fixed("IDENT", 8) + "  0.10000000E+01  0.10000000E+01  0.00000000E+00  0.00000000E+00\n" + model_text;
  model_text += fixed("IEND", 72) + "\n";
  return m;
}

// Standard input is the null device.
bool stdin_null() {
  struct stat a {}, b {};
  return fstat(0, &a) == 0 && stat("/dev/null", &b) == 0 && S_ISCHR(a.st_mode) && a.st_rdev == b.st_rdev;
}

// Descriptors open beyond the standard streams.
int open_descriptors() {
  int n = 0;
  for (int fd = 3; fd < 1024; ++fd)
    if (fcntl(fd, F_GETFD) != -1) ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const bool null_input = stdin_null();
  const int inherited = open_descriptors();
  const int run = next_run();
  std::string error;
  const Settings s = read_settings(run, error);
  std::ofstream log(s.log, std::ios::app);
  log << " QUONDA stand-in run " << run << "\n";
  log << " argc " << argc << "\n";
  for (int i = 0; i < argc; ++i) log << " argv[" << i << "] " << argv[i] << "\n";
  char cwd[4096];
  log << " working folder " << (getcwd(cwd, sizeof cwd) ? cwd : "?") << "\n";
  log << " standard input " << (null_input ? "the null device" : "not the null device") << "\n";
  log << " descriptors open beyond the standard streams: " << inherited << "\n";
  if (!error.empty()) {
    log << " ***ERROR : " << error << "\n";
    return 2;
  }
  const std::vector<Card> cards = read_cards(s.tfile);
  if (cards.empty()) {
    log << " ***ERROR : T-file " << s.tfile << " cannot be read or is empty\n";
    return 2;
  }
  // Each T-file as this run saw it.
  if (s.keep) {
    std::ifstream in(s.tfile, std::ios::binary);
    std::ofstream out("QUONDA.T" + std::to_string(run), std::ios::binary);
    out << in.rdbuf();
  }
  log << " T-file " << s.tfile << " " << cards.size() << " cards\n";
  log << " mode " << s.mode << (s.mode == "normal" || s.mode == "no-rfile" ? "" : " " + std::to_string(s.mode_value))
      << "\n";
  log.flush();
  if (s.mode == "exit") return s.mode_value;
  if (s.mode == "signal") {
    std::raise(s.mode_value > 0 ? s.mode_value : SIGKILL);
    return 99;
  }
  if (s.mode == "no-rfile") return 0;

  std::string model_text;
  const Model m = read_model(cards, model_text);
  const std::string model_name = "QSTANDIN";
  std::ofstream(model_name + ".FEM") << model_text;
  const double c11 = m.c11_count > 0 ? m.c11_sum / m.c11_count : 1.0;
  log << " mean C11 " << c11 << "\n";

  const std::string rname = s.rfile.empty() ? result_name(s.tfile) : s.rfile;
  int32_t ipru = 6, iprt = -1, nunits = 10, mc[2] = {21, 22}, nmd = 4, md[4] = {23, 24, 25, 26}, ierr = 0;
  KLFTOL(&ipru, &iprt, &nunits, mc, &nmd, md, &ierr);
  if (ierr != 0) {
    log << " ***ERROR : Drevel did not start, status " << ierr << "\n";
    return 3;
  }
  char status[8];
  std::memcpy(status, "NEW     ", 8);
  int32_t one = 1, zero = 0, unit = 17, iprint = 0;
  OPEN73(&one, "", rname.c_str(), "", status, 0, rname.size(), 0, sizeof status);
  if (std::strncmp(status, "EMPTY", 5) != 0) {
    log << " ***ERROR : cannot make " << rname << "\n";
    return 3;
  }
  KLFREH("", model_name.c_str(), &zero, "FEM", "NONE", &one, &unit, &iprint, &ierr, 0, model_name.size(), 3, 4);
  std::remove((model_name + ".FEM").c_str());
  if (ierr != 0) {
    log << " ***ERROR : the model of " << s.tfile << " could not be read, status " << ierr << "\n";
    int32_t st = 0;
    CLOS73(&zero, &st);
    return 3;
  }
  // The superelement is the top level itself, as in a card file's hierarchy part.
  put("HIERARCH", {0, 1, 1, 0, 1, 1, 1, 0});
  for (const char* g : {"RDRESREF", "RDSTRESS"}) group(g, 1);
  for (const char* g : {"RDPOINTS", "RVSTRESS", "RVNODDIS"}) group(g, 2);
  dates();
  // One result case per load case of the T-file (load case 1 when it has none).
  std::vector<std::pair<int, std::array<double, 6>>> cases(m.loads.begin(), m.loads.end());
  if (cases.empty()) cases.push_back({1, {}});
  for (std::size_t r = 0; r < cases.size(); ++r)
    put("RDRESREF", {0, static_cast<float>(r + 1), 1, static_cast<float>(cases[r].first), 0, 0, 0});
  const std::vector<float> codes = {1, 2, 4, 5, 6};
  std::vector<float> d = {0, 1, static_cast<float>(codes.size())};
  d.insert(d.end(), codes.begin(), codes.end());
  put("RDSTRESS", d);
  for (const Model::Element& e : m.elements) {
    std::array<double, 3> c{};
    int nc = 0;
    for (int q : e.nodes) {
      auto it = m.coords.find(q);
      if (it == m.coords.end()) continue;
      for (int k = 0; k < 3; ++k) c[static_cast<std::size_t>(k)] += it->second[static_cast<std::size_t>(k)];
      ++nc;
    }
    for (double& x : c) x = nc > 0 ? x / nc : 0.0;
    std::vector<float> p = {0, 1, static_cast<float>(e.internal), 0, 0, 4, 10202, 1, 0};
    for (int k = 1; k <= 4; ++k)
      p.insert(p.end(), {static_cast<float>(k), static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2])});
    p.insert(p.end(), {1, 0, 0, 0, 1, 0, 0, 0, 1});
    put("RDPOINTS", p);
  }
  for (std::size_t r = 0; r < cases.size(); ++r) {
    std::array<double, 6> u{};
    for (int k = 0; k < 6; ++k) u[static_cast<std::size_t>(k)] = cases[r].second[static_cast<std::size_t>(k)] / c11;
    if (s.scripted) u = s.disp;
    log << " load case " << cases[r].first << " displacement";
    for (double x : u) log << " " << x;
    log << "\n";
    for (int n : m.node_internal) {
      std::vector<float> rec = {0, static_cast<float>(r + 1), static_cast<float>(n), 0, 0};
      for (double x : u) rec.push_back(static_cast<float>(x));
      put("RVNODDIS", rec);
    }
    // Membrane stresses of the displacement over a unit length: C11 times u.
    for (const Model::Element& e : m.elements) {
      std::vector<float> rec = {0, static_cast<float>(r + 1), static_cast<float>(e.internal), 0, 1};
      for (int p = 0; p < 4; ++p)
        for (std::size_t j = 0; j < codes.size(); ++j) rec.push_back(static_cast<float>(c11 * u[j % 3]));
      put("RVSTRESS", rec);
    }
  }
  int32_t st = 0;
  PSEL73(&one, &st);
  CLOS73(&zero, &st);
  if (st != 0) {
    log << " ***ERROR : cannot close " << rname << ", status " << st << "\n";
    return 3;
  }
  log << " R-file " << rname << " written: " << cases.size() << " result cases, " << m.node_internal.size()
      << " nodes, " << m.elements.size() << " elements\n";
  return 0;
}
