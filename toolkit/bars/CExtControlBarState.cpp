// Saving and restoring a frame's docking layout through an archive or the registry.
#include "CExtControlBarState.h"

#include "CExtDynControlBar.h"
#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtRegistryArchive.h"
#include "ExtWndPlacement.h"

#include <framework/exceptions.h>
#include <framework/file.h>
#include <framework/fwres.h>

#include <algorithm>
#include <map>

using namespace ExtBars;

namespace {

// Both version numbers are written at the head of each stored layout. Loading ignores the library
// version and tests only the format number.
const DWORD kLibraryVersion = 0x03040000;
// A stored format above this number is refused, while an equal or lower one is read with the
// single field order that Serialize knows. A change to that order therefore needs both a higher
// number here and a branch for streams already saved.
const DWORD kLayoutFormat = 772;
const char kHeaderFormat[] = "Zidi-ZAZ (v. %s) control bar state";

// Limits on counts read from a stream (besides the bytes the stream can still hold).
const DWORD kMaxOuterItems = 1024;
// The same limit serves top-level records only; the children of a container are held to
// kMaxChildren at each level.
const DWORD kMaxBarRecords = 1024;
const DWORD kMaxChildren = 256;
const DWORD kMaxAutoHiddenIDs = 1024;
// The fewest bytes one stored item takes.
const DWORD kOuterItemBytes = 44;
// The sum of what InternalDockStateBar::Serialize writes for a record without children: seven
// DWORDs (28), two points (16), two rectangles (32), frame style and extent (8), the bar rectangle
// (16), three sizes (24), the child count (4) and two user values (8), 136 in all. A field added
// there must be added here too. The outer item's 44 is built the same way, without its optional
// row order.
const DWORD kBarRecordBytes = 136;

// Frames whose layout is being serialized, with their loading flag.
std::map<const CFrameWnd*, WORD>& SerializationMap()
{
    // A frame stays a key here from the start of SerializeBarState until its Leave guard runs.
    // Being present is what marks the frame as busy, for a save as well as for a load.
    static std::map<const CFrameWnd*, WORD> s_map;
    return s_map;
}


// A count read from the stream: refused above the limit or when the bytes still unread
// cannot hold that many items.
DWORD ReadBoundedCount(CArchive& ar, DWORD nMax, DWORD nItemBytes)
{
    DWORD n = 0;
    ar >> n;
    // The product is taken in 64 bits, so a huge count cannot wrap round to a small one. With
    // 136-byte records, a count of 3 needs at least 408 unread bytes; with 400 left the stream is
    // refused before any record is allocated.
    if (n > nMax || static_cast<ULONGLONG>(n) * nItemBytes > ar.GetBytesLeft())
        AfxThrowArchiveException(CArchiveException::genericException);
    return n;
}

// Sixteen bytes in the order left, top, right, bottom. ReadRect takes them back in the same order,
// and kBarRecordBytes counts on that size.
void WriteRect(CArchive& ar, const CRect& rc)
{
    ar << static_cast<LONG>(rc.left) << static_cast<LONG>(rc.top) << static_cast<LONG>(rc.right)
       << static_cast<LONG>(rc.bottom);
}

void ReadRect(CArchive& ar, CRect& rc)
{
    // The values go through LONG locals, so that the width read from the stream matches the LONG
    // casts of the writer.
    LONG l, t, r, b;
    ar >> l >> t >> r >> b;
    rc.SetRect(l, t, r, b);
}

void WritePoint(CArchive& ar, const CPoint& pt) { ar << static_cast<LONG>(pt.x) << static_cast<LONG>(pt.y); }
void ReadPoint(CArchive& ar, CPoint& pt)
{
    LONG x, y;
    ar >> x >> y;
    pt = CPoint(x, y);
}
void WriteSize(CArchive& ar, const CSize& size) { ar << static_cast<LONG>(size.cx) << static_cast<LONG>(size.cy); }
void ReadSize(CArchive& ar, CSize& size)
{
    LONG cx, cy;
    ar >> cx >> cy;
    size = CSize(cx, cy);
}

// A screen rectangle moved into the work area of the monitor nearest to it.
CRect KeepInWorkArea(CRect rc)
{
    // The rectangle is only moved, its size stays. Without a monitor to ask, it comes back as it
    // was.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR hMon = ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    if (hMon == nullptr || !::GetMonitorInfoA(hMon, &mi))
        return rc;
    const CRect rcWork(mi.rcWork);
    // The right and bottom edges are corrected before the left and top ones, so that a rectangle
    // larger than the work area ends with its top left corner in view. In a work area from 0 to
    // 1920, a span of 1800 to 2100 moves to 1620 to 1920; a span of 100 to 2100 first moves to -80
    // and then back to 0, its right end hanging over.
    if (rc.right > rcWork.right)
        rc.OffsetRect(rcWork.right - rc.right, 0);
    if (rc.bottom > rcWork.bottom)
        rc.OffsetRect(0, rcWork.bottom - rc.bottom);
    if (rc.left < rcWork.left)
        rc.OffsetRect(rcWork.left - rc.left, 0);
    if (rc.top < rcWork.top)
        rc.OffsetRect(0, rcWork.top - rc.top);
    return rc;
}

// Row and tab containers left without bars are dissolved (the frame is re-laid when one
// went).
void DropEmptyContainers(CFrameWnd* pFrame)
{
    // Window handles are gathered first and the containers dissolved afterwards, because
    // dissolving one can change the frame's bar list and destroy bars that the list copy still
    // names.
    std::vector<HWND> arrEmpty;
    for (CControlBar* pBar : pFrame->GetControlBarList()) {
        CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar);
        if (pContainer != nullptr && HasWindow(pContainer->m_pWndDynDocker)
            && pContainer->m_pWndDynDocker->GetDockedCount() == 0)
            arrEmpty.push_back(pContainer->m_pWndDynDocker->GetSafeHwnd());
    }
    // Dissolving one container may take another on this list with it, so each handle is tested
    // again and its object looked up afresh instead of keeping a pointer.
    for (HWND h : arrEmpty)
        if (::IsWindow(h))
            if (CExtDockDynBar* pInner = DYNAMIC_DOWNCAST(CExtDockDynBar, CWnd::FromHandlePermanent(h)))
                pInner->OnDynamicLayoutOptimize();
    if (!arrEmpty.empty() && HasWindow(pFrame))
        pFrame->RecalcLayout();
}

// What a frame's window adds round its client area.
CSize FrameNcSize(HWND hWnd)
{
    CRect rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    // A frame of 208 by 130 with a client area of 200 by 100 gives 8 by 30. StateGet adds this
    // difference to a floating bar's size and ApplyDockState takes it off again, with the
    // difference of the frame that exists then.
    return CSize(rcWnd.Width() - rcClient.Width(), rcWnd.Height() - rcClient.Height());
}

CRect WorkAreaOf(const CRect& rc)
{
    // Unlike KeepInWorkArea this gives the whole work area, not the moved rectangle. ApplyOnce
    // uses it for window states in which the stored normal rectangle is not what should size the
    // frame.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    HMONITOR hMon = ::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST);
    if (hMon != nullptr && ::GetMonitorInfoA(hMon, &mi))
        return CRect(mi.rcWork);
    return rc;
}

bool IsFixedSizeBar(CControlBar* pBar)
{
    // A bar that is not a toolkit bar counts as fixed, so plain framework bars are saved and
    // restored with the fixed group. This answer decides through IsInScope which of the two
    // serialize flags covers a bar.
    CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
    return pExt == nullptr || pExt->IsFixedMode() || pExt->DocksAsFixedBar();
}

CWnd* PlacementWindowOf(CFrameWnd* pFrame)
{
    // For a frame that is itself a child window, the placement belongs to the first ancestor
    // without the child style. The frame itself is the fallback when no ancestor can be found.
    CWnd* pTop = CExtControlBar::GetNonChildAncestor(pFrame);
    return pTop != nullptr ? pTop : pFrame;
}

// The current placement of the frame's top-level window with the minimum and maximum
// positions reset and a show command that keeps its visibility, applied again.
void ReapplyCurrentPlacement(CFrameWnd* pFrame)
{
    CWnd* pTop = PlacementWindowOf(pFrame);
    if (!HasWindow(pTop))
        return;
    // Windows expects the length field to be filled in before the structure is passed to it.
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    if (!::GetWindowPlacement(pTop->GetSafeHwnd(), &wp))
        return;
    wp.ptMinPosition = CPoint(0, 0);
    wp.ptMaxPosition = CPoint(0, 0);
    // GetWindowPlacement does not report a hidden window as such, so the visibility is asked
    // separately. SW_SHOWNA shows the window without activating it; passing the reported command
    // on could make a hidden window appear.
    wp.showCmd = ::IsWindowVisible(pTop->GetSafeHwnd()) ? SW_SHOWNA : SW_HIDE;
    ::SetWindowPlacement(pTop->GetSafeHwnd(), &wp);
}

CExtControlBar* FindToolkitBar(CFrameWnd* pFrame, UINT nID)
{
    // Searches by control ID and returns the first match. Row and tab containers are passed over,
    // tab containers because they derive from the row container class: StateSet builds containers
    // anew from their records, so a stored ID must lead to an ordinary bar only.
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(pFrame->m_listControlBars.GetNext(pos));
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && HasWindow(pExt) && static_cast<UINT>(::GetDlgCtrlID(pExt->GetSafeHwnd())) == nID
            && DYNAMIC_DOWNCAST(CExtDynControlBar, pExt) == nullptr)
            return pExt;
    }
    return nullptr;
}

// The pointer is first only compared with the entries of the live list and is used as an object
// once it was found there. That lets a caller ask about a bar taken from an older copy of the list
// which may have been destroyed since.
bool IsStillFrameBar(CFrameWnd* pFrame, CControlBar* pBar)
{
    for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        if (pFrame->m_listControlBars.GetNext(pos) == pBar)
            return HasWindow(pBar);
    return false;
}

