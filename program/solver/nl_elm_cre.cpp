#include "program/solver/nl_elm_cre.h"

#include <string>
#include <unordered_map>

#include "platform/edit.h"
#include "program/common/nonli_data.h"
#include "program/elements/ihex_section_che.h"
#include "program/projectfiles/dec_layout.h"
#include "program/common/olc_layout.h"
#include "program/common/section_cur.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/solver/eqsys.h"
#include "program/femodel/found_ebear.h"
#include "program/femodel/nli_records.h"
#include "program/solver/scratch.h"
#include "program/femodel/solver_model.h"
#include "program/solver/solver_services.h"

namespace ktr {

namespace {

std::string pfh_text(const GsecRec& g) {
  return (plat::Line() << plat::A(g.part(), 8) << plat::A("  FS=") << plat::I(4, g.wi(GsecRec::FSEC))
                       << plat::A("  HS=") << plat::I(4, g.wi(GsecRec::HSEC))).str();
}

}  // namespace

void NL_ELM_CRE() {
  const std::string label = subr_label("NL_ELM_CRE");
  const YqModel& m = YQ_MODEL();
  const int nelm = m.NELM;
  alloc_or_stop(NL_ELM(), NL_ELM_WORDS, static_cast<std::size_t>(nelm), 1, "NL_ELM_CRE");
  MessBuf& mb = mess_buf();
  const int ndsec = dec_counters().ndsec;
  const bool linear = NONLI_NSR() == 0;
  for (int i = 1; i <= ndsec; ++i) {
    GET_DSEC(i, label);
    GET_GSEC(SECTION_CUR().word_i(SectionCurRecord::kOlcSection), label);
    const GsecRec& g = olc().gsec;
    if (g.wi(GsecRec::KIND) != 1) continue;
    const int count = g.wi(GsecRec::NELEM);
    const int kind = g.wi(GsecRec::ETYPE);
    const int stiff = linear ? 0 : g.wi(2);
    for (int p = 1; p <= count && p <= GsecRec::MAX_ELEMS; ++p) {
      const int e = g.wi(GsecRec::NELEM + p);
      if (e < 1 || e > nelm) {
        mb.set(2, "***ERROR found in OLC-file ");
        mb.set(3, (plat::Line() << plat::A("   element No. ") << plat::I(8, e)
                                << plat::A(" is not an element of the solid model, Part :") << plat::A(pfh_text(g))).str());
        ERROR_STOP(3);
      }
      if (nl_elm(1, e) < 1) {
        if (kind != 3 && kind != 4) {
          mb.set(2, "***ERROR found in OLC-file ");
          mb.set(3, "   illegal  element type found   ");
          mb.set(4, "   must be either 20- or 15-nodes solid elements ");
          mb.set(5, "    Part :" + pfh_text(g) + "  TYP=" + std::string(kind_name(kind)));
          ERROR_STOP(5);
        }
        nl_elm(1, e) = kind;
        nl_elm(2, e) = 1;
        nl_elm(3, e) = i;
        nl_elm(7, e) = stiff;
        nl_elm(9, e) = p;
      } else {
        const int c = nl_elm(2, e);
        if (c > 3) {
          mb.set(2, "***ERROR found in OLC-file ");
          mb.set(3, (plat::Line() << plat::A("   more than 4 sections was found in element No. :")
                                  << plat::I(6, g.wi(25))).str());
          mb.set(4, "   section No. 5 : Part :" + pfh_text(g));
          mb.set(5, (plat::Line() << plat::A("   IND,ETYP,NSE ") << plat::I(4, i) << plat::I(4, kind) << plat::I(4, 5)).str());
          ERROR_STOP(5);
        }
        nl_elm(2, e) = c + 1;
        nl_elm(c + 3, e) = i;
      }
    }
  }
  GelreRec re;
  GelmtRec el;
  for (int e = 1; e <= nelm; ++e) {
    nli_read(NLI_GELRE, e, re, label);
    nl_elm(10, e) = re.i(2);
    if (nl_elm(1, e) == 0) {
      nli_read(NLI_GELMT, e, el, label);
      nl_elm(1, e) = el.i(3) == 20 ? 3 : el.i(3) == 30 ? 4 : 0;
    }
  }
  // The first element of each external number, looked up once per bearing.
  std::unordered_map<int32_t, int> by_external;
  if (EBEAR_COUNT() > 0) {
    by_external.reserve(static_cast<std::size_t>(nelm));
    for (int e = 1; e <= nelm; ++e) {
      nli_read(NLI_GELMT, e, el, label);
      by_external.emplace(el.i(1), e);
    }
  }
  for (int b = 1; b <= EBEAR_COUNT(); ++b) {
    const int x = EBEAR_I(b, 2);
    const auto found = by_external.find(x);
    const int j = found == by_external.end() ? 0 : found->second;
    if (j == 0) {
      mb.set(2, "***ERROR met concerning EBEAR data ");
      mb.set(3, (plat::Line() << plat::A("   external element not found: ") << plat::I(6, x)).str());
      mb.set(4, "   hint: check input EBEAR ELX= ");
      ERROR_STOP(4);
    }
    // The bearing's axis is the first axis of the element's design section.
    if (nl_elm(2, j) < 1) {
      mb.set(2, "***ERROR met concerning EBEAR data ");
      mb.set(3, (plat::Line() << plat::A("   external element in no design section: ") << plat::I(6, x)).str());
      mb.set(4, "   hint: check input EBEAR ELX= and the SHSEC data of the element ");
      ERROR_STOP(4);
    }
    nl_elm(7, j) = 4;
    nl_elm(8, j) = b;
    GET_GSEC(nl_elm(3, j), label);
    const auto axis = olc().gsec.axis(1);
    EBEAR_BIND(b, j, axis.data());
  }
  // The sections through the hexahedra must fit the element kernels' records.
  IHEX_SECTION_CHE();
}

void INTEG_CHE(std::string& option) {
  const EqSystem& q = EQ_SYS();
  const YqModel& m = YQ_MODEL();
  int fixed = 0;
  for (int i = 1; i <= q.records(); ++i)
    if (q.bnbcd(i, 6) == 1)
      for (int w = 3; w <= 5; ++w)
        if (q.bnbcd(i, w) > 0) ++fixed;
  const long long f = 3LL * m.NNOD - fixed;
  if (f < 24LL * m.NELM) {
    option = "REDU";
    return;
  }
  MessBuf& mb = mess_buf();
  if (f < 81LL * m.NELM) {
    mb.set(2, " ***ERROR: Full integration (3x3x3) is required for this model");
    mb.set(3, "           only reduced integration (2x2x2) is implemented");
  } else {
    mb.set(2, " ***ERROR: number of equations is less than the number of DOF in the system");
    mb.set(3, "           please check the model");
  }
  ERROR_STOP(3);
}

}  // namespace ktr
