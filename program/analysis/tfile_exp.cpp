// TFILE_EXP: the T-file on unit 41 sorted into the card files.
#include <algorithm>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/tfile.h"
#include "program/feresults/rfile.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/eltab.h"
#include "program/femodel/solver_arrays.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

// Reads the T-file twice and sorts its cards into card files by record type. The first pass counts
// nodes and elements so that the element tables can be sized; the second appends the cards, a card
// with a blank name following the record begun last. The index tables keep the place in the card
// file where an element's record starts. Totals, the largest material number, the BEISTE load
// cases and the end card go into the shared analysis model, and a read error or a number out of
// range ends the run through ERROR_STOP.
[[noreturn]] void read_stop(int st) {
  MessBuf& mb = mess_buf();
  std::string l = " ***READ error occurred during read of T-file, status :";
  plat::put_list_int(l, st);
  mb.set(2, l);
  ERROR_STOP(2);
}

// The file a continuation card joins, by the current record name.
bool continuation_file(CardKind k, CardFileId& f) {
  // A kind without a case leaves f unset and returns false, and the caller then drops the
  // continuation card. That happens to cards after GNODE, BNDOF, GCOORD and GELTH, and to blank
  // cards ahead of the first record.
  switch (k) {
    case CardKind::other: f = CARD_GENER; return true;   // GENER
    case CardKind::gelmnt1: f = CARD_GELMT; return true;
    case CardKind::gelref1: f = CARD_GELRE; return true;
    case CardKind::bnbcd: f = CARD_BNBCD; return true;
    case CardKind::beiste: f = CARD_BEIST; return true;
    case CardKind::bello2: f = CARD_BELLO; return true;
    case CardKind::beuslo: f = CARD_BEUSL; return true;
    case CardKind::bgrav: f = CARD_BGRAV; return true;
    case CardKind::bnacclo: f = CARD_BNACL; return true;
    case CardKind::bndispl: f = CARD_BNDIS; return true;
    case CardKind::bnload: f = CARD_BNLOD; return true;
    case CardKind::brigac: f = CARD_BRIGA; return true;
    case CardKind::misosel: f = CARD_MISOS; return true;
    case CardKind::morssel: f = CARD_MORSE; return true;
    default: return false;
  }
}

// A load kind must get the same file here as in continuation_file, or the first card of a record
// is parted from its continuation cards. BRIGAC takes the default branch, so a kind added to
// supported_load needs its own case, or its cards end up among those of BRIGAC.
CardFileId load_file(CardKind k) {
  switch (k) {
    case CardKind::beiste: return CARD_BEIST;
    case CardKind::bello2: return CARD_BELLO;
    case CardKind::beuslo: return CARD_BEUSL;
    case CardKind::bgrav: return CARD_BGRAV;
    case CardKind::bnacclo: return CARD_BNACL;
    case CardKind::bndispl: return CARD_BNDIS;
    case CardKind::bnload: return CARD_BNLOD;
    default: return CARD_BRIGA;
  }
}

}  // namespace

[[noreturn]] void unsupported_load_stop(std::string_view first, const Card& c) {
  MessBuf& mb = mess_buf();
  mb.set(2, first);
  mb.set(3, "   this load type is not implemented yet :", c.name());
  ERROR_STOP(3);
}

