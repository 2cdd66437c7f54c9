// The plain engine at its edges, through the drawing entry: texts holding control bytes, and
// line feeds on a single line, drawn and measured as DrawTextA draws them; the modified string
// cut at the caller's allowance; a text the parser leaves empty; the path and the end ellipsis
// together; a path on the last of several lines; right-to-left texts reordered before they are
// drawn; themed and disabled texts, each line drawn by the theme or with the disabled effect
// where DrawText would place it.
#include "richtext_test_util.h"

#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"
#include "FakeVisualStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Control bytes written out, so that a failing case can be read.
std::string EdgeVisibleText(const std::string& s)
{
    std::string str;
    for (unsigned char ch : s) {
        if (ch < ' ' || ch == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof(buf), "\\x%02X", ch);
            str += buf;
        } else {
            str += static_cast<char>(ch);
        }
    }
    return str;
}

struct ControlByteCase
{
    std::string strText;    // may hold a zero byte: drawn with its length
    UINT nFlags;
    RECT rc;
};

} // namespace

// Control bytes other than tab, carriage return and line feed are characters of their word,
// drawn and measured in the font's glyphs as DrawTextA draws them; on a single line a line feed
// is such a character too. Every case gives DrawTextA's pixels, result and measured rectangle,
// on a transparent and on an opaque background.
TEST(PlainEngineEdges, ControlBytesDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const ControlByteCase cases[] = {
        // a control byte inside a word, at its ends, as a word of its own
        { "Wert\x01" "12", DT_SINGLELINE, rcLabel },
        { "\x02Kanal 12", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Kanal 12\x1B", DT_SINGLELINE | DT_RIGHT, rcLabel },
        { "Kanal \x07 12", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "A\x08" "B\x0B" "C\x0C" "D\x1B" "E", DT_SINGLELINE | DT_BOTTOM, rcLabel },
        { "\x01\x02\x03", DT_SINGLELINE, rcLabel },
        // on several lines, aligned along them
        { "Zeile\x01 eins\nZeile zwei\x02", 0, rcBox },
        { "Zeile\x01 eins\nzwei", DT_CENTER, rcBox },
        { "Zeile eins\n\x05zwei", DT_RIGHT, rcBox },
        { "\x04\n\x04\x04", 0, rcBox },
        // with tabs and prefixes
        { "Tab\tStop\x01\tEnde", DT_SINGLELINE | DT_EXPANDTABS, rcLabel },
        { "Messung\x06 &starten", DT_SINGLELINE | DT_VCENTER, rcLabel },
        // wrapped
        { "Ein\x01 langer Satz mit\x02 vielen Worten", DT_WORDBREAK, { 5, 0, 90, 80 } },
        { "Ein langer\x03Satz mit vielen Worten", DT_WORDBREAK | DT_CENTER, { 5, 0, 90, 80 } },
        // line feeds on a single line: characters of the line, carriage returns too
        { "Zeile eins\nZeile zwei", DT_SINGLELINE, rcLabel },
        { "Zeile eins\nZeile zwei", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcLabel },
        { "Zeile eins\nZeile zwei", DT_SINGLELINE | DT_RIGHT, rcLabel },
        { "\n", DT_SINGLELINE, rcLabel },
        { "Ende\n", DT_SINGLELINE | DT_BOTTOM, rcLabel },
        { "A\n\x01\nB", DT_SINGLELINE | DT_VCENTER | DT_CENTER, rcLabel },
        // longer than the rectangle: clipped, or drawn past it
        { "Ein\x01Text, der nicht in das Feld passt", DT_SINGLELINE | DT_VCENTER, { 6, 4, 90, 30 } },
        { "Ein\x01Text, der nicht in das Feld passt", DT_SINGLELINE | DT_NOCLIP, { 6, 4, 90, 30 } },
        { "Ein Text\x01, der nicht passt", DT_SINGLELINE | DT_CENTER, { 6, 4, 90, 30 } },
        // measured
        { "Kanal\x01 12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } },
        { "Zeile eins\nZeile zwei", DT_SINGLELINE | DT_CALCRECT | DT_CENTER, { 7, 5, 150, 5 } },
        { "Zwei\x01\nlange Zeilen\x02", DT_CALCRECT, { 10, 10, 10, 10 } },
        { "Zwei\x01\nlange Zeilen\x02", DT_CALCRECT | DT_RIGHT, { 10, 10, 190, 10 } },
        { "\x01\x02", DT_CALCRECT, { 10, 10, 10, 10 } },
    };
    for (const ControlByteCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(EdgeVisibleText(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas system(220, 90), engine(220, 90);
            PrepareTextCanvas(system, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            const int nLength = static_cast<int>(c.strText.size());
            RECT rcSystem = c.rc, rcEngine = c.rc;
            const int nSystem = ::DrawTextA(system.hdc(), c.strText.c_str(), nLength, &rcSystem, c.nFlags);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), c.strText.c_str(), nLength, &rcEngine, c.nFlags);
            ExpectAnsweredAsDrawTextA(system, engine, nSystem, nEngine, rcSystem, rcEngine);
        }
}


// Shortened single lines holding control bytes: DrawTextA's pixels, result and written text.
TEST(PlainEngineEdges, ShortenedTextsWithControlBytesAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const ControlByteCase cases[] = {
        { "Messung\x01 gestartet am Montag", E, { 6, 4, 96, 24 } },
        { "Messung gestartet\x02 am Montag", E | DT_CENTER, { 6, 4, 97, 24 } },
        { "Messung gestartet am\nMontag", E | DT_VCENTER, { 6, 4, 96, 40 } },
        { "\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C", E, { 6, 4, 66, 24 } },
        { "Messung\x01 gestartet am Montag", DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING, { 6, 4, 96, 24 } },
        { "C:\\Programme\\Te\x01lv\\Daten\\messung.telv", DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING,
          { 6, 4, 116, 24 } },
    };
    for (const ControlByteCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(EdgeVisibleText(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas system(220, 90), engine(220, 90);
            PrepareTextCanvas(system, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            ModifyBuffer bufSystem(c.strText), bufEngine(c.strText);
            RECT rcSystem = c.rc, rcEngine = c.rc;
            const int nSystem = ::DrawTextA(system.hdc(), bufSystem.data(), -1, &rcSystem, c.nFlags);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), bufEngine.data(), -1, &rcEngine, c.nFlags);
            ExpectAnsweredAsDrawTextA(system, engine, nSystem, nEngine, rcSystem, rcEngine);
            EXPECT_EQ(EdgeVisibleText(bufSystem.Text()), EdgeVisibleText(bufEngine.Text()));
            EXPECT_NE(c.strText, bufEngine.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), bufEngine.Guard());
        }
}

// Where DrawTextA departs from the engine's rules, worked out by hand: a carriage return is
// no character of the text (DrawTextA draws it on a single line), the bytes 0x1E and 0x1F are
// characters like the other control bytes (DrawTextA takes them as prefixes, whatever the
// flags), and a zero byte ends the text. The glyphs left are drawn as one line with ExtTextOutA,
// clipped to the rectangle, where the flags place it.
TEST(PlainEngineEdges, ControlBytesWorkedOutByHandWhereDrawTextADiffers)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const struct
    {
        ControlByteCase c;
        std::string strGlyphs;    // what the line shows
    } cases[] = {
        { { "A\x1E" "B", DT_SINGLELINE, rcLabel }, "A\x1E" "B" },
        { { "Wert\x1F" "12", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcLabel }, "Wert\x1F" "12" },
        { { "A\x08" "B\x0B" "C\x0C" "D\x1F" "E", DT_SINGLELINE | DT_BOTTOM, rcLabel }, "A\x08" "B\x0B" "C\x0C" "D\x1F" "E" },
        { { "\x1E\x1F", DT_SINGLELINE | DT_RIGHT, rcLabel }, "\x1E\x1F" },
        { { "Wert\x1E" "12 &x", DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_VCENTER, rcLabel }, "Wert\x1E" "12 &x" },
        { { "Zeile eins\r\nZeile zwei", DT_SINGLELINE | DT_RIGHT, rcLabel }, "Zeile eins\nZeile zwei" },
        { { "A\rB\r", DT_SINGLELINE, rcLabel }, "AB" },
        { { "\r\nZeile", DT_SINGLELINE | DT_BOTTOM | DT_CENTER, rcLabel }, "\nZeile" },
        { { std::string("Kanal\0 12", 9), DT_SINGLELINE | DT_VCENTER, rcLabel }, "Kanal" },
        { { std::string("Kanal\0 12\nzwei", 14), DT_CENTER, rcLabel }, "Kanal" },
        { { "Kanal\x1E" "12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } }, "Kanal\x1E" "12" },
        { { "Zeile\r\neins\r", DT_SINGLELINE | DT_CALCRECT | DT_CENTER | DT_VCENTER, { 7, 5, 150, 40 } }, "Zeile\neins" },
        { { "Ein Text\x1F, der nicht in das Feld passt", DT_SINGLELINE | DT_VCENTER, { 6, 4, 90, 30 } },
          "Ein Text\x1F, der nicht in das Feld passt" },
    };
    for (const auto& k : cases)
        for (bool bOpaque : { false, true }) {
            const ControlByteCase& c = k.c;
            SCOPED_TRACE(EdgeVisibleText(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 90), engine(220, 90);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(reference.hdc(), &tm);
            const int h = tm.tmHeight;
            SIZE size = {};
            ::GetTextExtentPoint32A(reference.hdc(), k.strGlyphs.c_str(), static_cast<int>(k.strGlyphs.size()), &size);
            const int w = size.cx;
            const RECT& R = c.rc;
            const bool bSingle = (c.nFlags & DT_SINGLELINE) != 0;
            const int x = (c.nFlags & DT_CENTER) != 0  ? R.left + (R.right - R.left - w) / 2
                          : (c.nFlags & DT_RIGHT) != 0 ? R.right - w
                                                       : R.left;
            const int y = bSingle && (c.nFlags & DT_VCENTER) != 0  ? R.top + (R.bottom - R.top - h) / 2
                          : bSingle && (c.nFlags & DT_BOTTOM) != 0 ? R.bottom - h
                                                                   : R.top;
            const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
            if (!bCalc)
                ::ExtTextOutA(reference.hdc(), x, y, ETO_CLIPPED, &R, k.strGlyphs.c_str(),
                              static_cast<UINT>(k.strGlyphs.size()), nullptr);
            RECT rc = R;
            const int nEngine = RichDrawText(3, 0, engine.hdc(), c.strText.c_str(), static_cast<int>(c.strText.size()),
                                             &rc, c.nFlags);
            const int nExpected = (c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0 ? y + h - R.top : h;
            EXPECT_EQ(bCalc ? h : nExpected, nEngine);
            const RECT rcExpected = bCalc ? RECT{ R.left, R.top, R.left + w, R.top + h } : R;
            EXPECT_EQ(RectText(rcExpected), RectText(rc));
            EXPECT_TRUE(SameInk(reference, engine));
            if (!bCalc) {
                EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 })));
            }
        }
}

namespace {

// A line as DrawTextA shortens it on its own, in a rectangle nWidth wide, and writes it back.
std::string EdgeShortenedByDrawTextA(HDC hDC, const std::string& s, UINT nFlags, int nWidth)
{
    ModifyBuffer buf(s);
    RECT rc = { 0, 0, nWidth, 40 };
    ::DrawTextA(hDC, buf.data(), -1, &rc, DT_SINGLELINE | DT_MODIFYSTRING | nFlags);
    return buf.Text();
}

} // namespace

// Lines that each grow under the word ellipsis (a word cut by fewer characters than its dots
// take) make a rebuilt text longer than the caller's: the buffer takes the caller's length and
// four characters more, the zero included, so the text written is cut after length + 3
// characters and ends with its zero there; the guard bytes behind stay. Each line is what
// DrawTextA makes of it alone; the whole rebuilt text, uncut, is what is drawn.
TEST(PlainEngineEdges, ModifiedStringCutAtTheCallersAllowance)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas measure(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(measure.hdc(), &tm);
    const int h = tm.tmHeight;
    const RECT rc = { 6, 4, 33, 124 };
    const struct
    {
        int nLines;
        const char* strLine;
    } cases[] = {
        { 2, "iiiiWW" },    // grows by 2: fits with room to spare
        { 3, "iiiiWW" },    // grows by 3: fills the allowance exactly
        { 4, "iiiiWW" },    // grows by 4: cut by one
        { 5, "iiiiWW" },    // grows by 5: cut by two
        { 7, "iiiiWW" },    // grows by 7: cut by four
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            std::string strText, strRebuilt;
            const std::string strShort = EdgeShortenedByDrawTextA(measure.hdc(), c.strLine, DT_WORD_ELLIPSIS,
                                                                  rc.right - rc.left);
            for (int i = 0; i < c.nLines; ++i) {
                strText += (i > 0 ? "\n" : "") + std::string(c.strLine);
                strRebuilt += (i > 0 ? "\n" : "") + strShort;
            }
            SCOPED_TRACE(strText + " as " + strRebuilt + (bOpaque ? " opaque" : " transparent"));
            // Each line grows: the case reaches past the allowance when its lines add up to more
            // than three characters.
            ASSERT_GT(strShort.size(), std::strlen(c.strLine));
            ASSERT_EQ(strShort.substr(strShort.size() - 3), "...");
            const size_t nKept = std::min(strRebuilt.size(), strText.size() + 3);
            TextCanvas reference(60, 130), engine(60, 130);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            RECT rcReference = rc;
            ::DrawTextA(reference.hdc(), strRebuilt.c_str(), -1, &rcReference, 0);
            ModifyBuffer buf(strText);
            RECT rcEngine = rc;
            EXPECT_EQ(c.nLines * h, RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rcEngine,
                                                 DT_WORD_ELLIPSIS | DT_MODIFYSTRING));
            EXPECT_EQ(RectText(rc), RectText(rcEngine));
            EXPECT_EQ(strRebuilt.substr(0, nKept), buf.Text());
            // The text written ends with its zero, at the allowance's last byte when it was cut.
            EXPECT_EQ('\0', buf.bytes[nKept]);
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_TRUE(engine.SameAs(reference));
        }
}

// A text the parser leaves without a run (a lone prefix at its end, carriage returns): measured,
// the rectangle collapses to its top-left corner and the answer is 0; drawn, nothing shows, the
// rectangle stays and the answer is 0.
TEST(PlainEngineEdges, TextsParsedToNothingCollapseTheRectangle)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* texts[] = { "&", "\r", "\r\r\r", "\r&" };
    const UINT flags[] = { 0, DT_SINGLELINE, DT_SINGLELINE | DT_VCENTER | DT_CENTER, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE,
                           DT_WORDBREAK, DT_END_ELLIPSIS | DT_SINGLELINE, DT_NOCLIP };
    const RECT rects[] = { { 6, 4, 160, 40 }, { 10, 12, 10, 12 }, { 30, 20, 31, 60 } };
    for (const char* s : texts)
        for (UINT nFlags : flags)
            for (const RECT& R : rects)
                for (UINT nCalc : { UINT(0), UINT(DT_CALCRECT) }) {
                    SCOPED_TRACE(EdgeVisibleText(s) + " flags " + RichFlagsText(nFlags | nCalc) + " in " + RectText(R));
                    TextCanvas engine(220, 90), blank(220, 90);
                    PrepareTextCanvas(engine, true);
                    PrepareTextCanvas(blank, true);
                    RECT rc = R;
                    EXPECT_EQ(0, RichDrawText(3, 0, engine.hdc(), s, -1, &rc, nFlags | nCalc));
                    const RECT rcExpected = nCalc != 0 ? RECT{ R.left, R.top, R.left, R.top } : R;
                    EXPECT_EQ(RectText(rcExpected), RectText(rc));
                    EXPECT_TRUE(engine.SameAs(blank));
                }
}

