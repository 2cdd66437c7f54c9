// The undo/redo button's drop-down: a list of the actions and, under it, the line that
// counts the selected ones. Hovering selects from the top, a click or Enter ends the
// selection, Esc cancels it; the caller hears each step before the list reports it.
#include "cmdbars3_util.h"

#include <CExtBarUndoRedoButton.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtPopupUndoRedoMenuWnd.h>

#include <string>
#include <vector>

#include "MouseMover.h"

using cb3test::CRecordingSite;

namespace {

// Key releases the thread takes in (its keyboard hook sees them before the menu's).
int s_undoListKeyUps = 0;

LRESULT CALLBACK UndoListKeyHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && (lParam & 0x80000000) != 0)
        ++s_undoListKeyUps;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Left-button releases the thread takes in.
int s_undoListButtonUps = 0;

LRESULT CALLBACK UndoListMouseHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION && wParam == WM_LBUTTONUP)
        ++s_undoListButtonUps;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// What reached the command receiver: the report's name, the list's current entry and the
// cookie.
struct Report
{
    std::string m_sWhat;
    int m_nCurSel;
    LPARAM m_lParam;
    bool operator==(const Report& r) const
    {
        return m_sWhat == r.m_sWhat && m_nCurSel == r.m_nCurSel && m_lParam == r.m_lParam;
    }
};

void PrintTo(const Report& r, std::ostream* os)
{
    *os << r.m_sWhat << "(" << r.m_nCurSel << ", " << r.m_lParam << ")";
}

// The frame, the command receiver of the drop-down, records the list's reports.
class CListFrame : public tbtest::CCommandFrame
{
public:
    std::vector<Report> m_arrReports;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        const char* strWhat = nullptr;
        if (nMsg == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange)
            strWhat = "change";
        else if (nMsg == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK)
            strWhat = "ok";
        else if (nMsg == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel)
            strWhat = "cancel";
        if (strWhat != nullptr && nMsg != 0) {
            const auto* pReport = reinterpret_cast<const CExtPopupUndoRedoListBox::SELECTION_REPORT*>(wParam);
            m_arrReports.push_back(Report{strWhat, pReport != nullptr ? pReport->m_nCurSel : -99, lParam});
            return 0;
        }
        return tbtest::CCommandFrame::WindowProc(nMsg, wParam, lParam);
    }
};

// A site that hears the list's codes and may take some of them, and counts how often the
// counting line asks for its text.
class CListSite : public CRecordingSite
{
public:
    std::vector<int> m_arrCodes;
    std::vector<int> m_arrTaken;
    int m_nTextAsked = 0;
    CString m_sText;
    bool OnPopupListBoxNotify(CExtBarButton*, CExtCustomizeCmdTreeNode*, CWnd& wndListBox, int nCode) override
    {
        EXPECT_NE(nullptr, dynamic_cast<CExtPopupUndoRedoListBox*>(&wndListBox));
        m_arrCodes.push_back(nCode);
        return std::find(m_arrTaken.begin(), m_arrTaken.end(), nCode) != m_arrTaken.end();
    }
    bool OnPopupListBoxCallback(CExtBarButton*, CExtCustomizeCmdTreeNode*, CExtPopupMenuWnd*, CString& s) override
    {
        ++m_nTextAsked;
        if (m_sText.IsEmpty())
            return false;
        s = m_sText;
        return true;
    }
};

class UndoListWindow : public cb3test::ShownToolBarFixtureOf<CListFrame>
{
protected:
    CListSite m_site;
    CExtBarUndoRedoButton* m_pButton = nullptr;

