// Weak stand-ins of analysis_services.h; each owner's strong definition replaces one at link
// time.
#include "program/analysis/analysis_services.h"

#include <algorithm>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/cards.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/solver_services.h"

namespace ktr {

#define KTR_WEAK __attribute__((weak))

KTR_WEAK void DCODE_MAN() { not_in_this_build("DCODE_MAN"); }

KTR_WEAK std::array<double, LOADC_VALUES>& LOADC_VAL() {
  static std::array<double, LOADC_VALUES> v{};
  return v;
}

// The continuation cards after record i, as the FE-results owner will read them; a record
// with more continuation cards than the buffer holds stops the run naming it.
KTR_WEAK void LOADC_SEC(int unit, int count, int& i) {
  static const std::string loc = analysis_label("LOADC_SEC");
  std::array<double, LOADC_VALUES>& v = LOADC_VAL();
  const int head = i;
  int cards = 0;
  Card c;
  while (i < count) {
    read_rec_or_stop(unit, i + 1, c.c.data(), CARD_LEN, loc);
    if (!c.continuation()) break;
    if (cards == LOADC_VALUE_CARDS) {
      Card h;
      read_rec_or_stop(unit, head, h.c.data(), CARD_LEN, loc);
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : the ") << plat::A(trimmed(h.name())) << plat::A(" record No.")
                              << plat::I(9, head) << plat::A(" of the card file on unit") << plat::I(4, unit)
                              << plat::A(" has more than") << plat::I(3, LOADC_VALUE_CARDS)
                              << plat::A(" continuation cards")).str());
      mb.set(3, " ", trimmed(h.text()));
      mb.set(4, "    subr. LOADC_SEC");
      ERROR_STOP(4);
    }
    for (int k = 1; k <= 4; ++k) {
      double x = 0.0;
      if (!c.field(k, x)) {
        MessBuf& mb = mess_buf();
        mb.set(2, (plat::Line() << plat::A(" ***ERROR : field") << plat::I(2, k) << plat::A(" of card No.")
                                << plat::I(9, i + 1) << plat::A(" of the card file on unit") << plat::I(4, unit)
                                << plat::A(" is not a number")).str());
        mb.set(3, " ", trimmed(c.text()));
        mb.set(4, "    subr. LOADC_SEC");
        ERROR_STOP(4);
      }
      v[static_cast<std::size_t>(4 * cards + k - 1)] = x;
    }
    ++cards;
    ++i;
  }
}

KTR_WEAK void SHSEC_FOR() { not_in_this_build("SHSEC_FOR"); }
KTR_WEAK void SHSEC_NLSTR() { not_in_this_build("SHSEC_NLSTR"); }
KTR_WEAK void SCQS_STR1(const int*, const float*, const float*, const float*, float*) { not_in_this_build("SCQS_STR1"); }
KTR_WEAK void SCQS_STR4(const int*, const float*, const float*, const float*, float*) { not_in_this_build("SCQS_STR4"); }
KTR_WEAK void CELEM_CRE() { not_in_this_build("CELEM_CRE"); }
KTR_WEAK void NONLI_EXT() { not_in_this_build("NONLI_EXT"); }

#undef KTR_WEAK

}  // namespace ktr
