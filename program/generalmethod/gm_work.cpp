#include "program/generalmethod/gm_work.h"

#include "platform/units.h"
#include "program/generalmethod/gm_kernel.h"
#include "program/feresults/resfi.h"
#include "program/run/messages.h"

namespace ktr {

namespace {

GmWork g_gm_run_work;

GmWork& gm_run_work() { return g_gm_run_work; }

void gm_write_result(long long number, const GmResultRecord& rec) {
  const int ios = plat::unit_write_rec(RES_UNIT, number, rec.data(), sizeof rec);
  if (ios != 0) WRITE_ERR(RES_UNIT, number, ios, "    subr. RESULT_CRE");
}

}  // namespace

namespace {

// The work's part, made at its first use in the work. The General Method is the one engine
// that keeps a part in the work.
[[gnu::noinline]] GmWork& made_part(SectionWork& w) {
  w.part = std::make_unique<GmWork>(gm_run_work());
  return static_cast<GmWork&>(*w.part);
}

inline GmWork& work_of_thread() {
  SectionWork* w = section_work_bound();
  if (!w) return gm_run_work();
  if (w->part) [[likely]]
    return static_cast<GmWork&>(*w->part);
  return made_part(*w);
}

}  // namespace

GmWork& gm_work() { return work_of_thread(); }

// The accessors of the records the work holds (here, where gm_work is at hand).
GmLayers& GM_LAYERS() { return work_of_thread().layers; }
GmCase& GM_CASE() { return work_of_thread().kase; }
GmMembrane& GM_MEMBRANE() { return work_of_thread().membrane; }
GmShell& GM_SHELL() { return work_of_thread().shell; }
double* GM_PDIR() { return work_of_thread().pdir; }

void GmWork::write_results() {
  // Taken off first: a failed write ends the run, and the end of the loop at its stop must not
  // write them again.
  const std::size_t n = nresults;
  nresults = 0;
  const bool whole = plat::unit_recl_words(RES_UNIT) * 4 == static_cast<int>(sizeof(GmResultRecord));
  for (std::size_t k = 0; k < n;) {
    std::size_t e = k + 1;
    while (whole && e < n && numbers[e] == numbers[e - 1] + 1) ++e;
    // A failed transfer is written again record by record: the report names the record that fails.
    if (e - k == 1 || plat::unit_write_recs(RES_UNIT, numbers[k], results[k].data(), e - k) != 0)
      for (std::size_t j = k; j < e; ++j) gm_write_result(numbers[j], results[j]);
    k = e;
  }
}

void GmWork::leave_run_records() {
  write_results();
  GmWork& r = gm_run_work();
  if (&r != this) r = *this;
}

void gm_result_put(long long number, const GmResultRecord& rec) {
  if (!section_work_bound()) {
    gm_write_result(number, rec);
    return;
  }
  GmWork& w = gm_work();
  if (w.nresults == w.results.size()) {
    w.results.emplace_back();
    w.numbers.emplace_back();
  }
  w.results[w.nresults] = rec;
  w.numbers[w.nresults++] = number;
}

void gm_results_write() { gm_work().write_results(); }

}  // namespace ktr
