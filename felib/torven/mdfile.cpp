// MD-file access: open with the file catalogue (MAOP02), close (MACL02), values (MARD02,
// MAWT02), the scratch catalogue of the I/O start (OPIN04) and the write-back of the kind
// record and allocation account.
//
// A file read from disk is outside input: every record length, address and chain link of its
// catalogue is checked before it is followed, and a damaged catalogue ends the open with an
// error status.
#include <algorithm>
#include <set>

#include "felib/torven/dhs.h"

namespace drevel {

namespace {

i64 g_alloc_at[32];   // per MD-file: unit address of its "ALLOCATE" record's account, 0 none
i64 g_kind_len[32];   // per MD-file: length unit of its kind record

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void maop_error(i64 code) {
  dhs().IERR = code;
  dhs_print("");
  dhs_print("");
  dhs_print("");
  dhs_print(" *** ERROR RETURN FROM MAOP02 ***");
  dhs_print("     ERROR FLAG =" + I(8, code));
}

void put_record(i64 k, i64& p, std::string_view name, const std::vector<std::int32_t>& content) {
  catalogue_touched();
  std::int32_t u[3];
  i64 nch = 0;
  pack_text(fixed_text(name, 8), u, nch);
  MAWS02(k, p, 3, u);
  std::int32_t len = static_cast<std::int32_t>(content.size() + 1);
  MAWS02(k, p, 1, &len);
  if (!content.empty()) MAWS02(k, p, static_cast<i64>(content.size()), content.data());
}

std::vector<std::int32_t> account_units(i64 k) {
  i64 acc[10];
  account_read(k, acc);
  std::vector<std::int32_t> u(20);
  for (int i = 0; i < 10; ++i) {
    u[static_cast<std::size_t>(2 * i)] = static_cast<std::int32_t>(static_cast<std::uint64_t>(acc[i]) & 0xffffffffu);
    u[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::int32_t>(static_cast<std::uint64_t>(acc[i]) >> 32);
  }
  return u;
}

bool catalogue_ok() {
  Dhscom& d = dhs();
  return d.NCDF != 0 && d.NCDA >= 10;
}

// Returns the pages of file k to the free list, writing the modified ones first.
i64 release_pages(i64 k) {
  Dhscom& d = dhs();
  i64 indu = indu_of(k), o = owner_of(k), s = sentinel_of_owner(o);
  i64 n = 0;
  i64 result = 0;
  while (W(s + 2) > s) {
    i64 b = W(s + 2);
    if (++n > d.NBUF) {
      dhs_print("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(8, n));
      return -204;
    }
    if (W(b + 4) > 0) {
      i64 w = IOUT00(indu, d.NWR, WP(b + 6), W(b + 3), indu);
      if (w != d.NWR) {
        dhs_print(" *** Error writing buffer to disk. IST:" + I(6, w));
        result = d.IERR == -7 ? -7 : -2;
      }
      W(b + 4) = -o;
    }
    i64 h = d.IXHASH;
    i64 st = W(b + 4);
    // Take it out of its bucket; a bucket that does not hold it means the table is broken.
    i64 key = W(b + 3);
    i64 found = 0;
    {
      i64 tmp = 1;
      found = IBTS02(o, s, key, tmp);
    }
    if (found != b) {
      dhs_print(" MACL02 Undetected error in hashing table.");
      dhs_print("        Buffer index   LAD" + I(10, b) + I(15, key));
      return -255;
    }
    (void)st;
    IBGT02(o, h, key, b);   // unhashes, clears and links it at the head of the free list
  }
  return result;
}

}  // namespace

void write_back_header(i64 k) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  i64 indu = indu_of(k);
  if (W(indu + D_LIMIT) <= 0 || W(indu + D_MODE) <= 0) return;
  i64 kind = W(indu + D_KIND);
  i64 hwm = W(indu + D_HWM);
  if (kind == KIND_TORVEN || kind == KIND_OTHER) {
    i64 width = W(indu + D_AREA) / 1000;
    // Content words 4 and 5 hold the 64-bit end mark only in a kind record that has both.
    if (width == 2 && g_kind_len[k] >= 6) {
      std::int32_t u[2] = {static_cast<std::int32_t>(static_cast<std::uint64_t>(hwm) & 0xffffffffu),
                           static_cast<std::int32_t>(static_cast<std::uint64_t>(hwm) >> 32)};
      i64 p = 8;
      MAWS02(k, p, 2, u);
    } else {
      std::int32_t u = static_cast<std::int32_t>(2 * hwm);
      i64 p = 5;
      MAWS02(k, p, 1, &u);
    }
  } else if (kind == KIND_SCRATCH) {
    std::int32_t u = static_cast<std::int32_t>(hwm);
    i64 p = 5;
    MAWS02(k, p, 1, &u);
  } else {
    return;
  }
  if (catalogue_ok() && g_alloc_at[k] > 0) {
    i64 acc[10];
    account_read(k, acc);
    if (acc[0] > 0) {
      std::vector<std::int32_t> u = account_units(k);
      i64 p = g_alloc_at[k];
      MAWS02(k, p, 20, u.data());
    }
  }
}

void MAOP02(i64 ifile, i64& mnws, i64 iunit, std::string& fname, std::string& status) {
  catalogue_touched();
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  i64 k = ifile % (i64(1) << 30);
  if (k < 1 || k > d.NMDF) {
    dhs_print(" *** FILE NUMBER IS WRONG" + I(8, k) + " MAXIMUM" + I(8, d.NMDF));
    return maop_error(-202);
  }
  pack_forget(k);
  std::string st = upper(trim_right(status));
  i64 code = 0;
  if (st == "NEW") code = 1;
  else if (st == "OLD" || st == "RESTART" || st == "EXTEND") code = 2;
  else if (st == "ANY" || st == "UNKNOWN" || st == "EMPTY") code = 3;
  else if (st == "SCRATCH") code = 5;
  else if (st == "READ") code = 6;
  else {
    dhs_print("     UNKNOWN FILE STATUS KEYWORD:" + st);
    status = fixed_text("ERROR", std::max<std::size_t>(status.size(), 5));
    return maop_error(-207);
  }
  i64 indu = indu_of(k);
  if (W(indu + D_LIMIT) != 0 && W(indu + D_HWM) != 0) {
    dhs_print(" *** File is open, IFILE:" + I(8, k));
    return maop_error(-208);
  }
  if (W(indu + D_LIMIT) != 0) FCLS00(indu);   // a reserved scratch file of the start
  if (mnws == 0) {
    dhs_print("     *** NWS=0 I=" + I(8, k) + " ILLEGAL FOR STANDARD VERSION ***");
    return maop_error(-206);
  }
  i64 nws = mnws == 1 ? d.NWR : std::abs(mnws);
  std::string name = trim_right(fname);
  if (code == 1) {
    i64 r = DAOP00(name, 1);
    if (r < 0) {
      dhs_print("     RENAME failed, IER = " + I(10, r));
      return maop_error(-205);
    }
  }
  i64 mx = 0, istat = code;
  i64 r = ICAT00(indu, nws, mx, std::abs(iunit), name, istat, 2);
  if (r < 0) {
    d.IERR = r;
    if (d.IPSWMD != -1) {
      dhs_print(" *** MD-FILE" + I(5, k) + " NOT OPENED. UNIT" + I(4, std::abs(iunit)) + " INDEX" + I(4, indu) +
                " STATUS:" + I(8, r));
      dhs_print(blanks(17) + " NAME   " + name);
      dhs_print(blanks(17) + " STATUS " + st);
    }
    static const std::pair<i64, const char*> reasons[] = {
        {-7, "File space not available."},      {-10, "File locked by another user."},
        {-11, "File not found."},               {-12, "File already exist."},
        {-13, "File could not be created."},    {-14, "File specification in error."},
        {-15, "File protection violation."},    {-16, "File rename failed."},
        {-17, "File name too long."},           {-18, "File is protected or read only."}};
    for (const auto& re : reasons)
      if (re.first == r) dhs_print(std::string("     ") + re.second);
    status = fixed_text("ERROR", std::max<std::size_t>(status.size(), 5));
    for (i64 w = D_AREA; w <= D_HWM; ++w) W(indu + w) = 0;
    return;
  }
  if (d.IPSWMD >= 0) {
    dhs_print("     MD-FILE" + I(5, k) + " OPENED ON UNIT" + I(4, std::abs(iunit)) + " WITH INDEX" + I(4, indu) +
              " MAX LENGTH=" + I(15, mx) + " WORDS" + " AND BLOCKSIZE=" + I(6, nws));
    dhs_print(blanks(17) + " NAME   " + name);
    dhs_print(blanks(17) + " STATUS " + st);
  }
  if (mx == TAPE_LENGTH) {
    dhs_print(" *** ADDRESSABLE FILE ON MAGNETIC TAPE ILLEGAL FOR STANDARD VERSION ***");
    FCLS00(indu);
    return maop_error(-203);
  }
  if (mnws != 1) mnws = mnws > 0 ? nws : -nws;
  W(indu + D_MODE) = mnws < 0 ? -nws : nws;
  W(indu + D_AREA) = 2000 + (d.NIPRL % 1000 == 0 ? 1 : d.NIPRL % 1000);
  W(indu + D_LIMIT) = mx;
  W(indu + D_TAIL) = W(indu + D_HEAD) = indu + 9;
  W(indu + D_HWM) = 0;
  W(indu + D_PDIR) = -1;
  W(indu + D_PPAGE) = 0;
  W(indu + D_KIND) = KIND_NONE;
  g_alloc_at[k] = 0;
  g_kind_len[k] = 0;
  if (st == "READ" || istat == 6) W(indu + D_LIMIT) = -mx;
  if ((st == "OLD" || st == "RESTART" || st == "EXTEND") && istat == 6)
    dhs_message("Only Reading is allowed from existing file ");
  if (W(indu + D_MODE) <= 0) return;   // direct files have no catalogue

  auto set_status = [&](std::string_view s) { status = fixed_text(s, std::max(status.size(), s.size())); };
  i64 flen[2] = {mx, 0};   // the open's maximum length: an account that may grow to it
  // Without the catalogue CD array there are no accounts: the file is a non-allocation file.
  i64 nalloc = iunit > 0 && catalogue_ok() ? 1 : 0;

  if (st == "NEW" || st == "SCRATCH" || st == "UNKNOWN" || st == "EMPTY") {
    i64 prec = W(indu + D_AREA) % 1000;
    W(indu + D_AREA) = 2000 + prec;
    i64 p = 1;
    put_record(k, p, st == "NEW" ? "TORVEN" : st, {0, static_cast<std::int32_t>(prec), 2, 0, 0, 0});
    g_kind_len[k] = 7;
    W(indu + D_KIND) = st == "SCRATCH" ? KIND_OTHER : (st == "NEW" ? KIND_TORVEN : KIND_OTHER);
    if (st == "NEW") {
      std::int32_t t[22];
      i64 nch = 0;
      i64 nu = pack_text(std::string_view(name).substr(0, std::min<std::size_t>(name.size(), 80)), t, nch);
      put_record(k, p, "FILENAME", std::vector<std::int32_t>(t, t + nu));
    }
    if (nalloc > 0) {
      ALMD03(k, d.NWR, nalloc, flen, st == "NEW" ? "NEW" : st, p);
      if (d.IERR < 0) {
        set_status("ERROR");
        return;
      }
      i64 acc[10];
      account_read(k, acc);
      if (acc[0] > 0) g_alloc_at[k] = p - 20;
    }
    put_record(k, p, "IEND", {0, 0, 0, 0});
    if (d.IERR < 0) {
      set_status("ERROR");
      return;
    }
    set_status("EMPTY");
    return;
  }
  if (st == "ANY") return;

  // OLD, EXTEND, READ, RESTART: walk the catalogue.
  i64 phys = std::max<i64>(W(indu + D_END), 0);
  auto damaged = [&](const std::string& why) {
    dhs_print("     File catalogue is damaged: " + why);
    dhs_print(blanks(17) + " NAME   " + name);
    set_status("ERROR");
    maop_error(-204);
  };
  if (phys < 5) return damaged("the file is too short to hold a catalogue");
  W(indu + D_HWM) = std::min(d.NWR, phys);
  std::set<i64> visited;
  i64 p = 1;
  bool seen_kind = false, results = false, seen_alloc = false;
  i64 mark = 0;
  for (int step = 0;; ++step) {
    if (step > 10000 || visited.count(p)) return damaged("the record chain loops");
    visited.insert(p);
    if (p < 1 || (p + 3) > 2 * W(indu + D_HWM)) return damaged("a record lies outside the file, unit" + I(12, p));
    std::int32_t head[4];
    i64 q = p;
    MARS02(k, q, 4, head);
    if (d.IERR < 0) {
      d.IERR = 0;
      return damaged("a record cannot be read, unit" + I(12, p));
    }
    BYSW00(k, head, 3);
    i64 nch = 0, nwd = 0;
    std::string rname = trim_right(unpack_text(head, 3, nch, nwd));
    i64 L = head[3];
    if (nch == 0) {
      if (!seen_kind) return damaged("no kind record at the start of the file");
      break;
    }
    if (L < 1 || p + 3 + L - 1 > 2 * W(indu + D_HWM))
      return damaged("record " + rname + " has the impossible length" + I(12, L));
    std::vector<std::int32_t> body(static_cast<std::size_t>(L - 1));
    if (L > 1) {
      MARS02(k, q, L - 1, body.data());
      if (d.IERR < 0) {
        d.IERR = 0;
        return damaged("record " + rname + " cannot be read");
      }
    }
    if (!seen_kind) {
      if (rname == "TORVEN" || rname == "UNKNOWN" || rname == "EMPTY" || (rname == "SCRATCH" && L != 6)) {
        if (L < 3 || L > 10) {
          dhs_print(" *** Integer data type in file:" + I(8, L) + " cannot be processed by this library version.");
          set_status("ERROR");
          return maop_error(-204);
        }
        i64 width = L == 3 ? 1 : body[2];
        if (width != 1 && width != 2) {
          dhs_print(" *** Integer data type in file:" + I(8, width) + " cannot be processed by this library version.");
          set_status("ERROR");
          return maop_error(-204);
        }
        i64 prec = std::clamp<i64>(body[1], 1, 4);
        W(indu + D_AREA) = 1000 * width + prec;
        // The 64-bit end mark takes content words 4 and 5: a shorter record has the 32-bit one.
        if (width == 2 && L >= 6)
          mark = static_cast<i64>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(body[3])) |
                                  (static_cast<std::uint64_t>(static_cast<std::uint32_t>(body[4])) << 32));
        else
          mark = (static_cast<i64>(body[0]) + 1) / 2;
        W(indu + D_KIND) = rname == "TORVEN" ? KIND_TORVEN : KIND_OTHER;
        g_kind_len[k] = L;
      } else if (rname == "SCRATCH") {
        if (L < 4) return damaged("the kind record is too short");
        mark = body[0];
        W(indu + D_AREA) = body[1] >= 1000 ? body[1] : 2000 + std::max<std::int32_t>(body[1], 1);
        W(indu + D_KIND) = KIND_SCRATCH;
        g_kind_len[k] = L;
      } else {
        return damaged("the file does not begin with a TORVEN kind record");
      }
      if (mark < 0 || mark > phys)
        return damaged("the recorded end of data" + I(15, mark) + " lies beyond the file's" + I(15, phys) + " words");
      seen_kind = true;
      p = q;
      continue;
    }
    if (rname == "FILENAME") {
    } else if (rname == "ALLOCATE") {
      seen_alloc = true;
      if (nalloc > 0) {
        i64 ap = p;
        ALMD03(k, d.NWR, nalloc, flen, st == "EXTEND" ? "OLD" : st, ap);
        if (d.IERR < 0) {
          set_status("ERROR");
          return;
        }
        g_alloc_at[k] = p + 4;
      }
    } else if (rname == "RESULTS") {
      results = true;
      if (d.IPSWMD > 0) dhs_print("     MD-FILE" + I(5, k) + " Is Torven direct access Results file.");
    } else if (rname == "IEXT") {
      i64 width = W(indu + D_AREA) / 1000;
      if (L < 3) return damaged("an IEXT record is too short");
      i64 next = width == 2 && L >= 4
                     ? static_cast<i64>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(body[1])) |
                                        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(body[2])) << 32))
                     : body[1];
      if (next < 1 || next + 3 > 2 * phys) return damaged("an IEXT record points outside the file:" + I(15, next));
      // The continued catalogue may lie beyond the first page.
      W(indu + D_HWM) = std::max(W(indu + D_HWM), std::min(phys, (next + 1) / 2 + d.NWR));
      p = next;
      continue;
    } else if (rname == "EXTEND") {
      if (L < 6) return damaged("an EXTEND record is too short");
      i64 limit = static_cast<i64>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(body[0])) |
                                   (static_cast<std::uint64_t>(static_cast<std::uint32_t>(body[1])) << 32));
      BYSW00(k, body.data() + 4, L - 5);
      i64 nch = 0, nwd = 0;
      std::string ext = trim_right(unpack_text(body.data() + 4, L - 5, nch, nwd));
      if (limit <= d.NWR || limit > mx || ext.empty()) return damaged("an EXTEND record is invalid");
      W(indu + D_HWM) = mark;
      W(indu + D_LIMIT) = W(indu + D_LIMIT) < 0 ? -limit : limit;
      fname = fixed_text(ext, std::max(fname.size(), ext.size()));
      i64 e = -W(indu + D_EXT);
      if (e <= 0) {
        dhs_print("     Extension file control packet not defined.");
        dhs_print("     Unable to open Extension file:" + ext);
        set_status("ERROR");
        return maop_error(-7);
      }
      if (W(e + D_HWM) != 0) {
        dhs_print(" *** File is open, IFILE:" + I(8, (e + 18) / 19));
        set_status("ERROR");
        return maop_error(-208);
      }
      W(indu + D_EXT) = e;
      // The extension continues the data: open it as a file of its own on its unit.
      i64 em = 1;
      std::string es = fixed_text("EXTEND", std::max<std::size_t>(status.size(), 6));
      std::string en = ext;
      MAOP02((e + 18) / 19, em, W(e + D_UNIT) > 0 ? W(e + D_UNIT) : -1, en, es);
      if (d.IERR < 0) {
        W(indu + D_EXT) = -e;
        set_status("ERROR");
        return;
      }
      set_status("EXTEND");
      return;
    } else {
      break;
    }
    p = q;
  }
  W(indu + D_HWM) = mark;
  if (!seen_alloc && nalloc > 0 && catalogue_ok()) {
    i64 zero[10] = {0};
    account_write(k, zero);
  }
  if (st == "OLD" && mark <= d.NWR) set_status("EMPTY");
  if (st == "RESTART" && mark <= d.NWR) set_status("EMPTY");
  if (results) set_status("RESULTS");
}

