// The shared frame of the hexahedron's load, force and strain kernels (see ihex_frame.h).
#include "program/elements/ihex_frame.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/edit.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/elements/ihex.h"
#include "program/elements/ihex_rloa.h"
#include "program/elements/ihex_sections.h"
#include "program/elements/ihex_tables.h"
#include "program/materials/cmpnl.h"
#include "program/materials/telay.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/vector_utils.h"
#include "program/common/rlay_sec.h"
#include "program/femodel/eltab.h"
#include "program/femodel/ihex_solver_services.h"

namespace ktr::ihex {

Kernel::Kernel(std::string_view n) : name(n), loc("    subr. ") {
  loc += n;
  loc.resize(80, ' ');
}

bool stages_defined() { return !STEPCS_SETS().empty(); }

std::string_view stage_word(int is, const Kernel& k) {
  if (is <= 0) return "DEC";
  return trim_right(stage_type_of(is, k.name));
}

float stage_temperature(int is, const Kernel& k) {
  stage_type_of(is, k.name);   // the stage index is checked there
  return STEPCS_SETS()[static_cast<size_t>(is - 1)].word_f(68);
}

void read_element_geometry(const Kernel& k, int iel, bool want_u, ElementData& d) {
  d.iel = iel;
  read_rec_or_stop(NLI_GELMT, iel, d.rec, sizeof d.rec, k.loc);
  gather(d.rec, k.name, iel, d.x, want_u ? d.u : nullptr);
}

namespace {

// An element's records of one unit held over a sweep: a window of consecutive records (record n
// of element n), read in one transfer from the first record asked for that it does not hold.
// The callers sweep their elements in ascending order, so a sweep reads the file a window at a
// time.
template <int Words, int Max>
struct RecordWindow {
  int first = 0, count = 0;
  std::uint32_t rec[Max][Words];
  void drop() { first = count = 0; }
  // Record iel (bytes of it, the whole record) into out from the window, the window read from
  // iel on when it does not hold it; false when it cannot: the unit's records are not of Words
  // words, iel lies past the file's end or the transfer fails. The caller's own read then takes
  // the record and its stop.
  bool take(int unit, int iel, void* out, std::size_t bytes) {
    if (bytes != sizeof rec[0]) return false;
    const std::uint32_t* r = record(unit, iel);
    if (r == nullptr) return false;
    std::memcpy(out, r, bytes);
    return true;
  }
  // Record iel where the window holds it (read as take reads it), or null when it cannot.
  const std::uint32_t* record(int unit, int iel) {
    if (iel < 1) return nullptr;
    if (iel < first || iel >= first + count) {
      drop();
      if (plat::unit_recl_words(unit) != Words) return nullptr;
      std::size_t n = 0;
      if (plat::unit_read_recs_upto(unit, iel, rec, Max, n) != 0 || n == 0) return nullptr;
      first = iel;
      count = static_cast<int>(n);
    }
    return rec[iel - first];
  }
};

// The element records held while sections are held: GELMT.NLI (unit 45) and the stage records
// of units 74 and 75; and the free strains of the sections (INIST.NLI, record m of section m),
// whose sections the elements of a sweep mostly take in ascending order too.
struct HeldElements {
  bool on = false;
  RecordWindow<24, kHeldElementRecords> gelmt;
  RecordWindow<60, kHeldElementRecords> eldis;
  RecordWindow<720, kHeldElementRecords / 8> layers;
  RecordWindow<INIST_WORDS, kHeldFreeStrainRecords> inist;
  void drop() {
    gelmt.drop();
    eldis.drop();
    layers.drop();
    inist.drop();
  }
};
// The thread's own: a helper thread of the solver's element loops holds nothing (its kernels
// read their records by themselves), the run's thread what it holds.
HeldElements& held_elements() {
  thread_local plat::ThreadOwn<HeldElements> h;
  return h.get();
}

// Record iel of unit into buf, from the held window w when held and holding is on.
template <class W>
void element_record(const Kernel& k, bool held, W& w, int unit, int iel, void* buf, std::size_t bytes) {
  if (held && held_elements().on && w.take(unit, iel, buf, bytes)) return;
  read_rec_or_stop(unit, iel, buf, bytes, k.loc);
}

}  // namespace

void read_element_data(const Kernel& k, int iel, bool want_u, ElementData& d, bool held) {
  d.iel = iel;
  HeldElements& h = held_elements();
  if (stages_defined()) {
    float r[60];
    element_record(k, held, h.eldis, ELDIS_TOT_UNIT, iel, r, sizeof r);
    for (int i = 0; i < 60; ++i) d.u0[i] = r[i];
    StressLayers& st = STRE_LAY();
    element_record(k, held, h.layers, STRE_LAY_TOT_UNIT, iel, st.data(), sizeof(float) * st.size());
  } else {
    std::memset(d.u0, 0, sizeof d.u0);
  }
  element_record(k, held, h.gelmt, NLI_GELMT, iel, d.rec, sizeof d.rec);
  gather(d.rec, k.name, iel, d.x, want_u ? d.u : nullptr);
  if (!want_u) std::memset(d.u, 0, sizeof d.u);
}

void current_section(const Kernel& k, int m) {
  IhexSectionSource& src = ihex_section_source();
  src.design_section(m, k.loc);
  const SectionCurRecord& s = SECTION_CUR();
  const std::string part(s.part());
  src.olc_section(part, s.f_section(), s.h_section(), k.name);
}

void current_stage_section(const Kernel& k, int m) {
  IhexSectionSource& src = ihex_section_source();
  src.design_section(m, k.loc);
  const std::string part(SECTION_CUR().part());
  const int f = SECTION_CUR().f_section(), h = SECTION_CUR().h_section();
  src.step_section(part, f, h, k.loc);
  src.olc_section(part, f, h, k.name);
}

void current_shell_section(const Kernel& k, int m, bool layers) {
  IhexSectionSource& src = ihex_section_source();
  if (layers) src.design_section(m, k.loc);
  src.olc_section_number(m, k.loc);
  const GsecRec& g = olc().gsec;
  const std::string part(g.part());
  src.step_section(part, g.wi(GsecRec::FSEC), g.wi(GsecRec::HSEC), k.loc);
}

[[noreturn]] void section_stop(std::string_view routine, std::string_view what, long long value,
                               int nsec, int iel) {
  const GsecRec& g = olc().gsec;
  auto& mb = mess_buf();
  mb.set(2, "***ERROR met in subroutine ", routine);
  mb.set(3, label_int(what, 8, value));
  std::string where = "   section part " + std::string(trim_right(g.part()));
  where += label_int("  F-section", 6, g.wi(GsecRec::FSEC)) + label_int("  H-section", 6, g.wi(GsecRec::HSEC));
  if (nsec > 0) where += label_int("  design section No.", 7, nsec);
  mb.set(4, where);
  mb.set(5, iel > 0 ? label_int("   element No.", 8, iel) : std::string("   "));
  mb.set(6, "   the section record does not fit the elements of its stack ");
  ERROR_STOP(6);
}

bool stack_of_current(SectionStack& st, bool keep) {
  const GsecRec& g = olc().gsec;
  const SectionCurRecord& s = SECTION_CUR();
  st.ne = g.wi(GsecRec::NELEM);
  // The slots of the stack's elements; a stack outside 1 to 10 elements stops at the crossing,
  // which reads no slot of it.
  const int ne = std::clamp(st.ne, 0, GsecRec::MAX_ELEMS);
  for (int p = 1; p <= ne; ++p) {
    const size_t i = static_cast<size_t>(p - 1);
    st.elem[i] = g.wi(GsecRec::ELEM_INT + p - 1);
    st.n[i] = g.wi(33 + 2 * p);
    st.o[i] = g.wi(34 + 2 * p);
    st.z1[i] = g.wf(53 + 2 * p);
    st.z2[i] = g.wf(54 + 2 * p);
    st.a[i] = g.wi(45 + 46 * p);
    st.b[i] = g.wi(68 + 46 * p);
  }
  st.q = g.wi(88);
  st.t = g.wf(1481);
  float e[3][3];
  for (int a = 0; a < 3; ++a) {
    const auto v = g.axis(a + 1);
    for (int r = 0; r < 3; ++r) e[a][r] = v[static_cast<size_t>(r)];
  }
  // The same bits of the axes give the same TMAT6.
  const bool same = keep && std::memcmp(e, st.e, sizeof e) == 0;
  if (!same) {
    std::memcpy(st.e, e, sizeof e);
    float tf[36];
    TMAT6(st.e[0], st.e[1], st.e[2], tf);
    for (int i = 0; i < 36; ++i) st.ts[i] = tf[i];
  }
  st.c1 = s.word_f(SectionCurRecord::kRelayValues);
  st.c2 = s.word_f(SectionCurRecord::kRelayValues + 1);
  st.cmpnl = s.cmpnl_set();
  return same;
}

void take_crossing(const Kernel& k, int iel, int m, bool need_q, Crossing& c) {
  SectionStack st;
  stack_of_current(st);
  take_crossing(k, iel, m, need_q, st, c);
}

void take_crossing(const Kernel& k, int iel, int m, bool need_q, const SectionStack& st, Crossing& c) {
  c.m = m;
  c.p = nl_elm(iel, 9, k.name);
  const int ne = st.ne;
  if (ne < 1 || ne > GsecRec::MAX_ELEMS)
    section_stop(k.name, "   elements on the section line outside 1 to 10:", ne, m, iel);
  if (c.p < 1 || c.p > ne)
    section_stop(k.name, "   element position in the section's stack outside 1 to n_e:", c.p, m, iel);
  const int p = c.p;
  const size_t i = static_cast<size_t>(p - 1);
  if (st.elem[i] != iel)
    section_stop(k.name, "   another element at the element's position in the stack:", st.elem[i], m, iel);
  c.n = st.n[i];
  c.o = st.o[i];
  c.z1 = st.z1[i];
  c.z2 = st.z2[i];
  c.a = st.a[i];
  c.b = st.b[i];
  c.q = st.q;
  c.t = st.t;
  if (c.n < 0 || c.n > 10) section_stop(k.name, "   concrete points of the element outside 0 to 10:", c.n, m, iel);
  if (c.o < 0 || c.o + c.n > 100)
    section_stop(k.name, "   concrete points of the section (offset + points) above 100:", c.o + c.n, m, iel);
  if (!gauss_edge(c.a, c.b))
    section_stop(k.name, "   Gauss points of the section line not an edge:", 10LL * c.a + c.b, m, iel);
  if (need_q && (c.q < 1 || c.q > 4))
    section_stop(k.name, "   position number of the section outside 1 to 4:", c.q, m, iel);
  c.zm = (c.z1 + c.z2) / 2.0f;
  c.h = c.z2 - c.z1;
  if (!(c.h > 0.0f) || !std::isfinite(c.h))
    section_stop(k.name, "   element depth z2 - z1 not positive, element position:", p, m, iel);
  if (!(c.t > 0.0f) || !std::isfinite(c.t))
    section_stop(k.name, "   section thickness not positive, element position:", p, m, iel);
  c.top = c.z2;
  for (int j = 0; j < ne; ++j) c.top = std::max(c.top, st.z2[j]);
  for (int a = 0; a < 3; ++a)
    for (int r = 0; r < 3; ++r) c.e[a][r] = st.e[a][r];
  std::memcpy(c.ts, st.ts, sizeof c.ts);
  c.c1 = st.c1;
  c.c2 = st.c2;
  c.cmpnl = st.cmpnl;
}

void check_layer_counts(const Kernel& k, int iel, int m) {
  const int nr = RLAY_SEC().count, nt = TLAY_SEC().count;
  if (nr > 30) section_stop(k.name, "   rebar layers of the section above 30:", nr, m, iel);
  if (nt > 30) section_stop(k.name, "   tendon layers of the section above 30:", nt, m, iel);
}

void begin_section(const Kernel& k, int iel, int m, bool stage, bool free_strains, bool need_q,
                   float fs[160], Crossing& c) {
  if (stage) current_stage_section(k, m);
  else current_section(k, m);
  check_layer_counts(k, iel, m);
  if (free_strains) read_free_strains(k, m, false, fs);
  take_crossing(k, iel, m, need_q, c);
}

namespace {

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The values of free-strain record rec that the section's elements and layers read, into fs:
// the concrete points' up to the largest offset + points of the stack's slots, then nr rebar
// and nt tendon layers' (the crossings and the layer counts are checked where they are taken).
void copy_used_free_strains(const void* rec, const SectionStack& st, int nr, int nt, float fs[160]) {
  const int ne = std::clamp(st.ne, 0, GsecRec::MAX_ELEMS);
  long long points = 0;
  for (int i = 0; i < ne; ++i) points = std::max(points, static_cast<long long>(st.o[i]) + st.n[i]);
  const char* r = static_cast<const char*>(rec);
  auto part = [&](int from, long long count, int room) {
    const std::size_t n = static_cast<std::size_t>(std::clamp<long long>(count, 0, room));
    std::memcpy(fs + from, r + sizeof(float) * static_cast<std::size_t>(from), sizeof(float) * n);
  };
  part(0, points, 100);
  part(100, nr, 30);
  part(130, nt, 30);
}

}  // namespace

void take_section(const Kernel& k, int iel, int m, int is, bool free_strains, HeldSection& hs,
                  const float* pre) {
  if (is > 0) current_stage_section(k, m);
  else current_section(k, m);
  check_layer_counts(k, iel, m);
  // A slot that holds a complete section keeps what depends only on the section's axes and a
  // layer's direction where the new records give the same bits: the axes' TMAT6 and the frames
  // of the layers at the same places.
  const bool had = hs.m != 0;
  const int had_lay = had ? hs.nlay : 0;
  hs.m = 0;   // taken only once complete
  hs.source = &ihex_section_source();
  hs.is = is;
  hs.fs_read = free_strains;
  hs.cur = SECTION_CUR();
  const bool same_axes = stack_of_current(hs.stack, had);
  int n = 0;
  // Layer n of the new records, its frame kept when the slot's layer n had the same axes and
  // direction.
  auto put = [&](bool tendon, int j, float d1, float d2, float tanb) -> HeldLayer& {
    HeldLayer& l = hs.lay[n];
    const bool keep = same_axes && n < had_lay && l.framed && same_bits(l.d1, d1) && same_bits(l.d2, d2) &&
                      same_bits(l.tanb, tanb);
    // Every field set anew but the frame, which is formed at its first use unless kept.
    l.tendon = tendon;
    l.j = j;
    l.a = l.z = 0.0f;
    l.set = l.w4 = 0;
    l.ep = 0.0f;
    l.d1 = d1;
    l.d2 = d2;
    l.tanb = tanb;
    l.framed = keep;
    ++n;
    return l;
  };
  const RlaySec& rl = RLAY_SEC();
  for (int j = 0; j < rl.count; ++j) {
    const RlayRec& r = rl.rec[static_cast<size_t>(j)];
    HeldLayer& l = put(false, j, r.word_f(13), r.word_f(14), r.word_f(15));
    l.a = r.word_f(10);
    l.z = r.word_f(RlayRec::kX3);
    l.set = r.word_i(RlayRec::kMaterial);
  }
  const TlaySec& tl = TLAY_SEC();
  for (int j = 0; j < tl.count; ++j) {
    const TlayRec& r = tl.rec[static_cast<size_t>(j)];
    HeldLayer& l = put(true, j, r.word_f(TlayRec::C), r.word_f(TlayRec::S), r.word_f(TlayRec::TB));
    l.a = r.word_f(TlayRec::AREA);
    l.z = r.word_f(TlayRec::X3);
    l.set = r.word_i(TlayRec::MAT);
    l.w4 = r.word_i(TlayRec::ZERO);
    l.ep = r.word_f(TlayRec::EP0);
  }
  hs.nlay = n;
  if (free_strains) {
    // The values read of the record from the block read before, or the window held over the
    // sweep; else the whole record by itself.
    HeldElements& he = held_elements();
    const void* rec = pre;
    if (rec == nullptr && he.on) rec = he.inist.record(NLI_INIST, m);
    if (rec != nullptr) copy_used_free_strains(rec, hs.stack, rl.count, tl.count, hs.fs);
    else read_free_strains(k, m, false, hs.fs);
  }
  hs.m = m;
}

namespace {

struct Held {
  bool on = false;
  HeldSection slot[kHeldSlots];
};
Held& held() {
  thread_local plat::ThreadOwn<Held> h;   // the thread's own, as held_elements()
  return h.get();
}

}  // namespace

namespace {

// The held copy of section m for stage index is, or null.
HeldSection* held_copy(int m, int is, bool free_strains) {
  Held& h = held();
  if (!h.on) return nullptr;
  HeldSection& s = h.slot[static_cast<unsigned>(m) % kHeldSlots];
  if (s.m == m && m != 0 && s.source == &ihex_section_source() && s.is == is && (s.fs_read || !free_strains))
    return &s;
  return nullptr;
}

}  // namespace

HeldSection& section_for(const Kernel& k, int iel, int m, int is, bool free_strains, HeldSection& local,
                         const FreeStrainBlock* pre) {
  Held& h = held();
  const float* fs = pre != nullptr && free_strains ? pre->of(m) : nullptr;
  if (!h.on) {
    take_section(k, iel, m, is, free_strains, local, fs);
    return local;
  }
  if (HeldSection* s = held_copy(m, is, free_strains)) {
    SECTION_CUR() = s->cur;
    return *s;
  }
  HeldSection& s = h.slot[static_cast<unsigned>(m) % kHeldSlots];
  take_section(k, iel, m, is, free_strains, s, fs);
  return s;
}

HeldSection& section_of_call(const Kernel& k, int iel, const int* ms, int i, int is, bool free_strains,
                             HeldSection& local, const FreeStrainBlock* pre) {
  const int m = ms[i];
  const unsigned slot = static_cast<unsigned>(m) % kHeldSlots;
  for (int j = 0; held().on && j < i; ++j)
    if (ms[j] != m && static_cast<unsigned>(ms[j]) % kHeldSlots == slot) {
      take_section(k, iel, m, is, free_strains, local, pre != nullptr && free_strains ? pre->of(m) : nullptr);
      return local;
    }
  return section_for(k, iel, m, is, free_strains, local, pre);
}

void read_free_strain_block(const int* ms, int n, int is, FreeStrainBlock& b) {
  b.first = b.count = 0;
  // While held, the sections' records come from the window of them held over the sweep.
  if (held_elements().on) return;
  int lo = 0, hi = 0, taken = 0;
  for (int i = 0; i < n; ++i) {
    const int m = ms[i];
    if (m < 1) return;   // left to the section's own read and its stop
    if (held_copy(m, is, true) != nullptr) continue;
    lo = taken == 0 || m < lo ? m : lo;
    hi = taken == 0 || m > hi ? m : hi;
    ++taken;
  }
  if (taken < 2 || hi - lo >= FreeStrainBlock::kMax) return;
  if (plat::unit_recl_words(NLI_INIST) != INIST_WORDS) return;
  const int count = hi - lo + 1;
  if (plat::unit_read_recs(NLI_INIST, lo, b.fs, static_cast<std::size_t>(count)) != 0) return;
  b.first = lo;
  b.count = count;
}

void hold_sections(bool on) {
  Held& h = held();
  h.on = on;
  for (HeldSection& s : h.slot) {
    s.m = 0;
    s.source = nullptr;
  }
  HeldElements& e = held_elements();
  e.on = on;
  e.drop();
}

std::size_t held_bytes() { return sizeof(Held) + sizeof(HeldElements); }

void place(const Crossing& c, float z, double xi[3]) {
  float wa, wb;
  edge_weights(c, z, wa, wb);
  IHEX_EDGE_PNT(c.a, c.b, wa, wb, xi);
}

void det_j_stop(const Kernel& k, int iel, double detj, std::string_view where) {
  auto& mb = mess_buf();
  mb.set(2, "***ERROR met in subroutine ", k.name);
  mb.set(3, label_int("   internal element No.", 8, iel));
  mb.set(4, (plat::Line() << plat::A("   Jacobian determinant not positive at ") << plat::A(where)
                          << plat::A(":  ") << plat::E(12, 3, detj)).str());
  mb.set(5, "   the element is folded or degenerate ");
  ERROR_STOP(5);
}

namespace {

// The tables of the twelve edges, by the pair of Gauss points (lower first).
struct LineTables {
  LineTable t[9][9];
  LineTables() {
    for (int a = 1; a <= 8; ++a)
      for (int b = a + 1; b <= 8; ++b) {
        if (!gauss_edge(a, b)) continue;
        LineTable& lt = t[a][b];
        double pa[3], pb[3];
        IHEX_EDGE_PNT(a, b, 1.0f, 0.0f, pa);
        IHEX_EDGE_PNT(a, b, 0.0f, 1.0f, pb);
        for (int c = 0; c < 3; ++c)
          if (pa[c] != pb[c]) lt.axis = c;
        // The quadratic through the derivatives at t = -1, 0, 1.
        double v[3][3][20];
        for (int s = 0; s < 3; ++s) {
          double p[3] = {pa[0], pa[1], pa[2]};
          p[lt.axis] = double(s - 1);
          shape_derivatives(p, v[s][0], v[s][1], v[s][2]);
        }
        for (int c = 0; c < 3; ++c)
          for (int k = 0; k < 20; ++k) {
            const double m = v[0][c][k], z = v[1][c][k], q = v[2][c][k];
            lt.d[0][c][k] = z;
            lt.d[1][c][k] = 0.5 * (q - m);
            lt.d[2][c][k] = 0.5 * (q + m) - z;
            for (int pw = 0; pw < 3; ++pw) lt.dt[k][3 * pw + c] = lt.d[pw][c][k];
          }
      }
  }
};

}  // namespace

const LineTable& line_table(int a, int b) {
  static const LineTables tables;
  const int lo = a < b ? a : b, hi = a < b ? b : a;
  return tables.t[lo][hi];
}

void GaussLine::derivatives(double t, double n[3][20]) const {
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 20; ++k) n[c][k] = tab_.d[0][c][k] + t * (tab_.d[1][c][k] + t * tab_.d[2][c][k]);
}

