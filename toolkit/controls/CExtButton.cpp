/*
 * Runs a button that paints itself through the toolkit's paint manager while the system control
 * underneath stays owner-drawn. WindowProc answers the check, style, mouse and print messages from
 * the object's own fields; the mouse and key handlers turn input into state flags, and a completed
 * press ends in OnClick. From there a click steps the check state, opens the attached menu or
 * sends WM_COMMAND to the parent. The painting code reads the same flags, and state changes go
 * through AnimateChange so that the old and new looks can cross-fade. Parent handlers and menus
 * may destroy the window, so code that runs them keeps the HWND in a local and tests it before
 * going on.
 */
#include "CExtButton.h"

#include "CExtControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtMenuAreaOwner.h"
#include "CExtToolControlBar.h"
#include "ExtControlsInternal.h"
#include "ExtEditHover.h"
#include "ExtMemoryDC.h"
#include "ExtPaintHelpers.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"
#include "ExtToolkitEntries.h"

#include <framework/olecontrol.h>

// ---- construction ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtButton, CButton)

CExtButton::CExtButton()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
    , m_nMenuImportFlags(0)
    , m_nMenuAlignment(4)
    , m_nMenuLeftOffset(0)
    , m_nTipStyle(6)
    , m_nMnemonicFlags(0x03)
    , m_nIconAlign(-1)
    , m_nFocusWithoutCaption(0)
    , m_nDefaultFlags(0)
    , m_nButtonType(0)
    , m_nCheck(0)
    , m_nStateFlags(STATE_SHOW_FOCUS | STATE_FRAME_WHEN_FLAT)
    , m_nCommandFlags(0)
    , m_nPressedPart(0)
    , m_nIconStyleFlags(0)
    , m_hCursor(nullptr)
    , m_clrBackground(COLORREF(-1))
    , m_clrTextDisabled(COLORREF(-1))
    , m_clrTextNormal(COLORREF(-1))
    , m_clrTextHover(COLORREF(-1))
    , m_clrTextPressed(COLORREF(-1))
    , m_nToolTipFlags(0)
{
    ::SetRect(&m_rcIconMargins, 3, 3, 3, 3);
    ::SetRect(&m_rcCaptionMargins, 3, 3, 3, 3);
    EnableToolTips(TRUE);
}

// The button owns its menu and its cursor and frees both here. The animation is stopped first,
// while the icon and text that a frame is painted from still exist.
CExtButton::~CExtButton()
{
    StopClientAnimation(this, false);
    m_strToolTipText.Empty();
    m_icon.Empty();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
    m_menu.DestroyMenu();
    if (m_hCursor != nullptr)
        ::DestroyCursor(m_hCursor);
}

void CExtButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    // The style has to be read before BM_SETSTYLE below replaces its type bits with BS_OWNERDRAW.
    // After that the button's real type lives in m_nButtonType, not in the window style.
    const DWORD dwStyle = GetStyle();
    m_nButtonType = static_cast<int>(dwStyle & BS_TYPEMASK);
    // Bit 0x01 remembers BS_ICON. GetButtonText then gives no text as soon as the button has an
    // icon.
    m_nIconStyleFlags = (dwStyle & BS_ICON) != 0 ? 0x01 : 0;
    if (m_nIconStyleFlags != 0)
        m_nFocusWithoutCaption = 1;
    // The system control draws nothing of its own from now on. Its procedure is not ours
    // yet, so it takes the style itself.
    ::SendMessageA(m_hWnd, BM_SETSTYLE, BS_OWNERDRAW, TRUE);
    // Records whether the button was the default one when it was attached. A later BM_SETSTYLE
    // changes m_nButtonType but not this mark.
    m_nDefaultFlags = m_nButtonType == BS_DEFPUSHBUTTON ? 0x01 : 0;
    // Takes over the check state reported so far. Once WindowProc is in place, BM_GETCHECK and
    // BM_SETCHECK work on m_nCheck alone and do not reach the system control.
    m_nCheck = static_cast<int>(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0));
    ::PostMessageA(m_hWnd, WM_ENABLE, IsEnabledLook() ? TRUE : FALSE, 0);
    // Any running animation and both stored state pictures belong to the time before this window
    // had its present size and look, so they go before the animation rectangle is set.
    StopClientTimer(this);
    GetStateFrame(false).Empty();
    GetStateFrame(true).Empty();
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &rcClient);
    SetAnimationRect(rcClient);
    ::SetWindowLongA(m_hWnd, GWL_STYLE,
                     static_cast<LONG>(::GetWindowLongA(m_hWnd, GWL_STYLE) | WS_CLIPSIBLINGS
                                       | WS_CLIPCHILDREN));
    // A mnemonic key that is down now belongs to whoever made the button: its key-up is not
    // a click.
    m_nMnemonicFlags &= ~0x04;
    if (IsMnemonicKey(0, false))
        m_nMnemonicFlags |= 0x04;
}

// ---- types and plain options ---------------------------------------------------------------

bool CExtButton::IsEnabledLook() const
{
    return ExtIsWindowEffectivelyEnabled(m_hWnd);
}

// With bStored true this is the mark taken in PreSubclassWindow, with false the current type. A
// default button that later receives BM_SETSTYLE with BS_PUSHBUTTON gives true for the first and
// false for the second. Painting uses the stored mark.
bool CExtButton::GetDefault(bool bStored) const
{
    if (bStored)
        return (m_nDefaultFlags & 0x01) != 0;
    return m_nButtonType == BS_DEFPUSHBUTTON;
}

// These types open the menu or send the command on a click. In OnClick a type that is neither in
// this list nor checkable, such as a group box, ignores the click.
bool CExtButton::IsPushButtonType() const
{
    switch (m_nButtonType) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
    case BS_USERBUTTON:
    case BS_OWNERDRAW:
        return true;
    default:
        return false;
    }
}

