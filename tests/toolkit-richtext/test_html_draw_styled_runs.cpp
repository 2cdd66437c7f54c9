// HTML drawn with theme arguments or a disabled-text record: upright themed text goes to the
// theme's text call once per run, at the place the layout gives the run; a disabled-text
// record upright goes through DrawState per run, turned by 90 degrees through two TextOut
// passes (highlight, then shadow) with a turned font. The oracles are the test's own calls
// (DrawStateA, TextOutA) on fonts it makes itself, at places worked out from the widths of
// the runs; the theme is replaced by recording entries whose extents are made up here.
#include "richtext_test_util.h"
#include "ExtRichDrawText.h"

#include "ExtPaintManagerHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One call of the replaced theme text entries.
struct StyledRunCall
{
    std::wstring strText;
    RECT rc;
    bool bExtended;
    COLORREF clrText;
};
std::vector<StyledRunCall>* s_pStyledRunCalls = nullptr;

// Made-up extents, far from any font's: 9 pixels a character plus 2, 15 high.
LONG StyledRunWidth(int nCount)
{
    return 9 * nCount + 2;
}

HTHEME WINAPI StyledRunOpenEx(HWND, LPCWSTR, DWORD)
{
    return reinterpret_cast<HTHEME>(0x5151);
}
HTHEME WINAPI StyledRunOpen(HWND, LPCWSTR)
{
    return reinterpret_cast<HTHEME>(0x5151);
}
HRESULT WINAPI StyledRunClose(HTHEME)
{
    return S_OK;
}
HRESULT WINAPI StyledRunExtent(HTHEME, HDC, int, int, LPCWSTR, int nCount, DWORD, const RECT*, RECT* pExtent)
{
    *pExtent = RECT{ 0, 0, StyledRunWidth(nCount), 15 };
    return S_OK;
}
// The drawing entries fill their rectangle with the colour they would draw the text in.
HRESULT WINAPI StyledRunDraw(HTHEME, HDC hDC, int, int, LPCWSTR strText, int nCount, DWORD, DWORD, const RECT* pRect)
{
    const COLORREF clr = ::GetTextColor(hDC);
    s_pStyledRunCalls->push_back({ std::wstring(strText, static_cast<size_t>(nCount)), *pRect, false, clr });
    HBRUSH hbr = ::CreateSolidBrush(clr);
    ::FillRect(hDC, pRect, hbr);
    ::DeleteObject(hbr);
    return S_OK;
}
HRESULT WINAPI StyledRunDrawEx(HTHEME, HDC hDC, int, int, LPCWSTR strText, int nCount, DWORD, RECT* pRect,
                               const DTTOPTS* pOptions)
{
    s_pStyledRunCalls->push_back({ std::wstring(strText, static_cast<size_t>(nCount)), *pRect, true, pOptions->crText });
    HBRUSH hbr = ::CreateSolidBrush(pOptions->crText);
    ::FillRect(hDC, pRect, hbr);
    ::DeleteObject(hbr);
    return S_OK;
}

struct StyledRunThemeScope
{
    StyledRunThemeScope()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        std::memcpy(m_arrSaved, ux.m_arrEntries, sizeof(m_arrSaved));
        m_hSavedTheme = ux.m_hTheme;
        ux.m_hTheme = nullptr;
        ux.m_arrEntries[CExtUxTheme::UXT_OpenThemeDataEx] = reinterpret_cast<FARPROC>(&StyledRunOpenEx);
        ux.m_arrEntries[CExtUxTheme::UXT_OpenThemeData] = reinterpret_cast<FARPROC>(&StyledRunOpen);
        ux.m_arrEntries[CExtUxTheme::UXT_CloseThemeData] = reinterpret_cast<FARPROC>(&StyledRunClose);
        ux.m_arrEntries[CExtUxTheme::UXT_GetThemeTextExtent] = reinterpret_cast<FARPROC>(&StyledRunExtent);
        ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeText] = reinterpret_cast<FARPROC>(&StyledRunDraw);
        ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] = reinterpret_cast<FARPROC>(&StyledRunDrawEx);
        s_pStyledRunCalls = &m_calls;
    }
    ~StyledRunThemeScope()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        std::memcpy(ux.m_arrEntries, m_arrSaved, sizeof(m_arrSaved));
        ux.m_hTheme = m_hSavedTheme;
        ux.m_strClassList[0] = L'\0';
        ux.m_hWndTheme = nullptr;
        s_pStyledRunCalls = nullptr;
    }
    std::vector<StyledRunCall> m_calls;
    FARPROC m_arrSaved[CExtUxTheme::UXT_ENTRY_COUNT];
    HTHEME m_hSavedTheme;
};

