// The contact elements of an analysis with the external solver: solid elements of the parts
// that SHSEC ET=1, 2 or 3 declares (the part's stress-check axis, PART_TAB word 9), each with
// a MISOSEL material of its own, that keep their stiffness under compression along the axis
// and lose it (modulus x 1.0E-6) under tension.
//
// CELEM_CRE builds the table from the contact parts' sections once the T-file is expanded
// into the card files (it reads the elements' GELREF1 cards) and the material table exists;
// CELEM_UPD opens and closes the elements by the normal stress of a design case's
// combination in the last solver run; CELEM_MISO_WRI carries the changed moduli into the
// MISOSEL cards of GENER.NLI, from which TFILE_WRI builds the next T-file.
#pragma once

#include <array>
#include <vector>

namespace ktr {

struct ContactElement {
  int state = 1;                    // 1 closed (full stiffness), 0 open
  int element = 0;                  // internal FE element number
  int material = 0;                 // its MISOSEL material
  std::array<float, 3> axis{};      // direction cosines of the stress-check axis
  int misos_record = 0;             // the material's MISOSEL head card on MISOS.NLI
};
const std::vector<ContactElement>& CELEM_TAB();
// True once CELEM_CRE has built the table in this run; celem_reset empties it again.
bool celem_defined();
void celem_reset();

void CELEM_CRE();
void CELEM_UPD(int idc, int& nchg);
void CELEM_MISO_WRI();

}  // namespace ktr
