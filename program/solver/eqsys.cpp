// YQSOL_PRE, SPMAT_POS, FIXC_APPLY and SPMAT_SOL.
//
// The connected-node lists are gathered node by node from a node-to-element index (each
// element record read once), checked against the 1000-entry limit in the order the element
// loop would meet it, sorted and written to CNODE.NLI once each; the pattern is filled from
// them. The FIXC entries above the diagonal come from one pass over the rows instead of a
// search of every row above each fixed DOF: the same entries in the same order.
#include "program/solver/eqsys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include <sys/mman.h>

#include "platform/edit.h"
#include "platform/sparse_spd.h"
#include "platform/threads.h"
#include "program/elements/ipri.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"
#include "program/common/nonli_data.h"
#include "program/femodel/found_ebear.h"
#include "program/solver/foundation.h"
#include "program/femodel/nli_records.h"
#include "program/run/dense_solvers.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"

namespace ktr {

void eq_sys_reset() {
  spmat_analysis_wait();   // an analysis ahead reads the pattern
  EQ_SYS() = EqSystem{};
  spmat_release();
}

void advise_large_pages(void* p, std::size_t bytes) {
  constexpr std::uintptr_t page = std::uintptr_t{2} << 20;
  if (bytes < 4 * page) return;
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t first = (at + page - 1) & ~(page - 1), last = (at + bytes) & ~(page - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

SpmatStats& spmat_stats() {
  static SpmatStats s;
  return s;
}

namespace {

const std::string& pre_label() {
  static const std::string s = subr_label("YQSOL_PRE");
  return s;
}

[[noreturn]] void limit_stop(bool through_element, int external) {
  MessBuf& mb = mess_buf();
  if (through_element) {
    mb.set(2, (plat::Line() << plat::A("***ERROR: found too many connected nodes, limit= ")
                            << plat::I(4, MAX_CONNECTED)).str());
  } else {
    mb.set(2, (plat::Line() << plat::A("***ERROR: found too many connected SUPERnodes, limit= ")
                            << plat::I(4, MAX_CONNECTED)).str());
  }
  mb.set(3, "   to do: increase the limit, new program version necessary ");
  mb.set(4, through_element ? "      or: change the element model" : "      or: change the M-file model");
  mb.set(5, "          contact program responsible if necessary ");
  if (!through_element) ERROR_STOP(5);
  mb.set(6, (plat::Line() << plat::A("   Error occured for element number=") << plat::I(8, external)).str());
  ERROR_STOP(6);
}

// A node number outside the model on a scratch-file record.
[[noreturn]] void bad_node_stop(std::string_view file, long long rec, int node, int nnod) {
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. YQSOL_PRE: node No. ") << plat::I(8, node)
                          << plat::A(" outside 1 -") << plat::I(8, nnod)).str());
  mb.set(3, (plat::Line() << plat::A("    ") << plat::A(file) << plat::A(" record No. ") << plat::I(8, rec)).str());
  ERROR_STOP(3);
}

int element_nodes(int type) { return type == 30 ? 15 : 20; }

// The sorted connected-node lists of every node (CSR) and their write to CNODE.NLI.
struct Lists {
  std::vector<int64_t> ptr;   // NNOD + 1
  std::vector<int32_t> node;
};

Lists connected_lists(const YqModel& m) {
  const int nnod = m.NNOD, nelm = m.NELM;
  // Element nodes, and the node-to-element index (elements ascending per node).
  std::vector<int32_t> enodes(static_cast<size_t>(20) * static_cast<size_t>(nelm), 0);
  std::vector<int32_t> ecount(static_cast<size_t>(nelm), 0), eext(static_cast<size_t>(nelm), 0);
  std::vector<int64_t> nptr(static_cast<size_t>(nnod) + 1, 0);
  GelmtRec r;
  for (int j = 1; j <= nelm; ++j) {
    nli_read(NLI_GELMT, j, r, pre_label());
    const int cnt = element_nodes(r.i(3));
    ecount[static_cast<size_t>(j - 1)] = cnt;
    eext[static_cast<size_t>(j - 1)] = r.i(1);
    for (int a = 0; a < cnt; ++a) {
      const int k = r.i(5 + a);
      if (k < 1 || k > nnod) bad_node_stop("file GELMT.NLI", j, k, nnod);
      enodes[static_cast<size_t>(20 * (j - 1) + a)] = k;
      ++nptr[static_cast<size_t>(k)];
    }
    // A prism numbered clockwise or degenerate would turn every integral over it.
    if (r.i(3) == 30) {
      int words[24];
      std::memcpy(words, r.b.data(), sizeof words);
      IPRI_DETJ_CHE(words);
    }
  }
  for (int k = 1; k <= nnod; ++k) nptr[static_cast<size_t>(k)] += nptr[static_cast<size_t>(k - 1)];
  std::vector<int32_t> nel(static_cast<size_t>(nptr[static_cast<size_t>(nnod)]));
  {
    std::vector<int64_t> fill(nptr.begin(), nptr.end() - 1);
    for (int j = 1; j <= nelm; ++j)
      for (int a = 0; a < ecount[static_cast<size_t>(j - 1)]; ++a) {
        const int k = enodes[static_cast<size_t>(20 * (j - 1) + a)];
        // A node twice in one element is listed once.
        const int64_t at = fill[static_cast<size_t>(k - 1)];
        if (at > nptr[static_cast<size_t>(k - 1)] && nel[static_cast<size_t>(at - 1)] == j) continue;
        nel[static_cast<size_t>(at)] = j;
        ++fill[static_cast<size_t>(k - 1)];
      }
    // Node k's elements are nel[nptr[k-1] .. ends[k-1]).
    const std::vector<int64_t> ends(fill);
    Lists out;
    out.ptr.assign(static_cast<size_t>(nnod) + 1, 0);
    // Superelements holding each node.
    std::vector<std::vector<int32_t>> node_supels;
    if (m.NSUP() > 0) {
      node_supels.resize(static_cast<size_t>(nnod));
      for (int s = 1; s <= m.NSUP(); ++s)
        for (int32_t k : m.SUPEL[static_cast<size_t>(s - 1)].nodes) {
          if (k < 1 || k > nnod) bad_node_stop("superelement", s, k, nnod);
          auto& v = node_supels[static_cast<size_t>(k - 1)];
          if (v.empty() || v.back() != s) v.push_back(s);
        }
    }
    std::vector<int32_t> mark(static_cast<size_t>(nnod) + 1, 0);
    std::vector<int32_t> list;
    list.reserve(MAX_CONNECTED);
    // The first overflow in the element loop's order: element, node position, kind.
    long long worst_key = -1;
    bool worst_elem = true;
    int worst_ext = 0;
    auto overflow = [&](int j, int pos, bool through_element) {
      const long long key = static_cast<long long>(j) * 64 + pos * 2 + (through_element ? 0 : 1);
      if (worst_key < 0 || key < worst_key) {
        worst_key = key;
        worst_elem = through_element;
        worst_ext = eext[static_cast<size_t>(j - 1)];
      }
    };
    EqSystem& q = EQ_SYS();
    for (int k = 1; k <= nnod; ++k) {
      list.clear();
      bool over = false;
      auto add = [&](int e) {
        if (e < k || mark[static_cast<size_t>(e)] == k) return true;
        if (static_cast<int>(list.size()) == MAX_CONNECTED) return false;
        mark[static_cast<size_t>(e)] = k;
        list.push_back(e);
        return true;
      };
      for (int64_t t = nptr[static_cast<size_t>(k - 1)]; t < ends[static_cast<size_t>(k - 1)] && !over; ++t) {
        const int j = nel[static_cast<size_t>(t)];
        const int32_t* en = &enodes[static_cast<size_t>(20 * (j - 1))];
        const int cnt = ecount[static_cast<size_t>(j - 1)];
        int pos = 0;
        while (en[pos] != k) ++pos;
        for (int b = 0; b < cnt && !over; ++b)
          if (!add(en[b])) {
            overflow(j, pos, true);
            over = true;
          }
        if (!node_supels.empty())
          for (int32_t s : node_supels[static_cast<size_t>(k - 1)]) {
            if (over) break;
            for (int32_t e : m.SUPEL[static_cast<size_t>(s - 1)].nodes)
              if (!add(e)) {
                overflow(j, pos, false);
                over = true;
                break;
              }
          }
      }
      std::sort(list.begin(), list.end());
      q.nnJ[static_cast<size_t>(k - 1)] = static_cast<int32_t>(list.size());
      out.ptr[static_cast<size_t>(k)] = out.ptr[static_cast<size_t>(k - 1)] + static_cast<int64_t>(list.size());
      out.node.insert(out.node.end(), list.begin(), list.end());
    }
    if (worst_key >= 0) limit_stop(worst_elem, worst_ext);
    return out;
  }
}

void write_lists(const Lists& l, int nnod) {
  EqSystem& q = EQ_SYS();
  for (int k = 1; k <= nnod; ++k) {
    std::fill(q.nC.begin(), q.nC.end(), 0);
    const int64_t a = l.ptr[static_cast<size_t>(k - 1)], b = l.ptr[static_cast<size_t>(k)];
    for (int64_t t = a; t < b; ++t) q.nC[static_cast<size_t>(t - a)] = l.node[static_cast<size_t>(t)];
    CNODE_STO(k);
  }
}

}  // namespace

std::vector<int64_t> fixed_dofs() {
  const EqSystem& q = EQ_SYS();
  std::vector<int64_t> out;
  for (int i = 1; i <= q.records(); ++i) {
    if (q.bnbcd(i, 6) == 0) continue;
    const int k = q.bnbcd(i, 1);
    for (int d = 1; d <= 3; ++d)
      if (q.bnbcd(i, 2 + d) >= 1) out.push_back(3LL * (k - 1) + d);
  }
  return out;
}

int64_t integration_dof_bound() {
  const YqModel& m = YQ_MODEL();
  return 24LL * m.N20 + 18LL * m.N15;
}

void YQSOL_PRE() {
  YqModel& m = YQ_MODEL();
  EqSystem& q = EQ_SYS();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " Start ZOZOZU_PRE");
  MESS_PRI(2);

