// Tips of push buttons, labels, sliders and scroll bars in the popup menus' shared tip window:
// the mouse over a control brings its text up in that window, for the control's rectangle on
// the screen and in the control's tip style; tip style 0 leaves the window alone (a button or
// slider then shows its text in its own tooltip control, a label shows no tip at all).
#include "ControlsTestSupport.h"
#include "SharedTipSupport.h"

#include <CExtButton.h>
#include <CExtLabel.h>
#include <CExtScrollBar.h>
#include <CExtSliderWnd.h>
#include <ExtPopupShadow.h>

#include <framework/controls.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using tiptest::SharedTip;

class SharedTips : public ::testing::Test
{
protected:
    tiptest::SharedTipScope m_tipScope;
    CWnd m_host;
    CExtButton m_button;
    CExtLabel m_label;
    CExtSliderWnd m_slider;
    CExtScrollBar m_scroll;

    void SetUp() override
    {
        ctltest::EnsureApp();
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Tipps", WS_POPUP | WS_VISIBLE,
                                    CRect(60, 60, 460, 260), nullptr, 0));
        ASSERT_TRUE(m_button.Create("Knopf", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                    CRect(10, 10, 110, 40), &m_host, 2001));
        ASSERT_TRUE(m_label.Create("Beschriftung", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                                   CRect(130, 10, 260, 30), &m_host, 2002));
        ASSERT_TRUE(m_slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(10, 60, 210, 90),
                                    &m_host, 2003));
        ASSERT_TRUE(m_scroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 120, 310, 137),
                                    &m_host, 2004));
        ::SetForegroundWindow(m_host.GetSafeHwnd());
        ::SetActiveWindow(m_host.GetSafeHwnd());
        m_button.SetTooltipText("Knopf-Tipp");
        m_label.SetTooltipText("Beschriftungs-Tipp");
        m_slider.SetTooltipText("Regler-Tipp", true);
        m_scroll.m_strTipLineUp = "Zeile zur\xFC" "ck";
        m_scroll.m_strTipThumb = "Position";
        ::UpdateWindow(m_host.GetSafeHwnd());
    }
    void TearDown() override
    {
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        if (m_host.GetSafeHwnd() != nullptr)
            m_host.DestroyWindow();
    }
    // The mouse to a screen point through the system's input queue; messages are taken until
    // the move has come through the message loop there (to the window under the point or to
    // the one holding the capture). A cursor already at the point leaves first, so that the
    // move is made and seen.
    void MouseToPoint(POINT ptScreen)
    {
        POINT ptNow = {};
        if (::GetCursorPos(&ptNow) && ptNow.x == ptScreen.x && ptNow.y == ptScreen.y) {
            EXPECT_TRUE(telvtest::MoveMouse(ctltest::Elsewhere()));
            ctltest::Pump(m_host.GetSafeHwnd());
        }
        bool bArrived = false;
        const auto seen = [&](const MSG& m) {
            if (m.message == WM_MOUSEMOVE && m.pt.x == ptScreen.x && m.pt.y == ptScreen.y)
                bArrived = true;
        };
        EXPECT_TRUE(telvtest::MoveMouse(ptScreen));
        const DWORD dwStart = ::GetTickCount();
        while (!bArrived && ::GetTickCount() - dwStart < 5000) {
            while (!bArrived && ctltest::PumpOne(m_host.GetSafeHwnd(), seen)) {
            }
            if (!bArrived)
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        EXPECT_TRUE(bArrived) << "the move to " << ptScreen.x << "," << ptScreen.y;
    }
    // The mouse to a client point of a control.
    void HoverAt(CWnd& wnd, CPoint ptClient)
    {
        CPoint ptScreen = ptClient;
        wnd.ClientToScreen(&ptScreen);
        MouseToPoint(ptScreen);
    }
    void HoverCentre(CWnd& wnd)
    {
        CRect rc;
        wnd.GetClientRect(&rc);
        HoverAt(wnd, rc.CenterPoint());
    }
    static CRect WindowRect(CWnd& wnd)
    {
        CRect rc;
        wnd.GetWindowRect(&rc);
        return rc;
    }
};

