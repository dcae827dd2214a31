// QLError and QLErrorBase: location texts, the overwrite rule, chains and their texts at each
// depth, and the code-text table.
#include "writer/foundation/qlerror.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks QLError, one error record with an owned chain of causes, and QLErrorBase, which holds the
// current record and applies the overwrite rule to new errors. Newer errors sit in front, so
// GetNext leads towards the root cause. Location strings from loc carry a percent sign, then file,
// function and line number separated by newlines; the setters split them and the getters read the
// parts back. The texts built from a chain list the newest record first.
QLString loc(const char* pszFile, int iLine) {
  return QLString::Formatted("%%%s\n%s\n%d", pszFile, "N/A", iLine);
}

// A fresh record holds empty but non-null texts. Its line number is -1, which differs from the 0
// that a marked location without a line number gets.
TEST(QLError, ClearedState) {
  QLError e;
  EXPECT_FALSE(e.IsError());
  EXPECT_EQ(e.GetErrorCode(), QL_ERR_OK);
  EXPECT_EQ(e.GetLineNumber(), -1);
  EXPECT_FALSE(e.GetMessage().IsNull());
  EXPECT_TRUE(e.GetMessage().IsEmpty());
  EXPECT_FALSE(e.GetFileName().IsNull());
  EXPECT_FALSE(e.GetFunctionName().IsNull());
  EXPECT_EQ(e.GetNext(), nullptr);
}

TEST(QLError, LocationTexts) {
  struct Case {
    QLString sLoc;
    const char* pszFile;
    const char* pszFunction;
    int iLine;
  } cases[] = {
      {loc("c:\\src\\file.cpp", 42), "c:\\src\\file.cpp", "N/A", 42},
      {QLString("%c:\\src\\file.cpp\nfunc"), "c:\\src\\file.cpp", "func", 0},
      {QLString("%only"), "only", "", 0},
      {QLString("%a\nb\nxyz"), "a", "b", 0},
      {QLString("plain text"), "plain text", "UNKNOWN", -1},
      {QLString(" \t\r\n"), "UNKNOWN", "UNKNOWN", -1},
      {QLString(""), "UNKNOWN", "UNKNOWN", -1},
  };
  // The leading percent sign decides how a location is read. With it, the text is split at
  // newlines, a missing function becomes empty and a missing or non-numeric line becomes 0.
  // Without it, the whole text becomes the file name, the function is UNKNOWN and the line is -1;
  // a blank text gives UNKNOWN for the file as well.
  for (const Case& c : cases) {
    QLError e;
    e.SetLocation(c.sLoc);
    EXPECT_STREQ(~e.GetFileName(), c.pszFile) << ~c.sLoc;
    EXPECT_STREQ(~e.GetFunctionName(), c.pszFunction) << ~c.sLoc;
    EXPECT_EQ(e.GetLineNumber(), c.iLine) << ~c.sLoc;
  }
}

TEST(QLError, CodeTexts) {
  struct Case {
    int iCode;
    const char* pszText;
  } cases[] = {
      {0, "No error."},
      {1001, "General error"},
      {1002, "Allocation failed"},
      {1007, "Inconsistent data"},
      {1103, "No filename specified"},
      {1114, "Mandatory keyword is missing"},
      {1202, "The QLM file uses a newer version of the QLM format than this program supports"},
      {1203, "Error in header. *QLM not found on first line"},
      {1211, "Unknown error"},
      {1213, "ID mismatch. Number of IDs does not match number of items"},
      {1214, "Illegal ID Specified."},
      {1250, "Invalid Table of Contents (TOC)"},
      {1257, "Missing data"},
      {1303, "Failed to detect image file format"},
      {1401, "Error in IFS interface"},
      {1506, "No element result found or specified"},
      {1803, "Unknown error"},
      {1808, "File not open"},
      {1900, "Unknown error"},
      {1907, "X server does not support the GLX extension"},
      {2002, "Method not implemented"},
      {3000, "Unknown error"},
      {-5, "Unknown error"},
      {89999, "Unknown error"},
      {90000, "User defined error"},
      {123456, "User defined error"},
  };
  // Gaps inside the known ranges, such as 1211 or 1803, answer the same "Unknown error" as
  // negative codes. The pair 89999 and 90000 fixes the border at which user defined codes begin.
  for (const Case& c : cases) EXPECT_STREQ(QLError::GetErrorCodeText(c.iCode), c.pszText) << c.iCode;
}

class Provider : public QLUserErrorTextProvider {
 public:
  const char* GetUserErrorText(QLint iCode) override {
    // The text is kept in a member because the returned pointer must stay valid after the return.
    // It holds until the next call changes the member.
    m_s = "user " + std::to_string(iCode);
    return m_s.c_str();
  }
  std::string m_s;
};

