// Merging two old OLC-files (MF= with two OF=) into a new one: parts joined by name, load
// cases by OLC number, superelements by number; section forces of an OLC that both files
// hold for a section are summed; elements and nodes that both files hold are stored once.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {
constexpr std::string_view LOC = "    called from subroutine OLCFI_MER";

struct OldFile {
  int unit = 0;
  Name name;
  OlcHeader head;
  std::vector<int32_t> lcno;
  int largest_olc = std::numeric_limits<int>::min();
  std::vector<int32_t> supl;
  std::vector<PartRecord> parts;
  std::vector<uint32_t> rec;   // one record
  int row(int r, int c) const { return lcno[static_cast<std::size_t>((r - 1) * LCNO_COLS + c - 1)]; }
};

long long key_of(int a, int b) { return (static_cast<long long>(a) << 32) ^ static_cast<uint32_t>(b); }

void read_old(const OldFile& f, long long rec, void* buf, std::size_t words) {
  read_rec_or_stop(f.unit, rec, buf, 4 * words, LOC);
}

void write_new(long long rec, const void* buf, std::size_t words) {
  write_rec_or_stop(OLC_UNIT, rec, buf, 4 * words, LOC);
}

void open_unit(OldFile& f, int recl) {
  plat::unit_close(f.unit);
  const int ios = OPEN_DA(f.unit, f.name.view(), "UNFORMATTED", "OLD", recl);
  if (ios != 0) OPEN_ERR(f.unit, f.name.view(), ios, LOC);
}

void close_unit(const OldFile& f) {
  const int ios = plat::unit_close(f.unit);
  if (ios != 0) CLOSE_ERR(f.unit, f.name.view(), ios, LOC);
}

// Phase 1 for file i.
void read_old_file(int i, OldFile& f, Text<24>& source) {
  OlcState& s = olc();
  MessBuf& mb = mess_buf();
  f.unit = i == 1 ? OLC_MERGE_UNIT1 : OLC_MERGE_UNIT2;
  f.name = s.fn(i).raw();
  const std::string nr = i == 1 ? "1." : "2.";
  if (!plat::file_exists(f.name.view())) {
    std::string l;
    plat::put_list_text(l, " ***ERROR : " + nr + " old OLC file not found : ");
    mb.set(2, l);
    mb.set(3, f.name.view());
    mb.set(4, "    please check the OLCFI statement(s)");
    ERROR_STOP(4);
  }
  // The merge copies the file as it is: one left half-updated by a stopped run is named.
  attach_in_place(f.name.view(), false);
  const long long bytes = olc_file_bytes(f.name.view());
  if (bytes >= 0 && bytes < 4LL * OLC_HEADER_WORDS)
    olc_damaged(f.name.view(), "file shorter than its header record, bytes :", bytes);
  // Record 1 begins at byte 0 whatever the record length: read it whole at once.
  open_unit(f, OLC_HEADER_WORDS);
  read_old(f, 1, f.head.w.data(), OLC_HEADER_WORDS);
  s.rl_olc[static_cast<std::size_t>(i - 1)] = f.head.recl();
  if (f.head.version() != OLC_LAYOUT_VERSION) {
    mb.set(2, " ***ERROR found on READ OLC-file    : ", f.name.view());
    mb.set(3, "    OLC-file layout version read    : ", olc_i(3, f.head.version()));
    mb.set(4, "    current OLC-file layout version : ", olc_i(3, OLC_LAYOUT_VERSION));
    if (i == 1) {
      mb.set(5, "    current OLC-file was created with software version : ", olc_version_text(f.head));
      mb.set(6, "    current program version cannot read this OLC-file");
      ERROR_STOP(6);
    }
    mb.set(5, "    current program version cannot read this OLC-file");
    ERROR_STOP(5);
  }
  olc_check_header(f.name.view(), f.head, bytes);
  close_unit(f);
  open_unit(f, f.head.recl());
  Item doc;
  read_old(f, 2, doc.data(), 41);
  file_row_field(doc, 1, 48, nr + " old OLC-file");
  file_row_add(doc.raw(), plat::current_dir());
  if (i == 1) {
    read_old(f, 3, source.data(), 6);
    if (source.raw().starts_with("ABA")) {
      s.aba_name = source.raw().substr(3, 21);
      olc_model_source().set_aba_name(s.aba_name.raw());
    }
  }
  assign_or_stop(f.lcno, static_cast<std::size_t>(LCNO_COLS) * f.head.loads(), 0, ALLOC_STATUS_NO_MEMORY,
                 i == 1 ? "OLCFI_MER_LCNO1" : "OLCFI_MER_LCNO2");
  if (f.head.loads() > 0) read_old(f, 4, f.lcno.data(), f.lcno.size());
  olc_check_lcno(f.name.view(), f.head, f.lcno);
  for (int r = 1; r <= f.head.loads(); ++r) f.largest_olc = std::max(f.largest_olc, f.row(r, 3));
  f.supl.assign(static_cast<std::size_t>(f.head.supels()), 0);
  if (f.head.supels() > 0) read_old(f, 5, f.supl.data(), f.supl.size());
  f.parts.assign(static_cast<std::size_t>(f.head.parts()), PartRecord());
  for (int p = 1; p <= f.head.parts(); ++p)
    read_old(f, 5 + p, f.parts[static_cast<std::size_t>(p - 1)].w.data(), 11);
  olc_check_parts(f.name.view(), f.head, f.parts.data(), f.head.parts());
  f.rec.assign(static_cast<std::size_t>(f.head.recl()), 0);

  mb.blank(1);
  mb.set(2, " Part data for ", f.name.view());
  mb.set(3, " PART        FS-range    HS-range  NOLC  NSEC  NELM  NNOD");
  MESS_PRI(3);
  for (const PartRecord& p : f.parts) {
    mb.set(1, " " + std::string(p.name()) + olc_i(6, p.wi(3)) + olc_i(6, p.wi(4)) +
                  olc_i(6, p.wi(5)) + olc_i(6, p.wi(6)) + olc_i(6, f.head.loads()) +
                  olc_i(6, f.head.sections()) + olc_i(6, f.head.elements()) +
                  olc_i(6, f.head.nodes()));
    MESS_PRI(1);
  }
}