// The canvas's font, bold or not, turned by a GDI escapement, made by the test.
struct StyledRunFont
{
    StyledRunFont(HFONT hBase, bool bBold, int nEscapement)
    {
        LOGFONTA lf = {};
        ::GetObjectA(hBase, sizeof(lf), &lf);
        lf.lfWeight = bBold ? FW_BOLD : FW_NORMAL;
        lf.lfEscapement = nEscapement;
        lf.lfCharSet = DEFAULT_CHARSET;
        m_hFont = ::CreateFontIndirectA(&lf);
    }
    ~StyledRunFont() { ::DeleteObject(m_hFont); }
    HFONT m_hFont;
};

struct StyledRunMetrics
{
    LONG nAscent;
    LONG cx;
    LONG cy;
};

StyledRunMetrics StyledRunMeasure(HDC hDC, HFONT hFont, const char* s)
{
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, s, lstrlenA(s), &size);
    ::SelectObject(hDC, hOld);
    return { tm.tmAscent, size.cx, size.cy };
}

int StyledRunDifferences(PixelCanvas& a, PixelCanvas& b, std::string& strFirst)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y)) {
                if (n++ == 0)
                    strFirst = std::to_string(x) + "," + std::to_string(y) + ": "
                               + std::to_string(a.At(x, y)) + " for " + std::to_string(b.At(x, y));
            }
    return n;
}

const char* const kStyledRunText = "<html><b>Fett</b> <span style=\"color: #0000ff\">normal</span></html>";

} // namespace