TEST(QLError, UserErrorTextProvider) {
  Provider p;
  // The setter answers the provider that is now installed, not the previous one: &p here, and null
  // after the removal below.
  EXPECT_EQ(QLSetUserErrorTextProvider(&p), &p);
  EXPECT_STREQ(QLError::GetErrorCodeText(90001), "user 90001");
  // Built-in codes do not go to the provider, which would have answered "user 1104".
  EXPECT_STREQ(QLError::GetErrorCodeText(1104), "File open error");
  // The provider is a local object and the registration is global, so it has to be taken out
  // before p is destroyed; otherwise a later lookup would call through a dangling pointer.
  EXPECT_EQ(QLSetUserErrorTextProvider(nullptr), nullptr);
  EXPECT_STREQ(QLError::GetErrorCodeText(90001), "User defined error");
}

TEST(QLErrorBase, OverwriteOffKeepsTheFirstError) {
  QLErrorBase err(false);
  EXPECT_FALSE(err.HasError());
  EXPECT_EQ(err.GetErrorCode(), 0);
  // SetError answers false even when it stores the error, so the result does not tell whether the
  // error was accepted.
  EXPECT_FALSE(err.SetError(loc("a.cpp", 1), QL_ERR_FILE_OPEN, "open %s", "x.qlm"));
  EXPECT_FALSE(err.SetError(loc("b.cpp", 2), QL_ERR_FILE_WRITE, "write"));
  EXPECT_EQ(err.GetErrorCode(), QL_ERR_FILE_OPEN);
  EXPECT_STREQ(~err.GetCurrentError()->GetMessage(), "open x.qlm");
  err.ClearError();
  EXPECT_FALSE(err.HasError());
  EXPECT_NE(err.GetCurrentError(), nullptr);  // kept for reuse
  // With overwrite off a record blocks new errors only while it holds an error. After ClearError
  // the same record takes the next one.
  err.SetError(loc("b.cpp", 2), QL_ERR_FILE_WRITE, "write");
  EXPECT_EQ(err.GetErrorCode(), QL_ERR_FILE_WRITE);
  EXPECT_EQ(err.GetCurrentError()->GetLineNumber(), 2);
}

TEST(QLErrorBase, OverwriteOnReplacesAndKeepsTheChain) {
  QLErrorBase err(true);
  err.SetError(loc("a.cpp", 1), QL_ERR_FILE_OPEN, "first");
  err.AddError(loc("a.cpp", 3), QL_ERR_FILE_READ, "second");  // chain: read -> open
  err.SetError(loc("c.cpp", 9), QL_ERR_FILE_WRITE, "third");
  const QLError* p = err.GetCurrentError();
  EXPECT_EQ(p->GetErrorCode(), QL_ERR_FILE_WRITE);
  EXPECT_STREQ(~p->GetMessage(), "third");
  EXPECT_STREQ(~p->GetFileName(), "c.cpp");
  EXPECT_EQ(p->GetLineNumber(), 9);
  // Only the front record was replaced: read -> open became write -> open. "second" is lost, but
  // the root cause stays reachable.
  ASSERT_NE(p->GetNext(), nullptr);
  EXPECT_EQ(p->GetNext()->GetErrorCode(), QL_ERR_FILE_OPEN);
}

TEST(QLErrorBase, ChainTextsAtEachDepth) {
  QLErrorBase err(false);
  err.SetError(loc("a.cpp", 10), QL_ERR_FILE_OPEN, "cannot open x");
  // AddError puts a record in front even though overwrite is off; the rule limits SetError, not
  // growth of the chain. After the next call the order is c.cpp, b.cpp, a.cpp.
  err.AddError(loc("b.cpp", 20), QL_ERR_FILE_WRITE, "cannot write y");
  err.AddErrorMessage(loc("c.cpp", 30), "while exporting");
  const QLError* p = err.GetCurrentError();
  EXPECT_EQ(p->GetErrorCode(), QL_ERR_FILE_WRITE);  // AddErrorMessage keeps the current code
  const char* pszTop = "File write error\nwhile exporting";
  const char* pszMid = "File write error\ncannot write y";
  const char* pszLow = "File open error\ncannot open x";
  const std::string sep = "\n------------\n";
  // The depth counts the causes shown below the front record: 0 gives the front alone, 1 adds the
  // middle one, and -1 sets no depth of its own and here reaches the root.
  EXPECT_STREQ(~p->GetErrorText(false, 0), pszTop);
  EXPECT_EQ(std::string(~p->GetErrorText(false, 1)), pszTop + sep + pszMid);
  EXPECT_EQ(std::string(~p->GetErrorText(false, 2)), pszTop + sep + pszMid + sep + pszLow);
  EXPECT_EQ(std::string(~p->GetErrorText(false, -1)), pszTop + sep + pszMid + sep + pszLow);
  EXPECT_STREQ(~p->GetRootErrorText(false), pszLow);
  // The flag true adds function, file and line below the text of the record. The root form prints
  // only the last record, so its location is that of a.cpp.
  EXPECT_EQ(std::string(~p->GetErrorText(true, 0)),
            std::string(pszTop) + "\n  -Function name: N/A\n  -File name: c.cpp\n  -Line number: 30");
  EXPECT_EQ(std::string(~p->GetRootErrorText(true)),
            std::string(pszLow) + "\n  -Function name: N/A\n  -File name: a.cpp\n  -Line number: 10");
}

