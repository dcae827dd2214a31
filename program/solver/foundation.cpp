// FOUND_CRE, FOUND_FACE, FOUND_STIF and FOUND_FORCES.
//
// The faces are found through flags: a flag per node on a support, a face mask per element
// and the node-to-element index of the model, so the set-up is linear in the supports, the
// elements and the surface loads. The spring kernel works on fixed buffers: one face's 24 x 24
// matrix is summed over its four Gauss points and then placed in kA node block by node block.
#include "program/solver/foundation.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "platform/edit.h"
#include "program/common/nonli_data.h"
#include "program/elements/quad8_tables.h"
#include "program/loadcases/wpare.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"
#include "program/run/vector_utils.h"
#include "program/solver/eqsys.h"
#include "program/femodel/found_ebear.h"
#include "program/solver/gload.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

// Step in entries, not bytes: FOUND_CRE reserves this many at the start and add_entry adds the
// same number whenever the table is full.
constexpr int kGrowth = 1024;

// The tables that FOUND_CRE fills and the iteration routines read. nfouface counts the entries
// that have a face, so it can be smaller than fouel.size(): a boundary candidate for which no face
// was found stays in fouel with face 0. The loops over fouel must pass over such entries, or their
// point count j no longer matches the rows of fouse.
struct FoundState {
  std::vector<FouelEntry> fouel;
  int nfouface = 0;
  // The row is the running number of the Gauss point over the entries with a face: the second such
  // face owns rows 5 to 8.
  std::vector<int32_t> fouse;   // (4 NFOUFACE, NDC) by columns
  int fouse_rows = 0;
  std::vector<double> wloa;
};
FoundState& st() {
  static FoundState s;
  return s;
}

const std::string& cre_label() {
  static const std::string s = subr_label("FOUND_CRE");
  return s;
}

// Appends an entry; the table grows by 1024 entries when full.
FouelEntry& add_entry(std::string_view label) {
  // The reference returned is good only until the next call, since a growing table moves its
  // entries. Callers that go on appending must address older entries by index.
  std::vector<FouelEntry>& t = st().fouel;
  if (t.size() == t.capacity()) {
    // The new capacity is tested against the byte limit of the tables before anything is reserved,
    // so a table that would pass the limit ends the run through ALLOC_ERR even where memory could
    // still be had.
    const std::size_t cap = t.capacity() + kGrowth;
    if (cap > static_cast<std::size_t>(stat_table_byte_limit()) / sizeof(FouelEntry))
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    try {
      t.reserve(cap);
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    }
  }
  t.push_back(FouelEntry{});
  return t.back();
}

// The element's record; a prism, another type or a node outside the model stops the run
// naming the element.
void element_record(int e, GelmtRec& r, std::string_view why) {
  // e is the record number in GELMT.NLI, while the messages after the read name the element by
  // word 1 of its record. On return r holds a 20-node element with all its nodes in 1..NNOD;
  // set_face and face_data rely on this, as they index by these nodes without a test.
  const YqModel& m = YQ_MODEL();
  MessBuf& mb = mess_buf();
  if (e < 1 || e > m.NELM) {
    mb.set(2, "***ERROR found when creating FOUND data  ");
    mb.set(3, label_int("   element number:            ", 6, e));
    mb.set(4, label_int("   the element is not one of the solid model, elements 1 -", 8, m.NELM));
    ERROR_STOP(4);
  }
  nli_read(NLI_GELMT, e, r, cre_label());
  if (r.i(3) != 20) {
    mb.set(2, "***ERROR found when creating FOUND data  ");
    mb.set(3, label_int("   element number:            ", 6, r.i(1)));
    mb.set(4, label_int("   element type code:         ", 6, r.i(3)));
    mb.set(5, std::string("   ") + std::string(why));
    mb.set(6, "   only faces of 20-node hexahedra can lie on an elastic foundation");
    ERROR_STOP(6);
  }
  for (int a = 1; a <= 20; ++a)
    if (r.i(4 + a) < 1 || r.i(4 + a) > m.NNOD) {
      mb.set(2, "***ERROR found when creating FOUND data  ");
      mb.set(3, label_int("   element number:            ", 6, r.i(1)));
      mb.set(4, label_int("   node No. outside the model:", 8, r.i(4 + a)));
      ERROR_STOP(4);
    }
}

