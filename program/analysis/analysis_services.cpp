// Weak stand-ins of analysis_services.h; each owner's strong definition replaces one at link
// time.
#include "program/analysis/analysis_services.h"

#include <algorithm>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/cards.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/projectfiles/olc_layout.h"
#include "program/sections/rlay_sec.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/solver_services.h"

namespace ktr {

#define KTR_WEAK __attribute__((weak))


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

KTR_WEAK std::vector<float>& THST() {
  static std::vector<float> t;
  return t;
}

// The initial strains of design section i as the analysis owner will give them; a section
// without its row in THST, or with more layers than the values have room for, stops the run
// rather than lose its strains.
KTR_WEAK void LAYER_COO(int i, float concrete[100], float rebar[30], float tendon[30]) {
  const std::vector<float>& thst = THST();
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  if (i < 1 || thst.size() < 10 * static_cast<std::size_t>(i) || rl.count > 30 || tl.count > 30) {
    MessBuf& mb = mess_buf();
    mb.set(2, label_int(rl.count > 30 || tl.count > 30
                            ? " ***ERROR : more than 30 rebar or tendon layers for the initial strains of design section"
                            : " ***ERROR : no initial strains (THST) of the non-linear iterations for design section",
                        9, i));
    mb.set(3, "    subr. LAYER_COO");
    ERROR_STOP(3);
  }
  const float d1 = thst[10 * static_cast<std::size_t>(i - 1)], d2 = thst[10 * static_cast<std::size_t>(i - 1) + 1];
  const float h = olc().gsec.wf(1481);
  const float m = (d1 + d2) / 2.0f, g = (d2 - d1) / h;
  const int n = std::clamp(DEPAR_BLOCK().word(DeparBlock::kNLay), 0, 100);
  const float hn = n > 0 ? h / static_cast<float>(n) : 0.0f;
  for (int j = 1; j <= n; ++j) concrete[j - 1] = (static_cast<float>(j) * hn - (h + hn) / 2.0f) * g + m;
  for (int j = 0; j < rl.count; ++j) rebar[j] = rl.rec[static_cast<std::size_t>(j)].word_f(RlayRec::kX3) * g + m;
  for (int j = 0; j < tl.count; ++j) tendon[j] = tl.rec[static_cast<std::size_t>(j)].word_f(TlayRec::X3) * g + m;
}

KTR_WEAK void CELEM_CRE() { not_in_this_build("CELEM_CRE"); }
KTR_WEAK void NONLI_EXT() { not_in_this_build("NONLI_EXT"); }

#undef KTR_WEAK

}  // namespace ktr