// A label that counts the mouse moves it is given.
class ProbeLabel : public CExtLabel
{
public:
    volatile LONG m_nMouseMoves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE)
            ::InterlockedIncrement(&m_nMouseMoves);
        return CExtLabel::WindowProc(message, wParam, lParam);
    }
};

// What the test saw while the dialog ran.
struct HoverResult;

// The fields dialog run modally, with its label as a toolkit label with a tip; it tells the
// test's second thread when it is up. Everything the test reads of the toolkit it reads here,
// on the dialog's own thread, when the second thread asks with the probe message.
class LabelDialog : public CDialog
{
public:
    // wParam 0: has the mouse arrived (1) or not (0); wParam 1: record what is on the screen.
    static const UINT kProbe = WM_APP + 71;
    LabelDialog(int nTipStyle, HoverResult& result)
        : CDialog(IDD_FIELDS), m_nTipStyle(nTipStyle), m_result(result) {}
    ~LabelDialog() override { ::CloseHandle(m_hReady); }
    ProbeLabel m_label;
    const int m_nTipStyle;
    HoverResult& m_result;
    const HANDLE m_hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);

protected:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_label.SubclassDlgItem(IDC_LABEL, this);
        m_label.SetTipStyle(m_nTipStyle);
        m_label.SetTooltipText("Fehler Obergrenze: 1,21\r\nWarnung Obergrenze: 0,95");
        ::SetWindowPos(m_hWnd, HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        ::SetEvent(m_hReady);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The top-level windows of a thread: the visible ones other than the dialog and the layered
// shadow that the shared tip casts (a window of its own, owned by the tip, that follows the
// tip onto the screen a moment later), and the standard tooltip controls, shown or not.
struct ThreadTips
{
    HWND hDialog = nullptr;
    HWND hSharedTip = nullptr;
    std::vector<HWND> visible;
    std::vector<HWND> tipShadows;
    int nToolTipControls = 0;
};

BOOL CALLBACK CollectTips(HWND hWnd, LPARAM lParam)
{
    ThreadTips& tips = *reinterpret_cast<ThreadTips*>(lParam);
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (lstrcmpiA(szClass, TOOLTIPS_CLASSA) == 0)
        ++tips.nToolTipControls;
    if (hWnd == tips.hDialog || !::IsWindowVisible(hWnd))
        return TRUE;
    if (tips.hSharedTip != nullptr && ::GetWindow(hWnd, GW_OWNER) == tips.hSharedTip
        && lstrcmpA(szClass, CExtShadowCtrl::g_strClassName) == 0)
        tips.tipShadows.push_back(hWnd);
    else
        tips.visible.push_back(hWnd);
    return TRUE;
}

struct HoverResult
{
    bool bArrived = false;
    ThreadTips tips;
    CString strSharedText;
    HWND hShared = nullptr;
    bool bSharedVisible = false;
};

LRESULT LabelDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kProbe)
        return CDialog::WindowProc(message, wParam, lParam);
    // The sign that the input arrived: the shared tip on the screen (a tip style) or the
    // label's mouse move (style 0).
    const HWND hTip = SharedTip().GetSafeHwnd();
    const bool bArrived = m_nTipStyle != 0 ? hTip != nullptr && ::IsWindowVisible(hTip)
                                           : m_label.m_nMouseMoves > 0;
    if (wParam == 1) {
        m_result.bArrived = bArrived;
        m_result.tips.hDialog = m_hWnd;
        m_result.tips.hSharedTip = hTip;
        ::EnumThreadWindows(::GetCurrentThreadId(), &CollectTips,
                            reinterpret_cast<LPARAM>(&m_result.tips));
        m_result.strSharedText = SharedTip().GetText();
        m_result.hShared = hTip;
        m_result.bSharedVisible = hTip != nullptr && ::IsWindowVisible(hTip);
    }
    return bArrived ? 1 : 0;
}

} // namespace

