#include "program/projectfiles/demod.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "platform/units.h"
#include "program/common/dec_index.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/decfi.h"
#include "program/common/section_cur.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/stage_data.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

using S = SectionCurRecord;

// Header record 1 with the design-section count j, when fewer sections were made.
void rewrite_count(int j, std::string_view loc) {
  dec_counters().ndsec = j;
  DecHead h;
  read_rec_or_stop(DEC_UNIT, 1, h.w.data(), DEC_HEAD_WORDS * 4, loc);
  h.set_word(6, j);
  write_rec_or_stop(DEC_UNIT, 1, h.w.data(), DEC_HEAD_WORDS * 4, loc);
  DEC_HEAD() = h;
}

PartRecord blank_part() {
  PartRecord p;
  p.set_text(PartRecord::kName, 8, "");
  return p;
}

int find_part(const std::vector<PartRecord>& parts, int n, std::string_view name) {
  for (int k = 1; k <= n && k <= static_cast<int>(parts.size()); ++k)
    if (trim_right(parts[static_cast<size_t>(k - 1)].text(PartRecord::kName, 8)) == trim_right(name))
      return k;
  return 0;
}

void widen(PartRecord& p, const DesecRec& r) {
  p.set_i(PartRecord::kFFrom, std::min(p.word_i(PartRecord::kFFrom), r.word_i(DesecRec::kFFrom)));
  p.set_i(PartRecord::kFTo, std::max(p.word_i(PartRecord::kFTo), r.word_i(DesecRec::kFTo)));
  p.set_i(PartRecord::kHFrom, std::min(p.word_i(PartRecord::kHFrom), r.word_i(DesecRec::kHFrom)));
  p.set_i(PartRecord::kHTo, std::max(p.word_i(PartRecord::kHTo), r.word_i(DesecRec::kHTo)));
}

PartRecord part_of(const DesecRec& r) {
  PartRecord p = blank_part();
  p.set_text(PartRecord::kName, 8, r.part());
  p.set_i(PartRecord::kFFrom, r.word_i(DesecRec::kFFrom));
  p.set_i(PartRecord::kFTo, r.word_i(DesecRec::kFTo));
  p.set_i(PartRecord::kHFrom, r.word_i(DesecRec::kHFrom));
  p.set_i(PartRecord::kHTo, r.word_i(DesecRec::kHTo));
  return p;
}

std::string desec_ranges(std::string_view part, int f1, int f2, int h1, int h2) {
  const auto range = [](std::string_view key, int a, int b) {
    return std::string(key) + std::to_string(a) + (a == b ? std::string() : "-" + std::to_string(b));
  };
  return "PA=" + std::string(trim_right(part)) + " " + range("FS=", f1, f2) + " " + range("HS=", h1, h2);
}
std::string desec_ranges(const DesecRec& r) {
  return desec_ranges(r.part(), r.word_i(DesecRec::kFFrom), r.word_i(DesecRec::kFTo), r.word_i(DesecRec::kHFrom),
                      r.word_i(DesecRec::kHTo));
}

