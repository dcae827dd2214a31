// Record writing (PRES73), partial writing (PREM73) and deletion (DREC73) on TORVEN bases, the
// writers with their members of explicit precision (_R 4-byte, _D 8-byte buffers) on one
// path; the interface-file halves are in dg_cardwrite.cpp.
#include <algorithm>
#include <type_traits>

#include "felib/torven/dg.h"

namespace drevel {

namespace {

// The key words of a record by kind and number of keys (1-based word numbers).
void dg_write_key_words(int kind, int keys, int w[3]) {
  w[0] = (kind == 3 && keys == 1) ? 3 : 2;
  w[1] = kind == 5 ? 6 : 3;
  w[2] = 4;
}

template <class T>
i64 record_space(const T* rbuf, i32 nw, i32 maxbuf) {
  i64 w1 = 0;
  if (maxbuf >= 1) {
    // A 4-byte real within the 32-bit range rounds the same in single precision.
    if constexpr (std::is_same_v<T, float>)
      w1 = rbuf[0] > -2147483648.0f && rbuf[0] < 2147483648.0f ? nint32(rbuf[0]) : nint(rbuf[0]);
    else
      w1 = nint(rbuf[0]);
  }
  return std::max<i64>({w1, static_cast<i64>(nw), 1});
}

// The code a group gets when PRES73 or PTXT73 creates its table.
i64 creation_code(std::string_view name, i32 st, i32 keys, i32 kind) {
  if (st == 7331) return 1;
  if (fixed_code(name) < 0) {
    // A group copied from another base keeps that base's code, precision included.
    Rbstab& r = rb();
    std::uint64_t key = name_key(name);
    for (int s = 1; s <= r.ngroup; ++s)
      if (r.name[s] == key) return hw(s)[NRTAB];
  }
  if (kind <= 1) return keys;
  if (kind == 4) return 40 + keys;
  return 10 * kind;
}

}  // namespace

// Grows a one-key or keyless table at least to n entries; geometric growth keeps a run of
// rising keys from copying the table again for every record.
static void grow_one_key(std::string_view name, int s, i64 n, i32& st) {
  i64 want = std::max<i64>(n, std::min<i64>(2 * std::max<i64>(hw(s)[NWALL], 1), 2147300000));
  i32 itab[3] = {static_cast<i32>(want), 0, 0};
  PTAB73(name, itab, static_cast<i32>(hw(s)[NRTAB]), st);
}

namespace {

// The texts of faults seldom met, made apart: PRES73 sets up nothing for them on every call.
[[gnu::cold]] void corrupted_lines(std::string_view name, const i64* h) {
  pr("     Pointer table is empty or corrupted, IDGR:" + fixed_text(name, 8));
  const char* lab[8] = {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"};
  for (int i = 0; i < 8; ++i) pr("         " + std::string(lab[i]) + I(10, h[i + 1]));
}

[[gnu::cold]] void established_lines(Member mem, std::string_view name, int keys, const i32* keyv, i64 ind,
                                     const i64* h, i64 index, i64 entry) {
  const int w = mem == Member::D ? 10 : 16;
  pr("     Record is already established. IDGR:" + fixed_text(name, 8) + I(8, keys) + I8s(keyv, keys));
  pr(blanks(20) + I(w, ind) + I(w, h[IATAB]) + I(w, h[IFTAB]) + I(w, index) + I(w, entry));
}

// The keys of the record just listed at position pos (0-based) of a temporary table, as
// PTCL73 would read them from the file (the stored words read back as 4-byte reals), and
// addr, the record's address, its list entry. The keys are kept only while the key words are
// among the words written (inside); keyv holds them already when the buffer is of 4-byte
// reals and no key was cut to 32 bits. True when they are kept: the list entry is then held
// in memory only, for PTCL73 or until the list is written out. False when the keys are not
// kept (any more): the entry goes to the list in the CD array as before. With a notice
// pending or the CD arrays traced the entries go to the array, which prints its lines as
// each one is written.
template <class T>
bool keep_listed(int s, i64 pos, int keys, const T* rbuf, bool inside, const i32* keyv, i64 addr) {
  TempKeys& t = temp_keys(s);
  if (!t.valid) return false;
  const Dhscom& d = dhs();
  if (!inside || pos < 0 || static_cast<std::size_t>(pos) != t.n || t.n >= TEMP_KEYS_MAX || d.IERR != 0 ||
      d.IPSWCD > 1) {
    drop_temp_keys(s);
    return false;
  }
  if (keyv) {
    t.push({keyv[0], keyv[1], keys == 3 ? keyv[2] : 1}, addr);
    return true;
  }
  const i64 k1 = nint(static_cast<float>(rbuf[1])), k2 = nint(static_cast<float>(rbuf[2]));
  const i64 k3 = keys == 3 ? nint(static_cast<float>(rbuf[3])) : 1;
  const auto fits = [](i64 k) { return k >= INT32_MIN && k <= INT32_MAX; };
  if (!fits(k1) || !fits(k2) || !fits(k3)) {
    drop_temp_keys(s);
    return false;
  }
  t.push({static_cast<i32>(k1), static_cast<i32>(k2), static_cast<i32>(k3)}, addr);
  return true;
}

// The usual record of a temporary two- or three-key table, unchained, its key words among
// the words given, the keys above 0 and inside 32 bits, the table within its largest size and
// nothing to print: the keys rounded into keyv and the record listed (index, the sizes the
// table takes, IDSEQ) as the general road lists it. False, nothing changed, leaves the record
// to the general road.
template <class T>
bool list_head(int s, int keys, int kind, const T* rbuf, i32 have, i32* keyv, i64& index) {
  i64* h = hw(s);
  if (keys < 2 || keys > 3 || kind == 5 || have < keys + 1 || h[NWALL] != -1 || P() > 3) return false;
  const i32 k1 = nint32(rbuf[1]), k2 = nint32(rbuf[2]), k3 = keys == 3 ? nint32(rbuf[3]) : 1;
  // Each key within 1 .. INT32_MAX - 1 (INT32_MAX stands for one rounded past 32 bits).
  const auto usual = [](i32 k) {
    return static_cast<std::uint32_t>(k) - 1u < static_cast<std::uint32_t>(INT32_MAX) - 1u;
  };
  if (!usual(k1) || !usual(k2) || !usual(k3)) return false;
  const i64 n1 = std::max<i64>(h[NWTAB], k1), n2 = std::max<i64>(h[13], k2);
  const i64 n3 = keys == 3 ? std::max<i64>(h[14], k3) : 1;
  const double entries = static_cast<double>(n1) * static_cast<double>(n2) * static_cast<double>(n3);
  if (entries > static_cast<double>(MAX_TABLE_ENTRIES)) return false;
  keyv[0] = k1;
  keyv[1] = k2;
  if (keys == 3) keyv[2] = k3;
  index = h[IPTAB] + 1 + h[IDSEQ];
  h[IDSEQ] += 1;
  h[NWTAB] = n1;
  h[13] = n2;
  if (keys == 3) h[14] = n3;
  return true;
}

// The group and keys that a failing PRES73 names in its lines, with the failures, made apart:
// the writes set up nothing for them.
struct PresFaults {
  std::string_view name;
  i32& ierr;
  int s = 0, keys = 0;
  i32 keyv[3] = {0, 0, 0};
  std::string nm() const { return fixed_text(name, 8); }
  // A failed write may leave a listed record's words or list entry behind what the group's
  // kept keys say: they are dropped, the list written out.
  [[gnu::cold]] void fail(i32 code) {
    if (s > 0) drop_temp_keys(s);
    ierr = code;
    pr(" *** ERROR RETURN FROM PRES73, ERROR FLAG =" + I(6, ierr) + I(6, dhs().IERR));
    if (P() >= 0) pr("     Pointer table error. IDGR:" + nm() + I(8, keys) + I8s(keyv, keys));
  }
  [[gnu::cold]] void refuse() {
    dhs().IERR = 0;
    pr("     Writing is not allowed on this file.");
    fail(-7319);
  }
  [[gnu::cold]] void bad_keys() {
    pr("     Reference is zero or negative. IDGR:" + nm() + "  NREF:" + I(8, keys) + "  IREF:" + I8s(keyv, keys));
    fail(-7336);
  }
  [[gnu::cold]] void too_large() {
    pr("     Maximum reference value exceeded. IDGR:" + nm() + "  NREF:" + I(8, keys) + "  IREF:" + I8s(keyv, keys));
    fail(-7335);
  }
  [[gnu::cold]] void alloc_failed() {
    Dhscom& d = dhs();
    if (d.IERR == -219 || d.IERR == -319) return refuse();
    if (d.IERR < 0) d.IERR = 0;
    pr("     Error in allocation of result file record.");
    fail(-7318);
  }
  [[gnu::cold]] void extended() {
    ierr = 7305;
    if (P() >= 1) pr("     Pointer table extended. IDGR: " + nm() + I(8, keys));
  }
};

template <class T>
void pres(Member mem, std::string_view name, i32 nw, const T* rbuf, i32& maxbuf, i32& ierr) {
  Dhscom& d = dhs();
  ierr = 0;
  const RbSlot* os = out_slot();
  const std::string_view okind = os ? std::string_view(os->kind) : std::string_view();
  const bool torven = okind == "TORVEN";
  if (!torven && (okind == "FORMATTED" || okind == "UNFORMATTED"))
    return pres_card(mem, name, nw, rbuf, maxbuf, ierr);
  PresFaults pf{name, ierr};
  i32* const keyv = pf.keyv;
  int& keys = pf.keys;
  int& s = pf.s;
  // The name as the lines give it, made only when a line is printed.
  const auto nm = [name] { return fixed_text(name, 8); };
  const auto fail = [&pf](i32 code) { pf.fail(code); };
  if (!torven) {
    pr("     Impossible file type.");
    return fail(-7308);
  }
  const auto refused = [&pf]() {
    const i64 e = dhs().IERR;
    if (e != -219 && e != -319) return false;
    pf.refuse();
    return true;
  };
  i32 ind = 0, nref = 0, irec = 0, st = 0;
  IDGW73(name, ind, nref, irec, st);
  if (ind == 0) {
    if (st == 7331) {
      nref = 1;
      irec = 0;
    }
    if (irec == 1 || irec > 5) {
      pr("     Unsupported data group type. IDGR:" + nm());
      return fail(-7339);
    }
    i32 itab[3] = {-1, 0, 0}, pst = 0;
    PTAB73(name, itab, static_cast<i32>(creation_code(name, st, nref, irec)), pst);
    if (pst < 0) return fail(pst);
    if (d.IERR < 0) return fail(-7313);
    IDGW73(name, ind, nref, irec, st);
    if (ind == 0) return fail(-7312);
  }
  s = slot_of(ind);
  i64* h = hw(s);
  keys = nref;
  int kind = irec;
  const i32 have = std::min(maxbuf, nw);
  bool cut = false;   // a key rounded past 32 bits (one below is refused as below 1)
  bool temp = h[NWALL] < 0;
  bool is_new = false;
  i64 index = 0;
  if (list_head(s, keys, kind, rbuf, have, keyv, index)) {
    is_new = true;
  } else {
    int kw[3];
    dg_write_key_words(kind, keys, kw);
    for (int k = 0; k < keys && k < 3; ++k) {
      keyv[k] = kw[k] <= have ? nint32(rbuf[kw[k] - 1]) : 0;
      cut = cut || keyv[k] == INT32_MAX;
    }
    if ((keys == 0 && P() > 1) || (keys > 0 && P() > 3)) pr("     PRES73, IDGR: " + nm() + I8s(keyv, keys));
    const auto bad_keys = [&pf]() { pf.bad_keys(); };
    // A key past what a pointer table can hold would grow the table (in memory or on the file)
    // towards 2^31 entries: refused before anything is changed.
    const auto too_large = [&pf]() { pf.too_large(); };
    const auto extended = [&pf]() { pf.extended(); };
    PhedContext ctx{true, P()};
    if (keys == 0) {
      if (h[NWTAB] + 1 > MAX_TABLE_ENTRIES) return too_large();
      h[IDSEQ] = h[NWTAB] + 1;
      if (h[NWALL] == 0) {
        corrupted_lines(name, h);
        return fail(-7337);
      }
      if (temp) {
        is_new = true;
      } else if (h[NWALL] < h[IDSEQ]) {
        i32 pst = 0;
        grow_one_key(name, s, h[IDSEQ], pst);
        if (pst < 0) return fail(pst);
        extended();
      }
      h[NWTAB] = h[IDSEQ];
      if (h[NWALL] >= 0) {
        i32 pst = 0;
        PHED73(name, ind, 1, h, pst, ctx);
        if (pst < 0) return fail(pst);
      }
      index = h[IPTAB] + h[IDSEQ];
    } else if (keys == 1) {
      i64 k1 = keyv[0];
      if (k1 < 1) return bad_keys();
      if (k1 > MAX_TABLE_ENTRIES) return too_large();
      if (temp) {
        if (k1 > h[NWTAB]) {
          i64 ip = h[IPTAB] + h[NWTAB] + 1;
          if (k1 - h[NWTAB] - 1 > 0) CDAC01(h[IATAB], ip, k1 - h[NWTAB] - 1, 0);
          is_new = true;
        }
      } else if (h[NWALL] < k1) {
        i32 pst = 0;
        grow_one_key(name, s, k1, pst);
        if (pst < 0) return fail(pst);
        extended();
      }
      if (k1 > h[NWTAB]) {
        h[NWTAB] = k1;
        if (!temp) {
          i32 pst = 0;
          PHED73(name, ind, 1, h, pst, ctx);
          if (pst < 0) return fail(pst);
        }
      }
      h[IDSEQ] = k1;
      index = h[IPTAB] + k1;
    } else if (keys <= 3) {
      i64 k1 = keyv[0], k2 = keyv[1], k3 = keys == 3 ? keyv[2] : 1;
      if (k1 < 1 || k2 < 1 || k3 < 1) return bad_keys();
      {
        // The sizes the table has once this record is in (a temporary table is completed to them).
        const bool list = h[NWALL] == -1;
        const double n1 = static_cast<double>(std::max(list ? h[NWTAB] : h[NWALL], k1));
        const double n2 = static_cast<double>(std::max(list ? h[13] : h[15], k2));
        const double n3 = keys == 3 ? static_cast<double>(std::max(list ? h[14] : h[16], k3)) : 1.0;
        if (n1 * n2 * n3 > static_cast<double>(MAX_TABLE_ENTRIES)) return too_large();
      }
      if (h[NWALL] == -1) {
        is_new = true;
        index = h[IPTAB] + 1 + h[IDSEQ];
        h[IDSEQ] += 1;
        h[NWTAB] = std::max(h[NWTAB], k1);
        h[13] = std::max(h[13], k2);
        if (keys == 3) h[14] = std::max(h[14], k3);
      } else if (h[NWALL] < 0) {
        corrupted_lines(name, h);
        return fail(-7337);
      } else {
        if (h[NWALL] < k1 || h[15] < k2 || (keys == 3 && h[16] < k3)) {
          i32 itab[3] = {static_cast<i32>(std::max(h[NWALL], k1)), static_cast<i32>(std::max(h[15], k2)),
                         static_cast<i32>(std::max(h[16], k3))};
          i32 pst = 0;
          PTAB73(name, itab, static_cast<i32>(h[NRTAB]), pst);
          if (pst < 0) return fail(pst);
          extended();
        }
        if (k1 > h[NWTAB] || k2 > h[13] || (keys == 3 && k3 > h[14])) {
          h[NWTAB] = std::max(h[NWTAB], k1);
          h[13] = std::max(h[13], k2);
          if (keys == 3) h[14] = std::max(h[14], k3);
          i32 pst = 0;
          PHED73(name, ind, keys, h, pst, ctx);
          if (pst < 0) return fail(pst);
        }
        index = keys == 2 ? h[15] * (k1 - 1) + k2 + h[IPTAB] : h[16] * (h[15] * (k1 - 1) + k2 - 1) + k3 + h[IPTAB];
        h[IDSEQ] = k1;
        h[17] = k2;
        if (keys == 3) h[18] = k3;
      }
    } else {
      corrupted_lines(name, h);
      return fail(-7337);
    }
  }
  if (refused()) return;
  i64 entry = 0;
  if (temp) h[IPSEQ] = index;
  if (!is_new) {
    entry = entry_read(s, index);
    if (d.IERR < 0) {
      pr("     Error reading from pointer table.");
      return fail(-7324);
    }
  }
  i64 space = record_space(rbuf, nw, maxbuf);
  i32 n = std::min(maxbuf, nw);
  const int prec = hprec(h);
  i64 f = h[IFTAB];
  const auto alloc_fail = [&pf]() { pf.alloc_failed(); };
  i64 addr = 0;
  const auto established = [&ierr](Member m, std::string_view nme, int nk, const i32* kv, i64 i, const i64* hh,
                                    i64 ix, i64 e) {
    ierr = 7307;
    if (P() >= 0) established_lines(m, nme, nk, kv, i, hh, ix, e);
  };
  // The single member does not chain 8-byte records.
  if (kind == 5 && prec >= 2 && mem == Member::R) return established(mem, name, keys, keyv, ind, h, index, entry);
  if (kind != 5) {
    if (entry > 0) return established(mem, name, keys, keyv, ind, h, index, entry);
    // Packed in the file's sectors, whatever the keys: a record takes its own space only.
    addr = prec >= 2 ? pack_record_values(f, space) : pack_record_units(f, space);
    if (d.IERR < 0 || addr < 1) return alloc_fail();
    // Unchained records of a temporary table hold their keys in words 2 to keys + 1.
    const bool inside = keys + 1 <= have, as_read = std::is_same_v<T, float> && !cut;
    if (!(temp && keys >= 2 && keep_listed(s, h[IDSEQ] - 1, keys, rbuf, inside, as_read ? keyv : nullptr, addr)))
      entry_write(s, index, addr);
  } else {
    i64 iw = prec >= 2 ? 1 : MDIP02(f);
    i64 start = prec >= 2 ? pack_record_values(f, space + 1) : pack_record_units(f, space + iw);
    if (d.IERR < 0 || start < 1) return alloc_fail();
    addr = start + iw;
    if (entry <= 0) {
      entry_write(s, index, addr);
    } else {
      i64 last = entry;
      for (i64 guard = 0; guard < chain_limit(s); ++guard) {
        i64 l = link_read(s, last);
        if (d.IERR < 0) break;
        if (l <= 0 || l == last) break;
        last = l;
      }
      link_write(s, last, addr);
      h[IPSEQ] = last;
    }
    link_write(s, addr, 0);
    if (d.IERR < 0) {
      if (refused()) return;
      pr("     Error writing to pointer table.");
      return fail(-7314);
    }
  }
  if (d.IERR < 0) {
    if (refused()) return;
    pr("     Error writing to pointer table.");
    return fail(-7314);
  }
  record_write(s, addr, 1, n, rbuf);
  if (d.IERR < 0) {
    if (refused()) return;
    pr("     Error writing to addressable results file.");
    return fail(-7315);
  }
  if (maxbuf < nw) ierr = 7304;
}

// ---------------------------------------------------------------------------------------------

template <class T>
void prem(Member mem, std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const T* rbuf, i32& nval,
          i32& ierr) {
  Dhscom& d = dhs();
  ierr = 0;
  if (out_is("FORMATTED") || out_is("UNFORMATTED")) return prem_card(mem, name, nw, rbuf, nval, ierr);
  std::string nm = fixed_text(name, 8);
  int nk = std::clamp<int>(nref, 0, 3);
  std::string keys_txt = I8s(iref, std::max(nk, 1));
  auto fail = [&](i32 code) {
    ierr = code;
    pr(" *** ERROR RETURN FROM PREM73, ERROR FLAG =" + I(6, ierr));
  };
  if (!out_is("TORVEN")) {
    pr("     Impossible file type for operation. " + (out_slot() ? out_slot()->kind : std::string()));
    return fail(-7308);
  }
  i32 ind = 0, keys = 0, kind = 0, st = 0;
  IDGW73(name, ind, keys, kind, st);
  if (ind == 0) {
    ierr = 7309;
    pr("     Pointer table does not exist, IDGR:" + nm);
    return;
  }
  int s = slot_of(ind);
  drop_temp_keys(s);   // the record's words may change
  i64* h = hw(s);
  auto outside = [&]() {
    ierr = 7305;
    if (P() >= 1) pr("     Reference outside pointer table. IDGR:" + nm + " NIREF:" + I(4, nref) + " IREF:" + keys_txt);
  };
  auto negative = [&]() {
    pr("     Reference is zero or negative. IDGR:" + nm + "  NREF:" + I(8, nref) + "  IREF:" + keys_txt);
    fail(-7336);
  };
  // The members take a key below 1 of two or three keys as outside the table.
  auto negative_n = [&]() { return mem == Member::Base ? negative() : outside(); };
  i64 index = 0;
  if (h[NWALL] == -1) {
    if (nref == 1) {
      if (iref[0] < 1 || iref[0] > h[NWTAB] || h[NWTAB] <= 0) return outside();
      index = h[IPTAB] + iref[0];
      h[IDSEQ] = iref[0];
    } else if (nref < 1) {
      index = h[IPTAB] + h[IDSEQ];
    } else {
      index = h[IPSEQ];
    }
  } else if (h[NWALL] == 0) {
    return outside();
  } else if (h[NWALL] < 0) {
    return outside();
  } else if (nref <= 1) {
    i64 k1 = iref[0];
    if ((nref == 0 && k1 < 0) || (nref == 1 && k1 < 1)) return negative();
    if (k1 > h[NWTAB] || h[NWTAB] == 0) return outside();
    if (nref == 0 && k1 == 0) {
      index = h[IPTAB] + h[IDSEQ];
    } else {
      index = h[IPTAB] + k1;
      h[IDSEQ] = k1;
    }
  } else if (nref == 2) {
    i64 k1 = iref[0], k2 = iref[1];
    if (k1 < 1 || k2 < 1) return negative_n();
    if (h[NWALL] < k1 || h[15] < k2) {
      i32 itab[3] = {static_cast<i32>(std::max(h[NWALL], k1)), static_cast<i32>(std::max(h[15], k2)), 0};
      i32 pst = 0;
      PTAB73(name, itab, static_cast<i32>(h[NRTAB]), pst);
      if (pst < 0) return fail(pst);
      ierr = 7305;
      if (P() >= 1) pr("     Pointer table extended. IDGR: " + nm + I(8, nref));
    }
    if (k1 > h[NWTAB] || k2 > h[13]) {
      h[NWTAB] = std::max(h[NWTAB], k1);
      h[13] = std::max(h[13], k2);
      i32 pst = 0;
      PHED73(name, ind, 2, h, pst, PhedContext{true, P()});
      if (pst < 0) return fail(pst);
    }
    index = h[15] * (k1 - 1) + k2 + h[IPTAB];
    h[IDSEQ] = k1;
    h[17] = k2;
  } else if (nref == 3) {
    i64 k1 = iref[0], k2 = iref[1], k3 = iref[2];
    if (k1 < 1 || k2 < 1 || k3 < 1) return negative_n();
    if (k1 > h[NWALL] || k2 > h[15] || k3 > h[16]) return outside();
    index = h[16] * (h[15] * (k1 - 1) + k2 - 1) + k3 + h[IPTAB];
    h[IDSEQ] = k1;
    h[17] = k2;
    h[18] = k3;
  } else {
    return outside();
  }
  i64 entry = entry_read(s, index);
  if (d.IERR < 0) {
    pr("     Error reading from pointer table.");
    return fail(-7324);
  }
  if (entry < 0) {
    ierr = 7306;
    if (P() >= 1) pr("     Record does not exist. IDGR:" + nm + " NIREF:" + I(4, nref) + " IREF:" + keys_txt);
    return;
  }
  i64 L = entry > 0 ? nint(record_word1(s, entry)) : 0;
  if (d.IERR < 0) {
    pr("     Error reading from results file.");
    return fail(-7325);
  }
  if (L < 1 && entry > 0) L = 0;
  i64 addr = entry;
  if (L < nw) {
    if (kind == 5) {
      pr("     Data group type 5. IDGR: " + nm + " cannot be extended by PREM73");
      pr(blanks(24) + "NWR: " + I(8, L) + " NWG: " + I(8, nw));
      return fail(-7353);
    }
    i64 f = h[IFTAB];
    i64 na = hprec(s) >= 2 ? pack_record_values(f, nw) : pack_record_units(f, nw);
    if (d.IERR < 0 || na < 1) {
      if (d.IERR == -319 || d.IERR == -219) {
        d.IERR = 0;
        pr("     Writing is not allowed on this file.");
        return fail(-7319);
      }
      if (d.IERR < 0) d.IERR = 0;
      pr("     Error in allocation of result file record.");
      return fail(-7318);
    }
    entry_write(s, index, na);
    if (d.IERR < 0) {
      pr("     Error writing to pointer table.");
      return fail(-7314);
    }
    if (entry > 0 && L >= 1) {
      // Moved through 8-byte words, exact for either precision of the group.
      double w1 = nw;
      record_write(s, na, 1, 1, &w1);
      double buf[300];
      for (i64 from = 2; from <= L && d.IERR >= 0;) {
        i64 k = std::min<i64>(300, L - from + 1);
        record_read(s, entry, from, k, buf);
        if (d.IERR < 0) {
          pr("     Error reading from results file.");
          return fail(-7325);
        }
        record_write(s, na, from, k, buf);
        from += k;
      }
      if (d.IERR < 0) {
        pr("     Error writing to addressable results file.");
        return fail(-7315);
      }
      release_record(f, hprec(s) >= 2, entry, L);
      if (d.IERR > 0) d.IERR = 0;
    }
    addr = na;
    L = nw;
  }
  if (ipos > L || ipos < 1) {
    ierr = 7332;
    if (P() >= 1) {
      pr("     Pointer is outside record size. IDGR:" + nm + " NIREF:" + I(4, nref) + " IREF:" + keys_txt);
      pr(blanks(36) + " IPREC:" + I(8, ipos) + " NREC:" + I(8, nval) + " NWR: " + I(8, L));
    }
    return;
  }
  i64 n = L - ipos + 1;
  if (nval < n) {
    n = nval;
    ierr = 7304;
  }
  record_write(s, addr, ipos, n, rbuf);
  if (d.IERR < 0) {
    if (d.IERR == -219) {
      d.IERR = 0;
      pr("     Writing is not allowed on this file.");
      return fail(-7319);
    }
    pr("     Error writing to addressable results file.");
    return fail(-7315);
  }
}

}  // namespace

void PRES73(std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr) {
  pres(Member::Base, name, nw, rbuf, maxbuf, ierr);
}
void PRES73_R(std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr) {
  pres(Member::R, name, nw, rbuf, maxbuf, ierr);
}
void PRES73_D(std::string_view name, i32 nw, const double* rbuf, i32& maxbuf, i32& ierr) {
  pres(Member::D, name, nw, rbuf, maxbuf, ierr);
}
void PREM73(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const float* rbuf, i32& nval,
            i32& ierr) {
  prem(Member::Base, name, nw, iref, nref, ipos, rbuf, nval, ierr);
}
void PREM73_R(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const float* rbuf, i32& maxbuf,
              i32& ierr) {
  prem(Member::R, name, nw, iref, nref, ipos, rbuf, maxbuf, ierr);
}
void PREM73_D(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const double* rbuf, i32& maxbuf,
              i32& ierr) {
  prem(Member::D, name, nw, iref, nref, ipos, rbuf, maxbuf, ierr);
}

// ---------------------------------------------------------------------------------------------

void DREC73(std::string_view name, i32& nw, const i32* iref_in, i32 nref, i32& ierr) {
  Dhscom& d = dhs();
  const RefKeys keys_in(iref_in, nref);
  const i32* iref = keys_in.data();
  ierr = 0;
  std::string nm = fixed_text(name, 8);
  auto fail = [&](i32 code) {
    ierr = code;
    pr(" *** ERROR RETURN FROM DREC73, ERROR FLAG =" + I(6, ierr));
  };
  if (!in_is("TORVEN")) {
    pr("     Impossible file type for operation." + (in_slot() ? in_slot()->kind : std::string()));
    return fail(-7308);
  }
  i32 ind = 0, keys = 0, kind = 0;
  IDGR73(name, ind, keys, kind, ierr);
  if (ind == 0) {
    ierr = 7309;
    if (P() >= 1) pr("     Pointer table does not exist, IDGR:" + nm);
    return;
  }
  ierr = 0;
  if (keys > 0 && nref != keys)
    pr("     Wrong number of Reference values. IDGR:" + nm + " NIREF:" + I(4, nref) + " NREF:" + I(4, keys));
  int s = slot_of(ind);
  drop_temp_keys(s);   // the record's words may change
  i64* h = hw(s);
  int nk = std::clamp<int>(keys, 1, 3);
  auto outside = [&]() {
    ierr = 7305;
    if (P() >= 1) pr("     Reference outside pointer table." + nm + I(8, keys) + I8s(iref, nk));
  };
  i64 index = 0;
  if (keys <= 1) {
    i64 k = iref[0];
    if (k < 1 || k > h[NWTAB] || h[NWTAB] <= 0) return outside();
    index = h[IPTAB] + k;
    h[IDSEQ] = k - 1;
    if (k == h[NWTAB]) h[NWTAB] = k - 1;
  } else if (keys <= 3) {
    i64 k1 = iref[0], k2 = iref[1], k3 = keys == 3 ? iref[2] : 1;
    if (h[NWALL] < 1 || k1 < 1 || k1 > h[NWALL] || k2 < 1 || k2 > h[15] ||
        (keys == 3 && (k3 < 1 || k3 > h[16])))
      return outside();
    index = keys == 2 ? h[15] * (k1 - 1) + k2 + h[IPTAB] : h[16] * (h[15] * (k1 - 1) + k2 - 1) + k3 + h[IPTAB];
    h[IDSEQ] = k1;
    h[17] = k2;
    if (keys == 3) h[18] = k3;
  } else {
    return outside();
  }
  i64 R = entry_read(s, index);
  if (d.IERR >= 0) entry_write(s, index, 0);
  if (d.IERR < 0) {
    if (d.IERR == -219) d.IERR = 0;
    else d.IERR = 0;
    pr("     Error reading from pointer table.");
    return fail(-7324);
  }
  if (R < 1) {
    ierr = 7306;
    if (P() >= 1) pr("     Record does not exist. IDGR:" + nm + " IREF:" + I(8, keys) + I8s(iref, nk));
    return;
  }
  if (kind == 5 && h[NWALL] < 1 && keys != 1) return;
  int prec = hprec(s);
  i64 lw = kind == 5 ? (prec >= 2 ? 1 : MDIP02(h[IFTAB])) : 0;
  for (i64 guard = 0; R > 0 && guard < chain_limit(s); ++guard) {
    i64 next = kind == 5 ? link_read(s, R) : 0;
    i64 n = nint(record_word1(s, R));
    if (d.IERR < 0) {
      d.IERR = 0;
      pr("     Error reading from results file.");
      return fail(-7325);
    }
    nw = static_cast<i32>(n + lw);   // a chained record goes with its link
    if (n < 1) break;
    release_record(h[IFTAB], prec >= 2, R - lw, n + lw);
    if (d.IERR != 0) {
      d.IERR = 0;
      pr("     Failure to release record.");
      return fail(-7328);
    }
    R = next;
  }
}

}  // namespace drevel
