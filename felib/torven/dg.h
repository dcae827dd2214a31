// The data-group layer over TORVEN files and KLF/KLU interface files: the result-base table
// (`RBSTAB`) with the pointer-table header registry, and the internal C++ forms of the
// exported routines of felib/torven/api73.h.
//
// Headers are kept as 18 words each (`hw(slot)[1..18]`, index 0 unused) with their 8-character
// name; `IND` = 18 * slot - 17 at the interface. Statuses follow `STAT73`.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "felib/torven/dhs.h"

namespace drevel {

using i32 = std::int32_t;

inline constexpr int MAX_GROUPS = 200;
inline constexpr int MAX_BASES = 10;
// Most entries a pointer table may have (the product of its sizes): a key past it is refused.
inline constexpr i64 MAX_TABLE_ENTRIES = 2147300000;

// Header words by name.
enum : int { IATAB = 1, IPTAB = 2, NWTAB = 3, NWALL = 4, IDSEQ = 5, IFTAB = 6, NRTAB = 7, IPSEQ = 8 };

struct RbSlot {
  std::string kind;       // trimmed: "TORVEN", "FORMATTED", "UNFORMATTED"; empty when free
  i64 unit = 0;
  std::string card;       // 8 characters, blank when no card is held
  float cv[4] = {0, 0, 0, 0};
  double dcv[4] = {0, 0, 0, 0};
  i64 width = 0;          // 16 or 24 (0 counts as 16)
  i64 recsize = 0;        // unformatted words per continuation record
  i64 sup = -1;
  i64 ptab = 0;
  i64 bytes = -1;         // card files: the file's size, taken on first use (-1: not yet)
  std::string last_card;  // card files: the name of the last named card read
  bool free() const { return unit == 0 && kind.empty(); }
  bool wide() const { return width > 16; }
};

struct Rbstab {
  RbSlot s[MAX_BASES + 1];
  int in = 0, out = 0;
  i64 iprint = 0;
  bool slots_set = false;
  bool registry_set = false;
  // Header registry.
  std::uint64_t name[MAX_GROUPS + 1] = {};   // 8 characters, blank-padded, as one key
  i64 hw[MAX_GROUPS + 1][19] = {};
  int ngroup = 0;
  int last_r = 0, last_w = 0;
  i64 order = 1;
  i64 kind1_array = 0;
  i64 dropped = 0;        // cards without a name that the card reader left out (drevel_dropped_cards)
  i64 pool[6] = {0, 0, 0, 0, 0, 0};          // array, negated while in use
  int pool_hdr[6] = {0, 0, 0, 0, 0, 0};
  int npool = 0;
  // Card continuation state of PRES73/PREM73 on interface files (kept per output slot).
  i64 gsel_pos = 1;
  int rsop = 0;
};
extern Rbstab g_rbstab;   // process-wide; reached through rb()
inline Rbstab& rb() { return g_rbstab; }
void rb_reset();   // tests: back to a fresh process

// A group's name, 8 characters blank-padded, as one key.
inline std::uint64_t name_key(std::string_view name) {
  std::uint64_t k;
  if (name.size() >= 8) {
    std::memcpy(&k, name.data(), 8);
    return k;
  }
  char c[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (!name.empty()) std::memcpy(c, name.data(), name.size());
  std::memcpy(&k, c, 8);
  return k;
}
std::string key_name(std::uint64_t k);
inline i64* hw(int slot) { return rb().hw[slot]; }
// The keys of the records PRES73 lists in a temporary two- or three-key table, in list order,
// with the address each record's list entry holds, so that PTCL73 completes the table without
// reading every record back from the files. Kept for single-precision-keyed groups of
// unchained records while the list is whole; anything that may change a listed record's words
// (PREM73, DREC73, a DHS-level write from outside, a failed PRES73) drops them, and PTCL73
// then reads the list and the records as it always did.
//
// While the keys are kept the list entries past `listed` are held here only: the list in the
// table's CD array is written up to them (write_list_out) before anything reads the array or
// drops the keys, so every reader finds the list the writes would have left there (with an
// error pending they wait, the keys dropped, for the next reader).
//
// The blocks after the first come from regions of whole 2 MB pages, which the system may back
// with pages of that size: a long list fills megabytes at a stretch, and its first touch then
// costs a fault for every 2 MB instead of every 4 KB. A short list takes its first block from
// the heap, as before.
struct KeyRegion {   // memory of blocks, given back when the keys are forgotten
  void* p = nullptr;
  std::size_t len = 0;
  bool mapped = false;
  KeyRegion() = default;
  KeyRegion(std::size_t bytes, bool large);
  KeyRegion(KeyRegion&& o) noexcept : p(o.p), len(o.len), mapped(o.mapped) { o.p = nullptr; }
  KeyRegion& operator=(KeyRegion&&) = delete;
  KeyRegion(const KeyRegion&) = delete;
  ~KeyRegion();
};
struct TempKeys {
  static constexpr std::size_t CHUNK = 65536;   // keys of one block (no copy as the list grows)
  // Blocks of keys and of entries a large region holds: 3 and 1 pages of 2 MB.
  static constexpr std::size_t KEY_BLOCKS = 8, ADDR_BLOCKS = 4;
  bool valid = false;
  bool ascending = true;                           // each record's keys above the one before
  std::size_t n = 0;                               // records listed
  std::size_t listed = 0;                          // list entries written to the CD array
  std::array<i32, 3> last{};                       // the keys listed last
  std::vector<std::array<i32, 3>*> blocks;
  std::vector<i64*> addr_blocks;                   // the list entries, block by block
  std::vector<KeyRegion> regions;                  // the blocks' memory
  char* key_next = nullptr;                        // the room left in the newest large regions
  char* addr_next = nullptr;
  std::size_t key_left = 0, addr_left = 0;
  [[gnu::noinline]] void new_block();
  void clear();                                    // no keys, no blocks, the memory given back
  [[gnu::always_inline]] void push(const std::array<i32, 3>& k, i64 addr) {
    const std::size_t i = n % CHUNK;
    if (i == 0) new_block();
    if (ascending && n > 0)
      ascending = k[0] != last[0] ? k[0] > last[0] : k[1] != last[1] ? k[1] > last[1] : k[2] > last[2];
    last = k;
    blocks.back()[i] = k;
    addr_blocks.back()[i] = addr;
    ++n;
  }
  const std::array<i32, 3>& at(std::size_t i) const { return blocks[i / CHUNK][i % CHUNK]; }
  i64 addr(std::size_t i) const { return addr_blocks[i / CHUNK][i % CHUNK]; }
};
extern TempKeys g_temp_keys[MAX_GROUPS + 1];   // one for each header slot
inline TempKeys& temp_keys(int slot) { return g_temp_keys[slot]; }
// Writes the list entries held in memory to the table's CD array; the keys stay kept.
void write_list_out(int slot);
void write_list_out(int slot, i64 ia, i64 iptab);   // to array ia, the list after element iptab
void write_all_lists_out();
// The list written out, then the keys dropped (the records may change).
void drop_temp_keys(int slot);
void drop_all_temp_keys();
// The keys and the entries held in memory forgotten: the table is completed or goes.
void forget_temp_keys(int slot);
void forget_all_temp_keys();
inline constexpr std::size_t TEMP_KEYS_MAX = std::size_t(1) << 22;   // records listed at most
inline i64 ind_of(int slot) { return 18 * static_cast<i64>(slot) - 17; }
inline int slot_of(i64 ind) { return static_cast<int>((ind + 17) / 18); }
std::string hname(int slot);
void clear_header(int slot);
int hkeys(int slot);   // number of keys (0 handled as its code says)
int hkind(int slot);
inline int hprec(const i64* h) { return h[NRTAB] >= 200 ? 2 : 1; }   // 1 or 2: the code's hundreds
inline int hprec(int slot) { return hprec(hw(slot)); }

inline int P() { return static_cast<int>(rb().iprint); }
inline void pr(std::string_view l) { dhs_print(l); }
std::string I8s(const i32* v, int n);     // n I8 fields
// The caller's reference keys, padded with zeros to three: a group whose key count differs
// from the caller's (or a damaged count) never reads past the caller's array.
struct RefKeys {
  i32 v[3] = {0, 0, 0};
  RefKeys(const i32* iref, i32 nref) {
    for (int i = 0; iref != nullptr && i < nref && i < 3; ++i) v[i] = iref[i];
  }
  const i32* data() const { return v; }
};
std::string plat_E(double v);     // 1P,E12.4
std::string plat_E16(double v);   // E16.8
// The nearest integer, halves away from zero; NaN gives 0, values past +-9.2e18 saturate.
// The fraction v - trunc(v) is exact in double, so the rounding is exact as well.
inline i64 nint(double v) {
  if (v >= -9.2e18 && v <= 9.2e18) {   // NaN fails both
    const i64 t = static_cast<i64>(v);
    const double f = v - static_cast<double>(t);
    return t + (f >= 0.5) - (f <= -0.5);
  }
  if (!(v == v)) return 0;
  return v > 0 ? INT64_MAX : INT64_MIN;
}
inline i32 nint32(double v) {
  const i64 n = nint(v);
  return static_cast<i32>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
}
// The same for a 4-byte real, in single precision where it is exact: the whole part of a
// float inside the 32-bit range and the fraction left are floats themselves.
inline i32 nint32(float v) {
  if (v > -2147483648.0f && v < 2147483648.0f) {   // NaN fails both
    const i32 t = static_cast<i32>(v);
    const float f = v - static_cast<float>(t);
    return t + (f >= 0.5f) - (f <= -0.5f);
  }
  return nint32(static_cast<double>(v));
}
i64 trunc_sat(double v);                   // toward zero as a cast, saturated (NaN gives 0)

bool in_is(std::string_view kind);
bool out_is(std::string_view kind);
inline RbSlot* in_slot() { return rb().in > 0 ? &rb().s[rb().in] : nullptr; }
inline RbSlot* out_slot() { return rb().out > 0 ? &rb().s[rb().out] : nullptr; }
// Predefined data-group code of a name, -1 when the name is not in the fixed table.
int fixed_code(std::string_view name);

// Result bases, names and counts.
void SRES73(i32& iuin, std::string_view kindin, i32& iuout, std::string_view kindout, i32 iprint, i32& ierr);
void IDGR73(std::string_view name, i32& ind, i32& nref, i32& irec, i32& ierr);
// IDGW73 past the group written last (and that one while its look-ups are printed).
void IDGW73_search(std::string_view name, i32& ind, i32& nref, i32& irec, i32& ierr);
// The group written last, the usual case of a run of writes, is found in line.
inline void IDGW73(std::string_view name, i32& ind, i32& nref, i32& irec, i32& ierr) {
  const Rbstab& r = rb();
  const int L = r.last_w;
  if (L > 0 && L <= r.ngroup && r.out > 0 && r.iprint < 4 && r.name[L] == name_key(name) &&
      r.hw[L][IFTAB] == r.s[r.out].unit) {
    const i64 code = r.hw[L][NRTAB];
    if (code >= 0 && code <= INT32_MAX) {   // the usual codes, in 32-bit arithmetic
      const auto c = static_cast<std::uint32_t>(code);
      ind = 18 * L - 17;
      const std::uint32_t tens = c / 10;
      nref = static_cast<i32>(c - 10 * tens);
      irec = static_cast<i32>(tens % 10);
      ierr = 0;
      return;
    }
  }
  IDGW73_search(name, ind, nref, irec, ierr);
}
void GNRC73(std::string_view name, i32& nrec, i32* iref, i32& nref, i32& ierr);
bool RSOP00(std::string_view op, std::string_view option, i64& code);

// Files.
void OPEN73(i32 ifile, std::string_view prefix, std::string_view name, std::string_view ext, std::string& status);
void CLOS73(i32 iopt, i32& ierr);
void EXTC73(const i32* ifile, i32 nfile, i32& ierr);
void EXTF73(i64& ifile, i64& iextf, i64 isize, std::string& name, std::string& status);
// MD-file units recorded by the start-up.
void set_md_units(const std::vector<i64>& units);
i64 md_count();
i64 md_unit(i64 ifile);

// Superelements.
void RSEL73(i32& ierr);
void CSEL73(i32& isup, i32& ierr);
void GSEL73(i32& isup, i32& ierr);
void DSEL73(i64& ierr);
void PSEL73(i32 isup, i32& ierr);

// Reading.
void GRES73(std::string_view name, i32& nw, const i32* iref, i32 nref, float* rbuf, i32 maxbuf, i32& ierr);
void GREM73(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, float* rbuf, i32& maxbuf,
            i32& ierr);
void SFIR73(std::string_view name, i32 iopt, i32& ierr);
void GREC73(std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr);
// The same in an explicit precision: _R a 4-byte, _D an 8-byte buffer (dg_read.cpp).
void GRES73_R(std::string_view name, i32& nw, const i32* iref, i32 nref, float* rbuf, i32 maxbuf, i32& ierr);
void GRES73_D(std::string_view name, i32& nw, const i32* iref, i32 nref, double* rbuf, i32 maxbuf, i32& ierr);
void GREM73_R(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, float* rbuf, i32& maxbuf,
              i32& ierr);
void GREM73_D(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, double* rbuf, i32& maxbuf,
              i32& ierr);
void GREC73_R(std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr);
void GREC73_D(std::string& name, i32& nw, double* rbuf, i32& maxbuf, i32& ierr);

// Writing.
void PRES73(std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr);
void PREM73(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const float* rbuf, i32& nval,
            i32& ierr);
void DREC73(std::string_view name, i32& nw, const i32* iref, i32 nref, i32& ierr);
// PRES73 and PREM73 in an explicit precision (dg_write.cpp).
void PRES73_R(std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr);
void PRES73_D(std::string_view name, i32 nw, const double* rbuf, i32& maxbuf, i32& ierr);
void PREM73_R(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const float* rbuf, i32& maxbuf,
              i32& ierr);
void PREM73_D(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const double* rbuf, i32& maxbuf,
              i32& ierr);

// Texts. TEXT holds NLIN (MAXLIN) lines of text_len characters.
void GTXT73(std::string_view name, const i32* iref, i32 nref, char* cname, std::size_t cname_len, i32& nname,
            i32 maxlin, char* text, std::size_t text_len, i32& nlin, i32& ierr);
void PTXT73(std::string_view name, const i32* iref, i32 nref, std::string_view cname, i32 nname,
            const char* text, std::size_t text_len, i32 nlin, i32& ierr);

// Pointer tables.
void PTAB73(std::string_view idgr, const i32* itab, i32 ntab, i32& ierr);
void PTCL73(std::string_view idgr, i32& ierr);
void DTAB73(std::string_view idgr, i32& ierr);
void FSAV73(i64 isup, i64& ierr);
void ASCR73(std::string_view kind, std::string_view text, i32& islot, i32& ierr);
void FSCR73(std::string_view kind, std::string& text, i32& islot, i32& ierr);

// Which member of a record family runs: the base routine (4-byte buffer) or the member of
// explicit precision, _R (4-byte) or _D (8-byte buffer). A family has one path, with the
// buffer's element type as a parameter; the members differ only in the texts and rules noted
// where they apply.
enum class Member { Base, R, D };
// The member's name for its texts: "GREC73", "GREC73_R", "GREC73_D".
std::string member_name(std::string_view base, Member m);

// Interface-file halves (dg_cardread.cpp, dg_cardwrite.cpp), for either buffer.
void grec_card(Member m, std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr);
void grec_card(Member m, std::string& name, i32& nw, double* rbuf, i32& maxbuf, i32& ierr);
void grem_card(Member m, std::string_view name, i32 kind, i32& nw, i32 ipos, float* rbuf, i32& maxbuf, i32& ierr);
void grem_card(Member m, std::string_view name, i32 kind, i32& nw, i32 ipos, double* rbuf, i32& maxbuf, i32& ierr);
void pres_card(Member m, std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr);
void pres_card(Member m, std::string_view name, i32 nw, const double* rbuf, i32& maxbuf, i32& ierr);
void prem_card(Member m, std::string_view name, i32 nw, const float* rbuf, i32& nval, i32& ierr);
void prem_card(Member m, std::string_view name, i32 nw, const double* rbuf, i32& nval, i32& ierr);
// The pointer-table entries a card file on the input slot may ask for: 100 a byte of the file,
// at least 10^6 (a table grows to its highest keys whatever the number of records).
i64 card_table_limit();
// The size in bytes of the card file on the input slot (-1 when unknown), taken once a slot.
i64 card_file_bytes();
// A card file just opened on UNIT (formatted): before its first card, a UTF-8 byte-order mark
// and blank lines are passed over (as editors write them); forgotten when the unit closes.
void card_file_at_start(i64 unit, bool at_start);
// Passes over a UTF-8 byte-order mark at the start of LINE and, while LINE is blank, reads the
// next line of UNIT: the first card's line of a card file. The read status.
int skip_to_first_card(int unit, std::string& line);
// True when the output base's tables, NAME's grown to SIZE (entries along each of its KEYS),
// stay within card_table_limit() together.
bool card_table_room(std::string_view name, int keys, const i64* size);
void ptab_card(std::string_view idgr, const i32* itab, i32 ntab, i32& ierr);
void ptxt_card(std::string_view name, const i32* iref, i32 nref, std::string_view cname, i32 nname,
               const char* text, std::size_t text_len, i32 nlin, i32& ierr);

// Pointer-table entry of header `slot` at table index p (read, write).
i64 entry_read(int slot, i64 p);
void entry_write(int slot, i64 p, i64 v);
// Chain link of a kind-5 record at address a (precision from the header).
i64 link_read(int slot, i64 a);
void link_write(int slot, i64 a, i64 v);
// Record words: read n words of the record at a from word `from` (1-based) into rbuf, in the
// buffer's precision (the group's precision is converted exactly or rounded).
void record_read(int slot, i64 a, i64 from, i64 n, float* rbuf);
void record_read(int slot, i64 a, i64 from, i64 n, double* rbuf);
void record_write_staged(int slot, i64 a, i64 from, i64 n, const float* rbuf);
void record_write(int slot, i64 a, i64 from, i64 n, const double* rbuf);
// 4-byte reals into a group of 4-byte words move straight, in line.
inline void record_write(int slot, i64 a, i64 from, i64 n, const float* rbuf) {
  if (n <= 0) return;
  if (hprec(slot) >= 2) return record_write_staged(slot, a, from, n, rbuf);
  i64 p = a + from - 1;
  MAWS02(hw(slot)[IFTAB], p, n, reinterpret_cast<const std::int32_t*>(rbuf));
}
double record_word1(int slot, i64 a);
// True when a record of n words at address a of a file opened for reading runs past the
// file's written data: its length word is damaged (a read of it would never end).
bool record_past_end(int slot, i64 a, i64 n);
// Most records a chain of the group's file can hold: a damaged link cycle ends there.
i64 chain_limit(int slot);
void give_back_array(int slot, i32& status);   // temporary table's CD array

// The work-array table UNITAB (startup_state.cpp): slot k (1..99) is TORVEN CD-array k. KLFTOL
// (felib/access) fills it, ASCR73 and FSCR73 take and find slots, RSCR73 gives one back (-1:
// every slot of state 1).
struct UnitSlot {
  i32 state = -2;
  std::string owner = "<NONE>";
  std::string text = "NOT OPENED";
};
std::array<UnitSlot, 100>& unitab();
// Slot k with its state, owner (6 characters) and text (50 characters).
void set_unit_slot(int k, i32 state, std::string_view owner, std::string_view text);
void RSCR73(i32 islot, i32& ierr);

}  // namespace drevel