bool CExtButton::IsCheckableType() const
{
    switch (m_nButtonType) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

// OnClick steps these types through their states by a modulo; the other checkable types are
// switched between 0 and 1.
bool CExtButton::IsAutomaticType() const
{
    return m_nButtonType == BS_AUTOCHECKBOX || m_nButtonType == BS_AUTO3STATE
        || m_nButtonType == BS_AUTORADIOBUTTON;
}

int CExtButton::GetButtonType() const
{
    return m_nButtonType;
}

bool CExtButton::IsTriStateType() const
{
    return m_nButtonType == BS_3STATE || m_nButtonType == BS_AUTO3STATE;
}

bool CExtButton::GetMenuSelectsCommand() const
{
    return (m_nStateFlags & STATE_MENU_SELECTS) != 0;
}

void CExtButton::SetMenuSelectsCommand(bool bOn)
{
    m_nStateFlags = static_cast<BYTE>(bOn ? (m_nStateFlags | STATE_MENU_SELECTS)
                                          : (m_nStateFlags & ~STATE_MENU_SELECTS));
    // The setters may be called before the window exists: the flag is kept and the first paint
    // uses it.
    if (m_hWnd != nullptr)
        Invalidate();
}

bool CExtButton::GetAdoptSelectedCommand() const
{
    return (m_nCommandFlags & 0x01) != 0;
}

void CExtButton::SetAdoptSelectedCommand(bool bOn)
{
    m_nCommandFlags = static_cast<BYTE>(bOn ? (m_nCommandFlags | 0x01) : (m_nCommandFlags & ~0x01));
}

// The flat look is stored in the window style, not in a member, so the call has no effect until
// the window exists. GetFlat accordingly gives false without a window.
void CExtButton::SetFlat(bool bOn)
{
    if (m_hWnd == nullptr)
        return;
    ModifyStyle(bOn ? 0 : BS_FLAT, bOn ? BS_FLAT : 0, SWP_FRAMECHANGED);
    Invalidate();
}

bool CExtButton::GetFlat() const
{
    return m_hWnd != nullptr && (GetStyle() & BS_FLAT) != 0;
}

bool CExtButton::GetFrameWhenFlat() const
{
    return (m_nStateFlags & STATE_FRAME_WHEN_FLAT) != 0;
}

void CExtButton::SetFrameWhenFlat(bool bOn)
{
    m_nStateFlags = static_cast<BYTE>(bOn ? (m_nStateFlags | STATE_FRAME_WHEN_FLAT)
                                          : (m_nStateFlags & ~STATE_FRAME_WHEN_FLAT));
    if (m_hWnd != nullptr)
        Invalidate();
}

bool CExtButton::GetShowFocusRect() const
{
    return (m_nStateFlags & STATE_SHOW_FOCUS) != 0;
}

void CExtButton::SetShowFocusRect(bool bOn)
{
    m_nStateFlags = static_cast<BYTE>(bOn ? (m_nStateFlags | STATE_SHOW_FOCUS)
                                          : (m_nStateFlags & ~STATE_SHOW_FOCUS));
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetSplitDropDown(bool bOn)
{
    m_nStateFlags = static_cast<BYTE>(bOn ? (m_nStateFlags | STATE_SPLIT)
                                          : (m_nStateFlags & ~STATE_SPLIT));
    if (m_hWnd != nullptr)
        Invalidate();
}

// ---- colours, cursor, icons ----------------------------------------------------------------

void CExtButton::SetBkColor(COLORREF clr)
{
    // COLORREF(-1) stands for no colour of its own; a hot or pressed button is then filled with
    // the paint manager's face colour instead.
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorDisabled(COLORREF clr)
{
    m_clrTextDisabled = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorNormal(COLORREF clr)
{
    m_clrTextNormal = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorHover(COLORREF clr)
{
    m_clrTextHover = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

void CExtButton::SetTextColorPressed(COLORREF clr)
{
    m_clrTextPressed = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

// Picks the button's own colour for a text state. A state without a case here gets the normal
// colour, and COLORREF(-1) comes back where no colour was set.
COLORREF CExtButton::PmGetOwnTextColor(int nTextState) const
{
    switch (nTextState) {
    case TEXT_HOT: return m_clrTextHover;
    case TEXT_PRESSED: return m_clrTextPressed;
    case TEXT_DISABLED: return m_clrTextDisabled;
    default: return m_clrTextNormal;
    }
}

// Replaces the button's cursor, looking first in the program's resources and then among the system
// cursors. The old cursor is destroyed before the new one is sought, so after a failed call
// (false) the button has none and WM_SETCURSOR takes its default course.
bool CExtButton::SetCursorById(UINT nID)
{
    if (m_hCursor != nullptr) {
        ::DestroyCursor(m_hCursor);
        m_hCursor = nullptr;
    }
    // An ID of -1 just removes the cursor, and that counts as success.
    if (nID == UINT(-1))
        return true;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nID));
    // Loaded without LR_SHARED, the cursor belongs to the button, which is why the destructor and
    // the next call may destroy it.
    if (hInst != nullptr)
        m_hCursor = static_cast<HCURSOR>(
            ::LoadImageA(hInst, MAKEINTRESOURCEA(nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    if (m_hCursor == nullptr) {
        // A system cursor is shared: keep a copy of our own, so destroying it is safe.
        HCURSOR hShared = ::LoadCursorA(nullptr, MAKEINTRESOURCEA(nID));
        if (hShared != nullptr)
            m_hCursor = reinterpret_cast<HCURSOR>(::CopyIcon(reinterpret_cast<HICON>(hShared)));
    }
    return m_hCursor != nullptr;
}

// Builds the icon from up to four handles and takes ownership of them. The roles of the first two
// depend on each other: with both given, hIcon2 is the normal picture and hIcon1 the hover one;
// with one of them, that one is the normal picture. hIcon3 is the disabled picture and hIcon4 the
// pressed one.
void CExtButton::SetIcons(HICON hIcon1, HICON hIcon2, HICON hIcon3, HICON hIcon4)
{
    m_icon.Empty();
    CExtPaintManager* pPM = BridgePaintManager();
    // A state picture is made by way of a temporary icon, whose normal bitmap is then taken over
    // for the state.
    auto stateImage = [&](HICON hIcon, CExtBitmap& bmp) {
        CExtCmdIcon tmp;
        tmp.AssignFromHICON(hIcon, false);
        bmp = tmp.m_bmpNormal;
    };
    if (hIcon1 != nullptr && hIcon2 != nullptr) {
        m_icon.AssignFromHICON(hIcon2, false);
        stateImage(hIcon1, m_icon.m_bmpHover);
        m_icon.m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_HOVER;
    } else if (hIcon1 != nullptr || hIcon2 != nullptr) {
        m_icon.AssignFromHICON(hIcon1 != nullptr ? hIcon1 : hIcon2, false);
    }
    if (hIcon3 != nullptr) {
        stateImage(hIcon3, m_icon.m_bmpDisabled);
        m_icon.m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED;
    }
    if (hIcon4 != nullptr) {
        stateImage(hIcon4, m_icon.m_bmpPressed);
        m_icon.m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_PRESSED;
    }
    (void)pPM;
    // The handles are destroyed here, after their pictures have been taken. The caller must not
    // use or destroy them afterwards, and must not pass one handle in two places, since each
    // non-null argument is destroyed in turn.
    for (HICON h : {hIcon1, hIcon2, hIcon3, hIcon4})
        if (h != nullptr)
            ::DestroyIcon(h);
    if ((hIcon1 != nullptr || hIcon2 != nullptr || hIcon3 != nullptr || hIcon4 != nullptr)
        && m_hWnd != nullptr)
        Invalidate();
}

namespace {

// Loads one icon for SetIcons; a null name gives null, which SetIcons takes as no picture for that
// state. The flags leave out LR_SHARED, so the handle is a private one that SetIcons may destroy.
HICON LoadButtonIcon(LPCTSTR strName, int cx, int cy)
{
    if (strName == nullptr)
        return nullptr;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_ICON, strName);
    // When no resource module is found for the name, the framework's current resource module is
    // tried.
    if (hInst == nullptr)
        hInst = AfxGetResourceHandle();
    return static_cast<HICON>(::LoadImageA(hInst, strName, IMAGE_ICON, cx, cy, 0));
}

} // namespace

void CExtButton::LoadIconsByIds(UINT nID1, UINT nID2, UINT nID3, UINT nID4, int cx, int cy)
{
    // An ID of 0 means no icon for that place.
    auto name = [](UINT n) { return n != 0 ? MAKEINTRESOURCEA(n) : nullptr; };
    LoadIconsByNames(name(nID1), name(nID2), name(nID3), name(nID4), cx, cy);
}

void CExtButton::LoadIconsByNames(LPCTSTR strName1, LPCTSTR strName2, LPCTSTR strName3,
                                  LPCTSTR strName4, int cx, int cy)
{
    // Negative sizes become 0. Without LR_DEFAULTSIZE, LoadImage reads a size of 0 as the
    // resource's own width or height, so (-1, -1) loads the icon unscaled.
    cx = cx < 0 ? 0 : cx;
    cy = cy < 0 ? 0 : cy;
    SetIcons(LoadButtonIcon(strName1, cx, cy), LoadButtonIcon(strName2, cx, cy),
             LoadButtonIcon(strName3, cx, cy), LoadButtonIcon(strName4, cx, cy));
}

// ---- tooltips --------------------------------------------------------------------------------

CWnd* CExtButton::GetTipWnd()
{
    // Tip style 0 keeps the button's own tooltip control.
    return m_nTipStyle != 0 ? extctl::SharedTipWnd() : nullptr;
}

void CExtButton::ShowSharedTip(CWnd* pTipWnd, const RECT& rc)
{
    // The text may be stored while the tip is switched off; bit 0x01, set by ActivateTooltip or
    // SetTooltipText, decides whether it is shown.
    if ((m_nToolTipFlags & 0x01) != 0)
        extctl::ShowSharedTipText(pTipWnd, this, rc, m_strToolTipText, m_nTipStyle);
}

int CExtButton::GetTipMaxWidth(LPCTSTR strText)
{
    (void)strText;
    return 250;
}

// Creates the button's own tooltip control on first need and leaves it inactive until
// ActivateTooltip turns it on. Calling it again, or without a window, does nothing.
void CExtButton::EnsureTooltipCtrl()
{
    if (m_wndToolTip.GetSafeHwnd() != nullptr || m_hWnd == nullptr)
        return;
    if (m_wndToolTip.Create(this))
        m_wndToolTip.SendMessage(TTM_ACTIVATE, FALSE);
}

// The flag is kept in either case. The tooltip control is told only when the button uses its own
// one (tip style 0) and that control already holds a tool.
void CExtButton::ActivateTooltip(bool bActivate)
{
    m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
    if (GetTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr
        && m_wndToolTip.SendMessage(TTM_GETTOOLCOUNT) > 0)
        m_wndToolTip.SendMessage(TTM_ACTIVATE, bActivate ? TRUE : FALSE);
}

// Stores the text and switches the tip on or off; null counts as an empty text. With the shared
// tip window nothing more is needed, because ShowSharedTip reads the text when it shows it. With
// the button's own control the text is registered there first, and activation follows only if that
// worked.
void CExtButton::SetTooltipText(LPCTSTR strText, bool bActivate)
{
    // Takes down a tip that is on the screen now, which would still show the old text.
    CWnd::CancelToolTips();
    m_strToolTipText = strText != nullptr ? strText : "";
    if (GetTipWnd() != nullptr) {
        m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
        return;
    }
    if (extctl::SetToolTipText(m_wndToolTip, this, m_strToolTipText, GetTipMaxWidth(m_strToolTipText)))
        ActivateTooltip(bActivate);
}

void CExtButton::SetTooltipText(const CString& strText, bool bActivate)
{
    SetTooltipText(strText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strText), bActivate);
}

void CExtButton::SetTooltipTextById(UINT nID, bool bActivate)
{
    CString str;
    // An ID without a string clears the tip text rather than keeping the previous one.
    if (!g_ResourceManager->LoadStringDefault(str, nID))
        str.Empty();
    SetTooltipText(str, bActivate);
}

INT_PTR CExtButton::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // The framework's usual hit test runs only when TakeToolBarTip declines the point. Otherwise
    // -1 tells the framework that there is no tool here, so it shows no tip of its own.
    if (!extctl::TakeToolBarTip(this, point, pTI))
        return CButton::OnToolHitTest(point, pTI);
    return -1;
}

// ---- text, font, alignment -----------------------------------------------------------------

void CExtButton::GetButtonText(CString& strText)
{
    strText.Empty();
    // A BS_ICON button shows its caption until it has an icon. This also moves the icon, because
    // GetIconAlign asks for this text.
    if ((m_nIconStyleFlags & 0x01) != 0 && !m_icon.IsEmpty())
        return;
    if (m_hWnd != nullptr)
        GetWindowText(strText);
}

HFONT CExtButton::GetButtonFont()
{
    return extctl::ControlFont(m_hWnd);
}

void CExtButton::GetContentPadding(RECT& rc)
{
    ::SetRect(&rc, 1, 1, 1, 1);
}

// Packs both alignments into one number: 0 left, 1 centre, 2 right, combined with 0x04 top, 0x08
// middle or 0x10 bottom. BS_RIGHT with BS_TOP gives 2 | 0x04 = 0x06. BS_CENTER is BS_LEFT and
// BS_RIGHT together, so having both bits or neither means centred, and a plain button gets 1 |
// 0x08 = 9.
int CExtButton::GetCaptionAlign()
{
    const DWORD dwStyle = m_hWnd != nullptr ? GetStyle() : 0;
    int nAlign;
    switch (dwStyle & BS_CENTER) {
    case BS_RIGHT: nAlign = 2; break;
    case BS_LEFT: nAlign = 0; break;
    default: nAlign = 1; break;
    }
    return nAlign | VerticalCaptionAlign(dwStyle);
}

int CExtButton::VerticalCaptionAlign(DWORD dwStyle)
{
    switch (dwStyle & BS_VCENTER) {
    case BS_BOTTOM: return 0x10;
    case BS_TOP: return 0x04;
    default: return 0x08;
    }
}

// A negative m_nIconAlign means automatic. In the coding of GetCaptionAlign, 9 centres an icon
// that stands alone, and 8 puts it at the left and vertically in the middle when there is text
// beside it.
int CExtButton::GetIconAlign()
{
    if (m_nIconAlign >= 0)
        return m_nIconAlign;
    CString strText;
    GetButtonText(strText);
    return strText.IsEmpty() ? 9 : 8;
}

void CExtButton::GetCaptionPadding(RECT& rc)
{
    rc = m_rcCaptionMargins;
}

void CExtButton::GetIconPadding(RECT& rc)
{
    rc = m_rcIconMargins;
}

// ---- parts -----------------------------------------------------------------------------------

int CExtButton::GetDropDownPartWidth()
{
    CExtPaintManager* pPM = BridgePaintManager();
    return pPM != nullptr ? pPM->GetDefaultDropDownArrowExtent(this, true) : 0;
}

// Divides the client area into the main part and the drop-down part at the right. With a client
// width of 100 and an arrow part of 15, the main part is 0 to 85 and the drop-down part 85 to 100.
// A button that is not split gets an empty drop-down rectangle at its right edge; without a window
// both are empty.
void CExtButton::GetPartRects(RECT& rcMain, RECT& rcDropDown)
{
    ::SetRectEmpty(&rcMain);
    ::SetRectEmpty(&rcDropDown);
    if (m_hWnd == nullptr)
        return;
    ::GetClientRect(m_hWnd, &rcMain);
    rcDropDown = rcMain;
    if ((m_nStateFlags & STATE_SPLIT) != 0) {
        rcDropDown.left = rcMain.right - GetDropDownPartWidth();
        rcMain.right = rcDropDown.left;
    } else {
        rcDropDown.left = rcMain.right;
    }
}

// Part codes used by the mouse handling: 1 is the main part, 2 the drop-down part, 0 outside. The
// point is in client coordinates.
int CExtButton::HitTestPart(POINT pt)
{
    RECT rcMain, rcDropDown;
    GetPartRects(rcMain, rcDropDown);
    if (::PtInRect(&rcMain, pt))
        return 1;
    if ((m_nStateFlags & STATE_SPLIT) != 0 && ::PtInRect(&rcDropDown, pt))
        return 2;
    return 0;
}

// Uses the cursor's present position, not the coordinates of a message. It gives 0 when another
// window lies over the button at that point, even inside the button's rectangle.
int CExtButton::GetPartUnderCursor()
{
    POINT pt;
    if (m_hWnd == nullptr || !::GetCursorPos(&pt) || ::WindowFromPoint(pt) != m_hWnd)
        return 0;
    // The window test above has already placed the cursor on the button, and a button that is not
    // split has one part.
    if ((m_nStateFlags & STATE_SPLIT) == 0)
        return 1;
    ::ScreenToClient(m_hWnd, &pt);
    return HitTestPart(pt);
}

// ---- menu ------------------------------------------------------------------------------------

bool CExtButton::HasMenu() const
{
    return m_menu.GetSafeHmenu() != nullptr;
}

// Finds the window that gets the menu's commands by climbing from the parent through control bars
// to the first window that is not one. On the way the low four bits of nFlags, the alignment, are
// replaced according to the side where the bar is docked. pbInBar, which may be null, tells
// whether a bar was passed.
HWND CExtButton::FindMenuReceiver(UINT& nFlags, bool* pbInBar)
{
    if (pbInBar != nullptr)
        *pbInBar = false;
    HWND hWnd = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    bool bCodeFound = false;
    while (hWnd != nullptr) {
        // The permanent lookup knows windows that have a lasting framework object. Any other
        // window counts as not being a bar and ends the climb.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        CControlBar* pBar = DYNAMIC_DOWNCAST(CControlBar, pWnd);
        if (pBar == nullptr) {
            if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
                // A floating bar sits in a mini frame; the commands belong to the frame that the
                // mini frame hangs on.
                HWND hFrame = ::GetParent(hWnd);
                if (hFrame != nullptr)
                    hWnd = hFrame;
            }
            break;
        }
        if (pbInBar != nullptr)
            *pbInBar = true;
        // The first dock bar with a known ID decides, and bars further out no longer change the
        // code. With the initial alignment 4 on a left dock bar, nFlags becomes (4 & ~0x0F) | 1 =
        // 1.
        if (!bCodeFound && pBar->m_pDockBar != nullptr && pBar->m_pDockBar->GetSafeHwnd() != nullptr) {
            UINT nCode = 0;
            switch (::GetDlgCtrlID(pBar->m_pDockBar->GetSafeHwnd())) {
            case AFX_IDW_DOCKBAR_LEFT: nCode = 1; break;
            case AFX_IDW_DOCKBAR_RIGHT: nCode = 3; break;
            case AFX_IDW_DOCKBAR_BOTTOM: nCode = 6; break;
            case AFX_IDW_DOCKBAR_TOP:
            case AFX_IDW_DOCKBAR_FLOAT: nCode = 4; break;
            default: break;
            }
            nFlags = (nFlags & ~0x0Fu) | nCode;
            bCodeFound = nCode != 0;
        }
        HWND hParent = ::GetParent(hWnd);
        if (hParent == nullptr)
            break;
        hWnd = hParent;
    }
    // A button without a parent receives its menu's commands itself.
    return hWnd != nullptr ? hWnd : m_hWnd;
}

// Callback given to TrackPopupMenu, with the button as its cookie: draws the button into the area
// of the menu window that joins it.
void CExtButton::PaintMenuArea(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea)
{
    CExtButton* pButton = static_cast<CExtButton*>(pCookie);
    if (pButton == nullptr || ::IsRectEmpty(&rcArea) || pButton->GetSafeHwnd() == nullptr
        || hWndMenu == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    POINT ptButton = {0, 0}, ptMenu = {0, 0};
    ::ClientToScreen(pButton->GetSafeHwnd(), &ptButton);
    ::ClientToScreen(hWndMenu, &ptMenu);
    POINT ptOld = {0, 0};
    ::OffsetViewportOrgEx(dc.GetSafeHdc(), ptButton.x - ptMenu.x, ptButton.y - ptMenu.y, &ptOld);
    // The previous owner is put back afterwards, so a painting of this kind that is already under
    // way keeps its own value.
    CObject* pOldOwner = g_pExtMenuAreaOwner;
    g_pExtMenuAreaOwner = pButton;
    pButton->PaintButton(dc, true, true);
    g_pExtMenuAreaOwner = pOldOwner;
    ::SetViewportOrgEx(dc.GetSafeHdc(), ptOld.x, ptOld.y, nullptr);
}

// A menu loaded from a resource is usually a bar whose first item holds the real popup. If the
// first item has no submenu, the attached menu is used as it is.
HMENU CExtButton::FirstSubMenu() const
{
    HMENU hMenu = m_menu.GetSafeHmenu();
    HMENU hSub = hMenu != nullptr ? ::GetSubMenu(hMenu, 0) : nullptr;
    return hSub != nullptr ? hSub : hMenu;
}

// Builds a popup from the attached menu and tracks it along the button's edge. False means that
// there is no menu or that it could not be built; once tracking was tried the answer is true, even
// when tracking failed or nothing was chosen, so that the caller does not send a plain click as
// well.
bool CExtButton::TrackButtonMenu(bool bKeyboard)
{
    if (!HasMenu() || m_hWnd == nullptr)
        return false;
    HWND hWnd = m_hWnd;
    const CString strProfile = g_CmdManager->ProfileNameForWindow(hWnd);
    // Makes the menu's commands known in the window's command profile before the popup is filled
    // from the menu.
    g_CmdManager->ImportMenu(strProfile, m_menu.GetSafeHmenu(), false);
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return false;
    // Only a starting value: FindMenuReceiver replaces the alignment when the button is on a
    // docked bar.
    UINT nFlags = static_cast<UINT>(m_nMenuAlignment);
    HWND hReceiver = FindMenuReceiver(nFlags, nullptr);
    if (!pPopup->CreatePopupMenu(hReceiver)
        || !pPopup->UpdateFromMenu(hReceiver, FirstSubMenu(), true, true,
                                   (m_nMenuImportFlags & 0x01) != 0)) {
        // A popup that was never tracked successfully still belongs to this function, here and
        // after each failed TrackPopupMenu below.
        delete pPopup;
        return false;
    }
    pPopup->SetLeftAreaWidth(m_nMenuLeftOffset);
    SetFocus();
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    const int x = (rcWnd.left + rcWnd.right) / 2, y = (rcWnd.top + rcWnd.bottom) / 2;
    const UINT nAlign = nFlags & 0x0F;
    EXT_MENU_AREA_PAINTER pfnPainter = &CExtButton::PaintMenuArea;
    // Without STATE_MENU_SELECTS no command ID is asked back and the work ends here. With it, the
    // call below delivers the chosen ID in nCmdId, and the button deals with the command itself.
    if ((m_nStateFlags & STATE_MENU_SELECTS) == 0) {
        if (!pPopup->TrackPopupMenu(0x20 | (bKeyboard ? 0x40 : 0) | nAlign, x, y, &rcWnd, this,
                                    reinterpret_cast<LPVOID>(pfnPainter), nullptr, true))
            delete pPopup;
        return true;
    }
    UINT nCmdId = 0;
    if (!pPopup->TrackPopupMenu(0x2A0 | (bKeyboard ? 0x40 : 0) | nAlign, x, y, &rcWnd, this,
                                reinterpret_cast<LPVOID>(pfnPainter), &nCmdId, true)) {
        delete pPopup;
        return true;
    }
    // An ID of 0 means that nothing was chosen. The button may also have been destroyed while the
    // menu was open, and then no member may be touched. Otherwise the chosen command's ID becomes
    // the button's control ID, so a later plain click sends the same command again.
    if (nCmdId == 0 || !::IsWindow(hWnd))
        return true;
    ::SetWindowLongA(hWnd, GWL_ID, static_cast<LONG>(nCmdId));
    // With bit 0x01 the button also takes over the look of the chosen command: its toolbar text,
    // or its menu text when that is empty, and the normal picture of its icon. A command without
    // an icon leaves the button without one.
    if ((m_nCommandFlags & 0x01) != 0) {
        const CString strCmdProfile = g_CmdManager->ProfileNameForWindow(hWnd);
        if (CExtCmdItem* pCmd = g_CmdManager->FindCommand(strCmdProfile, nCmdId)) {
            const CString strText = !pCmd->m_sToolbarText.IsEmpty() ? pCmd->m_sToolbarText
                                                                    : pCmd->m_sMenuText;
            ::SetWindowTextA(hWnd, strText);
            CExtCmdIcon* pIcon = g_CmdManager->GetCommandIcon(strCmdProfile, nCmdId);
            m_icon.Empty();
            if (pIcon != nullptr && !pIcon->IsEmpty())
                m_icon.m_bmpNormal = pIcon->m_bmpNormal;
            m_icon.OnChanged();
        }
    }
    HWND hParent = ::GetParent(hWnd);
    // Sent with notification code 0, which is BN_CLICKED, so the parent sees an ordinary click of
    // the chosen command. Its handler may destroy the button, hence the test that follows.
    if (hParent != nullptr)
        ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(nCmdId & 0xFFFF, 0),
                       reinterpret_cast<LPARAM>(hWnd));
    if (::IsWindow(hWnd))
        ::InvalidateRect(hWnd, nullptr, TRUE);
    return true;
}

// Adds the button's menu as a submenu at the end of another popup menu. Commands go to the
// receiver of that parent menu. False leaves the parent without a new item.
bool CExtButton::OnPutToPopupMenu(CObject* pParentMenu)
{
    CExtPopupMenuWnd* pParent = dynamic_cast<CExtPopupMenuWnd*>(pParentMenu);
    if (!HasMenu() || m_hWnd == nullptr || pParent == nullptr)
        return false;
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(m_hWnd, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pPopup == nullptr)
        return false;
    HWND hReceiver = pParent->GetCmdReceiverHWND();
    if (!pPopup->CreatePopupMenu(hReceiver)
        || !pPopup->UpdateFromMenu(hReceiver, FirstSubMenu(), true, true, false)) {
        delete pPopup;
        return false;
    }
    const CString strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd);
    CString strText;
    // The item is labelled with the command's menu text, or with the button's own text when the
    // command is unknown or has none.
    if (CExtCmdItem* pCmd = g_CmdManager->FindCommand(strProfile, static_cast<UINT>(GetDlgCtrlID())))
        strText = pCmd->m_sMenuText;
    if (strText.IsEmpty())
        GetButtonText(strText);
    // Until the insertion has succeeded the submenu belongs to this function, so it is deleted on
    // failure and left alone on success.
    if (!pParent->ItemInsertPopup(pPopup, -1, strText, &m_icon)) {
        delete pPopup;
        return false;
    }
    return true;
}

// ---- clicks ----------------------------------------------------------------------------------

void CExtButton::NotifyClicked()
{
    // The parent's handler may destroy the window and the object with it, so after the message
    // only this local handle is used.
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return;
    HWND hParent = ::GetParent(hWnd);
    if (hParent != nullptr)
        ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hWnd), BN_CLICKED),
                       reinterpret_cast<LPARAM>(hWnd));
    if (::IsWindow(hWnd))
        ::InvalidateRect(hWnd, nullptr, TRUE);
}

