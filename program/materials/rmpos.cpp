// RMPOS: QVR-ST-C502 rebar material sets.
#include "program/materials/rmpos.h"
#include "program/run/run_reset.h"

#include "program/materials/rmp_nsos.h"

namespace ktr {

namespace {

// The FLS lines stand before the SLS lines here, matching the word order of RmposRec; a line moved
// over from the RMPNS text has to follow that order.
constexpr std::array<std::string_view, 30> kHelp = {
    "",
    " RMPOS data statement syntax :",
    " Purpose : define rebar material property sets in accordance with QVR-ST-C502 2021",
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
    "   MFF=mfa : material factor                   FLS  [1.100]",
    "   EPF=epa : ultimate tensile strain           FLS  [eps-y]",
    "   MFS=mfs : material factor               SLS,CRW  [1.000]",
    "   EPS=eps : ultimate tensile strain           SLS  [eps-y]",
    "   CCF=fac : compression capasity factor   ULS,ALS  [1.000]",
    "",
    "   PRI=    : print data for all stored RMPOS sets",
    "",
    " Examples  :",
    "   RMPOS ID=1 GR=500",
    "   RMPOS ID=2 ESK=200.E6 FSY=500.E3",
    "   RMPOS ID=2 MFU=1.25   EPU=0.01",
    "   RMPOS PRI=",
    "",
    " Help text :",
    "   ?       : print template lines for RMPOS data statement",
    "   ??      : print some HELP text for RMPOS data statement",
};

// Kept apart from the RMPNS texts because more than the name differs: the item template lists MFF=
// and EPF= ahead of MFS= and EPS=, and the last label speaks of an ultimate strain instead of an
// allowed one.
const rmp::NsOsTexts kTexts = {
    "RMPOS",
    " ERROR in RMPOS data statement syntax for item :",
    " RMPOS ID= GR= ESK= FSY= FSK= MFU= EPU= MFA= EPA= MFF= EPF= MFS= EPS= CCF=",
    kHelp,
    " QVR-OS: Rebar material property set No. ",
    {"    : modulus of elastisity         (kPa)", "    : yield strength                (kPa)",
     "    : ultimate design strength      (kPa)", "    : ULS : ultimate strain         (m/m)",
     "    : ALS : ultimate strain         (m/m)", "    : SLS : allowed strain          (m/m)",
     "    : FLS : ultimate strain         (m/m)"},
    true};

// The record type is the template argument, so words must be reached through its own names: MFF is
// word 9 here but word 11 in RmpnsRec.
rmp::NsOsFamily<RmposRec> g_family("RMPOS_DMA", kTexts);

}  // namespace

// A copy from RMPOS_RET has MFF, EPF, MFS, EPS in words 9 to 12. Read with the RMPNS positions it
// would swap the FLS and SLS values without any error, as both copies have the type
// WordRecord<13>.
KTR_RMP_NSOS_ROUTINES(RMPOS, rmpos, RmposRec, g_family)

}  // namespace ktr
