#include "platform/edit.h"
#include "program/loadcases/design_cases.h"
#include "program/projectfiles/dec_files.h"
#include "program/run/messages.h"

namespace ktr {

// The end of a normal run calls this first: the new design-case files are complete now and
// take the place of the old ones before the key table is printed.
void DECAS_KEYPRI() {
  DECFI_COMMIT();
  const DesignCounts& d = design_counts();
  if (d.ndc + d.nfat == 0) return;
  PAGE_HEAD();
  print_text({" ",
              "Key items:",
              " DEC: design case serial number",
              " Lim: limit state                (DECAS)",
              " Pha: wave phase                 (DECAS)",
              " Grc: ground pressure version    (REROV)",
              " Crw: crackwidth                 (CRWxx id.)",
              " Tig: tightness                  (TIGHT id.)",
              " Fsa: force factors              (FSFAC id.)",
              " Wpr: water pressure in cracks   (WPARE id.)",
              " Por: porosity key shear design  (Por id.)",
              " ",
              "Design case key data in this run :",
              " DEC Load            Lim Pha Grc Crw Tig Fsa Wpr Por Description"});
  // The entries held: an attached or merged set may hold another number than the run's
  // fatigue combinations would give.
  const auto& arr = DEPR_ARR();
  MessBuf& mb = mess_buf();
  for (size_t i = 0; i < arr.size(); ++i) {
    const DeprEntry& e = arr[i];
    plat::Line l;
    l << plat::I(4, static_cast<long long>(i + 1)) << plat::X(1) << plat::A(e.field(0, 16), 16)
      << plat::A(e.field(124, 3), 3) << plat::A(e.field(16, 4), 4) << plat::X(3)
      << plat::A(e.field(116, 1), 1) << plat::A(e.field(188, 4), 4)
      << plat::A(e.field(200, 4), 4) << plat::A(e.field(164, 4), 4)
      << plat::A(e.field(176, 4), 4) << plat::I(4, e.int_at(136))
      << plat::A(std::string(e.field(41, 59)) + " ", 60);
    mb.set(1, l);
    MESS_PRI(1);
  }
}

}  // namespace ktr
