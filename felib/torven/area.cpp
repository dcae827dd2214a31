// File areas: 4-byte units and integers of an open MD-file through the page buffers (MARS02,
// MAWS02, MARI02, MAWI02), widths, filling (MDCI02), the record-space chunks (CHNK73) and the
// pointer-table header record (PHED73).
#include <algorithm>
#include <bit>
#include <cstring>

#include "felib/torven/dhs.h"

namespace drevel {

namespace {

std::vector<i64>& scratch_words(std::size_t n) {
  static std::vector<i64> v;
  if (v.size() < n) v.resize(n);
  return v;
}

inline std::uint32_t lo_unit(i64 w) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(w) & 0xffffffffu); }
inline std::uint32_t hi_unit(i64 w) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(w) >> 32); }
inline i64 make_word(std::uint32_t lo, std::uint32_t hi) {
  return static_cast<i64>(static_cast<std::uint64_t>(lo) | (static_cast<std::uint64_t>(hi) << 32));
}

void area_error(const char* r, i64 flag, const char* reason, i64 ifile, i64 ipt, i64 nw) {
  Dhscom& d = dhs();
  d.IERR = flag;
  if (reason) dhs_print(std::string("     ") + reason);
  dhs_print(" *** ERROR RETURN FROM " + std::string(r) + " ***");
  dhs_print("     ERROR FLAG =" + I(5, flag));
  dhs_print("     ENTERING " + std::string(r) + " : IFILE=" + I(4, ifile) + " IPT=" + I(15, ipt) + " NW=" + I(8, nw));
  if (d.IPSWMD > 0) DHTR00(1, 3);
  IWAT00();
}

// The buffer of the resident page that holds all of words t..t+u-1 (1-based) of file k, or 0
// (not resident, or the words cross a page): such a transfer is a copy in place, with the
// buffer's chain and stamp kept as the buffered transfer keeps them. off is word t's place in
// the page (0-based).
[[gnu::always_inline]] inline i64 one_page(i64 k, i64 t, i64 u, i64& off) {
  const Dhscom& d = dhs();
  const i64 nwr = d.NWR;
  if (u < 1 || nwr < 1 || t < 1) return 0;
  if (d.IXHASH < 1 || W(d.IXHASH + 4) < 1) return 0;   // no pool: nothing is resident
  // Runs of transfers stay on one page: the page at the head of the owner's chain first, by
  // its place alone (pages start at multiples of NWR), stamped as resident_page stamps it.
  const i64 owner = owner_of(k), s = sentinel_of_owner(owner), head = W(s + 2);
  if (head > s) {
    const i64* hb = WP(head);   // a buffer's words lie together
    const i64 o = t - 1 - hb[3];
    if (o >= 0 && o <= nwr - u && std::abs(hb[4]) == owner) {
      stamp(head);
      off = o;
      return head;
    }
  }
  const i64 page = (t - 1) / nwr;
  off = t - 1 - page * nwr;
  if (off + u > nwr) return 0;
  return resident_page_found(owner, page * nwr);
}

// After words of buffer b were written in place, up to word last: modified, the written
// extent raised, and the end of a buffered transfer.
[[gnu::always_inline]] inline void written(i64 k, i64 b, i64 last) {
  W(b + 4) = owner_of(k);
  i64& hwm = W(indu_of(k) + D_HWM);
  if (last > hwm) hwm = last;
  pages_touched(owner_of(k));
}

// Reads u words from word t (1-based) of file k into out.
bool read_words(const char* r, i64 k, i64 t, i64 u, i64* out, i64 ifile, i64 ipt, i64 nw) {
  Dhscom& d = dhs();
  i64 indu = indu_of(k);
  i64 mode = W(indu + D_MODE);
  // Compared without a sum: a damaged address near 2^63 must not overflow.
  if (u > W(indu + D_HWM) || t > W(indu + D_HWM) - u + 1) {
    area_error(r, -3, "Attempt to read outside written data.", ifile, ipt, nw);
    return false;
  }
  if (mode > 0) {
    i64 off = 0;
    if (const i64 b = one_page(k, t, u, off)) {
      CPWD00(WP(b + 6 + off), out, u);
      pages_touched(owner_of(k));
      return true;
    }
    i64 a = t;
    if (IBRD02(owner_of(k), u, out, a) < 0) {
      area_error(r, d.IERR == -7 ? -7 : -1, nullptr, ifile, ipt, nw);
      return false;
    }
    return true;
  }
  if (mode < 0) {
    i64 s = -mode;
    if ((t - 1) % s != 0) {
      area_error(r, -5, "Pointer is not a sector boundary on direct transfer.", ifile, ipt, nw);
      return false;
    }
    i64 len = ((u + s - 1) / s) * s;
    std::vector<i64> tmp(static_cast<std::size_t>(len), 0);
    i64 got = 0;
    while (got < u) {
      i64 n = IINP00(indu, len - got, tmp.data() + got, t - 1 + got, indu);
      if (n <= 0) {
        area_error(r, n == -3 ? -3 : -6, n == -3 ? "Attempt to read outside written data."
                                                 : "Error status from direct transfer routine.",
                   ifile, ipt, nw);
        return false;
      }
      got += n;
    }
    std::copy(tmp.begin(), tmp.begin() + u, out);
    return true;
  }
  area_error(r, -2, "Error in input argument.", ifile, ipt, nw);
  return false;
}

