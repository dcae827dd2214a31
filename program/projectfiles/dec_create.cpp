#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/threads.h"
#include "platform/units.h"
#include "program/common/fatigue_data.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/telay.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/dec_olc.h"
#include "program/projectfiles/dec_sets.h"
#include "program/projectfiles/decfi.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/sections/reloc.h"

namespace ktr {

namespace {

constexpr std::string_view kDecCreateLoc = "    subr. DECFI_CRE";
constexpr int kVersion[3] = {6, 4, 3};

struct Pending {
  std::string temp, final_name;
  KeptDescriptor kept;   // the file written under `temp`: synced and told again through it
};
std::vector<Pending>& pending() {
  static std::vector<Pending> p;
  return p;
}

bool made_in_this_run(const std::string& final_name);

// Opens a file of the set; a permanent file goes to a temporary name first.
// A scratch file that fails to open is reported as "SCRATCH" (DEC), "FAT" or by the NOD name.
void open_member(int unit, const std::string& final_name, int recl, bool scratch,
                 std::string_view scratch_name) {
  int ios = 0;
  plat::unit_close(unit);  // a set attached earlier in the run gives way to the new one
  if (scratch) {
    ios = OPEN_DA(unit, scratch_name, "UNFORMATTED", "SCRATCH", recl);
    if (ios != 0)
      OPEN_ERR(unit, unit == DEC_UNIT ? std::string("SCRATCH")
                     : unit == FAT_UNIT ? std::string("FAT") : final_name, ios, kDecCreateLoc);
    return;
  }
  const std::string temp = temp_name_of(final_name);
  // The temporary file of a set this run has made already is its own, not a leftover.
  begin_lasting(final_name, temp, false, made_in_this_run(final_name));
  ios = open_temp(unit, temp, recl);
  if (ios != 0) OPEN_ERR(unit, final_name, ios, kDecCreateLoc);
  pending_file_add(temp, final_name, unit);
}

}  // namespace

void refuse_set_nodes(std::string_view item, std::string_view name,
                      std::initializer_list<const std::string*> files) {
  for (const std::string* f : files) {
    const std::string kind = plat::node_kind(*f);
    if (kind.empty()) continue;
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : DECFI " + std::string(item), std::string(trimmed(name)),
           " names a set whose file is not a regular file : " + *f);
    mb.set(3, "    it is " + kind + ": a design-case file is written whole and put in place by a rename,");
    mb.set(4, "    which would replace it; name another set");
    ERROR_STOP(4);
  }
}

// NF= or MF= naming a set that is there already: the run replaces its files when it ends
// well, so the listing says which, and which file of the old set stays because this run makes
// no such file (an old FAT-file beside a set without fatigue cases).
void warn_replaced_set(std::string_view item, std::string_view name, const std::string& dec,
                       std::initializer_list<std::pair<const std::string*, bool>> others) {
  std::vector<std::string> lines;
  if (plat::file_exists(dec)) lines.push_back("    replaced : " + dec);
  std::vector<std::string> kept;
  for (const auto& [file, made] : others) {
    if (!plat::file_exists(*file)) continue;
    if (made) lines.push_back("    replaced : " + *file);
    else kept.push_back("    not made again, stays as it was : " + *file);
  }
  if (lines.empty()) return;
  lines.insert(lines.end(), kept.begin(), kept.end());
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING : DECFI " + std::string(item), std::string(trimmed(name)),
         " names an existing set: this run replaces it when it ends well");
  int n = 2;
  for (const std::string& l : lines) mb.set(++n, l);
  MESS_PRI(n);
  count_warning();
}

bool& decfi_layers_over_olc() {
  static bool v = false;
  return v;
}

void pending_file_add(const std::string& temp, const std::string& final_name, int unit) {
  // A set made again in the same run is written to the same temporary name: one move serves,
  // of the file made last.
  Pending p{PATH_ABS(temp, 4096), PATH_ABS(final_name, 4096), KeptDescriptor::of_unit(unit)};
  for (Pending& q : pending())
    if (q.temp == p.temp && q.final_name == p.final_name) {
      q.kept = std::move(p.kept);
      return;
    }
  // A failed run leaves neither the temporary file nor a set it made that was not there.
  plat::note_new_output(p.temp);
  if (!plat::file_exists(p.final_name)) plat::note_new_output(p.final_name);
  pending().push_back(std::move(p));
}