// The common end of mouse, keyboard and mnemonic clicks. Checkable types change their state and
// then notify the parent. Push types open the menu or notify; bDropDownPart matters only for a
// split button.
void CExtButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || ::GetParent(hWnd) == nullptr)
        return;
    if (IsCheckableType()) {
        int nCheck;
        // An automatic three-state button goes 0, 1, 2, 0 and an automatic check box 0, 1, 0.
        // Other types go from 0 to 1 and from any other state back to 0. The new state is set
        // through BM_SETCHECK, so WindowProc stores it and asks for the repaint before the parent
        // is told.
        if (IsAutomaticType())
            nCheck = (m_nCheck + 1) % (IsTriStateType() ? 3 : 2);
        else
            nCheck = m_nCheck == 0 ? 1 : 0;
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
        NotifyClicked();
        return;
    }
    if (!IsPushButtonType())
        return;
    const bool bSplit = (m_nStateFlags & STATE_SPLIT) != 0;
    // The main part of a split button skips the menu and sends the command. A button that is not
    // split opens its menu wherever it was clicked.
    if (!bSplit || bDropDownPart) {
        if (TrackButtonMenu(bKeyboard))
            return;
        // A button with a menu sends no plain click from this place, not even when the menu could
        // not be built.
        if (HasMenu())
            return;
    }
    NotifyClicked();
}

