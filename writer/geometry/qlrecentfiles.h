// QLRecentFileList: a most-recently-used list of file names with shortened display names;
// QLFileFind: a directory search by a name pattern. In memory only: nothing is loaded or saved.
#pragma once

#include <string>

#include "writer/foundation/qlintarray.h"
#include "writer/foundation/qlstring.h"
#include "writer/foundation/qlstringarray.h"

struct __dirstream;

class QLFileFind {
 public:
  QLFileFind();
  ~QLFileFind();
  // The pattern's folder is taken literally; wildcards (* ? [..]) apply to the last component.
  // Returns the first matching name (without folder), or "" when nothing matches.
  QLString FindFirst(const char* szPattern);
  QLString FindNext();
  bool Close();

 private:
  __dirstream* m_pDir;
  std::string m_sNamePattern;
};

class QLRecentFileList {
 public:
  QLRecentFileList(int iMaxNumEntries, int iMaxDisplayNameLength);
  virtual ~QLRecentFileList();
  virtual void AddFile(const QLString& sFileName);
  virtual void RemoveFile(const QLString& sFileName);
  virtual void RemoveFile(int iIndex);

  void SetMaxNumEntries(int iMaxNumEntries);
  void SetMaxDisplayNameLength(int iMaxDisplayNameLength);
  int GetNumFiles() const { return m_asFiles.GetNumItems(); }
  const QLString& GetFile(int iIndex) const;
  QLString GetMostRecentFile() const;
  QLString GetMostRecentDirectory(bool bWithTrailingSeparator) const;
  bool CheckFile(int iIndex, bool bRemoveIfMissing);
  QLString GetDisplayName(int iIndex, const QLString& sCurrentDir) const;
  void GetDisplayNames(QLStringArray* pasDisplayNames, const QLString& sCurrentDir) const;

 private:
  void remove_from(int iIndex);

  // The entries, most recent first: an int (2147483647 for every added file) and a name.
  QLIntArray m_aiInts;
  QLStringArray m_asFiles;
  int m_iMaxNumEntries;
  int m_iMaxDisplayNameLength;
};
