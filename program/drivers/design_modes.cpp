// The design modes: verification (DM=V), necessary section reinforcement (DM=S) and
// necessary area reinforcement (DM=A).
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/checks/desig_cal.h"
#include "program/checks/layer_results.h"
#include "program/checks/respo.h"
#include "program/checks/section_work.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/mcftgm.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/drivers/design_run.h"
#include "program/materials/concrete_result.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/relay.h"
#include "program/sections/reloc.h"
#include "program/sections/retyp.h"
#include "program/common/rlay_sec.h"

namespace ktr {

namespace {

[[noreturn]] void gm_stop(const char* dm) {
  MessBuf& mb = mess_buf();
  mb.set(2, std::string(" ***ERROR :  EXECD DM=") + dm + " is not available for design code = GM");
  ERROR_STOP(2);
}

// The RETYP entry of type t, or the stop naming the number that was sought.
const RetypRec& retyp_of(std::int64_t t) {
  std::int64_t index = t;
  RETYP_RET(index);
  if (index <= 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, plat::Line() << " ***ERROR : cannot find RETYP No. " << plat::I(3, t));
    mb.set(3, "    referenced from RELOC statement");
    ERROR_STOP(3);
  }
  return RETYP_SETS()(static_cast<int>(index));
}

// The rebar layer results of every ULS, ALS and SLS design case of the current section,
// handed layer by layer to f(layer index, utilization).
template <class F>
void each_layer_ur(F f) {
  std::array<int32_t, LAYER_SLOTS> flags{};
  const int ndc = design_counts().ndc;
  const int n = std::min(RLAY_SEC().count, LAYER_SLOTS);
  for (int j = 1; j <= ndc; ++j) {
    design_case_current(j);
    const int ls = design_case_ls(j);
    if (ls < LS_ULS || ls > LS_SLS) continue;
    REB_UR_SEC(j, false, flags);
    const std::array<LayerResult, LAYER_SLOTS>& lv = LAYER_RESULTS();
    for (int k = 0; k < n; ++k) f(k, lv[static_cast<std::size_t>(k)][6]);
  }
}

// The design threads of a section loop: the run's setting.
int section_threads() { return plat::thread_policy().design_threads; }

// The sections in flight a design thread in the loops of single sections below: a section
// that takes many times the others' time (a Newton that needs its fallback) then holds up
// the threads seldom while the sections after it wait for their in-order write; a slot is
// some 40 kB.
constexpr int kSectionsAhead = 32;

// The OLC record of the section's fatigue cases read ahead into its work on a design thread's
// loop; nullptr on the run's own records (DESIG_CAL reads and writes the fatigue files itself).
FatigueAhead* fatigue_ahead() {
  SectionWork* w = section_work_bound();
  return w ? &w->fatigue : nullptr;
}

// The OLC record of the current section's fatigue cases, read ahead on a design thread's loop.
void read_fatigue_ahead() {
  if (FatigueAhead* a = fatigue_ahead()) desig_cal_olc_read(*a);
}

// A section read of the loop: its record, and the OLC record of its fatigue cases.
void read_section(int i, std::string_view location) {
  GET_DSEC(i, location);
  read_fatigue_ahead();
}

// A section write of the loop: its fatigue records, then its record.
void write_section(int i, std::string_view location) {
  if (fatigue_ahead()) desig_cal_fat_write(i);
  PUT_DSEC(i, location);
}

}  // namespace

void DESIGN_VERI() {
  // The RES-file of the code is made once and reused by every later verification of the run
  // (the non-linear analyses verify after each analysis).
  const DesignCode code = D_COD();
  const int words = resfi_record_words(code);
  if (!plat::unit_is_open(RES_UNIT) || plat::unit_recl_words(RES_UNIT) != words) {
    plat::unit_close(RES_UNIT);
    RESFI_OPE();
  }
  const int nsec = dec_counters().ndsec;
  if (code == DCOD_GM) {
    // The General Method's layer models go to its work file first; a section's layer model
    // and responses are then kept in the section's work.
    MCFTGM_INI();
    design_sections(
        nsec, section_threads(),
        [](int i) {
          GET_DSEC(i, "DESIGN_VERI");
          gm_read_section(i);
        },
        gm_design_cases, gm_write_section);
    return;
  }
  design_sections(
      nsec, section_threads(), [](int i) { read_section(i, "DESIGN_VERI"); },
      [](int i) { DESIG_CAL(i, DesignCases::All, fatigue_ahead()); }, [](int i) { write_section(i, "DESIGN_VERI"); },
      kSectionsAhead);
}

