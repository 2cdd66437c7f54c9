// The ribbon's caption title as plain text: "Doc - App" with the document part and the
// separator in the active caption-text colour and the application part in the inactive one
// while the frame is active (swapped while inactive), placed by the title's format, cut with
// an ellipsis when it does not fit and mirrored in a right-to-left bar. The caption font is
// a fixed-pitch font of 8-pixel cells here, so "Doc - " is 48 pixels wide and "App" 24.
#include "ExtPaintManager.h"
#include "ExtPaintRibbonCaption.h"
#include "PaintTestSupport.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kCaptionActiveText = RGB(200, 20, 20);
const COLORREF kCaptionInactiveText = RGB(20, 20, 200);
const COLORREF kCaptionCanvas = RGB(250, 250, 240);

// Caption-text colours 9 and 19 of its own; the title's format may be set by the test.
class CCaptionTextLook : public TintedManager<CExtPaintManager>
{
public:
    CCaptionTextLook()
    {
        m_mapTint = { { COLOR_CAPTIONTEXT, kCaptionActiveText },
                      { COLOR_INACTIVECAPTIONTEXT, kCaptionInactiveText } };
    }
    int GetRibbonFileMenuItemHeight(LPARAM lParam1 = 0, LPARAM lParam2 = 0) override
    {
        return m_nFormat >= 0 ? m_nFormat
                              : TintedManager<CExtPaintManager>::GetRibbonFileMenuItemHeight(lParam1, lParam2);
    }
    int m_nFormat = -1;
};

// The ribbon bar: a window 300 pixels wide, left to right or right to left.
class CCaptionBarWnd : public CWnd
{
public:
    explicit CCaptionBarWnd(bool bRtl)
    {
        CreateEx(bRtl ? WS_EX_LAYOUTRTL : 0, "STATIC", "", WS_POPUP, 0, 0, 300, 24, nullptr, nullptr);
    }
    ~CCaptionBarWnd() override { DestroyWindow(); }
};

const UINT kLeftFormat = DT_SINGLELINE | DT_VCENTER;
const UINT kRightFormat = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;

struct CaptionCase
{
    const char* strName;
    bool bActive;
    bool bRtl;
    int nFormat;            // -1: the look's own (centred)
    LONG nLeft, nRight;     // the caption rectangle (0 to 24 high)
    const char* strCaption;
    const char* strSeparator;
    // Where the ink of the first colour (active caption text while active, inactive while
    // inactive) and of the second lies: left inclusive, right exclusive; an empty span means
    // no ink of that colour.
    LONG nFirstFrom, nFirstTo;
    LONG nSecondFrom, nSecondTo;
};

} // namespace