// The path and the end ellipsis together: the end walk's text wins, as DrawTextA shortens the
// line with the end ellipsis alone; the path walk would have kept the file name whole.
TEST(PlainEngineEdges, PathWithEndEllipsisShortensAtTheEnd)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas measure(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(measure.hdc(), &tm);
    const int h = tm.tmHeight;
    const std::string strPath = "C:\\Programme\\Telv\\Daten\\messung.telv";
    const struct
    {
        UINT nFlags;
        RECT rc;
    } cases[] = {
        { DT_SINGLELINE, { 6, 4, 96, 24 } },
        { DT_SINGLELINE, { 6, 4, 116, 24 } },
        { DT_SINGLELINE, { 6, 4, 156, 24 } },
        { DT_SINGLELINE | DT_CENTER, { 6, 4, 117, 24 } },
        { DT_SINGLELINE | DT_RIGHT | DT_VCENTER, { 6, 4, 116, 40 } },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE("flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            const int nWidth = c.rc.right - c.rc.left;
            const std::string strEnd = EdgeShortenedByDrawTextA(measure.hdc(), strPath, DT_END_ELLIPSIS, nWidth);
            const std::string strAsPath = EdgeShortenedByDrawTextA(measure.hdc(), strPath, DT_PATH_ELLIPSIS, nWidth);
            ASSERT_NE(strEnd, strAsPath);
            ASSERT_NE(strEnd, strPath);
            TextCanvas reference(220, 90), engine(220, 90);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            RECT rcReference = c.rc;
            const int nReference = ::DrawTextA(reference.hdc(), strEnd.c_str(), -1, &rcReference, c.nFlags);
            ModifyBuffer buf(strPath);
            RECT rc = c.rc;
            const int nEngine = RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rc,
                                             c.nFlags | DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_MODIFYSTRING);
            EXPECT_EQ(nReference, nEngine);
            EXPECT_EQ((c.nFlags & DT_VCENTER) != 0 ? (c.rc.bottom - c.rc.top + h) / 2 : h, nEngine);
            EXPECT_EQ(RectText(c.rc), RectText(rc));
            EXPECT_EQ(strEnd, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_TRUE(engine.SameAs(reference));
        }
}

// A path on a text of several lines: only the last line is searched for separators and
// shortened as a path (as DrawTextA shortens that line alone); the lines before it are cut
// where their characters end past the rectangle, without dots; a path on an earlier line is
// no path of the text, and with fewer than two separators on the last line nothing is rebuilt.
TEST(PlainEngineEdges, PathOnTheLastOfSeveralLines)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas measure(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(measure.hdc(), &tm);
    const int h = tm.tmHeight;
    auto cut = [&](const std::string& s, int nWidth) {
        size_t n = 0;
        while (n < s.size() && measure.TextWidth(s.substr(0, n + 1).c_str()) <= nWidth)
            ++n;
        return s.substr(0, n);
    };
    const std::string strPath = "C:\\Programme\\Telv\\Daten\\messung.telv";
    const std::string strFirst = "Erste sehr lange Zeile mit Text";
    const RECT rc = { 6, 4, 116, 80 };
    const int nWidth = rc.right - rc.left;
    const std::string strShortPath = EdgeShortenedByDrawTextA(measure.hdc(), strPath, DT_PATH_ELLIPSIS, nWidth);
    ASSERT_NE(strShortPath, strPath);
    ASSERT_NE(cut(strFirst, nWidth), strFirst);
    const struct
    {
        std::string strText;
        std::string strExpected;    // written back, and drawn by DrawTextA
        int nLines;
    } cases[] = {
        { strFirst + "\n" + strPath, cut(strFirst, nWidth) + "\n" + strShortPath, 2 },
        { "Kurz\n" + strPath, "Kurz\n" + strShortPath, 2 },
        { strFirst + "\nKurz\n" + strPath, cut(strFirst, nWidth) + "\nKurz\n" + strShortPath, 3 },
        // no path on the last line: the text stays as it is, clipped where it is drawn
        { strPath + "\nKurz", strPath + "\nKurz", 2 },
        { strPath + "\nA\\B", strPath + "\nA\\B", 2 },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(c.strText + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 90), engine(220, 90);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            RECT rcReference = rc;
            ::DrawTextA(reference.hdc(), c.strExpected.c_str(), -1, &rcReference, 0);
            ModifyBuffer buf(c.strText);
            RECT rcEngine = rc;
            EXPECT_EQ(c.nLines * h, RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rcEngine,
                                                 DT_PATH_ELLIPSIS | DT_MODIFYSTRING));
            EXPECT_EQ(RectText(rc), RectText(rcEngine));
            EXPECT_EQ(c.strExpected, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_TRUE(engine.SameAs(reference));
        }
}

// Right-to-left reading: the text is put in visual order by the bidirectional rules at a
// right-to-left base level, every letter taken as left-to-right, and then drawn left to right
// as DrawTextA draws that visual text. Worked out by hand: a neutral sign between the start
// (right-to-left) and a letter takes the base direction, and so does one between a letter and
// the end; digits at a right-to-left level are a run of their own. The runs at the higher
// level keep their inner order and the line is reversed, so the signs and numbers move to the
// other end.
TEST(PlainEngineEdges, RightToLeftTextsDrawInVisualOrder)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const struct
    {
        const char* strText;
        UINT nFlags;
        RECT rc;
        const char* strVisual;
    } cases[] = {
        { "!ab", DT_SINGLELINE, rcLabel, "ab!" },
        { "abc def!", DT_SINGLELINE, rcLabel, "!abc def" },
        { "12 Kanal", DT_SINGLELINE | DT_VCENTER, rcLabel, "Kanal 12" },
        { "12 Kanal", DT_SINGLELINE | DT_RIGHT, rcLabel, "Kanal 12" },
        { "!Messung", DT_SINGLELINE | DT_CENTER, rcLabel, "Messung!" },
        { "!ab\n12 Kanal", 0, rcBox, "ab!\nKanal 12" },
        { "abc def!\n!ab", DT_RIGHT, rcBox, "!abc def\nab!" },
        { "12 Kanal", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 }, "Kanal 12" },
        { "!ab\nabc def!", DT_CALCRECT, { 7, 5, 7, 5 }, "ab!\n!abc def" },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 90), engine(220, 90);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            RECT rcReference = c.rc, rcEngine = c.rc;
            const int nReference = ::DrawTextA(reference.hdc(), c.strVisual, -1, &rcReference, c.nFlags);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), c.strText, -1, &rcEngine, c.nFlags | DT_RTLREADING);
            EXPECT_EQ(nReference, nEngine);
            EXPECT_EQ(RectText(rcReference), RectText(rcEngine));
            EXPECT_TRUE(engine.SameAs(reference));
            // The logical order draws otherwise.
            if ((c.nFlags & DT_CALCRECT) == 0) {
                TextCanvas logical(220, 90);
                PrepareTextCanvas(logical, bOpaque);
                RECT rcLogical = c.rc;
                ::DrawTextA(logical.hdc(), c.strText, -1, &rcLogical, c.nFlags);
                EXPECT_FALSE(logical.SameAs(engine));
            }
        }
}

