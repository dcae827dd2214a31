// A TELAY file of tendon layers read by its statement (TELAY OF=) and used: the layer count
// of its sections (TELAY_CNT), the tendon layers of a section (TELAY_CRE) and their forces.
#include <array>
#include <cstring>
#include <string>

#include "platform/units.h"
#include "program/materials/telay.h"
#include "program/common/section_cur.h"
#include "program/drivers/dispatch.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/program_run.h"

namespace {

using namespace ktr;


// Records of 48 bytes: counts, file name, version data, then one record per layer.
std::string telay_file(int n_ids, const std::vector<TelayRec>& layers) {
  std::string out;
  // Each call appends exactly 48 bytes, so n may be at most 48; a shorter source leaves zero bytes
  // at the end. With the three header records, one layer gives 4 * 48 = 192 bytes and three layers
  // give 288.
  auto record = [&out](const void* p, std::size_t n) {
    std::string r(48, '\0');
    std::memcpy(r.data(), p, n);
    out += r;
  };
  // The first count is taken from the caller as it stands, while the second is the number of layer
  // records written after the header.
  const std::int32_t counts[2] = {n_ids, static_cast<std::int32_t>(layers.size())};
  record(counts, sizeof counts);
  record("TEST-LAYERS                                     ", 48);
  record("V1.0    16-Dec-2026 tester  ", 28);
  for (const TelayRec& r : layers) record(r.w.data(), sizeof r.w);
  return out;
}

// Both seeds pass material 1, the number that the harness's TEMAT line defines before the file is
// read.
TelayRec layer(int id, int mat, float x3, float alfa, const char* part, int f, int h) {
  TelayRec r;
  r.set_i(TelayRec::ID, id);
  r.set_i(TelayRec::MAT, mat);
  r.set_f(TelayRec::AREA, 2.0e-3f);
  r.set_f(TelayRec::EP0, 4.0e-3f);
  r.set_f(TelayRec::X3, x3);
  r.set_f(TelayRec::ALFA, alfa);
  r.set_f(TelayRec::BETA, 0.0f);
  r.set_text(TelayRec::PA, 8, part);
  r.set_i(TelayRec::FS, f);
  r.set_i(TelayRec::HS, h);
  return r;
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("one.tel", telay_file(1, {layer(10, 1, 0.1f, 0.0f, "LDOME-A", 6, 3)}));
  // Two layers share one section and the third, with ALFA at pi/2, is alone in another part.
  seeds.add("three.tel", telay_file(3, {layer(10, 1, 0.1f, 0.0f, "LDOME-A", 6, 3),
                                        layer(11, 1, -0.1f, 0.0f, "LDOME-A", 6, 3),
                                        layer(12, 1, 0.0f, 1.5707964f, "WALL", 1, 4)}));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kfuzz::fresh_run();
  kfuzz::put_file("fz.tel", data, size);
  kfuzz::trapped([] {
    kfuzz::dispatch_line("TEMAT ID=1 FSY=1.6E6 ESK=2.E8");
    kfuzz::dispatch_line("TELAY OF=fz.tel");
    // The loop runs over a copy, so r stays fixed whatever the calls below do to the stored
    // layers.
    const std::vector<TelayRec> layers = telay_layers();
    // Eight layers at most bound the work; a run that ends inside a call leaves the whole lambda,
    // so the remaining layers are skipped.
    for (std::size_t i = 0; i < layers.size() && i < 8; ++i) {
      const TelayRec& r = layers[i];
      const std::string_view part = r.text(TelayRec::PA, 8);
      int n = 0;
      TELAY_CNT(part, r.word_i(TelayRec::FS), r.word_i(TelayRec::HS), n);
      // TELAY_CRE receives only a status, so the section has to be set in this shared record
      // first.
      SectionCurRecord& s = SECTION_CUR();
      s.set_text(SectionCurRecord::kPart, 8, part);
      s.set_i(SectionCurRecord::kFSection, r.word_i(TelayRec::FS));
      s.set_i(SectionCurRecord::kHSection, r.word_i(TelayRec::HS));
      s.set_f(SectionCurRecord::kThickness, 0.4f);
      int status = 0;
      TELAY_CRE(status);
      std::array<float, 8> f{};
      TELAY_FOR(r.word_i(TelayRec::ID), f);
    }
  });
  return 0;
}
