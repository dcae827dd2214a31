// TELAY: tendon layer files and the tendon layers of a section.
#include "program/materials/telay.h"
#include "program/common/walk_seal.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/materials/larea.h"
#include "program/materials/mat_stop.h"
#include "program/materials/reader_util.h"
#include "program/materials/rmp_common.h"
#include "program/materials/temat.h"
#include "program/materials/teloc.h"
#include "program/materials/tetyp.h"
#include "program/common/dec_olc.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/section_cur.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// One unit serves every TELAY file, so each path out of read_file after a successful open has to
// close it.
constexpr int kUnit = 29;
constexpr int kRecWords = 12;
constexpr float kRadPerDeg = 0.017453292f;

constexpr std::array<std::string_view, 13> kTelayHelp = {
    "",
    " TELAY data statement syntax :",
    " Purpose:  opens a file containing tendon layer data",
    "   OF=filename",
    " If the file is stored outside work directory give the path here",
    "   PRE=path:  relative or full path",
    "   the file will be copied to the work directory",
    "   obs ! directory names with spaces must be enclosed by \" \"",
    " Help text :",
    "   ?       : print a template line for TELAY data statement",
    "   ??      : print HELP text lines for TELAY data statement",
    " Example:",
    "   TELAY OF=TELAY.INP PRE=TEL-files\\model1",
};

// Both names outlive the statement and are blanked only by the INI action: a later statement with
// just OF= still takes the folder given earlier.
Item g_name;  // OF=
Item g_path;  // PRE=
// Layers of all files in reading order. The section index stores positions in this vector, so
// records may be appended, but removing or reordering them requires the index to be rebuilt.
std::vector<TelayRec> g_layers;
// Sum of the identity counts that the files state in record 1, not a count of distinct numbers
// across files.
int g_id_count = 0;
TlaySec g_tlay;
// The layers being made, swapped into the thread's current layers when the section has no
// error (each design thread makes its own).
thread_local TlaySec t_work;

// File layers by section: part name (8 characters as stored), F-section, H-section.
struct SectionKey {
  // Padded with blanks and without a terminating null; equality and hash both use all eight bytes.
  char part[8];
  int f, h;
  bool operator==(const SectionKey& o) const {
    return std::memcmp(part, o.part, 8) == 0 && f == o.f && h == o.h;
  }
};
struct SectionKeyHash {
  std::size_t operator()(const SectionKey& k) const {
    std::uint64_t p = 0;
    std::memcpy(&p, k.part, 8);
    // The casts through 32 unsigned bits keep a negative h from spreading its sign over the half
    // that holds f. For f=1 and h=2 the bracket is 0x0000000100000002.
    std::uint64_t x = p * 0x9E3779B97F4A7C15ull ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.f)) << 32 |
                                                   static_cast<std::uint32_t>(k.h));
    x ^= x >> 31;
    return static_cast<std::size_t>(x * 0xBF58476D1CE4E5B9ull);
  }
};
std::unordered_map<SectionKey, std::vector<int>, SectionKeyHash> g_by_section;
std::size_t g_indexed = 0;  // layers in the index

// Brings a name to the stored form: "AB" gets six blanks, and a name longer than eight characters
// is cut to eight, so such names match on their first eight only.
SectionKey key_of(std::string_view part, int f, int h) {
  SectionKey k{};
  std::memset(k.part, ' ', 8);
  std::memcpy(k.part, part.data(), std::min<std::size_t>(8, part.size()));
  k.f = f;
  k.h = h;
  return k;
}