template <int N>
void GaussLine::strains_by_points(const PointLanes<N>& b, const double u[60], double eps[6][N]) {
  for (int p = 0; p < N; ++p) {
    Point pt;
    b.get(this, p < b.n ? p : b.n - 1, pt);
    double e[6];
    strain_at(pt, u, e);
    for (int r = 0; r < 6; ++r) eps[r][p] = e[r];
  }
}

template <int N>
void GaussLine::add_by_points(const PointLanes<N>& b, const double sig[6][N], const double w[N], const bool on[N],
                              double f[60]) {
  for (int p = 0; p < b.n; ++p) {
    if (!on[p]) continue;
    Point pt;
    b.get(this, p, pt);
    const double sp[6] = {sig[0][p], sig[1][p], sig[2][p], sig[3][p], sig[4][p], sig[5][p]};
    add(pt, sp, w[p], f);
  }
}

template void GaussLine::strains_by_points(const PointBatch&, const double[60], double[6][PointBatch::kMax]);
template void GaussLine::strains_by_points(const LineBatch&, const double[60], double[6][LineBatch::kMax]);
template void GaussLine::add_by_points(const PointBatch&, const double[6][PointBatch::kMax],
                                       const double[PointBatch::kMax], const bool[PointBatch::kMax], double[60]);
