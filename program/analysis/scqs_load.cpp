// SCQS_LOAD: the thermal and water-pressure loads of every layered 8-node shell of the
// analysis model summed node by node in NODE_LOAD_FILE and written as BNLOAD cards (three
// 72-column cards per loaded node) for the external solver.
#include <array>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/cards.h"
#include "program/analysis/scqs.h"
#include "program/analysis/scqs_geom.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_readers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/eltab.h"

namespace ktr {

// The record length is given in words of four bytes: 12 words are the 48 bytes of six doubles.
static_assert(NODE_LOAD_WORDS * 4 == 6 * sizeof(double));

// Both functions return references into the shared card counts, so the assignment at the end of
// SCQS_LOAD is what their callers read.
int& N_TPLOA() { return card_count(CARD_TPLOA); }
int& N_WPLOA() { return card_count(CARD_WPLOA); }

namespace {

constexpr std::size_t kRecBytes = 6 * sizeof(double);

[[noreturn]] void load_stop(std::string_view line2, std::string_view line3 = {}) {
  MessBuf& mb = mess_buf();
  int k = 2;
  mb.set(k++, line2);
  if (!line3.empty()) mb.set(k++, line3);
  mb.set(k, "    subr. SCQS_LOAD");
  ERROR_STOP(k);
}

}  // namespace

void bnload_group(int lc, int n, const double p[6], Card c[3]) {
  // The caller passes the same three cards for node after node, so each is reset before its fields
  // are set.
  c[0] = Card();
  c[1] = Card();
  c[2] = Card();
  c[0].set_name("BNLOAD");
  c[0].set_field(1, lc);
  c[0].set_field(2, 1.0);
  c[0].set_field(3, 0.0);
  c[0].set_field(4, 0.0);
  c[1].set_field(1, n);
  c[1].set_field(2, 6.0);
  c[1].set_field(3, p[0]);
  c[1].set_field(4, p[1]);
  // Fields 1 to 4 take p[2] to p[5], that is Fz, Mx, My and Mz.
  for (int k = 0; k < 4; ++k) c[2].set_field(k + 1, p[2 + k]);
}

// Works in three passes: zero the record of every node, add the element loads to the records, then
// turn the nonzero records into cards. The passes cannot be merged, since a node's sum is complete
// only after the last element.
void SCQS_LOAD(int dc, int kind, int lc) {
  static const std::string loc = analysis_label("SCQS_LOAD");
  if (kind < 0 || kind > 2)
    load_stop(label_int(" ***ERROR : load kind of the layered shell loads not 0, 1 or 2 :", 9, kind));
  const CardFileId file = kind <= 1 ? CARD_TPLOA : CARD_WPLOA;
  const int card_unit = card_file(file).unit;
  const AnalysisModel& model = analysis_model();
  const int nodes = model.N_NODES, elements = model.N_ELEMS;
  // A negative element count is taken as zero here, because the conversion to an unsigned size
  // would make it huge. The tables are checked before the loop indexes them.
  if (NL_ELM().size() < static_cast<std::size_t>(NL_ELM_WORDS) * static_cast<std::size_t>(std::max(elements, 0)) ||
      model.NL_THI.size() < 8 * static_cast<std::size_t>(std::max(elements, 0)))
    load_stop(label_int(" ***ERROR : the element tables NL_ELM and NL_THI do not hold every element of the model :", 9,
                        elements));

  // Every call starts from zero loads.
  double rec[6] = {};
  // A failed write does not end the loop; the last failing record and its status are reported once
  // after it.
  long long bad = 0;
  int bad_status = 0;
  for (int n = 1; n <= nodes; ++n)
    if (const int st = plat::unit_write_rec(NODE_LOAD_UNIT, n, rec, kRecBytes); st != 0) {
      bad = n;
      bad_status = st;
    }
  if (bad > 0) WRITE_ERR(NODE_LOAD_UNIT, bad, bad_status, loc);

  const FeModel& fe = fe_model();
  const int sup = fe.nsup >= 1 ? fe.sup(1, 2) : 0;
  int secs[4];
  float coor[24], thck[8];
  double eload[48];
  std::array<int, 20> node_no{};
  std::array<float, 60> xyz{};
  for (int e = 1; e <= elements; ++e) {
    const int ekind = nl_elm(1, e);
    if (ekind != 7 && ekind != 9) continue;
    const int nsec = nl_elm(2, e);
    // For kinds 1 and 2 an element with a section count other than 1 or 4 adds no load, while for
    // kind 0 anything but 4 stops the run.
    if (kind > 0 && nsec != 1 && nsec != 4) continue;
    if (kind == 0 && nsec != 4)
      load_stop(label_int(" ***ERROR : load kind 0 needs four design sections on the element, element No.", 9, e),
                label_int("    design sections of the element :", 9, nsec));
    for (int k = 0; k < 4; ++k) secs[k] = nl_elm(3 + k, e);
    for (int k = 0; k < 8; ++k) thck[k] = model.NL_THI[static_cast<std::size_t>(8 * (e - 1) + k)];
    int type = 0, count = 0;
    // The arrays have room for 20 nodes, but the code below takes exactly 8, hence the check of
    // the count.
    ELMNOD(sup, e, type, count, node_no, xyz);
    if (count != 8)
      load_stop(label_int(" ***ERROR : a layered shell element has not 8 nodes, element No.", 9, e),
                label_int("    nodes of the element :", 9, count));
    for (int k = 0; k < 8; ++k)
      for (int c = 0; c < 3; ++c) coor[8 * c + k] = xyz[static_cast<std::size_t>(3 * k + c)];
    // Set before the element routines run, so that their stops can name this element.
    SCQS_ELEMENT() = e;
    if (kind == 0) SCQS_THL0(secs, coor, thck, eload);
    else if (kind == 1 && nsec == 1) SCQS_THL1(dc, secs, coor, thck, eload);
    else if (kind == 1) SCQS_THL4(dc, secs, coor, thck, eload);
    else if (nsec == 1) SCQS_WPL1(dc, secs, coor, thck, eload);
    else SCQS_WPL4(dc, secs, coor, thck, eload);
    for (int k = 0; k < 8; ++k) {
      const int n = node_no[static_cast<std::size_t>(k)];
      // Neighbouring elements share nodes, so the stored sum is read back, increased and rewritten
      // for each node of each element.
      if (const int st = plat::unit_read_rec(NODE_LOAD_UNIT, n, rec, kRecBytes); st != 0)
        READ_ERR(NODE_LOAD_UNIT, n, st, loc);
      for (int c = 0; c < 6; ++c) rec[c] += eload[6 * k + c];
      if (const int st = plat::unit_write_rec(NODE_LOAD_UNIT, n, rec, kRecBytes); st != 0)
        WRITE_ERR(NODE_LOAD_UNIT, n, st, loc);
    }
  }
  // Cleared so that a later stop does not name the last element of this loop.
  SCQS_ELEMENT() = 0;

  int cards = 0;
  long long bad_read = 0, bad_write = 0;
  int read_status = 0, write_status = 0;
  Card c[3];
  for (int n = 1; n <= nodes; ++n) {
    if (const int st = plat::unit_read_rec(NODE_LOAD_UNIT, n, rec, kRecBytes); st != 0) {
      bad_read = n;
      read_status = st;
      continue;
    }
    bool loaded = false;
    // The comparison with zero is exact, so a node is skipped only when all six sums are zero.
    for (double v : rec) loaded = loaded || v != 0.0;
    if (!loaded) continue;
    bnload_group(lc, n, rec, c);
    for (int k = 0; k < 3; ++k) {
      // Records are numbered by card, not by node: if only nodes 3 and 7 are loaded, their cards
      // are records 1 to 3 and 4 to 6.
      ++cards;
      if (const int st = plat::unit_write_rec(card_unit, cards, c[k].c.data(), CARD_LEN); st != 0) {
        bad_write = cards;
        write_status = st;
      }
    }
  }
  if (bad_read > 0) READ_ERR(NODE_LOAD_UNIT, bad_read, read_status, loc);
  if (bad_write > 0) WRITE_ERR(card_unit, bad_write, write_status, loc);
  // Replaces the count of an earlier call, and is 0 when no node is loaded, so leftover records
  // beyond it are not counted.
  card_count(file) = cards;
}

}  // namespace ktr
