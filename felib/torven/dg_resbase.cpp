// Result bases (SRES73), the header registry, data-group names (IDGR73, IDGW73) and record
// counts (GNRC73); the arrangement option (RSOP00); word access helpers of the data groups.
#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>

#include "felib/torven/dg.h"
#include "platform/edit.h"

namespace drevel {

// Keeps the registry of data groups and the table of open result bases, and gives the readers and
// writers their access to table entries, links and record words. SRES73 selects the input and
// output base and must come first, because the first TORVEN selection sets up the registry. IDGR73
// and IDGW73_search then turn a name into a header slot, and the entry, link and record functions
// work on that slot. Header words, the temporary key lists and the I/O error flag dhs().IERR are
// shared by all of them.
Rbstab g_rbstab;

// Forgets the key lists without writing them out, so entries still waiting are lost. The
// registry_set and slots_set marks go back to their initial values with the rest, which makes the
// next SRES73 set everything up again.
void rb_reset() {
  rb() = Rbstab();
  forget_all_temp_keys();
}

// Undoes name_key: the key is simply the eight characters of the name in memory order, so names
// compare as one integer.
std::string key_name(std::uint64_t k) {
  std::string s(8, ' ');
  std::memcpy(s.data(), &k, 8);
  return s;
}

// Marks a header slot as free; clear_header stores it.
static const std::uint64_t BLANK_KEY = name_key("");

std::string hname(int slot) { return key_name(rb().name[slot]); }

// Indexed by the header slot, so a list must be dropped or forgotten whenever its slot gets
// another group.
TempKeys g_temp_keys[MAX_GROUPS + 1];

// A large region must be a multiple of the page size, since its tail is unmapped at a + bytes. If
// the mapping fails, the region comes from the heap like a small one, and mapped tells the
// destructor which way to free it.
KeyRegion::KeyRegion(std::size_t bytes, bool large) : len(bytes) {
  if (large) {
    // Mapped with room to start on a 2 MB boundary, the rest given back at once.
    constexpr std::size_t H = std::size_t{2} << 20;
    void* m = ::mmap(nullptr, bytes + H, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m != MAP_FAILED) {
      const auto at = reinterpret_cast<std::uintptr_t>(m);
      // Rounds up to the next 2 MB boundary. A mapping at 5 MB starts at 6 MB: 1 MB is given back
      // in front and 5 + 2 - 6 = 1 MB behind. One at 4 MB is kept in place and gives back 2 MB
      // behind.
      const std::uintptr_t a = (at + H - 1) & ~std::uintptr_t{H - 1};
      if (a > at) ::munmap(m, a - at);
      ::munmap(reinterpret_cast<void*>(a + bytes), at + H - a);   // never empty: a < at + H
      p = reinterpret_cast<void*>(a);
      mapped = true;
      // Only advice: without 2 MB pages the region works as any other.
      ::madvise(p, bytes, MADV_HUGEPAGE);
      return;
    }
  }
  p = ::operator new(bytes);
}

KeyRegion::~KeyRegion() {
  if (!p) return;
  // len is the size without the alignment reserve, which the constructor has already unmapped.
  if (mapped) ::munmap(p, len);
  else ::operator delete(p);
}

// Adds one block of keys and the block of addresses that goes with it; both vectors grow together,
// so one block number serves for both. The blocks only point into the regions, which own the
// memory.
void TempKeys::new_block() {
  constexpr std::size_t kb = CHUNK * sizeof(std::array<i32, 3>), ab = CHUNK * sizeof(i64);
  static_assert(KEY_BLOCKS * kb % (std::size_t{2} << 20) == 0 && ADDR_BLOCKS * ab % (std::size_t{2} << 20) == 0);
  // A group's first block comes from the heap in its exact size, so small groups stay cheap. Only
  // groups that outgrow it take the large regions, and this must be decided before blocks grows
  // below.
  const bool large = !blocks.empty();
  const auto take = [this, large](std::size_t bytes, std::size_t per_region, char*& next, std::size_t& left) {
    if (!large) {
      regions.emplace_back(bytes, false);
      return static_cast<char*>(regions.back().p);
    }
    // A new region is taken only when the last one is used up, and then serves per_region blocks.
    // Keys and addresses have their own next and left, so they never share a region.
    if (left < bytes) {
      regions.emplace_back(per_region * bytes, true);
      next = static_cast<char*>(regions.back().p);
      left = per_region * bytes;
    }
    char* at = next;
    next += bytes;
    left -= bytes;
    return at;
  };
  blocks.push_back(reinterpret_cast<std::array<i32, 3>*>(take(kb, KEY_BLOCKS, key_next, key_left)));
  addr_blocks.push_back(reinterpret_cast<i64*>(take(ab, ADDR_BLOCKS, addr_next, addr_left)));
}

// Returns the list to its initial state. Swapping with empty vectors gives back their capacity
// too, which clear() on them would not promise; destroying the regions frees the blocks.
void TempKeys::clear() {
  valid = false;
  ascending = true;
  n = listed = 0;
  last = {};
  std::vector<std::array<i32, 3>*>().swap(blocks);
  std::vector<i64*>().swap(addr_blocks);
  std::vector<KeyRegion>().swap(regions);
  key_next = addr_next = nullptr;
  key_left = addr_left = 0;
}

// Writes the addresses from listed up to n into the table array. Without an array (ia below 1) or
// with an error pending, nothing is written and the entries stay waiting.
void write_list_out(int slot, i64 ia, i64 iptab) {
  if (slot < 1 || slot > MAX_GROUPS) return;
  TempKeys& t = g_temp_keys[slot];
  if (t.listed >= t.n || ia < 1) return;
  // List entry i (0-based) is element IPTAB + 1 + i of the array, a block at a time.
  i64 ip = iptab + 1 + static_cast<i64>(t.listed);
  // One pass goes to the end of the current block at most. With listed 10 and n CHUNK + 5, the
  // first pass takes CHUNK - 10 entries from offset 10 and the second takes 5 from offset 0. The
  // loop does not move ip itself but counts on NCDW01 to do so.
  while (t.listed < t.n && dhs().IERR >= 0) {
    const i64* b = t.addr_blocks[t.listed / TempKeys::CHUNK];
    const std::size_t from = t.listed % TempKeys::CHUNK, take = std::min(TempKeys::CHUNK - from, t.n - t.listed);
    NCDW01(ia, ip, static_cast<i64>(take), b + from);
    t.listed += take;
  }
  // A list that was dropped while entries were still waiting is freed here, once they are out. A
  // valid list is kept, as its keys are still in use.
  if (!t.valid && t.listed >= t.n) forget_temp_keys(slot);
}

void write_list_out(int slot) {
  if (slot >= 1 && slot <= MAX_GROUPS) write_list_out(slot, hw(slot)[IATAB], hw(slot)[IPTAB]);
}

void write_all_lists_out() {
  for (int s = 1; s <= MAX_GROUPS; ++s)
    if (g_temp_keys[s].listed < g_temp_keys[s].n) write_list_out(s);
}

void forget_temp_keys(int slot) {
  if (slot < 0 || slot > MAX_GROUPS) return;
  g_temp_keys[slot].clear();
}

void forget_all_temp_keys() {
  for (int s = 0; s <= MAX_GROUPS; ++s)
    if (g_temp_keys[s].valid || !g_temp_keys[s].blocks.empty()) forget_temp_keys(s);
}

// Ends the use of the keys but not of the addresses: valid is cleared first, and the memory goes
// only when every address has reached the array. To discard waiting entries as well,
// forget_temp_keys is the call.
void drop_temp_keys(int slot) {
  if (slot < 0 || slot > MAX_GROUPS) return;
  g_temp_keys[slot].valid = false;
  // With an error pending nothing is written: the entries wait for the next reader of the list.
  write_list_out(slot);
  if (g_temp_keys[slot].listed >= g_temp_keys[slot].n) forget_temp_keys(slot);
}

void drop_all_temp_keys() {
  for (int s = 0; s <= MAX_GROUPS; ++s)
    if (g_temp_keys[s].valid || !g_temp_keys[s].blocks.empty()) drop_temp_keys(s);
}

// Clears the name and all 19 header words. With the file number at 0 and the name blank, the
// searches no longer match the slot to its former group.
void clear_header(int slot) {
  forget_temp_keys(slot);   // the table goes: its list is not read again
  Rbstab& r = rb();
  r.name[slot] = BLANK_KEY;
  std::fill(r.hw[slot], r.hw[slot] + 19, 0);
}

// NRTAB holds ten times the kind plus the number of keys: 52 is kind 5 with 2 keys.
int hkeys(int slot) { return static_cast<int>(hw(slot)[NRTAB] % 10); }
int hkind(int slot) { return static_cast<int>((hw(slot)[NRTAB] % 100) / 10); }

std::string I8s(const i32* v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += I(8, v[i]);
  return s;
}

std::string plat_E(double v) {
  std::string s;
  plat::put_E(s, 12, 4, v, 1);
  return s;
}

std::string plat_E16(double v) {
  std::string s;
  plat::put_E(s, 16, 8, v, 0);
  return s;
}


// Cuts toward zero, so -2.7 gives -2. The limits of 9.2e18 lie just inside the 64-bit range (about
// 9.223e18), so the cast at the end cannot overflow.
i64 trunc_sat(double v) {
  // A value read from a file (1e30, NaN) is no integer: converting it would be undefined.
  if (!(v == v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return static_cast<i64>(v);
}


// False also when no input base is selected, so callers need no separate test for a missing slot.
bool in_is(std::string_view kind) { return in_slot() && in_slot()->kind == kind; }
bool out_is(std::string_view kind) { return out_slot() && out_slot()->kind == kind; }

// ---------------------------------------------------------------------------------------------
// Fixed table of predefined names.

int fixed_code(std::string_view name_in) {
  // Built on the first call and looked up by key afterwards. The codes have the form of NRTAB, ten
  // times the kind plus the number of keys: TDSERIES with 41 is kind 4 with one key. Code 0 is a
  // valid entry, so an unknown name gives -1.
  static const std::unordered_map<std::uint64_t, int> table = [] {
    struct G {
      int code;
      const char* names;
    };
    // Names are separated by blanks and the pieces of a string are joined by the compiler, so each
    // piece that continues must end in a blank; without it the last name of one line and the first
    // of the next become one. If a name is listed twice, the first code stays, because emplace
    // does not replace.
    static const G groups[] = {
        {0, "CPDATA GGELDES CADATA ASTR RSUMMASS"},
        {1, "AMATRIX HIERARCH HSUPTRAN HSUPSTAT AMDFREQ SCONCEPT SCONMESH SCONPLIS SPROSELE SPROSECT "
            "SPROMATR SPROSEGM SPROHYDR SPROCODE SPROORIE SPROECCE SPROPILE SPROSOIL RSUMLOAD RSUMREAC "
            "WDRESREF"},
        {2, "W1PANEL W1MOTION W1VELOCI W1ACCELE RVFATDAM"},
        {3, "AMDSTIFF AMDMASS AMDDAMP AMDLOAD GSETMEMB AMDDISP AMDACCL AMDVELO W1PANPRE"},
        {20, "IDENT GBEAMG GIORH GUSYI GCHAN GBOX GPIPE GBARM GTONP MISOSEL MISOPL MISOHL MISOHNL MISOEML "
             "MISOAL MORSMEL MORSSEL MAXSPR MAXDMP MGSPRNG MGDAMP GLMASS BROT MORSSOL ACFD GDOBO GLSEC GIORHR "
             "GCHANR GLSECR MSHGLSP MGLMASS MGLDAMP MGMASS MCNT"},
        {21, "GCOORD GELREF1 GELTH ADDATA BNBCD BQDP BNDOF BNTRCOS GELMNT2 GELINT GCROINT GECCEN GUNIVEC "
             "GELSTRP BELFIX MTRSOL MTRMEL MTRSEL GSLAYER GSLPLATE GSLSTIFF GSEPSPEC GECC GSLSOLID BRIGDI BRIGVE"},
        {22, "AME BSELL BNWALO BEWALO1"},
        {31, "GNODE GELMNT1 BEMASS1 BEDRAG1"},
        {40, "DATE TEXT"},
        {41, "TDNODE TDELEM TDRESREF TDSERIES TDSUPNAM TDSETNAM TDLOAD TDSECT TDMATER TSLAYER TDSCONC TDFATDAM"},
        {51, "BLDEP BNMASS BGRAV BRIGAC BNIEQ"},
        {52, "BNDISPL BNLOAD BEUSLO BEUVLO BELLO2 BELOAD1 BEISTE BNTEMP BNINCO BNACCLO BELLAX BNLOAX"},
    };
    std::unordered_map<std::uint64_t, int> m;
    for (const G& g : groups) {
      std::string_view s = g.names;
      while (!s.empty()) {
        std::size_t b = s.find(' ');
        std::string_view w = s.substr(0, b);
        if (!w.empty()) m.emplace(name_key(w), g.code);
        if (b == std::string_view::npos) break;
        s.remove_prefix(b + 1);
      }
    }
    m.emplace(BLANK_KEY, 0);   // the first blank slot matches a blank name
    return m;
  }();
  auto it = table.find(name_key(name_in));
  return it == table.end() ? -1 : it->second;
}

// ---------------------------------------------------------------------------------------------
// SRES73

namespace {

// Runs once until rb_reset. It empties the headers and picks the in-memory arrays for pointer
// tables: 7 with a pool of 8 and 9 when NCDA is below 50, else 45 with a pool of 46 to 50. These
// numbers must not be used for anything else.
void setup_registry() {
  Rbstab& r = rb();
  if (r.registry_set) return;
  r.registry_set = true;
  r.ngroup = 0;
  r.last_r = r.last_w = 0;
  r.order = 1;
  for (int s = 1; s <= MAX_GROUPS; ++s) clear_header(s);
  if (dhs().NCDA < 50) {
    r.kind1_array = 7;
    r.pool[1] = 8;
    r.pool[2] = 9;
    r.npool = 2;
  } else {
    r.kind1_array = 45;
    for (int i = 1; i <= 5; ++i) r.pool[i] = 45 + i;
    r.npool = 5;
  }
}

// width, bytes and last_card are left alone here; sres_half sets them when an interface file takes
// the slot.
void release_slot(RbSlot& s) {
  s.kind.clear();
  s.unit = 0;
  s.card = std::string(8, ' ');
  s.sup = -1;
  s.ptab = 0;
}

// Reads the catalogue of a TORVEN base: true when a RESULTS record was met.
void catalogue_check(i64 unit, bool input, i32& ierr) {
  // Follows the records from word 1. Three words hold the packed name, and the length L in the
  // fourth counts from that word on, so a record at 1 with L 4 is followed by one at 1 + 3 + 4 =
  // 8. The verdict is in ierr, set to 7341 only for an input base.
  Dhscom& d = dhs();
  i64 p = 1, width = 1;
  // The bound on the steps ends a catalogue whose IEXT addresses lead round in a circle.
  for (int step = 0; step < 10000; ++step) {
    std::int32_t u[6] = {0, 0, 0, 0, 0, 0};
    // The read gets a copy, because p is still needed to compute the next record's place.
    i64 q = p;
    MARS02(unit, q, 6, u);
    // A catalogue that cannot be read ends the check without a verdict. The flag is cleared so
    // that later calls do not take this failure for their own.
    if (d.IERR < 0) {
      d.IERR = 0;
      return;
    }
    BYSW00(unit, u, 3);
    i64 nch = 0, nwd = 0;
    std::string name = trim_right(unpack_text(u, 3, nch, nwd));
    i64 L = u[3];
    auto empty = [&]() {
      if (P() > 0) pr("     MD-file:" + I(5, unit) + " is empty.");
      ierr = 7341;
    };
    if (input && (L < 1 || L > 100)) {
      empty();
      return;
    }
    if (name == "TORVEN") {
      {
        std::int32_t w3 = 0;
        i64 r3 = p + 6;
        // Word p + 6 belongs to the record only when L is at least 4. A 2 there means that IEXT
        // addresses take two words; the width found holds for all records that follow.
        if (L >= 4) {
          MARS02(unit, r3, 1, &w3);
          if (d.IERR < 0) {
            d.IERR = 0;
            return;
          }
          width = w3 == 2 ? 2 : 1;
        } else {
          width = 1;
        }
      }
    } else if (name == "SCRATCH" || name == "ALLOCATE") {
    } else if (name == "EXTEND" || name == "FILENAME") {
      if (!input) return;
    } else if (name == "IEXT") {
      i64 next = u[5];
      // The second word is the upper half. Both halves are joined as unsigned values, so a low
      // word with its top bit set, such as 0x80000000 with upper half 0, gives 2147483648 and not
      // a negative address.
      if (width == 2) {
        std::int32_t v[2] = {u[5], 0};
        i64 r2 = p + 6;
        MARS02(unit, r2, 1, &v[1]);
        if (d.IERR < 0) {
          d.IERR = 0;
          return;
        }
        next = static_cast<i64>(static_cast<std::uint32_t>(v[0]) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(v[1])) << 32));
      }
      if (next < 1) return;
      // An extension is a jump, so the step by the record length at the end of the loop is
      // skipped.
      p = next;
      continue;
    } else if (name == "RESULTS") {
      if (P() > 0) pr("     MD-file:" + I(5, unit) + " is direct access Results file.");
      return;
    } else if (name == "IEND") {
      // Reaching the end without a RESULTS record means there are no results: an error for input,
      // but normal for a base about to be written.
      if (input) empty();
      return;
    } else {
      if (input) empty();
      d.IERR = 0;
      return;
    }
    // Only an output base can get here with L below 1; going on would not move past the record.
    if (L < 1) return;
    p = p + 3 + L;
  }
}

// Completes the tables still being built, first those in the pool arrays, whatever their file,
// then the headers of the two units whose NWALL is still negative. A failure does not stop the
// loops; ierr keeps the last one.
void complete_temporaries(i64 unit_a, i64 unit_b, i32& ierr) {
  Rbstab& r = rb();
  for (int i = 1; i <= r.npool; ++i)
    if (r.pool[i] < 0 && r.pool_hdr[i] > 0) {
      i32 st = 0;
      PTCL73(hname(r.pool_hdr[i]), st);
      if (st != 0) ierr = st;
    }
  for (int s = 1; s <= r.ngroup; ++s) {
    i64* h = hw(s);
    if (r.name[s] == BLANK_KEY || h[NWALL] >= 0) continue;
    if (h[IFTAB] != unit_a && h[IFTAB] != unit_b) continue;
    i32 st = 0;
    PTCL73(hname(s), st);
    if (st != 0) ierr = st;
  }
}

// One half of SRES73; returns false when the routine ends here.
bool sres_half(bool input, i32& iu, std::string_view kind_in, i32& ierr, i32 iu_other, std::string_view kind_other) {
  // cur refers to the registry's own input or output index, so assigning it selects the base.
  // Bases already open are found again by kind and unit, which lets a caller switch between them
  // without a new setup.
  Rbstab& r = rb();
  int& cur = input ? r.in : r.out;
  std::string kind = trim_right(kind_in);
  const char* side = input ? "     Input  result file is " : "     Output result file is ";
  if (cur != 0 && r.s[cur].kind == kind && r.s[cur].unit == iu) return true;
  int found = 0, freeslot = 0;
  // A negative unit asks for the release of the base with that number, so the search uses the
  // absolute value.
  i64 au = iu < 0 ? -static_cast<i64>(iu) : iu;
  for (int k = 1; k <= MAX_BASES; ++k) {
    if (!found && r.s[k].kind == kind && r.s[k].unit == au && !r.s[k].free()) found = k;
    if (!freeslot && r.s[k].free()) freeslot = k;
  }
  if (found && iu >= 0) {
    cur = found;
  } else if (found) {
    release_slot(r.s[found]);
    cur = 0;
    return input;   // the output half ends the routine
  } else if (kind == "DEFAULT") {
    // DEFAULT keeps the present selection.
    return true;
  } else if (kind == "CURRENT") {
    // CURRENT also keeps it, and hands the unit number back to the caller through iu, 0 when
    // nothing is selected.
    iu = cur > 0 ? static_cast<i32>(r.s[cur].unit) : 0;
    return true;
  } else if (kind == "FORMATTED" || kind == "UNFORMATTED" || kind == "TORVEN") {
    if (!freeslot) {
      if (P() > 0) pr("     MD-file:" + I(5, iu) + " is empty.");
      ierr = 7399;
      return false;
    }
    cur = freeslot;
    RbSlot& s = r.s[cur];
    if (kind == "TORVEN") {
      // Remembered before setup_registry sets the mark. Only the first TORVEN base selected after
      // a reset has its catalogue checked.
      bool first = !r.registry_set;
      setup_registry();
      if (P() > 0) pr(side + kind + " MD-file" + I(4, iu));
      s.unit = iu;
      s.kind = kind;
      s.card = std::string(8, ' ');
      if (first) catalogue_check(iu, input, ierr);
    } else {
      if (P() > 0) pr(side + kind + " Fortran unit" + I(4, iu));
      s.unit = iu;
      s.kind = kind;
      s.card = std::string(8, ' ');
      s.width = 0;
      s.bytes = -1;
      s.last_card.clear();
      if (!input && kind == "UNFORMATTED") s.recsize = 1024;
    }
  } else {
    // Any other kind closes the current base by emptying its slot. cur keeps its number, but in_is
    // and out_is no longer match a known kind.
    if (cur > 0) {
      r.s[cur].kind.clear();
      r.s[cur].unit = 0;
    }
    return true;
  }
  // The file being written is now to be read as well. Its unfinished pointer tables are completed
  // first, because keyed and sequential reads with two or more keys refuse a table without final
  // layout. r.out is still the earlier output, as the input half runs first.
  if (input && r.out > 0 && r.s[r.out].kind == kind && r.s[r.out].unit == iu && kind == "TORVEN") {
    i32 st = 0;
    complete_temporaries(iu, iu_other, st);
    if (st != 0) ierr = st;
  }
  (void)kind_other;
  return true;
}

}  // namespace

// iuin and iuout are changed when the kind is CURRENT. Errors are collected in ierr, and only a
// false return of the input half keeps the output half from running.
void SRES73(i32& iuin, std::string_view kindin, i32& iuout, std::string_view kindout, i32 iprint, i32& ierr) {
  Rbstab& r = rb();
  ierr = 0;
  r.iprint = iprint;
  if (iprint >= 3) {
    pr("     Maintenance file is fortran unit" + I(4, dhs().IW) + " Printswitch" + I(4, iprint));
    pr("     Input  result file is " + trim_right(kindin) + " Fortran unit" + I(4, iuin));
    pr("     Output result file is " + trim_right(kindout) + " Fortran unit" + I(4, iuout));
  }
  // The slots must be emptied before the first search, which takes a free one for a new base.
  if (!r.slots_set) {
    r.slots_set = true;
    for (int k = 1; k <= MAX_BASES; ++k) release_slot(r.s[k]);
  }
  if (!sres_half(true, iuin, kindin, ierr, iuout, kindout)) return;
  sres_half(false, iuout, kindout, ierr, iuin, kindin);
}

// ---------------------------------------------------------------------------------------------
// IDGR73, IDGW73

namespace {

void found_line(const char* r, std::uint64_t key, i32 ind, i32 nref, i32 irec) {
  (void)r;
  if (P() >= 4)
    pr("     Pointer table, IDGR: " + key_name(key) + "  IND:" + I(4, ind) + "  NREF:" + I(2, nref) +
       "  IREC:" + I(2, irec));
}

// Splits the code of the header: 52 gives nref 2 and irec 5.
void take_header(int s, i32& ind, i32& nref, i32& irec) {
  ind = static_cast<i32>(ind_of(s));
  const i64 code = hw(s)[NRTAB];
  if (code >= 0 && code <= INT32_MAX) {   // the usual codes, in 32-bit arithmetic
    const auto c = static_cast<std::uint32_t>(code);
    nref = static_cast<i32>(c % 10);
    irec = static_cast<i32>((c % 100) / 10);
    return;
  }
  nref = static_cast<i32>(code % 10);
  irec = static_cast<i32>((code % 100) / 10);
}

// A predefined name fills nref and irec although no table exists. The code 7309 tells the caller
// that the shape is known but there are no records yet.
bool from_fixed(std::uint64_t key, i32& nref, i32& irec, i32& ierr) {
  int code = fixed_code(key_name(key));
  if (code < 0) return false;
  nref = code % 10;
  irec = (code % 100) / 10;
  ierr = 7309;
  if (P() >= 4)
    pr("     Predefined data group, IDGR: " + key_name(key) + "  NREF:" + I(2, nref) + "  IREC:" + I(2, irec));
  return true;
}

void unknown(std::uint64_t key, i32& ierr) {
  ierr = 7331;
  if (P() >= 4) pr("     Unknown data group type, IDGR: " + key_name(key));
}

}  // namespace

namespace {
// Slot of a name by a hash of its key, checked on every use: readers that alternate between
// groups find them without a scan of the registry. A name and file pair is registered once.
int g_read_cache[256], g_write_cache[256];
// The multiplication spreads the key and the shift keeps the top 8 bits, a number from 0 to 255.
// It has to match the size of the two caches.
inline int cache_pos(std::uint64_t key) { return static_cast<int>((key * 0x9E3779B97F4A7C15ull) >> 56); }
}  // namespace

// Tries the slot used last, then the cache, then a scan for the input file, and at the end a scan
// for the output file; a table of the input file thus wins over one of the same name in the output
// file. On failure ind stays 0, with ierr 7309 for a predefined name and 7331 for an unknown one.
void IDGR73(std::string_view name, i32& ind, i32& nref, i32& irec, i32& ierr) {
  Rbstab& r = rb();
  ind = nref = irec = ierr = 0;
  std::uint64_t key = name_key(name);
  i64 uin = in_slot() ? in_slot()->unit : -1, uout = out_slot() ? out_slot()->unit : -1;
  int L = r.last_r;
  int found = 0;
  if (L > 0 && L <= r.ngroup && r.name[L] == key && hw(L)[IFTAB] == uin) found = L;
  if (!found) {
    // The reference lets the scan below refill the entry. Old entries need no clearing, since name
    // and file are compared on each use. A hit in the output file is not stored, because the test
    // here asks for the input file.
    int& c = g_read_cache[cache_pos(key)];
    if (c > 0 && c <= r.ngroup && r.name[c] == key && hw(c)[IFTAB] == uin) found = c;
    for (int s = 1; !found && s <= r.ngroup; ++s)
      if (r.name[s] == key && hw(s)[IFTAB] == uin) found = c = s;
    for (int s = 1; !found && s <= r.ngroup; ++s)
      if (r.name[s] == key && hw(s)[IFTAB] == uout) found = s;
  }
  if (found) {
    r.last_r = found;
    take_header(found, ind, nref, irec);
    found_line("IDGR73", key, ind, nref, irec);
    return;
  }
  if (!from_fixed(key, nref, irec, ierr)) unknown(key, ierr);
}

// Accepts only a table of the output file. When the name exists just in another file, its nref and
// irec are returned with 7309, so a new table can take the same shape; the predefined codes go
// before that.
void IDGW73_search(std::string_view name, i32& ind, i32& nref, i32& irec, i32& ierr) {
  Rbstab& r = rb();
  ind = nref = irec = ierr = 0;
  std::uint64_t key = name_key(name);
  i64 uout = out_slot() ? out_slot()->unit : -1;
  int L = r.last_w;
  int found = 0, other = 0;
  if (L > 0 && L <= r.ngroup && r.name[L] == key && hw(L)[IFTAB] == uout) found = L;
  if (!found) {
    int& c = g_write_cache[cache_pos(key)];
    if (c > 0 && c <= r.ngroup && r.name[c] == key && hw(c)[IFTAB] == uout) found = c;
    for (int s = 1; !found && s <= r.ngroup; ++s) {
      if (r.name[s] != key) continue;
      if (hw(s)[IFTAB] == uout) found = c = s;
      else other = s;
    }
  }
  if (found) {
    r.last_w = found;
    take_header(found, ind, nref, irec);
    found_line("IDGW73", key, ind, nref, irec);
    return;
  }
  if (from_fixed(key, nref, irec, ierr)) return;
  if (other) {
    nref = static_cast<i32>(hw(other)[NRTAB] % 10);
    irec = static_cast<i32>((hw(other)[NRTAB] % 100) / 10);
    ierr = 7309;
    return;
  }
  unknown(key, ierr);
}

// ---------------------------------------------------------------------------------------------
// Entries, links and record words

i64 entry_read(int slot, i64 p) {
  // A table lies either in an in-memory array or, when IATAB is not set, in the result file
  // itself. With neither the result is 0, which callers take for no record.
  i64* h = hw(slot);
  i64 v = 0;
  if (h[IATAB] >= 1) {
    // Entries of an unfinished table may still be waiting in the key list, and the array would not
    // show them. They are written out before the read.
    if (h[NWALL] < 0) write_list_out(slot);   // a temporary table's list, all of it
    NCDR01(h[IATAB], p, 1, &v);
  } else if (h[IFTAB] > 0) {
    // Keeps the address asked for, since p itself is handed to the read.
    const i64 at = p;
    MARI02(h[IFTAB], p, 1, &v);
    keep_integer_page(h[IFTAB], at);
  }
  return v;
}

// Writes to one place only: while the table is in memory, the file does not see the change.
void entry_write(int slot, i64 p, i64 v) {
  i64* h = hw(slot);
  if (h[IATAB] >= 1) NCDW01(h[IATAB], p, 1, &v);
  else if (h[IFTAB] > 0) MAWI02(h[IFTAB], p, 1, &v);
}

i64 link_read(int slot, i64 a) {
  // The link lies directly in front of the record. In 8-byte groups it is one floating number at a
  // - 1; in 4-byte groups it is an integer of one or two words. For a = 101 and two words it is in
  // words 99 and 100, the lower half first.
  i64* h = hw(slot);
  i64 f = h[IFTAB];
  if (hprec(slot) >= 2) {
    i64 p = a - 1;
    double v = 0;
    MARD02(f, p, 1, reinterpret_cast<i64*>(&v));
    return nint(v);
  }
  // u has room for two words, so MDIP02 must not give more than 2.
  i64 w = MDIP02(f);
  if (w < 1) return 0;
  std::int32_t u[2] = {0, 0};
  i64 p = a - w;
  MARS02(f, p, w, u);
  if (w == 2)
    return static_cast<i64>(static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(u[1])) << 32));
  return u[0];
}

