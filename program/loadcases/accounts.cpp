// The accounts of the BAS combinations: BASCO_ACC, BASCO_ELCF, BASCO_PRI, BASCO_OLCF,
// ELC_OLCF, BASCO_LOR, ELC_LOR and BASCO_LCF.
#include "program/loadcases/accounts.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <unordered_map>

#include "platform/edit.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/loadcases/combination.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/elc.h"
#include "program/loadcases/inplc.h"
#include "program/common/lc_messages.h"
#include "program/loadcases/ldfac.h"
#include "program/feresults/lores.h"
#include "program/loadcases/rerov.h"
#include "program/materials/telay.h"
#include "program/common/dec_olc.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/sections/brsec.h"

namespace ktr {

namespace {

using F8 = std::array<float, 8>;
constexpr float kRadPerDeg = 0.017453292f;

// c and s of a phase: cos φ and sign sin φ; no phase (φ < 0): 1 and 0.
void phase_cs(int phase, int sign, float& c, float& s) {
  // A negative phase means none, and the caller's terms then keep their full real part. Otherwise
  // the phase is in degrees: 60 with sign -1 gives c = 0.5 and s = -0.866.
  if (phase < 0) {
    c = 1.0f;
    s = 0.0f;
    return;
  }
  const float a = static_cast<float>(phase) * kRadPerDeg;
  c = std::cos(a);
  s = std::sin(a) * static_cast<float>(sign);
}

// The eight factors of a term at the current design section.
F8 factors(const BasTerm& t) {
  // With an LDFAC number the eight factors depend on the part, FS and HS of SECTION_CUR, so the
  // right section must be current before any account is made. Without one, the term's single
  // factor fills all eight places.
  F8 f;
  if (t.ldfac() > 0) {
    const SectionCurRecord& s = SECTION_CUR();
    float e = 0.0f;
    LDFAC_RET(s.part(), s.f_section(), s.h_section(), t.ldfac(), f, e);
  } else {
    f.fill(t.factor());
  }
  return f;
}

// The row of a combination that has terms, nullptr otherwise.
const BasRow* terms_of(int b) {
  // Term ranges are 1-based and include both ends, so first equal to last is a single term; a last
  // below first counts as no terms.
  const BasRow* r = BAS_TAB().row(b);
  return r != nullptr && r->first >= 1 && r->last >= r->first ? r : nullptr;
}

bool complex_olc(int n) {
  const OlcList& l = OLC_LIST();
  const int p = l.position(n);
  return p >= 1 && l.wave(p) >= 1;
}

template <class T>
void clear(std::span<T> a) {
  std::fill(a.begin(), a.end(), T{});
}

// Entry p counts from 1 and component k from 0: at(3, 16, 8) is 2 * 16 + 8 = 40. With k equal to w
// the result is the size needed to hold entries 1 to p, which is how the callers test for room.
std::size_t at(int p, int w, int k) { return static_cast<std::size_t>((p - 1) * w + k); }

// ---- BASCO_ACC

IlcAccount g_account;
// Must be emptied together with g_account.count, as BASCO_ACC does; an index left behind would
// point at entries that are no longer counted.
std::unordered_map<int, int> g_account_index;   // load-case number -> entry (0-based)

// Finds or makes the entry of a load-case number. The number alone is the key, so kind, source and
// type flag stay those of the first term met, and later terms merely add to its factors.
int account_entry(int number, int kind, int source, int type_flag) {
  const auto it = g_account_index.find(number);
  if (it != g_account_index.end()) return it->second;
  IlcAccount& a = g_account;
  if (a.count == a.capacity) {
    // Room grows 16, 32, 64 and so on. The label is changed before each resize so that a failed
    // allocation reports the array concerned, and capacity is raised after all three have grown.
    const int cap = a.capacity == 0 ? 16 : 2 * a.capacity;
    const char* label = "BASCO_ACC-LILC";
    try {
      a.lilc.resize(static_cast<std::size_t>(cap));
      label = "BASCO_ACC-FILC";
      a.filc.resize(static_cast<std::size_t>(cap));
      label = "BASCO_ACC-FIIC";
      a.fiic.resize(static_cast<std::size_t>(cap));
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
    }
    a.capacity = cap;
  }
  const int e = a.count++;
  a.lilc[static_cast<std::size_t>(e)] = {number, kind, source, type_flag};
  // The arrays keep their old contents when the count goes back to 0, so a reused slot has to be
  // zeroed before factors are added to it.
  a.filc[static_cast<std::size_t>(e)].fill(0.0f);
  a.fiic[static_cast<std::size_t>(e)].fill(0.0f);
  g_account_index.emplace(number, e);
  return e;
}

// ---- BASCO_ELCF

void elcf(int b, float c, float s, std::span<double> real, std::span<double> imag, std::span<std::int32_t> flags) {
  // Each level clears what it is given, which is why a nested combination needs arrays of its own.
  clear(real);
  clear(imag);
  clear(flags);
  const BasRow* row = terms_of(b);
  if (row == nullptr)
    lc::stop({" ***ERROR found in statement : TABLE TAB=EC", "    referenced BAS-combination does not exist"});
  const OlcList& list = OLC_LIST();
  const int n_olc = list.count();
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = basco_terms()(t);
    const F8 f = factors(term);
    const int kind = term.kind(), type = term.type();
    if (kind == KIND_OLC || kind == KIND_ELC) {
      const int p = list.position(term.number());
      // Terms whose OLC is not in the list, or whose entry does not fit in the caller's arrays,
      // are passed over without a message.
      if (p < 1 || at(p, 16, 16) > real.size() || at(p, 16, 16) > imag.size() || at(p, 2, 2) > flags.size()) continue;
      // Each list entry has 16 places: the first eight for its use as an OLC, the last eight for
      // its use as an ELC. The two flags of an entry are split the same way.
      const int base = kind == KIND_OLC ? 0 : 8;
      flags[at(p, 2, kind == KIND_OLC ? 0 : 1)] = 1;
      // The parts go where BASCO_FOR puts them: a wave OLC split by c and s, an ordinary
      // term of type 1 or F unscaled, R times c, I times s.
      for (int k = 0; k < 8; ++k) {
        const double fk = f[static_cast<std::size_t>(k)];
        double& re = real[at(p, 16, base + k)];
        double& im = imag[at(p, 16, base + k)];
        if (list.wave(p) >= 1) {
          re += fk * c;
          im += fk * s;
        } else if (type == TYPE_REAL_WAVE) {
          re += fk * c;
        } else if (type == TYPE_IMAG_WAVE) {
          im += fk * s;
        } else if (type == TYPE_ORDINARY || type == TYPE_FSFAC) {
          re += fk;
        }
      }
    } else if (kind == KIND_BAS) {
      std::vector<double> nr(real.size()), ni(imag.size());
      std::vector<std::int32_t> nf(flags.size());
      elcf(term.number(), c, s, nr, ni, nf);
      const BasRow* nested = BAS_TAB().row(term.number());
      const bool wave = nested != nullptr && nested->wave != 0;
      for (int p = 1; p <= n_olc; ++p) {
        if (at(p, 16, 16) > real.size() || at(p, 16, 16) > imag.size() || at(p, 2, 2) > flags.size()) break;
        // Flags are added here but set to 1 for a direct term, so read them as zero or not zero,
        // not as a count of uses.
        flags[at(p, 2, 0)] += nf[at(p, 2, 0)];
        flags[at(p, 2, 1)] += nf[at(p, 2, 1)];
        for (int k = 0; k < 16; ++k) {
          // Both halves of an entry take the factor of the same force component: place 3 (OLC) and
          // place 11 (ELC) both use factor 3.
          const double fk = f[static_cast<std::size_t>(k % 8)];
          real[at(p, 16, k)] += nr[at(p, 16, k)] * fk;
          // The imaginary part of a nested combination is carried up if its row is marked as a
          // wave, and dropped otherwise.
          if (wave) imag[at(p, 16, k)] += ni[at(p, 16, k)] * fk;
        }
      }
    }
  }
}

// ---- BASCO_PRI

std::string label_of(std::string_view kind, int n) { return std::string(kind) + std::to_string(n); }

// Prints one term's line and adds its eight values to the caller's sum. The sum takes the values
// before rounding, so it can differ from the printed figures: two rows of 0.4 print as 0 and 0,
// yet their sum of 0.8 prints as 1.
void print_row(std::string label, const F8& f, float mult, std::string_view marker, const float* comp,
               float* sum) {
  label.resize(9, ' ');
  float most = 0.0f;
  for (float v : f) most = std::max(most, std::fabs(v));
  plat::Line l;
  l << plat::A(label);
  // The factor column shows the first of the eight factors, but the largest of them in size
  // decides between whole numbers and three decimals.
  if (most > 100000.0f)
    l << plat::I(10, std::lround(static_cast<double>(std::lround(f[0])) * mult));
  else
    l << plat::F(10, 3, f[0] * mult);
  l << plat::A(marker);
  for (int j = 0; j < 8; ++j) {
    const float v = f[static_cast<std::size_t>(j)] * mult * comp[j];
    sum[j] += v;
    l << plat::I(8, std::lround(v));
  }
  mess_buf().set(1, l);
  MESS_PRI(1);
}

// ---- BASCO_OLCF

struct OlcfOut {
  // The first three spans belong to one nesting level and are cleared by it; the last three are
  // shared by every level of a call and are cleared once, in BASCO_OLCF.
  std::span<double> r, im;
  std::span<std::int32_t> u;
  std::span<double> br, bi;
  std::span<std::int32_t> bu;
};

// One combination into r, im and u; the BLC factors go straight into br, bi and bu, scaled by
// the factors of the nesting terms, and `counter` counts the BLC terms of the whole call.
void olcf(int b, int g, float c, float s, const F8& scale, const OlcfOut& o, int& counter) {
  clear(o.r);
  clear(o.im);
  clear(o.u);
  const BasRow* row = terms_of(b);
  if (row == nullptr)
    lc::stop({" ***ERROR found in statement : TABLE TAB=OC", "    referenced BAS-combination does not exist"});
  const OlcList& list = OLC_LIST();
  const int n_olc = list.count();
  // The number of list entries that all three arrays can hold: with 80 places in r and im and 12
  // in u, the least of 10, 10 and 12 is 10. Entries beyond it are left out.
  const std::size_t width = std::min({o.r.size() / 8, o.im.size() / 8, o.u.size()});
  auto fits = [&](int p) { return p >= 1 && static_cast<std::size_t>(p) <= width; };
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = basco_terms()(t);
    const F8 f = factors(term);
    const int kind = term.kind(), type = term.type(), n = term.number();
    if (kind == KIND_OLC) {
      const int p = list.position(n);
      if (!fits(p)) continue;
      o.u[static_cast<std::size_t>(p - 1)] = 1;
      for (int j = 0; j < 8; ++j) {
        const double fj = f[static_cast<std::size_t>(j)];
        if (list.wave(p) >= 1) {
          o.r[at(p, 8, j)] += fj * c;
          o.im[at(p, 8, j)] += fj * s;
        } else if (type == TYPE_REAL_WAVE) {
          o.r[at(p, 8, j)] += fj * c;
        } else if (type == TYPE_IMAG_WAVE) {
          o.im[at(p, 8, j)] += fj * s;
        } else {
          o.r[at(p, 8, j)] += fj;
        }
      }
    } else if (kind == KIND_ELC) {
      std::vector<double> k(static_cast<std::size_t>(n_olc)), l(static_cast<std::size_t>(n_olc));
      std::vector<std::int32_t> bm(static_cast<std::size_t>(n_olc));
      // Turns the ELC into one real and one imaginary coefficient for each OLC of the list, for
      // version g; entries with no part in it come back as zero.
      ELC_OLCF(n, g, k, l, bm);
      const int own = list.position(n);
      const bool wave = complex_olc(n);
      for (int p = 1; p <= n_olc && fits(p); ++p) {
        const std::size_t e = static_cast<std::size_t>(p - 1);
        o.u[e] += bm[e];
        for (int j = 0; j < 8; ++j) {
          const double fj = f[static_cast<std::size_t>(j)];
          if (wave) {
            // The ELC's own wave OLC keeps its real and imaginary forces apart, as c and s. The
            // REROV combinations are real, so for the other OLCs both coefficients act on the real
            // forces: with k = 0.5, l = 0.2, c = 0.6, s = 0.8 and a factor of 1 the result is 0.3
            // + 0.16 = 0.46.
            if (p == own) {
              o.r[at(p, 8, j)] += fj * c;
              o.im[at(p, 8, j)] += fj * s;
            } else {
              o.r[at(p, 8, j)] += (k[e] * c + l[e] * s) * fj;
            }
          } else if (type == TYPE_REAL_WAVE) {
            o.r[at(p, 8, j)] += k[e] * c * fj;
          } else if (type == TYPE_IMAG_WAVE) {
            o.im[at(p, 8, j)] += k[e] * s * fj;
          } else {
            o.r[at(p, 8, j)] += k[e] * fj;
          }
        }
      }
    } else if (kind == KIND_BAS) {
      std::vector<double> r2(o.r.size()), i2(o.im.size());
      std::vector<std::int32_t> u2(o.u.size());
      // BLC factors go straight into the shared arrays, so the product of the nesting factors has
      // to be handed down. The OLC factors come back in r2 and i2 and are multiplied on the way
      // up. A BLC term of 1.5 inside a BAS term of 1.2 gets 1.2 * 1.5 = 1.8 at once; an OLC term
      // there returns 1.5 and becomes 1.8 below.
      F8 inner;
      for (int j = 0; j < 8; ++j) inner[static_cast<std::size_t>(j)] = scale[static_cast<std::size_t>(j)] * f[static_cast<std::size_t>(j)];
      olcf(n, g, c, s, inner, OlcfOut{r2, i2, u2, o.br, o.bi, o.bu}, counter);
      const BasRow* nested = BAS_TAB().row(n);
      const bool wave = nested != nullptr && nested->wave != 0;
      // Multiplied by this term's own factors f, not by inner: the outer levels apply theirs when
      // they take up this level's result, and inner would count them twice.
      for (int p = 1; p <= n_olc && fits(p); ++p) {
        o.u[static_cast<std::size_t>(p - 1)] += u2[static_cast<std::size_t>(p - 1)];
        for (int j = 0; j < 8; ++j) {
          const double fj = f[static_cast<std::size_t>(j)];
          o.r[at(p, 8, j)] += r2[at(p, 8, j)] * fj;
          if (wave) o.im[at(p, 8, j)] += i2[at(p, 8, j)] * fj;
        }
      }
    } else if (kind == KIND_BLC) {
      F8 scaled;
      for (int j = 0; j < 8; ++j) scaled[static_cast<std::size_t>(j)] = scale[static_cast<std::size_t>(j)] * f[static_cast<std::size_t>(j)];
      BRFAC_OLC(n, scaled, c, s, o.br, o.bi, o.bu, type, counter);
      // Passed by reference through all levels, so the count runs on across nested combinations
      // and does not start again in each.
      ++counter;
    }
  }
}

