// MFILE_DMA and MFILE_EXP.
#include "program/feresults/mfile.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/feresults/fe_cards.h"
#include "program/feresults/fea_services.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"
#include "program/femodel/solver_model.h"

namespace ktr {

namespace {

// One record per accepted MFILE statement, in input order. MFILE_DMA stores the file name,
// load-case offset and coordinate offset; the node, stiffness and load arrays are filled later by
// MFILE_EXP.
std::vector<MfileRec> g_table;
// Working copy of the record that MFILE_EXP is reading. After a run it still holds the last record
// of the table, arrays included.
MfileRec g_current;

constexpr std::string_view kMfileHelp[] = {
    "",
    " MFILE data statement syntax :",
    " Purpose :  attach a substructure M-file",
    "   FNM=fnm  : example FNM=M2.KLF",
    " If the file is stored outside work directory give the path here",
    "   PRE=path : path to folder containing the M-file",
    "              the file will be copied to the work directory",
    "   Example : PRE=FEM-filer\\model1, relative or full path",
    "   obs ! folder names with spaces must be enclosed by \" \"",
    " If the substructure load numbering is different, give offset here",
    "   LCO=lof : loadcase offset No.  [0]",
    "             OLC-load-No. = SUB-load-No. + lof",
    " If the substructure coordinate system is different, give offset here",
    "   OFF=x,y,z :  offset coordinates [0.]",
    " Help text :",
    "   ?       : print a template line for MFILE data statement",
    "   ??      : print HELP text lines for MFILE data statement"};
const reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::prefix, reader::PriMatch::none,
                                    "MFILE FNM= PRE= OFF= LCO=", kMfileHelp};

// Grows the table by explicit reserve calls, 16 records first and then doubled, so that a failed
// growth ends in ALLOC_ERR with a label instead of an uncaught exception from push_back.
void append_record(const MfileRec& r) {
  try {
    if (g_table.size() == g_table.capacity()) {
      const bool first = g_table.capacity() == 0;
      if (first)
        g_table.reserve(16);
      else
        g_table.reserve(2 * g_table.capacity());
    }
  } catch (const std::bad_alloc&) {
    // A failed reserve leaves the capacity unchanged, so capacity 0 still tells the first
    // allocation from a later growth.
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, g_table.capacity() == 0 ? "MFILE_DMA-1" : "MFILE_DMA-2");
  }
  g_table.push_back(r);
}

// A name the PRE= copy may use as its target in the work folder.
bool plain_name(std::string_view n) {
  // Two dots in a row are refused anywhere in the name, so "A..B" fails as well as "../B".
  return !n.empty() && n.find('/') == std::string_view::npos && n.find('\\') == std::string_view::npos &&
         n.find("..") == std::string_view::npos;
}

// ---- reading an M-file ----

// The lines of the M-file on unit 40 as 72-column cards, with their line numbers.
class CardLines {
 public:
  explicit CardLines(const MfileRec& r) : rec_(r) {}
  // The next line; false at the end of the file.
  bool next() {
    // A positive status is a read error and stops the run; a negative one is the end of the file
    // and is left to the caller.
    const int st = plat::unit_read_line(MFILE_UNIT, line_, CARD_BYTES);
    if (st > 0) read_stop(st, "the line cannot be read");
    if (st < 0) return false;
    ++number_;
    return true;
  }
  // The card name is the trimmed content of the first eight columns and must match in full, so a
  // longer name that merely begins with "GNODE" is not taken for one.
  bool is(std::string_view name) const { return trimmed(std::string_view(line_).substr(0, 8)) == name; }
  double field(int k) const {
    double v = 0.0;
    if (!card_field(line_, k, v))
      read_stop(READ_ERROR_NUMBER, (plat::Line() << plat::A("field ") << plat::I(0, k) << plat::A(" is not a number")).str());
    return v;
  }
  // Numeric fields are read as reals and rounded to the nearest integer. The clamp comes before
  // the cast because converting an out-of-range double to int is undefined: 3e9 becomes
  // 2147483647.
  int nint(int k) const {
    const double v = std::nearbyint(field(k));
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
  }
  void rewind() {
    plat::unit_rewind(MFILE_UNIT);
    number_ = 0;
  }
  // A card whose content does not fit: the reason, the file, the line.
  [[noreturn]] void card_stop(std::initializer_list<std::string> what) const {
    MessBuf& mb = mess_buf();
    int k = 1;
    for (const std::string& l : what) mb.set(++k, l);
    where(k);
    ERROR_STOP(k);
  }
  [[noreturn]] void read_stop(int status, std::string_view why) const {
    MessBuf& mb = mess_buf();
    mb.set(2, label_int(" ***READ error occurred during read of M-file, status :", 6, status));
    mb.set(3, "    ", why);
    int k = 3;
    where(k);
    ERROR_STOP(k);
  }

