// Library start-up (KLFTOL) and identification (VR3782), the layer choice, the windup of a fatal
// stop (WINDUP) and the spare report of the machine's number model. The start-up count, the
// re-initialise request and the unit/array table that KLFTOL fills (NINITS, REINFL, UNITAB,
// RSCR73) are the TORVEN layer's (felib/torven/startup_state.cpp), which reads them too.
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/environment/progenv.h"
#include "felib/environment/services.h"
#include "felib/torven/dg.h"
#include "platform/edit.h"

namespace drevel {

namespace {

// One choice for the whole process, handed out by reference through layer_choice(). A reset writes
// only its count, so a reader has to look at the count before it uses the rest.
LayerChoice g_layers;

// The library's build date, in the form the compiler gives it.
constexpr const char* BUILD_DATE = "Feb 26 2016";

// KLFTOL hands this to set_windup. The model goes first: if GWNDUP reports a failure, EXITPG(1) is
// called ahead of SWNDUP and CLOS73, and so ahead of the line that says the files are saved.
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

}  // namespace

// Puts the start-up state back so that a later KLFTOL can run again: with ninits 0 it does the
// whole start, with ninits 1 and an even reinfl it returns at once.
void klftol_reset(i64 ninits, i64 reinfl) {
  set_ninits(ninits);
  set_reinfl(reinfl);
  reset_layer_choice();
  unitab().fill(UnitSlot());
  klfext_reset();
}

LayerChoice& layer_choice() { return g_layers; }
void reset_layer_choice() { g_layers.count = -1; }

// The date is rearranged by fixed columns: month in 0-2, day in 4-5, year in 7-10. The result is
// day-MONTH-year in 11 characters, which fills the 11-character field of KLFTOL's version line. A
// one-digit day padded with a blank keeps the columns in place.
AccessId VR3782() {
  std::string b = BUILD_DATE;
  std::string month = b.substr(0, 3);
  for (char& c : month)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::string date = b.substr(4, 2) + "-" + month + "-" + b.substr(7, 4);
  return {"DREVELD", "Tavic Interface File Toolkit", "8.3-10", " ", " ", date};
}

// Starts the library once. nunits is input and output, and mdunit must hold nmd entries, mcunit
// two. A repeat call changes nothing and leaves ierr as the caller passed it, so a nonzero value
// handed in is reported again by closing().
void KLFTOL(i32 ipru, i32 iprt, i32& nunits, const i32* mcunit, i32 nmd, const i32* mdunit, i32& ierr) {
  auto closing = [&]() {
    if (ierr != 0) {
      MSGPUT("ERROR RETURN FROM KLFTOL, ERROR FLAG = $$$$$$ ");
      MSGINT(ierr);
      MSGUSE(2);
    }
  };
  // Only an odd REINFL forces a second start: with NINITS 1, a REINFL of 0 or 2 returns here and 1
  // goes on.
  if (REINFL() % 2 == 0 && NINITS() >= 1) return closing();
  // Counted before anything can fail: a failed start is not retried unless asked for.
  set_ninits(NINITS() + 1);
  int u5 = 5, up = ipru;
  STDUNI(1, u5, up);
  const AccessId v = VR3782();
  msg_start(ipru);
  // Installed before the checks below, so it is in place even when the start then ends with an
  // error.
  set_windup(&windup);
  if (iprt != -1) {
    MSGPUT("Drevel    version $$$$$$$$ $$$$$$$$$$$");
    MSGTXT(v.version);
    MSGTXT(v.date);
    MSGUSE(0);
    MSGPUT(" ");
    MSGUSE(0);
  }
  // Refused before the unit table and OPEN00 are touched. The start has already been counted, so
  // the next call returns early unless REINFL is odd.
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
  // The caller gets the 30 back. It has to be set before the table is filled, because it decides
  // how many slots become FREE.
  if (nunits == 10) nunits = 30;
  // Later calls overwrite earlier ones, so the order matters. With nunits 30, slots 1-30 become
  // FREE, 7-10 then go to KLFTOL, and 31-99 stay NOT OPENED. With nunits 60, slots 10-50 go to
  // TORVEN, then 10 and 45-50 to KLFTOL, which leaves 11-44 with TORVEN.
  for (int k = 1; k <= 99; ++k) set_unit_slot(k, -2, "<NONE>", "NOT OPENED");
  for (int k = 1; k <= std::min(nunits, 99); ++k) set_unit_slot(k, 0, "<NONE>", "FREE");
  if (nunits >= 50)
    for (int k = 10; k <= 50; ++k) set_unit_slot(k, 2, "TORVEN", "INTERNAL TORVEN ARRAY");
  if (nunits < 50) {
    for (int k : {10, 7, 8, 9}) set_unit_slot(k, 2, "KLFTOL", "INTERNAL DREVEL ARRAY");
  } else {
    for (int k : {10, 45, 46, 47, 48, 49, 50}) set_unit_slot(k, 2, "KLFTOL", "INTERNAL DREVEL ARRAY");
  }
  // A negative nmd counts as 0; cast directly to size_t it would ask for a huge vector.
  std::vector<i64> units(static_cast<std::size_t>(std::max(nmd, 0))), flags(units.size(), 1);
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = mdunit[i] < 0 ? 0 : mdunit[i];
  i64 mc[2] = {mcunit[0], mcunit[1]};
  i64 nsf = 0, nwr = 0;
  OPEN00(nunits, nmd, nsf, nwr, nullptr, flags.data(), mc, units.data(), nullptr);
  // OPEN00 was given 0 for a negative unit, while the stored list gets its absolute value: -21
  // goes in as 0 and is kept as 21. The cast comes before the minus so that the smallest i32 can
  // be negated.
  for (std::size_t i = 0; i < units.size(); ++i) units[i] = mdunit[i] < 0 ? -static_cast<i64>(mdunit[i]) : mdunit[i];
  set_md_units(units);
  d.IW = ipru;
  // Only a negative status fails the start; with zero or a positive one ierr stays 0 and the layer
  // choice is cleared.
  if (d.IERR < 0) {
    MSGPUT("*****    CANNOT INITIATE I/O SYSTEM     *****");
    MSGPUT("*****        (  TORVEN/DHS  )           *****");
    MSGUSE(0);
    ierr = static_cast<i32>(d.IERR);
  } else {
    reset_layer_choice();
  }
  closing();
}

// ---------------------------------------------------------------------------------------------
// The machine-constant report.

namespace {

std::string int_line(std::string_view label, long long v, int w = 10) {
  std::string l = "     " + std::string(label);
  plat::put_I(l, w, v);
  return l;
}

std::string real_line(std::string_view label, double v) {
  std::string l = "     " + std::string(label);
  plat::put_E(l, 13, 5, v, 1);
  return l;
}

}  // namespace

void machine_report(int unit) {
  auto out = [unit](const std::string& l) { write_report_line(unit, l); };
  auto heading = [&](std::string_view h) {
    out("     ");
    out("     " + std::string(h));
  };
  heading("==== Default Real (single precision) ==== ");
  out(int_line("DIGITS(x)       : ", FLT_MANT_DIG));
  out(real_line("EPSILON(x)      : ", FLT_EPSILON));
  out(real_line("HUGE(x)         : ", FLT_MAX));
  out(real_line("TINY(x)         : ", FLT_MIN));
  out(int_line("MAXEXPONENT(x)  : ", FLT_MAX_EXP));
  out(int_line("MINEXPONENT(x)  : ", FLT_MIN_EXP));
  out(int_line("PRECISION(x)    : ", FLT_DIG));
  out(int_line("RADIX(x)        : ", FLT_RADIX));
  out(int_line("RANGE(x)        : ", FLT_MAX_10_EXP));
  out(int_line("KIND(x)         : ", 4));
  // The last integer that survives the way to single precision and back; the label names the
  // conversion that failed first.
  long long i = 1;
  // The label changes only if truncation gives i + 1 back and rounding does not. With a 24-bit
  // significand the loop ends at i = 16777216, since 16777217 becomes 16777216 in single
  // precision. The volatile keeps the value from staying in a wider register.
  const char* label = "Accurate int(real): ";
  for (;; ++i) {
    volatile float f = static_cast<float>(i + 1);
    if (static_cast<long long>(f) != i + 1) break;
    if (std::llround(f) != i + 1) {
      label = "Accurate nint(real): ";
      break;
    }
  }
  out(int_line(label, i));
  heading("===== Double Precision ===== ");
  out(int_line("DIGITS(xd)      : ", DBL_MANT_DIG));
  out(real_line("EPSILON(xd)     : ", DBL_EPSILON));
  out(real_line("HUGE(xd)        : ", DBL_MAX));
  out(real_line("TINY(xd)        : ", DBL_MIN));
  out(int_line("MAXEXPONENT(xd) : ", DBL_MAX_EXP));
  out(int_line("MINEXPONENT(xd) : ", DBL_MIN_EXP));
  out(int_line("PRECISION(xd)   : ", DBL_DIG));
  out(int_line("RADIX(xd)       : ", FLT_RADIX));
  out(int_line("RANGE(xd)       : ", DBL_MAX_10_EXP));
  out(int_line("KIND(xd)        : ", 8));
  heading("===== Single Integer ===== ");
  out(int_line("DIGITS(is)      : ", 31));
  // The short label with width 20 ends in the same column as an 18-character label with width 10:
  // 8 + 20 = 18 + 10.
  out(int_line("HUGE(is)", INT32_MAX, 20));
  out(int_line("RANGE(is)       : ", 9));
  out(int_line("KIND(is)        : ", 4));
  heading("===== Default Integer ===== ");
  out(int_line("DIGITS(ik)      : ", 31));
  out(int_line("HUGE(ik)", INT32_MAX, 20));
  out(int_line("RANGE(ik)       : ", 9));
  out(int_line("KIND(ik)        : ", 4));
  heading("===== Large  Integer ===== ");
  out(int_line("DIGITS(id)      : ", 63));
  out(int_line("HUGE(id)", INT64_MAX, 20));
  out(int_line("RANGE(id)       : ", 18));
  out(int_line("KIND(id)        : ", 8));
  long long p = 1;
  // 18 is the last power that fits: 9*10**18 is below INT64_MAX, about 9.22*10**18, and 10**19
  // would overflow p.
  for (int j = 1; j <= 18; ++j) {
    p *= 10;
    std::string l = "VALUE 9*10**";
    plat::put_I(l, 2, j);
    l += " :";
    plat::put_I(l, 20, 9 * p);
    out(l);
  }
}

}  // namespace drevel
