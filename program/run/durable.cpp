#include "program/run/durable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/faults.h"
#include "platform/os.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"

// The platform layer's fault point, present in the test build only (the program's own
// objects are compiled without the fault points' switch).
extern "C" int ktr_fault_point(int op, const char* path, std::size_t path_len, std::size_t* bytes)
    __attribute__((weak));

namespace ktr {

std::string temp_name_of(std::string_view final_name) { return std::string(final_name) + ".new"; }

int sync_file(std::string_view path) {
  const std::string p(path);
  if (ktr_fault_point != nullptr)
    if (const int e = ktr_fault_point(static_cast<int>(plat::FaultOp::Fsync), p.data(), p.size(), nullptr))
      return e;
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return err;
}

int commit_file(std::string_view temp, std::string_view final_name, const char** step) {
  *step = "syncing";
  if (const int e = sync_file(temp)) return e;
  *step = "renaming";
  return plat::rename_file(temp, final_name);
}

namespace {
void notice(const std::vector<std::string>& names, std::string_view head, std::string_view tail) {
  if (names.empty()) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, head);
  int k = 2;
  for (const std::string& n : names) {
    if (k == MESS_LINES - 1) {
      MESS_PRI(k);
      k = 0;
    }
    mb.set(++k, "      ", n);
  }
  mb.set(++k, tail);
  MESS_PRI(k);
  ++run_info().warnings;
}
}  // namespace

void name_left_temp(std::string_view temp) {
  if (!plat::file_exists(temp)) return;
  notice({std::string(temp)},
         " ***WARNING : a file left unfinished by an earlier run that was stopped is found :",
         "    it is not one of the run's files: it is written anew");
}

void name_leftovers_in_folder() {
  std::vector<std::string> names = plat::list_dir(".", "*.new");
  for (const std::string& n : plat::list_dir(".", ".ktr_copy_*")) names.push_back(n);
  notice(names,
         " ***WARNING : files left under a temporary name by an earlier run that was stopped :",
         "    none is read as a file of its own: remove them, or run again what made them");
}

}  // namespace ktr
