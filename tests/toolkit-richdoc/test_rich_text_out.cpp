// The layout's measuring and drawing of a text at a point, the DC text state of one item
// and the viewport offset of a relatively positioned element, on 32-bit DIB sections.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
using TextOutTestSurface = RichDocTextSurface;
} // namespace

// MeasureText is held against GetTextExtentPoint32A on the same DC, so the expected numbers follow
// whatever font the surface has selected and none are hard-coded.
TEST(RichTextOut, MeasureTextPlainly)
{
    TextOutTestSurface surface;
    CExtRichContentLayout layout(nullptr, 0, 0);
    SIZE sizeSystem = {};
    ::GetTextExtentPoint32A(surface.m_hDC, "Messung", 7, &sizeSystem);
    // A zero extent here would make the successful rows look the same as the rows that expect 0,
    // so the test stops at once.
    ASSERT_GT(sizeSystem.cx, 0);
    struct Case { const char* strName; HDC hDC; const char* strText; int nLength; LONG cx; LONG cy; };
    const Case cases[] = {
        { "whole text", surface.m_hDC, "Messung", 7, sizeSystem.cx, sizeSystem.cy },
        { "zero-terminated", surface.m_hDC, "Messung", -1, sizeSystem.cx, sizeSystem.cy },
        { "no DC", nullptr, "Messung", 7, 0, 0 },
        { "no text", surface.m_hDC, nullptr, 7, 0, 0 },
        { "length 0", surface.m_hDC, "Messung", 0, 0, 0 },
        { "empty zero-terminated", surface.m_hDC, "", -1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // The 99s show that the call writes the size even when there is nothing to measure: a size
        // left untouched would fail the rows expecting 0.
        SIZE size = { 99, 99 };
        layout.MeasureText(&size, c.hDC, c.strText, c.nLength);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
    }
    // A theme class list on turned text is not themed: measured plainly.
    CExtRichContentLayout turned(nullptr, 0, 90);
    turned.m_strThemeClassList = L"BUTTON";
    SIZE size = {};
    turned.MeasureText(&size, surface.m_hDC, "Messung", 7);
    EXPECT_EQ(size.cx, sizeSystem.cx);
}

TEST(RichTextOut, DrawTextAtAPointTransparently)
{
    TextOutTestSurface surface;
    CExtRichContentLayout layout(nullptr, 0, 0);
    EXPECT_FALSE(layout.DrawText(nullptr, 0, 0, "x", 1));
    EXPECT_FALSE(layout.DrawText(surface.m_hDC, 0, 0, "x", 0));
    EXPECT_FALSE(layout.DrawText(surface.m_hDC, 0, 0, "", -1));
    EXPECT_FALSE(layout.DrawText(surface.m_hDC, 0, 0, nullptr, 3));
    // An empty rectangle with false counts the pixels outside it, which is the whole 200 by 100
    // surface. All of them still being white proves that the four refused calls drew nothing.
    EXPECT_EQ(surface.Count(RGB(255, 255, 255), { 0, 0, 0, 0 }, false), 200 * 100);

    // An opaque red background in the DC: the call draws without it and puts the mode back.
    ::SetBkMode(surface.m_hDC, OPAQUE);
    ::SetBkColor(surface.m_hDC, RGB(255, 0, 0));
    // The extent of the text gives the box it must stay in: from (30, 40) to 30 + cx and 40 + cy.
    SIZE size = {};
    ::GetTextExtentPoint32A(surface.m_hDC, "WM", 2, &size);
    EXPECT_TRUE(layout.DrawText(surface.m_hDC, 30, 40, "WM", 2));
    EXPECT_EQ(::GetBkMode(surface.m_hDC), OPAQUE);
    const RECT rcText = { 30, 40, 30 + size.cx, 40 + size.cy };
    EXPECT_GT(surface.Count(RGB(0, 0, 0), rcText, true), 20);
    EXPECT_EQ(surface.Count(RGB(0, 0, 0), rcText, false), 0);
    // The inside and outside counts together cover the whole surface, so a single red pixel
    // anywhere would show that the background was filled.
    EXPECT_EQ(surface.Count(RGB(255, 0, 0), rcText, true) + surface.Count(RGB(255, 0, 0), rcText, false), 0);
}

TEST(RichTextOut, DisabledTextOfTurnedTextInTwoPasses)
{
    // The text starts at y 150, which needs a surface taller than the 100 rows used in the tests
    // above.
    TextOutTestSurface surface(200, 200);
    CExtRichContentLayout layout(nullptr, 0, 90);
    DRAWSTATETEXTDATA data;
    data.m_clrHighlight = RGB(0, 255, 0);
    data.m_clrShadow = RGB(0, 0, 255);
    data.m_ptHighlightOffset = { 0, 0 };
    // The 40 pixel shift keeps the two passes apart so each can be counted in its own box: the
    // shadow lands at x 20 + 40 = 60.
    data.m_ptShadowOffset = { 40, 0 };
    // The layout is given the address of a local, so data has to stay alive through the DrawText
    // call.
    layout.m_pDisabledTextData = &data;
    // The DC's font turned as the layout's angle would have it.
    LOGFONTA lf = {};
    lf.lfHeight = -20;
    // GDI takes these angles in tenths of a degree, so 900 matches the layout's 90 and the text
    // runs upwards.
    lf.lfEscapement = lf.lfOrientation = 900;
    std::strcpy(lf.lfFaceName, "Tahoma");
    HFONT hTurned = ::CreateFontIndirectA(&lf);
    // The old font is kept because the turned one must be deselected before it can be deleted.
    HGDIOBJ hOld = ::SelectObject(surface.m_hDC, hTurned);
    ::SetTextColor(surface.m_hDC, RGB(9, 9, 9));
    EXPECT_TRUE(layout.DrawText(surface.m_hDC, 20, 150, "Telv", 4));
    EXPECT_EQ(::GetTextColor(surface.m_hDC), RGB(9, 9, 9));
    ::SelectObject(surface.m_hDC, hOld);
    ::DeleteObject(hTurned);
    // Upwards text at x 20 (highlight) and x 60 (shadow), both ending at y 150.
    const RECT rcHighlight = { 20, 60, 45, 151 };
    const RECT rcShadow = { 60, 60, 85, 151 };
    EXPECT_GT(surface.Count(RGB(0, 255, 0), rcHighlight, true), 20);
    EXPECT_GT(surface.Count(RGB(0, 0, 255), rcShadow, true), 20);
    EXPECT_EQ(surface.Count(RGB(0, 255, 0), rcHighlight, false), 0);
    // The DC's own text colour must not appear anywhere: both passes draw in the colours from
    // data, and the DC's colour is only put back afterwards.
    EXPECT_EQ(surface.Count(RGB(9, 9, 9), { 0, 0, 0, 0 }, false), 0);
}

TEST(RichTextOut, TextStateOfOneItem)
{
    struct Case
    {
        const char* strName;
        const char* strFace;
        int nBackgroundMode;
        COLORREF clrBackground;
        COLORREF clrText;
        int nExpectedBkMode;
        COLORREF clrExpectedBk;
        COLORREF clrExpectedText;
        // Tells whether the scope should select a font other than the surface's own.
        bool bOwnFont;
    };
    // RGB(1, 2, 3) and RGB(4, 5, 6) are the colours the DC starts with, so a row expecting them
    // says the scope leaves that colour alone. The DC starts OPAQUE, so TRANSPARENT in a row has
    // to come from the scope.
    const Case cases[] = {
        { "colours and font", "Courier New", 1, RGB(255, 255, 0), RGB(255, 0, 0), OPAQUE, RGB(255, 255, 0), RGB(255, 0, 0), true },
        { "transparent background", "Courier New", 1, static_cast<COLORREF>(-2), RGB(255, 0, 0), TRANSPARENT, RGB(1, 2, 3), RGB(255, 0, 0), true },
        { "no background mode", "Courier New", 0, RGB(255, 255, 0), static_cast<COLORREF>(-1), TRANSPARENT, RGB(1, 2, 3), RGB(4, 5, 6), true },
        { "no face", "", 1, static_cast<COLORREF>(-1), RGB(255, 0, 0), TRANSPARENT, RGB(1, 2, 3), RGB(255, 0, 0), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextOutTestSurface surface;
        ::SetBkMode(surface.m_hDC, OPAQUE);
        ::SetBkColor(surface.m_hDC, RGB(1, 2, 3));
        ::SetTextColor(surface.m_hDC, RGB(4, 5, 6));
        CExtRichStyleDescription style;
        std::strcpy(style.m_font.m_lf.lfFaceName, c.strFace);
        // The height is set in the "no face" row too, where the DC's font must still stay: a
        // height without a face name does not select a new font.
        style.m_font.m_lf.lfHeight = -31;
        style.m_nBackgroundColorMode = c.nBackgroundMode;
        style.m_clrBackground = c.clrBackground;
        style.m_clrText = c.clrText;
        // The metrics the scope should read: the same font made here.
        TEXTMETRICA tmExpected = {};
        if (c.bOwnFont) {
            HFONT hSame = ::CreateFontIndirectA(&style.m_font.m_lf);
            HGDIOBJ hOld = ::SelectObject(surface.m_hDC, hSame);
            ::GetTextMetricsA(surface.m_hDC, &tmExpected);
            ::SelectObject(surface.m_hDC, hOld);
            ::DeleteObject(hSame);
        } else {
            ::GetTextMetricsA(surface.m_hDC, &tmExpected);
        }
        {
            // The inner block ends the scope's life while the surface still exists, so the checks
            // after it see what the destructor put back.
            CTextStateScope scope(CDC::FromHandle(surface.m_hDC), style, 0, false);
            EXPECT_EQ(::GetBkMode(surface.m_hDC), c.nExpectedBkMode);
            EXPECT_EQ(::GetBkColor(surface.m_hDC), c.clrExpectedBk);
            EXPECT_EQ(::GetTextColor(surface.m_hDC), c.clrExpectedText);
            EXPECT_EQ(scope.m_tm.tmHeight, tmExpected.tmHeight);
            EXPECT_EQ(scope.m_tm.tmAscent, tmExpected.tmAscent);
            HFONT hCurrent = static_cast<HFONT>(::GetCurrentObject(surface.m_hDC, OBJ_FONT));
            // Font handles are compared, not metrics, so a new font that happened to measure the
            // same would still be noticed.
            EXPECT_EQ(hCurrent != surface.m_hFont, c.bOwnFont);
        }
        EXPECT_EQ(::GetBkMode(surface.m_hDC), OPAQUE);
        EXPECT_EQ(::GetBkColor(surface.m_hDC), RGB(1, 2, 3));
        EXPECT_EQ(::GetTextColor(surface.m_hDC), RGB(4, 5, 6));
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
    }
}

TEST(RichTextOut, RelativeOffsetMovesTheViewport)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichContentItem parent(&layout, CExtRichContentItem::__RCI_ELEMENT);
    // The parent is 100 wide and 50 high and does not start at the origin, so its position shows
    // up in the percent row.
    parent.m_rcItem = { 10, 20, 110, 70 };
    CExtRichContentItem run(&layout, CExtRichContentItem::__RCI_TEXT);
    // Marks a side as not set. With both the pixel and the percent value unset, the expected shift
    // is 0.
    const int U = -32761;
    struct Case
    {
        const char* strName;
        bool bElement;
        bool bWithParent;
        int nPosition;
        RECT rcOffset;
        RECT rcPercent;
        POINT ptExpected;
    };
    // In the percent row the percentages win over the pixels 5 and 7, and the parent's corner
    // counts: x is 10 + 50% of 100 = 60, y is 20 + 10% of 50 = 25. The 99s in the pixel row must
    // have no effect, as left and top decide.
    const Case cases[] = {
        { "static", true, true, 3, { 5, 7, 0, 0 }, { U, U, U, U }, { 0, 0 } },
        { "absolute", true, true, 0, { 5, 7, 0, 0 }, { U, U, U, U }, { 0, 0 } },
        { "relative, no parent", true, false, 2, { 5, 7, 0, 0 }, { U, U, U, U }, { 5, 7 } },
        { "relative, pixels", true, true, 2, { 5, -7, 99, 99 }, { U, U, U, U }, { 5, -7 } },
        { "relative, percent of the parent", true, true, 2, { 5, 7, 0, 0 }, { 50, 10, U, U }, { 60, 25 } },
        { "relative, unset", true, true, 2, { U, U, U, U }, { U, U, U, U }, { 0, 0 } },
        { "a run", false, true, 2, { 5, 7, 0, 0 }, { U, U, U, U }, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextOutTestSurface surface;
        ::SetViewportOrgEx(surface.m_hDC, 3, 4, nullptr);
        CExtRichContentItem item(&layout, c.bElement ? CExtRichContentItem::__RCI_ELEMENT : CExtRichContentItem::__RCI_TEXT);
        // The "no parent" row hangs the item under a text run whose own parent is null, so there
        // is no element above it. Pixel offsets must still work there.
        item.m_pParent = c.bWithParent ? &parent : &run;
        if (!c.bWithParent)
            run.m_pParent = nullptr;
        CExtRichStyleDescription style;
        style.m_nPosition = c.nPosition;
        style.m_rcOffset = c.rcOffset;
        style.m_rcOffsetPercent = c.rcPercent;
        {
            CRelativeOffsetScope scope(CDC::FromHandle(surface.m_hDC), &item, style);
            POINT pt = {};
            ::GetViewportOrgEx(surface.m_hDC, &pt);
            // The origin starts at (3, 4) and not at zero, so the shift must be added to it: for
            // the pixel row that gives (8, -3).
            EXPECT_EQ(pt.x, 3 + c.ptExpected.x);
            EXPECT_EQ(pt.y, 4 + c.ptExpected.y);
        }
        POINT pt = {};
        ::GetViewportOrgEx(surface.m_hDC, &pt);
        EXPECT_EQ(pt.x, 3);
        EXPECT_EQ(pt.y, 4);
        // The link was set by hand on the item alone, so it is taken back before the item is
        // destroyed at the end of the pass.
        item.m_pParent = nullptr;
    }
}
