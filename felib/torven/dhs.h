// TORVEN's direct-access handling system (DHS): the internal C++ interface of felib/torven.
//
// Everything lives in one process-wide control record (`DHSCOM`) with a work array of 64-bit
// words addressed by index from 1: file-area descriptors (19 words each), CD-array descriptors
// (4 words each), the hashing table and the page buffers. Routines report failure in the
// error flag `dhs().IERR` (negative = failed; most routines return at once while it is
// negative) and print their diagnostics on the DHS print unit.
//
// The data-group layer builds on: OPEN00 (start), MAOP02/MACL02 (open/close an MD-file),
// MARD02/MAWT02 (values), MARS02/MAWS02/MARI02/MAWI02 (4-byte units and integers), IAMS03/
// IAMI03/IAMD03 and REMS03/REMI03/REMD03 (space), NCDR01/NCDW01/ICDR00/IACD03/RECD03/CDAC01
// (CD arrays), PHED73 (pointer-table header record), CHNK73 (record space), CHAR08/BYSW00/
// TXCV00 (texts).
#pragma once

#include <cstddef>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace drevel {

using i64 = std::int64_t;

// ---------------------------------------------------------------------------------------------
// Control record

inline constexpr i64 DHS_CAPACITY = 1000000;   // words of the work array

// The work array's words 0 .. DHS_CAPACITY, zero until written, in an anonymous mapping of
// their own: a page costs nothing until a word of it is touched, and zero() gives the pages
// back (they read as zero again), so that a start of the system touches only the pages its
// run uses instead of writing every word.
class WorkArray {
 public:
  WorkArray();
  ~WorkArray();
  WorkArray(WorkArray&& o) noexcept;
  WorkArray& operator=(WorkArray&& o) noexcept;
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;
  i64& operator[](std::size_t i) { return p_[i]; }
  // Words 0 .. words - 1 zero again.
  void zero(std::size_t words);

 private:
  void release();
  i64* p_ = nullptr;
  std::size_t bytes_ = 0;
  bool mapped_ = false;
};
inline constexpr i64 DESC_LEN = 19;             // words per file-area descriptor
inline constexpr i64 MXPHYS_DA = 137438952960;  // 2^37 - 512 words: largest direct-access file
inline constexpr i64 TAPE_LENGTH = 1000000000;  // "length unknown"

// Offsets of the words of a file-area descriptor from its index INDU = 19(k-1)+1 (file k).
// The owner number of the file's pages is 19k = INDU + 18; its page chain's sentinel is INDU + 9
// (links at INDU + 10 = tail, INDU + 11 = head).
enum : i64 {
  D_AREA = 0,    // area code: 1000 x integer width + words per value
  D_MODE = 1,    // transfer mode: >0 buffered with that sector size, <0 direct
  D_LIMIT = 2,   // size limit in words; <0 read only; 0 not open
  D_END = 3,     // sector layer: end address (words); <0 extent open
  D_POS = 4,     // next record position of a sequential unit
  D_UNIT = 5,    // caller's unit number
  D_NWS = 6,     // sector length
  D_ORG = 7,     // 1 sequential, 2 direct access
  D_CNT = 8,     // transfer counter, -1 idle
  D_HANDLE = 9,  // CIO handle
  D_TAIL = 10,   // page chain: least recently used
  D_HEAD = 11,   // page chain: most recently used
  D_HWM = 12,    // high-water mark: last word written (1-based)
  D_EXT = 13,    // extension link
  D_PDIR = 14,   // pending direct transfer (-1 not tracked)
  D_PPAGE = 15,  // pending page write
  D_BASE = 16,   // in-core base
  D_KIND = 17,   // catalogue kind: 1 TORVEN, 2 SCRATCH, 3 other written kind, 0 none
};
enum : i64 { KIND_NONE = 0, KIND_TORVEN = 1, KIND_SCRATCH = 2, KIND_OTHER = 3 };

