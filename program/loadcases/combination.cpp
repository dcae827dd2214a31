// BASCO_FOR, BASCO_DIS, OLC_FOR, OLC_DIS and BASCO_SRCH.
#include "program/loadcases/combination.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/inplc.h"
#include "program/common/lc_messages.h"
#include "program/loadcases/ldfac.h"
#include "program/loadcases/rerov.h"
#include "program/materials/telay.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "program/sections/brsec.h"

namespace ktr {

namespace {

using COMBINATION_F8 = std::array<float, 8>;

// What one evaluation reads, fetched once per call from the top.
struct Ctx {
  OlcSource& src;
  const OlcList& list;
  const StatTable<BasTerm>& terms;
  const BasTable& bas;
  const bool rerov;
  std::string_view part;
  // The section is copied here, so one context serves one design section; after the current
  // section changes, a new context is needed.
  int f, h;

  Ctx()
      : src(olc_source()), list(OLC_LIST()), terms(basco_terms()), bas(BAS_TAB()),
        rerov(!rerov_table().empty()), part(SECTION_CUR().part()),
        f(SECTION_CUR().f_section()), h(SECTION_CUR().h_section()) {}

  bool complex(int olc) const {
    // Positions count from 1 and 0 means not listed, so an OLC missing from the list is treated as
    // real, not as an error.
    const int p = list.position(olc);
    return p >= 1 && list.wave(p) >= 1;
  }
  // The eight factors of a term and the eccentricity of its LDFAC set.
  void factors(const BasTerm& t, float* fac, float& e) const {
    // e is cleared first because only the LDFAC branch sets it. With a set, the term's own factor
    // is not used; without one, a factor of 1.35 becomes eight times 1.35.
    e = 0.0f;
    if (t.ldfac() > 0) {
      COMBINATION_F8 v;
      LDFAC_RET(part, f, h, t.ldfac(), v, e);
      std::copy(v.begin(), v.end(), fac);
    } else {
      std::fill(fac, fac + 8, t.factor());
    }
  }
  // The REROV record of an ELC with its coefficients and the OLC's position, or nullptr.
  const ElcCoefficients* elc(int o, int g, int& i) const {
    // i is left untouched on this path; callers may use it only when the returned pointer is not
    // null.
    if (!rerov) return nullptr;
    const ElcCoefficients* c = elc_coefficients(REROV_RET(g, o));
    i = list.position(o);
    return c != nullptr && c->m >= 1 && i >= 1 ? c : nullptr;
  }
};

[[noreturn]] void bad_identity(int b, std::string_view routine, std::string_view what) {
  lc::stop({" ***ERROR found in " + std::string(routine) + " ", lc::fixed_num(what, 6, b)});
}

// The combination's row; stops the run for an identity outside the table or without terms.
const BasRow& checked_row(const Ctx& x, int b, std::string_view routine) {
  const BasRow* row = x.bas.row(b);
  // A missing row gives two different messages: an identity below 1 or above the largest one is
  // out of range, one between them that has no row is not found.
  if (row == nullptr && (b < 1 || b > basco_largest_id())) bad_identity(b, routine, "    BAS No. out of range : ");
  if (row == nullptr || row->first < 1 || row->last < 1) bad_identity(b, routine, "    BAS No. not found : ");
  return *row;
}

// The group of a term's type (G1 to G4 or D1 to D3 base), -1 for none.
int force_group(int type) {
  switch (type) {
    case TYPE_ORDINARY: return BAS_G1;
    case TYPE_REAL_WAVE: return BAS_G2;
    case TYPE_IMAG_WAVE: return BAS_G3;
    case TYPE_FSFAC: return BAS_G4;
    default: return -1;
  }
}
int disp_group(int type) {
  // FSFAC terms share the ordinary group here, while the forces keep them apart in G4.
  switch (type) {
    case TYPE_ORDINARY:
    case TYPE_FSFAC: return BAS_D1;
    case TYPE_REAL_WAVE: return BAS_D2;
    case TYPE_IMAG_WAVE: return BAS_D3;
    default: return -1;
  }
}

// The membrane forces acting at the eccentricity e: M -= e N.
void eccentric(float* v, float e) {
  // With e = 0.5, N1 = 100 and M1 = 20, M1 becomes 20 - 50 = -30. Callers do this before add(), so
  // a moment's factor also scales the share that comes from N.
  v[3] -= e * v[0];
  v[4] -= e * v[1];
  v[5] -= e * v[2];
}

void add(float* group, const float* fac, const float* v, int n) {
  for (int j = 0; j < n; ++j) group[j] += fac[j] * v[j];
}

// One OLC, N real then N imaginary values from rows(n, re, im), with the equilibrium
// correction of its ELC: out += C S_j, S_j the factored rows of REROV combination j. The
// forces are summed in 32-bit reals; the displacements (kWide) take each update in 64 bits.
template <int N, bool kWide, class Rows>
void one_olc(const Ctx& x, int o, int g, float* out, Rows rows) {
  std::fill(out, out + 2 * N, 0.0f);
  rows(o, out, out + N);
  // The rows of a real OLC give no imaginary part; a correction below may still add one through
  // ci.
  if (!x.complex(o)) std::fill(out + N, out + 2 * N, 0.0f);
  int i = 0;
  const ElcCoefficients* c = x.elc(o, g, i);
  if (c == nullptr) return;
  for (int j = 1; j <= c->m; ++j) {
    float s[N] = {};
    const auto& range = c->terms[static_cast<std::size_t>(j - 1)];
    // A first term below 1 marks an empty range: S_j stays zero and the combination adds nothing.
    for (int t = range[0]; t >= 1 && t <= range[1]; ++t) {
      const BasTerm& term = x.terms(t);
      float re[N], im[N];
      rows(term.number(), re, im);
      // Only the real rows and the plain factor of the term enter S_j; im is there because rows
      // takes both parts.
      const float fac = term.factor();
      for (int k = 0; k < N; ++k) s[k] += fac * re[k];
    }
    // Each OLC has two neighbouring columns, real then imaginary: position 3 reads columns 5 and
    // 6.
    const double cr = c->at(j, 2 * i - 1), ci = c->at(j, 2 * i);
    for (int k = 0; k < N; ++k) {
      // The wide branch rounds to 32 bits only when it stores the sum, the other already rounds
      // the coefficient, so swapping them changes the last digits of results.
      if constexpr (kWide) {
        out[k] = static_cast<float>(out[k] + cr * s[k]);
        out[N + k] = static_cast<float>(out[N + k] + ci * s[k]);
      } else {
        out[k] += static_cast<float>(cr) * s[k];
        out[N + k] += static_cast<float>(ci) * s[k];
      }
    }
  }
}

void olc_for(const Ctx& x, int o, int g, float* out) {
  one_olc<8, false>(x, o, g, out, [&](int n, float* re, float* im) { x.src.olc_forces(n, re, im); });
}

void olc_dis(const Ctx& x, int o, int g, float* out) {
  one_olc<6, true>(x, o, g, out, [&](int n, float* re, float* im) { x.src.olc_node_disp(n, re, im); });
}

void basco_for(const Ctx& x, int b, int g, float* F) {
  // The recursion ends because BASCO_BUILD stops the run on a combination that reaches itself and
  // on chains of more than 15 levels; a table filled without those checks could recurse without
  // end.
  const BasRow& row = checked_row(x, b, "BASCO_FOR");
  std::fill(F, F + 40, 0.0f);
  for (int t = row.first; t <= row.last; ++t) {
    const BasTerm& term = x.terms(t);
    const int kind = term.kind(), n = term.number(), type = term.type();
    if (kind < KIND_ILC || kind > KIND_BLC) continue;   // RESTART terms carry no forces here
    float fac[8], e = 0.0f;
    x.factors(term, fac, e);
    switch (kind) {
      case KIND_ILC: {
        COMBINATION_F8 r;
        INPLC_RET(n, r);
        if (e != 0.0f) eccentric(r.data(), e);
        const int gr = force_group(type);
        if (gr >= 0) add(F + gr, fac, r.data(), 8);
        // G5 repeats input already added to the group of the type: an ordinary ILC with N1 = 100
        // and factor 1.35 puts 135 in both G1 and G5, so summing all five groups would count it
        // twice.
        add(F + BAS_G5, fac, r.data(), 8);
        break;
      }
      case KIND_OLC:
      case KIND_ELC: {
        float rq[16];
        if (kind == KIND_OLC) {
          x.src.olc_forces(n, rq, rq + 8);
        } else {
          olc_for(x, n, g, rq);
        }
        // The eccentricity belongs to the location: both parts of a complex wave move.
        if (x.complex(n)) {
          if (e != 0.0f) {
            eccentric(rq, e);
            eccentric(rq + 8, e);
          }
          // The term's type is not asked: a complex wave fills both wave groups, and BASCO_BUILD
          // lets such a term through only with the ordinary type.
          add(F + BAS_G2, fac, rq, 8);
          add(F + BAS_G3, fac, rq + 8, 8);
        } else {
          if (e != 0.0f) eccentric(rq, e);
          const int gr = force_group(type);
          // Only the first eight values count for a real OLC; the imaginary part of an ELC
          // correction is not taken over.
          if (gr >= 0) add(F + gr, fac, rq, 8);
        }
        break;
      }
      case KIND_BAS: {
        float nested[40];
        basco_for(x, n, g, nested);
        // The loop stops before G5, so direct input of a nested combination reaches this one
        // through G1 to G4 only. The eccentricity acts on forces that the nested terms may already
        // have shifted, so the moves add up.
        for (int gr = BAS_G1; gr <= BAS_G4; gr += 8) {
          if (e != 0.0f) eccentric(nested + gr, e);
          add(F + gr, fac, nested + gr, 8);
        }
        break;
      }
      case KIND_PLC: {
        COMBINATION_F8 r;
        TELAY_FOR(n, r);
        // Prestress is ordinary whatever the type of the term, and the eccentricity e is not
        // applied to it.
        add(F + BAS_G1, fac, r.data(), 8);
        add(F + BAS_G5, fac, r.data(), 8);
        break;
      }
      case KIND_BLC: {
        COMBINATION_F8 r;
        BRSEC_RET(n, r);
        const int gr = force_group(type);
        if (gr >= 0) add(F + gr, fac, r.data(), 8);
        break;
      }
    }
  }
}

void basco_dis(const Ctx& x, int b, int g, float* D) {
  const BasRow& row = checked_row(x, b, "BASCO_DIS");
  std::fill(D, D + 18, 0.0f);
  for (int t = row.first; t <= row.last; ++t) {
    const BasTerm& term = x.terms(t);
    const int kind = term.kind(), n = term.number(), type = term.type();
    // ILC and PLC terms are passed over: they contribute section forces but no displacements.
    if (kind != KIND_OLC && kind != KIND_ELC && kind != KIND_BAS && kind != KIND_BLC) continue;
    float fac[8], e = 0.0f;
    x.factors(term, fac, e);
    switch (kind) {
      case KIND_OLC:
      case KIND_ELC: {
        float ri[12];
        if (kind == KIND_OLC) x.src.olc_node_disp(n, ri, ri + 6);
        else olc_dis(x, n, g, ri);
        if (x.complex(n)) {
          add(D + BAS_D2, fac, ri, 6);
          add(D + BAS_D3, fac, ri + 6, 6);
        } else {
          const int gr = disp_group(type);
          if (gr >= 0) add(D + gr, fac, ri, 6);
        }
        break;
      }
      case KIND_BAS: {
        float nested[18];
        basco_dis(x, n, g, nested);
        for (int gr = BAS_D1; gr <= BAS_D3; gr += 6) add(D + gr, fac, nested + gr, 6);
        break;
      }
      case KIND_BLC: {
        std::array<float, 18> r;
        BRFOR_RET(n, r);
        const int gr = disp_group(type);
        if (gr >= 0) add(D + gr, fac, r.data(), 6);
        break;
      }
    }
  }
}

bool search(const Ctx& x, int b, int& flag, int& found) {
  const BasRow* row = x.bas.row(b);
  // An unknown combination just ends this branch, without the stop that checked_row makes.
  if (row == nullptr) return false;
  for (int t = row->first; t >= 1 && t <= row->last; ++t) {
    const BasTerm& term = x.terms(t);
    if (term.ldfac() > 0) {
      flag = 1;
      found = b;
      return true;
    }
    // Terms are taken in list order: if BAS 7 names BAS=3, which holds an LDFAC term, before its
    // own LDFAC term, found becomes 3.
    if (term.kind() == KIND_BAS && search(x, term.number(), flag, found)) return true;
  }
  return false;
}

}  // namespace

void BASCO_FOR(int identity, int version, std::array<float, 40>& parts) {
  const Ctx x;
  basco_for(x, identity, version, parts.data());
}

void BASCO_DIS(int identity, int version, std::array<float, 18>& parts) {
  const Ctx x;
  basco_dis(x, identity, version, parts.data());
}

void OLC_FOR(int identity, int version, std::array<float, 16>& re_im) {
  const Ctx x;
  olc_for(x, identity, version, re_im.data());
}

void OLC_DIS(int identity, int version, std::array<float, 12>& re_im) {
  const Ctx x;
  olc_dis(x, identity, version, re_im.data());
}

void BASCO_SRCH(int identity, int& flag, int& found) {
  const Ctx x;
  search(x, identity, flag, found);
}

}  // namespace ktr
