/*
 * Sends diagnostic text to replaceable function pointers and to two files. A failed assertion goes
 * to the current handler. A message is composed once and then handed to the console, the debugger
 * and the log file as the switches allow. The trace calls format their text first and all end in
 * QLWriteTraceText, which serves the console and the trace file, while the calls around it send
 * the debugger its own copy. Handler, sinks, switches, file names and the first-trace flag are
 * process-wide, so a change affects every later caller.
 */
#include "writer/foundation/qldebug.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "writer/foundation/qlpath.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qltime.h"

namespace {

void default_assert_handler(const char* pszFile, int iLine, const char* pszText) {
  std::fprintf(stderr, "%s(%d) : Assertion failed: %s\n", pszFile ? pszFile : "", iLine,
               pszText ? pszText : "");
}

void write_stderr(const char* pText, int iLength) {
  // A negative length would turn into a huge size_t in the cast.
  if (iLength > 0) std::fwrite(pText, 1, static_cast<size_t>(iLength), stderr);
}

// These pointers are never null: the setters put the default in place of null, so calls need no
// check.
QLAssertHandler g_pAssertHandler = default_assert_handler;
QLTextSink g_pConsoleSink = write_stderr;
QLTextSink g_pDebuggerSink = write_stderr;
bool g_bFirstTrace = true;

// The two file names, made on first use and never destroyed, so that a trace from another
// object's static destructor still finds them.
QLString& message_log_name() {
  static QLString* s = new QLString("TessraAPI.txt");
  return *s;
}
QLString& trace_file_name() {
  static QLString* s = new QLString("APItrace.txt");
  return *s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Assertion reports

QLAssertHandler QLSetAssertHandler(QLAssertHandler pHandler) {
  QLAssertHandler pOld = g_pAssertHandler;
  g_pAssertHandler = pHandler ? pHandler : default_assert_handler;
  return pOld;
}

void QLAssertFailed(const char* pszFile, int iLine, const char* pszText) {
  g_pAssertHandler(pszFile, iLine, pszText);
}

bool QLAssertPointer(const void* p, const char* pszFile, int iLine, const char* pszText) {
  if (p) return true;
  QLAssertFailed(pszFile, iLine, pszText);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Sinks

QLTextSink QLSetConsoleSink(QLTextSink pSink) {
  QLTextSink pOld = g_pConsoleSink;
  g_pConsoleSink = pSink ? pSink : write_stderr;
  return pOld;
}

QLTextSink QLSetDebuggerSink(QLTextSink pSink) {
  QLTextSink pOld = g_pDebuggerSink;
  g_pDebuggerSink = pSink ? pSink : write_stderr;
  return pOld;
}

void QLDebuggerOutput(const QLString& sText) {
#if QL_DEBUG_ASSERTS
  g_pDebuggerSink(~sText, sText.Length());
#else
  (void)sText;
#endif
}

// ---------------------------------------------------------------------------------------------
// Message display

QLMessageSwitches& QLGetMessageSwitches() {
  static QLMessageSwitches switches;
  return switches;
}

void QLSetMessageLogFileName(const QLString& sFileName) { message_log_name() = sFileName; }
QLString QLGetMessageLogFileName() { return message_log_name(); }
// Only a first trace creates the file with its header; a name set later has its lines appended
// without one.
void QLSetTraceFileName(const QLString& sFileName) { trace_file_name() = sFileName; }
QLString QLGetTraceFileName() { return trace_file_name(); }

void QLWriteToConsole(const QLString& sText) {
  // The console of this platform is the process's standard error, always there.
  g_pConsoleSink(~sText, sText.Length());
}

namespace {
// The default sinks both write to standard error, so the debug build shows this text twice there.
void console_text(const QLString& sText) {
  QLString sLine = sText + "\n";
  QLWriteToConsole(sLine);
  QLDebuggerOutput(sLine);
}
}  // namespace

void QLDebugConsolePrintf(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLString sText = QLString::FormattedV(pszFormat, args);
  va_end(args);
  console_text(sText);
}

void QLShowMessage(const QLString& sTitle, const QLString& sMessage) {
  const QLMessageSwitches& sw = QLGetMessageSwitches();
  if (!sw.bMessages || (!sw.bConsole && !sw.bLogFile)) return;
  QLString sEntry("\n");
  sEntry += QLString(std::string(79, '-').c_str());
  sEntry += "\n";
  // Title and message go in as arguments, so a '%' in them is printed as it stands.
  sEntry += QLString::Formatted("!!!%s  message : \n%s\n\n", ~sTitle, ~sMessage);
  // console_text adds one more newline, which the log entry does not get.
  if (sw.bConsole) console_text(sEntry);
  if (sw.bLogFile) {
    const QLString& sName = message_log_name();
    // A blank name turns the log off even when its switch is on.
    if (sName.IsBlank()) return;
    std::FILE* pFile = std::fopen(~sName, "a");
    if (!pFile) return;  // a log that cannot be opened is skipped
    std::fseek(pFile, 0, SEEK_END);
    std::fwrite(~sEntry, 1, static_cast<size_t>(sEntry.Length()), pFile);
    std::fclose(pFile);
  }
}

// Returns false on every path, so a failing function can report and return in one statement. With
// messages switched off the arguments are not even formatted.
bool QLDebugError(const char* pszFunction, const char* pszFile, int iLine, const char* pszFormat,
                  ...) {
  if (!QLGetMessageSwitches().bMessages) return false;
  va_list args;
  va_start(args, pszFormat);
  QLString sMessage = QLString::FormattedV(pszFormat, args);
  va_end(args);
  sMessage += QLString::Formatted("\n  Function:   %s", pszFunction ? pszFunction : "");
  sMessage += QLString::Formatted("\n  File:       %s", pszFile ? pszFile : "");
  sMessage += QLString::Formatted("\n  Line:       %d", iLine);
  QLShowMessage(QLString("DEBUG ERROR"), sMessage);
  return false;
}

// ---------------------------------------------------------------------------------------------
// API trace

std::FILE* QLOpenTraceFile(const QLString& sFileName, bool bCreate) {
  if (sFileName.IsBlank()) return nullptr;
  // Appending also creates a missing file, but then without the header. The caller closes the
  // returned file.
  if (!bCreate) return std::fopen(~sFileName, "a");
  std::FILE* pFile = std::fopen(~sFileName, "w");
  if (!pFile) return nullptr;
  QLDateTime now;
  QLGetCurrentTime(&now, true);
  std::fputs("Trace file from TessraAPI\n", pFile);
  std::fputs(std::string(23, '-').c_str(), pFile);
  std::fputs("\n\n", pFile);
  std::fprintf(pFile, "File generated : %d/%d/%d %d:%d:%d.%03d\n\n", now.iYear, now.iMonth,
               now.iDay, now.iHour, now.iMinute, now.iSecond, now.iMillisecond);
  std::fputs("Trace output:\n", pFile);
  std::fputs(std::string(13, '-').c_str(), pFile);
  std::fputs("\n\n", pFile);
  return pFile;
}

void QLWriteTraceText(const QLString& sText, bool bNewLine) {
  // The flag must still be set here: the first call truncates the file and later calls append. It
  // is cleared below even if the open failed, and the console still gets the text.
  std::FILE* pFile = QLOpenTraceFile(trace_file_name(), g_bFirstTrace);
  if (g_bFirstTrace) {
#if QL_DEBUG_ASSERTS
    QLDateTime now;
    QLGetCurrentTime(&now, true);
    QLDebuggerOutput(QLString::Formatted(
        "\nTessra API Trace start. %d/%02d/%02d %02d:%02d:%02d.%03d\n", now.iYear, now.iMonth,
        now.iDay, now.iHour, now.iMinute, now.iSecond, now.iMillisecond));
    QLDebuggerOutput(QLString((std::string(55, '-') + "\n").c_str()));
#endif
    g_bFirstTrace = false;
  }
  QLWriteToConsole(sText);
  if (bNewLine) QLWriteToConsole(QLString("\n"));
  if (pFile) {
    std::fwrite(~sText, 1, static_cast<size_t>(sText.Length()), pFile);
    if (bNewLine) std::fputc('\n', pFile);
    std::fclose(pFile);  // closed after every line: a crash loses no trace line
  }
}

void QLResetTraceState() { g_bFirstTrace = true; }

// QLWriteTraceText adds its newline only for the console and the file, so the debugger copy needs
// its own.
void QLTrace(const QLString& sText) {
  QLWriteTraceText(sText, true);
  QLDebuggerOutput(sText + "\n");
}

void QLTraceV(const char* pszFormat, va_list args) { QLTrace(QLString::FormattedV(pszFormat, args)); }

// A C string passed alone lands here and is read as a format; text that may contain '%' belongs in
// the QLString overload, which writes it unchanged.
void QLTrace(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLTraceV(pszFormat, args);
  va_end(args);
}

void QLTracePrintf(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLTraceV(pszFormat, args);
  va_end(args);
}

// No channel gets a newline, so several calls can build up one line.
void QLTraceNoNewline(const QLString& sText) {
  QLWriteTraceText(sText, false);
  QLDebuggerOutput(sText);
}

void QLTraceNoNewline(const char* pszFormat, ...) {
  va_list args;
  va_start(args, pszFormat);
  QLString sText = QLString::FormattedV(pszFormat, args);
  va_end(args);
  QLTraceNoNewline(sText);
}

void QLTraceAt(const QLString& sFile, int iLine, const QLString& sText) {
  const QLString sName = QLFileNameFromPath(sFile, true);
  // The console and the file get the name from QLFileNameFromPath with the line number padded to
  // five columns; the debugger gets the path as given.
  QLWriteTraceText(QLString::Formatted("%s: %5d  %s", ~sName, iLine, ~sText), true);
  QLDebuggerOutput(QLString::Formatted("%s(%d) : %s\n", ~sFile, iLine, ~sText));
}
