// The damaged QLM files of the tests and of the fuzz harness's seeds: each with the code and
// a part of the text that the parser must give for it.
#pragma once

#include <bzlib.h>

#include <functional>
#include <string>
#include <vector>

#include "qlm_model.h"

namespace qlmtest {


// A binary node block: record fields as given, the section as given.
inline Bytes nodes_block(bool bSwap, int iRecordSize, int iDataSize, int iWithIDs, int iNumNodes,
                  const Bytes& section, int iMarker = -999) {
  Bytes b(bSwap);
  // The sizes are written as given and never compared with the section. A wrong data size makes
  // the parser look for the end marker in the wrong place, which is why such cases expect the
  // marker's error text.
  b.i(1001).i(1).i(iRecordSize).i(iDataSize).i(iWithIDs).i(iNumNodes);
  // The four fields above already fill 16 bytes, so only larger records are padded, in steps of 4.
  // A size of 12 still gets all four fields, and 1025 is padded to 1028 bytes. The bound of 1100
  // keeps an absurd size from producing a huge file.
  for (int k = 16; k < iRecordSize && k < 1100; k += 4) b.i(0);
  b.append(section).i(iMarker);
  return b;
}

inline Bytes three_nodes() {
  Bytes s;
  // Three nodes of three floats are 36 bytes, the data size that the undamaged fields of the table
  // give. The x value is the node's index.
  for (int i = 0; i < 3; ++i) s.f(static_cast<float>(i)).f(1).f(2);
  return s;
}

inline std::string with_header(const Bytes& body, int iVersion = 1, int iCompressed = -1) {
  Bytes b;
  b.header(iVersion, iCompressed);
  b.append(body);
  return b.str();
}

inline std::string bzip(const std::string& s) {
  // bzip2 can make short or random input longer, so the buffer has room for more than the input.
  std::string out(s.size() * 2 + 600, '\0');
  // Goes in as the capacity of the buffer and comes back as the length of the stream, to which the
  // string is then cut.
  unsigned int n = static_cast<unsigned int>(out.size());
  BZ2_bzBuffToBuffCompress(out.data(), &n, const_cast<char*>(s.data()),
                           static_cast<unsigned int>(s.size()), 9, 0, 30);
  out.resize(n);
  return out;
}

// A compressed file with one node block of 400 nodes whose section is a bzip2 stream behind the
// given prefix (the stream is of the real 4800 bytes).
inline std::string compressed_nodes(int iPrefix, bool bTruncateStream = false) {
  Bytes sec;
  // 400 nodes of 12 bytes make the 4800 bytes that the length prefixes in the table are measured
  // against.
  for (int i = 0; i < 400; ++i) sec.f(static_cast<float>(i)).f(1).f(2);
  std::string stream = bzip(sec.str());
  // The data size below is taken after this cut, so the block stays consistent and the end marker
  // is where it is expected. The damage shows only when the stream is unpacked.
  if (bTruncateStream) stream.resize(stream.size() / 2);
  Bytes b;
  b.header(2, 1);
  // The data size covers the length prefix too, hence the 4 bytes on top of the stream.
  b.i(1001).i(1).i(16).i(static_cast<int>(stream.size()) + 4).i(0).i(400);
  // The prefix states the unpacked length. With 4799 it is below the 4800 bytes that 400 nodes
  // need, so parsing already refuses the block. With 4801 the count fits and parsing succeeds, but
  // the stream yields a byte too few when the data is read.
  b.i(iPrefix).raw(stream.data(), stream.size()).i(-999);
  return b.str();
}

struct Damage {
  const char* pszName;
  // A function and not a string, so a file is built only when a test asks for it and each call
  // gets a fresh copy.
  std::function<std::string()> bytes;
  int iCode;             // the parser's code after the first failing step
  const char* pszText;   // a part of its error text ("" to skip)
  // Separates damage that the checks on sizes and counts can see from damage that lies inside a
  // data section, which is first looked at when the values are loaded.
  bool bParses;          // ParseFile succeeds (the failure comes with ReadFile)
};

// With n beyond the end the whole string comes back, so a position that is too large would leave
// the file undamaged.
inline std::string cut(const std::string& s, size_t n) { return s.substr(0, n); }

inline const std::vector<Damage>& damages() {
  // Built once, on the first call, and kept until the program ends. The cut positions count from
  // the start of the file: 16 bytes of file header, 8 of type word and ID, 16 of record and 36 of
  // data. So 26 ends two bytes into the record, 50 ends ten bytes into the data, and 76 ends right
  // before the marker.
  static const std::vector<Damage> kTable = {
      {"empty", [] { return std::string(); }, 1203, "has an error in the header", false},
      {"header cut", [] { return cut(model_binary(false, false), 10); }, 1105, "has an error in the header", false},
      {"header only", [] { return cut(model_binary(false, false), 16); }, 1204, "No blocks found", false},
      {"version 3", [] { return with_header(nodes_block(false, 16, 36, 0, 3, three_nodes()), 3, 0); },
       1202, "newer version", false},
      {"ascii version 3", [] { return std::string("*QLM-3.00\n*NODES 1\n1 2 3\n"); }, 1202, "newer version", false},
      {"ascii no header", [] { return std::string("*NODES 1\n1 2 3\n"); }, 1203, "*QLM not found", false},
      {"bad magic", [] { return std::string("\x68\x87\x03\x00\x00\x00\x00\x00\x87\xD5\x03\x00\x01\x00\x00\x00", 16); },
       1001, "has an error in the header", false},
      {"cut in the record", [] { return cut(with_header(nodes_block(false, 16, 36, 0, 3, three_nodes())), 26); },
       1200, "Block Type: *NODES. ID: 1", false},
      {"cut in the section", [] { return cut(with_header(nodes_block(false, 16, 36, 0, 3, three_nodes())), 50); },
       1200, "End of block marker not found at expected position.", false},
      {"cut before the marker",
       [] { return cut(with_header(nodes_block(false, 16, 36, 0, 3, three_nodes())), 16 + 8 + 16 + 36); },
       1200, "End of block marker not found at expected position.", false},
      {"cut in a type word",
       [] { return with_header(nodes_block(false, 16, 36, 0, 3, three_nodes())) + std::string("\xE9\x03", 2); },
       1105, "Read past the end of the file", false},
      {"record size 1025", [] { return with_header(nodes_block(false, 1025, 36, 0, 3, three_nodes())); },
       1200, "Illegal header size found.\nBlock Type: *NODES. ID: 1", false},
      {"record size 12", [] { return with_header(nodes_block(false, 12, 36, 0, 3, three_nodes())); },
       1200, "Illegal header size found.", false},
      {"node count 10^9", [] { return with_header(nodes_block(false, 16, 36, 0, 1000000000, three_nodes())); },
       1200, "cannot hold 1000000000 nodes.\nBlock Type: *NODES. ID: 1", false},
      {"node count -1", [] { return with_header(nodes_block(false, 16, 36, 0, -1, three_nodes())); },
       1200, "Negative number of nodes", false},
      {"data size 2^31-1", [] { return with_header(nodes_block(false, 16, 2147483647, 0, 3, three_nodes())); },
       1200, "End of block marker not found at expected position.", false},
      {"data size -4", [] { return with_header(nodes_block(false, 16, -4, 0, 3, three_nodes())); },
       1200, "End of block marker not found at expected position.", false},
      {"marker 0", [] { return with_header(nodes_block(false, 16, 36, 0, 3, three_nodes(), 0)); },
       1200, "End of block marker not found at expected position.", false},
      {"prefix -2", [] { return compressed_nodes(-2); }, 1200, "Illegal length prefix -2", false},
      {"prefix above the cap", [] { return compressed_nodes(2147483647); }, 1200, "Illegal length prefix 2147483647", false},
      {"prefix above the stream", [] { return compressed_nodes(4801); }, 1105, "Error reading data section of a block into memory", true},
      {"prefix below the stream", [] { return compressed_nodes(4799); }, 1200, "cannot hold 400 nodes.", false},
      {"stream cut", [] { return compressed_nodes(4800, true); }, 1105, "Error reading node values", true},
      {"type word 1000", [] { return with_header(Bytes().i(1000).i(1).i(8).i(0).i(-999)); },
       1205, "Illegal block type found: 1000. Legal range: 1001 - 1500", false},
      {"type word 1501", [] { return with_header(Bytes().i(1501).i(1).i(8).i(0).i(-999)); },
       1205, "Illegal block type found: 1501. Legal range: 1001 - 1500", false},
      {"type word 0", [] { return with_header(Bytes().i(0).i(1).i(8).i(0).i(-999)); },
       1205, "Illegal block type found: 0.", false},
      {"type word 1037 without marker", [] { return with_header(Bytes().i(1037).i(4).i(8).i(0).i(5)); },
       1206, "Unknown block.\nType: 1037, ID: 4. End marker found: 5.", false},
      {"type word 1500 with absurd sizes", [] { return with_header(Bytes().i(1500).i(4).i(8).i(2147483647).i(-999)); },
       1207, "Record size 8 and data size 2147483647 do not fit the file.", false},
      {"type word 1037 record size 4", [] { return with_header(Bytes().i(1037).i(4).i(4).i(0).i(-999)); },
       1207, "Record size 4", false},
      {"colour block", [] { return with_header(Bytes().i(1003).i(1).i(8).i(0).i(-999)); },
       1200, "*COLORS blocks exist in ASCII files only.", false},
      {"dummy block", [] { return with_header(Bytes().i(1002).i(1).i(8).i(0).i(-999)); }, 1205, "", false},
      {"embedded header of the other compression",
       [] { return with_header(Bytes().i(231272).i(-160871).i(251271).i(2).i(4).i(1)); },
       1207, "An embedded QLM header with compression 1 in a file with compression 0.", false},
      {"element groups 10^9",
       [] {
         Bytes b;
         // The record size of 124 covers everything from the size field to the last field before
         // the marker, with 80 bytes for the name. The data section is empty, so a billion groups
         // can be refused from the record alone, before anything is allocated for them.
         b.i(1007).i(1).i(124).i(0).i(1).name("x").f(-1).f(-1).f(-1).i(0).i(1000000000).i(1).i(-1).i(0).i(-999);
         return with_header(b);
       },
       1200, "cannot hold 1000000000 element groups.\nBlock Type: *ELEMENTS. ID: 1", false},
      {"elements of a group 10^9",
       [] {
         Bytes b;
         // A valid block with one node of 12 bytes goes first. The error must name the element
         // block behind it.
         b.i(1001).i(1).i(16).i(12).i(0).i(1).f(0).f(0).f(0).i(-999);
         b.i(1007).i(1).i(124).i(20).i(1).name("x").f(-1).f(-1).f(-1).i(0).i(1).i(1).i(-1).i(0);
         // The section is five integers, the 20 bytes that the record announces, and its single
         // group fits. The count of a billion elements stands inside the section, so parsing
         // succeeds and the error comes with reading.
         b.i(20).i(9).i(1000000000).i(-1).i(-1).i(-999);
         return with_header(b);
       },
       1105, "Error reading element data\nBlock Type: *ELEMENTS. ID: 1", true},
      {"geometry steps 10^9",
       [] { return with_header(Bytes().i(1008).i(1).i(100).i(0).name("").i(1000000000).i(1).i(1).i(-999)); },
       1200, "cannot hold 1000000000 steps.\nBlock Type: *TESSRAGEOMETRY. ID: 1", false},
      {"scalar steps 10^9",
       [] { return with_header(Bytes().i(1010).i(1).i(104).i(0).name("").i(1000000000).i(-1).i(-1).i(1).i(-999)); },
       1200, "cannot hold 1000000000 steps.\nBlock Type: *TESSRASCALAR. ID: 1", false},
      {"result count 10^9",
       [] { return with_header(Bytes().i(1009).i(1).i(28).i(4).i(1).i(1).i(0).i(0).i(1000000000).f(1).i(-999)); },
       1200, "cannot hold 1000000000 results.\nBlock Type: *RESULTS. ID: 1", false},
      {"state records 10^9",
       [] { return with_header(Bytes().i(1031).i(1).i(12).i(0).i(1000000000).i(-999)); },
       1200, "cannot hold 1000000000 state records.", false},
      {"texture 10^5 x 10^5",
       [] { return with_header(Bytes().i(1020).i(1).i(100).i(0).name("t").i(100000).i(100000).i(0).i(-999)); },
       1200, "pixel bytes.\nBlock Type: *TEXTURES. ID: 1", false},
      {"ids of a step 10^9",
       [] {
         Bytes b;
         // One step and 96 bytes of data agree with each other, so the checks on the record pass.
         b.i(1010).i(1).i(104).i(96).name("s").i(1).i(-1).i(-1).i(1);
         // The head of the step: 4 bytes, a name of 80 and three more fields of 4 make the 96
         // bytes. The billion IDs it promises would have to follow, but the section ends here, so
         // loading the data must fail.
         b.i(1).name("").f(0).i(1000000000).i(1).i(-999);
         return with_header(b);
       },
       1105, "Error reading data section of a block into memory\nBlock Type: *TESSRASCALAR. ID: 1", true},
      {"ascii data before a block", [] { return std::string("*QLM-1.00\n1 2 3\n"); }, 1200, "Block Not Found.", false},
      {"ascii dimension 2", [] { return std::string("*QLM-1.00\n*RESULTS 1\n%DIMENSION 2\n"); },
       1200, "Wrong number of dimensions. Only 1 and 3 accepted\nBlock Type: *RESULTS. ID: 1", false},
      {"ascii range beyond the cap", [] { return std::string("*QLM-1.00\n*TESSRASCALAR 1\n1-2000000000\n"); },
       1105, "longer than 4194304 IDs.\nBlock Type: *TESSRASCALAR. ID: 1", true},
  };
  // Handed out by reference; the static table stays valid for every caller.
  return kTable;
}

}  // namespace qlmtest
