// Small IHEX models written by the tests themselves: element geometries, the solver tables and
// the element and stage scratch files of a few elements, a section stand-in, and an independent
// B^T D B reference built from the strain-displacement matrix at a point.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../run/run_fixture.h"
#include "platform/units.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_sections.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/tmpnl.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/found_ebear.h"
#include "program/femodel/ihex_solver_services.h"
#include "program/femodel/ihex_stage_services.h"

namespace ihex_test {

using Coords = std::array<double, 60>;

// The EBEAR records of a test, in the solver's own table: resize(n) gives n records of
// zeros, assign(n, r) n copies of r, t[i] is record i + 1.
using EbearWords = ktr::EbearRec;
struct EbearTableView {
  void resize(std::size_t n) {
    ktr::EBEAR_TAB().ini();
    for (std::size_t i = 0; i < n; ++i) ktr::EBEAR_TAB().append();
  }
  void assign(std::size_t n, const EbearWords& r) {
    ktr::EBEAR_TAB().ini();
    for (std::size_t i = 0; i < n; ++i) ktr::EBEAR_TAB().append(r);
  }
  void clear() { ktr::EBEAR_TAB().ini(); }
  std::size_t size() const { return static_cast<std::size_t>(ktr::EBEAR_TAB().count()); }
  EbearWords& operator[](std::size_t i) { return ktr::EBEAR_TAB()(static_cast<int>(i) + 1); }
};
inline EbearTableView ebear_table() { return {}; }
using Mat60 = std::vector<double>;   // 3600, by columns

inline const double kXi[20] = {-1, 0, 1, 1, 1, 0, -1, -1, -1, 1, 1, -1, -1, 0, 1, 1, 1, 0, -1, -1};
inline const double kEta[20] = {-1, -1, -1, 0, 1, 1, 1, 0, -1, -1, 1, 1, -1, -1, -1, 0, 1, 1, 1, 0};
inline const double kZeta[20] = {-1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};

// Node k at the image of its natural coordinates under f.
inline Coords mapped(const std::function<std::array<double, 3>(double, double, double)>& f) {
  Coords x{};
  for (int k = 0; k < 20; ++k) {
    const auto p = f(kXi[k], kEta[k], kZeta[k]);
    for (int c = 0; c < 3; ++c) x[3 * k + c] = p[c];
  }
  return x;
}
inline Coords cube() { return mapped([](double a, double b, double c) { return std::array{a, b, c}; }); }
// Box [0, lx] x [0, ly] x [0, lz].
inline Coords box(double lx, double ly, double lz) {
  return mapped([=](double a, double b, double c) {
    return std::array{lx * (a + 1) / 2, ly * (b + 1) / 2, lz * (c + 1) / 2};
  });
}
// A curved, skewed element (smooth map, positive Jacobian).
inline Coords distorted() {
  return mapped([](double a, double b, double c) {
    return std::array{1.3 * a + 0.2 * b + 0.1 * a * b + 0.05 * c * c, 0.9 * b + 0.15 * a * c + 0.1 * a * a,
                      1.1 * c + 0.1 * a + 0.08 * b * c};
  });
}
// Top and bottom rings exchanged: negative Jacobian everywhere.
inline Coords mirrored(const Coords& x) {
  Coords y{};
  const int other[20] = {13, 14, 15, 16, 17, 18, 19, 20, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int k = 0; k < 20; ++k)
    for (int c = 0; c < 3; ++c) y[3 * k + c] = x[3 * (other[k] - 1) + c];
  return y;
}

inline double at(const Mat60& k, int i, int j) { return k[static_cast<size_t>((i - 1) + 60 * (j - 1))]; }

// Eigenvalues of a symmetric 60 x 60 matrix by LAPACK dsyev.
inline std::vector<double> eigenvalues(const Mat60& k) {
  std::vector<double> a(k), w(60), work(1);
  const int n = 60;
  int lwork = -1, info = 0;
  ktr::dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  lwork = static_cast<int>(work[0]);
  work.assign(static_cast<size_t>(lwork), 0.0);
  ktr::dsyev_("N", "U", &n, a.data(), &n, w.data(), work.data(), &lwork, &info, 1, 1);
  EXPECT_EQ(info, 0);
  return w;
}
inline int zero_modes(const Mat60& k) {
  const auto w = eigenvalues(k);
  const double top = w.back();
  int n = 0;
  for (double v : w) n += std::fabs(v) < 1e-9 * top ? 1 : 0;
  return n;
}

// w B^T D B at the natural point p added to k, with B(6, 60) written out from the global
// derivatives that IHEX_SHAP_DER's Jacobian gives: the reference the kernels are compared with.
inline double add_naive(const Coords& x, const double p[3], const double d[36], double w, Mat60& k) {
  double eps[6], dxi[20], deta[20], dzeta[20], det, aji[9];
  const std::array<double, 60> u{};
  ktr::IHEX_SHAP_DER(x.data(), u.data(), p, eps, dxi, deta, dzeta, det, aji);
  double b[6][60] = {};
  for (int n = 0; n < 20; ++n) {
    double g[3];
    for (int q = 0; q < 3; ++q) g[q] = aji[q] * dxi[n] + aji[q + 3] * deta[n] + aji[q + 6] * dzeta[n];
    b[0][3 * n] = g[0];
    b[1][3 * n + 1] = g[1];
    b[2][3 * n + 2] = g[2];
    b[3][3 * n] = g[1], b[3][3 * n + 1] = g[0];
    b[4][3 * n] = g[2], b[4][3 * n + 2] = g[0];
    b[5][3 * n + 1] = g[2], b[5][3 * n + 2] = g[1];
  }
  for (int i = 0; i < 60; ++i)
    for (int j = 0; j < 60; ++j) {
      double s = 0.0;
      for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c) s += b[r][i] * d[r + 6 * c] * b[c][j];
      k[static_cast<size_t>(i + 60 * j)] += w * det * s;
    }
  return det;
}

