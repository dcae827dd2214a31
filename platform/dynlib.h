// Shared libraries loaded while the program runs (a plug-in), and the folder of the running
// program. A library is only ever opened by an absolute path: never by a bare name, so
// neither the current folder nor the library search path can put another one in its place.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The folder that holds the running executable (resolved from the executable itself,
// /proc/self/exe), "" when it cannot be read.
std::string executable_dir();

// Opens the library at `path` with dlopen(RTLD_NOW | RTLD_LOCAL): every symbol it needs is
// bound at once and none of its symbols serve other libraries. nullptr when `path` is not
// absolute or the library cannot be loaded; `error` then says why.
void* library_open(std::string_view path, std::string& error);
// The address of a symbol of an opened library, nullptr when it has none.
void* library_symbol(void* handle, const char* name);
// Gives up one reference to the library (it stays loaded while others hold it).
void library_close(void* handle);

}  // namespace plat
