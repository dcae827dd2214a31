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

void RSCR73(const int32_t* islot, int32_t* ierr) { drevel::RSCR73(*islot, *ierr); }

}  // extern "C"

DREVEL_FORTRAN_ALIAS(KLFTOL, klftol_)
DREVEL_FORTRAN_ALIAS(VR3782, vr3782_)
DREVEL_FORTRAN_ALIAS(REINFL_SET, reinfl_set_)
DREVEL_FORTRAN_ALIAS(REINFL_GET, reinfl_get_)
DREVEL_FORTRAN_ALIAS(RSCR73, rscr73_)
