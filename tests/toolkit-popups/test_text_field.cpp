// The tool bar's text field: its size, its drop-down size, the paint record, editing through
// the button's loop (refused characters, Down into the list, a click elsewhere), the loop's
// ends after a quit request and after the bar dropped the button, and the context menu's
// texts and clipboard.
#include <CExtBarTextFieldButton.h>
#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtMenuControlBar.h>
#include <CExtRibbonBar.h>
#include <CExtToolControlBar.h>
#include <ExtCmdItem.h>
#include <ExtCmdManager.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintManagerOffice.h>
#include <ExtAnimationParameters.h>

#include <framework/frame.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "PaintManagerScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"
#include "bars_harness.h"

using namespace poptest;

namespace {

constexpr UINT kFieldCmd = 0x8201;
constexpr UINT kComboCmd = 0x8202;

// A text field that refuses any text with an 'x' in it.
class NoXField : public CExtBarTextFieldButton
{
public:
    using CExtBarTextFieldButton::CExtBarTextFieldButton;
    bool OnValidateText(LPCTSTR, LPCTSTR strNew) override { return std::string(strNew).find('x') == std::string::npos; }
};

// Runs the steps from a thread timer, one per tick, inside whatever loop the test starts.
class Steps
{
public:
    explicit Steps(std::vector<std::function<bool()>> steps) : m_steps(std::move(steps))
    {
        s_p = this;
        m_nTimer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~Steps()
    {
        ::KillTimer(nullptr, m_nTimer);
        s_p = nullptr;
    }
    bool Done() const { return m_nNext >= m_steps.size(); }

private:
    // A step answers false while what it waits for has not happened yet.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        Steps* p = s_p;
        if (p == nullptr || p->Done() || p->m_bIn)
            return;
        p->m_bIn = true;
        if (p->m_steps[p->m_nNext]())
            ++p->m_nNext;
        if (s_p == p)
            p->m_bIn = false;
    }
    std::vector<std::function<bool()>> m_steps;
    size_t m_nNext = 0;
    UINT_PTR m_nTimer = 0;
    bool m_bIn = false;
    static inline Steps* s_p = nullptr;
};

void TypeKey(WORD vk, bool bUp = true)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(bUp ? 2 : 1, in, sizeof(INPUT));
}

// A frame that handles the fields' commands (the command-UI pass keeps them enabled).
class FieldFrame : public CDockTestFrame
{
public:
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID >= 0x8200 && nID < 0x8300 && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CDockTestFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
    // The drop-down list's selection messages that reached the frame.
    int m_nListSelChange = 0;
    int m_nListSelEndOK = 0;
    // The status prompts asked for, in order.
    std::vector<UINT> m_prompts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != 0 && message == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange)
            ++m_nListSelChange;
        if (message != 0 && message == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK)
            ++m_nListSelEndOK;
        if (message == 0x0362)   // WM_SETMESSAGESTRING: the status bar's prompt
            m_prompts.push_back(static_cast<UINT>(wParam));
        return CDockTestFrame::WindowProc(message, wParam, lParam);
    }
};

class TextFieldTest : public ::testing::Test
{
protected:
    FieldFrame m_frame;
    CExtToolControlBar m_bar;

    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, true));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Felder", 0xE801, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame.SetForegroundWindow();
    }
    void TearDown() override
    {
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        CExtToolControlBar::CancelAllTracking();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        PumpPending();
    }
    template <class T = CExtBarTextFieldButton>
    T* AddField(bool bCombo, UINT nCmd)
    {
        T* p = new T(bCombo, 100, &m_bar, nCmd, 0);
        EXPECT_TRUE(m_bar.InsertButtonObject(-1, p, true));
        m_frame.LayoutNow();
        return p;
    }
    CPoint TextCenter(CExtBarTextFieldButton* p) { return p->GetTextFieldRect(p->GetRect()).CenterPoint(); }
    // A real click at a point of the bar; returns once the bar has handled the release (the
    // field's editing loop runs inside it). A quit request met on the way stays queued.
    void ClickBar(CPoint pt)
    {
        CPoint ptScreen = pt;
        m_bar.ClientToScreen(&ptScreen);
        ASSERT_TRUE(telvtest::MoveMouse(ptScreen));
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, in, sizeof(INPUT));
        const DWORD dwStart = ::GetTickCount();
        for (bool bReleased = false; !bReleased && ::GetTickCount() - dwStart < 10000;) {
            MSG msg;
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
                continue;
            }
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            bReleased = msg.message == WM_LBUTTONUP && msg.hwnd == m_bar.GetSafeHwnd();
            if (!AfxPreTranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
    // The field's context menu opened at its text, "&Copy" chosen by its key once the menu
    // has opened; false when the menu did not come.
    bool CopyThroughContextMenu(CExtBarTextFieldButton* p)
    {
        Steps steps({
            [&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsAnimationFinished())
                    return false;
                TypeKey('C');
                return true;
            },
        });
        CPoint pt = TextCenter(p);
        m_bar.ClientToScreen(&pt);
        p->TrackContextMenu(pt);
        return telvtest::PumpUntil([&] { return steps.Done(); }, 5000);
    }
    static HWND Editor()
    {
        auto* p = CExtBarTextFieldButton::g_pCurrentEditor;
        return p != nullptr ? p->GetSafeHwnd() : nullptr;
    }
    static std::string EditorText()
    {
        char s[256] = {};
        ::GetWindowTextA(Editor(), s, sizeof(s));
        return s;
    }
};

// A command profile of the test frame for the test's duration.
struct FrameProfile
{
    const char* strName;
    bool bBound;
    FrameProfile(const char* strProfile, HWND hFrame)
        : strName(strProfile), bBound(g_CmdManager->EnsureProfileForWindow(strProfile, hFrame))
    {
    }
    ~FrameProfile() { g_CmdManager->DeleteProfile(strName, true); }
    // A new command of the profile with its menu text; null when it cannot be made.
    CExtCmdItem* Command(UINT nCmdID, const char* strMenuText)
    {
        CExtCmdItem* p = g_CmdManager->NewCommand(strName, nCmdID);
        if (p != nullptr)
            p->m_sMenuText = strMenuText;
        return p;
    }
    FrameProfile(const FrameProfile&) = delete;
    FrameProfile& operator=(const FrameProfile&) = delete;
};

CSize SampleSize(LPCTSTR strText)
{
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, g_PaintManagerHolder.GetCurrentPaintManager()->GetTextFont(0));
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText, -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

// A window beside the bar, in the frame's client area, that counts one kind of message it
// is given (the sign that input meant for another window reached it).
class TextFieldCountingWnd : public CWnd
{
public:
    explicit TextFieldCountingWnd(UINT nCountedMsg) : m_nCountedMsg(nCountedMsg) {}
    int m_nCount = 0;
    bool CreateBeside(CWnd* pClient, UINT nID)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 150, 110, 200), pClient, nID)
            != FALSE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nCountedMsg)
            ++m_nCount;
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    const UINT m_nCountedMsg;
};

} // namespace

namespace {
// A tool bar whose smallest button height the test chooses.
class MinHeightBar : public CExtToolControlBar
{
public:
    int m_nMinHeight = 22;
    CSize GetButtonDefaultSize() const override { return CSize(23, m_nMinHeight); }
};
} // namespace

