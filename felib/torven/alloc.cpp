// Allocation accounts of the MD-files (CD array 10): set-up (ALOP03, ALRE03), open (ALMD03),
// allocation (IAMS03, IAMD03, IAMI03), release (REMS03, REMI03, REMD03), the free-range
// blocks (ALIN03, ALTY03) and the dump (ALDP03).
#include <algorithm>
#include <vector>

#include "felib/torven/dhs.h"

namespace drevel {

namespace {

// Slots of the ten-word account of one file. ST is 0 for no allocation, 3 for a file opened with
// "READ", and 1 or 2 for a file that can allocate. [IPSL1, IPSL2) is the current free range, 0/0
// when there is none. IPL1 is the first word of the unused tail, IPL2 is one past the last usable
// word, and no word below IPLU is handed out. IPRFI is the CD position of the first free-range
// block. Ranges are half-open and count file words from 1.
enum { ST = 0, ISAV = 1, IPSL1 = 2, IPSL2 = 3, IPL1 = 4, IPL2 = 5, IPLU = 6, IPRFI = 7 };

i64 block_len() { return dhs().NWR - 3; }
// The accounts fill words 1 to 10*NMDF+10, a header and ten words for each file. NCDA words
// follow, and this is the tenth of them, so NCDA must be at least 10.
i64 next_block_word() { return 10 * dhs().NMDF + 20; }
// Rounds the 10*NMDF+10+NCDA leading words up to whole blocks and goes one past them; ALOP03
// computes the same position. With NWR 128, NMDF 30 and NCDA 20, m is 125, the 330 words round up
// to 375 and the first block starts at 376.
i64 first_block_pos() {
  Dhscom& d = dhs();
  i64 m = d.NWR - 3;
  return m * ((d.NCDA + 10 * d.NMDF + 9) / m + 1) + 1;
}

// IP is a copy, so the caller's position stays as it is whatever NCDR01 does to its argument. V
// starts at 0, so a read that stores nothing looks like the end of a chain, a block without pairs
// or an empty pair.
i64 cd_get(i64 ip) {
  i64 v = 0;
  NCDR01(10, ip, 1, &v);
  return v;
}
void cd_put(i64 ip, i64 v) { NCDW01(10, ip, 1, &v); }

// Free-range blocks: [next][pairs n][start, end]...
struct Block {
  // N counts the pair slots in use up to the last one, including pairs cleared to 0/0 in between,
  // so a reader must skip those.
  i64 pos, next, n;
};

Block read_block(i64 pos) { return Block{pos, cd_get(pos), cd_get(pos + 1)}; }

// Puts [start, end) into the chain starting at first (ALIN03 without the current range).
void list_insert(i64 first, i64 start, i64 end) {
  // The new range is neither merged with its neighbours nor checked for overlap, and the chain is
  // not sorted. The caller does the merging first, as rem_core does.
  Dhscom& d = dhs();
  i64 bl = block_len();
  // First empty pair slot.
  i64 guard = 0;
  // A pair of 0/0 is a hole left by clear_pair; filling it first keeps the chain short. The guard
  // ends the walk if damaged links form a loop.
  for (i64 p = first; p > 0 && d.IERR >= 0 && ++guard < 1000000;) {
    Block b = read_block(p);
    for (i64 i = 0; i < b.n; ++i) {
      i64 q = p + 2 + 2 * i;
      if (cd_get(q) == 0 && cd_get(q + 1) == 0) {
        cd_put(q, start);
        cd_put(q + 1, end);
        return;
      }
    }
    p = b.next;
  }
  // Append to a block with room.
  i64 last = 0;
  guard = 0;
  for (i64 p = first; p > 0 && d.IERR >= 0 && ++guard < 1000000;) {
    Block b = read_block(p);
    // The new pair takes offsets 2+2n and 3+2n, which must stay below BL. With BL 125, n may be at
    // most 60 here, and the 61 pairs then end at offset 123.
    if (2 * b.n < bl - 3) {
      i64 q = p + 2 + 2 * b.n;
      cd_put(q, start);
      cd_put(q + 1, end);
      // The count goes up after the pair is stored, so it does not cover a slot that is still
      // unwritten.
      cd_put(p + 1, b.n + 1);
      return;
    }
    last = p;
    p = b.next;
  }
  // A new block, linked after the last one.
  i64 nb = IACD03(10, bl);
  if (d.IERR < 0) return;
  i64 ip = nb;
  CDAC01(10, ip, bl, 0);
  cd_put(nb + 1, 1);
  cd_put(nb + 2, start);
  cd_put(nb + 3, end);
  // The link is written last, when the new block already has its count and its pair, so a walk
  // along the chain does not reach a half-filled block.
  if (last > 0) cd_put(last, nb);
}

// Clearing a middle pair leaves a hole and keeps the count. Clearing the last one also drops the
// holes before it: of three pairs, clearing the second leaves n at 3, and clearing the third then
// brings n down to 1. A caller in the middle of a loop may hold the old count, which does no harm
// because the dropped slots read as 0/0.
void clear_pair(i64 blockpos, i64 i) {
  i64 q = blockpos + 2 + 2 * i;
  cd_put(q, 0);
  cd_put(q + 1, 0);
  i64 n = cd_get(blockpos + 1);
  if (i == n - 1) {
    while (n > 0 && cd_get(blockpos + 2 + 2 * (n - 1)) == 0 && cd_get(blockpos + 3 + 2 * (n - 1)) == 0) --n;
    cd_put(blockpos + 1, n);
  }
}

// Takes the pair with the highest start out of the chain into the current range.
void take_highest(i64 acc[10]) {
  // Keeps the current range above every range in the chain, an order that rem_core relies on when
  // it sorts a release into cases. The old current range is overwritten, so it must be used up or
  // already stored elsewhere. The caller has to write the account back.
  i64 best = -1, bpos = 0, bi = 0, bend = 0;
  i64 guard = 0;
  for (i64 p = acc[IPRFI]; p > 0 && dhs().IERR >= 0 && ++guard < 1000000;) {
    Block b = read_block(p);
    for (i64 i = 0; i < b.n; ++i) {
      i64 s = cd_get(p + 2 + 2 * i), e = cd_get(p + 3 + 2 * i);
      if ((s != 0 || e != 0) && s > best) {
        best = s;
        bend = e;
        bpos = p;
        bi = i;
      }
    }
    p = b.next;
  }
  // No pair was found, so the account is left without a current range.
  if (best < 0) {
    acc[IPSL1] = acc[IPSL2] = 0;
    return;
  }
  clear_pair(bpos, bi);
  acc[IPSL1] = best;
  acc[IPSL2] = bend;
}


// One file's attempt (steps 5 to 8). Returns the first word, or 0 when it cannot supply.
i64 try_file(i64 acc[10], i64 S, i64 L, bool end_only) {
  // The request fits the current range. It is cut from the front, or from the back when the front
  // lies below IPLU. With the range [1001, 1101) and S 40, an IPLU of 129 gives word 1001 and
  // leaves [1041, 1101); an IPLU of 1031 gives word 1061 and leaves [1001, 1061).
  if (!end_only && acc[IPSL2] - S >= acc[IPSL1] && acc[IPSL1] > 0) {
    i64 w = 0;
    if (acc[IPSL1] >= acc[IPLU]) {
      w = acc[IPSL1];
      acc[IPSL1] += S;
    } else if (acc[IPSL2] - S >= acc[IPLU]) {
      w = acc[IPSL2] - S;
      acc[IPSL2] -= S;
    }
    if (w > 0) {
      // A used-up range is replaced at once, so that an empty current range means an empty chain.
      if (acc[IPSL2] - acc[IPSL1] <= 0) take_highest(acc);
      return w;
    }
  } else if (!end_only && acc[IPSL1] > acc[IPLU]) {
    i64 guard = 0;
    for (i64 p = acc[IPRFI]; p > 0 && dhs().IERR >= 0 && ++guard < 1000000;) {
      Block b = read_block(p);
      for (i64 i = 0; i < b.n; ++i) {
        i64 q = p + 2 + 2 * i;
        i64 s = cd_get(q), e = cd_get(q + 1);
        if ((s == 0 && e == 0) || e - S < s) continue;
        i64 w = 0;
        if (s >= acc[IPLU]) {
          w = s;
          s += S;
        } else if (e - S >= acc[IPLU]) {
          w = e - S;
          e -= S;
        } else {
          continue;
        }
        // A pair that is used up must become 0/0. Stored with equal non-zero ends it would not
        // count as an empty slot for list_insert.
        if (e - s <= 0) {
          clear_pair(p, i);
        } else {
          cd_put(q, s);
          cd_put(q + 1, e);
        }
        return w;
      }
      p = b.next;
    }
  }
  // No free range served, so the words come from the tail. L is an exclusive end: the last word
  // handed out is at most L-1.
  if (L - S >= acc[IPL1]) {
    if (acc[IPL1] >= acc[IPLU]) {
      i64 w = acc[IPL1];
      acc[IPL1] += S;
      return w;
    }
    if (L - S >= acc[IPLU]) {
      // IPL1 lies below IPLU here, so the words between them are skipped. They become the current
      // free range, being higher than any other, and the old current range moves to the chain
      // first so that it is not lost.
      if (acc[IPSL1] > 0) list_insert(acc[IPRFI], acc[IPSL1], acc[IPSL2]);
      acc[IPSL1] = acc[IPL1];
      acc[IPSL2] = acc[IPLU];
      i64 w = acc[IPLU];
      acc[IPL1] = acc[IPLU] + S;
      return w;
    }
  }
  return 0;
}

// Turns NW elements into file words, rounded up to whole granules of S words. Two singles share a
// word: 9 singles with S 4 give (8/2)/4+1 = 2 granules, 8 words. Doubles take PREC words each: 3
// doubles with PREC 2 and S 4 also give 8. The release routines round in the same way, and the two
// must stay in step or a release would not match its allocation.
i64 request_words(int kind, i64 f, i64 nw) {
  i64 s = std::abs(NWSI02(f));
  if (s < 1) s = 1;
  i64 prec = std::max<i64>(MDPR02(f), 1);
  switch (kind) {
    case 0: return s * (((nw - 1) / 2) / s + 1);
    case 1: return s * ((prec * nw - 1) / s + 1);
    default: return s * ((nw - 1) / s + 1);
  }
}

// kind: 0 singles, 1 doubles, 2 integers of width 2. Returns the first file word.
i64 iam_core(const char* rname, int kind, i64& ifile, i64 nw) {
  // A positive IFILE asks for that file alone. A negative one lets a later file of the same kind
  // supply the space, so IFILE is set to the supplier and the caller must go on with that number.
  // The changed account is written back only on success. A positive IERR from an earlier call is
  // cleared, while a negative one makes the call do nothing.
  Dhscom& d = dhs();
  std::string r(rname);
  if (d.IERR < 0) return 0;
  if (d.IERR > 0) d.IERR = 0;
  if (d.IPSWAL >= 3) dhs_print("     ENTERING " + r + " : IFILE=" + I(5, ifile) + " NW=" + I(10, nw));
  i64 F = std::abs(ifile);
  auto flag_line = [&](i64 flag) {
    dhs_print("");
    dhs_print("");
    dhs_print(" *** ERROR RETURN FROM " + r + " ***");
    dhs_print("     ERROR FLAG =" + I(3, flag) + "  IFILE=" + I(5, ifile) + "  NW=" + I(8, nw));
  };
  if (ifile == 0 || F > d.NMDF || nw < 1) {
    d.IERR = -2;
    flag_line(-2);
    return 0;
  }
  auto limit_block = [&](i64 L, i64 S, const i64* acc) {
    bool gb = kind == 0;
    flag_line(-3);
    dhs_print("     Allocation not possible or space not available in file" + I(5, F));
    std::vector<std::string> lines;
    lines.push_back("");
    lines.push_back(" *** Error in DHS file area allocation.");
    lines.push_back("     Allocation not possible or space not available in file" + I(5, F));
    if (acc && (L - S < acc[IPLU] || L - S < acc[IPL1]))
      lines.push_back("     Previous allocation plus the present request will exceed");
    i64 G = (((L / 1024) + 1) / 1024) / 1024 * d.NBYIN;
    lines.push_back("     allocation limit" + I(20, L) + " corresponding to" + I(10, G) +
                    (gb ? "GByte file size." : "GB file size."));
    lines.push_back("     Largest integer pointer is" + I(20, 9223372036854775807LL) +
                    (gb ? " on the current version." : " on the current processor."));
    for (std::string& l : lines) PRER00(l, static_cast<i64>(l.size()));
    dhs_print("     Dump of allocation account of file" + I(5, F) + " is attempted");
    // ALDP03 refuses to dump while IERR is negative, so the code is put aside for the dump and
    // restored after it.
    i64 keep = d.IERR;
    d.IERR = 0;
    ALDP03(F);
    d.IERR = keep;
  };
  if (d.NCDA < 10) {
    d.IERR = -3;
    if (d.IPSWAL >= 0) limit_block(0, 0, nullptr);
    return 0;
  }
  i64 acc[10];
  account_read(F, acc);
  if (d.IERR < 0) {
    d.IERR = -1;
    flag_line(-1);
    return 0;
  }
  if (d.IPSWAL >= 4) ALDP03(F);
  i64 S = request_words(kind, F, nw);
  bool can = acc[ST] > 0 && acc[ST] != 3;
  // With a negative IFILE a file is filled only to about 80 percent before others are tried. The
  // division comes first: an IPL2 of 1001 gives 100*8 = 800.
  i64 L = ifile < 0 ? (acc[IPL2] / 10) * 8 : acc[IPL2];
  i64 w = can ? try_file(acc, S, L, false) : 0;
  i64 supplier = F;
  if (w == 0 && ifile < 0 && d.IERR >= 0) {
    i64 s0 = NWSI02(F), p0 = MDPR02(F);
    for (i64 g = F + 1; g <= d.NMDF && w == 0; ++g) {
      // A supplier must have the same signed granule value and the same precision, since the
      // caller computes addresses from them. An S0 of 0 means that file F is not open, and then no
      // other file can match.
      if (NWSI02(g) != s0 || s0 == 0 || MDPR02(g) != p0) continue;
      i64 a2[10];
      account_read(g, a2);
      if (a2[ST] <= 0 || a2[ST] == 3) continue;
      i64 S2 = request_words(kind, g, nw);
      i64 w2 = try_file(a2, S2, (a2[IPL2] / 10) * 8, false);
      if (w2 > 0) {
        // The supplier's account is written here, because the write at the end covers only F.
        account_write(g, a2);
        w = w2;
        supplier = g;
      }
    }
    if (w == 0 && can) {
      // No file had room below its 80 percent mark. IERR 3 stays set as a warning even if the next
      // attempt succeeds, while the text is printed only the first time.
      d.IERR = 3;
      if (!d.iams_warned) {
        d.iams_warned = true;
        dhs_print("");
        dhs_print("");
        dhs_print(kind == 0 ? "   * WARNING from " + r + " *" : "   * WARNING from " + r + " * ");
        dhs_print("     Remaining space in MD-file" + I(5, F) + " is small.");
        dhs_print("");
      }
      // The free ranges were already searched in vain, so only the tail is tried again, now up to
      // the full limit.
      w = try_file(acc, S, acc[IPL2], true);
    }
  }
  if (w == 0 || d.IERR < 0) {
    if (d.IERR < 0) {
      d.IERR = -1;
      flag_line(-1);
      return 0;
    }
    // State 3 or a negative limit word means that the file may not be written, which is reported
    // apart from a lack of space.
    if (acc[ST] == 3 || W(indu_of(F) + D_LIMIT) < 0) {
      d.IERR = -319;
      dhs_print("");
      dhs_print("");
      dhs_print(" *** ERROR RETURN FROM " + r + " ***");
      std::string l = "     File is protected against writing. IFILE=" + I(5, ifile);
      dhs_print(l);
      PRER00(l, static_cast<i64>(l.size()));
    } else {
      d.IERR = -3;
      if (d.IPSWAL >= 0) limit_block(acc[IPL2], S, acc);
    }
    // After a refusal for protection or lack of space the caller gets the plain file number back,
    // without the sign.
    ifile = F;
    return 0;
  }
  if (supplier == F) account_write(F, acc);
  ifile = supplier;
  if (d.IPSWAL >= 3) {
    dhs_print("");
    dhs_print("     LEAVING " + r + " : " + r + "=" + I(15, w) + " IFILE=" + I(4, supplier));
  }
  if (d.IPSWAL >= 4) ALDP03(supplier);
  return w;
}

void rem_warn(const char* r, i64 ifile, i64 ip, i64 nw) {
  Dhscom& d = dhs();
  // A positive code is only a warning: later calls go on, and the dump below is not refused.
  d.IERR = 1;
  dhs_print(" *** WARNING FROM " + std::string(r) + " ***");
  dhs_print("     Attempt to release area that was not allocated.");
  dhs_print("     ERROR FLAG =" + I(3, 1) + "  IFILE=" + I(5, ifile) + "  IP=" + I(15, ip) + "  NW=" + I(10, nw));
  if (d.IPSWAL > 3) ALDP03(ifile);
}

bool overlaps_list(i64 first, i64 v, i64 H) {
  i64 guard = 0;
  for (i64 p = first; p > 0 && dhs().IERR >= 0 && ++guard < 1000000;) {
    Block b = read_block(p);
    for (i64 i = 0; i < b.n; ++i) {
      i64 s = cd_get(p + 2 + 2 * i), e = cd_get(p + 3 + 2 * i);
      // Half-open ranges that merely touch do not overlap: [100, 110) and [110, 120) pass, [100,
      // 111) and [110, 120) do not.
      if ((s != 0 || e != 0) && s < H && e > v) return true;
    }
    p = b.next;
  }
  return false;
}

// Release [v, H) (file words) to the account of file ifile.
void rem_core(const char* r, i64 ifile, i64 v, i64 H, i64 ip, i64 nw) {
  // Sorts the release by its place relative to the current range and the tail. It may lie below
  // the current range, overlap it, follow directly on it, or lie above it. A range that is already
  // free or was not handed out is refused with a warning. V and H must already be rounded to
  // granules.
  Dhscom& d = dhs();
  i64 acc[10];
  account_read(ifile, acc);
  if (d.IERR < 0) return;
  if (acc[ST] <= 0) {
    d.IERR = -2;
    dhs_print(" *** ERROR RETURN FROM " + std::string(r) + " ***");
    dhs_print("     ERROR FLAG =" + I(3, -2) + "  IFILE=" + I(5, ifile) + "  IP=" + I(15, ip) + "  NW=" + I(10, nw));
    dhs_print("     DUMP OF ALLOCATION ACCOUNT OF FILE" + I(5, ifile) + " IS ATTEMPTED");
    d.IERR = 0;
    ALDP03(ifile);
    d.IERR = -2;
    return;
  }
  i64 w3 = acc[IPSL1], w4 = acc[IPSL2], w5 = acc[IPL1];
  bool bad = false;
  // Words from IPL1 on are still unused and words below IPLU are not handed out, so neither can be
  // released.
  if (H > w5 || v < acc[IPLU]) {
    bad = true;
  } else if (w3 > 0 && v < w3 && H <= w3) {
    // A release that ends where the current range starts grows into it. With the current range
    // [500, 600), a chain pair [300, 400) and a release of [400, 500), LO and HI start as 400 and
    // 600, the pair ends at LO and is taken in, and the current range becomes [300, 600).
    bool joined = H == w3;
    i64 lo = v, hi = joined ? w4 : H;
    i64 guard = 0;
    for (i64 p = acc[IPRFI]; p > 0 && d.IERR >= 0 && ++guard < 1000000 && !bad;) {
      Block b = read_block(p);
      for (i64 i = 0; i < b.n; ++i) {
        i64 s = cd_get(p + 2 + 2 * i), e = cd_get(p + 3 + 2 * i);
        if (s == 0 && e == 0) continue;
        // A neighbour is removed from the chain as it is absorbed, so that its words are not
        // listed twice.
        if (e == lo) {
          lo = s;
          clear_pair(p, i);
        } else if (s == hi) {
          hi = e;
          clear_pair(p, i);
        } else if (s < hi && e > lo) {
          bad = true;
          break;
        }
      }
      p = read_block(p).next;
    }
    if (!bad) {
      if (joined) {
        acc[IPSL1] = lo;
        acc[IPSL2] = hi;
      } else {
        list_insert(acc[IPRFI], lo, hi);
      }
    }
  } else if (w3 > 0 && ((v < w3 && H > w3) || v == w3 || (v > w3 && v < w4))) {
    bad = true;
  } else if (w3 > 0 && v == w4) {
    if (overlaps_list(acc[IPRFI], v, H)) bad = true;
    else if (H < w5) acc[IPSL2] = H;
    else {
      // The current range and the release together reach the tail, so both go back to it. With
      // current [601, 701), IPL1 1001 and a release of [701, 1001), IPL1 drops to 601, and the
      // highest chain pair becomes the current range.
      acc[IPL1] = w3;
      acc[IPSL1] = acc[IPSL2] = 0;
      take_highest(acc);
    }
  } else {
    if (v >= w5 || H > w5 || overlaps_list(acc[IPRFI], v, H)) {
      bad = true;
    } else if (H < w5) {
      // The release lies above the current range and becomes the current one itself, so the old
      // one has to go to the chain.
      if (w3 > 0) list_insert(acc[IPRFI], w3, w4);
      acc[IPSL1] = v;
      acc[IPSL2] = H;
    } else {
      acc[IPL1] = v;
    }
  }
  if (bad) {
    rem_warn(r, ifile, ip, nw);
    return;
  }
  account_write(ifile, acc);
}

bool rem_enter(const char* r, i64 ifile, i64 ip, i64 nw) {
  // An earlier error blocks the release, while an earlier warning is cleared.
  Dhscom& d = dhs();
  if (d.IERR < 0) return false;
  d.IERR = 0;
  if (d.IPSWAL > 2)
    dhs_print("     ENTERING " + std::string(r) + " : IFILE=" + I(5, ifile) + " IP=" + I(15, ip) + " NW=" + I(10, nw));
  return true;
}

void rem_arg_error(const char* r, i64 ifile, i64 ip, i64 nw) {
  Dhscom& d = dhs();
  d.IERR = -2;
  dhs_print(" *** ERROR RETURN FROM " + std::string(r) + " ***");
  dhs_print("     ERROR FLAG =" + I(3, -2) + "  IFILE=" + I(5, ifile) + "  IP=" + I(15, ip) + "  NW=" + I(10, nw));
  if (ifile >= 1 && ifile <= d.NMDF) {
    dhs_print("     DUMP OF ALLOCATION ACCOUNT OF FILE" + I(5, ifile) + " IS ATTEMPTED");
    // IERR is cleared for the dump, which would otherwise be refused, and then set again.
    d.IERR = 0;
    ALDP03(ifile);
    d.IERR = -2;
  }
}

}  // namespace

void account_read(i64 ifile, i64 acc[10]) {
  i64 ip = 10 * ifile + 1;
  // The zeros make a read that stores nothing look like a file without allocation.
  std::fill(acc, acc + 10, 0);
  NCDR01(10, ip, 10, acc);
}

void account_write(i64 ifile, const i64 acc[10]) {
  i64 ip = 10 * ifile + 1;
  NCDW01(10, ip, 10, acc);
}

// The blocks of the free-range chains are taken one after another in CD array 10 (the next
// block word) and the chain of a file ends with its close. Without this, every open of a new
// file took another block for the life of the process: a program that makes and closes files
// one after another grew the CD-file without end. Blocks taken after this file's by a file
// still open stay where they are.
void account_give_back(i64 ifile) {
  Dhscom& d = dhs();
  // The next-block word exists only with ten or more CD arrays, and nothing can be read without an
  // open CD-file.
  if (d.IERR < 0 || d.NCDA < 10 || d.cd_file <= 0) return;
  i64 acc[10];
  account_read(ifile, acc);
  if (d.IERR < 0 || acc[ST] <= 0 || acc[IPRFI] < first_block_pos()) return;
  std::vector<i64> blocks;
  i64 guard = 0;
  // Positions below the first block belong to the accounts, so such a link ends the walk.
  for (i64 p = acc[IPRFI]; p >= first_block_pos() && d.IERR >= 0 && ++guard < 1000000; p = cd_get(p))
    blocks.push_back(p);
  // A list cut short by a read error is not used, so the next-block word stays as it was.
  if (d.IERR < 0) return;
  std::sort(blocks.begin(), blocks.end());
  i64 next = cd_get(next_block_word());
  const i64 bl = block_len();
  // Only blocks that end exactly at the next free position can be given back. With BL 125, NEXT
  // 1001 and blocks 376, 751 and 876, NEXT falls to 876 and then to 751; block 376 ends at 501 and
  // stays. Sorting first lets the loop work from the highest block down.
  while (!blocks.empty() && d.IERR >= 0 && blocks.back() + bl == next) {
    next = blocks.back();
    blocks.pop_back();
  }
  if (d.IERR >= 0) cd_put(next_block_word(), next);
}

// The first range goes to the account itself, later ones to the chain. The caller must pass words
// that are really free, as nothing is checked or merged here.
void ALIN03(i64 ifile, i64 start, i64 end) {
  i64 acc[10];
  account_read(ifile, acc);
  if (acc[IPSL1] == 0 && acc[IPSL2] == 0) {
    acc[IPSL1] = start;
    acc[IPSL2] = end;
    account_write(ifile, acc);
    return;
  }
  list_insert(acc[IPRFI], start, end);
}

void ALTY03(i64 ifile) {
  // The current range is overwritten, not returned to the chain, so it should be empty when this
  // is called.
  i64 acc[10];
  account_read(ifile, acc);
  take_highest(acc);
  account_write(ifile, acc);
}

i64 IAMS03(i64& ifile, i64 nw) {
  i64 w = iam_core("IAMS03", 0, ifile, nw);
  // File word w holds the singles 2w-1 and 2w, so word 5 is returned as 9.
  return w > 0 ? 2 * w - 1 : 0;
}

i64 IAMD03(i64& ifile, i64 nw) {
  i64 w = iam_core("IAMD03", 1, ifile, nw);
  // Read after the allocation, because IFILE may now name another file. With PREC 2, file word 5
  // becomes double 3; the minimum of 1 keeps the division defined.
  i64 prec = std::max<i64>(MDPR02(ifile), 1);
  return w > 0 ? (w - 1) / prec + 1 : 0;
}

i64 IAMI03(i64& ifile, i64 nw) {
  Dhscom& d = dhs();
  i64 f = std::abs(ifile);
  // With integers of width 1 two of them share a file word, so they are allocated as singles.
  if (f >= 1 && f <= d.NMDF && DAIW00(f) == 1) {
    i64 v = IAMS03(ifile, nw);
    if (d.IERR < 0) {
      // Whatever negative code IAMS03 gave is replaced by -1. The dump needs a non-negative IERR
      // for a moment.
      d.IERR = -1;
      dhs_print(" *** ERROR RETURN FROM IAMI03 ***");
      dhs_print("     ERROR FLAG =" + I(3, -1) + "  IFILE=" + I(5, ifile) + "  NW=" + I(8, nw));
      d.IERR = 0;
      ALDP03(f);
      d.IERR = -1;
    }
    return v;
  }
  return iam_core("IAMI03", 2, ifile, nw);
}

i64 REMS03(i64 ifile, i64 ip, i64 nw) {
  if (!rem_enter("REMS03", ifile, ip, nw)) return 0;
  Dhscom& d = dhs();
  if (ifile < 1 || ifile > d.NMDF || nw < 1 || ip < 1) {
    rem_arg_error("REMS03", ifile, ip, nw);
    return 0;
  }
  i64 f = std::max<i64>(DAGR00(ifile), 1);
  // IAMS03 returns 2w-1, and halving that gives w-1, the number of words before the area. This
  // must be a whole number of granules, otherwise the area cannot have come from the allocator.
  i64 l = ip / 2;
  if (l % f != 0) {
    rem_arg_error("REMS03", ifile, ip, nw);
    return 0;
  }
  // The released words are rounded to whole granules as the allocation rounded them.
  i64 last = (ip + nw - 2) / 2 + 1;
  // For IP 9, NW 5 and F 4, L is 4 and LAST is 7, so V is 5 and H is 5+4*(2/4+1) = 9, the same
  // four words that the allocation took.
  i64 v = l + 1;
  i64 H = v + f * ((last - v) / f + 1);
  rem_core("REMS03", ifile, v, H, ip, nw);
  if (d.IPSWAL > 2) dhs_print("     LEAVING REMS03");
  return 0;
}

i64 REMI03(i64 ifile, i64 ip, i64 nw) {
  Dhscom& d = dhs();
  if (ifile >= 1 && ifile <= d.NMDF && DAIW00(ifile) == 1) return REMS03(ifile, ip, nw);
  if (!rem_enter("REMI03", ifile, ip, nw)) return 0;
  if (ifile < 1 || ifile > d.NMDF || ip < 1 || nw < 1) {
    rem_arg_error("REMI03", ifile, ip, nw);
    return 0;
  }
  i64 f = std::max<i64>(DAGR00(ifile), 1);
  // Rounds IP up to the next granule start and accepts it only if nothing changed. With F 4, IP 5
  // stays 5, but IP 6 becomes 9 and is refused.
  i64 start = f * ((f + ip - 2) / f) + 1;
  if (start != ip) {
    rem_arg_error("REMI03", ifile, ip, nw);
    return 0;
  }
  rem_core("REMI03", ifile, start, start + f * ((nw - 1) / f + 1), ip, nw);
  return 0;
}

i64 REMD03(i64 ifile, i64 ip, i64 nw) {
  if (!rem_enter("REMD03", ifile, ip, nw)) return 0;
  Dhscom& d = dhs();
  if (ifile < 1 || ifile > d.NMDF || ip < 1 || nw < 1) {
    rem_arg_error("REMD03", ifile, ip, nw);
    return 0;
  }
  if (W(indu_of(ifile) + D_LIMIT) == 0) {
    d.IERR = 1;
    dhs_print(" *** WARNING FROM REMD03 ***");
    dhs_print("     Attempt to release area on file that was not open.");
    dhs_print("     STATUS FLAG =" + I(3, 1));
    return 0;
  }
  i64 f = DAGR00(ifile);
  if (f == 0) {
    d.IERR = 1;
    dhs_print(" *** WARNING FROM REMD03 ***");
    dhs_print("     Attempt to release area on file without allocation.");
    dhs_print("     STATUS FLAG =" + I(3, 1));
    return 0;
  }
  i64 e = std::max<i64>(DAES00(ifile), 1);
  // Number of file words before the area. With E 2 and F 4, IP 3 gives 4, which is a granule
  // boundary, and NW 3 then releases [5, 13), the eight words that IAMD03 takes for three doubles.
  i64 o = (ip - 1) * e;
  if (o % f != 0) {
    rem_arg_error("REMD03", ifile, ip, nw);
    return 0;
  }
  rem_core("REMD03", ifile, o + 1, f * ((nw * e - 1) / f + 1) + o + 1, ip, nw);
  return 0;
}

void ALDP03(i64 ifile) {
  Dhscom& d = dhs();
  dhs_print("");
  dhs_print(" Dump of allocation account of file" + I(3, ifile));
  // A negative IERR stops the dump before the account is read. Callers that want one after an
  // error set IERR to 0 and restore it.
  if (d.IERR < 0) {
    dhs_print("");
    dhs_print("     Dump is prohibited by the error flag");
    return;
  }
  i64 acc[10];
  account_read(ifile, acc);
  if (acc[ST] <= 0) {
    dhs_print("");
    dhs_print("     This is a Non-Allocation file");
    return;
  }
  dhs_print("     Main parameters: ISAV=" + I(6, acc[ISAV]) + " IPSL1=" + I(15, acc[IPSL1]) + " IPSL2=" +
            I(15, acc[IPSL2]));
  dhs_print(blanks(33) + " IPL1 =" + I(15, acc[IPL1]) + " IPL2 =" + I(15, acc[IPL2]));
  dhs_print(blanks(21) + " IPLU=" + I(6, acc[IPLU]) + " IPRFI=" + I(12, acc[IPRFI]));
  dhs_print("");
  dhs_print("     Internal free areas:   START      LENGTH    DISTANCE");
  i64 total = 0, empty = 0, count = 0, prev_end = 0;
  auto show = [&](i64 s, i64 e) {
    if (e - s <= 0) {
      ++empty;
      return;
    }
    ++count;
    total += e - s;
    // From the thousandth area on the lines are left out unless IPSWAL is at least 3, but the
    // totals still count them.
    if (count < 1000 || d.IPSWAL >= 3)
      dhs_print(blanks(21) + I(12, s) + I(12, e - s) + I(12, s - prev_end));
    // DISTANCE is measured from the end of the area shown before, 0 at first. The chain is not
    // sorted, so it can be negative.
    prev_end = e;
  };
  if (acc[IPSL2] - acc[IPSL1] > 0) show(acc[IPSL1], acc[IPSL2]);
  i64 guard = 0;
  for (i64 p = acc[IPRFI]; p > 0 && d.IERR >= 0 && ++guard < 1000000;) {
    Block b = read_block(p);
    for (i64 i = 0; i < b.n; ++i) show(cd_get(p + 2 + 2 * i), cd_get(p + 3 + 2 * i));
    p = b.next;
  }
  dhs_print("");
  if (count == 0)
    dhs_print(blanks(26) + "None");
  else
    dhs_print("     Internal free areas total length:" + I(10, total) + "   Number of empty entries" + I(6, empty));
}

i64 NWSI02(i64 ifile) {
  // Granule in elements of PREC words: a mode word of -8 with precision 2 gives -4. The sign is
  // kept, so users of the size take the absolute value. The result is 0 for a file that is not
  // open and otherwise not 0, since a quotient of 0 becomes 1.
  Dhscom& d = dhs();
  if (d.IERR < 0) return 0;
  if (ifile >= 1 && ifile <= d.NMDF) {
    i64 indu = indu_of(ifile);
    if (W(indu + D_LIMIT) == 0) return 0;
    i64 prec = W(indu + D_AREA) % 1000;
    i64 q = prec > 0 ? W(indu + D_MODE) / prec : W(indu + D_MODE);
    return q == 0 ? 1 : q;
  }
  d.IERR = -1;
  error_return("NWSI02", -1);
  dhs_print("");
  dhs_print("      IFILE=" + I(5, ifile));
  return 0;
}

i64 MDPR02(i64 ifile) {
  // A pending error also gives 0, which is why the allocator raises the result to 1 before it
  // multiplies or divides.
  Dhscom& d = dhs();
  if (d.IERR < 0) return 0;
  if (ifile >= 1 && ifile <= d.NMDF) return W(indu_of(ifile) + D_AREA) % 1000;
  d.IERR = -1;
  dhs_print(" *** ERROR RETURN FROM MDPR02 ***");
  dhs_print("     ERROR FLAG =" + I(3, -1));
  return 0;
}

i64 DAGR00(i64 ifile) {
  // Same granule as NWSI02 but without the sign, and it still works while IERR is negative. The
  // release routines round with it.
  Dhscom& d = dhs();
  if (ifile < 1 || ifile > d.NMDF) {
    d.IERR = -1;
    return 0;
  }
  i64 indu = indu_of(ifile);
  if (W(indu + D_LIMIT) == 0) return 0;
  i64 e = std::max<i64>(W(indu + D_AREA) % 1000, 1);
  return std::max<i64>(std::abs(W(indu + D_MODE)) / e, 1);
}

i64 DAES00(i64 ifile) {
  Dhscom& d = dhs();
  if (ifile > d.NMDF || ifile < 1) {
    d.IERR = -1;
    return 0;
  }
  return W(indu_of(ifile) + D_AREA) % 1000;
}

void ALOP03(i64 nwr, const i64* mmdfu, const i64* mdlen) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  i64 p = nwr - 3;
  i64 nmdf = d.NMDF;
  // The second header word is the block length and the tenth is the start of the NCDA words behind
  // the file accounts.
  i64 head[10] = {nwr, p, 0, 0, 0, 0, 0, 0, 0, nmdf * 10 + 11};
  i64 ip = 1;
  NCDW01(10, ip, 10, head);
  i64 b = p * ((d.NCDA + nmdf * 10 + 11 - 2) / p + 1) + 1;
  i64 next = b;
  for (i64 i = 1; i <= nmdf; ++i) {
    bool unit = mmdfu[i - 1] > 0;
    // A file with a unit gets state 1, a tail that starts behind its first NWR words, and one
    // block of its own for the chain. The others keep state 0 and no block.
    i64 acc[10] = {unit ? 1 : 0, 0, 0, 0, nwr + 1, mdlen[i - 1] + 1, nwr + 1, unit ? next : 0, 0, 0};
    if (unit) next += p;
    ip = 10 * i + 1;
    NCDW01(10, ip, 10, acc);
  }
  ip = nmdf * 10 + 11;
  CDAC01(10, ip, d.NCDA, 1);
  if (next > b) {
    ip = b;
    CDAC01(10, ip, next - b, 0);
  }
  // Stored after CDAC01 has handled the NCDA words from 10*NMDF+11, since this word lies among
  // them when NCDA is 10 or more.
  ip = nmdf * 10 + 20;
  NCDW01(10, ip, 1, &next);
  if (d.IERR < 0) {
    d.IERR = -1;
    error_return("ALOP03", -1);
    return;
  }
  if (d.IPSWAL >= 0) {
    dhs_print("     ALLOCATION ACCOUNT OPENED FOR" + I(4, d.NCDA) + " CD-ARRAYS");
    for (i64 i = 1; i <= nmdf; ++i)
      if (mmdfu[i - 1] > 0) dhs_print("     ALLOCATION ACCOUNT OPENED FOR MD-FILE NO." + I(4, i));
  }
}

