// The exported routines of felib/torven: thin wrappers over the internal DHS interface.
#include <algorithm>
#include <cstring>
#include <string>

#include "felib/fixed_field.h"
#include "felib/torven/api.h"
#include "felib/torven/dg.h"
#include "felib/torven/dhs.h"

using drevel::field_in;
using drevel::field_out;

extern "C" {

void RINF73(const std::int32_t* ierr, char* text, std::size_t text_len) {
  field_out(text, text_len, drevel::status_text(*ierr, text_len));
}

void VRNS00(char* id, char* product, char* version, char* note1, char* note2, char* date,
            std::size_t id_len, std::size_t product_len, std::size_t version_len, std::size_t note1_len,
            std::size_t note2_len, std::size_t date_len) {
  field_out(id, id_len, "TORVEND");
  field_out(product, product_len, "General Finite Element Library");
  field_out(version, version_len, "8.4-02");
  field_out(note1, note1_len, " ");
  field_out(note2, note2_len, " ");
  std::string d = std::string("26") + "-" + "FEB" + "-" + "2016";
  field_out(date, date_len, d);
}

void KLFDAT() {}

void CHAR08(char* text, std::int64_t* nchar, std::int32_t* iword, std::int64_t* nword, const std::int64_t* iopt,
            std::size_t text_len) {
  if (*iopt == 1) {
    *nword = drevel::pack_text(field_in(text, text_len), iword, *nchar);
  } else if (*iopt == 2) {
    std::int64_t nc = 0, nw = 0;
    std::string s = drevel::unpack_text(iword, 256, nc, nw);
    *nchar = nc;
    *nword = nw;
    field_out(text, text_len, s);
  }
}

void OPEN00(const std::int64_t* ncda, const std::int64_t* nmdf, std::int64_t* nsf, std::int64_t* nwr,
            const std::int64_t* mnwsr, const std::int64_t* mnws, const std::int64_t* mcdfu, const std::int64_t* mmdfu,
            const std::int64_t* msfu) {
  drevel::OPEN00(*ncda, *nmdf, *nsf, *nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
}

void IDHS00(const char* cpar, std::int64_t* ipar, const std::int64_t* iop, std::size_t cpar_len) {
  drevel::IDHS00(field_in(cpar, cpar_len), *ipar, *iop);
}

void ALOP03(const std::int64_t* nwr, const std::int64_t* mmdfu, const std::int64_t* mdlen) {
  drevel::ALOP03(*nwr, mmdfu, mdlen);
}

void MDPR00(const std::int64_t* nmd, const std::int64_t* imd, const std::int64_t* iprec) {
  drevel::MDPR00(*nmd, imd, iprec);
}

void NDAT00() {}

void MAOP02(const std::int64_t* ifile, std::int64_t* mnws, const std::int64_t* iunit, char* fname, char* status,
            std::size_t fname_len, std::size_t status_len) {
  std::string f(field_in(fname, fname_len)), s(field_in(status, status_len));
  drevel::MAOP02(*ifile, *mnws, *iunit, f, s);
  field_out(fname, fname_len, f);
  field_out(status, status_len, s);
}

void MACL02(const std::int64_t* ifile) { drevel::MACL02(*ifile); }

void MARD02(const std::int64_t* ifile, std::int64_t* ipt, const std::int64_t* nw, std::int64_t* array) {
  drevel::MARD02(*ifile, *ipt, *nw, array);
}

void MAWT02(const std::int64_t* ifile, std::int64_t* ipt, const std::int64_t* nw, const std::int64_t* array) {
  drevel::drop_all_temp_keys();   // a record listed in a temporary table may change
  drevel::MAWT02(*ifile, *ipt, *nw, array);
}

void CDOP01(const std::int64_t* ncda, const std::int64_t* nwr, const std::int64_t* mcdfu, const char* cdname,
            const char* status, std::size_t cdname_len, std::size_t status_len) {
  drevel::write_all_lists_out();   // the CD arrays as the writes left them, before they go
  // Two names of equal length, one after the other.
  drevel::CDOP01(*ncda, *nwr, mcdfu, field_in(cdname, cdname_len), field_in(cdname ? cdname + cdname_len : nullptr, cdname_len),
                 field_in(status, status_len));
}

void NCDR01(const std::int64_t* ia, std::int64_t* ip, const std::int64_t* nw, std::int64_t* array) {
  drevel::write_all_lists_out();   // the lists of temporary tables as the writes leave them
  drevel::NCDR01(*ia, *ip, *nw, array);
}

void NCDW01(const std::int64_t* ia, std::int64_t* ip, const std::int64_t* nw, const std::int64_t* array) {
  drevel::drop_all_temp_keys();
  drevel::NCDW01(*ia, *ip, *nw, array);
}

}  // extern "C"

DREVEL_FORTRAN_ALIAS(RINF73, rinf73_)
DREVEL_FORTRAN_ALIAS(VRNS00, vrns00_)
DREVEL_FORTRAN_ALIAS(KLFDAT, klfdat_)
DREVEL_FORTRAN_ALIAS(CHAR08, char08_)
DREVEL_FORTRAN_ALIAS(OPEN00, open00_)
DREVEL_FORTRAN_ALIAS(IDHS00, idhs00_)
DREVEL_FORTRAN_ALIAS(ALOP03, alop03_)
DREVEL_FORTRAN_ALIAS(MDPR00, mdpr00_)
DREVEL_FORTRAN_ALIAS(NDAT00, ndat00_)
DREVEL_FORTRAN_ALIAS(MAOP02, maop02_)
DREVEL_FORTRAN_ALIAS(MACL02, macl02_)
DREVEL_FORTRAN_ALIAS(MARD02, mard02_)
DREVEL_FORTRAN_ALIAS(MAWT02, mawt02_)
DREVEL_FORTRAN_ALIAS(CDOP01, cdop01_)
DREVEL_FORTRAN_ALIAS(NCDR01, ncdr01_)
DREVEL_FORTRAN_ALIAS(NCDW01, ncdw01_)
