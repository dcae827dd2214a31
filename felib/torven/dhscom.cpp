// DHSCOM, the DHS print unit, small formatting helpers and the parameter routine IDHS00.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "felib/environment/msg.h"
#include "felib/environment/services.h"
#include "felib/torven/dhs.h"
#include "platform/units.h"

namespace drevel {

// Holds the process-wide control record with its work array, and gives the rest of the DHS its
// output, text formatting and access to parameters by name. Lines go to an installed hook first,
// otherwise to the print unit or the message library; memory sizes and scratch prefixes follow the
// same hook-first pattern. The hooks and the catalogue counter live outside the record, so a reset
// leaves the hooks installed and the counter climbing. IDHS00 resolves a name to a reference into
// the record and reads or writes through it, so a change takes effect at once for code that reads
// the same field.
WorkArray::WorkArray() : bytes_(static_cast<std::size_t>(DHS_CAPACITY + 1) * sizeof(i64)) {
  void* m = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m != MAP_FAILED) {
    p_ = static_cast<i64*>(m);
    mapped_ = true;
  } else {
    // The trailing parentheses zero the words, matching what the mapping gives; mapped_ stays
    // false, so release() uses delete[] and zero() uses memset.
    p_ = new i64[static_cast<std::size_t>(DHS_CAPACITY + 1)]();
  }
}

WorkArray::~WorkArray() { release(); }

// The source is left with a null pointer and zero size, so its destructor frees nothing.
WorkArray::WorkArray(WorkArray&& o) noexcept
    : p_(std::exchange(o.p_, nullptr)), bytes_(std::exchange(o.bytes_, 0)), mapped_(std::exchange(o.mapped_, false)) {}

// The old storage must go before the pointer is overwritten, or it would leak. The self-assignment
// test keeps release() from freeing the very words being kept.
WorkArray& WorkArray::operator=(WorkArray&& o) noexcept {
  if (this != &o) {
    release();
    p_ = std::exchange(o.p_, nullptr);
    bytes_ = std::exchange(o.bytes_, 0);
    mapped_ = std::exchange(o.mapped_, false);
  }
  return *this;
}

void WorkArray::release() {
  if (!p_) return;
  if (mapped_) ::munmap(p_, bytes_);
  else delete[] p_;
  p_ = nullptr;
}

// The count starts at index 0, so clearing indexes 1 to n takes n + 1 words. Requests beyond the
// array are cut to its size.
void WorkArray::zero(std::size_t words) {
  std::size_t bytes = std::min(words * sizeof(i64), bytes_);
  if (mapped_) {
    // Whole pages go back to the system and read as zero; the part of the last page by hand.
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, 1000 words are 8000 bytes: 4096 go back to the system and the
    // remaining 3904 are cleared by memset.
    const std::size_t whole = page > 0 ? bytes / page * page : 0;
    // If the system refuses, control falls through to the memset below, which clears the full
    // range.
    if (whole > 0 && ::madvise(p_, whole, MADV_DONTNEED) == 0) {
      std::memset(reinterpret_cast<char*>(p_) + whole, 0, bytes - whole);
      return;
    }
  }
  std::memset(p_, 0, bytes);
}

Dhscom g_dhscom;

namespace {
PrintHook g_print;
MemoryHook g_memory;
PrefixHook g_prefix;
}  // namespace

namespace {
i64 g_catalogue_generation = 0;
}  // namespace

i64 catalogue_generation() { return g_catalogue_generation; }
void catalogue_touched() { ++g_catalogue_generation; }

// Order matters here: the loop finds its files through NMDF, NSF and descriptors in the work
// array, and EXFR00 needs the old pointer and size. Both must therefore run before the record is
// replaced.
void dhs_reset() {
  catalogue_touched();
  Dhscom& d = dhs();
  // Close whatever is still open so that repeated starts in one process leak nothing.
  cio_close_all();
  for (i64 k = d.NMDF + 1; k <= d.NMDF + d.NSF; ++k) {
    i64 indu = indu_of(k);
    // The bound test comes first, so that no descriptor is read past the work array. Only
    // sequential units (organisation 1) are closed here.
    if (indu + D_HANDLE < DHS_CAPACITY && W(indu + D_ORG) == 1) FCLS00(indu);
  }
  if (d.ext) EXFR00(d.ext, d.ext_bytes);
  pack_forget_all();
  // The move assignment releases the old work array and takes over a newly zeroed one.
  d = Dhscom();
  for (i64 i = 1; i <= 100; ++i) SWST00(-2, i);
}

void set_dhs_print_hook(PrintHook hook) { g_print = std::move(hook); }
void set_memory_setting_hook(MemoryHook hook) { g_memory = std::move(hook); }
void set_scratch_prefix_hook(PrefixHook hook) { g_prefix = std::move(hook); }

