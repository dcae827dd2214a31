// The element readers of the KLN file: ELMNOD, ELMSTR, ELMDEF, ELMSTT, ELMTHI, ELMMAT.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/edit.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_io.h"
#include "program/feresults/kln_readers.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

// The GRES73 failure of a reader: its header, the element (and load case), the superelement,
// the data group and Drevel's text (or `why` for a record that was read but cannot be used).
[[noreturn]] void reader_stop(std::string_view routine, std::string_view group, int iel, int isup, int status,
                              std::string_view why = {}, int case_row = 0) {
  MessBuf& mb = mess_buf();
  int k = 2;
  mb.set(k++, "***ERROR detected in subr. ", routine);
  if (case_row > 0) mb.set(k++, label_int("   loadcase number : ", 6, case_row));
  mb.set(k++, label_int("   element number  : ", 6, iel));
  mb.set(k++, label_int("   superelement ID : ", 6, isup));
  mb.set(k++, "   Message from GRES73, IDGR = " + std::string(group) + " : ");
  // Callers that give their own reason pass status 0, which is not looked up.
  if (why.empty())
    mb.set(k, kln::rinf(status));
  else
    mb.set(k, why);
  ERROR_STOP(k);
}

// An element number that is no row of the element table.
void check_element(std::string_view routine, std::string_view group, int iel, int isup) {
  // The table is that of the selected superelement, so callers run kln_select first.
  if (iel < 1 || iel > fe_model().elem.rows())
    reader_stop(routine, group, iel, isup, 0, "   element number outside the element table of the superelement");
}

// ELMSTR and ELMDEF: the value record and its description, kept for the next stress point of
// the same element and result case (a section integrates every point of an element in turn).
struct ResultReader {
  ResultReader(std::string_view r, std::string_view v, std::string_view d, int col, bool line)
      : routine(r), values(v), description(d), column(col), case_line(line) {}
  // These are views, not copies: the texts given to the constructor must outlive the reader, as
  // the literals of g_stress and g_strain do.
  std::string_view routine, values, description;
  int column;   // FE_RCAS column the load-case number is matched with (4 IAlc, 1 ALC)
  bool case_line;
  // Generation, result-case row and element number under which value was read. The all-ones
  // generation marks the kept record as unusable.
  std::uint64_t generation = ~std::uint64_t{0};
  int row = 0, elem = 0, nrow = 0, ncomp = 0;
  kln::Record value, descr;
  // The description record read last: the value records of a result case name one and the same.
  std::uint64_t descr_generation = ~std::uint64_t{0};
  int descr_sup = 0, descr_key = 0;
  // The last result-case search: run, load-case number and the row found.
  std::uint64_t case_generation = ~std::uint64_t{0};
  int case_run = 0, case_number = 0, case_row = 0;

  void read(int run, int lc, int isup, int iel, int isp, int& nrow_out, std::array<float, 12>& out);
};

