// Helpers of the QLM block tests: files written through a parser, byte images of binary files
// built word by word, and parsing a file into a parser the test keeps.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "writer/blocks/qlmblock.h"
#include "writer/blocks/qlmparser.h"

namespace qlmtest {

enum class Form { kAscii, kBinary, kCompressed };

inline const char* form_name(Form f) {
  return f == Form::kAscii ? "ascii" : (f == Form::kBinary ? "binary" : "compressed");
}

// Creates a file of the form and lets fill write blocks through the parser; false when the
// file could not be made or fill answered false.
inline bool write_file(const std::string& path, Form form,
                       const std::function<bool(QLMParser&)>& fill) {
  QLMParser parser(0, QLString(""));
  parser.SetOutputFileName(QLString(path.c_str()));
  if (!parser.CreateFile(form != Form::kAscii, form == Form::kCompressed)) return false;
  const bool bOk = fill(parser);
  return parser.CloseFile() && bOk;
}

// Adds the block (which the parser then holds) and writes it.
inline bool add_and_write(QLMParser& parser, QLMBlock* pBlock) {
  pBlock->AddRef();
  const bool bOk = parser.AddBlock(pBlock) && pBlock->WriteBlock();
  pBlock->Release();
  return bOk;
}

// The text of the parser's (or a block's) current error with its chain, "" when none.
inline std::string error_text(QLErrorBase& holder) {
  QLError error;
  if (!holder.GetError(&error, false)) return "";
  return ~error.GetErrorText(false, -1);
}
inline int error_code(QLErrorBase& holder) { return holder.GetErrorCode(false); }

// A parser that has parsed a file (ParseFile's result in *pbOk).
inline std::unique_ptr<QLMParser> parse(const std::string& path, bool* pbOk) {
  auto parser = std::make_unique<QLMParser>(0, QLString(path.c_str()));
  *pbOk = parser->ParseFile(nullptr);
  return parser;
}

// Writes "*QLM-1.00" and the body to a file of the folder and parses it.
inline std::unique_ptr<QLMParser> parse_ascii(const testsupport::TempDir& dir, const std::string& body,
                                              bool* pbOk) {
  const std::string path = dir.file("ascii.qlm");
  testsupport::write_file(path, "*QLM-1.00\n" + body);
  return parse(path, pbOk);
}

// The parser's messages, collected for a test.
struct Messages {
  std::vector<std::string> warnings;
  std::vector<std::string> infos;
  static void hook(void* pContext, bool bInfo, const QLString& sMessage, const QLString&) {
    auto* p = static_cast<Messages*>(pContext);
    (bInfo ? p->infos : p->warnings).push_back(~sMessage);
  }
  void attach(QLMParser& parser) { parser.SetMessageHook(&Messages::hook, this); }
};

// The words and bytes of a hand-made binary file: words in this machine's order, or reversed
// for a file of the other byte order; names and raw bytes are never reversed.
class Bytes {
 public:
  explicit Bytes(bool bSwap = false) : swap_(bSwap) {}
  Bytes& i(int32_t v) { return word(&v); }
  Bytes& f(float v) { return word(&v); }
  Bytes& name(const std::string& s) {
    char a[80] = {};
    std::memcpy(a, s.data(), s.size() < 80 ? s.size() : 80);
    return raw(a, 80);
  }
  Bytes& raw(const void* p, size_t n) {
    const auto* pc = static_cast<const unsigned char*>(p);
    b_.insert(b_.end(), pc, pc + n);
    return *this;
  }
  Bytes& header(int iVersion = 1, int iCompressed = -1) {
    i(231272).i(-160871).i(251271).i(iVersion);
    if (iVersion >= 2) i(4).i(iCompressed < 0 ? 1 : iCompressed);
    return *this;
  }
  Bytes& append(const Bytes& other) { return raw(other.b_.data(), other.b_.size()); }
  const std::string str() const { return std::string(b_.begin(), b_.end()); }
  size_t size() const { return b_.size(); }
  std::vector<unsigned char>& data() { return b_; }
  bool swapped() const { return swap_; }

 private:
  Bytes& word(const void* p) {
    unsigned char a[4];
    std::memcpy(a, p, 4);
    if (swap_) {
      std::swap(a[0], a[3]);
      std::swap(a[1], a[2]);
    }
    return raw(a, 4);
  }
  bool swap_;
  std::vector<unsigned char> b_;
};

inline std::string word_bytes(std::initializer_list<int32_t> words) {
  Bytes b;
  for (int32_t w : words) b.i(w);
  return b.str();
}

}  // namespace qlmtest