  const int nnod = m.NNOD;
  alloc_or_stop(q.nC, CNODE_WORDS, 1, 1, "YQSOL_PRE,nC");
  OAOPEN(NLI_CNODE, "CNODE.NLI", "UNFORMATTED", "SCRATCH", CNODE_WORDS, pre_label());
  alloc_or_stop(q.NODOF, static_cast<size_t>(nnod), 1, 1, "YQSOL_PRE,NODOF");
  std::fill(q.NODOF.begin(), q.NODOF.end(), 3);
  alloc_or_stop(q.NPOS, static_cast<size_t>(nnod), 1, 1, "YQSOL_PRE,NPOS");
  alloc_or_stop(q.soN, CNODE_WORDS, 1, 1, "YQSOL_PRE,soN");
  alloc_or_stop(q.nnJ, static_cast<size_t>(nnod), 1, 1, "YQSOL_PRE,nnJ");

  Lists lists = connected_lists(m);
  write_lists(lists, nnod);

  if (!q.bnbcd_made) {
    alloc_or_stop(q.BNBCD, BNBCD_WORDS, static_cast<size_t>(m.NBC), 1, "YQSOL_PRE,BNBCD");
    BnbcdRec r;
    for (int i = 1; i <= m.NBC; ++i) {
      nli_read(NLI_BNBCD, i, r, pre_label());
      for (int w = 1; w <= BNBCD_WORDS; ++w) q.BNBCD[static_cast<size_t>(BNBCD_WORDS * (i - 1) + w - 1)] = r.i(w);
      q.BNBCD[static_cast<size_t>(BNBCD_WORDS * (i - 1) + 5)] = 1;
      const int k = r.i(1);
      if (k < 1 || k > nnod) bad_node_stop("file BNBCD.NLI", i, k, nnod);
    }
    q.bnbcd_made = true;
  }

