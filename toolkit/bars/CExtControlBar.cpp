/*
 * Carries the base class of the toolkit's bars from creation through docking, painting, visibility
 * and focus to the end of the window. WindowProc is the hub: it routes messages to the methods
 * here, and what it leaves goes on to CControlBar. Bars come as fixed ones, which are toggled and
 * placed as a whole, and resizable ones, which may also be floating, a page of a tab container or
 * auto-hidden, so many methods branch on these states. The global list of bars serves the searches
 * and broadcasts, and the bit fields m_nBarFlags, m_nTrackFlags and m_nNcFlags carry state between
 * messages. FrameEnableDocking must put the toolkit's dock bars into a frame before bars can dock
 * there as toolkit bars; WM_CREATE does this for the frame it finds.
 */
#include "CExtControlBar.h"
#include "ExtCustomizeSiteLookup.h"
#include "CExtCustomizeSite.h"

#include "CExtDockBar.h"
#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtDynTabWnd.h"
#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuTipWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtMemoryDC.h"
#include "ExtMouseState.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"
#include "ExtToolkitEntries.h"
#include "ExtWndClass.h"

#include <framework/app.h>
#include <framework/print.h>

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtControlBar, CControlBar)

UINT CExtControlBar::g_nMsgQueryFocusChangingEnabled = 0;
UINT CExtControlBar::g_nMsgQueryRepositionCalcEffect = 0;
UINT CExtControlBar::g_nMsgQueryIcon = 0;
UINT CExtControlBar::g_nMsgPutToPopupMenu = 0;
UINT CExtControlBar::g_nMsgConstructPopupMenu = 0;
UINT CExtControlBar::g_nMsgCreateTabbedBar = 0;
UINT CExtControlBar::g_nMsgDrawTrackedArea = 0;
UINT CExtControlBar::g_nMsgCustomNcAreaQuery = 0;

// The ids above start at zero, and each is passed here with a string that matches its variable's
// qualified name. An id that is added or renamed needs its line in this block changed too.
static CExtRegisteredMessage s_msgControlBar0 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryFocusChangingEnabled, "CExtControlBar::g_nMsgQueryFocusChangingEnabled");
static CExtRegisteredMessage s_msgControlBar1 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryRepositionCalcEffect, "CExtControlBar::g_nMsgQueryRepositionCalcEffect");
static CExtRegisteredMessage s_msgControlBar2 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgQueryIcon, "CExtControlBar::g_nMsgQueryIcon");
static CExtRegisteredMessage s_msgControlBar3 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgPutToPopupMenu, "CExtControlBar::g_nMsgPutToPopupMenu");
static CExtRegisteredMessage s_msgControlBar4 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgConstructPopupMenu, "CExtControlBar::g_nMsgConstructPopupMenu");
static CExtRegisteredMessage s_msgControlBar5 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgCreateTabbedBar, "CExtControlBar::g_nMsgCreateTabbedBar");
static CExtRegisteredMessage s_msgControlBar6 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgDrawTrackedArea, "CExtControlBar::g_nMsgDrawTrackedArea");
static CExtRegisteredMessage s_msgControlBar7 FW_REGISTRATION_ATTR(CExtControlBar::g_nMsgCustomNcAreaQuery, "CExtControlBar::g_nMsgCustomNcAreaQuery");

HCURSOR CExtControlBar::g_hCursorArrow = nullptr;
HCURSOR CExtControlBar::g_hCursorSizeAll = nullptr;
HCURSOR CExtControlBar::g_hCursorResizeH = nullptr;
HCURSOR CExtControlBar::g_hCursorResizeV = nullptr;

// Holds the bars from constructor to destructor, without owning them. A bar is listed even before
// it has a window, so users of the list test for one.
std::vector<CExtControlBar*> CExtControlBar::g_arrAllBars;
// FrameEnableDocking handles the sides in this order, so reordering the rows changes which dock
// bars exist when it stops early. Each border lies on the edge facing the middle of the frame, for
// example a bottom border for the top side.
const CExtControlBar::DOCK_BAR_STYLE CExtControlBar::g_arrDockBarStyles[4] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT},
};
bool CExtControlBar::g_bClassRegistered = false;
bool CExtControlBar::g_bCustomNcAreaQuery = false;
bool CExtControlBar::g_bActiveTabOnlyMode = false;
bool CExtControlBar::g_bBarsMenuLocked = false;
int CExtControlBar::g_nGlobalOption = 500;
bool CExtControlBar::g_bShowNcTips = true;
CExtControlBar* CExtControlBar::g_pBarBeingFloated = nullptr;
bool CExtControlBar::g_bDisableDragAndResize = false;
bool CExtControlBar::g_bFloatingFrameHoverToTop = false;

using namespace ExtBars;

namespace {

// Registration, Create and PreCreateWindow share this name; they must agree, or the window would
// be made from a class that was not registered here.
const char kBarClassName[] = "ZidiZAZ-ControlBar";
// Timer for a single full redraw: the WM_TIMER case kills it after the first tick. The id must
// differ from m_nFlashTimerId, which is compared first.
const UINT kRedrawTimerId = 4101;

// Shared handles of the system: nothing to free at exit.
struct CBarCursorsLoader
{
    CBarCursorsLoader()
    {
        CExtControlBar::g_hCursorArrow = ::LoadCursor(nullptr, IDC_ARROW);
        CExtControlBar::g_hCursorSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
        // H and V name the direction of the pull: H is the west-east arrow for changing a width, V
        // the north-south arrow for changing a height.
        CExtControlBar::g_hCursorResizeH = ::LoadCursor(nullptr, IDC_SIZEWE);
        CExtControlBar::g_hCursorResizeV = ::LoadCursor(nullptr, IDC_SIZENS);
    }
};
CBarCursorsLoader s_barCursors FW_REGISTRATION_ATTR;

// Null means the bar has no window or its parent frame is not a floating mini frame. Callers use
// that as the test for whether there is a mini frame to repaint, lay out or move.
CMiniDockFrameWnd* MiniFrameOf(const CWnd* pWnd)
{
    if (!HasWindow(pWnd))
        return nullptr;
    CFrameWnd* pFrame = pWnd->GetParentFrame();
    return DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pFrame);
}

// The caption-button tip goes when the bar it names is shown or hidden.
void HideNcTipShownFor(CExtControlBar* pBar)
{
    CExtPopupMenuTipWnd* pTip = DYNAMIC_DOWNCAST(CExtPopupMenuTipWnd, pBar->GetNcTipWindow());
    // The tip window can be showing for another bar, so it is hidden only when its owner is this
    // bar's window.
    if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && pTip->GetOwnerWnd() == pBar->GetSafeHwnd())
        pTip->Hide();
}

} // namespace

// ---------------------------------------------------------------------------------------
CExtLocalResourceHelper::CExtLocalResourceHelper()
{
    // Remembers the current resource handle and switches to the program's own instance for the
    // lifetime of the object, so that resource loads in that scope look there first.
    m_hInstOld = AfxGetResourceHandle();
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

CExtLocalResourceHelper::~CExtLocalResourceHelper()
{
    Restore();
}

void CExtLocalResourceHelper::Restore()
{
    // After an early Restore the destructor must do nothing: setting the old handle a second time
    // would overwrite a handle that someone else has set in between.
    if (m_bRestored)
        return;
    m_bRestored = true;
    AfxSetResourceHandle(m_hInstOld);
}

// ---------------------------------------------------------------------------------------
CExtControlBar::CExtControlBar()
{
    // Gives the metrics usable values before any theme is asked; RunMetricQuery replaces the
    // separator and gripper sizes later. With a small caption of 17 and a frame width of 8 the
    // gripper is 18, the separator min(8, 4) = 4 and the extra minimum 17 + 4 + 1 = 22.
    const int cySmCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
    m_nGripperHeight = cySmCaption + 1;
    m_nGripperWidth = cySmCaption + 1;
    m_nSeparatorHeight = std::min(::GetSystemMetrics(SM_CYFRAME), 4);
    m_nSeparatorWidth = std::min(::GetSystemMetrics(SM_CXFRAME), 4);
    // A failure is not reported here, since a constructor has no result; Create registers again
    // and fails if that fails.
    RegisterControlBarClass();
    // Uses the separator sizes set above, so it must stay below them.
    m_nMinExtraX = cySmCaption + m_nSeparatorWidth + 1;
    m_nMinExtraY = cySmCaption + m_nSeparatorHeight + 1;
    g_arrAllBars.push_back(this);
}

CExtControlBar::~CExtControlBar()
{
    // Every animation ends while the bar is still a whole object (the site's window is the
    // bar's), and no theme change reaches a bar being destroyed.
    UninstallFromPaintManager();
    AnimationSiteDone();
    RemoveClients(0, -1, false);
    // The pointer has to leave the list with the bar, because BroadcastLayoutEvent takes a listed
    // pointer as proof that the bar still exists.
    auto it = std::find(g_arrAllBars.begin(), g_arrAllBars.end(), this);
    if (it != g_arrAllBars.end())
        g_arrAllBars.erase(it);
    DeleteNcButtons();
}

// Looks the side up in the table. An id that is not one of the four sides, such as that of the
// floating dock bar, gives 0.
DWORD CExtControlBar::GetDockBarStyle(UINT nDockBarID)
{
    for (const DOCK_BAR_STYLE& s : g_arrDockBarStyles)
        if (s.nDockBarID == nDockBarID)
            return s.dwStyle;
    return 0;
}

bool CExtControlBar::RegisterControlBarClass()
{
    // Later bars take this short way out. The flag is set only after success, so a failed
    // registration is tried again by the next caller.
    if (g_bClassRegistered)
        return true;
    // CS_DBLCLKS is what makes Windows send the double-click messages that float or dock a bar.
    // The two redraw styles repaint the whole client area when its size changes.
    if (!ExtRegisterWndClass(kBarClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS))
        return false;
    g_bClassRegistered = true;
    return true;
}

// Makes the window with an empty rectangle and leaves its size to the later layout. The caption
// comes from the given name, else from the command with the bar's id, else from the string
// resource, and stays empty when none of them has a text.
bool CExtControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    if (!RegisterControlBarClass())
        return false;
    // Must be stored before the window is created: PreSubclassWindow reads it, and takes the bits
    // from the window's own style when it finds zero here.
    m_dwStyle = dwStyle & CBRS_ALL;

    CString strText;
    if (lpszWindowName != nullptr) {
        strText = lpszWindowName;
    } else if (nID != 0 && nID != UINT(-1)) {
        // The command's menu text in the parent's command profile, else the string resource.
        LPCTSTR strProfile = pParentWnd != nullptr
            ? g_CmdManager->ProfileNameForWindow(pParentWnd->GetSafeHwnd()) : nullptr;
        // A parent without a command profile leaves the profile name null, and the search is then
        // skipped in favour of the string resource.
        CExtCmdItem* pCmd = strProfile != nullptr ? g_CmdManager->FindCommand(strProfile, nID) : nullptr;
        if (pCmd != nullptr && !pCmd->m_sMenuText.IsEmpty()) {
            strText = pCmd->m_sMenuText;
            // The mark of the mnemonic makes no sense in a caption: "&Drawing" becomes "Drawing".
            strText.Remove('&');
        } else {
            // The scope ends right after the load, so the previous resource handle is back before
            // the window is created.
            CExtLocalResourceHelper rh;
            if (!g_ResourceManager->LoadStringDefault(strText, nID))
                strText.Empty();
        }
    }
    // A command string can hold several parts divided by line breaks; only the first one is the
    // name. "Drawing\nShow the bar" gives "Drawing", and a text without a break stays whole.
    const int nNewLine = strText.Find('\n');
    if (nNewLine >= 0)
        strText = strText.Left(nNewLine);

    const CRect rcEmpty(0, 0, 0, 0);
    // The mask 0xFFBF0000 drops the low 16 bits and 0x00400000, which are the bar styles kept in
    // m_dwStyle. As window styles they would mean something else: 0x00400000 is CBRS_GRIPPER for a
    // bar but WS_DLGFRAME for a window.
    if (!CWnd::CreateEx(0, kBarClassName, strText, (dwStyle & 0xFFBF0000) | WS_CLIPCHILDREN,
                        rcEmpty, pParentWnd, nID))
        return false;
    // Windows passes a mirrored layout on from parent to child at creation, so the extended style
    // can be set although Create passed 0 for it.
    RemoveRtlStyles();
    return true;
}

