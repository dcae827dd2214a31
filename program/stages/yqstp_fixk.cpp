// YQSTP_FIXK: the couplings of the fixed equations moved from kA into FIXC.
//
// The entries of a fixed equation's column lie in the rows above it. Searching every row for
// them costs n searches per fixed equation; instead the entries of the fixed columns are
// indexed in one pass over the pattern, once per stage (the pattern and the supports do not
// change inside a stage), and every run walks the index. FIXC is sized by the pattern: the
// stored positions in the rows and columns of the fixed equations, which bound what a run
// can move.
#include <array>
#include <cstdint>
#include <new>
#include <vector>

#include "program/run/messages.h"
#include "program/run/stat_table.h"
#include "program/solver/eqsys.h"
#include "program/stages/stage_messages.h"
#include "program/stages/stage_solutions.h"
#include "program/femodel/stage_tables.h"

namespace ktr {

namespace {

struct FixedDof {
  int64_t eq;
  int32_t s;       // support degree of freedom, 3(r - 1) + d
  int32_t slot;    // the equation's column list
};

struct FixkIndex {
  int64_t n = -1, stored = -1;
  std::vector<FixedDof> fixed;
  std::vector<int64_t> start;   // column list of slot c: entries start[c] .. start[c + 1) - 1
  std::vector<int32_t> rows;
  std::vector<int64_t> pos;
};
FixkIndex& fixk_index() {
  static FixkIndex x;
  return x;
}

// The fixed degrees of freedom in the order of the support records.
std::vector<FixedDof> fixed_list() {
  const EqSystem& q = EQ_SYS();
  const std::vector<int32_t>& snod = SNOD_STP();
  std::vector<FixedDof> f;
  for (int r = 1; r <= q.records(); ++r) {
    const int node = q.bnbcd(r, 1);
    const int w = node >= 1 && static_cast<std::size_t>(node) <= snod.size() ? snod[static_cast<std::size_t>(node - 1)] : 0;
    if (w <= 0) continue;
    for (int d = 1; d <= 3; ++d)
      if (q.bnbcd(r, 2 + d) > 0) f.push_back({3LL * (w - 1) + d, 3 * (r - 1) + d, -1});
  }
  return f;
}

bool same_fixed(const std::vector<FixedDof>& a, const std::vector<FixedDof>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].eq != b[i].eq || a[i].s != b[i].s) return false;
  return true;
}

void build(FixkIndex& x, std::vector<FixedDof> fixed) {
  const EqSystem& q = EQ_SYS();
  const int64_t n = q.NEQ;
  try {
    std::vector<int32_t> slot(static_cast<std::size_t>(n) + 1, -1);
    int32_t slots = 0;
    for (FixedDof& f : fixed) {
      if (f.eq < 1 || f.eq > n) stage_stop({" ***ERROR met in subr. YQSTP_FIXK: fixed equation outside the stage system"});
      int32_t& s = slot[static_cast<std::size_t>(f.eq)];
      if (s < 0) s = slots++;
      f.slot = s;
    }
    x.start.assign(static_cast<std::size_t>(slots) + 1, 0);
    for (int64_t i = 1; i <= n; ++i)
      for (int64_t p = q.iA[static_cast<std::size_t>(i - 1)]; p < q.iA[static_cast<std::size_t>(i)]; ++p) {
        const int64_t c = q.jA[static_cast<std::size_t>(p - 1)];
        if (c > i && c <= n && slot[static_cast<std::size_t>(c)] >= 0) ++x.start[static_cast<std::size_t>(slot[static_cast<std::size_t>(c)]) + 1];
      }
    for (int32_t c = 0; c < slots; ++c) x.start[static_cast<std::size_t>(c) + 1] += x.start[static_cast<std::size_t>(c)];
    x.rows.assign(static_cast<std::size_t>(x.start.back()), 0);
    x.pos.assign(static_cast<std::size_t>(x.start.back()), 0);
    std::vector<int64_t> at(x.start.begin(), x.start.end() - 1);
    for (int64_t i = 1; i <= n; ++i)
      for (int64_t p = q.iA[static_cast<std::size_t>(i - 1)]; p < q.iA[static_cast<std::size_t>(i)]; ++p) {
        const int64_t c = q.jA[static_cast<std::size_t>(p - 1)];
        if (c <= i || c > n) continue;
        const int32_t s = slot[static_cast<std::size_t>(c)];
        if (s < 0) continue;
        const int64_t t = at[static_cast<std::size_t>(s)]++;
        x.rows[static_cast<std::size_t>(t)] = static_cast<int32_t>(i);
        x.pos[static_cast<std::size_t>(t)] = p;
      }
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "YQSTP_PoT");
  }
  x.fixed = std::move(fixed);
  x.n = n;
  x.stored = n > 0 ? q.iA[static_cast<std::size_t>(n)] - 1 : 0;
}

// The index for the system and supports in hand.
const FixkIndex& current_index() {
  FixkIndex& x = fixk_index();
  const EqSystem& q = EQ_SYS();
  const int64_t stored = q.NEQ > 0 ? q.iA[static_cast<std::size_t>(q.NEQ)] - 1 : 0;
  std::vector<FixedDof> fixed = fixed_list();
  if (x.n != q.NEQ || x.stored != stored || !same_fixed(x.fixed, fixed)) build(x, std::move(fixed));
  return x;
}

}  // namespace

void fixk_prepare() {
  fixk_index() = {};
  const FixkIndex& x = current_index();
  const EqSystem& q = EQ_SYS();
  int64_t bound = 0;
  for (const FixedDof& f : x.fixed)
    bound += (x.start[static_cast<std::size_t>(f.slot) + 1] - x.start[static_cast<std::size_t>(f.slot)]) +
             (q.iA[static_cast<std::size_t>(f.eq)] - q.iA[static_cast<std::size_t>(f.eq - 1)] - 1);
  alloc_or_stop(EQ_SYS().FIXC, static_cast<std::size_t>(bound), 1, 1, "YQSTP_PoT");
  EQ_SYS().NFIXC = 0;
}

void YQSTP_FIXK() {
  const FixkIndex& x = current_index();
  EqSystem& q = EQ_SYS();
  // The list is sized for the pattern by the stage routines; a lone call sizes it here.
  int64_t room = static_cast<int64_t>(q.FIXC.size());
  q.NFIXC = 0;
  auto move = [&](int64_t other, int32_t s, int64_t p) {
    double& v = q.kA[static_cast<std::size_t>(p - 1)];
    if (v == 0.0) return;   // a value that is not a number is moved too
    if (q.NFIXC >= room) {
      try {
        q.FIXC.resize(static_cast<std::size_t>(room) * 2 + 16);
      } catch (const std::bad_alloc&) {
        ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "YQSTP_PoT");
      }
      room = static_cast<int64_t>(q.FIXC.size());
    }
    q.FIXC[static_cast<std::size_t>(q.NFIXC++)] = FixcEntry{static_cast<int32_t>(other), s, p, v};
    v = 0.0;
  };
  for (const FixedDof& f : x.fixed) {
    for (int64_t t = x.start[static_cast<std::size_t>(f.slot)]; t < x.start[static_cast<std::size_t>(f.slot) + 1]; ++t)
      move(x.rows[static_cast<std::size_t>(t)], f.s, x.pos[static_cast<std::size_t>(t)]);
    for (int64_t p = q.iA[static_cast<std::size_t>(f.eq - 1)] + 1; p < q.iA[static_cast<std::size_t>(f.eq)]; ++p)
      move(q.jA[static_cast<std::size_t>(p - 1)], f.s, p);
  }
}

}  // namespace ktr
