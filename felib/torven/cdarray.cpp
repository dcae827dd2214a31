// CD arrays: numbered word arrays of the DHS whose pages live in the common page pool and are
// backed by the CD-file (one sector per page). The page table of each array (array page to
// CD-file sector) is kept beside the work array for the life of the process, so finding a page
// is an index plus a hash look-up.
#include <algorithm>

#include "felib/torven/dhs.h"

namespace drevel {

namespace {

// The owner word that ties a pool buffer to the CD-file. A buffer stores it at b + 4, positive
// when the page has still to be written out and negative when it matches the file.
i64 cd_owner() { return dhs().cd_file + 18; }

void ncdr_error(i64 ia, i64 ip, i64 nw, i64 flag) {
  dhs_print(" *** ERROR RETURN FROM NCDR01 ***");
  dhs_print("     ERROR FLAG =" + I(3, flag));
  dhs_print("     ENTERING NCDR01 : IA=" + I(4, ia) + " IP=" + I(8, ip) + " NW=" + I(20, nw));
  IOSY00();
}

// Finds (or brings in) the page holding element j of array ia; the page is then at the head
// of the array's chain. Returns the buffer, or a negative code.
i64 cd_page(i64 ia, i64 j) {
  Dhscom& d = dhs();
  // The chain is anchored at s with its head in W(s + 2). An empty chain points back to s, so a
  // head greater than s is a real buffer.
  i64 e = cd_desc(ia), s = e + 1;
  i64 b = W(s + 2);
  if (b > s) {
    // Word b + 6 holds the number of the first element on the page. Repeated access to one page
    // ends here, without the table or the hash.
    i64 off = j - W(b + 6);
    if (off >= 0 && off <= d.NWR - 4) return b;
  }
  // Three words of each sector are the page header, which leaves NWR - 3 elements. With NWR = 512,
  // elements 1 to 509 are on page 0 and element 510 opens page 1.
  i64 pno = (j - 1) / (d.NWR - 3);
  auto& pt = d.cd_pages[static_cast<std::size_t>(ia)];
  // A table entry is the sector address plus 1, so 0 can mean that the page has no sector yet.
  if (pno < static_cast<i64>(pt.size()) && pt[static_cast<std::size_t>(pno)] > 0) {
    i64 one = 1;
    i64 c = IBTS02(cd_owner(), s, pt[static_cast<std::size_t>(pno)] - 1, one);
    if (c > 0) return c;
  }
  // The page is not in memory: IWRB01 reads it from its sector or creates it. Its result is an
  // offset into the page, so the buffer is picked up from the head of the chain.
  i64 r = IWRB01(ia, j, e);
  if (r < 0) return r;
  return W(s + 2);
}

}  // namespace

namespace {

bool cd_read_tables();

// Storage in memory holds one array only.
void no_space_in_memory(std::string_view routine, i64 ncda) {
  error_return(routine, -6);
  dhs_print("     NOT SUFFICIENT SPACE FOR" + I(5, ncda) + " CD-ARRAYS IN" + I(10, 2) +
            " LOCATIONS IN CDVMS.");
}

// The descriptor of a Master-file or CD-file just catalogued: sectors of nwr words, mx words
// at most, nothing written, an empty page chain.
void set_cd_row(i64 row, i64 nwr, i64 mx) {
  // Must follow a successful ICAT00, whose physical limit arrives as mx and later bounds the
  // growth of the file.
  W(row + D_AREA) = 2001;
  W(row + D_MODE) = -nwr;
  W(row + D_LIMIT) = mx;
  W(row + D_HWM) = 0;
  W(row + D_TAIL) = W(row + D_HEAD) = row + 9;
}

// Empty page tables and page chains for arrays 1..ncda.
void init_cd_arrays(i64 ncda, bool trace) {
  Dhscom& d = dhs();
  // One table more than there are arrays, so that array numbers index from 1. Earlier page tables
  // are dropped, which makes pages already on the CD-file unreachable.
  d.cd_pages.assign(static_cast<std::size_t>(ncda + 1), {});
  for (i64 ia = 1; ia <= ncda; ++ia) {
    i64 e = cd_desc(ia);
    W(e + 1) = d.cd_file;
    W(e + 2) = W(e + 3) = e + 1;
    // Both ends of the chain point at the anchor, the form cd_page recognises as empty.
    W(e + 4) = 0;
    if (trace) dhs_print("     CD-ARRAY" + I(4, ia) + " INDX=" + I(8, e));
  }
}

// One empty index sector per array at the start of the Master-file; false when a write fails.
bool clear_index_sectors(i64 ncda, i64 nwr) {
  Dhscom& d = dhs();
  // A zeroed index reads back in cd_read_tables as an array with no pages and nothing written.
  // Addresses are in words: with nwr = 512, arrays 1 to 3 have theirs at 0, 512 and 1024.
  std::vector<i64> zero(static_cast<std::size_t>(nwr), 0);
  for (i64 ia = 1; ia <= ncda; ++ia)
    if (IOUT00(d.cd_master, nwr, zero.data(), (ia - 1) * nwr, d.cd_master) != nwr) return false;
  return true;
}

}  // namespace

void CDOP00(i64 ncda, i64 nwr, const i64* mcdfu) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  // A negative count asks for a restart: files already open and page tables of the right size are
  // kept, and the index sectors are not cleared.
  bool restart = ncda < 0;
  d.NCDA = std::abs(ncda);
  // The Master-file and CD-file take the two descriptor rows after those of the other files, and
  // the array descriptors start behind them.
  i64 km = d.NMDF + d.NSF + 1, kc = km + 1;
  d.cd_desc0 = DESC_LEN * kc;
  auto fail = [&](i64 code) {
    d.IERR = code;
    error_return("CDOP00", code);
  };
  if (mcdfu[0] < 0) {
    // Storage in memory holds two locations: one array of one location.
    if (d.NCDA > 1) {
      no_space_in_memory("CDOP00", d.NCDA);
      fail(-7);
      return;
    }
  }
  // Without two positive units there is no backing file, and IWRB01 then refuses every request for
  // a page.
  if (mcdfu[0] <= 0 || mcdfu[1] <= 0) {
    d.NCDF = 0;
    d.cd_master = d.cd_file = 0;
  } else if (!restart || d.cd_file == 0) {
    i64 units[2] = {mcdfu[0], mcdfu[1]};
    i64 rows[2] = {indu_of(km), indu_of(kc)};
    for (int f = 0; f < 2; ++f) {
      // Set afresh for each file, because ICAT00 changes its arguments.
      i64 nws = nwr, mx = 0, istat = 5;
      i64 r = ICAT00(rows[f], nws, mx, units[f], "", istat, 2);
      if (r < 0) {
        fail(-1);
        return;
      }
      set_cd_row(rows[f], nwr, mx);
    }
    d.cd_master = rows[0];
    d.cd_file = rows[1];
    d.NCDF = 2;
    d.cd_next_sector = 0;
  }
  // A restart with a different number of arrays cannot reuse the tables and begins with empty
  // ones.
  if (!restart || d.cd_pages.size() != static_cast<std::size_t>(d.NCDA + 1))
    init_cd_arrays(d.NCDA, d.IPSWCD > 0);
  // An array descriptor uses five words, e to e + 4, so the next free word follows the last of
  // them.
  d.NEXT = cd_desc(d.NCDA) + 5;
  if (d.NCDF == 2 && !restart) {
    // The Master-file starts with one empty index sector per array.
    if (!clear_index_sectors(d.NCDA, nwr)) {
      fail(-7);
      return;
    }
    W(d.cd_master + D_HWM) = d.NCDA * nwr;
  }
  // The space left must hold at least three page buffers of nwr + 5 words: 1551 words for nwr =
  // 512.
  if ((d.LENGT - d.NEXT + 1) / (nwr + 5) <= 2) {
    fail(-2);
    return;
  }
  if (d.IPSWCD >= 0 && d.NCDF == 2)
    dhs_print("     MASTER-FILE AND CD-FILE OPENED ON UNITS" + I(4, mcdfu[0]) + " AND" + I(4, mcdfu[1]) +
              " FOR" + I(5, d.NCDA) + " CD-ARRAYS" + " WITH BLOCKSIZE " + I(6, nwr));
}

