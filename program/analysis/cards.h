// The card layer of the FE analysis runs: the 72-column card of the T-file and the L-file
// (name in columns 1-8, four 16-column fields in E16.8 form), the card files on units 42 to
// 69 (direct-access files of 72-byte card images, one record per card) with their record
// counts, and the reader of a card text file on a unit.
//
//   ktr::Card c = ktr::Card::from_line(line);        // padded or cut to 72 columns
//   if (c.is("GNODE")) node = ktr::card_nint(field); // the exact, case-sensitive name test
//   ktr::card_append(ktr::CARD_GNODE, c, location);  // one record per card
//
// Only the fields a routine needs are converted; cards otherwise move as 72-byte images.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "program/run/text.h"

namespace ktr {

inline constexpr int CARD_LEN = 72;

struct Card {
  std::array<char, CARD_LEN> c;

  Card() { c.fill(' '); }
  // A line as a card: a shorter line padded with blanks, columns after 72 dropped.
  static Card from_line(std::string_view line) {
    Card k;
    std::memcpy(k.c.data(), line.data(), std::min<std::size_t>(line.size(), CARD_LEN));
    return k;
  }
  std::string_view text() const { return {c.data(), CARD_LEN}; }
  std::string_view name() const { return {c.data(), 8}; }
  // Columns 1-8 hold exactly `n` followed by blanks.
  bool is(std::string_view n) const {
    if (n.size() > 8 || std::memcmp(c.data(), n.data(), n.size()) != 0) return false;
    for (std::size_t i = n.size(); i < 8; ++i)
      if (c[i] != ' ') return false;
    return true;
  }
  bool continuation() const { return is(""); }
  // Field k (1..4), 16 columns.
  std::string_view field_text(int k) const { return {c.data() + 8 + 16 * (k - 1), 16}; }
  // Field k by the E16.8 input rule; false when it is not a number.
  bool field(int k, double& v) const;
  void set_name(std::string_view n) { fill_field(std::span<char>(c.data(), 8), n); }
  // Field k written in E16.8 form.
  void set_field(int k, double v);
};
static_assert(sizeof(Card) == CARD_LEN);

// E16.8 input of one 16-column field: blanks are ignored, a blank field is 0, a value
// without a decimal point has 8 implied decimals. False when it is not a number.
bool read_e16_8(std::string_view field, double& v);
// E16.8 output into 16 columns (asterisks when the value cannot be shown).
void put_e16_8(char* out16, double v);
// The integer of a field value: rounded to the nearest (halves away from zero) or truncated;
// both saturate at the limits of a 32-bit integer.
int card_nint(double v);
int card_trunc(double v);

// The record names the analysis routines act on; every other name is a general record.
enum class CardKind : std::uint8_t {
  other, blank, iend, gnode, gcoord, gelmnt1, gelth, gelref1, bnbcd, bndof, misosel, morssel,
  morssol, material,   // one of the 21 further material names
  unsupported,         // a load kind that is not supported (BNTEMP, ...)
  beiste, bello2, beuslo, bgrav, bnacclo, bndispl, bnload, brigac,   // the supported loads
  tdsetnam, gsetmemb, bntrcos
};
CardKind card_kind(const Card& c);
inline bool supported_load(CardKind k) { return k >= CardKind::beiste && k <= CardKind::brigac; }

// A stop on a card of a card text file: the file, the line, the card and what is wrong.
[[noreturn]] void card_stop(std::string_view file, long long line, const Card& c, std::string_view what);
// Field k of the card as a number; a field that is not one stops the run through card_stop.
double card_number(const Card& c, int k, std::string_view file, long long line);

// The card files. Their record counts are the module's N_GENER ... N_BNDOF (card_count);
// GCORD.NLI holds three records per GCOORD card and has no published count.
enum CardFileId : int {
  CARD_GENER, CARD_GNODE, CARD_GCORD, CARD_GELMT, CARD_GELTH, CARD_GELRE, CARD_BNBCD,
  CARD_MISOS, CARD_MORSE, CARD_MORSO, CARD_LCASE, CARD_BNDOF, CARD_BEIST, CARD_BELLO,
  CARD_BEUSL, CARD_BGRAV, CARD_BNACL, CARD_BNDIS, CARD_BNLOD, CARD_BRIGA, CARD_LCOMB,
  CARD_TPLOA, CARD_WPLOA, CARD_FILES
};
struct CardFileInfo {
  int unit;
  std::string_view file;
};
// In the order the expansion creates them.
const CardFileInfo& card_file(CardFileId f);
inline constexpr int CARD_SCRATCH_UNIT = 59;   // "SCRATCH", 12-word records (no cards)

// The record counts; the GCOORD counter stands for GCORD.NLI.
int& card_count(CardFileId f);
void card_counts_reset();   // every count 0 but N_TPLOA and N_WPLOA

// Creates every card file (status NEW) and the work file SCRATCH (a scratch file of a unique
// name, made exclusively in the checked scratch folder and gone with its unit), each noted as a
// work file of the run; a file that cannot be made stops the run naming it.
void card_files_create(std::string_view location);
// Appends a card: the count goes up by one and the card is written at that record.
void card_append(CardFileId f, const Card& c, std::string_view location);
// Record rec of a card file; READ_ERR on failure.
void card_read(CardFileId f, long long rec, Card& c, std::string_view location);
void card_write(CardFileId f, long long rec, const Card& c, std::string_view location);

// The location text of the analysis routines: "    subr. " and the name, 80 columns.
std::string analysis_label(std::string_view routine);

// Cards of a formatted text file connected to a unit, read one at a time with one card of
// look-back (the step back of the record readers) and the line number of each card.
class CardReader {
 public:
  explicit CardReader(int unit) : unit_(unit) {}
  // 0 and the next card; below 0 at the end of the file; above 0 a read error.
  int next(Card& c);
  // The last card read is read again by the next call.
  void step_back() { back_ = true; }
  long long line() const { return line_; }   // line number of the last card read
  // The last line as read (without its line end), for a copy byte for byte.
  const std::string& raw() const { return buf_; }
  // Rewinds the unit: the next card is the first of the file. The rewind's status.
  int rewind();

 private:
  int unit_;
  bool back_ = false;
  long long line_ = 0;
  Card last_;
  std::string buf_;
};

}  // namespace ktr
