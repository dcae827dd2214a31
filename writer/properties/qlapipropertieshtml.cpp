// The HTML page that documents the viewer properties: an introduction, an index of the
// property classes, and per class its description, its context IDs and a table of its
// properties. Texts go into the page as the registry stores them.
#include <cstring>

#include "writer/foundation/qldebug.h"
#include "writer/foundation/qltime.h"
#include "writer/geometry/qlfile.h"
#include "writer/properties/qlapiproperties.h"

namespace {

QLString& default_page_name() {
  static QLString* s = new QLString("TessraAPIProperties.html");
  return *s;
}

class QLAPIPropertiesHTMLWriter {
 public:
  QLAPIPropertiesHTMLWriter() : m_file(QLString(""), QL_FILE_READ | QL_FILE_TEXT) {}

  bool WriteFile(QLString sFileName);
  void WriteStyle();
  bool WriteClassIndex();
  bool WriteClassHeader(const QLClassDoc* pClassDoc);
  bool WritePropertyRow(const QLPropertyDoc* pPropertyDoc, int iRow);
  static const QLClassDoc* GetPropertyClass(const QLPropertyDoc* pPropDoc);

 private:
  void Line(const char* psz) { m_file.WriteLine(QLString(psz)); }

  QLASCIIFile m_file;
};

bool QLAPIPropertiesHTMLWriter::WriteFile(QLString sFileName) {
  QLString sName(sFileName);
  if (sName.IsBlank()) sName = QLGetAPIPropertiesHTMLFileName();
  if (!m_file.OpenFile(sName, QL_FILE_WRITE | QL_FILE_TEXT)) return false;
  Line("<HTML>");
  Line("<HEAD>");
  Line("<TITLE>Tessra API Property Documentation</TITLE>");
  WriteStyle();
  Line("</HEAD>");
  Line("<BODY>\n");
  Line("<div class=\"contents\">");
  Line("<h1>Tessra API Property Documentation</h1>");
  m_file.WriteLineFormatted(
      "  <p>%s</p>",
      "This file contains a detailed description of each property class and its properties. This "
      "documentation is a part of the QLM Express API documentation, and describes the properties to use in "
      "the QLMAPropertiesBlockSimple class.");
  WriteClassIndex();
  Line("  <hr>");
  Line("</div>");
  int nClasses = 0;
  const QLClassDoc* pClasses = QLGetClassDocs(&nClasses);
  const QLTemplateArray<QLPropertyDoc*>& aProperties = QLGetAPIProperties()->GetProperties();
  for (int c = 0; c < nClasses; ++c) {
    WriteClassHeader(&pClasses[c]);
    Line("  <br><b>Properties:</b><br>");
    Line("  <table>");
    Line("    <tr>");
    Line("      <td class=\"indexkey\"><b>Constant</b></td>");
    Line("      <td class=\"indexkey\"><b>Type</b></td>");
    Line("      <td class=\"indexkey\"><b>Default value</b></td>");
    Line("      <td class=\"indexkey\"><b>Description</b></td>");
    Line("    </tr>");
    int iRow = 0;
    for (int i = 0; i < aProperties.GetSize(); ++i) {
      const QLClassDoc* pClass = GetPropertyClass(aProperties[i]);
      QLASSERT_TEXT(pClass, "(GetPropertyClass(pPropDoc))");
      if (pClass == &pClasses[c]) WritePropertyRow(aProperties[i], iRow++);
    }
    Line("  </table>");
  }
  QLDateTime t;
  QLGetCurrentTime(&t, true);
  m_file.WriteLineFormatted("<hr><p>File updated: %d-%02d-%02d %02d:%02d:%02d<br>", t.iYear, t.iMonth, t.iDay,
                            t.iHour, t.iMinute, t.iSecond);
  Line("Generated from the property registry.</p>");
  Line("</BODY>");
  Line("</HTML>");
  return true;
}

void QLAPIPropertiesHTMLWriter::WriteStyle() {
  static const char* const kStyle[] = {
      "  <style type=\"text/css\">",
      "    body, table, div, p, dl {",
      "      color : black;",
      "      font-family: Lucida Grande, Verdana, Geneva, Arial, sans-serif;",
      "      font-size: 12px;",
      "    }",
      "    td.indexkey {",
      "      background-color: #e8eef2;",
      "      font-weight: bold;",
      "      border: 1px solid #CCCCCC;",
      "      margin: 2px 0px 2px 0;",
      "      padding: 2px 10px;",
      "    }",
      "    td.indexvalue {",
      "      background-color: #e8eef2;",
      "      border: 1px solid #CCCCCC;",
      "      padding: 2px 10px;",
      "      margin: 2px 0px;",
      "    }",
      "    a::link {",
      "      color: #153788;",
      "      font-weight: normal;",
      "      text-decoration: none;",
      "    }",
      "    a.el {",
      "      color: #153788;",
      "      text-decoration: none;",
      "      font-weight: bold;",
      "    }",
      "    a.elRef {",
      "    }",
      "  </style>",
      "  <br>",
  };
  for (const char* psz : kStyle) Line(psz);
}

bool QLAPIPropertiesHTMLWriter::WriteClassIndex() {
  Line("  <table>");
  Line("    <tr>");
  Line("      <td class=\"indexkey\"><b>Class constant</b></td>");
  Line("      <td class=\"indexvalue\"><b>Description</b></td>");
  Line("    </tr>");
  int nClasses = 0;
  const QLClassDoc* pClasses = QLGetClassDocs(&nClasses);
  for (int c = 0; c < nClasses; ++c) {
    Line("    <tr>");
    m_file.WriteLineFormatted("      <td class=\"indexkey\"><a class=\"el\" href=\"#%s\">%s</a></td>", pClasses[c].szName,
                              pClasses[c].szName);
    m_file.WriteLineFormatted("      <td class=\"indexvalue\">%s</td>", pClasses[c].szDocumentation);
    Line("    </tr>");
  }
  Line("  </table>");
  return true;
}

bool QLAPIPropertiesHTMLWriter::WriteClassHeader(const QLClassDoc* pClassDoc) {
  QLASSERT_TEXT(pClassDoc && m_file.IsOpen(), "(pClassDoc && m_file.IsOpen())");
  if (!pClassDoc) return true;
  Line("  <br>");
  m_file.WriteLineFormatted("  <h1><a name=\"%s\">Class: %s</h1>", pClassDoc->szName, pClassDoc->szName);
  Line("    <br>");
  m_file.WriteLineFormatted("    %s", pClassDoc->szDocumentation);
  Line("    <br>");
  Line("    <br>");
  Line("    <b>Context:</b>");
  Line("    <br>");
  m_file.WriteLineFormatted("    %s", pClassDoc->szContexts);
  Line("    <br>");
  return true;
}

bool QLAPIPropertiesHTMLWriter::WritePropertyRow(const QLPropertyDoc* pPropertyDoc, int /*iRow*/) {
  QLASSERT_TEXT(pPropertyDoc && m_file.IsOpen(), "(pPropertyDoc && m_file.IsOpen())");
  if (!pPropertyDoc) return true;
  Line("  <tr>");
  m_file.WriteLineFormatted("    <td class=\"indexvalue\"><code>%s</code></td>", ~pPropertyDoc->sName);
  m_file.WriteLineFormatted("    <td class=\"indexvalue\"><code>%s</code></td>",
                            ~QLAPIProperties::GetTypeName(pPropertyDoc->iDataType));
  m_file.WriteLineFormatted("    <td class=\"indexvalue\"><code>%s</code></td>", ~pPropertyDoc->sDefault);
  m_file.WriteLineFormatted("    <td class=\"indexvalue\">%s</td>", ~pPropertyDoc->sDocumentation);
  Line("  </tr>");
  return true;
}

const QLClassDoc* QLAPIPropertiesHTMLWriter::GetPropertyClass(const QLPropertyDoc* pPropDoc) {
  QLASSERT_TEXT(pPropDoc, "(pPropertyDoc)");
  if (!pPropDoc) return nullptr;
  // The class code is the name's third word.
  const char* p = ~pPropDoc->sName;
  for (int k = 0; k < 2 && p; ++k) {
    p = std::strchr(p, '_');
    if (p) ++p;
  }
  if (!p) return nullptr;
  const char* pEnd = std::strchr(p, '_');
  const size_t n = pEnd ? static_cast<size_t>(pEnd - p) : std::strlen(p);
  int nClasses = 0;
  const QLClassDoc* pClasses = QLGetClassDocs(&nClasses);
  for (int c = 0; c < nClasses; ++c)
    if (std::strlen(pClasses[c].szCode) == n && std::strncmp(pClasses[c].szCode, p, n) == 0) return &pClasses[c];
  return nullptr;
}

}  // namespace

void QLSetAPIPropertiesHTMLFileName(const QLString& sFileName) {
  default_page_name() = sFileName.IsBlank() ? QLString("TessraAPIProperties.html") : sFileName;
}

QLString QLGetAPIPropertiesHTMLFileName() { return default_page_name(); }

bool QLWriteAPIPropertiesHTML(QLString sFileName) {
  QLAPIPropertiesHTMLWriter writer;
  return writer.WriteFile(sFileName);
}
