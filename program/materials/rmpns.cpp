// RMPNS: NS3473 rebar material sets.
#include "program/materials/rmpns.h"
#include "program/run/run_reset.h"

#include "program/materials/rmp_nsos.h"

namespace ktr {

namespace {

// The array size is part of the type: a line added without raising 30 does not compile, while a
// line removed without lowering it leaves an empty entry at the end.
constexpr std::array<std::string_view, 30> kHelp = {
    "",
    " RMPNS data statement syntax :",
    " Purpose : define rebar material property sets in accordance with NS3473",
    "",
    "   ID=id   : set identity No. (referenced in RETYP stmts.)",
    "   GR=gra  : steel grade                      (MPa)",
    "   ESK=Esk : modulus of elasticity            (kPa) [200.E6]",
    "   FSY=fsy : yield strength                   (kPa) [1000gra]",
    "   FSK=fsk : ultimate tensile strength design (kPa) [1000gra]",
    "   MFU=mfu : material factor                   ULS  [1.250]",
    "   EPU=epu : ultimate tensile strain           ULS  [0.010]",
    "   MFA=mfa : material factor                   ALS  [1.100]",
    "   EPA=epa : ultimate tensile strain           ALS  [0.010]",
    "   MFS=mfs : material factor               SLS,CRW  [1.000]",
    "   EPS=eps : ultimate tensile strain           SLS  [eps-y]",
    "   MFF=mff : material factor                   FLS  [1.100]",
    "   EPF=epf : ultimate tensile strain           FLS  [eps-y]",
    "   CCF=fac : compression capasity factor   ULS,ALS  [1.000]",
    "",
    "   PRI=    : print data for all stored RMPNS sets",
    "",
    " Examples  :",
    "   RMPNS ID=1 GR=500",
    "   RMPNS ID=2 ESK=200.E6 FSY=500.E3",
    "   RMPNS ID=2 MFU=1.25   EPU=0.01",
    "   RMPNS PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for RMPNS data statement",
    "   ??      : print some HELP text for RMPNS data statement",
};

// The members are filled by position, and the seven labels are all plain strings, so two swapped
// labels would compile and print against the wrong values.
const rmp::NsOsTexts kTexts = {
    "RMPNS",
    " ERROR in RMPNS data statement syntax for item :",
    " RMPNS ID= GR= ESK= FSY= FSK= MFU= EPU= MFA= EPA= MFS= EPS= CCF=",
    kHelp,
    " NS3473: Rebar material property set No. ",
    {"    : modulus of elastisity           (kPa)", "    : yield strength                  (kPa)",
     "    : ultimate design strength        (kPa)", "    : ULS : ultimate strain           (m/m)",
     "    : ALS : ultimate strain           (m/m)", "    : SLS : allowed strain            (m/m)",
     "    : FLS : allowed strain            (m/m)"},
    false};

// Stays below kTexts, since objects of one file are constructed in the order they are defined and
// this constructor receives kTexts.
rmp::NsOsFamily<RmpnsRec> g_family("RMPNS_DMA", kTexts);

}  // namespace

// RMPNS_RET hands out words by position, and here words 9 to 12 are MFS, EPS, MFF, EPF; code
// reading the copy must use this record's order. RMPNS_RAT relates a strain to the yield strain:
// with ESK=2.0e8 and FSY=500000, x=0.005 gives 2.0.
KTR_RMP_NSOS_ROUTINES(RMPNS, rmpns, RmpnsRec, g_family)

}  // namespace ktr
