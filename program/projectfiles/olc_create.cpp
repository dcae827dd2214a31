// A new OLC-file: the parts from the SHSEC and SHEXT statements, the sections generated
// (those left out written blank after them), then the element and node records and the
// final header.
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/os.h"
#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/version.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {
std::vector<PartRecord> g_olc_part;   // OLC_PART

PartRecord* find_part(std::string_view name, int p_count) {
  for (int p = 0; p < p_count; ++p)
    if (g_olc_part[static_cast<std::size_t>(p)].name() == name) return &g_olc_part[static_cast<std::size_t>(p)];
  return nullptr;
}

void write_or_stop(long long rec, const void* buf, std::size_t words) {
  write_rec_or_stop(OLC_UNIT, rec, buf, 4 * words, "    subr. OLCFI_CRE");
}
}  // namespace

void OLC_PART_CRE() {
  OlcModelSource& src = olc_model_source();
  const std::span<ShsecRecord> shsec = src.shsec();
  MessBuf& mb = mess_buf();
  assign_or_stop(g_olc_part, shsec.size(), PartRecord(), ALLOC_STATUS_NO_MEMORY, "OLC_PART_CRE-1");
  for (PartRecord& r : g_olc_part) r.set_name("");
  int p = 0;
  for (std::size_t i = 0; i < shsec.size(); ++i) {
    ShsecRecord& st = shsec[i];
    if (st.superelement < 1) st.superelement = src.kln_attached() ? src.first_superelement() : 1;
    if (st.elset == 0 && st.elset_name.is_blank()) {
      if (PartRecord* q = find_part(st.part.raw(), p)) {
        q->set_wi(3, std::min(q->wi(3), st.f1));
        q->set_wi(4, std::max(q->wi(4), st.f2));
        q->set_wi(5, std::min(q->wi(5), st.h1));
        q->set_wi(6, std::max(q->wi(6), st.h2));
        continue;
      }
      PartRecord& r = g_olc_part[static_cast<std::size_t>(p++)];
      r = PartRecord();
      r.set_name(st.part.raw());
      r.set_wi(3, st.f1);
      r.set_wi(4, st.f2);
      r.set_wi(5, st.h1);
      r.set_wi(6, st.h2);
      r.set_wi(7, 1);
      r.set_wi(8, 1);
      continue;
    }
    if (src.kln_attached() && st.elset == -1) st.elset = 1;
    const int sets = src.element_set_count(st.superelement);
    if (!st.elset_name.is_blank()) {
      int found = 0;
      for (int k = 1; k <= sets; ++k)
        if (Text<30>(src.element_set_name(st.superelement, k)) == st.elset_name) found = k;
      if (found == 0) {
        mb.set(2, " ***ERROR in SHSEC statement: element set named ", st.elset_name.raw());
        mb.set(3, "    was not found");
        ERROR_STOP(3);
      }
      st.elset = found;
    }
    if (st.elset > sets) {
      mb.set(2, " ***ERROR in SHSEC statement concerning element set number ", olc_i(4, st.elset));
      mb.set(3, "    number of element sets available ", olc_i(4, sets));
      ERROR_STOP(3);
    }
    const int n = src.element_set_size(st.superelement, st.elset);
    PartRecord& r = g_olc_part[static_cast<std::size_t>(p++)];
    r = PartRecord();
    r.set_name(st.part.raw());
    r.set_wi(3, 1);
    r.set_wi(4, n);
    r.set_wi(5, 1);
    r.set_wi(6, 4);
    r.set_wi(7, 1);
    r.set_wi(8, 1);
    r.set_wi(10, st.elset);
    r.set_wi(11, 4 * n);
  }
  for (const ShextRecord& e : src.shext()) {
    PartRecord* q = find_part(e.part.raw(), p);
    if (q == nullptr) {
      mb.set(2, "***ERROR in SHEXT data statement :");
      mb.set(3, "   unknown part referenced  : ", e.part.raw());
      ERROR_STOP(3);
    }
    const int lo = e.kind == 1 ? 3 : 5;
    q->set_wi(lo, std::min(q->wi(lo), e.new_section));
    q->set_wi(lo + 1, std::max(q->wi(lo + 1), e.new_section));
  }
  OlcState& s = olc();
  s.n_olc = 1;
  if (s.fn_olc.empty()) s.fn_olc.assign(16, Item());
  s.fn(1) = olcfi_data().nf_name.raw();
  long long next = 1;
  bool any_set = false;
  for (int q = 0; q < p; ++q) {
    PartRecord& r = g_olc_part[static_cast<std::size_t>(q)];
    r.set_wi(7, static_cast<int>(next));
    next += olc_part_sections(r);
    any_set = any_set || r.wi(11) >= 1;
  }
  if (next - 1 > (1LL << 30)) ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLC_PART_CRE-PN_OLC");
  s.total_sections = static_cast<int>(next - 1);
  g_olc_part.resize(static_cast<std::size_t>(p));
  PN_OLC() = g_olc_part;
  s.total_parts = p;
  s.olc_index.clear();
  if (any_set) s.olc_index.make(g_olc_part);
}