void MACL02(i64 ifile) {
  catalogue_touched();
  Dhscom& d = dhs();
  i64 k = ifile < 0 ? -1 : ifile % (i64(1) << 30);
  if (d.IPSWMD > 2) dhs_print("     ENTERING MACL02 : IFIL=" + I(5, k));
  auto fail = [&](i64 code) {
    d.IERR = code;
    dhs_print("");
    dhs_print("");
    dhs_print("");
    dhs_print(" *** ERROR RETURN FROM MACL02 ***");
    dhs_print("     ERROR FLAG =" + I(5, code));
  };
  if (k < 0 || k > d.NMDF) return fail(-201);
  if (k == 0) pack_forget_all();
  else pack_forget(k);
  if (k == 0) {
    for (i64 f = 1; f <= d.NMDF; ++f)
      if (W(indu_of(f) + D_LIMIT) > 0) write_back_header(f);
    CLOS02();
    cd_write_tables();
    for (i64 f = 1; f <= d.NMDF; ++f) {
      i64 indu = indu_of(f);
      if (W(indu + D_EXT) > 0) W(indu + D_EXT) = -W(indu + D_EXT);
      if (W(indu + D_LIMIT) != 0) {
        FCLS00(indu);
        W(indu + D_LIMIT) = 0;
        W(indu + D_HWM) = 0;
      }
    }
    if (d.NCDF == 2) {
      FCLS00(d.cd_master);
      FCLS00(d.cd_file);
      W(d.cd_master + D_LIMIT) = W(d.cd_file + D_LIMIT) = 0;
    }
    return;
  }
  i64 indu = indu_of(k);
  if (W(indu + D_LIMIT) == 0) {
    d.IERR = 209;
    if (d.IPSWMD >= 0)
      dhs_print(" *** MD-FILE" + I(5, k) + " IS NOT OPEN.     NIPREA" + I(4, W(indu + D_AREA)) + " MRC" +
                I(12, W(indu + D_HWM)) + " KMAX" + I(12, 0));
    return;
  }
  if (W(indu + D_LIMIT) > 0 && W(indu + D_MODE) > 0 && W(indu + D_HWM) > 5) write_back_header(k);
  i64 r = release_pages(k);
  i64 nw = W(indu + D_LIMIT) < 0 ? -1 : (W(indu + D_MODE) < 0 ? 0 : W(indu + D_HWM));
  FCLS00(indu);
  W(indu + D_LIMIT) = 0;
  W(indu + D_HWM) = 0;
  if (catalogue_ok() && d.IERR >= 0) {
    // The account and its free ranges end with the file.
    account_give_back(k);
    i64 zero[10] = {0};
    account_write(k, zero);
  }
  if (W(indu + D_EXT) > 0) {
    i64 e = W(indu + D_EXT);
    W(indu + D_EXT) = -e;   // reserved again for the next open
    MACL02((e + 18) / 19);
  }
  if (r < 0) return fail(r);
  if (d.IPSWMD >= 1) dhs_print("     LEAVING MACL02 : NW=" + I(8, nw));
}

