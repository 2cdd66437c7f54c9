// The tool bar's button collection and layout: insertion and removal, the size queries of
// the docking code, wrapping into rows and the placement of every button with the chevron
// taking what does not fit.
#include "CExtToolControlBar.h"
#include "CExtCustomizeCmdKeyTip.h"
#include "CExtBarContentExpandButton.h"
#include "CExtDockBar.h"
#include "CExtBarMdiDocButton.h"
#include "CExtBarMdiRightButton.h"
#include "ExtBarsInternal.h"

#include "CExtCustomizeSite.h"
#include "ExtCustomizeSiteLookup.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

#include <algorithm>

// Owns an array of buttons and turns it into positions on screen. A size query ends in CalcLayout,
// which has WrapToLength put wrap marks on the buttons and then has CalcSize measure the lines
// those marks make. DoRecalcLayout later reads the same marks against the real client area, gives
// the buttons their rectangles and fills the chevron's list with those that found no room. The two
// halves agree only while they use the same layout type, font and separator rules, so a change in
// one usually needs its twin in the other. The chevron is the last entry of the array, and the
// layout code counts on that place.
IMPLEMENT_DYNCREATE(CExtToolControlBar, CExtControlBar)

UINT CExtToolControlBar::g_nMsgTrackButtonMenu = 0;
UINT CExtToolControlBar::g_nMsgContinueTrackMenu = 0;

static CExtRegisteredMessage s_msgToolControlBar0 FW_REGISTRATION_ATTR(CExtToolControlBar::g_nMsgTrackButtonMenu, "CExtToolControlBar::g_nMsgTrackButtonMenu");
static CExtRegisteredMessage s_msgToolControlBar1 FW_REGISTRATION_ATTR(CExtToolControlBar::g_nMsgContinueTrackMenu, "CExtToolControlBar::g_nMsgContinueTrackMenu");

bool CExtToolControlBar::g_bMenuTracking = false;
// Static, so one tracked button is shared by all tool bars. The pointer does not own the button:
// SetButtonCommand, RemoveButton and RemoveAllButtons each compare it with what they are about to
// delete and set it to null, and any new way of deleting a button has to do the same.
CExtBarButton* CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
bool CExtToolControlBar::g_bMenuTrackingExpanded = false;
bool CExtToolControlBar::g_bKeyboardActivation = false;
bool CExtToolControlBar::g_bLargeIcons = false;
bool CExtToolControlBar::g_bDisplayScreenTips = true;
bool CExtToolControlBar::g_bShowShortcutKeysOnScreenTips = false;

using ExtBars::HasWindow;

CExtToolControlBar::CExtToolControlBar()
{
    m_bFixedMode = true;
    // These are the values UpdateBarMetrics falls back to when the look has no metrics of its own,
    // so the two places should be changed together.
    m_cxLeftBorder = 1;
    m_cxRightBorder = 1;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
    m_nGripperWidth = 8;
    m_nGripperHeight = 10;
    // A tool bar docked in a row shows its gripper on the left edge, not a caption on top.
    m_nBarFlags &= ~0x01;
    // Owned by the bar for its whole life. SetRowOrderRecord copies into this object and does not
    // keep the pointer it is given, which is why the destructor can delete it without asking who
    // else holds it.
    m_pRowOrderRecord = new CExtBarRowOrderRecord;
}

CExtToolControlBar::~CExtToolControlBar()
{
    ExtToolBarLeaveCustomizeSites(this);
    // The buttons go before the key tip and the row record, while the members that
    // RemoveAllButtons reads, such as the chevron and the customize site pointer, are still there.
    RemoveAllButtons();
    delete static_cast<CObject*>(m_pKeyTip);
    delete m_pRowOrderRecord;
    m_pRowOrderRecord = nullptr;
}

void CExtToolControlBar::SetRowOrderRecord(CExtBarRowOrderRecord* pRecord)
{
    // The content is copied, so the caller keeps its own record and may free it afterwards. A null
    // argument leaves the present record unchanged.
    if (pRecord != nullptr && m_pRowOrderRecord != nullptr)
        *m_pRowOrderRecord = *pRecord;
}

void CExtToolControlBar::ResetRowOrderRecord()
{
    CExtControlBar::ResetRowOrderRecord();
}

// ---- the button collection -----------------------------------------------------------------

CExtBarButton* CExtToolControlBar::GetButton(int nIndex) const
{
    // The range check lets callers ask for a neighbour without testing first: IsUsableForLayout
    // and DoRecalcLayout pass index + 1 at the end of the bar and take null to mean that nothing
    // follows.
    if (nIndex < 0 || nIndex >= GetButtonsCount())
        return nullptr;
    return m_arrButtons[static_cast<size_t>(nIndex)];
}

int CExtToolControlBar::FindButtonIndex(const CExtBarButton* pButton) const
{
    // Only pointer values are compared and the button itself is not touched. The null test keeps a
    // caller's missing button from being looked for; -1 means not on this bar.
    if (pButton == nullptr)
        return -1;
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (m_arrButtons[static_cast<size_t>(i)] == pButton)
            return i;
    return -1;
}

// When several buttons carry the same command, the first in bar order wins. The search runs over
// the whole array, chevron included.
int CExtToolControlBar::FindButtonByCmd(UINT nCmdID) const
{
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (m_arrButtons[static_cast<size_t>(i)]->GetCmdID(false) == nCmdID)
            return i;
    return -1;
}

UINT CExtToolControlBar::GetButtonID(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    // A bad index gives 0, which a caller cannot tell from a button whose command is 0. Use
    // GetButton where the difference matters.
    return pButton != nullptr ? pButton->GetCmdID(false) : 0;
}

UINT CExtToolControlBar::GetButtonStyle(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    return pButton != nullptr ? pButton->GetStyle() : 0;
}

void CExtToolControlBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || pButton->GetStyle() == nStyle)
        return;
    pButton->SetStyle(nStyle);
    // This asks for a repaint of the button, not for a new layout. The layout code reads
    // TBBS_HIDDEN from the style, so after changing that bit the neighbours move only when the
    // next layout runs; RecalcLayoutAndRedraw starts one.
    InvalidateButton(nIndex);
}

bool CExtToolControlBar::IsContentExpandButton(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    // The null test is needed because a bar without a chevron has a null m_pChevronButton, and a
    // bad index would then compare equal to it.
    return pButton != nullptr && pButton == m_pChevronButton;
}

CRect CExtToolControlBar::GetButtonRect(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    return pButton != nullptr ? pButton->GetRect() : CRect(0, 0, 0, 0);
}

CExtBarButton* CExtToolControlBar::CreateButtonForCmd(UINT nCmdID, UINT nStyle)
{
    return new CExtBarButton(this, nCmdID, nStyle);
}

CExtBarContentExpandButton* CExtToolControlBar::CreateContentExpandButton()
{
    // A panel bar gets no chevron, so EnsureContentExpandButton returns false and m_pChevronButton
    // stays null. That is a normal state, and the layout code tests for it before each use.
    if (IsPanelBar())
        return nullptr;
    return new CExtBarContentExpandButton(this);
}

bool CExtToolControlBar::EnsureContentExpandButton()
{
    if (m_pChevronButton != nullptr)
        return true;
    m_pChevronButton = CreateContentExpandButton();
    if (m_pChevronButton == nullptr)
        return false;
    // The chevron goes to the end and must stay there. NormalizeInsertIndex keeps insertions in
    // front of it, and DoRecalcLayout drops it from its loops simply by counting one button less.
    m_arrButtons.push_back(m_pChevronButton);
    return true;
}

// Turns a requested position into one that can be inserted at. With five buttons and the chevron
// the count is 6: -1 becomes 6 and then 5, the place just before the chevron; 6 also becomes 5; 7
// is past the end and gives -1, which callers treat as failure.
int CExtToolControlBar::NormalizeInsertIndex(int nIndex) const
{
    const int nCount = GetButtonsCount();
    if (nIndex < 0)
        nIndex = nCount;
    if (nIndex > nCount)
        return -1;
    if (nIndex == nCount && nCount > 0 && m_arrButtons.back() == m_pChevronButton
        && m_pChevronButton != nullptr)
        --nIndex;
    return nIndex;
}

// A new button for a command; a failure of the framework while it is made is reported to
// the user and gives none.
static CExtBarButton* CreateButtonChecked(CExtToolControlBar& bar, UINT nCmdID)
{
    try {
        return bar.CreateButtonForCmd(nCmdID, 0);
    } catch (CException* e) {
        e->ReportError();
        // Framework exceptions are thrown as pointers and must be released through Delete by the
        // handler that ends them. The null result lets the callers stop before they have changed
        // the array.
        e->Delete();
        return nullptr;
    }
}

