// The helpers of the material statement readers: location and ID items, the storing of a
// set, the item and set stops and the value and location lines of the data sheets. What every
// statement reader shares (printing, syntax stops, item values, the control items) is the run
// control's reader toolkit (program/run/reader_util.h), named here as well.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "program/materials/rmp_common.h"
#include "program/materials/set_table.h"
#include "program/run/reader_util.h"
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

// The three characters from 0-based column `col`, read as an integer.
bool grade_at(const Item& it, int col, int& grade);
// The first seven characters of the item.
std::string first7(const Item& it);

// A key and its value in a data-sheet line: six blanks, the key, the value written E10.3 or
// F10.d, the text.
std::string field_e(std::string_view key, float v, std::string_view text);
std::string field_f(std::string_view key, float v, int d, std::string_view text);

// A key of a statement's real values and the word it sets.
struct WordKey {
  const char* key;
  int word;
};
// The word of the first key the item starts with; -1 when none does.
int key_word(const Item& it, std::span<const WordKey> keys);

// The item as one of the statement's real values (a value >= 0 after one of the keys): the
// key's word of r takes the value. bad(it) for an item of no key or a value that does not read.
// The word set.
template <class Rec, class Bad>
int real_key_item(const Item& it, Rec& r, std::span<const WordKey> keys, Bad&& bad) {
  const int w = key_word(it, keys);
  float v = 0.0f;
  if (w < 0 || !realp_item(it, v)) bad(it);
  r.set_f(w, v);
  return w;
}

// The words of a set's location: LA= (la < 0: the statement has none), PA= (eight
// characters), FS= and HS= (two words each, from and to).
struct LocationWords {
  int la, pa, fs, hs;
};

// Item as a location item of the set r; bad(it) stops the run for a value that does not read.
// True when the item was one.
template <class Rec, class Bad>
bool location_item(const Item& it, Rec& r, const LocationWords& w, Bad&& bad) {
  if (w.la >= 0 && it.starts_with("LA=")) {
    int la = 0;
    if (!int_item(it, la)) bad(it);
    r.set_i(w.la, la);
    return true;
  }
  if (it.starts_with("PA=")) {
    r.set_text(w.pa, 8, part_of(it));
    return true;
  }
  if (it.starts_with("FS=") || it.starts_with("HS=")) {
    int a = 0, b = 0;
    if (!range_item(it, a, b)) bad(it);
    const int k = it.starts_with("FS=") ? w.fs : w.hs;
    r.set_i(k, a);
    r.set_i(k + 1, b);
    return true;
  }
  return false;
}

// ID= of the concrete sets: a statement that gives the number of the last stored set
// continues from that set. True when it does.
template <class Rec, class Bad>
bool id_item(const Item& it, const SetTable<Rec>& t, Rec& work, int w_id, Bad&& bad) {
  int id = 0;
  // A number below 1 would be taken for no number and give the set its count: refused.
  if (!int_item(it, id) || id < 1) bad(it);
  const bool cont = t.count() >= 1 && id == t.last().word_i(w_id);
  if (cont) work = t.last();
  work.set_i(w_id, id);
  return cont;
}

// ID of the rebar and tendon sets: a statement that gives the number of a stored set amends
// it. The position of that set (0: a new set).
template <class Rec, class Bad>
int amend_item(const Item& it, const SetTable<Rec>& t, Rec& work, int w_id, Bad&& bad) {
  int id = 0;
  if (!int_item(it, id)) bad(it);
  const int at = rmp::position_of(t, w_id, id);
  if (at > 0) work = t.set(at);
  work.set_i(w_id, id);
  return at;
}

// Appends a finished set; one without a number gets its position as number.
template <class Rec>
Rec& store_numbered(SetTable<Rec>& t, const Rec& work, int w_id, int first_room) {
  Rec& stored = t.append(work, first_room);
  if (stored.word_i(w_id) < 1) stored.set_i(w_id, t.count());
  return stored;
}

// Stores a finished rebar set: over the set it amends (update > 0), or appended with the
// number 1 when it has none above 1.
template <class Rec>
void store_amended(SetTable<Rec>& t, Rec& work, int update, int w_id, int first_room) {
  if (update > 0) {
    t.set(update) = work;
  } else {
    if (work.word_i(w_id) < 2) work.set_i(w_id, 1);
    t.append(work, first_room);
  }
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

}  // namespace ktr::matread
