// Themed text through the entry, HTML text until its layout lands, and the two drawing
// helpers of the entry points.
#include "richtext_test_util.h"

#include "ExtPaintManagerHolder.h"
#include "FakeVisualStyles.h"
#include "ExtUxTheme.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(RichTextThemed, ThemeArgumentsDrawThemedTextLikeTheThemeItself)
{
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (!ux.IsControlThemed(false))
        GTEST_SKIP() << "no visual styles";
    ux.CloseThemeData();
    TextCanvas theme(160, 30), engine(160, 30);
    RECT rc = { 5, 5, 150, 25 };
    ASSERT_NE(nullptr, ux.OpenThemeData(::GetDesktopWindow(), L"BUTTON"));
    ux.DrawThemeText(theme.hdc(), 4, 1, "Gruppe", -1, DT_SINGLELINE | DT_LEFT | DT_TOP, 0, &rc);
    ux.CloseThemeData();
    ASSERT_FALSE(Empty(theme.Ink()));
    rc = { 5, 5, 150, 25 };
    const int nHeight = RichDrawTextAuto(engine.hdc(), "Gruppe", -1, &rc, DT_SINGLELINE, 0,
                                         nullptr, L"BUTTON", 0, 4, 1);
    EXPECT_GT(nHeight, 0);
    EXPECT_TRUE(engine.SameAs(theme)) << RectText(theme.Ink()) << " " << RectText(engine.Ink());
    // The engine opened the theme for itself and closed it again.
    EXPECT_EQ(nullptr, ux.GetThemeHandle());
    // A theme held before the call is used and stays open.
    ASSERT_NE(nullptr, ux.OpenThemeData(::GetDesktopWindow(), L"BUTTON"));
    TextCanvas held(160, 30);
    rc = { 5, 5, 150, 25 };
    RichDrawTextAuto(held.hdc(), "Gruppe", -1, &rc, DT_SINGLELINE, 0, nullptr, L"BUTTON", 0, 4, 1);
    EXPECT_NE(nullptr, ux.GetThemeHandle());
    ux.CloseThemeData();
    EXPECT_TRUE(held.SameAs(theme));
}

TEST(RichTextThemed, ThemedTextIsMeasuredByTheThemeAndDrawnPlainlyWhenTurned)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (!ux.IsControlThemed(false))
        GTEST_SKIP() << "no visual styles";
    ux.CloseThemeData();
    // The tool-tip text has a font of its own, much smaller than the DC's 30 pixels.
    const char* s = "Gruppe Wg";
    TextCanvas theme(300, 60, "Tahoma", -30), engine(300, 60, "Tahoma", -30);
    for (TextCanvas* p : { &theme, &engine })
        ::SetTextColor(p->hdc(), RGB(255, 0, 0));
    ASSERT_NE(nullptr, ux.OpenThemeData(::GetDesktopWindow(), L"TOOLTIP"));
    RECT rcExtent = {};
    ASSERT_EQ(S_OK, ux.GetThemeTextExtent(theme.hdc(), 1, 1, s, -1,
                                          DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT, nullptr,
                                          &rcExtent));
    RECT rc = { 5, 5, 290, 55 };
    ux.DrawThemeText(theme.hdc(), 1, 1, s, -1, DT_SINGLELINE | DT_LEFT | DT_TOP, 0, &rc);
    ux.CloseThemeData();
    ASSERT_LT(rcExtent.right - rcExtent.left, theme.TextWidth(s));
    // Measuring answers the theme's extent, and the two words are laid out with the theme's
    // widths, so the text is drawn as the theme draws it.
    rc = { 5, 5, 5, 5 };
    const int nHeight = RichDrawTextAuto(engine.hdc(), s, -1, &rc, DT_SINGLELINE | DT_CALCRECT, 0,
                                         nullptr, L"TOOLTIP", 0, 1, 1);
    EXPECT_EQ(rcExtent.right - rcExtent.left, rc.right - rc.left);
    EXPECT_GT(nHeight, 0);
    rc = { 5, 5, 290, 55 };
    RichDrawTextAuto(engine.hdc(), s, -1, &rc, DT_SINGLELINE, 0, nullptr, L"TOOLTIP", 0, 1, 1);
    EXPECT_TRUE(engine.SameAs(theme)) << RectText(theme.Ink()) << " " << RectText(engine.Ink());
    EXPECT_EQ(nullptr, ux.GetThemeHandle());
    // Turned a quarter, half or three quarters, the text is drawn plainly: the DC's font
    // and colour, as without the theme arguments, and measured with the DC's font.
    for (int nAngle : { 90, 180, 270 }) {
        TextCanvas plain(300, 300, "Tahoma", -30), turned(300, 300, "Tahoma", -30);
        for (TextCanvas* p : { &plain, &turned })
            ::SetTextColor(p->hdc(), RGB(255, 0, 0));
        rc = { 10, 10, 290, 290 };
        RichDrawTextEx(0, nAngle, plain.hdc(), s, -1, &rc, DT_SINGLELINE);
        rc = { 10, 10, 290, 290 };
        RichDrawTextEx(0, nAngle, turned.hdc(), s, -1, &rc, DT_SINGLELINE, 0, nullptr, L"TOOLTIP",
                       0, 1, 1);
        EXPECT_FALSE(Empty(turned.BoundsOf(RGB(255, 0, 0), RECT{ 0, 0, 300, 300 }))) << nAngle;
        EXPECT_TRUE(turned.SameAs(plain)) << nAngle;
        rc = { 0, 0, 0, 0 };
        RichDrawTextEx(0, nAngle, turned.hdc(), s, -1, &rc, DT_SINGLELINE | DT_CALCRECT, 0,
                       nullptr, L"TOOLTIP", 0, 1, 1);
        const int nAlong = nAngle == 180 ? rc.right - rc.left : rc.bottom - rc.top;
        EXPECT_EQ(turned.TextWidth(s), nAlong) << nAngle;
        EXPECT_EQ(nullptr, ux.GetThemeHandle()) << nAngle;
    }
}

