#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/checks/section_work.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/loadcases/inplc.h"
#include "program/loadcases/wpare.h"
#include "program/materials/cmpgm.h"
#include "program/materials/concrete.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/projectfiles/demod.h"
#include "program/common/dec_olc.h"
#include "program/common/check_tables.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/run/readers.h"
#include "program/common/step_layout.h"
#include "program/stages/restart_dis.h"
#include "program/femodel/stage_data.h"
#include "program/run/run_end.h"
#include "program/sections/brsec.h"
#include "program/sections/relay.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"
#include "program/projectfiles/step_file.h"

namespace ktr {

namespace {

constexpr float kRadPerDeg = 0.017453292f;

std::string label_of(const char* kind, int id, int version) {
  std::string s = (plat::Line() << plat::I(8, id)).str();
  s.erase(0, s.find_first_not_of(' '));
  std::string l = std::string(kind) + s;
  if (version > 0) l.push_back(static_cast<char>(64 + version));
  return l;
}

void stop_called(const char* what) {
  mess_buf().set(2, what);
  ERROR_STOP(2);
}

}  // namespace

void DECAS_CRE(int k, int& n, int& m, int& status) {
  status = 0;
  const DecasRec& d = decas_table()(k);
  DecTables& t = dec_tables();
  const int kind = d.word_i(DecasRec::kKind);
  if (kind < 1 || kind > 6) return;
  const int ls = d.word_i(DecasRec::kLimit);
  const int np = std::clamp(d.word_i(DecasRec::kNPhase), 0, 24);
  const int nv = d.word_i(DecasRec::kNVers), mask = d.word_i(DecasRec::kVerMask);
  const float iw = static_cast<float>(I_WAV());
  std::array<float, 4> wp{};
  if (d.word_i(DecasRec::kWpare) > 0) WPARE_RET(d.word_i(DecasRec::kWpare), wp);
  // The General-Method flag of the section's concrete set.
  float gm = 0.0f;
  if (D_COD() == DCOD_GM) {
    const int set = SECTION_CUR().concrete_set();
    if (cmpgm_table().valid(set) && cmpgm_table().set(set).word_f(11) > 0.0f) gm = 1.0f;
  }
  auto next = [&](const float* f8, const float* further, const std::array<float, 4>& w4) {
    if (n >= static_cast<int>(t.dres.size())) return;  // more cases than counted
    DresRec& r = t.dres[static_cast<size_t>(n)];
    r.fill(0);
    ++n;
    auto setf = [&](int word, float v) { std::memcpy(&r[static_cast<size_t>(word - 1)], &v, 4); };
    r[0] = static_cast<uint32_t>(n);
    // Word 2: the crack-width set of the case (DCW=), the identity the crack-width checks
    // look their set up by.
    r[1] = static_cast<uint32_t>(d.word_i(DecasRec::kCrack));
    for (int j = 0; j < 4; ++j) setf(5 + j, w4[static_cast<size_t>(j)]);
    setf(10, gm);
    for (int j = 0; j < 8; ++j) setf(11 + j, f8[j]);
    if (further)
      for (int j = 0; j < 8; ++j) setf(52 + j, further[j]);
  };
  auto phased = [&](const float* re, const float* im, const float* stat, const float* further,
                    const std::array<float, 4>& w4) {
    float f[8];
    if (np == 0) {
      for (int j = 0; j < 8; ++j) f[j] = (stat ? stat[j] : re[j]);
      next(f, further, w4);
      return;
    }
    for (int p = 0; p < np; ++p) {
      const float a = static_cast<float>(d.word_i(DecasRec::kPhases + p)) * kRadPerDeg;
      for (int j = 0; j < 8; ++j)
        f[j] = (stat ? stat[j] : 0.0f) + re[j] * std::cos(a) + iw * im[j] * std::sin(a);
      next(f, further, w4);
    }
  };
  if (kind == 4 && ls == 5) {
    // One fatigue record per DECAS statement.
    if (m < static_cast<int>(t.fati.size())) {
      FatiEntry& e = t.fati[static_cast<size_t>(m)];
      e.w[0] = static_cast<uint32_t>(d.word_i(DecasRec::kTriplets));
      e.w[1] = static_cast<uint32_t>(d.word_i(DecasRec::kTriplets + 1));
      e.w[2] = static_cast<uint32_t>(mask);
      e.w[3] = static_cast<uint32_t>(np);
      for (int p = 0; p < np; ++p) e.w[static_cast<size_t>(4 + p)] = static_cast<uint32_t>(d.word_i(DecasRec::kPhases + p));
      for (int j = 0; j < 4; ++j) std::memcpy(&e.w[static_cast<size_t>(29 + j)], &wp[static_cast<size_t>(j)], 4);
    }
    ++m;
    return;
  }
  d.each_id([&](int id) {
    switch (kind) {
      case 1: {
        std::array<float, 8> f{};
        INPLC_RET(id, f);
        next(f.data(), nullptr, wp);
        break;
      }
      case 2: {
        // The OLC's row of the section's load-case force table (real, then imaginary).
        std::array<float, 16> f{};
        olc_source().olc_forces(id, f.data(), f.data() + 8);
        phased(f.data(), f.data() + 8, nullptr, nullptr, wp);
        break;
      }
      case 3:
        for (int v = 1; v <= nv; ++v) {
          if (!((mask >> v) & 1)) continue;
          std::array<float, 16> f{};
          OLC_FOR(id, v, f);
          phased(f.data(), f.data() + 8, nullptr, nullptr, wp);
        }
        break;
      case 4: {
        const BasRow* row = BAS_TAB().row(id);
        if (!row || row->first <= 0) break;
        // BAS cases take their WPARE values from their own key entry (word 44).
        std::array<float, 4> w4{};
        const int pos = n;
        if (pos < static_cast<int>(DEPR_ARR().size()) && DEPR_ARR()[static_cast<size_t>(pos)].int_at(172) > 0)
          WPARE_RET(DEPR_ARR()[static_cast<size_t>(pos)].int_at(172), w4);
        // The static, real and imaginary parts, and the FSFAC part as the further components.
        auto one = [&](int v) {
          BasForces f{};
          BASCO_FOR(id, v, f);
          phased(f.data() + BAS_G2, f.data() + BAS_G3, f.data() + BAS_G1, f.data() + BAS_G4, w4);
        };
        if (row->elc != 0) {
          for (int v = 1; v <= nv; ++v)
            if ((mask >> v) & 1) one(v);
        } else {
          one(0);
        }
        break;
      }
      case 5: {
        std::array<float, 8> f{};
        TELAY_FOR(id, f);
        next(f.data(), nullptr, wp);
        break;
      }
      case 6: {
        std::array<float, 8> f{};
        BRSEC_RET(id, f);
        if (nv > 0 && mask != 0) {
          for (int v = 1; v <= nv; ++v)
            if ((mask >> v) & 1) next(f.data(), nullptr, wp);
        } else {
          next(f.data(), nullptr, wp);
        }
        break;
      }
    }
  });
}

namespace {

// What DEMOD_CHE completes of the current section once it is known to be designed: its tendon
// layers, its concrete set, its design cases, its thickness coefficient, its rebar layers and
// its stirrups. A section that no rebar layer covers is not designed: true then.
bool complete_section(DesignCode code) {
  SectionCurRecord& sc = SECTION_CUR();
  int status = 0;
  TELAY_CRE(status);
  if (status < 0) stop_called("    TELAY_CRE called from DEMOD_CHE");
  if (design_mode() > 0 && design_code_word(code) > 0) {
    CONCR_CHE(status);
    if (status < 0) {
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR: no concrete material property data is assigned to this section:");
      mb.set(3, section_part_line(sc));
      mb.set(4, "           check the concrete material property statement(s)");
      ERROR_STOP(4);
    }
  }
  int n = 0, m = 0;
  for (int k = 1; k <= decas_table().count(); ++k) {
    DECAS_CRE(k, n, m, status);
    if (status < 0) stop_called("    DECAS_CRE called from DEMOD_CHE");
  }
  const float th = sc.thickness();
  sc.set_f(SectionCurRecord::kThicknessCoef, th <= 0.3f ? 1.0f : th >= 0.8f ? 0.65f : 1.21f - 0.7f * th);
  RELAY_CRE();
  const int layers = RLAY_SEC().count;
  SRLOC_SEC(status);
  if (status < 0) stop_called("    SRLOC_SEC called from DEMOD_CHE");
  if (layers <= 0) sc.set_i(SectionCurRecord::kDesignFlag, 0);
  return layers <= 0;
}

// The design sections that no rebar layer covers, in section order: a design run names them in
// one counted warning (the first few by name), since their design finds no layer to place or
// check and the tables of the design pass them over.
class BareSections {
 public:
  static constexpr int kNamed = 5;
  void add(std::string line) {
    if (static_cast<int>(named_.size()) < kNamed) named_.push_back(std::move(line));
    ++count_;
  }
  void warn() const {
    if (count_ == 0 || design_mode() <= 0) return;
    MessBuf& mb = mess_buf();
    mb.blank(1);
    const bool one = count_ == 1;
    mb.set(2, " ***WARNING : " + std::to_string(count_) + (one ? " design section" : " design sections") +
                  " covered by no rebar layer (RELOC statement): no reinforcement");
    mb.set(3, std::string("              is designed or verified there, and the design tables leave ") +
                  (one ? "it out:" : count_ > kNamed ? "them out; the first " + std::to_string(kNamed) + ":"
                                                     : "them out:"));
    int n = 3;
    for (const std::string& l : named_) mb.set(++n, l);
    MESS_PRI(n);
    count_warning();
  }