TEST(QLErrorBase, AddErrorMessageWithoutErrorIsGeneral) {
  QLErrorBase err(false);
  // There is no current code to keep here, so the message is stored under the general code.
  err.AddErrorMessage(loc("a.cpp", 1), "something");
  EXPECT_EQ(err.GetErrorCode(), QL_ERR_GENERAL);
  EXPECT_STREQ(~err.GetCurrentError()->GetErrorText(false, 5), "General error\nsomething");
  err.ClearError();
  err.AddError(loc("a.cpp", 2), QL_ERR_NO_DATA, QLString(""));
  EXPECT_EQ(err.GetCurrentError()->GetNext(), nullptr);  // a cleared error starts no chain
  // An empty message leaves out its newline too, so the text is just that of the code.
  EXPECT_STREQ(~err.GetCurrentError()->GetErrorText(false, 5), "No data");
}

TEST(QLErrorBase, MessageFormsKeepPercentSigns) {
  QLErrorBase err(true);
  // The QLString form stores the text as it is, while the const char* form is a printf format.
  // Passing this text as a plain literal would make %s and %d read arguments that were not given.
  err.SetError(loc("a.cpp", 1), QL_ERR_GENERAL, QLString("100% %s %d"));
  EXPECT_STREQ(~err.GetCurrentError()->GetMessage(), "100% %s %d");
  err.AddError(loc("a.cpp", 1), QL_ERR_GENERAL, QLString("%n%n"));
  EXPECT_STREQ(~err.GetCurrentError()->GetMessage(), "%n%n");
  err.SetError(loc("a.cpp", 1), QL_ERR_GENERAL, "%s", "50%");
  EXPECT_STREQ(~err.GetCurrentError()->GetMessage(), "50%");
}

TEST(QLErrorBase, SetErrorFromMovesTheFailure) {
  QLErrorBase lower(true), upper(false);
  lower.SetError(loc("file.cpp", 5), QL_ERR_FILE_READ, "short record");
  // This form takes no code and reuses that of the source. The source record becomes the cause
  // below the new message, and upper accepts it with overwrite off because it holds no error yet.
  upper.SetErrorFrom(loc("parser.cpp", 7), &lower, "reading block %d", 3);
  EXPECT_FALSE(lower.HasError());  // cleared at the source
  const QLError* p = upper.GetCurrentError();
  EXPECT_EQ(p->GetErrorCode(), QL_ERR_FILE_READ);  // same code
  EXPECT_EQ(std::string(~p->GetErrorText(false, -1)),
            "File read error\nreading block 3\n------------\nFile read error\nshort record");

  QLErrorBase a(true), b(true);
  a.SetError(loc("x", 1), QL_ERR_QLM, "inner");
  // With a code given, the new front record uses it and the moved cause keeps its own.
  b.SetErrorFrom(loc("y", 2), &a, QL_ERR_QLM_EXPORT, QLString("outer %"));
  EXPECT_EQ(b.GetErrorCode(), QL_ERR_QLM_EXPORT);
  EXPECT_EQ(std::string(~b.GetCurrentError()->GetErrorText(false, 1)),
            "Error exporting to QLM file\nouter %\n------------\nQLM error\ninner");
}

