// The table driver: prints every stored TABLE request after a run, with its redirection,
// and then empties the list.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/faults.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/design_parameters.h"
#include "program/common/part_tab.h"
#include "program/run/files.h"
#include "program/run/messages.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/tables/table_request.h"
#include "program/drivers/table_exe.h"
#include "program/tables/table_skips.h"

namespace ktr {

namespace {

// The listing is never closed while a table is redirected: a FIFO's reader would take the
// close for the end of the listing, and a listing opened again by its name could be another
// file by then (a link put at the name). It waits on this unit with its descriptor instead.
constexpr int LISTING_PARK_UNIT = 9950;   // between the parked OLC-files and INCDF's units

bool listing_on_unit(int unit) {
  const RunInfo& ri = run_info();
  return plat::unit_is_open(unit) && plat::unit_path(unit) == plat::abs_path(ri.output_name.view());
}

// The listing's file as the run last had it on its unit: where the listing must ever be
// opened again by its name, only that file takes it.
plat::FileIdentity& listing_made() {
  static plat::FileIdentity id;
  return id;
}
const RunStateReset forget_listing_made([] { listing_made() = plat::FileIdentity{}; });

void note_listing_file(int unit) {
  if (!listing_on_unit(unit)) return;
  const int fd = plat::unit_dup_descriptor(unit);
  if (fd < 0) return;
  listing_made() = plat::descriptor_identity(fd);
  ::close(fd);
}

// The print unit given over to a table file: the listing is parked.
void leave_listing(int unit) {
  note_listing_file(unit);
  if (listing_on_unit(unit) && !plat::unit_is_open(LISTING_PARK_UNIT)) {
    plat::unit_flush(unit);
    plat::unit_swap(unit, LISTING_PARK_UNIT);
    // Where the listing was once opened again by its name.
    plat::layer_fault_point(plat::FaultOp::Open, run_info().output_name.view());
    return;
  }
  plat::unit_close(unit, plat::CloseStatus::Keep);
}

// The listing's name must still lead to the file the run writes (a regular file it made): a
// link or another file put there while a table went elsewhere stops the run naming it, on the
// console too, as the listing is then no file a user finds.
void listing_still_at_its_name() {
  MessBuf& mb = mess_buf();
  const std::string name(run_info().output_name.view());
  if (plat::special_file(name) || plat::own_descriptor(name) >= 0) return;
  const int fd = plat::unit_dup_descriptor(mb.print_unit);
  if (fd < 0) return;
  const plat::FileIdentity written = plat::descriptor_identity(fd);
  ::close(fd);
  // The name may lead to the file through a link of the user's own (PRIWF OF= names one):
  // what it leads to counts.
  struct stat at_name {};
  const bool leads_there = ::stat(name.c_str(), &at_name) == 0 &&
                           static_cast<std::uint64_t>(at_name.st_dev) == written.dev &&
                           static_cast<std::uint64_t>(at_name.st_ino) == written.ino;
  if (!written.known || leads_there) return;
  mb.screen_flag = 1;
  mb.set(2, " ***ERROR : the listing is no longer the file at its name : ", name);
  mb.set(3, "    another file or a link was put there while the run wrote it; nothing is written through it");
  ERROR_STOP(3);
}

// The listing back on the print unit. It stays on its unit where no table went elsewhere,
// waits parked where one did, and is opened again by its name only where neither kept it (a
// table file took the unit with nothing parked): then without following a link, and only
// while the name is still the file the run wrote; else the run stops naming it, on the
// console alone, and writes nothing through the name.
void reopen_listing() {
  MessBuf& mb = mess_buf();
  const RunInfo& ri = run_info();
  if (mb.print_unit <= 0 || ri.output_name.is_blank()) return;
  if (plat::unit_is_open(LISTING_PARK_UNIT)) {
    plat::unit_close(mb.print_unit, plat::CloseStatus::Keep);
    plat::unit_swap(mb.print_unit, LISTING_PARK_UNIT);
    listing_still_at_its_name();
    return;
  }
  if (listing_on_unit(mb.print_unit)) {
    note_listing_file(mb.print_unit);
    // Where the listing was once closed and opened again by its name.
    plat::layer_fault_point(plat::FaultOp::Open, ri.output_name.view());
    listing_still_at_its_name();
    return;
  }
  plat::unit_close(mb.print_unit, plat::CloseStatus::Keep);
  const std::string name(ri.output_name.view());
  plat::layer_fault_point(plat::FaultOp::Open, name);
  const int fd = plat::special_file(name) ? -1 : plat::reopen_same_file(name, O_RDWR, listing_made());
  int ios = plat::IOS_OPEN_FAILED;
  if (fd >= 0) {
    plat::OpenSpec req;
    req.path = name;
    req.status = plat::OpenStatus::Append;
    req.form = plat::Form::Formatted;
    req.access = plat::Access::Sequential;
    req.descriptor = fd;
    req.descriptor_file = true;
    ios = plat::unit_open(mb.print_unit, req);
    ::close(fd);
  } else if (plat::special_file(name)) {
    ios = OPEN_SEQ(mb.print_unit, name, "FORMATTED", "APP");
  }
  if (ios == 0) return;
  mb.print_unit = 0;
  mb.screen_flag = 1;
  mb.set(2, " ***ERROR : the listing is no longer the file at its name : ", name);
  mb.set(3, "    another file or a link was put there while the run wrote it; nothing is written through it");
  ERROR_STOP(3);
}

bool part_selected(const TableRequest& r, std::string_view name) {
  return r.part.is_blank() || r.part == trimmed(name.substr(0, 8));
}

bool has_design_part() {
  const std::vector<PartRecord>& parts = DEC_PART();
  return !parts.empty() && dec_counters().nparts > 0;
}

int design_parts() { return std::min<int>(dec_counters().nparts, static_cast<int>(DEC_PART().size())); }

void set_part(const PartRecord& p, const TableRequest& r) {
  TABLE_PART_SET(p.name(), p.wi(3), p.wi(4), p.wi(5), p.wi(6), r);
}

// A request whose FS= or HS= holds no section of any part it printed: its heading stands
// without rows. Tracked over the parts the request prints and said once, in a counted
// warning that names the statement, its line and the sections of the part.
struct SectionsSeen {
  bool asked = false;      // FS= or HS= given
  bool printed = false;    // a part was printed
  bool any = false;        // a printed part had a section in the range
  std::string part;        // the first part printed, with its ranges
  int f1 = 0, f2 = 0, h1 = 0, h2 = 0;
  void saw() {
    const TablePartCur& p = TABLE_PART_CUR();
    if (!printed) {
      part.assign(trimmed(p.name.view()));
      f1 = p.part_f_first, f2 = p.part_f_last, h1 = p.part_h_first, h2 = p.part_h_last;
    }
    printed = true;
    if (p.f_first <= p.f_last && p.h_first <= p.h_last) any = true;
  }
};

void warn_no_sections(const TableRequest& r, const SectionsSeen& s) {
  if (!s.asked || !s.printed || s.any) return;
  const KeptStatement k = kept_statement(r.place);
  auto range = [](int a, int b) { return std::to_string(a) + " to " + std::to_string(b); };
  auto item = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b); };
  std::string asked;
  if (r.fs_first > 0 || r.fs_last > 0) asked += " FS=" + item(r.fs_first, r.fs_last);
  if (r.hs_first > 0 || r.hs_last > 0) asked += std::string(asked.empty() ? "" : " and") + " HS=" + item(r.hs_first, r.hs_last);
  MessBuf& mb = mess_buf();
  int n = 1;
  mb.blank(n);
  mb.set(++n, " ***WARNING : " + (k.text.empty() ? "TABLE " + table_item_text(r.code) : k.text) +
                  " prints no rows: no section of part " + s.part + " lies in" + asked);
  mb.set(++n, "    part " + s.part + " has F-sections " + range(s.f1, s.f2) + " and H-sections " + range(s.h1, s.h2));
  if (!k.place.empty()) mb.set(++n, k.place);
  mb.set(++n, "    give FS= and HS= within the part's sections (without them the table takes all of them)");
  MESS_PRI(n);
  count_warning();
}