// Finds the result-case row, reads the value record and its description unless they are the kept
// ones, and then spreads the values of point isp over out by component code. The first row of
// values goes to out[0..5], the second to out[6..11].
void ResultReader::read(int run, int lc, int isup, int iel, int isp, int& nrow_out, std::array<float, 12>& out) {
  MessBuf& mb = mess_buf();
  nrow_out = 0;
  // Components that the description does not name stay zero.
  out.fill(0.0f);
  kln_select(isup);
  const FeModel& m = fe_model();
  const auto head = [this] { return " ***ERROR detected in subr. " + std::string(routine) + " "; };
  if (iel < 1 || iel > m.elem.rows()) {
    mb.set(2, head());
    mb.set(3, label_list("    illegal element No.  : ", iel));
    mb.set(4, "    probably program error, contact responsible ! ");
    ERROR_STOP(4);
  }
  // The case number is |lc|; the one int without a positive twin names no case at all.
  const bool no_number = lc == std::numeric_limits<int>::min();
  const int number = no_number ? 0 : lc < 0 ? -lc : lc;
  if (case_generation != m.generation || case_run != run || case_number != number) {
    case_row = m.find_case(run, number, column);
    case_generation = m.generation;
    case_run = run;
    case_number = number;
  }
  // Without a usable number the row is forced to 0, so the stop below is taken even if the search
  // for case 0 found a row.
  const int r = no_number ? 0 : case_row;
  if (r == 0) {
    mb.set(2, head());
    mb.set(3, label_list("    could not find analysis load case : ", no_number ? lc : number));
    mb.set(4, "    please check the LOADC statements ! ");
    ERROR_STOP(4);
  }
  // Column 4 of the element table is the element's number of stress points. It bounds isp here and
  // enters the length check of the record below.
  const int nsp = m.elem.at(iel, 4);
  if (isp < 1 || isp > nsp) {
    mb.set(2, head());
    mb.set(3, label_list("    stress point No is given to : ", isp));
    mb.set(4, label_list("    allowed range is :  1 -", nsp));
    mb.set(5, "    please contact program responsible ");
    ERROR_STOP(5);
  }
  if (generation != m.generation || row != r || elem != iel) {
    // The mark is cleared before the read and set again only after the last check, so a record
    // that failed part way is never taken for a kept one.
    generation = ~std::uint64_t{0};
    int st = kln::gres(values, {r, iel}, value);
    if (st != 0) reader_stop(routine, values, iel, isup, st, {}, case_line ? r : 0);
    // The rows of a value per stress point: the case's count of extra rows, one more; a damaged
    // count (negative, or the largest int) leaves none, which the field check below refuses.
    const int extra_rows = m.rcas.at(r, 2);
    nrow = extra_rows < 0 || extra_rows == std::numeric_limits<int>::max() ? 0 : extra_rows + 1;
    // Word 5 of the value record is the key of its description record.
    const int key = value.word_i(5);
    if (descr_generation != m.generation || descr_sup != m.current_id() || descr_key != key) {
      descr_generation = ~std::uint64_t{0};
      st = kln::gres(description, {key}, descr);
      if (st != 0) reader_stop(routine, description, iel, isup, st);
      descr_generation = m.generation;
      descr_sup = m.current_id();
      descr_key = key;
    }
    ncomp = descr.word_i(3);
    // Word 1 gives the record's length in words: five leading words, then one value for each
    // point, row and component. Four points, two rows and six components need 4 * 2 * 6 + 5 = 53.
    // Together with the comparison with the words read, this keeps the indexing at the end of the
    // routine inside the record. The product is formed in long long so that damaged counts do not
    // wrap.
    const long long nfield = value.word_i(1);
    if (nrow < 1 || nfield != static_cast<long long>(nsp) * nrow * std::max(ncomp, 0) + 5 ||
        nfield > value.words()) {
      mb.set(2, head());
      mb.set(3, label_list("    element number  : ", iel));
      mb.set(4, label_list("    superelement ID : ", isup));
      mb.set(5, label_list("    NFIELD check failed, NFIELD = ", nfield));
      mb.set(6, "    please contact program responsible ");
      ERROR_STOP(6);
    }
    // The component codes are words 4 to 3 + ncomp of the description.
    if (3LL + ncomp > descr.words())
      reader_stop(routine, description, iel, isup, 0, "   the component codes reach past the end of the record");
    generation = m.generation;
    row = r;
    elem = iel;
  }
  nrow_out = nrow;
  if (ncomp < 1) return;
  // Values run by stress point, then component, then row, from word 6 on. With ncomp = 6 and nrow
  // = 2, point 2 starts at word 18, and its third component has its two rows in words 22 and 23.
  const int base = 6 + (isp - 1) * ncomp * nrow;
  for (int j = 1; j <= ncomp; ++j) {
    const int c = descr.word_i(3 + j);
    // Codes outside 1 to 6 have no place in out and are passed over.
    if (c < 1 || c > 6) continue;
    const int at = base + (j - 1) * nrow;
    out[static_cast<std::size_t>(c - 1)] = value.word(at);
    // Only the first two rows are handed out, even when nrow reports more.
    if (nrow >= 2) out[static_cast<std::size_t>(c + 5)] = value.word(at + 1);
  }
}

// Stresses match the load-case number with column 4 of FE_RCAS and strains with column 1. Only the
// stress reader names the case row in its read failure.
ResultReader g_stress{"ELMSTR", "RVSTRESS", "RDSTRESS", 4, true};
ResultReader g_strain{"ELMDEF", "RVSTRAIN", "RDSTRAIN", 1, false};

}  // namespace

