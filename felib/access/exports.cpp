// The exported routines of felib/access: blank-padded text fields in and out, then the
// internal forms of access.h.
#include <string>
#include <vector>

#include "felib/access/access.h"
#include "felib/access/api.h"
#include "felib/fixed_field.h"

using drevel::field_in;
using drevel::field_out;

extern "C" {

// ---- Start-up and identification ----

void KLFTOL(const int32_t* ipru, const int32_t* iprt, int32_t* nunits, const int32_t* mcunit, const int32_t* nmd,
            const int32_t* mdunit, int32_t* ierr) {
  if (drevel::null_refused(ierr, ipru, iprt, nunits, mcunit, nmd, mdunit)) return;
  drevel::KLFTOL(*ipru, *iprt, *nunits, mcunit, *nmd, mdunit, *ierr);
}

void VR3782(char* id, char* text, char* version, char* note1, char* note2, char* date, size_t id_len,
            size_t text_len, size_t version_len, size_t note1_len, size_t note2_len, size_t date_len) {
  const drevel::AccessId v = drevel::VR3782();
  field_out(id, id_len, v.id);
  field_out(text, text_len, v.text);
  field_out(version, version_len, v.version);
  field_out(note1, note1_len, v.note1);
  field_out(note2, note2_len, v.note2);
  field_out(date, date_len, v.date);
}

void REINFL_SET(const int64_t* reinfl) { drevel::set_reinfl(*reinfl); }
void REINFL_GET(int64_t* reinfl) { *reinfl = drevel::REINFL(); }

void RSCR73(const int32_t* islot, int32_t* ierr) {
  if (drevel::null_refused(ierr, islot)) return;
  drevel::RSCR73(*islot, *ierr);
}

// ---- Records in an explicit precision ----

void GRES73_R(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, float* rbuf,
              const int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, iref, nref, rbuf, maxbuf)) return;
  drevel::GRES73_R(field_in(name, name_len), *nw, iref, *nref, rbuf, *maxbuf, *ierr);
}
void GRES73_D(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, double* rbuf,
              const int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, iref, nref, rbuf, maxbuf)) return;
  drevel::GRES73_D(field_in(name, name_len), *nw, iref, *nref, rbuf, *maxbuf, *ierr);
}
void GREM73_R(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, const int32_t* ipos,
              float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, iref, nref, ipos, rbuf, maxbuf)) return;
  drevel::GREM73_R(field_in(name, name_len), *nw, iref, *nref, *ipos, rbuf, *maxbuf, *ierr);
}
void GREM73_D(const char* name, int32_t* nw, const int32_t* iref, const int32_t* nref, const int32_t* ipos,
              double* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, iref, nref, ipos, rbuf, maxbuf)) return;
  drevel::GREM73_D(field_in(name, name_len), *nw, iref, *nref, *ipos, rbuf, *maxbuf, *ierr);
}
void GREC73_R(char* name, int32_t* nw, float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, rbuf, maxbuf)) return;
  std::string nm(field_in(name, name_len));
  drevel::GREC73_R(nm, *nw, rbuf, *maxbuf, *ierr);
  field_out(name, name_len, nm);
}
void GREC73_D(char* name, int32_t* nw, double* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, rbuf, maxbuf)) return;
  std::string nm(field_in(name, name_len));
  drevel::GREC73_D(nm, *nw, rbuf, *maxbuf, *ierr);
  field_out(name, name_len, nm);
}
void PRES73_R(const char* name, const int32_t* nw, const float* rbuf, int32_t* maxbuf, int32_t* ierr,
              size_t name_len) {
  if (drevel::null_refused(ierr, nw, rbuf, maxbuf)) return;
  drevel::PRES73_R(field_in(name, name_len), *nw, rbuf, *maxbuf, *ierr);
}
void PRES73_D(const char* name, const int32_t* nw, const double* rbuf, int32_t* maxbuf, int32_t* ierr,
              size_t name_len) {
  if (drevel::null_refused(ierr, nw, rbuf, maxbuf)) return;
  drevel::PRES73_D(field_in(name, name_len), *nw, rbuf, *maxbuf, *ierr);
}
void PREM73_R(const char* name, const int32_t* nw, const int32_t* iref, const int32_t* nref, const int32_t* ipos,
              const float* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, iref, nref, ipos, rbuf, maxbuf)) return;
  drevel::PREM73_R(field_in(name, name_len), *nw, iref, *nref, *ipos, rbuf, *maxbuf, *ierr);
}
void PREM73_D(const char* name, const int32_t* nw, const int32_t* iref, const int32_t* nref, const int32_t* ipos,
              const double* rbuf, int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, iref, nref, ipos, rbuf, maxbuf)) return;
  drevel::PREM73_D(field_in(name, name_len), *nw, iref, *nref, *ipos, rbuf, *maxbuf, *ierr);
}