  q.NNZ = 0;
  for (int k = 1; k <= nnod; ++k) {
    const int n = q.nnJ[static_cast<size_t>(k - 1)];
    q.NNZ += 6 + 9LL * (n > 1 ? n - 1 : 0);
  }
  for (int k = 1; k <= nnod; ++k) q.NPOS[static_cast<size_t>(k - 1)] = 3 * (k - 1);
  q.NEQ = nnod > 0 ? q.NPOS[static_cast<size_t>(nnod - 1)] + q.NODOF[static_cast<size_t>(nnod - 1)] : 0;

  alloc_or_stop(q.iA, static_cast<size_t>(q.NEQ) + 1, 1, 1, "YQSOL_PRE,iA");
  alloc_or_stop(q.jA, static_cast<size_t>(q.NNZ), 1, 1, "YQSOL_PRE,jA");
  alloc_or_stop(q.kA, static_cast<size_t>(q.NNZ), 1, 1, "YQSOL_PRE,kA");
  {
    int64_t g = 0, r0 = 0;
    for (int k = 1; k <= nnod; ++k) {
      const int64_t a = lists.ptr[static_cast<size_t>(k - 1)], b = lists.ptr[static_cast<size_t>(k)];
      const int64_t base = q.NPOS[static_cast<size_t>(k - 1)];
      for (int d = 1; d <= 3; ++d) {
        q.iA[static_cast<size_t>(r0 + d - 1)] = g + 1;
        for (int c = d; c <= 3; ++c) q.jA[static_cast<size_t>(g++)] = base + c;
        for (int64_t t = a + 1; t < b; ++t) {
          const int64_t nb = q.NPOS[static_cast<size_t>(lists.node[static_cast<size_t>(t)] - 1)];
          for (int c = 1; c <= 3; ++c) q.jA[static_cast<size_t>(g++)] = nb + c;
        }
      }
      r0 += 3;
    }
    if (q.NEQ > 0) q.iA[static_cast<size_t>(q.NEQ)] = q.iA[static_cast<size_t>(q.NEQ - 1)] + 1;
  }
  lists = Lists{};

