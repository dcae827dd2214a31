#include "program/plotdata/plot_store.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/os.h"
#include "platform/threads.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/plot_sections.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"

namespace ktr {

namespace {

std::int64_t budget_from_setting() {
  return plat::getenv_mb(std::string(PLOT_STORE_SETTING).c_str(), PLOT_STORE_DEFAULT_MB);
}

void notice(std::string_view text) {
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, std::string(text));
  MESS_PRI(2);
}

// Takes `bytes` from what is left of the budget; false (nothing taken) when it does not fit.
bool take(std::int64_t& left, std::int64_t bytes) {
  if (bytes > left) return false;
  left -= bytes;
  return true;
}

// v sized by size(v) within the budget of `bytes`; false when either fails (v left empty).
template <class V, class Size>
bool obtain_sized(V& v, std::int64_t bytes, std::int64_t& left, Size&& size) {
  V().swap(v);
  if (!take(left, bytes)) return false;
  try {
    size(v);
  } catch (const std::bad_alloc&) {
    left += bytes;
    return false;
  }
  return true;
}

// v sized to n copies of value, within the budget.
template <class V, class T>
bool obtain(V& v, std::int64_t n, std::int64_t bytes, const T& value, std::int64_t& left) {
  return obtain_sized(v, bytes, left, [&](V& x) { x.assign(static_cast<std::size_t>(n), value); });
}

// v sized to n elements left unset (the fill writes them all), within the budget. The array of
// the last fill is kept when it has room for n and holds at most twice that (its pages are
// there already: nothing to unmap and fault again), and when the room it holds beyond the need
// still fits what is left once the kinds after it (`later` bytes) are charged, so that every
// kind is held or left on file as with a fresh array.
template <class T>
bool obtain_unset(StoreArray<T>& v, std::int64_t n, std::int64_t bytes, std::int64_t& left, std::int64_t later) {
  const std::int64_t room = static_cast<std::int64_t>(v.capacity());
  const std::int64_t beyond = (room - n) * static_cast<std::int64_t>(sizeof(T));
  if (n > 0 && room >= n && room <= 2 * n && bytes <= left && beyond <= left - bytes - later) {
    left -= bytes + beyond;
    v.resize(static_cast<std::size_t>(n));
    return true;
  }
  return obtain_sized(v, bytes, left, [&](StoreArray<T>& x) { x.resize(static_cast<std::size_t>(n)); });
}

// Whether list position ref was filled for section index (a list changed since reads from the
// files).
bool filled_for(const PlotStore& s, std::int64_t ref, std::int64_t index) {
  return ref >= 1 && ref <= s.n && s.entries[static_cast<std::size_t>(ref - 1)] == index;
}

// A run of consecutive section indices at consecutive list positions (two or more, at most
// BLOCK), read in one transfer.
struct FillRun {
  std::int64_t from = 0;   // list position of the first
  int index = 0, count = 0;
};

std::vector<FillRun> fill_runs(const std::vector<std::int64_t>& list) {
  constexpr int BLOCK = 256;
  std::vector<FillRun> runs;
  const std::int64_t n = static_cast<std::int64_t>(list.size());
  for (std::int64_t k = 0; k < n;) {
    const std::int64_t index = list[static_cast<std::size_t>(k)];
    int count = 1;
    while (count < BLOCK && k + count < n && list[static_cast<std::size_t>(k + count)] == index + count) ++count;
    if (count > 1 && index >= 1 && index + count - 1 <= INT32_MAX) runs.push_back({k, static_cast<int>(index), count});
    k += count;
  }
  return runs;
}

// The words of one section record to list position pk of the held arrays: the section block
// and the design-case blocks (which follow the layer slots in the record), and the slots.
void store_record(PlotStore& s, std::size_t pk, const std::uint32_t* w) {
  const std::size_t dw = static_cast<std::size_t>(s.dec_words());
  const std::uint32_t* slots = w + SEC_WORDS;
  const std::uint32_t* cases = slots + static_cast<std::size_t>(s.nrl) * RLAY_WORDS + static_cast<std::size_t>(s.ntl) * TLAY_WORDS;
  if (s.dec_in) {
    std::uint32_t* at = s.dec.data() + pk * dw;
    std::memcpy(at, w, 4 * static_cast<std::size_t>(SEC_WORDS));
    std::memcpy(at + SEC_WORDS, cases, 4 * (dw - static_cast<std::size_t>(SEC_WORDS)));
  }
  if (s.rlay_in) std::memcpy(s.rlay[pk * static_cast<std::size_t>(s.nrl)].data(), slots, 4 * static_cast<std::size_t>(s.nrl) * RLAY_WORDS);
  if (s.tlay_in)
    std::memcpy(s.tlay[pk * static_cast<std::size_t>(s.ntl)].data(), slots + static_cast<std::size_t>(s.nrl) * RLAY_WORDS,
                4 * static_cast<std::size_t>(s.ntl) * TLAY_WORDS);
}

// The threads the runs are read on, the calling one included: by default the design threads
// of the thread policy, at most four.
int fill_threads(std::size_t runs) {
  const int mode = plot_store_fill_threads();
  const int want = mode < 0 ? std::min(plat::thread_policy().design_threads, 4) : std::max(mode, 1);
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(want), std::max<std::size_t>(runs, 1)));
}

