// Attaching old OLC-files (OF=): every file checked and listed, the part table built over
// all of them, and the file of the first part opened through the look-up.
#include <unordered_set>

#include <unistd.h>

#include "platform/edit.h"
#include "platform/os.h"
#include "platform/units.h"
#include "program/common/olc_elements.h"
#include "program/common/olc_layout.h"
#include "program/common/olc_lookup.h"
#include "program/common/olc_source.h"
#include "program/projectfiles/olcfi.h"
#include "program/run/durable.h"
#include "program/run/files.h"
#include "program/run/filst.h"
#include "program/run/messages.h"
#include "program/run/run_end.h"
#include "program/run/stat_table.h"

namespace ktr {

namespace {
constexpr std::string_view OLC_ATTACH_LOC = "    called from subr. OLCFI_OLD";

// A failed open or close of the file on unit 34 (`first` names the operation).
[[noreturn]] void unit_stop(std::string_view first, const Item& name, int ios) {
  MessBuf& mb = mess_buf();
  mb.set(2, first, name.view());
  mb.set(3, "    FORTRAN status variable IOSTAT : ", olc_i(6, ios));
  mb.set(4, "    contact program responsible");
  ERROR_STOP(4);
}

void open_old(const Item& name, int recl) {
  // Frees the unit from whatever file it still holds; the result is ignored because the unit may
  // well have nothing open.
  plat::unit_close(OLC_UNIT);
  const int ios = OPEN_DA(OLC_UNIT, name.view(), "UNFORMATTED", "OLD", recl);
  if (ios != 0) unit_stop(" ***ERROR found on OPEN OLC-file   : ", name, ios);
}

void close_old(const Item& name) {
  const int ios = plat::unit_close(OLC_UNIT);
  if (ios != 0) unit_stop(" ***ERROR found on CLOSE OLC-file : ", name, ios);
}

// Lengths are given in 4-byte words, so the 41 words of a file row are 164 bytes.
void read_or_stop(long long rec, void* buf, std::size_t words, std::string_view loc = OLC_ATTACH_LOC) {
  read_rec_or_stop(OLC_UNIT, rec, buf, 4 * words, loc);
}

[[noreturn]] void not_found(std::string_view name) {
  MessBuf& mb = mess_buf();
  std::string l;
  plat::put_list_text(l, " ***ERROR : old OLC file not found: ");
  plat::put_list_text(l, trimmed(name));
  mb.set(2, l);
  mb.set(3, "     please check the OLCFI OF= statement(s)");
  ERROR_STOP(3);
}

// Both slash kinds count as separators, so "run/old\a.olc" gives "a.olc"; a name without one comes
// back whole.
std::string base_name(std::string_view path) {
  const std::size_t k = path.find_last_of("/\\");
  return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}
}  // namespace

// Brings an OF= file under the PRE folder into the work folder (a file-system copy; no
// shell line is built from the names) and names the copy in FN_OLC.
static void copy_from_pre(Item& name) {
  MessBuf& mb = mess_buf();
  const std::string path =
      std::string(olcfi_data().pre_folder.view()) + "/" + std::string(name.view());
  if (!plat::file_exists(path)) not_found(path);
  const std::string target = base_name(name.view());
  // When the PRE folder is the work folder, source and target are the same file, and copying it
  // onto itself is skipped.
  if (plat::abs_path(path) != plat::abs_path(target)) {
    // The copy is made from the file as it is: a half-updated one is named by its marker.
    attach_in_place(path, false);
    if (plat::copy_file(path, target) != 0) {
      mb.set(2, "***Error met when trying to copy: ", path);
      mb.set(3, "   found in subr. OLCFI_OLD");
      ERROR_STOP(3);
    }
    plat::note_file_created(plat::abs_path(target));
    // The copy is a whole file: a marker of the one it replaced is no longer true.
    ::unlink(plat::update_marker_of(target).c_str());
  }
  mb.blank(1);
  mb.set(2, " OLC result file copied: ", path);
  MESS_PRI(2);
  // Changes the caller's entry in the file list, so every later open in OLCFI_OLD goes to the copy
  // and not to the original under the PRE folder.
  name = target;
}

// Works in passes over the same files. The first reads and checks each header and adds up the
// counts, the second reopens each file with its real record length to read loads and parts, and a
// third, where needed, reads the section records for the index. The later passes size their reads
// by the headers kept in heads.
void OLCFI_OLD() {
  OlcState& s = olc();
  olc_close_parked();
  MessBuf& mb = mess_buf();
  mb.blank(1);
  mb.set(2, " Attached OLC-files:");
  MESS_PRI(2);
  const int files = s.n_olc;
  // The first pass adds to these totals file by file, so they must start from zero on each call.
  s.total_parts = s.total_sections = s.total_elements = s.total_nodes = 0;
  s.rl_olc.assign(static_cast<std::size_t>(files), 0);
  s.sr_olc.assign(static_cast<std::size_t>(files), {0, 0});
  std::vector<OlcHeader> heads(static_cast<std::size_t>(files));

  for (int m = 1; m <= files; ++m) {
    Item& name = s.fn(m);
    if (!olcfi_data().pre_folder.is_blank()) copy_from_pre(name);
    else if (!plat::file_exists(name.view())) not_found(name.view());
    // Sections the run makes (SHSEC, SHEXT) are written into the file where it lies.
    attach_in_place(name.view());
    const long long bytes = olc_file_bytes(name.view());
    // A file too short for its header is reported by its size here, before the read of record 1
    // could fail on it. A negative size skips this test.
    if (bytes >= 0 && bytes < 4LL * OLC_HEADER_WORDS)
      olc_damaged(name.view(), "file shorter than its header record, bytes :", bytes);
    // The real record length stands in the header itself, so this first open uses the header's own
    // length, just enough to read record 1.
    open_old(name, OLC_HEADER_WORDS);
    OlcHeader& h = heads[static_cast<std::size_t>(m - 1)];
    read_or_stop(1, h.w.data(), OLC_HEADER_WORDS);
    // Sections are numbered on through all files: if file 1 has 100 sections and file 2 has 50,
    // file 2 starts at 101 and gets the range 101 to 150.
    const int first = m == 1 ? 1 : s.sr_olc[static_cast<std::size_t>(m - 2)][1] + 1;
    const std::string vtext = olc_version_text(h);
    // The version is tested before any count is used, because the words of another layout need not
    // mean the same. A file whose making was not finished carries version 0 and also stops here.
    if (h.version() != OLC_LAYOUT_VERSION) {
      mb.set(2, " ***ERROR found on READ OLC-file                       : ", name.view());
      mb.set(3, "    OLC-file layout version read                       : ", olc_i(3, h.version()));
      mb.set(4, "    current OLC-file layout version                    : ", olc_i(3, OLC_LAYOUT_VERSION));
      mb.set(5, "    current OLC-file was created with software version : ", vtext);
      mb.set(6, "    current program version cannot read this OLC-file");
      ERROR_STOP(6);
    }
    olc_check_header(name.view(), h, bytes);
    // The sum is formed in 64 bits, so it cannot overflow before the test; the limit of 2^30 keeps
    // the last section number within an int.
    if (static_cast<long long>(first) + h.sections() - 1 > (1LL << 30))
      olc_damaged(name.view(), "too many sections over the attached files :", h.sections());
    // The counts are those of a checked header from here on.
    s.total_elements += h.elements();
    // A file without sections gets a range whose end is one below its start, and the next file
    // then begins at the same number.
    s.sr_olc[static_cast<std::size_t>(m - 1)] = {first, first + h.sections() - 1};
    close_old(name);
    s.rl_olc[static_cast<std::size_t>(m - 1)] = h.recl();
    s.total_parts += h.parts();
    s.total_sections += h.sections();
    s.total_nodes += h.nodes();
    mb.blank(1);
    mb.set(2, " OLC-file name           : ", name.view());
    mb.set(3, " Kestrun version     : ", vtext);
    mb.set(4, " number of super-elements:", olc_i(6, h.supels()));
    mb.set(5, " number of elements      :", olc_i(6, h.elements()));
    mb.set(6, " number of nodes         :", olc_i(6, h.nodes()));
    mb.set(7, " number of sections      :", olc_i(6, h.sections()));
    mb.set(8, " number of real loads    :", olc_i(6, h.loads()));
    mb.set(9, " number of imag loads    :", olc_i(6, h.waves()));
    MESS_PRI(9);
  }

  std::vector<PartRecord>& pn = PN_OLC();
  try {
    pn.clear();
    // The checked total gives the room for all parts at once, so a lack of memory shows up here as
    // an allocation error and the push_back calls below need not grow the table.
    pn.reserve(static_cast<std::size_t>(s.total_parts));
  } catch (const std::bad_alloc&) {
    ALLOC_ERR(ALLOC_STATUS_NO_MEMORY, "OLCFI_OLD-PN_OLC");
  }
  s.files.assign(static_cast<std::size_t>(files), OlcFileTables());
  s.open = nullptr;
  for (int m = 1; m <= files; ++m) {
    const Item& name = s.fn(m);
    const OlcHeader& h = heads[static_cast<std::size_t>(m - 1)];
    open_old(name, h.recl());
    OlcHeader again;
    read_or_stop(1, again.w.data(), OLC_HEADER_WORDS);
    // The sizes of the following reads rest on the header checked in the first pass, so a file
    // that changed in between must not be read with the old counts.
    if (again.w != h.w) olc_damaged(name.view(), "header changed while attaching, version :", again.version());
    Item doc;
    read_or_stop(2, doc.data(), 41);
    // The stored row still describes the file as it was when made; these two fields are
    // overwritten before it joins this run's file list.
    file_row_field(doc, 1, 12, "Old OLC-file");
    file_row_field(doc, 13, 36, "");
    file_row_add(doc.raw(), plat::current_dir());
    Text<24> src;
    read_or_stop(3, src.data(), 6);
    if (src.raw().starts_with("ABA")) {
      // Record 3 holds "ABA", a blank and then the name, so the name starts at offset 4 and fills
      // the remaining 20 of the 24 characters read.
      s.aba_name = src.raw().substr(4, 20);
      olc_model_source().set_aba_name(s.aba_name.raw());
    }
    std::vector<int32_t> lcno(static_cast<std::size_t>(LCNO_COLS) * h.loads());
    // With no loads record 4 is not read, and the check below gets an empty table.
    if (h.loads() > 0) read_or_stop(4, lcno.data(), lcno.size());
    olc_check_lcno(name.view(), h, lcno);
    // Marks where this file's parts begin in the common table, so that olc_check_parts() sees them
    // alone and not those of earlier files.
    const std::size_t before = pn.size();
    for (int p = 1; p <= h.parts(); ++p) {
      PartRecord r;
      // Part records follow the five leading records, so part 1 is record 6.
      read_or_stop(5 + p, r.w.data(), 11);
      // Word 8 is set to the number of this file in the attached list; the index pass below uses
      // it to find the file and header of a part.
      r.set_wi(8, m);
      pn.push_back(r);
    }
    olc_check_parts(name.view(), h, pn.data() + before, h.parts());
    close_old(name);
  }

  // The set holds views of the names, not copies, so pn must stay unchanged while it is in use.
  std::unordered_set<std::string_view> names;
  for (const PartRecord& r : pn)
    if (!names.insert(r.name()).second) {
      mb.set(2, " ***ERROR found concerning more than one old OLC-file ");
      mb.set(3, "    two parts have the same name: ", r.name());
      mb.set(4, "    may lead to ambiguous results");
      mb.set(5, "    hint : merge two files to one file");
      ERROR_STOP(5);
    }

  s.olc_index.clear();
  if (!pn.empty() && pn[0].wi(11) >= 1) {
    s.olc_index.make(pn);
    // Each element-set part's sections are read from the file that holds the part.
    for (std::size_t p = 0; p < pn.size(); ++p) {
      const PartRecord& r = pn[p];
      if (r.wi(11) < 1) continue;
      const int m = r.wi(8);
      const OlcHeader& h = heads[static_cast<std::size_t>(m - 1)];
      open_old(s.fn(m), h.recl());
      GsecRec g;
      for (int j = 0; j < r.wi(11); ++j) {
        // Word 7 is the part's first section counted within its own file, not over all files. With
        // 3 parts and word 7 equal to 1, the first section is record 1 + 0 + 3 + 5 = 9, right
        // after part records 6 to 8.
        read_or_stop(r.wi(7) + j + h.parts() + 5LL, g.w.data(), GSEC_WORDS, "OLCFI_OLD_OLC_INDEX");
        // The index counts parts from 1, hence p + 1.
        s.olc_index.set(static_cast<int>(p) + 1, g.wi(GsecRec::FSEC), g.wi(GsecRec::HSEC),
                        g.wi(GsecRec::NUMBER));
      }
      close_old(s.fn(m));
    }
  }

  s.cur_olc = 0;
  if (!pn.empty()) {
    int n = 0;
    // Asks for the section at the part's lowest F- and H-section numbers; the number returned in n
    // is not used, as the call is made to get the file opened.
    GET_GSEC_PFH(pn[0].name(), pn[0].wi(3), pn[0].wi(5), n, "OLCFI_OLD");
  } else {
    // Without parts there is no section to look up, so the first file is selected directly.
    olc_switch_file(1, "GET_GSEC_SEC", "OLCFI_OLD");
  }
  s.olc_present = -1;
}

}  // namespace ktr
