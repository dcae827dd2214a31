// Block identifiers of the result sections of a plot file. Every section starts at the
// block-id base R and lays its result blocks out in one of two ways:
//  - by quantity: m quantities per plot case, n cases per part, the per-case blocks of all
//    parts first, then per part `stride` peak blocks (the peak values of the quantities, the
//    governing states from `gdc`), `reserve` ids kept per part for them;
//  - by group (one block per rebar label or tendon identity): per group and part n per-case
//    blocks, then per group and part a peak value and a governing-state block.
// The node displacements have a layout of their own.
#pragma once

namespace ktr {

struct QuantityIds {
  int R = 0, m = 1, n = 0, parts = 0, stride = 0, gdc = 0, reserve = 0;
  // Quantity k (from 1) of part p and case c.
  int per_case(int p, int c, int k) const { return R + m * n * (p - 1) + m * (c - 1) + (k - 1); }
  // Peak block k of part p (from 1, counting the value blocks from the first).
  int peak(int p, int k) const { return R + m * n * parts + stride * (p - 1) + (k - 1); }
  // Governing state of quantity k of part p.
  int state(int p, int k = 1) const { return peak(p, 1) + gdc + (k - 1); }
  // The ids the section takes, written or not.
  int used() const { return (m * n + reserve) * parts; }
};

// Principal forces, strains and stresses (one member; k 1 direction, 2 value).
inline QuantityIds peak_member_ids(int R, int ndesign, int K) { return {R, 2, ndesign, K, 3, 2, 3}; }
// Load factors: eight components per identity, no peaks.
inline QuantityIds load_factor_ids(int R, int nldf, int K) { return {R, 8, nldf, K, 0, 0, 0}; }
// Design forces: ncomp components per case over all P parts, no peaks.
inline QuantityIds design_force_ids(int R, int ncomp, int ndesign, int P) { return {R, ncomp, ndesign, P, 0, 0, 0}; }
// Two faces (concrete utilization, crack widths) or two values (membrane stress, combined
// tightness): two peak values and two governing states per part.
inline QuantityIds face_ids(int R, int ncases, int K) { return {R, 2, ncases, K, 4, 2, 4}; }
// Shear: three quantities, three peaks and three states per part.
inline QuantityIds shear_ids(int R, int ncases, int K) { return {R, 3, ncases, K, 6, 3, 6}; }
// Tightness by compression zone: three quantities, one state; by crack through the section
// and by membrane stress: two quantities, one state.
inline QuantityIds tight_cz_ids(int R, int ndesign, int K) { return {R, 3, ndesign, K, 6, 3, 6}; }
inline QuantityIds tight_ct_ids(int R, int ndesign, int K) { return {R, 2, ndesign, K, 3, 2, 4}; }
inline QuantityIds tight_ms_ids(int R, int ndesign, int K) { return {R, 2, ndesign, K, 4, 2, 4}; }
// Combined tightness: ratio and face code, one state.
inline QuantityIds tight_nc_ids(int R, int ndesign, int K) { return {R, 2, ndesign, K, 4, 2, 4}; }

struct GroupIds {
  int R = 0, groups = 0, n = 0, K = 0;
  int named(int g) const { return R + 2 * (g - 1); }
  int named_state(int g) const { return named(g) + 1; }
  int per_case(int g, int p, int c) const { return R + ((g - 1) * K + (p - 1)) * n + (c - 1); }
  int peak(int g, int p) const { return R + groups * K * n + 2 * ((g - 1) * K + (p - 1)); }
  int state(int g, int p) const { return peak(g, p) + 1; }
  int used() const { return (n + 2) * K * groups; }
};

// Node displacements: part p's displacement block and its block of case d; the section takes
// P·P·ndesign ids.
struct NodeDispIds {
  int R = 0, P = 0, ndesign = 0;
  int base(int p) const { return R + (p - 1) * P * ndesign; }
  int block(int p) const { return base(p) + p - 1; }
  int per_case(int p, int d) const { return base(p) + (p - 1) * ndesign + d - 1; }
  int used() const { return P * P * ndesign; }
};

}  // namespace ktr
