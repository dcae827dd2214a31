// FAT_NS: the NS3473 fatigue check of one fatigue case of the current section, with the
// principal strains, the cycle counting, the steel S-N damage and the shear capacity per
// direction.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/common/check_services.h"
#include "program/checks/fatigue_check.h"
#include "program/common/fatigue_data.h"
#include "program/checks/fatigue_record.h"
#include "program/checks/respo.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/concrete_result.h"
#include "program/materials/rebar_laws.h"
#include "program/materials/rmp_common.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/materials/telay.h"
#include "program/materials/temat.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"

namespace ktr {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRadPerDeg = kPi / 180.0f;
// Direction j stands for 10 j degrees, so the 18 directions run from 0 to 170 and cover a half
// circle.
constexpr int kDirs = 18;
// Size of the fixed layer arrays below; fatigue_case stops the run before it fills them with more
// layers than this.
constexpr int kMaxLayers = 30;

// Strain of direction (C, S) at depth z of the strains s.
inline float fat_ns_dir_strain(const float s[6], float z, float C, float S) {
  // A positive curvature stretches the side with negative z: with s[0] = 0, s[3] = 0.01 and z =
  // -0.5 the strain in direction 1 is +0.005. The shear terms rely on the same sign rule when they
  // pick the tension side from the sign of the moment.
  return C * C * (s[0] - z * s[3]) + S * S * (s[1] - z * s[4]) + S * C * (s[2] - z * s[5]);
}

// The section line of the shear-capacity messages.
std::string section_line() {
  const SectionCurRecord& sc = SECTION_CUR();
  std::string l = "    Section id.    : PART=";
  plat::put_A(l, 8, sc.part());
  l += "   FS=";
  plat::put_I(l, 4, sc.f_section());
  l += "   HS=";
  plat::put_I(l, 4, sc.h_section());
  return l;
}

void no_capacity(bool with_blank) {
  MessBuf& mb = mess_buf();
  int n = 0;
  if (with_blank) mb.set(++n, "");
  mb.set(++n, " ***ERROR in shear fatigue : no shear capasity available");
  mb.set(++n, section_line());
  MESS_PRI(n);
}

// The message goes out through ERROR_STOP, so control does not come back and the caller may index
// its arrays of 30 right after the test.
[[noreturn]] void too_many_layers(const char* what, int n) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR in fatigue check : too many ").append(what).append(" layers in section"));
  mb.set(3, label_int("    layers found, max=30 :", 6, n));
  mb.set(4, section_line());
  ERROR_STOP(4);
}

// 0.001 FSY / MFF (MPa) of the rebar set with the identity (the first set when none has it).
template <class Table>
float design_yield(const Table& t, int w_id, int w_fsy, int w_mff, int id) {
  // A position of 0 means not found. An empty table gives infinity, which no stress reaches, so
  // such a layer is never marked as yielding. For FSY = 500000 kPa and MFF = 1.25 the result is
  // 400 MPa.
  int n = t.first_with(w_id, id);
  if (n == 0 && t.count() > 0) n = 1;
  if (n == 0) return INFINITY;
  return 0.001f * t.set(n).word_f(w_fsy) / t.set(n).word_f(w_mff);
}

// The layer coordinate moved toward the mid-plane by the tolerances.
inline float shifted(float z, float t_tol, float z_tol) {
  // With z = 0.20, z_tol = 0.01 and t_tol = 0.02 the result is 0.18, and z = -0.20 gives -0.18.
  // Half of the thickness tolerance is taken because each face moves in by half of it. A layer at
  // z = 0 stays there.
  if (z > 0.0f) z = z - z_tol - 0.5f * t_tol;
  if (z < 0.0f) z = z + 0.5f * t_tol + z_tol;
  return z;
}

// The S-N exponent of concrete with the enhancement above X.
inline float enhanced(float log_n, float x) {
  // At log_n = x the factor is 1, so the curve has no jump there. Above it the gain grows with the
  // distance: log_n = 8 with x = 6 gives 8 * 1.4 = 11.2.
  return log_n > x ? log_n * (1.0f + 0.2f * (log_n - x)) : log_n;
}

// The detail tables of a fatigue verification section (FAVER): the heading of the call, the
// contributions of each BAS combination, the heading of each block and one line per
// evaluated cycle or direction, in the layouts of the code.
class Detail {
 public:
  // The values index the text tables in line(), so a new kind needs its entry at the same position
  // in both tables.
  enum Kind { kCon1, kCon2, kReb, kTen, kShT, kShC, kSti };
  // The printing methods do not test this switch themselves; the caller asks for it before each
  // call.
  bool on = false;
  bool qvr = false;

  // Text s (a number field) with its leading blanks moved to the end.
  static std::string left(std::string s) {
    // The length stays the same, so columns after the field do not move: "   7" becomes "7   ". A
    // text of blanks only comes back as it is.
    const std::size_t k = s.find_first_not_of(' ');
    if (k == std::string::npos) return s;
    return s.substr(k) + std::string(k, ' ');
  }

  // Printed once per fatigue case, before the loop over the BAS combinations. Thicknesses are in m
  // and the pressures in kPa; h_red is the thickness after the tolerance has been taken off.
  void heading(std::string_view part, int fs, int hs, float h_red, float t, float z_tol, float pw1, float pw2,
               float fa, float iwav) const {
    MessBuf& mb = mess_buf();
    std::string l4 = "Section id.             : PART = ";
    plat::put_A(l4, 8, part);
    std::string num;
    plat::put_I(num, 4, fs);
    l4.append("   FS = ").append(left(num));
    num.clear();
    plat::put_I(num, 4, hs);
    l4.append(qvr ? "   HS= " : "   HS = ").append(left(num));
    std::string l5 = "Section thickness [m]   :";
    plat::put_F(l5, 6, 3, h_red);
    std::string l6 = "Thickness tolerance [m] :";
    plat::put_F(l6, 6, 3, t);
    l6 += "        Rebar position tolerance [m] :";
    plat::put_F(l6, 6, 3, z_tol);
    std::string w1, w2;
    plat::put_F(w1, 8, 0, pw1);
    plat::put_F(w2, 8, 0, pw2);
    std::string l7 = "Water pressure  [kPa]   : Face1 = " + left(w1).substr(0, 6) + " Face2 = " + left(w2);
    std::string l8 = "Pore Pressure factor    : ";
    plat::put_F(l8, 4, 2, fa);
    std::string l9 = "I_WAV factor            : ";
    // A negative factor gets one more column, for its sign.
    plat::put_F(l9, iwav < 0.0f ? 5 : 4, 2, iwav);
    mb.set(1, "");
    mb.set(2, "");
    mb.set(3, "Detailed tables for fatigue design case :");
    mb.set(4, l4);
    mb.set(5, l5);
    mb.set(6, l6);
    mb.set(7, l7);
    mb.set(8, l8);
    mb.set(9, l9);
    MESS_PRI(9);
  }

  // The contributions of BAS combination b and the wave forces of each phase.
  void bas(int b, const BasForces& out, const float* phi, int np, float iwav) {
    // Must run before block(), because it leaves the name of the combination in label_ and block()
    // prints it from there. Number 12 gives "BAS12" followed by blanks up to 8 characters.
    std::string num;
    plat::put_I(num, 11, b);
    label_ = ("BAS" + left(num)).substr(0, 8);
    std::string l2 = "Contributions from BAS combination : ";
    // Leading blanks fill the name up to 14 characters, so it stands right-adjusted whatever the
    // length of the number.
    l2.append(14 - std::min<std::size_t>(len_trim(label_), 14), ' ').append(label_.substr(0, len_trim(label_)));
    const auto row = [&](const char* name, int g) {
      std::string l = name;
      l += "     ";
      for (int j = 0; j < 8; ++j) plat::put_F(l, 10, 0, out[static_cast<std::size_t>(g + j)]);
      return l;
    };
    MessBuf& mb = mess_buf();
    mb.set(1, "");
    mb.set(2, l2);
    mb.set(3, "          PHA         N1        N2       N12        M1        M2       M12        V1        V2");
    mb.set(4, row("STATIC   ", BAS_G1));
    mb.set(5, row("R-WAVE   ", BAS_G2));
    mb.set(6, row("I-WAVE   ", BAS_G3));
    MESS_PRI(6);
    // These lines show the wave part alone, without the static forces and without the factor of a
    // block; the forces that are checked contain both.
    for (int k = 0; k < np; ++k) {
      const float a = phi[k] * kRadPerDeg;
      std::string l = "WAVE   ";
      plat::put_F(l, 6, 1, phi[k]);
      l += " ";
      for (int j = 0; j < 8; ++j)
        plat::put_F(l, 10, 0, out[BAS_G2 + j] * std::cos(a) + iwav * out[BAS_G3 + j] * std::sin(a));
      mb.set(1, l);
      MESS_PRI(1);
    }
  }

