/*
 * Attaches an existing design-case set to the run: the DEC-file, and the FAT- and NOD-file where
 * the counts in the DEC-file call for them. DECFI_OLD reads record 1 at a fixed length, learns the
 * real record length from it, reopens the file and fills the shared tables record by record.
 * Counts and ranges from the file are checked before they size a table, and a file that fails a
 * check ends in damaged, which does not return. Mode 0 attaches an old set, another mode opens a
 * merged one, with other messages and fewer registrations.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/common/fatigue_data.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/decfi.h"
#include "program/projectfiles/dec_files.h"
#include "program/projectfiles/dec_sets.h"
#include "program/common/section_cur.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

constexpr std::string_view kDecAttachLoc = "    subr. DECFI_OLD";

// Does not return, so the code after a check can rely on the condition having held.
[[noreturn]] void damaged(const std::string& name, const std::string& what) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR : damaged design-case file : ", name);
  mb.set(3, "    ", what);
  ERROR_STOP(3);
}

// A file of the set that cannot be opened: the standard report, then, for a file that is not
// there, that it does not exist, and the DECFI statement that named the set (the attach runs
// after the input is read, where no statement is being read).
[[noreturn]] void open_stop(int unit, const std::string& name, std::string_view kind, int ios) {
  std::vector<std::string> cause;
  // The extra line is given only when the file is absent, for instance "the FAT-file run1.FAT does
  // not exist"; other open errors keep the standard report and, if known, the place of the
  // statement.
  if (ios == plat::IOS_NO_FILE) cause.push_back("    the " + std::string(kind) + " " + name + " does not exist");
  if (const std::string& place = decfi_settings().place; !place.empty()) cause.push_back(place);
  OPEN_ERR(unit, name, ios, kDecAttachLoc, cause);
}

// The item is a copy, so the changes made here do not reach the caller, which uses the same record
// 2 item for the DEC-, FAT- and NOD-file.
void register_doc(Item doc, std::string_view type, int type_len, const std::string* name,
                  const std::string& path) {
  file_row_field(doc, 1, 48, "");
  file_row_field(doc, 1, type_len, type);
  // Without a name the item keeps the one it holds from record 2; a given name is cut to 48
  // characters.
  if (name) file_row_field(doc, FILE_NAME_COL, FILE_NAME_LEN, std::string_view(*name).substr(0, 48));
  file_row_add(doc.raw(), path);
}

// Checks the counts of record 1 against each other and against the file before they size
// anything.
void check_head(const std::string& name, long long file_records) {
  // Called twice. The first call passes -1, as the number of records is not known until the file
  // is open at its real length, and skips the tests on the file size; the second repeats the tests
  // with the number known.
  const DecCounters& c = dec_counters();
  const DesignCounts& d = design_counts();
  const int vals[] = {d.ndc, c.nrl, c.ntl, c.nparts, c.ndsec, d.nfat, c.nnode, d.nwave};
  for (int v : vals)
    if (v < 0) damaged(name, "record 1 holds a negative count");
  // The length is in words of 4 bytes. It cannot be shorter than the head, which is itself record
  // 1.
  if (c.dec_recl < DEC_HEAD_WORDS || c.dec_recl > (1 << 29))
    damaged(name, label_int("record 1 holds an impossible record length : ", 12, c.dec_recl));
  // The part table takes 11 words per part within one record: a length of 500 words has room for
  // 45 parts (495 words).
  if (11LL * c.nparts > c.dec_recl)
    damaged(name, "the part table does not fit the record length");
  // Sums of counts from the file in 64 bits: two counts near 2^31 would overflow.
  const long long cases = static_cast<long long>(d.ndc) + d.nfat;
  if (cases > 0 && static_cast<long long>(DEPR_WORDS) * cases > c.dec_recl)
    damaged(name, "the design-case directory does not fit the record length");
  // A section record is a fixed block followed by 22 words per nrl, 12 per ntl and 59 per design
  // case. With 4, 2 and 10 that is 88 + 24 + 590 = 702 words after the fixed block. TRES blocks
  // are not counted here; DECFI_OLD tests the length with them later.
  const long long sec = SEC_WORDS + 22LL * c.nrl + 12LL * c.ntl + 59LL * d.ndc;
  if (sec > c.dec_recl) damaged(name, "a design-section record does not fit the record length");
  // Records 1 to 4 are always whole (record 5 follows them), so a file of the record length
  // read holds at least four records before any count sizes a table.
  if (file_records >= 0 && file_records < 4)
    damaged(name, label_int("the file is shorter than its header records : records ", 10, file_records));
  // Design section i lies in record i + DEC_HEADER_RECORDS, so the last one needs a file of at
  // least that many records.
  if (file_records >= 0 && c.ndsec > 0 &&
      file_records < static_cast<long long>(c.ndsec) + DEC_HEADER_RECORDS)
    damaged(name, label_int("the file is shorter than its design sections need : records ", 10,
                     file_records));
}

}  // namespace

void DECFI_OLD(int mode, std::string_view base_name) {
  const std::string base(trimmed(base_name));
  const std::string dec_name = base + ".DEC", fat_name = base + ".FAT", nod_name = base + ".NOD";
  DecCounters& c = dec_counters();
  DesignCounts& d = design_counts();
  DecTables& t = dec_tables();
  MessBuf& mb = mess_buf();

  plat::unit_close(DEC_UNIT);
  // The design writes its header and design sections into the set where it lies.
  if (plat::file_exists(dec_name)) attach_in_place(dec_name);
  int ios = OPEN_DA(DEC_UNIT, dec_name, "UNFORMATTED", "OLD", DEC_HEAD_WORDS);
  if (ios != 0) open_stop(DEC_UNIT, dec_name, "DEC-file", ios);
  if (plat::unit_rec_count(DEC_UNIT) < 1) damaged(dec_name, "record 1 is missing");
  read_rec_or_stop(DEC_UNIT, 1, DEC_HEAD().w.data(), DEC_HEAD_WORDS * 4, kDecAttachLoc);
  // A direct-access unit keeps the record length it was opened with, so the file is closed and
  // opened again with the length from the head.
  plat::unit_close(DEC_UNIT);
  DECFI_HEAD(2);

  std::string version;
  // Versions from 6 on are shown: the numbers 6, 2 and 1 give "6.2.1", the leading blanks of each
  // edited number being removed. For lower ones the text stays empty and its message line is left
  // out.
  if (c.version[0] >= 6) {
    for (int k = 0; k < 3; ++k) {
      std::string v = (plat::Line() << plat::I(3, c.version[k])).str();
      v.erase(0, v.find_first_not_of(' '));
      if (k) version += '.';
      version += v;
    }
  }
  mb.blank(1);
  mb.set(2, " DEC-file status: ");
  mb.set(3, mode == 0 ? " old .DEC-file attached    : " : " merged .DEC-file opened   : ", dec_name);
  mb.set(4, label_int(" Number of design  cases   : ", 6, d.ndc));
  mb.set(5, label_int(" Number of wave    cases   : ", 6, d.nwave));
  mb.set(6, label_int(" Number of design  parts   : ", 6, c.nparts));
  mb.set(7, label_int(" Number of design sections : ", 6, c.ndsec));
  int n = 7;
  if (!version.empty())
    mb.set(++n, " old DEC-file was created with Kestrun software version: ", version);
  // Printed before the counts are checked, so the listing shows them even when check_head then
  // stops the run.
  MESS_PRI(n);

  check_head(dec_name, -1);
  ios = OPEN_DA(DEC_UNIT, dec_name, "UNFORMATTED", "OLD", c.dec_recl);
  if (ios != 0) open_stop(DEC_UNIT, dec_name, "DEC-file", ios);
  check_head(dec_name, plat::unit_rec_count(DEC_UNIT));

  Item doc;
  read_rec_or_stop(DEC_UNIT, 2, doc.data(), ITEM_LEN, kDecAttachLoc);
  // The DEC-file is registered in mode 0 only, while the FAT- and NOD-file below are registered in
  // either mode.
  if (mode == 0) register_doc(doc, "Old DEC-file", 12, nullptr, PATH_ABS(dec_name, 4096));

  dec_part_read(DEC_UNIT, c.nparts, "DECFI_OLD", kDecAttachLoc);
  const std::vector<PartRecord>& parts = DEC_PART();
  // The index extents come from the part ranges: refuse ranges no model can have.
  for (const PartRecord& p : parts) {
    const int f1 = p.word_i(PartRecord::kFFrom), f2 = p.word_i(PartRecord::kFTo);
    const int h1 = p.word_i(PartRecord::kHFrom), h2 = p.word_i(PartRecord::kHTo);
    if (f1 < -100000 || f2 > 10000000 || h1 < -100000 || h2 > 10000000)
      damaged(dec_name, "record 3 holds impossible F- or H-section ranges");
  }
  // The index holds a cell for every part, F and H position of the box over all parts: a box
  // far beyond the design sections the file holds comes from damaged ranges, and would take
  // gigabytes before a section is read.
  {
    const PartSpans sp = part_spans(parts, c.nparts);
    // Computed in double, as the product of three counts can exceed an integer. Up to 16777216
    // cells pass whatever the number of sections: 5 parts, 2000 F and 1000 H positions give 10
    // million. With 4000 F positions the 20 million cells need at least 78125 design sections.
    const double cells = static_cast<double>(c.nparts) * std::max(0, sp.fmax - sp.fmin + 1) *
                         std::max(0, sp.hmax - sp.hmin + 1);
    if (cells > std::max(256.0 * c.ndsec, static_cast<double>(1 << 24)))
      damaged(dec_name, "record 3 holds F- and H-section ranges far beyond its design sections");
  }
  // Lays out the index from the part ranges; the loop over the design sections further down enters
  // their numbers.
  DEC_INDX().build(parts, c.nparts, "DECDI_OLD,DEC_INDX");

  {
    // Record 4 gives 25 words: the first 19 (76 bytes) are the DEPAR block, the last 6 (24 bytes)
    // the limit-state counts.
    uint32_t buf[25];
    read_rec_or_stop(DEC_UNIT, 4, buf, sizeof buf, "DECFI_OLD-DEPA");
    std::memcpy(DEPAR_BLOCK().w.data(), buf, 76);
    std::memcpy(LS_COUNTS().data(), buf + 19, 24);
    // Has to be set before records 5 to 8 are read, because the kind of set is looked up by record
    // number and design code.
    set_D_COD(design_code_of_word(DEPAR_BLOCK().word(DeparBlock::kDCod)));
  }
  if (dec_section_words() > c.dec_recl)
    damaged(dec_name, "a design-section record with its TRES blocks does not fit the record length");

  // Records 5 to 8: concrete sets always, the others only where the run has none.
  {
    std::vector<uint32_t> buf(static_cast<size_t>(c.dec_recl));
    for (int rec = 5; rec <= 8; ++rec) {
      DecSetKind* k = dec_set_kind(rec, D_COD());
      // No kind registered for this record under the design code: the record is not read.
      if (!k) continue;
      if (rec > 5 && k->count() > 0) continue;
      const std::string count_label =
          rec == 5 ? "DECFI_OLD-N_" + k->name : std::string("DECFI_OLD");
      ios = plat::unit_read_rec(DEC_UNIT, rec, buf.data(), buf.size() * 4);
      if (ios == plat::IOS_PAST_END && rec > 5) continue;  // an absent record holds no sets
      if (ios != 0) READ_ERR(DEC_UNIT, rec, ios, count_label);
      const int cnt = static_cast<int32_t>(buf[0]);
      // The first word is the count and the sets follow it. With sets of 23 words and a record of
      // 500, 21 sets fit (1 + 483 = 484) and 22 do not (507). The load functions copy count sets
      // without a test of their own and depend on this one.
      if (cnt < 0 || 1 + static_cast<long long>(cnt) * k->rec_words > c.dec_recl)
        damaged(dec_name, label_int("record holds an impossible set count : record ", 2, rec));
      // Record 5 is loaded even with a count of 0; for the other records a count of 0 leaves the
      // table as it is.
      if (rec == 5 || cnt >= 1) k->load(cnt, buf.data() + 1);
    }
  }

  if (d.ndc + d.nfat != 0) {
    std::vector<DeprEntry>& arr = DEPR_ARR();
    try {
      // The directory has an entry for each design case and each fatigue case, while the dist
      // table covers the design cases only. check_head has made sure that the directory fits in
      // record 9.
      arr.assign(static_cast<size_t>(d.ndc + d.nfat), DeprEntry::blank());
      t.dist.assign(static_cast<size_t>(d.ndc), DistEntry::empty());
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(-1, "DEPR_ARR");
    }
    read_rec_or_stop(DEC_UNIT, 9, arr.data(), arr.size() * sizeof(DeprEntry), "DECFI_OLD");
  } else {
    DEPR_ARR().clear();
  }
  DEPR_DECAS().clear();
  try {
    // Sized by the same counts that check_head used for the length of a section record. The TRES
    // table is filled only when the run has the temperature indicator and is emptied otherwise.
    t.dres.assign(static_cast<size_t>(d.ndc), DresRec{});
    if (tres_flag() > 0) t.tres.assign(static_cast<size_t>(d.ndc), TresRec{});
    else t.tres.clear();
    t.rlay.assign(static_cast<size_t>(c.nrl), DecRlayWords{});
    t.tlay.assign(static_cast<size_t>(c.ntl), DecTlayWords{});
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(-1, "DECFI_OLD,DRES");
  }

  // Design index: only the section block of each record is needed.
  for (int i = 1; i <= c.ndsec; ++i) {
    // This is the shared current section, so after the loop it holds the last section read and not
    // the one that was there before.
    SectionCurRecord& s = SECTION_CUR();
    read_rec_or_stop(DEC_UNIT, i + DEC_HEADER_RECORDS, s.w.data(), sizeof s.w, "GET_DSEC DECFI_OLD");
    // A section that is not selected gets no index entry.
    if (DESEC_SEL(s.part(), s.f_section(), s.h_section()) == 0) continue;
    for (int p = 1; p <= c.nparts; ++p) {
      const PartRecord& r = parts[static_cast<size_t>(p - 1)];
      // Names are compared without trailing blanks, and the first part that matches takes the
      // section. A section whose part is not in the table stays out of the index.
      if (trim_right(r.text(PartRecord::kName, 8)) != trim_right(s.part())) continue;
      // The index stores the section number i; a reader has to add DEC_HEADER_RECORDS to get the
      // record.
      dec_index_set(p, r.f_pos(s.f_section()), r.h_pos(s.h_section()), i);
      break;
    }
  }

  if (d.nfat >= 1) {
    plat::unit_close(FAT_UNIT);
    // Least length of a fatigue record: with nrl = 4 and ntl = 2 it is 38 + 8 + 2 = 48 words.
    if (c.fat_recl < 38 + 2 * c.nrl + c.ntl || c.fat_recl > (1 << 29))
      damaged(fat_name, label_int("record 1 of the DEC-file holds a FAT record length too short : ", 8,
                           c.fat_recl));
    if (plat::file_exists(fat_name)) attach_in_place(fat_name);
    ios = OPEN_DA(FAT_UNIT, fat_name, "UNFORMATTED", "OLD", c.fat_recl);
    if (ios != 0) open_stop(FAT_UNIT, fat_name, "FAT-file", ios);
    const long long frecs = plat::unit_rec_count(FAT_UNIT);
    // One record for each section and fatigue case: 200 sections and 3 cases need 600. A negative
    // record count skips the test.
    if (frecs >= 0 && c.ndsec > 0 && frecs < static_cast<long long>(c.ndsec) * d.nfat)
      damaged(fat_name, "the file is shorter than its fatigue records need");
    mb.blank(1);
    mb.set(2, " FAT-file status: ");
    mb.set(3, " old FAT-file attached     : ", fat_name);
    mb.set(4, label_int(" Number of fatigue cases   : ", 6, d.nfat));
    MESS_PRI(4);
    register_doc(doc, "Old FAT-file", 12, &fat_name, PATH_ABS(fat_name, 4096));
    if (mode == 0) dec_alloc_fati("RCASE2,FATI");
  }

  if (c.nnode >= 1) {
    plat::unit_close(NOD_UNIT);
    // Least length of a node record: 7 words and 10 per design case, so 127 for 12 cases.
    if (c.nod_recl < 7 + 10 * d.ndc || c.nod_recl > (1 << 29))
      damaged(nod_name, label_int("record 1 of the DEC-file holds a NOD record length too short : ", 8,
                           c.nod_recl));
    if (plat::file_exists(nod_name)) attach_in_place(nod_name);
    ios = OPEN_DA(NOD_UNIT, nod_name, "UNFORMATTED", "OLD", c.nod_recl);
    if (ios != 0) open_stop(NOD_UNIT, nod_name, "NOD-file", ios);
    const long long nrecs = plat::unit_rec_count(NOD_UNIT);
    if (nrecs >= 0 && nrecs < c.nnode) damaged(nod_name, "the file is shorter than its nodes need");
    mb.blank(1);
    mb.set(2, " NOD-file status: ");
    mb.set(3, mode == 0 ? " old .NOD-file attached     : " : " merged .NOD-file opened   : ",
           nod_name);
    mb.set(4, label_int(" Number of nodes           : ", 6, c.nnode));
    MESS_PRI(4);
    register_doc(doc, mode == 0 ? "Old .NOD-fil" : "New merged .NOD-file", mode == 0 ? 12 : 20,
                 &nod_name, PATH_ABS(nod_name, 4096));
    // The old index is reset before the new one is made, and both wait until the file is open at
    // its own record length and has passed the test on its size.
    nod_index_reset();
    NOD_RECN_CRE();
  }
}

}  // namespace ktr
