// The QLM reader: the input is a QLM file, parsed (ParseFile), read whole (ReadFile, then
// every block's values, references and description, the values dropped and read again) and
// listed with its values (DumpFile). The file is one file of a private folder, written anew
// for each input. Seeds: the byte-exact model of the tests in the three forms and both byte
// orders, a file of every block kind, the kinds of plots, transformations, beams, properties
// and sets in every form and byte order, hand-written files of the read-only kinds, and the
// table of damaged files.
#include "tests/fuzz/writer_qlm_files.h"

void kfuzz_seeds(kfuzz::Seeds& seeds) { qlmfuzz::add_file_seeds(seeds); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
  const std::string sPath = qlmfuzz::write_input(pData, nSize);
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