void fit_case_tables(const PlotStore& s) {
  DecTables& t = dec_tables();
  if (t.dres.size() != static_cast<std::size_t>(s.ndc)) t.dres.resize(static_cast<std::size_t>(s.ndc));
  if (s.ntres > 0 && t.tres.size() != static_cast<std::size_t>(s.ntres)) t.tres.resize(static_cast<std::size_t>(s.ntres));
}

}  // namespace

std::int64_t& plot_store_budget() {
  static std::int64_t b = budget_from_setting();
  return b;
}

int& plot_store_fill_threads() {
  static int mode = -1;
  return mode;
}

PlotStore& plot_store() {
  static PlotStore s;
  return s;
}

PlotStoreReads& plot_store_reads() {
  static PlotStoreReads r;
  return r;
}

std::int64_t PlotStore::dec_words() const {
  return SEC_WORDS + static_cast<std::int64_t>(ndc) * DRES_WORDS + static_cast<std::int64_t>(ntres) * TRES_WORDS;
}

PlotStoreNeed plot_store_need(std::int64_t n) {
  const DecCounters& c = dec_counters();
  const std::int64_t ndc = std::max(0, design_counts().ndc);
  const std::int64_t ntres = tres_flag() == 1 ? ndc : 0;
  const std::int64_t nfc = dec_nfc();
  PlotStoreNeed need;
  if (ndc > 0) need.dec = n * 4 * (SEC_WORDS + ndc * DRES_WORDS + ntres * TRES_WORDS);
  if (nfc > 0) {
    const std::int64_t arrays = static_cast<std::int64_t>(c.nrl) * (sizeof(float) + sizeof(std::int32_t)) +
                                static_cast<std::int64_t>(c.ntl) * sizeof(float);
    need.fat = n * nfc * (static_cast<std::int64_t>(sizeof(FatiEntry)) + arrays);
  }
  if (c.nrl > 0) need.rlay = n * c.nrl * static_cast<std::int64_t>(sizeof(DecRlayWords));
  if (c.ntl > 0) need.tlay = n * c.ntl * static_cast<std::int64_t>(sizeof(DecTlayWords));
  return need;
}

