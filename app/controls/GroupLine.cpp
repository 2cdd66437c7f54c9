/*
 * Paints the caption and one or two horizontal lines in a single OnPaint pass: the mode and the
 * cached theme state choose the look, the caption is measured, its size and the static style give
 * the line ends, then lines and text are drawn. Without a theme handle the text is measured and
 * drawn with plain GDI, even when the lines use the themed colour.
 */
#include "GroupLine.h"
#include "StringEx.h"

#include <uxtheme.h>
#include <vssym32.h>

IMPLEMENT_DYNAMIC(CGroupLine, CStatic)

BEGIN_MESSAGE_MAP(CGroupLine, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CGroupLine::CGroupLine() : m_nMode(MODE_FOLLOW_SYSTEM), m_nThemeState(THEME_UNKNOWN), m_bThemedDisabledText(0) {}

CGroupLine::~CGroupLine() {}

namespace {
// Fills a strip one pixel high from x1 up to but not including x2; a caption that leaves no room
// gives x2 <= x1 and no line.
void Line(HDC hDC, int x1, int x2, int y, COLORREF clr)
{
    if (x2 <= x1)
        return;
    RECT rc = { x1, y, x2, y + 1 };
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}
} // namespace

void CGroupLine::OnPaint()
{
    // The system is asked only while the state is unknown; m_nThemeState must go back to
    // THEME_UNKNOWN for a theme change to show.
    if (m_nThemeState == THEME_UNKNOWN)
        m_nThemeState = (::IsAppThemed() && ::IsThemeActive()) ? THEME_THEMED : THEME_CLASSIC;
    bool bThemed = m_nMode == MODE_THEMED || (m_nMode == MODE_FOLLOW_SYSTEM && m_nThemeState == THEME_THEMED);

    CPaintDC dc(this);
    HDC hDC = dc.GetSafeHdc();
    CString strCaption;
    GetWindowText(strCaption);
    CRect rc;
    GetClientRect(&rc);
    HGDIOBJ hOldFont = ::SelectObject(hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);

    HTHEME hTheme = bThemed ? ::OpenThemeData(m_hWnd, L"BUTTON") : nullptr;
    CStringEx strWide(strCaption);
    SIZE sz = { 0, 0 };
    bool bMeasured = false;
    if (hTheme) {
        RECT rcExtent = {};
        BSTR bstr = strWide.GetWideString();
        if (bstr && SUCCEEDED(::GetThemeTextExtent(hTheme, hDC, BP_GROUPBOX, GBS_NORMAL, bstr, -1,
                                                   DT_SINGLELINE, nullptr, &rcExtent))) {
            sz.cx = rcExtent.right - rcExtent.left;
            sz.cy = rcExtent.bottom - rcExtent.top;
            bMeasured = true;
        }
    }
    if (!bMeasured) {
        // An empty caption still has the height of the font.
        ::GetTextExtentPoint32A(hDC, strCaption.IsEmpty() ? " " : static_cast<LPCSTR>(strCaption),
                                strCaption.IsEmpty() ? 1 : strCaption.GetLength(), &sz);
        if (strCaption.IsEmpty())
            sz.cx = 0;
    }
    // Half the text height serves as the gap beside the caption and puts the line at the caption's
    // middle: 13 pixels give h = 6.
    const int h = sz.cy / 2;
    const DWORD dwStyle = GetStyle();
    int nCaptionTop = rc.top, nLineY = h;
    if (dwStyle & SS_CENTERIMAGE) {
        // In a control 30 high with h = 6 the caption starts at 9 and the line lies at 15.
        nCaptionTop = (rc.top + rc.bottom) / 2 - h;
        nLineY = (rc.top + rc.bottom) / 2;
    }
    const UINT nAlign = dwStyle & SS_TYPEMASK;
    int nCaptionLeft = rc.left;
    int x1[2] = { 0, 0 }, x2[2] = { 0, 0 };
    int nLines = 1;
    if (nAlign == SS_RIGHT) {
        nCaptionLeft = rc.right - sz.cx;
        x1[0] = rc.left;
        x2[0] = rc.right - sz.cx - h;
    } else if (nAlign == SS_CENTER) {
        // Width 200, caption 60 and h = 6 leave nFree = 64: lines from 0 to 64 and 136 to 200, the
        // caption from 70 to 130.
        const int nFree = (rc.right - 2 * h - rc.left - sz.cx) / 2;
        nCaptionLeft = h + nFree;
        x1[0] = rc.left;
        x2[0] = rc.left + nFree;
        x1[1] = rc.right - nFree;
        x2[1] = rc.right;
        nLines = 2;
    } else {
        x1[0] = rc.left + sz.cx + h;
        x2[0] = rc.right;
    }
    for (int i = 0; i < nLines; ++i) {
        if (bThemed) {
            Line(hDC, x1[i], x2[i], nLineY, THEMED_LINE_COLOR);
        } else {
            Line(hDC, x1[i], x2[i], nLineY, ::GetSysColor(COLOR_3DHIGHLIGHT));
            // The dark line directly above the light one makes the etched look.
            Line(hDC, x1[i], x2[i], nLineY - 1, ::GetSysColor(COLOR_3DSHADOW));
        }
    }
    if (!strCaption.IsEmpty()) {
        const bool bEnabled = IsWindowEnabled() != FALSE;
        RECT rcCaption = { nCaptionLeft, nCaptionTop, nCaptionLeft + sz.cx, nCaptionTop + sz.cy };
        BSTR bstr = hTheme ? strWide.GetWideString() : nullptr;
        // A disabled caption is drawn by the theme only when m_bThemedDisabledText is 1; otherwise
        // DrawStateA draws it disabled.
        if (hTheme && bstr && (bEnabled || m_bThemedDisabledText == 1)) {
            ::DrawThemeText(hTheme, hDC, BP_GROUPBOX, bEnabled ? GBS_NORMAL : GBS_DISABLED, bstr, -1,
                            DT_SINGLELINE | DT_NOCLIP, 0, &rcCaption);
        } else {
            ::DrawStateA(hDC, nullptr, nullptr, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strCaption)),
                         0, nCaptionLeft, nCaptionTop, 0, 0,
                         DST_PREFIXTEXT | (bEnabled ? DSS_NORMAL : DSS_DISABLED));
        }
    }
    if (hTheme)
        ::CloseThemeData(hTheme);
    ::SetBkMode(hDC, nOldMode);
    ::SelectObject(hDC, hOldFont);
}
