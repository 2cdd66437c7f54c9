/*
 * Implements an editor for a time span shown as a row of number fields with label texts between
 * them, plus a spin button. Keys, digits, pasted text, the wheel and the spin button act on
 * m_pSelectedItem and turn its new value into a new total in seconds. That total goes through
 * ApplyTotalSeconds, SetDurationSeconds and SetDuration, which asks the notification window,
 * stores the span and announces it. UpdateDurationWnd then derives the field values from the span,
 * lays the row out and repaints. Updates do nothing until the initialisation bit 0x02 of
 * m_nStateFlags is set. Derived editors replace the virtual steps.
 */
#include "CExtDurationWnd.h"

#include <framework/dialog.h>

#include "CExtButton.h"
#include "CExtPopupMenuWnd.h"
#include "ExtMemoryDC.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPopupsClipboard.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CExtDurationWnd, CWnd)

UINT CExtDurationWnd::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgDurationWnd0 FW_REGISTRATION_ATTR(CExtDurationWnd::g_nMsgChangingNotification, "CExtDurationWnd::g_nMsgChangingNotification");

// Receivers get a pointer to this record in wParam, so its layout is a contract with them. A
// change of member types or packing stops the build here instead of shifting the values they read.
static_assert(sizeof(CExtDurationWnd::CHANGING_NOTIFICATION_DATA) == 32, "the receivers read 32 bytes");

namespace {

const char s_szDurationWndClass[] = "ZidiZAZ-DurationWnd";
// The spin button's timers: the start delay and the repeat.
const UINT_PTR s_nDurationTimerRepeat = 1;
const UINT_PTR s_nDurationTimerDelay = 2;
// Days a span may hold and stay valid.
const double s_dDurationMaxDays = 3615897.0;

// The arrow cursor of the editors' window class, loaded at start-up.
HCURSOR s_hDurationWndClassCursor = ::LoadCursor(nullptr, IDC_ARROW);
bool s_bDurationWndClassRegistered = false;

// The holder is asked at each use and the result is not kept, so after a switch of paint manager
// the next layout or paint takes its sizes and colours from the current one.
CExtPaintManager* DurationPM()
{
    return g_PaintManagerHolder.GetCurrentPaintManager();
}

// Whole units of a span, each with half a second added away from zero.
long long DurationTotalSeconds(const COleDateTimeSpan& span)
{
    return static_cast<long long>(span.GetTotalSeconds());
}

// True while a mouse button is held on one of the three buttons. OnHoverTrack leaves the hot part
// and the capture alone during that time, so moving the mouse does not undo the press.
bool DurationIsPressedCode(int nHotPart)
{
    return nHotPart == CExtDurationWnd::__EDWHP_DROPDOWN_PRESSED || nHotPart == CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED
           || nHotPart == CExtDurationWnd::__EDWHP_SPIN_DOWN_PRESSED;
}

// Hot means the mouse is over a button that is not pressed. OnHoverTrack uses it to decide whether
// a change of the hot part is animated.
bool DurationIsButtonHotCode(int nHotPart)
{
    return nHotPart == CExtDurationWnd::__EDWHP_DROPDOWN_HOT || nHotPart == CExtDurationWnd::__EDWHP_SPIN_UP_HOT
           || nHotPart == CExtDurationWnd::__EDWHP_SPIN_DOWN_HOT;
}

// Plain single-line text: measured and drawn by the system, as the rich-text engine's plain
// fast path does it.
SIZE DurationMeasureText(HDC hDC, const CString& strText)
{
    // DT_CALCRECT computes the rectangle and draws nothing. The caller must have selected the
    // editor's font into hDC first, or the widths will not fit what PaintContent later draws with
    // the same function.
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

CExtDurationWnd::CExtDurationWnd()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
{
    // Registering in the constructor makes the window class known before a window exists, so a
    // dialog template can name it and the object can be attached afterwards without a call to
    // Create.
    RegisterDurationWndClass();
}

CExtDurationWnd::~CExtDurationWnd()
{
    // Labels stand in m_arrItems beside the fields, so this loop frees them too. The m_arrLabels
    // lists of the fields hold further pointers to the same labels and must not be used for
    // deleting.
    for (ITEM_INFO* p : m_arrItems)
        delete p;
    m_arrItems.clear();
    m_pSelectedItem = m_pTypingItem = nullptr;
    StopClientAnimation(this, false);
}

// May be called any number of times: a class already registered for this module counts as success,
// and the registration runs once.
bool CExtDurationWnd::RegisterDurationWndClass()
{
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInst, s_szDurationWndClass, &wc)) {
        s_bDurationWndClassRegistered = true;
        return true;
    }
    // With CS_DBLCLKS the second of two quick clicks arrives as WM_LBUTTONDBLCLK, which WindowProc
    // treats as a further press, so fast clicking on the spin button steps at each click.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = s_hDurationWndClassCursor != nullptr ? s_hDurationWndClassCursor : ::LoadCursor(nullptr, IDC_ARROW);
    // There is no background brush because the background is painted in PaintContent;
    // WM_ERASEBKGND is answered without erasing, which avoids flicker.
    wc.hbrBackground = nullptr;
    wc.lpszClassName = s_szDurationWndClass;
    s_bDurationWndClassRegistered = AfxRegisterClass(&wc) != FALSE;
    return s_bDurationWndClassRegistered;
}

bool CExtDurationWnd::Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID, DWORD dwWindowStyle,
                             CCreateContext* pContext)
{
    if (!RegisterDurationWndClass())
        return false;
    // Must be set before CWnd::Create, which calls PreSubclassWindow while the window is being
    // made. The bit tells that method to leave the initialisation to Create.
    m_nStateFlags |= 0x01;
    if (!CWnd::Create(s_szDurationWndClass, "", dwWindowStyle, rcWnd, pParentWnd, nDlgCtrlID, pContext))
        return false;
    if (!OnInitialize())
        AfxThrowMemoryException();
    // Set after OnInitialize has built the fields. UpdateDurationWnd tests this bit, so the call
    // below is the one that does the first layout.
    m_nStateFlags |= 0x02;
    UpdateDurationWnd(true, false);
    return true;
}

// Initialises an editor that is attached to an existing window, for example a control of a dialog
// template. For a window made by Create, bit 0x01 is already set and Create does the work itself.
void CExtDurationWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if ((m_nStateFlags & 0x01) != 0)
        return;
    if (!OnInitialize())
        AfxThrowMemoryException();
    m_nStateFlags |= 0x02;
    UpdateDurationWnd(true, false);
}

void CExtDurationWnd::PostNcDestroy()
{
    CWnd::PostNcDestroy();
    // With the auto-delete bit set the object must live on the heap. This is the end of its life,
    // so nothing may touch a member after the delete.
    if ((m_nAutoDelete & 0x01) != 0)
        delete this;
}

bool CExtDurationWnd::OnInitialize()
{
    // Keeps InitItems from running twice, which would append a second set of fields. The callers
    // set the bit after a successful return, not this method.
    if ((m_nStateFlags & 0x02) != 0)
        return true;
    InitItems();
    UpdateDurationWnd(true, false);
    ResetAnimation();
    return true;
}

void CExtDurationWnd::ResetAnimation()
{
    // The running animation stops; the editor stays its own site's client, so that its
    // next hot-part change animates again.
    StopClientTimer(this);
    // Registered again at once because StopClientTimer has just ended the connection that
    // ChangeHotPart's animations rely on.
    RegisterClient(this);
    // WM_SIZE comes through here, and frames captured at the old size no longer fit the client
    // area, so both the start and the end frame are dropped.
    GetStateFrame(false).Empty();
    GetStateFrame(true).Empty();
    RECT rcClient = {0, 0, 0, 0};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    SetAnimationRect(rcClient);
}

void CExtDurationWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // Button widths, margins and colours come from the paint manager, so the row is laid out again
    // before the base class handles the change.
    UpdateDurationWnd(true, false);
    CExtAnimationSingleton::OnPaintManagerChanged(pChanged);
}

void CExtDurationWnd::OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    // The look is captured without the running frame.
    SuspendAnimation();
    // PaintContent begins by trying to paint the current animation frame. Without the suspension
    // the capture could hold a half-finished frame instead of the real look.
    PaintContent(dc, rc);
    ResumeAnimation();
    CExtAnimationSingleton::OnAnimationCapturePaint(dc, rc, bStart, nKind);
}

// ---- simple state ------------------------------------------------------------------------------

void CExtDurationWnd::SetCarryMode(bool bCarry)
{
    // Bit 0x80 selects the arithmetic of StepItemValue: with carry a step changes the whole span,
    // without it a step stays inside the selected field.
    m_nStateFlags = static_cast<BYTE>(bCarry ? (m_nStateFlags | 0x80) : (m_nStateFlags & ~0x80));
}

