// Rebar stress-strain laws per design code: REBAR_STR dispatches by the design-code key to
// the law of the code family, each reading its set by the rebar set identity (RETYP MP=).
#pragma once

#include <array>

#include "program/materials/rmpec.h"
#include "program/materials/rmpgm.h"
#include "program/materials/rmp_nsos_sets.h"

namespace ktr {

// stress, tangent modulus, secant modulus, design yield strength, design ultimate strength
// (in compression the NS3473 family gives the compressive strength in words 4 and 5).
using RebarResult = std::array<float, 5>;

// Law of D_COD (1 NS3473, 2 EC2, 3 General Method, 5 QVR-ST-C502); another key leaves the
// result unchanged. ls: limit-state code 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS.
void REBAR_STR(int id, int ls, float eps, RebarResult& r);
void RMPNS_STR(int id, int ls, float eps, RebarResult& r);
void RMPEC_STR(int id, int ls, float eps, RebarResult& r);
void RMPGM_STR(int id, int ls, float eps, RebarResult& r);
void RMPOS_STR(int id, int ls, float eps, RebarResult& r);

// The kernels over one set.
void rmpns_law(const RmpnsRec& s, int ls, float eps, RebarResult& r);
void rmpos_law(const RmposRec& s, int ls, float eps, RebarResult& r);
void rmpec_law(const RmpecRec& s, int ls, float eps, RebarResult& r);
void rmpgm_law(const RmpgmRec& s, int ls, float eps, RebarResult& r);

// Prints the RMPNS, RMPEC, RMPOS, RMPGM and RMPNL sets whose statement had PRI=, each
// followed by the separator.
void REBAR_PRI();

}  // namespace ktr
