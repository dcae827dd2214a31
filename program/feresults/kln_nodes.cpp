// The node readers of the KLN file (NODCOR, NODDIS, NODTRA, NODINT), the element sets
// (GET_ELSETS), the result cases of the file (RESCAS_KLN) and ITOP_SET.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <new>
#include <sstream>
#include <unordered_set>

#include "platform/edit.h"
#include "platform/faults.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/kln_io.h"
#include "program/feresults/kln_readers.h"
#include "program/feresults/rfile.h"
#include "program/run/durable.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_reset.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {

[[noreturn]] void node_stop(std::string_view routine, std::string_view node_label, std::string_view sup_label,
                            std::string_view group, int node, int isup, int status, std::string_view why = {},
                            std::string_view cause = {}) {
  MessBuf& mb = mess_buf();
  mb.set(2, "***ERROR detected in subr. ", routine);
  mb.set(3, label_int(node_label, 6, node));
  mb.set(4, label_int(sup_label, 6, isup));
  mb.set(5, "   Message from GRES73, IDGR = " + std::string(group) + " : ");
  if (why.empty())
    mb.set(6, kln::rinf(status));
  else
    mb.set(6, why);
  if (cause.empty()) ERROR_STOP(6);
  // The cause is a card of the user's result file: name it.
  mb.set(7, cause);
  ERROR_STOP(7);
}

[[noreturn]] void noddis_stop(std::string_view group, int node, int isup, int status, std::string_view why = {},
                              std::string_view cause = {}) {
  node_stop("NODDIS", "   node number     : ", "   superelement ID : ", group, node, isup, status, why, cause);
}

// The node's number in the user's file (the internal number when the model has no such row).
int user_node(int internal) {
  const FeModel& m = fe_model();
  return internal >= 1 && internal <= m.node.rows() ? m.node.at(internal, 1) : internal;
}

// A node displacement record the file lacks: the file and what it lacks. Every result case of
// the file needs them, where the in-house solver computes its own as well.
[[noreturn]] void noddis_missing(int node, int isup, int row, int status) {
  // 7309: the file has no table of the group.
  const std::string what = std::abs(status) == 7309 ? std::string("no node displacements (RVNODDIS)")
                                       : "no node displacements (RVNODDIS) of node " + std::to_string(user_node(node)) +
                                             " in result case " + std::to_string(row);
  noddis_stop("RVNODDIS", node, isup, status, {},
              "   the KLN file " + kln_label() + " holds " + what +
                  ": the run needs them for every result case (zeros will do for a T-file analysis, RFILE TFI=)");
}

// The row of the result case of run `run` with internal load-case number lc, sign included.
int case_row(int run, int lc) {
  // Row 0 stands for no such case; NODDIS and NODTRA then return zeros without reading a record.
  const FeModel& m = fe_model();
  if (m.case_count() < 1) return 0;
  return m.find_case(run, lc, 4);
}

void turn(std::array<float, 12>& v, int at) {
  const std::array<float, 3> t = fe_vector(v[static_cast<std::size_t>(at)], v[static_cast<std::size_t>(at + 1)],
                                           v[static_cast<std::size_t>(at + 2)]);
  std::copy(t.begin(), t.end(), v.begin() + at);
}

}  // namespace

namespace {
// The coordinates NODCOR gave, by internal node number, for the selection, files and
// transformation they were read under (FeModel::generation, which every selection, open and
// close raises, and the transformation itself): the element readers ask for the nodes of an
// element many times over. Emptied at the start of a run.
struct NodeCoords {
  std::uint64_t generation = 0;
  int isup = 0;
  std::array<double, 12> suptran{};
  std::vector<std::array<float, 3>> xyz;
  std::vector<char> known;
};
NodeCoords g_node_coords;
const RunReset node_coords_reset_at_run_start([] { g_node_coords = NodeCoords{}; });
}  // namespace

void NODCOR(int isup, int node, std::array<float, 3>& xyz) {
  // Selection comes first because it can raise the generation that the comparison below relies on.
  kln_select(isup);
  const FeModel& m = fe_model();
  NodeCoords& c = g_node_coords;
  if (c.generation != m.generation || c.isup != isup || c.suptran != m.suptran) {
    c.generation = m.generation;
    c.isup = isup;
    c.suptran = m.suptran;
    c.known.clear();
  }
  const std::size_t at = static_cast<std::size_t>(std::max(node, 0));
  if (node >= 1 && at < c.known.size() && c.known[at]) {
    xyz = c.xyz[at];
    return;
  }
  static kln::Record rec;
  const int st = kln::gres("GCOORD", {node}, rec);
  if (st != 0)
    node_stop("NODCOR", "   internal node number : ", "   superelement ID      : ", "GCOORD", node, isup, st);
  // What is kept is the transformed point, which is why `suptran` is part of the comparison above.
  xyz = fe_point(rec.word(3), rec.word(4), rec.word(5));
  if (node < 1 || node > m.node.rows()) return;
  try {
    if (c.known.size() <= at) {
      c.known.resize(static_cast<std::size_t>(m.node.rows()) + 1, 0);
      c.xyz.resize(c.known.size());
    }
  } catch (const std::bad_alloc&) {
    // If only the second resize failed, `known` would be longer than `xyz`; emptying it keeps
    // marks and points in step. The caller already has its point.
    c.known.clear();
    return;
  }
  c.xyz[at] = xyz;
  c.known[at] = 1;
}