// Record `at` of the table names sections that the earlier records `earlier` (1-based, the
// last earlier record that named each of them) named too: one warning with the ranges shared
// with each, which together are every section it shares with earlier records.
void warn_desec_overlap(const std::vector<DesecRec>& t, std::size_t at, std::vector<int32_t>& earlier) {
  std::sort(earlier.begin(), earlier.end());
  earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
  const DesecRec& r = t[at];
  struct Shared {
    int f1, f2, h1, h2;
    int32_t by;
  };
  std::vector<Shared> shared;
  for (const int32_t q : earlier) {
    const DesecRec& e = t[static_cast<std::size_t>(q - 1)];
    shared.push_back({std::max(r.word_i(DesecRec::kFFrom), e.word_i(DesecRec::kFFrom)),
                      std::min(r.word_i(DesecRec::kFTo), e.word_i(DesecRec::kFTo)),
                      std::max(r.word_i(DesecRec::kHFrom), e.word_i(DesecRec::kHFrom)),
                      std::min(r.word_i(DesecRec::kHTo), e.word_i(DesecRec::kHTo)), q});
  }
  // The same shared ranges with several earlier records are named once, with the latest.
  std::stable_sort(shared.begin(), shared.end(), [](const Shared& a, const Shared& b) {
    return std::tie(a.f1, a.h1, a.f2, a.h2) < std::tie(b.f1, b.h1, b.f2, b.h2);
  });
  std::vector<Shared> lines;
  for (const Shared& s : shared) {
    if (!lines.empty() && std::tie(lines.back().f1, lines.back().f2, lines.back().h1, lines.back().h2) ==
                              std::tie(s.f1, s.f2, s.h1, s.h2)) {
      lines.back().by = s.by;
      continue;
    }
    lines.push_back(s);
  }
  constexpr std::size_t kNamed = 10;  // lines of shared ranges at most; the rest are counted
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING : DESEC " + desec_ranges(r) + " names sections that an earlier DESEC statement names:");
  int n = 2;
  for (std::size_t k = 0; k < lines.size() && k < kNamed; ++k) {
    const Shared& s = lines[k];
    const DesecRec& e = t[static_cast<std::size_t>(s.by - 1)];
    mb.set(++n, "    " + desec_ranges(r.part(), s.f1, s.f2, s.h1, s.h2), " also in DESEC ", desec_ranges(e));
  }
  if (lines.size() > kNamed)
    mb.set(++n, "    and " + std::to_string(lines.size() - kNamed) + " more shared ranges with earlier statements");
  mb.set(++n, "    each is one design section, counted once; the last DESEC statement that names it holds for it");
  MESS_PRI(n);
  count_warning();
}

// The sections the DESEC records name, each counted once however many records name it (they
// are one design section each); a record that names sections an earlier record named is
// warned of. One look-up a section named, in an index of the design index's extents.
int desec_section_count(const std::vector<DesecRec>& t, const std::vector<PartRecord>& dp, int nparts,
                        std::string_view label) {
  DecIndex seen;  // the last record (1-based) that named each section
  seen.build(dp, nparts, label);
  long long count = 0;
  std::vector<int32_t> earlier;
  for (std::size_t i = 0; i < t.size(); ++i) {
    const DesecRec& r = t[i];
    const int p = r.word_i(DesecRec::kDecPart);
    const PartRecord& dpr = dp[static_cast<std::size_t>(p - 1)];
    earlier.clear();
    for (int f = r.word_i(DesecRec::kFFrom); f <= r.word_i(DesecRec::kFTo); ++f)
      for (int h = r.word_i(DesecRec::kHFrom); h <= r.word_i(DesecRec::kHTo); ++h) {
        const long long fi = dpr.f_pos(f), hi = dpr.h_pos(h);
        if (!seen.inside(p, fi, hi)) continue;
        const int32_t q = seen.at(p, static_cast<int>(fi), static_cast<int>(hi));
        if (q < 0) ++count;
        else if (earlier.empty() || earlier.back() != q) earlier.push_back(q);
        seen.set(p, static_cast<int>(fi), static_cast<int>(hi), static_cast<int32_t>(i + 1));
      }
    if (!earlier.empty()) warn_desec_overlap(t, i, earlier);
  }
  return static_cast<int>(std::min<long long>(count, 1 << 30));
}

// A new design section starts from the initial work record and has no layers yet.
void new_section() {
  SECTION_CUR() = SectionCurRecord::initial();
  RLAY_SEC().count = 0;
  TLAY_SEC().count = 0;
}

void desec_geometry(const DesecRec& r, SectionCurRecord& sc) {
  sc.set_f(S::kThickness, r.word_f(DesecRec::kTH));
  for (int k = 0; k < 4; ++k) sc.set_f(S::kGradients + k, r.word_f(DesecRec::kT11 + k));
}
void desec_geometry(const DesecRec& r) { desec_geometry(r, SECTION_CUR()); }