inline double max_abs(const Mat60& k) {
  double m = 0.0;
  for (double v : k) m = std::max(m, std::fabs(v));
  return m;
}
inline double max_diff(const Mat60& a, const Mat60& b) {
  double m = 0.0;
  for (size_t i = 0; i < a.size(); ++i) m = std::max(m, std::fabs(a[i] - b[i]));
  return m;
}

// Section records held in memory, handed out as the project files would.
struct SectionStandIn : ktr::IhexSectionSource {
  struct Sec {
    ktr::SectionCurRecord cur = ktr::SectionCurRecord::initial();
    ktr::SectionCurRecord step = ktr::SectionCurRecord::initial();
    ktr::GsecRec gsec{};
    std::vector<ktr::RlayRec> rlay;
    std::vector<ktr::TlayRec> tlay;
  };
  std::map<int, Sec> secs;   // by design-section number
  int reads = 0;
  const Sec* find(std::string_view part, int f, int h) const {
    for (const auto& [n, s] : secs)
      if (ktr::trim_right(s.cur.part()) == ktr::trim_right(part) && s.cur.f_section() == f &&
          s.cur.h_section() == h)
        return &s;
    return nullptr;
  }
  void design_section(int nsec, std::string_view) override {
    ++reads;
    const Sec& s = secs.at(nsec);
    ktr::SECTION_CUR() = s.cur;
    ktr::RLAY_SEC().rec = s.rlay;
    ktr::RLAY_SEC().count = static_cast<int>(s.rlay.size());
    ktr::TLAY_SEC().rec = s.tlay;
    ktr::TLAY_SEC().count = static_cast<int>(s.tlay.size());
  }
  void step_section(std::string_view part, int f, int h, std::string_view) override {
    ktr::SECTION_CUR() = find(part, f, h)->step;
  }
  // The STEP model numbers its sections as the design model unless a test says otherwise.
  std::map<int, int> step_numbers;
  int step_index(std::string_view part, int f, int h) override {
    for (const auto& [n, s] : secs)
      if (&s == find(part, f, h)) return step_numbers.count(n) ? step_numbers.at(n) : n;
    return -1;
  }
  void olc_section(std::string_view part, int f, int h, std::string_view) override {
    ktr::olc().gsec = find(part, f, h)->gsec;
  }
  void olc_section_number(int n, std::string_view) override { ktr::olc().gsec = secs.at(n).gsec; }
};

