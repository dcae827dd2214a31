/*
 * Turns a SolidModel into the text of a T-file and can install that file as the run's input.
 * tfile_cards lays out one record, solid_tfile_text strings the records together from IDENT to
 * IEND, and write_solid_tfile saves the text and stores its path in the global run data. Numbers,
 * flags and codes all travel as real fields.
 */
#include "support/solid_tfile.h"

#include <fstream>
#include <stdexcept>

#include "platform/edit.h"
#include "program/feresults/rfile.h"

namespace testsupport {

// The loop runs once even for an empty list, giving a card of four zeros. Six values make two
// cards, the second ending in two zeros.
std::string tfile_cards(const char* name, const std::vector<double>& values) {
  std::string out;
  for (std::size_t i = 0; i == 0 || i < values.size(); i += 4) {
    std::string l = i == 0 ? std::string(name) : std::string();
    // Pads a short name, or the blank name of a continuation card, to eight columns; a longer name
    // would be cut. Four fields of 16 then fill column 72.
    l.resize(8, ' ');
    for (std::size_t j = i; j < i + 4; ++j) plat::put_E(l, 16, 8, j < values.size() ? values[j] : 0.0);
    out += l + "\n";
  }
  return out;
}

// Nodes and elements get internal numbers from 1 in list order, and the later cards refer to those
// numbers.
std::string solid_tfile_text(const SolidModel& m) {
  std::string t = tfile_cards("IDENT", {1, 1, 0, 0});
  const std::size_t nn = m.nodes.size();
  for (std::size_t k = 1; k <= nn; ++k) {
    const double ext = m.external.empty() ? static_cast<double>(k) : m.external[k - 1];
    t += tfile_cards("GNODE", {ext, static_cast<double>(k), 0, 0});
  }
  for (std::size_t k = 1; k <= nn; ++k) {
    const auto& x = m.nodes[k - 1];
    t += tfile_cards("GCOORD", {static_cast<double>(k), x[0], x[1], x[2]});
  }
  for (std::size_t e = 1; e <= m.elements.size(); ++e) {
    const SolidModel::Element& el = m.elements[e - 1];
    std::vector<double> v = {static_cast<double>(el.external), static_cast<double>(e), static_cast<double>(el.type), 0};
    const int n = el.type == 30 ? 15 : 20;
    for (int a = 0; a < n; ++a) v.push_back(el.nodes[static_cast<std::size_t>(a)]);
    // Makes 4 + 15 + 1 = 20 values, five full cards; a 20-node element has 24 values and six
    // cards.
    if (el.type == 30) v.push_back(0);
    t += tfile_cards("GELMNT1", v);
  }
  for (std::size_t e = 1; e <= m.elements.size(); ++e)
    t += tfile_cards("GELREF1", {static_cast<double>(e), static_cast<double>(m.elements[e - 1].material), 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0});
  for (std::size_t n = 1; n <= m.materials.size(); ++n) {
    const auto& mt = m.materials[n - 1];
    t += tfile_cards("MISOSEL", {static_cast<double>(n), mt[0], mt[1], mt[2], mt[3], mt[4], 0, 0});
  }
  for (const auto& s : m.supports)
    t += tfile_cards("BNBCD", {static_cast<double>(s.node), 6, static_cast<double>(s.cx), static_cast<double>(s.cy),
                               static_cast<double>(s.cz), 0, 0, 0});
  for (const auto& g : m.gravity)
    t += tfile_cards("BGRAV", {static_cast<double>(g.lc), 0, 0, 0, g.g[0], g.g[1], g.g[2], 0});
  for (const auto& a : m.node_acc)
    t += tfile_cards("BNACCLO", {static_cast<double>(a.lc), 0, static_cast<double>(a.complex), 0,
                                 static_cast<double>(a.node), 0, a.a[0], a.a[1], a.a[2], a.ai[0], a.ai[1], a.ai[2]});
  for (const auto& g : m.rigid) {
    // Throws instead of dropping the imaginary part, which would leave the T-file describing
    // another load than the model.
    if (g.complex != 0) throw std::runtime_error("solid_tfile_text: a complex BRIGAC has no imaginary part on a T-file");
    t += tfile_cards("BRIGAC", {static_cast<double>(g.lc), 0, 0, 0, g.x0[0], g.x0[1], g.x0[2], 0, g.a[0], g.a[1],
                                g.a[2], g.w[0], g.w[1], g.w[2], 0, 0});
  }
  for (const auto& l : m.node_loads)
    t += tfile_cards("BNLOAD", {static_cast<double>(l.lc), 0, static_cast<double>(l.complex), 0,
                                static_cast<double>(l.node), 3, l.re[0], l.re[1], l.re[2], l.im[0], l.im[1], l.im[2]});
  t += tfile_cards("IEND", {0, 0, 0, 0});
  return t;
}

// Binary mode keeps the line ends as written. The stream is a temporary, so the file is closed
// before its path is stored for the run.
void write_solid_tfile(const SolidModel& m, const std::string& path) {
  std::ofstream(path, std::ios::binary) << solid_tfile_text(m);
  ktr::rfile_data().tfile = path;
}

}  // namespace testsupport
