// Superelement selection: dropping the headers of the current bases (RSEL73), restoring a
// superelement's headers from its PTAB group (CSEL73, GSEL73), releasing all groups (DSEL73)
// and storing the headers of the output base as a superelement (PSEL73).
#include <algorithm>
#include <unordered_map>

#include "felib/torven/dg.h"
#include "felib/torven/selection.h"

namespace drevel {

namespace {

// A slot of the group table counts as free when its name equals this key and its IFTAB is 0. Code
// that frees or looks for a slot has to deal with both.
const std::uint64_t BLANK = name_key("");

// These two groups outlive a change of superelement: drop_input_headers and DSEL73 pass over them,
// and RSEL73 clears them only when the SPLIT option is set.
bool keep_hierarchy(std::uint64_t key) { return key == name_key("HIERARCH") || key == name_key("HSUPTRAN"); }

// lo and hi go through unsigned types, so a negative word is cut into its two 32-bit halves
// without sign extension. The word 0x0000000200000001 gives lo 1 and hi 2.
std::uint32_t lo(i64 w) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(w) & 0xffffffffu); }
std::uint32_t hi(i64 w) { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(w) >> 32); }

// A stored header record at integer address p: name, form count and the ints after it.
struct Stored {
  // v[0] repeats F, v[1] is NRTAB, v[2] is IPTAB and the sizes start at v[3]. When first is 0 the
  // other fields keep their defaults.
  std::string name;
  i64 first = 0;    // first word (0: empty)
  i64 nw = 0, F = 0;
  i64 v[9] = {0};   // positions nw+1 .. nw+F: F, NRTAB, IPTAB, sizes
};

// False means a failed read, with IERR left negative for the caller to clear. True can also mean
// an empty record, so a caller has to look at st.first or at the name before using the rest.
bool read_stored(i64 f, i64 p, Stored& st) {
  Dhscom& d = dhs();
  i64 width = MDIP02(f);
  i64 w[32] = {0};
  i64 q = p;
  MARI02(f, q, 1, w);
  if (d.IERR < 0) return false;
  st.first = w[0];
  if (w[0] == 0) return true;
  // The low byte of the first word is the number of name units. The cap of 21 keeps units[22] and
  // w[32] large enough whatever a damaged record holds.
  st.nw = std::clamp<i64>(lo(w[0]) % 256, 0, 21);
  // The name's units and the form count first, then exactly the words of that form, so that
  // a header at the end of the file is never read past (which the DHS reports as an error).
  q = p;
  MARI02(f, q, st.nw + 1, w);
  if (d.IERR < 0) return false;
  const i64 form = w[st.nw];
  // A form count other than 5, 7 or 9 is read as the longest form. With the largest nw of 21 the
  // total is 21 + 1 + 9 = 31 words, still inside w[32].
  const i64 total = st.nw + 1 + (form == 5 || form == 7 || form == 9 ? form : 9);
  q = p;
  MARI02(f, q, std::min<i64>(total, 31), w);
  if (d.IERR < 0) {
    // A short file end: the record may still hold the smallest form.
    d.IERR = 0;
    q = p;
    MARI02(f, q, st.nw + 6, w);
    if (d.IERR < 0) return false;
  }
  std::int32_t units[22] = {0};
  // With width 2 a word carries two name units, low half first: unit 2 is lo(w[1]) and unit 3 is
  // hi(w[1]). With width 1 each unit has a word of its own.
  for (i64 i = 0; i < st.nw; ++i)
    units[i] = static_cast<std::int32_t>(width == 2 ? (i % 2 == 0 ? lo(w[i / 2]) : hi(w[i / 2])) : lo(w[i]));
  // BYSW00 is applied to the name units alone; the form count and the sizes are taken from w as
  // they were read.
  BYSW00(f, units, st.nw);
  i64 nch = 0, nwd = 0;
  st.name = unpack_text(units, st.nw, nch, nwd);
  st.F = w[st.nw];
  for (int i = 0; i < 9 && st.nw + i < 31; ++i) st.v[i] = w[st.nw + i];
  return true;
}

// Joins two 32-bit units into an address, low unit first. The casts to unsigned stop a low unit
// with its top bit set from spilling into the high half. Units {5, 1} give 4294967301.
i64 unit64(const std::int32_t* u) {
  return static_cast<i64>(static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u[1])) << 32));
}

// A catalogue record is three name units, the length L and the content. L counts its own unit too:
// a record of 8 units has L = 5 and four content words, and the next record starts at p + 3 + L.
struct CatRec {
  std::string name;
  i64 L = 0;
  std::int32_t c[5] = {0, 0, 0, 0, 0};   // content words 1..5 (units after the length)
};

