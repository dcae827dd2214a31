// Element results of the selected superelement: decoding a stress or force record into result
// levels (with the thickness extrapolation of shells and the layer choice), and the element
// and beam stress queries over it. Results are 32-bit reals as stored; the queries return
// doubles.
#pragma once

#include <climits>
#include <string_view>

#include "felib/torven/dg.h"

namespace drevel {

// ---- Decoding -------------------------------------------------------------------------------

// The RDIELCOR card IELCOR: N1 thickness, N2 second- and N3 first-direction coordinates, then
// NLAY layer bounds and thickness-position counts (NLAY < 1: one layer through the thickness).
// IERR 0, or -1 after its report when the card cannot be read or is shorter than its counts.
void GIELCO(i32 ielcor, i32& nlay, i32 n1, i32 n2, i32 n3, i32& ival3, float* zcor, float* z2, float* z3,
            float* zlay, i32* npl, i32& ierr);
// Keeps the selected layers of A (NLAY layers of NUNIT(j) units of NWU words), packed from the
// start; NOUT the layers kept.
void DELLAY(float* a, i32 nwu, const i32* nunit, i32 nlay, i32& nout);
// The component codes of definition IREF of NAME (RDNODRES, RDSTRESS, RDSTRAIN, RDFORCES);
// IREF < 1 takes the first record of the group and returns its reference. IERR the read status,
// -1 for another name or more codes than MAXCMP or than the record holds.
void GCOMPS(std::string_view name, i32& iref, i32 maxcmp, i32* icomp, i32& ncomp, i32& ierr);
// The corner points of a grid IPNT(LD1, LD2, *) of N8 levels, N7 and N6 positions.
void GIGPNO(i32 ityp, const i32* ipnt, i32 ld2, i32 ld1, i32 n6, i32 n7, i32 n8, i32* icorn, i32& ncorn);
// The layer choice of DELLAY: N -1 all layers, else LAYERS(1..N) positive and increasing.
// IERR 0, -1 a layer below 1, -2 not increasing, -3 more than 300 (or N below -1); on an error
// every layer is kept.
void PELLAY(i32 n, const i32* layers, i32& ierr);

// Room of the caller's decoded arrays in words; the exported DECSTR cannot know them.
struct DecodeRoom {
  long stress = LONG_MAX, coord = LONG_MAX;
  long record = LONG_MAX;   // words of the record in RBUF
};
// Decodes RBUF (values from word 6: NLEV levels of NPLEV points of NWP words) into STRESS and
// COORD. NLEVOUT in: NLEV; out: the levels decoded. IERR 0, or -1 when the card cannot be read
// or the counts do not fit the card, the work arrays or ROOM.
void DECSTR(const float* rbuf, i32 nlev, i32 njs, i32 ni, i32 ncomp, i32 complex, i32 ityp, const i32* icomp,
            i32 ielcor, i32 iielno, i32 nplev, float* coord, float* stress, i32& nlevout, i32& nlay, i32& ierr,
            const DecodeRoom& room = DecodeRoom());

// ---- Queries --------------------------------------------------------------------------------

i32 GETELEMENTCENTERSTRESS(i32 iielno, i32 ires, double& s1, double& s2, double& s3, double& seq);
i32 GETELEMENTMIDPOINTSTRESS(i32 iielno, i32 ires, double* s1, double* s2, double* s3, double* s4, double* s5,
                             double* vm, double* p1, double* p2);
i32 GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(i32 iielno, i32 ires, double* s1, double* s2, double* s3,
                                               double* s4, double* s5, double* vm, double* p1, double* p2,
                                               double* t);
i32 GETELEMENTCORNERSTRESS(i32 iielno, i32 ires, double& s1, double& s2, double& s3, double& seq);
i32 GETBEAMELEMENTSTRESS(i32 iielno, i32 ires, double* b1, double* b2, double* b3, double* b4, double* b5,
                         double* b6, double* vm);

// Tests: the corner query's count of elements without corner points.
i32& corner_failures();

}  // namespace drevel