void TFILE_EXP() {
  const std::string loc = analysis_label("TFILE_EXP");
  AnalysisModel& m = analysis_model();
  const std::string tname = "T-file " + rfile_data().tfile.str();
  // Counters and totals of an earlier call are cleared first, because the passes below only add to
  // them or raise a maximum.
  card_counts_reset();
  m.MAX_MATNO = m.N_MORSSOL = 0;
  m.shell_elements = m.solid_elements = 0;
  m.shell_types.fill(0);
  m.current_name.blank();
  card_files_create(loc);
  m.NODE_RANGE = m.N_NODES = m.N_ELEMS = 0;

  CardReader in(TFILE_UNIT);
  Card c;
  // Counting pass: the tables are sized once, before the sorting pass fills them.
  in.rewind();
  for (;;) {
    const int st = in.next(c);
    if (st < 0) break;
    if (st > 0) read_stop(st);
    const CardKind k = card_kind(c);
    // Both passes stop at the first IEND card, so the counts cover the same cards that the sorting
    // pass will meet.
    if (k == CardKind::iend) break;
    if (k == CardKind::gnode) ++m.N_NODES;
    else if (k == CardKind::gelmnt1) ++m.N_ELEMS;
  }
  in.rewind();
  const std::size_t ne = static_cast<std::size_t>(m.N_ELEMS);
  assign_or_stop(NL_ELM(), NL_ELM_WORDS * ne, 0, -1, "TFILE_EXP-NL_ELM");
  assign_or_stop(m.NL_THI, 8 * ne, 0.0f, -1, "TFILE_EXP-NL_THI");
  // Both index tables are addressed by element No. - 1 and hold record numbers counted from 1, so
  // the 0 set here means that no such card was found for the element.
  assign_or_stop(m.GELMT_INDX, ne, 0, -1, "TFILE_EXP-GELMT_INDX");
  assign_or_stop(m.GELRE_INDX, ne, 0, -1, "TFILE_EXP-GELRE_INDX");

  // Sorting pass.
  CardKind current = CardKind::blank;   // no record begun
  std::vector<int> beiste_cases;
  // Keeps the index e - 1 inside the tables sized by the counting pass. Element numbers may come
  // in any order but none may exceed the card count: with 100 GELMNT1 cards, element No. 101 stops
  // the run.
  auto element_no = [&](double v, std::string_view what) {
    const int e = card_trunc(v);
    if (e < 1 || e > m.N_ELEMS)
      card_stop(tname, in.line(), c,
                (plat::Line() << plat::A(what) << plat::I(0, e) << plat::A(" is outside 1 -") << plat::I(0, m.N_ELEMS)
                              << plat::A(", the number of GELMNT1 cards")).str());
    return e;
  };
  // The material tables have a row for every number up to the largest.
  auto material_no = [&](std::string_view card) {
    const int mat = card_trunc(card_number(c, 1, tname, in.line()));
    // Tested before the number can reach MAX_MATNO, so one mistyped huge number stops at its own
    // card and does not blow up the tables sized from it.
    if (mat > MAX_MATERIAL_NO)
      card_stop(tname, in.line(), c,
                (plat::Line() << plat::A("material No. ") << plat::I(0, mat) << plat::A(" of the ") << plat::A(card)
                              << plat::A(" card is above ") << plat::I(0, MAX_MATERIAL_NO)).str());
    return mat;
  };
  for (;;) {
    const int st = in.next(c);
    if (st < 0) break;
    if (st > 0) read_stop(st);
    const CardKind k = card_kind(c);
    // A continuation card leaves current as it is, so several in a row join the same record.
    // MORSSOL cards are counted and not stored: one named card with two continuation cards adds 3
    // to N_MORSSOL.
    if (k == CardKind::blank) {
      CardFileId f;
      if (current == CardKind::morssol) ++m.N_MORSSOL;
      else if (continuation_file(current, f)) card_append(f, c, loc);
      continue;
    }
    current = k;
    switch (k) {
      case CardKind::gnode:
        // The largest node number, which differs from N_NODES when numbers are skipped: nodes 1, 2
        // and 50 give a range of 50 and a count of 3.
        m.NODE_RANGE = std::max(m.NODE_RANGE, card_nint(card_number(c, 1, tname, in.line())));
        card_append(CARD_GNODE, c, loc);
        break;
      case CardKind::bndof: card_append(CARD_BNDOF, c, loc); break;
      case CardKind::gcoord:
        // One GCOORD card becomes three equal records, so the record count of this file is three
        // times the number of GCOORD cards.
        for (int i = 0; i < 3; ++i) card_append(CARD_GCORD, c, loc);
        break;
      case CardKind::gelmnt1: {
        const int e = element_no(card_number(c, 2, tname, in.line()), "element No. ");
        const int type = card_trunc(card_number(c, 3, tname, in.line()));
        card_append(CARD_GELMT, c, loc);
        // Taken after the append, so it is the record number of the GELMNT1 card itself, with its
        // continuation cards behind it. If the first element has two of these, the second element
        // gets index 4.
        m.GELMT_INDX[static_cast<std::size_t>(e - 1)] = card_count(CARD_GELMT);
        // Types 26 to 29 map to places 0 to 3, in the order of the message lines further down;
        // type 28 is counted in place 2, the plain 8-node shell.
        if (type >= 26 && type <= 29) ++m.shell_types[static_cast<std::size_t>(type - 26)];
        break;
      }
      case CardKind::gelth: card_append(CARD_GELTH, c, loc); break;
      case CardKind::gelref1: {
        const int e = element_no(card_number(c, 1, tname, in.line()), "element No. ");
        card_append(CARD_GELRE, c, loc);
        m.GELRE_INDX[static_cast<std::size_t>(e - 1)] = card_count(CARD_GELRE);
        break;
      }
      case CardKind::bnbcd: card_append(CARD_BNBCD, c, loc); break;
      case CardKind::misosel:
        m.MAX_MATNO = std::max(m.MAX_MATNO, material_no("MISOSEL"));
        card_append(CARD_MISOS, c, loc);
        break;
      case CardKind::morssel: card_append(CARD_MORSE, c, loc); break;
      case CardKind::morssol: ++m.N_MORSSOL; break;
      // Needs no break, as the call does not return.
      case CardKind::unsupported: unsupported_load_stop("***ERROR found when reading T-file, case=load combination ", c);
      case CardKind::material:
        m.MAX_MATNO = std::max(m.MAX_MATNO, material_no(trimmed(c.name())));
        card_append(CARD_GENER, c, loc);
        // The card went to the GENER file, and continuation_file reaches that file only through
        // the kind "other". Without this change the continuation cards of the material would be
        // dropped.
        current = CardKind::other;
        break;
      case CardKind::iend:
        m.end_card = c;
        m.end_card_read = true;
        break;
      default:
        if (supported_load(k)) {
          // The factor tables hold the analysis load cases 1 to 1024.
          const int lc = card_nint(card_number(c, 1, tname, in.line()));
          if (lc > ANALYSIS_LOAD_CASES)
            card_stop(tname, in.line(), c,
                      "load case No. " + std::to_string(lc) + " of the " + std::string(trimmed(c.name())) +
                          " card is above 1024, the highest analysis load case");
          if (k == CardKind::beiste) beiste_cases.push_back(lc);
          card_append(load_file(k), c, loc);
        } else {
          card_append(CARD_GENER, c, loc);
          current = CardKind::other;
        }
        break;
    }
    if (k == CardKind::iend) break;
  }
  in.rewind();

  // The distinct BEISTE load cases; one that rounds to 0 never enters (it equals an empty place).
  if (card_count(CARD_BEIST) > 0) {
    m.beiste.fill(0);
    m.beiste_count = 0;
    for (int lc : beiste_cases) {
      // The first appearance fixes the place: cards for cases 3, 3 and 7 leave 3 and 7 in the list
      // and a count of 2. The duplicate test comes before the limit test, so a repeated case is
      // still accepted when the list is full.
      if (std::find(m.beiste.begin(), m.beiste.end(), lc) != m.beiste.end()) continue;
      if (m.beiste_count == MBLC) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR: too many BEISTE loadcases found in subr. TFILE_EXP: ");
        mb.set(3, (plat::Line() << plat::A("           max. number of BEISTE loadcases is ") << plat::I(0, MBLC)).str());
        mb.set(4, "           to program responsible: increase parameter MBLC");
        ERROR_STOP(4);
      }
      m.beiste[static_cast<std::size_t>(m.beiste_count++)] = lc;
    }
  }

  MessBuf& mb = mess_buf();
  mb.blank(1);
  static constexpr std::string_view lines[5] = {"    Number of 6-nodes shell-elements found              ",
                                                "    Number of 6-nodes multilayered shell-elements found ",
                                                "    Number of 8-nodes shell-elements found              ",
                                                "    Number of 8-nodes multilayered shell-elements found ",
                                                "    Number of MORSSEL records found                     "};
  for (int i = 0; i < 5; ++i) {
    const int n = i < 4 ? m.shell_types[static_cast<std::size_t>(i)] : card_count(CARD_MORSE);
    mb.set(2 + i, (plat::Line() << plat::A(lines[i]) << plat::I(6, n)).str());
  }
  MESS_PRI(6);
  m.shell_elements = m.shell_types[0] + m.shell_types[1] + m.shell_types[2] + m.shell_types[3];

  m.highest_fe_case = ANALYSIS_LOAD_CASES;
  SolverArrays& ar = YQ_ARRAYS();
  assign_or_stop(ar.FLAG, ANALYSIS_LOAD_CASES, 0, -1, "TFILE_EXP,FLAG");
  assign_or_stop(ar.RFAC, ANALYSIS_LOAD_CASES, 0.0f, -1, "TFILE_EXP,RFAC");
  assign_or_stop(ar.IFAC, ANALYSIS_LOAD_CASES, 0.0f, -1, "TFILE_EXP,IFAC");
}

}  // namespace ktr