namespace {

bool value_args(const char* r, i64 ifile, i64 ipt, i64 nw, i64& c, i64& A, i64& Wn) {
  Dhscom& d = dhs();
  auto bad = [&](i64 code, const char* why) {
    d.IERR = code;
    dhs_print("");
    dhs_print("");
    dhs_print(" *** ERROR RETURN FROM " + std::string(r) + " ***");
    dhs_print(std::string("     ") + why);
    dhs_print("     ERROR FLAG =" + I(3, code));
    dhs_print("     ENTERING " + std::string(r) + " : IFILE=" + I(4, ifile) + " IPT=" + I(15, ipt) + " NW=" + I(8, nw));
    IOSY00();
    return false;
  };
  if (ifile < 1 || ifile > d.NMDF || nw < 0 || ipt < 1) return bad(-2, "Error in input argument.");
  c = W(indu_of(ifile) + D_AREA) % 1000;
  if (c < 1) return bad(-8, "Error in file control information.");
  c = std::min<i64>(c, 4);   // precision codes above 4 count as 4 words per value
  if (ipt > (i64(1) << 56) / c || nw > (i64(1) << 56) / c) return bad(-2, "Error in input argument.");
  A = c * (ipt - 1) + 1;
  Wn = nw * c;
  return true;
}

void value_error(const char* r, i64 code, const std::string& why, i64 ifile, i64 ipt, i64 nw) {
  Dhscom& d = dhs();
  d.IERR = code;
  dhs_print("");
  dhs_print("");
  dhs_print(" *** ERROR RETURN FROM " + std::string(r) + " ***");
  dhs_print("     " + why);
  dhs_print("     ERROR FLAG =" + I(3, code));
  dhs_print("     Input arguments: IFILE=" + I(4, ifile) + "  IPT=" + I(12, ipt) + "  NW=" + I(12, nw) + "  MRC=" +
            I(12, W(indu_of(ifile) + D_HWM)));
  IOSY00();
}

}  // namespace

