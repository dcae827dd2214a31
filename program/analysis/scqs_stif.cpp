// SCQS_STIF: the layered secant stiffness of every shell design section for one design case,
// handed to the solver as three constant material layers.
//
// A section is cut into N_LAY= concrete slices (midpoint rule) and its rebar and tendon layers;
// each gets the secant (tendons: the tangent) modulus of the section's current strains less
// the imposed thermal and initial strains. K = [A B; B D] relates (eps, kap) to (N, M) with the
// strain eps - z kap at depth z; a small stabiliser (200 on the membrane, 50 h^2 on the bending
// diagonal) keeps a fully cracked section from being singular.
#include <cmath>
#include <cstring>
#include <span>

#include "program/analysis/model_pre.h"
#include "program/analysis/scqs.h"
#include "program/analysis/scqs_geom.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/cmpnl.h"
#include "program/materials/rmpnl.h"
#include "program/materials/telay.h"
#include "program/materials/templ.h"
#include "program/materials/tmpnl.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

constexpr std::string_view kName = "SCQS_STIF";
// Word of the design-section record (1-based); the BEISTE flag of the design-case record is
// the analysis's DEPR_BEISTE, its DTL= identity design_case_dtl's.
constexpr int W_STRAINS = 32;
// Words of the OLC-file section record.
constexpr int GSEC_ORIENT = 5, SCQS_STIF_GSEC_THICK = 6, GSEC_TRANS = 1513;
// Words of the rebar layer record (0-based) and of the tendon layer record.
constexpr int RL_AREA = 10, RL_COS = 13, RL_SIN = 14;

using K6 = double[36];
inline double& at(K6& k, int r, int c) { return k[r + 6 * c]; }

// A slice or layer of plane-stress matrix q (3 x 3 by rows, symmetric) and thickness or area w
// at depth z: w q to A, -w z q to B, w z^2 q to D, upper triangle of K only.
void add_layer(K6& k, const double q[3][3], double w, double z) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const double v = w * q[r][c];
      if (c >= r) {
        at(k, r, c) += v;
        at(k, r + 3, c + 3) += v * z * z;
      }
      at(k, r, c + 3) -= v * z;
    }
}

// The matrix k t t^T of a bar or tendon direction t = (c^2, s^2, cs).
void along(double c, double s, double q[3][3]) {
  const double t[3] = {c * c, s * s, c * s};
  for (int r = 0; r < 3; ++r)
    for (int j = 0; j < 3; ++j) q[r][j] = t[r] * t[j];
}

}  // namespace

void scqs_layer_matrices(const double k[36], double h, double sigma, double out[18]) {
  static constexpr int kPos[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}};
  const double h2 = h * h, h3 = h2 * h;
  for (int p = 0; p < 6; ++p) {
    const int r = kPos[p][0], c = kPos[p][1];
    const double a = k[r + 6 * c], b = k[c + 6 * (r + 3)], d = k[(r + 3) + 6 * (c + 3)];
    out[p] = -0.125 * a / h + sigma * 4.5 * b / h2 + 13.5 * d / h3;
    out[6 + p] = 3.25 * a / h - 27.0 * d / h3;
    out[12 + p] = -0.125 * a / h - sigma * 4.5 * b / h2 + 13.5 * d / h3;
  }
}