BOOL CExtControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!CControlBar::PreCreateWindow(cs))
        return FALSE;
    // Set after the base call, so that a class name chosen there does not win over the toolkit's
    // own.
    cs.lpszClass = kBarClassName;
    return TRUE;
}

// Takes the mirrored layout off the window, so that client x coordinates run from left to right
// for the painting and hit-testing. The style is written, and the frame recalculated, only when
// one of the two bits is set.
void CExtControlBar::RemoveRtlStyles()
{
    if (m_hWnd == nullptr)
        return;
    const DWORD dwRtl = WS_EX_LAYOUTRTL | WS_EX_RTLREADING;
    const DWORD dwEx = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE));
    if ((dwEx & dwRtl) != 0) {
        ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(dwEx & ~dwRtl));
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
}

// Runs for a window made by Create as well as for an existing window that is subclassed, so the
// set-up common to both belongs here.
void CExtControlBar::PreSubclassWindow()
{
    CControlBar::PreSubclassWindow();
    // WM_DESTROY sets this bit, which makes UpdateCmdUINow return at once. Clearing it lets an
    // object that gets a new window update its commands again.
    m_nBarFlags &= ~0x10;
    if (!IsStandalone()) {
        CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
        if (pParent != nullptr && !pParent->IsKindOf(RUNTIME_CLASS(CControlBar))
            && !pParent->IsFrameWnd()) {
            // Marks a bar whose parent is neither a frame nor another control bar, for example a
            // dialog. Only a parent with a permanent framework object is looked at.
            m_nBarFlags |= 0x04;
            // A bar made by Create keeps the bar style it was given (its window style no
            // longer carries those bits); a subclassed window brings its own.
            if (m_dwStyle == 0)
                m_dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)) & CBRS_ALL;
        }
    }
    if ((m_dwStyle & CBRS_TOOLTIPS) != 0)
        EnableToolTips(TRUE);
    RemoveRtlStyles();
    // The bar forwards its timers to the animation site itself (no hook).
    AnimationSiteInit(false);
}

// Animations are ended while the window still exists, because the bar's window is also the window
// of the animation site. A bar without a window counts as destroyed and gives TRUE.
BOOL CExtControlBar::DestroyWindow()
{
    AnimationSiteDone();
    if (m_hWnd == nullptr)
        return TRUE;
    return CControlBar::DestroyWindow();
}

void CExtControlBar::PostNcDestroy()
{
    // The base call is where an auto-deleting bar frees itself. With the flag set it is left out,
    // and the object outlives its window and stays with its owner.
    if (!m_bKeepOnNcDestroy)
        CControlBar::PostNcDestroy();
}

// Offers the message to the bar first and then, unless the bar is standalone, to its permanent
// parents from the inside out, so that the accelerators of a frame still work while the focus is
// inside a bar. The first one to handle it ends the walk.
BOOL CExtControlBar::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (!IsStandalone()) {
        for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h)) {
            CWnd* pWnd = CWnd::FromHandlePermanent(h);
            if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        }
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Docking place
UINT CExtControlBar::GetDockBarCtrlId() const
{
    // Prefers the dock bar the framework has recorded and falls back to the parent window. If
    // neither is a dock bar with a window, the method answers with the floating id, so "not docked
    // anywhere" and "floating" look the same to callers.
    CWnd* pDockBar = m_pDockBar;
    if (pDockBar == nullptr && GetSafeHwnd() != nullptr)
        pDockBar = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pDockBar != nullptr && pDockBar->IsKindOf(RUNTIME_CLASS(CDockBar))
        && pDockBar->GetSafeHwnd() != nullptr)
        return static_cast<UINT>(::GetDlgCtrlID(pDockBar->GetSafeHwnd()));
    return AFX_IDW_DOCKBAR_FLOAT;
}

// The ids of the four sides are consecutive, with top first and bottom last, so one range test
// covers left and right too. A bar without a dock site counts as docked at a side.
bool CExtControlBar::IsDockedAtSide() const
{
    if (m_pDockSite == nullptr)
        return true;
    const UINT nId = GetDockBarCtrlId();
    return nId >= AFX_IDW_DOCKBAR_TOP && nId <= AFX_IDW_DOCKBAR_BOTTOM;
}

bool CExtControlBar::IsDockedAtTop() const
{
    // Without a dock site the side is read from the bar style. 0x2800 is CBRS_ALIGN_TOP (0x2000)
    // with CBRS_BORDER_BOTTOM (0x0800), the pair in the table of sides, and one of the two bits is
    // enough. The three methods below do the same with the bits of their sides.
    return m_pDockSite != nullptr ? GetDockBarCtrlId() == AFX_IDW_DOCKBAR_TOP : (m_dwStyle & 0x2800) != 0;
}

bool CExtControlBar::IsDockedAtBottom() const
{
    return m_pDockSite != nullptr ? GetDockBarCtrlId() == AFX_IDW_DOCKBAR_BOTTOM : (m_dwStyle & 0x8200) != 0;
}

bool CExtControlBar::IsDockedAtLeft() const
{
    return m_pDockSite != nullptr ? GetDockBarCtrlId() == AFX_IDW_DOCKBAR_LEFT : (m_dwStyle & 0x1400) != 0;
}

bool CExtControlBar::IsDockedAtRight() const
{
    return m_pDockSite != nullptr ? GetDockBarCtrlId() == AFX_IDW_DOCKBAR_RIGHT : (m_dwStyle & 0x4100) != 0;
}

bool CExtControlBar::IsDockedHorizontally() const
{
    // 0xAA00 joins the top bits 0x2800 and the bottom bits 0x8200; its counterpart in
    // IsDockedVertically, 0x5500, joins left 0x1400 and right 0x4100.
    if (m_pDockSite == nullptr)
        return (m_dwStyle & 0xAA00) != 0;
    const UINT nId = GetDockBarCtrlId();
    return nId == AFX_IDW_DOCKBAR_TOP || nId == AFX_IDW_DOCKBAR_BOTTOM;
}

bool CExtControlBar::IsDockedVertically() const
{
    if (m_pDockSite == nullptr)
        return (m_dwStyle & 0x5500) != 0;
    const UINT nId = GetDockBarCtrlId();
    return nId == AFX_IDW_DOCKBAR_LEFT || nId == AFX_IDW_DOCKBAR_RIGHT;
}

bool CExtControlBar::IsFloating() const
{
    // IsDockedAtSide is true without a dock site, so a bar that no frame has taken in does not
    // count as floating.
    return !IsDockedAtSide() && HasWindow(this) && GetParentFrame() != nullptr;
}

bool CExtControlBar::PmIsDockedVertically() const
{
    return IsDockedVertically();
}

// Finds the frame the bar belongs to, docked or floating. Without a dock site it starts from the
// parent frame and steps over a mini frame to the frame behind it. The result can be null, which
// callers test.
CFrameWnd* CExtControlBar::GetDockingFrame() const
{
    if (m_pDockSite != nullptr)
        return m_pDockSite;
    if (m_hWnd == nullptr)
        return nullptr;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame != nullptr && pFrame->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
        pFrame = pFrame->GetParentFrame();
    return pFrame;
}

