// ELC_CRE, REROV_LOR and ELC_PRI.
#include "program/loadcases/elc.h"

#include <algorithm>
#include <new>
#include <string>

#include "platform/edit.h"
#include "program/common/nonli_data.h"
#include "program/feresults/olc_list.h"
#include "program/loadcases/basco.h"
#include "program/common/lc_messages.h"
#include "program/feresults/lores.h"
#include "program/loadcases/rerov.h"
#include "program/run/dense_solvers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// ELC_CRE fills it and ELC_RELEASE empties it; both invalidate pointers handed out earlier by
// elc_coefficients.
std::vector<ElcCoefficients> g_matrices;   // by REROV record, 1-based through elc_coefficients

// Sets v to n zeroed elements, dropping what it held, and turns a failed allocation into ALLOC_ERR
// under the label of the calling step. Coefficients that are not written later therefore read as
// 0.
template <class V>
void sized(V& v, std::size_t n, const char* label) {
  try {
    v.assign(n, {});
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  }
}

// Text placed so that it ends at column `end` (1-based) of the line.
void place(std::string& l, std::string_view text, std::size_t end) {
  // The text overwrites what stands there. It must be no longer than end, since the unsigned
  // difference would wrap; a heading of 7 characters with end 23 fills columns 17 to 23.
  const std::size_t start = end - text.size();
  if (l.size() < end) l.resize(end, ' ');
  l.replace(start, text.size(), text);
}

void print_line(const std::string& l) {
  mess_buf().set(1, l);
  MESS_PRI(1);
}

std::string letter_line(int letter) { return " REROV version letter : " + lc::letter_text(letter); }

// (I5, " REAL" or " IMAG", mF<w>.6): the OLC number and the values.
std::string value_line(int lc, const char* part, const double* v, int m, int w) {
  // The number and the part name take 10 columns, so the j-th value ends at column 10 + w j. The
  // headings in ELC_PRI are placed to end at the same columns.
  plat::Line l;
  l << plat::I(5, lc) << plat::A(part);
  for (int j = 0; j < m; ++j) l << plat::F(w, 6, v[j]);
  return l.str();
}

}  // namespace

const ElcCoefficients* elc_coefficients(int k) {
  // k must lie in both tables, and the record must point at its own matrix, which ELC_CRE sets
  // last. After ELC_RELEASE the vector is empty, so records that still carry their number give
  // nullptr.
  if (k < 1 || k > static_cast<int>(g_matrices.size()) || k > rerov_table().count()) return nullptr;
  if (rerov_table()(k).coefficients != k) return nullptr;
  const ElcCoefficients& c = g_matrices[static_cast<std::size_t>(k - 1)];
  return c.cols > 0 ? &c : nullptr;
}

void ELC_RELEASE() { std::vector<ElcCoefficients>().swap(g_matrices); }

void REROV_LOR(int b, std::array<double, 6>& out) {
  out.fill(0.0);
  // The identity is range-checked before the row look-up. A row without terms has first below 1
  // and is reported as undefined too.
  const BasRow* row = b >= 1 && b <= basco_largest_id() ? BAS_TAB().row(b) : nullptr;
  if (row == nullptr || row->first < 1)
    lc::stop({lc::free_text(" ***ERROR found in a REROV statement"),
              lc::free_num("    BAS referenced but not defined : ", b)});
  const StatTable<BasTerm>& terms = basco_terms();
  const StatTable<LoresRec>& lores = lores_table();
  for (int t = row->first; t <= row->last; ++t) {
    const BasTerm& term = terms(t);
    if (term.kind() != KIND_OLC)
      lc::stop({lc::free_num(" ***ERROR found for BAS combination : ", b),
                lc::free_text("    only OLC is legal for BAS used in REROV-statements ! ")});
    const int k = LORES_RET(term.number());
    if (k == 0)
      lc::stop({lc::free_num(" ***ERROR found for BAS combination : ", b),
                lc::free_num("    OLC referenced but not found in LORES data : ", term.number())});
    const LoresRec& r = lores(k);
    // Only the real parts are summed below, so a record with imaginary parts cannot be represented
    // here.
    if (r.complex != 0)
      lc::stop({lc::free_num(" ***ERROR found for BAS combination : ", b),
                lc::free_text("    contains wave load, illegal for a REROV comb. ! ")});
    const double f = term.factor();
    // Two OLC terms with factors 1.2 and 0.5 and first components 100 and 40 give out[0] = 120 +
    // 20 = 140.
    for (int c = 0; c < 6; ++c) out[static_cast<std::size_t>(c)] += f * r.re[c];
  }
}