template void GaussLine::add_by_points(const LineBatch&, const double[6][LineBatch::kMax], const double[LineBatch::kMax],
                                       const bool[LineBatch::kMax], double[60]);

void GaussLine::natural_gradient(double t, const double u[60], double h[9]) const {
  double n[3][20];
  derivatives(t, n);
  for (int v = 0; v < 9; ++v) h[v] = 0.0;
  for (int k = 0; k < 20; ++k)
    for (int a = 0; a < 3; ++a)
      for (int c = 0; c < 3; ++c) h[3 * a + c] += u[3 * k + a] * n[c][k];
}

void GaussLine::add_at_point(double t, const double mm[9], double f[60]) const {
  double n[3][20];
  derivatives(t, n);
  for (int k = 0; k < 20; ++k)
    for (int a = 0; a < 3; ++a)
      f[by_components_ ? 20 * a + k : 3 * k + a] += mm[3 * a] * n[0][k] + mm[3 * a + 1] * n[1][k] + mm[3 * a + 2] * n[2][k];
}

namespace {

// Row 1 of TMAT6(r1, r2, r3), as TMAT6 forms it: the strain along r1.
void first_row(const float r1[3], LayerFrame& f) {
  const float v[6] = {r1[0] * r1[0], r1[1] * r1[1], r1[2] * r1[2], r1[0] * r1[1], r1[0] * r1[2], r1[1] * r1[2]};
  for (int j = 0; j < 6; ++j) f.r[j] = v[j];
}

}  // namespace

