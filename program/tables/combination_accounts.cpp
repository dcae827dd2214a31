/*
 * Prints the tables that show how BAS combinations are made up: their factors, the forces of each
 * load case and the load resultants. A table request is expanded into combination numbers, each
 * number into passes by version letter, and wave combinations further into phases. The section
 * tables first look up each section in the OLC-files and pass over those that are absent. Output
 * goes through the shared message buffer and table row, so each block must be printed before the
 * next is filled. TABLE_BAS differs in that it prints one combination, taken from a design result
 * entry, for the current section.
 */
#include "program/tables/combination_accounts.h"

#include <array>
#include <cmath>

#include "program/loadcases/accounts.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/rerov.h"
#include "program/feresults/olc_list.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"

namespace ktr::tables {

namespace {

constexpr std::string_view kBcHeading =
    "LOAD            FAC         N1      N2     N12      M1      M2     M12      V1      V2";
constexpr std::string_view kBasHeading =
    "LOAD           FAC          N1      N2     N12      M1      M2     M12      V1      V2";
constexpr std::string_view kForceHeading =
    " loadcase         N1        N2       N12        M1        M2       M12        V1        V2";

void print1(std::string_view s) { table_print(s); }

void blank_lines(int n) {
  for (int k = 1; k <= n; ++k) mess_buf().blank(k);
  MESS_PRI(n);
}

std::string part_line(std::string_view lead, std::string_view part8, std::string_view fs_text, int fs,
                      std::string_view hs_text, int hs) {
  plat::Line l;
  l << plat::A(lead) << plat::A(part8, 8) << plat::A(fs_text) << plat::I(4, fs) << plat::A(hs_text) << plat::I(4, hs);
  return l.str();
}

// The section (part, F, H) of the OLC-files, when it exists.
bool olc_section(std::string_view part, int fs, int hs, std::string_view label) {
  // A section counts only if it is found and its kind is positive. TABLE_BAS calls this without
  // using the answer, so the lookup must stay a real call to the source there.
  OlcSection sec;
  const int n = olc_source().section_pfh(part, fs, hs, label, sec);
  return n > 0 && sec.kind > 0;
}

// Passes of one selected number: (BAS text, version number) per letter, or one pass without
// a letter when the list is empty (BC, which also takes a single letter in one pass).
struct Pass {
  // Version is the position of the letter in the alphabet, 1 for A, and 0 for a pass without a
  // letter.
  std::string text;
  int version = 0;
};
std::vector<Pass> passes(const BasSelection& b, int width, bool pass_without_letter) {
  // Number 12 with letters A and C gives "12:A" with version 1 and "12:C" with version 3. With no
  // letters at all the result is one plain pass for TABLE_BC and an empty list for the tables that
  // ask for letters.
  const std::string letters = version_letters(b.letters);
  std::vector<Pass> out;
  if (letters.empty()) {
    if (pass_without_letter) out.push_back({bas_text(b.number, width, '\0'), 0});
    return out;
  }
  for (char c : letters) out.push_back({bas_text(b.number, width, c), c - 64});
  return out;
}

}  // namespace

std::vector<BasSelection> selected_bas(const TableRequest& req) {
  std::vector<BasSelection> out;
  for (int e = 0; e < req.lc_count && e < TABLE_LC_MAX; ++e) {
    const TableLcEntry& entry = req.lc[e];
    for (int t = 0; t < entry.count && t < TABLE_TRIPLETS_MAX; ++t) {
      const Range& r = entry.triplets[t];
      // A zero step is skipped because the count below divides by it.
      if (r.step == 0) continue;
      // From 10 to 18 with step 5 gives (18-10+5)/5=2, that is 10 and 15; the end is included only
      // when a step lands on it. A step pointing away from the end gives a count of zero or less
      // and selects nothing. The sum is formed in 64 bits so that wide ranges do not overflow.
      const long long n = (static_cast<long long>(r.to) - r.from + r.step) / r.step;
      for (long long k = 0; k < n; ++k)
        out.push_back({static_cast<int>(r.from + k * r.step), entry.letters.view()});
    }
  }
  return out;
}

std::string version_letters(std::string_view entry_letters) {
  // Letters written in the request take precedence, with blanks removed. Only when none are left
  // are the letters of the REROV table used, where 3 becomes C. Order and repeats are kept, so a
  // repeated letter is printed twice.
  std::string out;
  for (char c : entry_letters)
    if (c != ' ') out.push_back(c);
  if (!out.empty()) return out;
  for (const RerovRec& r : rerov_table())
    if (r.letter >= 1 && r.letter <= 26) out.push_back(static_cast<char>(64 + r.letter));
  return out;
}

std::string bas_text(int number, int w, char letter) {
  plat::Line l;
  l << plat::I(w, number);
  std::string s = l.str();
  // The number is edited to width w and then moved to the left, so the letter follows it directly,
  // as in "12:A".
  const std::size_t first = s.find_first_not_of(' ');
  s = first == std::string::npos ? std::string() : s.substr(first);
  if (letter != '\0') {
    s.push_back(':');
    s.push_back(letter);
  }
  return s;
}

std::string wave_title(const std::string& text, int phase) {
  plat::Line l;
  l << plat::A("BAS combination: ") << plat::A(text, 8) << plat::A("\twave phase:") << plat::X(2) << plat::I(3, phase);
  return l.str();
}

void put_factor_group(plat::Line& l, const double* values, const double* shape) {
  // One value is printed when all eight entries of shape agree with the first within 1.0e-6,
  // otherwise all eight. Shape is separate from values so that an IMAG line gets the same number
  // of columns as its REAL line.
  bool same = true;
  for (int k = 1; k < 8; ++k)
    if (std::fabs(shape[k] - shape[0]) > 1.0e-6) same = false;
  const int n = same ? 1 : 8;
  for (int k = 0; k < n; ++k) l << plat::F(10, 3, values[k]);
}

}  // namespace ktr::tables

