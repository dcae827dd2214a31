// Replays fuzz inputs through a harness without libFuzzer: every file named on the command
// line, and every file in every folder named there, goes once through LLVMFuzzerTestOneInput.
// A crash or a sanitizer report fails the run; otherwise it prints "N passed, 0 failed".
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize);

namespace {

void collect(const std::string& sPath, std::vector<std::string>* pFiles) {
  struct stat st;
  if (stat(sPath.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    pFiles->push_back(sPath);
    return;
  }
  DIR* pDir = opendir(sPath.c_str());
  if (!pDir) return;
  while (dirent* pEntry = readdir(pDir)) {
    const std::string sName = pEntry->d_name;
    if (sName == "." || sName == ".." || sName[0] == '.') continue;
    collect(sPath + "/" + sName, pFiles);
  }
  closedir(pDir);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) collect(argv[i], &files);
  if (files.empty()) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  for (const std::string& sFile : files) {
    std::ifstream in(sFile, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  std::printf("%zu passed, 0 failed\n", files.size());
  return 0;
}