// ---- BASCO_LOR

[[noreturn]] void no_lores(int b, int olc) {
  // An olc of 0 stands for an empty LORES table; any other number names the OLC whose record was
  // not found.
  if (olc == 0)
    lc::stop({lc::fixed_num("***ERROR Creating BAS load resultants for BAS ", 4, b), "   No LORES data provided.",
              "   Include LORES KLN= or LORES statements, ref. manual."});
  lc::stop({lc::fixed_num("***ERROR Creating BAS load resultants for BAS ", 4, b),
            lc::fixed_num("   No LORES data provided for OLC ", 6, olc),
            "   Include LORES KLN= or LORES statements, ref. manual."});
}

// Adds to out without clearing it. A combination without terms adds nothing and returns quietly,
// where olcf stops the run.
void lor(int b, int g, float c, float s, std::array<float, 6>& out) {
  const BasRow* row = terms_of(b);
  if (row == nullptr) return;
  const StatTable<LoresRec>& lores = lores_table();
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = basco_terms()(t);
    // Resultants belong to the whole load and not to one force component, so just the first of the
    // eight factors is used.
    const float v = factors(term)[0];
    const int n = term.number();
    if (term.kind() == KIND_OLC || term.kind() == KIND_ELC) {
      // Every OLC of the sum needs its resultants: a missing record is no zero load.
      if (lores.empty()) no_lores(b, 0);
      const int k = LORES_RET(n);
      if (k == 0) no_lores(b, n);
      // The result is the real value at the phase, c times the real part plus s times the
      // imaginary part. With v = 1.5, c = 0.6, s = 0.8, re = 100 and im = 50, an OLC adds 1.5 *
      // (60 + 40) = 150. An ELC does the same with the twelve values of ELC_LOR, six real and then
      // six imaginary.
      if (term.kind() == KIND_OLC) {
        const LoresRec& r = lores(k);
        for (int i = 0; i < 6; ++i)
          out[static_cast<std::size_t>(i)] = static_cast<float>(
              out[static_cast<std::size_t>(i)] + static_cast<double>(v) * c * r.re[i] + static_cast<double>(v) * s * r.im[i]);
      } else {
        std::array<float, 12> e{};
        ELC_LOR(n, g, e);
        for (int i = 0; i < 6; ++i)
          out[static_cast<std::size_t>(i)] += v * (c * e[static_cast<std::size_t>(i)] + s * e[static_cast<std::size_t>(6 + i)]);
      }
    } else if (term.kind() == KIND_BAS) {
      // A zeroed array of its own, because the nested sum must be complete before v is applied to
      // it.
      std::array<float, 6> nested{};
      lor(n, g, c, s, nested);
      for (int i = 0; i < 6; ++i) out[static_cast<std::size_t>(i)] += v * nested[static_cast<std::size_t>(i)];
    }
  }
}