  void block(int p, float f, float n) const {
    std::string l3 = "Block data      : ";
    plat::put_A(l3, 8, label_);
    l3 += "   ";
    plat::put_I(l3, 6, p);
    plat::put_F(l3, 10, 6, f);
    // A float beyond the range of the integer type has no defined conversion, so the cycle number
    // is held within 1.0E15 either way first.
    plat::put_I(l3, 12, static_cast<long long>(std::clamp(static_cast<double>(n), -1.0e15, 1.0e15)));
    MessBuf& mb = mess_buf();
    mb.set(1, "");
    mb.set(2, "                  BAS         Block    Factor    N_Blocks");
    mb.set(3, l3);
    mb.set(4, qvr ? "                                ID          dMS               N        MAX  PHA_MAX      CAP_MAX       MIN  PHA_MIN      CAP_MIN    MAX/MIN-UNITS"
                  : "                                ID          dMS               N       MAX  PHA_MAX      CAP_MAX       MIN  PHA_MIN      CAP_MIN    MAX/MIN-UNITS");
    MESS_PRI(4);
  }

  // The caller passes stresses and capacities already in the unit of the kind: MPa for steel, kPa
  // for concrete, forces for shear. For shear the `up` and `lo` values are the forces at the
  // extreme ratios, not the ratios.
  void line(Kind k, std::string_view ident, double d, double nf, float up, float ph_up, float cap_up, float lo,
            float ph_lo, float cap_lo, bool yield = false) const {
    static constexpr const char* kNs[] = {"Concrete face 1           : ", "Concrete face 2           : ",
                                          "Rebar  layer failure      : ", "Tendon layer failure      : ",
                                          "Shear tensile failure     : ", "Shear compression failure : ",
                                          "Stirrup failure           : "};
    static constexpr const char* kOs[] = {"Concrete face 1            : ", "Concrete face 2            : ",
                                          "Rebar  layer failure       : ", "Tendon layer failure       : ",
                                          "Shear tensile failure      : ", "Shear compression failure  : ",
                                          "Stirrup failure            : "};
    std::string l = qvr ? kOs[k] : kNs[k];
    // The identification right-adjusted in 4 characters (blank for faces and stirrups).
    ident = ident.substr(0, std::min<std::size_t>(len_trim(ident), 4));
    // The field always fills 4 characters, so the numbers behind it stay in their columns.
    l.append(4 - ident.size(), ' ').append(ident);
    l += "   ";
    const bool shear = k == kShT || k == kShC;
    if (qvr && k == kSti) plat::put_F(l, 12, 6, d);
    else plat::put_E(l, 12, shear ? 3 : 5, d);
    plat::put_E(l, 16, shear ? 3 : 6, nf);
    plat::put_F(l, 10, 2, up);
    l += "   ";
    plat::put_I(l, 6, std::lround(ph_up));
    l += "   ";
    plat::put_F(l, 10, 1, cap_up);
    plat::put_F(l, 10, 2, lo);
    l += "   ";
    plat::put_I(l, 6, std::lround(ph_lo));
    l += "   ";
    plat::put_F(l, 10, 1, cap_lo);
    // The yield remark is kept to rebar layers; a tendon or stirrup line has the plain unit even
    // at its strength.
    if (k == kCon1 || k == kCon2) l += "    [kPa]";
    else if (shear) l += qvr ? "    [kN]" : "    [kN/m]";
    else if (k == kReb && yield) l += "    [MPa]  ** NB: Yield";
    else l += "    [MPa]";
    mess_buf().set(1, l);
    MESS_PRI(1);
  }

  // The identification field of a number (I4).
  static std::string i4(int v) {
    std::string s;
    plat::put_I(s, 4, v);
    return s;
  }

 private:
  std::string label_ = "        ";
};

// The C3 and C4 factors of the three stress-range classes of a code (NS3473: one pair).
struct SnPairs {
  // One S-N pair per class of stress range, used as log N = c3 - c4 log10(r). Where a code has one
  // pair it stands in all three places, so the same look-up by class works for both codes.
  float c3[3], c4[3];
  float lim[3];   // dsig_L of each class, set by limits()
  // Class of a range r (MPa): 0 above 235, 1 above 65, 2 at most 65.
  static int cls(float r) { return r > 235.0f ? 0 : (r > 65.0f ? 1 : 2); }
  void limits(float el) {
    // Solves c3 - c4 log10(r) = el for r, the range whose life is just the endurance limit. With
    // c3 = 16, c4 = 4 and el = 8 this is 10^2 = 100 MPa. It must run before dsig_l() is used, and
    // again if el or a pair changes.
    for (int c = 0; c < 3; ++c) lim[c] = std::pow(10.0f, (c3[c] - el) / c4[c]);
  }
  // The second argument is not read, because the endurance limit already went into lim.
  float dsig_l(float r, float) const { return lim[cls(r)]; }
};

// The damage of the steel history h (MPa) of one block: each counted cycle (with the pair of
// its own class) when the range exceeds dsig_L of its class and at least 4 turning points are
// found, else one cycle of the full range. `yields` is set when a counted peak (or the single
// cycle's upper value) reaches fy; each evaluated cycle goes to show(D, N, upper, lower).
template <class Show>
float history_damage(const float* h, int np, float smax, float smin, const SnPairs& sn, float n, float el, float fy,
                     bool& yields, Show&& show) {
  // The full range decides whether cycles are counted at all: when it does not exceed the limit of
  // its class, the function goes straight to the single cycle at the end.
  const float dsig = std::fabs(smax - smin);
  // Written by one() and read by show() right after it, so the two calls must stay in this order
  // for each cycle.
  double nf = 0.0;
  const auto one = [&](float r) {
    // The class comes from the range of this cycle, not from the full range, so a small cycle
    // inside a large history uses its own pair.
    const int c = SnPairs::cls(r);
    return fatigue::steel_damage(r, n, sn.c3[c], sn.c4[c], el, nf);
  };
  if (dsig > sn.dsig_l(dsig, el) && np >= 1) {
    float t[fatigue::MAX_PHASES];
    // Fewer than 4 turning points form at most one full cycle, and the full range below already
    // describes that.
    const int m = fatigue::turning_points(h, np, true, t);
    if (m >= 4) {
      fatigue::Cycle cy[fatigue::MAX_PHASES / 2 + 1];
      const int nc = fatigue::count_cycles(t, m, cy);
      float d = 0.0f;
      for (int i = 0; i < nc; ++i) {
        const float di = one(cy[i].range);
        d += di;
        if (cy[i].peak >= fy) yields = true;
        show(di, nf, cy[i].peak, cy[i].lower);
      }
      return d;
    }
  }
  // Reached when the range is small or the history has one cycle. A constant stress arrives here
  // with dsig = 0, gives no damage, and can still set the yield mark.
  if (smax >= fy) yields = true;
  const float d = one(dsig);
  show(d, nf, smax, smin);
  return d;
}

// The FLS stress of a rebar layer by REBAR_STR, with the set of the NS3473 and QVR-ST-C502
// laws looked up at the first use only.
struct RebarLaw {
  // The object belongs to one layer and lives through all blocks of a case. It keeps a pointer to
  // the set found at the first call, so the repeated calls per phase do no search; the design code
  // and the set identity must not change in between.
  DesignCode code{};
  int id = 0;
  const RmpnsRec* ns = nullptr;
  const RmposRec* os = nullptr;
  float operator()(float eps) {
    RebarResult rr{};
    if (code == DCOD_NS3473) {
      if (ns == nullptr) ns = &rmp::find_set(rmpns_table(), RmpnsRec::ID, id, "rebar", "RMPNS");
      rmpns_law(*ns, LS_FLS, eps, rr);
    } else if (code == DCOD_QVR) {
      if (os == nullptr) os = &rmp::find_set(rmpos_table(), RmposRec::ID, id, "rebar", "RMPOS");
      rmpos_law(*os, LS_FLS, eps, rr);
    } else {
      REBAR_STR(id, LS_FLS, eps, rr);
    }
    // The first value of the result is the stress in kPa; the steel loop turns it into MPa.
    return rr[0];
  }
};