void fill_from_olc(const OlcSection& sec, int olc_number, SectionCurRecord& sc) {
  sc.set_i(S::kKind, sec.kind);
  sc.set_text(S::kPart, 8, sec.part);
  sc.set_i(S::kFSection, sec.f);
  sc.set_i(S::kHSection, sec.h);
  sc.set_i(S::kOlcSection, olc_number);
  sc.set_f(S::kThickness, sec.th);
  for (int k = 0; k < 4; ++k) sc.set_f(S::kGradients + k, sec.grad[k]);
  sc.set_f(S::kArea, sec.area);
  for (int k = 0; k < 3; ++k) sc.set_f(S::kCoords + k, sec.xyz[k]);
  for (int k = 0; k < 9; ++k) sc.set_f(S::kAxes + k, sec.further[k]);
  const int ne = std::min<int>(static_cast<int>(sec.elems.size()), S::kMaxElems);
  sc.set_i(S::kElemCount, ne);
  for (int k = 0; k < S::kMaxElems; ++k)
    sc.set_i(S::kElemCount + 1 + k, k < ne ? sec.elems[static_cast<size_t>(k)] : 0);
}

// What the last DEMOD_CR2 made, with the DEC-file it made it on.
struct MadeOn {
  DemodMade made;
  std::string path;
  int ndsec = 0;
};
MadeOn& made_on() {
  static MadeOn m;
  return m;
}


// The OLC records of the sections a making pass looks up in the order of their F and H: the
// records of a run of H that lie one after another on the attached OLC-file are read in one
// transfer, where section_pfh would read them one by one. What a look-up gives is what
// section_pfh gives; a look-up that cannot be planned (and its stops) and a transfer that
// fails are left to section_pfh, and the run's look-up state ends as section_pfh's of the
// last section would leave it.
class OlcRowReader {
 public:
  OlcRowReader() {
    OlcSource& src = olc_source();
    on_ = &src == &attached_olc_source() && src.present() && olc_files_count() <= 1 && take_reader();
  }

  // section_pfh(part, f, h); h_last: the last H of the run this section starts or continues.
  int look_up(std::string_view part, int f, int h, int h_last, std::string_view label, OlcSection& sec) {
    if (on_ && !(part == part_ && f == f_ && h >= h0_ && h < h0_ + count_)) plan(part, f, h, h_last);
    if (on_ && part == part_ && f == f_ && h >= h0_ && h < h0_ + count_) {
      const std::size_t i = static_cast<std::size_t>(h - h0_);
      OlcPlanned at = at0_;
      at.number = at0_.number + static_cast<int>(i);
      at.rec = at0_.rec + static_cast<long long>(i);
      olc_planned_section(words_.data() + i * reader_.recl / 4, at, sec, folc_);
      last_ = Last{true, std::string(part), f, h};
      return at.number;
    }
    settle(label);
    const int k = olc_source().section_pfh(part, f, h, label, sec);
    // The look-up may have brought another file onto the unit.
    if (on_) on_ = take_reader();
    return k;
  }
  // The run's look-up state as section_pfh of the last section looked up leaves it.
  void settle(std::string_view label) {
    if (!last_.planned) return;
    last_.planned = false;
    OlcSection sec;
    olc_source().section_pfh(last_.part, last_.f, last_.h, label, sec);
  }

 private:
  static constexpr int kRun = 64;   // records a transfer at most

  bool take_reader() { return plat::unit_rec_reader(OLC_UNIT, reader_) == 0 && reader_.recl % 4 == 0; }
  // The records of (part, f, h .. h_last) that lie one after another from that of h, read.
  void plan(std::string_view part, int f, int h, int h_last) {
    count_ = 0;
    OlcSource& src = olc_source();
    if (!src.section_planned(part, f, h, at0_) || reader_.recl < 4 * static_cast<std::size_t>(olc_recl(at0_.columns)))
      return;
    int n = 1;
    for (OlcPlanned at; n < kRun && h + n <= h_last; ++n)
      if (!src.section_planned(part, f, h + n, at) || at.rec != at0_.rec + n || at.number != at0_.number + n ||
          at.columns != at0_.columns)
        break;
    words_.resize(static_cast<std::size_t>(n) * reader_.recl / 4);
    if (plat::rec_reader_read(reader_, at0_.rec, words_.data(), static_cast<std::size_t>(n)) != 0) return;
    part_.assign(part);
    f_ = f;
    h0_ = h;
    count_ = n;
  }

  struct Last {
    bool planned = false;
    std::string part;
    int f = 0, h = 0;
  };
  bool on_ = false;
  plat::RecReader reader_;
  std::string part_;
  int f_ = 0, h0_ = 0, count_ = 0;   // the records read: sections (part_, f_, h0_ .. h0_ + count_ - 1)
  OlcPlanned at0_;
  std::vector<uint32_t> words_;
  std::vector<float> folc_;
  Last last_;
};
}  // namespace

