// Control wrappers, owner-draw reflection, image lists and the per-thread tooltip.
#include <framework/controls.h>
#include <framework/exceptions.h>
#include <framework/bars.h>
#include "uistate.h"
#include <string>
#include <cstdlib>

// The code gives Windows common controls C++ wrappers that turn method arguments into the matching
// window messages and structs. Owner-draw messages reflected from a parent reach a control's own
// OnChildNotify, which passes them to virtual-style handlers such as DrawItem. Tooltips share one
// control per thread: FilterToolTipMessage hit-tests mouse messages, registers the tool under the
// cursor and relays the message, and OnToolTipText later supplies the text. The thread state
// remembers the last hit, and CancelToolTips resets it. Image list wrappers live in per-thread
// maps, where permanent ones own their handle and temporary ones merely borrow it.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)
IMPLEMENT_DYNAMIC(CIPAddressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)
IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)
IMPLEMENT_DYNCREATE(CImageList, CObject)

// ---------------------------------------------------------------------------------------
// Owner draw through reflection
namespace {
// Handles WM_DRAWITEM alone and returns FALSE for other messages, so the caller can go on to the
// CWnd default. The draw callback takes an untyped self pointer, which lets one function serve
// unrelated control classes.
BOOL DrawOnly(UINT message, LPARAM lParam, LRESULT* pResult, void (*draw)(void*, LPDRAWITEMSTRUCT), void* self)
{
    if (message != WM_DRAWITEM)
        return FALSE;
    draw(self, reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // A null pResult means the caller has no use for the message result; the drawing has been done
    // either way.
    if (pResult)
        *pResult = TRUE;
    return TRUE;
}
}  // namespace

// Expands to an OnChildNotify for a control that supports owner drawing but has no measure,
// compare or delete step. The lambda captures nothing, so it converts to the plain function
// pointer DrawOnly expects, and it casts the pointer back to the very class that passed in this.
#define FW_DRAW_ONLY_NOTIFY(cls) \
    BOOL cls::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) \
    { \
        if (DrawOnly(message, lParam, pResult, \
                     [](void* p, LPDRAWITEMSTRUCT d) { static_cast<cls*>(p)->DrawItem(d); }, this)) \
            return TRUE; \
        return CWnd::OnChildNotify(message, wParam, lParam, pResult); \
    }

FW_DRAW_ONLY_NOTIFY(CStatic)
FW_DRAW_ONLY_NOTIFY(CButton)
FW_DRAW_ONLY_NOTIFY(CHeaderCtrl)
FW_DRAW_ONLY_NOTIFY(CListCtrl)
FW_DRAW_ONLY_NOTIFY(CTabCtrl)
FW_DRAW_ONLY_NOTIFY(CStatusBarCtrl)
#undef FW_DRAW_ONLY_NOTIFY

#define FW_LIST_NOTIFY(cls) \
    BOOL cls::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) \
    { \
        switch (message) { \
        case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break; \
        case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break; \
        case WM_COMPAREITEM: \
            if (pResult) *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)); \
            return TRUE; \
        case WM_DELETEITEM: DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break; \
        default: return CWnd::OnChildNotify(message, wParam, lParam, pResult); \
        } \
        if (pResult) *pResult = TRUE; \
        return TRUE; \
    }

FW_LIST_NOTIFY(CComboBox)
FW_LIST_NOTIFY(CListBox)
#undef FW_LIST_NOTIFY

// ---------------------------------------------------------------------------------------
void CComboBox::GetLBText(int n, CString& s) const
{
    // The length is asked for first so the buffer fits. A negative length is the control's error
    // value, for example for an index out of range, and yields an empty string instead of a buffer
    // of negative size.
    int len = GetLBTextLen(n);
    if (len < 0) {
        s.Empty();
        return;
    }
    GetLBText(n, s.GetBufferSetLength(len));
    s.ReleaseBuffer();
}

void CListBox::GetText(int n, CString& s) const
{
    // Same two-step read as CComboBox::GetLBText: length first, then the text, with an empty
    // string for an index the list box rejects.
    int len = GetTextLen(n);
    if (len < 0) {
        s.Empty();
        return;
    }
    GetText(n, s.GetBufferSetLength(len));
    s.ReleaseBuffer();
}

