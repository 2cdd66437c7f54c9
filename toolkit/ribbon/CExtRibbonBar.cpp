/*
 * Lays out the ribbon's tab row, its file button and the quick access toolbar, which sits either
 * in the frame's caption or in a band of its own. The frame object found when the window is
 * subclassed decides whether there is a caption to draw into, and the heights and the tab row
 * follow from that answer. DoRecalcLayout drives the work: the base layout runs first, then the
 * quick access buttons and the file button are placed over its result. Sizes and offsets come
 * largely from the current paint manager, and the Pm methods answer questions about the bar's
 * font, buttons and frame icon.
 */
#include "CExtRibbonBar.h"

#include "CExtRibbonButtonFile.h"
#include "CExtRibbonButtonQuickAccessContentExpand.h"
#include "CExtRibbonNodeQuickAccessButtonsCollection.h"
#include "ExtNcFrame.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CExtRibbonBar, CExtRibbonPage)

CExtRibbonBar::CExtRibbonBar() = default;

CExtRibbonBar::~CExtRibbonBar() = default;

void CExtRibbonBar::PreSubclassWindow()
{
    CExtRibbonPage::PreSubclassWindow();
    FindNcFrameImpl();
}

LRESULT CExtRibbonBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Dropped before the base class handles the message, so the caption and glass tests answer
    // false for the rest of the teardown.
    if (nMsg == WM_DESTROY)
        m_pNcFrameImpl = nullptr;
    return CExtRibbonPage::WindowProc(nMsg, wParam, lParam);
}

void CExtRibbonBar::FindNcFrameImpl()
{
    m_pNcFrameImpl = m_hWnd != nullptr ? CExtNcFrameImpl::FindNcFrameImplForWindow(m_hWnd)
                                       : nullptr;
}

// Like IsCaptionMode, this is false while the bar is hidden, so the results change with visibility
// and should not be kept across a show or hide.
bool CExtRibbonBar::IsFrameGlass()
{
    return m_pNcFrameImpl != nullptr && m_pNcFrameImpl->IsDwmBridgeCaption()
        && m_hWnd != nullptr && ::IsWindowVisible(m_hWnd);
}

bool CExtRibbonBar::IsCaptionMode()
{
    if (m_pNcFrameImpl == nullptr || m_hWnd == nullptr || !::IsWindowVisible(m_hWnd))
        return false;
    HWND hFrame = m_pNcFrameImpl->GetNcFrameHwnd();
    return hFrame != nullptr && ::IsWindow(hFrame) && m_pNcFrameImpl->IsNcSkinActive();
}

int CExtRibbonBar::GetTabRowHeight()
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // Without a paint manager the row has no height, and CalcTabRowRect returns an empty strip.
    return pPM != nullptr ? pPM->GetRibbonTabHeight() : 0;
}

int CExtRibbonBar::GetCaptionHeight(int& nBorder)
{
    // Cleared first, so every early return leaves the caller a border of 0 along with a height of
    // 0.
    nBorder = 0;
    if (!IsCaptionMode())
        return 0;
    HWND hFrame = m_pNcFrameImpl->GetNcFrameHwnd();
    const bool bMaximized = ::IsZoomed(hFrame) != FALSE;
    if (m_pNcFrameImpl->IsDwmCaptionMode()) {
        const int cyFrame = ::GetSystemMetrics(SM_CYFRAME);
        nBorder = bMaximized ? 0 : cyFrame;
        // With a frame of 4 and a caption of 19, a normal window gives 4 + 19 = 23 and a border of
        // 4; a maximized one gives 4 + 19 + 4 = 27 and a border of 0.
        return cyFrame + ::GetSystemMetrics(SM_CYCAPTION) + (bMaximized ? cyFrame : 0);
    }
    // The frame's own look decides: its caption for the frame's state, its top border.
    CExtPaintManager* pPM = m_pNcFrameImpl->GetNcFramePaintManager();
    if (pPM == nullptr)
        return 0;
    CWnd* pFrame = m_pNcFrameImpl->GetNcFrameWnd();
    RECT rcBorders = { 0, 0, 0, 0 }, rcWithCaption = { 0, 0, 0, 0 };
    pPM->NcFrame_GetBorderRects(rcBorders, rcWithCaption, pFrame);
    nBorder = bMaximized ? 0 : rcBorders.top;
    return pPM->NcFrame_GetCaptionHeight(m_pNcFrameImpl->IsNcFrameActive(), pFrame);
}

