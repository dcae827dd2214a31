// TAB=ES: the element type name and number the table prints for an internal element type.
#pragma once

#include <string_view>

namespace ktr {

struct EsElementType {
  std::string_view name;  // 4 characters; "????" for a code outside the table
  int number = 0;         // KLN element type number; 0 for a code outside the table
};
EsElementType es_element_type(int code);

}  // namespace ktr
