#include "platform/blas.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>

#include "platform/faults.h"
#include "platform/os.h"

#ifndef KESTRUN_CHOLMOD_SONAME
#define KESTRUN_CHOLMOD_SONAME "libcholmod.so.3"
#endif

namespace plat {

namespace {

struct LoadedLibraries {
  // Set once, after the routines and the failure: a thread that sees it set sees them.
  std::atomic<void*> handle{nullptr};
  Lapack fns{};
  std::string failure;
};

LoadedLibraries& loaded_libraries() {
  static LoadedLibraries l;
  return l;
}
std::once_flag g_load_once;

// A setting of the environment for the time of the load, and the user's value back after it;
// made and undone under the environment's lock held alone (platform/os.h).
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
  fault_note_threads(::syscall(SYS_gettid) == ::getpid() ? "lapack-load-main" : "lapack-load-helper", 1);
  __builtin_cpu_init();
  const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  void* h = nullptr;
  std::string why;
  {
    // No thread reads the environment while it is changed for the load (any thread may make
    // the first call: a design thread of the General Method, where the run's thread did not
    // load them ahead).
    const std::unique_lock<std::shared_mutex> lock(environment_lock());
    // OpenBLAS reads both as it initialises, which it does inside this dlopen; without AVX2
    // and FMA the kernels stay the library's own choice (or the user's).
    const EnvFor one_thread("OPENBLAS_NUM_THREADS", "1", false);
    // CHOLMOD's OpenMP loops (where it was built with OpenMP): one thread, as the policy has it.
    const EnvFor one_omp_thread("OMP_NUM_THREADS", "1", false);
    const EnvFor kernels("OPENBLAS_CORETYPE", "Haswell", true, wide);
    h = ::dlopen(KESTRUN_CHOLMOD_SONAME, RTLD_NOW | RTLD_LOCAL);
    // The loader's reason, taken on this thread before anything else may call the loader.
    if (!h) {
      const char* text = ::dlerror();
      why = text ? text : "the loader gives no reason";
    }
  }
  if (!h) {
    l.failure = why;
    return;
  }
  using Levels = void (*)(int);
  if (const auto levels = reinterpret_cast<Levels>(::dlsym(h, "omp_set_max_active_levels"))) levels(0);
  std::string missing;
  find_routine(h, "dgemm_", l.fns.dgemm, missing);
  find_routine(h, "dsyrk_", l.fns.dsyrk, missing);
  find_routine(h, "dtrsm_", l.fns.dtrsm, missing);
  find_routine(h, "dpotrf_", l.fns.dpotrf, missing);
  find_routine(h, "dsyev_", l.fns.dsyev, missing);
  if (!missing.empty()) {
    // The file the loader took, by its path.
    link_map* map = nullptr;
    const std::string file = ::dlinfo(h, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name
                                 ? map->l_name
                                 : KESTRUN_CHOLMOD_SONAME;
    l.failure = file + " is loaded, but neither it nor the libraries it loads has " + missing;
    return;
  }
  l.handle.store(h, std::memory_order_release);
}

const LoadedLibraries& load_once() {
  std::call_once(g_load_once, load_libraries);
  return loaded_libraries();
}

void* handle() { return loaded_libraries().handle.load(std::memory_order_acquire); }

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
  if (!handle()) throw std::bad_alloc();
  return l.fns;
}

void* lapack_symbol(const char* name) {
  load_once();
  void* h = handle();
  return h ? ::dlsym(h, name) : nullptr;
}

bool lapack_available() {
  load_once();
  return handle() != nullptr;
}

std::string lapack_failure() { return load_once().failure; }

const char* lapack_library() { return KESTRUN_CHOLMOD_SONAME; }

void load_lapack_ahead() {
  if (fault_lapack_late()) return;
  load_once();
}

// Not load_once(): asking must not load them.
bool lapack_loaded() { return handle() != nullptr; }

bool blas_seat() {
  if (t_seated) return true;
  const LoadedLibraries& l = load_once();
  if (!handle()) return false;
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