// Mirror of link_read, and the layouts must stay the same. With a one-word link only the lower
// half is stored, so the address has to fit in 32 bits.
void link_write(int slot, i64 a, i64 v) {
  i64* h = hw(slot);
  i64 f = h[IFTAB];
  if (hprec(slot) >= 2) {
    i64 p = a - 1;
    double dv = static_cast<double>(v);
    MAWT02(f, p, 1, reinterpret_cast<const i64*>(&dv));
    return;
  }
  i64 w = MDIP02(f);
  if (w < 1) return;
  std::int32_t u[2] = {static_cast<std::int32_t>(static_cast<std::uint64_t>(v) & 0xffffffffu),
                       static_cast<std::int32_t>(static_cast<std::uint64_t>(v) >> 32)};
  i64 p = a - w;
  MAWS02(f, p, w, u);
}

// Upper bound for the steps along a chain. The high-water mark counts 8-byte words, so a file with
// mark 500 has 1000 4-byte words; a chain of more than 1001 steps must have come back on itself.
i64 chain_limit(int slot) {
  i64 f = hw(slot)[IFTAB];
  if (f < 1 || f > dhs().NMDF) return 1;
  return 2 * std::max<i64>(W(indu_of(f) + D_HWM), 1) + 1;
}

bool record_past_end(int slot, i64 a, i64 n) {
  const i64 f = hw(slot)[IFTAB];
  if (f < 1 || f > dhs().NMDF) return false;
  const i64 indu = indu_of(f);
  if (W(indu + D_LIMIT) >= 0) return false;   // a file being written grows
  const i64 hwm = W(indu + D_HWM);
  // With mark 100 a 4-byte group has 200 words. At address 191 a record of 10 words just fits, and
  // one of 11 does not.
  const i64 units = hprec(slot) >= 2 ? hwm : 2 * hwm;   // addresses in the group's precision
  // Written as a difference because a damaged length can be near the 64-bit limit, where a + n
  // would overflow.
  return n > units - a + 1;
}