// Type and node count come from the element table, the node numbers from the GELMNT1 record, where
// they start at word 6. The numbers are internal ones, as NODCOR takes them.
void kln_element_nodes(int isup, int iel, int& type, int& nnod, std::span<int> nodes) {
  kln_select(isup);
  check_element("ELMNOD", "GELMNT1", iel, isup);
  // The record read last, kept for the element's next look-up (the walk over a shell asks for
  // an element's nodes several times in a row).
  static kln::Record rec;
  static std::uint64_t rec_generation = ~std::uint64_t{0};
  static int rec_sup = 0, rec_iel = 0;
  const FeModel& m = fe_model();
  // All three parts of the key are needed: element numbers repeat between superelements, and the
  // generation changes when the file is opened or closed.
  if (rec_generation != m.generation || rec_sup != m.current_id() || rec_iel != iel) {
    rec_generation = ~std::uint64_t{0};
    const int st = kln::gres("GELMNT1", {iel}, rec);
    if (st != 0) reader_stop("ELMNOD", "GELMNT1", iel, m.current_id(), st);
    rec_generation = m.generation;
    rec_sup = m.current_id();
    rec_iel = iel;
  }
  type = m.elem.at(iel, 2);
  // The count is cut to the room in the caller's span, so nnod may come back smaller than the
  // table's value.
  nnod = std::clamp(m.elem.at(iel, 3), 0, static_cast<int>(nodes.size()));
  if (rec.words() < 5 + nnod)
    reader_stop("ELMNOD", "GELMNT1", iel, m.current_id(), 0, "   the record is shorter than the element's nodes");
  for (int k = 1; k <= nnod; ++k) nodes[static_cast<std::size_t>(k - 1)] = rec.word_i(5 + k);
}

void ELMNOD(int isup, int iel, int& type, int& nnod, std::span<int> nodes, std::span<float> xyz) {
  kln_element_nodes(isup, iel, type, nnod, nodes);
  // The count is cut again to the nodes whose three coordinates fit into xyz.
  nnod = std::min<int>(nnod, static_cast<int>(xyz.size() / 3));
  for (int k = 0; k < nnod; ++k) {
    std::array<float, 3> p{};
    NODCOR(isup, nodes[static_cast<std::size_t>(k)], p);
    std::copy(p.begin(), p.end(), xyz.begin() + 3 * k);
  }
}

void ELMSTR(int run, int lc, int isup, int iel, int isp, int& nrow, std::array<float, 12>& out) {
  g_stress.read(run, lc, isup, iel, isp, nrow, out);
}

// Point p fills the twelve values from out[12 * (p - 1)], laid out as ELMSTR gives them. An
// element without stress points gives an empty out.
void ELMSTR_ALL(int run, int lc, int isup, int iel, int& nsp, int& nrow, std::vector<float>& out) {
  kln_select(isup);
  check_element("ELMSTR", "RVSTRESS", iel, isup);
  nsp = fe_model().elem.at(iel, 4);
  out.assign(12u * static_cast<std::size_t>(std::max(nsp, 0)), 0.0f);
  std::array<float, 12> v{};
  // The first point reads the record; the others take it from the reader's copy.
  for (int p = 1; p <= nsp; ++p) {
    g_stress.read(run, lc, isup, iel, p, nrow, v);
    std::copy(v.begin(), v.end(), out.begin() + 12 * (p - 1));
  }
}

void ELMDEF(int run, int lc, int isup, int iel, int isp, int& nrow, std::array<float, 12>& out) {
  g_strain.read(run, lc, isup, iel, isp, nrow, out);
}

