// The plot data store: the records of every design section a plot file shows, read once per
// plot file into memory and indexed by the section's position in the plot section list, so
// that the many walks of VQFIL_EXE over the section points read no file. Four kinds are held
// apart, each with its own flag: the design-section data (section block and design-case
// blocks), the fatigue records, the rebar-layer slots and the tendon-layer slots. A kind whose
// memory would exceed what is left of the budget (or cannot be had) stays on file: the
// listing says so and GET_XSEC reads it from the design-case and fatigue files instead.
//
//   plot_store_budget() = 64 << 20;   // bytes; the KESTRUN_PLOT_STORE_MB setting by default
//   plot_store_fill();                // after the selection (ELEM_XTR does it)
//   GET_XSEC(ref, "FH-SECT");         // from memory where the kind is held
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "program/projectfiles/dec_layout.h"

namespace ktr {

// The setting that gives the store's budget in MB.
inline constexpr std::string_view PLOT_STORE_SETTING = "KESTRUN_PLOT_STORE_MB";
inline constexpr std::int64_t PLOT_STORE_DEFAULT_MB = 4096;

// The budget in bytes for all four kinds together (0: every kind stays on file). Starts from
// the setting (a whole number of MB; unset or not a number: the default).
std::int64_t& plot_store_budget();

// An allocator whose resize leaves the new elements unset: the fill writes every word of the
// arrays it sizes, so that a zero fill before it would be work thrown away.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() noexcept = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
template <class T>
using StoreArray = std::vector<T, UnsetAllocator<T>>;

struct PlotStore {
  std::int64_t n = 0;          // list positions held
  std::vector<std::int64_t> entries;   // the section index of each position
  int ndc = 0, ntres = 0;      // design-case blocks and extended blocks per position
  int nfc = 0, nrl = 0, ntl = 0;
  bool dec_in = false, fat_in = false, rlay_in = false, tlay_in = false;
  StoreArray<std::uint32_t> dec;     // per position: SEC_WORDS, ndc DRES, ntres TRES blocks
  std::vector<FatiEntry> fati;       // nfc per position
  StoreArray<DecRlayWords> rlay;     // nrl per position
  StoreArray<DecTlayWords> tlay;     // ntl per position
  std::int64_t dec_words() const;    // words of one position's design-section data
};
PlotStore& plot_store();

// What the store and GET_XSEC read from the files, for the speed figures and the tests.
struct PlotStoreReads {
  std::int64_t dec = 0;    // design-section records read (GET_DSEC)
  std::int64_t fat = 0;    // fatigue reads (GET_FATI, all records of a section)
};
PlotStoreReads& plot_store_reads();

// Bytes each kind needs for the current plot section list and counters (0 for a kind that
// has nothing to hold).
struct PlotStoreNeed {
  std::int64_t dec = 0, fat = 0, rlay = 0, tlay = 0;
};
PlotStoreNeed plot_store_need(std::int64_t n);

// The threads the fill reads its runs of consecutive sections on, the calling thread one of
// them: 0 or 1 none beside it, -1 (the default) by the design threads of the thread policy
// (KESTRUN_THREADS), at most four.
int& plot_store_fill_threads();

// Fills the store from the plot section list: each listed section's record read once for all
// kinds held, its fatigue records once. Prints a notice per kind (held, or read from file).
void plot_store_fill();

// Empties the store and gives its memory back (every kind on file).
void plot_store_clear();

// Loads list position `ref` from the store into SECTION_CUR, the design-case blocks, the
// fatigue table and the layer tables, reading from the files what the store does not hold
// (the location names the plot section in a reader's stop).
void plot_store_load(std::int64_t ref, std::int64_t index, std::string_view location);

// The section blocks (SEC_WORDS words each) held in the store, for positions whose every
// kind plot_store_load would load is held, so that nothing would be read from a file; n = 0
// when the store holds no such position. Taken once by a walk over many points, which then
// looks up each point alone (valid until the store is filled or cleared again).
struct PlotStoreSections {
  const std::uint32_t* dec = nullptr;
  const std::int64_t* entries = nullptr;   // the section index of each position
  std::int64_t n = 0;
  std::size_t words = 0;                   // words of one position
  // The block of list position `ref` (section `index`), nullptr when it was not filled for it.
  const std::uint32_t* at(std::int64_t ref, std::int64_t index) const {
    if (ref < 1 || ref > n || entries[ref - 1] != index) return nullptr;
    return dec + static_cast<std::size_t>(ref - 1) * words;
  }
};
PlotStoreSections plot_store_sections();

}  // namespace ktr
