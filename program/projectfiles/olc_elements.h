// Element and node records of the OLC-file: written when a file is created (ELEM_CRE,
// NODE_OLC), indexed in memory (ELM_REC: superelement index and internal element number to
// record; NODE_IND: superelement index and external node number to record) and read back
// one record at a time (ELEM_RET, NODE_COR, NODE_DIS). All work on the file on unit 34.
#pragma once

#include <array>
#include <string_view>

#include "program/projectfiles/olc_layout.h"

namespace ktr {

void ELEM_CRE();
void NODE_OLC();
// Rebuild the indexes of the open file from its records.
void NODE_IND();
void ELEM_REC();
void ELEM_RET(int superelement, int element, std::array<int, 20>& nodes);
void NODE_COR(int superelement, int node, std::array<float, 3>& xyz);
void NODE_DIS(int superelement, int node, int& count);

// Index builders over the file on unit 34 for the tables t (header, SUPL set).
void ELEM_REC_BUILD(OlcFileTables& t, std::string_view name);
void NODE_IND_BUILD(OlcFileTables& t, std::string_view name);

// Position of a superelement in SUPL of t, 0 when absent.
int olc_supl_index(const OlcFileTables& t, int superelement);

}  // namespace ktr
