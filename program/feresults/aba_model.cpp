// SUPELM_ABA, ELSET_ABA, ELMNOD_ABA, NODCOR_ABA, RESCAS_ABA, NODE_POS_ABA, ELEM_POS_ABA,
// ELTYPE_ABA and SUPELM_GET.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/edit.h"
#include "program/feresults/aba_file.h"
#include "program/feresults/aba_readers.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/rfile.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

// Loads one ABAQUS instance at a time into the shared model tables and answers questions about its
// elements, nodes, sets and cases. SUPELM_ABA does the loading: it reads the node lines, then the
// element lines, and raises the model's generation count. The geometry and set readers call
// aba_select first, while NODE_POS_ABA and ELEM_POS_ABA work on whatever instance is current, so a
// position holds only for the instance it was found in. The node list and its number map are
// refilled by each load; the element map is rebuilt by the first lookup that finds the generation
// changed.
std::vector<AbaNode> g_nodes;
// Node number -> first position among the current instance's nodes.
std::unordered_map<std::int32_t, std::int32_t> g_node_pos;
// External element number -> first row of FE_ELEM (rows 1 to the current element count),
// built when first asked for after a selection.
std::unordered_map<std::int32_t, std::int32_t> g_elem_pos;
// All bits set stands for "no generation yet", so the first lookup builds the map even while the
// model's count is still 0.
std::uint64_t g_elem_generation = ~std::uint64_t{0};
// One line buffer shared by the routines below: each read replaces its items, so they must be used
// up before the next read or before a call that may select an instance.
Items g_items;

// The node search: the direct position first, then the first row holding the number.
int node_position(int number) {
  const FeModel& m = fe_model();
  const int n = static_cast<int>(g_nodes.size());
  // Nodes numbered 1 to n are answered here without the map. The test of column 1 is what makes
  // the shortcut valid: with nodes 10, 20 and 30, number 2 is within 1 to 3, but row 2 holds 20,
  // so the search goes on to the map and returns 0.
  if (number >= 1 && number <= n && m.node.at(number, 1) == number) return number;
  const auto it = g_node_pos.find(number);
  return it == g_node_pos.end() ? 0 : it->second;
}

const std::unordered_map<std::int32_t, std::int32_t>& element_index() {
  const FeModel& m = fe_model();
  // The map is tied to the generation and not to the instance position, so loading the same
  // instance again refreshes it too. With no current superelement n is 0 and the map is left
  // empty.
  if (g_elem_generation != m.generation) {
    g_elem_pos.clear();
    const int n = m.current_id() != 0 ? std::min(m.supel.at(m.current, 3), m.elem.rows()) : 0;
    g_elem_pos.reserve(static_cast<std::size_t>(n));
    // emplace ignores a number that is already present, so the lowest row wins when a number
    // occurs twice.
    for (int r = 1; r <= n; ++r) g_elem_pos.emplace(m.elem.at(r, 1), r);
    g_elem_generation = m.generation;
  }
  return g_elem_pos;
}

// A node of an element line that is no node of the instance.
[[noreturn]] void unknown_node(int number, int element, int inst, int record) {
  aba_record_stop({(plat::Line() << plat::A(" ***ERROR: node ") << plat::I(0, number) << plat::A(" of element ")
                                 << plat::I(0, element) << plat::A(" is no node of instance (superelement) number")
                                 << plat::I(6, fe_model().supel.at(inst, 2)))
                       .str()},
                  record);
}

// The limit is the element count of the current instance, so aba_select has to run before this
// check; element_record indexes its table without a range check.
void check_element(std::string_view routine, int iel) {
  const FeModel& m = fe_model();
  if (iel < 1 || iel > m.supel.at(m.current, 3))
    stop_with_lines({" ***ERROR detected in subr. " + std::string(routine) + " ",
                label_int("    element position out of range : ", 8, iel),
                label_int("    elements of the instance      : ", 8, m.supel.at(m.current, 3)),
                "    probably program error, contact responsible ! "});
}

}  // namespace

const std::vector<AbaNode>& ABA_NODES() { return g_nodes; }

