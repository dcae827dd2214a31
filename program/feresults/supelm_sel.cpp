// SUPELM_SEL: one superelement of the KLN file into the FE model tables.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_io.h"
#include "program/feresults/rfile.h"
#include "program/feresults/lores.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

[[noreturn]] void supelm_sel_not_found(int isup) {
  const FeModel& m = fe_model();
  MessBuf& mb = mess_buf();
  mb.set(1, "      Available superelements :");
  MESS_PRI(1);
  for (int r = 1; r <= m.nsup; ++r) {
    mb.set(1, (plat::Line() << plat::X(6) << plat::I(7, m.supel.at(r, 2))).str());
    MESS_PRI(1);
  }
  mb.set(2, "***ERROR found in subr. SUPELM");
  mb.set(3, label_int("         superelement not found : ", 6, isup));
  ERROR_STOP(3);
}

[[noreturn]] void superelement_stop(int isup, std::initializer_list<std::string_view> after) {
  MessBuf& mb = mess_buf();
  int k = 1;
  for (std::string_view l : after) {
    ++k;
    if (k == 2)
      mb.set(k, label_int(l, 6, isup));
    else
      mb.set(k, l);
  }
  ERROR_STOP(k);
}

std::string number_text(std::string_view text, long long v) {
  return (plat::Line() << plat::A(text) << plat::I(0, v)).str();
}

// An element as its GELMNT1 record gives it.
struct ElementRead {
  // The word count is kept so that fill_elements can refuse a record too short for the nodes of
  // its element type.
  int external = 0, internal = 0, type = 0, words = 0;
  std::array<float, 21> nodes{};   // words 6 to 25 of the record
};

// The records are read into memory once, because element_kinds has to see them all before
// fill_elements can decide which elements to list at the nodes. Entry j - 1 holds record j;
// fill_elements counts on this when it names a record in a stop.
void read_elements(int isup, int nel, std::vector<ElementRead>& out) {
  kln::Record rec;
  out.resize(static_cast<std::size_t>(nel));
  for (int j = 1; j <= nel; ++j) {
    if (kln::gres("GELMNT1", {j}, rec) != 0)
      superelement_stop(isup, {"***ERROR found in superelement:        ", "   call to GRES73 failed ",
                               "   please contact program responsible  "});
    ElementRead& e = out[static_cast<std::size_t>(j - 1)];
    e.external = rec.word_n(2);
    e.internal = rec.word_n(3);
    e.type = rec.word_n(4);
    e.words = rec.words();
    for (int q = 0; q < 20; ++q) e.nodes[static_cast<std::size_t>(q)] = rec.word(6 + q);
  }
}

// RFILE_TYP from the element kinds of the superelement.
void element_kinds(int isup, const std::vector<ElementRead>& elems) {
  RfileData& d = rfile_data();
  MessBuf& mb = mess_buf();
  int shells = 0, solids = 0;
  for (const ElementRead& e : elems) {
    // The 6-node shells (SCTS, MCTS) are shells as the 8-node ones are: a model of
    // triangles alone is a shell model.
    if (e.type == 26 || e.type == 27 || e.type == 28 || e.type == 29) ++shells;
    // The 15-node prisms (IPRI) are solids as the hexahedra are: a model of prisms alone is
    // a solid model.
    if (e.type == 20 || e.type == 30) ++solids;
  }
  if (shells == 0 && solids == 0) {
    mb.set(2, "***WARNING: ");
    mb.set(3, label_int("   no relevant element types found in superelement ", 6, isup));
    MESS_PRI(3);
    ++run_info().warnings;
  }
  // One kind alone sets the type whatever RFILE TYP= said: 40 shells and no solids give SHE even
  // after TYP=SOL. With both kinds present, the type already set decides.
  if (shells > 0 && solids == 0) {
    d.typ = "SHE ";
  } else if (solids > 0 && shells == 0) {
    d.typ = "SOL ";
  } else if (d.typ.is_blank()) {
    superelement_stop(isup, {"***ERROR found in superelement:               ",
                             "   both shell- and solid-elements were found, ",
                             "   but no RFILE TYP=SHE or TYP=SOL was given  ",
                             "   please give RFILE TYP=SHE or TYP=SOL       "});
  }
}