// Reads the six units that hold the name, L and two content words, and goes further only if L says
// there is more. L = 5 gives more = 2, which fills c[2] and c[3].
bool read_cat(i64 f, i64 p, CatRec& r) {
  std::int32_t u[9] = {0};
  i64 q = p;
  MARS02(f, q, 6, u);
  if (dhs().IERR < 0) return false;
  BYSW00(f, u, 3);
  i64 nch = 0, nwd = 0;
  r.name = trim_right(unpack_text(u, 3, nch, nwd));
  r.L = u[3];
  r.c[0] = u[4];
  r.c[1] = u[5];
  if (r.L >= 4) {
    q = p + 6;
    i64 more = std::min<i64>(3, r.L - 3);
    MARS02(f, q, more, u + 6);
    if (dhs().IERR < 0) {
      // The start of the record is already good, so a failure here is cleared and the record is
      // accepted with c[2] to c[4] left at zero.
      dhs().IERR = 0;
    } else {
      for (i64 i = 0; i < more; ++i) r.c[2 + i] = u[6 + i];
    }
  }
  return true;
}

// Clears the slots that belong to the input file before another superelement is selected. It uses
// in_slot() unchecked, so callers first make sure that the input is a TORVEN base. sup stays -1
// until restore has succeeded.
void drop_input_headers() {
  Rbstab& r = rb();
  RbSlot* in = in_slot();
  in->sup = -1;
  for (int s = r.ngroup; s >= 1; --s) {
    i64* h = hw(s);
    if (h[IFTAB] != in->unit) continue;
    std::uint64_t key = r.name[s];
    if (keep_hierarchy(key) || key == name_key("HSUPSTAT")) continue;
    if (h[NWTAB] != 0 && h[IATAB] > 0 && !(hkeys(s) <= 1 && h[NWALL] == -1)) {
      int k = hkeys(s);
      // The table size is the product of the sizes of the keys in use, plus one for entry 0. NWALL
      // = 10 with two keys and h[15] = 3 gives 10 * 3 + 1 = 31.
      i64 n = std::max<i64>(h[NWALL], 0) * (k >= 2 ? h[15] : 1) * (k == 3 ? h[16] : 1) + 1;
      RECD03(h[IATAB], h[IPTAB], n);
      if (dhs().IERR > 0) dhs().IERR = 0;
    }
    clear_header(s);
  }
  while (r.ngroup > 0 && r.name[r.ngroup] == BLANK && hw(r.ngroup)[IFTAB] == 0) --r.ngroup;
  r.last_r = 0;
}

