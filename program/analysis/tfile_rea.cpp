// TFILE_REA: the T-file decoded into the .NLI scratch records of the in-house solver.
#include <algorithm>
#include <string>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/tfile.h"
#include "program/feresults/loadc.h"
#include "program/feresults/rfile.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

// Decodes the T-file into fixed-length scratch records and fills the solver model and the analysis
// model from them. A Decoder object carries the whole job: run opens the scratch files and the
// T-file, the first pass counts and rejects what the solver cannot take, and the second pass
// writes the records. The node and element counts are then compared, and only after that are the
// shared models overwritten. The passes share one card reader, which must be rewound before each
// of them, and the second relies on limits tested in the first.
constexpr int NLI_GENER = 42, NLI_GELTH = 46, NLI_MISOS = 49, NLI_NOSET = 71;
constexpr int SET_WORDS = 1024;
using MisosRec = NliRec<0, 8>;
using SetRec = NliRec<SET_WORDS, 0>;

struct ScratchFile {
  std::string_view name;
  int unit, words;
};
// The third value is the record length in words and must fit the record type written to that unit.
// Entries that use WORDS follow a change of their type by themselves; the bare numbers have to be
// kept in step by hand.
constexpr ScratchFile kScratch[15] = {
    {"GENER.NLI", NLI_GENER, 18},        {"GNODE.NLI", NLI_GNODE, GnodeRec::WORDS},
    {"GELMT.NLI", NLI_GELMT, GelmtRec::WORDS}, {"GELRE.NLI", NLI_GELRE, GelreRec::WORDS},
    {"GELTH.NLI", NLI_GELTH, 8},          {"BNBCD.NLI", NLI_BNBCD, BnbcdRec::WORDS},
    {"MISOS.NLI", NLI_MISOS, MisosRec::WORDS}, {"BEUSL.NLI", NLI_BEUSL, BeuslRec::WORDS},
    {"BEIST.NLI", NLI_BEIST, BeistRec::WORDS}, {"BGRAV.NLI", NLI_BGRAV, BgravRec::WORDS},
    {"BNACC.NLI", NLI_BNACC, BnaccRec::WORDS}, {"BRIGA.NLI", NLI_BRIGA, BrigaRec::WORDS},
    {"BNLOA.NLI", NLI_BNLOA, BnloaRec::WORDS}, {"NOSET.NLI", NLI_NOSET, SET_WORDS},
    {"ELSET.NLI", NLI_ELSET, SET_WORDS}};

// Record counts of the fifteen files.
struct Counts {
  int gener = 0, gnode = 0, gelmt = 0, gelre = 0, bnbcd = 0, misos = 0, beusl = 0, beist = 0;
  int bgrav = 0, bnacc = 0, briga = 0, bnloa = 0, noset = 0, elset = 0;
};

std::string tfile_rea_free_int(std::string_view text, long long v) {
  std::string s(text);
  plat::put_list_int(s, v);
  return s;
}

[[noreturn]] void stop_lines(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int k = 1;
  for (const std::string& l : lines) mb.set(++k, l);
  ERROR_STOP(k);
}

// Good for one run only: the counters are never set back, and publish moves the coordinates out of
// the object.
class Decoder {
 public:
  Decoder() : loc_(analysis_label("TFILE_REA")), in_(TFILE_UNIT), file_("T-file " + rfile_data().tfile.str()) {}

  void run();

 private:
  // The next card; `head` is the record it belongs to when it must be there (a record cut
  // short by the end of the file stops the run), nullptr when the end of the file may come.
  // Returns false at the end of the file.
  bool next(Card& c, int pass, const Card* head) {
    // A positive status is a read error, a negative one the end of the file, and zero a card. The
    // pass number only picks the wording of the error message.
    const int st = in_.next(c);
    if (st > 0) stop_lines({tfile_rea_free_int(pass == 1 ? "***READ error occurred during read of T-file, status :"
                                               : " ***READ error occurred during read of T-file, status :",
                                     st)});
    if (st < 0) {
      if (head)
        card_stop(file_, in_.line(), *head,
                  "the " + std::string(trimmed(head->name())) + " record is cut short by the end of the file");
      return false;
    }
    return true;
  }
  double f(const Card& c, int k) { return card_number(c, k, file_, in_.line()); }
  int fi(const Card& c, int k) { return card_nint(f(c, k)); }

