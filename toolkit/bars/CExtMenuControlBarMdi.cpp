// The menu bar over a maximised MDI child: the document button at the start and the group of
// caption buttons at the far end, kept in step with the active child.
#include "CExtBarMdiDocButton.h"
#include "CExtBarMdiRightButton.h"
#include "CExtMenuControlBar.h"

#include "CExtControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"

#include <framework/frame.h>

#include <algorithm>

// Mirrors the active MDI child's icon, system menu and caption buttons as two button objects in
// the menu bar. SyncMdiButtons is the driver: it creates or removes the two objects to suit the
// child's maximised state and then hands them the child's window handle. Sizing, painting, hit
// testing and commands all work from that handle, falling back to the bar's active child when it
// is stale. The caption group is a single button whose parts exist only as rectangles in an
// MdiButtonsLayout. CalcMdiButtonsLayout fills in its flags and sizes first, and PlaceButtons then
// turns them into rectangles.
IMPLEMENT_DYNCREATE(CExtBarMdiDocButton, CExtBarButton)
IMPLEMENT_DYNCREATE(CExtBarMdiRightButton, CExtBarMdiDocButton)

namespace {

bool MdiMenuBarIsLiveWindow(HWND hWnd)
{
    return hWnd != nullptr && ::IsWindow(hWnd);
}

// The state of an item of a window's system menu: present, and enabled.
bool SystemMenuHasEnabled(HWND hWnd, UINT nCmd)
{
    // FALSE asks for the window's current system menu; TRUE would reset that menu to its default.
    HMENU hMenu = hWnd != nullptr ? ::GetSystemMenu(hWnd, FALSE) : nullptr;
    if (hMenu == nullptr)
        return false;
    const UINT nState = ::GetMenuState(hMenu, nCmd, MF_BYCOMMAND);
    return nState != 0xFFFFFFFFu && (nState & (MF_GRAYED | MF_DISABLED)) == 0;
}

} // namespace

// ---- the caption-button layout ---------------------------------------------------------------

void CExtMenuControlBar::MdiButtonsLayout::InitButtonSize()
{
    // The small-caption branch yields square buttons of at least 16 pixels: metrics of 17 and 17
    // give max(18, 18) - 2 = 16, while a larger metric of 22 gives 21.
    if (g_PaintManagerHolder.IsOsFlag2(0x08)) {
        const int n = std::max(std::max(::GetSystemMetrics(SM_CXSMSIZE), ::GetSystemMetrics(SM_CYSMSIZE)) + 1, 18) - 2;
        m_cxButton = m_cyButton = n;
    } else {
        m_cxButton = ::GetSystemMetrics(SM_CXSIZE) - 2;
        m_cyButton = ::GetSystemMetrics(SM_CYSIZE) - 2;
    }
}

// Walks one rectangle along the bar and hands it to each part whose flag is set, so m_nFlags and
// the button size must already be filled in. Parts that are absent keep an empty rectangle, which
// PtInRect never matches and Paint skips. For 16-pixel buttons in a horizontal group at left 100,
// the first part starts at 102, the next at 120 and the one after at 138.
void CExtMenuControlBar::MdiButtonsLayout::PlaceButtons(const CRect& rcGroup, bool bHorz)
{
    m_rcClose.SetRectEmpty();
    m_rcMaximize.SetRectEmpty();
    m_rcRestore.SetRectEmpty();
    m_rcMinimize.SetRectEmpty();
    m_rcHelp.SetRectEmpty();
    CRect rc;
    if (bHorz) {
        const int y = rcGroup.top + (rcGroup.Height() - m_cyButton) / 2;
        rc.SetRect(rcGroup.left + 2, y, rcGroup.left + 2 + m_cxButton, y + m_cyButton);
    } else {
        const int x = rcGroup.left + (rcGroup.Width() - m_cxButton) / 2;
        rc.SetRect(x, rcGroup.top + 2, x + m_cxButton, rcGroup.top + 2 + m_cyButton);
    }
    auto next = [&rc, bHorz, this]() {
        if (bHorz)
            rc.OffsetRect(m_cxButton + 2, 0);
        else
            rc.OffsetRect(0, m_cyButton + 2);
    };
    if ((m_nFlags & 0x10) != 0) {
        m_rcHelp = rc;
        next();
    }
    // A minimise box brings a minimise and restore pair, and the maximise slot is then left empty
    // even if flag 0x04 is set. The maximise slot is placed only for a child without a minimise
    // box.
    if ((m_nFlags & 0x08) != 0) {
        m_rcMinimize = rc;
        next();
        m_rcRestore = rc;
        next();
    } else if ((m_nFlags & 0x04) != 0) {
        m_rcMaximize = rc;
        next();
    }
    if ((m_nFlags & 0x02) != 0)
        m_rcClose = rc;
}

