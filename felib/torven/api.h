// Drevel interface routines of felib/torven/: the DHS level of TORVEN files, status texts and
// packed texts. All arguments by reference; a text's length follows all other arguments.
#pragma once

#include <cstddef>
#include <cstdint>

#include "felib/drevel_export.h"

extern "C" {

// Status text of a data-group status code (sign ignored), blank-padded to the field.
DREVEL_EXPORT void RINF73(const std::int32_t* ierr, char* text, std::size_t text_len);
// Library identification: "TORVEND", product, "8.4-02", two blank notes, "26-FEB-2016".
DREVEL_EXPORT void VRNS00(char* id, char* product, char* version, char* note1, char* note2,
                          char* date, std::size_t id_len, std::size_t product_len,
                          std::size_t version_len, std::size_t note1_len, std::size_t note2_len,
                          std::size_t date_len);
DREVEL_EXPORT void KLFDAT();
// Packs (IOPT 1) a text into 4-byte words or unpacks it (IOPT 2).
DREVEL_EXPORT void CHAR08(char* text, std::int64_t* nchar, std::int32_t* iword, std::int64_t* nword,
                          const std::int64_t* iopt, std::size_t text_len);

// Start of the I/O system and its parameters.
DREVEL_EXPORT void OPEN00(const std::int64_t* ncda, const std::int64_t* nmdf, std::int64_t* nsf,
                          std::int64_t* nwr, const std::int64_t* mnwsr, const std::int64_t* mnws,
                          const std::int64_t* mcdfu, const std::int64_t* mmdfu,
                          const std::int64_t* msfu);
DREVEL_EXPORT void IDHS00(const char* cpar, std::int64_t* ipar, const std::int64_t* iop,
                          std::size_t cpar_len);
DREVEL_EXPORT void ALOP03(const std::int64_t* nwr, const std::int64_t* mmdfu,
                          const std::int64_t* mdlen);
DREVEL_EXPORT void MDPR00(const std::int64_t* nmd, const std::int64_t* imd,
                          const std::int64_t* iprec);
DREVEL_EXPORT void NDAT00();

// MD-files: open (status "NEW", "OLD", "READ", "SCRATCH", "UNKNOWN", "EMPTY", "ANY",
// "RESTART", "EXTEND"), close (0 = all), read and write values.
DREVEL_EXPORT void MAOP02(const std::int64_t* ifile, std::int64_t* mnws, const std::int64_t* iunit,
                          char* fname, char* status, std::size_t fname_len,
                          std::size_t status_len);
DREVEL_EXPORT void MACL02(const std::int64_t* ifile);
DREVEL_EXPORT void MARD02(const std::int64_t* ifile, std::int64_t* ipt, const std::int64_t* nw,
                          std::int64_t* array);
DREVEL_EXPORT void MAWT02(const std::int64_t* ifile, std::int64_t* ipt, const std::int64_t* nw,
                          const std::int64_t* array);

// CD arrays.
DREVEL_EXPORT void CDOP01(const std::int64_t* ncda, const std::int64_t* nwr,
                          const std::int64_t* mcdfu, const char* cdname, const char* status,
                          std::size_t cdname_len, std::size_t status_len);
DREVEL_EXPORT void NCDR01(const std::int64_t* ia, std::int64_t* ip, const std::int64_t* nw,
                          std::int64_t* array);
DREVEL_EXPORT void NCDW01(const std::int64_t* ia, std::int64_t* ip, const std::int64_t* nw,
                          const std::int64_t* array);
}