// Computes the highest position the thumb can reach, which is below nMax when the thumb has a page
// size. With nMax 100 and nPage 10 the limit is 100 - 9 = 91, where the last page shows 91 to 100.
// Returns 0 if the scroll information can't be read.
int CScrollBar::GetScrollLimit()
{
    SCROLLINFO si{};
    if (!GetScrollInfo(&si, SIF_RANGE | SIF_PAGE))
        return 0;
    int limit = si.nMax;
    // nPage is unsigned and is cast before the subtraction so the arithmetic stays signed. A page
    // of 0 means no proportional thumb, and nMax itself is then reachable.
    if (si.nPage > 0)
        limit -= (int)si.nPage - 1;
    return limit;
}

// ---------------------------------------------------------------------------------------
// CToolTipCtrl
BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style)
{
    return CreateEx(parent, style, 0);
}

BOOL CToolTipCtrl::CreateEx(CWnd* parent, DWORD style, DWORD exStyle)
{
    return CWnd::CreateEx(exStyle, TOOLTIPS_CLASSA, nullptr, WS_POPUP | style, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, parent->GetSafeHwnd(), nullptr, nullptr);
}

// Builds the identity by which the tooltip control finds a tool, so adding, changing and deleting
// must all use the same wnd and id. With id 0 the window itself is the tool: its handle becomes
// the id and its parent the owner. With another id the tool is an area inside wnd. The struct is
// wiped first, so callers fill in text and rectangle afterwards.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* wnd, UINT_PTR id) const
{
    memset(&ti, 0, sizeof ti);
    ti.cbSize = sizeof ti;
    HWND hWnd = wnd->GetSafeHwnd();
    if (id == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    } else {
        ti.hwnd = hWnd;
        ti.uId = id;
    }
}

// Registers a tool with literal text. The const_cast is there because the struct has a single
// non-const text field for reading and writing. Without r the rectangle stays empty, which suits a
// tool that is a whole window.
BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT r, UINT_PTR id)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, wnd, id);
    if (r)
        ti.rect = *r;
    ti.lpszText = const_cast<LPSTR>(text);
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT nIDText, LPCRECT r, UINT_PTR id)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, wnd, id);
    if (r)
        ti.rect = *r;
    // With a resource id as text, hinst tells the tooltip control which module to load the string
    // from, so both fields must be set together.
    ti.hinst = AfxGetResourceHandle();
    ti.lpszText = MAKEINTRESOURCEA(nIDText);
    return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR id)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, wnd, id);
    SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::GetText(CString& s, CWnd* wnd, UINT_PTR id) const
{
    TOOLINFOA ti;
    FillInToolInfo(ti, wnd, id);
    // The buffer starts as an empty string, so a tool that is unknown or has no text gives an
    // empty result. Its size goes along in wParam.
    char buf[1024] = "";
    ti.lpszText = buf;
    SendMessage(TTM_GETTEXTA, sizeof buf, (LPARAM)&ti);
    s = buf;
}

// The caller's struct is cleared and refilled before the query, so nothing set in it beforehand
// survives. FALSE means that no such tool is registered.
BOOL CToolTipCtrl::GetToolInfo(TOOLINFOA* ti, CWnd* wnd, UINT_PTR id) const
{
    FillInToolInfo(*ti, wnd, id);
    return (BOOL)SendMessage(TTM_GETTOOLINFOA, 0, (LPARAM)ti);
}

