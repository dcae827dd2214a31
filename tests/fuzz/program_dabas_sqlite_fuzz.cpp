// Fuzz harness of our database plug-in (DataBase.so over SQLite, plugins/dabas_sqlite) with
// the records a design hands it (plugins/dabas_plugin.h): the plug-in is loaded once, as ktr
// loads it, and each input is a run of calls: connect_db with a name, put_db of SECTION
// (with its work record), SECTIONAL_FORCES_MOMENTS (with its descriptor), SECTIONAL_RESULTS
// (pointing to the last section and forces) and DESIGN_CASE (with its key record) records
// whose words come from the input, an unknown type or no record, and close_db. What a call
// answers is not checked: a crash, a sanitizer report or a hang is a finding.
//
// The databases live in a folder of their own, in memory (/dev/shm) where there is one, so
// that the commit of each export costs no disk write; the folder is emptied after each input.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "plugins/dabas_plugin.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"

namespace {

struct Plugin {
  dabas_connect_db_fn connect = nullptr;
  dabas_close_db_fn close = nullptr;
  dabas_put_db_fn put = nullptr;
};

const std::string& db_dir() {
  static const std::string dir = [] {
    std::string d;
    char tmpl[] = "/dev/shm/kestrun_dabas_XXXXXX";
    if (::access("/dev/shm", W_OK) == 0 && ::mkdtemp(tmpl) != nullptr) {
      d = tmpl;
      static const std::string keep = d;
      std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(keep, ec);
      });
    } else {
      d = kfuzz::work_dir();
    }
    return d;
  }();
  return dir;
}

const Plugin& plugin() {
  static const Plugin p = [] {
    kfuzz::work_dir();
    Plugin q;
    void* h = ::dlopen(KESTRUN_BINARY_DIR "/DataBase.so", RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
      std::fprintf(stderr, "cannot load DataBase.so: %s\n", ::dlerror());
      std::abort();
    }
    q.connect = reinterpret_cast<dabas_connect_db_fn>(::dlsym(h, "connect_db"));
    q.close = reinterpret_cast<dabas_close_db_fn>(::dlsym(h, "close_db"));
    q.put = reinterpret_cast<dabas_put_db_fn>(::dlsym(h, "put_db"));
    if (!q.connect || !q.close || !q.put) std::abort();
    return q;
  }();
  return p;
}

