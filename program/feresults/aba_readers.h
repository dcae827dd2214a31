// The readers of attached ABAQUS results (aba_file.h): the selection of an instance as the
// current superelement with its model tables, the element and node geometry, the result
// cases, the element sets, and the results at integration points and nodes. They are the
// ABAQUS twins of the KLN readers (kln_readers.h) and take the same arguments where the
// twins have them.
//
// An instance is addressed by its position in FE_SUPEL (1 to the number of instances, file
// order), elements and nodes by their positions within the instance (rows of FE_ELEM and
// FE_NODE), integration points from 1 to the element's count Q and result cases from 1 to the
// instance's NLC. A reader selects the instance it is given only when it is not the current
// one (positions are compared, so instance numbers unlike their positions cost nothing). Each
// line a reader needs is found by arithmetic from the element's 110 line or the instance's
// first 120 line and read with one direct-access read; a line that is not the one expected
// there, or an element, node, point or case outside its range, stops the run naming the .aba
// file and line.
//
//   ktr::ELMSTR_ABA(ialc, inst, iel, ipt, nrow, s);   // s[0..5]: the stress components
//
// SUPELM_GET finds an element by its external number in whichever result file is attached.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "program/feresults/kln_readers.h"

namespace ktr {

// ABA_NODES: the nodes of the current instance in file order.
struct AbaNode {
  std::int32_t instance = 0, position = 0, number = 0;
  float x = 0, y = 0, z = 0;
};
const std::vector<AbaNode>& ABA_NODES();

// Makes instance `inst` current: FE_NODE, ABA_NODES, FE_ELEM, FE_RCAS and FE_SUPTRAN of it.
void SUPELM_ABA(int inst);
// SUPELM_ABA only when `inst` is not the current instance.
void aba_select(int inst);
// The element sets of the instance into ABA_ELSET (fe_model.h): per set its member element
// numbers as the file lists them.
void ELSET_ABA(int inst);

// Type code, node count, node positions (nodes[0..n-1]) and coordinates (xyz[3k..3k+2]) of
// element iel: the argument list of ELMNOD.
void ELMNOD_ABA(int inst, int iel, int& type, int& nnod, std::span<int> nodes, std::span<float> xyz);
void NODCOR_ABA(int inst, int inode, std::array<float, 3>& xyz);
// Every result case of instance 1 as (run 1, case c, WAVE 0, case c), whichever instance is
// current.
void RESCAS_ABA(std::vector<RescasEntry>& list);
// The position of a node number among the current instance's nodes, 0 when absent; of an
// element number among its elements (pos unchanged when absent).
void NODE_POS_ABA(int& pos, int number);
void ELEM_POS_ABA(int& pos, int number);
// The internal type code, node count and integration points of an ABAQUS type name (its
// first six characters; 0, 0, 0 for a type that is not read).
void ELTYPE_ABA(std::string_view name, int& code, int& nnod, int& nip);

// The element of external number iext in superelement isup (FE_SUPEL column 2: for ABAQUS
// results the instance number), selecting it first when it is not current: ind its row of
// FE_ELEM, ityp its type code, ierr 0; ierr -1 (ind and ityp unchanged) when it has none.
void SUPELM_GET(int isup, int iext, int& ind, int& ityp, int& ierr);
// The position of the instance whose number (FE_SUPEL column 2) is `number`; stops the run
// with the not-found error when there is none.
int aba_instance_position(int number);

// ---- results ----

// Coordinates and the nine direction cosines of integration point ipt (the identity for
// elements that are not 8-node shells).
void ELMSTT_ABA(int inst, int iel, int ipt, std::array<float, 3>& xyz, std::array<float, 9>& dc);
// The number of integration points nip and the coordinates of every point (xyz[3(p-1)..]).
void ELMPOI_ABA(int inst, int iel, int& nip, std::array<float, 24>& xyz);
// The thickness at integration point ipt.
void ELMTHI_ABA(int inst, int iel, int ipt, float& t);
// The section forces at integration point ipt for every OLC load of OLC_LIST: res holds 8
// words per load (forces 11, 22, 12, moments 11, 22, 12, the two transverse shear forces);
// all zero for an element type other than 7 (8-node shell).
void SECMOM_ABA(int inst, int iel, int ipt, int itype, std::vector<float>& res);
// The stresses at integration point ipt for result case lc: nrow 0, s[0..5] the six
// components, s[6..11] zero.
void ELMSTR_ABA(int lc, int inst, int iel, int ipt, int& nrow, std::array<float, 12>& s);
// The three translations of node inode for result case lc into u[0..2] (the rest of u is
// left as it is).
void NODDIS_ABA(int inst, int inode, int lc, std::span<float> u);

}  // namespace ktr
