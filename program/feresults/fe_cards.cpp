// LOADC_SEC and MORSE_UPD.
#include "program/feresults/fe_cards.h"

#include <cstring>

#include "platform/edit.h"
#include "program/feresults/fea_services.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// Shared by all calls and not cleared between them: LOADC_SEC overwrites only the cards it reads,
// so values beyond those belong to an earlier record. The advance of i tells how many cards are
// new.
std::array<double, 4 * LOADC_SEC_CARDS> g_values{};

bool blank_name(const char* card) {
  for (int k = 0; k < 8; ++k)
    if (card[k] != ' ' && card[k] != '\0') return false;
  return true;
}

}  // namespace

// Field 2 starts at offset 8 + 16 = 24. A card too short to reach the field gives an empty text to
// the number reader, not an access past its end.
bool card_field(std::string_view card, int k, double& v) {
  const std::size_t at = static_cast<std::size_t>(8 + 16 * (k - 1));
  std::string_view f = at < card.size() ? card.substr(at, 16) : std::string_view{};
  v = 0.0;
  return plat::read_real_field(f, v, 8);
}

std::array<double, 4 * LOADC_SEC_CARDS>& LOADC_VAL() { return g_values; }

void LOADC_SEC(int unit, int count, int& i) {
  static constexpr std::string_view kLoc = "    subr. LOADC_SEC ";
  const int head = i;
  int cards = 0;
  char card[CARD_BYTES];
  while (i < count) {
    read_rec_or_stop(unit, i + 1, card, CARD_BYTES, kLoc);
    // A named card starts the next record. Leaving before i is advanced keeps i on the last
    // continuation card.
    if (!blank_name(card)) break;
    // Tested only once a further blank-named card has been read, so exactly 13 cards are accepted.
    if (cards == LOADC_SEC_CARDS) {
      char named[CARD_BYTES];
      read_rec_or_stop(unit, head, named, CARD_BYTES, kLoc);
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : card record No.") << plat::I(9, head) << plat::A(" on unit")
                              << plat::I(4, unit) << plat::A(" has more than") << plat::I(3, LOADC_SEC_CARDS)
                              << plat::A(" continuation cards"))
                    .str());
      mb.set(3, " ", trimmed(std::string_view(named, CARD_BYTES)));
      // The 14 in this text is LOADC_SEC_CARDS + 1 written out; change both together.
      mb.set(4, label_int("    the 14th continuation card is record No.", 9, i + 1));
      mb.set(5, kLoc);
      ERROR_STOP(5);
    }
    const std::string_view c(card, CARD_BYTES);
    for (int k = 1; k <= 4; ++k) {
      double x = 0.0;
      if (!card_field(c, k, x)) READ_ERR(unit, i + 1, READ_ERROR_NUMBER, kLoc);
      g_values[static_cast<std::size_t>(4 * cards + k - 1)] = x;
    }
    ++cards;
    ++i;
  }
}

void MORSE_UPD() {
  AnalysisServices& a = analysis_services();
  const int nel = a.element_count();
  std::array<double, 20> d{};
  char cards[13][CARD_BYTES];
  double v[52];
  long long n = 0;
  for (int e = 1; e <= nel; ++e) {
    const int kind = a.element_kind(e);
    if (kind != 9 && kind != 10) continue;
    // Counted before the block is looked up, so an element without a block still uses up its
    // number and the later ones keep theirs.
    ++n;
    const long long deck = a.deck_start(e, static_cast<int>(n));
    if (deck <= 0) continue;
    d.fill(0.0);
    a.material_matrix(e, d);
    const long long first = deck + 1;
    // All 13 cards are read and converted before any is written back, so a bad number stops the
    // run with this element's block untouched.
    for (int c = 0; c < 13; ++c) {
      read_rec_or_stop(MORSE_UNIT, first + c, cards[c], CARD_BYTES, "MORSE_UPD");
      for (int k = 1; k <= 4; ++k)
        if (!card_field(std::string_view(cards[c], CARD_BYTES), k, v[4 * c + k - 1]))
          READ_ERR(MORSE_UNIT, first + c, READ_ERROR_NUMBER, "MORSE_UPD");
    }
    // The three groups run across card borders: v[25] is the second field of the seventh card
    // read. Only 18 of the 20 matrix values are used.
    for (int k = 0; k < 6; ++k) {
      v[4 + k] = d[static_cast<std::size_t>(k)];
      v[25 + k] = d[static_cast<std::size_t>(6 + k)];
      v[46 + k] = d[static_cast<std::size_t>(12 + k)];
    }
    for (int c = 0; c < 13; ++c) {
      // The first 8 characters are kept from the card, and all four numbers are printed anew: 8 +
      // 4 x 16 fills the 72 characters.
      std::string out(cards[c], 8);
      for (int k = 0; k < 4; ++k) plat::put_E(out, 16, 8, v[4 * c + k]);
      out.resize(CARD_BYTES, ' ');
      write_rec_or_stop(MORSE_UNIT, first + c, out.data(), CARD_BYTES, "MORSE_UPD");
    }
  }
}

}  // namespace ktr