void plot_store_fill() {
  PlotStore& s = plot_store();
  const std::vector<std::int64_t>& list = plot_section_list().entries;
  const DecCounters& c = dec_counters();
  s.n = static_cast<std::int64_t>(list.size());
  s.entries = list;
  s.ndc = std::max(0, design_counts().ndc);
  s.ntres = tres_flag() == 1 ? s.ndc : 0;
  s.nfc = dec_nfc();
  s.nrl = std::max(0, c.nrl);
  s.ntl = std::max(0, c.ntl);
  s.dec_in = s.fat_in = s.rlay_in = s.tlay_in = false;
  const PlotStoreNeed need = plot_store_need(s.n);
  std::int64_t left = plot_store_budget();

  if (s.ndc > 0) {
    s.dec_in = obtain_unset(s.dec, s.n * s.dec_words(), need.dec, left, need.fat + need.rlay + need.tlay);
    if (!s.dec_in) notice("DEC-file plot data to be read from DEC-file");
  } else {
    StoreArray<std::uint32_t>().swap(s.dec);
  }
  if (s.nfc > 0) {
    FatiEntry blank;
    blank.size_arrays(s.nrl, s.ntl);
    s.fat_in = obtain(s.fati, s.n * s.nfc, need.fat, blank, left);
    if (!s.fat_in) notice("FAT-file plot data to be read from .FAT-file");
  } else {
    std::vector<FatiEntry>().swap(s.fati);
  }
  if (s.nrl > 0) {
    s.rlay_in = obtain_unset(s.rlay, s.n * s.nrl, need.rlay, left, need.tlay);
    if (!s.rlay_in) notice("RLAY plot data to be read from .DEC-file");
  } else {
    StoreArray<DecRlayWords>().swap(s.rlay);
  }
  if (s.ntl > 0) {
    s.tlay_in = obtain_unset(s.tlay, s.n * s.ntl, need.tlay, left, 0);
    if (!s.tlay_in) notice("TLAY plot data to be read from .DEC-file");
  } else {
    StoreArray<DecTlayWords>().swap(s.tlay);
  }

  // One read of each listed section's record serves every kind held, and writes each held
  // array through in full.
  if (s.dec_in || s.rlay_in || s.tlay_in) {
    const DecTables& t = dec_tables();
    const std::size_t dw = static_cast<std::size_t>(s.dec_words());
    const std::size_t rw = static_cast<std::size_t>(dec_section_words());
    // Runs of consecutive section indices at consecutive positions are read in one transfer
    // each, on the threads; a run whose read fails is read again section by section below,
    // so that GET_DSEC reports the failing record.
    const std::vector<FillRun> runs = fill_runs(list);
    std::vector<char> done(runs.size(), 0);
    std::vector<std::uint32_t> last;   // the last position's record, when a run read it
    DecSectionReader reader;
    if (!runs.empty() && reader.open() == 0) {
      std::atomic<std::size_t> next{0};
      auto work = [&]() noexcept {
        try {
          std::vector<std::uint32_t> buf;
          for (std::size_t r; (r = next.fetch_add(1)) < runs.size();) {
            const FillRun& run = runs[r];
            if (reader.read(run.index, run.count, buf) != 0) continue;
            for (int j = 0; j < run.count; ++j)
              store_record(s, static_cast<std::size_t>(run.from + j), buf.data() + static_cast<std::size_t>(j) * rw);
            if (run.from + run.count == s.n) last.assign(buf.end() - static_cast<std::ptrdiff_t>(rw), buf.end());
            done[r] = 1;
          }
        } catch (...) {
          // Out of memory for the transfer: the run is read below, the other threads take the
          // rest.
        }
      };
      std::vector<std::thread> helpers;
      const int threads = fill_threads(runs.size());
      for (int h = 1; h < threads; ++h) {
        try {
          helpers.emplace_back(work);
        } catch (...) {
          break;   // no thread to be had: fewer threads take the runs
        }
      }
      work();
      for (std::thread& h : helpers) h.join();
    }
    std::size_t r = 0;
    for (std::int64_t k = 0; k < s.n; ++k) {
      while (r < runs.size() && runs[r].from + runs[r].count <= k) ++r;
      if (r < runs.size() && done[r] != 0 && k >= runs[r].from) {
        plot_store_reads().dec += runs[r].count;
        k = runs[r].from + runs[r].count - 1;
        continue;
      }
      const std::int64_t index = list[static_cast<std::size_t>(k)];
      const std::size_t pk = static_cast<std::size_t>(k);
      GET_DSEC(static_cast<int>(index), "DEC_ARR");
      ++plot_store_reads().dec;
      if (s.dec_in) {
        std::uint32_t* at = s.dec.data() + pk * dw;
        at = std::copy(SECTION_CUR().w.begin(), SECTION_CUR().w.end(), at);
        for (int d = 0; d < s.ndc; ++d) at = std::copy(t.dres[static_cast<std::size_t>(d)].begin(), t.dres[static_cast<std::size_t>(d)].end(), at);
        for (int d = 0; d < s.ntres; ++d) at = std::copy(t.tres[static_cast<std::size_t>(d)].begin(), t.tres[static_cast<std::size_t>(d)].end(), at);
      }
      if (s.rlay_in) std::copy(t.rlay.begin(), t.rlay.begin() + s.nrl, s.rlay.begin() + static_cast<std::ptrdiff_t>(pk * static_cast<std::size_t>(s.nrl)));
      if (s.tlay_in) std::copy(t.tlay.begin(), t.tlay.begin() + s.ntl, s.tlay.begin() + static_cast<std::ptrdiff_t>(pk * static_cast<std::size_t>(s.ntl)));
    }
    // The last section decoded as well, so that SECTION_CUR and the tables are left as a read
    // of it leaves them.
    if (!last.empty()) dec_section_from_words(last.data());
  }
  if (s.dec_in) notice("DEC-file plot data stored in memory");
  if (s.fat_in) {
    const std::vector<FatiEntry>& f = dec_tables().fati;
    for (std::int64_t k = 0; k < s.n; ++k) {
      GET_FATI(static_cast<int>(list[static_cast<std::size_t>(k)]), "ELEM_EXTR");
      ++plot_store_reads().fat;
      std::copy(f.begin(), f.begin() + s.nfc, s.fati.begin() + static_cast<std::ptrdiff_t>(k * s.nfc));
    }
    notice("FAT-file plot data stored in memory");
  }
  if (s.rlay_in) notice("RLAY-file plot data stored in memory");
  if (s.tlay_in) notice("TLAY-file plot data stored in memory");
}

