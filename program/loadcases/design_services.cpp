// Weak stand-ins of the services of design_services.h.
#include "program/loadcases/design_services.h"

#include <string>
#include <string_view>

#include "program/run/messages.h"
#include "program/run/run_end.h"

#define KTR_WEAK __attribute__((weak))

namespace ktr {

namespace {
[[noreturn]] void not_available(std::string_view what) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR : ").append(what).append(" is not available in this build"));
  ERROR_STOP(2);
}
}  // namespace

KTR_WEAK bool water_taken_by_analysis() { return false; }

KTR_WEAK void FATPA_PRI() {}
KTR_WEAK void FAT_NS(int) { not_available("the NS3473 fatigue check of FLS design cases (FAT_NS)"); }
KTR_WEAK void FAT_OS(int) { not_available("the QVR-ST-C502 fatigue check of FLS design cases (FAT_OS)"); }
KTR_WEAK void FACOM_CRE() { not_available("the fatigue damage combination (FACOM_CRE)"); }

KTR_WEAK void VQFIL_CRE() {}

}  // namespace ktr

#undef KTR_WEAK