 private:
  int count_ = 0;
  std::vector<std::string> named_;
};

// Sections a design thread completes at a time: a section's completion is quickly done, and
// the threads' hand-overs cost the run's thread more than the completions of a few sections. A
// block holds no more than kSectionBlockBytes of records (4 * threads blocks are in flight).
constexpr int kSectionBlock = 32;
constexpr std::size_t kSectionBlockBytes = std::size_t{256} << 10;

// A block of sections in flight on the design threads. The run's thread reads their records
// and looks them up on the OLC-file (as far as it goes without the run's look-up state: the
// design thread then reads the OLC record), a design thread completes them, the run's thread
// prints their lines and writes them, section after section.
struct SectionBlock {
  // Not designed; to complete on a thread; completed; its OLC record to read on the thread
  // (`at`), then to complete there.
  enum class State { skip, make, made, planned };
  struct Section {
    State state = State::skip;
    OlcPlanned at;
    OlcSectionAhead olc;        // its OLC record (state make, with an OLC section)
    std::vector<float> folc;    // the OLC forces its design cases read
    std::vector<uint32_t> fat;  // its FAT records (fatigue cases), as completed
    std::vector<std::string> lines;
    int warnings = 0;
    bool remade = false;        // its record's head to make again from its OLC record (DemodMade)
    std::string bare;           // its PART/FS/HS line when no rebar layer covers it (not designed)
  };
  int first = 0, count = 0;
  std::vector<uint32_t> words;   // the records: as read, then as completed
  bool sized = false, ready = false;   // words read whole; words ready for the records
  std::vector<Section> sections;
  // Sections 0 .. end-1 are complete; with a stop or an error, section `end` stopped.
  int end = 0;
  bool stopped = false;
  SectionStop stop;
  std::exception_ptr error;