bool write_words(const char* r, i64 k, i64 t, i64 u, const i64* in, i64 ifile, i64 ipt, i64 nw) {
  Dhscom& d = dhs();
  i64 indu = indu_of(k);
  i64 lim = W(indu + D_LIMIT);
  if (write_refused(lim, ifile)) {
    IWAT00();
    return false;
  }
  if (t + u - 1 > lim) {
    area_error(r, -4, "Attempt to write outside file limit.", ifile, ipt, nw);
    return false;
  }
  i64 mode = W(indu + D_MODE);
  if (mode > 0) {
    i64 off = 0;
    if (const i64 b = W(indu + D_END) >= 0 ? one_page(k, t, u, off) : 0) {
      CPWD00(in, WP(b + 6 + off), u);
      written(k, b, t + u - 1);
      return true;
    }
    i64 a = t;
    if (IBWT02(owner_of(k), u, in, a) < 0) {
      area_error(r, d.IERR == -7 ? -7 : -1, nullptr, ifile, ipt, nw);
      return false;
    }
    return true;
  }
  if (mode < 0) {
    i64 s = -mode;
    if ((t - 1) % s != 0) {
      area_error(r, -5, "Pointer is not a sector boundary on direct transfer.", ifile, ipt, nw);
      return false;
    }
    i64 len = ((u + s - 1) / s) * s;
    std::vector<i64> tmp(static_cast<std::size_t>(len), 0);
    std::copy(in, in + u, tmp.begin());
    if (IOUT00(indu, len, tmp.data(), t - 1, indu) != len) {
      area_error(r, d.IERR == -7 ? -7 : -6, "Error status from direct transfer routine.", ifile, ipt, nw);
      return false;
    }
    W(indu + D_HWM) = std::max(W(indu + D_HWM), t + u - 1);
    return true;
  }
  area_error(r, -2, "Error in input argument.", ifile, ipt, nw);
  return false;
}

// No file holds 2^52 words: a damaged address or count past that lies outside the file, and
// is refused before the word arithmetic of the transfer could overflow.
constexpr i64 NO_FILE_HOLDS = i64{1} << 52;

bool args_checked(const char* r, i64 ifile, i64 ipt, i64 nw) {
  Dhscom& d = dhs();
  if (d.IPSWMD > 0)
    dhs_print("     ENTERING " + std::string(r) + " : IFILE=" + I(4, ifile) + " IPT=" + I(15, ipt) + " NW=" + I(8, nw));
  if (ifile < 1 || ifile > d.NMDF || nw < 0 || ipt < 1) {
    area_error(r, -2, "Error in input argument.", ifile, ipt, nw);
    return false;
  }
  if (ipt > NO_FILE_HOLDS || nw > NO_FILE_HOLDS) {
    const bool reading = r[2] == 'R';
    area_error(r, reading ? -3 : -4,
               reading ? "Attempt to read outside written data." : "Attempt to write outside file limit.", ifile, ipt,
               nw);
    return false;
  }
  return true;
}

// The arguments of a transfer routine: true when they are good, else the fault is reported.
// Arguments in range with nothing to trace pass at once.
inline bool args_ok(const char* r, i64 ifile, i64 ipt, i64 nw) {
  const Dhscom& d = dhs();
  if (d.IPSWMD <= 0 && ifile >= 1 && ifile <= d.NMDF && nw >= 0 && ipt >= 1 && ipt <= NO_FILE_HOLDS &&
      nw <= NO_FILE_HOLDS)
    return true;
  return args_checked(r, ifile, ipt, nw);
}

bool is_swapped(i64 ifile) { return SWST00(0, ifile) > 0; }

// The buffer of the resident page that holds words t..t+u-1 of file k when 4-byte units can
// move straight between the caller and that buffer: a buffered file, the words within the
// written data for a read and within the file's limit for a write, one page, and a host
// whose words keep their low unit first. 0 sends the transfer the general road (which also
// reports every fault).
[[gnu::always_inline]] inline i64 units_in_place(i64 k, i64 t, i64 u, bool write, i64& off) {
  if constexpr (std::endian::native != std::endian::little) return 0;
  const i64* desc = WP(indu_of(k));   // a descriptor's words lie together
  if (desc[D_MODE] <= 0) return 0;
  if (write) {
    const i64 lim = desc[D_LIMIT];
    if (lim <= 0 || t + u - 1 > lim || desc[D_END] < 0) return 0;
  } else if (u > desc[D_HWM] || t > desc[D_HWM] - u + 1) {
    return 0;
  }
  return one_page(k, t, u, off);
}