// Indexes the layers added since the last call, then looks up the section. The positions come back
// in reading order. The reference stays valid when the map grows, but not after
// telay_clear_layers.
const std::vector<int>& file_layers_of(std::string_view part, int f, int h) {
  for (; g_indexed < g_layers.size(); ++g_indexed) {
    const TelayRec& r = g_layers[g_indexed];
    g_by_section[key_of(r.text(TelayRec::PA, 8), r.word_i(TelayRec::FS), r.word_i(TelayRec::HS))]
        .push_back(static_cast<int>(g_indexed));
  }
  // Gives a section without file layers something to refer to, without adding an empty entry to
  // the map.
  static const std::vector<int> none;
  const auto it = g_by_section.find(key_of(part, f, h));
  return it == g_by_section.end() ? none : it->second;
}

// A plain file name: no folder part, not "." or "..".
bool plain_name(std::string_view n) {
  if (n.empty() || n == "." || n == "..") return false;
  return n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos;
}

[[noreturn]] void read_fail(std::string_view name, int ios, long long rec) {
  std::vector<std::string> l = {" ***Error met during read of TELAY-file: " + std::string(name)};
  plat::Line s;
  s << plat::A("    error status No.                    : ") << plat::I(6, ios);
  l.push_back(s.str());
  if (rec > 0) {
    plat::Line r;
    r << plat::A("    file record  No.                    : ") << plat::I(8, rec);
    l.push_back(r.str());
  }
  l.emplace_back("    contact program responsible if necessary ");
  plat::unit_close(kUnit);
  materials_stop(l);
}

// Record 1 holds the two counts, record 2 the file name, record 3 version, date and responsible,
// and the layers follow from record 4. The layers are appended to those of earlier files, so
// reading the same file twice stores them twice.
void read_file(std::string_view name) {
  const int ios = OPEN_DA(kUnit, name, "UNFORMATTED", "OLD", kRecWords);
  if (ios != 0) {
    plat::Line s;
    s << plat::A("    error status No.                 : ") << plat::I(6, ios);
    materials_stop({" ***Error met when opening TELAY-file: " + std::string(name), s.str(),
                    "    contact program responsible if necessary "});
  }
  std::array<std::uint32_t, kRecWords> buf{};
  int st = plat::unit_read_rec(kUnit, 1, buf.data(), sizeof buf);
  if (st != 0) read_fail(name, st, 1);
  const int n_ids = std::bit_cast<int32_t>(buf[0]);
  const int n = std::bit_cast<int32_t>(buf[1]);
  char rec2[48], rec3[28];
  st = plat::unit_read_rec(kUnit, 2, rec2, sizeof rec2);
  if (st != 0) read_fail(name, st, 2);
  st = plat::unit_read_rec(kUnit, 3, rec3, sizeof rec3);
  if (st != 0) read_fail(name, st, 3);
  // The counts come from the file: check them against its size before they size the table.
  const std::int64_t recs = plat::unit_rec_count(kUnit);
  // Distinct identity numbers cannot outnumber the layers; the sum sizes the tendon tables.
  if (n < 0 || n_ids < 0 || n_ids > n || static_cast<std::int64_t>(n) > recs - 3) {
    plat::unit_close(kUnit);
    plat::Line l0, l1, l2;
    l0 << plat::A("    identity numbers given in record 1  : ") << plat::I(10, n_ids);
    l1 << plat::A("    layer records given in record 1     : ") << plat::I(10, n);
    l2 << plat::A("    layer records the file holds        : ") << plat::I(10, recs > 3 ? recs - 3 : 0);
    materials_stop({" ***Error met during read of TELAY-file: " + std::string(name), l0.str(), l1.str(),
                    l2.str(), "    contact program responsible if necessary "});
  }
  FileRow& row = file_row();
  row.blank();
  file_row_field(row.text1, FILE_TYPE_COL, FILE_TYPE_LEN, "TELAY data as input to Kestrun");
  file_row_field(row.text1, FILE_NAME_COL, FILE_NAME_LEN, std::string_view(rec2, 48));
  file_row_field(row.text1, FILE_VERS_COL, FILE_VERS_LEN, std::string_view(rec3, 8));
  file_row_field(row.text1, FILE_DATE_COL, FILE_DATE_LEN, std::string_view(rec3 + 8, 12));
  file_row_field(row.text1, FILE_RESP_COL, FILE_RESP_LEN, std::string_view(rec3 + 20, 8));
  FILST_ADD();
  // Remembered so that a read error can cut the vector back to the layers of earlier files.
  const std::size_t old = g_layers.size();
  try {
    g_layers.resize(old + static_cast<std::size_t>(n));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(12, old == 0 ? "TELAY_DMA" : "TELAY_DMA-2");
  }
  for (int i = 0; i < n; ++i) {
    st = plat::unit_read_rec(kUnit, 4 + i, buf.data(), sizeof buf);
    if (st != 0) {
      // Drops the whole new part, including slots not yet filled, before the error is reported.
      g_layers.resize(old);
      read_fail(name, st, 4 + i);
    }
    TelayRec& r = g_layers[old + static_cast<std::size_t>(i)];
    std::memcpy(r.w.data(), buf.data(), sizeof r.w);
  }
  // Added only after every layer has been read, so a failing file leaves the count as it was.
  g_id_count += n_ids;
  stat_counts().telay = g_id_count;
  // The records are in memory: free the unit for the next TELAY file.
  plat::unit_close(kUnit);
}

}  // namespace