// Restores the headers stored at PTAB address P for superelement isup. Returns the status.
i32 restore(const char* rn, i64 PT, i32 isup) {
  Dhscom& d = dhs();
  Rbstab& r = rb();
  bool gsel = std::string_view(rn) == "GSEL73";
  i64 unit = in_slot()->unit;
  std::string R(rn);
  i32 ierr = 0;
  in_slot()->ptab = PT;
  auto fp = [&](i64 at) { return "     File:" + I(4, unit) + " Pointer:" + I(12, at); };
  Stored pt;
  if (PT < 1 || !read_stored(unit, PT, pt)) {
    if (d.IERR < 0) d.IERR = 0;
    pr("     Error reading pointer table.");
    pr(fp(PT));
    return -7324;
  }
  if (trim_right(pt.name) != "PTAB" || pt.F != 5) {
    pr(" *** Pointer table header is empty or destroyed.");
    pr(fp(PT) + " Text:" + pt.name);
    pr("     Header:");
    return -7337;
  }
  i64 iptab = pt.v[2];
  // Only the remainder below 8192 is the entry count: 8200 means 8 entries. A negative size keeps
  // its sign under %, so the test below catches it.
  i64 n = pt.v[3] % 8192;
  if (n < 0 || iptab < 1) {
    pr(" *** Pointer table header is empty or destroyed.");
    pr(fp(PT) + " Text:" + pt.name);
    return -7337;
  }
  if (P() >= 5) pr("     " + R + ", PTAB entries:" + I(8, n));
  // One word more than n, since entry 0 holds the superelement number written by PSEL73. Entry k
  // is the address of the header of group k.
  std::vector<i64> entries(static_cast<std::size_t>(n + 1), 0);
  i64 q = iptab;
  MARI02(unit, q, n + 1, entries.data());
  if (d.IERR < 0) {
    d.IERR = 0;
    pr("     Error reading pointer table.");
    pr(fp(iptab));
    return -7324;
  }
  int last_used = 0;
  for (i64 k = 1; k <= n; ++k) {
    i64 p = entries[static_cast<std::size_t>(k)];
    // PSEL73 writes 0 for a slot that was free, belonged to another file or belonged to another
    // superelement, so a zero entry is normal and is skipped.
    if (p <= 0) continue;
    Stored st;
    if (!read_stored(unit, p, st)) {
      d.IERR = 0;
      pr("     Error reading pointer table.");
      pr(fp(p));
      return -7324;
    }
    if (st.first == 0) {
      // GSEL73 gives up on an empty header, whereas CSEL73 remembers the warning 7337 and goes on
      // with the other groups.
      if (gsel) {
        pr(" *** Pointer table header is empty or destroyed.");
        pr(fp(p));
        return -7337;
      }
      ierr = 7337;
      pr(" *** Pointer table header is empty or destroyed.");
      pr(fp(p) + " Text:" + st.name);
      pr("     Header:" + I(10, st.first));
      continue;
    }
    std::string nm = trim_right(st.name);
    i64 nrtab = st.v[1];
    // The last digit of NRTAB is the number of keys, so 152 means two. Adding 10 before the second
    // % keeps the digit non-negative for a negative NRTAB, which the check below then rejects.
    int keys = static_cast<int>(((nrtab % 10) + 10) % 10);
    // A data group has at most three keys: a key digit past 3 is a damaged header, whose
    // sizes would be read past the three that a header holds.
    bool sane = !nm.empty() && (st.F == 5 || st.F == 7 || st.F == 9) && nrtab >= 0 && nrtab < 300 &&
                keys <= 3 && st.v[2] >= 1 && st.v[3] >= 0 && st.v[4] >= 0;
    if (!sane) {
      pr(" *** Pointer table header is empty or destroyed.");
      pr(fp(p) + " Text:" + st.name);
      pr("     Header:");
      return -7337;
    }
    i32 ind = 0, nref = 0, irec = 0, ist = 0;
    IDGR73(nm, ind, nref, irec, ist);
    int s = 0;
    // A group of this name already in the table for this file, such as a hierarchy group that was
    // kept, is overwritten in place. Otherwise the search starts after the slot used last and
    // takes the first one that is free or already has this name and file.
    if (ind > 0 && hw(slot_of(ind))[IFTAB] == unit) {
      s = slot_of(ind);
    } else {
      std::uint64_t key = name_key(nm);
      for (int c = last_used + 1; c <= MAX_GROUPS && !s; ++c)
        if ((r.name[c] == BLANK && hw(c)[IFTAB] == 0) || (r.name[c] == key && hw(c)[IFTAB] == unit)) s = c;
      if (!s) {
        pr("     Maximum number of Pointer tables exceeded.");
        return -7334;
      }
    }
    last_used = s;
    r.ngroup = std::max(r.ngroup, s);
    r.name[s] = name_key(nm);
    i64* h = hw(s);
    // Old words have to go first: a header of form 5 with one key sets none of h[13] to h[16], and
    // stale values there would be taken as key sizes.
    std::fill(h, h + 19, 0);
    h[IFTAB] = unit;
    h[NRTAB] = nrtab;
    h[IPTAB] = st.v[2];
    h[NWTAB] = st.v[3];
    h[NWALL] = st.v[4];
    // The address of the header record itself. DSEL73 releases space from here, and PSEL73 writes
    // this word as the group's PTAB entry.
    h[10] = p;
    if (st.F >= 7) {
      h[13] = st.v[5];
      h[15] = st.v[6];
      if (st.F == 9) {
        h[14] = st.v[7];
        h[16] = st.v[8];
      }
      if (P() >= 3) pr("     Expanded pointer table header " + nm + " read from file.");
    } else if (keys == 2) {
      // In form 5 a two-key group packs both sizes into one word as first * 100000 + second. NWTAB
      // = 1200034 becomes NWTAB 12 and h[13] 34. The remainders must be taken before the divisions
      // overwrite the words.
      h[13] = h[NWTAB] % 100000;
      h[15] = h[NWALL] % 100000;
      h[NWTAB] /= 100000;
      h[NWALL] /= 100000;
      if (P() >= 1) pr("     Pointer table header " + nm + " expanded in memory.");
    } else if (keys == 3) {
      // Three keys are packed in base 1000. NWTAB = 5012034 becomes NWTAB 5, h[13] 12 and h[14]
      // 34.
      h[14] = h[NWTAB] % 1000;
      h[16] = h[NWALL] % 1000;
      h[13] = (h[NWTAB] / 1000) % 1000;
      h[15] = (h[NWALL] / 1000) % 1000;
      h[NWTAB] /= 1000000;
      h[NWALL] /= 1000000;
      if (P() >= 1) pr("     Pointer table header " + nm + " expanded in memory.");
    }
    // The earlier check covers only the first two sizes; the extra ones of forms 7 and 9 are
    // tested here. The slot is already filled at this point, so it is cleared before returning.
    if (h[13] < 0 || h[14] < 0 || h[15] < 0 || h[16] < 0) {
      clear_header(s);
      pr(" *** Pointer table header is empty or destroyed.");
      pr(fp(p) + " Text:" + st.name);
      return -7337;
    }
    h[9] = r.order;
    // Address of the PTAB entry that points to this group; PSEL73 sets the word in the same way.
    h[11] = iptab + k;
    h[12] = isup;
    if (P() >= 3)
      pr("     " + R + ", Data group restored, IDGR: " + fixed_text(nm, 8) + I(8, ind_of(s)) + I(8, h[NRTAB]) +
         I(8, h[NWTAB]));
  }
  // Set last, so sup names a superelement only once its PTAB has been worked through.
  in_slot()->sup = isup;
  return ierr;
}

