/*
 * Maps a record number and design code to a kind, a bundle of functions that count, dump and load
 * one table of sets as flat 32-bit words. The map is built on first use with the material tables,
 * and further kinds can be registered at run time. The writer looks up records 5 to 8 for the code
 * in force and puts out those that have sets.
 */
#include "program/projectfiles/dec_sets.h"

#include <cstring>
#include <map>

#include "platform/units.h"
#include "program/loadcases/depar.h"
#include "program/loadcases/design_cases.h"
#include "program/materials/cmpec.h"
#include "program/materials/cmpgm.h"
#include "program/materials/cmpns.h"
#include "program/materials/cmpos.h"
#include "program/materials/rmpec.h"
#include "program/materials/rmp_nsos_sets.h"
#include "program/materials/temat.h"
#include "program/run/messages.h"

namespace ktr {

namespace {

// The three functions keep the accessor, not the table, so they reach whatever table it returns at
// the time of the call.
template <class Rec>
DecSetKind table_kind(const char* name, SetTable<Rec>& (*table)()) {
  DecSetKind k;
  k.name = name;
  k.rec_words = Rec::kWords;
  k.count = [table] { return table().count(); };
  k.dump = [table](std::vector<uint32_t>& out) {
    const auto& t = table();
    out.resize(static_cast<size_t>(t.count()) * Rec::kWords);
    // Sets are numbered from 1 but the words from 0, so set n starts at word (n - 1) * kWords.
    for (int n = 1; n <= t.count(); ++n)
      std::memcpy(&out[static_cast<size_t>(n - 1) * Rec::kWords], t.set(n).w.data(),
                  Rec::kWords * 4);
  };
  // The caller must supply count times kWords words at w, as their length is not passed in.
  k.load = [table](int count, const uint32_t* w) {
    auto& t = table();
    t.ini(count);
    for (int n = 0; n < count; ++n) {
      Rec r = Rec::defaults();
      std::memcpy(r.w.data(), w + static_cast<size_t>(n) * Rec::kWords, Rec::kWords * 4);
      t.append(r, count);
    }
  };
  return k;
}

// The key of a record's kind of a code: the record number and the code's stored word.
int kind_key(int record, DesignCode code) { return record == 8 ? 800 : record * 100 + design_code_word(code); }

std::map<int, DecSetKind>& kinds() {
  static std::map<int, DecSetKind> m = [] {
    std::map<int, DecSetKind> k;
    k[kind_key(5, DCOD_NS3473)] = table_kind<CmpnsRec>("CMPNS", &cmpns_table);
    k[kind_key(5, DCOD_EC2)] = table_kind<CmpecRec>("CMPEC", &cmpec_table);
    k[kind_key(5, DCOD_GM)] = table_kind<CmpgmRec>("CMPGM", &cmpgm_table);
    k[kind_key(5, DCOD_QVR)] = table_kind<CmposRec>("CMPOS", &cmpos_table);
    k[kind_key(7, DCOD_NS3473)] = table_kind<RmpnsRec>("RMPNS", &rmpns_table);
    k[kind_key(7, DCOD_EC2)] = table_kind<RmpecRec>("RMPEC", &rmpec_table);
    k[kind_key(7, DCOD_QVR)] = table_kind<RmposRec>("RMPOS", &rmpos_table);
    k[800] = table_kind<TematRec>("TEMAT", &temat_table);
    return k;
  }();
  return m;
}

}  // namespace

DecSetKind* dec_set_kind(int record, DesignCode code) {
  // The design code comes from a file: one past 0..99 would overflow the key or name the kind
  // of another record.
  const int d_cod = design_code_word(code);
  if (record != 8 && (d_cod < 0 || d_cod > 99)) return nullptr;
  // Record 5 with code word 2 looks up 502. Without the check above, code word 200 would give 700,
  // a key belonging to record 7.
  const int key = kind_key(record, code);
  auto it = kinds().find(key);
  // Map nodes stay put, so this pointer remains valid when other kinds are registered later.
  return it == kinds().end() ? nullptr : &it->second;
}

void register_dec_set_kind(int record, DesignCode code, DecSetKind kind) {
  // A kind already held under the same key is overwritten in place.
  kinds()[kind_key(record, code)] = std::move(kind);
}

void write_set_records(int unit, bool dec, const char* const labels[4]) {
  std::vector<uint32_t> buf;
  const DesignCode code = D_COD();
  for (int rec = 5; rec <= 8; ++rec) {
    DecSetKind* k = dec_set_kind(rec, code);
    const int n = k ? k->count() : 0;
    if (rec == 5) {
      const uint32_t zero = 0;  // record 5 always exists
      write_rec_or_stop(unit, 5, &zero, 4, labels[0]);
    }
    if (n <= 0) continue;
    if (rec == 6 && dec && crw_case_count() <= 0) continue;
    std::vector<uint32_t> sets;
    k->dump(sets);
    // The set count leads, then the sets: 3 sets of 10 words make 31 words, written as 124 bytes.
    buf.assign(1, static_cast<uint32_t>(n));
    buf.insert(buf.end(), sets.begin(), sets.end());
    write_rec_or_stop(unit, rec, buf.data(), buf.size() * 4, labels[rec - 5]);
  }
}

}  // namespace ktr
