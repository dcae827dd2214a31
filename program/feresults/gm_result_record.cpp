/*
 * Numbers the records of the sections' design cases and reads one from RES_UNIT, a record past the
 * end of the file counting as zeros.
 */
#include "program/feresults/gm_result_record.h"

#include "platform/units.h"
#include "program/common/design_counts.h"
#include "program/feresults/resfi.h"

namespace ktr {

// With ndc = 4, section 3 and case 2 give record 10.
long long gm_result_number(int n, int c) {
  return static_cast<long long>(n - 1) * design_counts().ndc + c;
}

int gm_result_read(int n, int c, GmResultRecord& rec) {
  rec.fill(0u);
  const int ios = plat::unit_read_rec(RES_UNIT, gm_result_number(n, c), rec.data(), sizeof rec);
  if (ios == 0) return 0;
  rec.fill(0u);
  return ios == plat::IOS_PAST_END ? 0 : ios;
}

}  // namespace ktr
