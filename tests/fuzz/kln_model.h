// A small FE model as KLF card text (one or two 8-node shells with every group ktr's KLN
// readers take), its KLN file made by Drevel as klf2kln makes it, and damaged copies of KLN
// bytes: shared by the harnesses of the KLN readers, of RFILE on KLN bytes and of klf2kln.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "platform/units.h"
#include "tests/fuzz/run_trap.h"

namespace kfuzz {

inline std::string cards(const char* name, const std::vector<double>& v) {
  std::string out;
  for (std::size_t i = 0; i == 0 || i < v.size(); i += 4) {
    std::string l = std::string(name) + std::string(8 - std::string(name).size(), ' ');
    if (i > 0) l = std::string(8, ' ');
    for (std::size_t j = i; j < i + 4 && j < v.size(); ++j) plat::put_E(l, 16, 8, v[j], 1);
    out += l + "\n";
  }
  return out;
}

inline std::string line72(const std::string& t) {
  std::string l = t;
  l.resize(72, ' ');
  return l + "\n";
}

// One or two 8-node shells with every group the readers take, `complex` making case 2 complex.
inline std::string model(int elements, bool complex, bool turned) {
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

// The card text as <base>.KLF of the work folder turned into <base>.KLN (KLFREH, as klf2kln
// converts it); the KLN bytes, "" when Drevel refused the cards. Drevel must be started.
inline std::string kln_of_cards(const std::string& base, const std::string& text) {
  put_file(base + ".KLF", reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  const std::string kln = base + ".KLN";
  std::remove(kln.c_str());
  std::int32_t zero = 0, one = 1, unit = 17, iprint = 0, st = 0, ierr = 0;
  char status[8] = {'N', 'E', 'W', ' ', ' ', ' ', ' ', ' '};
  OPEN73(&one, "", kln.c_str(), "", status, 0, kln.size(), 0, sizeof status);
  if (status[0] == 'E' && status[1] == 'R') return "";
  KLFREH("", base.c_str(), &zero, "KLF", "NONE", &one, &unit, &iprint, &ierr, 0, base.size(), 3, 4);
  CLOS73(&zero, &st);
  plat::unit_close(unit);
  std::remove((base + ".KLF").c_str());
  std::string bytes = ierr == 0 ? file_bytes(kln) : "";
  std::remove(kln.c_str());
  return bytes;
}

// KLN bytes with damaged pages: the input is a run of patches, each a 24-bit place (in 4-byte
// units from the start, taken modulo the file's length), a length and that many bytes that
// replace the file's bytes there (cut at the file's end); at most 64 patches.
inline std::string damaged(std::string base, const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  for (int n = 0; n < 64 && at + 4 <= size && !base.empty(); ++n) {
    const std::size_t place =
        ((std::size_t{data[at]} << 16 | std::size_t{data[at + 1]} << 8 | data[at + 2]) * 4) % base.size();
    std::size_t len = data[at + 3];
    at += 4;
    len = std::min({len, size - at, base.size() - place});
    for (std::size_t i = 0; i < len; ++i) base[place + i] = static_cast<char>(data[at + i]);
    at += len;
  }
  return base;
}

}  // namespace kfuzz
