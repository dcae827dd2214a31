// The General Method's layer model: the through-thickness concrete layers of the current
// section (CLAY records), the layer boundaries, the boundary index of every rebar and tendon
// layer, and the arrays the shell response and the shear profile share. One model in each
// General-Method work (gm_work.h): the section it last loaded.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ktr {

// One concrete layer: 48 doubles (384 bytes), words numbered from 0 as in the work file.
struct ClayRec {
  static constexpr int kZone = 0;       // 32-bit zone index in the first four bytes
  static constexpr int kZ = 1;          // mid-height coordinate (m)
  static constexpr int kT = 2;          // thickness (m)
  static constexpr int kInvCrack = 3;   // 1/s1, 1/s2, 1/s3 (words 3-5, 1/m)
  static constexpr int kWater = 6;      // water pressure in the layer (kPa)
  static constexpr int kStiffening = 7; // tension-stiffening factor
  static constexpr int kGamma13 = 8;
  static constexpr int kGamma23 = 9;
  static constexpr int kEps = 10;       // eps1, eps2, eps3, gamma12 (words 10-13)
  static constexpr int kShape13 = 14;
  static constexpr int kShape23 = 15;
  static constexpr int kTangent = 16;   // 5 x 5, column by column (words 16-40)
  static constexpr int kStirrup = 41;   // stirrup results (words 41-47)
  static constexpr int kWords = 48;

  std::array<double, kWords> w{};

  double& operator[](int k) { return w[static_cast<std::size_t>(k)]; }
  double operator[](int k) const { return w[static_cast<std::size_t>(k)]; }
  std::int32_t zone() const {
    std::int32_t v;
    std::memcpy(&v, w.data(), sizeof v);
    return v;
  }
  void set_zone(std::int32_t v) { std::memcpy(w.data(), &v, sizeof v); }
};
static_assert(sizeof(ClayRec) == 384);

// The arrays of the layer model, sized by MCFTGM_INI (extents as the work file's record).
// Layer i (1-based, as the boundaries) is clay[i - 1]; boundary j is zpro[j - 1].
struct GmLayers {
  int nlaymax = 0, rmax = 0, tmax = 0, zmax = 1;
  std::vector<ClayRec> clay;    // nlaymax
  std::vector<double> ctau;     // 4 x (nlaymax + 1)
  std::vector<float> zpro;      // nlaymax + 1
  std::vector<std::int32_t> ilay;  // rmax: boundary index (1-based) of each rebar layer
  std::vector<std::int32_t> jlay;  // tmax: the same for each tendon layer
  std::vector<double> rlst;     // rmax: tangent axial stiffness of each rebar layer
  std::vector<double> tlst;     // tmax
  int nlay = 0;                 // layers of the current section
  int first_stirrup = 0, last_stirrup = 0;

  // Frees and allocates every array for these extents; clay zero-filled.
  void size(int rebar_max, int tendon_max, int zone_max, int n_lay);
};

GmLayers& GM_LAYERS();

// The General-Method concrete set and the limit-state code of the design case being solved.
struct GmCase {
  int concrete_set = 0;  // CMPGM set index of the section
  int ls = 1;            // limit-state code of the design case
};
GmCase& GM_CASE();

}  // namespace ktr