    void SetUp() override
    {
        // The cursor stays away from the menus: only the test moves over them.
        ::SetCursorPos(1270, 1010);
        ShownToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        CExtCmdItem* pItem = g_CmdManager->NewCommand(m_sProfile, 0x8101);
        ASSERT_NE(nullptr, pItem);
        pItem->m_sMenuText = "Rueckgaengig";
        m_pButton = new CExtBarUndoRedoButton(&m_bar, 0x8101, 0);
        m_pButton->SetLParamCookie(0x77);
        m_pButton->m_arrLbItems = {"Tippen \"abc\"", "Loeschen", "Einfuegen", "Formatieren", "Verschieben"};
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, m_pButton, true));
        ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
        m_bar.DoRecalcLayout();
        m_frame.LayoutNow();
        // Keys go to the thread of the foreground window: the frame's.
        m_frame.SetForegroundWindow();
        m_frame.SetFocus();
        tbtest::Pump();
    }
    void TearDown() override
    {
        CloseMenus();
        ShownToolBarFixtureOf::TearDown();
    }
    // Opens the drop-down by a real click on the button (the press opens it); the pop-up once
    // the release has come and it has drawn itself.
    CExtPopupUndoRedoMenuWnd* Open()
    {
        CPoint pt = m_pButton->GetRect().CenterPoint();
        m_bar.ClientToScreen(&pt);
        EXPECT_TRUE(telvtest::MoveMouse(pt));
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        ::SendInput(1, &in, sizeof(INPUT));
        EXPECT_TRUE(tbtest::PumpUntil([] {
            return dynamic_cast<CExtPopupUndoRedoMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu()) != nullptr;
        }, 8000));
        // The release, seen by a mouse hook set after the menu's (so asked before it).
        s_undoListButtonUps = 0;
        HHOOK hHook = ::SetWindowsHookExA(WH_MOUSE, &UndoListMouseHook, nullptr, ::GetCurrentThreadId());
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof(INPUT));
        EXPECT_TRUE(tbtest::PumpUntil([] { return s_undoListButtonUps > 0; }, 8000));
        ::UnhookWindowsHookEx(hHook);
        auto* pPopup = dynamic_cast<CExtPopupUndoRedoMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
        if (pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr)
            pPopup->UpdateWindow();
        // Input reaches a menu once it has finished appearing.
        tbtest::PumpUntil([] { return CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr; });
        tbtest::Pump();
        return pPopup;
    }
    // The centre of an entry in the pop-up's client coordinates.
    static CPoint EntryPoint(CExtPopupUndoRedoMenuWnd* pPopup, int nEntry)
    {
        CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
        RECT rc = {};
        pList->SendMessage(LB_GETITEMRECT, static_cast<WPARAM>(nEntry), reinterpret_cast<LPARAM>(&rc));
        CPoint pt((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::MapWindowPoints(pList->GetSafeHwnd(), pPopup->GetSafeHwnd(), &pt, 1);
        return pt;
    }
    // The real mouse to a point of the pop-up's client area; returns once the move is handled.
    static void MoveTo(CExtPopupUndoRedoMenuWnd* pPopup, CPoint pt)
    {
        pPopup->ClientToScreen(&pt);
        EXPECT_TRUE(telvtest::MoveMouse(pt));
        tbtest::Pump();
    }
    // A real key press; returns once the thread has taken in its release.
    static void Key(CExtPopupUndoRedoMenuWnd* pPopup, UINT nKey)
    {
        (void)pPopup;
        s_undoListKeyUps = 0;
        HHOOK hHook = ::SetWindowsHookExA(WH_KEYBOARD, &UndoListKeyHook, nullptr, ::GetCurrentThreadId());
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(nKey);
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof(INPUT));
        EXPECT_TRUE(tbtest::PumpUntil([] { return s_undoListKeyUps > 0; }, 5000)) << nKey;
        ::UnhookWindowsHookEx(hHook);
        tbtest::Pump();
    }
    // Which entries are selected, as "xx..." from the top.
    static std::string Selection(CExtPopupUndoRedoMenuWnd* pPopup)
    {
        std::string s;
        CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
        for (int i = 0; i < pList->GetCount(); ++i)
            s += pList->SendMessage(LB_GETSEL, static_cast<WPARAM>(i)) > 0 ? 'x' : '.';
        return s;
    }
};

} // namespace

