// The Fortran-callable routines in the debug build: a missing address is reported with the
// source name "QLMAPIFortran" and the checked addresses, and the call is refused; a handle or
// identifier of value 0 is present and passes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writer/api/qlma_c.h"
#include "writer/api/qlmf.h"
#include "writer/foundation/qldebug.h"

namespace {

std::vector<std::string> g_qlmf_debug_reports;
void qlmf_debug_collect(const char* pszFile, int, const char* pszText) { g_qlmf_debug_reports.push_back(std::string(pszFile) + " " + pszText); }

TEST(QlmfDebugBuild, MissingAddressesAreReported) {
  g_qlmf_debug_reports.clear();
  const QLAssertHandler pOld = QLSetAssertHandler(qlmf_debug_collect);
  const int iFile = QLMAFile_Create(), iZero = 0;
  EXPECT_EQ(QLMFFILECREATEFILE(&iFile, &iZero, nullptr, "x.qlm", 5), QLMAERR_INVALID_PARAMETERS);
  const int iBlockID = 0;
  const int h = QLMFDIRECTIONSBLOCKCREATE(&iBlockID);
  const float f = 0;
  QLMFDIRECTIONSBLOCKSETDIRECTION(&h, &f, &f, &f);
  const int iNameLength = 4;
  QLMFELEMBLOCKSETPARTNAME(nullptr, "Wall", &iNameLength);
  QLMFDIRECTIONSBLOCKDELETE(&h);
  QLMFFILEDELETE(&iFile);
  QLSetAssertHandler(pOld);
  EXPECT_EQ(g_qlmf_debug_reports, (std::vector<std::string>{
                           "QLMAPIFortran (piFile && piBinary && piCompressed && szFilename)",
                           "QLMAPIFortran (piElementBlock && pszPartName && piNameLength)",
                       }));
}

}  // namespace
