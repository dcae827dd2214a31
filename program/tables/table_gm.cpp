/*
 * Prints stored results, or a freshly made verification printout, for the selected design cases of
 * those sections of the current part that are to be designed. Both entries first set the current
 * request, then collect section numbers with part_sections and hand callbacks to design_sections;
 * Selection and GmGaps decide which cases get output. For stored results, gm_table_block prints a
 * common head and then one of two layouts chosen from the section's concrete set. The helpers read
 * the current section, its rebar layers and the case table as shared state, so the section must be
 * loaded and the case made current before a block is printed.
 */
#include "program/tables/table_gm.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_print.h"
#include "program/generalmethod/gm_record.h"
#include "program/generalmethod/gm_verify.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpgm.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/section_cur.h"
#include "program/checks/section_work.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/tables/ur_kit.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr {

namespace {

using gm::rec_f;
using plat::A;
using plat::F;
using plat::I;
using plat::X;

// The headings are spaced for the rows below: a 13-character label, then columns 10 wide, so that
// N1 ends at position 23. A change of width in eight or response_row has to be made here as well.
constexpr std::string_view kForces =
    "Forces&moments :     N1        N2       N12        M1        M2       M12        V1        V2";
constexpr std::string_view kResponse =
    "Response*1000  :   eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23";
constexpr std::string_view kConcrete =
    "case            3-coord      alfa     theta     eps-c    sig-c    sig-cu       URc";
constexpr std::string_view kRebarGr =
    "case      id       area   3-coord      alfa   eps-ave   sig-ave   sig-ftc   sig-tau   sig-tot    sig-ru       URr ";
constexpr std::string_view kRebarFr =
    "case      id       area   3-coord      alfa       eps       sig    sig-ru       URr ";
constexpr std::string_view kRowLabel[3] = {" face 1 ", "        ", " face 2 "};

// Reinterprets the stored bits as a float without converting the number: a word holding the
// integer 1065353216 reads as 1.0.
float word(const GmResultRecord& r, int w) { return std::bit_cast<float>(r[static_cast<std::size_t>(w)]); }
// A 4-character label of the record; the zero bytes of a record that was never written print
// as blanks.
std::string text4(const GmResultRecord& r, int w) {
  std::string s(reinterpret_cast<const char*>(&r[static_cast<std::size_t>(w)]), 4);
  std::replace(s.begin(), s.end(), '\0', ' ');
  return s;
}

// A row label: the two letters and 11 blanks.
void label(plat::Line& l, std::string_view two) { l << A(two) << X(11); }

// The width stays 10 for both settings of decimals, so one heading serves them both.
void eight(plat::Line& l, const float v[8], int decimals) {
  for (int k = 0; k < 8; ++k) put_force(l, 10, v[k], decimals);
}

// Header, tolerance line and load line of design case c, both layouts.
void block_head(int c, const DresRec& dres, bool gr) {
  const SectionCurRecord& sc = SECTION_CUR();
  // Design cases count from 1 and the array from 0; c must be at least 1.
  const DeprEntry& key = DEPR_ARR()[static_cast<std::size_t>(c - 1)];
  const int ls = key.int_at(132);
  // Cut to 8 characters so that the padding 8 - size below cannot become negative; a name of 5
  // characters gets 3 blanks in front.
  const std::string_view part = trimmed(sc.part()).substr(0, 8);
  plat::Line sec;
  sec << A("Shell Section : Part=") << X(8 - static_cast<int>(part.size())) << A(part) << A("  FS=") << I(6, sc.f_section())
      << A("  HS=") << I(4, sc.h_section()) << A("  XC=") << F(9, 3, sc.word_f(SectionCurRecord::kCoords))
      << A("   YC=") << F(9, 3, sc.word_f(SectionCurRecord::kCoords + 1)) << A("   ZC=")
      << F(9, 3, sc.word_f(SectionCurRecord::kCoords + 2));
  std::string& s = sec.text();
  // The call works on a fixed span and cannot change the length of the string, so the blanks left
  // at the end are cut off by the resize that follows.
  SQUEEZE_BLANKS(static_cast<int>(s.size()), std::span<char>(s.data(), s.size()));
  s.resize(len_trim(s));
  plat::Line dim;
  dim << X(22) << F(10, 3, sc.thickness());
  for (int k = 0; k < 4; ++k) dim << F(10, 3, sc.word_f(SectionCurRecord::kGradients + k));
  gm_print_group({"", "", gr ? "Detailed analysis response :   TABLE TAB=GM" : "Detailed section analysis response :   TABLE TAB=DR",
               sec.str(), "Dimensions     :            thic       t11       t12       t21       t22  ", dim.str()});
  if (ls == 1 || ls == 2) {
    const DeparBlock& dp = DEPAR_BLOCK();
    const float ptol = dp.real(DeparBlock::kPTol);
    plat::Line& tol = table_row();
    // The kPTol value is shown when it is positive, otherwise kTTol takes its place.
    tol << A("Thickness tolerance  :    ") << F(6, 3, ptol > 0.0f ? ptol : dp.real(DeparBlock::kTTol))
        << A("        Rebar position tolerance :") << F(6, 3, dp.real(DeparBlock::kZTol));
    table_print(tol);
  }
  plat::Line& load = table_row();
  load << A("Load : ") << A(key.field(0, 9), 9);
  // A phase of -1 means that the case has none, and the PHA part of the line is then left out.
  const int phase = key.int_at(144);
  if (phase != -1) load << A("  PHA :") << I(4, phase);
  load << A("  Limit State : ") << A(key.field(124, 3), 3);
  // Fills up to 47 characters so that the water pressures start at the same position with and
  // without a phase: the text so far has 46 characters with PHA and 35 without. A longer line is
  // not cut, because the larger size wins.
  load.text().resize(std::max<std::size_t>(load.size(), 47), ' ');
  load << A("W-press. face 1,2 :") << F(6, 0, rec_f(dres, 5)) << F(10, 0, rec_f(dres, 7));
  table_print(load);
}

// One concrete row of a compression (comp) or tension block at word w of the record.
void concrete_row(const GmResultRecord& res, int w, int which, std::string_view case_label, bool comp, bool cut) {
  // A row uses seven consecutive words from w, the last being the ratio under URc. A compression
  // row prints its two stresses without decimals; a tension row gives three decimals to all seven
  // values.
  plat::Line& l = table_row();
  l << A(case_label) << A(kRowLabel[which]);
  const float u = word(res, w + 6);
  if (comp) {
    for (int k = 0; k < 4; ++k) l << F(10, 3, word(res, w + k));
    l << F(10, 0, word(res, w + 4));
    // With cut set, a ratio of 0.001 or less leaves the last two columns blank. The negated
    // comparison treats a NaN ratio the same way.
    if (!(cut && !(u > 0.001f))) l << F(10, 0, word(res, w + 5)) << F(10, 3, u);
  } else {
    for (int k = 0; k < 7; ++k) l << F(10, 3, word(res, w + k));
  }
  // The margin keeps a ratio that is over 1 only by rounding from being marked: 1.004 stays plain,
  // 1.006 gets the mark.
  if (u > 1.005f) gm_mark(l, 86);
  table_print(l);
}

void rebar_rows(const GmResultRecord& res, std::string_view case_label, bool gr) {
  // Layers take 11 words each from word 43 on, so layer 0 uses words 43 to 53 and layer 1 starts
  // at 54. The cap of 30 makes word 372 the last one read, short of the stirrup words that begin
  // at 403.
  const int nr = std::min(RLAY_SEC().count, 30);
  for (int j = 0; j < nr; ++j) {
    const int b = 43 + 11 * j;
    plat::Line& l = table_row();
    l << A(case_label) << A(text4(res, b), 4) << F(11, 6, word(res, b + 1)) << F(10, 3, word(res, b + 2))
      << F(10, 3, word(res, b + 3)) << F(10, 3, word(res, b + 4));
    if (gr) {
      for (int k = 5; k <= 9; ++k) l << F(10, 0, word(res, b + k));
    } else {
      // The narrow layout has no columns for the average, crack and tau stresses in between, so
      // offsets 6 to 8 are skipped.
      l << F(10, 0, word(res, b + 5)) << F(10, 0, word(res, b + 9));
    }
    l << F(10, 3, word(res, b + 10));
    // The mark sits just behind the row, which is 113 characters long in the GR layout and 83 in
    // the other.
    if (word(res, b + 10) > 1.005f) gm_mark(l, gr ? 115 : 86);
    table_print(l);
  }
}

// The stirrup has one fixed group of words, 403 to 412, instead of a group per layer. A dash fills
// the column of the 3-coordinate, for which no word is printed.
void stirrup_row(const GmResultRecord& res, std::string_view case_label, bool gr) {
  plat::Line& l = table_row();
  l << A(case_label) << A(text4(res, 403), 4) << F(10, 6, word(res, 404)) << F(10, 3, word(res, 405)) << X(9) << A("-")
    << F(10, 3, word(res, 406));
  if (gr) {
    for (int k = 407; k <= 411; ++k) l << F(10, 0, word(res, k));
  } else {
    l << F(10, 0, word(res, 407)) << F(10, 0, word(res, 411));
  }
  l << F(10, 3, word(res, 412));
  if (word(res, 412) > 1.005f) gm_mark(l, gr ? 115 : 86);
  table_print(l);
}

// The last two components are stored ahead of the first six: columns 1 to 6 come from words 40 to
// 45, columns 7 and 8 from words 38 and 39. Values are scaled by 1000, so 0.0021 prints as 2.100.
void response_row(plat::Line& l, const DresRec& dres, int n) {
  for (int k = 0; k < 6 && k < n; ++k) l << F(10, 3, 1000.0 * rec_f(dres, 40 + k));
  for (int k = 6; k < n; ++k) l << F(10, 3, 1000.0 * rec_f(dres, 38 + (k - 6)));
}

void gr_block(int ls, const DresRec& dres, const GmResultRecord& res, int decimals) {
  float le[8], wp[8], te[8];
  bool effects = false;
  for (int k = 0; k < 8; ++k) {
    le[k] = rec_f(dres, 11 + k);
    wp[k] = rec_f(dres, 19 + k);
    // The total is formed from the stored values, before ZERO_SMALL works on the parts; moving
    // this sum below those calls could change it.
    te[k] = le[k] + wp[k];
    // One water pressure component beyond 1.0 in size is enough to bring in the WP and TE rows.
    // Otherwise only LE is printed, and the later rows carry the LE tag.
    effects |= std::fabs(wp[k]) > 1.0f;
  }
  table_print("LE=load effect");
  if (effects) gm_print_group({"WP=effect of water pressure in cracks (N,M) and/or haunches (V)", "TE = total effect"});
  table_print(kForces);
  ZERO_SMALL(8, le);
  plat::Line& l = table_row();
  label(l, "LE");
  eight(l, le, decimals);
  table_print(l);
  if (effects) {
    ZERO_SMALL(8, wp);
    plat::Line& w = table_row();
    label(w, "WP");
    eight(w, wp, decimals);
    table_print(w);
    ZERO_SMALL(8, te);
    plat::Line& t = table_row();
    label(t, "TE");
    eight(t, te, decimals);
    table_print(t);
  }
  table_print("");
  const std::string_view tag = effects ? "TE" : "LE";
  // Response and concrete stresses are printed for ls 1 to 3 only; for other values the block goes
  // straight to rebar layers and stirrups.
  const bool states = ls >= 1 && ls <= 3;
  if (states) {
    table_print(kResponse);
    plat::Line& r = table_row();
    label(r, tag);
    response_row(r, dres, 8);
    table_print(r);
  }
  gm_print_group({"", "Design Code : General Method (MCFT)"});
  if (states) {
    gm_print_group({"Concrete average compressive stresses", kConcrete});
    // The three compression groups start at words 1, 8 and 15, in the order face 1, middle, face
    // 2.
    for (int b = 0; b < 3; ++b) concrete_row(res, 1 + 7 * b, b, effects ? "TE   " : "LE   ", true, true);
  }
  // The stirrup label is one character longer because its area column is one narrower: 9 + 4 + 10
  // and 8 + 4 + 11 both end at position 23, under the shared heading.
  const std::string lab8 = std::string(tag) + "      ", lab9 = std::string(tag) + "       ";
  if (RLAY_SEC().count > 0) {
    gm_print_group({"", "Rebar layers - average and crack stress", kRebarGr});
    rebar_rows(res, lab8, true);
  }
  table_print("");
  gm_print_group({"Stirrup stress", kRebarGr});
  stirrup_row(res, lab9, true);
}

void fr_block(int ls, const DresRec& dres, const GmResultRecord& res, int decimals) {
  float te[8];
  // Words 11 to 18, which the GR layout prints as LE, are labelled as the total here, and no
  // separate water pressure part is added.
  for (int k = 0; k < 8; ++k) te[k] = rec_f(dres, 11 + k);
  plat::Line& l = table_row();
  label(l, "TE");
  eight(l, te, decimals);
  gm_print_group({"", "TE = total effect", kForces, l.str(), ""});
  const bool states = ls >= 1 && ls <= 3;
  if (states) {
    table_print(kResponse);
    plat::Line& r = table_row();
    label(r, "TE");
    response_row(r, dres, 6);
    table_print(r);
  }
  gm_print_group({"", "Design Code : General Method (MCFT)"});
  if (states) {
    gm_print_group({"Fibre reinforced concrete compressive stresses", kConcrete});
    // Word 7 + 7b is the ratio of the group starting at 1 + 7b. A group at 0.001 or below is
    // dropped whole, whereas the GR layout keeps its row and blanks the last two columns.
    for (int b = 0; b < 3; ++b)
      if (word(res, 7 + 7 * b) > 0.001f) concrete_row(res, 1 + 7 * b, b, "TE   ", true, false);
    gm_print_group({"Fibre reinforced concrete tensile strains",
                 "case            3-coord      alfa     theta     sig-c    eps-c    eps-cu       URc"});
    // The tension groups start at words 22, 29 and 36 with their ratios in words 28, 35 and 42, so
    // they end right before the first rebar layer at 43.
    for (int b = 0; b < 3; ++b)
      if (word(res, 28 + 7 * b) > 0.001f) concrete_row(res, 22 + 7 * b, b, "TE   ", false, false);
  }
  if (RLAY_SEC().count > 0) {
    gm_print_group({"", "Rebar layer stresses", kRebarFr});
    rebar_rows(res, "TE      ", false);
  }
  table_print("");
  // Any stored stirrup id of ordinary characters reads as a positive real; four zero bytes not.
  if (word(res, 403) > 0.0f) {
    gm_print_group({"Stirrup stress", kRebarFr});
    stirrup_row(res, "TE       ", false);
  }
}

// The sections of the driver's part and ranges that the design-section index holds, in order.
std::vector<int> part_sections() {
  const TablePartCur& p = TABLE_PART_CUR();
  std::vector<int> list;
  for (int f = p.f_first; f <= p.f_last; ++f)
    for (int h = p.h_first; h <= p.h_last; ++h) {
      // Starting at -1 makes a lookup that leaves n untouched count as not found.
      int n = -1;
      GET_DSEC_IND(p.name.view(), f, h, n);
      if (n > 0) list.push_back(n);
    }
  return list;
}

// Whether the section loaded (by GET_DSEC) is to be designed.
bool designed() {
  const SectionCurRecord& sc = SECTION_CUR();
  return sc.kind() > 0 && sc.design_flag();
}

// The selection tests of the current request, per design case: its keys parsed once per table.
class Selection {
 public:
  explicit Selection(int ndc) {
    keys_.reserve(static_cast<std::size_t>(ndc));
    for (int c = 1; c <= ndc; ++c) keys_.push_back(lc_key_parse(DEPR_ARR()[static_cast<std::size_t>(c - 1)].field(0, 9)));
  }
  bool operator()(int c) const {
    // Request, limit state and phase are read at the time of the call; only the parsed keys date
    // from construction. The request must therefore still be the current one, and c must lie
    // between 1 and the ndc given to the constructor.
    const TableRequest& r = TABLE_CUR();
    const DeprEntry& key = DEPR_ARR()[static_cast<std::size_t>(c - 1)];
    return TABLE_LS_SEL(r, key.field(124, 4)) && TABLE_LC_SEL(r, keys_[static_cast<std::size_t>(c - 1)]) &&
           TABLE_PHA_SEL(r, key.int_at(144));
  }