// The usual write of MAWS02, units t.. of words t..t+u-1 (ipt >= 1, nw >= 1), done in place
// when the words lie in the page at the head of the file's chain, the file buffered and open
// for writing up to them, on a host whose words keep their low unit first: what
// units_in_place, the copy and written do, in one pass over the descriptor and the buffer.
// False leaves the transfer to them and the general road.
[[gnu::always_inline]] inline bool units_to_head_page(i64 ifile, i64 ipt, i64 nw, const std::int32_t* buf) {
  if constexpr (std::endian::native != std::endian::little) return false;
  Dhscom& d = g_dhscom;
  const i64 t = ((ipt - 1) >> 1) + 1, u = ((nw + ipt) >> 1) - ((ipt - 1) >> 1), last = t + u - 1;
  i64* desc = WP(indu_of(ifile));   // a descriptor's words lie together
  const i64 lim = desc[D_LIMIT];
  if (desc[D_MODE] <= 0 || lim <= 0 || last > lim || desc[D_END] < 0) return false;
  if (d.IXHASH < 1 || W(d.IXHASH + 4) < 1 || d.NWR < 1) return false;
  const i64 owner = owner_of(ifile), head = W(sentinel_of_owner(owner) + 2);
  if (head <= sentinel_of_owner(owner)) return false;
  i64* hb = WP(head);   // a buffer's words lie together
  const i64 o = t - 1 - hb[3];
  if (o < 0 || o > d.NWR - u || std::abs(hb[4]) != owner) return false;
  if (hb[5] != d.IACCL) hb[5] = ++d.IACCL;
  i64* words = hb + 6 + o;
  const i64 hwm = desc[D_HWM], first_half = (ipt - 1) & 1;
  // A half word past the written data is zero, as the general road makes it.
  if (first_half && t > hwm) words[0] = 0;
  if (((first_half + nw) & 1) && last > hwm) words[u - 1] = 0;
  std::memcpy(reinterpret_cast<char*>(words) + 4 * first_half, buf, static_cast<std::size_t>(nw) * 4);
  hb[4] = owner;
  if (last > hwm) desc[D_HWM] = last;
  pages_touched(owner);
  return true;
}

// Unit ipt (1-based) of the file, in buffer b that holds its word at place off of the page.
inline char* unit_at(i64 b, i64 off, i64 ipt) {
  return reinterpret_cast<char*>(WP(b + 6 + off)) + 4 * ((ipt - 1) % 2);
}

}  // namespace

void MARS02(i64 ifile, i64& ipt, i64 nw, std::int32_t* buf) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (!args_ok("MARS02", ifile, ipt, nw) || nw == 0) return;
  i64 t = (ipt - 1) / 2 + 1;
  i64 u = (nw + ipt) / 2 - (ipt - 1) / 2;
  i64 off = 0;
  if (const i64 b = units_in_place(ifile, t, u, false, off)) {
    std::memcpy(buf, unit_at(b, off, ipt), static_cast<std::size_t>(nw) * 4);
    pages_touched(owner_of(ifile));
    ipt += nw;
    if (d.IPSWMD > 0) dhs_print("     LEAVING MARS02 : IPT=" + I(15, ipt));
    return;
  }
  auto& tmp = scratch_words(static_cast<std::size_t>(u));
  if (!read_words("MARS02", ifile, t, u, tmp.data(), ifile, ipt, nw)) return;
  i64 first_half = (ipt - 1) % 2;
  for (i64 i = 0; i < nw; ++i) {
    i64 pos = first_half + i;
    i64 w = tmp[static_cast<std::size_t>(pos / 2)];
    buf[i] = static_cast<std::int32_t>(pos % 2 == 0 ? lo_unit(w) : hi_unit(w));
  }
  ipt += nw;
  if (d.IPSWMD > 0) dhs_print("     LEAVING MARS02 : IPT=" + I(15, ipt));
}