TEST_F(UndoListWindow, OpensWithTheActionsAndTheCountingLineUnderThem)
{
    m_site.m_sText = "";
    CExtPopupUndoRedoMenuWnd* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    CExtPopupUndoRedoListBox* pList = pPopup->GetListBox();
    ASSERT_NE(nullptr, pList);
    ASSERT_TRUE(::IsWindowVisible(pList->GetSafeHwnd()));
    EXPECT_EQ(pPopup->GetSafeHwnd(), ::GetParent(pList->GetSafeHwnd()));
    // The texts in order, the newest selected.
    ASSERT_EQ(5, pList->GetCount());
    char buf[64] = {};
    pList->SendMessage(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ("Tippen \"abc\"", buf);
    EXPECT_EQ("x....", Selection(pPopup));
    EXPECT_EQ(1, pPopup->GetCountedSelection());
    EXPECT_EQ(0x77, pList->m_lParamCookie);
    // The list has the size the button measured; the counting line lies right under it.
    const CSize size = m_pButton->OnPopupListBoxCalcSize();
    CRect rcList;
    pList->GetWindowRect(&rcList);
    pPopup->ScreenToClient(&rcList);
    EXPECT_EQ(CRect(pPopup->GetListRect()), rcList);
    EXPECT_EQ(size, rcList.Size());
    const CRect rcLine(pPopup->GetCountingLineRect());
    EXPECT_EQ(rcList.bottom, rcLine.top);
    EXPECT_EQ(rcList.left, rcLine.left);
    EXPECT_EQ(rcList.right, rcLine.right);
    EXPECT_GT(rcLine.Height(), 10);
    CRect rcClient;
    pPopup->GetClientRect(&rcClient);
    EXPECT_GE(rcClient.bottom, rcLine.bottom);
    // The line shows dark text on the menu face: some pixels in it are far darker than the
    // face around them.
    int cx = 0, cy = 0;
    const std::vector<COLORREF> px = tbtest::ScreenPixels(pPopup->GetSafeHwnd(), cx, cy);
    tbtest::SaveBmp(px, cx, cy, "undo_list_window.bmp");
    int nDark = 0;
    for (int y = rcLine.top + 3; y < rcLine.bottom - 3 && y < cy; ++y)
        for (int x = rcLine.left + 3; x < rcLine.right - 3 && x < cx; ++x) {
            const COLORREF c = px[static_cast<size_t>(y * cx + x)];
            nDark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
        }
    EXPECT_GT(nDark, 10);
    EXPECT_GE(m_site.m_nTextAsked, 1);
}

TEST_F(UndoListWindow, HoverSelectsFromTheTopAndAClickEndsTheSelection)
{
    CExtPopupUndoRedoMenuWnd* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    MoveTo(pPopup, EntryPoint(pPopup, 2));
    EXPECT_EQ("xxx..", Selection(pPopup));
    EXPECT_EQ(3, pPopup->GetCountedSelection());
    // The same entry again changes nothing and reports nothing.
    MoveTo(pPopup, EntryPoint(pPopup, 2));
    MoveTo(pPopup, EntryPoint(pPopup, 0));
    EXPECT_EQ("x....", Selection(pPopup));
    EXPECT_EQ(1, pPopup->GetCountedSelection());
    // A real click on the fourth entry: the move there selects it and those above, the
    // release after the press in the list ends the selection.
    CPoint pt = EntryPoint(pPopup, 3);
    pPopup->ClientToScreen(&pt);
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    tbtest::PumpUntil([] { return !IsPopupMenuActive(); });
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), m_site.m_arrCodes);
    const std::vector<Report> expected = {
        {"change", 2, 0x77}, {"change", 0, 0x77}, {"change", 3, 0x77}, {"ok", 3, 0x77}};
    EXPECT_EQ(expected, m_frame.m_arrReports);
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
}

