// Test helpers: collect the assertion reports and the console / debugger output of the writer
// foundation while a scope lives.
#pragma once

#include <string>
#include <vector>

#include "writer/foundation/qldebug.h"

class QLReportCapture {
 public:
  QLReportCapture() {
    Texts().clear();
    m_pOld = QLSetAssertHandler(&QLReportCapture::Handler);
  }
  ~QLReportCapture() { QLSetAssertHandler(m_pOld); }
  static std::vector<std::string>& Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  bool Has(const std::string& sText) const {
    for (const std::string& s : Texts())
      if (s.find(sText) != std::string::npos) return true;
    return false;
  }

 private:
  static void Handler(const char*, int, const char* pszText) { Texts().push_back(pszText); }
  QLAssertHandler m_pOld;
};

class QLOutputCapture {
 public:
  QLOutputCapture() {
    Console().clear();
    Debugger().clear();
    m_pOldConsole = QLSetConsoleSink(&QLOutputCapture::ToConsole);
    m_pOldDebugger = QLSetDebuggerSink(&QLOutputCapture::ToDebugger);
  }
  ~QLOutputCapture() {
    QLSetConsoleSink(m_pOldConsole);
    QLSetDebuggerSink(m_pOldDebugger);
  }
  static std::string& Console() {
    static std::string s;
    return s;
  }
  static std::string& Debugger() {
    static std::string s;
    return s;
  }

 private:
  static void ToConsole(const char* p, int n) { Console().append(p, static_cast<size_t>(n)); }
  static void ToDebugger(const char* p, int n) { Debugger().append(p, static_cast<size_t>(n)); }
  QLTextSink m_pOldConsole;
  QLTextSink m_pOldDebugger;
};