  for (int s = 1; s <= m.NSUP(); ++s) {
    const SupelRec& se = m.SUPEL[static_cast<size_t>(s - 1)];
    if (se.offset + se.ns > NLC()) {
      mb.set(2, " ***ERROR met in subr. YQSOL_PRE: ");
      mb.set(3, "          M-file loadcase No. exceeds that of T-file ");
      ERROR_STOP(3);
    }
  }

  const size_t neq = static_cast<size_t>(q.NEQ);
  alloc_or_stop(q.LLOA, neq, 1, 1, "YQSOL_PRE,LLOA");
  alloc_or_stop(q.DLOA, neq, 1, 1, "YQSOL_PRE,DLOA");
  alloc_or_stop(q.DDIS, neq, 1, 1, "YQSOL_PRE,DDIS");
  alloc_or_stop(q.LDIS, neq, 1, 1, "YQSOL_PRE,LDIS");
  alloc_or_stop(q.WLOA, neq, 1, 1, "YQSOL_PRE,WLOA");

  if (FOUND_COUNT() >= 1) FOUND_CRE();

  // FIXC: the entries of each fixed DOF's column above the diagonal (ascending rows), then
  // those of its row right of the diagonal.
  const std::vector<int64_t> fixed = fixed_dofs();
  std::vector<int32_t> slot(neq + 1, 0);
  int nslots = 0;
  for (int64_t d : fixed)
    if (slot[static_cast<size_t>(d)] == 0) slot[static_cast<size_t>(d)] = ++nslots;
  std::vector<int64_t> cptr(static_cast<size_t>(nslots) + 2, 0);
  for (int64_t l = 1; l <= q.NEQ; ++l)
    for (int64_t p = q.iA[static_cast<size_t>(l - 1)] + 1; p < q.iA[static_cast<size_t>(l)]; ++p)
      if (int s = slot[static_cast<size_t>(q.jA[static_cast<size_t>(p - 1)])]) ++cptr[static_cast<size_t>(s) + 1];
  for (int s = 1; s <= nslots + 1; ++s) cptr[static_cast<size_t>(s)] += cptr[static_cast<size_t>(s - 1)];
  std::vector<int64_t> crow(static_cast<size_t>(cptr[static_cast<size_t>(nslots) + 1]));
  std::vector<int64_t> cpos(crow.size());
  {
    std::vector<int64_t> at(cptr.begin(), cptr.end());
    for (int64_t l = 1; l <= q.NEQ; ++l)
      for (int64_t p = q.iA[static_cast<size_t>(l - 1)] + 1; p < q.iA[static_cast<size_t>(l)]; ++p)
        if (int s = slot[static_cast<size_t>(q.jA[static_cast<size_t>(p - 1)])]) {
          const int64_t t = at[static_cast<size_t>(s)]++;
          crow[static_cast<size_t>(t)] = l;
          cpos[static_cast<size_t>(t)] = p;
        }
  }
  size_t total = 0;
  for (int64_t d : fixed) {
    const int s = slot[static_cast<size_t>(d)];
    total += static_cast<size_t>(cptr[static_cast<size_t>(s) + 1] - cptr[static_cast<size_t>(s)]);
    total += static_cast<size_t>(q.iA[static_cast<size_t>(d)] - q.iA[static_cast<size_t>(d - 1)] - 1);
  }
  alloc_or_stop(q.FIXC, total, 1, 1, "YQSOL_PRE-FIXC");
  q.NFIXC = 0;
  q.NFIXD = 0;
  for (int64_t d : fixed) {
    ++q.NFIXD;
    const int s = slot[static_cast<size_t>(d)];
    for (int64_t t = cptr[static_cast<size_t>(s)]; t < cptr[static_cast<size_t>(s) + 1]; ++t)
      q.FIXC[static_cast<size_t>(q.NFIXC++)] =
          FixcEntry{static_cast<int32_t>(crow[static_cast<size_t>(t)]), q.NFIXD, cpos[static_cast<size_t>(t)], 0.0};
    for (int64_t p = q.iA[static_cast<size_t>(d - 1)] + 1; p < q.iA[static_cast<size_t>(d)]; ++p)
      q.FIXC[static_cast<size_t>(q.NFIXC++)] =
          FixcEntry{static_cast<int32_t>(q.jA[static_cast<size_t>(p - 1)]), q.NFIXD, p, 0.0};
  }

