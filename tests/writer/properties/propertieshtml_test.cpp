// The HTML page of the viewer properties: its lines, the class sections in table order, every
// property row in its class's section, the date line, the default name and a file that
// cannot be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "writer/foundation/qltime.h"
#include "writer/properties/qlapiproperties.h"

namespace {

// Splits at each newline. A newline at the very end yields no extra empty entry, so v.back() is
// the last written line and line counts can be exact.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) v.push_back(line);
  return v;
}

// The reading that fixed_time hands out. It sits at namespace scope because fixed_time has no
// argument through which a test could pass its own time.
QLDateTime g_time = {2026, 1, 2, 3, 4, 5, 0};
void fixed_time(QLDateTime* p, bool) { *p = g_time; }

// Uses EXPECT rather than ASSERT: ASSERT cannot be used in a function that returns a value, and
// the old time source must be put back even when the write fails.
std::string write_page(const std::string& path) {
  QLTimeSource pOld = QLSetTimeSource(&fixed_time);
  EXPECT_TRUE(QLWriteAPIPropertiesHTML(QLString(path.c_str())));
  QLSetTimeSource(pOld);
  return testsupport::read_file(path);
}

}  // namespace

TEST(PropertiesHTML, ThePage) {
  testsupport::TempDir dir;
  const std::vector<std::string> v = lines(write_page(dir.file("p.html")));
  // Head and style (37), body start and introduction (5), index (118), its end (2), 28 class
  // heads and table frames (19 each), 607 rows (6 each) and the foot (4).
  EXPECT_EQ(v.size(), 37u + 5 + 118 + 2 + 28 * 19 + 607 * 6 + 4);
  EXPECT_EQ(v[0], "<HTML>");
  EXPECT_EQ(v[3], "  <style type=\"text/css\">");
  EXPECT_EQ(v[35], "  <br>");
  // The head fills indices 0 to 36, so the body starts at index 37.
  EXPECT_EQ(v[37], "<BODY>");
  EXPECT_EQ(v[38], "");
  // rfind with position 0 can match only at the start of the line, so this is a prefix test.
  EXPECT_EQ(v[41].rfind("  <p>This file contains a detailed description of each property class", 0), 0u);
  EXPECT_EQ(v[v.size() - 4], "<hr><p>File updated: 2026-01-02 03:04:05<br>");
  EXPECT_EQ(v.back(), "</HTML>");
  int nClasses = 0;
  const QLClassDoc* pRows = QLGetClassDocs(&nClasses);
  const QLTemplateArray<QLPropertyDoc*>& a = QLGetAPIProperties()->GetProperties();
  // iClass starts at -1 so that the first heading moves it to row 0 of the class table. iNext is
  // the next record expected, counted over all sections together.
  int iClass = -1, iRows = 0, iNext = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].rfind("  <h1><a name=\"", 0) == 0) {
      ++iClass;
      // Stops the test before an extra heading could index past the class table.
      ASSERT_LT(iClass, nClasses);
      EXPECT_EQ(v[i], std::string("  <h1><a name=\"") + pRows[iClass].szName + "\">Class: " + pRows[iClass].szName + "</h1>");
      EXPECT_EQ(v[i + 2], std::string("    ") + pRows[iClass].szDocumentation);
      EXPECT_EQ(v[i + 7], std::string("    ") + pRows[iClass].szContexts);
    }
    if (v[i] == "  <tr>") {
      ++iRows;
      // Rows come in registration order, each under its own class.
      ASSERT_LT(iNext, a.GetSize());
      // A row is six lines, with name, type, default and documentation in the cells at i + 1 to i
      // + 4.
      const QLPropertyDoc* p = a[iNext++];
      EXPECT_EQ(v[i + 1], "    <td class=\"indexvalue\"><code>" + std::string(~p->sName) + "</code></td>");
      // In QL_PS_VS_VIEW_TITLE, characters 6 and 7 are VS, the code of the class the row must
      // stand under.
      EXPECT_EQ(std::string(~p->sName).substr(6, 2), pRows[iClass].szCode);
      EXPECT_EQ(v[i + 2], "    <td class=\"indexvalue\"><code>" + std::string(~QLAPIProperties::GetTypeName(p->iDataType)) +
                              "</code></td>");
      EXPECT_EQ(v[i + 3], "    <td class=\"indexvalue\"><code>" + std::string(~p->sDefault) + "</code></td>");
      EXPECT_EQ(v[i + 4], "    <td class=\"indexvalue\">" + std::string(~p->sDocumentation) + "</td>");
    }
  }
  // The index of the last heading, so 28 sections were met.
  EXPECT_EQ(iClass, 27);
  EXPECT_EQ(iRows, 607);
  const std::string text = testsupport::read_file(dir.file("p.html"));
  EXPECT_NE(text.find("<code>QL_PT_QL_BACKGROUND_COLOR</code></td>\n    <td class=\"indexvalue\"><code>Color</code>"),
            std::string::npos);
  // An empty default still gets its cell, which keeps each row at six lines.
  EXPECT_NE(text.find("<code>QL_PS_VS_VIEW_TITLE</code></td>\n    <td class=\"indexvalue\"><code>String</code></td>\n"
                      "    <td class=\"indexvalue\"><code></code></td>"),
            std::string::npos);
}

TEST(PropertiesHTML, TwoRunsDifferOnlyInTheDateLine) {
  testsupport::TempDir dir;
  const std::string path = dir.file("p.html");
  const std::vector<std::string> a = lines(write_page(path));
  g_time = {2027, 12, 31, 23, 59, 58, 0};
  // Same path as the first run: had the page been appended, the sizes compared next would differ.
  const std::vector<std::string> b = lines(write_page(path));  // overwritten
  ASSERT_EQ(a.size(), b.size());
  int iDiffering = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      ++iDiffering;
      EXPECT_EQ(b[i], "<hr><p>File updated: 2027-12-31 23:59:58<br>");
    }
  EXPECT_EQ(iDiffering, 1);
}

TEST(PropertiesHTML, TheDefaultNameAndAFileThatCannotBeMade) {
  testsupport::TempDir dir;
  // The default names are relative, so the pages land in the temporary directory. Declared after
  // dir, the guard is destroyed before it.
  testsupport::ChdirGuard here(dir.path());
  EXPECT_EQ(std::string(~QLGetAPIPropertiesHTMLFileName()), "TessraAPIProperties.html");
  for (const char* pszName : {"", "   "}) {
    // Removes the page of the previous pass, which could otherwise satisfy the check for the blank
    // name.
    std::remove("TessraAPIProperties.html");
    EXPECT_TRUE(QLWriteAPIPropertiesHTML(QLString(pszName)));
    EXPECT_FALSE(testsupport::read_file(dir.file("TessraAPIProperties.html")).empty());
  }
  QLSetAPIPropertiesHTMLFileName(QLString("other.html"));
  EXPECT_TRUE(QLWriteAPIPropertiesHTML(QLString("")));
  EXPECT_FALSE(testsupport::read_file(dir.file("other.html")).empty());
  // An empty name brings the built-in default back, which also undoes the change for tests that
  // run later in this process.
  QLSetAPIPropertiesHTMLFileName(QLString(""));
  EXPECT_EQ(std::string(~QLGetAPIPropertiesHTMLFileName()), "TessraAPIProperties.html");
  EXPECT_FALSE(QLWriteAPIPropertiesHTML(QLString((dir.path() + "/missing/p.html").c_str())));
}
