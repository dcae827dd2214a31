#include "program/stages/stage_sections.h"

#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"

namespace ktr {

namespace {
StageSections* g_installed = nullptr;
}  // namespace

int StageSections::count() { return olc().total_sections; }
// By global number over the attached files, as PUT_GSEC writes them.
void StageSections::get(int n, std::string_view label) { GET_GSEC_SEC(n, label); }
void StageSections::put(int n, std::string_view label) { PUT_GSEC(n, label); }
int StageSections::find(std::string_view part, int f, int h, std::string_view label) {
  int number = 0;
  GET_GSEC_PFH(part, f, h, number, label);
  // GET_GSEC_PFH numbers the sections of each attached file from 1; GET_GSEC over all files.
  const OlcState& s = olc();
  if (number > 0 && s.n_olc > 1 && s.cur_olc >= 1 && s.cur_olc <= static_cast<int>(s.sr_olc.size()))
    number += s.sr_olc[static_cast<std::size_t>(s.cur_olc - 1)][0] - 1;
  return number;
}

StageSections& stage_sections() {
  static StageSections olc_files;
  return g_installed ? *g_installed : olc_files;
}

void set_stage_sections(StageSections* s) { g_installed = s; }

}  // namespace ktr