// Walks the catalogue records to a RESULTS record and hands its PTAB address to restore. CSEL73
// starts at address 1 and takes the first record with the number isup, or the first of any number
// if isup is 0. GSEL73 takes the next one from pos. The number found goes back in isup.
i32 catalogue_select(const char* rn, i32& isup, i64& pos) {
  Dhscom& d = dhs();
  RbSlot* in = in_slot();
  i64 unit = in->unit;
  bool gsel = std::string_view(rn) == "GSEL73";
  std::string R(rn);
  i64 p = gsel ? pos : 1, width = 1;
  int others = 0;
  // The step limit ends the walk even if damaged IEXT records lead back to an earlier area.
  for (int step = 0; step < 100000; ++step) {
    CatRec c;
    if (p < 1 || !read_cat(unit, p, c)) {
      d.IERR = 0;
      pr("     Error reading addressable result file.");
      pr("     File:" + I(4, unit) + " Pointer:" + I(12, p));
      return -7325;
    }
    if (P() >= 3) pr("     " + R + ", Text: " + c.name + " Record:");
    if (c.name == "TORVEN" || c.name == "SCRATCH") {
      // The third content word of the file's first record tells whether an address takes one or
      // two units. L >= 4 makes sure that the word is part of the record.
      if (c.L >= 4) width = c.c[2] == 2 ? 2 : 1;
    } else if (c.name == "ALLOCATE") {
    } else if (c.name == "IEXT") {
      i64 next = width == 2 ? unit64(&c.c[1]) : c.c[1];
      if (next < 1) return -7325;
      p = next;
      // p is already the start of the new area, so the step by record length at the foot of the
      // loop must not be applied.
      continue;
    } else if (c.name == "IEND") {
      d.IERR = 0;
      if (gsel) {
        // The next GSEL73 call starts over from the first record. The error line is printed here
        // because GSEL73 itself prints one only for negative codes, and 7301 is positive.
        pos = 1;
        pr("     End of result data. IERR:" + I(8, 7301));
        pr(" *** ERROR RETURN FROM GSEL73, ERROR FLAG =" + I(6, 7301));
        return 7301;
      }
      if (P() >= 1) pr("     Specified Reference not found. IREF:" + I(8, isup));
      return 7345;
    } else if (c.name == "RESULTS") {
      if (P() >= 5) pr("     " + R + ", RESULTS:" + I(10, c.c[0]) + I(10, c.c[1]) + I(10, c.c[2]) + I(10, c.c[3]));
      if (gsel || c.c[0] == isup || isup == 0) {
        isup = c.c[0];
        i64 ptab = width == 2 ? unit64(&c.c[1]) : c.c[1];
        // Saved before restore runs, so the next call goes on behind this record even if its
        // headers can't be restored. A record at 100 with L = 5 gives 108.
        if (gsel) pos = p + 3 + std::max<i64>(c.L, 1);
        return restore(rn, ptab, isup);
      }
    } else if (++others >= 1000) {
      d.IERR = 0;
      if (P() >= 1) {
        pr(std::string("     Superelement result data not found. ") + (gsel ? "IERR:" : "IREF:") + I(8, isup));
        pr("     " + R + ", Text: " + c.name);
      }
      return gsel ? 7346 : -7346;
    }
    if (c.L < 1 || c.L > 100000) {
      pr("     Error reading addressable result file.");
      pr("     File:" + I(4, unit) + " Pointer:" + I(12, p));
      return -7325;
    }
    p = p + 3 + c.L;
  }
  return -7325;
}

}  // namespace

// Clears the headers of the input and output files from the table without touching their records
// on file. With no TORVEN output base the table is left alone and only the ptab and sup of the
// input are reset.
void RSEL73(i32& ierr) {
  Rbstab& r = rb();
  ierr = 0;
  i64 code = 0;
  bool split = RSOP00("GET", "SPLIT", code);
  if (out_is("TORVEN")) {
    i64 uin = in_slot() ? in_slot()->unit : -1, uout = out_slot()->unit;
    for (int s = r.ngroup; s >= 1; --s) {
      i64* h = hw(s);
      if (r.name[s] == BLANK && h[IFTAB] == 0) continue;
      if (h[IFTAB] != uin && h[IFTAB] != uout) continue;
      if (keep_hierarchy(r.name[s]) && !split) continue;
      if (P() >= 3)
        pr("     RSEL73, Release of data group, IDGR: " + hname(s) + I(8, hkeys(s)) + I(8, ind_of(s)) + I(8, h[NWALL]));
      // A negative NWALL means that the pointer table is still in a scratch array. It has to be
      // given back while the header still describes it. If that fails, the groups in lower slots
      // stay as they are.
      if (h[NWALL] < 0) {
        i32 st = 0;
        give_back_array(s, st);
        ierr = st;
        if (st < 0) {
          ierr = -7311;
          pr(" *** ERROR RSEL73, FLAG=" + I(6, -7311) + " Scratch array not located.");
          return;
        }
      }
      clear_header(s);
      if (s == r.ngroup) --r.ngroup;
    }
    r.last_r = 0;
    r.last_w = 0;
    out_slot()->ptab = 0;
    out_slot()->sup = -1;
  }
  if (in_is("TORVEN")) {
    in_slot()->ptab = 0;
    in_slot()->sup = -1;
  }
}