  // Rank check of the reduced integration.
  const int64_t free_dofs = q.NEQ - q.NFIXD;
  const long long held = integration_dof_bound();
  if (free_dofs <= held) return;
  if (free_dofs >= 81LL * m.N20 + 24LL * m.N15) {
    mb.set(2, " ***ERROR: Rank of K-matrix is too small");
    mb.set(3, "           contact program responsible if necessary ");
    ERROR_STOP(3);
  }
  mb.set(2, " ***ERROR: the current structural model involves a need for 3*3*3 ");
  mb.set(3, "           element integration points which is not implemented");
  mb.set(4, "           contact program responsible if necessary ");
  // What was counted, and the way out: the reduced integration holds 24 free degrees of
  // freedom a twenty-node element and 18 a fifteen-node prism.
  mb.set(5, "    free degrees of freedom: " + std::to_string(free_dofs) + ", more than the " + std::to_string(held) +
                " that the elements' 2*2*2 integration holds (24 per twenty-node element: " + std::to_string(m.N20) +
                ", 18 per fifteen-node prism: " + std::to_string(m.N15) + ")");
  mb.set(6, "    give the model more elements across its width or its depth: a strip one element wide has too few for its free degrees of freedom");
  int n = 6;
  if (const KeptStatement k = kept_statement(NONLI_PROGRAM_PLACE()); !k.place.empty()) {
    mb.set(++n, "    " + k.text);
    mb.set(++n, k.place);
  }
  ERROR_STOP(n);
}

int64_t SPMAT_POS(int64_t row, int64_t column) {
  const EqSystem& q = EQ_SYS();
  if (row < 1 || row > q.NEQ) return 0;
  const int64_t* first = q.jA.data() + (q.iA[static_cast<size_t>(row - 1)] - 1);
  const int64_t* last = q.jA.data() + (q.iA[static_cast<size_t>(row)] - 1);
  const int64_t* at = std::lower_bound(first, last, column);
  if (at == last || *at != column) return 0;
  return (at - q.jA.data()) + 1;
}

namespace {

// A node block of the pattern that the layout must hold; its absence is a broken set-up.
[[noreturn]] void missing_entry(int64_t r, int64_t s) {
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. KA_ASSEMBLE: K-matrix entry ") << plat::I(10, r)
                          << plat::I(10, s) << plat::A(" is not in the matrix pattern")).str());
  mb.set(3, "    please contact program responsible");
  ERROR_STOP(3);
}

// The terms of the 3 x 3 block of node pair (ka, kb), kb >= ka, of the column-major matrix k
// (leading dimension ld, block rows from r0 and columns from c0), each to sink(position, value)
// (zero-based kA position): within a row the block's columns follow one another, so one
// search per row places it.
template <class Sink>
void block_terms(int ka, int kb, const double* k, int ld, int r0, int c0, Sink&& sink) {
  for (int i = 1; i <= 3; ++i) {
    const int64_t r = 3LL * (ka - 1) + i;
    const int jfirst = kb == ka ? i : 1;
    const int64_t s0 = 3LL * (kb - 1) + jfirst;
    const int64_t p = SPMAT_POS(r, s0);
    if (p == 0) missing_entry(r, s0);
    for (int j = jfirst; j <= 3; ++j)
      sink(p - 1 + (j - jfirst),
           k[static_cast<std::size_t>(r0 + i - 1) + static_cast<std::size_t>(ld) * static_cast<std::size_t>(c0 + j - 1)]);
  }
}