// The request's table by the place its type's entry of TABLE_TYPES gives; a code without an
// entry prints nothing.
void print_request(int& ireq) {
  TABLE_CUR_SET(ireq);
  const TableRequest r = TABLE_CUR();
  if (r.redir > 0) TABLE_REDIR(ireq);
  const TableType* t = table_type(r.code);
  const TablePlace place = t ? t->place : TablePlace::none;
  if (place == TablePlace::design_model && has_design_part()) {
    t->print(ireq, r);
    return;
  }
  if (place == TablePlace::once || place == TablePlace::alone) {
    t->print(ireq, r);
    if (place == TablePlace::alone) return;
  }
  SectionsSeen seen;
  seen.asked = r.fs_first > 0 || r.fs_last > 0 || r.hs_first > 0 || r.hs_last > 0;
  if (place == TablePlace::model_part) {
    for (const PartRecord& p : PART_TAB()) {
      if (!part_selected(r, p.name())) continue;
      set_part(p, r);
      t->print(ireq, r);
      seen.saw();
    }
  }
  // A design-result table whose entry test leaves it out says so, once for the request.
  const std::string why = table_skip_reason(r);
  if (!why.empty()) table_skip_warn(r, why);
  const int np = design_parts();
  for (int ip = 0; ip < np; ++ip) {
    const PartRecord& p = DEC_PART()[static_cast<std::size_t>(ip)];
    if (!part_selected(r, p.name())) continue;
    set_part(p, r);
    if (place == TablePlace::design_part || (place == TablePlace::design_result && design_mode() > 0)) {
      t->print(ireq, r);
      if (why.empty()) seen.saw();
    }
  }
  warn_no_sections(r, seen);
}

}  // namespace

