// The tool bar's text field: its size, its drop-down size, the paint record, editing through
// the button's loop (refused characters, Down into the list, a click elsewhere), the loop's
// ends after a quit request and after the bar dropped the button, and the context menu's
// texts and clipboard.
#include <CExtBarTextFieldButton.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtToolControlBar.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

#include <framework/frame.h>

#include <functional>
#include <string>
#include <vector>

#include "PaintManagerScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"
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
        Pending();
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
    // A click of the bar's message handling (the field's loop runs inside the release).
    void ClickBar(CPoint pt)
    {
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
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

} // namespace

TEST_F(TextFieldTest, FieldIsItsWidthAndTheSampleHeightPlusMarginsAtLeastTheBarsMinimum)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    const int nSample = SampleSize("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~").cy;
    CClientDC dc(&m_bar);
    EXPECT_EQ(CSize(104, nSample + 4), p->CalculateLayout(dc, CSize(23, 10), true));
    EXPECT_EQ(CSize(104, std::max(nSample + 4, 40)), p->CalculateLayout(dc, CSize(23, 40), true));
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
    // An empty item counts as the sample text; two items fit.
    p->m_arrLbItems = {"", "i"};
    const CSize sample = SampleSize("AaWwPpQqRrWwZz");
    const CSize one = SampleSize("i");
    EXPECT_EQ(CSize(sample.cx + 4 + 2 * nFrame, sample.cy + 2 + one.cy + 2 + 2), p->CalcDropDownSize());
    // Width -2: the field and its drop-down button.
    p->m_nDropDownWidth = -2;
    EXPECT_EQ(100 + nDropW, p->CalcDropDownSize().cx);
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

TEST_F(TextFieldTest, RefusedCharacterKeepsTextCaretAndSelectionEnterCommits)
{
    NoXField* p = AddField<NoXField>(false, kFieldCmd);
    p->SetFieldText("abc", false);
    std::string strAfterRefused;
    DWORD dwSelBefore = 0, dwSelAfter = 0;
    Steps steps({
        [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
        [&] {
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
}

TEST_F(TextFieldTest, DownCommitsAndOpensTheListWithTheTextSelected)
{
    CExtBarTextFieldButton* p = AddField(true, kComboCmd);
    p->m_arrLbItems = {"eins", "zwei", "drei"};
    int nSelInList = -2;
    Steps steps({
        [&] { return Editor() != nullptr && ::GetFocus() == Editor(); },
        [&] {
            ::SetWindowTextA(Editor(), "zwei");
            TypeKey(VK_DOWN);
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
    EXPECT_STREQ("zwei", p->GetFieldText());
    EXPECT_EQ(1, nSelInList);
    EXPECT_FALSE(p->IsListOpen());
}

TEST_F(TextFieldTest, ClickElsewhereCancelsAndStillReachesItsWindow)
{
    CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
    p->SetFieldText("alt", false);
    // A window beside the bar that counts its presses.
    struct Counter : CWnd
    {
        int nDown = 0;
        LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
        {
            if (m == WM_LBUTTONDOWN)
                ++nDown;
            return CWnd::WindowProc(m, w, l);
        }
    } other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 150, 110, 200),
                               &m_frame.m_wndClient, 5));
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
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done() && Editor() == nullptr && other.nDown > 0; }, 5000));
    EXPECT_STREQ("alt", p->GetFieldText());
    EXPECT_EQ(1, other.nDown);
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
    // The bar drops the button, then a key for another window waits: the loop ends and the
    // key still reaches its window.
    {
        CExtBarTextFieldButton* p = AddField(false, kFieldCmd);
        struct KeyCounter : CWnd
        {
            int nKeys = 0;
            LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
            {
                if (m == WM_KEYDOWN)
                    ++nKeys;
                return CWnd::WindowProc(m, w, l);
            }
        } other;
        ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(10, 150, 110, 200),
                                   &m_frame.m_wndClient, 6));
        HWND hOther = other.GetSafeHwnd();
        Steps steps({
            [&] { return Editor() != nullptr; },
            [&] {
                m_bar.RemoveButton(0, true);
                ::PostMessageA(hOther, WM_KEYDOWN, 'A', 1);
                return true;
            },
        });
        ClickBar(CPoint(TextCenter(p)));
        EXPECT_EQ(nullptr, Editor());
        EXPECT_EQ(0, other.nKeys);
        Pending();
        EXPECT_EQ(1, other.nKeys);
        other.DestroyWindow();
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
    ASSERT_TRUE(telvtest::PumpUntil([&] { return steps.Done(); }, 5000));
    EXPECT_EQ(nullptr, ::GetOpenClipboardWindow());
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, h);
    EXPECT_STREQ("Kopie", static_cast<const char*>(::GlobalLock(h)));
    ::GlobalUnlock(h);
    ::CloseClipboard();
}