void ELC_CRE() {
  StatTable<RerovRec>& rerov = rerov_table();
  if (rerov.empty())
    lc::stop({" ***ERROR: equilibrium loadcase (ELC) is referenced but no REROV data are found"});
  // m is the size of the equation system; the limit of 6 matches the arrays for resultants and
  // term ranges.
  const int m = std::clamp(lores_components(), 0, 6);
  // With an FE analysis ordered the resultants come from the analysis itself.
  if (NONLI_PROGRAM().is_blank()) {
    if (lores_table().empty())
      lc::stop({" ***ERROR: equilibrium loadcase (ELC) is referenced but no LORES data are found"});
    // One unknown per BAS combination and one equation per reaction component: the counts must
    // agree for the system to be square.
    for (const RerovRec& r : rerov)
      if (r.count != m)
        lc::stop({" ***ERROR found in REROV/LORES data statements :",
                  "    the number of REROV BAS-combinations must equal",
                  "    the number of reaction components given in LORES statements"});
  }
  std::vector<double> a, x;
  sized(a, static_cast<std::size_t>(m * m), "ELC_CRE-1");
  sized(x, static_cast<std::size_t>(m * m), "ELC_CRE-2");
  const OlcList& list = OLC_LIST();
  int waves = 0;
  for (int p = 1; p <= list.count(); ++p) waves += list.wave(p) >= 1 ? 1 : 0;
  const int cols = 2 * (list.count() + waves);
  g_matrices.clear();
  g_matrices.resize(static_cast<std::size_t>(rerov.count()));
  const StatTable<LoresRec>& lores = lores_table();
  for (int k = 1; k <= rerov.count(); ++k) {
    RerovRec& rec = rerov(k);
    ElcCoefficients& mat = g_matrices[static_cast<std::size_t>(k - 1)];
    mat.m = m;
    mat.cols = cols;
    sized(mat.c, static_cast<std::size_t>(m) * static_cast<std::size_t>(cols), "ELC_CRE-3");
    for (int j = 1; j <= m; ++j) {
      const int b = j <= 6 ? rec.bas[j - 1] : 0;
      std::array<double, 6> r{};
      REROV_LOR(b, r);
      // Combination j fills column j of the column-major matrix A, with load component i as the
      // row. The whole matrix is rewritten for every record, so nothing of the previous one
      // remains.
      for (int i = 0; i < m; ++i) a[static_cast<std::size_t>((j - 1) * m + i)] = r[static_cast<std::size_t>(i)];
      // REROV_LOR has stopped the run for an undefined combination, so row is not null here.
      const BasRow* row = BAS_TAB().row(b);
      mat.terms[static_cast<std::size_t>(j - 1)] = {row->first, row->last};
    }
    // x enters the solver as the unit matrix and comes back as the inverse of A, so it must be
    // reset for each record.
    std::fill(x.begin(), x.end(), 0.0);
    for (int i = 0; i < m; ++i) x[static_cast<std::size_t>(i * m + i)] = 1.0;
    int status = 0;
    if (m > 0) MATR_SOLVE_D(m, m, a.data(), x.data(), status);
    if (status < 0)
      lc::stop({" ***ERROR found when calculating ELC-coeffisients : ", "    equation system is singular ! ",
                "    REROV version letter : " + lc::letter_text(rec.letter)});
    for (const LoresRec& r : lores) {
      const int n = r.lc;
      // elc_from at or below 0 takes every OLC; a range 10 to 20 takes 10 and 20 but not 21.
      // Skipped OLCs keep zero coefficients.
      if (n == 0 || !(rec.elc_from <= 0 || (rec.elc_from <= n && n <= rec.elc_to))) continue;
      const int i = list.position(n);
      // i picks the columns written below, so an OLC outside the list must stop here.
      if (i < 1 || n > list.largest())
        lc::stop({" ***ERROR found when calculating ELC-coefficients : ",
                  lc::fixed_num("    LORES is given for OLC : ", 4, n),
                  "    this OLC is not defined by a LOADC stmt. "});
      const bool wave = list.wave(i) >= 1;
      for (int j = 0; j < m; ++j) {
        double cr = 0.0, ci = 0.0;
        for (int l = 0; l < m; ++l) {
          // Row j of the inverse times the resultants, negated, solves A c = -r. With m = 1, a BAS
          // resultant of 2 and an OLC resultant of 10, x is 0.5, cr is 5 and the coefficient is
          // -5.
          const double xjl = x[static_cast<std::size_t>(l * m + j)];
          cr += xjl * r.re[l];
          ci += xjl * r.im[l];
        }
        // 0 - c: a zero coefficient is +0, never -0.
        mat.c[static_cast<std::size_t>((2 * i - 2) * m + j)] = 0.0 - cr;
        mat.c[static_cast<std::size_t>((2 * i - 1) * m + j)] = wave ? 0.0 - ci : 0.0;
      }
    }
    // Set last: elc_coefficients accepts the matrix only from this moment.
    rec.coefficients = k;
  }
}