// Fills v[0] to v[5] with real parts and v[6] to v[11] with imaginary parts, translations first.
// An unknown case leaves zeros and ndof 0.
void NODDIS(int isup, int run, int lc, int node, int& ndof, std::array<float, 12>& v) {
  ndof = 0;
  v.fill(0.0f);
  kln_select(isup);
  const int r = case_row(run, lc);
  if (r == 0) return;
  static kln::Record rec, axes;
  int st = kln::gres("RVNODDIS", {r, node}, rec);
  if (st != 0) noddis_missing(node, isup, r, st);
  const int nfield = rec.word_i(1);
  const bool complex = fe_model().rcas.at(r, 2) != 0;
  int pairs = 0;   // values taken: 3 or 6
  // Five words come before the values, so the length tells their number: 5+3=8 or 5+6=11 for a
  // real case, 5+2*3=11 or 5+2*6=17 for a complex one. Length 11 fits both, hence the flag from
  // the case table. Other lengths leave ndof 0 and the values zero.
  if (!complex && (nfield == 8 || nfield == 11)) {
    pairs = nfield == 8 ? 3 : 6;
    for (int c = 0; c < pairs; ++c) v[static_cast<std::size_t>(c)] = rec.word(6 + c);
  } else if (complex && (nfield == 11 || nfield == 17)) {
    pairs = nfield == 11 ? 3 : 6;
    for (int c = 0; c < pairs; ++c) {
      v[static_cast<std::size_t>(c)] = rec.word(6 + 2 * c);
      v[static_cast<std::size_t>(6 + c)] = rec.word(7 + 2 * c);
    }
  }
  ndof = pairs;
  if (rec.word_i(5) == 1) {
    // The values are in the node's own axes.
    axes.clear();
    st = kln::gres("BNDOF", {node}, axes);
    if (st != 0)
      noddis_stop("BNDOF", node, isup, st, {},
                  "   card RVNODDIS of node " + std::to_string(user_node(node)) +
                      " gives its values in the node's own axes; the file has no card BNDOF of that node");
    // Taken out before `axes` is reused for BNTRCOS. Reference 0 skips the turn out of node axes.
    const int ref = axes.word_i(3);
    if (ref != 0) {
      st = kln::gres("BNTRCOS", {ref}, axes);
      const auto cause = [&] {
        return "   card BNDOF of node " + std::to_string(user_node(node)) + " names the axes " + std::to_string(ref) +
               "; the file has no card BNTRCOS " + std::to_string(ref) + " with nine direction cosines";
      };
      if (st != 0) noddis_stop("BNTRCOS", node, isup, st, {}, cause());
      // Two words precede the cosines, 2 + 9 = 11. Without this check the lacking ones would read
      // as 0 and quietly distort the result.
      if (axes.words() < 11)
        noddis_stop("BNTRCOS", node, isup, 0, "   the record holds fewer than nine direction cosines", cause());
      float b[9];
      for (int k = 0; k < 9; ++k) b[k] = axes.word(3 + k);
      // Each group of three is multiplied by the matrix whose first row is words 3 to 5. With rows
      // (0,-1,0), (1,0,0), (0,0,1), the values (1,2,3) become (-2,1,3). The old values are copied
      // out first because each new one needs all three.
      for (int at : {0, 3, 6, 9}) {
        const double x = v[static_cast<std::size_t>(at)], y = v[static_cast<std::size_t>(at + 1)],
                     z = v[static_cast<std::size_t>(at + 2)];
        v[static_cast<std::size_t>(at)] = static_cast<float>(b[0] * x + b[1] * y + b[2] * z);
        v[static_cast<std::size_t>(at + 1)] = static_cast<float>(b[3] * x + b[4] * y + b[5] * z);
        v[static_cast<std::size_t>(at + 2)] = static_cast<float>(b[6] * x + b[7] * y + b[8] * z);
      }
    }
  }
  // Has to follow the node-axes step, since the two transformations are not interchangeable in
  // general.
  for (int at : {0, 3, 6, 9}) turn(v, at);
}