namespace {
// Null means that the thread works on the run's own g_tlay.
thread_local TlaySec* t_tlay = nullptr;
}  // namespace

TlaySec& TLAY_SEC() {
  walk_seal_check("the tendon layers");
  return t_tlay ? *t_tlay : g_tlay;
}
// The pointer is kept, not owned: the object must outlive the binding, and null puts the thread
// back on the run's layers. Only the calling thread is affected.
void bind_tlay_sec(TlaySec* t) { t_tlay = t; }
const std::vector<TelayRec>& telay_layers() { return g_layers; }
int telay_id_count() { return g_id_count; }
// The index and its counter must go together with the layers. With a stale g_indexed, new layers
// would be skipped by file_layers_of, and old positions would point at the wrong records.
void telay_clear_layers() {
  g_layers.clear();
  g_by_section.clear();
  g_indexed = 0;
  g_id_count = 0;
  stat_counts().telay = 0;
}

// Needs no index work: the next look-up continues from g_indexed. The identity count is left
// alone.
void telay_append_layers(const std::vector<TelayRec>& layers) {
  g_layers.insert(g_layers.end(), layers.begin(), layers.end());
}

namespace {
constexpr matread::ControlItems kTelayControl{matread::IniMatch::prefix, matread::HelpMatch::exact,
                                         matread::PriMatch::none, "TELAY OF= PRE=", kTelayHelp};
}  // namespace

// Collects the names from all items first, so OF= and PRE= may come in either order, then copies
// the file if a folder is known and reads the local copy.
void TELAY_DMA(int count, Items& items, int /*len*/) {
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (it.is_blank() || it == "TELAY") continue;
    const auto ini = [] {
      g_name.blank();
      g_path.blank();
    };
    if (matread::control_item(it, k, kTelayControl, ini, [](int) {})) return;
    if (it.starts_with("OF=")) {
      const std::string_view n = trimmed(it.raw().substr(3));
      // The name is also the copy's target: it must stay inside the work folder.
      if (!plain_name(n)) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR in TELAY data statement, item : ", it.view());
        mb.set(3, "    OF= must be a plain file name (no folder part, no ..); give the folder with PRE=");
        ERROR_STOP(3);
      }
      g_name.assign(n);
    } else if (it.starts_with("PRE=")) {
      g_path.assign(STRIP_QUOTES(it.raw().substr(4)));
    } else {
      matread::syntax_stop(" ***ERROR in TELAY data statement syntax, item :", it);
    }
  }
  const std::string name = g_name.str();
  if (name.empty())
    materials_stop({" ***ERROR in TELAY data statement : no file name given (OF=)"});
  // PRE=TEL-files\model1 with OF=TELAY.INP becomes TEL-files/model1/TELAY.INP, which is copied to
  // TELAY.INP in the work directory.
  if (!g_path.is_blank()) {
    std::string full = g_path.str();
    for (char& c : full)
      if (c == '\\') c = '/';
    if (full.back() != '/') full.push_back('/');
    full += name;
    if (!plat::file_exists(full))
      materials_stop({" ***ERROR : TELAY Result File not found : " + full});
    const int rc = plat::copy_file(full, name);
    if (rc != 0)
      materials_stop({"***Error found when trying to copy : " + full + " to " + name,
                      "   found in subr. TELAY_DMA"});
  }
  read_file(name);
}