// Moves the area of a tool already added with the same wnd and id. The rectangle is dereferenced
// without a test, so unlike in AddTool it must not be null.
void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT r)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, wnd, id);
    ti.rect = *r;
    SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR id)
{
    TOOLINFOA ti;
    FillInToolInfo(ti, wnd, id);
    ti.lpszText = const_cast<LPSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

// ---------------------------------------------------------------------------------------
// Tooltips of CWnd: one tooltip window per thread, fed from PreTranslateMessage.
BOOL CWnd::EnableToolTips(BOOL bEnable)
{
    // Returns the previous setting so a caller can restore it. Switching off takes down a tip at
    // once if this window owns it; a tip that belongs to another window is left alone.
    BOOL old = (m_nFlags & WF_TOOLTIPS) != 0;
    if (bEnable)
        m_nFlags |= WF_TOOLTIPS;
    else {
        m_nFlags &= ~WF_TOOLTIPS;
        if (FwGetThreadState()->pToolTipOwner == this)
            CancelToolTips(FALSE);
    }
    return old;
}

BOOL CWnd::EnableTrackingToolTips(BOOL bEnable)
{
    // Changes just the flag and reports its former value; unlike EnableToolTips it doesn't touch a
    // tip that is showing.
    BOOL old = (m_nFlags & WF_TRACKINGTOOLTIPS) != 0;
    if (bEnable)
        m_nFlags |= WF_TRACKINGTOOLTIPS;
    else
        m_nFlags &= ~WF_TRACKINGTOOLTIPS;
    return old;
}

// Finds the child under a point given in client coordinates and returns its control id, or -1 if
// the point hits no child. When pTI is given, the child's handle becomes the tool id, and the
// call-back marker makes the tooltip ask for its text later, which OnToolTipText answers.
INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // Invisible and transparent children are passed over so they can't hide a control beneath
    // them. The function returns the parent itself when no child is hit, hence the comparison with
    // m_hWnd.
    HWND hChild = ::ChildWindowFromPointEx(m_hWnd, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!hChild || hChild == m_hWnd)
        return -1;
    int id = ::GetDlgCtrlID(hChild);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)hChild;
        pTI->uFlags |= TTF_IDISHWND;
        pTI->lpszText = LPSTR_TEXTCALLBACKA;
    }
    return id;
}

// Hides the current tip and forgets the last hit, so the next mouse message over a tool registers
// it afresh. It can be called when no tooltip window exists yet; the thread state is reset all the
// same.
void PASCAL CWnd::CancelToolTips(BOOL bKeys)
{
    FwThreadState* st = FwGetThreadState();
    if (st->pToolTip && st->pToolTip->m_hWnd) {
        st->pToolTip->SendMessage(TTM_ACTIVATE, FALSE);
        st->pToolTip->SendMessage(TTM_POP);
        // Drop every tool so nothing points at windows that may go away.
        TOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        // Index 0 is asked for each time because deleting a tool moves the next one to the front.
        // The loop ends when the enumeration finds nothing more.
        while (st->pToolTip->SendMessage(TTM_ENUMTOOLSA, 0, (LPARAM)&ti))
            st->pToolTip->SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
    }
    // These three fields are reset together: nLastHit -1 stands for no tool, and a null pLastHit
    // matches no window, so FilterToolTipMessage sees the next hit as new.
    st->pLastHit = nullptr;
    st->nLastHit = -1;
    st->pToolTipOwner = nullptr;
    // A key also ends the fly-by prompt of the bar that set the status text last
    // (not while the left button is down: a button press keeps its prompt).
    if (bKeys && st->pLastStatus && ::GetKeyState(VK_LBUTTON) >= 0) {
        // The remembered bar is cleared before SetStatusText runs, so a nested call from there
        // can't find it and reset the prompt a second time. A bar whose window is already gone
        // gets no call.
        CControlBar* pBar = st->pLastStatus;
        st->pLastStatus = nullptr;
        if (pBar->m_hWnd)
            pBar->SetStatusText(-1);
    }
}