// Checks the button and its parents up to and including the first window without WS_CHILD. The
// owner of that top-level window does not count.
bool CExtButton::AncestorsVisibleAndEnabled() const
{
    for (HWND h = m_hWnd; h != nullptr; h = ::GetParent(h)) {
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h))
            return false;
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) == 0)
            break;
    }
    return true;
}

// Compares a key with the character after the first '&' of the caption: "E&xit" gives 'X'. nChar
// must be in upper case; 0 asks instead whether the mnemonic key is held down now. A caption
// without '&', or ending in it, matches nothing.
bool CExtButton::IsMnemonicKey(UINT nChar, bool bCheckAncestors)
{
    if ((m_nMnemonicFlags & 0x01) == 0 || m_hWnd == nullptr)
        return false;
    if (bCheckAncestors && !AncestorsVisibleAndEnabled())
        return false;
    // With Shift or Ctrl down the key is a different combination; Alt is allowed.
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0)
        return false;
    CString strText;
    GetWindowText(strText);
    const int nAmp = strText.Find('&');
    if (nAmp < 0 || nAmp + 1 >= strText.GetLength())
        return false;
    char sz[2] = {strText[nAmp + 1], 0};
    ::CharUpperBuffA(sz, 1);
    if (nChar == 0) {
        // Is the mnemonic key held down right now?
        const SHORT nVk = ::VkKeyScanA(sz[0]);
        // VkKeyScan gives -1 when no key makes the character. The low byte is the virtual key, and
        // a negative GetKeyState means that the key is down.
        return nVk != -1 && ::GetKeyState(LOBYTE(nVk)) < 0;
    }
    return static_cast<BYTE>(sz[0]) == nChar;
}

