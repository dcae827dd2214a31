// The solid-element kernels the solver calls: the 20-node hexahedron (program/elements/ihex.h)
// and the 15-node prism (program/elements/ipri.h), both included here, and the hexahedron's
// internal-force and load kernels of the non-linear iteration, whose owner (program/elements)
// has not landed yet: until it does, weak stand-ins in element_kernels.cpp take their place,
// with the owner's exact signatures. A stand-in runs the kernel a test or benchmark installed
// with set_kernel_standins and otherwise stops with
// " ***ERROR : <name> is not available in this build". The owner's strong definitions replace
// them at link time; then the owner's header is included here and the stand-ins go.
#pragma once

#include "program/elements/ihex.h"
#include "program/elements/ipri.h"

namespace ktr {

// Internal forces of element iel subtracted from DLOA (is 0: the design model).
void IHEX_RLOA(int is, int iel);
// The node loads of element iel's free strains (temperatures, INIST.NLI) added to WLOA; step
// the iteration number (1 for the first).
void IHEX_THLO_NLI(int iel, int step);
// The node loads of water pressure in the cracks of element iel added to WLOA.
void IHEX_WPLO(int iel);

// Kernels a test or benchmark supplies while the owner's are not built (any may be null).
struct KernelStandins {
  void (*rloa)(int is, int iel) = nullptr;
  void (*thlo)(int iel, int step) = nullptr;
  void (*wplo)(int iel) = nullptr;
};
// Installs them (not owned; nullptr removes them). Only the stand-ins read them.
void set_kernel_standins(const KernelStandins* k);

}  // namespace ktr
