// Direct-access scratch files of the in-house solver: OAOPEN opens every such file with one
// rule set and one failure report; CNODE_RET and CNODE_STO move the connected-node lists of
// CNODE.NLI (unit 70, 1000 integers per node; 120 while the construction stages number it)
// through nC.
//
// Status "SCRATCH" makes an unnamed file (exclusive, mode 0600, in the checked scratch
// folder, gone when the unit closes or the run ends); "NEW" makes the named file, and where
// a file of that name exists a new one is made beside it (O_CREAT|O_EXCL, mode 0600) and
// renamed over it, so no link is followed and no file is truncated in place.
#pragma once

#include <string>
#include <string_view>

namespace ktr {

inline constexpr int CNODE_WORDS = 1000;

void OAOPEN(int unit, std::string_view name, std::string_view form, std::string_view status,
            int recl_words, std::string_view caller);
void CNODE_RET(int k);
void CNODE_STO(int k);

// "    subr. " + name: the location label the solver passes to the error reports.
std::string subr_label(std::string_view name);

}  // namespace ktr
