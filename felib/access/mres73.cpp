// MRES73: the records of the current input base copied to the current output base, group by
// group from a TORVEN base and card record by card record from an interface file, in single
// or double precision as the group (or the card file) holds them.
#include <algorithm>

#include "felib/access/access.h"
#include "felib/access/families.h"

namespace drevel {

namespace {

constexpr int BUF = 1028;


std::string kind_text(const RbSlot* s) { return fixed_text(s ? s->kind : std::string(), 11); }
bool interface(const RbSlot* s) { return s && (s->kind == "FORMATTED" || s->kind == "UNFORMATTED"); }

// The outcome of a record loop.
enum class End { Group, Input, Switch, Error };

void format16_card() {
  RbSlot* o = out_slot();
  if (!interface(o) || o->width <= 16) {
    if (interface(o)) o->width = 16;
    return;
  }
  float rec[4] = {2.0f, 16.8f, 0, 0};
  i32 mb = BUF, st = 0;
  PRES73_R("FORMAT16", 2, rec, mb, st);
  o->width = 16;
}

// A card-file record's keys grow the output table to its highest keys: a table larger than the
// file may ask for (card_table_limit) is refused before it is made.
template <class T>
bool keys_within_limit(const std::string& name, const T* rbuf, i32 nw, i32& ierr) {
  i32 ind = 0, nkey = 0, kind = 0, st = 0;
  IDGW73(name, ind, nkey, kind, st);
  if (st == 7331) nkey = 1;
  if (nkey < 1) return true;
  const int words[3] = {kind == 3 && nkey == 1 ? 3 : 2, kind == 5 ? 6 : 3, 4};
  i32 keys[3] = {0, 0, 0};
  i64 size[3] = {1, 1, 1};
  for (int k = 0; k < nkey && k < 3; ++k) {
    keys[k] = words[k] <= nw ? nint32(rbuf[words[k] - 1]) : 0;
    size[k] = std::max(keys[k], 1);
  }
  if (card_table_room(name, nkey, size)) return true;
  ierr = -7335;
  std::string l = "     Maximum reference value exceeded. IDGR: " + fixed_text(name, 8) + " NREF:" + I(4, nkey) + " IREF:";
  for (int k = 0; k < nkey && k < 3; ++k) l += I(12, keys[k]);
  pr(l);
  return false;
}

// Copies records until the group or the input ends, or the card file changes precision.
// `name` is the group (TORVEN input) or receives each card record's name; `kind` the group's
// kind for the first buffer limit; `seq` the input header's current first key (keyless groups).
template <class F>
End copy_records(std::string& name, int kind, int in_header, i32& maxbuf, i32& ierr) {
  using T = typename F::T;
  T* rbuf = F::buf();   // the routine's work area, kept between calls
  const bool torven_in = in_is("TORVEN");
  for (;;) {
    // Interface input: the kind of the next record is not known before it is read; the
    // lower limit serves both (its cut falls on a card boundary of every kind).
    if (torven_in) maxbuf = kind >= 2 && kind <= 5 ? 1025 : BUF;
    else maxbuf = 1025;
    i32 nw = 0, istat = 0;
    F::grec(name, nw, rbuf, maxbuf, istat);
    if (istat == 7301 || istat == 7302) {
      ierr = istat;
      return End::Input;
    }
    if (istat == 7303) return End::Group;
    if (istat == 7354) return End::Switch;
    if (istat != 0 && istat != 7304 && istat != 7309 && istat != 7331 && istat != 7351 && istat != 7352) {
      ierr = istat;
      return End::Error;
    }
    // The writer gets no more words than were read.
    i32 got = std::clamp(std::min(nw, maxbuf), 0, BUF);
    if (!torven_in && out_is("TORVEN") && !keys_within_limit(name, rbuf, got, ierr)) return End::Error;
    i32 mb = istat == 7304 ? got : std::max(maxbuf, 1);
    F::pres(name, nw, rbuf, mb, ierr);
    if (ierr < 0) return End::Error;
    if (istat != 7304) {
      if (ierr != 0 && ierr != 7305 && ierr != 7307) return End::Error;
      continue;
    }
    // The rest of a long record in pieces of 1024 words.
    i32 ipos = std::min(nw, mb) + 1;
    i32 nkey = 0, rkind = 0, st = 0, iref[3];
    cut_record_keys(name, rbuf, in_header > 0 ? static_cast<i32>(hw(in_header)[IDSEQ]) : 0, nkey, rkind, iref, st);
    std::string failed;
    ierr = copy_rest<F>(name, iref, nkey, ipos, !torven_in && (rkind == 2 || rkind == 3 || rkind == 5), failed);
    if (ierr != 0) return End::Error;
    maxbuf = 1024;
  }
}

std::string g_name;   // the record handled last

}  // namespace

const std::string& mres73_name() { return g_name; }

void MRES73(i32 iopt, i32& ierr) {
  Rbstab& r = rb();
  ierr = 0;
  const int mode = iopt % 10;
  RbSlot* in = in_slot();
  RbSlot* out = out_slot();
  auto error_end = [&]() { pr(" *** ERROR RETURN FROM MRES73, ERROR FLAG =" + I(6, ierr)); };
  if (!in || !out || in->kind.empty() || out->kind.empty()) {
    ierr = -7308;
    pr(" *** Impossible file type for operation.");
    return error_end();
  }
  if (P() >= 3)
    pr("     MRES73 opt" + I(4, iopt) + " from " + kind_text(in) + I(4, in->unit) + " to " + kind_text(out) +
       I(4, out->unit));
  i32 maxbuf = BUF;
  if (out->kind == "UNFORMATTED") {
    out->recsize = 1024;
    float rec[4] = {2, 1024, 0, 0};
    PRES73_R("IRECSIZE", 4, rec, maxbuf, ierr);
    if (ierr < 0) return error_end();
  }
  // A TORVEN output starts from no headers; a TORVEN input keeps its own (they are what is
  // copied).
  if (out->kind == "TORVEN" && iopt < 10 && in->kind != "TORVEN") {
    RSEL73(ierr);
    if (ierr < 0) return error_end();
  }
  const bool same_group = (in->kind == "TORVEN") == (out->kind == "TORVEN");
  if (same_group && in->unit == out->unit) {
    ierr = 7308;
    pr(" *** Impossible file type for operation.");
    pr("     Input  file:" + kind_text(in) + " Unit" + I(4, in->unit));
    pr("     Output file:" + kind_text(out) + " Unit" + I(4, out->unit));
    return error_end();
  }
  std::string& name = g_name;
  name = std::string(8, ' ');
  if (in->kind != "TORVEN") {
    in->bytes = -1;   // the file's size, taken anew for this copy
    // A card file: every record in file order; the file's own precision cards choose the path.
    bool dbl = in->wide();
    for (;;) {
      End e = dbl ? copy_records<Double>(name, 0, 0, maxbuf, ierr) : copy_records<Single>(name, 0, 0, maxbuf, ierr);
      if (e == End::Switch) {
        dbl = !dbl;
        continue;
      }
      if (e == End::Error) return error_end();
      break;
    }
  } else {
    const i64 unit = in->unit;
    for (int c = 1; c <= r.ngroup; ++c) {
      i64* h = hw(c);
      name = hname(c);
      std::string tn = trim_right(name);
      i64 code = h[NRTAB];
      i64 p = std::max<i64>(1, code / 100);
      int kind = static_cast<int>((code % 100) / 10), nkey = static_cast<int>(code % 10);
      if (tn == "RVNODDIS") {
        code = 100 * p + 10 * kind + nkey;
      } else {
        format16_card();
      }
      if (h[IFTAB] != unit || h[NWTAB] == 0) continue;
      bool hier = tn == "HIERARCH" || tn == "HSUPTRAN";
      if ((mode == 1 && hier) || (mode == 2 && !hier)) continue;
      if (h[NWALL] < 0) {
        PTCL73(name, ierr);
        if (ierr < 0) return error_end();
        h = hw(c);
      }
      i32 iref[3] = {static_cast<i32>(h[NWTAB]), static_cast<i32>(h[13]), static_cast<i32>(h[14])};
      h[IDSEQ] = h[IPSEQ] = 0;
      if (nkey >= 2) h[17] = 0;
      if (nkey == 3) h[18] = 0;
      if (!interface(out) || nkey == 0 || nkey == 2 || nkey == 3 || kind == 4 || p == 2) {
        PTAB73(name, iref, static_cast<i32>(code), ierr);
        if (ierr < 0) return error_end();
      }
      ierr = 0;
      bool dbl = (interface(out) && out->width > 20) || p == 2;
      for (;;) {
        End e = dbl ? copy_records<Double>(name, kind, c, maxbuf, ierr)
                    : copy_records<Single>(name, kind, c, maxbuf, ierr);
        if (e == End::Switch) {
          dbl = !dbl;
          continue;
        }
        if (e == End::Error) return error_end();
        if (e == End::Group && dbl) format16_card();
        if (e == End::Input) goto end;
        break;
      }
    }
  }
end:
  if (interface(out)) {
    float rec[4] = {1, 0, 0, 0};
    i32 mb = maxbuf < 1 ? BUF : maxbuf;
    PRES73_R("IEND", 4, rec, mb, ierr);
    if (ierr < 0) return error_end();
  }
}

}  // namespace drevel