void layer_frame(const Crossing& c, float d1, float d2, float tanb, LayerFrame& f) {
  const double cd = 1.0 / std::sqrt(1.0 + double(tanb) * double(tanb));
  const float cs = float(cd), sn = float(double(tanb) * cd);
  float r1[3];
  for (int i = 0; i < 3; ++i) {
    const float u = d1 * c.e[0][i] + d2 * c.e[1][i];
    r1[i] = cs * u + sn * c.e[2][i];
  }
  first_row(r1, f);
}

LayerFrame section_direction(float d1, float d2, float tanb) {
  const double cd = 1.0 / std::sqrt(1.0 + double(tanb) * double(tanb));
  const float cs = float(cd), sn = float(double(tanb) * cd);
  const float r1[3] = {cs * d1, cs * d2, sn};
  LayerFrame f;
  first_row(r1, f);
  return f;
}

void check_finite(const Kernel& k, int iel, const double f[60]) {
  // x - x is zero for a finite x and not a number otherwise: the 60 differences summed in two
  // lanes are zero when every entry is finite, which the usual vector is (then no entry is
  // looked at by itself).
  Lanes2 z = {0.0, 0.0};
  for (int i = 0; i < 60; i += 2) {
    Lanes2 x;
    std::memcpy(&x, f + i, sizeof x);
    z += x - x;
  }
  if (z[0] == 0.0 && z[1] == 0.0) return;
  for (int i = 0; i < 60; ++i) {
    if (std::isfinite(f[i])) continue;
    auto& mb = mess_buf();
    mb.set(2, "***ERROR met in subroutine ", k.name);
    mb.set(3, label_int("   internal element No.", 8, iel));
    mb.set(4, label_int("   the element's force vector is not a number at entry", 4, i + 1));
    mb.set(5, "   the element is folded or degenerate, or its data are not numbers ");
    ERROR_STOP(5);
  }
}