 private:
  std::vector<LcKey> keys_;
};

}  // namespace

// RLAY_SEC and SECTION_CUR must belong to the same section as the two records passed in, since the
// rebar count and the head come from there.
void gm_table_block(int c, const DresRec& dres, const GmResultRecord& res, bool gr, int decimals) {
  block_head(c, dres, gr);
  const int ls = DEPR_ARR()[static_cast<std::size_t>(c - 1)].int_at(132);
  if (gr) gr_block(ls, dres, res, decimals);
  else fr_block(ls, dres, res, decimals);
}

void TABLE_GM(int& ireq) {
  TABLE_CUR_SET(ireq);
  // Checked before the first gm_result_read, which needs this unit.
  if (!plat::unit_is_open(RES_UNIT)) {
    MessBuf& mb = mess_buf();
    mb.set(2, "***ERROR: TABLE TAB=GM is ordered but no GM-result-file is available");
    mb.set(3, "          because an old DEC-file is attached");
    mb.set(4, "          Hint: make a new DEC-file if GM-results are wanted");
    ERROR_STOP(4);
  }
  const int decimals = TABLE_CUR().decimals;
  const int ndc = design_counts().ndc;
  const Selection selected(ndc);
  ur::GmGaps gaps;  // the cases without a result record print no block
  // One record is refilled for section after section and case after case, which works because the
  // call below asks for a single thread.
  GmResultRecord res;
  // One section after another: a section's blocks are read from the RES-file and printed.
  design_sections(
      part_sections(), 1, [](int n) { GET_DSEC(n, "TABLE_TMP"); },
      [&](int n) {
        if (!designed()) return;
        CmpgmRec set;
        CMPGM_RET(SECTION_CUR().concrete_set(), set);
        // The layout depends on the concrete set of the section, so it is settled once and holds
        // for all its cases.
        const bool gr = set.word_i(CmpgmRec::GR) > 0;
        for (int c = 1; c <= ndc; ++c) {
          // The record is read before the selection is tested, so a read error is reported for an
          // unselected case too.
          const int ios = gm_result_read(n, c, res);
          if (ios != 0) READ_ERR(RES_UNIT, gm_result_number(n, c), ios, "    subr. TABLE_GM");
          // The gap test is reached only by selected cases; the order of the two conditions
          // matters for that.
          if (!selected(c) || gaps.skip(c)) continue;
          // Must come before dres_cur, which takes no case number and so depends on the current
          // case.
          design_case_current(c);
          gm_table_block(c, dres_cur("TABLE_GM"), res, gr, decimals);
        }
      },
      [](int) {});
  gaps.print();
  MESS_SEP();
}

