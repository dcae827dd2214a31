// The attached KLN result file: its open as TORVEN result base 1 (RFILE_OPE), the open again
// after a solver run (RFILE_ROP), the close at the end of the run and in the error stop
// (RFILE_CLO), the superelement selection that refills the FE model tables (SUPELM_SEL), and
// the state the rest of the program reads: KLN_ATTACHED, KLN_STAMP, KLN_SOLVER_VERSION and
// RSUM_COUNT.
//
// Bad files stop the run with the reader's lines (routine, data group, keys and Drevel's text
// of the status); counts read from the file are checked against the file's size before they
// size a table, and numbers used as table rows against the tables.
#pragma once

#include <string_view>

#include "program/run/text.h"

namespace ktr {

struct KlnState {
  bool attached = false;     // KLN_ATTACHED: set once OPEN73 opened the file; never cleared
  Text<22> stamp;            // KLN_STAMP: responsible (5), date (9), time (8) of the DATE text
  int solver_version = 0;    // KLN_SOLVER_VERSION: 8 or 10 when the DATE text names it
  int rsum_count = 0;        // RSUM_COUNT: RSUMLOAD records of the last superelement examined
  bool open = false;         // base 1 is open (RFILE_CLO has work to do)
  long long file_words = 0;  // size of the file in 4-byte words (bounds every count read)
};
KlnState& kln_state();

// KLN_STAMP: the status text of the attached KLN file that KLNST compares (blank when none).
Text<22>& KLN_STAMP();
// KLNST_CHK of program/run/filst.h on the attached file's KLN_STAMP.
void KLNST_CHK();

void RFILE_OPE();
void RFILE_ROP();
void RFILE_CLO();

// Makes superelement `isup` (FE_SUPEL column 2) current and refills FE_ELEM, FE_NODE,
// FE_RCAS, FE_RSUM, LOADTEXT and FE_SUPTRAN; always re-reads. Returns at once when the file
// holds no superelement.
void SUPELM_SEL(int isup);
// SUPELM_SEL only when `isup` is not the current superelement (what every reader does).
void kln_select(int isup);

}  // namespace ktr
