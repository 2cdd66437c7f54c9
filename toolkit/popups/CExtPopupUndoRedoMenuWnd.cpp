/*
 * Runs an undo-style drop-down: a list in which pointing at an entry chooses it together with the
 * entries above it, and a popup that shows the number chosen in a caption under the list. Mouse
 * moves, keys, scrolling and timer ticks end in SelectFirstItems, which rebuilds the selection as
 * a run from item 0 and reports it through OnListBoxSelChange. That method asks the callback
 * first, then has the popup recount and repaint its caption, then messages the command receiver.
 * The popup creates the list with itself as the cookie, and static forwarders pass the list's
 * callbacks on to the ones set on the popup. A callback may close the popup, so the window is
 * tested again after several of these calls.
 */
#include "CExtPopupUndoRedoMenuWnd.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CExtPopupUndoRedoListBox, CExtPopupInplaceListBox)
IMPLEMENT_DYNCREATE(CExtPopupUndoRedoMenuWnd, CExtPopupControlMenuWnd)

namespace {

// Each id has its own bit in m_nTimerFlags: 0x01 for scrolling up, 0x02 for scrolling down.
const UINT_PTR s_nUndoListTimerUp = 2;
const UINT_PTR s_nUndoListTimerDown = 3;

} // namespace

// ---- the list ------------------------------------------------------------------------------------

CExtPopupUndoRedoListBox::CExtPopupUndoRedoListBox() = default;

CExtPopupUndoRedoListBox::~CExtPopupUndoRedoListBox() = default;

CExtPopupUndoRedoMenuWnd* CExtPopupUndoRedoListBox::GetUndoPopup() const
{
    return dynamic_cast<CExtPopupUndoRedoMenuWnd*>(GetHostMenu());
}

// Maps the pointer's distance outside the list, in pixels, to a timer period in milliseconds: the
// further away, the faster. Each ten pixels move one step along the table, so 25 gives index 2 and
// 200 ms. Negative distances count as 0 (500 ms), and from 40 on the period stays at 50 ms.
int CExtPopupUndoRedoListBox::ScrollPeriod(int nDistance)
{
    static const int s_arrUndoListPeriods[5] = {500, 300, 200, 100, 50};
    return s_arrUndoListPeriods[std::min(std::max(0, nDistance) / 10, 4)];
}

int CExtPopupUndoRedoListBox::GetSelCount() const
{
    if (m_hWnd == nullptr)
        return 0;
    const LRESULT n = ::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0);
    // LB_GETSELCOUNT answers LB_ERR, a negative number, for a single-selection list; that counts
    // as nothing selected.
    return n > 0 ? static_cast<int>(n) : 0;
}

// True when the selection is exactly items 0 to n. The count alone could match a selection with
// gaps, and the loop alone would accept extra items below n, so both tests are needed. Callers use
// it to skip SelectFirstItems, which reports a change even when the selection stays the same.
bool CExtPopupUndoRedoListBox::IsSelectedUpTo(int n) const
{
    if (GetSelCount() != n + 1)
        return false;
    for (int i = 0; i <= n; ++i)
        if (::SendMessageA(m_hWnd, LB_GETSEL, static_cast<WPARAM>(i), 0) <= 0)
            return false;
    return true;
}

void CExtPopupUndoRedoListBox::SelectFirstItems(int n)
{
    if (m_hWnd == nullptr)
        return;
    const int nCount = GetCount();
    if (nCount <= 0)
        return;
    // An index outside the list is clamped, so item 0 is chosen at the least: the selection never
    // becomes empty here while the list has items.
    n = std::max(0, std::min(n, nCount - 1));
    // Everything off (from the last entry down to 0), then 0 .. n on.
    ::SendMessageA(m_hWnd, LB_SELITEMRANGEEX, static_cast<WPARAM>(nCount - 1), 0);
    // LB_SELITEMRANGEEX selects when the first index is below the last and deselects when it is
    // above. A range of 0 to 0 is neither, so the single item goes through LB_SETSEL.
    if (n == 0)
        ::SendMessageA(m_hWnd, LB_SETSEL, TRUE, 0);
    else
        ::SendMessageA(m_hWnd, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(n));
    // The current entry is the last one chosen. Choosing scrolls nothing: the list box would
    // bring its caret into view, and the callers scroll themselves (a drag below the list
    // moved two entries a tick and never reached the last one).
    const int nTop = GetTopIndex();
    ::SendMessageA(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(n), TRUE);
    if (GetTopIndex() != nTop)
        SetTopIndex(nTop);
    // Comes last, when selection, caret and scroll position are settled, because the handlers read
    // them. The callback may destroy the window, so callers that go on using it should test it
    // first.
    OnListBoxSelChange();
}