namespace {
thread_local KeptForce* t_kept = nullptr;
}  // namespace

void add_to_global(const Kernel& k, int iel, const int32_t rec[24], const double f[60], double sign,
                   bool stage_numbers, std::vector<double>& v) {
  KeptForce* const kept = t_kept;
  const long long rows = static_cast<long long>(v.size() / 3);
  const std::vector<int32_t>& snod = SNOD_STP();
  // The tables' and the vector's starts and sizes taken once (the adds into v could otherwise
  // change them as far as the compiler knows).
  const int32_t* sn = snod.data();
  const long long nsn = static_cast<long long>(snod.size());
  double* const v0 = v.data();
  for (int i = 0; i < 20; ++i) {
    long long m = rec[4 + i];
    if (stage_numbers) {
      if (m < 1 || m > nsn) data_stop(k.name, "   node No. outside the stage node table:", m, 0, iel);
      m = sn[m - 1];
    }
    if (m < 1 || m > rows) data_stop(k.name, "   equation node No. outside the load vector:", m, 0, iel);
    const double f0 = sign * f[3 * i], f1 = sign * f[3 * i + 1], f2 = sign * f[3 * i + 2];
    if (kept != nullptr) {
      kept->node[i] = static_cast<int32_t>(m);
      kept->f[3 * i] = f0;
      kept->f[3 * i + 1] = f1;
      kept->f[3 * i + 2] = f2;
      continue;
    }
    double* p = v0 + 3 * (m - 1);
    p[0] += f0;
    p[1] += f1;
    p[2] += f2;
  }
  if (kept != nullptr) {
    kept->set = true;
    kept->rows = rows;
  }
}

