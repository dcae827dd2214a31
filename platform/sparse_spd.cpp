#include "platform/sparse_spd.h"

#include "platform/blas.h"
#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <queue>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include <cholmod.h>
#include <malloc.h>
#include <sys/mman.h>

namespace plat {

namespace {

using Long = SuiteSparse_long;
static_assert(sizeof(Long) == sizeof(std::int64_t));

// CHOLMOD reports through the status word; nothing is printed.
void quiet_handler(int, const char*, int, const char*) {}

// The large arrays of the analysis and the factorisation on 2 MB pages. The ordering copies
// the pattern several times over (its symmetric form, its transposes, the graphs of the
// nested dissection) and each copy is new memory: on 4 kB pages the kernel's work of mapping
// them came to a third of the analysis, and as much again in the factor's first touch. A
// block of at least kMappedBlock bytes is mapped by itself on 2 MB boundaries with the advice
// to back it with 2 MB pages (only advice: without them it works as any other memory) and
// unmapped when freed; a smaller one comes from malloc. A header before each block keeps its
// size and kind. CHOLMOD allocates through these (SuiteSparse_config), set before its first
// use and kept for the life of the process, and so do the layer's own large arrays (Big).
constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kMappedBlock = 4 * kHugePage;

struct BlockHead {
  std::size_t bytes;    // the mapping's length, or the malloc block's size
  std::size_t mapped;
};
static_assert(sizeof(BlockHead) == 16);

void* block_alloc(std::size_t bytes, bool zero) {
  if (bytes > SIZE_MAX / 2) return nullptr;
  const std::size_t total = bytes + sizeof(BlockHead);
  BlockHead* h = nullptr;
  if (total >= kMappedBlock) {
    const std::size_t len = (total + kHugePage - 1) & ~(kHugePage - 1);
    void* m = ::mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t a = (at + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1};
    if (a > at) ::munmap(m, a - at);
    if (at + kHugePage > a) ::munmap(reinterpret_cast<void*>(a + len), at + kHugePage - a);
    ::madvise(reinterpret_cast<void*>(a), len, MADV_HUGEPAGE);
    h = reinterpret_cast<BlockHead*>(a);   // new pages read as zeros
    h->bytes = len;
    h->mapped = 1;
  } else {
    h = static_cast<BlockHead*>(zero ? std::calloc(1, total) : std::malloc(total));
    if (!h) return nullptr;
    h->bytes = total;
    h->mapped = 0;
  }
  return h + 1;
}

void block_free(void* p) {
  if (!p) return;
  BlockHead* h = static_cast<BlockHead*>(p) - 1;
  if (h->mapped)
    ::munmap(h, h->bytes);
  else
    std::free(h);
}

void* block_malloc(std::size_t bytes) { return block_alloc(bytes, false); }

void* block_calloc(std::size_t n, std::size_t size) {
  if (size != 0 && n > SIZE_MAX / size) return nullptr;
  return block_alloc(n * size, true);
}

// As realloc: p stays where no new block can be had.
void* block_realloc(void* p, std::size_t bytes) {
  if (!p) return block_malloc(bytes);
  BlockHead* h = static_cast<BlockHead*>(p) - 1;
  if (!h->mapped && bytes <= SIZE_MAX / 2 && bytes + sizeof(BlockHead) < kMappedBlock) {
    BlockHead* q = static_cast<BlockHead*>(std::realloc(h, bytes + sizeof(BlockHead)));
    if (!q) return nullptr;
    q->bytes = bytes + sizeof(BlockHead);
    return q + 1;
  }
  void* q = block_malloc(bytes);
  if (!q) return nullptr;
  std::memcpy(q, p, std::min(bytes, h->bytes - sizeof(BlockHead)));
  block_free(p);
  return q;
}

// Sets CHOLMOD's allocation to the blocks above, once, before the first solver starts it.
void use_block_allocation() {
  static const bool set = [] {
    auto* config = static_cast<SuiteSparse_config_struct*>(lapack_symbol("SuiteSparse_config"));
    if (!config) throw std::bad_alloc();
    config->malloc_func = block_malloc;
    config->calloc_func = block_calloc;
    config->realloc_func = block_realloc;
    config->free_func = block_free;
    return true;
  }();
  (void)set;
}

// A std::vector allocator over the blocks, for the layer's arrays of the matrix's size.
template <class T>
struct Big {
  using value_type = T;
  Big() = default;
  template <class U>
  Big(const Big<U>&) {}
  T* allocate(std::size_t n) {
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = block_malloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t) { block_free(p); }
  template <class U>
  bool operator==(const Big<U>&) const { return true; }
};
template <class T>
using BigVector = std::vector<T, Big<T>>;
struct BlockFree {
  void operator()(void* p) const { block_free(p); }
};

// Widest supernode of the factor, in columns (see split_supernodes).
constexpr std::int64_t kPieceWidth = 256;

// Right-hand sides solved together: enough for the BLAS-3 kernels, a bounded work space.
constexpr int kBlock = 32;

// CHOLMOD's routines, from the library loaded on first use (platform/blas.h).
template <class F>
F cholmod_fn(const char* name) {
  void* f = lapack_symbol(name);
  if (!f) throw std::bad_alloc();
  return reinterpret_cast<F>(f);
}
#define KTR_CHOLMOD(name) \
  decltype(&::name) name = cholmod_fn<decltype(&::name)>(#name)
struct Cholmod32 {
  KTR_CHOLMOD(cholmod_start);
  KTR_CHOLMOD(cholmod_finish);
  KTR_CHOLMOD(cholmod_analyze);
  KTR_CHOLMOD(cholmod_super_numeric);
  KTR_CHOLMOD(cholmod_solve2);
  KTR_CHOLMOD(cholmod_free_dense);
  KTR_CHOLMOD(cholmod_free_work);
  KTR_CHOLMOD(cholmod_free_factor);
  KTR_CHOLMOD(cholmod_change_factor);
  KTR_CHOLMOD(cholmod_malloc);
  KTR_CHOLMOD(cholmod_free);
};
struct Cholmod64 {
  KTR_CHOLMOD(cholmod_l_start);
  KTR_CHOLMOD(cholmod_l_finish);
  KTR_CHOLMOD(cholmod_l_analyze);
  KTR_CHOLMOD(cholmod_l_super_numeric);
  KTR_CHOLMOD(cholmod_l_solve2);
  KTR_CHOLMOD(cholmod_l_free_dense);
  KTR_CHOLMOD(cholmod_l_free_work);
  KTR_CHOLMOD(cholmod_l_free_factor);
  KTR_CHOLMOD(cholmod_l_change_factor);
  KTR_CHOLMOD(cholmod_l_malloc);
  KTR_CHOLMOD(cholmod_l_free);
};
#undef KTR_CHOLMOD
const Cholmod32& cm32() {
  static const Cholmod32 f;
  return f;
}
const Cholmod64& cm64() {
  static const Cholmod64 f;
  return f;
}

// CHOLMOD's two interfaces, by index type.
template <class I>
struct Cm;
template <>
struct Cm<int> {
  static constexpr int itype = CHOLMOD_INT;
  static void start(cholmod_common* c) { cm32().cholmod_start(c); }
  static void finish(cholmod_common* c) { cm32().cholmod_finish(c); }
  static cholmod_factor* analyze(cholmod_sparse* A, cholmod_common* c) { return cm32().cholmod_analyze(A, c); }
  static int numeric(cholmod_sparse* S, double beta[2], cholmod_factor* L, cholmod_common* c) {
    return cm32().cholmod_super_numeric(S, nullptr, beta, L, c);
  }
  static int solve(cholmod_factor* L, cholmod_dense* B, cholmod_dense** X, cholmod_dense** Y, cholmod_dense** E,
                   cholmod_common* c) {
    return cm32().cholmod_solve2(CHOLMOD_A, L, B, nullptr, X, nullptr, Y, E, c);
  }
  static void free_dense(cholmod_dense** X, cholmod_common* c) { cm32().cholmod_free_dense(X, c); }
  static void free_work(cholmod_common* c) { cm32().cholmod_free_work(c); }
  static void free_factor(cholmod_factor** L, cholmod_common* c) { cm32().cholmod_free_factor(L, c); }
  static void keep_pattern(cholmod_factor* L, cholmod_common* c) {
    cm32().cholmod_change_factor(CHOLMOD_PATTERN, 1, 1, 1, 1, L, c);
  }
  static void to_numeric(cholmod_factor* L, cholmod_common* c) { cm32().cholmod_change_factor(CHOLMOD_REAL, 1, 1, 1, 1, L, c); }
  static void* alloc(std::size_t n, cholmod_common* c) { return cm32().cholmod_malloc(n, sizeof(int), c); }
  static void release(std::size_t n, void* p, cholmod_common* c) { cm32().cholmod_free(n, sizeof(int), p, c); }
};
template <>
struct Cm<Long> {
  static constexpr int itype = CHOLMOD_LONG;
  static void start(cholmod_common* c) { cm64().cholmod_l_start(c); }
  static void finish(cholmod_common* c) { cm64().cholmod_l_finish(c); }
  static cholmod_factor* analyze(cholmod_sparse* A, cholmod_common* c) { return cm64().cholmod_l_analyze(A, c); }
  static int numeric(cholmod_sparse* S, double beta[2], cholmod_factor* L, cholmod_common* c) {
    return cm64().cholmod_l_super_numeric(S, nullptr, beta, L, c);
  }
  static int solve(cholmod_factor* L, cholmod_dense* B, cholmod_dense** X, cholmod_dense** Y, cholmod_dense** E,
                   cholmod_common* c) {
    return cm64().cholmod_l_solve2(CHOLMOD_A, L, B, nullptr, X, nullptr, Y, E, c);
  }
  static void free_dense(cholmod_dense** X, cholmod_common* c) { cm64().cholmod_l_free_dense(X, c); }
  static void free_work(cholmod_common* c) { cm64().cholmod_l_free_work(c); }
  static void free_factor(cholmod_factor** L, cholmod_common* c) { cm64().cholmod_l_free_factor(L, c); }
  static void keep_pattern(cholmod_factor* L, cholmod_common* c) {
    cm64().cholmod_l_change_factor(CHOLMOD_PATTERN, 1, 1, 1, 1, L, c);
  }
  static void to_numeric(cholmod_factor* L, cholmod_common* c) { cm64().cholmod_l_change_factor(CHOLMOD_REAL, 1, 1, 1, 1, L, c); }
  static void* alloc(std::size_t n, cholmod_common* c) { return cm64().cholmod_l_malloc(n, sizeof(Long), c); }
  static void release(std::size_t n, void* p, cholmod_common* c) { cm64().cholmod_l_free(n, sizeof(Long), p, c); }
};

// The pattern of the permuted lower triangle S = tril(A(p,p)) in compressed columns, the form
// CHOLMOD's supernodal factorisation reads, with the inverse permutation that maps the caller's
// entries to it. Rows are not sorted within a column (the factorisation scatters them).
template <class I>
struct Lower {
  BigVector<I> p, i, pinv;
  std::size_t bytes() const { return (p.size() + i.size() + pinv.size()) * sizeof(I); }
};

// Visits the caller's entries (upper triangle, one-based rows) in their order with the slot each
// takes in S and its row there; stops with false when an entry has no slot or visit says so.
// next: work space of n entries.
template <class I, class Visit>
bool walk(const Lower<I>& s, std::int64_t n, const std::int64_t* ia, const std::int64_t* ja, BigVector<I>& next,
          Visit visit) {
  next.assign(s.p.begin(), s.p.end() - 1);
  for (std::int64_t r = 0; r < n; ++r) {
    const I pr = s.pinv[static_cast<std::size_t>(r)];
    for (std::int64_t q = ia[r] - 1; q < ia[r + 1] - 1; ++q) {
      const std::int64_t c = ja[q] - 1;
      if (c < r || c >= n) return false;
      const I pc = s.pinv[static_cast<std::size_t>(c)];
      const I col = std::min(pr, pc);
      const I slot = next[static_cast<std::size_t>(col)]++;
      if (slot >= s.p[static_cast<std::size_t>(col) + 1] || !visit(static_cast<std::size_t>(slot), std::max(pr, pc), q))
        return false;
    }
  }
  return true;
}

// Values stored by a supernodal factor: each supernode keeps its columns densely over its rows.
template <class I>
std::int64_t supernodal_values(const cholmod_factor* f) {
  const I* super = static_cast<const I*>(f->super);
  const I* pi = static_cast<const I*>(f->pi);
  if (!super || !pi) return 0;
  std::int64_t total = 0;
  for (std::size_t s = 0; s < f->nsuper; ++s) {
    const std::int64_t ncols = static_cast<std::int64_t>(super[s + 1]) - super[s];
    const std::int64_t nrows = static_cast<std::int64_t>(pi[s + 1]) - pi[s];
    if (ncols < 0 || nrows < ncols) return INT64_MAX;
    total += ncols * nrows;
  }
  return total;
}

// Splits every supernode of the symbolic factor f wider than `width` columns into pieces of at
// most `width` columns. A supernode keeps its columns densely over all its rows, the upper
// triangle of its diagonal block included; on solid models the separators make supernodes of
// hundreds of columns, and those triangles come to a sixth of the factor. A piece of columns
// [a, b) of a supernode holds the supernode's rows from a on (the columns of one supernode
// share their rows below the diagonal block), so the pieces are supernodes again: each piece
// updates the next, the last the supernode's parent. The numerical factorisation finds the
// updates from the row lists, so only the lists, their pointers and the work-space sizes
// change. Where the new arrays cannot be had, f stays as it is.
template <class I>
void split_supernodes(cholmod_factor* f, std::int64_t width, cholmod_common* c) {
  if (!f->is_super || width < 1) return;
  const I* super = static_cast<const I*>(f->super);
  const I* pi = static_cast<const I*>(f->pi);
  const I* ls = static_cast<const I*>(f->s);
  std::size_t ns = 0, ssize = 0, xsize = 0;
  for (std::size_t k = 0; k < f->nsuper; ++k) {
    const std::int64_t ncols = super[k + 1] - super[k], nrows = pi[k + 1] - pi[k];
    for (std::int64_t a = 0; a < ncols; a += width) {
      ++ns;
      ssize += static_cast<std::size_t>(nrows - a);
      xsize += static_cast<std::size_t>(std::min(width, ncols - a) * (nrows - a));
    }
  }
  if (ns == f->nsuper) return;
  // The sizes must stay addressable with I.
  if (static_cast<std::int64_t>(std::max(ssize, xsize)) > static_cast<std::int64_t>(std::numeric_limits<I>::max()))
    return;
  I* super2 = static_cast<I*>(Cm<I>::alloc(ns + 1, c));
  I* pi2 = static_cast<I*>(Cm<I>::alloc(ns + 1, c));
  I* px2 = static_cast<I*>(Cm<I>::alloc(ns + 1, c));
  I* ls2 = static_cast<I*>(Cm<I>::alloc(ssize, c));
  std::vector<I> piece_of;   // the piece each column lies in
  try {
    piece_of.resize(f->n);
  } catch (const std::bad_alloc&) {
    piece_of.clear();
  }
  if (!super2 || !pi2 || !px2 || !ls2 || piece_of.size() != f->n) {
    for (I* q : {super2, pi2, px2}) if (q) Cm<I>::release(ns + 1, q, c);
    if (ls2) Cm<I>::release(ssize, ls2, c);
    c->status = CHOLMOD_OK;
    return;
  }
  std::size_t t = 0, sp = 0, xp = 0, maxe = 0;
  for (std::size_t k = 0; k < f->nsuper; ++k) {
    const std::int64_t ncols = super[k + 1] - super[k], nrows = pi[k + 1] - pi[k];
    for (std::int64_t a = 0; a < ncols; a += width) {
      const std::int64_t w = std::min(width, ncols - a);
      super2[t] = static_cast<I>(super[k] + a);
      pi2[t] = static_cast<I>(sp);
      px2[t] = static_cast<I>(xp);
      for (std::int64_t j = 0; j < w; ++j) piece_of[static_cast<std::size_t>(super[k] + a + j)] = static_cast<I>(t);
      std::copy(ls + pi[k] + a, ls + pi[k + 1], ls2 + sp);
      sp += static_cast<std::size_t>(nrows - a);
      xp += static_cast<std::size_t>(w * (nrows - a));
      maxe = std::max(maxe, static_cast<std::size_t>(nrows - a - w));
      ++t;
    }
  }
  super2[ns] = static_cast<I>(f->n);
  pi2[ns] = static_cast<I>(sp);
  px2[ns] = static_cast<I>(xp);
  // The largest update: a piece's rows within a later piece times its rows from there on.
  std::size_t maxc = f->maxcsize;
  for (std::size_t d = 0; d < ns; ++d) {
    const std::size_t first = static_cast<std::size_t>(pi2[d] + (super2[d + 1] - super2[d]));
    const std::size_t end = static_cast<std::size_t>(pi2[d + 1]);
    for (std::size_t p = first; p < end;) {
      const I target = piece_of[static_cast<std::size_t>(ls2[p])];
      std::size_t q = p;
      while (q < end && piece_of[static_cast<std::size_t>(ls2[q])] == target) ++q;
      maxc = std::max(maxc, (q - p) * (end - p));
      p = q;
    }
  }
  Cm<I>::release(f->nsuper + 1, f->super, c);
  Cm<I>::release(f->nsuper + 1, f->pi, c);
  Cm<I>::release(f->nsuper + 1, f->px, c);
  Cm<I>::release(f->ssize, f->s, c);
  f->super = super2;
  f->pi = pi2;
  f->px = px2;
  f->s = ls2;
  f->nsuper = ns;
  f->ssize = ssize;
  f->xsize = xsize;
  f->maxcsize = maxc;
  f->maxesize = maxe;
}

// r -= A x, A the caller's upper triangle used symmetrically, for W right-hand sides stored
// together per row (x[W * row + j]), so each entry reads and writes one run of W values.
template <int W>
void subtract_product(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja, const double* a,
                      const double* __restrict__ x, double* __restrict__ r) {
  for (std::int64_t row = 0; row < n; ++row) {
    const std::size_t rr = W * static_cast<std::size_t>(row);
    double xr[W], acc[W];
    for (int j = 0; j < W; ++j) {
      xr[j] = x[rr + j];
      acc[j] = 0.0;
    }
    for (std::int64_t q = ia[row] - 1; q < ia[row + 1] - 1; ++q) {
      const std::size_t c = W * static_cast<std::size_t>(ja[q] - 1);
      const double v = a[q];
      if (c == rr) {
        for (int j = 0; j < W; ++j) acc[j] += v * xr[j];
      } else {
        for (int j = 0; j < W; ++j) {
          acc[j] += v * x[c + j];
          r[c + j] -= v * xr[j];
        }
      }
    }
    for (int j = 0; j < W; ++j) r[rr + j] -= acc[j];
  }
}

// Right-hand sides per pass of the residual.
constexpr int kGroup = 8;

// r = b - A x for k columns of n values each (x, b, r by columns); xt, rt: work space of
// n * min(k, kGroup) values for a group of columns stored by rows.
void residual(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja, const double* a, int k,
              const double* x, const double* b, double* r, double* xt, double* rt) {
  const std::size_t un = static_cast<std::size_t>(n);
  if (k == 1) {
    std::memcpy(r, b, un * sizeof(double));
    subtract_product<1>(n, ia, ja, a, x, r);
    return;
  }
  for (int j0 = 0; j0 < k; j0 += kGroup) {
    const int w = std::min(kGroup, k - j0);
    auto by_rows = [&](const double* from, double* to) {
      for (int j = 0; j < w; ++j) {
        const double* col = from + un * static_cast<std::size_t>(j0 + j);
        for (std::size_t i = 0; i < un; ++i) to[kGroup * i + j] = col[i];
      }
      for (int j = w; j < kGroup; ++j)
        for (std::size_t i = 0; i < un; ++i) to[kGroup * i + j] = 0.0;
    };
    by_rows(x, xt);
    by_rows(b, rt);
    subtract_product<kGroup>(n, ia, ja, a, xt, rt);
    for (int j = 0; j < w; ++j) {
      double* col = r + un * static_cast<std::size_t>(j0 + j);
      for (std::size_t i = 0; i < un; ++i) col[i] = rt[kGroup * i + j];
    }
  }
}

// The numerical factorisation on the design threads, over the supernodes of CHOLMOD's symbolic
// factor and into its values (so that CHOLMOD solves with it), left-looking as CHOLMOD's own:
// a supernode gathers the updates of the supernodes below it, then factors its diagonal block
// and solves the rows below. Every BLAS call runs on the thread that makes it: OpenBLAS's own
// threads change the bits of dgemm, dtrsm and dpotrf with their number. What runs side by side
// is fixed pieces of the work instead: the rows of a supernode in blocks of kRowBlock (the
// diagonal block, then the rows below), each block formed by the same calls on the same data
// whatever thread takes it, the updates added in the order of the supernodes they come from.
// So the factor is the same, bit for bit, on any number of threads. The threads take whole
// subtrees of the supernodal tree (each on one thread, in order) and the blocks of the
// supernodes above them, a supernode as soon as everything below it is done (Schedule).
constexpr int kRowBlock = 256;

// Below this estimate of the factorisation's work (in multiply-adds) the helpers' start
// costs more than they gain; the same pieces then run on the caller.
constexpr double kThreadedWork = 2.0e7;
// A supernode above the subtrees with less work than this is one task, its blocks in turn:
// handing its blocks round would cost more than they gain.
constexpr double kBlockedWork = 4.0e6;

template <class I>
struct NumericPlan {
  // The updates a supernode receives: for k in upd_ptr[s] .. upd_ptr[s+1] - 1, the supernode
  // upd_d[k] below it, whose rows upd_p1[k] .. upd_p2[k] - 1 (positions in its row list) lie in
  // s's columns; ascending in upd_d.
  std::vector<I> upd_ptr, upd_d, upd_p1, upd_p2;
  std::vector<I> first;      // the first supernode of s's subtree (they are numbered in postorder)
  std::vector<I> parent;     // -1 at a root
  std::vector<double> work;  // the subtree's work estimate
  std::size_t max_cols = 0, max_rows = 0;
  bool ordered = false;      // every subtree is the range first[s] .. s
  double total = 0.0;
  std::size_t bytes() const {
    return (upd_ptr.size() + upd_d.size() + upd_p1.size() + upd_p2.size() + first.size() + parent.size()) * sizeof(I) +
           work.size() * sizeof(double);
  }
};

// The plan of the supernodal factor f; false where f cannot be run so (a supernode's rows
// beyond the BLAS's int).
template <class I>
bool make_plan(const cholmod_factor* f, NumericPlan<I>& plan) {
  const I* super = static_cast<const I*>(f->super);
  const I* pi = static_cast<const I*>(f->pi);
  const I* ls = static_cast<const I*>(f->s);
  const std::size_t ns = f->nsuper;
  if (!f->is_super || !super || !pi || !ls) return false;
  std::vector<I> of(f->n);   // the supernode of each column
  plan.max_cols = plan.max_rows = 0;
  for (std::size_t k = 0; k < ns; ++k) {
    const std::size_t ncols = static_cast<std::size_t>(super[k + 1] - super[k]);
    const std::size_t nrows = static_cast<std::size_t>(pi[k + 1] - pi[k]);
    if (nrows > static_cast<std::size_t>(INT_MAX) || nrows < ncols) return false;
    plan.max_cols = std::max(plan.max_cols, ncols);
    plan.max_rows = std::max(plan.max_rows, nrows);
    for (I j = super[k]; j < super[k + 1]; ++j) of[static_cast<std::size_t>(j)] = static_cast<I>(k);
  }
  // Each supernode's rows below its diagonal block fall into runs by the supernode they lie in.
  plan.upd_ptr.assign(ns + 1, 0);
  plan.parent.assign(ns, -1);
  auto runs = [&](auto visit) {
    for (std::size_t d = 0; d < ns; ++d) {
      const std::size_t end = static_cast<std::size_t>(pi[d + 1]);
      std::size_t p = static_cast<std::size_t>(pi[d] + (super[d + 1] - super[d]));
      while (p < end) {
        const I t = of[static_cast<std::size_t>(ls[p])];
        std::size_t q = p;
        while (q < end && ls[q] < super[static_cast<std::size_t>(t) + 1]) ++q;
        visit(d, static_cast<std::size_t>(t), p, q);
        p = q;
      }
    }
  };
  runs([&](std::size_t d, std::size_t t, std::size_t p, std::size_t) {
    ++plan.upd_ptr[t + 1];
    if (p == static_cast<std::size_t>(pi[d] + (super[d + 1] - super[d]))) plan.parent[d] = static_cast<I>(t);
  });
  for (std::size_t k = 0; k < ns; ++k) plan.upd_ptr[k + 1] += plan.upd_ptr[k];
  const std::size_t nu = static_cast<std::size_t>(plan.upd_ptr[ns]);
  plan.upd_d.resize(nu);
  plan.upd_p1.resize(nu);
  plan.upd_p2.resize(nu);
  std::vector<I> next(plan.upd_ptr.begin(), plan.upd_ptr.end() - 1);
  runs([&](std::size_t d, std::size_t t, std::size_t p, std::size_t q) {
    const std::size_t k = static_cast<std::size_t>(next[t]++);
    plan.upd_d[k] = static_cast<I>(d);
    plan.upd_p1[k] = static_cast<I>(p);
    plan.upd_p2[k] = static_cast<I>(q);
  });
  // Subtrees: their work and first supernode; children are numbered before their parent.
  plan.work.assign(ns, 0.0);
  plan.first.resize(ns);
  std::vector<I> size(ns, 1);
  for (std::size_t k = 0; k < ns; ++k) plan.first[k] = static_cast<I>(k);
  plan.ordered = true;
  plan.total = 0.0;
  for (std::size_t k = 0; k < ns; ++k) {
    const double ncols = static_cast<double>(super[k + 1] - super[k]);
    const double nrows = static_cast<double>(pi[k + 1] - pi[k]);
    plan.work[k] += ncols * nrows * nrows;
    plan.total += ncols * nrows * nrows;
    const I up = plan.parent[k];
    if (up < 0) continue;
    if (static_cast<std::size_t>(up) <= k) plan.ordered = false;
    if (!plan.ordered) continue;
    const std::size_t u = static_cast<std::size_t>(up);
    plan.work[u] += plan.work[k];
    size[u] += size[k];
    plan.first[u] = std::min(plan.first[u], plan.first[k]);
  }
  for (std::size_t k = 0; plan.ordered && k < ns; ++k)
    if (static_cast<std::size_t>(plan.first[k]) + static_cast<std::size_t>(size[k]) != k + 1) plan.ordered = false;
  return true;
}

// One factorisation's state: the factor, the permuted lower triangle S and its values, the
// plan, and where it stopped (the first column whose pivot failed, or n).
template <class I>
class Factoriser {
 public:
  // A thread's work space: one block's update and the positions of its rows.
  struct Work {
    std::vector<double> c;
    std::vector<int> at, col;
  };

  Factoriser(cholmod_factor* f, const Lower<I>& s, const double* sx, const NumericPlan<I>& plan)
      : s_(s), sx_(sx), plan_(plan), super_(static_cast<const I*>(f->super)), pi_(static_cast<const I*>(f->pi)),
        px_(static_cast<const I*>(f->px)), ls_(static_cast<const I*>(f->s)), lx_(static_cast<double*>(f->x)), n_(f->n),
        minor_(f->n), la_(lapack()) {}

  void make_work(Work& w) const {
    const std::size_t rows = std::max<std::size_t>(plan_.max_cols, kRowBlock);
    w.c.resize(plan_.max_cols * rows);
    w.at.resize(rows);
    w.col.resize(plan_.max_cols);
  }
  int blocks(std::size_t s) const {
    const std::int64_t below = static_cast<std::int64_t>(rows(s) - cols(s));
    return 1 + static_cast<int>((below + kRowBlock - 1) / kRowBlock);
  }
  bool failed() const { return minor_.load(std::memory_order_relaxed) < n_; }
  // The work of supernode s itself (as the plan counts it).
  double own_work(std::size_t s) const {
    return static_cast<double>(cols(s)) * static_cast<double>(rows(s)) * static_cast<double>(rows(s));
  }
  std::size_t minor() const { return minor_.load(); }

  // Block b of supernode s: its rows cleared, S's entries put in, then the updates of the
  // supernodes below it added in their order.
  void update(std::size_t s, int b, Work& w) const {
    const std::size_t nr = rows(s), nc = cols(s);
    const std::size_t r0 = b == 0 ? 0 : nc + static_cast<std::size_t>(b - 1) * kRowBlock;
    const std::size_t r1 = b == 0 ? nc : std::min(nr, r0 + kRowBlock);
    const I* srows = ls_ + pi_[s];
    double* lx = lx_ + px_[s];
    for (std::size_t j = 0; j < nc; ++j) std::fill(lx + j * nr + r0, lx + j * nr + r1, 0.0);
    const I lo_row = srows[r0], hi_row = srows[r1 - 1];
    for (I j = super_[s]; j < super_[s + 1]; ++j) {
      double* col = lx + static_cast<std::size_t>(j - super_[s]) * nr;
      for (I q = s_.p[static_cast<std::size_t>(j)]; q < s_.p[static_cast<std::size_t>(j) + 1]; ++q) {
        const I row = s_.i[static_cast<std::size_t>(q)];
        if (row < lo_row || row > hi_row) continue;
        col[std::lower_bound(srows + r0, srows + r1, row) - srows] = sx_[q];
      }
    }
    double* c = w.c.data();
    const double one = 1.0, zero = 0.0;
    for (I k = plan_.upd_ptr[s]; k < plan_.upd_ptr[s + 1]; ++k) {
      const std::size_t d = static_cast<std::size_t>(plan_.upd_d[static_cast<std::size_t>(k)]);
      const I p1 = plan_.upd_p1[static_cast<std::size_t>(k)], p2 = plan_.upd_p2[static_cast<std::size_t>(k)];
      const I dend = pi_[d + 1];
      // d's rows that fall into the block: a run, as both lists ascend.
      I lo = p1, hi = p2;
      if (b > 0) {
        lo = static_cast<I>(std::lower_bound(ls_ + p2, ls_ + dend, lo_row) - ls_);
        hi = static_cast<I>(std::upper_bound(ls_ + lo, ls_ + dend, hi_row) - ls_);
        if (lo == hi) continue;
      }
      const int m = static_cast<int>(hi - lo), ncol = static_cast<int>(p2 - p1);
      const int kd = static_cast<int>(cols(d)), lda = static_cast<int>(rows(d));
      const double* ld = lx_ + px_[d];
      if (b == 0)
        la_.dsyrk("L", "N", &ncol, &kd, &one, ld + (p1 - pi_[d]), &lda, &zero, c, &ncol);
      else
        la_.dgemm("N", "T", &m, &ncol, &kd, &one, ld + (lo - pi_[d]), &lda, ld + (p1 - pi_[d]), &lda, &zero, c, &m);
      // Where d's rows lie in s: the columns among s's first nc rows, the rows in the block.
      positions(ls_ + p1, ncol, srows, 0, w.col.data());
      positions(ls_ + lo, m, srows, r0, w.at.data());
      for (int j = 0; j < ncol; ++j) {
        double* col = lx + static_cast<std::size_t>(w.col[static_cast<std::size_t>(j)]) * nr;
        const double* cj = c + static_cast<std::size_t>(j) * static_cast<std::size_t>(m);
        for (int i = b == 0 ? j : 0; i < m; ++i) col[w.at[static_cast<std::size_t>(i)]] -= cj[i];
      }
    }
  }

  // The diagonal block's Cholesky factor; false (and the column noted) where a pivot fails.
  bool factor_diagonal(std::size_t s) {
    const int nc = static_cast<int>(cols(s)), lda = static_cast<int>(rows(s));
    int info = 0;
    la_.dpotrf("L", &nc, lx_ + px_[s], &lda, &info);
    if (info == 0) return true;
    const std::size_t col = static_cast<std::size_t>(super_[s]) + static_cast<std::size_t>(info > 0 ? info - 1 : 0);
    std::size_t was = minor_.load();
    while (col < was && !minor_.compare_exchange_weak(was, col)) {
    }
    return false;
  }

  // Block b > 0: its rows solved with the factored diagonal block.
  void solve_below(std::size_t s, int b) const {
    const std::size_t nr = rows(s), nc = cols(s);
    const std::size_t r0 = nc + static_cast<std::size_t>(b - 1) * kRowBlock;
    const int m = static_cast<int>(std::min(nr, r0 + kRowBlock) - r0), n = static_cast<int>(nc), lda = static_cast<int>(nr);
    const double one = 1.0;
    double* lx = lx_ + px_[s];
    la_.dtrsm("R", "L", "T", "N", &m, &n, &one, lx, &lda, lx + r0, &lda);
  }

  // Supernode s on the calling thread alone.
  bool node(std::size_t s, Work& w) {
    update(s, 0, w);
    if (!factor_diagonal(s)) return false;
    for (int b = 1; b < blocks(s); ++b) {
      update(s, b, w);
      solve_below(s, b);
    }
    return true;
  }

 private:
  std::size_t cols(std::size_t s) const { return static_cast<std::size_t>(super_[s + 1] - super_[s]); }
  std::size_t rows(std::size_t s) const { return static_cast<std::size_t>(pi_[s + 1] - pi_[s]); }
  // The positions in `in` (ascending, from `from` on) of the m ascending rows `rows`, all of
  // which `in` holds.
  static void positions(const I* rows, int m, const I* in, std::size_t from, int* out) {
    std::size_t t = from;
    for (int i = 0; i < m; ++i) {
      while (in[t] < rows[i]) ++t;
      out[i] = static_cast<int>(t);
    }
  }

  const Lower<I>& s_;
  const double* sx_;
  const NumericPlan<I>& plan_;
  const I *super_, *pi_, *px_, *ls_;
  double* lx_;
  std::size_t n_;
  std::atomic<std::size_t> minor_;
  const Lapack& la_;
};

// The order of the threaded factorisation: whole subtrees of small supernodes, each a task for
// one thread, and the supernodes above them, each in its blocks; a supernode is ready when the
// subtrees and supernodes below it are done. Its block updates go first, the diagonal block's
// factor after its own update; the solves of the rows below follow, each as soon as the
// diagonal block and its own update are done.
template <class I>
class Schedule {
 public:
  Schedule(Factoriser<I>& fz, const NumericPlan<I>& plan, std::size_t ns, int threads) : fz_(fz), plan_(plan) {
    // The largest subtree is split (its root goes above) while it holds more than a share of
    // the work.
    const double share = plan.total / (4.0 * threads);
    auto less = [&](std::size_t x, std::size_t y) { return plan.work[x] < plan.work[y]; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(less)> heap(less);
    std::vector<std::vector<std::size_t>> children(ns);
    for (std::size_t k = 0; k < ns; ++k) {
      if (plan.parent[k] < 0)
        heap.push(k);
      else
        children[static_cast<std::size_t>(plan.parent[k])].push_back(k);
    }
    slot_.assign(ns, -1);
    while (!heap.empty() && plan.work[heap.top()] > share) {
      const std::size_t k = heap.top();
      heap.pop();
      slot_[k] = static_cast<int>(nodes_.size());
      nodes_.push_back({k, static_cast<int>(children[k].size()), fz.blocks(k), false, std::vector<char>(static_cast<std::size_t>(fz.blocks(k)), 0)});
      for (std::size_t ch : children[k]) heap.push(ch);
    }
    for (; !heap.empty(); heap.pop()) subtrees_.push_back(heap.top());   // the largest first
    left_ = subtrees_.size() + nodes_.size();
    for (Node& nd : nodes_)
      if (nd.waiting == 0) ready(nd);
  }

  // Runs the tasks on the caller and threads - 1 helpers.
  void run(int threads, std::vector<typename Factoriser<I>::Work>& works) {
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<std::size_t>(threads));
    try {
      for (int t = 1; t < threads; ++t)
        helpers.emplace_back([this, &works, t] {
          plat::apply_thread_policy();
          // A helper without room for BLAS's work buffer takes no task: fewer threads.
          if (!plat::blas_seat()) return;
          work(works[static_cast<std::size_t>(t)]);
        });
    } catch (const std::system_error&) {
      // Fewer helpers: the tasks wait for whoever is there.
    }
    work(works[0]);
    for (std::thread& h : helpers) h.join();
  }

 private:
  enum Kind { SUBTREE, NODE, UPDATE, SOLVE };
  struct Task {
    Kind kind;
    std::size_t at;   // the subtree's root, or the node's slot
    int block;
  };
  struct Node {
    std::size_t s;
    int waiting;          // subtrees and nodes below not yet done
    int open;             // tasks of it not yet done: the diagonal block's, the solves
    bool diagonal_done;
    std::vector<char> updated;
  };

  // Under m_: the node's tasks queued.
  void ready(Node& nd) {
    const std::size_t at = static_cast<std::size_t>(&nd - nodes_.data());
    if (nd.updated.size() == 1 || fz_.own_work(nd.s) < kBlockedWork) {
      tasks_.push_back({NODE, at, 0});
      return;
    }
    for (int b = 0; b < static_cast<int>(nd.updated.size()); ++b) tasks_.push_back({UPDATE, at, b});
  }
  // Under m_: what the root of a finished subtree or node lets go.
  void finished(std::size_t s) {
    --left_;
    const I up = plan_.parent[s];
    if (up < 0) return;
    Node& p = nodes_[static_cast<std::size_t>(slot_[static_cast<std::size_t>(up)])];
    if (--p.waiting == 0) ready(p);
  }
  void close(Node& nd) {
    if (--nd.open == 0) finished(nd.s);
  }

  void work(typename Factoriser<I>::Work& w) {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [&] { return left_ == 0 || !tasks_.empty() || next_subtree_ < subtrees_.size(); });
      Task t{SUBTREE, 0, 0};
      // The blocks of the supernodes above first: they hold up the rest.
      if (!tasks_.empty()) {
        t = tasks_.back();
        tasks_.pop_back();
      } else if (next_subtree_ < subtrees_.size()) {
        t.at = subtrees_[next_subtree_++];
      } else {
        break;
      }
      lock.unlock();
      const bool go = !fz_.failed();
      if (t.kind == SUBTREE) {
        for (std::size_t k = static_cast<std::size_t>(plan_.first[t.at]); go && k <= t.at; ++k)
          if (!fz_.node(k, w)) break;
      } else if (t.kind == NODE) {
        if (go) fz_.node(nodes_[t.at].s, w);
      } else {
        Node& nd = nodes_[t.at];
        if (go && t.kind == UPDATE) {
          fz_.update(nd.s, t.block, w);
          if (t.block == 0) fz_.factor_diagonal(nd.s);
        }
        if (go && t.kind == SOLVE) fz_.solve_below(nd.s, t.block);
      }
      lock.lock();
      const std::size_t queued = tasks_.size();
      if (t.kind == SUBTREE) {
        finished(t.at);
      } else if (t.kind == NODE) {
        finished(nodes_[t.at].s);
      } else {
        Node& nd = nodes_[t.at];
        if (t.kind == SOLVE) {
          close(nd);
        } else if (t.block == 0) {
          nd.diagonal_done = true;
          for (int b = 1; b < static_cast<int>(nd.updated.size()); ++b)
            if (nd.updated[static_cast<std::size_t>(b)]) tasks_.push_back({SOLVE, t.at, b});
          close(nd);
        } else if (nd.diagonal_done) {
          tasks_.push_back({SOLVE, t.at, t.block});
        } else {
          nd.updated[static_cast<std::size_t>(t.block)] = 1;
        }
      }
      // Wake as many as there are new tasks (all at the end).
      if (left_ == 0 || tasks_.size() > queued + 1)
        cv_.notify_all();
      else if (tasks_.size() > queued)
        cv_.notify_one();
    }
    cv_.notify_all();
  }