void CWnd::FilterToolTipMessage(MSG* pMsg)
{
    // Only mouse moves, button messages and key presses affect tips; everything else leaves
    // quickly, before the thread state is fetched.
    const UINT m = pMsg->message;
    if (m != WM_MOUSEMOVE && m != WM_NCMOUSEMOVE && m != WM_LBUTTONDOWN && m != WM_LBUTTONUP &&
        m != WM_RBUTTONDOWN && m != WM_RBUTTONUP && m != WM_MBUTTONDOWN && m != WM_MBUTTONUP &&
        m != WM_KEYDOWN && m != WM_SYSKEYDOWN)
        return;
    FwThreadState* st = FwGetThreadState();
    // A key press hides the tip and ends the bar prompt, and isn't relayed, so the tip doesn't
    // come back until the mouse produces another message.
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
        CancelToolTips(TRUE);
        return;
    }
    // The screen position in pMsg->pt is converted instead of lParam, because the message may be
    // addressed to a child or be a non-client message, where lParam is relative to something else.
    CPoint pt = pMsg->pt;
    ::ScreenToClient(m_hWnd, &pt);
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    INT_PTR nHit = OnToolHitTest(pt, &ti);
    // A text that the hit test allocated (anything but the call-back marker) is ours to
    // free once the tool tip control has copied it.
    struct TextGuard {
        LPSTR p;
        ~TextGuard() { free(p); }
    } guard{(ti.lpszText && ti.lpszText != LPSTR_TEXTCALLBACKA) ? ti.lpszText : nullptr};
    // The window is compared along with the hit code, because two windows can return the same code
    // for different tools. While both stay the same, the tool is kept and the message is merely
    // relayed, so the tip doesn't restart with each mouse move.
    if (nHit != st->nLastHit || st->pLastHit != this) {
        CancelToolTips(FALSE);
        if (nHit != -1) {
            if (!st->pToolTip) {
                st->pToolTip = new CToolTipCtrl;
            }
            // The wrapper outlives its window, so a tooltip window that was destroyed with its
            // owner is created again here on the same object.
            if (!st->pToolTip->m_hWnd) {
                HWND hTop = m_hWnd, parent;
                // Climbs from child to parent until a window without WS_CHILD is found, so the
                // tooltip gets a top-level owner and not a child control.
                while ((::GetWindowLongA(hTop, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(hTop)) != nullptr)
                    hTop = parent;
                CWnd* pTop = FromHandle(hTop);
                // If creation fails, the last hit is still the cleared one from CancelToolTips, so
                // the next mouse message tries again.
                if (!st->pToolTip->Create(pTop, TTS_ALWAYSTIP | TTS_NOPREFIX))
                    return;
                // Setting a maximum width turns on multi-line tips, so line breaks in the text are
                // honoured; the large value avoids wrapping in practice.
                st->pToolTip->SendMessage(TTM_SETMAXTIPWIDTH, 0, SHRT_MAX);
            }
            // These bits are masked off after the hit test and before the struct goes to the
            // tooltip control.
            ti.uFlags &= ~(TTF_NOTBUTTON | TTF_ALWAYSTIP_FW);
            st->pToolTip->SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
            st->pToolTip->SendMessage(TTM_ACTIVATE, TRUE);
            // Recorded after the tool has been added, since CancelToolTips above cleared all three
            // fields.
            st->pToolTipOwner = this;
            st->pLastHit = this;
            st->nLastHit = nHit;
        }
    }
    if (nHit != -1 && st->pToolTip && st->pToolTip->m_hWnd) {
        // The message is copied so that pMsg stays as it was for its normal dispatch. The copy
        // names this window and carries the point in its client coordinates.
        MSG relay = *pMsg;
        relay.hwnd = m_hWnd;
        relay.lParam = MAKELPARAM(pt.x, pt.y);
        st->pToolTip->SendMessage(TTM_RELAYEVENT, 0, (LPARAM)&relay);
    }
}