// The first word tells the record length. It is fetched alone, in the group's own precision, so
// callers can check it before reading the rest.
double record_word1(int slot, i64 a) {
  i64 f = hw(slot)[IFTAB];
  if (hprec(slot) >= 2) {
    double v = 0;
    i64 p = a;
    MARD02(f, p, 1, reinterpret_cast<i64*>(&v));
    return v;
  }
  float v = 0;
  i64 p = a;
  MARS02(f, p, 1, reinterpret_cast<std::int32_t*>(&v));
  return v;
}

namespace {

// Words of a group's precision P (1: 4-byte, 2: 8-byte) to and from a buffer of type T: the
// same type moves straight, the other one through a staging area of one piece.
template <class Stored>
constexpr bool is_double = sizeof(Stored) == 8;

// from is 1-based, so word 1 is the one at address a itself. On an error the rest of rbuf keeps
// its former content, and callers must look at dhs().IERR.
template <class T>
void read_words(int slot, i64 a, i64 from, i64 n, T* rbuf) {
  if (n <= 0) return;
  i64 f = hw(slot)[IFTAB];
  i64 p = a + from - 1;
  const bool wide = hprec(slot) >= 2;
  if (wide == is_double<T>) {
    if (wide) MARD02(f, p, n, reinterpret_cast<i64*>(rbuf));
    else MARS02(f, p, n, reinterpret_cast<std::int32_t*>(rbuf));
    return;
  }
  using Other = std::conditional_t<is_double<T>, float, double>;
  Other stage[1028];
  // Converts in pieces of up to 1028 words: 2500 words go as 1028, 1028 and 444. p is not changed
  // in the loop, which relies on the reads to move it along. Going from 8-byte records to a float
  // buffer loses digits.
  for (i64 done = 0; done < n && dhs().IERR >= 0;) {
    i64 k = std::min<i64>(1028, n - done);
    if (wide) MARD02(f, p, k, reinterpret_cast<i64*>(stage));
    else MARS02(f, p, k, reinterpret_cast<std::int32_t*>(stage));
    if (dhs().IERR < 0) return;
    for (i64 i = 0; i < k; ++i) rbuf[done + i] = static_cast<T>(stage[i]);
    done += k;
  }
}

// Counterpart of read_words: the caller's numbers are converted to the group's precision before
// they are written, so a group never holds mixed word sizes.
template <class T>
void write_words(int slot, i64 a, i64 from, i64 n, const T* rbuf) {
  if (n <= 0) return;
  i64 f = hw(slot)[IFTAB];
  i64 p = a + from - 1;
  const bool wide = hprec(slot) >= 2;
  if (wide == is_double<T>) {
    if (wide) MAWT02(f, p, n, reinterpret_cast<const i64*>(rbuf));
    else MAWS02(f, p, n, reinterpret_cast<const std::int32_t*>(rbuf));
    return;
  }
  using Other = std::conditional_t<is_double<T>, float, double>;
  Other stage[1028];
  for (i64 done = 0; done < n && dhs().IERR >= 0;) {
    i64 k = std::min<i64>(1028, n - done);
    for (i64 i = 0; i < k; ++i) stage[i] = static_cast<Other>(rbuf[done + i]);
    if (wide) MAWT02(f, p, k, reinterpret_cast<const i64*>(stage));
    else MAWS02(f, p, k, reinterpret_cast<const std::int32_t*>(stage));
    done += k;
  }
}

}  // namespace

