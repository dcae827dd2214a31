// BLAS, LAPACK and CHOLMOD, loaded on their first use.
//
// No program links them: a program that never solves (klf2kln, a program of Drevel's, `ktr -v`)
// never loads them, and so never starts what OpenBLAS starts as it loads (a pool of worker
// threads, one a core, that dies with SIGINT where the process may not make that many). The
// first call of lapack() loads CHOLMOD (and through it the system's BLAS and LAPACK) with the
// environment set for the thread policy: OPENBLAS_NUM_THREADS=1 (BLAS runs on its caller's
// thread, no pool is started), and on a processor with AVX2 and FMA OPENBLAS_CORETYPE=Haswell
// unless the user set one (kernels of other widths add in other orders, so a run's figures
// would depend on the processor). The environment is put back as it was once they are loaded;
// it is changed and put back under the environment's lock (platform/os.h), which every reader
// of the environment holds, so the first call may come from any thread. A program loads them
// ahead on its own thread before it starts threads that may call them (load_lapack_ahead: the
// design threads, a work pool's helpers), where nothing else runs that might read the
// environment another way.
//
//   const plat::Lapack& l = plat::lapack();   // throws std::bad_alloc where they cannot be loaded
//   if (!plat::blas_seat()) ...                // before the calling thread's first BLAS call
//   l.dpotrf("L", &n, a, &lda, &info);
//
// OpenBLAS gives every thread that calls it at the same time a work buffer of its own (128 MB
// of address space, kept for the process's life), and where it cannot map one it tries again
// for ever. blas_seat() makes sure of that room before a thread's first call: false where it
// is not there (a memory limit), and the thread must then not call BLAS (a helper does without,
// the caller stops with its allocation failure).
#pragma once

#include <cstddef>
#include <string>

namespace plat {

struct Lapack {
  void (*dgemm)(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* alpha,
                const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
                const int* ldc);
  void (*dsyrk)(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha,
                const double* a, const int* lda, const double* beta, double* c, const int* ldc);
  void (*dtrsm)(const char* side, const char* uplo, const char* transa, const char* diag, const int* m,
                const int* n, const double* alpha, const double* a, const int* lda, double* b, const int* ldb);
  void (*dpotrf)(const char* uplo, const int* n, double* a, const int* lda, int* info);
  // The Fortran convention: the lengths of the two character arguments last.
  void (*dsyev)(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
                double* work, const int* lwork, int* info, std::size_t jobz_len, std::size_t uplo_len);
};

// The routines, the libraries loaded at the first call (any thread; later calls wait for it).
// Where they cannot be loaded, throws std::bad_alloc: a caller that can meet that asks
// lapack_available() first and names lapack_library() and lapack_failure() in its stop.
const Lapack& lapack();
// A routine of the loaded libraries (CHOLMOD, SuiteSparse's configuration, BLAS, LAPACK) by its
// name; nullptr where none has it. Loads them as lapack() does.
void* lapack_symbol(const char* name);
// Loads them as lapack() does: whether they are there.
bool lapack_available();
// The library loaded by its SONAME (CHOLMOD's, "libcholmod.so.3"), which loads the system's
// BLAS and LAPACK.
const char* lapack_library();
// Why the libraries could not be loaded: the loader's own reason (which names the file where
// it has one), or the file loaded and the routines that none of the libraries has ("" while
// they could, or before a try).
std::string lapack_failure();
// Loads them on the calling thread unless they are loaded (or their load failed) already; for
// a thread about to start threads that may call them. A failure is kept for the first use.
// The fault setting lapack=late (platform/faults.h) leaves it to the first use.
void load_lapack_ahead();
// The calling thread may call BLAS (OpenBLAS has, or can map, a work buffer for it); false
// where the address space for one is not there. A thread that once had a seat keeps it.
bool blas_seat();
// Whether lapack() has loaded the libraries (tests: a program that needs none loads none).
// Never loads them; any thread may ask.
bool lapack_loaded();

}  // namespace plat