namespace {

// MAWS02 past the head page of its file: ipt >= 1 and nw >= 1 here, the halvings are shifts.
// Apart, so that the usual write saves no registers for it.
[[gnu::noinline]] void maws_general(i64 ifile, i64& ipt, i64 nw, const std::int32_t* buf) {
  Dhscom& d = dhs();
  i64 t = ((ipt - 1) >> 1) + 1;
  i64 u = ((nw + ipt) >> 1) - ((ipt - 1) >> 1);
  i64 indu = indu_of(ifile);
  i64 first_half = (ipt - 1) & 1;
  bool partial_first = first_half == 1, partial_last = (first_half + nw) % 2 == 1;
  i64 hwm = W(indu + D_HWM);
  i64 off = 0;
  if (const i64 b = units_in_place(ifile, t, u, true, off)) {
    // A half word past the written data is zero, as the general road makes it.
    if (partial_first && t > hwm) W(b + 6 + off) = 0;
    if (partial_last && t + u - 1 > hwm) W(b + 6 + off + u - 1) = 0;
    std::memcpy(unit_at(b, off, ipt), buf, static_cast<std::size_t>(nw) * 4);
    written(ifile, b, t + u - 1);
    ipt += nw;
    if (d.IPSWMD > 0) dhs_print("     LEAVING MAWS02 : IPT=" + I(15, ipt) + " IPV=" + I(15, ipt));
    return;
  }
  auto& tmp = scratch_words(static_cast<std::size_t>(u));
  // Words only half covered keep their other half.
  tmp[0] = 0;
  tmp[static_cast<std::size_t>(u - 1)] = 0;
  if (partial_first && t <= hwm && !read_words("MAWS02", ifile, t, 1, &tmp[0], ifile, ipt, nw)) return;
  if (partial_last && t + u - 1 <= hwm &&
      !read_words("MAWS02", ifile, t + u - 1, 1, &tmp[static_cast<std::size_t>(u - 1)], ifile, ipt, nw))
    return;
  for (i64 i = 0; i < nw; ++i) {
    i64 pos = first_half + i;
    i64& w = tmp[static_cast<std::size_t>(pos / 2)];
    std::uint32_t v = static_cast<std::uint32_t>(buf[i]);
    w = pos % 2 == 0 ? make_word(v, hi_unit(w)) : make_word(lo_unit(w), v);
  }
  if (!write_words("MAWS02", ifile, t, u, tmp.data(), ifile, ipt, nw)) return;
  ipt += nw;
  if (d.IPSWMD > 0) dhs_print("     LEAVING MAWS02 : IPT=" + I(15, ipt) + " IPV=" + I(15, ipt));
}

}  // namespace

void MAWS02(i64 ifile, i64& ipt, i64 nw, const std::int32_t* buf) {
  const Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (!args_ok("MAWS02", ifile, ipt, nw) || nw == 0) return;
  if (d.IPSWMD <= 0 && units_to_head_page(ifile, ipt, nw, buf)) {
    ipt += nw;
    return;
  }
  maws_general(ifile, ipt, nw, buf);
}

void MARI02(i64 ifile, i64& ipt, i64 nw, i64* ibuf) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (!args_ok("MARI02", ifile, ipt, nw) || nw == 0) return;
  i64 width = DAIW00(ifile);
  if (width == 1) {
    if (nw > 1024) {
      area_error("MARI02", -9, "Unable to convert integer data.", ifile, ipt, nw);
      return;
    }
    std::int32_t u[1024];
    i64 p = ipt;
    MARS02(ifile, p, nw, u);
    if (d.IERR < 0) return;
    for (i64 i = 0; i < nw; ++i) ibuf[i] = u[i];
    ipt = p;
    return;
  }
  if (width != 2) {
    area_error("MARI02", -1, "Unable to convert integer data.", ifile, ipt, nw);
    return;
  }
  i64 e = std::max<i64>(DAES00(ifile), 1);
  i64 t = e * (ipt - 1) + 1, u = e * nw;
  if (e == 1) {
    if (!read_words("MARI02", ifile, t, u, ibuf, ifile, ipt, nw)) return;
  } else {
    auto& tmp = scratch_words(static_cast<std::size_t>(u));
    if (!read_words("MARI02", ifile, t, u, tmp.data(), ifile, ipt, nw)) return;
    for (i64 i = 0; i < nw; ++i) ibuf[i] = tmp[static_cast<std::size_t>(i * e)];
  }
  // The 4-byte swap of a swapped file's reads leaves the halves of 8-byte integers crossed.
  if (is_swapped(ifile))
    for (i64 i = 0; i < nw; ++i) ibuf[i] = make_word(hi_unit(ibuf[i]), lo_unit(ibuf[i]));
  ipt += nw;
}

void keep_integer_page(i64 ifile, i64 ipt) {
  Dhscom& d = dhs();
  if (d.IERR < 0 || ifile < 1 || ifile > d.NMDF || ipt < 1 || W(indu_of(ifile) + D_MODE) <= 0) return;
  const i64 width = DAIW00(ifile);
  if (width == 1) return keep_page(owner_of(ifile), (ipt - 1) / 2);
  if (width == 2) keep_page(owner_of(ifile), std::max<i64>(DAES00(ifile), 1) * (ipt - 1));
}

void MAWI02(i64 ifile, i64& ipt, i64 nw, const i64* ibuf) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (!args_ok("MAWI02", ifile, ipt, nw) || nw == 0) return;
  i64 width = DAIW00(ifile);
  if (width == 1) {
    if (nw > 1024) {
      area_error("MAWI02", -9, "Unable to convert integer data.", ifile, ipt, nw);
      return;
    }
    std::int32_t u[1024];
    for (i64 i = 0; i < nw; ++i) u[i] = static_cast<std::int32_t>(lo_unit(ibuf[i]));
    MAWS02(ifile, ipt, nw, u);
    return;
  }
  if (width != 2) {
    area_error("MAWI02", -8, "Error in file control information.", ifile, ipt, nw);
    return;
  }
  if (nw > 9999 && d.IPSWMD >= 0)
    dhs_print("     Large MD transfer:  IFILE=" + I(4, ifile) + "  IPT=" + I(12, ipt) + "  NW=" + I(12, nw));
  i64 e = std::max<i64>(DAES00(ifile), 1);
  i64 t = e * (ipt - 1) + 1, u = e * nw;
  if (e == 1) {
    if (!write_words("MAWI02", ifile, t, u, ibuf, ifile, ipt, nw)) return;
  } else {
    auto& tmp = scratch_words(static_cast<std::size_t>(u));
    std::fill(tmp.begin(), tmp.begin() + u, 0);
    for (i64 i = 0; i < nw; ++i) tmp[static_cast<std::size_t>(i * e)] = ibuf[i];
    if (!write_words("MAWI02", ifile, t, u, tmp.data(), ifile, ipt, nw)) return;
  }
  ipt += nw;
}

