// The exported data-group routines: blank-padded text fields in and out, then the internal
// forms of dg.h.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "felib/fixed_field.h"
#include "felib/torven/api73.h"
#include "felib/torven/dg.h"
#include "felib/torven/dropped_cards.h"

using drevel::field_in;
using drevel::field_out;

namespace {

// The door of a data-group routine: a NULL argument is refused (drevel::null_refused), and so
// is a call before the library is started (KLFTOL), when there are no CD arrays for pointer
// tables and no result bases.
bool started() { return drevel::dhs().NCDA > 0; }

// Each wrapper calls this first and returns at once on true, so its output arguments stay as the
// caller left them. S is deduced from the caller's ierr, which lets one template serve the 32-bit
// error flags and the 64-bit ones of DSEL73 and FSAV73.
template <class S, class... P>
bool refused(S* ierr, const P*... args) {
  // The pointers, ierr among them, are tested before the start state, because the branch for a
  // library not yet started writes through ierr.
  if (drevel::null_refused(ierr, args...)) return true;
  if (started()) return false;
  *ierr = static_cast<S>(DREVEL_NOT_STARTED);
  return true;
}

}  // namespace

extern "C" {

// The lengths at the end follow the usual Fortran convention: one by-value length for each
// CHARACTER argument, in the order of those arguments. A C caller has to pass them too.
void SRES73(int32_t* iuin, const char* kindin, int32_t* iuout, const char* kindout, const int32_t* iprint,
            int32_t* ierr, size_t kindin_len, size_t kindout_len) {
  if (refused(ierr, iuin, iuout, iprint)) return;
  drevel::SRES73(*iuin, field_in(kindin, kindin_len), *iuout, field_in(kindout, kindout_len), *iprint, *ierr);
}

void OPEN73(const int32_t* ifile, const char* prefix, const char* name, const char* ext, char* status,
            size_t prefix_len, size_t name_len, size_t ext_len, size_t status_len) {
  // There is no ierr to hand to refused(), so both tests are made here and a refusal is reported
  // as the text ERROR in status.
  if (drevel::any_null(ifile) || !started()) return field_out(status, status_len, "ERROR");
  // status is read as well as written. The internal routine works on a string that can change its
  // length, and the result goes back into the fixed field afterwards.
  std::string st(field_in(status, status_len));
  drevel::OPEN73(*ifile, field_in(prefix, prefix_len), field_in(name, name_len), field_in(ext, ext_len), st);
  field_out(status, status_len, drevel::trim_right(st));
}

void CLOS73(const int32_t* iopt, int32_t* ierr) {
  if (refused(ierr, iopt)) return;
  drevel::CLOS73(*iopt, *ierr);
}

void EXTC73(const int32_t* ifile, const int32_t* nfile, int32_t* ierr) {
  if (refused(ierr, ifile, nfile)) return;
  drevel::EXTC73(ifile, *nfile, *ierr);
}

// Both name and status go in and come back. On a refusal only status is written and name keeps its
// old text.
void EXTF73(int64_t* ifile, int64_t* iextf, const int64_t* isize, char* name, char* status, size_t name_len,
            size_t status_len) {
  if (drevel::any_null(ifile, iextf, isize) || !started()) return field_out(status, status_len, "ERROR");
  std::string nm(field_in(name, name_len)), st(field_in(status, status_len));
  drevel::EXTF73(*ifile, *iextf, *isize, nm, st);
  field_out(name, name_len, drevel::trim_right(nm));
  field_out(status, status_len, drevel::trim_right(st));
}

// The card writer calls the internal form of this too: it takes nref as the number of keys and
// irec as the record kind, where 4 selects the text-line path. It treats the results 7331 and 7309
// as no error.
void IDGR73(const char* name, int32_t* ind, int32_t* nref, int32_t* irec, int32_t* ierr, size_t name_len) {
  if (refused(ierr, ind, nref, irec)) return;
  drevel::IDGR73(field_in(name, name_len), *ind, *nref, *irec, *ierr);
}

void IDGW73(const char* name, int32_t* ind, int32_t* nref, int32_t* irec, int32_t* ierr, size_t name_len) {
  if (refused(ierr, ind, nref, irec)) return;
  drevel::IDGW73(field_in(name, name_len), *ind, *nref, *irec, *ierr);
}

void GNRC73(const char* name, int32_t* nrec, int32_t* iref, int32_t* nref, int32_t* ierr, size_t name_len) {
  if (refused(ierr, nrec, iref, nref)) return;
  drevel::GNRC73(field_in(name, name_len), *nrec, iref, *nref, *ierr);
}

// With no further arguments the pack is empty, so the null test sees ierr alone.
void RSEL73(int32_t* ierr) {
  if (refused(ierr)) return;
  drevel::RSEL73(*ierr);
}
void CSEL73(int32_t* isup, int32_t* ierr) {
  if (refused(ierr, isup)) return;
  drevel::CSEL73(*isup, *ierr);
}
void GSEL73(int32_t* isup, int32_t* ierr) {
  if (refused(ierr, isup)) return;
  drevel::GSEL73(*isup, *ierr);
}
// ierr is 64 bits wide here, as are both arguments of FSAV73. A caller that passes a 32-bit
// variable would have the memory next to it overwritten.
void DSEL73(int64_t* ierr) {
  if (refused(ierr)) return;
  drevel::DSEL73(*ierr);
}
void PSEL73(const int32_t* isup, int32_t* ierr) {
  if (refused(ierr, isup)) return;
  drevel::PSEL73(*isup, *ierr);
}

void GRES73(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, float* rbuf,
            const int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (refused(ierr, nw, iref, nref, rbuf, maxbuf)) return;
  drevel::GRES73(field_in(name, name_len), *nw, iref, *nref, rbuf, *maxbuf, *ierr);
}

// maxbuf is not const here, nor in GREC73, whereas GRES73 only reads it. Pass a variable, not a
// constant.
void GREM73(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, const int32_t* ipos,
            float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (refused(ierr, nw, iref, nref, ipos, rbuf, maxbuf)) return;
  drevel::GREM73(field_in(name, name_len), *nw, iref, *nref, *ipos, rbuf, *maxbuf, *ierr);
}

void SFIR73(const char* name, const int32_t* iopt, int32_t* ierr, size_t name_len) {
  if (refused(ierr, iopt)) return;
  drevel::SFIR73(field_in(name, name_len), *iopt, *ierr);
}

// name is input and output. It is written back whatever ierr says, except after a refusal, which
// leaves it untouched.
void GREC73(char* name, int32_t* nw, float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (refused(ierr, nw, rbuf, maxbuf)) return;
  std::string nm(field_in(name, name_len));
  drevel::GREC73(nm, *nw, rbuf, *maxbuf, *ierr);
  field_out(name, name_len, nm);
}

// maxbuf goes in as the words held in rbuf and, when a card record is cut, comes back as the words
// written, with ierr 7304. On a formatted file, an ordinary numeric record of 20 words with maxbuf
// 10 gives 4 * (10 / 4) = 8, so the caller goes on from the ninth word through PREM73.
void PRES73(const char* name, const int32_t* nw, const float* rbuf, int32_t* maxbuf, int32_t* ierr,
            size_t name_len) {
  if (refused(ierr, nw, rbuf, maxbuf)) return;
  drevel::PRES73(field_in(name, name_len), *nw, rbuf, *maxbuf, *ierr);
}

// nval works as maxbuf does in PRES73, with nw as the words still to be written. For a text record
// on cards, the next line and its form come from what the preceding call left in the output slot,
// so no other record may be written in between.
void PREM73(const char* name, const int32_t* nw, const int32_t* iref, const int32_t* nref, const int32_t* ipos,
            const float* rbuf, int32_t* nval, int32_t* ierr, size_t name_len) {
  if (refused(ierr, nw, iref, nref, ipos, rbuf, nval)) return;
  drevel::PREM73(field_in(name, name_len), *nw, iref, *nref, *ipos, rbuf, *nval, *ierr);
}

void DREC73(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, int32_t* ierr,
            size_t name_len) {
  if (refused(ierr, nw, iref, nref)) return;
  drevel::DREC73(field_in(name, name_len), *nw, iref, *nref, *ierr);
}

// cname and text are passed as raw pointers with their lengths, so the internal routine fills the
// caller's storage directly and no field_out follows.
void GTXT73(const char* name, const int32_t* iref, const int32_t* nref, char* cname, int32_t* nname,
            const int32_t* maxlin, char* text, int32_t* nlin, int32_t* ierr, size_t name_len, size_t cname_len,
            size_t text_len) {
  if (refused(ierr, iref, nref, nname, maxlin, nlin)) return;
  drevel::GTXT73(field_in(name, name_len), iref, *nref, cname, cname_len, *nname, *maxlin, text, text_len, *nlin, *ierr);
}

// text holds nlin lines back to back, and text_len is the length of one line, not of the whole
// array: with text_len 80 the third line starts at offset 160. This is why text is passed raw
// while cname, a single field, goes through field_in.
void PTXT73(const char* name, const int32_t* iref, const int32_t* nref, const char* cname, const int32_t* nname,
            const char* text, const int32_t* nlin, int32_t* ierr, size_t name_len, size_t cname_len,
            size_t text_len) {
  if (refused(ierr, iref, nref, nname, nlin)) return;
  drevel::PTXT73(field_in(name, name_len), iref, *nref, field_in(cname, cname_len), *nname, text, text_len, *nlin, *ierr);
}

// On the card path ntab packs two values: the last digit counts the entries of itab and the
// hundreds give the precision. 203 means three entries at precision 2, six values in all: -6, 203,
// the three entries and 24.16. One entry of itab is read even when the count is zero or negative.
void PTAB73(const char* idgr, const int32_t* itab, const int32_t* ntab, int32_t* ierr, size_t idgr_len) {
  if (refused(ierr, itab, ntab)) return;
  drevel::PTAB73(field_in(idgr, idgr_len), itab, *ntab, *ierr);
}

void PTCL73(const char* idgr, int32_t* ierr, size_t idgr_len) {
  if (refused(ierr)) return;
  drevel::PTCL73(field_in(idgr, idgr_len), *ierr);
}
void DTAB73(const char* idgr, int32_t* ierr, size_t idgr_len) {
  if (refused(ierr)) return;
  drevel::DTAB73(field_in(idgr, idgr_len), *ierr);
}
void FSAV73(const int64_t* isup, int64_t* ierr) {
  if (refused(ierr, isup)) return;
  drevel::FSAV73(*isup, *ierr);
}

// Only null pointers are refused: this routine and FSCR73 skip the start test and so can be called
// before KLFTOL.
void ASCR73(const char* kind, const char* text, int32_t* islot, int32_t* ierr, size_t kind_len, size_t text_len) {
  if (drevel::null_refused(ierr, islot)) return;
  drevel::ASCR73(field_in(kind, kind_len), field_in(text, text_len), *islot, *ierr);
}

void FSCR73(const char* kind, char* text, int32_t* islot, int32_t* ierr, size_t kind_len, size_t text_len) {
  if (drevel::null_refused(ierr, islot)) return;
  std::string t(field_in(text, text_len));
  drevel::FSCR73(field_in(kind, kind_len), t, *islot, *ierr);
  // text is replaced on success only, so a failed call leaves the caller's field as it was.
  if (*ierr == 0) field_out(text, text_len, t);
}

// klf2kln's count of the cards without a name that the card reader has left out since the
// last call; outside the installed interface (felib/torven/dropped_cards.h).
void drevel_dropped_cards(int32_t* ndrop) {
  if (!ndrop) return;
  // A reference, not a copy, so that the reset below reaches the shared counter. The count handed
  // out is capped: 3000000000 comes back as 2147483647, and the excess is lost with the reset.
  drevel::Rbstab& r = drevel::rb();
  *ndrop = static_cast<int32_t>(std::min<drevel::i64>(r.dropped, INT32_MAX));
  r.dropped = 0;
}

}  // extern "C"