  Factoriser<I>& fz_;
  const NumericPlan<I>& plan_;
  std::vector<int> slot_;                 // a supernode's node, or -1
  std::vector<Node> nodes_;               // the supernodes above the subtrees, ascending
  std::vector<std::size_t> subtrees_;     // their roots, the largest first
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Task> tasks_;
  std::size_t next_subtree_ = 0;
  std::size_t left_ = 0;                  // subtrees and nodes not yet done
};

// Factorises into f (numeric already) on `threads` threads; OK, NOT_POSITIVE or OUT_OF_MEMORY.
template <class I>
int factorise_threaded(cholmod_factor* f, const Lower<I>& s, const double* sx, const NumericPlan<I>& plan, int threads) {
  Factoriser<I> fz(f, s, sx, plan);
  const std::size_t ns = f->nsuper;
  if (plan.total < kThreadedWork || !plan.ordered || ns < 2) threads = 1;
  using Work = typename Factoriser<I>::Work;
  if (!blas_seat()) return SparseSpdSolver::OUT_OF_MEMORY;
  try {
    std::vector<Work> works(static_cast<std::size_t>(std::max(threads, 1)));
    for (Work& w : works) fz.make_work(w);
    if (threads <= 1) {
      for (std::size_t k = 0; k < ns; ++k)
        if (!fz.node(k, works[0])) break;
    } else {
      Schedule<I> schedule(fz, plan, ns, threads);
      schedule.run(threads, works);
    }
    f->minor = fz.minor();
    return fz.failed() ? SparseSpdSolver::NOT_POSITIVE : SparseSpdSolver::OK;
  } catch (const std::bad_alloc&) {
    return SparseSpdSolver::OUT_OF_MEMORY;
  }
}

}  // namespace