// ---- BASCO_LCF

void lcf(int b, int g, float c, float s, int n, std::span<double> rf, std::span<double> imf, std::span<std::int32_t> flag) {
  // A negative n counts as zero, and the shortest array sets the limit. Places beyond this size
  // are neither cleared nor written.
  const std::size_t size = std::min({static_cast<std::size_t>(std::max(n, 0)), rf.size(), imf.size(), flag.size()});
  std::fill_n(rf.begin(), size, 0.0);
  std::fill_n(imf.begin(), size, 0.0);
  std::fill_n(flag.begin(), size, 0);
  const BasRow* row = terms_of(b);
  if (row == nullptr) return;
  const OlcList& list = OLC_LIST();
  const int n_olc = list.count();
  // The position of OLC list entry p in the analysis, -1 outside the arrays.
  auto pos = [&](int p) -> long {
    if (p < 1 || p > n_olc) return -1;
    // The list holds the position counted from 1, and the result counts from 0. Entries with
    // position 0 or beyond the arrays give -1, which the callers skip.
    const int q = list.rows[static_cast<std::size_t>(p - 1)][5];
    return q >= 1 && static_cast<std::size_t>(q) <= size ? q - 1 : -1;
  };
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = basco_terms()(t);
    // Uses the term's single factor and not the eight of factors(), so the result does not depend
    // on which design section is current.
    const double f = term.factor();
    const int kind = term.kind(), number = term.number();
    if (kind == KIND_OLC) {
      const int p = list.position(number);
      const long q = pos(p);
      if (q < 0) continue;
      flag[static_cast<std::size_t>(q)] = 1;
      if (list.wave(p) >= 1) {
        rf[static_cast<std::size_t>(q)] += f * c;
        imf[static_cast<std::size_t>(q)] += f * s;
      } else {
        rf[static_cast<std::size_t>(q)] += f;
      }
    } else if (kind == KIND_ELC) {
      // The ELC's real part is OLC n plus Σ Cr times the (real) REROV combinations, its
      // imaginary part the imaginary part of n plus Σ Ci times them; at the phase c times the
      // one and s times the other: a REROV OLC e takes c K(e) + s (L(e) - [e = n]) on its real
      // forces, a wave OLC n s on its imaginary forces.
      std::vector<double> k(static_cast<std::size_t>(n_olc)), l(static_cast<std::size_t>(n_olc));
      std::vector<std::int32_t> bm(static_cast<std::size_t>(n_olc));
      ELC_OLCF(number, g, k, l, bm);
      const int own = list.position(number);
      const bool wave = own >= 1 && list.wave(own) >= 1;
      for (int p = 1; p <= n_olc; ++p) {
        const std::size_t e = static_cast<std::size_t>(p - 1);
        const long q = pos(p);
        if (bm[e] == 0 || q < 0) continue;
        flag[static_cast<std::size_t>(q)] = 1;
        if (wave) {
          // ELC_OLCF starts the own OLC with l = 1 for its own imaginary part. That 1 belongs on
          // the imaginary forces, so it is taken off here and added as s on the next line. With k
          // = 1.1, l = 1.2, c = 0.6, s = 0.8 and f = 1, the real forces get 0.66 + 0.8 * 0.2 =
          // 0.82 and the imaginary forces 0.8.
          rf[static_cast<std::size_t>(q)] += f * (c * k[e] + s * (l[e] - (p == own ? 1.0 : 0.0)));
          if (p == own) imf[static_cast<std::size_t>(q)] += f * s;
        } else {
          rf[static_cast<std::size_t>(q)] += f * k[e];
        }
      }
    } else if (kind == KIND_BAS) {
      // Separate arrays, since the nested call clears the ones it is given; they have the size
      // found above, so positions agree between the levels.
      std::vector<double> r2(size), i2(size);
      std::vector<std::int32_t> f2(size);
      lcf(number, g, c, s, n, r2, i2, f2);
      const BasRow* nested = BAS_TAB().row(number);
      const bool wave = nested != nullptr && nested->wave != 0;
      for (int p = 1; p <= n_olc; ++p) {
        const long q = pos(p);
        if (q < 0) continue;
        const std::size_t e = static_cast<std::size_t>(q);
        flag[e] += f2[e];
        rf[e] += f * r2[e];
        if (wave) imf[e] += f * i2[e];
      }
    }
  }
}

}  // namespace