// Takes the face's nodes from words 5 to 24 of the record, local node a standing in word 4 + a.
// The HEXFACE order must be kept, because the shape function tables and the direction of the
// normal depend on it.
void set_face(FouelEntry& en, const GelmtRec& r, int face) {
  en[2] = face;
  const auto& row = HEXFACE()[static_cast<std::size_t>(face - 1)];
  for (int k = 0; k < 8; ++k) en[static_cast<std::size_t>(3 + k)] = r.i(4 + row[static_cast<std::size_t>(k)]);
}

// Reports an element whose node sum names no face and returns, so the set-up goes on without that
// face, unlike the ERROR_STOP cases.
void side_message(int external, int side, int sum) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "***ERROR found when creating FOUND data  ");
  mb.set(3, label_int("   element number:            ", 6, external));
  mb.set(4, label_int(side == 1 ? "   side 1 No. not found,  NSU=" : "   side 2 No. not found,  NSU=", 6, sum));
  MESS_PRI(4);
}

// The tangents of a face at a point from the derivatives of the eight shape functions there.
void tangents(const Quad8Tables::Row& dxi, const Quad8Tables::Row& deta, const double x[24], double txi[3],
              double teta[3]) {
  // The tangents are left at their full length: the length of their cross product is the area
  // factor of the point, so a caller may normalise them only after taking it.
  for (int c = 0; c < 3; ++c) txi[c] = teta[c] = 0.0;
  for (int k = 0; k < 8; ++k)
    for (int c = 0; c < 3; ++c) {
      txi[c] += dxi[static_cast<std::size_t>(k)] * x[3 * k + c];
      teta[c] += deta[static_cast<std::size_t>(k)] * x[3 * k + c];
    }
}

// The spring state at one Gauss point of a face: area factor, shape values, displacement and
// the 3 x 3 secant modulus D (normal, friction and the small tangential term).
struct Gp {
  double c = 0.0;
  double u[3] = {0, 0, 0};
  // Stored by columns, d[a + 3 * b]; symmetric, so the face matrix built from it is symmetric too.
  double d[9] = {};
  int s = 0;
};

