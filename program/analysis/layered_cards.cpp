// MORSE_ELA, DMATR_ELE and LAYER_COO: the material decks of the sandwich elements and the
// BEISTE values through a section's thickness; the analysis element table as the FE-results
// routines see it (program/feresults/fea_services.h).
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/edit.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/analysis/defor.h"
#include "program/analysis/model_pre.h"
#include "program/feresults/nonli.h"
#include "program/feresults/fea_services.h"
#include "program/loadcases/depar.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

// 18 cards of 4 fields give 72 fields. The three layer blocks start at the 1-based fields 7, 28
// and 49 and take 21 fields each, so the last one ends at field 69 and fields 70 to 72 stay zero.
constexpr int DECK_CARDS = 18;
constexpr int LAYER_FIELDS[3] = {7, 28, 49};

}  // namespace

// The table is empty until it is sized. thst() does no range check, so LAYER_COO compares the size
// first.
std::vector<float>& THST() {
  static std::vector<float> t;
  return t;
}

int ANALYSIS_ELEMENT_COUNT() { return analysis_model().N_ELEMS; }
int ANALYSIS_ELEMENT_KIND(int e) {
  // An element number outside the table gives 0, the same answer as for an element without a kind.
  return e >= 1 && static_cast<std::size_t>(NL_ELM_WORDS * e) <= NL_ELM().size() ? nl_elm(1, e) : 0;
}

// The caller must make sure that old_material has an entry in MISO and that the element has at
// least one design section: neither is checked here, and both are used as indices at once.
void MORSE_ELA(int element, int old_material, int new_material) {
  const MisoRec& r = YQ_MODEL().MISO[static_cast<std::size_t>(old_material - 1)];
  const double e = r.e, nu = r.nu;
  // Plane-stress stiffness of an isotropic material. With e = 30000 and nu = 0.2, d is 31250, the
  // coupling term nu d is 6250 and the shear term before the factor ssf is 12500, which equals e /
  // (2 (1 + nu)).
  const double d = e / (1.0 - nu * nu);
  const double shear = static_cast<double>(nonli_settings().ssf) * ((1.0 - nu) * 0.5 * d);
  // Makes the element's first design section the current shell section, from which words 1498 to
  // 1500 are taken; the section current before the call is lost.
  analysis_section_read(nl_elm(3, element), "MORSE_ELA");
  const GsecRec& g = olc().gsec;

  std::array<double, 4 * DECK_CARDS> f{};   // field n at n-1
  f[0] = new_material;
  for (int k = 0; k < 3; ++k) f[static_cast<std::size_t>(1 + k)] = g.wf(1498 + k);
  f[4] = r.rho;   // m3
  f[5] = 3.0;
  for (const int at : LAYER_FIELDS) {
    double* l = &f[static_cast<std::size_t>(at - 1)];
    l[0] = 33.333333;
    l[2] = d;              // C11
    l[3] = nu * d;         // C21
    l[4] = d;              // C22
    l[7] = 0.5 * d;        // C33 (D/2)
    l[11] = shear;         // C44
    l[16] = shear;         // C55
    l[17] = l[18] = r.unused;   // m4
    l[19] = l[20] = r.alpha;    // m5
  }
  AnalysisModel& m = analysis_model();
  // Has to be taken before the first card is appended: with 36 cards on the file the deck starts
  // at record 37. MORSE_DECK_START hands this number out.
  m.morse_deck[static_cast<std::size_t>(element - 1)] = card_count(CARD_MORSE) + 1;
  for (int k = 0; k < DECK_CARDS; ++k) {
    Card c;
    for (int j = 1; j <= 4; ++j) c.set_field(j, 0.0);
    if (k == 0) c.set_name("MORSSEL");
    // Field 7, the start of the first layer, lands on the second card (k = 1) as its field 3.
    for (int j = 1; j <= 4; ++j) c.set_field(j, f[static_cast<std::size_t>(4 * k + j - 1)]);
    card_append(CARD_MORSE, c, "MORSE_ELA");
  }
}

