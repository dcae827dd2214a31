// The entry tests of the design-result tables seen from one TABLE request: the reason why a
// request prints nothing in this run, which the table driver says once per request in a
// counted warning (" ***WARNING : TABLE UR=RS is not printed: no RELOC statement in this run").
// The tables keep their own tests; this is the one list of what those tests ask, per table
// code, in the order the driver and the table apply them, for the types whose TABLE_TYPES
// entry has entry_test. Tables that print a message of
// their own when they cannot print (UR=RR, the tightness tables UR=CZ, CT, NC, MS) and tables
// of the shell-section model and the loads are not on it; the tables of the design model (RQ,
// CMP, DF, DP, WF, PF, PP, SR, RS, SS, ST) are, for a run without one.
#pragma once

#include <string>
#include <string_view>

#include "program/tables/table_request.h"

namespace ktr {

// The reason why request r prints nothing by the entry tests of its table, or empty when it
// prints (or its table has no entry test here).
std::string table_skip_reason(const TableRequest& r);

// Prints a blank line and " ***WARNING : TABLE <item> is not printed: <reason>" and counts it.
void table_skip_warn(const TableRequest& r, std::string_view reason);

}  // namespace ktr