  void pass1();
  void pass2();
  void set_block();
  void data_end(const Card& iend);
  void end_of_pass2();
  void materials();
  void publish();

  template <class R>
  void put(int unit, int& count, const R& r) {
    // Counts up before writing, so record numbers start at 1 and the counter is both the number of
    // records and the number of the last one. publish depends on this when it reads the MISOSEL
    // records back.
    nli_write(unit, ++count, r, loc_);
  }

  std::string loc_;
  CardReader in_;
  std::string file_;
  Counts n_;
  // pass1_nodes_, hex20_ and pri15_ come from the first pass; gcoord_, max_matno_ and nfixc_ grow
  // in the second. node_range_ starts at the node count and is raised by larger node numbers.
  int pass1_nodes_ = 0, gcoord_ = 0, max_matno_ = 0, node_range_ = 0, hex20_ = 0, pri15_ = 0, nfixc_ = 0;
  std::array<std::int32_t, MBLC> beiste_{};
  int nbeiste_ = 0;
  // Three coordinates for each node, stored in the order of the GCOORD cards and not by node
  // number.
  std::vector<double> nodc_;
};

// Looks only at record types that need a count or a check and passes over all others. It runs
// before any record is written, so an element type or boundary code that is not supported stops
// the run early.
void Decoder::pass1() {
  Card c, c2;
  while (next(c, 1, nullptr)) {
    const CardKind k = card_kind(c);
    if (k == CardKind::iend) {
      data_end(c);
      break;
    }
    switch (k) {
      case CardKind::gnode: ++pass1_nodes_; break;
      case CardKind::gelmnt1: {
        const int type = fi(c, 3);
        if (type == 20) ++hex20_;
        else if (type == 30) ++pri15_;
        else
          stop_lines({tfile_rea_free_int(" ***ERROR: found QUONDA element type: ", type), "           not implemented yet",
                      "           please contact program responsible "});
        break;
      }
      case CardKind::bnbcd: {
        // The second card is needed because the six codes are spread over two: fields 3 and 4 of
        // the first hold codes 1 and 2, and fields 1 to 4 of the second hold codes 3 to 6.
        next(c2, 1, &c);
        const int ndof = fi(c, 2);
        // This limit also protects the second pass, which uses the same field as a loop bound over
        // the record without testing it again. The line number is lowered by one because the
        // second card has already been read.
        if (ndof > 6)
          card_stop(file_, in_.line() - 1, c,
                    "the BNBCD record gives " + std::to_string(ndof) + " degrees of freedom, at most 6 have fix codes");
        const int codes[6] = {fi(c, 3), fi(c, 4), fi(c2, 1), fi(c2, 2), fi(c2, 3), fi(c2, 4)};
        for (int d = 0; d < ndof; ++d)
          if (codes[d] == 2 || codes[d] == 3)
            stop_lines({"***ERROR : illegal boundary condition met during read of BNBCD-data from T-file ",
                        "           Prescribed displacements and linear dependencies are not implemented yet",
                        "           please contact program responsible "});
        break;
      }
      case CardKind::beiste: {
        const int lc = fi(c, 1);
        // Only the filled part of the list is searched, so a load case 0 is entered like any other
        // here, whereas TFILE_EXP leaves it out.
        if (std::find(beiste_.begin(), beiste_.begin() + nbeiste_, lc) != beiste_.begin() + nbeiste_) break;
        if (nbeiste_ == MBLC)
          stop_lines({" ***ERROR: too many BEISTE loadcases found in subr. TFILE_REA: ",
                      (plat::Line() << plat::A("           max. number of BEISTE loadcases is ") << plat::I(0, MBLC)).str(),
                      "           for program responsible: increase parameter MBLC "});
        beiste_[static_cast<std::size_t>(nbeiste_++)] = lc;
        break;
      }
      case CardKind::morssol:
        stop_lines({" ***ERROR: MORSSOL data found in T-file ",
                    "           flags anisotropic solid elements which is not implemented in DArevazo",
                    "           please contact program responsible "});
      default: break;
    }
  }
}