// Opens the CD storage on named files. OLD and RESTART read the page tables back; the other
// statuses begin with empty arrays and cleared index sectors. A block size below 2 keeps the
// current NWR.
void CDOP01(i64 ncda, i64 nwr, const i64* mcdfu, std::string_view name1, std::string_view name2,
            std::string_view status) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  auto fail = [&](i64 code) {
    d.IERR = code;
    error_return("CDOP01", code);
  };
  if (ncda < 1) {
    fail(-2);
    return;
  }
  d.NCDA = ncda;
  // 2 is the reading direction, the resting state of NCDR01; NCDW01 sets 1 just before it hands
  // over a write.
  d.direction = 2;
  if (nwr >= 2) d.NWR = nwr;
  nwr = d.NWR;
  if (d.NEXT < 0) {
    fail(-1);
    return;
  }
  i64 km = d.NMDF + d.NSF + 1, kc = km + 1;
  d.cd_desc0 = DESC_LEN * kc;
  if (mcdfu[0] < 0) {
    d.NCDF = 0;
    if (ncda > 1) {
      no_space_in_memory("CDOP01", ncda);
      fail(-7);
      return;
    }
  }
  std::string st = trim_right(status);
  i64 code = st == "NEW" ? 1 : (st == "OLD" || st == "RESTART") ? 2 : st == "UNKNOWN" ? 3 : st == "SCRATCH" ? 5 : 0;
  if (code == 0) {
    fail(-2);
    return;
  }
  if (mcdfu[0] > 0 && mcdfu[1] > 0) {
    if (code == 1) {
      // Both names are dealt with before either file is opened, so a failure here leaves no new
      // descriptor behind.
      for (std::string_view nm : {name1, name2}) {
        i64 r = DAOP00(nm, 1);
        if (r < 0) {
          dhs_print("     RENAME failed, IER = " + I(10, r));
          fail(-9);
          return;
        }
      }
    }
    i64 rows[2] = {indu_of(km), indu_of(kc)};
    std::string_view names[2] = {name1, name2};
    for (int f = 0; f < 2; ++f) {
      i64 nws = nwr, mx = 0, istat = code;
      i64 r = ICAT00(rows[f], nws, mx, mcdfu[f], names[f], istat, 2);
      if (r < 0) {
        error_return("CDOP01", -1);
        dhs_print("     ERROR OPENING    FILE ON UNIT" + I(4, mcdfu[f]) + " WITH INDEX" + I(4, rows[f]));
        dhs_print("     ERROR STATUS" + I(6, r) + " CSTAT " + st + " NAME:");
        dhs_print("     " + trim_right(names[f]));
        d.IERR = -1;
        return;
      }
      set_cd_row(rows[f], nwr, mx);
    }
    d.cd_master = rows[0];
    d.cd_file = rows[1];
    d.NCDF = 2;
    // New pages start on the first sector boundary at or after the present end: with nwr = 512 and
    // 1300 words in the file that is 1536. An empty file has end -1, which the max turns into 0.
    d.cd_next_sector = ((std::max<i64>(W(rows[1] + D_END), 0) + nwr - 1) / nwr) * nwr;
  } else {
    d.NCDF = 0;
    d.cd_master = d.cd_file = 0;
  }
  // Has to come before cd_read_tables, which fills the tables and written lengths that this step
  // empties.
  init_cd_arrays(ncda, d.IPSWCD >= 2);
  d.NEXT = cd_desc(ncda) + 5;
  if (d.NCDF == 2 && code == 2 && !cd_read_tables()) {
    fail(-3);
    return;
  }
  if (d.NCDF == 2 && code != 2) {
    if (!clear_index_sectors(ncda, nwr)) {
      fail(-7);
      return;
    }
  }
  if (d.IPSWCD >= 0 && d.NCDF == 2) {
    dhs_print("     MASTER-FILE  OPENED ON UNIT" + I(4, mcdfu[0]) + " WITH INDEX" + I(4, d.cd_master));
    dhs_print("         CD-FILE  OPENED ON UNIT" + I(4, mcdfu[1]) + " WITH INDEX" + I(4, d.cd_file) + " FOR" +
              I(5, ncda) + " CD-ARRAYS" + " WITH BLOCKSIZE " + I(6, nwr));
    dhs_print("     ");
  }
  BUOP01();
}