void ALRE03(i64 nwr, const i64* mmdfu, const i64* mdlen) {
  // Only the limit of each account is changed; the tail, the current range and the chain stay as
  // they are.
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  i64 ip = 2, p = nwr - 3;
  NCDW01(10, ip, 1, &p);
  for (i64 i = 1; i <= d.NMDF; ++i) {
    if (mmdfu[i - 1] <= 0) continue;
    if (mdlen[i - 1] > 0) {
      // The length is divided by the precision to get file words, plus one for the exclusive end:
      // 10000 with precision 2 gives 5001. A length of 0 or less keeps the old limit.
      i64 e = std::max<i64>(DAES00(i), 1);
      i64 v = mdlen[i - 1] / e + 1;
      ip = 10 * i + 6;
      NCDW01(10, ip, 1, &v);
    }
    if (d.IPSWAL >= 0) dhs_print("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO." + I(4, i));
  }
  if (d.IERR < 0) {
    d.IERR = -1;
    dhs_print(" *** ERROR RETURN FROM ALRE03 ***");
    dhs_print("     ERROR FLAG =" + I(3, -1));
  }
}

// ---------------------------------------------------------------------------------------------
// ALMD03: the "ALLOCATE" record of an MD-file at open.

namespace {

bool read_name(i64 ifile, i64& ipt, std::string& name) {
  // A record starts with three units of name. IPT moves past them, so the caller can read the
  // length unit next.
  std::int32_t u[3] = {0, 0, 0};
  MARS02(ifile, ipt, 3, u);
  if (dhs().IERR < 0) return false;
  BYSW00(ifile, u, 3);
  i64 nch = 0, nwd = 0;
  name = trim_right(unpack_text(u, 3, nch, nwd));
  return true;
}

void write_account_units(i64 ifile, i64& ipt, const i64 acc[10]) {
  // Each 64-bit word goes out as two units, the low half first: 2^32+5 is stored as 5 and then 1.
  // read_account_units puts them together in the same order.
  std::int32_t u[20];
  for (int i = 0; i < 10; ++i) {
    u[2 * i] = static_cast<std::int32_t>(static_cast<std::uint64_t>(acc[i]) & 0xffffffffu);
    u[2 * i + 1] = static_cast<std::int32_t>(static_cast<std::uint64_t>(acc[i]) >> 32);
  }
  MAWS02(ifile, ipt, 20, u);
}

// Reads the ten account words stored in the file (width 1: ten units, converted).
bool read_account_units(i64 ifile, i64& ipt, i64 width, i64 acc[10], i64* flen, bool old_status) {
  std::int32_t u[20] = {0};
  MARS02(ifile, ipt, 10 * width, u);
  if (dhs().IERR < 0) return false;
  if (width == 2) {
    // The low half passes through an unsigned type, otherwise a set top bit would fill the high
    // half with ones.
    for (int i = 0; i < 10; ++i)
      acc[i] = static_cast<i64>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(u[2 * i])) |
                                (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u[2 * i + 1])) << 32));
    return true;
  }
  i64 s[10];
  for (int i = 0; i < 10; ++i) s[i] = u[i];
  if (old_status) {
    acc[0] = s[0];
    acc[1] = s[1];
    acc[5] = s[5];
    acc[7] = s[7];
    acc[8] = s[8];
    acc[9] = s[9];
    // The old positions count singles and become file words: a start of 9 becomes 9/2+1 = 5, an
    // end of 17 becomes (17+1)/2 = 9. An old limit of 2001 gives a length of 1000 words.
    acc[2] = s[2] / 2 + 1;
    acc[3] = (s[3] + 1) / 2;
    acc[4] = s[4] / 2 + 1;
    acc[6] = (s[6] + 1) / 2;
    flen[0] = (s[5] - 1) / 2;
  } else {
    for (int i = 0; i < 10; ++i) acc[i] = s[i];
    flen[0] = s[5] - 1;
  }
  return true;
}

