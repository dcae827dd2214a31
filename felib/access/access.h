// The internal C++ interface of felib/access (namespace drevel): the start-up state, the
// layer choice, the record families in an explicit precision, moving records between bases,
// the interface-file tables and transfers, and the superelement hierarchy. The exported forms
// are in felib/access/api.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "felib/torven/dg.h"

namespace drevel {

// ---- Start-up state (klftol.cpp) -------------------------------------------------------------

// Initialisations that KLFTOL has begun (0: never started). The file catalogue puts it into
// scratch names after a re-initialisation.
i64 NINITS();
// The re-initialise request: an odd value makes the next KLFTOL start again.
i64 REINFL();
void set_reinfl(i64 value);
// (klftol_reset, the tests' fresh start, is declared with KLFTOL in felib/torven/dg.h.)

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

// ---- Records in an explicit precision (felib/torven/dg_*.cpp) --------------------------------

void GRES73_R(std::string_view name, i32& nw, const i32* iref, i32 nref, float* rbuf, i32 maxbuf, i32& ierr);
void GRES73_D(std::string_view name, i32& nw, const i32* iref, i32 nref, double* rbuf, i32 maxbuf, i32& ierr);
void GREM73_R(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, float* rbuf, i32& maxbuf,
              i32& ierr);
void GREM73_D(std::string_view name, i32& nw, const i32* iref, i32 nref, i32 ipos, double* rbuf, i32& maxbuf,
              i32& ierr);
void GREC73_R(std::string& name, i32& nw, float* rbuf, i32& maxbuf, i32& ierr);
void GREC73_D(std::string& name, i32& nw, double* rbuf, i32& maxbuf, i32& ierr);
void PRES73_R(std::string_view name, i32 nw, const float* rbuf, i32& maxbuf, i32& ierr);
void PRES73_D(std::string_view name, i32 nw, const double* rbuf, i32& maxbuf, i32& ierr);
void PREM73_R(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const float* rbuf, i32& maxbuf,
              i32& ierr);
void PREM73_D(std::string_view name, i32 nw, const i32* iref, i32 nref, i32 ipos, const double* rbuf, i32& maxbuf,
              i32& ierr);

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
