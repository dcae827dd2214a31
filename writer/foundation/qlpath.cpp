/*
 * Cuts the file name out of a path by finding the last separator, then trimming quotes and, on
 * request, the extension.
 */
#include "writer/foundation/qlpath.h"

int QLLastPathSeparator(const QLString& sPath) {
  const char* p = ~sPath;
  int iPos = -1;
  for (int i = 0; p[i]; ++i)
    if (QLIsPathSeparator(p[i])) iPos = i;
  return iPos;
}

QLString QLFileNameFromPath(const QLString& sPath, bool bKeepExtension) {
  const int iPos = QLLastPathSeparator(sPath);
  if (iPos == 1 && QLIsPathSeparator(sPath[0])) return QLString();
  QLString sName(sPath);
  if (iPos >= 0) {
    sName = (iPos + 1 < sPath.Length()) ? sPath.SubString(iPos + 1, -1) : QLString("");
    sName.Remove('"');
  }
  if (!bKeepExtension) {
    const int iDot = sName.Find('.', -1, false);
    // A leading dot is no extension: ".profile" stays whole, while "a.tar.gz" becomes "a.tar".
    if (iDot > 0) sName.Truncate(iDot);
  }
  return sName;
}