// An account read from a file is outside input: its addresses must be ordered and lie
// within the file's limit before the allocator follows them.
bool account_sane(const i64 acc[10], i64 nwr) {
  // IPL1 may equal IPL2, which is a full file.
  if (acc[IPL1] < nwr + 1 || acc[IPLU] < nwr + 1 || acc[IPL1] > acc[IPL2]) return false;
  if (acc[IPSL1] < 0 || acc[IPSL2] < acc[IPSL1]) return false;
  // A current range must lie wholly between the first NWR words and the tail, or words already in
  // use could be handed out again.
  if (acc[IPSL1] > 0 && (acc[IPSL1] < nwr + 1 || acc[IPSL2] > acc[IPL1])) return false;
  return true;
}

}  // namespace

void ALMD03(i64 ifile, i64 nwr, i64 nalloc, i64* flen, std::string_view status_in, i64& ipt) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  std::string status = trim_right(status_in);
  auto fail = [&](i64 code) {
    d.IERR = code;
    dhs_print(" *** ERROR RETURN FROM ALMD03 ***");
    dhs_print("     ERROR FLAG =" + I(3, code));
  };
  // The next-block word is the tenth of the NCDA words, so it exists only with ten or more CD
  // arrays.
  if (d.NCDA < 10 || d.cd_file <= 0) return fail(-1);
  i64 P0 = cd_get(next_block_word());
  if (d.IERR < 0) return fail(-1);
  // A position inside the accounts is raised to the first block, so that a new chain cannot
  // overwrite them.
  i64 P = P0 < first_block_pos() ? first_block_pos() : P0;
  i64 startP = P;
  i64 acc[10] = {0};
  i64 width = std::max<i64>(DAIW00(ifile), 1);
  bool enter = true;
  auto report = [&]() {
    if (d.IPSWAL >= 0) dhs_print("     MD-FILE" + I(5, ifile) + " ALLOCATION ACCOUNT OPENED");
  };
  if (status == "SCRATCH" || status == "UNKNOWN" || status == "ANY" || status == "NEW" || status == "EMPTY") {
    bool isnew = status == "NEW" || status == "EMPTY";
    // Without a request for allocation the account stays all zero, and the file counts as one
    // without allocation.
    if (nalloc > 0) {
      // In a new file another record may already stand at the start. It has three units of name
      // and a length unit that counts itself, so the next record begins at 4+LEN: a length of 21
      // gives unit 25.
      if (isnew && ipt == 1) {
        std::string kind;
        i64 p = 1;
        if (read_name(ifile, p, kind)) {
          std::int32_t len = 0;
          MARS02(ifile, p, 1, &len);
          if (d.IERR >= 0 && len >= 1 && len < 100) ipt = 4 + len;
        }
        // This read is only a probe. If it fails, IPT stays at 1 and the record is written there.
        d.IERR = 0;
      }
      std::int32_t name[3];
      i64 nch = 0;
      pack_text("ALLOCATE", name, nch);
      MAWS02(ifile, ipt, 3, name);
      // Ten account words of two units each, plus the length unit itself.
      std::int32_t len = 21;
      MAWS02(ifile, ipt, 1, &len);
      acc[ST] = isnew ? 2 : 1;
      // ISAV keeps the position in the file where the ten account words begin.
      acc[ISAV] = isnew ? ipt : 0;
      acc[IPL1] = nwr + 1;
      acc[IPL2] = flen[0] + 1;
      acc[IPLU] = nwr + 1;
      write_account_units(ifile, ipt, acc);
      if (d.IERR < 0) return fail(-1);
      // Set after the account has gone to the file, because a chain position has a meaning only in
      // this CD array.
      acc[IPRFI] = P;
      P += nwr - 3;
    }
  } else if (status == "OLD" || status == "RESTART") {
    std::string name;
    i64 p = ipt;
    if (!read_name(ifile, p, name) || name != "ALLOCATE") {
      // A file without an "ALLOCATE" record is no error: the account stays zero and IPT is not
      // moved.
      d.IERR = 0;
    } else {
      std::int32_t len = 0;
      MARS02(ifile, p, 1, &len);
      if (d.IERR < 0 || len != 10 * width + 1) {
        d.IERR = 0;
        dhs_print("     Allocation account in file is damaged: record length" + I(8, len));
        return fail(-1);
      }
      if (!read_account_units(ifile, p, width, acc, flen, true)) return fail(-1);
      ipt = p;
      // Leaves before the account is written, so the one in CD array 10 stays as it was.
      if (acc[ST] == 1) {
        report();
        return;
      }
      if (acc[ST] == 2) {
        // The limit comes from the file length, not from the stored account, and must be set
        // before account_sane compares IPL1 with it.
        acc[IPL2] = std::abs(flen[0]) + 1;
        if (!account_sane(acc, nwr)) {
          dhs_print("     Allocation account in file is damaged.");
          return fail(-1);
        }
        // The stored chain position is replaced by a fresh block of this CD array.
        acc[IPRFI] = P;
        P += nwr - 3;
        if (status == "RESTART" && d.IPSWAL >= 0)
          dhs_print("     MD-FILE" + I(5, ifile) + " ALLOCATION ACCOUNT MODIFIED");
      } else {
        std::fill(acc, acc + 10, 0);
      }
    }
  } else if (status == "READ") {
    std::string name;
    i64 p = ipt;
    if (!read_name(ifile, p, name) || name != "ALLOCATE") {
      d.IERR = 0;
    } else {
      std::int32_t len = 0;
      MARS02(ifile, p, 1, &len);
      if (d.IERR < 0 || len != 10 * width + 1) {
        // A damaged record is passed over here, since a file opened for reading does not allocate;
        // the "OLD" and "RESTART" branch stops at it.
        d.IERR = 0;
      } else if (read_account_units(ifile, p, width, acc, flen, false)) {
        // State 3 makes iam_core refuse requests for this file, so it needs no chain block.
        acc[ST] = 3;
        acc[IPRFI] = 0;
        ipt = p;
      } else {
        d.IERR = 0;
        std::fill(acc, acc + 10, 0);
      }
    }
  } else {
    d.IERR = -2;
    dhs_print("     UNKNOWN FILE STATUS KEYWORD:" + status);
    return fail(-2);
  }
  if (enter) {
    account_write(ifile, acc);
    // P moved only if this open took a block. The block is prepared before the next-block word is
    // moved past it.
    if (P > startP) {
      i64 ip = startP;
      CDAC01(10, ip, P - startP, 0);
    }
    i64 ip = next_block_word();
    NCDW01(10, ip, 1, &P);
    if (d.IERR < 0) return fail(-1);
  }
  report();
}

}  // namespace drevel