// Docks a bar at the end of a dock bar as a row of its own (taken out of its place first,
// so that the stored order is rebuilt), then joins the previous row unless it starts one.
void DockInOrder(CExtDockBar* pDock, CControlBar* pBar, bool bNewRow)
{
    if (pBar->m_pDockBar == pDock)
        pDock->RemoveControlBar(pBar, -1, 0, false);
    // No rectangle is given, so the bar's place comes from the order of the calls. The records
    // must therefore be replayed in the order in which StateGet stored them.
    pDock->DockControlBar(pBar, nullptr, false, true);
    pDock->SetRowBreakBefore(pBar, bNewRow);
}

} // namespace

// =======================================================================================
bool CExtControlBar::IsFrameInBarStateSerialization(const CFrameWnd* pFrame)
{
    return pFrame != nullptr && SerializationMap().count(pFrame) != 0;
}

CWnd* CExtControlBar::GetNonChildAncestor(CWnd* pWnd)
{
    // Climbs from the window to the first one without WS_CHILD; a window that is no child is its
    // own answer. A null or windowless argument gives null.
    if (pWnd == nullptr || pWnd->GetSafeHwnd() == nullptr)
        return nullptr;
    HWND h = pWnd->GetSafeHwnd();
    while (h != nullptr && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0) {
        const HWND hParent = ::GetParent(h);
        if (hParent == nullptr)
            break;
        h = hParent;
    }
    // FromHandle may make a temporary object for a window the framework does not own, so the
    // result is for immediate use and should not be kept.
    return CWnd::FromHandle(h);
}

// =======================================================================================
// InternalDockStateBar
void CExtControlBar::InternalDockStateBar::Clear()
{
    // These defaults are what a record holds for a bar in no dock bar or without a dock context,
    // since InitFromBar overwrites fields only where it finds a source. An index of -1 for the
    // selected child means that no tab is to be selected.
    m_nBarID = AFX_IDW_DOCKBAR_FLOAT;
    m_nDockBarID = AFX_IDW_DOCKBAR_FLOAT;
    m_nCircleNo = 0;
    m_nMRUWidth = 50;
    m_dwBarStyle = 0;
    m_dwRecordFlags = 0;
    m_dwMRUFloatStyle = 0;
    m_dwFloatingFrameStyle = 0x40000000;
    m_nSavedExtent = 0;
    m_ptFloatPos = CPoint(0, 0);
    m_ptMRUFloatPos = CPoint(0, 0);
    m_rcMRUDockPos.SetRectEmpty();
    m_rcFloatingFrame.SetRect(0, 0, 200, 200);
    m_rcBar.SetRect(0, 0, 200, 200);
    m_sizeDockedH = m_sizeDockedV = m_sizeFloated = CSize(200, 200);
    m_nUserValue1 = m_nUserValue2 = static_cast<DWORD>(-1);
    m_arrChildren.clear();
    m_nSelectedChild = -1;
    // The record only refers to a live bar and does not own it. The pointer is not part of the
    // stream; StateSet finds or creates the bar again.
    m_pBar = nullptr;
}

// Writes or reads a record and its children depth first. Both halves must name the fields in the
// same order, with the children between the three sizes and the two user values, since the stream
// carries no field names to resynchronize on.
void CExtControlBar::InternalDockStateBar::Serialize(CArchive& ar, int nDepth)
{
    if (ar.IsStoring()) {
        ar << m_nBarID << m_nDockBarID << m_nCircleNo << m_nMRUWidth << m_dwBarStyle << m_dwRecordFlags
           << m_dwMRUFloatStyle;
        WritePoint(ar, m_ptFloatPos);
        WritePoint(ar, m_ptMRUFloatPos);
        WriteRect(ar, m_rcMRUDockPos);
        WriteRect(ar, m_rcFloatingFrame);
        ar << m_dwFloatingFrameStyle << m_nSavedExtent;
        WriteRect(ar, m_rcBar);
        WriteSize(ar, m_sizeDockedH);
        WriteSize(ar, m_sizeDockedV);
        WriteSize(ar, m_sizeFloated);
        ar << static_cast<DWORD>(m_arrChildren.size());
        for (auto& pChild : m_arrChildren)
            pChild->Serialize(ar, nDepth + 1);
        ar << m_nUserValue1 << m_nUserValue2;
        return;
    }
    // Each nested record costs one level of recursion, so a damaged stream that keeps claiming
    // children is stopped here before it can use up the stack. Top-level records start at depth 0.
    if (nDepth > kMaxDepth)
        AfxThrowArchiveException(CArchiveException::genericException);
    Clear();
    ar >> m_nBarID >> m_nDockBarID >> m_nCircleNo >> m_nMRUWidth >> m_dwBarStyle >> m_dwRecordFlags
       >> m_dwMRUFloatStyle;
    ReadPoint(ar, m_ptFloatPos);
    ReadPoint(ar, m_ptMRUFloatPos);
    ReadRect(ar, m_rcMRUDockPos);
    ReadRect(ar, m_rcFloatingFrame);
    ar >> m_dwFloatingFrameStyle >> m_nSavedExtent;
    ReadRect(ar, m_rcBar);
    ReadSize(ar, m_sizeDockedH);
    ReadSize(ar, m_sizeDockedV);
    ReadSize(ar, m_sizeFloated);
    // A child takes at least as many bytes as any other record, so the unread length also bounds
    // this count.
    const DWORD nChildren = ReadBoundedCount(ar, kMaxChildren, kBarRecordBytes);
    for (DWORD i = 0; i < nChildren; ++i) {
        // The child is owned by the local pointer until it has been read completely. If reading
        // throws, it is freed here and the parent never holds half a record.
        auto pChild = std::make_unique<InternalDockStateBar>();
        pChild->Serialize(ar, nDepth + 1);
        m_arrChildren.push_back(std::move(pChild));
    }
    ar >> m_nUserValue1 >> m_nUserValue2;
}

void CExtControlBar::InternalDockStateBar::InitFromBar(CExtControlBar* pBar, InternalDockStateBar* pParent)
{
    // Clearing must come before the children are recorded, because a tab page sets the auto-hide
    // flag in its parent's record while the parent is still being filled.
    Clear();
    m_pBar = pBar;
    m_nBarID = static_cast<DWORD>(::GetDlgCtrlID(pBar->GetSafeHwnd()));
    const bool bFloating = pBar->IsFloating();
    if (pBar->m_pDockBar != nullptr && HasWindow(pBar->m_pDockBar)) {
        m_nDockBarID = static_cast<DWORD>(::GetDlgCtrlID(pBar->m_pDockBar->GetSafeHwnd()));
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
        // The circle number is taken for docked bars only; a floating bar keeps the 0 from Clear.
        if (pDock != nullptr && !bFloating)
            m_nCircleNo = pDock->GetCircleNo();
    }
    if (pBar->IsVisible())
        m_dwRecordFlags |= kVisible;
    // Auto-hide belongs to a whole tab group. A page therefore marks the record of its container,
    // and the container does not mark itself. A bar outside any tab container marks its own
    // record.
    if (pBar->AutoHideModeGet()) {
        if (DYNAMIC_DOWNCAST(CExtDockDynTabBar, pBar->m_pDockBar) != nullptr) {
            if (pParent != nullptr)
                pParent->m_dwRecordFlags |= kAutoHide;
        } else if (DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar) == nullptr) {
            m_dwRecordFlags |= kAutoHide;
        }
    }
    m_nMRUWidth = pBar->m_nMRUWidth;
    // Measured against the dock bar and not the screen, because StateSet hands this rectangle to
    // SetWindowPos for a docked child window, whose coordinates count from its parent's client
    // area.
    if (pBar->m_pDockBar != nullptr && HasWindow(pBar->m_pDockBar))
        m_rcBar = WindowRectIn(pBar->GetSafeHwnd(), pBar->m_pDockBar->GetSafeHwnd());
    m_ptFloatPos = pBar->m_ptFloatPos;
    m_sizeDockedH = pBar->m_sizeDockedH;
    m_sizeDockedV = pBar->m_sizeDockedV;
    m_sizeFloated = pBar->m_sizeFloated;
    m_nSavedExtent = static_cast<DWORD>(pBar->m_nSavedExtent);
    // Without a dock context the last docked and floating places stay at their cleared values.
    if (pBar->m_pDockContext != nullptr) {
        m_rcMRUDockPos = pBar->m_pDockContext->m_rectMRUDockPos;
        m_dwMRUFloatStyle = pBar->m_pDockContext->m_dwMRUFloatStyle;
        m_ptMRUFloatPos = pBar->m_pDockContext->m_ptMRUFloatPos;
    }
    m_dwBarStyle = pBar->m_dwStyle;
    m_nUserValue1 = static_cast<DWORD>(pBar->m_nAppValue1);
    m_nUserValue2 = static_cast<DWORD>(pBar->m_nAppValue2);

    // Used for containers only, after their children are recorded. The frame rectangle is in
    // screen coordinates and the style is the mini frame's own, both needed to build the frame
    // again.
    auto noteFloating = [&]() {
        CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame());
        if (!bFloating || pMini == nullptr)
            return;
        m_dwRecordFlags |= kFloatingContainer;
        ::GetWindowRect(pMini->GetSafeHwnd(), &m_rcFloatingFrame);
        m_dwFloatingFrameStyle = static_cast<DWORD>(::GetWindowLongA(pMini->GetSafeHwnd(), GWL_STYLE));
    };
    if (CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pBar)) {
        m_dwRecordFlags |= kKindTabContainer;
        CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
        // A hidden container gives -1, which matches no index, so none of its pages is marked as
        // selected.
        const int nSel = (m_dwRecordFlags & kVisible) != 0 ? pStrip->SelectionGet() : -1;
        for (int i = 0; i < pStrip->GetItemCount(); ++i) {
            CExtControlBar* pPage = pStrip->GetTabBar(i, true);
            if (pPage == nullptr || !HasWindow(pPage))
                continue;
            // Pages are recorded by the same method, so a container within a page is followed down
            // to its own children.
            auto pChild = std::make_unique<InternalDockStateBar>();
            pChild->InitFromBar(pPage, this);
            pChild->m_dwRecordFlags |= kChild | kTab | (i == nSel ? DWORD(kSelectedTab) : DWORD(0));
            m_arrChildren.push_back(std::move(pChild));
        }
        noteFloating();
        return;
    }
    if (CExtDynControlBar* pRow = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar)) {
        m_dwRecordFlags |= kKindRowContainer;
        if (pRow->HasInnerDockBar()) {
            // The dock bar's array starts with a null entry and separates rows by null entries,
            // hence the start at 1. With null, A, B, null, C, null the children are A, B and C,
            // and only C carries kNewRow; the closing null has no bar after it to mark.
            const CPtrArray& arr = pRow->m_pWndDynDocker->m_arrBars;
            bool bBreak = false;
            for (int i = 1; i < arr.GetSize(); ++i) {
                void* p = arr[i];
                if (p == nullptr) {
                    bBreak = true;
                    continue;
                }
                // A placeholder stands for a bar and is no pointer to one, so it must be sorted
                // out before the cast below. A row break seen before it stays noted and goes to
                // the next real bar.
                if (FwIsPlaceHolder(p))
                    continue;
                // The array holds untyped pointers that were stored as CControlBar, so the cast
                // has to go through that type before the runtime class is asked.
                CExtControlBar* pInner =
                    DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CObject*>(static_cast<CControlBar*>(p)));
                if (pInner == nullptr || !HasWindow(pInner))
                    continue;
                auto pChild = std::make_unique<InternalDockStateBar>();
                pChild->InitFromBar(pInner, this);
                pChild->m_dwRecordFlags |= kChild | (bBreak ? DWORD(kNewRow) : DWORD(0));
                bBreak = false;
                m_arrChildren.push_back(std::move(pChild));
            }
        }
        noteFloating();
        return;
    }
    m_dwRecordFlags |= kKindBar;
}

