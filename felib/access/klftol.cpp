// Library start-up (KLFTOL), the unit/array table (UNITAB, RSCR73) and the windup of a fatal
// stop (WINDUP), which closes the current result bases once.
#include <string>

#include "felib/access/api.h"
#include "felib/environment/msg.h"
#include "felib/environment/progenv.h"
#include "felib/environment/services.h"
#include "felib/torven/dg.h"

namespace drevel {

namespace {

i64 g_ninits = 0;
i64 g_reinfl = 0;

void windup() {
  int iu1 = 0, iprint = 6;
  STDUNI(2, iu1, iprint);
  write_report_line(iprint, " ***** WINDUP ROUTINE FOR DREVEL CALLED");
  if (GWNDUP() != 0) {
    write_report_line(iprint, " ***** ERROR WHEN SAVING MODEL FILE");
    write_report_line(iprint, "       Terminated by Drevel:WINDUP");
    EXITPG(1);
  }
  SWNDUP();
  i32 st = 0;
  CLOS73(0, st);
  write_report_line(iprint, " Drevel files saved by \"Drevel:WINDUP\"");
}

void set_slot(int k, i32 state, std::string_view owner, std::string_view text) {
  UnitSlot& s = unitab()[static_cast<std::size_t>(k)];
  s.state = state;
  s.owner = fixed_text(owner, 6);
  s.text = fixed_text(text, 50);
}

}  // namespace

std::array<UnitSlot, 100>& unitab() {
  static std::array<UnitSlot, 100> t;
  return t;
}

void RSCR73(i32 islot, i32& ierr) {
  auto& t = unitab();
  ierr = 0;
  if (islot == -1) {
    for (int k = 1; k <= 99; ++k)
      if (t[static_cast<std::size_t>(k)].state == 1) set_slot(k, 0, "<NONE>", "FREE");
    return;
  }
  if (islot < 1 || islot > 99) {
    ierr = -1;
    return;
  }
  i32 st = t[static_cast<std::size_t>(islot)].state;
  if (st == 2) {
    ierr = -2;
    return;
  }
  ierr = st == 1 ? 0 : 1;
  set_slot(islot, 0, "<NONE>", "FREE");
}

void KLFTOL(i32 ipru, i32 iprt, i32& nunits, const i32* mcunit, i32 nmd, const i32* mdunit, i32& ierr) {
  auto closing = [&]() {
    if (ierr != 0) {
      MSGPUT("ERROR RETURN FROM KLFTOL, ERROR FLAG = $$$$$$ ");
      MSGINT(ierr);
      MSGUSE(2);
    }
  };
  if (g_reinfl % 2 == 0 && g_ninits >= 1) return closing();
  ++g_ninits;
  int u5 = 5, up = ipru;
  STDUNI(1, u5, up);
  msg_start(ipru);
  set_windup(&windup);
  if (iprt != -1) {
    MSGPUT("Drevel    version $$$$$$$$ $$$$$$$$$$$");
    MSGTXT("8.3-10");
    MSGTXT("26-FEB-2016");
    MSGUSE(0);
    MSGPUT(" ");
    MSGUSE(0);
  }
  if (nmd > 99) {
    MSGPUT("*****   TOO MANY MD-FILES SPECIFIED     *****");
    MSGPUT("*****      NMD= $$$$$$$, MAX= $$$$$     *****");
    MSGINT(nmd);
    MSGINT(99);
    MSGUSE(0);
    ierr = -1;
    return closing();
  }
  ierr = 0;
  Dhscom& d = dhs();
  if (iprt == -1) {
    d.IPSWCD = d.IPSWMD = d.IPSWAL = d.IPSWSA = -1;
    d.IW = ipru;
  } else {
    d.IW = iprt;
  }
  if (nunits == 10) nunits = 30;
  for (int k = 1; k <= 99; ++k) set_slot(k, -2, "<NONE>", "NOT OPENED");
  for (int k = 1; k <= std::min(nunits, 99); ++k) set_slot(k, 0, "<NONE>", "FREE");
  if (nunits >= 50)
    for (int k = 10; k <= 50; ++k) set_slot(k, 2, "TORVEN", "INTERNAL TORVEN ARRAY");
  if (nunits < 50) {
    for (int k : {10, 7, 8, 9}) set_slot(k, 2, "KLFTOL", "INTERNAL DREVEL ARRAY");
  } else {
    for (int k : {10, 45, 46, 47, 48, 49, 50}) set_slot(k, 2, "KLFTOL", "INTERNAL DREVEL ARRAY");
  }
  std::vector<i64> units(static_cast<std::size_t>(std::max(nmd, 0))), flags(units.size(), 1);
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = mdunit[i] < 0 ? 0 : mdunit[i];
  i64 mc[2] = {mcunit[0], mcunit[1]};
  i64 nsf = 0, nwr = 0;
  OPEN00(nunits, nmd, nsf, nwr, nullptr, flags.data(), mc, units.data(), nullptr);
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = mdunit[i] < 0 ? -static_cast<i64>(mdunit[i]) : mdunit[i];
  set_md_units(units);
  d.IW = ipru;
  if (d.IERR < 0) {
    MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
    MSGPUT("*****        (  TORVEN/DHS  )           *****");
    MSGUSE(0);
    ierr = static_cast<i32>(d.IERR);
  }
  closing();
}

void klftol_reset() {
  g_ninits = 0;
  g_reinfl = 0;
}

}  // namespace drevel

extern "C" {

void KLFTOL(const std::int32_t* ipru, const std::int32_t* iprt, std::int32_t* nunits, const std::int32_t* mcunit,
            const std::int32_t* nmd, const std::int32_t* mdunit, std::int32_t* ierr) {
  drevel::KLFTOL(*ipru, *iprt, *nunits, mcunit, *nmd, mdunit, *ierr);
}

void RSCR73(const std::int32_t* islot, std::int32_t* ierr) { drevel::RSCR73(*islot, *ierr); }

}  // extern "C"

DREVEL_FORTRAN_ALIAS(KLFTOL, klftol_)
DREVEL_FORTRAN_ALIAS(RSCR73, rscr73_)
