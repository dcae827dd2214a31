// The element table NL_ELM that the element kernels read, until the solver's own table
// (built by NL_ELM_CRE) replaces this weak stand-in: ten words per element, word w of
// element e at [10(e - 1) + w - 1]; word 1 the kind (3 solid-20, 4 solid-15), word 10 the
// material number (the row of YQ_MODEL().MISO). The kernels read it and never write it.
#pragma once

#include <cstdint>
#include <vector>

namespace ktr {

std::vector<int32_t>& NL_ELM();

}  // namespace ktr
