#include "program/plotdata/plot_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/os.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/plotdata/plot_sections.h"
#include "program/projectfiles/section_cur.h"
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

// v sized to n elements left unset (the fill writes them all), within the budget.
template <class T>
bool obtain_unset(StoreArray<T>& v, std::int64_t n, std::int64_t bytes, std::int64_t& left) {
  return obtain_sized(v, bytes, left, [&](StoreArray<T>& x) { x.resize(static_cast<std::size_t>(n)); });
}

// Whether list position ref was filled for section index (a list changed since reads from the
// files).
bool filled_for(const PlotStore& s, std::int64_t ref, std::int64_t index) {
  return ref >= 1 && ref <= s.n && s.entries[static_cast<std::size_t>(ref - 1)] == index;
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
    s.dec_in = obtain_unset(s.dec, s.n * s.dec_words(), need.dec, left);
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
    s.rlay_in = obtain_unset(s.rlay, s.n * s.nrl, need.rlay, left);
    if (!s.rlay_in) notice("RLAY plot data to be read from .DEC-file");
  } else {
    StoreArray<DecRlayWords>().swap(s.rlay);
  }
  if (s.ntl > 0) {
    s.tlay_in = obtain_unset(s.tlay, s.n * s.ntl, need.tlay, left);
    if (!s.tlay_in) notice("TLAY plot data to be read from .DEC-file");
  } else {
    StoreArray<DecTlayWords>().swap(s.tlay);
  }

  // One read of each listed section's record serves every kind held, and writes each held
  // array through in full.
  if (s.dec_in || s.rlay_in || s.tlay_in) {
    const DecTables& t = dec_tables();
    const std::size_t dw = static_cast<std::size_t>(s.dec_words());
    // Runs of consecutive section indices are read in blocks of records; a block whose read
    // fails is read again section by section, so that GET_DSEC reports the failing record.
    constexpr std::int64_t BLOCK = 256;
    const std::size_t rw = static_cast<std::size_t>(dec_section_words());
    std::vector<std::uint32_t> block;
    std::int64_t in_block = 0, block_from = 0;   // records held, list position of the first
    for (std::int64_t k = 0; k < s.n; ++k) {
      const std::int64_t index = list[static_cast<std::size_t>(k)];
      if (k - block_from >= in_block) {
        std::int64_t count = 1;
        while (count < BLOCK && k + count < s.n && list[static_cast<std::size_t>(k + count)] == index + count) ++count;
        block_from = k;
        in_block = count > 1 && dec_read_sections(static_cast<int>(index), static_cast<int>(count), block) == 0 ? count : 0;
      }
      const std::size_t pk = static_cast<std::size_t>(k);
      if (k - block_from < in_block) {
        ++plot_store_reads().dec;
        // The record's words go straight to their places: the section block and the design-case
        // blocks (which follow the layer slots in the record), and the slots. The last section
        // is decoded as well, so that SECTION_CUR and the tables are left as a read leaves them.
        const std::uint32_t* w = block.data() + static_cast<std::size_t>(k - block_from) * rw;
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
        if (k + 1 == s.n) dec_section_from_words(w);
        continue;
      }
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

const std::uint32_t* plot_store_section(std::int64_t ref, std::int64_t index) {
  const PlotStore& s = plot_store();
  const std::size_t p = static_cast<std::size_t>(ref - 1);
  // What plot_store_load takes from the store without a file read: every kind it loads.
  if (!filled_for(s, ref, index) || !s.dec_in) return nullptr;
  if ((dec_nfc() > 0 && !s.fat_in) || (s.nrl > 0 && !s.rlay_in) || (s.ntl > 0 && !s.tlay_in)) return nullptr;
  return s.dec.data() + p * static_cast<std::size_t>(s.dec_words());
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

}  // namespace ktr