// Brings the page of element jj into a buffer, from its sector or as a new page. Returns the
// offset of jj within the page, so 0 is a valid result and only negative values are failures.
i64 IWRB01(i64 ia, i64 jj, i64 indi) {
  Dhscom& d = dhs();
  auto fail = [&](i64 code) {
    dhs_print(" *** ERROR RETURN FROM IWRB01 ***");
    dhs_print("     ERROR FLAG =" + I(6, code));
    dhs_print("     INPUT ARGUMENTS : IA=" + I(6, ia) + " JJ=" + I(10, jj) + " INDI=" + I(10, indi));
    return code;
  };
  if (d.cd_file <= 0) {
    dhs_print("     CD storage has no backing files.");
    return fail(-1);
  }
  const i64 per = d.NWR - 3;
  i64 pno = (jj - 1) / per;
  auto& pt = d.cd_pages[static_cast<std::size_t>(ia)];
  // Pages skipped over get entry 0. They take no sector until one of their elements is asked for.
  if (pno >= static_cast<i64>(pt.size())) pt.resize(static_cast<std::size_t>(pno + 1), 0);
  i64 sector = pt[static_cast<std::size_t>(pno)] - 1;
  i64 key = sector;
  if (sector < 0) {
    key = d.cd_next_sector;
    // Checked before a buffer is requested. The sector is booked further down, once a buffer is in
    // hand, so a failure here or in IBGT02 uses up no file space.
    if (key + d.NWR > W(d.cd_file + D_LIMIT)) return fail(-4);
  }
  i64 owner = cd_owner();
  i64 b = IBGT02(owner, indi + 1, key, 0);
  if (b < 0) return fail(b == -7 ? -4 : b);
  W(b + 3) = key;
  if (sector >= 0) {
    // The negative owner marks the page as equal to its sector, so it need not be written back.
    W(b + 4) = -owner;
    hash_enter(b);
    i64 n = IINP00(d.cd_file, d.NWR, WP(b + 6), key, d.cd_file);
    if (n != d.NWR) {
      IBGT02(owner, d.IXHASH, key, b);   // back to the free list, so no stale page is found
      dhs_print("     Error reading from CD-file. ISTUS=" + I(6, n));
      return fail(-3);
    }
  } else {
    d.cd_next_sector += d.NWR;
    pt[static_cast<std::size_t>(pno)] = key + 1;
    W(b + 4) = owner;   // a new page must reach the CD-file before its buffer is reused
    hash_enter(b);
    // Elements not yet written therefore read as zero, also on pages created by a read below the
    // highest written index.
    std::fill(WP(b + 6), WP(b + 6) + d.NWR, 0);
    // The page header, stored in the sector with the data: first element number, array, page
    // number. cd_page relies on the first of them after a page has been read back.
    W(b + 6) = pno * per + 1;
    W(b + 7) = ia;
    W(b + 8) = pno;
  }
  return jj - W(b + 6);
}

