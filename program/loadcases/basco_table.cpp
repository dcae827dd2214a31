// The BAS combination table: built from the term list at EXECD and checked combination by
// combination, recursively through the nested combinations.
//
// A combination is walked once. Its five columns and the height of its nesting (the longest
// chain of combinations from it down, itself included) are kept, so a combination referred to
// again is not walked again: the walk it would make finds nothing new, unless its height no
// longer fits under the depth at which it is met; then it is walked as if new, and the first
// error met is the one a full walk of every reference finds. A walked combination cannot reach
// one on the path (that would have been a cycle of its own walk), so skipping it never hides a
// cycle. BASCO_CRE is therefore linear in the number of terms, however the combinations share
// their nested ones.
#include <algorithm>
#include <array>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/decas.h"
#include "program/loadcases/inplc.h"
#include "program/common/lc_messages.h"
#include "program/loadcases/rerov.h"
#include "program/materials/telay.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/brsec.h"

namespace ktr {

void BasTable::clear() {
  // Released, not only emptied: a table rebuilt for fewer combinations holds no more memory.
  decltype(index_)().swap(index_);
  decltype(rows_)().swap(rows_);
  decltype(ids_)().swap(ids_);
  missing_olc = {};
}

int BasTable::position(int id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? -1 : it->second;
}

const BasRow* BasTable::row(int id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &rows_[static_cast<std::size_t>(it->second)];
}

BasRow* BasTable::row(int id) {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : &rows_[static_cast<std::size_t>(it->second)];
}

BasRow& BasTable::add_row(int id) {
  const auto [it, fresh] = index_.try_emplace(id, static_cast<int32_t>(rows_.size()));
  if (fresh) {
    rows_.emplace_back();
    ids_.push_back(id);
  }
  return rows_[static_cast<std::size_t>(it->second)];
}

std::size_t BasTable::bytes() const {
  // Each index entry is a node of the key, the value and the next pointer, plus its bucket.
  const std::size_t node = sizeof(void*) + sizeof(std::pair<const int32_t, int32_t>) + sizeof(std::size_t);
  return sizeof(*this) + rows_.capacity() * sizeof(BasRow) + ids_.capacity() * sizeof(int32_t) +
         index_.bucket_count() * sizeof(void*) + index_.size() * node;
}

BasTable& BAS_TAB() {
  static BasTable t;
  return t;
}

namespace {

constexpr int kMaxDepth = 15;

using lc::FreeLine;
using lc::free_num;
using lc::free_text;
using lc::stop;

struct Walk {
  Walk(const StatTable<BasTerm>& t, BasTable& b, const OlcList& o, int rerov)
      : terms(t), table(b), olcs(o), rerov_count(rerov),
        done(static_cast<std::size_t>(b.size()), 0), height(static_cast<std::size_t>(b.size()), 0) {}
  const StatTable<BasTerm>& terms;
  BasTable& table;
  const OlcList& olcs;
  const int rerov_count;
  // The reference path: entries 1..depth live; entry depth + 1 takes the offending number.
  std::array<int, kMaxDepth + 2> path{};
  int depth = 0;
  // Per row (by its position in the table): walked, and its height.
  std::vector<char> done;
  std::vector<int> height;

  [[noreturn]] void chain_stop(std::string_view line2_text, int number, std::string_view line3) {
    MessBuf& mb = mess_buf();
    mb.blank(1);
    mb.set(2, free_num(line2_text, number));
    mb.set(3, free_text(line3));
    MESS_PRI(3);
    for (int k = 1; k <= depth; ++k) {
      plat::Line l;
      l << plat::A("     BAS") << plat::I(4, path[static_cast<std::size_t>(k)])
        << plat::A("  calls BAS") << plat::I(4, path[static_cast<std::size_t>(k + 1)]);
      mb.set(1, l);
      MESS_PRI(1);
    }
    ERROR_STOP(1);
  }

  // The type rule: R and I mark a wave combination, F one with FSFAC factors.
  static void type_rule(BasRow& r, int type) {
    if (type == TYPE_REAL_WAVE || type == TYPE_IMAG_WAVE) r.wave = 1;
    else if (type == TYPE_FSFAC) r.fsfac = 1;
  }

  // OLC (and ELC) terms: the OLC list position of n; every failure stops the run.
  int olc_position(int b, int n, const char* what) {
    const int p = olcs.position(n);
    if (p == 0)
      stop({free_num("***ERROR found for BAS combination : ", b),
            free_num(std::string("   ") + what + " is referenced but not found : ", n)});
    return p;
  }