CRect CExtRibbonBar::CalcTabRowRect()
{
    CRect rcClient(0, 0, 0, 0);
    if (m_hWnd != nullptr)
        GetClientRect(&rcClient);
    const int cyTabRow = GetTabRowHeight();
    int nBorder = 0;
    const int cyCaption = GetCaptionHeight(nBorder);
    int nBottom = rcClient.top + cyTabRow + cyCaption;
    if (IsCaptionMode() && !IsFrameGlass())
        nBottom += nBorder + cyCaption;
    // The row is measured upwards from its bottom edge, so it keeps its height whatever lies
    // above. On a glass frame with a client top of 0, a tab row of 24 and a caption of 30, the
    // bottom is 54 and the row runs from 30 to 54.
    CRect rcTabRow(rcClient.left, nBottom - cyTabRow, rcClient.right, nBottom);
    OnTabRowRect(rcTabRow);
    return rcTabRow;
}

bool CExtRibbonBar::CreateFileButton()
{
    CExtRibbonButtonFile* pButton = new CExtRibbonButtonFile(this);
    // The button is inserted at index 0. If that fails it still belongs to this method, which
    // deletes it and leaves no file button recorded.
    if (!InsertButtonObject(0, pButton, false)) {
        delete pButton;
        m_pFileButton = nullptr;
        return false;
    }
    m_pFileButton = pButton;
    return true;
}

bool CExtRibbonBar::RemoveButton(int nIndex, bool bRelayout)
{
    // Compared before the base call, while nIndex still names the button that is about to go;
    // afterwards m_pFileButton could point to a removed button.
    if (m_pFileButton != nullptr && GetButton(nIndex) == m_pFileButton)
        m_pFileButton = nullptr;
    return CExtRibbonPage::RemoveButton(nIndex, bRelayout);
}

void CExtRibbonBar::RemoveAllButtons()
{
    m_pFileButton = nullptr;
    CExtRibbonPage::RemoveAllButtons();
}

// Returns true only when the paint manager has placed the file button in the caption; the quick
// access row is laid out after that. False means nothing was placed there, and the toolbar's
// caption rectangle is left as it was.
bool CExtRibbonBar::LayoutCaptionQuickAccess(CDC& dc)
{
    if (m_pFileButton == nullptr || !IsCaptionMode())
        return false;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr || !pPM->LayoutRibbonFileButton(dc, 0, m_pFileButton))
        return false;
    LayoutQuickAccessInCaption(dc);
    return true;
}

