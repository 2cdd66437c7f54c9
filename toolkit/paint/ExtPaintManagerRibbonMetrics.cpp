// What the ribbon measures of the looks: the heights of its groups and their caption lines,
// the page and popup margins, the icon of a collapsed group, where a large button's text
// begins, whether a group may show its dialog launcher, the frame metrics of a ribbon joined
// to its frame, and the places of the quick access buttons; then the native look's own
// answers and the XP family's popup margins. Also the pickers of the variant looks.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintRibbonBarQuery.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintRibbonMetricsQuery.h"
#include "ExtPaintShared.h"
#include "ExtCmdIcon.h"
#include "ExtColor.h"

namespace {

// The ribbon page an object stands for: the page itself, or the bar a button sits on.
const CExtPmRibbonPageQuery* RibbonMetricsPageOf(CObject* pObject)
{
    if (const auto* pPage = dynamic_cast<const CExtPmRibbonPageQuery*>(pObject))
        return pPage;
    const auto* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pObject);
    return pButton != nullptr ? dynamic_cast<const CExtPmRibbonPageQuery*>(pButton->PmGetBar())
                              : nullptr;
}

// The page flags: bit 0 the page is shown in a ribbon popup, bit 1 it keeps its group
// captions there.
constexpr BYTE kPageInPopup = 0x01;
constexpr BYTE kPageKeepsCaptions = 0x02;

// The icons of the command node behind a ribbon button (or of the node itself); null
// without one.
CExtPmRibbonIconNodeQuery* RibbonMetricsIconNodeOf(CObject* pButton)
{
    if (auto* pNode = dynamic_cast<CExtPmRibbonIconNodeQuery*>(pButton))
        return pNode;
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    if (pButton == nullptr || pReader == nullptr || !pReader->IsButton(pButton))
        return nullptr;
    return dynamic_cast<CExtPmRibbonIconNodeQuery*>(pReader->GetRibbonNode(pButton));
}

bool RibbonMetricsHasIcon(const CExtCmdIcon* pIcon)
{
    return pIcon != nullptr && !pIcon->IsEmpty();
}

// The icon to show of a node: pShown, filled first from pOther scaled to the size when it
// is empty; null when neither holds a picture.
CExtCmdIcon* RibbonMetricsIconFilledFrom(CExtCmdIcon* pShown, CExtCmdIcon* pOther,
                                         const SIZE& size)
{
    if (pShown == nullptr)
        return nullptr;
    if (!RibbonMetricsHasIcon(pShown) && RibbonMetricsHasIcon(pOther))
        pShown->AssignScaledCopy(*pOther, size);
    return RibbonMetricsHasIcon(pShown) ? pShown : nullptr;
}

} // namespace

// ---- the base answers ----------------------------------------------------------------------

bool CExtPaintManager::IsRibbonFrameIntegrated()
{
    return false;
}

bool CExtPaintManager::AdjustRibbonFrameMetrics(CObject* pRibbonBar, MARGINS& frame, LPARAM lParam)
{
    (void)lParam;
    if (!IsRibbonFrameIntegrated())
        return false;
    auto* pBar = dynamic_cast<CExtPmRibbonBarQuery*>(pRibbonBar);
    if (pBar == nullptr)
        return false;
    const RECT rcTabRow = pBar->PmGetTabRowRect();
    frame.cyTopHeight += rcTabRow.bottom - rcTabRow.top;
    return true;
}

bool CExtPaintManager::AreRibbonGroupCaptionsHidden(CObject* pButtonOrPage)
{
    const CExtPmRibbonPageQuery* pPage = RibbonMetricsPageOf(pButtonOrPage);
    if (pPage == nullptr)
        return false;
    const BYTE nFlags = pPage->PmGetRibbonPageState();
    return (nFlags & kPageInPopup) != 0 && (nFlags & kPageKeepsCaptions) == 0
        && !IsRibbonPageFlat(pButtonOrPage, 0);
}

// Three lines of the ribbon font over 56 pixels, 62 from 121 DPI up (scaled); a page whose
// captions are hidden loses the caption line.
int CExtPaintManager::GetRibbonGroupCaptionHeight(CObject* pHelperSrc, LPARAM lParam)
{
    const int nText = MeasureFontHeight(m_arrTextFonts[0], 17);
    int nHeight = 3 * nText + ScaleForDpi(g_PaintManagerHolder.m_nDpiY > 120 ? 62 : 56, 1);
    if (AreRibbonGroupCaptionsHidden(pHelperSrc))
        nHeight -= GetRibbonTextLineHeight(nullptr, lParam);
    return nHeight;
}

// The group caption font's height, scaled, with 5 pixels of room at 96 DPI and below.
int CExtPaintManager::GetRibbonTextLineHeight(CObject* pHelperSrc, LPARAM lParam)
{
    (void)lParam;
    if (AreRibbonGroupCaptionsHidden(pHelperSrc))
        return 0;
    const int nText = ScaleForDpi(MeasureFontHeight(m_arrTextFonts[1], 17), 1);
    return nText + (g_PaintManagerHolder.m_nDpiY < 97 ? 5 : 0);
}