void CExtDurationWnd::ShowSpinButton(bool bShow)
{
    m_nStateFlags = static_cast<BYTE>(bShow ? (m_nStateFlags | 0x20) : (m_nStateFlags & ~0x20));
    UpdateDurationWnd(true, true);
}

void CExtDurationWnd::SetReadOnly(bool bReadOnly)
{
    m_nOptionFlags = static_cast<BYTE>(bReadOnly ? (m_nOptionFlags | 0x01) : (m_nOptionFlags & ~0x01));
    UpdateDurationWnd(true, true);
}

void CExtDurationWnd::SetAlignment(int nAlignment)
{
    m_nAlignment = nAlignment;
    UpdateDurationWnd(true, true);
}

void CExtDurationWnd::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CExtDurationWnd::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Returns the style as it was before the call. Removal is applied first, so a bit passed in both
// arguments ends up set. Bit 0x01 keeps the selected field marked while the editor has no focus.
DWORD CExtDurationWnd::ModifyDurationStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = m_dwDurationStyle;
    if (dwAdd != 0 || dwRemove != 0) {
        m_dwDurationStyle = dwAdd | (m_dwDurationStyle & ~dwRemove);
        if (bRedraw && m_hWnd != nullptr && ::IsWindow(m_hWnd))
            UpdateDurationWnd(true, true);
    }
    return dwOld;
}

void CExtDurationWnd::SetStatus(int nStatus)
{
    // With a status other than 0 the layout leaves the field rectangles empty, so no field is
    // drawn or hit, and the arrow, Home and End keys have no effect.
    m_nStatus = nStatus;
    UpdateDurationWnd(true, true);
}

bool CExtDurationWnd::IsSpinButtonVisible() const
{
    return (m_nStateFlags & 0x20) != 0;
}

bool CExtDurationWnd::IsDropDownButtonVisible() const
{
    // A plain duration editor has nothing to drop down. Layout, painting and CalcIdealSize ask
    // this method, so an override that returns true is enough to make the button appear.
    return false;
}

// ---- fields ------------------------------------------------------------------------------------

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItem(int nType, LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    // The order in m_arrItems is the order on screen from left to right: prefix label, field,
    // suffix label. The returned pointer stays owned by the array and must not be deleted by the
    // caller.
    auto* pField = new ITEM_INFO;
    pField->m_nType = nType;
    if (strPrefix != nullptr) {
        auto* pLabel = new ITEM_INFO;
        pLabel->m_strText = strPrefix;
        m_arrItems.push_back(pLabel);
        // Links the label to its field. OwnerOf searches these lists to hide a label with its
        // field and to turn a click on the label into a selection of the field.
        pField->m_arrLabels.push_back(pLabel);
    }
    m_arrItems.push_back(pField);
    if (strSuffix != nullptr) {
        auto* pLabel = new ITEM_INFO;
        pLabel->m_strText = strSuffix;
        // Set on suffixes and not on prefixes, so that a separator can be judged by the side of
        // the field it stands on.
        pLabel->m_nFlags = 0x01;
        m_arrItems.push_back(pLabel);
        pField->m_arrLabels.push_back(pLabel);
    }
    return pField;
}