// Lower case with a trailing underscore is the symbol that common Fortran compilers, such as
// gfortran, emit for a call. A new exported routine needs its own line here to be reachable under
// that name.
DREVEL_FORTRAN_ALIAS(SRES73, sres73_)
DREVEL_FORTRAN_ALIAS(OPEN73, open73_)
DREVEL_FORTRAN_ALIAS(CLOS73, clos73_)
DREVEL_FORTRAN_ALIAS(EXTC73, extc73_)
DREVEL_FORTRAN_ALIAS(EXTF73, extf73_)
DREVEL_FORTRAN_ALIAS(IDGR73, idgr73_)
DREVEL_FORTRAN_ALIAS(IDGW73, idgw73_)
DREVEL_FORTRAN_ALIAS(GNRC73, gnrc73_)
DREVEL_FORTRAN_ALIAS(RSEL73, rsel73_)
DREVEL_FORTRAN_ALIAS(CSEL73, csel73_)
DREVEL_FORTRAN_ALIAS(GSEL73, gsel73_)
DREVEL_FORTRAN_ALIAS(DSEL73, dsel73_)
DREVEL_FORTRAN_ALIAS(PSEL73, psel73_)
DREVEL_FORTRAN_ALIAS(GRES73, gres73_)
DREVEL_FORTRAN_ALIAS(GREM73, grem73_)
DREVEL_FORTRAN_ALIAS(SFIR73, sfir73_)
DREVEL_FORTRAN_ALIAS(GREC73, grec73_)
DREVEL_FORTRAN_ALIAS(PRES73, pres73_)
DREVEL_FORTRAN_ALIAS(PREM73, prem73_)
DREVEL_FORTRAN_ALIAS(DREC73, drec73_)
DREVEL_FORTRAN_ALIAS(GTXT73, gtxt73_)
DREVEL_FORTRAN_ALIAS(PTXT73, ptxt73_)
DREVEL_FORTRAN_ALIAS(PTAB73, ptab73_)
DREVEL_FORTRAN_ALIAS(PTCL73, ptcl73_)
DREVEL_FORTRAN_ALIAS(DTAB73, dtab73_)
DREVEL_FORTRAN_ALIAS(FSAV73, fsav73_)
DREVEL_FORTRAN_ALIAS(ASCR73, ascr73_)
DREVEL_FORTRAN_ALIAS(FSCR73, fscr73_)