// Works out the state afresh from the geometry and the displacements given, with no memory of
// earlier iterations. FOUND_STIF and FOUND_FORCES both call it, so that with equal displacements
// and equal it the forces are exactly those of the stiffness placed in kA.
void gauss_point(const FoundRec& fr, const double x[24], const double u[24], int g, int it, Gp& gp) {
  const Quad8Tables& q = QUAD8_TABLES;
  const auto& n = q.n_gp[static_cast<std::size_t>(g)];
  double txi[3], teta[3];
  tangents(q.dxi_gp[static_cast<std::size_t>(g)], q.deta_gp[static_cast<std::size_t>(g)], x, txi, teta);
  for (int c = 0; c < 3; ++c) gp.u[c] = 0.0;
  for (int k = 0; k < 8; ++k)
    for (int c = 0; c < 3; ++c) gp.u[c] += n[static_cast<std::size_t>(k)] * u[3 * k + c];
  double nv[3];
  // Gives the unit normal and, in gp.c, the area factor. It has to come before the tangents are
  // normalised below. No quadrature weight appears later, as the four points of the 2 x 2 Gauss
  // rule have weight 1.
  VEC_CROSS_D(txi, teta, nv, gp.c);
  // The normal points out of the element, so a positive delta presses the face into the bed and a
  // negative one lifts it off.
  const double delta = gp.u[0] * nv[0] + gp.u[1] * nv[1] + gp.u[2] * nv[2];
  // In the first iteration every point counts as in contact, whatever its displacement; from the
  // second on a point with delta exactly 0 counts as open.
  gp.s = (delta > 0.0 || it == 1) ? 1 : 0;
  double len = 0.0;
  VEC_NORM_D(txi, len);
  VEC_NORM_D(teta, len);
  const double ut = gp.u[0] * teta[0] + gp.u[1] * teta[1] + gp.u[2] * teta[2];
  const double ux = gp.u[0] * txi[0] + gp.u[1] * txi[1] + gp.u[2] * txi[2];
  const double sigma = std::sqrt(ut * ut + ux * ux);
  // Tangential modulus: 1 kPa/m while the point does not slide, the friction modulus in
  // contact when a friction coefficient is given.
  double et = sigma < 1.0e-10 ? 1.0 : 0.0;
  // From the second iteration on the friction modulus is a secant: traction ctm * sigma, capped at
  // fco * normal pressure, divided by the slip. With ctm 1000, fco 0.5, cnm 20000, delta 0.001 and
  // sigma 0.02 the elastic traction 20 exceeds the limit 10, so 10 / 0.02 = 500 is added. Contact
  // here implies delta > 0, so the cap is positive. The first iteration takes ctm uncapped, since
  // delta may still be zero or negative.
  if (fr.fco > 0.0 && gp.s == 1) {
    if (it == 1) et += fr.ctm;
    else if (sigma > 0.0) et += std::min(fr.ctm * sigma, fr.fco * fr.cnm * delta) / sigma;
    else et += 1.0;
  }
  // Normal modulus: compression, tension up to TMA, then the secant that holds TMA; a point
  // out of contact without displacement across the face (and so without tension) gets none.
  double en = 0.0;
  // Example out of contact with tma 50 and tnm 10000: delta -0.002 gives a tension of 20, below
  // 50, and keeps tnm; delta -0.01 would give 100, so the modulus drops to 50 / 0.01 = 5000, which
  // holds the tension at 50. The test delta < 0 also keeps the division away from zero when tma is
  // 0.
  if (gp.s == 1) en = fr.cnm;
  else if (fr.tma > -delta * fr.tnm) en = fr.tnm;
  else if (delta < 0.0) en = -fr.tma / delta;
  // The two unit tangents share the modulus et and the normal has en, which turns the spring law
  // from the face's own directions into global x, y, z.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b)
      gp.d[a + 3 * b] = et * (txi[a] * txi[b] + teta[a] * teta[b]) + en * nv[a] * nv[b];
}

// Coordinates and displacements of an entry's eight face nodes.
void face_data(const FouelEntry& en, double x[24], double u[24]) {
  const YqModel& m = YQ_MODEL();
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  for (int k = 0; k < 8; ++k) {
    // Node n owns the three values from 3 (n - 1) on, in NODC as in LDIS.
    const std::size_t o = static_cast<std::size_t>(3 * (en[static_cast<std::size_t>(3 + k)] - 1));
    for (int c = 0; c < 3; ++c) {
      x[3 * k + c] = m.NODC[o + static_cast<std::size_t>(c)];
      u[3 * k + c] = ldis[o + static_cast<std::size_t>(c)];
    }
  }
}

// Word 1 of an entry is the one-based number of its FOUND record; several entries share one
// record.
const FoundRec& found_of(const FouelEntry& en) { return FOUND_TAB()(en[0]); }

}  // namespace

std::vector<FouelEntry>& FOUEL() { return st().fouel; }
int NFOUEL() { return static_cast<int>(st().fouel.size()); }
int NFOUFACE() { return st().nfouface; }
// Both indices are one-based and neither is checked. Columns lie one after the other: with 8 rows,
// FOUSE(3, 2) is element 2 + 8 * 1 = 10 of the vector.
int32_t& FOUSE(int j, int d) {
  FoundState& s = st();
  return s.fouse[static_cast<std::size_t>(j - 1) + static_cast<std::size_t>(s.fouse_rows) * static_cast<std::size_t>(d - 1)];
}
std::vector<double>& FOUND_WLOA() { return st().wloa; }