// Gives the number of records TELAY_CRE makes room for; it does not check that types or materials
// exist.
void TELAY_CNT(std::string_view part, int f, int h, int& count) {
  static std::vector<int> sets;
  teloc_applying(part, f, h, sets);
  count = static_cast<int>(sets.size()) + static_cast<int>(file_layers_of(part, f, h).size());
}

// Leaves id unchanged when a TELOC set has it and turns it into -1 otherwise. Layers from files
// are not searched.
void TELAY_CHE(int& id) {
  const SetTable<TelocRec>& t = teloc_table();
  for (int i = 1; i <= t.count(); ++i)
    if (t.set(i).word_i(TelocRec::ID) == id) return;
  id = -1;
}

// Brings both indexes up to date in one go; the key is irrelevant and the result is dropped. Until
// more layers are added, later look-ups find nothing left to index and only read the map.
void telay_index() {
  teloc_index();
  file_layers_of("", 0, 0);
}

// Builds the section's layers in t_work, TELOC layers first and file layers after them, and swaps
// them in at the end. An error that returns status -1 therefore leaves the thread's current layers
// untouched.
void TELAY_CRE(int& status) {
  status = 0;
  const SectionCurRecord& sec = SECTION_CUR();
  const std::string_view part = sec.part();
  const int f = sec.f_section(), h = sec.h_section();
  const float t = sec.thickness();
  thread_local std::vector<int> sets;
  teloc_applying(part, f, h, sets);
  const std::vector<int>& file = file_layers_of(part, f, h);
  TlaySec& work = t_work;
  // Old contents may remain in the slots, which is why each one is reset before it is filled.
  work.rec.resize(sets.size() + file.size());
  int n = 0;
  bool have_axes = false;
  std::array<float, 3> e1{}, e2{};
  for (int i : sets) {
    const TelocRec& loc = teloc_table().set(i);
    const int id = loc.word_i(TelocRec::ID), tt = loc.word_i(TelocRec::TT);
    const int ty = tetyp_find(tt);
    MessBuf& mb = mess_buf();
    // The report of a layer that the section cannot take: the head, the section, the layer.
    const auto layer_error = [&](std::string_view head) {
      plat::Line l3, l4;
      l3 << plat::X(11) << plat::A("part= ") << plat::A(part, 8) << plat::A("  FS= ") << plat::I(4, f)
         << plat::A("  HS= ") << plat::I(4, h);
      l4 << plat::X(11) << plat::A("tendon layer id.No. : ") << plat::I(4, id);
      mb.blank(1);
      mb.set(2, head);
      mb.set(3, l3);
      mb.set(4, l4);
      MESS_PRI(4);
    };
    if (ty == 0) {
      plat::Line l2, l4;
      l2 << plat::A("***ERROR : cannot find TETYP No. ") << plat::I(3, tt);
      l4 << plat::A("   tendon layer id.No. : ") << plat::I(4, id);
      mb.blank(1);
      mb.set(2, l2);
      mb.set(3, "   referenced from a TELOC statement ");
      mb.set(4, l4);
      MESS_PRI(4);
      status = -1;
      return;
    }
    // Compares only with the TELOC layers already made; file layers are added later without this
    // test.
    for (int j = 0; j < n; ++j) {
      if (work.rec[static_cast<std::size_t>(j)].word_i(TlayRec::ID) != id) continue;
      layer_error("***ERROR : two identical tendon layer id. found in section : ");
      status = -1;
      return;
    }
    const TetypRec& typ = tetyp_table().set(ty);
    const float al = loc.word_f(TelocRec::AL);
    float c, s;
    // Angles that round to these values take exact components, since the cosine of 90 degrees in
    // single precision is not quite zero and would leave a small false component.
    switch (std::lround(al)) {
      case -90: c = 0.0f; s = -1.0f; break;
      case 0: c = 1.0f; s = 0.0f; break;
      case 90: c = 0.0f; s = 1.0f; break;
      default: c = std::cos(al * kRadPerDeg); s = std::sin(al * kRadPerDeg); break;
    }
    const int rp = loc.word_i(TelocRec::RP);
    // RP 1, 2 and 3 place the angle in the global xy, xz and yz plane. For other values c and s
    // already refer to the section's own axes.
    if (rp >= 1 && rp <= 3) {
      if (!have_axes) {
        // The axes are fetched at most once per call, and only if a layer needs them: from the
        // section record read ahead when there is one, otherwise through GET_GSEC_PFH.
        if (const OlcSectionAhead* a = olc_section_ahead()) {
          std::copy_n(a->sec.further, 3, e1.begin());
          std::copy_n(a->sec.further + 3, 3, e2.begin());
        } else {
          int number = 0;
          GET_GSEC_PFH(part, f, h, number, "TELAY_CRE");
          e1 = olc().gsec.axis(1);
          e2 = olc().gsec.axis(2);
        }
        have_axes = true;
      }
      const std::array<float, 3> d = rp == 1 ? std::array<float, 3>{c, s, 0.0f}
                                     : rp == 2 ? std::array<float, 3>{c, 0.0f, s}
                                               : std::array<float, 3>{0.0f, c, s};
      const float a = d[0] * e1[0] + d[1] * e1[1] + d[2] * e1[2];
      const float b = d[0] * e2[0] + d[1] * e2[1] + d[2] * e2[2];
      // A tendon line has no sense of direction, so it is turned to have c >= 0: a=-0.6, b=0.8
      // becomes c=0.6, s=-0.8, the same line.
      c = std::fabs(a);
      s = a >= 0.0f ? b : -b;
      // The global direction projected into the section plane is shorter than 1 when the
      // plane is inclined; the direction must be a unit vector or the layer's prestress shrinks.
      const float len = std::sqrt(c * c + s * s);
      // Written as a negation so that a NaN length is caught as well.
      if (!(len > 1.0e-6f)) {
        // A direction normal to the section plane has no component in it: the layer would
        // silently carry no prestress.
        layer_error("***ERROR : tendon layer direction (AL=, RP=) is normal to the section : ");
        status = -1;
        return;
      }
      c /= len;
      s /= len;
    }
    const float os = typ.word_f(TetypRec::OS);
    const int face = loc.word_i(TelocRec::FA);
    // For a face, OS is the distance inwards from it, whatever its sign: with t=0.4 and OS=0.05,
    // face 1 gives -0.15 and face 2 gives 0.15. Without a face, OS is the coordinate itself.
    const float x3 = face == 1 ? std::fabs(os) - t / 2.0f : (face == 2 ? t / 2.0f - std::fabs(os) : os);
    TlayRec& r = work.rec[static_cast<std::size_t>(n++)];
    r = TlayRec{};
    r.set_i(TlayRec::ID, id);
    r.set_i(TlayRec::TYPE, tt);
    r.set_i(TlayRec::MAT, typ.word_i(TetypRec::MP));
    r.set_i(TlayRec::ZERO, 0);
    r.set_f(TlayRec::AREA, typ.word_f(TetypRec::AR));
    r.set_f(TlayRec::EP0, typ.word_f(TetypRec::E0));
    r.set_f(TlayRec::X3, x3);
    r.set_f(TlayRec::C, c);
    r.set_f(TlayRec::S, s);
    r.set_f(TlayRec::TB, loc.word_f(TelocRec::TB));
  }
  for (int i : file) {
    const TelayRec& q = g_layers[static_cast<std::size_t>(i)];
    const int mat = q.word_i(TelayRec::MAT);
    if (!temat_has(mat)) rmp::missing_set("tendon", mat, "TEMAT");
    TlayRec& r = work.rec[static_cast<std::size_t>(n++)];
    r = TlayRec{};
    r.set_i(TlayRec::ID, q.word_i(TelayRec::ID));
    r.set_i(TlayRec::MAT, mat);
    r.set_f(TlayRec::AREA, q.word_f(TelayRec::AREA));
    r.set_f(TlayRec::EP0, q.word_f(TelayRec::EP0));
    r.set_f(TlayRec::X3, q.word_f(TelayRec::X3));
    // ALFA goes into cos and sin as radians, unlike AL of TELOC, which is converted from degrees.
    // BETA is likewise an angle, stored here as its tangent, whereas TELOC's TB is copied
    // unchanged.
    r.set_f(TlayRec::C, std::cos(q.word_f(TelayRec::ALFA)));
    r.set_f(TlayRec::S, std::sin(q.word_f(TelayRec::ALFA)));
    r.set_f(TlayRec::TB, std::tan(q.word_f(TelayRec::BETA)));
  }
  work.count = n;
  // The previous layers move into t_work, whose storage the next section on this thread can reuse.
  std::swap(work, TLAY_SEC());
}

