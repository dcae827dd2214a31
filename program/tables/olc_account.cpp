/*
 * Prints, for the selected sections, which load cases enter each selected BAS combination and with
 * what factors, and on request the section forces these factors give. TABLE_OC walks sections,
 * combinations, version letters and wave phases, and runs one account for each valid mix. An
 * account first calls BASCO_ACC and BASCO_OLCF, then reads the factor arrays and the shared
 * basco_account() to print its rows. If the request asks for forces, the same arrays go on to
 * TABLE_OC_FM, which reads basco_account() again, so it must run before the next combination is
 * worked out. Rows are built in the shared line table_row(), which is therefore cleared before
 * each one.
 */
#include "program/tables/olc_account.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "program/feresults/olc_list.h"
#include "program/loadcases/accounts.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/inplc.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/run/messages.h"
#include "program/tables/combination_accounts.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr::tables {

namespace {

// Compares the eight components with the first one, not with their neighbours, within an absolute
// 1e-6: 1.0 and 1.0000005 count as equal, 1.0 and 1.00001 do not.
bool all_equal(const double* v) {
  for (int k = 1; k < 8; ++k)
    if (std::fabs(v[k] - v[0]) > 1.0e-6) return false;
  return true;
}

double largest_abs(const double* v) {
  double m = 0.0;
  for (int k = 0; k < 8; ++k) m = std::max(m, std::fabs(v[k]));
  return m;
}

// Values of entry[1] in the account's lilc. TABLE_OC_FM tests the same codes as plain 1, 5 and 6,
// so a change here must be made there too.
constexpr int kKindIlc = 1, kKindPlc = 5, kKindBlc = 6;

}  // namespace

// The phase is printed for wave combinations only. The two wave texts differ by one character
// before the colon, and the blanks after it make up for that (12 + 1 against 11 + 2), so the phase
// number ends in the same column.
std::string oc_account_heading(bool elc, bool wave, const std::string& label, int phase) {
  plat::Line l;
  if (wave) {
    l << plat::A("BAS combination: ") << plat::A(label, 8) << plat::A(elc ? "\twave phase :" : "\twave phase:")
      << plat::X(elc ? 1 : 2) << plat::I(3, phase);
  } else {
    l << plat::A(elc ? "BAS combination: " : "BAS combination : ") << plat::A(label, 8);
  }
  return l.str();
}

// Appends to a line that already holds its label. A single value in the row stands for all eight
// components; eight values appear as soon as one differs from the first.
void put_oc_values(plat::Line& l, const double* v, bool exponent) {
  const int n = all_equal(v) ? 1 : 8;
  for (int k = 0; k < n; ++k) {
    if (exponent)
      l << plat::E(16, 6, v[k]);
    else
      l << plat::F(16, 6, v[k]);
  }
}

}  // namespace ktr::tables