const IlcAccount& basco_account() { return g_account; }

// Gathers the ILC, PLC and BLC terms of a combination and of those nested in it into g_account. A
// level of 1 starts a new account and a higher one adds to the present one. The outermost call has
// to pass 1 and not 0: from 0 the nested call would arrive with level 1 and empty the account
// halfway.
void BASCO_ACC(int& level, int identity, int phase) {
  if (level <= 1) {
    g_account.count = 0;
    g_account_index.clear();
  }
  if (identity < 1 || identity > basco_largest_id())
    lc::stop({" ***ERROR found in subr. BASCO_ACC ", lc::fixed_num("    BAS No. out of range : ", 6, identity)});
  const BasRow* row = BAS_TAB().row(identity);
  if (row == nullptr || row->first < 1 || row->last < 1)
    lc::stop({" ***ERROR found in subr. BASCO_ACC ", lc::fixed_num("    BAS No. not found : ", 6, identity)});
  float c = 0.0f, s = 0.0f;
  phase_cs(phase, I_WAV(), c, s);
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = basco_terms()(t);
    const int kind = term.kind(), type = term.type();
    if (kind == KIND_BAS) {
      // A local copy, because the parameter is a reference and the caller's level must stay as it
      // was for the terms that follow.
      int next = level + 1;
      BASCO_ACC(next, term.number(), phase);
      continue;
    }
    // Terms of other kinds, such as OLC and ELC, have no place in this account and are skipped
    // without a message.
    if (kind != KIND_ILC && kind != KIND_PLC && kind != KIND_BLC) continue;
    const F8 f = factors(term);
    const int flag = type == TYPE_REAL_WAVE ? 2 : type == TYPE_IMAG_WAVE ? 3 : 1;
    // The source is 8 when the factors come from an LDFAC table and 1 when one factor serves all
    // components.
    const int e = account_entry(term.number(), kind, term.ldfac() > 0 ? 8 : 1, flag);
    std::array<float, 8>& re = g_account.filc[static_cast<std::size_t>(e)];
    std::array<float, 8>& im = g_account.fiic[static_cast<std::size_t>(e)];
    for (int j = 0; j < 8; ++j) {
      const float v = f[static_cast<std::size_t>(j)];
      // Real-wave terms go to filc times c, imaginary-wave terms to fiic times s, and the rest to
      // filc unscaled. Terms with the same number add up: ordinary factors of 1.2 and 0.3 on one
      // ILC give 1.5.
      if (type == TYPE_REAL_WAVE) re[static_cast<std::size_t>(j)] += v * c;
      else if (type == TYPE_IMAG_WAVE) im[static_cast<std::size_t>(j)] += v * s;
      else re[static_cast<std::size_t>(j)] += v;
    }
  }
}