bool CExtToolControlBar::InsertButton(int nIndex, UINT nCmdID, bool bRelayout)
{
    nIndex = NormalizeInsertIndex(nIndex);
    if (nIndex < 0)
        return false;
    // The button is made before the array is touched, so a failure here leaves the bar as it was.
    CExtBarButton* pButton = CreateButtonChecked(*this, nCmdID);
    if (pButton == nullptr)
        return false;
    m_arrButtons.insert(m_arrButtons.begin() + nIndex, pButton);
    if (bRelayout)
        RecalcLayoutAndRedraw();
    return true;
}

bool CExtToolControlBar::InsertButtonObject(int nIndex, CExtBarButton* pButton, bool bRelayout)
{
    // Ownership passes to the bar only when the result is true; after false the caller still has
    // the button. A button already on the bar is refused because a second entry would have it
    // deleted twice by RemoveAllButtons.
    if (pButton == nullptr || FindButtonIndex(pButton) >= 0)
        return false;
    nIndex = NormalizeInsertIndex(nIndex);
    if (nIndex < 0)
        return false;
    pButton->SetBar(this);
    m_arrButtons.insert(m_arrButtons.begin() + nIndex, pButton);
    if (bRelayout)
        RecalcLayoutAndRedraw();
    return true;
}

bool CExtToolControlBar::SetButtonCommand(int nIndex, UINT nCmdID)
{
    // A negative index does not mean the last button here. With a chevron it is turned into the
    // chevron's own place, and without one into the count, and both are refused by the tests that
    // follow. Only the index of an existing ordinary button gets through.
    nIndex = NormalizeInsertIndex(nIndex);
    if (nIndex < 0 || nIndex >= GetButtonsCount())
        return false;
    CExtBarButton* pOld = m_arrButtons[static_cast<size_t>(nIndex)];
    if (pOld == m_pChevronButton)
        return false;
    // The replacement is made first, so when that fails the old button stays in its place and
    // nothing has changed.
    CExtBarButton* pButton = CreateButtonChecked(*this, nCmdID);
    if (pButton == nullptr)
        return false;
    // The replaced button belongs to the bar alone: it goes, and no index keeps pointing
    // at its place with its old role.
    m_arrButtons[static_cast<size_t>(nIndex)] = pButton;
    // Tracking is cancelled while the old button still exists, and the shared pointer is cleared
    // after that, so nothing refers to the button when it is deleted further down.
    if (g_pTrackingMenuTBB == pOld) {
        CancelAllTracking();
        g_pTrackingMenuTBB = nullptr;
    }
    // Nothing of the customize drag and nothing of the site keeps the old button.
    ForgetCustomizeButton(pOld);
    // Children of the replaced button stay on the bar and merely lose their parent. RemoveButton
    // does it differently and takes the children away too.
    for (CExtBarButton* p : m_arrButtons)
        if (p->GetParentButton() == pOld)
            p->SetParentButton(nullptr);
    if (m_pChevronButton != nullptr) {
        auto& hidden = m_pChevronButton->m_arrHiddenButtons;
        // The chevron's list holds plain pointers that own nothing. The entry has to go before the
        // delete, as the list is rebuilt only by the next DoRecalcLayout.
        hidden.erase(std::remove(hidden.begin(), hidden.end(), pOld), hidden.end());
    }
    delete pOld;
    ResetIndices();
    return true;
}

bool CExtToolControlBar::RemoveButton(int nIndex, bool bRelayout)
{
    CExtBarButton* pButton = GetButton(nIndex);
    // The chevron cannot be removed singly; it goes only with the whole collection in
    // RemoveAllButtons.
    if (pButton == nullptr || pButton == m_pChevronButton)
        return false;
    // The button leaves the array first but is deleted last: the search for children below
    // compares parent pointers with it, and the hidden list, the tracking pointer and the
    // customize state are cleared of it before it goes.
    m_arrButtons.erase(m_arrButtons.begin() + nIndex);
    // Buttons that were children of this one go with it.
    for (int i = GetButtonsCount() - 1; i >= 0; --i) {
        CExtBarButton* p = m_arrButtons[static_cast<size_t>(i)];
        if (p->GetParentButton() == pButton && p != m_pChevronButton)
            RemoveButton(i, false);
    }
    if (m_pChevronButton != nullptr) {
        auto& hidden = m_pChevronButton->m_arrHiddenButtons;
        hidden.erase(std::remove(hidden.begin(), hidden.end(), pButton), hidden.end());
    }
    if (g_pTrackingMenuTBB == pButton)
        g_pTrackingMenuTBB = nullptr;
    ForgetCustomizeButton(pButton);
    delete pButton;
    ResetIndices();
    if (bRelayout)
        RecalcLayoutAndRedraw();
    return true;
}

// Drops the pointers the customize code keeps to a button: the one being dragged, the drop target
// and the site's active button. It has to be called before a button is deleted. The drop side is
// reset with the target because it means nothing without one.
void CExtToolControlBar::ForgetCustomizeButton(CExtBarButton* pButton)
{
    if (m_pDragButton == pButton)
        m_pDragButton = nullptr;
    if (m_pDropTargetButton == pButton) {
        m_pDropTargetButton = nullptr;
        m_nDropSide = 0;
    }
    if (m_pCustomizeSite != nullptr && m_pCustomizeSite->GetActiveButton() == pButton)
        m_pCustomizeSite->ActiveButtonSet(nullptr, nullptr);
}

void CExtToolControlBar::RemoveAllButtons()
{
    // This is a loop of its own, so the customize state is released while all the buttons still
    // exist.
    for (CExtBarButton* p : m_arrButtons)
        ForgetCustomizeButton(p);
    for (CExtBarButton* p : m_arrButtons)
        if (g_pTrackingMenuTBB == p) {
            CancelAllTracking();
            CExtPopupMenuSite::CloseActiveMenu();
            g_pTrackingMenuTBB = nullptr;
            break;
        }
    if (m_pChevronButton != nullptr)
        m_pChevronButton->m_arrHiddenButtons.clear();
    std::vector<CExtBarButton*> arr;
    // The array is emptied before the first delete, so code that asks the bar for its buttons
    // while they are being destroyed finds none and not half of them. The chevron is in this array
    // as well and is deleted with the rest, so its member only needs to be set to null afterwards.
    arr.swap(m_arrButtons);
    for (CExtBarButton* p : arr)
        delete p;
    m_pChevronButton = nullptr;
    ResetIndices();
}

bool CExtToolControlBar::SetButtonsFromIds(const UINT* pIDs, int nCount)
{
    RemoveAllButtons();
    // The old buttons are gone by now in either case. A null list or a count of zero leaves an
    // empty bar without a chevron and counts as success.
    if (pIDs == nullptr || nCount <= 0)
        return true;
    for (int i = 0; i < nCount; ++i) {
        CExtBarButton* pButton = CreateButtonChecked(*this, pIDs[i]);
        if (pButton == nullptr)
            return false;
        // On a right-to-left bar each button goes in at the front, so the IDs 1, 2, 3 are stored
        // as 3, 2, 1. The chevron is added after the loop and so ends up last in both directions.
        if (IsRightToLeft())
            m_arrButtons.insert(m_arrButtons.begin(), pButton);
        else
            m_arrButtons.push_back(pButton);
    }
    EnsureContentExpandButton();
    return true;
}

bool CExtToolControlBar::LoadToolBarResource(UINT nResourceID, bool bFlag)
{
    (void)bFlag;
    HWND hWnd = GetSafeHwnd();
    if (hWnd == nullptr)
        return false;
    // The command profile is found through the window, so the bar must have been created before a
    // resource can be loaded.
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWnd);
    if (strProfile == nullptr)
        return false;
    UINT* pIDs = nullptr;
    int nCount = 0;
    if (!g_CmdManager->ImportToolBarResource(strProfile, nResourceID, &pIDs, &nCount))
        return false;
    const bool bResult = SetButtonsFromIds(pIDs, nCount);
    // The import hands over an array that the caller has to free. SetButtonsFromIds only reads the
    // IDs while it runs, so they can go right after it, whatever its result.
    delete[] pIDs;
    return bResult;
}

bool CExtToolControlBar::SetButtonCtrl(int nIndex, CWnd* pWnd, bool bNotOwned)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    if (pWnd != nullptr) {
        // A control is accepted only if it is a child window of this very bar and its control ID
        // equals the command of the button; otherwise the result is false and the button is
        // unchanged. A null pWnd skips these tests and is passed on to the button as it is.
        HWND hCtrl = pWnd->GetSafeHwnd();
        if (hCtrl == nullptr || (::GetWindowLongA(hCtrl, GWL_STYLE) & WS_CHILD) == 0
            || ::GetParent(hCtrl) != GetSafeHwnd()
            || static_cast<UINT>(::GetDlgCtrlID(hCtrl)) != pButton->GetCmdID(false))
            return false;
    }
    pButton->SetCtrl(pWnd, bNotOwned);
    RecalcLayoutAndRedraw();
    return true;
}