// A section record: part "P", F-section f, H-section 1, axes global, thickness ts, the elements
// of the stack with their ranges, slice counts and Gauss-point pairs.
struct StackEntry {
  int elem, nc, off;
  float zf, zt;
  int g1, g2;
};
inline SectionStandIn::Sec make_section(int f, float ts, int slot, const std::vector<StackEntry>& stack) {
  SectionStandIn::Sec s;
  s.cur.set_text(ktr::SectionCurRecord::kPart, 8, "P");
  s.cur.set_i(ktr::SectionCurRecord::kFSection, f);
  s.cur.set_i(ktr::SectionCurRecord::kHSection, 1);
  s.step = s.cur;
  ktr::GsecRec& g = s.gsec;
  g.make_blank();
  g.set_wi(1, 1);
  g.set_wtext(ktr::GsecRec::PART, 8, "P");
  g.set_wi(ktr::GsecRec::FSEC, f);
  g.set_wi(ktr::GsecRec::HSEC, 1);
  g.set_wi(ktr::GsecRec::NELEM, static_cast<int>(stack.size()));
  g.set_wi(85, 3);
  g.set_wi(88, slot);
  g.set_wf(1481, ts);
  const float ax[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) g.set_wf(1504 + i, ax[i]);
  for (size_t k = 0; k < stack.size(); ++k) {
    const StackEntry& e = stack[k];
    const int kk = static_cast<int>(k);
    g.set_wi(ktr::GsecRec::ELEM_INT + kk, e.elem);
    g.set_wi(35 + 2 * kk, e.nc);
    g.set_wi(36 + 2 * kk, e.off);
    g.set_wf(55 + 2 * kk, e.zf);
    g.set_wf(56 + 2 * kk, e.zt);
    g.set_wi(91 + 46 * kk, e.g1);
    g.set_wi(114 + 46 * kk, e.g2);
  }
  return s;
}
inline ktr::RlayRec rebar(float area, float z, float c, float s, float slope, int mat = 1) {
  ktr::RlayRec r{};
  r.set_i(ktr::RlayRec::kMaterial, mat);
  r.set_f(10, area);
  r.set_f(ktr::RlayRec::kX3, z);
  r.set_f(13, c);
  r.set_f(14, s);
  r.set_f(15, slope);
  return r;
}
inline ktr::TlayRec tendon(float area, float z, float c, float s, float slope, int active, float e0 = 0.0f) {
  ktr::TlayRec r{};
  r.set_i(ktr::TlayRec::MAT, 1);
  r.set_i(ktr::TlayRec::ZERO, active);
  r.set_f(ktr::TlayRec::AREA, area);
  r.set_f(ktr::TlayRec::EP0, e0);
  r.set_f(ktr::TlayRec::X3, z);
  r.set_f(ktr::TlayRec::C, c);
  r.set_f(ktr::TlayRec::S, s);
  r.set_f(ktr::TlayRec::TB, slope);
  return r;
}

// A work folder with the solver tables, the scratch units and a listing; each element gets
// its own 20 nodes.
class IhexModel : public ::testing::Test {
 protected:
  ktr_test::WorkDir dir;
  SectionStandIn sections;

  void SetUp() override {
    clear_tables();
    open_direct(ktr::NLI_GELMT, "gelmt.nli", 24);
    open_direct(ktr::NLI_INIST, "inist.nli", ktr::INIST_WORDS);
    for (int u : {74, 79}) open_direct(u, "eldis" + std::to_string(u), 60);
    for (int u : {75, 81, 83, 84}) open_direct(u, "strelay" + std::to_string(u), 720);
    plat::OpenSpec req;
    req.path = "listing.txt";
    req.status = plat::OpenStatus::Replace;
    ASSERT_EQ(plat::unit_open(11, req), 0);
    ktr::mess_buf().print_unit = 11;
    ktr::set_ihex_section_source(&sections);
    ktr::rmpnl_table().ini(4);
    ktr::RmpnlRec r = ktr::RmpnlRec::defaults();
    r.set_i(ktr::RmpnlRec::ID, 1);
    ktr::rmpnl_table().append(r, 4);
    ktr::tmpnl_table().ini(4);
    ktr::TmpnlRec t = ktr::TmpnlRec::defaults();
    t.set_i(ktr::TmpnlRec::ID, 1);
    ktr::tmpnl_table().append(t, 4);
  }
  void TearDown() override {
    ktr::set_ihex_section_source(nullptr);
    ktr::IHEX_LAY_ASSEMBLY(false);
    clear_tables();
  }
  static void clear_tables() {
    ktr::YQ_MODEL().NODC.clear();
    ktr::EQ_SYS().LDIS.clear();
    ktr::YQ_MODEL().MISO.clear();
    ktr::NL_ELM().clear();
    ihex_test::ebear_table().clear();
    ktr::CELM().clear();
    ktr::CELM_STP().clear();
    ktr::STEPCS_SETS().clear();
    ktr::FSTR_DIR() = 0;
    ktr::RLAY_SEC().count = 0;
    ktr::TLAY_SEC().count = 0;
  }
  struct Opened {
    int unit;
    std::string name;
    int words;
  };
  std::vector<Opened> opened;
  void open_direct(int unit, const std::string& name, int words, bool old = false) {
    if (!old) opened.push_back({unit, name, words});
    plat::OpenSpec req;
    req.path = name;
    req.status = old ? plat::OpenStatus::Old : plat::OpenStatus::Replace;
    req.form = plat::Form::Unformatted;
    req.access = plat::Access::Direct;
    req.recl_words = words;
    ASSERT_EQ(plat::unit_open(unit, req), 0);
  }