 private:
  // Advances k past the two lines it writes, so the caller can pass k on as the index of the last
  // message line.
  void where(int& k) const {
    MessBuf& mb = mess_buf();
    mb.set(++k, "    M-file : ", rec_.fnm.view());
    mb.set(++k, (plat::Line() << plat::A("    line ") << plat::I(0, number_) << plat::A(" : ")).str(), trimmed(line_));
  }
  // A reference, not a copy: the record must outlive the reader, and its file name is used in the
  // stop messages.
  const MfileRec& rec_;
  std::string line_;
  long long number_ = 0;
};

// The bytes of an n x m table of doubles, refused (with its size) when no table may be that
// large.
void check_size(const MfileRec& r, std::string_view what, long long rows, long long cols, std::string_view label) {
  // The limit is turned from bytes into doubles, and the test divides instead of multiplying so
  // that rows times cols cannot overflow. With room for 1000 values, 40 x 30 is refused because 40
  // exceeds 1000 / 30 = 33. A table with no rows or no columns passes.
  const long long limit = stat_table_byte_limit() / 8;
  if (rows > 0 && cols > 0 && rows > limit / cols) {
    MessBuf& mb = mess_buf();
    mb.set(1, " ***ERROR: the M-file " + r.fnm.str() + " needs a dense " + std::string(what));
    mb.set(2, (plat::Line() << plat::A("    of ") << plat::I(0, rows) << plat::A(" x ") << plat::I(0, cols)
                            << plat::A(" values (") << plat::F(0, 3, 8.0 * static_cast<double>(rows) * static_cast<double>(cols) / 1048576.0)
                            << plat::A(" MB)"))
                  .str());
    MESS_PRI(2);
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, label);
  }
}

template <class V, class T>
void allocate(V& v, std::size_t n, T value, std::string_view label) {
  v.clear();
  assign_or_stop(v, n, value, ALLOC_STATUS_NO_MEMORY, label);
}