// What the two codes' checks differ in.
struct CodeParams {
  // The defaults fit a code that lacks an entry: c5 = 1 leaves strengths and ratios as they are.
  // The limits inside `re` and `st` are still zero when FAT_NS or FAT_OS hands the object over;
  // fatigue_case sets them first.
  bool qvr = false;
  int nb = 0;
  float co1 = 0, co2 = 0, c5 = 1;
  SnPairs re{}, st{};
  float sh1 = 0, sh2 = 0, el = 0, cf = 0;
};

}  // namespace

// ---- kernels ------------------------------------------------------------------------------

void PSTRAIN_Z(float z, const float s[6], float out[3]) {
  // out[0] is the smaller principal strain, out[1] the larger and out[2] the angle of the smaller
  // one in radians. Callers use out[0] as the strongest compression and out[2] as its direction.
  const float a = s[0] - z * s[3];
  const float b = s[2] - z * s[5];
  const float c = s[1] - z * s[4];
  // Equal normal strains without shear have no preferred direction, so the angle is set to 0
  // there.
  const float th = (b == 0.0f && a == c) ? 0.0f : 0.5f * std::atan2(b, a - c);
  const float co = std::cos(th), si = std::sin(th);
  const float g = co * co * a + si * si * c + si * co * b;
  const float q = si * si * a + co * co * c - si * co * b;
  // The angle from atan2 belongs to the larger strain, so the usual way is the else branch, where
  // the smaller strain lies a quarter turn further. For a = -0.002, c = 0.001 and b = 0 the angle
  // is 90 degrees, g = 0.001, q = -0.002, and the stored angle is 180 degrees, which is direction
  // 1 again.
  if (q > g) {
    out[0] = g;
    out[1] = q;
    out[2] = th;
  } else {
    out[0] = q;
    out[1] = g;
    out[2] = th + 0.5f * kPi;
  }
}

namespace fatigue {

// The history is a closed loop over one wave, so the first and last phases are neighbours. `t`
// needs room for MAX_PHASES values. The history 0, 10, 0, 10 gives 4 turning points, while 0, 5,
// 5, 0 gives none, because each phase there has an equal neighbour.
int turning_points(const float* h, int n, bool threshold, float* t) {
  int m = 0;
  for (int k = 0; k < n && m < MAX_PHASES; ++k) {
    // Adding n before the remainder keeps the index of the phase before the first one from going
    // negative.
    const float prev = h[(k + n - 1) % n];
    const float next = h[(k + 1) % n];
    // The product of the step in and the step out is negative only where the history changes
    // direction. The threshold acts on this product, so it drops small ripples of the stress.
    const float p = (h[k] - prev) * (next - h[k]);
    if (p < 0.0f && (!threshold || std::fabs(p) > 0.001f)) t[m++] = h[k];
  }
  return m;
}

// Needs at least 2 turning points, since the first two are compared to see whether the list starts
// with a peak. `out` must hold m / 2 cycles.
int count_cycles(const float* t, int m, Cycle* out) {
  // t_0 = t_M and t_(M+1) = t_1, the turning points numbered from 1.
  const auto at = [&](int i) { return i == 0 ? t[m - 1] : (i == m + 1 ? t[0] : t[i - 1]); };
  const bool first_is_peak = t[0] > t[1];
  const int nc = m / 2;
  // Each peak is paired with the lower of the valleys beside it. For the points 10, 2, 8, 1 the
  // first peak has the neighbours 1 (from the end of the list) and 2, so its range is 9; the
  // second has 2 and 1, so its range is 7.
  for (int i = 0; i < nc; ++i) {
    float peak, v1, v2;
    if (first_is_peak) {
      peak = at(2 * i + 1);
      v1 = at(2 * i);
      v2 = at(2 * i + 2);
    } else {
      peak = at(2 * i + 2);
      v1 = at(2 * i + 1);
      v2 = at(2 * i + 3);
    }
    const float lower = std::min(v1, v2);
    out[i] = Cycle{peak, lower, std::fabs(peak - lower)};
  }
  return nc;
}

// n_fail is set on every path, because the detail lines print it even when the damage is 0.
float steel_damage(float r, float n, float c3, float c4, float el, double& n_fail) {
  // A constant stress has no cycle (and no logarithm).
  if (!(r > 0.0f)) {
    n_fail = 0.0;
    return 0.0f;
  }
  const float log_n = c3 - c4 * std::log10(r);
  n_fail = std::pow(10.0, static_cast<double>(log_n));
  // Beyond the endurance limit a cycle does no damage, yet its life has been stored already. With
  // c3 = 16, c4 = 4, r = 100 and el above 8 the life is 1.0E8, and 1.0E6 cycles give a damage of
  // 0.01.
  if (log_n > el) return 0.0f;
  return static_cast<float>(static_cast<double>(n) / n_fail);
}

// Compression is negative and f_rd positive, so 1 + s / f_rd is the reserve left. With s_max =
// -20, s_min = -10, f_rd = 40 and c1 = 12, log N is 12 * 0.5 / 0.75 = 8. X is 12 / 1.95 = 6.15,
// and the enhancement lifts the result to about 10.95.
float concrete_log_n(float s_max, float& s_min, float f_rd, float c1, float c2) {
  float log_n = 0.0f, x = 0.0f;
  if (s_min < 0.0f) {
    log_n = c1 * (1.0f + s_max / f_rd) / (1.0f + s_min / f_rd);
    x = c1 / (1.0f + s_min / f_rd + 0.1f * c1);
  } else {
    // A tensile stress counts as no stress. The change reaches the caller through the reference,
    // so the detail line shows 0 as the lower stress.
    s_min = 0.0f;
    log_n = c2 * (1.0f + s_max / f_rd);
    x = c2 / (1.0f + 0.1f * c2);
  }
  return enhanced(log_n, x);
}

float gradient_factor(float eps_c, float eps_i) {
  // Needs eps_c below 0 and eps_i not above 0, which fatigue_case ensures, so the divisor is never
  // 0. Strains of -0.002 at the face and -0.001 inside give 1.3 - 0.15 = 1.15; equal strains give
  // 1.0, and no compression inside gives 1.3.
  return std::max(1.3f - 0.3f * std::max(eps_c, eps_i) / std::min(eps_c, eps_i), 1.0f);
}

// a and b are the signed extremes of force over capacity in one direction. A product below 0 means
// that the shear force reverses, and then c2 applies in place of c1.
float shear_tensile_log_n(float a, float b, float c1, float c2) {
  const float r_max = std::max(std::fabs(a), std::fabs(b)), r_min = std::min(std::fabs(a), std::fabs(b));
  // Past the capacity there is no life to compute; the special value tells the caller to charge
  // U_FAT instead.
  if (r_max > 1.0f) return SHEAR_FAILED;
  float log_n, x;
  if (a * b < 0.0f) {
    log_n = c2 * (1.0f - r_max) / (1.0f + r_min);
    x = c2 / (1.0f + 0.1f * c2 - r_min);
  } else {
    // Nearly equal ratios mean no cycle, and the direct value also avoids 0 / 0 when both are 1.
    // For a = 0.6, b = 0.2 and c1 = 10, log N is 10 * 0.4 / 0.8 = 5; X is 10 / 1.8 = 5.56, so
    // nothing is added.
    log_n = r_max - r_min < 0.001f ? c1 : c1 * (1.0f - r_max) / (1.0f - r_min);
    x = c1 / (1.0f - r_min + 0.1f * c1);
  }
  return enhanced(log_n, x);
}

float shear_compression_log_n(float a, float b, float c1, float c2, float c5) {
  if (std::min(std::fabs(a), std::fabs(b)) > 0.95f) return SHEAR_FAILED;
  // Dividing by c5 scales the strength in the denominator of the ratios. The test above works on
  // the ratios before this scaling.
  const float r_max = std::max(std::fabs(a), std::fabs(b)) / c5, r_min = std::min(std::fabs(a), std::fabs(b)) / c5;
  float log_n, x;
  if (a * b >= 0.0f) {
    log_n = c1 * (1.0f - r_max) / (1.0f - r_min);
    x = c1 / (1.0f - r_min + 0.1f * c1);
  } else {
    // When the force reverses, only the larger ratio counts. For a = -0.5, b = 0.25, c5 = 1 and c2
    // = 8, log N is 4 and X is 8 / 1.8 = 4.44, so 4 is returned.
    log_n = c2 * (1.0f - r_max);
    x = c2 / (1.0f + 0.1f * c2);
  }
  return enhanced(log_n, x);
}

// r must be above 0 because of the logarithm; the caller tests this. With T-heads the given pair
// is ignored and the curve is chosen by the range: r = 200 gives 18.6 - 5.6 * 2.301 = 5.71, and
// ranges up to 76 share the value 10.
float stirrup_log_n(float r, bool t_head, float c3, float c4) {
  if (!t_head) return c3 - c4 * std::log10(r);
  if (r > 316.0f) return 19.6f - 6.0f * std::log10(r);
  if (r > 104.0f) return 18.6f - 5.6f * std::log10(r);
  if (r > 76.0f) return 22.6f - 7.6f * std::log10(r);
  return 10.0f;
}

}  // namespace fatigue