// A span has no year, month or designator, so these five add nothing and return null; callers must
// allow for that. CExtDateTimeWnd overrides them.
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemYear(LPCTSTR, LPCTSTR) { return nullptr; }
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemMonth(LPCTSTR, LPCTSTR) { return nullptr; }
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemMonthShortName(LPCTSTR, LPCTSTR) { return nullptr; }
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemMonthLongName(LPCTSTR, LPCTSTR) { return nullptr; }
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemDesignator(LPCTSTR, LPCTSTR) { return nullptr; }

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemDay(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(day, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemHour(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(hour, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemMinute(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(minute, strPrefix, strSuffix);
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::AddItemSecond(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    return AddItem(second, strPrefix, strSuffix);
}

// Builds a row of seven items: days, its label, hours, separator, minutes, separator, seconds.
// With ":" as separator and the fallback label, a span of 2 days, 3 hours, 4 minutes and 5 seconds
// reads "2 Days 03:04:05".
void CExtDurationWnd::InitItems()
{
    const CString strSeparator = GetTimeSeparator();
    CString strDays;
    // A missing or an empty resource string leads to the built-in English text. Without a label
    // the day count would run into the hours.
    if (!g_ResourceManager->LoadStringDefault(strDays, 30465) || strDays.IsEmpty())
        strDays = " Days ";
    AddItemDay(nullptr, strDays);
    AddItemHour(nullptr, strSeparator);
    AddItemMinute(nullptr, strSeparator);
    AddItemSecond(nullptr, nullptr);
}

// Hiding a field does not change the span. UpdateItems adds the amount of a hidden larger unit to
// the next smaller field that is visible, and the labels follow in RecalcLayout.
void CExtDurationWnd::ShowItem(int nType, bool bShow, bool bRedraw)
{
    ITEM_INFO* pII = FindItem(nType);
    if (pII == nullptr || pII->IsVisible() == bShow)
        return;
    pII->SetVisible(bShow);
    UpdateDurationWnd(true, bRedraw);
}

bool CExtDurationWnd::IsItemVisible(int nType) const
{
    const ITEM_INFO* pII = FindItem(nType);
    // A type that has no field in the row counts as visible, so a true result does not prove that
    // FindItem will return something.
    return pII == nullptr || pII->IsVisible();
}

CExtDurationWnd::ITEM_INFO* CExtDurationWnd::FindItem(int nType) const
{
    // Labels share one type, so a search by type could not tell them apart. For the other types
    // the first match in row order is returned.
    if (nType == label)
        return nullptr;
    for (ITEM_INFO* p : m_arrItems)
        if (p->m_nType == nType)
            return p;
    return nullptr;
}

// Besides deciding about leading separators, this lifts the upper limit of a field: the largest
// unit on display may exceed 23 or 59, because no visible field to its left could take the excess.
bool CExtDurationWnd::IsFirstVisibleItem(const ITEM_INFO* pII) const
{
    if (pII == nullptr)
        return false;
    for (const ITEM_INFO* p : m_arrItems)
        if (p->IsVisible() && !p->IsLabel())
            return p == pII;
    return false;
}

bool CExtDurationWnd::IsLastVisibleItem(const ITEM_INFO* pII) const
{
    if (pII == nullptr)
        return false;
    for (auto it = m_arrItems.rbegin(); it != m_arrItems.rend(); ++it)
        if ((*it)->IsVisible() && !(*it)->IsLabel())
            return *it == pII;
    return false;
}

// May return a label, which SelectItem then turns into its field. Rectangles come from the last
// layout; a point in a gap or in a row that was not laid out gives null.
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::ItemFromPoint(POINT ptClient) const
{
    for (ITEM_INFO* p : m_arrItems)
        if (p->IsVisible() && ::PtInRect(&p->m_rcRect, ptClient))
            return p;
    return nullptr;
}

int CExtDurationWnd::GetItemIndex(const ITEM_INFO* pII) const
{
    if (pII == nullptr)
        return -1;
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        if (m_arrItems[i] == pII)
            return static_cast<int>(i);
    return -1;
}

// Null for a field and for a label that no field lists, because the search goes through the
// m_arrLabels lists and not through neighbours in the row.
CExtDurationWnd::ITEM_INFO* CExtDurationWnd::OwnerOf(const ITEM_INFO* pLabel) const
{
    for (ITEM_INFO* p : m_arrItems)
        if (std::find(p->m_arrLabels.begin(), p->m_arrLabels.end(), pLabel) != p->m_arrLabels.end())
            return p;
    return nullptr;
}

void CExtDurationWnd::SelectItem(ITEM_INFO* pII)
{
    // Typing ends before the selection moves, so OnTypingFinished still sees the field that was
    // typed into as the selected one.
    if (m_pTypingItem != nullptr && m_pTypingItem != pII)
        OnTypingFinished();
    // Null clears the selection and a label selects its field. A label without an owner leaves the
    // selection as it was.
    if (pII == nullptr || !pII->IsLabel()) {
        m_pSelectedItem = pII;
    } else if (ITEM_INFO* pOwner = OwnerOf(pII)) {
        m_pSelectedItem = pOwner;
    }
    // The next digit then starts a new number instead of extending the old one, even when the same
    // field is selected again.
    m_pTypingItem = nullptr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    OnItemSelected();
}

bool CExtDurationWnd::SelectFirstItem()
{
    for (ITEM_INFO* p : m_arrItems)
        if (p->IsVisible() && !p->IsLabel()) {
            SelectItem(p);
            return true;
        }
    return false;
}

bool CExtDurationWnd::SelectLastItem()
{
    for (auto it = m_arrItems.rbegin(); it != m_arrItems.rend(); ++it)
        if ((*it)->IsVisible() && !(*it)->IsLabel()) {
            SelectItem(*it);
            return true;
        }
    return false;
}

bool CExtDurationWnd::SelectNextItem(ITEM_INFO* pII)
{
    const int nCount = static_cast<int>(m_arrItems.size());
    if (nCount == 0)
        return false;
    // For null or an unknown item the index is -1, and the first step of the loop then lands on
    // item 0, so the search starts at the beginning of the row.
    const int nStart = GetItemIndex(pII);
    int i = nStart;
    for (int nStep = 0; nStep < nCount + 1; ++nStep) {
        // Wraps at the end: in a row of seven items, index 6 is followed by 0, so going right from
        // the seconds reaches the days.
        i = i + 1 >= nCount ? 0 : i + 1;
        ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
        if (p->IsVisible() && !p->IsLabel()) {
            SelectItem(p);
            return true;
        }
        // Tested after the visibility check, so the search may come back to the starting field
        // itself. With a single visible field that field is selected again and the result is true.
        if (i == nStart)
            break;
    }
    return false;
}

bool CExtDurationWnd::SelectPrevItem(ITEM_INFO* pII)
{
    const int nCount = static_cast<int>(m_arrItems.size());
    const int nStart = GetItemIndex(pII);
    // Unlike SelectNextItem, going back needs a known starting item; null or an unknown item gives
    // false.
    if (nStart < 0)
        return false;
    int i = nStart;
    for (int nStep = 0; nStep < nCount; ++nStep) {
        i = i - 1 < 0 ? nCount - 1 : i - 1;
        // Stops before the starting item is looked at, so with a single visible field nothing is
        // selected and the result is false.
        if (i == nStart)
            break;
        ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
        if (p->IsVisible() && !p->IsLabel()) {
            SelectItem(p);
            return true;
        }
    }
    return false;
}

// Runs for each item during RecalcLayout, before measuring, because a hidden label must take no
// width. Fields and labels without an owner are left unchanged.
void CExtDurationWnd::UpdateLabelVisibility(ITEM_INFO* pII)
{
    if (pII == nullptr || !pII->IsLabel())
        return;
    ITEM_INFO* pOwner = OwnerOf(pII);
    if (pOwner == nullptr)
        return;
    if (!pOwner->IsVisible()) {
        pII->SetVisible(false);
        return;
    }
    // Separators are recognised by their text. A label such as " Days " is therefore kept at the
    // end of the row, while the ":" after the minutes disappears when the seconds are hidden.
    const bool bSeparator = pII->m_strText == GetTimeSeparator() || pII->m_strText == GetDateSeparator();
    if (bSeparator && pII->IsPrefix() && IsFirstVisibleItem(pOwner)) {
        pII->SetVisible(false);
        return;
    }
    if (bSeparator && !pII->IsPrefix() && IsLastVisibleItem(pOwner)) {
        pII->SetVisible(false);
        return;
    }
    // Shows a label again that an earlier layout had hidden, for example after the field to its
    // right has been made visible.
    pII->SetVisible(true);
}

// ---- value -------------------------------------------------------------------------------------

long long CExtDurationWnd::TotalSeconds() const
{
    return DurationTotalSeconds(m_dtSpan);
}

void CExtDurationWnd::UpdateItems()
{
    // Fields that are hidden, and those the code below does not fill, stay at zero and do not keep
    // a value from an earlier span.
    for (ITEM_INFO* p : m_arrItems)
        p->m_nValue = 0;
    long long D = m_dtSpan.GetDays();
    const long long nTotalHours = static_cast<long long>(m_dtSpan.GetTotalHours());
    const long long nTotalMinutes = static_cast<long long>(m_dtSpan.GetTotalMinutes());
    const long long nTotalSeconds = TotalSeconds();
    // Splits the totals into parts. For 93784 seconds the totals are 1 day, 26 hours and 1563
    // minutes, so H = 26 - 24 = 2, M = 1563 - 1560 = 3 and S = 93784 - 93780 = 4.
    long long H = (nTotalHours - D * 24) % 24;
    long long M = (nTotalMinutes - nTotalHours * 60) % 60;
    const long long S = (nTotalSeconds - nTotalMinutes * 60) % 60;
    ITEM_INFO* pDays = FindItem(day);
    ITEM_INFO* pHours = FindItem(hour);
    ITEM_INFO* pMinutes = FindItem(minute);
    ITEM_INFO* pSeconds = FindItem(second);
    // From here each visible field takes its part and clears it, while a hidden one leaves it for
    // the next. With the 93784 seconds above and days hidden, the hours show 2 + 24 = 26; with
    // hours hidden too, the minutes show 3 + 26 * 60 = 1563.
    if (pDays != nullptr && pDays->IsVisible()) {
        pDays->m_nValue = static_cast<int>(D);
        D = 0;
    }
    if (pHours != nullptr && pHours->IsVisible()) {
        pHours->m_nValue = static_cast<int>(H + D * 24);
        D = H = 0;
    }
    if (pMinutes != nullptr && pMinutes->IsVisible()) {
        pMinutes->m_nValue = static_cast<int>(M + (H + D * 24) * 60);
        D = H = M = 0;
    }
    if (pSeconds != nullptr && pSeconds->IsVisible())
        pSeconds->m_nValue = static_cast<int>(S + (M + (H + D * 24) * 60) * 60);
}

void CExtDurationWnd::SetDuration(const COleDateTimeSpan& dtSpan)
{
    // Negative spans are dropped without a notification. ApplyTotalSeconds relies on this when a
    // step takes the total below zero.
    if (dtSpan.m_span < 0.0)
        return;
    const COleDateTimeSpan dtOld = m_dtSpan;
    // The owner may refuse here, while m_dtSpan still holds the old value. The new value is not
    // compared with the old one, so setting an equal span notifies as well.
    if (!OnValueChanging(dtOld, dtSpan))
        return;
    // Stored before OnValueChanged, so an owner that reads the editor while handling the final
    // notification gets the new span. The fields are refreshed after that.
    m_dtSpan = dtSpan;
    OnValueChanged(dtOld, m_dtSpan);
    UpdateDurationWnd(true, true);
}

void CExtDurationWnd::SetDurationSeconds(int nSeconds)
{
    COleDateTimeSpan dtSpan;
    // A span counts in days: 5400 seconds become 5400 / 86400 = 0.0625.
    dtSpan.m_span = static_cast<double>(nSeconds) / 86400.0;
    dtSpan.SetStatus(dtSpan.m_span > s_dDurationMaxDays || dtSpan.m_span < -s_dDurationMaxDays
                         ? COleDateTimeSpan::invalid
                         : COleDateTimeSpan::valid);
    SetDuration(dtSpan);
}

// Checks the total in 64 bits before it is narrowed to int, so a large number is refused instead
// of wrapping. True means the total was passed on, not that it was stored: SetDuration may still
// drop a negative value, and the owner may refuse.
bool CExtDurationWnd::ApplyTotalSeconds(long long nTotal)
{
    if (nTotal > m_nMaximum || nTotal > INT_MAX || nTotal < INT_MIN)
        return false;
    SetDurationSeconds(static_cast<int>(nTotal));
    return true;
}

// An explicitly set window is used as long as it exists, otherwise the parent. Null means nobody
// is asked, and OnValueChanging then accepts the change.
HWND CExtDurationWnd::GetNotificationWindow() const
{
    if (m_hWndNotification != nullptr && ::IsWindow(m_hWndNotification))
        return m_hWndNotification;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        return ::GetParent(m_hWnd);
    return nullptr;
}

bool CExtDurationWnd::OnValueChanging(const COleDateTimeSpan& dtOld, const COleDateTimeSpan& dtNew)
{
    HWND hWnd = GetNotificationWindow();
    if (hWnd == nullptr)
        return true;
    CHANGING_NOTIFICATION_DATA data = {};
    data.m_bFinal = 0;
    data.m_lParamCookie = m_lParamCookie;
    data.m_dOldValue = dtOld.m_span;
    data.m_nOldStatus = static_cast<int>(dtOld.GetStatus());
    data.m_dNewValue = dtNew.m_span;
    data.m_nNewStatus = static_cast<int>(dtNew.GetStatus());
    // Sent and not posted, because the record lives on the stack and the answer is needed now. A
    // negative result refuses the change; zero, the usual answer of a window that does not know
    // the message, accepts it.
    return ::SendMessageA(hWnd, g_nMsgChangingNotification, reinterpret_cast<WPARAM>(&data), m_lParamCookie) >= 0;
}

void CExtDurationWnd::OnValueChanged(const COleDateTimeSpan& dtOld, const COleDateTimeSpan& dtNew)
{
    HWND hWnd = GetNotificationWindow();
    if (hWnd == nullptr)
        return;
    CHANGING_NOTIFICATION_DATA data = {};
    // The same record as in OnValueChanging, told apart by this member. The result of the message
    // is ignored since the value is already stored.
    data.m_bFinal = 1;
    data.m_lParamCookie = m_lParamCookie;
    data.m_dOldValue = dtOld.m_span;
    data.m_nOldStatus = static_cast<int>(dtOld.GetStatus());
    data.m_dNewValue = dtNew.m_span;
    data.m_nNewStatus = static_cast<int>(dtNew.GetStatus());
    ::SendMessageA(hWnd, g_nMsgChangingNotification, reinterpret_cast<WPARAM>(&data), m_lParamCookie);
}

namespace {

// Seconds in one unit of a field. Zero marks a type that is no part of a span, and the callers
// then leave the total as it is.
long long DurationUnitOf(int nType)
{
    switch (nType) {
    case CExtDurationWnd::day: return 86400;
    case CExtDurationWnd::hour: return 3600;
    case CExtDurationWnd::minute: return 60;
    case CExtDurationWnd::second: return 1;
    default: return 0;
    }
}

// The highest value of a field that is not the first visible one (days have none).
long long DurationRangeOf(int nType)
{
    // Days would get 59 here, so callers must test for the day type before they use this limit.
    return nType == CExtDurationWnd::hour ? 23 : 59;
}

} // namespace

void CExtDurationWnd::OnDigitTyped(int nDigit)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr)
        return;
    long long v = nDigit;
    // Further digits are appended while typing stays in the same field. The shown value comes from
    // the last update, so a refused digit is not part of it. The product is formed in 64 bits
    // because a large day count times ten may not fit an int.
    if (pII == m_pTypingItem)
        v = static_cast<long long>(pII->m_nValue) * 10 + nDigit;
    const long long T = TotalSeconds();
    long long T2 = T;
    const long long nUnit = DurationUnitOf(pII->m_nType);
    if (nUnit != 0) {
        // When the number outgrows the field, the digit starts it anew. Minutes to the right of
        // the hours that show 45 become 3 after typing 3, then 37 after 7, and after 5 the value
        // 375 exceeds 59, so 5 is shown.
        if (pII->m_nType != day && v > DurationRangeOf(pII->m_nType) && !IsFirstVisibleItem(pII))
            v = nDigit;
        // The total moves by the change of this one field: going from 45 to 3 minutes adds (3 -
        // 45) * 60 = -2520 seconds, and the other parts stay as they were.
        T2 = T + (v - pII->m_nValue) * nUnit;
    }
    // Marks the field as being typed into, so the next digit extends the number. SelectItem and
    // the loss of focus clear the mark.
    m_pTypingItem = pII;
    // The count of digits is not limited: a total beyond the maximum (or beyond any int) is
    // refused, never wrapped into a small one.
    ApplyTotalSeconds(T2);
}

void CExtDurationWnd::StepItemValue(int nDelta)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (pII == nullptr)
        return;
    const long long nUnit = DurationUnitOf(pII->m_nType);
    const long long T = TotalSeconds();
    long long T2 = T;
    if (nUnit != 0) {
        if (IsCarryMode()) {
            // With carry the neighbours follow: one second added to 00:00:59 gives 60 seconds,
            // shown as 00:01:00. A step below a span of zero gives a negative total, which
            // SetDuration drops.
            T2 = T + nDelta * nUnit;
        } else {
            long long n = static_cast<long long>(pII->m_nValue) + nDelta;
            if (pII->m_nType == day) {
                // Days have no upper limit of their own and stop at zero instead of wrapping.
                n = std::max(n, 0LL);
            } else {
                const long long nMax = DurationRangeOf(pII->m_nType);
                // Without carry the field wraps alone: 59 seconds plus one gives 0, which lowers
                // the total by 59. The first visible field may go beyond its limit upwards, but
                // below zero it too wraps to 23 or 59.
                if (n > nMax && !IsFirstVisibleItem(pII))
                    n = 0;
                else if (n < 0)
                    n = nMax;
            }
            T2 = T + (n - pII->m_nValue) * nUnit;
        }
    }
    ApplyTotalSeconds(T2);
}

void CExtDurationWnd::OnPasteNumber(const CString& strText)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (pII == nullptr)
        return;
    const long long n = LeadingNumber(strText);
    const long long nUnit = DurationUnitOf(pII->m_nType);
    // LeadingNumber returns 0 both for text without a number and for a real zero, so a pasted zero
    // is ignored along with negative numbers.
    if (n <= 0 || nUnit == 0)
        return;
    // A number that is too large is refused, not cut down: 75 is ignored for minutes that follow
    // visible hours, but accepted when the minutes are the first visible field.
    if (pII->m_nType != day && n > DurationRangeOf(pII->m_nType) && !IsFirstVisibleItem(pII))
        return;
    ApplyTotalSeconds(TotalSeconds() + (n - pII->m_nValue) * nUnit);
}

// Reads an optional sign and digits after leading white space and ignores the rest, so " -12abc"
// gives -12. Null or text that does not start with a number gives 0, and numbers out of range end
// at the limits of int.
int CExtDurationWnd::LeadingNumber(const char* strText)
{
    if (strText == nullptr)
        return 0;
    const char* p = strText;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // Capping after each digit keeps the next multiplication by ten far inside 64 bits,
        // however long the digits run. The cap is one above INT_MAX so that INT_MIN can still be
        // reached with a minus sign.
        if (n > static_cast<long long>(INT_MAX) + 1)
            n = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative)
        return static_cast<int>(std::max(-n, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(n, static_cast<long long>(INT_MAX)));
}

// ---- locale ------------------------------------------------------------------------------------

CString CExtDurationWnd::QueryLocaleText(LCTYPE lcType)
{
    // The first call asks for the length and the second fetches the text. If either fails the
    // result is an empty string, which callers must expect.
    const int nLength = g_ResourceManager->QueryLocaleInfo(lcType, nullptr, 0);
    if (nLength <= 0)
        return CString();
    // One zero byte more than was asked for, so the text is terminated whatever the second call
    // writes.
    std::vector<char> buf(static_cast<size_t>(nLength) + 1, '\0');
    if (g_ResourceManager->QueryLocaleInfo(lcType, buf.data(), nLength) <= 0)
        return CString();
    return CString(buf.data());
}

// The locale is asked at each call and nothing is cached, so a changed user setting is seen the
// next time one of these is used.
CString CExtDurationWnd::GetTimeSeparator() const { return QueryLocaleText(LOCALE_STIME); }
CString CExtDurationWnd::GetDateSeparator() const { return QueryLocaleText(LOCALE_SDATE); }
// The yes-or-no settings also come back as text, such as "0" or "1", and have to be compared as
// strings.
CString CExtDurationWnd::GetHourLeadingZero() const { return QueryLocaleText(LOCALE_ITLZERO); }
CString CExtDurationWnd::GetDayLeadingZero() const { return QueryLocaleText(LOCALE_IDAYLZERO); }
CString CExtDurationWnd::GetMonthLeadingZero() const { return QueryLocaleText(LOCALE_IMONLZERO); }
CString CExtDurationWnd::GetCenturyFormat() const { return QueryLocaleText(LOCALE_ICENTURY); }
CString CExtDurationWnd::GetAmDesignator() const { return QueryLocaleText(LOCALE_S1159); }
CString CExtDurationWnd::GetPmDesignator() const { return QueryLocaleText(LOCALE_S2359); }
CString CExtDurationWnd::GetTimeMarkerPosition() const { return QueryLocaleText(LOCALE_ITIMEMARKPOSN); }

// ---- texts, colours, sizes -----------------------------------------------------------------------

CString CExtDurationWnd::GetItemText(const ITEM_INFO* pII) const
{
    // Time parts are padded to at least two digits, but a first visible field can be longer: 5
    // gives "05" and 130 gives "130". Types unknown here yield an empty text, which takes no width
    // in the row.
    CString s;
    if (pII == nullptr)
        return s;
    switch (pII->m_nType) {
    case label: s = pII->m_strText; break;
    case day: s.Format("%d", pII->m_nValue); break;
    case hour:
    case minute:
    case second: s.Format("%02d", pII->m_nValue); break;
    default: break;
    }
    return s;
}

RECT CExtDurationWnd::GetItemMargins(const ITEM_INFO* pII) const
{
    // Labels get no margin at the sides, so a separator stands close to its numbers; fields get
    // one pixel all round for the selection colour.
    if (pII != nullptr && pII->IsLabel())
        return RECT{0, 1, 0, 1};
    return RECT{1, 1, 1, 1};
}

COLORREF CExtDurationWnd::GetItemBkColor(const ITEM_INFO* pII) const
{
    // COLORREF(-1) tells PaintContent to fill nothing, so the editor's background shows through.
    if (pII == nullptr || pII != m_pSelectedItem)
        return COLORREF(-1);
    const bool bFocus = HasFocus();
    // Without the focus the selected field is marked only if style bit 0x01 is set, and then in
    // the button face colour instead of the highlight colour.
    if (!bFocus && (m_dwDurationStyle & 0x01) == 0)
        return COLORREF(-1);
    CExtPaintManager* pPM = DurationPM();
    return pPM->LookupColor(bFocus ? COLOR_HIGHLIGHT : COLOR_BTNFACE, const_cast<CExtDurationWnd*>(this), 0);
}

COLORREF CExtDurationWnd::GetItemTextColor(const ITEM_INFO* pII) const
{
    // A colour set with SetTextColor goes before all the states below, including disabled and
    // selected. An editor without a window counts as disabled.
    if (m_clrText != COLORREF(-1))
        return m_clrText;
    CExtPaintManager* pPM = DurationPM();
    CObject* pThis = const_cast<CExtDurationWnd*>(this);
    const bool bEnabled = m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
    if (!bEnabled)
        return pPM->LookupColor(1017, pThis, 0);
    if (pII != nullptr && pII == m_pSelectedItem && HasFocus())
        return pPM->LookupColor(COLOR_HIGHLIGHTTEXT, pThis, 0);
    return pPM->LookupColor(COLOR_BTNTEXT, pThis, 0);
}

HFONT CExtDurationWnd::GetFont() const
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        // WindowProc answers WM_GETFONT with the font last set by WM_SETFONT, or null if there was
        // none. Then the parent's font is tried and after it a stock font. The caller does not own
        // the handle and must not delete it.
        if (HFONT h = reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)))
            return h;
        if (HWND hParent = ::GetParent(m_hWnd))
            if (HFONT h = reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0)))
                return h;
    }
    if (HFONT h = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)))
        return h;
    return static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