namespace {

// One element on the page at the head of the array's chain (a run of entries of a table),
// moved as the loop of NCDR01 moves it, without its set-up: false when the element is not
// there or anything needs the loop (a notice or a trace to print).
[[gnu::always_inline]] inline bool cd_one_in_place(i64 ia, i64& ip, i64* array, bool writing) {
  // A pending notice (positive IERR), a trace or a bad argument goes to the full routine, which
  // does the printing and error handling.
  const Dhscom& d = dhs();
  if (d.IERR != 0 || d.IPSWCD > 1 || ia < 1 || ia > d.NCDA || ip < 1) return false;
  const i64 e = cd_desc(ia), s = e + 1, b = W(s + 2);
  i64& written = W(e + 4);
  // A read past the highest written element is declined here, so that NCDR01 can report it as -3.
  if (b <= s || (!writing && ip > written)) return false;
  i64* buf = WP(b);   // a buffer's words lie together
  const i64 off = ip - buf[6];
  if (off < 0 || off > d.NWR - 4) return false;
  if (writing) {
    buf[9 + off] = array[0];
    // Makes the owner positive, which marks the page as changed.
    buf[4] = std::abs(buf[4]);
  } else {
    array[0] = buf[9 + off];
  }
  stamp(b);
  ip += 1;
  if (ip - 1 > written) written = ip - 1;
  return true;
}

}  // namespace