// A callback that returns true ends the matter: the caption is not refreshed and no message is
// sent.
LRESULT CExtPopupUndoRedoListBox::OnListBoxSelChange()
{
    if (m_pCbListBoxSelection != nullptr && m_pCbListBoxSelection(*this, m_pSelectionCookie, __SAT_SELCHANGE))
        return 1;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    if (CExtPopupUndoRedoMenuWnd* pPopup = GetUndoPopup())
        pPopup->OnListSelectionChanged();
    // In a multiple-selection list GetCurSel gives the caret item, which SelectFirstItems has just
    // set to the last one chosen.
    POPUPLISTBOXSELINFO info = {this, GetCurSel()};
    return SendToReceiver(g_nMsgPopupListBoxSelChange, reinterpret_cast<WPARAM>(&info));
}

// Returns the first item, from the top one on, whose lower edge reaches the client bottom, so a
// partly visible item counts. With a client height of 100 and items 18 high, item 4 ends at 90 and
// item 5 at 108, so the answer is 5. If the items end before the bottom it is the last one, and -1
// for an empty list.
int CExtPopupUndoRedoListBox::LastVisibleItem() const
{
    const int nCount = GetCount();
    if (nCount <= 0)
        return -1;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    for (int i = std::max(0, GetTopIndex()); i < nCount; ++i) {
        RECT rc = {0, 0, 0, 0};
        ::SendMessageA(m_hWnd, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&rc));
        if (rc.bottom >= rcClient.bottom)
            return i;
    }
    return nCount - 1;
}

int CExtPopupUndoRedoListBox::ItemUnder(POINT ptClient) const
{
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!::PtInRect(&rcClient, ptClient))
        return -1;
    // Starts as true so that the result is an item only if ItemAt clears it; the blank space below
    // the last item then gives -1.
    bool bOutside = true;
    const int n = ItemAt(ptClient, &bOutside);
    return bOutside ? -1 : n;
}

