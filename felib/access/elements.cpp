// Element queries of the selected superelement: type and node count, external and internal
// numbers, node and corner coordinates in the global system, material and section values.
#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "felib/access/model.h"
#include "felib/environment/msg.h"
#include "felib/environment/mtx.h"
#include "felib/torven/selection.h"

namespace drevel {

namespace {

constexpr int MAX_NODES = 27;

// The three-line report of a failed step.
void report(std::string_view routine, std::string_view label, i32 st, i32 iielno, bool with_ihref = false) {
  MSGPUT("ERROR in " + std::string(routine) + ", call to " + trim_right(label) + ", IERR =");
  MSGAPI(1, st);
  MSGPUT(status_text(st, 80));
  if (with_ihref) {
    const RbSlot* in = in_slot();
    MSGPUT("IHREF IIELNO =");
    MSGAPI(1, in ? static_cast<i32>(in->sup) : 0);
    MSGAPI(1, iielno);
  } else {
    MSGPUT("IIELNO =");
    MSGAPI(1, iielno);
  }
  MSGUSE(2);
}

void number_line(i32 ext, i32 internal) {
  MSGPUT("Element External number $$$$$$$$, Internal $$$$$$$$");
  MSGINT(ext);
  MSGINT(internal);
  MSGUSE(0);
}

// GELMNT1 of an element; false after the report.
struct Element {
  float rec[100];
  i32 nw = 0;
  i32 type() const { return nint32(rec[3]); }
  i32 word(int w) const { return nint32(rec[w - 1]); }
};

i32 read_element(i32 iielno, Element& e) {
  i32 st = 0, key = iielno;
  GRES73("GELMNT1", e.nw, &key, 1, e.rec, 100, st);
  if (st == 0 && e.nw < 5) st = -1;   // no room for the numbers and the type
  return st;
}

bool element_or_report(std::string_view routine, i32 iielno, Element& e, bool with_ihref = false) {
  const i32 st = read_element(iielno, e);
  if (st == 0) return true;
  report(routine, "GRES73\\GELMNT1", st, iielno, with_ihref);
  return false;
}

bool nodes_or_report(std::string_view routine, i32 iielno, const Element& e, int& nnod, int& ndim,
                     bool with_ihref = false) {
  int e1 = 0, e2 = 0;
  ELBNNE(e.type(), nnod, e1);
  ELBDIM(e.type(), ndim, e2);
  if (e1 != 0 || e2 != 0) {
    report(routine, "ELBNNE", e1 != 0 ? e1 : e2, iielno, with_ihref);
    return false;
  }
  return true;
}

// The corner table: node positions that are no corner nodes, per element type.
const std::vector<int>& non_corners(int ityp) {
  static const std::vector<int> none;
  static const std::unordered_map<int, std::vector<int>> t = [] {
    std::unordered_map<int, std::vector<int>> m;
    for (int k : {6, 26, 27, 34, 43}) m[k] = {4, 5, 6};
    for (int k : {8, 44}) m[k] = {5, 6, 7, 8};
    m[20] = {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20};
    m[23] = {2};
    for (int k : {28, 29, 35}) m[k] = {2, 4, 6, 8};
    m[30] = {2, 4, 6, 7, 8, 9, 11, 13, 15};
    m[31] = {2, 4, 6, 7, 8, 9};
    m[36] = {2, 3, 5, 7, 8, 10, 11, 13, 14, 16, 18};
    m[37] = {2, 3, 5, 6, 8, 10, 12, 13, 15};
    m[38] = {2, 3, 4, 6, 8, 11, 12};
    m[57] = {5, 6, 7, 8, 13, 14, 15, 16};
    m[58] = {5, 6, 7, 8, 13, 14, 15, 16, 17, 18};
    m[61] = {2, 4, 6, 8, 9};
    return m;
  }();
  if (ityp >= 100 && ityp <= 163) {
    static const std::vector<int> big = [] {
      std::vector<int> v = {2, 4, 6, 8, 9, 10, 11, 12, 14, 16, 18, 20};
      for (int p = 21; p <= 27; ++p) v.push_back(p);
      return v;
    }();
    return big;
  }
  auto it = t.find(ityp);
  return it == t.end() ? none : it->second;
}

// The inverse of the superelement's transformation, kept for one selection (file and
// superelement) by each coordinate routine.
struct Inverse {
  std::int64_t epoch = -1;
  float m[16];
};

bool inverse_or_report(Inverse& inv, std::string_view routine, i32 iielno) {
  if (inv.epoch == selection_epoch()) return true;
  float t[100], a[16];
  i32 nw = 0, st = 0, one = 1;
  GRES73("RSUPTRAN", nw, &one, 1, t, 100, st);
  if (st == 0 && nw >= 18) std::copy(t + 2, t + 18, a);
  else MTXUNI(a, 4, 4);
  float work[4 * 6];
  std::int32_t ipiv[4];
  int ierr = 0;
  MTXINV(a, 4, inv.m, work, ipiv, ierr);
  if (ierr != 0) {
    inv.epoch = -1;
    report(routine, "MTXINV", ierr, iielno, true);
    return false;
  }
  inv.epoch = selection_epoch();
  return true;
}

// Global coordinates of the node positions of IIELNO (or of its corner nodes), in position
// order; false after the report of a failed step.
bool node_coordinates(std::string_view routine, Inverse& inv, i32 iielno, i32& count, double* xyz, bool corners) {
  if (!inverse_or_report(inv, routine, iielno)) return false;
  Element e;
  if (!element_or_report(routine, iielno, e, true)) return false;
  int nnod = 0, ndim = 0;
  if (!nodes_or_report(routine, iielno, e, nnod, ndim, true)) return false;
  // The record must hold a node number for every position, and the caller's array 27 nodes.
  if (nnod > MAX_NODES || e.nw < 5 + nnod) {
    report(routine, "GRES73\\GELMNT1", -1, iielno, true);
    return false;
  }
  if (!corners) count = nnod;
  std::array<i32, MAX_NODES> ecc{};
  i32 nval = 0, st = 0;
  KLFGF1("ECCNO", iielno, nnod, nval, ecc.data(), st);
  if (st < 0) nval = 0;
  if (nval == 1) std::fill(ecc.begin() + 1, ecc.begin() + nnod, ecc[0]);
  else std::fill(ecc.begin() + nval, ecc.end(), 0);
  i32 last_ecc = 0;
  float ev[3] = {0, 0, 0};
  if (corners) count = 0;
  for (int p = 1; p <= nnod; ++p) {
    if (corners) {
      i32 flag = 0;
      CRNCHK(e.type(), p, flag);
      if (flag != 0) continue;
    }
    float g[10];
    i32 nw = 0, node = e.word(5 + p);
    GRES73("GCOORD", nw, &node, 1, g, 10, st);
    if (st == 0 && nw < 5) st = -1;
    if (st != 0) {
      report(routine, "GRES73\\GCOORD", st, iielno, true);
      return false;
    }
    float v[4] = {g[2], g[3], g[4], 1.0f};
    const i32 n = ecc[static_cast<std::size_t>(p - 1)];
    if (n > 0) {
      if (n != last_ecc) {
        float c[10];
        i32 num = n;
        GRES73("GECCEN", nw, &num, 1, c, 10, st);
        if (st == 0 && nw < 5) st = -1;
        if (st != 0) {
          MSGPUT("Eccetricity not found ");
          MSGAPT(1, "GECCEN");
          MSGAPI(1, n);
          MSGAPI(1, p);
          MSGUSE(2);
          report(routine, "GRES73\\GECCEN", st, iielno, true);
          return false;
        }
        std::copy(c + 2, c + 5, ev);
        last_ecc = n;
      }
      for (int k = 0; k < 3; ++k) v[k] += ev[k];
    }
    float out[4];
    MTXMUL(inv.m, v, out, 4, 4, 1);
    const int at = corners ? count : p - 1;
    for (int k = 0; k < 3; ++k) xyz[3 * at + k] = out[k];
    if (corners) ++count;
  }
  return true;
}

}  // namespace

void GETELEMENTSIZE(i32 iielno, i32& ityp, i32& nnod) {
  Element e;
  if (!element_or_report("GetElementSize", iielno, e)) return;
  ityp = e.type();
  int n = 0, ndim = 0;
  if (!nodes_or_report("GetElementSize", iielno, e, n, ndim)) return;
  nnod = n;
}

void GETELEMENTEXTERNAL(i32 iielno, i32& iext) {
  Element e;
  if (!element_or_report("GetElementExternal", iielno, e)) return;
  iext = e.word(2);
  if (iext != iielno) number_line(iext, iielno);
  int n = 0, ndim = 0;
  nodes_or_report("GetElementExternal", iielno, e, n, ndim);
}

namespace {

// External numbers of the superelement's elements in internal order, built on the first search
// of a selection. A gap (a record that cannot be read) ends the walk as it would end a search.
struct ExternalIndex {
  std::int64_t epoch = -1;
  std::unordered_map<i32, i32> internal_of;   // the first internal number of each external one
  i32 stop = 0;                               // internal number whose read failed, 0 none
  i32 stop_status = 0;
};

ExternalIndex& external_index() {
  static ExternalIndex x;
  if (x.epoch == selection_epoch()) return x;
  x = ExternalIndex();
  x.epoch = selection_epoch();
  i32 nrec = 0, maxref[3] = {0, 0, 0}, nkey = 0, st = 0;
  GNRC73("GELMNT1", nrec, maxref, nkey, st);
  x.internal_of.reserve(static_cast<std::size_t>(std::max(maxref[0], 0)));
  Element e;
  for (i32 i = 1; i <= maxref[0]; ++i) {
    st = read_element(i, e);
    if (st != 0) {
      x.stop = i;
      x.stop_status = st;
      break;
    }
    x.internal_of.emplace(e.word(2), i);
  }
  return x;
}

}  // namespace

void GETELEMENTINTERNAL(i32 iext, i32& iielno) {
  Element e;
  i32 st = read_element(iext, e);
  if (st < 0) return report("GetElementInternal", "GRES73\\GELMNT1", st, iext);
  if (st == 0 && e.word(2) == iext) {
    iielno = e.word(3);
    if (iielno != iext) number_line(iext, iielno);
    return;
  }
  const ExternalIndex& x = external_index();
  auto it = x.internal_of.find(iext);
  if (it != x.internal_of.end()) {
    iielno = it->second;
    if (iielno != iext) number_line(iext, iielno);
    return;
  }
  if (x.stop != 0) return report("GetElementInternal", "GRES73\\GELMNT1", x.stop_status, x.stop);
  iielno = -1;
}

void CRNCHK(i32 ityp, i32 ipos, i32& ierr) {
  int nnod = 0;
  ELBNNE(ityp, nnod, ierr);
  if (ierr < 0) return;
  if (ipos < 1 || ipos > nnod) {
    MSGPUT("ILLEGAL NODE NUMBER $$$$$$ ");
    MSGINT(ipos);
    MSGUSE(0);
    ierr = -2;
    return;
  }
  const std::vector<int>& nc = non_corners(ityp);
  ierr = std::find(nc.begin(), nc.end(), ipos) != nc.end() ? 1 : 0;
}

namespace {
Inverse& coord_inverse() {
  static Inverse inv;
  return inv;
}
}  // namespace

void GETELEMENTCOORD(i32 iielno, i32& nnod, double* xyz) {
  node_coordinates("GetElementCoord", coord_inverse(), iielno, nnod, xyz, false);
}

bool element_coordinates(i32 iielno, i32& nnod, double* xyz) {
  return node_coordinates("GetElementCoord", coord_inverse(), iielno, nnod, xyz, false);
}

void GETELEMENTCORNERS(i32 iielno, i32& ncorn, double* xyz) {
  static Inverse inv;
  node_coordinates("GetElementCorners", inv, iielno, ncorn, xyz, true);
}

}  // namespace drevel