void CExtControlBar::InternalDockStateBar::ApplyValues()
{
    // Applied at the end of StateSet, again in PreApply and again in PostApply, because the
    // docking and layout steps between them may overwrite sizes and last places. The bar style and
    // the user values are not among these fields; StateSet sets them once.
    CExtControlBar* pBar = m_pBar;
    if (pBar == nullptr || !HasWindow(pBar))
        return;
    pBar->m_ptFloatPos = m_ptFloatPos;
    pBar->m_sizeDockedH = m_sizeDockedH;
    pBar->m_sizeDockedV = m_sizeDockedV;
    pBar->m_sizeFloated = m_sizeFloated;
    pBar->m_nSavedExtent = static_cast<int>(m_nSavedExtent);
    pBar->m_nMRUWidth = m_nMRUWidth;
    if (pBar->m_pDockContext != nullptr) {
        pBar->m_pDockContext->m_rectMRUDockPos = m_rcMRUDockPos;
        pBar->m_pDockContext->m_dwMRUFloatStyle = m_dwMRUFloatStyle;
        pBar->m_pDockContext->m_ptMRUFloatPos = m_ptMRUFloatPos;
    }
}

// Puts the bar of one record in its place: containers are created, ordinary bars are looked up,
// then the bar is docked or floated, its children follow, and last come visibility, style and
// values. Where the record cannot be applied it returns quietly and the rest of the layout goes
// on.
void CExtControlBar::InternalDockStateBar::StateSet(CFrameWnd* pFrame, InternalDockStateBar* pParent)
{
    // Left null when no bar is found or made, which makes PreApply and PostApply pass over this
    // record's own bar.
    m_pBar = nullptr;
    const DWORD nKind = GetKind();
    const bool bInContainer = (m_dwRecordFlags & kChild) != 0 && pParent != nullptr;
    CExtDynControlBar* pParentContainer =
        bInContainer ? DYNAMIC_DOWNCAST(CExtDynControlBar, pParent->m_pBar) : nullptr;
    // A child can dock only into the container that its parent's StateSet has just built; without
    // that container's inner dock bar the child is left out.
    if (bInContainer && (pParentContainer == nullptr || !pParentContainer->HasInnerDockBar()))
        return;

    auto dockInContainer = [&](CExtControlBar* pBar) {
        CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pParentContainer);
        // A page goes to the end of the tab strip, another child to the end of the inner dock bar.
        // The order of the stored children thereby becomes the order on screen.
        if ((m_dwRecordFlags & kTab) != 0 && pTabs != nullptr) {
            pTabs->InsertBar(pBar, -1, false);
        } else {
            DockInOrder(pParentContainer->m_pWndDynDocker, pBar, (m_dwRecordFlags & kNewRow) != 0);
        }
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, m_rcBar.left, m_rcBar.top, m_rcBar.Width(), m_rcBar.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    };
    auto dockInDockBar = [&](CExtControlBar* pBar) -> bool {
        CExtDockBar* pDock = CExtDockBar::FindCircleDockBar(pFrame, m_nCircleNo, m_nDockBarID, true);
        if (pDock == nullptr)
            return false;
        // The lock is taken, and later released, only when nobody holds it yet, so that an outer
        // holder does not lose its own lock here.
        const bool bLock = !pDock->IsOptimizationLocked();
        if (bLock)
            pDock->SetOptimizationLock(true);
        // FindBar is evaluated before DockInOrder moves the bar, so the old position counts: at
        // index 1 or lower the bar gets a row of its own even without kNewRow.
        DockInOrder(pDock, pBar, (m_dwRecordFlags & kNewRow) != 0 || pDock->FindBar(pBar) <= 1);
        if (bLock)
            pDock->SetOptimizationLock(false);
        ::SetWindowPos(pBar->GetSafeHwnd(), nullptr, m_rcBar.left, m_rcBar.top, m_rcBar.Width(), m_rcBar.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        return true;
    };

    CExtControlBar* pBar = nullptr;
    if (nKind == kKindRowContainer || nKind == kKindTabContainer) {
        CExtDynControlBar* pContainer = nullptr;
        if (nKind == kKindTabContainer) {
            // The frame is asked first: the message carries the address of this pointer, so a
            // handler can supply its own kind of tab container. If the pointer is still null
            // afterwards, the standard class is created.
            CExtDynTabControlBar* pTabs = nullptr;
            ::SendMessageA(pFrame->GetSafeHwnd(), g_nMsgCreateTabbedBar, reinterpret_cast<WPARAM>(&pTabs), 0);
            pContainer = pTabs != nullptr ? pTabs : new CExtDynTabControlBar;
        } else {
            pContainer = new CExtDynControlBar;
        }
        // The sizes are set before the window is created, so that they are already in place for
        // any layout that the creation brings on.
        pContainer->m_sizeDockedH = m_sizeDockedH;
        pContainer->m_sizeDockedV = m_sizeDockedV;
        pContainer->m_sizeFloated = m_sizeFloated;
        if (!pContainer->CreateInFrame(pFrame, m_nBarID, WS_CHILD | 0xF10)) {
            // Only an object that never got a window is deleted here. One that has a window is
            // still attached to it and must not be freed underneath it.
            if (pContainer->GetSafeHwnd() == nullptr)
                delete pContainer;
            return;   // this record and its children are skipped
        }
        pContainer->SetOwner(pFrame);
        pBar = pContainer;
        // Set before the children are handled, because each child reads its parent's bar to find
        // the container it belongs in.
        m_pBar = pBar;
        // Only a top-level record gets a mini frame; a container within another one docks there
        // whatever its floating flag says.
        if ((m_dwRecordFlags & kFloatingContainer) != 0 && !bInContainer) {
            CExtMiniDockFrameWnd* pMini = nullptr;
            try {
                // A container floats as a horizontal bar; the frame then takes the window
                // style it had.
                pMini = pContainer->CreateFloatingFrame(CBRS_ALIGN_TOP);
            } catch (CException* e) {
                // A frame that could not be created leaves pMini null. The exception ends here, so
                // one failed mini frame does not abort the whole restore.
                e->Delete();
            }
            if (pMini != nullptr) {
                // The bits in this mask describe the window's present state and are taken from the
                // new frame, the others from the stored style. A frame that is visible now thus
                // stays so even if the stored style lacks WS_VISIBLE, while caption or border bits
                // follow the record.
                const DWORD dwKept = WS_VISIBLE | WS_CHILD | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE;
                const DWORD dwNow = static_cast<DWORD>(::GetWindowLongA(pMini->GetSafeHwnd(), GWL_STYLE));
                const DWORD dwStyle = (dwNow & dwKept) | (m_dwFloatingFrameStyle & ~dwKept);
                if (dwStyle != dwNow)
                    ::SetWindowLongA(pMini->GetSafeHwnd(), GWL_STYLE, static_cast<LONG>(dwStyle));
                // With this style the framework sizes a mini frame to fit its bars. It is taken
                // off so that the stored rectangle set below is kept.
                pMini->ModifyStyle(FWS_SNAPTOBARS, 0);
                // The monitor layout may differ from the one at the time of saving, so the stored
                // screen position is brought back into view first.
                const CRect rc = KeepInWorkArea(m_rcFloatingFrame);
                ::SetWindowPos(pMini->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE);
                pMini->m_wndDockBar.DockControlBar(pContainer);
            }
        } else if (bInContainer) {
            dockInContainer(pContainer);
        } else if (!dockInDockBar(pContainer)) {
            return;
        }
        // The container must already stand in its frame or dock bar here, since the children are
        // docked into its inner dock bar and positioned within it.
        for (auto& pChild : m_arrChildren)
            pChild->StateSet(pFrame, this);
        if (nKind == kKindTabContainer) {
            // The index refers to the list of child records, not to the tab strip, as some
            // children may not have been docked. PostApply turns it into a tab position. A child
            // must be both visible and selected, and the last such child wins.
            for (int i = 0; i < static_cast<int>(m_arrChildren.size()); ++i)
                if ((m_arrChildren[static_cast<size_t>(i)]->m_dwRecordFlags & (kVisible | kSelectedTab))
                    == (kVisible | kSelectedTab))
                    m_nSelectedChild = i;
        }
    } else {
        // Ordinary bars belong to the program and are never created from a record, unlike the
        // containers.
        pBar = FindToolkitBar(pFrame, m_nBarID);
        if (pBar == nullptr)
            return;   // the bar no longer exists: skipped
        m_pBar = pBar;
        if (bInContainer)
            dockInContainer(pBar);
        else if (!dockInDockBar(pBar))
            return;
    }
    if (!HasWindow(pBar))
        return;
    // The last argument asks for a delayed change: the visibility is noted and takes effect with
    // the layout passes that ApplyOnce runs later.
    pFrame->ShowControlBar(pBar, (m_dwRecordFlags & kVisible) != 0 ? TRUE : FALSE, TRUE);
    if (CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pBar->GetParentFrame())) {
        CRect rc;
        ::GetWindowRect(pMini->GetSafeHwnd(), &rc);
        // Only the position is corrected, and only if the frame is partly outside the work area.
        const CRect rcIn = KeepInWorkArea(rc);
        if (rcIn != rc) {
            ::SetWindowPos(pMini->GetSafeHwnd(), nullptr, rcIn.left, rcIn.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            pMini->DelayRecalcLayout();
        }
    }
    pBar->SetBarStyle(m_dwBarStyle);
    ApplyValues();
    // The values travel as DWORDs, and the cast back restores negative ones: -1 is stored as
    // 0xFFFFFFFF and returns as -1.
    pBar->m_nAppValue1 = static_cast<int>(m_nUserValue1);
    pBar->m_nAppValue2 = static_cast<int>(m_nUserValue2);
}

