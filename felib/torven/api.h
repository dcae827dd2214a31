/* Drevel interface routines of felib/torven/: the DHS level of TORVEN files, status texts and
 * packed texts. All arguments by reference; a text's length follows all other arguments.
 * Integers of the DHS routines are 64-bit, status codes 32-bit. Valid C and C++.
 */
#pragma once

#include "felib/drevel_export.h"

DREVEL_EXTERN_C_BEGIN

/* Status text of a data-group status code (sign ignored), blank-padded to the field. */
DREVEL_EXPORT void RINF73(const int32_t* ierr, char* text, size_t text_len);
/* Library identification: "TORVEND", product, "8.4-02", two blank notes, "26-FEB-2016". */
DREVEL_EXPORT void VRNS00(char* id, char* product, char* version, char* note1, char* note2,
                          char* date, size_t id_len, size_t product_len,
                          size_t version_len, size_t note1_len, size_t note2_len,
                          size_t date_len);
DREVEL_EXPORT void KLFDAT(void);
/* Packs (IOPT 1) a text into 4-byte words or unpacks it (IOPT 2). */
DREVEL_EXPORT void CHAR08(char* text, int64_t* nchar, int32_t* iword, int64_t* nword,
                          const int64_t* iopt, size_t text_len);

/* Start of the I/O system and its parameters. */
DREVEL_EXPORT void OPEN00(const int64_t* ncda, const int64_t* nmdf, int64_t* nsf,
                          int64_t* nwr, const int64_t* mnwsr, const int64_t* mnws,
                          const int64_t* mcdfu, const int64_t* mmdfu,
                          const int64_t* msfu);
DREVEL_EXPORT void IDHS00(const char* cpar, int64_t* ipar, const int64_t* iop,
                          size_t cpar_len);
DREVEL_EXPORT void ALOP03(const int64_t* nwr, const int64_t* mmdfu,
                          const int64_t* mdlen);
DREVEL_EXPORT void MDPR00(const int64_t* nmd, const int64_t* imd,
                          const int64_t* iprec);
DREVEL_EXPORT void NDAT00(void);

/* MD-files: open (status "NEW", "OLD", "READ", "SCRATCH", "UNKNOWN", "EMPTY", "ANY", */
/* "RESTART", "EXTEND"), close (0 = all), read and write values. */
DREVEL_EXPORT void MAOP02(const int64_t* ifile, int64_t* mnws, const int64_t* iunit,
                          char* fname, char* status, size_t fname_len,
                          size_t status_len);
DREVEL_EXPORT void MACL02(const int64_t* ifile);
DREVEL_EXPORT void MARD02(const int64_t* ifile, int64_t* ipt, const int64_t* nw,
                          int64_t* array);
DREVEL_EXPORT void MAWT02(const int64_t* ifile, int64_t* ipt, const int64_t* nw,
                          const int64_t* array);

/* CD arrays. */
DREVEL_EXPORT void CDOP01(const int64_t* ncda, const int64_t* nwr,
                          const int64_t* mcdfu, const char* cdname, const char* status,
                          size_t cdname_len, size_t status_len);
DREVEL_EXPORT void NCDR01(const int64_t* ia, int64_t* ip, const int64_t* nw,
                          int64_t* array);
DREVEL_EXPORT void NCDW01(const int64_t* ia, int64_t* ip, const int64_t* nw,
                          const int64_t* array);
DREVEL_EXTERN_C_END