int find_name(const std::vector<PartRecord>& parts, std::string_view name) {
  for (std::size_t p = 0; p < parts.size(); ++p)
    if (parts[p].name() == name) return static_cast<int>(p) + 1;
  return 0;
}

// Local section number of (f, h) in part p of an old file, 0 when outside its ranges or
// its section records.
int old_section(const OldFile& file, int p, int f, int h) {
  if (p == 0) return 0;
  const PartRecord& r = file.parts[static_cast<std::size_t>(p - 1)];
  if (f < r.wi(3) || f > r.wi(4) || h < r.wi(5) || h > r.wi(6)) return 0;
  const long long n = r.wi(7) + (static_cast<long long>(f) - r.wi(3)) * (r.wi(6) - r.wi(5) + 1) +
                      (h - r.wi(5));
  return (n < 1 || n > file.head.sections()) ? 0 : static_cast<int>(n);
}

// Adds (or copies) the per-OLC columns of one old record into the merged columns.
void take_columns(const OldFile& file, const float* from, float* to, int width, bool add,
                  const std::vector<int32_t>& colmap) {
  for (int r = 1; r <= file.head.loads(); ++r) {
    const int col = file.row(r, 5);
    const int mcol = colmap[static_cast<std::size_t>(file.row(r, 3))];
    const int n = file.row(r, 4) > 0 ? 2 : 1;
    for (int c = 0; c < n; ++c)
      for (int q = 0; q < width; ++q) {
        float& dst = to[static_cast<std::size_t>((mcol - 1 + c) * width + q)];
        const float v = from[static_cast<std::size_t>((col - 1 + c) * width + q)];
        dst = add ? dst + v : v;
      }
  }
}
}  // namespace