bool CExtToolControlBar::SetButtonMenu(int nIndex, HMENU hMenu, bool bTopLevel, bool bOwn,
                                       bool bRelayout)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    pButton->SetMenu(hMenu, bTopLevel, bOwn);
    if (bRelayout)
        RecalcLayoutAndRedraw();
    return true;
}

bool CExtToolControlBar::SetButtonMdiWindowList(int nIndex, bool bOn)
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr)
        return false;
    pButton->SetAppendMdiWindowsMenu(bOn);
    return true;
}

void CExtToolControlBar::UpdateHostedControls()
{
    for (CExtBarButton* p : m_arrButtons)
        p->UpdateCtrl();
}

// ---- states and metrics --------------------------------------------------------------------

bool CExtToolControlBar::IsCustomizeMode() const
{
    return m_pCustomizeSite != nullptr && m_pCustomizeSite->IsCustomizeMode();
}

void CExtToolControlBar::OnCustomizeModeEnter()
{
    if (IsCustomizableBar() && m_pCustomizeSite != nullptr) {
        m_pCustomizeSite->BarRegister(this);
        // A registered bar is a drop target already; this one call more is ignored then.
        m_pCustomizeSite->DropTargetRegister(this, this);
    }
    // A bar that shares its row and had to hide buttons gets the row to itself, so that
    // every button can be seen and dragged while the user customizes.
    if (m_hWnd == nullptr || IsFloating() || !IsDockedAtSide() || IsBarWrapped()
        || GetButtonsCount() == 0 || m_pChevronButton == nullptr
        || m_pChevronButton->m_arrHiddenButtons.empty() || m_pDockBar == nullptr
        || !m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)))
        return;
    // Null entries in this array separate the rows of the dock bar. With [0, A, this, B, 0] the
    // first insertion gives [0, A, this, 0, B, 0] and the second [0, A, 0, this, 0, B, 0]. The
    // entry behind the bar goes in first because it leaves nPos valid for the second test.
    CPtrArray& arrBars = m_pDockBar->m_arrBars;
    const int nPos = m_pDockBar->FindBar(this);
    if (nPos < 0)
        return;
    if (nPos + 1 < arrBars.GetSize() && arrBars[nPos + 1] != nullptr)
        arrBars.InsertAt(nPos + 1, static_cast<void*>(nullptr));
    if (nPos > 0 && arrBars[nPos - 1] != nullptr)
        arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
    RedrawBar();
}

bool CExtToolControlBar::SetCustomizeSite(CExtCustomizeSite* pSite)
{
    // The site is stored whatever the result is. The return value tells whether this bar lets
    // itself be customized: bit 0x02 of the flags must be set, and panel bars are left out.
    m_pCustomizeSite = pSite;
    return (m_nCustomizeFlags & 0x02) != 0 && !IsPanelBar();
}

bool CExtToolControlBar::IsMultiRowLayout() const
{
    // A docked bar uses several lines only while the user customizes. At other times it keeps to
    // one line, and DoRecalcLayout hides what does not fit behind the chevron.
    return m_pDockSite != nullptr && !IsFloating() && !IsPanelBar() && IsCustomizeMode();
}

// Gives the number under which wrap marks are set and read: 0 docked horizontally, 1 docked
// vertically, 2 floating or without a dock site or window. The wrap functions, CalcSize and
// DoRecalcLayout all take it from here, so marks written for one state are looked up under the
// same number.
int CExtToolControlBar::GetLayoutType() const
{
    if (m_hWnd == nullptr || m_pDockSite == nullptr || IsFloating())
        return 2;
    // A style that has bits of both orientations counts as horizontal.
    return (m_dwStyle & CBRS_ORIENT_VERT) != 0 && (m_dwStyle & CBRS_ORIENT_HORZ) == 0 ? 1 : 0;
}

bool CExtToolControlBar::IsUsableForLayout(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || (pButton->GetStyle() & TBBS_HIDDEN) != 0)
        return false;
    // A separator is taken to belong to the button after it and disappears with it. In A,
    // separator, B, C with B hidden, the layout sees just A and C. DoRecalcLayout repeats this
    // rule in its placing loop.
    if (pButton->IsSeparator()) {
        CExtBarButton* pNext = GetButton(nIndex + 1);
        if (pNext != nullptr && (pNext->GetStyle() & TBBS_HIDDEN) != 0)
            return false;
    }
    return true;
}

int CExtToolControlBar::GetDropDownArrowExtent(CExtBarButton* pButton, bool bHorz)
{
    return g_PaintManagerHolder->GetDropDownArrowExtent(pButton, bHorz ? 1 : 0);
}

bool CExtToolControlBar::UpdateBarMetrics()
{
    // Borders and gripper as the look supplies them.
    RECT rcBorders = {0, 0, 0, 0};
    int nGripperWidth = m_nGripperWidth, nGripperHeight = m_nGripperHeight;
    // Without a window the look is not asked and the fixed values at the end are used. The result
    // tells CalcInsideRect which of the two ways of computing the borders applies.
    if (m_hWnd != nullptr
        && g_PaintManagerHolder->QueryBarNcMetrics(rcBorders, nGripperWidth, nGripperHeight, this, 0)) {
        if ((m_dwStyle & CBRS_GRIPPER) == 0)
            nGripperWidth = nGripperHeight = 0;
        m_nGripperWidth = nGripperWidth;
        m_nGripperHeight = nGripperHeight;
        m_cxLeftBorder = rcBorders.left;
        m_cyTopBorder = rcBorders.top;
        m_cxRightBorder = rcBorders.right;
        m_cyBottomBorder = rcBorders.bottom;
        if (!IsFloating()) {
            // The gripper strip at the leading edge inside the borders (window coordinates).
            CRect rcWindow;
            // The rectangle is moved to the origin because the gripper lies in the non-client
            // area, which is measured from the window's corner. A docked horizontal window of 200
            // by 26 with borders of 1 and a gripper width of 8 gets the strip from (1, 1) to (9,
            // 25).
            GetWindowRect(&rcWindow);
            rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
            rcWindow.DeflateRect(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
            CRect rcGripper = rcWindow;
            if (IsDockedHorizontally())
                rcGripper.right = rcGripper.left + m_nGripperWidth;
            else
                rcGripper.bottom = rcGripper.top + m_nGripperHeight;
            SetGripperRect(rcGripper);
        }
        return true;
    }
    // The classic looks supply no bar metrics of their own.
    m_cxLeftBorder = 1;
    m_cxRightBorder = 1;
    m_cyTopBorder = 0;
    m_cyBottomBorder = 0;
    m_nGripperWidth = 8;
    m_nGripperHeight = 10;
    return false;
}

void CExtToolControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    // The cast is needed because asking for the inside rectangle also refreshes the stored
    // borders, the gripper size and the gripper rectangle. A call to this const method can
    // therefore change the bar.
    CExtToolControlBar* pThis = const_cast<CExtToolControlBar*>(this);
    if (pThis->UpdateBarMetrics()) {
        // The look's borders: the styled edges, then the four borders.
        if ((m_dwStyle & CBRS_BORDER_LEFT) != 0)
            rect.left += 2 * ::GetSystemMetrics(SM_CXBORDER);
        if ((m_dwStyle & CBRS_BORDER_TOP) != 0)
            rect.top += 2 * ::GetSystemMetrics(SM_CYBORDER);
        if ((m_dwStyle & CBRS_BORDER_RIGHT) != 0)
            rect.right -= 2 * ::GetSystemMetrics(SM_CXBORDER);
        if ((m_dwStyle & CBRS_BORDER_BOTTOM) != 0)
            rect.bottom -= 2 * ::GetSystemMetrics(SM_CYBORDER);
        rect.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
        return;
    }
    if ((m_dwStyle & CBRS_FLOATING) != 0) {
        CExtControlBar::CalcInsideRect(rect, bHorz);
        return;
    }
    // Docked, the bar's non-client layout takes exactly this much (WM_NCCALCSIZE): the look's
    // border of a fixed bar, and the gripper strip at the leading edge (across the top when
    // the bar stands in a column or keeps its caption on top).
    g_PaintManagerHolder->FixedBarNcCalcSize(pThis, rect, !bHorz);
    if ((m_dwStyle & CBRS_GRIPPER) != 0) {
        if ((m_nBarFlags & 0x01) != 0 || !bHorz)
            rect.top += GetGripperHeight() + 1;
        else
            rect.left += GetGripperWidth() + 1;
    }
}

