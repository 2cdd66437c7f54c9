// The Office 2010 family on a ribbon bar: the MDI child buttons at the bar's right end and
// the layout of the file button.
#include "ExtPaintManagerOffice.h"

#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintShared.h"

namespace {

// The ribbon bar a bar button sits on, when it is one; null otherwise.
CExtPmRibbonBarQuery* RibbonBarOf(CObject* pButton)
{
    CExtPmBarButtonQuery* pQuery = dynamic_cast<CExtPmBarButtonQuery*>(pButton);
    CWnd* pBar = pQuery != nullptr ? pQuery->PmGetBar() : nullptr;
    if (pBar == nullptr || !ExtIsKindOfClassName(pBar, "CExtRibbonBar"))
        return nullptr;
    return dynamic_cast<CExtPmRibbonBarQuery*>(pBar);
}

} // namespace

void CExtPaintManagerOffice2010_Impl::PaintPushButtonDropDown(CDC& dc, PAINTPUSHBUTTONDATA& data)
{
    // Only the minimize, maximize/restore and close buttons of a maximised MDI child, shown by
    // a ribbon bar that shares its frame's caption, take the family's own glyphs.
    CObject* pSrc = data.m_pHelperSrc;
    CExtPmMdiRightButtonQuery* pMdi = ExtIsKindOfClassName(pSrc, "CExtBarMdiRightButton")
                                          ? dynamic_cast<CExtPmMdiRightButtonQuery*>(pSrc)
                                          : nullptr;
    CExtPmRibbonBarQuery* pRibbon = pMdi != nullptr ? RibbonBarOf(pSrc) : nullptr;
    CExtCmdIcon* pGlyph = nullptr;
    if (pRibbon != nullptr && pRibbon->PmHasNcFrameImpl()) {
        switch (data.m_nSysCommandId) {
        case SC_MINIMIZE: pGlyph = &m_iconMdiMinimize; break;
        case SC_MAXIMIZE:
        case SC_RESTORE: pGlyph = &m_iconMdiMaximize; break;
        case SC_CLOSE: pGlyph = &m_iconMdiClose; break;
        default: break;
        }
    }
    if (pGlyph == nullptr) {
        CExtPaintManagerOffice2007_Impl::PaintPushButtonDropDown(dc, data);
        return;
    }
    // The face covers the margins around the button; the glyph stays inside them.
    const RECT rcMargins = pMdi->PmGetMdiButtonMargins();
    const RECT rcButton = data.m_rcClient;
    data.m_pIcon = nullptr;
    data.m_rcClient = { rcButton.left - rcMargins.left, rcButton.top - rcMargins.top,
                        rcButton.right + rcMargins.right, rcButton.bottom + rcMargins.bottom };
    PaintRibbonButton(dc, data);
    data.m_rcClient = rcButton;
    RECT rcGlyph = { rcButton.left + rcMargins.left, rcButton.top + rcMargins.top,
                     rcButton.right - rcMargins.right, rcButton.bottom - rcMargins.bottom };
    if (::IsRectEmpty(&rcGlyph))
        return;
    data.m_pIcon = pGlyph;
    RECT rcCaption = rcGlyph, rcFocus = rcGlyph;
    PaintPushButtonIcon(dc, rcGlyph, rcCaption, rcFocus, data);
    data.m_pIcon = nullptr;
}

bool CExtPaintManagerOffice2010_Impl::LayoutRibbonFileButton(CDC& dc, LPARAM lParam1,
                                                             CObject* pFileButton, LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManager::LayoutRibbonFileButton(dc, lParam1, pFileButton, lParam2);
    if (m_bmpRibbonFileButton.IsEmpty())
        return false;
    CExtPmRibbonFileButtonQuery* pFile = dynamic_cast<CExtPmRibbonFileButtonQuery*>(pFileButton);
    CExtPmRibbonBarQuery* pBar = pFile != nullptr ? RibbonBarOf(pFileButton) : nullptr;
    if (pBar == nullptr)
        return false;

    // The caption on the button: its measured width and 10 pixels of room.
    int cxText = 0;
    HDC hDC = dc.GetSafeHdc();
    if ((pBar->PmGetRibbonOptions() & 0x01) != 0 && hDC != nullptr) {
        const CString strText = pFile->PmGetFileButtonText();
        HFONT hFont = pBar->PmGetButtonFont(pFileButton);
        HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        const COLORREF clrOldText = ::SetTextColor(hDC, RGB(255, 255, 255));
        const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
        const UINT nFlags = DT_CALCRECT | DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX
                            | DT_NOCLIP | DT_END_ELLIPSIS;
        RECT rcText = { 0, 0, 0, 0 };
        if (g_PaintManagerHolder.IsWinVistaOrLater()) {
            DTTOPTS opts = {};
            opts.dwSize = sizeof(opts);
            opts.dwFlags = DTT_COMPOSITED | DTT_TEXTCOLOR;
            opts.crText = RGB(255, 255, 255);
            CWnd* pBarWnd = dynamic_cast<CWnd*>(pBar);
            ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFlags, 0,
                            pBarWnd != nullptr ? pBarWnd->GetSafeHwnd() : nullptr, L"WINDOW",
                            0, 0, 0, &opts);
        } else {
            ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, nFlags);
        }
        ::SetBkMode(hDC, nOldMode);
        ::SetTextColor(hDC, clrOldText);
        if (hOldFont != nullptr)
            ::SelectObject(hDC, hOldFont);
        cxText = rcText.right - rcText.left + 10;
    }

    // The skin's width and one state's height; the bar's first button and the caption may
    // ask for more.
    int cx = ScaleForDpi(m_bmpRibbonFileButton.GetSize().cx, 0);
    int cy = ScaleForDpi(m_nRibbonFileButtonStateHeight, 1) - 1;
    const int cyFirst = pBar->PmGetFirstVisibleButtonHeight();
    if (cyFirst > cy)
        cy = cyFirst;
    if (cxText > cx)
        cx = cxText;

    // The button stands on the bottom of the bar's tab row.
    const int nBottom = pBar->PmGetTabRowRect().bottom;
    const int x = ScaleForDpi(2, 0);
    pFile->PmSetFileButtonLayout(SIZE{ cx, cy }, RECT{ x, nBottom - cy, x + cx, nBottom });
    return true;
}