// Runs after ApplyDockState and before the frame's layout, so that the layout starts from the
// recorded sizes and not from what the docking calls left behind.
void CExtControlBar::InternalDockStateBar::PreApply(CFrameWnd* pFrame)
{
    ApplyValues();
    for (auto& pChild : m_arrChildren)
        pChild->PreApply(pFrame);
}

void CExtControlBar::InternalDockStateBar::PostApply(CFrameWnd* pFrame)
{
    CExtControlBar* pBar = m_pBar;
    if (pBar != nullptr && HasWindow(pBar)) {
        if (CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar)) {
            if (pContainer->HasInnerDockBar())
                pContainer->m_pWndDynDocker->LeaveFrameList();
            CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pContainer->GetParentFrame());
            if (pMini != nullptr)
                pMini->RecalcLayout();
            CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, pContainer);
            // The range is checked because an index of -1 means that no page was both visible and
            // selected.
            if (pTabs != nullptr && m_nSelectedChild >= 0
                && m_nSelectedChild < static_cast<int>(m_arrChildren.size())) {
                // A container hidden at this point is shown before a tab is selected in it.
                if (!IsStyleVisible(pTabs->GetSafeHwnd()))
                    ::ShowWindow(pTabs->GetSafeHwnd(), SW_SHOWNA);
                // The child's record names the bar that its StateSet found, which is null if the
                // program no longer has that bar.
                CExtControlBar* pSelected = m_arrChildren[static_cast<size_t>(m_nSelectedChild)]->m_pBar;
                if (pSelected != nullptr && HasWindow(pSelected) && pSelected->IsVisible()) {
                    CExtDynTabWnd* pStrip = pTabs->GetTabWnd();
                    const int nIndex = pStrip->FindBarTab(pSelected);
                    // FindBarTab counts every tab, SelectVisibleTab only the visible ones. With
                    // four tabs of which the second is hidden, the bar at index 3 has two visible
                    // tabs before it and is selected as number 2. An index of -1 skips the loop
                    // and the selection.
                    int nVisible = 0;
                    for (int i = 0; i < nIndex; ++i)
                        if (pStrip->GetItemAt(i)->IsVisible())
                            ++nVisible;
                    if (nIndex >= 0)
                        pTabs->SelectVisibleTab(nVisible, true, true);
                }
            }
        }
    }
    // The children follow their container, so a nested tab container makes its selection after the
    // outer one is in place.
    for (auto& pChild : m_arrChildren)
        pChild->PostApply(pFrame);
    // The layout and the tab selection above may have changed the sizes again, so the recorded
    // values are put back once more.
    ApplyValues();
    if (pBar != nullptr && HasWindow(pBar) && (m_dwRecordFlags & kFloatingContainer) != 0) {
        pBar->RecalcNcFrame();
        pBar->RepositionSingleChild(-1, -1, true);
        if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame()))
            pMini->RecalcLayout();
    }
}

// =======================================================================================
// InternalDockStateSite
CExtControlBar::InternalDockStateSite::InternalDockStateSite(CFrameWnd* pFrame, bool bSerializeFixedBars,
                                                             bool bSerializeResizableBars)
    : m_pFrame(pFrame)
    , m_pDockState(new CDockState)
    , m_nScope(static_cast<BYTE>((bSerializeFixedBars ? 1 : 0) | (bSerializeResizableBars ? 2 : 0)))
{
    memset(&m_wp, 0, sizeof(m_wp));
    m_wp.length = sizeof(m_wp);
}

CExtControlBar::InternalDockStateSite::~InternalDockStateSite()
{
    // The site owns the dock state for its whole life; Clear empties it but keeps the object.
    delete m_pDockState;
}

void CExtControlBar::InternalDockStateSite::Clear()
{
    // Brings the site back to an empty layout for the same frame and scope. Both StateGet and
    // loading start with it, so that a site can be filled again without mixing two layouts.
    m_arrOuterItems.clear();
    m_arrBarStates.clear();
    m_arrAutoHiddenIDs.clear();
    memset(&m_wp, 0, sizeof(m_wp));
    m_wp.length = sizeof(m_wp);
    m_pDockState->Clear();
}

bool CExtControlBar::InternalDockStateSite::IsInScope(CControlBar* pBar) const
{
    return IsFixedSizeBar(pBar) ? IncludesFixed() : IncludesResizable();
}