void plot_store_clear() { plot_store() = PlotStore{}; }

PlotStoreSections plot_store_sections() {
  const PlotStore& s = plot_store();
  // What plot_store_load takes from the store without a file read: every kind it loads.
  if (!s.dec_in || s.n <= 0) return {};
  if ((dec_nfc() > 0 && !s.fat_in) || (s.nrl > 0 && !s.rlay_in) || (s.ntl > 0 && !s.tlay_in)) return {};
  return {s.dec.data(), s.entries.data(), std::min<std::int64_t>(s.n, static_cast<std::int64_t>(s.entries.size())),
          static_cast<std::size_t>(s.dec_words())};
}

void plot_store_load(std::int64_t ref, std::int64_t index, std::string_view location) {
  const PlotStore& s = plot_store();
  const std::size_t p = static_cast<std::size_t>(ref - 1);
  const bool here = filled_for(s, ref, index);
  DecTables& t = dec_tables();
  bool read = false;
  auto read_record = [&](std::string_view label) {
    GET_DSEC(static_cast<int>(index), label);
    ++plot_store_reads().dec;
    read = true;
  };
  if (here && s.dec_in) {
    fit_case_tables(s);
    const std::uint32_t* at = s.dec.data() + p * static_cast<std::size_t>(s.dec_words());
    std::copy(at, at + SEC_WORDS, SECTION_CUR().w.begin());
    at += SEC_WORDS;
    for (int d = 0; d < s.ndc; ++d, at += DRES_WORDS) std::copy(at, at + DRES_WORDS, t.dres[static_cast<std::size_t>(d)].begin());
    for (int d = 0; d < s.ntres; ++d, at += TRES_WORDS) std::copy(at, at + TRES_WORDS, t.tres[static_cast<std::size_t>(d)].begin());
  } else {
    read_record(location);
  }
  if (dec_nfc() > 0) {
    if (here && s.fat_in) {
      t.fati.resize(static_cast<std::size_t>(s.nfc));
      std::copy(s.fati.begin() + static_cast<std::ptrdiff_t>(p * static_cast<std::size_t>(s.nfc)),
                s.fati.begin() + static_cast<std::ptrdiff_t>((p + 1) * static_cast<std::size_t>(s.nfc)), t.fati.begin());
    } else {
      GET_FATI(static_cast<int>(index), "GET_XSEC");
      ++plot_store_reads().fat;
    }
  }
  // The layers: from the store, or from the record (read once for both kinds).
  const bool rl_file = s.nrl > 0 && !(here && s.rlay_in);
  const bool tl_file = s.ntl > 0 && !(here && s.tlay_in);
  if ((rl_file || tl_file) && !read) read_record("GET_XSEC");
  if (here && s.rlay_in) {
    t.rlay.resize(static_cast<std::size_t>(s.nrl));
    std::copy(s.rlay.begin() + static_cast<std::ptrdiff_t>(p * static_cast<std::size_t>(s.nrl)),
              s.rlay.begin() + static_cast<std::ptrdiff_t>((p + 1) * static_cast<std::size_t>(s.nrl)), t.rlay.begin());
  }
  if (here && s.tlay_in) {
    t.tlay.resize(static_cast<std::size_t>(s.ntl));
    std::copy(s.tlay.begin() + static_cast<std::ptrdiff_t>(p * static_cast<std::size_t>(s.ntl)),
              s.tlay.begin() + static_cast<std::ptrdiff_t>((p + 1) * static_cast<std::size_t>(s.ntl)), t.tlay.begin());
  }
  if (!read || (here && (s.rlay_in || s.tlay_in))) dec_layers_from_slots();
}

namespace {
const RunReset plot_store_reset_at_run_start([] { plot_store_clear(); });
}  // namespace

}  // namespace ktr