// ---------------------------------------------------------------------------------------------
// Material and section values

namespace drevel {

namespace {

// The geometry numbers of an element (one number stands for every node); 0 when it has none.
i32 first_geometry_number(i32 iielno, std::array<i32, MAX_NODES>& geo, i32& n) {
  i32 st = 0;
  n = 0;
  KLFGF1("GEONO", iielno, MAX_NODES, n, geo.data(), st);
  if (st < 0) n = 0;
  return n >= 1 ? geo[0] : 0;
}

// The section record of GEONO for a line element: false (after the report) when there is none.
bool line_section(std::string_view routine, i32 iielno, i32 geono, std::string_view option, std::string& kind,
                  float* rec, i32 maxbuf, bool required) {
  i32 nw = 0;
  KLFSEC(option, geono, kind, nw, rec, maxbuf);
  if (nw > 0) {
    // A record too short for the words a section value is taken from is no section.
    const i32 need = kind == "GBARM" ? 5 : (kind == "GBEAMG" ? 13 : 0);
    if (nw >= need) return true;
    kind.clear();
    report(routine, "KLFSEC\\" + std::string(option), -1, iielno);
    return false;
  }
  kind.clear();
  if (required) report(routine, "KLFSEC\\" + std::string(option), 7306, iielno);
  return false;
}

}  // namespace

void GETELEMENTMATERIAL(i32 iielno, double& section, double& strength, double& modulus) {
  constexpr std::string_view R = "GetElementMaterial";
  // Nothing of another element survives a failed step.
  section = strength = modulus = 0.0;
  Element e;
  if (!element_or_report(R, iielno, e)) return;
  int nnod = 0, ndim = 0;
  if (!nodes_or_report(R, iielno, e, nnod, ndim)) return;
  float ref[100];
  i32 nw = 0, st = 0, key = iielno;
  GRES73("GELREF1", nw, &key, 1, ref, 100, st);
  if (st == 0 && nw < 3) st = -1;
  if (st != 0) return report(R, "GRES73\\GELREF1", st, iielno);
  float mat[30];
  std::string kind;
  KLFMAT("MISOSEL", nint32(ref[2]), kind, nw, mat, 30);
  if (nw < 9) return report(R, "KLFMAT\\MISOSEL", nw == 0 ? 7306 : -1, iielno);
  modulus = mat[2];
  strength = nint32(mat[7]) == 1 ? static_cast<double>(mat[8]) : static_cast<double>(mat[2]) / 1050.0;

  std::array<i32, MAX_NODES> geo{};
  i32 ngeo = 0;
  const i32 g1 = first_geometry_number(iielno, geo, ngeo);
  if (ndim == 1) {
    float sec[50];
    if (!line_section(R, iielno, g1, "SECTION", kind, sec, 50, true)) return;
    if (kind == "GBARM") section = 0.5 * static_cast<double>(sec[2]) * (static_cast<double>(sec[3]) + sec[4]);
    else if (kind == "GBEAMG") section = sec[3];
  } else if (ndim == 2 && ngeo >= 1) {
    double sum = 0;
    for (i32 k = 0; k < ngeo; ++k) {
      float th[50];
      i32 g = geo[static_cast<std::size_t>(k)];
      GRES73("GELTH", nw, &g, 1, th, 50, st);
      if (st == 0 && nw < 3) st = -1;
      if (st != 0) return report(R, "GRES73\\GELTH", st, iielno);
      sum += th[2];
    }
    section = sum / ngeo;
  }
}

bool GETBEAMSECTION(i32 iielno, double* v) {
  constexpr std::string_view R = "GetBeamSection";
  Element e;
  if (!element_or_report(R, iielno, e)) return false;
  int nnod = 0, ndim = 0;
  if (!nodes_or_report(R, iielno, e, nnod, ndim)) return false;
  std::array<i32, MAX_NODES> geo{};
  i32 ngeo = 0;
  const i32 g1 = first_geometry_number(iielno, geo, ngeo);
  std::fill(v, v + 6, 0.0);
  if (ndim != 1) return true;
  float sec[100];
  std::string kind;
  auto general = [&]() {
    const int words[6] = {4, 9, 10, 11, 12, 13};
    for (int k = 0; k < 6; ++k) v[k] = sec[words[k] - 1];
  };
  const bool specific = line_section(R, iielno, g1, "SECTION", kind, sec, 100, false);
  if (specific && kind == "GBARM") v[0] = 0.5 * static_cast<double>(sec[2]) * (static_cast<double>(sec[3]) + sec[4]);
  if (specific && kind == "GBEAMG") general();
  // A general beam section, where there is one, has the last word.
  const bool beam = line_section(R, iielno, g1, "GBEAMG", kind, sec, 100, false);
  if (beam) general();
  if (!specific && !beam) {
    report(R, "KLFSEC\\SECTION", 7306, iielno);
    return false;
  }
  return true;
}

}  // namespace drevel