  // The lines a section printed, taken from the thread's capture.
  void keep_lines(int j) {
    MessCapture* c = mess_capture();
    if (!c) return;
    Section& s = sections[static_cast<size_t>(j)];
    s.lines.insert(s.lines.end(), std::make_move_iterator(c->lines.begin()),
                   std::make_move_iterator(c->lines.end()));
    c->lines.clear();
    s.warnings += c->warnings;
    c->warnings = 0;
  }
  // Runs f for section j; a stop or an error ends the block there.
  template <class F>
  bool run(int j, F f) {
    try {
      f();
    } catch (SectionStop& st) {
      stop = std::move(st);
      stopped = true;
    } catch (...) {
      error = std::current_exception();
    }
    keep_lines(j);
    if (!stopped && !error) return true;
    end = j;
    return false;
  }
};

// DEMOD_CHE's loop on the design threads (see design_sections): blocks of sections.
void complete_sections_threaded(DesignCode code, int threads, bool heads, const std::vector<uint32_t>& cases,
                                const DemodMade& made, BareSections& bare) {
  const int nsec = dec_counters().ndsec;
  const int nfc = dec_nfc();
  const bool fatigue = design_counts().nfat > 0;
  // A record takes the unit's whole record in its block (its words past the section's stay
  // zero), so that its write goes to the file without a copy.
  const std::size_t section_words = static_cast<std::size_t>(dec_section_words());
  const std::size_t recl = static_cast<std::size_t>(std::max(0, plat::unit_recl_words(DEC_UNIT)));
  const bool whole = recl >= section_words;
  const std::size_t words = whole ? recl : section_words;
  OlcSource& src = olc_source();
  // Every thread's look-ups find their indexes made.
  telay_index();
  // The OLC records of the sections whose look-up goes without the run's look-up state are
  // read on the design threads, whole, from the file as it stands (its own unit record the
  // section record). The run's look-up state is then left as the serial loop leaves it: the
  // section looked up last is looked up again on the run's thread before the next look-up
  // there and at the end.
  plat::RecReader olc_reader;
  const bool plan = src.present() && plat::unit_rec_reader(OLC_UNIT, olc_reader) == 0;
  struct LastLookUp {
    bool planned = false;
    std::string part;
    int f = 0, h = 0;
  } last;
  auto settle_look_ups = [&] {
    if (!last.planned) return;
    last.planned = false;
    OlcSection sec;
    src.section_pfh(last.part, last.f, last.h, "DEMOD_CHE", sec);
  };
  const int by_bytes = static_cast<int>(std::clamp<std::size_t>(kSectionBlockBytes / (4 * words), 1, kSectionBlock));
  const int block = std::clamp(nsec / (4 * threads), 1, by_bytes);
  const int nblocks = (nsec + block - 1) / block;
  std::vector<std::unique_ptr<SectionBlock>> blocks(static_cast<size_t>(nblocks) + 1);
  std::vector<std::unique_ptr<SectionBlock>> spare;   // blocks written, for the next reads
  bool read_stopped = false;
  auto record = [&](SectionBlock& b, int j) { return b.words.data() + words * static_cast<size_t>(j); };
  // A block's buffer ready for its records, once: a buffer back from the writers holds what it
  // held, so the words past the section's are the record's zeros again (a block read in one
  // transfer is ready as read).
  auto make_ready = [&](SectionBlock& b) {
    if (b.ready) return;
    b.ready = true;
    if (b.sized) return;
    b.words.resize(words * static_cast<size_t>(b.count));
    if (whole && recl > section_words)
      for (int j = 0; j < b.count; ++j) std::fill(record(b, j) + section_words, record(b, j) + words, 0u);
  };
  // A section completed where it is read: its own routines look it up on the OLC-file (it has
  // no OLC section number of its own), so its look-ups keep their place among the run's.
  auto complete_here = [&](SectionBlock& b, int j) {
    SectionWork* w = section_work_bound();
    bind_olc_section(nullptr);
    struct Rebind {
      SectionWork* w;
      ~Rebind() { bind_olc_section(&w->fatigue.olc); }
    } rebind{w};
    if (heads) dec_section_fill_cases(record(b, j), cases);
    dec_section_from_words(record(b, j));
    SectionBlock::Section& s = b.sections[static_cast<size_t>(j)];
    if (complete_section(code)) s.bare = section_part_line(SECTION_CUR());
    dec_section_to_words(b.first + j, "DEMOD_CHE", record(b, j));
    if (fatigue) fati_to_records(1, nfc, s.fat);
  };
  design_sections(
      nblocks, threads,
      [&](int k) {
        std::unique_ptr<SectionBlock> b;
        if (spare.empty()) {
          b = std::make_unique<SectionBlock>();
        } else {
          b = std::move(spare.back());
          spare.pop_back();
        }
        b->first = (k - 1) * block + 1;
        b->count = read_stopped ? 0 : std::min(block, nsec - b->first + 1);
        b->end = b->count;
        b->stopped = false;
        b->error = nullptr;
        b->sized = b->ready = false;
        // Records made again from their OLC records need no buffer here: the design thread
        // makes it ready, unless a record is read on this thread.
        if (!made.known()) {
          b->words.resize(words * static_cast<size_t>(b->count));
          b->sized = true;
        }
        // Records as the design model's making left them (their design-case words those of
        // `cases`, the words past the section's zero) come whole, the block in one read.
        const bool in_one = heads && whole && b->count > 1 && !made.known() &&
                            dec_section_records_read(b->first, b->count, b->words.data()) == 0;
        if (!in_one) b->sized = false;
        if (!made.known()) make_ready(*b);
        b->sections.assign(static_cast<size_t>(b->count), SectionBlock::Section{});
        for (int j = 0; j < b->count; ++j) {
          SectionBlock::Section& s = b->sections[static_cast<size_t>(j)];
          const bool ok = b->run(j, [&] {
            const int i = b->first + j;
            // A record the making wrote from an OLC record that the completion reads anyway is
            // not read back: its head is made again from that record on the thread.
            if (const DemodMade::Section* m = made.of(i)) {
              if (!made.designed()) return;
              if (plan && src.section_planned(m->part, m->f, m->h, s.at) &&
                  olc_reader.recl >= 4 * static_cast<std::size_t>(olc_recl(s.at.columns)) && s.at.number == m->olc) {
                last = LastLookUp{true, m->part, m->f, m->h};
                s.state = SectionBlock::State::planned;
                s.remade = true;
                return;
              }
            }
            make_ready(*b);
            // A record as the design model's making left it: its head is read, its design-case
            // words are filled in where it is completed.
            if (in_one) {
              // Read with its block.
            } else if (heads) {
              dec_section_read_head(i, "DEMOD_CHE", record(*b, j));
            } else {
              dec_section_read(i, "DEMOD_CHE", record(*b, j));
            }
            SectionCurRecord head;
            std::memcpy(head.w.data(), record(*b, j), sizeof head.w);
            if (!head.design_flag()) return;
            if (head.word_i(SectionCurRecord::kOlcSection) > 0) {
              const std::string_view part = trim_right(head.part());
              if (plan && src.section_planned(part, head.f_section(), head.h_section(), s.at) &&
                  olc_reader.recl >= 4 * static_cast<std::size_t>(olc_recl(s.at.columns))) {
                last = LastLookUp{true, std::string(part), head.f_section(), head.h_section()};
                s.state = SectionBlock::State::planned;
                return;
              }
              settle_look_ups();
              s.olc.number = src.section_pfh(part, head.f_section(), head.h_section(), "DEMOD_CHE", s.olc.sec);
              if (s.olc.sec.kind <= 0) return;
              s.olc.set = true;
              s.folc = olc().folc;
              s.state = SectionBlock::State::make;
            } else if (src.present()) {
              settle_look_ups();
              complete_here(*b, j);
              s.state = SectionBlock::State::made;
            } else {
              s.state = SectionBlock::State::make;
            }
          });
          if (!ok) {
            read_stopped = true;
            break;
          }
        }
        blocks[static_cast<size_t>(k)] = std::move(b);
      },
      [&](int k) {
        SectionBlock& b = *blocks[static_cast<size_t>(k)];
        make_ready(b);
        SectionWork& w = *section_work_bound();
        std::vector<uint32_t> olc_words;
        const int n = b.end;
        for (int j = 0; j < n; ++j) {
          SectionBlock::Section& s = b.sections[static_cast<size_t>(j)];
          const bool ok = b.run(j, [&] {
            w.olc_section.set = false;
            // The section's OLC record as section_pfh reads it, with its stop.
            auto read_planned = [&](std::string_view part, int f, int h) {
              olc_words.resize(olc_reader.recl / 4);
              const int st = plat::rec_reader_read(olc_reader, s.at.rec, olc_words.data(), 1);
              if (st != 0) gsec_pfh_read_stop(part, f, h, s.at.number, s.at.rec, st, "DEMOD_CHE");
              olc_planned_section(olc_words.data(), s.at, s.olc.sec, s.folc);
            };
            if (s.remade) {
              const DemodMade::Section& m = *made.of(b.first + j);
              read_planned(m.part, m.f, m.h);
              made.head(b.first + j, s.olc.sec, record(b, j));
            }
            // The records the section leaves are those of the serial loop, designed or not.
            if (heads && s.state != SectionBlock::State::made) dec_section_fill_cases(record(b, j), cases);
            dec_section_from_words(record(b, j));
            if (s.state == SectionBlock::State::planned) {
              if (!s.remade) {
                const SectionCurRecord& sc = SECTION_CUR();
                read_planned(trim_right(sc.part()), sc.f_section(), sc.h_section());
              }
              s.olc.number = s.at.number;
              s.state = SectionBlock::State::skip;
              if (s.olc.sec.kind <= 0) return;
              s.olc.set = true;
              s.state = SectionBlock::State::make;
            }
            if (s.state != SectionBlock::State::make) return;
            w.olc_section = std::move(s.olc);
            w.fatigue.olc.folc.swap(s.folc);
            if (complete_section(code)) s.bare = section_part_line(SECTION_CUR());
            w.olc_section.set = false;
            dec_section_to_words(b.first + j, "DEMOD_CHE", record(b, j));
            if (fatigue) fati_to_records(1, nfc, s.fat);
          });
          if (!ok) break;
        }
      },
      [&](int k) {
        std::unique_ptr<SectionBlock> b = std::move(blocks[static_cast<size_t>(k)]);
        // A block of whole records, all of them completed, goes to the file in one write of its
        // buffer, made where its first section's record would be written.
        const bool at_once = whole && b->end == b->count && b->count > 1 &&
                             std::none_of(b->sections.begin(), b->sections.end(), [](const SectionBlock::Section& s) {
                               return s.state == SectionBlock::State::skip;
                             });
        for (int j = 0; j <= b->end && j < b->count; ++j) {
          SectionBlock::Section& s = b->sections[static_cast<size_t>(j)];
          for (const std::string& line : s.lines) mess_write_line(line);
          run_info().warnings += s.warnings;
          if (!s.bare.empty()) bare.add(std::move(s.bare));
          if (j == b->end) {
            if (b->error) std::rethrow_exception(b->error);
            throw std::move(b->stop);
          }
          if (s.state == SectionBlock::State::skip) continue;
          const int i = b->first + j;
          if (at_once) {
            if (j == 0) dec_records_write_handing(b->first, b->count, "DEMOD_CHE", b->words);
          } else if (whole) {
            dec_record_write(i, "DEMOD_CHE", record(*b, j));
          } else {
            dec_section_write(i, "DEMOD_CHE", record(*b, j));
          }
          if (fatigue) fati_write_records(1, nfc, i, s.fat.data(), "DEMOD_CHE");
        }
        spare.push_back(std::move(b));
      });
  settle_look_ups();
}

}  // namespace

void DEMOD_CHE() {
  MessBuf& mb = mess_buf();
  const DesignCode code = D_COD();
  if (design_mode() > 0) {
    if (LS_COUNTS()[4] > 0 && design_code().crack_widths && crack_statement_count(code) == 0) {
      const char* kind = code == DCOD_NS3473 ? "NS" : code == DCOD_EC2 ? "EC2" : "OS";
      const std::string stmt(design_code().crack_word);
      mb.set(2, std::string("***ERROR : crackwidth design code check is wanted but no ") + kind +
                    "-crackwidth data is found");
      mb.set(3, std::string("           use ") + stmt + " statement(s)");
      ERROR_STOP(3);
    }
    if (code == DCOD_NS3473 || code == DCOD_EC2 || code == DCOD_QVR) {
      if (RETYP_SETS().empty()) {
        mb.set(2, "***ERROR : no rebar layer types found");
        mb.set(3, "           must be provided when design code check is wanted");
        mb.set(4, "           use RETYP statement(s)");
        ERROR_STOP(4);
      }
      if (RELOC_SETS().empty()) {
        mb.set(2, "***ERROR : no rebar location data found");
        mb.set(3, "           must be provided when design code check is wanted");
        mb.set(4, "           use RELOC statement(s)");
        ERROR_STOP(4);
      }
    }
  }
  if (!RETYP_SETS().empty() && !RELOC_SETS().empty()) RELOC_CHE();
  // On design threads when the threads' look-ups stay apart from the run's: the attached
  // OLC-file (one: its load columns stay the same) or none, and sections enough for two blocks.
  OlcSource& src = olc_source();
  const bool apart = (&src == &attached_olc_source() || !src.present()) && olc_files_count() <= 1;
  const int threads = apart ? plat::thread_policy().design_threads : 1;
  // Records as the design model's making wrote them are read by their heads: their design-case
  // words are those of every record.
  std::vector<uint32_t> cases;
  const bool heads = dec_take_made_records(cases);
  DemodMade made = demod_take_made();
  if (!heads) made = DemodMade{};
  BareSections bare;
  if (threads > 1 && dec_counters().ndsec > 1) {
    complete_sections_threaded(code, threads, heads, cases, made, bare);
  } else {
    const int nfc = dec_nfc();
    // The record as the unit's whole record (its words past the section's zero): written
    // without a copy.
    const long long recl = plat::unit_recl_words(DEC_UNIT);
    const bool whole = recl >= dec_section_words();
    std::vector<uint32_t> words(static_cast<size_t>(whole ? recl : dec_section_words()), 0);
    for (int i = 1; i <= dec_counters().ndsec; ++i) {
      if (heads) {
        dec_section_read_head(i, "DEMOD_CHE", words.data());
        dec_section_fill_cases(words.data(), cases);
        dec_section_from_words(words.data());
      } else {
        GET_DSEC(i, "DEMOD_CHE");
      }
      SectionCurRecord& sc = SECTION_CUR();
      if (!sc.design_flag()) continue;
      if (sc.word_i(SectionCurRecord::kOlcSection) > 0) {
        OlcSection sec;
        src.section_pfh(trim_right(sc.part()), sc.f_section(), sc.h_section(), "DEMOD_CHE", sec);
        if (sec.kind <= 0) continue;
      }
      if (complete_section(code)) bare.add(section_part_line(sc));
      if (whole) {
        dec_section_to_words(i, "DEMOD_CHE", words.data());
        dec_record_write(i, "DEMOD_CHE", words.data());
      } else {
        PUT_DSEC(i, "DEMOD_CHE");
      }
      if (design_counts().nfat > 0) PUT_FATI(1, nfc, i, "DEMOD_CHE");
    }
  }
  // The design writes each section record once more, in section order: those writes go to the
  // disk while the design runs, so that the sync that ends the files is short.
  plat::unit_push_writeback(DEC_UNIT, plat::PushMode::Durable);
  plat::unit_push_writeback(FAT_UNIT, plat::PushMode::Durable);
  bare.warn();
}

namespace {

// The DIST entries of the design cases of one node after another, from the displacements of
// the node the thread's OLC look-ups find (olc_node_disp).
class NodeCases {
 public:
  // The entries of the next node into dist (ndc entries; those no case fills stay as they are).
  void make(std::vector<DistEntry>& dist) {
    const int ndc = static_cast<int>(dist.size());
    const float iw = iw_;
    int e = 0;
    next_label_ = 0;
    auto put = [&](const std::string& label, int phase, const float* d6) {
      if (e >= ndc) return;
      DistEntry& de = dist[static_cast<size_t>(e++)];
      de = DistEntry::empty();
      de.set_text(0, 12, label);
      de.set_i(3, phase);
      for (int j = 0; j < 6; ++j) de.set_f(4 + j, d6[j]);
    };
    auto phased = [&](const std::string& label, const DecasRec& d, const float* stat,
                      const float* re, const float* im) {
      const int np = std::clamp(d.word_i(DecasRec::kNPhase), 0, 24);
      float v[6];
      if (np == 0) {
        for (int j = 0; j < 6; ++j) v[j] = stat ? stat[j] : re[j];
        put(label, -1, v);
        return;
      }
      for (int p = 0; p < np; ++p) {
        const int ph = d.word_i(DecasRec::kPhases + p);
        const float a = static_cast<float>(ph) * kRadPerDeg;
        for (int j = 0; j < 6; ++j)
          v[j] = (stat ? stat[j] : 0.0f) + re[j] * std::cos(a) + iw * im[j] * std::sin(a);
        put(label, ph, v);
      }
    };
    for (const DecasRec& d : decas_table()) {
      const int kind = d.word_i(DecasRec::kKind);
      if (d.word_i(DecasRec::kLimit) == 5 || kind < 1 || kind > 5) continue;
      const int nv = d.word_i(DecasRec::kNVers), mask = d.word_i(DecasRec::kVerMask);
      d.each_id([&](int id) {
        const float zero[6] = {0, 0, 0, 0, 0, 0};
        if (kind == 1 || kind == 5) {
          put(label(kind == 1 ? "ILC" : "PLC", id, 0), -1, zero);
        } else if (kind == 2 || kind == 3) {
          for (int v = (kind == 2 ? 0 : 1); v <= (kind == 2 ? 0 : nv); ++v) {
            if (kind == 3 && !((mask >> v) & 1)) continue;
            std::array<float, 12> r{};
            if (kind == 2) olc_source().olc_node_disp(id, r.data(), r.data() + 6);
            else OLC_DIS(id, v, r);
            phased(label(kind == 2 ? "OLC" : "ELC", id, v), d, nullptr, r.data(), r.data() + 6);
          }
        } else {
          const BasRow* row = BAS_TAB().row(id);
          if (!row || row->first <= 0) return;
          auto one = [&](int v) {
            std::array<float, 18> r{};
            BASCO_DIS(id, v, r);
            phased(label("BAS", id, v), d, r.data(), r.data() + 6, r.data() + 12);
          };
          if (row->elc != 0) {
            for (int v = 1; v <= nv; ++v)
              if ((mask >> v) & 1) one(v);
          } else {
            one(0);
          }
        }
      });
    }
  }

