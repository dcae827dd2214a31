// The General Method's results of one section and design case: the principal concrete values
// of a layer (CLAY_RES), the reinforcement stresses at the cracks (RLAY_RES) and the 413-word
// result record on the RES-file (RESULT_CRE), which the tables and the utilization kernels
// read back (gm_result_read, program/feresults/gm_result_record.h).
#pragma once

#include "program/feresults/gm_result_record.h"

namespace ktr {


// Per principal direction j (ascending strains) nine values: z, alfa, theta, sigma-c, sigma-u,
// URsig, 1000 eps-c, 1000 eps-u, UReps. Layer 1 is face 1, NLAY face 2. strains: the layer's
// eps1, eps2, eps3, gamma12.
void CLAY_RES(int c, int layer, double out[3][9], double strains[4]);

// Per rebar layer eps-ave, sig-ave, sig-ftc, sig-tau, sig-tot, sig-ult, URsig (cleared by the
// caller); tendon results stay zero; the stirrup words of the CLAY layers.
void RLAY_RES(float rebar[30][7], float tendon[30]);

// The record of section n and design case c (status: that of the shell response) to unit 37
// (gm_result_put: in a section solved apart, with the section's write).
void RESULT_CRE(int n, int c, int status);
// The record as RESULT_CRE composes it, without writing it.
void gm_result_compose(int c, int status, GmResultRecord& rec);
// Writes a record of zeros (design cases the shell response does not treat), so that no
// record of the file holds data of an earlier run.
void gm_result_clear(int n, int c);
// True when the design run writes a result record for design case c: its ULS and ALS shell
// cases. SLS, CRW and FLS cases are not designed by the General Method and DTY=MB membrane
// cases keep their results elsewhere; their records hold zeros, which are no result.
bool gm_result_written(int c);

}  // namespace ktr