// ---- Moving records, record types, interface files ----

void MRES73(const int32_t* iopt, int32_t* ierr) {
  if (drevel::null_refused(ierr, iopt)) return;
  drevel::MRES73(*iopt, *ierr);
}

void KLFEXT(const char* ftype, char* ext, size_t ftype_len, size_t ext_len) {
  // A setting leaves the caller's text as it is; a look-up fills it, an unknown kind blanks it.
  std::string e(field_in(ext, ext_len));
  drevel::KLFEXT(field_in(ftype, ftype_len), e);
  field_out(ext, ext_len, e);
}

void KLFTYP(const int32_t* iopt, char* name, char* group, char* descr, int32_t* a, int32_t* b, int32_t* c,
            int32_t* d, int32_t* e, int32_t* f, char* keycod, int32_t* keypos, int32_t* keyknd, char* refcod,
            int32_t* refpos, int32_t* refknd, int32_t* ierr, size_t name_len, size_t group_len, size_t descr_len,
            size_t keycod_len, size_t refcod_len) {
  if (drevel::null_refused(ierr, iopt, a, b, c, d, e, f, keypos, keyknd, refpos, refknd)) return;
  std::string nm(field_in(name, name_len));
  drevel::RecordType t;
  drevel::KLFTYP(*iopt, nm, t, *ierr);
  if (*ierr < 0) return;
  if (*iopt != 0) field_out(name, name_len, nm);
  if (nm == "????????") return;
  field_out(group, group_len, t.group);
  field_out(descr, descr_len, t.descr);
  int32_t* cols[6] = {a, b, c, d, e, f};
  for (int k = 0; k < 6; ++k) *cols[k] = t.col[k];
  for (int k = 0; k < t.nkey; ++k) {
    field_out(keycod + static_cast<std::size_t>(k) * keycod_len, keycod_len, t.key[k].code);
    keypos[k] = t.key[k].word;
    keyknd[k] = t.key[k].kind;
  }
  for (int k = 0; k < t.nref; ++k) {
    field_out(refcod + static_cast<std::size_t>(k) * refcod_len, refcod_len, t.ref[k].code);
    refpos[k] = t.ref[k].word;
    refknd[k] = t.ref[k].kind;
  }
}

void KLFOFM(const char* prefix, const char* name, const int32_t* num, char* form, const int32_t* iunit,
            const int32_t* iprint, char* fullname, int32_t* ios, size_t prefix_len, size_t name_len, size_t form_len,
            size_t fullname_len) {
  if (drevel::null_refused(ios, num, iunit, iprint)) return;
  std::string fm(field_in(form, form_len)), full;
  drevel::KLFOFM(field_in(prefix, prefix_len), field_in(name, name_len), *num, fm, *iunit, *iprint, full, *ios);
  field_out(form, form_len, fm);
  field_out(fullname, fullname_len, full);
}

void KLFREH(const char* prefix, const char* name, const int32_t* num, const char* filtyp, const char* loads,
            const int32_t* iutorv, const int32_t* iunit, const int32_t* iprint, int32_t* ierr, size_t prefix_len,
            size_t name_len, size_t filtyp_len, size_t loads_len) {
  if (drevel::null_refused(ierr, num, iutorv, iunit, iprint)) return;
  drevel::KLFREH(field_in(prefix, prefix_len), field_in(name, name_len), *num, field_in(filtyp, filtyp_len),
                 field_in(loads, loads_len), *iutorv, *iunit, *iprint, *ierr);
}

void KLFRET(const char* prefix, const int32_t* ihref, const int32_t* isupty, const char* filtyp,
            const int32_t* iutorv, const int32_t* iunit, const int32_t* iprint, int32_t* ierr, size_t prefix_len,
            size_t filtyp_len) {
  if (drevel::null_refused(ierr, ihref, isupty, iutorv, iunit, iprint)) return;
  drevel::KLFRET(field_in(prefix, prefix_len), *ihref, *isupty, field_in(filtyp, filtyp_len), *iutorv, *iunit,
                 *iprint, *ierr);
}