// A right-to-left text is drawn from a copy in visual order; shortened, it is drawn as the
// visual-order text shortened, and nothing is written back: not into the caller's buffer
// (logical order) and not into the copy, whose block has no room for the dots.
TEST(PlainEngineEdges, RightToLeftShortenedTextsWriteNothingBack)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const struct
    {
        const char* strText;
        UINT nFlags;
        const char* strVisual;
    } cases[] = {
        { "!iiiiWW", DT_SINGLELINE | DT_END_ELLIPSIS, "iiiiWW!" },
        { "iiiiiWW", DT_SINGLELINE | DT_END_ELLIPSIS, "iiiiiWW" },
        { "12 Kanal Messung", DT_SINGLELINE | DT_WORD_ELLIPSIS, "Kanal Messung 12" },
        { "!ab\\cd\\Messwerte", DT_SINGLELINE | DT_PATH_ELLIPSIS, "ab\\cd\\Messwerte!" },
    };
    for (const auto& c : cases)
        for (int cx : { 27, 31, 40, 60 }) {
            SCOPED_TRACE(std::string(c.strText) + " width " + std::to_string(cx));
            TextCanvas reference(220, 40), engine(220, 40);
            PrepareTextCanvas(reference, false);
            PrepareTextCanvas(engine, false);
            RECT rcReference = { 6, 4, 6 + cx, 30 }, rcEngine = rcReference;
            const int nReference = ::DrawTextA(reference.hdc(), c.strVisual, -1, &rcReference, c.nFlags);
            ModifyBuffer buffer(c.strText);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), buffer.data(), -1, &rcEngine,
                                             c.nFlags | DT_RTLREADING | DT_MODIFYSTRING);
            EXPECT_EQ(nReference, nEngine);
            EXPECT_EQ(RectText(rcReference), RectText(rcEngine));
            EXPECT_TRUE(engine.SameAs(reference));
            EXPECT_EQ(buffer.Text(), c.strText);
            EXPECT_EQ(buffer.Allowance(), std::string(c.strText) + std::string(1, '\0') + "###");
            EXPECT_EQ(buffer.Guard(), std::string(ModifyBuffer::kGuard, '#'));
        }
}

