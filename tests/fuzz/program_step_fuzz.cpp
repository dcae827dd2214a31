// An old STEP-file attached for a restart (STEPFI OF=, STEPOFI_OPEN with the check of its
// header against the file and the run's model, and its step records) and read through its
// look-ups: steps by position and by load identity, design sections, their
// result records, node displacements and stresses, and the node records; and the plot-file
// road over it (a section point's states put into design-case blocks, node displacements
// through the node records' indices).
#include <string>

#include "platform/units.h"
#include "program/plotdata/plot_sections.h"
#include "program/plotdata/step_read.h"
#include "program/projectfiles/demod.h"
#include "program/common/step_layout.h"
#include "program/run/messages.h"
#include "program/run/run_state.h"
#include "program/drivers/startup.h"
#include "program/femodel/solver_model.h"
#include "program/femodel/stage_data.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/program_run.h"
#include "tests/program/projectfiles/dec_set_fixture.h"
#include "program/projectfiles/step_file.h"

namespace {

using namespace ktr;

void stepfi(std::initializer_list<const char*> words) { ktr_test::call_reader(STEPFI_DMA, words); }

// The state of a run at the start of stage 3, the stage of the STEP-file, with the listing
// going nowhere.
void fresh() {
  kfuzz::fresh_run();
  dec_test::reset_all();
  step_state_reset();
  COMBMAP() = {};
  YQ_NODE_TAB() = {};
  YQ_NELEM() = 0;
  PART_TAB().clear();
  STAGE_STATE() = {};
  dec_test::stage_three_data();
}

}  // namespace

void kfuzz_seeds(kfuzz::Seeds& seeds) {
  for (int sections : {2}) {
    fresh();
    kfuzz::clean_work_dir();
    dec_test::FakeOlc olc;
    olc.parts = {{"DECK", 1, sections, 1, 1}};
    olc.nodes = 2;
    olc.install();
    YQ_NELEM() = 2;
    stepfi({"STEPFI", "NF=SEED", "NAME=Deck", "VERS=2"});
    kfuzz::trapped([&] {
      STEP_DEMOD_CR1();
      COMBMAP().rows = {{1, 101, 201}};
      COMBMAP().current = 1;
      STAGE_STATE().nsec = sections;
      STAGE_STATE().nnode = 2;
      STEPFI_UPDATE_INFO();
      StepState& st = step_state();
      for (int n = 1; n <= st.S; ++n) {
        SECTION_CUR() = SectionCurRecord::initial();
        SECTION_CUR().set_i(SectionCurRecord::kFSection, n);
        PUT_STEPSEC(n, "SEED");
        STEPDRES()[0][0] = static_cast<std::uint32_t>(10 * n);
        PUT_STEPDSEC(n, "SEED");
      }
      for (const StepRec& r : st.depr) {
        for (int k = 1; k <= st.N; ++k) {
          NodeDispRow row{};
          row[0] = 201;
          row[1] = static_cast<std::uint32_t>(k);
          PUT_STEPNDIS(r.word_i(StepRec::kFirstNode), k, row);
        }
        for (int k = 1; k <= st.M; ++k) {
          STRE_LAY()[0] = 1.5f * k;
          PUT_STEPSTRE(r.word_i(StepRec::kFirstStress), k);
        }
      }
      plat::unit_close(st.unit);
      DECFI_COMMIT();
    });
    set_olc_source(nullptr);
    plat::unit_close_all();
    seeds.add("sections" + std::to_string(sections) + ".step", kfuzz::file_bytes("SEED_3.STEP"));
  }
  fresh();
  kfuzz::clean_work_dir();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fresh();
  // The run's model: the part the seeds' record 3 names, so that the check of the file's
  // header against the model lets a file that matches it on to its records.
  PART_TAB().push_back(dec_test::part("DECK", 1, 2, 1, 1));
  kfuzz::put_file("FZ_3.STEP", data, size);
  stepfi({"STEPFI", "OF=FZ"});
  kfuzz::trapped([] {
    STEPFI_NAMES();
    STEPOFI_OPEN(step_state().of_name.raw());
    STEPOFI_GET_STEPDEPR_ARR();
    StepState& s = step_state();
    const int steps = std::min<int>(static_cast<int>(s.depr.size()), 8);
    for (int i = 1; i <= steps; ++i) GET_STEPLC(i, "FUZZ");
    for (int id : {101, 201}) GET_STEPLCIND(id, "FUZZ");
    const int sections = std::min(s.S, 8);
    for (int n = 1; n <= sections; ++n) {
      GET_STEPDSEC(n, "FUZZ");
      GET_STEPDREC(n, "FUZZ");
    }
    YQ_NELEM() = std::min(s.M, 4);
    for (int i = 0; i < steps; ++i) {
      const StepRec& r = s.depr[static_cast<std::size_t>(i)];
      for (int k = 1; k <= std::min(s.N, 4); ++k) GET_STEPNDIS(r.word_i(StepRec::kFirstNode), k);
      for (int k = 1; k <= std::min(s.M, 4); ++k) GET_STEPSTRE(r.word_i(StepRec::kFirstStress), k);
    }
    for (int k = 1; k <= std::min(s.N, 4); ++k) {
      int tag = 0, inode = 0, ext = 0, ncoord = 0;
      float xyz[3];
      GET_STEPLNOD(k, tag, inode, ext, ncoord, xyz);
    }
  });
  kfuzz::trapped([] {
    StepState& s = step_state();
    const int states = std::min<int>(static_cast<int>(s.depr.size()), 4);
    PlotStepScope scope(states);
    PlotSectionList& list = plot_section_list();
    list.entries.clear();
    for (int n = 1; n <= std::min(s.N, 4); ++n) list.entries.push_back(n);
    for (std::int64_t ref = 1; ref <= static_cast<std::int64_t>(list.entries.size()); ++ref) plot_step_point(ref, "FUZZ");
    s.nodrec.clear();
    for (int k = 1; k <= std::min(s.M, 4); ++k) s.nodrec.push_back(static_cast<std::int32_t>(step_rec_node(k)));
    std::array<float, 3> u{};
    for (int c = 1; c <= states; ++c)
      for (std::int64_t node = 1; node <= static_cast<std::int64_t>(s.nodrec.size()); ++node) plot_step_node_disp(node, c, u);
  });
  plot_section_list().entries.clear();
  return 0;
}