namespace {

// One section of DM=S: solved, then the rebar layer with the highest peak above 1 that can
// still be stepped takes the next type, until no peak is above 1 or no layer can step.
void design_section_types(int i) {
  check_layer_slots("DESIGN_SECT");
  RlaySec& rl = RLAY_SEC();
  const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
  for (;;) {
    DESIG_CAL(i, DesignCases::All, fatigue_ahead());
    std::array<float, LAYER_SLOTS> peak;
    peak.fill(-1.0f);
    each_layer_ur([&](int k, float ur) {
      if (ur > peak[static_cast<std::size_t>(k)]) peak[static_cast<std::size_t>(k)] = ur;
    });
    // The largest peak, the first layer on ties.
    int g = 0;
    for (int k = 1; k < LAYER_SLOTS; ++k)
      if (peak[static_cast<std::size_t>(k)] > peak[static_cast<std::size_t>(g)]) g = k;
    if (!(peak[static_cast<std::size_t>(g)] > 1.0f)) break;
    // Among the layers that can still be stepped, the one with the highest peak (the first
    // on ties), whatever its own peak.
    int chosen = -1;
    for (int k = 0; k < n; ++k) {
      const RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
      if (r.type() >= r.last_type()) continue;
      if (chosen < 0 || peak[static_cast<std::size_t>(k)] > peak[static_cast<std::size_t>(chosen)]) chosen = k;
    }
    if (chosen < 0) break;
    RlayRec& r = rl.rec[static_cast<std::size_t>(chosen)];
    const std::int64_t t = r.type() + 1;
    retyp_of(t);
    // The layer takes the whole type: its bars' diameter, cover and place as well as its area.
    r.set_i64(RlayRec::kType, t);
    RELAY_RETYPE();
  }
}

}  // namespace

void DESIGN_SECT() {
  if (D_COD() == DCOD_GM) gm_stop("S");
  design_sections(
      dec_counters().ndsec, section_threads(), [](int i) { read_section(i, "DESIGN_SECT"); }, design_section_types,
      [](int i) { write_section(i, "DESIGN_SECT"); }, kSectionsAhead);
}

namespace {

// The peaks one section gives the rebar locations of its layers: per location (in the order of
// its first layer in the section), the highest utilization of the section's ULS, ALS and SLS
// cases. Made where the section is solved, taken into the run's peaks in section order on the
// run's thread (peaks_merge): the run's peak of a location is then the one the serial update
// over the cases of every section leaves. Both keep a value only when it is above the one
// held (`>`), so each keeps the first value of its sequence that reaches the maximum; the
// section's sequence is a part of the run's in the run's order, so its first such value is the
// run's, to the sign of a zero.
struct SectionPeaks {
  int n = 0;
  std::array<int, LAYER_SLOTS> entry{};
  std::array<float, LAYER_SLOTS> peak{};
};

void peaks_of_section(int nreloc, SectionPeaks& p) {
  const RlaySec& rl = RLAY_SEC();
  const int n = std::min(rl.count, LAYER_SLOTS);
  // Per layer: its place in p (-1: no location of the run).
  std::array<int, LAYER_SLOTS> at;
  p.n = 0;
  for (int k = 0; k < n; ++k) {
    const int e = rl.rec[static_cast<std::size_t>(k)].entry();
    int& a = at[static_cast<std::size_t>(k)];
    a = -1;
    if (e < 1 || e > nreloc) continue;
    // The section's few layers: a location's first layer is found among those before.
    for (int j = 0; j < p.n && a < 0; ++j)
      if (p.entry[static_cast<std::size_t>(j)] == e) a = j;
    if (a < 0) {
      a = p.n++;
      p.entry[static_cast<std::size_t>(a)] = e;
      p.peak[static_cast<std::size_t>(a)] = -std::numeric_limits<float>::infinity();
    }
  }
  each_layer_ur([&](int k, float ur) {
    const int a = at[static_cast<std::size_t>(k)];
    if (a >= 0 && ur > p.peak[static_cast<std::size_t>(a)]) p.peak[static_cast<std::size_t>(a)] = ur;
  });
}

void peaks_merge(const SectionPeaks& p, std::vector<float>& peak) {
  for (int j = 0; j < p.n; ++j) {
    float& run = peak[static_cast<std::size_t>(p.entry[static_cast<std::size_t>(j)] - 1)];
    if (p.peak[static_cast<std::size_t>(j)] > run) run = p.peak[static_cast<std::size_t>(j)];
  }
}

}  // namespace

