/*
 * Holds the one FE model and the one element-set table that the whole program shares, and the
 * operations that size, index, search and reset them. Control runs from the outside in: the
 * superelement rows are filled first, fe_size_tables derives the table sizes from them, and after
 * a selection has filled the result cases index_cases builds the maps that find_case searches. The
 * point and vector transformations read the rotation and translation of the current superelement
 * from the same shared model, so their results change with the selection.
 */
#include "program/feresults/fe_model.h"
#include "program/run/run_reset.h"

#include <algorithm>
#include <new>

#include "program/run/messages.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {
FeModel g_model;
ElsetTable g_elsets;

// Run in the upper 32 bits, number in the lower. The casts through 32-bit unsigned keep a negative
// number from spreading its sign into the run half.
std::uint64_t case_key(int run, int number) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(run)) << 32) |
         static_cast<std::uint32_t>(number);
}
}  // namespace

int fe_eltype_code(int kln_type) {
  switch (kln_type) {
    case 20: return 3;    // IHEX
    case 24: return 5;    // FQUS
    case 26: return 8;    // SCTS
    case 27: return -10;  // MCTS
    case 28: return 7;    // SCQS
    case 29: return 9;    // MCQS
    case 30: return 4;    // IPRI
    default: return 0;
  }
}

int fe_code_nodes(int code) {
  static constexpr int nodes[11] = {0, 8, 6, 20, 15, 4, 3, 8, 6, 8, 6};
  // The sign is dropped, so -10 gives the same 6 nodes as 10.
  if (code < 0) code = -code;
  return code <= 10 ? nodes[code] : 0;
}

// A negative row count becomes an empty table, and at() must then not be called, since it does not
// check its indices.
void IntTable::allocate(int rows, int cols, std::string_view label) {
  rows_ = std::max(rows, 0);
  cols_ = std::max(cols, 1);
  v_.clear();
  assign_or_stop(v_, static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_), std::int32_t{0},
                 ALLOC_STATUS_NO_MEMORY, label);
}

void IntTable::zero() { std::fill(v_.begin(), v_.end(), 0); }

// Depends on the identifier as well as the row: a current superelement whose identifier is 0
// counts no cases.
int FeModel::case_count() const {
  return current_id() != 0 ? std::max(supel.at(current, 5), 0) : 0;
}

long long FeModel::total_cases() const {
  long long n = 0;
  for (int r = 1; r <= nsup; ++r) n += std::max(supel.at(r, 5), 0);
  return n;
}

// Must run again whenever the rows of rcas change, as find_case looks only at these maps. The
// count is held to the rows allocated, so a larger number in supel cannot read past the table.
void FeModel::index_cases() {
  by_ialc_.clear();
  by_alc_.clear();
  const int n = std::min(case_count(), rcas.rows());
  by_ialc_.reserve(static_cast<std::size_t>(n));
  by_alc_.reserve(static_cast<std::size_t>(n));
  for (int r = 1; r <= n; ++r) {
    // The first row of a (run, number) pair wins.
    by_ialc_.emplace(case_key(rcas.at(r, 3), rcas.at(r, 4)), r);
    by_alc_.emplace(case_key(rcas.at(r, 3), rcas.at(r, 1)), r);
  }
}

// Column 1 searches by ALC; any other value searches by IAlc.
int FeModel::find_case(int run, int number, int col) const {
  const auto& m = col == 1 ? by_alc_ : by_ialc_;
  const auto it = m.find(case_key(run, number));
  return it == m.end() ? 0 : it->second;
}

const Text<LOADTEXT_LEN>* FeModel::load_text(int alc) const {
  // A binary search, so loadtext has to be kept in ascending order of its numbers.
  const auto it = std::lower_bound(loadtext.begin(), loadtext.end(), alc,
                                   [](const auto& e, int a) { return e.first < a; });
  return it != loadtext.end() && it->first == alc ? &it->second : nullptr;
}

FeModel& fe_model() { return g_model; }
ElsetTable& ABA_ELSET() { return g_elsets; }

// Takes the maximum over all superelements, so the tables fit whichever one is selected later.
// Needs nsup and supel filled; with nsup 0 the tables come out empty.
void fe_size_tables(std::string_view routine) {
  FeModel& m = g_model;
  m.maxel = m.maxnod = m.maxlc = 0;
  for (int r = 1; r <= m.nsup; ++r) {
    m.maxel = std::max(m.maxel, m.supel.at(r, 3));
    m.maxnod = std::max(m.maxnod, m.supel.at(r, 4));
    m.maxlc = std::max(m.maxlc, m.supel.at(r, 5));
  }
  const std::string r(routine);
  m.elem.allocate(m.maxel, FE_ELEM_COLS, r + "-1");
  m.node.allocate(m.maxnod, FE_NODE_COLS, r + "-2");
  m.rcas.allocate(m.maxlc, FE_RCAS_COLS, r + "-3");
  m.rsum.clear();
  m.loadtext.clear();
}

void fe_suptran_identity() { g_model.suptran = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}; }

// Raising the generation tells readers that kept a record that it is out of date.
void fe_model_ini() {
  g_model.nsup = 0;
  g_model.current = 0;
  fe_suptran_identity();
  ++g_model.generation;
}

namespace {
// Component i (0-based) of R^T d: R(1,i) d1 + R(2,i) d2 + R(3,i) d3, each product in double
// precision and the running sum rounded to single precision after each step.
float rt_component(const std::array<double, 12>& t, int i, double d1, double d2, double d3) {
  // The matrix is stored by columns, so three consecutive values from 3i are column i of R, which
  // is row i of its transpose. No inverse is needed for a rotation.
  const double* r = &t[static_cast<std::size_t>(3 * i)];
  float acc = static_cast<float>(r[0] * d1);
  acc = static_cast<float>(static_cast<double>(acc) + r[1] * d2);
  acc = static_cast<float>(static_cast<double>(acc) + r[2] * d3);
  return acc;
}
}  // namespace

std::array<float, 3> fe_point(float x, float y, float z) {
  const std::array<double, 12>& t = g_model.suptran;
  // The translation is taken off in double precision before rotating. With the identity rotation
  // and t = (10, 0, 0), x = 12 becomes 2, whereas fe_vector leaves it at 12.
  const double d1 = static_cast<double>(x) - t[9], d2 = static_cast<double>(y) - t[10],
               d3 = static_cast<double>(z) - t[11];
  return {rt_component(t, 0, d1, d2, d3), rt_component(t, 1, d1, d2, d3), rt_component(t, 2, d1, d2, d3)};
}

std::array<float, 3> fe_vector(float x, float y, float z) {
  const std::array<double, 12>& t = g_model.suptran;
  const double d1 = x, d2 = y, d3 = z;
  return {rt_component(t, 0, d1, d2, d3), rt_component(t, 1, d1, d2, d3), rt_component(t, 2, d1, d2, d3)};
}

namespace {
// Replacing the whole objects also drops the tables and case maps, which fe_model_ini leaves in
// place, and sets the generation back to 0.
const RunReset fe_model_reset_at_run_start([] {
  g_model = FeModel{};
  g_elsets = ElsetTable{};
});
}  // namespace

}  // namespace ktr