namespace {

// One line of a styled text where DrawText places it: the lines one font height apart from the
// rectangle's top, each aligned along by the flags, a single line aligned across as well.
struct EdgeLinePlace
{
    std::string strLine;
    RECT rc;
};

std::vector<EdgeLinePlace> EdgeWorkOutLines(HDC hDC, const std::string& strText, UINT nFlags, const RECT& R)
{
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    const int h = tm.tmHeight;
    std::vector<std::string> arrLines;
    for (size_t nStart = 0;;) {
        const size_t nEnd = strText.find('\n', nStart);
        arrLines.push_back(strText.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    int y = R.top;
    if ((nFlags & DT_SINGLELINE) != 0 && (nFlags & DT_VCENTER) != 0)
        y = R.top + (R.bottom - R.top - h) / 2;
    else if ((nFlags & DT_SINGLELINE) != 0 && (nFlags & DT_BOTTOM) != 0)
        y = R.bottom - h;
    std::vector<EdgeLinePlace> arr;
    for (const std::string& s : arrLines) {
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, s.c_str(), static_cast<int>(s.size()), &size);
        const int x = (nFlags & DT_CENTER) != 0  ? R.left + (R.right - R.left - size.cx) / 2
                      : (nFlags & DT_RIGHT) != 0 ? R.right - size.cx
                                                 : R.left;
        arr.push_back(EdgeLinePlace{ s, RECT{ x, y, x + size.cx, y + h } });
        y += h;
    }
    return arr;
}

// DrawThemeTextEx as this test answers it: recorded, and drawn with DrawTextW in the options'
// colour.
struct EdgeThemeCall
{
    std::wstring strText;
    RECT rc;
};
std::vector<EdgeThemeCall> g_edgeThemeCalls;

void EdgeDrawAsTheTheme(HDC hDC, LPCWSTR strText, int nCount, DWORD dwFlags, const RECT& rcText, COLORREF clr)
{
    const COLORREF clrOld = ::SetTextColor(hDC, clr);
    RECT rc = rcText;
    ::DrawTextW(hDC, strText, nCount, &rc, dwFlags);
    ::SetTextColor(hDC, clrOld);
}

HRESULT WINAPI EdgeRecordThemeTextEx(HTHEME, HDC hDC, int, int, LPCWSTR strText, int nCount, DWORD dwFlags,
                                     RECT* pRect, const DTTOPTS* pOptions)
{
    const size_t nLen = nCount < 0 ? std::wcslen(strText) : static_cast<size_t>(nCount);
    g_edgeThemeCalls.push_back(EdgeThemeCall{ std::wstring(strText, nLen), *pRect });
    EdgeDrawAsTheTheme(hDC, strText, nCount, dwFlags, *pRect, pOptions != nullptr ? pOptions->crText : RGB(0, 0, 0));
    return S_OK;
}

// Upright texts without prefixes or tabs, whose lines are aligned as DrawText aligns them.
const ControlByteCase kEdgeStyledCases[] = {
    { "Gruppe", DT_SINGLELINE, { 6, 4, 160, 40 } },
    { "Messwert Kanal 12", DT_SINGLELINE | DT_VCENTER, { 6, 4, 160, 40 } },
    { "Messwert Kanal 12", DT_SINGLELINE | DT_CENTER | DT_BOTTOM, { 6, 4, 160, 40 } },
    { "Messwert Kanal 12", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, { 6, 4, 161, 41 } },
    { "Zeile eins\nZeile   drei", DT_CENTER, { 6, 4, 200, 86 } },
    { "Zeile eins\nzwei\nGro\xDF" "e Fl\xE4" "che", DT_RIGHT, { 6, 4, 200, 86 } },
    { "Ein Text, der nicht in das Feld passt", DT_SINGLELINE, { 6, 4, 90, 30 } },
    { "Ein Text, der nicht passt", DT_SINGLELINE | DT_NOCLIP, { 6, 4, 90, 30 } },
    { "Messwert Kanal 12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } },
    { "Zwei\nlange Zeilen", DT_CALCRECT | DT_CENTER, { 7, 5, 150, 5 } },
};

// The result and rectangle worked out from the lines.
void EdgeExpectStyledMeasures(const ControlByteCase& c, const std::vector<EdgeLinePlace>& arrLines, int nResult,
                              const RECT& rcAnswered)
{
    const RECT& R = c.rc;
    const RECT& rcFirst = arrLines.front().rc;
    const RECT& rcLast = arrLines.back().rc;
    const bool bAcross = (c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0;
    EXPECT_EQ(bAcross ? rcLast.bottom - R.top : rcLast.bottom - rcFirst.top, nResult);
    if ((c.nFlags & DT_CALCRECT) != 0) {
        int nWidest = 0;
        for (const EdgeLinePlace& l : arrLines)
            nWidest = std::max<int>(nWidest, l.rc.right - l.rc.left);
        EXPECT_EQ(RectText(RECT{ R.left, R.top, R.left + nWidest, rcLast.bottom }), RectText(rcAnswered));
    } else {
        EXPECT_EQ(RectText(R), RectText(rcAnswered));
    }
}

// Draws on the reference canvas as the engine clips: within the rectangle unless DT_NOCLIP.
template <class TDraw>
void EdgeDrawClipped(TextCanvas& canvas, const ControlByteCase& c, TDraw draw)
{
    const int nSaved = ::SaveDC(canvas.hdc());
    if ((c.nFlags & DT_NOCLIP) == 0)
        ::IntersectClipRect(canvas.hdc(), c.rc.left, c.rc.top, c.rc.right, c.rc.bottom);
    draw();
    ::RestoreDC(canvas.hdc(), nSaved);
}

} // namespace

// Themed texts: the theme is asked once a line, for the line's text at the place DrawText gives
// the line, as high as the font; its drawing (here DrawTextW in the options' colour) makes the
// pixels. Result and rectangle as DrawText answers them.
TEST(PlainEngineEdges, ThemedTextsDrawEachLineThroughTheTheme)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    FakeVisualStyles vs;
    vs.RecordTexts();
    vs.MeasureTexts(0);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] =
        reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&EdgeRecordThemeTextEx));
    DTTOPTS options = {};
    options.dwFlags = DTT_TEXTCOLOR;
    options.crText = RGB(255, 0, 0);
    DTTOPTS plain = {};    // the DC's colour
    for (const ControlByteCase& c : kEdgeStyledCases)
        for (const DTTOPTS* pOptions : { &options, &plain })
            for (bool bOpaque : { false, true }) {
                SCOPED_TRACE(c.strText + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                             + (pOptions == &plain ? " plain" : " coloured") + (bOpaque ? " opaque" : " transparent"));
                TextCanvas reference(220, 90), engine(220, 90);
                PrepareTextCanvas(reference, bOpaque);
                PrepareTextCanvas(engine, bOpaque);
                const std::vector<EdgeLinePlace> arrLines = EdgeWorkOutLines(reference.hdc(), c.strText, c.nFlags, c.rc);
                const COLORREF clrInk = pOptions == &plain ? RGB(0, 0, 255) : RGB(255, 0, 0);
                const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
                if (!bCalc) {
                    EdgeDrawClipped(reference, c, [&]() {
                        for (const EdgeLinePlace& l : arrLines) {
                            const std::wstring s = WideText(l.strLine);
                            EdgeDrawAsTheTheme(reference.hdc(), s.c_str(), static_cast<int>(s.size()),
                                               DT_SINGLELINE | DT_NOPREFIX, l.rc, clrInk);
                        }
                    });
                }
                g_edgeThemeCalls.clear();
                RECT rc = c.rc;
                const int nResult = RichDrawText(3, 0, engine.hdc(), c.strText.c_str(), -1, &rc, c.nFlags, 0, nullptr,
                                                 L"BUTTON", 0, 1, 1, pOptions, nullptr);
                EdgeExpectStyledMeasures(c, arrLines, nResult, rc);
                EXPECT_TRUE(SameInk(reference, engine, clrInk));
                if (bCalc) {
                    EXPECT_TRUE(g_edgeThemeCalls.empty());
                    continue;
                }
                EXPECT_FALSE(Empty(engine.BoundsOf(clrInk, RECT{ 0, 0, 220, 90 })));
                // Each line once, at its place; a line running past the rectangle may be asked
                // for only as far as it is seen.
                ASSERT_EQ(arrLines.size(), g_edgeThemeCalls.size());
                for (size_t i = 0; i < arrLines.size(); ++i) {
                    const std::wstring strLine = WideText(arrLines[i].strLine);
                    const EdgeThemeCall& call = g_edgeThemeCalls[i];
                    const RECT& rcLine = arrLines[i].rc;
                    EXPECT_EQ(rcLine.left, call.rc.left) << i;
                    EXPECT_EQ(rcLine.top, call.rc.top) << i;
                    EXPECT_EQ(rcLine.bottom, call.rc.bottom) << i;
                    if (rcLine.right <= c.rc.right || (c.nFlags & DT_NOCLIP) != 0) {
                        EXPECT_TRUE(call.strText == strLine) << i;
                        EXPECT_EQ(rcLine.right, call.rc.right) << i;
                    } else {
                        EXPECT_FALSE(call.strText.empty()) << i;
                        EXPECT_EQ(0, strLine.compare(0, call.strText.size(), call.strText)) << i;
                        EXPECT_GE(call.rc.right, c.rc.right) << i;
                    }
                }
            }
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] = nullptr;
}

