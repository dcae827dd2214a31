// TABLE UR=MAX: the largest utilization of one part over its designed sections and the ULS,
// ALS and SLS design cases: four concrete rows (C1 C2 VC CC, or C1 C2 T1 T2 under the General
// Method), one row per distinct rebar layer label, tendon layer identity and stirrup label,
// each naming the governing section and design case; then, on request, the detailed responses
// (DR=) and the combination accounts (BC= EC= OC=) of the governing cases. Also the peak
// searches per section it is built on (CONMAX_SEC, CONGM_SEC, PEAK_REB_UR, PEAK_TEN_UR).
#include <array>
#include <bit>
#include <cmath>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "program/checks/concrete_ur.h"
#include "program/checks/layer_results.h"
#include "program/checks/shear_checks.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_results.h"
#include "program/loadcases/depar.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/dec_olc.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/table_request.h"
#include "program/tables/ur_kit.h"
#include "program/checks/design_records.h"

namespace ktr {

namespace {

constexpr float kTableUrMaxStart = -1.0e6f;

// Record words of the General Method's concrete utilizations: C1, C2 (compressive stress,
// faces 1 and 2), T1, T2 (tensile strain, faces 1 and 2).
constexpr std::array<int, 4> kGmWords = {7, 21, 28, 42};

// Whether the layered solution (or the General Method's shell design) of case c of the current
// section failed: its layer results are zero strains with the utilization U_FAI.
bool case_failed(int c) {
  const DecTables& t = dec_tables();
  return c >= 1 && c <= static_cast<int>(t.dres.size()) &&
         dres::i(t.dres[static_cast<std::size_t>(c - 1)], dres::kFail) > 0;
}

// Whether a layer's peak (failed, strain) replaces the one held: a failed case governs over
// every case that was solved (its strain, 0, says nothing; its UR U_FAI says the design
// failed), the first failed case stays; among solved cases the larger strain wins.
bool takes_over(bool failed, float strain, bool held_failed, float held_strain) {
  if (held_failed) return false;
  return failed || strain > held_strain;
}

// The per-layer peak search over the ULS, ALS and SLS cases with a layer kernel.
template <class Kernel>
void peak_layers(int n, float* ur, float* strain, int* idc, Kernel kernel) {
  for (int j = 0; j < n; ++j) ur[j] = strain[j] = kTableUrMaxStart;
  if (n <= 0) return;
  const int ndc = design_counts().ndc;
  std::array<int32_t, LAYER_SLOTS> variant{};
  const int nl = std::min(n, LAYER_SLOTS);
  // The General Method's layer results are its result records: a case without one has none.
  const bool gm = D_COD() == DCOD_GM;
  bool held_failed = false;  // the layers' peaks are a failed case's (then all of them are)
  for (int i = 1; i <= ndc; ++i) {
    const int ls = design_case_ls(i);
    if (ls < 1 || ls > 3) continue;
    if (gm && !gm_result_written(i)) continue;
    design_case_current(i);
    kernel(i, variant);
    const bool failed = case_failed(i);
    const LayerVector& v = LAYER_RESULTS();
    for (int j = 0; j < nl; ++j) {
      const LayerResult& e = v[static_cast<std::size_t>(j)];
      if (takes_over(failed, e[3], held_failed, strain[j])) {
        strain[j] = e[3];
        ur[j] = e[6];
        idc[j] = i;
      }
    }
    held_failed = held_failed || failed;
  }
}

// One maximum entry: a rebar or stirrup label, or a tendon identity.
struct Entry {
  std::string label;
  int id = 0;
  int sec = 0;  // design-section index
  int dc = 0;   // design case
  long long area = 0;
  float ur = kTableUrMaxStart;
  float eps = kTableUrMaxStart;
  bool failed = false;  // the governing case's design failed
};

// A list of entries in order of first appearance, found by label or identity through a hash.
// A list that cannot grow ends the run through ALLOC_ERR with its label.
template <class Key>
struct EntryList {
  explicit EntryList(std::string_view l) : label(l) {}
  std::string_view label;  // "TABLE_MAX-REALL", ...
  std::vector<Entry> list;
  std::unordered_map<Key, std::size_t> where;
  Entry& find_or_add(const Key& key, const Entry& fresh) {
    try {
      auto [it, added] = where.try_emplace(key, list.size());
      if (added) list.push_back(fresh);
      return list[it->second];
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(-1, label);
    }
  }
  Entry& at(const Key& key) { return list[where.at(key)]; }
};

// A layer count of the current section that its records and the layer slots hold; else the
// section record is damaged and the run stops naming the location.
int checked_count(int count, std::size_t records, int idx, std::string_view label) {
  if (count < 0 || count > LAYER_SLOTS || count > static_cast<int>(records))
    READ_ERR(DEC_UNIT, static_cast<long long>(idx) + DEC_HEADER_RECORDS, -1, label);
  return count;
}

void set_key(Entry& e, const std::string& label) { e.label = label; }
void set_key(Entry& e, int id) { e.id = id; }

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

constexpr std::array<std::string_view, 4> kDrHeadings = {
    "Detailed design response max-UR concrete face 1",
    "Detailed design response max-UR concrete face 2",
    "Detailed design response max-UR concrete tensile shear capasity Vcd",
    "Detailed design response max-UR concrete compression shear capasity Vccd",
};
constexpr std::array<std::string_view, 4> kBasHeadings = {
    "BAS-account max-UR concrete face 1",
    "BAS-account max-UR concrete face 2",
    "BAS-account max-UR concrete tensile shear capasity Vcd",
    "BAS-account max-UR concrete compression shear capasity Vccd",
};

enum class Kind { concrete, rebar, tendon, stirrup };

}  // namespace

void PEAK_REB_UR(int& n, float* ur, float* strain, int* idc) {
  for (int j = 0; j < n; ++j) idc[j] = 0;
  peak_layers(n, ur, strain, idc, [](int i, std::array<int32_t, LAYER_SLOTS>& v) { REB_UR_SEC(i, false, v); });
}

void PEAK_TEN_UR(int& n, float* ur, float* strain, int* idc) {
  peak_layers(n, ur, strain, idc, [](int i, std::array<int32_t, LAYER_SLOTS>& v) { TEN_UR_SEC(i, false, v); });
}

void CONMAX_SEC(std::array<float, 4>& mx, std::array<int, 4>& dc) {
  mx = {};
  dc = {};
  const int nd = ur::design_case_count();
  std::array<int, 4> flags{};
  ConcreteBlock b{};
  std::array<float, 5> out{};
  for (int i = 1; i <= nd; ++i) {
    const int ls = design_case_ls(i);
    if (ls < 1 || ls > 3) continue;
    design_case_current(i);
    CON_UR_SEC(i, ls, design_case_dtl(i), flags, b);
    std::array<float, 4> v = {std::max(b[4], b[9]), std::max(b[14], b[19]), 0.0f, 0.0f};
    if (ls <= 2) {
      out = {};
      SHE_UR_SEC(i, 1, out);
      v[2] = out[3];
      out = {};
      SHE_UR_SEC(i, 2, out);
      v[3] = out[3];
    }
    for (std::size_t k = 0; k < 4; ++k) {
      if (v[k] > mx[k]) {
        mx[k] = v[k];
        dc[k] = i;
      }
    }
  }
}

void CONGM_SEC(int idx, std::array<float, 4>& mx, std::array<int, 4>& dc) {
  mx = {};
  dc = {};
  const int nd = ur::design_case_count();
  GmResultRecord rec{};
  for (int i = 1; i <= nd; ++i) {
    if (!gm_result_written(i)) continue;
    const int ios = gm_result_read(idx, i, rec);
    if (ios != 0) {
      std::string where = "    subr. CONGM_SEC ";
      where.resize(80, ' ');
      READ_ERR(RES_UNIT, gm_result_number(idx, i), ios, where);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      const float v = std::bit_cast<float>(rec[static_cast<std::size_t>(kGmWords[k])]);
      if (v > mx[k]) {
        mx[k] = v;
        dc[k] = i;
      }
    }
  }
}

// The table itself reaches the current section's records only through a ur::Current: the
// kernels above are what its solve step runs.
UR_SEAL_CURRENT_RECORDS

void TABLE_MAX(int& ireq) {
  if (!ur::has_strength_cases() || RELOC_SETS().count() <= 0) return;
  TABLE_CUR_SET(ireq);
  const TableRequest r = TABLE_CUR();  // a copy: the printers called below make requests current
  const bool gm = D_COD() == DCOD_GM;
  const bool stirrups = SRLOC_SETS().count() > 0;
  const ur::Range2 range = ur::part_range();
  const int nd = ur::design_case_count();

  std::array<float, 4> cmax{};
  std::array<int, 4> csec{}, cdc{};
  EntryList<std::string> reall{"TABLE_MAX-REALL"}, stall{"TABLE_MAX-STALL"};
  EntryList<int> teall{"TABLE_MAX-TEALL"};
  // What a section's cases give, found on the design threads (the General Method's on the
  // run's thread: it reads the result file per case): the concrete peaks, the largest strain of
  // each rebar and tendon layer with its UR and case, the stirrups' peak.
  struct LayerPeaks {
    int n = 0;
    std::vector<float> ur, eps;
    std::vector<int> dc;
    bool failed = false;  // the peaks are a case whose design failed
  };
  struct SectionPeaks {
    int idx = 0;
    std::array<float, 4> v{};
    std::array<int, 4> d{};
    LayerPeaks reb, ten;
    float st_best = kTableUrMaxStart;
    int st_dc = 0;
    // What the walk-order fold reads of the section: its layers and stirrup words (the
    // section's records are those of another section by then).
    std::vector<RlayRec> rlay;
    std::vector<TlayRec> tlay;
    std::string st_label;
    long long st_area = 0;
  };
  auto peaks_of = [](LayerPeaks& p, int n, const std::array<std::string_view, 3>& labels, auto peak) {
    p.n = n;
    assign_or_stop(p.ur, static_cast<std::size_t>(n), kTableUrMaxStart, -1, labels[0]);
    assign_or_stop(p.eps, static_cast<std::size_t>(n), kTableUrMaxStart, -1, labels[1]);
    assign_or_stop(p.dc, static_cast<std::size_t>(n), 0, -1, labels[2]);
    peak(p.n, p.ur.data(), p.eps.data(), p.dc.data());
    p.failed = p.n > 0 && case_failed(p.dc[0]);
  };
  // Rebar layers by label, tendon layers by identity, in walk order: the entry of a key new to
  // the list takes the section and area; then the layer's largest strain over the cases
  // replaces the entry's when strictly greater, and a failed design case's replaces any solved
  // one's (takes_over).
  auto fold_layers = [](auto& list, const auto& recs, const LayerPeaks& p, int idx, auto key_of, auto area_of) {
    for (int k = 0; k < p.n; ++k) {
      const auto& rec = recs[static_cast<std::size_t>(k)];
      Entry e;
      set_key(e, key_of(rec));
      e.sec = idx;
      e.area = ur::mm2(static_cast<double>(area_of(rec)));
      list.find_or_add(key_of(rec), e);
    }
    for (int k = 0; k < p.n; ++k) {
      const std::size_t j = static_cast<std::size_t>(k);
      const auto& rec = recs[j];
      Entry& e = list.at(key_of(rec));
      if (p.dc[j] > 0 && takes_over(p.failed, p.eps[j], e.failed, e.eps)) {
        e.sec = idx;
        e.ur = p.ur[j];
        e.dc = p.dc[j];
        e.area = ur::mm2(static_cast<double>(area_of(rec)));
        e.eps = p.eps[j];
        e.failed = p.failed;
      }
    }
  };
  auto reb_key = [](const RlayRec& l) { return std::string(l.label()); };
  auto reb_area = [](const RlayRec& l) { return l.area(); };
  auto ten_key = [](const TlayRec& t) { return t.word_i(TlayRec::ID); };
  auto ten_area = [](const TlayRec& t) { return t.word_f(TlayRec::AREA); };
  auto stirrup_area = [](const ur::Current& cur) {
    return ur::mm2(static_cast<double>(cur.section()->word_f(StirrupWords::kArea)));
  };

  // Section scan: every designed section (index above 0) of the range, F outer, H inner.
  // (One pass over the part's stretch of the design index: holes, index 0, are never read.)
  const std::vector<ur::Indexed> list = ur::indexed_sections(range);
  ur::each_designed<SectionPeaks>(
      list, "TABLE_MAX_1",
      [&](const ur::Current& cur, SectionPeaks& o) {
        const int idx = cur.idx();
        o.idx = idx;
        if (gm) {
          CONGM_SEC(idx, o.v, o.d);
        } else {
          CONMAX_SEC(o.v, o.d);
        }
        const auto& rs = cur.rebar();
        peaks_of(o.reb, checked_count(rs->count, rs->rec.size(), idx, "TABLE_MAX_1"),
                 {"TABLE_MAX-URREL", "TABLE_MAX-EPREL", "TABLE_MAX-DCREL"}, PEAK_REB_UR);
        const auto& ts = cur.tendons();
        peaks_of(o.ten, checked_count(ts->count, ts->rec.size(), idx, "TABLE_MAX_1"),
                 {"TABLE_MAX-URTEN", "TABLE_MAX-EPTEN", "TABLE_MAX-DCTEN"}, PEAK_TEN_UR);
        o.rlay.assign(rs->rec.begin(), rs->rec.begin() + o.reb.n);
        o.tlay.assign(ts->rec.begin(), ts->rec.begin() + o.ten.n);
        if (stirrups) {
          o.st_area = stirrup_area(cur);
          o.st_label = std::string(cur.section()->text(StirrupWords::kLabel, 4));
        }
        // The General Method has no shear kernel: its stirrup entries stay without a result.
        if (!stirrups || gm || stirrup_area(cur) <= 0) return;
        for (int i = 1; i <= nd; ++i) {
          const int ls = design_case_ls(i);
          if (ls != 1 && ls != 2) continue;
          cur.take_case(i);
          std::array<float, 5> out{};
          SHE_UR_SEC(i, 3, out);
          if (out[3] > o.st_best) {
            o.st_best = out[3];
            o.st_dc = i;
          }
        }
      },
      [&](SectionPeaks&& o) {
        const int idx = o.idx;
        for (std::size_t q = 0; q < 4; ++q) {
          if (o.v[q] > cmax[q]) {
            cmax[q] = o.v[q];
            cdc[q] = o.d[q];
            csec[q] = idx;
          }
        }
        fold_layers(reall, o.rlay, o.reb, idx, reb_key, reb_area);
        fold_layers(teall, o.tlay, o.ten, idx, ten_key, ten_area);
        const float best = o.st_best;
        const int best_dc = o.st_dc;
        const long long area = o.st_area;
        std::string label = std::move(o.st_label);
        if (!stirrups) return;
        if (area <= 0) return;
        Entry fresh;
        fresh.label = std::move(label);
        fresh.sec = idx;
        fresh.area = area;
        Entry& e = stall.find_or_add(fresh.label, fresh);
        if (gm) return;
        if (best > e.ur) {
          e.sec = idx;
          e.dc = best_dc;
          e.area = area;
          e.ur = best;
        }
      },
      !gm);

  // Heading.
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "TABLE UR=MAX for concrete and reinforcement");
  mb.set(3, PFH_LABEL(range.part, range.f1, range.f2, range.h1, range.h2));
  {
    plat::Line l;
    l << "PART       FS   HS    ID  th/ar    LOAD-ID PHA LIM      UR";
    if (r.fm) {
      ur::pad_to(l, 62);
      l << "       N1       N2      N12       M1       M2      M12       V1       V2";
    }
    mb.set(4, l);
  }
  MESS_PRI(4);

