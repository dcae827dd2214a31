// TABLE UR=RS (also from General-Method results) and UR=RC: the rebar layer with the largest tensile strain (RS) or the smallest
// utilization, the most compressed layer (RC), per section, F-section, H-section or part, with
// RL= (one layer identity, or a block per identity with RL=ALL), FA= and AL= layer filters and,
// for UR=RS, DR= detailed responses of the peaks.
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/layer_results.h"
#include "program/common/design_parameters.h"
#include "program/feresults/resfi.h"
#include "program/generalmethod/gm_results.h"
#include "program/projectfiles/design_case_table.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/sections/reloc.h"
#include "program/common/rlay_sec.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

// What tells the two tables apart.
struct LayerTable {
  std::string_view name;  // location labels: name_(site + k), k = 1 scan, 2 E, 3 F, 4 H, 5 A
  int site;               // 0 for UR=RS, 6 for UR=RC
  std::string_view title_head;  // "maxUR" or "minUR"
  std::string_view code;        // "RS" or "RC"
  bool minimum;                 // RC: smallest UR wins, the threshold works downwards
  bool gm = false;              // General Method: the layer results of the GM result file
};

constexpr std::array<std::string_view, 4> kGmHeadings = {
    "PART        FS  HS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
    "PART        FS mHS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
    "PART       mFS  HS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
    "PART       mFS mHS    ID   area  LOAD-ID   PHA  LIM eps-ave sig-ave sig-tot   sig-u  URsig",
};
constexpr std::string_view kTableUrRsForceNames7 = "N1     N2    N12     M1     M2    M12     V1     V2";
// The layer table of a GM result record: eleven words per layer from word 43.
constexpr int kGmLayers = 43, kGmLayerWords = 11;

// The peak of one row group.
struct Peak {
  int c = 0;  // 0: no winning layer
  int f = 0, h = 0;
  float key = 0.0f;          // the compared value: strain (RS), UR (RC)
  std::array<float, 5> v{};  // strain, stress, strength, UR; GM: eps-ave, sig-ave, sig-tot, sig-u, UR
  std::string label;
  long long area = 0;
  std::array<double, 8> forces{};
  // The peak is a case whose layered solution failed (UR U_FAI on zero strains).
  bool failed = false;
};

// Whether a candidate (failed, key) replaces the peak pk: as in UR=MAX, a failed case governs
// over every solved one (its strain says nothing, its UR U_FAI that the design failed) and the
// first failed case stays; among solved cases the larger key wins (the smaller for UR=RC).
bool takes_over(const Peak& pk, bool failed, float key, bool minimum) {
  if (pk.failed) return false;
  if (failed) return true;
  return minimum ? key < pk.key : key > pk.key;
}

// A detailed-response entry: the group's peak case and coordinates (case 0: none won).
struct DrEntry {
  int c = 0, f = 0, h = 0;
};

// A real rounded half away from zero to a whole degree, or a value no angle takes.
long long whole_degrees(float a) {
  if (!std::isfinite(a) || std::fabs(a) > 1.0e6f) return -1000000000LL;
  return std::llround(a);
}