void demod_fill_from_olc(const OlcSection& sec, int olc_number) { fill_from_olc(sec, olc_number, SECTION_CUR()); }

void DemodMade::head(int n, const OlcSection& sec, uint32_t* words) const {
  const Section& s = of_[static_cast<std::size_t>(n - 1)];
  SectionCurRecord sc = SectionCurRecord::initial();
  fill_from_olc(sec, s.olc, sc);
  const DesecRec& r = desec_table()[static_cast<std::size_t>(s.desec)];
  if (r.word_f(DesecRec::kTH) > 0.0f) desec_geometry(r, sc);
  sc.set_i(S::kDesignNo, n);
  sc.set_i(S::kRebarCount, 0);
  sc.set_i(S::kTendonCount, 0);
  std::memcpy(words, sc.w.data(), sizeof sc.w);
  if (!slots_.empty()) std::memcpy(words + sc.w.size(), slots_.data(), slots_.size() * 4);
}

DemodMade demod_take_made() {
  MadeOn m = std::exchange(made_on(), MadeOn{});
  if (m.path != plat::unit_path(DEC_UNIT) || m.ndsec != dec_counters().ndsec) return DemodMade{};
  return std::move(m.made);
}

void DEMOD_CR1() {
  constexpr std::string_view loc = "    subr. DEMOD_CR1";
  made_on() = MadeOn{};
  DecCounters& c = dec_counters();
  OlcSource& olc = olc_source();
  c.ndsec = olc.section_count();
  c.nparts = static_cast<int>(PART_TAB().size());
  try {
    DEC_PART() = PART_TAB();
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "DEMOD_CR1,DEC_PART");
  }
  decfi_layers_over_olc() = true;
  DECFI_CRE();
  decfi_layers_over_olc() = false;
  DEC_INDX().build(DEC_PART(), c.nparts, "DEMOD_CR1,DEC_INDX");
  const int counted = c.ndsec;
  int j = 0;
  OlcSection sec;
  DecNewRecords out;
  out.start();
  for (int p = 1; p <= c.nparts; ++p) {
    const PartRecord& r = DEC_PART()[static_cast<size_t>(p - 1)];
    const std::string name(trim_right(r.text(PartRecord::kName, 8)));
    const int f1 = r.word_i(PartRecord::kFFrom), h1 = r.word_i(PartRecord::kHFrom);
    for (int f = f1; f <= r.word_i(PartRecord::kFTo); ++f)
      for (int h = h1; h <= r.word_i(PartRecord::kHTo); ++h) {
        const int k = olc.section_pfh(name, f, h, "DEMOD_CR1", sec);
        if (k <= 0 || sec.kind <= 0) continue;
        new_section();
        demod_fill_from_olc(sec, k);
        ++j;
        SECTION_CUR().set_i(S::kDesignNo, j);
        out.put(j, "DEMOD_CR1");
        dec_index_set(p, f - f1 + 1, h - h1 + 1, j);
      }
  }
  if (j < counted) rewrite_count(j, loc);
  out.finish();
}

namespace {
// The note of a DESEC range that reaches past its part's sections on the OLC-file: the
// statement, its line, the sections it asks for and those the part has, and the way out.
std::vector<std::string> desec_past_part(std::size_t i, const DesecRec& r, const PartRecord& o) {
  const std::vector<int>& places = desec_places();
  const KeptStatement k = kept_statement(i < places.size() ? places[i] : 0);
  const std::string name(trim_right(r.part()));
  auto range = [](int a, int b) { return std::to_string(a) + " to " + std::to_string(b); };
  std::vector<std::string> lines;
  lines.push_back("    " + (k.text.empty() ? "DESEC PA=" + name : k.text) + " asks for F-sections " +
                  range(r.word_i(DesecRec::kFFrom), r.word_i(DesecRec::kFTo)) + " and H-sections " +
                  range(r.word_i(DesecRec::kHFrom), r.word_i(DesecRec::kHTo)) + " of part " + name +
                  ", which has F-sections " + range(o.word_i(PartRecord::kFFrom), o.word_i(PartRecord::kFTo)) +
                  " and H-sections " + range(o.word_i(PartRecord::kHFrom), o.word_i(PartRecord::kHTo)));
  if (!k.place.empty()) lines.push_back(k.place);
  lines.push_back("    give DESEC FS= and HS= within the part's sections (without FS= or HS= it takes all of them)");
  return lines;
}
}  // namespace

