// Element stress queries: centre, midpoint (with principal stresses and the points'
// transformation) and corner stresses of one element for one result case, combined cases
// included.
#include "felib/access/stress.h"

#include <algorithm>
#include <cmath>

#include "felib/access/model.h"
#include "felib/access/prnstr.h"
#include "felib/access/results.h"
#include "felib/access/stress_query.h"
#include "felib/environment/msg.h"
#include "felib/environment/mtx.h"
#include "felib/torven/selection.h"

namespace drevel {

namespace stressq {

Work& work() {
  static Work w;
  return w;
}

i32 read_error(const QueryKind& query, std::string_view name, i32 iielno, i32 status) {
  MSGPUT(query.read_error);
  MSGPUT("INTERNAL ELEMENT: $$$$$$, ERROR STATUS= $$$");
  MSGTXT(name);
  MSGINT(iielno);
  MSGINT(status);
  MSGUSE(2);
  return -1;
}

double equivalent(double s1, double s2, double s3) { return std::sqrt(s1 * (s1 - s2) + s2 * s2 + 3.0 * s3 * s3); }

int centre(const Element& e) {
  if (e.njs < 2 || e.ni < 2) return -1;
  const i32 q = work().ipnt[(2 - 1) * LEVELS + (2 - 1) * LEVELS * SECOND];   // IPNT(1, 2, 2)
  if (q < 1 || q > e.nsp) return -1;
  return (q - 1) % e.nplev;
}

i32 run(const QueryKind& query, Cache& c, i32 iielno, i32 ires, Element& e, bool& past_case) {
  Work& w = work();
  past_case = false;
  if (c.epoch != selection_epoch()) {
    c = Cache();
    c.epoch = selection_epoch();
  }
  i32 ind = 0, nkey = 0, kind = 0, st = 0;
  IDGR73(query.group, ind, nkey, kind, st);
  if (ind == 0) return 0;

  // The result case.
  if (!c.have_case || c.ires != ires) {
    i32 nw = 0, key = ires;
    GRES73("RDRESREF", nw, &key, 1, w.rec, RECORD, st);
    if (st == 0 && nw < 6) st = -1;   // no complex flag
    if (st != 0) {
      c.have_case = false;
      if (st != 7305 && st != 7306) {
        MSGPUT(status_text(st, 80));
        MSGPUT("Drevel GRES73 failed: ");
        MSGUSE(3);
      }
      return 0;
    }
    c.complex = nint32(w.rec[5]);
    c.combined = nint32(w.rec[4]) > 99;
    c.ires = ires;
    c.have_case = true;
  }
  past_case = true;
  if (c.complex != 0 && c.complex != 1) return read_error(query, "RDRESREF", iielno, -1);

  // The element's record, or the combination that stands for it.
  i32 nw = 0;
  if (c.combined) {
    i32 key = ires, cw = 0;
    GRES73("RDRESCMB", cw, &key, 1, w.cmb, RECORD, st);
    if (st != 0) return read_error(query, "RDRESCMB", iielno, st);
    const i32 nbas = cw >= 4 ? nint32(w.cmb[3]) : -1;
    if (nbas < 0 || 4L + 3L * nbas > cw) return read_error(query, "RDRESCMB", iielno, -1);
    GRESCB(query.group, nw, iielno, w.cmb + 4, nbas, nint32(w.cmb[2]), w.rec, RECORD, st);
    if (st != 0) return 0;
  } else {
    const i32 keys[2] = {ires, iielno};
    GRES73(query.group, nw, keys, 2, w.rec, RECORD, st);
    if (st < 0) return read_error(query, query.group, iielno, st);
    if (st == 7304 || st == 7305 || st == 7306) {
      if (query.silent_absence) return 0;
      i32 iext = 0;
      GETELEMENTEXTERNAL(iielno, iext);
      MSGPUT("Stress results not available in");
      MSGAPT(1, query.title);
      MSGPUT("Element: $$$$$$, Result: $$$$$$, STATUS= $$$");
      MSGINT(iext);
      MSGINT(ires);
      MSGINT(st);
      MSGUSE(1);
      return 2;
    }
  }
  if (nw < 5) return read_error(query, query.group, iielno, -1);

  // Stress points. A failed read of the definition is a system error; a definition that is
  // absent or at odds with its counts is a read error.
  e = Element();
  e.iielno = iielno;
  e.irpt = nint32(w.rec[3]);
  i32 w9 = 0, r = LEVELS, s = SECOND, n3 = 0;
  KLFDPT(iielno, e.irpt, e.ielcor, e.ityp, e.nsp, w9, r, s, n3, w.ipnt, w.coord, st, FIRST, POINTS);
  if (st < 0 && st != -1) MSGSYS("EXSTRS");
  if (st != 0) return read_error(query, "RDPOINTS", iielno, st);
  e.nlay = w9;
  e.nlev = r;
  e.njs = s;
  e.ni = n3;
  if (e.nsp < 1 || e.nsp > POINTS || e.nsp < e.nlev) return read_error(query, "RDPOINTS", iielno, -1);

  // Component codes.
  const i32 irds = nint32(w.rec[4]);
  if (!c.have_comp || irds != c.irds) {
    if (!c.have_comp && irds == c.irds) return 0;
    i32 ref = irds, n = 0;
    GCOMPS(query.definitions, ref, 100, c.icomp.data(), n, st);
    if (st != 0) {
      c.have_comp = false;
      return read_error(query, query.definitions, iielno, st);
    }
    c.ncomp = n;
    c.irds = irds;
    c.have_comp = true;
  }
  e.ncomp = c.ncomp;
  e.icomp = c.icomp.data();
  e.complex = c.complex;

  // Sizes.
  e.nwp = (e.complex + 1) * e.ncomp;
  int nnod = 0, ndim = 0, est = 0;
  ELBNNE(e.ityp, nnod, est);
  ELBDIM(e.ityp, ndim, est);
  e.ndim = ndim;
  i32 nlev = e.nlev;
  e.nplev = e.nsp / nlev;
  if (ndim == 3) {
    nlev = 1;
    e.nplev = e.nsp;
  }
  e.np = ndim == 2 ? 8 * (e.complex + 1) : (ndim == 3 ? 12 * (e.complex + 1) : 0);
  if (static_cast<long>(e.nwp) * e.nsp > VALUES) return read_error(query, query.group, iielno, -1);

  // Decoding.
  DecodeRoom room;
  room.stress = VALUES;
  room.coord = 3 * POINTS;
  room.record = nw;
  e.nlevout = nlev;
  DECSTR(w.rec, nlev, e.njs, e.ni, e.ncomp, e.complex, e.ityp, e.icomp, e.ielcor, iielno, e.nplev, w.coord,
         w.stress, e.nlevout, e.nlay, st, room);
  if (st != 0) return read_error(query, "DECSTR", iielno, st);
  return GO_ON;
}

}  // namespace stressq

using stressq::Element;
using stressq::GO_ON;
using stressq::QueryKind;
using stressq::word;

namespace {

const QueryKind CENTER{"RVSTRESS", "RDSTRESS", "GetElementCenterStress.",
                  "Error reading: $$$$$$$$ in GetElementCenterStress.", false};
const QueryKind MIDPOINT{"RVSTRESS", "RDSTRESS", "GetElementMidpointStress.",
                    "Error reading: $$$$$$$$ in GetElementMidpointStress.", false};
const QueryKind TRANSFORM{"RVSTRESS", "RDSTRESS", "GetElementMidpointStressWithTransformation.",
                     "Error reading: $$$$$$$$ in  GetElementMidpointStressWithTransformation.", false};
const QueryKind CORNER{"RVSTRESS", "RDSTRESS", "GetElementCornerStress.",
                  "Error reading: $$$$$$$$ in GetElementCornerStress.", true};

// Means of words 1..3 over all decoded points.
void all_points_mean(const Element& e, double& s1, double& s2, double& s3) {
  const long n = static_cast<long>(e.nlevout) * e.nplev;
  s1 = s2 = s3 = 0.0;
  if (n < 1) return;   // a layer choice that keeps no layer
  double a = 0, b = 0, c = 0;
  for (long q = 0; q < n; ++q) {
    a += word(e, q, 1);
    b += word(e, q, 2);
    c += word(e, q, 3);
  }
  s1 = a / static_cast<double>(n);
  s2 = b / static_cast<double>(n);
  s3 = c / static_cast<double>(n);
}

bool plane_shell(const Element& e) { return e.ityp == 24 || e.ityp == 25; }

// The midpoint computation; -1 after a read error, 0 otherwise.
i32 midpoint(const QueryKind& query, const Element& e, double* s1, double* s2, double* s3, double* s4, double* s5,
             double* vm, double* p1, double* p2) {
  stressq::Work& w = stressq::work();
  i32 ndim = e.ndim;
  int stride = 0;
  if (e.np > 0) {
    // The principal values need their own room: 12 words per point (twice when complex).
    if (static_cast<long>(e.nlevout) * e.nplev * 12 * (e.complex + 1) > stressq::VALUES)
      return stressq::read_error(query, "PRNSTR", e.iielno, -1);
    if (!PRNSTR(e.iielno, e.irpt, e.nlevout, e.nplev, e.ncomp, e.icomp, ndim, e.complex, w.stress, w.rec,
                stressq::RECORD / 9, w.prin))
      std::fill(w.prin, w.prin + static_cast<long>(e.nlevout) * e.nplev * 12 * (e.complex + 1), 0.0f);
    stride = (ndim == 3 ? 12 : 8) * (e.complex + 1);
  }
  auto pword = [&](long q, int k) { return stride > 0 ? static_cast<double>(w.prin[stride * q + k - 1]) : 0.0; };
  double* s[5] = {s1, s2, s3, s4, s5};
  for (double* a : s) std::fill(a, a + 3, 0.0);
  std::fill(vm, vm + 3, 0.0);
  std::fill(p1, p1 + 6, 0.0);
  std::fill(p2, p2 + 6, 0.0);
  // The outputs hold three levels.
  const i32 levels = std::min(e.nlevout, 3);
  if (plane_shell(e)) {
    const int c = stressq::centre(e);
    if (c < 0) return stressq::read_error(query, "RDPOINTS", e.iielno, -1);
    for (i32 l = 0; l < levels; ++l) {
      const long q = static_cast<long>(l) * e.nplev + c;
      for (int k = 0; k < 3; ++k) s[k][l] = word(e, q, k + 1);
      p1[l] = pword(q, 1);
      p2[l] = pword(q, 2);
    }
    for (int l = 0; l < 2; ++l) vm[l] = stressq::equivalent(s1[l], s2[l], s3[l]);
    return 0;
  }
  for (i32 l = 0; l < levels; ++l) {
    double sum[5] = {0, 0, 0, 0, 0}, ps[2] = {0, 0};
    for (i32 p = 0; p < e.nplev; ++p) {
      const long q = static_cast<long>(l) * e.nplev + p;
      for (int k = 0; k < 5; ++k) sum[k] += word(e, q, k + 1);
      ps[0] += pword(q, 1);
      ps[1] += pword(q, 2);
    }
    for (int k = 0; k < 5; ++k) s[k][l] = sum[k] / e.nplev;
    p1[l] = ps[0] / e.nplev;
    p2[l] = ps[1] / e.nplev;
  }
  return 0;
}

}  // namespace

i32 GETELEMENTCENTERSTRESS(i32 iielno, i32 ires, double& s1, double& s2, double& s3, double& seq) {
  static stressq::Cache cache;
  Element e;
  bool past = false;
  const i32 r = stressq::run(CENTER, cache, iielno, ires, e, past);
  if (r != GO_ON) return r;
  if (plane_shell(e)) {
    const int c = stressq::centre(e);
    if (c < 0) return stressq::read_error(CENTER, "RDPOINTS", iielno, -1);
    double a = 0, b = 0, d = 0;
    s1 = s2 = s3 = seq = 0.0;
    if (e.nlevout < 1) return 0;
    for (i32 l = 0; l < e.nlevout; ++l) {
      const long q = static_cast<long>(l) * e.nplev + c;
      a += word(e, q, 1);
      b += word(e, q, 2);
      d += word(e, q, 3);
    }
    s1 = a / e.nlevout;
    s2 = b / e.nlevout;
    s3 = d / e.nlevout;
    seq = stressq::equivalent(s1, s2, s3);
    return 0;
  }
  all_points_mean(e, s1, s2, s3);
  seq = 0.0;
  return 0;
}

i32 GETELEMENTMIDPOINTSTRESS(i32 iielno, i32 ires, double* s1, double* s2, double* s3, double* s4, double* s5,
                             double* vm, double* p1, double* p2) {
  static stressq::Cache cache;
  Element e;
  bool past = false;
  const i32 r = stressq::run(MIDPOINT, cache, iielno, ires, e, past);
  if (r != GO_ON) return r;
  return midpoint(MIDPOINT, e, s1, s2, s3, s4, s5, vm, p1, p2);
}

i32 GETELEMENTMIDPOINTSTRESSWITHTRANSFORMATION(i32 iielno, i32 ires, double* s1, double* s2, double* s3,
                                               double* s4, double* s5, double* vm, double* p1, double* p2,
                                               double* t) {
  static stressq::Cache cache;
  Element e;
  bool past = false;
  const i32 r = stressq::run(TRANSFORM, cache, iielno, ires, e, past);
  if (r != GO_ON) return r;
  if (midpoint(TRANSFORM, e, s1, s2, s3, s4, s5, vm, p1, p2) != 0) return -1;
  static float trans[9 * stressq::POINTS];
  i32 ntr = 0, st = 0;
  RDPTRA(iielno, e.irpt, trans, stressq::POINTS, ntr, st);
  if (st != 0) return stressq::read_error(TRANSFORM, "RDPOINTS", iielno, st);
  if (ntr > e.nsp) return stressq::read_error(TRANSFORM, "RDPOINTS", iielno, -1);
  for (i32 m = 1; m < ntr; ++m)
    for (int k = 0; k < 9; ++k)
      if (std::fabs(trans[9 * m + k] - trans[k]) > 1e-4f) return stressq::read_error(TRANSFORM, "RDPOINTS", iielno, -1);
  for (int k = 0; k < 9; ++k) t[k] = trans[k];
  return 0;
}

i32& corner_failures() {
  static i32 n = 0;
  return n;
}

i32 GETELEMENTCORNERSTRESS(i32 iielno, i32 ires, double& s1, double& s2, double& s3, double& seq) {
  static stressq::Cache cache;
  Element e;
  bool past = false;
  i32 r = stressq::run(CORNER, cache, iielno, ires, e, past);
  i32& failures = corner_failures();
  auto finish = [&](i32 value) {
    if (past && value != -1 && failures != 0) {
      MSGPUT("STRESS EXTRAPOLATION FAILED .");
      MSGUSE(2);
    }
    return value;
  };
  if (r != GO_ON) return finish(r);
  i32 icorn[8], ncorn = -1;
  stressq::Work& w = stressq::work();
  GIGPNO(e.ityp, w.ipnt, stressq::SECOND, stressq::LEVELS, e.ni, e.njs, e.nlev, icorn, ncorn);
  const bool failed = ncorn < 1;
  if (failed && failures < 5) {
    i32 iext = 0;
    GETELEMENTEXTERNAL(iielno, iext);
    MSGPUT("ERROR IN INPUT DATA, PLEASE REPORT.");
    MSGPUT("EXT.ELEM:$$$$$$, INT.ELEM:$$$$$$, TYPE:$$$");
    MSGPUT("\"RDPOINTS\" INTERFACE DATA ARE IN ERROR.");
    MSGINT(iext);
    MSGINT(iielno);
    MSGINT(e.ityp);
    MSGUSE(2);
  }
  seq = 0.0;
  all_points_mean(e, s1, s2, s3);
  if (failed) ++failures;
  return finish(0);
}

i32 GETBEAMELEMENTSTRESS(i32 iielno, i32 ires, double* b1, double* b2, double* b3, double* b4, double* b5,
                         double* b6, double* vm) {
  static const QueryKind BEAM{"RVFORCES", "RDFORCES", "GetBeamElementStress.",
                         "Error reading: $$$$$$$$ in GetBeamElementStress.", false};
  static stressq::Cache cache;
  // The section values of the element asked for last, for one selection.
  static struct {
    std::int64_t epoch = -1;
    i32 iielno = 0;
    double v[6] = {0, 0, 0, 0, 0, 0};
  } section;
  Element e;
  bool past = false;
  const i32 r = stressq::run(BEAM, cache, iielno, ires, e, past);
  if (r != GO_ON) return r;
  if (section.epoch != selection_epoch() || section.iielno != iielno) {
    section.epoch = -1;
    if (!GETBEAMSECTION(iielno, section.v)) return -1;
    section.epoch = selection_epoch();
    section.iielno = iielno;
  }
  const double* v = section.v;
  double* b[6] = {b1, b2, b3, b4, b5, b6};
  for (double* a : b) std::fill(a, a + 3, 0.0);
  std::fill(vm, vm + 3, 0.0);
  if (plane_shell(e)) {
    const int c = stressq::centre(e);
    if (c < 0) return stressq::read_error(BEAM, "RDPOINTS", iielno, -1);
    for (i32 l = 0; l < std::min(e.nlevout, 3); ++l) {
      const long q = static_cast<long>(l) * e.nplev + c;
      b1[l] = word(e, q, 1);
      b2[l] = b3[l] = word(e, q, 2);
      b5[l] = word(e, q, 3);
    }
    return 0;
  }
  // A section value of zero gives no quotient.
  auto quotient = [](double f, double d) { return d == 0.0 ? 0.0 : f / d; };
  for (i32 i = 0; i < std::min(e.nplev, 3); ++i) {
    double f[6];
    for (int k = 0; k < 6; ++k) f[k] = word(e, i, k + 1);
    b1[i] = quotient(f[0], v[0]);
    b2[i] = quotient(f[4], v[2]);
    b3[i] = quotient(f[5], v[3]);
    b4[i] = quotient(f[3], v[1]);
    b5[i] = quotient(f[1], v[4]);
    b6[i] = quotient(f[2], v[5]);
  }
  return 0;
}

}  // namespace drevel
