#include "program/common/design_code.h"

#include <array>
#include <cstddef>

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
     .res_name = "QVR-ST-C502 2021",
     .res_words = 273,
     .fatigue = true,
     .crack_widths = true,
     .tightness = true,
     .shear = true,
     .allowed_stress = true},
};

// The record of a stored word that is no code: no name, no check.
constexpr DesignCodeRecord kNoCode{};

}  // namespace

const DesignCodeRecord* design_code_record(DesignCode code) {
  for (const DesignCodeRecord& r : kCodes)
    if (r.code == code) return &r;
  return nullptr;
}

const DesignCodeRecord* design_code_of_key(std::string_view item) {
  constexpr std::string_view head = "D_COD=";
  if (!item.starts_with(head)) return nullptr;
  for (const DesignCodeRecord& r : kCodes)
    if (item.substr(head.size()) == r.key) return &r;
  return nullptr;
}

const DesignCodeRecord& design_code() {
  // The kernels ask per section and layer: the record by the stored word, without a search.
  static const auto by_word = [] {
    std::array<const DesignCodeRecord*, 8> t{};
    for (const DesignCodeRecord& r : kCodes) t[static_cast<std::size_t>(design_code_word(r.code))] = &r;
    return t;
  }();
  const int32_t w = design_code_word(D_COD());
  const DesignCodeRecord* r = w >= 0 && w < static_cast<int32_t>(by_word.size()) ? by_word[static_cast<std::size_t>(w)] : nullptr;
  return r ? *r : kNoCode;
}

}  // namespace ktr
