/* Drevel interface routines of felib/access/: the library start-up and identification, the
 * unit/array table, the single- and double-precision record families, moving records between
 * result bases, the interface-file kinds and record types, reading and writing interface
 * files and the superelement hierarchy.
 *
 * All arguments by reference; the length of each text follows all other arguments, in the
 * order of the texts; the status is the last ordinary argument. Integers are 32-bit unless
 * declared otherwise. Valid C and C++.
 */
#pragma once

#include "felib/drevel_export.h"

DREVEL_EXTERN_C_BEGIN

/* ---- Start-up and identification ---- */

/* Starts the library once per process: print unit IPRU, start report on IPRT (-1 silent),
 * NUNITS CD arrays (10 becomes 30), master and CD-file units MCUNIT(2), NMD MD-files on the
 * units MDUNIT. IERR 0, -1 for more than 99 MD-files, or the I/O system's error code; a
 * repeated call keeps the caller's IERR. */
DREVEL_EXPORT void KLFTOL(const int32_t* ipru, const int32_t* iprt, int32_t* nunits, const int32_t* mcunit,
                          const int32_t* nmd, const int32_t* mdunit, int32_t* ierr);
/* "DREVELD", "Tavic Interface File Toolkit", "8.3-10", " ", " ", "26-FEB-2016". */
DREVEL_EXPORT void VR3782(char* id, char* text, char* version, char* note1, char* note2, char* date,
                          size_t id_len, size_t text_len, size_t version_len, size_t note1_len,
                          size_t note2_len, size_t date_len);
/* The re-initialise request: an odd value makes the next KLFTOL start the library again. */
DREVEL_EXPORT void REINFL_SET(const int64_t* reinfl);
DREVEL_EXPORT void REINFL_GET(int64_t* reinfl);
/* Releases slot ISLOT (1..99, -1 all allocated) of the unit/array table. */
DREVEL_EXPORT void RSCR73(const int32_t* islot, int32_t* ierr);

/* ---- Records in an explicit precision: _R single (float), _D double ---- */