// Every block of an element matrix with node(b) >= node(a), in KA_ASSEMBLE's order.
template <class Sink>
void element_terms(const int32_t* nodes, int count, const double* k, int ld, Sink&& sink) {
  for (int a = 0; a < count; ++a) {
    const int ka = nodes[a];
    for (int b = 0; b < count; ++b) {
      const int kb = nodes[b];
      if (kb < ka) continue;
      block_terms(ka, kb, k, ld, 3 * a, 3 * b, sink);
    }
  }
}

}  // namespace

void element_state(const GelmtRec& r, int count, double x[60], double* u) {
  const std::vector<double>& nodc = YQ_MODEL().NODC;
  const std::vector<double>& ldis = EQ_SYS().LDIS;
  for (int a = 0; a < 20; ++a) {
    const std::size_t at = a < count ? static_cast<std::size_t>(3 * (r.i(5 + a) - 1)) : 0;
    for (int c = 0; c < 3; ++c) {
      x[3 * a + c] = a < count ? nodc[at + static_cast<std::size_t>(c)] : 0.0;
      if (u != nullptr) u[3 * a + c] = a < count ? ldis[at + static_cast<std::size_t>(c)] : 0.0;
    }
  }
}

void KA_ASSEMBLE(const int32_t* nodes, int count, const double* k, int ld) {
  std::vector<double>& ka = EQ_SYS().kA;
  element_terms(nodes, count, k, ld, [&ka](int64_t p, double v) { ka[static_cast<std::size_t>(p)] += v; });
}

void KA_TERMS(const int32_t* nodes, int count, const double* k, int ld, KaTerms& t) {
  // Sized once and filled through pointers: the slots of a window lie side by side, and a
  // vector grown term by term would write its end into the cache line of its neighbours'.
  std::size_t n = 0;
  for (int a = 0; a < count; ++a)
    for (int b = 0; b < count; ++b)
      if (nodes[b] >= nodes[a]) n += nodes[b] == nodes[a] ? 6 : 9;
  t.pos.resize(n);
  t.val.resize(n);
  int64_t* pos = t.pos.data();
  double* val = t.val.data();
  element_terms(nodes, count, k, ld, [&pos, &val](int64_t p, double v) {
    *pos++ = p;
    *val++ = v;
  });
}

void KA_ADD(const KaTerms& t) {
  double* const ka = EQ_SYS().kA.data();
  const std::size_t n = t.pos.size();
  for (std::size_t i = 0; i < n; ++i) ka[static_cast<std::size_t>(t.pos[i])] += t.val[i];
}

void FIXC_APPLY() {
  EqSystem& q = EQ_SYS();
  for (int i = 0; i < q.NFIXC; ++i) {
    FixcEntry& f = q.FIXC[static_cast<size_t>(i)];
    f.value = q.kA[static_cast<size_t>(f.pos - 1)];
    q.kA[static_cast<size_t>(f.pos - 1)] = 0.0;
  }
}

namespace {

std::string_view solver_error_text(int code) {
  static const char* const texts[] = {
      "input inconsistent",
      "not enough memory",
      "reordering problem",
      "zero pivot, numerical factorization or iterative refinement problem",
      "unclassified (internal) error",
      "reordering failed",
      "diagonal matrix is singular",
      "32-bit integer overflow problem",
      "not enough memory for OOC",
      "error opening OOC files",
      "read/write error with OOC files",
      "(pardiso_64 only) pardiso_64 called from 32-bit library"};
  if (code <= -1 && code >= -12) return texts[-code - 1];
  return "unclassified (internal) error";
}

void solver_report(int code, std::string_view phase, int64_t memory_kb) {
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "***ERROR when solving the system : ", solver_error_text(code));
  int n = 2;
  if (code == -2) mb.set(++n, "   Memory use, mkl solver        : ", std::to_string(memory_kb));
  mb.set(++n, "   error occurs in phase         : ", phase);
  mb.set(++n, "   contact program responsible if necessary ");
  MESS_PRI(n);
}