void OLCFI_CRE() {
  OlcModelSource& src = olc_model_source();
  OlcState& s = olc();
  MessBuf& mb = mess_buf();
  const Name& nf = olcfi_data().nf_name;
  if (src.shsec().empty()) {
    // Before anything is opened, so no file is left behind.
    mb.set(2, " ***ERROR found when trying to create a new OLC_file : ", nf.view());
    mb.set(3, "          no SHSEC statements were found ");
    mb.set(4, "  please give one or more SHSEC statements");
    ERROR_STOP(4);
  }
  OLC_PART_CRE();
  const int p = s.total_parts, sections = s.total_sections;

  std::vector<LcnoRow> loads = src.load_list();
  OlcFileTables t;
  int waves = 0;
  for (const LcnoRow& r : loads) {
    for (int c = 0; c < LCNO_COLS; ++c) t.lcno.push_back(r[static_cast<std::size_t>(c)]);
    if (r[3] > 0) ++waves;
  }
  const int nload = static_cast<int>(loads.size());
  const int k = nload + waves;
  const int recl = olc_recl(k);
  olc_set_counts(t.head, p, sections, nload, waves);
  t.head.set(12, VERSION_MAJOR);
  t.head.set(13, VERSION_MINOR);
  t.head.set(14, VERSION_PATCH);
  olc_build_lcin(t);

  // Unit 34, a scratch file or a new file that must not exist yet.
  plat::unit_close(OLC_UNIT);
  int ios = 0;
  if (nf.is_blank()) {
    ios = OPEN_DA(OLC_UNIT, "", "UNFORMATTED", "SCRATCH", recl);
    if (ios != 0) {
      mb.set(2, " ***ERROR found when trying to open a scratch OLC_file ");
      mb.set(3, "    FORTRAN status variable IOSTAT : ", olc_i(6, ios));
      mb.set(4, "    please contact program responsible");
      ERROR_STOP(open_reason(5, ios));
    }
  } else {
    ios = olc_open_new(nf.view(), recl);
    if (ios != 0) {
      mb.set(2, " ***ERROR found when trying to open a new OLC_file : ", nf.view());
      mb.set(3, "    FORTRAN status variable IOSTAT                 : ", olc_i(6, ios));
      mb.set(4, "    please contact program responsible");
      ERROR_STOP(olc_open_new_cause(5, ios, nf.view()));
    }
  }
  Item doc;
  file_row_field(doc, FILE_TYPE_COL, 48, nf.is_blank() ? "new scratch OLC-file" : "new permanent OLC-file");
  file_row_field(doc, FILE_NAME_COL, 48, nf.raw().substr(0, 48));
  file_row_field(doc, FILE_VERS_COL, 8, "1.0");
  file_row_field(doc, FILE_DATE_COL, 12, mess_buf().run_date.raw());
  file_row_field(doc, 117, 8, run_info().user.raw());

  // The tables of the new file are those of attached file 1.
  s.files.assign(1, std::move(t));
  s.n_olc = 1;
  s.cur_olc = 1;
  s.fn(1) = nf.raw();
  s.rl_olc.assign(std::max<std::size_t>(s.rl_olc.size(), 1), 0);
  s.rl_olc[0] = recl;
  s.sr_olc.assign(std::max<std::size_t>(s.sr_olc.size(), 1), {0, 0});
  s.sr_olc[0] = {1, sections};
  olc_use_tables(1);
  OlcFileTables& ft = olc_open_tables();
  ft.loaded = true;

  // Until the final header is written the file carries layout version 0: a file left by a
  // run that stopped half-way is refused when attached instead of read as a model whose
  // sections were never generated.
  write_or_stop(1, olc_unfinished_header(ft.head).w.data(), OLC_HEADER_WORDS);
  write_or_stop(2, doc.data(), 41);
  file_row_add(doc.raw(), plat::current_dir());
  if (src.aba_attached()) {
    Text<168> r3;
    r3 = "ABA " + std::string(Text<164>(src.aba_name()).raw());
    write_or_stop(3, r3.data(), 42);
  } else {
    Text<24> r3(src.kln_identity());
    write_or_stop(3, r3.data(), 6);
  }
  if (nload > 0) write_or_stop(4, ft.lcno.data(), ft.lcno.size());
  for (int q = 1; q <= p; ++q) {
    const int st = olc_write_part(OLC_UNIT, q, PN_OLC()[static_cast<std::size_t>(q - 1)]);
    if (st != 0) WRITE_ERR(OLC_UNIT, 5 + q, st, "    subr. OLCFI_CRE");
  }
  s.gsec.make_blank();
  std::fill(s.folc.begin(), s.folc.end(), 0.0f);
  std::fill(s.dolc.begin(), s.dolc.end(), 0.0f);
  // The generated sections, elements and nodes go to the disk while the file is still made.
  // Not durable: on several threads the file's sync runs behind the run already, and syncs
  // while it is made would hold up its writing and its commit.
  plat::unit_push_writeback(OLC_UNIT);
  // Its sections alone come to megabytes: from the first on they go to the writers, on several
  // threads, instead of each one to the file in its own call.
  plat::unit_write_behind_now(OLC_UNIT);

  // Each section is written once: where the generation leaves one out, its blank record is
  // written after it.
  struct Making {
    Making(const OlcFileTables& t, int n) { olc_begin_making(t, n); }
    ~Making() { olc_end_making(); }
  } making(ft, sections);
  ft.supl.clear();
  ft.supl.reserve(src.shsec().size());
  src.generate_sections();
  olc_write_unwritten("OLCFI_CRE");

  ft.head.set(9, static_cast<int>(ft.supl.size()));
  write_or_stop(5, ft.supl.data(), ft.supl.size());
  ELEM_CRE();
  NODE_OLC();
  NODE_IND();
  olc_end_making();
  s.olc_present = -1;
  write_or_stop(1, ft.head.w.data(), OLC_HEADER_WORDS);
  if (!nf.is_blank()) {
    olc_commit_new(nf.view(), recl);
  } else if (const int st = plat::unit_flush(OLC_UNIT); st != 0) {
    // Records handed to the writers that could not be written (a full disk) fail the making of
    // the file here, not the first read of one of them in a later step.
    WRITE_ERR(OLC_UNIT, 1, st, "    subr. OLCFI_CRE");
  }

  Text<11> vers;
  PROG_VERS(vers);
  mb.blank(1);
  mb.set(2, " new OLC-file name       : ", nf.view());
  mb.set(3, " Kestrun version     : ", vers.raw());
  mb.set(4, " number of super-elements:", olc_i(6, ft.head.supels()));
  mb.set(5, " number of elements      :", olc_i(6, ft.head.elements()));
  mb.set(6, " number of nodes         :", olc_i(6, ft.head.nodes()));
  mb.set(7, " number of sections      :", olc_i(6, ft.head.sections()));
  mb.set(8, " number of real loads    :", olc_i(6, ft.head.loads()));
  mb.set(9, " number of imag loads    :", olc_i(6, ft.head.waves()));
  MESS_PRI(9);
}

}  // namespace ktr
