// The crack-width set kinds of DEC-file and STEP-file record 6: the records as they stand (92,
// 76 and 124 bytes).
#include <cstdint>
#include <cstring>
#include <vector>

#include "program/common/crwec.h"
#include "program/common/crwns.h"
#include "program/common/crwos.h"
#include "program/projectfiles/dec_sets.h"

namespace ktr {

namespace {

template <class Rec>
DecSetKind set_kind(const char* name, StatTable<Rec>& (*table)()) {
  static_assert(sizeof(Rec) % 4 == 0);
  constexpr int kWords = static_cast<int>(sizeof(Rec) / 4);
  DecSetKind k;
  k.name = name;
  k.rec_words = kWords;
  k.count = [table] { return table().count(); };
  k.dump = [table](std::vector<uint32_t>& out) {
    const auto& t = table();
    out.resize(static_cast<std::size_t>(t.count()) * kWords);
    if (t.count() > 0) std::memcpy(out.data(), t.data(), static_cast<std::size_t>(t.count()) * sizeof(Rec));
  };
  // The caller has checked count against the words its record holds.
  k.load = [table](int count, const uint32_t* w) {
    auto& t = table();
    t.ini();
    for (int n = 0; n < count; ++n) {
      Rec r;
      std::memcpy(static_cast<void*>(&r), w + static_cast<std::size_t>(n) * kWords, sizeof(Rec));
      t.append(r);
    }
  };
  return k;
}

[[maybe_unused]] const bool g_registered = [] {
  register_dec_set_kind(6, DCOD_NS3473, set_kind<CrwnsRec>("CRWNS", &crwns_table));
  register_dec_set_kind(6, DCOD_EC2, set_kind<CrwecRec>("CRWEC", &crwec_table));
  register_dec_set_kind(6, DCOD_QVR, set_kind<CrwosRec>("CRWOS", &crwos_table));
  return true;
}();

}  // namespace

}  // namespace ktr