void DMATR_ELE(int iel, double d[20]) {
  // Zeroed before the test, so an element without design sections returns a zero matrix and the
  // division by n is not reached.
  std::fill(d, d + 20, 0.0);
  const int n = nl_elm(2, iel);
  if (n < 1) return;
  double t[20];
  SectionCurRecord b;
  for (int j = 1; j <= n; ++j) {
    // The section's block alone: its layered stiffness.
    dsec_block_read(nl_elm(2 + j, iel), b, "DMATR_ELE_1");
    // The 20 doubles lie in the block's word array, so they are copied out as bytes and not read
    // through a cast pointer.
    std::memcpy(t, &b.w[SectionCurRecord::kStiffness], sizeof t);
    for (int k = 0; k < 20; ++k) d[k] += t[k];
  }
  const double w = 1.0 / n;
  for (int k = 0; k < 20; ++k) d[k] *= w;
}

void LAYER_COO(int i, float concrete[100], float rebar[30], float tendon[30]) {
  MessBuf& mb = mess_buf();
  const RlaySec& rl = RLAY_SEC();
  const TlaySec& tl = TLAY_SEC();
  // Checked before anything is written, because the rebar and tendon arrays of the caller end at
  // 30 values.
  if (rl.count > LAYER_COO_LAYERS || tl.count > LAYER_COO_LAYERS) {
    const SectionCurRecord& sc = SECTION_CUR();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : design section No.") << plat::I(9, i) << plat::A(" has") << plat::I(4, rl.count)
                            << plat::A(" rebar and") << plat::I(4, tl.count) << plat::A(" tendon layers")).str());
    mb.set(3, (plat::Line() << plat::A("    Part :") << plat::A(sc.part(), 8) << plat::A("  FS=") << plat::I(4, sc.f_section())
                            << plat::A("  HS=") << plat::I(4, sc.h_section())).str());
    mb.set(4, label_int("    the BEISTE values of a layered section reach at most", 3, LAYER_COO_LAYERS));
    mb.set(5, "    subr. LAYER_COO");
    ERROR_STOP(5);
  }
  if (i < 1 || static_cast<std::size_t>(THST_WORDS * i) > THST().size()) {
    mb.set(2, label_int(" ***ERROR : no BEISTE values are kept for design section No.", 9, i));
    mb.set(3, "    subr. LAYER_COO, please contact program responsible");
    ERROR_STOP(3);
  }
  const float d = thst(1, i), e = thst(2, i);
  // The thickness is that of the current shell section, so the caller must have read the section
  // belonging to i beforehand.
  const float t = olc().gsec.wf(1481);
  const int n = std::clamp(DEPAR_BLOCK().word(DeparBlock::kNLay), 1, LAYER_COO_SLICES);
  // Straight line value = g + k z through the two face values. With d = 10, e = 30 and t = 0.2, g
  // is 20 and k is 100; four slices have their middles at z = -0.075, -0.025, 0.025 and 0.075 and
  // get 12.5, 17.5, 22.5 and 27.5. Zero thickness gives k = 0, and the mean everywhere.
  const float g = 0.5f * (d + e), k = t != 0.0f ? (e - d) / t : 0.0f;
  for (int j = 1; j <= n; ++j)
    concrete[j - 1] = (static_cast<float>(j) * (t / static_cast<float>(n)) - 0.5f * (t + t / static_cast<float>(n))) * k + g;
  for (int j = 0; j < rl.count; ++j) rebar[j] = rl.rec[static_cast<std::size_t>(j)].word_f(RlayRec::kX3) * k + g;
  for (int j = 0; j < tl.count; ++j) tendon[j] = tl.rec[static_cast<std::size_t>(j)].word_f(TlayRec::X3) * k + g;
}

}  // namespace ktr