namespace ktr {

using namespace tables;

void TABLE_OC(int& request) {
  // With a request of 0 or less the current table request is used as it stands.
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  const TablePartCur& p = TABLE_PART_CUR();
  const OlcList& list = OLC_LIST();
  const int n = list.count();
  // Eight components per OLC, stored by list position and not by OLC number: position 3 starts at
  // index 16. The use flags u and bu hold one value per position.
  const std::size_t n8 = static_cast<std::size_t>(8 * n);
  std::vector<double> r, im, br, bi;
  std::vector<std::int32_t> u, bu;
  try {
    r.resize(n8);
    im.resize(n8);
    br.resize(n8);
    bi.resize(n8);
    u.resize(static_cast<std::size_t>(n));
    bu.resize(static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "TABLE_OC");
  }
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(3, "TABLE TAB=OC: OLC/ILC/PLC loadcase factors, forces & moments account for BAS/BLC-comb. ");
  MESS_PRI(3);
  const std::vector<BasSelection> bas = selected_bas(req);
  plat::Line& l = table_row();

  // Prints one combination for one version v and one phase. The buffers are shared by all calls
  // and not cleared here, so the rows rely on BASCO_OLCF setting them anew each time.
  auto account = [&](int q, const BasRow& row, const std::string& label, int v, int phase) {
    const bool elc = row.elc != 0, wave = row.wave != 0;
    mb.blank(1);
    mb.set(2, oc_account_heading(elc, wave, label, phase));
    mb.set(3, elc || wave ? "LOAD              FAC" : "LOAD                FAC");
    MESS_PRI(3);
    int level = 1;
    BASCO_ACC(level, q, phase);
    BASCO_OLCF(q, v, phase, r, im, u, br, bi, bu);
    const double threshold = elc ? 0.01 : 0.001;
    for (int pos = 1; pos <= n; ++pos) {
      if (u[static_cast<std::size_t>(pos - 1)] <= 0) continue;
      const double* rv = r.data() + 8 * (pos - 1);
      const double* iv = im.data() + 8 * (pos - 1);
      const std::string olc = bas_text(list.number(pos), 6, '\0');
      if (wave && list.wave(pos) >= 1) {
        double sum[8];
        for (int k = 0; k < 8; ++k) sum[k] = rv[k] + iv[k];
        const double m = largest_abs(sum);
        // REAL and IMAG share one format, chosen from the largest sum of both parts. A largest sum
        // of 0.0004 switches both rows to exponent form, while an exact zero stays in fixed form.
        const bool exponent = m > 0.0 && m < threshold;
        l.clear();
        l << plat::A("REAL") << plat::A(olc, 8);
        put_oc_values(l, rv, exponent);
        table_set(1, l);
        l.clear();
        l << plat::A("IMAG") << plat::A(olc, 8);
        put_oc_values(l, iv, exponent);
        table_set(2, l);
        MESS_PRI(2);
      } else {
        double v8[8];
        // In a wave combination an OLC that is not itself a wave case gets one factor, the sum of
        // both parts: 0.6 and 0.15 print as 0.75.
        for (int k = 0; k < 8; ++k) v8[k] = wave ? rv[k] + iv[k] : rv[k];
        l.clear();
        l << plat::A("OLC") << plat::A(olc, 8) << plat::X(1);
        put_oc_values(l, v8, false);
        table_print(l);
      }
    }
    const IlcAccount& a = basco_account();
    bool blc = false;
    for (int e = 0; e < a.count; ++e) {
      const auto& entry = a.lilc[static_cast<std::size_t>(e)];
      if (entry[1] == kKindBlc) blc = true;
      if (entry[1] != kKindIlc && entry[1] != kKindPlc) continue;
      // Unless entry[2] is 8, the first component alone is printed.
      const int ncomp = entry[2] == 8 ? 8 : 1;
      l.clear();
      l << plat::A(entry[1] == kKindIlc ? "ILC" : "PLC") << plat::A(bas_text(entry[0], 6, '\0'), 8) << plat::X(1);
      for (int k = 0; k < ncomp; ++k) {
        const std::size_t e8 = static_cast<std::size_t>(e);
        l << plat::F(16, 6, static_cast<double>(a.filc[e8][static_cast<std::size_t>(k)] + a.fiic[e8][static_cast<std::size_t>(k)]));
      }
      table_print(l);
    }
    // BOLC rows follow only if the account held a BLC entry, which the loop above notes but does
    // not print itself.
    if (blc) {
      for (int pos = 1; pos <= n; ++pos) {
        if (bu[static_cast<std::size_t>(pos - 1)] <= 0) continue;
        const double* bv = br.data() + 8 * (pos - 1);
        const double m = largest_abs(bv);
        l.clear();
        l << plat::A("BOLC") << plat::A(bas_text(list.number(pos), 5, '\0'), 8);
        if (!(m > 0.0 && m < 0.001)) l << plat::X(1);
        put_oc_values(l, bv, false);
        table_print(l);
      }
    }
    if (req.fm > 0) TABLE_OC_FM(r, im, u, br, bi, bu);
  };

  for (int fs = p.f_first; fs <= p.f_last; ++fs)
    for (int hs = p.h_first; hs <= p.h_last; ++hs) {
      OlcSection sec;
      olc_source().section_pfh(p.name.view(), fs, hs, "TABLE_OC", sec);
      // Both checks come before the PART line is printed, so a skipped section leaves no empty
      // heading.
      if (sec.kind <= 0) continue;
      int index = -1;
      GET_DSEC_IND(p.name.view(), fs, hs, index);
      if (index <= 0) continue;
      GET_DSEC(index, "TABLE_OC");
      mb.blank(1);
      l.clear();
      l << plat::A("PART: ") << plat::A(p.name.raw(), 8) << plat::A("  FS:") << plat::I(4, fs) << plat::A("  HS:")
        << plat::I(4, hs);
      mb.set(2, l.str());
      MESS_PRI(2);
      for (const BasSelection& b : bas) {
        const BasRow* row = BAS_TAB().row(b.number);
        if (row == nullptr || row->first <= 0) continue;
        // Without ELC the string holds one null character, so the loop below still runs once, with
        // no letter and version 0.
        std::string letters = row->elc != 0 ? version_letters(b.letters) : std::string(1, '\0');
        for (char c : letters) {
          const std::string label = bas_text(b.number, 5, c);
          // Letter A (code 65) gives version 1, B gives 2.
          const int v = c == '\0' ? 0 : c - 64;
          if (row->wave != 0) {
            for (int k = 0; k < req.pha_count; ++k) account(b.number, *row, label, v, req.pha[k]);
          } else {
            account(b.number, *row, label, v, 0);
          }
        }
      }
    }
  MESS_SEP();
}

// The spans must hold eight values per list position, laid out as in TABLE_OC; only the lengths of
// the use flags are checked.
void TABLE_OC_FM(std::span<const double> real, std::span<const double> imag, std::span<const std::int32_t> use,
                 std::span<const double> blc, std::span<const double> blc_sin, std::span<const std::int32_t> blc_use) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "Shell section forces & moments account (forces and moments incl. factors) : ");
  mb.set(3, "LOAD             N1        N2       N12        M1        M2       M12        V1        V2 ");
  MESS_PRI(3);
  float sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const OlcList& list = OLC_LIST();
  OlcSource& src = olc_source();
  plat::Line& l = table_row();
  // Each row also adds to the total, so a load must be passed here exactly once. The sum takes the
  // values before rounding: three rows of 0.4 print as 0, yet SUM shows 1.
  auto row = [&](std::string_view kind, const std::string& label, const float f[8]) {
    l.clear();
    l << plat::A(kind) << plat::A(label, static_cast<int>(label.size())) << plat::X(1);
    for (int k = 0; k < 8; ++k) {
      sum[k] += f[k];
      l << plat::F(10, 0, f[k]);
    }
    table_print(l);
  };
  // The fixed width keeps the force columns aligned: kind 3 + label 5 + blank 1 = 9 characters,
  // the same as SUM with its 6 blanks.
  auto label5 = [](int number) {
    std::string s = tables::bas_text(number, 5, '\0');
    s.resize(5, ' ');
    return s;
  };
  const int n = std::min(list.count(), static_cast<int>(use.size()));
  for (int pos = 1; pos <= n; ++pos) {
    if (use[static_cast<std::size_t>(pos - 1)] <= 0) continue;
    float fr[8], fi[8], f[8];
    src.olc_forces(list.number(pos), fr, fi);
    const std::size_t b = static_cast<std::size_t>(8 * (pos - 1));
    const bool complex = list.wave(pos) >= 1;
    for (int k = 0; k < 8; ++k) {
      const std::size_t j = b + static_cast<std::size_t>(k);
      // A wave case pairs real factor with real force and imaginary with imaginary; any other case
      // applies both factors to the real force. With factors 0.5 and 0.2 and forces 100 and 50,
      // the first gives 50 + 10 = 60, the second 100 * 0.7 = 70.
      f[k] = complex ? static_cast<float>(real[j] * fr[k] + imag[j] * fi[k])
                     : static_cast<float>(fr[k] * (real[j] + imag[j]));
    }
    row("OLC", label5(list.number(pos)), f);
  }
  const IlcAccount& a = basco_account();
  bool with_blc = false;
  for (int e = 0; e < a.count; ++e) {
    const std::size_t e8 = static_cast<std::size_t>(e);
    const auto& entry = a.lilc[e8];
    if (entry[1] == 6) with_blc = true;
    if (entry[1] != 1 && entry[1] != 5) continue;
    std::array<float, 8> unit{};
    if (entry[1] == 1)
      INPLC_RET(entry[0], unit);
    else
      TELAY_FOR(entry[0], unit);
    float f[8];
    for (int k = 0; k < 8; ++k) {
      const std::size_t k8 = static_cast<std::size_t>(k);
      // Unit forces of the ILC or PLC times the sum of its two account factors, for all eight
      // components whatever entry[2] says.
      f[k] = unit[k8] * (a.filc[e8][k8] + a.fiic[e8][k8]);
    }
    row(entry[1] == 1 ? "ILC" : "PLC", label5(entry[0]), f);
  }
  if (with_blc) {
    const int nb = std::min(list.count(), static_cast<int>(blc_use.size()));
    for (int pos = 1; pos <= nb; ++pos) {
      if (blc_use[static_cast<std::size_t>(pos - 1)] <= 0) continue;
      float fr[8], fi[8], f[8];
      src.olc_forces(list.number(pos), fr, fi);
      const std::size_t b = static_cast<std::size_t>(8 * (pos - 1));
      for (int k = 0; k < 8; ++k) {
        const std::size_t j = b + static_cast<std::size_t>(k);
        f[k] = static_cast<float>(fr[k] * (blc[j] + blc_sin[j]));
      }
      // BOLC is one letter longer than OLC, so its label is cut to four characters to stay at 9 in
      // all.
      row("BOLC", label5(list.number(pos)).substr(0, 4), f);
    }
  }
  l.clear();
  l << plat::A("SUM") << plat::X(6);
  for (float v : sum) l << plat::F(10, 0, v);
  table_print(l);
}

}  // namespace ktr
