// The direct-access card files of an FE analysis (one 72-character card per record: an
// 8-character record name, blank on continuation cards, and four E16.8 fields): LOADC_SEC
// reads the continuation cards of one record (the LCASE cards of the T-file) into the shared
// value array, MORSE_UPD rewrites the material matrices in the MORSSEL cards of the
// variable-stiffness shell elements on MORSE.NLI (unit 50) between two solver runs.
//
// A card that does not read stops the run through READ_ERR with the unit and the record.
#pragma once

#include <array>
#include <string_view>

namespace ktr {

inline constexpr int CARD_BYTES = 72;
inline constexpr int LOADC_SEC_CARDS = 13;   // continuation cards the value array holds

// The continuation values: card k (1, 2, ...) fills elements 4k-4 to 4k-1.
std::array<double, 4 * LOADC_SEC_CARDS>& LOADC_VAL();
// The continuation cards after record i of the card file on `unit` (records 1..count); i
// becomes the record of the last one read. More continuation cards than the array holds stop
// the run naming the record.
void LOADC_SEC(int unit, int count, int& i);

// Cards 2 to 14 of the MORSSEL block of every variable-stiffness element (kind 9 or 10 of the
// analysis element table), the block where the model preparation wrote it (MORSE_DECK_START,
// fea_services.h; n-th such element at records 18(n-1)+1 .. 18n without one; an element
// without a block of its own is left alone): values 5-10, 26-31 and 47-52 become D1-D18 of
// DMATR_ELE; every other value and every other card stays.
void MORSE_UPD();

// Field k (1..4) of a card by the E16.8 input rule (8 implied decimals); false when it is no
// number.
bool card_field(std::string_view card, int k, double& v);

}  // namespace ktr