bool CExtDurationWnd::HasFocus() const
{
    if (m_hWnd == nullptr)
        return false;
    HWND hFocus = ::GetFocus();
    // The focus in a child window of the editor counts as well, so the field keeps its highlight.
    return hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

int CExtDurationWnd::GetSpinButtonWidth() const
{
    return DurationPM()->GetDurationSpinButtonWidth(const_cast<CExtDurationWnd*>(this), 0);
}

int CExtDurationWnd::GetDropDownButtonWidth() const
{
    return DurationPM()->GetDurationDropDownButtonWidth(const_cast<CExtDurationWnd*>(this), 0);
}

// ---- layout ------------------------------------------------------------------------------------

void CExtDurationWnd::UpdateDurationWnd(bool bRecalc, bool bImmediate)
{
    // Setters may be called before the window exists or is initialised; they store their value and
    // the update is skipped here. The first layout after initialisation picks the value up.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || (m_nStateFlags & 0x02) == 0)
        return;
    if (bRecalc) {
        // The values come before the layout because the width of a field depends on the text it
        // shows.
        UpdateItems();
        RecalcLayout();
    }
    // A hidden window still gets its new values and layout, and just the redraw is left out.
    if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0) {
        UINT nFlags = RDW_INVALIDATE | RDW_ERASE;
        if (bImmediate)
            nFlags |= RDW_UPDATENOW | RDW_ALLCHILDREN;
        ::RedrawWindow(m_hWnd, nullptr, nullptr, nFlags);
    }
}