// The FE model nodes by cells of the mapping tolerance, so that a supernode is compared with
// the nodes around its place only.
class NodeGrid {
 public:
  // Serves both as match distance and as cell edge. That equality is what lets find() look at the
  // neighbouring cells alone: two points closer than one edge differ by at most one cell along
  // each axis.
  static constexpr double kTol = 0.001;
  // Must run before find(), and again if the model nodes change: the cells hold node numbers
  // sorted by the coordinates at build time, while find() fetches the coordinates afresh.
  void build() {
    AnalysisServices& a = analysis_services();
    count_ = a.node_count();
    cells_.clear();
    cells_.reserve(static_cast<std::size_t>(count_));
    for (int k = 1; k <= count_; ++k) {
      const double* p = a.node(k);
      // A NaN or infinite coordinate has no usable cell, and converting NaN to an integer is
      // undefined, so such a node is left out and can never be matched.
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
      cells_[key(cell(p[0]), cell(p[1]), cell(p[2]))].push_back(k);
    }
  }
  // The lowest-numbered node closer than the tolerance; 0 when none.
  int find(const double q[3]) const {
    if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2])) return 0;
    AnalysisServices& a = analysis_services();
    const long long cx = cell(q[0]), cy = cell(q[1]), cz = cell(q[2]);
    int best = 0;
    // Searches the 27 cells around the point, since a node within the tolerance may lie just
    // across a cell border.
    for (long long i = cx - 1; i <= cx + 1; ++i)
      for (long long j = cy - 1; j <= cy + 1; ++j)
        for (long long k = cz - 1; k <= cz + 1; ++k) {
          const auto it = cells_.find(key(i, j, k));
          if (it == cells_.end()) continue;
          for (int n : it->second) {
            // The cells are not visited in node order, so a hit does not end the search; nodes
            // numbered above the best hit are skipped because they could not replace it.
            if (best != 0 && n > best) continue;
            const double* p = a.node(n);
            const double dx = q[0] - p[0], dy = q[1] - p[1], dz = q[2] - p[2];
            // The true distance decides, and strictly: a node exactly at the tolerance does not
            // match. This test also discards nodes from distant cells that happen to share a key.
            if (std::sqrt(dx * dx + dy * dy + dz * dz) < kTol) best = n;
          }
        }
    return best;
  }

 private:
  // floor rather than truncation keeps all cells equally wide across zero: 0.0004 falls in cell 0
  // and -0.0004 in cell -1, where truncation would put both in 0. The clamp keeps the cast within
  // the range of long long.
  static long long cell(double x) { return static_cast<long long>(std::floor(std::clamp(x / kTol, -1e15, 1e15))); }
  // Mixes the three cell indices into one hash. Different cells may get the same key, which costs
  // extra comparisons in find() but cannot change its result. The arithmetic is unsigned, so
  // overflow wraps in a defined way.
  static std::uint64_t key(long long x, long long y, long long z) {
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ULL;
    h ^= static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4FULL + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(z) * 0x165667B19E3779F9ULL + (h << 6) + (h >> 2);
    return h;
  }
  int count_ = 0;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Reads the file twice: the first pass counts supernodes and load cases so the arrays can be