namespace {
// The strain along a bar of direction (c, sn) and slope t at depth z of the strains s.
inline float bar_strain(const float s[6], float z, float c, float sn, float t) {
  // The in-plane strain is enlarged by 1 + t * t for the slope of the bar; t = 0 leaves it
  // unchanged.
  return (c * c * (s[0] - z * s[3]) + sn * sn * (s[1] - z * s[4]) + c * sn * (s[2] - z * s[5])) * (1.0f + t * t);
}

// REB_RAT with the design code settled by the caller.
void reb_rat(bool qvr, const RlayRec& r, const float s[6], float& ratio) {
  // Takes the coordinate of the layer as stored, without the tolerances that the steel stress
  // histories use.
  const float eps = bar_strain(s, r.x3(), r.d1(), r.d2(), r.slope());
  ratio = 0.0f;
  if (qvr) RMPOS_RAT(r.material(), eps, ratio);
  else RMPNS_RAT(r.material(), eps, ratio);
}
}  // namespace

// L counts from 1, as the layers of the section do.
void REB_RAT(int L, const float s[6], float& ratio) {
  reb_rat(D_COD() == DCOD_QVR, RLAY_SEC().rec[static_cast<std::size_t>(L - 1)], s, ratio);
}

namespace {

// The ratio of REB_RAT for one layer with its set looked up once: x ESK / FSY, 0 without a
// set (or with FSY not above 0).
struct RatioLaw {
  // find() runs once per layer and the call operator once per phase, so the table is not searched
  // again for each phase. A strain of 0.001 with ESK = 2.0E8 and FSY = 5.0E5 gives the ratio 0.4;
  // compression gives a negative one.
  bool found = false;
  float esk = 0.0f, fsy = 0.0f;
  template <class Rec>
  void find(const SetTable<Rec>& t, int id) {
    const int n = rmp::position_of(t, Rec::ID, id);
    found = n != 0;
    if (found) esk = t.set(n).word_f(Rec::ESK), fsy = t.set(n).word_f(Rec::FSY);
  }
  float operator()(float x) const { return found && fsy > 0.0f ? x * esk / fsy : 0.0f; }
};

// What the shear capacities take of the section and that stays the same over the phases of
// a check: the rebar layers with an area, their coordinates moved by the tolerances, the
// outermost levels of both sides and the rebar areas in each of the 18 directions.
struct ShearSection {
  // Two coordinates are kept on purpose: z, moved by the tolerances, gives side and depth, and x3,
  // as stored, gives the strain of the bar.
  struct Lay {
    float area, z, c, s, x3, slope;
    RatioLaw ratio;
  };
  std::array<Lay, kMaxLayers> lay{};
  int nlay = 0;
  // z1 is never above 0 and z2 never below 0. A side without bars keeps 0, and its depth in
  // fat_shear is then half the thickness.
  float z1 = 0.0f, z2 = 0.0f;
  std::array<float, kDirs> A1{}, A2{};
};

// The cosines and sines of the 18 directions.
const std::array<std::array<float, 2>, kDirs>& shear_dirs() {
  // Built at the first call and then shared, since the angles do not depend on the section.
  static const std::array<std::array<float, 2>, kDirs> dirs = [] {
    std::array<std::array<float, 2>, kDirs> d{};
    for (int j = 0; j < kDirs; ++j) {
      const float th = 10.0f * static_cast<float>(j) * kRadPerDeg;
      d[static_cast<std::size_t>(j)] = {std::cos(th), std::sin(th)};
    }
    return d;
  }();
  return dirs;
}

void shear_section(ShearSection& g) {
  const DeparBlock& dp = DEPAR_BLOCK();
  const float t_tol = tolerance_in_use(), z_tol = dp.real(DeparBlock::kZTol);
  const RlaySec& rl = RLAY_SEC();
  const int nl = std::min(rl.count, static_cast<int>(rl.rec.size()));
  const bool qvr = D_COD() == DCOD_QVR;
  g.nlay = 0;
  g.z1 = g.z2 = 0.0f;
  // The loop ends when the array is full, so further layers would be left out. In fatigue_case
  // this cannot happen, because the count of layers is tested first.
  for (int L = 1; L <= nl && g.nlay < kMaxLayers; ++L) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(L - 1)];
    if (!(r.area() > 0.0f)) continue;
    const float z = shifted(r.x3(), t_tol, z_tol);
    if (z < 0.0f) g.z1 = std::min(g.z1, z);
    else if (z > 0.0f) g.z2 = std::max(g.z2, z);
    ShearSection::Lay& l = g.lay[static_cast<std::size_t>(g.nlay++)];
    l = ShearSection::Lay{r.area(), z, r.d1(), r.d2(), r.x3(), r.slope(), RatioLaw{}};
    // The bar ratios take the table of the design code in use, whichever of the FAT_SHE routines
    // made the call.
    if (qvr) l.ratio.find(rmpos_table(), r.material());
    else l.ratio.find(rmpns_table(), r.material());
  }
  const auto& dirs = shear_dirs();
  for (int j = 0; j < kDirs; ++j) {
    const float C = dirs[static_cast<std::size_t>(j)][0], S = dirs[static_cast<std::size_t>(j)][1];
    float A1 = 0.0f, A2 = 0.0f;
    for (int i = 0; i < g.nlay; ++i) {
      const ShearSection::Lay& l = g.lay[static_cast<std::size_t>(i)];
      // The cosine between bar and direction, used to the fourth power for the area. A bar at 45
      // degrees counts with 0.7071^4 = 0.25 of its area, one at right angles with nothing.
      const float p = l.c * C + l.s * S;
      const float a = l.area * p * p * p * p;
      // A layer in the mid-plane adds its area to side 2, although it does not move z2.
      if (l.z < 0.0f) A1 += a;
      else A2 += a;
    }
    g.A1[static_cast<std::size_t>(j)] = A1;
    g.A2[static_cast<std::size_t>(j)] = A2;
  }
}