void CExtPopupUndoRedoListBox::StopTimer(int nId)
{
    const BYTE nBit = nId == static_cast<int>(s_nUndoListTimerUp) ? 0x01 : 0x02;
    if ((m_nTimerFlags & nBit) != 0 && m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::KillTimer(m_hWnd, static_cast<UINT_PTR>(nId));
    // The bit is cleared even when the window is gone and there is no timer left to kill, so the
    // flags don't claim a running timer.
    m_nTimerFlags &= static_cast<BYTE>(~nBit);
}

void CExtPopupUndoRedoListBox::ArmTimer(int nId, int nPeriod)
{
    const bool bUp = nId == static_cast<int>(s_nUndoListTimerUp);
    const BYTE nBit = bUp ? 0x01 : 0x02;
    int& nStored = bUp ? m_nPeriodUp : m_nPeriodDown;
    // SetTimer on a running id restarts its countdown. Without this test, steady mouse moves at
    // one distance would keep putting off the tick and the list would not scroll.
    if ((m_nTimerFlags & nBit) != 0 && nStored == nPeriod)
        return;
    ::SetTimer(m_hWnd, static_cast<UINT_PTR>(nId), static_cast<UINT>(nPeriod), nullptr);
    m_nTimerFlags |= nBit;
    nStored = nPeriod;
}

// Moves the end of the selection by key. The counts and positions are read before anything
// changes; as the run starts at item 0, the last chosen item is s - 1. SelectFirstItems restores
// the scroll position, so each case scrolls by itself. A handled key returns true even at the end
// of the list, which keeps it from the base class.
bool CExtPopupUndoRedoListBox::OnUndoKey(UINT nVirtKey)
{
    const int n = GetCount();
    const int s = GetSelCount();
    const int t = GetTopIndex();
    const int v = LastVisibleItem();
    switch (nVirtKey) {
    case VK_UP:
        if (s >= 2) {
            SelectFirstItems(s - 2);
            if (s - 2 < t)
                SetTopIndex(s - 2);
        }
        return true;
    case VK_DOWN:
        if (s < n) {
            SelectFirstItems(s);
            // The new last item is s; if it lies below the view, the top moves by the excess. With
            // t = 2, v = 7 and s = 8, item 8 is chosen and the top becomes 3.
            if (s > v)
                SetTopIndex(std::max(0, t + (s - v)));
        }
        return true;
    case VK_HOME:
        SelectFirstItems(0);
        SetTopIndex(0);
        return true;
    case VK_END:
        if (s < n) {
            SelectFirstItems(n - 1);
            // The list box limits the top index to its scroll range, so this shows the last full
            // page, not the last item alone.
            SetTopIndex(n - 1);
        }
        return true;
    case VK_PRIOR:
        if (s > 1) {
            // A page is v - t items. With t = 10, v = 17 and s = 15 the last chosen item goes from
            // 14 to 7, which is above the view and becomes the new top.
            const int k = std::max(0, s - 1 - (v - t));
            SelectFirstItems(k);
            if (k < t)
                SetTopIndex(k);
        }
        return true;
    case VK_NEXT:
        if (s < n) {
            // The same page size going down: with n = 40, t = 0, v = 7 and s = 5 the last chosen
            // item goes from 4 to 11, and the top moves by 11 - 7 to 4.
            const int k = std::min(n - 1, s - 2 + (v - t + 1));
            SelectFirstItems(k);
            if (k > v)
                SetTopIndex(std::max(0, t + (k - v)));
        }
        return true;
    default:
        return false;
    }
}

// Lets the list box scroll, then pulls the selection along: going up it ends at the new top item,
// going down at the last visible one. Drawing is off meanwhile, so the intermediate states don't
// show.
void CExtPopupUndoRedoListBox::OnUndoScroll(WPARAM wParam, LPARAM lParam)
{
    const int nCode = LOWORD(wParam);
    const int nTopBefore = GetTopIndex();
    SetRedraw(FALSE);
    CListBox::WindowProc(WM_VSCROLL, wParam, lParam);
    const int nTop = GetTopIndex();
    // Line and page codes tell the direction themselves, even if the list could not move further;
    // for the thumb it comes from comparing the top index before and after.
    const bool bUp = nCode == SB_LINEUP || nCode == SB_PAGEUP || nCode == SB_TOP
                     || ((nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) && nTop < nTopBefore);
    const bool bDown = nCode == SB_LINEDOWN || nCode == SB_PAGEDOWN || nCode == SB_BOTTOM
                       || ((nCode == SB_THUMBTRACK || nCode == SB_THUMBPOSITION) && nTop > nTopBefore);
    if (bUp && !IsSelectedUpTo(nTop))
        SelectFirstItems(nTop);
    else if (bDown) {
        const int v = LastVisibleItem();
        if (v >= 0 && !IsSelectedUpTo(v))
            SelectFirstItems(v);
    }
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        SetRedraw(TRUE);
}

void CExtPopupUndoRedoListBox::PaintUndoList()
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    PaintOffscreen(pPM != nullptr ? pPM->LookupColor(COLOR_WINDOW, this, 0) : ::GetSysColor(COLOR_WINDOW),
                   [&](HDC hMem, const RECT&) {
                       // The list paints itself (its items through the owner drawing).
                       CListBox::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(hMem), 0);
                       if (pPM != nullptr)
                           pPM->PaintSessionHook(this, 0);
                   });
}

LRESULT CExtPopupUndoRedoListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copied before anything runs, since a callback may destroy the window; the IsWindow tests
    // below then don't depend on the member.
    HWND hWnd = m_hWnd;
    if (message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate && wParam != 0) {
        auto& info = *reinterpret_cast<CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO*>(wParam);
        if (info.m_nEventType == CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_KEY) {
            if (OnUndoKey(info.m_nVirtKey)) {
                if (info.m_pbNoEat != nullptr)
                    *info.m_pbNoEat = false;
                return 0;
            }
        } else if (info.m_nEventType == CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_WHEEL) {
            // The wheel scrolls; the selection follows the move the list's wheel handling sends.
            SetRedraw(FALSE);
            const LRESULT r = CExtPopupInplaceListBox::WindowProc(message, wParam, lParam);
            if (::IsWindow(hWnd)) {
                // Turning redraw back on does not repaint what changed while it was off, so the
                // whole list is invalidated.
                SetRedraw(TRUE);
                ::InvalidateRect(hWnd, nullptr, TRUE);
            }
            return r;
        }
        return CExtPopupInplaceListBox::WindowProc(message, wParam, lParam);
    }
    switch (message) {
    // PaintUndoList fills the whole client area from its off-screen copy; erasing first would only
    // flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        PaintUndoList();
        return 0;
    case WM_MOUSEMOVE: {
        if (GetCount() <= 0)
            return 0;
        // The casts keep the sign: while the mouse is captured, positions above or left of the
        // list are negative.
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int nItem = ItemUnder(pt);
        // Choosing follows the pointer without a button pressed. Moves within the same item change
        // nothing and are not reported.
        if (nItem >= 0 && !IsSelectedUpTo(nItem)) {
            SelectFirstItems(nItem);
            if (!::IsWindow(hWnd))
                return 0;
        }
        // With the button held, leaving the list above or below starts timed scrolling at a speed
        // set by the distance: 35 pixels below the bottom gives a tick each 100 ms. Coming back
        // inside stops it.
        if ((m_nPressFlags & 0x01) != 0) {
            RECT rcClient;
            ::GetClientRect(hWnd, &rcClient);
            if (pt.y > 0 && pt.y < rcClient.bottom) {
                StopTimer(static_cast<int>(s_nUndoListTimerUp));
                StopTimer(static_cast<int>(s_nUndoListTimerDown));
            } else if (pt.y < 0) {
                ArmTimer(static_cast<int>(s_nUndoListTimerUp), ScrollPeriod(-pt.y));
            } else if (pt.y >= rcClient.bottom && pt.y > 0) {
                ArmTimer(static_cast<int>(s_nUndoListTimerDown), ScrollPeriod(pt.y - rcClient.bottom));
            }
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == s_nUndoListTimerUp) {
            // Each tick shrinks the selection to the item just above the view and then scrolls to
            // it; at the top of the list the tick does nothing.
            const int t = GetTopIndex() - 1;
            if (t >= 0) {
                SelectFirstItems(t);
                if (::IsWindow(hWnd))
                    SetTopIndex(t);
            }
            return 0;
        }
        if (wParam == s_nUndoListTimerDown) {
            const int v = LastVisibleItem();
            // Each tick adds the item after the last visible one and scrolls by one, until the
            // last item is in view.
            if (v >= 0 && v + 1 < GetCount()) {
                SelectFirstItems(v + 1);
                if (::IsWindow(hWnd))
                    SetTopIndex(GetTopIndex() + 1);
            }
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (GetCount() > 0) {
            ::SetCapture(hWnd);
            m_nPressFlags |= 0x01;
        }
        return 0;
    case WM_LBUTTONUP: {
        StopTimer(static_cast<int>(s_nUndoListTimerUp));
        StopTimer(static_cast<int>(s_nUndoListTimerDown));
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        // Only a press that began in this list may confirm the choice; a stray release is ignored.
        // The release may happen outside the list, as the selection is already set. The flag is
        // cleared before OnListBoxSelEndOK, which can close the popup.
        const bool bPressed = (m_nPressFlags & 0x01) != 0;
        m_nPressFlags &= static_cast<BYTE>(~0x01);
        if (::IsWindow(hWnd) && GetCount() > 0 && bPressed)
            OnListBoxSelEndOK();
        return 0;
    }
    case WM_VSCROLL:
        // SB_ENDSCROLL moves nothing, so it leaves the selection alone and goes to the base class.
        if (LOWORD(wParam) != SB_ENDSCROLL) {
            OnUndoScroll(wParam, lParam);
            return 0;
        }
        break;
    case WM_CANCELMODE:
        StopTimer(static_cast<int>(s_nUndoListTimerUp));
        StopTimer(static_cast<int>(s_nUndoListTimerDown));
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        OnListBoxSelEndCancel();
        return 0;
    case WM_DESTROY:
        // The timers are killed while the window still exists. The argument true tells the cancel
        // handler that the list is being destroyed, and the message then goes straight to
        // CListBox, past the base class's handling.
        StopTimer(static_cast<int>(s_nUndoListTimerUp));
        StopTimer(static_cast<int>(s_nUndoListTimerDown));
        OnListBoxSelEndCancel(true);
        return CListBox::WindowProc(message, wParam, lParam);
    default:
        break;
    }
    return CExtPopupInplaceListBox::WindowProc(message, wParam, lParam);
}

// ---- the popup -----------------------------------------------------------------------------------

CExtPopupUndoRedoMenuWnd::CExtPopupUndoRedoMenuWnd(LPARAM lParamCookie, DWORD dwListBoxStyles)
    : m_lParamCookie(lParamCookie), m_dwListBoxStyles(dwListBoxStyles)
{
}

CExtPopupUndoRedoMenuWnd::~CExtPopupUndoRedoMenuWnd() = default;

// Null before the list is created, after its window is gone, or when the child is of another
// class; FromHandlePermanent creates no temporary wrapper.
CExtPopupUndoRedoListBox* CExtPopupUndoRedoMenuWnd::GetListBox() const
{
    if (m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
        return nullptr;
    return dynamic_cast<CExtPopupUndoRedoListBox*>(CWnd::FromHandlePermanent(m_hWndChildControl));
}

int CExtPopupUndoRedoMenuWnd::GetCaptionHeight()
{
    return 24;
}

// The callback's text is used only if it returns true; otherwise the default text replaces
// whatever it wrote.
CString CExtPopupUndoRedoMenuWnd::GetCountingText(int nSelected)
{
    CString sText;
    if (m_pCbFormatCaption != nullptr && m_pCbFormatCaption(sText, this, m_pCookieFormatCaption))
        return sText;
    sText.Format("Undo %d Actions", nSelected);
    return sText;
}

// Draws the stored m_nSelCount and does not ask the list, so the count must be updated first.
// Nothing is drawn without a paint manager or before CalcChildRect has set the rectangle.
void CExtPopupUndoRedoMenuWnd::PaintCaption(CDC& dc, const RECT& rcCaption)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr || ::IsRectEmpty(&rcCaption))
        return;
    const CString sText = GetCountingText(m_nSelCount);
    pPM->PaintUndoListCaption(dc, rcCaption, sText, static_cast<CObject*>(static_cast<CWnd*>(this)));
}

