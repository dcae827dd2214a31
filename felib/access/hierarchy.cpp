// The superelement hierarchy of a TORVEN base: the integer stack of the walks, the list of
// first-level superelements (GESLST), the HIERARCH and HSUPTRAN records (CREHIR, CREHSU), the
// hierarchy of a top-level FEM file (KLFHIR), the IDENT and RSUPTRAN records of an instance
// (KLFTRA, KLFCTR), instance indices (KLFIND), instance lists (KLFGLS), routes (GRROUT) and
// the printed table (KLFLST).
//
// A HIERARCH record is stored outside input: its child count (word 8) is checked against its
// length before a child is taken, and a walk never visits more than the records allow.
#include <algorithm>
#include <deque>
#include <vector>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "platform/edit.h"
#include "platform/units.h"

namespace drevel {

namespace {

// ---- Integer stack ----

struct IntStack {
  i32 count = 0;
  i32 slot[STACK_SIZE] = {};
};
IntStack g_stack;

// ---- HIERARCH records ----

constexpr i32 HBUF = 1000;
constexpr i32 DAMAGED = -7356;   // "Record is empty or destroyed."

struct Hier {
  i32 ref = 0, nw = 0, nch = 0;
  float w[HBUF + 1] = {};
  i32 word(int k) const { return nint32(w[k - 1]); }   // word k, 1-based
  i32 child(int t) const { return word(8 + t); }       // child t, 1-based
  i32 type() const { return word(3); }
  i32 level() const { return word(5); }
  i32 parent() const { return word(7); }
};

// Reads HIERARCH(ref) of the selected base; the status of GRES73, or DAMAGED (with a line in
// the message buffer) when the child count disagrees with the record's length.
i32 read_hier(i32 ref, Hier& h) {
  i32 st = 0, key = ref;
  h.ref = ref;
  GRES73("HIERARCH", h.nw, &key, 1, h.w, HBUF, st);
  if (st != 0) return st;
  h.nch = h.nw >= 8 ? h.word(8) : -1;
  if (h.nch < 0 || 8 + static_cast<i64>(h.nch) > h.nw) {
    MSGPUT("HIERARCH RECORD $$$$$$$ OF $$$$$$$ WORDS NAMES $$$$$$$ CHILDREN");
    MSGINT(ref);
    MSGINT(h.nw);
    MSGINT(h.nw >= 8 ? h.word(8) : 0);
    return DAMAGED;
  }
  return 0;
}

// The number of HIERARCH records of the selected base (0 when none); st its GNRC73 status.
i32 hierarch_count(i32& st) {
  i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0;
  GNRC73("HIERARCH", nrec, maxref, nkey, st);
  return nrec;
}

void select(i32 isup, i32& st) {
  i32 s = isup;
  CSEL73(s, st);
}
void reselect(i32 isup, i32& st) {
  RSEL73(st);
  if (st < 0) return;
  select(isup, st);
}

// The 4x4 product C = A x B, column by column.
void mat4_mul(const float* a, const float* b, float* c) {
  float r[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[i + 4 * k] * b[k + 4 * j];
      r[i + 4 * j] = s;
    }
  std::copy(r, r + 16, c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Integer stack

void IPINIT() { g_stack.count = 0; }

bool IPEMTY() { return g_stack.count == 0; }

void IPUSH(i32 value) {
  if (g_stack.count < 0 || g_stack.count >= STACK_SIZE) {
    MSGPUT("ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$");
    MSGINT(g_stack.count < 0 ? -1 : -2);
    MSGSYS("IPUSH");
  }
  g_stack.slot[g_stack.count++] = value;
}

void IPOP(i32& value) {
  if (g_stack.count < 1 || g_stack.count > STACK_SIZE) {
    MSGPUT("ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ");
    MSGINT(g_stack.count < 1 ? -1 : -2);
    MSGSYS("IPOP");
  }
  value = g_stack.slot[--g_stack.count];
}

// ---------------------------------------------------------------------------------------------
// GESLST

namespace {

// How a walk ended: complete, stopped by its visitor, or at a node whose record failed.
struct WalkEnd {
  enum How { Done, Stopped, Failed } how = Done;
  i32 status = 0, node = 0;
};

void loop_line(i32 root) {
  MSGPUT("HIERARCH RECORDS OF THE BASE LOOP BELOW $$$$$$$");
  MSGINT(root);
}

// Depth first below ROOT, whose record is in H, on the integer stack: children in record
// order, child references 0 skipped. VISIT(node, record) is called for every node reached and
// returns 0 to go on or a status to stop with. A tree of NREC records is at most NREC deep: a
// walk deeper than that loops and fails with DAMAGED.
template <class Visit>
WalkEnd walk_below(i32 root, Hier& h, i32 nrec, Visit&& visit) {
  IPINIT();
  i32 node = root, t = 0, depth = 0;
  for (;;) {
    i32 idx = t + 1;
    while (idx <= h.nch && h.child(idx) == 0) ++idx;
    if (idx > h.nch) {
      if (IPEMTY()) return {};
      IPOP(node);
      IPOP(t);
      --depth;
      if (i32 st = read_hier(node, h)) return {WalkEnd::Failed, st, node};
      continue;
    }
    if (++depth > nrec) {
      loop_line(root);
      return {WalkEnd::Failed, DAMAGED, node};
    }
    IPUSH(idx);
    IPUSH(node);
    node = h.child(idx);
    if (i32 st = read_hier(node, h)) return {WalkEnd::Failed, st, node};
    if (i32 v = visit(node, h)) return {WalkEnd::Stopped, v, node};
    t = 0;
  }
}

}  // namespace

void GESLST(i32 iha, i32* isel, i32& nsel, i32& ierr) {
  ierr = 0;
  nsel = 0;
  i32 st = 0;
  const i32 nrec = hierarch_count(st);
  if (st != 0) return;
  if (nrec <= 1) {
    nsel = nrec;
    if (nrec == 1) isel[0] = 1;
    return;
  }
  auto fail = [&](i32 node, i32 status) {
    MSGPUT("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ");
    MSGINT(node);
    MSGUSE(2);
    nsel = 0;
    ierr = status;
  };
  // At most NREC first-level superelements (what callers size ISEL by), and a shared
  // instance visited at most as often as the paths to it: more loops.
  i64 visits = 0;
  const i64 max_visits = static_cast<i64>(nrec) * (nrec + 1) + 1;
  auto visit = [&](i32 node, const Hier& h) -> i32 {
    if (++visits > max_visits || (h.level() == 1 && nsel >= nrec)) {
      loop_line(iha);
      return DAMAGED;
    }
    if (h.level() == 1) isel[nsel++] = node;
    return 0;
  };
  Hier h;
  if ((st = read_hier(iha, h)) != 0) return fail(iha, st);
  if ((st = visit(iha, h)) != 0) return fail(iha, st);
  const WalkEnd e = walk_below(iha, h, nrec, visit);
  if (e.how != WalkEnd::Done) fail(e.node, e.status);
}

// ---------------------------------------------------------------------------------------------
// CREHIR, CREHSU

namespace {

// Stores a hierarchy record with superelement SUP (selected), stores SUP's tables and selects
// IHREF again. Only failures count (a repeated store, 7342, does not); false after the failing
// routine's line.
bool store_and_return(std::string_view name, i32 nw, const float* rec, i32 maxbuf, i32 sup, i32 ihref, i32& st) {
  i32 mb = maxbuf;
  PRES73(name, nw, rec, mb, st);
  if (st < 0) {
    MSGPUT("ERROR FROM PRES73, IERR= $$$$$");
    return false;
  }
  PSEL73(sup, st);
  if (st < 0) {
    MSGPUT("ERROR FROM PSEL73, IERR= $$$$$");
    return false;
  }
  reselect(ihref, st);
  if (st < 0) {
    MSGPUT("ERROR FROM CSEL73, IERR= $$$$$");
    return false;
  }
  return true;
}

}  // namespace

void CREHIR(i32 iparnt, i32& ihref, i32 ifirst, i32& nch, i32 maxbuf, float* rbuf, i32& ierr) {
  ierr = 0;
  nch = 0;
  i32 st = 0;
  auto fail = [&](bool with_status) {
    if (with_status) MSGINT(st);
    MSGUSE(-1);
    ierr = -1;
  };
  auto too_small = [&]() {
    MSGPUT("ERROR FROM CREHIR, SIZE OF RBUF TOO SMALL.");
    fail(false);
  };
  if (maxbuf < 8) return too_small();
  RSEL73(st);
  if (st == 0) CSEL73(ihref, st);
  if (st != 0) {
    MSGPUT("ERROR FROM CSEL73, IERR= $$$$$");
    return fail(true);
  }
  float ident[8] = {0};
  std::string nm = "IDENT";
  i32 nw = 0, mb = 5;
  GREC73(nm, nw, ident, mb, st);
  if (st != 0 && st != 7304) {
    MSGPUT("ERROR FROM GREC73, IERR= $$$$$");
    return fail(true);
  }
  const i32 level = nint32(ident[1]);
  if (level == 1 && ihref == 0) {
    ierr = 1;
    return;
  }
  if (level >= 2) {
    i32 maxref[3] = {0, 0, 0}, nkey = 0;
    GNRC73("GELMNT2", nch, maxref, nkey, st);
    if (st != 0) {
      MSGPUT("ERROR FROM GNRC73, IERR= $$$$$");
      return fail(true);
    }
    if (maxbuf < nch + 8) return too_small();
  }
  const i32 ref = std::max(ihref, 1);
  const float rec[8] = {static_cast<float>(nch + 8), static_cast<float>(ref), ident[2], 0,
                        static_cast<float>(level), static_cast<float>(ref), static_cast<float>(iparnt),
                        static_cast<float>(nch)};
  std::copy(rec, rec + 8, rbuf);
  for (i32 c = 0; c < nch; ++c) rbuf[8 + c] = static_cast<float>(ifirst + c);
  // From here on only failures count: a notice such as a repeated store (7342) does not.
  reselect(1, st);
  if (st < 0) {
    MSGPUT("ERROR FROM CSEL73, IERR= $$$$$");
    return fail(true);
  }
  if (!store_and_return("HIERARCH", nch + 8, rbuf, maxbuf, 1, ihref, st)) return fail(true);
}

void CREHSU(i32 iparnt, i32 ihref, i32 isub, i32 ielno, i32& ierr) {
  ierr = 0;
  i32 st = 0;
  auto fail = [&](bool with_status) {
    if (with_status) MSGINT(st);
    MSGUSE(-1);
    ierr = -1;
  };
  reselect(iparnt == 1 ? 0 : iparnt, st);
  if (st != 0) {
    MSGPUT("ERROR FROM CSEL73, IERR= $$$$$");
    return fail(true);
  }
  SFIR73("GELMNT2", 0, st);
  if (st != 0) return fail(false);
  float g[20] = {0};
  for (;;) {
    std::string nm = "GELMNT2";
    i32 nw = 0, mb = 18;
    std::fill(g, g + 20, 0.0f);
    GREC73(nm, nw, g, mb, st);
    if (st != 0 && st != 7304) {
      MSGPUT("ERROR FROM GREC73, IERR= $$$$$");
      return fail(true);
    }
    const i32 el = nint32(g[1]);
    if (el < ielno) continue;
    if (el > ielno) {
      ierr = -1;
      return;
    }
    if (nint32(g[3]) != isub) {
      MSGPUT("ERROR FROM CREHSU");   // left in the buffer for the caller's report
      ierr = -1;
      return;
    }
    break;
  }
  // The placing element's words 6 to 17 are the columns of the transformation.
  float rec[18] = {18, static_cast<float>(ihref), g[5], g[6], g[7], 0, g[8], g[9], g[10], 0,
                   g[11], g[12], g[13], 0, g[14], g[15], g[16], 1.0f};
  i32 first = 0;
  RSEL73(st);
  if (st >= 0) CSEL73(first, st);
  if (st < 0) {
    MSGPUT("ERROR FROM CSEL73, IERR= $$$$$");
    return fail(true);
  }
  if (!store_and_return("HSUPTRAN", 18, rec, 18, first, ihref, st)) return fail(true);
}

// ---------------------------------------------------------------------------------------------
// KLFHIR

void KLFHIR(std::string_view updopt, std::string_view prefix, std::string_view name, i32 num,
            std::string_view loads, i32 iutorv, i32 iunit, i32 iprint, i32& ierr) {
  ierr = 0;
  auto fail = [&](std::string_view text, i32 value, bool with_value = true) {
    MSGPUT(text);
    if (with_value) MSGAPI(1, value);
    MSGUSE(-1);
    ierr = -1;
  };
  i32 st = 0;
  KLFREH(prefix, name, num, "FEM", loads, iutorv, iunit, iprint, st);
  if (st != 0) return fail("ERROR FROM TRANSFERRING SUPERELEMENT", num);
  select(1, st);
  if (st < 0) return fail("ERROR FROM TRANSFERRING SUPERELEMENT", num);
  if (hierarch_count(st) > 0 && st == 0) {
    ierr = 1;
    return;
  }
  std::vector<float> buf(1024);
  i32 top = 1, n = 0;
  CREHIR(1, top, 2, n, 1024, buf.data(), st);
  if (st == 1) return;
  if (st != 0) return fail("ERROR CREATING TOP LEVEL HIERARCH CARD", 0, false);
  // A superelement that places its own type (or a chain of them) would be read without end:
  // a chain is at most as deep as the integer stack of the walks takes (100 levels), and a
  // hierarchy holds at most MAX_INSTANCES instances.
  constexpr i32 MAX_DEPTH = STACK_SIZE / 2, MAX_INSTANCES = 100000;
  struct Entry {
    i32 parent, child, type, depth;
  };
  std::deque<Entry> queue;
  for (i32 i = 1; i <= n; ++i) {
    float g[20] = {0};
    i32 nw = 0, key = i, mb = 18;
    GREM73("GELMNT2", nw, &key, 1, 1, g, mb, st);
    if (st != 0 && st != 7304) {
      MSGPUT("ERROR FROM GREM73, IERR =");
      MSGAPI(1, st);
      MSGUSE(-1);
      ierr = -1;
      return;
    }
    queue.push_back({1, i + 1, nint32(g[3]), 1});
  }
  i32 next = n + 2;
  i32 last_parent = 0, k = 0;
  while (!queue.empty()) {
    const Entry e = queue.front();
    k = e.parent == last_parent ? k + 1 : 1;
    last_parent = e.parent;
    if (e.type > 0) {
      if (e.depth > MAX_DEPTH || e.child > MAX_INSTANCES) {
        MSGPUT("HIERARCHY LOOPS: TYPE $$$$$$$ AT LEVEL $$$$, REFERENCE $$$$$$$");
        MSGINT(e.type);
        MSGINT(e.depth);
        MSGINT(e.child);
        return fail("ERROR FROM TRANSFERRING SUPERELEMENT", num);
      }
      KLFRET(prefix, e.child, e.type, "FEM", iutorv, iunit, iprint, st);
      if (st != 0) return fail("ERROR FROM READING SUPERELEMENT", e.type);
      i32 c = e.child, m = 0;
      CREHIR(e.parent, c, next, m, 1024, buf.data(), st);
      if (st == 0) CREHSU(e.parent, e.child, e.type, k, st);
      if (st != 0) return fail("ERROR FROM TRANSFERRING SUPERELEMENT", num);
      if (m > 0) {
        // The instance's own GELMNT2 records place its children, in element order.
        SFIR73("GELMNT2", 0, st);
        float g[8] = {0};
        for (i32 i = 1; i <= m && st >= 0; ++i) {
          for (;;) {
            std::string nm = "GELMNT2";
            i32 nw = 0, mb = 4;
            GREC73(nm, nw, g, mb, st);
            if ((st != 0 && st != 7304) || nint32(g[1]) == i) break;
          }
          if (st != 0 && st != 7304) return fail("ERROR FROM TRANSFERRING SUPERELEMENT", num);
          queue.push_back({e.child, next + i - 1, nint32(g[3]), e.depth + 1});
        }
        next += m;
      }
    }
    queue.pop_front();
  }
  select(1, st);
  const i32 nrec = hierarch_count(st);
  for (i32 h = 2; h <= nrec; ++h) {
    KLFTRA(h, "ALWAYS", st);
    if (st != 0) return fail("ERROR FROM TRANSFERRING SUPERELEMENT", num);
  }
  if (trim_right(updopt) == "UPDATE") {
    select(1, st);
    std::vector<i32> list(1024);
    i32 nsup = 0;
    KLFGLS(1, "ALL", 1024, list.data(), nsup, st);
    if (st != 0) return fail("ERROR FROM UPDATING SUPERELEMENT INDICES, I =", 0);
    for (i32 i = 0; i < nsup; ++i) {
      i32 index = 0;
      KLFIND(list[static_cast<std::size_t>(i)], index, st);
      if (st != 0) return fail("ERROR FROM UPDATING SUPERELEMENT INDICES, I =", i + 1);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// KLFCTR, KLFTRA

void KLFCTR(i32 ihref, i32 itop, float* t, i32& ierr) {
  ierr = 0;
  i32 st = 0, first = 0;
  CSEL73(first, st);
  for (int i = 0; i < 16; ++i) t[i] = i % 5 == 0 ? 1.0f : 0.0f;
  if (st < 0) {
    ierr = -1;
    return;
  }
  const i32 nrec = hierarch_count(st);
  i32 current = ihref;
  // A route is never longer than there are records: a longer one loops.
  for (i32 step = 0; step <= nrec; ++step) {
    float w[4] = {0};
    i32 nw = 0, key = current, mb = 2;
    GREM73("HIERARCH", nw, &key, 1, 6, w, mb, st);
    if (st != 0 && st != 7304) break;
    float m[18] = {0};
    key = nint32(w[0]);
    mb = 16;
    GREM73("HSUPTRAN", nw, &key, 1, 3, m, mb, st);
    if ((st != 0 && st != 7304) || nw < 16) break;
    // The transformation into the top applies the instance's own matrix first: T = M x T.
    mat4_mul(m, t, t);
    current = nint32(w[1]);
    if (current == itop) return;
    if (current == 1) {
      ierr = -2;
      return;
    }
  }
  ierr = -1;
}

void KLFTRA(i32 ihref, std::string_view option, i32& ierr) {
  ierr = 0;
  const std::string opt = trim_right(option);
  i32 st = 0;
  select(ihref, st);
  if (st != 0 && st != 7345) {
    ierr = -1;
    return;
  }
  const bool has_data = st == 0;
  if ((opt == "IFDATA" && !has_data) || (opt == "IFEMPTY" && has_data)) return;
  i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0;
  if (has_data) {
    GNRC73("RSUPTRAN", nrec, maxref, nkey, st);
    if (st == 0 && nrec > 0) return;
    if (st != 0 && st != 7309 && st != 7331) {
      ierr = -1;
      return;
    }
  }
  float t[16];
  KLFCTR(ihref, 1, t, st);
  if (st != 0) {
    ierr = -1;
    return;
  }
  float ident[4] = {4, 0, 0, 0};
  if (!has_data) {
    Hier h;
    if (read_hier(ihref, h) != 0) {
      MSGCLR();
      ierr = -1;
      return;
    }
    ident[1] = static_cast<float>(h.level());
    ident[2] = static_cast<float>(h.type());
  }
  reselect(ihref, st);
  if (st != 0 && st != 7345) {
    ierr = -1;
    return;
  }
  i32 mb = 4;
  if (!has_data) {
    PRES73("IDENT", 4, ident, mb, st);
    if (st < 0) {
      ierr = -1;
      return;
    }
  }
  float rec[18] = {18, 1};
  std::copy(t, t + 16, rec + 2);
  mb = 18;
  PRES73("RSUPTRAN", 18, rec, mb, st);
  if (st >= 0) PSEL73(ihref, st);
  if (st >= 0) RSEL73(st);
  if (st < 0) ierr = -1;
}

// ---------------------------------------------------------------------------------------------
// KLFIND

void KLFIND(i32 ihref, i32& index, i32& ierr) {
  ierr = 0;
  index = 0;
  i32 st = 0, first = 0;
  CSEL73(first, st);
  if (st < 0) {
    ierr = st;
    return;
  }
  Hier h;
  if ((st = read_hier(ihref, h)) != 0) {
    if (st == DAMAGED) MSGUSE(2);
    ierr = st;
    return;
  }
  if (h.word(4) > 0) {
    index = h.word(4);
    return;
  }
  const i32 type = h.type();
  SFIR73("HIERARCH", 0, st);
  if (st != 0) {
    ierr = st;
    return;
  }
  i32 top = 0;
  std::vector<float> w(HBUF + 1);
  for (;;) {
    std::string nm = "HIERARCH";
    i32 nw = 0, mb = HBUF;
    GREC73(nm, nw, w.data(), mb, st);
    if (st == 7303) break;
    if (st != 0 && st != 7304) {
      ierr = st;
      return;
    }
    if (nw >= 4 && nint32(w[1]) != ihref && nint32(w[2]) == type) top = std::max(top, nint32(w[3]));
  }
  index = top + 1;
  if ((st = read_hier(ihref, h)) != 0) {
    ierr = st;
    return;
  }
  h.w[3] = static_cast<float>(index);
  i32 key = ihref, nval = 8;
  PREM73("HIERARCH", 8, &key, 1, 1, h.w, nval, st);
  if (st != 0 && st != 7304) ierr = st;   // 7304: the children after word 8 stay as they are
}

// ---------------------------------------------------------------------------------------------
// KLFGLS, GRROUT

void KLFGLS(i32 ihref, std::string_view option, i32 maxsup, i32* list, i32& nsup, i32& ierr) {
  ierr = 0;
  nsup = 0;
  const std::string opt = trim_right(option);
  i32 st = 0;
  const i32 nrec = hierarch_count(st);
  auto fail = [&](i32 node, i32 status) {
    MSGPUT("ERROR RETURN FROM KLFGLS, IHA = $$$$$$$ ");
    MSGINT(node);
    MSGUSE(2);
    nsup = 0;
    ierr = status;
  };
  if (st > 0) return;
  if (st < 0) return fail(ihref, st);
  Hier h;
  if ((st = read_hier(ihref, h)) != 0) return fail(ihref, st);
  auto enter = [&](i32 ref) {
    if (nsup >= maxsup) return false;
    list[nsup++] = ref;
    return true;
  };
  const bool kids = h.nch > 0;
  if ((opt == "FIRST-LEVEL" && !kids) || (opt == "HIGHER-LEVEL" && kids) || opt == "ALL")
    if (!enter(ihref)) {
      ierr = 1;
      return;
    }
  if (!kids) return;
  const WalkEnd e = walk_below(ihref, h, nrec, [&](i32 node, const Hier& rec) -> i32 {
    const i32 lv = rec.level();
    if ((opt == "FIRST-LEVEL" && lv == 1) || (opt == "HIGHER-LEVEL" && lv > 1) || opt == "ALL")
      if (!enter(node)) return 1;
    return 0;
  });
  if (e.how == WalkEnd::Stopped) ierr = e.status;
  else if (e.how == WalkEnd::Failed) fail(e.node, e.status);
}

void GRROUT(i32 ihref, i32 ipar, i32 iopt, i32* route, i32& nroute, i32& ierr) {
  ierr = 0;
  nroute = 0;
  if (ihref == 1) return;
  i32 st = 0;
  const i32 nrec = hierarch_count(st);
  auto fail = [&](i32 status) {
    if (status == DAMAGED) MSGUSE(2);
    nroute = 0;
    ierr = status;
  };
  Hier h;
  i32 parent = ipar;
  if (parent == 0) {
    if ((st = read_hier(ihref, h)) != 0) return fail(st);
    parent = h.parent();
  }
  i32 child = ihref;
  for (i32 step = 0;; ++step) {
    if (step > nrec) {
      MSGPUT("HIERARCH RECORDS OF THE BASE LOOP BELOW $$$$$$$");
      MSGINT(ihref);
      return fail(DAMAGED);
    }
    if ((st = read_hier(parent, h)) != 0) return fail(st);
    i32 pos = 0;
    for (i32 i = 1; i <= h.nch && !pos; ++i)
      if (h.child(i) == child) pos = i;
    if (pos == 0) break;
    route[nroute++] = iopt == 0 ? pos : child;
    if (parent == 1) break;
    child = parent;
    parent = h.parent();
  }
  std::reverse(route, route + nroute);
}

// ---------------------------------------------------------------------------------------------
// KLFLST

void KLFLST(i32 iunit, const i32* list, i32 nsup) {
  const std::string dashes = " " + std::string(75, '-');
  auto out = [&](const std::string& line, bool entry) {
    if ((entry && iunit < 0) || (!entry && iunit < 1)) {
      MSGPUT(line);
      MSGUSE(0);
    } else {
      plat::unit_write_line(iunit, line);
    }
  };
  out(dashes, false);
  out("    SUPERELEMENT     ! FILE ! RETRACKING ROUTE OR", false);
  out("  KEY ! TYPE ! INDEX ! REF. ! DESCRIPTIVE TEXT    ", false);
  out(dashes, false);
  auto line_of = [](i32 key, i32 type, i32 index, i32 ref, const std::string& text) {
    std::string l = " " + I(4, key) + " !" + I(5, type) + " ! " + I(5, index) + " !" + I(5, ref) + " ! " + text;
    return fixed_text(l, 80);
  };
  i32 st = 0;
  if (nsup <= 0) {
    float ident[8] = {0};
    i32 nw = 0, key = 1;
    GRES73("IDENT", nw, &key, 1, ident, 4, st);
    if (st != 0 && st != 7304) MSGSYS("KLFLST");
    std::string l = line_of(1, nint32(ident[2]), 0, 0, "INPUT FILE OR DIRECT ANALYSIS");
    l[19] = '?';
    l[26] = '-';
    out(l, true);
  }
  for (i32 i = 1; i <= nsup; ++i) {
    const i32 ref = list[i - 1];
    Hier h;
    st = read_hier(ref, h);
    if (st != 0) {
      MSGPUT("GRES73 : ISTAT = $$$$$$ ");
      MSGINT(st);
      MSGSYS("KLFLST");
    }
    std::vector<i32> route(static_cast<std::size_t>(h.nw) + STACK_SIZE);
    i32 nroute = 0, rst = 0;
    GRROUT(ref, h.parent(), 0, route.data(), nroute, rst);
    std::string text;
    if (rst == 0) {
      i32 sup = ref, cst = 0;
      CSEL73(sup, cst);
      text = cst == 0 ? "+" : "-";
      for (i32 r = 0; r < nroute && r < 16; ++r) text += I(3, route[static_cast<std::size_t>(r)]);
      i32 first = 0;
      CSEL73(first, cst);
      if (cst < 0) {
        MSGPUT("CSEL73 : ISTAT = $$$$$$ ");
        MSGINT(cst);
        MSGSYS("KLFLST");
      }
    } else {
      text = " RETRACK ERROR = " + std::to_string(rst);
    }
    std::string l = line_of(ref, h.type(), h.word(4), h.word(6), text);
    if (h.type() < 1) l[11] = l[19] = '?';
    if (i % 22 == 0 && iunit >= 0) out(dashes, true);
    out(l, true);
  }
  out(dashes, false);
}

}  // namespace drevel