// Laid out in a docked bar, the field is its width plus 2 + 2 and the sample text's height
// plus 2 + 2, raised to the bar's smallest button height.
TEST_F(TextFieldTest, FieldIsItsWidthAndTheSampleHeightPlusMarginsAtLeastTheBarsMinimum)
{
    const int nSample = SampleSize("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~").cy;
    MinHeightBar bar;
    ASSERT_TRUE(m_frame.AddBar(bar, "Hoehe", 0xE803, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    m_frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    auto* p = new CExtBarTextFieldButton(false, 100, &bar, kFieldCmd, 0);
    ASSERT_TRUE(bar.InsertButtonObject(-1, p, true));
    for (int nMin : {8, nSample + 4, nSample + 30}) {
        bar.m_nMinHeight = nMin;
        m_frame.RecalcLayout();
        m_frame.LayoutNow();
        EXPECT_EQ(CSize(104, std::max(nSample + 4, nMin)), p->GetRect().Size()) << "bar minimum " << nMin;
    }
    bar.DestroyWindow();
}

TEST_F(TextFieldTest, DropDownSizeFollowsTheItemsAndTheLimits)
{
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    const int nDropW = g_PaintManagerHolder.GetCurrentPaintManager()->GetDropDownButtonWidth(p);
    const int nFrame = ::GetSystemMetrics(SM_CXFRAME);
    // Without items: 150 x the height limit.
    EXPECT_EQ(CSize(150, 250), p->CalcDropDownSize());
    p->m_nDropDownWidth = 180;
    EXPECT_EQ(CSize(180, 250), p->CalcDropDownSize());
    // Measured from the items, more than fit in 250 pixels.
    p->m_nDropDownWidth = -1;
    int nWidest = 0;
    for (int i = 0; i < 40; ++i) {
        CString s;
        s.Format("Eintrag %d", i * 7);
        p->m_arrLbItems.push_back(s);
        nWidest = std::max(nWidest, static_cast<int>(SampleSize(s).cx) + 4);
    }
    EXPECT_EQ(CSize(nWidest + 2 * nFrame + nDropW + nFrame, 250), p->CalcDropDownSize());
    // An empty item counts as the sample text; two items fit. Each item is its text with the
    // list-item margins (2, 1) on every side, as its text is drawn inset by them.
    p->m_arrLbItems = {"", "i"};
    const CSize sample = SampleSize("AaWwPpQqRrWwZz");
    const CSize one = SampleSize("i");
    EXPECT_EQ(CSize(sample.cx + 4 + 2 * nFrame, sample.cy + 2 + one.cy + 2 + 2), p->CalcDropDownSize());
    // Width -2: the field and its drop-down button.
    p->m_nDropDownWidth = -2;
    EXPECT_EQ(100 + nDropW, p->CalcDropDownSize().cx);
}

namespace {
// A combo field with list-item margins the test chooses.
class MarginField : public CExtBarTextFieldButton
{
public:
    using CExtBarTextFieldButton::CExtBarTextFieldButton;
    CSize GetListItemMargins() const override { return CSize(6, 3); }
};
} // namespace

// The list the user sees once it opens (no site): each item measured by the popup as its text
// with a margin on every side (an empty item 10 x 10); the list is the widest item plus the
// vertical scroll bar wide, or the button's width for drop-down width -2, and the items'
// heights added up high (at least 10).
TEST_F(TextFieldTest, OpenListIsSizedFromItsMeasuredItems)
{
    MarginField* p = AddField<MarginField>(true, kComboCmd);
    const int nScroll = ::GetSystemMetrics(SM_CXVSCROLL);
    const CSize a = SampleSize("kurz"), b = SampleSize("ein viel l\xe4ngerer Eintrag");
    const int nItemsHigh = (a.cy + 6) + (b.cy + 6) + 10;
    struct Case
    {
        const char* strName;
        std::vector<CString> items;
        int nDropDownWidth;
        CSize expected;
    };
    const Case cases[] = {
        {"measured", {"kurz", "ein viel l\xe4ngerer Eintrag", ""}, -1, CSize(nScroll + b.cx + 12, nItemsHigh)},
        {"fixed width is not the list's", {"kurz", "ein viel l\xe4ngerer Eintrag", ""}, 300, CSize(nScroll + b.cx + 12, nItemsHigh)},
        {"button wide", {"kurz", "ein viel l\xe4ngerer Eintrag", ""}, -2, CSize(p->GetRect().Width(), nItemsHigh)},
        {"one empty item", {""}, -1, CSize(nScroll + 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        p->m_arrLbItems = c.items;
        p->m_nDropDownWidth = c.nDropDownWidth;
        CSize seen(-1, -1);
        Steps steps({
            [&] {
                auto* pList = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
                if (pList == nullptr || pList->GetListBox() == nullptr || !::IsWindowVisible(pList->GetSafeHwnd()))
                    return false;
                CRect rc;
                pList->GetListBox()->GetWindowRect(&rc);
                seen = rc.Size();
                TypeKey(VK_ESCAPE);
                return true;
            },
        });
        p->TrackDropDown(p->GetDropDownButtonRect(p->GetRect()).CenterPoint(), false, false);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
        EXPECT_EQ(c.expected, seen);
    }
}

namespace {
class RecordingLook : public CExtPaintManager
{
public:
    std::vector<std::pair<UINT, std::string>> records;
    std::vector<BYTE> flags;
    void PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data) override
    {
        records.push_back({data.m_nDrawTextFlags, static_cast<LPCTSTR>(data.m_sText)});
        flags.push_back(data.m_nFlags);
        CExtPaintManager::PaintToolbarTextField(dc, data);
    }
};
} // namespace

TEST_F(TextFieldTest, AHostedButtonControlShowsTheButtonsCheckState)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    CButton check;
    ASSERT_TRUE(check.Create("x", WS_CHILD | BS_3STATE, CRect(0, 0, 20, 20), &m_bar, 0x8250));
    p->SetCtrl(&check, true);
    // Checked or pressed: 1; indeterminate (0x100000) alone: 2; none: 0.
    const struct
    {
        UINT nStyle;
        int nCheck;
    } rows[] = {{TBBS_CHECKED, 1}, {0, 0}, {TBBS_PRESSED, 1}, {0x100000, 2}, {TBBS_CHECKED | 0x100000, 1}, {0, 0}};
    for (const auto& r : rows) {
        p->SetStyle(r.nStyle);
        p->UpdateCtrl();
        EXPECT_EQ(r.nCheck, check.GetCheck()) << std::hex << r.nStyle;
    }
    p->DetachCtrl();
    check.DestroyWindow();
}

TEST_F(TextFieldTest, PaintsThroughTheLooksTextFieldRecord)
{
    PaintManagerScope keep;
    auto* pLook = new RecordingLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->SetFieldText("Wert", false);
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_FALSE(pLook->records.empty());
    EXPECT_EQ(0x0820u, pLook->records.back().first);
    EXPECT_EQ("Wert", pLook->records.back().second);
    // combo and enabled, neither hover nor pushed
    EXPECT_EQ(0x01 | 0x08, pLook->flags.back());
}

TEST_F(TextFieldTest, AFieldTheMenuBarTracksIsPaintedHot)
{
    PaintManagerScope keep;
    auto* pLook = new RecordingLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    CExtMenuControlBar menuBar;
    ASSERT_TRUE(m_frame.AddBar(menuBar, "Menue", 0xE802, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    m_frame.DockControlBar(&menuBar, AFX_IDW_DOCKBAR_TOP);
    auto* p = new CExtBarTextFieldButton(false, 100, &menuBar, kFieldCmd, 0);
    ASSERT_TRUE(menuBar.InsertButtonObject(-1, p, true));
    m_frame.LayoutNow();
    int nIndex = -1;
    for (int i = 0; i < menuBar.GetButtonsCount(); ++i)
        if (menuBar.GetButton(i) == p)
            nIndex = i;
    ASSERT_GE(nIndex, 0);
    // Flag bit 1 of the record is the hover look; bit 3 enabled.
    const struct
    {
        const char* strCase;
        bool bTracked, bDisabled;
        BYTE nExpected;
    } rows[] = {
        {"tracked", true, false, 0x02 | 0x08},
        {"not tracked", false, false, 0x08},
        {"tracked but disabled", true, true, 0x00},
    };
    for (const auto& r : rows) {
        p->ModifyStyle(r.bDisabled ? TBBS_DISABLED : 0, r.bDisabled ? 0 : TBBS_DISABLED);
        menuBar.SetTrackingIndex(r.bTracked ? nIndex : -1);
        pLook->flags.clear();
        menuBar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_FALSE(pLook->flags.empty()) << r.strCase;
        EXPECT_EQ(r.nExpected, pLook->flags.back() & 0x0B) << r.strCase;
    }
    menuBar.SetTrackingIndex(-1);
    menuBar.DestroyWindow();
}

TEST_F(TextFieldTest, RefusedCharacterKeepsTextCaretAndSelectionEnterCommits)
{
    NoXField* p = AddField<NoXField>(false, kFieldCmd);
    p->SetFieldText("abc", false);
    std::string strAfterRefused;
    DWORD dwSelBefore = 0, dwSelAfter = 0;
    CObject* pOpenWhileEditing = nullptr;
    Steps steps({
        [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
        [&] {
            // The skinned looks see the field being edited as their open field.
            pOpenWhileEditing = CExtPaintManagerOffice2007_Impl::g_pOpenTextField;
            // Caret after "a": the selection is (1, 1).
            ::SendMessageA(Editor(), EM_SETSEL, 1, 1);
            dwSelBefore = static_cast<DWORD>(::SendMessageA(Editor(), EM_GETSEL, 0, 0));
            TypeKey('X');
            return true;
        },
        [&] {
            if ((::GetAsyncKeyState('X') & 0x8000) != 0)
                return false;
            strAfterRefused = EditorText();
            dwSelAfter = static_cast<DWORD>(::SendMessageA(Editor(), EM_GETSEL, 0, 0));
            TypeKey('Q');
            return true;
        },
        [&] {
            if (EditorText() != "aqbc")
                return false;
            TypeKey(VK_RETURN);
            return true;
        },
    });
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && Editor() == nullptr; }, 5000));
    EXPECT_EQ("abc", strAfterRefused);
    EXPECT_EQ(dwSelBefore, dwSelAfter);
    EXPECT_STREQ("aqbc", p->GetFieldText());
    EXPECT_EQ(nullptr, CExtBarTextFieldButton::g_pEditingButton);
    EXPECT_EQ(static_cast<CObject*>(p), pOpenWhileEditing);
    EXPECT_EQ(nullptr, CExtPaintManagerOffice2007_Impl::g_pOpenTextField);
}

TEST_F(TextFieldTest, DownUpAndF4CommitAndOpenTheListWithTheTextSelected)
{
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"eins", "zwei", "drei"};
    const struct
    {
        WORD vk;
        const char* strTyped;
        int nSel;
    } keys[] = {{VK_DOWN, "zwei", 1}, {VK_UP, "drei", 2}, {VK_F4, "eins", 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.strTyped);
        int nSelInList = -2;
        Steps steps({
            [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
            [&] {
                ::SetWindowTextA(Editor(), k.strTyped);
                TypeKey(k.vk);
                return true;
            },
            [&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                auto* pList = dynamic_cast<CExtPopupListBoxMenuWnd*>(pTop);
                if (pList == nullptr || pList->GetListBox() == nullptr)
                    return false;
                nSelInList = pList->GetListBox()->GetCurSel();
                TypeKey(VK_ESCAPE);
                return true;
            },
        });
        ClickBar(TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
        EXPECT_STREQ(k.strTyped, p->GetFieldText());
        EXPECT_EQ(k.nSel, nSelInList);
        EXPECT_FALSE(p->IsListOpen());
    }
}

// The drop-down list is made for the button's owner window: a key moving the selection and
// the choosing Enter reach the owner (here the frame), the bar is never the list's receiver.
TEST_F(TextFieldTest, TheListsMessagesGoToTheButtonsOwnerWindow)
{
    m_bar.SetOwner(&m_frame);
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"eins", "zwei", "drei"};
    HWND hReceiver = nullptr;
    int nSelChangeBefore = -1;
    Steps steps({
        [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
        [&] {
            TypeKey(VK_DOWN);
            return true;
        },
        [&] {
            auto* pList = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
            if (pList == nullptr || pList->GetListBox() == nullptr)
                return false;
            hReceiver = pList->GetCmdReceiverHWND();
            nSelChangeBefore = m_frame.m_nListSelChange;
            TypeKey(VK_DOWN);
            return true;
        },
        [&] {
            if (m_frame.m_nListSelChange <= nSelChangeBefore)
                return false;   // the key moved the selection once it reached the frame
            TypeKey(VK_RETURN);
            return true;
        },
    });
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
    EXPECT_EQ(m_frame.GetSafeHwnd(), hReceiver);
    EXPECT_NE(m_bar.GetSafeHwnd(), hReceiver);
    EXPECT_EQ(0, nSelChangeBefore);
    EXPECT_GE(m_frame.m_nListSelChange, 1);
    EXPECT_EQ(1, m_frame.m_nListSelEndOK);
    EXPECT_STREQ("eins", p->GetFieldText());
    EXPECT_FALSE(p->IsListOpen());
}

TEST_F(TextFieldTest, ClickElsewhereCancelsAndStillReachesItsWindow)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("alt", false);
    // A window beside the bar that counts its presses.
    TextFieldCountingWnd other(WM_LBUTTONDOWN);
    ASSERT_TRUE(other.CreateBeside(&m_frame.m_wndClient, 5));
    Steps steps({
        [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
        [&] {
            ::SetWindowTextA(Editor(), "neu");
            POINT pt = {50, 20};
            ::ClientToScreen(other.GetSafeHwnd(), &pt);
            ::SetCursorPos(pt.x, pt.y);
            INPUT in[3] = {};
            in[0].type = in[1].type = in[2].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_MOVE;
            in[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            in[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(3, in, sizeof(INPUT));
            return true;
        },
    });
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && Editor() == nullptr && other.m_nCount > 0; }, 5000));
    EXPECT_STREQ("alt", p->GetFieldText());
    EXPECT_EQ(nullptr, CExtPaintManagerOffice2007_Impl::g_pOpenTextField) << "a cancelled field is open no more";
    EXPECT_EQ(1, other.m_nCount);
    other.DestroyWindow();
}

TEST_F(TextFieldTest, LoopEndsAfterAQuitRequestAndWhenTheBarDroppedTheButton)
{
    // A quit request: the editor goes, the request stays for the application's loop.
    {
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        Steps steps({
            [&] { return Editor() != nullptr; },
            [&] { ::PostQuitMessage(3); return true; },
        });
        ClickBar(TextCenter(p));
        EXPECT_EQ(nullptr, Editor());
        MSG msg;
        ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
        EXPECT_EQ(3u, msg.wParam);
        m_bar.RemoveButton(0, true);
    }
    // The bar no longer holds the button at its place (a button was put in front of it; the
    // field and its editor live on), then a key for another window waits: the loop ends, the
    // editor goes and the key still reaches its window. A loop that kept looking at the
    // waiting key would never end: a watchdog closes the editor from another thread after
    // 10 s (a sent message is taken in while the loop peeks) and the test fails.
    {
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        TextFieldCountingWnd other(WM_KEYDOWN);
        ASSERT_TRUE(other.CreateBeside(&m_frame.m_wndClient, 6));
        HWND hOther = other.GetSafeHwnd();
        HWND hEditor = nullptr;
        Steps steps({
            [&] {
                hEditor = Editor();
                return hEditor != nullptr;
            },
            [&] {
                EXPECT_TRUE(m_bar.InsertButton(0, 0x8299, false));
                ::PostMessageA(hOther, WM_KEYDOWN, 'A', 1);
                return true;
            },
        });
        HANDLE hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::atomic<bool> bWatchdog{false};
        std::thread watchdog([&] {
            if (::WaitForSingleObject(hDone, 10000) == WAIT_TIMEOUT && hEditor != nullptr) {
                bWatchdog = true;
                ::SendMessageA(hEditor, WM_CLOSE, 0, 0);
            }
        });
        ClickBar(CPoint(TextCenter(p)));
        ::SetEvent(hDone);
        watchdog.join();
        ::CloseHandle(hDone);
        EXPECT_FALSE(bWatchdog) << "the editing loop did not end";
        EXPECT_FALSE(::IsWindow(hEditor));
        EXPECT_EQ(0, other.m_nCount);
        PumpPending();
        EXPECT_EQ(1, other.m_nCount);
        other.DestroyWindow();
        m_bar.RemoveButton(1, true);
        m_bar.RemoveButton(0, true);
    }
}

namespace {

// During a bar's drag: whether the drag was on, and the field's editor to be given a message
// then; the cancel that ends the drag follows.
bool s_bTextFieldDragSeen = false;
HWND s_hTextFieldDragEditor = nullptr;
HWND s_hTextFieldDragBar = nullptr;
void CALLBACK TextFieldDragTick(HWND, UINT, UINT_PTR nID, DWORD)
{
    ::KillTimer(nullptr, nID);
    s_bTextFieldDragSeen = CExtControlBar::GetDraggedControlBar() != nullptr;
    ::SendMessageA(s_hTextFieldDragEditor, WM_NULL, 0, 0);
    ::PostMessageA(s_hTextFieldDragBar, WM_CANCELMODE, 0, 0);
}

} // namespace

// A bar dragged while its field is being edited closes the editor: the editing loop ends once
// the drag is over, and the field keeps its text.
TEST_F(TextFieldTest, DraggingABarClosesTheEditor)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("alt", false);
    s_bTextFieldDragSeen = false;
    HWND hEditor = nullptr;
    Steps steps({
        [&] {
            hEditor = Editor();
            return hEditor != nullptr && ::GetFocus() == hEditor;
        },
        [&] {
            ::SetWindowTextA(hEditor, "neu");
            s_hTextFieldDragEditor = hEditor;
            s_hTextFieldDragBar = m_bar.GetSafeHwnd();
            ::SetTimer(nullptr, 0, 10, &TextFieldDragTick);
            CPoint pt;
            ::GetCursorPos(&pt);
            // No distance to wait for: the drag begins at once.
            m_bar.TrackDragLoop(pt, CPoint(0, 0), 0, 0);
            return true;
        },
    });
    HANDLE hDone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> bWatchdog{false};
    std::thread watchdog([&] {
        if (::WaitForSingleObject(hDone, 10000) == WAIT_TIMEOUT && hEditor != nullptr) {
            bWatchdog = true;
            ::SendMessageA(hEditor, WM_CLOSE, 0, 0);
        }
    });
    ClickBar(TextCenter(p));
    ::SetEvent(hDone);
    watchdog.join();
    ::CloseHandle(hDone);
    EXPECT_TRUE(s_bTextFieldDragSeen) << "the drag was on while the editor heard from it";
    EXPECT_FALSE(bWatchdog) << "the editing loop did not end";
    EXPECT_FALSE(::IsWindow(hEditor));
    EXPECT_EQ(nullptr, Editor());
    EXPECT_EQ(nullptr, CExtControlBar::GetDraggedControlBar());
    EXPECT_STREQ("alt", p->GetFieldText());
}

namespace {

// A look whose every change is animated in five steps.
class TextFieldAnimatedLook : public CExtPaintManager
{
public:
    CExtAnimationParameters m_params{5, 40};
    CExtAnimationParameters* GetAnimationParameters(int, CObject*, CExtAnimationClient*, LPARAM) override
    {
        return &m_params;
    }
};

// Captures the button's look twice, as a change of it would, so that a run has its frames.
void TextFieldPrimeAnimation(CExtBarTextFieldButton* p, CExtToolControlBar& bar)
{
    CClientDC dc(&bar);
    const CRect rc = p->GetRect();
    p->StartAnimation(dc, rc, false, 0);
    p->StartAnimation(dc, rc, false, 0);
}

} // namespace

// While its list is open the field takes no animation steps, although its captured looks
// would blend; with the list closed again they do.
TEST_F(TextFieldTest, TheOpenListKeepsTheFieldsLookStill)
{
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new TextFieldAnimatedLook);
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"eins", "zwei", "drei"};
    TextFieldPrimeAnimation(p, m_bar);
    ASSERT_TRUE(p->CExtBarButton::HasAnimationStepsLeft(0)) << "a primed button has steps to go";
    EXPECT_TRUE(p->HasAnimationStepsLeft(0)) << "closed list: the button's own answer";
    bool bBaseWhileOpen = false, bFieldWhileOpen = true;
    Steps steps({
        [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
        [&] {
            TypeKey(VK_DOWN);
            return true;
        },
        [&] {
            if (!p->IsListOpen() || dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu()) == nullptr)
                return false;
            TextFieldPrimeAnimation(p, m_bar);
            bBaseWhileOpen = p->CExtBarButton::HasAnimationStepsLeft(0);
            bFieldWhileOpen = p->HasAnimationStepsLeft(0);
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
    EXPECT_TRUE(bBaseWhileOpen) << "the looks would blend";
    EXPECT_FALSE(bFieldWhileOpen) << "the open list keeps the field still";
    EXPECT_FALSE(p->IsListOpen());
    TextFieldPrimeAnimation(p, m_bar);
    EXPECT_TRUE(p->HasAnimationStepsLeft(0)) << "closed again";
}

namespace {

// A look that blends the fields' changes in five steps and paints a field as one colour per
// state: white, blue when hot, red when pushed. A step lasts far longer than any test, so the
// steps come only from the timer messages the test sends.
class FieldBlendLook : public CExtPaintManager
{
public:
    static constexpr COLORREF kNormal = RGB(255, 255, 255);
    static constexpr COLORREF kHover = RGB(0, 0, 255);
    static constexpr COLORREF kPushed = RGB(255, 0, 0);
    CExtAnimationParameters m_params{5, 60000};
    CExtAnimationParameters* GetAnimationParameters(int, CObject* pObject, CExtAnimationClient*, LPARAM) override
    {
        if (dynamic_cast<CExtBarTextFieldButton*>(pObject) != nullptr)
            return &m_params;
        return &CExtAnimationParameters::g_NoAnimation;
    }
    void PaintToolbarTextField(CDC& dc, PAINTTOOLBARTEXTFIELDDATA& data) override
    {
        const COLORREF clr = (data.m_nFlags & 0x04) != 0 ? kPushed : (data.m_nFlags & 0x02) != 0 ? kHover : kNormal;
        dc.FillSolidRect(&data.m_rcField, clr);
    }
};

bool NearColour(COLORREF a, COLORREF b)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= 3 && std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= 3
           && std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= 3;
}

std::string Rgb(COLORREF c)
{
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// A point of the field's left margin: outside the text (where an editor could stand) and left
// of the cursor, which rests on the text or on the drop-down button.
CPoint FieldSamplePoint(CExtBarTextFieldButton* p)
{
    const CRect rc = p->GetRect();
    return CPoint(rc.left + 1, rc.CenterPoint().y);
}

// The field repainted through the bar and read back from the screen at its sample point.
COLORREF FieldOnScreen(CExtToolControlBar& bar, CExtBarTextFieldButton* p)
{
    CRect rc = p->GetRect();
    bar.RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const CPoint pt = FieldSamplePoint(p);
    const RECT rcPixel = {pt.x, pt.y, pt.x + 1, pt.y + 1};
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(bar.GetSafeHwnd(), rcPixel);
    return px.empty() ? COLORREF(-1) : px[0];
}

// The field's captured looks set to two colours of the test's own, painted onto the bar
// where the field is; the run then stands at its first step.
void FieldPrimeLooks(CExtBarTextFieldButton* p, CExtToolControlBar& bar, COLORREF clrBefore, COLORREF clrAfter)
{
    CClientDC dc(&bar);
    const CRect rc = p->GetRect();
    for (COLORREF clr : {clrBefore, clrAfter}) {
        dc.FillSolidRect(&rc, clr);
        p->StartAnimation(dc, rc, false, __EAPT_BY_HOVERED_STATE_TURNED_ON);
    }
}

} // namespace

// The mouse coming onto a field blends its plain look into its hot look: each step paints the
// next blend (a fifth more of the hot look), and once the run ends the field paints itself.
TEST_F(TextFieldTest, EnteringAFieldBlendsItsHotLookInStepByStep)
{
    PaintManagerScope scope;
    auto* pLook = new FieldBlendLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    m_bar.UpdateWindow();
    CRect rcClient;
    m_frame.m_wndClient.GetWindowRect(&rcClient);
    ASSERT_TRUE(telvtest::MoveMouse(CPoint(rcClient.left + 40, rcClient.bottom - 20)));
    PumpPending();
    ASSERT_FALSE(p->IsHover());
    EXPECT_TRUE(NearColour(FieldBlendLook::kNormal, FieldOnScreen(m_bar, p))) << Rgb(FieldOnScreen(m_bar, p));

    CPoint pt = TextCenter(p);
    m_bar.ClientToScreen(&pt);
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return p->IsHover(); }, 5000));
    const UINT nTimer = m_bar.GetClientTimerId(p);
    ASSERT_NE(0u, nTimer) << "entering the field starts a run";

    struct Frame { int nTicks; COLORREF clr; };
    const Frame frames[] = {
        {0, RGB(204, 204, 255)},
        {1, RGB(153, 153, 255)},
        {2, RGB(102, 102, 255)},
        {3, RGB(51, 51, 255)},
        {4, RGB(0, 0, 255)},
    };
    for (const Frame& f : frames) {
        if (f.nTicks > 0)
            m_bar.SendMessage(WM_TIMER, nTimer, 0);
        ASSERT_EQ(f.nTicks, p->GetAnimationStep());
        const COLORREF clr = FieldOnScreen(m_bar, p);
        EXPECT_TRUE(NearColour(f.clr, clr)) << "after " << f.nTicks << " ticks: " << Rgb(clr);
    }
    m_bar.SendMessage(WM_TIMER, nTimer, 0);
    EXPECT_EQ(0u, m_bar.GetClientTimerId(p)) << "the fifth tick ends the run";
    EXPECT_TRUE(p->IsHover());
    const COLORREF clrEnd = FieldOnScreen(m_bar, p);
    EXPECT_TRUE(NearColour(FieldBlendLook::kHover, clrEnd)) << Rgb(clrEnd);
}