// Derives the part flags and the group's total size from the child's styles and system menu, but
// places no rectangles. The return value is the length of the last part counted, which is 0 both
// without a child and for a child with no parts. Callers therefore test flag 0x01, which is set
// only once the sizes are valid.
int CExtMenuControlBar::CalcMdiButtonsLayout(MdiButtonsLayout& layout, CExtBarMdiRightButton* pButton,
                                             bool bHorz)
{
    layout.m_pBar = this;
    layout.m_nFlags = 0;
    HWND hChild = pButton != nullptr ? pButton->GetChildWnd() : nullptr;
    layout.m_pChild = hChild != nullptr ? CWnd::FromHandle(hChild) : nullptr;
    if (hChild == nullptr)
        return 0;
    // A positive size already in the layout is kept, so the system metrics are read only when
    // either dimension is unset.
    if (layout.m_cxButton <= 0 || layout.m_cyButton <= 0)
        layout.InitButtonSize();
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hChild, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(hChild, GWL_EXSTYLE));
    if (SystemMenuHasEnabled(hChild, SC_CLOSE))
        layout.m_nFlags |= 0x02;
    if ((dwStyle & WS_MAXIMIZEBOX) != 0)
        layout.m_nFlags |= 0x04;
    if ((dwStyle & WS_MINIMIZEBOX) != 0)
        layout.m_nFlags |= 0x08;
    if ((dwStyle & WS_MAXIMIZEBOX) != 0 && (dwExStyle & WS_EX_CONTEXTHELP) != 0)
        layout.m_nFlags |= 0x10;
    const int nAlong = bHorz ? layout.m_cxButton : layout.m_cyButton;
    const int nAcross = bHorz ? layout.m_cyButton : layout.m_cxButton;
    // The extent starts with the 2-pixel lead-in that PlaceButtons also uses. With 16-pixel
    // buttons, a minimise and restore pair plus close comes to 2 + 38 + 18 = 58. PlaceButtons ends
    // the close button at offset 54, leaving 4 pixels free at the end. A change to the spacing
    // here has to be matched there.
    int nExtent = 2, nLast = 0;
    if ((layout.m_nFlags & 0x08) != 0) {
        nLast = 2 * nAlong + 6;
        nExtent += nLast;
    } else if ((layout.m_nFlags & 0x04) != 0) {
        nLast = nAlong + 2;
        nExtent += nLast;
    }
    if ((layout.m_nFlags & 0x10) != 0) {
        nLast = nAlong + 2;
        nExtent += nLast;
    }
    if ((layout.m_nFlags & 0x02) != 0) {
        nLast = nAlong + 2;
        nExtent += nLast;
    }
    if (bHorz) {
        layout.m_cxTotal = nExtent;
        layout.m_cyTotal = nAcross + 2;
    } else {
        layout.m_cxTotal = nAcross + 2;
        layout.m_cyTotal = nExtent;
    }
    layout.m_nFlags |= 0x01;
    return nLast;
}