void CExtDurationWnd::RecalcLayout()
{
    // Bit 0x04 stops a nested layout, which could otherwise start from the virtual methods and
    // paint manager calls below and empty rectangles that are in use.
    if ((m_nStateFlags & 0x04) != 0 || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    m_nStateFlags |= 0x04;
    ::SetRectEmpty(&m_rcDropDown);
    ::SetRectEmpty(&m_rcSpinUp);
    ::SetRectEmpty(&m_rcSpinDown);
    ::SetRectEmpty(&m_rcButtonArea);
    // Rectangles are emptied first, since an item that turns out hidden gets no new one and would
    // otherwise stay clickable at its old place.
    for (ITEM_INFO* p : m_arrItems) {
        ::SetRectEmpty(&p->m_rcRect);
        UpdateLabelVisibility(p);
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    RECT r = rcClient;
    const SIZE sizeBorder = GetBorderSize();
    const RECT rcInner = r;
    if (sizeBorder.cx > 0 || sizeBorder.cy > 0)
        ::InflateRect(&r, -sizeBorder.cx, -sizeBorder.cy);
    const RECT rcDeflated = r;
    (void)rcInner;
    m_rcButtonArea = r;
    RECT m = {0, 0, 0, 0};
    DurationPM()->GetDurationButtonMargins(m, this, 0);
    const bool bDropDown = IsDropDownButtonVisible();
    const bool bSpin = IsSpinButtonVisible();
    // Buttons are placed from the right edge inwards, the drop-down button outermost, and r
    // shrinks to the room left for the fields.
    if (bDropDown) {
        const int w = GetDropDownButtonWidth();
        r.right -= m.right;
        m_rcDropDown = RECT{r.right - w, r.top + m.top, r.right, r.bottom - m.bottom};
        r.right = m_rcDropDown.left - m.left;
    }
    if (bSpin) {
        const int w = GetSpinButtonWidth();
        r.right -= m.right;
        const int x2 = r.right, x1 = x2 - w;
        const int nTop = r.top + m.top, nBottom = r.bottom - m.bottom;
        // Half of the inner height: the halves meet in the middle of the row.
        const int h = (r.bottom - r.top) / 2;
        // With a row from 2 to 22 and margins of 1, h is 10 and the parts run from 3 to 12 and
        // from 12 to 21. With margins of 0 they run from 2 to 13 and from 11 to 22 and overlap by
        // two pixels, which HitTest and PaintContent settle by their order.
        m_rcSpinUp = RECT{x1, nTop, x2, nBottom - h + 1};
        m_rcSpinDown = RECT{x1, nTop + h - 1, x2, nBottom};
        r.right = x1 - m.left;
    }
    // Covers everything right of the fields, including the margins around the buttons. Without
    // buttons the left and right sides are equal and the area is empty.
    m_rcButtonArea.left = r.right;
    r.right -= (bSpin || bDropDown) ? 1 : 2;
    // For another status the item rectangles stay empty, which hides the fields from painting and
    // from the mouse.
    if (GetStatus() == 0) {
        CClientDC dcScreen(nullptr);
        // The same font as in PaintContent has to be selected, or the measured widths would not
        // match the drawn text.
        HGDIOBJ hOldFont = ::SelectObject(dcScreen.GetSafeHdc(), GetFont());
        int nLeftmost = r.right;
        bool bAny = false;
        // The row is built from right to left against the buttons, so it is right-aligned at
        // first; the other alignments are made by a shift afterwards.
        for (auto it = m_arrItems.rbegin(); it != m_arrItems.rend(); ++it) {
            ITEM_INFO* p = *it;
            if (!p->IsVisible())
                continue;
            const CString strText = GetItemText(p);
            SIZE size = {0, 0};
            if (!strText.IsEmpty()) {
                size = DurationMeasureText(dcScreen.GetSafeHdc(), strText);
                const RECT rcMargins = GetItemMargins(p);
                size.cx += rcMargins.left + rcMargins.right;
                size.cy += rcMargins.top + rcMargins.bottom;
            }
            p->m_rcRect = RECT{r.right - size.cx, r.top, r.right, r.bottom};
            // Centres the item vertically: in a row 20 high, an item of 16 including its margins
            // is moved in by 2 at the top and at the bottom.
            const int nDeflate = ((r.bottom - r.top) - size.cy) / 2;
            p->m_rcRect.top += nDeflate;
            p->m_rcRect.bottom -= nDeflate;
            r.right -= size.cx;
            nLeftmost = p->m_rcRect.left;
            bAny = true;
        }
        ::SelectObject(dcScreen.GetSafeHdc(), hOldFont);
        // Alignment 1 keeps the row at the right, 2 centres it and other values put it at the
        // left. If the row starts at 60 and the inner area at 2, with a border, the shift is 58 -
        // 2 = 56 for left and 28 for centre.
        if (bAny && m_nAlignment != 1) {
            int nShift = nLeftmost - rcDeflated.left;
            if (sizeBorder.cx > 0)
                nShift -= 2;
            if (m_nAlignment == 2)
                nShift = ::MulDiv(nShift, 1, 2);
            // When the row is too wide the shift is negative and moves it to the right, so with
            // left alignment the start of the row stays in view and its end is covered.
            for (ITEM_INFO* p : m_arrItems)
                if (p->IsVisible())
                    ::OffsetRect(&p->m_rcRect, -nShift, 0);
        }
    }
    m_nStateFlags &= static_cast<BYTE>(~0x04);
}

// Sums the rectangles of the last layout, so the row must have been laid out before. Fields that
// were not laid out add nothing, and the height is at least 20.
SIZE CExtDurationWnd::CalcIdealSize() const
{
    SIZE size = {0, 0};
    for (const ITEM_INFO* p : m_arrItems) {
        if (!p->IsVisible())
            continue;
        size.cx += p->m_rcRect.right - p->m_rcRect.left;
        size.cy = std::max(size.cy, static_cast<LONG>(p->m_rcRect.bottom - p->m_rcRect.top));
    }
    if (IsSpinButtonVisible())
        size.cx += GetSpinButtonWidth();
    if (IsDropDownButtonVisible())
        size.cx += GetDropDownButtonWidth();
    const SIZE sizeBorder = GetBorderSize();
    size.cx += sizeBorder.cx + 8;
    size.cy = std::max(size.cy + sizeBorder.cy, 20L);
    return size;
}

int CExtDurationWnd::HitTest(POINT ptClient) const
{
    if (m_hWnd == nullptr)
        return __EDWH_NOWHERE;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (::IsRectEmpty(&rcClient) || !::PtInRect(&rcClient, ptClient))
        return __EDWH_NOWHERE;
    // The buttons lie inside the button area, so they have to be tested before it; the area result
    // then means the margins around them. The upper spin half is tested first and gets any rows
    // the two halves share.
    if (!::IsRectEmpty(&m_rcDropDown) && ::PtInRect(&m_rcDropDown, ptClient))
        return __EDWH_DROPDOWN;
    if (::PtInRect(&m_rcSpinUp, ptClient))
        return __EDWH_SPIN_UP;
    if (::PtInRect(&m_rcSpinDown, ptClient))
        return __EDWH_SPIN_DOWN;
    if (::PtInRect(&m_rcButtonArea, ptClient))
        return __EDWH_BUTTON_AREA;
    // Everything else inside the client area counts as fields, including gaps and the border, so
    // ItemFromPoint may still find nothing there.
    return __EDWH_ITEMS;
}

// ---- painting ----------------------------------------------------------------------------------

void CExtDurationWnd::PaintBackground(CDC& dc, const RECT& rc)
{
    if (!::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    COLORREF clr = m_clrBackground;
    // A colour set with SetBkColor is used for a disabled editor as well; otherwise the paint
    // manager's window or button face colour shows the state.
    if (clr == COLORREF(-1)) {
        const bool bEnabled = m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
        clr = DurationPM()->LookupColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE, this, 0);
    }
    dc.FillSolidRect(&rc, clr);
}

void CExtDurationWnd::PaintFrame(CDC& dc, const RECT& rc)
{
    const SIZE sizeBorder = GetBorderSize();
    // The inside is cut out of the clip region, so the frame can be painted over the full
    // rectangle without covering the background just drawn. The region is reset at the end, or the
    // fields would be clipped away.
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -sizeBorder.cx, -sizeBorder.cy);
    ::ExcludeClipRect(dc.GetSafeHdc(), rcInner.left, rcInner.top, rcInner.right, rcInner.bottom);
    const bool bEnabled = m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
    PAINTCONTROLFRAMEDATA data(this, rc, true, (m_nStateFlags & 0x08) != 0, bEnabled, HasFocus(), IsReadOnly());
    DurationPM()->PaintControlFrame(dc, data);
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
}

void CExtDurationWnd::PaintContent(CDC& dc, const RECT& rc)
{
    if (!::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    // While an animation runs, its frame replaces the whole picture and nothing below is drawn.
    if (PaintAnimationFrame(dc))
        return;
    HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), GetFont());
    const int nOldMode = ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    PaintBackground(dc, rc);
    const SIZE sizeBorder = GetBorderSize();
    if (sizeBorder.cx > 0 || sizeBorder.cy > 0)
        PaintFrame(dc, rc);
    for (auto it = m_arrItems.rbegin(); it != m_arrItems.rend(); ++it) {
        ITEM_INFO* p = *it;
        if (!p->IsVisible() || ::IsRectEmpty(&p->m_rcRect))
            continue;
        const COLORREF clrBk = GetItemBkColor(p);
        if (clrBk != COLORREF(-1))
            dc.FillSolidRect(&p->m_rcRect, clrBk);
        const COLORREF clrOld = ::SetTextColor(dc.GetSafeHdc(), GetItemTextColor(p));
        const CString strText = GetItemText(p);
        RECT rcText = p->m_rcRect;
        ::DrawTextA(dc.GetSafeHdc(), strText, strText.GetLength(), &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SetTextColor(dc.GetSafeHdc(), clrOld);
    }
    const bool bEnabled = m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd);
    CExtPaintManager* pPM = DurationPM();
    if (IsSpinButtonVisible()) {
        // The spin button acts on the selected field, so without a visible selection it is drawn
        // disabled.
        const bool bSpinEnabled = bEnabled && !IsReadOnly() && m_pSelectedItem != nullptr && m_pSelectedItem->IsVisible();
        auto paintUp = [&]() {
            pPM->PaintDurationSpinButton(dc, m_rcSpinUp, true, bSpinEnabled, m_nHotPart == __EDWHP_SPIN_UP_PRESSED,
                                         m_nHotPart == __EDWHP_SPIN_UP_HOT, this, 0);
        };
        auto paintDown = [&]() {
            pPM->PaintDurationSpinButton(dc, m_rcSpinDown, false, bSpinEnabled, m_nHotPart == __EDWHP_SPIN_DOWN_PRESSED,
                                         m_nHotPart == __EDWHP_SPIN_DOWN_HOT, this, 0);
        };
        // The halves can overlap, so the hot or pressed one is painted last and its edge stays
        // whole.
        if (m_nHotPart == __EDWHP_SPIN_UP_PRESSED || m_nHotPart == __EDWHP_SPIN_UP_HOT) {
            paintDown();
            paintUp();
        } else {
            paintUp();
            paintDown();
        }
    }
    if (IsDropDownButtonVisible())
        pPM->PaintDurationDropDownButton(dc, m_rcDropDown, bEnabled && !IsReadOnly(), m_nHotPart == __EDWHP_DROPDOWN_PRESSED,
                                         m_nHotPart == __EDWHP_DROPDOWN_HOT, this, 0);
    ::SetBkMode(dc.GetSafeHdc(), nOldMode);
    ::SelectObject(dc.GetSafeHdc(), hOldFont);
}