// An IEND card ends the data. Where no node or no element came before it and cards follow it,
// the file is laid out as a KLF file (a hierarchy part that ends with its own IEND): the model
// after it would never be read, so the run stops at that card.
void Decoder::data_end(const Card& iend) {
  // With at least one node and one element counted, the IEND card is taken as the true end and
  // nothing behind it is looked at.
  if (pass1_nodes_ > 0 && hex20_ + pri15_ > 0) return;
  const long long at = in_.line();
  Card c;
  long long after = 0;
  // Runs on to the end of the file, which does no harm because run rewinds before the second pass.
  // Blank lines are not counted, so empty lines after IEND do not stop the run.
  while (next(c, 1, nullptr))
    if (!trimmed(c.text()).empty()) ++after;
  if (after == 0) return;
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR found when reading ") << plat::A(file_) << plat::A(", line No.")
                          << plat::I(9, at) << plat::A(" :")).str());
  mb.set(3, " ", trimmed(iend.text()));
  mb.set(4, "    the data of the T-file end at this IEND card, with " + std::to_string(pass1_nodes_) + " nodes and " +
                std::to_string(hex20_ + pri15_) + " elements before it; the " + std::to_string(after) +
                " cards after it are not read");
  mb.set(5, "    a T-file has no hierarchy part (IDENT, HIERARCH, IEND) as a KLF file has: its model cards come first and "
            "its one IEND card ends the file");
  ERROR_STOP(5);
}

// Entered from pass2 once a TDSETNAM card has been read, and reads on through the set members and
// any further TDSETNAM cards until a card of another kind turns up.
void Decoder::set_block() {
  Card c, d;
  // A card with a blank name continues the record before it: the name lines of a TDSETNAM.
  bool name_record = true;
  while (next(c, 2, nullptr)) {
    const CardKind k = card_kind(c);
    if (k == CardKind::blank && name_record) continue;
    name_record = k == CardKind::tdsetnam;
    if (k == CardKind::tdsetnam) {
      mess_buf().set(1, "TDSETNAM");
      MESS_PRI(1);
    } else if (k == CardKind::gsetmemb) {
      const int nfield = fi(c, 1), type = fi(c, 4);
      if (nfield > SET_WORDS)
        card_stop(file_, in_.line(), c,
                  "the GSETMEMB record has " + std::to_string(nfield) + " fields, a set record holds at most 1024");
      SetRec r;
      for (int w = 1; w <= 4; ++w) r.set_i(w, fi(c, w));
      // Card one holds words 1 to 4, and the rest follow four to a card, rounded up. With nfield
      // 10 this gives (10 - 1) / 4 = 2 more cards, for words 5 to 8 and 9 to 10; the test in the
      // loop skips the last two fields of the second.
      const int cards = (nfield - 1) / 4;
      for (int j = 0; j < cards; ++j) {
        next(d, 2, &c);
        for (int w = 1; w <= 4; ++w)
          if (4 + 4 * j + w <= nfield) r.set_i(4 + 4 * j + w, fi(d, w));
      }
      // Type 1 is a node set and type 2 an element set. A set of another type has its cards read,
      // to keep the reader in step, but is not stored.
      if (type == 1) put(NLI_NOSET, n_.noset, r);
      else if (type == 2) put(NLI_ELSET, n_.elset, r);
    } else {
      // The card that ends the block heads a record of its own.
      in_.step_back();
      return;
    }
  }
}

