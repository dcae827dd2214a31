// The stage node numbering and YQSTP_PAR, the equation system of the active elements.
//
// The connected-node list of every stage node is gathered from an index of the active
// elements by stage node (the element nodes read once per stage analysis), so each CNODE.NLI
// record is written once; the lists are those of the element loop (the node itself and every
// higher-numbered node that shares an active element with it, ascending).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/edit.h"
#include "platform/units.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eqsys.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"

namespace ktr {

namespace {

inline constexpr int STAGE_CNODE_WORDS = 120;

// Element data kept in memory between calls. The value -1 in nelm marks the table as not loaded,
// since no model has that many elements; loading replaces it with the element count.
struct StageMesh {
  int nelm = -1;
  std::vector<int8_t> count;     // nodes of element e at e-1
  std::vector<int8_t> type;      // type code of element e at e-1 (20, 30, or 0 for another)
  std::vector<int32_t> nodes;    // 20 per element
};

StageMesh& mesh_store() {
  static StageMesh m;
  return m;
}

// Reads GELMT.NLI on the first call and returns the same table afterwards. The cache is judged by
// the element count alone, so a model with other nodes but the same count needs stage_mesh_forget
// first.
const StageMesh& stage_mesh() {
  StageMesh& m = mesh_store();
  const YqModel& model = YQ_MODEL();
  if (m.nelm == model.NELM) return m;
  const std::string label = subr_label("YQSTP_STR");
  m.count.assign(static_cast<std::size_t>(model.NELM), 0);
  m.type.assign(static_cast<std::size_t>(model.NELM), 0);
  m.nodes.assign(20u * static_cast<std::size_t>(model.NELM), 0);
  GelmtRec r;
  for (int e = 1; e <= model.NELM; ++e) {
    nli_read(NLI_GELMT, e, r, label);
    const int n = r.i(4);
    // Twenty slots are reserved per element, so a larger count would run into the nodes of the
    // next element.
    if (n < 1 || n > 20) {
      MessBuf& mb = mess_buf();
      mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. YQSTP_STR: element No. ") << plat::I(8, e)
                              << plat::A(" has ") << plat::I(6, n) << plat::A(" nodes")).str());
      mb.set(3, "    file GELMT.NLI, word 4 must lie within 1 - 20");
      ERROR_STOP(3);
    }
    m.count[static_cast<std::size_t>(e - 1)] = static_cast<int8_t>(n);
    m.type[static_cast<std::size_t>(e - 1)] = static_cast<int8_t>(r.i(3) == 20 || r.i(3) == 30 ? r.i(3) : 0);
    for (int a = 0; a < n; ++a) {
      const int k = r.i(5 + a);
      // Node numbers are checked here once; the stage numbering and YQSTP_PAR index by them
      // without another test.
      if (k < 1 || k > model.NNOD) {
        MessBuf& mb = mess_buf();
        mb.set(2, (plat::Line() << plat::A(" ***ERROR met in subr. YQSTP_STR: node No. ") << plat::I(8, k)
                                << plat::A(" outside 1 -") << plat::I(8, model.NNOD)).str());
        mb.set(3, (plat::Line() << plat::A("    file GELMT.NLI record No. ") << plat::I(8, e)).str());
        ERROR_STOP(3);
      }
      m.nodes[static_cast<std::size_t>(20 * (e - 1) + a)] = k;
    }
  }
  // Set last, so the table counts as loaded once its elements have passed the checks.
  m.nelm = model.NELM;
  return m;
}

// An element number outside the table counts as inactive.
bool active(int e) {
  const std::vector<CelmStpRec>& c = CELM_STP();
  return e >= 1 && static_cast<std::size_t>(e) <= c.size() && c[static_cast<std::size_t>(e - 1)].wi(13) > 0;
}

[[noreturn]] void limit_stop() {
  MessBuf& mb = mess_buf();
  mb.set(2, (plat::Line() << plat::A("***ERROR: found too many connected nodes, limit= ")
                          << plat::I(3, STAGE_CNODE_WORDS)).str());
  mb.set(3, "   to do: increase the limit, new program version necessary");
  mb.set(4, "      or: change the element model");
  mb.set(5, "          contact program responsible if necessary ");
  ERROR_STOP(5);
}

}  // namespace

// The pointer leads into the cached table and holds until stage_mesh_forget or a reload replaces
// it. An unknown element gives a null pointer with count 0, so a loop over the count does not
// touch it.
StageElement stage_element(int e) {
  const StageMesh& m = stage_mesh();
  if (e < 1 || e > m.nelm) return {nullptr, 0, 0};
  const std::size_t i = static_cast<std::size_t>(e - 1);
  return {&m.nodes[20 * i], m.count[i], m.type[i]};
}

