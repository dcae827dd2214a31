// Path helpers (both separators read, "/" written), current directory, file tests, pattern
// deletion and search, and the recent-file list with its display names.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.h"
#include "writer/geometry/qlfile.h"
#include "writer/geometry/qlrecentfiles.h"

using testsupport::TempDir;
using testsupport::write_file;

namespace {
// A null string is shown as "<null>" so that the tables can tell it from an empty one.
std::string s(const QLString& q) { return q.IsNull() ? std::string("<null>") : std::string(~q); }
}  // namespace

TEST(QLPathNames, DirectoryFileNameExtension) {
  struct Case {
    const char* pszPath;
    const char* pszDirWith;
    const char* pszDirWithout;
    const char* pszName;
    const char* pszBase;
    const char* pszExt;
  };
  // Surrounding quotes are ignored. "/x" keeps its separator in both folder forms, since "/"
  // without it would be no folder at all. A dot in a folder name starts no extension. For
  // ".profile" the whole name counts as the extension, yet the base name keeps it. "\\server" has
  // neither folder nor file name, so those results are null and not empty.
  const Case cases[] = {
      {"C:\\a\\b.txt", "C:\\a\\", "C:\\a", "b.txt", "b", ".txt"},
      {"/home/u/b.txt", "/home/u/", "/home/u", "b.txt", "b", ".txt"},
      {"b.txt", "", "", "b.txt", "b", ".txt"},
      {"\"C:\\a\\b.txt\"", "C:\\a\\", "C:\\a", "b.txt", "b", ".txt"},
      {"/x", "/", "/", "x", "x", ""},
      {"C:\\a.b\\c", "C:\\a.b\\", "C:\\a.b", "c", "c", ""},
      {"/d/.profile", "/d/", "/d", ".profile", ".profile", ".profile"},
      {"\\\\server", "<null>", "<null>", "<null>", "<null>", ""},
  };
  for (const Case& c : cases) {
    const QLString p(c.pszPath);
    EXPECT_EQ(s(QLFile::DirectoryFromPath(p, true)), c.pszDirWith) << c.pszPath;
    EXPECT_EQ(s(QLFile::DirectoryFromPath(p, false)), c.pszDirWithout) << c.pszPath;
    EXPECT_EQ(s(QLFile::FileNameFromPath(p, true)), c.pszName) << c.pszPath;
    EXPECT_EQ(s(QLFile::FileNameFromPath(p, false)), c.pszBase) << c.pszPath;
    EXPECT_EQ(s(QLFile::GetExtension(p)), c.pszExt) << c.pszPath;
  }
  QLString n("C:\\a.b\\c");
  // The only dot belongs to the folder "a.b", so there is nothing to remove: the call gives false
  // and leaves the text alone.
  EXPECT_FALSE(QLFile::RemoveExtension(&n));
  EXPECT_EQ(s(n), "C:\\a.b\\c");
  n = "/a.b/c.d";
  EXPECT_TRUE(QLFile::RemoveExtension(&n));
  EXPECT_EQ(s(n), "/a.b/c");
}

TEST(QLPathNames, Extensions) {
  struct Case {
    const char* pszName;
    const char* pszExt;
    bool bReplace;
    const char* pszResult;
  };
  // An extension that already matches apart from letter case is not added twice but takes the
  // requested spelling. A different one is kept and added to, unless bReplace is set. The leading
  // dot may be left out, and an empty extension changes nothing.
  const Case cases[] = {{"model.TXT", ".txt", false, "model.txt"},
                        {"model.txt", "dat", false, "model.txt.dat"},
                        {"model.txt", "dat", true, "model.dat"},
                        {"model", "dat", false, "model.dat"},
                        {"model", "", false, "model"}};
  for (const Case& c : cases) {
    QLString n(c.pszName);
    QLFile::AddExtension(&n, QLString(c.pszExt), c.bReplace);
    EXPECT_EQ(s(n), c.pszResult) << c.pszName << " " << c.pszExt;
  }
  QLString n("model");
  // ReplaceExtension acts only on a name that has an extension, whereas AddExtension would turn
  // "model" into "model.dat".
  QLFile::ReplaceExtension(&n, QLString("dat"));
  EXPECT_EQ(s(n), "model");
  n = "model.a";
  QLFile::ReplaceExtension(&n, QLString("dat"));
  EXPECT_EQ(s(n), "model.dat");
  // Outer blanks and existing quotes are taken off first, so the quotes are not doubled.
  EXPECT_EQ(s(QLFile::QuoteFileName(QLString(" \"a b\" "))), "\"a b\"");
  EXPECT_EQ(s(QLFile::CombinePath(QLString("/a"), QLString("b"))), "/a/b");
  EXPECT_EQ(s(QLFile::CombinePath(QLString("/a/"), QLString("b"))), "/a/b");
  // An empty folder adds no separator; "/b" would turn a relative name into an absolute one.
  EXPECT_EQ(s(QLFile::CombinePath(QLString(""), QLString("b"))), "b");
  EXPECT_EQ(s(QLFile::ToBackslashes(QLString("a/b/c"))), "a\\b\\c");
}