// A reset record: no key, no preferred place or lengths, and flag bit 0 set.
void CExtControlBar::ResetRowOrderRecord()
{
    if (CExtBarRowOrderRecord* pRecord = GetRowOrderRecord()) {
        *pRecord = CExtBarRowOrderRecord();
        pRecord->m_dwFlags = 0x01;
    }
}

void CExtControlBar::PromoteInRowOrder()
{
    CExtDockOuterBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockOuterBar, m_pDockBar);
    // Needs both a record for the bar and a toolkit dock bar as its host; in the framework's own
    // dock bar or in none the call does nothing.
    if (GetRowOrderRecord() != nullptr && pDockBar != nullptr)
        pDockBar->PromoteBarInRowOrder(this);
}

// ---------------------------------------------------------------------------------------
// Painting and metrics
void CExtControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr || m_hWnd == nullptr)
        return;
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Bit 0x10 marks a bar whose single child is its content; RepositionSingleChild tests the same
    // bit. When that child is visible and exactly as large as the client area, no background could
    // be seen and painting is skipped.
    if ((m_nTrackFlags & 0x10) != 0 && !IsFixedMode()) {
        HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
        if (hChild != nullptr && IsStyleVisible(hChild)) {
            CRect rcChild;
            ::GetWindowRect(hChild, &rcChild);
            ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rcChild.left));
            ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rcChild.right));
            if (rcChild == rcClient)
                return;   // the content covers the client area
        }
    }
    // An empty client area, or one wholly outside the clip region, would cost a memory bitmap for
    // nothing.
    if (rcClient.IsRectEmpty() || !::RectVisible(pDC->GetSafeHdc(), &rcClient))
        return;
    // Must come before the buffer is made, so that the background copied to the screen does not
    // cover the child windows.
    ExcludeChildWindowsFromClip(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    PaintClientArea(dc);
    g_PaintManagerHolder->PaintSessionHook(this, 0);
}

void CExtControlBar::PaintClientArea(CDC& dc)
{
    CRect rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    g_PaintManagerHolder->PaintControlBarClientArea(dc, rcClient, this, 0);
}

void CExtControlBar::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // The sizes of the new theme are read before the base class hears of the change. Without a
    // window there is nothing to measure; the metrics of the constructor stay.
    if (m_hWnd != nullptr)
        RunMetricQuery();
    CExtAnimationSite::OnPaintManagerChanged(pChanged);
}

void CExtControlBar::RunMetricQuery()
{
    // Someone who answers the query has set the metrics, and the theme is then not asked.
    if (SendCustomNcAreaQuery(0))
        return;
    // The theme may size the resize strips and the gripper; where it leaves them, the
    // system's frame widths (capped at 4) and the small caption height are used.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // A negative answer means that the theme has no opinion. Zero is a real size: -1 with a frame
    // width of 8 gives 4, while 0 stays 0 and removes the strip.
    auto themed = [](int nValue, int nDefault) { return nValue < 0 ? nDefault : nValue; };
    SetSeparatorWidth(themed(pPM != nullptr ? pPM->GetBarSeparatorWidth(this, 0) : -1,
                             std::min(::GetSystemMetrics(SM_CXFRAME), 4)));
    SetSeparatorHeight(themed(pPM != nullptr ? pPM->GetBarSeparatorHeight(this, 0) : -1,
                              std::min(::GetSystemMetrics(SM_CYFRAME), 4)));
    // The gripper sizes are renewed only for a resizable bar with the gripper style; other bars
    // keep the values they have.
    if ((m_dwStyle & CBRS_GRIPPER) != 0 && !IsFixedMode()) {
        const int nCaption = ::GetSystemMetrics(SM_CYSMCAPTION) + 1;
        SetGripperWidth(themed(pPM != nullptr ? pPM->GetBarGripperWidth(this, 0) : -1, nCaption));
        SetGripperHeight(themed(pPM != nullptr ? pPM->GetBarGripperHeight(this, 0) : -1, nCaption));
    }
}

// ---------------------------------------------------------------------------------------
// Visibility
void CExtControlBar::DelayShow(BOOL bShow)
{
    // Bit 0x01 says that a state was recorded and bit 0x02 that it is "shown", so 0x03 means show
    // and 0x01 hide. The row container gets the same value. BroadcastLayoutEvent writes the same
    // code.
    m_nDelayShowFlags = static_cast<BYTE>(0x01 | (bShow ? 0x02 : 0));
    if (CExtControlBar* pRow = GetRowContainer())
        pRow->m_nDelayShowFlags = m_nDelayShowFlags;
    const bool bVisible = IsStyleVisible(m_hWnd);
    // The framework's own way is enough unless a resizable floating bar is hidden at this moment,
    // because then its mini frame has to be dealt with as well.
    if (!IsFloating() || bVisible || IsFixedMode()) {
        // An auto-hidden bar lives in its strip, so a request to show it must not bring up its
        // docked window.
        if (AutoHideModeGet() && bShow)
            bShow = FALSE;
        CControlBar::DelayShow(bShow);
        return;
    }
    CMiniDockFrameWnd* pMini = MiniFrameOf(this);
    if (pMini == nullptr) {
        CControlBar::DelayShow(bShow);
        return;
    }
    // This style makes the mini frame take its size from the bars in it.
    pMini->ModifyStyle(0, FWS_SNAPTOBARS);
    if (bShow && HasWindow(m_pDockBar)) {
        CControlBar::DelayShow(TRUE);
        // The dock bar may sit inside another toolkit bar instead of directly in the mini frame.
        // Then the request goes up to that bar, which comes through here again for its own host;
        // otherwise the mini frame is laid out and shown without being activated.
        CExtControlBar* pParentBar = DYNAMIC_DOWNCAST(
            CExtControlBar, CWnd::FromHandlePermanent(::GetParent(m_pDockBar->GetSafeHwnd())));
        if (pParentBar != nullptr) {
            pParentBar->DelayShow(TRUE);
        } else {
            pMini->RecalcLayout();
            ::ShowWindow(pMini->GetSafeHwnd(), SW_SHOWNA);
        }
        return;
    }
    CControlBar::DelayShow(bShow);
}

LRESULT CExtControlBar::OnIdleUpdate(WPARAM wParam)
{
    // While a bar is dragged or the bar states are being loaded or saved, placement is in flux, so
    // pending shows and command updates wait for a later idle.
    if (GetDraggedBar() != nullptr || IsFrameInBarStateSerialization(GetDockingFrame()))
        return 0;
    // Carries out what DelayShow left behind. The two bits are cleared before SetWindowPos,
    // because that call sends messages back to this bar, which must not find the request still
    // pending.
    if ((m_nStateFlags & (delayHide | delayShow)) != 0) {
        const bool bShow = (m_nStateFlags & delayShow) != 0;
        m_nStateFlags &= ~(delayHide | delayShow);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW) | SWP_NOSIZE | SWP_NOMOVE
                           | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // A hidden bar, or one in a hidden dock bar, needs no command update. Bit 0x04 of the flash
    // flags overrides this, and OnUpdateCmdUI makes the same exception.
    if ((m_nFlashFlags & 0x04) == 0) {
        if (!IsStyleVisible(m_hWnd))
            return 0;
        if (m_pDockBar != nullptr && m_pDockBar->GetSafeHwnd() != nullptr
            && !IsStyleVisible(m_pDockBar->GetSafeHwnd()))
            return 0;
    }
    CWnd* pOwner = GetOwner();
    if (pOwner == nullptr)
        pOwner = CWnd::FromHandle(::GetParent(m_hWnd));
    // Commands are updated against the owner if that is a frame, else against the parent frame of
    // the bar.
    CFrameWnd* pTarget = (pOwner != nullptr && pOwner->IsFrameWnd())
        ? static_cast<CFrameWnd*>(pOwner) : GetParentFrame();
    OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
    return 0;
}

void CExtControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler)
{
    (void)pTarget;
    (void)bDisableIfNoHandler;
    // The low three track bits mean that a mouse action is under way; changing the hot mark or
    // releasing the capture now would break it off.
    if (IsStandalone() || (m_nTrackFlags & 0x07) != 0 || GetDraggedBar() != nullptr)
        return;
    if (!IsStyleVisible(m_hWnd) && (m_nFlashFlags & 0x04) == 0)
        return;
    const BYTE nOld = m_nNcFlags;
    // A non-client button under the cursor keeps the bar's hot mark; a press on one keeps
    // it (and the capture) until its release, which then clicks only on a button. Elsewhere
    // the mark goes, and the capture taken for it once the left button is up.
    CPoint ptCursor;
    // If the cursor position cannot be read, the answer is treated like a point on no button.
    const UINT nHit = ::GetCursorPos(&ptCursor) ? HitTestNcButtons(ptCursor) : UINT(HTCLIENT);
    const bool bHeld = ExtIsMouseButtonHeld(VK_LBUTTON);
    const bool bPressOnButton = (nOld & 0x04) != 0 && ::GetCapture() == m_hWnd && bHeld;
    if (nHit != HTCLIENT || bPressOnButton) {
        m_nNcFlags |= 0x04;
    } else {
        m_nNcFlags &= ~0x04;
        if (::GetCapture() == m_hWnd && !bHeld && (nOld & 0x04) != 0)
            ::ReleaseCapture();
    }
    HWND hFocus = ::GetFocus();
    if (hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus)))
        m_nNcFlags |= 0x01;
    else
        m_nNcFlags &= ~0x01;
    // Idle comes often, so the frames are repainted only when the focus bit 0x01 or the hot bit
    // 0x04 has changed. Old 0x04 and new 0x05 differ by 0x01 and repaint; old and new 0x05 give 0.
    // The parent and the mini frame follow because their frames can show the same state.
    if (((nOld ^ m_nNcFlags) & 0x05) != 0) {
        ::SendMessageA(m_hWnd, WM_NCPAINT, 0, 0);
        HWND hParent = ::GetParent(m_hWnd);
        if (hParent != nullptr)
            ::SendMessageA(hParent, WM_NCPAINT, 0, 0);
        CMiniDockFrameWnd* pMini = MiniFrameOf(this);
        if (pMini != nullptr && IsStyleVisible(pMini->GetSafeHwnd()))
            ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    }
}

