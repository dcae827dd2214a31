// Result files as a whole: open (OPEN73), close (CLOS73), reserve and open extension files
// (EXTC73, EXTF73).
#include <algorithm>

#include "felib/environment/progenv.h"
#include "felib/torven/dg.h"
#include "felib/torven/selection.h"
#include "platform/units.h"

namespace drevel {

namespace {
// A function-local static, so the list exists from the first call on, whichever of the functions
// below makes it.
std::vector<i64>& md_units() {
  static std::vector<i64> u;
  return u;
}
}  // namespace

void set_md_units(const std::vector<i64>& units) { md_units() = units; }
i64 md_count() { return static_cast<i64>(md_units().size()); }
// File numbers start at 1: with units {21, 22}, md_unit(2) gives 22, while 0 and 3 give 0, the
// answer for a number without a unit.
i64 md_unit(i64 ifile) {
  if (ifile < 1 || ifile > md_count()) return 0;
  return md_units()[static_cast<std::size_t>(ifile - 1)];
}

// status is both request and reply. It comes in as OLD, READ or another state and goes back as
// ERROR, RESULTS or the state MAOP02 put in st. After a failed MAOP02 the DHS code is cleared, so
// status is the caller's sign of failure.
void OPEN73(i32 ifile, std::string_view prefix, std::string_view name, std::string_view ext, std::string& status) {
  next_selection_epoch();
  Dhscom& d = dhs();
  std::string fname = CATFNM(prefix, name, ext);
  // Blanks inside the name go too, not just the padding: "RUN 1.RES" is opened as "RUN1.RES".
  fname.erase(std::remove(fname.begin(), fname.end(), ' '), fname.end());
  // Replies are at least 7 characters wide, which is what RESULTS needs.
  std::size_t slen = std::max<std::size_t>(status.size(), 7);
  auto could_not = [&]() {
    pr(" Error from OPEN73: Could not open file.");
    pr(" File name: " + fname);
  };
  if (ifile > md_count() || ifile < 1) {
    could_not();
    pr(" Illegal MD-file number=" + I(5, ifile));
    status = fixed_text("ERROR", slen);
    return;
  }
  MACL02(ifile);
  if (d.IERR > 0) d.IERR = 0;
  // The request has to be kept before MAOP02 overwrites st, because it decides below which base
  // the file becomes.
  std::string in_status = trim_right(fixed_text(status, 7));
  i64 mnws = 1;
  std::string st = fixed_text(status, std::max<std::size_t>(status.size(), 8));
  MAOP02(ifile, mnws, md_unit(ifile), fname, st);
  if (d.IERR < 0) {
    status = fixed_text("ERROR", slen);
    could_not();
    d.IERR = 0;
    return;
  }
  status = fixed_text(trim_right(st), slen);
  bool reading = in_status == "OLD" || in_status == "READ";
  if (reading && trim_right(st) == "EMPTY") {
    pr(" Warning from OPEN73: Old file is empty.");
    pr(" File name: " + fname);
  }
  i32 ierr = 0, zero = 0, f = ifile;
  // An old file goes into the first file and kind pair of SRES73, a new one into the second. An
  // old file found empty has only drawn a warning and is selected as well.
  if (reading) {
    SRES73(f, "TORVEN", zero, "DEFAULT", 0, ierr);
    status = fixed_text("RESULTS", slen);
  } else {
    SRES73(zero, "DEFAULT", f, "TORVEN", 0, ierr);
  }
  if (ierr < 0) {
    status = fixed_text("ERROR", slen);
    could_not();
  }
}

void CLOS73(i32 iopt, i32& ierr) {
  next_selection_epoch();
  (void)iopt;
  Dhscom& d = dhs();
  Rbstab& r = rb();
  ierr = 0;
  RbSlot* in = in_slot();
  RbSlot* out = out_slot();
  bool tin = in && in->kind == "TORVEN", tout = out && out->kind == "TORVEN";
  if (tin || tout) {
    i64 a = 0;
    i32 cst = 0;
    CHNK73("", 0, 0, a, 0, cst);
    for (i64 k = 1; k <= d.NMDF; ++k) pack_reset(k);
    // A failure here does not stop the close. It is kept apart from ierr because the loop below
    // can overwrite ierr with the status of a returned array.
    i32 first_failure = cst;
    if (cst < 0) ierr = cst;
    // Headers go from the last to the first and ngroup follows each one, so after the early return
    // it still counts exactly the headers not yet cleared.
    for (int s = r.ngroup; s >= 1; --s) {
      i64* h = hw(s);
      if (P() >= 3)
        pr("     CLOS73, Release of data group, IDGR: " + hname(s) + I(8, hkeys(s)) + I(8, ind_of(s)) + I(8, h[NWALL]));
      // A negative NWALL marks a temporary table, whose entries sit in the scratch array IATAB.
      if (h[NWALL] < 0 && h[IATAB] > 0) {
        i32 st = 0;
        give_back_array(s, st);
        ierr = st;
        if (st < 0) {
          ierr = -7311;
          pr(" *** ERROR CLOS73, FLAG=" + I(6, -7311));
          pr(" Scratch array not located.");
          return;
        }
      }
      clear_header(s);
      r.ngroup = s - 1;
    }
    r.ngroup = 0;
    r.last_r = r.last_w = 0;
    auto close_file = [&](RbSlot* sl) {
      // Only a code that turns negative during this MACL02 counts as a failure of this file; one
      // that stood before does not.
      i64 before = d.IERR;
      MACL02(sl->unit);
      // A failed write-back must not be reported as a clean close: the first failure is kept.
      if (d.IERR < 0 && before >= 0 && first_failure >= 0) first_failure = static_cast<i32>(d.IERR);
      sl->unit = 0;
      sl->kind.clear();
      sl->sup = -1;
      sl->ptab = 0;
    };
    // One unit serving both bases is closed once, and the input slot then takes over the cleared
    // state.
    if (tin && tout && in->unit == out->unit) {
      close_file(out);
      *in = *out;
    } else {
      if (tout) close_file(out);
      if (tin) close_file(in);
    }
    if (first_failure < 0 || ierr < 0) {
      if (d.IERR < 0) d.IERR = 0;
      ierr = -7349;
      pr(" *** ERROR CLOS73, FLAG=" + I(6, -7349));
      pr(" Error closing result file.");
      return;
    }
  }
  // The slots are fetched and tested again because a Torven file may share the selection with a
  // formatted one; each kind has its own way of closing.
  RbSlot* o = out_slot();
  if (o && o->kind == "FORMATTED") {
    plat::unit_close(static_cast<int>(o->unit));
    o->unit = 0;
    o->kind.clear();
  }
  RbSlot* i = in_slot();
  if (i && i->kind == "FORMATTED") {
    plat::unit_close(static_cast<int>(i->unit));
    i->unit = 0;
    i->kind.clear();
  }
}

// Each file in the list becomes the extension of the one before it: {1, 3, 4} stores -3 in file 1
// and -4 in file 3. Calling again with the same list changes nothing. Links made before a failing
// element stay.
void EXTC73(const i32* ifile, i32 nfile, i32& ierr) {
  Dhscom& d = dhs();
  auto entering = [&]() {
    std::string l = "     ENTERING EXTC73 : IFILE=";
    for (i32 i = 0; i < nfile; ++i) {
      if (i > 0 && i % 4 == 0) {
        pr(l);
        l = "     ";
      }
      l += I(4, ifile[i]);
    }
    pr(l + " NFILE=" + I(4, nfile));
  };
  auto block = [&](i32 code) {
    pr("");
    pr("");
    pr("");
    pr(" *** ERROR RETURN FROM EXTC73 ***");
    pr("");
    pr("     ERROR FLAG =" + I(3, code));
    entering();
    IOSY00();
  };
  if (d.IERR < 0) return block(ierr);
  if (d.IPSWSA >= 1) {
    pr("");
    entering();
  }
  if (nfile < 1) return;
  for (i32 i = 0; i < nfile; ++i) {
    i64 f = ifile[i];
    if (f < 1 || f > d.NMDF) {
      ierr = -2;
      pr("     Error in input argument.");
      return block(ierr);
    }
    if (f > md_count()) {
      pr(" Illegal MD-file number=" + I(5, f));
      ierr = -208;
      return;
    }
    if (i == 0) continue;
    i64 prev = indu_of(ifile[i - 1]);
    // D_EXT is 0 without an extension, -f when file f is reserved and +f once EXTF73 has opened
    // it.
    i64 link = W(prev + D_EXT);
    if (link == f || link == -f) continue;
    if (link == 0) {
      MACL02(f);
      if (d.IERR > 0) d.IERR = 0;
      W(prev + D_EXT) = -f;
      W(indu_of(f) + D_UNIT) = md_unit(f);
      continue;
    }
    ierr = -209;
    pr(" Another extension file is already defined.");
    pr(" IFILE" + I(5, ifile[0]) + " IEXTF" + I(5, f));
    return block(ierr);
  }
}

// Opens the next reserved extension in the chain of ifile. On return ifile is the last file that
// was already open in the chain, iextf the newly opened one, and name carries the appended number.
void EXTF73(i64& ifile, i64& iextf, i64 isize, std::string& name, std::string& status) {
  Dhscom& d = dhs();
  // Outlives the call: when a DHS error already stands on entry, the block prints the code of an
  // earlier argument error, or 0 if there was none.
  static i64 last_code = 0;
  auto block = [&](i64 code) {
    pr("");
    pr("");
    pr("");
    pr(" *** ERROR RETURN FROM EXTF73 ***");
    pr("");
    pr("     ERROR FLAG =" + I(3, code));
    pr("     ENTERING EXTF73 : IFILE=" + I(4, ifile) + " IEXTF=" + I(8, iextf));
    IOSY00();
  };
  std::size_t slen = std::max<std::size_t>(status.size(), 8);
  if (d.IERR < 0) return block(last_code);
  if (d.IPSWSA >= 1) pr("     ENTERING EXTF73 : IFILE=" + I(4, ifile) + " IEXTF=" + I(8, iextf));
  auto arg_error = [&]() {
    last_code = -2;
    pr("     Error in input argument.");
    block(-2);
  };
  if (ifile < 1 || ifile > d.NMDF) return arg_error();
  // The first file counts as 1, so its first extension gets 2. With links 1 to 3 and 3 to -4,
  // ifile ends as 3, k as 3 and iextf as 4.
  i64 k = 2;
  // The guard ends the walk if the links form a ring. A positive link left over then makes iextf
  // negative, which is refused.
  for (int guard = 0; guard < 30; ++guard) {
    i64 link = W(indu_of(ifile) + D_EXT);
    if (link <= 0) break;
    if (link > d.NMDF) return arg_error();
    ifile = link;
    ++k;
  }
  i64 link = W(indu_of(ifile) + D_EXT);
  if (link == 0) {
    status = fixed_text("EXCEEDED", slen);
    pr(" Extension file unit not available.");
    return;
  }
  iextf = -link;
  if (iextf < 1 || iextf > d.NMDF) return arg_error();
  i64 indu = indu_of(ifile);
  i64 hwm = W(indu + D_HWM);
  // The limit cannot fall below what the file already uses: isize 1000 with D_HWM 1500 gives 1500.
  i64 limit = isize != 0 ? std::max(isize, hwm) : 536870400;
  if (iextf > md_count()) {
    pr(" Error from EXTF73: Could not open file.");
    pr(" File name: " + trim_right(name));
    pr(" Illegal MD-file number=" + I(5, iextf));
    status = fixed_text("ERROR", slen);
    return;
  }
  std::string base = trim_right(name);
  std::string xname = base + (k <= 9 ? std::to_string(k) : std::string("*"));
  name = fixed_text(xname, std::max(name.size(), xname.size()));
  std::string in_status = trim_right(status);
  i64 mnws = 1;
  std::string st = fixed_text(status, slen);
  MAOP02(iextf, mnws, md_unit(iextf), xname, st);
  // The link is still negative here, so the reservation survives a failed open. Unlike in OPEN73,
  // the DHS code is left standing.
  if (d.IERR < 0) {
    status = fixed_text("ERROR", slen);
    pr(" Error from EXTF73: Could not open file.");
    pr(" File name: " + xname);
    return;
  }
  status = fixed_text(trim_right(st), slen);
  if (in_status == "OLD" && trim_right(st) == "EMPTY") {
    pr(" Warning from EXTF73: Old file is empty.");
    pr(" File name: " + xname);
  }
  W(indu + D_EXT) = iextf;
  W(indu + D_LIMIT) = std::min(W(indu + D_LIMIT), limit);
  // Catalogue: the IEND record becomes an EXTEND record with the limit and the name.
  catalogue_touched();
  // A catalogue record is a name of three words, a count, then data. The count includes its own
  // word, so a count of 5 moves p on by 8.
  i64 p = 1;
  for (int step = 0; step < 10000; ++step) {
    std::int32_t u[4];
    i64 q = p;
    MARS02(ifile, q, 4, u);
    if (d.IERR < 0) return;
    i64 nch = 0, nwd = 0;
    std::string rn = trim_right(unpack_text(u, 3, nch, nwd));
    if (rn == "RESULTS") {
      pr("     MD-FILE" + I(5, ifile));
      pr(" Is Torven direct access Results file.");
    }
    if (rn == "IEND" || rn.empty()) break;
    // A count below 1 would never move the walk forward, so it ends without writing.
    if (u[3] < 1) return;
    p = p + 3 + u[3];
  }
  std::int32_t rec[40];
  i64 nch = 0;
  pack_text("EXTEND", rec, nch);
  std::int32_t txt[22];
  i64 nu = pack_text(xname.substr(0, std::min<std::size_t>(xname.size(), 80)), txt, nch);
  rec[3] = static_cast<std::int32_t>(1 + 2 + nu);
  // The 64-bit limit takes two words, low half first.
  rec[4] = static_cast<std::int32_t>(static_cast<std::uint64_t>(limit) & 0xffffffffu);
  rec[5] = static_cast<std::int32_t>(static_cast<std::uint64_t>(limit) >> 32);
  std::copy(txt, txt + nu, rec + 6);
  i64 q = p;
  MAWS02(ifile, q, 6 + nu, rec);
  std::int32_t iend[8];
  pack_text("IEND", iend, nch);
  iend[3] = 5;
  iend[4] = iend[5] = iend[6] = iend[7] = 0;
  // q is not set again after the first write: IEND lands behind EXTEND because MAWS02 moves the
  // address on.
  MAWS02(ifile, q, 8, iend);
}

}  // namespace drevel
