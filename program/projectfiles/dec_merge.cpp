#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/common/fatigue_data.h"
#include "program/common/part_tab.h"
#include "program/common/section_cur.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_sets.h"
#include "program/projectfiles/decfi.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

constexpr std::string_view kLoc = "    subr. DECFI_MER";

std::string left_int(int v) {
  std::string s = (plat::Line() << plat::I(6, v)).str();
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

[[noreturn]] void merge_stop(const std::string& name, const std::string& what) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in DECFI merge : ", name);
  mb.set(3, "    ", what);
  ERROR_STOP(3);
}

// A set that was designed on another model than the first: its results would be printed
// against the first set's sections, layers and materials.
[[noreturn]] void other_model_stop(const std::string& name, const std::string& what,
                                   const std::string& first) {
  merge_stop(name, "the sets do not share one design model: its " + what + " from " + first);
}

void open_old(int unit, const std::string& name, int recl) {
  plat::unit_close(unit);
  const int ios = OPEN_DA(unit, name, "UNFORMATTED", "OLD", recl);
  if (ios != 0) OPEN_ERR(unit, name, ios, kLoc);
}

// A design case of a merged set: its whole directory entry, which holds every field by which
// two design cases of a run differ (limit state, load key with its version, wave phase, text,
// the DTL=, DTC=, DCW=, FSFAC, WPARE, STFOR and porosity identities, the design type, the BAS
// words). The DTL= and STL= words read as a set written before they were kept holds them
// (blanks: none), so that such a set and a newer one agree on a case without them.
std::string case_identity(const DeprEntry& e) {
  DeprEntry k = e;
  k.set_int(DeprEntry::kDtlOffset, e.dtl());
  k.set_int(DeprEntry::kStlOffset, e.stl());
  return std::string(k.field(0, static_cast<int>(sizeof(DeprEntry))));
}

// Where a design case of the merge was met first: its set and its number there and in the
// merged set.
struct CaseSeen {
  const std::string* dec;
  int number, merged;
};

// The same design case in two of the merged sets: the merged set holds it twice (two groups
// that are copies of one, or that overlap), which the tables would not show.
void warn_twice(const DeprEntry& e, const CaseSeen& first, const CaseSeen& again) {
  const auto bare = [](std::string_view t) {
    t = trimmed(t);
    const size_t b = t.find_first_not_of(' ');
    return std::string(b == std::string_view::npos ? std::string_view() : t.substr(b));
  };
  const std::string phase = bare(e.field(16, 4));
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " ***WARNING : design case " + bare(e.field(0, 16)) + " " + bare(e.field(124, 4)) +
                " PHA " + (phase.empty() ? "*" : phase) + " is in two merged sets; the merged set holds it twice");
  for (int k = 0; k < 2; ++k) {
    const CaseSeen& c = k == 0 ? first : again;
    mb.set(3 + k, label_int("    merged design case ", 6, c.merged) + label_int(" : design case ", 6, c.number) +
                      " of " + *c.dec);
  }
  MESS_PRI(4);
  count_warning();
}

struct SetFile {
  std::string dec, fat, nod;
  DecHead head;
  int ndc = 0, nfat = 0, recl = 0, nod_recl = 0, fat_recl = 0, tres = 0;
  int fat_per_section = 0;   // fatigue records per design section on its FAT-file
};

}  // namespace