  // Element e (1-based, added in order) with coordinates x, material (E, nu) and NL_ELM words.
  int add_element(const Coords& x, float e = 1.0f, float nu = 0.25f, std::array<int32_t, 10> nl = {}) {
    const int iel = static_cast<int>(ktr::NL_ELM().size() / 10) + 1;
    const int first = static_cast<int>(ktr::YQ_MODEL().NODC.size() / 3) + 1;
    std::array<int32_t, 24> rec{};
    rec[0] = iel;
    rec[1] = iel;
    rec[2] = 20;
    rec[3] = 20;
    for (int k = 0; k < 20; ++k) {
      rec[4 + k] = first + k;
      for (int c = 0; c < 3; ++c) {
        ktr::YQ_MODEL().NODC.push_back(x[3 * k + c]);
        ktr::EQ_SYS().LDIS.push_back(0.0);
      }
    }
    EXPECT_EQ(plat::unit_write_rec(ktr::NLI_GELMT, iel, rec.data(), sizeof rec), 0);
    ktr::YQ_MODEL().MISO.push_back(ktr::MisoRec{e, nu, 0.0f, 0.0f, 0.0f});
    nl[0] = 3;
    nl[9] = static_cast<int32_t>(ktr::YQ_MODEL().MISO.size());
    for (int32_t v : nl) ktr::NL_ELM().push_back(v);
    ktr::CELM_STP().emplace_back();
    ktr::CELM_STP().back().set_f(3, 1.0f);
    ktr::CELM_STP().back().set_f(20, 1.0f);
    return iel;
  }
  int32_t& nl(int iel, int w) { return ktr::NL_ELM()[static_cast<size_t>(10 * (iel - 1) + w - 1)]; }
  // Displacements of element iel's nodes from a field u(x).
  void displace(int iel, const std::function<std::array<double, 3>(const double*)>& u) {
    const int first = 20 * (iel - 1);
    for (int k = 0; k < 20; ++k) {
      const auto d = u(&ktr::YQ_MODEL().NODC[static_cast<size_t>(3 * (first + k))]);
      for (int c = 0; c < 3; ++c) ktr::EQ_SYS().LDIS[static_cast<size_t>(3 * (first + k) + c)] = d[c];
    }
  }
  void add_stage(std::string_view type) {
    ktr::StepcsRec r = ktr::StepcsRec::defaults();
    r.set_text(1, 4, type);
    ktr::STEPCS_SETS().push_back(r);
  }
  void write_floats(int unit, int rec, const std::vector<float>& v) {
    EXPECT_EQ(plat::unit_write_rec(unit, rec, v.data(), v.size() * sizeof(float)), 0);
  }
  // Runs f with the end of the run trapped: the exit status (-1 when f returned) and the listing.
  // Only the lines printed by f are returned.
  ktr_test::Captured run(const std::function<void()>& f) {
    ktr_test::Captured c;
    plat::unit_flush(11);
    const size_t before = ktr_test::split_lines(dir.read("listing.txt")).size();
    {
      plat::ExitTrap trap;
      try {
        f();
      } catch (const plat::RunEnded& e) {
        c.status = e.status;
      }
    }
    // The error stop closes the scratch units: they come back for the next case.
    for (const Opened& o : opened)
      if (!plat::unit_is_open(o.unit)) open_direct(o.unit, o.name, o.words, true);
    plat::unit_flush(11);
    c.lines = ktr_test::split_lines(dir.read("listing.txt"));
    c.lines.erase(c.lines.begin(), c.lines.begin() + static_cast<long>(std::min(before, c.lines.size())));
    return c;
  }
  static bool has(const ktr_test::Captured& c, std::string_view text) {
    for (const auto& l : c.lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

}  // namespace ihex_test