// The name is cut to six characters before the comparison, so "C3D20RH" becomes "C3D20R" and gets
// code 3 with 20 nodes and 8 points. Code 0 tells SUPELM_ABA to leave the element out.
void ELTYPE_ABA(std::string_view name, int& code, int& nnod, int& nip) {
  Text<6> t(name.substr(0, std::min<std::size_t>(name.size(), 6)));
  code = nnod = nip = 0;
  if (t == "QUAD4") {
    code = 5, nnod = 4, nip = 4;
  } else if (t == "S8R") {
    code = 7, nnod = 8, nip = 4;
  } else if (t == "C3D20R") {
    code = 3, nnod = 20, nip = 8;
  }
}

int aba_instance_position(int number) {
  const FeModel& m = fe_model();
  for (int r = 1; r <= m.nsup; ++r)
    if (m.supel.at(r, 2) == number) return r;
  stop_with_lines({label_int("***ERROR instance (superelement) is not found ", 6, number)});
}

// Reloads the instance even when it is already current. Nodes must be read before elements,
// because the element loop turns node numbers into positions through node_position, which needs
// the filled rows and map.
void SUPELM_ABA(int inst) {
  FeModel& m = fe_model();
  const AbaState& s = aba_state();
  // Zeroing matters beyond tidiness: the element loop counts upward from the 0 in column 3 of each
  // node row, and rows of element types that are not read keep these zeros.
  m.node.zero();
  m.elem.zero();
  if (inst < 1 || inst > m.nsup) stop_with_lines({label_int("***ERROR instance (superelement) is not found ", 6, inst)});
  m.current = inst;
  ++m.generation;
  const int nnod = m.supel.at(inst, 4), nel = m.supel.at(inst, 3), nlc = m.supel.at(inst, 5);
  g_nodes.clear();
  g_node_pos.clear();
  try {
    g_nodes.reserve(static_cast<std::size_t>(nnod));
    g_node_pos.reserve(static_cast<std::size_t>(nnod));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "SUPELM_ABA");
  }
  const AbaIndexRow& row = s.index[static_cast<std::size_t>(inst - 1)];
  for (int j = 1; j <= nnod; ++j) {
    // Each node takes nlc + 1 records, its 120 line and one line per result case. With the first
    // 120 line at record 500 and nlc 3, node 2 is at 504 and node 3 at 508.
    const int rec = row[2] + (j - 1) * (nlc + 1);
    ABAQUS_READLINE_DA(rec, g_items);
    if (g_items(1) != "120") aba_record_stop({" ***ERROR: Mapping (RSEL) error for .abq file when reading node data."}, rec);
    AbaNode nd;
    nd.instance = inst;
    nd.position = j;
    nd.number = aba_int(g_items, 2, rec);
    nd.x = aba_real(g_items, 3, rec);
    nd.y = aba_real(g_items, 4, rec);
    nd.z = aba_real(g_items, 5, rec);
    g_nodes.push_back(nd);
    g_node_pos.emplace(nd.number, j);
    m.node.at(j, 1) = nd.number;
  }
  for (int k = 1; k <= nel; ++k) {
    const int rec = s.element_record(inst, k);
    ABAQUS_READLINE_DA(rec, g_items);
    const std::int32_t number = aba_int(g_items, 2, rec);
    int code = 0, nn = 0, nip = 0;
    ELTYPE_ABA(g_items(3).raw(), code, nn, nip);
    // The row of such an element stays zero but is not closed up, so row k still matches the 110
    // line that element_record gives for k. ELMNOD_ABA then reports 0 nodes for it.
    if (code == 0) continue;
    std::int32_t* er = m.elem.row(k);
    er[0] = number;
    er[1] = code;
    er[2] = nn;
    er[3] = nip;
    for (int i = 1; i <= nn; ++i) {
      const int v = aba_int(g_items, 3 + i, rec);
      const int d = node_position(v);
      if (d == 0) unknown_node(v, number, inst, rec);
      std::int32_t* nr = m.node.row(d);
      const int c = nr[2];
      // c is the number of elements already entered at this node, so the test stops the run before
      // a write past the last element column. The first element goes to nr[3] and makes the count
      // 1. An element that lists a node twice is entered twice.
      if (c > FE_NODE_MAX_ELEMS - 1) {
        MessBuf& mb = mess_buf();
        mb.set(2, label_int("***ERROR found in superelement :        ", 6, m.supel.at(inst, 2)));
        mb.set(3, label_int("   too many elements at one node, max = ", 6, FE_NODE_MAX_ELEMS));
        mb.set(4, label_int("   for element number :                 ", 6, number));
        mb.set(5, "   please contact program responsible");
        ERROR_STOP(5);
      }
      nr[2] = c + 1;
      nr[3 + c] = k;
    }
  }
  for (int c = 1; c <= nlc; ++c) {
    std::int32_t* r = m.rcas.row(c);
    r[0] = c;
    r[1] = 0;
    r[2] = 1;
    r[3] = c;
  }
  m.index_cases();
  fe_suptran_identity();
}