void NODTRA(int isup, int run, int lc, int node, std::array<float, 6>& v) {
  v.fill(0.0f);
  kln_select(isup);
  const int r = case_row(run, lc);
  if (r == 0) return;
  static kln::Record rec;
  const int st = kln::gres("RVNODDIS", {r, node}, rec);
  if (st != 0) noddis_missing(node, isup, r, st);
  const bool complex = fe_model().rcas.at(r, 2) != 0;
  // A missing word reads as 0 and would pass for a node that does not move, so the length is
  // checked first: 5 + 3 words, or 5 + 6 for a complex case.
  if (rec.words() < (complex ? 11 : 8))
    noddis_stop("RVNODDIS", node, isup, 0, "   the record is shorter than its translations");
  float re[3], im[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    re[c] = rec.word(complex ? 6 + 2 * c : 6 + c);
    if (complex) im[c] = rec.word(7 + 2 * c);
  }
  const std::array<float, 3> a = fe_vector(re[0], re[1], re[2]), b = fe_vector(im[0], im[1], im[2]);
  std::copy(a.begin(), a.end(), v.begin());
  std::copy(b.begin(), b.end(), v.begin() + 3);
}

// Replaces the user's number in `node` by its table row: with column 1 holding 10, 20, 30, node 20
// becomes 2 and 3 is returned. An unmatched number stays as given, and the return value is the
// node count either way.
int NODINT(int isup, int& node) {
  kln_select(isup);
  const FeModel& m = fe_model();
  const int n = m.current_id() != 0 ? m.supel.at(m.current, 4) : 0;
  for (int r = 1; r <= n; ++r)
    if (m.node.at(r, 1) == node) {
      // Leaving the loop matters, as `node` now holds a row number that a later row could carry as
      // its user number.
      node = r;
      break;
    }
  return n;
}

void GET_ELSETS(int isup) {
  FeModel& m = fe_model();
  // The element table must be the one of this superelement: load it when another one was.
  kln_select(isup);
  const int row = m.current;
  // kln_select does nothing when `isup` is already current, so Drevel's selection is set
  // explicitly for the reads below.
  kln::csel(m.supel.at(row, 1));
  ElsetTable& t = ABA_ELSET();
  t.clear();
  const int nsets = m.supel.at(row, 7);
  if (nsets < 1) {
    // The default set: the whole superelement as one part.
    try {
      t.members.reserve(static_cast<std::size_t>(m.supel.at(row, 3)));
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "GET_ELSETS_200");
    }
    for (int e = 1; e <= m.elem.rows(); ++e)
      if (m.elem.at(e, 1) != 0) t.members.push_back(e);
    t.sets = 1;
    t.capacity = static_cast<int>(t.members.size());
    // Set s occupies `members` from start[s-1] up to, but not including, start[s].
    t.start = {0, t.members.size()};
    m.supel.at(row, 8) = t.capacity;
    t.superelement = isup;
    t.generation = m.generation;
    return;
  }
  try {
    t.names.assign(static_cast<std::size_t>(nsets), Text<30>());
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "GET_ELSETS_100");
  }
  int named = 0;
  kln::gnrc("TDSETNAM", named);
  kln::TextRecord text;
  for (int j = 1; j <= std::min(named, nsets); ++j) {
    // gtxt hands back what it was given for lines not delivered, so the previous set's text has to
    // go first.
    text.name.clear();
    text.lines.clear();
    kln::gtxt("TDSETNAM", j, 4, text);
    t.names[static_cast<std::size_t>(j - 1)] = std::string_view(text.name).substr(0, 30);
  }
  std::vector<float> rec;
  t.start.reserve(static_cast<std::size_t>(nsets) + 1);
  for (int s = 1; s <= nsets; ++s) {
    // Members may be spread over records k = 1, 2 and so on; the first read with a nonzero status
    // ends the set.
    for (int k = 1;; ++k) {
      if (kln::gres_whole("GSETMEMB", {s, k, 2}, rec, kln_state().file_words) != 0) break;
      // Index 5 is word 6: a record of 8 words lists three members.
      for (std::size_t w = 5; w < rec.size(); ++w) {
        const double v = std::trunc(static_cast<double>(rec[w]));
        // The negated test also catches NaN, and it must precede the cast and the table lookup.
        if (!(v >= 1 && v <= m.elem.rows()))
          kln::record_stop("GRES73", "GSETMEMB", "    member element number outside the element table", {s, k, 2});
        const int e = static_cast<int>(v);
        const int code = m.elem.at(e, 2);
        if (code == 5 || code == 7 || code == 8) {
          try {
            t.members.push_back(e);
          } catch (const std::bad_alloc&) {
            ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "GET_ELSETS_200");
          }
        }
      }
    }
    t.start.push_back(t.members.size());
    t.sets = s;
    t.capacity = std::max(t.capacity, t.count(s));
  }
  t.superelement = isup;
  t.generation = m.generation;
}