// Writes the element rows by internal number and lists the elements of the model's type at their
// nodes. It needs RFILE_TYP from element_kinds, and a zeroed node table, because the lists are
// appended to the counts found there.
void fill_elements(int isup, const std::vector<ElementRead>& elems) {
  FeModel& m = fe_model();
  const RfileData& d = rfile_data();
  const bool shell = d.typ == "SHE", solid = d.typ == "SOL";
  // The nodes of element e list it; false when a node's list is full (prisms only: they come
  // after the other elements and never stop the run).
  auto list_nodes = [&](const ElementRead& e, int key, int n, bool prism) {
    // The nodes start at word 6, so n nodes need 5 + n words: 8 nodes need 13.
    if (e.words < 5 + n)
      kln::record_stop("GRES73", "GELMNT1", number_text("    record too short for its nodes, words : ", e.words), {key});
    bool all = true;
    for (int q = 0; q < n; ++q) {
      const double v = std::nearbyint(static_cast<double>(e.nodes[static_cast<std::size_t>(q)]));
      // Written as a negated range test so that a NaN, which fails both comparisons, is refused
      // too. The clamp in the message keeps the conversion to an integer defined for huge values.
      if (!(v >= 1 && v <= m.maxnod))
        kln::record_stop("GRES73", "GELMNT1", number_text("    internal node number outside the node table : ",
                                                          std::isnan(v) ? 0LL : static_cast<long long>(std::clamp(v, -1e15, 1e15))),
                         {key});
      std::int32_t* nr = m.node.row(static_cast<int>(v));
      // The count is also the offset of the next free place: with c = 2 the element goes to nr[5]
      // and the count becomes 3.
      const int c = nr[2];
      if (c == FE_NODE_MAX_ELEMS) {
        if (prism) {
          // A prism passes over the full node and goes on with its other nodes, so it may end up
          // listed at some of them.
          all = false;
          continue;
        }
        MessBuf& mb = mess_buf();
        mb.set(2, label_int("***ERROR found in superelement :        ", 6, isup));
        mb.set(3, label_int("   too many elements at one node, max = ", 6, FE_NODE_MAX_ELEMS));
        mb.set(4, label_int("   for element number :                 ", 6, e.external));
        mb.set(5, "   please contact program responsible   ");
        ERROR_STOP(5);
      }
      nr[2] = c + 1;
      nr[3 + c] = e.internal;
    }
    return all;
  };
  for (std::size_t j = 0; j < elems.size(); ++j) {
    const ElementRead& e = elems[j];
    const int code = fe_eltype_code(e.type);
    // An element type without a positive code gets no row; its row keeps the zeros set by
    // SUPELM_SEL.
    if (code <= 0) continue;
    const int key = static_cast<int>(j) + 1;
    if (e.internal < 1 || e.internal > m.maxel)
      kln::record_stop("GRES73", "GELMNT1", number_text("    internal element number outside the element table : ", e.internal),
                       {key});
    const int n = fe_code_nodes(code);
    std::int32_t* row = m.elem.row(e.internal);
    row[0] = e.external;
    row[1] = code;
    row[2] = n;
    // Column 4 is cleared here and filled by result_points, which therefore has to run later.
    row[3] = 0;
    // The row is written for all known types, but node lists take code 7 in a shell model and
    // codes 1 and 3 in a solid one. Code 4 waits for the second pass.
    if (!((shell && code == 7) || (solid && (code == 1 || code == 3)))) continue;
    list_nodes(e, key, n, false);
  }
  // The 15-node prisms of a solid model too, so that a prism section finds the prisms stacked
  // over it (SHSEC NE=); after the other elements, whose lists stay as they were.
  if (!solid) return;
  // Counts prisms, not nodes: a prism left out at three full nodes adds one.
  int unlisted = 0;
  for (std::size_t j = 0; j < elems.size(); ++j) {
    const ElementRead& e = elems[j];
    const int code = fe_eltype_code(e.type);
    if (code != 4) continue;
    if (!list_nodes(e, static_cast<int>(j) + 1, fe_code_nodes(code), true)) ++unlisted;
  }
  if (unlisted > 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, label_int("***WARNING: 15-node prisms not listed at every node, superelement ", 6, isup));
    mb.set(3, label_int("   a node holds the most elements listed, max = ", 6, FE_NODE_MAX_ELEMS));
    mb.set(4, label_int("   prisms not listed at all their nodes :       ", 6, unlisted));
    mb.set(5, "   sections of these prisms may not stack with SHSEC NE=");
    MESS_PRI(5);
    ++run_info().warnings;
  }
}