// Disabled texts: each line drawn twice with DrawStateA, in the highlight colour at its offset
// and then in the shadow colour at its own, from the place DrawText gives the line; the
// system's colours where the record names none.
TEST(PlainEngineEdges, DisabledTextsDrawEachLineTwiceWithDrawState)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    DRAWSTATETEXTDATA standard;
    standard.m_ptShadowOffset = { 1, 1 };
    DRAWSTATETEXTDATA coloured;
    coloured.m_clrHighlight = RGB(255, 0, 0);
    coloured.m_clrShadow = RGB(0, 0, 255);
    coloured.m_ptHighlightOffset = { 1, 0 };
    coloured.m_ptShadowOffset = { 2, 3 };
    for (const ControlByteCase& c : kEdgeStyledCases)
        for (const DRAWSTATETEXTDATA* pData : { &standard, &coloured })
            for (bool bOpaque : { false, true }) {
                SCOPED_TRACE(c.strText + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                             + (pData == &standard ? " standard" : " coloured") + (bOpaque ? " opaque" : " transparent"));
                TextCanvas reference(220, 90), engine(220, 90);
                PrepareTextCanvas(reference, bOpaque);
                PrepareTextCanvas(engine, bOpaque);
                const std::vector<EdgeLinePlace> arrLines = EdgeWorkOutLines(reference.hdc(), c.strText, c.nFlags, c.rc);
                const COLORREF clrHighlight = pData->m_clrHighlight != COLORREF(-1) ? pData->m_clrHighlight
                                                                                     : ::GetSysColor(COLOR_BTNHIGHLIGHT);
                const COLORREF clrShadow = pData->m_clrShadow != COLORREF(-1) ? pData->m_clrShadow
                                                                               : ::GetSysColor(COLOR_BTNSHADOW);
                const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
                if (!bCalc) {
                    EdgeDrawClipped(reference, c, [&]() {
                        for (const EdgeLinePlace& l : arrLines) {
                            const POINT offsets[2] = { pData->m_ptHighlightOffset, pData->m_ptShadowOffset };
                            const COLORREF colours[2] = { clrHighlight, clrShadow };
                            for (int n = 0; n < 2; ++n) {
                                ::SetTextColor(reference.hdc(), colours[n]);
                                ::DrawStateA(reference.hdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(l.strLine.c_str()),
                                             static_cast<WPARAM>(l.strLine.size()), l.rc.left + offsets[n].x,
                                             l.rc.top + offsets[n].y, l.rc.right - l.rc.left, l.rc.bottom - l.rc.top,
                                             DST_TEXT | pData->m_nDrawStateFlags);
                            }
                        }
                    });
                    ::SetTextColor(reference.hdc(), RGB(0, 0, 255));
                }
                RECT rc = c.rc;
                const int nResult = RichDrawText(3, 0, engine.hdc(), c.strText.c_str(), -1, &rc, c.nFlags, 0, nullptr,
                                                 nullptr, 0, 0, 0, nullptr, pData);
                EdgeExpectStyledMeasures(c, arrLines, nResult, rc);
                EXPECT_TRUE(SameInk(reference, engine, clrShadow));
                if (!bCalc) {
                    EXPECT_FALSE(Empty(engine.BoundsOf(clrShadow, RECT{ 0, 0, 220, 90 })));
                }
            }
}

