// The FE model tables of the attached result file: every first-level superelement in
// FE_SUPEL, and for the one superelement that is current its elements (FE_ELEM), nodes with
// their connected elements (FE_NODE), result cases (FE_RCAS), load resultants (FE_RSUM),
// load-case texts (LOADTEXT) and transformation to the global system (FE_SUPTRAN); the element
// sets of the last GET_ELSETS (ABA_ELSET, ELSET_NAME).
//
// The attaching routine (RFILE_OPE for a KLN file) sizes them once per attachment; the
// selection (SUPELM_SEL) refills the per-superelement tables. Every reader of FE data compares
// the superelement it needs with the current one and selects only on a change:
//
//   ktr::fe_select(isup);                 // SUPELM_SEL when isup is not current
//   const ktr::FeModel& m = ktr::fe_model();
//   int nsp = m.elem(iel, 4);             // stress points of element iel
//
// Rows and columns count from 1, as the tables' own descriptions do.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "program/run/text.h"

namespace ktr {

inline constexpr int FE_SUPEL_COLS = 8;
inline constexpr int FE_ELEM_COLS = 4;
inline constexpr int FE_NODE_COLS = 19;
inline constexpr int FE_NODE_MAX_ELEMS = 16;   // connected elements listed per node
inline constexpr int FE_RCAS_COLS = 4;
inline constexpr int FE_RSUM_COLS = 16;
inline constexpr int LOADTEXT_LEN = 64;

// FE_ELTYPE: the internal code of a KLN element type (0: none; -10 for MCTS, which is left
// out of FE_ELEM), and the number of nodes of an internal code (0 for none).
int fe_eltype_code(int kln_type);
int fe_code_nodes(int code);

// A dense table of 32-bit integers, rows x cols, both 1-based.
class IntTable {
 public:
  void allocate(int rows, int cols, std::string_view label);   // zero-filled; ALLOC_ERR on failure
  void release() { v_.clear(); v_.shrink_to_fit(); rows_ = 0; }
  void zero();
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::int32_t& at(int r, int c) { return v_[index(r, c)]; }
  std::int32_t at(int r, int c) const { return v_[index(r, c)]; }
  std::int32_t* row(int r) { return &v_[index(r, 1)]; }
  const std::int32_t* row(int r) const { return &v_[index(r, 1)]; }

 private:
  std::size_t index(int r, int c) const {
    return static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(c - 1);
  }
  std::vector<std::int32_t> v_;
  int rows_ = 0, cols_ = 1;
};

struct FeModel {
  // FE_SUPEL, one row per first-level superelement: 1 hierarchy reference, 2 identifier
  // (1000 x type + index), 3 elements, 4 nodes, 5 result cases, 6 BNBCD records, 7 element
  // sets, 8 largest set size seen.
  IntTable supel;
  int nsup = 0;        // rows in use (the FE_SUPEL count)
  int current = 0;     // row of the current superelement; 0 when none
  int maxel = 0, maxnod = 0, maxlc = 0;

  IntTable elem;       // FE_ELEM: MAXEL x 4 (external number, code, nodes, stress points)
  IntTable node;       // FE_NODE: MAXNOD x 19 (external number, boundary flag, count, elements)
  IntTable rcas;       // FE_RCAS: MAXLC x 4 (ALC, complex flag, run, IAlc)
  std::vector<double> rsum;   // FE_RSUM: MAXLC x 16, row-major

  // LOADTEXT of the current superelement: the 64-character text of each analysis load-case
  // number its result cases use, ordered by number (a sparse table: numbers come from the
  // file and are not bounded by the number of cases).
  std::vector<std::pair<int, Text<LOADTEXT_LEN>>> loadtext;

