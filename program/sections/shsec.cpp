// SHSEC: the reader and its run-wide values (VER=, the contact-element count).
#include "program/sections/shsec.h"

#include <array>
#include <string>

#include "platform/edit.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/sections/section_items.h"

namespace ktr {

namespace {

// The table and the two values below live for the whole run and are filled by SHSEC_DMA; an INI
// item resets all three together, so a new run-wide value of this reader belongs in that reset as
// well.
StatTable<ShsecRecord> g_table("SHSEC_DMA");
int g_verify = 0;
int g_contacts = 0;

constexpr std::string_view kTemplate =
    "SHSEC SE= EL= ELSET= ELSETNAM= TE= XP= NS= NE= TD= ET= XF= XH= PA= FS= HS= TAB= VER=";
constexpr std::string_view kSyntax = " ***ERROR in SHSEC data statement syntax for item :";

constexpr std::string_view kHelp[] = {
    "",
    " SHSEC data statement syntax  :",
    "   Purpose : order creation of shell sections to be stored on OLC-file",
    "",
    "   SE=se          : superelement number (1000 x type + index)              [first]",
    "",
    "   rectangular elements, the start element is given by one of :",
    "   EL=el          : external number of the start element",
    "   XP=x,y,z       : coordinates of the start element (the nearest centre)  [0,0,0]",
    "",
    "   triangular elements :",
    "   TE=el1-el2     : range of external element numbers, stored as a separate part,",
    "                    one HS section per element, FS=1 fixed, range ascending by 1",
    "                    example : TE=21-25  ->  21,22,23,24,25",
    "                    SHSEC PA=tri SE=1001 TE=21-25",
    "",
    "   8/20-node shells and solids :",
    "   NS=1           : number of sections per element                         [4]",
    "",
    "   solids :",
    "   NE=ne          : wanted number of elements over the thickness, max 10",
    "   TD=x,y,z       : thickness direction, meaningful only when fewer elements",
    "                    are wanted than available",
    "",
    "   element stiffness types of non-linear analyses     [linear-elastic material]",
    "   ET=VS          : stiffness for cracked concrete, rebar and tendon layers",
    "   ET=1/2/3       : contact elements with stress-check axis 1, 2 or 3: bi-linear",
    "                    elastic material, small stiffness for stress above 0,",
    "                    only for solid elements",
    "",
    "   XF=x,y,z       : components of the F-direction start vector",
    "   XH=x,y,z       : components of the H-direction start vector",
    "   PA=pa          : structural part name, max 8 characters",
    "   FS=f1-f2       : F-section range to be created, must be an even number",
    "   HS=h1-h2       : H-section range to be created, must be an even number",
    "",
    "   sections of the elements of the KLN or ABAQUS result file",
    "   (only 6- and 8-node shell elements, FS = element sequence number, HS = 1-4) :",
    "   ELSET=         : all available elements",
    "   ELSET=n        : element set identity number",
    "   ELSETNAM=name  : element set name",
    "",
    "   TAB=ON/OFF     : element table wanted or not                            [OFF]",
    "   VER=olc        : OLC number to be verified, concerning transformation and",
    "                    integration of stresses",
    "",
    "   SHSEC ?        : print a template line for the SHSEC data statement",
    "   SHSEC ??       : print HELP text lines for the SHSEC data statement",
    "",
    "   Examples :",
    " SHSEC PA=plate1 SE=1001 EL=113 XF=1,0,0 XH=0,-1,0 FS=1-6 HS=2-5",
    " SHSEC PA=plate1 SE=1001 EL=113 XF=1,0,0 XH=0,-1,0 FS=1-2 HS=2-3 VER=3",
    " SHSEC PA=BaseT SE=1001 TE=746-777 HS=1",
    " SHSEC PA=plate1 ELSET=",
    " SHSEC PA=plate2 ELSET=1",
    " SHSEC PA=plate3 ELSETNAM=S1",
    "",
};
// Pins the number of help lines, so adding or dropping one stops the build until the count here is
// changed with it.
static_assert(std::size(kHelp) == 57);
// "INI", "??" and "?" alone.
constexpr reader::ControlItems kControl{reader::IniMatch::exact, reader::HelpMatch::exact, reader::PriMatch::none,
                                        kTemplate, kHelp};

// Does not return, so callers may use a parsed value right after the test without an else branch.
[[noreturn]] void bad(const Item& it) { reader::syntax_stop(kSyntax, it); }

bool triple(const Item& it, std::array<float, 3>& v) { return secread::triple_item(it, v); }

// The first range of the value (an empty value is an error).
Range range_of(const Item& it) {
  // There is room for one range, and n goes in as that capacity and comes back as the number
  // found. A negative status or a count below 1 ends in the syntax stop, so r[0] is filled
  // whenever the function returns.
  std::array<Range, 1> r{};
  int n = 1, st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  if (st < 0 || n < 1) bad(it);
  return r[0];
}

[[noreturn]] void odd_range(const Item& it, char which, long long count) {
  MessBuf& mb = mess_buf();
  mb.set(2, " ***Error found in SHSEC data statement:");
  mb.set(3, "    ", it.raw().substr(0, 10));
  mb.set(4, std::string("    ") + which + "-section range must be an even number: " + label_int("", 6, count));
  ERROR_STOP(4);
}

// The walk numbers the sections upwards from the first number; a range from high to low would
// leave a part whose first section lies past its last, so it is refused.
void descending_range(const Item& it, char which, const Range& r) {
  // Equal ends pass here; a single number then fails the even-count test of the caller, since its
  // count is 1.
  if (r.to >= r.from) return;
  MessBuf& mb = mess_buf();
  mb.set(2, " ***Error found in SHSEC data statement:");
  mb.set(3, "    ", it.raw().substr(0, 10));
  mb.set(4, std::string("    ") + which + "-section range must run from low to high: " +
                std::to_string(r.from) + "-" + std::to_string(r.to));
  ERROR_STOP(4);
}

}  // namespace

StatTable<ShsecRecord>& SHSEC_SETS() { return g_table; }
// The span is built from the table's present data pointer and count, so fetch it again after
// another statement has been read or an INI item has cleared the table.
std::span<ShsecRecord> shsec_records() { return {g_table.data(), static_cast<std::size_t>(g_table.count())}; }
int shsec_verify_olc() { return g_verify; }
int contact_shsec_count() { return g_contacts; }

// Collects one statement into a local record and appends it only after the last item has been
// accepted. Items are taken in input order, and a later item of the same kind overwrites the
// earlier one.
KTR_READER(SHSEC_DMA) {
  ShsecRecord r;
  // Set once a TE= item has been read. FS= and HS= are interpreted differently from then on, so
  // TE= has to stand before them in the statement.
  bool te = false;
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    const auto ini = [] {
      g_table.ini();
      g_verify = 0;
      g_contacts = 0;
    };
    // A handled control item ends the statement before the append below, so it leaves no record
    // behind.
    if (reader::control_item(it, k, kControl, ini, [](int) {})) return;
    if (it.starts_with("PA=")) {
      const std::string_view v = trimmed(it.raw().substr(3));
      // The part name is held in eight characters and serves as the key for finding the part
      // again, so a longer one stops the run instead of being cut, which could make two parts look
      // the same.
      if (v.size() > 8) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***Error in SHSEC data statement :");
        mb.set(3, "    structural part name has more than 8 characters : ", v);
        ERROR_STOP(3);
      }
      r.part = v;
    } else if (it.starts_with("SE=")) {
      if (!reader::int_item(it, r.superelement)) bad(it);
    } else if (it.starts_with("EL=")) {
      if (!reader::int_item(it, r.start_element)) bad(it);
    } else if (it.starts_with("ELSETNAME=") || it.starts_with("ELSETNAM=")) {
      // Both spellings are accepted; the offset is the length of the key, 10 or 9 characters, and
      // at most 30 characters of the name are taken.
      r.elset_name = it.raw().substr(it.starts_with("ELSETNAME=") ? 10 : 9, 30);
    } else if (it.starts_with("ELSET=")) {
      // The bare key is stored as -1. It must differ from 0, because the generators take 0 to mean
      // a statement without an element set and hand it to the element walk.
      if (it.len_trim() == 6) {
        r.elset = -1;
      } else if (!reader::int_item(it, r.elset)) {
        bad(it);
      }
    } else if (it.starts_with("NE=")) {
      if (!reader::int_item(it, r.thick_elements)) bad(it);
      if (r.thick_elements > SHSEC_MAX_STACK) {
        MessBuf& mb = mess_buf();
        mb.set(2, " ***ERROR found SHSEC data statement :");
        mb.set(3, "    too many elements over thickness : " + label_int("", 2, r.thick_elements));
        mb.set(4, "    max = 10 ");
        ERROR_STOP(4);
      }
    } else if (it.starts_with("NS=1")) {
      r.one_section = 1;
    } else if (it.starts_with("TD=") || it.starts_with("XP=") || it.starts_with("XF=") ||
               it.starts_with("XH=")) {
      // The first letter singles out TD=; the other three keys all begin with X and are told apart
      // by their second letter.
      std::array<float, 3>& v = it[0] == 'T' ? r.td : it[1] == 'P' ? r.xp : it[1] == 'F' ? r.xf : r.xh;
      if (!triple(it, v)) bad(it);
    } else if (it.starts_with("TE=")) {
      const Range e = range_of(it);
      // One H-section per element of an ascending range.
      if (e.to < e.from) bad(it);
      // TE=21-25 gives F-section 1 and H-sections 1 to 5, one for each of the 25 - 21 + 1
      // elements. The even-number rule does not apply, as these elements are not split into
      // quarters.
      r.te_from = e.from;
      r.te_to = e.to;
      r.start_element = e.from;
      r.f1 = r.f2 = 1;
      r.h1 = 1;
      r.h2 = e.to - e.from + 1;
      te = true;
    } else if (it.starts_with("FS=")) {
      const Range f = range_of(it);
      if (te) {
        // A triangle range has a single F-section: only the first number of FS= counts, and 0
        // becomes 1.
        r.f1 = r.f2 = f.from == 0 ? 1 : f.from;
      } else {
        descending_range(it, 'F', f);
        // Counted in long long, since the difference of two int ends can overflow. FS=1-6 gives 6
        // and passes, FS=1-5 gives 5 and stops. The walk advances two sections per element, so an
        // odd range would end in the middle of one.
        const long long n = static_cast<long long>(f.to) - f.from + 1;
        if (n % 2 != 0) odd_range(it, 'F', n);
        r.f1 = f.from;
        r.f2 = f.to;
      }
    } else if (it.starts_with("HS=")) {
      const Range h = range_of(it);
      if (te) {
        // With TE= the number of H-sections is fixed by the elements, so HS= only moves the first
        // one. TE=746-777 has m = 32; a range from 5 to 5 then gives h1 = 5 and h2 = 5 + 32 - 1 =
        // 36. A first number of 0 restores 1 to m.
        const long long m = static_cast<long long>(r.te_to) - r.te_from + 1;
        if (h.from == 0) {
          r.h1 = 1;
          r.h2 = static_cast<int>(m);
        } else if (static_cast<long long>(h.to) - h.from <= m - 1) {
          r.h1 = h.from;
          r.h2 = static_cast<int>(h.from + m - 1);
        }
      } else {
        descending_range(it, 'H', h);
        const long long n = static_cast<long long>(h.to) - h.from + 1;
        if (n % 2 != 0) odd_range(it, 'H', n);
        r.h1 = h.from;
        r.h2 = h.to;
      }
    } else if (it.starts_with("ET=VS") || it.starts_with("ET=NL")) {
      // The stress-check axis is cleared together with the stiffness kind, so an axis left by an
      // earlier ET= item of the same statement does not survive.
      r.stiffness = 1;
      r.axis = 0;
    } else if (it.starts_with("ET=JO")) {
      r.stiffness = 3;
      r.axis = 0;
    } else if (it == "ET=1" || it == "ET=2" || it == "ET=3") {
      r.stiffness = 2;
      // The digit is the axis itself: ET=2 gives '2' - '0' = 2. The exact comparison above limits
      // it to 1 to 3.
      r.axis = it[3] - '0';
      ++g_contacts;
    } else if (it == "TAB=ON") {
      r.table = 1;
    } else if (it == "TAB=OFF") {
      r.table = 0;
    } else if (it.starts_with("VER=")) {
      // This goes to the run-wide value and not to the record, so the last VER= read holds for
      // every statement.
      if (!reader::int_item(it, g_verify)) bad(it);
    } else {
      bad(it);
    }
  }
  g_table.append(r);
}

}  // namespace ktr