// sized, the second fills them. Afterwards each supernode is tied to a model node by its
// coordinates, so the grid must already be built.
void read_mfile(MfileRec& r, const NodeGrid& grid) {
  if (const int ios = OPEN_SEQ(MFILE_UNIT, r.fnm.view(), "FORMATTED", "OLD"); ios != 0)
    stop_with_lines({"***ERROR when opening M-file : " + r.fnm.str(), label_int("   open status (IOSTAT) : ", 6, ios),
                "   please contact program responsible if necessary"});
  CardLines in(r);
  in.rewind();
  // First pass: the counts.
  int nnod = 0, nlc = 0;
  while (in.next()) {
    if (in.is("GNODE")) {
      ++nnod;
      const int dof = in.nint(3);
      if (dof != 3)
        in.card_stop({label_int(" ***ERROR found in MFILE node: ", 6, nnod),
                      label_int("          illegal number of node degrees of freedom: ", 3, dof),
                      "          only node dofs = 3 is implemented "});
    } else if (in.is("AMDLOAD")) {
      // The size comes from the highest load-case number, not from the number of cards: a file
      // with cases 1 and 5 gets five columns, and 2 to 4 stay zero.
      nlc = std::max(nlc, in.nint(4));
    }
  }
  in.rewind();
  r.nnod = nnod;
  r.ndof = 3 * nnod;
  r.nlc = nlc;
  const std::size_t ndof = static_cast<std::size_t>(r.ndof);
  // Both sizes are checked before anything is allocated. The stiffness matrix is dense, so it
  // grows with the square of the node count: 1000 supernodes give 3000 x 3000 values, 72 million
  // bytes.
  check_size(r, "stiffness matrix", r.ndof, r.ndof, "MFILE_EXP_STIF");
  check_size(r, "load array", r.ndof, r.nlc, "MFILE_EXP_LOAD");
  allocate(r.nodn, static_cast<std::size_t>(nnod), std::int32_t{0}, "MFILE_EXP_NODN");
  allocate(r.ncor, 3 * static_cast<std::size_t>(nnod), 0.0, "MFILE_EXP_NCOR");
  // Zero is the value of every stiffness term that no AMDSTIFF card sets; the loads are treated
  // the same way.
  allocate(r.stif, ndof * ndof, 0.0, "MFILE_EXP_STIF");
  allocate(r.load, ndof * static_cast<std::size_t>(nlc), 0.0, "MFILE_EXP_LOAD");

  // Second pass: the values.
  int supernodes = 0;
  // Supernode numbers on the cards are used directly as 1-based positions in the arrays, so each
  // one passes through this range check before it becomes an index.
  auto supernode = [&](int n, std::string_view card) {
    if (n < 1 || n > nnod)
      in.card_stop({label_int(" ***ERROR in M-file: supernode number out of range on a card " + std::string(card) + " :", 8, n),
                    label_int("    supernodes of the file (GNODE cards) :", 8, nnod)});
    return n;
  };
  while (in.next()) {
    if (in.is("GNODE")) {
      ++supernodes;
      const int number = in.nint(2), dof = in.nint(3);
      // The arrays were sized by the first pass; without this stop an additional GNODE card would
      // write past the end of nodn.
      if (supernodes > nnod) in.card_stop({" ***ERROR in M-file: the file changed while it was read"});
      // Provisional: the number from the file is replaced by the matching model node number once
      // the coordinates are known.
      r.nodn[static_cast<std::size_t>(supernodes - 1)] = number;
      if (dof != 3)
        in.card_stop({label_int(" ***ERROR: illegal number of nodal degrees of freedom ", 3, dof),
                      label_int("           Node number:                               ", 6, number)});
    } else if (in.is("GCOORD")) {
      const int n = supernode(in.nint(1), "GCOORD");
      for (int k = 0; k < 3; ++k) r.ncor[static_cast<std::size_t>(3 * (n - 1) + k)] = in.field(2 + k);
    } else if (in.is("AMATRIX")) {
      // The form parameter stands on the second line after the AMATRIX card. Here and in the
      // branches below, a file that ends inside a block ends the second pass.
      if (!in.next() || !in.next()) break;
      const int form = in.nint(3);
      if (form != 1)
        in.card_stop({" ***ERROR met when reading M-file ", label_int("          illegal AMATRIX parameter MATRFORM ", 3, form),
                      "          legal value = 1 "});
    } else if (in.is("AMDSTIFF")) {
      const int i = supernode(in.nint(3), "AMDSTIFF"), j = supernode(in.nint(4), "AMDSTIFF");
      if (!in.next()) break;
      const double code = in.field(1);
      // The code packs two factors as 1000 * a + b, and their product is the number of values.
      // 3003 gives a = 3, b = 3 and 9 values. Because a is rounded, a remainder above 500 turns b
      // negative: 3600 gives a = 4, b = -400, and the negative product is refused below.
      const long long a = std::llround(std::clamp(code / 1000.0, -1e9, 1e9));
      const long long b = std::llround(std::clamp(code, -1e12, 1e12)) - 1000 * a;
      const long long count = a * b;
      if (count < 0 || count > 9)
        in.card_stop({(plat::Line() << plat::A(" ***ERROR in M-file: an AMDSTIFF block of ") << plat::I(0, count)
                                    << plat::A(" values (code ") << plat::I(0, std::llround(std::clamp(code, -1e12, 1e12)))
                                    << plat::A("), at most 9 (3 x 3) are read"))
                          .str()});
      double v[9] = {};
      // The code's own line carries the first three values in fields 2 to 4; they are read even
      // when the count is smaller.
      for (int k = 0; k < 3; ++k) v[k] = in.field(2 + k);
      int taken = 3;
      bool ended = false;
      // With three values already taken, count / 4 is exactly the number of further four-field
      // cards: 9 values need two (3 + 4 + 2), 7 need one, 3 need none. The taken < count test
      // ignores surplus fields on the last card.
      for (long long l = 0; l < count / 4; ++l) {
        if (!in.next()) {
          ended = true;
          break;
        }
        for (int k = 1; k <= 4 && taken < count; ++k) v[taken++] = in.field(k);
      }
      // The break inside the loop above leaves that loop alone; the flag carries the end of the
      // file outward before an incomplete block is stored.
      if (ended) break;
      for (int c = 1; c <= 3; ++c)
        for (int rr = 1; rr <= 3; ++rr) {
          // The values run down the columns: v[5] is row 3, column 2 of the block. With i = 2 and
          // j = 1 it goes to row 6, column 2 of the matrix, and the next assignment mirrors it to
          // row 2, column 6.
          const double x = v[3 * (c - 1) + rr - 1];
          r.stif_at(3 * i - 3 + rr, 3 * j - 3 + c) = x;
          r.stif_at(3 * j - 3 + c, 3 * i - 3 + rr) = x;
        }
    } else if (in.is("AMDLOAD")) {
      const int n = supernode(in.nint(3), "AMDLOAD"), lc = in.nint(4);
      if (lc < 1 || lc > nlc)
        in.card_stop({label_int(" ***ERROR in M-file: load-case number out of range on a card AMDLOAD :", 8, lc)});
      if (!in.next()) break;
      if (in.field(1) != 0.0)
        in.card_stop({"***ERROR : a complex loadcase is met in a substructure:", "           this is not implemented yet",
                      "           please contact program responsible"});
      const int m = in.nint(2);
      // The values may run on into the rows of the following supernodes, but not past the last
      // row. With two supernodes (6 rows), six values starting at supernode 1 fit, while at
      // supernode 2 at most three do.
      if (m < 0 || m > 6 || 3 * n - 2 + m - 1 > r.ndof)
        in.card_stop({label_int(" ***ERROR in M-file: an AMDLOAD card of values:", 8, m),
                      "    at most 6, and no more than the rows of the supernodes from its own on"});
      double v[6] = {in.field(3), in.field(4), 0, 0, 0, 0};
      // The second value card is always consumed, even when m is 2 or less, so the reader stays in
      // step with the file.
      if (!in.next()) break;
      for (int k = 0; k < 4; ++k) v[2 + k] = in.field(1 + k);
      for (int k = 0; k < m; ++k)
        r.load[static_cast<std::size_t>(lc - 1) * ndof + static_cast<std::size_t>(3 * n - 3 + k)] = v[k];
    }
  }

  // Every supernode at the FE model node within the tolerance (the lowest number of several).
  for (int n = 1; n <= nnod; ++n) {
    // The OFF= values shift the substructure coordinates into the main model's system for the
    // search; the stored coordinates stay as read.
    const double q[3] = {r.ncor[static_cast<std::size_t>(3 * (n - 1))] + r.off[0],
                         r.ncor[static_cast<std::size_t>(3 * (n - 1) + 1)] + r.off[1],
                         r.ncor[static_cast<std::size_t>(3 * (n - 1) + 2)] + r.off[2]};
    const int node = grid.find(q);
    if (node == 0)
      stop_with_lines({"***ERROR: a substructure node is not found in main structure",
                  (plat::Line() << plat::A("          sub-node No. ") << plat::I(6, n) << plat::A(" sub-node coord. ")
                                << plat::F(12, 3, q[0]) << plat::F(12, 3, q[1]) << plat::F(12, 3, q[2]))
                      .str(),
                  "          please contact program responsible if necessary"});
    r.nodn[static_cast<std::size_t>(n - 1)] = node;
  }
  // The upper triangle wins.
  for (int j = 1; j <= r.ndof; ++j)
    for (int i = 1; i <= j; ++i) r.stif_at(j, i) = r.stif_at(i, j);

  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, "Substructure data read from: ", r.fnm.view());
  auto line = [](std::string_view label, long long v) {
    plat::Line l;
    l << plat::X(36 - static_cast<int>(label.size())) << plat::A(label) << plat::I(4, v);
    return l.str();
  };
  mb.set(3, line("Number of supernodes:          ", supernodes));
  mb.set(4, line("Number of degrees of freedom:  ", 3LL * supernodes));
  mb.set(5, line("Number of loadcases:           ", r.nlc));
  mb.set(6, line("Loadcase offset                ", r.lco));
  MESS_PRI(6);
  // All M-files share this one unit, so it is released before MFILE_EXP opens the next file.
  plat::unit_close(MFILE_UNIT);
}

}  // namespace