int CExtToolControlBar::GetRowGap() const
{
    return g_PaintManagerHolder->GetBarRowDistance(const_cast<CExtToolControlBar*>(this));
}

// The room a multi-row bar may take: the frame area its dock bar lays out in, else the
// client area of the dock bar's (or the bar's) parent.
static CRect AvailableLayoutRect(const CExtToolControlBar* pBar)
{
    CDockBar* pDockBar = pBar->m_pDockBar;
    if (pDockBar != nullptr && !pDockBar->m_rectLayout.IsRectEmpty())
        return pDockBar->m_rectLayout;
    HWND hWnd = pDockBar != nullptr ? pDockBar->GetSafeHwnd() : pBar->GetSafeHwnd();
    HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    CRect rc(0, 0, 0, 0);
    if (hParent != nullptr)
        ::GetClientRect(hParent, &rc);
    return rc;
}

HFONT CExtToolControlBar::GetBarFont(bool bVerticalText, bool bUseBarFont, CExtBarButton* pButton)
{
    (void)bVerticalText;
    (void)pButton;
    if (!bUseBarFont)
        return nullptr;
    return g_PaintManagerHolder->GetTextFont(0);
}

HFONT CExtToolControlBar::MeasureFont(bool bVerticalText, bool bUseBarFont)
{
    // GetBarFont gives null when the bar font is not asked for. The look's text font then takes
    // its place, so that button sizes are not measured with whatever font the device context
    // happens to hold.
    HFONT hFont = GetBarFont(bVerticalText, bUseBarFont, nullptr);
    if (hFont == nullptr)
        hFont = g_PaintManagerHolder->GetTextFont(0);
    return hFont;
}

CSize CExtToolControlBar::MeasureButton(CDC& dc, CExtBarButton* pButton, bool bHorz)
{
    return pButton->CalculateLayout(dc, GetButtonDefaultSize(), bHorz);
}

// ---- size queries --------------------------------------------------------------------------

CSize CExtToolControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The two BOOLs are turned into the LM_ flags CalcLayout works with, and -1 says that no
    // length is given.
    DWORD dwMode = bStretch ? LM_STRETCH : 0;
    if (bHorz)
        dwMode |= LM_HORZ;
    return CalcLayout(dwMode, -1);
}

CSize CExtToolControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // A plain docking query without a length goes through CalcFixedLayout, which also translates
    // LM_HORZDOCK into LM_HORZ. That matters because CalcLayout takes the direction of the bar
    // from LM_HORZ, a different bit.
    if (nLength == -1 && (nMode & (LM_MRUWIDTH | LM_COMMIT)) == 0
        && (nMode & (LM_HORZDOCK | LM_VERTDOCK)) != 0)
        return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZDOCK) != 0);
    return CalcLayout(nMode, nLength);
}

CSize CExtToolControlBar::CalcLayout(DWORD dwMode, int nLength)
{
    // Bit 0x02 is set only while CalcLayout runs inside itself. An outer call clears bit 0x01, the
    // sign of more than one line, and CalcSize sets it again if it finds several; a nested call
    // leaves it as it is.
    if ((m_nLayoutFlags & 0x02) == 0)
        m_nLayoutFlags &= BYTE(~0x01);
    CSize sizeResult = GetButtonDefaultSize();
    if (m_arrButtons.empty())
        return sizeResult;
    if (m_pChevronButton != nullptr)
        m_pChevronButton->m_bNothingHidden = false;
    // 32767 stands for no limit, so that nothing wraps. With 0 no button fits beside another,
    // which is what a bar standing in a column needs.
    int nLength2 = (dwMode & LM_HORZ) != 0 ? 32767 : 0;
    bool bLengthIsHeight = false;
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) != 0) {
        if ((dwMode & LM_MRUWIDTH) != 0) {
            nLength2 = static_cast<int>(m_nMRUWidth);
        } else if ((dwMode & LM_HORZDOCK) != 0) {
            nLength2 = 32767;
        } else if ((dwMode & LM_VERTDOCK) != 0) {
            nLength2 = 0;
        } else if (nLength != -1) {
            CRect rcInside(0, 0, 0, 0);
            CalcInsideRect(rcInside, (dwMode & LM_HORZ) != 0);
            bLengthIsHeight = (dwMode & LM_LENGTHY) != 0;
            // The length asked for includes the borders. Deflating an empty rectangle gives a
            // negative size, so adding it takes the borders off: with 200 asked for and borders of
            // 1 at each side the width is -2, and 198 is left for the buttons.
            nLength2 = nLength + (bLengthIsHeight ? rcInside.Height() : rcInside.Width());
        } else if ((m_dwStyle & CBRS_FLOATING) != 0) {
            nLength2 = static_cast<int>(m_nMRUWidth);
        }
    }
    const bool bMultiRow = IsMultiRowLayout() && !IsPanelBar();
    if (bMultiRow && (dwMode & LM_HORZ) == 0) {
        nLength2 = AvailableLayoutRect(this).Height();
        bLengthIsHeight = true;
    }
    // The order matters: this call sets the wrap marks and CalcSize on the next line only reads
    // them.
    WrapToLength(nLength2, bLengthIsHeight);
    CSize size = CalcSize((dwMode & LM_HORZ) == 0);
    if (bMultiRow && (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0) {
        // Rows that would run past the frame wrap once more, keeping room for the chevron.
        const bool bHorzRequest = (dwMode & LM_HORZ) != 0;
        CSize sizeReserve(6, 6);
        if (m_pChevronButton != nullptr && m_pChevronButton->IsVisible()) {
            CClientDC dc(this);
            HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(!bHorzRequest, true));
            const CSize sizeChevron = MeasureButton(dc, m_pChevronButton, bHorzRequest);
            ::SelectObject(dc.GetSafeHdc(), hOldFont);
            if (bHorzRequest)
                sizeReserve.cx = sizeChevron.cx + 6;
            else
                sizeReserve.cy = sizeChevron.cy + 6;
        }
        // The row must leave room for the chevron and 6 more. With a chevron of 12 the reserve is
        // 18; a row of 790 in a frame of 800 needs 808, so the bar is wrapped again to 782.
        const CSize sizeAvail = AvailableLayoutRect(this).Size();
        int nLength3 = nLength2;
        if (bHorzRequest) {
            if (size.cx + sizeReserve.cx > sizeAvail.cx)
                nLength3 = sizeAvail.cx - sizeReserve.cx;
        } else if (size.cy + sizeReserve.cy > sizeAvail.cy) {
            nLength3 = sizeAvail.cy - sizeReserve.cy;
        }
        nLength3 = std::max(nLength3, 1);
        if (nLength3 != nLength2 && (m_nLayoutFlags & 0x02) == 0) {
            // Bit 0x02 keeps the nested call from wrapping a further time, so this goes one level
            // deep at most. The nested call adds the borders and stores the docked size itself,
            // and its result is returned without being treated again. The bit has to be cleared
            // afterwards, or the next query would pass for a nested one.
            m_nLayoutFlags |= 0x03;
            const CSize sizeAgain = CalcLayout(dwMode, nLength3);
            if (nLength2 != 32767)
                DoRecalcLayout();
            m_nLayoutFlags &= BYTE(~0x02);
            return sizeAgain;
        }
        if (nLength2 != 32767)
            DoRecalcLayout();
    }
    if (m_pChevronButton != nullptr && m_pChevronButton->m_arrHiddenButtons.empty()) {
        m_pChevronButton->m_bNothingHidden = true;
        // The size is taken once more because the first measurement was made with the flag off,
        // before it was known that nothing is hidden.
        size = CalcSize((dwMode & LM_HORZ) == 0);
    }
    // The width is remembered before the borders are added below. The LM_MRUWIDTH case above uses
    // it as a wrapping width for the buttons alone, so the stored number must stay free of
    // borders.
    if ((dwMode & LM_COMMIT) != 0 && (dwMode & LM_HORZ) != 0
        && (m_dwStyle & (CBRS_FLOATING | CBRS_SIZE_DYNAMIC)) != 0)
        m_nMRUWidth = static_cast<UINT>(size.cx);
    sizeResult = size;
    // The inside of an empty rectangle is negative by the room the borders take, so subtracting it
    // makes the result larger: a width of -2 adds 2. The base class's fixed size then serves as a
    // lower bound.
    CRect rcInside(0, 0, 0, 0);
    CalcInsideRect(rcInside, (dwMode & LM_HORZ) != 0);
    sizeResult.cx -= rcInside.Width();
    sizeResult.cy -= rcInside.Height();
    const CSize sizeBase = CControlBar::CalcFixedLayout((dwMode & LM_STRETCH) != 0,
                                                        (dwMode & LM_HORZ) != 0);
    sizeResult.cx = std::max(sizeResult.cx, sizeBase.cx);
    sizeResult.cy = std::max(sizeResult.cy, sizeBase.cy);
    if (IsFloating()) {
        m_sizeFloated = sizeResult;
        m_sizeFloated.cx = std::max<LONG>(m_sizeFloated.cx, 2 * GetButtonDefaultSize().cx);
    } else if ((m_dwStyle & CBRS_ORIENT_HORZ) != 0) {
        m_sizeDockedH = sizeResult;
    } else if ((m_dwStyle & CBRS_ORIENT_VERT) != 0) {
        m_sizeDockedV = sizeResult;
    }
    // The extra 4 for a bar without a dock site comes after the sizes have been stored, so it is
    // in the returned value but not in m_sizeDockedH, m_sizeDockedV or m_sizeFloated.
    if (m_pDockSite == nullptr) {
        if ((m_dwStyle & CBRS_ORIENT_HORZ) != 0)
            sizeResult.cy += 4;
        else
            sizeResult.cx += 4;
    }
    return sizeResult;
}