// Updates the bar at once instead of at idle time. Bit 0x10 stops a nested call, which returns
// true without doing anything, and holds off updates for a window being destroyed. False means
// that there is no window.
bool CExtControlBar::UpdateCmdUINow(bool bDisableIfNoHandler)
{
    if ((m_nBarFlags & 0x10) != 0)
        return true;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    m_nBarFlags |= 0x10;
    OnUpdateCmdUI(IsStandalone() ? nullptr : GetDockingFrame(), bDisableIfNoHandler ? TRUE : FALSE);
    m_nBarFlags &= ~0x10;
    return true;
}

void CExtControlBar::ShowViaFrame(bool bShow, bool bDelay, bool bActiveTabOnly)
{
    (void)bActiveTabOnly;
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr)
        pFrame->ShowControlBar(this, bShow ? TRUE : FALSE, bDelay ? TRUE : FALSE);
}

// Shows the bar wherever it currently lives, or hides it. The branches go from the simplest case
// to the floating one: fixed bar, visible bar to be hidden, auto-hidden bar, hidden bar, page of a
// tab container, and last a plain docked or floating bar that is brought forward.
void CExtControlBar::ShowOrToggle(bool bToggle)
{
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr || m_hWnd == nullptr)
        return;
    const bool bVisible = IsStyleVisible(m_hWnd);
    // A fixed bar flips its visibility whatever bToggle says; the parameter matters only for
    // resizable bars.
    if (DocksAsFixedBar()) {
        pFrame->ShowControlBar(this, bVisible ? FALSE : TRUE, FALSE);
        return;
    }
    if (bVisible && bToggle) {
        pFrame->ShowControlBar(this, FALSE, FALSE);
        return;
    }
    if (AutoHideModeGet()) {
        // Slid out of its strip, like a click on its tab, unless it is out already.
        CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(this);
        if (pSlider != nullptr && pSlider->IsOut() && pSlider->GetBarShown() == this
            && ::IsWindowVisible(pSlider->GetSafeHwnd()))
            return;
        // The index stays -1 if no strip holds the bar, and then there is no tab to select.
        int nIndex = -1;
        CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindAutoHideArea(this, &nIndex);
        if (pArea == nullptr || nIndex < 0)
            return;
        pSlider = pArea->GetAutoHideSlider();
        // Selecting the tab may already slide the bar out, so the state of the slider is tested
        // again below before it is told to.
        if (pArea->SelectionGet() != nIndex)
            pArea->SelectionSet(nIndex, true, true);
        if (pSlider == nullptr || pSlider->GetSafeHwnd() == nullptr)
            return;
        if (!(pSlider->IsOut() && pSlider->GetBarShown() == this))
            pSlider->AutoHideSlideShow(this, true);
        // The focus goes to the slider and not to the bar, because the content of the bar is in
        // the slider while it is out.
        if (QueryFocusChangeAllowed(pSlider))
            ::SetFocus(pSlider->GetSafeHwnd());
        return;
    }
    // Taken before the bar is shown, and used again at the end to raise the mini frame.
    CMiniDockFrameWnd* pMini = MiniFrameOf(this);
    if (!bVisible) {
        SetRowMinimized(true);
        pFrame->ShowControlBar(this, TRUE, FALSE);
        if (pMini != nullptr) {
            OnBarHidden();
            pMini->RecalcLayout();
        }
    }
    if (CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, GetTabContainer())) {
        // The container keeps the size it has now wherever it goes next, and brings this
        // bar's page to the front.
        CRect rcTabs;
        ::GetWindowRect(pTabs->GetSafeHwnd(), &rcTabs);
        // An empty rectangle would wipe out the remembered sizes, so it is ignored.
        if (!rcTabs.IsRectEmpty())
            pTabs->m_sizeDockedH = pTabs->m_sizeDockedV = pTabs->m_sizeFloated = rcTabs.Size();
        if (CExtDynTabWnd* pStrip = pTabs->GetTabWnd()) {
            const int nIndex = pStrip->FindBarTab(this);
            if (nIndex >= 0 && pStrip->SelectionGet() != nIndex)
                pStrip->SelectionSet(nIndex, true, true);
        }
        pTabs->SetRowMinimized(true);
        pFrame->DelayRecalcLayout();
        if (QueryFocusChangeAllowed(this))
            ::SetFocus(m_hWnd);
        return;
    }
    pFrame->DelayRecalcLayout();
    if (pMini != nullptr) {
        ::BringWindowToTop(pMini->GetSafeHwnd());
        // The dock bar and the bar are both stretched over the client area of the mini frame, the
        // outer one first, so that a lone resizable bar fills its floating window.
        if (IsFloating() && !IsFixedMode() && HasWindow(m_pDockBar)) {
            CRect rc;
            ::GetClientRect(pMini->GetSafeHwnd(), &rc);
            ::MoveWindow(m_pDockBar->GetSafeHwnd(), rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
            ::MoveWindow(m_hWnd, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
        }
    }
    if (QueryFocusChangeAllowed(this))
        ::SetFocus(m_hWnd);
}

void CExtControlBar::UpdateToggleCmdUI(CCmdUI* pCmdUI, bool bForce)
{
    if (pCmdUI == nullptr)
        return;
    // The item is greyed when the bar may not be closed. A check mark is set for a fixed bar; for
    // a resizable bar only if the caller forces it, since for that one the command can bring it to
    // the front as well as hide it.
    pCmdUI->Enable(CanCloseBar() ? TRUE : FALSE);
    if (DocksAsFixedBar() || bForce)
        pCmdUI->SetCheck(IsStyleVisible(m_hWnd) ? 1 : 0);
}

// Command handler for the menu items that carry a bar's own id. True means that a bar with this id
// was found, not that it is visible now. A bar of the framework that is no toolkit bar is simply
// flipped.
bool CExtControlBar::OnBarCheckCommand(CFrameWnd* pFrame, UINT nID, bool bToggle)
{
    if (pFrame == nullptr)
        return false;
    CControlBar* pBar = pFrame->GetControlBar(nID);
    if (pBar == nullptr)
        return false;
    if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar))
        pExt->ShowOrToggle(bToggle);
    else
        pFrame->ShowControlBar(pBar, IsStyleVisible(pBar->GetSafeHwnd()) ? FALSE : TRUE, FALSE);
    return true;
}

bool CExtControlBar::MakeVisible()
{
    if (IsStandalone())
        return IsStyleVisible(m_hWnd);
    // A visible bar with a hide still pending is about to vanish, so it does not count as done.
    if (IsVisible() && (m_nStateFlags & delayHide) == 0)
        return true;
    if ((m_nStateFlags & tempHide) != 0)
        return false;
    if ((m_dwStyle & CBRS_HIDE_INPLACE) != 0 && IsInPlaceOleItemActive())
        return false;
    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame == nullptr || m_hWnd == nullptr)
        return false;
    OnBarCheckCommand(pFrame, static_cast<UINT>(::GetDlgCtrlID(m_hWnd)), false);
    // Pending messages first (no idle processing), so the bar is laid out and shown.
    PumpPendingMessages();
    // Pumping messages can run code that closes the bar, so the window and its visibility are
    // checked afresh instead of assumed.
    return HasWindow(this) && IsVisible();
}

// The content window: the bar's first child, or, while an auto-hidden bar's content is out
// in its slider, the slider's first child. Row containers hold bars, not content.
static HWND ContentWindowOf(CExtControlBar* pBar)
{
    if (pBar->GetSafeHwnd() == nullptr || pBar->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
        return nullptr;
    HWND hChild = ::GetWindow(pBar->GetSafeHwnd(), GW_CHILD);
    // While the content is out, the bar itself has no child. Without this step DisableContent and
    // EnableContent would miss the content just when the user can see it.
    if (hChild == nullptr && pBar->AutoHideModeGet())
        if (CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(pBar))
            if (pSlider->GetSafeHwnd() != nullptr)
                hChild = ::GetWindow(pSlider->GetSafeHwnd(), GW_CHILD);
    return hChild;
}

void CExtControlBar::DisableContent()
{
    if (HWND hChild = ContentWindowOf(this))
        ::EnableWindow(hChild, FALSE);
}

void CExtControlBar::EnableContent()
{
    if (HWND hChild = ContentWindowOf(this))
        ::EnableWindow(hChild, TRUE);
}

// Fits the single content window into the client area of cx by cy. Bars without bit 0x10, or
// without a child yet, are left alone, so this can be called on any size change.
void CExtControlBar::RepositionSingleChild(int cx, int cy, bool bRepaint)
{
    if ((m_nTrackFlags & 0x10) == 0 || m_hWnd == nullptr)
        return;
    HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hChild == nullptr)
        return;
    CRect rc = SingleChildRect(m_hWnd, cx, cy);
    // In a mini frame one pixel is left free on each side: a rectangle of (0, 0, 200, 100) becomes
    // (1, 1, 199, 99).
    if (IsFloating() && MiniFrameOf(this) != nullptr)
        rc.DeflateRect(1, 1);
    CRect rcChild;
    ::GetWindowRect(hChild, &rcChild);
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rcChild.left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&rcChild.right));
    // The child is moved only when its place differs, which spares it needless size messages and
    // repaints.
    if (rcChild != rc)
        ::MoveWindow(hChild, rc.left, rc.top, rc.Width(), rc.Height(), bRepaint ? TRUE : FALSE);
}

