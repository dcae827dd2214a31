// TABLE UR=TC and UR=TW: per tendon layer identity, the CRW design case with the largest
// strain along the tendon (decompression, UR=TC) or the largest tendon crack-width
// utilization (UR=TW), per section, F-section, H-section or part. TL= picks one identity, a
// block per identity (ALL) or, not given, the largest over all layers.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "program/checks/crack_widths.h"
#include "program/checks/design_records.h"
#include "program/common/design_parameters.h"
#include "program/projectfiles/design_case_table.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/materials/teloc.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

constexpr std::string_view kTableUrTendonForceNames = "N1       N2      N12       M1      M2     M12      V1      V2";
constexpr std::array<int, 8> kForceWidths = {8, 9, 9, 9, 8, 8, 8, 8};

// What differs between the two tables. The evaluation comes with the call (see tendon_table).
struct TendonTable {
  std::string_view name;
  int nv;              // values kept per identity and section; the measure is the last
  float start;         // start of the stored measure
  int names_col;       // FM= force names from this column
  std::string title_id, title_tail, title_all, title_max;
  std::array<std::string_view, 4> headings;
  // Writes the value columns, the marking and the forces (c > 0, given with FM=) of a row from
  // column 50.
  std::function<void(plat::Line& l, const float* v, int c, const std::array<double, 8>* forces)> values;
  bool tw_empty_rows;  // SK=E with TL= given prints an empty row for a zero UR under TV=0
  // The evaluation of an identity needs only the section's own layer of it: the cases run on
  // each section's own identities while the list is built, in one read of the section.
  bool one_pass;
};

// The layer of identity id in the section's tendon layers, -1 when none.
int layer_of(const ur::Current& cur, int id) {
  const auto& t = cur.tendons();
  const int n = std::min(t->count, static_cast<int>(t->rec.size()));
  for (int k = 0; k < n; ++k)
    if (t->rec[static_cast<std::size_t>(k)].word_i(TlayRec::ID) == id) return k;
  return -1;
}

int tendon_count(const ur::Current& cur) {
  const auto& t = cur.tendons();
  return std::max(0, std::min(t->count, static_cast<int>(t->rec.size())));
}

void put_forces_mixed(plat::Line& l, int col, const std::array<double, 8>* fo) {
  if (!fo) return;
  ur::pad_to(l, col);
  for (std::size_t k = 0; k < 8; ++k) ur::put_round(l, kForceWidths[k], (*fo)[k]);
}