TEST(RichHtmlStyledRuns, ThemedRunsGoToTheThemeAtTheirPlaces)
{
    const RECT rcCaller = { 17, 11, 190, 70 };
    const LONG L = rcCaller.left, T = rcCaller.top;
    const LONG cxFett = StyledRunWidth(4), cxBlank = StyledRunWidth(1), cxNormal = StyledRunWidth(6);
    struct Case
    {
        const char* strName;
        bool bOptions;
    };
    const Case cases[] = { { "DrawThemeText", false }, { "DrawThemeTextEx with options", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas canvas(220, 90);
        // The line's top is the top of both runs when their fonts' ascents agree; otherwise
        // the lower one starts lower by the difference.
        StyledRunFont bold(canvas.font(), true, 0), normal(canvas.font(), false, 0);
        const StyledRunMetrics mBold = StyledRunMeasure(canvas.hdc(), bold.m_hFont, "Fett");
        const StyledRunMetrics mNormal = StyledRunMeasure(canvas.hdc(), normal.m_hFont, "normal");
        const LONG nAscent = std::max(mBold.nAscent, mNormal.nAscent);
        const RECT rcFett = { L, T + nAscent - mBold.nAscent, L + cxFett, T + nAscent - mBold.nAscent + 15 };
        const LONG xNormal = L + cxFett + cxBlank;
        const RECT rcNormal = { xNormal, T + nAscent - mNormal.nAscent, xNormal + cxNormal,
                                T + nAscent - mNormal.nAscent + 15 };
        StyledRunThemeScope scope;
        DTTOPTS options = {};
        options.dwSize = sizeof(options);
        RECT rc = rcCaller;
        HtmlDrawText(0, canvas.hdc(), kStyledRunText, -1, &rc, 0, 0, nullptr, L"BUTTON", 0, 1, 1,
                     c.bOptions ? &options : nullptr, nullptr);
        ASSERT_EQ(scope.m_calls.size(), 2u);
        const StyledRunCall& a = scope.m_calls[0];
        const StyledRunCall& b = scope.m_calls[1];
        EXPECT_TRUE(a.strText == L"Fett");
        EXPECT_TRUE(b.strText == L"normal");
        EXPECT_EQ(a.bExtended, c.bOptions);
        EXPECT_EQ(b.bExtended, c.bOptions);
        EXPECT_EQ(a.clrText, RGB(0, 0, 0));
        EXPECT_EQ(b.clrText, RGB(0, 0, 255));
        // Pixels: each run's rectangle in its colour, nothing else drawn.
        PixelCanvas expected(220, 90, RGB(255, 255, 255));
        ::SetBkColor(expected.dc().GetSafeHdc(), RGB(0, 0, 0));
        ::ExtTextOutA(expected.dc().GetSafeHdc(), 0, 0, ETO_OPAQUE, &rcFett, nullptr, 0, nullptr);
        ::SetBkColor(expected.dc().GetSafeHdc(), RGB(0, 0, 255));
        ::ExtTextOutA(expected.dc().GetSafeHdc(), 0, 0, ETO_OPAQUE, &rcNormal, nullptr, 0, nullptr);
        std::string strFirst;
        EXPECT_EQ(StyledRunDifferences(canvas, expected, strFirst), 0) << "first at " << strFirst;
    }
}

TEST(RichHtmlStyledRuns, DisabledRunsUprightAndTurnedByNinety)
{
    const COLORREF clrHighlight = RGB(0, 200, 0), clrShadow = RGB(200, 0, 200);
    HBRUSH hbrRed = ::CreateSolidBrush(RGB(255, 0, 0));
    struct Case
    {
        const char* strName;
        int nAngle;
        UINT nStateFlags;
        HBRUSH hbrFore;
        POINT ptHighlight, ptShadow;
    };
    const Case cases[] = {
        { "upright, normal state", 0, 0, nullptr, { 0, 0 }, { 1, 1 } },
        { "upright, disabled state", 0, DSS_DISABLED, nullptr, { 0, 0 }, { 1, 1 } },
        { "upright, mono with a brush", 0, DSS_MONO, hbrRed, { 0, 0 }, { 1, 1 } },
        { "upright, union", 0, DSS_UNION, nullptr, { 2, 1 }, { 0, 3 } },
        { "90, default offsets", 90, 1, nullptr, { 0, 0 }, { 1, 1 } },
        { "90, offsets along x", 90, 1, nullptr, { 2, 0 }, { -1, 0 } },
        { "90, offsets along y", 90, 1, nullptr, { 0, -2 }, { 1, 3 } },
    };
    const RECT rcCaller = { 23, 19, 150, 140 };
    const int cx = 170, cy = 160;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas drawn(cx, cy), expected(cx, cy);
        DRAWSTATETEXTDATA data;
        data.m_hbrFore = c.hbrFore;
        data.m_nDrawStateFlags = c.nStateFlags;
        data.m_clrHighlight = clrHighlight;
        data.m_clrShadow = clrShadow;
        data.m_ptHighlightOffset = c.ptHighlight;
        data.m_ptShadowOffset = c.ptShadow;
        RECT rc = rcCaller;
        HtmlDrawText(c.nAngle, drawn.hdc(), kStyledRunText, -1, &rc, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr, &data);
        // The oracle: the runs "Fett" (bold) and "normal" (blue) after a blank of the plain
        // font, on the line's top (upright) or its right edge (turned), drawn by the test.
        // Drawn as the call draws: into an off-screen copy of the rectangle, whose origin
        // stands at the rectangle's corner, copied back when done (turned glyphs land where
        // the coordinates they are drawn at put them).
        HDC hTarget = expected.hdc();
        const int cxCopy = rcCaller.right - rcCaller.left, cyCopy = rcCaller.bottom - rcCaller.top;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cxCopy;
        bmi.bmiHeader.biHeight = -cyCopy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HBITMAP hCopy = ::CreateDIBSection(hTarget, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        ASSERT_NE(hCopy, nullptr);
        HDC hDC = ::CreateCompatibleDC(hTarget);
        HGDIOBJ hOldCopy = ::SelectObject(hDC, hCopy);
        ::BitBlt(hDC, 0, 0, cxCopy, cyCopy, hTarget, rcCaller.left, rcCaller.top, SRCCOPY);
        ::SetViewportOrgEx(hDC, -rcCaller.left, -rcCaller.top, nullptr);
        const int nEscapement = c.nAngle == 90 ? 2700 : 0;
        StyledRunFont bold(expected.font(), true, nEscapement), normal(expected.font(), false, nEscapement);
        StyledRunFont boldUpright(expected.font(), true, 0), normalUpright(expected.font(), false, 0);
        const StyledRunMetrics mBold = StyledRunMeasure(hDC, boldUpright.m_hFont, "Fett");
        const StyledRunMetrics mBlank = StyledRunMeasure(hDC, normalUpright.m_hFont, " ");
        const StyledRunMetrics mNormal = StyledRunMeasure(hDC, normalUpright.m_hFont, "normal");
        const LONG nAscent = std::max(mBold.nAscent, mNormal.nAscent);
        struct Run
        {
            const char* s;
            HFONT hFont;
            COLORREF clr;
            LONG nAlong, nDown;     // along the line from its start, down from its top
            StyledRunMetrics m;
        };
        const Run runs[] = {
            { "Fett", bold.m_hFont, RGB(0, 0, 0), 0, nAscent - mBold.nAscent, mBold },
            { "normal", normal.m_hFont, RGB(0, 0, 255), mBold.cx + mBlank.cx, nAscent - mNormal.nAscent, mNormal },
        };
        ::SetBkMode(hDC, TRANSPARENT);
        for (const Run& r : runs) {
            HGDIOBJ hOld = ::SelectObject(hDC, r.hFont);
            ::SetTextColor(hDC, r.clr);
            if (c.nAngle == 0) {
                ::DrawStateA(hDC, c.hbrFore, nullptr, reinterpret_cast<LPARAM>(r.s), static_cast<WPARAM>(lstrlenA(r.s)),
                             rcCaller.left + r.nAlong, rcCaller.top + r.nDown, r.m.cx, r.m.cy, DST_TEXT | c.nStateFlags);
            } else {
                // Reading downwards from the top right: the glyphs' tops face right.
                const int x = rcCaller.right - r.nDown, y = rcCaller.top + r.nAlong;
                ::SetTextColor(hDC, clrHighlight);
                ::TextOutA(hDC, x + c.ptHighlight.x, y + c.ptHighlight.y, r.s, lstrlenA(r.s));
                ::SetTextColor(hDC, clrShadow);
                ::TextOutA(hDC, x + c.ptShadow.x, y + c.ptShadow.y, r.s, lstrlenA(r.s));
            }
            ::SelectObject(hDC, hOld);
        }
        ::SetViewportOrgEx(hDC, 0, 0, nullptr);
        ::BitBlt(hTarget, rcCaller.left, rcCaller.top, cxCopy, cyCopy, hDC, 0, 0, SRCCOPY);
        ::SelectObject(hDC, hOldCopy);
        ::DeleteDC(hDC);
        ::DeleteObject(hCopy);
        int nInk = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                nInk += expected.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
        ASSERT_GT(nInk, 40);
        std::string strFirst;
        EXPECT_EQ(StyledRunDifferences(drawn, expected, strFirst), 0) << "first at " << strFirst;
    }
    ::DeleteObject(hbrRed);
}