// Adds up the prestress resultants of every layer with this identity number; file layers may share
// one. All eight values stay zero when no layer matches.
void TELAY_FOR(int id, std::array<float, 8>& out) {
  out.fill(0.0f);
  // The tendon layers of the thread's section (a design thread's own, not the run's).
  const TlaySec& tl = TLAY_SEC();
  for (int i = 0; i < tl.count; ++i) {
    const TlayRec& r = tl.rec[static_cast<std::size_t>(i)];
    if (r.word_i(TlayRec::ID) != id) continue;
    float c = r.word_f(TlayRec::C), s = r.word_f(TlayRec::S);
    const float len = std::sqrt(c * c + s * s);
    if (len > 0.0f) {
      c /= len;
      s /= len;
    }
    const float z = r.word_f(TlayRec::X3), tb = r.word_f(TlayRec::TB);
    // The modulus of the layer's own tendon material.
    const float esk = temat_set(r.word_i(TlayRec::MAT)).word_f(TematRec::ESK);
    // Dividing by sqrt(1 + tb*tb) multiplies by the cosine of the inclination, which leaves the
    // in-plane part of the force. AREA=0.001, EP0=0.006 and ESK=1.95e8 give 1170; with tb=0.75 it
    // is 1170 / 1.25 = 936.
    const float p = r.word_f(TlayRec::AREA) * r.word_f(TlayRec::EP0) * esk / std::sqrt(1.0f + tb * tb);
    // The force is resolved on the section axes with compression negative. For p=936, c=0.6 and
    // s=0.8 the first three terms are -336.96, -599.04 and -449.28.
    out[0] -= p * c * c;
    out[1] -= p * s * s;
    out[2] -= p * c * s;
    // The same three components times the lever arm z, with opposite sign: z=0.1 adds 33.696 here.
    out[3] += p * c * c * z;
    out[4] += p * s * s * z;
    out[5] += p * c * s * z;
    // Multiplying by tb turns the in-plane force into its transverse part, split on the two axes:
    // -421.2 and -561.6 for the same layer.
    out[6] -= p * c * tb;
    out[7] -= p * s * tb;
  }
}

namespace {
// Reading only appends, so without this a second run in the same process would add its layers to
// those of the first.
const RunReset telay_reset_at_run_start([] { telay_clear_layers(); });
}  // namespace

}  // namespace ktr