void record_read(int slot, i64 a, i64 from, i64 n, float* rbuf) { read_words(slot, a, from, n, rbuf); }
void record_read(int slot, i64 a, i64 from, i64 n, double* rbuf) { read_words(slot, a, from, n, rbuf); }
void record_write_staged(int slot, i64 a, i64 from, i64 n, const float* rbuf) { write_words(slot, a, from, n, rbuf); }
void record_write(int slot, i64 a, i64 from, i64 n, const double* rbuf) { write_words(slot, a, from, n, rbuf); }

std::string member_name(std::string_view base, Member m) {
  std::string s(base);
  if (m == Member::R) s += "_R";
  if (m == Member::D) s += "_D";
  return s;
}

// ---------------------------------------------------------------------------------------------
// GNRC73

void GNRC73(std::string_view name, i32& nrec, i32* iref, i32& nref, i32& ierr) {
  // Counts the entries that have a record and returns the extent of each key in iref, which needs
  // room for as many numbers as the group has keys, and at least one.
  Dhscom& d = dhs();
  nrec = 0;
  if (!in_is("TORVEN")) {
    ierr = -7308;
    pr(" *** ERROR GNRC73, FLAG=" + I(6, -7308) + " Impossible file type for operation.");
    return;
  }
  i32 ind = 0, irec = 0;
  IDGR73(name, ind, nref, irec, ierr);
  std::string nm = fixed_text(name, 8);
  // A predefined name without a table is a group with no records: its extents are set to 0, while
  // ierr keeps 7309 for the caller.
  if (ierr == 7309) {
    for (int i = 0; i < std::max(1, static_cast<int>(nref)); ++i) iref[i] = 0;
    if (P() > 0) pr(" No records of type " + trim_right(nm));
    return;
  }
  if (ierr == 7331) {
    iref[0] = 0;
    if (P() > 0) pr(" Unknown data group type " + trim_right(nm));
    return;
  }
  int s = slot_of(ind);
  i64* h = hw(s);
  // Shared by all calls, so two counts cannot run at the same time.
  static i64 buf[300];
  auto count_row = [&](i64 start, i64 n, bool chain) -> bool {
    for (i64 done = 0; done < n;) {
      i64 k = std::min<i64>(300, n - done);
      i64 p = start + done;
      if (h[IATAB] >= 1) NCDR01(h[IATAB], p, k, buf);
      else if (h[IFTAB] > 0) MARI02(h[IFTAB], p, k, buf);
      else std::fill(buf, buf + k, 0);
      if (d.IERR < 0) return false;
      for (i64 i = 0; i < k; ++i) {
        if (buf[i] <= 0) continue;
        ++nrec;
        if (chain) {
          // Each further record of a chain counts as well: an entry with two linked successors
          // adds 3. A link to itself ends the chain, and chain_limit stops longer circles.
          i64 a = buf[i];
          for (int guard = 0; guard < chain_limit(s); ++guard) {
            i64 l = link_read(s, a);
            if (d.IERR < 0) return false;
            if (l <= 0 || l == a) break;
            ++nrec;
            a = l;
          }
        }
      }
      done += k;
    }
    return true;
  };
  bool ok = true;
  int n = static_cast<int>(nref);
  if (n == 0) {
    // Without keys the number of entries is the count, and the table is not read.
    iref[0] = nrec = static_cast<i32>(h[NWTAB]);
  } else if (n == 1) {
    iref[0] = static_cast<i32>(h[NWTAB]);
    if (h[NWTAB] > 0) ok = count_row(h[IPTAB] + 1, h[NWTAB], false);
  } else if (n == 2) {
    // h[13] is the extent in use, h[15] the allocated row length; rows start h[15] apart, so with
    // h[15] 10 and IPTAB 0 row 3 begins at entry 21. An unfinished table (NWALL not positive)
    // gives its extents but a count of 0.
    iref[0] = static_cast<i32>(h[NWTAB]);
    iref[1] = static_cast<i32>(h[13]);
    if (h[NWTAB] && h[13] && h[NWALL] > 0 && h[15] > 0)
      for (i64 i = 1; ok && i <= std::min(h[NWTAB], h[NWALL]); ++i)
        ok = count_row(h[IPTAB] + (i - 1) * h[15] + 1, std::min(h[13], h[15]), irec == 5);
  } else if (n == 3) {
    // Each pair of first and second key has a row of h[16] entries. Only min(h[14], h[16]) of them
    // are read, so neither unused places nor the next row are counted.
    iref[0] = static_cast<i32>(h[NWTAB]);
    iref[1] = static_cast<i32>(h[13]);
    iref[2] = static_cast<i32>(h[14]);
    if (h[NWTAB] && h[13] && h[14] && h[NWALL] > 0 && h[15] > 0 && h[16] > 0)
      for (i64 i = 1; ok && i <= std::min(h[NWTAB], h[NWALL]); ++i)
        for (i64 j = 1; ok && j <= std::min(h[13], h[15]); ++j)
          ok = count_row(h[IPTAB] + h[16] * (h[15] * (i - 1) + j - 1) + 1, std::min(h[14], h[16]), false);
  }
  if (!ok) {
    ierr = -7324;
    pr(" *** ERROR GNRC73, FLAG=" + I(6, -7324));
    pr("     Error reading pointer table.");
    return;
  }
  if (P() >= 4) pr("     GNRC73, IDGR: " + nm + " NREC:" + I(8, nrec) + " IREF:" + I8s(iref, std::max(1, n)));
}

// ---------------------------------------------------------------------------------------------
// RSOP00

bool RSOP00(std::string_view op, std::string_view option, i64& code) {
  // PUT stores the code; GET returns it and says whether it includes the option asked for. SPLIT
  // holds for 1, 2, 4 and 5, SUPER only for 2 and 5, and MATRIX for 3, 4 and 5, so code 4 answers
  // true to SPLIT+MATRIX and false to SPLIT+SUPER.
  Rbstab& r = rb();
  std::string o = trim_right(op), opt = trim_right(option);
  if (o == "PUT") {
    r.rsop = static_cast<int>(code);
    return true;
  }
  if (o != "GET") return false;
  code = r.rsop;
  int c = r.rsop;
  if (opt == "SPLIT") return c == 1 || c == 2 || c == 4 || c == 5;
  if (opt == "SPLIT+SUPER") return c == 2 || c == 5;
  if (opt == "SPLIT+SUPER+MATRIX") return c == 5;
  if (opt == "MATRIX") return c == 3 || c == 4 || c == 5;
  if (opt == "SPLIT+MATRIX") return c == 4 || c == 5;
  // An option that is not listed gives code 0 and false; the stored value stays.
  code = 0;
  return false;
}

}  // namespace drevel
