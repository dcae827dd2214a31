// Weak stand-ins of the model tables while they are being built.
#include "program/tables/table_entries.h"
#include "program/tables/table_nd.h"
#include "program/tables/table_request.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

KTR_WEAK void TABLE_ES(int&) { table_not_available("TAB=ES"); }
KTR_WEAK void TABLE_SHSEC(int&) { table_not_available("TAB=EL"); }
KTR_WEAK void TABLE_NC(int&) { table_not_available("TAB=NC"); }
KTR_WEAK void TABLE_FM(int&) { table_not_available("TAB=FM"); }
KTR_WEAK void TABLE_CMP() { table_not_available("TAB=CMP"); }
KTR_WEAK void TABLE_RT() { table_not_available("TAB=RT"); }
KTR_WEAK void TABLE_RQ() { table_not_available("TAB=RQ"); }
KTR_WEAK void TABLE_ND_DEC(int&) { table_not_available("TAB=ND"); }
KTR_WEAK void TABLE_ND(int&) { table_not_available("TAB=ND"); }
KTR_WEAK NdSource nd_source() { return NdSource::none; }

}  // namespace ktr

#undef KTR_WEAK