// Wrapped texts upright, with blanks at the wraps, line feeds, wide words and hyphens, at
// widths that wrap them anywhere from every word to none: DrawTextA's pixels, results and
// measured rectangles. In an empty rectangle nothing bounds the lines: they are those DrawTextA
// gives in a rectangle 32767 pixels wide.
TEST(PlainEngineEdges, WrappedTextsAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* arrTexts[] = { "Messung gestartet am Montag", "Zeile eins ist lang\nzwei\n\nvierte",
                               "Ende mit Blank \nund danach", "Unmoeglichlangeswort und kurz",
                               "Soll-Wert-Anzeige mit -5 V", "aaa     bbb ccc   ddd  ", "A B C D E F" };
    const int arrWidths[] = { 0, 6, 25, 41, 57, 70, 95, 131 };
    for (const char* s : arrTexts)
        for (int nWidth : arrWidths)
            for (UINT nAlign : { UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT) })
                for (UINT nCalc : { 0u, UINT(DT_CALCRECT) })
                    for (bool bOpaque : { false, true }) {
                        if (nCalc != 0 && bOpaque)
                            continue;    // measuring paints nothing
                        const UINT nFlags = DT_WORDBREAK | nAlign | nCalc;
                        const RECT rc = { 6, 4, 6 + nWidth, nCalc != 0 ? 4 : 296 };
                        SCOPED_TRACE(std::string(s) + " flags " + RichFlagsText(nFlags) + " in " + RectText(rc)
                                     + (bOpaque ? " opaque" : " transparent"));
                        TextCanvas system(220, 300), engine(220, 300);
                        PrepareTextCanvas(system, bOpaque);
                        PrepareTextCanvas(engine, bOpaque);
                        RECT rcSystem = rc, rcEngine = rc;
                        if (nWidth == 0)
                            rcSystem.right = rc.left + 32767;
                        const int nSystem = ::DrawTextA(system.hdc(), s, -1, &rcSystem, nFlags);
                        const int nEngine = RichDrawText(3, 0, engine.hdc(), s, -1, &rcEngine, nFlags);
                        EXPECT_EQ(nSystem, nEngine);
                        EXPECT_EQ(RectText(nCalc != 0 || nWidth != 0 ? rcSystem : rc), RectText(rcEngine));
                        EXPECT_TRUE(SameInk(system, engine));
                        if (nCalc == 0 && (nWidth != 0 || nAlign == DT_LEFT)) {
                            EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 300 })));
                        }
                    }
}