// section(cur, layer) runs once per section before its cases, with the section's layer of each
// identity (-1 when none): what the evaluation needs of the section's layers is taken there.
// eval(cur, c, ids, offer) evaluates case c of the section for the identities and calls
// offer(i, v) with the nv values of identity i (a NaN measure passes the identity over; an
// identity not offered is passed over too).
template <class Section, class Eval>
void tendon_table(int& ireq, const TendonTable& tt, Section&& section, Eval&& eval) {
  if (LS_COUNTS()[4] < 1) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  std::string title = r.tl < 0 ? tt.title_all : tt.title_max;
  if (r.tl > 0) {
    plat::Line l;
    l << tt.title_id << plat::I(4, r.tl) << tt.title_tail;
    title = l.str();
  }
  ur::print_heading(title, tt.headings[static_cast<std::size_t>(sk)], r.fm ? tt.names_col : 0, kTableUrTendonForceNames);

  if (teloc_table().count() + static_cast<int>(telay_layers().size()) == 0) {
    table_print("No tendons in any sections");
    MESS_SEP();
    return;
  }

  // The identities met in the part's designed sections with tendons, in order of first
  // appearance (the list grows as identities are met).
  const ur::Range2 range = ur::part_range();
  std::vector<int> ids;
  const std::string list_label = ur::location(tt.name, 1);
  auto meet = [&](int id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  const std::vector<ur::Indexed> indexed = ur::indexed_sections(range);
  const std::size_t nv = static_cast<std::size_t>(tt.nv);
  struct Sec {
    int f, h, idx;
    float thick;
  };
  std::vector<Sec> secs;
  const std::vector<int> cases = ur::crw_cases(r);
  std::vector<int> layer;
  // The cases of the current section for the identities `sid` (their layers in `lay`, set up
  // by section()): the largest measure per identity into v0[i * nv ..] with its case in c0[i];
  // the later case wins a tie.
  auto run_cases = [&](const ur::Current& cur, const std::vector<int>& sid, const std::vector<int>& lay, float* v0,
                       int* c0) {
    section(cur, lay);
    for (const int c : cases) {
      eval(cur, c, sid, [&](std::size_t i, const float* g) {
        if (std::isnan(g[nv - 1])) return;  // identity passed over
        float* v = v0 + i * nv;
        if (g[nv - 1] >= v[nv - 1]) {
          if (nv == 1) {
            v[0] = g[0];
          } else {
            std::copy_n(g, nv, v);
          }
          c0[i] = c;
        }
      });
    }
  };
  auto add_section = [&](const ur::Current& cur) {
    const auto& sc = cur.section();
    secs.push_back(Sec{sc->f_section(), sc->h_section(), cur.idx(), sc->thickness()});
  };

  // Per section, its own identities (first layer of each) with their peaks, when the
  // evaluation runs on the section's own layers while the list is built (one pass).
  std::vector<std::size_t> own_from;
  std::vector<int> own_id, own_cas;
  std::vector<float> own_val;
  if (tt.one_pass) {
    std::vector<int> sid;
    ur::for_designed(indexed, list_label, [&](const ur::Current& cur) {
      if (tendon_count(cur) == 0) return;
      add_section(cur);
      sid.clear();
      layer.clear();
      const int n = tendon_count(cur);
      for (int k = 0; k < n; ++k) {
        const int id = cur.tendons()->rec[static_cast<std::size_t>(k)].word_i(TlayRec::ID);
        meet(id);
        if (std::find(sid.begin(), sid.end(), id) != sid.end()) continue;
        sid.push_back(id);
        layer.push_back(k);
      }
      const std::size_t from = own_id.size();
      own_from.push_back(from);
      own_id.insert(own_id.end(), sid.begin(), sid.end());
      own_cas.resize(own_id.size(), 0);
      own_val.resize(own_id.size() * nv, 0.0f);
      for (std::size_t k = from; k < own_id.size(); ++k) own_val[k * nv + nv - 1] = tt.start;
      run_cases(cur, sid, layer, &own_val[from * nv], &own_cas[from]);
    });
    own_from.push_back(own_id.size());
  } else {
    // Only the section block and the tendon slots of each record are read; a failed read is
    // read again whole, which reports it.
    SectionCurRecord block;
    std::vector<DecTlayWords> slots;
    for (const ur::Indexed& at : indexed) {
      if (dec_read_tendons(at.idx, block, slots) == 0) {
        if (block.kind() <= 0 || !block.design_flag()) continue;
        const int n = std::clamp(block.word_i(SectionCurRecord::kTendonCount), 0, static_cast<int>(slots.size()));
        for (int k = 0; k < n; ++k) meet(static_cast<int32_t>(slots[static_cast<std::size_t>(k)][TlayRec::ID]));
      } else {
        ur::for_designed({at}, list_label, [&](const ur::Current& cur) {
          const int n = tendon_count(cur);
          for (int k = 0; k < n; ++k) meet(cur.tendons()->rec[static_cast<std::size_t>(k)].word_i(TlayRec::ID));
        });
      }
    }
  }
  if (ids.empty()) {
    table_print(" no tendons found in the area !");
    return;
  }
  if (r.tl > 0) {
    if (std::find(ids.begin(), ids.end(), r.tl) == ids.end()) {
      plat::Line& l = table_row();
      l << " tendon not found in the area :" << plat::I(4, r.tl);
      table_print(l);
      return;
    }
    ids.assign(1, r.tl);
  }

  const std::size_t ni = ids.size();
  std::vector<float> val;  // [section][identity][value]
  std::vector<int> cas;    // [section][identity]
  if (tt.one_pass) {
    // The sections' own peaks placed by identity; identities a section lacks keep no case.
    std::unordered_map<int, std::size_t> pos;
    for (std::size_t i = 0; i < ni; ++i) pos.emplace(ids[i], i);
    val.assign(secs.size() * ni * nv, 0.0f);
    cas.assign(secs.size() * ni, 0);
    for (std::size_t s = 0; s < secs.size(); ++s) {
      for (std::size_t i = 0; i < ni; ++i) val[(s * ni + i) * nv + nv - 1] = tt.start;
      for (std::size_t k = own_from[s]; k < own_from[s + 1]; ++k) {
        const auto p = pos.find(own_id[k]);
        if (p == pos.end()) continue;
        std::copy_n(&own_val[k * nv], nv, &val[(s * ni + p->second) * nv]);
        cas[s * ni + p->second] = own_cas[k];
      }
    }
  } else if (!range.empty()) {
    // Collection pass over the designed sections with tendons, on the design threads: each
    // section's peaks are made apart and joined in walk order.
    struct Own {
      bool with = false;
      Sec sec;
      std::vector<float> val;
      std::vector<int> cas;
    };
    ur::each_designed<Own>(
        indexed, ur::location(tt.name, 2),
        [&](const ur::Current& cur, Own& o) {
          if (tendon_count(cur) == 0) return;
          o.with = true;
          const auto& sc = cur.section();
          o.sec = Sec{sc->f_section(), sc->h_section(), cur.idx(), sc->thickness()};
          o.val.assign(ni * nv, 0.0f);
          o.cas.assign(ni, 0);
          for (std::size_t i = 0; i < ni; ++i) o.val[i * nv + nv - 1] = tt.start;
          std::vector<int> lay(ni);
          for (std::size_t i = 0; i < ni; ++i) lay[i] = layer_of(cur, ids[i]);
          run_cases(cur, ids, lay, o.val.data(), o.cas.data());
        },
        [&](Own&& o) {
          if (!o.with) return;
          secs.push_back(o.sec);
          val.insert(val.end(), o.val.begin(), o.val.end());
          cas.insert(cas.end(), o.cas.begin(), o.cas.end());
        });
  }
  auto measure = [&](std::size_t s, std::size_t i) { return val[(s * ni + i) * nv + nv - 1]; };

  auto print = [&](std::size_t s, std::size_t i, int site) {
    const int c = cas[s * ni + i];
    const float* v = &val[(s * ni + i) * nv];
    const double u = v[nv - 1];
    const bool empty_row = tt.tw_empty_rows && !(u > r.tv) && r.tv == 0.0f && u == 0.0f;
    if (!(u > r.tv) && !empty_row) return;
    // The row's values are in memory; the section is read again only for its FM= forces.
    std::array<double, 8> forces{};
    if (r.fm) forces = ur::read_section(secs[s].idx, ur::location(tt.name, site)).forces(c);
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(5, secs[s].f) << plat::I(5, secs[s].h) << plat::I(6, ids[i])
      << plat::F(6, 3, secs[s].thick);
    if (empty_row) {
      put_right(l, 11, "       * ");
      l << "  * " << " CRW";
      static constexpr float kZero[8] = {};
      tt.values(l, kZero, 0, nullptr);
    } else {
      ur::put_case(l, c, 11);
      tt.values(l, v, c, r.fm ? &forces : nullptr);
    }
    table_print(l);
  };

  const std::size_t n = secs.size();
  const bool given = r.tl != 0;
  if (sk == 0) {
    if (given) {
      for (std::size_t i = 0; i < ni; ++i)
        for (std::size_t s = 0; s < n; ++s)
          if (cas[s * ni + i] > 0) print(s, i, 3);
    } else {
      for (std::size_t s = 0; s < n; ++s) {
        long long best = -1;
        float u = 0.0f;
        for (std::size_t i = 0; i < ni; ++i) {
          if (cas[s * ni + i] > 0 && measure(s, i) > u) {
            u = measure(s, i);
            best = static_cast<long long>(i);
          }
        }
        if (best >= 0) print(s, static_cast<std::size_t>(best), 4);
      }
    }
  } else {
    const int site = (sk == 1 ? 6 : sk == 2 ? 10 : 14) + (given ? 0 : 2);
    auto group = [&](const std::vector<std::size_t>& order, std::size_t from, std::size_t to, std::size_t i1,
                     std::size_t i2) {
      long long bs = -1;
      std::size_t bi = 0;
      float u = 0.0f;
      for (std::size_t q = from; q < to; ++q) {
        const std::size_t s = order[q];
        for (std::size_t i = i1; i < i2; ++i) {
          if (cas[s * ni + i] > 0 && measure(s, i) > u) {
            u = measure(s, i);
            bs = static_cast<long long>(s);
            bi = i;
          }
        }
      }
      if (bs >= 0) print(static_cast<std::size_t>(bs), bi, site);
    };
    const std::size_t blocks = given ? ni : 1;
    for (std::size_t b = 0; b < blocks; ++b) {
      const std::size_t i1 = given ? b : 0, i2 = given ? b + 1 : ni;
      ur::for_groups(
          sk, range, n, [&](std::size_t s) { return secs[s].f; }, [&](std::size_t s) { return secs[s].h; },
          [&](const std::vector<std::size_t>& order, std::size_t from, std::size_t to, int, int) {
            group(order, from, to, i1, i2);
          });
    }
  }
  MESS_SEP();
}

}  // namespace