void KLFREL(const char* prefix, const int32_t* ihref, const char* loads, const int32_t* iutorv, const int32_t* iunit,
            const int32_t* iprint, int32_t* ierr, size_t prefix_len, size_t loads_len) {
  if (drevel::null_refused(ierr, ihref, iutorv, iunit, iprint)) return;
  drevel::KLFREL(field_in(prefix, prefix_len), *ihref, field_in(loads, loads_len), *iutorv, *iunit, *iprint, *ierr);
}

void KLFSIN(const int32_t* list, const int32_t* n, const char* selopt, const char* traopt, const char* updopt,
            const char* prefix, const char* filtyp, const char* loads, const int32_t* iutorv, const int32_t* iunit,
            const int32_t* iprint, int32_t* ierr, size_t selopt_len, size_t traopt_len, size_t updopt_len,
            size_t prefix_len, size_t filtyp_len, size_t loads_len) {
  if (drevel::null_refused(ierr, list, n, iutorv, iunit, iprint)) return;
  drevel::KLFSIN(list, *n, field_in(selopt, selopt_len), field_in(traopt, traopt_len), field_in(updopt, updopt_len),
                 field_in(prefix, prefix_len), field_in(filtyp, filtyp_len), field_in(loads, loads_len), *iutorv,
                 *iunit, *iprint, *ierr);
}

void KLFMOV(const char* spare1, const char* groups, const int32_t* ngroup, const int32_t* spare4,
            const int32_t* spare5, const int32_t* spare6, const int32_t* sfopt, int32_t* ierr, size_t spare1_len,
            size_t groups_len) {
  if (drevel::null_refused(ierr, ngroup, sfopt)) return;
  (void)spare1;
  (void)spare4;
  (void)spare5;
  (void)spare6;
  (void)spare1_len;
  std::vector<std::string> g(static_cast<std::size_t>(std::max(*ngroup, 0)));
  for (std::size_t k = 0; k < g.size(); ++k) g[k] = std::string(field_in(groups + k * groups_len, groups_len));
  drevel::KLFMOV(g.data(), *ngroup, *sfopt, *ierr);
}

void KLFMV2(const int32_t* iunit, const char* prefix, const char* name, const char* ext, int32_t* ierr,
            size_t prefix_len, size_t name_len, size_t ext_len) {
  if (drevel::null_refused(ierr, iunit)) return;
  drevel::KLFMV2(*iunit, field_in(prefix, prefix_len), field_in(name, name_len), field_in(ext, ext_len), *ierr);
}

// ---- Superelement hierarchy ----

void GESLST(const int32_t* iha, int32_t* isel, int32_t* nsel, int32_t* ierr) {
  if (drevel::null_refused(ierr, iha, isel, nsel)) return;
  drevel::GESLST(*iha, isel, *nsel, *ierr);
}

void CREHIR(const int32_t* iparnt, int32_t* ihref, const int32_t* ifirst, int32_t* nch, const int32_t* maxbuf,
            float* rbuf, int32_t* ierr) {
  if (drevel::null_refused(ierr, iparnt, ihref, ifirst, nch, maxbuf, rbuf)) return;
  drevel::CREHIR(*iparnt, *ihref, *ifirst, *nch, *maxbuf, rbuf, *ierr);
}

void CREHSU(const int32_t* iparnt, const int32_t* ihref, const int32_t* isub, const int32_t* ielno, int32_t* ierr) {
  if (drevel::null_refused(ierr, iparnt, ihref, isub, ielno)) return;
  drevel::CREHSU(*iparnt, *ihref, *isub, *ielno, *ierr);
}

void KLFHIR(const char* spare1, const char* spare2, const char* updopt, const char* prefix, const char* name,
            const int32_t* num, const char* loads, const int32_t* iutorv, const int32_t* iunit, const int32_t* iprint,
            int32_t* ierr, size_t spare1_len, size_t spare2_len, size_t updopt_len, size_t prefix_len,
            size_t name_len, size_t loads_len) {
  if (drevel::null_refused(ierr, num, iutorv, iunit, iprint)) return;
  (void)spare1;
  (void)spare2;
  (void)spare1_len;
  (void)spare2_len;
  drevel::KLFHIR(field_in(updopt, updopt_len), field_in(prefix, prefix_len), field_in(name, name_len), *num,
                 field_in(loads, loads_len), *iutorv, *iunit, *iprint, *ierr);
}

void KLFTRA(const int32_t* ihref, const char* option, int32_t* ierr, size_t option_len) {
  if (drevel::null_refused(ierr, ihref)) return;
  drevel::KLFTRA(*ihref, field_in(option, option_len), *ierr);
}