// The input read from the front; past its end, zeros.
class Reader {
 public:
  Reader(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
  bool more() const { return at_ < n_; }
  std::uint8_t byte() { return at_ < n_ ? d_[at_++] : 0; }
  void bytes(void* out, std::size_t k) {
    auto* o = static_cast<std::uint8_t*>(out);
    for (std::size_t i = 0; i < k; ++i) o[i] = byte();
  }
  std::int32_t int32() {
    std::int32_t v = 0;
    bytes(&v, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* d_;
  std::size_t n_, at_ = 0;
};

// Types as ktr passes them, with their lengths.
const char* const TYPES[] = {DABAS_TYPE_SECTION, DABAS_TYPE_SECTIONAL_FORCES_MOMENTS, DABAS_TYPE_SECTIONAL_RESULTS,
                             DABAS_TYPE_DESIGN_CASE};

void connect(const Plugin& p, Reader& in) {
  // A name of the folder: one of four, or up to 12 bytes of the input (no "/" kept).
  std::string name = db_dir() + "/";
  const std::uint8_t pick = in.byte();
  if (pick < 200) {
    name += "db" + std::to_string(pick % 4);
  } else {
    for (int i = 0, n = pick % 13; i < n; ++i) {
      const char c = static_cast<char>(in.byte());
      name.push_back(c == '/' ? '_' : c);
    }
  }
  if (name.size() > DABAS_NAME_LENGTH) name.resize(DABAS_NAME_LENGTH);
  std::string field = name;
  field.resize(DABAS_NAME_LENGTH, ' ');
  p.connect(field.data(), field.size());
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  // connect db0; a section with two design cases, two design cases; close; again into db0.
  std::string s;
  auto op = [&](int o) { s.push_back(static_cast<char>(o)); };
  auto word = [&](std::int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  auto real = [&](float v) { s.append(reinterpret_cast<const char*>(&v), 4); };
  op(0);
  s.push_back(0);
  op(1);
  word(1);
  {
    dabas_section_cur c{};
    c.kind = 1;
    std::memcpy(c.part, "CYL     ", 8);
    c.f_section = 3;
    c.h_section = 2;
    c.thickness = 0.4f;
    c.centre[0] = 1.5f;
    s.append(reinterpret_cast<const char*>(&c), sizeof c);
  }
  for (int k = 0; k < 2; ++k) {
    op(2);
    for (int f = 0; f < 8; ++f) real(100.0f * static_cast<float>(f + k));
    op(3);
  }
  for (int k = 0; k < 2; ++k) {
    op(4);
    dabas_design_case_key key{};
    std::memset(&key, ' ', sizeof key);
    std::memcpy(key.key, "BAS101A         ", 16);
    std::memcpy(key.limit_state_text, "ULS ", 4);
    key.phase = k == 0 ? -1 : 90;
    s.append(reinterpret_cast<const char*>(&key), sizeof key);
  }
  op(5);
  op(0);
  s.push_back(0);
  op(1);
  word(2);
  s.append(sizeof(dabas_section_cur), '\0');
  op(6);
  op(7);
  op(5);
  seeds.add("two_exports.bin", s);
  seeds.add("named.bin", std::string("\x00\xcc" "my db\x01" "\x05\x00\x01\x05", 10));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Plugin& p = plugin();
  Reader in(data, size);
  dabas_section_cur cur{};
  dabas_section section{};
  float forces_values[8] = {0};
  dabas_sectional_forces_moments forces{};
  dabas_sectional_results results{};
  dabas_design_case_key key{};
  dabas_design_case dcase{};
  // Each connect makes a database and its tables: four exports at most, so that an input
  // runs in about a millisecond.
  int connects = 0;
  for (int calls = 0; in.more() && calls < 200; ++calls) {
    switch (in.byte() % 8) {
      case 0:
        if (++connects <= 4) connect(p, in);
        break;
      case 1: {
        section = dabas_section{};
        section.section = in.int32();
        in.bytes(&cur, sizeof cur);
        section.section_cur = &cur;
        p.put(TYPES[0], std::strlen(TYPES[0]), &section);
        break;
      }
      case 2: {
        forces = dabas_sectional_forces_moments{};
        in.bytes(forces_values, sizeof forces_values);
        forces.forces.base = forces_values;
        forces.forces.element_length = 4;
        forces.forces.rank = 1;
        forces.forces.extent = 8;
        forces.forces.stride = 4;
        forces.forces.lower_bound = 1;
        p.put(TYPES[1], std::strlen(TYPES[1]), &forces);
        break;
      }
      case 3: {
        results = dabas_sectional_results{};
        results.id = section.section;
        results.section = &section;
        results.forces = &forces;
        p.put(TYPES[2], std::strlen(TYPES[2]), &results);
        break;
      }
      case 4: {
        dcase = dabas_design_case{};
        in.bytes(&key, sizeof key);
        dcase.key = &key;
        p.put(TYPES[3], std::strlen(TYPES[3]), &dcase);
        break;
      }
      case 5: p.close(); break;
      case 6: {
        // A type of another length, or none at all.
        const char* t = TYPES[in.byte() % 4];
        p.put(t, std::strlen(t) - 1, &dcase);
        p.put(nullptr, 0, &dcase);
        break;
      }
      case 7: {
        const char* t = TYPES[in.byte() % 4];
        p.put(t, std::strlen(t), nullptr);
        break;
      }
    }
  }
  p.close();
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(db_dir(), ec)) std::filesystem::remove_all(e.path(), ec);
  return 0;
}