namespace ur {

float tendon_strain(const float e[6], float z, float c, float s, float t) {
  return (1.0f + t * t) * ((e[0] - z * e[3]) * c * c + (e[1] - z * e[4]) * s * s + (e[2] - z * e[5]) * c * s);
}

}  // namespace ur

void TABLE_MAX_TC(int& ireq) {
  TendonTable tt;
  tt.name = "TABLE_MAX_TC";
  tt.nv = 1;
  tt.start = -1.0e7f;
  tt.names_col = 68;
  tt.title_id = "min Tendon decompression  : TABLE UR=TC  TL=";
  tt.title_tail = "  eps=(mm/m)";
  tt.title_all = "min Tendon decompression  : TABLE UR=TC  TL=ALL, eps=(mm/m)";
  tt.title_max = "min Tendon decompression  : TABLE UR=TC, max of all, eps=(mm/m)";
  tt.headings = {
      "PART       FS   HS    ID  THIC    LOAD-ID PHA LIM      eps",
      "PART       FS  mHS    ID  THIC    LOAD-ID PHA LIM      eps",
      "PART      mFS   HS    ID  THIC    LOAD-ID PHA LIM      eps",
      "PART      mFS  mHS    ID  THIC    LOAD-ID PHA LIM      eps",
  };
  tt.tw_empty_rows = false;
  tt.one_pass = true;
  // Per identity of the current section: z, c, s, tan b of its layer, the strain of a zero
  // strain plane there (the additional-effects term of a case without effects) and the layer's
  // place in the section's tendon layers; has = false when none.
  struct Geometry {
    bool has;
    float z, c, s, t, zero;
    int k;
  };
  static constexpr float kNoStrain[6] = {0, 0, 0, 0, 0, 0};
  std::vector<Geometry> geo;
  auto section = [&](const ur::Current& cur, const std::vector<int>& layer) {
    const auto& tl = cur.tendons();
    geo.resize(layer.size());
    for (std::size_t i = 0; i < layer.size(); ++i) {
      if (layer[i] < 0) {
        geo[i] = Geometry{false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0};
        continue;
      }
      const TlayRec& lay = tl->rec[static_cast<std::size_t>(layer[i])];
      Geometry& g = geo[i];
      g = Geometry{true, lay.word_f(TlayRec::X3), lay.word_f(TlayRec::C), lay.word_f(TlayRec::S),
                   lay.word_f(TlayRec::TB), 0.0f, layer[i]};
      g.zero = ur::tendon_strain(kNoStrain, g.z, g.c, g.s, g.t);
    }
  };
  auto eval = [&](const ur::Current& cur, int c, const std::vector<int>&, auto&& offer) {
    const auto& t = cur.tables();
    if (c < 1 || c > static_cast<int>(t->dres.size())) return;
    const DresRec& d = t->dres[static_cast<std::size_t>(c - 1)];
    float a[6], b[6] = {};
    bool any = false;
    for (int j = 0; j < 6; ++j) {
      a[j] = dres::f(d, dres::kStrains + j);
      any = any || a[j] != 0.0f;
    }
    // A failed layered solution left zero strains: its tendons show U_FAI, marked, as the
    // other tables show such a case.
    if (ur::case_failed(cur, c)) {
      const float ufai = DEPAR_BLOCK().real(DeparBlock::kUFai);
      for (std::size_t i = 0; i < geo.size(); ++i)
        if (geo[i].has) offer(i, &ufai);
      return;
    }
    if (!any) return;
    const bool effects = dres::has_effects(d) && c <= static_cast<int>(t->tres.size());
    if (effects)
      for (int j = 0; j < 6; ++j) b[j] = tres::f(t->tres[static_cast<std::size_t>(c - 1)], tres::strains(0) + j);
    // The section strains of a case with a temperature profile are total strains: the tendon's
    // mechanical strain takes its free thermal strain off, along the tendon as the layered
    // solution does (a free profile moves no tendon). The additional effects' strains are
    // mechanical already.
    const FreeStrain th(design_case_dtl(c));
    const std::size_t n = geo.size();
    const Geometry* gp = geo.data();
    for (std::size_t i = 0; i < n; ++i) {
      const Geometry& g = gp[i];
      if (!g.has) continue;  // the section has no layer of this identity
      const float eb = effects ? ur::tendon_strain(b, g.z, g.c, g.s, g.t) : g.zero;
      const float free = (1.0f + g.t * g.t) * th.tendon(g.k);
      const float e = 1000.0f * std::max(ur::tendon_strain(a, g.z, g.c, g.s, g.t) - free, eb);
      offer(i, &e);
    }
  };
  tt.values = [](plat::Line& l, const float* v, int c, const std::array<double, 8>* forces) {
    l << plat::F(9, 3, v[0]);
    if (c > 0) {
      ur::pad_to(l, 60);
      if (v[0] > 0.0f) l << "**";
      put_forces_mixed(l, 62, forces);
    }
  };
  tendon_table(ireq, tt, section, eval);
}