// A field whose list is open shows its pushed look even with a blend under way; with the list
// closed the same looks blend. The looks are black before and white after, so the first step
// is a fifth of the way to white.
TEST_F(TextFieldTest, TheOpenListPaintsTheFieldItselfInsteadOfTheBlend)
{
    PaintManagerScope scope;
    auto* pLook = new FieldBlendLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"eins", "zwei", "drei"};
    m_bar.UpdateWindow();
    struct Row { const char* strName; bool bListOpen; COLORREF clr; };
    const Row rows[] = {
        {"list open", true, FieldBlendLook::kPushed},
        {"list closed", false, RGB(51, 51, 51)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        COLORREF clrSeen = COLORREF(-1);
        bool bBlendUnderWay = false;
        auto look = [&] {
            FieldPrimeLooks(p, m_bar, RGB(0, 0, 0), RGB(255, 255, 255));
            bBlendUnderWay = p->CExtBarButton::HasAnimationStepsLeft(__EAPT_BY_HOVERED_STATE_TURNED_ON);
            clrSeen = FieldOnScreen(m_bar, p);
        };
        if (r.bListOpen) {
            Steps steps({
                [&] {
                    if (!p->IsListOpen() || CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() == nullptr)
                        return false;
                    look();
                    TypeKey(VK_ESCAPE);
                    return true;
                },
            });
            ClickBar(p->GetDropDownButtonRect(p->GetRect()).CenterPoint());
            ASSERT_TRUE(telvtest::PumpUntil(
                [&] { return steps.Done() && Editor() == nullptr && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); },
                5000));
        } else {
            look();
        }
        EXPECT_TRUE(bBlendUnderWay) << "the captured looks would blend";
        EXPECT_TRUE(NearColour(r.clr, clrSeen)) << Rgb(clrSeen);
    }
}

TEST_F(TextFieldTest, ContextMenuTextsAndCopyLeaveTheClipboardClosed)
{
    // Without string resources of these commands: the English texts.
    EXPECT_STREQ("Cu&t", CExtBarTextFieldButton::ContextMenuText(ID_EDIT_CUT));
    EXPECT_STREQ("&Copy", CExtBarTextFieldButton::ContextMenuText(ID_EDIT_COPY));
    EXPECT_STREQ("&Paste", CExtBarTextFieldButton::ContextMenuText(ID_EDIT_PASTE));
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("Kopie", false);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    ASSERT_TRUE(CopyThroughContextMenu(p));
    EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, h);
    EXPECT_STREQ("Kopie", static_cast<const char*>(::GlobalLock(h)));
    ::GlobalUnlock(h);
    ::CloseClipboard();
}

namespace {

std::string TextFieldClipboardText()
{
    std::string s;
    if (!::OpenClipboard(nullptr))
        return "<closed>";
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        s = static_cast<const char*>(::GlobalLock(h));
        ::GlobalUnlock(h);
    }
    ::CloseClipboard();
    return s;
}

void TextFieldSetClipboard(const char* strText)
{
    if (!::OpenClipboard(nullptr))
        return;
    ::EmptyClipboard();
    const size_t n = std::strlen(strText) + 1;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(::GlobalLock(h), strText, n);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

// A clipboard that refuses every block it is given, remembering them.
std::vector<HANDLE> s_textFieldRefusedBlocks;
HANDLE WINAPI TextFieldRefusingSetClipboardData(UINT, HANDLE hData)
{
    s_textFieldRefusedBlocks.push_back(hData);
    return nullptr;
}

} // namespace

// The context menu of the editor, opened by Shift+F10 with "bc" of "abcdef" selected: Cut, Copy and Paste act on the selection and store the field's text.
TEST_F(TextFieldTest, ContextMenuCutCopyAndPasteWorkOnTheEditorsSelection)
{
    struct Row { WORD vkCommand; const char* strField; const char* strClipboard; };
    const Row rows[] = {
        {'T', "adef", "bc"},        // Cu&t
        {'C', "abcdef", "bc"},      // &Copy
        {'P', "aXYdef", "XY"},      // &Paste replaces the selection
    };
    for (const Row& r : rows) {
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        p->SetFieldText("abcdef", false);
        TextFieldSetClipboard("XY");
        bool bClosedAfter = false;
        Steps steps({
            [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
            [&] {
                // Shift+F10 asks the editor for its context menu.
                ::SendMessageA(Editor(), EM_SETSEL, 1, 3);
                INPUT in[4] = {};
                const WORD keys[4] = {VK_SHIFT, VK_F10, VK_F10, VK_SHIFT};
                for (int i = 0; i < 4; ++i) {
                    in[i].type = INPUT_KEYBOARD;
                    in[i].ki.wVk = keys[i];
                    in[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
                }
                ::SendInput(4, in, sizeof(INPUT));
                return true;
            },
            [&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsAnimationFinished())
                    return false;
                TypeKey(r.vkCommand);
                return true;
            },
            [&] {
                if (!CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty())
                    return false;
                bClosedAfter = ::GetOpenClipboardWindow() == nullptr;
                return true;
            },
            [&] {
                // Editing ends by Escape (sent again until the editor has taken one).
                if (Editor() == nullptr)
                    return true;
                TypeKey(VK_ESCAPE);
                return false;
            },
        });
        ClickBar(TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && Editor() == nullptr; }, 10000)) << r.vkCommand;
        EXPECT_TRUE(bClosedAfter) << r.vkCommand;
        EXPECT_STREQ(r.strField, p->GetFieldText()) << r.vkCommand;
        EXPECT_EQ(r.strClipboard, TextFieldClipboardText()) << r.vkCommand;
        m_bar.RemoveButton(0, true);
    }
}