void aba_select(int inst) {
  if (fe_model().current != inst) SUPELM_ABA(inst);
}

// Fills the table set by set: members holds the element numbers of all sets end to end, and start
// marks where each set begins. read_set advances the shared variable line past the set it has
// read.
void ELSET_ABA(int inst) {
  aba_select(inst);
  FeModel& m = fe_model();
  const AbaState& s = aba_state();
  ElsetTable& t = ABA_ELSET();
  t.clear();
  const int r = s.index[static_cast<std::size_t>(inst - 1)][3];
  // The owner and generation are noted before the early return, so an instance without a 300 line
  // still leaves a table marked as its own.
  t.superelement = inst;
  t.generation = m.generation;
  if (r < 1) return;
  const int nsets = m.supel.at(inst, 7), cap = m.supel.at(inst, 8);
  t.sets = nsets;
  t.capacity = cap;
  const int last = aba_last_record(inst);
  try {
    t.start.reserve(static_cast<std::size_t>(nsets) + 1);
    t.names.assign(static_cast<std::size_t>(nsets), Text<30>());
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "ELSET_ABA");
  }
  int line = r + 1;
  // Set `set` from its 301 line on; false when the line there is none (no further set is read).
  auto read_set = [&](int set) {
    if (line > last) return;
    ABAQUS_READLINE_DA(line, g_items);
    if (g_items(1) != "301") return;
    // The value is not kept; the call stops the run when item 2 does not read as an integer.
    aba_int(g_items, 2, line);
    const int members = aba_int(g_items, 3, line);
    if (members < 0 || members > cap)
      aba_record_stop({label_int(" ***ERROR: the element set", 6, set),
                       label_int("    has more members than the largest set of its KEY=300 line:", 8, cap)},
                      line);
    // Eight members go on a line, so 17 members give 2.125 and thus 3 lines, while 16 give exactly
    // 2. A set of 0 members has no member lines.
    const int lines = static_cast<int>(std::ceil(static_cast<float>(members) * 0.125f));
    if (lines > last - line)
      aba_record_stop({label_int(" ***ERROR: the member lines of element set", 6, set),
                       "    reach past the last line of the instance"},
                      line);
    const int first = line;
    for (int l = 1; l <= lines; ++l) {
      ABAQUS_READLINE_DA(first + l, g_items);
      for (int k = 2; k <= 9; ++k) {
        if (g_items(k).is_blank()) continue;
        const std::int32_t e = aba_int(g_items, k, first + l);
        // start.back() is where this set began in members, so the difference is what it has
        // gathered so far. This relies on t.clear() leaving a first entry in start. Fewer members
        // than announced are accepted, and start then records the number really found.
        if (static_cast<int>(t.members.size() - t.start.back()) == members)
          aba_record_stop({label_int(" ***ERROR: the member lines of element set", 6, set),
                           label_int("    list more members than its KEY=301 line announces:", 8, members)},
                          first + l);
        t.members.push_back(e);
      }
    }
    line = first + lines + 1;
  };
  for (int set = 1; set <= nsets; ++set) {
    read_set(set);
    // An entry is added even when read_set found no 301 line, which leaves that set empty and
    // keeps start in step with the set numbers. Sets of 3 and 2 members move the end from 0 to 3
    // and then to 5.
    t.start.push_back(t.members.size());
  }
}