void concrete_law(const Kernel& k, int iel, int model, ConcreteLaw& law) {
  law.model = model;
  if (model == NL_BEARING) {
    law.bear = bearing(iel, k.name);
  } else if (model != NL_VARIABLE) {
    double e = 0.0, nu = 0.0;
    material(nl_elm(iel, 10, k.name), k.name, iel, e, nu);
    DMATR_ISO(e, nu, law.diso);
  }
}

void tangent_stress(int set, int zone, const double e0[6], double factor, const double el[6], double sl[6]) {
  Vec6 v0{};
  for (int r = 0; r < 6; ++r) v0[static_cast<size_t>(r)] = e0[r];
  Mat6 dm{};
  CMPNL_STF(set, 1, zone, v0, dm);
  for (int r = 0; r < 6; ++r) {
    double sum = 0.0;
    for (int q = 0; q < 6; ++q) sum += dm[static_cast<size_t>(r)][static_cast<size_t>(q)] * (factor * el[q]);
    sl[r] = sum;
  }
}

void assemble(const Kernel& k, int iel, const int32_t rec[24], const double f1[60], const double* f2,
              double sign, bool stage_numbers, std::vector<double>& v) {
  if (f2 == nullptr) {
    check_finite(k, iel, f1);
    add_to_global(k, iel, rec, f1, sign, stage_numbers, v);
    return;
  }
  double f[60];
  for (int i = 0; i < 60; ++i) f[i] = f1[i] + f2[i];
  check_finite(k, iel, f);
  add_to_global(k, iel, rec, f, sign, stage_numbers, v);
}

}  // namespace ktr::ihex