// Keeps in column 8 of the superelement's row the size of its largest set; column 7 gives the
// number of sets.
void set_sizes(int row) {
  FeModel& m = fe_model();
  std::vector<float> rec;
  for (int s = 1; s <= m.supel.at(row, 7); ++s) {
    long long size = 0;
    for (int k = 1;; ++k) {
      // A set may span several records, numbered by k, and the first read that fails ends it. Five
      // words of each record are not members: records of 1005 and 205 words give 1000 + 200 =
      // 1200.
      if (kln::gres_whole("GSETMEMB", {s, k, 2}, rec, kln_state().file_words) != 0) break;
      size += std::max<long long>(static_cast<long long>(rec.size()) - 5, 0);
    }
    m.supel.at(row, 8) = static_cast<std::int32_t>(std::max<long long>(m.supel.at(row, 8), std::min<long long>(size, INT32_MAX)));
  }
}

void result_points(int nel) {
  FeModel& m = fe_model();
  kln::Record rec;
  for (int j = 1; j <= nel; ++j) {
    const int st = kln::gres("RDPOINTS", {1, j}, rec);
    if (st == 0) {
      m.elem.at(j, 4) = rec.word_i(6);
    } else if (st == 7306) {
      // This status leaves the element without a value and goes on to the next; the two below end
      // the whole loop, and others stop the run.
      continue;
    } else if (st == 7305 || st == 7309) {
      break;
    } else {
      kln::read_stop("GRES73", "RDPOINTS", st, {1, j});
    }
  }
}

void nodes(int nnod) {
  FeModel& m = fe_model();
  kln::Record rec;
  for (int n = 1; n <= nnod; ++n) {
    const int st = kln::gres("GNODE", {n}, rec);
    if (st != 0) kln::read_stop("GRES73", "GNODE", st, {n});
    m.node.at(n, 1) = rec.word_i(2);
  }
}

constexpr std::string_view kIcaltyText[10] = {
    "",
    "    ICALTY = 1, Free harmonic response analysis (eigenvalues) is not supported",
    "    ICALTY = 2, Forced linear harmonic response analysis, frequency domain is not supported",
    "    ICALTY = 3, Forced linear arbitrary response analysis, time domain is not supported",
    "    ICALTY = 4, Static non-linear analysis, time domain is not supported",
    "    ICALTY = 5, Forced non-linear arbitrary response analysis, time domain is not supported",
    "",
    "    ICALTY = 7, Forced linear frequency response analysis, periodic non-harmonic loads is not supported",
    "    ICALTY = 8, Axis-symmetric analysis with non-axis-symmetric loads is not supported",
    "    ICALTY = 9, Linear buckling analysis is not supported"};

