// The exported routines of felib/environment/: fixed-field texts at the boundary, the C++
// routines inside.
#include "felib/environment/api.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "felib/environment/ident.h"
#include "felib/environment/msg.h"
#include "felib/environment/mtx.h"
#include "felib/environment/progenv.h"
#include "felib/fixed_field.h"

using drevel::field_in;
using drevel::field_out;

extern "C" {

// ---- message library ------------------------------------------------------------------------

DREVEL_EXPORT void MESSAG(int32_t* iprint, int32_t* nstars, int32_t* mstaru) {
  // The library works on int copies, and only nstars and mstaru are copied back, so the caller's
  // iprint is never changed.
  int p = *iprint, s = *nstars, m = *mstaru;
  drevel::MESSAG(p, s, m);
  *nstars = s;
  *mstaru = m;
}
DREVEL_EXPORT void MSGDSU(int32_t* lstaru) { drevel::MSGDSU(*lstaru); }
DREVEL_EXPORT void MSGFIL(int32_t* iunit, int32_t* isevf) { drevel::MSGFIL(*iunit, *isevf); }
DREVEL_EXPORT void MSGLVL(const char* option, int32_t* level, size_t option_len) {
  drevel::MSGLVL(field_in(option, option_len), *level);
}
// The C++ routine answers the six texts in one structure, and each goes into its own caller field.
// The lengths follow the order of the text pointers; a mixed-up pair still compiles but writes a
// field with its neighbour's length.
DREVEL_EXPORT void VRMSGL(char* id, char* text, char* version, char* note1, char* note2, char* date,
                          size_t id_len, size_t text_len, size_t version_len, size_t note1_len,
                          size_t note2_len, size_t date_len) {
  const drevel::LibraryId v = drevel::VRMSGL();
  field_out(id, id_len, v.id);
  field_out(text, text_len, v.text);
  field_out(version, version_len, v.version);
  field_out(note1, note1_len, v.note1);
  field_out(note2, note2_len, v.note2);
  field_out(date, date_len, v.date);
}
DREVEL_EXPORT void MSGPUT(const char* text, size_t text_len) { drevel::MSGPUT(field_in(text, text_len)); }
DREVEL_EXPORT void MSGAPT(int32_t* nspace, const char* text, size_t text_len) {
  drevel::MSGAPT(*nspace, field_in(text, text_len));
}
DREVEL_EXPORT void MSGAPI(int32_t* nspace, int32_t* ival) { drevel::MSGAPI(*nspace, *ival); }
// style_len stands last although style does not: Fortran compilers append text lengths after the
// ordinary arguments, so moving it next to style would shift ndig for such callers.
DREVEL_EXPORT void MSGAPD(int32_t* nspace, double* dval, const char* style, int32_t* ndig,
                          size_t style_len) {
  drevel::MSGAPD(*nspace, *dval, field_in(style, style_len), *ndig);
}
DREVEL_EXPORT void MSGAPR(int32_t* nspace, float* rval, const char* style, int32_t* ndig,
                          size_t style_len) {
  drevel::MSGAPR(*nspace, *rval, field_in(style, style_len), *ndig);
}
DREVEL_EXPORT void MSGTXT(const char* text, size_t text_len) { drevel::MSGTXT(field_in(text, text_len)); }
DREVEL_EXPORT void MSGINT(int32_t* ival) { drevel::MSGINT(*ival); }
DREVEL_EXPORT void MSGIN4(int32_t* ival) { drevel::MSGIN4(*ival); }
DREVEL_EXPORT void MSGDBL(double* dval) { drevel::MSGDBL(*dval); }
DREVEL_EXPORT void MSGREA(float* rval) { drevel::MSGREA(*rval); }
DREVEL_EXPORT void MSGOPR(int32_t* ios) { drevel::MSGOPR(*ios); }
DREVEL_EXPORT void MSGFTC(char* text, int32_t* len, size_t text_len) {
  int n = 0;
  // The line must stay in a named string, since the view passed to field_out below points into its
  // characters.
  const std::string line = drevel::MSGFTC(n);
  // A negative n means there was no line: the field is then written from an empty view, and n
  // still reaches the caller through len. The sign is tested before the cast, which would turn -1
  // into a huge count. Otherwise the first n characters are taken, so n = 3 and ABC followed by
  // blanks give ABC.
  field_out(text, text_len, n < 0 ? std::string_view() : std::string_view(line).substr(0, static_cast<std::size_t>(n)));
  *len = n;
}
DREVEL_EXPORT void MSGCLR(void) { drevel::MSGCLR(); }
DREVEL_EXPORT void MSGUSE(int32_t* isev) { drevel::MSGUSE(*isev); }
DREVEL_EXPORT void MSGSTP(const char* name, const char* text, int32_t* ival, size_t name_len,
                          size_t text_len) {
  drevel::MSGSTP(field_in(name, name_len), field_in(text, text_len), *ival);
}
DREVEL_EXPORT void MSGSYS(const char* name, size_t name_len) { drevel::MSGSYS(field_in(name, name_len)); }
DREVEL_EXPORT void MSGOUT(int32_t* icode, int32_t* imode, const char* text, size_t text_len) {
  drevel::MSGOUT(*icode, *imode, field_in(text, text_len));
}

// ---- program environment ----------------------------------------------------------------------

DREVEL_EXPORT void QLPRMS(const char* option, const char* name, char* value, size_t option_len,
                          size_t name_len, size_t value_len) {
  // Trimming lets GET padded with trailing blanks match. Letter case counts, so a lower-case get
  // takes the other branch.
  const std::string_view opt = drevel::trimmed(field_in(option, option_len));
  // value changes direction with the option: for GET it is the output field and its old content is
  // not passed on, for anything else it is the input text.
  if (opt == "GET")
    field_out(value, value_len, drevel::QLPRMS("GET", field_in(name, name_len)));
  else
    drevel::QLPRMS(opt, field_in(name, name_len), field_in(value, value_len));
}
DREVEL_EXPORT void cQLPRMS(const char* option, const char* name, char* value) {
  // Lengths are measured from the NUL-terminated texts, a NULL counting as 0. For GET the string
  // already in value thus sets the width of the result: 8 blanks and a NUL make room for 8
  // characters, an empty string for none. Fill and terminate value before the call.
  const std::size_t lo = option ? std::strlen(option) : 0;
  const std::size_t ln = name ? std::strlen(name) : 0;
  const std::size_t lv = value ? std::strlen(value) : 0;
  QLPRMS(option, name, value, lo, ln, lv);
}
DREVEL_EXPORT void OPENSQ(int32_t* iunit, const char* prefix, const char* name, const char* ext,
                          const char* status, const char* form, int32_t* ierr, size_t prefix_len,
                          size_t name_len, size_t ext_len, size_t status_len, size_t form_len) {
  // This has to come before the call, which reads *iunit, and before *ierr is written. The text
  // pointers are not listed, since a NULL text counts as blank and is left to field_in.
  if (drevel::null_refused(ierr, iunit)) return;
  *ierr = drevel::OPENSQ(*iunit, field_in(prefix, prefix_len), field_in(name, name_len), field_in(ext, ext_len),
                         field_in(status, status_len), field_in(form, form_len));
}
DREVEL_EXPORT void OPENRF(int32_t* iunit, const char* prefix, const char* name, const char* ext,
                          const char* status, const char* form, int32_t* ierr, size_t prefix_len,
                          size_t name_len, size_t ext_len, size_t status_len, size_t form_len) {
  if (drevel::null_refused(ierr, iunit)) return;
  *ierr = drevel::OPENRF(*iunit, field_in(prefix, prefix_len), field_in(name, name_len), field_in(ext, ext_len),
                         field_in(status, status_len), field_in(form, form_len));
}
DREVEL_EXPORT void CLOSSQ(int32_t* iunit, int32_t* ierr) {
  if (drevel::null_refused(ierr, iunit)) return;
  *ierr = drevel::CLOSSQ(*iunit);
}

DREVEL_EXPORT void WRDATX(const char* prog, const char* vers, const char* vtext, int32_t* nlines,
                          char* text, size_t prog_len, size_t vers_len, size_t vtext_len,
                          size_t text_len) {
  // The answer has nlines lines of text_len characters. A zero or negative count gives no lines; a
  // count below 4 or a length below 72 gives blank ones.
  const auto lines = drevel::WRDATX(field_in(prog, prog_len), field_in(vers, vers_len), field_in(vtext, vtext_len),
                                    *nlines, text_len);
  // The lines lie end to end without separators, so with text_len = 72 line k = 2 starts at offset
  // 144. text needs room for nlines * text_len characters.
  for (std::size_t k = 0; k < lines.size(); ++k) field_out(text + k * text_len, text_len, lines[k]);
}

// ---- element tables and matrices -------------------------------------------------------------

DREVEL_EXPORT void ELBDIM(int32_t* ityp, int32_t* idim, int32_t* ierr) {
  if (drevel::null_refused(ierr, ityp, idim)) return;
  int d = 0, e = 0;
  drevel::ELBDIM(*ityp, d, e);
  *idim = d;
  *ierr = e;
}
DREVEL_EXPORT void ELBNNE(int32_t* ityp, int32_t* nnode, int32_t* ierr) {
  if (drevel::null_refused(ierr, ityp, nnode)) return;
  // As in ELBDIM, the result is written whatever the status, so a caller must look at ierr before
  // using nnode.
  int n = 0, e = 0;
  drevel::ELBNNE(*ityp, n, e);
  *nnode = n;
  *ierr = e;
}
DREVEL_EXPORT void MTXASG(const float* a, float* b, int32_t* m, int32_t* n) { drevel::MTXASG(a, b, *m, *n); }
DREVEL_EXPORT void MTXEXT(const float* a, float* b, int32_t* ma, int32_t* na, int32_t* mb,
                          int32_t* nb, int32_t* i0, int32_t* j0, int32_t* ierr) {
  if (drevel::null_refused(ierr, a, b, ma, na, mb, nb, i0, j0)) return;
  int e = 0;
  drevel::MTXEXT(a, b, *ma, *na, *mb, *nb, *i0, *j0, e);
  *ierr = e;
}
DREVEL_EXPORT void MTXINS(const float* b, int32_t* mb, int32_t* nb, int32_t* ma, int32_t* na,
                          int32_t* i0, int32_t* j0, float* a, int32_t* ierr) {
  // The argument order differs from MTXEXT: b and its sizes come before ma and na, and a follows
  // the offsets. An exchange of the two size pairs would compile unnoticed.
  if (drevel::null_refused(ierr, b, mb, nb, ma, na, i0, j0, a)) return;
  int e = 0;
  drevel::MTXINS(b, *mb, *nb, *ma, *na, *i0, *j0, a, e);
  *ierr = e;
}
DREVEL_EXPORT void MTXMUL(const float* a, const float* b, float* c, int32_t* l, int32_t* m,
                          int32_t* n) {
  drevel::MTXMUL(a, b, c, *l, *m, *n);
}
DREVEL_EXPORT void MTXUNI(float* a, int32_t* m, int32_t* n) { drevel::MTXUNI(a, *m, *n); }
DREVEL_EXPORT void MTXINV(const float* a, int32_t* n, float* ainv, float* work, int32_t* ipiv,
                          int32_t* ierr) {
  // work and ipiv are scratch space owned by the caller, and their sizes are not passed. The
  // wrapper invert in api_cxx.h provides n * (n + 2) reals and n integers, 15 and 3 for n = 3.
  if (drevel::null_refused(ierr, a, n, ainv, work, ipiv)) return;
  int e = 0;
  drevel::MTXINV(a, *n, ainv, work, ipiv, e);
  *ierr = e;
}

}  // extern "C"

