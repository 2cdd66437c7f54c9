/*
 * Pins down how CString behaves at its edges: null and empty text, indices outside the string, a
 * buffer written by the caller, and sources that lie inside the string itself. Several tests carry
 * one string through a chain of changing calls, so an expected value there depends on the steps
 * before it.
 */
#include <framework/framework.h>
#include <gtest/gtest.h>

TEST(String, EmptyStringsNeverYieldNull)
{
    CString s;
    ASSERT_NE((LPCSTR)s, nullptr);
    EXPECT_STREQ(s, "");
    CString n((LPCSTR) nullptr);
    EXPECT_TRUE(n.IsEmpty());
    s = "x";
    s.Empty();
    EXPECT_STREQ(s, "");
    // Leaves room for the text pointer alone; a length member beside it would break this.
    EXPECT_EQ(sizeof(CString), sizeof(void*));
}

TEST(String, ExtractionClampsOutOfRangeArguments)
{
    const CString s("Telvan");
    struct Row
    {
        CString got;
        const char* expected;
    };
    // A negative start becomes 0 without shortening the count, so Mid(-3, 2) gives "Te"; Mid(4,
    // 99) is cut to the two characters left.
    const Row rows[] = {
        {s.Mid(2), "lvan"},      {s.Mid(2, 2), "lv"},   {s.Mid(-3, 2), "Te"}, {s.Mid(4, 99), "an"},
        {s.Mid(99), ""},         {s.Left(3), "Tel"},    {s.Left(-1), ""},     {s.Left(99), "Telvan"},
        {s.Right(3), "van"},     {s.Right(99), "Telvan"}, {s.Right(-2), ""},
        {s.SpanIncluding("leT"), "Tel"}, {s.SpanExcluding("v"), "Tel"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected);
}

TEST(String, SearchAndReplace)
{
    CString s("a;b;;c");
    EXPECT_EQ(s.Find(';'), 1);
    EXPECT_EQ(s.Find(';', 2), 3);
    EXPECT_EQ(s.Find(";;"), 3);
    EXPECT_EQ(s.Find('x'), -1);
    EXPECT_EQ(s.Find(';', 99), -1);
    EXPECT_EQ(s.ReverseFind(';'), 4);
    // The earliest match in the string wins, not the first in the set: b at 2 comes before c at 5.
    EXPECT_EQ(s.FindOneOf("cb"), 2);
    EXPECT_EQ(s.Replace(";", ", "), 3);
    EXPECT_EQ(s, "a, b, , c");
    EXPECT_EQ(s.Replace("", "x"), 0);
    EXPECT_EQ(s.Remove(' '), 3);
    EXPECT_EQ(s, "a,b,,c");
    EXPECT_EQ(s.Replace(',', ';'), 3);
    // Insert and Delete return the new length: 6 + 1 = 7 here, and index 99 below is clamped to
    // the end.
    EXPECT_EQ(s.Insert(0, "<"), 7);
    EXPECT_EQ(s.Insert(99, '>'), 8);
    EXPECT_EQ(s, "<a;b;;c>");
    EXPECT_EQ(s.Delete(1, 2), 6);
    EXPECT_EQ(s, "<b;;c>");
    // Replacing with text that contains the pattern must not loop.
    CString t("aa");
    EXPECT_EQ(t.Replace("a", "aa"), 2);
    EXPECT_EQ(t, "aaaa");
}

TEST(String, TrimAndCase)
{
    CString s("  \tWert 1\r\n ");
    EXPECT_EQ(CString(s).Trim(), "Wert 1");
    EXPECT_EQ(CString(s).TrimLeft(), "Wert 1\r\n ");
    EXPECT_EQ(CString(s).TrimRight(), "  \tWert 1");
    EXPECT_EQ(CString("xxabxx").Trim('x'), "ab");
    EXPECT_EQ(CString("-+a+-").Trim("+-"), "a");
    EXPECT_EQ(CString("\xC4rger").MakeUpper(), "\xC4RGER");
    // Case mapping has to reach beyond ASCII: 0xC4 becomes 0xE4.
    EXPECT_EQ(CString("\xC4RGER").MakeLower(), "\xE4rger");
    EXPECT_EQ(CString("abc").MakeReverse(), "cba");
    EXPECT_EQ(CString("Abc").CompareNoCase("aBC"), 0);
    EXPECT_LT(CString("Abc").Compare("abc"), 0);
}

TEST(String, FormatGrowsAsNeeded)
{
    CString s;
    s.Format("%s_v%s", "Telv", "1.0");
    EXPECT_EQ(s, "Telv_v1.0");
    CString big(' ', 5000);
    s.Format("[%s|%d]", (LPCSTR)big, 42);
    // The brackets, the bar and "42" add five characters to the 5000.
    EXPECT_EQ(s.GetLength(), 5000 + 5);
    EXPECT_EQ(s.Right(4), "|42]");
    s.AppendFormat("%04X", 0xAB);
    EXPECT_EQ(s.Right(4), "00AB");
}

TEST(String, BufferAccess)
{
    CString s("abc");
    LPSTR p = s.GetBuffer(100);
    strcpy(p, "Hallo Welt");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "Hallo Welt");
    EXPECT_EQ(s.GetLength(), 10);
    // Asking for less than the current length must not cut the text; ReleaseBuffer(5) does that
    // afterwards.
    p = s.GetBuffer(4);
    s.ReleaseBuffer(5);
    EXPECT_EQ(s, "Hallo");
    p = s.GetBufferSetLength(2);
    EXPECT_EQ(s, "Ha");
    CString e;
    // Even an empty string must hand out memory of its own, since the terminator is written to it.
    p = e.GetBuffer(0);
    ASSERT_NE(p, nullptr);
    p[0] = 0;
    e.ReleaseBuffer();
    EXPECT_TRUE(e.IsEmpty());
}

TEST(String, SelfAssignmentAndAppendFromItself)
{
    CString s("abc");
    s = s;
    EXPECT_EQ(s, "abc");
    s += s;
    EXPECT_EQ(s, "abcabc");
    s = (LPCSTR)s + 3;
    EXPECT_EQ(s, "abc");
    // The source "bc" lies in the buffer being extended, so it must stay readable until it is
    // copied.
    s.Append((LPCSTR)s + 1);
    EXPECT_EQ(s, "abcbc");
}

TEST(String, TokenizeAndConcatenation)
{
    CString s("a;;b;c");
    int pos = 0;
    CString parts;
    // pos turns -1 only on the call after the last token, so "c" is still added.
    for (CString t = s.Tokenize(";", pos); pos != -1; t = s.Tokenize(";", pos))
        parts += "[" + t + "]";
    EXPECT_EQ(parts, "[a][b][c]");
    EXPECT_EQ(CString("a") + 'b' + "c" + CString("d"), "abcd");
}

TEST(String, WideConversions)
{
    CString s(L"Gr\x00fc\x00df");
    EXPECT_EQ(s, "Gr\xFC\xDF");
    CStringW w("Gr\xFC\xDF");
    EXPECT_EQ(wcscmp(w, L"Gr\x00fc\x00df"), 0);
    BSTR b = s.AllocSysString();
    EXPECT_EQ(SysStringLen(b), 4u);
    SysFreeString(b);
}

TEST(String, LoadStringOfAMissingIdLeavesItEmpty)
{
    CString s("vorher");
    EXPECT_FALSE(s.LoadString(0xFFF0));
    EXPECT_TRUE(s.IsEmpty());
}