// Hands out the table itself, so callers can change it. References to single records become
// invalid when a later MFILE statement makes the table grow.
std::vector<MfileRec>& mfile_table() { return g_table; }
MfileRec& mfile_current() { return g_current; }

// Collects the items in a local record and appends it as the last step, after the file has been
// found and opened once. A statement ended by a control item returns early and adds no record,
// whatever items came before it.
KTR_READER(MFILE_DMA) {
  MfileRec r;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(
            it, k, kControl,
            [] {
              g_table.clear();
              // Asks for the storage back too; once the capacity is 0, append_record starts again
              // at 16.
              g_table.shrink_to_fit();
            },
            [](int) {}))
      return;
    if (it.starts_with("PRE=")) {
      r.pre.blank();
      STRIP_QUOTES(it.raw().substr(4, 160), r.pre.span());
    } else if (it.starts_with("FNM=")) {
      r.fnm = it.raw().substr(4, 160);
    } else if (it.starts_with("LCO=")) {
      Range ranges[1];
      int n = 1, st = 0;
      ITEM_RANGES(it.raw(), n, ranges, st);
      // When no number can be read, the offset keeps its previous value.
      if (st >= 0 && n >= 1) r.lco = ranges[0].from;
    } else if (it.starts_with("OFF=")) {
      float v[3] = {0, 0, 0};
      int n = 3, st = 0;
      ITEM_REALS(it.raw(), n, v, st);
      if (st >= 0)
        for (int c = 0; c < n && c < 3; ++c) r.off[static_cast<std::size_t>(c)] = v[c];
    } else {
      reader::syntax_stop(" ***ERROR in MFILE data statement for item :", it);
    }
  }
  MessBuf& mb = mess_buf();
  const std::string fnm = r.fnm.str();
  if (!r.pre.is_blank()) {
    // The name doubles as the target of the copy in the work folder; a folder part in it would
    // send the copy elsewhere.
    if (!plain_name(fnm))
      stop_with_lines({" ***ERROR in MFILE data statement: with PRE= a file name must be a plain name :", fnm,
                  "    (no folder part and no ..; give the folder with PRE=)"});
    std::string folder = r.pre.str();
    for (char& c : folder)
      if (c == '\\') c = '/';
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string full = folder + "/" + fnm;
    if (!plat::file_exists(full)) stop_with_lines({" ***ERROR : Quonda M-file not found : " + full});
    if (plat::copy_file(full, plat::abs_path(fnm)) != 0)
      stop_with_lines({"***Error met when trying to copy: " + full, "   found in subr. MFILE_DMA"});
    mb.blank(1);
    mb.set(2, " QUONDA M-file copied: ", full);
    MESS_PRI(2);
  } else if (fnm.empty() || !plat::file_exists(fnm)) {
    stop_with_lines({" ***ERROR : Quonda M-file not found: " + fnm});
  }
  // A trial open: a file that cannot be opened is reported at its own statement, not later when
  // MFILE_EXP reads it.
  if (const int ios = OPEN_SEQ(MFILE_UNIT, fnm, "FORMATTED", "OLD"); ios != 0)
    stop_with_lines({"***ERROR when opening M-file : " + fnm, label_int("   open status (IOSTAT) : ", 6, ios),
                "   please contact program responsible if necessary"});
  plat::unit_close(MFILE_UNIT);
  append_record(r);
}

// Reads every attached M-file and then rebuilds the solver model's superelement list from the
// table. The model nodes must exist by then, because each supernode is looked up among them; one
// grid serves all files.
void MFILE_EXP() {
  NodeGrid grid;
  bool any = false;
  for (const MfileRec& r : g_table) any = any || !r.fnm.is_blank();
  if (any) grid.build();
  for (MfileRec& rec : g_table) {
    g_current = rec;
    read_mfile(g_current, grid);
    rec = g_current;
  }
  std::vector<SupelRec>& sup = YQ_MODEL().SUPEL;
  // The list is rebuilt from nothing, so a repeated call does not add the substructures twice.
  sup.clear();
  for (const MfileRec& r : g_table) {
    SupelRec s;
    s.m = r.nnod;
    s.ns = r.nlc;
    // The offset is passed along as it is; the load columns keep the file's own numbering from 1.
    s.offset = r.lco;
    // These are main-model node numbers by now, put in place by read_mfile.
    s.nodes = r.nodn;
    // Copied, not moved: the table keeps its own arrays, so each stiffness matrix is in memory at
    // least twice from here on.
    s.stiffness = r.stif;
    s.loads = r.load;
    sup.push_back(std::move(s));
  }
}

}  // namespace ktr