void ELC_PRI() {
  MessBuf& mb = mess_buf();
  const StatTable<RerovRec>& rerov = rerov_table();
  const StatTable<LoresRec>& lores = lores_table();
  const OlcList& list = OLC_LIST();
  mb.blank(1);
  mb.set(2, "Verification print of ELC coeffisients");
  MESS_PRI(2);
  for (int k = 1; k <= rerov.count(); ++k) {
    const RerovRec& rec = rerov(k);
    const ElcCoefficients* mat = elc_coefficients(k);
    // Without a matrix m is 0, so the loops that use mat are not entered.
    const int m = mat ? mat->m : 0;
    print_line("");
    print_line(letter_line(rec.letter));
    for (const LoresRec& r : lores) {
      std::string head = "  ELC";
      for (int j = 1; j <= m; ++j)
        place(head, (plat::Line() << plat::A("BAS") << plat::I(4, rec.bas[j - 1])).str(),
              static_cast<std::size_t>(16 + 13 * (j - 1) + 7));
      print_line(head);
      const int i = list.position(r.lc);
      double re[6] = {}, im[6] = {};
      for (int j = 1; j <= m && i >= 1; ++j) {
        re[j - 1] = mat->at(j, 2 * i - 1);
        im[j - 1] = mat->at(j, 2 * i);
      }
      print_line(value_line(r.lc, " REAL", re, m, 13));
      if (r.complex != 0) print_line(value_line(r.lc, " IMAG", im, m, 13));
    }
  }
  mb.blank(1);
  mb.blank(2);
  mb.set(3, "Verification print of ELC load resultants :");
  MESS_PRI(3);
  for (int k = 1; k <= rerov.count(); ++k) {
    const RerovRec& rec = rerov(k);
    const ElcCoefficients* mat = elc_coefficients(k);
    const int m = mat ? mat->m : 0;
    // The resultants of the record's combinations.
    std::array<std::array<double, 6>, 6> big{};
    for (int j = 1; j <= m; ++j) REROV_LOR(rec.bas[j - 1], big[static_cast<std::size_t>(j - 1)]);
    print_line("");
    print_line(letter_line(rec.letter));
    std::string head = "  ELC";
    for (int j = 1; j <= m; ++j)
      place(head, "R" + std::to_string(j), static_cast<std::size_t>(20 + 12 * (j - 1) + 2));
    print_line(head);
    for (const LoresRec& r : lores) {
      const int i = list.position(r.lc);
      double re[6], im[6];
      for (int c = 0; c < 6; ++c) {
        re[c] = r.re[c];
        im[c] = r.im[c];
        for (int j = 1; j <= m && i >= 1; ++j) {
          const double rj = big[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c)];
          // Own resultant plus coefficient times BAS resultant: 10 + (-5) 2 = 0 for the numbers in
          // ELC_CRE. An OLC outside the record's range prints its own resultants unchanged.
          re[c] += mat->at(j, 2 * i - 1) * rj;
          im[c] += mat->at(j, 2 * i) * rj;
        }
      }
      print_line(value_line(r.lc, " REAL", re, m, 12));
      if (r.complex != 0) print_line(value_line(r.lc, " IMAG", im, m, 12));
    }
  }
}

}  // namespace ktr