namespace {
// Goes up at the start of each CSEL73 and GSEL73 call, whatever its outcome. A caller that kept an
// earlier value and finds it unchanged knows that neither has run since.
std::int64_t g_selection_epoch = 0;

// What PSEL73's last walk of an output file's catalogue found (unit -1: nothing kept).
struct CatalogueIndex {
  i64 unit = -1;
  // Value of catalogue_generation() when the index was completed; PSEL73 drops the index when the
  // two differ.
  i64 generation = -1;
  i64 iend = 0;                            // address of the IEND record
  i64 width = 1, area_end = 512, new_area = 512;
  int steps = 0, others = 0;               // records walked up to IEND, and those of no known name
  // Filled with emplace, which keeps the first address if a number occurs twice. That is the
  // record at which a full walk would stop.
  std::unordered_map<i32, i64> results;    // superelement -> address of its first RESULTS record
};
// One index per output file of the DHS (its unit number as the key).
std::unordered_map<i64, CatalogueIndex> g_catalogues;
}  // namespace

std::int64_t selection_epoch() { return g_selection_epoch; }
void next_selection_epoch() { ++g_selection_epoch; }

void CSEL73(i32& isup, i32& ierr) {
  next_selection_epoch();
  ierr = 0;
  if (!in_is("TORVEN")) {
    // Without a TORVEN input this returns 0 and leaves the table and isup unchanged, unless the
    // DHS already holds an error.
    if (dhs().IERR >= 0) return;
    ierr = -7325;
    pr("     Error reading addressable result file.");
    pr(" *** ERROR RETURN FROM CSEL73, ERROR FLAG =" + I(6, ierr));
    return;
  }
  drop_input_headers();
  i64 pos = 1;
  ierr = catalogue_select("CSEL73", isup, pos);
  if (ierr < 0) pr(" *** ERROR RETURN FROM CSEL73, ERROR FLAG =" + I(6, ierr));
}

void GSEL73(i32& isup, i32& ierr) {
  next_selection_epoch();
  Rbstab& r = rb();
  ierr = 0;
  if (!in_is("TORVEN")) return;
  // isup = 0 asks for the first superelement; another value means the one after the last call, and
  // isn't looked up. The test must come before catalogue_select, which overwrites isup.
  if (isup == 0) r.gsel_pos = 1;
  drop_input_headers();
  ierr = catalogue_select("GSEL73", isup, r.gsel_pos);
  if (ierr < 0) pr(" *** ERROR RETURN FROM GSEL73, ERROR FLAG =" + I(6, ierr));
}

// For each group the records go back first, then the pointer table and last the header, since each
// step needs what the next one removes. A negative ierr stops at once and leaves the groups in
// lower slots; a positive one is a warning.
void DSEL73(i64& ierr) {
  Dhscom& d = dhs();
  Rbstab& r = rb();
  ierr = 0;
  if (!out_is("TORVEN")) return;
  out_slot()->ptab = 0;
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM DSEL73, ERROR FLAG =" + I(6, ierr)); };
  for (int s = r.ngroup; s >= 1; --s) {
    if (r.name[s] == BLANK || keep_hierarchy(r.name[s])) continue;
    i64* h = hw(s);
    std::string nm = hname(s);
    if (P() >= 3)
      pr("     DSEL73, Release of data group, IDGR: " + nm + I(8, hkeys(s)) + I(8, ind_of(s)) + I(8, h[NWALL]));
    if (h[NWTAB] != 0) {
      int keys = hkeys(s), kind = hkind(s), prec = hprec(s);
      bool temp = h[NWALL] == -1;
      i64 n1 = keys <= 1 ? h[NWTAB] : h[NWALL], n2 = keys >= 2 ? h[15] : 1, n3 = keys == 3 ? h[16] : 1;
      // While a table with several keys is in scratch, its entries are a plain sequence of
      // h[IDSEQ] items, so one loop covers them and i is the entry number.
      if (temp && keys >= 2) {
        n1 = h[IDSEQ];
        n2 = n3 = 1;
      }
      bool stop = false;
      for (i64 i = 1; i <= n1 && !stop; ++i)
        for (i64 j = 1; j <= n2 && !stop; ++j)
          for (i64 k = 1; k <= n3 && !stop; ++k) {
            // The last key runs fastest. With two keys and n2 = 4, i = 3 and j = 2 give entry 4 *
            // 2 + 2 = 10. With three keys, n2 = 4 and n3 = 5, the keys 2, 3, 4 give 5 * (4 * 1 +
            // 2) + 4 = 34.
            i64 p = (temp && keys >= 2) || keys <= 1 ? i : (keys == 2 ? n2 * (i - 1) + j : n3 * (n2 * (i - 1) + j - 1) + k);
            i64 R = entry_read(s, h[IPTAB] + p);
            if (d.IERR < 0) {
              ierr = -7324;
              pr("     Error reading pointer table.");
              return err_line();
            }
            for (i64 guard = 0; R > 0 && guard < chain_limit(s); ++guard) {
              // The link has to be read before the record is released. Kinds other than 5 have no
              // chain, so next = 0 ends the loop after one record; guard ends it for a chain that
              // runs in a circle.
              i64 next = kind == 5 ? link_read(s, R) : 0;
              i64 n = nint(record_word1(s, R));
              if (d.IERR < 0) {
                ierr = -7324;
                pr("     Error reading pointer table.");
                return err_line();
              }
              if (n < 1) {
                ierr = 7306;
                if (P() >= 1) pr("     Record does not exist, IDGR: " + nm + " IREF:" + I(8, i));
                break;
              }
              // A chained record has its link just in front of it, and the two are released
              // together. In single precision with two-word addresses, R = 1000 and n = 20 release
              // 22 words from 998.
              i64 lw = kind == 5 ? (prec >= 2 ? 1 : MDIP02(h[IFTAB])) : 0;
              release_record(h[IFTAB], prec >= 2, R - lw, n + lw);
              if (d.IERR < 0) {
                d.IERR = 0;
                ierr = -7328;
                pr("     Failure to release record.");
                return err_line();
              }
              if (d.IERR > 0) {
                d.IERR = 0;
                stop = true;
                break;
              }
              R = next;
            }
          }
      // Reaching the end of a group with two or more keys normally sets 7303, so a positive ierr
      // doesn't mean that something was left unreleased.
      if (!stop && keys >= 2) {
        ierr = 7303;
        if (P() >= 1) pr("     End of data group type." + nm);
      }
      if (temp) {
        i32 st = 0;
        give_back_array(s, st);
        if (st < 0) {
          ierr = -7311;
          pr("     Scratch array not available.");
          return err_line();
        }
      } else if (h[IATAB] < 1 && h[IFTAB] > 0 && h[10] > 0) {
        // Space is handed out from the header record on, so it goes back from there.
        i64 n = std::max<i64>(h[NWALL], 1) * std::max<i64>(h[15], 1) * std::max<i64>(h[16], 1) + 1;
        // The length is the header, IPTAB - h[10], plus the table. A header at 500, a table at 509
        // and NWALL = 10 give 9 + 11 = 20 words.
        release_ints(h[IFTAB], h[10], h[IPTAB] - h[10] + n);
        if (d.IERR < 0) {
          d.IERR = 0;
          ierr = -7322;
          pr("     Failure to release pointer table.");
          return err_line();
        }
        if (d.IERR > 0) d.IERR = 0;
      }
    }
    clear_header(s);
    if (s == r.ngroup) --r.ngroup;
    r.last_r = r.last_w = 0;
  }
}