// Brings the two buttons into line with the active child. The result is true only when a button
// was added or removed and the caller still has to lay the bar out. With bRelayout the layout is
// done here, so the result is false even after a change.
bool CExtMenuControlBar::SyncMdiButtons(bool bRelayout)
{
    if (!IsMdiButtonsEnabled()) {
        if (bRelayout)
            RecalcLayoutAndRedraw();
        return false;
    }
    // While a bar is being dragged nothing is added, removed or laid out, even when bRelayout is
    // set.
    if (GetDraggedBar() != nullptr)
        return false;
    bool bMaximized = false;
    HWND hChild = GetActiveMdiChild(&bMaximized);
    CExtBarMdiDocButton* pDoc = GetMdiDocButton();
    CExtBarMdiRightButton* pRight = GetMdiRightButton();
    bool bChanged = false;
    if (hChild != nullptr && bMaximized) {
        // Both buttons share one command, allocated on first need and kept in m_nMdiCmdID for
        // later calls. If no profile or command is available, the method leaves before touching
        // either button.
        if (m_nMdiCmdID == 0) {
            LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd);
            CExtCmdItem* pCmd = strProfile != nullptr ? g_CmdManager->NewCommand(strProfile, 0) : nullptr;
            if (pCmd == nullptr)
                return false;
            pCmd->m_dwStateFlags |= 0x10;
            m_nMdiCmdID = pCmd->m_nCmdID;
        }
        if (pRight == nullptr) {
            pRight = new CExtBarMdiRightButton(this, m_nMdiCmdID, 0);
            int nAt = GetButtonsCount();
            // The content-expand button has to stay last, so the caption group goes in just before
            // it: with 8 buttons of which the last expands the content, the insert position is 7.
            if (m_pChevronButton != nullptr && nAt > 0 && IsContentExpandButton(nAt - 1))
                --nAt;
            // After a failed insert the bar has not taken the object, so it is deleted here and
            // the pointer cleared to keep the SetChildWnd call below from using it.
            if (!InsertButtonObject(nAt, pRight, false)) {
                delete pRight;
                pRight = nullptr;
            } else {
                bChanged = true;
            }
        }
        HMENU hSysMenu = ::GetSystemMenu(hChild, FALSE);
        if (pDoc == nullptr && hSysMenu != nullptr) {
            pDoc = new CExtBarMdiDocButton(this, m_nMdiCmdID, 0);
            // Bit 0 of the document flags is copied from bit 0x02 of the bar's state at creation.
            // OnDblClick closes the child only when it is set, and OnTrackPopup passes its inverse
            // to TrackSystemMenu.
            pDoc->SetDocFlags(BYTE((pDoc->GetDocFlags() & ~0x01) | ((m_nState & 0x02) != 0 ? 0x01 : 0)));
            pDoc->SetMenu(hSysMenu, false, false);
            pDoc->ModifyStyle(0, TBBS_DISABLED);
            if (!InsertButtonObject(0, pDoc, false)) {
                delete pDoc;
                pDoc = nullptr;
            } else {
                bChanged = true;
            }
        }
    } else {
        // This branch covers both no active child and a child that is not maximised. Each index is
        // looked up right before its removal, because taking out one button can shift the other.
        if (pRight != nullptr) {
            RemoveButton(FindButtonIndex(pRight), false);
            pRight = nullptr;
            bChanged = true;
        }
        if (pDoc != nullptr) {
            RemoveButton(FindButtonIndex(pDoc), false);
            pDoc = nullptr;
            bChanged = true;
        }
    }
    // This runs on each sync, not just after creation, so buttons that survive a switch between
    // two maximised children follow the new one.
    if (pDoc != nullptr)
        pDoc->SetChildWnd(hChild);
    if (pRight != nullptr)
        pRight->SetChildWnd(hChild);
    if (bRelayout) {
        RecalcLayoutAndRedraw();
        return false;
    }
    return bChanged;
}

// ---- the document button ---------------------------------------------------------------------

CExtBarMdiDocButton::CExtBarMdiDocButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtBarButton(pBar, nCmdID, nStyle & ~UINT(TBBS_DISABLED))
{
}

CExtBarMdiDocButton::~CExtBarMdiDocButton() = default;

// The disabled bit is stripped on the way in here, in the constructor and in ModifyStyle, so that
// the button stays usable whatever style a caller passes.
void CExtBarMdiDocButton::SetStyle(UINT nStyle)
{
    CExtBarButton::SetStyle(nStyle & ~UINT(TBBS_DISABLED));
}

