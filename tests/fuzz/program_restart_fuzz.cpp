// Fuzz harness of the restart from an old STEP file: the input is the STEP file of stage 20
// that a BAS restart term (RESTART=5 CS=20) names; RESTART_INI opens it (its header checked
// against the file and the run's one part), reads its step records and checks them against
// the file and the model (two nodes), then the node index is built and RESTART_DIS reads
// every node's stored displacement.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/units.h"
#include "program/common/part_tab.h"
#include "program/loadcases/basco.h"
#include "program/projectfiles/dec_files.h"
#include "program/common/step_layout.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/femodel/solver_model.h"
#include "program/stages/restart_dis.h"
#include "program/femodel/stage_tables.h"
#include "program/stages/yqstp.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/run_trap.h"
#include "program/projectfiles/step_file.h"

namespace {

using namespace ktr;

constexpr int kNodes = 2;
constexpr const char* kPart = "BEAM";   // the run's one part, row 1 of record 3

void stepfi_of() {
  Items items;
  items.blank_all();
  items(1) = "STEPFI";
  items(2) = "OF=FZ";
  STEPFI_DMA(2, items, ITEM_LEN);
}

void fresh() {
  kfuzz::work_dir();
  plat::unit_close_all();
  kfuzz::listing_to_null(LISTING_UNIT);
  mess_buf().print_unit = LISTING_UNIT;
  step_state_reset();
  stage_tables_reset();
  STAGE_STATE() = {};
  basco_terms().ini();
  BasTerm t = BasTerm::defaults();
  t.set_i(BasTerm::kId, 1);
  t.set_i(BasTerm::kKind, KIND_RESTART);
  t.set_i(BasTerm::kNumber, 5);
  t.set_i(BasTerm::kStep, 20);
  basco_terms().append(t);
  DEPR_ARR().assign(1, DeprEntry::blank());
  DEPR_ARR()[0].set_int(100, 4);
  DEPR_ARR()[0].set_int(104, 1);
  PART_TAB().assign(1, PartRecord{});
  PART_TAB()[0].set_name(kPart);
  YQ_MODEL() = YqModel{};
  YQ_MODEL().NNOD = kNodes;
  YQ_NODE_TAB() = YqNodeTab{};
  YQ_NODE_TAB().int_of_ext = {1, 2};
  YQ_NODE_TAB().coords = {{0, 0, 0}, {1, 0, 0}};
}

// A STEP file of one step record (IDA 5, accumulated), one part, no design sections and two
// nodes: records 1 header, 3 the part, 9 the step, 10-11 the nodes, 12-13 their displacements.
std::string seed_file(int kind) {
  std::vector<uint32_t> w(static_cast<std::size_t>(STEP_RECL) * 13, 0);
  auto rec = [&](int r) { return &w[static_cast<std::size_t>(STEP_RECL) * static_cast<std::size_t>(r - 1)]; };
  const uint32_t head[STEP_HEAD_WORDS] = {1, STEP_RECL, 1, 0, 0, 0, 0, 0, kNodes, 0, 6, 4, 3};
  std::memcpy(rec(1), head, sizeof head);
  PartRecord part;
  part.set_name(kPart);
  std::memcpy(rec(3), part.w.data(), sizeof part.w);
  uint32_t* step = rec(9);
  step[StepRec::kStage] = 20;
  step[StepRec::kKind] = static_cast<uint32_t>(kind);
  step[StepRec::kIdent] = 5;
  // The first-record fields as record 1's counts give them (S = 1, N = 0, M = 2), which
  // STEPOFI_OPEN checks: the section results would start at record 10, the stresses (none)
  // after the displacements, at record 14.
  step[StepRec::kFirstSec] = 10;
  step[StepRec::kFirstNode] = 12;
  step[StepRec::kNNode] = kNodes;
  step[StepRec::kFirstStress] = 14;
  for (int k = 1; k <= kNodes; ++k) {
    uint32_t* n = rec(9 + k);
    n[0] = 1001;
    n[1] = static_cast<uint32_t>(k);
    n[2] = static_cast<uint32_t>(k);
    n[3] = 3;
    n[7] = static_cast<uint32_t>(k);
    uint32_t* d = rec(11 + k);
    d[0] = 5;
    d[1] = static_cast<uint32_t>(k);
    const float ux = 0.001f * static_cast<float>(k);
    std::memcpy(&d[2], &ux, 4);
  }
  return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4);
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  seeds.add("lco.step", seed_file(1));
  seeds.add("dlc.step", seed_file(2));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh();
  kfuzz::put_file("FZ_20.STEP", data, size);
  kfuzz::trapped([] {
    stepfi_of();
    int nsr = 0;
    RESTART_INI(nsr);
    const RestartRow& row = RESTART_FILE_INFO().at(0);
    if (row[5] < 1) return;
    STAGE_STATE().file_index = row[7];
    STAGE_STATE().stage_no = row[2];
    STEPFI_GOTO_CURRENT_FILE("INO");
    GET_STEPLC(row[5], "FUZZ");
    std::array<float, 6> v{};
    for (int n = 1; n <= kNodes; ++n) RESTART_DIS(n, v);
  });
  return 0;
}
