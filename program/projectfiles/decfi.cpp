/*
 * Reads the DECFI and DESEC statements into settings and a table that live for the whole run, and
 * prints the DESEC table. DECFI items go straight into the one settings object, so several
 * statements add up. A DESEC statement instead builds one record and appends it at its end,
 * together with the place of the statement, under the same index. An INI item empties what its
 * statement has gathered, apart from some DECFI fields, and the run reset at the end of the code
 * clears everything.
 */
#include "program/projectfiles/decfi.h"
#include "program/run/run_reset.h"
#include "program/run/run_state.h"

#include <new>

#include "platform/edit.h"
#include "program/common/part_tab.h"
#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"
#include "program/run/run_state.h"

namespace ktr {

namespace {
// Counted in records, not bytes: at 60 bytes a record, one step is 61440 bytes.
constexpr int DESEC_GROWTH = 1024;

// An item without '=' and one with nothing behind it both give an empty view, so callers need a
// single test for a missing value. "TH=0.45" gives "0.45".
std::string_view after_eq(const Item& it) {
  std::string_view r = it.raw();
  const size_t e = r.find('=');
  return e == std::string_view::npos ? std::string_view() : r.substr(e + 1);
}

// A documentation text as written, without the double quotes that hold its blanks together,
// cut to its field.
std::string doc_value(const Item& it, std::size_t width) {
  // The quotes go before the cut so that they take no room in the field: a quoted text of 8
  // characters still fits a width of 8.
  return STRIP_QUOTES(after_eq(it)).substr(0, width);
}

// The readers have no return after calling this or desec_syntax, so they count on control not
// coming back.
void decfi_syntax(const Item& it) {
  reader::syntax_stop(" ***ERROR in DECFI data statement syntax for item :", it);
}
void desec_syntax(const Item& it) {
  reader::syntax_stop(" ERROR in DESEC data statement syntax for item :", it);
}

// The lengths quoted for TEXT, VERS, DATE and RESP repeat the field widths in DECFI_DMA; change
// both together.
void decfi_help() {
  print_text({
      " ",
      " DECFI data statement syntax :",
      " Purpose: define DEC/FAT/NOD files",
      "   .DEC-file: contain section geometry and design results, LS=ULS,ALS,SLS,CRW",
      "   .FAT-file: contain section fatigue results, LS=FLS",
      "   .NOD-file: contain node data and displacements",
      " If new files shall be created :",
      "   NF=fnm   : new file name (without extension)",
      " If old files shall be attached :",
      "   OF=fnm   : old file name (without extension)",
      " If old files shall be merged :",
      "   MF=fnm   : merged file name (without extension)",
      "   ID=i1-i2 : i1=first id.No., i2=last id.No.",
      "   MF=CYL merge files from CYL_i1.xxx to CYL_i2.xxx into CYL.xxx",
      " Node file :",
      "   ND=OFF: node displ. tables and plot will not be made",
      "   ND=ON : node displ. tables and plot will be made (default)",
      " Documentation of the files :",
      "   TEXT=text: file description text, max 48 char.",
      "   VERS=vers: version,  max 8 char.",
      "   DATE=date: date of last revision, max 12 char.",
      "   RESP=resp: responsible, max 8 char.",
      " Help text :",
      "   ?        : print a template line for DECFI data statement",
      "   ??       : print this HELP text for DECFI data statement",
      " Example 1 : new files shall be created",
      "   DECFI NF=CYL TEXT=\"cylinder shell\" VERS=1.0 RESP=ABC",
      "   gives the files CYL.DEC, CYL.FAT and CYL.NOD",
      " Example 2 : old files shall be attached",
      "   DECFI OF=CYL",
      " Example 3 : twelve old files shall be merged",
      "   DECFI MF=CYL ID=101-112",
      "   merges CYL_101.DEC ... CYL_112.DEC into CYL.DEC",
      "   (and the FAT- and NOD-files likewise)",
      " ",
  });
}

// The items listed here are the ones DESEC_DMA accepts, so a new key needs a line here and in the
// template printed for a single question mark.
void desec_help() {
  print_text({
      " ",
      " DESEC data statement syntax :",
      " Purpose: define the design sections stored on the DEC-file",
      " ",
      " Case 1 : Non-linear FEA",
      "   all design sections are stored on the DEC-file;",
      "   DESEC redefines their design geometry",
      " Case 2 : Linear FEA + OLC-file(s)",
      "   DESEC selects the sections stored on the DEC-file",
      "   and may redefine their design geometry",
      " Case 3 : No FEA, no OLC-file attached",
      "   DESEC defines the sections, their geometry and coordinates",
      " ",
      " Items :",
      "   PA=name  : part name, max 8 char.",
      "   FS=f1-f2 : F-section range (default: all sections of the part)",
      "   HS=h1-h2 : H-section range (default: all sections of the part)",
      "   TH=t     : shell thickness (m), not negative (default 0: OLC-file value)",
      "   T11=g    : thickness gradient dt1/dx1 (default 0)",
      "   T12=g    : thickness gradient dt1/dx2 (default 0)",
      "   T21=g    : thickness gradient dt2/dx1 (default 0)",
      "   T22=g    : thickness gradient dt2/dx2 (default 0)",
      "   X=x      : X-coordinate of the section (m, default 0)",
      "   Y=y      : Y-coordinate of the section (m, default 0)",
      "   Z=z      : Z-coordinate of the section (m, default 0)",
      " ",
      " Case 1 and 2 :",
      "   TH=0 keeps thickness and gradients of the OLC-file;",
      "   a later statement overrides the geometry of an earlier one",
      " Case 3 :",
      "   every F-, H-section pair of the ranges becomes a design section",
      " ",
      " Help text :",
      "   ?        : print a template line for DESEC data statement",
      "   ??       : print this HELP text for DESEC data statement",
      " ",
      " Example 1 : all sections of part DOME",
      "   DESEC PA=DOME",
      " Example 2 : sections of H-section 5 with a new thickness",
      "   DESEC PA=DOME",
      "   DESEC PA=DOME FS=1-15 HS=5 TH=0.45",
      " Example 3 : sections without OLC-file",
      "   DESEC PA=TEST FS=1-3 HS=1-5 TH=0.45 X=0 Y=0 Z=10",
      " ",
      " ",
  });
}

// One range from-to of ITEM_RANGES; false on a read error.
bool one_range(const Item& it, int& from, int& to) {
  Range r[1];
  int n = 1, st = 0;
  ITEM_RANGES(it.raw(), n, r, st);
  // Both outputs are assigned only after a good read, so on false the caller's values are
  // unchanged.
  if (st != 0) return false;
  from = r[0].from;
  to = r[0].to;
  return true;
}

}  // namespace

DecfiSettings& decfi_settings() {
  static DecfiSettings s;
  return s;
}

// Blanking the name is what lets a later NF=, OF= or MF= through, since the reader tests the name
// for an earlier one. The ID= range and the documentation texts keep their values.
void DECFI_INI() {
  DecfiSettings& s = decfi_settings();
  s.mode = -1;
  s.node_file = -1;
  s.name.blank();
  s.place.clear();
}

std::string decfi_base_name(std::string_view value) {
  std::string v(trimmed(value));
  const size_t slash = v.find_last_of('/');
  // A dot counts only from here on, so a directory's dot is never taken for an extension: in
  // "../out/P" the last dot is at 1 and the component starts at 7, and nothing is cut. Of several
  // extensions only the last goes, "A.B.DEC" giving "A.B".
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = v.find_last_of('.');
  if (dot != std::string::npos && dot >= start) v.resize(dot);
  return v;
}

// Each item takes effect as soon as it is read. INI and the help items end the statement at once:
// what stood before them has been applied, and what follows is not looked at.
KTR_READER(DECFI_DMA) {
  DecfiSettings& s = decfi_settings();
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    if (it.starts_with("INI")) {
      DECFI_INI();
      return;
    }
    if (it.starts_with("??")) {
      decfi_help();
      return;
    }
    if (it.starts_with("?")) {
      print_text({"DECFI OF= NF= MF= TEXT= VERS= DATE= RESP="});
      return;
    }
    if (it == "ND=OFF") {
      s.node_file = 0;
    } else if (it == "ND=ON") {
      s.node_file = -1;
    } else if (it.starts_with("NF=") || it.starts_with("OF=") || it.starts_with("MF=")) {
      // The name outlives the statement, so a second file name is an error in a later DECFI too,
      // not just within one line. An INI between them lifts it.
      if (!s.name.is_blank()) {
        mess_buf().set(2, " ***ERROR : more than one DECFI NF/OF/MF= statements are found");
        ERROR_STOP(2);
      }
      s.name = decfi_base_name(it.raw().substr(3));
      // The key is tested on the item itself, so the order of these tests does not matter; MF= is
      // what remains after the other two.
      s.mode = it.starts_with("NF=") ? 1 : it.starts_with("OF=") ? 2 : 3;
      s.place = statement_place();
    } else if (it.starts_with("ID=")) {
      if (!one_range(it, s.id_first, s.id_last)) decfi_syntax(it);
      // ID=3-1 names the sets 1 to 3, as ID=1-3 does.
      reader::sections_ascending(s.id_first, s.id_last);
    } else if (it.starts_with("TEXT=") || it.starts_with("NAME=")) {
      // The document fields lie end to end in the item: offset 48 with 48 characters is columns 49
      // to 96, then VERS fills 97 to 104, DATE 105 to 116 and RESP 117 to 124. Widening one means
      // moving those behind it.
      fill_field(std::span<char>(s.doc.data() + 48, 48), doc_value(it, 48));
    } else if (it.starts_with("VERS=")) {
      fill_field(std::span<char>(s.doc.data() + 96, 8), doc_value(it, 8));
    } else if (it.starts_with("DATE=")) {
      fill_field(std::span<char>(s.doc.data() + 104, 12), doc_value(it, 12));
    } else if (it.starts_with("RESP=")) {
      fill_field(std::span<char>(s.doc.data() + 116, 8), doc_value(it, 8));
    } else {
      decfi_syntax(it);
    }
  }
}