void CExtBarMdiDocButton::ModifyStyle(UINT nAdd, UINT nRemove)
{
    CExtBarButton::ModifyStyle(nAdd & ~UINT(TBBS_DISABLED), nRemove);
    // The base call may leave the bit set from an earlier style, so it is cleared from the stored
    // value too.
    if ((m_nStyle & TBBS_DISABLED) != 0)
        m_nStyle &= ~UINT(TBBS_DISABLED);
}

// Prefers the stored handle while that window still exists, and otherwise asks the bar for its
// active child. The result may be null and need not equal m_hWndChild.
HWND CExtBarMdiDocButton::GetChildWnd()
{
    if (MdiMenuBarIsLiveWindow(m_hWndChild))
        return m_hWndChild;
    CExtMenuControlBar* pBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, GetBar());
    return pBar != nullptr ? pBar->GetActiveMdiChild(nullptr) : nullptr;
}

void CExtBarMdiDocButton::SetChildWnd(HWND hWndChild)
{
    // The cached icon belongs to one child, so it is dropped when the handle changes and kept when
    // the same child is set again.
    if (hWndChild != m_hWndChild)
        m_icon.Empty();
    m_hWndChild = hWndChild;
}

// Returns the child's icon, fetching it on first use and caching it in m_icon. The sources are
// tried in order: the query message if it has a number, the window's small then big icon, and the
// class's small then big icon. The result is null when none of them has one. The fetch sends
// messages to the child synchronously, so its window procedure can run during layout or painting.
CExtCmdIcon* CExtBarMdiDocButton::GetIconPtr()
{
    HWND hChild = GetChildWnd();
    if (hChild == nullptr)
        return nullptr;
    if (hChild == m_hWndChild && !m_icon.IsEmpty())
        return &m_icon;
    HICON hIcon = nullptr;
    if (CExtControlBar::g_nMsgQueryIcon != 0)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, CExtControlBar::g_nMsgQueryIcon, 0, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_SMALL, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::SendMessageA(hChild, WM_GETICON, ICON_BIG, 0));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICONSM));
    if (hIcon == nullptr)
        hIcon = reinterpret_cast<HICON>(::GetClassLongPtrA(hChild, GCLP_HICON));
    if (hIcon == nullptr)
        return nullptr;
    // The handle may have come from the fallback in GetChildWnd. Storing it with the icon lets the
    // next call hit the cache.
    m_hWndChild = hChild;
    m_icon.AssignFromHICON(hIcon, false);
    if (!m_icon.IsEmpty()) {
        const SIZE size = m_icon.GetSize();
        // Icons of other sizes are scaled to 16 by 16, since a big icon can be picked up from the
        // later sources.
        if (size.cx != 16 || size.cy != 16)
            m_icon.ScaleToSize(SIZE{16, 16});
    }
    return m_icon.IsEmpty() ? nullptr : &m_icon;
}

CSize CExtBarMdiDocButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    (void)dc;
    (void)sizeDefault;
    (void)bHorz;
    // Without an icon the button still reserves room for a 16 by 16 one. The margin of 3 brings
    // the usual size to 19 by 19.
    CSize size(16, 16);
    if (CExtCmdIcon* pIcon = GetIconPtr()) {
        const SIZE sizeIcon = pIcon->GetSize();
        if (sizeIcon.cx > 0 && sizeIcon.cy > 0)
            size = CSize(sizeIcon.cx, sizeIcon.cy);
    }
    size += CSize(3, 3);
    m_sizeLayout = size;
    return size;
}

bool CExtBarMdiDocButton::IsAbleToTrackMenu(bool bCustomizeMode)
{
    (void)bCustomizeMode;
    return GetChildWnd() != nullptr && ::GetSystemMenu(GetChildWnd(), FALSE) != nullptr;
}

