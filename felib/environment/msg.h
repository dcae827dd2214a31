// Drevel's message library: a buffer of 24 lines of 80 characters in which messages are
// composed, "$$$$" fields filled in order, emitted with a severity on the print unit.
//
// Use from inside Drevel:
//     drevel::MSGPUT("ERROR RETURN FROM XXXX73, STATUS= $$$$$");
//     drevel::MSGINT(status);
//     drevel::MSGUSE(2);
// Fatal ends (MSGSYS, and MSGSTP with the stop armed) run the windup and end the process
// through plat::end_run(1), which tests intercept with plat::ExitTrap.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace drevel {

constexpr int MSG_LINES = 24;
constexpr int MSG_WIDTH = 80;
constexpr int MSG_AREA = MSG_LINES * MSG_WIDTH;

// The shared line buffer and its settings (one per process).
struct MSGBUF_T {
  std::array<char, MSG_AREA> area;  // line k at 80(k-1) .. 80k-1
  int count = 0;                    // lines in use
  int j = 1;                        // area position (1-based) where the next field is searched
  int print_unit = 0;               // below 1: none
  int file_unit = 0;                // message file; 0: none
  int file_threshold = 0;           // lowest severity sent to the message file; -1: every one
  int nstars = 5;
  int mstaru = 2;
  int lstaru = 0;
  std::array<int, 11> suppressed{};  // per severity 0..10
  int iwar = 2;
  int ierr = 4;
  bool initialised = false;
  bool abort_armed = true;
};
MSGBUF_T& MSGBUF();

// Set-up.
void MESSAG(int& iprint, int& nstars, int& mstaru);
// MESSAG with the settings of Drevel's start-up (NSTARS 5, MSTARU 2).
void msg_start(int iprint);
void MSGSEV(int ierr, int iwar);
void MSGDSU(int lstaru);
void MSGFIL(int iunit, int isevf);
void MSGLVL(std::string_view option, int level);

// Composing.
void MSGPUT(std::string_view text);
void MSGAPT(int nspace, std::string_view text);
void MSGAPI(int nspace, std::int32_t i);
void MSGAPD(int nspace, double d, std::string_view style = "Pretty", int ndig = 0);
void MSGAPR(int nspace, float r, std::string_view style = "Pretty", int ndig = 0);
void MSGTXT(std::string_view text);
void MSGINT(std::int32_t i);
void MSGIN4(std::int32_t i);
void MSGDBL(double d);
void MSGREA(float r);
void MSGOPR(int ios);
// Removes line 1 and returns it (80 characters); len is its trimmed length, -1 when empty.
std::string MSGFTC(int& len);
void MSGCLR();

// Emitting and stopping.
void MSGUSE(int isev);
// "NO ABORT" as NAME disarms the stop of the next call; otherwise prints the illegal-use
// report and, when armed, winds up and ends the run.
void MSGSTP(std::string_view name, std::string_view text, int ival);
// A library notice: the illegal-use report without the stop.
void msg_notice(std::string_view name, std::string_view text, int ival);
[[noreturn]] void MSGSYS(std::string_view name);
void MSGOUT(int icode, int imode, std::string_view text);

// Field search (internal): line and column (1-based) of the next field, its width, decimals
// and type ('I', 'F', 'E', 'G', or ' ' when there is none).
void FINDLC(int& il, int& ic, int& nlen, int& ndec, char& type);
void MSGICK(int flag);

// The library identification texts.
struct LibraryId {
  std::string id, text, version, note1, note2, date;
};
LibraryId VRMSGL();

}  // namespace drevel