// Moves nw elements between array and the CD array, writing when direction is 1 and reading
// otherwise. ip advances by nw on success and keeps its value on failure. A negative IERR from an
// earlier call makes this one do nothing.
void NCDR01(i64 ia, i64& ip, i64 nw, i64* array) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  bool writing = d.direction == 1;
  if (nw == 1 && cd_one_in_place(ia, ip, array, writing)) {
    d.direction = 2;
    return;
  }
  if (d.IPSWCD > 1 || d.IERR > 0) {
    dhs_print("");
    dhs_print("     ENTERING NCDR01 : IA=" + I(4, ia) + " IP=" + I(8, ip) + " NW=" + I(20, nw));
  }
  auto fail = [&](i64 code, const char* text) {
    if (text) {
      dhs_print("");
      dhs_print(text);
    }
    d.IERR = code;
    ncdr_error(ia, ip, nw, code);
    d.direction = 2;
  };
  if (ia < 1 || ia > d.NCDA || ip < 1 || nw < 0) return fail(-2, " *** Input argument in error.");
  if (nw == 0) {
    d.direction = 2;
    return;
  }
  i64 e = cd_desc(ia);
  // Reads must lie wholly within what has been written; writes may extend the array and are
  // bounded by the file limit instead.
  if (!writing && ip + nw - 1 > W(e + 4)) return fail(-3, " *** Attempt to read outside written data.");
  const i64 per = d.NWR - 3;
  i64 moved = 0;
  while (moved < nw) {
    i64 j = ip + moved;
    i64 b = cd_page(ia, j);
    if (b < 0) return fail(b == -4 ? -4 : -1, b == -4 ? " *** Attempt to write outside file limit." : nullptr);
    i64 off = j - W(b + 6);
    // Stops at the page boundary. With 509 elements per page, ip = 500 and nw = 20, the first
    // round moves 10 elements and the second the other 10 from the start of the next page.
    i64 take = std::min(per - off, nw - moved);
    if (writing) {
      CPWD00(array + moved, WP(b + 9 + off), take);
      W(b + 4) = std::abs(W(b + 4));
    } else {
      CPWD00(WP(b + 9 + off), array + moved, take);
    }
    stamp(b);
    moved += take;
  }
  ip += nw;
  // Raised after the whole transfer, so a write that fails half way does not extend the readable
  // range, though its earlier pages have been changed.
  if (ip - 1 > W(e + 4)) W(e + 4) = ip - 1;
  if (d.IPSWCD > 1) {
    dhs_print("");
    dhs_print("     LEAVING NCDR01 : IP=" + I(8, ip));
  }
  d.direction = 2;
}

