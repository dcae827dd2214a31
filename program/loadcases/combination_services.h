// Services of the combination evaluation that the in-house solver's non-linear road calls
// before their owner (the combination accounts and the WPARE statement, in this folder) has
// landed. Each has a weak stand-in in combination_services.cpp with the signature its owner
// must define; the owner's strong definition replaces it, the owner declares the service in
// its own header, the callers include that one and this header goes. A stand-in runs what a
// test installed with set_combination_standins and otherwise stops the run with
// " ***ERROR : <name> is not available in this build".
#pragma once

#include <cstdint>

namespace ktr {

// The BAS search for LDFAC terms: walks combination bas and, recursively, its nested BAS
// terms; at the first term with an LDFAC set, found becomes 1 and holder the combination that
// holds the term. found is never reset.
void BASCO_SRCH(int bas, int32_t& found, int& holder);

// The factors of the n analysis load cases in combination bas (REROV version `version`, wave
// phase in degrees, negative for none): real and imaginary factors and flags, all zeroed
// first; an OLC term sets its load case's flag to 1 and adds its factor to the real factor,
// or for a complex load case with phase >= 0 the factor times cos(phase) to the real and times
// sin(phase) to the imaginary factor; ELC terms add through the ELC coefficients of the
// version; nested BAS terms add their own factors times the term's factor.
void BASCO_LCF(int bas, int version, float phase, int n, double* rfac, double* ifac, int32_t* flags);

// The pressure (kPa) at level z of the WPARE set `identity`; a set that does not exist stops
// the run.
void WPARE_PRE(int identity, float z, float& pressure);

// Services a test supplies while the owner's are not built (any may be null).
struct CombinationStandins {
  void (*basco_srch)(int, int32_t&, int&) = nullptr;
  void (*basco_lcf)(int, int, float, int, double*, double*, int32_t*) = nullptr;
  void (*wpare_pre)(int, float, float&) = nullptr;
};
// Installs them (not owned; nullptr removes them).
void set_combination_standins(const CombinationStandins* s);

}  // namespace ktr