DREVEL_EXPORT void GRES73_R(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, float* rbuf,
                            const int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GRES73_D(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, double* rbuf,
                            const int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GREM73_R(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref,
                            const int32_t* ipos, float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GREM73_D(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref,
                            const int32_t* ipos, double* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GREC73_R(char* name, int32_t* nw, float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GREC73_D(char* name, int32_t* nw, double* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void PRES73_R(const char* name, const int32_t* nw, const float* rbuf, int32_t* maxbuf, int32_t* ierr,
                            size_t name_len);
DREVEL_EXPORT void PRES73_D(const char* name, const int32_t* nw, const double* rbuf, int32_t* maxbuf, int32_t* ierr,
                            size_t name_len);
DREVEL_EXPORT void PREM73_R(const char* name, const int32_t* nw, const int32_t* iref, const int32_t* nref,
                            const int32_t* ipos, const float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void PREM73_D(const char* name, const int32_t* nw, const int32_t* iref, const int32_t* nref,
                            const int32_t* ipos, const double* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);

/* Copies the records of the current input base to the current output base. IOPT units digit:
 * 0 all groups, 1 all but HIERARCH and HSUPTRAN, 2 only those two; 10 or more keeps the output
 * base's headers. */
DREVEL_EXPORT void MRES73(const int32_t* iopt, int32_t* ierr);

/* ---- Interface-file kinds and record types ---- */

/* FTYPE "FEM", "KLF", "KLU", "KLN" (first three characters): EXT receives the extension;
 * "SET-FEM" ... "SET-KLN": the first 20 characters of EXT become that extension. */
DREVEL_EXPORT void KLFEXT(const char* ftype, char* ext, size_t ftype_len, size_t ext_len);
/* The table of record types. IOPT 0 looks NAME up (IERR -4 when absent), 1 returns slot 1,
 * 2 the next slot (IERR 1 at IEND, NAME "????????" past the table), below 0 IERR -1.
 * KEYCOD/KEYPOS/KEYKND receive D + E descriptors, REFCOD/REFPOS/REFKND F; the codes are
 * arrays of texts of keycod_len and refcod_len characters. */
DREVEL_EXPORT void KLFTYP(const int32_t* iopt, char* name, char* group, char* descr, int32_t* a, int32_t* b,
                          int32_t* c, int32_t* d, int32_t* e, int32_t* f, char* keycod, int32_t* keypos,
                          int32_t* keyknd, char* refcod, int32_t* refpos, int32_t* refknd, int32_t* ierr,
                          size_t name_len, size_t group_len, size_t descr_len, size_t keycod_len,
                          size_t refcod_len);

/* ---- Reading interface files into a TORVEN base (IUTORV) on the sequential unit IUNIT ---- */

/* Opens the FEM file NAME (followed by NUM when NUM > 0) in FORM, trying the other form once;
 * FULLNAME the joined name, IOS 0 or the I/O status. */
DREVEL_EXPORT void KLFOFM(const char* prefix, const char* name, const int32_t* num, char* form,
                          const int32_t* iunit, const int32_t* iprint, char* fullname, int32_t* ios,
                          size_t prefix_len, size_t name_len, size_t form_len, size_t fullname_len);
/* The top-level file: FILTYP "FEM" ("T" + NUM), "KLF" or "KLU" (NAME, or "R" + NUM). IERR 0, -1. */
DREVEL_EXPORT void KLFREH(const char* prefix, const char* name, const int32_t* num, const char* filtyp,
                          const char* loads, const int32_t* iutorv, const int32_t* iunit, const int32_t* iprint,
                          int32_t* ierr, size_t prefix_len, size_t name_len, size_t filtyp_len, size_t loads_len);
/* The file of superelement instance IHREF of type ISUPTY (0: from the base). IERR 0, -1. */
DREVEL_EXPORT void KLFRET(const char* prefix, const int32_t* ihref, const int32_t* isupty, const char* filtyp,
                          const int32_t* iutorv, const int32_t* iunit, const int32_t* iprint, int32_t* ierr,
                          size_t prefix_len, size_t filtyp_len);
/* The load file "L" + type of instance IHREF in the form LOADS. IERR 0, 1 not read, -1. */
DREVEL_EXPORT void KLFREL(const char* prefix, const int32_t* ihref, const char* loads, const int32_t* iutorv,
                          const int32_t* iunit, const int32_t* iprint, int32_t* ierr, size_t prefix_len,
                          size_t loads_len);
/* The instances LIST(1..N). IERR 0, -2 (numbering), -3 (transformations) or a TORVEN status. */
DREVEL_EXPORT void KLFSIN(const int32_t* list, const int32_t* n, const char* selopt, const char* traopt,
                          const char* updopt, const char* prefix, const char* filtyp, const char* loads,
                          const int32_t* iutorv, const int32_t* iunit, const int32_t* iprint, int32_t* ierr,
                          size_t selopt_len, size_t traopt_len, size_t updopt_len, size_t prefix_len,
                          size_t filtyp_len, size_t loads_len);

/* ---- Writing interface files ---- */

/* Copies the input base to the output base by record type; GROUPS(NGROUP) 4-character group
 * codes restrict it (NGROUP 0: all). SPARE1, SPARE4 to SPARE6 are not read. */
DREVEL_EXPORT void KLFMOV(const char* spare1, const char* groups, const int32_t* ngroup, const int32_t* spare4,
                          const int32_t* spare5, const int32_t* spare6, const int32_t* sfopt, int32_t* ierr,
                          size_t spare1_len, size_t groups_len);
/* Writes the input base as the new file PREFIX + NAME + EXT on IUNIT: ".FEM" and ".KLF" by
 * record type, ".KLU" unformatted, others formatted through MRES73. IERR -1 when the file
 * cannot be made, else the copy's status. */
DREVEL_EXPORT void KLFMV2(const int32_t* iunit, const char* prefix, const char* name, const char* ext,
                          int32_t* ierr, size_t prefix_len, size_t name_len, size_t ext_len);

/* ---- Superelement hierarchy ---- */

/* First-level superelements below IHA into ISEL (at most as many as HIERARCH records). */
DREVEL_EXPORT void GESLST(const int32_t* iha, int32_t* isel, int32_t* nsel, int32_t* ierr);
/* The HIERARCH record of IHREF under IPARNT, children from IFIRST. IERR 0, 1 nothing, -1. */
DREVEL_EXPORT void CREHIR(const int32_t* iparnt, int32_t* ihref, const int32_t* ifirst, int32_t* nch,
                          const int32_t* maxbuf, float* rbuf, int32_t* ierr);
/* The HSUPTRAN record of IHREF placed by GELMNT2 record IELNO of IPARNT. IERR 0, -1. */
DREVEL_EXPORT void CREHSU(const int32_t* iparnt, const int32_t* ihref, const int32_t* isub, const int32_t* ielno,
                          int32_t* ierr);
/* The hierarchy of a top-level FEM file. IERR 0 built, 1 already there, -1 failure. */
DREVEL_EXPORT void KLFHIR(const char* spare1, const char* spare2, const char* updopt, const char* prefix,
                          const char* name, const int32_t* num, const char* loads, const int32_t* iutorv,
                          const int32_t* iunit, const int32_t* iprint, int32_t* ierr, size_t spare1_len,
                          size_t spare2_len, size_t updopt_len, size_t prefix_len, size_t name_len,
                          size_t loads_len);
/* IDENT and RSUPTRAN of IHREF; OPTION "ALWAYS", "IFDATA", "IFEMPTY". IERR 0, -1. */
DREVEL_EXPORT void KLFTRA(const int32_t* ihref, const char* option, int32_t* ierr, size_t option_len);
/* T(4,4) = the HSUPTRAN product from IHREF up to ITOP. IERR 0, -1 missing, -2 top reached. */
DREVEL_EXPORT void KLFCTR(const int32_t* ihref, const int32_t* itop, float* t, int32_t* ierr);
/* The index of IHREF among the instances of its type (numbered on first use). */
DREVEL_EXPORT void KLFIND(const int32_t* ihref, int32_t* index, int32_t* ierr);
/* Instances below IHREF: OPTION "FIRST-LEVEL", "HIGHER-LEVEL", "ALL". IERR 0, 1 LIST full. */
DREVEL_EXPORT void KLFGLS(const int32_t* ihref, const char* option, const int32_t* maxsup, int32_t* list,
                          int32_t* nsup, int32_t* ierr, size_t option_len);
/* The route from the top to IHREF: child positions (IOPT 0) or references. */
DREVEL_EXPORT void GRROUT(const int32_t* ihref, const int32_t* ipar, const int32_t* iopt, int32_t* route,
                          int32_t* nroute, int32_t* ierr);
/* The table of the instances LIST(1..NSUP) on IUNIT (below 1: through the message buffer). */
DREVEL_EXPORT void KLFLST(const int32_t* iunit, const int32_t* list, const int32_t* nsup);
/* The result-file name "R" + ISUPTY (+ "H" + IHREF when IHREF is not 1). IERR 0, -1 too short,
 * -2 IHREF, -3 ISUPTY not positive. */
DREVEL_EXPORT void CSRNAM(const int32_t* ihref, const int32_t* isupty, char* name, int32_t* ierr, size_t name_len);

/* ==== Model and result queries, extrapolation, principal stresses, sorting, open by name ====
 * The routines below work on the superelement selected in the current input base. Reals of
 * records are 32-bit (float); the query results are double. Integer functions return their
 * status. */

/* ---- Decoding element result records ---- */

/* Decodes a result record (values from word 6: NLEV levels of NPLEV points) into STRESS and
 * COORD, with the thickness extrapolation of shells. NLEVOUT in NLEV, out the levels decoded.
 * IERR 0, -1 when the RDIELCOR card IELCOR cannot be read or the counts do not fit it. */
DREVEL_EXPORT void DECSTR(const float* rbuf, const int32_t* nlev, const int32_t* njs, const int32_t* ni,
                          const int32_t* ncomp, const int32_t* complex, const int32_t* ityp, const int32_t* icomp,
                          const int32_t* ielcor, const int32_t* iielno, const int32_t* nplev, float* coord,
                          float* stress, int32_t* nlevout, int32_t* nlay, int32_t* ierr);
/* The RDIELCOR card IELCOR. IERR 0, -1. */
DREVEL_EXPORT void GIELCO(const int32_t* ielcor, int32_t* nlay, const int32_t* n1, const int32_t* n2,
                          const int32_t* n3, int32_t* ival3, float* zcor, float* z2, float* z3, float* zlay,
                          int32_t* npl, int32_t* ierr);
/* Keeps the layers of A that the layer choice (PELLAY) selects; NOUT the layers kept. */
DREVEL_EXPORT void DELLAY(float* a, const int32_t* nwu, const int32_t* nunit, const int32_t* nlay, int32_t* nout);
/* Component codes of definition IREF of NAME (RDNODRES, RDSTRESS, RDSTRAIN, RDFORCES); IREF < 1
 * takes the first record. IERR the read status, -1 another name or more codes than MAXCMP. */
DREVEL_EXPORT void GCOMPS(const char* name, int32_t* iref, const int32_t* maxcmp, int32_t* icomp, int32_t* ncomp,
                          int32_t* ierr, size_t name_len);
/* Corner points of the grid IPNT(LD1, LD2, *); NCORN -1 for an unknown shape. NDUM not read. */
DREVEL_EXPORT void GIGPNO(const int32_t* ityp, const int32_t* ipnt, const int32_t* ndum, const int32_t* ld2,
                          const int32_t* ld1, const int32_t* n6, const int32_t* n7, const int32_t* n8,
                          int32_t* icorn, int32_t* ncorn);

/* ---- Element stresses for result case IRES (0 done or nothing to report, 2 no results, -1 a
 * read error) ---- */

DREVEL_EXPORT int32_t GETELEMENTCENTERSTRESS(const int32_t* iielno, const int32_t* ires, double* s1, double* s2,
                                             double* s3, double* seq);
/* S1..S5 and VM hold 3 levels, P1 and P2 6 words. */
DREVEL_EXPORT int32_t GETELEMENTMIDPOINTSTRESS(const int32_t* iielno, const int32_t* ires, double* s1, double* s2,
                                               double* s3, double* s4, double* s5, double* vm, double* p1,
                                               double* p2);
/* T(9): the stress points' transformation matrix. */
DREVEL_EXPORT int32_t GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(const int32_t* iielno, const int32_t* ires,
                                                                 double* s1, double* s2, double* s3, double* s4,
                                                                 double* s5, double* vm, double* p1, double* p2,
                                                                 double* t);
DREVEL_EXPORT int32_t GETELEMENTCORNERSTRESS(const int32_t* iielno, const int32_t* ires, double* s1, double* s2,
                                             double* s3, double* seq);
/* B1..B6 and VM hold 3 stress points. */
DREVEL_EXPORT int32_t GETBEAMELEMENTSTRESS(const int32_t* iielno, const int32_t* ires, double* b1, double* b2,
                                           double* b3, double* b4, double* b5, double* b6, double* vm);

/* ---- Elements ---- */

DREVEL_EXPORT void GETELEMENTSIZE(const int32_t* iielno, int32_t* ityp, int32_t* nnod);
/* IIELNO -1 when no element has the external number IEXT. */
DREVEL_EXPORT void GETELEMENTINTERNAL(const int32_t* iext, int32_t* iielno);
DREVEL_EXPORT void GETELEMENTEXTERNAL(const int32_t* iielno, int32_t* iext);
/* XYZ(3, NNOD), at most 27 nodes, in the global system. */
DREVEL_EXPORT void GETELEMENTCOORD(const int32_t* iielno, int32_t* nnod, double* xyz);
DREVEL_EXPORT void GETELEMENTCORNERS(const int32_t* iielno, int32_t* ncorn, double* xyz);
DREVEL_EXPORT void GETELEMENTMATERIAL(const int32_t* iielno, double* section, double* strength, double* modulus);
DREVEL_EXPORT void GETBEAMSECTION(const int32_t* iielno, double* v1, double* v2, double* v3, double* v4, double* v5,
                                  double* v6);
/* IERR 0 corner node, 1 other node, -2 no such node position. */
DREVEL_EXPORT void CRNCHK(const int32_t* ityp, const int32_t* ipos, int32_t* ierr);

/* ---- Result cases and sets; name arrays of names_len characters per element, each closed by
 * ";", the last by NUL ---- */

DREVEL_EXPORT int32_t GETRESULTCASECOUNT(int32_t* ncase, int32_t* maxlen, int32_t* maxpar);
DREVEL_EXPORT int32_t GETRESULTCASENAMES(const int32_t* ncase, char* names, size_t names_len);
DREVEL_EXPORT int32_t GETRESULTCASEATTRIBUTES(const int32_t* icase, int32_t* w3, int32_t* w4, int32_t* w6,
                                              int32_t* flag, char* type, int32_t* npar, int32_t* ivals,
                                              double* rvals, const void* unused, char* pnames, size_t type_len,
                                              size_t pnames_len);
DREVEL_EXPORT int32_t GETSETCOUNT(int32_t* nset, int32_t* maxlen);
DREVEL_EXPORT int32_t GETSETNUMBER(int32_t* nset, int32_t* maxlen);
DREVEL_EXPORT int32_t GETSETNAMES(const int32_t* nset, int32_t* numbers, char* names, size_t names_len);
DREVEL_EXPORT void GETSETSIZE(const int32_t* iset, int32_t* n);
DREVEL_EXPORT void GETSETELEMENTS(const int32_t* iset, const void* unused, int32_t* iel);
DREVEL_EXPORT int32_t GETSETBOUNDARY(const int32_t* iset, double* xmin, double* ymin, double* zmin, double* xmax,
                                     double* ymax, double* zmax);
/* XYZCN(3, 4). */
DREVEL_EXPORT void GETSETCORNERS(const int32_t* iset, double* xyzcn);

/* ---- Model records ---- */

/* OPTION MATNO ... STREPONO (one value), GEONO, FIXNO, ECCNO, TRANSNO (one value or one per
 * node); IELNO 0 reuses the record read last. IERR 0, 1 cut to MXVAL, -1 .. -6. */
DREVEL_EXPORT void KLFGF1(const char* option, const int32_t* ielno, const int32_t* mxval, int32_t* nval,
                          int32_t* ival, int32_t* ierr, size_t option_len);
/* The material record of MATNO ("ANY" or a record type); NAME blank and NW 0 when none. */
DREVEL_EXPORT void KLFMAT(const char* option, const int32_t* matno, char* name, int32_t* nw, float* rbuf,
                          const int32_t* maxbuf, size_t option_len, size_t name_len);
/* The section record of SECNO ("SECTION" or a record type). */
DREVEL_EXPORT void KLFSEC(const char* option, const int32_t* secno, char* name, int32_t* nw, float* rbuf,
                          const int32_t* maxbuf, size_t option_len, size_t name_len);
/* The first record of NAME whose words WPOS(i) hold WVAL(i). IERR 0 found, else the status. */
DREVEL_EXPORT void KLFSSQ(const char* name, int32_t* nw, const int32_t* wpos, const int32_t* wval,
                          const int32_t* ncond, float* rbuf, const int32_t* maxbuf, int32_t* ierr, size_t name_len);
/* The stress-point definition (IRPA, IELNO): R, S in the first two dimensions of IPT, out the
 * counts stored along them. IERR the read status, -1 for a record at odds with its counts. */
DREVEL_EXPORT void KLFDPT(const int32_t* ielno, const int32_t* irpa, int32_t* w4, int32_t* w5, int32_t* w6,
                          int32_t* w9, int32_t* r, int32_t* s, int32_t* n3, int32_t* ipt, float* coord,
                          int32_t* ierr);
/* The length of beam IELNO with its eccentricities; XYZ(6) its ends. */
DREVEL_EXPORT void KLFELG(const int32_t* ielno, float* length, float* xyz, int32_t* ierr);
DREVEL_EXPORT void KLFHLC(int32_t* maxlc, int32_t* ierr);

/* ---- Small result utilities ---- */

/* IPACK 0 reports duplicate result definitions, 1 re-points the results, 2 also deletes the
 * duplicates. IERR 0 or the TORVEN status that ended it. */
DREVEL_EXPORT void RDSRCH(const int32_t* ipack, int32_t* ierr);
/* The layer choice: N -1 all layers, else LAYERS(1..N). IERR 0, -1, -2, -3 (N above 300). */
DREVEL_EXPORT void PELLAY(const int32_t* n, const int32_t* layers, int32_t* ierr);
DREVEL_EXPORT void LINEX(const float* y1, const float* y2, const float* x1, const float* x2, float* a, float* b);
DREVEL_EXPORT int32_t IGINDX(const int32_t* ival, const int32_t* n, const int32_t* list);
/* The record of NAME of element IELNO for a combination CMB(3, NCMB) of basic result cases. */
DREVEL_EXPORT void GRESCB(const char* name, int32_t* nw, const int32_t* ielno, const float* cmb,
                          const int32_t* ncmb, const int32_t* icmplx, float* rbuf, const int32_t* maxbuf,
                          int32_t* ierr, size_t name_len);

/* ---- Extrapolation to the nodes ---- */

DREVEL_EXPORT void NOD3EX(const float* xi, const float* eta, float* xmat);
DREVEL_EXPORT void NOD4EX(const float* xi, const float* eta, float* xmat);
DREVEL_EXPORT void NOD6EX(const float* xi, const float* eta, const float* zeta, float* xmat);
DREVEL_EXPORT void NOD8EX(const float* xi, const float* eta, const float* zeta, float* xmat);
DREVEL_EXPORT void NODTEX(const float* xi, const float* eta, const float* zeta, const int32_t* npt, float* xmat);
DREVEL_EXPORT void CREXPM(const int32_t* icoref, const int32_t* iielno, const int32_t* ispalt, const int32_t* ityp,
                          const int32_t* nok, const int32_t* noj, const int32_t* noi, const float* xi,
                          const float* eta, const float* zeta, int32_t* ierr);
/* Builds the matrices of every stress-point grid into CD arrays IPOINT and IDATA. IERR 0, 1 no
 * stress points, negative on a failure. */
DREVEL_EXPORT void CRAXPM(const int32_t* ipoint, const int32_t* idata, int32_t* ierr);
/* LENM 0 when ICOREF has no matrix. */
DREVEL_EXPORT void GETXPM(const int32_t* icoref, int32_t* lenm, float* xmat);
DREVEL_EXPORT void EXTRAP(const int32_t* ityp, const int32_t* nset, const int32_t* nptin, const int32_t* nv,
                          const int32_t* list, const int32_t* iopt, const float* xmat, const float* pvals,
                          float* nvals, int32_t* ierr);
DREVEL_EXPORT void SHUFVL(const int32_t* iopt, const int32_t* i1, const int32_t* i2, const int32_t* i3,
                          const int32_t* n, const float* src, float* dst);
DREVEL_EXPORT void WMEANV(const int32_t* n, const float* a, const float* wa, const float* b, const float* wb,
                          float* c);
DREVEL_EXPORT int32_t NWREAL(void);
DREVEL_EXPORT void ELBCHK(const int32_t* ityp, int32_t* ierr);
/* 4-byte values of CD array IA from position IP (advanced by NW). */
DREVEL_EXPORT void ICDR04(const int32_t* ia, int32_t* ip, const int32_t* nw, int32_t* vals);
DREVEL_EXPORT void ICDW04(const int32_t* ia, int32_t* ip, const int32_t* nw, const int32_t* vals);
DREVEL_EXPORT void BFINDN(const int32_t* keys, const int32_t* values, const int32_t* n, const int32_t* mode,
                          const int32_t* key, int32_t* ipos, int32_t* ival, int32_t* istat);

/* ---- Sorting tables in CD arrays ---- */

/* Rows of the N-row table in the CD arrays ICD(NCOL) into the order of the first K columns,
 * ties kept in input order; IWORK(4) work arrays. IERR 0 on entry and on success. */
DREVEL_EXPORT void NSORTN(const int32_t* icd, const int32_t* ncol, const int32_t* k, const int32_t* iwork,
                          const int32_t* n, int32_t* ierr);
DREVEL_EXPORT void RSORTN(const int32_t* ikey, const int32_t* iidx, const int32_t* iwk1, const int32_t* iwk2,
                          const int32_t* n, int32_t* ierr);

/* ---- Open by file name ---- */

/* Reads FILENAME (.FEM, .KLF, .KLU into TORVEN file 1; .KLN, .kln opened there) and selects
 * superelement ISUP. 0, or negative: -5 the start failed, -1 unknown type, -2 not read, -3 not
 * closed, -4 not opened, -6 not selected. */
DREVEL_EXPORT int32_t DREVELREAD(const char* filename, const int32_t* isup, size_t filename_len);
DREVEL_EXPORT int32_t SplitFileName(const char* filename, char* prefix, char* name, char* ext, size_t filename_len,
                                    size_t prefix_len, size_t name_len, size_t ext_len);
/* Writes the base that DREVELREAD read back to the file it was read from, then closes it: a
 * FEM, KLF or KLU interface file is written anew from what the base holds (the old file is
 * kept as name.bak beside it); a KLN file is not rewritten, only its header brought up to date
 * where the file may be written. So it is not for a card file that must stay as the user wrote
 * it: read a copy of such a file, or the KLN file that klf2kln makes of it. 0, or -1 header not
 * updated, -2 interface file not written, -3 not closed. */
DREVEL_EXPORT int32_t CloseModelFile(void);

DREVEL_EXTERN_C_END