void CExtRibbonBar::LayoutQuickAccessInCaption(CDC& dc)
{
    // Emptied before any test, so each early return leaves no stale caption area behind.
    m_rcQuickAccessCaption.SetRectEmpty();
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    int nBorder = 0;
    const int cyBand = GetCaptionHeight(nBorder);
    if (pPM == nullptr || m_hWnd == nullptr || !IsQuickAccessAbove() || !IsCaptionMode()
        || cyBand <= 0)
        return;
    // A look answering no left edge (the skinned looks' -1) keeps the toolbar to itself.
    const int nLeft = pPM->GetRibbonTabExtraWidth(this);
    if (nLeft < 0)
        return;
    const std::vector<std::pair<CExtBarButton*, CSize>> arrRow = MeasureQuickAccessRow(dc);
    if (arrRow.empty())
        return;
    // The bar's own caption test, as the look's left edge asks it.
    const bool bInCaption = m_pNcFrameImpl != nullptr && IsCaptionMode();
    CRect rcClient;
    GetClientRect(&rcClient);
    // The paint manager's answer is used here as the distance from the client top to the top of
    // the button band.
    const int nTop = rcClient.top + pPM->GetRibbonTabState(bInCaption, 0,
                                                           reinterpret_cast<LPARAM>(this));
    const int nBottom = rcClient.top + cyBand;
    int x = nLeft;
    // Starts inside out, top at the band's bottom and bottom at its top, so the first button sets
    // both edges and later ones can only widen them.
    int nRowTop = nBottom, nRowBottom = nTop;
    for (const auto& entry : arrRow) {
        const CSize& size = entry.second;
        // Centred in the band: with nTop 4, nBottom 30 and a height of 22, the top is 4 + (26 -
        // 22) / 2 = 6 and the bottom 28.
        RECT rc = { x, nTop + (nBottom - nTop - size.cy) / 2, x + size.cx, 0 };
        rc.bottom = rc.top + size.cy;
        pPM->AdjustRibbonQuickAccessButtonRect(entry.first, rc);
        entry.first->SetRect(rc);
        nRowTop = std::min(nRowTop, int(rc.top));
        nRowBottom = std::max(nRowBottom, int(rc.bottom));
        // Advances by the measured width, not by the rectangle the paint manager may have
        // adjusted, so an adjustment does not shift the buttons after it.
        x += size.cx;
    }
    x += pPM->GetRibbonContextTabHeight(bInCaption ? 1 : 0, reinterpret_cast<LPARAM>(this));
    // Runs past the last button by the extra width just added, and is as high as the adjusted
    // buttons together.
    m_rcQuickAccessCaption.SetRect(nLeft, nRowTop, x, nRowBottom);
}

void CExtRibbonBar::DoRecalcLayout()
{
    // The base layout has to run first, since the rectangles set below replace those it gives to
    // the same buttons.
    CExtRibbonPage::DoRecalcLayout();
    if (m_hWnd == nullptr)
        return;
    // The file button's layout below puts the toolbar into the caption again when it belongs
    // there.
    m_rcQuickAccessCaption.SetRectEmpty();
    if (!IsQuickAccessAbove()) {
        CClientDC dcRow(this);
        LayoutQuickAccessBelow(dcRow);
    }
    if (m_pFileButton == nullptr || (m_pFileButton->GetStyle() & TBBS_HIDDEN) != 0)
        return;
    // The file button leads the tab row, 5 pixels in and centred in the row, unless the
    // paint manager has placed it in the frame's caption. The tool bar's row of buttons
    // decides nothing about it.
    CClientDC dc(this);
    // This call must precede the IsInCaption test: the button's layout is what settles whether it
    // sits in the caption.
    const CSize size = m_pFileButton->CalculateLayout(dc, CSize(10, 10), true);
    if (m_pFileButton->IsInCaption()) {
        m_pFileButton->SetRect(m_pFileButton->GetCaptionRect());
    } else {
        const CRect rcTabRow = CalcTabRowRect();
        // In a row from 30 to 54, a button 20 high gets y = 30 + (24 - 20) / 2 = 32.
        const int y = rcTabRow.top + (rcTabRow.Height() - size.cy) / 2;
        m_pFileButton->SetRect(
            CRect(rcTabRow.left + 5, y, rcTabRow.left + 5 + size.cx, y + size.cy));
    }
    m_pFileButton->Show(true);
}

HFONT CExtRibbonBar::PmGetButtonFont(CObject* pButton)
{
    // DYNAMIC_DOWNCAST turns an object of another class into null, so GetBarFont never gets a
    // wrongly typed pointer.
    return GetBarFont(false, true, DYNAMIC_DOWNCAST(CExtBarButton, pButton));
}

int CExtRibbonBar::PmGetFirstVisibleButtonHeight() const
{
    const int nCount = GetButtonsCount();
    for (int i = 0; i < nCount; ++i) {
        const CExtBarButton* pButton = GetButton(i);
        if (pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & TBBS_HIDDEN) == 0)
            return pButton->GetRect().Height();
    }
    // Tells "no visible button" apart from a button whose height is 0.
    return -1;
}