 private:
  // The labels of the entries, in the order every node makes them: formatted for the first.
  struct Label {
    const char* kind;
    int id, version;
    std::string text;
  };
  const std::string& label(const char* kind, int id, int version) {
    if (next_label_ == labels_.size()) labels_.push_back({kind, id, version, label_of(kind, id, version)});
    Label& l = labels_[next_label_++];
    if (l.kind != kind || l.id != id || l.version != version) l = {kind, id, version, label_of(kind, id, version)};
    return l.text;
  }
  const float iw_ = static_cast<float>(I_WAV());
  std::vector<Label> labels_;
  std::size_t next_label_ = 0;
};

// Nodes a design thread takes at a time: their case displacements are quickly made (their
// records, read whole, are let go once their words are taken).
constexpr int kNodeBlock = 64;

// A block of nodes in flight: their records and displacements as read, then their entries.
// Read on the design thread (`on_thread`): its records whole, in one transfer; a transfer that
// failed leaves the block to the run's thread, whose reads make the stop.
struct NodeBlock {
  bool on_thread = false, failed = false;
  std::vector<OlcNode> nodes;
  std::vector<std::vector<float>> dolc;
  std::vector<DistEntry> dist;   // ndc entries a node
  std::vector<uint32_t> words;   // the records as read on the thread
};

// The node records of the attached OLC-file read on the design threads: where the file is the
// one open, its node records one after another from `first` (node 1); false when a node is to
// be read on the run's thread (AttachedOlc::node).
struct NodeRecords {
  plat::RecReader reader;
  long long first = 0;
  std::size_t words = 0;   // a node's words: its head and its displacement columns
  bool take() {
    OlcState& s = olc();
    if (s.n_olc != 1 || s.cur_olc != 1 || !s.open) return false;
    const OlcFileTables& t = olc_open_tables();
    first = olc_first_node_record(t.head);
    words = static_cast<std::size_t>(NODE_FIXED_WORDS + 6 * olc_columns());
    return plat::unit_rec_reader(OLC_UNIT, reader) == 0 && reader.recl % 4 == 0 && reader.recl >= 4 * words;
  }
  // Nodes k .. k + n - 1 into the block; false when the transfer failed.
  bool read(int k, int n, NodeBlock& b) const {
    const std::size_t recl = reader.recl / 4;
    b.words.resize(recl * static_cast<std::size_t>(n));
    if (plat::rec_reader_read(reader, first + k - 1, b.words.data(), static_cast<std::size_t>(n)) != 0) return false;
    for (int j = 0; j < n; ++j) {
      const uint32_t* w = b.words.data() + recl * static_cast<std::size_t>(j);
      OlcNode& node = b.nodes[static_cast<std::size_t>(j)];
      node = OlcNode{};
      node.super = static_cast<int32_t>(w[0]);
      node.inode = static_cast<int32_t>(w[1]);
      node.ext = static_cast<int32_t>(w[2]);
      node.fourth = static_cast<int32_t>(w[3]);
      std::memcpy(node.xyz, &w[4], 12);
      std::vector<float>& d = b.dolc[static_cast<std::size_t>(j)];
      d.resize(words - NODE_FIXED_WORDS);
      std::memcpy(d.data(), w + NODE_FIXED_WORDS, 4 * d.size());
    }
    std::vector<uint32_t>().swap(b.words);
    return true;
  }
};

}  // namespace

void DENOD_CRE() {
  DecTables& t = dec_tables();
  const int ndc = design_counts().ndc;
  assign_or_stop(t.dist, static_cast<size_t>(ndc), DistEntry::empty(), -1, "DENOD_CRE_DIST");
  OlcSource& src = olc_source();
  const int nodes = src.node_count();
  DecCounters& c = dec_counters();
  c.nnode = nodes;   // the records are written in order; the count is final below
  // Written once, in order: the records go to the disk while the run goes on.
  plat::unit_push_writeback(NOD_UNIT, plat::PushMode::Durable);
  // On design threads the run's thread reads the nodes ahead, block by block, and writes them
  // in order; the threads find the displacements of the attached OLC-file in the node they
  // have bound, and with one OLC-file the load columns stay the same.
  const bool ahead = &src == &attached_olc_source() && olc_files_count() <= 1;
  const int threads = ahead ? plat::thread_policy().design_threads : 1;
  // The superelement and external number of every record written: the node index is made
  // from them, without reading the records back.
  std::vector<int> sup_of(static_cast<size_t>(std::max(0, nodes)));
  std::vector<int> ext_of(static_cast<size_t>(std::max(0, nodes)));
  auto written = [&](int k, const OlcNode& node) {
    sup_of[static_cast<size_t>(k - 1)] = node.super;
    ext_of[static_cast<size_t>(k - 1)] = node.ext;
  };
  if (threads <= 1 || nodes <= kNodeBlock) {
    NodeCases cases;
    OlcNode node;
    for (int k = 1; k <= nodes; ++k) {
      src.node(k, node);   // also makes it the current node of the displacement look-ups
      cases.make(t.dist);
      const int ios = nod_write_record(k, node.super, node.inode, node.ext, node.fourth, node.xyz);
      if (ios != 0) WRITE_ERR(NOD_UNIT, k, ios, "DENOD_CRE");
      written(k, node);
    }
  } else {
    const int nblocks = (nodes + kNodeBlock - 1) / kNodeBlock;
    std::vector<std::unique_ptr<NodeBlock>> blocks(static_cast<size_t>(nblocks) + 1);
    const auto first = [](int b) { return (b - 1) * kNodeBlock + 1; };
    const auto last = [&](int b) { return std::min(nodes, b * kNodeBlock); };
    // The entries of the node written last: the run's table as the serial loop leaves it.
    std::vector<DistEntry> left = t.dist;
    // The node records are read on the design threads, a block in one transfer, where the
    // file allows; the run's thread then only writes the records, a block in one transfer.
    NodeRecords records;
    const bool on_threads = records.take();
    // A block's entries, from the displacements of its nodes as read (bound in turn).
    auto make_cases = [&](NodeBlock& blk) {
      NodeCases cases;
      // Entries no case fills stay empty for every node, as in the serial loop.
      std::vector<DistEntry> dist(static_cast<size_t>(ndc), DistEntry::empty());
      blk.dist.reserve(blk.nodes.size() * static_cast<size_t>(ndc));
      struct Bound {
        ~Bound() { bind_olc_node(nullptr); }
      } bound;
      for (const std::vector<float>& d : blk.dolc) {
        bind_olc_node(&d);
        cases.make(dist);
        blk.dist.insert(blk.dist.end(), dist.begin(), dist.end());
      }
    };
    // Nodes of the block read on the run's thread, as the serial loop reads them (their stops).
    auto read_here = [&](int b, NodeBlock& blk) {
      for (int j = 0; j < static_cast<int>(blk.nodes.size()); ++j) {
        src.node(first(b) + j, blk.nodes[static_cast<size_t>(j)]);
        blk.dolc[static_cast<size_t>(j)] = olc().dolc;
      }
    };
    std::vector<NodHead> heads;
    design_sections(
        nblocks, threads,
        [&](int b) {
          auto blk = std::make_unique<NodeBlock>();
          const int n = last(b) - first(b) + 1;
          blk->nodes.resize(static_cast<size_t>(n));
          blk->dolc.resize(static_cast<size_t>(n));
          blk->on_thread = on_threads;
          if (!on_threads) read_here(b, *blk);
          blocks[static_cast<size_t>(b)] = std::move(blk);
        },
        [&](int b) {
          NodeBlock& blk = *blocks[static_cast<size_t>(b)];
          if (blk.on_thread && !records.read(first(b), static_cast<int>(blk.nodes.size()), blk)) {
            blk.failed = true;
            return;
          }
          make_cases(blk);
        },
        [&](int b) {
          std::unique_ptr<NodeBlock> blk = std::move(blocks[static_cast<size_t>(b)]);
          if (blk->failed) {
            read_here(b, *blk);
            make_cases(*blk);
          }
          heads.resize(blk->nodes.size());
          for (size_t j = 0; j < blk->nodes.size(); ++j) {
            const OlcNode& node = blk->nodes[j];
            heads[j] = NodHead{node.super, node.inode, node.ext, node.fourth, {node.xyz[0], node.xyz[1], node.xyz[2]}};
          }
          DecTables& bt = dec_tables();
          if (nod_write_records(first(b), heads, blk->dist) != 0) {
            // The block record by record: the stop names the record that cannot be written.
            for (size_t j = 0; j < blk->nodes.size(); ++j) {
              const auto at = blk->dist.begin() + static_cast<std::ptrdiff_t>(j * static_cast<size_t>(ndc));
              bt.dist.assign(at, at + ndc);
              const OlcNode& node = blk->nodes[j];
              const int k = first(b) + static_cast<int>(j);
              const int ios = nod_write_record(k, node.super, node.inode, node.ext, node.fourth, node.xyz);
              if (ios != 0) WRITE_ERR(NOD_UNIT, k, ios, "DENOD_CRE");
            }
          }
          for (size_t j = 0; j < blk->nodes.size(); ++j) written(first(b) + static_cast<int>(j), blk->nodes[j]);
          const auto at = blk->dist.end() - ndc;
          left.assign(at, blk->dist.end());
          bt.dist = left;
        });
    t.dist = std::move(left);
    // The current node of the look-ups as the serial loop leaves it: the last one read.
    if (on_threads) {
      OlcNode node;
      src.node(nodes, node);
    }
  }
  // The file is whole: it goes to the disk while the design runs, so that its sync at the
  // run's end finds little left.
  plat::unit_write_out(NOD_UNIT);
  nod_index_reset();
  nod_index_build(sup_of, ext_of);
}

namespace {
// Calls f(kind, identity) once per DIST entry in design-case order (the order DENOD_CRE
// fills them).
template <class F>
void each_dist_entry(F f) {
  for (const DecasRec& d : decas_table()) {
    const int kind = d.word_i(DecasRec::kKind);
    if (d.word_i(DecasRec::kLimit) == 5 || kind < 1 || kind > 5) continue;
    const int np = std::clamp(d.word_i(DecasRec::kNPhase), 0, 24);
    const int nv = d.word_i(DecasRec::kNVers), mask = d.word_i(DecasRec::kVerMask);
    d.each_id([&](int id) {
      auto phases = [&] {
        for (int p = 0; p < std::max(1, np); ++p) f(kind, id);
      };
      if (kind == 1 || kind == 5) {
        f(kind, id);
      } else if (kind == 2) {
        phases();
      } else if (kind == 3) {
        for (int v = 1; v <= nv; ++v)
          if ((mask >> v) & 1) phases();
      } else {
        const BasRow* row = BAS_TAB().row(id);
        if (!row || row->first <= 0) return;
        if (row->elc != 0) {
          for (int v = 1; v <= nv; ++v)
            if ((mask >> v) & 1) phases();
        } else {
          phases();
        }
      }
    });
  }
}
}  // namespace

void DENOD_RESTART_CRE() {
  DecTables& t = dec_tables();
  const int ndc = design_counts().ndc;
  assign_or_stop(t.dist, static_cast<size_t>(ndc), DistEntry::empty(), -1, "DIST_DENOD_RESTART_CRE");
  const BasTable& bas = BAS_TAB();
  bool any = false;
  for (const BasRestart& r : bas.restart) any = any || r.flag != 0;
  if (!any) return;
  OlcSource& olc = olc_source();
  for (const BasRestart& r : bas.restart) {
    if (r.flag == 0 || r.factor == 0.0f || r.stage == 0) continue;
    StageState& st = STAGE_STATE();
    st.stage_no = r.stage;
    st.current_step = r.step;
    st.file_index = r.step_file;
    STEPFI_GOTO_CURRENT_FILE("INO");   // the node index keyed by internal node numbers
    GET_STEPLC(r.step_record, "DENOD_RESTART_CRE");
    for (int m = 1; m <= olc_files_count(); ++m) {
      if (olc_file_supels(m) > 1) {
        MessBuf& mb = mess_buf();
        mb.set(2, "***ERROR: N_SUP > 1 not supported in step");
        mb.set(3, " Called from DECNO_RESTART_CRE");
        ERROR_STOP(3);
      }
    }
    OlcNode node;
    for (int k = 1; k <= olc.node_count(); ++k) {
      olc.node(k, node);
      const int rec = nod_record_of(node.super, node.ext);
      if (rec <= 0) continue;
      int sup = 0, in = 0, ext = 0, nc = 0;
      float xyz[3];
      int ios = nod_read_record(rec, sup, in, ext, nc, xyz);
      if (ios != 0) READ_ERR(NOD_UNIT, rec, ios, "    called from subr. DENOD_RESTART_CRE");
      std::array<float, 6> disp{};
      RESTART_DIS(node.inode, disp);
      int pos = 0;
      each_dist_entry([&](int kind, int id) {
        if (pos < ndc && kind == 4 && id == r.owner) {
          DistEntry& e = t.dist[static_cast<size_t>(pos)];
          for (int j = 0; j < 6; ++j) e.set_f(4 + j, e.disp(j) + r.factor * disp[static_cast<size_t>(j)]);
        }
        ++pos;
      });
      ios = nod_write_record(rec, sup, in, ext, nc, xyz);
      if (ios != 0) WRITE_ERR(NOD_UNIT, rec, ios, "DENOD_RESTART_CRE");
    }
  }
}

void DECAS_LOADVEC(int d, std::array<float, 6>& out) {
  out.fill(0.0f);
  if (d < 1 || d > static_cast<int>(DEPR_ARR().size())) return;
  const DeprEntry& e = DEPR_ARR()[static_cast<size_t>(d - 1)];
  const int bas = e.int_at(104);
  int version = e.int_at(120);
  if (version < 1) version = 0;
  const int phase = e.int_at(144);
  std::array<float, 18> r{};
  BASCO_DIS(bas, version, r);
  const float a = static_cast<float>(phase) * (3.14159265f / 180.0f);
  for (int j = 0; j < 6; ++j)
    out[static_cast<size_t>(j)] = phase < 0 ? r[static_cast<size_t>(j)]
                                            : r[static_cast<size_t>(j)] + r[static_cast<size_t>(6 + j)] * std::cos(a) +
                                                  r[static_cast<size_t>(12 + j)] * std::sin(a);
}

}  // namespace ktr
