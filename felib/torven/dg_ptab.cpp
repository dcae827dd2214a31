// Pointer tables of the output base: creation and extension (PTAB73), completion of temporary
// tables (PTCL73), deletion of a group (DTAB73), saving a superelement's used sizes (FSAV73)
// and the unit-table slots of temporary tables (ASCR73, FSCR73).
#include <algorithm>
#include <new>
#include <vector>

#include "felib/torven/dg.h"

namespace drevel {

namespace {

PhedContext phed_ctx() { return PhedContext{out_is("TORVEN"), P()}; }

// Copies n entries from (array a or file f) at p to the table of header slot s at q.
void copy_entries(i64 from_array, i64 from_file, i64 p, int s, i64 q, i64 n) {
  // Works in pieces of 300, so 700 entries go as 300, 300 and 100. With neither a source array nor
  // a source file, zeros are written. The target is the array in IATAB if there is one, else the
  // file, which is why PTCL73 sets IATAB to 0 around its call.
  Dhscom& d = dhs();
  i64 buf[300];
  i64* h = hw(s);
  for (i64 done = 0; done < n && d.IERR >= 0;) {
    i64 k = std::min<i64>(300, n - done);
    // The transfer routines get copies of the addresses, so the loop's own p, q and done stay
    // under its control.
    i64 pp = p + done, qq = q + done;
    if (from_array >= 1) NCDR01(from_array, pp, k, buf);
    else if (from_file > 0) MARI02(from_file, pp, k, buf);
    else std::fill(buf, buf + k, 0);
    if (d.IERR < 0) return;
    if (h[IATAB] >= 1) NCDW01(h[IATAB], qq, k, buf);
    else MAWI02(h[IFTAB], qq, k, buf);
    done += k;
  }
}

// Concerns the group named PTAB alone. The word at address h[11] receives h[10], the start of the
// table on file, or 0 while the table is still in an array; PTCL73 therefore calls this again once
// the table is on file.
void ptab_trailer(int s) {
  i64* h = hw(s);
  if (trim_right(hname(s)) == "PTAB" && h[11] > 0 && h[IFTAB] > 0) {
    i64 p = h[11], v = h[IATAB] >= 1 ? 0 : h[10];
    MAWI02(h[IFTAB], p, 1, &v);
  }
}

// Turns the two write-protection codes into -7319 and clears them, so that they are not also
// reported as an allocation error. True means the caller has to return.
bool dhs_write_refused(i32& ierr) {
  Dhscom& d = dhs();
  if (d.IERR == -219 || d.IERR == -319) {
    d.IERR = 0;
    pr("     Writing is not allowed on this file.");
    ierr = -7319;
    return true;
  }
  return false;
}

// A temporary table in a CD array of the unit table.
bool make_temporary(int s, std::string_view idgr, i64 code, i32& ierr) {
  i32 slot = 0, st = 0;
  std::string text = "POINTER TABLE " + trim_right(idgr);
  ASCR73("PTAB73", text, slot, st);
  // Without a free slot, some other temporary table is completed to file, which gives its array
  // back, and the request is tried once more.
  if (st != 0) {
    std::string found = "POINTER TABLE";
    i32 fs = 0, fst = 0;
    FSCR73("PTAB73", found, fs, fst);
    if (fst == 0) {
      // "POINTER TABLE " is 14 characters long, so the group name starts at index 14 and takes up
      // to 8 characters.
      std::string other = found.size() > 14 ? trim_right(found.substr(14, 8)) : "";
      i32 cst = 0;
      PTCL73(other, cst);
      ASCR73("PTAB73", text, slot, st);
    }
    if (st != 0) {
      pr(" *** ERROR PTAB73, FLAG=" + I(6, -7311) + " Scratch array not available.");
      ierr = -7311;
      return false;
    }
  }
  i64* h = hw(s);
  h[IATAB] = slot;
  h[IPTAB] = IACD03(slot, 0);
  if (h[IPTAB] < 1) h[IPTAB] = 1;
  // Entry 0 is set to zero; the entries proper start at IPTAB + 1.
  i64 zero = 0, p = h[IPTAB];
  NCDW01(slot, p, 1, &zero);
  h[NWTAB] = h[13] = h[14] = h[IDSEQ] = h[IPSEQ] = 0;
  h[15] = h[16] = h[17] = h[18] = 0;
  // This is the mark of a temporary table that PTAB73, PTCL73, DTAB73 and CLOS73 test for. The
  // real size is not known until completion.
  h[NWALL] = -1;
  h[IFTAB] = out_slot()->unit;
  h[NRTAB] = code;
  h[9] = rb().order;
  forget_temp_keys(s);
  // Keys are kept only for tables of two or more keys whose records are not chained: code 122
  // (kind 2, two keys) qualifies, 152 (kind 5) does not.
  temp_keys(s).valid = code % 10 >= 2 && (code % 100) / 10 != 5;
  if (dhs().IERR < 0) {
    pr(" *** ERROR PTAB73, FLAG=" + I(6, -7313) + " DHS ERROR FLAG=" + I(6, dhs().IERR));
    pr("     Error in allocation of pointer table.");
    ierr = -7313;
    return false;
  }
  return true;
}

// Completes the temporary table of header slot s from the keys and addresses PRES73 kept for
// its whole list, the keys rising along the list: entries 0..total of the table, from integer
// ip of the file, go out in the pieces of 1024 integers that the table filled in memory goes
// in, each piece filled as the list reaches it.
void fill_rising(int s, std::string_view idgr, i64 ip, i64 total) {
  Dhscom& d = dhs();
  i64* h = hw(s);
  const TempKeys& tk = temp_keys(s);
  const int keys = hkeys(s);
  i64 piece[1024];
  // piece covers entries at to at + 1023 of the table.
  i64 at = 0;   // the entry in piece[0]
  std::fill(piece, piece + 1024, 0);
  const auto put = [&]() {
    // The last piece is cut at entry total: with total 1500, 1024 integers go out first and then
    // 477, as entry 0 is counted too.
    const i64 m = std::min<i64>(1024, total + 1 - at);
    i64 q = ip + at;
    MAWI02(h[IFTAB], q, m, piece);
    at += m;
    // Entries that no record claims must reach the file as 0, so the piece is cleared before it is
    // used again.
    std::fill(piece, piece + m, 0);
  };
  // The table's sizes do not change here: taken once.
  const i64 n1 = h[NWALL], n2 = h[15], n3 = h[16];
  i64 last = -1;   // the entry filed last
  for (std::size_t b = 0, i = 0; i < tk.n && d.IERR >= 0; ++b) {
    const std::array<i32, 3>* kb = tk.blocks[b];
    const i64* ab = tk.addr_blocks[b];
    const std::size_t m = std::min(TempKeys::CHUNK, tk.n - i);
    for (std::size_t j = 0; j < m && d.IERR >= 0; ++j) {
      const i64 R = ab[j], k1 = kb[j][0], k2 = kb[j][1], k3 = kb[j][2];
      if (R <= 0) continue;
      // A key outside the table would land in another record's entry or behind the table, so the
      // record is reported and left out.
      if (k1 < 1 || k1 > n1 || k2 < 1 || k2 > n2 || (keys == 3 && (k3 < 1 || k3 > n3))) {
        pr("     Record is empty or destroyed. IDGR:" + trim_right(idgr) + "     POINTER:" + I(12, R));
        continue;
      }
      // The last key runs fastest: with n2 = 5, keys (3, 2) give entry 5 * 2 + 2 = 12. Three keys
      // nest the same rule once more.
      const i64 p = keys == 2 ? n2 * (k1 - 1) + k2 : n3 * (n2 * (k1 - 1) + k2 - 1) + k3;
      while (p >= at + 1024 && d.IERR >= 0) put();
      if (d.IERR < 0) break;   // a failed piece ends the table where it failed
      // p - at is not negative only because the keys rise; a smaller key arriving later would
      // belong to a piece already written.
      piece[p - at] = R;
      last = p;
    }
    i += m;
  }
  // IPSEQ takes the address of the last entry filed. The pieces behind it still go out as zeros up
  // to entry total.
  if (last >= 0) h[IPSEQ] = h[IPTAB] + last;
  while (at <= total && d.IERR >= 0) put();
}

}  // namespace

// Returns the table's array to the pool if it came from there, where a negative number means in
// use, and otherwise releases it through RSCR73. The header keeps the old number in IATAB, so the
// caller has to clear it or the whole header.
void give_back_array(int s, i32& status) {
  Rbstab& r = rb();
  i64 a = hw(s)[IATAB];
  status = 0;
  if (a < 1) return;
  for (int i = 1; i <= r.npool; ++i)
    if (r.pool[i] == -a) {
      r.pool[i] = a;
      r.pool_hdr[i] = 0;
      return;
    }
  RSCR73(static_cast<i32>(a), status);
}

// Creates the table of a group or enlarges an existing one. itab holds one size per key. In ntab
// the units are the number of keys, the tens the kind and the hundreds the precision: 123 means
// precision 1, kind 2, three keys. A size below 1 in a new group gives a temporary table, to be
// completed later by PTCL73.
void PTAB73(std::string_view idgr, const i32* itab, i32 ntab, i32& ierr) {
  Rbstab& r = rb();
  Dhscom& d = dhs();
  ierr = 0;
  if (out_is("FORMATTED") || out_is("UNFORMATTED")) return ptab_card(idgr, itab, ntab, ierr);
  if (!out_is("TORVEN")) return;
  i32 ind = 0, nref = 0, irec = 0, st = 0;
  IDGW73(idgr, ind, nref, irec, st);
  int keys = 0, kind = 0, prec = 1;
  int s = 0;
  i64 old[19] = {0};
  bool extend = false;
  if (ind == 0) {
    // With 7309 the number of keys and the kind come from IDGW73; with 7331 they are taken from
    // ntab.
    if (st == 7309) {
      keys = nref;
      kind = irec;
    } else if (st == 7331) {
      kind = (ntab % 100) / 10;
      keys = ntab % 10;
    } else {
      pr(" *** ERROR PTAB73, FLAG=" + I(6, -7312) + " Failure to create pointer table. IDGR: " + trim_right(idgr));
      ierr = -7312;
      return;
    }
    // A code without hundreds, such as 23, counts as precision 1.
    prec = std::max(1, static_cast<int>(ntab / 100));
    if (r.ngroup + 1 > MAX_GROUPS) {
      pr(" *** ERROR PTAB73, ERROR FLAG=" + I(6, -7334) + " NGROUP:" + I(6, MAX_GROUPS + 1));
      pr("     Too many pointer tables. IDGR: " + trim_right(idgr));
      ierr = -7334;
      return;
    }
    s = ++r.ngroup;
    clear_header(s);
    r.name[s] = name_key(idgr);
    if (P() >= 3) pr("     Pointer table to be created. IDGR: " + fixed_text(idgr, 8) + " IND:" + I(8, ind_of(s)));
  } else {
    s = slot_of(ind);
    keys = nref;
    kind = irec;
    // For an existing group the header decides on keys, kind and precision; ntab is not consulted.
    prec = kind == 4 ? 1 : std::max<int>(1, static_cast<int>(hw(s)[NRTAB] / 100));
    // A temporary table is completed first, since an extension needs its final sizes and a table
    // to copy from.
    if (hw(s)[NWALL] < 0) {
      i32 cst = 0;
      PTCL73(idgr, cst);
      if (cst < 0) {
        ierr = cst;
        return;
      }
    }
    // Saved after the completion above, which changes sizes and addresses, and before the header
    // is rebuilt below.
    std::copy(hw(s), hw(s) + 19, old);
    // A positive code that also remains after a successful extension, so callers must treat only
    // negative values as failure.
    ierr = 7310;
    if (P() >= 1) pr(" Pointer table already exists. IDGR: " + trim_right(idgr));
    // Header words NWTAB, 13 and 14 are the sizes in use; NWALL, 15 and 16 are the sizes
    // allocated.
    i64 used[3] = {old[NWTAB], old[13], old[14]};
    i64 alloc[3] = {old[NWALL], old[15], old[16]};
    int nk = std::max(1, keys);
    bool same = true;
    for (int k = 0; k < nk; ++k) {
      // With 40 entries in use, asking for 30 is refused with 7333 and the table stays as it was.
      // A size of 0 passes here and means keep.
      if (itab[k] > 0 && itab[k] < used[k]) {
        ierr = 7333;
        if (P() >= 0) {
          pr("     WARNING PTAB73, IDGR: " + trim_right(idgr));
          pr("     Attempt to reduce pointer table size is ignored.");
        }
        return;
      }
      if (itab[k] != alloc[k]) same = false;
    }
    if (same || std::all_of(itab, itab + nk, [](i32 v) { return v < 1; })) {
      ierr = 7310;
      if (P() >= 1) pr("     Pointer table already has requested size. IDGR: " + trim_right(idgr));
      return;
    }
    extend = true;
  }
  i64* h = hw(s);
  i64 code = static_cast<i64>(prec) * 100 + kind * 10 + keys;
  PhedContext ctx = phed_ctx();
  i64 out = out_slot()->unit;
  // Extending a 10 by 4 table with itab {20, 0} gives 20 by 4.
  auto size_of = [&](int k) -> i64 {   // requested size, an extension keeps sizes not given
    i64 v = itab[k];
    if (extend && v < 1) v = k == 0 ? old[NWALL] : old[14 + k];
    return v;
  };
  auto too_many = [&]() {
    pr(" *** ERROR PTAB73, ERROR FLAG=" + I(6, -7335));
    pr("     Maximum reference value exceeded. IDGR: " + fixed_text(idgr, 8) + " NTAB:" + I(8, ntab) +
       " ITAB:" + I8s(itab, std::max(1, keys)));
    ierr = -7335;
  };
  if (keys <= 1) {
    i64 n1 = size_of(0);
    if (n1 > MAX_TABLE_ENTRIES) return too_many();
    if (n1 < 1) {
      if (!make_temporary(s, idgr, code, ierr)) return;
    } else {
      // Word 0 of the header is left alone. IPTAB is read back after PHED73, which therefore has
      // to run before the table is zeroed.
      std::fill(h + 1, h + 19, 0);
      h[IFTAB] = out;
      h[NWALL] = n1;
      h[9] = r.order;
      h[NRTAB] = code;
      i32 pst = 0;
      PHED73(idgr, ind_of(s), 1, h, pst, ctx);
      if (pst != 0) {
        ierr = pst;
        return;
      }
      i64 ip = h[IPTAB];
      // One more than the size, because entry 0 precedes entries 1 to n1.
      MDCI02(out, ip, n1 + 1, 0);
    }
  } else if (keys <= 3) {
    i64 sz[3] = {size_of(0), size_of(1), keys == 3 ? size_of(2) : 1};
    // Formed in floating point because three large 32-bit sizes can overflow a 64-bit product,
    // which might then pass the limit.
    double prod = static_cast<double>(sz[0]) * static_cast<double>(sz[1]) * static_cast<double>(sz[2]);
    if (prod > static_cast<double>(MAX_TABLE_ENTRIES)) return too_many();
    if (sz[0] < 1 || sz[1] < 1 || sz[2] < 1) {
      // Kind 1 is kept as a temporary table too: its in-core form has no reader here.
      if (!make_temporary(s, idgr, code, ierr)) return;
    } else {
      std::fill(h + 1, h + 19, 0);
      h[IFTAB] = out;
      h[NWALL] = sz[0];
      h[15] = sz[1];
      if (keys == 3) h[16] = sz[2];
      h[IDSEQ] = keys == 2 ? 1 : 0;
      h[9] = r.order;
      h[NRTAB] = code;
      i32 pst = 0;
      PHED73(idgr, ind_of(s), keys, h, pst, ctx);
      if (pst != 0) {
        ierr = pst;
        return;
      }
      i64 ip = h[IPTAB];
      MDCI02(out, ip, sz[0] * sz[1] * sz[2] + 1, 0);

    }
  } else {
    pr(" *** ERROR PTAB73, FLAG=" + I(6, -7312) + " Failure to create pointer table. IDGR: " + trim_right(idgr));
    ierr = -7312;
    return;
  }
  // Rebuilding the header cleared these words, yet ptab_trailer needs the address in word 11 and
  // FSAV73 selects groups by word 12.
  if (extend) {
    h[11] = old[11];
    h[12] = old[12];
  }
  if (dhs_write_refused(ierr)) return;
  if (d.IERR < 0) {
    pr(" *** ERROR PTAB73, FLAG=" + I(6, -7313) + " DHS ERROR FLAG=" + I(6, d.IERR));
    pr("     Error in allocation of pointer table." + I(8, ind_of(s)) + I(8, h[IATAB]) + I(8, h[IPTAB]) +
       I(8, h[NWTAB]));
    ierr = -7313;
    return;
  }
  if (P() >= 2) {
    pr("     Pointer table created. IDGR: " + fixed_text(idgr, 8) + " IND:" + I(8, ind_of(s)));
    pr("     NREF:" + I(4, keys) + "ITAB:" + I8s(itab, std::max(1, keys)));
  }
  ptab_trailer(s);
  if (!extend) return;
  // Copy the old entries into the new table and release the old one.
  if (keys <= 1) {
    // With one key an entry's position does not depend on the size, so the used part moves as one
    // block, entry 0 included.
    copy_entries(old[IATAB], old[IFTAB], old[IPTAB], s, h[IPTAB], old[NWTAB] + 1);
    for (int w : {3, 5, 9, 13, 14, 17, 18}) h[w] = old[w];
  } else if (keys == 2) {
    // Rows shift when the second size changes: going from 4 to 6, row 2 moves from entry 5 to
    // entry 7. Each row is copied on its own, and only its used part.
    for (i64 k1 = 1; k1 <= old[NWTAB] && d.IERR >= 0; ++k1)
      copy_entries(old[IATAB], old[IFTAB], old[IPTAB] + (k1 - 1) * old[15] + 1, s, h[IPTAB] + (k1 - 1) * h[15] + 1,
                   old[13]);
    for (int w : {3, 5, 9, 13, 17}) h[w] = old[w];
  } else {
    // With three keys the contiguous run is the last key, so each pair of the first two keys is
    // copied separately.
    for (i64 k1 = 1; k1 <= old[NWTAB] && d.IERR >= 0; ++k1)
      for (i64 k2 = 1; k2 <= old[13] && d.IERR >= 0; ++k2)
        copy_entries(old[IATAB], old[IFTAB], old[IPTAB] + ((k1 - 1) * old[15] + k2 - 1) * old[16] + 1, s,
                     h[IPTAB] + ((k1 - 1) * h[15] + k2 - 1) * h[16] + 1, old[14]);
    for (int w : {3, 5, 9, 13, 14, 17, 18}) h[w] = old[w];
  }
  if (d.IERR < 0) {
    pr(" *** ERROR PTAB73, ERROR FLAG=" + I(6, -7314));
    pr("     Error writing to pointer table.");
    ierr = -7314;
    return;
  }
  // The header record on file carries the used sizes taken over.
  if (h[IATAB] < 1) {
    i32 pst = 0;
    PHED73(idgr, ind_of(s), std::max(1, keys), h, pst, ctx);
  }
  if (old[IATAB] < 1 && old[IFTAB] > 0 && old[10] > 0) {
    // The old space runs from old[10] to the last entry: start 100, IPTAB 110 and 20 entries give
    // last = 130 and 31 integers. It is released only after the copy has succeeded.
    i64 last = old[IPTAB] + std::max<i64>(old[NWALL], 1) * std::max<i64>(old[15], 1) * std::max<i64>(old[16], 1);
    release_ints(old[IFTAB], old[10], last - old[10] + 1);
    if (d.IERR > 0) d.IERR = 0;
  }
  if (d.IERR < 0) {
    d.IERR = 0;
    pr(" *** ERROR PTAB73, ERROR FLAG=" + I(6, -7322));
    pr("     Error releasing pointer table.");
    ierr = -7322;
  }
}

// Moves a temporary table to the file, its used sizes becoming the allocated ones. With one key
// the array already is the table and is copied as it stands. With two or three keys it is a list
// of record addresses, each of which is filed under its keys. Unknown groups and tables already
// completed are left alone.
void PTCL73(std::string_view idgr, i32& ierr) {
  Dhscom& d = dhs();
  ierr = 0;
  if (!out_is("TORVEN")) return;
  i32 ind = 0, nref = 0, irec = 0, st = 0;
  IDGW73(idgr, ind, nref, irec, st);
  if (ind == 0) return;
  int s = slot_of(ind);
  i64* h = hw(s);
  if (h[NWALL] >= 0) return;
  // Both are kept because IPTAB is about to be replaced by the address on file.
  i64 arr = h[IATAB], list = h[IPTAB];
  int keys = hkeys(s), kind = hkind(s);
  PhedContext ctx = phed_ctx();
  auto alloc_error = [&]() {
    pr(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(6, -7313));
    pr("     Error in allocation of pointer table." + I(8, ind) + I(8, h[IATAB]) + I(8, h[IPTAB]) + I(8, h[NWTAB]));
    ierr = -7313;
  };
  if (keys <= 1) {
    h[NWALL] = h[NWTAB];
    h[10] = h[IPTAB] = 0;
    h[IFTAB] = out_slot()->unit;
    i32 pst = 0;
    PHED73(idgr, ind, 1, h, pst, ctx);
    if (pst != 0) {
      ierr = pst;
      return;
    }
    i64 save = h[IATAB];
    // With IATAB at 0, copy_entries writes to the file. The number is put back so that
    // give_back_array can still find the array.
    h[IATAB] = 0;
    copy_entries(arr, 0, list, s, h[IPTAB], h[NWTAB] + 1);
    h[IATAB] = save;
    h[IDSEQ] = 0;
  } else {
    // For a temporary table of two or three keys, IDSEQ is the number of addresses in the list.
    i64 n = h[IDSEQ];
    h[NWALL] = h[NWTAB];
    h[15] = h[13];
    if (keys == 3) h[16] = h[14];
    h[10] = h[IPTAB] = 0;
    h[IFTAB] = out_slot()->unit;
    i64 save = h[IATAB];
    h[IATAB] = 0;
    i32 pst = 0;
    PHED73(idgr, ind, keys, h, pst, ctx);
    if (pst != 0) {
      h[IATAB] = save;
      ierr = pst;
      return;
    }
    i64 ip = h[IPTAB];
    i64 total = std::max<i64>(h[NWALL], 0) * std::max<i64>(h[15], 1) * (keys == 3 ? std::max<i64>(h[16], 1) : 1);
    // A table of unchained records is filled in memory while it is not too large, then written
    // in one pass: no page-buffer transaction for each entry. Larger ones, and chains (whose
    // links are followed on file), go entry by entry.
    constexpr i64 kCoreEntries = i64(1) << 22;
    const TempKeys& tk = temp_keys(s);
    // The kept keys are used only if there is one for each list entry; otherwise positions in the
    // two would not match.
    const bool whole_list = tk.valid && tk.n == static_cast<std::size_t>(std::max<i64>(n, 0));
    // Records listed in rising key order fill the table from its start to its end: it is
    // written piece by piece as the list goes, without the table in memory.
    const bool rising = kind != 5 && total + 1 <= kCoreEntries && whole_list && tk.ascending;
    std::vector<i64> core;
    if (!rising && kind != 5 && total + 1 <= kCoreEntries) {
      // Running out of memory is no error here: core stays empty and the entries are written to
      // the file one by one.
      try {
        core.assign(static_cast<std::size_t>(total + 1), 0);
      } catch (const std::bad_alloc&) {
        core.clear();
      }
    }
    const bool in_core = !core.empty();
    // The table must be zero before single entries are written, since the loop takes a nonzero
    // entry as already occupied.
    if (!rising && !in_core) MDCI02(h[IFTAB], ip, total + 1, 0);
    // The keys PRES73 kept for the whole list stand for the records' own key words, and the
    // addresses kept with them for the list's entries; else the list is read from the array.
    const bool kept = in_core && whole_list;
    if (rising) fill_rising(s, idgr, ip, total);
    else if (!kept) write_list_out(s, arr, list);
    i64 buf[300];
    // Enough words to reach the last key: kind 5 with two keys reads 6, because its second key is
    // w[5].
    int nrd = std::max(keys, kind) + 1;
    for (i64 done = 0; !rising && done < n && d.IERR >= 0;) {
      i64 k = std::min<i64>(300, n - done);
      if (!kept) {
        i64 lp = list + 1 + done;
        NCDR01(arr, lp, k, buf);
        if (d.IERR < 0) break;
      }
      for (i64 i = 0; i < k && d.IERR >= 0; ++i) {
        i64 R = kept ? tk.addr(static_cast<std::size_t>(done + i)) : buf[i];
        if (R <= 0) continue;
        i64 k1 = 0, k2 = 0, k3 = 1;
        if (kept) {
          const std::array<i32, 3>& kk = tk.at(static_cast<std::size_t>(done + i));
          k1 = kk[0];
          k2 = kk[1];
          k3 = kk[2];
        } else {
          float w[8] = {0};
          record_read(s, R, 1, nrd, w);
          if (d.IERR < 0) break;
          k1 = nint(w[1]);
          k2 = nint(kind == 5 ? w[5] : w[2]);
          k3 = keys == 3 ? nint(w[3]) : 1;
        }
        if (k1 < 1 || k1 > h[NWALL] || k2 < 1 || k2 > h[15] || (keys == 3 && (k3 < 1 || k3 > h[16]))) {
          pr("     Record is empty or destroyed. IDGR:" + trim_right(idgr) + "     POINTER:" + I(12, R));
          continue;
        }
        i64 p = keys == 2 ? h[15] * (k1 - 1) + k2 : h[16] * (h[15] * (k1 - 1) + k2 - 1) + k3;
        // An empty entry takes the record. An occupied one either gets the record appended to its
        // chain, for kind 5, or keeps its first record and ierr becomes 7307.
        i64 e = in_core ? core[static_cast<std::size_t>(p)] : entry_read(s, h[IPTAB] + p);
        if (e == 0) {
          if (in_core) core[static_cast<std::size_t>(p)] = R;
          else entry_write(s, h[IPTAB] + p, R);
          h[IPSEQ] = h[IPTAB] + p;
        } else if (kind == 5) {
          i64 last = e;
          bool bad = false;
          for (i64 guard = 0;; ++guard) {
            i64 l = link_read(s, last);
            // A chain cannot hold more records than the list, so passing n means the links form a
            // ring.
            if (d.IERR < 0 || guard > n) {
              bad = true;
              break;
            }
            if (l <= 0) break;
            last = l;
          }
          if (bad) {
            pr(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(6, -7399));
            pr("     Error in chaining of records. IDGR:" + trim_right(idgr));
            h[IATAB] = save;
            if (d.IERR < 0) d.IERR = 0;
            ierr = -7399;
            return;
          }
          link_write(s, last, R);
          // The new record ends the chain, so whatever link it carried before is overwritten.
          link_write(s, R, 0);
          h[IPSEQ] = last;
        } else {
          ierr = 7307;
          if (P() >= 1)
            pr("     Record is already established. IDGR:" + trim_right(idgr) + I(8, keys) + I(8, k1) + I(8, k2) +
               I(8, ind) + I(8, save) + I(8, h[IFTAB]) + I(8, p) + I(8, e));
        }
      }
      done += k;
    }
    // The table filled in memory goes to the file, in pieces that a file of either integer
    // width takes (at most 1024 integers a call).
    for (i64 at = 0; in_core && at <= total && d.IERR >= 0;) {
      const i64 m = std::min<i64>(1024, total + 1 - at);
      i64 q = ip + at;
      MAWI02(h[IFTAB], q, m, core.data() + at);
      at += m;
    }
    // Restored ahead of the error returns below, so that the header does not lose track of its
    // array.
    h[IATAB] = save;
    h[IDSEQ] = 0;
    forget_temp_keys(s);
    if (d.IERR < 0) {
      pr(" *** ERROR FROM PTCL73, ERROR FLAG=" + I(6, -7324));
      pr("     Error reading from pointer table.");
      ierr = -7324;
      return;
    }
  }
  if (d.IERR == -219 || d.IERR == -319) {
    d.IERR = 0;
    ierr = -7319;
    pr("     Writing is not allowed on this file.");
    return;
  }
  if (d.IERR < 0) {
    alloc_error();
    return;
  }
  i32 gst = 0;
  // The array goes back only after the writes have been checked; until then it is the table's only
  // complete copy.
  give_back_array(s, gst);
  if (gst < 0) {
    pr(" *** ERROR PTCL73, FLAG=" + I(6, -7311) + " Scratch array not available.");
    ierr = -7311;
    return;
  }
  // Must precede ptab_trailer, which would write 0 instead of the table's start while IATAB is
  // set.
  h[IATAB] = 0;
  ptab_trailer(s);
  if (P() >= 2) pr("     Pointer table completed. IDGR: " + fixed_text(idgr, 8) + I(8, h[NWTAB]));
}

// Releases the group's records, then its table, then its header; the table has to go after the
// records because it holds their addresses. HIERARCH and HSUPTRAN are looked up but not deleted.
void DTAB73(std::string_view idgr, i32& ierr) {
  Dhscom& d = dhs();
  Rbstab& r = rb();
  ierr = 0;
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM DTAB73, ERROR FLAG =" + I(6, ierr)); };
  if (!out_is("TORVEN")) {
    pr("     Impossible file type for operation.");
    ierr = -7308;
    return err_line();
  }
  i32 ind = 0, nref = 0, irec = 0;
  IDGR73(idgr, ind, nref, irec, ierr);
  std::string nm = trim_right(idgr);
  if (nm == "HIERARCH" || nm == "HSUPTRAN") return;
  if (ind == 0 || hw(slot_of(ind))[NWTAB] == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist, IDGR:" + nm);
    return;
  }
  ierr = 0;
  int s = slot_of(ind);
  i64* h = hw(s);
  int keys = hkeys(s), kind = hkind(s), prec = hprec(s);
  if (P() >= 3)
    pr("     DTAB73, Release of data group, IDGR: " + fixed_text(idgr, 8) + I(8, keys) + I(8, ind) + I(8, h[NWALL]));
  // Walk the entries before the table's space is given back.
  i64 n1 = keys <= 1 ? h[NWTAB] : h[NWALL], n2 = keys >= 2 ? h[15] : 1, n3 = keys == 3 ? h[16] : 1;
  // A temporary table of several keys is walked as a plain list of IDSEQ addresses, since it has
  // no rows yet.
  bool temp_list = h[NWALL] < 0 && keys >= 2;
  if (temp_list) {
    n1 = h[IDSEQ];
    n2 = n3 = 1;
  }
  // Positive codes let the walk go on, so 7306 for a gap can be the final result; a negative code
  // ends all three loops.
  for (i64 i = 1; i <= n1 && ierr >= 0; ++i)
    for (i64 j = 1; j <= n2 && ierr >= 0; ++j)
      for (i64 k = 1; k <= n3 && ierr >= 0; ++k) {
        i64 p = temp_list || keys <= 1 ? i : (keys == 2 ? n2 * (i - 1) + j : n3 * (n2 * (i - 1) + j - 1) + k);
        i64 R = entry_read(s, h[IPTAB] + p);
        if (d.IERR < 0) {
          pr("     Error reading pointer table.");
          ierr = -7324;
          break;
        }
        if (R <= 0) {
          ierr = 7306;
          if (P() >= 2) pr("     Record does not exist, IDGR: " + nm + " IREF:" + I(8, i));
          continue;
        }
        // Chained records are followed within one entry. The link is read before the record is
        // released, because its space is no longer the group's afterwards.
        for (i64 guard = 0; R > 0 && guard < chain_limit(s); ++guard) {
          i64 next = kind == 5 ? link_read(s, R) : 0;
          i64 n = nint(record_word1(s, R));
          if (d.IERR < 0 || n < 1) {
            if (d.IERR < 0) d.IERR = 0;
            ierr = 7306;
            if (P() >= 1) pr("     Record does not exist, IDGR: " + nm + " IREF:" + I(8, i));
            break;
          }
          if (P() >= 3)
            pr("     DTAB73, Release of data group, IDGR: " + fixed_text(idgr, 8) + I(8, ind) + I(8, h[IFTAB]) +
               I(8, R) + I(8, n));
          // The link of a chained record lies directly in front of it and is released with it:
          // with precision 2, R = 500 and n = 12, the release covers 13 words from 499.
          i64 lw = kind == 5 ? (prec >= 2 ? 1 : MDIP02(h[IFTAB])) : 0;
          release_record(h[IFTAB], prec >= 2, R - lw, n + lw);
          if (d.IERR < 0) {
            d.IERR = 0;
            pr("     Failure to release record.");
            ierr = -7328;
            break;
          }
          if (d.IERR > 0) d.IERR = 0;
          R = next;
        }
      }
  if (ierr < 0) return err_line();
  // A temporary table has only an array to give back; a completed one occupies file space from
  // h[10] to its last entry.
  if (h[NWALL] < 0) {
    i32 gst = 0;
    give_back_array(s, gst);
  } else if (h[IATAB] < 1 && h[IFTAB] > 0 && h[10] > 0) {
    i64 last = h[IPTAB] + std::max<i64>(h[NWALL], 1) * std::max<i64>(h[15], 1) * std::max<i64>(h[16], 1);
    release_ints(h[IFTAB], h[10], last - h[10] + 1);
    if (d.IERR < 0) {
      d.IERR = 0;
      pr("     Failure to release pointer table. " + nm);
      ierr = -7322;
      return err_line();
    }
    if (d.IERR > 0) d.IERR = 0;
  }
  // The stored start address would otherwise still lead to the released table.
  if (nm == "PTAB" && h[11] > 0 && h[IFTAB] > 0) {
    i64 p = h[11], z = 0;
    MAWI02(h[IFTAB], p, 1, &z);
  }
  clear_header(s);
  // Only the last slot lowers ngroup. Clearing one in the middle leaves a gap, so that the slot
  // numbers of the groups behind it stay valid.
  if (s == r.ngroup) --r.ngroup;
  r.last_r = 0;
  r.last_w = 0;
}

// Brings the headers of one superelement, those with isup in word 12, up to date on file, and then
// flushes the unit. The flush also happens when no group matches.
void FSAV73(i64 isup, i64& ierr) {
  Dhscom& d = dhs();
  Rbstab& r = rb();
  ierr = 0;
  if (!out_is("TORVEN")) return;
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM FSAV73, ERROR FLAG =" + I(6, ierr)); };
  for (int s = r.ngroup; s >= 1; --s) {
    i64* h = hw(s);
    if (r.name[s] == name_key("") || h[12] != isup) continue;
    // Completion comes first because it sets the final sizes and the file address that the header
    // written below has to carry.
    if (h[NWALL] == -1) {
      i32 st = 0;
      PTCL73(hname(s), st);
      if (st < 0) {
        ierr = st;
        return err_line();
      }
    }
    if (h[IFTAB] > 0 && h[10] > 0) {
      i32 pst = 0;
      PHED73(hname(s), ind_of(s), std::max(1, hkeys(s)), h, pst, phed_ctx());
      if (pst < 0 || d.IERR < 0) {
        pr("     Error writing to pointer table.");
        ierr = -7314;
        return err_line();
      }
    }
    if (P() >= 3)
      pr("     FSAV73, Data group header saved, IDGR: " + hname(s) + I(8, hkeys(s)) + I(8, ind_of(s)) + I(8, h[NWALL]));
  }
  FLSH02(out_slot()->unit);
  if (d.IERR < 0) {
    pr("     Error writing to addressable results file.");
    ierr = -7315;
    err_line();
  }
}

// Takes the lowest free slot from 1 to 99. With none free, ierr stays -1 and islot is not changed,
// which make_temporary takes as its cue to complete another table.
void ASCR73(std::string_view kind, std::string_view text, i32& islot, i32& ierr) {
  ierr = -1;
  auto& t = unitab();
  for (int k = 1; k <= 99; ++k)
    if (t[k].state == 0) {
      t[k].state = 1;
      t[k].owner = fixed_text(kind, 6);
      t[k].text = fixed_text(text, 50);
      islot = k;
      ierr = 0;
      return;
    }
}

// Looks for a slot in use by this owner whose text begins with the given text, and returns the
// full text, from which make_temporary reads the group name. ierr is 1 when nothing matches.
void FSCR73(std::string_view kind, std::string& text, i32& islot, i32& ierr) {
  static int last = 0;
  ierr = 1;
  auto& t = unitab();
  std::string want = trim_right(text), owner = fixed_text(kind, 6);
  // Without a valid islot the search starts behind the last hit, so repeated calls go round the
  // tables instead of finding the same one. After a hit at 99 the start is 100, which the
  // remainder below turns into slot 1.
  int start = islot >= 1 && islot <= 99 ? islot : last + 1;
  for (int n = 0; n < 99; ++n) {
    int k = (start - 1 + n) % 99 + 1;
    if (t[k].state == 1 && t[k].owner == owner && t[k].text.compare(0, want.size(), want) == 0) {
      text = t[k].text;
      islot = k;
      ierr = 0;
      last = k;
      return;
    }
  }
}

}  // namespace drevel