namespace {

// The integer width of MD-file ifile (the thousands of its area word); 0 and flag -1 for a
// file number out of range.
i64 integer_width(const char* r, i64 ifile) {
  Dhscom& d = dhs();
  if (ifile > d.NMDF || ifile < 1) {
    d.IERR = -1;
    dhs_print(" *** ERROR RETURN FROM " + std::string(r) + " ***");
    dhs_print("     ERROR FLAG =" + I(3, -1));
    return 0;
  }
  return W(indu_of(ifile) + D_AREA) / 1000;
}

}  // namespace

i64 DAIW00(i64 ifile) { return integer_width("DAIW00", ifile); }

i64 MDIP02(i64 ifile) {
  if (dhs().IERR < 0) return 0;
  return integer_width("MDIP02", ifile);
}

void MDCI02(i64 ifile, i64& ip, i64 nw, i64 value) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  if (d.IPSWMD >= 3)
    dhs_print("     ENTERING MDCI02 : IFILE=" + I(4, ifile) + " IP=" + I(12, ip) + " NW=" + I(12, nw) + " I =" + I(12, value));
  i64 s = std::abs(NWSI02(ifile));
  i64 piece = s > 1024 || s < 1 ? 1024 : (1024 / s) * s;
  std::vector<i64> buf(static_cast<std::size_t>(piece), value);
  i64 left = nw;
  while (left > 0 && d.IERR >= 0) {
    i64 n = std::min(left, piece);
    MAWI02(ifile, ip, n, buf.data());
    left -= n;
  }
  if (d.IERR < 0) {
    d.IERR = -1;
    dhs_print(" *** ERROR RETURN FROM MDCI02 ***");
    dhs_print("     ERROR FLAG =" + I(3, -1));
  }
  if (d.IPSWMD >= 3) dhs_print("     LEAVING MDCI02 : IP=" + I(12, ip));
}

void ARUS00(i64 from, i64 to, i64 n) {
  static i64 pos[64], neg[64];
  if (from == to) return;
  auto slot = [](i64 o) {
    i64 k = std::abs(o) / DESC_LEN;
    return static_cast<std::size_t>(std::min<i64>(k, 63));
  };
  if (from > 0) pos[slot(from)] -= n;
  if (from < 0) neg[slot(from)] -= n;
  if (to > 0) pos[slot(to)] += n;
  if (to < 0) neg[slot(to)] += n;
}

// ---------------------------------------------------------------------------------------------
// CHNK73: record space for the single-precision writers, in chunks per first key.

namespace {
struct Chunks {
  std::string owner;
  i64 file = 0;
  i64 nwc = 0;
  i64 highest = 0;
  i64 next[51] = {0};
  i64 left[51] = {0};
};
Chunks& chunks() {
  static Chunks c;
  return c;
}

bool chunk_status(std::string_view name, i64 ifile, i64 nw, std::int32_t& istat) {
  Dhscom& d = dhs();
  if (d.IERR >= 0) return true;
  if (d.IERR == -319) {
    istat = -7319;
    dhs_print("     Writing is not allowed on this file.");
    d.IERR = 0;
    return false;
  }
  istat = -7318;
  dhs_print(" *** ERROR CHNK73, FLAG=" + I(6, -7318) + " DHS ERROR FLAG=" + I(6, d.IERR) + " " +
            std::string(name) + I(6, ifile) + I(10, nw));
  dhs_print("     Error in allocation of result file record.");
  return false;
}

// Gives back the whole allocation granules among units a .. a+n-1 (space is accounted in
// granules, so a part of one stays allocated).
void release_units(i64 file, i64 a, i64 n) {
  if (n <= 0) return;
  i64 f = std::max<i64>(DAGR00(file), 1);
  i64 last = a + n - 1;
  i64 first_whole = a % 2 == 1 ? (a - 1) / 2 + 1 : (a - 1) / 2 + 2;
  i64 end_whole = last % 2 == 0 ? last / 2 + 1 : (last + 1) / 2;   // exclusive
  i64 start = ((first_whole - 1 + f - 1) / f) * f + 1;
  i64 stop = ((end_whole - 1) / f) * f + 1;
  if (stop > start) {
    REMS03(file, 2 * start - 1, 2 * (stop - start));
    if (dhs().IERR > 0) dhs().IERR = 0;
  }
}

bool new_chunk(std::string_view name, i64 c, std::int32_t& istat) {
  Chunks& k = chunks();
  i64 f = k.file;
  i64 a = IAMS03(f, k.nwc);
  if (!chunk_status(name, k.file, k.nwc, istat)) return false;
  i64 left = k.nwc;
  i64 r = a % k.nwc;
  if (r >= 2) {
    // End the chunk on a sector boundary.
    i64 cut = r - 1;
    left -= cut;
    release_units(k.file, a + left, cut);
  }
  k.next[c] = a;
  k.left[c] = left;
  return true;
}
}  // namespace