// For a full result, real and imag need 16 places and flags 2 places for each entry of the OLC
// list; entries without room are dropped. A combination without terms ends the run.
void BASCO_ELCF(int identity, int phase, std::span<double> real, std::span<double> imag,
                std::span<std::int32_t> flags) {
  float c = 0.0f, s = 0.0f;
  phase_cs(phase, I_WAV(), c, s);
  elcf(identity, c, s, real, imag, flags);
}

void BASCO_PRI(int identity, int version, int phase) {
  const BasRow* row = terms_of(identity);
  if (row == nullptr) return;
  float c = 1.0f, s = 0.0f;
  // A combination that is not marked as a wave keeps c = 1 and s = 0, whatever phase is passed.
  if (row->wave != 0) phase_cs(phase, I_WAV(), c, s);
  // Separate sums for ordinary, real-part and imaginary-part rows, brought together in the last
  // line.
  float s1[8] = {}, sr[8] = {}, si[8] = {};
  OlcSource& src = olc_source();
  const std::string letter = version >= 1 ? lc::letter_text(version) : "";
  // One row by the type of the term: ordinary, real part (c) or imaginary part (s).
  auto typed = [&](const std::string& label, const F8& f, int type, const float* v) {
    if (type == TYPE_ORDINARY) print_row(label, f, 1.0f, "   ", v, s1);
    else if (type == TYPE_REAL_WAVE) print_row(label, f, c, " R ", v, sr);
    else if (type == TYPE_IMAG_WAVE) print_row(label, f, s, " I ", v, si);
  };
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = basco_terms()(t);
    const int kind = term.kind(), n = term.number(), type = term.type();
    const F8 f = factors(term);
    switch (kind) {
      case KIND_ILC: {
        F8 v;
        INPLC_RET(n, v);
        typed(label_of("ILC", n), f, type, v.data());
        break;
      }
      case KIND_OLC:
      case KIND_ELC: {
        // Eight real forces followed by eight imaginary ones, hence the offset of 8 for the second
        // half.
        std::array<float, 16> v{};
        std::string label;
        if (kind == KIND_OLC) {
          src.olc_forces(n, v.data(), v.data() + 8);
          label = label_of("OLC", n);
        } else {
          OLC_FOR(n, version, v);
          label = label_of("ELC", n) + (letter.empty() ? "" : ":" + letter);
        }
        if (complex_olc(n)) {
          print_row(label, f, c, " R ", v.data(), sr);
          print_row(label, f, s, " I ", v.data() + 8, si);
        } else {
          typed(label, f, type, v.data());
        }
        break;
      }
      case KIND_BAS: {
        BasForces v{};
        BASCO_FOR(n, version, v);
        const BasRow* nested = BAS_TAB().row(n);
        const std::string label = label_of("BAS", n) + (row->elc != 0 ? letter : "");
        // The forces of a nested wave combination, and those of an F term, are printed with a
        // multiplier of 1 and join the ordinary sum, so no c or s is applied to them here.
        if ((nested != nullptr && nested->wave != 0) || type == TYPE_FSFAC) print_row(label, f, 1.0f, "   ", v.data(), s1);
        else typed(label, f, type, v.data());
        break;
      }
      case KIND_PLC: {
        F8 v;
        TELAY_FOR(n, v);
        print_row(label_of("PLC", n), f, 1.0f, "   ", v.data(), s1);
        break;
      }
      case KIND_BLC: {
        F8 v;
        BRSEC_RET(n, v);
        typed(label_of("BLC", n), f, type, v.data());
        break;
      }
      default:
        break;
    }
  }
  plat::Line l;
  l << plat::A("SUM BAS =   ") << plat::X(10);
  for (int j = 0; j < 8; ++j) {
    const float v = row->wave != 0 ? s1[j] + sr[j] + si[j] : s1[j];
    l << plat::I(8, std::lround(v));
  }
  mess_buf().set(1, l);
  MESS_PRI(1);
}

