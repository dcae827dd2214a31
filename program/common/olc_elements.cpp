#include "program/common/olc_elements.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/units.h"
#include "platform/os.h"
#include "program/common/olc_lookup.h"
#include "program/common/olc_source.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {
// NOD_OLC: nodes of the stored elements, per superelement index; lives while a file is made.
std::vector<std::vector<char>> g_nod_olc;

std::unordered_map<int, int> supl_map(const OlcFileTables& t) {
  std::unordered_map<int, int> m;
  for (std::size_t i = 0; i < t.supl.size(); ++i) m.emplace(t.supl[i], static_cast<int>(i) + 1);
  return m;
}
}  // namespace

namespace {

std::int64_t budget_from_setting() {
  return plat::getenv_mb(std::string(OLC_KEPT_SETTING).c_str(), OLC_KEPT_DEFAULT_MB);
}

std::int64_t g_kept_lookups = 0, g_plain_lookups = 0;

std::int64_t kept_bytes() {
  std::int64_t n = 0;
  for (const OlcFileTables& t : olc().files) n += t.kept.bytes();
  return n;
}

// Room for the words of `records` records of `words` words each in `out`, when the kept words
// of all files stay within the budget with them; false (out empty) otherwise.
bool room_for_kept(std::vector<uint32_t>& out, std::int64_t records, int words) {
  const std::int64_t need = 4 * records * words;
  if (records <= 0 || kept_bytes() + need > olc_kept_budget()) return false;
  try {
    out.resize(static_cast<std::size_t>(records) * static_cast<std::size_t>(words));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The index builder's read of record rec: its first `key_words` words into key. While the kind
// is kept (keep), one read takes the record's leading `words` words into kept at `at` and the
// key from them; a record that cannot be read so ends the keeping of the kind (kept emptied),
// and it and every later record are read with the builder's short read alone, which stops the
// run where it would stop with nothing kept.
void read_for_index(long long rec, bool& keep, std::vector<uint32_t>& kept, std::size_t at, int words,
                    int32_t* key, int key_words, std::string_view location) {
  if (keep) {
    uint32_t* w = kept.data() + at;
    if (plat::unit_read_rec(OLC_UNIT, rec, w, 4u * static_cast<std::size_t>(words)) == 0) {
      std::memcpy(key, w, 4u * static_cast<std::size_t>(key_words));
      return;
    }
    keep = false;
    std::vector<uint32_t>().swap(kept);
  }
  read_rec_or_stop(OLC_UNIT, rec, key, 4u * static_cast<std::size_t>(key_words), location);
}

// The kept words of record rec (kept holds `words` words per record from record `first` on),
// nullptr when the record lies outside them; counts the look-up either way.
const uint32_t* kept_words(const std::vector<uint32_t>& kept, long long first, int words, long long rec) {
  const long long j = rec - first;
  if (rec < 1 || j < 0 || j >= static_cast<long long>(kept.size() / static_cast<std::size_t>(words))) {
    ++g_plain_lookups;
    return nullptr;
  }
  ++g_kept_lookups;
  return kept.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(words);
}

// Consecutive whole records of unit 34 written a block at a time: a record's words go to the
// front of its place in the block (the caller sets every one of them) and the rest of it stays
// zero, so a record shorter than the record length costs neither a fill of its own nor a write
// of its own.
// The record length is the unit's (never shorter than these records: a section record's
// words come first in every record of the file).
class RecordBlock {
 public:
  RecordBlock(long long first, int words)
      : next_(first),
        recl_(static_cast<std::size_t>(std::max(plat::unit_recl_words(OLC_UNIT), words))),
        cap_(std::max<std::size_t>(1, kBlockBytes / (4 * recl_))), buf_(cap_ * recl_, 0) {}
  // The words of the next record (`words` of them, to be set; the rest of the record is
  // zero), or a status other than 0 when the block was full and its write failed.
  uint32_t* next(int& st) {
    st = used_ == cap_ ? flush() : 0;
    return st != 0 ? nullptr : buf_.data() + used_++ * recl_;
  }
  int flush() {
    if (used_ == 0) return 0;
    const int st = olc_write_records(OLC_UNIT, next_, buf_.data(), used_);
    next_ += static_cast<long long>(used_);
    used_ = 0;
    return st;
  }

 private:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;
  long long next_;
  std::size_t recl_, cap_, used_ = 0;
  std::vector<uint32_t> buf_;
};

}  // namespace

std::int64_t& olc_kept_budget() {
  static std::int64_t b = budget_from_setting();
  return b;
}

void olc_drop_kept(OlcFileTables& t) { t.kept = OlcKeptWords{}; }

OlcKeptCounts olc_kept_counts() { return {kept_bytes(), g_kept_lookups, g_plain_lookups}; }

int olc_supl_index(const OlcFileTables& t, int superelement) {
  for (std::size_t i = 0; i < t.supl.size(); ++i)
    if (t.supl[i] == superelement) return static_cast<int>(i) + 1;
  return 0;
}

int olc_supl_add(int superelement) {
  OlcFileTables& t = olc_open_tables();
  const int k = olc_supl_index(t, superelement);
  if (k > 0) return k;
  t.supl.push_back(superelement);
  t.head.set(9, static_cast<int>(t.supl.size()));
  return static_cast<int>(t.supl.size());
}

void ELEM_CRE() {
  OlcState& s = olc();
  OlcModelSource& src = olc_model_source();
  OlcFileTables& t = olc_open_tables();
  const int nsup = static_cast<int>(t.supl.size());
  const int max_el = std::max(src.max_elements(), 0);
  // The element records are written anew and the node records move behind them.
  olc_drop_kept(t);
  t.elm_rec.reset(nsup);
  for (int k = 1; k <= nsup; ++k) t.elm_rec.plan(k, max_el, max_el);
  g_nod_olc.assign(static_cast<std::size_t>(nsup), {});
  const long long first = olc_first_element_record(t.head);
  int e = 0;
  const int sections = t.head.sections();
  MessBuf& mb = mess_buf();
  RecordBlock block(first, ELEM_REC_WORDS);
  auto write_stop = [&](int st) {
    mb.set(2, " ***ERROR found when WRITE OLC-file element data");
    mb.set(3, "    FORTRAN status variable IOSTAT        ", olc_i(6, st));
    mb.set(4, "    please contact program responsible");
    ERROR_STOP(4);
  };
  // A file being made holds the words of its sections: none is read back.
  const OlcMaking& mk = s.making;
  const bool made = mk.on(&t) && static_cast<int>(mk.elems.size()) == sections + 1;
  OlcSectionElems g;
  for (int n = 1; n <= sections; ++n) {
    if (made) {
      g = mk.elems[static_cast<std::size_t>(n)];
    } else {
      GET_GSEC_SEC(n, "ELEM_CRE_1");
      g = OlcSectionElems::of(s.gsec);
    }
    if (g.kind != 1) continue;
    const int se = g.supel;
    const int sidx = olc_supl_index(t, se);
    if (sidx == 0) {
      mb.set(2, " ***ERROR found in ELEM_REC ");
      mb.set(3, "    superelement not found ", olc_i(6, se));
      mb.set(4, "    please contact program responsible");
      ERROR_STOP(4);
    }
    const int count = std::clamp(g.count, 0, GsecRec::MAX_ELEMS);
    for (int j = 0; j < count; ++j) {
      const int internal = g.internal[static_cast<std::size_t>(j)];
      // An element that another section stored already keeps its record; the section's
      // remaining elements still get theirs.
      if (t.elm_rec.get(sidx, internal) != 0) continue;
      ++e;
      t.elm_rec.set(sidx, internal, static_cast<int>(first + e - 1));
      const FeElement el = src.element(se, internal);
      int st = 0;
      uint32_t* w = block.next(st);
      if (st != 0) write_stop(st);
      OlcWords<ELEM_REC_WORDS> r;
      r.set_wi(1, se);
      r.set_wi(2, internal);
      r.set_wi(3, el.external);
      r.set_wi(4, el.type);
      r.set_wi(5, g.value[static_cast<std::size_t>(j)]);
      auto& marks = g_nod_olc[static_cast<std::size_t>(sidx - 1)];
      const int nn = std::clamp(el.node_count, 0, 20);
      for (int q = 0; q < nn; ++q) {
        const int node = el.nodes[static_cast<std::size_t>(q)];
        if (node >= 1) {
          if (static_cast<std::size_t>(node) >= marks.size())
            marks.resize(std::max<std::size_t>(static_cast<std::size_t>(node) + 1,
                                               static_cast<std::size_t>(src.max_nodes()) + 1),
                         0);
          marks[static_cast<std::size_t>(node)] = 1;
        }
        r.set_wi(6 + q, src.node_external(se, node));
      }
      std::copy(r.w.begin(), r.w.end(), w);
    }
  }
  if (const int st = block.flush(); st != 0) write_stop(st);
  // GSEC_REC and FOLC hold the last section, as after a pass that reads every section.
  if (made && sections >= 1) GET_GSEC_SEC(sections, "ELEM_CRE_1");
  t.head.set(10, e);
  s.total_elements = e;
}

void NODE_OLC() {
  OlcState& s = olc();
  OlcModelSource& src = olc_model_source();
  OlcFileTables& t = olc_open_tables();
  const int k = t.head.columns();
  const int rows = t.head.loads();
  const long long first = olc_first_node_record(t.head);
  const float to_m = src.length_factor() * 0.001f;
  // The node records are written anew; NODE_IND keeps their words again.
  std::vector<uint32_t>().swap(t.kept.nodes);
  s.dolc.assign(6u * k, 0.0f);
  // A file being made keeps the heads of its node records for NODE_IND.
  OlcMaking& mk = s.making;
  bool made = mk.on(&t);
  if (made) {
    mk.node_first = first;
    mk.node_heads.clear();
  }
  int n = 0, largest = 0;
  MessBuf& mb = mess_buf();
  RecordBlock block(first, NODE_FIXED_WORDS + 6 * k);
  auto write_stop = [&](int st) {
    mb.set(2, " ***ERROR found when in NODE_OLC, write node data");
    mb.set(3, "    FORTRAN status variable IOSTAT : ", olc_i(6, st));
    mb.set(4, "    please contact program responsible");
    ERROR_STOP(4);
  };
  for (std::size_t i = 0; i < t.supl.size() && i < g_nod_olc.size(); ++i) {
    const int se = t.supl[i];
    const auto& marks = g_nod_olc[i];
    const int nn = src.node_count(se);
    for (int q = 1; q <= nn; ++q) {
      if (static_cast<std::size_t>(q) >= marks.size() || !marks[static_cast<std::size_t>(q)]) continue;
      ++n;
      const int ext = src.node_external(se, q);
      largest = std::max(largest, ext);
      const std::array<float, 3> x = src.node_coords(se, q);
      std::fill(s.dolc.begin(), s.dolc.end(), 0.0f);
      for (int r = 1; r <= rows; ++r) {
        std::array<float, 12> v{};
        src.node_displacements(se, t.lcno_at(r, 1), t.lcno_at(r, 2), q, v);
        const int col = t.lcno_at(r, 5);
        for (int c = 0; c < 6; ++c) s.dolc[static_cast<std::size_t>((col - 1) * 6 + c)] = v[static_cast<std::size_t>(c)];
        if (t.lcno_at(r, 4) > 0)
          for (int c = 0; c < 6; ++c) s.dolc[static_cast<std::size_t>(col * 6 + c)] = v[static_cast<std::size_t>(6 + c)];
      }
      OlcWords<NODE_FIXED_WORDS> head;
      head.set_wi(1, se);
      head.set_wi(2, q);
      head.set_wi(3, ext);
      head.set_wi(4, 6);
      for (int c = 0; c < 3; ++c) head.set_wf(5 + c, x[static_cast<std::size_t>(c)] * to_m);
      if (made) {
        try {
          mk.node_heads.insert(mk.node_heads.end(), head.w.begin(), head.w.end());
        } catch (const std::bad_alloc&) {
          // Then NODE_IND reads the records.
          made = false;
          std::vector<uint32_t>().swap(mk.node_heads);
        }
      }
      int st = 0;
      uint32_t* w = block.next(st);
      if (st != 0) write_stop(st);
      std::memcpy(w, head.w.data(), 4 * NODE_FIXED_WORDS);
      if (k > 0) std::memcpy(w + NODE_FIXED_WORDS, s.dolc.data(), 24u * k);
    }
  }
  if (const int st = block.flush(); st != 0) write_stop(st);
  t.head.set(8, largest);
  t.head.set(11, n);
  s.total_nodes = n;
  g_nod_olc.clear();
}

void ELEM_REC_BUILD(OlcFileTables& t, std::string_view name) {
  const int e = t.head.elements();
  const long long first = olc_first_element_record(t.head);
  const auto pos = supl_map(t);
  std::vector<uint32_t>().swap(t.kept.elems);
  std::vector<uint32_t> kept;
  bool keep = room_for_kept(kept, e, ELEM_REC_WORDS);
  std::vector<std::array<int32_t, 2>> keys(static_cast<std::size_t>(e));
  std::vector<int> largest(t.supl.size(), 0), counts(t.supl.size(), 0);
  MessBuf& mb = mess_buf();
  for (int j = 0; j < e; ++j) {
    auto& key = keys[static_cast<std::size_t>(j)];
    read_for_index(first + j, keep, kept, static_cast<std::size_t>(j) * ELEM_REC_WORDS, ELEM_REC_WORDS,
                   key.data(), 2, "ELEM_REC");
    auto it = pos.find(key[0]);
    if (it == pos.end()) {
      mb.set(2, " ***ERROR found in ELEM_REC ");
      mb.set(3, "    superelement not found ", olc_i(6, key[0]));
      mb.set(4, "    please contact program responsible");
      ERROR_STOP(4);
    }
    if (key[1] < 1) olc_damaged(name, "element record with internal element number :", key[1]);
    key[0] = it->second;
    largest[static_cast<std::size_t>(it->second - 1)] =
        std::max(largest[static_cast<std::size_t>(it->second - 1)], key[1]);
    ++counts[static_cast<std::size_t>(it->second - 1)];
  }
  t.elm_rec.reset(static_cast<int>(t.supl.size()));
  for (std::size_t i = 0; i < t.supl.size(); ++i)
    t.elm_rec.plan(static_cast<int>(i) + 1, largest[i], counts[i]);
  for (int j = 0; j < e; ++j)
    t.elm_rec.set(keys[static_cast<std::size_t>(j)][0], keys[static_cast<std::size_t>(j)][1],
                  static_cast<int>(first + j));
  t.kept.elem_first = first;
  t.kept.elems = std::move(kept);
}

void NODE_IND_BUILD(OlcFileTables& t, std::string_view name) {
  const int n = t.head.nodes();
  const int largest = t.head.max_node();
  const long long first = olc_first_node_record(t.head);
  const auto pos = supl_map(t);
  std::vector<uint32_t>().swap(t.kept.nodes);
  std::vector<uint32_t> kept;
  bool keep = room_for_kept(kept, n, NODE_FIXED_WORDS);
  std::vector<std::array<int32_t, 3>> keys(static_cast<std::size_t>(n));
  std::vector<int> counts(t.supl.size(), 0);
  // The node records of a file being made are the heads NODE_OLC kept: none is read back.
  const OlcMaking& mk = olc().making;
  const bool made = mk.on(&t) && mk.node_first == first && n >= 0 &&
                    mk.node_heads.size() == static_cast<std::size_t>(n) * NODE_FIXED_WORDS;
  if (made && keep) std::copy(mk.node_heads.begin(), mk.node_heads.end(), kept.begin());
  for (int j = 0; j < n; ++j) {
    auto& key = keys[static_cast<std::size_t>(j)];
    if (made)
      std::memcpy(key.data(), mk.node_heads.data() + static_cast<std::size_t>(j) * NODE_FIXED_WORDS, sizeof key);
    else
      read_for_index(first + j, keep, kept, static_cast<std::size_t>(j) * NODE_FIXED_WORDS, NODE_FIXED_WORDS,
                     key.data(), 3, "NODE_IND");
    auto it = pos.find(key[0]);
    if (it == pos.end()) {
      key[0] = 0;
      continue;
    }
    if (key[2] < 1 || key[2] > largest)
      olc_damaged(name, "node record with external node number :", key[2]);
    key[0] = it->second;
    ++counts[static_cast<std::size_t>(it->second - 1)];
  }
  t.node_ind.reset(static_cast<int>(t.supl.size()));
  for (std::size_t i = 0; i < t.supl.size(); ++i)
    t.node_ind.plan(static_cast<int>(i) + 1, largest, counts[i]);
  for (int j = 0; j < n; ++j)
    if (keys[static_cast<std::size_t>(j)][0] > 0)
      t.node_ind.set(keys[static_cast<std::size_t>(j)][0], keys[static_cast<std::size_t>(j)][2],
                     static_cast<int>(first + j));
  t.kept.node_first = first;
  t.kept.nodes = std::move(kept);
}

void NODE_IND() {
  NODE_IND_BUILD(olc_open_tables(), olc().cur_olc >= 1 && olc().cur_olc <= olc().n_olc
                                        ? olc().fn(olc().cur_olc).view()
                                        : std::string_view("OLC-file"));
}

void ELEM_REC() {
  ELEM_REC_BUILD(olc_open_tables(), olc().cur_olc >= 1 && olc().cur_olc <= olc().n_olc
                                        ? olc().fn(olc().cur_olc).view()
                                        : std::string_view("OLC-file"));
}

void ELEM_RET(int superelement, int element, std::array<int, 20>& nodes) {
  nodes.fill(0);
  OlcFileTables& t = olc_open_tables();
  const int sidx = olc_supl_index(t, superelement);
  if (sidx == 0) return;
  const int rec = t.elm_rec.get(sidx, element);
  if (const uint32_t* w = kept_words(t.kept.elems, t.kept.elem_first, ELEM_REC_WORDS, rec)) {
    std::memcpy(nodes.data(), w + 5, sizeof nodes);   // words 6 .. 25
    return;
  }
  OlcWords<ELEM_REC_WORDS> r;
  const int st = rec > 0 ? olc_read_words(OLC_UNIT, rec, r.w.data(), ELEM_REC_WORDS)
                         : plat::IOS_BAD_RECORD;
  if (st != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR found in ELEM_RET READ, REC= ", olc_i(6, rec));
    mb.set(3, "    FORTRAN status variable IOSTAT     ", olc_i(6, st));
    mb.set(4, "    FORTRAN file unit No.              ", olc_i(6, OLC_UNIT));
    mb.set(5, "    superelement id.                   ", olc_i(6, superelement));
    mb.set(6, "    internal element No.               ", olc_i(6, element));
    mb.set(7, "    please contact program responsible");
    ERROR_STOP(7);
  }
  for (int q = 0; q < 20; ++q) nodes[static_cast<std::size_t>(q)] = r.wi(6 + q);
}

void NODE_COR(int superelement, int node, std::array<float, 3>& xyz) {
  OlcFileTables& t = olc_open_tables();
  const int sidx = olc_supl_index(t, superelement);
  if (sidx == 0) return;
  const int rec = t.node_ind.get(sidx, node);
  if (const uint32_t* w = kept_words(t.kept.nodes, t.kept.node_first, NODE_FIXED_WORDS, rec)) {
    for (int c = 0; c < 3; ++c) std::memcpy(&xyz[static_cast<std::size_t>(c)], w + 4 + c, 4);
    return;
  }
  OlcWords<NODE_FIXED_WORDS> r;
  read_rec_or_stop(OLC_UNIT, rec, r.w.data(), 4 * NODE_FIXED_WORDS, "    called from subr. NODE_COR");
  for (int c = 0; c < 3; ++c) xyz[static_cast<std::size_t>(c)] = r.wf(5 + c);
}

void NODE_DIS(int superelement, int node, int& count) {
  count = 0;
  OlcState& s = olc();
  const OlcFileTables& t = olc_open_tables();
  const int sidx = olc_supl_index(t, superelement);
  if (sidx == 0 || node < 1 || node > t.head.max_node()) return;
  const int rec = t.node_ind.get(sidx, node);
  if (rec == 0) return;
  const int k = t.head.columns();
  std::vector<uint32_t>& buf = s.io;
  const std::size_t words = static_cast<std::size_t>(NODE_FIXED_WORDS + 6 * k);
  if (buf.size() < words) buf.resize(words);
  read_rec_or_stop(OLC_UNIT, rec, buf.data(), 4 * words, "NODE_DIS");
  count = static_cast<int>(buf[3]);
  if (s.dolc.size() < 6u * k) s.dolc.assign(6u * k, 0.0f);
  if (k > 0) std::memcpy(s.dolc.data(), buf.data() + NODE_FIXED_WORDS, 24u * k);
}

}  // namespace ktr