  // FE_SUPTRAN: 3 x 4 column by column (rotation R in 1..9, translation t in 10..12).
  std::array<double, 12> suptran{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

  // Raised by every selection, open and close: readers that keep a record between calls
  // (ELMSTR) compare it with the value they saw.
  std::uint64_t generation = 0;

  int sup(int row, int col) const { return supel.at(row, col); }
  int elem_at(int e, int c) const { return elem.at(e, c); }
  int node_at(int n, int c) const { return node.at(n, c); }
  int rcas_at(int r, int c) const { return rcas.at(r, c); }
  double& rsum_at(int r, int c) {
    return rsum[static_cast<std::size_t>(r - 1) * FE_RSUM_COLS + static_cast<std::size_t>(c - 1)];
  }
  double rsum_at(int r, int c) const {
    return rsum[static_cast<std::size_t>(r - 1) * FE_RSUM_COLS + static_cast<std::size_t>(c - 1)];
  }
  // The identifier of the current superelement, 0 when none.
  int current_id() const { return current > 0 && current <= nsup ? supel.at(current, 2) : 0; }
  // Result cases of the current superelement (column 5, 0 when negative), and of them all.
  int case_count() const;
  long long total_cases() const;

  // The first result-case row of the current superelement with run `run` whose column `col`
  // (4: IAlc, 1: ALC) equals `number`; 0 when none. An index built at each selection.
  int find_case(int run, int number, int col) const;
  void index_cases();

  // LOADTEXT of one analysis load-case number; nullptr when the current superelement has none.
  const Text<LOADTEXT_LEN>* load_text(int alc) const;

 private:
  std::unordered_map<std::uint64_t, int> by_ialc_, by_alc_;
};

FeModel& fe_model();

// Back to no superelement: the FE_SUPEL count and the current superelement 0, FE_SUPTRAN the
// identity (the "INI" of RFILE and ABAFI). The tables stay allocated.
void fe_model_ini();
// MAXEL, MAXNOD and MAXLC from the FE_SUPEL rows in use, and FE_ELEM, FE_NODE and FE_RCAS
// allocated for them (labels "<routine>-1" to "-3"); FE_RSUM and LOADTEXT emptied.
void fe_size_tables(std::string_view routine);
// Sets FE_SUPTRAN to the identity rotation with zero translation.
void fe_suptran_identity();

// FE_SUPTRAN applied: a point p read from the file as R^T (p - t), a vector v as R^T v, each
// component summed in double precision and rounded to single precision after each product.
std::array<float, 3> fe_point(float x, float y, float z);
std::array<float, 3> fe_vector(float x, float y, float z);

// ABA_ELSET and ELSET_NAME: the element sets of one superelement as GET_ELSETS (and the ABAQUS
// set reader) leave them: per set the internal element numbers of its members in the order
// stored (what the dense table of the sets holds before its zeros), and the set's name.
struct ElsetTable {
  int sets = 0;                        // number of sets (1 for the default set)
  int capacity = 0;                    // members of the largest set
  std::vector<std::int32_t> members;   // every set's members, set after set
  std::vector<std::size_t> start;      // set s begins at start[s - 1]; start[sets] is the end
  std::vector<Text<30>> names;         // one per set; empty for the default set
  int superelement = 0;                // whose sets these are (0: none read)
  std::uint64_t generation = 0;        // FeModel::generation when they were read

  int count(int set) const {
    return set >= 1 && set <= sets ? static_cast<int>(start[static_cast<std::size_t>(set)] - start[static_cast<std::size_t>(set - 1)]) : 0;
  }
  // Member `row` (1-based) of a set; 0 beyond its members, as in the dense table.
  std::int32_t at(int row, int set) const {
    return row >= 1 && row <= count(set) ? members[start[static_cast<std::size_t>(set - 1)] + static_cast<std::size_t>(row - 1)] : 0;
  }
  void clear() {
    sets = capacity = superelement = 0;
    members.clear();
    start.assign(1, 0);
    names.clear();
  }
};
ElsetTable& ABA_ELSET();

}  // namespace ktr
