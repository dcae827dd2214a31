// The design codes: the key of each (an enum class, so that no bare number stands for a code)
// and each code's record: its names in the listings, its DEPAR key, the limit states and checks
// it serves and what it refuses. The run's code is the record of DEPAR's word 16 (D_COD(),
// design_code() of design_parameters.h); the word stays the stored integer, read through
// design_code_of_word.
//
// The kernels that differ by code (the concrete and rebar laws of program/materials, the
// crack-width, shear and tightness kernels of program/checks, ...) each keep a table of one
// row a code beside their code, a row naming its code first, in the order of DESIGN_CODES;
// `static_assert(every_code_has_row(rows))` refuses a table that misses a code, and
// code_row(rows, D_COD()) finds the run's row (nullptr for a stored word that is no code, which
// every kernel refuses as before). Adding a check to a code: set the code's flag here and give
// the kernel's row its function; a new code: its enumerator, its record and its row in each
// kernel table (the compiler names the tables that miss it).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ktr {

// The design-code keys, as stored in DEPAR word 16.
enum class DesignCode : int32_t { DCOD_NS3473 = 1, DCOD_EC2 = 2, DCOD_GM = 3, DCOD_QVR = 5 };
using enum DesignCode;

// The code of a stored DEPAR word. A word that is no code (a file of another program, a test)
// keeps its value: every record look-up then finds no code, and every check of the run refuses
// it as it did when the key was a plain integer.
constexpr DesignCode design_code_of_word(int32_t word) { return static_cast<DesignCode>(word); }
constexpr int32_t design_code_word(DesignCode code) { return static_cast<int32_t>(code); }

// Every code once, in the order of the rows of the per-code tables.
inline constexpr DesignCode DESIGN_CODES[] = {DCOD_NS3473, DCOD_EC2, DCOD_GM, DCOD_QVR};
inline constexpr std::size_t DESIGN_CODE_COUNT = std::size(DESIGN_CODES);

namespace design_code_detail {
// The row of each stored word 0..7 in DESIGN_CODES; -1 for a word that is no code.
inline constexpr std::array<int, 8> kRowOfWord = [] {
  std::array<int, 8> t{};
  t.fill(-1);
  for (std::size_t i = 0; i < DESIGN_CODE_COUNT; ++i) t[static_cast<std::size_t>(design_code_word(DESIGN_CODES[i]))] = static_cast<int>(i);
  return t;
}();
}  // namespace design_code_detail

// The row of a code in a per-code table (0 .. DESIGN_CODE_COUNT-1); -1 for a word that is no code.
constexpr int design_code_row(DesignCode code) {
  const int32_t w = design_code_word(code);
  return w >= 0 && w < static_cast<int32_t>(design_code_detail::kRowOfWord.size())
             ? design_code_detail::kRowOfWord[static_cast<std::size_t>(w)]
             : -1;
}

// A per-code table has one row a code, each naming its code (`.code`), in DESIGN_CODES' order.
template <class Row, std::size_t N>
constexpr bool every_code_has_row(const Row (&rows)[N]) {
  if (N != DESIGN_CODE_COUNT) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].code != DESIGN_CODES[i]) return false;
  return true;
}

// The row of a code in a per-code table; nullptr for a word that is no code.
template <class Row, std::size_t N>
constexpr const Row* code_row(const Row (&rows)[N], DesignCode code) {
  static_assert(N == DESIGN_CODE_COUNT, "a per-code table has one row a code");
  const int i = design_code_row(code);
  return i < 0 ? nullptr : &rows[static_cast<std::size_t>(i)];
}

struct DesignCodeRecord {
  DesignCode code{};
  std::string_view key;            // DEPAR D_COD=<key>
  std::string_view depar_line;     // DEPAR's listing of the key
  std::string_view run_line;       // the design run's code line
  std::string_view response_line;  // the design-response table's code line
  std::string_view crack_word;     // the crack-width set statement ("" without crack widths)
  std::string_view concrete_letter;  // the letter of its concrete classes in labels (B35, C35)
  std::string_view res_name;       // the RES-file's name of the code
  int res_words = 0;               // the record length of its RES-file in 4-byte words
  // FLS design cases (the fatigue checks and tables, FAT records; a run refuses FLS without);
  // its FLS cases take the reduced strengths of ULS and ALS.
  bool fatigue = false;
  bool crack_widths = false;    // CRW design cases: the crack-width kernel and its sets
  bool tightness = false;       // the tightness checks of TIGHT
  bool shear = false;           // the shear checks of ULS, ALS and SLS
  bool allowed_stress = false;  // allowed rebar stresses (the SW rows of the UR tables)
};

// The record of a code; nullptr for a word that is no code.
const DesignCodeRecord* design_code_record(DesignCode code);
// The record of the DEPAR item "D_COD=<key>"; nullptr for another item.
const DesignCodeRecord* design_code_of_key(std::string_view item);
// The record of the run's code: the record of a code without any service (empty texts, every
// flag off) when the DEPAR word is no code.
const DesignCodeRecord& design_code();

}  // namespace ktr
