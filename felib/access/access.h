// The internal C++ interface of felib/access (namespace drevel): the start-up, the layer
// choice, moving records between bases, the interface-file tables and transfers, and the
// superelement hierarchy. The exported forms are in felib/access/api.h; the record families in
// an explicit precision (GRES73_R, PRES73_D, ...) are the data-group layer's, felib/torven/dg.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "felib/torven/dg.h"

namespace drevel {

// ---- Start-up (klftol.cpp) -------------------------------------------------------------------

// Starts the library (once; again after an odd REINFL): the message library, the unit table
// and the start-up count (felib/torven/startup_state.cpp) and the TORVEN I/O system.
void KLFTOL(i32 ipru, i32 iprt, i32& nunits, const i32* mcunit, i32 nmd, const i32* mdunit, i32& ierr);
// Tests: the next KLFTOL starts as in a fresh process, with the given count and request.
void klftol_reset(i64 ninits = 0, i64 reinfl = 0);

// The layer choice of the stress decoding: count -1 keeps every layer (the state after the
// start-up); otherwise `layer[0 .. count-1]`, strictly increasing positive layer numbers.
// PELLAY sets it, DELLAY reads it, KLFTOL resets it.
inline constexpr int MAX_LAYER_CHOICE = 300;
struct LayerChoice {
  i32 count = -1;
  std::array<i32, MAX_LAYER_CHOICE> layer{};
};
LayerChoice& layer_choice();
void reset_layer_choice();

// The identification texts of VR3782.
struct AccessId {
  std::string id, text, version, note1, note2, date;
};
AccessId VR3782();
// The report of the machine's number model on UNIT (a spare routine; nothing calls it).
void machine_report(int unit);

// ---- The integer stack of the hierarchy walks (hierarchy.cpp) --------------------------------

inline constexpr int STACK_SIZE = 200;
void IPINIT();
void IPUSH(i32 value);   // a full stack stops the run through MSGSYS
void IPOP(i32& value);   // an empty stack stops the run through MSGSYS
bool IPEMTY();

// ---- Moving records (mres73.cpp) -------------------------------------------------------------

void MRES73(i32 iopt, i32& ierr);
// The name of the record MRES73 handled last (the card at fault after a failed read).
const std::string& mres73_name();

// ---- Interface-file kinds and record types (klftyp.cpp) --------------------------------------

// The current extension of a file kind ("FEM", "KLF", "KLU", "KLN"; first three characters),
// or, for "SET-FEM" ... "SET-KLN", sets it from EXT. An unknown kind is reported and gives "".
void KLFEXT(std::string_view ftype, std::string& ext);
std::string klf_extension(std::string_view kind);   // "KLF" -> ".KLF" (trimmed)

inline constexpr int KLFTYP_SLOTS = 180;
// A key, identifier or reference descriptor: object code (4 characters), word (-1: a list),
// kind.
struct RecordDesc {
  std::string code = std::string(4, '\0');
  i32 word = 0, kind = 0;
};
// One slot of the record-type table: name (8 characters; 8 NULs for a spare or empty slot),
// group code (4), description, the columns A to F, the D + E key and identifier descriptors
// and the F reference descriptors.
struct RecordType {
  std::string name, group, descr;
  i32 col[6] = {0, 0, 0, 0, 0, 0};
  int nkey = 0, nref = 0;
  RecordDesc key[3], ref[5];
};
const RecordType& record_type(int k);   // slot k, 1..180
// IOPT 0 looks NAME up, 1 starts a walk, 2 goes on; see api.h.
void KLFTYP(i32 iopt, std::string& name, RecordType& out, i32& ierr);
// Tests: the extensions and the walk as at load.
void klfext_reset();

// ---- Reading interface files (klfread.cpp) ---------------------------------------------------

void KLFOFM(std::string_view prefix, std::string_view name, i32 num, std::string& form, i32 iunit, i32 iprint,
            std::string& fullname, i32& ios);
void KLFREH(std::string_view prefix, std::string_view name, i32 num, std::string_view filtyp,
            std::string_view loads, i32 iutorv, i32 iunit, i32 iprint, i32& ierr);
void KLFRET(std::string_view prefix, i32 ihref, i32 isupty, std::string_view filtyp, i32 iutorv, i32 iunit,
            i32 iprint, i32& ierr);
void KLFREL(std::string_view prefix, i32 ihref, std::string_view loads, i32 iutorv, i32 iunit, i32 iprint,
            i32& ierr);
void KLFSIN(const i32* list, i32 n, std::string_view selopt, std::string_view traopt, std::string_view updopt,
            std::string_view prefix, std::string_view filtyp, std::string_view loads, i32 iutorv, i32 iunit,
            i32 iprint, i32& ierr);
// "R" + ISUPTY, and "H" + IHREF when IHREF is not 1, into a field of LEN characters.
void CSRNAM(i32 ihref, i32 isupty, std::string& name, std::size_t len, i32& ierr);

// ---- Writing interface files (klfwrite.cpp) --------------------------------------------------

// GROUPS: NGROUP 4-character group codes.
void KLFMOV(const std::string* groups, i32 ngroup, i32 sfopt, i32& ierr);
void KLFMV2(i32 iunit, std::string_view prefix, std::string_view name, std::string_view ext, i32& ierr);
// KLFMV2's write of a file of the kind of `ext` under the temporary name `temp`, made anew
// (plat::make_temp_file: a leftover or link there goes, never followed). Status as KLFMV2's;
// a close that fails is a failed write.
void write_interface_file_at(i32 iunit, const std::string& temp, std::string_view ext, i32& ierr);

// ---- Superelement hierarchy (hierarchy.cpp) --------------------------------------------------

void GESLST(i32 iha, i32* isel, i32& nsel, i32& ierr);
void CREHIR(i32 iparnt, i32& ihref, i32 ifirst, i32& nch, i32 maxbuf, float* rbuf, i32& ierr);
void CREHSU(i32 iparnt, i32 ihref, i32 isub, i32 ielno, i32& ierr);
void KLFHIR(std::string_view updopt, std::string_view prefix, std::string_view name, i32 num,
            std::string_view loads, i32 iutorv, i32 iunit, i32 iprint, i32& ierr);
void KLFTRA(i32 ihref, std::string_view option, i32& ierr);
void KLFCTR(i32 ihref, i32 itop, float* t, i32& ierr);
void KLFIND(i32 ihref, i32& index, i32& ierr);
void KLFGLS(i32 ihref, std::string_view option, i32 maxsup, i32* list, i32& nsup, i32& ierr);
void GRROUT(i32 ihref, i32 ipar, i32 iopt, i32* route, i32& nroute, i32& ierr);
void KLFLST(i32 iunit, const i32* list, i32 nsup);

}  // namespace drevel
