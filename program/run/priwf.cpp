#include "program/run/priwf.h"

#include <string>
#include <string_view>

#include "platform/os.h"
#include "platform/units.h"
#include "program/run/files.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {

// The value after the "=" of an item, without trailing blanks.
std::string_view value_of(const Item& item) {
  const std::string_view raw = item.view();
  const std::size_t eq = raw.find('=');
  return eq == std::string_view::npos ? std::string_view() : raw.substr(eq + 1);
}

void print1(std::string_view a, std::string_view b = {}) {
  mess_buf().set(1, a, b);
  MESS_PRI(1);
}

void close_listing() {
  plat::unit_close(LISTING_UNIT);
  run_info().output_name.blank();
  mess_buf().print_unit = 0;
}

// With the listing gone the error would reach nobody: it goes to the screen then.
[[noreturn]] void open_failed(std::string_view what, std::string_view name) {
  MessBuf& mb = mess_buf();
  mb.print_unit = 0;
  run_info().output_name.blank();
  mb.screen_flag = 1;
  mb.set(2, " ***ERROR in PRIWF command : ");
  mb.set(3, what, name);
  if (open_refusal().empty()) ERROR_STOP(3);
  mb.set(4, "    " + open_refusal());
  ERROR_STOP(4);
}

// The current listing named another way ("./run.out" for "run.out"): reopening it as a new
// file would wipe what the run has printed so far, so it counts as the same name.
bool is_current_listing(const RunInfo& ri, const std::string& name) {
  if (name == ri.output_name.view()) return true;
  return mess_buf().print_unit > 0 && plat::unit_of_file(plat::abs_path(name)) == LISTING_UNIT;
}

// A listing opened over a file this run has open on another unit (the input being read, a
// project file) would destroy it: refused as a file that cannot be opened.
void refuse_open_file(std::string_view what, const std::string& name) {
  const int unit = plat::unit_of_file(plat::abs_path(name));
  if (unit < 0 || unit == LISTING_UNIT) return;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in PRIWF command : ");
  mb.set(3, what, name);
  mb.set(4, "          the file is in use by this run");
  ERROR_STOP(4);
}

constexpr std::string_view PRIWF_HELP[12] = {
    " PRIWF command syntax  :",
    " Purpose : direct output to file and/or screen",
    "   ??      : print some HELP text  for PRIWF command",
    "   ?       : print a template line for PRIWF command",
    "   OF=fnm  : output to old file (append mode)",
    "   NF=fnm  : output to new file",
    "   NF=     : current output file is closed",
    "   CW=ON   : output wanted in Command Window",
    "   CW=OFF  : output not wanted in Command Window (default)",
    "   PRI=    : print name of current output file",
    " Example :",
    "  PRIWF NF=ex1.kto  CW=OFF",
};

constexpr std::string_view SUBST_EXAMPLE = "SUBST MAP=Z DIR=\"D:\\Project folder\\project1\\KT\"";

constexpr std::string_view SUBST_HELP[7] = {
    " SUBST command syntax  :",
    " Purpose : create a mapped folder",
    "   ??      : print some HELP text  for SUBST command",
    "   ?       : print a template line for SUBST command",
    "   MAP=X   : Map to drive X",
    "   DIR=Y   : Map directory",
    " Example :",
};

[[noreturn]] void subst_error(std::string_view line3) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***ERROR in SUBST data statement for item :  ");
  mb.set(3, line3);
  ERROR_STOP(3);
}

}  // namespace

