// Precondition checks of the typed arrays, sorting and hashing code.
//
// The debug build (QL_DEBUG_ASSERTS) reports a broken precondition with the source file, the
// line and the expression text in parentheses, e.g. "(m_iNumItems < m_iNumAllocated)", and
// then goes on; the release build compiles the checks out. Tests of the debug build read the
// reports back through QLContractLastText / QLContractCount.
#pragma once

namespace qlcontract {
// Records and prints one report; never stops the process.
void report(const char* pszFile, int iLine, const char* pszExpr);
// Number of reports since start (or the last reset) and the text of the last one.
int count();
const char* last_text();
void reset();
}  // namespace qlcontract

#if defined(QL_DEBUG_ASSERTS) && QL_DEBUG_ASSERTS
#define QL_CHECK(expr) \
  ((expr) ? (void)0 : ::qlcontract::report(__FILE__, __LINE__, "(" #expr ")"))
#else
#define QL_CHECK(expr) ((void)0)
#endif