void TABLE_GV(int& ireq) {
  TABLE_CUR_SET(ireq);
  // Under another design code the request is made current but nothing is printed, not even a
  // separator.
  if (D_COD() != DCOD_GM) return;
  const int ndc = design_counts().ndc;
  const Selection selected(ndc);
  // A case the General Method wrote no result record for (an SLS case, a membrane case) has no
  // response to verify: no block, the warning of the UR tables instead.
  ur::GmGaps gaps;
  // Indexed by case number, with slot 0 unused. The choice is settled before the threads start, so
  // the workers only read it and do not touch the selection or the gap list.
  std::vector<char> chosen(static_cast<std::size_t>(ndc) + 1, 0);
  bool any = false;
  for (int c = 1; c <= ndc; ++c)
    if (selected(c) && !gaps.skip(c)) {
      chosen[static_cast<std::size_t>(c)] = 1;
      any = true;
    }
  // A section is read on the run's thread; its printouts, each a new solution of the design
  // case, are made on a design thread from the section as read.
  design_sections(
      part_sections(), plat::thread_policy().design_threads,
      [&](int n) {
        GET_DSEC(n, "TABLE_GV");
        // The result data is read only if the section is to be designed and at least one case was
        // chosen.
        if (designed() && any) result_ver_read(n);
      },
      [&](int) {
        if (!designed()) return;
        for (int c = 1; c <= ndc; ++c) {
          design_case_current(c);
          if (!chosen[static_cast<std::size_t>(c)]) continue;
          result_ver_case(c);
          MESS_SEP();
        }
      },
      [](int) {});
  // The printouts above end with their own separator, so a further one is needed only after a gap
  // warning.
  if (gaps.any()) {
    gaps.print();
    MESS_SEP();
  }
}

}  // namespace ktr