// A clipboard that does not take the copied text: the clipboard is closed again for every
// other program and the refused block is freed.
TEST_F(TextFieldTest, ARefusedCopyClosesTheClipboardAndFreesTheBlock)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("Kopie", false);
    s_textFieldRefusedBlocks.clear();
    bool bClosedAfter = false;
    GlobalBlockLedger blocks;
    ASSERT_TRUE(blocks.Patched());
    {
        ImportSlotPatch patch("user32.dll", "SetClipboardData",
                              reinterpret_cast<void*>(&TextFieldRefusingSetClipboardData));
        ASSERT_TRUE(patch.Patched());
        ASSERT_TRUE(CopyThroughContextMenu(p));
        bClosedAfter = ::GetOpenClipboardWindow() == nullptr && ::OpenClipboard(nullptr) && ::CloseClipboard();
    }
    EXPECT_TRUE(bClosedAfter);
    ASSERT_EQ(1u, s_textFieldRefusedBlocks.size());
    const HANDLE hRefused = s_textFieldRefusedBlocks[0];
    EXPECT_GE(blocks.Freed(hRefused), 1) << "the refused block is freed";
    EXPECT_EQ(blocks.Allocated(hRefused), blocks.Freed(hRefused));
}

// Where the focus goes when editing ends: the bar's focus window when it has one, else the
// bar's parent; a cancel leaves it where it already lies inside that window.
TEST_F(TextFieldTest, EditingEndsWithTheFocusInTheBarsFocusWindowElseItsParent)
{
    enum Action { kEnter, kEscape, kFocusInside };
    struct Row { Action action; bool bFocusWindow; const char* strExpected; };
    const Row rows[] = {
        {kEnter, false, "parent"},
        {kEnter, true, "focus window"},
        {kEscape, true, "focus window"},
        {kFocusInside, true, "edit inside"},
        {kFocusInside, false, "parent"},
    };
    for (const Row& r : rows) {
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        p->SetFieldText("abc", false);
        CWnd box;
        ASSERT_TRUE(box.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 150, 210, 200),
                                 &m_frame.m_wndClient, 7));
        HWND hInside = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, box.GetSafeHwnd(),
                                         nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, hInside);
        m_bar.m_hWndFocusAfterEditing = r.bFocusWindow ? box.GetSafeHwnd() : nullptr;
        Steps steps({
            [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
            [&] {
                if (r.action == kEnter)
                    TypeKey(VK_RETURN);
                else if (r.action == kEscape)
                    TypeKey(VK_ESCAPE);
                else
                    ::SetFocus(hInside);
                return true;
            },
        });
        ClickBar(TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && Editor() == nullptr; }, 5000)) << r.strExpected;
        PumpPending();
        const HWND hFocus = ::GetFocus();
        const std::string strFocus = hFocus == ::GetParent(m_bar.GetSafeHwnd()) ? "parent"
                                     : hFocus == box.GetSafeHwnd()                ? "focus window"
                                     : hFocus == hInside                          ? "edit inside"
                                                                                  : "elsewhere";
        EXPECT_EQ(r.strExpected, strFocus) << r.action << " " << r.bFocusWindow;
        m_bar.m_hWndFocusAfterEditing = nullptr;
        box.DestroyWindow();
        m_bar.RemoveButton(0, true);
    }
}

// The room a field asks for beside its layout size, and whether it takes part in the layout.
TEST_F(TextFieldTest, ExtraSizeAndLayoutMembership)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    const CSize sizeLayout = p->GetLayoutSize();
    ASSERT_GT(sizeLayout.cx, 0);
    EXPECT_EQ(CSize(sizeLayout.cx, sizeLayout.cy + 2), p->QueryExtraSize());
    p->ModifyStyle(TBBS_HIDDEN);
    EXPECT_EQ(CSize(0, 0), p->QueryExtraSize());
    p->ModifyStyle(0, TBBS_HIDDEN);
    p->Show(false);
    EXPECT_EQ(CSize(0, 0), p->QueryExtraSize());
    p->Show(true);
    // Docked at the top it takes part; asked with true, never.
    EXPECT_TRUE(p->IsFieldInLayout(false));
    EXPECT_FALSE(p->IsFieldInLayout(true));
    // Docked at the left only a command that keeps its field vertically does.
    m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
    m_frame.LayoutNow();
    EXPECT_FALSE(p->IsFieldInLayout(false));
    p->SetCtrlVisibleVertically(true);
    EXPECT_TRUE(p->IsFieldInLayout(false));
}

TEST_F(TextFieldTest, LookShowsTheTextOnTheWindowColourAndTheComboItsDropButton)
{
    // The base look paints the text area in the system's window colour.
    PaintManagerScope keep;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW);
    auto isDark = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100; };
    struct Row { bool bCombo; const char* strText; const char* strFile; };
    const Row rows[] = {
        {false, "Hallo", "popups-text-field.bmp"},
        {false, "", "popups-text-field-empty.bmp"},
        {true, "Wert", "popups-text-field-combo.bmp"},
    };
    UINT nCmd = kFieldCmd;
    for (const Row& r : rows) {
        CExtBarTextFieldButton* p = AddField(r.bCombo, r.bCombo ? kComboCmd : nCmd++);
        p->SetFieldText(r.strText, false);
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpPending();
        const CRect rcField = p->GetRect();
        const CRect rcText = p->GetTextFieldRect(rcField);
        ASSERT_FALSE(rcText.IsRectEmpty());
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(m_bar.GetSafeHwnd(), rcField);
        ASSERT_EQ(static_cast<size_t>(rcField.Width()) * static_cast<size_t>(rcField.Height()), px.size());
        telvtest::WriteBmpFile(px, rcField.Width(), rcField.Height(), telvtest::BesideTestProgram(r.strFile));
        auto at = [&](int x, int y) {
            return px[static_cast<size_t>(y - rcField.top) * static_cast<size_t>(rcField.Width())
                      + static_cast<size_t>(x - rcField.left)];
        };
        int nDarkText = 0, nOther = 0;
        for (int y = rcText.top + 1; y < rcText.bottom - 1; ++y)
            for (int x = rcText.left + 1; x < rcText.right - 1; ++x) {
                const COLORREF c = at(x, y);
                nDarkText += isDark(c) ? 1 : 0;
                nOther += c != clrWindow && !isDark(c) ? 1 : 0;
            }
        if (r.strText[0] != 0) {
            EXPECT_GT(nDarkText, 10) << r.strFile;
        }
        else
            EXPECT_EQ(0, nDarkText + nOther) << r.strFile;   // nothing but the window colour
        // The combo's drop button right of the text: an arrow drawn dark on it.
        if (!r.bCombo)
            continue;
        int nDarkButton = 0;
        for (int y = rcField.top + 2; y < rcField.bottom - 2; ++y)
            for (int x = rcText.right + 1; x < rcField.right - 2; ++x)
                nDarkButton += isDark(at(x, y)) ? 1 : 0;
        EXPECT_GT(nDarkButton, 3) << r.strFile;
    }
}

TEST_F(TextFieldTest, ContextMenuTakesTheTextsOfTheBarsCommandProfile)
{
    const char* kProfile = "PopupsFelder";
    FrameProfile profile(kProfile, m_frame.GetSafeHwnd());
    ASSERT_TRUE(profile.bBound);
    ASSERT_NE(nullptr, profile.Command(ID_EDIT_COPY, "&Kopieren"));
    ASSERT_EQ(nullptr, g_CmdManager->FindCommand(kProfile, ID_EDIT_CUT));
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("Text", false);
    std::vector<std::string> texts;
    Steps steps({
        [&] {
            CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
            if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsAnimationFinished())
                return false;
            for (int i = 0; i < pTop->ItemGetCount(); ++i)
                texts.push_back(static_cast<LPCTSTR>(pTop->ItemGetText(i)));
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    CPoint pt = TextCenter(p);
    m_bar.ClientToScreen(&pt);
    p->TrackContextMenu(pt);
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done(); }, 5000));
    // The profile's own text; the missing commands made there with the plain texts.
    const std::vector<std::string> expected = {"Cu&t", "&Kopieren", "&Paste"};
    EXPECT_EQ(expected, texts);
    CExtCmdItem* pCut = g_CmdManager->FindCommand(kProfile, ID_EDIT_CUT);
    ASSERT_NE(nullptr, pCut);
    EXPECT_STREQ("Cu&t", pCut->m_sMenuText);
}

TEST_F(TextFieldTest, TypedKeyTipEndsTheKeyTipModeAndStartsEditing)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("abc", false);
    m_bar.ShowKeyTipsFlag(true);
    bool bEditorSeen = false, bTipsShownWhileEditing = true;
    std::string strSelected;
    Steps steps({
        [&] {
            if (Editor() == nullptr)
                return false;
            bEditorSeen = true;
            bTipsShownWhileEditing = m_bar.AreKeyTipsShown();
            DWORD s = 0, e = 0;
            ::SendMessageA(Editor(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
            strSelected = EditorText().substr(s, e - s);
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    bool bContinue = true;
    EXPECT_TRUE(p->KeyTipInvokeAction(bContinue));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done(); }, 5000));
    EXPECT_FALSE(bContinue);   // no menu follows
    EXPECT_TRUE(bEditorSeen);
    EXPECT_FALSE(bTipsShownWhileEditing);
    EXPECT_EQ("abc", strSelected);   // the whole text, selected
    EXPECT_EQ(nullptr, Editor());
}

TEST_F(TextFieldTest, OverflowMenuGetsTheComboAsItsListAndThePlainFieldAsItsCommand)
{
    FrameProfile profile("PopupsUeberlauf", m_frame.GetSafeHwnd());
    ASSERT_TRUE(profile.bBound);
    ASSERT_NE(nullptr, profile.Command(kComboCmd, "&Schrift"));
    ASSERT_NE(nullptr, profile.Command(kFieldCmd, "&Suchen"));
    CExtBarTextFieldButton* pComboField = AddField(true, kComboCmd);
    CExtBarTextFieldButton* pPlainField = AddField(false, kFieldCmd);
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(m_frame.GetSafeHwnd()));
    ASSERT_TRUE(pComboField->PutToPopupMenu(pMenu));
    ASSERT_TRUE(pPlainField->PutToPopupMenu(pMenu));
    ASSERT_EQ(2, pMenu->ItemGetCount());
    EXPECT_STREQ("&Schrift", pMenu->ItemGetText(0));
    EXPECT_NE(nullptr, dynamic_cast<CExtPopupListBoxMenuWnd*>(pMenu->ItemGetPopup(0)));
    EXPECT_EQ(nullptr, pMenu->ItemGetPopup(1));
    EXPECT_EQ(kFieldCmd, pMenu->ItemGetCmdID(1));
    delete pMenu;
}

namespace {

// A node that records the position and receiver its menu-item hooks were told.
class TextFieldHookNode : public CExtCustomizeCmdTreeNode
{
public:
    using CExtCustomizeCmdTreeNode::CExtCustomizeCmdTreeNode;
    bool OnPopupMenuItemInit(CExtPopupMenuWnd*, int, HWND hWndCmdRecv, int nNodePos) override
    {
        m_nInitPos = nNodePos;
        m_hRecv = hWndCmdRecv;
        return false;
    }
    int m_nInitPos = -100;
    HWND m_hRecv = nullptr;
};

} // namespace

// Fields with a node: the overflow item, a list item for the combo and a command for the
// plain field, is set up by the menu from the node for the bar: bound to it, its menu
// text, its position in its parent.
TEST_F(TextFieldTest, OverflowItemsAreSetUpFromTheFieldsNodesForTheBar)
{
    FrameProfile profile("PopupsUeberlaufKnoten", m_frame.GetSafeHwnd());
    ASSERT_TRUE(profile.bBound);
    ASSERT_NE(nullptr, profile.Command(kComboCmd, "&Schrift"));
    ASSERT_NE(nullptr, profile.Command(kFieldCmd, "&Suchen"));
    CExtBarTextFieldButton* pComboField = AddField(true, kComboCmd);
    CExtBarTextFieldButton* pPlainField = AddField(false, kFieldCmd);
    CExtCustomizeCmdTreeNode tree;
    auto* pComboNode = new TextFieldHookNode(kComboCmd, kComboCmd);
    auto* pPlainNode = new TextFieldHookNode(kFieldCmd, kFieldCmd);
    tree.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(0x8203, 0x8203));
    tree.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(0x8204, 0x8204));
    tree.InsertNode(nullptr, pPlainNode);
    tree.InsertNode(nullptr, pComboNode);
    pComboNode->SetTextInMenu("Schrift vom &Knoten");
    pPlainNode->SetTextInMenu("Suchen vom K&noten");
    struct Case
    {
        CExtBarTextFieldButton* pField;
        TextFieldHookNode* pNode;
        bool bPopup;
        const char* strText;
        int nNodePos;
    };
    const Case cases[] = {
        {pComboField, pComboNode, true, "Schrift vom &Knoten", 3},
        {pPlainField, pPlainNode, false, "Suchen vom K&noten", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        c.pField->SetBasicCmdNode(c.pNode);
        c.pField->SetCustomizedCmdNode(c.pNode);
        auto* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(m_frame.GetSafeHwnd()));
        EXPECT_TRUE(c.pField->PutToPopupMenu(pMenu));
        if (pMenu->ItemGetCount() == 1) {
            const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(0);
            EXPECT_EQ(c.bPopup, item.IsPopup());
            EXPECT_EQ(c.pNode, item.m_pCmdNode);
            EXPECT_STREQ(c.strText, item.m_sText);
        } else {
            ADD_FAILURE() << pMenu->ItemGetCount() << " items";
        }
        EXPECT_EQ(c.nNodePos, c.pNode->m_nInitPos);
        EXPECT_EQ(m_bar.GetSafeHwnd(), c.pNode->m_hRecv);
        delete pMenu;
        c.pField->SetBasicCmdNode(nullptr);
        c.pField->SetCustomizedCmdNode(nullptr);
    }
}

