// Path names, the current directory and file tests of QLFile.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qlpath.h"
#include "writer/geometry/qlfile.h"

namespace {

bool starts_network(const QLString& s) { return s.Length() >= 2 && QLIsPathSeparator(s[0]) && QLIsPathSeparator(s[1]); }

std::string current_dir() {
  std::vector<char> buf(256);
  for (;;) {
    if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
    if (errno != ERANGE) return std::string();
    buf.resize(buf.size() * 2);
  }
}

// Components of a path split on both separators (empty components kept).
std::vector<std::string> split_path(const std::string& s) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (QLIsPathSeparator(c))
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
bool QLFile::MakeFullPath(const QLString& sFileName, QLString* psFileNameWithPath) {
  QLASSERT(psFileNameWithPath);
  if (sFileName.IsEmpty() || !psFileNameWithPath) return false;
  std::string sIn(~sFileName);
  if (!QLIsPathSeparator(sIn[0])) {
    // A working folder that cannot be named (removed) gives no full path, never one at "/".
    const std::string cwd = current_dir();
    if (cwd.empty() || cwd[0] != '/') return false;
    sIn = cwd + "/" + sIn;
  }
  std::vector<std::string> out;
  for (const std::string& part : split_path(sIn)) {
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(part);
  }
  std::string sResult;
  for (const std::string& part : out) sResult += "/" + part;
  if (sResult.empty()) sResult = "/";
  const char cLast = sIn.back();
  if (QLIsPathSeparator(cLast) && sResult != "/") sResult += "/";
  *psFileNameWithPath = sResult.c_str();
  return true;
}

QLString QLFile::DirectoryFromPath(const QLString& sPath, bool bWithTrailingSeparator) {
  const int iPos = QLLastPathSeparator(sPath);
  if (iPos == 1 && QLIsPathSeparator(sPath[0])) return QLString();
  if (iPos < 0) return QLString("");
  QLString sDir = sPath.SubString(0, (bWithTrailingSeparator || iPos == 0) ? iPos : iPos - 1);
  sDir.Remove('"');
  return sDir;
}

QLString QLFile::FileNameFromPath(const QLString& sPath, bool bKeepExtension) {
  return QLFileNameFromPath(sPath, bKeepExtension);
}

QLString QLFile::GetExtension(const QLString& sFileName) {
  if (sFileName.IsEmpty()) return QLString("");
  const QLString sName = FileNameFromPath(sFileName, true);
  const int iDot = sName.Find('.', -1, false);
  if (iDot < 0) return QLString("");
  return sName.SubString(iDot, -1);
}

bool QLFile::RemoveExtension(QLString* psFileName) {
  QLASSERT(psFileName);
  if (!psFileName) return false;
  const int iDot = psFileName->Find('.', -1, false);
  if (iDot <= 0) return false;
  if (QLLastPathSeparator(*psFileName) > iDot) return false;
  psFileName->Truncate(iDot);
  return true;
}

void QLFile::ReplaceExtension(QLString* psFileName, QLString sExt) {
  QLASSERT(psFileName);
  if (!psFileName || sExt.IsBlank()) return;
  if (RemoveExtension(psFileName)) {
    if (sExt[0] != '.') *psFileName += ".";
    *psFileName += sExt;
  }
}

void QLFile::AddExtension(QLString* psFileName, QLString sExt, bool bReplaceExisting) {
  QLASSERT(psFileName);
  if (!psFileName || sExt.IsBlank()) return;
  if (sExt[0] != '.') sExt = QLString(".") + sExt;
  const QLString sCurrent = GetExtension(*psFileName);
  if (sCurrent.IsBlank()) {
    *psFileName += sExt;
  } else if (bReplaceExisting || sCurrent.CompareNoCase(sExt) == 0) {
    ReplaceExtension(psFileName, sExt);
  } else {
    *psFileName += sExt;
  }
}

QLString QLFile::QuoteFileName(QLString sFileName) {
  sFileName.Remove('"');
  sFileName.Trim();
  return QLString("\"") + sFileName + "\"";
}

QLString QLFile::CombinePath(const QLString& sPath, const QLString& sFileName) {
  // An empty folder gives the name alone (a "/" in front would make it absolute).
  if (sPath.IsEmpty()) return sFileName;
  QLString s(sPath);
  if (!QLIsPathSeparator(s[s.Length() - 1])) s += "/";
  s += sFileName;
  return s;
}

QLString QLFile::GetPathSeparator() { return QLString("/"); }

QLString QLFile::ToBackslashes(const QLString& sPath) {
  QLString s(sPath);
  s.Replace('/', '\\');
  return s;
}

bool QLFile::IsSamePath(QLString sPath1, QLString sPath2) {
  sPath1.Trim();
  sPath2.Trim();
  sPath1.Replace('/', '\\');
  sPath2.Replace('/', '\\');
  return sPath1.CompareNoCase(sPath2) == 0;
}

bool QLFile::IsRelativePath(const QLString& sPathName) {
  QLASSERT(sPathName.Length() > 0);
  if (sPathName.IsEmpty()) return true;
  const char c0 = sPathName[0];
  const bool bDrive = sPathName.Length() > 1 && ((c0 >= 'A' && c0 <= 'Z') || (c0 >= 'a' && c0 <= 'z')) &&
                      sPathName[1] == ':';
  return !QLIsPathSeparator(sPathName[bDrive ? 2 : 0]);
}

QLString QLFile::MakeRelativePath(const QLString& sPath, const QLString& sBasePath) {
  if (sPath.IsEmpty() || sBasePath.IsEmpty() || IsRelativePath(sPath) ||
      IsRelativePath(sBasePath))
    return sPath;
  const std::string p(~sPath), b(~sBasePath);
  // Names on this platform differ by case: the shared part is compared exactly.
  size_t n = 0;
  while (n < p.size() && n < b.size() && (p[n] == b[n] || (QLIsPathSeparator(p[n]) && QLIsPathSeparator(b[n])))) ++n;
  if (n < 2) return sPath;
  size_t iPos = n;
  if (iPos < p.size() && QLIsPathSeparator(p[iPos])) ++iPos;
  if (iPos >= p.size()) return sPath;
  // The common folder ends at the last separator that both names share.
  size_t iCommon = std::string::npos;
  for (size_t i = 0; i < n; ++i)
    if (QLIsPathSeparator(p[i])) iCommon = i;
  if (n < p.size() && n < b.size() && QLIsPathSeparator(p[n]) && QLIsPathSeparator(b[n])) iCommon = n;
  if (iCommon == std::string::npos) return sPath;
  std::string sResult;
  for (size_t i = iCommon + 1; i < b.size(); ++i)
    if (QLIsPathSeparator(b[i])) sResult += "../";
  sResult += p.substr(iCommon + 1);
  return QLString(sResult.c_str());
}

QLString QLFile::MakeAbsolutePath(const QLString& sRelativePath, const QLString& sBasePath) {
  if (sRelativePath.IsEmpty() || sBasePath.IsEmpty() || !IsRelativePath(sRelativePath) ||
      IsRelativePath(sBasePath))
    return sRelativePath;
  // Only the leading "../" (or "..\") steps climb; a ".." further in stays part of the name.
  std::string sRest(~sRelativePath);
  int iLevels = 0;
  while (sRest.size() >= 3 && sRest[0] == '.' && sRest[1] == '.' && QLIsPathSeparator(sRest[2])) {
    sRest.erase(0, 3);
    ++iLevels;
  }
  QLString sFolder = DirectoryFromPath(sBasePath, false);
  for (int i = 0; i < iLevels; ++i) {
    const int iPos = QLLastPathSeparator(sFolder);
    if (iPos >= 0) sFolder.Truncate(iPos);
  }
  return sFolder + "/" + sRest.c_str();
}

QLString QLFile::GetAbsoluteDirectory(const char* szFileName) {
  if (!szFileName) return QLString("");
  QLString sFolder = DirectoryFromPath(QLString(szFileName), false);
  sFolder.Remove('"');
  sFolder.Trim();
  if (sFolder.IsEmpty()) return QLString(current_dir().c_str());
  QLString sFull;
  if (MakeFullPath(sFolder, &sFull)) return sFull;
  return QLString(current_dir().c_str()) + "/" + sFolder;
}

QLString QLFile::MakeDisplayName(const QLString& sFileName, const QLString& sCurrentDir,
                                 int iMaxLength) {
  if (sFileName.IsBlank()) return QLString("");
  QLString sInFile(sFileName);
  QLString sFilePath = DirectoryFromPath(sInFile, true);
  const QLString sBaseName = FileNameFromPath(sInFile, true);
  if (!sCurrentDir.IsEmpty() && !sFilePath.IsEmpty() &&
      !QLIsPathSeparator(sCurrentDir[sCurrentDir.Length() - 1]))
    sFilePath.Truncate(sFilePath.Length() - 1);
  if (sFilePath == sCurrentDir) return sBaseName;
  if (sInFile.Length() < iMaxLength) return sInFile;
  if (sBaseName.Length() >= iMaxLength) return sBaseName;

  std::string sIn(~sInFile);
  std::string sVolumeName;
  if (starts_network(sInFile)) {
    sIn.erase(0, 2);
    sVolumeName = "//";
  }
  const std::vector<std::string> parts = split_path(sIn);
  sVolumeName += parts[0] + "/" + (parts.size() > 1 ? parts[1] : std::string());
  std::string sNextToken = parts.size() > 2 ? parts[2] : std::string();
  if (sNextToken.empty()) return sBaseName;
  std::string sDisplayName = sVolumeName + "/.../" + ~sBaseName;
  if (static_cast<int>(sDisplayName.size()) >= iMaxLength) return QLString(sDisplayName.c_str());
  sDisplayName = sVolumeName + "/.../";
  // The folders from the third component on, without the file name.
  std::vector<std::string> rest(parts.begin() + 2, parts.end());
  if (!rest.empty()) rest.pop_back();
  sNextToken = rest.empty() ? std::string() : rest.back();
  std::string sAddDirs;
  const int iBase = sBaseName.Length();
  while (static_cast<int>(sDisplayName.size() + sAddDirs.size() + sNextToken.size()) + iBase <
             iMaxLength &&
         !sNextToken.empty()) {
    sAddDirs = sNextToken + "/" + sAddDirs;
    rest.pop_back();
    sNextToken = rest.empty() ? std::string() : rest.back();
  }
  return QLString((sDisplayName + sAddDirs + ~sBaseName).c_str());
}

// ---------------------------------------------------------------------------------------------
bool QLFile::SetCurrentDir(const QLString& sPath, QLString* psNewPath) {
  const bool bOk = !sPath.IsEmpty() && ::chdir(~sPath) == 0;
  if (psNewPath) GetCurrentDir(psNewPath);
  return bOk;
}

bool QLFile::GetCurrentDir(QLString* psPath) {
  QLASSERT(psPath);
  if (!psPath) return false;
  const std::string s = current_dir();
  if (s.empty()) return false;
  *psPath = s.c_str();
  return true;
}

void QLFile::SetCurrentDirFromFile(const char* szFileName) {
  if (!szFileName) return;
  const QLString sName(szFileName);
  const int iPos = QLLastPathSeparator(sName);
  if (iPos < 0) return;
  const QLString sFolder = sName.SubString(0, iPos);
  if (::chdir(~sFolder) != 0) return;
}

bool QLFile::Access(const char* szFileName, int iAccess) {
  QLASSERT(szFileName);
  if (!szFileName) return false;
  int iMode;
  switch (iAccess) {
    case 0: iMode = R_OK; break;
    case 1: iMode = W_OK; break;
    case 2: iMode = R_OK | W_OK; break;
    case 3: iMode = F_OK; break;
    default: return false;
  }
  return ::access(szFileName, iMode) == 0;
}

bool QLFile::FileExists(const char* szFileName, int iAccess) {
  QLASSERT(szFileName);
  if (!szFileName) return false;
  if (Access(szFileName, 3)) return iAccess == 3 ? true : Access(szFileName, iAccess);
  if (iAccess != 1) return false;
  // Could it be created?
  QLString sFolder = DirectoryFromPath(QLString(szFileName), true);
  if (sFolder.IsBlank()) sFolder = ".";
  if (starts_network(sFolder)) return Access(~sFolder, 3);
  return Access(~sFolder, 1);
}

QLint64 QLFile::GetModificationTime(const QLString& sFileName) {
  struct stat st;
  if (sFileName.IsEmpty() || ::stat(~sFileName, &st) != 0) return 0;
  return static_cast<QLint64>(st.st_mtime);
}

void QLFile::DeleteFiles(const QLString& sFilePattern) {
  if (sFilePattern.IsBlank()) return;
  const QLString sFolder = DirectoryFromPath(sFilePattern, true);
  const QLString sPattern = FileNameFromPath(sFilePattern, true);
  if (sPattern.IsEmpty()) return;
  DIR* pDir = ::opendir(sFolder.IsEmpty() ? "." : ~sFolder);
  if (!pDir) return;
  std::vector<std::string> victims;
  while (struct dirent* pEntry = ::readdir(pDir)) {
    const char* pszName = pEntry->d_name;
    if (std::string(pszName) == "." || std::string(pszName) == "..") continue;
    if (::fnmatch(~sPattern, pszName, 0) != 0) continue;
    victims.push_back(std::string(~sFolder) + pszName);
  }
  ::closedir(pDir);
  for (const std::string& sPath : victims) {
    struct stat st;
    // Regular files (and links) only; folders are never removed.
    if (::lstat(sPath.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(sPath.c_str());
  }
}
