// TAB=CMP: the stress/strain tables of the concrete sets the design used, for the design code
// of the run.
#include <algorithm>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "program/loadcases/depar.h"
#include "program/common/design_code.h"
#include "program/materials/code_sets.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/stat_table.h"
#include "program/tables/table_entries.h"

namespace ktr {

void TABLE_CMP() {
  const CodeSets* code = code_sets(D_COD());
  if (code == nullptr) {
    MESS_SEP();
    return;
  }
  const int sets = code->concrete_count();
  void (*print)(int) = code->concrete_print;
  const std::string label = "TABLE_CMP_" + std::string(design_code().key);
  if (sets == 1) {
    print(1);
    return;
  }
  // The sets in the order the designed sections first use them, each once.
  std::vector<int> used;
  std::vector<char> seen;
  try {
    used.reserve(static_cast<std::size_t>(std::max(sets, 0)));
    seen.assign(static_cast<std::size_t>(std::max(sets, 0)) + 1, 0);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "TABLE_CMP");
  }
  const int nsec = dec_counters().ndsec;
  for (int n = 1; n <= nsec; ++n) {
    GET_DSEC(n, label);
    const SectionCurRecord& s = SECTION_CUR();
    if (s.kind() <= 0 || !s.design_flag()) continue;
    const int set = s.concrete_set();
    if (set < 1 || set > sets || seen[static_cast<std::size_t>(set)]) continue;
    seen[static_cast<std::size_t>(set)] = 1;
    used.push_back(set);
  }
  for (int set : used) print(set);
  MESS_SEP();
}

}  // namespace ktr