void CHNK73(std::string_view name, i64 iref, i64 ifile, i64& iaddr, i64 nw, std::int32_t& istat) {
  Chunks& k = chunks();
  istat = 0;
  if (ifile == 0) {
    if (k.file > 0)
      for (int c = 1; c <= 50; ++c)
        if (k.left[c] > 0) release_units(k.file, k.next[c], k.left[c]);
    k = Chunks();
    return;
  }
  if (ifile > 0 && k.file == 0) {
    k.owner = trim_right(name);
    k.file = ifile;
    i64 nwr = 0;
    IDHS00("NWR", nwr, 2);
    k.nwc = 2 * nwr;
    k.highest = 0;
  }
  if (ifile == k.file) {
    if (iref > k.highest) {
      for (i64 c = k.highest + 1; c <= std::min<i64>(iref, 50); ++c)
        if (!new_chunk(name, c, istat)) return;
      k.highest = iref;
    }
    if (nw <= 0) return;
    if (nw >= k.nwc) {
      i64 f = ifile;
      iaddr = IAMS03(f, nw);
      chunk_status(name, ifile, nw, istat);
      return;
    }
    i64 c = k.highest <= 50 ? iref : (iref * 50 - 50) / k.highest + 1;
    c = std::clamp<i64>(c, 1, 50);
    i64 take = 2 * ((nw + 1) / 2);
    while (k.left[c] < take)
      if (!new_chunk(name, c, istat)) return;
    iaddr = k.next[c];
    k.next[c] += take;
    k.left[c] -= take;
    return;
  }
  if (nw <= 0) return;
  i64 f = ifile;
  iaddr = IAMS03(f, nw);
  chunk_status(name, ifile, nw, istat);
}

// ---------------------------------------------------------------------------------------------
// Record space of the record writers, packed: every record takes the words it needs, one after
// another in sectors taken from the file's allocator (which hands out whole sectors only), so
// that a file holds its records and not a sector for each.

namespace {
struct PackRun {
  i64 next = 0;  // next free word of the current sectors, 0 = none
  i64 end = 0;   // first word after them
};
PackRun g_pack[64];

PackRun* pack_run(i64 file) {
  return file >= 1 && file < 64 ? &g_pack[file] : nullptr;
}

// pack_words when the words do not fit the rest of the current sectors: new sectors.
i64 pack_words_new(PackRun* r, i64 file, i64 n, i64 align) {
  const i64 nwr = std::max<i64>(std::abs(NWSI02(file)), 1);
  const i64 sectors = n / nwr + (n % nwr != 0 ? 1 : 0);
  // A request past the largest pointer is one the allocator refuses with its own report.
  const i64 units = sectors > INT64_MAX / 2 / nwr ? INT64_MAX : 2 * sectors * nwr;
  i64 f = file;
  const i64 a = IAMS03(f, units);
  if (dhs().IERR < 0 || a < 1) return 0;
  const i64 w = (a + 1) / 2;
  i64 start = w;
  // Sectors right behind the current ones: the record may begin in the rest of those.
  if (r->next > 0 && w == r->end) {
    const i64 pad = align == 1 ? 0 : (align - (r->next - 1) % align) % align;
    start = r->next + pad;
  }
  r->next = start + n;
  r->end = w + sectors * nwr;
  return start;
}

// n words at a word address with (w - 1) % align == 0; 0 when the allocator fails (the DHS
// flag tells why) or the file has no run.
inline i64 pack_words(i64 file, i64 n, i64 align) {
  PackRun* r = pack_run(file);
  if (!r || n < 1) return 0;
  if (r->next > 0) {
    const i64 pad = align == 1 ? 0 : (align - (r->next - 1) % align) % align;
    if (r->end - r->next - pad >= n) {
      const i64 w = r->next + pad;
      r->next = w + n;
      return w;
    }
  }
  return pack_words_new(r, file, n, align);
}
}  // namespace

i64 pack_record_units(i64 file, i64 nunits) {
  const i64 w = pack_words(file, nunits / 2 + nunits % 2, 1);
  return w > 0 ? 2 * w - 1 : 0;
}

i64 pack_record_values(i64 file, i64 nvalues) {
  const i64 prec = std::max<i64>(MDPR02(file), 1);
  const i64 w = pack_words(file, nvalues > INT64_MAX / prec ? INT64_MAX : prec * nvalues, prec);
  return w > 0 ? (w - 1) / prec + 1 : 0;
}

