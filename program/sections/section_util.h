// Small helpers of the section builders and generators: 3-vectors, the points and axes that
// the stress-point reader returns, and the stops that name the section being made.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "program/common/olc_layout.h"

namespace ktr::secgen {

using V3 = std::array<float, 3>;

inline V3 add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline V3 sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline V3 mul(float s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline float dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float norm(const V3& a) { return std::sqrt(dot(a, a)); }
// a / |a|, the zero vector left as it is.
V3 unit(V3 a);
// unit(a x b); zero when a and b are parallel.
V3 cross_unit(const V3& a, const V3& b);

// Point p (1-based) of a coordinate list, times f.
inline V3 point(const std::vector<float>& xyz, int p, float f) {
  const std::size_t k = 3u * static_cast<std::size_t>(p - 1);
  return {f * xyz[k], f * xyz[k + 1], f * xyz[k + 2]};
}
// Axis i (1 to 3) of point p from the axis blocks of the stress-point reader: block p, or
// the one block of every point.
inline V3 point_axis(const std::vector<float>& axes, int nax, int p, int i) {
  const std::size_t b = nax > 1 ? static_cast<std::size_t>(p - 1) : 0;
  const std::size_t k = 9 * b + 3u * static_cast<std::size_t>(i - 1);
  return {axes[k], axes[k + 1], axes[k + 2]};
}

// Reads words w..w+2 of a record, writes them.
inline V3 get3(const GsecRec& r, int w) { return {r.wf(w), r.wf(w + 1), r.wf(w + 2)}; }
inline void put3(GsecRec& r, int w, const V3& v) {
  for (int k = 0; k < 3; ++k) r.set_wf(w + k, v[static_cast<std::size_t>(k)]);
}

// " Part = <part>  F-sect. =  <f>  H-sect. =  <h>" of the record.
std::string section_text(const GsecRec& r);
// An integer in free format after a text.
std::string free_int(std::string_view text, long long v);

// The stress points of the section's element as read; stops naming element, part and
// section when the counts cannot be those of an element (more than 24 points, fewer
// coordinates or axis blocks than points).
void check_points(std::string_view routine, const GsecRec& r, int se, int iel, int nsp, int nax,
                  const std::vector<float>& xyz, const std::vector<float>& axes);
// The stop of an FE count or number that does not fit: `what` and the value, the element,
// the section.
[[noreturn]] void fe_stop(std::string_view routine, std::string_view what, long long value, int se, int iel,
                          const GsecRec& r);
// The RFILE length unit as the statement gave it ("mm", "m", or the number of millimetres).
std::string rfile_lun_text();
// The lines a section stop on a thickness the coordinates gave adds: the length unit of
// RFILE LUN=, what it made of the thickness (`found`), the statement's line and the way out.
std::vector<std::string> lun_note(std::string_view found);

// The section's axes from SHAXE when statements exist, for part, F, H and set of r.
bool shaxe_given();
void shaxe_for(const GsecRec& r);

}  // namespace ktr::secgen