void DECFI_MER() {
  DecfiSettings& s = decfi_settings();
  DecCounters& c = dec_counters();
  DesignCounts& d = design_counts();
  DecTables& t = dec_tables();
  MessBuf& mb = mess_buf();
  const std::string base(trimmed(s.name.raw()));
  const std::string mdec = base + ".DEC", mfat = base + ".FAT", mnod = base + ".NOD";

  // 1. The sets of the range that exist.
  std::vector<SetFile> files;
  mb.blank(1);
  mb.set(2, " DEC/FAT/NOD-files to be merged:");
  MESS_PRI(2);
  bool any_fat = false, any_nod = false;
  std::vector<std::pair<int, int>> skipped;   // runs of numbers without a DEC-file
  // A set is there when its name is a regular file; a name taken by anything else (a folder,
  // a device, a dangling link) would be skipped as a missing set and the merged set made
  // without it, so the run stops before the older merged set is touched.
  const auto present = [&](const std::string& name) {
    const std::string kind = plat::name_kind(name);
    if (kind.empty()) return false;
    if (kind != "a regular file")
      merge_stop(name, "the name is " + kind + ", not a file of a set: no set is merged");
    return true;
  };
  for (int i = s.id_first; i <= s.id_last; ++i) {
    const std::string stem = base + "_" + left_int(i);
    if (!present(stem + ".DEC")) {
      if (!skipped.empty() && skipped.back().second == i - 1) skipped.back().second = i;
      else skipped.emplace_back(i, i);
      continue;
    }
    SetFile f;
    f.dec = stem + ".DEC";
    mb.set(1, " .DEC-file to be merged: ", f.dec);
    MESS_PRI(1);
    if (present(stem + ".FAT")) {
      f.fat = stem + ".FAT";
      any_fat = true;
      mb.set(1, " .FAT-file to be merged: ", f.fat);
      MESS_PRI(1);
    }
    if (present(stem + ".NOD")) {
      f.nod = stem + ".NOD";
      any_nod = true;
      mb.set(1, " .NOD-file to be merged: ", f.nod);
      MESS_PRI(1);
    }
    // The merge copies the sets as they are: one left half-updated by a stopped run is named.
    for (const std::string* n : {&f.dec, &f.fat, &f.nod})
      if (!n->empty()) attach_in_place(*n, false);
    files.push_back(std::move(f));
  }
  // An ID= range may be wider than the sets on disk; the numbers left out are named once.
  if (!files.empty() && !skipped.empty()) {
    std::string line = " numbers of ID= without a DEC-file, skipped :";
    constexpr std::size_t kWidth = 160;
    for (std::size_t k = 0; k < skipped.size(); ++k) {
      const std::string run = " " + INT_TXT(skipped[k].first, skipped[k].second);
      if (line.size() + run.size() > kWidth - 4) {
        line += " ...";
        break;
      }
      line += run;
    }
    mb.set(1, line);
    MESS_PRI(1);
  }
  if (files.empty()) {
    mb.set(2, " ***ERROR : no DEC-file found to be merged : ",
           base + "_" + left_int(s.id_first) + ".DEC to " + base + "_" + left_int(s.id_last) + ".DEC");
    ERROR_STOP(2);
  }
  mb.blank(1);
  MESS_PRI(1);
  mb.set(1, " Merged .DEC-file: ", mdec);
  MESS_PRI(1);
  if (any_fat) {
    mb.set(1, " Merged .FAT-file: ", mfat);
    MESS_PRI(1);
  }
  if (any_nod) {
    mb.set(1, " Merged .NOD-file: ", mnod);
    MESS_PRI(1);
  }
  // The merged set takes the place of one there already: the NOD-file is made from the first
  // set's, the FAT-file when any set has one.
  refuse_set_nodes("MF=", base, {&mdec, &mfat, &mnod});
  // The merged set is the run's before it is said to replace one: another run's is named.
  hold_file(mdec);
  if (any_fat) hold_file(mfat);
  if (!files[0].nod.empty()) hold_file(mnod);
  warn_replaced_set("MF=", base, mdec, {{&mfat, any_fat}, {&mnod, !files[0].nod.empty()}});

  // 2. Headers; the model and the sets from the first file, DEPAR from the last.
  d = DesignCounts{};
  std::array<int32_t, 6> ls{};
  int dcod0 = 0;
  std::array<std::vector<uint32_t>, 4> sets0;   // records 5 to 8 of the first file, as stored
  for (size_t k = 0; k < files.size(); ++k) {
    SetFile& f = files[k];
    open_old(MERGE_UNIT, f.dec, DEC_HEAD_WORDS);
    if (plat::unit_rec_count(MERGE_UNIT) < 1) merge_stop(f.dec, "record 1 is missing");
    read_rec_or_stop(MERGE_UNIT, 1, f.head.w.data(), DEC_HEAD_WORDS * 4, "DECFI_MER-1");
    plat::unit_close(MERGE_UNIT);
    f.ndc = f.head.word(1);
    f.recl = f.head.word(2);
    f.nfat = f.head.word(11);
    f.fat_recl = f.head.word(12);
    f.nod_recl = f.head.word(14);
    const DecHead& h0 = files[0].head;
    // Negative counts of layers, parts or sections would pass the size checks below.
    if (f.ndc < 0 || f.nfat < 0 || f.head.word(15) < 0 || f.recl < DEC_HEAD_WORDS ||
        f.recl > (1 << 29) || f.head.word(3) < 0 || f.head.word(4) < 0 || f.head.word(5) < 0 ||
        f.head.word(6) < 0)
      merge_stop(f.dec, "record 1 holds impossible counts: damaged file");
    for (int w : {3, 4, 5, 6})
      if (f.head.word(w) != h0.word(w))
        merge_stop(f.dec, "the sets do not share one design model (parts, sections or layers)");
    if (f.head.word(13) != h0.word(13)) other_model_stop(f.dec, "node count differs", files[0].dec);
    d.ndc += f.ndc;
    d.nfat += f.nfat;
    d.nwave += f.head.word(15);
    open_old(MERGE_UNIT, f.dec, f.recl);
    const long long sec_words = SEC_WORDS + 22LL * f.head.word(3) + 12LL * f.head.word(4) + 59LL * f.ndc;
    // Counts near 2^31 in a damaged record 1 are summed in 64 bits.
    if (sec_words > f.recl || 11LL * f.head.word(5) > f.recl ||
        static_cast<long long>(DEPR_WORDS) * (static_cast<long long>(f.ndc) + f.nfat) > f.recl ||
        plat::unit_rec_count(MERGE_UNIT) <
            (f.head.word(6) > 0 ? static_cast<long long>(f.head.word(6)) + DEC_HEADER_RECORDS : 4LL))
      merge_stop(f.dec, "record lengths or counts do not match the file: damaged file");
    if (k == 0) {
      DEC_HEAD() = f.head;
      DECFI_HEAD(2);
      c.nparts = f.head.word(5);
      dec_part_read(MERGE_UNIT, c.nparts, "DECFI_CRE,DEC_PART", "DECFI_MER,DEC_PART");
    } else if (c.nparts > 0) {
      std::vector<PartRecord> parts(static_cast<size_t>(c.nparts));
      read_rec_or_stop(MERGE_UNIT, 3, parts.data(), parts.size() * sizeof(PartRecord),
                       "DECFI_MER,DEC_PART");
      if (!std::equal(parts.begin(), parts.end(), DEC_PART().begin(),
                      [](const PartRecord& a, const PartRecord& b) { return a.w == b.w; }))
        other_model_stop(f.dec, "part table differs", files[0].dec);
    }
    uint32_t buf4[25];
    read_rec_or_stop(MERGE_UNIT, 4, buf4, sizeof buf4,
                     k == 0 ? "DECFI_MER-DEPA,LIMF" : "DECFI_MER,DEPA,LIML");
    std::memcpy(DEPAR_BLOCK().w.data(), buf4, 76);
    for (int j = 0; j < 6; ++j) ls[static_cast<size_t>(j)] += static_cast<int32_t>(buf4[19 + j]);
    if (k == 0) dcod0 = DEPAR_BLOCK().word(DeparBlock::kDCod);
    else if (DEPAR_BLOCK().word(DeparBlock::kDCod) != dcod0)
      other_model_stop(f.dec, "design code differs", files[0].dec);
    set_D_COD(design_code_of_word(dcod0));
    f.tres = DEPAR_BLOCK().word(DeparBlock::kTresFlag) == 1 ? 1 : 0;
    if (f.tres && sec_words + 66LL * f.ndc > f.recl)
      merge_stop(f.dec, "the TRES blocks do not fit the record length: damaged file");
    // The material sets from the first file; every later file must hold the same ones. The
    // crack-width sets are only there when a set has crack-width cases, so they may differ.
    {
      const char* labels[4] = {"DECFI_MER,CMPRO", "DECFI_MER,CRACKW", "DECFI_MER,RMPRO",
                               "DECFI_MER,TEMAT"};
      std::vector<uint32_t> buf(static_cast<size_t>(f.recl));
      if (k == 0) {
        LS_COUNTS() = std::array<int32_t, 6>{};
        for (int j = 0; j < 6; ++j) LS_COUNTS()[static_cast<size_t>(j)] = static_cast<int32_t>(buf4[19 + j]);
      }
      for (int rec = 5; rec <= 8; ++rec) {
        DecSetKind* kind = dec_set_kind(rec, D_COD());
        if (!kind) continue;
        if (rec == 6 && (k > 0 || crw_case_count() <= 0)) continue;
        std::vector<uint32_t>& stored = sets0[static_cast<size_t>(rec - 5)];
        const int ios = plat::unit_read_rec(MERGE_UNIT, rec, buf.data(), buf.size() * 4);
        if (ios == plat::IOS_PAST_END && rec > 5) {
          if (k > 0 && !stored.empty()) other_model_stop(f.dec, "material sets differ", files[0].dec);
          continue;
        }
        if (ios != 0) READ_ERR(MERGE_UNIT, rec, ios, labels[rec - 5]);
        const int cnt = static_cast<int32_t>(buf[0]);
        if (cnt < 0 || 1 + static_cast<long long>(cnt) * kind->rec_words > f.recl)
          merge_stop(f.dec, label_int("impossible set count in record ", 2, rec));
        const auto end = buf.begin() + 1 + static_cast<long long>(cnt) * kind->rec_words;
        if (k == 0) {
          stored.assign(buf.begin(), end);
          kind->load(cnt, buf.data() + 1);
        } else if (!std::equal(buf.begin(), end, stored.begin(), stored.end())) {
          other_model_stop(f.dec, "material sets differ", files[0].dec);
        }
      }
    }
    // The fatigue records per section of its FAT-file: the file itself tells, whatever the
    // fatigue combinations of the run that wrote it were.
    if (!f.fat.empty() && f.nfat > 0 && c.ndsec > 0) {
      // The layer counts come from the file: summed in 64 bits.
      if (f.fat_recl < 38 + 2LL * c.nrl + c.ntl || f.fat_recl > (1 << 29))
        merge_stop(f.fat, "its record length does not fit the layers: damaged file");
      open_old(MERGE_UNIT, f.fat, f.fat_recl);
      const long long recs = plat::unit_rec_count(MERGE_UNIT);
      f.fat_per_section = static_cast<int>((recs + c.ndsec - 1) / c.ndsec);
      if (f.fat_per_section < f.nfat) merge_stop(f.fat, "the file is shorter than its fatigue records need");
    }
    if (!f.nod.empty() && f.nod_recl < 7 + 10LL * f.ndc)
      merge_stop(f.nod, "its record length does not fit the design cases: damaged file");
    plat::unit_close(MERGE_UNIT);
  }
  LS_COUNTS() = ls;
  const int tres = DEPAR_BLOCK().word(DeparBlock::kTresFlag) == 1 ? 1 : 0;
  const int ndc = d.ndc, nfat = d.nfat;

  // 3.-4. Work tables and record lengths.
  try {
    t.rlay.assign(static_cast<size_t>(c.nrl), DecRlayWords{});
    t.tlay.assign(static_cast<size_t>(c.ntl), DecTlayWords{});
    t.dres.assign(static_cast<size_t>(ndc), DresRec{});
    t.tres.assign(tres ? static_cast<size_t>(ndc) : 0, TresRec{});
    DEPR_ARR().assign(static_cast<size_t>(ndc + nfat), DeprEntry::blank());
    DEPR_DECAS().clear();
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "DECFI_MER,DRES");
  }
  long long recl = dec_section_words();
  recl = std::max<long long>(recl, 11LL * c.nparts);
  recl = std::max<long long>(recl, static_cast<long long>(DEPR_WORDS) * (ndc + nfat));
  recl = std::max<long long>(recl, DEC_HEAD_WORDS + 21);
  for (int rec = 5; rec <= 8; ++rec) {
    const DecSetKind* k = dec_set_kind(rec, D_COD());
    if (k) recl = std::max<long long>(recl, 1 + static_cast<long long>(k->count()) * k->rec_words);
  }
  if (recl > (1 << 29)) merge_stop(mdec, "the merged record would exceed 2 GiB");
  c.dec_recl = static_cast<int>(recl);
  c.fat_recl = 2 * c.nrl + c.ntl + 94;
  c.nod_recl = 10 * ndc + 7;
  c.nnode = files[0].nod.empty() ? 0 : files[0].head.word(13);

  // 5. The merged DEC-file, written under a temporary name and put in place at the end.
  const std::string tdec = temp_name_of(mdec), tfat = temp_name_of(mfat), tnod = temp_name_of(mnod);
  for (const std::string* f : {&tdec, &tfat, &tnod}) name_left_temp(*f);
  // A failed merge leaves neither the temporary files nor a merged set that was not there.
  for (const std::string* f : {&tdec, &tfat, &tnod}) plat::note_new_output(*f);
  for (const std::string* f : {&mdec, &mfat, &mnod})
    if (!plat::file_exists(*f)) plat::note_new_output(*f);
  plat::unit_close(DEC_UNIT);
  int ios = open_temp(DEC_UNIT, tdec, c.dec_recl);
  if (ios != 0) OPEN_ERR(DEC_UNIT, mdec, ios, kLoc);
  DECFI_HEAD(1);
  DecHead& head = DEC_HEAD();
  for (int w : {3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 20})
    head.set_word(w, files.back().head.word(w));
  // The layers are the first file's (step 6), and so is their layout.
  head.set_word(19, files[0].head.word(19));
  head.set_word(1, ndc);
  head.set_word(2, c.dec_recl);
  head.set_word(11, nfat);
  head.set_word(12, c.fat_recl);
  head.set_word(13, c.nnode);
  head.set_word(14, c.nod_recl);
  head.set_word(15, d.nwave);
  write_rec_or_stop(DEC_UNIT, 1, head.w.data(), DEC_HEAD_WORDS * 4, kLoc);
  Item doc;
  file_row_field(doc, 1, 20, "New merged DEC-file ");
  file_row_field(doc, FILE_NAME_COL, FILE_NAME_LEN, std::string_view(mdec).substr(0, 48));
  file_row_field(doc, FILE_VERS_COL, FILE_VERS_LEN, "1.0");
  file_row_field(doc, FILE_DATE_COL, 8, mess_buf().run_date.raw());
  file_row_field(doc, FILE_RESP_COL, 8, run_info().user.raw());
  write_rec_or_stop(DEC_UNIT, 2, doc.data(), ITEM_LEN, kLoc);
  file_row_add(doc.raw(), PATH_ABS(mdec, 4096));
  if (c.nparts > 0) {
    std::vector<uint32_t> buf;
    for (const PartRecord& p : DEC_PART()) buf.insert(buf.end(), p.w.begin(), p.w.end());
    write_rec_or_stop(DEC_UNIT, 3, buf.data(), buf.size() * 4, kLoc);
  }
  {
    uint32_t buf4[25];
    std::memcpy(buf4, DEPAR_BLOCK().w.data(), 76);
    std::memcpy(buf4 + 19, LS_COUNTS().data(), 24);
    write_rec_or_stop(DEC_UNIT, 4, buf4, sizeof buf4, kLoc);
  }
  static const char* const wlabels[4] = {"DECFI_MER,CMPRO", "DECFI_MER,N_CRACKW",
                                         "DECFI_MER,RMPRO", "DECFI_MER,TEMAT"};
  write_set_records(DEC_UNIT, true, wlabels);
  if (ndc + nfat > 0)
    write_rec_or_stop(DEC_UNIT, 9, DEPR_ARR().data(), DEPR_ARR().size() * sizeof(DeprEntry), kLoc);

  // 6. The design model from the first file, with zero result blocks.
  const size_t model_words = SEC_WORDS + static_cast<size_t>(RLAY_WORDS) * c.nrl +
                             static_cast<size_t>(TLAY_WORDS) * c.ntl;
  const size_t mwords = static_cast<size_t>(dec_section_words());
  std::vector<uint32_t> mrec(mwords), krec;
  open_old(MERGE_UNIT, files[0].dec, files[0].recl);
  for (int sec = 1; sec <= c.ndsec; ++sec) {
    std::fill(mrec.begin(), mrec.end(), 0u);
    read_rec_or_stop(MERGE_UNIT, sec + DEC_HEADER_RECORDS, mrec.data(), model_words * 4, "DECFI_MER-3");
    write_rec_or_stop(DEC_UNIT, sec + DEC_HEADER_RECORDS, mrec.data(), mwords * 4, "DECFI_MER-3");
  }
  plat::unit_close(MERGE_UNIT);

  // 7. The merged FAT-file with initial records.
  design_counts().nfat = nfat;
  if (any_fat) {
    dec_alloc_fati("DECFI_MER,FATI");
    plat::unit_close(FAT_UNIT);
    ios = open_temp(FAT_UNIT, tfat, c.fat_recl);
    if (ios != 0) OPEN_ERR(FAT_UNIT, mfat, ios, kLoc);
    for (int sec = 1; sec <= c.ndsec; ++sec) PUT_FATI(1, nfat, sec, kLoc);
  }

  // 8. The merged NOD-file from the first file's node records.
  const bool nod = !files[0].nod.empty();
  std::vector<uint32_t> nrec(static_cast<size_t>(c.nod_recl));
  if (nod) {
    open_old(MERGE_UNIT, files[0].nod, files[0].nod_recl);
    if (plat::unit_rec_count(MERGE_UNIT) < c.nnode)
      merge_stop(files[0].nod, "the file is shorter than its nodes need: damaged file");
    plat::unit_close(NOD_UNIT);
    ios = open_temp(NOD_UNIT, tnod, c.nod_recl);
    if (ios != 0) OPEN_ERR(NOD_UNIT, mnod, ios, kLoc);
    const DistEntry e0 = DistEntry::empty();
    for (int r = 1; r <= c.nnode; ++r) {
      read_rec_or_stop(MERGE_UNIT, r, nrec.data(), 28, "DECFI_MER-6");
      for (int j = 0; j < ndc; ++j)
        std::memcpy(&nrec[7 + static_cast<size_t>(j) * DIST_WORDS], e0.w.data(), DIST_WORDS * 4);
      write_rec_or_stop(NOD_UNIT, r, nrec.data(), nrec.size() * 4, "DECFI_MER-7");
    }
    plat::unit_close(MERGE_UNIT);
  }

  // 9. The results, file by file.
  int pd = 0, pf = 0;
  std::vector<DeprEntry> dep1;
  std::unordered_map<std::string, CaseSeen> seen;
  seen.reserve(static_cast<size_t>(ndc + nfat));
  for (SetFile& f : files) {
    open_old(MERGE_UNIT, f.dec, f.recl);
    if (f.ndc + f.nfat > 0) {
      assign_or_stop(dep1, static_cast<size_t>(f.ndc + f.nfat), DeprEntry::blank(), -1,
                     "DECFI_MER,DEP1_ARR");
      read_rec_or_stop(MERGE_UNIT, 9, dep1.data(), dep1.size() * sizeof(DeprEntry), "DECFI_MER-8");
      // Entry m (0-based) of this set becomes entry `merged` of the merged set; a case that an
      // earlier set holds too is named (twice in one set is that set's own design).
      std::unordered_map<std::string, CaseSeen> here;
      auto take = [&](int m, int merged) {
        const DeprEntry& e = dep1[static_cast<size_t>(m)];
        DEPR_ARR()[static_cast<size_t>(merged - 1)] = e;
        const CaseSeen now{&f.dec, m + 1, merged};
        std::string id = case_identity(e);
        if (const auto it = seen.find(id); it != seen.end()) warn_twice(e, it->second, now);
        else here.emplace(std::move(id), now);
      };
      for (int m = 0; m < f.ndc; ++m) take(m, pd + m + 1);
      if (!f.fat.empty())
        for (int m = 0; m < f.nfat; ++m) take(f.ndc + m, ndc + pf + m + 1);
      seen.merge(here);
      write_rec_or_stop(DEC_UNIT, 9, DEPR_ARR().data(), DEPR_ARR().size() * sizeof(DeprEntry),
                        "DECFI_MER-8");
    }
    const size_t kmodel = SEC_WORDS + static_cast<size_t>(RLAY_WORDS) * f.head.word(3) +
                          static_cast<size_t>(TLAY_WORDS) * f.head.word(4);
    const size_t kwords = kmodel + static_cast<size_t>(DRES_WORDS + (f.tres ? TRES_WORDS : 0)) * f.ndc;
    krec.resize(kwords);
    for (int sec = 1; sec <= c.ndsec; ++sec) {
      const long long rec = sec + DEC_HEADER_RECORDS;
      read_rec_or_stop(MERGE_UNIT, rec, krec.data(), kwords * 4, "DECFI_MER-9");
      read_rec_or_stop(DEC_UNIT, rec, mrec.data(), mwords * 4, "DECFI_MER-10");
      // The section block and layers were copied from the first file.
      if (!std::equal(krec.begin(), krec.begin() + static_cast<long long>(model_words), mrec.begin())) {
        SectionCurRecord sc;
        std::memcpy(sc.w.data(), mrec.data(), sizeof sc.w);
        const std::string where = " (part " + std::string(trimmed(sc.part())) + ", FS " +
                                  left_int(sc.f_section()) + ", HS " + left_int(sc.h_section()) + ")";
        other_model_stop(f.dec, "design section " + left_int(sec) + where + " differs", files[0].dec);
      }
      if (f.ndc > 0) {
        std::memcpy(&mrec[model_words + static_cast<size_t>(pd) * DRES_WORDS], &krec[kmodel],
                    static_cast<size_t>(f.ndc) * DRES_WORDS * 4);
        // TRES blocks merge like the DRES blocks (zero for a set that has none).
        if (tres && f.tres)
          std::memcpy(&mrec[model_words + static_cast<size_t>(ndc) * DRES_WORDS +
                            static_cast<size_t>(pd) * TRES_WORDS],
                      &krec[kmodel + static_cast<size_t>(f.ndc) * DRES_WORDS],
                      static_cast<size_t>(f.ndc) * TRES_WORDS * 4);
        write_rec_or_stop(DEC_UNIT, rec, mrec.data(), mwords * 4, "DECFI_MER-10");
      }
    }
    plat::unit_close(MERGE_UNIT);
    if (!f.fat.empty() && f.nfat > 0) {
      open_old(MERGE_UNIT, f.fat, f.fat_recl);
      for (int sec = 1; sec <= c.ndsec; ++sec) {
        GET_FATI(sec, kLoc);
        GET_FAT1(MERGE_UNIT, sec, f.fat_per_section, kLoc);
        for (int m = 0; m < f.nfat; ++m) t.fati[static_cast<size_t>(pf + m)] = t.fat1[static_cast<size_t>(m)];
        PUT_FATI(pf + 1, pf + f.nfat, sec, kLoc);
      }
      plat::unit_close(MERGE_UNIT);
      pf += f.nfat;
    }
    if (nod && !f.nod.empty() && f.ndc > 0) {
      open_old(MERGE_UNIT, f.nod, f.nod_recl);
      std::vector<uint32_t> k1(7 + static_cast<size_t>(DIST_WORDS) * f.ndc);
      for (int r = 1; r <= c.nnode; ++r) {
        read_rec_or_stop(NOD_UNIT, r, nrec.data(), nrec.size() * 4, "DECFI_MER,DIST");
        read_rec_or_stop(MERGE_UNIT, r, k1.data(), k1.size() * 4, "DECFI_MER,DIS1");
        std::memcpy(nrec.data(), k1.data(), 28);
        std::memcpy(&nrec[7 + static_cast<size_t>(pd) * DIST_WORDS], &k1[7],
                    static_cast<size_t>(f.ndc) * DIST_WORDS * 4);
        write_rec_or_stop(NOD_UNIT, r, nrec.data(), nrec.size() * 4, "DECFI_MER,DIST");
      }
      plat::unit_close(MERGE_UNIT);
    }
    pd += f.ndc;
  }

  // 10. Put the merged set in place and attach it.
  // Each file is synced and told again through its own descriptor, kept across the close.
  const std::pair<int, const std::string*> closes[3] = {
      {DEC_UNIT, &tdec}, {FAT_UNIT, &tfat}, {NOD_UNIT, &tnod}};
  KeptDescriptor kept[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const auto& [unit, name] = closes[k];
    kept[k] = KeptDescriptor::of_unit(unit);
    if (const int ios = plat::unit_close(unit); ios != 0)
      merge_stop(*name, "the merged file could not be written: " + plat::iostat_text(ios));
  }
  struct Move {
    const std::string* from;
    const std::string* to;
    bool made;
  } moves[3] = {{&tdec, &mdec, true}, {&tfat, &mfat, any_fat}, {&tnod, &mnod, nod}};
  for (std::size_t k = 0; k < 3; ++k) {
    const Move& m = moves[k];
    if (!m.made) continue;
    const char* step = "";
    if (const int err = commit_file(kept[k].get(), *m.from, *m.to, &step); err != 0)
      merge_stop(*m.to, std::string("the merged file could not be put in place, ") + step + " " +
                            *m.from + ": " + commit_reason(err));
    plat::forget_new_output(*m.from);
  }
  DECFI_OLD(1, base);
}

}  // namespace ktr