void CExtControlBar::RecalcFrameLayoutDelayed()
{
    // Bit 0x08 says that the bar takes part in the layout of a frame; WM_SIZEPARENT is answered
    // under the same bit.
    if ((m_nBarFlags & 0x08) == 0 || IsStandalone() || m_hWnd == nullptr)
        return;
    CFrameWnd* pFrame = GetParentFrame();
    if (!HasWindow(pFrame) || IsFrameInBarStateSerialization(GetDockingFrame()))
        return;
    CWnd* pTop = GetTopLevelParent();
    // A minimized window has no useful client area, and laying out against it would squeeze the
    // bars.
    if (pTop != nullptr && ::IsIconic(pTop->GetSafeHwnd()))
        return;
    CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pFrame);
    // A visible mini frame with a fixed bar is laid out at once; in the other cases the frame is
    // asked for a delayed layout, which can join several requests.
    if (pMini != nullptr && IsFixedMode() && IsStyleVisible(pMini->GetSafeHwnd())) {
        pMini->RecalcLayout();
        return;
    }
    pFrame->DelayRecalcLayout();
}

void CExtControlBar::RecalcNcFrame()
{
    if (IsStyleVisible(m_hWnd))
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CExtControlBar::OnBarLayoutEvent(CExtControlBar* pSource, int nEvent, bool bStart, bool bFinal)
{
    (void)pSource;
    // Remembers the outermost event. If event 3 starts, then event 5 arrives with start and final
    // both set, 5 matches nothing and 3 stays; the final call of 3 sets it back to 0. An event
    // that starts inside another one is therefore not recorded.
    if (bStart && !bFinal) {
        if (m_nLayoutEvent == 0)
            m_nLayoutEvent = nEvent;
    } else if (bFinal && m_nLayoutEvent == nEvent) {
        m_nLayoutEvent = 0;
    }
}

void CExtControlBar::BroadcastLayoutEvent(int nEvent, bool bStart, bool bFinal)
{
    m_nDelayShowFlags = static_cast<BYTE>(0x01 | (IsVisible() ? 0x02 : 0));
    if (CExtControlBar* pRow = GetRowContainer())
        pRow->m_nDelayShowFlags = m_nDelayShowFlags;
    CFrameWnd* pFrame = GetDockingFrame();
    // Handlers may create or destroy bars, which would upset a loop over the global list itself,
    // so the loop runs over a copy.
    const std::vector<CExtControlBar*> arr = g_arrAllBars;
    for (CExtControlBar* pBar : arr) {
        // The copy may hold a bar destroyed by an earlier handler. The pointer is looked up in the
        // live list before it is used.
        if (std::find(g_arrAllBars.begin(), g_arrAllBars.end(), pBar) == g_arrAllBars.end())
            continue;
        // Only bars of the same docking frame are told, and the sending bar is one of them.
        if (pBar->GetDockingFrame() == pFrame)
            pBar->OnBarLayoutEvent(this, nEvent, bStart, bFinal);
    }
}

// ---------------------------------------------------------------------------------------
// Focus, activation, print preview
bool CExtControlBar::QueryFocusChangeAllowed(CWnd* pWndFocus) const
{
    // Fixed bars, such as tool bars, do not take the focus, so the question is not even sent.
    if (IsFixedMode())
        return false;
    // The question goes to the docking frame, or to the parent when the bar has no dock site.
    HWND hTarget = HasWindow(m_pDockSite) ? m_pDockSite->GetSafeHwnd()
                                          : (m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr);
    QUERY_FOCUS_CHANGING_DATA data;
    data.m_pBar = const_cast<CExtControlBar*>(this);
    data.m_pWndFocus = pWndFocus;
    // The data lives on the stack, so the message has to be sent and not posted. The receiver
    // answers through m_bAllow; with no window to ask, the starting value of the structure
    // decides.
    if (hTarget != nullptr)
        ::SendMessageA(hTarget, g_nMsgQueryFocusChangingEnabled, reinterpret_cast<WPARAM>(&data), 0);
    return data.m_bAllow != 0;
}

bool CExtControlBar::IsInActiveWindowChain() const
{
    if (!HasWindow(this))
        return false;
    HWND hActive = ::GetActiveWindow();
    if (hActive == nullptr)
        return false;
    // For a popup window GetParent gives the owner, so the walk goes on from a floating mini frame
    // to the main window, and a floating bar counts as part of an active main window.
    for (HWND h = m_hWnd; h != nullptr; h = ::GetParent(h))
        if (h == hActive)
            return true;
    return false;
}

// Brings the window behind the bar to the front when the bar is clicked: the parent for a
// standalone bar, else the docking frame. An MDI child is activated through its MDI frame, since
// setting the focus alone is not the way to switch children.
void CExtControlBar::ActivateOnClick()
{
    CWnd* pTarget = IsStandalone() ? CWnd::FromHandle(::GetParent(m_hWnd))
                                   : static_cast<CWnd*>(GetDockingFrame());
    if (!HasWindow(pTarget))
        return;
    if (CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pTarget)) {
        CMDIFrameWnd* pMdi = DYNAMIC_DOWNCAST(CMDIFrameWnd, pChild->GetParentFrame());
        if (pMdi != nullptr) {
            if (pMdi->MDIGetActive() != pChild)
                pMdi->MDIActivate(pChild);
            return;
        }
    }
    HWND hFocus = ::GetFocus();
    const HWND hTarget = pTarget->GetSafeHwnd();
    // If the focus is already inside the target, moving it to the frame would take it away from
    // the control the user is working in.
    if (hFocus != nullptr && (hFocus == hTarget || ::IsChild(hTarget, hFocus)))
        return;
    if (IsInActiveWindowChain())
        return;
    if (QueryFocusChangeAllowed(pTarget))
        ::SetFocus(hTarget);
}

// Null until the code that provides customize sites puts its function here. The lookups below then
// find no site, and no window counts as being customized.
PFN_EXT_FIND_CUSTOMIZE_SITE g_pfnExtFindCustomizeSite = nullptr;

CExtCustomizeSite* ExtFindCustomizeSite(HWND hWnd)
{
    if (g_pfnExtFindCustomizeSite == nullptr || hWnd == nullptr)
        return nullptr;
    return g_pfnExtFindCustomizeSite(hWnd);
}

bool ExtIsCustomizingWindow(HWND hWnd)
{
    CExtCustomizeSite* pSite = ExtFindCustomizeSite(hWnd);
    return pSite != nullptr && pSite->IsCustomizeMode();
}

bool CExtControlBar::IsCustomizeMode() const
{
    // The site a bar was given, else the one serving its window.
    if (m_pCustomizeSite != nullptr)
        return m_pCustomizeSite->IsCustomizeMode();
    return ExtIsCustomizingWindow(m_hWnd);
}

// Recognizes the preview by the active view of the frame. A frame without a window or without an
// active view is not in preview.
bool CExtControlBar::IsPrintPreviewActive(CFrameWnd* pFrame)
{
    if (!HasWindow(pFrame))
        return false;
    CView* pView = pFrame->GetActiveView();
    return pView != nullptr && pView->IsKindOf(RUNTIME_CLASS(CPreviewView));
}

bool CExtControlBar::IsInPrintPreview() const
{
    if (m_pDockSite == nullptr || IsStandalone())
        return false;
    return IsPrintPreviewActive(m_pDockSite);
}

bool CExtControlBar::IsInPlaceOleItemActive() const
{
    // The framework's documents host no OLE items, so none can be in-place active.
    return false;
}