// Clicks the button for its mnemonic key and shows it pressed for a moment. True means that the
// key was used up, which is also the answer when bit 0x04 makes it swallow one key release without
// clicking.
bool CExtButton::OnMnemonicClick(bool bCheckAncestors)
{
    if ((m_nMnemonicFlags & 0x04) != 0) {
        m_nMnemonicFlags &= ~0x04;
        return true;
    }
    if (bCheckAncestors && !AncestorsVisibleAndEnabled())
        return false;
    HWND hWnd = m_hWnd;
    const bool bAnimate = !IsAnimationSuspended();
    // The pressed look is drawn by hand: animation is suspended so that the forced redraw shows it
    // at once, and the flag is set just long enough for the captured picture and that redraw.
    // After the click the normal look is captured as the end picture and animation resumes.
    if (bAnimate) {
        SuspendAnimation();
        m_nStateFlags |= STATE_PRESSED;
        CaptureStateFrame(false, __EAPT_BY_PRESSED_STATE_TURNED_ON);
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        m_nStateFlags &= ~STATE_PRESSED;
    }
    // Bit 0x02 makes the mnemonic act on the drop-down part instead of the main one.
    OnClick(true, (m_nMnemonicFlags & 0x02) != 0);
    if (bAnimate && ::IsWindow(hWnd)) {
        CaptureStateFrame(true, __EAPT_BY_HOVERED_STATE_TURNED_ON);
        ResumeAnimation();
    }
    CExtToolControlBar::g_bKeyboardActivation = ::GetKeyState(VK_MENU) < 0;
    return true;
}

// ---- mouse -----------------------------------------------------------------------------------

bool CExtButton::HasCaptureNow() const
{
    return m_hWnd != nullptr && CExtMouseCaptureSink::GetCapture() == m_hWnd;
}

// Starts a press. The part under the cursor is remembered, because moving and releasing are judged
// against it; when the cursor is on no part, nothing starts.
void CExtButton::OnButtonPressed()
{
    m_nPressedPart = GetPartUnderCursor();
    if (m_nPressedPart == 0)
        return;
    AnimateChange(__EAPT_BY_PRESSED_STATE_TURNED_ON, __EAPT_BY_PRESSED_STATE_TURNED_ON, [&] {
        m_nStateFlags |= STATE_HOT | STATE_PRESSED | STATE_TRACKING;
    });
    if (!HasCaptureNow())
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    Invalidate();
}

// Follows the mouse through capture: the button takes it on entering, so it also gets the move
// that leaves it and can drop the hot look. While a press is tracked the capture stays until the
// release.
void CExtButton::OnMouseMoveImpl(UINT nFlags, CPoint point)
{
    (void)point;
    HWND hWnd = m_hWnd;
    const int nPart = GetPartUnderCursor();
    const bool bTracking = (m_nStateFlags & STATE_TRACKING) != 0;
    // While a press is tracked only the part where it began counts. A press on the main part (1)
    // that moves onto the arrow (2) is outside and loses the pressed look.
    bool bInside = (!bTracking && nPart != 0) || (bTracking && nPart == m_nPressedPart);
    // An open popup menu, or an active window outside the button's own window chain, also counts
    // as outside.
    if (bInside)
        bInside = !extctl::IsPopupMenuOpen()
               && IsSameActiveWindowChain(hWnd, ::GetActiveWindow(), true, true, false);
    if (bInside) {
        if (!HasCaptureNow())
            CExtMouseCaptureSink::SetCapture(hWnd);
        if ((m_nStateFlags & STATE_HOT) != 0)
            return;
        const bool bPressed = (nFlags & MK_LBUTTON) != 0 && bTracking;
        AnimateChange(__EAPT_BY_HOVERED_STATE_TURNED_ON,
                      bPressed ? __EAPT_BY_PRESSED_STATE_TURNED_ON : __EAPT_BY_HOVERED_STATE_TURNED_ON,
                      [&] {
                          m_nStateFlags |= STATE_HOT;
                          m_nStateFlags = static_cast<BYTE>(bPressed ? (m_nStateFlags | STATE_PRESSED)
                                                                     : (m_nStateFlags & ~STATE_PRESSED));
                      });
    } else {
        const bool bWasPressed = (m_nStateFlags & STATE_PRESSED) != 0;
        AnimateChange(__EAPT_BY_HOVERED_STATE_TURNED_OFF,
                      bWasPressed ? __EAPT_BY_PRESSED_STATE_TURNED_OFF : __EAPT_BY_HOVERED_STATE_TURNED_OFF,
                      [&] {
                          // STATE_TRACKING is kept when a pressed button is left, together with
                          // the capture. Coming back with the left button still down restores the
                          // pressed look, and the release still arrives here.
                          if (HasCaptureNow() && !bTracking)
                              CExtMouseCaptureSink::ReleaseCapture();
                          m_nStateFlags &= ~(STATE_HOT | STATE_PRESSED);
                      });
    }
    if (!::IsWindow(hWnd))
        return;
    Invalidate();
    if (m_nTipStyle != 0 && (m_nToolTipFlags & 0x01) != 0 && !m_strToolTipText.IsEmpty()
        && !extctl::IsPopupMenuOpen()) {
        if (CWnd* pTip = GetTipWnd()) {
            RECT rc;
            GetWindowRect(&rc);
            ShowSharedTip(pTip, rc);
        }
    }
}

