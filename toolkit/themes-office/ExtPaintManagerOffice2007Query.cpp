// The Office 2007 implementation's answers about controls: how their state changes are
// animated.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintManagerHolder.h>

namespace {

bool IsRibbonAnimationOff()
{
    // The later editions draw grouped and ribbon-bar buttons without a fade.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return false;
    return pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue))
        || pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver))
        || pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian))
        || pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl));
}

} // namespace

CExtAnimationParameters* CExtPaintManagerOffice2007_Impl::GetAnimationParameters(
    int nKind, CObject* pObject, CExtAnimationClient* pClient, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetAnimationParameters(nKind, pObject, pClient, lParam);
    CExtAnimationParameters* pNone = &CExtAnimationParameters::g_NoAnimation;
    if (!g_PaintManagerHolder.IsWin2000OrLater() || pObject == nullptr)
        return pNone;
    if (IsObjectOfClassName(pObject, "CExtButton") || IsObjectOfClassName(pObject, "CExtScrollBar"))
        return &CExtAnimationParameters::g_Steps7x40;
    if (IsObjectOfClassName(pObject, "CExtDatePickerWnd")
        || IsObjectOfClassName(pObject, "CExtDurationWnd")
        || IsObjectOfClassName(pObject, "CExtSpinWnd"))
        return &CExtAnimationParameters::g_Steps6x40;
    if (IsObjectOfClassName(pObject, "CExtRibbonGalleryWnd"))
        return &CExtAnimationParameters::g_Steps5x40;

    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pObject);
    if (pButton == nullptr || !IsObjectOfClassName(pObject, "CExtBarButton"))
        return pNone;
    CObject* pParent = pButton->PmGetParentButton();
    CWnd* pBar = pButton->PmGetBar();
    if ((pParent != nullptr || IsObjectOfClassName(pBar, "CExtRibbonBar"))
        && IsRibbonAnimationOff())
        return pNone;
    if (!IsObjectOfClassName(pBar, "CExtRibbonPage"))
        return pNone;
    if (IsObjectOfClassName(pObject, "CExtRibbonButtonDialogLauncher") && (nKind == 0 || nKind == 1))
        return pNone;
    if (IsObjectOfClassName(pObject, "CExtRibbonButtonGroup"))
        return pParent != nullptr ? pNone : &CExtAnimationParameters::g_Steps5x40;
    if (IsObjectOfClassName(pObject, "CExtRibbonButtonTabPage"))
        return nKind != 0 ? &CExtAnimationParameters::g_Steps7x40 : pNone;
    if (IsObjectOfClassName(pParent, "CExtRibbonButtonToolGroup")
        || IsObjectOfClassName(pObject, "CExtRibbonButtonFile")
        || IsObjectOfClassName(pObject, "CExtRibbonButtonQuickAccessContentExpand") || nKind != 0)
        return &CExtAnimationParameters::g_Steps5x40;
    return pNone;
}
