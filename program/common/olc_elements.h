// Element and node records of the OLC-file: written when a file is created (ELEM_CRE,
// NODE_OLC), indexed in memory (ELM_REC: superelement index and internal element number to
// record; NODE_IND: superelement index and external node number to record) and read back
// one record at a time (NODE_DIS) or from the words the index builders keep (ELEM_RET,
// NODE_COR; OlcKeptWords of olc_layout.h). All work on the file on unit 34.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "program/common/olc_layout.h"

namespace ktr {

void ELEM_CRE();
void NODE_OLC();
// Rebuild the indexes of the open file from its records.
void NODE_IND();
void ELEM_REC();
void ELEM_RET(int superelement, int element, std::array<int, 20>& nodes);
void NODE_COR(int superelement, int node, std::array<float, 3>& xyz);
void NODE_DIS(int superelement, int node, int& count);

// The index builders keep the words ELEM_RET and NODE_COR answer from (OlcFileTables::kept)
// within this budget in bytes for all attached files together; a kind of a file's records
// (its elements, its nodes) that would go over it is not kept and its look-ups read the file,
// as every look-up of a record outside the kept words does. The budget starts from the
// setting (a whole number of MB; unset or not a number: the default) and applies to the
// indexes built after it is set.
inline constexpr std::string_view OLC_KEPT_SETTING = "KESTRUN_OLC_KEPT_MB";
inline constexpr std::int64_t OLC_KEPT_DEFAULT_MB = 256;
std::int64_t& olc_kept_budget();
// Drops the kept words of the tables t (both kinds).
void olc_drop_kept(OlcFileTables& t);
// Memory of the kept words of all files, and the look-ups of ELEM_RET and NODE_COR since the
// start of the run answered from them and read from the file (for the tests and the speed
// figures).
struct OlcKeptCounts {
  std::int64_t bytes = 0;
  std::int64_t kept = 0;
  std::int64_t plain = 0;
};
OlcKeptCounts olc_kept_counts();

// Index builders over the file on unit 34 for the tables t (header, SUPL set).
void ELEM_REC_BUILD(OlcFileTables& t, std::string_view name);
void NODE_IND_BUILD(OlcFileTables& t, std::string_view name);

// Position of a superelement in SUPL of t, 0 when absent.
int olc_supl_index(const OlcFileTables& t, int superelement);

}  // namespace ktr