// Fills one row of the case table for each RDRESREF record. load_texts and load_resultants read
// these rows, so this runs before them.
void result_cases(int nlc) {
  FeModel& m = fe_model();
  RfileData& d = rfile_data();
  MessBuf& mb = mess_buf();
  kln::Record rec;
  for (int r = 1; r <= nlc; ++r) {
    const int st = kln::gres("RDRESREF", {r}, rec);
    if (st != 0) kln::read_stop("GRES73", "RDRESREF", st, {r});
    int v[8];
    for (int k = 1; k <= 7; ++k) v[k] = rec.word_n(k);
    const int numtyp = v[7];
    // Words 1 to 7 are fixed and each reference takes three more: NUMTYP = 2 needs 13 words. The
    // long long product cannot overflow on a corrupt count.
    if (numtyp < 0 || 7 + 3LL * numtyp > rec.words())
      kln::record_stop("GRES73", "RDRESREF", number_text("    reference triples past the end of the record, NUMTYP = ", numtyp),
                       {r});
    if (r == 1 && d.rdresr_print == 1)
      print_text({"", " RDRESREF data:",
                  "    RCAS    NFIE    IRES     RUN   IERES  ICALTY COMPLEX  NUMTYP  IREFTY   IDREF  REFDAT"});
    const int icalty = v[5];
    if (icalty != 0 && icalty != 6) {
      mb.set(2, " ***ERROR found on reading KLN file.");
      mb.set(3, "    Unsupported analysis type found:");
      // A type outside 1 to 9 has no text and leaves this line blank.
      mb.set(4, icalty >= 1 && icalty <= 9 ? kIcaltyText[icalty] : "");
      ERROR_STOP(4);
    }
    std::int32_t* row = m.rcas.row(r);
    // The load case number is IERES unless a reference triple of type 2 follows; the first such
    // triple replaces it with its IDREF. The triples 2, 15, 0 and 2, 16, 0 give load case 15.
    row[0] = v[4];
    row[1] = v[6];
    row[2] = v[3];
    row[3] = v[2];
    for (int t = 0; t < numtyp; ++t)
      if (rec.word_n(8 + 3 * t) == 2) {
        row[0] = rec.word_n(9 + 3 * t);
        break;
      }
    if (d.rdresr_print == 1) {
      plat::Line l;
      l << plat::I(8, r);
      for (int k = 1; k <= 7; ++k) l << plat::I(8, v[k]);
      // The first triple shares the line of its case. The others get lines of their own, indented
      // by 64 to pass the eight columns of width 8 before IREFTY.
      for (int k = 8; k <= 10 && numtyp >= 1; ++k) l << plat::I(8, rec.word_n(k));
      mb.set(1, l.str());
      MESS_PRI(1);
      for (int t = 1; t < numtyp; ++t) {
        plat::Line e;
        e << plat::X(64);
        for (int k = 0; k < 3; ++k) e << plat::I(8, rec.word_n(8 + 3 * t + k));
        mb.set(1, e.str());
        MESS_PRI(1);
      }
    }
  }
  // The print request is used up by a selection that has cases; with none it stays for the next
  // one.
  if (nlc >= 1) d.rdresr_print = 0;
  m.index_cases();
}

Text<LOADTEXT_LEN> llc_text(int n) {
  plat::Line l;
  l << plat::A("LLC");
  if (n >= 0 && n <= 99999)
    l << plat::I(5, n, 5);
  else
    l << plat::I(0, n);
  return Text<LOADTEXT_LEN>(l.str());
}

// Builds one text per load case number, in ascending order, however many result cases share the
// number. Numbers below 1 get none.
void load_texts(int nlc) {
  FeModel& m = fe_model();
  std::vector<int> numbers;
  m.loadtext.clear();
  try {
    numbers.reserve(static_cast<std::size_t>(nlc));
    for (int r = 1; r <= nlc; ++r)
      if (m.rcas.at(r, 1) >= 1) numbers.push_back(m.rcas.at(r, 1));
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    // Room for all texts is reserved inside the try, so the appends below need no new storage for
    // the vector itself.
    m.loadtext.reserve(numbers.size());
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "SUPELM_LOADTEXT");
  }
  kln::TextRecord t;
  for (int n : numbers) {
    // The record is reused, so the name and lines of the previous load case are cleared first.
    t.name.clear();
    t.lines.clear();
    if (kln::gtxt("TDLOAD", n, 4, t) == 0)
      m.loadtext.emplace_back(n, Text<LOADTEXT_LEN>(trimmed(t.name)));
    else
      m.loadtext.emplace_back(n, llc_text(n));
  }
}