// The capacities and ratios of one phase: the section part g, the forces F and strains s.
void fat_shear(bool ns, const ShearSection& g, float As, float fsd, const float F[8], const float s[6], float h,
               float fcd, float ftd, float gamma, int& status, FatShear& out) {
  // On -1 the loop has stopped at a direction without capacity and `out` is filled only for the
  // directions before it, so the caller must not use it.
  status = 0;
  // The largest stress ratio of the bars of each side.
  float rho1 = 0.0f, rho2 = 0.0f;
  for (int i = 0; i < g.nlay; ++i) {
    const ShearSection::Lay& l = g.lay[static_cast<std::size_t>(i)];
    // The maxima start at 0, so bars in compression do not count.
    const float ratio = l.ratio(bar_strain(s, l.x3, l.c, l.s, l.slope));
    if (l.z < 0.0f) rho1 = std::max(rho1, ratio);
    else if (l.z > 0.0f) rho2 = std::max(rho2, ratio);
  }
  const float z1 = g.z1, z2 = g.z2;
  // Effective depths from the opposite face to the outermost bars. z1 is negative, so h = 1.0 and
  // z1 = -0.45 give d1 = 0.95.
  const float d1 = 0.5f * h - z1, d2 = z2 + 0.5f * h;
  const float z12 = z2 - z1;
  // The size factor applies only without stirrups: a depth of 0.4 gives 1.1, and from 0.5 upward
  // it is 1.
  const float k1 = As == 0.0f ? std::max(1.5f - d1, 1.0f) : 1.0f;
  const float k2 = As == 0.0f ? std::max(1.5f - d2, 1.0f) : 1.0f;
  const float rho_max = std::max(rho1, rho2);
  const float b_min = 0.666f * h;
  const auto& dirs = shear_dirs();
  for (int j = 0; j < kDirs; ++j) {
    const float C = dirs[static_cast<std::size_t>(j)][0], S = dirs[static_cast<std::size_t>(j)][1];
    const float A1 = g.A1[static_cast<std::size_t>(j)], A2 = g.A2[static_cast<std::size_t>(j)];
    const float N = F[0] * C * C + F[1] * S * S + 2.0f * F[2] * S * C;
    const float M = F[3] * C * C + F[4] * S * S + 2.0f * F[5] * S * C;
    const float V = F[6] * C + F[7] * S;
    // Axial forces with a mean stress below a thousandth of the tensile strength are left out of
    // the capacity.
    const bool axial = std::fabs(N) / h >= 0.001f * ftd;
    // Compression is positive here, against the sign of N, and is capped at 0.4 FCD.
    const float sig_n = std::min(-N / h, 0.4f * fcd);
    // K only with a moment, L only with a tensile strength: neither divides by zero.
    const float K = M != 0.0f ? std::fabs(V) * 0.133f * h * h * sig_n / M : 0.0f;
    // Falls in a straight line with tension and reaches 0 at a mean stress of 1.5 FTD. Past that
    // it is negative, and the other term of the maximum below takes over.
    const float Lf = ftd > 0.0f ? 1.0f - N / (1.5f * ftd * h) : 0.0f;
    float Vc = 0.0f, z = 0.0f;
    // Sets Vc and z for the side that the bending moment stretches. The reinforcement part and the
    // concrete part together are capped at twice the concrete part before the factor 0.3 k.
    const auto side = [&](float A, float d, float k, float rho, bool tension_test, float Ksigned) {
      Vc = std::min(A * 100000.0f / gamma + d * ftd, 2.0f * ftd * d) * 0.3f * k;
      z = 0.9f * d;
      if (!axial) return;
      if (N > 0.0f) {
        // In tension the milder of two reductions holds, one by the concrete stress and one by the
        // bar stress. Bars at or past their strength leave no concrete capacity at all.
        Vc = rho < 1.0f ? std::max(Lf * Vc, (1.0f - rho) * Vc) : 0.0f;
        z = tension_test ? z12 : 0.9f * d;
      } else {
        // Compression raises the capacity by Ksigned, up to a limit taken from the compressive
        // stress and the tensile strength over a least width of 0.666 h.
        Vc = std::min(Vc + Ksigned, (0.25f * sig_n + k * ftd) * std::max(0.7f * d, b_min));
      }
    };
    if (M > 0.0f) {
      // M below N * 0.166 h means an eccentricity within about a sixth of the thickness, so with N
      // in tension no compression zone is assumed. The lever arm is then the distance between the
      // outermost layers of both sides instead of 0.9 d.
      side(A1, d1, k1, rho1, M < N * 0.166f * h, K);
    } else if (M < 0.0f) {
      // K was divided by a negative moment, so its sign is turned back here to make it an increase
      // under compression.
      side(A2, d2, k2, rho2, -M < N * 0.166f * h, -K);
    } else {
      // Without a moment no side is the tension side. The depth comes from the side with more
      // reinforcement, while the bars of both sides count.
      const float d = A1 >= A2 ? d1 : d2;
      const float k = As == 0.0f ? std::max(1.5f - d, 1.0f) : 1.0f;
      Vc = std::min((A1 + A2) * 100000.0f / gamma + d * ftd, 2.0f * ftd * d) * 0.3f * k;
      z = 0.9f * d;
      if (axial) {
        if (N > 0.0f) {
          Vc = rho_max < 1.0f ? std::max(Lf * Vc, (1.0f - rho_max) * Vc) : 0.0f;
          z = z12;
        } else {
          Vc = std::max(0.7f * d, b_min) * (0.25f * sig_n + k * ftd);
        }
      }
    }
    const float Vccd = 0.3f * fcd * z;
    // NS3473 counts the stirrups only with stirrups and the concrete only with a tensile
    // strength; QVR-ST-C502 adds both.
    float Vrd = 0.0f;
    if (!ns || As > 0.0f) Vrd += As * z * fsd;
    if (!ns || ftd != 0.0f) Vrd += Vc;
    // Written as a negated comparison so that NaN also ends here. It must stand before the ratios,
    // which divide by both capacities.
    if (!(Vrd > 0.0f) || !(Vccd > 0.0f)) {
      status = -1;
      return;
    }
    const std::size_t u = static_cast<std::size_t>(j);
    out.v[u] = V;
    out.vccd[u] = Vccd;
    // The ratios keep the sign of V; the life formulas find a reversal of the shear force from it.
    out.ratio_c[u] = V / Vccd;
    out.vrd[u] = Vrd;
    out.ratio_t[u] = V / Vrd;
  }
}

}  // namespace

// Collects the section part on each call. fatigue_case does this once per case and calls fat_shear
// itself for each phase.
void FAT_SHE_NS(float As, float fsd, const float F[8], const float s[6], float h, float fcd, float ftd,
                float gamma, int& status, FatShear& out) {
  ShearSection g;
  shear_section(g);
  fat_shear(true, g, As, fsd, F, s, h, fcd, ftd, gamma, status, out);
}

void FAT_SHE_OS(float As, float fsd, const float F[8], const float s[6], float h, float fcd, float ftd,
                float gamma, int& status, FatShear& out) {
  ShearSection g;
  shear_section(g);
  fat_shear(false, g, As, fsd, F, s, h, fcd, ftd, gamma, status, out);
}

// ---- the check ------------------------------------------------------------------------------

