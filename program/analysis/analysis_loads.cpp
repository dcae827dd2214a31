// GENER_APP, LCASE_APP, LCFAC_EXT and LCOMB_CRE.
#include "program/analysis/analysis_loads.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/edit.h"
#include "program/analysis/analysis_model.h"
#include "program/analysis/model_pre.h"
#include "program/analysis/scqs.h"
#include "program/analysis/cards.h"
#include "program/feresults/fe_cards.h"
#include "program/feresults/loadc.h"
#include "program/loadcases/accounts.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/femodel/solver_arrays.h"
#include "program/solver/solver_services.h"
#include "program/solver/gload.h"

namespace ktr {

namespace {

constexpr int LOADC_VALUES = 4 * LOADC_SEC_CARDS;

void copy_records(CardFileId from, CardFileId to, std::string_view loc) {
  Card c;
  const int n = card_count(from);
  for (int r = 1; r <= n; ++r) {
    card_read(from, r, c, loc);
    card_append(to, c, loc);
  }
}

// The combined cards of one LCASE.NLI record.
class Combiner {
 public:
  Combiner(std::string_view loc) : loc_(loc), v_(LOADC_VAL()) {}

  // V(k), 1-based; a place beyond the buffer stops the run naming the record.
  double& V(int k) {
    if (k < 1 || k > LOADC_VALUES) beyond(k);
    return v_[static_cast<std::size_t>(k - 1)];
  }
  void head(const Card& h, long long rec) {
    head_ = h;
    rec_ = rec;
  }
  void write_head() { card_append(CARD_LCOMB, head_, loc_); }
  void write_values(int k) {
    Card c;
    for (int f = 0; f < 4; ++f) c.set_field(f + 1, V(k + f));
    card_append(CARD_LCOMB, c, loc_);
  }
  void clear_h3() {
    double h3 = 0.0;
    if (head_.field(3, h3) && card_nint(h3) > 0) head_.set_field(3, 0.0);
  }
  Card& card() { return head_; }

 private:
  [[noreturn]] void beyond(int k) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR : the ") << plat::A(trimmed(head_.name())) << plat::A(" record No.")
                            << plat::I(9, rec_) << plat::A(" of LCASE.NLI needs value No.") << plat::I(4, k)
                            << plat::A(", beyond the") << plat::I(3, LOADC_VALUES)
                            << plat::A(" values of its continuation cards")).str());
    mb.set(3, " ", trimmed(head_.text()));
    mb.set(4, "    subr. LCOMB_CRE");
    ERROR_STOP(4);
  }

  std::string_view loc_;
  std::array<double, LOADC_VALUES>& v_;
  Card head_;
  long long rec_ = 0;
};

}  // namespace

void GENER_APP() {
  const std::string loc = analysis_label("GENER_APP");
  for (CardFileId f : {CARD_GNODE, CARD_GELMT, CARD_GELTH, CARD_GELRE, CARD_BNBCD, CARD_MISOS, CARD_BNDOF}) {
    if (f == CARD_MISOS) analysis_model().misos_in_gener = card_count(CARD_GENER);
    copy_records(f, CARD_GENER, loc);
  }
}

void LCASE_APP() {
  const std::string loc = analysis_label("LCASE_APP");
  card_count(CARD_LCASE) = 0;
  for (CardFileId f : {CARD_BEIST, CARD_BELLO, CARD_BEUSL, CARD_BGRAV, CARD_BNACL, CARD_BNDIS, CARD_BNLOD, CARD_BRIGA})
    copy_records(f, CARD_LCASE, loc);
}

void LCFAC_EXT(int idc) {
  design_case_current(idc);
  const DeprEntry& d = DEPR_ARR()[static_cast<std::size_t>(idc - 1)];
  std::array<double, ANALYSIS_LOAD_CASES> re{}, im{};
  std::array<std::int32_t, ANALYSIS_LOAD_CASES> flag{};
  BASCO_LCF(d.int_at(104), d.int_at(120), d.int_at(144), ANALYSIS_LOAD_CASES, re, im, flag);
  SolverArrays& ar = YQ_ARRAYS();
  ar.FLAG.assign(flag.begin(), flag.end());
  ar.RFAC.resize(ANALYSIS_LOAD_CASES);
  ar.IFAC.resize(ANALYSIS_LOAD_CASES);
  for (std::size_t a = 0; a < ANALYSIS_LOAD_CASES; ++a) {
    ar.RFAC[a] = static_cast<float>(re[a]);
    ar.IFAC[a] = static_cast<float>(im[a]);
  }
}

void LCOMB_CRE(int idc) {
  LCFAC_EXT(idc);
  LCOMB_FROM_FACTORS();
}

