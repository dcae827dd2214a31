// CELEM_CRE, CELEM_UPD and CELEM_MISO_WRI.
#include "program/analysis/contact.h"
#include "program/run/run_reset.h"

#include <string>
#include <unordered_map>

#include "platform/edit.h"
#include "program/analysis/analysis_loads.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_io.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/part_tab.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/solver_arrays.h"
#include "program/femodel/solver_model.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

// The table carries state between the entry points: CELEM_CRE fills it with closed elements,
// CELEM_UPD flips their state and scales the moduli in YQ_MODEL().MISO, and CELEM_MISO_WRI copies
// those moduli to the cards. An element's state and its modulus belong together: rebuilding the
// table while a modulus is scaled down would mark an open element as closed.
std::vector<ContactElement> g_table;
bool g_defined = false;

constexpr int STRESS_POINTS = 8;

const std::string& contact_label() {
  static const std::string s = analysis_label("CELEM_CRE");
  return s;
}

[[noreturn]] void stop4(std::string_view l2, std::string_view l3, std::string_view l4) {
  MessBuf& mb = mess_buf();
  mb.set(2, l2);
  mb.set(3, l3);
  mb.set(4, l4);
  ERROR_STOP(4);
}

std::string section_text(const GsecRec& g) {
  return (plat::Line() << plat::A("    Part :") << plat::A(g.part(), 8) << plat::A("  FS=") << plat::I(4, g.wi(GsecRec::FSEC))
                       << plat::A("  HS=") << plat::I(4, g.wi(GsecRec::HSEC))).str();
}

// MISOS.NLI record of the MISOSEL head card of each material.
std::unordered_map<int, int> material_cards() {
  std::unordered_map<int, int> at;
  Card c;
  for (int r = 1; r <= card_count(CARD_MISOS); ++r) {
    card_read(CARD_MISOS, r, c, contact_label());
    double v = 0.0;
    // Cards of another name, continuation cards among them, and cards whose first field is not a
    // number are passed over. emplace keeps the first record when a material number occurs twice.
    if (c.is("MISOSEL") && c.field(1, v)) at.emplace(card_trunc(v), r);
  }
  return at;
}

// The six stress components (xx, yy, zz, xy, xz, yz) of element e summed over its 8 stress
// points for analysis load case j, real and imaginary parts; the places of the components are
// those the record's RDSTRESS record gives.
void element_stresses(int j, int e, std::array<float, 6>& re, std::array<float, 6>& im) {
  re.fill(0.0f);
  im.fill(0.0f);
  const FeModel& fm = fe_model();
  // The descriptor is kept between calls because many elements can share one. It is read again
  // when the reference changes, or when the model generation does, since the same reference may
  // then mean another record.
  static kln::Record rec, descr;
  static int descr_ref = -1;
  static std::uint64_t descr_generation = 0;
  MessBuf& mb = mess_buf();
  auto stop = [&](std::string_view why) {
    mb.set(2, "***ERROR detected in subr. CELEM_UPD");
    mb.set(3, label_int("   loadcase number : ", 6, j));
    mb.set(4, label_int("   element number  : ", 6, e));
    mb.set(5, "   Message from GRES73, IDGR = RVSTRESS : ");
    mb.set(6, why);
    ERROR_STOP(6);
  };
  const int row = fm.find_case(1, j, 1);
  if (row == 0) stop("   the R-file holds no result case of this analysis load case");
  int st = kln::gres("RVSTRESS", {row, e}, rec);
  if (st != 0) stop(kln::rinf(st));
  const int ref = rec.word_i(5);
  if (ref != descr_ref || descr_generation != fm.generation) {
    st = kln::gres("RDSTRESS", {ref}, descr);
    if (st != 0) stop("   its RDSTRESS record: " + kln::rinf(st));
    descr_ref = ref;
    descr_generation = fm.generation;
  }
  const int ncomp = descr.word_i(3);
  // A nonzero word 2 of the result case means that each component is stored as a real and
  // imaginary pair; otherwise im stays zero.
  const int nrow = fm.rcas_at(row, 2) != 0 ? 2 : 1;
  if (ncomp < 1 || 3 + ncomp > descr.words()) stop("   its RDSTRESS record lists no components");
  // Five leading words, then the values. With 6 components this makes 5 + 8 * 6 = 53 words for a
  // real case and 5 + 8 * 6 * 2 = 101 for a complex one.
  const long long need = 5LL + static_cast<long long>(STRESS_POINTS) * ncomp * nrow;
  // Both the length the record states in its first word and the words actually read must reach the
  // need, so the loop below stays inside the record.
  if (rec.word_i(1) < need || rec.words() < need)
    stop((plat::Line() << plat::A("   the record holds") << plat::I(6, rec.words()) << plat::A(" words, shorter than its")
                       << plat::I(2, STRESS_POINTS) << plat::A(" stress points (") << plat::I(0, need) << plat::A(" words)")).str());
  for (int p = 0; p < STRESS_POINTS; ++p)
    for (int k = 1; k <= ncomp; ++k) {
      const int c = descr.word_i(3 + k);
      if (c < 1 || c > 6) continue;
      // 1-based word of component k at point p. With 6 components in pairs, p = 1 and k = 3 give 6
      // + 12 + 4 = 22, the imaginary part following in 23. The last pair is 100 and 101, which is
      // exactly the need.
      const int at = 6 + p * ncomp * nrow + (k - 1) * nrow;
      // A plain sum, not a mean: CELEM_UPD uses only the sign of the normal stress, which a
      // division by 8 would not change.
      re[static_cast<std::size_t>(c - 1)] += rec.word(at);
      if (nrow == 2) im[static_cast<std::size_t>(c - 1)] += rec.word(at + 1);
    }
}

}  // namespace