void BASCO_OLCF(int identity, int version, int phase, std::span<double> r, std::span<double> im,
                std::span<std::int32_t> u, std::span<double> br, std::span<double> bi,
                std::span<std::int32_t> bu) {
  clear(br);
  clear(bi);
  clear(bu);
  float c = 0.0f, s = 0.0f;
  phase_cs(phase, I_WAV(), c, s);
  // The outermost level has no nesting term above it, so its scale is 1 for all eight components.
  F8 one;
  one.fill(1.0f);
  int counter = 2;   // br and bi are cleared here, once for the whole call
  olcf(identity, version, c, s, one, OlcfOut{r, im, u, br, bi, bu}, counter);
}

void ELC_OLCF(int olc, int version, std::span<double> k, std::span<double> l, std::span<std::int32_t> b) {
  clear(k);
  clear(l);
  clear(b);
  const OlcList& list = OLC_LIST();
  const int own = list.position(olc);
  const std::size_t width = std::min({k.size(), l.size(), b.size()});
  auto fits = [&](int p) { return p >= 1 && static_cast<std::size_t>(p) <= width; };
  if (fits(own)) {
    // The OLC itself enters with 1 in both parts; the REROV contributions are added on top.
    // Callers that keep its imaginary forces apart have to allow for the 1 in l.
    k[static_cast<std::size_t>(own - 1)] = 1.0;
    l[static_cast<std::size_t>(own - 1)] = 1.0;
    b[static_cast<std::size_t>(own - 1)] = 1;
  }
  if (rerov_table().empty() || own < 1) return;
  const ElcCoefficients* m = elc_coefficients(REROV_RET(version, olc));
  if (m == nullptr || m->m < 1) return;
  for (int j = 1; j <= m->m; ++j) {
    // Each OLC has a pair of columns, real then imaginary: own = 3 reads columns 5 and 6.
    const double cr = m->at(j, 2 * own - 1), ci = m->at(j, 2 * own);
    const auto& range = m->terms[static_cast<std::size_t>(j - 1)];
    // The test on t also covers a range that starts at 0, which then gives no terms.
    for (int t = range[0]; t >= 1 && t <= range[1]; ++t) {
      const BasTerm& term = basco_terms()(t);
      const int e = list.position(term.number());
      if (!fits(e)) continue;
      // A coefficient of 0.2 on a term with factor 1.5 adds 0.3. If that term is the OLC itself,
      // its k goes from 1 to 1.3; several terms on one OLC add up in the same way.
      k[static_cast<std::size_t>(e - 1)] += cr * term.factor();
      l[static_cast<std::size_t>(e - 1)] += ci * term.factor();
      b[static_cast<std::size_t>(e - 1)] = 1;
    }
  }
}