void SCQS_STIF(int dc) {
  scqs::check_design_case(kName, dc);
  const DeprEntry& dcase = DEPR_ARR()[static_cast<std::size_t>(dc - 1)];
  const int beiste = dcase.int_at(DEPR_BEISTE), dtl = design_case_dtl(dc);
  const bool imposed = beiste > 0 || dtl > 0;
  const int n = scqs::slice_count(kName);
  float th_c[scqs::MAX_SLICES], th_r[scqs::MAX_LAYERS], th_t[scqs::MAX_LAYERS];
  float in_c[scqs::MAX_SLICES], in_r[scqs::MAX_LAYERS], in_t[scqs::MAX_LAYERS];

  for (int i = 1; i <= dec_counters().ndsec; ++i) {
    GET_DSEC(i, kName);
    SectionCurRecord& sc = SECTION_CUR();
    if (sc.kind() != 1) continue;
    scqs::olc_section_of_current(kName);
    const scqs::Named who = scqs::from_dec(i);
    scqs::check_layer_counts(kName, who);
    const DresRec& blk = dec_tables().dres[static_cast<std::size_t>(dc - 1)];
    double e[6];
    for (int c = 0; c < 6; ++c) e[c] = std::bit_cast<float>(blk[static_cast<std::size_t>(W_STRAINS - 1 + c)]);
    const GsecRec& g = olc().gsec;
    const double h = g.wf(SCQS_STIF_GSEC_THICK);
    scqs::check_thickness(kName, h, who);

    K6 k = {};
    at(k, 0, 0) = at(k, 1, 1) = at(k, 2, 2) = 200.0;
    at(k, 3, 3) = at(k, 4, 4) = at(k, 5, 5) = 50.0 * h * h;

    // Imposed strains: the thermal strains of the design case's profile where it applies to
    // the section, and the initial strains of its BEISTE loads.
    std::fill(std::begin(th_c), std::end(th_c), 0.0f);
    std::fill(std::begin(th_r), std::end(th_r), 0.0f);
    std::fill(std::begin(th_t), std::end(th_t), 0.0f);
    if (dtl > 0) {
      int id = dtl;
      TEMPL_CHE(id);
      if (id > 0) TEMPL_SEC(id, n, th_c, th_r, th_t);
    }
    if (beiste > 0) {
      std::fill(std::begin(in_c), std::end(in_c), 0.0f);
      std::fill(std::begin(in_r), std::end(in_r), 0.0f);
      std::fill(std::begin(in_t), std::end(in_t), 0.0f);
      LAYER_COO(i, in_c, in_r, in_t);
      for (int j = 0; j < scqs::MAX_SLICES; ++j) th_c[j] += in_c[j];
      for (int j = 0; j < scqs::MAX_LAYERS; ++j) {
        th_r[j] += in_r[j];
        th_t[j] += in_t[j];
      }
    }
    auto strain = [&](int c, double z) { return e[c] - z * e[c + 3]; };
    double q[3][3];

    const RlaySec& rl = RLAY_SEC();
    for (int j = 0; j < rl.count; ++j) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(j)];
      const double area = r.word_f(RL_AREA);
      if (!(area > 0.0)) continue;
      const double z = r.word_f(RlayRec::kX3), c = r.word_f(RL_COS), s = r.word_f(RL_SIN);
      float eb = static_cast<float>(c * c * strain(0, z) + s * s * strain(1, z) + c * s * strain(2, z));
      if (imposed) eb -= th_r[j];
      std::array<float, 3> law{};
      RMPNL_STR(r.word_i(RlayRec::kMaterial), eb, law);
      along(c, s, q);
      add_layer(k, q, static_cast<double>(law[2]) * area, z);
    }

    const TlaySec& tl = TLAY_SEC();
    for (int j = 0; j < tl.count; ++j) {
      const TlayRec& r = tl.rec[static_cast<std::size_t>(j)];
      const double area = r.word_f(TlayRec::AREA);
      if (!(area > 0.0)) continue;
      const double z = r.word_f(TlayRec::X3), c = r.word_f(TlayRec::C), s = r.word_f(TlayRec::S);
      const float m = r.word_f(TlayRec::TB);
      const float m2 = 1.0f + m * m;
      float et = static_cast<float>(c * c * strain(0, z) + s * s * strain(1, z) + c * s * strain(2, z));
      et = et * m2;
      if (imposed) et -= th_t[j];
      std::array<float, 3> law{};
      TMPNL_STR(r.word_i(TlayRec::MAT), r.word_f(TlayRec::EP0), et, law);
      along(c, s, q);
      add_layer(k, q, static_cast<double>(law[1]) * std::sqrt(static_cast<double>(m2)) * area, z);
    }

    if (n > 0) {
      const double dz = h / n;
      const float lo = static_cast<float>(sc.word_f(SectionCurRecord::kRelayValues) - h / 2.0);
      const float hi = static_cast<float>(h / 2.0 - sc.word_f(SectionCurRecord::kRelayValues + 1));
      const int set = sc.cmpnl_set();
      const float factor = sc.thickness_coef();
      for (int j = 1; j <= n; ++j) {
        const double z = ((2 * j - 1) * dz - h) / 2.0;
        const int zone = (z > hi || z < lo) ? 2 : 1;
        double v[3] = {strain(0, z), strain(1, z), strain(2, z)};
        if (imposed) {
          v[0] -= th_c[j - 1];
          v[1] -= th_c[j - 1];
        }
        double p1 = 0.0, p2 = 0.0, c2 = 0.0, s2 = 0.0, cs = 0.0;
        PRINC2_DP(v, p1, p2, c2, s2, cs);
        const double ei = CMPNL_AST(set, zone, factor, p1, p2).secant;
        const double eii = CMPNL_AST(set, zone, factor, p2, p1).secant;
        const double sum = ei + eii, prod = ei * eii, c1 = c2 * ei + s2 * eii, cc2 = s2 * ei + c2 * eii,
                     d = ei - eii;
        // A slice cracked beyond carrying anything in both directions has no stiffness.
        if (sum == 0.0) continue;
        q[0][0] = (c1 * c1 + prod) / sum;
        q[1][1] = (cc2 * cc2 + prod) / sum;
        q[2][2] = (c2 * s2 * d * d + prod) / sum;
        q[0][1] = q[1][0] = c2 * s2 * d * d / sum;
        q[0][2] = q[2][0] = c1 * d * cs / sum;
        q[1][2] = q[2][1] = cc2 * d * cs / sum;
        add_layer(k, q, dz, z);
      }
    }

    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < r; ++c) at(k, r, c) = at(k, c, r);
    // K := P^T K P, P = diag(T, T).
    double t[3][3];
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t[r][c] = g.wf(GSEC_TRANS + r + 3 * c);
    K6 kt = {};
    for (int bi = 0; bi < 2; ++bi)
      for (int bj = 0; bj < 2; ++bj)
        for (int a = 0; a < 3; ++a)
          for (int b = 0; b < 3; ++b) {
            double s = 0.0;
            for (int p = 0; p < 3; ++p)
              for (int m = 0; m < 3; ++m) s += t[p][a] * at(k, 3 * bi + p, 3 * bj + m) * t[m][b];
            at(kt, 3 * bi + a, 3 * bj + b) = s;
          }

    double layers[18];
    scqs_layer_matrices(kt, h, g.wf(GSEC_ORIENT) < 0.0f ? -1.0 : 1.0, layers);
    if (!scqs::all_finite(layers, 18)) scqs::not_finite_stop(kName, "the layer matrices of the section are", who);
    std::memcpy(&sc.w[SectionCurRecord::kStiffness], layers, sizeof layers);
    PUT_DSEC(i, kName);
  }
}

}  // namespace ktr
