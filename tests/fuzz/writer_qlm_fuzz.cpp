// Fuzz harness of the QLM reader: the input is a QLM file, parsed (ParseFile), read whole
// (ReadFile, then every block's values, references and description) and listed (DumpFile,
// with the values). The file is one reused file in a private temporary folder.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "writer/blocks/qlmblock.h"
#include "writer/blocks/qlmparser.h"

namespace {

std::string g_sDir;

void remove_dir() {
  if (g_sDir.empty()) return;
  unlink((g_sDir + "/input.qlm").c_str());
  unlink((g_sDir + "/input.qlm.txt").c_str());
  rmdir(g_sDir.c_str());
}

const std::string& input_path() {
  static std::string sPath;
  if (sPath.empty()) {
    const char* pszTmp = getenv("TMPDIR");
    std::string sTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/qlmfuzz.XXXXXX";
    if (!mkdtemp(sTemplate.data())) abort();
    g_sDir = sTemplate;
    atexit(remove_dir);
    sPath = g_sDir + "/input.qlm";
  }
  return sPath;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string& sPath = input_path();
  FILE* pFile = fopen(sPath.c_str(), "wb");
  if (!pFile) abort();
  if (nSize > 0 && fwrite(pData, 1, nSize, pFile) != nSize) abort();
  fclose(pFile);
  {
    QLMParser parser(0, QLString(sPath.c_str()));
    if (parser.ParseFile(nullptr)) {
      parser.ReadFile(nullptr);
      for (int i = 0; i < parser.GetNumBlocks(); ++i) {
        QLMBlock* pBlock = parser.GetBlock(i);
        pBlock->ReadBlockData();
        pBlock->CheckReferences();
        pBlock->GetInfoString();
        pBlock->ClearData();
        pBlock->ReadBlockData();
      }
    }
  }
  {
    QLMParser parser(0, QLString(sPath.c_str()));
    parser.DumpFile(true);
  }
  return 0;
}