void pending_files_forget() { pending().clear(); }

namespace {
// A run starts without the files of a stopped earlier run in the same process.
const RunStateReset forget_pending_files(pending_files_forget);

// The run has made a file of that name already (it waits for the commit).
bool made_in_this_run(const std::string& final_name) {
  const std::string abs = PATH_ABS(final_name, 4096);
  return std::any_of(pending().begin(), pending().end(),
                     [&](const Pending& p) { return p.final_name == abs; });
}
}  // namespace

Item dec_doc_line(std::string_view type, std::string_view name, std::string_view version) {
  Item line;
  file_row_field(line, FILE_TYPE_COL, FILE_TYPE_LEN, type);
  file_row_field(line, FILE_NAME_COL, FILE_NAME_LEN, name.substr(0, 48));
  file_row_field(line, FILE_VERS_COL, FILE_VERS_LEN, version);
  file_row_field(line, FILE_DATE_COL, FILE_DATE_LEN, mess_buf().run_date.raw());
  file_row_field(line, FILE_RESP_COL, 8, run_info().user.raw());
  return line;
}

int dec_record_length() {
  const DecCounters& c = dec_counters();
  const DesignCounts& d = design_counts();
  long long len = dec_section_words();
  len = std::max<long long>(len, 11LL * c.nparts);
  len = std::max<long long>(len, DEC_HEAD_WORDS);
  len = std::max<long long>(len, 41);                 // record 2: 164 characters
  len = std::max<long long>(len, 19 + 6);             // record 4
  if (d.ndc + d.nfat > 0)
    len = std::max<long long>(len, static_cast<long long>(DEPR_WORDS) * (d.ndc + d.nfat + NCOMB()));
  // Records 5 to 8 must fit too: a small model with many material sets would otherwise fail
  // its header write.
  for (int rec = 5; rec <= 8; ++rec) {
    const DecSetKind* k = dec_set_kind(rec, D_COD());
    if (k) len = std::max<long long>(len, 1 + static_cast<long long>(k->count()) * k->rec_words);
  }
  if (len > (1LL << 29)) len = 1LL << 29;  // the unit layer refuses records of 2 GiB
  return static_cast<int>(len);
}

