// Debug assertions and the writer library's diagnostic channels: the message display, the
// console writer and the API trace file.
#pragma once

#include <cstdarg>
#include <cstdio>

#ifndef QL_DEBUG_ASSERTS
#define QL_DEBUG_ASSERTS 0
#endif

class QLString;
class QLObject;

// ---------------------------------------------------------------------------------------------
// Assertion reports. The debug build (QL_DEBUG_ASSERTS=1) reports a broken precondition with the
// source file, the line and the expression text in parentheses, then carries on. The default
// handler prints the report on standard error; tests install their own to read it.
typedef void (*QLAssertHandler)(const char* pszFile, int iLine, const char* pszText);

// Installs a handler (null restores the default); returns the handler that was active.
QLAssertHandler QLSetAssertHandler(QLAssertHandler pHandler);
void QLAssertFailed(const char* pszFile, int iLine, const char* pszText);
// Reports pszText when p is null; true when p is not null. Out of line, so that a check of
// `this` is not folded away by the compiler.
bool QLAssertPointer(const void* p, const char* pszFile, int iLine, const char* pszText);

#if QL_DEBUG_ASSERTS
// Reported in the debug build only; the release build drops the check.
#define QLASSERT(expr) ((expr) ? (void)0 : QLAssertFailed(__FILE__, __LINE__, "(" #expr ")"))
// Evaluated in both builds, reported in the debug build: guards that keep writes inside their
// storage stay in the release build.
#define QLCHECK(expr) \
  ((expr) ? true : (QLAssertFailed(__FILE__, __LINE__, "(" #expr ")"), false))
#define QLASSERT_THIS() ((void)QLAssertPointer(this, __FILE__, __LINE__, "(this)"))
// The same as QLASSERT with the report text given (where the expression is spelled differently).
#define QLASSERT_TEXT(expr, text) ((expr) ? (void)0 : QLAssertFailed(__FILE__, __LINE__, text))
#else
#define QLASSERT(expr) ((void)0)
#define QLCHECK(expr) (static_cast<bool>(expr))
#define QLASSERT_THIS() ((void)0)
#define QLASSERT_TEXT(expr, text) ((void)0)
#endif

// Object check of the debug build: null pointer, validity word, then the object's AssertValid.
void QLAssertValidObject(const QLObject* pObject, const QLString& sFile, int iLine);
#if QL_DEBUG_ASSERTS
#define QLASSERT_VALID(pObj) QLAssertValidObject((pObj), QLString(__FILE__), __LINE__)
#else
#define QLASSERT_VALID(pObj) ((void)0)
#endif

// ---------------------------------------------------------------------------------------------
// Output sinks. The console and the debugger output of this platform are standard error; a test
// may route either elsewhere. A sink receives iLength bytes (not NUL-terminated).
typedef void (*QLTextSink)(const char* pText, int iLength);
QLTextSink QLSetConsoleSink(QLTextSink pSink);   // null restores standard error
QLTextSink QLSetDebuggerSink(QLTextSink pSink);  // null restores standard error

// Debugger output (debug build only; the release build sends nothing there).
void QLDebuggerOutput(const QLString& sText);

// ---------------------------------------------------------------------------------------------
// Message display and its switches (build settings; the library never changes them itself).
struct QLMessageSwitches {
  bool bMessages = true;  // QLShowMessage and QLDebugError do nothing when false
  bool bConsole = true;   // QLShowMessage echoes to the console writer
  bool bLogFile = false;  // QLShowMessage appends to the message log file
};
QLMessageSwitches& QLGetMessageSwitches();

void QLShowMessage(const QLString& sTitle, const QLString& sMessage);
bool QLDebugError(const char* pszFunction, const char* pszFile, int iLine, const char* pszFormat,
                  ...) __attribute__((format(printf, 4, 5)));

void QLSetMessageLogFileName(const QLString& sFileName);
QLString QLGetMessageLogFileName();
void QLSetTraceFileName(const QLString& sFileName);
QLString QLGetTraceFileName();

void QLWriteToConsole(const QLString& sText);
void QLDebugConsolePrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

void QLTrace(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void QLTrace(const QLString& sText);
void QLTraceV(const char* pszFormat, va_list args);
void QLTracePrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void QLTraceNoNewline(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
void QLTraceNoNewline(const QLString& sText);
void QLTraceAt(const QLString& sFile, int iLine, const QLString& sText);
void QLWriteTraceText(const QLString& sText, bool bNewLine);
// Opens the trace file: null for a blank name; bCreate truncates it and writes the header.
std::FILE* QLOpenTraceFile(const QLString& sFileName, bool bCreate);

// The first trace of a process creates the trace file; tests start a fresh "process" with this.
void QLResetTraceState();