TEST(RichTextThemed, ThemeTextOptionsWithoutAColourDrawInTheDcTextColour)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    if (!ux.IsControlThemed(false))
        GTEST_SKIP() << "no visual styles";
    ux.CloseThemeData();
    // The group-box caption's own colour is black; options that name no colour take the
    // DC's red, options that name one draw in it.
    const struct { DWORD dwFlags; COLORREF clrOption; COLORREF clrExpected; } cases[] = {
        { 0, RGB(0, 0, 0), RGB(255, 0, 0) },
        { DTT_TEXTCOLOR, RGB(0, 0, 255), RGB(0, 0, 255) },
    };
    for (const auto& c : cases) {
        TextCanvas canvas(160, 30);
        ::SetTextColor(canvas.hdc(), RGB(255, 0, 0));
        DTTOPTS options = {};
        options.dwSize = 0;    // as callers that fill in only what they use pass it
        options.dwFlags = c.dwFlags;
        options.crText = c.clrOption;
        RECT rc = { 5, 5, 150, 25 };
        RichDrawTextAuto(canvas.hdc(), "Gruppe", -1, &rc, DT_SINGLELINE, 0, nullptr, L"BUTTON", 0,
                         4, 1, &options);
        EXPECT_FALSE(Empty(canvas.BoundsOf(c.clrExpected, RECT{ 0, 0, 160, 30 }))) << c.dwFlags;
        EXPECT_TRUE(Empty(canvas.BoundsOf(RGB(0, 0, 0), RECT{ 0, 0, 160, 30 }))) << c.dwFlags;
    }
}

namespace {

// What DrawThemeTextEx found on the device context it was given; it then paints its
// rectangle grown by 4 pixels in a colour of its own.
struct ThemeTextExCall
{
    HDC hDC;
    int nBitsPerPixel;
    COLORREF clrUnder, clrText, clrBk;
    int nBkMode;
    HGDIOBJ hFont;
    RECT rc;
    DWORD dwTextFlags, dwOptionFlags;
    UINT nOptionSize;
    COLORREF clrOption;
};
std::vector<ThemeTextExCall> g_themeTextEx;
const COLORREF kThemeTextPaint = RGB(200, 0, 100);

HRESULT WINAPI RecordThemeTextEx(HTHEME, HDC hDC, int, int, LPCWSTR, int, DWORD dwFlags,
                                 RECT* pRect, const DTTOPTS* pOptions)
{
    ThemeTextExCall call = {};
    call.hDC = hDC;
    DIBSECTION ds = {};
    HGDIOBJ hBitmap = ::GetCurrentObject(hDC, OBJ_BITMAP);
    if (::GetObjectA(hBitmap, sizeof(ds), &ds) == sizeof(ds))
        call.nBitsPerPixel = ds.dsBm.bmBitsPixel;
    call.clrUnder = ::GetPixel(hDC, pRect->left, pRect->top);
    call.clrText = ::GetTextColor(hDC);
    call.clrBk = ::GetBkColor(hDC);
    call.nBkMode = ::GetBkMode(hDC);
    call.hFont = ::GetCurrentObject(hDC, OBJ_FONT);
    call.rc = *pRect;
    call.dwTextFlags = dwFlags;
    call.dwOptionFlags = pOptions != nullptr ? pOptions->dwFlags : 0;
    call.nOptionSize = pOptions != nullptr ? pOptions->dwSize : 0;
    call.clrOption = pOptions != nullptr ? pOptions->crText : CLR_NONE;
    g_themeTextEx.push_back(call);
    RECT rcPaint = *pRect;
    ::InflateRect(&rcPaint, 4, 4);
    HBRUSH hBrush = ::CreateSolidBrush(kThemeTextPaint);
    ::FillRect(hDC, &rcPaint, hBrush);
    ::DeleteObject(hBrush);
    return S_OK;
}

} // namespace

