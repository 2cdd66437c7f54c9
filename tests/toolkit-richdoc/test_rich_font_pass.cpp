// The fonts that the text states of one pass share: one per font record while the pass runs,
// deleted when its outermost scope ends, a bounded number of them, and documents painted
// with shared fonts look as painted with a font per item.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

LOGFONTA FontPassRecord(int nHeight, bool bUnderline = false)
{
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    lf.lfUnderline = bUnderline ? 1 : 0;
    std::strcpy(lf.lfFaceName, "Tahoma");
    return lf;
}

bool FontPassIsFont(HFONT h)
{
    return h != nullptr && ::GetObjectType(h) == OBJ_FONT;
}

// The height a font handle was made with, read back from the system.
LONG FontPassHeightOf(HFONT h)
{
    LOGFONTA lf = {};
    ::GetObjectA(h, sizeof(lf), &lf);
    return lf.lfHeight;
}

} // namespace

TEST(RichFontPass, OneFontPerRecordWhileThePassRuns)
{
    const LOGFONTA lf12 = FontPassRecord(-12), lf12u = FontPassRecord(-12, true), lf20 = FontPassRecord(-20);
    // Outside a pass nothing is kept: the caller makes its own.
    EXPECT_EQ(CRichFontPassScope::FindOrCreate(lf12), nullptr);
    HFONT h12 = nullptr, h12u = nullptr, h20 = nullptr;
    {
        CRichFontPassScope pass;
        h12 = CRichFontPassScope::FindOrCreate(lf12);
        h12u = CRichFontPassScope::FindOrCreate(lf12u);
        ASSERT_TRUE(FontPassIsFont(h12));
        ASSERT_TRUE(FontPassIsFont(h12u));
        EXPECT_NE(h12, h12u);
        EXPECT_EQ(FontPassHeightOf(h12), -12);
        {
            // A pass inside the pass (a layout inside a drawing call) shares the fonts and
            // leaves them alive when it ends.
            CRichFontPassScope inner;
            EXPECT_EQ(CRichFontPassScope::FindOrCreate(lf12), h12);
            h20 = CRichFontPassScope::FindOrCreate(lf20);
            ASSERT_TRUE(FontPassIsFont(h20));
            EXPECT_EQ(FontPassHeightOf(h20), -20);
        }
        EXPECT_TRUE(FontPassIsFont(h12));
        EXPECT_TRUE(FontPassIsFont(h20));
        EXPECT_EQ(CRichFontPassScope::FindOrCreate(lf20), h20);
        // The face name's bytes after its end do not make another record.
        LOGFONTA lfTail = lf12;
        lfTail.lfFaceName[LF_FACESIZE - 1] = 'x';
        CExtRichFontDescription font;
        font.m_lf = lfTail;
        LOGFONTA lfTurned = {};
        ASSERT_TRUE(font.GetTurnedLogFont(0, false, lfTurned));
        EXPECT_EQ(CRichFontPassScope::FindOrCreate(lfTurned), h12);
    }
    // The outermost scope deleted them all.
    EXPECT_FALSE(FontPassIsFont(h12));
    EXPECT_FALSE(FontPassIsFont(h12u));
    EXPECT_FALSE(FontPassIsFont(h20));
    EXPECT_EQ(CRichFontPassScope::FindOrCreate(lf12), nullptr);
}

TEST(RichFontPass, KeepsABoundedNumberOfFonts)
{
    std::vector<HFONT> arrKept;
    {
        CRichFontPassScope pass;
        for (int i = 0; i < CRichFontPassScope::__RCL_MAX_KEPT_FONTS; ++i) {
            HFONT h = CRichFontPassScope::FindOrCreate(FontPassRecord(-(5 + i)));
            ASSERT_TRUE(FontPassIsFont(h)) << i;
            arrKept.push_back(h);
        }
        EXPECT_EQ(std::set<HFONT>(arrKept.begin(), arrKept.end()).size(), arrKept.size());
        // Full: a new record is not kept, the kept ones are still found.
        EXPECT_EQ(CRichFontPassScope::FindOrCreate(FontPassRecord(-200)), nullptr);
        EXPECT_EQ(CRichFontPassScope::FindOrCreate(FontPassRecord(-5)), arrKept.front());

        // A text state past the bound makes its own font and deletes it at its end; one
        // within it selects the kept font and leaves it alive.
        RichDocTextSurface surface;
        CExtRichStyleDescription style;
        style.m_font.m_lf = FontPassRecord(-200);
        HFONT hOwn = nullptr;
        {
            CTextStateScope state(CDC::FromHandle(surface.m_hDC), style, 0, false);
            hOwn = static_cast<HFONT>(::GetCurrentObject(surface.m_hDC, OBJ_FONT));
            EXPECT_TRUE(FontPassIsFont(hOwn));
            EXPECT_EQ(FontPassHeightOf(hOwn), -200);
            EXPECT_EQ(std::count(arrKept.begin(), arrKept.end(), hOwn), 0);
        }
        EXPECT_FALSE(FontPassIsFont(hOwn));
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
        style.m_font.m_lf = FontPassRecord(-6);
        {
            CTextStateScope state(CDC::FromHandle(surface.m_hDC), style, 0, false);
            EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), arrKept[1]);
        }
        EXPECT_TRUE(FontPassIsFont(arrKept[1]));
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
    }
    for (HFONT h : arrKept)
        EXPECT_FALSE(FontPassIsFont(h));
}