namespace {

// A customize site that answers the field's questions and records what it was told.
class FieldAnsweringSite : public CExtCustomizeSite
{
public:
    std::vector<std::string> calls;
    bool OnTextFieldVerify(LPARAM, CExtCustomizeCmdTreeNode*, LPCTSTR strCurrent, LPCTSTR strNew) override
    {
        calls.push_back(std::string("verify ") + strCurrent + ">" + strNew);
        return std::string(strNew).find('q') == std::string::npos;
    }
    void OnTextFieldChanged(LPARAM nReserved, CExtCustomizeCmdTreeNode* pNode, CString& strFieldText,
                            LPCTSTR strNew) override
    {
        calls.push_back(std::string("changed ") + strNew);
        CExtCustomizeSite::OnTextFieldChanged(nReserved, pNode, strFieldText, strNew);
    }
    void GetListBoxSize(SIZE& size, LPARAM, CExtCustomizeCmdTreeNode*) override { size = SIZE{123, 77}; }
    bool OnListBoxInitContent(LPARAM, CExtCustomizeCmdTreeNode*, CWnd& wndListBox) override
    {
        for (const char* s : {"vom Ort 1", "vom Ort 2"})
            ::SendMessageA(wndListBox.GetSafeHwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
        return true;
    }
    bool OnListBoxCreate(LPARAM, CExtCustomizeCmdTreeNode*, DWORD* pdwListStyle) override
    {
        *pdwListStyle |= LBS_SORT;
        return true;
    }
    void GetListBoxItemMargins(SIZE& size, LPARAM, CExtCustomizeCmdTreeNode*) override { size = SIZE{5, 3}; }
};

} // namespace

TEST_F(TextFieldTest, CustomizeSiteIsAskedFirstForTextWidthAndList)
{
    FieldAnsweringSite site;
    CExtCustomizeCmdTreeNode node(kComboCmd, kComboCmd, nullptr, 0x4000);
    node.SetSizingValue(1, 140);
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"eigener Eintrag"};
    m_bar.SetCustomizeSite(&site);
    p->SetCustomizedCmdNode(&node);
    // The width is the node's, and a new width goes into the node.
    EXPECT_EQ(140, p->GetFieldWidth());
    p->SetFieldWidth(90);
    EXPECT_EQ(90, node.GetSizingValue(1));
    // The site checks and stores the text.
    struct TextRow { const char* strText; bool bAccepted; const char* strAfter; };
    const TextRow texts[] = {{"gut", true, "gut"}, {"quer", false, "gut"}};
    for (const TextRow& r : texts) {
        site.calls.clear();
        EXPECT_EQ(r.bAccepted, p->SetFieldText(r.strText, true)) << r.strText;
        EXPECT_STREQ(r.strAfter, p->GetFieldText()) << r.strText;
        // Asked with the text so far (empty at first) and the new one.
        std::vector<std::string> expected = {std::string("verify ") + (r.bAccepted ? "" : "gut") + ">" + r.strText};
        if (r.bAccepted)
            expected.push_back(std::string("changed ") + r.strText);
        EXPECT_EQ(expected, site.calls) << r.strText;
    }
    // The site's list size, item margins, list style and content.
    EXPECT_EQ(CSize(123, 77), p->CalcDropDownSize());
    EXPECT_EQ(CSize(5, 3), p->GetListItemMargins());
    std::vector<std::string> items;
    DWORD dwStyle = 0;
    Steps steps({
        [&] {
            auto* pList = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
            if (pList == nullptr || pList->GetListBox() == nullptr)
                return false;
            CExtPopupInplaceListBox* pBox = pList->GetListBox();
            dwStyle = pBox->GetStyle();
            for (int i = 0; i < pBox->GetCount(); ++i) {
                CString s;
                pBox->GetText(i, s);
                items.push_back(static_cast<LPCTSTR>(s));
            }
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    p->TrackDropDown(p->GetDropDownButtonRect(p->GetRect()).CenterPoint(), false, false);
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
    EXPECT_EQ((std::vector<std::string>{"vom Ort 1", "vom Ort 2"}), items);
    EXPECT_NE(0u, dwStyle & LBS_SORT);
    p->SetCustomizedCmdNode(nullptr);
    m_bar.SetCustomizeSite(nullptr);
}

namespace {
// A site that brings a field's text up to date when it is asked for, when told to.
class TextUpdatingSite : public CExtCustomizeSite
{
public:
    const char* m_strUpdate = nullptr;
    void OnTextFieldInit(LPARAM, CExtCustomizeCmdTreeNode*, CString& strFieldText) override
    {
        if (m_strUpdate != nullptr)
            strFieldText = m_strUpdate;
    }
};
} // namespace

// Asking for the field's text lets the site update it and leaves the text in the command node
// (its fifth text); without a site the node is not touched.
TEST_F(TextFieldTest, FieldTextAskedForWithASiteIsCopiedIntoTheCommandNode)
{
    struct Case
    {
        const char* strName;
        bool bSite;
        const char* strSiteUpdate;  // null: the site leaves the text
        const char* strText;        // the field's text
        const char* strNodeText;    // expected fifth text of the node afterwards
    };
    const Case cases[] = {
        {"site updates", true, "vom Ort", "vom Ort", "vom Ort"},
        {"site leaves it", true, nullptr, "eigen", "eigen"},
        {"site empties it", true, "", "", ""},
        {"no site", false, nullptr, "eigen", "vorher"},
    };
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextUpdatingSite site;
        site.m_strUpdate = c.strSiteUpdate;
        CExtCustomizeCmdTreeNode node(kFieldCmd, kFieldCmd);
        node.SetText5("vorher");
        p->SetCustomizedCmdNode(&node);
        p->SetFieldText("eigen", false);   // no site yet: the button keeps it
        m_bar.SetCustomizeSite(c.bSite ? &site : nullptr);
        EXPECT_STREQ(c.strText, p->GetFieldText());
        EXPECT_STREQ(c.strNodeText, node.GetText5());
        m_bar.SetCustomizeSite(nullptr);
        p->SetCustomizedCmdNode(nullptr);
    }
}

TEST_F(TextFieldTest, ResizableFieldsEdgesAreResizeHitsInCustomizeMode)
{
    CExtCustomizeSite site;
    CExtCustomizeCmdTreeNode node(kFieldCmd, kFieldCmd);
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    m_bar.SetCustomizeSite(&site);
    p->SetCustomizedCmdNode(&node);
    const CRect rc = p->GetRect();
    const int nMinExpected = 2 * ::GetSystemMetrics(SM_CXHTHUMB);
    struct Row { DWORD dwNodeFlags; CPoint pt; int nSide; };
    const Row rows[] = {
        {0x4000, CPoint(rc.left, rc.CenterPoint().y), -1},
        {0x4000, CPoint(rc.left + 2, rc.CenterPoint().y), -1},
        {0x4000, CPoint(rc.left + 3, rc.CenterPoint().y), 0},
        {0x4000, rc.CenterPoint(), 0},
        {0x4000, CPoint(rc.right - 3, rc.CenterPoint().y), 1},
        {0x4000, CPoint(rc.right - 4, rc.CenterPoint().y), 0},
        {0x4000, CPoint(rc.right, rc.CenterPoint().y), 0},   // outside the button
        {0, CPoint(rc.left, rc.CenterPoint().y), 0},          // not a resizable field
    };
    for (const Row& r : rows) {
        node.ModifyFlags(r.dwNodeFlags, 0x4000 & ~r.dwNodeFlags);
        int nMin = -5, nMax = -5;
        EXPECT_EQ(r.nSide, p->CustomizeResizeHitTest(r.pt, nMin, nMax)) << r.pt.x - rc.left << " " << r.dwNodeFlags;
        EXPECT_EQ(r.nSide != 0, p->IsCustomizeResizeHit(r.pt)) << r.pt.x - rc.left;
        if (r.nSide != 0) {
            EXPECT_EQ(nMinExpected, nMin);
            EXPECT_EQ(32767, nMax);
        }
    }
    p->SetCustomizedCmdNode(nullptr);
    m_bar.SetCustomizeSite(nullptr);
}

// The site's default for an accepted field text: the text goes into the given string (empty
// for null) and an open popup menu, the one that shows the field, closes; without a menu
// only the text changes.
TEST_F(TextFieldTest, SitesDefaultStoresTheTextAndClosesTheOpenMenu)
{
    struct Case
    {
        bool bMenuOpen;
        const char* strNew;
        const char* strExpected;
    };
    const Case cases[] = {{true, "Neuer Text", "Neuer Text"}, {false, "Nur Text", "Nur Text"}, {true, nullptr, ""}};
    CExtCustomizeSite site;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strExpected);
        HWND hMenu = nullptr;
        if (c.bMenuOpen) {
            auto* pMenu = new CExtPopupMenuWnd;
            ASSERT_TRUE(pMenu->CreatePopupMenu(m_frame.GetSafeHwnd()));
            ASSERT_TRUE(pMenu->ItemInsertSpecial(kFieldCmd, -1, "Eintrag", nullptr));
            ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 200));
            hMenu = pMenu->GetSafeHwnd();
            ASSERT_TRUE(::IsWindowVisible(hMenu));
        }
        CString strField = "alt";
        site.OnTextFieldChanged(0, nullptr, strField, c.strNew);
        EXPECT_STREQ(c.strExpected, strField);
        if (c.bMenuOpen) {
            EXPECT_TRUE(telvtest::PumpUntil([&] { return !IsPopupMenuActive() && !::IsWindowVisible(hMenu); }, 5000))
                << "the open menu closes";
        } else {
            EXPECT_FALSE(IsPopupMenuActive());
        }
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        PumpPending();
    }
}

// Where the editor lives: a field of a ribbon whose quick access toolbar stands above it and
// that lies at or above the top of the ribbon's parent (the frame's caption) edits in a
// popup window over the field, owned by that parent, with id 0; every other field edits in
// a child of its bar with the command id. A right-to-left ribbon's popup editor is mirrored.
TEST_F(TextFieldTest, QuickAccessFieldInTheCaptionEditsInAPopupOwnedByTheRibbonsParent)
{
    struct Case
    {
        const char* strName;
        bool bQuickAccessAbove;
        int nFieldTop;  // the text rectangle's top in the ribbon's parent's client area
        bool bRtl;
        bool bPopup;
    };
    const Case cases[] = {
        {"above, in the caption", true, -28, false, true},
        {"above, field top exactly at the client top", true, 0, false, true},
        {"above, field one pixel into the client area", true, 1, false, false},
        {"above, in the client area", true, 42, false, false},
        {"below, in the caption", false, -28, false, false},
        {"above, in the caption, right to left", true, -28, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonBar ribbon;
        ASSERT_TRUE(ribbon.Create("Band", &m_frame, 0xE810, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        if (c.bRtl)
            ribbon.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        ribbon.SetQuickAccessAbove(c.bQuickAccessAbove, false);
        auto* pField = new CExtBarTextFieldButton(false, 100, &ribbon, kFieldCmd, 0);
        ASSERT_TRUE(ribbon.InsertButtonObject(-1, pField, false));
        pField->SetCtrlVisibleVertically(true);
        // The ribbon is moved so that the text rectangle's top (2 below the button's) lands
        // where the case wants it; the button is placed after the bar's own layout ran.
        ribbon.SetWindowPos(nullptr, 0, 0, 400, 60, SWP_NOZORDER | SWP_NOACTIVATE);
        POINT ptAtZero = {12, 2};
        ribbon.ClientToScreen(&ptAtZero);
        m_frame.ScreenToClient(&ptAtZero);
        ribbon.SetWindowPos(nullptr, 0, c.nFieldTop - ptAtZero.y, 400, 60, SWP_NOZORDER | SWP_NOACTIVATE);
        pField->SetRect(CRect(10, 0, 114, 22));  // text rectangle: 12,2 .. 112,20
        pField->Show(true);
        const CRect rcText = pField->GetTextFieldRect(pField->GetRect());
        ASSERT_EQ(2, rcText.top);
        CRect rcTextScreen = rcText;
        ribbon.ClientToScreen(&rcTextScreen);
        POINT ptTop = {rcTextScreen.left, rcTextScreen.top};
        m_frame.ScreenToClient(&ptTop);
        ASSERT_EQ(c.nFieldTop, ptTop.y);
        HWND hEdit = nullptr;
        DWORD dwStyle = 0, dwExStyle = 0;
        HWND hParent = nullptr, hOwner = nullptr;
        int nID = -1;
        CRect rcEditScreen;
        Steps steps({[&] {
                         hEdit = Editor();
                         if (hEdit == nullptr)
                             return false;
                         dwStyle = static_cast<DWORD>(::GetWindowLongA(hEdit, GWL_STYLE));
                         dwExStyle = static_cast<DWORD>(::GetWindowLongA(hEdit, GWL_EXSTYLE));
                         hParent = ::GetAncestor(hEdit, GA_PARENT);
                         hOwner = ::GetWindow(hEdit, GW_OWNER);
                         nID = ::GetDlgCtrlID(hEdit);
                         ::GetWindowRect(hEdit, &rcEditScreen);
                         return true;
                     },
                     [&] {
                         ::PostMessageA(hEdit, CExtBarTextFieldButton::CInPlaceEditWnd::WM_CLOSE_EDITOR, 0, 0);
                         return true;
                     }});
        pField->StartEditing();
        ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && Editor() == nullptr; }, 5000));
        ASSERT_NE(nullptr, hEdit);
        if (c.bPopup) {
            EXPECT_NE(0u, dwStyle & WS_POPUP);
            EXPECT_EQ(0u, dwStyle & WS_CHILD);
            EXPECT_EQ(m_frame.GetSafeHwnd(), hOwner);
            EXPECT_EQ(0, nID);
            if (!c.bRtl) {
                EXPECT_EQ(rcTextScreen, rcEditScreen);
            }
        } else {
            EXPECT_NE(0u, dwStyle & WS_CHILD);
            EXPECT_EQ(ribbon.GetSafeHwnd(), hParent);
            EXPECT_EQ(static_cast<int>(kFieldCmd), nID);
        }
        EXPECT_EQ(c.bRtl, (dwExStyle & WS_EX_LAYOUTRTL) != 0);
        ribbon.DestroyWindow();
        PumpPending();
    }
}