// ---- tracking ----------------------------------------------------------------------------------

void CExtDurationWnd::ChangeHotPart(int nNewHotPart, int nKind)
{
    // An animation needs a picture from before and one from after the change, so the hot part is
    // set between the two captures. Calls that arrive while the animation is suspended, or without
    // a window, just store the new part.
    if (m_hWnd != nullptr && !IsAnimationSuspended()) {
        SuspendAnimation();
        CaptureStateFrame(false, nKind);
        m_nHotPart = nNewHotPart;
        CaptureStateFrame(true, nKind);
        ResumeAnimation();
    } else {
        m_nHotPart = nNewHotPart;
    }
}

bool CExtDurationWnd::OnHoverTrack(POINT pt, bool bSkipActiveTest)
{
    // Tracking is limited to the active window's chain unless the caller skips the test, as
    // WindowProc does after a menu has closed. False lets the mouse move go on to the default
    // handling.
    if (!bSkipActiveTest && !IsSameActiveWindowChain(m_hWnd, ::GetActiveWindow(), true, true, true))
        return false;
    int nNew = __EDWHP_NONE;
    switch (HitTest(pt)) {
    case __EDWH_ITEMS: nNew = __EDWHP_ITEMS; break;
    // In the margins between the buttons the current part is kept, so crossing from one button to
    // the next does not flash through an unlit state.
    case __EDWH_BUTTON_AREA: nNew = m_nHotPart; break;
    case __EDWH_DROPDOWN: nNew = __EDWHP_DROPDOWN_HOT; break;
    case __EDWH_SPIN_UP: nNew = __EDWHP_SPIN_UP_HOT; break;
    case __EDWH_SPIN_DOWN: nNew = __EDWHP_SPIN_DOWN_HOT; break;
    default: nNew = __EDWHP_NONE; break;
    }
    const bool bWasOver = (m_nStateFlags & 0x08) != 0;
    const bool bOver = nNew != __EDWHP_NONE;
    m_nStateFlags = static_cast<BYTE>(bOver ? (m_nStateFlags | 0x08) : (m_nStateFlags & ~0x08));
    const bool bPressed = DurationIsPressedCode(m_nHotPart);
    if (nNew != m_nHotPart || bWasOver != bOver) {
        const bool bNewHot = DurationIsButtonHotCode(nNew), bOldHot = DurationIsButtonHotCode(m_nHotPart);
        // Animated when a button becomes hot from none or from the fields, when it loses that
        // state to them, and when the mouse goes from one button to another. Moving between the
        // fields and outside just sets the part.
        const bool bAnimate = (bNewHot && (m_nHotPart == __EDWHP_NONE || m_nHotPart == __EDWHP_ITEMS))
                              || (bOldHot && (nNew == __EDWHP_NONE || nNew == __EDWHP_ITEMS))
                              || (bNewHot && bOldHot && nNew != m_nHotPart);
        if (!bPressed) {
            if (bAnimate)
                ChangeHotPart(nNew, bNewHot ? __EAPT_BY_HOVERED_STATE_TURNED_ON : __EAPT_BY_HOVERED_STATE_TURNED_OFF);
            else
                m_nHotPart = nNew;
        }
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    if (!bPressed) {
        // The mouse is captured while it is over the editor, so the first move outside still
        // arrives here, is found to hit nothing and releases the capture. During a press the
        // capture belongs to OnMouseButton.
        if (bOver) {
            if (::GetCapture() != m_hWnd)
                ::SetCapture(m_hWnd);
        } else if (::GetCapture() == m_hWnd) {
            ::ReleaseCapture();
        }
    }
    return true;
}

bool CExtDurationWnd::OnMouseButton(UINT message, POINT pt)
{
    // Kept in a local because the focus change, the selection and a step can run foreign handlers
    // that destroy the window; the tests below use this copy.
    HWND hWnd = m_hWnd;
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_TABSTOP) != 0 && ::GetFocus() != hWnd)
        ::SetFocus(hWnd);
    if (!::IsWindow(hWnd))
        return true;
    // A read-only editor takes the focus but leaves the click to the default handling.
    if (IsReadOnly())
        return false;
    // A click on the fields selects the one under it (none in the gaps); a click on a button
    // keeps the selected field, which the spin button steps.
    const int nHit = HitTest(pt);
    // Runs for the press and for the release, so letting go over the fields selects the one under
    // the mouse too.
    if (nHit == __EDWH_ITEMS)
        SelectItem(ItemFromPoint(pt));
    if (!::IsWindow(hWnd))
        return true;
    const int nOldHotPart = m_nHotPart;
    int nNew = __EDWHP_NONE;
    int nDirection = 0;
    bool bCapture = false;
    const bool bDown = message != WM_LBUTTONUP;
    switch (nHit) {
    case __EDWH_DROPDOWN:
        if (bDown) {
            nNew = __EDWHP_DROPDOWN_PRESSED;
            // The drop-down button acts on release, and just when the press began on it; pressing
            // elsewhere and letting go here does nothing.
            bCapture = true;
        } else if (nOldHotPart == __EDWHP_DROPDOWN_PRESSED) {
            // The hot part goes first: the calendar's own loop runs inside.
            ChangeHotPart(__EDWHP_NONE, __EAPT_BY_PRESSED_STATE_TURNED_OFF);
            ::KillTimer(hWnd, s_nDurationTimerDelay);
            ::KillTimer(hWnd, s_nDurationTimerRepeat);
            m_nSpinDirection = 0;
            if (::GetCapture() == hWnd)
                ::ReleaseCapture();
            ::InvalidateRect(hWnd, nullptr, TRUE);
            // The window may be gone when this returns, so all tracking state was cleared before
            // and nothing is touched afterwards.
            OnDropDown();
            return true;
        }
        break;
    case __EDWH_SPIN_UP:
        if (bDown) {
            nNew = __EDWHP_SPIN_UP_PRESSED;
            nDirection = 1;
            bCapture = true;
        }
        break;
    case __EDWH_SPIN_DOWN:
        if (bDown) {
            nNew = __EDWHP_SPIN_DOWN_PRESSED;
            nDirection = 2;
            bCapture = true;
        }
        break;
    default:
        break;
    }
    m_nSpinDirection = nDirection;
    // The first step comes at once and the next after 500 ms, then one each 100 ms. Holding the
    // button for a second gives steps at about 0, 500, 600, 700, 800, 900 and 1000 ms.
    if (nDirection != 0) {
        ::SetTimer(hWnd, s_nDurationTimerDelay, 500, nullptr);
        StepItemValue(nDirection == 1 ? 1 : -1);
        if (!::IsWindow(hWnd))
            return true;
    } else {
        ::KillTimer(hWnd, s_nDurationTimerDelay);
        ::KillTimer(hWnd, s_nDurationTimerRepeat);
    }
    if (bCapture) {
        if (::GetCapture() != hWnd)
            ::SetCapture(hWnd);
    } else if (::GetCapture() == hWnd) {
        ::ReleaseCapture();
    }
    // A release leaves nNew at none, so the pressed look goes away wherever the mouse button was
    // let go.
    if (nNew != m_nHotPart) {
        ChangeHotPart(nNew, DurationIsPressedCode(nNew) ? __EAPT_BY_PRESSED_STATE_TURNED_ON : __EAPT_BY_PRESSED_STATE_TURNED_OFF);
        ::InvalidateRect(hWnd, nullptr, TRUE);
    }
    return true;
}

