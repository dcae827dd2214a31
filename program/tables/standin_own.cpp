// Weak stand-ins of the model tables while they are being built.
#include "program/tables/table_entries.h"
#include "program/tables/table_nd.h"
#include "program/tables/table_request.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

KTR_WEAK void TABLE_ND_DEC(int&) { table_not_available("TAB=ND"); }
KTR_WEAK void TABLE_ND(int&) { table_not_available("TAB=ND"); }
KTR_WEAK NdSource nd_source() { return NdSource::none; }

}  // namespace ktr

#undef KTR_WEAK