// Ends a press and decides whether it was a click. The old flags are read first, because the
// change below clears them.
void CExtButton::OnLButtonUpImpl()
{
    HWND hWnd = m_hWnd;
    const bool bWasPressed = (m_nStateFlags & STATE_PRESSED) != 0;
    const bool bWasTracking = (m_nStateFlags & STATE_TRACKING) != 0;
    bool bClick = false;
    int nPart = 0;
    AnimateChange(bWasPressed || bWasTracking ? __EAPT_BY_PRESSED_STATE_TURNED_OFF
                                              : __EAPT_BY_HOVERED_STATE_TURNED_OFF,
                  bWasPressed || bWasTracking ? __EAPT_BY_PRESSED_STATE_TURNED_OFF
                                              : __EAPT_BY_HOVERED_STATE_TURNED_OFF,
                  [&] {
                      nPart = GetPartUnderCursor();
                      // A click needs the pressed look at the moment of release and the cursor on
                      // the part where the press began. The comparison has to come before
                      // m_nPressedPart is reset.
                      bClick = bWasPressed && bWasTracking && nPart == m_nPressedPart;
                      m_nStateFlags &= ~(STATE_HOT | STATE_PRESSED | STATE_TRACKING);
                      m_nPressedPart = 0;
                      // The mouse is let go before OnClick runs, so a menu or dialog opened by the
                      // click finds it free.
                      if (HasCaptureNow())
                          CExtMouseCaptureSink::ReleaseCapture();
                  });
    if (!::IsWindow(hWnd))
        return;
    Invalidate();
    // The click comes last, when the button is already back in its idle state, because its handler
    // may run a menu or destroy the button.
    if (bClick && IsEnabledLook() && ::IsWindowVisible(hWnd))
        OnClick(false, (m_nStateFlags & STATE_SPLIT) != 0 && nPart == 2);
}

void CExtButton::OnCancelModeImpl()
{
    // Nothing to end (a button disabled or losing the focus while idle): the look stays,
    // and no picture of it is taken for a cross-fade.
    if ((m_nStateFlags & (STATE_HOT | STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD_PRESS)) == 0
        && !HasCaptureNow())
        return;
    // Ends a press or hover without a click. The kind of fade follows from whether the button was
    // pressed or merely hot.
    const bool bActive = (m_nStateFlags & (STATE_PRESSED | STATE_TRACKING)) != 0;
    const int nKind = bActive ? __EAPT_BY_PRESSED_STATE_TURNED_OFF : __EAPT_BY_HOVERED_STATE_TURNED_OFF;
    AnimateChange(nKind, nKind, [&] {
        if (HasCaptureNow())
            CExtMouseCaptureSink::ReleaseCapture();
        m_nStateFlags &= ~(STATE_HOT | STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD_PRESS);
    });
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        Invalidate();
}

// ---- keyboard --------------------------------------------------------------------------------

BOOL CExtButton::PreTranslateMessage(MSG* pMsg)
{
    // Only the button's own tooltip control needs the messages relayed; the shared tip window is
    // shown from the mouse handling instead.
    if (!extctl::IsPopupMenuOpen() && GetTipWnd() == nullptr && m_hWnd != nullptr) {
        EnsureTooltipCtrl();
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    const UINT m = pMsg->message;
    if ((m == WM_KEYDOWN || m == WM_KEYUP) && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE)) {
        // A disabled or hidden button swallows Return and Space, so they cause nothing further.
        if (!IsEnabledLook() || !IsWindowVisible())
            return TRUE;
        const bool bDown = m == WM_KEYDOWN;
        // Return clicks when the key goes down and its release is swallowed; Space presses on the
        // way down and clicks on release. Both act on the main part, so a split button sends its
        // command.
        if (pMsg->wParam == VK_RETURN) {
            if (!bDown)
                return TRUE;
            // A focused automatic radio button leaves Return to the normal dispatch of the
            // message.
            if (::GetFocus() == m_hWnd && m_nButtonType == BS_AUTORADIOBUTTON)
                return FALSE;
            OnClick(true, false);
            return TRUE;
        }
        if (bDown) {
            // A held key repeats WM_KEYDOWN; the tracking flag lets the first one through and the
            // rest are swallowed. STATE_KEYBOARD_PRESS makes WindowProc drop mouse moves and
            // left-button messages until the key is released.
            if ((m_nStateFlags & STATE_TRACKING) == 0) {
                AnimateChange(__EAPT_BY_PRESSED_STATE_TURNED_ON, __EAPT_BY_PRESSED_STATE_TURNED_ON,
                              [&] { m_nStateFlags |= STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD_PRESS; });
                Invalidate();
            }
            return TRUE;
        }
        AnimateChange(__EAPT_BY_PRESSED_STATE_TURNED_OFF, __EAPT_BY_PRESSED_STATE_TURNED_OFF, [&] {
            m_nStateFlags &= ~(STATE_HOT | STATE_PRESSED | STATE_TRACKING | STATE_KEYBOARD_PRESS);
        });
        OnClick(true, false);
        return TRUE;
    }
    // Mnemonics are taken when the key is released, with or without Alt (WM_SYSKEYUP and
    // WM_KEYUP). The virtual key is first mapped to its unshifted character and put in upper case,
    // the form IsMnemonicKey expects.
    if ((m_nMnemonicFlags & 0x01) != 0 && (m == WM_KEYUP || m == WM_SYSKEYUP)) {
        char sz[2] = {static_cast<char>(::MapVirtualKeyA(static_cast<UINT>(pMsg->wParam), 2) & 0xFF), 0};
        ::CharUpperBuffA(sz, 1);
        if (sz[0] != 0 && IsMnemonicKey(static_cast<BYTE>(sz[0]), true) && OnMnemonicClick(true))
            return TRUE;
    }
    return CButton::PreTranslateMessage(pMsg);
}

// ---- painting --------------------------------------------------------------------------------

void CExtButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    if (lpDrawItemStruct == nullptr || lpDrawItemStruct->hDC == nullptr)
        return;
    PaintToDC(*CDC::FromHandle(lpDrawItemStruct->hDC), false, false);
}

void CExtButton::PaintToDC(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    if (m_hWnd == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    // While an animation runs, its current frame is the whole picture and the button is not drawn.
    if (PaintAnimationFrame(dc))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    // The button is drawn off screen, so its background and face appear together. WM_ERASEBKGND
    // erases nothing, which leaves the full client area to this painting.
    CExtMemoryDC dcMem(&dc, &rcClient,
                       CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
    PaintButton(dcMem, bNoBackground, bMenuArea);
}

// Makes a font for one painting, bold for a default button. The caller owns it; PaintButton
// deletes it at its end.
HFONT CExtButton::CreatePaintFont()
{
    return extctl::CreateButtonPaintFont(BridgePaintManager(), this, GetButtonFont(),
                                         GetDefault(true) ? FW_BOLD : 0);
}

bool CExtButton::IsOnControlBar() const
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CControlBar));
}

void CExtButton::PaintControlBackground(CDC& dc, const RECT& rc)
{
    extctl::PaintBackground(BridgePaintManager(), this, dc, rc, GetBkColor());
}

