/*
 * Prints the detailed design response, one block per section and design case. TABLE_DR walks the
 * current part's sections, makes each case current and sends it to TABLE_DR_FSF when its record
 * has effects, otherwise to TABLE_DR_STD. Both print loads, forces and strains and then branch on
 * the limit-state number: 4 goes to crack widths, 5 stops after the response, the others go on to
 * the concrete, rebar, tendon and shear checks. The current section, case and request must be set
 * first. Rebar and tendon checks share LAYER_RESULTS, so one is printed before the other runs.
 */
#include "program/tables/design_response.h"

#include <algorithm>
#include <cmath>

#include "platform/edit.h"
#include "program/checks/concrete_ur.h"
#include "program/checks/crack_widths.h"
#include "program/common/check_tables.h"
#include "program/checks/design_records.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/stfor.h"
#include "program/materials/code_sets.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/tables/design_case_rows.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

namespace ktr::tables {

// `column` is 1-based and the mark takes two characters: 84 fills columns 84 and 85. An
// 82-character row is first padded with blanks to 85; in a longer line the two characters there
// are overwritten.
std::string ur_marked(std::string line, bool flag, int column) {
  if (!flag) return line;
  const std::size_t c = static_cast<std::size_t>(column);
  if (line.size() < c + 1) line.resize(c + 1, ' ');
  line[c - 1] = line[c] = '*';
  return line;
}

// Factor that turns the sum S of tendon_crack_row into a crack width in proportion to strain. S is
// twice the larger principal strain, hence 500 and not 1000. With w = 0.2 and e = 0.5 it is 200; a
// zero strain gives 0 and so zero widths.
float tendon_crack_scale(float w, float e) { return e != 0.0f ? 500.0f * w / e : 0.0f; }

std::array<float, 5> tendon_crack_row(const float r[6], float z, float c, float s, float t, float k, float u,
                                      float free) {
  const float e1 = r[0] - r[3] * z - free, e2 = r[1] - r[4] * z - free, g = r[2] - r[5] * z;
  const float S = e1 + e2 + std::sqrt((e1 - e2) * (e1 - e2) + g * g);
  std::array<float, 5> out;
  out[0] = (1.0f + t * t) * 1000.0f * (e1 * c * c + g * c * s + e2 * s * s);
  out[1] = 500.0f * S;
  // S is negative when both principal strains are compressive; the width then stays at zero.
  out[2] = std::max(0.0f, k * S);
  out[3] = 1000.0f * u;
  // Without a positive limit the ratio is 0, which also avoids the division by zero.
  out[4] = u > 0.0f ? 0.001f * out[2] / u : 0.0f;
  return out;
}

namespace {

// Ratios are starred only above this value, so 1.004 prints without a mark. The rows of
// crack_case_row use 1.0 instead.
constexpr float kUrMark = 1.005f;

// Fills the message buffer from row 1 and prints these rows as one group. Rows that a caller has
// set but not yet printed would be overwritten, so direct use of mess_buf() has to end with its
// own MESS_PRI before this is called.
void print_lines(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int k = 0;
  for (const std::string& s : lines) mb.set(++k, s);
  MESS_PRI(k);
}

}  // namespace

// Only the part name comes from the caller; section numbers and coordinates are those of
// SECTION_CUR, so the section must be loaded beforehand.
std::string dr_section_line(std::string_view part) {
  const SectionCurRecord& sc = SECTION_CUR();
  plat::Line l;
  l << plat::A("Shell Section : PART=") << plat::A(part, 8) << plat::A("  FS=")
    << plat::I(4, sc.f_section()) << plat::A("  HS=") << plat::I(4, sc.h_section()) << plat::A("  XC=")
    << plat::F(9, 3, sc.word_f(SectionCurRecord::kCoords)) << plat::A("   YC=")
    << plat::F(9, 3, sc.word_f(SectionCurRecord::kCoords + 1)) << plat::A("   ZC=")
    << plat::F(9, 3, sc.word_f(SectionCurRecord::kCoords + 2));
  Item it(l.str());
  SQUEEZE_BLANKS(ITEM_LEN, it.span());
  return it.str();
}

void dr_heading(std::string_view title, std::string_view part) {
  const SectionCurRecord& sc = SECTION_CUR();
  plat::Line dims;
  // The 22 blank columns make the thickness and the four gradients end under their headings, the
  // thickness at column 32.
  dims << plat::X(22) << plat::F(10, 3, sc.thickness());
  for (int g = 0; g < 4; ++g) dims << plat::F(10, 3, sc.word_f(SectionCurRecord::kGradients + g));
  print_lines({"", "", std::string(title), dr_section_line(part),
               "Dimensions     :            thic       t11       t12       t21       t22  ", dims.str()});
}

std::string dr_tolerance_line() {
  const DeparBlock& dp = DEPAR_BLOCK();
  // The position tolerance stands in for the thickness tolerance when it is positive; otherwise
  // the separate thickness value is shown.
  const float ptol = dp.real(DeparBlock::kPTol);
  plat::Line l;
  l << plat::A("Thickness tolerance  :    ") << plat::F(6, 3, ptol > 0.0f ? ptol : dp.real(DeparBlock::kTTol))
    << plat::A("        Rebar position tolerance :") << plat::F(6, 3, dp.real(DeparBlock::kZTol));
  return l.str();
}

// The label is not padded here, so its length fixes where the columns start: TABLE_DR_FSF passes
// 18 characters, TABLE_DR_STD two.
std::string dr_force_row(std::string_view label, const float* v, int n, int decimals) {
  plat::Line l;
  l << plat::A(label);
  for (int k = 0; k < n; ++k) l << plat::F(10, decimals, v[k]);
  return l.str();
}

namespace {

// The heading of a section's block and of the iteration-failure note.
void heading() { dr_heading("Detailed design response :   TABLE TAB=DR", TABLE_PART_CUR().name.raw()); }
std::string section_line() { return dr_section_line(TABLE_PART_CUR().name.raw()); }

std::string load_line(std::string_view key, int phase, std::string_view lim3, float p1, float p2, bool fsf) {
  plat::Line l;
  l << plat::A("Load : ") << plat::A(key, 9);
  if (phase >= 0)
    l << plat::A(fsf ? "  PHA :" : " PHA : ") << plat::I(4, phase) << plat::A("  Limit State : ");
  else
    l << plat::A(fsf ? "  PHA :    " : " PHA :    ") << plat::A(fsf ? " Limit State : " : "  Limit State : ");
  l << plat::A(lim3, 3);
  std::string s = l.str();
  // The text is 46 characters long with a phase and 45 without; padding both to 47 starts the
  // water pressures in the same column.
  s.resize(47, ' ');
  plat::Line w;
  w << plat::A("W-press. face 1,2 :") << plat::F(6, 0, p1) << plat::F(10, 0, p2);
  return s + w.str();
}

// The STFOR check of the stored design moment against the set's limits; both limits tested.
void stfor_check(int stl, float moment, std::string_view label) {
  float mm[2];
  STFOR_RET(stl, mm);
  const std::string tail = "             additional membrane forces due to shear disregarded";
  // mm[0] is the upper and mm[1] the lower limit. A moment of 120 against 100 and -100 prints the
  // MMAX warning and adds one to the run's warning count; a moment equal to a limit passes.
  if (moment > mm[0]) {
    print_lines({"***Warning : MMAX in STFOR statement is less than section design " + std::string(label) + " moment :", tail});
    ++run_info().warnings;
  }
  if (moment < mm[1]) {
    print_lines({"***Warning : MMIN in STFOR statement is greater than section design " + std::string(label) + " moment :",
                 tail});
    ++run_info().warnings;
  }
}

// ft = a beta / g of the average-response line of a crack-width case.
struct CodeValues {
  // The defaults give ft = 0 * beta / 1 = 0 for a code without a concrete look-up, so callers need
  // no special case.
  float a = 0.0f, g = 1.0f;
};
// The concrete values of ft (a and g) of the section's set, fetched by the code's look-up.
CodeValues material_values() {
  const CodeSets* c = code_sets(D_COD());
  if (c == nullptr || c->concrete_tension == nullptr) return CodeValues{};
  CodeValues v;
  c->concrete_tension(SECTION_CUR().concrete_set(), v.a, v.g);
  return v;
}

// The design-code line, after the concrete set of the section is fetched by the code's look-up.
CodeValues design_code_line() {
  const CodeValues v = material_values();
  if (!design_code().response_line.empty()) print_lines({std::string(design_code().response_line)});
  return v;
}

// BS (beta) and W0 (u) of face 1 of the crack-width set.
void crack_set(int id, float& beta, float& u) {
  // For a code without crack sets both outputs keep the caller's values, so callers set them to
  // zero first.
  if (const CrackSets* c = crack_sets(D_COD())) c->face1(id, beta, u);
}

// Shared by the rebar and tendon rows of both table forms. It always adds 70 columns: after a lead
// of 12 the row ends at column 82, after a lead of 21 at column 91, and the callers' mark columns
// 84 and 94 depend on that.
void layer_row_values(plat::Line& l, const LayerResult& v) {
  l << plat::F(10, 6, v[0]) << plat::F(10, 3, v[1]) << plat::F(10, 3, v[2]) << plat::F(10, 3, v[3]) << plat::F(10, 0, v[4])
    << plat::F(10, 0, v[5]) << plat::F(10, 3, v[6]);
}

}  // namespace

void dr_concrete_rows(ConcreteBlock& cb) {
  MessBuf& mb = mess_buf();
  mb.set(1, "Concrete face stresses :    face     theta     eps-c     sig-c    sig-cu       URc ");
  for (int c = 0; c < 4; ++c) {
    // The block is four rows of five values, two rows for face 1 and then two for face 2.
    // ZERO_SMALL works on the block itself, so the caller's values change too.
    float* v = &cb[static_cast<std::size_t>(5 * c)];
    ZERO_SMALL(5, v);
    plat::Line l;
    l << plat::X(22) << plat::I(10, c < 2 ? 1 : 2) << plat::F(10, 3, v[0]) << plat::F(10, 3, v[1]) << plat::F(10, 0, v[2])
      << plat::F(10, 0, v[3]) << plat::F(10, 3, v[4]);
    mb.set(2 + c, ur_marked(l.str(), v[4] > kUrMark, 84));
  }
  MESS_PRI(5);
}

// The id ends at column 8, so it may have at most 8 characters before the blank count turns
// negative. The results come by value, which keeps the clearing of small numbers away from
// LAYER_RESULTS; v[0], the area, is not cleared because small areas are meaningful.
std::string dr_rebar_row(std::string_view id, LayerResult v) {
  ZERO_SMALL(6, &v[1]);
  plat::Line l;
  l << plat::X(4 + 4 - static_cast<int>(id.size())) << plat::A(id) << plat::X(4);
  layer_row_values(l, v);
  return ur_marked(l.str(), v[6] > kUrMark, 84);
}

std::string dr_tendon_row(int id, LayerResult v) {
  ZERO_SMALL(6, &v[1]);
  plat::Line l;
  l << plat::I(12, id);
  layer_row_values(l, v);
  return ur_marked(l.str(), v[6] > kUrMark, 84);
}

// The record holds the tensile check in positions 0 to 6 and the compression check in 7 to 10.
// Both branches of the tensile row fill the same 70 columns after the lead of 12, so one mark
// column serves either. The record is changed in place, except for sh[4], the steel amount, which
// ZERO_SMALL passes over.
void dr_shear_rows(ShearRecord& sh, bool ec2) {
  ZERO_SMALL(4, sh.data());
  ZERO_SMALL(6, sh.data() + 5);
  plat::Line t;
  t << plat::X(12);
  if (ec2) {
    t << plat::F(10, 3, sh[0]) << plat::F(10, 3, sh[1]) << plat::F(10, 3, sh[2]) << plat::F(10, 3, sh[3])
      << plat::F(10, 6, sh[4]) << plat::F(10, 3, sh[5]) << plat::F(10, 3, sh[6]);
  } else {
    t << plat::F(10, 3, sh[0]) << plat::F(10, 3, sh[1]);
    // A value above 1.0E7 needs at least 12 characters with three decimals, more than the field
    // has, so it goes out in exponent form.
    if (sh[2] > 1.0e7f)
      t << plat::E(10, 3, sh[2]);
    else
      t << plat::F(10, 3, sh[2]);
    t << plat::X(4) << plat::F(6, 3, sh[3]) << plat::F(10, 6, sh[4]) << plat::F(10, 3, sh[5]) << plat::X(4)
      << plat::F(6, 3, sh[6]);
  }
  print_lines({"Shear tensile failure :",
               ec2 ? "                  alfa     Valfa     Vrd,c      URcd       Ast     Vrd,s      URst "
                   : "                  alfa     Valfa       Vcd      URcd       Ast       Vsd      URst ",
               ur_marked(t.str(), sh[3] > kUrMark || sh[6] > kUrMark, 84)});
  plat::Line c;
  c << plat::X(12) << plat::F(10, 3, sh[7]) << plat::F(10, 3, sh[8]);
  if (sh[9] > 1.0e7f)
    c << plat::E(10, 3, sh[9]);
  else
    c << plat::F(10, 3, sh[9]);
  c << plat::F(10, 3, sh[10]);
  print_lines({"Shear compression failure :",
               ec2 ? "                  alfa     Valfa     Vrd,m    URrd,m  " : "                  alfa     Valfa      Vccd      URcc  ",
               ur_marked(c.str(), sh[10] > kUrMark, 84)});
}

namespace {

// Runs and prints the checks of a case in TABLE_DR_STD, in the order concrete, rebar, tendons,
// shear. le_wp is the load effect plus the water effect, without the additional forces due to
// shear, and only the shear check uses it and resp.
void check_block(int dc, int ls, int dtl, const float le_wp[8], const float resp[6]) {
  std::array<int, 4> flags{};
  ConcreteBlock cb{};
  CON_UR_SEC(dc, ls, dtl, flags, cb);
  dr_concrete_rows(cb);
  std::array<int32_t, LAYER_SLOTS> variant{};
  const RlaySec& rl = RLAY_SEC();
  // The count is capped because the arrays hold LAYER_SLOTS entries; layers beyond that get no
  // row.
  const int nr = std::min(rl.count, LAYER_SLOTS);
  if (nr > 0) {
    print_lines({"Rebar layer stresses :   ",
                 "      id          area    3-coor      alfa     eps-r     sig-r    sig-ru       URr "});
    // Fills LAYER_RESULTS for the rebar layers. The loop has to finish before TEN_UR_SEC, whose
    // tendon results are read from the same place.
    REB_UR_SEC(dc, false, variant);
    for (int i = 0; i < nr; ++i)
      print_lines({dr_rebar_row(trimmed(rl.rec[static_cast<std::size_t>(i)].label()),
                                LAYER_RESULTS()[static_cast<std::size_t>(i)])});
  }
  const TlaySec& tl = TLAY_SEC();
  const int nt = std::min(tl.count, LAYER_SLOTS);
  if (nt > 0) {
    print_lines({"Tendon layers   : ",
                 "      id          area    3-coor      alfa   1000eps   sigma-t   sigma-u       URt "});
    TEN_UR_SEC(dc, false, variant);
    for (int i = 0; i < nt; ++i)
      print_lines({dr_tendon_row(tl.rec[static_cast<std::size_t>(i)].word_i(TlayRec::ID),
                                 LAYER_RESULTS()[static_cast<std::size_t>(i)])});
  }
  const ShearKernel* kernel = shear_kernel(D_COD());
  // Shear is checked for limit states 1 and 2 only, and only where the design code has the check
  // and a kernel.
  if (ls > 2 || !design_code().shear || kernel == nullptr) return;
  ShearRecord sh{};
  float f8[8], r6[6];
  std::copy(le_wp, le_wp + 8, f8);
  std::copy(resp, resp + 6, r6);
  kernel->check(ls, f8, r6, sh);
  dr_shear_rows(sh, kernel->resultant);
}

// A crack-width row of face side c (0..3) of the crack block row v, after the label.
std::string crack_case_row(std::string_view label, int c, const float* v) {
  // An 11-character label gives a row of 82 columns, clear of the mark at 85. v[0] is not printed;
  // it serves as a type number in the uncracked table of TABLE_DR_FSF.
  plat::Line l;
  l << plat::A(label) << plat::I(2, c < 2 ? 1 : 2);
  for (int k = 1; k <= 6; ++k) l << plat::F(8, 3, v[k]);
  for (int k = 7; k <= 9; ++k) l << plat::F(7, 3, v[k]);
  return ur_marked(l.str(), v[9] > 1.0f, 85);
}

// The tendon crack-width rows of the response resp after the case rows (w and e their largest
// crack width and mean strain, ec EC2's strains, u the limit, th the case's free thermal
// strain, which each tendon's own takes off); none without tendon layers or for the general
// method.
void tendon_crack_rows(std::string_view label, const float resp[6], float w, float e,
                       const std::array<float, 4>& ec, float u, const FreeStrain& th) {
  const TlaySec& tl = TLAY_SEC();
  if (tl.count <= 0 || D_COD() == DCOD_GM) return;
  // For EC2 the strain passed in is dropped and the largest of the four EC2 strains is the
  // reference instead.
  if (D_COD() == DCOD_EC2) e = std::max({ec[0], ec[1], ec[2], ec[3]});
  // One factor serves all tendons: the largest face crack width is spread in proportion to each
  // tendon's principal strain.
  const float k = tendon_crack_scale(w, e);
  print_lines({"           tendon no.              1000ecab    1000ep    1000Wk    1000Wu       URw "});
  for (int i = 0; i < tl.count; ++i) {
    const TlayRec& t = tl.rec[static_cast<std::size_t>(i)];
    const std::array<float, 5> row = tendon_crack_row(resp, t.word_f(TlayRec::X3), t.word_f(TlayRec::C),
                                                      t.word_f(TlayRec::S), t.word_f(TlayRec::TB), k, u,
                                                      th.tendon(i));
    plat::Line l;
    l << plat::A(label) << plat::I(12, t.word_i(TlayRec::ID)) << plat::X(12);
    for (float v : row) l << plat::F(10, 3, v);
    print_lines({ur_marked(l.str(), row[4] > kUrMark, 85)});
  }
}

void crack_block(int dc, const float resp[6], float u) {
  std::array<int, 4> flags{};
  CrackBlock cr{};
  std::array<float, 4> ec{};
  CRW_SEC(dc, flags, cr, ec);
  print_lines({""});
  bool any = false;
  // With all four flags zero the block ends here, so the tendon rows are left out as well.
  for (int f : flags) any = any || f != 0;
  if (!any) {
    print_lines({"", "Crack widths: the section is considered uncracked"});
    return;
  }
  print_lines({"Crack widths: eps(mm/m)  crw(mm) ",
               "case     face     crd     Srk   angle  eps-sm  eps-cm  eps-cs    crw  crw-u  URcrw "});
  float w = 0.0f, e = 0.0f;
  for (int c = 0; c < 4; ++c) {
    float* v = &cr[static_cast<std::size_t>(10 * c)];
    // The maxima take in all four rows, also those whose flag is zero, and are read before
    // ZERO_SMALL alters the row.
    w = std::max(w, v[7]);
    e = std::max(e, v[4]);
    if (flags[static_cast<std::size_t>(c)] == 0) continue;
    ZERO_SMALL(10, v);
    print_lines({crack_case_row("TE         ", c, v)});
  }
  tendon_crack_rows("TE       ", resp, w, e, ec, u, FreeStrain(design_case_dtl(dc)));
}

}  // namespace

namespace {

// Group g (0 FC or FW, 1 FR, 2 FS) of the FSFAC result record: position p (1-based) of it.
float group_value(const TresRec& t, int g, int p) { return tres::f(t, 22 * g + p); }
// A group counts as present as soon as one of its 22 values is not exactly zero; group 2 covers
// positions 45 to 66. Within a group, 1 to 8 are the forces and 17 to 22 the strains and
// curvatures.
bool group_present(const TresRec& t, int g) {
  for (int p = 1; p <= 22; ++p)
    if (group_value(t, g, p) != 0.0f) return true;
  return false;
}

// Scales by 1000 while printing, so r keeps its unscaled values. Only six columns are filled;
// gamma13 and gamma23 of the heading stay empty.
std::string resp_row(std::string_view label, const float r[6]) {
  plat::Line l;
  l << plat::A(label);
  for (int k = 0; k < 6; ++k) l << plat::F(10, 3, r[k] * 1000.0f);
  return l.str();
}

// The label of a combination of effects: "LE", "+WP" with water pressure, "+ST" with an STFOR
// set, "+" and the group's name; padded to n characters.
std::string effect_label(std::string_view head, bool wp, bool st, std::string_view group, std::size_t n) {
  // "LE" with water, no ST, group "FW" and n = 11 gives "LE+WP+FW" and three blanks. The fullest
  // label, "LE+WP+ST+FC", is exactly 11 long. A longer text is never cut, and n = 0 means no
  // padding.
  std::string s(head);
  if (wp) s += "+WP";
  if (st) s += "+ST";
  if (!group.empty()) s += "+" + std::string(group);
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

}  // namespace

}  // namespace ktr::tables

namespace ktr {

// Prints the case with its FSFAC effects: first a base block with the stored forces and response,
// then one block for each group present, then crack widths or stress checks. Section and design
// case must already be current, since dres_cur and tres_cur take no index; dc is 1-based and has
// to name that same case.
void TABLE_DR_FSF(int& request, int& dc) {
  using namespace tables;
  // TABLE_DR passes the index that is already current, and the request is then not set again.
  if (request > 0 && request != table_cur_index()) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  // Any nonzero request means three decimals.
  const int decimals = req.decimals != 0 ? 3 : 0;
  const DeprEntry& key = DEPR_ARR()[static_cast<std::size_t>(dc - 1)];
  const int ls = key.int_at(132), phase = key.int_at(144);
  const int stl = design_case(dc).stl;
  const DesignCode code = D_COD();
  const DresRec& r = dres_cur("TABLE_DR_FSF");
  const TresRec& t = tres_cur("TABLE_DR_FSF");
  const bool uls_als = ls == 1 || ls == 2;
  heading();
  if (uls_als || (ls == 5 && design_code().fatigue)) print_lines({dr_tolerance_line()});
  const float p1 = dres::f(r, dres::kWater), p2 = dres::f(r, dres::kWater + 2);
  print_lines({load_line(key.field(0, 9), phase, key.field(124, 3), p1, p2, true)});
  // Pressure on either face is enough to print the WP rows and to put "+WP" in the labels.
  const bool water = std::max(p1, p2) > 0.0f;
  float le[8], wp[8], st[3], resp[6];
  bool wp_nonzero = false;
  for (int k = 0; k < 8; ++k) {
    le[k] = dres::f(r, dres::kForces + k);
    wp[k] = dres::f(r, dres::kValues + k);
    wp_nonzero = wp_nonzero || wp[k] != 0.0f;
  }
  for (int k = 0; k < 3; ++k) st[k] = dres::f(r, dres::kShear + k);
  for (int k = 0; k < 6; ++k) resp[k] = dres::f(r, dres::kStrains + k);
  const float moment = dres::f(r, dres::kShear + 4);
  // Group 0 is read as FW for limit state 4 and as FC for the others, which is why the legend and
  // the blocks below name it by limit state.
  const bool present[3] = {group_present(t, 0), group_present(t, 1), group_present(t, 2)};
  const bool st_base = uls_als && stl > 0;

  print_lines({"", "LE = load effect"});
  const std::string wp_line = "WP = effect of water pressure in cracks (N,M) and/or haunches (V)";
  if (ls == 4) {
    if (wp_nonzero) print_lines({wp_line});
    print_lines({"FW = effect based on FSFAC, max crack widths"});
  } else if (ls != 5) {
    if (wp_nonzero) print_lines({wp_line});
    if (st_base) print_lines({"ST = additional membrane fores (N) due to shear"});
    if (present[0]) print_lines({"FC = effect based on FSFAC, max Concrete stresses"});
    if (present[1]) print_lines({"FR = effect based on FSFAC, max Reinfor. stresses"});
    if (uls_als && present[2]) print_lines({"FS = effect based on FSFAC, max Shear    stresses"});
  }
  print_lines({"", "Forces&moments (F&M)  :   N1        N2       N12        M1        M2       M12        V1        V2",
               "Response*1000  (Resp) : eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23", ""});

  // Base block.
  print_lines({dr_force_row("F&M  - LE         ", le, 8, decimals)});
  if (water) print_lines({dr_force_row("F&M  - WP         ", wp, 8, decimals)});
  if (st_base) print_lines({dr_force_row("F&M  - ST         ", st, 3, decimals)});
  // Padding to 18 matches the force labels, so forces and response stand in the same columns.
  const std::string base_resp = resp_row(effect_label("Resp - LE", water, st_base, "", 18), resp);
  // The response and its warning go out as one group. Here at most one of the two limits is
  // reported, the upper one first.
  if (st_base) {
    float mm[2];
    STFOR_RET(stl, mm);
    const std::string label = water ? "(LE+WP)" : "(LE)";
    const std::string tail = "             additional membrane forces due to shear disregarded";
    if (moment > mm[0]) {
      print_lines({base_resp, "***Warning : MMAX in STFOR statement is less than section design " + label + " moment :", tail});
      ++run_info().warnings;
    } else if (moment < mm[1]) {
      print_lines({base_resp, "***Warning : MMIN in STFOR statement is greater than section design " + label + " moment :",
                   tail});
      ++run_info().warnings;
    } else {
      print_lines({base_resp});
    }
  } else {
    print_lines({base_resp});
  }
  print_lines({""});
  if (ls == 5) return;

  // Effect blocks: FW for CRW, FC, FR and FS for the others.
  auto effect_block = [&](int g, std::string_view name) {
    // Each block repeats the load, water and ST rows, so that it can be read without the base
    // block.
    print_lines({dr_force_row("F&M  - LE         ", le, 8, decimals)});
    if (water) print_lines({dr_force_row("F&M  - WP         ", wp, 8, decimals)});
    const bool fw = ls == 4;
    const bool st_here = !fw && stl > 0;
    if (st_here) print_lines({dr_force_row("F&M  - ST         ", st, 3, decimals)});
    float eff[8], gr[6];
    for (int k = 0; k < 8; ++k) eff[k] = group_value(t, g, 1 + k);
    // The FW group stores only the increment of the response, so the base response is added:
    // 0.0010 and 0.0004 print as 1.400. The FC, FR and FS groups are printed as stored.
    for (int k = 0; k < 6; ++k) gr[k] = group_value(t, g, 17 + k) + (fw ? resp[k] : 0.0f);
    std::string head = "F&M  - " + std::string(name);
    head.resize(18, ' ');
    const std::string row1 = dr_force_row(head, eff, 8, decimals);
    const std::string row2 = resp_row(effect_label("Resp - LE", water, st_here, name, 18), gr);
    if (fw)
      print_lines({row1, row2, ""});
    else
      print_lines({row1, row2});
    if (fw) return;
    if (st_here) stfor_check(stl, moment, "(" + effect_label("LE", water, false, name, 0) + ")");
    print_lines({""});
  };
  if (ls == 4) {
    if (present[0]) effect_block(0, "FW");
  } else {
    if (present[0]) effect_block(0, "FC");
    if (present[1]) effect_block(1, "FR");
    if (present[2]) effect_block(2, "FS");
  }

  MessBuf& mb = mess_buf();
  if (ls == 4) {
    // TABLE_DR has already passed over failed records, so this matters to a caller that comes here
    // directly.
    if (dres::i(r, dres::kFail) >= 1) {
      print_lines({"*** Iteration failure"});
      return;
    }
    std::array<int, 4> flags{};
    CrackBlock cr{};
    std::array<float, 4> ec{};
    CRW_SEC(dc, flags, cr, ec);
    bool any = false;
    for (int f : flags) any = any || f > 0;
    float beta = 0.0f, u = 0.0f;
    // Without crack-width support in the code, beta and u stay zero and the line with ft=0 is
    // printed below.
    const CodeValues cv = design_code().crack_widths ? material_values() : CodeValues{};
    if (design_code().crack_widths) crack_set(dres::i(r, dres::kCrack), beta, u);
    if (any) {
      if (design_code().crack_widths) {
        plat::Line l;
        // ft = a * beta / g: with a = 2000, beta = 0.6 and g = 1.2 the line shows 1000. A zero g
        // gives 0 instead of a division by zero.
        l << plat::A("Non-linear sectional analysis: Average response   ft=")
          << plat::F(6, 0, cv.g != 0.0f ? cv.a * beta / cv.g : 0.0f);
        print_lines({l.str()});
      } else {
        print_lines({"Non-linear sectional analysis: Cracked response  (ft=0)  "});
      }
      print_lines({"Crack widths : ", "case     face     crd     Srk   angle  eps-sm  eps-cm  eps-cs    crw  crw-u  URcrw "});
      float w = 0.0f, e = 0.0f;
      for (int c = 0; c < 4; ++c) {
        const float* v = &cr[static_cast<std::size_t>(10 * c)];
        // As in crack_block, rows that are not printed still count in the maxima.
        w = std::max(w, v[7]);
        e = std::max(e, v[4]);
        const int f = flags[static_cast<std::size_t>(c)];
        // Flag 1 labels the row with the load effect alone, flag 2 adds FW; other values print
        // nothing.
        if (f != 1 && f != 2) continue;
        print_lines({crack_case_row(effect_label("LE", water, false, f == 2 ? "FW" : "", 11), c, v)});
      }
      float rr[6];
      // The tendon strains need the full response, so the FW increment is added to the base
      // response again.
      for (int j = 0; j < 6; ++j) rr[j] = resp[j] + group_value(t, 0, 17 + j);
      tendon_crack_rows(water ? "LE+WP+FW " : "LE+FW    ", rr, w, e, ec, u, FreeStrain(design_case_dtl(dc)));
    } else if (code == DCOD_NS3473 || code == DCOD_QVR) {
      print_lines({"Linear section analysis : the section is considered uncracked",
                   "case     face   angle       sig    sig-cr     URsig "});
      // For an uncracked section the block has another layout: v[0] = 2 marks a linear-analysis
      // row, v[1] is the face, v[2] the angle, v[3] and v[4] the stress and its limit, and v[5]
      // the ratio. Only the first two rows are looked at.
      for (int c = 0; c < 2; ++c) {
        const float* v = &cr[static_cast<std::size_t>(10 * c)];
        if (!(v[0] == 2.0f && v[5] > 0.0f)) continue;
        plat::Line l;
        l << plat::A(c == 0 ? "LE       " : "LE+TE    ") << plat::I(4, static_cast<long long>(v[1])) << plat::F(8, 3, v[2])
          << plat::F(10, 0, v[3]) << plat::F(10, 0, v[4]) << plat::F(10, 3, v[5]);
        print_lines({l.str()});
      }
    } else if (code == DCOD_EC2) {
      print_lines({"the section is considered uncracked"});
    }
    return;
  }

  // Check part (ULS, ALS, SLS).
  const bool st_lab = uls_als && stl > 0;
  std::array<int, 4> flags{};
  ConcreteBlock cb{};
  CON_UR_SEC(dc, ls, design_case_dtl(dc), flags, cb);
  print_lines({"Concrete face stresses :",
               "case                                 face     theta     eps-c     sig-c    sig-cu       URc"});
  for (int c = 0; c < 4; ++c) {
    const float* v = &cb[static_cast<std::size_t>(5 * c)];
    plat::Line l;
    // Label 11, gap 20, face 10 and five fields of 10 end the row at column 91, which leaves the
    // mark at column 94 clear.
    l << plat::A(effect_label("LE", water, st_lab, "FC", 11)) << plat::X(20) << plat::I(10, c < 2 ? 1 : 2)
      << plat::F(10, 3, v[0]) << plat::F(10, 3, v[1]) << plat::F(10, 0, v[2]) << plat::F(10, 0, v[3]) << plat::F(10, 3, v[4]);
    mb.set(1 + c, ur_marked(l.str(), v[4] > kUrMark, 94));
  }
  // Row 5 is the blank line after the four face rows, printed with them.
  mb.blank(5);
  MESS_PRI(5);
  std::array<int32_t, LAYER_SLOTS> variant{};
  const RlaySec& rl = RLAY_SEC();
  const int nr = std::min(rl.count, LAYER_SLOTS);
  if (nr > 0) {
    print_lines({"Rebar layer stresses :",
                 "case               id      area    3-coor      alfa     eps-r     sig-r    sig-ru       URr"});
    // Has to run before LAYER_RESULTS is read; the tendon check further down reuses the same
    // results.
    REB_UR_SEC(dc, false, variant);
    for (int i = 0; i < nr; ++i) {
      const LayerResult& v = LAYER_RESULTS()[static_cast<std::size_t>(i)];
      plat::Line l;
      l << plat::A(effect_label("LE", water, st_lab, "FR", 11)) << plat::X(6);
      put_right(l, 4, trimmed(rl.rec[static_cast<std::size_t>(i)].label()));
      layer_row_values(l, v);
      print_lines({ur_marked(l.str(), v[6] > kUrMark, 94)});
    }
    print_lines({""});
  }
  const TlaySec& tl = TLAY_SEC();
  const int nt = std::min(tl.count, LAYER_SLOTS);
  if (nt > 0) {
    print_lines({"Tendon layer stresses :",
                 "case               id      area    3-coor      alfa   1000eps   sigma-t   sigma-u       URt"});
    TEN_UR_SEC(dc, false, variant);
    for (int i = 0; i < nt; ++i) {
      const LayerResult& v = LAYER_RESULTS()[static_cast<std::size_t>(i)];
      plat::Line l;
      // Label 8, gap 7 and number 6 make the same 21-column lead as the rebar row's 11, 6 and 4,
      // so both tables line up.
      l << plat::A(effect_label("TE", water, st_lab, "", 8)) << plat::X(7)
        << plat::I(6, tl.rec[static_cast<std::size_t>(i)].word_i(TlayRec::ID));
      layer_row_values(l, v);
      print_lines({ur_marked(l.str(), v[6] > kUrMark, 94)});
    }
  }
  const ShearKernel* kernel = shear_kernel(code);
  if (!uls_als || !design_code().shear || kernel == nullptr) return;
  const float v1 = le[6] + wp[6], v2 = le[7] + wp[7];
  // A case whose shear resultant from load and water is 0.001 or less gets no shear table. Written
  // with !, the test also ends here for a NaN.
  if (!(std::sqrt(v1 * v1 + v2 * v2) > 0.001f)) return;
  float f8[8], r6[6];
  // The shear check gets the load effect plus positions 1 to 8 and 9 to 16 of the FS group. The
  // response is the group's own, without adding the base response.
  for (int k = 0; k < 8; ++k) f8[k] = le[k] + group_value(t, 2, 1 + k) + group_value(t, 2, 9 + k);
  for (int k = 0; k < 6; ++k) r6[k] = group_value(t, 2, 17 + k);
  ShearRecord sh{};
  kernel->check(ls, f8, r6, sh);
  const std::string lab = water ? "LE+WP+FS  " : "LE+FS     ";
  plat::Line a;
  a << plat::A(lab) << plat::X(1) << plat::F(10, 3, sh[0]) << plat::F(10, 3, sh[1]) << plat::F(10, 3, sh[2]) << plat::X(4)
    << plat::F(6, 3, sh[3]) << plat::F(10, 6, sh[4]) << plat::F(10, 3, sh[5]) << plat::X(4) << plat::F(6, 3, sh[6]);
  plat::Line b;
  b << plat::A(lab) << plat::X(1) << plat::F(10, 3, sh[7]) << plat::F(10, 3, sh[8]) << plat::F(10, 3, sh[9])
    << plat::F(10, 3, sh[10]);
  // The tensile row ends at column 81 and the compression row at column 51, hence the mark columns
  // 84 and 54. Either tensile ratio, concrete or steel, stars the first row.
  print_lines({"Shear tensile failure :", "case             alfa     Valfa       Vcd      URcd       Ast       Vsd      URst",
               ur_marked(a.str(), sh[3] > kUrMark || sh[6] > kUrMark, 84), ur_marked(b.str(), sh[10] > kUrMark, 54)});
}


using namespace tables;

// Prints a case without FSFAC effects: load, water and ST rows, their total, the response, and
// then crack_block for limit state 4 or check_block for the others except 5. The design case must
// be current, as for TABLE_DR_FSF.
void TABLE_DR_STD(int& request, int& dc) {
  if (request > 0 && request != table_cur_index()) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  const int decimals = req.decimals != 0 ? 3 : 0;
  const DeprEntry& key = DEPR_ARR()[static_cast<std::size_t>(dc - 1)];
  const int ls = key.int_at(132), phase = key.int_at(144);
  const DesignCase dcase = design_case(dc);
  const int stl = dcase.stl;
  const DresRec& r = dres_cur("TABLE_DR_STD");
  heading();
  if (ls == 1 || ls == 2) print_lines({dr_tolerance_line()});
  print_lines({load_line(key.field(0, 9), phase, key.field(124, 3), dres::f(r, dres::kWater), dres::f(r, dres::kWater + 2), false)});

  float le[8], wp[8], st[3];
  for (int k = 0; k < 8; ++k) {
    le[k] = dres::f(r, dres::kForces + k);
    wp[k] = dres::f(r, dres::kValues + k);
  }
  for (int k = 0; k < 3; ++k) st[k] = dres::f(r, dres::kShear + k);
  const float after_st = dres::f(r, dres::kShear + 3), moment = dres::f(r, dres::kShear + 4);
  bool wp_shown = false;
  // Water effects that stay within 1 in every component are not shown as a row, yet they still
  // count in the total below.
  for (float v : wp) wp_shown = wp_shown || std::fabs(v) > 1.0f;

  mess_buf().blank(1);
  MESS_PRI(1);
  print_lines({"LE=load effect"});
  if (wp_shown) print_lines({"WP=effect of water pressure in cracks (N,M) and/or haunches (V)"});
  if (stl > 0) print_lines({"ST=additional membrane fores (N) due to shear"});
  print_lines({"TE=total effect", "Forces/moments :",
               "          N1        N2       N12        M1        M2       M12        V1        V2 "});
  float v8[8];
  // Small values are cleared on a copy, because the total and the shear check need le and wp
  // unrounded.
  std::copy(le, le + 8, v8);
  ZERO_SMALL(8, v8);
  print_lines({dr_force_row("LE", v8, 8, decimals)});
  float st_row[3] = {st[0], st[1], st[2]};
  ZERO_SMALL(3, st_row);
  if (wp_shown) {
    std::copy(wp, wp + 8, v8);
    ZERO_SMALL(8, v8);
    // Next to a WP row, ST is printed when one of the five stored shear values is nonzero; without
    // a WP row it depends on stl alone.
    if (st[0] == 0.0f && st[1] == 0.0f && st[2] == 0.0f && after_st == 0.0f && moment == 0.0f) {
      print_lines({dr_force_row("WP", v8, 8, decimals)});
    } else {
      print_lines({dr_force_row("WP", v8, 8, decimals), dr_force_row("ST", st_row, 3, decimals)});
      if (stl > 0) stfor_check(stl, moment, "(LE+WP)");
    }
  } else if (stl > 0) {
    print_lines({dr_force_row("ST", st_row, 3, decimals)});
    stfor_check(stl, moment, "(LE)");
  }
  float te[8];
  // ST has only membrane components, so it enters just the first three: 100 from load, 5 from
  // water and 20 from ST give 125.
  for (int k = 0; k < 8; ++k) te[k] = le[k] + wp[k] + (k < 3 ? st[k] : 0.0f);
  ZERO_SMALL(8, te);
  print_lines({dr_force_row("TE", te, 8, 0)});

  mess_buf().blank(1);
  MESS_PRI(1);
  const CodeValues cv = design_code_line();
  float beta = 0.0f, u = 0.0f;
  std::string response = "Cracked response*1000  (ft=0)  ";
  // Only a crack-width case under a code with crack-width support shows an average response with
  // ft; the others keep the ft=0 text, and u stays zero.
  if (ls == 4 && design_code().crack_widths) {
    crack_set(dres::i(r, dres::kCrack), beta, u);
    plat::Line l;
    l << plat::A("Average response*1000   ft=") << plat::F(6, 0, cv.g != 0.0f ? cv.a * beta / cv.g : 0.0f);
    response = l.str();
  }
  // milli is the scaled copy for printing. resp stays as stored because the crack and check blocks
  // work with the unscaled strains.
  float resp[6], milli[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 6; ++k) {
    resp[k] = dres::f(r, dres::kStrains + k);
    milli[k] = resp[k] * 1000.0f;
  }
  ZERO_SMALL(6, milli);
  print_lines({response, "        eps1      eps2   gamma12    kappa1    kappa2   kappa12   gamma13   gamma23",
               dr_force_row("TE", milli, 6, 3)});
  if (ls == 4) {
    crack_block(dc, resp, u);
    return;
  }
  if (ls == 5) return;
  float le_wp[8];
  // The shear check takes load plus water without ST, unlike the total printed above.
  for (int k = 0; k < 8; ++k) le_wp[k] = le[k] + wp[k];
  check_block(dc, ls, design_case_dtl(dc), le_wp, resp);
}

// Drives the DR table over the current part's sections and the run's design cases. A filter of 0
// means no restriction; any other value keeps only the section or case with that number.
void TABLE_DR(int& request, int& dc_filter, int& fs_filter, int& hs_filter) {
  if (request > 0) TABLE_CUR_SET(request);
  const TableRequest& req = TABLE_CUR();
  const TablePartCur& p = TABLE_PART_CUR();
  // The smaller count keeps the index within the directory even when fewer entries are stored than
  // counted.
  const int ndc = std::min(design_counts().ndc, static_cast<int>(DEPR_ARR().size()));
  // The request's tests per design case, once per table.
  std::vector<char> selected(static_cast<std::size_t>(ndc), 0);
  for (int k = 1; k <= ndc; ++k) {
    const DeprEntry& e = DEPR_ARR()[static_cast<std::size_t>(k - 1)];
    selected[static_cast<std::size_t>(k - 1)] = TABLE_LS_SEL(req, e.field(124, 4)) &&
                                                TABLE_LC_SEL(req, lc_key_parse(e.field(0, 9))) &&
                                                TABLE_PHA_SEL(req, e.int_at(144));
  }
  for (int fs = p.f_first; fs <= p.f_last; ++fs) {
    if (fs_filter != 0 && fs != fs_filter) continue;
    for (int hs = p.h_first; hs <= p.h_last; ++hs) {
      if (hs_filter != 0 && hs != hs_filter) continue;
      int index = -1;
      GET_DSEC_IND(p.name.view(), fs, hs, index);
      // No design section is stored at this position.
      if (index < 0) continue;
      GET_DSEC(index, "TABLE_DR");
      const SectionCurRecord& sc = SECTION_CUR();
      // Only sections with a positive kind and the design flag have a response to print.
      if (sc.kind() <= 0 || !sc.design_flag() || ndc <= 0) continue;
      for (int dc = 1; dc <= ndc; ++dc) {
        if (dc_filter != 0 && dc != dc_filter) continue;
        // Has to come before dres_cur, which returns the record of the current design case.
        design_case_current(dc);
        const DresRec& r = dres_cur("TABLE_DR");
        // This comes before the request's selection test, so the failure note also appears for
        // cases the request leaves out; only the case filter above holds it back.
        if (dres::i(r, dres::kFail) > 0) {
          print_lines({"", "", "Detailed design response :   TABLE TAB=DR", section_line(),
                       "Iteration failure - no DR table available for this section"});
          continue;
        }
        if (!selected[static_cast<std::size_t>(dc - 1)]) continue;
        // The entries take the request by reference, so they get a copy. As it equals the current
        // index, they do not set the request again.
        int ireq = table_cur_index();
        if (dres::has_effects(r))
          TABLE_DR_FSF(ireq, dc);
        else
          TABLE_DR_STD(ireq, dc);
        // One separator follows each printed case; failed and unselected cases leave the loop
        // before it.
        MESS_SEP();
      }
    }
  }
}

}  // namespace ktr
