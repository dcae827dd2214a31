// The material and crack-width sets that DEC-file records 5 to 8 (and STEP-file records 5 to
// 8) store: per record and design code the record size of a set and how to count, dump and
// replace the run's table. Record 5 concrete sets, 6 crack-width sets, 7 rebar sets, 8 TEMAT
// sets (any code). Concrete, rebar and TEMAT sets are the material tables; the crack-width
// sets, whose statements are not built here, keep their sets in a raw table that their owner
// replaces with its own kind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ktr {

struct DecSetKind {
  std::string name;   // CMPNS, CRWEC, TEMAT, ...
  int rec_words = 0;
  std::function<int()> count;
  std::function<void(std::vector<uint32_t>&)> dump;          // count x rec_words words
  std::function<void(int, const uint32_t*)> load;            // replaces the run's table
};

// nullptr when the record holds nothing for that code.
DecSetKind* dec_set_kind(int record, int d_cod);
void register_dec_set_kind(int record, int d_cod, DecSetKind kind);

// Raw set tables of the kinds not built yet (records 6, 7 and 8): words of count records.
struct RawSets {
  int count = 0;
  std::vector<uint32_t> words;
};
RawSets& raw_dec_sets(int record, int d_cod);

// Count of CRW design cases (limit-state code 4) of the run.
int crw_case_count();

// Writes records 5 to 8 for the code in force on a unit; `dec` selects the DEC-file form
// (record 6 only with CRW design cases). A failed write goes to WRITE_ERR with the label.
void write_set_records(int unit, bool dec, const char* const labels[4]);

}  // namespace ktr
