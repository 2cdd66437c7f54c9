// The plain engine at its edges, through the drawing entry: texts holding control bytes, and
// line feeds on a single line, drawn and measured as DrawTextA draws them; the modified string
// cut at the caller's allowance; a text the parser leaves empty; the path and the end ellipsis
// together; a path on the last of several lines; right-to-left texts reordered before they are
// drawn.
#include "richtext_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string EdgeFlagsText(UINT nFlags)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%X", nFlags);
    return buf;
}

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

void EdgePrepareCanvas(TextCanvas& canvas, bool bOpaque)
{
    canvas.Fill(RGB(0, 128, 0));
    ::SetBkMode(canvas.hdc(), bOpaque ? OPAQUE : TRANSPARENT);
    ::SetBkColor(canvas.hdc(), RGB(255, 255, 0));
    ::SetTextColor(canvas.hdc(), RGB(0, 0, 255));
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
            SCOPED_TRACE(EdgeVisibleText(c.strText) + " flags " + EdgeFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas system(220, 90), engine(220, 90);
            EdgePrepareCanvas(system, bOpaque);
            EdgePrepareCanvas(engine, bOpaque);
            const int nLength = static_cast<int>(c.strText.size());
            RECT rcSystem = c.rc, rcEngine = c.rc;
            const int nSystem = ::DrawTextA(system.hdc(), c.strText.c_str(), nLength, &rcSystem, c.nFlags);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), c.strText.c_str(), nLength, &rcEngine, c.nFlags);
            EXPECT_EQ(nSystem, nEngine);
            EXPECT_EQ(RectText(rcSystem), RectText(rcEngine));
            EXPECT_TRUE(engine.SameAs(system))
                << "system ink " << RectText(system.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 }))
                << " engine ink " << RectText(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 }));
        }
}


namespace {

// A caller's buffer for the modified string: the text, its zero, DrawText's allowance of four
// characters past the text (filled with '#'), and guard bytes behind that must stay.
struct EdgeModifyBuffer
{
    static const int kGuard = 8;
    explicit EdgeModifyBuffer(const std::string& s) : nLength(static_cast<int>(s.size()))
    {
        bytes.assign(static_cast<size_t>(nLength) + 4 + kGuard, '#');
        std::memcpy(&bytes[0], s.c_str(), s.size() + 1);
    }
    char* data() { return &bytes[0]; }
    std::string Text() const { return std::string(bytes.data()); }
    std::string Allowance() const { return std::string(bytes.data(), static_cast<size_t>(nLength) + 4); }
    std::string Guard() const { return std::string(bytes.data() + nLength + 4, kGuard); }
    int nLength;
    std::vector<char> bytes;
};

} // namespace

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
            SCOPED_TRACE(EdgeVisibleText(c.strText) + " flags " + EdgeFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas system(220, 90), engine(220, 90);
            EdgePrepareCanvas(system, bOpaque);
            EdgePrepareCanvas(engine, bOpaque);
            EdgeModifyBuffer bufSystem(c.strText), bufEngine(c.strText);
            RECT rcSystem = c.rc, rcEngine = c.rc;
            const int nSystem = ::DrawTextA(system.hdc(), bufSystem.data(), -1, &rcSystem, c.nFlags);
            const int nEngine = RichDrawText(3, 0, engine.hdc(), bufEngine.data(), -1, &rcEngine, c.nFlags);
            EXPECT_EQ(nSystem, nEngine);
            EXPECT_EQ(RectText(rcSystem), RectText(rcEngine));
            EXPECT_TRUE(engine.SameAs(system));
            EXPECT_EQ(EdgeVisibleText(bufSystem.Text()), EdgeVisibleText(bufEngine.Text()));
            EXPECT_NE(c.strText, bufEngine.Text());
            EXPECT_EQ(std::string(EdgeModifyBuffer::kGuard, '#'), bufEngine.Guard());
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
            SCOPED_TRACE(EdgeVisibleText(c.strText) + " flags " + EdgeFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 90), engine(220, 90);
            EdgePrepareCanvas(reference, bOpaque);
            EdgePrepareCanvas(engine, bOpaque);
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
            EXPECT_TRUE(engine.SameAs(reference))
                << "reference ink " << RectText(reference.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 }))
                << " engine ink " << RectText(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 }));
            if (!bCalc) {
                EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 })));
            }
        }
}