  void complex_wave(BasRow& r, int b, int n, int type, const char* what) {
    r.wave = 1;
    if (type != TYPE_ORDINARY)
      stop({free_num("***ERROR found for BAS combination : ", b),
            free_num(std::string("   ") + what +
                         " is referenced in a BASCO statement as R-wave or I-wave ",
                     n),
            free_text("   but is defined in analysis as a complex wave")});
  }

  // Checks combination b (row position at), which the caller has put on the path as entry
  // `depth`; returns its height.
  int check(int b, int at) {
    if (at < 0) stop({(FreeLine() << " ***ERROR : BAS " << b << " referenced, is not defined !").s});
    BasRow& row = table.at(at);
    int h = 1;
    for (int t = row.first; t <= row.last; ++t) {
      const BasTerm& term = terms(t);
      const int n = term.number(), type = term.type();
      switch (term.kind()) {
        case KIND_ILC:
          if (n < 1 || inplc_first(n) == 0)
            stop({free_num(" ***ERROR found for BAS combination No. : ", b),
                  free_num("    ILC referenced but not found :        ", n)});
          type_rule(row, type);
          break;
        case KIND_OLC: {
          if (olcs.count() == 0) {
            // Stopped on after the walk, once the restart terms are checked: a run without
            // the in-house analysis has neither the T-file's load cases nor the STEP files.
            if (table.missing_olc.bas == 0) table.missing_olc = {b, n};
            break;
          }
          const int p = olc_position(b, n, "OLC");
          if (olcs.wave(p) >= 1) complex_wave(row, b, n, type, "OLC");
          else type_rule(row, type);
          break;
        }
        case KIND_ELC: {
          if (rerov_count == 0)
            stop({" ***ERROR : ELC is referenced in a BASCO statement,but",
                  "            ELC is not available, need REROV and LORES data"});
          if (olcs.count() == 0)
            stop({" ***ERROR : ELC is referenced in a BASCO statement, but",
                  "            OLC/ELC are not available !"});
          const int p = olc_position(b, n, "ELC");
          row.elc = 1;
          if (olcs.wave(p) >= 1) complex_wave(row, b, n, type, "ELC");
          else type_rule(row, type);
          break;
        }
        case KIND_BAS:
          h = std::max(h, 1 + nested(b, row, n));
          break;
        case KIND_PLC: {
          int id = n;
          TELAY_CHE(id);
          if (id < 0)
            stop({free_num(" ***ERROR found for BAS combination : ", b),
                  free_num("    PLC referenced but not found    : ", n)});
          break;
        }
        case KIND_BLC: {
          int id = n;
          BRSEC_CHE(id);
          if (id == 0)
            stop({free_num(" ***ERROR found for BAS combination : ", b),
                  free_num("    BLC referenced but not found    : ", n)});
          type_rule(row, type);
          break;
        }
        case KIND_RESTART:  // not checked; the first is kept
          if (row.restart == 0) row.restart = t;
          break;
        default:
          break;
      }
    }
    return h;
  }

  // The term BAS=n of combination b (entry `depth` of the path, its row `row`); returns the
  // height of n. The flags of n pass to b; b passes them on when it returns, so every
  // combination on the path has them in the end.
  int nested(int b, BasRow& row, int n) {
    for (int k = 1; k <= depth; ++k) {
      if (path[static_cast<std::size_t>(k)] != n) continue;
      path[static_cast<std::size_t>(depth + 1)] = n;
      chain_stop(" ***ERROR found for BAS combination : ", n, "    reference  itself !");
    }
    if (depth == kMaxDepth) {
      path[static_cast<std::size_t>(depth + 1)] = n;
      chain_stop(" ***ERROR found for BAS combination : ", b, "    too many levels, max = 15 !");
    }
    const int at = table.position(n);
    int h = 0;
    if (at >= 0 && done[static_cast<std::size_t>(at)] &&
        depth + height[static_cast<std::size_t>(at)] <= kMaxDepth) {
      h = height[static_cast<std::size_t>(at)];
    } else {
      path[static_cast<std::size_t>(++depth)] = n;
      h = check(n, at);
      path[static_cast<std::size_t>(depth--)] = 0;
      finish(at, h);
    }
    const BasRow& from = table.at(at);
    row.elc |= from.elc;
    row.wave |= from.wave;
    row.fsfac |= from.fsfac;
    if (row.restart == 0) row.restart = from.restart;
    return h;
  }