void DESIGN_AREA() {
  if (D_COD() == DCOD_GM) gm_stop("A");
  MessBuf& mb = mess_buf();
  PAGE_HEAD();
  mb.blank(1);
  mb.set(2, "Necessary Area reinforcement :");
  mb.set(3, "part      fs1  fs2  hs1  hs2  RELOC    ty1  ty2  cty      area       URr");
  MESS_PRI(3);

  StatTable<RelocRec>& relocs = RELOC_SETS();
  const int nreloc = relocs.count();
  std::vector<float> peak;
  assign_or_stop(peak, static_cast<std::size_t>(nreloc), -1.0f, -1, "DESIGN_AREA-1");

  // First pass over every section; their locations are kept, so that a later pass reads
  // only the sections a stepped location covers. A later pass solves only the design cases
  // that steer the design (ULS, ALS, SLS), and only in a section whose layer of the stepped
  // location changed its area (the others give the peaks their stored results again); the
  // other cases (CRW, fatigue) are solved once more at the end, in the sections whose
  // reinforcement changed, as the last pass over each left them. Every pass is a loop of the
  // design threads: the section's read and write (with the peaks it gives) on the run's
  // thread in section order, its solution on a design thread.
  const int nsec = dec_counters().ndsec;
  const int threads = section_threads();
  struct Where {
    Text<8> part;
    int f = 0, h = 0;
  };
  std::vector<Where> where(static_cast<std::size_t>(nsec));
  std::vector<char> changed(static_cast<std::size_t>(nsec), 0), stepped(static_cast<std::size_t>(nsec), 0);
  std::vector<SectionPeaks> peaks(static_cast<std::size_t>(nsec));
  auto section_peaks = [&](int i) -> SectionPeaks& { return peaks[static_cast<std::size_t>(i - 1)]; };
  design_sections(
      nsec, threads,
      [&](int i) {
        GET_DSEC(i, "DESIGN_AREA_1");
        check_layer_slots("DESIGN_AREA");
        const SectionCurRecord& sc = SECTION_CUR();
        where[static_cast<std::size_t>(i - 1)] = {Text<8>(sc.part()), sc.f_section(), sc.h_section()};
        read_fatigue_ahead();
      },
      [&](int i) {
        DESIG_CAL(i, DesignCases::All, fatigue_ahead());
        peaks_of_section(nreloc, section_peaks(i));
      },
      [&](int i) {
        peaks_merge(section_peaks(i), peak);
        write_section(i, "DESIGN_AREA_2");
      },
      kSectionsAhead);

  std::vector<int> list;
  for (;;) {
    if (nreloc == 0) break;
    int e = 0;
    for (int k = 1; k < nreloc; ++k)
      if (peak[static_cast<std::size_t>(k)] > peak[static_cast<std::size_t>(e)]) e = k;
    RelocRec& E = relocs(e + 1);
    if (!(peak[static_cast<std::size_t>(e)] > 1.0f) || E.current >= E.last) break;
    const std::int64_t t = ++E.current;
    retyp_of(t);
    for (int k = 0; k < nreloc; ++k) {
      const RelocRec& o = relocs(k + 1);
      if (o.area.part == E.area.part && o.area.fs[0] == E.area.fs[0] && o.area.hs[0] == E.area.hs[0])
        peak[static_cast<std::size_t>(k)] = -1.0f;
    }
    list.clear();
    for (int i = 1; i <= nsec; ++i) {
      const Where& w = where[static_cast<std::size_t>(i - 1)];
      const bool part = E.area.part.is_blank() || E.area.part == w.part;
      const bool fs = E.area.fs[0] <= 0 || (E.area.fs[0] <= w.f && w.f <= E.area.fs[1]);
      const bool hs = E.area.hs[0] <= 0 || (E.area.hs[0] <= w.h && w.h <= E.area.hs[1]);
      if (part && fs && hs) list.push_back(i);
    }
    design_sections(
        list, threads,
        [&](int i) {
          GET_DSEC(i, "DESIGN_AREA_2");
          RlaySec& rl = RLAY_SEC();
          const int n = std::min(rl.count, static_cast<int>(rl.rec.size()));
          char& s = stepped[static_cast<std::size_t>(i - 1)];
          s = 0;
          for (int k = 0; k < n; ++k) {
            RlayRec& r = rl.rec[static_cast<std::size_t>(k)];
            if (r.entry() != e + 1) continue;
            // The layer takes the whole stepped type (area, bars, cover and place), as DM=V
            // forms a layer of that type, so that every reader of the layer (the crack widths,
            // the plot file's rebar-type legend) takes the type it carries. The section is
            // solved again where any layer changed (a bar of another diameter moves the layers
            // behind it), not only where the area did.
            const std::vector<RlayRec> was(rl.rec.begin(), rl.rec.begin() + n);
            r.set_i64(RlayRec::kType, t);
            RELAY_RETYPE();
            const int m = std::min(rl.count, static_cast<int>(rl.rec.size()));
            s = m != n;
            for (int j = 0; j < n && !s; ++j)
              s = was[static_cast<std::size_t>(j)].w != rl.rec[static_cast<std::size_t>(j)].w;
            break;
          }
        },
        [&](int i) {
          if (stepped[static_cast<std::size_t>(i - 1)]) DESIG_CAL(i, DesignCases::Steering);
          peaks_of_section(nreloc, section_peaks(i));
        },
        [&](int i) {
          peaks_merge(section_peaks(i), peak);
          if (!stepped[static_cast<std::size_t>(i - 1)]) return;
          PUT_DSEC(i, "DESIGN_AREA");
          changed[static_cast<std::size_t>(i - 1)] = 1;
        },
        kSectionsAhead);
  }

  bool others = design_counts().nfat > 0;
  for (int j = 1; j <= design_counts().ndc && !others; ++j) others = design_case_ls(j) == LS_CRW;
  list.clear();
  for (int i = 1; i <= nsec && others; ++i)
    if (changed[static_cast<std::size_t>(i - 1)]) list.push_back(i);
  design_sections(
      list, threads, [](int i) { read_section(i, "DESIGN_AREA_3"); },
      [](int i) { DESIG_CAL(i, DesignCases::Others, fatigue_ahead()); },
      [](int i) { write_section(i, "DESIGN_AREA_3"); }, kSectionsAhead);

  // The table, one line per location. Each number keeps a blank before it, so that one too
  // wide for its columns shows as the field's stars, never run into its neighbour.
  for (int k = 1; k <= nreloc; ++k) {
    const RelocRec& r = relocs(k);
    plat::Line l;
    l << plat::A(r.area.part.raw(), 8);
    auto whole = [&l](long long v) { l << plat::X(1) << plat::I(4, v); };
    if (r.area.fs[0] > 0) {
      whole(r.area.fs[0]);
      whole(r.area.fs[1]);
    } else {
      l << plat::X(10);
    }
    if (r.area.hs[0] > 0) {
      whole(r.area.hs[0]);
      whole(r.area.hs[1]);
    } else {
      l << plat::X(10);
    }
    l << plat::A(std::string(4 - std::min<std::size_t>(4, r.label.len_trim()), ' ') + std::string(r.label.view()), 4)
      << plat::X(5) << plat::I(5, r.first);
    whole(r.last);
    whole(r.current);
    std::int64_t index = r.current;
    RETYP_RET(index);
    const float area = index > 0 ? RETYP_SETS()(static_cast<int>(index)).ar : 0.0f;
    const float p = peak[static_cast<std::size_t>(k - 1)];
    l << plat::X(1) << plat::F(9, 6, area) << plat::X(1) << plat::F(9, 3, p);
    if (p > 1.0f) l << plat::X(1) << "**";
    mb.set(1, l);
    MESS_PRI(1);
  }
}

}  // namespace ktr