void TABLE_EXE() {
  PAGE_HEAD();
  StatTable<TableRequest>& list = table_requests();
  for (int i = 1; i <= list.count(); ++i) {
    int ireq = i;
    print_request(ireq);
  }
  reopen_listing();
  list.ini();
}

void TABLE_REDIR(int& ireq) {
  StatTable<TableRequest>& list = table_requests();
  if (ireq < 1 || ireq > list.count()) return;
  const TableRequest& r = list(ireq);
  const Text<164> name = r.file;  // the name is kept while the file is opened
  MessBuf& mb = mess_buf();
  const RunInfo& ri = run_info();
  const bool nf = r.redir == 2;
  const int unit = mb.print_unit > 0 ? mb.print_unit : LISTING_UNIT;
  int ios = 0;
  if (name.is_blank() || (!nf && plat::same_file(std::string(name.view()), std::string(ri.output_name.view())))) {
    // OF= and NF= without a name, and OF= the listing's own name: the listing itself, appended.
    reopen_listing();
  } else if (nf && plat::same_file(std::string(name.view()), std::string(ri.output_name.view()))) {
    // A new file that is the listing would wipe the listing: refused, the print stays there.
    ios = plat::IOS_FILE_IN_USE;
  } else {
    leave_listing(unit);
    // A new file is made empty in place (create and truncate), never removed first.
    ios = OPEN_SEQ(unit, name.view(), "FORMATTED", nf ? "REPLACE" : "APP");
    mb.print_unit = unit;
    if (ios != 0) reopen_listing();
  }
  if (ios != 0) {
    mb.set(1, nf ? " ***ERROR in TABLE NF=fnm statement" : " ***ERROR in TABLE OF=fnm statement");
    mb.set(2, nf ? "    new output file could not be opened " : "    old output file could not be opened ");
    mb.set(3, name.view());
    mb.blank(4);
    MESS_PRI(4);
  }
  PAGE_HEAD();
}

}  // namespace ktr