void CExtControlBar::InternalDockStateSite::Serialize(CArchive& ar)
{
    // The stream holds, in this order: header text, two version numbers, four reserved numbers,
    // the placement text, the framework's dock state, the outer items and, only if resizable bars
    // are in scope, the bar records and the auto-hidden IDs. The loading half below must follow
    // each change made here.
    if (ar.IsStoring()) {
        CString strHeader;
        strHeader.Format(kHeaderFormat, "3.4.0.0");
        ar << strHeader;
        ar << kLibraryVersion << kLayoutFormat;
        ar << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
        // The text is left, top, right, bottom, show command, flags. A normal window from 100, 80
        // to 900, 680 is stored as 100,80,900,680,1,0. The minimum and maximum positions are left
        // out and become 0, 0 on loading.
        CString strPlacement;
        strPlacement.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(m_wp.rcNormalPosition.left),
                            static_cast<int>(m_wp.rcNormalPosition.top), static_cast<int>(m_wp.rcNormalPosition.right),
                            static_cast<int>(m_wp.rcNormalPosition.bottom), static_cast<int>(m_wp.showCmd),
                            static_cast<int>(m_wp.flags));
        ar << strPlacement;
        m_pDockState->Serialize(ar);
        ar << static_cast<DWORD>(m_arrOuterItems.size());
        for (const OuterItemData_t& item : m_arrOuterItems) {
            ar << static_cast<DWORD>(item.m_nFlags) << item.m_nBarID;
            WritePoint(ar, item.m_ptFloatPos);
            WriteSize(ar, item.m_sizeDockedH);
            WriteSize(ar, item.m_sizeDockedV);
            WriteSize(ar, item.m_sizeFloated);
            // A row order with key 0 counts as none. The marker is 1 when nothing follows, so an
            // item takes 44 bytes without a row order and 76 with one (key 4, rectangle 16, three
            // numbers 12).
            const bool bUnassigned = !item.m_bHasRowOrder || item.m_rowOrder.m_nKey == 0;
            ar << static_cast<DWORD>(bUnassigned ? 1 : 0);
            if (!bUnassigned) {
                ar << static_cast<DWORD>(item.m_rowOrder.m_nKey);
                WriteRect(ar, item.m_rowOrder.m_rcPreferred);
                ar << static_cast<DWORD>(item.m_rowOrder.m_nPreferredWidth)
                   << static_cast<DWORD>(item.m_rowOrder.m_nPreferredHeight) << item.m_dwRowOrderFlags;
            }
        }
        // Nothing in this stream tells whether the part below is present. The reader relies on its
        // own scope being the same, which SerializeBarState ensures by comparing the stored mode
        // first.
        if (IncludesResizable()) {
            ar << static_cast<DWORD>(m_arrBarStates.size());
            for (auto& pRecord : m_arrBarStates)
                pRecord->Serialize(ar, 0);
            ar << static_cast<DWORD>(m_arrAutoHiddenIDs.size());
            for (DWORD nID : m_arrAutoHiddenIDs)
                ar << nID;
        }
        return;
    }

    // Loading fills only this object and leaves the frame as it is. An exception on a damaged
    // stream therefore comes before a single bar has moved.
    Clear();
    CString strHeader;
    ar >> strHeader;   // the header text and the library version are not checked
    DWORD nVersion = 0, nFormat = 0, nReserved = 0;
    ar >> nVersion >> nFormat;
    if (nFormat > kLayoutFormat)
        AfxThrowArchiveException(CArchiveException::genericException);
    for (int i = 0; i < 4; ++i)
        ar >> nReserved;
    CString strPlacement;
    ar >> strPlacement;
    m_wp.length = sizeof(m_wp);
    CWnd* pTop = PlacementWindowOf(m_pFrame);
    // The current placement serves as the base, and the six numbers of the text then replace its
    // rectangle, show command and flags.
    if (HasWindow(pTop))
        ::GetWindowPlacement(pTop->GetSafeHwnd(), &m_wp);
    m_wp.length = sizeof(m_wp);
    m_wp.ptMinPosition = CPoint(0, 0);
    m_wp.ptMaxPosition = CPoint(0, 0);
    int values[6] = {};
    if (!ParseWindowPlacementText(strPlacement, values)) {
        // The base taken from the window is wiped before throwing, so that the site does not keep
        // a placement that was not in the stream.
        memset(&m_wp, 0, sizeof(m_wp));
        m_wp.length = sizeof(m_wp);
        AfxThrowArchiveException(CArchiveException::genericException);
    }
    m_wp.rcNormalPosition = CRect(values[0], values[1], values[2], values[3]);
    m_wp.showCmd = static_cast<UINT>(values[4]);
    m_wp.flags = static_cast<UINT>(values[5]);
    m_pDockState->Serialize(ar);
    m_pDockState->m_dwVersion = 2;
    const DWORD nOuter = ReadBoundedCount(ar, kMaxOuterItems, kOuterItemBytes);
    for (DWORD i = 0; i < nOuter; ++i) {
        OuterItemData_t item;
        DWORD dwFlags = 0, dwUnassigned = 0;
        ar >> dwFlags >> item.m_nBarID;
        // Only the two known bits are kept: 0x01 for a bar floating in a mini frame, 0x02 for a
        // visible one.
        item.m_nFlags = static_cast<BYTE>(dwFlags & 0x03);
        ReadPoint(ar, item.m_ptFloatPos);
        ReadSize(ar, item.m_sizeDockedH);
        ReadSize(ar, item.m_sizeDockedV);
        ReadSize(ar, item.m_sizeFloated);
        ar >> dwUnassigned;
        // The marker is inverted: 0 means that a row order follows. Otherwise the item keeps the
        // state it was constructed with.
        if (dwUnassigned == 0) {
            DWORD nKey = 0, cx = 0, cy = 0;
            ar >> nKey;
            ReadRect(ar, item.m_rowOrder.m_rcPreferred);
            ar >> cx >> cy >> item.m_dwRowOrderFlags;
            item.m_rowOrder.m_nKey = static_cast<int>(nKey);
            item.m_rowOrder.m_nPreferredWidth = static_cast<int>(cx);
            item.m_rowOrder.m_nPreferredHeight = static_cast<int>(cy);
            item.m_bHasRowOrder = true;
        }
        m_arrOuterItems.push_back(item);
    }
    if (IncludesResizable()) {
        const DWORD nRecords = ReadBoundedCount(ar, kMaxBarRecords, kBarRecordBytes);
        for (DWORD i = 0; i < nRecords; ++i) {
            auto pRecord = std::make_unique<InternalDockStateBar>();
            pRecord->Serialize(ar, 0);
            m_arrBarStates.push_back(std::move(pRecord));
        }
        // A record docks into the dock bars of its circle, which are made when missing.
        // Every inner circle holds one of the frame's resizable bars at least: a higher
        // circle number never came from this frame (it would make four dock bars for every
        // circle up to it).
        const UINT nCircleLimit = CExtDockBar::GetCircleLimit(m_pFrame);
        for (const auto& pRecord : m_arrBarStates)
            if (pRecord->m_nCircleNo > nCircleLimit)
                AfxThrowArchiveException(CArchiveException::genericException);
        // Each ID takes four bytes, which is the least size the count is checked against.
        const DWORD nIDs = ReadBoundedCount(ar, kMaxAutoHiddenIDs, 4);
        for (DWORD i = 0; i < nIDs; ++i) {
            DWORD nID = 0;
            ar >> nID;
            m_arrAutoHiddenIDs.push_back(nID);
        }
    }
}

// Records the frame in three parts: bar records for floating containers and for the rows of the
// inner circles, the IDs of auto-hidden bars, and the framework's bar infos with the toolkit's
// extra values for the other bars. A bar in a container is reached through the container's record
// and kept out of the last part.
void CExtControlBar::InternalDockStateSite::StateGet()
{
    Clear();
    CFrameWnd* pFrame = m_pFrame;
    // This may change the circles, and the records below store circle numbers, so it has to run
    // before the first record is made.
    CExtDockBar::OptimizeCircles(pFrame);
    CWnd* pTop = PlacementWindowOf(pFrame);
    if (HasWindow(pTop))
        ::GetWindowPlacement(pTop->GetSafeHwnd(), &m_wp);
    m_wp.length = sizeof(m_wp);

    const std::vector<CControlBar*> arrBars = pFrame->GetControlBarList();
    // Records: floating containers, and the rows of the inner circles.
    for (CControlBar* pBar : arrBars) {
        if (!HasWindow(pBar))
            continue;
        CExtDynControlBar* pContainer = DYNAMIC_DOWNCAST(CExtDynControlBar, pBar);
        // A floating container is recorded once as a whole, with its children inside the record.
        // It is passed over here even if resizable bars are out of scope.
        if (pContainer != nullptr && pContainer->IsFloating()
            && DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pContainer->GetParentFrame()) != nullptr) {
            if (IncludesResizable()) {
                auto pRecord = std::make_unique<InternalDockStateBar>();
                pRecord->InitFromBar(pContainer, nullptr);
                m_arrBarStates.push_back(std::move(pRecord));
            }
            continue;
        }
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar);
        // Only the dock bars of inner circles go on. Circle 0 is covered by the bar infos further
        // down, and the inner dock bars of containers by the containers' own records.
        if (pDock == nullptr || DYNAMIC_DOWNCAST(CExtDockDynBar, pDock) != nullptr || pDock->GetCircleNo() == 0
            || DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pDock->GetParentFrame()) != nullptr || !IncludesResizable())
            continue;
        // Row breaks are noted as in InitFromBar: a null entry is remembered until the next real
        // bar, which then carries kNewRow.
        bool bBreak = false;
        for (int i = 1; i < pDock->m_arrBars.GetSize(); ++i) {
            void* p = pDock->m_arrBars[i];
            if (p == nullptr) {
                bBreak = true;
                continue;
            }
            if (FwIsPlaceHolder(p))
                continue;
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, static_cast<CObject*>(static_cast<CControlBar*>(p)));
            if (pExt == nullptr || !HasWindow(pExt))
                continue;
            auto pRecord = std::make_unique<InternalDockStateBar>();
            pRecord->InitFromBar(pExt, nullptr);
            if (bBreak)
                pRecord->m_dwRecordFlags |= InternalDockStateBar::kNewRow;
            bBreak = false;
            m_arrBarStates.push_back(std::move(pRecord));
        }
    }
    // Auto-hidden bars, side by side until a side without an auto-hide area.
    if (IncludesResizable()) {
        const UINT kSides[4] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
        for (UINT nSide : kSides) {
            CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pFrame->GetControlBar(nSide));
            CExtTabWnd* pArea = pDock != nullptr ? reinterpret_cast<CExtTabWnd*>(pDock->GetAutoHideArea()) : nullptr;
            if (pArea == nullptr)
                break;
            for (int i = 0; i < pArea->GetItemCount(); ++i) {
                CExtTabWnd::TAB_ITEM_INFO* pItem = pArea->GetItemAt(i);
                CExtControlBar* pItemBar = reinterpret_cast<CExtControlBar*>(pItem->LParamGet());
                // Only the active item of a group gives its bar's ID, so a group of several tabs
                // is not listed once for each tab. ApplyOnce switches auto-hide on again for the
                // listed bars.
                if ((pItem->GetStyle() & __ETWI_IN_GROUP_ACTIVE) != 0 && HasWindow(pItemBar))
                    m_arrAutoHiddenIDs.push_back(static_cast<DWORD>(::GetDlgCtrlID(pItemBar->GetSafeHwnd())));
            }
        }
    }
    // The framework's bar infos and the outer items.
    for (CControlBar* pBar : arrBars) {
        // Containers, their inner dock bars and the bars docked in those are left out, because the
        // records above already describe them.
        if (!HasWindow(pBar) || DYNAMIC_DOWNCAST(CExtDynControlBar, pBar) != nullptr
            || DYNAMIC_DOWNCAST(CExtDockDynBar, pBar) != nullptr || DYNAMIC_DOWNCAST(CExtDockDynBar, pBar->m_pDockBar) != nullptr)
            continue;
        if (CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar))
            if (pDock->GetCircleNo() != 0)
                continue;
        // A floating dock bar is stored only if it holds bars and none of them is a container. An
        // empty one has nothing to bring back, and for a container StateSet builds the mini frame
        // from the record.
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating) {
            CDockBar* pFloat = static_cast<CDockBar*>(pBar);
            bool bAny = false, bContainer = false;
            for (int i = 1; i < pFloat->m_arrBars.GetSize(); ++i)
                if (CControlBar* p = pFloat->GetDockedControlBar(i)) {
                    bAny = true;
                    if (DYNAMIC_DOWNCAST(CExtDynControlBar, p) != nullptr)
                        bContainer = true;
                }
            if (!bAny || bContainer)
                continue;
        }
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        // The info is owned here until the end of the loop body, where it either passes to the
        // dock state or is deleted.
        CControlBarInfo* pInfo = new CControlBarInfo;
        pBar->GetBarInfo(pInfo);
        if (pExt != nullptr) {
            const bool bFixed = IsFixedSizeBar(pExt);
            CExtDockBar* pItsDock = DYNAMIC_DOWNCAST(CExtDockBar, pExt->m_pDockBar);
            // Resizable bars docked in an inner circle get no outer item, as their sizes travel in
            // their bar records. Fixed bars, floating bars and bars in circle 0 do get one.
            const bool bOuter = bFixed || pExt->IsFloating() || (pItsDock != nullptr && pItsDock->GetCircleNo() == 0);
            if (bOuter) {
                OuterItemData_t item;
                item.m_nBarID = static_cast<DWORD>(::GetDlgCtrlID(pExt->GetSafeHwnd()));
                item.m_ptFloatPos = pExt->m_ptFloatPos;
                item.m_sizeDockedH = pExt->m_sizeDockedH;
                item.m_sizeDockedV = pExt->m_sizeDockedV;
                item.m_sizeFloated = pExt->m_sizeFloated;
                // The row order is copied into the item, so the layout does not depend on the bar
                // keeping its record.
                if (CExtBarRowOrderRecord* pRecord = pExt->GetRowOrderRecord()) {
                    item.m_rowOrder = *pRecord;
                    item.m_bHasRowOrder = true;
                }
                if (pExt->IsVisible())
                    item.m_nFlags |= 0x02;
                // Only a bar in a mini frame floats. A bar that was never docked (one kept
                // hidden for its commands) stands in no dock bar either: a floating record
                // would float it into a mini frame of its own at each restore.
                if (pExt->IsFloating()) {
                    if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pExt->GetParentFrame())) {
                        item.m_nFlags |= 0x01;
                        CRect rcMini;
                        ::GetWindowRect(pMini->GetSafeHwnd(), &rcMini);
                        // The mini frame's real corner replaces the position remembered by the
                        // bar.
                        item.m_ptFloatPos = rcMini.TopLeft();
                        // The item keeps the floating frame's size: the bar's floating
                        // size with the frame's non-client part (taken off on restore).
                        CRect rcClient;
                        ::GetClientRect(pMini->GetSafeHwnd(), &rcClient);
                        // A bar with a floating size of 200 by 100 in a frame that adds 8 by 30 is
                        // stored as 208 by 130. ApplyDockState uses this as the frame's size and
                        // takes the frame's own difference off again to get the bar's size.
                        item.m_sizeFloated.cx += rcMini.Width() - rcClient.Width();
                        item.m_sizeFloated.cy += rcMini.Height() - rcClient.Height();
                        if (bFixed)
                            pInfo->m_nMRUWidth = static_cast<UINT>(item.m_sizeFloated.cx);
                    }
                }
                m_arrOuterItems.push_back(item);
            }
        }
        // A restore finds bars by their ID, so an info with ID 0 could not be matched and is
        // dropped.
        if (pInfo->m_nBarID != 0)
            m_pDockState->m_arrBarInfo.Add(pInfo);
        else
            delete pInfo;
    }
}

