/* Drevel's data-group interface: result bases, result files, data-group names and counts,
 * superelements, keyed and sequential reading, writing, text records and pointer tables, on
 * TORVEN files and on KLF (formatted) and KLU (unformatted) interface files.
 *
 * All arguments by reference; each text's declared length follows all other arguments, in
 * argument order; texts are blank-padded fixed fields. Statuses: 0 success, 7301..7399
 * notices, negative hard errors (RINF73 gives the text). Valid C and C++.
 */
#pragma once

#include "felib/drevel_export.h"

DREVEL_EXTERN_C_BEGIN

/* Result bases: kinds "TORVEN", "FORMATTED", "UNFORMATTED", "DEFAULT", "CURRENT". */
DREVEL_EXPORT void SRES73(int32_t* iuin, const char* kindin, int32_t* iuout, const char* kindout,
                          const int32_t* iprint, int32_t* ierr, size_t kindin_len, size_t kindout_len);

/* Result files. STATUS is in and out ("READ", "OLD", "NEW", ...; "RESULTS", "ERROR"). */
DREVEL_EXPORT void OPEN73(const int32_t* ifile, const char* prefix, const char* name, const char* ext,
                          char* status, size_t prefix_len, size_t name_len, size_t ext_len,
                          size_t status_len);
DREVEL_EXPORT void CLOS73(const int32_t* iopt, int32_t* ierr);
DREVEL_EXPORT void EXTC73(const int32_t* ifile, const int32_t* nfile, int32_t* ierr);
DREVEL_EXPORT void EXTF73(int64_t* ifile, int64_t* iextf, const int64_t* isize, char* name, char* status,
                          size_t name_len, size_t status_len);

/* Names and counts. */
DREVEL_EXPORT void IDGR73(const char* name, int32_t* ind, int32_t* nref, int32_t* irec, int32_t* ierr,
                          size_t name_len);
DREVEL_EXPORT void IDGW73(const char* name, int32_t* ind, int32_t* nref, int32_t* irec, int32_t* ierr,
                          size_t name_len);
DREVEL_EXPORT void GNRC73(const char* name, int32_t* nrec, int32_t* iref, int32_t* nref, int32_t* ierr,
                          size_t name_len);

/* Superelements. */
DREVEL_EXPORT void RSEL73(int32_t* ierr);
DREVEL_EXPORT void CSEL73(int32_t* isup, int32_t* ierr);
DREVEL_EXPORT void GSEL73(int32_t* isup, int32_t* ierr);
DREVEL_EXPORT void DSEL73(int64_t* ierr);
DREVEL_EXPORT void PSEL73(const int32_t* isup, int32_t* ierr);

/* Reading: RBUF holds MAXBUF words; NW returns the words delivered. */
DREVEL_EXPORT void GRES73(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref,
                          float* rbuf, const int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GREM73(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref,
                          const int32_t* ipos, float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void SFIR73(const char* name, const int32_t* iopt, int32_t* ierr, size_t name_len);
DREVEL_EXPORT void GREC73(char* name, int32_t* nw, float* rbuf, int32_t* maxbuf, int32_t* ierr,
                          size_t name_len);

/* Writing. */
DREVEL_EXPORT void PRES73(const char* name, const int32_t* nw, const float* rbuf, int32_t* maxbuf,
                          int32_t* ierr, size_t name_len);
DREVEL_EXPORT void PREM73(const char* name, const int32_t* nw, const int32_t* iref, const int32_t* nref,
                          const int32_t* ipos, const float* rbuf, int32_t* nval, int32_t* ierr,
                          size_t name_len);
DREVEL_EXPORT void DREC73(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref,
                          int32_t* ierr, size_t name_len);

/* Text records: TEXT is an array of MAXLIN (NLIN) lines of text_len characters. */
DREVEL_EXPORT void GTXT73(const char* name, const int32_t* iref, const int32_t* nref, char* cname,
                          int32_t* nname, const int32_t* maxlin, char* text, int32_t* nlin, int32_t* ierr,
                          size_t name_len, size_t cname_len, size_t text_len);
DREVEL_EXPORT void PTXT73(const char* name, const int32_t* iref, const int32_t* nref, const char* cname,
                          const int32_t* nname, const char* text, const int32_t* nlin, int32_t* ierr,
                          size_t name_len, size_t cname_len, size_t text_len);

/* Pointer tables and the unit/array table. */
DREVEL_EXPORT void PTAB73(const char* idgr, const int32_t* itab, const int32_t* ntab, int32_t* ierr,
                          size_t idgr_len);
DREVEL_EXPORT void PTCL73(const char* idgr, int32_t* ierr, size_t idgr_len);
DREVEL_EXPORT void DTAB73(const char* idgr, int32_t* ierr, size_t idgr_len);
DREVEL_EXPORT void FSAV73(const int64_t* isup, int64_t* ierr);
DREVEL_EXPORT void ASCR73(const char* kind, const char* text, int32_t* islot, int32_t* ierr, size_t kind_len,
                          size_t text_len);
DREVEL_EXPORT void FSCR73(const char* kind, char* text, int32_t* islot, int32_t* ierr, size_t kind_len,
                          size_t text_len);

DREVEL_EXTERN_C_END