// ---------------------------------------------------------------------------------------
// Floating
void CExtControlBar::ToggleFloatingState()
{
    // For a fixed bar the dock context does the switch in both directions. For a resizable bar the
    // code further down only floats it, at m_ptFloatPos, and leaves a bar that is already in a
    // mini frame alone.
    if (DocksAsFixedBar()) {
        if (m_pDockContext != nullptr)
            m_pDockContext->ToggleDocking();
        if (CFrameWnd* pFrame = GetDockingFrame())
            pFrame->DelayRecalcLayout();
        if (m_hWnd != nullptr)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    if (GetDockBarCtrlId() != AFX_IDW_DOCKBAR_FLOAT && MiniFrameOf(this) == nullptr)
        FloatBar(m_ptFloatPos.x, m_ptFloatPos.y, CBRS_ALIGN_TOP);
}

// A new name shows where the bar is shown by it: the tab of an auto-hidden bar and the
// caption of its slider, the tab of a page (and the container's caption while the page is
// the selected one), else the bar's own caption.
namespace {

void OnBarTextChanged(CExtControlBar* pBar, LPCSTR strText)
{
    // The auto-hidden case returns early because the bar's own caption is not on show then; its
    // name appears on the tab and on the slider.
    if (pBar->AutoHideModeGet()) {
        if (CExtDynAutoHideArea* pArea = CExtDynAutoHideArea::FindAutoHideArea(pBar))
            pArea->UpdateTabWnd(true);
        CExtDynAutoHideSlider* pSlider = CExtDynAutoHideArea::SliderOfBar(pBar);
        if (pSlider != nullptr && pSlider->GetBarShown() == pBar && ::IsWindowVisible(pSlider->GetSafeHwnd()))
            ::SendMessageA(pSlider->GetSafeHwnd(), WM_NCPAINT, 0, 0);
        return;
    }
    CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar->GetTabContainer());
    // For a hidden page this branch is skipped, and only the frame recalculation at the end is
    // reached, which does nothing for a hidden bar.
    if (pTabs != nullptr && IsStyleVisible(pBar->GetSafeHwnd())) {
        if (CExtDynTabWnd* pStrip = pTabs->GetTabWnd())
            if (HasWindow(pStrip))
                pStrip->UpdateTabWnd(true);
        if (CFrameWnd* pFrame = pBar->GetParentFrame()) {
            // The delayed layout is done at idle time. The empty message wakes the message loop,
            // so that the idle step comes even when the user does nothing.
            pFrame->DelayRecalcLayout();
            ::PostMessageA(pFrame->GetSafeHwnd(), WM_NULL, 0, 0);
        }
        if (pTabs->GetSelectedBar() == pBar)
            ::SetWindowTextA(pTabs->GetSafeHwnd(), strText != nullptr ? strText : "");
        return;
    }
    pBar->RecalcNcFrame();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Window procedure
LRESULT CExtControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // A case that returns has dealt with the message; one that breaks hands it on to CControlBar
    // at the end. Some cases call the base in the middle, because their own work needs the state
    // after it.
    switch (nMsg) {
    case WM_CREATE:
        if (!IsStandalone() && !IsFixedMode()) {
            CFrameWnd* pFrame = nullptr;
            // Looks for the nearest frame among the permanent parents. If that is a mini frame,
            // the frame behind it is taken, since the dock bars belong to the main frame.
            for (HWND h = ::GetParent(m_hWnd); h != nullptr && pFrame == nullptr; h = ::GetParent(h)) {
                CWnd* pWnd = CWnd::FromHandlePermanent(h);
                if (pWnd != nullptr && pWnd->IsFrameWnd())
                    pFrame = static_cast<CFrameWnd*>(pWnd);
            }
            if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pFrame))
                pFrame = pMini->GetParentFrame();
            if (pFrame != nullptr)
                FrameEnableDocking(pFrame, CBRS_ALIGN_ANY, true);
        }
        break;
    case WM_DESTROY:
        RemoveClients(0, -1, false);
        m_nBarFlags |= 0x10;
        break;
    case WM_NCDESTROY:
        RemoveClients(0, -1, false);
        m_pDockBar = nullptr;
        // The context is freed and its pointer cleared before the base sees the message, because
        // the base can end in PostNcDestroy, where the bar may delete itself.
        delete m_pDockContext;
        m_pDockContext = nullptr;
        m_nBarFlags |= 0x10;
        DeleteNcButtons();
        break;
    case WM_CLOSE:
        m_nBarFlags |= 0x10;
        // The message stops here and does not reach the default handling, which would destroy the
        // window; bars are closed by hiding them through the frame.
        return 0;
    case WM_ERASEBKGND:
        // Without bit 0x02 the background is reported as erased without being touched, which
        // avoids flicker because DoPaint fills it in memory.
        if ((m_nBarFlags & 0x02) == 0)
            return 1;
        ExcludeChildWindowsFromClip(reinterpret_cast<HDC>(wParam), m_hWnd);
        return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
    case WM_WINDOWPOSCHANGING: {
        m_nBarFlags |= 0x80;
        WINDOWPOS* pPos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Makes Windows ask for the client area again even if the size stays the same, because the
        // room for the gripper and the borders can change with the docking place.
        if (pPos != nullptr && ((m_pDockBar != nullptr && IsDockedAtSide()) || IsStandalone()))
            pPos->flags |= SWP_FRAMECHANGED;
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        const LRESULT lResult = CControlBar::WindowProc(nMsg, wParam, lParam);
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(lParam);
        // The frame hides bars by placement, without WM_SHOWWINDOW: the tip of a caption
        // button must not outlive its bar.
        if (pPos != nullptr && (pPos->flags & SWP_HIDEWINDOW) != 0)
            HideNcTipShownFor(this);
        // A page shown or hidden shows or hides its tab.
        if (pPos != nullptr && (pPos->flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) != 0)
            if (CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, GetTabContainer()))
                pTabs->SyncBarTab(this);
        if ((m_pDockBar != nullptr && IsDockedAtSide()) || IsStandalone()) {
            // OnBarHidden is called for any change of position of a docked resizable bar, not just
            // when it is hidden.
            if (!IsFixedMode())
                OnBarHidden();
            // A page has no caption of its own to paint, so the repaint goes to its tab container.
            // It is posted, so it comes after the current round of moves.
            CExtControlBar* pTarget = GetTabContainer() != nullptr ? GetTabContainer() : this;
            pTarget->m_nBarFlags |= 0x80;
            ::PostMessageA(pTarget->m_hWnd, WM_NCPAINT, 0, 0);
            // RecalcNcFrame calls SetWindowPos with the frame flag and so leads back into this
            // case. The flag is set on that second pass, which ends the recursion.
            if (pPos != nullptr && (pPos->flags & SWP_FRAMECHANGED) == 0)
                RecalcNcFrame();
        }
        OnBarLayoutEvent(this, 5, true, true);
        return lResult;
    }
    case WM_SIZE:
        m_nBarFlags |= 0x80;
        OnBarLayoutEvent(this, 5, true, true);
        // Bit 0x20 holds back both the base handling and the fitting of the content while it is
        // set.
        if ((m_nTrackFlags & 0x20) != 0)
            return 0;
        CControlBar::WindowProc(nMsg, wParam, lParam);
        RepositionSingleChild(LOWORD(lParam), HIWORD(lParam), true);
        if (CMiniDockFrameWnd* pMini = MiniFrameOf(this))
            ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
        return 0;
    case WM_SHOWWINDOW: {
        m_nBarFlags |= 0x80;
        OnBarLayoutEvent(this, 5, true, true);
        const LRESULT lResult = CControlBar::WindowProc(nMsg, wParam, lParam);
        HideNcTipShownFor(this);
        if (wParam == 0)
            OnBarHidden();
        return lResult;
    }
    case WM_SETFOCUS: {
        const LRESULT lResult = CControlBar::WindowProc(nMsg, wParam, lParam);
        // A bar squeezed to its minimum is enlarged first, since the focus would otherwise go to
        // content that cannot be seen.
        if (!IsFixedMode() && IsAtMinimumLength())
            MaximizeInRow();
        if (!IsFixedMode()) {
            // The bar passes the focus on to its first child, so that the keys reach the content.
            // QueryFocusChangeAllowed lets the program veto this.
            HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
            if (hChild != nullptr && QueryFocusChangeAllowed(CWnd::FromHandle(hChild)))
                ::SetFocus(hChild);
        }
        return lResult;
    }
    case WM_SETTEXT: {
        m_nBarFlags |= 0x80;
        const LRESULT lResult = CControlBar::WindowProc(nMsg, wParam, lParam);
        CMiniDockFrameWnd* pMini = MiniFrameOf(this);
        // The title of a floating window is that of its bar, so the new text is copied to the mini
        // frame, which is then laid out and repainted.
        if (pMini != nullptr && IsFloating()) {
            ::SetWindowTextA(pMini->GetSafeHwnd(), reinterpret_cast<LPCSTR>(lParam));
            pMini->DelayRecalcLayout();
            ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
        }
        // Row containers are left out, because their name is not shown to the user on a tab.
        if (!IsFixedMode() && !IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
            OnBarTextChanged(this, reinterpret_cast<LPCSTR>(lParam));
        return lResult;
    }
    case WM_TIMER:
        if (wParam == m_nFlashTimerId) {
            OnFlashCaptionTimer();
            return 0;
        }
        if (wParam == kRedrawTimerId) {
            ::RedrawWindow(m_hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW
                               | RDW_ERASENOW | RDW_FRAME);
            ::KillTimer(m_hWnd, kRedrawTimerId);
            return 0;
        }
        // The animation site was set up without its own hook in PreSubclassWindow, so its timers
        // have to be forwarded here or animations would stand still.
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE: {
        // The order matters: the base and the command manager take in the new settings, then the
        // bar's metrics are read, and the layout that uses them comes last.
        const LRESULT lResult = CControlBar::WindowProc(nMsg, wParam, lParam);
        if (nMsg == WM_SETTINGCHANGE)
            g_CmdManager.OnSettingChange(g_PaintManagerHolder.GetCurrentPaintManager(), this,
                                         static_cast<UINT>(wParam), reinterpret_cast<LPCTSTR>(lParam));
        else
            g_CmdManager.OnSysColorChange(g_PaintManagerHolder.GetCurrentPaintManager(), this);
        RunMetricQuery();
        RecalcFrameLayoutDelayed();
        return lResult;
    }
    // Something else has taken over the input, so each action under way is ended with true, for
    // cancelled; a normal release of the button passes false.
    case WM_CANCELMODE:
        if ((m_nTrackFlags & 0x04) != 0)
            EndDrag(true);
        EndRowResizing(true);
        EndBarResizing(true);
        m_nTrackFlags &= ~0x07;
        if ((m_nNcFlags & 0x04) != 0) {
            // The hot mark is cleared before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED straight back to this window.
            m_nNcFlags &= ~0x04;
            ::PostMessageA(m_hWnd, WM_NCPAINT, 0, 0);
            if (::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        break;
    case WM_CAPTURECHANGED:
        // A change that leaves the capture with this window is no loss and must not end the
        // resizing.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) {
            EndRowResizing(true);
            EndBarResizing(true);
        }
        break;
    case WM_MOUSEMOVE:
        // The casts to short keep the sign. With the mouse captured the cursor can be left of or
        // above the bar: a low word of 0xFFF6 means -10 and would read as 65526 without the cast.
        if (OnTrackingMouseMove(static_cast<UINT>(wParam), static_cast<short>(LOWORD(lParam)),
                                static_cast<short>(HIWORD(lParam))))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if (OnLButtonDownBar(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))))
            return 0;
        break;
    // The tests go from the strongest action to the weakest: a drag, a resize, other tracking, and
    // last a press on a caption button. The first one under way consumes the release.
    case WM_LBUTTONUP: {
        if ((m_nTrackFlags & 0x04) != 0) {
            // A fixed bar is placed while it is dragged, not at the drop: a move that had not
            // been taken in when the button came up would leave it short of where it was let go.
            if (IsFixedMode()) {
                CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
                const HWND hWnd = m_hWnd;
                ::ClientToScreen(hWnd, &pt);
                // DragStep may destroy the window, so the handle was copied before and is tested
                // afterwards, without touching the object.
                DragStep(pt, (::GetKeyState(VK_CONTROL) & 0x8000) != 0);
                if (!::IsWindow(hWnd))
                    return 0;
            }
            EndDrag(false);
            return 0;
        }
        if (IsRowResizing() || IsBarResizing()) {
            EndRowResizing(false);
            EndBarResizing(false);
            return 0;
        }
        if ((m_nTrackFlags & 0x07) != 0) {
            m_nTrackFlags &= ~0x07;
            return 0;
        }
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        ::ClientToScreen(m_hWnd, &pt);
        // A press on a caption button takes the capture, so its release arrives here as a client
        // message. The buttons are tested in screen coordinates, hence the conversion.
        if (OnNcButtonsLButtonUp(pt))
            return 0;
        break;
    }
    case WM_NCCALCSIZE:
        // If wParam is zero, lParam points to a single rectangle, else to a structure that begins
        // with one, so the cast holds for the first rectangle in both forms.
        if (wParam != 0 || lParam != 0) {
            OnNcCalcSizeBar(reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
            return 0;
        }
        break;
    case WM_SIZEPARENT:
        // A bar without bit 0x08 does not take its share of the parent's client area here.
        if ((m_nBarFlags & 0x08) != 0)
            return OnSizeParentBar(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
        break;
    case WM_NCPAINT:
        return OnNcPaintBar();
    case WM_NCHITTEST:
        return OnNcHitTestBar(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    case WM_NCLBUTTONDOWN:
        OnNcLButtonDownBar(static_cast<UINT>(wParam),
                           CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // Only a double-click on the caption of a bar that sits in a dock bar switches its state;
        // one on a border falls through to the default handling.
        if (m_pDockBar != nullptr && wParam == HTCAPTION && CanToggleFloatingState()) {
            ToggleFloatingState();
            return 0;
        }
        break;
    case WM_NCMOUSEMOVE:
        OnNcMouseMoveTips(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        break;
    case WM_NCRBUTTONUP:
        // In customize mode the click is consumed, so no bar menu opens over the customizing.
        if (IsCustomizeMode())
            return 0;
        if (IsStandalone() || GetDockingFrame() == nullptr)
            break;
        {
            CPoint pt;
            ::GetCursorPos(&pt);
            OpenContextMenu(2, WM_RBUTTONUP, pt);
        }
        return 0;
    case WM_RBUTTONUP: {
        if (IsCustomizeMode() || IsStandalone() || GetDockingFrame() == nullptr)
            break;
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CRect rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // Inside a resizable bar the client area belongs to its content, so a right click there
        // ends without the bar's menu. A fixed bar opens the menu from its client area too.
        if (!IsFixedMode() && rcClient.PtInRect(pt))
            return 0;
        ::ClientToScreen(m_hWnd, &pt);
        OpenContextMenu(1, WM_RBUTTONUP, pt);
        return 0;
    }
    case WM_CONTEXTMENU: {
        // This message carries screen coordinates, unlike the button messages, so the point is
        // converted for the test and passed on unconverted to the menu.
        CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        CPoint ptClient = pt;
        ::ScreenToClient(m_hWnd, &ptClient);
        CRect rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        if (rcClient.PtInRect(ptClient))
            return 0;
        if (!IsCustomizeMode() && !IsStandalone() && GetDockingFrame() != nullptr)
            OpenContextMenu(1, WM_RBUTTONUP, pt);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        // Outside a dock bar there is nothing to switch, and the double-click is left to the base
        // class. Inside one it is consumed even when switching is not allowed.
        if (m_pDockBar == nullptr)
            break;
        if (CanToggleFloatingState())
            ToggleFloatingState();
        return 0;
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        // Only brings the window forward; the message then goes on to its normal handling.
        ActivateOnClick();
        break;
    case WM_HELPHITTEST: {
        // Asking for help breaks off a mouse action that holds the capture, as if it had been
        // cancelled.
        if (::GetCapture() == m_hWnd)
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        const int v = OnHelpHitTestPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (v == -3)
            return 0;
        if (v == -2)
            return -1;
        if (v == -1)
            return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
        // Turns a command id into a help id by adding the framework's command base: 0xE100 gives
        // 0x1E100. The negative results above are special answers and must be sorted out before
        // this sum.
        return static_cast<LRESULT>(v) + 0x10000;
    }
    case WM_IDLEUPDATECMDUI:
        return OnIdleUpdate(wParam);
    case WM_INITIALUPDATE:
        // At the first update no idle has run yet. TRUE asks for commands without a handler to be
        // disabled.
        return OnIdleUpdate(TRUE);
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        CDC* pDC = CDC::FromHandle(hDC);
        // With the non-client area the device context starts at the window's corner: the
        // frame is painted round the client area, and the client area moves inside it.
        CPoint ptClient(0, 0);
        if ((lParam & PRF_NONCLIENT) != 0 && pDC != nullptr) {
            CRect rcWnd;
            ::GetWindowRect(m_hWnd, &rcWnd);
            ::ClientToScreen(m_hWnd, &ptClient);
            // The offset of the client area inside the window. With the window at (100, 100) and
            // its client area starting at (104, 122) it is (4, 22). Without the non-client flag it
            // stays (0, 0), and the client area is drawn at the origin.
            ptClient -= rcWnd.TopLeft();
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            rcClient.OffsetRect(ptClient);
            // The clip region is saved because excluding the client area would otherwise also keep
            // the client painting below from showing.
            const int nSaved = ::SaveDC(hDC);
            ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
            PaintNcArea(*pDC);
            ::RestoreDC(hDC, nSaved);
        }
        if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0 && pDC != nullptr) {
            CRect rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            POINT ptOld{};
            ::OffsetViewportOrgEx(hDC, ptClient.x, ptClient.y, &ptOld);
            {
                // The inner block ends the life of the memory device context, so that it is
                // finished with the target before the origin is moved back.
                CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
                PaintClientArea(dc);
                DoPaint(&dc);
            }
            ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
        }
        // The children are printed last, on top of the background, and after the origin has been
        // restored.
        if ((lParam & PRF_CHILDREN) != 0)
            PrintChildWindowsTo(m_hWnd, nMsg, reinterpret_cast<HDC>(wParam), static_cast<DWORD>(lParam), true);
        return 1;
    }
    default:
        break;
    }
    return CControlBar::WindowProc(nMsg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------
// Bar enumeration
void CExtControlBar::CollectFrameBars(CExtControlBar* pBarExclude, CFrameWnd* pFrame,
                                      std::vector<CExtControlBar*>& arr, DWORD dwFlags,
                                      CPoint ptScreen)
{
    // The bits of dwFlags form groups: 0x07 the kind (0x01 fixed, 0x02 resizable), 0xF8 the place,
    // 0x300 visibility as the framework sees it, 0xC00 visibility of the window, and the point
    // tests above. A bar must pass each group that has a bit set, and one matching bit in the
    // group is enough. 0x10A means resizable, visible and docked at the top. 0xFFF takes all the
    // bars of the frame.
    arr.clear();
    // The bits that bring ptScreen into play. Any of them demands that the bar's window contains
    // the point; bit 0x8000 does just that and also stops the search at the first bar taken.
    const DWORD dwPointMask = 0xF7FF8000;
    for (CExtControlBar* pBar : g_arrAllBars) {
        if (pBar == pBarExclude || !HasWindow(pBar))
            continue;
        // Bars inside the excluded bar go with it, otherwise a container being moved could be
        // offered one of its own pages.
        if (pBarExclude != nullptr && HasWindow(pBarExclude)
            && ::IsChild(pBarExclude->GetSafeHwnd(), pBar->GetSafeHwnd()))
            continue;
        if (pBar->IsStandalone() || pBar->GetDockingFrame() != pFrame)
            continue;
        // A page is reported as its tab container, while the tests below look at the page itself.
        // Several pages give the same container, which the search before push_back keeps from
        // being listed twice.
        CExtControlBar* pTake = pBar->GetTabContainer() != nullptr ? pBar->GetTabContainer() : pBar;
        if (dwFlags != 0xFFF) {
            if ((dwFlags & 0x07) != 0) {
                bool bKind = false;
                if (pBar->IsFixedMode())
                    bKind = (dwFlags & 0x01) != 0;
                else {
                    const bool bAtMin = false;   // resizable bars are never squeezed to their minimum yet
                    bKind = (dwFlags & (bAtMin ? 0x04 : 0x02)) != 0;
                }
                if (!bKind)
                    continue;
            }
            if ((dwFlags & 0x300) != 0) {
                const bool bVis = pBar->IsVisible() != FALSE;
                if (!((bVis && (dwFlags & 0x100)) || (!bVis && (dwFlags & 0x200))))
                    continue;
            }
            if ((dwFlags & 0xC00) != 0) {
                const bool bWndVis = IsStyleVisible(pBar->GetSafeHwnd());
                if (!((bWndVis && (dwFlags & 0x400)) || (!bWndVis && (dwFlags & 0x800))))
                    continue;
            }
            if ((dwFlags & 0xF8) != 0) {
                bool bSide = false;
                // Floating is tested first, and then the first side that fits decides.
                if (pBar->IsFloating())
                    bSide = (dwFlags & 0x80) != 0;
                else if (pBar->IsDockedAtTop())
                    bSide = (dwFlags & 0x08) != 0;
                else if (pBar->IsDockedAtBottom())
                    bSide = (dwFlags & 0x10) != 0;
                else if (pBar->IsDockedAtLeft())
                    bSide = (dwFlags & 0x20) != 0;
                else if (pBar->IsDockedAtRight())
                    bSide = (dwFlags & 0x40) != 0;
                if (!bSide)
                    continue;
            }
            if ((dwFlags & dwPointMask) != 0) {
                HWND hArea = pBar->GetSafeHwnd();
                // For a floating bar the whole mini frame counts as its area, including the
                // caption and borders round the bar.
                if (pBar->IsFloating()) {
                    if (CMiniDockFrameWnd* pMini = MiniFrameOf(pBar))
                        hArea = pMini->GetSafeHwnd();
                }
                CRect rc;
                ::GetWindowRect(hArea, &rc);
                if (!rc.PtInRect(ptScreen))
                    continue;
                if ((dwFlags & 0x20000) != 0) {
                    CRect rcCaption = pBar->GetGripperRect();
                    CRect rcWnd;
                    ::GetWindowRect(pBar->GetSafeHwnd(), &rcWnd);
                    // The gripper rectangle is relative to the corner of the window, so it is
                    // moved to screen coordinates before the point is tested.
                    rcCaption.OffsetRect(rcWnd.TopLeft());
                    if (!rcCaption.PtInRect(ptScreen))
                        continue;
                }
                if ((dwFlags & 0x10000) != 0) {
                    CRect rcClient;
                    ::GetClientRect(pBar->GetSafeHwnd(), &rcClient);
                    ::ClientToScreen(pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcClient.left));
                    ::ClientToScreen(pBar->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcClient.right));
                    if (!rcClient.PtInRect(ptScreen))
                        continue;
                }
                // Links each flag bit to the hit code it asks for. The union of the bits is built
                // from the table, so a new row needs no change elsewhere in this group.
                static const struct { DWORD dwBit; LRESULT nHit; } kHits[] = {
                    {0x40000, HTLEFT}, {0x80000, HTRIGHT}, {0x100000, HTTOP}, {0x200000, HTBOTTOM},
                    {0x400000, HTTOPLEFT}, {0x800000, HTTOPRIGHT}, {0x1000000, HTBOTTOMLEFT},
                    {0x2000000, HTBOTTOMRIGHT}, {0x4000000, HTNOWHERE}, {0x10000000, HTGROWBOX},
                    {0x20000000, HTMINBUTTON}, {0x40000000, HTMAXBUTTON}, {0x80000000, HTCLIENT},
                };
                DWORD dwHitBits = 0;
                for (const auto& h : kHits)
                    dwHitBits |= h.dwBit;
                // The bar itself is asked what lies under the point, so the same answer counts
                // here as for the mouse. The message is sent only if one of the table's bits is
                // set.
                if ((dwFlags & dwHitBits) != 0) {
                    const LRESULT nHit = ::SendMessageA(pBar->GetSafeHwnd(), WM_NCHITTEST, 0,
                                                        MAKELPARAM(ptScreen.x, ptScreen.y));
                    bool bHit = false;
                    for (const auto& h : kHits)
                        if ((dwFlags & h.dwBit) != 0 && nHit == h.nHit)
                            bHit = true;
                    if (!bHit)
                        continue;
                }
            }
        }
        if (std::find(arr.begin(), arr.end(), pTake) == arr.end())
            arr.push_back(pTake);
        if ((dwFlags & 0x8000) != 0 && (dwFlags & dwPointMask) != 0)
            return;
    }
}

CExtControlBar* CExtControlBar::FindBarByTag(CFrameWnd* pFrame, int nTag)
{
    // Tag 0 stands for a bar without a tag and is therefore never looked up.
    if (!HasWindow(pFrame) || nTag == 0)
        return nullptr;
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        // The list of the frame holds the dock bars as well; they are hosts and not bars to be
        // found.
        if (pBar->IsDockBar())
            continue;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && pExt->GetCustomizeTag() == nTag)
            return pExt;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Frame docking set-up
bool CExtControlBar::FrameEnableDocking(CFrameWnd* pFrame, DWORD dwDockStyle, bool bToolkitFloatingFrame)
{
    if (!HasWindow(pFrame))
        return false;
    // Lets the framework make its own dock bars first. The loop then replaces them one by one with
    // toolkit dock bars of the same id.
    pFrame->EnableDocking(dwDockStyle);
    for (const DOCK_BAR_STYLE& side : g_arrDockBarStyles) {
        // The sides go in their order, each one asked for: a side the dock style leaves out
        // ends the set-up there, the sides after it as they are.
        if ((side.dwStyle & dwDockStyle & CBRS_ALIGN_ANY) == 0)
            return false;
        CControlBar* pOld = pFrame->GetControlBar(side.nDockBarID);
        // A side that already has a toolkit dock bar stays as it is. Each new resizable bar calls
        // this method from WM_CREATE, so repeated calls are normal.
        if (pOld != nullptr && pOld->IsKindOf(RUNTIME_CLASS(CExtDockOuterBar)))
            continue;
        HWND hAfter = pOld != nullptr ? pOld->GetSafeHwnd() : nullptr;
        CExtDockOuterBar* pNew = new CExtDockOuterBar;
        if (!pNew->Create(pFrame, side.dwStyle | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                          side.nDockBarID)) {
            // The object is freed here only if no window came into being.
            if (pNew->GetSafeHwnd() == nullptr)
                delete pNew;
            return false;
        }
        // From here on the dock bar frees itself together with its window; the frame needs no
        // pointer to it.
        pNew->m_bAutoDelete = TRUE;
        // The new dock bar takes the old one's place in the layout order.
        if (hAfter != nullptr)
            ::SetWindowPos(pNew->GetSafeHwnd(), hAfter, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        if (pOld != nullptr) {
            // Bars docked in the framework's dock bar keep their rows in the new one.
            if (CDockBar* pOldDock = DYNAMIC_DOWNCAST(CDockBar, pOld)) {
                // The array is copied entry by entry, with the null entries that divide the rows
                // and with entries that are not live bars, so the rows come out the same.
                pNew->m_arrBars.RemoveAll();
                for (int i = 0; i < pOldDock->m_arrBars.GetSize(); ++i) {
                    void* p = pOldDock->m_arrBars[i];
                    pNew->m_arrBars.Add(p);
                    CControlBar* pBar = pOldDock->GetDockedControlBar(i);
                    // Null entries and placeholders have no window to move. For a real bar the
                    // parent window and the dock bar pointer must change together, or its docking
                    // state would contradict itself.
                    if (pBar != nullptr && HasWindow(pBar)) {
                        ::SetParent(pBar->GetSafeHwnd(), pNew->GetSafeHwnd());
                        pBar->m_pDockBar = pNew;
                    }
                }
                // The old dock bar gives up its entries before it is destroyed, so that its end
                // does not touch bars that have moved. One null entry remains, the form of an
                // empty dock bar.
                pOldDock->m_arrBars.RemoveAll();
                pOldDock->m_arrBars.Add(static_cast<void*>(nullptr));
                if (pNew->m_arrBars.GetSize() == 0)
                    pNew->m_arrBars.Add(static_cast<void*>(nullptr));
            }
            // Taken out of the frame's list before it is destroyed, so that the frame is not left
            // with a pointer to a dead bar.
            pFrame->RemoveControlBar(pOld);
            pOld->m_pDockSite = nullptr;
            // Read before DestroyWindow, because an auto-deleting bar is gone after that call and
            // pOld must not be used any more.
            const BOOL bAutoDelete = pOld->m_bAutoDelete;
            pOld->DestroyWindow();
            if (!bAutoDelete)
                delete pOld;
        }
    }
    // Reached only when all four sides were asked for and set up. From then on the frame makes its
    // floating windows from the toolkit's class.
    if (bToolkitFloatingFrame)
        pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CExtMiniDockFrameWnd);
    return true;
}

// ---------------------------------------------------------------------------------------
// Children of dialogs and other windows
void CExtControlBar::UpdateChildBarsCmdUI(CWnd* pWnd, bool bDisableIfNoHandler)
{
    // Serves windows that have no idle update of their own for bars, such as dialogs. Only direct
    // children with a permanent framework object are looked at, and a null window is ignored.
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr)
        return;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(h));
        if (pBar != nullptr)
            pBar->UpdateCmdUINow(bDisableIfNoHandler);
    }
}