// Answers a tooltip's request for text from the string resource that has the same id as the tool
// or control. If there is no such string, the text stays empty and the notification still counts
// as handled.
BOOL CWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (pNMHDR->code != TTN_NEEDTEXTA && pNMHDR->code != TTN_NEEDTEXTW)
        return FALSE;
    UINT_PTR id = pNMHDR->idFrom;
    // The ANSI and wide structs hold text buffers of different byte size ahead of uFlags, so the
    // flags must be read through the struct that matches the code.
    UINT uFlags = pNMHDR->code == TTN_NEEDTEXTA ? reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags
                                                : reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags;
    // For such a tool idFrom is a window handle, not an id, and has to be turned into the control
    // id before a string can be looked up.
    if (uFlags & TTF_IDISHWND)
        id = (UINT_PTR)::GetDlgCtrlID((HWND)id);
    CString text;
    if (id != 0 && text.LoadString((UINT)id)) {
        // "prompt\ntip": the tip is the part after the line break.
        int nl = text.Find('\n');
        if (nl >= 0)
            text = text.Mid(nl + 1);
    }
    // Texts longer than the notification's own buffer stay in a buffer of the thread
    // until the next tip asks.
    static thread_local CString s_strLong;
    static thread_local std::wstring s_strLongW;
    if (pNMHDR->code == TTN_NEEDTEXTA) {
        auto* p = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        // The comparison is strict to leave room for the terminating null: the 80-character buffer
        // takes texts of up to 79 characters.
        if (text.GetLength() < (int)sizeof p->szText) {
            lstrcpynA(p->szText, text, sizeof p->szText);
            p->lpszText = p->szText;
        } else {
            s_strLong = text;
            p->lpszText = const_cast<LPSTR>((LPCSTR)s_strLong);
        }
    } else {
        auto* p = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
        // With length -1 the count includes the terminating null, so the test below is n <= 80
        // where the ANSI branch uses a strict comparison.
        int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        // At least one character is kept even when conversion fails, so the string has a null to
        // copy and its first element can be addressed.
        s_strLongW.assign(n > 0 ? n : 1, L'\0');
        if (n > 0)
            ::MultiByteToWideChar(CP_ACP, 0, text, -1, &s_strLongW[0], n);
        if (n <= (int)(sizeof p->szText / sizeof(WCHAR))) {
            lstrcpynW(p->szText, s_strLongW.c_str(), sizeof p->szText / sizeof(WCHAR));
            p->lpszText = p->szText;
        } else {
            p->lpszText = &s_strLongW[0];
        }
    }
    if (pResult)
        *pResult = 0;
    // The tip shows above the other top-level windows.
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE | SWP_NOOWNERZORDER);
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// CImageList
CImageList::~CImageList()
{
    DeleteImageList();
}

// Looks only at wrappers registered through Attach on the calling thread; it creates nothing and
// returns null for an unknown handle.
CImageList* PASCAL CImageList::FromHandlePermanent(HIMAGELIST h)
{
    if (!h)
        return nullptr;
    auto& perm = FwGetThreadState()->imagelist.perm;
    auto it = perm.find(h);
    return it == perm.end() ? nullptr : static_cast<CImageList*>(it->second);
}

// Returns the owning wrapper if this thread has one, otherwise a temporary one that is made once
// per handle and reused. A temporary wrapper doesn't own the list and dies in DeleteTempMap, so
// the pointer must not be kept.
CImageList* PASCAL CImageList::FromHandle(HIMAGELIST h)
{
    if (!h)
        return nullptr;
    if (CImageList* p = FromHandlePermanent(h))
        return p;
    FwThreadState* st = FwGetThreadState();
    auto it = st->imagelist.temp.find(h);
    if (it != st->imagelist.temp.end())
        return static_cast<CImageList*>(it->second);
    auto* p = new CImageList;
    p->m_hImageList = h;
    st->imagelist.temp[h] = p;
    return p;
}

void PASCAL CImageList::DeleteTempMap()
{
    FwThreadState* st = FwGetThreadState();
    // The map is taken out of the thread state before the wrappers are deleted, so no lookup can
    // find one that is being destroyed.
    auto temp = std::move(st->imagelist.temp);
    st->imagelist.temp.clear();
    for (auto& e : temp) {
        auto* p = static_cast<CImageList*>(e.second);
        // Clearing the handle keeps the destructor from destroying an image list that the wrapper
        // merely borrowed.
        p->m_hImageList = nullptr;
        delete p;
    }
}

// Takes ownership of h: a list held before is destroyed, and the new one is entered in the
// permanent map so FromHandle finds this object. A null handle is refused and leaves the current
// list in place.
BOOL CImageList::Attach(HIMAGELIST h)
{
    if (!h)
        return FALSE;
    if (m_hImageList)
        DeleteImageList();
    m_hImageList = h;
    FwGetThreadState()->imagelist.perm[h] = this;
    return TRUE;
}

// Gives the handle to the caller, who must then destroy it. The map entry is removed only if it
// points to this object, since another wrapper may be registered for the same handle.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST h = m_hImageList;
    if (h) {
        auto& perm = FwGetThreadState()->imagelist.perm;
        auto it = perm.find(h);
        if (it != perm.end() && it->second == this)
            perm.erase(it);
    }
    m_hImageList = nullptr;
    return h;
}