// The large icon, filled from the small one at the large size when it has none.
CExtCmdIcon* CExtPaintManager::GetRibbonButtonIcon(CObject* pNode, LPARAM lParam)
{
    CExtPmRibbonIconNodeQuery* pIcons = RibbonMetricsIconNodeOf(pNode);
    if (pIcons == nullptr)
        return nullptr;
    SIZE size = { 0, 0 };
    GetRibbonIconSize(size, pNode, 2, lParam);
    return RibbonMetricsIconFilledFrom(pIcons->PmGetLargeIcon(), pIcons->PmGetSmallIcon(), size);
}

void CExtPaintManager::GetRibbonPageMargins(RECT& rcMargins, CObject* pPage, LPARAM lParam)
{
    (void)pPage;
    (void)lParam;
    ::SetRect(&rcMargins, 3, 3, 3, 3);
}

void CExtPaintManager::CalcRibbonLargeTextRect(RECT& rc, CObject* pButton, LPARAM lParam)
{
    (void)lParam;
    const auto* pRect = dynamic_cast<const CExtPmBarButtonRectQuery*>(pButton);
    rc = pRect != nullptr ? pRect->PmGetButtonRect() : RECT{ 0, 0, 0, 0 };
    rc.top += ScaleForDpi(39, 1);
}

void CExtPaintManager::GetRibbonPopupMargins(RECT& rcMargins, CObject* pPopup, LPARAM lParam)
{
    (void)pPopup;
    (void)lParam;
    ::SetRect(&rcMargins, 2, 2, 2, 2);
}

// A group shows its launcher on a page of the ribbon itself, or on a popup page that keeps
// its group captions.
bool CExtPaintManager::IsRibbonDialogLauncherVisible(CObject* pLauncherButton, LPARAM lParam)
{
    (void)lParam;
    const auto* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pLauncherButton);
    if (pButton == nullptr)
        return false;
    const auto* pPage = dynamic_cast<const CExtPmRibbonPageQuery*>(pButton->PmGetBar());
    if (pPage == nullptr)
        return false;
    const BYTE nFlags = pPage->PmGetRibbonPageState();
    return (nFlags & kPageInPopup) == 0 || (nFlags & kPageKeepsCaptions) != 0;
}

// ---- quick access buttons --------------------------------------------------------------------

// The buttons start 24 pixels in when the bar draws into its frame's caption, else 20.
int CExtPaintManager::GetRibbonTabExtraWidth(CObject* pRibbon, LPARAM lParam)
{
    (void)lParam;
    CExtPmRibbonBarQuery* pBar = dynamic_cast<CExtPmRibbonBarQuery*>(pRibbon);
    return pBar != nullptr && pBar->PmHasNcFrameImpl() && pBar->PmIsCaptionMode() ? 24 : 20;
}

// The band of the quick access buttons below the ribbon.
int CExtPaintManager::GetRibbonTextGap(LPARAM lParam1, LPARAM lParam2)
{
    (void)lParam1;
    (void)lParam2;
    return ScaleForDpi(24, 1);
}

int CExtPaintManager::GetRibbonPageMetric(CObject* pRibbonPage, LPARAM lParam)
{
    (void)pRibbonPage;
    (void)lParam;
    return 0;
}

void CExtPaintManager::PaintRibbonQuickAccessBand(CDC& dc, int nLeft, int nTop, int nRight,
                                                  int nBottom, CObject* pRibbonPage, LPARAM lParam)
{
    (void)dc;
    (void)nLeft;
    (void)nTop;
    (void)nRight;
    (void)nBottom;
    (void)pRibbonPage;
    (void)lParam;
}

void CExtPaintManager::AdjustRibbonQuickAccessButtonRect(CObject* pButton, RECT& rcButton,
                                                         LPARAM lParam)
{
    (void)pButton;
    (void)rcButton;
    (void)lParam;
}

// The space after the last quick access button.
int CExtPaintManager::GetRibbonContextTabHeight(LPARAM lParam1, LPARAM lParam2, LPARAM lParam3)
{
    (void)lParam1;
    (void)lParam2;
    (void)lParam3;
    return 0;
}

// The quick access buttons sit one pixel lower when the bar draws into its caption.
int CExtPaintManager::GetRibbonTabState(bool bFlag, LPARAM lParam1, LPARAM lParam2)
{
    (void)lParam1;
    (void)lParam2;
    return bFlag ? 1 : 0;
}

// ---- the native look -------------------------------------------------------------------------

bool CExtPaintManagerNativeXP::IsRibbonPageFlat(CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    return !IsHighContrastMode();
}

// Two pixels more above 96 DPI.
int CExtPaintManagerNativeXP::GetRibbonGroupCaptionHeight(CObject* pHelperSrc, LPARAM lParam)
{
    return CExtPaintManager::GetRibbonGroupCaptionHeight(pHelperSrc, lParam)
        + (g_PaintManagerHolder.m_nDpiY > 96 ? 2 : 0);
}