void TABLE_MAX_TW(int& ireq) {
  TendonTable tt;
  tt.name = "TABLE_MAX_TW";
  tt.nv = 6;
  tt.start = 0.0f;
  tt.names_col = 104;
  tt.title_id = "maxUR Tendon crack Widths  : TABLE UR=TW  TL=";
  tt.title_tail = "  eps=(mm/m), Wu=(mm)";
  tt.title_all = "maxUR Tendon crack Widths  : TABLE UR=TW  TL=ALL, eps=(mm/m), Wu=(mm)";
  tt.title_max = "maxUR Tendon crack Widths  : TABLE UR=TW, max of all, eps=(mm/m), Wu=(mm)";
  tt.headings = {
      "PART       FS   HS    ID  THIC    LOAD-ID PHA LIM   crd    Srk      eps       W     Wu      UR",
      "PART       FS  mHS    ID  THIC    LOAD-ID PHA LIM   crd    Srk      eps       W     Wu      UR",
      "PART      mFS   HS    ID  THIC    LOAD-ID PHA LIM   crd    Srk      eps       W     Wu      UR",
      "PART      mFS  mHS    ID  THIC    LOAD-ID PHA LIM   crd    Srk      eps       W     Wu      UR",
  };
  tt.tw_empty_rows = true;
  tt.one_pass = false;
  auto eval = [&](const ur::Current& cur, int c, const std::vector<int>& ids, auto&& offer) {
    cur.take_case(c);
    std::vector<TendonCrack> items(ids.size(), TendonCrack{});
    CRW_TEN_SEC(c, static_cast<int>(ids.size()), ids.data(), items.data());
    for (std::size_t i = 0; i < ids.size(); ++i) {
      // eps, crd, Srk, W, Wu, UR
      const TendonCrack& e = items[i];
      const float v[6] = {e[0], e[1], e[2], e[3], e[4], e[5]};
      offer(i, v);
    }
  };
  tt.values = [](plat::Line& l, const float* v, int c, const std::array<double, 8>* forces) {
    // stored order: eps, crd, Srk, W, Wu, UR; printed: crd, Srk, eps, W, Wu, UR
    l << plat::F(6, 3, v[1]) << plat::F(7, 3, v[2]) << plat::F(9, 3, v[0]) << plat::F(8, 3, v[3])
      << plat::F(7, 3, v[4]) << plat::F(8, 2, v[5]);
    if (c > 0) {
      ur::put_mark(l, v[5], 96);
      put_forces_mixed(l, 98, forces);
    }
  };
  tendon_table(ireq, tt, [](const ur::Current&, const std::vector<int>&) {}, eval);
}

}  // namespace ktr
