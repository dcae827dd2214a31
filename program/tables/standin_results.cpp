// Weak stand-ins of the combination-account, design-force, layer and design-response tables
// until their printers land; each stops the run naming its table.
#include <span>

#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"

// A weak definition gives way at link time to an ordinary one of the same function, without a
// duplicate symbol error. It also satisfies the reference by itself, so the linker does not fetch
// a library member just to replace it.
#define KTR_WEAK __attribute__((weak))

namespace ktr {

// The parameter types must equal those of the real printer. In C++ they are part of the linked
// name, so a differing list would make a separate overload that is not replaced.
KTR_WEAK void TABLE_BC(int&) { table_not_available("TAB=BC"); }
KTR_WEAK void TABLE_EC(int&) { table_not_available("TAB=EC"); }
KTR_WEAK void TABLE_LR(int&) { table_not_available("TAB=LR"); }
KTR_WEAK void TABLE_BAS(int&) { table_not_available("TAB=OC (BAS block)"); }
KTR_WEAK void STIFF_TAB(int&) { table_not_available("TAB=SST"); }
KTR_WEAK void TABLE_FAT(int&, int&, int&, int&) { table_not_available("TAB=DR (fatigue table FAT)"); }
KTR_WEAK void TABLE_OC(int&) { table_not_available("TAB=OC"); }
KTR_WEAK void TABLE_OC_FM(std::span<const double>, std::span<const double>, std::span<const std::int32_t>,
                          std::span<const double>, std::span<const double>, std::span<const std::int32_t>) {
  table_not_available("TAB=OC FM=");
}
// TABLE_DR and TABLE_DR_STD report the same text, so the message alone does not tell which was
// called.
KTR_WEAK void TABLE_DR(int&, int&, int&, int&) { table_not_available("TAB=DR"); }
KTR_WEAK void TABLE_DR_STD(int&, int&) { table_not_available("TAB=DR"); }
KTR_WEAK void TABLE_DR_FSF(int&, int&) { table_not_available("TAB=DR (FSFAC block)"); }
KTR_WEAK void TABLE_DF(int&) { table_not_available("TAB=DF"); }
KTR_WEAK void TABLE_DP(int&) { table_not_available("TAB=DP"); }
KTR_WEAK void TABLE_WF(int&) { table_not_available("TAB=WF"); }
KTR_WEAK void TABLE_PF(int&) { table_not_available("TAB=PF"); }
KTR_WEAK void TABLE_PP(int&) { table_not_available("TAB=PP"); }
KTR_WEAK void TABLE_SR() { table_not_available("TAB=SR"); }
KTR_WEAK void TABLE_RS() { table_not_available("TAB=RS"); }
KTR_WEAK void TABLE_SS() { table_not_available("TAB=SS"); }
KTR_WEAK void TABLE_ST() { table_not_available("TAB=ST"); }

}  // namespace ktr

#undef KTR_WEAK