void NCDW01(i64 ia, i64& ip, i64 nw, const i64* array) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  // What NCDR01 does for one element in place, and the direction it leaves.
  if (nw == 1 && cd_one_in_place(ia, ip, const_cast<i64*>(array), true)) {
    d.direction = 2;
    return;
  }
  if (d.IPSWCD > 1) {
    dhs_print("");
    dhs_print("     ENTERING NCDW01 : IA=" + I(4, ia) + " IP=" + I(7, ip) + " NW=" + I(6, nw));
  }
  // NCDR01 takes the direction from the shared state and sets it back to 2 before it returns. The
  // cast below is harmless to the caller's data, as a write only reads from array.
  d.direction = 1;
  NCDR01(ia, ip, nw, const_cast<i64*>(array));
  if (d.IERR < 0) {
    dhs_print("");
    dhs_print("");
    dhs_print("");
    dhs_print(" *** ERROR RETURN FROM NCDW01 ***");
  }
  if (d.IPSWCD > 1 || d.IERR > 0) {
    dhs_print("");
    dhs_print("     LEAVING NCDW01 : IP=" + I(7, ip));
  }
}

// Returns one element, or 0 on failure. Since 0 is also a possible value, callers have to look at
// IERR.
i64 ICDR00(i64 ia, i64 ip) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return 0;
  if (d.IPSWCD > 0) dhs_print("     ENTERING ICDR00 : IA=" + I(4, ia) + " IP=" + I(15, ip));
  auto fail = [&](i64 code) {
    d.IERR = code;
    dhs_print(" *** ERROR RETURN FROM ICDR00 ***");
    dhs_print("     ERROR FLAG =" + I(3, code));
    dhs_print("     ENTERING ICDR00 : IA=" + I(4, ia) + " IP=" + I(15, ip));
    return i64(0);
  };
  if (ia < 1 || ia > d.NCDA || ip < 1) return fail(-2);
  if (ip > W(cd_desc(ia) + 4)) return fail(-3);
  i64 b = cd_page(ia, ip);
  if (b < 0) return fail(-1);
  stamp(b);
  i64 v = W(b + 9 + (ip - W(b + 6)));
  if (d.IPSWCD > 0) dhs_print("     LEAVING ICDR00 : ICDR00=" + I(8, v));
  return v;
}

// Gives back elements ip to ip + nw - 1. Space is reclaimed only from the end: with first free
// element 101, releasing 10 from 91 moves the pointer to 91, while releasing 10 from 50 changes
// nothing.
void RECD03(i64 iarr, i64 ip, i64 nw) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (d.IPSWAL >= 3) dhs_print("     ENTERING RECD03 : IARR=" + I(6, iarr) + " IP=" + I(6, ip) + " NW=" + I(6, nw));
  auto fail = [&](i64 code) {
    d.IERR = code;
    dhs_print(" *** ERROR RETURN FROM RECD03 ***");
    dhs_print("     ERROR FLAG =" + I(3, code));
    dhs_print("     ENTERING RECD03 : IARR=" + I(6, iarr) + " IP=" + I(6, ip) + " NW=" + I(6, nw));
  };
  if (iarr < 1 || iarr > d.NCDA || ip < 1 || nw < 1) return fail(-2);
  // Element 10 of CD array 10 tells where the table of first-free pointers starts, one entry per
  // array. If this read fails the next returns at once, so one test of IERR covers both.
  i64 k = ICDR00(10, 10);
  i64 f = ICDR00(10, k + iarr - 1);
  if (d.IERR < 0) return fail(-1);
  if (ip + nw == f) {
    // A copy is needed because NCDW01 advances the position it is given.
    i64 pos = k + iarr - 1;
    NCDW01(10, pos, 1, &ip);
    if (d.IERR < 0) return fail(-1);
  } else if (ip + nw > f) {
    dhs_print("     FIRST FREE ELEMENT IN CD-ARRAY:" + I(10, f));
    return fail(-3);
  }
  if (d.IPSWAL >= 3) dhs_print("     LEAVING RECD03");
}