// Measures the buttons along the wrap marks already set, without borders. It changes no marks, so
// call one of the wrap functions first. Without buttons or a window it returns the default button
// size.
CSize CExtToolControlBar::CalcSize(bool bVertical)
{
    const CSize sizeDefault = GetButtonDefaultSize();
    if (m_arrButtons.empty() || m_hWnd == nullptr)
        return sizeDefault;
    CClientDC dc(this);
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(bVertical && !IsPanelBar(), true));
    const int nLayoutType = GetLayoutType();
    const bool bFloating = IsFloating();
    const bool bPanel = IsPanelBar();
    const bool bMultiRow = IsMultiRowLayout();
    // A panel bar is laid out in rows even when it stands vertically; the other bars use rows when
    // horizontal and columns when vertical.
    const bool bRows = !bVertical || bPanel;
    const int nGap = GetRowGap();
    int x = 0, y = 0, nThickness = bRows ? sizeDefault.cy : sizeDefault.cx;
    int nTotalW = 0, nTotalH = 0, nLines = 1;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        if (!IsUsableForLayout(i))
            continue;
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        const bool bChevron = pButton == m_pChevronButton;
        // A floating bar parks its chevron; rows wrapped around it add it at the end.
        if (bChevron && (bFloating || bMultiRow))
            continue;
        CSize s = MeasureButton(dc, pButton, bRows);
        const bool bWrap = !bChevron && pButton->IsWrap(nLayoutType);
        if (bRows) {
            // A separator that starts or ends a row takes no room, since there is nothing on one
            // side of it to divide. WrapHorizontal has the same rule for the start of a row.
            if (pButton->IsSeparator() && (x == 0 || bWrap))
                s = CSize(0, 0);
            x += s.cx;
            nThickness = std::max<int>(nThickness, s.cy);
            nTotalW = std::max(nTotalW, x);
            nTotalH = std::max<int>(nTotalH, y + s.cy);
            // The mark sits on the last button of a row, so its width has been added before the
            // row closes. Three floating buttons of 23 by 22, with the mark on the second and a
            // gap of 2, make rows of 46 and 23 and a height of 22 + 2 + 22 = 46; the additions at
            // the end turn 46 by 46 into 48 by 47.
            if (bWrap) {
                x = 0;
                y += nThickness + nGap;
                nThickness = sizeDefault.cy;
                ++nLines;
            }
        } else if (bMultiRow) {
            // Columns side by side.
            if (pButton->IsSeparator() && (y == 0 || bWrap))
                s = CSize(0, 0);
            y += s.cy;
            nThickness = std::max<int>(nThickness, s.cx);
            nTotalH = std::max(nTotalH, y);
            nTotalW = std::max(nTotalW, x + nThickness);
            if (bWrap) {
                y = 0;
                x += nThickness + nGap;
                nThickness = sizeDefault.cx;
                ++nLines;
            }
        } else {
            // One column without wrapping: the widest button gives the width and the heights add
            // up. The chevron is counted here like any other button, as it was not skipped above.
            nTotalW = std::max<int>(nTotalW, s.cx);
            y += s.cy;
            nTotalH = y;
        }
    }
    if (bMultiRow && m_pChevronButton != nullptr) {
        const CSize s = MeasureButton(dc, m_pChevronButton, bRows);
        if (bVertical)
            nTotalH += s.cy;
        else
            nTotalW += s.cx;
    }
    // Set here and cleared at the start of an outer CalcLayout, so it describes the latest
    // measurement.
    if (bMultiRow && nLines > 1 && !bPanel)
        m_nLayoutFlags |= 0x01;
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    CSize size(std::max<int>(nTotalW, sizeDefault.cx), std::max<int>(nTotalH, sizeDefault.cy));
    if (bVertical)
        size.cy += nGap;
    else
        size.cx += nGap / 2;
    if (bFloating) {
        size.cx += 1;
        size.cy += 1;
    }
    return size;
}

int CExtToolControlBar::WrapHorizontal(int nWidth, int nHeight)
{
    if (m_hWnd == nullptr)
        return 1;
    const bool bPanel = IsPanelBar();
    // Wrapping is allowed when the bar floats, when the height is given as unlimited (32767), or
    // in the multi-row layout. In the remaining case the call only clears the old marks and
    // reports one row.
    const bool bAllowWrap = IsFloating() || nHeight == 32767 || IsMultiRowLayout();
    CClientDC dc(this);
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(false, true));
    int nUsable = nWidth;
    if (!bAllowWrap && IsHorizontalBar() && m_pChevronButton != nullptr && !bPanel)
        nUsable -= MeasureButton(dc, m_pChevronButton, true).cx;
    const int nLayoutType = GetLayoutType();
    // A panel bar keeps the marks it has, and the loop below just counts its rows. For other bars
    // the old marks are cleared first, because marks left from another width would add breaks.
    if (!bPanel)
        for (CExtBarButton* p : m_arrButtons)
            p->SetWrap(nLayoutType, false);
    int x = 0, nRows = 1;
    CExtBarButton* pPrev = nullptr;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton == m_pChevronButton || !IsUsableForLayout(i))
            continue;
        CSize s = MeasureButton(dc, pButton, true);
        if (pButton->IsSeparator() && x == 0)
            s = CSize(0, 0);
        if (bPanel) {
            if (pPrev != nullptr && pPrev->IsWrap(nLayoutType)) {
                x = 0;
                ++nRows;
            }
        } else if (bAllowWrap && pPrev != nullptr && x + s.cx > nUsable && !pButton->IsSeparator()) {
            // The button that no longer fits starts the new row, so the mark goes on the one
            // before it. With buttons of 23 and a limit of 50 the third would reach 69, and the
            // second is marked. A separator does not start a row: it stays at the end of the old
            // one, gets the mark itself when the next button wraps, and CalcSize then counts it as
            // zero.
            pPrev->SetWrap(nLayoutType, true);
            x = 0;
            ++nRows;
        }
        x += s.cx;
        pPrev = pButton;
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    return nRows;
}

int CExtToolControlBar::WrapVertical(int nHeight)
{
    if (m_hWnd == nullptr)
        return 1;
    CClientDC dc(this);
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(true, true));
    int nLimit = nHeight;
    // The chevron follows the buttons in the multi-row layout, so its height is taken off the
    // limit beforehand. If little or nothing is left, each button other than a separator begins a
    // column of its own.
    if (m_pChevronButton != nullptr)
        nLimit -= MeasureButton(dc, m_pChevronButton, false).cy;
    const int nLayoutType = GetLayoutType();
    for (CExtBarButton* p : m_arrButtons)
        p->SetWrap(nLayoutType, false);
    int y = 0, nColumns = 1;
    CExtBarButton* pPrev = nullptr;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton == m_pChevronButton || !IsUsableForLayout(i))
            continue;
        CSize s = MeasureButton(dc, pButton, false);
        if (pButton->IsSeparator() && y == 0)
            s = CSize(0, 0);
        // Works like WrapHorizontal with height in place of width. The first button has no
        // predecessor to mark, so one taller than the limit still stands at the head of the first
        // column.
        if (pPrev != nullptr && y + s.cy > nLimit && !pButton->IsSeparator()) {
            pPrev->SetWrap(nLayoutType, true);
            y = 0;
            ++nColumns;
        }
        y += s.cy;
        pPrev = pButton;
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    return nColumns;
}

