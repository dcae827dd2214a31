// The helpers of the material statement readers: grades, the item and set stops and the value
// and location lines of the data sheets. What every statement reader shares (printing, syntax
// stops, item values, the control items, the item loop of a set statement with its ID,
// location and real items and the storing of the set) is the run control's reader toolkit
// (program/run/reader_util.h), named here as well.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/materials/rmp_common.h"
#include "program/materials/set_table.h"
#include "program/run/reader_util.h"
#include "program/run/run_end.h"
#include "program/run/text.h"

namespace ktr::matread {

using reader::control_item;
using reader::ControlItems;
using reader::HelpMatch;
using reader::IniMatch;
using reader::int_item;
using reader::part_of;
using reader::PriMatch;
using reader::print_block;
using reader::print_line;
using reader::print_lines;
using reader::range_item;
using reader::real_item;
using reader::realp_item;
using reader::syntax_stop;
using reader::syntax_stop_inline;
// The set items and the storing of a set.
using reader::amend_item;
using reader::GivenWords;
using reader::id_item;
using reader::key_word;
using reader::kNoLocation;
using reader::location_item;
using reader::LocationWords;
using reader::real_key_item;
using reader::read_word_set;
using reader::SetNumber;
using reader::SetStatement;
using reader::SetStore;
using reader::store_amended;
using reader::store_numbered;
using reader::strain_key_item;
using reader::WordKey;

// The three characters from 0-based column `col`, read as an integer.
bool grade_at(const Item& it, int col, int& grade);
// The first seven characters of the item.
std::string first7(const Item& it);

// A key and its value in a data-sheet line: six blanks, the key, the value written E10.3 or
// F10.d, the text.
std::string field_e(std::string_view key, float v, std::string_view text);
std::string field_f(std::string_view key, float v, int d, std::string_view text);

// The statement of the EC2 and General Method rebar sets (RMPEC, RMPGM): "INI" alone, "?",
// "??" and "PRI=" as the start of an item, "ID" (the start of an item) naming any stored set
// to amend, a new set appended with a number below 2 made 1, room for four sets after "INI"
// and with the first set, and no location words.
constexpr SetStatement rebar_statement(std::string_view templ, std::span<const std::string_view> help,
                                       int w_id, std::span<const WordKey> reals) {
  return {{IniMatch::exact, HelpMatch::prefix, PriMatch::prefix, templ, help},
          "ID", w_id, SetNumber::amends, SetStore::first, 4, 4, kNoLocation, reals};
}

// The defaults the concrete families share: the softening words TSD (tsd) and TSP (100), a
// blank part, and -1 ("from the grade") in the tensile strength words from_grade.
template <class Rec>
Rec concrete_defaults(float tsd, std::initializer_list<int> from_grade = {}) {
  Rec r;
  for (int k : from_grade) r.set_f(k, -1.0f);
  r.set_f(Rec::TSD, tsd);
  r.set_f(Rec::TSP, 100.0f);
  r.set_text(Rec::PA, 8, "");
  return r;
}

// Set number `set` of the table into out; a number outside the table is a program error: the
// run stops with the two lines.
template <class Rec>
void copy_set(const SetTable<Rec>& t, int set, Rec& out, std::string_view l1, std::string_view l2) {
  out = Rec::defaults();
  if (!t.valid(set)) materials_stop({std::string(l1), std::string(l2)});
  out = t.set(set);
}

// Location lines of a data sheet: six blanks, the key, "all" or the range (I3-I3), the text.
std::string range_line(int from, int to, std::string_view key, std::string_view text);
template <class Rec>
std::string range_line(const Rec& r, int w, std::string_view key, std::string_view text) {
  return range_line(r.word_i(w), r.word_i(w + 1), key, text);
}
// Six blanks, "PA =" with "all" or the part name, the text.
std::string part_line(std::string_view part, std::string_view text);

// The location lines of a concrete data sheet (PA, FS and HS of the set r), each text after
// the lead.
template <class Rec>
void location_lines(std::vector<std::string>& b, const Rec& r, const LocationWords& w,
                    std::string_view lead) {
  const std::string l(lead);
  b.push_back(part_line(r.text(w.pa, 8), l + "part identity "));
  b.push_back(range_line(r, w.fs, "FS =", l + "F-section range "));
  b.push_back(range_line(r, w.hs, "HS =", l + "H-section range "));
}

// The compression lines of an NS3473 or QVR concrete data sheet: FCN; ECN and Ep6 of a curved
// law; EPO and EPU; m and EXP (an empty line for an exponent of 0) of a curved law.
template <class Rec>
void concrete_curve_lines(std::vector<std::string>& b, const Rec& r, bool curve) {
  b.push_back(field_f("FCN =", r.word_f(Rec::FCN), 3, "    : in situ compression strength "));
  if (curve) {
    b.push_back(field_e("ECN =", r.word_f(Rec::ECN), "    : stress/strain  modulus of elasticity  "));
    b.push_back(field_f("Ep6 =", r.word_f(Rec::EP6), 6, "    : strain limit : linear to curve "));
  }
  b.push_back(field_f("EPO =", r.word_f(Rec::EPO), 6, "    : strain limit : curve to plateau "));
  b.push_back(field_f("EPU =", r.word_f(Rec::EPU), 6, "    : strain limit : ultimate "));
  if (curve) {
    b.push_back(field_f("m   =", r.word_f(Rec::M), 6, "    : Figure 2 : curve parameter m "));
    b.push_back(r.word_f(Rec::EXPO) > 0.0f
                    ? field_f("EXP =", r.word_f(Rec::EXPO), 6, "    : Figure 2 : curve exponent ")
                    : std::string());
  }
}

// The CSD, TSP, TSD, FTK and FTN lines of an NS3473 or QVR concrete data sheet.
template <class Rec>
void concrete_strength_lines(std::vector<std::string>& b, const Rec& r) {
  b.push_back(field_f("CSD =", r.word_f(Rec::CSD), 3, "    : compression stiffening max. factor "));
  b.push_back(field_f("TSP =", r.word_f(Rec::TSP), 3, "    : fc2d = fcd/(0.8+TSP*ept)  "));
  b.push_back(field_f("TSD =", r.word_f(Rec::TSD), 3, "    : compression softening  min. factor "));
  b.push_back(field_f("FTK =", r.word_f(Rec::FTK), 3, "    : characteristic tensile strength  "));
  b.push_back(field_f("FTN =", r.word_f(Rec::FTN), 3, "    : nominal tensile strength  "));
}

// The MFU, MFA and MFS lines of an NS3473 or QVR concrete data sheet.
template <class Rec>
void concrete_factor_lines(std::vector<std::string>& b, const Rec& r) {
  b.push_back(field_f("MFU =", r.word_f(Rec::MFU), 3, "    : material factor ULS "));
  b.push_back(field_f("MFA =", r.word_f(Rec::MFA), 3, "    : material factor ALS "));
  b.push_back(field_f("MFS =", r.word_f(Rec::MFS), 3, "    : material factor SLS "));
}

// The stop of an item: the head with the first seven characters of the item, then l3 and l4
// (an empty l4 is left out).
[[noreturn]] void item_stop(std::string_view head, const Item& it, std::string_view l3,
                            std::string_view l4);
// A value's legal range and the two lines of the item stop for one outside it.
struct ItemRange {
  float lo, hi;
  std::string_view l3, l4;
};
// The item stop under the head, with the range's lines, for a value v outside the range.
void range_check(const Item& it, std::string_view head, const ItemRange& r, float v);
// GR= (or FR=) of a concrete set: the grade in the three characters after the key and the class
// letter (bad(it) when they do not read), checked against the range.
// The lines a GR= whose grade does not read adds to the item stop: what the reader takes,
// the item written so (GR=C35/45: GR=C35).
std::vector<std::string> grade_note(const Item& it);
template <class Bad>
int grade_item(const Item& it, std::string_view head, const ItemRange& r, Bad&& bad) {
  int grade = 0;
  if (!grade_at(it, 4, grade)) {
    const StopNote note(grade_note(it));
    bad(it);
  }
  range_check(it, head, r, static_cast<float>(grade));
  return grade;
}
// RH= of a lightweight concrete set: the density (a value >= 0; bad(it) when it does not read),
// checked against its range after the set's grade, given before it, against the grades'.
template <class Bad>
float density_item(const Item& it, std::string_view head, int grade, const ItemRange& grades,
                   const ItemRange& densities, Bad&& bad) {
  float v = 0.0f;
  if (!realp_item(it, v)) bad(it);
  range_check(it, head, grades, static_cast<float>(grade));
  range_check(it, head, densities, v);
  return v;
}
// The stop of a set check: the head with the set number (I3), then l3 and l4.
[[noreturn]] void set_stop(std::string_view head, int id, std::string_view l3, std::string_view l4);
// The stops of a concrete set's strain limits under the set head: EPO above -FCN/ECN (limit),
// EPU above EPO.
[[noreturn]] void epo_stop(std::string_view head, int id, float epo, float limit);
[[noreturn]] void epu_stop(std::string_view head, int id, float epu, float epo);
// A value out of range (bad): the key with the value written F10.d, or E10.3 for d < 0, then
// the limit, under the set head.
void check_value(bool bad, std::string_view head, int id, std::string_view key, float v, int d,
                 std::string_view limit);

// The range checks of CSD, TSD, FTK and FTN of a concrete set, under the set head.
template <class Rec>
void check_concrete_ranges(const Rec& r, std::string_view head) {
  const int id = r.word_i(Rec::ID);
  const float csd = r.word_f(Rec::CSD), tsd = r.word_f(Rec::TSD), ftk = r.word_f(Rec::FTK),
              ftn = r.word_f(Rec::FTN);
  check_value(!(csd >= 1.0f && csd <= 2.0f), head, id, " CSD is out of range : ", csd, 3,
              " legal range is : 1.-2. ");
  check_value(!(tsd >= 0.0f && tsd <= 1.0f), head, id, " TSD is out of range : ", tsd, 3,
              " legal range is : 0-1 ");
  check_value(!(ftk >= 0.0f && ftk <= 1.0e4f), head, id, " FTK is out of range : ", ftk, 3,
              " legal range is : 0-1.e4 (kPa) ");
  check_value(!(ftn >= 0.0f && ftn <= 1.0e4f), head, id, " FTN is out of range : ", ftn, 3,
              " legal range is : 0-1.e4 (kPa) ");
}

// The names a concrete data sheet is printed with: the field edits and the key-value lines.
namespace sheet {
using plat::A;
using plat::E;
using plat::F;
using plat::I;
using plat::Line;
using plat::X;
using matread::field_e;
using matread::field_f;
}  // namespace sheet

}  // namespace ktr::matread