// Like the three forwarders below, looks up the popup's callback at the time of the call, so one
// set after the list was created still works. Without a callback it returns false, and the list
// carries on with its own handling.
bool CExtPopupUndoRedoMenuWnd::CbUndoSelection(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, int eSAT)
{
    auto* p = static_cast<CExtPopupUndoRedoMenuWnd*>(pCookie);
    return p != nullptr && p->m_pCbListBoxNotify != nullptr
           && p->m_pCbListBoxNotify(wndListBox, p->m_pCookieListBoxNotify, eSAT);
}

bool CExtPopupUndoRedoMenuWnd::CbUndoInit(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie)
{
    auto* p = static_cast<CExtPopupUndoRedoMenuWnd*>(pCookie);
    return p != nullptr && p->m_pCbInitListBoxContent != nullptr
           && p->m_pCbInitListBoxContent(wndListBox, p->m_pCookieInitListBoxContent);
}

bool CExtPopupUndoRedoMenuWnd::CbUndoDraw(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS)
{
    auto* p = static_cast<CExtPopupUndoRedoMenuWnd*>(pCookie);
    return p != nullptr && p->m_pCbListBoxItemDraw != nullptr
           && p->m_pCbListBoxItemDraw(wndListBox, p->m_pCookieListBoxItem, pDIS);
}

