// The exported model and result queries, extrapolation, sorting and open-by-name routines:
// blank-padded text fields in and out, then the internal forms.
#include <string>

#include "felib/access/api.h"
#include "felib/access/byname.h"
#include "felib/access/extrap.h"
#include "felib/access/model.h"
#include "felib/access/nsortn.h"
#include "felib/access/results.h"
#include "felib/access/stress.h"
#include "felib/fixed_field.h"

using drevel::field_in;
using drevel::field_out;

extern "C" {

// ---- Decoding ----

void DECSTR(const float* rbuf, const int32_t* nlev, const int32_t* njs, const int32_t* ni, const int32_t* ncomp,
            const int32_t* complex, const int32_t* ityp, const int32_t* icomp, const int32_t* ielcor,
            const int32_t* iielno, const int32_t* nplev, float* coord, float* stress, int32_t* nlevout,
            int32_t* nlay, int32_t* ierr) {
  if (drevel::null_refused(ierr, rbuf, nlev, njs, ni, ncomp, complex, ityp, icomp, ielcor, iielno, nplev, coord, stress, nlevout, nlay)) return;
  drevel::DECSTR(rbuf, *nlev, *njs, *ni, *ncomp, *complex, *ityp, icomp, *ielcor, *iielno, *nplev, coord, stress,
                 *nlevout, *nlay, *ierr);
}
void GIELCO(const int32_t* ielcor, int32_t* nlay, const int32_t* n1, const int32_t* n2, const int32_t* n3,
            int32_t* ival3, float* zcor, float* z2, float* z3, float* zlay, int32_t* npl, int32_t* ierr) {
  if (drevel::null_refused(ierr, ielcor, nlay, n1, n2, n3, ival3, zcor, z2, z3, zlay, npl)) return;
  drevel::GIELCO(*ielcor, *nlay, *n1, *n2, *n3, *ival3, zcor, z2, z3, zlay, npl, *ierr);
}
void DELLAY(float* a, const int32_t* nwu, const int32_t* nunit, const int32_t* nlay, int32_t* nout) {
  drevel::DELLAY(a, *nwu, nunit, *nlay, *nout);
}
void GCOMPS(const char* name, int32_t* iref, const int32_t* maxcmp, int32_t* icomp, int32_t* ncomp, int32_t* ierr,
            size_t name_len) {
  if (drevel::null_refused(ierr, iref, maxcmp, icomp, ncomp)) return;
  drevel::GCOMPS(field_in(name, name_len), *iref, *maxcmp, icomp, *ncomp, *ierr);
}
void GIGPNO(const int32_t* ityp, const int32_t* ipnt, const int32_t*, const int32_t* ld2, const int32_t* ld1,
            const int32_t* n6, const int32_t* n7, const int32_t* n8, int32_t* icorn, int32_t* ncorn) {
  drevel::GIGPNO(*ityp, ipnt, *ld2, *ld1, *n6, *n7, *n8, icorn, *ncorn);
}

// ---- Element stresses ----

int32_t GETELEMENTCENTERSTRESS(const int32_t* iielno, const int32_t* ires, double* s1, double* s2, double* s3,
                               double* seq) {
  if (drevel::any_null(iielno, ires, s1, s2, s3, seq)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETELEMENTCENTERSTRESS(*iielno, *ires, *s1, *s2, *s3, *seq);
}
int32_t GETELEMENTMIDPOINTSTRESS(const int32_t* iielno, const int32_t* ires, double* s1, double* s2, double* s3,
                                 double* s4, double* s5, double* vm, double* p1, double* p2) {
  if (drevel::any_null(iielno, ires, s1, s2, s3, s4, s5, vm, p1, p2)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETELEMENTMIDPOINTSTRESS(*iielno, *ires, s1, s2, s3, s4, s5, vm, p1, p2);
}
int32_t GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(const int32_t* iielno, const int32_t* ires, double* s1,
                                                   double* s2, double* s3, double* s4, double* s5, double* vm,
                                                   double* p1, double* p2, double* t) {
  if (drevel::any_null(iielno, ires, s1, s2, s3, s4, s5, vm, p1, p2, t)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(*iielno, *ires, s1, s2, s3, s4, s5, vm, p1, p2, t);
}
int32_t GETELEMENTCORNERSTRESS(const int32_t* iielno, const int32_t* ires, double* s1, double* s2, double* s3,
                               double* seq) {
  if (drevel::any_null(iielno, ires, s1, s2, s3, seq)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETELEMENTCORNERSTRESS(*iielno, *ires, *s1, *s2, *s3, *seq);
}
int32_t GETBEAMELEMENTSTRESS(const int32_t* iielno, const int32_t* ires, double* b1, double* b2, double* b3,
                             double* b4, double* b5, double* b6, double* vm) {
  if (drevel::any_null(iielno, ires, b1, b2, b3, b4, b5, b6, vm)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETBEAMELEMENTSTRESS(*iielno, *ires, b1, b2, b3, b4, b5, b6, vm);
}

// ---- Elements ----

void GETELEMENTSIZE(const int32_t* iielno, int32_t* ityp, int32_t* nnod) {
  drevel::GETELEMENTSIZE(*iielno, *ityp, *nnod);
}
void GETELEMENTINTERNAL(const int32_t* iext, int32_t* iielno) { drevel::GETELEMENTINTERNAL(*iext, *iielno); }
void GETELEMENTEXTERNAL(const int32_t* iielno, int32_t* iext) { drevel::GETELEMENTEXTERNAL(*iielno, *iext); }
void GETELEMENTCOORD(const int32_t* iielno, int32_t* nnod, double* xyz) {
  drevel::GETELEMENTCOORD(*iielno, *nnod, xyz);
}
void GETELEMENTCORNERS(const int32_t* iielno, int32_t* ncorn, double* xyz) {
  drevel::GETELEMENTCORNERS(*iielno, *ncorn, xyz);
}
void GETELEMENTMATERIAL(const int32_t* iielno, double* section, double* strength, double* modulus) {
  drevel::GETELEMENTMATERIAL(*iielno, *section, *strength, *modulus);
}
void GETBEAMSECTION(const int32_t* iielno, double* v1, double* v2, double* v3, double* v4, double* v5,
                    double* v6) {
  double v[6] = {*v1, *v2, *v3, *v4, *v5, *v6};
  drevel::GETBEAMSECTION(*iielno, v);
  double* out[6] = {v1, v2, v3, v4, v5, v6};
  for (int k = 0; k < 6; ++k) *out[k] = v[k];
}
void CRNCHK(const int32_t* ityp, const int32_t* ipos, int32_t* ierr) {
  if (drevel::null_refused(ierr, ityp, ipos)) return;
  drevel::CRNCHK(*ityp, *ipos, *ierr);
}

// ---- Result cases and sets ----

int32_t GETRESULTCASECOUNT(int32_t* ncase, int32_t* maxlen, int32_t* maxpar) {
  if (drevel::any_null(ncase, maxlen, maxpar)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETRESULTCASECOUNT(*ncase, *maxlen, *maxpar);
}
int32_t GETRESULTCASENAMES(const int32_t* ncase, char* names, size_t names_len) {
  if (drevel::any_null(ncase)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETRESULTCASENAMES(*ncase, names, names_len);
}
int32_t GETRESULTCASEATTRIBUTES(const int32_t* icase, int32_t* w3, int32_t* w4, int32_t* w6, int32_t* flag,
                                char* type, int32_t* npar, int32_t* ivals, double* rvals, const void*, char* pnames,
                                size_t type_len, size_t pnames_len) {
  if (drevel::any_null(icase, w3, w4, w6, flag, npar, ivals, rvals)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETRESULTCASEATTRIBUTES(*icase, *w3, *w4, *w6, *flag, type, type_len, *npar, ivals, rvals, pnames,
                                         pnames_len);
}
int32_t GETSETCOUNT(int32_t* nset, int32_t* maxlen) {
  if (drevel::any_null(nset, maxlen)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETSETCOUNT(*nset, *maxlen);
}
int32_t GETSETNUMBER(int32_t* nset, int32_t* maxlen) {
  if (drevel::any_null(nset, maxlen)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETSETNUMBER(*nset, *maxlen);
}
int32_t GETSETNAMES(const int32_t* nset, int32_t* numbers, char* names, size_t names_len) {
  if (drevel::any_null(nset, numbers)) return DREVEL_NULL_ARGUMENT;
  return drevel::GETSETNAMES(*nset, numbers, names, names_len);
}
void GETSETSIZE(const int32_t* iset, int32_t* n) { drevel::GETSETSIZE(*iset, *n); }
void GETSETELEMENTS(const int32_t* iset, const void*, int32_t* iel) { drevel::GETSETELEMENTS(*iset, iel); }
int32_t GETSETBOUNDARY(const int32_t* iset, double* xmin, double* ymin, double* zmin, double* xmax, double* ymax,
                       double* zmax) {
  if (drevel::any_null(iset, xmin, ymin, zmin, xmax, ymax, zmax)) return DREVEL_NULL_ARGUMENT;
  double box[6];
  const int32_t r = drevel::GETSETBOUNDARY(*iset, box);
  double* out[6] = {xmin, ymin, zmin, xmax, ymax, zmax};
  for (int k = 0; k < 6; ++k) *out[k] = box[k];
  return r;
}
void GETSETCORNERS(const int32_t* iset, double* xyzcn) { drevel::GETSETCORNERS(*iset, xyzcn); }

// ---- Model records ----

void KLFGF1(const char* option, const int32_t* ielno, const int32_t* mxval, int32_t* nval, int32_t* ival,
            int32_t* ierr, size_t option_len) {
  if (drevel::null_refused(ierr, ielno, mxval, nval, ival)) return;
  drevel::KLFGF1(field_in(option, option_len), *ielno, *mxval, *nval, ival, *ierr);
}
void KLFMAT(const char* option, const int32_t* matno, char* name, int32_t* nw, float* rbuf, const int32_t* maxbuf,
            size_t option_len, size_t name_len) {
  std::string nm;
  drevel::KLFMAT(field_in(option, option_len), *matno, nm, *nw, rbuf, *maxbuf);
  field_out(name, name_len, nm);
}
void KLFSEC(const char* option, const int32_t* secno, char* name, int32_t* nw, float* rbuf, const int32_t* maxbuf,
            size_t option_len, size_t name_len) {
  std::string nm;
  drevel::KLFSEC(field_in(option, option_len), *secno, nm, *nw, rbuf, *maxbuf);
  field_out(name, name_len, nm);
}
void KLFSSQ(const char* name, int32_t* nw, const int32_t* wpos, const int32_t* wval, const int32_t* ncond,
            float* rbuf, const int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, wpos, wval, ncond, rbuf, maxbuf)) return;
  drevel::KLFSSQ(field_in(name, name_len), *nw, wpos, wval, *ncond, rbuf, *maxbuf, *ierr);
}
void KLFDPT(const int32_t* ielno, const int32_t* irpa, int32_t* w4, int32_t* w5, int32_t* w6, int32_t* w9,
            int32_t* r, int32_t* s, int32_t* n3, int32_t* ipt, float* coord, int32_t* ierr) {
  if (drevel::null_refused(ierr, ielno, irpa, w4, w5, w6, w9, r, s, n3, ipt, coord)) return;
  drevel::KLFDPT(*ielno, *irpa, *w4, *w5, *w6, *w9, *r, *s, *n3, ipt, coord, *ierr);
}
void KLFELG(const int32_t* ielno, float* length, float* xyz, int32_t* ierr) {
  if (drevel::null_refused(ierr, ielno, length, xyz)) return;
  drevel::KLFELG(*ielno, *length, xyz, *ierr);
}
void KLFHLC(int32_t* maxlc, int32_t* ierr) {
  if (drevel::null_refused(ierr, maxlc)) return;
  drevel::KLFHLC(*maxlc, *ierr);
}

// ---- Small result utilities ----

void RDSRCH(const int32_t* ipack, int32_t* ierr) {
  if (drevel::null_refused(ierr, ipack)) return;
  drevel::RDSRCH(*ipack, *ierr);
}
void PELLAY(const int32_t* n, const int32_t* layers, int32_t* ierr) {
  if (drevel::null_refused(ierr, n, layers)) return;
  drevel::PELLAY(*n, layers, *ierr);
}
void LINEX(const float* y1, const float* y2, const float* x1, const float* x2, float* a, float* b) {
  drevel::LINEX(*y1, *y2, *x1, *x2, *a, *b);
}
int32_t IGINDX(const int32_t* ival, const int32_t* n, const int32_t* list) { return drevel::IGINDX(*ival, *n, list); }
void GRESCB(const char* name, int32_t* nw, const int32_t* ielno, const float* cmb, const int32_t* ncmb,
            const int32_t* icmplx, float* rbuf, const int32_t* maxbuf, int32_t* ierr, size_t name_len) {
  if (drevel::null_refused(ierr, nw, ielno, cmb, ncmb, icmplx, rbuf, maxbuf)) return;
  drevel::GRESCB(field_in(name, name_len), *nw, *ielno, cmb, *ncmb, *icmplx, rbuf, *maxbuf, *ierr);
}

// ---- Extrapolation ----

void NOD3EX(const float* xi, const float* eta, float* xmat) { drevel::NOD3EX(xi, eta, xmat); }
void NOD4EX(const float* xi, const float* eta, float* xmat) { drevel::nod4ex(xi, eta, xmat); }
void NOD6EX(const float* xi, const float* eta, const float* zeta, float* xmat) {
  drevel::nod6ex(xi, eta, zeta, xmat);
}
void NOD8EX(const float* xi, const float* eta, const float* zeta, float* xmat) {
  drevel::nod8ex(xi, eta, zeta, xmat);
}
void NODTEX(const float*, const float*, const float*, const int32_t*, float* xmat) { drevel::NODTEX(xmat); }
void CREXPM(const int32_t* icoref, const int32_t* iielno, const int32_t* ispalt, const int32_t* ityp,
            const int32_t* nok, const int32_t* noj, const int32_t* noi, const float* xi, const float* eta,
            const float* zeta, int32_t* ierr) {
  if (drevel::null_refused(ierr, icoref, iielno, ispalt, ityp, nok, noj, noi, xi, eta, zeta)) return;
  drevel::CREXPM(*icoref, *iielno, *ispalt, *ityp, *nok, *noj, *noi, xi, eta, zeta, *ierr);
}
void CRAXPM(const int32_t* ipoint, const int32_t* idata, int32_t* ierr) {
  if (drevel::null_refused(ierr, ipoint, idata)) return;
  drevel::CRAXPM(*ipoint, *idata, *ierr);
}
void GETXPM(const int32_t* icoref, int32_t* lenm, float* xmat) { drevel::GETXPM(*icoref, *lenm, xmat); }
void EXTRAP(const int32_t* ityp, const int32_t* nset, const int32_t* nptin, const int32_t* nv, const int32_t* list,
            const int32_t* iopt, const float* xmat, const float* pvals, float* nvals, int32_t* ierr) {
  if (drevel::null_refused(ierr, ityp, nset, nptin, nv, list, iopt, xmat, pvals, nvals)) return;
  drevel::EXTRAP(*ityp, *nset, *nptin, *nv, list, *iopt, xmat, pvals, nvals, *ierr);
}
void SHUFVL(const int32_t* iopt, const int32_t* i1, const int32_t* i2, const int32_t* i3, const int32_t* n,
            const float* src, float* dst) {
  drevel::SHUFVL(*iopt, *i1, *i2, *i3, *n, src, dst);
}
void WMEANV(const int32_t* n, const float* a, const float* wa, const float* b, const float* wb, float* c) {
  drevel::WMEANV(*n, a, *wa, b, *wb, c);
}
int32_t NWREAL(void) { return drevel::NWREAL(); }
void ELBCHK(const int32_t* ityp, int32_t* ierr) {
  if (drevel::null_refused(ierr, ityp)) return;
  int e = 0;
  drevel::ELBCHK(*ityp, e);
  *ierr = e;
}
void ICDR04(const int32_t* ia, int32_t* ip, const int32_t* nw, int32_t* vals) { drevel::ICDR04(*ia, *ip, *nw, vals); }
void ICDW04(const int32_t* ia, int32_t* ip, const int32_t* nw, const int32_t* vals) {
  drevel::ICDW04(*ia, *ip, *nw, vals);
}
void BFINDN(const int32_t* keys, const int32_t* values, const int32_t* n, const int32_t* mode, const int32_t* key,
            int32_t* ipos, int32_t* ival, int32_t* istat) {
  if (drevel::null_refused(istat, keys, values, n, mode, key, ipos, ival)) return;
  drevel::BFINDN(*keys, *values, *n, *mode, *key, *ipos, *ival, *istat);
}

// ---- Sorting ----

void NSORTN(const int32_t* icd, const int32_t* ncol, const int32_t* k, const int32_t* iwork, const int32_t* n,
            int32_t* ierr) {
  if (drevel::null_refused(ierr, icd, ncol, k, iwork, n)) return;
  drevel::NSORTN(icd, *ncol, *k, iwork, *n, *ierr);
}
void RSORTN(const int32_t* ikey, const int32_t* iidx, const int32_t* iwk1, const int32_t* iwk2, const int32_t* n,
            int32_t* ierr) {
  if (drevel::null_refused(ierr, ikey, iidx, iwk1, iwk2, n)) return;
  drevel::RSORTN(*ikey, *iidx, *iwk1, *iwk2, *n, *ierr);
}

// ---- Open by file name ----

int32_t DREVELREAD(const char* filename, const int32_t* isup, size_t filename_len) {
  if (drevel::any_null(isup)) return DREVEL_NULL_ARGUMENT;
  return drevel::DREVELREAD(field_in(filename, filename_len), *isup);
}
int32_t SplitFileName(const char* filename, char* prefix, char* name, char* ext, size_t filename_len,
                      size_t prefix_len, size_t name_len, size_t ext_len) {
  std::string p, n, e;
  const int32_t r = drevel::SplitFileName(field_in(filename, filename_len), p, n, e);
  field_out(prefix, prefix_len, p);
  field_out(name, name_len, n);
  field_out(ext, ext_len, e);
  return r;
}
int32_t CloseModelFile(void) { return drevel::CloseModelFile(); }

}  // extern "C"

DREVEL_FORTRAN_ALIAS(DECSTR, decstr_)
DREVEL_FORTRAN_ALIAS(GIELCO, gielco_)
DREVEL_FORTRAN_ALIAS(DELLAY, dellay_)
DREVEL_FORTRAN_ALIAS(GCOMPS, gcomps_)
DREVEL_FORTRAN_ALIAS(GIGPNO, gigpno_)
DREVEL_FORTRAN_ALIAS(GETELEMENTCENTERSTRESS, getelementcenterstress_)
DREVEL_FORTRAN_ALIAS(GETELEMENTMIDPOINTSTRESS, getelementmidpointstress_)
DREVEL_FORTRAN_ALIAS(GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION, getelementmidpointstresswithtransformation_)
DREVEL_FORTRAN_ALIAS(GETELEMENTCORNERSTRESS, getelementcornerstress_)
DREVEL_FORTRAN_ALIAS(GETBEAMELEMENTSTRESS, getbeamelementstress_)
DREVEL_FORTRAN_ALIAS(GETELEMENTSIZE, getelementsize_)
DREVEL_FORTRAN_ALIAS(GETELEMENTINTERNAL, getelementinternal_)
DREVEL_FORTRAN_ALIAS(GETELEMENTEXTERNAL, getelementexternal_)
DREVEL_FORTRAN_ALIAS(GETELEMENTCOORD, getelementcoord_)
DREVEL_FORTRAN_ALIAS(GETELEMENTCORNERS, getelementcorners_)
DREVEL_FORTRAN_ALIAS(GETELEMENTMATERIAL, getelementmaterial_)
DREVEL_FORTRAN_ALIAS(GETBEAMSECTION, getbeamsection_)
DREVEL_FORTRAN_ALIAS(CRNCHK, crnchk_)
DREVEL_FORTRAN_ALIAS(GETRESULTCASECOUNT, getresultcasecount_)
DREVEL_FORTRAN_ALIAS(GETRESULTCASENAMES, getresultcasenames_)
DREVEL_FORTRAN_ALIAS(GETRESULTCASEATTRIBUTES, getresultcaseattributes_)
DREVEL_FORTRAN_ALIAS(GETSETCOUNT, getsetcount_)
DREVEL_FORTRAN_ALIAS(GETSETNUMBER, getsetnumber_)
DREVEL_FORTRAN_ALIAS(GETSETNAMES, getsetnames_)
DREVEL_FORTRAN_ALIAS(GETSETSIZE, getsetsize_)
DREVEL_FORTRAN_ALIAS(GETSETELEMENTS, getsetelements_)
DREVEL_FORTRAN_ALIAS(GETSETBOUNDARY, getsetboundary_)
DREVEL_FORTRAN_ALIAS(GETSETCORNERS, getsetcorners_)
DREVEL_FORTRAN_ALIAS(KLFGF1, klfgf1_)
DREVEL_FORTRAN_ALIAS(KLFMAT, klfmat_)
DREVEL_FORTRAN_ALIAS(KLFSEC, klfsec_)
DREVEL_FORTRAN_ALIAS(KLFSSQ, klfssq_)
DREVEL_FORTRAN_ALIAS(KLFDPT, klfdpt_)
DREVEL_FORTRAN_ALIAS(KLFELG, klfelg_)
DREVEL_FORTRAN_ALIAS(KLFHLC, klfhlc_)
DREVEL_FORTRAN_ALIAS(RDSRCH, rdsrch_)
DREVEL_FORTRAN_ALIAS(PELLAY, pellay_)
DREVEL_FORTRAN_ALIAS(LINEX, linex_)
DREVEL_FORTRAN_ALIAS(IGINDX, igindx_)
DREVEL_FORTRAN_ALIAS(GRESCB, grescb_)
DREVEL_FORTRAN_ALIAS(NOD3EX, nod3ex_)
DREVEL_FORTRAN_ALIAS(NOD4EX, nod4ex_)
DREVEL_FORTRAN_ALIAS(NOD6EX, nod6ex_)
DREVEL_FORTRAN_ALIAS(NOD8EX, nod8ex_)
DREVEL_FORTRAN_ALIAS(NODTEX, nodtex_)
DREVEL_FORTRAN_ALIAS(CREXPM, crexpm_)
DREVEL_FORTRAN_ALIAS(CRAXPM, craxpm_)
DREVEL_FORTRAN_ALIAS(GETXPM, getxpm_)
DREVEL_FORTRAN_ALIAS(EXTRAP, extrap_)
DREVEL_FORTRAN_ALIAS(SHUFVL, shufvl_)
DREVEL_FORTRAN_ALIAS(WMEANV, wmeanv_)
DREVEL_FORTRAN_ALIAS(NWREAL, nwreal_)
DREVEL_FORTRAN_ALIAS(ELBCHK, elbchk_)
DREVEL_FORTRAN_ALIAS(ICDR04, icdr04_)
DREVEL_FORTRAN_ALIAS(ICDW04, icdw04_)
DREVEL_FORTRAN_ALIAS(BFINDN, bfindn_)
DREVEL_FORTRAN_ALIAS(NSORTN, nsortn_)
DREVEL_FORTRAN_ALIAS(RSORTN, rsortn_)
DREVEL_FORTRAN_ALIAS(DREVELREAD, drevelread_)
DREVEL_FORTRAN_ALIAS(SplitFileName, splitfilename_)
DREVEL_FORTRAN_ALIAS(CloseModelFile, closemodelfile_)
