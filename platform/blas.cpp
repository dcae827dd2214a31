#include "platform/blas.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#ifndef KESTRUN_CHOLMOD_SONAME
#define KESTRUN_CHOLMOD_SONAME "libcholmod.so.3"
#endif

namespace plat {

namespace {

struct LoadedLibraries {
  void* handle = nullptr;
  Lapack fns{};
  std::string failure;
};

LoadedLibraries& loaded_libraries() {
  static LoadedLibraries l;
  return l;
}
std::once_flag g_load_once;

// A setting of the environment for the time of the load, and the user's value back after it.
class EnvFor {
 public:
  EnvFor(const char* name, const char* value, bool keep_users, bool wanted = true) : name_(name) {
    if (!wanted) return;
    if (const char* was = std::getenv(name)) {
      had_ = true;
      was_ = was;
      if (keep_users) return;
    }
    set_ = ::setenv(name, value, 1) == 0;
  }
  ~EnvFor() {
    if (!set_) return;
    if (had_)
      ::setenv(name_, was_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  EnvFor(const EnvFor&) = delete;
  EnvFor& operator=(const EnvFor&) = delete;

 private:
  const char* name_;
  std::string was_;
  bool had_ = false, set_ = false;
};

template <class F>
bool find_routine(void* h, const char* name, F& f, std::string& missing) {
  f = reinterpret_cast<F>(::dlsym(h, name));
  if (!f) missing += std::string(missing.empty() ? "" : ", ") + name;
  return f != nullptr;
}

void load_libraries() {
  LoadedLibraries& l = loaded_libraries();
  __builtin_cpu_init();
  const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  {
    // OpenBLAS reads both as it initialises, which it does inside this dlopen; without AVX2
    // and FMA the kernels stay the library's own choice (or the user's).
    const EnvFor one_thread("OPENBLAS_NUM_THREADS", "1", false);
    // CHOLMOD's OpenMP loops (where it was built with OpenMP): one thread, as the policy has it.
    const EnvFor one_omp_thread("OMP_NUM_THREADS", "1", false);
    const EnvFor kernels("OPENBLAS_CORETYPE", "Haswell", true, wide);
    l.handle = ::dlopen(KESTRUN_CHOLMOD_SONAME, RTLD_NOW | RTLD_LOCAL);
  }
  if (!l.handle) {
    const char* why = ::dlerror();
    l.failure = std::string("cannot load ") + KESTRUN_CHOLMOD_SONAME + ": " + (why ? why : "no reason given");
    return;
  }
  using Levels = void (*)(int);
  if (const auto levels = reinterpret_cast<Levels>(::dlsym(l.handle, "omp_set_max_active_levels"))) levels(0);
  std::string missing;
  find_routine(l.handle, "dgemm_", l.fns.dgemm, missing);
  find_routine(l.handle, "dsyrk_", l.fns.dsyrk, missing);
  find_routine(l.handle, "dtrsm_", l.fns.dtrsm, missing);
  find_routine(l.handle, "dpotrf_", l.fns.dpotrf, missing);
  find_routine(l.handle, "dsyev_", l.fns.dsyev, missing);
  if (!missing.empty()) {
    l.failure = std::string(KESTRUN_CHOLMOD_SONAME) + " and its BLAS and LAPACK have no " + missing;
    l.handle = nullptr;
  }
}

const LoadedLibraries& load_once() {
  std::call_once(g_load_once, load_libraries);
  return loaded_libraries();
}

// OpenBLAS's work buffer (BUFFER_SIZE of its x86-64 build) and a page of its alignment.
constexpr std::size_t kBlasBuffer = (std::size_t{128} << 20) + (std::size_t{4} << 20);

std::mutex g_seat_mutex;
int g_seated = 0;   // live threads with a seat
int g_buffers = 0;  // the most of them at once: buffers OpenBLAS has mapped or may map
thread_local bool t_seated = false;

void seat_ends(void*) {
  std::lock_guard<std::mutex> lock(g_seat_mutex);
  --g_seated;
}

// The seat goes with a key of the thread library, not a thread_local object with a
// destructor (whose registration takes heap memory, see threads.cpp).
struct SeatKey {
  pthread_key_t key{};
  bool made = false;
};
const SeatKey& seat_key() {
  static const SeatKey k = [] {
    SeatKey s;
    s.made = pthread_key_create(&s.key, seat_ends) == 0;
    return s;
  }();
  return k;
}

}  // namespace

const Lapack& lapack() {
  const LoadedLibraries& l = load_once();
  if (!l.handle) throw std::bad_alloc();
  return l.fns;
}

void* lapack_symbol(const char* name) {
  const LoadedLibraries& l = load_once();
  return l.handle ? ::dlsym(l.handle, name) : nullptr;
}

std::string lapack_failure() { return load_once().failure; }

// Not load_once(): asking must not load them.
bool lapack_loaded() { return loaded_libraries().handle != nullptr; }

bool blas_seat() {
  if (t_seated) return true;
  const LoadedLibraries& l = load_once();
  if (!l.handle) return false;
  const SeatKey& k = seat_key();
  std::lock_guard<std::mutex> lock(g_seat_mutex);
  if (g_seated == g_buffers) {
    // Every buffer OpenBLAS has may be in use at once: room for one more, and OpenBLAS maps it
    // now (a call of one column), while the room is known to be there.
    void* p = ::mmap(nullptr, kBlasBuffer, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    ::munmap(p, kBlasBuffer);
    const int one = 1;
    double a = 1.0;
    int info = 0;
    l.fns.dpotrf("L", &one, &a, &one, &info);
    ++g_buffers;
  }
  ++g_seated;
  t_seated = true;
  if (k.made) pthread_setspecific(k.key, &g_seated);
  return true;
}

}  // namespace plat