TEST(RichFontPass, TextStatesOfOnePassShareTheTurnedFont)
{
    RichDocTextSurface surface;
    CExtRichStyleDescription style;
    style.m_font.m_lf = FontPassRecord(-16);
    struct Case
    {
        int nAngle;
        bool bUnderline;
        LONG nEscapement;
        BYTE nUnderline;
    };
    const Case cases[] = { { 0, false, 0, 0 }, { 0, true, 0, 1 }, { 90, false, 2700, 0 }, { 270, true, 900, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAngle);
        CRichFontPassScope pass;
        HFONT hFirst = nullptr;
        {
            CTextStateScope state(CDC::FromHandle(surface.m_hDC), style, c.nAngle, c.bUnderline);
            hFirst = static_cast<HFONT>(::GetCurrentObject(surface.m_hDC, OBJ_FONT));
        }
        ASSERT_TRUE(FontPassIsFont(hFirst));
        LOGFONTA lf = {};
        ::GetObjectA(hFirst, sizeof(lf), &lf);
        EXPECT_EQ(lf.lfEscapement, c.nEscapement);
        EXPECT_EQ(lf.lfUnderline, c.nUnderline);
        EXPECT_EQ(lf.lfHeight, -16);
        // The metrics the second state reads are those of the font, on this DC and on another.
        HFONT hSame = ::CreateFontIndirectA(&lf);
        for (int nSurface = 0; nSurface < 2; ++nSurface) {
            RichDocTextSurface other(50, 50);
            HDC hDC = nSurface == 0 ? surface.m_hDC : other.m_hDC;
            TEXTMETRICA tmExpected = {};
            HGDIOBJ hOld = ::SelectObject(hDC, hSame);
            ::GetTextMetricsA(hDC, &tmExpected);
            ::SelectObject(hDC, hOld);
            CTextStateScope state(CDC::FromHandle(hDC), style, c.nAngle, c.bUnderline);
            EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), hFirst);
            EXPECT_FALSE(state.m_bOwnFont);
            EXPECT_EQ(state.m_tm.tmHeight, tmExpected.tmHeight);
            EXPECT_EQ(state.m_tm.tmAscent, tmExpected.tmAscent);
            EXPECT_EQ(state.m_tm.tmAveCharWidth, tmExpected.tmAveCharWidth);
            EXPECT_EQ(state.m_tm.tmUnderlined != 0, c.nUnderline != 0);
        }
        ::DeleteObject(hSame);
    }
    EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
}