struct SparseSpdSolver::Impl {
  cholmod_common c{};
  bool started = false, is_long = false;
  cholmod_factor* L = nullptr;
  Lower<int> s32;
  Lower<Long> s64;
  NumericPlan<int> plan32;
  NumericPlan<Long> plan64;
  bool planned = false;      // the plan of the current analysis is made
  bool reference = false;    // CHOLMOD's own factorisation instead
  int threads = 0;           // 0: the design threads
  const std::int64_t *ia = nullptr, *ja = nullptr;   // the caller's pattern
  const double* a = nullptr;                         // values of the current factor
  std::int64_t n = 0, nnz = 0;
  std::int64_t limit = INT32_MAX;
  std::size_t own_peak = 0;   // bytes of the layer's own arrays at their peak

  // The interface of index type I, started with the layer's settings.
  template <class I>
  void use() {
    const bool want_long = std::is_same_v<I, Long>;
    if (started && is_long == want_long) return;
    if (started) is_long ? Cm<Long>::finish(&c) : Cm<int>::finish(&c);
    Cm<I>::start(&c);
    c.supernodal = CHOLMOD_SUPERNODAL;
    // AMD first; where its fill is high, CHOLMOD's nested dissection (which compresses the
    // graph, so the three DOFs of a node go as one) rather than plain METIS: on solid models
    // it orders faster and its factor is smaller.
    c.default_nesdis = 1;
    c.print = 0;
    c.error_handler = quiet_handler;
    started = true;
    is_long = want_long;
  }
  void note_own(std::size_t bytes) { own_peak = std::max(own_peak, bytes); }