// Each branch must read exactly the continuation cards of its record. One left unread would come
// round as a card of its own and go to GENER.NLI, and one too many would swallow the head of the
// next record.
void Decoder::pass2() {
  Card c, c2, c3, d;
  while (next(c, 2, nullptr)) {
    const CardKind k = card_kind(c);
    if (k == CardKind::iend) return;
    if (k == CardKind::gnode) {
      GnodeRec r;
      // The first two fields change places: the record starts with field 2 of the card, and the
      // node number from field 1 becomes word 2.
      r.set_i(1, fi(c, 2));
      r.set_i(2, fi(c, 1));
      r.set_i(3, fi(c, 3));
      r.set_i(4, fi(c, 4));
      node_range_ = std::max(node_range_, fi(c, 1));
      put(NLI_GNODE, n_.gnode, r);
    } else if (k == CardKind::gcoord) {
      ++gcoord_;
      // Surplus cards are counted but not stored, since nodc_ has room only for the nodes of the
      // first pass. The count then differs from that of the GNODE cards and end_of_pass2 stops the
      // run.
      if (gcoord_ <= pass1_nodes_)
        for (int i = 0; i < 3; ++i) nodc_[static_cast<std::size_t>(3 * (gcoord_ - 1) + i)] = f(c, 2 + i);
    } else if (k == CardKind::bnbcd) {
      next(c2, 2, &c);
      BnbcdRec r;
      r.set_i(1, fi(c, 1));
      r.set_i(2, fi(c, 2));
      r.set_i(3, fi(c, 3));
      r.set_i(4, fi(c, 4));
      for (int w = 1; w <= 4; ++w) r.set_i(4 + w, fi(c2, w));
      const int ndof = r.i(2);
      bool fixed = false;
      // A record is written only if at least one of its first ndof codes is 1. nfixc_ adds up the
      // positive codes among the first three only: six codes 1 1 0 1 0 0 write one record and add
      // 2.
      for (int dof = 1; dof <= ndof; ++dof) fixed = fixed || r.i(2 + dof) == 1;
      if (ndof >= 1 && fixed) {
        for (int dof = 1; dof <= std::min(ndof, 3); ++dof) nfixc_ += r.i(2 + dof) > 0 ? 1 : 0;
        put(NLI_BNBCD, n_.bnbcd, r);
      }
    } else if (k == CardKind::gelmnt1) {
      GelmtRec r;
      const int type = fi(c, 3);
      r.set_i(1, fi(c, 1));
      r.set_i(2, fi(c, 2));
      r.set_i(3, type);
      // Word 4 is the number of nodes, four to a card: 20 nodes fill five cards, while 15 nodes
      // need four, the last one with a spare field that is copied as well.
      r.set_i(4, type == 20 ? 20 : 15);
      const int cards = type == 20 ? 5 : 4;
      for (int j = 0; j < cards; ++j) {
        next(d, 2, &c);
        for (int w = 1; w <= 4; ++w) r.set_i(4 + 4 * j + w, fi(d, w));
      }
      put(NLI_GELMT, n_.gelmt, r);
    } else if (k == CardKind::beuslo) {
      next(c2, 2, &c);
      BeuslRec r;
      const int ints[6] = {fi(c, 1), fi(c, 2), fi(c, 3), fi(c2, 1), fi(c2, 2), fi(c2, 4)};
      for (int w = 0; w < 6; ++w) r.set_i(w + 1, ints[w]);
      for (int j = 0; j < 12; ++j) {
        // No head is passed, because the number of value cards is open and the file may end here.
        // At most 12 cards of 4 values are taken, 48 in all.
        if (!next(d, 2, nullptr)) break;
        if (!d.continuation()) {
          in_.step_back();
          break;
        }
        for (int w = 1; w <= 4; ++w) r.set_d(4 * j + w, f(d, w));
      }
      put(NLI_BEUSL, n_.beusl, r);
    } else if (k == CardKind::beiste) {
      next(c2, 2, &c);
      BeistRec r;
      r.set_i(1, fi(c, 1));
      r.set_i(2, fi(c, 4));
      r.set_i(3, fi(c2, 1));
      r.set_i(4, fi(c2, 2));
      r.set_d(1, f(c2, 4));
      int v = 1;
      for (int j = 0;; ++j) {
        if (!next(d, 2, nullptr)) break;
        if (!d.continuation()) {
          in_.step_back();
          break;
        }
        // The record holds 19 values after card 2: four of each of four cards, three of a fifth.
        if (j == 5 || (j == 4 && f(d, 4) != 0.0))
          card_stop(file_, in_.line(), d,
                    "the BEISTE record that begins with " + std::string(trimmed(c.text())) +
                        " has more values than its 20 places");
        const int take = j == 4 ? 3 : 4;
        for (int w = 1; w <= take; ++w) r.set_d(++v, f(d, w));
      }
      put(NLI_BEIST, n_.beist, r);
    } else if (k == CardKind::bgrav) {
      next(c2, 2, &c);
      BgravRec r;
      r.set_d(1, f(c, 1));
      for (int w = 1; w <= 3; ++w) r.set_d(1 + w, f(c2, w));
      put(NLI_BGRAV, n_.bgrav, r);
    } else if (k == CardKind::bnacclo) {
      next(c2, 2, &c);
      next(c3, 2, &c);
      BnaccRec r;
      r.set_d(1, f(c, 1));
      r.set_d(2, f(c, 3));
      for (int w = 1; w <= 4; ++w) {
        r.set_d(2 + w, f(c2, w));
        r.set_d(6 + w, f(c3, w));
      }
      put(NLI_BNACC, n_.bnacc, r);
    } else if (k == CardKind::brigac) {
      next(c2, 2, &c);
      BrigaRec r;
      r.set_d(1, f(c, 1));
      r.set_d(2, f(c, 3));
      for (int w = 1; w <= 3; ++w) r.set_d(2 + w, f(c2, w));
      next(c3, 2, &c);
      for (int w = 1; w <= 4; ++w) r.set_d(5 + w, f(c3, w));
      // With a zero in field 3 the fourth card is optional, and a card that is no continuation
      // goes back to the reader. Otherwise the fourth card must be there, and one more
      // continuation card may follow, which is read and not stored.
      if (card_nint(f(c, 3)) == 0) {
        if (next(d, 2, nullptr)) {
          if (d.continuation()) {
            r.set_d(10, f(d, 1));
            r.set_d(11, f(d, 2));
          } else {
            in_.step_back();
          }
        }
      } else {
        next(d, 2, &c);
        r.set_d(10, f(d, 1));
        r.set_d(11, f(d, 2));
        if (next(d, 2, nullptr) && !d.continuation()) in_.step_back();
      }
      put(NLI_BRIGA, n_.briga, r);
    } else if (k == CardKind::bnload) {
      next(c2, 2, &c);
      next(c3, 2, &c);
      BnloaRec r;
      r.set_i(1, fi(c, 1));
      r.set_i(2, fi(c, 2));
      r.set_i(3, fi(c, 3));
      r.set_i(4, fi(c2, 1));
      r.set_i(5, fi(c2, 2));
      r.set_d(1, f(c2, 3));
      r.set_d(2, f(c2, 4));
      for (int w = 1; w <= 4; ++w) r.set_d(2 + w, f(c3, w));
      put(NLI_BNLOA, n_.bnloa, r);
    } else if (k == CardKind::misosel) {
      const int mat = fi(c, 1);
      // The number serves as row mat - 1 of the material table in publish, so anything below 1
      // would point in front of the table.
      if (mat < 1)
        card_stop(file_, in_.line(), c,
                  "material No. " + std::to_string(mat) + " of the MISOSEL card is below 1");
      // The material table has a row for every number up to the largest.
      if (mat > MAX_MATERIAL_NO)
        card_stop(file_, in_.line(), c,
                  "material No. " + std::to_string(mat) + " of the MISOSEL card is above " +
                      std::to_string(MAX_MATERIAL_NO));
      max_matno_ = std::max(max_matno_, mat);
      next(c2, 2, &c);
      MisosRec r;
      for (int w = 1; w <= 4; ++w) {
        r.set_d(w, f(c, w));
        r.set_d(4 + w, f(c2, w));
      }
      put(NLI_MISOS, n_.misos, r);
    } else if (k == CardKind::gelref1) {
      next(c2, 2, &c);
      next(c3, 2, &c);
      GelreRec r;
      for (int w = 1; w <= 4; ++w) {
        r.set_i(w, fi(c, w));
        r.set_i(4 + w, fi(c2, w));
        r.set_i(8 + w, fi(c3, w));
      }
      put(NLI_GELRE, n_.gelre, r);
    } else if (k == CardKind::tdsetnam) {
      set_block();
    } else if (k == CardKind::unsupported || k == CardKind::bello2 || k == CardKind::bndispl ||
               k == CardKind::bntrcos) {
      stop_lines({"***ERROR found when reading T-file, ",
                  "   this data type is not implemented yet: " + std::string(c.name()),
                  "   please contact program responsible  "});
    } else {
      // Every other card, continuation cards included, goes unchanged to GENER.NLI.
      write_rec_or_stop(NLI_GENER, ++n_.gener, c.c.data(), CARD_LEN, loc_);
    }
  }
}