void DECFI_CRE() {
  DecCounters& c = dec_counters();
  DesignCounts& d = design_counts();
  DecfiSettings& s = decfi_settings();
  DecTables& t = dec_tables();

  // Layer maxima over the sections of the model.
  c.nrl = 0;
  c.ntl = 0;
  if (!desec_table().empty() && !decfi_layers_over_olc()) {
    // The section's point decides for RELOC entries of coordinate sets: the OLC-file section's
    // when there is one, else the DESEC point.
    OlcSource& olc = olc_source();
    const bool points = reloc_uses_sets() && olc.present();
    OlcSection sec;
    for (const DesecRec& r : desec_table()) {
      for (int f = r.word_i(DesecRec::kFFrom); f <= r.word_i(DesecRec::kFTo); ++f)
        for (int h = r.word_i(DesecRec::kHFrom); h <= r.word_i(DesecRec::kHTo); ++h) {
          float xyz[3] = {r.word_f(DesecRec::kX), r.word_f(DesecRec::kY), r.word_f(DesecRec::kZ)};
          if (points && olc.section_pfh(trim_right(r.part()), f, h, "DECFI_CRE", sec) > 0)
            for (int k = 0; k < 3; ++k) xyz[k] = sec.xyz[k];
          c.nrl = std::max(c.nrl, RELOC_CNT(r.part(), f, h, xyz[0], xyz[1], xyz[2]));
          int nt = 0;
          TELAY_CNT(r.part(), f, h, nt);
          c.ntl = std::max(c.ntl, nt);
        }
    }
  } else {
    OlcSource& olc = olc_source();
    OlcSection sec;
    for (int k = 1; k <= olc.section_count(); ++k) {
      olc.section_global(k, sec);
      if (sec.kind == 0) continue;
      c.nrl = std::max(c.nrl, RELOC_CNT(sec.part, sec.f, sec.h, sec.xyz[0], sec.xyz[1], sec.xyz[2]));
      int nt = 0;
      TELAY_CNT(sec.part, sec.f, sec.h, nt);
      c.ntl = std::max(c.ntl, nt);
    }
  }
  assign_or_stop(t.rlay, static_cast<size_t>(c.nrl), DecRlayWords{}, -1, "DECFI_CRE1");
  DecTlayWords tl{};
  tl[3] = 1;
  assign_or_stop(t.tlay, static_cast<size_t>(c.ntl), tl, -1, "DECFI_CRE2");

  const std::string base(trimmed(s.name.raw()));
  const std::string dec_name = base + ".DEC", fat_name = base + ".FAT", nod_name = base + ".NOD";
  if (s.mode > 0) refuse_set_nodes("NF=", s.name.view(), {&dec_name, &fat_name, &nod_name});

  if (d.ndc + d.nfat > 0) DEPR_CRE();
  c.version[0] = kVersion[0];
  c.version[1] = kVersion[1];
  c.version[2] = kVersion[2];
  c.layer_layout = DEC_LAYER_LAYOUT;
  c.dec_recl = dec_record_length();

  const int nfc = dec_nfc();
  if (d.nfat > 0) {
    c.fat_recl = 40 + 2 * c.nrl + c.ntl;
    if (static_cast<int>(t.fati.size()) < nfc) t.fati.resize(static_cast<size_t>(nfc));
    for (FatiEntry& e : t.fati) {
      try {
        e.size_arrays(c.nrl, c.ntl);
      } catch (const std::bad_alloc&) {
        ALLOC_ERR(-1, "DECFI_CRE_RLF");
      }
    }
  }
  const bool nod = d.ndc > 0 && s.node_file != 0;
  if (nod) {
    c.nnode = olc_source().node_count();
    c.nod_recl = 10 * d.ndc + 7;
  }

  MessBuf& mb = mess_buf();
  const bool scratch = s.mode <= 0;
  struct Member {
    int unit;
    const std::string* name;
    int recl;
    const char* label;
    bool made;
  } members[3] = {{DEC_UNIT, &dec_name, c.dec_recl, "DEC", true},
                  {FAT_UNIT, &fat_name, c.fat_recl, "FAT", d.nfat > 0},
                  {NOD_UNIT, &nod_name, c.nod_recl, "NOD", nod}};
  // A set this run has made already (an analysis that builds the model again) was named then.
  const bool named = scratch || made_in_this_run(dec_name);
  for (const Member& m : members) {
    if (!m.made) continue;
    open_member(m.unit, *m.name, m.recl, scratch, m.label);
    if (scratch) {
      mb.set(1, std::string(" scratch ") + m.label + "-file opened");
      MESS_PRI(1);
      file_row_add(dec_doc_line(std::string("scratch ") + m.label + "-file", "none", "none").raw(),
                   plat::current_dir());
    } else {
      mb.set(1, std::string(" New permanent ") + m.label + "-file opened: " + *m.name);
      MESS_PRI(1);
      Item doc = dec_doc_line(std::string("New permanent ") + m.label + "-file", *m.name);
      if (m.unit == DEC_UNIT) {
        // DECFI TEXT=, VERS=, DATE= and RESP= document the new set where they were given.
        for (int col = 49; col <= 124; ++col)
          if (s.doc[static_cast<size_t>(col - 1)] != ' ') {
            doc = s.doc;
            file_row_field(doc, FILE_TYPE_COL, FILE_TYPE_LEN, "New permanent DEC-file");
            break;
          }
      }
      file_row_add(doc.raw(), PATH_ABS(*m.name, 4096));
      if (m.unit == DEC_UNIT) s.doc = doc;
    }
  }
  if (!named)
    warn_replaced_set("NF=", s.name.view(), dec_name, {{&fat_name, members[1].made}, {&nod_name, members[2].made}});
  const Item dec_doc = scratch ? dec_doc_line("scratch DEC-file", "none", "none")
                               : s.doc;
  if (scratch) s.mode = 0;

  // Header records 1 to 9.
  DECFI_HEAD(1);
  write_rec_or_stop(DEC_UNIT, 1, DEC_HEAD().w.data(), DEC_HEAD_WORDS * 4, kDecCreateLoc);
  write_rec_or_stop(DEC_UNIT, 2, dec_doc.data(), ITEM_LEN, kDecCreateLoc);
  {
    std::vector<uint32_t> buf;
    const int np = std::min<int>(c.nparts, static_cast<int>(DEC_PART().size()));
    for (int p = 0; p < np; ++p) {
      const auto& w = DEC_PART()[static_cast<size_t>(p)].w;
      buf.insert(buf.end(), w.begin(), w.end());
    }
    if (!buf.empty()) write_rec_or_stop(DEC_UNIT, 3, buf.data(), buf.size() * 4, kDecCreateLoc);
  }
  {
    DEPAR_BLOCK().word(DeparBlock::kDCod) = design_code_word(D_COD());
    uint32_t buf[25];
    std::memcpy(buf, DEPAR_BLOCK().w.data(), 76);
    std::memcpy(buf + 19, LS_COUNTS().data(), 24);
    write_rec_or_stop(DEC_UNIT, 4, buf, sizeof buf, kDecCreateLoc);
  }
  static const char* const labels[4] = {"    subr. DECFI_CRE", "    subr. DECFI_CRE",
                                        "    subr. DECFI_CRE", "    subr. DECFI_CRE"};
  write_set_records(DEC_UNIT, true, labels);
  if (d.ndc + d.nfat > 0) {
    const auto& arr = DEPR_ARR();
    write_rec_or_stop(DEC_UNIT, 9, arr.data(), arr.size() * sizeof(DeprEntry), kDecCreateLoc);
  }

  mb.blank(1);
  mb.set(2, label_int(" Number of design parts     : ", 6, c.nparts));
  mb.set(3, label_int(" Number of design sections  : ", 6, c.ndsec));
  mb.set(4, label_int(" Number of design  cases    : ", 6, d.ndc));
  mb.set(5, label_int(" Number of wave    cases    : ", 6, d.nwave));
  mb.set(6, label_int(" Number of fatigue cases    : ", 6, d.nfat));
  mb.set(7, label_int(" Number of nodes            : ", 6, c.nnode));
  MESS_PRI(7);
}