TEST(QLErrorBase, GetErrorCopiesDeepAndClears) {
  QLErrorBase err(false);
  err.SetError(loc("a.cpp", 1), QL_ERR_FILE_OPEN, "one");
  err.AddError(loc("a.cpp", 2), QL_ERR_FILE_READ, "two");
  QLError copy;
  // The copy owns its whole chain, so clearing the source at the same time leaves both records
  // readable in it.
  EXPECT_TRUE(err.GetError(&copy, true));
  EXPECT_FALSE(err.HasError());
  EXPECT_EQ(copy.GetErrorCode(), QL_ERR_FILE_READ);
  ASSERT_NE(copy.GetNext(), nullptr);
  EXPECT_EQ(copy.GetNext()->GetErrorCode(), QL_ERR_FILE_OPEN);
  EXPECT_FALSE(err.GetError(&copy, false));
  EXPECT_FALSE(copy.IsError());  // cleared: no error to copy

  QLErrorBase other(false);
  QLError e2;
  e2.SetError(loc("z.cpp", 4), QL_ERR_NO_DATA, "empty");
  e2.SetNextCopy(e2);  // a copy of itself becomes its cause
  // The record is copied together with its cause, but the location passed here replaces the one in
  // the front copy, w.cpp instead of z.cpp.
  other.SetError(loc("w.cpp", 8), e2);
  EXPECT_STREQ(~other.GetCurrentError()->GetFileName(), "w.cpp");
  EXPECT_EQ(std::string(~other.GetCurrentError()->GetErrorText(false, 3)),
            "No data\nempty\n------------\nNo data\nempty");
  other.SetAllocError(loc("q", 1));  // overwrite off: ignored
  // The argument true clears the error after its code is read. That is why the second
  // SetAllocError is accepted although overwrite is off.
  EXPECT_EQ(other.GetErrorCode(true), QL_ERR_NO_DATA);
  other.SetAllocError(loc("q", 1));
  EXPECT_STREQ(~other.GetCurrentError()->GetErrorText(false, 0), "Allocation failed");
}

TEST(QLError, SetNextTakesOwnership) {
  QLError top;
  top.SetError(loc("a", 1), QL_ERR_QLM, "top");
  // The chained records must come from new, because the chain deletes them. The caller must not
  // delete them after SetNext.
  QLError* pMid = new QLError();
  pMid->SetError(loc("b", 2), QL_ERR_FILE_READ, "mid");
  QLError* pLow = new QLError();
  pLow->SetError(loc("c", 3), QL_ERR_FILE_OPEN, "low");
  pMid->SetNext(pLow);
  top.SetNext(pMid);
  top.SetNext(pMid);  // the same object: kept
  EXPECT_EQ(top.GetNext(), pMid);
  // pMid owned pLow until now, so pLow has to be detached before pMid is deleted. After this line
  // pMid dangles and must not be used.
  top.SetNext(pLow);  // taken from further down: survives, the rest goes
  EXPECT_EQ(top.GetNext(), pLow);
  EXPECT_STREQ(~top.GetErrorText(false, 5), "QLM error\ntop\n------------\nFile open error\nlow");
  top.Clear();
  EXPECT_EQ(top.GetNext(), nullptr);
  EXPECT_FALSE(top.IsError());
}

TEST(QLErrorBase, CopiesAreIndependent) {
  QLErrorBase a(false);
  a.SetError(loc("a", 1), QL_ERR_FILE_OPEN, "one");
  a.AddError(loc("a", 2), QL_ERR_FILE_READ, "two");
  // The copy constructor duplicates the records instead of sharing them, so clearing a leaves both
  // errors in b.
  QLErrorBase b(a);
  a.ClearError();
  EXPECT_EQ(b.GetErrorCode(), QL_ERR_FILE_READ);
  EXPECT_STREQ(~b.GetCurrentError()->GetRootErrorText(false), "File open error\none");
  QLErrorBase c(true);
  c = b;
  b.ClearError();
  EXPECT_EQ(c.GetErrorCode(), QL_ERR_FILE_READ);
  c.SetError(loc("c", 3), QL_ERR_FILE_WRITE, "three");  // the overwrite flag was copied too
  EXPECT_EQ(c.GetErrorCode(), QL_ERR_FILE_READ);
}

TEST(QLErrorBase, DeepChainTextStopsAtHundred) {
  QLErrorBase err(false);
  // AddError also starts the chain when there is no error yet. The codes run from 1001 to 1007,
  // and m0 with code 1001 ends up as the root below 149 newer records.
  for (int i = 0; i < 150; ++i) err.AddError(loc("a.cpp", i), 1001 + (i % 7), "m%d", i);
  QLString sText = err.GetCurrentError()->GetErrorText(false, -1);
  // n records are joined by n - 1 separators, so the count starts at 1. The step of 12 is the
  // length of the dashes and keeps a separator from being found twice.
  int iParts = 1;
  int iPos = 0;
  while ((iPos = sText.Find(QLString("------------"), iPos, true, true)) >= 0) {
    ++iParts;
    iPos += 12;
  }
  EXPECT_EQ(iParts, 100);
  // The hundred records shown are m149 down to m50, so even with depth -1 the older ones are left
  // out of the text.
  EXPECT_TRUE(sText.Contains(QLString("\nm149\n")));
  EXPECT_TRUE(sText.Contains(QLString("\nm50")));
  EXPECT_FALSE(sText.Contains(QLString("\nm49")));
  // The limit applies to the text only: the copy and the search for the root both go through all
  // 150 records and reach m0.
  QLError copy(*err.GetCurrentError());
  EXPECT_STREQ(~copy.GetRootErrorText(false), "General error\nm0");
}

}  // namespace
