// The crack-width check: the three kernels, one per design code, behind one contract, and the
// frame that applies them to the stored state of a section and design case (CRW_SEC for the
// faces, CRW_TEN_SEC for the tendons). Crack widths are not stored; every caller (the tables,
// the plot data, the tightness check) runs the kernels again.
//
// The contract: a block of 40 reals in four groups of ten, group 0 face 1 direction 1, 1 face 1
// direction 2, 2 face 2 direction 1, 3 face 2 direction 2. Word 1 of a group is its state:
// 1.0 a crack width was computed, 2.0 the section is uncracked (group 0 only, NS3473 and
// QVR-ST-C502), 0.0 nothing. A computed group holds the depth of the cracked zone (m), the
// crack spacing (m), the direction (deg), the strain times 1000 (for EC2 the strain difference
// plus the tension-stiffening strain), the tension-stiffening strain and the shrinkage strain
// times 1000, the crack width and its limit in mm and their ratio; word 5 - (word 6 + word 7)
// is the strain that multiplies the spacing. An uncracked group 0 holds the face, direction,
// stress, allowable stress and their ratio of the governing face direction.
#pragma once

#include <array>
#include <string_view>

#include "program/checks/crack_geometry.h"
#include "program/common/design_code.h"

namespace ktr {

using CrackBlock = std::array<float, 40>;

// Every kernel takes the free thermal strain th of the design case (FreeStrain: none without a
// temperature profile) off the strains at every level: it works on the mechanical strains.
//
// NS3473 and QVR-ST-C502: mode "CRAC" (crack widths) or "TIGH" (tightness: no reduction for a
// cover above the minimum); forces N1, N2, N12, M1, M2, M12 for the uncracked check; strains
// eps1 .. kap12 including the increments of any additional effects; w0 receives the tendon
// limit W0 of the crack-width set (m).
void CRW_NS(std::string_view mode, const float forces[6], const float strains[6], float& w0, CrackBlock& out,
            const FreeStrain& th);
void CRW_OS(std::string_view mode, const float forces[6], const float strains[6], float& w0, CrackBlock& out,
            const FreeStrain& th);
// EC2: the section strains and the increments of the additional effects apart (the kernel adds
// them); eps4 receives per computed group the principal strain at the governing layer times
// 1000 (groups not computed keep what they held).
void CRW_EC(const float strains[6], const float increments[6], CrackBlock& out, float eps4[4], const FreeStrain& th);

// The crack-width kernel of a code, one row a code (crack_widths.cpp): CRW_NS, CRW_EC or
// CRW_OS on one state, the strains and the increments of the additional effects apart (the
// row adds them for NS3473 and QVR-ST-C502); nullptr for a code without crack widths (the
// General Method) or a word that is no code.
struct CrackKernel {
  DesignCode code;
  void (*run)(std::string_view mode, const float forces[6], const float strains[6], const float increments[6],
              float& w0, CrackBlock& out, float eps4[4], const FreeStrain& th) = nullptr;
  // The kernel keeps the increments apart from the strains (EC2): a tendon's strain is then the
  // section's alone and its crack strain the governing layer's (eps4).
  bool increments_apart = false;
  // The kernel takes the bar diameter of the layers (EC2), not their bond term alone.
  bool bar_diameter = false;
};
const CrackKernel* crack_kernel(DesignCode code);

// Design case dc of the current section (its records made current): flags per group 0, 1
// (from the case's own state) or 2 (with its additional effects), the block and the EC2 bar
// strains, of the mechanical strains of the case (its DTL= profile taken off). A failed
// layered solution gives DEPAR U_FAI in word 10 of each group, flags 0.
void CRW_SEC(int dc, std::array<int, 4>& flags, CrackBlock& out, std::array<float, 4>& ec);

// Per requested tendon-layer identity: the major principal mechanical strain at the tendon (the
// total strain less the tendon's free thermal strain of the case's DTL= profile) times 1000,
// depth and spacing of the governing face group, the tendon crack width (mm), the tendon limit
// (mm) and the utilization. An identity without a tendon layer leaves its item zero.
using TendonCrack = std::array<float, 6>;
void CRW_TEN_SEC(int dc, int n, const int ids[], TendonCrack items[]);

}  // namespace ktr
