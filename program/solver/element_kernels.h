// The solid-element kernels the solver calls: the 20-node hexahedron (program/elements/ihex.h)
// and the 15-node prism (program/elements/ipri.h, included here), with the owners' exact
// signatures. Until an owner lands, weak stand-ins in element_kernels.cpp take its place;
// they run the kernels a test or benchmark installed with set_kernel_standins and otherwise
// stop with " ***ERROR : <name> is not available in this build". The owners' strong
// definitions replace them at link time; then this header includes theirs and the stand-ins
// go.
//
// Arrays are column-major: X(3,20) node coordinates (x, y, z of node k at 3(k-1)), U(60)
// element displacements node by node, K(60,60), SIG(6,8) stresses at the 8 Gauss points
// (column g: xx, yy, zz, xy, xz, yz). A prism uses the leading 15 nodes, 45 entries and
// 45 x 45 block of the same arrays.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/elements/ipri.h"

namespace ktr {

void IHEX_STIF_LIN(std::string_view opt, const double x[60], double e, double nu, double k[3600]);
void IHEX_STRE_GP(const double x[60], const double u[60], double e, double nu, double sig[48]);
void IHEX_ACC_LOAD(const double x[60], const double v[60], double f[60]);
void IHEX_EPS0_LOAD(const double x[60], const float eps0[8], double e, double nu, double f[60]);
void IHEX_TRAC(int face, int kind, int second, const double p1[8], const double p2[8],
               const int32_t elem[24], const double tv[48], int32_t nodes[8], double f1[24],
               double f2[24]);
void IHEX_FOMO_DEC(int section, float forces[8]);

// Kernels a test or benchmark supplies while the owners' are not built (any may be null).
struct KernelStandins {
  void (*hex_stif)(std::string_view, const double*, double, double, double*) = nullptr;
  void (*hex_stre)(const double*, const double*, double, double, double*) = nullptr;
  void (*hex_acc)(const double*, const double*, double*) = nullptr;
  void (*hex_eps0)(const double*, const float*, double, double, double*) = nullptr;
  void (*hex_trac)(int, int, int, const double*, const double*, const int32_t*, const double*,
                   int32_t*, double*, double*) = nullptr;
};
// Installs them (not owned; nullptr removes them). Only the stand-ins read them.
void set_kernel_standins(const KernelStandins* k);

}  // namespace ktr