// Brings the bars in scope to a neutral state before a layout is applied: floating ones return to
// a side, resizable ones in inner circles and containers are hidden, and bars never docked get a
// place. The records then start from docked bars.
void CExtControlBar::InternalDockStateSite::ParkBars()
{
    CFrameWnd* pFrame = m_pFrame;
    std::vector<CExtControlBar*> arrFloating;
    for (CControlBar* pBar : pFrame->GetControlBarList()) {
        // The loop walks a copy of the bar list while it docks and hides bars, so each bar is
        // checked against the live list before it is used.
        if (!IsStillFrameBar(pFrame, pBar) || pBar->IsDockBar() || !IsInScope(pBar))
            continue;
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt != nullptr && DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pExt->GetParentFrame()) != nullptr) {
            // Floating bars are only collected here and docked in the second loop. A floating row
            // container is not collected: its bars are moved singly, and once empty it is left to
            // DropEmptyContainers.
            if (DYNAMIC_DOWNCAST(CExtDynControlBar, pExt) == nullptr || DYNAMIC_DOWNCAST(CExtDynTabControlBar, pExt) != nullptr)
                arrFloating.push_back(pExt);
            continue;
        }
        // Docking needs a dock site, and a bar that is not a toolkit bar also needs a dock
        // context. Bars lacking these are left alone.
        if (pBar->m_pDockSite == nullptr || (pBar->m_pDockContext == nullptr && pExt == nullptr))
            continue;
        if (DYNAMIC_DOWNCAST(CExtDynControlBar, pBar) != nullptr)
            continue;
        if (pBar->m_pDockBar == nullptr) {
            pFrame->DockControlBar(pBar);
            pFrame->ShowControlBar(pBar, FALSE, TRUE);
            continue;
        }
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, pBar->m_pDockBar);
        if (pExt != nullptr && !IsFixedSizeBar(pExt) && IncludesResizable() && pDock != nullptr
            && (pDock->GetCircleNo() != 0 || DYNAMIC_DOWNCAST(CExtDockDynBar, pDock) != nullptr)) {
            // Auto-hide is ended before the bar is hidden, so that the stored layout alone decides
            // which bars are auto-hidden afterwards.
            if (pExt->AutoHideModeGet())
                pExt->AutoHideModeSet(false, false, false, true);
            pFrame->ShowControlBar(pExt, FALSE, TRUE);
        }
    }
    // Floating bars go back to a side first.
    for (CExtControlBar* pBar : arrFloating) {
        if (!IsStillFrameBar(pFrame, pBar) && !HasWindow(pBar))
            continue;
        const DWORD dwAlign = pBar->m_dwStyle & CBRS_ALIGN_ANY;
        // The side comes from the alignment bits in the bar's style, tested in the order bottom,
        // left, right. A bar with none of the three goes to the top.
        const UINT nSide = (dwAlign & CBRS_ALIGN_BOTTOM) != 0 ? AFX_IDW_DOCKBAR_BOTTOM
            : (dwAlign & CBRS_ALIGN_LEFT) != 0                ? AFX_IDW_DOCKBAR_LEFT
            : (dwAlign & CBRS_ALIGN_RIGHT) != 0               ? AFX_IDW_DOCKBAR_RIGHT
                                                              : AFX_IDW_DOCKBAR_TOP;
        // A fixed bar is hidden before it docks, so that it does not flash up at a side it may
        // leave again. Resizable bars dock through the toolkit's own DockAtSide.
        if (IsFixedSizeBar(pBar)) {
            ::ShowWindow(pBar->GetSafeHwnd(), SW_HIDE);
            pFrame->DockControlBar(pBar, nSide);
        } else {
            pBar->DockAtSide(nSide, false, pFrame, false);
        }
        if (HasWindow(pBar))
            pFrame->ShowControlBar(pBar, FALSE, TRUE);
    }
    // Moving the bars may have emptied circles. This is settled before the records look up their
    // dock bars by circle number.
    CExtDockBar::OptimizeCircles(pFrame);
    pFrame->RecalcLayout();
}