void ELMNOD_ABA(int inst, int iel, int& type, int& nnod, std::span<int> nodes, std::span<float> xyz) {
  aba_select(inst);
  check_element("ELMNOD_ABA", iel);
  const FeModel& m = fe_model();
  type = m.elem.at(iel, 2);
  // The count is cut to what both spans can hold, three coordinates per node: an 8-node element
  // with room for 4 positions returns nnod 4.
  nnod = std::min({m.elem.at(iel, 3), static_cast<int>(nodes.size()), static_cast<int>(xyz.size() / 3)});
  if (nnod <= 0) return;
  const int rec = aba_state().element_record(m.current, iel);
  // FE_ELEM keeps only the number, type and counts, so the connectivity is read again from the 110
  // line, where the nodes start at item 4.
  ABAQUS_READLINE_DA(rec, g_items);
  for (int i = 1; i <= nnod; ++i) {
    const int v = aba_int(g_items, 3 + i, rec);
    const int d = node_position(v);
    if (d == 0) unknown_node(v, m.elem.at(iel, 1), m.current, rec);
    nodes[static_cast<std::size_t>(i - 1)] = d;
    const AbaNode& nd = g_nodes[static_cast<std::size_t>(d - 1)];
    xyz[static_cast<std::size_t>(3 * (i - 1))] = nd.x;
    xyz[static_cast<std::size_t>(3 * (i - 1) + 1)] = nd.y;
    xyz[static_cast<std::size_t>(3 * (i - 1) + 2)] = nd.z;
  }
}

void NODCOR_ABA(int inst, int inode, std::array<float, 3>& xyz) {
  aba_select(inst);
  if (inode < 1 || inode > static_cast<int>(g_nodes.size()))
    stop_with_lines({" ***ERROR detected in subr. NODCOR_ABA ", label_int("    node position out of range : ", 8, inode),
                label_int("    nodes of the instance      : ", 8, static_cast<long long>(g_nodes.size())),
                "    probably program error, contact responsible ! "});
  // SUPELM_ABA read every 120 line of the instance into ABA_NODES.
  const AbaNode& nd = g_nodes[static_cast<std::size_t>(inode - 1)];
  xyz = {nd.x, nd.y, nd.z};
}

// The list comes back empty when there is no instance or instance 1 has no result cases.
void RESCAS_ABA(std::vector<RescasEntry>& list) {
  list.clear();
  const FeModel& m = fe_model();
  if (m.nsup < 1) return;
  const int n = m.supel.at(1, 5);
  if (n <= 0) return;
  assign_or_stop(list, static_cast<std::size_t>(n), RescasEntry{}, ALLOC_STATUS_NO_MEMORY, "RESCAS_ABA");
  for (int c = 1; c <= n; ++c) list[static_cast<std::size_t>(c - 1)] = {1, c, 0, c};
}

void NODE_POS_ABA(int& pos, int number) { pos = node_position(number); }

void ELEM_POS_ABA(int& pos, int number) {
  const FeModel& m = fe_model();
  const int n = m.current_id() != 0 ? std::min(m.supel.at(m.current, 3), m.elem.rows()) : 0;
  // This shortcut avoids building the map when elements are numbered by row. If a number occurs
  // twice, the row equal to the number is preferred over the first one.
  if (number >= 1 && number <= n && m.elem.at(number, 1) == number) {
    pos = number;
    return;
  }
  const auto& idx = element_index();
  if (const auto it = idx.find(number); it != idx.end()) pos = it->second;
}

void SUPELM_GET(int isup, int iext, int& ind, int& ityp, int& ierr) {
  ierr = 0;
  const FeModel& m = fe_model();
  // isup is an instance number, so it is compared with current_id() and turned into a position
  // before SUPELM_ABA is called.
  if (m.current_id() == 0 || isup != m.current_id()) {
    if (!rfile_data().kln_file.is_blank()) SUPELM_SEL(isup);
    if (!abafi_names().file_name.is_blank()) SUPELM_ABA(aba_instance_position(isup));
  }
  // The map has to be fetched after the selection, since loading an instance makes the earlier
  // contents out of date.
  const auto& idx = element_index();
  const auto it = idx.find(iext);
  if (it == idx.end()) {
    ierr = -1;
    return;
  }
  ind = it->second;
  ityp = m.elem.at(ind, 2);
}

}  // namespace ktr
