// Layered IHEX elements for the load, force and strain kernels: a box crossed by up to four
// design sections on its four Gauss lines along z, the solver's global vectors, the stage
// records, and sums of an element vector over the nodes of a face.
#pragma once

#include <cstring>
#include <functional>
#include <vector>

#include "ihex_fixture.h"
#include "program/elements/ihex_forces.h"
#include "program/materials/cmpnl.h"
#include "program/projectfiles/dec_layout.h"
#include "program/solver/eqsys.h"

namespace ihex_test {

// The Gauss lines along zeta, point a on the zeta = -1/sqrt(3) side.
inline constexpr int kZLines[4][2] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}};

class IhexForces : public IhexModel {
 protected:
  void SetUp() override {
    IhexModel::SetUp();
    open_direct(ktr::CSTR_LAY_UNIT, "cstrlay76", 1200);
    ktr::cmpnl_table().ini(4);
    ktr::CmpnlRec r = ktr::CmpnlRec::defaults();
    ktr::cmpnl_from_fcm(r, 53000.0);
    ktr::cmpnl_table().append(r, 4);
  }
  void TearDown() override {
    IhexModel::TearDown();
    ktr::SNOD_STP().clear();
    ktr::STEPEL_TAB().clear();
    ktr::DECAS_CUR_NO() = 0;
    ktr::dec_tables().dres.clear();
    for (auto* v : {&ktr::EQ_SYS().DLOA, &ktr::EQ_SYS().WLOA, &ktr::EQ_SYS().LLOA}) v->clear();
    ktr::cmpnl_table().ini(0);
  }

  // Element iel of a box a x b x t (x 0..a, y 0..b, z 0..t) crossed by sections 1..nsec on the
  // Gauss lines 1..nsec, each with n points over its whole thickness t (z -t/2..t/2), position
  // q = s, offset 0, axes global, CMPNL set 1; material behaviour `model`.
  int layered_box(double a, double b, double t, int nsec, int n, int model, float e = 3.0e7f,
                  float nu = 0.2f) {
    std::array<int32_t, 10> w{0, nsec, 0, 0, 0, 0, model, 0, 1, 0};
    for (int s = 1; s <= nsec; ++s) w[static_cast<size_t>(1 + s)] = s;
    const int iel = add_element(box(a, b, t), e, nu, w);
    const float ft = float(t);
    for (int s = 1; s <= nsec; ++s) {
      auto sec = make_section(s, ft, s, {{iel, n, 0, -ft / 2, ft / 2, kZLines[s - 1][0], kZLines[s - 1][1]}});
      sec.cur.set_i(ktr::SectionCurRecord::kOlcSection, s);
      sec.cur.set_i(ktr::SectionCurRecord::kCmpnlSet, 1);
      sec.cur.set_f(ktr::SectionCurRecord::kThicknessCoef, 1.0f);
      sec.step = sec.cur;
      sections.secs[s] = sec;
      write_floats(ktr::NLI_INIST, s, std::vector<float>(160, 0.0f));
    }
    size_vectors();
    return iel;
  }
  // DLOA, WLOA and LLOA zero, one entry per model degree of freedom.
  void size_vectors() {
    const size_t n = ktr::EQ_SYS().LDIS.size();
    for (auto* v : {&ktr::EQ_SYS().DLOA, &ktr::EQ_SYS().WLOA, &ktr::EQ_SYS().LLOA}) v->assign(n, 0.0);
  }
  // Stages defined: one STPCS record per type, zero stage records for every element.
  void stages(std::initializer_list<std::string_view> types) {
    for (auto t : types) {
      add_stage(t);
      ktr::STEPCS_SETS().back().set_f(68, 20.0f);   // the stage temperature
    }
    const int nelm = static_cast<int>(ktr::NL_ELM().size() / 10);
    for (int e = 1; e <= nelm; ++e) {
      write_floats(74, e, std::vector<float>(60, 0.0f));
      for (int u : {75, 81, 83, 84}) write_floats(u, e, std::vector<float>(720, 0.0f));
      write_floats(ktr::CSTR_LAY_UNIT, e, std::vector<float>(1200, 0.0f));
    }
  }
  std::vector<float> read_floats(int unit, int rec, size_t n) {
    std::vector<float> v(n);
    EXPECT_EQ(plat::unit_read_rec(unit, rec, v.data(), n * sizeof(float)), 0);
    return v;
  }
  // The sum of v over element iel's nodes whose coordinate c (0 x, 1 y, 2 z) equals value, in
  // direction dir (0 x, 1 y, 2 z); v by model node numbers.
  double face_total(const std::vector<double>& v, int iel, int c, double value, int dir) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k) {
      const size_t n = static_cast<size_t>(20 * (iel - 1) + k);
      if (std::fabs(ktr::YQ_MODEL().NODC[3 * n + static_cast<size_t>(c)] - value) < 1e-12) s += v[3 * n + static_cast<size_t>(dir)];
    }
    return s;
  }
  // The sum of v over all nodes of element iel in direction dir.
  double element_total(const std::vector<double>& v, int iel, int dir) {
    double s = 0.0;
    for (int k = 0; k < 20; ++k) s += v[3 * static_cast<size_t>(20 * (iel - 1) + k) + static_cast<size_t>(dir)];
    return s;
  }
  // The 60 values of element iel in v.
  std::array<double, 60> element_part(const std::vector<double>& v, int iel) {
    std::array<double, 60> f{};
    for (int i = 0; i < 60; ++i) f[static_cast<size_t>(i)] = v[static_cast<size_t>(60 * (iel - 1) + i)];
    return f;
  }
  // A uniform strain field: u = (exx x + gxy y / 2, gxy x / 2 + eyy y, ezz z).
  void uniform_strain(int iel, double exx, double eyy = 0.0, double ezz = 0.0, double gxy = 0.0) {
    displace(iel, [=](const double* p) {
      return std::array<double, 3>{exx * p[0] + 0.5 * gxy * p[1], 0.5 * gxy * p[0] + eyy * p[1], ezz * p[2]};
    });
  }
  // D11 and D12 of the isotropic matrix.
  static void iso(double e, double nu, double& d11, double& d12) {
    double d[36];
    ktr::DMATR_ISO(e, nu, d);
    d11 = d[0];
    d12 = d[6];
  }
};

}  // namespace ihex_test