namespace ktr {

using namespace tables;

void TABLE_BC(int& request) {
  // A positive number makes that request current, and this must happen before the request is read.
  // Zero or a negative number prints the request that is current already.
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  const TablePartCur& p = TABLE_PART_CUR();
  blank_lines(2);
  print1("TABLE TAB=BC: BAS factors, forces & moments account (forces and moments incl. factors)");
  if (!olc_source().present()) {
    mess_buf().blank(1);
    mess_buf().set(2, "TABLE TAB=BC cannot be created because no OLC-file is found");
    MESS_PRI(2);
    MESS_SEP();
    return;
  }
  const std::vector<BasSelection> bas = selected_bas(req);
  for (int fs = p.f_first; fs <= p.f_last; ++fs)
    for (int hs = p.h_first; hs <= p.h_last; ++hs) {
      if (!olc_section(p.name.view(), fs, hs, "TABLE_BC")) continue;
      mess_buf().blank(1);
      mess_buf().set(2, part_line("PART : ", p.name.raw(), "  FS : ", fs, "  HS : ", hs));
      MESS_PRI(2);
      for (const BasSelection& b : bas) {
        const BasRow* row = BAS_TAB().row(b.number);
        // A combination that is not defined is left out without a message.
        if (row == nullptr || row->first <= 0) continue;
        for (const Pass& pass : passes(b, 8, true)) {
          if (row->wave != 0) {
            // A wave combination is printed once for each requested phase, so without phases in
            // the request it prints nothing.
            for (int k = 0; k < req.pha_count; ++k) {
              mess_buf().blank(1);
              mess_buf().set(2, wave_title(pass.text, req.pha[k]));
              mess_buf().set(3, kBcHeading);
              MESS_PRI(3);
              BASCO_PRI(b.number, pass.version, req.pha[k]);
            }
          } else {
            mess_buf().blank(1);
            mess_buf().set(2, "BAS combination: ", pass.text);
            mess_buf().set(3, kBcHeading);
            MESS_PRI(3);
            // The phase -1 is passed for a combination without waves, where real phases come from
            // the request.
            BASCO_PRI(b.number, pass.version, -1);
          }
        }
      }
    }
  MESS_SEP();
}

void TABLE_EC(int& request) {
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  const TablePartCur& p = TABLE_PART_CUR();
  blank_lines(2);
  print1("TABLE TAB=EC: OLC/ELC factors,forces & moments account");
  OlcSource& src = olc_source();
  if (!src.present()) {
    mess_buf().blank(1);
    mess_buf().set(2, "TABLE TAB=EC cannot be printed because no OLC-file is found");
    MESS_PRI(2);
    return;
  }
  const std::vector<BasSelection> bas = selected_bas(req);
  const OlcList& list = OLC_LIST();
  const int n = list.count();
  // Each OLC has 16 factors, eight for the OLC itself and eight for its ELC part, and two flags.
  // For the second OLC and its ELC part the factors start at 16+8=24 and the flag is at index 3.
  std::vector<double> re(static_cast<std::size_t>(16 * n)), im(re.size());
  std::vector<std::int32_t> flags(static_cast<std::size_t>(2 * n));
  plat::Line& l = table_row();
  auto at = [&](std::vector<double>& v, int pos, int k) { return v.data() + 16 * (pos - 1) + k; };

  // The OLC and ELC factor lines (wave: REAL and IMAG lines) and with FM= the force rows.
  auto account = [&](const Pass& pass, int bas_number, int phase, bool wave) {
    // Refills the same factor and flag arrays for every pass, so they hold one combination and
    // phase at a time. Load cases with a zero flag are left out of both the factor lines and the
    // force rows.
    BASCO_ELCF(bas_number, phase, re, im, flags);
    for (int q = 1; q <= n; ++q) {
      const int olc = list.number(q);
      for (int g = 0; g < 2; ++g) {
        if (flags[static_cast<std::size_t>(2 * (q - 1) + g)] == 0) continue;
        const double* rv = at(re, q, 8 * g);
        const double* iv = at(im, q, 8 * g);
        if (wave) {
          l.clear();
          l << plat::A("REAL") << plat::I(6, olc);
          put_factor_group(l, rv, rv);
          table_print(l);
          l.clear();
          l << plat::A("IMAG") << plat::I(6, olc);
          put_factor_group(l, iv, rv);
          table_print(l);
        } else {
          l.clear();
          l << plat::A(g == 0 ? "OLC " : "ELC ") << plat::I(6, olc);
          put_factor_group(l, rv, rv);
          table_print(l);
        }
      }
    }
    // The force account is printed only on request; the factor lines above always are.
    if (req.fm == 0) return;
    if (wave) {
      print1("OLC/ELC forces & moments account :");
    } else {
      mess_buf().blank(1);
      mess_buf().set(2, "OLC/ELC forces & moments account:");
      MESS_PRI(2);
    }
    print1(kForceHeading);
    double sum[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int q = 1; q <= n; ++q) {
      const int olc = list.number(q);
      // Tells whether the load case has wave forces, in which case its imaginary part takes part
      // in the product below.
      const bool complex = list.wave(q) >= 1;
      for (int g = 0; g < 2; ++g) {
        if (flags[static_cast<std::size_t>(2 * (q - 1) + g)] == 0) continue;
        const double* rv = at(re, q, 8 * g);
        const double* iv = at(im, q, 8 * g);
        float fr[8], fi[8];
        if (g == 0) {
          src.olc_forces(olc, fr, fi);
        } else {
          std::array<float, 16> e{};
          // The ELC forces depend on the version letter and belong to the section loaded by
          // GET_DSEC. Only the first eight of the 16 values are used, and fi stays unset here; it
          // is read below for OLC rows alone.
          OLC_FOR(olc, pass.version, e);
          for (int k = 0; k < 8; ++k) fr[k] = e[static_cast<std::size_t>(k)];
        }
        l.clear();
        l << plat::A(g == 0 ? "OLC " : "ELC ") << plat::I(6, olc);
        for (int k = 0; k < 8; ++k) {
          // With factors 0.8 and 0.6 and forces 100 and 50, a wave OLC gives 0.8*100+0.6*50=110.
          // In a wave combination an ELC row gives (0.8+0.6)*100=140, and an OLC without wave
          // forces gives 80.
          double v = rv[k] * fr[k];
          if (wave && g == 0 && complex) v += iv[k] * fi[k];
          if (wave && g == 1) v = (rv[k] + iv[k]) * fr[k];
          // The sum takes the unrounded values, so it can differ slightly from the sum of the
          // rows, which are printed without decimals.
          sum[k] += v;
          l << plat::F(10, 0, v);
        }
        table_print(l);
      }
    }
    l.clear();
    l << plat::A("SUM ") << plat::X(6);
    for (double v : sum) l << plat::F(10, 0, v);
    table_print(l);
  };

  for (int fs = p.f_first; fs <= p.f_last; ++fs)
    for (int hs = p.h_first; hs <= p.h_last; ++hs) {
      if (!olc_section(p.name.view(), fs, hs, "TABLE_EC")) continue;
      int index = -1;
      GET_DSEC_IND(p.name.view(), fs, hs, index);
      // The section must exist in the DEC-files as well as in the OLC-files. It is loaded before
      // the account, whose ELC forces need it.
      if (index <= 0) continue;
      GET_DSEC(index, "TABLE_EC");
      mess_buf().blank(1);
      mess_buf().set(2, part_line("PART: ", p.name.raw(), "  FS:", fs, "  HS:", hs));
      MESS_PRI(2);
      for (const BasSelection& b : bas) {
        const BasRow* row = BAS_TAB().row(b.number);
        if (row == nullptr || row->first <= 0) continue;
        // No pass is made without a letter, so if neither the request nor the REROV table gives
        // one, only the part line appears.
        for (const Pass& pass : passes(b, 8, false)) {
          if (row->wave != 0) {
            for (int k = 0; k < req.pha_count; ++k) {
              mess_buf().set(1, wave_title(pass.text, req.pha[k]));
              mess_buf().set(2, " loadcase  factor(s) :");
              MESS_PRI(2);
              account(pass, b.number, req.pha[k], true);
            }
          } else {
            mess_buf().set(1, "BAS combination: ", pass.text);
            mess_buf().set(2, " loadcase  factor");
            MESS_PRI(2);
            account(pass, b.number, 0, false);
          }
        }
      }
    }
  MESS_SEP();
}

void TABLE_LR(int& request) {
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  mess_buf().blank(1);
  mess_buf().set(2, "Table: Load Resultants for BAS combinations");
  mess_buf().set(3, "  BAS       PHA          R1          R2          R3          R4          R5          R6");
  MESS_PRI(3);
  plat::Line& l = table_row();
  auto row_of = [&](const std::string& text, bool with_phase, int phase, int bas, int version, int decimals,
                    bool defined) {
    // The zeros are what is printed for a combination that is not defined: unlike the section
    // tables, this one still gives it a row.
    std::array<float, 6> r{};
    if (defined) BASCO_LOR(bas, version, with_phase ? phase : 0, r);
    l.clear();
    l << plat::A(text, 9);
    if (with_phase)
      l << plat::I(6, phase);
    else
      l << plat::X(6);
    for (float v : r) l << plat::F(12, decimals, v);
    table_print(l);
  };
  for (const BasSelection& b : selected_bas(req)) {
    const BasRow* row = BAS_TAB().row(b.number);
    const bool defined = row != nullptr && row->first > 0;
    const bool wave = defined && row->wave != 0;
    // The test for a defined combination comes first because row may be null. Without an ELC part
    // the version makes no difference, so there is one row per phase, or a single one, printed
    // without decimals. With an ELC part there is a row for each letter and three decimals.
    if (!defined || row->elc == 0) {
      const std::string text = bas_text(b.number, 7, '\0');
      if (wave)
        for (int k = 0; k < req.pha_count; ++k) row_of(text, true, req.pha[k], b.number, 0, 0, defined);
      else
        row_of(text, false, 0, b.number, 0, 0, defined);
      continue;
    }
    for (const Pass& pass : passes(b, 7, false)) {
      if (wave)
        for (int k = 0; k < req.pha_count; ++k) row_of(pass.text, true, req.pha[k], b.number, pass.version, 3, true);
      else
        row_of(pass.text, false, 0, b.number, pass.version, 3, true);
    }
  }
  MESS_SEP();
}

void TABLE_BAS(int& idc) {
  const SectionCurRecord& sc = SECTION_CUR();
  const int fs = sc.f_section(), hs = sc.h_section();
  // Line 3 is the caller's heading (UR=MAX names the account it prints): two blank lines,
  // that heading and the part line.
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.blank(2);
  mb.set(4, part_line("PART : ", TABLE_PART_CUR().name.raw(), "  FS : ", fs, "  HS : ", hs));
  MESS_PRI(4);
  // The result is not needed; the call looks the section up in the OLC-files before BASCO_PRI
  // prints its account.
  olc_section(sc.part(), fs, hs, "TABLE_BAS");
  const DeprEntry& e = DEPR_ARR()[static_cast<std::size_t>(idc - 1)];
  const int phase = e.int_at(144);
  plat::Line& l = table_row();
  l << plat::A("BAS combination: ") << plat::A(e.field(0, 16), 16) << plat::A("   wave phase") << plat::I(3, phase);
  mess_buf().set(1, l.str());
  mess_buf().set(2, kBasHeading);
  MESS_PRI(2);
  // The entry holds the combination number at offset 104 and the version at 120, in the order in
  // which TABLE_BC passes them. The phase from the entry is handed on as it is stored.
  BASCO_PRI(e.int_at(104), e.int_at(120), phase);
  MESS_SEP();
}

}  // namespace ktr