namespace {

// A turned text worked out by hand: its lines run along the rectangle from the reading start
// (the bottom at 90 degrees, as the text reads upwards; the right at 180; the top at 270), one
// font height apart across it, each aligned along by the flags (a centred or right-aligned line
// longer than the rectangle starts before it); a single line that is drawn is aligned across as
// well, never before the rectangle's start.
struct EdgeTurnedLine
{
    std::string strLine;
    RECT rc;    // on the canvas
};

std::vector<EdgeTurnedLine> EdgeWorkOutTurned(TextCanvas& canvas, int nAngle, const std::string& strText, UINT nFlags,
                                              const RECT& R)
{
    // The lines as they stand, broken at their line feeds only.
    const std::vector<HandLine> arrLines =
        HandLines(canvas.hdc(), strText, (nFlags & ~UINT(DT_WORDBREAK)) | DT_NOPREFIX, 0, HandMeasure{ canvas.hdc(), 0 });
    const HandLayout e = HandLayOut(canvas.hdc(), arrLines, nAngle, nFlags, R);
    std::vector<EdgeTurnedLine> arr;
    for (size_t i = 0; i < arrLines.size(); ++i) {
        std::string strLine;
        for (const HandPiece& p : arrLines[i].arrPieces)
            strLine += p.strText;
        arr.push_back(EdgeTurnedLine{ strLine, e.arrLineRects[i] });
    }
    return arr;
}

// The lines drawn with the canvas's font turned by the angle, clipped as the engine clips.
void EdgeDrawTurned(TextCanvas& canvas, int nAngle, UINT nFlags, const RECT& R, const std::vector<EdgeTurnedLine>& arr)
{
    std::vector<std::string> arrTexts;
    std::vector<RECT> arrPlaces;
    for (const EdgeTurnedLine& l : arr) {
        arrTexts.push_back(l.strLine);
        arrPlaces.push_back(l.rc);
    }
    DrawTurnedTexts(canvas, nAngle, nFlags, R, arrTexts, arrPlaces);
}

} // namespace