// Merges the cases of the superelements in order of first appearance. A repeat of the same run and
// alc is dropped, so the first one's other fields stand. With two or more superelements the last
// one examined is left current.
void RESCAS_KLN(std::vector<RescasEntry>& list) {
  list.clear();
  FeModel& m = fe_model();
  std::unordered_set<std::uint64_t> seen;
  for (int r = 1; r <= m.nsup; ++r) {
    if (m.nsup >= 2) kln_select(m.supel.at(r, 2));
    const int n = std::min(std::max(m.supel.at(r, 5), 0), m.rcas.rows());
    for (int c = 1; c <= n; ++c) {
      const RescasEntry e{m.rcas.at(c, 3), m.rcas.at(c, 1), m.rcas.at(c, 2), m.rcas.at(c, 4)};
      // The casts through 32 unsigned bits keep a negative alc from spilling into the run half:
      // run 1 with alc -1 gives 0x00000001FFFFFFFF.
      const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(e.run)) << 32) |
                                static_cast<std::uint32_t>(e.alc);
      if (seen.insert(key).second) list.push_back(e);
    }
  }
}

// Puts `number` into columns 6 to 10 of the ITOP lines among the first 100 lines, stopping at a
// line that starts with Z. Lines long enough are overwritten in place; a short one that needs the
// value makes the whole file be rewritten.
void ITOP_SET(std::string_view name, int number) {
  constexpr int kUnit = 82;
  const std::string path(trimmed(name));
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!f) OPEN_ERR(kUnit, path, plat::IOS_NO_FILE, "ITOP_SET");
  std::stringstream ss;
  ss << f.rdbuf();
  std::string text = ss.str();
  std::string field;
  plat::put_F(field, 5, 0, static_cast<double>(number));
  bool padded = false;
  std::size_t at = 0;
  for (int line = 1; line <= 100 && at < text.size(); ++line) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::size_t len = end - at;
    if (len > 0 && text[end - 1] == '\r' && end > at) --len;
    const std::string_view l(text.data() + at, len);
    if (l.starts_with("Z")) break;
    if (l.starts_with("ITOP")) {
      double v = 0;
      const std::string cur = len >= 5 ? std::string(l.substr(5, 5)) : std::string();
      const bool ok = plat::read_real_field(cur, v);
      if (!ok || std::nearbyint(v) != number) {
        if (len < 10) {
          // A short line grows to take the field: the file is written anew below.
          text.insert(at + len, std::string(10 - len, ' '));
          // `ITOP 3` has 6 characters and gets 4 blanks; `end` moves by 4 too, or the next line
          // would be looked for in the wrong place.
          end += 10 - len;
          padded = true;
        }
        text.replace(at + 5, 5, field);
        // After padding, offsets in `text` no longer match the file on disk, so in-place writes
        // stop; the earlier ones are in `text` as well.
        if (!padded) {
          f.clear();
          // A file stream needs repositioning between reading and writing.
          f.seekp(static_cast<std::streamoff>(at + 5));
          f.write(field.data(), 5);
        }
      }
    }
    at = end + 1;
  }
  f.close();
  if (padded) {
    // The file grows: written whole under the temporary name of a lasting file, made anew by
    // the one temporary-file rule (never through a link at that name), on the disk, and
    // renamed over the old one.
    const std::string tmp = temp_name_of(path);
    const int fd = plat::make_temp_file(tmp, O_WRONLY);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < text.size();) {
      // write may take only part of the data, so the loop goes on from `done`; a return of 0
      // counts as failure rather than looping forever.
      const ssize_t k = ::write(fd, text.data() + done, text.size() - done);
      if (k < 0 && errno == EINTR) continue;
      ok = k > 0;
      if (ok) done += static_cast<std::size_t>(k);
    }
    // Flushed before the rename, so the lasting name does not end up on contents that never
    // reached the disk.
    if (ok && (plat::layer_fault_point(plat::FaultOp::Fsync, tmp) != 0 || ::fsync(fd) != 0)) ok = false;
    // Has to be asked before the close, while the descriptor is still valid.
    const plat::FileIdentity made = fd >= 0 ? plat::descriptor_identity(fd) : plat::FileIdentity{};
    if (fd >= 0 && ::close(fd) != 0) ok = false;
    if (!ok || put_in_place(tmp, path, made) != 0) {
      if (fd >= 0) plat::remove_file(tmp);
      WRITE_ERR(kUnit, 0, plat::IOS_WRITE_FAILED, "ITOP_SET");
    }
  }
}

}  // namespace ktr