  using Labels = std::array<std::string_view, 4>;
  const Labels slot_labels = gm ? Labels{"C1", "C2", "T1", "T2"} : Labels{"C1", "C2", "VC", "CC"};

  // One row: the governing section and design case, or a row without a result.
  auto row = [&](Kind kind, std::string_view label, int id, int sec, int dc, long long area, float u) {
    const bool found = kind == Kind::concrete ? sec > 0 : kind == Kind::stirrup ? dc > 0 : (sec > 0 && dc > 0);
    std::array<double, 8> forces{};
    int f = 0, h = 0;
    long long thar = 0;
    if (found) {
      const ur::Current again =
          ur::read_section(sec, kind == Kind::concrete ? "TABLE_MAX_4" : kind == Kind::rebar ? "TABLE_MAX_5" : "TABLE_MAX_6");
      again.take_case(dc);
      const auto& sc = again.section();
      f = sc->f_section();
      h = sc->h_section();
      thar = kind == Kind::concrete ? std::llround(static_cast<double>(sc->thickness()) * 1000.0) : area;
      if (r.fm) forces = again.forces(dc);
    }
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(5, f) << plat::I(5, h);
    if (kind == Kind::tendon) {
      l << plat::I(6, id);
    } else {
      put_right(l, 6, rtrim(label));
    }
    l << plat::I(7, thar);
    if (found) {
      put_right(l, 11, rtrim(ur::case_id(dc).substr(0, 8)));
      const int phase = DEPR_ARR()[static_cast<std::size_t>(dc - 1)].int_at(144);
      if (phase < 0) {
        l << "  * ";
      } else {
        l << plat::I(4, phase);
      }
      put_right(l, 4, rtrim(ur::case_ls_word(dc)));
      l << plat::F(8, 3, u);
      ur::put_mark(l, u, 60);
    } else {
      ur::put_empty_case(l, 11);
      l << plat::F(8, 3, 0.0);
    }
    if (r.fm) ur::put_forces(l, 62, 9, forces);
    table_print(l);
  };

