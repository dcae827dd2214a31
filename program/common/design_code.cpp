/*
 * Holds the record of each design code in a constant table and finds it by code, by DEPAR item or
 * for the current run. The look-ups return pointers or references into static data, so they stay
 * valid for the whole run and nobody frees them.
 */
#include "program/common/design_code.h"

#include "program/common/design_parameters.h"

namespace ktr {

namespace {

// One record a code.
constexpr DesignCodeRecord kCodes[] = {
    {.code = DCOD_NS3473,
     .key = "NS",
     .depar_line = "   D_COD=NS : NS3473 ",
     .run_line = " Design code : NS3473",
     .response_line = "Design Code : NS3473 mars 2004",
     .crack_word = "CRWNS",
     .concrete_letter = "B",
     .res_name = "NS",
     .res_words = 273,
     .fatigue = true,
     .crack_widths = true,
     .tightness = true,
     .shear = true,
     .allowed_stress = true},
    {.code = DCOD_EC2,
     .key = "EC",
     .depar_line = "   D_COD=EC : EC2",
     .run_line = " Design code : EC2",
     .response_line = "Design Code : EC2",
     .crack_word = "CRWEC",
     .concrete_letter = "B",
     .res_name = "EC2",
     .res_words = 273,
     .fatigue = false,
     .crack_widths = true,
     .tightness = true,
     .shear = true,
     .allowed_stress = false},
    {.code = DCOD_GM,
     .key = "GM",
     .depar_line = "   D_COD=GM : NS General Method",
     .run_line = " Design code : General Method",
     .response_line = "Design Code : General Method",
     .crack_word = "",
     .concrete_letter = "B",
     .res_name = "GM",
     .res_words = 413,
     .fatigue = false,
     .crack_widths = false,
     .tightness = false,
     .shear = false,
     .allowed_stress = false},
    {.code = DCOD_QVR,
     .key = "OS",
     .depar_line = "   D_COD=OS : QVR-ST-C502 2021",
     .run_line = " Design code : QVR-ST-C502 2021",
     .response_line = "Design Code : QVR-ST-C502 2021",
     .crack_word = "CRWOS",
     .concrete_letter = "C",
     .res_name = "QVR-ST-C502 2021",
     .res_words = 273,
     .fatigue = true,
     .crack_widths = true,
     .tightness = true,
     .shear = true,
     .allowed_stress = true},
};

// code_row picks by position, so rows out of order would hand one code the record of another; here
// that fails to compile.
static_assert(every_code_has_row(kCodes), "every design code has its record");

// The record of a stored word that is no code: no name, no check.
constexpr DesignCodeRecord kNoCode{};

}  // namespace

// The stored word picks the row directly: DCOD_QVR, word 5, is row 3, while word 4 has no row and
// gives nullptr.
const DesignCodeRecord* design_code_record(DesignCode code) { return code_row(kCodes, code); }

const DesignCodeRecord* design_code_of_key(std::string_view item) {
  constexpr std::string_view head = "D_COD=";
  // The rest of the item must equal a key in full: D_COD=EC is found, D_COD=EC2 is not.
  if (!item.starts_with(head)) return nullptr;
  for (const DesignCodeRecord& r : kCodes)
    if (item.substr(head.size()) == r.key) return &r;
  return nullptr;
}

const DesignCodeRecord& design_code() {
  // The kernels ask per section and layer: the record by the stored word, without a search.
  const DesignCodeRecord* r = code_row(kCodes, D_COD());
  // Callers can read the fields without a null test; for an unknown word each flag is false, so
  // checks that ask the flags find no service.
  return r ? *r : kNoCode;
}

}  // namespace ktr