// Opens the child's system menu next to the button. The result is 0 on each path except a bar that
// is not a CExtMenuControlBar, where the base class takes over.
UINT CExtBarMdiDocButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    CExtToolControlBar* pBar = GetBar();
    CExtMenuControlBar* pMenuBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, pBar);
    if (pBar == nullptr || pBar->IsCustomizeMode())
        return 0;
    if (pMenuBar == nullptr)
        return CExtBarButton::OnTrackPopup(point, bSelectAny, bForceNoAnimation);
    const int nIndex = GetIndexInBar();
    // A second request for the button whose menu is already being tracked is ignored, so the open
    // menu is not cancelled and reopened.
    if (CExtToolControlBar::g_bMenuTracking && pBar->GetMenuTrackingButton() == nIndex)
        return 0;
    HWND hChild = GetChildWnd();
    if (hChild == nullptr)
        return 0;
    CExtToolControlBar::CancelAllTracking();
    // For a floating bar the docking frame is activated first and the bar's own frame raised
    // afterwards; in the reverse order the main frame could end up above the bar.
    if (pBar->IsFloating()) {
        if (CFrameWnd* pFrame = pBar->GetDockingFrame())
            pFrame->SetActiveWindow();
        if (CWnd* pMini = pBar->GetParentFrame())
            pMini->BringWindowToTop();
    }
    const bool bRtl = pMenuBar->IsRightToLeft();
    // The side follows the docking edge: 1 for left, 3 for right, 6 for bottom and 4 otherwise.
    // Right-to-left layout swaps the first two, so a bar docked at the left passes 3.
    int nAlign = 4;
    if (pBar->IsDockedAtLeft())
        nAlign = bRtl ? 3 : 1;
    else if (pBar->IsDockedAtRight())
        nAlign = bRtl ? 1 : 3;
    else if (pBar->IsDockedAtBottom())
        nAlign = 6;
    if (bSelectAny)
        nAlign |= 0x8000;
    CRect rc = GetRect();
    pBar->ClientToScreen(&rc);
    const POINT pt = rc.CenterPoint();
    pBar->SetHoverButton(nIndex);
    const bool bResult = pMenuBar->TrackSystemMenu(CWnd::FromHandle(hChild), &pt, bSelectAny, &rc,
                                                   nAlign & 0x0F, (m_nDocFlags & 0x01) == 0);
    CExtToolControlBar::g_bMenuTracking = true;
    CExtToolControlBar::g_pTrackingMenuTBB = this;
    (void)bResult;
    return 0;
}

// Gives the bar's own handler the first chance, then closes the child if document flag 0x01 is set
// and its system menu has Close enabled. The close is posted rather than sent, so the child
// handles it after this method has returned, and a sync that removes this button cannot run inside
// it.
bool CExtBarMdiDocButton::OnDblClick(CPoint point)
{
    CExtToolControlBar* pBar = GetBar();
    if (pBar == nullptr || pBar->OnButtonDblClick(this, point))
        return true;
    if (IsDisabled() || (m_nDocFlags & 0x01) == 0)
        return true;
    HWND hChild = GetChildWnd();
    if (hChild != nullptr && SystemMenuHasEnabled(hChild, SC_CLOSE)) {
        POINT pt = point;
        pBar->ClientToScreen(&pt);
        ::PostMessageA(hChild, WM_SYSCOMMAND, SC_CLOSE, MAKELPARAM(pt.x, pt.y));
    }
    return true;
}

// With an empty body, command updating leaves the state of this button, and of the caption group
// that inherits it, untouched.
void CExtBarMdiDocButton::OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex)
{
    (void)pTarget;
    (void)bDisableIfNoHandler;
    (void)nIndex;
}

// Adds the child's system menu as a submenu with the document icon, followed by a separator. It
// returns false without adding anything if there is no child, no system menu or the submenu cannot
// be built.
bool CExtBarMdiDocButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    HWND hChild = GetChildWnd();
    HMENU hSysMenu = hChild != nullptr ? ::GetSystemMenu(hChild, FALSE) : nullptr;
    if (pPopup == nullptr || hSysMenu == nullptr)
        return false;
    CExtToolControlBar* pBar = GetBar();
    HWND hBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
    CString sText;
    if (!g_ResourceManager->LoadStringDefault(sText, 30003))
        sText = "Active document";
    CExtPopupMenuWnd* pChild = new CExtPopupMenuWnd;
    if (!pChild->CreatePopupMenu(hBar) || !pChild->UpdateFromMenu(hBar, hSysMenu, true, true, false)) {
        delete pChild;
        return false;
    }
    // The items have to act on the child, so it is made their command receiver in place of the
    // bar.
    pChild->SetCmdReceiverToItems(hChild, true);
    if (!pPopup->ItemInsertPopup(pChild, -1, sText, GetIconPtr()))
        return false;
    return pPopup->ItemInsert(0, -1);
}

void CExtBarMdiDocButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildArg)
{
    (void)bPaintParents;
    (void)bPaintChildren;
    (void)bChildArg;
    if (!IsVisible() || (GetStyle() & TBBS_HIDDEN) != 0 || m_rcButton.IsRectEmpty())
        return;
    CExtCmdIcon* pIcon = GetIconPtr();
    if (pIcon == nullptr || pIcon->IsEmpty())
        return;
    const SIZE size = pIcon->GetSize();
    // Centres the icon in the button: 16 pixels within 19 leave an offset of 1, since the division
    // drops the remainder.
    const int x = m_rcButton.left + (m_rcButton.Width() - size.cx) / 2;
    const int y = m_rcButton.top + (m_rcButton.Height() - size.cy) / 2;
    pIcon->PaintAt(g_PaintManagerHolder.GetCurrentPaintManager(), dc.GetSafeHdc(), x, y);
}

// ---- the caption-button group ----------------------------------------------------------------

CExtBarMdiRightButton::CExtBarMdiRightButton(CExtToolControlBar* pBar, UINT nCmdID, UINT nStyle)
    : CExtBarMdiDocButton(pBar, nCmdID, nStyle)
{
}

CExtBarMdiRightButton::~CExtBarMdiRightButton() = default;

// Recomputes flags, sizes and rectangles from the child's present state and m_rcButton. Hit
// testing, tooltips and painting all go through it, so they agree on where each part lies. On
// false the rectangles have not been placed and must not be used.
bool CExtBarMdiRightButton::GetLayout(CExtMenuControlBar::MdiButtonsLayout& layout)
{
    CExtMenuControlBar* pBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, GetBar());
    if (pBar == nullptr)
        return false;
    const bool bHorz = pBar->GetLayoutType() != 1;
    pBar->CalcMdiButtonsLayout(layout, this, bHorz);
    if ((layout.m_nFlags & 0x01) == 0)
        return false;
    layout.PlaceButtons(m_rcButton, bHorz);
    return true;
}

// Maps a point in bar client coordinates to the system command of the part under it. It returns 0
// for the gaps between parts and when there is no layout.
UINT CExtBarMdiRightButton::HitTestCommand(CPoint point)
{
    CExtMenuControlBar::MdiButtonsLayout layout;
    if (!GetLayout(layout))
        return 0;
    if (layout.m_rcHelp.PtInRect(point))
        return SC_CONTEXTHELP;
    if (layout.m_rcRestore.PtInRect(point))
        return SC_RESTORE;
    if (layout.m_rcMinimize.PtInRect(point))
        return SC_MINIMIZE;
    if (layout.m_rcMaximize.PtInRect(point))
        return SC_MAXIMIZE;
    if (layout.m_rcClose.PtInRect(point))
        return SC_CLOSE;
    return 0;
}

CSize CExtBarMdiRightButton::CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz)
{
    (void)dc;
    // A hidden group, or one without a child, takes no room at all. Otherwise the size across the
    // bar is raised to at least the default, while the length along it stays as computed.
    CSize size(0, 0);
    CExtMenuControlBar* pBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, GetBar());
    if (IsVisible() && (GetStyle() & TBBS_HIDDEN) == 0 && pBar != nullptr) {
        CExtMenuControlBar::MdiButtonsLayout layout;
        pBar->CalcMdiButtonsLayout(layout, this, bHorz);
        if ((layout.m_nFlags & 0x01) != 0) {
            size = CSize(layout.m_cxTotal, layout.m_cyTotal);
            if (bHorz)
                size.cy = std::max<int>(size.cy, sizeDefault.cy);
            else
                size.cx = std::max<int>(size.cx, sizeDefault.cx);
        }
    }
    m_sizeLayout = size;
    return size;
}