// Turned texts worked out by hand: a centred or
// right-aligned line longer than the rectangle (it starts before the rectangle, as DrawText
// places it), and an empty rectangle (32767 pixels along and across the lines from its corner).
TEST(PlainEngineEdges, TurnedOverlongLinesAndEmptyRectanglesWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const struct
    {
        int nAngle;
        const char* strText;
        UINT nFlags;
        RECT rc;
    } cases[] = {
        { 90, "Ein Text, der nicht in das Feld passt", DT_SINGLELINE | DT_CENTER, { 10, 6, 40, 60 } },
        { 90, "Ein Text, der nicht in das Feld passt", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, { 10, 6, 40, 61 } },
        { 270, "Ein Text, der nicht in das Feld passt", DT_SINGLELINE | DT_RIGHT, { 10, 6, 40, 61 } },
        { 270, "Ein Text, der nicht\nin das Feld passt", DT_CENTER, { 10, 6, 60, 61 } },
        { 180, "Ein Text, der nicht passt", DT_SINGLELINE | DT_CENTER, { 6, 10, 91, 40 } },
        { 180, "Ein Text, der nicht passt", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, { 6, 10, 90, 40 } },
        { 90, "Kanal 12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } },
        { 90, "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_CENTER, { 7, 5, 7, 5 } },
        { 270, "Zwei\nlange Zeilen", DT_CALCRECT, { 10, 10, 10, 10 } },
        { 180, "Zwei\nlange Zeilen", DT_CALCRECT | DT_RIGHT, { 10, 10, 10, 10 } },
        { 270, "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_VCENTER, { 100, 6, 100, 6 } },
        { 90, "Zwei\nlange Zeilen", DT_CALCRECT, { 10, 10, 30, 10 } },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), engine(220, 150);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(reference.hdc(), &tm);
            const int h = tm.tmHeight;
            RECT R = c.rc;
            if (R.right <= R.left)
                R.right = R.left + 32767;
            if (R.bottom <= R.top)
                R.bottom = R.top + 32767;
            const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
            const std::vector<EdgeTurnedLine> arr = EdgeWorkOutTurned(reference, c.nAngle, c.strText, c.nFlags, R);
            if (!bCalc)
                EdgeDrawTurned(reference, c.nAngle, c.nFlags, R, arr);
            RECT rc = c.rc;
            const int nEngine = RichDrawText(3, c.nAngle, engine.hdc(), c.strText, -1, &rc, c.nFlags);
            // The lines' union, each line counted along only when it is not empty.
            RECT rcUnion = arr.front().rc;
            for (const EdgeTurnedLine& l : arr) {
                rcUnion.left = std::min(rcUnion.left, l.rc.left);
                rcUnion.top = std::min(rcUnion.top, l.rc.top);
                rcUnion.right = std::max(rcUnion.right, l.rc.right);
                rcUnion.bottom = std::max(rcUnion.bottom, l.rc.bottom);
            }
            const int nLines = static_cast<int>(arr.size());
            const int nExpected = (c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0 ? rcUnion.bottom - R.top
                                                                             : rcUnion.bottom - rcUnion.top;
            EXPECT_EQ(nExpected, nEngine);
            if (c.nAngle == 180) {
                EXPECT_EQ(nLines * h, rcUnion.bottom - rcUnion.top);
            }
            if (bCalc) {
                RECT rcCalc = rcUnion;
                if ((c.nFlags & (DT_CENTER | DT_RIGHT)) != 0)
                    ::OffsetRect(&rcCalc, R.left - rcCalc.left, 0);
                EXPECT_EQ(RectText(rcCalc), RectText(rc));
            } else {
                EXPECT_EQ(RectText(c.rc), RectText(rc));
                EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
            }
            EXPECT_TRUE(SameInk(reference, engine));
        }
}

// Wrapped texts turned: the lines are those worked out by hand (first checked against
// DrawTextA, which wraps the upright text in a rectangle as long as the turned one along its
// lines, the same), then laid out, drawn and measured turned as a text of those lines.
TEST(PlainEngineEdges, TurnedWrappedTextsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* arrTexts[] = { "Messung gestartet am Montag", "A B C D E F", "Wert eins\nzwei drei",
                               "Unmoeglichlangeswort und kurz" };
    for (int nAngle : { 90, 180, 270 })
        for (const char* s : arrTexts)
            for (int nAlong : { 25, 70, 131 })
                for (UINT nAlign : { UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT) })
                    for (UINT nCalc : { 0u, UINT(DT_CALCRECT) }) {
                        const UINT nFlags = DT_WORDBREAK | nAlign | nCalc;
                        const RECT rc = nAngle == 180 ? RECT{ 6, 4, 6 + nAlong, 146 } : RECT{ 6, 4, 216, 4 + nAlong };
                        SCOPED_TRACE(std::to_string(nAngle) + " " + s + " flags " + RichFlagsText(nFlags) + " in "
                                     + RectText(rc));
                        TextCanvas system(220, 300), upright(220, 300), reference(220, 150), engine(220, 150);
                        for (TextCanvas* p : { &system, &upright, &reference, &engine })
                            PrepareTextCanvas(*p, false);
                        const std::string strLines = HandLinesText(
                            HandLines(reference.hdc(), s, DT_WORDBREAK | nAlign, nAlong, HandMeasure{ reference.hdc(), 0 }));
                        // The hand-wrapped lines are DrawTextA's.
                        RECT rcSystem = { 6, 4, 6 + nAlong, 296 }, rcUpright = rcSystem;
                        ::DrawTextA(system.hdc(), s, -1, &rcSystem, DT_WORDBREAK | nAlign);
                        ::DrawTextA(upright.hdc(), strLines.c_str(), -1, &rcUpright, nAlign);
                        ASSERT_TRUE(upright.SameAs(system)) << strLines;
                        const std::vector<EdgeTurnedLine> arr = EdgeWorkOutTurned(reference, nAngle, strLines, nFlags, rc);
                        if (nCalc == 0)
                            EdgeDrawTurned(reference, nAngle, nFlags, rc, arr);
                        RECT rcEngine = rc;
                        const int nEngine = RichDrawText(3, nAngle, engine.hdc(), s, -1, &rcEngine, nFlags);
                        RECT rcUnion = arr.front().rc;
                        for (const EdgeTurnedLine& l : arr) {
                            if (l.strLine.empty())
                                continue;
                            rcUnion.left = std::min(rcUnion.left, l.rc.left);
                            rcUnion.top = std::min(rcUnion.top, l.rc.top);
                            rcUnion.right = std::max(rcUnion.right, l.rc.right);
                            rcUnion.bottom = std::max(rcUnion.bottom, l.rc.bottom);
                        }
                        // Across the lines every line counts, an empty one too; along them only
                        // those that hold text.
                        RECT rcCalc = rcUnion;
                        if (nAngle == 180) {
                            rcCalc.top = arr.back().rc.top;
                            rcCalc.bottom = arr.front().rc.bottom;
                        } else if (nAngle == 90) {
                            rcCalc.left = arr.front().rc.left;
                            rcCalc.right = arr.back().rc.right;
                        } else {
                            rcCalc.left = arr.back().rc.left;
                            rcCalc.right = arr.front().rc.right;
                        }
                        EXPECT_EQ(rcCalc.bottom - rcCalc.top, nEngine);
                        if (nCalc != 0) {
                            if (nAlign != DT_LEFT)
                                ::OffsetRect(&rcCalc, rc.left - rcCalc.left, 0);
                            EXPECT_EQ(RectText(rcCalc), RectText(rcEngine));
                        } else {
                            EXPECT_EQ(RectText(rc), RectText(rcEngine));
                        }
                        EXPECT_TRUE(SameInk(reference, engine));
                    }
}

// Upright texts with several mnemonic prefixes on several lines, and a prefix before a tab
// stop: DrawTextA's pixels (the underlines too), results and measured rectangles.
TEST(PlainEngineEdges, PrefixesAmongTabsAndLinesAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const ControlByteCase cases[] = {
        { "&Mess&wert\nund &Zeit\nohne", DT_RIGHT, { 6, 4, 200, 86 } },
        { "&Mess&wert\nund &Zeit", DT_CALCRECT | DT_CENTER, { 6, 4, 200, 4 } },
        { "Ka&nal\tB", DT_SINGLELINE | DT_EXPANDTABS | DT_VCENTER, { 6, 4, 200, 40 } },
        { "Messung &starten", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, { 6, 4, 200, 40 } },
    };
    for (const ControlByteCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(c.strText + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                         + (bOpaque ? " opaque" : " transparent"));
            TextCanvas system(220, 90), engine(220, 90);
            PrepareTextCanvas(system, bOpaque);
            PrepareTextCanvas(engine, bOpaque);
            RECT rcSystem = c.rc, rcEngine = c.rc;
            const int nSystem = ::DrawTextA(system.hdc(), c.strText.c_str(), -1, &rcSystem, c.nFlags);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), c.strText.c_str(), -1, &rcEngine, c.nFlags);
            ExpectAnsweredAsDrawTextA(system, engine, nSystem, nEngine, rcSystem, rcEngine);
        }
}