// Draws the button into dc in client coordinates: fills the background, gathers state, margins and
// colours in a PAINTPUSHBUTTONDATA record and hands it to the paint manager. The state pictures
// and the part drawn into an open menu come through here too, so it must not depend on WM_PAINT.
void CExtButton::PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    (void)bMenuArea;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr || m_hWnd == nullptr)
        return;
    CRect rc;
    GetClientRect(&rc);
    CString strText;
    GetButtonText(strText);
    bool bFocus = ::GetFocus() == m_hWnd && (m_nStateFlags & STATE_SHOW_FOCUS) != 0;
    const bool bDefault = GetDefault(true);
    bool bPressed = (m_nStateFlags & STATE_PRESSED) != 0;
    const bool bEnabled = IsEnabledLook();
    bool bFlat = GetFlat();
    const bool bHot = (m_nStateFlags & STATE_HOT) != 0 && !extctl::IsPopupMenuOpen();
    bool bGenerated = false;
    int nCheck = 0;
    if (IsCheckableType()) {
        nCheck = static_cast<int>(SendMessage(BM_GETCHECK));
        if (PaintsCheckStateFace()) {
            // A push-like check button shows its checked state by looking pressed.
            if ((GetStyle() & BS_PUSHLIKE) != 0) {
                bPressed = bPressed || nCheck != 0;
            } else {
                bFocus = false;
                // A check or radio button without an icon gets a temporary one that shows its
                // state: empty, radio mark, indeterminate or check mark. A button with an icon
                // keeps it and looks pressed when checked.
                if (m_icon.IsEmpty()) {
                    const bool bRadio = m_nButtonType == BS_RADIOBUTTON
                        || m_nButtonType == BS_AUTORADIOBUTTON;
                    if (nCheck == 0)
                        m_icon.CreateEmptyIcon(pPM, COLORREF(-1), 24, 16);
                    else if (bRadio)
                        m_icon.CreateRadioIcon(pPM, COLORREF(-1), COLORREF(-1), 24, 16);
                    else if (nCheck == 2)
                        m_icon.CreateIndeterminateIcon(pPM, COLORREF(-1), COLORREF(-1), 24, 16);
                    else
                        m_icon.CreateCheckMarkIcon(pPM, COLORREF(-1), COLORREF(-1), 24, 16);
                    bGenerated = true;
                } else {
                    bPressed = bPressed || nCheck != 0;
                }
                bFlat = true;
            }
        }
    }
    // Directly on a control bar the button is drawn flat and without a focus rectangle, whatever
    // its own settings say.
    if (IsOnControlBar()) {
        bFocus = false;
        bFlat = true;
    }
    // An idle button shows the background of its surroundings; a hot or pressed one gets a plain
    // fill under its face.
    if (!bHot && !bPressed)
        PaintControlBackground(dc, rc);
    else
        extpaint::FillSolid(dc.GetSafeHdc(), rc,
                          m_clrBackground != COLORREF(-1)
                              ? m_clrBackground
                              : pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, this));
    HFONT hFont = CreatePaintFont();
    PAINTPUSHBUTTONDATA data(this, rc, strText, &m_icon, true, bFlat, bHot, bPressed, false,
                             bEnabled, GetFrameWhenFlat(), bFocus, bDefault, HasMenu(),
                             bNoBackground, static_cast<UINT>(GetCaptionAlign()), hFont);
    RECT rcPad;
    GetContentPadding(rcPad);
    // The record takes the margins as three groups of left, top, right, bottom: 0 to 3 around the
    // content, 4 to 7 around the icon, 8 to 11 around the caption.
    data.m_arrReserved[0] = rcPad.left;
    data.m_arrReserved[1] = rcPad.top;
    data.m_arrReserved[2] = rcPad.right;
    data.m_arrReserved[3] = rcPad.bottom;
    // The field m_nFocusInset carries the icon alignment code here, not a distance.
    data.m_nFocusInset = GetIconAlign();
    GetIconPadding(rcPad);
    data.m_arrReserved[4] = rcPad.left;
    data.m_arrReserved[5] = rcPad.top;
    data.m_arrReserved[6] = rcPad.right;
    data.m_arrReserved[7] = rcPad.bottom;
    GetCaptionPadding(rcPad);
    data.m_arrReserved[8] = rcPad.left;
    data.m_arrReserved[9] = rcPad.top;
    data.m_arrReserved[10] = rcPad.right;
    data.m_arrReserved[11] = rcPad.bottom;
    data.m_nFocusWithoutCaption = m_nFocusWithoutCaption;
    if ((m_nStateFlags & STATE_SPLIT) != 0) {
        data.m_nStates2 |= 0x10;
        // When the press is on the drop-down part, bit 0x08 of m_nStates is exchanged for bit 0x40
        // of m_nStates2, so the painter can tell this press from one on the main part.
        if (m_nPressedPart == 2 && data.IsPushed()) {
            data.m_nStates &= ~0x08;
            data.m_nStates2 |= 0x40;
        }
    }
    if (nCheck != 0)
        data.m_nStates |= 0x10;
    data.m_nExtra2 = static_cast<int>(GetBkColor());
    // The order is fixed: disabled, normal, hover, pressed. COLORREF(-1) is passed on as it is
    // where no colour was set.
    data.m_arrColors[0] = m_clrTextDisabled;
    data.m_arrColors[1] = m_clrTextNormal;
    data.m_arrColors[2] = m_clrTextHover;
    data.m_arrColors[3] = m_clrTextPressed;
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        data.m_nLastFlags |= 0x02;
    if ((GetStyle() & BS_MULTILINE) != 0)
        data.m_nFlags |= 0x02;
    // Called when the record is complete and just before it is painted, so a change made there has
    // the last word. The version in this class changes nothing.
    AdjustPaintRecord(data, bMenuArea);
    pPM->PaintPushButton(dc, data);
    // The record points to m_icon, so the temporary icon can go only after painting. It must go
    // then, or the next paint would take it for the button's own icon and no longer follow the
    // check state.
    if (bGenerated)
        m_icon.Empty();
    if (hFont != nullptr)
        ::DeleteObject(hFont);
}

void CExtButton::AdjustPaintRecord(PAINTPUSHBUTTONDATA& data, bool bMenuArea)
{
    (void)data;
    (void)bMenuArea;
}

// ---- animation -------------------------------------------------------------------------------

void CExtButton::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // State pictures derived from the normal one may depend on the paint manager, so they are
    // dropped when it changes.
    m_icon.EmptyGeneratedStates();
    CExtAnimationSingleton::OnPaintManagerChanged(pChanged);
}

void CExtButton::OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    (void)rc;
    // Calls PaintButton and not PaintToDC, which would answer with a frame of the running
    // animation instead of the state to be captured.
    PaintButton(dc, false, false);
    CExtAnimationSingleton::OnAnimationCapturePaint(dc, rc, bStart, nKind);
}

CExtAnimationParameters* CExtButton::QueryAnimationParameters(int nKind)
{
    CExtPaintManager* pPM = BridgePaintManager();
    return pPM != nullptr ? pPM->GetAnimationParameters(nKind, this, this, 0) : nullptr;
}

// ---- messages --------------------------------------------------------------------------------

LRESULT CExtButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CButton::DefWindowProc(message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        // The new text may have another mnemonic, so the key release still waiting to be swallowed
        // is forgotten.
        m_nMnemonicFlags &= ~0x04;
        [[fallthrough]];
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
    case BM_SETIMAGE:
        if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        break;
    default:
        break;
    }
    return lResult;
}