bool CExtRibbonBar::PmGetFrameIcon(CExtCmdIcon& icon, RECT& rcIcon)
{
    if (m_pNcFrameImpl == nullptr)
        return false;
    m_pNcFrameImpl->GetNcFrameIcon(icon);
    RECT rcText, rcHelp, rcMinimize, rcMaximize, rcClose;
    // The caption layout yields several rectangles at once; only the icon's is passed on. It is
    // asked for before the icon is tested, so a false result does not mean rcIcon is untouched.
    m_pNcFrameImpl->GetCaptionLayout(rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose);
    return !icon.IsEmpty();
}

CRect CExtRibbonBar::CalcQuickAccessRowRect()
{
    CRect rcRow = CalcQuickAccessBandRect();
    // Any alignment other than 0 takes 2 pixels off both ends: a band from 0 to 200 gives a row
    // from 2 to 198.
    if (!rcRow.IsRectEmpty() && GetQuickAccessBelowAlignment() != 0)
        rcRow.DeflateRect(2, 0);
    return rcRow;
}

// The expand button is known by its class. Any other button belongs to the toolbar when the parent
// of its command node is the quick access collection; a button without a node or parent does not.
bool CExtRibbonBar::IsQuickAccessButton(CExtBarButton* pButton)
{
    if (pButton == nullptr)
        return false;
    if (pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonQuickAccessContentExpand)))
        return true;
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
    if (pNode == nullptr)
        pNode = pButton->GetCmdNode(true);
    const CExtCustomizeCmdTreeNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    return pParent != nullptr
        && pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection));
}

// Collects the toolbar's buttons in bar order with their sizes. It also shows each one it
// measures, so calling it is not free of side effects; hidden-style buttons are left out.
std::vector<std::pair<CExtBarButton*, CSize>> CExtRibbonBar::MeasureQuickAccessRow(CDC& dc)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    std::vector<std::pair<CExtBarButton*, CSize>> arrRow;
    const int nCount = GetButtonsCount();
    for (int i = 0; i < nCount; ++i) {
        CExtBarButton* pButton = GetButton(i);
        if (!IsQuickAccessButton(pButton) || (pButton->GetStyle() & TBBS_HIDDEN) != 0)
            continue;
        pButton->Show(true);
        CSize size(0, 0);
        if (pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonQuickAccessContentExpand))) {
            // The paint manager's measuring is called for its effect on the button, whose layout
            // size is read next. Without a paint manager the size is whatever the button already
            // holds.
            if (pPM != nullptr)
                pPM->MeasureRibbonQuickAccessExpandButton(nullptr, pButton);
            size = pButton->GetLayoutSize();
        } else {
            size = pButton->RibbonCalcSize(dc, 0);
        }
        arrRow.emplace_back(pButton, size);
    }
    return arrRow;
}

void CExtRibbonBar::LayoutQuickAccessBelow(CDC& dc)
{
    const CRect rcRow = CalcQuickAccessRowRect();
    if (rcRow.IsRectEmpty())
        return;
    const std::vector<std::pair<CExtBarButton*, CSize>> arrRow = MeasureQuickAccessRow(dc);
    auto place = [&rcRow](CExtBarButton* pButton, int x, const CSize& size) {
        const int y = rcRow.top + (rcRow.Height() - size.cy) / 2;
        pButton->SetRect(CRect(x, y, x + size.cx, y + size.cy));
    };
    // Alignment 1 packs the row against the right edge. It walks from the last button back, so the
    // order on screen stays the same: with a right edge of 198 and widths 20 and 30, the second
    // takes 168 to 198 and the first 148 to 168. Any other value packs from the left.
    if (GetQuickAccessBelowAlignment() == 1) {
        int x = rcRow.right;
        for (auto it = arrRow.rbegin(); it != arrRow.rend(); ++it) {
            x -= it->second.cx;
            place(it->first, x, it->second);
        }
    } else {
        int x = rcRow.left;
        for (const auto& entry : arrRow) {
            place(entry.first, x, entry.second);
            x += entry.second.cx;
        }
    }
}