void reserve_extension(i64 k, i64 ext_k, i64 unit) {
  i64 e = indu_of(ext_k);
  W(indu_of(k) + D_EXT) = -e;
  W(e + D_UNIT) = unit;
}

void MARD02(i64 ifile, i64& ipt, i64 nw, i64* array) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (d.IPSWMD > 0)
    dhs_print("     ENTERING MARD02 : IFILE=" + I(4, ifile) + " IPT=" + I(15, ipt) + " NW=" + I(8, nw));
  i64 c = 1, A = 0, Wn = 0;
  if (!value_args("MARD02", ifile, ipt, nw, c, A, Wn)) return;
  if (nw == 0) return;
  i64 indu = indu_of(ifile);
  i64 mode = W(indu + D_MODE);
  i64 next = A + Wn;
  if (mode > 0) {
    // A run past this file's data continues in its extension files: words beyond a file's
    // limit lie after the extension's own catalogue page.
    i64 k = ifile, a = A, left = Wn, pos = 0;
    for (int depth = 0; left > 0; ++depth) {
      i64 ki = indu_of(k);
      i64 hwm = W(ki + D_HWM), lim = std::abs(W(ki + D_LIMIT));
      i64 here = std::min(left, std::max<i64>(std::min(hwm, lim) - a + 1, 0));
      if (here > 0) {
        i64 aa = a;
        if (IBRD02(owner_of(k), here, array + pos, aa) < 0) {
          if (d.IERR >= 0) d.IERR = -1;
          return value_error("MARD02", d.IERR, "Error status from page buffer read.", ifile, ipt, nw);
        }
        pos += here;
        left -= here;
        a += here;
      }
      if (left == 0) break;
      i64 e = W(ki + D_EXT);
      if (e <= 0 || a <= lim || depth > 25)
        return value_error("MARD02", -3, "Attempt to read outside written data.", ifile, ipt, nw);
      a = d.NWR + (a - lim);
      k = (e + 18) / 19;
    }
  } else {
    if (A + Wn - 1 > W(indu + D_HWM))
      return value_error("MARD02", -3, "Attempt to read outside written data.", ifile, ipt, nw);
    i64 s = -mode;
    if ((A - 1) % s != 0)
      return value_error("MARD02", -5, "Pointer is not a sector boundary on direct transfer.", ifile, ipt, nw);
    i64 got = 0;
    while (got < Wn) {
      i64 n = IINP00(indu, Wn - got, array + got, A - 1 + got, indu);
      if (n <= 0) {
        return value_error("MARD02", n == -7 ? -7 : -6, "Error status from direct transfer routine." + I(8, n), ifile, ipt,
                           nw);
      }
      got += n;
    }
    next = s * ((A + Wn - 2) / s + 1) + 1;
  }
  ipt = (next - 1) / c + 1;
  if (d.IPSWMD > 0) dhs_print("     LEAVING MARD02 : IPT=" + I(15, ipt));
}