void LCOMB_FROM_FACTORS() {
  const std::string loc = analysis_label("LCOMB_CRE");
  const SolverArrays& ar = YQ_ARRAYS();
  const int lcase_unit = card_file(CARD_LCASE).unit;
  const int nlcase = card_count(CARD_LCASE);
  const int highest = olc_counters().largest_alc;
  card_count(CARD_LCOMB) = 0;
  Combiner b(loc);
  std::array<double, LOADC_VALUES>& values = LOADC_VAL();
  Card h;
  int i = 1;
  while (i <= nlcase) {
    card_read(CARD_LCASE, i, h, loc);
    const long long rec = i;
    b.head(h, rec);
    double h1 = 0.0;
    if (!h.field(1, h1)) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : the load case of the ") << plat::A(trimmed(h.name()))
                              << plat::A(" record No.") << plat::I(9, rec) << plat::A(" of LCASE.NLI is not a number")).str());
      mb.set(3, " ", trimmed(h.text()));
      ERROR_STOP(3);
    }
    const int lc = card_nint(h1);
    values.fill(0.0);
    const int first = i;
    LOADC_SEC(lcase_unit, nlcase, i);
    const int cards = i - first;
    ++i;
    if (lc < 1 || lc > highest || ALC_COLUMN(lc) == 0) continue;
    if (lc > ANALYSIS_LOAD_CASES || static_cast<std::size_t>(lc) > ar.RFAC.size()) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR : load case No.") << plat::I(6, lc) << plat::A(" of the ")
                              << plat::A(trimmed(h.name())) << plat::A(" record No.") << plat::I(9, rec)
                              << plat::A(" of LCASE.NLI is above the highest analysis load case,")
                              << plat::I(5, ANALYSIS_LOAD_CASES)).str());
      mb.set(3, " ", trimmed(h.text()));
      ERROR_STOP(3);
    }
    const double r = ar.RFAC[static_cast<std::size_t>(lc - 1)], m = ar.IFAC[static_cast<std::size_t>(lc - 1)];
    b.card().set_field(1, 1.0);
    const CardKind kind = card_kind(h);
    const int n = card_nint(b.V(2));
    switch (kind) {
      case CardKind::beiste:
        b.write_head();
        b.V(4) = r * b.V(4);
        b.write_values(1);
        for (int j = 2; j <= cards; ++j) {
          for (int k = 4 * j - 3; k <= 4 * j; ++k) b.V(k) = r * b.V(k);
          b.write_values(4 * j - 3);
        }
        break;
      case CardKind::bello2:
        b.clear_h3();
        b.write_head();
        b.write_values(1);
        for (int k = 1; k <= n; ++k) {
          b.V(k + 1) = r * b.V(k + 5) + m * b.V(k + 5 + n);
          b.V(k + 5 + n) = 0.0;
        }
        b.write_values(1);
        for (int c = 0; c < n / 4; ++c) b.write_values(5 + 4 * c);
        break;
      case CardKind::beuslo:
        b.clear_h3();
        b.write_head();
        b.write_values(1);
        for (int k = 1; k <= n; ++k) {
          b.V(k) = r * b.V(k + 4) + m * b.V(k + 4 + n);
          b.V(k + 4 + n) = 0.0;
        }
        for (int c = 0; n > 0 && c < (n + 3) / 4; ++c) b.write_values(1 + 4 * c);
        break;
      case CardKind::bgrav:
        // Gravity is written as given, whatever the factors.
        b.write_head();
        b.write_values(1);
        break;
      case CardKind::bnload:
      case CardKind::bndispl:
      case CardKind::bnacclo:
        b.clear_h3();
        b.write_head();
        for (int k = 1; k <= n; ++k) {
          b.V(k + 2) = r * b.V(k + 2) + m * b.V(k + 2 + n);
          b.V(k + 2 + n) = 0.0;
        }
        b.write_values(1);
        for (int c = 0; n > 2 && c < (n + 1) / 4; ++c) b.write_values(5 + 4 * c);
        break;
      case CardKind::brigac: {
        b.clear_h3();
        b.write_head();
        b.write_values(1);
        std::array<double, 6> cmb{};
        for (int k = 0; k < 6; ++k) cmb[static_cast<std::size_t>(k)] = r * b.V(5 + k) + m * b.V(11 + k);
        for (int k = 0; k < 6; ++k) b.V(1 + k) = cmb[static_cast<std::size_t>(k)];
        b.V(7) = 0.0;
        b.V(8) = 0.0;
        b.write_values(1);
        b.write_values(5);
        break;
      }
      default: break;   // not a load record
    }
  }
}

}  // namespace ktr
