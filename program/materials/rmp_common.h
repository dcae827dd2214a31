// Shared pieces of the rebar and tendon material statements: the look-up of a set by its
// identity number, the stop for a missing one, and the small print helpers.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/edit.h"
#include "program/materials/mat_stop.h"
#include "program/materials/set_table.h"

namespace ktr::rmp {

// " ***ERROR met concerning <what> material property sets:" with the wanted number and the
// statement whose data were searched.
[[noreturn]] void missing_set(std::string_view what, int id, std::string_view stmt);

// The set a look-up by identity number gives. No set stored: the default slot (an untouched
// table serves its defaults). One set stored: that set, whatever its number. Otherwise the
// first set with the number; none has it: the run stops, since taking another set would give
// a plausible but wrong material.
template <class Rec>
const Rec& find_set(const SetTable<Rec>& t, int w_id, int id, std::string_view what,
                    std::string_view stmt) {
  const int n = t.count();
  if (n == 0) {
    static const Rec defaults = Rec::defaults();
    return t.capacity() > 0 ? t.set(1) : defaults;
  }
  if (n == 1) return t.set(1);
  const int at = t.first_with(w_id, id);
  if (at > 0) return t.set(at);
  missing_set(what, id, stmt);
}

// A value a law divides by (modulus, yield strength, material factor, ultimate strain) that
// is not above 0 (given as 0, or a default of 0) would hand the section solution infinite or
// silently zero stresses: the run stops naming the set. ls 0: a value of the whole set.
[[noreturn]] void not_positive(std::string_view family, std::string_view stmt, std::string_view what,
                               int id, int ls);
inline void need_positive(float v, std::string_view family, std::string_view stmt,
                          std::string_view what, int id, int ls = 0) {
  if (!(v > 0.0f)) not_positive(family, stmt, what, id, ls);
}

// ESK, FSY and EPU of a set of the non-linear rebar and tendon laws, which divide by them.
template <class Rec>
void need_nl_values(const Rec& s, std::string_view family, std::string_view stmt) {
  need_positive(s.word_f(Rec::ESK), family, stmt, "ESK", s.word_i(Rec::ID));
  need_positive(s.word_f(Rec::FSY), family, stmt, "FSY", s.word_i(Rec::ID));
  need_positive(s.word_f(Rec::EPU), family, stmt, "EPU", s.word_i(Rec::ID));
}

// Position (1..count) of the first stored set with the number, 0 when none.
template <class Rec>
int position_of(const SetTable<Rec>& t, int w_id, int id) {
  return t.first_with(w_id, id);
}

// The words every rebar family has (RMPNS, RMPOS, RMPEC), as its defaults and a GR= grade
// set them: the yield strength (FSY, or FYK for EC2), FSK, ESK, the material factor and the
// ultimate strain of ULS and ALS, those of SLS, and CCF.
struct RebarWords {
  float fy, fsk, esk, mfu, epu, mfa, epa, mfs, eps, ccf;
};
template <class Rec>
void put_rebar_words(Rec& r, int fy_word, const RebarWords& v) {
  const std::pair<int, float> words[] = {{fy_word, v.fy},   {Rec::FSK, v.fsk}, {Rec::ESK, v.esk},
                                         {Rec::MFU, v.mfu}, {Rec::EPU, v.epu}, {Rec::MFA, v.mfa},
                                         {Rec::EPA, v.epa}, {Rec::MFS, v.mfs}, {Rec::EPS, v.eps},
                                         {Rec::CCF, v.ccf}};
  for (const auto& [k, x] : words) r.set_f(k, x);
}

// The grade written as I5 and left-adjusted (five characters).
std::string grade_text(int grade);

}  // namespace ktr::rmp