void CExtToolControlBar::WrapToLength(int nLength, bool bLengthIsHeight)
{
    if (IsPanelBar() || m_arrButtons.empty())
        return;
    if (IsMultiRowLayout()) {
        if (!bLengthIsHeight) {
            WrapHorizontal(nLength, 32767);
            return;
        }
        // Columns: the tallest column shrinks by half a button until the bar fits.
        const CSize sizeDefault = GetButtonDefaultSize();
        // The first try leaves out one button height. With a length of 200 and buttons 22 high the
        // limits tried are 178, 167, 156 and so on, until the measured height fits or the limit is
        // used up. Each try sets the marks anew, so the last one made is what remains.
        int h = std::max<int>(nLength - sizeDefault.cy, sizeDefault.cy);
        WrapVertical(h);
        while (CalcSize(true).cy > nLength) {
            h -= sizeDefault.cy / 2;
            if (h <= 0)
                break;
            WrapVertical(h);
        }
        return;
    }
    if (!IsFloating()) {
        // A docked bar outside the multi-row layout: with a height given, this call normally just
        // clears the marks, as wrapping is not allowed then. With a width given, the 32767 in the
        // second argument is what turns wrapping on.
        if (bLengthIsHeight)
            WrapHorizontal(32767, nLength);
        else
            WrapHorizontal(nLength, 32767);
        return;
    }
    const int d = std::max<int>(GetButtonDefaultSize().cx / 2, 1);
    if (bLengthIsHeight) {
        CRect rcWork(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
        // A floating bar asked for a height is tried at growing widths, half a button more each
        // time, until its rows are low enough. It is then wrapped once more at the width it really
        // measures. The search ends at the width of the work area, which stops it when no width
        // gives the height asked for.
        for (int w = d;; w += d) {
            WrapHorizontal(w);
            const CSize size = CalcSize(false);
            if (w > rcWork.Width() + d)
                break;
            if (size.cy <= nLength) {
                WrapHorizontal(size.cx);
                break;
            }
        }
        return;
    }
    const int nRows = WrapHorizontal(nLength);
    // Looks for the narrowest width that keeps the same number of rows, so that no empty strip is
    // left at the right. Four buttons of 23 at a width of 80 stand as three and one; the search
    // goes through 45 (too narrow), 62, 53, 49, 47 and 46, and ends at 46 with two and two.
    if (WrapHorizontal(d) != nRows && d < nLength) {
        int lo = d, hi = nLength;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (WrapHorizontal(mid) == nRows) {
                hi = mid;
            } else {
                // Halving rounds down, so once hi is lo + 1 the middle is lo again and the loop
                // would not end. The marks of hi, the last width known to give the right number of
                // rows, are put back because the failed try has overwritten them.
                if (lo == mid) {
                    WrapHorizontal(hi);
                    break;
                }
                lo = mid;
            }
        }
    }
    WrapHorizontal(CalcSize(false).cx);
}

CSize CExtToolControlBar::CalcMinSize() const
{
    // Measuring goes through methods that are not const, hence the cast.
    CExtToolControlBar* pThis = const_cast<CExtToolControlBar*>(this);
    if (m_hWnd == nullptr)
        return CSize(0, 0);
    const bool bHorz = !IsDockedVertically();
    if (IsPanelBar())
        return pThis->CalcFixedLayout(FALSE, bHorz);
    CClientDC dc(pThis);
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), pThis->MeasureFont(!bHorz, true));
    CSize size(0, 0);
    if (m_pChevronButton != nullptr)
        size = pThis->MeasureButton(dc, m_pChevronButton, bHorz);
    int nMin = -1;
    for (int i = 0; i < GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (pButton == m_pChevronButton || pButton->IsSeparator() || !IsUsableForLayout(i))
            continue;
        const CSize s = pThis->MeasureButton(dc, pButton, bHorz);
        const int e = bHorz ? s.cx : s.cy;
        // Finds the smallest ordinary button. The least size of the bar is that button plus the
        // chevron plus the frame: 23 + 12 + 10 = 45, for example. Separators are left out because
        // a bar showing only one of them would be of no use.
        if (nMin < 0 || e < nMin)
            nMin = e;
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    if (nMin > 0) {
        if (bHorz)
            size.cx += nMin;
        else
            size.cy += nMin;
    }
    CRect rcWindow, rcClient;
    ::GetWindowRect(m_hWnd, &rcWindow);
    ::GetClientRect(m_hWnd, &rcClient);
    // The frame is taken as the difference between the window and its client area as they are now,
    // so the result depends on the non-client layout the bar has at the moment.
    if (bHorz)
        size.cx += rcWindow.Width() - rcClient.Width();
    else
        size.cy += rcWindow.Height() - rcClient.Height();
    return size;
}

// ---- placing the buttons -------------------------------------------------------------------

namespace {

// An MDI document button (the child's icon at the start of a menu bar), not the group of the
// child's caption buttons.
bool IsMdiDocumentButton(const CExtBarButton* pButton)
{
    // IsKindOf is also true for derived classes, so the caption button group has to be excluded by
    // a test of its own.
    return pButton != nullptr && pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiDocButton))
        && !pButton->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton));
}

} // namespace