void found_reset() { st() = FoundState{}; }

const std::array<std::array<int, 8>, 6>& HEXFACE() {
  // Each row runs round the face, corner and midside node in turn, starting at a corner. Reversing
  // a row would turn the normal into the element and so exchange contact and lift-off in
  // gauss_point.
  static const std::array<std::array<int, 8>, 6> t = {{{7, 8, 1, 9, 13, 20, 19, 12},
                                                       {5, 11, 17, 16, 15, 10, 3, 4},
                                                       {1, 2, 3, 10, 15, 14, 13, 9},
                                                       {7, 12, 19, 18, 17, 11, 5, 6},
                                                       {7, 6, 5, 4, 3, 2, 1, 8},
                                                       {19, 20, 13, 14, 15, 16, 17, 18}}};
  return t;
}

// Recognises faces by the sum of their local node numbers alone, so the list must hold the nodes
// of whole faces. Thirteen nodes are two faces with a common edge, 8 + 8 - 3. Faces 3 and 5 share
// nodes 1, 2 and 3, hence 67 + 36 - 6 = 97. Opposite faces share no edge, which leaves twelve
// pairs, all with different sums.
void FOUND_FACE(int n, const int* list, int& sum, int& face1, int& face2) {
  sum = 0;
  for (int i = 0; i < n; ++i) sum += list[i];
  face1 = face2 = 0;
  if (n == 8) {
    switch (sum) {
      case 36: face1 = 5; break;
      case 67: face1 = 3; break;
      case 81: face1 = 2; break;
      case 89: face1 = 1; break;
      case 95: face1 = 4; break;
      case 132: face1 = 6; break;
      default: break;
    }
  } else if (n == 13) {
    static const int sums[12] = {97, 105, 109, 113, 120, 133, 143, 146, 157, 165, 169, 173};
    static const int faces[12][2] = {{3, 5}, {2, 5}, {1, 5}, {4, 5}, {2, 3}, {1, 3},
                                     {2, 4}, {1, 4}, {3, 6}, {2, 6}, {1, 6}, {4, 6}};
    for (int i = 0; i < 12; ++i)
      if (sums[i] == sum) {
        face1 = faces[i][0];
        face2 = faces[i][1];
      }
  }
}

