// Weak stand-ins of analysis_services.h; each owner's strong definition replaces one at link
// time.
#include "program/analysis/analysis_services.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/analysis/defor.h"
#include "program/analysis/model_pre.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/section_cur.h"
#include "program/solver/eltab.h"
#include "program/run/messages.h"
#include "program/solver/solver_services.h"

namespace ktr {

namespace {

// One warning line per stand-in and run.
void warn_once(bool& said, std::string_view routine, std::string_view effect) {
  if (said) return;
  said = true;
  MessBuf& mb = mess_buf();
  mb.set(1, " ***WARNING : ", routine, " is not available in this build: ");
  mb.set(2, "              ", effect);
  MESS_PRI(2);
}

}  // namespace

#define KTR_WEAK __attribute__((weak))

KTR_WEAK void DCODE_MAN() { not_in_this_build("DCODE_MAN"); }
KTR_WEAK void MCFTGM_INI() { not_in_this_build("MCFTGM_INI"); }
KTR_WEAK void SHSEC_FOR() { not_in_this_build("SHSEC_FOR"); }
KTR_WEAK void SHSEC_NLSTR() { not_in_this_build("SHSEC_NLSTR"); }

// The stiffness stays what the decks hold: each sandwich element's sections get the in-plane
// terms of its deck (fields 9-14, 30-35, 51-56), so that MORSE_UPD writes the decks unchanged.
KTR_WEAK void SCQS_STIF(int) {
  static bool said = false;
  warn_once(said, "SCQS_STIF", "the layered stiffness of the sections stays the elastic one");
  static const std::string loc = analysis_label("SCQS_STIF");
  const AnalysisModel& m = analysis_model();
  int n = 0;
  for (int e = 1; e <= m.N_ELEMS; ++e) {
    const int kind = nl_elm(1, e);
    if (kind != 9 && kind != 10) continue;
    const int deck = MORSE_DECK_START(e, ++n);
    if (deck <= 0) continue;
    double f[56];
    Card c;
    for (int k = 0; k < 14; ++k) {
      card_read(CARD_MORSE, deck + k, c, loc);
      for (int j = 1; j <= 4; ++j)
        if (!c.field(j, f[4 * k + j - 1])) f[4 * k + j - 1] = 0.0;
    }
    double t[18];
    for (int l = 0; l < 3; ++l)
      for (int j = 0; j < 6; ++j) t[6 * l + j] = f[8 + 21 * l + j];
    SectionCurRecord b;
    for (int j = 1; j <= nl_elm(2, e); ++j) {
      const int sec = nl_elm(2 + j, e);
      dsec_block_read(sec, b, loc);
      std::memcpy(&b.w[SectionCurRecord::kStiffness], t, sizeof t);
      dsec_block_write(sec, b, loc);
    }
  }
}
KTR_WEAK void SCQS_LOAD(int, int kind, int) {
  static bool said = false;
  warn_once(said, "SCQS_LOAD", "no thermal or crack-water load cards are made");
  card_count(kind == 1 ? CARD_TPLOA : CARD_WPLOA) = 0;
}
KTR_WEAK void SCQS_STR1(const int*, const float*, const float*, const float*, float* d) {
  static bool said = false;
  warn_once(said, "SCQS_STR1", "the deformations of the layered sections are taken as 0");
  std::fill(d, d + 8, 0.0f);
}
KTR_WEAK void SCQS_STR4(const int*, const float*, const float*, const float*, float* d) {
  static bool said = false;
  warn_once(said, "SCQS_STR4", "the deformations of the layered sections are taken as 0");
  std::fill(d, d + 32, 0.0f);
}

#undef KTR_WEAK

}  // namespace ktr