void DEMOD_CR2() {
  constexpr std::string_view loc = "    subr. DEMOD_CR2";
  made_on() = MadeOn{};
  DecCounters& c = dec_counters();
  std::vector<PartRecord>& dp = DEC_PART();
  assign_or_stop(dp, PART_TAB().size(), blank_part(), -1, "DEMOD_CR2-1");
  c.nparts = 0;
  MessBuf& mb = mess_buf();
  for (DesecRec& r : desec_table()) {
    if (trim_right(r.part()).empty()) {
      mb.set(2, "***ERROR : no part name found in a DESEC statement");
      mb.set(3, "           must be defined for run case 2");
      ERROR_STOP(3);
    }
    const int op = find_part(PART_TAB(), static_cast<int>(PART_TAB().size()), r.part());
    if (op == 0) {
      mb.set(2, "***ERROR : part name found in a DESEC statement : ", r.part());
      mb.set(3, "           could not be found in the OLC file(s)");
      ERROR_STOP(3);
    }
    const PartRecord& o = PART_TAB()[static_cast<size_t>(op - 1)];
    const int defaults[4][2] = {{DesecRec::kFFrom, PartRecord::kFFrom}, {DesecRec::kFTo, PartRecord::kFTo},
                                {DesecRec::kHFrom, PartRecord::kHFrom}, {DesecRec::kHTo, PartRecord::kHTo}};
    for (const auto& d : defaults)
      if (r.word_i(d[0]) == 0) r.set_i(d[0], o.word_i(d[1]));
    int k = find_part(dp, c.nparts, r.part());
    if (k > 0) {
      widen(dp[static_cast<size_t>(k - 1)], r);
    } else {
      if (c.nparts >= static_cast<int>(dp.size())) dp.push_back(blank_part());
      dp[static_cast<size_t>(c.nparts)] = part_of(r);
      k = ++c.nparts;
    }
    r.set_i(DesecRec::kDecPart, k);
  }
  DEC_INDX().build(dp, c.nparts, "DEMOD_CR2,DEC_INDX");
  c.ndsec = desec_section_count(desec_table(), dp, c.nparts, "DEMOD_CR2,DEC_INDX");
  DECFI_CRE();
  const int counted = c.ndsec;
  int j = 0;
  OlcSection sec;
  OlcRowReader olc_rows;
  DecNewRecords out;
  out.start();
  // Where each record comes from: the last write of a section is the one its record keeps.
  // Grown with the sections made, not sized by the count of the ranges (which may reach far
  // past the parts, where the look-up stops the run).
  DemodMade made;
  const std::vector<DesecRec>& desecs = desec_table();
  auto made_here = [&](int n, const DesecRec& r) {
    const std::size_t at = static_cast<std::size_t>(n - 1);
    if (at >= made.of_.size()) made.of_.resize(std::max(at + 1, 2 * made.of_.size()));
    DemodMade::Section& m = made.of_[at];
    const SectionCurRecord& sc = SECTION_CUR();
    m.part.assign(trim_right(sc.part()));
    m.f = sc.f_section();
    m.h = sc.h_section();
    m.olc = sc.word_i(S::kOlcSection);
    m.desec = static_cast<int>(&r - desecs.data());
  };
  for (const DesecRec& r : desec_table()) {
    const int p = r.word_i(DesecRec::kDecPart);
    const PartRecord& dpr = dp[static_cast<size_t>(p - 1)];
    const std::string name(trim_right(r.part()));
    const PartRecord& o = PART_TAB()[static_cast<size_t>(
        find_part(PART_TAB(), static_cast<int>(PART_TAB().size()), r.part()) - 1)];
    for (int f = r.word_i(DesecRec::kFFrom); f <= r.word_i(DesecRec::kFTo); ++f)
      for (int h = r.word_i(DesecRec::kHFrom); h <= r.word_i(DesecRec::kHTo); ++h) {
        // A section past the part stops in the look-up; the stop names the statement.
        std::optional<StopNote> past;
        if (f < o.word_i(PartRecord::kFFrom) || f > o.word_i(PartRecord::kFTo) || h < o.word_i(PartRecord::kHFrom) ||
            h > o.word_i(PartRecord::kHTo))
          past.emplace(desec_past_part(static_cast<std::size_t>(&r - desecs.data()), r, o));
        const int k = olc_rows.look_up(name, f, h, r.word_i(DesecRec::kHTo), "DEMOD_CR2", sec);
        if (k <= 0 || sec.kind <= 0) continue;
        const long long fi = dpr.f_pos(f), hi = dpr.h_pos(h);
        const int n = DEC_INDX().inside(p, fi, hi) ? DEC_INDX().at(p, static_cast<int>(fi), static_cast<int>(hi)) : -1;
        new_section();
        demod_fill_from_olc(sec, k);
        if (r.word_f(DesecRec::kTH) > 0.0f) desec_geometry(r);
        if (n < 1) {
          ++j;
          SECTION_CUR().set_i(S::kDesignNo, j);
          out.put(j, "DEMOD_CR2");
          made_here(j, r);
          dec_index_set(p, fi, hi, j);
        } else {
          SECTION_CUR().set_i(S::kDesignNo, n);
          out.put(n, "DEMOD_CR2");
          made_here(n, r);
        }
      }
  }
  olc_rows.settle("DEMOD_CR2");
  if (j < counted) rewrite_count(j, loc);
  out.finish();
  // Every record made has no layers: its slots are those the last write left in the tables.
  const DecTables& t = dec_tables();
  for (const DecRlayWords& w : t.rlay) made.slots_.insert(made.slots_.end(), w.begin(), w.end());
  for (const DecTlayWords& w : t.tlay) made.slots_.insert(made.slots_.end(), w.begin(), w.end());
  made.designed_ = SectionCurRecord::initial().design_flag();
  made.of_.resize(static_cast<std::size_t>(std::max(0, c.ndsec)));
  made_on() = MadeOn{std::move(made), std::string(plat::unit_path(DEC_UNIT)), c.ndsec};
}