// Loads a bitmap strip cut into images cx wide. A failed load gives a null handle, which Attach
// turns into FALSE.
BOOL CImageList::Create(UINT nBitmapID, int cx, int grow, COLORREF mask)
{
    return Attach(ImageList_LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nBitmapID), cx, grow, mask,
                                       IMAGE_BITMAP, LR_CREATEDIBSECTION));
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach runs first, so the handle is out of the map before it is destroyed and its value can
    // be reused by the system.
    return ImageList_Destroy(Detach());
}

// ---------------------------------------------------------------------------------------
// List, tree, tab, address, rich edit and status bar helpers
BOOL CListCtrl::SetItemText(int n, int sub, LPCTSTR s)
{
    // The row travels in wParam and the struct needs just the column and text, so no mask is set.
    LVITEMA it{};
    it.iSubItem = sub;
    it.pszText = const_cast<LPSTR>(s);
    return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)n, (LPARAM)&it);
}

int CListCtrl::GetItemText(int n, int sub, LPTSTR s, int len) const
{
    LVITEMA it{};
    it.iSubItem = sub;
    it.pszText = s;
    it.cchTextMax = len;
    return (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)n, (LPARAM)&it);
}

CString CListCtrl::GetItemText(int n, int sub) const
{
    // The control doesn't say when a text was cut, so a result that fills the buffer is read again
    // at twice the size. A 255-character text fills the first buffer of 256 and is repeated with
    // 512. The loop stops at 65536, where a longer text comes back shortened.
    for (int size = 256;; size *= 2) {
        CString s;
        int got = GetItemText(n, sub, s.GetBuffer(size), size);
        s.ReleaseBuffer();
        if (got < size - 1 || size >= 65536)
            return s;
    }
}

DWORD_PTR CListCtrl::GetItemData(int n) const
{
    // The struct starts zeroed, so a row that can't be read gives 0, the same as a row whose data
    // is 0.
    LVITEMA it{};
    it.mask = LVIF_PARAM;
    it.iItem = n;
    GetItem(&it);
    return (DWORD_PTR)it.lParam;
}

BOOL CListCtrl::SetItemData(int n, DWORD_PTR d)
{
    LVITEMA it{};
    it.mask = LVIF_PARAM;
    it.iItem = n;
    it.lParam = (LPARAM)d;
    return SetItem(&it);
}

// Only the bits in mask change, so one state can be set without disturbing others: passing 0 with
// LVIS_SELECTED as mask deselects the row.
BOOL CListCtrl::SetItemState(int n, UINT state, UINT mask)
{
    LVITEMA it{};
    it.state = state;
    it.stateMask = mask;
    return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)n, (LPARAM)&it);
}

// Returns the index the control gave the row, which can differ from n, for instance in a sorted
// list, or -1 on failure.
int CListCtrl::InsertItem(int n, LPCTSTR s)
{
    LVITEMA it{};
    it.mask = LVIF_TEXT;
    it.iItem = n;
    it.pszText = const_cast<LPSTR>(s);
    return InsertItem(&it);
}

int CListCtrl::InsertItem(int n, LPCTSTR s, int image)
{
    LVITEMA it{};
    it.mask = LVIF_TEXT | LVIF_IMAGE;
    it.iItem = n;
    it.pszText = const_cast<LPSTR>(s);
    it.iImage = image;
    return InsertItem(&it);
}

int CListCtrl::InsertColumn(int n, LPCTSTR heading, int format, int width, int sub)
{
    LVCOLUMNA col{};
    col.mask = LVCF_TEXT | LVCF_FMT;
    col.pszText = const_cast<LPSTR>(heading);
    col.fmt = format;
    // The value -1 means not specified: the mask bit stays off and the control applies its own
    // default instead of taking -1 as a width or subitem.
    if (width != -1) {
        col.mask |= LVCF_WIDTH;
        col.cx = width;
    }
    if (sub != -1) {
        col.mask |= LVCF_SUBITEM;
        col.iSubItem = sub;
    }
    return InsertColumn(n, &col);
}

// Returns the row at a client point or -1. The flags say which part was hit, or on which side the
// point lies outside; flags may be null.
int CListCtrl::HitTest(CPoint pt, UINT* flags) const
{
    LVHITTESTINFO hi{};
    hi.pt = pt;
    int n = HitTest(&hi);
    if (flags)
        *flags = hi.flags;
    return n;
}

