/*
 * Keeps one radio button of a dialog group checked, by talking to its neighbours through window
 * messages, so they need not be objects of this class. A click or an arrow key first unchecks the
 * others through UncheckOtherRadios and then sends BM_SETCHECK. WindowProc reacts to that message
 * by moving the tab stop, but it does not uncheck anyone: code that sends BM_SETCHECK itself must
 * clear the other buttons too.
 */
#include "CExtRadioButton.h"

IMPLEMENT_DYNCREATE(CExtRadioButton, CExtCheckBox)

namespace {

// Asks the window what it is instead of checking its class, so system radio buttons in the group
// count as well.
bool IsRadioWindow(HWND h)
{
    return (::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// Visits the other members of the button's dialog group: backwards, then forwards, each walk
// ending at a null window or back at the button.
template <class TVisit>
void WalkGroup(HWND hWnd, TVisit visit)
{
    HWND hParent = ::GetParent(hWnd);
    if (hParent == nullptr)
        return;
    // The system call wraps round inside the group, so a neighbour can be visited in both walks. A
    // visitor must therefore tolerate a second visit; the ones here test the state before they
    // change it.
    for (const BOOL bPrevious : {TRUE, FALSE}) {
        HWND h = hWnd;
        // A group never holds more controls than this; the bound only guards the walk.
        for (int n = 0; n < 4096; ++n) {
            h = ::GetNextDlgGroupItem(hParent, h, bPrevious);
            if (h == nullptr || h == hWnd)
                break;
            visit(h);
        }
    }
}

} // namespace

CExtRadioButton::CExtRadioButton() = default;

void CExtRadioButton::UncheckOtherRadios()
{
    if (m_hWnd == nullptr || ::GetParent(m_hWnd) == nullptr || !IsEnabledLook())
        return;
    WalkGroup(m_hWnd, [](HWND h) {
        if (IsRadioWindow(h) && ::SendMessageA(h, BM_GETCHECK, 0, 0) != 0)
            ::SendMessageA(h, BM_SETCHECK, 0, 0);
    });
}

bool CExtRadioButton::MoveCheckInGroup(bool bForward)
{
    HWND hWnd = m_hWnd;
    HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    if (hParent == nullptr)
        return false;
    HWND hFound = nullptr;
    HWND h = hWnd;
    for (int n = 0; n < 4096; ++n) {
        h = ::GetNextDlgGroupItem(hParent, h, bForward ? FALSE : TRUE);
        if (h == nullptr || h == hWnd)
            break;
        // Hidden and disabled buttons are passed over, as are controls in the group that are not
        // radio buttons.
        if (IsRadioWindow(h) && ::IsWindowVisible(h) && ::IsWindowEnabled(h)) {
            hFound = h;
            break;
        }
    }
    // False leaves the key unhandled, so PreTranslateMessage passes it on to the base class.
    if (hFound == nullptr || ::SendMessageA(hFound, BM_GETCHECK, 0, 0) != 0)
        return false;
    // UncheckOtherRadios leaves out the button itself, so its own check is cleared separately. The
    // parent is notified last and finds both check and focus already moved.
    UncheckOtherRadios();
    ::SendMessageA(hWnd, BM_SETCHECK, 0, 0);
    ::SendMessageA(hFound, BM_SETCHECK, 1, 0);
    ::SetFocus(hFound);
    HWND hFoundParent = ::GetParent(hFound);
    if (hFoundParent != nullptr) {
        const WORD nID = LOWORD(::GetWindowLongA(hFound, GWL_ID));
        ::SendMessageA(hFoundParent, WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                       reinterpret_cast<LPARAM>(hFound));
    }
    return true;
}

void CExtRadioButton::OnClick(bool bKeyboard, bool bDropDownPart)
{
    if (!IsCheckableType()) {
        CExtCheckBox::OnClick(bKeyboard, bDropDownPart);
        return;
    }
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return;
    // A button that is not automatic changes nothing here; its parent gets the click and decides
    // about the check.
    if (IsAutomaticType()) {
        int nCheck = m_nCheck;
        if (nCheck == 0) {
            UncheckOtherRadios();
            nCheck = 1;
        }
        ::SendMessageA(hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
    }
    NotifyClicked();
}

void CExtRadioButton::PaintButton(CDC& dc, bool bNoBackground, bool bMenuArea)
{
    if (m_hWnd != nullptr && (GetStyle() & BS_PUSHLIKE) != 0) {
        CExtButton::PaintButton(dc, bNoBackground, bMenuArea);
        return;
    }
    PaintCheckOrRadio(dc, bNoBackground, true);
}

BOOL CExtRadioButton::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd && m_hWnd != nullptr
        && ::GetParent(m_hWnd) != nullptr) {
        const WPARAM vk = pMsg->wParam;
        if ((vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN)
            && MoveCheckInGroup(vk == VK_RIGHT || vk == VK_DOWN))
            return TRUE;
    }
    return CExtButton::PreTranslateMessage(pMsg);
}

LRESULT CExtRadioButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE)
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    // For a disabled or hidden button the check still changes through the base class, but the tab
    // stops of the group stay as they are.
    if (message == BM_SETCHECK && m_hWnd != nullptr && ::IsWindowEnabled(m_hWnd)
        && ::IsWindowVisible(m_hWnd)) {
        HWND hWnd = m_hWnd;
        const LRESULT r = CExtCheckBox::WindowProc(message, wParam, lParam);
        if (!::IsWindow(hWnd))
            return r;
        // The tab stop of a group sits on its checked button.
        WalkGroup(hWnd, [](HWND h) {
            if (IsRadioWindow(h) && ::SendMessageA(h, BM_GETCHECK, 0, 0) == 0) {
                const LONG lStyle = ::GetWindowLongA(h, GWL_STYLE);
                if ((lStyle & WS_TABSTOP) != 0)
                    ::SetWindowLongA(h, GWL_STYLE, lStyle & ~WS_TABSTOP);
            }
        });
        // WS_TABSTOP is read when the user presses Tab, so changing the style bit needs no frame
        // update. An unchecked button gives up its own tab stop too.
        const LONG lStyle = ::GetWindowLongA(hWnd, GWL_STYLE);
        ::SetWindowLongA(hWnd, GWL_STYLE, wParam != 0 ? (lStyle | WS_TABSTOP) : (lStyle & ~WS_TABSTOP));
        return r;
    }
    return CExtCheckBox::WindowProc(message, wParam, lParam);
}