// Offers a message to the bars among the direct children of a window. The walk ends at the first
// bar that handles it, without asking for the next sibling, since the handling may have changed
// the windows.
bool CExtControlBar::PreTranslateChildBars(CWnd* pWnd, MSG* pMsg)
{
    HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || pMsg == nullptr)
        return false;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CExtControlBar* pBar = DYNAMIC_DOWNCAST(CExtControlBar, CWnd::FromHandlePermanent(h));
        if (pBar != nullptr && pBar->PreTranslateMessage(pMsg))
            return true;
    }
    return false;
}

namespace {

void UpdateChildBarsEntry(CWnd* pWnd, bool bDisable) { CExtControlBar::UpdateChildBarsCmdUI(pWnd, bDisable); }
bool PreTranslateChildBarsEntry(CWnd* pWnd, MSG* pMsg) { return CExtControlBar::PreTranslateChildBars(pWnd, pMsg); }
CWnd* GetDraggedControlBarEntry() { return CExtControlBar::GetDraggedControlBar(); }

// Fills the toolkit's table of entry points when the program starts, so that code which knows only
// the table can reach the bars without including this class. The small functions above give the
// static methods the plain signatures the table needs.
struct CBarEntriesRegistration
{
    CBarEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pControlBarClass = RUNTIME_CLASS(CExtControlBar);
        e.m_pfnUpdateChildBarsCmdUI = &UpdateChildBarsEntry;
        e.m_pfnPreTranslateChildBars = &PreTranslateChildBarsEntry;
        e.m_pfnGetDraggedControlBar = &GetDraggedControlBarEntry;
    }
};
CBarEntriesRegistration s_barEntries FW_REGISTRATION_ATTR;

} // namespace
