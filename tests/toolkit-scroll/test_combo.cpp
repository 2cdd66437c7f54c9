// The combo's dropped list hook, auto-complete and filter popup.
#include "ScrollTestSupport.h"

#include <CExtComboBox.h>
#include <CExtControlBar.h>
#include <CExtComboBoxFilterPopupListBox.h>
#include <CExtComboBoxPopupListBox.h>
#include <CExtNCSB.h>

using namespace scrolltest;

namespace {

// Holds a host window with one combo in it and collects the combo's notification codes in m_codes.
// A test calls Open first, then works the combo through messages or real input and pumps until the
// result shows.
class ComboTest : public ::testing::Test
{
protected:
    void Open(DWORD dwKind, const std::vector<const char*>& items, int nDroppedHeight = 0)
    {
        ASSERT_TRUE(m_host.Open(400, 400));
        // Records the notification code of each WM_COMMAND from control 7. The handled flag is
        // never set, so the 0 returned here is ignored and the host goes on to its normal
        // processing.
        m_host.m_fnHook = [this](UINT message, WPARAM wParam, LPARAM, bool&) -> LRESULT {
            if (message == WM_COMMAND && LOWORD(wParam) == 7)
                m_codes.push_back(HIWORD(wParam));
            return 0;
        };
        // A combo's creation height includes its dropped list, so 200 is the room for both and not
        // the height of the closed control.
        ASSERT_TRUE(m_combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | dwKind | CBS_HASSTRINGS,
                                   CRect(20, 20, 220, 20 + (nDroppedHeight > 0 ? nDroppedHeight : 200)), &m_host, 7));
        for (const char* s : items)
            m_combo.AddString(s);
        Pump();
    }
    // The combo's window goes here, while m_codes still exists. Members are destroyed in reverse
    // order, m_codes first, and a later notification would be pushed into a vector that is gone.
    void TearDown() override
    {
        if (m_combo.GetSafeHwnd() != nullptr)
            m_combo.DestroyWindow();
        Pump();
    }
    HWND ListWindow()
    {
        COMBOBOXINFO cbi = {};
        // GetComboBoxInfo fails unless the size is filled in beforehand; the zeroed structure then
        // yields a null handle.
        cbi.cbSize = sizeof(cbi);
        ::GetComboBoxInfo(m_combo.m_hWnd, &cbi);
        return cbi.hwndList;
    }
    // Meant for the tests that open a CBS_DROPDOWN combo, where the item window is the edit field.
    HWND EditWindow()
    {
        COMBOBOXINFO cbi = {};
        cbi.cbSize = sizeof(cbi);
        ::GetComboBoxInfo(m_combo.m_hWnd, &cbi);
        return cbi.hwndItem;
    }
    CString EditText()
    {
        CString s;
        m_combo.GetWindowText(s);
        return s;
    }

    PaintManagerScope m_pmScope;
    HostWnd m_host;
    CExtComboBox m_combo;
    std::vector<UINT> m_codes;
};

// The pointers returned lead into a static vector and hold until the next call, which clears it.
std::vector<const char*> Numbered(int n)
{
    static std::vector<std::string> s_texts;
    s_texts.clear();
    for (int i = 0; i < n; ++i)
        s_texts.push_back("Eintrag " + std::to_string(i));
    // The pointers are taken in a second pass, once all texts are in place: a growing vector moves
    // its strings, and a short string keeps its characters inside itself.
    std::vector<const char*> out;
    for (const std::string& t : s_texts)
        out.push_back(t.c_str());
    return out;
}