void FOUND_CRE() {
  FoundState& s = st();
  const YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  MessBuf& mb = mess_buf();
  // The linear analysis adds no springs: supports released for a foundation would leave the
  // model without them.
  if (NONLI_NSR() < 1) {
    mb.set(2, " ***ERROR : FOUND needs NSR >= 1 (a non-linear analysis of the NONLI statement)");
    mb.set(3, "            the linear analysis adds no foundation springs but would release");
    mb.set(4, "            the supports that the FOUND data replace");
    ERROR_STOP(4);
  }
  s = FoundState{};
  try {
    s.fouel.reserve(kGrowth);
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "FOUND_CRE,FOUEL");
  }
  // BNBCD stays as the set-up (or a construction stage) left it: supports that a stage
  // released are not brought back.
  const int nbc = q.records();
  // Marked from the node word only, before any code is cleared, so the face search still knows the
  // support nodes after their supports have been released.
  std::vector<char> on_support(static_cast<std::size_t>(m.NNOD) + 1, 0);
  for (int i = 1; i <= nbc; ++i) {
    const int k = q.bnbcd(i, 1);
    if (k >= 1 && k <= m.NNOD) on_support[static_cast<std::size_t>(k)] = 1;
  }
  // Elements already in FOUEL, and the faces entered per element (bit f-1).
  std::vector<char> listed(static_cast<std::size_t>(m.NELM) + 1, 0);
  // Shared by LAR=BC and LOA=, so that a face reached twice gets one set of springs; it stays with
  // the FOUND record that reached it first.
  std::vector<unsigned char> faces(static_cast<std::size_t>(m.NELM) + 1, 0);
  bool lar_done = false;
  GelmtRec r;
  std::vector<int64_t> nptr;
  std::vector<int32_t> nel;
  for (int b = 1; b <= FOUND_TAB().count(); ++b) {
    const FoundRec& fr = FOUND_TAB()(b);
    if (fr.lar < 0) {
      // The fix codes of the supports as they stand (word 6 is the active flag).
      int codes = 0;
      for (int i = 1; i <= nbc; ++i)
        for (int w : {3, 4, 5, 7, 8}) codes += q.bnbcd(i, w) > 0 ? 1 : 0;
      if (lar_done || codes == 0) {
        mb.set(2, "***ERROR found when processing FOUND data ");
        mb.set(3, "   FOUND LAR=BC are given more than once  ");
        mb.set(4, "   only one FOUND LAR=BC may be given     ");
        ERROR_STOP(4);
      }
      lar_done = true;
      // Words 3 to 8 take in the fix codes and the active flag. The node in word 1 must survive,
      // since the candidate search below reads it.
      for (int i = 1; i <= nbc; ++i)
        for (int w = 3; w <= 8; ++w) q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (i - 1) + w - 1)] = 0;
      // The elements at every node of the model, once.
      if (nptr.empty()) {
        // Counts are gathered one place further on, at k + 1, so that after the running sum the
        // elements of node k lie in nel from nptr[k] to nptr[k + 1] - 1. With one element at node
        // 1 and two at node 2 the starts become 0, 1, 3, and node 2 owns places 1 and 2.
        nptr.assign(static_cast<std::size_t>(m.NNOD) + 2, 0);
        // Keeps the nodes of the first pass so that the second needs no further reading of
        // records. Slots left at 0, as the last five of a prism, are passed over there.
        std::vector<int32_t> enodes(static_cast<std::size_t>(20) * static_cast<std::size_t>(m.NELM), 0);
        for (int e = 1; e <= m.NELM; ++e) {
          nli_read(NLI_GELMT, e, r, cre_label());
          const int cnt = r.i(3) == 30 ? 15 : 20;
          for (int a = 1; a <= cnt; ++a) {
            const int k = r.i(4 + a);
            if (k < 1 || k > m.NNOD) continue;
            enodes[static_cast<std::size_t>(20 * (e - 1) + a - 1)] = k;
            ++nptr[static_cast<std::size_t>(k) + 1];
          }
        }
        for (int k = 1; k <= m.NNOD + 1; ++k) nptr[static_cast<std::size_t>(k)] += nptr[static_cast<std::size_t>(k - 1)];
        nel.assign(static_cast<std::size_t>(nptr[static_cast<std::size_t>(m.NNOD) + 1]), 0);
        // A moving copy of the starts: each element placed advances its node's position, while
        // nptr itself stays intact for the lookups.
        std::vector<int64_t> at(nptr.begin(), nptr.end());
        for (int e = 1; e <= m.NELM; ++e)
          for (int a = 0; a < 20; ++a) {
            const int k = enodes[static_cast<std::size_t>(20 * (e - 1) + a)];
            if (k > 0) nel[static_cast<std::size_t>(at[static_cast<std::size_t>(k)]++)] = e;
          }
      }
      // Boundary candidates: the elements at the nodes of the supports.
      for (int i = 1; i <= nbc; ++i) {
        const int k = q.bnbcd(i, 1);
        if (k < 1 || k > m.NNOD) continue;
        for (int64_t t = nptr[static_cast<std::size_t>(k)]; t < nptr[static_cast<std::size_t>(k) + 1]; ++t) {
          const int e = nel[static_cast<std::size_t>(t)];
          // Passes over an element met at another support node and one that an earlier LOA= record
          // has already entered.
          if (listed[static_cast<std::size_t>(e)]) continue;
          listed[static_cast<std::size_t>(e)] = 1;
          FouelEntry& en = add_entry("FOUND_CRE-1");
          en[0] = b;
          en[1] = e;
        }
      }
      // Faces of the candidates that have none yet.
      const std::size_t n0 = s.fouel.size();
      for (std::size_t t = 0; t < n0; ++t) {
        if (s.fouel[t][2] != 0) continue;
        const int e = s.fouel[t][1];
        nli_read(NLI_GELMT, e, r, cre_label());
        const int cnt = r.i(3) == 30 ? 15 : 20;
        int list[20], n = 0;
        for (int a = 1; a <= cnt; ++a) {
          const int k = r.i(4 + a);
          if (k >= 1 && k <= m.NNOD && on_support[static_cast<std::size_t>(k)]) list[n++] = a;
        }
        if (r.i(3) != 20) {
          // A prism with a whole face on the supports would take a hexahedron's face.
          if (n >= 6) element_record(e, r, "the element has a face on the supports of a FOUND LAR=BC");
          continue;
        }
        // Any other count, such as the three nodes of a single edge, gives no springs: the entry
        // keeps face 0 and is not counted in nfouface.
        if (n != 8 && n != 13) continue;
        int sum = 0, f1 = 0, f2 = 0;
        FOUND_FACE(n, list, sum, f1, f2);
        if (f1 < 1) {
          side_message(r.i(1), 1, sum);
          continue;
        }
        // The type is known to be 20 here; the call is for its check of all the nodes, as the
        // search above merely ignored those outside the model.
        element_record(e, r, "");
        set_face(s.fouel[t], r, f1);
        faces[static_cast<std::size_t>(e)] |= static_cast<unsigned char>(1u << (f1 - 1));
        ++s.nfouface;
        if (n == 13) {
          if (f2 < 1) {
            side_message(r.i(1), 2, sum);
          } else {
            // The second face is an entry of its own with the same record and element, so the
            // later loops treat each face alike.
            FouelEntry& en = add_entry("FOUND_CRE-2");
            en[0] = s.fouel[t][0];
            en[1] = e;
            set_face(en, r, f2);
            faces[static_cast<std::size_t>(e)] |= static_cast<unsigned char>(1u << (f2 - 1));
            ++s.nfouface;
          }
        }
      }
    } else if (fr.loa > 0) {
      BeuslRec u;
      for (int k = 1; k <= m.n_beusl; ++k) {
        nli_read(NLI_BEUSL, k, u, cre_label());
        // Every surface load is read for each LOA= record, and those of other load cases are
        // passed over.
        if (u.i(1) != fr.loa) continue;
        const int e = u.i(4);
        element_record(e, r, "the element is loaded by the surface loads of a FOUND LOA=");
        const int f = face_of_code(20, u.i(6));
        if (f < 1) {
          mb.set(2, "***ERROR found when creating FOUND data  ");
          mb.set(3, label_int("   element number:            ", 6, r.i(1)));
          mb.set(4, label_int("   face code of the surface load:", 8, u.i(6)));
          mb.set(5, "   a face code is one of 1, 10, 100, 1000, 10000 and 100000");
          ERROR_STOP(5);
        }
        const unsigned char bit = static_cast<unsigned char>(1u << (f - 1));
        // Several loads of the case on one face, or a face already entered through LAR=BC, add
        // nothing further.
        if (faces[static_cast<std::size_t>(e)] & bit) continue;
        faces[static_cast<std::size_t>(e)] |= bit;
        listed[static_cast<std::size_t>(e)] = 1;
        FouelEntry& en = add_entry("FOUND_CRE-3");
        en[0] = b;
        en[1] = e;
        set_face(en, r, f);
        ++s.nfouface;
      }
    }
  }
  // Without LAR=BC: the supports at the nodes of the faces given by LOA= are released.
  if (!lar_done) {
    std::vector<char> on_face(static_cast<std::size_t>(m.NNOD) + 1, 0);
    for (const FouelEntry& en : s.fouel)
      if (en[2] >= 1)
        for (int k = 3; k < 11; ++k) on_face[static_cast<std::size_t>(en[static_cast<std::size_t>(k)])] = 1;
    for (int i = 1; i <= nbc; ++i) {
      const int k = q.bnbcd(i, 1);
      if (k >= 1 && k <= m.NNOD && on_face[static_cast<std::size_t>(k)])
        for (int w = 3; w <= 8; ++w) q.BNBCD[static_cast<std::size_t>(BNBCD_WORDS * (i - 1) + w - 1)] = 0;
    }
  }
  // Must follow the last face entered, as the rows are four for each counted face. The table
  // starts as zeros, and a negative number of design cases is taken as none.
  s.fouse_rows = 4 * s.nfouface;
  alloc_or_stop(s.fouse, static_cast<std::size_t>(s.fouse_rows),
                static_cast<std::size_t>(std::max(design_counts().ndc, 0)), 1, "FOUND_CRE,FOUSE");
}