TEST(RichTextThemed, ThemeTextOptionsDrawIntoAThirtyTwoBitCopyOfTheRunsRectangle)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    FakeVisualStyles vs;
    vs.RecordTexts();
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] =
        reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&RecordThemeTextEx));
    // A 24-bit bottom-up target, drawn without the engine's own off-screen pass.
    const COLORREF kBack = RGB(0, 128, 0);
    HDC hTarget = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 160;
    bmi.bmiHeader.biHeight = 40;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hTarget, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(nullptr, hBitmap);
    HGDIOBJ hOldBitmap = ::SelectObject(hTarget, hBitmap);
    const RECT rcAll = { 0, 0, 160, 40 };
    HBRUSH hBack = ::CreateSolidBrush(kBack);
    ::FillRect(hTarget, &rcAll, hBack);
    ::DeleteObject(hBack);
    LOGFONTA lf = {};
    lf.lfHeight = -13;
    lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOldFont = ::SelectObject(hTarget, hFont);
    ::SetTextColor(hTarget, RGB(0, 0, 255));
    ::SetBkColor(hTarget, RGB(255, 255, 0));
    ::SetBkMode(hTarget, OPAQUE);
    SIZE size = {};
    ::GetTextExtentPoint32A(hTarget, "Gruppe", 6, &size);

    DTTOPTS options = {};
    options.dwFlags = DTT_COMPOSITED | DTT_GLOWSIZE;
    options.iGlowSize = 10;
    g_themeTextEx.clear();
    RECT rc = { 20, 10, 150, 35 };
    EXPECT_GT(RichDrawTextAuto(hTarget, "Gruppe", -1, &rc, DT_SINGLELINE | DT_NOCLIP, 0, nullptr,
                               L"WINDOW", 0, 1, 1, &options), 0);
    ASSERT_EQ(1u, g_themeTextEx.size());
    const ThemeTextExCall& call = g_themeTextEx[0];
    // Not the target: a 32-bit copy that starts with the target's pixels and has its text
    // state.
    EXPECT_NE(hTarget, call.hDC);
    EXPECT_EQ(32, call.nBitsPerPixel);
    EXPECT_EQ(kBack, call.clrUnder);
    EXPECT_EQ(RGB(0, 0, 255), call.clrText);
    EXPECT_EQ(RGB(255, 255, 0), call.clrBk);
    EXPECT_EQ(OPAQUE, call.nBkMode);
    EXPECT_EQ(static_cast<HGDIOBJ>(hFont), call.hFont);
    // The run's rectangle, one line without prefixes, the options sized and coloured.
    EXPECT_EQ(RectText(RECT{ 20, 10, 20 + size.cx, 10 + size.cy }), RectText(call.rc));
    EXPECT_EQ(DWORD(DT_SINGLELINE | DT_NOPREFIX), call.dwTextFlags & (DT_SINGLELINE | DT_NOPREFIX));
    EXPECT_EQ(sizeof(DTTOPTS), call.nOptionSize);
    EXPECT_EQ(DWORD(DTT_COMPOSITED | DTT_GLOWSIZE | DTT_TEXTCOLOR), call.dwOptionFlags);
    EXPECT_EQ(RGB(0, 0, 255), call.clrOption);
    // What it painted came back, within the rectangle only.
    EXPECT_EQ(kThemeTextPaint, ::GetPixel(hTarget, 21, 11));
    EXPECT_EQ(kThemeTextPaint, ::GetPixel(hTarget, 20 + size.cx - 1, 10 + size.cy - 1));
    EXPECT_EQ(kBack, ::GetPixel(hTarget, 18, 11));
    EXPECT_EQ(kBack, ::GetPixel(hTarget, 21, 8));
    EXPECT_EQ(kBack, ::GetPixel(hTarget, 20 + size.cx + 1, 11));
    // Without the extended call the text is drawn by DrawThemeText on the target itself.
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] = nullptr;
    FakeVisualStyles::ClearTexts();
    g_themeTextEx.clear();
    rc = { 20, 10, 150, 35 };
    RichDrawTextAuto(hTarget, "Gruppe", -1, &rc, DT_SINGLELINE | DT_NOCLIP, 0, nullptr, L"WINDOW",
                     0, 1, 1, &options);
    EXPECT_TRUE(g_themeTextEx.empty());
    ASSERT_EQ(1u, FakeVisualStyles::Texts().size());
    EXPECT_EQ(L"Gruppe", FakeVisualStyles::Texts()[0].text);

    ::SelectObject(hTarget, hOldFont);
    ::DeleteObject(hFont);
    ::SelectObject(hTarget, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hTarget);
}

