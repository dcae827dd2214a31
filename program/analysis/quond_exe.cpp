// QUOND_EXE: one run of the external solver.
#include <cstdint>
#include <cstring>
#include <string>

#include "felib/drevel.h"
#include "platform/edit.h"
#include "platform/os.h"
#include "program/feresults/nonli.h"
#include "program/analysis/quond_exe.h"
#include "program/analysis/tfile.h"
#include "program/feresults/fe_model.h"
#include "program/feresults/kln_file.h"
#include "program/feresults/rfile.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

[[noreturn]] void stop(std::initializer_list<std::string> lines) {
  MessBuf& mb = mess_buf();
  int k = 1;
  for (const std::string& l : lines) mb.set(++k, l);
  ERROR_STOP(k);
}

// R1.KLN from T1.FEM: "R" for the first character of the file part, "KLN" for the last three
// characters of the name; the stem is the name without its last four characters.
void derive_result_name() {
  RfileData& rf = rfile_data();
  std::string name = with_first_letter(rf.tfile.view(), 'R');
  if (name.size() >= 3) name.replace(name.size() - 3, 3, "KLN");
  rf.kln_given = name;
  rf.kln_name = name;
  rf.kln_file = name;
  rf.kln_base = name.size() >= 5 ? name.substr(0, name.size() - 4) : std::string();
}

}  // namespace

void QUOND_EXE() {
  RfileData& rf = rfile_data();
  const std::string solver(trimmed(STRIP_QUOTES(nonli_settings().solver_path.raw())));
  // The program is looked for first, so a missing one leaves the old results where they are.
  if (!plat::file_exists(solver))
    stop({"***Error : could not find QUONDA exe-file :", solver, "   please use/check the NONLI SPA= statement"});
  // The name of the results is settled before the run, so a result file left by an earlier
  // run of the same T-file is gone before the solver starts.
  if (rf.kln_name.is_blank()) derive_result_name();
  const std::string rname = rf.kln_name.str();
  if (plat::file_exists(rname)) {
    KlnState& ks = kln_state();
    if (ks.open) {
      std::int32_t iopt = 0, ierr = 0;
      CLOS73(&iopt, &ierr);
      ks.open = false;
      ++fe_model().generation;
      if (ierr != 0) stop({"***Error found when trying to close " + rname, "   found in subr. QUOND_EXE"});
    }
    if (plat::remove_file(rname) != 0)
      stop({"***Error found when trying to delete : " + rname, "   found in subr. QUOND_EXE"});
  }
  plat::RunRequest req;
  req.path = solver;
  req.argv = {solver};
  req.work_dir = plat::current_dir();
  const plat::ProgramExit e = plat::run_program(req);
  if (!e.success()) {
    const std::string why = !e.ran() ? "   the program could not be started: " + std::string(std::strerror(e.start_error))
                            : e.signal != 0 ? "   the program was ended by signal " + std::to_string(e.signal)
                                            : "   the program ended with exit status " + std::to_string(e.status);
    stop({"***Error found when trying to execute QUONDA", "   look in QUONDA.LIS to see why",
          "   found in subr. QUOND_EXE", why});
  }
  if (!plat::file_exists(rname))
    stop({"***Error : KLN file does not exist : " + rname, "           the execution of QUONDA has probably failed",
          "           look in QUONDA.LIS to see why"});
}

}  // namespace ktr
