// The QLM reader: the input is a QLM file, parsed (ParseFile), read whole (ReadFile, then
// every block's values, references and description, the values dropped and read again) and
// listed with its values (DumpFile). The file is one file of a private folder, written anew
// for each input. Seeds: the byte-exact model of the tests in the three forms and both byte
// orders, a file of every block kind, the kinds of plots, transformations, beams, properties
// and sets in every form and byte order, hand-written files of the read-only kinds, and the
// table of damaged files.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/fuzz/fuzz.h"
#include "tests/writer/blocks/qlm_damage.h"
#include "tests/writer/blocks/qlm_kinds.h"

namespace {

std::string g_sDir;

void remove_dir() {
  if (g_sDir.empty()) return;
  for (const char* pszName : {"/input.qlm", "/input.qlm.txt", "/seed.qlm"}) unlink((g_sDir + pszName).c_str());
  rmdir(g_sDir.c_str());
}

const std::string& work_dir() {
  if (g_sDir.empty()) {
    const char* pszTmp = getenv("TMPDIR");
    std::string sTemplate = std::string(pszTmp && *pszTmp ? pszTmp : "/tmp") + "/qlmfuzz.XXXXXX";
    if (!mkdtemp(sTemplate.data())) abort();
    g_sDir = sTemplate;
    atexit(remove_dir);
  }
  return g_sDir;
}

std::string read_whole(const std::string& sPath) {
  std::string s;
  if (FILE* p = fopen(sPath.c_str(), "rb")) {
    char a[4096];
    size_t n;
    while ((n = fread(a, 1, sizeof(a), p)) > 0) s.append(a, n);
    fclose(p);
  }
  return s;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  using namespace qlmtest;
  seeds.add("model_ascii", model_ascii());
  seeds.add("model_binary", model_binary(false, false));
  seeds.add("model_compressed", model_binary(true, false));
  seeds.add("model_swapped", model_binary(false, true));
  seeds.add("model_compressed_swapped", model_binary(true, true));
  const std::string sSeed = work_dir() + "/seed.qlm";
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed})
    if (write_file(sSeed, form, write_rich)) seeds.add(std::string("rich_") + form_name(form), read_whole(sSeed));
  for (Form form : {Form::kAscii, Form::kBinary, Form::kCompressed})
    if (write_file(sSeed, form, write_kinds)) seeds.add(std::string("kinds_") + form_name(form), read_whole(sSeed));
  seeds.add("kinds_swapped", kinds_binary(false, true));
  seeds.add("kinds_compressed_swapped", kinds_binary(true, true));
  seeds.add("read_only_ascii", kReadOnlyAscii);
  seeds.add("read_only_binary", read_only_binary(false));
  seeds.add("read_only_swapped", read_only_binary(true));
  int i = 0;
  for (const Damage& d : damages()) seeds.add("damaged_" + std::to_string(i++), d.bytes());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sPath = work_dir() + "/input.qlm";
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
