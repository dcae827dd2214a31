// Node numbers and coordinates of the analysis elements from the card files of a T-file, for
// the section generator when the FE model is a T-file and not a KLN result file: the element's
// GELMNT1 record on GELMT.NLI (unit 45, through GELMT_INDX) and its nodes' GCOORD cards on
// GCORD.NLI (unit 44, the first of the three copies, record 3k-2 for node k).
#pragma once

#include "program/feresults/fea_services.h"
#include <cstdint>

namespace ktr {

// e: the element's row in FE_ELEM; type and n: its internal type code and node count from
// FE_ELEM; nodes: n node numbers (room for n raised to a multiple of 4); xyz: x, y, z of each
// node in turn.
void ELMNOD_FEM(int e, int& type, int& n, std::int32_t* nodes, float* xyz);
// x, y, z of GCORD.NLI record r.
void NODCOR_FEM(int r, float xyz[3]);
// The Gauss-point geometry of a 20-node solid (count 8), else 24 zeros (count 0).
void ELMCOR_FEM(int e, int& count, float g[24]);
// The reference and current copies of every node's GCOORD card (records 3k-1 and 3k) written
// from the first copy shifted by the node's offset, none so far.
void GCORD_BUC();

// e: the element's row in FE_ELEM; type and n from FE_ELEM; nodes: n node numbers (room for
// n raised to a multiple of 4); xyz: x, y, z of each node in turn.
void ELMNOD_FEM(int e, int& type, int& n, std::int32_t* nodes, float* xyz);

}  // namespace ktr
