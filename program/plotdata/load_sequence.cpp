/*
 * Groups consecutive plot cases into runs by their directory text and collects the distinct
 * load-factor ids. Both results live in function-local statics that LSEQ_CRE and LDFAC_IDS replace
 * in full, so those must run before the lists are read.
 */
#include "program/plotdata/load_sequence.h"

#include <string>
#include <unordered_set>

#include "program/loadcases/design_cases.h"
#include "program/loadcases/ldfac.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"

namespace ktr {

std::vector<int>& PLOT_SEQ() {
  static std::vector<int> seq;
  return seq;
}

std::vector<int> load_sequence(int lc, std::span<const std::string_view> cases, std::size_t key,
                               std::size_t compare) {
  std::vector<int> seq(cases.size());
  std::string current(compare, ' ');
  int start = 0;
  for (std::size_t c = 0; c < cases.size(); ++c) {
    const int self = static_cast<int>(c) + 1;
    if (lc % 2 == 0) {
      seq[c] = self;
      continue;
    }
    std::string text(cases[c].substr(0, compare));
    text.resize(compare, ' ');
    // The key's tail is blank, so text past `key` characters always breaks a run. With A and B as
    // 12-character keys, the cases A, A, B+"0001", B+"0001", B give 1, 1, 3, 4, 4.
    if (text != current || start == 0) {   // the first case always starts a run
      current.assign(compare, ' ');
      current.replace(0, key, text.substr(0, key));
      start = self;
      seq[c] = self;
    } else {
      seq[c] = start;
    }
  }
  return seq;
}

void LSEQ_CRE(int lc) {
  const int n = design_counts().ndc + dec_nfc();
  const std::vector<DeprEntry>& dir = DEPR_ARR();
  std::vector<std::string_view> cases(static_cast<std::size_t>(n > 0 ? n : 0));
  // A case without a directory entry (not expected) has a text of its own.
  static const std::string kNone(16, '\x01');
  // The filler's last four characters are not blank, so neighbouring cases without an entry never
  // join one run.
  for (std::size_t c = 0; c < cases.size(); ++c)
    cases[c] = c < dir.size() ? dir[c].field(0, 16) : std::string_view(kNone);
  PLOT_SEQ() = load_sequence(lc, cases, 12, 16);
}

std::vector<std::int32_t>& LDFAC_ID_LIST() {
  static std::vector<std::int32_t> ids;
  return ids;
}

void LDFAC_IDS() {
  std::vector<std::int32_t>& ids = LDFAC_ID_LIST();
  ids.clear();
  std::unordered_set<std::int32_t> seen;
  for (const LdfacRec& r : ldfac_table())
    if (seen.insert(r.id).second) ids.push_back(r.id);
}

}  // namespace ktr