TEST_F(UndoListWindow, KeysGrowAndShrinkTheSelectionAndEnterEndsIt)
{
    CExtPopupUndoRedoMenuWnd* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    struct Step { UINT nKey; const char* strSelection; int nCounted; };
    const Step steps[] = {
        {VK_DOWN, "xx...", 2}, {VK_DOWN, "xxx..", 3}, {VK_UP, "xx...", 2},
        {VK_UP, "x....", 1}, {VK_UP, "x....", 1},   // the newest entry stays selected
        {VK_DOWN, "xx...", 2},
    };
    for (const Step& step : steps) {
        Key(pPopup, step.nKey);
        EXPECT_EQ(step.strSelection, Selection(pPopup)) << step.nKey;
        EXPECT_EQ(step.nCounted, pPopup->GetCountedSelection()) << step.nKey;
    }
    Key(pPopup, VK_RETURN);
    tbtest::PumpUntil([] { return !IsPopupMenuActive(); });
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0, 0, 1}), m_site.m_arrCodes);
    ASSERT_FALSE(m_frame.m_arrReports.empty());
    EXPECT_EQ((Report{"ok", 1, 0x77}), m_frame.m_arrReports.back());
}

TEST_F(UndoListWindow, EachWayOfClosingIsReportedOnce)
{
    struct Case
    {
        const char* strName;
        std::function<void(CExtPopupUndoRedoMenuWnd*)> close;
        std::vector<int> codes;
        std::vector<std::string> reports;
    };
    const std::vector<Case> cases = {
        // Escape ends the menu (the control menu takes it): the list goes with the popup, the
        // caller hears the cancel of a destroyed list, nobody gets a report.
        {"Esc", [](CExtPopupUndoRedoMenuWnd* p) { Key(p, VK_ESCAPE); }, {3}, {}},
        {"cancel mode",
         [](CExtPopupUndoRedoMenuWnd* p) { p->GetListBox()->SendMessage(WM_CANCELMODE); }, {2}, {"cancel"}},
        {"cancel mode of the menu",
         [](CExtPopupUndoRedoMenuWnd* p) { p->SendMessage(WM_CANCELMODE); }, {3}, {}},
        // Closed from outside (a click beside the menu): the caller hears it, nobody gets a
        // report.
        {"closed from outside",
         [](CExtPopupUndoRedoMenuWnd* p) {
             p->MarkUserDismissed();
             p->CloseMenu(false);
         },
         {3}, {}},
    };
    for (const Case& c : cases) {
        m_site.m_arrCodes.clear();
        m_frame.m_arrReports.clear();
        CExtPopupUndoRedoMenuWnd* pPopup = Open();
        ASSERT_NE(nullptr, pPopup) << c.strName;
        c.close(pPopup);
        tbtest::PumpUntil([] { return !IsPopupMenuActive(); });
        EXPECT_FALSE(IsPopupMenuActive()) << c.strName;
        EXPECT_EQ(c.codes, m_site.m_arrCodes) << c.strName;
        std::vector<std::string> reports;
        for (const Report& r : m_frame.m_arrReports)
            reports.push_back(r.m_sWhat);
        EXPECT_EQ(c.reports, reports) << c.strName;
        CloseMenus();
    }
}

TEST_F(UndoListWindow, ACallerThatTakesACodeReplacesTheReport)
{
    m_site.m_arrTaken = {0, 1};
    m_site.m_sText = "Drei Schritte";
    CExtPopupUndoRedoMenuWnd* pPopup = Open();
    ASSERT_NE(nullptr, pPopup);
    const int nAsked = m_site.m_nTextAsked;
    EXPECT_GE(nAsked, 1);
    MoveTo(pPopup, EntryPoint(pPopup, 2));
    // The list selected the entries, but the counting line keeps what it showed.
    EXPECT_EQ("xxx..", Selection(pPopup));
    EXPECT_EQ(1, pPopup->GetCountedSelection());
    // Each paint of the counting line asks for its text again.
    pPopup->Invalidate();
    pPopup->UpdateWindow();
    EXPECT_GT(m_site.m_nTextAsked, nAsked);
    Key(pPopup, VK_RETURN);
    tbtest::PumpUntil([] { return !IsPopupMenuActive(); });
    EXPECT_EQ((std::vector<int>{0, 1}), m_site.m_arrCodes);
    EXPECT_TRUE(m_frame.m_arrReports.empty());
}