// Gives the coordinates of stress point isp and its axes as nine numbers, or those of all points
// when isp is zero or negative. The point entries have no fixed length, so they must be walked to
// the end even for a single point: the axis blocks begin where they stop.
void ELMSTT(int isup, int iel, int isp, int& nsp, int& nax, std::vector<float>& xyz, std::vector<float>& axes) {
  kln_select(isup);
  check_element("ELMSTT", "RDPOINTS", iel, isup);
  static kln::Record rec;
  rec.clear();
  const int st = kln::gres("RDPOINTS", {1, iel}, rec);
  if (st != 0) reader_stop("ELMSTT", "RDPOINTS", iel, isup, st);
  nsp = rec.word_i(6);
  nax = rec.word_i(8);
  // Word 7 packs three counts as decimal digit pairs, and their product is the number of entries:
  // 20304 gives 2 * 3 * 4 = 24.
  const long long code = rec.word_i(7);
  const long long a = code / 10000, b = (code % 10000) / 100, d = code % 100;
  const long long entries = code % 10000 < 100 ? 0 : a * b * d;
  auto too_short = [&] {
    reader_stop("ELMSTT", "RDPOINTS", iel, isup, 0, "   the point entries reach past the end of the record");
  };
  static std::vector<float> kept;
  kept.clear();
  int pos = 10;
  for (long long e = 0; e < entries; ++e) {
    if (pos > rec.words()) too_short();
    const int number = rec.word_i(pos);
    // An entry without a point is a single word. A used one is four words, the point's number and
    // three coordinates, so the step differs.
    if (number <= 0) {
      ++pos;
      continue;
    }
    if (pos + 3 > rec.words()) too_short();
    if (isp <= 0 || number == isp) {
      const std::array<float, 3> p = fe_point(rec.word(pos + 1), rec.word(pos + 2), rec.word(pos + 3));
      kept.insert(kept.end(), p.begin(), p.end());
    }
    pos += 4;
  }
  // When no entry matches, xyz keeps what the caller had in it.
  if (!kept.empty()) xyz.assign(kept.begin(), kept.end());
  // Without axis blocks the unit matrix is given.
  if (nax < 1) {
    axes.assign({1, 0, 0, 0, 1, 0, 0, 0, 1});
    return;
  }
  // Each block is nine words. If the blocks start at word 40, point 3 has its own at 40 + 18 = 58.
  // A single block serves every point.
  long long first = pos, words = 9;
  if (isp > 0 && nax > 1) first += 9LL * (isp - 1);
  if (isp <= 0) words = 9LL * nax;
  // Checked before the resize, so a damaged nax cannot ask for a huge array.
  if (first < 1 || first + words - 1 > rec.words())
    reader_stop("ELMSTT", "RDPOINTS", iel, isup, 0, "   the axis blocks reach past the end of the record");
  axes.resize(static_cast<std::size_t>(words));
  for (long long k = 0; k < words; ++k) axes[static_cast<std::size_t>(k)] = rec.word(static_cast<int>(first + k));
}

// Fills all eight values, either with one thickness for the whole element or with one for each of
// eight references.
void ELMTHI(int isup, int iel, std::array<float, 8>& thick) {
  kln_select(isup);
  check_element("ELMTHI", "GELREF1", iel, isup);
  static kln::Record rec, th;
  int st = kln::gres("GELREF1", {iel}, rec);
  if (st != 0) reader_stop("ELMTHI", "GELREF1", iel, isup, st);
  // The sign of word 10 selects the case: positive is the GELTH key of the whole element, negative
  // means that the keys stand in words 14 to 21, and zero is refused.
  const int g = rec.word_n(10);
  MessBuf& mb = mess_buf();
  auto gelth = [&](int key) {
    const int s = kln::gres("GELTH", {key}, th);
    if (s != 0) {
      mb.set(2, "***ERROR detected in subr. ELMTHI");
      mb.set(3, label_int("   element number  : ", 6, iel));
      mb.set(4, label_int("   superelement ID : ", 6, isup));
      mb.set(5, label_int("   GELTH id.No.    : ", 6, key));
      mb.set(6, "   Message from GRES73, IDGR = GELTH : ");
      mb.set(7, kln::rinf(s));
      ERROR_STOP(7);
    }
    // The thickness is word 3 of the GELTH record.
    return th.word(3);
  };
  if (g == 0) {
    mb.set(2, "***ERROR detected in subr. ELMTHI");
    mb.set(3, label_int("   element number  : ", 6, iel));
    mb.set(4, label_int("   superelement ID : ", 6, isup));
    mb.set(5, "   GEONO/OPT in GELREF1 = 0 ");
    ERROR_STOP(5);
  }
  if (g > 0) {
    thick.fill(gelth(g));
    return;
  }
  if (rec.words() < 21)
    reader_stop("ELMTHI", "GELREF1", iel, isup, 0, "   the record holds no geometry references of the nodes");
  int keys[8];
  for (int k = 0; k < 8; ++k) keys[k] = rec.word_n(14 + k);
  for (int k = 0; k < 8; ++k) thick[static_cast<std::size_t>(k)] = gelth(keys[k]);
}

// Takes two look-ups: word 3 of the element's GELREF1 record is the key of the MISOSEL record that
// holds the material number and constants.
void ELMMAT(int isup, int iel, int& mat, double& young, double& poisson) {
  kln_select(isup);
  check_element("ELMMAT", "GELREF1/MISOSEL", iel, isup);
  static kln::Record rec;
  int st = kln::gres("GELREF1", {iel}, rec);
  // The key is taken from rec before the call overwrites it. st then belongs to whichever read
  // failed, so the message names both groups.
  if (st == 0) st = kln::gres("MISOSEL", {rec.word_i(3)}, rec);
  if (st != 0) reader_stop("ELMMAT", "GELREF1/MISOSEL", iel, isup, st);
  mat = rec.word_i(2);
  young = rec.word(3);
  poisson = rec.word(4);
}

}  // namespace ktr