// Creates a PTAB group, writes the header of each group of this superelement to file with its
// address in PTAB, and then enters PTAB's address in the catalogue. ierr is 7342 when an existing
// entry was replaced, which is not a failure.
void PSEL73(i32 isup, i32& ierr) {
  Dhscom& d = dhs();
  Rbstab& r = rb();
  ierr = 0;
  if (!out_is("TORVEN")) return;
  auto err_line = [&]() { pr(" *** ERROR RETURN FROM PSEL73, ERROR FLAG =" + I(6, ierr)); };
  i64 out = out_slot()->unit;
  // 0 can't be asked for by number, because CSEL73 takes it as the first superelement found.
  if (isup == 0) {
    pr("  ** Superelement reference" + I(4, 0) + " should not be used.");
    pr("     it may not be uniquely restored.");
  }
  // Counted before PTAB73 runs, as PTAB takes a slot of its own and must not be counted as a group
  // to store.
  int before = r.ngroup;
  i32 itab[3] = {std::max(before, 1), 0, 0};
  i32 st = 0;
  PTAB73("PTAB", itab, 1, st);
  if (st < 0) {
    ierr = st;
    return err_line();
  }
  i32 ind = 0, nref = 0, irec = 0;
  IDGW73("PTAB", ind, nref, irec, st);
  r.last_r = r.last_w = 0;
  if (ind == 0) {
    ierr = -7314;
    pr("     Error writing to pointer table.");
    return err_line();
  }
  int ps = slot_of(ind);
  i64* ph = hw(ps);
  // PTAB may still be in scratch. It is closed here so that the addresses copied from ph below are
  // those on file.
  if (ph[NWALL] == -1) {
    PTCL73("PTAB", st);
    if (st < 0) {
      ierr = st;
      return err_line();
    }
  }
  out_slot()->ptab = ph[10];
  i64 pt_iptab = ph[IPTAB], pt_file = ph[IFTAB], pt_size = ph[NWALL], pt_addr = ph[10];
  auto put_entry = [&](i64 e, i64 v) {
    if (pt_file > 0 && e >= 0 && e <= pt_size) {
      i64 p = pt_iptab + e;
      MAWI02(pt_file, p, 1, &v);
    }
  };
  // Entry 0 takes the superelement number and the word two places before it takes the group count.
  // The test on pt_iptab keeps that address at 1 or above.
  if (pt_file > 0 && pt_iptab > 2) {
    put_entry(0, isup);
    i64 p = pt_iptab - 2, v = before;
    MAWI02(pt_file, p, 1, &v);
  }
  for (int e = r.ngroup; e >= 1; --e) {
    i64* h = hw(e);
    if (e == ps) {
      r.name[e] = BLANK;
      if (e == r.ngroup) --r.ngroup;
      put_entry(e, 0);
      continue;
    }
    if (r.name[e] == BLANK || h[IFTAB] != out) {
      put_entry(e, 0);
      continue;
    }
    // A group without an owner is claimed for this superelement. One that belongs to another
    // superelement gets a zero entry, so that restore passes over it.
    if (h[12] == 0) h[12] = isup;
    if (h[12] != isup) {
      put_entry(e, 0);
      continue;
    }
    // An open group is closed first, because its header must be written with the final table
    // address and size.
    if (h[NWALL] < 0) {
      PTCL73(hname(e), st);
      if (st < 0) {
        ierr = st;
        return err_line();
      }
    }
    if (h[IFTAB] < 1 || h[IPTAB] < 3) {
      pr("     Error writing to pointer table.");
      pr("IDGR: " + hname(e) + " FILE:" + I(4, h[IFTAB]) + " POINTER:" + I(12, h[IPTAB]) + " SIZE:" + I(12, h[NWTAB]));
    } else {
      i32 pst = 0;
      PHED73(hname(e), ind_of(e), std::max(1, hkeys(e)), h, pst, PhedContext{true, P()});
      if (pst < 0) {
        ierr = -7314;
        pr("     Error writing to pointer table.");
        return err_line();
      }
    }
    put_entry(e, h[IFTAB] < 1 ? 0 : h[10]);
    h[11] = pt_iptab + e;
    if (P() >= 3)
      pr("     PSEL73, Data group header saved, IDGR: " + hname(e) + " NREF:" + I(4, hkeys(e)) + " IND:" +
         I(4, ind_of(e)) + " NWALL:" + I(10, h[NWALL]));
    if (d.IERR < 0) {
      ierr = -7314;
      pr("     Error writing to pointer table.");
      return err_line();
    }
  }
  // Enter the superelement in the catalogue. The walk from its start is made once per file:
  // where it ended (the IEND record) and where each superelement's RESULTS record lies are
  // kept, so the next superelement starts at the end (a file of n superelements is written in
  // O(n), not O(n^2)). The index goes whenever the DHS opens, closes or rewrites a catalogue,
  // and is checked against the file (an IEND record where it says) before it is used.
  if (g_catalogues.size() > 64) g_catalogues.clear();
  // cx refers into the map, so the clearing above has to come before this line. The resets further
  // down assign through the reference and keep the map entry.
  CatalogueIndex& cx = g_catalogues[out];
  if (cx.unit != out || cx.generation != catalogue_generation() || cx.iend < 1) cx = CatalogueIndex{};
  i64 width = MDIP02(out);
  i64 p = 1, area_end = 512, new_area = 512;
  int others = 0, first_step = 0;
  if (cx.unit == out) {
    CatRec at_end;
    auto known = cx.results.find(isup);
    if (read_cat(out, cx.iend, at_end) && at_end.name == "IEND" &&
        (known == cx.results.end() || (read_cat(out, known->second, at_end) && at_end.name == "RESULTS" &&
                                       at_end.c[0] == isup))) {
      width = cx.width;
      area_end = cx.area_end;
      new_area = cx.new_area;
      others = cx.others;
      first_step = cx.steps;
      // A known number starts at its own RESULTS record, which the loop then rewrites; a new one
      // starts at IEND, where it is added.
      p = known == cx.results.end() ? cx.iend : known->second;
    } else {
      if (d.IERR < 0) d.IERR = 0;
      cx = CatalogueIndex{};
    }
  }
  // A fresh walk starts at address 1 and collects results on its way. The index becomes usable
  // only at IEND, where iend and generation are set.
  const bool fresh = cx.unit != out;
  if (fresh) {
    cx = CatalogueIndex{};
    cx.unit = out;
  }
  // Writes a whole record of 8 units, with length 5 for itself and four content words. q moves on
  // to the unit after the record, which is how IEND lands right behind RESULTS.
  auto write_cat = [&](i64& q, std::string_view nm, const std::int32_t c[4]) {
    std::int32_t u[8];
    i64 nch = 0;
    pack_text(fixed_text(nm, 8), u, nch);
    u[3] = 5;
    for (int i = 0; i < 4; ++i) u[4 + i] = c[i];
    MAWS02(out, q, 8, u);
  };
  // width is captured by reference, so an address is written in the form that the file's first
  // record called for, even though the walk reads that record after this point.
  auto addr_units = [&](i64 a, std::int32_t c[4], int at) {
    c[at] = static_cast<std::int32_t>(lo(a));
    if (width == 2) c[at + 1] = static_cast<std::int32_t>(hi(a));
  };
  for (int step = first_step; step < 100000; ++step) {
    CatRec c;
    if (!read_cat(out, p, c)) {
      d.IERR = 0;
      cx = CatalogueIndex{};
      ierr = -7324;
      pr("     Error reading pointer table.");
      return err_line();
    }
    if (c.name == "TORVEN" || c.name == "SCRATCH") {
      if (c.L >= 4) width = c.c[2] == 2 ? 2 : 1;
    } else if (c.name == "ALLOCATE") {
      i64 w9 = c.L >= 10 ? 0 : 0;
      if (w9 - 1 >= 1) new_area = w9 - 1;
    } else if (c.name == "IEXT") {
      i64 next = width == 2 ? unit64(&c.c[1]) : c.c[1];
      i64 size = width == 2 ? c.c[3] : c.c[2];
      if (next < 1) break;
      p = next;
      // Last unit of the new area: a start of 2000 and a size of 512 give 2511. The size follows
      // the address, so its position depends on width.
      area_end = next + std::max<i64>(size, 16) - 1;
      continue;
    } else if (c.name == "RESULTS" && c.c[0] == isup) {
      // A walk that stops here has not seen the end: it leaves no index.
      if (fresh) cx = CatalogueIndex{};
      i64 old = width == 2 ? unit64(&c.c[1]) : c.c[1];
      std::int32_t cc[4] = {isup, 0, 0, 0};
      addr_units(pt_addr, cc, 1);
      i64 q = p;
      write_cat(q, "RESULTS", cc);
      ierr = 7342;
      // The new PTAB address is flushed before the old PTAB's space is released, so the catalogue
      // on file doesn't point to space that may be handed out again.
      FLSH02(out);
      Stored st_old;
      if (old > 0 && read_stored(out, old, st_old) && trim_right(st_old.name) == "PTAB") {
        // Name units, form words, entries and entry 0: nw = 2, F = 5 and 10 entries give 18 words.
        release_ints(out, old, st_old.nw + st_old.F + (st_old.v[3] % (i64(1) << 30)) + 1);
        if (d.IERR > 0) d.IERR = 0;
      }
      if (d.IERR < 0) d.IERR = 0;
      if (P() >= 2) pr("     Superelement reference already exists, IDGR: " + c.name + " IREF:" + I(8, isup));
      break;
    } else if (c.name == "RESULTS") {
      if (fresh) cx.results.emplace(c.c[0], p);
    } else if (c.name == "IEND") {
      i64 q = p;
      int end_step = step + 1;
      // RESULTS and IEND need 16 units. At p = 497 in an area ending at 512 they just fit, and the
      // IEND at 505 leaves 8 units in which a later IEXT can replace it. At p = 498 only 15 are
      // left, and a new area is allocated.
      if (area_end - p + 1 < 2 * 3 + 10) {
        i64 f = out;
        i64 a = IAMS03(f, new_area);
        if (d.IERR < 0 || a < 1) {
          if (d.IERR < 0) d.IERR = 0;
          ierr = -7318;
          pr("     Error in allocation of result file record.");
          return err_line();
        }
        if (a > 2147483640) pr("     Large extension pointer" + I(15, a));
        std::int32_t cc[4] = {0, 0, 0, 0};
        addr_units(a, cc, 1);
        cc[width == 2 ? 3 : 2] = static_cast<std::int32_t>(new_area);
        write_cat(q, "IEXT", cc);
        q = a;
        area_end = a + new_area - 1;
        ++end_step;
      }
      std::int32_t cc[4] = {isup, 0, 0, 0};
      addr_units(pt_addr, cc, 1);
      const i64 results_at = q;
      // This overwrites the old IEND, or opens the new area if an IEXT has taken its place; a new
      // IEND follows at once.
      write_cat(q, "RESULTS", cc);
      const i64 iend_at = q;
      std::int32_t z[4] = {0, 0, 0, 0};
      write_cat(q, "IEND", z);
      FLSH02(out);
      cx.results.emplace(isup, results_at);
      cx.iend = iend_at;
      // IEND has moved on by one record, or by two if an IEXT was written, and end_step counts
      // that so that a later call goes on with the right step number.
      cx.steps = end_step;
      cx.others = others;
      cx.width = width;
      cx.area_end = area_end;
      cx.new_area = new_area;
      cx.generation = catalogue_generation();
      if (d.IERR < 0) {
        cx = CatalogueIndex{};
        ierr = -7315;
        pr("     Error writing to addressable results file.");
        pr("CTEXT: " + c.name + " FILE:" + I(4, out));
        return err_line();
      }
      break;
    } else if (++others >= 1000) {
      cx = CatalogueIndex{};
      ierr = -7344;
      pr("     Impossible to update file key table.");
      return err_line();
    }
    if (c.L < 1 || c.L > 100000) {
      cx = CatalogueIndex{};
      ierr = -7344;
      pr("     Impossible to update file key table.");
      return err_line();
    }
    p = p + 3 + c.L;
  }
  if (d.IERR < 0) {
    ierr = -7315;
    pr("     Error writing to addressable results file.");
    return err_line();
  }
  // The name was blanked in the loop above; with IFTAB at 0 as well, PTAB's slot is free for
  // another group.
  ph[IFTAB] = ph[IPTAB] = 0;
  if (in_slot()) in_slot()->sup = isup;
}

}  // namespace drevel