  int status() const { return status_of(c); }
  static int status_of(const cholmod_common& cc) {
    switch (cc.status) {
      case CHOLMOD_OK: return OK;
      case CHOLMOD_OUT_OF_MEMORY: return OUT_OF_MEMORY;
      case CHOLMOD_TOO_LARGE: return TOO_LARGE;
      case CHOLMOD_NOT_POSDEF: return NOT_POSITIVE;
      default: return INVALID;
    }
  }

  template <class I>
  Lower<I>& lower();
  template <class I>
  NumericPlan<I>& plan();
  int factor_threads() const { return threads > 0 ? threads : thread_policy().design_threads; }
  template <class I>
  cholmod_factor* order(cholmod_sparse* A);
  template <class I>
  int analyze(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja);
  template <class I>
  int factorize(const double* a);
  template <class I>
  int solve(int nrhs, const double* b, double* x);
};

template <>
Lower<int>& SparseSpdSolver::Impl::lower<int>() {
  return s32;
}
template <>
Lower<Long>& SparseSpdSolver::Impl::lower<Long>() {
  return s64;
}
template <>
NumericPlan<int>& SparseSpdSolver::Impl::plan<int>() {
  return plan32;
}
template <>
NumericPlan<Long>& SparseSpdSolver::Impl::plan<Long>() {
  return plan64;
}