void CExtToolControlBar::DoRecalcLayout()
{
    // The flag stops a layout that is started again from within this one. Each way out below this
    // point has to clear it and restore the font, or the bar would not be laid out any more.
    if (m_hWnd == nullptr || m_arrButtons.empty() || m_bInDoRecalc)
        return;
    m_bInDoRecalc = true;
    const int nLayoutType = GetLayoutType();
    const bool bPanel = IsPanelBar();
    const bool bFloating = IsFloating();
    const bool bHorzBar = IsHorizontalBar() || bFloating;
    const bool bFlowHorz = bHorzBar || bPanel;
    const bool bDocked = !bFloating && m_pDockSite != nullptr;
    const bool bMultiRow = IsMultiRowLayout();
    // Wrapped lines: rows, or in a multi-row bar at a side, columns from right to left.
    const bool bWrapLines = bFloating || bPanel || bMultiRow;
    const bool bColumns = bMultiRow && !bFlowHorz;
    const int nGap = GetRowGap();
    const CSize sizeDefault = GetButtonDefaultSize();
    const UINT nThemeId = g_PaintManagerHolder->GetThemeNameResId();
    const bool bClassicLook = nThemeId == 29750 || nThemeId == 29751;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (bMultiRow && bDocked) {
        const int nShift = bClassicLook ? 1 : 2;
        if (bFlowHorz)
            rcClient.OffsetRect(0, nShift);
        else
            rcClient.OffsetRect(-nShift, 0);
    }
    CClientDC dc(this);
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), MeasureFont(false, false));

    int nCount = GetButtonsCount();
    int nLimit = bFlowHorz ? rcClient.right : rcClient.bottom;
    CExtBarContentExpandButton* pChevron = m_pChevronButton;
    if (pChevron != nullptr) {
        // The chevron is the last entry, so counting one less leaves it out of all the loops
        // below. Its list is emptied here and filled again from the result of this layout.
        --nCount;
        pChevron->m_arrHiddenButtons.clear();
        pChevron->m_bNothingHidden = true;
        const CSize sc = MeasureButton(dc, pChevron, bFlowHorz);
        if (bFloating || bPanel) {
            pChevron->Show(false);
            pChevron->SetRect(CRect(rcClient.TopLeft(), sc));
            if (nCount == 0) {
                ::SelectObject(dc.GetSafeHdc(), hOldFont);
                m_bInDoRecalc = false;
                return;
            }
        } else {
            // A docked bar sets the chevron's room aside whether or not anything gets hidden. In a
            // client width of 300, a chevron of 12 with a spacing of 2 leaves the buttons up to
            // 286.
            pChevron->Show(true);
            CRect rc;
            if (bFlowHorz)
                rc = CRect(rcClient.right - sc.cx, rcClient.top, rcClient.right, rcClient.bottom);
            else
                rc = CRect(rcClient.left, rcClient.bottom - sc.cy, rcClient.right, rcClient.bottom);
            if (bMultiRow && bClassicLook) {
                if (bFlowHorz)
                    rc.OffsetRect(0, -1);
                else
                    rc.OffsetRect(1, 0);
            }
            pChevron->SetRect(rc);
            CSize sizeSpacing(0, 0);
            g_PaintManagerHolder->GetChevronSpacing(sizeSpacing, this);
            nLimit -= bFlowHorz ? sc.cx + sizeSpacing.cx : sc.cy + sizeSpacing.cy;
        }
    }
    // Positions and visibility are worked out in these arrays first, because a decision about a
    // later button can still move or hide earlier ones. The buttons get their rectangles and are
    // shown or hidden in the last loop.
    std::vector<CRect> rects(static_cast<size_t>(nCount));
    std::vector<bool> visible(static_cast<size_t>(nCount), false);
    std::vector<bool> sep(static_cast<size_t>(nCount), false);
    auto Extent = [&](const CRect& rc) { return bFlowHorz ? rc.Width() : rc.Height(); };
    auto Shift = [&](CRect& rc, int n) {
        if (bFlowHorz)
            rc.OffsetRect(-n, 0);
        else
            rc.OffsetRect(0, -n);
    };
    int x = bColumns ? rcClient.right : rcClient.left;
    int y = rcClient.top;
    int nThickness = bColumns ? sizeDefault.cx : sizeDefault.cy;
    bool bHiddenForRoom = false;
    bool bLastVisibleSep = false;
    bool bAnyVisible = false;
    for (int i = 0; i < nCount; ++i) {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        const size_t k = static_cast<size_t>(i);
        sep[k] = pButton->IsSeparator();
        bool bVisible = (pButton->GetStyle() & TBBS_HIDDEN) == 0;
        if (sep[k]) {
            CExtBarButton* pNext = GetButton(i + 1);
            if (pNext != nullptr && (pNext->GetStyle() & TBBS_HIDDEN) != 0)
                bVisible = false;
        }
        if (bVisible) {
            pButton->SetVertLayout(!bHorzBar && !bPanel);
            // A separator needs something visible before it and must not follow another separator,
            // so hidden buttons do not leave two lines side by side.
            if (sep[k] && (!bAnyVisible || bLastVisibleSep))
                bVisible = false;
        }
        const CSize s = MeasureButton(dc, pButton, bFlowHorz);
        // The rectangle is taken before the cursor moves. A button with a wrap mark therefore
        // still stands at the end of its own line, and the jump to the next line affects the
        // button after it.
        CRect rc(x, y, x + s.cx, y + s.cy);
        nThickness = std::max<int>(nThickness, bColumns ? s.cx : s.cy);
        if (bWrapLines && pButton->IsWrap(nLayoutType)) {
            if (bColumns) {
                x -= nThickness + nGap;
                y = rcClient.top;
                nThickness = sizeDefault.cx;
            } else {
                x = rcClient.left;
                y += nThickness + nGap;
                nThickness = sizeDefault.cy;
            }
        } else {
            int& cursor = bFlowHorz ? x : y;
            // A button that is not shown (hidden, or a separator at the start or after
            // another separator) takes no room, as the bar's size calculation counts it.
            if (bVisible)
                cursor += bFlowHorz ? s.cx : s.cy;
            // Only a docked bar in a single line hides buttons for lack of room; the other kinds
            // continue on further lines.
            if (bVisible && cursor > nLimit && !bFloating && !bPanel && !bMultiRow) {
                const int o = cursor - nLimit;
                const int f = bFlowHorz ? s.cx : s.cy;
                int nBest = -1, nBestRest = 0;
                for (int j = i - 1; j >= 0; --j) {
                    const size_t kj = static_cast<size_t>(j);
                    if (!visible[kj] || sep[kj])
                        continue;
                    const int e = Extent(rects[kj]);
                    if (e <= o && o - e < o - f && (nBest < 0 || o - e < nBestRest)) {
                        nBest = j;
                        nBestRest = o - e;
                    }
                }
                if (nBest >= 0) {
                    const size_t kb = static_cast<size_t>(nBest);
                    visible[kb] = false;
                    int nRemoved = Extent(rects[kb]);
                    if (nBest > 0 && nBest < nCount - 1 && sep[kb - 1] && sep[kb + 1]
                        && visible[kb - 1]) {
                        visible[kb - 1] = false;
                        nRemoved += Extent(rects[kb - 1]);
                    }
                    for (int j = nBest + 1; j < i; ++j)
                        if (visible[static_cast<size_t>(j)])
                            Shift(rects[static_cast<size_t>(j)], nRemoved);
                    Shift(rc, nRemoved);
                    cursor -= nRemoved;
                } else {
                    bVisible = false;
                    // The cursor goes back, so a smaller button later on may still find room. With
                    // a limit of 100 and the cursor at 90, a button of 23 is hidden and a
                    // following one of 10 ends exactly at 100 and stays. The hidden buttons are
                    // thus not necessarily the last ones of the bar.
                    cursor -= f;
                }
                bHiddenForRoom = true;
            }
        }
        // A column's buttons stand with their right edges on the cursor.
        if (bColumns)
            rc.OffsetRect(-rc.Width(), 0);
        rects[k] = rc;
        visible[k] = bVisible;
        if (bVisible) {
            bAnyVisible = true;
            bLastVisibleSep = sep[k];
        }
    }
    // Separators at the ends of what is left visible go.
    if (bHiddenForRoom) {
        // Stops at the first visible button that is no separator. When a leading separator goes,
        // what follows moves up by its extent; the second loop does the same from the end, where
        // nothing is left to move.
        for (int i = 0; i < nCount; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (!visible[k])
                continue;
            if (!sep[k])
                break;
            visible[k] = false;
            const int e = Extent(rects[k]);
            for (int j = i + 1; j < nCount; ++j)
                if (visible[static_cast<size_t>(j)])
                    Shift(rects[static_cast<size_t>(j)], e);
        }
        for (int i = nCount - 1; i >= 0; --i) {
            const size_t k = static_cast<size_t>(i);
            if (!visible[k])
                continue;
            if (!sep[k])
                break;
            visible[k] = false;
        }
    }
    // A right-to-left menu bar: each group of buttons (the buttons after an MDI document
    // button or from the start, up to the MDI caption buttons, a wrap or the end) moves to
    // the right end of the bar.
    if (bFlowHorz && IsMdiGroupRightAligned()) {
        int s = 0;
        for (int nStart = 0; nStart < nCount;) {
            int nEnd = nStart;
            while (nEnd < nCount - 1) {
                CExtBarButton* p = m_arrButtons[static_cast<size_t>(nEnd)];
                if (p->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton)) || (bWrapLines && p->IsWrap(nLayoutType)))
                    break;
                CExtBarButton* pNext = m_arrButtons[static_cast<size_t>(nEnd) + 1];
                if (IsMdiDocumentButton(pNext))
                    break;
                ++nEnd;
            }
            int nWidths = 0;
            for (int i = nStart; i <= nEnd; ++i)
                if (visible[static_cast<size_t>(i)] && !IsMdiDocumentButton(m_arrButtons[static_cast<size_t>(i)]))
                    nWidths += m_arrButtons[static_cast<size_t>(i)]->GetLayoutSize().cx;
            // The group is pushed right until it ends 7 short of the edge. Three buttons of 40
            // from the left end of a bar 400 wide are moved by 400 - 7 - 120 = 273 and stand from
            // 273 to 393.
            const int nShift = rcClient.Width() - 7 - nWidths - s;
            for (int i = nStart; i <= nEnd; ++i)
                if (!IsMdiDocumentButton(m_arrButtons[static_cast<size_t>(i)]))
                    rects[static_cast<size_t>(i)].OffsetRect(nShift, 0);
            // The next group starts after an MDI document button: its width (20 when it has
            // none) is kept free.
            s = 0;
            CExtBarButton* pNext = GetButton(nEnd + 1);
            if (nEnd + 1 < nCount && IsMdiDocumentButton(pNext)) {
                const int cx = pNext->GetLayoutSize().cx;
                s = cx != 0 ? cx : 20;
                // The document button itself keeps its place, so the next group begins behind it
                // and not on it.
                nStart = nEnd + 2;
            } else {
                nStart = nEnd + 1;
            }
        }
    }
    // Lines: thickness, separators stretched, buttons centred.
    int nLines = 0;
    for (int nStart = 0; nStart < nCount;) {
        int nEnd = nStart;
        // Lines end at the same wrap marks as in the placing loop. The condition has to stay the
        // same in all of these loops, or buttons would be aligned with a line they do not stand
        // in.
        while (nEnd < nCount - 1
               && !(bWrapLines && m_arrButtons[static_cast<size_t>(nEnd)]->IsWrap(nLayoutType)))
            ++nEnd;
        int nLineThickness = 0;
        for (int i = nStart; i <= nEnd; ++i) {
            const CSize s = m_arrButtons[static_cast<size_t>(i)]->GetLayoutSize();
            nLineThickness = std::max<int>(nLineThickness, bFlowHorz ? s.cy : s.cx);
        }
        for (int i = nStart; i <= nEnd; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (!visible[k])
                continue;
            CRect& rc = rects[k];
            // Separators take the full thickness of the line and other buttons are centred in it:
            // 16 high in a line of 22 is moved down by 3. In vertical flow the separator keeps its
            // right edge and grows to the left, since columns hang from their right edges.
            if (sep[k]) {
                if (bFlowHorz)
                    rc.bottom = rc.top + nLineThickness;
                else
                    rc.left = rc.right - nLineThickness;
            } else if (bFlowHorz) {
                rc.OffsetRect(0, (nLineThickness - rc.Height()) / 2);
            } else {
                rc.OffsetRect(-(nLineThickness - rc.Width()) / 2, 0);
            }
            if (bFloating)
                rc.OffsetRect(2, 1);
        }
        ++nLines;
        nStart = nEnd + 1;
    }
    if (bDocked && !bPanel && !bMultiRow && nLines == 1) {
        for (int i = 0; i < nCount; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (!visible[k])
                continue;
            // A single docked line is centred in the client area itself, which replaces the
            // centring within the line done above. A button 22 high in a client height of 26 gets
            // its top at 2, wherever it stood before.
            CRect& rc = rects[k];
            if (bFlowHorz)
                rc.OffsetRect(0, rcClient.top + (rcClient.Height() - rc.Height()) / 2 - rc.top);
            else
                rc.OffsetRect(rcClient.left + (rcClient.Width() - rc.Width()) / 2 - rc.left, 0);
        }
    } else if (!bPanel) {
        for (int nStart = 0; nStart < nCount;) {
            int nEnd = nStart;
            while (nEnd < nCount - 1
                   && !(bWrapLines && m_arrButtons[static_cast<size_t>(nEnd)]->IsWrap(nLayoutType)))
                ++nEnd;
            // Separators are fitted to the span of the visible buttons in their line. If a line
            // has none, the start values leave nMin above nMax and the separators there keep their
            // rectangles.
            int nMin = INT_MAX, nMax = INT_MIN;
            for (int i = nStart; i <= nEnd; ++i) {
                const size_t k = static_cast<size_t>(i);
                if (!visible[k] || sep[k])
                    continue;
                nMin = std::min<int>(nMin, bFlowHorz ? rects[k].top : rects[k].left);
                nMax = std::max<int>(nMax, bFlowHorz ? rects[k].bottom : rects[k].right);
            }
            if (nMin < nMax)
                for (int i = nStart; i <= nEnd; ++i) {
                    const size_t k = static_cast<size_t>(i);
                    if (!visible[k] || !sep[k])
                        continue;
                    if (bFlowHorz) {
                        rects[k].top = nMin;
                        rects[k].bottom = nMax;
                    } else {
                        rects[k].left = nMin;
                        rects[k].right = nMax;
                    }
                }
            nStart = nEnd + 1;
        }
    }
    // The chevron lists what found no place, in bar order.
    if (pChevron != nullptr && !bFloating && !bPanel && !bMultiRow) {
        for (int i = 0; i < nCount; ++i) {
            const size_t k = static_cast<size_t>(i);
            CExtBarButton* pButton = m_arrButtons[k];
            // Buttons hidden by their own TBBS_HIDDEN style are left out: the chevron offers what
            // lacked room, not what was switched off.
            if (!visible[k] && !sep[k] && (pButton->GetStyle() & TBBS_HIDDEN) == 0)
                pChevron->m_arrHiddenButtons.push_back(pButton);
        }
    }
    if (pChevron != nullptr && m_pDockSite == nullptr) {
        if (pChevron->m_arrHiddenButtons.empty())
            pChevron->ModifyStyle(TBBS_DISABLED, 0);
        else
            pChevron->ModifyStyle(0, TBBS_DISABLED);
    }
    // Leading separators of the bar stay hidden for good.
    if (!bPanel) {
        for (int i = 0; i < nCount; ++i) {
            const size_t k = static_cast<size_t>(i);
            if (!IsUsableForLayout(i))
                continue;
            if (!sep[k])
                break;
            // This goes into the button's style and not just into the local array, so it outlasts
            // this layout and is seen by the size queries as well.
            m_arrButtons[k]->ModifyStyle(TBBS_HIDDEN, 0);
            visible[k] = false;
        }
    }
    // One separator between hidden runs that were apart on the bar.
    if (pChevron != nullptr && bDocked && !bPanel && !bMultiRow
        && pChevron->m_arrHiddenButtons.size() >= 2) {
        // Since a narrow button may stay while its neighbours go, hidden buttons can come from
        // separate places. If 2 and 5 are hidden and 3 is a separator, the list becomes 2, 3, 5.
        // Neighbours on the bar are listed without anything between them, and of several
        // separators in the gap only the first is taken.
        std::vector<CExtBarButton*> arr;
        const auto& hidden = pChevron->m_arrHiddenButtons;
        for (size_t h = 0; h < hidden.size(); ++h) {
            arr.push_back(hidden[h]);
            if (h + 1 == hidden.size())
                break;
            const int a = FindButtonIndex(hidden[h]);
            const int b = FindButtonIndex(hidden[h + 1]);
            if (b == a + 1)
                continue;
            for (int j = a + 1; j < b; ++j)
                if (m_arrButtons[static_cast<size_t>(j)]->IsSeparator()) {
                    arr.push_back(m_arrButtons[static_cast<size_t>(j)]);
                    break;
                }
        }
        pChevron->m_arrHiddenButtons.swap(arr);
    }
    // Set at the very end, when the list is complete; the value given at the start of the layout
    // was provisional.
    if (pChevron != nullptr)
        pChevron->m_bNothingHidden = pChevron->m_arrHiddenButtons.empty();
    CPoint ptOffset = !bPanel ? CPoint(0, 0) : (bFlowHorz && IsHorizontalBar() ? CPoint(0, 2)
                                                                              : CPoint(2, 0));
    CSize sizeLookOffset(0, 0);
    g_PaintManagerHolder->GetToolBarButtonOffset(sizeLookOffset, bFlowHorz, this);
    ptOffset.Offset(sizeLookOffset.cx, sizeLookOffset.cy);
    for (int i = 0; i < nCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        CExtBarButton* pButton = m_arrButtons[k];
        CRect rc = rects[k];
        if (visible[k])
            rc.OffsetRect(ptOffset);
        // Hidden buttons receive a rectangle too, but without the offset of the look. Their
        // position says nothing about visibility, so that has to be asked separately.
        pButton->SetRect(rc);
        pButton->Show(visible[k]);
    }
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
    // Cleared before the notification, so that a handler of OnAfterRecalcLayout which starts
    // another layout is not turned away.
    m_bInDoRecalc = false;
    OnAfterRecalcLayout();
}