TEST(QLPathNames, RelativeAndAbsolute) {
  // Outer blanks, letter case and the kind of separator are all ignored in the comparison.
  EXPECT_TRUE(QLFile::IsSamePath(QLString("  C:/A/b "), QLString("c:\\a\\B")));
  struct Rel {
    const char* pszPath;
    bool bRelative;
  };
  // A leading separator is enough to make a path absolute, but a drive letter is not: "C:x" has no
  // separator after the colon and counts as relative.
  const Rel rels[] = {{"C:\\x", false}, {"\\x", false}, {"/x", false},
                      {"C:x", true},    {"x", true},    {"x/y", true}};
  for (const Rel& r : rels) EXPECT_EQ(QLFile::IsRelativePath(QLString(r.pszPath)), r.bRelative);

  struct Case {
    const char* pszPath;
    const char* pszBase;
    const char* pszResult;
  };
  // The base is a file, so its folder is the starting point. In the first row "C:\a\" is shared,
  // one "../" leaves "c", and the rest keeps its own separators. Whole folder names must match:
  // "abc" and "abd" share nothing. Another drive, nothing shared but the root "/", or a path that
  // is already relative returns the path unchanged.
  const Case relative[] = {
      {"C:\\a\\b\\file.txt", "C:\\a\\c\\base.txt", "../b\\file.txt"},
      {"C:\\abc\\f", "C:\\abd\\g", "../abc\\f"},
      {"D:\\x\\f", "C:\\x\\g", "D:\\x\\f"},
      {"rel\\f", "C:\\x\\g", "rel\\f"},
      {"/home/u/run/out/x.qlm", "/home/u/run/in.inp", "out/x.qlm"},
      {"/home/u/a/b/f", "/home/u/a/bc/g", "../b/f"},  // shares "b" only as a prefix
      {"/srv/data/f", "/home/u/g", "/srv/data/f"},
  };
  for (const Case& c : relative)
    EXPECT_EQ(s(QLFile::MakeRelativePath(QLString(c.pszPath), QLString(c.pszBase))), c.pszResult)
        << c.pszPath;
  // Each leading ".." takes one folder off the base file's folder: "C:\proj\run" becomes
  // "C:\proj", and "/data/x.qlm" follows. A base that is itself relative cannot supply a root, so
  // "x" comes back as it was.
  const Case absolute[] = {
      {"../data/x.qlm", "C:\\proj\\run\\in.txt", "C:\\proj/data/x.qlm"},
      {"..\\data\\x.qlm", "/proj/run/in.txt", "/proj/data\\x.qlm"},
      {"out/x.qlm", "/proj/run/in.txt", "/proj/run/out/x.qlm"},
      {"a/../b", "/proj/run/in.txt", "/proj/run/a/../b"},  // only leading steps climb
      {"/abs/x", "/proj/in.txt", "/abs/x"},
      {"x", "rel/in.txt", "x"},
  };
  for (const Case& c : absolute)
    EXPECT_EQ(s(QLFile::MakeAbsolutePath(QLString(c.pszPath), QLString(c.pszBase))), c.pszResult)
        << c.pszPath;
  // Round trip on this platform's names.
  const QLString sBase("/home/u/proj/run/in.inp"), sFile("/home/u/proj/data/m.qlm");
  const QLString sRel = QLFile::MakeRelativePath(sFile, sBase);
  EXPECT_EQ(s(sRel), "../data/m.qlm");
  EXPECT_EQ(s(QLFile::MakeAbsolutePath(sRel, sBase)), "/home/u/proj/data/m.qlm");
}

