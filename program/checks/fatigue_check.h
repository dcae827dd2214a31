// The NS3473 fatigue check of one fatigue case of the current design section (FAT_NS), with its
// kernels: the principal strains at a depth (PSTRAIN_Z), the turning points and cycles of a
// periodic stress history, the S-N damage of one steel cycle, and the shear capacities per
// direction (FAT_SHE_NS, REB_RAT).
//
// FAT_NS(k) solves the section (RESPO) for every BAS combination of the case, every wave block
// of its WAVED distribution and every phase, counts the cycles of the concrete faces, rebar and
// tendon layers, shear per direction and stirrups, and stores the Miner sums in the case's
// fatigue record (fatigue_record.h), each capped at 999.999; a failed solution stores U_FAT.
#pragma once

#include <array>
#include <cmath>
#include <string_view>

#include "program/common/design_code.h"
#include "program/common/fatigue_data.h"

namespace ktr {

// Fatigue case k (1..NFAT) of the current section; its fatigue record and design case
// NDC + k are current. FAT_OS is the QVR-ST-C502 twin: the FAPOS factors with their
// stress-range classes, the grout factor c5 on the concrete strength and the compression
// ratios, no T-headed stirrups, and both capacity terms always added.
void FAT_NS(int k);
void FAT_OS(int k);

// The fatigue kernel of a code, one row a code (fat_ns.cpp): its check of fatigue case k, the
// utilization limit UL of Miner's sum of its parameters (FAPAR, FAPOS) and its name in the
// fatigue table. fatigue_kernel: nullptr for a code without FLS or a word that is no code;
// run_fatigue_kernel: the run's, NS3473's for a code without FLS (whose run has no FLS case:
// the run refuses one).
struct FatigueKernel {
  DesignCode code;
  void (*check)(int k) = nullptr;
  float (*limit)() = nullptr;
  std::string_view name{};
};
const FatigueKernel* fatigue_kernel(DesignCode code);
const FatigueKernel& run_fatigue_kernel();

// out = (minimum principal strain, maximum principal strain, direction of the minimum in
// radians) at through-thickness coordinate z of the section strains s (eps1, eps2, gam12,
// kap1, kap2, kap12).
void PSTRAIN_Z(float z, const float s[6], float out[3]);

// Ratio of stress to yield of rebar layer L (1-based) of RLAY_SEC at the strains s, along the
// bar at the layer's own coordinate; 0 when no rebar set has the layer's identity.
void REB_RAT(int L, const float s[6], float& ratio);

// The shear force, compression capacity, its ratio, tensile capacity and its ratio in the 18
// directions 0, 10 .. 170 degrees; status -1 (and the directions from the failing one on
// untouched) when a tensile capacity is not positive.
struct FatShear {
  std::array<float, 18> ratio_t{}, ratio_c{}, vrd{}, vccd{}, v{};
};
void FAT_SHE_NS(float As, float fsd, const float F[8], const float s[6], float h, float fcd, float ftd,
                float gamma, int& status, FatShear& out);
void FAT_SHE_OS(float As, float fsd, const float F[8], const float s[6], float h, float fcd, float ftd,
                float gamma, int& status, FatShear& out);

namespace fatigue {

inline constexpr int MAX_PHASES = 24;
inline constexpr float MINER_CAP = 999.999f;

// The turning points of the periodic history h[0..n-1] in phase order (at most MAX_PHASES):
// h_k with (h_k - h_{k-1}) (h_{k+1} - h_k) < 0, the history closed periodically; with
// `threshold` the product must also exceed 0.001 in absolute value.
int turning_points(const float* h, int n, bool threshold, float* t);

struct Cycle {
  float peak = 0.0f, lower = 0.0f, range = 0.0f;   // peak, the lower of its two valleys
};
// The cycles of m >= 4 turning points t (closed periodically): m / 2 cycles.
int count_cycles(const float* t, int m, Cycle* out);

// Damage of one cycle of range r (MPa) with n cycles: 0 for r <= 0 or a logN = c3 - c4 log10 r
// above the endurance limit el; n_fail receives 10^logN (0 for r <= 0).
float steel_damage(float r, float n, float c3, float c4, float el, double& n_fail);

// logN of a concrete cycle between the stresses s_max (the most compressive, negative) and
// s_min (kPa) against the fatigue strength f_rd, with the enhancement 1 + 0.2 (logN - X)
// above X: compression/compression with c1 when s_min < 0, else compression/tension with c2
// and s_min taken as 0 (s_min is set to the value used).
float concrete_log_n(float s_max, float& s_min, float f_rd, float c1, float c2);
// Gradient factor of a face: 1.3 - 0.3 max(eps_c, eps_i) / min(eps_c, eps_i), at least 1.
float gradient_factor(float eps_c, float eps_i);
// logN of the shear cycle of one direction between the largest (a) and smallest (b) tensile
// ratios (c1 without, c2 with sign change); a ratio above 1 is a failure (SHEAR_FAILED).
inline constexpr float SHEAR_FAILED = -HUGE_VALF;
float shear_tensile_log_n(float a, float b, float c1, float c2);
// logN of the compression cycle; both ratios above 0.95 in magnitude: failure (SHEAR_FAILED).
// The ratios are divided by c5 in the formulas (QVR-ST-C502; 1 for NS3473).
float shear_compression_log_n(float a, float b, float c1, float c2, float c5 = 1.0f);
// logN of a stirrup cycle of range r (MPa): c3 - c4 log10 r, or the T-headed relation.
float stirrup_log_n(float r, bool t_head, float c3, float c4);

}  // namespace fatigue

// Fatigue records NFC + 1 .. NFC + NCOMB of the current section from the records of the two
// fatigue cases of each FACOM record: D = ny2 ((D1/ny1)^(1/M) + (D2/ny2)^(1/M))^M
// + D1 (1 - ny2/ny1) for every Miner sum (concrete faces, rebar and tendon layers, shear,
// stirrups).
void FACOM_CRE();

}  // namespace ktr
