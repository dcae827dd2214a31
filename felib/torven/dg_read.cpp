// Keyed reading (GRES73, GREM73) and sequential reading (SFIR73, GREC73) of TORVEN bases, each
// with its members of explicit precision (_R 4-byte, _D 8-byte buffers) on the same path; the
// interface-file halves are in dg_cardread.cpp.
#include <algorithm>

#include "felib/torven/dg.h"

namespace drevel {

namespace {

// Finds, checks and copies records of named data groups. Each reader asks IDGR73 for the group's
// header slot, turns keys or a walk position into an index in the pointer table, takes the record
// address from there with entry_read and copies the record's words to the caller's buffer. The
// walk position lives in the header, so a keyed read also moves the place from which GREC73 goes
// on, and SFIR73 sets it back to the start. Negative ierr values are failures that are always
// printed; positive ones are conditions such as end of group or a cut record.
std::string kind11(const RbSlot* s) { return fixed_text(s ? s->kind : std::string(), 11); }

// Pointer index of the keys for header s with k keys; 0 when outside the table.
i64 key_index(int s, int k, const i32* iref) {
  // Besides returning the index this stores the keys as the walk position, but only when they are
  // all in range; a refused key leaves the walk where it was. The result is 1-based, so 0 is free
  // to mean outside the table.
  i64* h = hw(s);
  // A group without keys takes this path too, and still uses iref[0] as the running record number.
  if (k <= 1) {
    i64 k1 = iref[0];
    if (k1 < 1 || k1 > h[NWTAB]) return 0;
    h[IDSEQ] = k1;
    return h[IPTAB] + k1;
  }
  // Rows of h[15] entries, one row for each first key. With IPTAB 0 and h[15] 10, keys (3, 4) give
  // 10 * 2 + 4 = 24. NWALL below 1 means the table has no final layout yet, so no index can be
  // computed.
  if (k == 2) {
    i64 k1 = iref[0], k2 = iref[1];
    if (h[NWALL] < 1 || k1 < 1 || k1 > h[NWALL] || k2 < 1 || k2 > h[15]) return 0;
    h[IDSEQ] = k1;
    h[17] = k2;
    return h[15] * (k1 - 1) + h[IPTAB] + k2;
  }
  // The third key runs fastest. With IPTAB 0, h[15] 10 and h[16] 5, keys (3, 4, 2) give 5 * (10 *
  // 2 + 3) + 2 = 117. The walk in grec computes the same formula, so both must change together.
  if (k == 3) {
    i64 k1 = iref[0], k2 = iref[1], k3 = iref[2];
    if (h[NWALL] < 1 || k1 < 1 || k1 > h[NWALL] || k2 < 1 || k2 > h[15] || k3 < 1 || k3 > h[16]) return 0;
    h[IDSEQ] = k1;
    h[17] = k2;
    h[18] = k3;
    return h[16] * (h[15] * (k1 - 1) + k2 - 1) + h[IPTAB] + k3;
  }
  return 0;
}

// Gives the 1-based positions of the keys inside a record, whose word 1 is its length. The usual
// places are words 2, 3 and 4; kind 3 with a single key has it in word 3, and kind 5 has its
// second key in word 6.
void key_words(int kind, int keys, int w[3]) {
  w[0] = (kind == 3 && keys == 1) ? 3 : 2;
  w[1] = kind == 5 ? 6 : 3;
  w[2] = 4;
}

template <class T>
std::string e12(const T* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += plat_E(v[i]);
  return s;
}



// Reads a whole record by its keys and compares the keys stored in it with those asked for. The
// number of keys comes from the group's header (k), not from the caller's nref, which only causes
// a message when it differs. The member affects just the number of words shown for a damaged
// record.
template <class T>
void gres(Member mem, std::string_view name, i32& nw, const i32* iref_in, i32 nref, T* rbuf, i32 maxbuf, i32& ierr) {
  Dhscom& d = dhs();
  const RefKeys keys_in(iref_in, nref);
  const i32* iref = keys_in.data();
  ierr = 0;
  std::string nm = fixed_text(name, 8);
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM GRES73, ERROR FLAG =" + I(6, ierr)); };
  if (!in_is("TORVEN")) {
    ierr = -7308;
    pr("     Impossible file type for operation." + kind11(in_slot()));
    return err_line();
  }
  if (P() > 3) pr("     GRES73, IDGR: " + nm + I8s(iref, std::max<int>(1, std::clamp<int>(nref, 0, 3))));
  i32 ind = 0, k = 0, kind = 0;
  IDGR73(name, ind, k, kind, ierr);
  // IDGR73 tells a predefined name without a table from an unknown one, but both leave ind at 0
  // and come out here as 7309.
  if (ind == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist, IDGR:" + nm);
    return;
  }
  ierr = 0;
  if (nref != k && k > 0)
    pr("     Wrong number of Reference values. IDGR:" + nm + " NIREF:" + I(4, nref) + " NREF:" + I(4, k));
  int s = slot_of(ind);
  i64* h = hw(s);
  int nk = std::clamp<int>(k, 1, 3);
  // From here on the walk stands on these keys, so a following GREC73 returns the record after
  // this one.
  i64 p = key_index(s, k, iref);
  if (p == 0) {
    ierr = 7305;
    if (P() >= 1) pr("     Reference outside pointer table. IDGR:" + nm + " NREF:" + I(4, k) + " IREF:" + I8s(iref, nk));
    return;
  }
  i64 A = entry_read(s, p);
  if (d.IERR < 0) {
    ierr = -7324;
    pr("     Error reading from pointer table.");
    return err_line();
  }
  // An address below 1 is an entry in the table to which no record belongs. It is an ordinary
  // condition, hence the positive code and a message that depends on the print switch.
  if (A < 1) {
    ierr = 7306;
    if (P() >= 1) pr("     Record does not exist. IDGR:" + nm + " NREF:" + I(4, k) + " IREF:" + I8s(iref, nk));
    return;
  }
  // Records of kind 5 can form a chain. The link to the next one is kept in IPSEQ, where GREC73
  // picks it up before it moves to another entry; 7351 says more records follow, 7352 that this is
  // the last.
  if (kind == 5) {
    i64 l = link_read(s, A);
    h[IPSEQ] = l;
    if (l > 0) ierr = 7351;
    else if (l == 0) ierr = 7352;
  }
  // Word 1 holds the record length in words, itself included, stored as a floating number.
  i64 n = nint(record_word1(s, A));
  bool empty = false;
  // This test also catches a failure of the link read above, since nothing in between clears
  // d.IERR.
  if (d.IERR >= 0) {
    // The length is checked before any copying, because a damaged first word could ask for far
    // more than the file holds. In this branch nw reports a length below 1 as it was stored,
    // otherwise the buffer size.
    if (n < 1 || maxbuf < 1 || record_past_end(s, A, n)) {
      nw = static_cast<i32>(std::clamp<i64>(n < 1 ? n : maxbuf, INT32_MIN, INT32_MAX));
      empty = true;
    } else {
      nw = static_cast<i32>(std::min<i64>(n, maxbuf));
      // A cut record is still delivered; 7304 then replaces a 7351 or 7352 set above, while IPSEQ
      // keeps the link.
      if (n > maxbuf) ierr = 7304;
      record_read(s, A, 1, nw, rbuf);
    }
  }
  if (d.IERR < 0) {
    ierr = -7325;
    pr("     Error reading from results file.");
    return err_line();
  }
  int kw[3];
  key_words(kind, k, kw);
  bool mismatch = false;
  // A key word beyond the words read counts as a mismatch, so the buffer must reach the last key.
  // With two keys in words 2 and 3, a buffer of 2 words ends in -7356 even for a sound record.
  for (int i = 0; !empty && i < k && i < 3; ++i)
    if (kw[i] > nw || nint(rbuf[kw[i] - 1]) != iref[i]) mismatch = true;
  if (empty || mismatch) {
    ierr = -7356;
    pr("     Record is empty or destroyed. IDGR:" + nm);
    pr("     POINTER:" + I(12, A) + " NWG:" + I(8, nw));
    pr("     NREF:" + I(4, k) + " IREF:" + I8s(iref, nk));
    // The members show five words, the base routine six.
    int m = empty ? 0 : std::min(nw, mem == Member::Base ? 6 : 5);
    if (m > 0) pr("     RECORD:" + e12(rbuf, std::min(m, 5)));
    if (m > 5) pr("     RECORD:" + e12(rbuf + 5, 1));
    return err_line();
  }
  // Packed texts are 4-byte words: a widened buffer holds none.
  if constexpr (sizeof(T) == 4) TXCV00(name, h[IFTAB], reinterpret_cast<std::int32_t*>(rbuf), nw);
  if (P() > 2) {
    std::string l = blanks(19) + nm;
    for (int i = 0; i < std::min(nw, 4); ++i) l += plat_E16(rbuf[i]);
    pr(l);
  }
}

// Reads part of a record, from word ipos to its end or until the buffer is full. Unlike gres it
// takes the number of keys from the caller, does not compare the keys in the record, does not
// follow links and does no text conversion. Interface files are handed to grem_card.
template <class T>
void grem(Member mem, std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, T* rbuf, i32& maxbuf,
          i32& ierr) {
  Dhscom& d = dhs();
  ierr = 0;
  std::string nm = fixed_text(name, 8);
  const std::string rn = member_name("GREM73", mem);
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM " + rn + ", ERROR FLAG =" + I(6, ierr)); };
  i32 ind = 0, k = 0, kind = 0;
  // The lookup comes before the file type test because the interface-file branch needs kind; that
  // branch does not look at ind.
  IDGR73(name, ind, k, kind, ierr);
  if (in_is("FORMATTED") || in_is("UNFORMATTED")) {
    if (mem == Member::D && kind == 4) {
      // Text lines are packed 4-byte words: not for a widened buffer.
      ierr = -7339;
      pr("     Impossible data group type. IDGR: " + nm);
      return err_line();
    }
    if (P() > 3) pr("     GREM73, IDGR: " + nm);
    return grem_card(mem, name, kind, nw, ipos, rbuf, maxbuf, ierr);
  }
  if (!in_is("TORVEN")) {
    ierr = -7308;
    pr("     Impossible file type for operation. " + kind11(in_slot()));
    return err_line();
  }
  int nk = std::clamp<int>(nref, 0, 3);
  if (P() > 3) pr("     GREM73, IDGR: " + nm + I8s(iref, std::max(1, nk)));
  if (ind == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist, IDGR: " + nm);
    return;
  }
  ierr = 0;
  int s = slot_of(ind);
  i64* h = hw(s);
  // Only two keys get this separate code. With three keys key_index refuses an unfinished table
  // itself, and the caller sees 7305.
  if (nref == 2 && h[NWALL] < 1) {
    ierr = 7321;
    if (P() >= 1) pr("     Pointer table is temporary and not completed." + nm);
    return;
  }
  // Counts outside 0 to 3 never reach key_index, so they give the same 7305 as keys out of range.
  i64 p = nref >= 0 && nref <= 3 ? key_index(s, nref, iref) : 0;
  if (p == 0) {
    ierr = 7305;
    if (P() >= 1)
      pr("     Reference outside pointer table. IDGR: " + nm + " NREF:" + I(4, nref) + " IREF:" + I8s(iref, std::max(1, nk)));
    return;
  }
  i64 A = entry_read(s, p);
  if (d.IERR < 0) {
    ierr = -7324;
    pr("     Error reading from pointer table. IDGR: " + nm);
    return err_line();
  }
  if (A < 1) {
    ierr = 7306;
    if (P() >= 1) pr("     Record does not exist. IDGR: " + nm + " NREF:" + I(4, nref) + " IREF:" + I8s(iref, std::max(1, nk)));
    return;
  }
  i64 n = nint(record_word1(s, A));
  if (d.IERR >= 0 && (n < 1 || record_past_end(s, A, n))) {
    nw = static_cast<i32>(std::clamp<i64>(n, INT32_MIN, INT32_MAX));
    ierr = -7356;
    pr("     Record is empty or destroyed. IDGR:" + nm);
    pr("     POINTER:" + I(12, A) + " NWG:" + I(8, nw));
    pr("     NREF:" + I(4, nref) + " IREF:" + I8s(iref, std::max(1, nk)));
    return err_line();
  }
  if (d.IERR >= 0) {
    // nw carries the full record length here, so a caller can learn the size and ask again with a
    // valid ipos.
    if (ipos > n || ipos < 1) {
      nw = static_cast<i32>(n);
      ierr = 7332;
      if (P() >= 1) pr("     Pointer is outside record size. " + nm + I(8, iref[0]) + I(8, ipos));
      return;
    }
    // For a record of 20 words and ipos 15 this is 6, the words 15 to 20. With maxbuf 4 the caller
    // gets words 15 to 18 and 7304.
    i64 m = n - ipos + 1;
    if (m > maxbuf) {
      // A negative maxbuf becomes 0, and record_read returns at once for a count of 0.
      m = std::max(maxbuf, 0);
      ierr = 7304;
    }
    nw = static_cast<i32>(m);
    record_read(s, A, ipos, m, rbuf);
  }
  if (d.IERR < 0) {
    ierr = -7325;
    pr("     Error reading from results file. IDGR: " + nm + I(8, ipos) + I(8, maxbuf));
    return err_line();
  }
  if (P() > 3) {
    std::string l = blanks(19) + nm;
    for (int i = 0; i < std::min(nw, 4); ++i) l += plat_E16(rbuf[i]);
    pr(l);
  }
}

// ---------------------------------------------------------------------------------------------

}  // namespace

// Call this before the first GREC73 of a pass over a group. With iopt 0 the arrangement stays as
// it is; any other value is stored both in the registry and in the header, where advance reads it.
// On a base that is not TORVEN it returns with ierr 0 and changes nothing.
void SFIR73(std::string_view name, i32 iopt, i32& ierr) {
  Rbstab& r = rb();
  ierr = 0;
  if (!in_is("TORVEN")) return;
  if (iopt != 0) r.order = iopt;
  i32 ind = 0, k = 0, kind = 0;
  IDGR73(name, ind, k, kind, ierr);
  std::string nm = fixed_text(name, 8);
  if (ind == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist, IDGR:" + nm);
    return;
  }
  ierr = 0;
  i64* h = hw(slot_of(ind));
  if (iopt != 0) h[9] = iopt;
  // An empty group is reported here already, before the position is touched.
  if (h[NWTAB] == 0) {
    ierr = 7303;
    if (P() >= 1) pr("     End of data group type." + nm);
    return;
  }
  // Zero means before the first entry. Clearing IPSEQ also gives up a chain that was only partly
  // read; otherwise the next GREC73 would go on inside it.
  h[IDSEQ] = h[IPSEQ] = 0;
  if (k >= 2) h[17] = 0;
  if (k == 3) h[18] = 0;
}

namespace {

// One step of a walk over two keys, the inner one fastest; the outer key 0 starts the walk.
// At the end the inner key is 0 and the outer 1.
bool advance_pair(i64& inner, i64 n_inner, i64& outer, i64 n_outer) {
  // With sizes 2 and 2 the pairs (inner, outer) run (1,1), (2,1), (1,2), (2,2) and then end at
  // (0,1). From that end state one more call gives (1,1), so the walk starts over without a reset.
  if (outer == 0) {
    inner = outer = 1;
    return n_inner >= 1 && n_outer >= 1;
  }
  if (inner < n_inner) ++inner;
  else if (outer < n_outer) {
    ++outer;
    inner = 1;
  } else {
    inner = 0;
    outer = 1;
    return false;
  }
  return true;
}

// Advances the walk; false when it is exhausted (the end values are stored).
bool advance(i64* h, int k) {
  i64 &K1 = h[IDSEQ], &K2 = h[17], &K3 = h[18];
  // The arrangement decides which key runs fastest. For two keys, 2 lets the first key run fastest
  // and every other value the second one.
  i64 order = h[9];
  if (k <= 1) {
    // Single keys run from 1 to NWTAB; the 0 stored at the end makes the next call begin again at
    // 1.
    if (K1 + 1 <= h[NWTAB]) {
      ++K1;
      return true;
    }
    K1 = 0;
    h[17] = h[18] = 0;
    return false;
  }
  i64 N1 = h[NWALL], N2 = h[15], N3 = h[16];
  if (k == 2) return order == 2 ? advance_pair(K1, N1, K2, N2) : advance_pair(K2, N2, K1, N1);
  // The key tested is the outermost one for order 1 and the second key for the other orders; all
  // three are 0 after a reset or a finished walk.
  bool start = order == 1 ? K1 == 0 : K2 == 0;
  if (start) {
    K1 = K2 = K3 = 1;
    return N1 >= 1 && N2 >= 1 && N3 >= 1;
  }
  bool ok = true;
  // Order 1 runs K3, then K2, then K1; order 2 runs K3, K1, K2; any other value runs K1, K2, K3.
  // With all sizes 2, order 1 goes from (1,1,2) to (1,2,1), since a key that moves on puts the
  // faster ones back to 1.
  if (order == 1) {
    if (K3 < N3) ++K3;
    else if (K2 < N2) { ++K2; K3 = 1; }
    else if (K1 < N1) { ++K1; K2 = K3 = 1; }
    else ok = false;
  } else if (order == 2) {
    if (K3 < N3) ++K3;
    else if (K1 < N1) { ++K1; K3 = 1; }
    else if (K2 < N2) { ++K2; K1 = K3 = 1; }
    else ok = false;
  } else {
    if (K1 < N1) ++K1;
    else if (K2 < N2) { ++K2; K1 = 1; }
    else if (K3 < N3) { ++K3; K1 = K2 = 1; }
    else ok = false;
  }
  if (!ok) K1 = K2 = K3 = 0;
  return ok;
}



// Returns the next record of a group: first the rest of a chain, then the next table entry that
// has a record. The position is already moved when a record turns out to be damaged, so it is not
// undone on an error return.
template <class T>
void grec(Member mem, std::string& name, i32& nw, T* rbuf, i32& maxbuf, i32& ierr) {
  Dhscom& d = dhs();
  ierr = 0;
  if (in_is("FORMATTED") || in_is("UNFORMATTED")) return grec_card(mem, name, nw, rbuf, maxbuf, ierr);
  const std::string rn = member_name("GREC73", mem == Member::R ? Member::R : Member::Base);
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM " + rn + ", ERROR FLAG =" + I(6, ierr)); };
  if (!in_is("TORVEN")) {
    ierr = -7308;
    pr("     Impossible file type for operation. " + kind11(in_slot()));
    return err_line();
  }
  std::string nm = fixed_text(name, 8);
  if (P() >= 4) pr("     " + rn + ", IDGR: " + nm);
  i32 ind = 0, k = 0, kind = 0;
  IDGR73(name, ind, k, kind, ierr);
  if (ind == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist. IDGR: " + nm);
    return;
  }
  ierr = 0;
  int s = slot_of(ind);
  i64* h = hw(s);
  i64 A = 0;
  // A pending link is followed without moving the keys. For an entry at 100 linked to 200, which
  // has link 0, the first call returns 100 with 7351, the second 200 with 7352, and the third
  // moves on in the table.
  if (kind == 5 && h[IPSEQ] > 0) {
    A = h[IPSEQ];
  } else {
    if (k >= 2 && h[NWALL] < 1) {
      ierr = 7321;
      if (P() >= 1) pr("     Pointer table is temporary and not completed." + nm);
      return;
    }
    // Entries without a record are skipped silently, so the keys of successive records may have
    // gaps.
    for (;;) {
      if (!advance(h, k)) {
        ierr = 7303;
        // For two keys advance does not touch h[18], so it is cleared here.
        h[18] = 0;
        if (P() >= 1) pr("     End of data group type." + nm);
        return;
      }
      // Same index as key_index, without range tests, because advance keeps the keys inside the
      // table.
      i64 p = k <= 1 ? h[IPTAB] + h[IDSEQ]
                     : (k == 2 ? h[15] * (h[IDSEQ] - 1) + h[IPTAB] + h[17]
                               : h[16] * (h[15] * (h[IDSEQ] - 1) + h[17] - 1) + h[IPTAB] + h[18]);
      A = (h[IATAB] >= 1 || h[IFTAB] > 0) ? entry_read(s, p) : 0;
      if (d.IERR < 0) {
        ierr = -7324;
        pr("     Error reading pointer table.");
        return err_line();
      }
      if (A > 0) break;
    }
  }
  if (kind == 5) {
    i64 l = link_read(s, A);
    h[IPSEQ] = l;
    if (l > 0) ierr = 7351;
    else if (l == 0) ierr = 7352;
  }
  i64 n = nint(record_word1(s, A));
  // Unlike in gres, nw reports the stored length even when it runs past the end of the file.
  if (d.IERR >= 0 && (n < 1 || record_past_end(s, A, n))) {
    nw = static_cast<i32>(std::clamp<i64>(n, INT32_MIN, INT32_MAX));
    ierr = -7356;
    pr("     Record is empty or destroyed. IDGR:" + nm);
    pr("     POINTER:" + I(12, A) + " NWG:" + I(8, nw));
    pr("     NREF:" + I(4, k) + " IREF:" + I(8, h[IDSEQ]) + I(8, h[17]) + I(8, h[18]));
    return err_line();
  }
  if (d.IERR >= 0) {
    if (n > maxbuf) {
      ierr = 7304;
      n = std::max(maxbuf, 0);
    }
    nw = static_cast<i32>(n);
    record_read(s, A, 1, n, rbuf);
  }
  if (d.IERR < 0) {
    ierr = -7325;
    pr("     Error reading addressable results file." + nm + I(4, k) + I(4, kind) + I(8, ind) + I(8, h[IDSEQ]));
    return err_line();
  }
  if constexpr (sizeof(T) == 4) TXCV00(name, h[IFTAB], reinterpret_cast<std::int32_t*>(rbuf), nw);
  // A record of a file opened for reading carries the keys of its place in the table: one
  // that does not was damaged, and a keyed read of the rest of it would set the walk back to
  // another place (a copy of the group would never end).
  const bool read_only = h[IFTAB] >= 1 && h[IFTAB] <= d.NMDF && W(indu_of(h[IFTAB]) + D_LIMIT) < 0;
  if (k >= 1 && k <= 3 && kind != 4 && read_only) {
    int kw[3];
    key_words(kind, k, kw);
    const i64 at[3] = {h[IDSEQ], h[17], h[18]};
    // A key word beyond the words read is passed over here, whereas gres treats it as a mismatch;
    // a short buffer therefore gives 7304 and not -7356.
    for (int i = 0; i < k; ++i)
      if (kw[i] <= nw && nint(rbuf[kw[i] - 1]) != at[i]) {
        ierr = -7356;
        pr("     Record is empty or destroyed. IDGR:" + nm);
        pr("     POINTER:" + I(12, A) + " NWG:" + I(8, nw));
        pr("     NREF:" + I(4, k) + " IREF:" + I(8, h[IDSEQ]) + I(8, h[17]) + I(8, h[18]));
        return err_line();
      }
  }
  if (P() >= 4) {
    std::string l = blanks(mem == Member::R ? 21 : 19) + nm;
    for (int i = 0; i < std::min(nw, 4); ++i) l += plat_E16(rbuf[i]);
    pr(l);
  }
}

}  // namespace

void GRES73(std::string_view name, i32& nw, const i32* iref, i32 nref, float* rbuf, i32 maxbuf, i32& ierr) {
  gres(Member::Base, name, nw, iref, nref, rbuf, maxbuf, ierr);
}
void GRES73_R(std::string_view name, i32& nw, const i32* iref, i32 nref, float* rbuf, i32 maxbuf, i32& ierr) {
  gres(Member::R, name, nw, iref, nref, rbuf, maxbuf, ierr);
}
// The double members use the same files: record_read widens records of 4-byte precision. Packed
// texts stay unconverted in this buffer.
void GRES73_D(std::string_view name, i32& nw, const i32* iref, i32 nref, double* rbuf, i32 maxbuf, i32& ierr) {
  gres(Member::D, name, nw, iref, nref, rbuf, maxbuf, ierr);
}

void GREM73(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, float* rbuf, i32& maxbuf,
            i32& ierr) {
  grem(Member::Base, name, nw, iref, nref, ipos, rbuf, maxbuf, ierr);
}
void GREM73_R(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, float* rbuf, i32& maxbuf,
              i32& ierr) {
  grem(Member::R, name, nw, iref, nref, ipos, rbuf, maxbuf, ierr);
}
void GREM73_D(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, double* rbuf, i32& maxbuf,
              i32& ierr) {
  grem(Member::D, name, nw, iref, nref, ipos, rbuf, maxbuf, ierr);
}

void GREC73(std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr) {
  grec(Member::Base, name, nw, rbuf, maxbuf, ierr);
}
void GREC73_R(std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr) {
  grec(Member::R, name, nw, rbuf, maxbuf, ierr);
}
void GREC73_D(std::string& name, i32& nw, double* rbuf, i32& maxbuf, i32& ierr) {
  grec(Member::D, name, nw, rbuf, maxbuf, ierr);
}

}  // namespace drevel