void DEMOD_CR3() {
  made_on() = MadeOn{};
  DecCounters& c = dec_counters();
  std::vector<PartRecord>& dp = DEC_PART();
  std::vector<DesecRec>& t = desec_table();
  assign_or_stop(dp, t.size(), blank_part(), -1, "DEMOD_CR3-1");
  c.nparts = 0;
  for (DesecRec& r : t) {
    int k = find_part(dp, c.nparts, r.part());
    if (k > 0) {
      widen(dp[static_cast<size_t>(k - 1)], r);
    } else {
      dp[static_cast<size_t>(c.nparts)] = part_of(r);
      k = ++c.nparts;
    }
    r.set_i(DesecRec::kDecPart, k);
  }
  DEC_INDX().build(dp, c.nparts, "DEMOD_CR3,DEC_INDX");
  // Ranges whose end lies below their start make no sections (and count none).
  c.ndsec = desec_section_count(t, dp, c.nparts, "DEMOD_CR3,DEC_INDX");
  decfi_settings().node_file = 0;
  DECFI_CRE();
  int j = 0;
  DecNewRecords out;
  out.start();
  for (const DesecRec& r : t) {
    const int p = r.word_i(DesecRec::kDecPart);
    const PartRecord& dpr = dp[static_cast<size_t>(p - 1)];
    for (int f = r.word_i(DesecRec::kFFrom); f <= r.word_i(DesecRec::kFTo); ++f)
      for (int h = r.word_i(DesecRec::kHFrom); h <= r.word_i(DesecRec::kHTo); ++h) {
        // A section a record named before is written again under its number.
        const long long fi = dpr.f_pos(f), hi = dpr.h_pos(h);
        int n = DEC_INDX().at(p, static_cast<int>(fi), static_cast<int>(hi));
        if (n < 1) n = ++j;
        new_section();
        SectionCurRecord& sc = SECTION_CUR();
        sc.set_i(S::kKind, 1);
        sc.set_text(S::kPart, 8, r.part());
        sc.set_i(S::kFSection, f);
        sc.set_i(S::kHSection, h);
        desec_geometry(r);
        for (int k = 0; k < 3; ++k) sc.set_f(S::kCoords + k, r.word_f(DesecRec::kX + k));
        sc.set_i(S::kOlcSection, 0);
        sc.set_i(S::kDesignNo, n);
        out.put(n, "DEMOD_CR3");
        dec_index_set(p, fi, hi, n);
      }
  }
  out.finish();
  c.ndsec = j;
}