void CExtDurationWnd::CancelTracking()
{
    // Releasing the capture below sends WM_CAPTURECHANGED, which would call this again. Bit 0x10
    // stops that, and WindowProc tests it as well.
    if ((m_nStateFlags & 0x10) != 0)
        return;
    m_nStateFlags |= 0x10;
    if (m_hWnd != nullptr) {
        ::KillTimer(m_hWnd, s_nDurationTimerDelay);
        ::KillTimer(m_hWnd, s_nDurationTimerRepeat);
    }
    m_nSpinDirection = 0;
    if (m_nHotPart != __EDWHP_NONE) {
        ChangeHotPart(__EDWHP_NONE, DurationIsPressedCode(m_nHotPart) ? __EAPT_BY_PRESSED_STATE_TURNED_OFF
                                                                      : __EAPT_BY_HOVERED_STATE_TURNED_OFF);
        if (m_hWnd != nullptr)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    m_nStateFlags &= static_cast<BYTE>(~0x10);
}

// ---- keyboard and clipboard --------------------------------------------------------------------

bool CExtDurationWnd::ReadClipboardText(HWND hWndOwner, CString& strText)
{
    // False if the clipboard cannot be opened or holds no text, and strText is then unchanged. The
    // data handles belong to the clipboard, so the text is copied before they are unlocked and the
    // clipboard is closed.
    if (!::OpenClipboard(hWndOwner))
        return false;
    bool bRead = false;
    // Wide text only where the system keeps it (the NT family).
    if (g_PaintManagerHolder.IsOsFlag1(0x20) && ::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const wchar_t* pw = static_cast<const wchar_t*>(::GlobalLock(h))) {
                // The length -1 includes the terminating zero in n. Characters that the thread's
                // code page lacks are replaced in the conversion, which does no harm to digits.
                const int n = ::WideCharToMultiByte(CP_THREAD_ACP, 0, pw, -1, nullptr, 0, nullptr, nullptr);
                if (n > 0) {
                    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
                    ::WideCharToMultiByte(CP_THREAD_ACP, 0, pw, -1, buf.data(), n, nullptr, nullptr);
                    strText = buf.data();
                    bRead = true;
                }
                ::GlobalUnlock(h);
            }
        }
    }
    // Plain text is the second choice, used also when the wide text was offered but could not be
    // read.
    if (!bRead && ::IsClipboardFormatAvailable(CF_TEXT)) {
        if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
            if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
                strText = p;
                bRead = true;
                ::GlobalUnlock(h);
            }
        }
    }
    ::CloseClipboard();
    return bRead;
}

bool CExtDurationWnd::WriteClipboardText(HWND hWndOwner, LPCTSTR strText)
{
    // Null is written as an empty text.
    const char* p = strText != nullptr ? strText : "";
    return ExtSetClipboardText(hWndOwner, p, std::strlen(p));
}

void CExtDurationWnd::CopySelectedItemText(bool bRemoveSpaces)
{
    CString s = GetItemText(m_pSelectedItem);
    if (bRemoveSpaces)
        s.Remove(' ');
    WriteClipboardText(m_hWnd, s);
}

// Does for Enter what the dialog would do if the editor did not claim all keys. The command is
// posted, not sent, so the key handler has finished before the dialog reacts and perhaps destroys
// the editor.
void CExtDurationWnd::PressDialogDefaultButton()
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return;
    ::PostMessageA(hParent, WM_CANCELMODE, 0, 0);
    CWnd* pParent = CWnd::FromHandlePermanent(hParent);
    // Just a framework dialog that is not itself a child window gets the command; other parents
    // get no more than the WM_CANCELMODE above.
    if (pParent == nullptr || (::GetWindowLongA(hParent, GWL_STYLE) & WS_CHILD) != 0
        || dynamic_cast<CDialog*>(pParent) == nullptr)
        return;
    int nID = -1;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char szClass[512] = {};
        ::GetClassNameA(h, szClass, sizeof(szClass));
        if (_stricmp(szClass, "BUTTON") != 0)
            continue;
        const CExtButton* pButton = dynamic_cast<const CExtButton*>(CWnd::FromHandlePermanent(h));
        // The low four bits hold a single button type, so an owner-drawn button cannot also carry
        // BS_DEFPUSHBUTTON there. A CExtButton is therefore asked for its own default state first.
        const bool bDefault = (pButton != nullptr && pButton->GetDefault(true))
                              || (::GetWindowLongA(h, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON;
        if (bDefault) {
            nID = ::GetDlgCtrlID(h);
            if (nID == 0)
                return;
            break;
        }
    }
    // With no default button among the children the dialog is asked, and its answer counts if such
    // a control exists. Otherwise IDOK is tried.
    if (nID == -1) {
        const LRESULT r = ::SendMessageA(hParent, DM_GETDEFID, 0, 0);
        if (HIWORD(r) == DC_HASDEFID && ::GetDlgItem(hParent, LOWORD(r)) != nullptr)
            nID = LOWORD(r);
        else
            nID = IDOK;
    }
    // A missing, disabled or hidden button must not be triggered from the keyboard.
    HWND hButton = ::GetDlgItem(hParent, nID);
    if (hButton != nullptr && ::IsWindowEnabled(hButton) && (::GetWindowLongA(hButton, GWL_STYLE) & WS_VISIBLE) != 0)
        ::PostMessageA(hParent, WM_COMMAND, static_cast<WPARAM>(nID), 0);
}