LRESULT CExtButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept in a local because a handler below may destroy the window; the tests with IsWindow use
    // this copy.
    HWND hWnd = m_hWnd;
    auto invalidate = [hWnd] {
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, TRUE);
    };
    switch (message) {
    case WM_UPDATEUISTATE:
        return 0;
    case WM_SETTEXT: {
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        invalidate();
        return r;
    }
    case WM_ENABLE: {
        // Goes straight to the default processing, past the rest of the window procedure. The
        // running animation is then stopped so that the new look shows at once and is not hidden
        // by a frame of the old one.
        const LRESULT r = CButton::DefWindowProc(message, wParam, lParam);
        StopClientTimer(this);
        // A button that is not on the screen (a dialog still being built, a hidden window)
        // shows its new look at its next paint, which the invalidation below asks for.
        if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd)) {
            CClientDC dc(this);
            PaintToDC(dc, false, false);
        }
        invalidate();
        return r;
    }
    case BM_GETCHECK:
        return m_nCheck;
    case BM_SETCHECK:
        // The state is stored here and not passed on, so m_nCheck is the one valid copy.
        m_nCheck = static_cast<int>(wParam);
        invalidate();
        return 0;
    case BM_SETSTYLE:
        // Only the remembered type changes. The window style keeps BS_OWNERDRAW because the
        // message is not passed on, so the system control goes on leaving the drawing to DrawItem.
        m_nButtonType = static_cast<int>(wParam & 0x0F);
        invalidate();
        return 0;
    case WM_GETDLGCODE:
        // The dialog manager uses these codes to find the default button and move that role
        // between push buttons; checkable types report neither code.
        if (m_nButtonType == BS_DEFPUSHBUTTON)
            return DLGC_DEFPUSHBUTTON;
        return DLGC_BUTTON | (IsCheckableType() ? 0 : DLGC_UNDEFPUSHBUTTON);
    case WM_TIMER:
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (wParam != 0)
            PaintToDC(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), false, false);
        return 1;
    case WM_NOTIFY:
        // Raises the button's own tip to the top of the window order as it appears, without
        // activating it.
        if (GetTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr && lParam != 0) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
                ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }
        break;
    case BM_CLICK:
        // A click asked for by a program (the dialog manager, another process): the system
        // button would press and release at the client origin, which this button's mouse
        // handling measures at the cursor instead. It clicks wherever the mouse is.
        // The dialog manager asks for it on the character of the button's mnemonic key while
        // the key is still down: that is the mnemonic click. When the button has the focus, the
        // key's release reaches the button too and must not click a second time.
        if (IsEnabledLook()) {
            if ((m_nMnemonicFlags & 0x01) != 0 && IsMnemonicKey(0, false)) {
                // A mark left from an earlier key would make OnMnemonicClick swallow this click.
                // It is cleared before the call and set again afterwards only while the button has
                // the focus, when the key's release is still to come.
                m_nMnemonicFlags &= ~0x04;
                OnMnemonicClick(false);
                if (::IsWindow(hWnd) && ::GetFocus() == hWnd)
                    m_nMnemonicFlags |= 0x04;
            } else {
                OnClick(false, false);
            }
        }
        if (::IsWindow(hWnd))
            invalidate();
        return 0;
    case BM_SETSTATE:
    case BM_SETIMAGE:
    case WM_WINDOWPOSCHANGED: {
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        invalidate();
        return r;
    }
    case WM_SIZE: {
        StopClientTimer(this);
        // The stored state pictures have the old size and cannot be used in a fade at the new one.
        GetStateFrame(false).Empty();
        GetStateFrame(true).Empty();
        RECT rc = {0, 0, LOWORD(lParam), HIWORD(lParam)};
        SetAnimationRect(rc);
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        invalidate();
        return r;
    }
    case WM_CAPTURECHANGED: {
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        // When the mouse was taken by another window the press or hover must end. This and the
        // cases for lost focus and for a deactivated application go through WM_CANCELMODE, so
        // OnCancelModeImpl is the one place that resets the state.
        if (::IsWindow(hWnd) && !HasCaptureNow())
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_SETCURSOR:
        if (m_hCursor != nullptr) {
            ::SetCursor(m_hCursor);
            return TRUE;
        }
        break;
    case WM_KILLFOCUS: {
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_ACTIVATEAPP: {
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        if (!wParam && ::IsWindow(hWnd))
            ::SendMessageA(hWnd, WM_CANCELMODE, 0, 0);
        return r;
    }
    case WM_CANCELMODE: {
        const LRESULT r = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            OnCancelModeImpl();
        return r;
    }
    case WM_MOUSEMOVE:
        // While a tool bar keeps its menus open, moving onto the button opens its menu.
        if (CExtToolControlBar::g_bMenuTracking
            && DYNAMIC_DOWNCAST(CExtToolControlBar, CWnd::FromHandlePermanent(::GetParent(hWnd))) != nullptr) {
            TrackButtonMenu(false);
            return 0;
        }
        // While Space holds the button down the mouse must not change the state flags, or the
        // press would end by mouse rules.
        if ((m_nStateFlags & STATE_KEYBOARD_PRESS) != 0)
            return 0;
        CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            OnMouseMoveImpl(static_cast<UINT>(wParam),
                            CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_LBUTTONDOWN: {
        if ((m_nStateFlags & STATE_KEYBOARD_PRESS) != 0)
            return 0;
        CButton::WindowProc(message, wParam, lParam);
        if (!::IsWindow(hWnd))
            return 0;
        if (IsEnabledLook()) {
            // A button in an inactive MDI child activates its child first.
            CFrameWnd* pFrame = GetParentFrame();
            CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, pFrame);
            if (pChild != nullptr) {
                CMDIFrameWnd* pMdiFrame = pChild->GetMDIFrame();
                if (pMdiFrame != nullptr && pMdiFrame->MDIGetActive() != pChild)
                    pChild->MDIActivate();
            }
        }
        // Activating the MDI child runs other code, so the window is tested again before the press
        // starts.
        if (::IsWindow(hWnd))
            OnButtonPressed();
        return 0;
    }
    // The second press of a quick pair arrives as a double-click. It is handled as a normal press,
    // so fast clicking counts every click.
    case WM_LBUTTONDBLCLK:
        if ((m_nStateFlags & STATE_KEYBOARD_PRESS) != 0)
            return 0;
        CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd)) {
            OnButtonPressed();
            invalidate();
        }
        return 0;
    case WM_LBUTTONUP:
        if ((m_nStateFlags & STATE_KEYBOARD_PRESS) != 0)
            return 0;
        OnLButtonUpImpl();
        return 0;
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT:
        // An owner-drawn button is left to the system control, which asks its parent for the
        // drawing and so leads to DrawItem. Other types are painted directly.
        if ((GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW || (GetStyle() & BS_TYPEMASK) == BS_USERBUTTON)
            break;
        {
            CPaintDC dc(this);
            PaintToDC(dc, false, false);
        }
        return 0;
    default:
        break;
    }
    // The ID is a run-time value and not a constant, so it cannot be a case of the switch; 0 would
    // mean that it is not registered. A non-zero lParam opens the menu as if by keyboard.
    if (message == CExtToolControlBar::g_nMsgContinueTrackMenu && message != 0) {
        TrackButtonMenu(lParam != 0);
        return 1;
    }
    if (message == CExtControlBar::g_nMsgPutToPopupMenu && message != 0)
        return OnPutToPopupMenu(reinterpret_cast<CObject*>(wParam)) ? 1 : 0;
    // Messages of the popup menus that reach the button are passed to its parent, whose answer is
    // returned, so the parent can prepare or draw the menu as if it had opened it itself. Without
    // a parent the answer is 0.
    const UINT arrForwarded[] = {
        CExtPopupMenuWnd::g_nMsgPrepareMenu,        CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel,
        CExtPopupMenuWnd::g_nMsgPopupNext,          CExtPopupMenuWnd::g_nMsgPopupPrev,
        CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed,
        CExtPopupMenuWnd::g_nMsgPopupDrawItem,      CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea,
    };
    for (UINT nForwarded : arrForwarded) {
        if (nForwarded != 0 && message == nForwarded) {
            HWND hParent = ::GetParent(hWnd);
            return hParent != nullptr ? ::SendMessageA(hParent, message, wParam, lParam) : 0;
        }
    }
    return CButton::WindowProc(message, wParam, lParam);
}

// ---- start-up --------------------------------------------------------------------------------

namespace {

// Tells whether a window is a button of this class that takes nChar as its mnemonic; any other
// window, or null, gives false. nChar has to be in upper case, as IsMnemonicKey expects.
bool ButtonAcceptsMnemonic(CWnd* pWnd, UINT nChar)
{
    CExtButton* pButton = DYNAMIC_DOWNCAST(CExtButton, pWnd);
    return pButton != nullptr && (pButton->GetMnemonicFlags() & 0x01) != 0
        && pButton->IsMnemonicKey(nChar, true);
}

// Its constructor enters the button's run-time class and mnemonic test in the toolkit's table, so
// code that uses the table needs no direct reference to this class.
struct CButtonEntriesRegistration
{
    CButtonEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pButtonClass = RUNTIME_CLASS(CExtButton);
        e.m_pfnButtonAcceptsMnemonic = &ButtonAcceptsMnemonic;
    }
};
// The static object does the registration during program start, before any code that runs from the
// program's entry point.
CButtonEntriesRegistration s_buttonEntries FW_REGISTRATION_ATTR;

} // namespace
