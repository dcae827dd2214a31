#include "program/analysis/analysis_model.h"

namespace ktr {

AnalysisModel& analysis_model() {
  static AnalysisModel m;
  return m;
}

}  // namespace ktr