// Stores the load sums of the cases in kN and kNm. The factors turn the model's units into N and
// mm: with kN and m, a force of 5 becomes 5 * 1000 * 0.001 = 5 and a moment of 5 becomes 5 * 1000
// * 0.000001 * 1000 = 5.
void load_resultants(int nlc) {
  FeModel& m = fe_model();
  const RfileData& d = rfile_data();
  const KlnState& k = kln_state();
  kln::Record rec, second;
  const double ff = d.force_factor, lf = d.length_factor;
  // The record number runs apart from the case number, since a complex case can take two records.
  // With version 8, the cases real, complex, real use records 1, 2 with 3, and 4.
  int q = 1;
  for (int r = 1; r <= nlc; ++r) {
    int st = kln::gres("RSUMLOAD", {q}, rec);
    if (st != 0) {
      // A load case of the model whose results the file does not hold: name it and the file.
      MessBuf& mb = mess_buf();
      mb.set(2, " ***ERROR : load case " + std::to_string(m.rcas.at(r, 1)) +
                    " of the model has no results on the KLN-file : " + std::string(trimmed(d.kln_file.raw())));
      mb.set(3, "    its load resultants (IDGR = RSUMLOAD, record " + std::to_string(q) + ") : " + kln::rinf(st));
      ERROR_STOP(3);
    }
    const int len = rec.word_n(1);
    if ((len != 9 && len != 15) || rec.words() < len)
      kln::record_stop("GRES73", "RSUMLOAD", number_text("    record length must be 9 or 15 words, found : ", len), {q});
    double re[6] = {0}, im[6] = {0};
    const bool complex = len == 15;
    if (!complex) {
      for (int c = 0; c < 6; ++c) re[c] = rec.word(4 + c);
      q += 1;
    } else {
      // Real and imaginary parts alternate from word 4 on: component 0 is in words 4 and 5,
      // component 5 in words 14 and 15.
      for (int c = 0; c < 6; ++c) {
        re[c] = rec.word(4 + 2 * c);
        im[c] = rec.word(5 + 2 * c);
      }
      q += 1;
      if (k.solver_version == 8) {
        // Quonda 8 stores the imaginary parts in a record of their own.
        if (kln::gres("RSUMLOAD", {q}, second) != 0 || second.words() < 15) {
          print_text({"", " ***Warning: read of load-resultants from KLN-file failed",
                      "             known error for Quonda8 merged KLN-file",
                      "             please remove any LORES-statments if present"});
          ++run_info().warnings;
          // The cases stored so far stay in the table, and the run goes on without the LORES
          // statements counted up to here.
          LORES_COUNT_CLEAR();
          return;
        }
        for (int c = 0; c < 6; ++c) im[c] = second.word(5 + 2 * c);
        q += 1;
      }
    }
    m.rsum_at(r, 1) = m.rcas.at(r, 1);
    m.rsum_at(r, 2) = complex ? 1.0 : 0.0;
    m.rsum_at(r, 3) = m.rcas.at(r, 3);
    m.rsum_at(r, 4) = m.rcas.at(r, 4);
    for (int c = 0; c < 3; ++c) {
      m.rsum_at(r, 5 + c) = re[c] * ff * 0.001;
      m.rsum_at(r, 8 + c) = re[3 + c] * ff * 0.000001 * lf;
      // A real case clears the imaginary columns, so none of an earlier selection remains.
      m.rsum_at(r, 11 + c) = im[c] * ff * 0.001;
      m.rsum_at(r, 14 + c) = im[3 + c] * ff * 0.000001 * lf;
    }
  }
}