void Decoder::end_of_pass2() {
  // All cards have been decoded, so the unit is released before the checks, which need only the
  // counters.
  plat::unit_close(TFILE_UNIT);
  // The coordinates are matched to the nodes by order alone, so unequal counts would leave nodes
  // without coordinates or coordinates without a node. The elements get the same test against
  // their GELREF1 records.
  if (gcoord_ != n_.gnode)
    stop_lines({"***ERROR found when reading T-file ",
                (plat::Line() << plat::A("   number of GNODE  statements :") << plat::I(6, n_.gnode)).str(),
                (plat::Line() << plat::A("   number of GCOORD statements :") << plat::I(6, gcoord_)).str(),
                "   expected : equal number of statements "});
  if (n_.gelmt != n_.gelre)
    stop_lines({"***ERROR found when reading T-file  ",
                (plat::Line() << plat::A("   number of GELMNT1 statements :") << plat::I(6, n_.gelmt)).str(),
                (plat::Line() << plat::A("   number of GELREF1 statements :") << plat::I(6, n_.gelre)).str(),
                "   expected : equal number of statements "});
}

void Decoder::publish() {
  YqModel& ym = YQ_MODEL();
  // Starts from an empty model, so nothing of an earlier run stays behind in fields that are not
  // set below.
  ym = YqModel{};
  ym.NNOD = n_.gnode;
  ym.NELM = n_.gelmt;
  ym.NBC = n_.bnbcd;
  ym.N20 = hex20_;
  ym.N15 = pri15_;
  ym.MAXNOD = node_range_;
  ym.n_bgrav = n_.bgrav;
  ym.n_bnacc = n_.bnacc;
  ym.n_briga = n_.briga;
  ym.n_bnloa = n_.bnloa;
  ym.n_beusl = n_.beusl;
  ym.n_beist = n_.beist;
  ym.N_ELREC = n_.elset;
  ym.NBEIST = nbeiste_;
  ym.BLC_LIST = beiste_;
  ym.NFIXC = nfixc_;
  ym.NODC = std::move(nodc_);
  // One row for each number up to the largest, so numbers may be skipped: materials 2 and 5 give
  // five rows, with rows 1, 3 and 4 left at their default. If a number occurs twice, the later
  // record wins.
  assign_or_stop(ym.MISO, static_cast<std::size_t>(std::max(max_matno_, 0)), MisoRec{}, -1, "TFILE_MISO");
  MisosRec r;
  for (int k = 1; k <= n_.misos; ++k) {
    nli_read(NLI_MISOS, k, r, loc_);
    const int mat = card_nint(r.d(1));
    ym.MISO[static_cast<std::size_t>(mat - 1)] = MisoRec{static_cast<float>(r.d(2)), static_cast<float>(r.d(3)),
                                                         static_cast<float>(r.d(4)), static_cast<float>(r.d(5)),
                                                         static_cast<float>(r.d(6))};
  }

  AnalysisModel& m = analysis_model();
  m.N_NODES = n_.gnode;
  m.N_ELEMS = n_.gelmt;
  // Three equations for each node; the factor 3LL makes the product 64 bits wide, so a large node
  // count does not overflow an int.
  m.N_EQNS = 3LL * n_.gnode;
  m.NODE_RANGE = node_range_;
  m.MAX_MATNO = max_matno_;
  m.N_HEX20 = hex20_;
  m.N_PRI15 = pri15_;
  m.N_NOSET = n_.noset;
  m.N_ELSET = n_.elset;
  m.beiste = beiste_;
  m.beiste_count = nbeiste_;
  // Clears the counts of all card files before setting those decoded here, so that no count of an
  // earlier expansion remains.
  card_counts_reset();
  card_count(CARD_GENER) = n_.gener;
  card_count(CARD_GNODE) = n_.gnode;
  card_count(CARD_GELMT) = n_.gelmt;
  card_count(CARD_GELRE) = n_.gelre;
  card_count(CARD_BNBCD) = n_.bnbcd;
  card_count(CARD_MISOS) = n_.misos;
  card_count(CARD_BEUSL) = n_.beusl;
  card_count(CARD_BEIST) = n_.beist;
  card_count(CARD_BGRAV) = n_.bgrav;
  card_count(CARD_BNACL) = n_.bnacc;
  card_count(CARD_BRIGA) = n_.briga;
  card_count(CARD_BNLOD) = n_.bnloa;
}