const std::vector<ContactElement>& CELEM_TAB() { return g_table; }
bool celem_defined() { return g_defined; }
void celem_reset() {
  g_table.clear();
  g_defined = false;
}

void CELEM_CRE() {
  const AnalysisModel& m = analysis_model();
  g_table.clear();
  // Set before the search, so a model without contact parts also counts as defined, with an empty
  // table.
  g_defined = true;
  std::vector<char> seen(static_cast<std::size_t>(m.N_ELEMS) + 1, 0);
  std::unordered_map<int, int> materials;
  const std::unordered_map<int, int> cards = material_cards();
  for (const PartRecord& p : PART_TAB()) {
    const int a = p.wi(9);
    if (a < 1 || a > 3) continue;
    for (int f = p.wi(3); f <= p.wi(4); ++f)
      for (int h = p.wi(5); h <= p.wi(6); ++h) {
        int n = 0;
        // Loads the section into the shared record olc().gsec; g below refers to that record and
        // holds this section only until the next load.
        GET_GSEC_PFH(p.name(), f, h, n, contact_label());
        const GsecRec& g = olc().gsec;
        if (g.kind() != 1) continue;
        const int e = g.wi(15);
        if (e < 1 || e > m.N_ELEMS)
          stop4(" ***ERROR found concerning Contact Elements (CE)",
                (plat::Line() << plat::A("    the FE element No.") << plat::I(9, e) << plat::A(" of a contact section is outside 1 -")
                              << plat::I(9, m.N_ELEMS) << plat::A(", the elements of the T-file")).str(),
                section_text(g));
        // Several sections can name the same solid element. The first one met supplies the axis;
        // the later ones must be dropped here, or the uniqueness test on the material would stop
        // the run on the element's own material.
        if (seen[static_cast<std::size_t>(e)]) continue;
        seen[static_cast<std::size_t>(e)] = 1;
        const int r = m.GELRE_INDX[static_cast<std::size_t>(e - 1)];
        if (r <= 0)
          stop4(" ***ERROR found concerning Contact Elements (CE)",
                label_int("    no GELREF1 card of the T-file gives the material of element No.", 9, e), section_text(g));
        Card c;
        card_read(CARD_GELRE, r, c, contact_label());
        double v = 0.0;
        if (!c.field(2, v))
          stop4(" ***ERROR found concerning Contact Elements (CE)",
                label_int("    field 2 of the GELREF1 card is not a number, element No.", 9, e), " " + std::string(trimmed(c.text())));
        const int mat = card_nint(v);
        // The material must belong to one element, because CELEM_UPD scales the modulus per
        // element: two elements on one material would scale it twice and soften each other.
        if (!materials.emplace(mat, e).second)
          stop4(" ***ERROR found concerning Contact Elements (CE)",
                label_int("    illegal: two CEs refer to the same MISOSEL card:", 6, mat),
                "    legal  : each CE refer to a unique MISOSEL card");
        const auto card = cards.find(mat);
        // The upper bound matters as much as the card: CELEM_UPD and CELEM_MISO_WRI index MISO
        // with mat - 1.
        if (card == cards.end() || mat > static_cast<int>(YQ_MODEL().MISO.size()))
          stop4(" ***ERROR found concerning Contact Elements (CE)",
                (plat::Line() << plat::A("    material No.") << plat::I(9, mat) << plat::A(" of contact element No.") << plat::I(9, e)
                              << plat::A(" has no MISOSEL card on the T-file")).str(),
                section_text(g));
        ContactElement ce;
        ce.element = e;
        ce.material = mat;
        ce.axis = g.axis(a);
        ce.misos_record = card->second;
        g_table.push_back(ce);
      }
  }
}