// Reserves nw elements of array iarr by moving its first-free pointer and returns the first of
// them. With nw = 0 it just reports the pointer. Failure returns 0 and sets IERR.
i64 IACD03(i64 iarr, i64 nw) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return 0;
  std::string entry = "     ENTERING IACD03 : IARR=" + I(6, iarr) + " NW=" + I(10, nw);
  if (d.IPSWAL >= 3) dhs_print(entry);
  auto fail = [&](i64 code) {
    d.IERR = code;
    dhs_print(" *** ERROR RETURN FROM IACD03 ***");
    dhs_print("     ERROR FLAG =" + I(3, code));
    dhs_print(entry);
    return i64(0);
  };
  if (iarr < 1 || iarr > d.NCDA || nw < 0) return fail(-2);
  i64 k = ICDR00(10, 10);
  i64 pos = k + iarr - 1;
  i64 ip = ICDR00(10, pos);
  if (d.IERR < 0) return fail(-1);
  if (nw == 0) return ip;
  if (ip < 1) {
    dhs_print(entry);
    dhs_print(" *** WARNING FROM IACD03 *** FLAG =" + I(3, 2) + " ALLOCATION POINTER IS NEGATIVE. IP=" + I(10, ip));
    dhs_print("     LEAVING IACD03 : IP=" + I(10, 1));
    ip = 1;
  }
  i64 limit = d.cd_file > 0 ? W(d.cd_file + D_LIMIT) : 0;
  // Room left: whole free sectors times elements per page, plus elements from ip on that are
  // already written. With NWR = 512, limit 5121, no sector used, nothing written and ip = 1, that
  // is 10 * 509 = 5090. No sector is taken here; that happens when a page is first touched.
  i64 cap = ((limit - d.cd_next_sector - 1) / d.NWR) * (d.NWR - 3) + W(cd_desc(iarr) + 4) - ip + 1;
  if (cap < nw) return fail(-3);
  i64 next = ip + nw;
  NCDW01(10, pos, 1, &next);
  if (d.IERR < 0) return fail(-1);
  if (d.IPSWAL >= 3) dhs_print("     LEAVING IACD03 : IP=" + I(10, ip));
  return ip;
}

void CDAC01(i64 iarr, i64& ip, i64 nw, i64 icd) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  std::string entry = "     ENTERING CDAC01 : IARR=" + I(6, iarr) + " IP=" + I(10, ip) + " NW=" + I(10, nw) +
                      " ICD=" + I(10, icd);
  if (d.IPSWCD >= 1) dhs_print(entry);
  i64 buf[300];
  std::fill(buf, buf + 300, icd);
  if (nw <= 300) {
    NCDW01(iarr, ip, nw, buf);
  } else {
    // Works in blocks of 300, with NCDW01 moving ip along: nw = 700 gives two full blocks and one
    // of 100. An error stops the loop.
    for (i64 i = 0; i < nw / 300 && d.IERR >= 0; ++i) NCDW01(iarr, ip, 300, buf);
    if (nw % 300 > 0 && d.IERR >= 0) NCDW01(iarr, ip, nw % 300, buf);
  }
  if (d.IERR < 0) {
    d.IERR = -1;
    dhs_print(" *** ERROR RETURN FROM CDAC01 ***");
    dhs_print("     ERROR FLAG =" + I(3, -1));
    dhs_print(entry);
  }
  if (d.IPSWCD >= 1) dhs_print("     LEAVING CDAC01 : IP=" + I(10, ip));
}

// The page tables on the Master-file: array IA's index starts in sector IA-1 with
// [pages][continuation sector address + 1][highest index written][entries...]; continuation
// sectors, taken after the NCDA index sectors, hold [unused][continuation][unused][entries...].
// An entry is the CD-file word address of the page's sector plus 1, 0 for none.
void cd_write_tables() {
  Dhscom& d = dhs();
  // Nothing to save when the storage has no files.
  if (d.NCDF != 2 || d.cd_master <= 0 || W(d.cd_master + D_LIMIT) == 0) return;
  const i64 nwr = d.NWR, per = nwr - 3;
  std::vector<i64> sec(static_cast<std::size_t>(nwr));
  i64 next_cont = d.NCDA * nwr;
  for (i64 ia = 1; ia <= d.NCDA; ++ia) {
    const auto& pt = d.cd_pages[static_cast<std::size_t>(ia)];
    i64 n = static_cast<i64>(pt.size());
    i64 addr = (ia - 1) * nwr, done = 0;
    bool first = true;
    // Runs at least once, so an array without pages still gets its index sector, with count 0.
    // With nwr = 512 and three arrays, 1000 pages put 509 entries in the first sector and 491 in a
    // continuation at 1536, linked as 1537.
    do {
      std::fill(sec.begin(), sec.end(), 0);
      if (first) {
        sec[0] = n;
        sec[2] = W(cd_desc(ia) + 4);
      }
      i64 take = std::min(n - done, per);
      for (i64 i = 0; i < take; ++i) sec[static_cast<std::size_t>(3 + i)] = pt[static_cast<std::size_t>(done + i)];
      done += take;
      i64 cont = 0;
      if (done < n) {
        cont = next_cont;
        next_cont += nwr;
        sec[1] = cont + 1;
      }
      if (IOUT00(d.cd_master, nwr, sec.data(), addr, d.cd_master) != nwr) {
        d.IERR = -7;
        error_return("CDOP01", -7);
        return;
      }
      addr = cont;
      first = false;
    } while (done < n);
  }
}

