#include "ExtBarRibbonHooks.h"
#include "CExtBarButton.h"
#include "CExtRibbonBar.h"
#include "CExtToolControlBar.h"

bool ExtIsKindOfName(const CObject* pObject, const char* strClassName)
{
    // The ribbon classes build on the bars: a program without them has no such class.
    const CRuntimeClass* pClass = CRuntimeClass::FromName(strClassName);
    return pObject != nullptr && pClass != nullptr && pObject->IsKindOf(pClass);
}

CExtRibbonBar* ExtRibbonBarInCaption(CControlBar* pBar)
{
    if (!ExtIsKindOfName(pBar, "CExtRibbonBar"))
        return nullptr;
    CExtRibbonBar* pRibbon = static_cast<CExtRibbonBar*>(pBar);
    return pRibbon->NcBridgeIsActive() ? pRibbon : nullptr;
}

// Repaints a button's animation through its bar when the button sits at the top edge of a
// ribbon bar (without dock context) that draws into the caption; false for any other button.
static bool InvalidateThroughCaptionRibbon(CExtBarButton* pButton)
{
    CExtToolControlBar* pBar = pButton->GetBar();
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr || pBar->m_pDockContext != nullptr
        || ExtRibbonBarInCaption(pBar) == nullptr)
        return false;
    HWND hParent = ::GetParent(pBar->GetSafeHwnd());
    if (hParent == nullptr)
        return false;
    CRect rc = pButton->GetRect();
    ::MapWindowPoints(pBar->GetSafeHwnd(), hParent, reinterpret_cast<POINT*>(&rc), 2);
    // Only a button reaching over the parent's top edge takes the bar's way, which repaints the
    // caption under it too; the file button paints its caption part itself.
    if (!(rc.bottom > 0 && rc.top <= 0) || ExtIsKindOfName(pButton, "CExtRibbonButtonFile"))
        return false;
    const int nIndex = pButton->GetIndexInBar();
    if (nIndex < 0)
        return false;
    pBar->InvalidateButton(nIndex);
    return true;
}

void CExtBarButton::InvalidateAnimationRect()
{
    if (!InvalidateThroughCaptionRibbon(this))
        CExtAnimationClient::InvalidateAnimationRect();
}
