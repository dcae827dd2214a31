// NL_ELM_CRE makes the solver's element table NL_ELM (program/femodel/eltab.h) from the model and
// the design sections; INTEG_CHE chooses the integration rule.
#pragma once

#include <string>

#include "program/femodel/eltab.h"

namespace ktr {

void NL_ELM_CRE();

// "REDU" when the model has few enough free DOFs for the reduced rule; stops otherwise.
void INTEG_CHE(std::string& option);

}  // namespace ktr