// The group has no drop-down of its own, which overrides the system menu tracking inherited from
// the document button; its parts are handled in OnClick.
UINT CExtBarMdiRightButton::OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation)
{
    (void)point;
    (void)bSelectAny;
    (void)bForceNoAnimation;
    return 0;
}

// Acts on release only, and only if the bar's own click handler does not take the event. A release
// in a gap between the parts does nothing.
void CExtBarMdiRightButton::OnClick(CPoint point, bool bDown)
{
    CExtMenuControlBar* pBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, GetBar());
    if (bDown || pBar == nullptr || pBar->IsCustomizeMode() || pBar->OnButtonClick(this, point, bDown))
        return;
    const UINT nCmd = HitTestCommand(point);
    HWND hChild = GetChildWnd();
    if (nCmd == 0 || hChild == nullptr)
        return;
    // Both commands take the child out of its maximised state, so the two buttons are hidden at
    // once instead of waiting for the next sync to remove them.
    if (nCmd == SC_RESTORE || nCmd == SC_MINIMIZE) {
        Show(false);
        if (CExtBarMdiDocButton* pDoc = pBar->GetMdiDocButton())
            if (pDoc->IsVisible())
                pDoc->Show(false);
    }
    // The maximise slot belongs to a child without a minimise box. As the group exists only over a
    // maximised child, a click there restores it, through WM_MDIRESTORE to its parent, the MDI
    // client.
    if (nCmd == SC_MAXIMIZE) {
        ::PostMessageA(::GetParent(hChild), WM_MDIRESTORE, reinterpret_cast<WPARAM>(hChild), 0);
        return;
    }
    // The rebuild is scheduled before the send because the send is synchronous and may change the
    // child's state, on which this button's existence depends. Keep the send last, so that no
    // member is used after it.
    pBar->ScheduleRebuild();
    POINT pt = point;
    pBar->ClientToScreen(&pt);
    ::SendMessageA(hChild, WM_SYSCOMMAND, nCmd, MAKELPARAM(pt.x, pt.y));
}

// Reports each part as a separate tool with its own rectangle and id, although the bar holds one
// button. It returns -1 when the point is on no part, and with a null pTI just the id is returned.
INT_PTR CExtBarMdiRightButton::OnToolHitTest(CPoint point, TOOLINFO* pTI)
{
    CExtMenuControlBar::MdiButtonsLayout layout;
    if (!GetLayout(layout))
        return -1;
    struct Sub { const CRect* m_pRect; UINT m_nTip; };
    const Sub subs[] = {
        {&layout.m_rcHelp, 57669},  {&layout.m_rcRestore, 61202}, {&layout.m_rcMinimize, 61186},
        {&layout.m_rcMaximize, 61187}, {&layout.m_rcClose, 61190},
    };
    for (const Sub& sub : subs) {
        if (!sub.m_pRect->PtInRect(point))
            continue;
        if (pTI != nullptr) {
            CExtToolControlBar* pBar = GetBar();
            pTI->hwnd = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
            pTI->uId = sub.m_nTip;
            pTI->rect = *sub.m_pRect;
            CString sTip;
            if (g_ResourceManager->LoadStringDefault(sTip, sub.m_nTip) && !sTip.IsEmpty()) {
                // Only the text after the first line break becomes the tip: "Close the
                // window\nClose" gives "Close". A string without a break is used whole.
                const int nNewLine = sTip.Find('\n');
                if (nNewLine >= 0)
                    sTip = sTip.Mid(nNewLine + 1);
                // The text is allocated with malloc because MFC's tooltip code releases lpszText
                // with free. The extra byte holds the terminating zero.
                pTI->lpszText = static_cast<LPSTR>(::malloc(static_cast<size_t>(sTip.GetLength()) + 1));
                if (pTI->lpszText != nullptr)
                    ::lstrcpyA(pTI->lpszText, sTip);
            } else {
                // With no usable string, the callback value makes the tooltip control ask for the
                // text when it needs it.
                pTI->lpszText = LPSTR_TEXTCALLBACKA;
            }
        }
        return static_cast<INT_PTR>(sub.m_nTip);
    }
    return -1;
}