namespace {

void fatigue_case(int k, CodeParams& cp) {
  // The fatigue cases follow the design cases in the numbering that RESPO uses.
  const int dc = design_counts().ndc + k;
  FatiEntry& e = fati_cur(cp.qvr ? "FAT_OS" : "FAT_NS");
  const SectionCurRecord& sc = SECTION_CUR();
  DeparBlock& dp = DEPAR_BLOCK();
  const float u_fat = dp.real(DeparBlock::kUFat);
  // The limits depend on the endurance limit, so they are set once cp is complete and before any
  // steel damage.
  cp.re.limits(cp.el);
  cp.st.limits(cp.el);

  // Set-up.
  const float h = sc.thickness();
  const float t = section_tolerance(h);
  const float z_tol = dp.real(DeparBlock::kZTol);
  const float h_red = h - t;
  // Depth of the second strain point for the gradient factor: 0.3 m, or the whole thickness where
  // the section is thinner.
  const float d_in = std::min(h_red, 0.3f);
  // The concrete set of the code: FCN, FTN, the modulus (ECK, ECN) and MFF.
  float fcn = 0.0f, ftn = 0.0f, ec = 0.0f, mff_c = 1.0f;
  if (cp.qvr) {
    CmposRec con;
    CMPOS_RET(sc.concrete_set(), con);
    fcn = con.word_f(CmposRec::FCN);
    ftn = con.word_f(CmposRec::FTN);
    ec = con.word_f(CmposRec::ECN);
    mff_c = con.word_f(CmposRec::MFF);
  } else {
    CmpnsRec con;
    CMPNS_RET(sc.concrete_set(), con);
    fcn = con.word_f(CmpnsRec::FCN);
    ftn = con.word_f(CmpnsRec::FTN);
    ec = con.word_f(CmpnsRec::ECK);
    mff_c = con.word_f(CmpnsRec::MFF);
  }
  const float fcd = fcn / mff_c;
  // Not constant, unlike FCD: with stirrups the phase loop replaces it by a value reduced with cf.
  float ftd = ftn / mff_c;
  const float e_star = 0.8f * ec / mff_c;
  const float As = sc.word_f(StirrupWords::kArea);
  const bool t_head = !cp.qvr && sc.word_i(StirrupWords::kTHead) == 1;
  // Without stirrups MFF is not used as a divisor, and the strength stays 0.
  const float fsd = As > 0.0f ? sc.word_f(StirrupWords::kYield) / sc.word_f(StirrupWords::kMff) : 0.0f;
  const float iwav = static_cast<float>(I_WAV());

  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  const int nrl = std::min(rl.count, static_cast<int>(rl.rec.size()));
  const int ntl = std::min(tl.count, static_cast<int>(tl.rec.size()));
  // These tests must come before any loop that indexes the arrays of 30 layers.
  if (nrl > kMaxLayers) too_many_layers("rebar", nrl);
  if (ntl > kMaxLayers) too_many_layers("tendon", ntl);

  // Per-layer constants.
  std::array<float, kMaxLayers> fyd{}, z_reb{}, fpd{};
  for (int L = 0; L < nrl; ++L) {
    const RlayRec& r = rl.rec[static_cast<std::size_t>(L)];
    // The values are in MPa, the unit of the stress histories they are compared with.
    fyd[static_cast<std::size_t>(L)] = cp.qvr ? design_yield(rmpos_table(), RmposRec::ID, RmposRec::FSY, RmposRec::MFF, r.material())
                                              : design_yield(rmpns_table(), RmpnsRec::ID, RmpnsRec::FSY, RmpnsRec::MFF, r.material());
    z_reb[static_cast<std::size_t>(L)] = shifted(r.x3(), t, z_tol);
  }
  for (int T = 0; T < ntl; ++T) {
    std::array<float, 6> m{};
    TEMAT_RET(tl.rec[static_cast<std::size_t>(T)].word_i(TlayRec::MAT), m);
    fpd[static_cast<std::size_t>(T)] = 0.001f * m[0] / m[5];
  }
  // The FLS laws of the layers, each set looked up at its first use; the shear capacities'
  // part of the section.
  const DesignCode code = D_COD();
  std::array<RebarLaw, kMaxLayers> reb_law{};
  for (int L = 0; L < nrl; ++L) reb_law[static_cast<std::size_t>(L)] = RebarLaw{code, rl.rec[static_cast<std::size_t>(L)].material()};
  std::array<const TematRec*, kMaxLayers> ten_set{};
  ShearSection shear_sec;
  shear_section(shear_sec);

  // Damage sums over all blocks of all BAS combinations, added linearly and capped only when they
  // are stored.
  std::array<float, 2> ms_con{};
  std::array<float, kMaxLayers> ms_reb{}, ms_ten{};
  std::array<bool, kMaxLayers> yld{};
  std::array<float, kDirs> ms_sht{}, ms_shc{};
  float ms_sti = 0.0f;
  // Once switched off it stays off for the rest of the case. The shear sums collected so far are
  // then dropped, and U_FAT is stored in their place.
  bool shear_on = true;

  // Versions: the lowest and the next set bit of the REROV letters.
  const std::uint32_t grc = e.w[2];
  // With bits 3 and 5 set, v1 becomes 3 and v2 becomes 5; further bits have no effect. With one
  // bit set v2 stays 0, and all blocks use the first version.
  int v1 = 0, v2 = 0;
  for (int m = 1; m <= 30; ++m)
    if (grc & (1u << (m - 1))) {
      if (v1 == 0) v1 = m;
      else if (v2 == 0) v2 = m;
    }

  Detail detail;
  detail.qvr = cp.qvr;
  detail.on = faver_section(sc.part(), sc.f_section(), sc.h_section());
  if (detail.on)
    detail.heading(sc.part(), sc.f_section(), sc.h_section(), h_red, t, z_tol, fatrec::get(e, fatrec::kPw),
                   fatrec::get(e, fatrec::kPw + 1), FA(), iwav);

  const int bas_from = static_cast<int>(e.w[0]), bas_to = static_cast<int>(e.w[1]);
  // The number of phases in the record is held to the array size, since every phase array below is
  // indexed with it.
  const int np = std::clamp(static_cast<int>(e.w[3]), 0, fatigue::MAX_PHASES);
  std::array<float, fatigue::MAX_PHASES> phi{};
  // The word is read as a signed integer, so a negative angle keeps its sign.
  for (int p = 0; p < np; ++p) phi[static_cast<std::size_t>(p)] = static_cast<float>(static_cast<int32_t>(e.w[4 + p]));
  // The real and imaginary wave parts of each phase.
  std::array<float, fatigue::MAX_PHASES> cos_phi{}, sin_phi{};
  for (int p = 0; p < np; ++p) {
    const float a = phi[static_cast<std::size_t>(p)] * kRadPerDeg;
    cos_phi[static_cast<std::size_t>(p)] = std::cos(a);
    sin_phi[static_cast<std::size_t>(p)] = std::sin(a);
  }

  // Used when the section response has no solution. The case then returns at once, so the sums
  // gathered so far never reach the record. Both lengths are tested because the arrays of the
  // record may be shorter than the layer count.
  const auto fail_all = [&] {
    fatrec::set(e, fatrec::kConcrete, u_fat);
    fatrec::set(e, fatrec::kConcrete + 1, u_fat);
    for (std::size_t L = 0; L < e.rlf.size() && L < static_cast<std::size_t>(nrl); ++L) {
      e.rlf[L] = u_fat;
      e.ers[L] = 0;   // no yield after a failed solution
    }
    for (std::size_t T = 0; T < e.tlf.size() && T < static_cast<std::size_t>(ntl); ++T) e.tlf[T] = u_fat;
    fatrec::set(e, fatrec::kShearT, u_fat);
    fatrec::set(e, fatrec::kShearC, u_fat);
    fatrec::set(e, fatrec::kStirrup, u_fat);
  };

  BasForces out{};
  std::array<std::array<float, 6>, fatigue::MAX_PHASES> st{};
  std::array<float, fatigue::MAX_PHASES> u{};
  for (int b = bas_from; b <= bas_to; ++b) {
    // The combinations are given as a range of numbers, and numbers without a row are passed over.
    if (BAS_TAB().row(b) == nullptr) continue;
    BASCO_FOR(b, v1, out);
    const WavedRec* wd = WAVED_TAB().find(b);
    if (wd == nullptr) {
      MessBuf& mb = mess_buf();
      mb.set(2, "***ERROR found in WAVED/FATIG statement");
      std::string l = "   wave distribution not found : ";
      plat::put_I(l, 10, b);
      mb.set(3, l);
      ERROR_STOP(3);
    }
    if (detail.on) detail.bas(b, out, phi.data(), np, iwav);
    for (int p = 1; p <= wd->nblk; ++p) {
      // Blocks up to nb use the first version and later ones the second; with nb = 3 the change
      // comes at block 4. `out` is loaded again with v1 at the next combination, so the second
      // version does not carry over.
      if (cp.nb > 0 && v2 != 0 && p > cp.nb) BASCO_FOR(b, v2, out);
      const float f = wd->blk[p - 1][0];
      const float n = wd->blk[p - 1][1];
      if (detail.on) detail.block(p, f, n);
      std::array<float, kDirs> t_max, t_min, c_max, c_min;
      // The starting values lie far outside ordinary ratios, so the first phase replaces them. np
      // = 0 would leave them in place, which is why the block is left early in that case.
      t_max.fill(-1.0e6f);
      c_max.fill(-1.0e6f);
      t_min.fill(1.0e6f);
      c_min.fill(1.0e6f);
      // For the detail lines: the force and phase at each extreme, the last capacities.
      std::array<float, kDirs> vt_max{}, vt_min{}, vc_max{}, vc_min{}, pt_max{}, pt_min{}, pc_max{}, pc_min{};
      std::array<float, kDirs> vrd_last{}, vccd_last{};

      for (int kp = 0; kp < np; ++kp) {
        const float ca = cos_phi[static_cast<std::size_t>(kp)], sa = sin_phi[static_cast<std::size_t>(kp)];
        float F[8];
        // Static part plus the block factor times the wave at this phase, with the cosine on the
        // R-WAVE and the sine on the I-WAVE part. For static 100, f = 0.5 and R-WAVE 40 the force
        // at phase 0 is 120.
        for (int j = 0; j < 8; ++j) F[j] = out[BAS_G1 + j] + f * (out[BAS_G2 + j] * ca + iwav * out[BAS_G3 + j] * sa);
        float strains[12] = {};
        float values[8] = {};
        int status = 0;
        RESPO(dc, F, status, strains, values);
        if (status < 0) {
          fail_all();
          return;
        }
        // The extra forces returned by RESPO are added before the shear check, so the check sees
        // the total.
        for (int j = 0; j < 8; ++j) F[j] += values[j];
        // Only the last six of the twelve strains are kept; all checks after the phase loop work
        // from them.
        std::copy(strains + 6, strains + 12, st[static_cast<std::size_t>(kp)].begin());
        FatShear sh;
        bool checked = false;
        // A shear resultant of at most 1 is not checked, and its phase enters with ratios of 0.
        if (shear_on && std::hypot(F[6], F[7]) > 1.0f) {
          if (As > 0.0f) ftd = cp.cf * ftn / mff_c;
          // Concrete is the only source of capacity here, so zero tensile strength without
          // stirrups ends the shear check before fat_shear is called.
          if (!cp.qvr && As == 0.0f && ftd == 0.0f) {
            no_capacity(true);
            shear_on = false;
          } else {
            int s2 = 0;
            fat_shear(!cp.qvr, shear_sec, As, fsd, F, st[static_cast<std::size_t>(kp)].data(), h_red, fcd, ftd, mff_c,
                      s2, sh);
            if (s2 < 0) {
              no_capacity(false);
              shear_on = false;
            } else {
              checked = true;
            }
          }
        }
        float uk = 0.0f;
        const float ph = phi[static_cast<std::size_t>(kp)];
        // Phases without a check take part with 0. If one phase gives 0.4 and another is
        // unchecked, the cycle runs from 0 to 0.4.
        for (int j = 0; j < kDirs; ++j) {
          const std::size_t q = static_cast<std::size_t>(j);
          const float rt = checked ? sh.ratio_t[q] : 0.0f;
          const float rc = checked ? sh.ratio_c[q] : 0.0f;
          const float vj = checked ? sh.v[q] : 0.0f;
          if (rt > t_max[q]) t_max[q] = rt, vt_max[q] = vj, pt_max[q] = ph;
          if (rt < t_min[q]) t_min[q] = rt, vt_min[q] = vj, pt_min[q] = ph;
          if (rc > c_max[q]) c_max[q] = rc, vc_max[q] = vj, pc_max[q] = ph;
          if (rc < c_min[q]) c_min[q] = rc, vc_min[q] = vj, pc_min[q] = ph;
          if (checked) vrd_last[q] = sh.vrd[q], vccd_last[q] = sh.vccd[q];
          // The stirrups have no direction of their own, so their history takes the largest ratio
          // of any direction in each phase.
          uk = std::max(uk, std::fabs(rt));
        }
        u[static_cast<std::size_t>(kp)] = uk;
      }
      if (np == 0) continue;

      // Concrete faces.
      for (int face = 0; face < 2; ++face) {
        // For a reduced thickness of 0.8 face 1 lies at -0.4 and its inner point at -0.1. At 0.2
        // the inner point is the opposite face.
        const float zf = face == 0 ? -0.5f * h_red : 0.5f * h_red;
        const float zi = face == 0 ? zf + d_in : zf - d_in;
        int ks = 0;
        float eps_c = 0.0f, th = 0.0f;
        for (int kp = 0; kp < np; ++kp) {
          float ps[3];
          PSTRAIN_Z(zf, st[static_cast<std::size_t>(kp)].data(), ps);
          // Finds the phase with the strongest compression and fixes its direction. The lower
          // stress is later taken in this same direction, so the two describe one cycle of the
          // same strut.
          if (kp == 0 || ps[0] < eps_c) {
            eps_c = ps[0];
            th = ps[2];
            ks = kp;
          }
        }
        const Detail::Kind ck = face == 0 ? Detail::kCon1 : Detail::kCon2;
        // No phase compresses this face, so it gets no damage from the block. This also keeps the
        // strain handed to gradient_factor below 0.
        if (eps_c >= 0.0f) {
          if (detail.on) detail.line(ck, "", 0.0, 0.0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
          continue;
        }
        const float C = std::cos(th), S = std::sin(th);
        // Tension inside counts as 0, which gives the highest gradient factor, 1.3.
        const float eps_i = std::min(fat_ns_dir_strain(st[static_cast<std::size_t>(ks)].data(), zi, C, S), 0.0f);
        const float alpha_fcd = fatigue::gradient_factor(eps_c, eps_i) * fcd;
        const float f_rd = alpha_fcd * cp.c5;
        float eps_max = 0.0f;
        int js = 0;
        for (int kp = 0; kp < np; ++kp) {
          const float v = fat_ns_dir_strain(st[static_cast<std::size_t>(kp)].data(), zf, C, S);
          if (kp == 0 || v > eps_max) eps_max = v, js = kp;
        }
        const float s_max = eps_c * e_star;
        float s_min = eps_max * e_star;
        // s_min may come back as 0, so the detail line must be written after this call.
        const float log_n = fatigue::concrete_log_n(s_max, s_min, f_rd, cp.co1, cp.co2);
        const double nf = std::pow(10.0, static_cast<double>(log_n));
        const float d = static_cast<float>(n / nf);
        ms_con[static_cast<std::size_t>(face)] += d;
        if (detail.on)
          detail.line(ck, "", d, nf, s_max, phi[static_cast<std::size_t>(ks)], alpha_fcd, s_min,
                      phi[static_cast<std::size_t>(js)], alpha_fcd);
      }

      // Steel layers: the stress history along the bar (MPa) through `stress` (kPa), its
      // damage by the rebar relations, the yield against fy.
      std::array<float, fatigue::MAX_PHASES> hist{};
      // Serves both rebar and tendon layers: `stress` turns a strain into kPa, and `show` prints
      // with the phases of the extremes. Every cycle of a counted history is shown with the phases
      // of the full range.
      const auto steel = [&](float z, float c, float s, float ts, float fy, bool& y, auto&& stress, auto&& show) {
        float smax = 0.0f, smin = 0.0f;   // from the first phase (a fixed start would bound them)
        int kmax = 0, kmin = 0;
        for (int kp = 0; kp < np; ++kp) {
          const float* q = st[static_cast<std::size_t>(kp)].data();
          const float sig = stress(bar_strain(q, z, c, s, ts));
          hist[static_cast<std::size_t>(kp)] = 0.001f * sig;
          if (kp == 0 || sig > smax) smax = sig, kmax = kp;
          if (kp == 0 || sig < smin) smin = sig, kmin = kp;
        }
        return history_damage(hist.data(), np, 0.001f * smax, 0.001f * smin, cp.re, n, cp.el, fy, y,
                              [&](float d, double nf, float up, float lo) {
                                if (detail.on)
                                  show(d, nf, up, phi[static_cast<std::size_t>(kmax)], lo,
                                       phi[static_cast<std::size_t>(kmin)]);
                              });
      };
      for (int L = 0; L < nrl; ++L) {
        const RlayRec& r = rl.rec[static_cast<std::size_t>(L)];
        bool y = false;
        // The coordinate moved by the tolerances is used here, so the bar strain belongs to the
        // less favourable lever arm in bending.
        ms_reb[static_cast<std::size_t>(L)] +=
            steel(z_reb[static_cast<std::size_t>(L)], r.d1(), r.d2(), r.slope(), fyd[static_cast<std::size_t>(L)], y,
                  reb_law[static_cast<std::size_t>(L)],
                  [&](float d, double nf, float up, float pu, float lo, float pl) {
                    const float fy = fyd[static_cast<std::size_t>(L)];
                    detail.line(Detail::kReb, trim_right(r.label()), d, nf, up, pu, fy, lo, pl, fy, up >= fy);
                  });
        // One yielding block is enough; later blocks do not clear the mark.
        if (y) yld[static_cast<std::size_t>(L)] = true;
      }
      // Tendon layers: the coordinate without tolerances, no yield flag.
      for (int T = 0; T < ntl; ++T) {
        const TlayRec& r = tl.rec[static_cast<std::size_t>(T)];
        bool y = false;
        ms_ten[static_cast<std::size_t>(T)] +=
            steel(r.word_f(TlayRec::X3), r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB),
                  fpd[static_cast<std::size_t>(T)], y,
                  [&](float eps) {
                    // A reference to the stored pointer, so the set found at the first strain
                    // serves the later phases and blocks too.
                    const TematRec*& m = ten_set[static_cast<std::size_t>(T)];
                    if (m == nullptr) m = &temat_set(r.word_i(TlayRec::MAT));
                    std::array<float, 5> tr{};
                    temat_law(*m, LS_FLS, r.word_f(TlayRec::EP0), eps, tr);
                    return tr[0];
                  },
                  [&](float d, double nf, float up, float pu, float lo, float pl) {
                    const float fp = fpd[static_cast<std::size_t>(T)];
                    detail.line(Detail::kTen, Detail::i4(r.word_i(TlayRec::ID)), d, nf, up, pu, fp, lo, pl, fp);
                  });
      }

      // Concrete and steel go on even when shear has failed, so only the three shear results fall
      // back to U_FAT.
      if (!shear_on) continue;
      // Shear per direction: tensile, then compression.
      // D and N of a cycle; a failure charges U_FAT (N written as n / U_FAT).
      const auto damage = [&](float log_n, double& nf) {
        // The special value is returned unchanged by the life formulas, so an exact comparison
        // works. N is chosen so that n / N gives U_FAT and the printed line agrees with itself.
        if (log_n == fatigue::SHEAR_FAILED) {
          nf = static_cast<double>(n) / static_cast<double>(u_fat);
          return u_fat;
        }
        nf = std::pow(10.0, static_cast<double>(log_n));
        return static_cast<float>(n / nf);
      };
      for (int j = 0; j < kDirs; ++j) {
        const std::size_t q = static_cast<std::size_t>(j);
        double nf = 0.0;
        // With no tensile strength there is no tensile shear damage; the compression check below
        // runs regardless.
        if (ftd > 0.0f) {
          const float d = damage(fatigue::shear_tensile_log_n(t_max[q], t_min[q], cp.sh1, cp.sh2), nf);
          ms_sht[q] += d;
          if (detail.on)
            detail.line(Detail::kShT, Detail::i4(10 * j), d, nf, vt_max[q], pt_max[q], vrd_last[q], vt_min[q],
                        pt_min[q], vrd_last[q]);
        }
      }
      for (int j = 0; j < kDirs; ++j) {
        const std::size_t q = static_cast<std::size_t>(j);
        double nf = 0.0;
        const float d = damage(fatigue::shear_compression_log_n(c_max[q], c_min[q], cp.sh1, cp.sh2, cp.c5), nf);
        ms_shc[q] += d;
        if (detail.on)
          detail.line(Detail::kShC, Detail::i4(10 * j), d, nf, vc_max[q], pc_max[q], vccd_last[q], vc_min[q],
                      pc_min[q], vccd_last[q]);
      }

      // Stirrups.
      if (As > 0.0f) {
        // Turns a ratio into a stirrup stress in MPa: FSD = 400000 kPa and a ratio of 0.5 give 200
        // MPa.
        const float sf = 0.001f * fsd;
        float umax = u[0], umin = u[0];
        int kmax = 0, kmin = 0;   // the last phase holding each value
        for (int kp = 0; kp < np; ++kp) {
          const float v = u[static_cast<std::size_t>(kp)];
          if (v >= umax) umax = v, kmax = kp;
          if (v <= umin) umin = v, kmin = kp;
        }
        const float dsig = std::fabs(umax - umin) * sf;
        const auto cycle = [&](float r, float up, float lo) {
          float d = 0.0f;
          double nf = 0.0;
          // A zero range has no logarithm and no damage, but its line is still printed with N = 0.
          if (r > 0.0f) {
            const int c = SnPairs::cls(r);
            const float log_n = fatigue::stirrup_log_n(r, t_head, cp.st.c3[c], cp.st.c4[c]);
            nf = std::pow(10.0, static_cast<double>(log_n));
            if (log_n <= cp.el) d = static_cast<float>(n / nf);
          }
          if (detail.on)
            detail.line(Detail::kSti, "", d, nf, up, phi[static_cast<std::size_t>(kmax)], sf, lo,
                        phi[static_cast<std::size_t>(kmin)], sf);
          return d;
        };
        if (dsig > cp.st.dsig_l(dsig, cp.el)) {
          float hs[fatigue::MAX_PHASES], tp[fatigue::MAX_PHASES];
          for (int kp = 0; kp < np; ++kp) hs[kp] = u[static_cast<std::size_t>(kp)] * sf;
          // Without the threshold, since even small steps of the ratio count as turning points
          // here.
          const int m = fatigue::turning_points(hs, np, false, tp);
          if (m >= 4) {
            fatigue::Cycle cy[fatigue::MAX_PHASES / 2 + 1];
            const int nc = fatigue::count_cycles(tp, m, cy);
            for (int i = 0; i < nc; ++i) ms_sti += cycle(cy[i].range, cy[i].peak, cy[i].lower);
          } else if (m >= 1) {
            // One to three points do not make two cycles, so a single one runs from the lowest to
            // the highest of them.
            const float hi = *std::max_element(tp, tp + m), lo = *std::min_element(tp, tp + m);
            ms_sti += cycle(hi - lo, hi, lo);
          } else {
            // Two flat halves give no turning point: the full range is the one cycle.
            ms_sti += cycle(dsig, umax * sf, umin * sf);
          }
        } else {
          // The range is at or below the limit of its class, so a count of cycles could not bring
          // damage from this class; one line still goes to the tables.
          ms_sti += cycle(dsig, umax * sf, umin * sf);
        }
      }
    }
  }

  // Storing.
  fatrec::set(e, fatrec::kConcrete, std::min(ms_con[0], fatigue::MINER_CAP));
  fatrec::set(e, fatrec::kConcrete + 1, std::min(ms_con[1], fatigue::MINER_CAP));
  // Layers without a place in the record are left out, so neither array is read or written past
  // its end.
  for (std::size_t L = 0; L < e.rlf.size() && L < static_cast<std::size_t>(nrl); ++L) {
    e.rlf[L] = std::min(ms_reb[L], fatigue::MINER_CAP);
    // -1 marks a layer whose stress reached its design strength in some block; 0 clears a mark
    // from an earlier run.
    e.ers[L] = yld[L] ? -1 : 0;
  }
  for (std::size_t T = 0; T < e.tlf.size() && T < static_cast<std::size_t>(ntl); ++T)
    e.tlf[T] = std::min(ms_ten[T], fatigue::MINER_CAP);
  if (!shear_on) {
    fatrec::set(e, fatrec::kShearT, u_fat);
    fatrec::set(e, fatrec::kShearC, u_fat);
    fatrec::set(e, fatrec::kStirrup, u_fat);
  } else {
    // The directions are not added together: each has its own sum, and the worst one is stored.
    fatrec::set(e, fatrec::kShearT, std::min(*std::max_element(ms_sht.begin(), ms_sht.end()), fatigue::MINER_CAP));
    fatrec::set(e, fatrec::kShearC, std::min(*std::max_element(ms_shc.begin(), ms_shc.end()), fatigue::MINER_CAP));
    fatrec::set(e, fatrec::kStirrup, std::min(ms_sti, fatigue::MINER_CAP));
  }
}

}  // namespace

