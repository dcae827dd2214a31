// Every test program works in a folder of its own under the system's temporary folder.
// ctest runs the cases of one program side by side, each in a process of its own; a case that
// writes a file of the current folder (the listing "listing.txt" of capture_listing, say)
// must never meet the same file of a case running beside it. The folder goes when the
// process that made it ends; a child that ends with exit() (a death test's) leaves it alone.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class OwnWorkFolder {
 public:
  OwnWorkFolder() {
    std::error_code ec;
    std::string tmpl = (fs::temp_directory_path(ec) / "ktr_case_XXXXXX").string();
    if (ec || ::mkdtemp(tmpl.data()) == nullptr) return;  // stays in the folder ctest gave
    fs::current_path(tmpl, ec);
    if (ec) {
      fs::remove(tmpl, ec);
      return;
    }
    path_ = tmpl;
    owner_ = ::getpid();
  }
  ~OwnWorkFolder() {
    if (path_.empty() || ::getpid() != owner_) return;
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(ec), ec);
    fs::remove_all(path_, ec);
  }
  OwnWorkFolder(const OwnWorkFolder&) = delete;
  OwnWorkFolder& operator=(const OwnWorkFolder&) = delete;

 private:
  std::string path_;
  pid_t owner_ = 0;
};

const OwnWorkFolder own_work_folder;

}  // namespace
