// Path texts below the file classes: the separators ("/" and "\"), the last of them, and the
// file name part of a path, which the trace lines show and QLFile's path helpers
// (writer/geometry/qlfile.h) build on.
#pragma once

#include "writer/foundation/qlstring.h"

inline bool QLIsPathSeparator(char c) { return c == '/' || c == '\\'; }
// Position of the last separator of the path, -1 when there is none.
int QLLastPathSeparator(const QLString& sPath);
// The part after the last separator (the whole path without one), its double quotes removed;
// without the extension (cut at the last "." unless that is the first character) when
// bKeepExtension is false. A path whose last separator is its second character, the first
// being one too, gives a null string. QLFile::FileNameFromPath.
QLString QLFileNameFromPath(const QLString& sPath, bool bKeepExtension);