void FAT_NS(int k) {
  const FaparPar& p = FAPAR_PAR();
  CodeParams cp;
  cp.nb = p.nb;
  cp.co1 = p.co[0];
  cp.co2 = p.co[1];
  // The single pair of the code is copied to all three classes, so the class of a range has no
  // effect on the result.
  for (int c = 0; c < 3; ++c) {
    cp.re.c3[c] = p.re[0];
    cp.re.c4[c] = p.re[1];
    cp.st.c3[c] = p.st[0];
    cp.st.c4[c] = p.st[1];
  }
  cp.sh1 = p.sh[0];
  cp.sh2 = p.sh[1];
  cp.el = p.el;
  cp.cf = p.cf;
  fatigue_case(k, cp);
}

void FAT_OS(int k) {
  const FaposPar& p = FAPOS_PAR();
  CodeParams cp;
  cp.qvr = true;
  cp.nb = p.nb;
  cp.co1 = p.co[0];
  cp.co2 = p.co[1];
  // The third concrete constant is the factor c5 on the concrete strength and on the compression
  // ratios; FAT_NS leaves it at 1.
  cp.c5 = p.co[2];
  for (int c = 0; c < 3; ++c) {
    cp.re.c3[c] = p.re_c3[c];
    cp.re.c4[c] = p.re_c4[c];
    cp.st.c3[c] = p.st_c3[c];
    cp.st.c4[c] = p.st_c4[c];
  }
  cp.sh1 = p.sh[0];
  cp.sh2 = p.sh[1];
  cp.el = p.el;
  cp.cf = p.cf;
  fatigue_case(k, cp);
}

namespace {
// The rows that hold only a code have no check function; fatigue_kernel turns them into a null
// result. The first row must stay the one of NS3473, because it is the fallback of
// run_fatigue_kernel.
constexpr FatigueKernel kFatigue[] = {
    {DCOD_NS3473, FAT_NS, [] { return FAPAR_PAR().ul; }, "NS3473"},
    {DCOD_EC2},
    {DCOD_GM},
    {DCOD_QVR, FAT_OS, [] { return FAPOS_PAR().ul; }, "QVR-OS"},
};
static_assert(every_code_has_row(kFatigue), "every design code has its row of fatigue kernels");
}  // namespace

// Returns null for a code without a fatigue check, so callers must test the result.
const FatigueKernel* fatigue_kernel(DesignCode code) {
  const FatigueKernel* k = code_row(kFatigue, code);
  return k && k->check ? k : nullptr;
}

// Never null: a design code without its own check is run with the first row.
const FatigueKernel& run_fatigue_kernel() {
  const FatigueKernel* k = fatigue_kernel(D_COD());
  return k ? *k : kFatigue[0];
}

}  // namespace ktr