bool CExtPopupUndoRedoMenuWnd::CbUndoMeasure(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie,
                                             LPMEASUREITEMSTRUCT pMIS)
{
    auto* p = static_cast<CExtPopupUndoRedoMenuWnd*>(pCookie);
    return p != nullptr && p->m_pCbListBoxItemMeasure != nullptr
           && p->m_pCbListBoxItemMeasure(wndListBox, p->m_pCookieListBoxItem, pMIS);
}

HWND CExtPopupUndoRedoMenuWnd::CreateChildControl(const RECT& rcChild)
{
    auto* pList = new CExtPopupUndoRedoListBox;
    // The callbacks and cookies are set before CreateEx so that messages sent during creation
    // already find them.
    pList->m_pCbListBoxSelection = &CbUndoSelection;
    pList->m_pSelectionCookie = this;
    pList->m_pCbInitListBoxContent = &CbUndoInit;
    pList->m_pInitListBoxCookie = this;
    pList->m_pCbListBoxItemDraw = &CbUndoDraw;
    pList->m_pCbListBoxItemMeasure = &CbUndoMeasure;
    pList->m_pListBoxItemCookie = this;
    pList->m_lParamCookie = m_lParamCookie;
    if (!pList->CreateEx(0, "LISTBOX", "", m_dwListBoxStyles, rcChild, this, 32766)) {
        delete pList;
        return nullptr;
    }
    // Filling the list may already have selected items. A visible popup gets its caption now;
    // otherwise PaintMenu draws it later.
    m_nSelCount = pList->GetSelCount();
    if (m_hWnd != nullptr && ::IsWindowVisible(m_hWnd)) {
        CClientDC dc(this);
        PaintCaption(dc, m_rcCaption);
    }
    if (IsRightToLeft())
        pList->ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
    return pList->GetSafeHwnd();
}

void CExtPopupUndoRedoMenuWnd::CalcChildRect(RECT& rcChild)
{
    CExtPopupControlMenuWnd::CalcChildRect(rcChild);
    ::OffsetRect(&rcChild, 1, 1);
    // The list moves one pixel in from the edge and the caption sits directly below it. A child of
    // 0, 0, 200, 150 becomes 1, 1, 201, 151, with the caption from 151 to 175.
    m_rcCaption = RECT{rcChild.left, rcChild.bottom, rcChild.right, rcChild.bottom + GetCaptionHeight()};
}

SIZE CExtPopupUndoRedoMenuWnd::CalcWindowSize()
{
    SIZE size = CExtPopupControlMenuWnd::CalcWindowSize();
    // Must match CalcChildRect: one pixel on each side, plus the caption height. A base size of
    // 200 by 150 becomes 202 by 176.
    size.cx += 2;
    size.cy += GetCaptionHeight() + 2;
    return size;
}

// Called by the list from OnListBoxSelChange. It paints the caption at once instead of
// invalidating, so the number keeps up with the pointer.
void CExtPopupUndoRedoMenuWnd::OnListSelectionChanged()
{
    CExtPopupUndoRedoListBox* pList = GetListBox();
    if (pList == nullptr || m_hWnd == nullptr)
        return;
    m_nSelCount = pList->GetSelCount();
    CClientDC dc(this);
    PaintCaption(dc, m_rcCaption);
}

void CExtPopupUndoRedoMenuWnd::PaintMenu(CDC& dc)
{
    CExtPopupControlMenuWnd::PaintMenu(dc);
    // After the base class, whose painting could otherwise cover the caption.
    PaintCaption(dc, m_rcCaption);
}
