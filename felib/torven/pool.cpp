// The page-buffer pool: layout (BUOP01), hash look-up (IBTS02), buffer choice with least-
// recently-used replacement (IBGT02), buffered reads and writes (IBRD02, IBWT02), flush,
// close and check (FLSH02, CLOS02, HCHK02) and the extended buffer area (EXAL00, EXFR00).
//
// A hash slot holds the first buffer of its bucket; further buffers of the bucket are chained
// through a side table, so a look-up never walks a file's page list.
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "felib/torven/dhs.h"

namespace drevel {

namespace {

i64 H() { return dhs().IXHASH; }   // hashing-table record: free-list sentinel too

i64 ord(i64 b) {
  Dhscom& d = dhs();
  if (d.n_ext > 0 && b >= d.first_ext) return d.n_static + (b - d.first_ext) / (d.NWR + 5);
  return (b - d.first_static) / (d.NWR + 5);
}

i64 slot_index(i64 key, i64 owner) {
  i64 p = W(H() + 4);
  i64 s = (key + owner) % p;
  if (s < 0) s += p;
  return H() + 6 + s;
}

i64 lookup(i64 owner, i64 key) {
  Dhscom& d = dhs();
  i64 c = W(slot_index(key, owner));
  while (c > 0) {
    if (W(c + 3) == key && std::abs(W(c + 4)) == owner) return c;
    c = d.hnext[static_cast<std::size_t>(ord(c))];
  }
  return 0;
}

// Removes b from its bucket; false when the bucket does not hold it.
bool hash_remove(i64 b) {
  Dhscom& d = dhs();
  i64 s = slot_index(W(b + 3), std::abs(W(b + 4)));
  i64 c = W(s);
  i64 prev = 0;
  while (c > 0) {
    if (c == b) {
      i64 nx = d.hnext[static_cast<std::size_t>(ord(c))];
      if (prev == 0) W(s) = nx;
      else d.hnext[static_cast<std::size_t>(ord(prev))] = nx;
      d.hnext[static_cast<std::size_t>(ord(c))] = 0;
      return true;
    }
    prev = c;
    c = d.hnext[static_cast<std::size_t>(ord(c))];
  }
  return false;
}

bool is_prime(i64 n) {
  i64 lim = static_cast<i64>(std::llround(std::sqrt(static_cast<double>(n)))) + 1;
  for (i64 q = 3; q <= lim; q += 2)
    if (n % q == 0) return false;
  return true;
}

void io_error_lines(const char* routine, i64 ifile, i64 nw, i64 iadr, i64 flag) {
  std::string r(routine);
  dhs_print((r == "IBWT02" ? "     Input arguments: INDX=" : "     INPUT ARGUMENTS : INDX=") + I(8, ifile) +
            " NW=" + I(10, nw) + " IP=" + I(15, iadr));
  dhs_print("     ERROR FLAG =" + I(5, flag));
  dhs_print(" *** ERROR RETURN FROM " + r + " ***");
  IOSY00();
}

void disk_full_line(i64 ifile, i64 addr, i64 len) {
  Dhscom& d = dhs();
  double gb = static_cast<double>(((d.NWR + addr) / 1024 + 1) * d.NBYIN) / 1048576.0;
  char g[32];
  std::snprintf(g, sizeof g, "%8.3f", gb);
  std::string line = "      *** Error writing to file" + I(3, ifile / DESC_LEN) + " at pointer" + I(20, addr) +
                     " length" + I(10, len) + " file size" + g + "GB";
  PRER00(line, static_cast<i64>(line.size()));
}

// LASY: write the least recently used modified page of the file (transfers are synchronous,
// so the write-behind finishes at once).
void write_behind(i64 owner) {
  Dhscom& d = dhs();
  if (!d.LASY) return;
  i64 s = sentinel_of_owner(owner);
  i64 t = W(s + 1);
  if (t <= s || W(t + 4) <= 0) return;
  i64 indu = owner - 18;
  if (IOUT00(indu, d.NWR, WP(t + 6), W(t + 3), indu) == d.NWR) W(t + 4) = -owner;
}

// Pages written out together: a modified page that leaves the pool (or is flushed) takes the
// modified pages of its file next to it along, in one transfer of up to kClusterPages pages.
// The system takes a large write in far fewer, larger cache pages than a write for each page,
// and the file's sync is quicker for it. A page leaving the pool spares the pages used lately
// (within the last eighth of the pool's page switches, at least the last two): a page being
// filled now would soon be written again. What the file holds in the end does not change.
constexpr i64 kClusterPages = 32;
std::vector<i64> g_cluster;   // the pages of a run, gathered for the transfer

// The run of modified pages of owner o around buffer b (modified, of o), first page and count;
// with spare_recent the pages used lately are left out.
void modified_run(i64 b, i64 o, bool spare_recent, i64& first, i64& n) {
  const Dhscom& d = dhs();
  const i64 recent = d.IACCL - std::max<i64>(2, d.NBUF / 8);
  const auto takes = [&](i64 q) {
    if (q < 0) return false;
    const i64 c = lookup(o, q);
    return c > 0 && W(c + 4) == o && !(spare_recent && W(c + 5) > recent);
  };
  first = W(b + 3);
  n = 1;
  while (n < kClusterPages && takes(first - d.NWR)) {
    first -= d.NWR;
    ++n;
  }
  while (n < kClusterPages && takes(first + n * d.NWR)) ++n;
}

// Writes modified buffer b and, when they form a run with it, its modified neighbours (see
// kClusterPages); each written page is marked clean. The words IOUT00 wrote against the words
// asked for: a failed transfer leaves every page modified, so nothing is lost.
bool write_modified(i64 b, bool spare_recent, i64& iadr, i64& asked, i64& wrote) {
  Dhscom& d = dhs();
  const i64 o = W(b + 4), indu = o - 18;
  i64 first = W(b + 3), n = 1;
  if (d.NWR > 0) modified_run(b, o, spare_recent, first, n);
  iadr = first;
  asked = n * d.NWR;
  if (n == 1) {
    wrote = IOUT00(indu, d.NWR, WP(b + 6), first, indu);
    if (wrote != d.NWR) return false;
    W(b + 4) = -o;
    return true;
  }
  if (static_cast<i64>(g_cluster.size()) < asked) g_cluster.resize(static_cast<std::size_t>(kClusterPages * d.NWR));
  for (i64 k = 0; k < n; ++k) CPWD00(WP(lookup(o, first + k * d.NWR) + 6), g_cluster.data() + k * d.NWR, d.NWR);
  wrote = IOUT00(indu, asked, g_cluster.data(), first, indu);
  if (wrote != asked) return false;
  for (i64 k = 0; k < n; ++k) W(lookup(o, first + k * d.NWR) + 4) = -o;
  return true;
}

}  // namespace

i64 buffer_count() { return dhs().NBUF; }

i64 resident_page_found(i64 owner, i64 p) {
  const i64 s = sentinel_of_owner(owner);
  const i64 b = lookup(owner, p);
  if (b <= 0) return 0;
  if (W(s + 2) != b) {
    chain_unlink(b);
    chain_link_head(s, b);
  }
  stamp(b);
  return b;
}

void pages_touched(i64 owner) { write_behind(owner); }

namespace {

i64 keep_limit() {
  const Dhscom& d = dhs();
  if (d.IPSWMD < -3 || d.NBUF < 64 || static_cast<i64>(d.kept.size()) != d.NBUF) return 0;
  return d.NBUF - d.NBUF / 8;
}

bool is_kept(i64 b) {
  const Dhscom& d = dhs();
  const i64 o = ord(b);
  return o >= 0 && o < static_cast<i64>(d.kept.size()) && d.kept[static_cast<std::size_t>(o)];
}

void unkeep(i64 b) {
  Dhscom& d = dhs();
  if (!is_kept(b)) return;
  d.kept[static_cast<std::size_t>(ord(b))] = 0;
  --d.n_kept;
}

// The buffer to replace in chain s whose least recently used buffer is b: kept pages from the
// tail on are moved to the head as if just used (each once), and the first other buffer goes.
i64 pass_kept(i64 s, i64 b) {
  Dhscom& d = dhs();
  i64 t = b;
  for (i64 n = 0; t > s && is_kept(t) && n < d.n_kept; ++n) {
    const i64 prev = W(t + 1);
    chain_unlink(t);
    chain_link_head(s, t);
    stamp(t);
    t = prev;
  }
  if (t <= s || is_kept(t)) t = W(s + 1);   // every buffer of the chain is kept
  return t > s ? t : b;
}

}  // namespace

void keep_page(i64 owner, i64 a) {
  Dhscom& d = dhs();
  if (d.n_kept >= keep_limit() || d.IXHASH < 1 || W(d.IXHASH + 4) < 1 || d.NWR < 1 || a < 0) return;
  const i64 b = lookup(owner, a - a % d.NWR);
  if (b <= 0 || is_kept(b)) return;
  d.kept[static_cast<std::size_t>(ord(b))] = 1;
  ++d.n_kept;
}


void chain_unlink(i64 b) {
  i64 p = W(b + 1), n = W(b + 2);
  W(p + 2) = n;
  W(n + 1) = p;
  W(b + 1) = W(b + 2) = 0;
}

void chain_link_head(i64 s, i64 b) {
  i64 h = W(s + 2);
  W(b + 1) = s;
  W(b + 2) = h;
  W(h + 1) = b;
  W(s + 2) = b;
}

void hash_enter(i64 b) {
  Dhscom& d = dhs();
  i64 s = slot_index(W(b + 3), std::abs(W(b + 4)));
  d.hnext[static_cast<std::size_t>(ord(b))] = W(s);
  W(s) = b;
}

void CPWD00(const i64* src, i64* dst, i64 n) {
  if (n > 0) std::copy(src, src + n, dst);
}

i64 EXAL00(i64 size_bytes, i64*& mem) {
  void* p = ::mmap(nullptr, static_cast<std::size_t>(size_bytes), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    mem = nullptr;
    return 0;
  }
  mem = static_cast<i64*>(p);
  // The area is addressed by indexes after the work array (a positive word distance).
  return (DHS_CAPACITY + 1) * 8;
}

void EXFR00(i64* mem, i64 size_bytes) {
  if (mem) ::munmap(mem, static_cast<std::size_t>(size_bytes));
}

void BUOP01() {
  Dhscom& d = dhs();
  if (d.IPSWAL > 1) dhs_print("     ENTERING BUOP01");
  const i64 L = d.NWR + 5;
  if (!d.ext_tried) {
    d.ext_tried = true;
    i64 setting = memory_setting("DHSBUF");
    i64 extlen = d.LENEXT;
    if (setting > 0) {
      extlen = std::max(setting / d.NBYIN, d.LENEXT);
      d.LENEXT = extlen;
    }
    if (extlen > d.NWR) {
      i64 bytes = d.NBYIN * extlen;
      i64* mem = nullptr;
      i64 off = EXAL00(bytes, mem);
      if (mem && off > 0 && bytes / 8 - 3 >= L) {
        d.ext = mem;
        d.ext_bytes = bytes;
        d.ext_base = off / 8;
      } else {
        if (mem) EXFR00(mem, bytes);
        dhs_print("   * WARNING FROM BUOP01 *");
        dhs_print(" EXTENDED BUFFER AREA NOT ALLOCATED.");
        if (mem) dhs_print("     REQUESTED BYTES:" + I(10, bytes) + "  GRANTED BYTES:" + I(10, 0));
      }
    }
  }
  i64 E = 0;
  if (d.ext) {
    E = (d.ext_bytes / 8 - 3) / L;
    if (E <= 2) E = 0;
  }
  i64 dd = d.NEXT;
  i64 m = (d.LENGT - (dd + 3) - 3 * E - 199) / (d.NWR + 8);
  if (m < 3) {
    d.IERR = -5;
    dhs_print("     Insufficient buffer area: LENGTH=" + I(10, d.LENGT) + " NEXT=" + I(10, dd + 3) +
              " LNGTBF=" + I(10, L));
    dhs_print(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG =" + I(5, -5));
    return;
  }
  i64 o = 3 * (m + E);
  if (o % 2 == 0) ++o;
  i64 p = o + 2;
  while (!is_prime(p)) p += 2;
  d.IXHASH = dd + 2;
  i64 h = d.IXHASH;
  W(h + 1) = h;
  W(h + 2) = h;
  W(h + 4) = p;
  for (i64 s = 0; s < p; ++s) W(h + 6 + s) = 0;
  if (d.IPSWAL >= 0)
    dhs_print(" HASHING TABLE WITH" + I(8, p) + " ENTRIES AT INDEX" + I(8, h + 6));
  i64 b0 = dd + p + 7;
  d.NEXT = b0;
  i64 nstat = (d.LENGT - (dd + p + 5) - 199) / L;
  d.first_static = b0;
  d.n_static = nstat;
  d.first_ext = d.ext ? d.ext_base + 2 : 0;
  d.n_ext = E;
  W(h + 3) = d.first_ext;
  d.hnext.assign(static_cast<std::size_t>(nstat + E), 0);
  d.kept.assign(static_cast<std::size_t>(nstat + E), 0);
  d.n_kept = 0;
  auto lay = [&](i64 first, i64 n) {
    for (i64 i = 0; i < n; ++i) {
      i64 b = first + i * L;
      W(b + 3) = W(b + 4) = W(b + 5) = 0;
      W(b + 1) = W(h + 1);   // append at the tail of the free list
      W(b + 2) = h;
      W(W(h + 1) + 2) = b;
      W(h + 1) = b;
    }
  };
  lay(b0, nstat);
  if (E > 0) lay(d.first_ext, E);
  // Every page chain starts empty over the new pool.
  for (i64 k = 1; k <= d.NMDF + d.NSF + 2 && DESC_LEN * k < dd; ++k) {
    i64 s = indu_of(k) + 9;
    W(s + 1) = W(s + 2) = s;
  }
  if (d.cd_desc0 > 0)
    for (i64 ia = 1; ia <= d.NCDA && cd_desc(ia) + 4 < dd; ++ia) {
      i64 s = cd_desc(ia) + 1;
      W(s + 1) = W(s + 2) = s;
    }
  d.NBUF = nstat + E;
  d.IACCL = 1;
  if (d.IPSWAL >= 0) {
    dhs_print(" BUFFER AREA=" + I(10, nstat * L) + " BUFFER SIZE=" + I(8, L) + " NUMBER OF BUFFERS=" + I(8, nstat));
    if (E > 0)
      dhs_print(" EXTENDED BUFFER AREA=" + I(12, E * L) + " BUFFER SIZE=" + I(8, L) +
                " NUMBER OF BUFFERS=" + I(8, E));
  }
  if (d.IPSWAL > 1) dhs_print("     LEAVING BUOP01");
}

i64 IBTS02(i64 owner, i64 sentinel, i64 keyadr, i64& nw) {
  Dhscom& d = dhs();
  if (d.IXHASH < 1 || W(d.IXHASH + 4) < 1) {
    dhs_print(" *** ERROR Hashing table is corrupted. IXHASH:" + I(8, d.IXHASH) + " NWHASH:" +
              I(8, d.IXHASH > 0 ? W(d.IXHASH + 4) : 0));
    return 0;
  }
  if (d.NWR < 1) {
    dhs_print(" *** ERROR NWR is wrong: " + I(8, d.NWR));
    return 0;
  }
  i64 r = keyadr % d.NWR;
  i64 p = keyadr - r;
  i64 b = lookup(owner, p);
  if (b > 0) {
    if (W(sentinel + 2) != b) {
      chain_unlink(b);
      chain_link_head(sentinel, b);
    }
    nw = 0;
    return b;
  }
  for (i64 q = p + d.NWR; q < keyadr + nw; q += d.NWR) {
    i64 c = lookup(owner, q);
    if (c > 0) {
      nw = q - keyadr;
      return -c;
    }
  }
  return 0;
}

i64 IBGT02(i64 owner, i64 sentinel, i64 keyadr, i64 req) {
  Dhscom& d = dhs();
  i64 h = d.IXHASH;
  i64 b = 0;
  if (req >= 1) {
    b = req;
  } else if (W(h + 2) != h) {
    b = W(h + 2);
    if (d.IPSWMD < -3)
      dhs_print(" IBGT02 FREE BUFFER: I=" + I(6, b) + " K=" + I(6, owner) + " LAD=" + I(18, keyadr));
  } else {
    b = d.n_static > 0 ? d.first_static : d.first_ext;
    i64 bs = 0;   // the chain b is the tail of
    auto consider = [&](i64 s) {
      i64 t = W(s + 1);
      if (t > s && W(t + 5) < W(b + 5)) {
        b = t;
        bs = s;
      }
    };
    for (i64 k = 1; k <= d.NMDF; ++k) {
      i64 indu = indu_of(k);
      if (W(indu + D_MODE) > 0) consider(indu + 9);
    }
    if (d.cd_file > 0)
      for (i64 ia = 1; ia <= d.NCDA; ++ia) consider(cd_desc(ia) + 1);
    if (d.n_kept > 0 && bs > 0 && is_kept(b)) b = pass_kept(bs, b);
    if (d.IPSWMD < -3)
      dhs_print(" IBGT02 STOLEN BUFFER: I=" + I(6, b) + " K=" + I(6, owner) + " LAD=" + I(18, keyadr));
  }
  i64 st = W(b + 4);
  if (st > 0) {
    // Written before it leaves its chain, so a failed write loses nothing; a page replaced
    // takes its modified neighbours along.
    i64 at = 0, len = 0, n = 0;
    if (!write_modified(b, req < 1, at, len, n)) {
      dhs_print(" *** ERROR FROM IBGT02 *** ERROR WRITING BUFFER TO FILE" + I(10, n) + I(10, keyadr) +
                I(10, len));
      disk_full_line(st, at, len);
      IOSY00();
      return n < 0 ? -std::abs(n) : -1;
    }
  }
  if (W(b + 4) != 0 && !hash_remove(b)) {
    dhs_print(" IBGT02 Undetected error in hashing table." + I(6, W(slot_index(W(b + 3), std::abs(W(b + 4))))) +
              I(6, b) + I(6, slot_index(W(b + 3), std::abs(W(b + 4))) - h - 6) + I(6, h));
    HCHK02();
    return -255;
  }
  chain_unlink(b);
  unkeep(b);
  W(b + 3) = W(b + 4) = W(b + 5) = 0;
  chain_link_head(sentinel, b);
  return b;
}

namespace {

// A buffer for page p of ifile, entered in the hash table as clean; negative: the status that
// the transfer returns.
i64 claim_page(i64 ifile, i64 sent, i64 p) {
  i64 b = IBGT02(ifile, sent, p, 0);
  if (b < 0) return b == -255 ? -255 : (dhs().IERR == -7 ? -7 : -6);
  W(b + 3) = p;
  W(b + 4) = -ifile;
  hash_enter(b);
  return b;
}

// Fills buffer b with page p: what the file holds of it (when from_file) and zeros after. A
// failed read puts the buffer back on the free chain and gives false.
bool load_page(i64 b, i64 indu, i64 p, bool from_file) {
  Dhscom& d = dhs();
  i64 n = 0;
  if (from_file) {
    n = IINP00(indu, d.NWR, WP(b + 6), p, indu);
    if (n == -3) n = 0;
    if (n < 0) {
      hash_remove(b);
      chain_unlink(b);
      W(b + 3) = W(b + 4) = W(b + 5) = 0;
      chain_link_head(d.IXHASH, b);
      return false;
    }
  }
  std::fill(WP(b + 6 + n), WP(b + 6) + d.NWR, d.IZERO);
  return true;
}

}  // namespace

i64 IBRD02(i64 ifile, i64 nw, i64* buf, i64& iadr) {
  Dhscom& d = dhs();
  const i64 NWR = d.NWR;
  i64 indu = ifile - 18, sent = sentinel_of_owner(ifile);
  i64 a = iadr - 1;
  auto fail = [&](i64 code) {
    io_error_lines("IBRD02", ifile, nw, iadr, code);
    return code;
  };
  if (nw < 0) return fail(-4);
  if (nw == 0) return 0;
  if (a < 0) return fail(-4);
  if (W(indu + D_HWM) - nw - a < 0) return fail(-20);
  i64 done = 0;
  while (done < nw) {
    i64 cur = a + done, off = cur % NWR, p = cur - off, rem = nw - done;
    i64 one = 1;
    i64 b = IBTS02(ifile, sent, cur, one);
    if (b > 0) {
      i64 take = std::min(NWR - off, rem);
      CPWD00(WP(b + 6 + off), buf + done, take);
      stamp(b);
      done += take;
      continue;
    }
    if (d.DIRTRA >= 0 && rem >= d.DIRTRA && rem >= NWR && off == 0) {
      i64 len = NWR * (rem / NWR);
      i64 got = 0;
      while (got < len) {
        i64 n = IINP00(indu, len - got, buf + done + got, cur + got, indu);
        if (n == -3) break;
        if (n < 0) return fail(-1);
        got += n;
      }
      std::fill(buf + done + got, buf + done + len, d.IZERO);
      // A buffered page may be newer than the disk.
      for (i64 q = cur; q < cur + len; q += NWR) {
        i64 c = lookup(ifile, q);
        if (c > 0) {
          CPWD00(WP(c + 6), buf + done + (q - cur), NWR);
          stamp(c);
        }
      }
      done += len;
      continue;
    }
    b = claim_page(ifile, sent, p);
    if (b < 0) return fail(b);
    if (!load_page(b, indu, p, true)) return fail(-3);
    i64 take = std::min(NWR - off, rem);
    CPWD00(WP(b + 6 + off), buf + done, take);
    stamp(b);
    done += take;
  }
  iadr = a + nw + 1;
  write_behind(ifile);
  return nw;
}

i64 IBWT02(i64 ifile, i64 nw, const i64* buf, i64& iadr) {
  Dhscom& d = dhs();
  const i64 NWR = d.NWR;
  i64 indu = ifile - 18, sent = sentinel_of_owner(ifile);
  i64 a = iadr - 1;
  auto fail = [&](i64 code) {
    io_error_lines("IBWT02", ifile, nw, iadr, code);
    return code;
  };
  if (nw < 0 || a < 0) return fail(-4);
  if (nw == 0) return 0;
  i64 end = W(indu + D_END);
  if (end < 0) return fail(-9);
  i64 m = std::max(end, W(indu + D_HWM));
  m = ((m + NWR - 1) / NWR) * NWR;
  i64 done = 0;
  while (done < nw) {
    i64 cur = a + done, off = cur % NWR, p = cur - off, rem = nw - done;
    i64 one = 1;
    i64 b = IBTS02(ifile, sent, cur, one);
    if (b > 0) {
      i64 take = std::min(NWR - off, rem);
      CPWD00(buf + done, WP(b + 6 + off), take);
      W(b + 4) = ifile;
      stamp(b);
      done += take;
      m = std::max(m, p + NWR);
      continue;
    }
    if (rem >= d.DIRTRA && rem >= NWR && off == 0 && !(d.LZERO && p > m)) {
      i64 len = NWR * (rem / NWR);
      i64 n = IOUT00(indu, len, const_cast<i64*>(buf + done), cur, indu);
      if (n != len) {
        dhs_print("     Error from direct transfer. ");
        if (d.IERR == -7) disk_full_line(ifile, cur, len);
        return fail(d.IERR == -7 ? -7 : -1);
      }
      for (i64 q = cur; q < cur + len; q += NWR) {
        i64 c = lookup(ifile, q);
        if (c > 0) CPWD00(buf + done + (q - cur), WP(c + 6), NWR);
      }
      done += len;
      m = std::max(m, cur + len);
      continue;
    }
    b = claim_page(ifile, sent, p);
    if (b < 0) return fail(b);
    bool covered = off == 0 && rem >= NWR;
    if (!covered && !load_page(b, indu, p, p < m)) return fail(-3);
    if (d.LZERO && p > m) {
      std::vector<i64> zero(static_cast<std::size_t>(NWR), d.IZERO);
      for (i64 q = m; q < p; q += NWR) {
        if (IOUT00(indu, NWR, zero.data(), q, indu) != NWR) {
          dhs_print("     Error clearing a block on file. ");
          return fail(d.IERR == -7 ? -7 : -2);
        }
      }
    }
    W(b + 4) = ifile;
    i64 take = std::min(NWR - off, rem);
    CPWD00(buf + done, WP(b + 6 + off), take);
    stamp(b);
    done += take;
    m = std::max(m, p + NWR);
  }
  W(indu + D_HWM) = std::max(W(indu + D_HWM), a + nw);
  iadr = a + nw + 1;
  write_behind(ifile);
  return nw;
}

void FLSH02(i64 ifile) {
  Dhscom& d = dhs();
  if (d.IERR < 0) return;
  i64 k = ifile % (i64(1) << 30);
  if (k < 1 || k > d.NMDF) {
    d.IERR = -1;
    dhs_print(" *** ERROR RETURN FROM FLSH02 ***");
    dhs_print("     ERROR FLAG =" + I(5, -1));
    return;
  }
  if ((d.IPSWCD > 0 || d.IPSWMD > 0)) dhs_print("     ENTERING FLSH02");
  i64 indu = indu_of(k);
  if (W(indu + D_LIMIT) == 0) return;
  if (W(indu + D_LIMIT) > 0 && W(indu + D_MODE) > 0) write_back_header(k);
  if (d.IERR < 0) return;
  i64 o = owner_of(k), s = sentinel_of_owner(o);
  i64 n = 0;
  for (i64 b = W(s + 2); b > s; b = W(b + 2)) {
    if (++n > d.NBUF) {
      d.IERR = -2;
      dhs_print("     ERROR RETURN FROM FLSH02 ERROR FLAG:" + I(4, -2));
      dhs_print("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(8, n));
      return;
    }
    if (W(b + 4) > 0) {
      i64 at = 0, len = 0, wrote = 0;
      if (!write_modified(b, false, at, len, wrote)) {
        if (d.IERR != -7) d.IERR = -2;
        dhs_print(" *** ERROR RETURN FROM FLSH02 ***");
        dhs_print("     ERROR FLAG =" + I(5, d.IERR));
        return;
      }
    }
  }
  FCMT00(indu);
  if ((d.IPSWCD > 0 || d.IPSWMD > 0)) dhs_print("     LEAVING FLSH02");
}

void CLOS02() {
  Dhscom& d = dhs();
  if (d.IERR < 0 || d.IXHASH < 1) return;
  if (d.IPSWCD > 0 || d.IPSWMD > 0) dhs_print("     ENTERING CLOS02");
  const i64 L = d.NWR + 5;
  i64 h = d.IXHASH;
  auto visit = [&](i64 b) {
    i64 st = W(b + 4);
    if (st == 0) return true;
    if (st > 0) {
      i64 indu = st - 18;
      if (IOUT00(indu, d.NWR, WP(b + 6), W(b + 3), indu) != d.NWR) {
        if (d.IERR != -7) d.IERR = -1;
        dhs_print(" *** ERROR RETURN FROM CLOS02 ***");
        dhs_print("     ERROR FLAG =" + I(5, d.IERR));
        return false;
      }
    }
    chain_unlink(b);
    chain_link_head(h, b);
    W(b + 3) = W(b + 4) = W(b + 5) = 0;
    std::fill(WP(b + 6), WP(b + 6) + d.NWR, 0);
    return true;
  };
  for (i64 i = 0; i < d.n_static; ++i)
    if (!visit(d.first_static + i * L)) return;
  for (i64 i = 0; i < d.n_ext; ++i)
    if (!visit(d.first_ext + i * L)) return;
  for (i64 s = 0; s < W(h + 4); ++s) W(h + 6 + s) = 0;
  std::fill(d.hnext.begin(), d.hnext.end(), 0);
  std::fill(d.kept.begin(), d.kept.end(), 0);
  d.n_kept = 0;
  d.IACCL = 1;
  if (d.IPSWCD > 0 || d.IPSWMD > 0) dhs_print("     LEAVING CLOS02");
}

void HCHK02() {
  Dhscom& d = dhs();
  i64 h = d.IXHASH;
  if (h < 1) return;
  i64 p = W(h + 4);
  i64 active = 0, collision = 0, unused = 0, entries = 0;
  for (i64 s = 0; s < p; ++s) {
    i64 c = W(h + 6 + s);
    if (c == 0) {
      ++unused;
      continue;
    }
    ++active;
    i64 n = 0;
    while (c > 0 && n <= d.NBUF) {
      i64 key = (W(c + 3) + std::abs(W(c + 4))) % p;
      if (key != s)
        dhs_print(" HCHK02 Undetected error in hashing table." + I(8, key) + I(8, s) + I(8, c));
      ++n;
      c = d.hnext[static_cast<std::size_t>(ord(c))];
    }
    entries += n;
    if (n > 1) ++collision;
  }
  dhs_print("     Hashing table size" + I(10, p));
  dhs_print("     Active entries    " + I(10, active));
  dhs_print("     Previous collision" + I(10, 0));
  dhs_print("     Collision entries " + I(10, collision));
  dhs_print("     Unused entries    " + I(10, unused));
  dhs_print("     Free Buffers      " + I(10, d.NBUF - entries));
  if (entries > d.NBUF) dhs_print(" ERROR  HCHK02 Number of Entries exceed Buffers.");
  auto walk = [&](i64 s, i64 owner) {
    i64 n = 0;
    for (i64 b = W(s + 2); b > s; b = W(b + 2)) {
      if (++n > d.NBUF) {
        d.IERR = -204;
        dhs_print("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:" + I(8, n));
        return;
      }
      if (lookup(owner, W(b + 3)) != b) {
        d.IERR = -255;
        dhs_print(" ERROR  HCHK02 Hash table entry is wrong.");
        dhs_print("     IC =" + I(8, lookup(owner, W(b + 3))) + " is not equal to  IH =" + I(8, b));
        dhs_print("     LAD=" + I(15, W(b + 3)) + " NRBUF=" + I(8, d.NBUF) + " IBUF=" + I(8, b));
        return;
      }
    }
  };
  for (i64 k = 1; k <= d.NMDF; ++k) walk(indu_of(k) + 9, owner_of(k));
  if (d.cd_file > 0)
    for (i64 ia = 1; ia <= d.NCDA; ++ia) walk(cd_desc(ia) + 1, d.cd_file + 18);
}

}  // namespace drevel