// With eight of 25 items visible, Page Down moves the top from 0 to 8 and selects the last visible
// item, 8 + 8 - 1 = 15.
TEST_F(ComboTest, TheDroppedListIsHookedAndPageDownMovesTopAndSelectionByAPage)
{
    Open(CBS_DROPDOWNLIST, Numbered(25));
    const int cyItem = static_cast<int>(m_combo.SendMessage(CB_GETITEMHEIGHT, 0, 0));
    // Eight items visible: the dropped height of the control is the edit plus eight items.
    RECT rc;
    m_combo.GetWindowRect(&rc);
    // Item height -1 asks for the selection field. With a field of 15 and items of 13 the height
    // comes to 15 + 6 + 104 + 2 = 127.
    m_combo.SetWindowPos(nullptr, 0, 0, rc.right - rc.left,
                         (rc.bottom - rc.top > 0 ? static_cast<int>(m_combo.SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0)) : 20)
                             + 6 + 8 * cyItem + 2,
                         SWP_NOMOVE | SWP_NOZORDER);
    m_combo.SetFocus();
    m_combo.ShowDropDown(TRUE);
    // The hook comes at some point after the drop, so the test asks with a null handle until an
    // object is returned.
    ASSERT_TRUE(PumpUntil([&] { return m_combo.HookPopupListBox(nullptr) != nullptr; }));
    HWND hList = ListWindow();
    // FromHandlePermanent finds just objects really attached to the handle and makes no temporary
    // one, so this proves the subclassing.
    EXPECT_NE(nullptr, dynamic_cast<CExtComboBoxPopupListBox*>(CWnd::FromHandlePermanent(hList)));
    RECT rcList;
    ::GetClientRect(hList, &rcList);
    // The 8 and 15 below rest on this page size, hence the ASSERT.
    ASSERT_EQ(8, rcList.bottom / cyItem);
    ASSERT_EQ(0, ::SendMessageA(hList, LB_GETTOPINDEX, 0, 0));
    m_codes.clear();
    ::SendMessageA(hList, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(8, ::SendMessageA(hList, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(15, m_combo.GetCurSel());
    EXPECT_EQ(15, ::SendMessageA(hList, LB_GETCURSEL, 0, 0));
    EXPECT_NE(m_codes.end(), std::find(m_codes.begin(), m_codes.end(), UINT(CBN_SELCHANGE)));
    // Page Up at the very top with item 0 selected does nothing.
    ::SendMessageA(hList, WM_KEYDOWN, VK_PRIOR, 0);
    // This first Page Up came from top 8 and selection 15. It is the second one, below, that
    // starts at the very top and must send no notification.
    EXPECT_EQ(0, ::SendMessageA(hList, LB_GETTOPINDEX, 0, 0));
    EXPECT_EQ(0, m_combo.GetCurSel());
    m_codes.clear();
    ::SendMessageA(hList, WM_KEYDOWN, VK_PRIOR, 0);
    EXPECT_EQ(0, m_combo.GetCurSel());
    EXPECT_TRUE(m_codes.empty());
    m_combo.ShowDropDown(FALSE);
}

TEST_F(ComboTest, KeysSkipDisabledItemsAndAClickOnADisabledItemKeepsTheListOpen)
{
    Open(CBS_DROPDOWNLIST, Numbered(10));
    // Items 0, 1, 2 and 5 are disabled: Home has to pass over three of them and the second Down
    // over one.
    for (int i = 0; i < 3; ++i)
        m_combo.GetLbItem(i)->Enable(false);
    m_combo.GetLbItem(5)->Enable(false);
    m_combo.SetFocus();
    m_combo.ShowDropDown(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return m_combo.HookPopupListBox(nullptr) != nullptr; }));
    HWND hList = ListWindow();
    ::SendMessageA(hList, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(3, m_combo.GetCurSel());          // the first enabled item
    ::SendMessageA(hList, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(4, m_combo.GetCurSel());
    ::SendMessageA(hList, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(6, m_combo.GetCurSel());          // 5 is disabled
    // A click on the disabled item 1.
    RECT rcItem;
    ::SendMessageA(hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
    ::SendMessageA(hList, LB_SETTOPINDEX, 0, 0);
    ::SendMessageA(hList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
    // Uses the rectangle read after the list was scrolled back to item 0; item rectangles depend
    // on the scroll position, so the earlier one may be out of date.
    const POINT pt = ClientToScreenPt(hList, (rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2);
    MouseTo(pt);
    Pump();
    MouseButton(false);
    MouseButton(true);
    // The condition never holds, so this pumps for the full 300 ms; its false result is expected
    // and ignored.
    PumpUntil([] { return false; }, 300);        // whatever the click would do has happened
    EXPECT_TRUE(m_combo.GetDroppedState());
    EXPECT_EQ(6, m_combo.GetCurSel());
    // The point lies two pixels inside the row of the disabled item 1, and the list has to answer
    // the move with 0.
    EXPECT_FALSE(::SendMessageA(hList, WM_MOUSEMOVE, 0, MAKELPARAM(5, rcItem.top + 2)) != 0);
    m_combo.ShowDropDown(FALSE);
}

// Follows the list through three positions: where it dropped, parked off the screen by the first
// WM_PRINT, and back again once the posted message has been taken.
TEST_F(ComboTest, TheFirstPrintParksTheDroppedListAndThePostedMessageBringsItBack)
{
    Open(CBS_DROPDOWNLIST, Numbered(5));
    m_combo.ShowDropDown(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return m_combo.HookPopupListBox(nullptr) != nullptr; }));
    HWND hList = ListWindow();
    RECT rcBefore;
    ::GetWindowRect(hList, &rcBefore);
    // The print request is sent, not posted, so the parking is done when this returns. The picture
    // itself isn't needed.
    Picture first = Picture::Of(hList, WM_PRINT);
    (void)first;
    RECT rcParked;
    ::GetWindowRect(hList, &rcParked);
    EXPECT_EQ(-32000, rcParked.left);
    EXPECT_EQ(-32000, rcParked.top);
    EXPECT_EQ(rcParked.left, rcParked.right);
    MSG msg;
    // PM_NOREMOVE leaves the message in the queue; if it were taken out here, the Pump below would
    // have nothing to bring the list back with.
    EXPECT_TRUE(::PeekMessageA(&msg, hList, WM_USER + 555, WM_USER + 555, PM_NOREMOVE));
    Pump();
    RECT rcBack;
    ::GetWindowRect(hList, &rcBack);
    EXPECT_TRUE(::EqualRect(&rcBefore, &rcBack));
    // Later print requests change nothing.
    Picture::Of(hList, WM_PRINT);
    ::GetWindowRect(hList, &rcBack);
    // Nothing is pumped between the second print and this check, so a list parked again would
    // still be found off the screen.
    EXPECT_TRUE(::EqualRect(&rcBefore, &rcBack));
    m_combo.ShowDropDown(FALSE);
}

// ---- auto-complete and the filter popup ---------------------------------------------------

void TypeText(const char* s)
{
    for (; *s; ++s) {
        // The low byte is the virtual key. The shift state in the high byte is dropped, so the
        // texts must consist of characters typed without Shift.
        const SHORT vk = ::VkKeyScanA(*s);
        SendKey(static_cast<WORD>(vk & 0xFF), false);
        SendKey(static_cast<WORD>(vk & 0xFF), true);
    }
}

TEST_F(ComboTest, AutoCompleteSelectsTheCompletedTailAndBackspaceLeavesTheTypedLetters)
{
    Open(CBS_DROPDOWN, {"ALPHA", "Beta", "Gamma"});
    ::SetFocus(EditWindow());
    TypeText("al");
    // Waiting for the capitals shows that the item's own spelling replaces the typed "al" and not
    // just the missing tail.
    ASSERT_TRUE(PumpUntil([&] { return EditText() == "ALPHA"; }));
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(EditWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    // The selection runs from 2 to 5, the completed "PHA", so that the next key typed replaces it.
    EXPECT_EQ(2u, dwStart);
    EXPECT_EQ(5u, dwEnd);
    // Backspace removes the selected tail and completes nothing.
    SendKey(VK_BACK, false);
    SendKey(VK_BACK, true);
    ASSERT_TRUE(PumpUntil([&] { return EditText().GetLength() == 2; }));
    // Pumps another 200 ms, so that a completion arriving late would still be caught by the check
    // below.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(CString("AL"), EditText());
}

TEST_F(ComboTest, AutoCompleteWithCaseRefinementCompletesOnlyTheSameCase)
{
    Open(CBS_DROPDOWN, {"ALPHA", "Beta"});
    // Adds to the flags already set. The test above completes "al" to "ALPHA" without this flag;
    // with it the differing case rules the item out.
    m_combo.SetComboFlags(m_combo.GetComboFlags() | CExtComboBoxBase::COMBO_AUTOCOMPLETE_CASE);
    ::SetFocus(EditWindow());
    TypeText("al");
    // A length of 2 or more is also reached by a wrong completion to "ALPHA", so the wait ends
    // either way and the comparison decides.
    PumpUntil([&] { return EditText().GetLength() >= 2; });
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(CString("al"), EditText());
}

// Sets the combo up for the filter popup. Two of the three items contain "al" right after a link
// prefix, and "Beta" doesn't match it.
class FilterTest : public ComboTest
{
protected:
    void OpenFilter()
    {
        Open(CBS_DROPDOWN, {"http://www.alpha.com", "Beta", "www.alpine"});
        // Auto-complete is switched off so that the edit holds exactly the letters typed; a
        // completed tail would change the text being filtered by.
        m_combo.SetComboFlags((m_combo.GetComboFlags() | CExtComboBoxBase::COMBO_FILTER_POPUP)
                              & ~CExtComboBoxBase::COMBO_AUTOCOMPLETE);
        // The pointer away from where the popup will show: hovering selects an entry.
        MouseTo(ClientToScreenPt(m_host.m_hWnd, 380, 10));
        Pump();
        ::SetFocus(EditWindow());
    }
    CListBox* Popup() { return dynamic_cast<CListBox*>(m_combo.GetFilterPopup()); }
    // The popup object can exist while its window is hidden or not yet created, so all three
    // conditions are needed.
    bool PopupShown()
    {
        CWnd* p = m_combo.GetFilterPopup();
        return p != nullptr && p->GetSafeHwnd() != nullptr && ::IsWindowVisible(p->m_hWnd);
    }
};

TEST_F(FilterTest, TypingShowsTheMatchingItemsWithoutTheirLinkPrefixes)
{
    OpenFilter();
    TypeText("al");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    CListBox* pPopup = Popup();
    ASSERT_NE(nullptr, pPopup);
    // "al" is compared with "alpha.com" and "alpine", the texts after their prefixes, yet the
    // entries read back below are the full item texts.
    ASSERT_EQ(2, pPopup->GetCount());
    // LB_GETTEXT takes no buffer size. The longest item has 20 characters and a terminator, so 64
    // is enough; longer items would need a larger buffer.
    char sz[64];
    pPopup->SendMessage(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(sz));
    EXPECT_STREQ("http://www.alpha.com", sz);
    pPopup->SendMessage(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(sz));
    EXPECT_STREQ("www.alpine", sz);
    // The window: class, styles, first size below the combo.
    char szClass[32] = {};
    ::GetClassNameA(pPopup->m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ("ListBox", szClass);
    EXPECT_NE(0u, static_cast<DWORD>(::GetWindowLongA(pPopup->m_hWnd, GWL_EXSTYLE)) & WS_EX_TOPMOST);
    // The list hides its vertical bar while everything fits.
    const DWORD dwAsked = WS_POPUP | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | LBS_OWNERDRAWVARIABLE;
    // Masked with the requested bits, as the window may carry further styles such as WS_VISIBLE.
    EXPECT_EQ(dwAsked, static_cast<DWORD>(::GetWindowLongA(pPopup->m_hWnd, GWL_STYLE)) & dwAsked);
    RECT rcCombo, rcPopup;
    m_combo.GetWindowRect(&rcCombo);
    pPopup->GetWindowRect(&rcPopup);
    EXPECT_EQ(rcCombo.left, rcPopup.left);
    EXPECT_EQ(rcCombo.bottom, rcPopup.top);
    EXPECT_EQ(200, rcPopup.right - rcPopup.left);             // the combo's width beats 150
    // Two thirds of the width: 200 x 2 / 3 rounds to 133.
    EXPECT_EQ(::MulDiv(200, 2, 3), rcPopup.bottom - rcPopup.top);
    // "www" is a prefix that is dropped: nothing matches and the popup goes.
    SendKey(VK_BACK, false);
    SendKey(VK_BACK, true);
    SendKey(VK_BACK, false);
    SendKey(VK_BACK, true);
    TypeText("www");
    // Both conditions are needed: after the two Backspaces the popup may be hidden before "www"
    // has arrived.
    ASSERT_TRUE(PumpUntil([&] { return EditText() == "www" && !PopupShown(); }));
}

TEST_F(FilterTest, EnterWithoutASelectionCommitsTheFirstEntry)
{
    OpenFilter();
    TypeText("al");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    // Cleared so that the CBN_SELENDOK found below must come from Enter and not from the typing.
    m_codes.clear();
    SendKey(VK_RETURN, false);
    SendKey(VK_RETURN, true);
    ASSERT_TRUE(PumpUntil([&] { return !PopupShown(); }));
    EXPECT_EQ(0, m_combo.GetCurSel());
    EXPECT_EQ(CString("http://www.alpha.com"), EditText());
    EXPECT_NE(m_codes.end(), std::find(m_codes.begin(), m_codes.end(), UINT(CBN_SELENDOK)));
}

// Works the popup with sent messages instead of the real mouse, so each step is finished before
// the next and the positions are exact.
TEST_F(FilterTest, TheCornerDragStopsAtTheMinimumSize)
{
    OpenFilter();
    TypeText("al");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    auto* pPopup = dynamic_cast<CExtComboBoxFilterPopupListBox*>(m_combo.GetFilterPopup());
    ASSERT_NE(nullptr, pPopup);
    RECT rc;
    pPopup->GetWindowRect(&rc);
    RECT rcClient;
    pPopup->GetClientRect(&rcClient);
    // Press on the corner, drag far up-left, release: 40 x 20 from the client's origin.
    POINT ptCorner = {rc.right - 3, rc.bottom - 3};
    // The mouse messages and HitTestFrame take client coordinates, while GetWindowRect delivers
    // screen coordinates.
    pPopup->ScreenToClient(&ptCorner);
    EXPECT_EQ(int(HTBOTTOMRIGHT), pPopup->HitTestFrame(ptCorner));
    pPopup->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptCorner.x, ptCorner.y));
    // Thirty steps of 10 pixels go 300 up and left, further than the first size of 200 x 133, so
    // the drag is certain to run past the minimum.
    for (int i = 1; i <= 30; ++i) {
        const int x = ptCorner.x - i * 10, y = ptCorner.y - i * 10;
        pPopup->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y));
    }
    // Released at 0,0: the sizes expected below hold only if the release itself doesn't resize the
    // popup.
    pPopup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    RECT rcAfter;
    pPopup->GetWindowRect(&rcAfter);
    const int cxDragged = rcAfter.right - rcAfter.left, cyDragged = rcAfter.bottom - rcAfter.top;
    EXPECT_LT(cxDragged, rc.right - rc.left);
    // The last moves that counted had x above 40 and y above 20.
    EXPECT_GE(cxDragged, 40);
    // With steps of 10, the last position above 40 is at most 50; the 8 is an allowance on top of
    // that.
    EXPECT_LE(cxDragged, 40 + 10 + 8);
    EXPECT_GE(cyDragged, 20);
    // The next showing uses the dragged size.
    SendKey(VK_ESCAPE, false);
    SendKey(VK_ESCAPE, true);
    ASSERT_TRUE(PumpUntil([&] { return !PopupShown(); }));
    // The edit now reads "alp", which still matches both items, so the popup shows again. pPopup
    // is used further and relies on hiding not having destroyed the object.
    TypeText("p");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    RECT rcAgain;
    pPopup->GetWindowRect(&rcAgain);
    EXPECT_EQ(cxDragged, rcAgain.right - rcAgain.left);
    EXPECT_EQ(cyDragged, rcAgain.bottom - rcAgain.top);
}

// Hands hand-made messages straight to PreviewHookedMessage. True means that the message hid a
// shown popup and is used up; false lets it go on to its window.
TEST_F(FilterTest, TheHidingRulesReportHandledOnlyWhenAShownPopupWasHidden)
{
    OpenFilter();
    TypeText("al");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    MSG msg = {};
    msg.hwnd = EditWindow();
    msg.message = WM_SETFOCUS;
    EXPECT_TRUE(m_combo.PreviewHookedMessage(msg));
    EXPECT_FALSE(PopupShown());
    // The same rule with no popup shown: the message goes on.
    EXPECT_FALSE(m_combo.PreviewHookedMessage(msg));
    // Messages of other windows are no matter of the combo.
    TypeText("p");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    msg.hwnd = m_host.m_hWnd;
    msg.message = WM_KEYDOWN;
    EXPECT_FALSE(m_combo.PreviewHookedMessage(msg));
    EXPECT_TRUE(PopupShown());
    // A window moved by its parent (size and position change) hides it.
    msg.message = WM_SYSCOMMAND;
    // msg.hwnd is still the host: its key press above left the popup alone, whereas its
    // WM_SYSCOMMAND hides it.
    EXPECT_TRUE(m_combo.PreviewHookedMessage(msg));
    EXPECT_FALSE(PopupShown());
}

// The state a user's drag of a control bar sets, undone at the end of the scope.
class DraggedBarScope
{
public:
    // The copy is taken in the initializer list, before the body changes the global state.
    DraggedBarScope() : m_saved(CExtControlBar::g_DragStateOld)
    {
        CExtControlBar::g_DragStateOld.m_pBar = &m_bar;
        // Called after the bar is set; GetDraggedControlBar has to report a bar afterwards, which
        // the test using this scope asserts first.
        CExtControlBar::g_DragStateOld.Reset(false);
    }
    ~DraggedBarScope()
    {
        // The destructor's body runs before m_bar is destroyed, so the global state never points
        // to a bar that is gone.
        CExtControlBar::g_DragStateOld.m_pBar = m_saved.m_pBar;
        CExtControlBar::g_DragStateOld.m_nFlags = m_saved.m_nFlags;
        CExtControlBar::g_DragStateOld.m_nTabIndex = m_saved.m_nTabIndex;
        CExtControlBar::g_DragStateOld.m_rc = m_saved.m_rc;
    }

private:
    CExtControlBar m_bar;
    CExtControlBar::InternalDraggingState_t m_saved;
};

// Sends the same key message in three situations: popup without a drag, popup with a drag, and a
// drag without a popup. Just the second may use the message up.
TEST_F(FilterTest, ADraggedControlBarHidesAShownPopupAndNoKeyIsLostWithoutOne)
{
    OpenFilter();
    TypeText("al");
    ASSERT_TRUE(PumpUntil([&] { return PopupShown(); }));
    MSG msg = {};
    msg.hwnd = EditWindow();
    msg.message = WM_KEYDOWN;
    msg.wParam = 'X';
    // No drag: an ordinary key goes on and the popup stays.
    EXPECT_FALSE(m_combo.PreviewHookedMessage(msg));
    EXPECT_TRUE(PopupShown());
    {
        DraggedBarScope drag;
        ASSERT_NE(nullptr, CExtControlBar::GetDraggedControlBar());
        EXPECT_TRUE(m_combo.PreviewHookedMessage(msg));
        EXPECT_FALSE(PopupShown());
        // The popup is gone: the key is the edit's again, drag or not.
        EXPECT_FALSE(m_combo.PreviewHookedMessage(msg));
        // Typed keys reach the edit while the bar is dragged.
        TypeText("p");
        // A key swallowed during the drag would leave the edit at "al" and let this wait run out.
        ASSERT_TRUE(PumpUntil([&] { return EditText() == "alp"; }));
    }
    // The scope has ended, so the state from before it, without a dragged bar, must be back.
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
}

// A list object whose attachment fails while the switch is on.
bool g_bFailListAttach = false;

// SubclassWindow calls PreSubclassWindow when the handle is already attached but the window
// procedure not yet replaced, so throwing there leaves an attachment half done, which the combo
// has to undo.
class FailingList : public CExtNCSB<CExtComboBoxPopupListBox>
{
public:
    FailingList() : CExtNCSB<CExtComboBoxPopupListBox>(false, false) {}

protected:
    void PreSubclassWindow() override
    {
        if (g_bFailListAttach)
            AfxThrowNotSupportedException();
        CExtNCSB<CExtComboBoxPopupListBox>::PreSubclassWindow();
    }
};

// Supplies the failing list through the combo's own factory method and counts the attempts, so
// that a test can tell a failed attachment from one never tried.
class FailingHookCombo : public CExtComboBox
{
public:
    int m_nCreated = 0;

protected:
    CWnd* CreatePopupListBox() override
    {
        ++m_nCreated;
        return new FailingList;
    }
};

// Needs its own combo class and therefore builds host and combo itself instead of using the
// fixture.
TEST(ComboHookTest, AFailedAttachLeavesNoObjectAndTheNextDropTriesAgain)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(400, 400));
    FailingHookCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS,
                             CRect(20, 20, 220, 220), &host, 7));
    for (const char* s : Numbered(5))
        combo.AddString(s);
    COMBOBOXINFO cbi = {};
    cbi.cbSize = sizeof(cbi);
    ASSERT_TRUE(::GetComboBoxInfo(combo.m_hWnd, &cbi));
    // Remembered before the first drop as the measure for the list window being left as it was.
    const LONG_PTR procBefore = ::GetWindowLongPtrA(cbi.hwndList, GWLP_WNDPROC);

    g_bFailListAttach = true;
    combo.ShowDropDown(TRUE);
    // Waits for the attempt and not for the hook, which stays null as long as the switch is on.
    EXPECT_TRUE(PumpUntil([&] { return combo.m_nCreated > 0; }));
    EXPECT_EQ(nullptr, combo.HookPopupListBox(nullptr));
    EXPECT_EQ(nullptr, combo.HookPopupListBox(cbi.hwndList));      // tried again, failed again
    // The throw comes after the handle was entered in the framework's map, so both the map entry
    // and the window procedure are checked for leftovers.
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(cbi.hwndList));
    EXPECT_EQ(procBefore, ::GetWindowLongPtrA(cbi.hwndList, GWLP_WNDPROC));
    combo.ShowDropDown(FALSE);
    Pump();

    // The same combo and list window are used again: an earlier failure must not keep a later drop
    // from attaching.
    g_bFailListAttach = false;
    combo.ShowDropDown(TRUE);
    ASSERT_TRUE(PumpUntil([&] { return combo.HookPopupListBox(nullptr) != nullptr; }));
    EXPECT_EQ(combo.HookPopupListBox(nullptr), CWnd::FromHandlePermanent(cbi.hwndList));
    combo.ShowDropDown(FALSE);
    combo.DestroyWindow();
    Pump();
}

} // namespace
