// ICAT00, the one place where the DHS opens a file, and the byte-order state per file.
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "felib/environment/progenv.h"
#include "felib/torven/dhs.h"
#include "platform/units.h"

namespace drevel {

namespace {
// Byte-order state per descriptor number. Slots 1 to 100 are in use and slot 0 stays idle, so a
// number indexes directly. SWST00 fills the table with -2 (no swap known) on its first call. A
// positive entry makes ICAT00 switch swapping on, 1 being reported as forced and 2 as
// autodetected.
i64 g_swst[101];
bool g_swst_init = false;

const char* status_word(i64 istat) {
  switch (istat) {
    case 1: return "NEW";
    case 2: return "OLD";
    case 3: return "UNKNOWN";
    case 5: return "SCRATCH";
    case 6: return "READ";
    default: return "";
  }
}

void arg_error(const std::string& line) {
  dhs_print("  ** ERROR **, ICAT00 has detected an error ");
  CMSG00(line);
  std::string l = line;
  PRER00(l, static_cast<i64>(l.size()));
}

// Open failures as the codes the MD-file open explains to its user.
i64 open_code(int err, int mode) {
  switch (err) {
    case ENOENT: return -11;
    case EEXIST: return -12;
    case EACCES:
    case EPERM: return -15;
    case EROFS: return -18;
    case ENOSPC:
    case EDQUOT: return -7;
    case ENAMETOOLONG: return -17;
    case EISDIR:
    case EINVAL: return -14;
    case ETXTBSY:
    case EAGAIN: return -10;
    // An errno not listed gives -13 for the statuses that can create a file (new, unknown,
    // scratch) and -1 for those that need an existing one.
    default: return mode == 1 || mode == 3 || mode == 5 ? -13 : -1;
  }
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Reports a failed I/O status s of the run-time layer: the composed line and the status text,
// each to the message log and the print unit.
void sequential_error(const std::string& heading, std::string line, int s) {
  dhs_print(heading);
  CMSG00(line);
  PRER00(line, static_cast<i64>(line.size()));
  std::string t = "     " + trim_right(IOSTXT(s, 126));
  CMSG00(t);
  PRER00(t, static_cast<i64>(t.size()));
}

// A sequential unformatted unit of the run-time layer (organisation 1).
i64 open_sequential(i64 indu, i64 nws, i64& mxphys, i64 iuinp, const std::string& name, i64& istat) {
  // Kept apart because istat is overwritten on success, while the status asked for still decides
  // the result.
  const i64 status_in = istat;
  plat::OpenSpec req;
  req.path = name;
  req.form = plat::Form::Unformatted;
  req.access = plat::Access::Sequential;
  std::string stext = status_word(status_in);
  switch (status_in) {
    case 5: req.status = plat::OpenStatus::Scratch; break;
    case 6:
      stext = "OLD";
      req.status = plat::OpenStatus::Old;
      req.action = plat::Action::Read;
      break;
    case 1:
      // An existing file of the name is kept as name.bak; the open reports what goes wrong.
      BAKFIL(name, name + ".bak");
      req.status = plat::OpenStatus::New;
      break;
    case 2: req.status = plat::OpenStatus::Old; break;
    default: req.status = plat::OpenStatus::Unknown; break;
  }
  int s = plat::unit_open(static_cast<int>(iuinp), req);
  if (s != 0) {
    sequential_error(" *** ERROR *** ICAT00 has detected Fortran I/O  error:",
                     "    Fortran sequential OPEN failed, IOSTAT = " + I(10, s), s);
    return -s;
  }
  // A scratch file keeps status 5; any other successful sequential open hands back 0.
  istat = status_in == 5 ? 5 : 0;
  mxphys = TAPE_LENGTH;
  if (dhs().IPSWSA >= 0)
    dhs_print(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + name + I(10, iuinp) + I(10, nws) + " " + stext);
  // For an existing file the end is not known yet. The negative value marks it as such, and
  // record_transfer pushes it further down as records are read.
  W(indu + D_END) = stext == "OLD" ? -1 : 0;
  W(indu + D_POS) = 1;
  W(indu + D_UNIT) = iuinp;
  W(indu + D_NWS) = nws;
  W(indu + D_ORG) = 1;
  // -1 switches the word count off; record_transfer adds to it only when it holds something else.
  W(indu + D_CNT) = -1;
  W(indu + D_HANDLE) = iuinp;
  return 0;
}

// Reports a failed record routine ITPO00, ITPI00, ITPR00 or ITPB00.
void record_error(const std::string& heading, const std::string& line, int s, bool star_line) {
  dhs_print(heading);
  CMSG00(line);
  std::string p = star_line ? " *** " + (line.size() > 5 ? line.substr(5) : std::string()) : line;
  PRER00(p, static_cast<i64>(p.size()));
  std::string t = "     " + trim_right(IOSTXT(s, 126));
  CMSG00(t);
  PRER00(t, static_cast<i64>(t.size()));
}

// Moves one record of D_NWS words and advances the descriptor. Returns the words moved, or minus
// the run-time status on failure, in which case end, position and count stay as they were.
i64 record_transfer(i64 indu_signed, i64* buf, bool write) {
  i64 indu = std::abs(indu_signed);
  i64 nws = std::max<i64>(W(indu + D_NWS), 0);
  int unit = static_cast<int>(W(indu + D_UNIT));
  int s = 0;
  if (write) {
    s = plat::unit_write_urec(unit, buf, static_cast<std::size_t>(nws) * 8);
  } else {
    std::string rec;
    s = plat::unit_read_urec(unit, rec);
    if (s == 0) {
      // A record longer than D_NWS words is cut, a shorter one is padded with zero bytes, so the
      // caller's buffer is defined over its full length.
      std::size_t n = std::min(rec.size(), static_cast<std::size_t>(nws) * 8);
      if (n > 0) std::memcpy(buf, rec.data(), n);
      if (n < static_cast<std::size_t>(nws) * 8)
        std::memset(reinterpret_cast<char*>(buf) + n, 0, static_cast<std::size_t>(nws) * 8 - n);
    }
  }
  if (s != 0) {
    // End of file is status -1 of the run-time layer: minus it is a positive result.
    if (write)
      record_error(" *** ERROR ***  Error detected in ITPO00",
                   "     Error writing on unit : " + I(6, unit) + ". Status is :" + I(6, s), s, true);
    else
      record_error(" *** ERROR ***  Error detected in ITPI00",
                   "     Error reading on unit:" + I(6, unit) + ". Status is:" + I(6, s), s, true);
    return -s;
  }
  if (W(indu + D_CNT) != -1) W(indu + D_CNT) += nws;
  i64 pos = W(indu + D_POS);
  if (write) {
    // The end follows the last write, even downwards, as a sequential write makes its record the
    // last one. With 100-word records the first write gives end 100 and position 101.
    W(indu + D_END) = pos + nws - 1;
  } else if (W(indu + D_END) < 0 && -W(indu + D_END) < pos + nws - 1) {
    // While the end is unknown its negative holds the furthest word read so far: starting from -1,
    // one 100-word record makes it -100. A positive end is left alone by reads.
    W(indu + D_END) = -(pos + nws - 1);
  }
  W(indu + D_POS) = pos + nws;
  return nws;
}
}  // namespace

// The sign of indu reverses the direction: ITPO00 writes for a positive index and reads for a
// negative one, ITPI00 the other way round.
i64 ITPO00(i64 indu, i64* buf) { return record_transfer(indu, buf, indu > 0); }
i64 ITPI00(i64 indu, i64* buf) { return record_transfer(indu, buf, indu < 0); }

i64 ITPR00(i64 indu) {
  int unit = static_cast<int>(W(indu + D_UNIT));
  int s = plat::unit_rewind(unit);
  if (s != 0) {
    record_error("  ** ERROR **   Error detected in ITPR00",
                 "     Error rewinding unit:" + I(6, unit) + ". Status is:" + I(6, s), s, false);
    return -s;
  }
  // Only the position goes back to the first word; the known end of the file is kept.
  W(indu + D_POS) = 1;
  return 0;
}

i64 ITPB00(i64 indu) {
  int unit = static_cast<int>(W(indu + D_UNIT));
  int s = plat::unit_backspace(unit);
  if (s != 0) {
    record_error("  ** ERROR **  Error detected in ITPB00",
                 "     Error backspaceing unit:" + I(6, unit) + ". Status is:" + I(6, s), s, false);
    return -s;
  }
  // One record back, but not before word 1, so backspacing at the start of the file leaves the
  // position valid.
  W(indu + D_POS) = std::max<i64>(1, W(indu + D_POS) - W(indu + D_NWS));
  return 0;
}

// Direct-access transfer of n words at record irec: iop 1 writes, 2 reads, anything else gives
// -999. A negative n counts as zero words.
i64 ITPD00(i64 iop, i64 iunit, i64* buf, i64 irec, i64 n) {
  std::size_t bytes = static_cast<std::size_t>(std::max<i64>(n, 0)) * 8;
  int u = static_cast<int>(iunit);
  if (iop == 1) return plat::unit_write_rec(u, irec, buf, bytes);
  if (iop == 2) {
    int s = plat::unit_read_rec(u, irec, buf, bytes);
    // Both ways of running off the end are folded into -3; other statuses pass through unchanged.
    return s == plat::IOS_EOF || s == plat::IOS_PAST_END ? -3 : s;
  }
  return -999;
}

// Reads the state when value is 0, otherwise stores value and returns it. Zero can therefore not
// be stored; -2 is what clears an entry. An index outside 1 to 100 returns -2 and stores nothing.
i64 SWST00(i64 value, i64 index) {
  if (!g_swst_init) {
    for (i64& v : g_swst) v = -2;
    g_swst_init = true;
  }
  if (index < 1 || index > 100) return -2;
  if (value == 0) return g_swst[index];
  g_swst[index] = value;
  return value;
}

// Returns 0 or a negative code: -1 to -5 for the arguments in the order tested, otherwise a code
// for the failed open. The descriptor at indu is filled in last, so a failed call leaves its words
// untouched. istat carries the request in and the outcome out.
i64 ICAT00(i64 indu, i64& nws, i64& mxphys, i64 iuinp, std::string_view cname, i64& istat,
           i64 iorg) {
  Dhscom& d = dhs();
  if (indu < 1) {
    arg_error("     INDU less equal 0 " + I(10, indu));
    return -1;
  }
  if (nws < 1) {
    arg_error("     NWS less equal 0 " + I(10, nws));
    return -2;
  }
  if (istat != 1 && istat != 2 && istat != 3 && istat != 5 && istat != 6) {
    arg_error("     Illegal ISTAT :" + I(10, istat));
    return -3;
  }
  if (iorg != 1 && iorg != 2) {
    arg_error("     Illegal IORG : " + I(10, iorg));
    return -4;
  }
  if (iuinp < 0) {
    arg_error("     Negative unit number :" + I(10, iuinp));
    return -5;
  }
  const i64 status_in = istat;
  std::string given = trim_right(cname);
  std::string work = given;
  if (work.empty()) {
    // The default name takes the last four digits of the unit, zero padded: unit 7 gives DHS0007
    // and unit 12345 gives DHS2345. Units 10000 apart therefore share a default name.
    std::string digits = std::to_string(iuinp % 10000);
    digits.insert(0, 4 - digits.size(), '0');
    work = (istat == 5 ? "SCR" : "DHS") + digits;
  }
  bool has_sep = given.find('/') != std::string::npos || given.find('\\') != std::string::npos ||
                 given.find(':') != std::string::npos;
  // A scratch name that already holds a path separator is taken as given; the prefix and start-up
  // count are for plain or default names.
  if (istat == 5 && !has_sep) {
    std::string pre = trim_right(scratch_prefix());
    // A re-initialised library gets scratch files of its own: the start-up count joins the name.
    if (REINFL() % 2 != 0)
      work = pre + work + std::to_string(NINITS());
    else
      work = pre + work;
  }
  if (iorg == 1) return open_sequential(indu, nws, mxphys, iuinp, work, istat);
  if (work.size() > PATH_MAX_LEN) {
    dhs_print(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
    std::string line = "     Direct access CIO OPEN failed, IOSTAT = " + I(10, -1);
    CMSG00(line);
    PRER00(line, static_cast<i64>(line.size()));
    return -17;
  }

  int mode = static_cast<int>(istat);
  int err = 0;
  i64 handle = CIOOPN(mode, err, work);
  if (handle < 0) {
    dhs_print(" *** ERROR ***, ICAT00 has detected CIO I/O  error:");
    std::string line = "     Direct access CIO OPEN failed, IOSTAT = " + I(10, handle);
    CMSG00(line);
    PRER00(line, static_cast<i64>(line.size()));
    std::string m = "     " + CIOMSG(err);
    CMSG00(m);
    PRER00(m, static_cast<i64>(m.size()));
    // The file the system refused, for the line above to be acted on.
    std::string f = "     when opening file " + work;
    CMSG00(f);
    PRER00(f, static_cast<i64>(f.size()));
    return open_code(err, mode);
  }
  i64 len = cio_length_words(handle);
  i64 end = len;
  // The outcome for the caller: 4 for an empty file, 3 for one with content, 5 unchanged for
  // scratch. An existing file that turns out empty gets 0 and end -1 just below.
  if (status_in != 5) istat = len == 0 ? 4 : 3;
  if ((status_in == 2 || status_in == 6) && len == 0) {
    istat = 0;
    end = -1;
  }
  mxphys = MXPHYS_DA;
  if (d.IPSWMD >= 0)
    dhs_print(" Direct file opened: " + work + " (IUINP,NWS,IUIDNT,MXPHYS,STATUS) : " + I(10, iuinp) +
              I(10, nws) + I(10, handle) + I(15, end) + " " + status_word(status_in));

  // Byte order: a KLN file written in the other byte order starts with the packed name
  // "TORVEN  " whose header unit (2051) reads as a large number.
  i64 k = (indu + 18) / 19;
  // An autodetected state belongs to the file that last used this descriptor and must not carry
  // over to the next one. A forced state of 1 is kept.
  if (SWST00(0, k) == 2) SWST00(-2, k);
  std::string uname = upper(work);
  if ((status_in == 2 || status_in == 6) && uname.size() >= 5 &&
      uname.compare(uname.size() - 4, 4, ".KLN") == 0 && SWST00(0, k) == -2 && len >= 2) {
    i64 words[2] = {0, 0};
    int e2 = 0;
    if (CIOTRF(handle, 2, 0, 2, words, e2) == 2) {
      // The low four bytes hold the header unit and the next four the start of the name. The text
      // reads the same in either byte order, so it confirms the file type while the number shows
      // the order.
      std::uint32_t u1 = static_cast<std::uint32_t>(words[0] & 0xffffffff);
      char name4[4];
      std::memcpy(name4, reinterpret_cast<const char*>(words) + 4, 4);
      // In the other byte order 2051 (0x803) reads as 50855936 (0x3080000). A native header gives
      // 2051 itself and fails the first test.
      if (u1 > 65535 && std::memcmp(name4, "TORV", 4) == 0 && __builtin_bswap32(u1) == 2051) {
        SWST00(2, k);
        if (status_in == 2) {
          // A swapped file may only be read: reopen the descriptor read-only.
          int e3 = 0;
          CIOCLS(handle, e3);
          handle = CIOOPN(6, e3, work);
          if (handle < 0) return open_code(e3, 6);
          // Tells the caller that the update access it asked for was reduced to read access.
          istat = 6;
          dhs_print(" File is swapped, only read access is allowed.");
        }
      }
    }
  }
  i64 mode_k = SWST00(0, k);
  // Switched on after the header probe, which needs the words as they lie on disk, and on the
  // final handle, since the probe may have reopened the file.
  if (mode_k > 0) CIOSWP(handle, 1);
  if (d.IPSWMD >= 0) {
    if (mode_k == 1) dhs_print(" File is swapped (forced)");
    else if (mode_k == 2) dhs_print(" File is swapped (autodetect)");
    else dhs_print(" File is native");
  }
  W(indu + D_END) = end;
  W(indu + D_POS) = 1;
  W(indu + D_UNIT) = iuinp;
  W(indu + D_NWS) = nws;
  W(indu + D_ORG) = iorg;
  W(indu + D_CNT) = -1;
  W(indu + D_HANDLE) = handle;
  return 0;
}

// Opens a default-named scratch file at the next free descriptor: direct access for a positive
// unit, sequential for a negative one. NEXT is not advanced here.
i64 ICAT00_scratch(i64 iu, i64& nws, i64& mxphys) {
  i64 istat = 5;
  i64 org = 2;
  if (iu < 0) {
    org = 1;
    iu = -iu;
  }
  i64 r = ICAT00(dhs().NEXT, nws, mxphys, iu, "", istat, org);
  return r;
}

}  // namespace drevel