namespace {
[[noreturn]] void commit_stop(const Pending& p, const char* step, int err) {
  MessBuf& mb = mess_buf();
  // The STEP-files of a stage analysis are put in place with the design-case files.
  const bool step_file = p.final_name.size() >= 5 && p.final_name.compare(p.final_name.size() - 5, 5, ".STEP") == 0;
  mb.set(2, step_file ? " ***ERROR : new STEP-file could not be put in place : "
                      : " ***ERROR : new design-case file could not be put in place : ",
         p.final_name);
  mb.set(3, std::string("    when ") + step + " " + p.temp + " : " + commit_reason(err));
  ERROR_STOP(3);
}

// The file's pending output written; a failed write stops the run.
void flush_or_stop(const Pending& p) {
  const int unit = plat::unit_of_file(p.temp);
  const int ios = unit >= 0 ? plat::unit_flush(unit) : 0;
  if (ios != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : new design-case file could not be written : ", p.final_name);
    mb.set(3, "    when writing " + p.temp + " : " + plat::iostat_text(ios));
    ERROR_STOP(3);
  }
}
}  // namespace

void DECFI_COMMIT() {
  std::vector<Pending>& files = pending();
  if (plat::thread_policy().design_threads <= 1 || files.size() < 2) {
    for (const Pending& p : files) {
      // Only a file written whole takes the place of the old one.
      flush_or_stop(p);
      // Its data on the disk before the rename: a crash leaves the old file or the whole new one.
      const char* step = "";
      if (const int err = commit_file(p.kept.get(), p.temp, p.final_name, &step); err != 0)
        commit_stop(p, step, err);
      plat::forget_new_output(p.temp);
    }
    files.clear();
    return;
  }
  // With more than one design thread the files' syncs run side by side, each on a helper
  // thread (their fault points met here, in the files' order); each file is then renamed in
  // turn once its own sync is done, and a failed step is reported in the files' order.
  std::vector<std::unique_ptr<SyncBehind>> syncs;
  syncs.reserve(files.size());
  for (const Pending& p : files) {
    flush_or_stop(p);
    syncs.push_back(std::make_unique<SyncBehind>());
    syncs.back()->start(p.kept.get(), p.temp);
  }
  for (std::size_t k = 0; k < files.size(); ++k) {
    const Pending& p = files[k];
    if (const int err = syncs[k]->wait(); err != 0) commit_stop(p, "syncing", err);
    if (const int err = put_in_place(p.temp, p.final_name, p.kept.identity()); err != 0)
      commit_stop(p, "renaming", err);
    plat::forget_new_output(p.temp);
  }
  files.clear();
}

}  // namespace ktr