// Applies the part of the layout outside the records. Infos are first matched to live bars, the
// items then give the bars their sizes, SetBarInfo docks them, and floating bars get their frames
// placed. Mini frames that end up empty are closed last.
void CExtControlBar::InternalDockStateSite::ApplyDockState()
{
    CFrameWnd* pFrame = m_pFrame;
    CDockState& state = *m_pDockState;
    auto inScope = [&](CControlBarInfo* pInfo) -> bool {
        if (pInfo->m_bDockBar)
            return true;
        // An ID without a bar passes this test, since there is nothing to judge its scope by; the
        // lookup further down then drops the info.
        CControlBar* pBar = pFrame->GetControlBar(pInfo->m_nBarID);
        return pBar == nullptr || IsInScope(pBar);
    };
    std::vector<CControlBarInfo*> arr;
    for (int i = 0; i < state.m_arrBarInfo.GetSize(); ++i) {
        CControlBarInfo* pInfo = static_cast<CControlBarInfo*>(state.m_arrBarInfo[i]);
        // The pointer is valid for one application only, so one left from an earlier use is
        // cleared before the bar is looked up.
        pInfo->m_pBar = nullptr;
        if (!inScope(pInfo))
            continue;
        if (pInfo->m_bDockBar && pInfo->m_bFloating) {
            // A floating dock bar: only when it names a bar in scope.
            bool bAny = false;
            for (int k = 0; k < pInfo->m_arrBarID.GetSize(); ++k) {
                // The list holds control IDs stored as pointers, with zeros between rows. Zero and
                // numbers beyond 16 bits are not looked up.
                const UINT nID = static_cast<UINT>(reinterpret_cast<DWORD_PTR>(pInfo->m_arrBarID[k]));
                CControlBar* pBar = nID != 0 && nID < 0x10000 ? pFrame->GetControlBar(nID) : nullptr;
                if (pBar != nullptr && IsInScope(pBar))
                    bAny = true;
            }
            if (!bAny)
                continue;
            try {
                // The frame starts at the stored position with a token size of 10 by 10; its real
                // size comes from the later layout or from the floating item. If creation throws,
                // this info alone is dropped.
                CMiniDockFrameWnd* pMini = pFrame->CreateFloatingFrame(pInfo->m_bHorz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
                ::SetWindowPos(pMini->GetSafeHwnd(), nullptr, pInfo->m_pointPos.x, pInfo->m_pointPos.y, 10, 10,
                               SWP_NOZORDER | SWP_NOACTIVATE);
                pMini->m_wndDockBar.m_nMRUWidth = pInfo->m_nMRUWidth;
                pInfo->m_pBar = &pMini->m_wndDockBar;
            } catch (CException* e) {
                e->Delete();
                continue;
            }
        } else {
            CControlBar* pBar = pFrame->GetControlBar(pInfo->m_nBarID);
            if (pBar == nullptr)
                continue;
            pBar->m_nMRUWidth = pInfo->m_nMRUWidth;
            pInfo->m_pBar = pBar;
        }
        // Only infos with a live bar get here, so the passes below work on this list and not on
        // the whole dock state.
        arr.push_back(pInfo);
    }
    for (const OuterItemData_t& item : m_arrOuterItems) {
        CExtControlBar* pBar = FindToolkitBar(pFrame, item.m_nBarID);
        if (pBar == nullptr || !IsInScope(pBar))
            continue;
        pBar->m_ptFloatPos = item.m_ptFloatPos;
        pBar->m_sizeDockedH = item.m_sizeDockedH;
        pBar->m_sizeDockedV = item.m_sizeDockedV;
        // A floating item keeps its frame's size; the bar's own is that less the frame's
        // non-client part.
        pBar->m_sizeFloated = item.m_sizeFloated;
        // The subtraction applies only to a bar already in a mini frame. For others the frame's
        // size stands for now, and the floating loop further down corrects it once the frame
        // exists.
        if ((item.m_nFlags & 0x01) != 0)
            if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame()))
                pBar->m_sizeFloated -= FrameNcSize(pMini->GetSafeHwnd());
        if (item.m_bHasRowOrder) {
            // A copy is passed, since the item is read-only here and the setter takes a changeable
            // record.
            CExtBarRowOrderRecord record = item.m_rowOrder;
            pBar->SetRowOrderRecord(&record);
        }
    }
    // Dock bars gather their bars first, then the bars take their own infos.
    for (int nPass = 0; nPass < 2; ++nPass) {
        for (CControlBarInfo* pInfo : arr) {
            if (pInfo->m_pBar == nullptr || (pInfo->m_bDockBar != FALSE) != (nPass == 0))
                continue;
            // An ID stored for a dock bar may belong to some other bar by now. Such an info is
            // skipped, because a list of docked bars means nothing to a bar that is no dock bar.
            if (pInfo->m_bDockBar && !pInfo->m_pBar->IsDockBar())
                continue;
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pInfo->m_pBar);
            // Only an info that carries the bar's last floating place has a float position
            // to give (-1, -1: the bar never floated); otherwise the bar keeps the one its
            // item gave.
            if (pExt != nullptr && pExt->m_pDockContext != nullptr && pInfo->m_bDocking
                && pInfo->m_ptMRUFloatPos != CPoint(-1, -1))
                pExt->m_ptFloatPos = pInfo->m_ptMRUFloatPos;
            pInfo->m_pBar->SetBarInfo(pInfo, pFrame);
        }
    }
    for (const OuterItemData_t& item : m_arrOuterItems) {
        // Docked items are finished; only bars stored as floating need a frame placed.
        if ((item.m_nFlags & 0x01) == 0)
            continue;
        CExtControlBar* pBar = FindToolkitBar(pFrame, item.m_nBarID);
        if (pBar == nullptr || !IsInScope(pBar))
            continue;
        const CRect rc = KeepInWorkArea(CRect(item.m_ptFloatPos, item.m_sizeFloated));
        CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame());
        // SetBarInfo left this bar outside any mini frame, so it is floated now. An item of 208 by
        // 130 in a new frame that adds 8 by 30 gives the bar a floating size of 200 by 100.
        if (pMini == nullptr) {
            pBar->FloatBar(rc.left, rc.top, CBRS_ALIGN_TOP);
            if (CMiniDockFrameWnd* pNew = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pBar->GetParentFrame())) {
                pBar->m_sizeFloated = item.m_sizeFloated - FrameNcSize(pNew->GetSafeHwnd());
                pNew->RecalcLayout();
            }
            // Floating the bar may show it, so a bar stored as hidden is hidden again afterwards.
            if ((item.m_nFlags & 0x02) == 0 && HasWindow(pBar))
                pFrame->ShowControlBar(pBar, FALSE, TRUE);
            continue;
        }
        // The bar's own floating size: the frame's less its non-client part.
        pBar->m_sizeFloated = item.m_sizeFloated - FrameNcSize(pMini->GetSafeHwnd());
        CRect rcMini;
        ::GetWindowRect(pMini->GetSafeHwnd(), &rcMini);
        // The frame already stands at its place, so only the bar's visibility and the frame's
        // layout are brought up to date.
        if (rcMini.TopLeft() == rc.TopLeft()) {
            pBar->DelayShow((item.m_nFlags & 0x02) != 0 ? TRUE : FALSE);
            pMini->RecalcLayout();
            continue;
        }
        pBar->CreateNcAreaButtons();
        // A resizable bar's frame must keep the rectangle set below, so the style that would fit
        // it round the bar is removed first.
        if (!IsFixedSizeBar(pBar))
            pMini->ModifyStyle(FWS_SNAPTOBARS, 0);
        ::SetWindowPos(pMini->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
        // A hidden bar's frame is still moved and sized above but not shown, so it is in its place
        // when the bar is shown later.
        if ((item.m_nFlags & 0x02) != 0) {
            pBar->DelayShow(TRUE);
            // The bar's floating size is the frame's without its non-client part.
            pBar->m_sizeFloated = rc.Size() - FrameNcSize(pMini->GetSafeHwnd());
            ::ShowWindow(pMini->GetSafeHwnd(), SW_SHOWNA);
            pMini->RecalcLayout();
            pBar->RepositionSingleChild(-1, -1, true);
        }
    }
    for (CControlBarInfo* pInfo : arr) {
        if (!pInfo->m_bDockBar || !pInfo->m_bFloating || pInfo->m_pBar == nullptr)
            continue;
        CDockBar* pFloat = static_cast<CDockBar*>(pInfo->m_pBar);
        // A mini frame whose bars are all hidden is not shown, as it would appear as an empty
        // window.
        if (!HasWindow(pFloat) || pFloat->GetDockedVisibleCount() == 0)
            continue;
        CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(::GetParent(pFloat->GetSafeHwnd())));
        if (pMini == nullptr)
            continue;
        pMini->RecalcLayout();
        ::ShowWindow(pMini->GetSafeHwnd(), SW_SHOWNA);
        for (int i = 1; i < pFloat->m_arrBars.GetSize(); ++i)
            if (CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pFloat->GetDockedControlBar(i)))
                if (!IsFixedSizeBar(pExt))
                    pExt->RecalcNcFrame();
    }
    // Mini frames left without bars close.
    std::vector<HWND> arrEmpty;
    for (CControlBar* pBar : pFrame->GetControlBarList())
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating && static_cast<CDockBar*>(pBar)->GetDockedCount() == 0)
            arrEmpty.push_back(::GetParent(pBar->GetSafeHwnd()));
    for (HWND h : arrEmpty)
        if (::IsWindow(h))
            ::DestroyWindow(h);
}

