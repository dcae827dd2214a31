// The material and crack-width sets that DEC-file records 5 to 8 (and STEP-file records 5 to
// 8) store: per record and design code the record size of a set and how to count, dump and
// replace the run's table. Record 5 concrete sets, 6 crack-width sets, 7 rebar sets, 8 TEMAT
// sets (any code). Concrete, rebar and TEMAT sets are the material tables; the crack-width
// sets are the tables of the section checks, whose kinds program/projectfiles/check_set_kinds.cpp
// registers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "program/common/design_code.h"
#include "program/common/design_counts.h"

namespace ktr {

struct DecSetKind {
  std::string name;   // CMPNS, CRWEC, TEMAT, ...
  int rec_words = 0;
  std::function<int()> count;
  std::function<void(std::vector<uint32_t>&)> dump;          // count x rec_words words
  std::function<void(int, const uint32_t*)> load;            // replaces the run's table
};

// nullptr when the record holds nothing for that code.
DecSetKind* dec_set_kind(int record, DesignCode code);
void register_dec_set_kind(int record, DesignCode code, DecSetKind kind);

// Writes records 5 to 8 for the code in force on a unit; `dec` selects the DEC-file form
// (record 6 only with CRW design cases). A failed write goes to WRITE_ERR with the label.
void write_set_records(int unit, bool dec, const char* const labels[4]);

}  // namespace ktr
