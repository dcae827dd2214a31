/*
 * Lists the result states and writes them as one block. plot_states numbers the states and records
 * in s0 where the load-factor states start; write_state_info takes the list as it stands and picks
 * the site from type and number.
 */
#include "program/plotfiles/plot_states.h"

#include "platform/edit.h"
#include "program/plotfiles/plot_ids.h"
#include "writer/api/qlmf.h"

namespace ktr {

PlotStates plot_states(int ncases, int per_case, std::string_view request,
                       const std::function<std::string(int)>& case_text,
                       const std::vector<std::int32_t>& ldfac_ids) {
  PlotStates s;
  s.states.push_back({1, 1.0f, 2, "Properties"});
  if (ncases >= 1) {
    if (ncases > 1) {
      s.states.push_back({2, 2.0f, 2, "Peak results"});
      s.s0 = 2;
    }
    if (per_case != 0) {
      // Case c always gets c + 2, so with a single case number 2 stays unused: the states are 1
      // and 3, and load factors start at 4.
      for (int c = 1; c <= ncases; ++c) s.states.push_back({c + 2, static_cast<float>(c + 2), 2, case_text(c)});
      s.s0 = ncases + 2;
    }
  }
  if (!ldfac_ids.empty() && plot_requested_strict(request, "LF") && per_case != 0) {
    s.ldf_ids = ldfac_ids;
    for (std::size_t m = 0; m < ldfac_ids.size(); ++m) {
      std::string name = "LDF";
      plat::put_I(name, 0, ldfac_ids[m]);
      const int n = s.s0 + static_cast<int>(m) + 1;
      s.states.push_back({n, static_cast<float>(n), 3, name});
    }
  }
  return s;
}

void write_state_info(PlotFile& file, const PlotStates& s) {
  const int block = file.handle_or_end(110, QLMFSTATEINFOBLOCKCREATE());
  for (const PlotState& st : s.states) {
    // Type is tested first because without plot cases the first load-factor state is number 2,
    // which would otherwise get site 112.
    const int site = st.type == 3 ? 114 : st.number == 1 ? 111 : st.number == 2 ? 112 : 113;
    file.status_or_end(site, QLMFSTATEINFOBLOCKSETSTEPDATA(&block, &st.number, &st.ref, &st.type, st.name.data(),
                                                           st.name.size()));
  }
  file.write(115, block);
  QLMFSTATEINFOBLOCKDELETE(&block);
}

}  // namespace ktr
