// The T-file and the L-file of an FE analysis: the expansion of the T-file into the card
// files (TFILE_EXP), the T-file rebuilt from them (TFILE_WRI), the L-file's load records
// merged into the T-file (LFILE_APP) and the T-file decoded for the in-house solver
// (TFILE_REA). The T-file name is the RFILE statement's (rfile_data().tfile), which
// LFILE_APP replaces by the L-file name with a "T" in front of its file part.
//
// The T-file on disk is only ever replaced whole: TFILE_WRI and LFILE_APP write a new file
// beside it and rename it over the old one, so a failed run leaves the old T-file (and the
// L-file) as they were.
#pragma once

#include <string>
#include <string_view>

#include "program/analysis/cards.h"

namespace ktr {

inline constexpr int TFILE_UNIT = 41, LFILE_UNIT = 40;

void TFILE_EXP();
// mode 1: the load-case cards (LCASE.NLI); any other value the load-combination cards.
void TFILE_WRI(int mode);
void LFILE_APP();
void TFILE_REA();

// The name with the first character of its file part (after the last "/") replaced by c.
std::string with_first_letter(std::string_view name, char c);

// The stop on a card of a load kind that is not supported: line 2 `first`, line 3 the name.
[[noreturn]] void unsupported_load_stop(std::string_view first, const Card& c);

}  // namespace ktr