  for (std::size_t k = 0; k < 4; ++k) row(Kind::concrete, slot_labels[k], 0, csec[k], cdc[k], 0, cmax[k]);
  for (const Entry& e : reall.list) row(Kind::rebar, e.label, 0, e.sec, e.dc, e.area, e.ur);
  for (const Entry& e : teall.list) row(Kind::tendon, "", e.id, e.sec, e.dc, e.area, e.ur);
  for (const Entry& e : stall.list) row(Kind::stirrup, e.label, 0, e.sec, e.dc, e.area, e.ur);
  if (gm) {
    // The cases the General Method wrote no result record for took no part: said once each.
    ur::GmGaps gaps;
    for (int i = 1; i <= nd; ++i) {
      const int ls = design_case_ls(i);
      if (ls >= 1 && ls <= 3) gaps.skip(i);
    }
    gaps.print();
  }

  // Detailed responses and combination accounts of the governing cases.
  int sum = r.bc + r.ec + r.oc;
  int bc = r.bc, ec = r.ec, oc = r.oc;
  if (r.dr == 0 && sum == 0) return;
  if (sum > 0 && !olc_source().present()) {
    mb.blank(1);
    mb.set(2, "Warning : TABLE .... BC= EC= OC=");
    mb.set(3, "          cannot be created because no OLC-file is found");
    MESS_PRI(3);
    ++run_info().warnings;
    MESS_SEP();
    if (r.dr == 0) return;  // the next part of the request warns again
    // With DR= the detailed responses go on; the accounts are dropped for the whole request.
    StatTable<TableRequest>& list = table_requests();
    if (ireq >= 1 && ireq <= list.count()) {
      TableRequest& stored = list(ireq);
      stored.bc = stored.ec = stored.oc = 0;
    }
    TABLE_CUR().bc = TABLE_CUR().ec = TABLE_CUR().oc = 0;
    sum = bc = ec = oc = 0;
  }

