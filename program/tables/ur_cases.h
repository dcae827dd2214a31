// What the crack-width and tightness tables add to the UR kit: the CRW case list of a request
// and the collection pass over a case list (no status test, no evaluated flag).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "program/tables/table_request.h"
#include "program/tables/ur_kit.h"

namespace ktr::ur {

// The design cases 1 .. nD whose limit-state word is "CRW" and whose load-case id the
// request's load-case entries admit, in order.
std::vector<int> crw_cases(const TableRequest& r);

// Every designed section of the range (GET_DSEC with label) joins the store; for each case of
// the list, made current, eval(c, s) runs.
void collect_cases(PeakStore& st, const Range2& r, std::string_view label, const std::vector<int>& cases,
                   const std::function<void(int, std::size_t)>& eval);

// The row groups of the grouped variants over n designed sections in walk order (F outer, H
// inner): SK=F one group per F number of the range, SK=H one per H number (the sections
// ordered by H, F order kept), SK=A one for all. fn(order, from, to, f, h) gets the group's
// sections order[from] .. order[to - 1] and its own columns (F and 0, 0 and H, 0 and 0); a
// number without designed sections gets an empty group.
using GroupFn = std::function<void(const std::vector<std::size_t>& order, std::size_t from, std::size_t to, int f, int h)>;
void for_groups(int sk, const Range2& r, std::size_t n, const std::function<int(std::size_t)>& f_of,
                const std::function<int(std::size_t)>& h_of, const GroupFn& fn);

// The allowed uncracked tensile stress of a principal stress with membrane part m and bending
// part b (kPa): sig_u0 (without the size factor) for membrane tension without bending or for
// bending without membrane force, each beyond the tolerance of the marking limit; sig_uk else.
double sw_limit(double m, double b, double sig_uk, double sig_u0);

// The strain along a tendon layer at x3 = z with direction cosine c, sine s and inclination
// t = tan(beta) for the section strains e (eps1, eps2, eps12, kap1, kap2, kap12).
float tendon_strain(const float e[6], float z, float c, float s, float t);

}  // namespace ktr::ur