void PRIWF_DMA(int count, Items& items, int /*len*/) {
  if (count < 2) return;
  MessBuf& mb = mess_buf();
  RunInfo& ri = run_info();
  for (int k = 2; k <= count; ++k) {
    Item& item = items(k);
    UPCASE_KEY(0, item);
    if (item.starts_with("INI")) {
      mb.screen_flag = 0;
      return;
    }
    if (item.starts_with("??")) {
      for (int i = 0; i < 12; ++i) mb.set(i + 1, PRIWF_HELP[i]);
      MESS_PRI(12);
      return;
    }
    if (item.starts_with("?")) {
      print1(" PRIWF  OF= NF= CW= PRI=");
      return;
    }
    const bool open = mb.print_unit > 0;
    if (item.starts_with("PRI=")) {
      if (!open)
        print1(" no current output file");
      else
        print1(" current output file is : ", ri.output_name.view());
    } else if (item.starts_with("NF=")) {
      const std::string name(value_of(item));
      if (name.empty()) {
        if (open) {
          print1(" current output file closed : ", ri.output_name.view());
          close_listing();
        }
        continue;
      }
      if (is_current_listing(ri, name)) continue;
      refuse_open_file(" new output file could not be opened :", name);
      // The new file is opened beside the old listing first, so that the old one says it was
      // opened only once it is (a failed open leaves no false line there).
      int beside = 0;
      for (int u = 99; u >= 80 && beside == 0; --u)
        if (!plat::unit_is_open(u)) beside = u;
      const int unit = open && beside != 0 ? beside : LISTING_UNIT;
      if (open && unit == LISTING_UNIT) {
        print1(" old output file closed : ", ri.output_name.view());
        close_listing();
      }
      if (OPEN_SEQ(unit, name, "FORMATTED", "NEW") != 0)
        open_failed(" new output file could not be opened :", name);
      if (unit != LISTING_UNIT) {
        print1(" old output file closed : ", ri.output_name.view());
        print1(" new output file opened : ", name);
        close_listing();
        plat::unit_swap(unit, LISTING_UNIT);
      }
      ri.output_name = name;
      mb.print_unit = LISTING_UNIT;
      plat::unit_follow(LISTING_UNIT);
    } else if (item.starts_with("OF=")) {
      const std::string name(value_of(item));
      if (is_current_listing(ri, name)) continue;
      if (!name.empty()) refuse_open_file(" old output file could not be opened :", name);
      if (open) {
        print1(" current output file closed : ", ri.output_name.view());
        close_listing();
      }
      if (name.empty()) continue;
      mb.print_unit = LISTING_UNIT;
      if (OPEN_SEQ(LISTING_UNIT, name, "FORMATTED", "APP") != 0)
        open_failed(" old output file could not be opened :", name);
      plat::unit_follow(LISTING_UNIT);
      ri.output_name = name;
      print1(" old output file opened : ", name);
    } else if (item == "CW=ON") {
      mb.screen_flag = 1;
    } else if (item == "CW=OFF") {
      mb.screen_flag = 0;
    } else {
      mb.set(2, " ***ERROR in PRIWF command for item :  ");
      mb.set(3, item.raw());
      ERROR_STOP(3);
    }
  }
}

void SUBST_DMA(int count, Items& items, int /*len*/) {
  MessBuf& mb = mess_buf();
  char drive = ' ';
  Text<160> folder;
  for (int k = 2; k <= count; ++k) {
    Item& item = items(k);
    UPCASE_KEY(0, item);
    if (item.starts_with("INI")) return;
    if (item.starts_with("??")) {
      for (int i = 0; i < 7; ++i) mb.set(i + 1, SUBST_HELP[i]);
      mb.set(8, "  ", SUBST_EXAMPLE);
      MESS_PRI(8);
      return;
    }
    if (item.starts_with("?")) {
      mb.set(1, " ", SUBST_EXAMPLE);
      MESS_PRI(1);
      return;
    }
    if (item.starts_with("MAP=")) {
      drive = item[4];
    } else if (item.starts_with("DIR=")) {
      folder = item.raw().substr(4, 160);
    } else {
      subst_error(item.raw());
    }
  }
  if (drive == ' ') subst_error("          Drive not defined MAP=X");
  if (folder.is_blank()) subst_error("          Directory not defined DIR=X");
  if (!plat::dir_exists(STRIP_QUOTES(folder.raw()))) {
    mb.set(2, " ***ERROR : SUBST directory not found : ", folder.view());
    ERROR_STOP(2);
  }
  // There are no drive letters to map a folder to on this system, so the mapping fails as a
  // failing subst command would; nothing is run.
  mb.set(2, " ***ERROR in SUBST command : ");
  mb.set(3, " Could not map folder ", folder.view());
  ERROR_STOP(3);
}

}  // namespace ktr
