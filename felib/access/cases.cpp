// Result cases and element sets of the selected superelement: counts, packed name lists for
// callers that take texts closed by a NUL byte, case attributes, set members, a set's box and
// the corners of a flat set.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "felib/access/model.h"
#include "felib/environment/msg.h"
#include "felib/fixed_field.h"

namespace drevel {

namespace {

// The two failure lines: the status text, then the routine that failed.
void failure(i32 st, std::string_view routine, int severity) {
  MSGPUT(status_text(st, 80));
  MSGPUT("Drevel " + std::string(routine) + " failed: ");
  MSGUSE(severity);
}

// The count of GROUP; false after the failure lines when it cannot be counted (a group the
// file does not know counts as none).
bool counted(std::string_view group, i32& nrec, i32* maxref, int severity) {
  i32 nkey = 0, st = 0;
  nrec = 0;
  maxref[0] = maxref[1] = maxref[2] = 0;
  GNRC73(group, nrec, maxref, nkey, st);
  if (st == 0 || st == 7331) return true;
  failure(st, "GNRC73", severity);
  return false;
}

void info(std::string_view text, i32 v, int severity = 0) {
  MSGPUT(text);
  MSGAPI(1, v);
  MSGUSE(severity);
}

// The name (trimmed) of text record KEY of GROUP; false when there is none.
bool record_name(std::string_view group, i32 key, std::string& name) {
  char cname[80], text[4 * 80];
  i32 nname = 0, nlin = 0, st = 0;
  GTXT73(group, &key, 1, cname, sizeof cname, nname, 4, text, 80, nlin, st);
  if (st != 0 || nname < 1) return false;
  name = trim_right(std::string_view(cname, sizeof cname));
  return true;
}

bool case_name(i32 icase, std::string& name) {
  return record_name("TDRESREF", icase, name) || record_name("TDLOAD", icase, name);
}

// Element I of a packed name array: TEXT cut or blank-padded to L-1 characters, then ";".
void put_name(char* names, std::size_t l, i32 i, std::string_view text) {
  if (l < 1) return;
  char* e = names + static_cast<std::size_t>(i) * l;
  std::memset(e, ' ', l);
  std::memcpy(e, text.data(), std::min(text.size(), l - 1));
  e[l - 1] = ';';
}
void close_names(char* names, std::size_t l, i32 n) {
  if (l >= 1 && n >= 1) names[static_cast<std::size_t>(n) * l - 1] = '\0';
}

const char* ANALYSIS[10] = {"Static linear analysis",
                            "Free harmonic response analysis (eigenvalues).",
                            "Forced linear harmonic response analysis, frequency domain.",
                            "Forced linear arbitrary response analysis, time domain.",
                            "Static non-linear analysis.",
                            "Forced non-linear arbitrary response analysis, time domain.",
                            "Quasi-static linear analysis.",
                            "Forced linear frequency response analysis.",
                            "Axissymmetric analysis with non-axissymmetric loads.",
                            "Linear buckling analysis."};
const char* PARAMETER[11] = {"Response frequency", "Time instant",         "Angle (axissymmetry)", "Load parameter",
                             "Wave direction",     "Wave height",          "Excitation frequency", "Water depth",
                             "Critical load level", "Loadcase value",      "Wave frequency"};

constexpr i32 SETBUF = 1024;

// Element records (ISET, k, 2) of a set, k = 1, 2, ...: EACH gets the member words of one
// record. False after the failure lines of a read that ended otherwise than at the last record.
template <class Each>
bool each_member_record(i32 iset, Each each) {
  static float buf[SETBUF];
  for (i32 k = 1;; ++k) {
    const i32 keys[3] = {iset, k, 2};
    i32 nw = 0, st = 0;
    GRES73("GSETMEMB", nw, keys, 3, buf, SETBUF, st);
    if (st == 7305 || st == 7306) return true;
    if (st != 0 && st != 7304) {
      failure(st, "GRES73", 0);
      return false;
    }
    each(buf, std::min(nw, SETBUF));
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Result cases

i32 GETRESULTCASECOUNT(i32& ncase, i32& maxlen, i32& maxpar) {
  maxlen = 0;
  maxpar = 0;
  i32 nrec = 0, maxref[3], st = 0;
  if (!counted("RDRESREF", nrec, maxref, 3)) return -5;
  ncase = nrec;
  info("GetResultcas: Number of Resultcases:", nrec);
  if (maxref[0] < 1) {
    MSGPUT("No resultcases found.");
    MSGUSE(1);
    return 1;
  }
  ncase = std::min(nrec, maxref[0]);
  float buf[124];
  for (i32 i = 1; i <= maxref[0]; ++i) {
    std::string name;
    if (case_name(i, name)) maxlen = std::max(maxlen, static_cast<i32>(name.size()) + 1);
    i32 nw = 0;
    GRES73("RDRESREF", nw, &i, 1, buf, 124, st);
    // A case number without a case is a gap in the numbering, not the end of the cases.
    if (st == 7305 || st == 7306) continue;
    if (st != 0 && st != 7304) {
      failure(st, "GRES73", 3);
      return 0;
    }
    if (nw >= 7) maxpar = std::max(maxpar, nint32(buf[6]));
  }
  ++maxlen;
  info("Maximum length of Resultcase name: ", maxlen);
  return 0;
}

i32 GETRESULTCASENAMES(i32 ncase, char* names, std::size_t l) {
  if (ncase < 1 || l < 1) return 0;
  for (i32 i = 1; i <= ncase; ++i) {
    std::string name;
    if (case_name(i, name)) {
      put_name(names, l, i - 1, name);
    } else {
      char* e = names + static_cast<std::size_t>(i - 1) * l;
      std::memset(e, ' ', l);
      e[0] = ';';
    }
  }
  close_names(names, l, ncase);
  return 0;
}

i32 GETRESULTCASEATTRIBUTES(i32 icase, i32& w3, i32& w4, i32& w6, i32& flag, char* type, std::size_t type_len,
                            i32& npar, i32* ivals, double* rvals, char* pnames, std::size_t l) {
  w6 = 0;
  flag = 0;
  static float buf[1024];
  i32 nw = 0, st = 0;
  GRES73("RDRESREF", nw, &icase, 1, buf, 1024, st);
  if (st == 0 && nw < 7) st = -1;
  if (st != 0) {
    failure(st, "GRES73", 3);
    return -6;
  }
  const i32 n = nint32(buf[6]);
  // Every parameter is a triple within the record.
  if (n < 0 || 7L + 3L * n > nw) {
    MSGPUT("Drevel GetResultCaseAttributes: RDRESREF $$$$$$ holds $$$$$$ words for $$$$$$ parameters.");
    MSGINT(icase);
    MSGINT(nw);
    MSGINT(n);
    MSGUSE(3);
    return -1;
  }
  w3 = nint32(buf[2]);
  w4 = nint32(buf[3]);
  w6 = nint32(buf[5]);
  const i32 t = nint32(buf[4]);
  if (t > 99) flag = -1;
  const i32 m = t % 100;
  field_out(type, type_len, (m >= 0 && m <= 9) ? ANALYSIS[m] : "");
  npar = n;
  for (i32 i = 1; i <= n; ++i) {
    const i32 code = nint32(buf[5 + 3 * i - 1]);
    std::string text = (code >= 1 && code <= 11) ? PARAMETER[code - 1] : "";
    text.resize(20, ' ');
    put_name(pnames, l, i - 1, text);
    ivals[i - 1] = nint32(buf[6 + 3 * i - 1]);
    rvals[i - 1] = buf[7 + 3 * i - 1];
  }
  close_names(pnames, l, n);
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Sets

namespace {

i32 set_count(i32& nset, i32& maxlen, bool plus_one) {
  nset = 0;
  maxlen = 0;
  i32 nrec = 0, maxref[3];
  if (!counted("GSETMEMB", nrec, maxref, 0)) return -5;
  info("GetSetNumber: Number of Set records:", nrec);
  if (maxref[2] < 2 || maxref[1] < 1 || maxref[0] < 1) {
    MSGPUT("No Sets containing elements.");
    MSGUSE(1);
    return 0;
  }
  nset = std::min(maxref[0], nrec);
  for (i32 i = 1; i <= maxref[0]; ++i) {
    std::string name;
    if (record_name("TDSETNAM", i, name))
      maxlen = std::max(maxlen, static_cast<i32>(name.size()) + (plus_one ? 1 : 0));
  }
  ++maxlen;
  info("Maximum length of Set name: ", maxlen);
  return 0;
}

}  // namespace

i32 GETSETCOUNT(i32& nset, i32& maxlen) { return set_count(nset, maxlen, true); }
i32 GETSETNUMBER(i32& nset, i32& maxlen) { return set_count(nset, maxlen, false); }

i32 GETSETNAMES(i32 nset, i32* numbers, char* names, std::size_t l) {
  i32 nnames = 0, maxref[3] = {0, 0, 0}, nkey = 0, st = 0;
  GNRC73("TDSETNAM", nnames, maxref, nkey, st);
  if (st != 0 && st != 7331) {
    // The names cannot be counted: one entry per set number, without names.
    failure(st, "GNRC73", 0);
    i32 nrec = 0;
    GNRC73("GSETMEMB", nrec, maxref, nkey, st);
    if (st != 0 && st != 7331) return -4;
    info("GetSetNames: Number of Set records:", nrec);
    const i32 n = std::min(maxref[0], nset);
    for (i32 j = 1; j <= n; ++j) {
      numbers[j - 1] = j;
      if (l >= 1) names[static_cast<std::size_t>(j - 1) * l] = ';';
    }
    if (n >= 1 && l >= 1) names[static_cast<std::size_t>(n - 1) * l] = '\0';
    return 2;
  }
  MSGPUT(" ");
  MSGPUT("GetSetNames: Number of Set names:");
  MSGAPI(1, nnames);
  MSGUSE(0);
  i32 nrec = 0;
  if (!counted("GSETMEMB", nrec, maxref, 0)) return -5;
  info("GetSetNames: Number of Set records:", nrec);
  if (maxref[2] < 2 || maxref[1] < 1 || maxref[0] < 1) return 0;
  i32 found = 0;
  static float buf[SETBUF];
  for (i32 i = 1; i <= nset; ++i) {
    const i32 keys[3] = {i, 1, 2};
    i32 nw = 0;
    GRES73("GSETMEMB", nw, keys, 3, buf, SETBUF, st);
    if (st == 7306) continue;
    if (st == 7305) break;
    if (st != 0 && st != 7304) {
      failure(st, "GRES73", 0);
      return -6;
    }
    std::string name;
    if (!record_name("TDSETNAM", i, name)) name = "NoName";
    numbers[found] = i;
    put_name(names, l, found, name);
    ++found;
  }
  for (i32 j = found; j < nset; ++j) {
    numbers[j] = 0;
    put_name(names, l, j, "NoName");
  }
  close_names(names, l, nset);
  info("Number of Sets containing elements: ", found);
  return 0;
}

void GETSETSIZE(i32 iset, i32& n) {
  n = 0;
  each_member_record(iset, [&](const float*, i32 nw) { n += std::max(nw - 5, 0); });
}

void GETSETELEMENTS(i32 iset, i32* iel) {
  i32 at = 0;
  each_member_record(iset, [&](const float* r, i32 nw) {
    for (i32 k = 6; k <= nw; ++k) iel[at++] = nint32(r[k - 1]);
  });
}

namespace {

// The box of a set's nodes in the precision T; EMPTY while no node was seen.
template <class T>
struct Box {
  T lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool empty = true;
  void add(const double* c) {
    for (int k = 0; k < 3; ++k) {
      const T v = static_cast<T>(c[k]);
      if (empty) {
        lo[k] = v + 1;   // an inverted box that the first node then closes
        hi[k] = v - 1;
      }
      if (v <= lo[k]) lo[k] = v;
      if (v >= hi[k]) hi[k] = v;
    }
    empty = false;
  }
};

// Walks the element records of ISET; false after a read failure.
template <class T>
bool set_box(i32 iset, std::string_view title, Box<T>& box) {
  double xyz[3 * 27];
  return each_member_record(iset, [&](const float* r, i32 nw) {
    info(std::string("Drevel ") + std::string(title) + " NMEM=", nw);
    for (i32 k = 6; k <= nw; ++k) {
      const i32 el = nint32(r[k - 1]);
      if (el <= 0) continue;
      i32 nnod = 0;
      if (!element_coordinates(el, nnod, xyz)) continue;
      for (i32 n = 0; n < nnod; ++n) box.add(xyz + 3 * n);
    }
  });
}

}  // namespace

i32 GETSETBOUNDARY(i32 iset, double* out) {
  info("Drevel GetSetBoundary entered for ISET=", iset);
  Box<double> box;
  const bool ended = set_box(iset, "GetSetBoundary", box);
  // A set without nodes has the zero box.
  for (int k = 0; k < 3; ++k) {
    out[k] = box.lo[k];
    out[3 + k] = box.hi[k];
  }
  if (!ended) return 0;
  MSGPUT(" Boundary:");
  for (int k = 0; k < 3; ++k) {
    MSGAPD(1, box.lo[k], "Pretty", 4);
    MSGAPD(1, box.hi[k], "Pretty", 4);
  }
  MSGUSE(0);
  return 0;
}

void GETSETCORNERS(i32 iset, double* xyzcn) {
  std::fill(xyzcn, xyzcn + 12, 0.0);
  info("Drevel GetSetCorners entered for ISET=", iset);
  Box<float> box;
  if (!set_box(iset, "GetSetCorners", box)) return;
  MSGPUT(" BOX=");
  for (int k = 0; k < 3; ++k) {
    MSGAPR(1, box.lo[k], "Pretty", 3);
    MSGAPR(1, box.hi[k], "Pretty", 3);
  }
  MSGUSE(0);
  float d2 = 0;
  for (int k = 0; k < 3; ++k) d2 += (box.hi[k] - box.lo[k]) * (box.hi[k] - box.lo[k]);
  const float tol = 0.0001f * std::sqrt(d2);
  const float X0 = box.lo[0], Y0 = box.lo[1], Z0 = box.lo[2], X1 = box.hi[0], Y1 = box.hi[1], Z1 = box.hi[2];
  auto corners = [&](std::array<std::array<float, 3>, 4> c) {
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 3; ++k) xyzcn[3 * j + k] = c[static_cast<std::size_t>(j)][static_cast<std::size_t>(k)];
  };
  if (X1 - X0 < tol) corners({{{X0, Y0, Z0}, {X0, Y1, Z0}, {X0, Y0, Z1}, {X0, Y1, Z1}}});
  if (Y1 - Y0 < tol) corners({{{X0, Y0, Z0}, {X1, Y1, Z0}, {X0, Y0, Z1}, {X1, Y1, Z1}}});
  if (Z1 - Z0 < tol) corners({{{X0, Y0, Z0}, {X1, Y0, Z0}, {X0, Y1, Z1}, {X1, Y1, Z1}}});
  for (int j = 0; j < 4; ++j) {
    MSGPUT(" XYZCN(" + std::to_string(j + 1) + ")=");
    for (int k = 0; k < 3; ++k) MSGAPD(1, xyzcn[3 * j + k], "Pretty", 4);
    MSGUSE(0);
  }
}

}  // namespace drevel
