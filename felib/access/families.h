// The record families of one precision as one type each, so that a copy loop serves the
// single path (4-byte buffer, _R routines) and the double path (8-byte buffer, _D routines).
// Each family has its own work buffer of 1032 words, kept between calls.
#pragma once

#include <algorithm>

#include "felib/access/access.h"

namespace drevel {

// The single path reads with the base GREC73: a negative first number on a card is always a
// pointer-table definition there, so a file keeps its definition cards (the one PTAB73 writes
// before a double-precision GCOORD group, say) where GREC73_R would take some as data.
struct Single {
  using T = float;
  static T* buf() {
    static T b[1032];
    return b;
  }
  static void grec(std::string& n, i32& nw, T* b, i32& mb, i32& st) { GREC73(n, nw, b, mb, st); }
  static void grem(std::string_view n, i32& nw, const i32* k, i32 nk, i32 p, T* b, i32& mb, i32& st) {
    GREM73_R(n, nw, k, nk, p, b, mb, st);
  }
  static void pres(std::string_view n, i32 nw, const T* b, i32& mb, i32& st) { PRES73_R(n, nw, b, mb, st); }
  static void prem(std::string_view n, i32 nw, const i32* k, i32 nk, i32 p, const T* b, i32& mb, i32& st) {
    PREM73_R(n, nw, k, nk, p, b, mb, st);
  }
};
struct Double {
  using T = double;
  static T* buf() {
    static T b[1032];
    return b;
  }
  static void grec(std::string& n, i32& nw, T* b, i32& mb, i32& st) { GREC73_D(n, nw, b, mb, st); }
  static void grem(std::string_view n, i32& nw, const i32* k, i32 nk, i32 p, T* b, i32& mb, i32& st) {
    GREM73_D(n, nw, k, nk, p, b, mb, st);
  }
  static void pres(std::string_view n, i32 nw, const T* b, i32& mb, i32& st) { PRES73_D(n, nw, b, mb, st); }
  static void prem(std::string_view n, i32 nw, const i32* k, i32 nk, i32 p, const T* b, i32& mb, i32& st) {
    PREM73_D(n, nw, k, nk, p, b, mb, st);
  }
};


// The keys of a record cut by the buffer, for the routines that move its rest: from the words
// as the group's kind places them; a group without keys takes SEQ. ST is IDGR73's status (a
// name of no group counts as one key); KIND the group's record kind.
template <class T>
void cut_record_keys(const std::string& name, const T* rbuf, i32 seq, i32& nkey, i32& kind, i32* iref, i32& st) {
  i32 ind = 0;
  IDGR73(name, ind, nkey, kind, st);
  if (st == 7331) nkey = 1;
  iref[0] = iref[1] = iref[2] = 0;
  if (nkey == 0) {
    iref[0] = seq;
    return;
  }
  for (int k = 0; k < nkey && k < 3; ++k) iref[k] = nint32(rbuf[k + 1]);
  if (kind == 3) iref[0] = nint32(rbuf[2]);
  if (kind == 5 && nkey == 2) iref[1] = nint32(rbuf[5]);
}

// The rest of a record from word IPOS on, in pieces of 1024 words: F's GREM73 from the input,
// its PREM73 to the output. A card reader of kinds 2, 3 and 5 counts the record so far in NW
// (CARD_CHUNKS); a TORVEN input is read again from the first word not written. Returns 0 or
// the failing status, with "GREM73" or "PREM73" in FAILED.
template <class F>
i32 copy_rest(const std::string& name, const i32* iref, i32 nkey, i32 ipos, bool card_chunks, std::string& failed) {
  typename F::T* rbuf = F::buf();
  const bool torven_in = in_is("TORVEN"), torven_out = out_is("TORVEN");
  i32 wst = 0;
  for (i64 guard = 0; guard < 100000000; ++guard) {
    i32 piece = 1024, gnw = 0, gst = 0;
    F::grem(name, gnw, iref, nkey, ipos, rbuf, piece, gst);
    if (gst == 7332) break;
    // A name without a table on a card file is read as its kind says (7309, 7331).
    if (gst == 7309 || gst == 7331) gst = 0;
    if (gst != 0 && gst != 7304) {
      failed = "GREM73";
      return gst;
    }
    const i32 got = std::clamp(card_chunks ? gnw - ipos + 1 : gnw, 0, 1024);
    if (got <= 0) break;
    // A TORVEN record grows to the words read so far; an interface file takes the piece.
    i32 wnw = torven_out ? std::max(gnw, ipos - 1 + got) : got;
    i32 wmb = torven_out ? got : std::max(piece, got);
    F::prem(name, wnw, iref, nkey, ipos, rbuf, wmb, wst);
    if (wst < 0 || (wst != 0 && wst != 7304)) {
      failed = "PREM73";
      return wst;
    }
    if (gst != 7304 && wst != 7304) break;
    ipos += torven_in ? std::clamp(wmb, 1, got) : got;
  }
  return 0;
}

}  // namespace drevel
