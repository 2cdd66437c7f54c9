/*
 * Captions and measures the ribbon's file button. Each measure first offers it to the ribbon bar
 * for the frame's caption, where PmSetFileButtonLayout takes the size and rectangle; if the bar
 * declines, the text decides the size.
 */
#include "CExtRibbonButtonFile.h"

#include "CExtRibbonBar.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonFile, CExtRibbonButtonGallery)

CExtRibbonButtonFile::CExtRibbonButtonFile(CExtToolControlBar* pBar)
{
    SetBar(pBar);
    // It stands for the file menu, not for a command: no separator, though its id is 0.
    m_nStyle &= ~UINT(TBBS_SEPARATOR);
}

CExtRibbonButtonFile::~CExtRibbonButtonFile() = default;

CString CExtRibbonButtonFile::GetText()
{
    CString str;
    if (!g_ResourceManager->LoadStringDefault(str, 30519) || str.IsEmpty())
        str = "File";
    return str;
}

CSize CExtRibbonButtonFile::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    (void)sizeDefault;
    (void)bHorz;
    // Cleared before asking, so an earlier caption placement cannot outlive a refusal.
    m_nFileFlags &= BYTE(~0x01);
    CExtRibbonBar* pRibbon = DYNAMIC_DOWNCAST(CExtRibbonBar, GetBar());
    if (pRibbon != nullptr && pRibbon->LayoutCaptionQuickAccess(dc)) {
        m_nFileFlags |= 0x01;
        return m_sizeLayout;
    }
    CExtToolControlBar* pBar = GetBar();
    HFONT hFont = pBar != nullptr ? pBar->GetBarFont(false, true, this) : nullptr;
    if (hFont == nullptr)
        hFont = g_PaintManagerHolder->GetTextFont(0);
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(dc.GetSafeHdc(), hFont) : nullptr;
    const CString strText = GetText();
    // DT_CALCRECT only fills the rectangle and draws nothing.
    CRect rcText(0, 0, 0, 0);
    ::DrawTextA(dc.GetSafeHdc(), strText, strText.GetLength(), &rcText,
                DT_CALCRECT | DT_SINGLELINE);
    if (hOldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), hOldFont);
    // Text of 24 by 13 gives 40 by 21. m_rcCaption keeps its old value here, so read it only while
    // IsInCaption holds.
    m_sizeLayout = CSize(rcText.Width() + 16, rcText.Height() + 8);
    return m_sizeLayout;
}

void CExtRibbonButtonFile::PmSetFileButtonLayout(const SIZE& size, const RECT& rc)
{
    m_sizeLayout = size;
    m_rcCaption = rc;
    SetRect(rc);
}