// ---- the field's options, the list's preview and colours, the editor's keys and the cursor --------

namespace {

// A modifier, a key and both releases in one input call (a modifier sent alone may never show
// in the key state).
void TypeChord(WORD vkModifier, WORD vk)
{
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = vkModifier;
    in[1].ki.wVk = vk;
    in[2].ki.wVk = vk;
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = vkModifier;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(4, in, sizeof(INPUT));
}

// Counts the edit windows made as children of one window.
class EditorsMade
{
public:
    explicit EditorsMade(HWND hParent) : m_hParent(hParent)
    {
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_CBT, &Proc, nullptr, ::GetCurrentThreadId());
    }
    ~EditorsMade()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_p = nullptr;
    }
    EditorsMade(const EditorsMade&) = delete;
    EditorsMade& operator=(const EditorsMade&) = delete;
    int Count() const { return m_nCount; }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_CREATEWND && s_p != nullptr) {
            const CBT_CREATEWNDA* p = reinterpret_cast<const CBT_CREATEWNDA*>(lParam);
            const bool bNamed = HIWORD(reinterpret_cast<UINT_PTR>(p->lpcs->lpszClass)) != 0;
            if (bNamed && p->lpcs->hwndParent == s_p->m_hParent && _stricmp(p->lpcs->lpszClass, "EDIT") == 0)
                ++s_p->m_nCount;
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HWND m_hParent;
    HHOOK m_hHook = nullptr;
    int m_nCount = 0;
    static inline EditorsMade* s_p = nullptr;
};

CExtPopupListBoxMenuWnd* OpenList()
{
    auto* p = dynamic_cast<CExtPopupListBoxMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
    if (p == nullptr || p->GetListBox() == nullptr || !p->IsAnimationFinished())
        return nullptr;
    return p;
}

} // namespace

// Option bit 0 makes a combo list-only (any click opens the list, no editor ever); bit 1
// starts editing when the list closes, unless bit 0 is set too.
TEST_F(TextFieldTest, OptionsMakeTheFieldListOnlyOrEditAfterTheList)
{
    struct Row { const char* strName; BYTE nOptions; bool bOnDropButton; bool bList; int nEditors; };
    const Row rows[] = {
        {"plain, text clicked", 0, false, false, 1},
        {"plain, drop button clicked", 0, true, true, 0},
        {"list only, text clicked", 1, false, true, 0},
        {"edit after the list", 2, true, true, 1},
        {"both bits", 3, false, true, 0},
    };
    for (const Row& r : rows) {
        CExtBarTextFieldButton* p = AddField(true, kComboCmd);
        p->m_arrLbItems = {"eins", "zwei"};
        p->m_nTextFieldOptions = r.nOptions;
        bool bListSeen = false;
        int nEditorsWhileList = -1;
        EditorsMade made(m_bar.GetSafeHwnd());
        std::vector<std::function<bool()>> steps;
        steps.push_back([&] {
            if (OpenList() != nullptr) {
                bListSeen = true;
                nEditorsWhileList = made.Count();
                TypeKey(VK_ESCAPE);
                return true;
            }
            if (Editor() != nullptr && ::GetFocus() == Editor()) {
                TypeKey(VK_ESCAPE);
                return true;
            }
            return false;
        });
        if (r.bList && r.nEditors > 0)
            steps.push_back([&] {
                if (Editor() == nullptr || ::GetFocus() != Editor())
                    return false;
                TypeKey(VK_ESCAPE);
                return true;
            });
        Steps play(steps);
        const CRect rcButton = p->GetRect();
        ClickBar(r.bOnDropButton ? p->GetDropDownButtonRect(rcButton).CenterPoint() : TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && Editor() == nullptr
                                                     && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000))
            << r.strName;
        EXPECT_EQ(r.bList, bListSeen) << r.strName;
        if (r.bList) {
            EXPECT_EQ(0, nEditorsWhileList) << r.strName;
        }
        EXPECT_EQ(r.nEditors, made.Count()) << r.strName;
        EXPECT_FALSE(p->IsListOpen()) << r.strName;
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}

// While the list is open the field shows the item the keys move to; Escape shows the stored
// text again, Enter stores the item.
TEST_F(TextFieldTest, TheOpenListPreviewsItsItemAndEscapeShowsTheStoredTextAgain)
{
    PaintManagerScope keep;
    auto* pLook = new RecordingLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    struct Row { WORD vkEnd; const char* strStored; };
    const Row rows[] = {{VK_ESCAPE, "vier"}, {VK_RETURN, "zwei"}};
    for (const Row& r : rows) {
        CExtBarTextFieldButton* p = AddField(true, kComboCmd);
        p->m_arrLbItems = {"eins", "zwei", "drei"};
        p->SetFieldText("vier", false);
        std::string strPreview, strAfter;
        Steps play({
            [&] {
                if (OpenList() == nullptr)
                    return false;
                TypeKey(VK_DOWN);
                return true;
            },
            [&] {
                if (OpenList() == nullptr || OpenList()->GetListBox()->GetCurSel() != 0)
                    return false;
                TypeKey(VK_DOWN);
                return true;
            },
            [&] {
                // The field repaints with the item the list moved to.
                if (OpenList() == nullptr || OpenList()->GetListBox()->GetCurSel() != 1 || pLook->records.empty()
                    || pLook->records.back().second != "zwei")
                    return false;
                strPreview = pLook->records.back().second;
                TypeKey(r.vkEnd);
                return true;
            },
        });
        pLook->records.clear();
        ClickBar(p->GetDropDownButtonRect(p->GetRect()).CenterPoint());
        ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000))
            << r.strStored;
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_FALSE(pLook->records.empty());
        EXPECT_EQ("zwei", strPreview) << r.strStored;
        EXPECT_EQ(r.strStored, pLook->records.back().second) << r.strStored;
        EXPECT_STREQ(r.strStored, p->GetFieldText()) << r.strStored;
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}

namespace {

// Colours no theme uses.
constexpr COLORREF kItemBack = RGB(250, 10, 20);
constexpr COLORREF kItemText = RGB(10, 20, 250);

// A combo whose list gives item 0 a red background and item 1 a blue text.
class ColouredItemsField : public CExtBarTextFieldButton
{
public:
    using CExtBarTextFieldButton::CExtBarTextFieldButton;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox) override
    {
        const bool b = CExtBarTextFieldButton::OnPopupListBoxInitContent(wndListBox);
        wndListBox.SetItemBkColor(0, kItemBack);
        wndListBox.SetItemTextColor(1, kItemText);
        return b;
    }
};

} // namespace

// The list's items in their own colours: a background colour and a text colour of an item show
// while it is not selected; selected, the item has the theme's colours.
TEST_F(TextFieldTest, ListItemsShowTheirOwnColoursUnlessSelected)
{
    auto* p = AddField<ColouredItemsField>(true, kComboCmd);
    p->m_arrLbItems = {"Erster Eintrag", "Zweiter Eintrag", "Dritter Eintrag"};
    struct Shot { int nRed0, nBlue1; };
    std::vector<Shot> shots;
    auto shoot = [&](const char* strFile) {
        CExtPopupInplaceListBox* pList = OpenList()->GetListBox();
        HWND hList = pList->GetSafeHwnd();
        ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT rcClient;
        ::GetClientRect(hList, &rcClient);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hList, rcClient);
        if (px.size() != static_cast<size_t>(rcClient.right) * static_cast<size_t>(rcClient.bottom))
            return false;
        telvtest::WriteBmpFile(px, rcClient.right, rcClient.bottom, telvtest::BesideTestProgram(strFile));
        auto count = [&](int nItem, COLORREF clr) {
            RECT rc;
            pList->GetItemRect(nItem, &rc);
            int n = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    n += px[static_cast<size_t>(y) * static_cast<size_t>(rcClient.right) + static_cast<size_t>(x)] == clr ? 1 : 0;
            return n;
        };
        shots.push_back({count(0, kItemBack), count(1, kItemText)});
        return true;
    };
    Steps play({
        [&] { return OpenList() != nullptr && shoot("popups-field-items-none-selected.bmp"); },
        [&] {
            TypeKey(VK_DOWN);
            return true;
        },
        [&] { return OpenList() != nullptr && OpenList()->GetListBox()->GetCurSel() == 0; },
        [&] { return shoot("popups-field-items-first-selected.bmp"); },
        [&] {
            TypeKey(VK_DOWN);
            return true;
        },
        [&] { return OpenList() != nullptr && OpenList()->GetListBox()->GetCurSel() == 1; },
        [&] {
            if (!shoot("popups-field-items-second-selected.bmp"))
                return false;
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    ClickBar(p->GetDropDownButtonRect(p->GetRect()).CenterPoint());
    ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
    ASSERT_EQ(3u, shots.size());
    // Nothing selected: item 0 on red (most of its row), item 1 with blue letters.
    EXPECT_GT(shots[0].nRed0, 100);
    EXPECT_GT(shots[0].nBlue1, 5);
    // Item 0 selected: no red; item 1 still blue.
    EXPECT_EQ(0, shots[1].nRed0);
    EXPECT_GT(shots[1].nBlue1, 5);
    // Item 1 selected: no blue; item 0 red again.
    EXPECT_GT(shots[2].nRed0, 100);
    EXPECT_EQ(0, shots[2].nBlue1);
}

// The editor's clipboard keys, each a real chord: copy, select all, paste (refused by the
// field's check when the text has an 'x'), cut; the clipboard is closed after each.
TEST_F(TextFieldTest, EditorClipboardKeysCopyPasteCutAndSelectAll)
{
    NoXField* p = AddField<NoXField>(false, kFieldCmd);
    p->SetFieldText("Hallo Welt", false);
    auto setClipboard = [](const char* s) {
        if (!::OpenClipboard(nullptr))
            return false;
        ::EmptyClipboard();
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, std::strlen(s) + 1);
        std::memcpy(::GlobalLock(h), s, std::strlen(s) + 1);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
        ::CloseClipboard();
        return true;
    };
    auto clipboard = [] {
        std::string s = "<none>";
        if (::OpenClipboard(nullptr)) {
            if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
                s = static_cast<const char*>(::GlobalLock(h));
                ::GlobalUnlock(h);
            }
            ::CloseClipboard();
        }
        return s;
    };
    struct Row
    {
        const char* strName;
        int nSelFrom, nSelTo;      // set before the chord; -2: left as it is
        const char* strPut;        // put on the clipboard before; null: nothing
        WORD vkModifier, vk;
        const char* strText;       // the editor's text after
        const char* strClipboard;  // the clipboard after
        DWORD dwSel;               // the selection after
    };
    const Row rows[] = {
        {"Ctrl+C", 0, 5, nullptr, VK_CONTROL, 'C', "Hallo Welt", "Hallo", MAKELONG(0, 5)},
        {"Ctrl+Insert", 6, 10, nullptr, VK_CONTROL, VK_INSERT, "Hallo Welt", "Welt", MAKELONG(6, 10)},
        {"Ctrl+A", 2, 2, nullptr, VK_CONTROL, 'A', "Hallo Welt", "Welt", MAKELONG(0, 10)},
        {"Ctrl+V refused", -2, -2, "xy", VK_CONTROL, 'V', "Hallo Welt", "xy", MAKELONG(0, 10)},
        {"Shift+Insert", 0, 5, "Tag", VK_SHIFT, VK_INSERT, "Tag Welt", "Tag", MAKELONG(3, 3)},
        {"Ctrl+V", 8, 8, "!", VK_CONTROL, 'V', "Tag Welt!", "!", MAKELONG(9, 9)},
        {"Ctrl+X", 0, 4, nullptr, VK_CONTROL, 'X', "Welt!", "Tag ", MAKELONG(0, 0)},
        {"Shift+Delete", 4, 5, nullptr, VK_SHIFT, VK_DELETE, "Welt", "!", MAKELONG(4, 4)},
    };
    struct Seen { std::string strText, strClipboard; DWORD dwSel; bool bClosed; };
    std::vector<Seen> seen;
    std::unique_ptr<KeyReleaseSeen> pRelease;
    std::vector<std::function<bool()>> steps;
    steps.push_back([&] { return Editor() != nullptr && ::GetFocus() == Editor(); });
    for (const Row& r : rows) {
        steps.push_back([&] {
            if (r.nSelFrom != -2)
                ::SendMessageA(Editor(), EM_SETSEL, static_cast<WPARAM>(r.nSelFrom), r.nSelTo);
            if (r.strPut != nullptr && !setClipboard(r.strPut))
                return false;
            pRelease = std::make_unique<KeyReleaseSeen>(r.vk);
            TypeChord(r.vkModifier, r.vk);
            return true;
        });
        steps.push_back([&] {
            if (pRelease->Count() == 0)
                return false;
            pRelease.reset();
            seen.push_back({EditorText(), clipboard(), static_cast<DWORD>(::SendMessageA(Editor(), EM_GETSEL, 0, 0)),
                            ::GetOpenClipboardWindow() == nullptr});
            return true;
        });
    }
    steps.push_back([&] {
        TypeKey(VK_RETURN);
        return true;
    });
    Steps play(steps);
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && Editor() == nullptr; }, 10000));
    ASSERT_EQ(std::size(rows), seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(rows[i].strText, seen[i].strText) << rows[i].strName;
        EXPECT_EQ(rows[i].strClipboard, seen[i].strClipboard) << rows[i].strName;
        EXPECT_EQ(LOWORD(rows[i].dwSel), LOWORD(seen[i].dwSel)) << rows[i].strName;
        EXPECT_EQ(HIWORD(rows[i].dwSel), HIWORD(seen[i].dwSel)) << rows[i].strName;
        EXPECT_TRUE(seen[i].bClosed) << rows[i].strName;
    }
    EXPECT_STREQ("Welt", p->GetFieldText());
}

