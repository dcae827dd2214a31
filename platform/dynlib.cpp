/*
 * Finds the running program's folder through its /proc link and wraps dlopen, dlsym and dlclose.
 * The handle from library_open serves library_symbol until library_close gives it back; both
 * accept null, so a failed open needs no special case there.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace plat {

std::string executable_dir() {
  std::vector<char> buf(4096);
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return "";
    // readlink cuts a long path without an error, so a completely filled buffer counts as cut and
    // is doubled, up to 1 MiB.
    if (static_cast<std::size_t>(n) < buf.size()) {
      std::string path(buf.data(), static_cast<std::size_t>(n));
      const std::size_t slash = path.rfind('/');
      if (slash == std::string::npos) return "";
      return slash == 0 ? "/" : path.substr(0, slash);
    }
    if (buf.size() >= (1u << 20)) return "";
    buf.resize(buf.size() * 2);
  }
}

void* library_open(std::string_view path, std::string& error) {
  error.clear();
  if (path.empty() || path.front() != '/') {
    error = "not an absolute path: " + std::string(path);
    return nullptr;
  }
  const std::string p(path);
  void* h = ::dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr) {
    const char* e = ::dlerror();
    error = e ? e : "cannot load " + p;
  }
  return h;
}

void* library_symbol(void* handle, const char* name) {
  if (handle == nullptr) return nullptr;
  ::dlerror();
  return ::dlsym(handle, name);
}

void library_close(void* handle) {
  if (handle != nullptr) ::dlclose(handle);
}

}  // namespace plat