// The scaled caption font's height without the extra room of 96 DPI.
int CExtPaintManagerNativeXP::GetRibbonTextLineHeight(CObject* pHelperSrc, LPARAM lParam)
{
    (void)lParam;
    if (AreRibbonGroupCaptionsHidden(pHelperSrc))
        return 0;
    return ScaleForDpi(MeasureFontHeight(m_arrTextFonts[1], 17), 1);
}

// The small icon, filled from the large one at the small size when it has none.
CExtCmdIcon* CExtPaintManagerNativeXP::GetRibbonButtonIcon(CObject* pNode, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonButtonIcon(pNode, lParam);
    CExtPmRibbonIconNodeQuery* pIcons = RibbonMetricsIconNodeOf(pNode);
    if (pIcons == nullptr)
        return nullptr;
    SIZE size = { 0, 0 };
    GetRibbonIconSize(size, pNode, 0, lParam);
    return RibbonMetricsIconFilledFrom(pIcons->PmGetSmallIcon(), pIcons->PmGetLargeIcon(), size);
}

// A page drawn by a visual style keeps 5 pixels below its groups.
void CExtPaintManagerNativeXP::GetRibbonPageMargins(RECT& rcMargins, CObject* pPage, LPARAM lParam)
{
    CExtPaintManager::GetRibbonPageMargins(rcMargins, pPage, lParam);
    const int nScheme = GetLunaColorScheme();
    if (nScheme >= 1 && nScheme <= 6)
        rcMargins.bottom = 5;
}

int CExtPaintManagerNativeXP::GetRibbonPageMetric(CObject* pRibbonPage, LPARAM lParam)
{
    (void)pRibbonPage;
    (void)lParam;
    return -1;
}

void CExtPaintManagerNativeXP::PaintRibbonQuickAccessBand(CDC& dc, int nLeft, int nTop,
                                                          int nRight, int nBottom,
                                                          CObject* pRibbonPage, LPARAM lParam)
{
    (void)pRibbonPage;
    (void)lParam;
    const RECT rc = { nLeft, nTop, nRight, nBottom };
    if (IsPaintable(dc, rc))
        FillRectColor(dc, rc, m_clrRibbonBand);
}

// The launcher as large as its skin, scaled per axis; the base size without the skin or in
// high contrast.
void CExtPaintManagerNativeXP::GetRibbonDialogLauncherSize(SIZE& size, CObject* pLauncherButton,
                                                           LPARAM lParam1, LPARAM lParam2)
{
    if (IsHighContrastMode() || m_arrBmpDialogLauncher[0].IsEmpty()) {
        CExtPaintManager::GetRibbonDialogLauncherSize(size, pLauncherButton, lParam1, lParam2);
        return;
    }
    const SIZE sizeSkin = m_arrBmpDialogLauncher[0].GetSize();
    size.cx = ScaleForDpi(sizeSkin.cx, 0);
    size.cy = ScaleForDpi(sizeSkin.cy, 1);
}

// ---- the XP family ---------------------------------------------------------------------------

void CExtPaintManagerXP::GetRibbonPopupMargins(RECT& rcMargins, CObject* pPopup, LPARAM lParam)
{
    (void)pPopup;
    (void)lParam;
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

// ---- pickers of the variant looks ------------------------------------------------------------

COLORREF CExtPaintManager::ApplyColorTransforms(COLORREF clr, const EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    for (const EXT_COLOR_TRANSFORM_STEP& s : chain.m_arrSteps) {
        if (s.m_nMode == 0)
            continue;
        clr = ColorTransformByMode(s.m_nMode, clr, s.m_nParam1 / 255.0, s.m_nParam2 / 255.0,
                                   s.m_nParam3 / 255.0, s.m_lfParam4 / 255.0,
                                   s.m_lfParam5 / 255.0, s.m_nParam6 / 255.0,
                                   s.m_nParam7 / 255.0, s.m_nParam8 / 255.0);
    }
    return clr;
}

COLORREF CExtPaintManager::PickVariantColor(int nVariant, COLORREF clr0, COLORREF clr1,
                                            COLORREF clr2, COLORREF clr3,
                                            const EXT_COLOR_TRANSFORM_CHAIN& chain)
{
    const COLORREF clr = PickVariantValue(nVariant, clr0, clr1, clr2, clr3);
    // The designs themselves (and codes below them) are never recoloured.
    if (nVariant <= 3)
        return clr;
    return ApplyColorTransforms(clr, chain);
}

UINT CExtPaintManager::PickVariantBitmapId(int nVariant, UINT nBitmapId, UINT nAlternativeId)
{
    switch (nBitmapId) {
    case 28254:
    case 28288:
    case 28292:
    case 28296:
        return IsDarkSkinVariant(nVariant) ? nAlternativeId : nBitmapId;
    default:
        return nBitmapId;
    }
}
