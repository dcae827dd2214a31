// The load sequence of a plot file and the load-factor identities of its LF blocks.
//
// The peak blocks of a plot file name, per section point, the state that set the peak: the
// plot case itself, or with LC= the first plot case of the run of cases that share its load
// case. SEQ maps each plot case c (1-based, SEQ()[c - 1]) to the case reported.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ktr {

std::vector<int>& PLOT_SEQ();

// SEQ for the case texts: without the load-case flag (lc even) SEQ[c] = c; with it, a case
// whose first `compare` characters differ from the current key followed by blanks starts a
// new run (the key becomes its first `key` characters) and maps to itself, any other case to
// the start of its run. The first case always starts a run (a blank first text would
// otherwise match the blank starting key and map to no case).
std::vector<int> load_sequence(int lc, std::span<const std::string_view> cases, std::size_t key,
                               std::size_t compare);

// SEQ of a design-run plot file: the ordinary design cases followed by the fatigue cases and
// combinations of the design-case file, keyed by the first 12 characters of their directory
// entries (16 compared).
void LSEQ_CRE(int lc);

// The distinct identities of the LDFAC records, in the order first met.
std::vector<std::int32_t>& LDFAC_ID_LIST();
void LDFAC_IDS();

}  // namespace ktr