// The alias attribute needs its target defined in the same translation unit and finds it by symbol
// name, which matches only because the routines are extern "C". A new routine needs its own line
// here, or Fortran callers will not link to it. cQLPRMS has no alias, as it takes no text lengths.
DREVEL_FORTRAN_ALIAS(MESSAG, messag_)
DREVEL_FORTRAN_ALIAS(MSGDSU, msgdsu_)
DREVEL_FORTRAN_ALIAS(MSGFIL, msgfil_)
DREVEL_FORTRAN_ALIAS(MSGLVL, msglvl_)
DREVEL_FORTRAN_ALIAS(VRMSGL, vrmsgl_)
DREVEL_FORTRAN_ALIAS(MSGPUT, msgput_)
DREVEL_FORTRAN_ALIAS(MSGAPT, msgapt_)
DREVEL_FORTRAN_ALIAS(MSGAPI, msgapi_)
DREVEL_FORTRAN_ALIAS(MSGAPD, msgapd_)
DREVEL_FORTRAN_ALIAS(MSGAPR, msgapr_)
DREVEL_FORTRAN_ALIAS(MSGTXT, msgtxt_)
DREVEL_FORTRAN_ALIAS(MSGINT, msgint_)
DREVEL_FORTRAN_ALIAS(MSGIN4, msgin4_)
DREVEL_FORTRAN_ALIAS(MSGDBL, msgdbl_)
DREVEL_FORTRAN_ALIAS(MSGREA, msgrea_)
DREVEL_FORTRAN_ALIAS(MSGOPR, msgopr_)
DREVEL_FORTRAN_ALIAS(MSGFTC, msgftc_)
DREVEL_FORTRAN_ALIAS(MSGCLR, msgclr_)
DREVEL_FORTRAN_ALIAS(MSGUSE, msguse_)
DREVEL_FORTRAN_ALIAS(MSGSTP, msgstp_)
DREVEL_FORTRAN_ALIAS(MSGSYS, msgsys_)
DREVEL_FORTRAN_ALIAS(MSGOUT, msgout_)
DREVEL_FORTRAN_ALIAS(QLPRMS, qlprms_)
DREVEL_FORTRAN_ALIAS(OPENSQ, opensq_)
DREVEL_FORTRAN_ALIAS(OPENRF, openrf_)
DREVEL_FORTRAN_ALIAS(CLOSSQ, clossq_)
DREVEL_FORTRAN_ALIAS(WRDATX, wrdatx_)
DREVEL_FORTRAN_ALIAS(ELBDIM, elbdim_)
DREVEL_FORTRAN_ALIAS(ELBNNE, elbnne_)
DREVEL_FORTRAN_ALIAS(MTXASG, mtxasg_)
DREVEL_FORTRAN_ALIAS(MTXEXT, mtxext_)
DREVEL_FORTRAN_ALIAS(MTXINS, mtxins_)
DREVEL_FORTRAN_ALIAS(MTXMUL, mtxmul_)
DREVEL_FORTRAN_ALIAS(MTXUNI, mtxuni_)
DREVEL_FORTRAN_ALIAS(MTXINV, mtxinv_)
