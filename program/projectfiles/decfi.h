// DECFI and DESEC: the statement that names the design-case file set (new, old, merged;
// node file on or off; documentation texts) and the statement that selects design sections
// and may give their design geometry.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/common/word_record.h"
#include "program/run/text.h"

namespace ktr {

struct DecfiSettings {
  int mode = -1;        // 1 new (NF=), 2 old (OF=), 3 merge (MF=); -1 scratch; 0 scratch made
  Name name;            // NF=/OF=/MF= value without its extension
  int node_file = -1;   // ND=ON -1, ND=OFF 0
  int id_first = 0, id_last = 0;   // ID= merge range
  Item doc;             // documentation fields in columns 49-124
  std::string place;    // where the NF=/OF=/MF= statement stands (statement_place), for the stops
                        // of the files it names, met after the input is read
};
DecfiSettings& decfi_settings();
void DECFI_INI();

// DESEC record, 60 bytes (word numbers 0-based).
struct DesecRec : WordRecord<15> {
  static constexpr int kTH = 0, kT11 = 1, kT12 = 2, kT21 = 3, kT22 = 4;
  static constexpr int kX = 5, kY = 6, kZ = 7, kPart = 8;
  static constexpr int kFFrom = 10, kFTo = 11, kHFrom = 12, kHTo = 13, kDecPart = 14;
  std::string_view part() const { return text(kPart, 8); }
  static DesecRec defaults();
};
static_assert(sizeof(DesecRec) == 60);
std::vector<DesecRec>& desec_table();
// The kept statement place (keep_statement_place) of each DESEC record, by its index; shorter
// than the table where records were put there without the reader.
std::vector<int>& desec_places();

struct Items;
void DECFI_DMA(int count, Items& items, int len);
void DESEC_DMA(int count, Items& items, int len);
void DESEC_PRI();

// The name cut before the extension of its last path component ("../out/P.DEC" -> "../out/P").
std::string decfi_base_name(std::string_view value);

}  // namespace ktr
