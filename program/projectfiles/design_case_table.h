// The design cases of the run as the design and the checks read them. Design case k (1 ..
// NDC the ordinary cases, NDC + 1 .. NDC + NFAT the fatigue cases) is entry k of the
// design-case directory DEPR_ARR, made from a DECAS record that holds its data sets.
//
// One design case at a time is current: design_case_current(k) selects its design-section
// record (DRES), its FSFAC variant record (TRES) and, for a fatigue case, its fatigue record
// (FATI) of the current section, and makes its DECAS record DECAS_CUR, whose crack-width set
// the concrete laws read. The kernels work on the current records.
#pragma once

#include "program/projectfiles/dec_layout.h"

namespace ktr {

struct DesignCase {
  int decas = 0;   // DECAS record (1-based), 0 when the case has none
  int ls = 0;      // limit-state code: 1 ULS, 2 ALS, 3 SLS, 4 CRW, 5 FLS
  int dtl = 0;     // TEMPL identity of the temperature load (DTL=), 0 none
  int stl = 0;     // STFOR identity (STL=), 0 or less none; from the directory entry when
                   // the case has no DECAS record of the run (an attached or merged set)
  int acc = 0;     // force account (ACC=): > 0 print it
  int wpare = 0;   // WPARE identity (DWP=)
};

// Design case k of the directory; a case outside it is all zero.
DesignCase design_case(int k);
// The limit-state code of design case k (0 outside the directory).
int design_case_ls(int k);
// Makes design case k current (see above); a number outside the directory leaves no record
// current.
void design_case_current(int k);
// The TEMPL identity of design case k (its DTL=; 0 when none): every reader takes it here.
// It comes from the case's DECAS record when the run made the directory, else from the
// directory entry's DTL word (DeprEntry::dtl), which an attached or merged set carries; the
// entry's byte 160 is the FSFAC set, never a temperature load.
int design_case_dtl(int k);
// The current design case (0 when none).
int design_case_cur();

// A design-section record of the caller's (the construction stages' record of a step) made the
// current one in place of the design case's; nullptr goes back to the design case's record.
void set_dres_current(DresRec* r);

// The records of the current design case in the current section. dres_cur() stops the run
// (naming `who`) when no design-section record is current, and likewise the others.
DresRec& dres_cur(const char* who = "DRES");
TresRec& tres_cur(const char* who = "TRES");
// The fatigue record of fatigue case b (1 .. NFC + NCOMB) becomes current; fati_cur() is it.
void fatigue_case_current(int b);
FatiEntry& fati_cur(const char* who = "FATI");

// Which design case, fatigue record and caller's record are current: one cursor per thread of
// the design run (bind_case_cursor; nullptr: the run's own, the default of every thread).
struct CaseCursor {
  int current = 0;           // current design case
  int fatigue = 0;           // current fatigue record
  DresRec* dres = nullptr;   // a caller's record in place of the design case's
};
void bind_case_cursor(CaseCursor* c);

}  // namespace ktr