void dhs_print(std::string_view line) {
  i64 unit = g_dhscom.IW;
  // A hook receives the line without a newline and replaces the print unit entirely.
  if (g_print) {
    g_print(unit, line);
    return;
  }
  // The print unit is a unit of the platform's table (6 is standard output from the start).
  if (plat::unit_write_line(static_cast<int>(unit), line) != 0) {
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
}

void dhs_message(std::string_view line) {
  if (g_print) {
    g_print(g_dhscom.IW, line);
    return;
  }
  MSGPUT(line);
  MSGUSE(-1);
}

// An installed hook has the last word: its 0 is returned as it is, without asking MSZGET.
i64 memory_setting(std::string_view name) { return g_memory ? g_memory(name) : MSZGET(name); }

std::string scratch_prefix() { return g_prefix ? g_prefix() : SCRNAM(); }

// I(5, -219) gives " -219", while I(3, 1234) gives "***"; the field is exactly w characters either
// way.
std::string I(int w, i64 v) {
  std::string s = std::to_string(v);
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n < 0 ? 0 : n), ' '); }

std::string trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\0')) --n;
  return std::string(s.substr(0, n));
}

std::string fixed_text(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, std::min(n, s.size())));
  r.resize(n, ' ');
  return r;
}

void error_return(std::string_view routine, i64 flag) {
  dhs_print("");
  dhs_print("");
  dhs_print("");
  dhs_print(" *** ERROR RETURN FROM " + std::string(routine) + " ***");
  dhs_print("");
  dhs_print("     ERROR FLAG =" + I(3, flag));
}

// True means the caller must not write; IERR is then -219 for a negative limit or -218 for zero. A
// positive limit leaves IERR untouched.
bool write_refused(i64 limit, i64 ifile) {
  if (limit > 0) return false;
  const i64 flag = limit < 0 ? -219 : -218;
  dhs().IERR = flag;
  dhs_print("     ERROR FLAG =" + I(5, flag));
  dhs_print(limit < 0 ? "     File is protected against writing. IFILE=" + I(4, ifile)
                      : "     File is not open. IFILE" + I(4, ifile));
  return true;
}

// ---------------------------------------------------------------------------------------------
// IDHS00: read or set one parameter by name.

namespace {

struct Param {
  const char* name;
  i64* (*ref)(Dhscom&);
  bool settable;
};

// Must accept exactly the names logical_ref knows, because the set branch of IDHS00 dereferences
// that result without a null test.
bool logical_param(std::string_view n) { return n == "LMASY" || n == "LASY" || n == "LZERO"; }

i64* param_ref(Dhscom& d, std::string_view n) {
  if (n.substr(0, 4) == "IPSW") {
    // The digit is 1-based and the array 0-based: "IPSW03" refers to IPSW[2].
    if (n.size() == 6 && n[4] == '0' && n[5] >= '1' && n[5] <= '9') return &d.IPSW[n[5] - '1'];
    if (n == "IPSWCD") return &d.IPSWCD;
    if (n == "IPSWMD") return &d.IPSWMD;
    if (n == "IPSWAL") return &d.IPSWAL;
    if (n == "IPSWSA") return &d.IPSWSA;
    return nullptr;
  }
  struct E {
    const char* n;
    i64 Dhscom::*p;
  };
  // NWR maps to the default for the next start, not to the block size in use; IDHS00 handles that
  // difference on reading.
  static const E table[] = {
      {"IERR", &Dhscom::IERR},     {"IW", &Dhscom::IW},         {"MAXSUB", &Dhscom::MAXSUB},
      {"NWORK", &Dhscom::NWORK},   {"NCDA", &Dhscom::NCDA},     {"NMDF", &Dhscom::NMDF},
      {"NSF", &Dhscom::NSF},       {"NCDF", &Dhscom::NCDF},     {"NIWORK", &Dhscom::NIWORK},
      {"LENGT", &Dhscom::LENGT},   {"NWR", &Dhscom::nwr_default}, {"NWS", &Dhscom::NWS},
      {"DIRTRA", &Dhscom::DIRTRA}, {"LENEXT", &Dhscom::LENEXT}, {"NBYIN", &Dhscom::NBYIN},
      {"NIPRL", &Dhscom::NIPRL},   {"IZERO", &Dhscom::IZERO},   {"FSAVE", &Dhscom::FSAVE},
      {"MEMA", &Dhscom::MEMA},     {"MEMH", &Dhscom::MEMH},     {"MEMR", &Dhscom::MEMR},
      {"MEMP", &Dhscom::MEMP},     {"MEMV", &Dhscom::MEMV},
  };
  for (const E& e : table)
    if (n == e.n) return &(d.*(e.p));
  return nullptr;
}

bool* logical_ref(Dhscom& d, std::string_view n) {
  if (n == "LMASY") return &d.LMASY;
  if (n == "LASY") return &d.LASY;
  if (n == "LZERO") return &d.LZERO;
  return nullptr;
}

void idhs_refuse(std::string_view text, std::string_view name) {
  dhs_print("");
  dhs_print("     " + std::string(text) + std::string(name));
  dhs_print("");
  dhs_print("");
  dhs_print(" *** ERROR return from IDHS00 ***");
}

}  // namespace

