// Element and node records of the OLC-file: written when a file is created (ELEM_CRE,
// NODE_OLC), indexed in memory (ELM_REC: superelement index and internal element number to
// record; NODE_IND: superelement index and external node number to record) and read back
// one record at a time (ELEM_RET, NODE_COR, NODE_DIS), or from memory while a hold is on
// (OlcRecordHold). All work on the file on unit 34.
#pragma once

#include <array>
#include <cstdint>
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

// While an OlcRecordHold lives, ELEM_RET and NODE_COR answer from the element and node
// records of the file held in memory: a block of records is read on the first look-up into
// it (a few transfers of whole records, not a read per record) and kept, within `budget`
// bytes for all files together. A block over the budget, a unit whose record is shorter than the words
// taken, or a block that cannot be read whole (a file cut short) is left to the plain read of
// each record, so that every failure stops with the plain read's report. The end of the
// last hold, a file opened again and a rebuild of a file's indexes drop what is held.
class OlcRecordHold {
 public:
  explicit OlcRecordHold(std::int64_t budget);
  ~OlcRecordHold();
  OlcRecordHold(const OlcRecordHold&) = delete;
  OlcRecordHold& operator=(const OlcRecordHold&) = delete;
};
// Drops the records held of the tables t.
void olc_drop_held(OlcFileTables& t);
// Memory of all records held now, and the records read through a hold (for the tests and
// the speed figures).
struct OlcHeldCounts {
  std::int64_t bytes = 0;
  std::int64_t blocks = 0;    // blocks read and held since the last hold began
  std::int64_t plain = 0;     // look-ups a hold left to the plain read, since then
};
OlcHeldCounts olc_held_counts();

// Index builders over the file on unit 34 for the tables t (header, SUPL set).
void ELEM_REC_BUILD(OlcFileTables& t, std::string_view name);
void NODE_IND_BUILD(OlcFileTables& t, std::string_view name);

// Position of a superelement in SUPL of t, 0 when absent.
int olc_supl_index(const OlcFileTables& t, int superelement);

}  // namespace ktr