// Puts nelm back to -1, which makes the next stage_mesh call read the elements again.
void stage_mesh_forget() {
  mesh_store() = {};
  cresh_index_forget();
}

// Numbers run from 1 in the order in which active elements first mention a node; other nodes keep
// 0. Active elements with nodes 7, 3 and then 3, 9 give node 7 number 1, node 3 number 2 and node
// 9 number 3. Has to be repeated when the set of active elements changes, before YQSTP_PAR.
void stage_node_numbering() {
  const StageMesh& m = stage_mesh();
  std::vector<int32_t>& snod = SNOD_STP();
  const int nnod = YQ_MODEL().NNOD;
  snod.assign(static_cast<std::size_t>(nnod), 0);
  int n = 0;
  for (int e = 1; e <= m.nelm; ++e) {
    if (!active(e)) continue;
    const int32_t* en = &m.nodes[static_cast<std::size_t>(20 * (e - 1))];
    for (int a = 0; a < m.count[static_cast<std::size_t>(e - 1)]; ++a) {
      int32_t& s = snod[static_cast<std::size_t>(en[a] - 1)];
      if (s == 0) s = ++n;
    }
  }
  NSNOD() = n;
}

// Lays out the sparse rows, three equations per stage node, as the upper triangle with its
// diagonal: 1-based row starts in iA, 1-based columns in jA. Needs stage_node_numbering for the
// same active elements, because an active node without a number would lead to index -1 below.
void YQSTP_PAR() {
  const std::string label = subr_label("YQSTP_PAR");
  EqSystem& q = EQ_SYS();
  const StageMesh& m = stage_mesh();
  const std::vector<int32_t>& snod = SNOD_STP();
  const int nnod = YQ_MODEL().NNOD;
  const int ns = NSNOD();

  plat::unit_close(NLI_CNODE);
  OAOPEN(NLI_CNODE, "CNODE.NLI", "UNFORMATTED", "SCRATCH", STAGE_CNODE_WORDS, label);
  alloc_or_stop(q.nC, STAGE_CNODE_WORDS, 1, 1, "YQSTP_MAN,nC");
  alloc_or_stop(q.soN, STAGE_CNODE_WORDS, 1, 1, "YQSTP_MAN,soN");
  alloc_or_stop(q.NODOF, static_cast<std::size_t>(nnod), 1, 1, "YQSTP_MAN,NODOF");
  std::fill(q.NODOF.begin(), q.NODOF.end(), 3);
  alloc_or_stop(q.NPOS, static_cast<std::size_t>(ns), 1, 1, "YQSTP_MAN,NPOS");
  alloc_or_stop(q.nnJ, static_cast<std::size_t>(ns), 1, 1, "YQSTP_MAN,nnJ");

  // Active elements by stage node (each element once per node): stage node k's elements are
  // elems[start[k-1] .. end[k-1]).
  std::vector<int64_t> start(static_cast<std::size_t>(ns) + 1, 0);
  auto stage_of = [&](int32_t node) { return snod[static_cast<std::size_t>(node - 1)]; };
  for (int e = 1; e <= m.nelm; ++e) {
    if (!active(e)) continue;
    const int32_t* en = &m.nodes[static_cast<std::size_t>(20 * (e - 1))];
    // The count for node k goes to slot k, one above its start, so that the running sum below
    // turns counts into range starts. Counts 2, 1, 3 give 0, 2, 3, 6.
    for (int a = 0; a < m.count[static_cast<std::size_t>(e - 1)]; ++a) ++start[static_cast<std::size_t>(stage_of(en[a]))];
  }
  for (int k = 1; k <= ns; ++k) start[static_cast<std::size_t>(k)] += start[static_cast<std::size_t>(k - 1)];
  std::vector<int32_t> elems(static_cast<std::size_t>(start[static_cast<std::size_t>(ns)]));
  // Begins as a copy of the range starts; each entry moves up as elements are filled in.
  std::vector<int64_t> end(start.begin(), start.end() - 1);
  for (int e = 1; e <= m.nelm; ++e) {
    if (!active(e)) continue;
    const int32_t* en = &m.nodes[static_cast<std::size_t>(20 * (e - 1))];
    for (int a = 0; a < m.count[static_cast<std::size_t>(e - 1)]; ++a) {
      const int k = stage_of(en[a]);
      int64_t& at = end[static_cast<std::size_t>(k - 1)];
      // Elements come in ascending order, so a repeat of e, from an element that names a node
      // twice, can only be the last entry. Skipping it leaves a gap before the next start, which
      // is why the list loop stops at end.
      if (at > start[static_cast<std::size_t>(k - 1)] && elems[static_cast<std::size_t>(at - 1)] == e) continue;
      elems[static_cast<std::size_t>(at++)] = e;
    }
  }

  // Lists in one CSR, each written to CNODE.NLI once.
  std::vector<int64_t> lptr(static_cast<std::size_t>(ns) + 1, 0);
  std::vector<int32_t> lists;
  lists.reserve(static_cast<std::size_t>(ns) * 8);
  std::vector<int32_t> mark(static_cast<std::size_t>(ns) + 1, 0);
  std::vector<int32_t> list;
  list.reserve(STAGE_CNODE_WORDS);
  for (int k = 1; k <= ns; ++k) {
    list.clear();
    for (int64_t x = start[static_cast<std::size_t>(k - 1)]; x < end[static_cast<std::size_t>(k - 1)]; ++x) {
      const int e = elems[static_cast<std::size_t>(x)];
      const int32_t* en = &m.nodes[static_cast<std::size_t>(20 * (e - 1))];
      for (int b = 0; b < m.count[static_cast<std::size_t>(e - 1)]; ++b) {
        const int t = stage_of(en[b]);
        // Lower-numbered nodes are left out, since their own lists hold the pair. mark[t] == k
        // means t is already in this list; as k differs from list to list, mark needs no clearing.
        if (t < k || mark[static_cast<std::size_t>(t)] == k) continue;
        // The limit includes the node itself, so 119 others fit.
        if (static_cast<int>(list.size()) == STAGE_CNODE_WORDS) limit_stop();
        mark[static_cast<std::size_t>(t)] = k;
        list.push_back(t);
      }
    }
    // After sorting, node k comes first, as the lowest number admitted. The column loop below
    // depends on that and on the ascending order.
    std::sort(list.begin(), list.end());
    // Clears the tail, so a short list does not carry nodes of the previous one.
    std::fill(q.nC.begin(), q.nC.end(), 0);
    std::copy(list.begin(), list.end(), q.nC.begin());
    CNODE_STO(k);
    q.nnJ[static_cast<std::size_t>(k - 1)] = static_cast<int32_t>(list.size());
    lists.insert(lists.end(), list.begin(), list.end());
    lptr[static_cast<std::size_t>(k)] = static_cast<int64_t>(lists.size());
  }

  q.NNZ = 0;
  for (int k = 1; k <= ns; ++k) q.NNZ += 9LL * q.nnJ[static_cast<std::size_t>(k - 1)] + 6;
  // Zero-based equation offset, the same placing that add_node_load uses for LLOA.
  for (int k = 1; k <= ns; ++k) q.NPOS[static_cast<std::size_t>(k - 1)] = 3 * (k - 1);
  const std::size_t rows = 3u * static_cast<std::size_t>(ns);
  q.NEQ = static_cast<int64_t>(rows);
  alloc_or_stop(q.iA, rows + 1, 1, 1, "YQSTP_STR,iA");
  alloc_or_stop(q.jA, static_cast<std::size_t>(q.NNZ), 1, 1, "YQSTP_STR,jA");
  alloc_or_stop(q.kA, static_cast<std::size_t>(q.NNZ), 1, 1, "YQSTP_STR,kA");
  int64_t h = 0;
  for (int k = 1; k <= ns; ++k) {
    const int64_t a = lptr[static_cast<std::size_t>(k - 1)], b = lptr[static_cast<std::size_t>(k)];
    const int64_t base = q.NPOS[static_cast<std::size_t>(k - 1)];
    for (int mdof = 0; mdof < 3; ++mdof) {
      q.iA[static_cast<std::size_t>(base + mdof)] = h + 1;
      // In the diagonal block a row starts at its own diagonal, so the three rows hold 3, 2 and 1
      // columns.
      for (int64_t col = base + mdof + 1; col <= base + 3; ++col) q.jA[static_cast<std::size_t>(h++)] = col;
      // Starts at a + 1 to skip node k, whose columns are done. Each further node adds 3 columns
      // to the row.
      for (int64_t x = a + 1; x < b; ++x) {
        const int j = lists[static_cast<std::size_t>(x)];
        const int64_t pj = q.NPOS[static_cast<std::size_t>(j - 1)];
        for (int d = 1; d <= 3; ++d) q.jA[static_cast<std::size_t>(h++)] = pj + d;
      }
    }
  }
  // The last stage node has no higher neighbour, so its third row holds the diagonal alone and the
  // end mark is one above its start. Two connected nodes give iA = 1, 7, 12, 16, 19, 21, 22.
  if (ns > 0) q.iA[rows] = q.iA[rows - 1] + 1;
}

}  // namespace ktr