// iop 2 reads into ipar and iop 1 sets from it. A refusal only prints lines: it does not set IERR,
// and ipar keeps its value.
void IDHS00(std::string_view cpar, i64& ipar, i64 iop) {
  Dhscom& d = dhs();
  std::string name = trim_right(cpar);
  if (d.IPSWAL >= 3) {
    dhs_print("");
    dhs_print("     Entering IDHS00: CPAR=" + name + " IPAR=" + I(10, ipar) + " IOP=" + I(4, iop));
  }
  if (iop == 2) {
    if (bool* b = logical_ref(d, name)) {
      ipar = *b ? 1 : 0;
    } else if (i64* p = param_ref(d, name)) {
      // Once a pool is laid out, setting NWR from 1024 to 2048 still reads back 1024, the size in
      // force.
      ipar = (name == "NWR") ? d.NWR : *p;
    } else {
      idhs_refuse("Parameter name not recognized :", name);
    }
  } else if (iop == 1) {
    // These counts can be read but not set; dhs_reset, for one, uses NMDF and NSF to locate
    // descriptors.
    if (name == "NMDF" || name == "NSF" || name == "NCDF" || name == "NCDA") {
      idhs_refuse("Not allowed to change parameter: ", name);
    } else if (logical_param(name)) {
      bool* b = logical_ref(d, name);
      // Any value other than 0 or 1 leaves the flag as it was, without a message.
      if (ipar == 0 || ipar == 1) *b = ipar == 1;
      if (name == "LZERO" && ipar == 0)
        dhs_print("     Files Not cleared: LZERO  =" + std::string(7, ' ') + "F");
      if (name == "LZERO" && ipar == 1)
        dhs_print("     Zeroing of files:  IZERO  =" + I(6, d.IZERO));
    } else if (i64* p = param_ref(d, name)) {
      if (name == "LENGT" && (ipar > DHS_CAPACITY || ipar < 1)) {
        // The work array has a fixed capacity; a longer length would let the pool run off
        // its end.
        idhs_refuse("Not allowed to change parameter: ", name);
        dhs_print("     LENGT must lie in 1 .." + I(8, DHS_CAPACITY) + ", given" + I(12, ipar));
      } else if (name == "NWR" && ipar < 2) {
        idhs_refuse("Not allowed to change parameter: ", name);
      } else {
        *p = ipar;
        // The block size of a pool already laid out stays; the next start takes the new one.
        if (name == "NWR" && d.IXHASH == 0) d.NWR = ipar;
        if (name == "IERR") dhs_print("     Error Flag:        IERR =" + I(3, ipar));
        // IW has already changed, so this line goes out on the new unit.
        if (name == "IW") dhs_print("     Print unit:        IW     =" + I(6, ipar));
        if (name == "MAXSUB") dhs_print("     Submatrix size:    MAXSUB =" + I(6, ipar));
        if (name == "NWORK") dhs_print("     Real work area:    NWORK  =" + I(8, ipar));
        if (name == "NIWORK") dhs_print("     Integer work area: NIWORK =" + I(8, ipar));
        if (name == "LENGT") dhs_print("     Buffer area:       LENGT  =" + I(12, ipar));
        if (name == "NWR" && d.IPSWAL >= 3)
          dhs_print("     Buffer size:       NWR    =" + I(6, ipar));
        if (name == "DIRTRA") dhs_print("     Direct transfer:   IDRTRA =" + I(6, ipar));
        if (name == "LENEXT") {
          // LENEXT counts 8-byte words, and 134217728 of them make 2^30 bytes: 268435456 gives
          // 2.00.
          d.LENEXT_GB = static_cast<double>(ipar) / 134217728.0;
          if (d.IPSWAL >= 3) {
            char gb[32];
            std::snprintf(gb, sizeof gb, "%8.2f", d.LENEXT_GB);
            dhs_print("     Extended buffer:   LENEXT =" + I(12, ipar) + " Numbers" + gb + " GB");
          }
        }
      }
    } else {
      idhs_refuse("Not allowed to change parameter: ", name);
    }
  } else {
    dhs_print("     Option value not recognized :" + I(10, iop));
  }
  // IPSWAL is tested afresh, so a call that raises it to 3 prints this line without the entering
  // one.
  if (d.IPSWAL >= 3)
    dhs_print("     Leaving IDHS00: CPAR=" + name + " IPAR=" + I(10, ipar) + " IOP=" + I(4, iop));
}

}  // namespace drevel