  auto follow = [&](Kind kind, std::size_t slot, std::string_view label, int id, int sec, int dc) {
    mb.blank(1);
    mb.blank(2);
    if (sec <= 0 || dc <= 0) return;
    static constexpr std::array<std::string_view, 4> kDsec = {"TABLE_MAX_13", "TABLE_MAX_16", "TABLE_MAX_17",
                                                              "TABLE_MAX_19"};
    std::string part;
    int f = 0, h = 0;
    {
      const ur::Current again = ur::read_section(sec, kDsec[static_cast<std::size_t>(kind)]);
      again.take_case(dc);
      const auto& sc = again.section();
      part = std::string(sc->part());
      f = sc->f_section();
      h = sc->h_section();
    }
    auto heading = [&](std::string_view lead) {
      plat::Line l;
      switch (kind) {
        case Kind::concrete: l << lead; break;
        case Kind::rebar: l << lead << "rebar layer id. : " << plat::A(label, 4); break;
        case Kind::tendon: l << lead << "tendon layer id. : " << plat::I(6, id); break;
        case Kind::stirrup: l << lead << "stirrup id. : " << plat::A(label, 4); break;
      }
      return l;
    };
    if (r.dr != 0) {
      mb.set(3, kind == Kind::concrete ? heading(kDrHeadings[slot]) : heading("Detailed design response max-UR "));
      MESS_PRI(3);
      int q = ireq, c = dc, ff = f, hh = h;
      TABLE_DR(q, c, ff, hh);
    }
    if (sum > 0) {
      int number = 0;
      GET_GSEC_PFH(part, f, h, number, kind == Kind::stirrup ? "TABLE_MAX_20" : "TABLE_MAX_14");
      const bool bas_case = DEPR_ARR()[static_cast<std::size_t>(dc - 1)].int_at(100) == 4;
      if (number > 0 && bc != 0 && (kind == Kind::concrete || bas_case)) {
        ur::read_section(sec, kDsec[static_cast<std::size_t>(kind)]).take_case(dc);
        mb.set(3, kind == Kind::concrete ? heading(kBasHeadings[slot]) : heading("BAS-account max-UR "));
        int c = dc;
        TABLE_BAS(c);
      }
    }
    int q = ireq;
    if (ec != 0) TABLE_EC(q);
    if (oc != 0) TABLE_OC(q);
    MESS_SEP();
  };

  for (std::size_t k = 0; k < 4; ++k) follow(Kind::concrete, k, "", 0, csec[k], cdc[k]);
  for (const Entry& e : reall.list) follow(Kind::rebar, 0, e.label, 0, e.sec, e.dc);
  for (const Entry& e : teall.list) follow(Kind::tendon, 0, "", e.id, e.sec, e.dc);
  for (const Entry& e : stall.list) follow(Kind::stirrup, 0, e.label, 0, e.sec, e.dc);
}

}  // namespace ktr
