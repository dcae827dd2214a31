// The design codes: the key of each (an enum class, so that no bare number stands for a code)
// and each code's record: its names in the listings, its DEPAR key, the limit states and checks
// it serves and what it refuses. The run's code is the record of DEPAR's word 16 (D_COD(),
// design_code() of design_parameters.h); the word stays the stored integer, read through
// design_code_of_word.
//
// Adding a check to a code: set the code's flag here and give the kernel its branch in the
// kernel's switch over DesignCode (the concrete and rebar laws in program/materials, the
// crack-width, shear and tightness kernels in program/checks: `switch (D_COD())`). Those
// switches keep a default branch for a stored word that is no code, so a new code must be
// added to each of them by hand.
#pragma once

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

struct DesignCodeRecord {
  DesignCode code{};
  std::string_view key;            // DEPAR D_COD=<key>
  std::string_view depar_line;     // DEPAR's listing of the key
  std::string_view run_line;       // the design run's code line
  std::string_view response_line;  // the design-response table's code line
  std::string_view crack_word;     // the crack-width set statement ("" without crack widths)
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
