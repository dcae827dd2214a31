// STFOR: the reader, the print, the check and the look-up of the limiting moments for the
// additional forces from shear.
#include "program/loadcases/stfor.h"

#include <string>
#include <string_view>

#include "platform/edit.h"
#include "program/common/section_cur.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

namespace {

StatTable<StforRec> g_table("STFOR_DMA");

constexpr std::string_view kStforTemplate = "STFOR ID= MMAX= MMIN= PA= FS= HS=";

constexpr std::string_view kStforHelp[] = {
    "",
    " STFOR data statement syntax :",
    " Purpose: define bending moments to be used for calc. of additional",
    "          force in the longitudinal reinf. from shear force",
    "          See NS3473 12.3.4 and QVR-ST-C502",
    "",
    "  ID=id      : identification No.  (max=99999)",
    "  MMAX=mmax  : max principal bending moment (ULS/ALS) [1e9]",
    "  MMIN=mmin  : min principal bending moment (ULS/ALS) [-1e9]",
    "",
    " Current area",
    "   PA=pa    : structural part name     [all] (max 8 char.)",
    "   FS=i1-i2 : F-section range Nos.     [all]",
    "   HS=j1-j2 : H-section range Nos.     [all]",
    "",
    " Examples :",
    "   STFOR ID=1  MMAX=500 MMIN=-100     PA=DOME FS=1-30 HS=1-5",
    "   STFOR ID=1  MMAX=200 MMIN=0        PA=DOME FS=1-30 HS=6-9",
    "",
    " Help text :",
    "   ?       : print template lines for STFOR data statement",
    "   ??      : print some HELP text for STFOR data statement",
};
static_assert(std::size(kStforHelp) == 22);
// "INI" as the start of an item, "??" and "?" alone; PRI= is the reader's own.
constexpr reader::ControlItems kStforControl{reader::IniMatch::prefix, reader::HelpMatch::exact, reader::PriMatch::none,
                                        kStforTemplate, kStforHelp};

[[noreturn]] void stfor_bad(const Item& it) {
  reader::syntax_stop_inline(" ***ERROR in STFOR data statement syntax for item : ", it);
}

// "PA =", "FS =" or "HS =" line of the print: the value, or "all" when it covers everything.
std::string stfor_range_line(const char* key, const std::int32_t r[2], const char* text) {
  plat::Line l;
  l << plat::X(6) << key;
  if (r[0] == 0 && r[1] == 0) l << "        all";
  else l << plat::I(3, r[0]) << "-" << plat::I(3, r[1]) << plat::X(4);
  l << text;
  return l.str();
}

}  // namespace

StatTable<StforRec>& stfor_table() { return g_table; }
int stfor_count() { return g_table.count(); }
int stfor_identity(int k) { return g_table(k).id; }

void STFOR_PRI(int filter) {
  MessBuf& mb = mess_buf();
  for (const StforRec& r : g_table) {
    if (filter >= 1 && r.id != filter) continue;
    mb.blank(1);
    mb.set(2, plat::Line() << " Additional forces due to shear, Set No." << plat::I(3, r.id));
    if (r.area.part.is_blank())
      mb.set(3, "      PA =        all    : part identity ");
    else
      mb.set(3, plat::Line() << "      PA =" << plat::A(r.area.part.raw(), 8) << "    : part identity ");
    mb.set(4, stfor_range_line("FS =", r.area.fs, "    : F-section range "));
    mb.set(5, stfor_range_line("HS =", r.area.hs, "    : H-section range "));
    mb.set(6, plat::Line() << "      MMAX =" << plat::F(10, 3, r.mmax) << "   : Maximum design bending moment");
    mb.set(7, plat::Line() << "      MMIN =" << plat::F(10, 3, r.mmin) << "   : Minimum design bending moment");
    MESS_PRI(7);
  }
}

void STFOR_CHE(int k) {
  const StforRec& r = g_table(k);
  MessBuf& mb = mess_buf();
  mb.set(2, plat::Line() << " ERROR found in STFOR set : " << plat::I(3, r.id));
  if (r.mmin > r.mmax) {
    mb.set(3, " ***ERROR : MMAX must be grater than or equal to MMIN");
    ERROR_STOP(3);
  }
}

void STFOR_RET(int id, float mm[2]) {
  const int n = g_table.count();
  if (n == 1) {
    mm[0] = g_table(1).mmax;
    mm[1] = g_table(1).mmin;
    return;
  }
  const SectionCurRecord& s = SECTION_CUR();
  const StforRec* found = nullptr;
  for (const StforRec& r : g_table)
    if ((r.id < 1 || r.id == id) && r.area.contains(s.part(), s.f_section(), s.h_section())) found = &r;
  if (found == nullptr) {
    MessBuf& mb = mess_buf();
    mb.set(2, " ***ERROR : cannot find STFOR data (subr. STFOR_RET)");
    mb.set(3, plat::Line() << "   STFOR parameter set No. " << plat::I(6, id));
    mb.set(4, "   shell section part      ", s.part());
    mb.set(5, plat::Line() << "   F-section No.           " << plat::I(6, s.f_section()));
    mb.set(6, plat::Line() << "   H-section No.           " << plat::I(6, s.h_section()));
    ERROR_STOP(6);
  }
  mm[0] = found->mmax;
  mm[1] = found->mmin;
}

KTR_READER(STFOR_DMA) {
  StforRec work;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    if (reader::control_item(it, k, kStforControl, [] { g_table.ini(); }, [](int) {})) return;
    if (it.starts_with("PRI=")) {
      // "PRI=" prints every set, "PRI=n" the sets of identity n; nothing is stored.
      int filter = 0;
      if (!(it == "PRI=") && (!reader::int_item(it, filter))) stfor_bad(it);
      STFOR_PRI(filter);
      return;
    }
    if (reader::area_item(it, work.area, stfor_bad)) continue;
    if (it.starts_with("ID=")) {
      if (!reader::first_number(it, work.id)) stfor_bad(it);
    } else if (it.starts_with("MMAX=")) {
      if (!reader::real_item(it, work.mmax)) stfor_bad(it);
    } else if (it.starts_with("MMIN=")) {
      if (!reader::real_item(it, work.mmin)) stfor_bad(it);
    } else {
      // An item of no key of the statement is an error too, not passed over.
      stfor_bad(it);
    }
  }
  g_table.append(work);
  STFOR_CHE(g_table.count());
}

}  // namespace ktr