// Alt, alone or held with another key, cancels the editing; with Ctrl held it does not.
TEST_F(TextFieldTest, AltCancelsTheEditingUnlessCtrlIsHeld)
{
    struct Row { const char* strName; WORD vkModifier; WORD vk; bool bCancels; };
    const Row rows[] = {
        {"Alt", 0, VK_MENU, true},
        {"Alt+B", VK_MENU, 'B', true},
        {"Ctrl+Alt", VK_CONTROL, VK_MENU, false},
    };
    for (const Row& r : rows) {
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        p->SetFieldText("alt", false);
        bool bStayed = false;
        std::unique_ptr<KeyReleaseSeen> pRelease;
        Steps play({
            [&] {
                if (Editor() == nullptr || ::GetFocus() != Editor())
                    return false;
                ::SetWindowTextA(Editor(), "neu");
                pRelease = std::make_unique<KeyReleaseSeen>(r.vk);
                if (r.vkModifier != 0)
                    TypeChord(r.vkModifier, r.vk);
                else
                    TypeKey(r.vk);
                return true;
            },
            [&] {
                if (pRelease->Count() == 0)
                    return false;
                pRelease.reset();
                bStayed = Editor() != nullptr;
                if (bStayed)
                    TypeKey(VK_ESCAPE);
                return true;
            },
        });
        ClickBar(TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && Editor() == nullptr; }, 5000)) << r.strName;
        EXPECT_EQ(!r.bCancels, bStayed) << r.strName;
        EXPECT_STREQ("alt", p->GetFieldText()) << r.strName;
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}

namespace {

int s_fieldSetCursor = 0;
HWND s_fieldSetCursorWnd = nullptr;
LRESULT CALLBACK FieldSetCursorHook(int nCode, WPARAM w, LPARAM l)
{
    const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (nCode == HC_ACTION && p->hwnd == s_fieldSetCursorWnd && p->message == WM_SETCURSOR)
        ++s_fieldSetCursor;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}

} // namespace

// The mouse over the text of an enabled, editable field shows the I-beam; over a list-only or
// a disabled field, or beside the text, it does not.
TEST_F(TextFieldTest, TheIBeamShowsOverTheTextOfAnEditableField)
{
    HCURSOR hIBeam = ::LoadCursor(nullptr, IDC_IBEAM);
    CExtBarTextFieldButton* pEditable = AddField(true, kComboCmd);
    CExtBarTextFieldButton* pListOnly = AddField(true, kComboCmd);
    pListOnly->m_nTextFieldOptions = 1;
    CExtBarTextFieldButton* pDisabled = AddField(true, kComboCmd);
    pDisabled->ModifyStyle(TBBS_DISABLED);
    struct Row { const char* strName; CExtBarTextFieldButton* p; bool bOnDropButton; bool bIBeam; };
    const Row rows[] = {
        {"editable", pEditable, false, true},
        {"drop button", pEditable, true, false},
        {"list only", pListOnly, false, false},
        {"disabled", pDisabled, false, false},
        {"editable again", pEditable, false, true},
    };
    s_fieldSetCursorWnd = m_bar.GetSafeHwnd();
    HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &FieldSetCursorHook, nullptr, ::GetCurrentThreadId());
    for (const Row& r : rows) {
        // Off the bar first (the bar lets the mouse go), so that the move onto it is a move.
        CPoint ptAway(m_bar.GetButton(0)->GetRect().left, 100);
        m_bar.ClientToScreen(&ptAway);
        ASSERT_TRUE(telvtest::MoveMouse(ptAway));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetCapture() == nullptr; }, 5000)) << r.strName;
        CPoint pt = r.bOnDropButton ? r.p->GetDropDownButtonRect(r.p->GetRect()).CenterPoint() : TextCenter(r.p);
        m_bar.ClientToScreen(&pt);
        s_fieldSetCursor = 0;
        ASSERT_TRUE(telvtest::MoveMouse(pt)) << r.strName;
        // The bar has answered the cursor question for the point.
        ASSERT_TRUE(telvtest::PumpUntil([&] { return s_fieldSetCursor > 0; }, 5000)) << r.strName;
        PumpPending();
        EXPECT_EQ(r.bIBeam, ::GetCursor() == hIBeam) << r.strName;
    }
    ::UnhookWindowsHookEx(hHook);
}

namespace {

// A bar that answers the right-click veto query with a set answer and counts the queries.
class RClickVetoBar : public CExtToolControlBar
{
public:
    bool m_bVeto = false;
    int m_nAskedDown = 0;
    int m_nAskedUp = 0;
    bool OnButtonRClick(CExtBarButton* pButton, CPoint point, bool bDown) override
    {
        (void)pButton;
        (void)point;
        ++(bDown ? m_nAskedDown : m_nAskedUp);
        return m_bVeto;
    }
};

} // namespace

// A right click on the field's text asks the bar first; only when the bar lets it pass does the
// context menu open.
TEST_F(TextFieldTest, TheBarsRightClickVetoComesBeforeTheContextMenu)
{
    RClickVetoBar bar;
    ASSERT_TRUE(m_frame.AddBar(bar, "Veto", 0xE802, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    m_frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    auto* p = new CExtBarTextFieldButton(false, 100, &bar, kFieldCmd, 0);
    ASSERT_TRUE(bar.InsertButtonObject(-1, p, true));
    m_frame.LayoutNow();
    p->SetFieldText("Inhalt", false);
    const struct
    {
        bool bVeto;
        bool bMenu;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bVeto ? "vetoed" : "let through");
        bar.m_bVeto = c.bVeto;
        bar.m_nAskedUp = 0;
        bool bMenuSeen = false;
        // Runs inside the menu's own loop when one opens: note it and close it.
        Steps steps({
            [&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsAnimationFinished())
                    return false;
                bMenuSeen = true;
                TypeKey(VK_ESCAPE);
                return true;
            },
        });
        CPoint pt = TextCenter(p);
        bar.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
        ::SendInput(2, in, sizeof(INPUT));
        // The release reached the bar when the bar was asked about it; a menu, if any, opened
        // and was closed inside that same dispatch.
        ASSERT_TRUE(telvtest::PumpUntil([&] { return bar.m_nAskedUp > 0; }, 5000));
        EXPECT_EQ(1, bar.m_nAskedUp);
        EXPECT_EQ(c.bMenu, bMenuSeen);
        EXPECT_EQ(c.bMenu, steps.Done());
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        EXPECT_TRUE(pTop == nullptr || pTop->GetSafeHwnd() == nullptr);
    }
    bar.DestroyWindow();
}

namespace {
// A window beside the bar that records the messages it is given of the kinds it watches.
class TextFieldWatchingWnd : public CWnd
{
public:
    std::vector<UINT> seen;
    static constexpr UINT kMarker = WM_APP + 5;
    int Count(UINT nMsg) const { return static_cast<int>(std::count(seen.begin(), seen.end(), nMsg)); }
    bool CreateBeside(CWnd* pClient, UINT nID)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 150, 110, 200), pClient, nID)
            != FALSE;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE || message == WM_ACTIVATEAPP || message == WM_KEYDOWN || message == WM_MOUSEMOVE
            || message == WM_LBUTTONUP || message == kMarker)
            seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
} // namespace

// While the field is edited, the editing loop looks at what waits in the queue: cancel-mode,
// application activation and a key for another window cancel the editing and are then
// delivered to their window; other mouse messages for other windows are dropped and the
// editing goes on.
TEST_F(TextFieldTest, QueuedCancelModeActivationAndForeignKeysCancelForeignMouseMessagesAreDropped)
{
    struct Row { const char* strName; UINT nMsg; WPARAM wParam; LPARAM lParam; bool bCancels; };
    const Row rows[] = {
        {"cancel mode", WM_CANCELMODE, 0, 0, true},
        {"application deactivated", WM_ACTIVATEAPP, FALSE, 0, true},
        {"key for another window", WM_KEYDOWN, 'A', 0x001E0001, true},
        {"mouse move for another window", WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), false},
        {"button release for another window", WM_LBUTTONUP, 0, MAKELPARAM(5, 5), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        p->SetFieldText("alt", false);
        TextFieldWatchingWnd other;
        ASSERT_TRUE(other.CreateBeside(&m_frame.m_wndClient, 5));
        bool bStayed = false;
        Steps play({
            [&] {
                if (Editor() == nullptr || ::GetFocus() != Editor())
                    return false;
                ::SetWindowTextA(Editor(), "neu");
                other.seen.clear();
                ::PostMessageA(other.GetSafeHwnd(), r.nMsg, r.wParam, r.lParam);
                // Behind it a marker that only arrives once the message before it is dealt with.
                ::PostMessageA(other.GetSafeHwnd(), TextFieldWatchingWnd::kMarker, 0, 0);
                return true;
            },
            [&] {
                if (other.Count(TextFieldWatchingWnd::kMarker) == 0)
                    return false;
                bStayed = Editor() != nullptr;
                if (bStayed)
                    TypeKey(VK_ESCAPE);
                return true;
            },
        });
        ClickBar(TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && Editor() == nullptr; }, 5000));
        EXPECT_EQ(!r.bCancels, bStayed);
        EXPECT_STREQ("alt", p->GetFieldText());
        // A cancelling message reaches its window after the editing; a dropped one never.
        EXPECT_EQ(r.bCancels ? 1 : 0, other.Count(r.nMsg));
        other.DestroyWindow();
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}

