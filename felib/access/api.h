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

DREVEL_EXTERN_C_END