// A document of more font sizes than a pass keeps, painted with the fonts kept and with a
// font made and deleted for each text state: the same pixels, and the DC's own font selected
// again afterwards.
TEST(RichFontPass, DocumentPaintedWithKeptFontsAsWithAFontPerItem)
{
    std::string strHtml = "<html><body>";
    for (int i = 0; i < CRichFontPassScope::__RCL_MAX_KEPT_FONTS + 16; ++i) {
        strHtml += "<span style=\"font-size: " + std::to_string(6 + i % 40) + "px\">w" + std::to_string(i)
                   + "</span><b style=\"font-size: " + std::to_string(8 + i) + "px\">B</b> ";
        if (i % 7 == 0)
            strHtml += "<u>under</u> <i>it</i> ";
    }
    strHtml += "</body></html>";
    const int cx = 400, cy = 600;
    RichDocTextSurface kept(cx, cy), own(cx, cy);
    const RECT rc = { 0, 0, cx, cy };
    const POINT ptNone = { 0, 0 };
    const bool bOld = CRichFontPassScope::s_bKeepFonts;
    for (RichDocTextSurface* pSurface : { &kept, &own }) {
        CRichFontPassScope::s_bKeepFonts = pSurface == &kept;
        CExtRichContentLayout layout(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0);
        layout.LayoutPass(CDC::FromHandle(pSurface->m_hDC), &rc);
        layout.Paint(CDC::FromHandle(pSurface->m_hDC), &rc, &ptNone);
        EXPECT_EQ(::GetCurrentObject(pSurface->m_hDC, OBJ_FONT), pSurface->m_hFont);
        // Switched off, a text state inside a pass makes its own font.
        CRichFontPassScope pass;
        CTextStateScope state(CDC::FromHandle(pSurface->m_hDC), *layout.GetRoot()->GetStyle(), 0, false);
        EXPECT_EQ(state.m_bOwnFont, pSurface == &own);
    }
    CRichFontPassScope::s_bKeepFonts = bOld;
    int nDark = 0, nDiffer = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            nDark += kept.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
            nDiffer += kept.Pixel(x, y) != own.Pixel(x, y) ? 1 : 0;
        }
    EXPECT_GT(nDark, 2000);
    EXPECT_EQ(nDiffer, 0);
}

// Texts measured in a pass keep their extents per DC and kept font: a nested text state of
// another size, one past the bound (its own font) and a font turned by hand for a rotated run
// all measure in their own font, and the outer font's extents come back after them.
TEST(RichFontPass, KeptExtentsFollowTheFontOfTheInnermostTextState)
{
    RichDocTextSurface surface;
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_HTML, 0);
    // The extents to expect: the same fonts made here and measured by the system.
    auto systemExtent = [&](int nHeight, const char* strText) {
        const LOGFONTA lf = FontPassRecord(nHeight);
        HFONT h = ::CreateFontIndirectA(&lf);
        HGDIOBJ hOld = ::SelectObject(surface.m_hDC, h);
        SIZE size = {};
        ::GetTextExtentPoint32A(surface.m_hDC, strText, static_cast<int>(std::strlen(strText)), &size);
        ::SelectObject(surface.m_hDC, hOld);
        ::DeleteObject(h);
        return size;
    };
    auto measure = [&](const char* strText) {
        return layout.MeasureText(surface.m_hDC, strText, static_cast<int>(std::strlen(strText)));
    };
    const SIZE size12 = systemExtent(-12, "Wortbreite"), size30 = systemExtent(-30, "Wortbreite");
    ASSERT_GT(size30.cx, size12.cx);
    CExtRichStyleDescription style12, style30;
    style12.m_font.m_lf = FontPassRecord(-12);
    style30.m_font.m_lf = FontPassRecord(-30);
    CRichFontPassScope pass;
    CTextStateScope state12(pDC, style12, 0, false);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(measure("Wortbreite").cx, size12.cx) << i;
        EXPECT_EQ(measure("Wortbreite").cy, size12.cy) << i;
        {
            CTextStateScope state30(pDC, style30, 0, false);
            EXPECT_EQ(measure("Wortbreite").cx, size30.cx) << i;
        }
        EXPECT_EQ(measure("Wortbreite").cx, size12.cx) << i;
    }
    // Past the bound of kept fonts: the state's own font, measured as such.
    for (int i = 0; i < CRichFontPassScope::__RCL_MAX_KEPT_FONTS; ++i)
        CRichFontPassScope::FindOrCreate(FontPassRecord(-40 - i));
    CExtRichStyleDescription style31;
    style31.m_font.m_lf = FontPassRecord(-31);
    {
        CTextStateScope state31(pDC, style31, 0, false);
        ASSERT_TRUE(state31.m_bOwnFont);
        EXPECT_EQ(measure("Wortbreite").cx, systemExtent(-31, "Wortbreite").cx);
        EXPECT_EQ(measure("Wortbreite").cx, systemExtent(-31, "Wortbreite").cx);
    }
    EXPECT_EQ(measure("Wortbreite").cx, size12.cx);
    // The larger kept font again, after all of them.
    CTextStateScope state30(pDC, style30, 0, false);
    EXPECT_EQ(measure("Wortbreite").cx, size30.cx);
}