DesecRec DesecRec::defaults() {
  DesecRec r;
  r.set_text(kPart, 8, "");
  return r;
}

std::vector<DesecRec>& desec_table() {
  static std::vector<DesecRec> t;
  return t;
}

std::vector<int>& desec_places() {
  static std::vector<int> v;
  return v;
}

// The record is built locally and joins the table only after the last item. A statement that ends
// early in INI or a help item therefore adds no record, whatever items came before.
KTR_READER(DESEC_DMA) {
  DesecRec r = DesecRec::defaults();
  for (int k = 2; k <= count; ++k) {
    Item& it = items(k);
    UPCASE_KEY(0, it);
    if (it.starts_with("INI")) {
      desec_table().clear();
      // Clearing alone keeps the memory, so this asks for the table's storage to be released as
      // well.
      desec_table().shrink_to_fit();
      desec_places().clear();
      return;
    }
    if (it == "??") {
      desec_help();
      return;
    }
    if (it == "?") {
      print_text({"DESEC PA= FS= HS= TH= T11= T12= T21= T22= X= Y= Z="});
      return;
    }
    int st = 0;
    float v = 0.0f;
    if (it.starts_with("PA=")) {
      // A longer part name is cut to 8 characters without a message, the width that DESEC_PRI
      // later compares with the part table.
      r.set_text(DesecRec::kPart, 8, after_eq(it).substr(0, 8));
    } else if (it.starts_with("FS=") || it.starts_with("HS=")) {
      int a = 0, b = 0;
      if (!one_range(it, a, b)) desec_syntax(it);
      reader::sections_ascending(a, b);
      // The end of a range sits in the word after its start, which is why w + 1 serves both keys:
      // HS=5-1 is put in order and stored as 1 in word 12 and 5 in word 13.
      const int w = it.starts_with("FS=") ? DesecRec::kFFrom : DesecRec::kHFrom;
      r.set_i(w, a);
      r.set_i(w + 1, b);
    } else if (it.starts_with("TH=")) {
      ITEM_REALP(it, v, st);
      // The value is also tested for blank, so "TH=" with nothing behind it stops here even if the
      // number reader reports no error.
      if (st != 0 || trimmed(after_eq(it)).empty()) desec_syntax(it);
      r.set_f(DesecRec::kTH, v);
    } else if (it.starts_with("T11") || it.starts_with("T12") || it.starts_with("T21") ||
               it.starts_with("T22") || it.starts_with("X=") || it.starts_with("Y=") ||
               it.starts_with("Z=")) {
      ITEM_REAL(it, v, st);
      if (st != 0 || trimmed(after_eq(it)).empty()) desec_syntax(it);
      // X= has no branch below because w already points at its word. The gradient keys are matched
      // without their '=', but an item lacking it has an empty value and has stopped above.
      int w = DesecRec::kX;
      if (it.starts_with("T11")) w = DesecRec::kT11;
      else if (it.starts_with("T12")) w = DesecRec::kT12;
      else if (it.starts_with("T21")) w = DesecRec::kT21;
      else if (it.starts_with("T22")) w = DesecRec::kT22;
      else if (it.starts_with("Y=")) w = DesecRec::kY;
      else if (it.starts_with("Z=")) w = DesecRec::kZ;
      r.set_f(w, v);
    } else {
      desec_syntax(it);
    }
  }
  std::vector<DesecRec>& t = desec_table();
  // Room is made before the append so that a failed allocation is reported through ALLOC_ERR, with
  // a label telling the first block from a later one. Full at 1024 records, the table goes to
  // 2048.
  if (t.size() == t.capacity()) {
    try {
      t.reserve(t.capacity() + DESEC_GROWTH);
    } catch (const std::bad_alloc&) {
      ALLOC_ERR(-1, t.empty() ? "DESEC_DMA-1" : "DESEC_DMA-2");
    }
  }
  std::vector<int>& places = desec_places();
  // Places are first brought to the table's length, so the new one gets the index of the record
  // appended below. With 3 records and 1 place, two zeros are filled in and the new place lands at
  // index 3. This has to happen before the record is pushed.
  places.resize(t.size());
  places.push_back(keep_statement_place());
  t.push_back(r);
}