TEST(QLPathNames, DisplayNames) {
  const QLString sLong("C:\\projects\\shells\\run07\\results\\model.qlm");
  // The full path has 42 characters. Folders in the middle give way to "..." until the limit is
  // met: 33 characters fit into 35, but for 30 "results" has to go too, which leaves 25.
  EXPECT_EQ(s(QLFile::MakeDisplayName(sLong, QLString(""), 35)),
            "C:/projects/.../results/model.qlm");
  EXPECT_EQ(s(QLFile::MakeDisplayName(sLong, QLString(""), 30)), "C:/projects/.../model.qlm");
  // A file directly in the given folder is shown by its name alone. In the next check the folder
  // differs and the path fits, so it keeps its backslashes; shortened names are written with "/".
  EXPECT_EQ(s(QLFile::MakeDisplayName(QLString("C:\\work\\f.qlm"), QLString("C:\\work"), 260)),
            "f.qlm");
  EXPECT_EQ(s(QLFile::MakeDisplayName(QLString("C:\\work\\f.qlm"), QLString("C:\\other"), 260)),
            "C:\\work\\f.qlm");
  EXPECT_EQ(s(QLFile::MakeDisplayName(QLString("/home/u/a/b/c/d/model.qlm"), QLString("/x"), 20)),
            "/home/.../model.qlm");
  EXPECT_EQ(s(QLFile::MakeDisplayName(QLString("   "), QLString(""), 20)), "");
}

TEST(QLFileSystem, CurrentDirAccessAndTimes) {
  TempDir tmp;
  QLString sOld;
  // The current directory belongs to the whole process, so it is saved here and put back before
  // the temporary folder is removed.
  ASSERT_TRUE(QLFile::GetCurrentDir(&sOld));
  QLString sNew;
  ASSERT_TRUE(QLFile::SetCurrentDir(QLString(tmp.path().c_str()), &sNew));
  const std::string sHere(~sNew);
  // The argument names a file, and just its folder is used: x.txt need not exist, and ".." leads
  // to the parent of the temporary folder.
  QLFile::SetCurrentDirFromFile((tmp.path() + "/../x.txt").c_str());
  QLString sParent;
  QLFile::GetCurrentDir(&sParent);
  EXPECT_NE(std::string(~sParent), sHere);
  ASSERT_TRUE(QLFile::SetCurrentDir(sOld, nullptr));
  EXPECT_FALSE(QLFile::SetCurrentDir(QLString(tmp.file("missing").c_str()), nullptr));

  const std::string sFile = tmp.file("f.txt");
  write_file(sFile, "x");
  EXPECT_TRUE(QLFile::FileExists(sFile.c_str(), 3));
  EXPECT_TRUE(QLFile::FileExists(sFile.c_str(), 0));
  EXPECT_TRUE(QLFile::FileExists(tmp.file("new.txt").c_str(), 1));   // could be created
  EXPECT_FALSE(QLFile::FileExists(tmp.file("new.txt").c_str(), 0));
  // A file can be created only in a folder that exists, and "no/dir" does not.
  EXPECT_FALSE(QLFile::FileExists(tmp.file("no/dir/new.txt").c_str(), 1));
  EXPECT_FALSE(QLFile::Access(sFile.c_str(), 7));
  EXPECT_GT(QLFile::GetModificationTime(QLString(sFile.c_str())), 1000000000);
  // A missing file gives 0, which is why the check above asks for a plausibly large time and not
  // merely for success.
  EXPECT_EQ(QLFile::GetModificationTime(QLString(tmp.file("none").c_str())), 0);
  // The folder "sub" does not exist: "sub/.." is cancelled on the text, and then the file name is
  // cut off.
  QLString sAbs = QLFile::GetAbsoluteDirectory((tmp.path() + "/sub/../f.txt").c_str());
  EXPECT_EQ(std::string(~sAbs), tmp.path());
}