namespace {

// Reads the page tables back; the Master-file is outside input, so every count and address
// is checked before it is used.
bool cd_read_tables() {
  Dhscom& d = dhs();
  const i64 nwr = d.NWR, per = nwr - 3;
  i64 mlen = std::max<i64>(W(d.cd_master + D_END), 0);
  i64 clen = std::max<i64>(W(d.cd_file + D_END), 0);
  std::vector<i64> sec(static_cast<std::size_t>(nwr));
  i64 highest = 0;
  auto damaged = [&](i64 ia) {
    dhs_print("     Master-file is damaged: index of CD-ARRAY" + I(4, ia));
    return false;
  };
  for (i64 ia = 1; ia <= d.NCDA; ++ia) {
    auto& pt = d.cd_pages[static_cast<std::size_t>(ia)];
    pt.clear();
    i64 addr = (ia - 1) * nwr;
    // The file ends before this index sector, so the array stays empty as init_cd_arrays left it.
    if (addr >= mlen) continue;
    i64 n = -1, hwm = 0, steps = 0;
    while (true) {
      // An index sector must start on a boundary and lie inside the file. The step count ends a
      // chain of continuations that loops back on itself.
      if (addr % nwr != 0 || addr + nwr > mlen || ++steps > mlen / nwr + 1) return damaged(ia);
      if (IINP00(d.cd_master, nwr, sec.data(), addr, d.cd_master) != nwr) return damaged(ia);
      if (n < 0) {
        n = sec[0];
        hwm = sec[2];
        // There can be no more pages than the CD-file has sectors, give or take one, nor more
        // elements than the pages hold. This also bounds the memory reserved next.
        if (n < 0 || n > clen / nwr + 1 || hwm < 0 || hwm > n * per) return damaged(ia);
        pt.reserve(static_cast<std::size_t>(n));
      }
      i64 take = std::min(n - static_cast<i64>(pt.size()), per);
      for (i64 i = 0; i < take; ++i) {
        i64 e = sec[static_cast<std::size_t>(3 + i)];
        // Entry 0 is a page without a sector; any other must point at a complete sector within the
        // CD-file.
        if (e < 0 || (e > 0 && ((e - 1) % nwr != 0 || e - 1 + nwr > clen))) return damaged(ia);
        highest = std::max(highest, e);
        pt.push_back(e);
      }
      if (static_cast<i64>(pt.size()) >= n) break;
      // More entries are due but no continuation is given, so the index is incomplete.
      if (sec[1] < 1) return damaged(ia);
      addr = sec[1] - 1;
    }
    W(cd_desc(ia) + 4) = hwm;
  }
  d.cd_next_sector = highest > 0 ? highest - 1 + nwr : 0;
  // New pages go after everything in the file, including sectors that no table mentions. With nwr
  // = 512, a highest entry of 1025 gives 1536, but a file of 2048 words moves the start to 2048.
  d.cd_next_sector = std::max(d.cd_next_sector, ((clen + nwr - 1) / nwr) * nwr);
  return true;
}

}  // namespace

}  // namespace drevel