// CHOLMOD's analysis of A with the one ordering method `ordering` (AMD or NESDIS) and the
// parameters its default strategy gives that method, on the common cc (started here).
template <class I>
cholmod_factor* analyse_with(cholmod_sparse* A, int ordering, cholmod_common& cc) {
  Cm<I>::start(&cc);
  cc.supernodal = CHOLMOD_SUPERNODAL;
  cc.print = 0;
  cc.error_handler = quiet_handler;
  cc.nmethods = 1;
  cc.method[0] = cc.method[ordering == CHOLMOD_AMD ? 1 : 2];
  cc.method[0].ordering = ordering;
  return Cm<I>::analyze(A, &cc);
}

// CHOLMOD's analysis as its default strategy makes it: AMD, and where AMD's factor fills in
// much (fl/lnz >= 500 and lnz/anz >= 5), its nested dissection too, the one whose factor has
// fewer entries kept. On two threads or more the two orderings are found side by side, each
// by an analysis of its own, and the same choice is made from their figures; where the
// figures leave the choice in doubt (the two measures of fill disagree, or a ratio lies on its
// bound), or either analysis fails, the default analysis runs after all. So the factor is the
// default's on any number of threads. The nested dissection is found even where AMD's
// ordering then serves: it costs the time by which it is slower than AMD's.
template <class I>
cholmod_factor* SparseSpdSolver::Impl::order(cholmod_sparse* A) {
  if (factor_threads() < 2) return Cm<I>::analyze(A, &c);
  cholmod_common ca{}, cn{};
  cholmod_factor *fa = nullptr, *fn = nullptr;
  std::thread helper;
  try {
    helper = std::thread([&] {
      plat::apply_thread_policy();
      fn = analyse_with<I>(A, CHOLMOD_NESDIS, cn);
    });
  } catch (const std::system_error&) {
    return Cm<I>::analyze(A, &c);
  }
  fa = analyse_with<I>(A, CHOLMOD_AMD, ca);
  helper.join();
  cholmod_factor* pick = nullptr;
  cholmod_common* with = nullptr;
  if (fa && fn && ca.status == CHOLMOD_OK && cn.status == CHOLMOD_OK) {
    const double la = ca.method[0].lnz, fa_fl = ca.method[0].fl, anz = ca.anz;
    const double ln = cn.method[0].lnz, fn_fl = cn.method[0].fl;
    const bool good = fa_fl < 500.0 * la || la < 5.0 * anz;
    const bool good_by_ratio = fa_fl / la < 500.0 || la / anz < 5.0;
    if (la > 0.0 && anz > 0.0 && good == good_by_ratio) {
      if (good || (la <= ln && fa_fl <= fn_fl)) {
        pick = fa;
        with = &ca;
      } else if (ln < la && fn_fl < fa_fl) {
        pick = fn;
        with = &cn;
      }
    }
  }
  // The memory of both analyses counts as the analysis's peak; the chosen factor's goes to
  // the layer's common, which frees it.
  c.memory_usage = std::max(c.memory_usage, c.memory_inuse + ca.memory_usage + cn.memory_usage);
  if (pick) {
    Cm<I>::free_work(with);
    c.memory_inuse += with->memory_inuse;
    with->memory_inuse = 0;
  }
  if (fa && fa != pick) Cm<I>::free_factor(&fa, &ca);
  if (fn && fn != pick) Cm<I>::free_factor(&fn, &cn);
  Cm<I>::finish(&ca);
  Cm<I>::finish(&cn);
  if (pick) {
    c.status = CHOLMOD_OK;
    return pick;
  }
  return Cm<I>::analyze(A, &c);
}