  void finish(int at, int h) {
    done[static_cast<std::size_t>(at)] = 1;
    height[static_cast<std::size_t>(at)] = h;
  }
};

}  // namespace

void BASCO_CRE() {
  BASCO_BUILD();
  BASCO_OLC_CHE();
}

void BASCO_OLC_CHE() {
  const BasTable::MissingOlc m = BAS_TAB().missing_olc;
  if (m.bas == 0) return;
  stop({"***ERROR : OLC referenced in a BASCO statement", "           OLC are not available !",
        "           BASCO ID=" + std::to_string(m.bas) + " names OLC=" + std::to_string(m.olc) +
            ", and this run has no OLC load cases: give them",
        "           with LOADC LC= after RFILE, or attach a stored analysis with OLCFI OF="});
}

void BASCO_BUILD() {
  BasTable& table = BAS_TAB();
  table.clear();
  const StatTable<BasTerm>& terms = basco_terms();
  // The rows: each combination's terms must stand in one block of the list.
  int previous = 0;
  BasRow* current = nullptr;
  for (int k = 1; k <= terms.count(); ++k) {
    const int id = terms(k).id();
    if (id == previous) {
      current->last = k;
      continue;
    }
    if (table.row(id) != nullptr)
      stop({free_num(" ***ERROR found for BAS combination :", id),
            free_text("    all data for one BAS must be given in one block !")});
    current = &table.add_row(id);
    current->first = current->last = k;
    previous = id;
  }
  if (table.size() == 0) return;

  Walk w(terms, table, OLC_LIST(), rerov_table().count());
  std::vector<int32_t> order(table.ids().begin(), table.ids().end());
  std::sort(order.begin(), order.end());
  for (const int b : order) {
    const int at = table.position(b);
    if (w.done[static_cast<std::size_t>(at)]) continue;  // walked inside another
    w.depth = 1;
    w.path[1] = b;
    const int h = w.check(b, at);
    w.path[1] = 0;
    w.depth = 0;
    w.finish(at, h);
  }
}

namespace {

std::string restart_term_text(const BasTerm& t) {
  return "RESTART=" + std::to_string(t.number()) + " CS=" + std::to_string(t.step());
}

}  // namespace

void BASCO_RESTART_CHE(bool step_files_read, std::string_view road) {
  const StatTable<BasTerm>& terms = basco_terms();
  bool any = false;
  for (int t = 1; t <= terms.count() && !any; ++t) any = terms(t).kind() == KIND_RESTART;
  if (!any) return;
  std::unordered_set<int> checked;
  for (const DecasRec& d : decas_table()) {
    if (d.word_i(DecasRec::kKind) != KIND_BAS) continue;
    // The fatigue cases of a combination are made apart from its design cases and take no
    // stored stage on any road.
    const bool fatigue = d.word_i(DecasRec::kLimit) == 5;
    d.each_id([&](int b) {
      if (!checked.insert(fatigue ? -b : b).second) return;
      const BasRow* row = BAS_TAB().row(b);
      if (!row) return;
      const std::string designed = (fatigue ? "DECAS LS=FLS BAS=" : "DECAS BAS=") + std::to_string(b);
      for (int t = row->first; t <= row->last && t <= terms.count(); ++t) {
        const BasTerm& term = terms(t);
        if (term.kind() == KIND_RESTART) {
          const std::string head = " ***ERROR : BASCO ID=" + std::to_string(b) + " holds the restart term " +
                                   restart_term_text(term) + ", designed by " + designed + ",";
          if (fatigue)
            stop({head, "            but the fatigue design cases (LS=FLS) take no stored stage: design the",
                  "            combination in another limit state, or leave the term out of it"});
          if (term.step() <= 0)
            stop({head, "            but the term names no construction stage: give CS= the stage whose",
                  "            STEP file holds the step combination that RESTART= names"});
          if (!step_files_read)
            stop({head, "            but this run does not read the STEP files: the stored stage would enter",
                  "            the design as forces of 0. A restart needs the linear in-house analysis:",
                  "            RFILE TFI=, NONLI FEA=VAV, NSR=0 (" + std::string(road) + ")"});
        } else if (term.kind() == KIND_BAS) {
          const BasRow* nested = BAS_TAB().row(term.number());
          const int r = nested ? nested->restart : 0;
          if (r == 0) continue;
          const BasTerm& inner = terms(r);
          stop({" ***ERROR : BASCO ID=" + std::to_string(inner.id()) + " holds the restart term " +
                    restart_term_text(inner) + ", designed by " + designed + " through BAS=" +
                    std::to_string(term.number()) + ",",
                "            but a restart term enters only the design cases of the BAS combination",
                "            that holds it: give it in BASCO ID=" + std::to_string(b) +
                    " itself (with the linear in-house analysis)"});
        }
      }
    });
  }
}

}  // namespace ktr