// Text states inside text states (an item's runs inside the item): whatever an inner state
// leaves as it found (the same kept font, text colour or background mode) or changes, the DC
// shows the outer state's font, colours and mode again once the inner one ends, and its own
// ones once the outer one ends.
TEST(RichFontPass, NestedTextStatesGiveTheDcBackAsTheyFoundIt)
{
    RichDocTextSurface surface;
    HDC hDC = surface.m_hDC;
    ::SetTextColor(hDC, RGB(1, 2, 3));
    ::SetBkColor(hDC, RGB(4, 5, 6));
    ::SetBkMode(hDC, OPAQUE);
    struct Side
    {
        int nHeight;
        COLORREF clrText;       // -1: none declared
        COLORREF clrBackground; // -1: transparent
    };
    struct Case
    {
        const char* strWhat;
        Side outer, inner;
    };
    const COLORREF NONE = COLORREF(-1);
    const Case cases[] = {
        { "the same font and colour", { -12, RGB(255, 0, 0), NONE }, { -12, RGB(255, 0, 0), NONE } },
        { "another font", { -12, RGB(255, 0, 0), NONE }, { -20, RGB(255, 0, 0), NONE } },
        { "another text colour", { -12, RGB(255, 0, 0), NONE }, { -12, RGB(0, 0, 255), NONE } },
        { "no text colour inside", { -12, RGB(255, 0, 0), NONE }, { -12, NONE, NONE } },
        { "an opaque background inside", { -12, RGB(255, 0, 0), NONE }, { -12, RGB(255, 0, 0), RGB(0, 255, 0) } },
        { "opaque outside, transparent inside", { -12, NONE, RGB(0, 255, 0) }, { -12, NONE, NONE } },
        { "the same opaque background", { -16, NONE, RGB(0, 255, 0) }, { -16, NONE, RGB(0, 255, 0) } },
    };
    auto styleOf = [](const Side& side) {
        CExtRichStyleDescription style;
        style.m_font.m_lf = FontPassRecord(side.nHeight);
        style.m_clrText = side.clrText;
        if (side.clrBackground != COLORREF(-1)) {
            style.m_nBackgroundColorMode = 1;
            style.m_clrBackground = side.clrBackground;
        }
        return style;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        CRichFontPassScope pass;
        const CExtRichStyleDescription outerStyle = styleOf(c.outer), innerStyle = styleOf(c.inner);
        {
            CTextStateScope outer(CDC::FromHandle(hDC), outerStyle, 0, false);
            const HGDIOBJ hOuterFont = ::GetCurrentObject(hDC, OBJ_FONT);
            EXPECT_EQ(FontPassHeightOf(static_cast<HFONT>(hOuterFont)), c.outer.nHeight);
            const COLORREF clrOuterText = c.outer.clrText != NONE ? c.outer.clrText : RGB(1, 2, 3);
            const COLORREF clrOuterBack = c.outer.clrBackground != NONE ? c.outer.clrBackground : RGB(4, 5, 6);
            const int nOuterMode = c.outer.clrBackground != NONE ? OPAQUE : TRANSPARENT;
            EXPECT_EQ(::GetTextColor(hDC), clrOuterText);
            EXPECT_EQ(::GetBkMode(hDC), nOuterMode);
            {
                CTextStateScope inner(CDC::FromHandle(hDC), innerStyle, 0, false);
                EXPECT_EQ(FontPassHeightOf(static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT))), c.inner.nHeight);
                EXPECT_EQ(::GetTextColor(hDC), c.inner.clrText != NONE ? c.inner.clrText : clrOuterText);
                EXPECT_EQ(::GetBkMode(hDC), c.inner.clrBackground != NONE ? OPAQUE : TRANSPARENT);
                if (c.inner.clrBackground != NONE) {
                    EXPECT_EQ(::GetBkColor(hDC), c.inner.clrBackground);
                }
            }
            EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), hOuterFont);
            EXPECT_EQ(::GetTextColor(hDC), clrOuterText);
            EXPECT_EQ(::GetBkColor(hDC), clrOuterBack);
            EXPECT_EQ(::GetBkMode(hDC), nOuterMode);
        }
        EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), surface.m_hFont);
        EXPECT_EQ(::GetTextColor(hDC), RGB(1, 2, 3));
        EXPECT_EQ(::GetBkColor(hDC), RGB(4, 5, 6));
        EXPECT_EQ(::GetBkMode(hDC), OPAQUE);
    }
}