// Lists the group's commands as menu items aimed at the child. Only the layout's flags are used
// here, so the horizontal direction passed in has no effect on the result.
bool CExtBarMdiRightButton::PutToPopupMenu(CExtPopupMenuWnd* pPopup)
{
    HWND hChild = GetChildWnd();
    CExtMenuControlBar* pBar = DYNAMIC_DOWNCAST(CExtMenuControlBar, GetBar());
    if (pPopup == nullptr || hChild == nullptr || pBar == nullptr)
        return false;
    CExtMenuControlBar::MdiButtonsLayout layout;
    pBar->CalcMdiButtonsLayout(layout, this, true);
    const int nCount = pPopup->ItemGetCount();
    // Inserts a separator only after an existing item that is not one already, which avoids a
    // leading or doubled separator.
    if (nCount > 0 && !pPopup->ItemGetInfo(nCount - 1).IsSeparator())
        pPopup->ItemInsert(0, -1);
    // The caption comes from the child's own system menu, so it matches what that menu shows. The
    // buffer starts zeroed, so the text is empty if the command is not there.
    auto add = [pPopup, hChild](UINT nCmd) {
        char szText[256] = {};
        HMENU hSys = ::GetSystemMenu(hChild, FALSE);
        if (hSys != nullptr)
            ::GetMenuStringA(hSys, nCmd, szText, sizeof(szText) - 1, MF_BYCOMMAND);
        pPopup->ItemInsertSpecial(nCmd, -1, szText, nullptr, nullptr, 0, hChild);
    };
    if ((layout.m_nFlags & 0x10) != 0)
        add(SC_CONTEXTHELP);
    if ((layout.m_nFlags & 0x08) != 0) {
        add(SC_MINIMIZE);
        add(SC_RESTORE);
    }
    // A child with just a maximise box gets Restore here. With a minimise box Restore has already
    // been added above, so Maximize is added instead.
    if ((layout.m_nFlags & 0x04) != 0)
        add((layout.m_nFlags & 0x08) != 0 ? SC_MAXIMIZE : SC_RESTORE);
    if ((layout.m_nFlags & 0x02) != 0)
        add(SC_CLOSE);
    return true;
}

void CExtBarMdiRightButton::Paint(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildArg)
{
    (void)bPaintParents;
    (void)bPaintChildren;
    (void)bChildArg;
    if (!IsVisible() || (GetStyle() & TBBS_HIDDEN) != 0 || m_rcButton.IsRectEmpty())
        return;
    CExtMenuControlBar::MdiButtonsLayout layout;
    if (!GetLayout(layout))
        return;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    CExtToolControlBar* pBar = GetBar();
    if (pPM == nullptr || pBar == nullptr)
        return;
    // The far-off starting point keeps each part unhighlighted if the cursor position cannot be
    // read.
    POINT ptCursor = {-32767, -32767};
    ::GetCursorPos(&ptCursor);
    pBar->ScreenToClient(&ptCursor);
    struct Sub { const CRect* m_pRect; UINT m_nCmd; };
    const Sub subs[] = {
        {&layout.m_rcHelp, SC_CONTEXTHELP}, {&layout.m_rcMinimize, SC_MINIMIZE},
        {&layout.m_rcRestore, SC_RESTORE}, {&layout.m_rcMaximize, SC_MAXIMIZE},
        {&layout.m_rcClose, SC_CLOSE},
    };
    for (const Sub& sub : subs) {
        if (sub.m_pRect->IsRectEmpty())
            continue;
        const bool bIn = sub.m_pRect->PtInRect(ptCursor) != FALSE;
        // Hover and pressed states belong to the whole button, so each is combined with the cursor
        // test to light only the part under the cursor.
        PAINTPUSHBUTTONDATA data(this, *sub.m_pRect, nullptr, nullptr, true, true, IsHover() && bIn,
                                 IsPressedTracking() && bIn, false, !IsDisabled(), false);
        data.m_nSysCommandId = sub.m_nCmd;
        if ((GetStyle() & TBBS_CHECKED) != 0)
            data.m_nStates |= 0x10;
        pPM->PaintPushButtonDropDown(dc, data);
    }
}
