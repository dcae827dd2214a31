// Interface files written from a TORVEN input base: by record type in the order of the
// record-type table (KLFMOV), or as a new file by name (KLFMV2).
#include <algorithm>

#include "felib/access/access.h"
#include "felib/access/families.h"
#include "felib/environment/msg.h"
#include "felib/environment/progenv.h"
#include "platform/units.h"

namespace drevel {

namespace {

void msg_block(std::string_view text) {
  MSGPUT(" ");
  MSGPUT(text);
  MSGPUT(" ");
  MSGUSE(0);
}

bool interface_out() { return out_is("FORMATTED") || out_is("UNFORMATTED"); }

// After a group of 8-byte values the card file goes back to 16 columns.
void back_to_16() {
  RbSlot* o = out_slot();
  if (!interface_out() || o->width <= 16) return;
  float rec[4] = {2.0f, 16.8f, 0, 0};
  i32 mb = 1028, st = 0;
  PRES73_R("FORMAT16", 2, rec, mb, st);
  o->width = 16;
}

// Copies the records of one group; `failed` names the routine of a failure. Returns the
// status; `count` the records copied.
template <class F>
i32 copy_group(const std::string& name, int kind, i32& count, std::string& failed) {
  using T = typename F::T;
  T* rbuf = F::buf();
  for (;;) {
    std::string nm = name;
    i32 maxbuf = kind >= 2 && kind <= 5 ? 1025 : 1024, nw = 0, st = 0;
    F::grec(nm, nw, rbuf, maxbuf, st);
    if (st == 7301 || st == 7302 || st == 7303) return st;
    if (st != 0 && st != 7304 && st != 7309 && st != 7331 && st != 7351 && st != 7352) {
      failed = "GREC73";
      return st;
    }
    ++count;
    i32 got = std::clamp(std::min(nw, maxbuf), 0, 1025);
    i32 mb = st == 7304 ? got : maxbuf;
    i32 wst = 0;
    F::pres(name, nw, rbuf, mb, wst);
    if (st != 7304) {
      if (wst != 0 && wst != 7305 && wst != 7307) {
        failed = "PRES73";
        return wst;
      }
      continue;
    }
    if (wst != 0 && wst != 7304 && wst != 7305 && wst != 7307) {
      failed = "PRES73";
      return wst;
    }
    i32 nkey = 0, rkind = 0, ist = 0, iref[3];
    cut_record_keys(name, rbuf, count, nkey, rkind, iref, ist);
    if (ist < 0) {
      failed = "IDGR73";
      return ist;
    }
    const i32 st_rest = copy_rest<F>(name, iref, nkey, std::min(got, mb) + 1, false, failed);
    if (st_rest != 0) return st_rest;
  }
}

// The hierarchy part of a KLF file of one superelement, as the reader takes it back: the
// IDENT record(s), the HIERARCH and HSUPTRAN records and IEND 1. The status.
i32 write_hierarchy_part() {
  i32 ind = 0, nkey = 0, kind = 0, st = 0, count = 0;
  std::string failed;
  IDGR73("IDENT", ind, nkey, kind, st);
  if (st == 0) {
    SFIR73("IDENT", 1, st);
    if (st < 0) return st;
    if (st == 0) {
      st = copy_group<Single>("IDENT", kind, count, failed);
      // A failed copy is an error of the write, whatever the sign of the status that ended it:
      // the file would lack its model.
      if (st != 7303 && st != 7301 && st != 7302) return st < 0 ? st : -st;
    }
  }
  MRES73(2, st);
  return st < 0 ? st : 0;
}

}  // namespace

void KLFMOV(const std::string* groups, i32 ngroup, i32 sfopt, i32& ierr) {
  ierr = 0;
  msg_block("Begin writing the TAVIC interface file ");
  std::string failed;
  auto error = [&](i32 st, const char* routine) {
    ierr = st;
    if (failed.empty()) failed = routine;
    MSGPUT("ERROR RETURN FROM $$$$$$ WITH STATUS $$$$");
    MSGTXT(failed);
    MSGINT(ierr);
    MSGPUT(trim_right(status_text(ierr, 60)));   // the four columns hold no status of five
    MSGUSE(5);
  };
  std::string name;
  RecordType t;
  for (i32 iopt = 1;; iopt = 2) {
    i32 st = 0;
    KLFTYP(iopt, name, t, st);
    if (st == 1) break;
    if (st != 0) return error(st, "KLFTYP");
    if (ngroup > 0 && t.group != "GENE") {
      bool wanted = false;
      for (i32 g = 0; g < ngroup && !wanted; ++g) wanted = fixed_text(groups[g], 4) == t.group;
      if (!wanted) continue;
    }
    i32 nrec = 0, maxref[3] = {0, 0, 0}, nref = 0;
    GNRC73(name, nrec, maxref, nref, st);
    if (st > 0) continue;
    if (st < 0) return error(st, "GNRC73");
    if (nrec < 1) continue;
    i32 ind = 0, nkey = 0, kind = 0;
    IDGR73(name, ind, nkey, kind, st);
    const int prec = ind > 0 ? hprec(slot_of(ind)) : 1;
    // A group of 8-byte values keeps them: its definition card switches the file to 24 columns.
    if (((nkey == 2 || nkey == 3) && kind == 0) || prec == 2) {
      i32 code = ind > 0 ? static_cast<i32>(hw(slot_of(ind))[NRTAB]) : nkey;
      PTAB73(name, maxref, code, st);
      if (st < 0) return error(st, "PTAB73");
    }
    SFIR73(name, sfopt, st);
    if (st < 0 || st == 7309) return error(st, "SFIR73");
    i32 count = 0;
    st = prec == 2 ? copy_group<Double>(name, kind, count, failed) : copy_group<Single>(name, kind, count, failed);
    if (prec == 2) back_to_16();
    if (st == 7301 || st == 7302) break;
    if (st != 7303) return error(st, "GREC73");
    MSGPUT("Data type $$$$$$$$ has $$$$$$$$ instances");
    MSGTXT(name);
    MSGINT(count);
    MSGUSE(0);
  }
  float iend[4] = {0, 0, 0, 0};
  i32 mb = 1028, st = 0;
  PRES73("IEND", 4, iend, mb, st);
  if (st != 0) return error(st, "PRES73");
  msg_block("End writing the TAVIC interface file ");
}

namespace {

std::string kind_of(std::string_view ext) {
  std::string e4 = fixed_text(ext, 4);
  for (char& c : e4)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return e4;
}

// A KLU file is unformatted: the readers take it back only so.
std::string form_of(const std::string& e4) { return e4 == ".KLU" ? "UNFORMATTED" : "FORMATTED"; }

// The write of KLFMV2 on `iunit`, connected to the new file: the base as a file of the kind
// of `e4`, the unit closed.
void write_on_unit(i32 iunit, const std::string& e4, i32& ierr);

// A new file the system would not make (no descriptor left, no room, no permission): its status
// stays -1, and the file and the system's reason are kept for the caller's report (refusals).
void note_open_refused() {
  if (const int err = plat::unit_open_errno(); err != 0)
    plat::note_refusal(plat::unit_open_failed_path(), "creating", err);
}

}  // namespace

void KLFMV2(i32 iunit, std::string_view prefix, std::string_view name, std::string_view ext, i32& ierr) {
  ierr = 0;
  const std::string e4 = kind_of(ext);
  if (OPENSQ(iunit, prefix, name, ext, "NEW", form_of(e4)) != 0) {
    note_open_refused();
    ierr = -1;
    return;
  }
  write_on_unit(iunit, e4, ierr);
}

void write_interface_file_at(i32 iunit, const std::string& temp, std::string_view ext, i32& ierr) {
  ierr = 0;
  const std::string e4 = kind_of(ext);
  plat::OpenSpec how;
  how.path = temp;
  how.status = plat::OpenStatus::New;
  how.form = e4 == ".KLU" ? plat::Form::Unformatted : plat::Form::Formatted;
  how.access = plat::Access::Sequential;
  how.temp_name = true;
  if (plat::unit_open(iunit, how) != plat::IOS_OK) {
    note_open_refused();
    ierr = -1;
    return;
  }
  write_on_unit(iunit, e4, ierr);
}

namespace {

void write_on_unit(i32 iunit, const std::string& e4, i32& ierr) {
  const std::string form = form_of(e4);
  i32 a = 0, b = iunit, st = 0;
  SRES73(a, "DEFAULT", b, form, 0, st);
  if (e4 == ".FEM" || e4 == ".KLF") {
    // A KLF file of one superelement begins with its hierarchy part (its HIERARCH record and
    // IEND 1), as the reader takes it back: without it the model has no first-level
    // superelement. A base of more instances keeps its records in one part, as before.
    i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0, hst = 0;
    if (e4 == ".KLF") GNRC73("HIERARCH", nrec, maxref, nkey, hst);
    if (hst == 0 && nrec == 1) ierr = write_hierarchy_part();
    const std::string groups[3] = {"MODL", "LOAD", "RESU"};
    if (ierr == 0) KLFMOV(groups, 3, 1, ierr);
  } else {
    i32 mst = 0;
    MRES73(0, mst);
    float iend[4] = {2, 0, 0, 0};
    i32 mb = 1028, pst = 0;
    if (mst >= 0) PRES73("IEND", 4, iend, mb, pst);
    ierr = mst < 0 ? mst : pst;
  }
  // The unit's last bytes reach the file at its close: a close that fails is a lost write of
  // the file, as a failed write of a card is.
  const std::string path = plat::unit_path(iunit);
  if (plat::unit_close(iunit) != plat::IOS_OK && ierr <= 0) {
    if (ierr == 0) ierr = form == "FORMATTED" ? -7316 : -7317;
    MSGPUT("KLFMV2: the file could not be closed whole: " + path);
    // The system's reason, as the unit recorded it.
    for (const std::string& line : plat::file_failures())
      if (line.find(path) != std::string::npos) MSGPUT(line);
  }
  if (ierr != 0) {
    MSGPUT(ierr < 0 ? "Error return from KLFMV2" : "Warning from KLFMV2");
    MSGPUT(status_text(ierr, 80));
    MSGUSE(ierr < 0 ? 3 : 2);
  }
  a = 0;
  b = -iunit;
  SRES73(a, "DEFAULT", b, form, 0, st);
}

}  // namespace

}  // namespace drevel