void layer_table(int& ireq, const LayerTable& t) {
  if (!ur::has_strength_cases() || RELOC_SETS().count() <= 0) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  const std::string rl(r.rl.view().substr(0, std::min<std::size_t>(4, r.rl.view().size())));
  const bool all = rl == "ALL";
  std::string title = std::string(t.title_head) + (t.gm ? " Rebar layer Stresses (GM) : TABLE UR=" : " Rebar layer Stresses  : TABLE UR=") + std::string(t.code);
  if (all) {
    title += "  RL=ALL, area=(mm2/m), eps=(mm/m)";
  } else if (rl.empty()) {
    title += ", area=(mm2/m), eps=(mm/m)";
  } else {
    std::string id4 = rl;
    id4.resize(4, ' ');
    title += "  RL=" + id4 + ", area=(mm2/m), eps=(mm/m)";
  }
  // UR=RC: TV= not given (-1000000) means every row with a candidate (+1000000).
  const double tv = t.minimum && r.tv == -1.0e6f ? 1.0e6 : static_cast<double>(r.tv);
  auto label_of = [&](int k) { return ur::location(t.name, t.site + k); };
  auto fresh = [&] {
    Peak pk;
    if (t.minimum) {
      pk.key = 1.0e6f;
      pk.v = {1.0e6f, 1.0e6f, 1.0e6f, 1.0e6f, 1.0e6f};
    } else if (t.gm) {
      // A section's layer must exceed TV= to be taken; a group's any layer.
      pk.key = sk == 0 ? r.tv : -1.0e6f;
    }
    return pk;
  };
  if (t.gm) {
    ur::print_heading(title, kGmHeadings[static_cast<std::size_t>(sk)], r.fm ? 99 : 0, kTableUrRsForceNames7);
  } else {
    ur::print_heading(title, ur::LAYER_HEADINGS[static_cast<std::size_t>(sk)], r.fm ? 96 : 0, ur::FORCE_NAMES_9);
  }
  std::string where = std::string("    subr. ").append(t.name).append("_GM");
  where.resize(80, ' ');

  const ur::Range2 range = ur::part_range();
  // The identities of the blocks: with RL=ALL the distinct layer labels of the part's designed
  // sections in order of first appearance (the list grows with what it meets).
  std::vector<std::string> labels;
  if (all) {
    if (!range.empty()) {
      // Each section's labels taken on the design threads (the General Method's too: this
      // reads the DEC-file alone), met in walk order.
      using Labels = std::vector<std::string>;
      ur::each_designed<Labels>(
          ur::indexed_sections(range), label_of(1),
          [&](const ur::Current& cur, Labels& own) {
            const auto& rs = cur.rebar();
            for (int q = 0; q < rs->count && q < static_cast<int>(rs->rec.size()); ++q)
              own.emplace_back(rs->rec[static_cast<std::size_t>(q)].label());
          },
          [&](Labels&& own) {
            for (const std::string& lab : own) {
              bool seen = false;
              for (const std::string& x : labels) seen = seen || x == lab;
              if (!seen) labels.push_back(lab);
            }
          });
    }
  } else {
    labels.push_back(rl);
  }

  ur::CaseFilter cases(r);
  // The General Method's cases without a result record print no row, only a warning.
  ur::GmGaps gaps;
  if (t.gm) gaps.drop(cases);
  if (labels.empty()) {
    gaps.print();
    MESS_SEP();
    return;
  }
  const int nd = cases.count();
  std::vector<DrEntry> dr;
  const bool with_dr = r.dr != 0 && !t.minimum && !t.gm;

  for (const std::string& cur : labels) {
    std::string cur_trim = cur;
    while (!cur_trim.empty() && cur_trim.back() == ' ') cur_trim.pop_back();
    dr.clear();

    // Offers every candidate layer of the current section over the selected cases.
    auto search = [&](const ur::Current& at, Peak& pk) {
      const int idx = at.idx();
      const auto& rs = at.rebar();
      if (rs->count > LAYER_SLOTS || rs->count > static_cast<int>(rs->rec.size()))
        READ_ERR(DEC_UNIT, static_cast<long long>(idx) + DEC_HEADER_RECORDS, -1, t.name);
      const auto& sc = at.section();
      GmResultRecord rec{};
      std::array<int32_t, LAYER_SLOTS> variant{};
      for (int c = 1; c <= nd; ++c) {
        if (!cases(c)) continue;
        at.take_case(c);
        if (t.gm) {
          const int ios = gm_result_read(idx, c, rec);
          if (ios != 0) READ_ERR(RES_UNIT, gm_result_number(idx, c), ios, where);
        } else {
          REB_UR_SEC(c, false, variant);
        }
        const auto& lv = at.layer_results();
        const bool failed = !t.gm && ur::case_failed(at, c);
        bool won = false;
        for (int k = 0; k < rs->count; ++k) {
          const RlayRec& lay = rs->rec[static_cast<std::size_t>(k)];
          std::string_view lab = lay.label();
          while (!lab.empty() && lab.back() == ' ') lab.remove_suffix(1);
          if (!cur_trim.empty() && lab != cur_trim) continue;
          if (r.fa >= 0 && lay.face() != r.fa) continue;
          if (r.al >= -98 && whole_degrees(lay.angle()) != r.al) continue;
          std::array<float, 5> vals{};
          if (t.gm) {
            auto word = [&](int j) {
              return std::bit_cast<float>(rec[static_cast<std::size_t>(kGmLayers + kGmLayerWords * k + j)]);
            };
            vals = {word(4), word(5), word(8), word(9), word(10)};
          } else {
            const LayerResult& v = lv[static_cast<std::size_t>(k)];
            vals = {v[3], v[4], v[5], v[6], 0.0f};
          }
          const float key = t.gm ? vals[4] : (t.minimum ? vals[3] : vals[0]);
          if (!takes_over(pk, failed, key, t.minimum)) continue;
          pk.failed = failed;
          pk.key = key;
          pk.v = vals;
          pk.c = c;
          pk.f = sc->f_section();
          pk.h = sc->h_section();
          pk.label = std::string(lay.label());
          pk.area = ur::mm2(static_cast<double>(lay.area()));
          won = true;
        }
        if (won) pk.forces = at.forces(c);
      }
    };
    // gf, gh: the row's own columns when no candidate was found (UR=RC with TV= above 10^6).
    auto print = [&](const Peak& pk, int gf, int gh) {
      if (t.gm) {
        if (pk.c <= 0 || !(pk.v[4] > static_cast<double>(r.tv) + 0.001)) return;
        plat::Line& l = table_row();
        l << plat::A(range.part, 8) << plat::I(6, pk.f) << plat::I(4, pk.h);
        ur::put_rjust(l, 6, pk.label);
        l << plat::I(7, pk.area) << plat::X(2) << plat::A(ur::case_id(pk.c), 9) << plat::A(ur::case_pha(pk.c), 4)
          << plat::X(2) << plat::A(ur::case_ls_word(pk.c), 3) << plat::F(8, 3, pk.v[0]);
        for (int k = 1; k <= 3; ++k) ur::put_round(l, 8, pk.v[static_cast<std::size_t>(k)]);
        l << plat::F(7, 2, pk.v[4]);
        ur::put_mark(l, pk.v[4], 92);
        if (r.fm) ur::put_forces(l, 94, 7, pk.forces);
        table_print(l);
        return;
      }
      if (t.minimum) {
        if (!(tv > pk.v[3])) return;
      } else if (pk.c <= 0 || !(pk.v[3] > tv)) {
        return;
      }
      plat::Line& l = table_row();
      l << plat::A(range.part, 8) << plat::I(5, pk.c > 0 ? pk.f : gf) << plat::I(5, pk.c > 0 ? pk.h : gh);
      ur::put_rjust(l, 6, pk.label);
      l << plat::I(7, pk.area);
      if (pk.c > 0) {
        ur::put_case(l, pk.c, 11);
      } else {
        ur::put_empty_case(l, 11);
      }
      l << plat::F(9, 3, pk.v[0]);
      ur::put_round(l, 9, pk.v[1]);
      ur::put_round(l, 9, pk.v[2]);
      l << plat::F(8, 2, pk.v[3]);
      if (pk.c > 0) {
        ur::put_mark(l, pk.v[3], 87);
        if (r.fm) ur::put_forces(l, 89, 9, pk.forces);
      }
      table_print(l);
    };

    // Each section's own peak over its cases and layers, found on the design threads (the
    // General Method's on the run's thread: it reads the result file per case); the group's
    // peak takes them in walk order, strictly, so the first of equal peaks wins as in a running
    // peak. A detailed response follows the group's peak.
    Peak pk;
    if (!range.empty()) {
      ur::walk_groups<Peak>(
          range, sk, label_of(sk + 2),
          [&](const ur::Current& at, Peak& own) {
            own = fresh();
            search(at, own);
          },
          [&] { pk = fresh(); },
          [&](Peak&& own) {
            if (own.c > 0 && takes_over(pk, own.failed, own.key, t.minimum)) pk = std::move(own);
          },
          [&](int f, int h) {
            if (with_dr) {
              DrEntry e{pk.c, f, h};
              if (sk == 1 || sk == 3) e.h = pk.h;
              if (sk == 2 || sk == 3) e.f = pk.f;
              dr.push_back(e);
            }
            print(pk, f, h);
          },
          !t.gm && D_COD() != DCOD_GM);
    }

    // Detailed responses of the peaks; an entry without a winning case has none to show.
    for (const DrEntry& e : dr) {
      if (e.c <= 0) continue;
      plat::Line& l = table_row();
      l << "Detailed design response, max of ";
      if (!cur_trim.empty()) {
        std::string id4 = cur;
        id4.resize(4, ' ');
        l << id4;
        if (sk == 0) l << "for each section (FS=" << plat::I(5, e.f) << " HS=" << plat::I(5, e.h) << ")";
        if (sk == 1) l << "for each F-section (FS=" << plat::I(5, e.f) << ")";
        if (sk == 2) l << "for each H-section (HS=" << plat::I(5, e.h) << ")";
        if (sk == 3) l << "for all sections";
      } else {
        l << "all rebar layers and ";
        if (sk == 0) l << "each section (FS=" << plat::I(5, e.f) << " HS=" << plat::I(5, e.h) << ")";
        if (sk == 1) l << "each F-section (FS=" << plat::I(5, e.f) << ")";
        if (sk == 2) l << "each H-section (HS=" << plat::I(5, e.h) << ")";
        if (sk == 3) l << "all sections";
      }
      MessBuf& mb = mess_buf();
      mb.blank(1);
      mb.set(2, l);
      MESS_PRI(2);
      int q = ireq, c = e.c, f = e.f, h = e.h;
      TABLE_DR(q, c, f, h);
    }
  }
  gaps.print();
  MESS_SEP();
}

}  // namespace

void TABLE_MAX_RS(int& ireq) { layer_table(ireq, LayerTable{"TABLE_MAX_RS", 0, "maxUR", "RS", false}); }

void TABLE_MAX_RS_GM(int& ireq) { layer_table(ireq, LayerTable{"TABLE_MAX_RS", 0, "maxUR", "RS", false, true}); }

void TABLE_MIN_RS(int& ireq) { layer_table(ireq, LayerTable{"TABLE_MIN_RS", 6, "minUR", "RC", true}); }

}  // namespace ktr