TEST(RibbonCaptionText, PartsInTwoColoursPlacedByFormatAndDirection)
{
    CCaptionTextLook pm;
    FontMemberScope font(pm.m_hFontCaption, CreateEightPixelCellFont());
    ASSERT_TRUE(SetsEightPixelCells(pm.m_hFontCaption, "Doc - App.Document"));

    const CaptionCase kCases[] = {
        // 200 pixels of room, 72 of title: 64 on each side when centred.
        { "active, centred", true, false, -1, 10, 210, "Doc - App", " - ", 74, 122, 122, 146 },
        { "inactive, the colours swap", false, false, -1, 10, 210, "Doc - App", " - ", 74, 122, 122, 146 },
        { "left format", true, false, int(kLeftFormat), 10, 210, "Doc - App", " - ", 10, 58, 58, 82 },
        { "right format", true, false, int(kRightFormat), 10, 210, "Doc - App", " - ", 138, 186, 186, 210 },
        // Right to left the rectangle is mirrored in the 300-pixel bar (90 to 290) and the
        // left and right formats turn round.
        { "right to left, centred", true, true, -1, 10, 210, "Doc - App", " - ", 154, 202, 202, 226 },
        { "right to left, left format", true, true, int(kLeftFormat), 10, 210, "Doc - App", " - ", 218, 266, 266, 290 },
        { "right to left, right format", true, true, int(kRightFormat), 10, 210, "Doc - App", " - ", 90, 138, 138, 162 },
        // 60 pixels: the document part and the separator at the left, then what is left of
        // the application part.
        { "too narrow, room left", true, false, -1, 10, 70, "Doc - App", " - ", 10, 58, 58, 70 },
        { "too narrow, inactive", false, false, -1, 10, 70, "Doc - App", " - ", 10, 58, 58, 70 },
        // No room after the document part: nothing of the application part.
        { "too narrow, no room left", true, false, -1, 10, 34, "Doc - App", " - ", 10, 34, 0, 0 },
        // Without a separator found the whole caption is the document part, left-aligned.
        { "separator not found", true, false, -1, 10, 210, "Doc - App", " | ", 10, 82, 0, 0 },
        { "no separator", true, false, -1, 10, 210, "Doc - App", nullptr, 10, 82, 0, 0 },
        { "nothing after the separator", true, false, -1, 10, 210, "Doc - ", " - ", 10, 34, 0, 0 },
        { "empty caption", true, false, -1, 10, 210, "", " - ", 0, 0, 0, 0 },
    };
    for (const CaptionCase& c : kCases) {
        SCOPED_TRACE(c.strName);
        CCaptionBarWnd bar(c.bRtl);
        ASSERT_NE(bar.GetSafeHwnd(), nullptr);
        pm.m_nFormat = c.nFormat;
        PixelCanvas canvas(300, 24, kCaptionCanvas);
        HDC hDC = canvas.dc().GetSafeHdc();
        ::SetTextColor(hDC, RGB(1, 2, 3));
        ::SetBkMode(hDC, OPAQUE);
        HGDIOBJ hFontBefore = ::GetCurrentObject(hDC, OBJ_FONT);

        CExtPmRibbonCaptionTextData data(&canvas.dc(), c.bActive, c.strCaption,
                                         RECT{ c.nLeft, 0, c.nRight, 24 }, c.strSeparator, &bar);
        pm.PaintRibbonFileMenu(&data);

        // The device context is given back as it was.
        EXPECT_EQ(RGB(1, 2, 3), ::GetTextColor(hDC));
        EXPECT_EQ(OPAQUE, ::GetBkMode(hDC));
        EXPECT_EQ(hFontBefore, ::GetCurrentObject(hDC, OBJ_FONT));

        const RECT rcAll = { 0, 0, 300, 24 };
        const COLORREF clrFirst = c.bActive ? kCaptionActiveText : kCaptionInactiveText;
        const COLORREF clrSecond = c.bActive ? kCaptionInactiveText : kCaptionActiveText;
        const struct { COLORREF clr; LONG nFrom, nTo; const char* strWhat; } kInk[] = {
            { clrFirst, c.nFirstFrom, c.nFirstTo, "first colour" },
            { clrSecond, c.nSecondFrom, c.nSecondTo, "second colour" },
        };
        for (const auto& ink : kInk) {
            SCOPED_TRACE(ink.strWhat);
            const RECT rcInk = canvas.BoundsOf(ink.clr, rcAll);
            if (ink.nFrom == ink.nTo) {
                EXPECT_TRUE(IsZeroRect(rcInk)) << RectText(rcInk);
                continue;
            }
            if (IsZeroRect(rcInk)) {
                ADD_FAILURE() << "no ink";
                continue;
            }
            // The ink starts in the first cell of its span and stays inside the span.
            EXPECT_GE(rcInk.left, ink.nFrom) << RectText(rcInk);
            EXPECT_LT(rcInk.left, ink.nFrom + 8) << RectText(rcInk);
            EXPECT_LE(rcInk.right, ink.nTo) << RectText(rcInk);
        }
        // Nothing else is drawn: every pixel is the canvas or one of the two colours.
        const RECT rcOther = canvas.BoundsWhere(rcAll, [&](COLORREF v) {
            return v != kCaptionCanvas && v != kCaptionActiveText && v != kCaptionInactiveText;
        });
        EXPECT_TRUE(IsZeroRect(rcOther)) << RectText(rcOther);
    }
}

// A title cut inside the document part ends in an ellipsis: the picture is that of the
// document name drawn with an ellipsis into the whole rectangle.
TEST(RibbonCaptionText, TooNarrowDocumentPartEndsInAnEllipsis)
{
    CCaptionTextLook pm;
    FontMemberScope font(pm.m_hFontCaption, CreateEightPixelCellFont());
    ASSERT_TRUE(SetsEightPixelCells(pm.m_hFontCaption, "Document - App."));
    CCaptionBarWnd bar(false);
    const RECT rc = { 10, 0, 54, 24 };   // 44 pixels: "Do..." (40) fits, "Doc..." does not
    PixelCanvas canvas(120, 24, kCaptionCanvas);
    CExtPmRibbonCaptionTextData data(&canvas.dc(), true, "Document - App", rc, " - ", &bar);
    pm.PaintRibbonFileMenu(&data);

    PixelCanvas expected(120, 24, kCaptionCanvas);
    HDC hDC = expected.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, pm.m_hFontCaption);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, kCaptionActiveText);
    RECT rcDo = { rc.left, rc.top, rc.left + 16, rc.bottom };
    ::DrawTextA(hDC, "Do", -1, &rcDo, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    RECT rcDots = { rc.left + 16, rc.top, rc.left + 40, rc.bottom };
    ::DrawTextA(hDC, "...", -1, &rcDots, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    ::SelectObject(hDC, hOld);
    EXPECT_TRUE(canvas.SameAs(expected));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kCaptionInactiveText, RECT{ 0, 0, 120, 24 })));
}
