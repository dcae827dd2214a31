// The fatigue (FLS) variants of the UR tables: the largest Miner's sum of a check over the
// fatigue entries of each section, read from the FAT-file, and UR = Miner's sum / UL. UR=CS
// per face over every entry; UR=VC, CC and ST per section as a whole over the selected
// fatigue design cases; UR=RS and TS per rebar or tendon layer, with the rebar yield row.
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "program/checks/layer_results.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/common/rlay_sec.h"
#include "program/sections/stirrups.h"
#include "program/tables/table_entries.h"
#include "program/tables/ur_kit.h"

namespace ktr {

namespace {

// Words of a fatigue entry in memory (FatiEntry::w): the concrete sums of face 1 and face 2,
// the concrete shear, shear-compression and stirrup sums.
constexpr int kFace1 = 33, kFace2 = 34, kShear = 90, kShearComp = 91, kStirrup = 92;

float entry_word(int i, int w) {
  const std::vector<FatiEntry>& t = dec_tables().fati;
  if (i < 1 || i > static_cast<int>(t.size())) return 0.0f;
  return std::bit_cast<float>(t[static_cast<std::size_t>(i - 1)].w[static_cast<std::size_t>(w)]);
}

// The columns 9-16 of a heading: FS/mFS and HS/mHS in eight columns.
std::string_view fs_hs(int sk) {
  static constexpr std::array<std::string_view, 4> k = {"  FS  HS", "  FS mHS", " mFS  HS", " mFS mHS"};
  return k[static_cast<std::size_t>(sk)];
}

// The selection of the fatigue design cases 1..nFD by the load-case entries, once per call.
std::vector<std::uint8_t> selected_fatigue_cases(const TableRequest& r) {
  const int nfd = ur::fatigue_cases();
  std::vector<std::uint8_t> sel(static_cast<std::size_t>(nfd) + 1, 0);
  for (int i = 1; i <= nfd; ++i) sel[static_cast<std::size_t>(i)] = TABLE_LC_SEL(r, lc_key_parse(ur::fatigue_id(i))) ? 1 : 0;
  return sel;
}

// A designed section of the walk with its fatigue entries read (GET_FATI with the label).
void read_entries(int idx, std::string_view label) { GET_FATI(idx, label); }

// The UR after the Miner's sum, 8 columns. A UR of 1000 or more would fill the field at three
// decimals and run into the sum (999.9991999.998); it keeps one blank with fewer decimals.
void put_fatigue_ur(plat::Line& l, double ur) {
  std::string field;
  for (int d = 3; d >= 0; --d) {
    field.clear();
    plat::put_F(field, 8, d, ur);
    if (field[0] == ' ') break;
  }
  l << plat::A(field);
}

void put_mark_after(plat::Line& l, double ur) { ur::put_mark(l, ur, static_cast<int>(l.size()) + 2); }

}  // namespace

void TABLE_FLS_CS(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  std::string title = "maxUR Concrete stress fatigue failure : TABLE UR=CS";
  if (r.fa == 0) title += "  FA=ALL";
  if (r.fa > 0) title += std::string("  FA=") + static_cast<char>('0' + r.fa % 10);
  std::string head = std::string("PART    ").append(fs_hs(sk)).append(" TAB  FA  THIC  LOAD-ID          Miner's sum          UR");
  ur::print_heading(title, head, 0, "");

  const ur::Range2 range = ur::part_range();
  const int n = ur::fatigue_entries();
  const float ul = ur::fatigue_ul();
  ur::PeakStore st(2, 1);
  if (!range.empty()) {
    for (const ur::Indexed& at : ur::indexed_sections(range)) {
      const int idx = ur::designed_at(at.idx, "TABLE_FLS_CS");
      if (idx <= 0) continue;
      const SectionCurRecord& sc = SECTION_CUR();
      const std::size_t s = st.add(sc.f_section(), sc.h_section(), idx, sc.thickness());
      read_entries(idx, "TABLE_FLS_CS");
      for (int i = 1; i <= n; ++i) {
        const float a = entry_word(i, kFace1);
        st.offer(s, 0, &a, i);
      }
      for (int i = 1; i <= n; ++i) {
        const float b = entry_word(i, kFace2);
        st.offer(s, 1, &b, i);
      }
    }
  }
  ur::plan_rows(st, range, sk, r.fa, {1, 2}, [&](const ur::RowRef& row) {
    if (row.empty()) return;  // no empty rows in the fatigue tables
    const std::size_t s = static_cast<std::size_t>(row.sec);
    const float sum = st.ur(s, row.pos);
    const int i = st.peak_case(s, row.pos);
    if (!(sum > r.tv)) return;
    const ur::PeakStore::Sec& sc = st.sec(s);
    const float u = ul > 0.0f ? sum / ul : 0.0f;
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(4, sc.f) << plat::I(4, sc.h) << "  CS"
      << plat::I(4, row.label) << plat::F(6, 3, sc.thick) << plat::X(2) << plat::A(ur::fatigue_id(i), 16)
      << plat::F(12, 3, sum) << plat::F(12, 3, u);
    put_mark_after(l, u);
    table_print(l);
  });
  MESS_SEP();
}

namespace {

// UR=VC, CC and ST of the fatigue limit state: one running peak per row group.
struct SectionFatigue {
  std::string_view name;     // location labels name_<site>
  std::array<int, 4> sites;  // by SK=
  std::string_view code;     // "VC", "CC", "ST"
  std::string_view title;
  int word;                  // the Miner's sum of the entry
  bool stirrups;
};

void section_fatigue(int& ireq, const SectionFatigue& t) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  ur::print_title(t.title);
  std::string head = std::string("PART    ").append(fs_hs(sk)).append(" TAB");
  head += t.stirrups ? "    ID  area  LOAD-ID          Miner's sum      UR" : "  LOAD-ID          Miner's sum      UR";
  table_print(head);