void CExtToolControlBar::RecalcLayoutAndRedraw()
{
    if (m_hWnd == nullptr || m_bInRecalcAndRedraw)
        return;
    // The flag covers only the frame's recalculation: if that leads back to this method, the inner
    // call returns at once and does not go round in circles. The buttons are placed after it,
    // against the client area the bar has by then.
    m_bInRecalcAndRedraw = true;
    RecalcFrameLayoutDelayed();
    m_bInRecalcAndRedraw = false;
    DoRecalcLayout();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    // A bar without a dock site is repainted at once; a docked one waits for its normal paint
    // message.
    if (m_pDockSite == nullptr)
        ::UpdateWindow(m_hWnd);
}

void CExtToolControlBar::RedrawBar()
{
    if (m_hWnd == nullptr)
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

void CExtToolControlBar::RecalcAllToolBars()
{
    static bool s_bInside = false;
    if (s_bInside)
        return;
    s_bInside = true;
    // Going by index and reading the size on each turn keeps the loop valid if a bar adds itself
    // to the list or leaves it while it recalculates. The static flag above makes a nested call do
    // nothing.
    for (size_t i = 0; i < g_arrAllBars.size(); ++i) {
        CExtControlBar* pBar = g_arrAllBars[i];
        if (pBar != nullptr && HasWindow(pBar) && pBar->IsKindOf(RUNTIME_CLASS(CExtToolControlBar)))
            static_cast<CExtToolControlBar*>(pBar)->OnRecalcAllToolBars();
    }
    s_bInside = false;
}

CExtPmToolBarQuery::e_tracked_button_t CExtToolControlBar::PmGetTrackedButton() const
{
    // m_nMenuIndex may name no button, for which GetButton returns null and the answer is none.
    // The chevron is tested before the icon, so it is reported as the chevron whether it has an
    // icon or not.
    CExtBarButton* pButton = GetButton(m_nMenuIndex);
    if (pButton == nullptr)
        return __PM_TRACKED_NONE;
    if (pButton == m_pChevronButton)
        return __PM_TRACKED_CHEVRON;
    CExtCmdIcon* pIcon = pButton->GetIconPtr();
    return pIcon != nullptr && !pIcon->IsEmpty() ? __PM_TRACKED_WITH_ICON : __PM_TRACKED_WITHOUT_ICON;
}