TEST(RichTextHtml, HtmlTextGoesToTheHtmlEngine)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas entry(200, 30), html(200, 30), plain(200, 30);
    RECT rc = { 0, 0, 200, 30 };
    const int nEntry = RichDrawTextAuto(entry.hdc(), "<html>Wert</html>", -1, &rc, DT_SINGLELINE);
    rc = { 0, 0, 200, 30 };
    const int nHtml = HtmlDrawText(0, html.hdc(), "<html>Wert</html>", -1, &rc, DT_SINGLELINE, 0, nullptr,
                                   nullptr, 0, 0, 0, nullptr, nullptr);
    EXPECT_EQ(nHtml, nEntry);
    EXPECT_TRUE(entry.SameAs(html));
    EXPECT_FALSE(Empty(entry.Ink()));
    // The tags are not drawn: the ink is that of "Wert" alone.
    rc = { 0, 0, 200, 30 };
    PlainTextEngine(0, plain.hdc(), "Wert", -1, &rc, DT_SINGLELINE);
    EXPECT_TRUE(entry.SameAs(plain));
}

TEST(RichTextEllipsis, PathTogetherWithEndEllipsisDrawsTheEndWalk)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(200, 30);
    const char* s = "C:\\Programme\\Telv\\Daten\\messung.telv";
    char bufEnd[64], bufBoth[64], bufWrap[64];
    std::strcpy(bufEnd, s);
    std::strcpy(bufBoth, s);
    std::strcpy(bufWrap, s);
    RECT rc = { 0, 0, 110, 20 };
    PlainTextEngine(0, canvas.hdc(), bufEnd, -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    rc = { 0, 0, 110, 20 };
    PlainTextEngine(0, canvas.hdc(), bufBoth, -1, &rc,
                    DT_SINGLELINE | DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ(bufEnd, bufBoth);
    EXPECT_STRNE(s, bufEnd);
    // With DT_WORDBREAK the path walk does not run: the text stays whole.
    rc = { 0, 0, 110, 20 };
    PlainTextEngine(0, canvas.hdc(), bufWrap, -1, &rc, DT_WORDBREAK | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ(s, bufWrap);
}

TEST(RichTextHelpers, DcFontAndFillKeepingTheBackground)
{
    TextCanvas canvas(20, 20);
    EXPECT_EQ(canvas.font(), GetDCFontHandle(canvas.hdc()));
    EXPECT_EQ(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), GetDCFontHandle(nullptr));
    CFont* pFont = GetDCFont(&canvas.dc());
    ASSERT_NE(nullptr, pFont);
    EXPECT_EQ(canvas.font(), static_cast<HFONT>(pFont->GetSafeHandle()));
    ::SetBkMode(canvas.hdc(), TRANSPARENT);
    ::SetBkColor(canvas.hdc(), RGB(1, 2, 3));
    RECT rc = { 2, 2, 10, 10 };
    FillSolidRectKeepBk(canvas.dc(), &rc, RGB(200, 100, 50));
    EXPECT_EQ(RGB(200, 100, 50), canvas.At(5, 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(12, 12));
    EXPECT_EQ(TRANSPARENT, ::GetBkMode(canvas.hdc()));
    EXPECT_EQ(RGB(1, 2, 3), ::GetBkColor(canvas.hdc()));
}