TEST(QLFileSystem, DeleteAndFindByPattern) {
  TempDir tmp;
  for (const char* n : {"a1.tmp", "a2.tmp", "b1.tmp", "a3.dat"}) write_file(tmp.file(n), "x");
  mkdir(tmp.file("a4.tmp").c_str(), 0755);  // a folder is never removed
  QLFileFind find;
  int iFound = 0;
  // FindFirst starts the search and FindNext continues it until an empty name comes. The names are
  // counted and not compared, because a folder is listed in no fixed order.
  for (QLString f = find.FindFirst((tmp.path() + "/a*.tmp").c_str()); !f.IsEmpty();
       f = find.FindNext())
    ++iFound;
  EXPECT_EQ(iFound, 3);  // a1, a2 and the folder a4
  find.Close();
  EXPECT_TRUE(find.FindFirst((tmp.path() + "/zz*").c_str()).IsEmpty());

  QLFile::DeleteFiles(QLString((tmp.path() + "/a*.tmp").c_str()));
  // The folder a4.tmp matches the pattern too, but of the three matches only the two plain files
  // are gone.
  EXPECT_FALSE(QLFile::FileExists(tmp.file("a1.tmp").c_str(), 3));
  EXPECT_FALSE(QLFile::FileExists(tmp.file("a2.tmp").c_str(), 3));
  EXPECT_TRUE(QLFile::FileExists(tmp.file("b1.tmp").c_str(), 3));
  EXPECT_TRUE(QLFile::FileExists(tmp.file("a3.dat").c_str(), 3));
  EXPECT_TRUE(QLFile::FileExists(tmp.file("a4.tmp").c_str(), 3));
  // A wildcard in the folder part is no pattern: nothing outside that literal folder goes.
  QLFile::DeleteFiles(QLString((tmp.path() + "/*/b1.tmp").c_str()));
  EXPECT_TRUE(QLFile::FileExists(tmp.file("b1.tmp").c_str(), 3));
  QLFile::DeleteFiles(QLString(tmp.file("b1.tmp").c_str()));  // an exact name
  EXPECT_FALSE(QLFile::FileExists(tmp.file("b1.tmp").c_str(), 3));
}

TEST(QLRecentFiles, MostRecentFirst) {
  QLRecentFileList list(3, 40);
  EXPECT_EQ(s(list.GetMostRecentFile()), "");
  EXPECT_EQ(s(list.GetMostRecentDirectory(true)), "");
  // The list holds three entries, so adding D pushes out A, the oldest, and leaves D, C, B.
  for (const char* n : {"A", "B", "C", "D"}) list.AddFile(QLString(n));
  ASSERT_EQ(list.GetNumFiles(), 3);
  EXPECT_EQ(s(list.GetFile(0)), "D");
  EXPECT_EQ(s(list.GetFile(2)), "B");
  // Names are compared without letter case: "b" replaces "B", takes the new spelling and moves to
  // the front, giving b, D, C.
  list.AddFile(QLString("b"));
  EXPECT_EQ(s(list.GetFile(0)), "b");
  EXPECT_EQ(s(list.GetFile(1)), "D");
  EXPECT_EQ(s(list.GetFile(2)), "C");
  // Lowering the limit drops the oldest entries at once. Raising it again below does not bring
  // them back.
  list.SetMaxNumEntries(1);
  ASSERT_EQ(list.GetNumFiles(), 1);
  EXPECT_EQ(s(list.GetFile(0)), "b");
  list.SetMaxNumEntries(5);
  list.AddFile(QLString("C:\\a\\b.txt"));
  EXPECT_EQ(s(list.GetMostRecentDirectory(true)), "C:\\a\\");
  list.AddFile(QLString("x"));
  list.AddFile(QLString("X2"));
  // The list is X2, x, C:\a\b.txt, b at this point; "B" takes out the "b" at its end.
  list.RemoveFile(QLString("B"));
  EXPECT_EQ(list.GetNumFiles(), 3);
  list.RemoveFile(0);
  EXPECT_EQ(s(list.GetFile(0)), "x");

  TempDir tmp;
  const std::string sReal = tmp.file("real.qlm");
  write_file(sReal, "x");
  list.AddFile(QLString(sReal.c_str()));
  EXPECT_TRUE(list.CheckFile(0, true));
  // With true as the second argument a missing file also leaves the list, so index 1 now holds the
  // entry that was at 2. A caller that loops over the indexes must allow for this shift.
  EXPECT_FALSE(list.CheckFile(1, true));  // "x" is missing: removed
  EXPECT_EQ(s(list.GetFile(1)), "C:\\a\\b.txt");
  // An index past the end gives false and needs no check beforehand.
  EXPECT_FALSE(list.CheckFile(9, true));
  QLStringArray names;
  // The display names keep the order and number of the entries, so an index into one list serves
  // for the other. The file in the given folder shows as its bare name.
  list.GetDisplayNames(&names, QLString(tmp.path().c_str()));
  ASSERT_EQ(names.GetNumItems(), list.GetNumFiles());
  EXPECT_EQ(s(names[0]), "real.qlm");
}