i64 pack_record_ints(i64 file, i64 nints) {
  // Integers of width 2 are words; other files take their space from the allocator.
  if (DAIW00(file) != 2 || std::max<i64>(DAES00(file), 1) != 1) {
    i64 f = file;
    return IAMI03(f, nints);
  }
  return pack_words(file, nints, 1);
}

void release_ints(i64 file, i64 ip, i64 n) {
  if (n < 1 || ip < 1) return;
  if (DAIW00(file) != 2 || std::max<i64>(DAES00(file), 1) != 1) {
    REMI03(file, ip, n);
    return;
  }
  release_units(file, 2 * ip - 1, 2 * n);
}

void pack_reset(i64 file) {
  PackRun* r = pack_run(file);
  if (!r) return;
  // The whole sectors after the last record go back to the file.
  if (r->next > 0 && r->end > r->next && dhs().IERR >= 0) release_units(file, 2 * r->next - 1, 2 * (r->end - r->next));
  *r = PackRun();
}

void pack_forget(i64 file) {
  if (PackRun* r = pack_run(file)) *r = PackRun();
}

void pack_forget_all() {
  for (PackRun& r : g_pack) r = PackRun();
}

void release_record(i64 file, bool values, i64 addr, i64 n) {
  if (n < 1 || addr < 1) return;
  if (!values) return release_units(file, addr, n);
  const i64 prec = std::max<i64>(MDPR02(file), 1);
  // Values of prec words each, at element address addr: the words (addr-1)*prec+1 on.
  release_units(file, 2 * ((addr - 1) * prec + 1) - 1, 2 * n * prec);
}

// ---------------------------------------------------------------------------------------------
// PHED73: the header record in front of a pointer table.

