// The design model on the DEC-file: which design sections exist, their numbers and their
// geometry, the design-part table DEC_PART and the index DEC_INDX, built from the OLC-file
// sections (DEMOD_CR1), from the OLC-file sections DESEC selects (DEMOD_CR2) or from DESEC
// alone (DEMOD_CR3); DEMOD_CH1 gives FE-analysis sections their DESEC geometry; the design
// nodes (DENOD_CRE); the completion of the sections (DEMOD_CHE); the construction-step
// models on the STEP files (STEP_DEMOD_CR1, STEP_DEMOD_UPDATE).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "program/common/dec_olc.h"

namespace ktr {

void DEMOD_CR1();
void DEMOD_CR2();
void DEMOD_CR3();
void DEMOD_CH1();
void STEP_DEMOD_CR1();
void STEP_DEMOD_UPDATE();

// Fills the work record from a shell-section record (kind, part, F, H, thickness and
// gradients, area, coordinates, the nine reals after them, the element list).
void demod_fill_from_olc(const OlcSection& sec, int olc_number);

// Where the records DEMOD_CR2 wrote came from, for the pass that completes them next: a record
// is the initial work record filled from its OLC section, its DESEC geometry, its number and no
// layers, so that its head is made again from the OLC record the completion reads anyway, and
// the record need not be read back.
class DemodMade {
 public:
  // Known when the making wrote the records of this DEC-file and nothing has written since
  // (dec_take_made_records said so).
  bool known() const { return !of_.empty(); }
  // The look-up of section n: its part, F, H as its record holds them and its OLC section
  // number; nullptr when the making did not write it.
  struct Section {
    std::string part;   // trimmed
    int f = 0, h = 0, olc = 0;
    int desec = -1;   // the DESEC statement of the last write (its place in the table)
  };
  const Section* of(int n) const {
    if (n < 1 || n > static_cast<int>(of_.size())) return nullptr;
    const Section& s = of_[static_cast<std::size_t>(n - 1)];
    return s.desec >= 0 ? &s : nullptr;
  }
  // The design flag every record made carries.
  bool designed() const { return designed_; }
  // The head of section n's record (its section block and layer slots, as written) from the OLC
  // section the look-up of `of(n)` gives.
  void head(int n, const OlcSection& sec, uint32_t* words) const;

 private:
  friend void DEMOD_CR2();
  std::vector<Section> of_;
  std::vector<uint32_t> slots_;   // the layer slots of every record made
  bool designed_ = false;
};
// What the last DEMOD_CR2 made, taken once (empty when another making came since, or none).
DemodMade demod_take_made();

}  // namespace ktr