// The resultants are added to what out already holds, so the caller has to clear it for a fresh
// sum.
void BASCO_LOR(int identity, int version, int phase, std::array<float, 6>& out) {
  float c = 0.0f, s = 0.0f;
  phase_cs(phase, I_WAV(), c, s);
  lor(identity, version, c, s, out);
}

// Clears out itself, unlike BASCO_LOR. An OLC without a LORES record leaves its own part at zero
// here without a stop; lor makes that check before it calls.
void ELC_LOR(int olc, int version, std::array<float, 12>& out) {
  out.fill(0.0f);
  const StatTable<LoresRec>& lores = lores_table();
  const int k = LORES_RET(olc);
  if (k > 0) {
    for (int i = 0; i < 6; ++i) {
      out[static_cast<std::size_t>(i)] = static_cast<float>(lores(k).re[i]);
      out[static_cast<std::size_t>(6 + i)] = static_cast<float>(lores(k).im[i]);
    }
  }
  const int own = OLC_LIST().position(olc);
  if (rerov_table().empty() || own < 1) return;
  const ElcCoefficients* m = elc_coefficients(REROV_RET(version, olc));
  if (m == nullptr || m->m < 1) return;
  for (int j = 1; j <= m->m; ++j) {
    // The resultants of REROV combination j, summed once from the real parts of its OLCs and then
    // used for both halves. With a sum of 40, cr = 0.25 and ci = -0.1, the real half gains 10 and
    // the imaginary half loses 4.
    double sj[6] = {};
    const auto& range = m->terms[static_cast<std::size_t>(j - 1)];
    for (int t = range[0]; t >= 1 && t <= range[1]; ++t) {
      const BasTerm& term = basco_terms()(t);
      const int r = LORES_RET(term.number());
      if (r == 0) continue;
      for (int i = 0; i < 6; ++i) sj[i] += static_cast<double>(term.factor()) * lores(r).re[i];
    }
    const double cr = m->at(j, 2 * own - 1), ci = m->at(j, 2 * own);
    for (int i = 0; i < 6; ++i) {
      out[static_cast<std::size_t>(i)] = static_cast<float>(out[static_cast<std::size_t>(i)] + cr * sj[i]);
      out[static_cast<std::size_t>(6 + i)] = static_cast<float>(out[static_cast<std::size_t>(6 + i)] + ci * sj[i]);
    }
  }
}

void BASCO_LCF(int identity, int version, int phase, int n, std::span<double> rf, std::span<double> imf,
               std::span<std::int32_t> flag) {
  float c = 0.0f, s = 0.0f;
  // The sine is taken with sign +1 here, where the other entries of this file pass I_WAV().
  phase_cs(phase, 1, c, s);
  lcf(identity, version, c, s, n, rf, imf, flag);
}

}  // namespace ktr