TEST_F(SharedTips, LabelInADialogShowsExactlyOneTipUnderTheRealMouse)
{
    // The real mouse moves over the label while the dialog's modal loop runs (so every
    // message goes through the windows' PreTranslateMessage first). Tip style 6: the shared
    // tip window is the one tip; style 0: no tip at all.
    for (int nStyle : {6, 0}) {
        m_host.DestroyWindow();
        tiptest::SharedTipScope::Reset();
        ::SetCursorPos(2, 2);
        HoverResult result;
        LabelDialog dlg(nStyle, result);
        // The second thread only moves the mouse and asks the dialog's thread; it reads
        // nothing of the toolkit itself.
        bool bReady = false, bMoved = false;
        std::thread mover([&] {
            bReady = ::WaitForSingleObject(dlg.m_hReady, 10000) == WAIT_OBJECT_0;
            const HWND hDlg = dlg.GetSafeHwnd();
            if (bReady) {
                RECT rc;
                ::GetWindowRect(dlg.m_label.GetSafeHwnd(), &rc);
                bMoved = telvtest::MoveMouse(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
                const DWORD dwStart = ::GetTickCount();
                while (::GetTickCount() - dwStart < 5000
                       && ::SendMessageA(hDlg, LabelDialog::kProbe, 0, 0) == 0)
                    ::Sleep(5);
                ::SendMessageA(hDlg, LabelDialog::kProbe, 1, 0);
            }
            ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        });
        dlg.DoModal();
        mover.join();
        ASSERT_TRUE(bReady) << nStyle;
        ASSERT_TRUE(bMoved) << nStyle;
        ASSERT_TRUE(result.bArrived) << nStyle;
        EXPECT_EQ(0, result.tips.nToolTipControls) << nStyle;
        if (nStyle != 0) {
            ASSERT_EQ(1u, result.tips.visible.size()) << nStyle;
            EXPECT_EQ(result.hShared, result.tips.visible[0]);
            EXPECT_LE(result.tips.tipShadows.size(), 1u);
            EXPECT_TRUE(result.bSharedVisible);
            EXPECT_EQ(CString("Fehler Obergrenze: 1,21\r\nWarnung Obergrenze: 0,95"), result.strSharedText);
        } else {
            EXPECT_TRUE(result.tips.visible.empty()) << nStyle;
            EXPECT_TRUE(result.tips.tipShadows.empty()) << nStyle;
            EXPECT_FALSE(result.bSharedVisible);
            EXPECT_EQ(CString(""), result.strSharedText);
        }
    }
}

TEST_F(SharedTips, ButtonLabelAndSliderShowTheirTextForTheirWindowInTheirTipStyle)
{
    struct Case {
        const char* strName;
        CWnd* pWnd;
        const char* strText;
        int nStyle;
    };
    m_label.SetTipStyle(2);
    const Case cases[] = {
        {"button", &m_button, "Knopf-Tipp", 6},        // the controls' default style
        {"label", &m_label, "Beschriftungs-Tipp", 2},   // a balloon
        {"slider", &m_slider, "Regler-Tipp", 6},
    };
    for (const Case& c : cases) {
        tiptest::SharedTipScope::Reset();
        HoverCentre(*c.pWnd);
        EXPECT_EQ(CString(c.strText), SharedTip().GetText()) << c.strName;
        EXPECT_EQ(c.nStyle, SharedTip().GetTipKind()) << c.strName;
        EXPECT_EQ(WindowRect(*c.pWnd), CRect(SharedTip().GetTarget())) << c.strName;
        EXPECT_EQ(c.pWnd->GetSafeHwnd(), SharedTip().GetOwnerWnd()) << c.strName;
        EXPECT_TRUE(tiptest::WaitForSharedTip()) << c.strName;
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
    }
}

// A modal question over the window the tip is for: the tip goes, though the cursor stays
// within the label's rectangle (it stood over the question's buttons).
TEST_F(SharedTips, AModalQuestionOverTheOwnerHidesTheTip)
{
    HoverCentre(m_label);
    ASSERT_TRUE(tiptest::WaitForSharedTip());
    const HWND hTip = SharedTip().GetSafeHwnd();
    const CRect rcLabel = WindowRect(m_label);
    std::atomic<bool> bHidden{false}, bCursorStayed{false};
    // The question runs its own modal loop on this thread; a second thread watches the tip and
    // answers the question once the tip is gone (or after ten seconds).
    std::thread watcher([&] {
        const DWORD dwStart = ::GetTickCount();
        HWND hQuestion = nullptr;
        while (::GetTickCount() - dwStart < 10000) {
            if (hQuestion == nullptr)
                hQuestion = ::FindWindowA("#32770", "Frage");
            if (hQuestion != nullptr && !::IsWindowVisible(hTip)) {
                bHidden = true;
                break;
            }
            ::Sleep(5);
        }
        POINT pt;
        bCursorStayed = ::GetCursorPos(&pt) && rcLabel.PtInRect(pt);
        if (hQuestion == nullptr)
            hQuestion = ::FindWindowA("#32770", "Frage");
        ::PostMessageA(hQuestion, WM_COMMAND, IDNO, 0);
    });
    ::MessageBoxA(m_host.GetSafeHwnd(), "Parameter auslesen?", "Frage", MB_YESNO);
    watcher.join();
    EXPECT_TRUE(bHidden);
    EXPECT_TRUE(bCursorStayed);
}

TEST_F(SharedTips, TipStyleZeroKeepsTheSharedWindowOutOfIt)
{
    m_button.SetTipStyle(0);
    m_label.SetTipStyle(0);
    m_slider.m_nTipStyle = 0;
    // Texts set while the style is 0 go to the button's and the slider's own tooltip controls;
    // the label makes none.
    m_button.SetTooltipText("Eigener Tipp");
    m_slider.SetTooltipText("Eigener Regler-Tipp", true);
    EXPECT_EQ(nullptr, m_button.GetTipWnd());
    EXPECT_EQ(nullptr, m_label.GetTipWnd());
    EXPECT_EQ(nullptr, m_slider.GetTipWnd());
    EXPECT_EQ(1, m_button.GetToolTipCtrl().GetToolCount());
    EXPECT_EQ(1, static_cast<int>(m_slider.GetToolTipCtrl().SendMessage(TTM_GETTOOLCOUNT)));
    for (CWnd* pWnd : {static_cast<CWnd*>(&m_button), static_cast<CWnd*>(&m_label),
                       static_cast<CWnd*>(&m_slider)}) {
        HoverCentre(*pWnd);
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
    }
    EXPECT_EQ(CString(""), SharedTip().GetText());
    EXPECT_TRUE(SharedTip().GetSafeHwnd() == nullptr || !SharedTip().IsWindowVisible());

    // A control whose tip is switched off shows nothing either.
    m_button.SetTipStyle(6);
    m_button.SetTooltipText("Aus", false);
    HoverCentre(m_button);
    EXPECT_EQ(CString(""), SharedTip().GetText());
}

TEST_F(SharedTips, ScrollBarShowsThePartsTipOnlyWithTipsOnAndHidesItWhenTheMouseLeaves)
{
    // Tips off (the default): no tip window at all.
    EXPECT_EQ(nullptr, m_scroll.GetTipWnd());
    HoverAt(m_scroll, CPoint(4, 8));
    EXPECT_EQ(CString(""), SharedTip().GetText());
    m_scroll.SendMessage(WM_CANCELMODE);

    m_scroll.m_nOptionsB |= CExtScrollBar::SBB_TIPS;
    EXPECT_EQ(&SharedTip(), m_scroll.GetTipWnd());
    // Over the leading arrow: its text, for a rectangle at the bar's left end around the
    // cursor; a horizontal bar that is not docked at a top edge shows its tip above.
    HoverAt(m_scroll, CPoint(4, 8));
    EXPECT_EQ(CString("Zeile zur\xFC" "ck"), SharedTip().GetText());
    EXPECT_EQ(8, SharedTip().GetTipKind());
    EXPECT_EQ(m_scroll.GetSafeHwnd(), SharedTip().GetOwnerWnd());
    const CRect rcBar = WindowRect(m_scroll);
    const CRect rcTarget(SharedTip().GetTarget());
    EXPECT_EQ(rcBar.left, rcTarget.left);
    EXPECT_TRUE(rcTarget.PtInRect(CPoint(rcBar.left + 4, rcBar.top + 8)));
    EXPECT_LT(rcTarget.Width(), rcBar.Width() / 2);
    EXPECT_TRUE(tiptest::WaitForSharedTip());

    // Leaving the bar hides the tip.
    MouseToPoint(POINT{rcBar.left + 4, rcBar.bottom + 40});
    EXPECT_FALSE(SharedTip().IsWindowVisible());
    m_scroll.SendMessage(WM_CANCELMODE);
}