void Decoder::run() {
  // Every call starts the fifteen files anew: an earlier connection of a unit goes first.
  for (const ScratchFile& s : kScratch) {
    plat::unit_close(s.unit);
    OAOPEN(s.unit, s.name, "UNFORMATTED", "SCRATCH", s.words, loc_);
  }
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "DArevazo output:");
  MESS_PRI(2);
  const Name& tname = rfile_data().tfile;
  const int ios = OPEN_SEQ(TFILE_UNIT, tname.raw(), "FORMATTED", "OLD");
  if (ios != 0)
    stop_lines({"***ERROR when opening T-file in TFILE_REA : " + tname.str(),
                tfile_rea_free_int("   opening status No.                     : ", ios),
                "   contact program responsible if necessary "});
  in_.rewind();
  pass1();

  // The load case and load column numbers in the message come from these counters and not from the
  // T-file.
  const OlcCounters& oc = olc_counters();
  mb.blank(1);
  const std::pair<std::string_view, int> lines[5] = {{" number of nodes                   found: ", pass1_nodes_},
                                                     {" number of 20-nodes solid elements found: ", hex20_},
                                                     {" number of 15-nodes solid elements found: ", pri15_},
                                                     {" number of loadcases               found: ", oc.olcs},
                                                     {" number of right hand load columns found: ", oc.load_columns}};
  for (int i = 0; i < 5; ++i)
    mb.set(2 + i, (plat::Line() << plat::A(lines[i].first) << plat::I(7, lines[i].second)).str());
  mb.blank(7);
  MESS_PRI(7);

  // Set between the passes: the range can then never be below the node count, and nodc_ has its
  // full size before the second pass stores by index.
  node_range_ = pass1_nodes_;
  assign_or_stop(nodc_, 3 * static_cast<std::size_t>(pass1_nodes_), 0.0, -1, "TFILE_NODC");
  in_.rewind();
  pass2();
  // Must come before publish, so that a T-file with unequal counts stops the run while the shared
  // models are still untouched.
  end_of_pass2();
  publish();
}

}  // namespace

void TFILE_REA() {
  // A new object for each call, so counters and lists start empty.
  Decoder d;
  d.run();
}

}  // namespace ktr