void FOUND_STIF(int d, int it) {
  FoundState& s = st();
  double x[24], u[24], k[24 * 24];
  int32_t nodes[8];
  Gp gp;
  const Quad8Tables& qt = QUAD8_TABLES;
  // The states are kept only when column d exists in FOUSE; the springs are added to kA in either
  // case.
  const bool store = d >= 1 && s.fouse_rows > 0 && static_cast<std::size_t>(s.fouse_rows) * static_cast<std::size_t>(d) <= s.fouse.size();
  int j = 0;
  for (const FouelEntry& en : s.fouel) {
    if (en[2] < 1) continue;
    const FoundRec& fr = found_of(en);
    face_data(en, x, u);
    std::fill(k, k + 24 * 24, 0.0);
    for (int g = 0; g < 4; ++g) {
      gauss_point(fr, x, u, g, it, gp);
      ++j;
      if (store) FOUSE(j, d) = gp.s;
      const auto& n = qt.n_gp[static_cast<std::size_t>(g)];
      for (int kk = 0; kk < 8; ++kk)
        for (int l = 0; l < 8; ++l) {
          const double w = n[static_cast<std::size_t>(kk)] * n[static_cast<std::size_t>(l)] * gp.c;
          // The 3 x 3 block of face nodes kk and l receives N_kk N_l c D, summed over the four
          // points, which gives the consistent stiffness of a continuous bed.
          for (int b = 0; b < 3; ++b)
            for (int a = 0; a < 3; ++a) k[(3 * kk + a) + 24 * (3 * l + b)] += w * gp.d[a + 3 * b];
        }
    }
    for (int kk = 0; kk < 8; ++kk) nodes[kk] = en[static_cast<std::size_t>(3 + kk)];
    KA_ASSEMBLE(nodes, 8, k, 24);
  }
  // Water pressure on the parts of the faces that have lost contact, anew in each iteration.
  const std::size_t neq = static_cast<std::size_t>(EQ_SYS().NEQ);
  // Cleared before the returns below, so that no water load of an earlier iteration or design case
  // is left behind when none applies now.
  s.wloa.assign(neq, 0.0);
  // The first iteration has all points in contact and so no open part to load; without stored
  // states the open points could not be told.
  if (it == 1 || s.fouel.empty() || d < 1 || static_cast<std::size_t>(d) > DEPR_ARR().size() || !store) return;
  const int wp = DEPR_ARR()[static_cast<std::size_t>(d - 1)].int_at(172);
  if (wp <= 0) return;
  j = 0;
  for (const FouelEntry& en : s.fouel) {
    if (en[2] < 1) continue;
    face_data(en, x, u);
    double zc = 0.0;
    // One height stands for the whole face: the pressure is read once at this z and taken as
    // constant over the face.
    for (int kk = 0; kk < 8; ++kk) zc += qt.n_c[static_cast<std::size_t>(kk)] * x[3 * kk + 2];
    float p = 0.0f;
    WPARE_PRE(wp, static_cast<float>(zc), p);
    if (p < 0.1f) {
      // The face's four points must still be counted. Without this step the next face would read
      // the contact states of this one.
      j += 4;
      continue;
    }
    double qn[24];
    for (int kk = 0; kk < 8; ++kk) {
      double txi[3], teta[3], nv[3], len = 0.0;
      tangents(qt.dxi_node[static_cast<std::size_t>(kk)], qt.deta_node[static_cast<std::size_t>(kk)], x, txi, teta);
      VEC_CROSS_D(txi, teta, nv, len);
      // The minus sign turns the outward normal round: the water pushes on the face towards the
      // element. The direction is taken at each node, so it follows a curved face.
      for (int c = 0; c < 3; ++c) qn[3 * kk + c] = -static_cast<double>(p) * nv[c];
    }
    double f[24] = {};
    for (int g = 0; g < 4; ++g) {
      ++j;
      // The count j has already been raised at this point, so passing over a point in contact
      // keeps the rows in step.
      if (FOUSE(j, d) != 0) continue;
      const auto& n = qt.n_gp[static_cast<std::size_t>(g)];
      double txi[3], teta[3], nv[3], c = 0.0;
      tangents(qt.dxi_gp[static_cast<std::size_t>(g)], qt.deta_gp[static_cast<std::size_t>(g)], x, txi, teta);
      VEC_CROSS_D(txi, teta, nv, c);
      double qg[3] = {0, 0, 0};
      for (int l = 0; l < 8; ++l)
        for (int a = 0; a < 3; ++a) qg[a] += n[static_cast<std::size_t>(l)] * qn[3 * l + a];
      for (int i = 0; i < 8; ++i)
        for (int a = 0; a < 3; ++a) f[3 * i + a] += c * n[static_cast<std::size_t>(i)] * qg[a];
    }
    for (int i = 0; i < 8; ++i)
      for (int a = 0; a < 3; ++a)
        s.wloa[static_cast<std::size_t>(3 * (en[static_cast<std::size_t>(3 + i)] - 1) + a)] += f[3 * i + a];
  }
}