plat::SparseSpdSolver& solver() {
  // Its library there first: where it cannot be loaded, the stop names it and the reason.
  static const bool there = (need_solver_libraries(), true);
  (void)there;
  static plat::SparseSpdSolver s;
  return s;
}

int g_spmat_threads = 0;   // as set by spmat_threads: 0, the design threads

// An analysis of the pattern that runs on a thread of its own while the matrix's values are
// made (spmat_analyse_ahead); SPMAT_SOL with the same arrays waits for it and keeps what it
// found. Made after the solver, so that it goes, and waits for its thread, before the solver
// does when the run ends in the middle of the assembly.
struct AheadAnalysis {
  std::thread thread;
  int64_t n = 0;
  const int64_t* ia = nullptr;
  const int64_t* ja = nullptr;
  int status = 0;
  double seconds = 0.0;
  AheadAnalysis() { solver(); }
  ~AheadAnalysis() { wait(); }
  AheadAnalysis(const AheadAnalysis&) = delete;
  AheadAnalysis& operator=(const AheadAnalysis&) = delete;
  void wait() {
    if (thread.joinable()) thread.join();
  }
};

AheadAnalysis& ahead() {
  static AheadAnalysis a;
  return a;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

void spmat_release() {
  spmat_analysis_wait();
  ahead().ia = ahead().ja = nullptr;
  solver().release();
}

void spmat_threads(int threads) {
  spmat_analysis_wait();
  g_spmat_threads = std::max(threads, 0);
  solver().set_threads(threads);
}

void spmat_analyse_ahead(int64_t n, const int64_t* ia, const int64_t* ja) {
  const int threads = g_spmat_threads > 0 ? g_spmat_threads : plat::thread_policy().design_threads;
  AheadAnalysis& a = ahead();
  a.wait();
  a.ia = a.ja = nullptr;
  if (threads < 2 || n < 1 || !ia || !ja) return;
  a.n = n;
  a.status = 0;
  try {
    a.thread = std::thread([&a, n, ia, ja] {
      plat::apply_thread_policy();
      const auto t0 = std::chrono::steady_clock::now();
      a.status = solver().analyze(n, ia, ja);
      a.seconds = seconds_since(t0);
    });
  } catch (const std::system_error&) {
    return;   // SPMAT_SOL analyses as it always does
  }
  a.ia = ia;
  a.ja = ja;
}

void spmat_analysis_wait() { ahead().wait(); }

void SPMAT_SOL(int64_t n, int64_t nnz, const double* a, const int64_t* ia, const int64_t* ja,
               int nrhs, const double* b, int& ierr, double* x) {
  ierr = 0;
  SpmatStats& st = spmat_stats();
  st = SpmatStats{};
  plat::SparseSpdSolver& s = solver();
  auto fail = [&](int code, std::string_view phase) {
    ierr = code;
    st.memory_kb = s.memory_usage_kb();
    solver_report(code, phase, st.memory_kb);
  };
  // The entries are ia(n+1) - 1; nnz is the length of ja and a, which the construction
  // stages allocate with room to spare. Fewer than the entries is inconsistent input.
  if (n < 1 || !ia || ia[n] - 1 > nnz) return fail(plat::SparseSpdSolver::INVALID, "Analysis");
  auto t0 = std::chrono::steady_clock::now();
  AheadAnalysis& pre = ahead();
  pre.wait();
  // An analysis ahead of these very arrays (unchanged since: the assembly writes values only)
  // stands; a failed one runs again here, which reports its failure.
  const bool done = pre.ia == ia && pre.ja == ja && pre.n == n && pre.status == 0;
  pre.ia = pre.ja = nullptr;
  if (!done) {
    if (int e = s.analyze(n, ia, ja); e != 0) return fail(e, "Analysis");
  }
  st.t_analyze = seconds_since(t0);
  st.t_analyze_ahead = done ? pre.seconds : 0.0;
  t0 = std::chrono::steady_clock::now();
  if (int e = s.factorize(a); e != 0) return fail(e, "Numerical factorization");
  st.t_factor = seconds_since(t0);
  st.factor_entries = s.factor_entries();
  t0 = std::chrono::steady_clock::now();
  if (int e = s.solve(nrhs, b, x); e != 0) return fail(e, "Solve");
  st.t_solve = seconds_since(t0);
  st.memory_kb = s.memory_usage_kb();
  // The numerical factor goes; the ordering stays for the next matrix of the same pattern.
  s.release_numeric();
}

}  // namespace ktr