// The editor wants every key (tab, all keys, selection, characters: 0x8E) and keeps a
// 2-pixel non-client strip at its left, top and bottom, none at its right, painted in the
// look's colour 5.
TEST_F(TextFieldTest, EditorWantsAllKeysAndInsetsItsClientLeftTopAndBottom)
{
    constexpr COLORREF kStrip = RGB(20, 160, 220), kBefore = RGB(255, 0, 255);
    PaintManagerScope keep;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    g_PaintManagerHolder.GetCurrentPaintManager()->SetColorAt(kStrip, COLOR_WINDOW);
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("Inhalt", false);
    LRESULT nCode = 0;
    CRect rcWindow, rcClient;
    int nStripPixels = 0, nStripInLook = -1;
    Steps play({
        [&] {
            if (Editor() == nullptr || ::GetFocus() != Editor())
                return false;
            nCode = ::SendMessageA(Editor(), WM_GETDLGCODE, 0, 0);
            ::GetWindowRect(Editor(), &rcWindow);
            ::GetClientRect(Editor(), &rcClient);
            ::MapWindowPoints(Editor(), nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            // The whole window in another colour first, then the frame painted again.
            HDC hDC = ::GetWindowDC(Editor());
            const RECT rcAll = {0, 0, rcWindow.Width(), rcWindow.Height()};
            HBRUSH hBrush = ::CreateSolidBrush(kBefore);
            ::FillRect(hDC, &rcAll, hBrush);
            ::DeleteObject(hBrush);
            ::ReleaseDC(Editor(), hDC);
            ::RedrawWindow(Editor(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
            hDC = ::GetWindowDC(Editor());
            nStripInLook = 0;
            const int w = rcWindow.Width(), h = rcWindow.Height();
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool bStrip = x < 2 || y < 2 || y >= h - 2;
                    if (!bStrip)
                        continue;
                    ++nStripPixels;
                    nStripInLook += ::GetPixel(hDC, x, y) == kStrip ? 1 : 0;
                }
            ::ReleaseDC(Editor(), hDC);
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && Editor() == nullptr; }, 5000));
    EXPECT_EQ(0x8E, nCode);
    EXPECT_EQ(2, rcClient.left - rcWindow.left);
    EXPECT_EQ(2, rcClient.top - rcWindow.top);
    EXPECT_EQ(2, rcWindow.bottom - rcClient.bottom);
    EXPECT_EQ(0, rcWindow.right - rcClient.right);
    EXPECT_GT(nStripPixels, 0);
    EXPECT_EQ(nStripPixels, nStripInLook) << "the strips in colour 5";
    // The editor lies on the field's text rectangle.
    CRect rcText = p->GetTextFieldRect(p->GetRect());
    m_bar.ClientToScreen(&rcText);
    EXPECT_EQ(rcText, rcWindow);
}

// The state the look is given: a plain field being edited is hot and pushed, a combo field
// being edited only hot, a combo field with its list open hot and pushed (bits: 0x01 combo,
// 0x02 hover, 0x04 pushed, 0x08 enabled).
TEST_F(TextFieldTest, EditingAndTheOpenListPaintTheFieldHotAndPushedAsTheyShould)
{
    PaintManagerScope keep;
    auto* pLook = new RecordingLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    struct Row { const char* strName; bool bCombo; bool bList; BYTE nFlags; };
    const Row rows[] = {
        {"plain field edited", false, false, 0x02 | 0x04 | 0x08},
        {"combo field edited", true, false, 0x01 | 0x02 | 0x08},
        {"combo list open", true, true, 0x01 | 0x02 | 0x04 | 0x08},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        CExtBarTextFieldButton* p = AddField(r.bCombo, r.bCombo ? kComboCmd : kFieldCmd);
        BYTE nSeen = 0xFF;
        Steps play({
            [&] {
                const bool bReady = r.bList ? p->IsListOpen() && CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() != nullptr
                                            : Editor() != nullptr && ::GetFocus() == Editor();
                if (!bReady)
                    return false;
                pLook->flags.clear();
                CRect rc = p->GetRect();
                m_bar.RedrawWindow(&rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                if (!pLook->flags.empty())
                    nSeen = pLook->flags.back();
                TypeKey(VK_ESCAPE);
                return true;
            },
        });
        if (r.bList)
            ClickBar(p->GetDropDownButtonRect(p->GetRect()).CenterPoint());
        else
            ClickBar(TextCenter(p));
        ASSERT_TRUE(telvtest::PumpUntil(
            [&] { return play.Done() && Editor() == nullptr && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
        EXPECT_EQ(r.nFlags, nSeen);
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}

// The context menu of a field that is not being edited: its whole text counts as selected.
// Cut wants a selection in a writable field, Copy any text, Paste a writable field and text
// on the clipboard; a list-only field is not writable.
TEST_F(TextFieldTest, ContextMenuStatesFollowTheTextTheFieldKindAndTheClipboard)
{
    struct Row { const char* strName; const char* strText; bool bListOnly; bool bClipText; bool bCut, bCopy, bPaste; };
    const Row rows[] = {
        {"text, clipboard text", "abc", false, true, true, true, true},
        {"text, empty clipboard", "abc", false, false, true, true, false},
        {"no text, clipboard text", "", false, true, false, false, true},
        {"no text, empty clipboard", "", false, false, false, false, false},
        {"list-only, clipboard text", "abc", true, true, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        CExtBarTextFieldButton* p = AddField(true, kComboCmd);
        p->m_nTextFieldOptions = r.bListOnly ? 0x01 : 0x00;
        p->SetFieldText(r.strText, false);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        if (r.bClipText) {
            HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 6);
            std::memcpy(::GlobalLock(h), "Ablag", 6);
            ::GlobalUnlock(h);
            ::SetClipboardData(CF_TEXT, h);
        }
        ::CloseClipboard();
        std::vector<bool> states;
        Steps steps({
            [&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsAnimationFinished())
                    return false;
                for (int i = 0; i < pTop->ItemGetCount(); ++i)
                    states.push_back(pTop->ItemIsEnabled(i));
                TypeKey(VK_ESCAPE);
                return true;
            },
        });
        CPoint pt = TextCenter(p);
        m_bar.ClientToScreen(&pt);
        p->TrackContextMenu(pt);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
        EXPECT_EQ((std::vector<bool>{r.bCut, r.bCopy, r.bPaste}), states);
        EXPECT_STREQ(r.strText, p->GetFieldText()) << "nothing chosen, nothing changed";
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}

// The status bar's prompt: the command's when the mouse comes onto the field and when it is
// pressed there, the idle prompt when it is released and when the mouse leaves.
TEST_F(TextFieldTest, StatusPromptsFollowTheMouseOnTheField)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    constexpr UINT kIdle = AFX_IDS_IDLEMESSAGE;
    CPoint ptField = TextCenter(p);
    m_bar.ClientToScreen(&ptField);
    CRect rcClient;
    m_frame.m_wndClient.GetWindowRect(&rcClient);
    const CPoint ptAway(rcClient.left + 40, rcClient.bottom - 20);
    ASSERT_TRUE(telvtest::MoveMouse(ptAway));
    PumpPending();
    // Entering.
    m_frame.m_prompts.clear();
    ASSERT_TRUE(telvtest::MoveMouse(ptField));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return !m_frame.m_prompts.empty(); }, 5000));
    PumpPending();
    EXPECT_EQ((std::vector<UINT>{kFieldCmd}), m_frame.m_prompts) << "entering";
    // Pressing and releasing (the release starts the editing, Escape ends it).
    m_frame.m_prompts.clear();
    Steps play({
        [&] {
            if (Editor() == nullptr || ::GetFocus() != Editor())
                return false;
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    ClickBar(TextCenter(p));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && Editor() == nullptr; }, 5000));
    EXPECT_EQ((std::vector<UINT>{kFieldCmd, kIdle}), m_frame.m_prompts) << "press and release";
    // Leaving.
    m_frame.m_prompts.clear();
    ASSERT_TRUE(telvtest::MoveMouse(ptAway));
    ASSERT_TRUE(telvtest::PumpUntil([&] { return !m_frame.m_prompts.empty(); }, 5000));
    PumpPending();
    EXPECT_EQ((std::vector<UINT>{kIdle}), m_frame.m_prompts) << "leaving";
}

// The list's items in the look's colours: an unselected item in text colour 18 on colour 5, a
// selected one in colour 14 on colour 13 with a focus rectangle (the highlight inverted along
// its edge), a disabled one in colour 1017 on colour 5, and below the last item colour 5.
TEST_F(TextFieldTest, ListItemsUseTheLooksColoursAndTheSelectedOneHasAFocusRectangle)
{
    constexpr COLORREF kWindow = RGB(250, 250, 235), kText = RGB(0, 0, 170), kHighlight = RGB(30, 130, 30),
                       kHighlightText = RGB(255, 255, 0), kDisabledText = RGB(200, 0, 200);
    PaintManagerScope keep;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    pPM->SetColorAt(kWindow, COLOR_WINDOW);
    pPM->SetColorAt(kText, COLOR_BTNTEXT);
    pPM->SetColorAt(kHighlight, COLOR_HIGHLIGHT);
    pPM->SetColorAt(kHighlightText, COLOR_HIGHLIGHTTEXT);
    pPM->MapColorId(1017, pPM->SetColorAt(kDisabledText, 100017));
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"Erster Eintrag", "Zweiter Eintrag", "Dritter Eintrag"};
    p->m_nDropDownWidth = 220;
    struct Counts { int nBack, nText, nEdge; };
    std::vector<Counts> rows;   // items 0, 1, 2, then the strip below the last item
    int nBelowWindow = -1, nBelow = 0;
    Steps play({
        [&] {
            if (OpenList() == nullptr)
                return false;
            OpenList()->GetListBox()->EnableItem(2, false);
            TypeKey(VK_DOWN);
            return true;
        },
        [&] { return OpenList() != nullptr && OpenList()->GetListBox()->GetCurSel() == 0; },
        [&] {
            CExtPopupInplaceListBox* pList = OpenList()->GetListBox();
            HWND hList = pList->GetSafeHwnd();
            ::RedrawWindow(hList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            RECT rcClient;
            ::GetClientRect(hList, &rcClient);
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hList, rcClient);
            if (px.size() != static_cast<size_t>(rcClient.right) * static_cast<size_t>(rcClient.bottom))
                return false;
            telvtest::WriteBmpFile(px, rcClient.right, rcClient.bottom, telvtest::BesideTestProgram("popups-field-items-look.bmp"));
            auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(rcClient.right) + static_cast<size_t>(x)]; };
            const COLORREF backs[3] = {kHighlight, kWindow, kWindow};
            const COLORREF texts[3] = {kHighlightText, kText, kDisabledText};
            for (int i = 0; i < 3; ++i) {
                RECT rc;
                pList->GetItemRect(i, &rc);
                Counts c = {0, 0, 0};
                for (int y = rc.top; y < rc.bottom; ++y)
                    for (int x = rc.left; x < rc.right; ++x) {
                        c.nBack += at(x, y) == backs[i] ? 1 : 0;
                        c.nText += at(x, y) == texts[i] ? 1 : 0;
                    }
                // The top edge: the highlight inverted where the focus rectangle's dots lie.
                for (int x = rc.left; x < rc.right; ++x)
                    c.nEdge += at(x, rc.top) == (~kHighlight & 0xFFFFFF) ? 1 : 0;
                rows.push_back(c);
                if (i == 2) {
                    nBelow = rcClient.bottom - rc.bottom;
                    nBelowWindow = 0;
                    for (int y = rc.bottom; y < rcClient.bottom; ++y)
                        for (int x = 0; x < rcClient.right; ++x)
                            nBelowWindow += at(x, y) == kWindow ? 1 : 0;
                }
            }
            TypeKey(VK_ESCAPE);
            return true;
        },
    });
    ClickBar(p->GetDropDownButtonRect(p->GetRect()).CenterPoint());
    ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
    ASSERT_EQ(3u, rows.size());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(rows[i].nBack, 200) << "background";
        EXPECT_GT(rows[i].nText, 5) << "letters";
    }
    EXPECT_GT(rows[0].nEdge, 20) << "the focus rectangle";
    EXPECT_EQ(0, rows[1].nEdge);
    EXPECT_EQ(0, rows[2].nEdge);
    // Whatever lies below the last item is the window colour.
    if (nBelow > 0) {
        EXPECT_GT(nBelowWindow, 0);
    }
}

// Opening the list: refused for a disabled field, a plain field and a field the bar does not
// show as a field (docked at the left); otherwise opened with the track flags 0x880, and 0x8000
// when forced.
TEST_F(TextFieldTest, DropDownOpensOnlyForAnEnabledComboShownAsAField)
{
    struct Row { const char* strName; bool bCombo; bool bDisabled; bool bLeft; bool bForce; bool bOpens; DWORD dwFlags; };
    const Row rows[] = {
        {"combo", true, false, false, false, true, 0x880},
        {"combo, forced", true, false, false, true, true, 0x8880},
        {"disabled combo", true, true, false, false, false, 0},
        {"plain field", false, false, false, false, false, 0},
        {"combo on a bar at the left", true, false, true, false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        CExtBarTextFieldButton* p = AddField(r.bCombo, r.bCombo ? kComboCmd : kFieldCmd);
        p->m_arrLbItems = {"eins", "zwei"};
        if (r.bDisabled)
            p->ModifyStyle(TBBS_DISABLED);
        if (r.bLeft) {
            m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_LEFT);
            m_frame.LayoutNow();
            ASSERT_FALSE(p->IsShownAsField());
        }
        DWORD dwFlags = 0;
        bool bSeen = false;
        Steps play({
            [&] {
                CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
                if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsAnimationFinished())
                    return false;
                bSeen = true;
                dwFlags = pTop->GetTrackFlags() & 0x8880;
                TypeKey(VK_ESCAPE);
                return true;
            },
        });
        EXPECT_EQ(UINT(-1), p->TrackDropDown(p->GetRect().CenterPoint(), false, r.bForce));
        if (r.bOpens) {
            ASSERT_TRUE(telvtest::PumpUntil([&] { return play.Done() && CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }, 5000));
            EXPECT_TRUE(bSeen);
            EXPECT_EQ(r.dwFlags, dwFlags);
        } else {
            // A refusal returns at once, before any popup exists.
            EXPECT_TRUE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
            EXPECT_FALSE(p->IsListOpen());
            EXPECT_EQ(0u, p->GetStyle() & TBBS_PRESSED);
        }
        if (r.bLeft) {
            m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
            m_frame.LayoutNow();
        }
        m_bar.RemoveButton(m_bar.GetButtonsCount() - 1);
        m_frame.LayoutNow();
    }
}
