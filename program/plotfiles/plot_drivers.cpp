// The design run's plot files.
#include "program/plotfiles/plot_drivers.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "program/plotdata/elem_xtr.h"
#include "program/plotfiles/vqfil_exe.h"
#include "program/projectfiles/dec_layout.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {


bool is_rem_or_fou(const Text<8>& name) { return name == "REM" || name == "FOU"; }

}  // namespace

void plot_warning(std::string_view text) {
  MessBuf& mb = mess_buf();
  mb.set(1, "");
  mb.set(2, text);
  MESS_PRI(2);
  ++run_info().warnings;
}

void plot_add_rem_fou(std::vector<Vqplf>& files, const VqfilRec& s) {
  const Text<8>& pa = s.area.part;
  if (!is_rem_or_fou(pa)) return;
  if (files.empty()) {
    plot_warning("***WARNING :  VQFIL ... PA=" + pa.str() + " is given before any plot file; the part is left out");
    return;
  }
  // Added without a range or a model index, and without looking for an entry of the same name: two
  // REM statements give two entries.
  VqPart q;
  q.name = pa.raw();
  files.back().parts.push_back(std::move(q));
}

// Every option is overwritten, none merged. If one statement gives REBTOL 0.5 and a later one for
// the same file leaves it 0, the file ends with 0.1.
void take_options(Vqplf& f, const VqfilRec& s) {
  f.temperature = s.temperature;
  f.rebtol = s.rebtol == 0.0f ? 0.1f : s.rebtol;
  // A tendon tolerance of 0 would make every tendon level look-up fail: taken as REBTOL's.
  f.tentol = s.tentol == 0.0f ? 0.1f : s.tentol;
  f.thitol = s.thitol == 0.0f ? 1.0f : s.thitol;
  f.timeit = s.timeit;
  f.thilab = s.thilab;
  f.reblab = s.reblab;
  f.numlev = s.numlev;
}

bool plot_part_selected(const VqfilRec& s, const PartRecord& part) {
  return s.area.part.is_blank() || s.area.part.raw() == Text<8>(part.name()).raw();
}

PlotRange plot_part_range(const VqfilRec& s, const PartRecord& part) {
  PlotRange r;
  r.fs[0] = part.wi(3);
  r.fs[1] = part.wi(4);
  r.hs[0] = part.wi(5);
  r.hs[1] = part.wi(6);
  // FS= and HS= count only with a part name, as a blank name selects parts with differing ranges.
  // For a part with F-sections 1 to 20, FS from 5 to 8 gives 5 to 8 and leaves the H range alone;
  // a "from" of 0 keeps both ends of the part's range.
  if (!s.area.part.is_blank()) {
    if (s.area.fs[0] != 0) {
      r.fs[0] = s.area.fs[0];
      r.fs[1] = s.area.fs[1];
    }
    if (s.area.hs[0] != 0) {
      r.hs[0] = s.area.hs[0];
      r.hs[1] = s.area.hs[1];
    }
  }
  return r;
}

std::vector<Vqplf>& VQPL() {
  static std::vector<Vqplf> t;
  return t;
}

std::vector<Vqplf> design_plot_files(const StatTable<VqfilRec>& statements, std::span<const PartRecord> parts) {
  std::vector<Vqplf> files;
  std::unordered_map<std::string, std::size_t> by_name;
  for (const VqfilRec& s : statements) {
    // Skips the statement whole, so its REM or FOU part is not added either.
    if (s.stage != 0) continue;
    for (std::size_t p = 0; p < parts.size(); ++p) {
      const PartRecord& part = parts[p];
      if (!plot_part_selected(s, part)) continue;
      const PlotRange r = plot_part_range(s, part);
      // The map keeps positions, not pointers, because `files` may move its elements as it grows.
      // files.size() is the place a new file is about to take and is ignored when the name is
      // already known.
      const auto [at, made] = by_name.try_emplace(std::string(s.file.raw()), files.size());
      if (made) {
        Vqplf f;
        f.file = s.file.raw();
        f.binary = s.binary;
        f.request = s.request.raw();
        f.per_case = s.per_case;
        f.load_case = s.load_case;
        files.push_back(std::move(f));
      }
      // Taken after the push_back above, which could have invalidated an earlier reference.
      Vqplf& f = files[at->second];
      // Works one way: once a statement has set 0, a later one with another value does not set it
      // back.
      if (!made && s.binary == 0) f.binary = 0;
      take_options(f, s);
      VqPart* into = nullptr;
      for (VqPart& q : f.parts)
        if (q.name.raw() == Text<8>(part.name()).raw()) into = &q;
      if (into) {
        into->ranges.push_back(r);
      } else {
        VqPart q;
        q.name = part.name();
        q.ranges.push_back(r);
        // Positions in the model count from 1, so the first part gets 1.
        q.model_index = static_cast<int>(p) + 1;
        f.parts.push_back(std::move(q));
      }
    }
    // Outside the part loop, so it runs once for each statement, and after it, so that a file just
    // made by this statement would be the last one.
    plot_add_rem_fou(files, s);
  }
  return files;
}

void plot_write_file(Vqplf& f, std::string_view driver) {
  int status = 0;
  ELEM_XTR(f.parts, status);
  if (status < 0) {
    MessBuf& mb = mess_buf();
    mb.set(1, "");
    mb.set(2, " ELEM_XTR called from " + std::string(driver) + " ");
    MESS_PRI(2);
    ERROR_STOP(2);
  }
  // Tested only after ELEM_XTR, which receives the list itself and may leave it empty.
  if (f.parts.empty()) {
    plot_warning("***WARNING :  QLM plot file " + f.file.str() + " has no parts to plot; it is not written");
    return;
  }
  VQFIL_EXE(f);
}

void VQFIL_CRE() {
  if (VQFIL_TABLE().empty()) return;
  VQPL() = design_plot_files(VQFIL_TABLE(), DEC_PART());
  if (VQPL().empty()) {
    plot_warning("***WARNING :  no plot file is made in this run");
    return;
  }
  // The entries of VQPL are changed in place while they are written, so the table is cleared only
  // after the last file.
  for (Vqplf& f : VQPL()) plot_write_file(f, "VQFIL_CRE");
  VQFIL_TABLE().ini();
  VQPL().clear();
}

}  // namespace ktr
