// BASCO: the reader of the BAS combinations and the term list.
#include "program/loadcases/basco.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "program/run/items.h"
#include "program/run/messages.h"
#include "program/run/reader_util.h"
#include "program/run/readers.h"
#include "program/run/run_end.h"

namespace ktr {

// Turns BASCO statements into the flat list of term records that the rest of the run reads.
// BASCO_DMA goes through the items of one statement with a working term: factor, type and identity
// items only change that term, and a load-case item passes it through store to BASCO_STO, which
// appends one copy per load-case number. Order therefore matters, since a setting reaches only the
// load cases that follow it. The list and the largest identity live at file level and grow from
// statement to statement, while the working term starts from the defaults on each call.
BasTerm BasTerm::defaults() {
  BasTerm t;
  t.set_f(kFactor, 1.0f);
  t.set_i(kType, TYPE_ORDINARY);
  return t;
}

namespace {

StatTable<BasTerm> g_terms("BASCO_STO", BasTerm::defaults());
int g_largest = 0;

constexpr std::string_view kTemplate1 =
    " BASCO ID=  LF= TYP= ILC= OLC= ELC= BAS= PLC= BLC=  % fixed factor";
constexpr std::string_view kTemplate2 =
    " BASCO ID= LDF= TYP= ILC= OLC= ELC= BAS= PLC= BLC=  % variable factor";

constexpr std::string_view kHelp[] = {
    "",
    " BASCO data statement syntax  :",
    " Purpose : define BAS load combinations",
    "   ID=id    : BAS identity No. (1 - 99999999)",
    "   LF=fac   : loadcase factor, default 1.0, max 22 characters after =",
    "   LDF=j    : reference to location dependent factor set j (LDFAC)",
    "   TYP=     : loadcase type, default ordinary load",
    "   TYP=R    : the load is the real part of a complex wave",
    "   TYP=I    : the load is the imaginary part of a complex wave",
    "              not to be used for loadcases that are complex themselves :",
    "              a wave OLC or ELC is already complex from the FE analysis",
    "   TYP=F    : the loadcase is handled with FSFAC factors",
    "   loadcase Nos. may be given as triplets (max 10) :",
    "   ILC=lc   : data source INPLC statements (input loadcase)",
    "   OLC=lc   : data source OLC (original loadcase)",
    "   ELC=lc   : data source ELC (equilibrium loadcase)",
    "   BAS=lc   : data source BAS (BAS combination)",
    "   PLC=lc   : data source PLC (prestress loadcase)",
    "   BLC=lc   : data source BRSEC/BRFOR statements",
    "   RESTART=n : a stored construction stage: step combination n (STEPCO IDA= or IDD=)",
    "              of the STEP files that STEPFI OF= names, times the factor LF=",
    "   CS=c     : after RESTART=: the construction stage whose STEP file holds it",
    "              read only by the linear in-house analysis (RFILE TFI=, NONLI FEA=VAV",
    "              and NSR=0), and only by the design cases of the BAS that holds the term",
    "",
    " Help text :",
    "   BASCO ?  : print template lines for the BASCO data statement",
    "   BASCO ?? : print HELP text lines for the BASCO data statement",
    "",
    " Comments :",
    "   LF, LDF and TYP keep their values within one statement until a new value is entered",
    "   no data pass from one statement to the next",
    "   the data of one BAS may be spread over two or more consecutive BASCO lines",
    "   (each line repeating ID=)",
};
// Adding or removing a help line stops the build until this count is changed with it.
static_assert(std::size(kHelp) == 34);

constexpr reader::ControlItems kControl{reader::IniMatch::prefix, reader::HelpMatch::exact,
                                        reader::PriMatch::none, kTemplate1, kHelp, kTemplate2};

constexpr std::string_view kBascoSyntax = " ***ERROR in BASCO data statement syntax, item : ";
constexpr std::string_view kSyntaxFor = "***ERROR in BASCO data statement syntax for item : ";

[[noreturn]] void basco_bad(const Item& it) { reader::syntax_stop_inline(kBascoSyntax, it); }

[[noreturn]] void stop3(std::string_view head, const Item& it, std::string_view line3) {
  MessBuf& mb = mess_buf();
  mb.set(2, head, it.view());
  mb.set(3, line3);
  ERROR_STOP(3);
}

// The value's text: after the "=", trailing blanks cut.
std::size_t value_length(const Item& it) {
  const std::size_t eq = it.raw().find('=');
  // "ID=12345678" has trimmed length 11 with the "=" at index 2, giving 8; a bare "ID=" gives 0.
  return it.len_trim() > eq + 1 ? it.len_trim() - eq - 1 : 0;
}

// Ranges of a load-case item; a step of 0 gives no number of values and is refused.
int read_ranges(const Item& it, int cap, std::array<Range, 10>& r) {
  int n = 0;
  if (!reader::load_case_ranges(it, std::span<Range>(r.data(), static_cast<std::size_t>(cap)), n)) basco_bad(it);
  return n;
}

// A load-case item: false for an empty list, which is ignored.
bool store(const Item& it, BasTerm& work, int kind, int cap) {
  std::array<Range, 10> r{};
  const int n = read_ranges(it, cap, r);
  // On false the reader leaves its pending mark set, so an empty list does not count as the load
  // case that an LF=, LDF= or TYP= needs.
  if (n == 0) return false;
  work.set_i(BasTerm::kKind, kind);
  if (work.id() < 1) return true;  // load cases before any ID= in the line are not stored
  int status = 0;
  BASCO_STO(std::span<const Range>(r.data(), static_cast<std::size_t>(n)), work, status);
  if (status < 0) basco_bad(it);
  return true;
}

}  // namespace

StatTable<BasTerm>& basco_terms() { return g_terms; }
int basco_largest_id() { return g_largest; }

void BASCO_STO(std::span<const Range> ranges, const BasTerm& work, int& status) {
  status = 0;
  if (work.id() < 1 || work.kind() < 1) {
    status = -1;
    return;
  }
  // Working on a copy leaves the caller's term, including its number field, unchanged.
  BasTerm t = work;
  for (const Range& r : ranges) {
    // A zero step would divide by zero in the next line.
    if (r.step == 0) continue;
    // Counts both ends: 10 to 20 step 5 gives (20 - 10 + 5) / 5 = 3 values, and 10 to 22 also
    // gives 3, ending at 20. A descending 20 to 10 step -5 gives -15 / -5 = 3. A step pointing
    // away from the end, such as 20 to 10 step 5, gives -1 and the loop stores nothing. The wide
    // type keeps the difference from overflowing.
    const long long values = (static_cast<long long>(r.to) - r.from + r.step) / r.step;
    for (long long j = 0; j < values; ++j) {
      t.set_i(BasTerm::kNumber, static_cast<int32_t>(r.from + j * r.step));
      // Numbers repeated within or between ranges are appended again, each as its own term.
      g_terms.append(t);
    }
  }
  // Raised even when the ranges yield no number, so this is an upper bound on the identities in
  // the list, not a sign that the identity has terms.
  g_largest = std::max(g_largest, work.id());
}

KTR_READER(BASCO_DMA) {
  if (count <= 1) return;
  BasTerm work = BasTerm::defaults();
  // Only zero or non-zero is tested at the end. ID= does not clear the mark.
  int pending = 0;  // 1 after LF=, 2 after LDF=, 3 after TYP=: a load-case item must follow
  for (int k = 2; k <= count; ++k) {
    Item it = items(k);
    UPCASE_KEY(0, it);
    // A handled control item ends the statement here, before the closing check on pending. Its INI
    // action empties the list but leaves g_largest as it is.
    if (reader::control_item(it, k, kControl, [] { g_terms.ini(); }, [](int) {})) return;
    if (it.starts_with("ID=")) {
      // Checked before the number is read, so the eight-character limit also holds the identity to
      // at most 99999999.
      if (value_length(it) > 8)
        stop3(kSyntaxFor, it, "   legal ID value has to be 8 charachters or shorter");
      int id = 0;
      // An unreadable number becomes 0 and so ends in the range message below.
      if (!reader::first_number(it, id)) id = 0;
      if (id < 1) stop3(kSyntaxFor, it, "   legal BAS identity Nos. are : 1 - 99999999");
      // A later ID= redirects only what follows: "ID=1 OLC=5 ID=2 OLC=6" stores 5 under 1 and 6
      // under 2.
      work.set_i(BasTerm::kId, id);
    } else if (it.starts_with("LF=")) {
      if (value_length(it) > 22)
        stop3(kSyntaxFor, it, "   legal LF factor has to be 22 charachters or shorter");
      float f = 0.0f;
      if (!reader::real_item(it, f)) basco_bad(it);
      work.set_f(BasTerm::kFactor, f);
      // LF= and LDF= displace each other in the working term, so the later one applies.
      work.set_i(BasTerm::kLdfac, 0);
      pending = 1;
    } else if (it.starts_with("LDF=")) {
      int id = 0;
      if (!reader::first_number(it, id)) basco_bad(it);
      work.set_i(BasTerm::kLdfac, id);
      work.set_f(BasTerm::kFactor, 0.0f);
      pending = 2;
    } else if (it.starts_with("TYP=")) {
      // The blanks take part in the comparison: a bare "TYP=" returns to the ordinary type, while
      // "TYP=RX" is refused.
      const std::string_view six = it.raw().substr(0, 6);
      int type = 0;
      if (six == "TYP=  ") type = TYPE_ORDINARY;
      else if (six == "TYP=R ") type = TYPE_REAL_WAVE;
      else if (six == "TYP=I ") type = TYPE_IMAG_WAVE;
      else if (six == "TYP=F ") type = TYPE_FSFAC;
      else basco_bad(it);
      work.set_i(BasTerm::kType, type);
      pending = 3;
    } else if (it.starts_with("RESTART=")) {
      if (store(it, work, KIND_RESTART, 1)) pending = 0;
    } else if (it.starts_with("CS=")) {
      int step = 0;
      if (!reader::first_number(it, step)) basco_bad(it);
      if (g_terms.empty() || g_terms.last().kind() != KIND_RESTART)
        stop3(kBascoSyntax, it, "          CS=\"step\" must follow after RESTART=\"step load case\"");
      // Written into the stored term, not the working term, so the step does not carry over to
      // terms stored later.
      g_terms.last().set_i(BasTerm::kStep, step);
      pending = 0;
    } else {
      // The order must match LoadKind, because the index plus one is the kind code: "BAS=" at
      // index 3 gives KIND_BAS = 4.
      constexpr std::string_view kKinds[] = {"ILC=", "OLC=", "ELC=", "BAS=", "PLC=", "BLC="};
      int kind = 0;
      for (int i = 0; i < 6 && kind == 0; ++i)
        if (it.starts_with(kKinds[i])) kind = i + 1;
      if (kind == 0) basco_bad(it);
      if (store(it, work, kind, 10)) pending = 0;
    }
  }
  // Catches a setting with no load case after it, as in "OLC=3 LF=2". The message names the last
  // item of the statement, which can be a later ID= instead of the setting itself.
  if (pending > 0) {
    Item it = items(count);
    UPCASE_KEY(0, it);
    stop3(kBascoSyntax, it, "    this item has no meaning as last item, see User's Manual");
  }
}

}  // namespace ktr