// The order of the steps matters: the window gets its size first, the bars are parked, the records
// build containers and inner circles, auto-hide is set, and the dock state places the rest. A
// layout pass follows between PreApply and PostApply. An exception leaves the frame partly
// changed, which StateSet has to undo.
void CExtControlBar::InternalDockStateSite::ApplyOnce(bool bApplyPlacement)
{
    CFrameWnd* pFrame = m_pFrame;
    if (bApplyPlacement) {
        CRect rc(m_wp.rcNormalPosition);
        // For a hidden, minimized or maximized window the bars are laid out in the whole work area
        // instead of the normal rectangle. The show command itself is not carried out here;
        // SerializeBarState hands it back to the caller.
        switch (m_wp.showCmd) {
        case SW_HIDE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMAXIMIZED:
        case SW_SHOWMINNOACTIVE:
        case SW_FORCEMINIMIZE:
            rc = WorkAreaOf(rc);
            break;
        default:
            break;
        }
        CWnd* pTop = PlacementWindowOf(pFrame);
        // If the frame sits inside another top-level window, the frame only takes the size, while
        // the screen position goes to the top-level window.
        if (pTop != nullptr && pTop != pFrame) {
            ::SetWindowPos(pFrame->GetSafeHwnd(), nullptr, 0, 0, rc.Width(), rc.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
            ::SetWindowPos(pTop->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        } else {
            ::SetWindowPos(pFrame->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
        }
    }
    // Must run before the records: they dock bars in order into dock bars that should not still
    // show the old arrangement.
    ParkBars();
    if (IncludesResizable()) {
        for (auto& pRecord : m_arrBarStates)
            pRecord->StateSet(pFrame, nullptr);
        // Auto-hidden bars. A bar that no longer exists (the program dropped it since the
        // layout was saved) is skipped: the other bars, parked above, still get their places,
        // sizes and floating frames from the rest of the layout.
        for (DWORD nID : m_arrAutoHiddenIDs) {
            CExtControlBar* pBar = FindToolkitBar(pFrame, nID);
            if (pBar == nullptr)
                continue;
            pBar->AutoHideModeSet(true, false, false, true);
        }
    }
    // Comes after the records, so that the circles and containers they need already exist when the
    // remaining bars are docked around them.
    ApplyDockState();
    if (IncludesResizable())
        for (auto& pRecord : m_arrBarStates)
            pRecord->PreApply(pFrame);
    // PostApply selects tabs and lays out mini frames, which needs the bars to have been through a
    // frame layout first.
    pFrame->RecalcLayout();
    if (IncludesResizable())
        for (auto& pRecord : m_arrBarStates)
            pRecord->PostApply(pFrame);
    if (IncludesFixed()) {
        // Containers are left out here, since PostApply has already dealt with them.
        for (CControlBar* pBar : pFrame->GetControlBarList()) {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            if (pExt == nullptr || !HasWindow(pExt) || !IsFixedSizeBar(pExt) || DYNAMIC_DOWNCAST(CExtDynControlBar, pExt) != nullptr)
                continue;
            pExt->RecalcNcFrame();
            if (CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, pExt->GetParentFrame()))
                pMini->RecalcLayout();
        }
    }
    pFrame->RecalcLayout();
    // The containers the bars were in before the restore are empty now when the layout
    // built its own: they go, so that the next restore finds the frame as this one left it.
    DropEmptyContainers(pFrame);
    pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
}

bool CExtControlBar::InternalDockStateSite::StateSet(bool bApplyPlacement)
{
    // What the frame looks like now, put back when the stored layout cannot be applied.
    InternalDockStateSite before(m_pFrame, IncludesFixed(), IncludesResizable());
    // The snapshot must be taken before ApplyOnce touches the frame. It has the same scope as this
    // site, so undoing leaves bars outside that scope alone.
    before.StateGet();
    try {
        ApplyOnce(bApplyPlacement);
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    try {
        // With false the old bar layout is put back without moving or sizing the window. If this
        // fails too, the exception ends here and the caller still gets false.
        before.ApplyOnce(false);
    } catch (CException* e) {
        e->Delete();
    }
    // Containers the failed attempt made for its own layout are left empty now: they go.
    DropEmptyContainers(m_pFrame);
    return false;
}

// =======================================================================================
// Entry points
bool CExtControlBar::SerializeBarState(CArchive& ar, CFrameWnd* pFrame, LPWINDOWPLACEMENT pFrameWp,
                                       bool bSerializeFixedBars, bool bSerializeResizableBars,
                                       bool bEnableThrowExceptions)
{
    // A frame without a window gives false even when exceptions are enabled.
    if (!HasWindow(pFrame))
        return false;
    auto& map = SerializationMap();
    // Applying a layout sends messages and calls into bars, which may lead back here for the same
    // frame. A second run would take or change the layout while the first is half done, so it is
    // refused.
    if (map.count(pFrame) != 0) {
        // Only the call that added the frame removes it again.
        if (bEnableThrowExceptions)
            AfxThrowUserException();
        return false;
    }
    map[pFrame] = ar.IsLoading() ? 1 : 0;
    // A guard object, so that the frame is also released on the early returns and when an
    // exception is passed on.
    struct Leave
    {
        CFrameWnd* pFrame;
        bool bLoading;
        // However the call ends, a load refreshes the OLE control container marks of the
        // frame's windows (the bars may have moved between frames) before the frame leaves.
        ~Leave()
        {
            if (bLoading && HasWindow(pFrame))
                UpdateOleControlContainerMarks(pFrame);
            SerializationMap().erase(pFrame);
        }
    } leave{pFrame, ar.IsLoading() != FALSE};

    // The mode is 1 for fixed bars, 2 for resizable ones and 3 for both. A load must ask for the
    // same mode as the save: the bar records are in the stream only if bit 2 is set, and reading
    // them with another mode would misplace the fields.
    const DWORD nMode = (bSerializeFixedBars ? 1u : 0u) | (bSerializeResizableBars ? 2u : 0u);
    bool bResult = false;
    try {
        InternalDockStateSite site(pFrame, bSerializeFixedBars, bSerializeResizableBars);
        if (ar.IsStoring()) {
            ar << nMode << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
            site.StateGet();
            // A layout saved while the window is minimized should not come back minimized, so the
            // state it would have been restored to is stored instead: maximized if the flag says
            // so, otherwise normal.
            if (site.m_wp.showCmd == SW_SHOWMINIMIZED)
                site.m_wp.showCmd = (site.m_wp.flags & WPF_RESTORETOMAXIMIZED) != 0 ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
            site.Serialize(ar);
            pFrame->SetMessageText(AFX_IDS_IDLEMESSAGE);
            bResult = true;
        } else {
            DWORD nStoredMode = 0, nReserved = 0;
            ar >> nStoredMode;
            // A different mode is a refusal and not a read error. Nothing of the frame has changed
            // by then, and the guard still releases it.
            if (nStoredMode != nMode) {
                if (bEnableThrowExceptions)
                    AfxThrowUserException();
                return false;
            }
            for (int i = 0; i < 4; ++i)
                ar >> nReserved;
            ReapplyCurrentPlacement(pFrame);
            site.Serialize(ar);   // the whole site is read before anything changes
            // A placement pointer has two roles on loading: passing one also asks for the window
            // to be moved and sized, and it receives the stored placement afterwards.
            bResult = site.StateSet(pFrameWp != nullptr);
        }
        // The caller gets the placement that was saved or read. As no show command was carried
        // out, showing the window in its stored state is left to the caller.
        if (pFrameWp != nullptr)
            memcpy(pFrameWp, &site.m_wp, sizeof(WINDOWPLACEMENT));
        // The bars are told after a save and after a load, also when StateSet failed and put the
        // old layout back. The argument is true for a save.
        for (CControlBar* pBar : pFrame->GetControlBarList()) {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
            if (pExt == nullptr || !HasWindow(pExt))
                continue;
            const bool bSelected = IsFixedSizeBar(pExt) ? bSerializeFixedBars : bSerializeResizableBars;
            if (bSelected)
                pExt->OnBarStateSerialized(ar.IsStoring() != FALSE);
        }
    } catch (CException* e) {
        if (bEnableThrowExceptions)
            throw;
        // A caught framework exception that is not passed on has to be deleted by whoever caught
        // it.
        e->Delete();
        bResult = false;
    }
    return bResult;
}

// The registry key of a frame's bar state; false (or the user exception) when the frame has no
// window or no command profile.
static bool BarStateRegistryPath(CFrameWnd* pFrame, LPCTSTR strRegKeyCompany, LPCTSTR strRegKeyProduct,
                                 LPCTSTR strProfileName, bool bEnableThrowExceptions, CString& strPath)
{
    if (!HasWindow(pFrame))
        return false;
    // The command profile is only a condition for going on. The key is built from strProfileName
    // and the two key names, not from this profile's name.
    LPCTSTR strCmdProfile = g_CmdManager->ProfileNameForWindow(pFrame->GetSafeHwnd());
    if (strCmdProfile == nullptr || *strCmdProfile == '\0') {
        if (bEnableThrowExceptions)
            AfxThrowUserException();
        return false;
    }
    strPath = BuildProfileRegistryPath("ControlBar", strProfileName, strRegKeyCompany, strRegKeyProduct);
    return true;
}

// Loads the frame's bar state from its registry key, or saves it there (bStoring). A load
// whose key cannot be read puts the frame's current placement back.
static bool TransferBarStateWithRegistry(bool bStoring, CFrameWnd* pFrame, LPCTSTR strRegKeyCompany,
                                         LPCTSTR strRegKeyProduct, LPCTSTR strProfileName,
                                         LPWINDOWPLACEMENT pFrameWp, bool bSerializeFixedBars,
                                         bool bSerializeResizableBars, HKEY hKeyRoot, bool bEnableThrowExceptions)
{
    CString strPath;
    if (!BarStateRegistryPath(pFrame, strRegKeyCompany, strRegKeyProduct, strProfileName, bEnableThrowExceptions,
                              strPath))
        return false;
    try {
        CMemFile file(1024);
        // On loading, the whole registry content is copied into the memory file first, so the
        // frame is not touched by the restore until the data is at hand.
        if (!bStoring && !RegistryArchiveLoad(file, strPath, hKeyRoot, bEnableThrowExceptions)) {
            ReapplyCurrentPlacement(pFrame);
            return false;
        }
        {
            CArchive ar(&file, bStoring ? CArchive::store : CArchive::load, 4096);
            const bool bResult = CExtControlBar::SerializeBarState(ar, pFrame, pFrameWp, bSerializeFixedBars,
                                                                   bSerializeResizableBars, bEnableThrowExceptions);
            // A load is finished here. A failed save leaves here too, before the registry is
            // written, so the layout stored earlier remains.
            if (!bStoring || !bResult)
                return bResult;
            // The archive holds back up to 4096 bytes in its own buffer. It must be flushed and
            // closed before the memory file is saved, or the end of the layout would be missing.
            ar.Flush();
            ar.Close();
        }
        return RegistryArchiveSave(file, strPath, hKeyRoot, bEnableThrowExceptions);
    } catch (CException* e) {
        if (bEnableThrowExceptions)
            throw;
        e->Delete();
    }
    return false;
}

// True means that the key was read and the layout applied. A non-null pFrameWp also moves and
// sizes the window and receives the stored placement.
bool CExtControlBar::LoadBarStateFromRegistry(CFrameWnd* pFrame, LPCTSTR strRegKeyCompany, LPCTSTR strRegKeyProduct,
                                              LPCTSTR strProfileName, LPWINDOWPLACEMENT pFrameWp,
                                              bool bSerializeFixedBars, bool bSerializeResizableBars, HKEY hKeyRoot,
                                              bool bEnableThrowExceptions)
{
    return TransferBarStateWithRegistry(false, pFrame, strRegKeyCompany, strRegKeyProduct, strProfileName, pFrameWp,
                                        bSerializeFixedBars, bSerializeResizableBars, hKeyRoot,
                                        bEnableThrowExceptions);
}

// On saving, pFrameWp is output only: it receives the placement that was stored, with a minimized
// state already replaced by the one it restores to.
bool CExtControlBar::SaveBarStateToRegistry(CFrameWnd* pFrame, LPCTSTR strRegKeyCompany, LPCTSTR strRegKeyProduct,
                                            LPCTSTR strProfileName, LPWINDOWPLACEMENT pFrameWp,
                                            bool bSerializeFixedBars, bool bSerializeResizableBars, HKEY hKeyRoot,
                                            bool bEnableThrowExceptions)
{
    return TransferBarStateWithRegistry(true, pFrame, strRegKeyCompany, strRegKeyProduct, strProfileName, pFrameWp,
                                        bSerializeFixedBars, bSerializeResizableBars, hKeyRoot,
                                        bEnableThrowExceptions);
}