// Marks in column 2 of the node table the nodes with boundary code 4 in at least one degree of
// freedom. The records are read in file order, so sfir has to come before the first grec.
void boundary_codes(int nbc) {
  FeModel& m = fe_model();
  int st = kln::sfir("BNBCD");
  if (st != 0) kln::read_stop("SFIR73", "BNBCD", st, {});
  kln::Record rec;
  for (int i = 1; i <= nbc; ++i) {
    st = kln::grec("BNBCD", rec);
    if (st != 0) kln::read_stop("GREC73", "BNBCD", st, {i});
    const int node = rec.word_i(2), dof = rec.word_i(3);
    if (node < 1 || node > m.maxnod)
      kln::record_stop("GREC73", "BNBCD", number_text("    internal node number outside the node table : ", node), {i});
    if (dof < 0 || 3LL + dof > rec.words())
      kln::record_stop("GREC73", "BNBCD", number_text("    degrees of freedom past the end of the record : ", dof), {i});
    // The codes follow from word 4, one per degree of freedom: six of them fill words 4 to 9. The
    // mark is never cleared here; SUPELM_SEL zeroes the table beforehand.
    for (int w = 4; w <= 3 + dof; ++w)
      if (rec.word(w) == 4.0f) m.node.at(node, 2) = 1;
  }
}

void transformation() {
  FeModel& m = fe_model();
  kln::Record rec;
  const int st = kln::gres("RSUPTRAN", {1}, rec);
  // With a single superelement this status is accepted, and the transformation stays as it was.
  if (st == 7309 && m.nsup == 1) return;
  if (st != 0) kln::read_stop("GRES73", "RSUPTRAN", st, {1});
  if (rec.words() < 17)
    kln::record_stop("GRES73", "RSUPTRAN", number_text("    record too short for a transformation, words : ", rec.words()), {1});
  // The words come in groups of four from word 3, and the fourth of each group (6, 10, 14) is
  // skipped.
  static constexpr int words[12] = {3, 4, 5, 7, 8, 9, 11, 12, 13, 15, 16, 17};
  for (int i = 0; i < 12; ++i) m.suptran[static_cast<std::size_t>(i)] = rec.word(words[i]);
}

}  // namespace

// Looks up the superelement, makes it current on the KLN file and refills the model tables from
// it. The tables are zeroed first, so no node list or mark of an earlier selection remains.
void SUPELM_SEL(int isup) {
  FeModel& m = fe_model();
  if (m.nsup <= 0) return;
  m.elem.zero();
  m.node.zero();
  int k = 0;
  for (int r = 1; r <= m.nsup && k == 0; ++r)
    if (m.supel.at(r, 2) == isup) k = r;
  if (k == 0) supelm_sel_not_found(isup);
  m.current = k;
  ++m.generation;
  const int ref = m.supel.at(k, 1);
  // The reads below take their records from the superelement selected here, so this has to come
  // first.
  const int st = kln::csel(ref);
  if (st != 0) {
    MessBuf& mb = mess_buf();
    mb.set(2, (plat::Line() << plat::A(" ***ERROR from CSEL73, IHREF =") << plat::X(1) << plat::I(6, ref)).str());
    mb.set(3, kln::rinf(st));
    ERROR_STOP(3);
  }
  const int nel = m.supel.at(k, 3), nnod = m.supel.at(k, 4), nlc = std::max(m.supel.at(k, 5), 0);

  // Static, so its storage is reused by the next selection; read_elements resizes it and
  // overwrites the entries.
  static std::vector<ElementRead> elems;
  read_elements(isup, nel, elems);
  element_kinds(isup, elems);
  fill_elements(isup, elems);
  set_sizes(k);
  result_points(nel);
  nodes(nnod);
  print_text({""});
  result_cases(nlc);
  load_texts(nlc);
  int own_rsum = 0;
  kln::gnrc("RSUMLOAD", own_rsum);
  // Load sums are read only if the file has them and the selected superelement has records of its
  // own.
  if (kln_state().rsum_count > 0 && own_rsum > 0) load_resultants(nlc);
  if (m.supel.at(k, 6) > 0) boundary_codes(m.supel.at(k, 6));
  transformation();
}

// Reads the file just when another superelement, or none yet, is current; asking twice for the
// same number costs nothing.
void kln_select(int isup) {
  const FeModel& m = fe_model();
  if (m.current == 0 || m.current_id() != isup) SUPELM_SEL(isup);
}

}  // namespace ktr
