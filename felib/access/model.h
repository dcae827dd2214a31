// Queries of the FE model of the superelement selected in the current input base: element
// references, material and section records, stress-point definitions, beam lengths, load-case
// numbers, element geometry, and the result-case and set lists; and the text routines behind
// them.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "felib/torven/dg.h"

namespace drevel {

// ---- Text routines -----------------------------------------------------------------------------

namespace klf {
// Position (1..NLIST) of the entry that WORD matches (either may abbreviate the other; a "-" in
// WORD skips to the entry's next "-"); an exact match wins. 0 none, -n for n matches.
int KEYMAT(std::string_view word, const std::string_view* list, int nlist);
}  // namespace klf
// IVAL as text: MODE "C" centred, "R" right-justified, "Z" with leading zeros in WIDTH
// characters (NCHAR = WIDTH), anything else left-justified (NCHAR its characters).
void INTTXT(i32 ival, std::string_view mode, std::string& text, i32 width, i32& nchar);
// 1-based position of the first character neither blank nor NUL; the length + 1 when none.
i32 FSTNBL(std::string_view text);
// Edits TEXT in place by the first two characters of MODE (Upper, LOwer, LEft, Right, Centre,
// Initials, +H, -H, -T, X:<characters to remove>).
void TXTMOD(std::string& text, std::string_view mode);

// ---- Model records -----------------------------------------------------------------------------

void KLFGF1(std::string_view option, i32 ielno, i32 mxval, i32& nval, i32* ival, i32& ierr);
void KLFSSQ(std::string_view name, i32& nw, const i32* wpos, const i32* wval, i32 ncond, float* rbuf, i32 maxbuf,
            i32& ierr);
void KLFMAT(std::string_view option, i32 matno, std::string& name, i32& nw, float* rbuf, i32 maxbuf);
void KLFSEC(std::string_view option, i32 secno, std::string& name, i32& nw, float* rbuf, i32 maxbuf);
// The stress-point definition (IRPA, IELNO). R and S are the first two dimensions of IPT in and
// the counts stored along them out; N3CAP and PCAP bound the third dimension and the points of
// COORD. IERR the read status, or -1 for a record at odds with its counts or the caller's room.
void KLFDPT(i32 ielno, i32 irpa, i32& w4, i32& w5, i32& w6, i32& w9, i32& r, i32& s, i32& n3, i32* ipt,
            float* coord, i32& ierr, i32 n3cap = INT_MAX, i32 pcap = INT_MAX);
void KLFELG(i32 ielno, float& length, float* xyz, i32& ierr);
void KLFHLC(i32& maxlc, i32& ierr);

// ---- Element geometry --------------------------------------------------------------------------

void GETELEMENTSIZE(i32 iielno, i32& ityp, i32& nnod);
void GETELEMENTINTERNAL(i32 iext, i32& iielno);
void GETELEMENTEXTERNAL(i32 iielno, i32& iext);
// XYZ holds 3 doubles per node of the element (at most 27 nodes).
void GETELEMENTCOORD(i32 iielno, i32& nnod, double* xyz);
// GETELEMENTCOORD that tells whether every node was found.
bool element_coordinates(i32 iielno, i32& nnod, double* xyz);
void GETELEMENTCORNERS(i32 iielno, i32& ncorn, double* xyz);
void GETELEMENTMATERIAL(i32 iielno, double& section, double& strength, double& modulus);
// True when the section values were found (all six 0 for elements that are no beams).
bool GETBEAMSECTION(i32 iielno, double* v);
// Corner flag of node position IPOS of ITYP: 0 corner, 1 other, -2 no such position, or the
// element library's status.
void CRNCHK(i32 ityp, i32 ipos, i32& ierr);

// ---- Result cases and sets ---------------------------------------------------------------------

i32 GETRESULTCASECOUNT(i32& ncase, i32& maxlen, i32& maxpar);
// NAMES: NCASE elements of L characters, each closed by ";", the last by NUL.
i32 GETRESULTCASENAMES(i32 ncase, char* names, std::size_t l);
i32 GETRESULTCASEATTRIBUTES(i32 icase, i32& w3, i32& w4, i32& w6, i32& flag, char* type, std::size_t type_len,
                            i32& npar, i32* ivals, double* rvals, char* pnames, std::size_t l);
i32 GETSETCOUNT(i32& nset, i32& maxlen);
i32 GETSETNUMBER(i32& nset, i32& maxlen);
i32 GETSETNAMES(i32 nset, i32* numbers, char* names, std::size_t l);
void GETSETSIZE(i32 iset, i32& n);
void GETSETELEMENTS(i32 iset, i32* iel);
i32 GETSETBOUNDARY(i32 iset, double* box);   // XMIN, YMIN, ZMIN, XMAX, YMAX, ZMAX
void GETSETCORNERS(i32 iset, double* xyzcn);  // 3 x 4
// (CSRNAM, the result-file name of an instance, is declared in felib/access/access.h.)

}  // namespace drevel
