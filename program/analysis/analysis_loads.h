// The model and load cards of the external solver's runs, built on the card files: the model
// cards appended to GENER.NLI in a fixed order (GENER_APP), the load cards of every analysis
// load case gathered kind by kind into LCASE.NLI (LCASE_APP), the factor tables of one design
// case (LCFAC_EXT: FLAG, RFAC and IFAC of YQ_ARRAYS, place a-1 for analysis load case a) and
// the one combined load case of a design case in LCOMB.NLI (LCOMB_CRE).
#pragma once

namespace ktr {

void GENER_APP();
void LCASE_APP();
void LCFAC_EXT(int idc);
void LCOMB_CRE(int idc);
// LCOMB.NLI from LCASE.NLI with the factor tables as they stand (LCOMB_CRE after LCFAC_EXT).
void LCOMB_FROM_FACTORS();

}  // namespace ktr