  const ur::Range2 range = ur::part_range();
  const std::vector<std::uint8_t> sel = selected_fatigue_cases(r);
  const int nfd = ur::fatigue_cases();
  const float ul = ur::fatigue_ul();
  const float start = (t.stirrups || sk == 3) ? -1.0f : 0.0f;
  struct Peak {
    int i = 0, f = 0, h = 0;
    float sum = 0.0f;
    std::string id;
    long long area = 0;
  } pk;
  const std::string label = std::string(t.name) + "_" + std::to_string(t.sites[static_cast<std::size_t>(sk)]);
  ur::walk_groups(
      range, sk, label,
      [&] {
        pk = Peak{};
        pk.sum = start;
      },
      [&](const ur::Current& at) {
        const int idx = at.idx();
        const auto& sc = at.section();
        const float area = sc->word_f(StirrupWords::kArea);
        // Stirrup-free sections take no part, in every row variant.
        if (t.stirrups && !(area >= 1.0e-6f)) return;
        read_entries(idx, label);
        for (int i = 1; i <= nfd; ++i) {
          if (!sel[static_cast<std::size_t>(i)]) continue;
          const float v = entry_word(i, t.word);
          if (!(v > pk.sum)) continue;
          pk.sum = v;
          pk.i = i;
          pk.f = sc->f_section();
          pk.h = sc->h_section();
          if (t.stirrups) {
            pk.id = std::string(sc->text(StirrupWords::kLabel, 4));
            pk.area = ur::mm2(area);
          }
        }
      },
      [&](int, int) {
        if (pk.i <= 0) return;
        const float u = ul > 0.0f ? pk.sum / ul : 0.0f;
        if (!(u > r.tv)) return;
        plat::Line& l = table_row();
        l << plat::A(range.part, 8) << plat::I(4, pk.f) << plat::I(4, pk.h) << "  " << t.code;
        if (t.stirrups) {
          ur::put_rjust(l, 6, pk.id);
          l << plat::I(6, pk.area);
        }
        l << plat::X(2) << plat::A(ur::fatigue_id(pk.i), 16) << plat::F(12, 3, pk.sum);
        put_fatigue_ur(l, u);
        put_mark_after(l, u);
        table_print(l);
      });
  MESS_SEP();
}

// UR=RS and TS of the fatigue limit state: per layer identity, the layer with the largest
// Miner's sum over the selected fatigue design cases.
void layer_fatigue(int& ireq, bool tendons) {
  TABLE_CUR_SET(ireq);
  const TableRequest& r = TABLE_CUR();
  const int sk = (r.sk >= 0 && r.sk <= 3) ? r.sk : 0;
  const std::string rl(r.rl.view().substr(0, std::min<std::size_t>(4, r.rl.view().size())));
  const bool all = tendons ? r.tl < 0 : rl == "ALL";
  std::string title;
  if (tendons) {
    title = "maxUR Tendon layer stress fatigue failure  : TABLE UR=TS";
    if (all) {
      title += "  TL=ALL, area=(mm2/m)";
    } else if (r.tl == 0) {
      title += ", max of all, area=(mm2/m)";
    } else {
      plat::Line l;
      l << "  TL=" << plat::I(4, r.tl) << ", area=(mm2/m)";
      title += l.str();
    }
  } else if (all) {
    title = "maxUR Rebar layer stress fatigue failure  : TABLE UR=RS  RL=ALL, area=(mm2/m)";
  } else if (rl.empty()) {
    title = "maxUR Rebar layer stress fatigue failure  : TABLE UR=RS, area=(mm2/m)";
  } else {
    std::string id4 = rl;
    id4.resize(4, ' ');
    title = "maxUR Rebar layer stress fatigue failure   : TABLE UR=RS  RL=" + id4 + ", area=(mm2/m)";
  }
  ur::print_title(title);
  const std::string head = std::string("PART    ").append(fs_hs(sk)).append(" TAB    ID  area  LOAD-ID          Miner's sum      UR");
  const std::string head_once_per_id =
      std::string("PART    ").append(fs_hs(sk)).append(" TAB    ID  area  LOAD-ID         Miner's sum      UR");
  const bool head_per_id = tendons && (sk == 1 || sk == 2);

  const ur::Range2 range = ur::part_range();
  const std::string coll = tendons ? "TABLE_MAX_TS-1" : "TABLE_FLS_RS_1";
  // The layer counts of the current section, checked against the slots and the entry arrays.
  auto layer_count = [&](int idx, std::string_view label) {
    const int cnt = tendons ? TLAY_SEC().count : RLAY_SEC().count;
    const int slots = tendons ? static_cast<int>(TLAY_SEC().rec.size()) : static_cast<int>(RLAY_SEC().rec.size());
    if (cnt < 0 || cnt > LAYER_SLOTS || cnt > slots)
      READ_ERR(DEC_UNIT, static_cast<long long>(idx) + DEC_HEADER_RECORDS, -1, label);
    return cnt;
  };
  auto layer_id = [&](int k) {
    if (tendons) return std::to_string(TLAY_SEC().rec[static_cast<std::size_t>(k)].word_i(TlayRec::ID));
    std::string s(RLAY_SEC().rec[static_cast<std::size_t>(k)].label());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  // Identities: strings for both tables (a tendon identity as its decimal text).
  std::vector<std::string> ids;
  if (all) {
    if (!range.empty()) {
      for (const ur::Indexed& at : ur::indexed_sections(range)) {
        const int idx = ur::designed_at(at.idx, coll);
        if (idx <= 0) continue;
        const int cnt = layer_count(idx, coll);
        for (int k = 0; k < cnt; ++k) {
          const std::string id = layer_id(k);
          bool seen = false;
          for (const std::string& x : ids) seen = seen || x == id;
          if (!seen) ids.push_back(id);
        }
      }
    }
  } else if (tendons) {
    ids.push_back(r.tl == 0 ? std::string() : std::to_string(r.tl));
  } else {
    std::string id = rl;
    while (!id.empty() && id.back() == ' ') id.pop_back();
    ids.push_back(id);
  }
  if (!head_per_id) table_print(head);

  const std::vector<std::uint8_t> sel = selected_fatigue_cases(r);
  const int nfd = ur::fatigue_cases();
  const float ul = ur::fatigue_ul();
  const float start = tendons ? 0.0f : -1.0e6f;
  const std::string code = tendons ? "  TS" : "  RS";
  struct Peak {
    int i = 0, f = 0, h = 0;
    float sum = 0.0f;
    std::string id;
    long long area = 0;
  } pk;
  bool done = false;  // a yield row ended the group
  auto row = [&](int f, int h, const std::string& id, long long area, int i, float sum, float u, bool yield) {
    plat::Line& l = table_row();
    l << plat::A(range.part, 8) << plat::I(4, f) << plat::I(4, h) << code;
    put_right(l, 6, id);
    l << plat::I(6, area) << plat::X(2) << plat::A(ur::fatigue_id(i), 16) << plat::F(12, 3, sum);
    put_fatigue_ur(l, u);
    if (yield) {
      l << " NB: Yield";
    } else {
      put_mark_after(l, u);
    }
    table_print(l);
  };

  for (const std::string& cur : ids) {
    if (head_per_id) table_print(head_once_per_id);
    const int site = sk + 2;
    const std::string label = tendons ? ur::location("TABLE_FLS_TS", site, "-") : ur::location("TABLE_FLS_RS", site);
    ur::walk_groups(
        range, sk, label,
        [&] {
          pk = Peak{};
          pk.sum = start;
          done = false;
        },
        [&](const ur::Current& at) {
          const int idx = at.idx();
          if (done) return;
          const int cnt = layer_count(idx, label);
          if (tendons && cnt <= 0) return;
          read_entries(idx, label);
          const std::vector<FatiEntry>& fe = dec_tables().fati;
          const SectionCurRecord& sc = SECTION_CUR();
          for (int k = 0; k < cnt && !done; ++k) {
            const std::string id = layer_id(k);
            if (!cur.empty() && id != cur) continue;
            const float a = tendons ? TLAY_SEC().rec[static_cast<std::size_t>(k)].word_f(TlayRec::AREA)
                                    : RLAY_SEC().rec[static_cast<std::size_t>(k)].area();
            for (int i = 1; i <= nfd && i <= static_cast<int>(fe.size()); ++i) {
              if (!sel[static_cast<std::size_t>(i)]) continue;
              const FatiEntry& e = fe[static_cast<std::size_t>(i - 1)];
              const std::size_t kk = static_cast<std::size_t>(k);
              if ((tendons ? e.tlf.size() : e.rlf.size()) <= kk)
                READ_ERR(FAT_UNIT, static_cast<long long>(idx - 1) * ur::fatigue_entries() + i, -1, label);
              const float v = tendons ? e.tlf[kk] : e.rlf[kk];
              if (!tendons && e.ers[kk] != 0) {
                row(sc.f_section(), sc.h_section(), id, ur::mm2(a), i, v, ur::fatigue_yield_ur(), true);
                done = true;
                break;
              }
              if (!(v > pk.sum)) continue;
              pk.sum = v;
              pk.i = i;
              pk.f = sc.f_section();
              pk.h = sc.h_section();
              pk.id = id;
              pk.area = ur::mm2(a);
            }
          }
        },
        [&](int, int) {
          if (done || pk.i <= 0) return;
          const float u = ul > 0.0f ? pk.sum / ul : 0.0f;
          if (!(u > r.tv)) return;
          row(pk.f, pk.h, pk.id, pk.area, pk.i, pk.sum, u, false);
        });
  }
  MESS_SEP();
}

}  // namespace

void TABLE_FLS_VC(int& ireq) {
  section_fatigue(ireq, SectionFatigue{"TABLE_FLS_VC", {0, 1, 2, 3}, "VC", "maxUR Concrete shear fatigue failure : TABLE UR=VC", kShear, false});
}

void TABLE_FLS_CC(int& ireq) {
  section_fatigue(ireq, SectionFatigue{"TABLE_FLS_CC", {0, 1, 2, 3}, "CC",
                                       "maxUR Concrete shear compression fatigue failure : TABLE UR=CC", kShearComp, false});
}

void TABLE_FLS_ST(int& ireq) {
  section_fatigue(ireq, SectionFatigue{"TABLE_FLS_ST", {0, 1, 3, 4}, "ST",
                                       "maxUR Stirrup fatigue failure : TABLE UR=ST,  area=(mm2/m2)", kStirrup, true});
}

void TABLE_FLS_RS(int& ireq) { layer_fatigue(ireq, false); }

void TABLE_FLS_TS(int& ireq) { layer_fatigue(ireq, true); }

}  // namespace ktr