// Subtracts N c D u at each point, which summed over a face is its FOUND_STIF matrix times the
// nodal displacements, without forming the matrix. The argument it must be that of the stiffness
// in use: 1 puts every point in contact and lifts the friction cap. FOUSE is left as FOUND_STIF
// wrote it.
void FOUND_FORCES(int it) {
  FoundState& s = st();
  std::vector<double>& dloa = EQ_SYS().DLOA;
  double x[24], u[24];
  Gp gp;
  const Quad8Tables& qt = QUAD8_TABLES;
  for (const FouelEntry& en : s.fouel) {
    if (en[2] < 1) continue;
    const FoundRec& fr = found_of(en);
    face_data(en, x, u);
    for (int g = 0; g < 4; ++g) {
      gauss_point(fr, x, u, g, it, gp);
      double t[3];
      for (int a = 0; a < 3; ++a) t[a] = gp.c * (gp.d[a] * gp.u[0] + gp.d[a + 3] * gp.u[1] + gp.d[a + 6] * gp.u[2]);
      const auto& n = qt.n_gp[static_cast<std::size_t>(g)];
      for (int kk = 0; kk < 8; ++kk)
        for (int a = 0; a < 3; ++a)
          dloa[static_cast<std::size_t>(3 * (en[static_cast<std::size_t>(3 + kk)] - 1) + a)] -= n[static_cast<std::size_t>(kk)] * t[a];
    }
  }
}

}  // namespace ktr