// Prints the ranges as they work out against the part table; the stored records are not changed.
void DESEC_PRI() {
  const auto& t = desec_table();
  if (t.empty()) return;
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " DESEC statement(s) defined:");
  mb.set(3, " PART          FS-range      HS-range");
  MESS_PRI(3);
  for (const DesecRec& r : t) {
    int f1 = r.word_i(DesecRec::kFFrom), f2 = r.word_i(DesecRec::kFTo);
    int h1 = r.word_i(DesecRec::kHFrom), h2 = r.word_i(DesecRec::kHTo);
    const PartRecord* part = nullptr;
    for (const PartRecord& p : PART_TAB())
      if (trim_right(p.text(PartRecord::kName, 8)) == trim_right(r.part())) {
        // The first part with the same name wins, trailing blanks ignored. With no match the
        // pointer stays null and an open range prints as 0 to 0.
        part = &p;
        break;
      }
    // A range of 0 to 0 means that none was given, so the part's own range is shown. F and H are
    // settled separately: with only HS=5 given, F comes from the part and H prints as 5 to 5.
    if (f1 == 0 && f2 == 0) {
      f1 = part ? part->word_i(PartRecord::kFFrom) : 0;
      f2 = part ? part->word_i(PartRecord::kFTo) : 0;
    }
    if (h1 == 0 && h2 == 0) {
      h1 = part ? part->word_i(PartRecord::kHFrom) : 0;
      h2 = part ? part->word_i(PartRecord::kHTo) : 0;
    }
    mb.set(1, (plat::Line() << plat::X(1) << plat::A(r.part(), 8) << plat::I(7, f1)
                            << plat::I(7, f2) << plat::I(7, h1) << plat::I(7, h2)).str());
    MESS_PRI(1);
  }
}

namespace {
// INI keeps the documentation texts within a run; a new run starts without them.
const RunReset decfi_reset_settings([] {
  // A fresh object also resets the ID= range and the texts, which DECFI_INI leaves alone. Table
  // and places are emptied together to keep their indexes matched.
  decfi_settings() = DecfiSettings{};
  desec_table().clear();
  desec_places().clear();
});
}  // namespace

}  // namespace ktr