void CELEM_UPD(int idc, int& nchg) {
  nchg = 0;
  // Called before the loop that reads FLAG, RFAC and IFAC, the load case factors of the
  // combination.
  LCFAC_EXT(idc);
  const SolverArrays& ar = YQ_ARRAYS();
  const FeModel& fm = fe_model();
  if (fm.nsup >= 1) kln_select(fm.sup(1, 2));
  std::vector<MisoRec>& miso = YQ_MODEL().MISO;
  std::array<float, 6> re{}, im{};
  for (ContactElement& ce : g_table) {
    std::array<float, 6> s{};
    for (int j = 1; j <= static_cast<int>(ar.FLAG.size()); ++j) {
      if (ar.FLAG[static_cast<std::size_t>(j - 1)] == 0) continue;
      element_stresses(j, ce.element, re, im);
      const float rf = ar.RFAC[static_cast<std::size_t>(j - 1)], fi = ar.IFAC[static_cast<std::size_t>(j - 1)];
      // The real part of the case's stress goes with RFAC and the imaginary part with IFAC; the
      // six sums build up over the flagged load cases.
      for (std::size_t c = 0; c < 6; ++c) s[c] += rf * re[c] + fi * im[c];
    }
    const float d1 = ce.axis[0], d2 = ce.axis[1], d3 = ce.axis[2];
    // Normal stress on the plane across the axis. Shear terms count twice because the stress
    // tensor is symmetric: the axis (0.6, 0.8, 0) gives 0.36 xx + 0.64 yy + 0.96 xy.
    const float sn = d1 * d1 * s[0] + d2 * d2 * s[1] + d3 * d3 * s[2] + 2.0f * d1 * d2 * s[3] + 2.0f * d1 * d3 * s[4] +
                     2.0f * d2 * d3 * s[5];
    float& modulus = miso[static_cast<std::size_t>(ce.material - 1)].e;
    // The modulus is scaled only when the state flips, so repeated tension does not soften it
    // again: 3.0E7 becomes 30 on opening and about 3.0E7 on closing. A stress of exactly zero
    // leaves the element as it is, and nchg = 0 tells the caller that nothing moved.
    if (sn > 0.0f && ce.state == 1) {
      ce.state = 0;
      modulus *= 1.0e-6f;
      ++nchg;
    } else if (sn < 0.0f && ce.state == 0) {
      ce.state = 1;
      modulus *= 1.0e6f;
      ++nchg;
    }
  }
}

void CELEM_MISO_WRI() {
  static const std::string loc = analysis_label("CELEM_UPD");
  const int base = analysis_model().misos_in_gener;
  const std::vector<MisoRec>& miso = YQ_MODEL().MISO;
  Card c;
  for (const ContactElement& ce : g_table) {
    // misos_record counts within MISOS.NLI; the base shifts it to GENER.NLI. With a base of 200,
    // record 5 is card 205.
    const long long r = base + ce.misos_record;
    card_read(CARD_GENER, r, c, loc);
    // The card is read first and only field 2 replaced, so its other fields survive. Elements that
    // did not change are written too, with the modulus they already have.
    c.set_field(2, miso[static_cast<std::size_t>(ce.material - 1)].e);
    card_write(CARD_GENER, r, c, loc);
  }
}

namespace {
const RunReset contact_reset_at_run_start([] { celem_reset(); });
}  // namespace

}  // namespace ktr