void DEMOD_CH1() {
  for (int i = 1; i <= dec_counters().ndsec; ++i) {
    GET_DSEC(i, "DEMOD_CH1");
    SectionCurRecord& sc = SECTION_CUR();
    if (sc.kind() <= 0) continue;
    for (const DesecRec& r : desec_table()) {
      if (trim_right(r.part()) != trim_right(sc.part())) continue;
      const int f = sc.f_section(), h = sc.h_section();
      const bool fok = r.word_i(DesecRec::kFFrom) <= 0 ||
                       (r.word_i(DesecRec::kFFrom) <= f && f <= r.word_i(DesecRec::kFTo));
      const bool hok = r.word_i(DesecRec::kHFrom) <= 0 ||
                       (r.word_i(DesecRec::kHFrom) <= h && h <= r.word_i(DesecRec::kHTo));
      if (!fok || !hok) continue;
      if (r.word_f(DesecRec::kTH) > 0.0f) desec_geometry(r);
      PUT_DSEC(i, "DEMOD_CH1");
    }
  }
}

void STEP_DEMOD_CR1() {
  StepState& s = step_state();
  s.P = static_cast<int>(PART_TAB().size());
  s.N = olc_source().section_count();
  try {
    s.dec_part = PART_TAB();
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "STEP_DEMOD_CR1,DEC_PART");
  }
  STEPFI_CRE();
  StageState& st = STAGE_STATE();
  if (st.current_step >= 1) {
    if (static_cast<int>(st.step_file.size()) < st.current_step)
      st.step_file.resize(static_cast<size_t>(st.current_step), 0);
    st.step_file[static_cast<size_t>(st.current_step - 1)] = st.file_index;
  }
}

void STEP_DEMOD_UPDATE() {
  STEPFI_UPDATE_INFO();
  StageState& st = STAGE_STATE();
  if (st.pass > 1) return;
  StepState& s = step_state();
  const std::vector<PartRecord>& parts = PART_TAB();
  const int np = static_cast<int>(parts.size());
  s.secmap.size_over(parts, np, "DEMOD_CR1,DEC_INDX");
  // Every stage section is written before the count is final; size the check by the model.
  s.N = std::max(s.N, olc_source().section_count());
  int cnt = 0;
  OlcSection sec;
  for (int p = 1; p <= np; ++p) {
    const PartRecord& r = parts[static_cast<size_t>(p - 1)];
    const std::string name(trim_right(r.text(PartRecord::kName, 8)));
    const int f1 = r.word_i(PartRecord::kFFrom), h1 = r.word_i(PartRecord::kHFrom);
    for (int f = f1; f <= r.word_i(PartRecord::kFTo); ++f)
      for (int h = h1; h <= r.word_i(PartRecord::kHTo); ++h) {
        const int k = olc_source().section_pfh(name, f, h, "STEP_DEMOD_UPDATE", sec);
        if (k <= 0 || sec.stage == 0 || sec.stage > st.stage_no) continue;
        // The DEC record is found through the design index, which holds also when the
        // section grid has places without a section.
        int n = -1;
        GET_DSEC_IND(name, f, h, n);
        if (n < 1) continue;
        GET_DSEC(n, "STEP_DEMOD_UPDATE");
        demod_fill_from_olc(sec, k);
        ++cnt;
        SECTION_CUR().set_i(S::kDesignNo, cnt);
        PUT_STEPSEC(cnt, "STEP_DEMOD_UPDATE");
        if (s.secmap.inside(p, f - f1 + 1, h - h1 + 1)) s.secmap.at(p, f - f1 + 1, h - h1 + 1) = cnt;
      }
  }
  s.N = cnt;
  st.nsec = cnt;
}

}  // namespace ktr
