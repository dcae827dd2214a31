// Model records of the selected superelement: element references (KLFGF1), sequential search
// (KLFSSQ), stress-point definitions (KLFDPT), beam lengths (KLFELG), material and section
// records (KLFMAT, KLFSEC) and the highest load-case number (KLFHLC).
#include "felib/access/model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "felib/access/access.h"
#include "felib/environment/msg.h"
#include "felib/environment/mtx.h"

namespace drevel {

// ---------------------------------------------------------------------------------------------
// KLFGF1

namespace {

// The GELREF1 record of the last element read, kept between calls of KLFGF1. A call with IELNO = 0
// answers from it, so a caller can ask several options of one element for a single read.
struct Gf1State {
  float rec[420];
  i32 nw = 0;
  i32 ielno = 0;     // 0: no record held
  i32 nodes = -1;    // the element's node count, -1 until asked for
};
Gf1State g_gf1;

// The order is fixed by the record: option k is read from word 2 + k, so MATNO is word 3 and
// TRANSNO word 13. The first seven hold one value each; the last four may hold -1 instead, which
// points to a list with one value per node.
constexpr std::array<std::string_view, 11> GF1_OPTIONS = {"MATNO",  "ADDNO", "INTNO", "MINTNO", "STRANO", "STRENO",
                                                          "STREPONO", "GEONO", "FIXNO", "ECCNO",  "TRANSNO"};

}  // namespace

void KLFGF1(std::string_view option, i32 ielno, i32 mxval, i32& nval, i32* ival, i32& ierr) {
  Gf1State& s = g_gf1;
  ierr = 0;
  if (ielno != 0) {
    i32 st = 0;
    GRES73("GELREF1", s.nw, &ielno, 1, s.rec, 420, st);
    // The count belongs to the element before, so it is dropped ahead of the status check.
    s.nodes = -1;
    // Thirteen words are needed for the last option. After a failed read no record counts as held,
    // and a following call with IELNO = 0 gets -3.
    if (st != 0 || s.nw < 13) {
      s.ielno = 0;
      ierr = -1;
      nval = 0;
      return;
    }
    s.ielno = ielno;
  } else if (s.ielno == 0) {
    MSGPUT("KLFGF1 called with IELNO = 0, but no data has");
    MSGPUT("been read. Call KLFGF1 with a positive element");
    MSGPUT("number first.");
    MSGUSE(5);
    ierr = -3;
    return;
  }
  const int k = klf::KEYMAT(option, GF1_OPTIONS.data(), static_cast<int>(GF1_OPTIONS.size()));
  if (k < 1) {
    MSGPUT("KLFGF1 called with illegal OPTION:");
    MSGAPT(1, option);
    MSGUSE(5);
    ierr = -2;
    return;
  }
  auto word = [&](int w) { return nint32(s.rec[w - 1]); };
  auto bad_mxval = [&]() {
    MSGPUT("KLFGF1 called with illegal value of MXVAL: $$$$$$$");
    MSGINT(mxval);
    MSGAPT(0, ". The value must be positive.");
    MSGUSE(5);
    ierr = -6;
  };
  if (k <= 7) {
    if (mxval < 1) return bad_mxval();
    nval = 1;
    ival[0] = word(2 + k);
    return;
  }
  const i32 v = word(2 + k);
  // A positive value holds for the whole element. Zero, or a negative other than -1, means no
  // reference: NVAL is 0 and IERR stays 0.
  if (v != -1) {
    if (v <= 0) {
      nval = 0;
      return;
    }
    if (mxval < 1) return bad_mxval();
    nval = 1;
    ival[0] = v;
    return;
  }
  // The element record is read just when a list per node is asked for, and the count is then kept
  // for later calls on the same element. Status 7304 is accepted since word 4 is all that is used.
  if (s.nodes < 0) {
    float e[100];
    i32 nw = 0, st = 0, el = s.ielno;
    GRES73("GELMNT1", nw, &el, 1, e, 100, st);
    if ((st != 0 && st != 7304) || nw < 4) {
      ierr = -4;
      return;
    }
    int nn = 0, est = 0;
    ELBNNE(nint32(e[3]), nn, est);
    if (est != 0 || nn < 0) {
      ierr = -5;
      return;
    }
    s.nodes = nn;
  }
  if (mxval < 1) return bad_mxval();
  // Lists follow word 13 in option order, and only options marked -1 have one. With 4 nodes, GEONO
  // = -1, FIXNO = 5 and ECCNO = -1, the ECCNO list starts at 14 + 4 = 18 and takes words 18 to 21.
  i32 start = 14;
  for (int f = 8; f < k; ++f)
    if (word(2 + f) == -1) start += s.nodes;
  // The list must lie within the record.
  if (start - 1 + s.nodes > s.nw) {
    ierr = -1;
    nval = 0;
    return;
  }
  nval = std::min(mxval, s.nodes);
  for (i32 i = 0; i < nval; ++i) ival[i] = word(start + i);
  // A positive status: the first MXVAL values are delivered and the rest of the list is left out.
  if (mxval < s.nodes) ierr = 1;
}

// ---------------------------------------------------------------------------------------------
// KLFSSQ

void KLFSSQ(std::string_view name, i32& nw, const i32* wpos, const i32* wval, i32 ncond, float* rbuf, i32 maxbuf,
            i32& ierr) {
  ierr = -1;
  i32 st = 0;
  SFIR73(name, 0, st);
  if (st != 0) {
    ierr = st;
    return;
  }
  for (;;) {
    // Name and buffer length are set anew on each pass, so nothing a read may leave in them
    // carries over to the next record.
    std::string nm = fixed_text(name, 8);
    i32 mb = maxbuf;
    GREC73(nm, nw, rbuf, mb, st);
    // Any other status ends the search and is handed on, so a caller sees the end of the records
    // as a nonzero IERR, not as a match.
    if (st != 0 && st != 7351 && st != 7352) {
      ierr = st;
      return;
    }
    // All conditions must hold; with NCOND = 0 the first record matches. Positions count from 1,
    // and one beyond the record is a mismatch, tested before the word is read.
    bool all = true;
    for (i32 i = 0; all && i < ncond; ++i)
      all = wpos[i] >= 1 && wpos[i] <= nw && nint32(rbuf[wpos[i] - 1]) == wval[i];
    if (all) {
      ierr = 0;
      return;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// KLFDPT

void KLFDPT(i32 ielno, i32 irpa, i32& w4, i32& w5, i32& w6, i32& w9, i32& r, i32& s, i32& n3, i32* ipt,
            float* coord, i32& ierr, i32 n3cap, i32 pcap) {
  static float buf[1000];
  const i32 keys[2] = {irpa, ielno};
  i32 nw = 0;
  GRES73("RDPOINTS", nw, keys, 2, buf, 1000, ierr);
  auto report = [&]() {
    MSGPUT("ERROR IN S/R KLFDPT WHEN READING STRESS POINT DEF.");
    MSGPUT("INTERNAL ELEMENT NO     : $$$$$$ ");
    MSGPUT("STRESS POINT ALTERNATIVE: $$$$$$ ");
    MSGPUT("ERROR STATUS            : $$$$$$ ");
    MSGINT(ielno);
    MSGINT(irpa);
    MSGINT(ierr);
    MSGUSE(2);
  };
  // Only a negative status is reported; a positive one goes back silently with the outputs
  // untouched.
  if (ierr < 0) return report();
  if (ierr != 0) return;
  if (nw < 9) {
    ierr = -1;
    return report();
  }
  w4 = nint32(buf[3]);
  w5 = nint32(buf[4]);
  w6 = nint32(buf[5]);
  w9 = nint32(buf[8]);
  // Three counts packed in one number: 20304 gives na = 2, nb = 3 and nc = 4.
  const i32 grid = nint32(buf[6]);
  const i32 na = grid / 10000, nb = (grid % 10000) / 100, nc = grid % 100;
  // On entry R and S are the extents of the caller's IPT array; on a good return they become the
  // extents of the grid in use.
  const i32 rin = r, sin = s;
  i32 ri = na, si = nb;
  // A single row too long for the second extent is laid along the first. With R = 4, S = 1 and
  // grid 10401, the 1 by 4 row is stored as 4 by 1.
  if (na == 1 && sin < nb) {
    ri = nb;
    si = 1;
  }
  // The grid must fit the caller's array and the record must hold what the grid counts.
  if (na < 1 || nb < 1 || nc < 1 || ri > rin || si > sin || nc > n3cap) {
    ierr = -1;
    return report();
  }
  long w = 9;   // 0-based index of word 10
  i32 np = 0;
  for (i32 i = 0; i < ri; ++i)
    for (i32 j = 0; j < si; ++j)
      for (i32 k = 0; k < nc; ++k) {
        if (w >= nw) {
          ierr = -1;
          return report();
        }
        const i32 ref = nint32(buf[w++]);
        // The record runs with the third index fastest, IPT with the first, so the place is
        // computed from the caller's extents. With rin = 3 and sin = 3, i = 1, j = 2, k = 0 goes
        // to 1 + 2 * 3 = 7.
        ipt[i + static_cast<long>(j) * rin + static_cast<long>(k) * rin * sin] = ref;
        // A reference of -1 has no coordinates after it in the record. The points that have them
        // are packed in COORD without gaps.
        if (ref == -1) continue;
        if (w + 3 > nw || np >= pcap) {
          ierr = -1;
          return report();
        }
        std::copy(buf + w, buf + w + 3, coord + 3L * np);
        w += 3;
        ++np;
      }
  r = ri;
  s = si;
  n3 = nc;
}

// ---------------------------------------------------------------------------------------------
// KLFELG

void KLFELG(i32 ielno, float& length, float* xyz, i32& ierr) {
  length = 0.0f;
  ierr = 0;
  float e[100], g[100];
  i32 nw = 0;
  // The lambda below captures this by reference, so it must be set before each read for the
  // message to name the right datatype.
  std::string_view group = "GELMNT1";
  auto fail = [&](i32 st) {
    ierr = st;
    MSGPUT("Error status from DREVEL routine $$$$$$ is $$$$$$");
    MSGTXT("GRES73");
    MSGINT(st);
    MSGPUT(status_text(st, 72));
    MSGPUT("when processing datatype $$$$$$$$");
    MSGTXT(group);
    MSGUSE(5);
    length = 0.0f;
  };
  i32 st = 0;
  GRES73(group, nw, &ielno, 1, e, 100, st);
  if (st == 0 && nw < 7) st = -1;
  if (st != 0) return fail(st);
  // Any other element type returns length 0 with IERR 0, and XYZ is not filled.
  if (nint32(e[3]) != 15) {
    MSGPUT("Element number $$$$$$$$ has no length since it is not a beam");
    MSGINT(nint32(e[1]));
    MSGUSE(1);
    return;
  }
  group = "GCOORD";
  for (int k = 0; k < 2; ++k) {
    i32 node = nint32(e[5 + k]);
    GRES73(group, nw, &node, 1, g, 100, st);
    if (st == 0 && nw < 5) st = -1;
    if (st != 0) return fail(st);
    std::copy(g + 2, g + 5, xyz + 3 * k);
  }
  group = "GELREF1";
  float ref[100];
  i32 nref = 0;
  GRES73(group, nref, &ielno, 1, ref, 100, st);
  if (st == 0 && nref < 13) st = -1;
  if (st != 0) return fail(st);
  // Word 12, the ECCNO of KLFGF1: negative means a number for each end, positive one number for
  // both ends, zero none.
  const i32 eccno = nint32(ref[11]);
  for (int k = 1; k <= 2; ++k) {
    i32 num = eccno;
    if (eccno < 0) {
      // The same list rule as in KLFGF1, for two nodes. If words 10 and 11 are both -1, their
      // lists take words 14 to 17, and end 1 finds its number at 13 + 1 + 2 + 2 = 18.
      const int at = 13 + k + (nint32(ref[9]) == -1 ? 2 : 0) + (nint32(ref[10]) == -1 ? 2 : 0);
      if (at > nref) return fail(-1);
      num = nint32(ref[at - 1]);
    }
    if (num < 1) continue;
    group = "GECCEN";
    GRES73(group, nw, &num, 1, g, 100, st);
    if (st == 0 && nw < 5) st = -1;
    if (st != 0) return fail(st);
    // XYZ is changed in place, so the caller gets the shifted beam ends, and the length is
    // measured between those.
    for (int c = 0; c < 3; ++c) xyz[3 * (k - 1) + c] += g[2 + c];
  }
  const float dx = xyz[3] - xyz[0], dy = xyz[4] - xyz[1], dz = xyz[5] - xyz[2];
  length = std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---------------------------------------------------------------------------------------------
// Material and section records, the highest load-case number

namespace {

constexpr int IEND_SLOT = 178;

// The word of the first key or identifier descriptor of CODE in record type RT; 0 when none.
int descriptor_word(const RecordType& rt, std::string_view code) {
  for (int j = 0; j < rt.nkey && j < 3; ++j)
    if (rt.key[j].code == code) return rt.key[j].word;
  return 0;
}

// Searches record type RT for the record whose word of CODE holds NUMBER. 1 found, 0 not in
// this type, -1 a failed search that ends the walk.
int search_type(const RecordType& rt, std::string_view code, i32 number, std::string& name, i32& nw, float* rbuf,
                i32 maxbuf) {
  if (rt.group != "MODL") return 0;
  const i32 w = descriptor_word(rt, code);
  if (w < 1) return 0;
  i32 st = 0;
  KLFSSQ(rt.name, nw, &w, &number, 1, rbuf, maxbuf, st);
  if (st == 0) {
    name = trim_right(rt.name);
    return 1;
  }
  // A positive status, such as no more records, lets the walk go on to the next type.
  return st < 0 ? -1 : 0;
}

// KLFMAT and KLFSEC: the record of NUMBER among the model record types, in table order (ANY, a
// walk that SKIP leaves out and LAST ends) or of the type OPTION alone.
void find_model_record(std::string_view routine, std::string_view option, bool walk, std::string_view code,
                       i32 number, std::string& name, i32& nw, float* rbuf, i32 maxbuf,
                       std::initializer_list<std::string_view> skip, std::string_view last) {
  name.clear();
  nw = 0;
  // Number 0 finds nothing and reads nothing; the caller sees an empty name and NW = 0.
  if (number == 0) return;
  auto not_found = [&]() {
    name.clear();
    nw = 0;
  };
  if (!walk) {
    std::string nm = fixed_text(option, 8);
    RecordType rt;
    i32 ierr = 0;
    KLFTYP(0, nm, rt, ierr);
    if (ierr != 0) {
      MSGPUT(std::string(routine) + " called with illegal value of OPTION:");
      MSGAPT(1, option);
      MSGUSE(5);
      return not_found();
    }
    // A failed search and a missing record look the same to the caller.
    if (search_type(rt, code, number, name, nw, rbuf, maxbuf) != 1) not_found();
    return;
  }
  for (int k = 1; k <= IEND_SLOT; ++k) {
    const RecordType& rt = record_type(k);
    const std::string t = trim_right(rt.name);
    if (std::find(skip.begin(), skip.end(), std::string_view(t)) != skip.end()) continue;
    const int r = search_type(rt, code, number, name, nw, rbuf, maxbuf);
    if (r == 1) return;
    if (r < 0) return not_found();
  }
  if (!last.empty()) {
    for (int k = 1; k <= IEND_SLOT; ++k)
      if (trim_right(record_type(k).name) == last) {
        if (search_type(record_type(k), code, number, name, nw, rbuf, maxbuf) == 1) return;
        break;
      }
  }
  not_found();
}

}  // namespace

void KLFMAT(std::string_view option, i32 matno, std::string& name, i32& nw, float* rbuf, i32 maxbuf) {
  const bool any = trim_right(option) == "ANY";
  find_model_record("KLFMAT", option, any, "MATE", matno, name, nw, rbuf, maxbuf, {}, "");
}

void KLFSEC(std::string_view option, i32 secno, std::string& name, i32& nw, float* rbuf, i32 maxbuf) {
  // A general beam section is looked at after every specific one.
  const bool all = trim_right(option) == "SECTION";
  // The walk passes over both names, then tries GBEAMG last. TDSECT is searched only when given as
  // OPTION.
  find_model_record("KLFSEC", option, all, "SECT", secno, name, nw, rbuf, maxbuf, {"TDSECT", "GBEAMG"}, "GBEAMG");
}

// The answer comes from the highest key values GNRC73 returns for each load type; no record is
// read here.
void KLFHLC(i32& maxlc, i32& ierr) {
  maxlc = 0;
  ierr = 0;
  for (int k = 1; k <= IEND_SLOT; ++k) {
    const RecordType& rt = record_type(k);
    if (rt.group != "LOAD") continue;
    const int nkeys = std::min(rt.col[4], 3);   // the E key descriptors come first
    int at = 0;
    for (int j = 0; j < nkeys && !at; ++j)
      if (rt.key[j].code == "LOAD") at = j + 1;
    if (!at) continue;
    i32 nrec = 0, maxref[3] = {0, 0, 0}, nk = 0, st = 0;
    GNRC73(rt.name, nrec, maxref, nk, st);
    // A negative status stops the scan, with MAXLC holding the highest found so far. A positive
    // one leaves the type out through NREC = 0.
    if (st < 0) {
      ierr = st;
      return;
    }
    if (nrec > 0) maxlc = std::max(maxlc, maxref[at - 1]);
  }
}

}  // namespace drevel