// The parent and the sibling to insert after fix the place in the tree. The returned handle
// identifies the item in later calls, and null means failure.
HTREEITEM CTreeCtrl::InsertItem(LPCTSTR s, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA is{};
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT;
    is.item.pszText = const_cast<LPSTR>(s);
    return InsertItem(&is);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR s, int image, int selImage, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTA is{};
    is.hParent = parent;
    is.hInsertAfter = after;
    is.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    is.item.pszText = const_cast<LPSTR>(s);
    is.item.iImage = image;
    is.item.iSelectedImage = selImage;
    return InsertItem(&is);
}

// Reads the child count field that decides on the expand button; it doesn't walk the tree. An
// unreadable item counts as having no children.
BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_CHILDREN;
    GetItem(&it);
    return it.cChildren != 0;
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const
{
    // Text is limited to 1023 characters plus the null. An item that can't be read leaves the
    // buffer empty.
    char buf[1024] = "";
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_TEXT;
    it.pszText = buf;
    it.cchTextMax = sizeof buf;
    GetItem(&it);
    return CString(buf);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, LPCTSTR s)
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_TEXT;
    it.pszText = const_cast<LPSTR>(s);
    return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM h) const
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_PARAM;
    GetItem(&it);
    return (DWORD_PTR)it.lParam;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM h, DWORD_PTR d)
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_PARAM;
    it.lParam = (LPARAM)d;
    return SetItem(&it);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT mask)
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_STATE;
    it.state = state;
    it.stateMask = mask;
    return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& sel) const
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    BOOL ok = GetItem(&it);
    // Both outputs are written even on failure, and are then 0, which is also a real image index,
    // so the return value has to be checked.
    image = it.iImage;
    sel = it.iSelectedImage;
    return ok;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int sel)
{
    TVITEMA it{};
    it.hItem = h;
    it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    it.iImage = image;
    it.iSelectedImage = sel;
    return SetItem(&it);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const
{
    TVHITTESTINFO hi{};
    hi.pt = pt;
    HTREEITEM h = HitTest(&hi);
    if (flags)
        *flags = hi.flags;
    return h;
}

LONG CTabCtrl::InsertItem(int n, LPCTSTR s)
{
    TCITEMA it{};
    it.mask = TCIF_TEXT;
    it.pszText = const_cast<LPSTR>(s);
    return InsertItem(n, &it);
}

int CIPAddressCtrl::GetAddress(BYTE& a, BYTE& b, BYTE& c, BYTE& d) const
{
    DWORD addr = 0;
    // The packed address holds the first field in its top byte: 0xC0A80001 splits into 192, 168, 0
    // and 1. The return value is the number of fields that aren't blank.
    int n = GetAddress(addr);
    a = (BYTE)FIRST_IPADDRESS(addr);
    b = (BYTE)SECOND_IPADDRESS(addr);
    c = (BYTE)THIRD_IPADDRESS(addr);
    d = (BYTE)FOURTH_IPADDRESS(addr);
    return n;
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& r, CWnd* parent, UINT id)
{
    // The DLL registers the window class used below, so it must be loaded before the window is
    // created. It is loaded on the first call and stays loaded; a failed load is remembered too,
    // and later calls then also return FALSE.
    static HMODULE hRichEdit = ::LoadLibraryA("RICHED20.DLL");
    if (!hRichEdit)
        return FALSE;
    return CWnd::Create(RICHEDIT_CLASSA, nullptr, style, r, parent, id);
}

CString CStatusBarCtrl::GetText(int pane, int* type) const
{
    // The reply packs the text length in the low word and the drawing type in the high word, so
    // the length must be cut out before it sizes the buffer.
    int len = LOWORD(SendMessage(SB_GETTEXTLENGTHA, (WPARAM)pane));
    CString s;
    LRESULT r = SendMessage(SB_GETTEXTA, (WPARAM)pane, (LPARAM)s.GetBufferSetLength(len));
    s.ReleaseBuffer();
    if (type)
        *type = HIWORD(r);
    return s;
}

int CStatusBarCtrl::GetTextLength(int pane, int* type) const
{
    LRESULT r = SendMessage(SB_GETTEXTLENGTHA, (WPARAM)pane);
    if (type)
        *type = HIWORD(r);
    return LOWORD(r);
}
