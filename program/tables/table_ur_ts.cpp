// TABLE UR=TS: the tendon layer with the largest stress utilization per section, F-section,
// H-section or part; TL= one tendon identity, or a block per identity with TL=ALL.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/layer_results.h"
#include "program/projectfiles/design_case_table.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

UR_SEAL_CURRENT_RECORDS

namespace ktr {

namespace {

constexpr std::string_view kName = "TABLE_MAX_TS";
constexpr std::string_view kNoTendons = " No tendons found in the defined sections";

// UR in v[3] starts at 0 and candidates must exceed it, so a layer with zero or negative UR leaves
// c at 0 and the peak counts as not found.
struct TableUrTsPeak {
  int c = 0;  // 0: no candidate yet
  int f = 0, h = 0;
  std::array<float, 4> v{};  // eps, sig, sig-u, UR
  int id = 0;
  long long area = 0;
  std::array<double, 8> forces{};
};

// The tendon layer count of the section, checked against the layer slots.
int table_ur_ts_tendon_count(const ur::Current& cur, std::string_view label) {
  const auto& t = cur.tendons();
  // The loops over k index both the layer slots and rec by this count, so it has to fit both
  // bounds; a negative count is reported the same way.
  if (t->count < 0 || t->count > LAYER_SLOTS || t->count > static_cast<int>(t->rec.size()))
    READ_ERR(DEC_UNIT, static_cast<long long>(cur.idx()) + DEC_HEADER_RECORDS, -1, label);
  return t->count;
}

}  // namespace

void TABLE_MAX_TS(int& ireq) {
  if (!ur::has_strength_cases()) return;
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  std::string title;
  if (r.tl < 0) {
    title = "maxUR Tendon layer Stress  : TABLE UR=TS  TL=ALL, area=(mm2/m), eps=(mm/m)";
  } else if (r.tl == 0) {
    title = "maxUR Tendon layer Stress  : TABLE UR=TS, max of all, area=(mm2/m), eps=(mm/m)";
  } else {
    plat::Line l;
    l << "maxUR Tendon layer Stress  : TABLE UR=TS  TL=" << plat::I(4, r.tl) << ", area=(mm2/m), eps=(mm/m)";
    title = l.str();
  }
  ur::print_heading(title, ur::LAYER_HEADINGS[static_cast<std::size_t>(sk)], r.fm ? 96 : 0, ur::FORCE_NAMES_9);

  const ur::Range2 range = ur::part_range();
  auto message = [&](int f, int h, std::string_view text) {
    plat::Line& l = table_row();
    l << plat::A(range.part, 8);
    if (f > 0) l << plat::I(5, f); else l << plat::X(5);
    if (h > 0) l << plat::I(5, h); else l << plat::X(5);
    l << text;
    table_print(l);
  };

  // The identities of the blocks (the list grows with the identities met).
  std::vector<int> ids;
  // TL=ALL needs a walk of its own before the tables, because the blocks are printed one identity
  // at a time. Identities keep the order in which they are first met, so layers 7, 3, 7 give the
  // blocks 7 and then 3.
  if (r.tl < 0) {
    const std::string label = ur::location(kName, 1, "-");
    if (!range.empty()) {
      ur::for_designed(ur::indexed_sections(range), label, [&](const ur::Current& cur) {
        const int n = table_ur_ts_tendon_count(cur, label);
        for (int k = 0; k < n; ++k) {
          const int id = cur.tendons()->rec[static_cast<std::size_t>(k)].word_i(TlayRec::ID);
          bool seen = false;
          for (int x : ids) seen = seen || x == id;
          if (!seen) ids.push_back(id);
        }
      });
    }
    if (ids.empty()) {
      message(0, 0, kNoTendons);
      MESS_SEP();
      return;
    }
  } else {
    // TL=0 gives a single block with identity 0, which the search below takes as no filter, so the
    // maximum runs over all layers.
    ids.push_back(r.tl);
  }

  const ur::CaseFilter cases(r);
  const int nd = cases.count();

  for (const int v : ids) {
    // Writes only to locals and to the peak passed in, which lets sections be searched on separate
    // threads.
    auto search = [&](const ur::Current& cur, int n, TableUrTsPeak& pk) {
      const auto& sc = cur.section();
      const auto& t = cur.tendons();
      std::array<int32_t, LAYER_SLOTS> variant{};
      for (int c = 1; c <= nd; ++c) {
        if (!cases(c)) continue;
        cur.take_case(c);
        TEN_UR_SEC(c, false, variant);
        const auto& lv = cur.layer_results();
        bool won = false;
        for (int k = 0; k < n; ++k) {
          const TlayRec& lay = t->rec[static_cast<std::size_t>(k)];
          const int id = lay.word_i(TlayRec::ID);
          if (v != 0 && id != v) continue;
          const LayerResult& e = lv[static_cast<std::size_t>(k)];
          // Strict comparison keeps the first of equal layers and the lowest case number: with
          // 0.80 kept, another 0.80 is passed over and 0.85 replaces it. The negated form also
          // drops a NaN.
          if (!(e[6] > pk.v[3])) continue;
          pk.v = {e[3], e[4], e[5], e[6]};
          pk.c = c;
          pk.id = id;
          pk.f = sc->f_section();
          pk.h = sc->h_section();
          pk.area = ur::mm2(static_cast<double>(lay.word_f(TlayRec::AREA)));
          won = true;
        }
        // Several layers may raise the peak within one case, so the forces are fetched once after
        // the layer loop, while c is still the current case.
        if (won) pk.forces = cur.forces(c);
      }
    };
    // True when a row was printed.
    auto print = [&](const TableUrTsPeak& pk) {
      // TV= is a strict lower bound here: a peak equal to it is not printed. The false result lets
      // the grouped variants decide whether a message is due.
      if (pk.c <= 0 || !(pk.v[3] > r.tv)) return false;
      plat::Line& l = table_row();
      l << plat::A(range.part, 8) << plat::I(5, pk.f) << plat::I(5, pk.h) << plat::I(6, pk.id) << plat::I(7, pk.area);
      if (sk == 1) {
        l << "  " << plat::A(ur::case_id(pk.c), 9) << plat::A(ur::case_pha(pk.c), 4)
          << plat::A(ur::case_ls_word(pk.c), 4);
      } else {
        ur::put_case(l, pk.c, 11);
      }
      l << plat::F(9, 3, pk.v[0]);
      ur::put_round(l, 9, pk.v[1]);
      ur::put_round(l, 9, pk.v[2]);
      l << plat::F(8, 2, pk.v[3]);
      ur::put_mark(l, pk.v[3], 87);
      if (r.fm) ur::put_forces(l, 89, 9, pk.forces);
      table_print(l);
      return true;
    };
    if (range.empty()) continue;
    // Each section's tendon count and own peak, found on the design threads; the group's peak
    // takes them in walk order, strictly (the first of equal peaks, as a running peak would).
    struct Own {
      int n = 0;
      TableUrTsPeak pk;
    };
    // Shared by the reset, join and group-end callbacks below, so it must be cleared for every
    // group or a larger peak would carry over into the next one.
    TableUrTsPeak pk;
    int group_tendons = 0;
    const std::string walk_label = ur::location(kName, sk + 2, "-");
    ur::walk_groups<Own>(
        range, sk, walk_label,
        [&](const ur::Current& cur, Own& o) {
          o.n = table_ur_ts_tendon_count(cur, walk_label);
          if (o.n > 0) search(cur, o.n, o.pk);
        },
        [&] {
          pk = TableUrTsPeak{};
          group_tendons = 0;
        },
        [&](Own&& own) {
          // The maximum is zero only if no section of the group has tendons: counts 0, 3, 0 give
          // 3. It counts layers of every identity, so a group that has tendons but none of the
          // requested identity prints neither a row nor a message.
          group_tendons = std::max(group_tendons, own.n);
          if (own.pk.v[3] > pk.v[3]) pk = own.pk;
        },
        [&](int f, int h) {
          // Without grouping the tendon count decides first, and a peak under the threshold is
          // silently left out. With TL=ALL the message for a section without tendons comes back in
          // each identity's block.
          if (sk == 0) {
            if (group_tendons <= 0) {
              message(f, h, " No tendons found in the section");
            } else {
              print(pk);
            }
          } else if (!print(pk) && group_tendons == 0) {
            message(f, h, kNoTendons);
          }
        });
  }
  MESS_SEP();
}

}  // namespace ktr