void PHED73(std::string_view idgr, i64 ind, std::int32_t nref, i64* hdr, std::int32_t& ierr,
            const PhedContext& ctx) {
  Dhscom& d = dhs();
  ierr = 0;
  auto end_error = [&](std::int32_t st) {
    ierr = st;
    dhs_print(" *** ERROR RETURN FROM PHED73, ERROR FLAG =" + I(6, st));
  };
  auto corrupted = [&]() {
    dhs_print("     Pointer table is empty or corrupted, IDGR:" + trim_right(idgr));
    const char* lab[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
    for (int i = 0; i < 8; ++i) dhs_print("         " + std::string(lab[i]) + I(10, hdr[i + 1]));
    end_error(-7337);
  };
  if (!ctx.torven_base) {
    dhs_print("     Impossible file type.");
    return end_error(-7308);
  }
  i64 iftab = hdr[6];
  i64 width = iftab > 0 ? MDIP02(iftab) : 0;
  std::int32_t name[22] = {0};
  i64 nw = 0, F = 0;
  std::string want = trim_right(idgr);
  if (hdr[10] >= 1 && iftab > 0) {
    i64 words[32] = {0};
    i64 p = hdr[10];
    if (width == 1) {
      std::int32_t u[32];
      MARS02(iftab, p, 6, u);
      for (int i = 0; i < 6; ++i) words[i] = u[i];
      if (d.IERR >= 0) {
        nw = std::clamp<i64>(u[0] % 256, 0, 21);
        if (nw + 1 > 6) {
          p = hdr[10] + 6;
          MARS02(iftab, p, nw + 1 - 6, u + 6);
          for (i64 i = 6; i < nw + 1; ++i) words[i] = u[i];
        }
        for (i64 i = 0; i < std::min<i64>(nw, 22); ++i) name[i] = static_cast<std::int32_t>(words[i]);
      }
    } else {
      MARI02(iftab, p, 6, words);
      if (d.IERR >= 0) {
        nw = std::clamp<i64>(lo_unit(words[0]) % 256, 0, 21);
        if (nw + 1 > 6) {
          p = hdr[10] + 6;
          MARI02(iftab, p, nw + 1 - 6, words + 6);
        }
        for (i64 i = 0; i < nw; ++i) {
          i64 wd = words[i / 2];
          name[i] = static_cast<std::int32_t>(i % 2 == 0 ? lo_unit(wd) : hi_unit(wd));
        }
      }
    }
    if (d.IERR < 0) {
      dhs_print("     Error reading from to pointer table.");
      return end_error(-7324);
    }
    BYSW00(iftab, name, nw);
    i64 nch = 0, nwd = 0;
    std::string got = trim_right(unpack_text(name, nw, nch, nwd));
    if (got.empty() || got != want) return corrupted();
    F = words[nw];
  } else {
    if (want.empty()) return corrupted();
    i64 nch = 0;
    nw = pack_text(std::string_view(idgr).substr(0, std::min<std::size_t>(idgr.size(), 80)), name, nch);
  }
  auto on_file = [&]() { return hdr[1] == 0 && iftab > 0 && hdr[10] > 0; };
  auto put = [&](i64 pos, i64 v) {
    i64 p = hdr[10] + nw + pos;
    MAWI02(iftab, p, 1, &v);
  };
  i64 entries = -1;
  if (nref <= 1) {
    if (on_file()) {
      if (F != 5) {
        dhs_print("     Error in pointer table header on file.");
        d.IERR = 0;
        return end_error(-7399);
      }
      put(3, hdr[3]);
    } else if (iftab > 0 && hdr[10] == 0) {
      F = 5;
      entries = hdr[4];
    }
  } else if (nref == 2) {
    if (hdr[4] < 0) return corrupted();
    if (on_file()) {
      if (F == 5) put(3, hdr[3] * 100000 + hdr[13]);
      else {
        put(3, hdr[3]);
        put(5, hdr[13]);
      }
    } else if (iftab > 0 && hdr[10] == 0) {
      F = (hdr[4] < 21474 && hdr[15] < 100000) ? 5 : 7;
      if (ctx.print_level >= 1)
        dhs_print("     Pointer table for " + want + (F == 5 ? " in compatible form on file." : " in expanded format on file."));
      entries = hdr[4] * hdr[15];
    }
  } else if (nref == 3) {
    if (hdr[4] < 0) return corrupted();
    if (on_file()) {
      if (F == 5) put(3, hdr[3] * 1000000 + hdr[13] * 1000 + hdr[14]);
      else {
        put(3, hdr[3]);
        put(5, hdr[13]);
        put(7, hdr[14]);
      }
    } else if (iftab > 0 && hdr[10] == 0) {
      F = (hdr[4] < 2148 && hdr[15] < 1000 && hdr[16] < 1000) ? 5 : 9;
      if ((F == 5 && ctx.print_level >= 1) || (F == 9 && ctx.print_level >= -1))
        dhs_print("     Pointer table for " + want + (F == 5 ? " in compatible form on file." : " in expanded format on file."));
      entries = hdr[4] * hdr[15] * hdr[16];
    }
  }
  if (entries >= 0) {
    i64 f = iftab;
    // Packed with the records: a table takes its own space, not a sector of its own.
    i64 a = pack_record_ints(f, nw + F + 1 + entries);
    if (d.IERR < 0 || a < 1) {
      if (d.IERR >= 0) d.IERR = -1;
      if (d.IERR == -319) {
        d.IERR = 0;
        dhs_print("     Writing is not allowed on this file.");
        return end_error(-7319);
      }
      dhs_print(" *** ERROR PHED73, FLAG=" + I(6, -7313) + " DHS ERROR FLAG=" + I(6, d.IERR));
      dhs_print("     Error in allocation of pointer table." + I(8, ind) + I(8, hdr[1]) + I(8, hdr[2]) + I(8, hdr[3]));
      return end_error(-7313);
    }
    hdr[10] = a;
    if (hdr[2] == 0 || nref <= 1) hdr[2] = a + nw + (nref <= 1 ? 5 : F);
    i64 nrtab = hdr[7] >= 100 && hdr[7] <= 199 ? hdr[7] - 100 : hdr[7];
    std::vector<i64> ints(static_cast<std::size_t>(F), 0);
    ints[0] = F;
    ints[1] = nrtab;
    ints[2] = hdr[2];
    if (F == 5 && nref <= 1) {
      ints[3] = hdr[3];
      ints[4] = hdr[4];
    } else if (F == 5 && nref == 2) {
      ints[3] = hdr[3] * 100000 + hdr[13];
      ints[4] = hdr[4] * 100000 + hdr[15];
    } else if (F == 5) {
      ints[3] = hdr[3] * 1000000 + hdr[13] * 1000 + hdr[14];
      ints[4] = hdr[4] * 1000000 + hdr[15] * 1000 + hdr[16];
    } else {
      ints[3] = hdr[3];
      ints[4] = hdr[4];
      ints[5] = hdr[13];
      ints[6] = hdr[15];
      if (F == 9) {
        ints[7] = hdr[14];
        ints[8] = hdr[16];
      }
    }
    i64 p = a;
    if (width == 1) {
      MAWS02(f, p, nw, name);
      MAWI02(f, p, F, ints.data());
    } else {
      std::vector<i64> all(static_cast<std::size_t>(nw + F), 0);
      for (i64 i = 0; i < nw; ++i) {
        i64& wd = all[static_cast<std::size_t>(i / 2)];
        std::uint32_t v = static_cast<std::uint32_t>(name[i]);
        wd = i % 2 == 0 ? make_word(v, hi_unit(wd)) : make_word(lo_unit(wd), v);
      }
      std::copy(ints.begin(), ints.end(), all.begin() + nw);
      MAWI02(f, p, nw + F, all.data());
    }
  }
  if (d.IERR == -219) {
    d.IERR = 0;
    dhs_print("     Writing is not allowed on this file.");
    return end_error(-7319);
  }
  if (d.IERR < 0) {
    dhs_print("     Error writing to pointer table.");
    return end_error(-7314);
  }
}

}  // namespace drevel
