// Section look-up by part and location, and by global section number, over every attached
// OLC-file. Both leave the section in GSEC_REC and FOLC (olc_layout.h); a request for a
// section of another file than the one on unit 34 switches files (CUR_OLC). Each attached
// file's tables (LCNO, SUPL, LCIN, element and node indexes) are built once and kept, and a
// file once opened stays open on a unit of its own (olc_bring), so a switch costs no open.
#pragma once

#include <functional>
#include <string_view>

#include "program/common/olc_layout.h"

namespace ktr {

// Part name (8 characters compared), F- and H-section; `number` receives the section's
// number within its file. The label "INDEX" warns when the section is already defined.
void GET_GSEC_PFH(std::string_view part, int f, int h, int& number, std::string_view location);
// GET_GSEC_PFH's look-up without its read, its file switch and its stops, leaving the run's
// state alone: true when the part is known, F and H lie inside it, its file is the one open and
// no OLC-file is being made; then the section's number, its record and the file's load columns.
bool GET_GSEC_PFH_PLANNED(std::string_view part, int f, int h, int& number, long long& rec, int& columns);
// GET_GSEC_PFH's stop for a section record that could not be read (I/O status st).
[[noreturn]] void gsec_pfh_read_stop(std::string_view part, int f, int h, long long n, long long rec, int st,
                                     std::string_view location);
// The sections (part, f, h) for f = f1..f2, h = h1..h2 (within the part's ranges), in the order
// F outer, H inner: visit(f, h, g) sees each record where it lies (the words are valid during
// the visit only), a record without a section (kind 0) included. Consecutive records are read in blocks, one transfer per block and not one per
// section; the checks, the file switch and the stops are those of GET_GSEC_PFH (a block whose
// read fails is read again section by section to report the failing record). GSEC_REC and
// FOLC hold the last section afterwards. When the run may keep more than one thread busy (the
// design threads of the thread policy, KESTRUN_THREADS), blocks are
// read ahead into a ring of slots: with two, every second block on a thread of its own while
// this thread reads the others; from three on, every block on two threads. This thread visits
// them all (the visitor, on this thread, sees the same records in the same order; it must not
// close or switch the OLC unit); a block whose read on a thread did not succeed, or any block
// read section by section, ends the threads first, and the blocks from it on go as above. No
// thread outlives the call.
void GET_GSEC_PFH_RANGE(std::string_view part, int f1, int f2, int h1, int h2,
                        const std::function<void(int f, int h, const GsecWords& g)>& visit,
                        std::string_view location);
// The read-ahead of GET_GSEC_PFH_RANGE: -1 (the default) by the design threads, else
// the number of reader threads, 0 (never), 1 (every second block), 2 or 4 (every block; 3 is
// taken as 2, more as 4), whatever is available (for the tests of each way).
int& olc_range_read_ahead();
// Global section number 1 .. total sections of all attached files.
void GET_GSEC_SEC(int global, std::string_view location);

// Reads header, LCNO and SUPL of the file on unit 34 into t and builds LCIN, ELM_REC and
// NODE_IND; `name` for the damaged-file report, `location` for the read reports.
void olc_load_tables(OlcFileTables& t, std::string_view name, std::string_view location);

}  // namespace ktr
