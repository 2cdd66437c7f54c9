// The ribbon bar's answers about its frame's caption: whether the ribbon skins the frame,
// whether its caption integration is in effect, the caption area it covers, the frame's
// active state and hit-test areas, whether the caption bar shows, and its file button's place.
#include "CExtRibbonBar.h"

#include "CExtRibbonButtonFile.h"
#include "ExtNcFrame.h"

// The frame bridge reports that the toolkit skins the frame's non-client area.
bool CExtRibbonBar::PmIsFrameSkinnedByRibbon()
{
    return m_pNcFrameImpl != nullptr && m_pNcFrameImpl->IsNcSkinActive();
}

// The bar has a frame bridge whose frame window exists and allows skinning, and the bar is
// shown. (Whether the current look can skin that frame is PmIsFrameSkinnedByRibbon.)
bool CExtRibbonBar::PmIsCaptionIntegrationOn()
{
    if (m_pNcFrameImpl == nullptr || m_hWnd == nullptr || !::IsWindowVisible(m_hWnd))
        return false;
    HWND hFrame = m_pNcFrameImpl->GetNcFrameHwnd();
    return hFrame != nullptr && ::IsWindow(hFrame)
        && (m_pNcFrameImpl->GetNcOptions() & CExtNcFrameImpl::NCOPT_SKIN) != 0;
}

// The height of the frame's caption band the bar covers, with the frame's top border handed
// back beside it; 0 and 0 without caption integration.
int CExtRibbonBar::PmGetCaptionAreaOffset(int& nExtra)
{
    nExtra = 0;
    if (!PmIsCaptionIntegrationOn())
        return 0;
    return GetCaptionHeight(nExtra);
}

bool CExtRibbonBar::PmIsFrameActive()
{
    return m_pNcFrameImpl == nullptr || m_pNcFrameImpl->IsNcFrameActive();
}

// The frame's hit-test area in frame-window coordinates, computed for the frame's window
// rectangle and its sizing border.
bool CExtRibbonBar::PmGetFrameHitTestRect(int nHitTest, RECT& rc)
{
    rc = RECT{ 0, 0, 0, 0 };
    if (m_pNcFrameImpl == nullptr)
        return false;
    HWND hFrame = m_pNcFrameImpl->GetNcFrameHwnd();
    if (hFrame == nullptr || !::IsWindow(hFrame))
        return false;
    RECT rcWnd = { 0, 0, 0, 0 };
    ::GetWindowRect(hFrame, &rcWnd);
    const bool bResizable = (::GetWindowLongA(hFrame, GWL_STYLE) & WS_THICKFRAME) != 0;
    m_pNcFrameImpl->GetNcHitTestRect(&rc, UINT(nHitTest), false, bResizable, bResizable, nullptr,
                                     &rcWnd);
    return true;
}

// The quick access bar shows in the caption bar: caption integration is in effect and the
// quick access bar stands above the ribbon.
bool CExtRibbonBar::PmIsCaptionBarShown()
{
    return PmIsCaptionIntegrationOn() && IsQuickAccessAbove();
}

RECT CExtRibbonBar::PmGetFileButtonRect()
{
    if (m_pFileButton == nullptr)
        return RECT{ 0, 0, 0, 0 };
    return m_pFileButton->GetRect();
}
