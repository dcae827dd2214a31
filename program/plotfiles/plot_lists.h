// The value lists a plot file keeps while it is written: find-or-append lists of keys
// (rebar-type names, concrete-material labels, identities), whose positions count from 1 and
// never move; ascending legend level lists; and the packing of block names.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ktr {

// The position (from 1) of key in the list; a key not there is appended first. Keys are
// compared byte for byte (case and trailing blanks count).
int PLOT_KEY_ADD(std::vector<std::array<char, 8>>& list, const std::array<char, 8>& key);
int PLOT_ID_ADD(std::vector<std::int64_t>& list, std::int64_t id);
// The same for texts of L characters: text taken as its first L characters, blank-padded; a
// negative L counts as 0 (every text then equals the first one).
int PLOT_LABEL_ADD(std::vector<std::string>& list, std::string_view text, int L);

// Inserts value into the ascending levels 1..n unless a level L with |L - value| < tol is
// there (the difference formed in single precision). n = 0: the value becomes level 1. The
// array grows when it is full, so no call writes past it; callers that cap the number of
// levels test n themselves.
void PLOT_LEVEL_ADD(int& n, float value, float tol, std::vector<float>& levels);

// Removes every blank (code 32) from the text; the rest closes up to the left and the end is
// filled with blanks.
void PLOT_NAME_PACK(std::span<char> text);
inline void PLOT_NOBLANK(std::span<char> text) { PLOT_NAME_PACK(text); }
std::string PLOT_NAME_PACK(std::string_view text);

}  // namespace ktr