void CExtDurationWnd::PressDialogCancelButton()
{
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr)
        return;
    ::PostMessageA(hParent, WM_CANCELMODE, 0, 0);
    CWnd* pParent = CWnd::FromHandlePermanent(hParent);
    if (pParent == nullptr || (::GetWindowLongA(hParent, GWL_STYLE) & WS_CHILD) != 0
        || dynamic_cast<CDialog*>(pParent) == nullptr)
        return;
    HWND hCancel = ::GetDlgItem(hParent, IDCANCEL);
    // A disabled or hidden cancel button blocks Escape, but a dialog without one still gets
    // IDCANCEL.
    if (hCancel != nullptr && (!::IsWindowEnabled(hCancel) || (::GetWindowLongA(hCancel, GWL_STYLE) & WS_VISIBLE) == 0))
        return;
    ::PostMessageA(hParent, WM_COMMAND, IDCANCEL, 0);
}

// Returns true for keys that are used up here, even when the editor's state made them do nothing;
// false hands the key to the default handling. As the editor asks for all keys, Tab, Enter and
// Escape have to be passed to the dialog by hand.
bool CExtDurationWnd::OnDurationKeyDown(UINT nChar)
{
    const bool bBlocked = IsReadOnly() || GetStatus() != 0;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (nChar) {
    case VK_TAB:
        ::SendMessageA(::GetParent(m_hWnd), WM_NEXTDLGCTL, (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0 ? 1 : 0, 0);
        return true;
    case VK_RETURN:
        PressDialogDefaultButton();
        return true;
    case VK_ESCAPE:
        PressDialogCancelButton();
        return true;
    case VK_HOME:
        if (!bBlocked)
            SelectFirstItem();
        return true;
    case VK_END:
        if (!bBlocked)
            SelectLastItem();
        return true;
    case VK_LEFT:
        if (!bBlocked) {
            if (m_pSelectedItem != nullptr)
                SelectPrevItem(m_pSelectedItem);
            else
                SelectFirstItem();
        }
        return true;
    case VK_RIGHT:
    // The separator keys act like the right arrow, so a user can type the numbers with the usual
    // punctuation and move through the fields.
    case VK_DECIMAL:
    case VK_DIVIDE:
    case VK_OEM_COMMA:
    case VK_OEM_MINUS:
    case VK_OEM_PERIOD:
    case VK_OEM_2:
        if (!bBlocked) {
            if (m_pSelectedItem != nullptr)
                SelectNextItem(m_pSelectedItem);
            else
                SelectFirstItem();
        }
        return true;
    case VK_UP:
        if (!bBlocked)
            StepItemValue(1);
        return true;
    case VK_DOWN:
        if (!bBlocked)
            StepItemValue(-1);
        return true;
    case VK_INSERT:
    case 'C':
    case 'V':
        if (m_pSelectedItem == nullptr)
            return true;
        // Copying works in a read-only editor and pasting does not. C, V and Insert without the
        // right modifier are swallowed.
        if (bCtrl && (nChar == 'C' || nChar == VK_INSERT)) {
            CopySelectedItemText(false);
        } else if (!IsReadOnly() && ((bCtrl && nChar == 'V') || (bShift && nChar == VK_INSERT))) {
            CString s;
            if (ReadClipboardText(m_hWnd, s))
                OnPasteNumber(s);
        }
        return true;
    case VK_F4:
        if (!IsReadOnly())
            OnDropDown();
        return true;
    default:
        break;
    }
    // The digit row and the numeric keypad have different key codes and are both mapped to 0 to 9.
    int nDigit = -1;
    if (nChar >= '0' && nChar <= '9')
        nDigit = static_cast<int>(nChar - '0');
    else if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9)
        nDigit = static_cast<int>(nChar - VK_NUMPAD0);
    if (nDigit >= 0 && !IsReadOnly()) {
        OnDigitTyped(nDigit);
        return true;
    }
    return false;
}

// ---- messages ----------------------------------------------------------------------------------

LRESULT CExtDurationWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    // The id is zero until it is registered, and WM_NULL has the value zero, so it must not match.
    // After a menu has closed, the hot part is worked out anew from the cursor, without the active
    // window test.
    if (message == CExtPopupMenuWnd::g_nMsgNotifyMenuClosed && message != 0) {
        POINT pt;
        ::GetCursorPos(&pt);
        ::ScreenToClient(hWnd, &pt);
        OnHoverTrack(pt, true);
        return 0;
    }
    switch (message) {
    case WM_DISPLAYCHANGE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        UpdateDurationWnd(true, false);
        return r;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        PaintContent(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
        return 1;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        // The coordinates are signed: with the mouse captured, a point left of or above the window
        // is negative, and without the cast to short -1 would arrive as 65535.
        if (OnMouseButton(message, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}))
            return 0;
        break;
    case WM_MOUSEMOVE:
        if (OnHoverTrack(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}, false))
            return 0;
        break;
    case WM_MOUSEWHEEL: {
        if (IsReadOnly())
            return 0;
        const short nDelta = static_cast<short>(HIWORD(wParam));
        if (nDelta == 0)
            return 0;
        // One step per message, whatever the size of the wheel movement; just its sign counts.
        StepItemValue(nDelta > 0 ? 1 : -1);
        return 1;
    }
    case WM_KEYDOWN:
        if (OnDurationKeyDown(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SETFOCUS: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Gives the keyboard a field to work on when the editor is entered for the first time; an
        // earlier selection is kept.
        if (m_pSelectedItem == nullptr)
            SelectFirstItem();
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return r;
    }
    case WM_KILLFOCUS: {
        // A number in the middle of typing is finished before the focus handling of the base class
        // runs, and the next digit after a return starts anew.
        if (m_pTypingItem != nullptr) {
            OnTypingFinished();
            m_pTypingItem = nullptr;
        }
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, TRUE);
        return r;
    }
    case WM_SIZE: {
        // Before the layout, because the animation rectangle and the captured frames depend on the
        // client size.
        ResetAnimation();
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        UpdateDurationWnd(true, true);
        return r;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        if (!::IsRectEmpty(&rcClient)) {
            // Drawn in memory to avoid flicker. The inner block matters: the buffer object ends
            // its life there, while the device context from BeginPaint is still valid.
            CExtMemoryDC dc(CDC::FromHandle(hDC), &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
            PaintContent(dc, rcClient);
            DurationPM()->PaintSessionHook(this, 0);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ENABLE:
        ::InvalidateRect(hWnd, nullptr, TRUE);
        break;
    case WM_TIMER:
        if (wParam == s_nDurationTimerDelay || wParam == s_nDurationTimerRepeat) {
            // The delay timer fires once, starts the faster repeat timer and then falls through to
            // a step of its own.
            if (wParam == s_nDurationTimerDelay) {
                ::KillTimer(hWnd, s_nDurationTimerDelay);
                ::SetTimer(hWnd, s_nDurationTimerRepeat, 100, nullptr);
            }
            if (m_nSpinDirection == 1)
                StepItemValue(1);
            else if (m_nSpinDirection == 2)
                StepItemValue(-1);
            return 0;
        }
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_SETFONT:
        // The handle is stored, not copied: the sender keeps the ownership and the font must
        // outlive its use here. Text widths change with it, so the row is laid out again.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        UpdateDurationWnd(true, lParam != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_CANCELMODE: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        CancelTracking();
        return r;
    }
    case WM_CAPTURECHANGED: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Acts when another window took the capture during tracking. The test of bit 0x10 leaves
        // out the change that CancelTracking causes itself.
        if ((m_nStateFlags & 0x10) == 0 && (m_nHotPart != 0 || m_nSpinDirection != 0) && ::GetCapture() != hWnd)
            CancelTracking();
        return r;
    }
    case WM_ACTIVATEAPP: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Another application has come to the front; without this a held spin button would go on
        // stepping in the background.
        if (!wParam)
            CancelTracking();
        return r;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED: {
        const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
        // Colours, fonts and button sizes may all have changed, so the layout is computed again
        // and not just repainted.
        UpdateDurationWnd(true, false);
        return r;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