namespace ktr {

void bind_kept_force(KeptForce* f) { ihex::t_kept = f; }

void add_kept_force(const KeptForce& f, std::vector<double>& v) {
  if (!f.set || static_cast<long long>(v.size() / 3) != f.rows) return;
  double* const v0 = v.data();
  for (int i = 0; i < 20; ++i) {
    double* p = v0 + 3 * (f.node[i] - 1);
    p[0] += f.f[3 * i];
    p[1] += f.f[3 * i + 1];
    p[2] += f.f[3 * i + 2];
  }
}

}  // namespace ktr

namespace ktr::ihex {

void read_layer_records(const Kernel& k, int iel) {
  StressLayers& st = STRE_LAY();
  StressLayers& inc = STRE_LAY_CHG();
  CreepStates& cr = CSTR_LAY();
  read_rec_or_stop(STRE_LAY_TOT_UNIT, iel, st.data(), sizeof(float) * st.size(), k.loc);
  read_rec_or_stop(STRE_LAY_STP_UNIT, iel, inc.data(), sizeof(float) * inc.size(), k.loc);
  read_rec_or_stop(CSTR_LAY_UNIT, iel, cr.data(), sizeof(float) * cr.size(), k.loc);
}

void read_free_strains(const Kernel& k, int m, bool item1_only, float fs[160]) {
  read_rec_or_stop(NLI_INIST, m, fs, sizeof(float) * (item1_only ? 100 : INIST_WORDS), k.loc);
}

void elastic_stiffness(const Kernel& k, int iel, const double x[60], double e, double nu,
                       double kk[3600]) {
  double d[36];
  DMATR_ISO(e, nu, d);
  double det = 0.0;
  if (stiffness_iso(rule8(), x, d[6], d[21], kk, det) != 0) det_j_stop(k, iel, det, "a Gauss point");
}

void check_gauss_points(const Kernel& k, int iel, const double x[60]) {
  const RuleTable& rule = rule8();
  for (int g = 0; g < 8; ++g) {
    double aji[9];
    const double detj = jacobian_inverse(x, rule.d[static_cast<size_t>(g)][0].data(), rule.d[static_cast<size_t>(g)][1].data(),
                                         rule.d[static_cast<size_t>(g)][2].data(), aji);
    if (!(detj > 0.0)) det_j_stop(k, iel, detj);
  }
}

void times(const double kk[3600], const double u[60], double f[60]) {
  for (int i = 0; i < 60; ++i) f[i] = 0.0;
  for (int j = 0; j < 60; ++j) {
    const double uj = u[j];
    if (uj == 0.0) continue;
    const double* col = kk + 60 * j;
    for (int i = 0; i < 60; ++i) f[i] += col[i] * uj;
  }
}

}  // namespace ktr::ihex
