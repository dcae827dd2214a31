// Interface files read into a TORVEN result base: the FEM file of a superelement (KLFOFM),
// the top-level file (KLFREH), the file of one instance (KLFRET), a load file (KLFREL) and a
// list of instances (KLFSIN); the result-file names (CSRNAM). Files are opened by the exact
// joined name (prefix + name + extension); nothing else is tried.
#include <algorithm>
#include <cstring>
#include <set>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/environment/progenv.h"
#include "felib/environment/services.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace drevel {

namespace {

std::string lead3(std::string_view s) { return std::string(s.substr(0, std::min<std::size_t>(3, s.size()))); }
bool none(std::string_view loads) { return trim_right(loads) == "NONE"; }
i32 torven_level(i32 iprint) { return std::max(iprint - 2, 0); }

// Makes the TORVEN base IUTORV both the input and the output base.
void to_base(i32 iutorv, i32 level) {
  i32 a = iutorv, b = iutorv, st = 0;
  SRES73(a, "TORVEN", b, "TORVEN", level, st);
}

// The interface file on IUNIT as the input base, the TORVEN base as the output base.
void from_file(i32 iunit, const std::string& form, i32 iutorv, i32 level) {
  i32 a = iunit, b = iutorv, st = 0;
  SRES73(a, form, b, "TORVEN", level, st);
}

// Forgets the file's slot (its card state goes with it) and returns to the base.
void drop_file(i32 iunit, const std::string& form, i32 iutorv, i32 level) {
  i32 a = -iunit, b = iutorv, st = 0;
  SRES73(a, form, b, "TORVEN", level, st);
  to_base(iutorv, level);
}

void cannot_read(int ios, std::string_view fullname, bool with_status = true) {
  if (with_status) MSGOPR(ios);
  MSGPUT("Cannot read");
  MSGAPT(1, fullname);
  // An open the system refused: the file it was opening and the system's reason.
  if (const int err = with_status ? plat::unit_open_errno() : 0) {
    MSGPUT("when opening");
    MSGAPT(1, plat::unit_open_failed_path());
    MSGAPT(1, ":");
    MSGAPT(1, std::strerror(err));
  }
  MSGUSE(2);
}

// A failed transfer: the file, the record at fault and the status's text.
void transfer_failed(std::string_view fullname, i32 st) {
  MSGPUT("Cannot read");
  MSGAPT(1, fullname);
  if (st < 0) {
    MSGPUT("Data group $$$$$$$$, status $$$$$$:");
    MSGTXT(mres73_name());
    MSGINT(st);
    MSGPUT(trim_right(status_text(st, 60)));
  }
  MSGUSE(2);
}

void reading(std::string_view fullname) {
  MSGPUT("Reading");
  MSGAPT(1, fullname);
  MSGUSE(0);
}

// Closes a unit; a failure adds its I/O status line (severity 1).
void close_unit(i32 iunit) {
  card_file_at_start(iunit, false);
  int st = CLOSSQ(iunit);
  if (st != 0) {
    MSGOPR(st);
    MSGUSE(1);
  }
}

void illegal_filtyp(const char* routine, std::string_view filtyp) {
  MSGPUT(std::string(routine) + " called with illegal FILTYP:");
  MSGAPT(1, filtyp);
  MSGAPT(0, ". It must be FEM, KLF or KLU.");
  MSGUSE(5);
}

// Reads the first record of an open file in FORM: a status of 0 or below is a file of that form.
int first_record(i32 iunit, bool formatted) {
  if (formatted) {
    std::string line;
    int st = plat::unit_read_line(iunit, line);
    if (st == 0) st = skip_to_first_card(iunit, line);
    if (st != 0) return st < 0 ? -1 : ios_code(st);
    double v = 0;
    std::string_view f = line.size() > 8 ? std::string_view(line).substr(8, 16) : std::string_view();
    if (f.find_first_not_of(' ') != std::string_view::npos && !plat::read_real_field(f, v, 8)) return 59;
    return 0;
  }
  std::string rec;
  int st = plat::unit_read_urec(iunit, rec);
  if (st != 0) return st < 0 ? -1 : ios_code(st);
  return rec.size() >= 12 ? 0 : ios_code(plat::IOS_BAD_FRAME);
}

// The type of instance IHREF: word 3 of its HIERARCH record, or of IDENT record 1 when there
// is none (IHREF 1, or always when `ident_always`). Status 0, 1 when neither record is there,
// -1 on a failure.
int instance_type(i32 ihref, bool ident_always, i32& type) {
  i32 isup = 0, st = 0;
  CSEL73(isup, st);
  if (st < 0) return -1;
  float rec[8] = {0};
  i32 nw = 0, key = ihref, maxbuf = 3;
  GRES73("HIERARCH", nw, &key, 1, rec, maxbuf, st);
  if (st == 0 || st == 7304) {
    type = nint32(rec[2]);
    return 0;
  }
  if (st != 7305 && st != 7306 && st != 7309) return -1;
  if (ihref != 1 && !ident_always) return 0;
  key = 1;
  maxbuf = 4;
  GRES73("IDENT", nw, &key, 1, rec, maxbuf, st);
  if (st == 0 || st == 7304) {
    type = nint32(rec[2]);
    return 0;
  }
  if (st == 7305 || st == 7306 || st == 7309) return 1;
  return -1;
}

// Opens a KLF or KLU result file with the name NAME, or CSRNAM's when NUM is positive.
int open_result_file(std::string_view prefix, std::string_view name, std::string_view filtyp, std::string& form,
                     i32 iunit, std::string& fullname) {
  form = lead3(filtyp) == "KLF" ? "FORMATTED" : "UNFORMATTED";
  std::string ext = klf_extension(lead3(filtyp));
  fullname = CATFNM(prefix, name, ext);
  const int ios = OPENRF(iunit, prefix, name, ext, "OLD", form);
  if (ios == 0) card_file_at_start(iunit, form == "FORMATTED");
  return ios;
}

bool status_failed(i32 st) { return st < 0; }

// After a failed transfer the records that arrived are stored as the instance's, so that they
// stay reachable; the caller has the failure's status.
void keep_what_arrived(i32 ihref) {
  if (!out_is("TORVEN")) return;
  i32 st = 0;
  PSEL73(ihref, st);
}

// The records of the open file (the input base) moved into instance IHREF of the base
// (MRES73 option IOPT), stored, and the file closed and forgotten: 0, or -1 after the report.
i32 transfer_instance(i32 iopt, i32 ihref, const std::string& fullname, i32 iunit, const std::string& form,
                      i32 iutorv, i32 lvl) {
  i32 st = 0, ierr = 0;
  MRES73(iopt, st);
  if (status_failed(st)) {
    transfer_failed(fullname, st);
    keep_what_arrived(ihref);
    ierr = -1;
  } else {
    PSEL73(ihref, st);
    if (!status_failed(st)) RSEL73(st);
    if (status_failed(st)) {
      transfer_failed(fullname, st);
      ierr = -1;
    }
  }
  close_unit(iunit);
  drop_file(iunit, form, iutorv, lvl);
  return ierr;
}

// True when the output base has records of another group than HIERARCH and HSUPTRAN
// registered (the groups a release keeps).
bool output_has_records() {
  const RbSlot* o = out_slot();
  if (!o) return false;
  Rbstab& r = rb();
  for (int s = 1; s <= r.ngroup; ++s) {
    const std::string n = trim_right(hname(s));
    if (n.empty() || n == "HIERARCH" || n == "HSUPTRAN") continue;
    if (hw(s)[IFTAB] == o->unit && hw(s)[NWTAB] > 0) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void CSRNAM(i32 ihref, i32 isupty, std::string& name, std::size_t len, i32& ierr) {
  name = std::string(len, ' ');
  ierr = 0;
  if (ihref < 1) {
    ierr = -2;
    return;
  }
  if (isupty < 1) {
    ierr = -3;
    return;
  }
  // One name per instance: a field too short for the whole name is an error, never a shorter
  // name that another instance could have.
  std::string n = "R" + std::to_string(isupty);
  if (ihref != 1) n += "H" + std::to_string(ihref);
  if (n.size() > len) {
    ierr = -1;
    return;
  }
  name = fixed_text(n, len);
}

void KLFOFM(std::string_view prefix, std::string_view name, i32 num, std::string& form, i32 iunit, i32 iprint,
            std::string& fullname, i32& ios) {
  std::string f = trim_right(fixed_text(form, 11));
  std::string nm = trim_right(name);
  if (num >= 1) nm += std::to_string(num);
  std::string ext = klf_extension("FEM");
  fullname = CATFNM(prefix, nm, ext);
  for (int attempt = 0;; ++attempt) {
    int st = OPENSQ(iunit, prefix, nm, ext, "OLD", f);
    if (st != 0) {
      ios = st;
      return;
    }
    st = first_record(iunit, f == "FORMATTED");
    if (st <= 0) {
      plat::unit_rewind(iunit);
      card_file_at_start(iunit, f == "FORMATTED");
      form = f;
      ios = 0;
      return;
    }
    std::string other = f == "FORMATTED" ? "UNFORMATTED" : "FORMATTED";
    if (attempt > 0 || (f != "FORMATTED" && f != "UNFORMATTED")) {
      plat::unit_close(iunit);
      ios = st;
      return;
    }
    if (iprint > 0) {
      MSGPUT(fullname);
      MSGPUT("is not a");
      MSGAPT(1, f);
      MSGAPT(1, "file.");
      MSGPUT("Trying");
      MSGAPT(1, other);
      MSGAPT(1, "read instead.");
      MSGUSE(0);
    }
    f = other;
    plat::unit_close(iunit);
  }
}

void KLFREH(std::string_view prefix, std::string_view name, i32 num, std::string_view filtyp,
            std::string_view loads, i32 iutorv, i32 iunit, i32 iprint, i32& ierr) {
  ierr = 0;
  const std::string kind = lead3(filtyp);
  const i32 lvl = torven_level(iprint);
  std::string form, fullname;
  int ios = 0;
  if (kind == "FEM") {
    form = "FORMATTED";
    KLFOFM(prefix, num <= 0 ? name : std::string_view("T"), num, form, iunit, iprint, fullname, ios);
  } else if (kind == "KLF" || kind == "KLU") {
    std::string nm(trim_right(name));
    if (num > 0) {
      i32 cst = 0;
      CSRNAM(1, num, nm, 80, cst);
      nm = trim_right(nm);
      if (cst != 0) {
        ierr = -1;
        cannot_read(0, "R" + std::to_string(num), false);
        return;
      }
    }
    ios = open_result_file(prefix, nm, kind, form, iunit, fullname);
  } else {
    illegal_filtyp("KLFREH", filtyp);
    ierr = -1;
    return;
  }
  if (ios != 0) {
    cannot_read(ios, fullname);
    ierr = -1;
    return;
  }
  i32 st = 0;
  auto fail = [&]() {
    transfer_failed(fullname, st);
    ierr = -1;
    keep_what_arrived(1);
    close_unit(iunit);
    drop_file(iunit, form, iutorv, lvl);
  };
  from_file(iunit, form, iutorv, lvl);
  if (iprint == 1) reading(fullname);
  MRES73(2, st);
  if (status_failed(st)) return fail();
  PSEL73(1, st);
  if (status_failed(st)) return fail();
  if (kind == "FEM") {
    close_unit(iunit);
    drop_file(iunit, form, iutorv, lvl);
    if (!none(loads)) {
      i32 lst = 0;
      KLFREL(prefix, 1, loads, iutorv, iunit, -iprint, lst);
      if (lst < 0) ierr = -1;
    }
    return;
  }
  to_base(iutorv, lvl);
  i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0;
  GNRC73("HIERARCH", nrec, maxref, nkey, st);
  if (st != 0 && st != 7309) return fail();
  if (st == 0 && nrec == 1) {
    // The superelement's own records follow its hierarchy part.
    from_file(iunit, form, iutorv, lvl);
    MRES73(1, st);
    if (status_failed(st)) return fail();
    // A file written in one part (as MRES73 writes one) has nothing after its IEND 1: the
    // superelement stored from the first part stays as it is.
    if (output_has_records()) {
      PSEL73(1, st);
      if (status_failed(st)) return fail();
    }
    RSEL73(st);
    if (status_failed(st)) return fail();
  }
  close_unit(iunit);
  drop_file(iunit, form, iutorv, lvl);
}

void KLFRET(std::string_view prefix, i32 ihref, i32 isupty, std::string_view filtyp, i32 iutorv, i32 iunit,
            i32 iprint, i32& ierr) {
  ierr = 0;
  const std::string kind = lead3(filtyp);
  const i32 lvl = torven_level(iprint);
  to_base(iutorv, lvl);
  i32 type = isupty;
  if (isupty <= 0 && instance_type(ihref, false, type) < 0) {
    ierr = -1;
    return;
  }
  std::string form, fullname;
  int ios = 0;
  if (kind == "FEM") {
    form = "FORMATTED";
    KLFOFM(prefix, "T", type, form, iunit, iprint, fullname, ios);
  } else if (kind == "KLF" || kind == "KLU") {
    std::string nm;
    i32 cst = 0;
    CSRNAM(ihref, type, nm, 80, cst);
    if (cst != 0) {
      cannot_read(0, "R" + std::to_string(type) + "H" + std::to_string(ihref), false);
      ierr = -1;
      return;
    }
    ios = open_result_file(prefix, trim_right(nm), kind, form, iunit, fullname);
  } else {
    illegal_filtyp("KLFRET", filtyp);
    ierr = -1;
    return;
  }
  if (ios != 0) {
    cannot_read(ios, fullname);
    ierr = -1;
    return;
  }
  from_file(iunit, form, iutorv, lvl);
  if (iprint > 0) reading(fullname);
  ierr = transfer_instance(1, ihref, fullname, iunit, form, iutorv, lvl);
}

void KLFREL(std::string_view prefix, i32 ihref, std::string_view loads, i32 iutorv, i32 iunit, i32 iprint,
            i32& ierr) {
  ierr = 0;
  const i32 lvl = torven_level(std::abs(iprint));
  to_base(iutorv, lvl);
  i32 type = ihref;
  int found = instance_type(ihref, true, type);
  if (found < 0) {
    ierr = -1;
    return;
  }
  if (found == 1) {
    type = ihref;
    if (iprint != 0) {
      MSGPUT("IDENT record not found");
      MSGUSE(2);
    }
  }
  std::string form(trim_right(loads)), fullname;
  i32 ios = 0;
  KLFOFM(prefix, "L", type, form, iunit, std::abs(iprint), fullname, ios);
  if (ios != 0) {
    if (iprint >= 0) cannot_read(ios, fullname);
    ierr = 1;
    return;
  }
  i32 st = 0;
  if (ihref != 0) {
    i32 sup = ihref;
    CSEL73(sup, st);
    if (st != 0) {
      ierr = -1;
      close_unit(iunit);
      return;
    }
  }
  from_file(iunit, form, iutorv, lvl);
  if (iprint != 0) reading(fullname);
  ierr = transfer_instance(11, ihref, fullname, iunit, form, iutorv, lvl);
}

void KLFSIN(const i32* list, i32 n, std::string_view selopt, std::string_view traopt, std::string_view updopt,
            std::string_view prefix, std::string_view filtyp, std::string_view loads, i32 iutorv, i32 iunit,
            i32 iprint, i32& ierr) {
  ierr = 0;
  if (n < 1) return;
  const bool one = trim_right(selopt) == "ONE";
  std::string tra = trim_right(fixed_text(traopt, 12));
  if (tra == "ALL") tra = "ALWAYS";
  constexpr std::size_t MAX_TYPES = 1000;
  std::set<i32> types;
  const i32 lvl = torven_level(iprint);
  auto hierarch_type = [&](i32 ref, i32& type) {
    float rec[1000];
    i32 nw = 0, key = ref, st = 0;
    GRES73("HIERARCH", nw, &key, 1, rec, 1000, st);
    if (st != 0 && st != 7304) return st;
    type = nint32(rec[2]);
    return 0;
  };
  if (one) {
    to_base(iutorv, lvl);
    i32 isup = 0, st = 0;
    CSEL73(isup, st);
    if (st != 0) {
      ierr = st;
      return;
    }
    for (i32 j = 0; j < n; ++j) {
      i32 type = 0;
      i32 hst = hierarch_type(list[j], type);
      if (hst != 0) {
        ierr = hst;
        return;
      }
      if (types.count(type) || types.size() >= MAX_TYPES) continue;
      // A type whose model the base already holds is not read again.
      i32 sup = list[j], cst = 0;
      CSEL73(sup, cst);
      bool has_model = false;
      if (cst == 0) {
        float rec[8];
        i32 nw = 0, key = 1, gst = 0;
        GRES73("GNODE", nw, &key, 1, rec, 8, gst);
        has_model = gst == 0 || gst == 7304;
      }
      if (has_model) types.insert(type);
      isup = 0;
      CSEL73(isup, cst);
    }
  }
  for (i32 j = 0; j < n; ++j) {
    i32 type = 0;
    bool skip_read = false;
    if (one) {
      to_base(iutorv, lvl);
      i32 isup = 0, st = 0;
      CSEL73(isup, st);
      i32 hst = hierarch_type(list[j], type);
      if (hst != 0) {
        ierr = hst;
        return;
      }
      if (types.count(type)) skip_read = true;
      else if (types.size() < MAX_TYPES) types.insert(type);
    }
    if (!skip_read) {
      i32 st = 0;
      KLFRET(prefix, list[j], one ? type : 0, filtyp, iutorv, iunit, iprint, st);
      if (st != 0) continue;
      if (!none(loads) && lead3(filtyp) == "FEM") {
        KLFREL(prefix, list[j], loads, iutorv, iunit, -iprint, st);
        if (st < 0) continue;
      }
    }
    if (tra != "NONE") {
      i32 st = 0;
      KLFTRA(list[j], tra, st);
      if (st != 0) {
        ierr = -3;
        return;
      }
    }
  }
  if (trim_right(updopt) == "UPDATE") {
    for (i32 j = 0; j < n; ++j) {
      i32 index = 0, st = 0;
      KLFIND(list[j], index, st);
      if (st != 0) {
        ierr = -2;
        return;
      }
    }
  }
}

}  // namespace drevel