struct Dhscom {
  i64 IERR = 0;
  i64 IW = 6;
  i64 MAXSUB = 36;
  i64 NWORK = 1000000;
  i64 NCDA = 0;
  i64 req_NMDF = 0;
  i64 req_NSF = 0;
  i64 NIWORK = 1000000;
  i64 IPSW[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  i64 IPSWCD = 0, IPSWMD = 0, IPSWAL = 0, IPSWSA = 0;
  i64 LENGT = 1000000;
  i64 NEXT = 0;      // next free word of the work array
  i64 IXHASH = 0;    // hashing-table record index
  i64 NWR = 1024;
  i64 NBUF = 0;      // buffers of the pool
  i64 NMDF = 0, NSF = 0, NCDF = 0;
  i64 LDESC = DESC_LEN;
  i64 direction = 0;
  i64 IACCL = 0;     // access counter (use stamps)
  i64 NWS = 64;
  i64 DIRTRA = 16000;
  i64 LENEXT = 0;
  i64 NBYIN = 8;
  i64 NIPRL = 1;
  bool LMASY = false, LASY = false, LZERO = true;
  i64 IZERO = 0;
  i64 MEMV = 0, MEMP = 0, MEMR = 0, MEMH = 0, MEMA = 0, FSAVE = 0;
  double LENEXT_GB = 0;

  // State kept beside the work array.
  i64 nwr_default = 1024;
  WorkArray work;                 // index 0 unused
  i64* ext = nullptr;             // extended buffer area (anonymous mapping)
  i64 ext_bytes = 0;
  i64 ext_base = INT64_MAX;       // work-array index of ext[0] (none: beyond every index)
  bool ext_tried = false;
  i64 first_static = 0, n_static = 0, first_ext = 0, n_ext = 0;
  std::vector<i64> hnext;         // per buffer ordinal: next buffer of its hash bucket
  std::vector<unsigned char> kept;   // per buffer ordinal: a pointer-table page kept in the buffers
  i64 n_kept = 0;
  // CD storage
  i64 cd_desc0 = 0;               // index before the first CD-array descriptor (4 words each)
  i64 cd_master = 0, cd_file = 0; // descriptor indexes of the Master-file and CD-file (0 none)
  i64 cd_next_sector = 0;         // next CD-file sector (word address) for a new page
  std::vector<std::vector<i64>> cd_pages;  // per array: CD-file word address of each page + 1
  bool restart = false;
  bool iams_warned = false;
};

extern Dhscom g_dhscom;
inline Dhscom& dhs() { return g_dhscom; }
// Back to the defaults before any routine ran (tests; releases the extended area and
// closes every file the DHS has open).
void dhs_reset();
// Moves on whenever an MD-file is opened or closed or its catalogue rewritten by the DHS, so
// that an index of a catalogue kept by the data-group layer knows it may be stale.
i64 catalogue_generation();
void catalogue_touched();

// Word i of the work array (or of the extended area beyond it). Always inlined: every page
// and descriptor access goes through it, and large translation units would stop the inlining.
[[gnu::always_inline]] inline i64& W(i64 i) {
  if (i >= g_dhscom.ext_base) return g_dhscom.ext[i - g_dhscom.ext_base];
  return g_dhscom.work[static_cast<std::size_t>(i)];
}
[[gnu::always_inline]] inline i64* WP(i64 i) { return &W(i); }

inline i64 indu_of(i64 k) { return DESC_LEN * (k - 1) + 1; }
inline i64 owner_of(i64 k) { return DESC_LEN * k; }
inline i64 sentinel_of_owner(i64 o) { return o - 9; }

// ---------------------------------------------------------------------------------------------
// Print unit and neighbour hooks

// One line on the DHS print unit (blank-padded fields are written as given).
void dhs_print(std::string_view line);
// Tests and the library start may redirect the print unit's lines.
using PrintHook = std::function<void(i64 unit, std::string_view line)>;
void set_dhs_print_hook(PrintHook hook);
// Message-library line ("Only Reading is allowed ...").
void dhs_message(std::string_view line);
// Memory-size setting in bytes for a name ("DHSBUF"), 0 when none.
using MemoryHook = std::function<i64(std::string_view name)>;
void set_memory_setting_hook(MemoryHook hook);
i64 memory_setting(std::string_view name);
// Scratch-file name prefix (folder from TMPDIR, identification, process id).
using PrefixHook = std::function<std::string()>;
void set_scratch_prefix_hook(PrefixHook hook);
std::string scratch_prefix();

// Fixed-width integer field (Iw); asterisks when it does not fit.
std::string I(int w, i64 v);
std::string blanks(int n);
std::string trim_right(std::string_view s);
std::string fixed_text(std::string_view s, std::size_t n);   // blank-padded or cut
void error_return(std::string_view routine, i64 flag);        // " *** ERROR RETURN FROM X ***"
bool write_refused(i64 limit, i64 ifile);  // limit < 0 protected, 0 not open: flag and lines

// ---------------------------------------------------------------------------------------------
// CIO and sector I/O (the physical layer)

i64 CIOOPN(int mode, int& err, const std::string& name);       // handle, length via cio_len
i64 cio_length_words(i64 handle);
i64 CIOTRF(i64 handle, int direction, i64 iadr, i64 count, i64* buf, int& err);
i64 CIOCMT(i64 handle, int& err);
i64 CIOCLS(i64 handle, int& err);
void CIOSWP(i64 handle, int flag);
int CIOBAK(const std::string& name, const std::string& bak, int& err);
// The name a descriptor of CIOOPN was opened under ("" for any other).
const std::string& cio_name(i64 handle);
std::string CIOMSG(int err);
void cio_close_all();

i64 IOUT00(i64 indu, i64 nw, i64* buf, i64 iadr, i64 icnt);
i64 IINP00(i64 indu, i64 nw, i64* buf, i64 iadr, i64 icnt);
i64 IOST00(i64 indu);
i64 IORQ00(i64 indu);
i64 ICHK00(i64 inda, i64 indb);
void IWAT00();
void IOSY00();
i64 FCMT00(i64 indu);
i64 FCLS00(i64 indu);
i64 FEND00(i64 indu);
i64 DAOP00(std::string_view name, i64 istat);
void PRER00(std::string& text, i64 n);
void CMSG00(std::string_view text);

// ---------------------------------------------------------------------------------------------
// File catalogue

i64 ICAT00(i64 indu, i64& nws, i64& mxphys, i64 iuinp, std::string_view cname, i64& istat,
           i64 iorg);
i64 ICAT00_scratch(i64 iu, i64& nws, i64& mxphys);             // third entry, at NEXT
// Records of a sequential unit opened by ICAT00 (NWS 8-byte words each); a rewind and a
// backspace; one direct-access record of the run-time layer (IOP 1 write, 2 read).
i64 ITPO00(i64 indu, i64* buf);
i64 ITPI00(i64 indu, i64* buf);
i64 ITPR00(i64 indu);
i64 ITPB00(i64 indu);
i64 ITPD00(i64 iop, i64 iunit, i64* buf, i64 irec, i64 n);
i64 SWST00(i64 value, i64 index);                               // byte-order state per file
inline i64 SWMO00(i64 mode, i64 ifile) { return SWST00(mode, ifile); }
// The library start-up's count and re-initialise request (startup_state.cpp), which KLFTOL
// (felib/access) keeps: initialisations begun (0: never started), which the catalogue puts
// into scratch names when the request is odd (the next KLFTOL starts again).
i64 NINITS();
void set_ninits(i64 value);
i64 REINFL();
void set_reinfl(i64 value);

// ---------------------------------------------------------------------------------------------
// Page-buffer pool

void BUOP01();
i64 IBTS02(i64 owner, i64 sentinel, i64 keyadr, i64& nw);
i64 IBGT02(i64 owner, i64 sentinel, i64 keyadr, i64 req);
void hash_enter(i64 b);
i64 IBRD02(i64 ifile, i64 nw, i64* buf, i64& iadr);
i64 IBWT02(i64 ifile, i64 nw, const i64* buf, i64& iadr);
void FLSH02(i64 ifile);
void CLOS02();
void HCHK02();
void CPWD00(const i64* src, i64* dst, i64 n);
i64 EXAL00(i64 size_bytes, i64*& mem);
void EXFR00(i64* mem, i64 size_bytes);
// Marks buffer b as just used (its stamp the newest).
[[gnu::always_inline]] inline void stamp(i64 b) {
  i64& st = W(b + 5);
  if (st != g_dhscom.IACCL) st = ++g_dhscom.IACCL;
}
void chain_unlink(i64 b);
void chain_link_head(i64 sentinel, i64 b);
i64 buffer_count();
// The buffer holding the page of the owner's file that starts at word p (0-based, a multiple
// of NWR) when it is resident, moved to the head of the owner's chain and stamped as a
// buffered transfer of it would be; 0 when it is not (the caller then takes IBRD02 or
// IBWT02). Data word p + i is W(b + 6 + i). After the transfer, pages_touched(owner) does
// what a buffered transfer does at its end.
i64 resident_page_found(i64 owner, i64 p);   // resident_page past the head of the chain
inline i64 resident_page(i64 owner, i64 p) {
  const Dhscom& d = g_dhscom;
  if (d.IXHASH < 1 || W(d.IXHASH + 4) < 1 || d.NWR < 1 || p < 0) return 0;
  // Runs of transfers stay on one page: the head of the owner's chain first.
  const i64 s = sentinel_of_owner(owner), head = W(s + 2);
  if (head > s) {
    const i64* hb = WP(head);   // a buffer's words lie together
    if (hb[3] == p && std::abs(hb[4]) == owner) {
      stamp(head);
      return head;
    }
  }
  return resident_page_found(owner, p);
}
void pages_touched(i64 owner);
// Pointer-table pages are read far more often than any one record page: the page holding word
// a of the owner's file, when in a buffer, is passed over once by the replacement while other
// buffers can go (at most 7/8 of a pool of 64 buffers or more; none while buffers are traced).
void keep_page(i64 owner, i64 a);
// The same for integer ipt of MD-file ifile (the addressing of MARI02).
void keep_integer_page(i64 ifile, i64 ipt);

// ---------------------------------------------------------------------------------------------
// CD arrays

void CDOP00(i64 ncda, i64 nwr, const i64* mcdfu);
void CDOP01(i64 ncda, i64 nwr, const i64* mcdfu, std::string_view name1,
            std::string_view name2, std::string_view status);
void NCDR01(i64 ia, i64& ip, i64 nw, i64* array);
void NCDW01(i64 ia, i64& ip, i64 nw, const i64* array);
i64 ICDR00(i64 ia, i64 ip);
i64 IWRB01(i64 ia, i64 jj, i64 indi);
void RECD03(i64 iarr, i64 ip, i64 nw);
i64 IACD03(i64 iarr, i64 nw);
void CDAC01(i64 iarr, i64& ip, i64 nw, i64 icd);
void cd_write_tables();
// Index e of CD array ia's descriptor (words e+1..e+4).
inline i64 cd_desc(i64 ia) { return g_dhscom.cd_desc0 + 4 * (ia - 1); }

// ---------------------------------------------------------------------------------------------
// Allocation account and file areas

void ALOP03(i64 nwr, const i64* mmdfu, const i64* mdlen);
void ALRE03(i64 nwr, const i64* mmdfu, const i64* mdlen);
void ALMD03(i64 ifile, i64 nwr, i64 nalloc, i64* flen, std::string_view status, i64& ipt);
i64 IAMS03(i64& ifile, i64 nw);
i64 IAMD03(i64& ifile, i64 nw);
i64 IAMI03(i64& ifile, i64 nw);
i64 REMS03(i64 ifile, i64 ip, i64 nw);
i64 REMI03(i64 ifile, i64 ip, i64 nw);
i64 REMD03(i64 ifile, i64 ip, i64 nw);
void ALIN03(i64 ifile, i64 start, i64 end);
void ALTY03(i64 ifile);
void ALDP03(i64 ifile);
i64 NWSI02(i64 ifile);
i64 MDPR02(i64 ifile);
i64 DAGR00(i64 ifile);
i64 DAES00(i64 ifile);
void account_read(i64 ifile, i64 acc[10]);
void account_write(i64 ifile, const i64 acc[10]);
// Gives back the free-range blocks of file ifile's account that are the last ones taken in CD
// array 10; called as the file closes, before its account is cleared.
void account_give_back(i64 ifile);

void MARS02(i64 ifile, i64& ipt, i64 nw, std::int32_t* buf);
void MAWS02(i64 ifile, i64& ipt, i64 nw, const std::int32_t* buf);
void MARI02(i64 ifile, i64& ipt, i64 nw, i64* ibuf);
void MAWI02(i64 ifile, i64& ipt, i64 nw, const i64* ibuf);
i64 DAIW00(i64 ifile);
i64 MDIP02(i64 ifile);
void MDCI02(i64 ifile, i64& ip, i64 nw, i64 value);
void ARUS00(i64 from, i64 to, i64 n);
void CHNK73(std::string_view name, i64 iref, i64 ifile, i64& iaddr, i64 nw, std::int32_t& istat);
// Record space packed in the file's sectors (records of all kinds and precisions one after
// another, each the space it asks for): a unit address for n 4-byte units, or an element
// address (IAMD03's) for n values of the file's precision; 0 with the DHS flag set when the
// allocator fails. pack_reset gives the unused whole sectors back (the end of writing to the
// file, CLOS73); pack_forget drops the state of a file opened or closed anew.
i64 pack_record_units(i64 file, i64 nunits);
i64 pack_record_values(i64 file, i64 nvalues);
// n integers of the file's width (pointer tables and their header records): an integer address.
i64 pack_record_ints(i64 file, i64 nints);
// Gives back n integers at integer address ip: the whole sectors inside only (REMI03 on files
// whose tables are not packed).
void release_ints(i64 file, i64 ip, i64 n);
void pack_reset(i64 file);
void pack_forget(i64 file);
void pack_forget_all();
// Gives back the space of a record of n units (values: n values at element address addr): only
// the whole sectors that lie inside it, since the rest of its sectors may hold other records.
void release_record(i64 file, bool values, i64 addr, i64 n);

// Pointer-table header record in front of a data group's pointer table. `hdr` is the 18-word
// in-core header (hdr[1] .. hdr[18], index 0 unused): 1 IATAB, 2 IPTAB, 3 NWTAB, 4 NWALL,
// 5 IDSEQ, 6 IFTAB, 7 NRTAB, 8 IPSEQ, 10 record address, 13..16 sizes along keys 2 and 3.
struct PhedContext {
  bool torven_base = true;   // the current output base is a TORVEN base
  int print_level = 0;
};
void PHED73(std::string_view idgr, i64 ind, std::int32_t nref, i64* hdr, std::int32_t& ierr,
            const PhedContext& ctx);

// ---------------------------------------------------------------------------------------------
// MD-files, start-up, texts

void MAOP02(i64 ifile, i64& mnws, i64 iunit, std::string& fname, std::string& status);
void MACL02(i64 ifile);
void MARD02(i64 ifile, i64& ipt, i64 nw, i64* array);
void MAWT02(i64 ifile, i64& ipt, i64 nw, const i64* array);
void OPIN04(i64 nwr, const i64* mmdfu, const i64* mdlen);
// Reserves MD-file ext_k (opened on unit) as the extension of MD-file k: an "EXTEND" record
// met by the next open of k opens the extension there and reads continue into it.
void reserve_extension(i64 k, i64 ext_k, i64 unit);
void write_back_header(i64 k);

void OPEN00(i64 ncda, i64 nmdf, i64& nsf, i64& nwr, const i64* mnwsr, const i64* mnws,
            const i64* mcdfu, const i64* mmdfu, const i64* msfu);
std::string OPID00();
void MDOP00(i64 nmdf, i64 nwr, const i64* mnws, const i64* mmdfu, i64* mdlen);
void SAOP00(i64 nsf, const i64* mnwsr, const i64* msfu);
void IDHS00(std::string_view cpar, i64& ipar, i64 iop);
void MDPR00(i64 nmd, const i64* imd, const i64* iprec);

// Packed texts (4-byte units): pack returns NWORD.
i64 pack_text(std::string_view text, std::int32_t* iword, i64& nchar);
std::string unpack_text(const std::int32_t* iword, i64 avail, i64& nchar, i64& nword);
i64 BYSW00(i64 ifile, std::int32_t* item, i64 avail);
void TXCV00(std::string_view name, i64 ifile, std::int32_t* rbuf, std::int32_t nw);
void DHTR00(i64 islot, i64 event);
std::string status_text(std::int32_t ierr, std::size_t len);   // RINF73

}  // namespace drevel