void MAWT02(i64 ifile, i64& ipt, i64 nw, const i64* array) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (d.IPSWMD > 1)
    dhs_print("     ENTERING MAWT02: IFILE=" + I(4, ifile) + "  IPT=" + I(12, ipt) + "  NW=" + I(12, nw));
  i64 c = 1, A = 0, Wn = 0;
  if (!value_args("MAWT02", ifile, ipt, nw, c, A, Wn)) return;
  if (nw == 0) return;
  if (nw > 9999 && d.IPSWMD >= 1)
    dhs_print("     Large MD transfer:  IFILE=" + I(4, ifile) + "  IPT=" + I(12, ipt) + "  NW=" + I(12, nw));
  i64 indu = indu_of(ifile);
  i64 lim = W(indu + D_LIMIT);
  if (write_refused(lim, ifile)) {
    IOSY00();
    return;
  }
  if (A + Wn - 1 > lim) return value_error("MAWT02", -4, "Attempt to write outside file limit.", ifile, ipt, nw);
  i64 mode = W(indu + D_MODE);
  i64 next = A + Wn;
  if (mode > 0) {
    i64 a = A;
    if (IBWT02(owner_of(ifile), Wn, array, a) < 0) {
      bool full = d.IERR == -7;
      return value_error("MAWT02", full ? -7 : -1,
                         full ? "Unable to increase file size. IST=" + I(12, -7) + " INDF=" + I(12, indu)
                              : std::string("Error status from page buffer write."),
                         ifile, ipt, nw);
    }
  } else {
    i64 s = -mode;
    if ((A - 1) % s != 0)
      return value_error("MAWT02", -5, "Pointer is not a sector boundary on direct transfer.", ifile, ipt, nw);
    i64 len = ((Wn + s - 1) / s) * s;
    std::vector<i64> tmp(static_cast<std::size_t>(len), 0);
    std::copy(array, array + Wn, tmp.begin());
    i64 n = IOUT00(indu, len, tmp.data(), A - 1, indu);
    if (n != len)
      return value_error("MAWT02", d.IERR == -7 ? -7 : -6, "Error status from direct transfer routine." + I(12, n), ifile,
                         ipt, nw);
    W(indu + D_HWM) = std::max(W(indu + D_HWM), A + Wn - 1);
    next = s * ((A + Wn - 2) / s + 1) + 1;
  }
  ipt = (next - 1) / c + 1;
  if (d.IPSWMD > 1) dhs_print("     LEAVING MAWT02 : IPT=" + I(12, ipt));
}

void OPIN04(i64 nwr, const i64* mmdfu, const i64* mdlen) {
  Dhscom& d = dhs();
  (void)nwr;
  (void)mmdfu;
  (void)mdlen;
  if (d.IERR < 0) return;
  for (i64 k = 1; k <= d.NMDF; ++k) {
    i64 indu = indu_of(k);
    if (W(indu + D_LIMIT) == 0 || W(indu + D_MODE) <= 0) continue;
    i64 p = 1;
    put_record(k, p, "SCRATCH", {static_cast<std::int32_t>(W(indu + D_HWM)),
                                 static_cast<std::int32_t>(W(indu + D_AREA)), 2, 0, 0});
    W(indu + D_KIND) = KIND_SCRATCH;
    g_kind_len[k] = 6;
    if (catalogue_ok()) {
      i64 acc[10];
      account_read(k, acc);
      if (acc[0] > 0) {
        std::vector<std::int32_t> u = account_units(k);
        put_record(k, p, "ALLOCATE", u);
        g_alloc_at[k] = p - 20;
      }
    }
    put_record(k, p, "IEND", {0, 0, 0, 0});
  }
}

}  // namespace drevel
