// Decoding of element result records: the integration-point card, the component codes, the
// corner points of a grid, the layer choice and the through-thickness extrapolation.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "felib/access/access.h"
#include "felib/access/results.h"
#include "felib/access/stress.h"
#include "felib/environment/msg.h"
#include "felib/environment/mtx.h"

namespace drevel {

namespace {

// Cuts raw element result records into coordinates and stresses at levels through the shell
// thickness. DECSTR drives the thickness work: it copies the values out, has GIELCO read the
// thickness positions and layer bounds, extrapolates to surfaces or layer bounds, and for some
// types lets DELLAY drop layers. PELLAY must have stored the layer choice before that, since
// DELLAY reads it from shared state. GCOMPS supplies component codes of the kind DECSTR tests for
// shear, and GIGPNO picks corners on its own. Static buffers are reused between calls, so two
// calls must not overlap.
constexpr int MAX_LEVELS = 40;   // thickness positions and layers of a card
constexpr int MAX_SECOND = 5;
constexpr int MAX_FIRST = 8;
constexpr long SCRATCH_WORDS = 10240;

float g_buf[1000];   // the card and component records

}  // namespace

// NLAY is both input and output: it says how many layer pairs to expect, and below 1 it comes back
// as 1. The caller's arrays must hold N1, N2, N3 and NLAY entries, as only the card's length is
// checked here.
void GIELCO(i32 ielcor, i32& nlay, i32 n1, i32 n2, i32 n3, i32& ival3, float* zcor, float* z2, float* z3,
            float* zlay, i32* npl, i32& ierr) {
  ierr = 0;
  i32 nw = 0, st = 0;
  GRES73("RDIELCOR", nw, &ielcor, 1, g_buf, 1000, st);
  // Three leading words, the three coordinate lists, then two words per layer. With n1 = 4, n2 =
  // n3 = 2 and nlay = 2 that is 3 + 8 + 4 = 15 words.
  const long need = 3L + std::max(n1, 0) + std::max(n2, 0) + std::max(n3, 0) + (nlay < 1 ? 0 : 2L * nlay);
  // A card that is absent or holds fewer words than its counts is no card.
  if (st != 0 || nw < need) {
    MSGPUT("ERROR IN S/R GIELCO READING RDIELCOR-CARD");
    MSGPUT("REFERENCE TO CARD: $$$$$$");
    MSGINT(ielcor);
    MSGUSE(2);
    ierr = -1;
    return;
  }
  ival3 = nint32(g_buf[2]);
  const float* w = g_buf + 3;
  std::copy(w, w + n1, zcor);
  std::copy(w + n1, w + n1 + n2, z2);
  std::copy(w + n1 + n2, w + n1 + n2 + n3, z3);
  // Without layer data the whole thickness becomes one layer that starts at -1 and owns all N1
  // positions.
  if (nlay < 1) {
    nlay = 1;
    zlay[0] = -1.0f;
    npl[0] = n1;
    return;
  }
  const float* l = w + n1 + n2 + n3;
  for (i32 j = 0; j < nlay; ++j) {
    zlay[j] = l[2 * j];
    npl[j] = nint32(l[2 * j + 1]);
  }
}

// Packs the chosen layers to the front of A in place. NWU is the number of words per unit and
// NUNIT the units per layer. A negative count means no choice was made, so A stays as it is; a
// count of 0 keeps nothing and gives NOUT = 0.
void DELLAY(float* a, i32 nwu, const i32* nunit, i32 nlay, i32& nout) {
  const LayerChoice& lc = layer_choice();
  if (lc.count < 0) {
    nout = nlay;
    return;
  }
  nout = 0;
  long write = 0;
  for (i32 s = 1; s <= lc.count; ++s) {
    const i32 L = lc.layer[static_cast<std::size_t>(s - 1)];
    // Choices rise strictly from at least 1, so the s-th is never below s. That keeps the write
    // position at or before the read position, which the forward copy relies on.
    if (L < s) MSGSYS("DELLAY");
    if (L > nlay) continue;
    // With three layers of 2 units, NWU = 3 and the choice 1, 3, layer 1 stays in words 0-5 and
    // layer 3 moves from offset 12 to offset 6.
    long from = 0;
    for (i32 j = 0; j < L - 1; ++j) from += static_cast<long>(nunit[j]) * nwu;
    const long len = static_cast<long>(nunit[L - 1]) * nwu;
    if (from != write) std::copy(a + from, a + from + len, a + write);
    write += len;
    ++nout;
  }
}

// Stores the choice only after every number has passed; N = -1 selects all layers. A refused
// choice also falls back to all layers instead of keeping the previous one. IERR is -3 for a bad
// count, -1 for a number below 1, -2 for numbers that do not rise.
void PELLAY(i32 n, const i32* layers, i32& ierr) {
  LayerChoice& lc = layer_choice();
  ierr = 0;
  if (n == -1) {
    lc.count = -1;
    return;
  }
  if (n < -1 || n > MAX_LAYER_CHOICE) {
    ierr = -3;
    lc.count = -1;
    return;
  }
  for (i32 i = 0; i < n; ++i) {
    if (layers[i] < 1) ierr = -1;
    else if (i > 0 && layers[i] <= layers[i - 1]) ierr = -2;
    if (ierr != 0) {
      lc.count = -1;
      return;
    }
  }
  std::copy(layers, layers + n, lc.layer.begin());
  lc.count = n;
}

// With IREF below 1 the record is found by position instead of by key, and IREF is then set from
// its second word. NCOMP and ICOMP are written only on success.
void GCOMPS(std::string_view name, i32& iref, i32 maxcmp, i32* icomp, i32& ncomp, i32& ierr) {
  ierr = 0;
  const std::string nm = trim_right(fixed_text(name, 8));
  if (nm != "RDNODRES" && nm != "RDSTRESS" && nm != "RDSTRAIN" && nm != "RDFORCES") {
    ierr = -1;
    return;
  }
  i32 nw = 0;
  if (iref >= 1) {
    GRES73(nm, nw, &iref, 1, g_buf, 1000, ierr);
  } else {
    SFIR73(nm, 0, ierr);
    if (ierr != 0) return;
    std::string g = fixed_text(nm, 8);
    i32 maxbuf = 1000;
    GREC73(g, nw, g_buf, maxbuf, ierr);
    if (ierr == 0 && nw >= 2) iref = nint32(g_buf[1]);
  }
  if (ierr != 0) return;
  const i32 n = nw >= 3 ? nint32(g_buf[2]) : -1;
  // The codes follow three leading words, so a record of 9 words can hold at most 6 of them.
  if (n < 0 || n > maxcmp || n > nw - 3) {
    ierr = -1;
    return;
  }
  ncomp = n;
  for (i32 i = 0; i < n; ++i) icomp[i] = nint32(g_buf[3 + i]);
}

// NCORN stays -1 for every type or grid size that has no corner rule here. ICORN needs room for up
// to 8 entries.
void GIGPNO(i32 ityp, const i32* ipnt, i32 ld2, i32 ld1, i32 n6, i32 n7, i32 n8, i32* icorn, i32& ncorn) {
  ncorn = -1;
  int nnod = 0, ndim = 0, e1 = 0, e2 = 0;
  ELBNNE(ityp, nnod, e1);
  ELBDIM(ityp, ndim, e2);
  if (e1 != 0 || e2 != 0 || n6 < 1 || n7 < 1 || n8 < 1 || n8 > ld1 || n7 > ld2) return;
  // IPNT is stored with the first index running fastest: a up to N8, b up to N7, c up to N6, with
  // LD1 and LD2 as the declared sizes.
  auto p = [&](int a, int b, int c) {
    return ipnt[(a - 1) + static_cast<long>(b - 1) * ld1 + static_cast<long>(c - 1) * ld1 * ld2];
  };
  // Middle index, used where a triangle or tetrahedron closes to an apex: 3 gives 2, and 1 stays
  // 1, so it never passes the end.
  const int m6 = n6 / 2 + 1, m7 = n7 / 2 + 1;
  std::vector<i32> c;
  if (ndim == 1) {
    c = {p(1, 1, 1), p(1, 1, n6)};
  } else if (ndim == 2 && (nnod == 3 || nnod == 6)) {
    c = {p(1, 1, 1), p(1, 1, n6), p(1, n7, m6)};
  } else if (ndim == 2 && (nnod == 4 || nnod == 8)) {
    c = {p(1, 1, 1), p(1, 1, n6), p(1, n7, 1), p(1, n7, n6)};
  } else if (ndim == 3 && (ityp == 20 || ityp == 21 || (ityp >= 36 && ityp <= 38))) {
    c = {p(1, 1, 1),  p(1, 1, n6),  p(1, n7, 1),  p(1, n7, n6),
         p(n8, 1, 1), p(n8, 1, n6), p(n8, n7, 1), p(n8, n7, n6)};
  } else if (ndim == 3 && (ityp == 30 || ityp == 32)) {
    c = {p(1, 1, 1), p(1, 1, n6), p(1, n7, m6), p(n8, 1, 1), p(n8, 1, n6), p(n8, n7, m6)};
  } else if (ndim == 3 && (ityp == 31 || ityp == 33)) {
    c = {p(1, 1, 1), p(1, 1, n6), p(1, n7, m6), p(n8, m7, m6)};
  } else {
    return;
  }
  std::copy(c.begin(), c.end(), icorn);
  ncorn = static_cast<i32>(c.size());
}

namespace {

// Word k (0-based) of a point is a transverse shear when the rule applies to its code.
bool shear_word(int k, i32 complex, const i32* icomp, bool rule) {
  if (!rule) return false;
  // Complex results hold two words per component, so words 8 and 9 both belong to component index
  // 4.
  const i32 code = complex == 1 ? icomp[k / 2] : icomp[k];
  return code == 5 || code == 6;
}

}  // namespace

// COORD and STRESS are rewritten in place: COORD arrives with NLEV levels of NPLEV points. Types
// that are neither thick nor layered get only the copied values, and NLEVOUT and NLAY keep what
// the caller put there.
void DECSTR(const float* rbuf, i32 nlev, i32 njs, i32 ni, i32 ncomp, i32 complex, i32 ityp, const i32* icomp,
            i32 ielcor, i32 /*iielno*/, i32 nplev, float* coord, float* stress, i32& nlevout, i32& nlay, i32& ierr,
            const DecodeRoom& room) {
  ierr = 0;
  const i32 nwp = complex == 1 ? 2 * ncomp : ncomp;
  const long nin = static_cast<long>(nlev) * nplev * nwp;
  if (nlev < 1 || nplev < 1 || ncomp < 0 || nin > room.stress || 5 + nin > room.record) {
    ierr = -1;
    return;
  }
  std::copy(rbuf + 5, rbuf + 5 + nin, stress);
  // Codes 5 and 6 count as transverse shear unless code 3 occurs among six or more components.
  bool rule = true;
  for (i32 i = 0; i < ncomp; ++i)
    if (icomp[i] == 3 && ncomp >= 6) rule = false;
  const bool thick = ityp == 26 || ityp == 28;
  const bool layered = ityp == 24 || ityp == 25 || ityp == 27 || ityp == 29 || ityp == 34 || ityp == 35;
  if (!thick && !layered) return;

  if (nlay < 1) nlay = 1;
  // Must precede GIELCO, which fills the fixed local arrays without knowing their sizes.
  if (nlev > MAX_LEVELS || njs > MAX_SECOND || ni > MAX_FIRST || njs < 0 || ni < 0 || nlay > MAX_LEVELS) {
    ierr = -1;
    return;
  }
  float zcor[MAX_LEVELS], z2[MAX_SECOND], z3[MAX_FIRST], zlay[MAX_LEVELS];
  i32 npl[MAX_LEVELS], ival3 = 0;
  // The thick shell uses the thickness coordinates only; its card need not carry layers.
  i32 card_layers = thick ? 0 : nlay;
  GIELCO(ielcor, card_layers, nlev, njs, ni, ival3, zcor, z2, z3, zlay, npl, ierr);
  if (ierr != 0) return;
  auto fit = [](float y1, float y2, float x1, float x2, float& a, float& b) { LINEX(y1, y2, x1, x2, a, b); };

  if (thick) {
    if (3L * nplev * nwp > room.stress || 9L * nplev > room.coord || 3L * nlev * nplev > room.coord) {
      ierr = -1;
      return;
    }
    const float x1 = zcor[0], x2 = zcor[nlev - 1];
    // Takes shear as a parabola that vanishes at x = -1 and 1, and returns its midplane value: 3
    // at x = 0.5 gives 3 / 0.75 = 4. At the surface itself the division is impossible, so 0 is
    // returned.
    auto q1 = [&](float y1, float x) {
      const float d = 1.0f - x * x;
      return std::fabs(d) < 1.0E-25f ? 0.0f : y1 / d;
    };
    for (i32 p = 0; p < nplev; ++p) {
      for (int c = 0; c < 3; ++c) {
        float* v1 = coord + 3L * p + c;
        // Both values are read before any write, because with two input levels the last one lies
        // in the slot that receives the midplane value. The line a*x + b is then evaluated at 1, 0
        // and -1.
        const float y1 = v1[0], y2 = v1[3L * nplev * (nlev - 1)];
        float a = 0, b = 0;
        fit(y1, y2, x1, x2, a, b);
        v1[0] = b + a;
        v1[3L * nplev] = b;
        v1[6L * nplev] = b - a;
      }
      for (i32 k = 0; k < nwp; ++k) {
        float* v1 = stress + static_cast<long>(nwp) * p + k;
        const long step = static_cast<long>(nwp) * nplev;
        const float y1 = v1[0], y2 = v1[step * (nlev - 1)];
        if (shear_word(k, complex, icomp, rule)) {
          v1[0] = 0.0f;
          v1[step] = (q1(y1, x1) + q1(y2, x2)) / 2.0f;
          v1[2 * step] = 0.0f;
        } else {
          float a = 0, b = 0;
          fit(y1, y2, x1, x2, a, b);
          v1[0] = b + a;
          v1[step] = b;
          v1[2 * step] = b - a;
        }
      }
    }
    nlevout = 3;
    return;
  }

  // Layered shells: two levels per layer, at the layer's bounds.
  long levels = 0;
  for (i32 j = 0; j < nlay; ++j) {
    if (npl[j] < 1) {
      ierr = -1;
      return;
    }
    levels += npl[j];
  }
  const long out_levels = 2L * nlay;
  // The layers' position counts must add up to NLEV, otherwise the walk below would pair values
  // with the wrong layer.
  if (levels != nlev || (3L + nwp) * nplev * out_levels > SCRATCH_WORDS || nwp * nplev * out_levels > room.stress ||
      3L * nplev * out_levels > room.coord || 3L * nplev * nlev > room.coord) {
    ierr = -1;
    return;
  }
  // A separate area is needed because a layer with one input level still yields two, so writing in
  // place could overwrite layers not yet read.
  static float work[SCRATCH_WORDS];
  float* wc = work;                              // coordinates, 3 * NPLEV per work level
  float* wv = work + 3L * nplev * out_levels;    // values, NWP * NPLEV per work level
  i32 first = 0;
  for (i32 j = 0; j < nlay; ++j) {
    const i32 last = first + npl[j] - 1;
    const float x1 = zcor[first], x2 = zcor[last];
    const float zl = zlay[j], zu = j + 1 < nlay ? zlay[j + 1] : 1.0f;
    for (i32 p = 0; p < nplev; ++p) {
      for (int c = 0; c < 3; ++c) {
        const float y1 = coord[3L * (static_cast<long>(first) * nplev + p) + c];
        const float y2 = coord[3L * (static_cast<long>(last) * nplev + p) + c];
        float a = 0, b = 0;
        fit(y1, y2, x1, x2, a, b);
        wc[3L * ((2L * j) * nplev + p) + c] = a * zl + b;
        wc[3L * ((2L * j + 1) * nplev + p) + c] = a * zu + b;
      }
      for (i32 k = 0; k < nwp; ++k) {
        const float y1 = stress[static_cast<long>(nwp) * (static_cast<long>(first) * nplev + p) + k];
        const float y2 = stress[static_cast<long>(nwp) * (static_cast<long>(last) * nplev + p) + k];
        float a = 0, b = 0;
        fit(y1, y2, x1, x2, a, b);
        float lo = a * zl + b, hi = a * zu + b;
        // Transverse shear is forced to zero only at the two outer surfaces; bounds between layers
        // keep their extrapolated values.
        if (shear_word(k, complex, icomp, rule)) {
          if (j == 0) lo = 0.0f;
          if (j == nlay - 1) hi = 0.0f;
        }
        wv[static_cast<long>(nwp) * ((2L * j) * nplev + p) + k] = lo;
        wv[static_cast<long>(nwp) * ((2L * j + 1) * nplev + p) + k] = hi;
      }
    }
    first = last + 1;
  }
  // Output level 1 is the last work level (the last layer at the top surface).
  for (long l = 0; l < out_levels; ++l) {
    const long w = out_levels - 1 - l;
    std::copy(wc + 3L * nplev * w, wc + 3L * nplev * (w + 1), coord + 3L * nplev * l);
    std::copy(wv + static_cast<long>(nwp) * nplev * w, wv + static_cast<long>(nwp) * nplev * (w + 1),
              stress + static_cast<long>(nwp) * nplev * l);
  }
  nlevout = static_cast<i32>(out_levels);
  // The levels are already reversed here, so layer 1 of the choice is the last layer of the card.
  // Types 24 and 25 keep all layers.
  if (ityp == 27 || ityp == 29 || ityp == 34 || ityp == 35) {
    // Every layer now has exactly two output levels, whatever its card count.
    i32 two[MAX_LEVELS];
    std::fill(two, two + nlay, 2);
    i32 nout = 0;
    // Both arrays go through the same choice with the same unit counts, so points and values stay
    // matched and NOUT agrees. NLAY still reports the layers before the choice.
    DELLAY(coord, 3 * nplev, two, nlay, nout);
    DELLAY(stress, nwp * nplev, two, nlay, nout);
    nlevout = 2 * nout;
  }
}

}  // namespace drevel
