/* Drevel interface routines of felib/environment/: the message library, the program
 * environment, identification texts and the element-table and matrix utilities.
 *
 * Texts are blank-padded fixed fields of the length passed after the other arguments; they
 * are never NUL-terminated and never read past that length (cQLPRMS takes NUL-terminated
 * texts). Integers are 32-bit, reals as declared. Valid C and C++.
 */
#pragma once

#include "felib/drevel_export.h"

DREVEL_EXTERN_C_BEGIN

/* Message library. */
DREVEL_EXPORT void MESSAG(int32_t* iprint, int32_t* nstars, int32_t* mstaru);
DREVEL_EXPORT void MSGDSU(int32_t* lstaru);
DREVEL_EXPORT void MSGFIL(int32_t* iunit, int32_t* isevf);
DREVEL_EXPORT void MSGLVL(const char* option, int32_t* level, size_t option_len);
DREVEL_EXPORT void VRMSGL(char* id, char* text, char* version, char* note1, char* note2, char* date,
                          size_t id_len, size_t text_len, size_t version_len, size_t note1_len,
                          size_t note2_len, size_t date_len);
DREVEL_EXPORT void MSGPUT(const char* text, size_t text_len);
DREVEL_EXPORT void MSGAPT(int32_t* nspace, const char* text, size_t text_len);
DREVEL_EXPORT void MSGAPI(int32_t* nspace, int32_t* ival);
DREVEL_EXPORT void MSGAPD(int32_t* nspace, double* dval, const char* style, int32_t* ndig,
                          size_t style_len);
DREVEL_EXPORT void MSGAPR(int32_t* nspace, float* rval, const char* style, int32_t* ndig,
                          size_t style_len);
DREVEL_EXPORT void MSGTXT(const char* text, size_t text_len);
DREVEL_EXPORT void MSGINT(int32_t* ival);
DREVEL_EXPORT void MSGIN4(int32_t* ival);
DREVEL_EXPORT void MSGDBL(double* dval);
DREVEL_EXPORT void MSGREA(float* rval);
DREVEL_EXPORT void MSGOPR(int32_t* ios);
DREVEL_EXPORT void MSGFTC(char* text, int32_t* len, size_t text_len);
DREVEL_EXPORT void MSGCLR(void);
DREVEL_EXPORT void MSGUSE(int32_t* isev);
DREVEL_EXPORT void MSGSTP(const char* name, const char* text, int32_t* ival, size_t name_len,
                          size_t text_len);
DREVEL_EXPORT void MSGSYS(const char* name, size_t name_len);
DREVEL_EXPORT void MSGOUT(int32_t* icode, int32_t* imode, const char* text, size_t text_len);

/* Program environment and files. */
DREVEL_EXPORT void QLPRMS(const char* option, const char* name, char* value, size_t option_len,
                          size_t name_len, size_t value_len);
DREVEL_EXPORT void cQLPRMS(const char* option, const char* name, char* value);
DREVEL_EXPORT void OPENSQ(int32_t* iunit, const char* prefix, const char* name, const char* ext,
                          const char* status, const char* form, int32_t* ierr, size_t prefix_len,
                          size_t name_len, size_t ext_len, size_t status_len, size_t form_len);
DREVEL_EXPORT void OPENRF(int32_t* iunit, const char* prefix, const char* name, const char* ext,
                          const char* status, const char* form, int32_t* ierr, size_t prefix_len,
                          size_t name_len, size_t ext_len, size_t status_len, size_t form_len);
DREVEL_EXPORT void CLOSSQ(int32_t* iunit, int32_t* ierr);

/* Identification block: TEXT holds NLINES lines of text_len characters each. */
DREVEL_EXPORT void WRDATX(const char* prog, const char* vers, const char* vtext, int32_t* nlines,
                          char* text, size_t prog_len, size_t vers_len, size_t vtext_len,
                          size_t text_len);

/* Element tables and matrices (32-bit reals stored by columns). */
DREVEL_EXPORT void ELBDIM(int32_t* ityp, int32_t* idim, int32_t* ierr);
DREVEL_EXPORT void ELBNNE(int32_t* ityp, int32_t* nnode, int32_t* ierr);
DREVEL_EXPORT void MTXASG(const float* a, float* b, int32_t* m, int32_t* n);
DREVEL_EXPORT void MTXEXT(const float* a, float* b, int32_t* ma, int32_t* na, int32_t* mb,
                          int32_t* nb, int32_t* i0, int32_t* j0, int32_t* ierr);
DREVEL_EXPORT void MTXINS(const float* b, int32_t* mb, int32_t* nb, int32_t* ma, int32_t* na,
                          int32_t* i0, int32_t* j0, float* a, int32_t* ierr);
DREVEL_EXPORT void MTXMUL(const float* a, const float* b, float* c, int32_t* l, int32_t* m,
                          int32_t* n);
DREVEL_EXPORT void MTXUNI(float* a, int32_t* m, int32_t* n);
DREVEL_EXPORT void MTXINV(const float* a, int32_t* n, float* ainv, float* work, int32_t* ipiv,
                          int32_t* ierr);

DREVEL_EXTERN_C_END
