/*
 * Counts broken-precondition reports and keeps the text of the latest one in static storage, cut
 * to 255 characters; last_text() returns that buffer itself, so the next report or reset changes
 * it.
 */
#include "writer/foundation/qlcontract.h"

#include <cstdio>
#include <cstring>

namespace qlcontract {
namespace {
int g_count = 0;
char g_last[256] = "";
}  // namespace

void report(const char* pszFile, int iLine, const char* pszExpr) {
  ++g_count;
  std::snprintf(g_last, sizeof g_last, "%s", pszExpr ? pszExpr : "");
  std::fprintf(stderr, "Quillmark debug check failed: %s\n  File: %s\n  Line: %d\n", g_last,
               pszFile ? pszFile : "", iLine);
}

int count() { return g_count; }
const char* last_text() { return g_last; }
void reset() {
  g_count = 0;
  g_last[0] = '\0';
}
}  // namespace qlcontract