void KLFCTR(const int32_t* ihref, const int32_t* itop, float* t, int32_t* ierr) {
  if (drevel::null_refused(ierr, ihref, itop, t)) return;
  drevel::KLFCTR(*ihref, *itop, t, *ierr);
}

void KLFIND(const int32_t* ihref, int32_t* index, int32_t* ierr) {
  if (drevel::null_refused(ierr, ihref, index)) return;
  drevel::KLFIND(*ihref, *index, *ierr);
}

void KLFGLS(const int32_t* ihref, const char* option, const int32_t* maxsup, int32_t* list, int32_t* nsup,
            int32_t* ierr, size_t option_len) {
  if (drevel::null_refused(ierr, ihref, maxsup, list, nsup)) return;
  drevel::KLFGLS(*ihref, field_in(option, option_len), *maxsup, list, *nsup, *ierr);
}

void GRROUT(const int32_t* ihref, const int32_t* ipar, const int32_t* iopt, int32_t* route, int32_t* nroute,
            int32_t* ierr) {
  if (drevel::null_refused(ierr, ihref, ipar, iopt, route, nroute)) return;
  drevel::GRROUT(*ihref, *ipar, *iopt, route, *nroute, *ierr);
}

void KLFLST(const int32_t* iunit, const int32_t* list, const int32_t* nsup) { drevel::KLFLST(*iunit, list, *nsup); }

void CSRNAM(const int32_t* ihref, const int32_t* isupty, char* name, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, ihref, isupty)) return;
  std::string nm;
  drevel::CSRNAM(*ihref, *isupty, nm, name_len, *ierr);
  field_out(name, name_len, nm);
}

}  // extern "C"

DREVEL_FORTRAN_ALIAS(KLFTOL, klftol_)
DREVEL_FORTRAN_ALIAS(VR3782, vr3782_)
DREVEL_FORTRAN_ALIAS(REINFL_SET, reinfl_set_)
DREVEL_FORTRAN_ALIAS(REINFL_GET, reinfl_get_)
DREVEL_FORTRAN_ALIAS(RSCR73, rscr73_)
DREVEL_FORTRAN_ALIAS(GRES73_R, gres73_r_)
DREVEL_FORTRAN_ALIAS(GRES73_D, gres73_d_)
DREVEL_FORTRAN_ALIAS(GREM73_R, grem73_r_)
DREVEL_FORTRAN_ALIAS(GREM73_D, grem73_d_)
DREVEL_FORTRAN_ALIAS(GREC73_R, grec73_r_)
DREVEL_FORTRAN_ALIAS(GREC73_D, grec73_d_)
DREVEL_FORTRAN_ALIAS(PRES73_R, pres73_r_)
DREVEL_FORTRAN_ALIAS(PRES73_D, pres73_d_)
DREVEL_FORTRAN_ALIAS(PREM73_R, prem73_r_)
DREVEL_FORTRAN_ALIAS(PREM73_D, prem73_d_)
DREVEL_FORTRAN_ALIAS(MRES73, mres73_)
DREVEL_FORTRAN_ALIAS(KLFEXT, klfext_)
DREVEL_FORTRAN_ALIAS(KLFTYP, klftyp_)
DREVEL_FORTRAN_ALIAS(KLFOFM, klfofm_)
DREVEL_FORTRAN_ALIAS(KLFREH, klfreh_)
DREVEL_FORTRAN_ALIAS(KLFRET, klfret_)
DREVEL_FORTRAN_ALIAS(KLFREL, klfrel_)
DREVEL_FORTRAN_ALIAS(KLFSIN, klfsin_)
DREVEL_FORTRAN_ALIAS(KLFMOV, klfmov_)
DREVEL_FORTRAN_ALIAS(KLFMV2, klfmv2_)
DREVEL_FORTRAN_ALIAS(GESLST, geslst_)
DREVEL_FORTRAN_ALIAS(CREHIR, crehir_)
DREVEL_FORTRAN_ALIAS(CREHSU, crehsu_)
DREVEL_FORTRAN_ALIAS(KLFHIR, klfhir_)
DREVEL_FORTRAN_ALIAS(KLFTRA, klftra_)
DREVEL_FORTRAN_ALIAS(KLFCTR, klfctr_)
DREVEL_FORTRAN_ALIAS(KLFIND, klfind_)
DREVEL_FORTRAN_ALIAS(KLFGLS, klfgls_)
DREVEL_FORTRAN_ALIAS(GRROUT, grrout_)
DREVEL_FORTRAN_ALIAS(KLFLST, klflst_)
DREVEL_FORTRAN_ALIAS(CSRNAM, csrnam_)