void OLCFI_MER() {
  OlcState& s = olc();
  MessBuf& mb = mess_buf();
  const Name mf_name = olcfi_data().mf_name;
  if (s.rl_olc.size() < 2) s.rl_olc.resize(2, 0);
  OldFile f1, f2;
  Text<24> source;
  read_old_file(1, f1, source);
  read_old_file(2, f2, source);

  // Parts.
  std::vector<PartRecord> parts = f1.parts;
  for (const PartRecord& r : f2.parts)
    if (find_name(f1.parts, r.name()) == 0) parts.push_back(r);
  std::vector<int> ipa1(parts.size()), ipa2(parts.size());
  long long running = 0;
  for (std::size_t j = 0; j < parts.size(); ++j) {
    PartRecord& m = parts[j];
    ipa1[j] = find_name(f1.parts, m.name());
    ipa2[j] = find_name(f2.parts, m.name());
    const PartRecord* a = ipa1[j] ? &f1.parts[static_cast<std::size_t>(ipa1[j] - 1)] : nullptr;
    const PartRecord* b = ipa2[j] ? &f2.parts[static_cast<std::size_t>(ipa2[j] - 1)] : nullptr;
    const PartRecord& base = a ? *a : *b;
    m = base;
    if (a && b) {
      m.set_wi(3, std::min(a->wi(3), b->wi(3)));
      m.set_wi(4, std::max(a->wi(4), b->wi(4)));
      m.set_wi(5, std::min(a->wi(5), b->wi(5)));
      m.set_wi(6, std::max(a->wi(6), b->wi(6)));
    }
    m.set_wi(7, static_cast<int>(running + 1));
    m.set_wi(8, 1);
    const long long count = (static_cast<long long>(m.wi(4)) - m.wi(3) + 1) *
                            (static_cast<long long>(m.wi(6)) - m.wi(5) + 1);
    // An element-set part counts the sections of its joined rectangle.
    if (m.wi(11) >= 1) m.set_wi(11, static_cast<int>(std::min<long long>(count, 1LL << 30)));
    running += count;
    if (running > (1LL << 30)) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLCFI_MER_MPART");
  }
  const int P = static_cast<int>(parts.size());
  const int S = static_cast<int>(running);

  // Load cases: the column map (OLC number -> first merged column) and the merged LCNO.
  const int largest = std::max({f1.largest_olc, f2.largest_olc, 0});
  std::vector<int32_t> row1(static_cast<std::size_t>(largest) + 1, 0), row2(row1), colmap(row1);
  for (int r = 1; r <= f1.head.loads(); ++r) row1[static_cast<std::size_t>(f1.row(r, 3))] = r;
  for (int r = 1; r <= f2.head.loads(); ++r) row2[static_cast<std::size_t>(f2.row(r, 3))] = r;
  OlcFileTables t;
  int c = 0, nload = 0, nwave = 0;
  for (int n = 1; n <= largest; ++n) {
    const int r1 = row1[static_cast<std::size_t>(n)], r2 = row2[static_cast<std::size_t>(n)];
    if (r1 == 0 && r2 == 0) continue;
    ++nload;
    colmap[static_cast<std::size_t>(n)] = c + 1;
    // A load that is complex in either file keeps both its columns.
    const bool wave = (r1 && f1.row(r1, 4) > 0) || (r2 && f2.row(r2, 4) > 0);
    std::array<int32_t, LCNO_COLS> w{};
    for (int q = 1; q <= 4; ++q) w[static_cast<std::size_t>(q - 1)] = r2 ? f2.row(r2, q) : f1.row(r1, q);
    if (r1 && !r2) for (int q = 1; q <= 4; ++q) w[static_cast<std::size_t>(q - 1)] = f1.row(r1, q);
    w[3] = wave ? 1 : 0;
    w[4] = w[5] = c + 1;
    t.lcno.insert(t.lcno.end(), w.begin(), w.end());
    if (wave) ++nwave;
    c += wave ? 2 : 1;
  }
  const int k = nload + nwave;
  const int recl = olc_recl(k);
  t.supl = f1.supl;
  for (int se : f2.supl)
    if (std::find(f1.supl.begin(), f1.supl.end(), se) == f1.supl.end()) t.supl.push_back(se);
  olc_set_counts(t.head, P, S, nload, nwave);
  t.head.set(8, std::max(f1.head.max_node(), f2.head.max_node()));
  t.head.set(9, static_cast<int>(t.supl.size()));
  t.head.set(12, f2.head.item(12));
  t.head.set(13, f2.head.item(13));
  t.head.set(14, f2.head.item(14));

  // The new file; an existing file of that name (one of the inputs among them) is refused.
  plat::unit_close(OLC_UNIT);
  const int ios = olc_open_new(mf_name.view(), recl);
  if (ios != 0) {
    mb.set(2, " ***ERROR found when trying to open new OLC_file : ", mf_name.view());
    mb.set(3, "    FORTRAN status variable IOSTAT               : ", olc_i(6, ios));
    mb.set(4, "    please contact program responsible");
    ERROR_STOP(olc_open_new_cause(5, ios, mf_name.view()));
  }
  // Layout version 0 until the final header: a merge that stops leaves a file no run attaches.
  write_new(1, olc_unfinished_header(t.head).w.data(), OLC_HEADER_WORDS);
  Item doc = olcfi_data().doc;
  write_new(2, doc.data(), 41);
  file_row_field(doc, 1, 48, "status : merged OLC-file created");
  file_row_add(doc.raw(), plat::current_dir());
  write_new(3, source.data(), 6);
  write_new(4, t.lcno.data(), t.lcno.size());
  write_new(5, t.supl.data(), t.supl.size());
  for (int p = 1; p <= P; ++p) write_new(5 + p, parts[static_cast<std::size_t>(p - 1)].w.data(), 11);

  // The run's state now describes the new file alone.
  s.files.assign(1, std::move(t));
  s.n_olc = 1;
  s.cur_olc = 1;
  s.fn(1) = mf_name.raw();
  s.rl_olc[0] = recl;
  if (s.sr_olc.empty()) s.sr_olc.resize(1);
  s.sr_olc[0] = {1, S};
  s.total_sections = S;
  s.total_parts = P;
  PN_OLC() = parts;
  olc_use_tables(1);
  OlcFileTables& mt = olc_open_tables();
  mt.lcin = colmap;   // during the copy: OLC number -> merged column

  // Sections.
  GsecRec g1, g2;
  for (int j = 0; j < P; ++j) {
    const PartRecord& m = parts[static_cast<std::size_t>(j)];
    const int hcount = m.wi(6) - m.wi(5) + 1;
    for (int f = m.wi(3); f <= m.wi(4); ++f)
      for (int h = m.wi(5); h <= m.wi(6); ++h) {
        std::fill(s.folc.begin(), s.folc.end(), 0.0f);
        bool def1 = false, def2 = false;
        if (const int n1 = old_section(f1, ipa1[static_cast<std::size_t>(j)], f, h)) {
          read_old(f1, olc_section_record(f1.head, n1), f1.rec.data(), f1.rec.size());
          std::memcpy(g1.w.data(), f1.rec.data(), 4 * GSEC_WORDS);
          if (g1.kind() > 0) {
            def1 = true;
            take_columns(f1, reinterpret_cast<const float*>(f1.rec.data() + GSEC_WORDS),
                         s.folc.data(), 8, false, colmap);
          }
        }
        if (const int n2 = old_section(f2, ipa2[static_cast<std::size_t>(j)], f, h)) {
          read_old(f2, olc_section_record(f2.head, n2), f2.rec.data(), f2.rec.size());
          std::memcpy(g2.w.data(), f2.rec.data(), 4 * GSEC_WORDS);
          if (g2.kind() > 0) {
            def2 = true;
            if (def1) {
              const float dx = g1.wf(GsecRec::XYZ) - g2.wf(GsecRec::XYZ);
              const float dy = g1.wf(GsecRec::XYZ + 1) - g2.wf(GsecRec::XYZ + 1);
              const float dz = g1.wf(GsecRec::XYZ + 2) - g2.wf(GsecRec::XYZ + 2);
              if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.001f) {
                auto xyz = [](const GsecRec& g) {
                  std::string out;
                  for (int q = 0; q < 3; ++q) plat::put_F(out, 12, 3, g.wf(GsecRec::XYZ + q));
                  return out;
                };
                mb.set(2, " ***ERROR found when merging two OLC-files : ");
                mb.set(3, "    different coordinates found for same section ");
                mb.set(4, "    structural part    : ", m.name());
                mb.set(5, "    section FS and HS  : ", olc_i(6, f) + olc_i(6, h));
                mb.set(6, "    coordinates file 1 : ", xyz(g1));
                mb.set(7, "    coordinates file 2 : ", xyz(g2));
                ERROR_STOP(7);
              }
            }
            take_columns(f2, reinterpret_cast<const float*>(f2.rec.data() + GSEC_WORDS),
                         s.folc.data(), 8, true, colmap);
          }
        }
        if (def2) s.gsec = g2;
        else if (def1) s.gsec = g1;
        else {
          s.gsec.make_blank();
          std::fill(s.folc.begin(), s.folc.end(), 0.0f);
        }
        PUT_GSEC(m.wi(7) + (f - m.wi(3)) * hcount + (h - m.wi(5)), "OLCFI_MER,P12");
      }
  }

  // Elements: file 1's, then those of file 2 that file 1 does not hold.
  const long long first_el = olc_first_element_record(mt.head);
  int e = 0;
  std::unordered_set<long long> elem_keys;
  try {
    elem_keys.reserve(static_cast<std::size_t>(f1.head.elements()));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLCFI_MER_ELMA");
  }
  std::array<int32_t, ELEM_REC_WORDS> el{};
  for (int q = 0; q < f1.head.elements(); ++q) {
    read_old(f1, olc_first_element_record(f1.head) + q, el.data(), ELEM_REC_WORDS);
    elem_keys.insert(key_of(el[0], el[1]));
    write_new(first_el + e++, el.data(), ELEM_REC_WORDS);
  }
  for (int q = 0; q < f2.head.elements(); ++q) {
    read_old(f2, olc_first_element_record(f2.head) + q, el.data(), ELEM_REC_WORDS);
    if (elem_keys.count(key_of(el[0], el[1])) != 0) continue;
    write_new(first_el + e++, el.data(), ELEM_REC_WORDS);
  }
  mt.head.set(10, e);
  s.total_elements = e;
  ELEM_REC();

  // Nodes: a node of file 2 with the superelement and internal number of a node of file 1
  // is that node; its record gets file 2's displacement columns.
  const long long first_nd = olc_first_node_record(mt.head);
  const std::size_t nwords = static_cast<std::size_t>(NODE_FIXED_WORDS + 6 * k);
  std::vector<uint32_t> out(nwords);
  std::unordered_map<long long, long long> node_keys;
  try {
    node_keys.reserve(static_cast<std::size_t>(f1.head.nodes()));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLCFI_MER_NOD1");
  }
  int n = 0;
  float* dolc = reinterpret_cast<float*>(out.data() + NODE_FIXED_WORDS);
  for (int q = 0; q < f1.head.nodes(); ++q) {
    const std::size_t w1 = static_cast<std::size_t>(NODE_FIXED_WORDS + 6 * f1.head.columns());
    read_old(f1, olc_first_node_record(f1.head) + q, f1.rec.data(), w1);
    std::fill(out.begin(), out.end(), 0u);
    std::memcpy(out.data(), f1.rec.data(), 4 * NODE_FIXED_WORDS);
    take_columns(f1, reinterpret_cast<const float*>(f1.rec.data() + NODE_FIXED_WORDS), dolc, 6,
                 false, colmap);
    node_keys.emplace(key_of(static_cast<int>(out[0]), static_cast<int>(out[1])), first_nd + n);
    write_new(first_nd + n++, out.data(), nwords);
  }
  for (int q = 0; q < f2.head.nodes(); ++q) {
    const std::size_t w2 = static_cast<std::size_t>(NODE_FIXED_WORDS + 6 * f2.head.columns());
    read_old(f2, olc_first_node_record(f2.head) + q, f2.rec.data(), w2);
    auto it = node_keys.find(key_of(static_cast<int>(f2.rec[0]), static_cast<int>(f2.rec[1])));
    if (it != node_keys.end()) {
      read_rec_or_stop(OLC_UNIT, it->second, out.data(), 4 * nwords, LOC);
      take_columns(f2, reinterpret_cast<const float*>(f2.rec.data() + NODE_FIXED_WORDS), dolc, 6,
                   false, colmap);
      write_new(it->second, out.data(), nwords);
    } else {
      std::fill(out.begin(), out.end(), 0u);
      std::memcpy(out.data(), f2.rec.data(), 4 * NODE_FIXED_WORDS);
      take_columns(f2, reinterpret_cast<const float*>(f2.rec.data() + NODE_FIXED_WORDS), dolc, 6,
                   false, colmap);
      write_new(first_nd + n++, out.data(), nwords);
    }
  }
  mt.head.set(11, n);
  s.total_nodes = n;
  NODE_IND();

  mb.blank(1);
  mb.set(2, " Key data for merged OLC-file:", mf_name.view());
  mb.set(3, " version No.               ", olc_i(6, OLC_LAYOUT_VERSION));
  mb.set(4, " record length             ", olc_i(6, recl));
  mb.set(5, " number of super-elements  ", olc_i(6, mt.head.supels()));
  mb.set(6, " number of parts           ", olc_i(6, P));
  mb.set(7, " number of sections        ", olc_i(6, S));
  mb.set(8, " number of elements        ", olc_i(6, e));
  mb.set(9, " number of nodes           ", olc_i(6, n));
  mb.set(10, " number of real loads      ", olc_i(6, nload));
  mb.set(11, " number of wave loads      ", olc_i(6, nwave));
  MESS_PRI(11);
  write_new(1, mt.head.w.data(), OLC_HEADER_WORDS);
  olc_commit_new(mf_name.view(), recl);
  close_unit(f1);
  close_unit(f2);
  olc_build_lcin(mt);
  mt.loaded = true;
  s.olc_present = -1;
}

}  // namespace ktr