template <class I>
int SparseSpdSolver::Impl::analyze(std::int64_t nn, const std::int64_t* iap, const std::int64_t* jap) {
  use<I>();
  const std::int64_t entries = iap[nn] - 1;
  const std::size_t un = static_cast<std::size_t>(nn);
  cholmod_factor* f = nullptr;
  try {
    // The ordering reads a zero-based copy of the pattern, which goes when it is done.
    BigVector<I> p(un + 1), i(static_cast<std::size_t>(entries));
    note_own((p.size() + i.size()) * sizeof(I));
    for (std::size_t k = 0; k <= un; ++k) p[k] = static_cast<I>(iap[k] - 1);
    for (std::size_t k = 0; k < i.size(); ++k) i[k] = static_cast<I>(jap[k] - 1);
    cholmod_sparse A{};
    A.nrow = A.ncol = un;
    A.nzmax = i.size();
    A.p = p.data();
    A.i = i.data();
    A.stype = -1;
    A.itype = Cm<I>::itype;
    A.xtype = CHOLMOD_PATTERN;
    A.dtype = CHOLMOD_DOUBLE;
    A.sorted = 1;
    A.packed = 1;
    f = order<I>(&A);
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  if (!f) {
    return c.status == CHOLMOD_OUT_OF_MEMORY ? OUT_OF_MEMORY
           : c.status == CHOLMOD_TOO_LARGE   ? TOO_LARGE
           : c.status == CHOLMOD_INVALID     ? INVALID
                                             : ORDERING;
  }
  split_supernodes<I>(f, kPieceWidth, &c);
  // The values of the factor are addressed with I as well.
  if (std::is_same_v<I, int> && supernodal_values<I>(f) > limit) {
    Cm<I>::free_factor(&f, &c);
    return TOO_LARGE;
  }
  L = f;
  Lower<I>& s = lower<I>();
  try {
    const I* perm = static_cast<const I*>(f->Perm);
    s.pinv.resize(un);
    for (std::size_t k = 0; k < un; ++k) s.pinv[static_cast<std::size_t>(perm[k])] = static_cast<I>(k);
    // Column counts of S, then its rows in the order of the caller's entries.
    BigVector<I> next(un + 1, 0);
    for (std::int64_t r = 0; r < nn; ++r)
      for (std::int64_t q = iap[r] - 1; q < iap[r + 1] - 1; ++q)
        ++next[static_cast<std::size_t>(std::min(s.pinv[static_cast<std::size_t>(r)],
                                                 s.pinv[static_cast<std::size_t>(jap[q] - 1)])) + 1];
    for (std::size_t k = 1; k <= un; ++k) next[k] += next[k - 1];
    s.p = std::move(next);
    s.i.resize(static_cast<std::size_t>(entries));
    note_own(s.bytes() + un * sizeof(I));
    walk(s, nn, iap, jap, next, [&](std::size_t slot, I row, std::int64_t) {
      s.i[slot] = row;
      return true;
    });
    next = {};
    planned = make_plan<I>(f, plan<I>());
    note_own(s.bytes() + plan<I>().bytes());
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  n = nn;
  nnz = entries;
  ia = iap;
  ja = jap;
  // The ordering's work space goes before the factorisation asks for its own, and the heap
  // gives back what the analysis freed.
  Cm<I>::free_work(&c);
  malloc_trim(0);
  return OK;
}

template <class I>
int SparseSpdSolver::Impl::factorize(const double* values) {
  Lower<I>& s = lower<I>();
  const std::size_t un = static_cast<std::size_t>(n);
  // S's values, for the time of the factorisation.
  std::unique_ptr<double[], BlockFree> x;
  BigVector<I> next;
  try {
    x.reset(Big<double>().allocate(std::max<std::size_t>(s.i.size(), 1)));
    next.reserve(un);
  } catch (const std::bad_alloc&) {
    return OUT_OF_MEMORY;
  }
  note_own(s.bytes() + s.i.size() * sizeof(double) + un * sizeof(I));
  if (!walk(s, n, ia, ja, next, [&](std::size_t slot, I, std::int64_t q) {
        x[slot] = values[q];
        return true;
      }))
    return INVALID;
  next = {};
  cholmod_sparse S{};
  S.nrow = S.ncol = un;
  S.nzmax = s.i.size();
  S.p = s.p.data();
  S.i = s.i.data();
  S.x = x.get();
  S.stype = -1;
  S.itype = Cm<I>::itype;
  S.xtype = CHOLMOD_REAL;
  S.dtype = CHOLMOD_DOUBLE;
  S.sorted = 0;
  S.packed = 1;
  if (planned && !reference) {
    if (L->xtype == CHOLMOD_PATTERN) Cm<I>::to_numeric(L, &c);
    if (c.status != CHOLMOD_OK || L->xtype != CHOLMOD_REAL || !L->x) return c.status == CHOLMOD_OK ? INVALID : status();
    const int nt = factor_threads();
    const NumericPlan<I>& pl = plan<I>();
    note_own(s.bytes() + pl.bytes() + s.i.size() * sizeof(double) +
             static_cast<std::size_t>(nt) * (pl.max_cols + 1) * std::max<std::size_t>(pl.max_cols, kRowBlock) * sizeof(double));
    return factorise_threaded<I>(L, s, x.get(), pl, nt);
  }
  double beta[2] = {0.0, 0.0};
  if (!blas_seat()) return OUT_OF_MEMORY;
  const int ok = Cm<I>::numeric(&S, beta, L, &c);
  int st = status();
  if (ok && st == OK && L->minor < L->n) st = NOT_POSITIVE;
  if (!ok && st == OK) st = INVALID;
  return st;
}

template <class I>
int SparseSpdSolver::Impl::solve(int nrhs, const double* b, double* xout) {
  const std::size_t un = static_cast<std::size_t>(n);
  const int blocks = (nrhs + kBlock - 1) / kBlock;
  // The blocks of right-hand sides side by side on the threads, each thread with a CHOLMOD
  // common and work space of its own, as many as the factor's size has room for beside it.
  // A block is solved alike on any thread.
  const std::size_t per_thread =
      (un * static_cast<std::size_t>(std::min(kBlock, nrhs)) * 4 + (nrhs > 1 ? 2 * un * kGroup : 0)) * sizeof(double);
  const std::size_t room = static_cast<std::size_t>(std::max<std::int64_t>(supernodal_values<I>(L), 0)) * sizeof(double);
  const int threads = std::min<std::size_t>({static_cast<std::size_t>(factor_threads()), static_cast<std::size_t>(blocks),
                                             1 + room / std::max<std::size_t>(per_thread, 1)});
  note_own(lower<I>().bytes() + plan<I>().bytes() + static_cast<std::size_t>(threads) * per_thread);
  std::vector<int> result(static_cast<std::size_t>(blocks), OK);
  std::atomic<int> next{0};
  std::atomic<bool> stop{false};
  // The blocks a thread takes, on the common cc.
  auto take_blocks = [&](cholmod_common& cc, bool caller) {
    // The supernodal solve calls BLAS: a helper without room for its work buffer takes no
    // block, the caller's block fails for want of memory.
    if (!blas_seat()) {
      if (caller) {
        const int blk = next++;
        if (blk < blocks) result[static_cast<std::size_t>(blk)] = OUT_OF_MEMORY;
        stop = true;
      }
      return;
    }
    BigVector<double> r, xt, rt;
    try {
      r.resize(un * static_cast<std::size_t>(std::min(kBlock, nrhs)));
      if (nrhs > 1) {
        xt.resize(un * kGroup);
        rt.resize(un * kGroup);
      }
    } catch (const std::bad_alloc&) {
      // The block it would have taken next fails.
      const int blk = next++;
      if (blk < blocks) result[static_cast<std::size_t>(blk)] = OUT_OF_MEMORY;
      stop = true;
      return;
    }
    cholmod_dense *X = nullptr, *Y = nullptr, *E = nullptr;
    for (int blk; !stop && (blk = next++) < blocks;) {
      const int first = blk * kBlock;
      const int k = std::min(kBlock, nrhs - first);
      const std::size_t m = un * static_cast<std::size_t>(k);
      const double* bk = b + un * static_cast<std::size_t>(first);
      double* out = xout + un * static_cast<std::size_t>(first);
      cholmod_dense B{};
      B.nrow = un;
      B.ncol = static_cast<std::size_t>(k);
      B.nzmax = m;
      B.d = un;
      B.x = const_cast<double*>(bk);
      B.xtype = CHOLMOD_REAL;
      B.dtype = CHOLMOD_DOUBLE;
      // x = A^-1 b, then one refinement step: r = b - A x, x += A^-1 r.
      bool ok = Cm<I>::solve(L, &B, &X, &Y, &E, &cc);
      if (ok) {
        std::memcpy(out, X->x, m * sizeof(double));
        residual(n, ia, ja, a, k, out, bk, r.data(), xt.data(), rt.data());
        B.x = r.data();
        ok = Cm<I>::solve(L, &B, &X, &Y, &E, &cc);
      }
      int& st = result[static_cast<std::size_t>(blk)];
      if (!ok) {
        st = status_of(cc);
        if (st == OK) st = INVALID;
        stop = true;
        break;
      }
      const double* dv = static_cast<const double*>(X->x);
      for (std::size_t q = 0; q < m; ++q) {
        out[q] += dv[q];
        if (!std::isfinite(out[q])) st = NOT_POSITIVE;
      }
      if (st != OK) stop = true;
    }
    Cm<I>::free_dense(&X, &cc);
    Cm<I>::free_dense(&Y, &cc);
    Cm<I>::free_dense(&E, &cc);
  };
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(static_cast<std::size_t>(threads));
    for (int t = 1; t < threads; ++t)
      helpers.emplace_back([&] {
        plat::apply_thread_policy();
        cholmod_common cc{};
        Cm<I>::start(&cc);
        cc.print = 0;
        cc.error_handler = quiet_handler;
        take_blocks(cc, false);
        Cm<I>::finish(&cc);
      });
  } catch (const std::exception&) {
    // Fewer helpers (none where the list could not be had): the caller takes the rest.
  }
  take_blocks(c, true);
  for (std::thread& h : helpers) h.join();
  // The first block that failed, as on one thread.
  for (int st : result)
    if (st != OK) return st;
  return OK;
}

SparseSpdSolver::SparseSpdSolver(std::int64_t int32_limit) : m_(std::make_unique<Impl>()) {
  // One thread (the process's thread policy): CHOLMOD's OpenMP loops ask for threads of their
  // own, which no active level allows; on a loaded machine their waiting costs more than they
  // gain.
  plat::apply_thread_policy();
  use_block_allocation();
  m_->limit = std::min<std::int64_t>(int32_limit, INT32_MAX);
  m_->use<int>();
}

SparseSpdSolver::~SparseSpdSolver() {
  release();
  m_->is_long ? Cm<Long>::finish(&m_->c) : Cm<int>::finish(&m_->c);
}

void SparseSpdSolver::release() {
  Impl& m = *m_;
  if (m.L) m.is_long ? Cm<Long>::free_factor(&m.L, &m.c) : Cm<int>::free_factor(&m.L, &m.c);
  m.L = nullptr;
  m.s32 = {};
  m.s64 = {};
  m.plan32 = {};
  m.plan64 = {};
  m.planned = false;
  m.ia = m.ja = nullptr;
  m.a = nullptr;
  m.n = m.nnz = 0;
  m.own_peak = 0;
  m.c.memory_usage = 0;
}

void SparseSpdSolver::release_numeric() {
  Impl& m = *m_;
  m.a = nullptr;
  if (m.L && m.L->xtype != CHOLMOD_PATTERN) m.is_long ? Cm<Long>::keep_pattern(m.L, &m.c) : Cm<int>::keep_pattern(m.L, &m.c);
}

void SparseSpdSolver::set_threads(int threads) { m_->threads = std::max(threads, 0); }
void SparseSpdSolver::set_reference_factorisation(bool on) { m_->reference = on; }

bool SparseSpdSolver::analysed() const { return m_->L != nullptr; }
bool SparseSpdSolver::long_indices() const { return m_->L != nullptr && m_->is_long; }

int SparseSpdSolver::analyze(std::int64_t n, const std::int64_t* ia, const std::int64_t* ja) {
  Impl& m = *m_;
  if (n < 1 || !ia || !ja || ia[0] != 1) return INVALID;
  if (n > (INT64_MAX / 8) - 1) return TOO_LARGE;
  // Rows ascend, every column lies on or right of the diagonal and ascends within its row.
  for (std::int64_t r = 0; r < n; ++r) {
    if (ia[r + 1] < ia[r]) return INVALID;
    std::int64_t prev = r;   // zero-based, so the first column may be the diagonal itself
    for (std::int64_t q = ia[r] - 1; q < ia[r + 1] - 1; ++q) {
      const std::int64_t col = ja[q] - 1;
      if (col < prev || col >= n || (q > ia[r] - 1 && col == prev)) return INVALID;
      prev = col;
    }
  }
  const std::int64_t nnz = ia[n] - 1;
  // The same pattern: every entry finds its own row in the slot the kept analysis gives it.
  if (m.L && n == m.n && nnz == m.nnz) {
    bool same = false;
    try {
      if (m.is_long) {
        BigVector<Long> next;
        same = walk(m.s64, n, ia, ja, next, [&](std::size_t slot, Long row, std::int64_t) { return m.s64.i[slot] == row; });
      } else {
        BigVector<int> next;
        same = walk(m.s32, n, ia, ja, next, [&](std::size_t slot, int row, std::int64_t) { return m.s32.i[slot] == row; });
      }
    } catch (const std::bad_alloc&) {
      same = false;
    }
    if (same) {
      m.ia = ia;
      m.ja = ja;
      return OK;
    }
  }
  release();
  int st = TOO_LARGE;
  if (n <= m.limit && nnz <= m.limit) st = m.analyze<int>(n, ia, ja);
  // Beyond the 32-bit interface (the sizes, or the factor the analysis found).
  if (st == TOO_LARGE) {
    release();
    st = m.analyze<Long>(n, ia, ja);
  }
  if (st != OK) {
    // The memory figures stay for the report.
    const std::size_t peak = m.c.memory_usage, own = m.own_peak;
    release();
    m.c.memory_usage = peak;
    m.own_peak = own;
  }
  return st;
}

int SparseSpdSolver::factorize(const double* a) {
  Impl& m = *m_;
  if (!m.L || !a || !m.ia) return INVALID;
  m.a = nullptr;
  const int st = m.is_long ? m.factorize<Long>(a) : m.factorize<int>(a);
  if (st == OK) m.a = a;
  return st;
}

int SparseSpdSolver::solve(int nrhs, const double* b, double* x) {
  Impl& m = *m_;
  if (!m.L || !m.a || nrhs < 0 || (nrhs > 0 && (!b || !x))) return INVALID;
  if (nrhs == 0) return OK;
  return m.is_long ? m.solve<Long>(nrhs, b, x) : m.solve<int>(nrhs, b, x);
}

std::int64_t SparseSpdSolver::memory_usage_kb() const {
  return static_cast<std::int64_t>((m_->c.memory_usage + m_->own_peak + 1023) / 1024);
}

std::int64_t SparseSpdSolver::stored_values() const {
  const cholmod_factor* f = m_->L;
  if (!f) return 0;
  return m_->is_long ? supernodal_values<Long>(f) : supernodal_values<int>(f);
}

std::int64_t SparseSpdSolver::factorize_bytes() const {
  const Impl& m = *m_;
  if (!m.L) return 0;
  const std::int64_t index = m.is_long ? 8 : 4;
  if (m.planned && !m.reference) {
    // The factor's values, S's values, and each thread's block update.
    const std::size_t cols = m.is_long ? m.plan64.max_cols : m.plan32.max_cols;
    const std::int64_t work = 8 * static_cast<std::int64_t>((cols + 1) * std::max<std::size_t>(cols, kRowBlock));
    return 8 * (stored_values() + m.nnz) + m.factor_threads() * work;
  }
  // The factor's values, S's values, the largest update matrix, and CHOLMOD's integer work
  // space of the supernodal factorisation (2n + 5 nsuper).
  return 8 * (stored_values() + m.nnz + static_cast<std::int64_t>(m.L->maxcsize)) +
         index * (2 * m.n + 5 * static_cast<std::int64_t>(m.L->nsuper));
}

std::int64_t SparseSpdSolver::factor_entries() const {
  const cholmod_factor* f = m_->L;
  if (!f) return 0;
  if (f->is_super) {
    // Count the lower triangle of each supernode's diagonal block and the rows below it.
    std::int64_t total = 0;
    auto count = [&](const auto* super, const auto* pi) {
      if (!super || !pi) return;
      for (std::size_t s = 0; s < f->nsuper; ++s) {
        const std::int64_t ncols = super[s + 1] - super[s];
        const std::int64_t nrows = pi[s + 1] - pi[s];
        total += ncols * (ncols + 1) / 2 + ncols * (nrows - ncols);
      }
    };
    if (m_->is_long)
      count(static_cast<const Long*>(f->super), static_cast<const Long*>(f->pi));
    else
      count(static_cast<const int*>(f->super), static_cast<const int*>(f->pi));
    return total;
  }
  if (m_->is_long) return f->p ? static_cast<std::int64_t>(static_cast<const Long*>(f->p)[f->n]) : 0;
  return f->p ? static_cast<std::int64_t>(static_cast<const int*>(f->p)[f->n]) : 0;
}

}  // namespace plat
