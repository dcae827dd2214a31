// Three small routines of the crack-width and tightness checks over the current section
// (thickness h): the principal normal stresses at both faces of the uncracked section with
// their membrane and bending parts (FACE_PSTR), the depth from a face of the zone whose major
// principal strain, or the strain along given bars, exceeds the cracking strain (TENS_DEPTH),
// and the compressed thickness of the section with the face it reaches (COMP_DEPTH).
//
// Strains: eps1, eps2, gam12 (m/m), kap1, kap2, kap12 (1/m); at x3 e = eps - x3 kap, face 1 at
// x3 = -h/2, face 2 at +h/2. Index 0 is face 1 direction 1, 1 face 1 direction 2, 2 face 2
// direction 1, 3 face 2 direction 2.
#pragma once

#include <array>
#include <cmath>

namespace ktr {

struct TemplRec;

// The free thermal strain of the current section under the temperature profile of a design
// case (DECAS DTL=): of the concrete at a level, and of each rebar layer (RLAY_SEC, at most 30)
// along its bars and each tendon layer (TLAY_SEC, at most 30) along its tendon, as the layered
// solution takes them off. The section strains of such a case
// are total strains; the crack-width kernels and TENS_DEPTH take the free strain off at every
// level and so see the mechanical strains: a uniform temperature change leaves a crack width as
// it is, a gradient counts through the stresses it makes. A free strain is isotropic: it lowers
// the strain of every direction at a level, the shear strain not. Without a profile (dtl 0, or
// no profile that covers the section) every value is 0.
class FreeStrain {
 public:
  FreeStrain() = default;
  // Profile dtl on the current section (SECTION_CUR, RLAY_SEC).
  explicit FreeStrain(int dtl);
  bool none() const { return profile_ == nullptr; }
  // The concrete's at x3 (m).
  float at(float x3) const;
  // Rebar layer k (from 0) of RLAY_SEC.
  float bar(int k) const { return profile_ == nullptr ? 0.0f : rebar_[static_cast<std::size_t>(k)]; }
  // Tendon layer k (from 0) of TLAY_SEC.
  float tendon(int k) const { return profile_ == nullptr ? 0.0f : tendon_[static_cast<std::size_t>(k)]; }

 private:
  const TemplRec* profile_ = nullptr;
  float h_ = 0.0f;
  std::array<float, 30> rebar_{};
  std::array<float, 30> tendon_{};
};

// The major principal strain at x3.
inline float major_strain(const float e[6], float x3) {
  const float e1 = e[0] - x3 * e[3], e2 = e[1] - x3 * e[4], g = e[2] - x3 * e[5];
  return 0.5f * (e1 + e2 + std::sqrt((e1 - e2) * (e1 - e2) + g * g));
}
// The same of the mechanical strains: a free strain f taken off both normal strains first, so
// that a free strain held in the strains gives the principal strain of the rest exactly (a
// mechanical strain of 0 stays 0, not a rounding either side of it).
inline float major_strain_less(const float e[6], float x3, float f) {
  const float e1 = e[0] - x3 * e[3] - f, e2 = e[1] - x3 * e[4] - f, g = e[2] - x3 * e[5];
  return 0.5f * (e1 + e2 + std::sqrt((e1 - e2) * (e1 - e2) + g * g));
}
// Less the free strain of the concrete at x3.
inline float major_strain(const float e[6], float x3, const FreeStrain& th) { return major_strain_less(e, x3, th.at(x3)); }

// The strain at x3 in the direction (c, s) from axis 1.
inline float dir_strain(const float e[6], float x3, float c, float s) {
  const float e1 = e[0] - x3 * e[3], e2 = e[1] - x3 * e[4], g = e[2] - x3 * e[5];
  return c * c * e1 + s * s * e2 + s * c * g;
}
// The same of the mechanical strains ((c, s) a unit direction).
inline float dir_strain(const float e[6], float x3, float c, float s, const FreeStrain& th) {
  return dir_strain(e, x3, c, s) - th.at(x3);
}

// forces N1, N2, N12 (kN/m), M1, M2, M12 (kNm/m); stresses (kPa, a tensile membrane part
// multiplied by max(1.5 - h, 1)), directions (degrees) and parts (the four membrane parts,
// then the four bending parts).
void FACE_PSTR(const float forces[6], float stress[4], float direction[4], float parts[8]);

// The depth (m) from face 1 or 2 of the zone whose mechanical major principal strain (the
// strains less the free strain th) exceeds the cracking strain ecr: 0 when the face does not
// exceed it, h when both faces do, else a multiple of h/n, n = max(nint(100 h), DEPAR N_LAY),
// at most (n - 1) h/n.
float TENS_DEPTH(float h, int face, float ecr, const float strains[6], const FreeStrain& th);
// The same of the mechanical strain in the direction (c, s) from axis 1, the direction of a
// face's bars: a strain across the bars (a small transverse force) opens no crack that they
// cross, and must not deepen the zone they see in tension.
float TENS_DEPTH(float h, int face, float ecr, const float strains[6], const FreeStrain& th, float c, float s);

// The compressed thickness (m) over nint(1000 h) slices of the mechanical strains (the strains
// less the free strain th; a face or slice whose major strain does not pass 1.0E-6 counts as
// compressed): h with face 0 when both faces are compressed, else the sum of the compressed
// slices with face 1 or 2 for an outer slice compressed (2 when both are).
float COMP_DEPTH(float h, const float strains[6], int& face, const FreeStrain& th);

}  // namespace ktr
