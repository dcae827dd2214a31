/*
 * Walks a directory for names that match a wildcard pattern, and keeps a bounded list of recent
 * file names, newest first. A search lives in one open directory handle: FindFirst opens it,
 * FindNext reads on from the last match, and Close or the destructor gives it back. The recent
 * list sits in two parallel arrays, so an insertion or removal in one must be repeated in the
 * other at the same index. File names are compared without regard to case.
 */
#include "writer/geometry/qlrecentfiles.h"

#include <dirent.h>
#include <fnmatch.h>

#include "writer/foundation/qldebug.h"
#include "writer/geometry/qlfile.h"

QLFileFind::QLFileFind() : m_pDir(nullptr) {}

QLFileFind::~QLFileFind() { Close(); }

QLString QLFileFind::FindFirst(const char* szPattern) {
  QLASSERT(szPattern);
  if (!szPattern) return QLString("");
  const QLString sPattern(szPattern);
  const QLString sFolder = QLFile::DirectoryFromPath(sPattern, true);
  Close();  // a search still open would be lost
  m_sNamePattern = ~QLFile::FileNameFromPath(sPattern, true);
  // A pattern without a folder searches the current directory. If opendir fails, the handle is
  // null and FindNext returns "".
  m_pDir = ::opendir(sFolder.IsEmpty() ? "." : ~sFolder);
  return FindNext();
}

QLString QLFileFind::FindNext() {
  if (!m_pDir || m_sNamePattern.empty()) return QLString("");
  while (struct dirent* pEntry = ::readdir(m_pDir)) {
    const std::string sName(pEntry->d_name);
    // With flags 0, fnmatch lets * match a leading dot, so these two entries have to be skipped by
    // hand. Other dot names can still match.
    if (sName == "." || sName == "..") continue;
    if (::fnmatch(m_sNamePattern.c_str(), sName.c_str(), 0) == 0) return QLString(sName.c_str());
  }
  return QLString("");
}

bool QLFileFind::Close() {
  if (m_pDir) ::closedir(m_pDir);
  m_pDir = nullptr;
  return true;
}

// ---------------------------------------------------------------------------------------------
QLRecentFileList::QLRecentFileList(int iMaxNumEntries, int iMaxDisplayNameLength)
    : m_iMaxNumEntries(iMaxNumEntries), m_iMaxDisplayNameLength(iMaxDisplayNameLength) {
  QLASSERT(iMaxNumEntries > 0);
  QLASSERT(iMaxDisplayNameLength > 0);
  if (m_iMaxNumEntries < 1) m_iMaxNumEntries = 1;
  if (m_iMaxDisplayNameLength < 1) m_iMaxDisplayNameLength = 1;
}

QLRecentFileList::~QLRecentFileList() {}

void QLRecentFileList::remove_from(int iIndex) {
  const int n = m_asFiles.GetNumItems();
  if (iIndex < 0 || iIndex >= n) return;
  m_asFiles.Remove(iIndex, n - iIndex);
  m_aiInts.Remove(iIndex, n - iIndex);
}

// With a limit of 3 and the entries a, b, c, adding B first drops b and gives B, a, c. Adding d
// then gives d, B, a.
void QLRecentFileList::AddFile(const QLString& sFileName) {
  for (int i = 0; i < m_asFiles.GetNumItems(); ++i) {
    if (m_asFiles[i].CompareNoCase(sFileName) == 0) {
      m_asFiles.Remove(i, 1);
      m_aiInts.Remove(i, 1);
      break;
    }
  }
  if (!m_asFiles.Insert(0, sFileName)) return;
  // If the second array cannot take its entry, the name is removed again so that both arrays keep
  // the same length.
  if (!m_aiInts.Insert(0, 2147483647)) {
    m_asFiles.Remove(0, 1);
    return;
  }
  if (m_asFiles.GetNumItems() > m_iMaxNumEntries) remove_from(m_iMaxNumEntries);
}

void QLRecentFileList::RemoveFile(const QLString& sFileName) {
  // Going from the end, a removal shifts only entries that were already visited.
  for (int i = m_asFiles.GetNumItems() - 1; i >= 0; --i) {
    if (m_asFiles[i].CompareNoCase(sFileName) == 0) {
      m_asFiles.Remove(i, 1);
      m_aiInts.Remove(i, 1);
    }
  }
}

void QLRecentFileList::RemoveFile(int iIndex) {
  QLASSERT(iIndex >= 0 && iIndex < m_asFiles.GetNumItems());
  if (iIndex < 0 || iIndex >= m_asFiles.GetNumItems()) return;
  m_asFiles.Remove(iIndex, 1);
  m_aiInts.Remove(iIndex, 1);
}

void QLRecentFileList::SetMaxNumEntries(int iMaxNumEntries) {
  QLASSERT(iMaxNumEntries > 0);
  if (iMaxNumEntries < 1) return;
  m_iMaxNumEntries = iMaxNumEntries;
  if (m_asFiles.GetNumItems() > m_iMaxNumEntries) remove_from(m_iMaxNumEntries);
}

void QLRecentFileList::SetMaxDisplayNameLength(int iMaxDisplayNameLength) {
  QLASSERT(iMaxDisplayNameLength > 0);
  if (iMaxDisplayNameLength > 0) m_iMaxDisplayNameLength = iMaxDisplayNameLength;
}

// The reference points into the list, so it holds only until the list changes.
const QLString& QLRecentFileList::GetFile(int iIndex) const {
  QLASSERT_TEXT(iIndex >= 0 && iIndex < m_asFiles.GetNumItems(),
                "(iIndex >= 0 && iIndex < m_aisFiles.GetNumItems())");
  return m_asFiles[iIndex];
}

QLString QLRecentFileList::GetMostRecentFile() const {
  return m_asFiles.GetNumItems() > 0 ? m_asFiles[0] : QLString("");
}

QLString QLRecentFileList::GetMostRecentDirectory(bool bWithTrailingSeparator) const {
  if (m_asFiles.GetNumItems() < 1) return QLString("");
  return QLFile::DirectoryFromPath(m_asFiles[0], bWithTrailingSeparator);
}

bool QLRecentFileList::CheckFile(int iIndex, bool bRemoveIfMissing) {
  if (iIndex < 0 || iIndex >= m_asFiles.GetNumItems()) return false;
  if (QLFile::Access(~m_asFiles[iIndex], 0)) return true;
  // Later entries move down by one index here, so a loop that removes missing files should run
  // from the end.
  if (bRemoveIfMissing) RemoveFile(iIndex);
  return false;
}

QLString QLRecentFileList::GetDisplayName(int iIndex, const QLString& sCurrentDir) const {
  return QLFile::MakeDisplayName(GetFile(iIndex), sCurrentDir, m_iMaxDisplayNameLength);
}

void QLRecentFileList::GetDisplayNames(QLStringArray* pasDisplayNames,
                                       const QLString& sCurrentDir) const {
  QLASSERT(pasDisplayNames);
  if (!pasDisplayNames) return;
  pasDisplayNames->Free();
  for (int i = 0; i < m_asFiles.GetNumItems(); ++i)
    pasDisplayNames->Append(GetDisplayName(i, sCurrentDir));
}
