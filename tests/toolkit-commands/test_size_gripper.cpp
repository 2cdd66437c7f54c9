// The size gripper of a resizable dialog driven by the real mouse: the gripper object in the
// corner, the marks it paints, the sizing cursor, a drag on it that sizes the dialog from its
// corner (the bottom-left one under right-to-left layout), and a maximised dialog, over which
// it is no handle.
#include <gtest/gtest.h>

#include <CExtWSGripper.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResizableDialog.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "FrameworkPump.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"
#include "cmdtest_res.h"

namespace {

// The colour the test look paints the gripper's marks in: over the whole rectangle it is
// given, so every pixel of the gripper's window that the marks may reach shows it.
constexpr COLORREF kMarks = RGB(250, 10, 140);
// The base look's menu icon size, the gripper's size.
constexpr int kGrip = 16;

class MarkLook : public CExtPaintManager
{
public:
    void PaintResizingGripper(CDC& dc, const RECT& rc, CObject*, LPARAM) override
    {
        HBRUSH hBrush = ::CreateSolidBrush(kMarks);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
};

using MessageRow = std::pair<UINT, WPARAM>;

// A resizable dialog that writes down the messages of a sizing by the system.
class SizingDialog : public CExtResizableDialog
{
public:
    std::vector<MessageRow> m_rows;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_SYSCOMMAND:
        case WM_ENTERSIZEMOVE:
        case WM_SIZING:
        case WM_EXITSIZEMOVE:
        {
            // A drag sends many WM_SIZING; one row stands for a run of them.
            const MessageRow row(message, message == WM_SYSCOMMAND ? (wParam & 0xFFFF) : wParam);
            if (m_rows.empty() || m_rows.back() != row)
                m_rows.push_back(row);
            break;
        }
        default:
            break;
        }
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }
};

// Writes down the mouse messages the gripper's window receives and what it answers to the
// activation, in front of its own window procedure.
class GripperWatch
{
public:
    explicit GripperWatch(HWND hGrip) : m_hGrip(hGrip)
    {
        s_pWatch = this;
        m_pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hGrip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~GripperWatch()
    {
        if (::IsWindow(m_hGrip))
            ::SetWindowLongPtrA(m_hGrip, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOld));
        s_pWatch = nullptr;
    }
    GripperWatch(const GripperWatch&) = delete;
    GripperWatch& operator=(const GripperWatch&) = delete;

    // (message, wParam) of each button message; for WM_MOUSEACTIVATE, (message, answer); for
    // WM_SETCURSOR of a button press or release, (message, the button message).
    std::vector<MessageRow> m_rows;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        GripperWatch* p = s_pWatch;
        const LRESULT r = ::CallWindowProcA(p->m_pfnOld, hWnd, message, wParam, lParam);
        switch (message) {
        case WM_MOUSEACTIVATE:
            p->m_rows.emplace_back(message, static_cast<WPARAM>(r));
            break;
        case WM_SETCURSOR:
            if (HIWORD(lParam) == WM_LBUTTONDOWN || HIWORD(lParam) == WM_LBUTTONUP)
                p->m_rows.emplace_back(message, HIWORD(lParam));
            break;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONUP:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            p->m_rows.emplace_back(message, wParam);
            break;
        default:
            break;
        }
        return r;
    }

    static GripperWatch* s_pWatch;
    HWND m_hGrip;
    WNDPROC m_pfnOld = nullptr;
};

GripperWatch* GripperWatch::s_pWatch = nullptr;

RECT ScreenRect(HWND h)
{
    RECT rc;
    ::GetWindowRect(h, &rc);
    return rc;
}

// The client area of the window in screen coordinates, as the screen shows it (not mirrored).
RECT ClientOnScreen(HWND h)
{
    WINDOWINFO wi = {};
    wi.cbSize = sizeof(wi);
    ::GetWindowInfo(h, &wi);
    return wi.rcClient;
}

// The gripper's 16 x 16 corner of the client area on the screen: bottom-right, bottom-left
// under right-to-left layout.
RECT CornerOnScreen(HWND hDlg, bool bRTL)
{
    const RECT rc = ClientOnScreen(hDlg);
    return bRTL ? RECT{rc.left, rc.bottom - kGrip, rc.left + kGrip, rc.bottom}
                : RECT{rc.right - kGrip, rc.bottom - kGrip, rc.right, rc.bottom};
}

std::vector<COLORREF> CornerPixels(HWND hDlg, bool bRTL)
{
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return telvtest::CaptureScreenPixels(nullptr, CornerOnScreen(hDlg, bRTL));
}

// A press at the point, moves through the offsets while the dialog's thread holds the
// capture, and the release, from a thread of its own while this thread takes its messages
// (the press may start a sizing loop here), until the driver is done and the condition holds.
bool DragWhilePumping(POINT ptStart, const std::vector<POINT>& offsets, const std::function<bool()>& done,
                      std::atomic<bool>& bCaptured)
{
    const DWORD dwThread = ::GetCurrentThreadId();
    std::atomic<bool> bFinished{false};
    std::thread t([&] {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        ::SendInput(1, &in, sizeof(INPUT));
        const DWORD dwStart = ::GetTickCount();
        GUITHREADINFO gti = {};
        gti.cbSize = sizeof(gti);
        while (!offsets.empty() && ::GetTickCount() - dwStart < 8000) {
            if (::GetGUIThreadInfo(dwThread, &gti) && gti.hwndCapture != nullptr) {
                bCaptured = true;
                break;
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        if (bCaptured)
            for (const POINT& d : offsets)
                telvtest::MoveMouse(POINT{ptStart.x + d.x, ptStart.y + d.y});
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(1, &in, sizeof(INPUT));
        bFinished = true;
    });
    const bool bOk = telvtest::PumpUntil([&] { return bFinished.load() && done(); }, 15000);
    t.join();
    PumpPending();
    return bOk;
}

class SizeGripperTest : public ::testing::Test
{
protected:
    void SetUp() override { g_PaintManagerHolder.InstallPaintManager(new MarkLook); }
    void TearDown() override { Close(); }

    // A new dialog of the template, shown at (200, 150) in front.
    HWND Open(UINT nTemplate)
    {
        Close();
        m_pDlg = std::make_unique<SizingDialog>();
        if (!m_pDlg->Create(nTemplate, nullptr))
            return nullptr;
        HWND hDlg = m_pDlg->GetSafeHwnd();
        ::SetWindowPos(hDlg, HWND_TOPMOST, 200, 150, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        ::SetForegroundWindow(hDlg);
        PumpPending();
        return hDlg;
    }

    void Close()
    {
        if (m_pDlg != nullptr && m_pDlg->GetSafeHwnd() != nullptr)
            m_pDlg->DestroyWindow();
        m_pDlg.reset();
    }

    PaintManagerScope m_scope;
    std::unique_ptr<SizingDialog> m_pDlg;
};

TEST_F(SizeGripperTest, ADragOnTheGripperSizesTheDialogFromItsCorner)
{
    // The press on the gripper is let through (no activation) and becomes the system's sizing
    // of the dialog from the corner the gripper sits in; the sizing cursor shows over it.
    struct Row {
        const char* what;
        UINT nTemplate;
        bool bRTL;
        WPARAM nHit;     // the gripper's hit-test code
        WPARAM nEdge;    // the WMSZ_ corner of the sizing
        LPCSTR idCursor;
        POINT ptIn;      // a point of the triangle, from the corner's top-left
        POINT drag;      // the last offset of the drag
    };
    const Row rows[] = {
        {"left to right", IDD_GRIP, false, HTBOTTOMRIGHT, WMSZ_BOTTOMRIGHT, IDC_SIZENWSE, {12, 12}, {60, 40}},
        {"right to left", IDD_GRIP_RTL, true, HTBOTTOMLEFT, WMSZ_BOTTOMLEFT, IDC_SIZENESW, {3, 12}, {-60, 40}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        HWND hDlg = Open(r.nTemplate);
        ASSERT_NE(nullptr, hDlg);
        ASSERT_EQ(r.bRTL, (::GetWindowLongA(hDlg, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0);
        HWND hGrip = ::GetDlgItem(hDlg, 0x7FFE);
        ASSERT_NE(nullptr, hGrip);
        EXPECT_EQ(hGrip, m_pDlg->GetGripperHwnd());
        CWnd* pGrip = CWnd::FromHandlePermanent(hGrip);
        ASSERT_NE(nullptr, pGrip);
        EXPECT_TRUE(pGrip->IsKindOf(RUNTIME_CLASS(CExtWSGripper)));
        char szClass[64] = "";
        ::GetClassNameA(hGrip, szClass, sizeof(szClass));
        EXPECT_STREQ("ZidiZAZ-SizeGripper", szClass);
        EXPECT_TRUE(::IsWindowVisible(hGrip));
        auto expectInCorner = [&](const char* strWhen) {
            const RECT rcGrip = ScreenRect(hGrip), rcCorner = CornerOnScreen(hDlg, r.bRTL);
            EXPECT_TRUE(::EqualRect(&rcGrip, &rcCorner)) << strWhen;
        };
        expectInCorner("at the start");

        // The marks below the diagonal (seen from the corner); above it what shows without
        // the gripper.
        const std::vector<COLORREF> corner = CornerPixels(hDlg, r.bRTL);
        ::ShowWindow(hGrip, SW_HIDE);
        const std::vector<COLORREF> beneath = CornerPixels(hDlg, r.bRTL);
        ::ShowWindow(hGrip, SW_SHOW);
        ASSERT_EQ(size_t(kGrip * kGrip), corner.size());
        ASSERT_EQ(size_t(kGrip * kGrip), beneath.size());
        const std::string strName = std::string("commands_size_gripper_") + (r.bRTL ? "rtl" : "ltr");
        telvtest::WriteBmpFile(corner, kGrip, kGrip, telvtest::BesideTestProgram((strName + ".bmp").c_str()));
        telvtest::WriteBmpFile(beneath, kGrip, kGrip, telvtest::BesideTestProgram((strName + "_hidden.bmp").c_str()));
        int nAbove = 0, nMarks = 0, nWrong = 0;
        for (int y = 0; y < kGrip; ++y)
            for (int x = 0; x < kGrip; ++x) {
                const int xFromCorner = r.bRTL ? kGrip - 1 - x : x;   // the corner's column, mirrored
                const size_t i = static_cast<size_t>(y * kGrip + x);
                if (xFromCorner + y < kGrip - 2) {
                    ++nAbove;
                    nWrong += corner[i] != beneath[i] ? 1 : 0;
                } else if (xFromCorner + y > kGrip + 1) {
                    ++nMarks;
                    nWrong += corner[i] != kMarks ? 1 : 0;
                }
            }
        EXPECT_EQ(0, nWrong) << "of " << nAbove << " pixels above the diagonal and " << nMarks << " below";

        // Over the gripper the system's sizing cursor of that corner shows.
        const RECT rcCorner = CornerOnScreen(hDlg, r.bRTL);
        const POINT ptStart = {rcCorner.left + r.ptIn.x, rcCorner.top + r.ptIn.y};
        ASSERT_TRUE(telvtest::MoveMouse(ptStart));
        HCURSOR hSizing = ::LoadCursorA(nullptr, r.idCursor);
        CURSORINFO ci = {};
        ci.cbSize = sizeof(ci);
        EXPECT_TRUE(telvtest::PumpUntil([&] { return ::GetCursorInfo(&ci) && ci.hCursor == hSizing; }, 8000));

        GripperWatch watch(hGrip);
        m_pDlg->m_rows.clear();
        const RECT rcBefore = ScreenRect(hDlg);
        const RECT rcExpected = {rcBefore.left + (r.bRTL ? r.drag.x : 0), rcBefore.top,
                                 rcBefore.right + (r.bRTL ? 0 : r.drag.x), rcBefore.bottom + r.drag.y};
        std::atomic<bool> bCaptured{false};
        const bool bDone = DragWhilePumping(ptStart, {{r.drag.x / 2, r.drag.y / 2}, r.drag},
                                            [&] {
                                                const RECT rc = ScreenRect(hDlg);
                                                return !bCaptured.load()
                                                    || (::EqualRect(&rc, &rcExpected)
                                                        && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0);
                                            },
                                            bCaptured);
        ASSERT_TRUE(bCaptured.load()) << "the press on the gripper started no sizing";
        EXPECT_TRUE(bDone);
        const RECT rcAfter = ScreenRect(hDlg);
        EXPECT_TRUE(::EqualRect(&rcExpected, &rcAfter))
            << rcAfter.left << "," << rcAfter.top << "," << rcAfter.right << "," << rcAfter.bottom;
        expectInCorner("after the drag");

        // The release ends the system's sizing loop and never reaches the gripper.
        const std::vector<MessageRow> gripExpected = {
            {WM_MOUSEACTIVATE, MA_NOACTIVATE}, {WM_SETCURSOR, WM_LBUTTONDOWN}, {WM_NCLBUTTONDOWN, r.nHit}};
        EXPECT_EQ(gripExpected, watch.m_rows);
        const std::vector<MessageRow> dlgExpected = {
            {WM_SYSCOMMAND, SC_SIZE | r.nEdge}, {WM_ENTERSIZEMOVE, 0}, {WM_SIZING, r.nEdge}, {WM_EXITSIZEMOVE, 0}};
        EXPECT_EQ(dlgExpected, m_pDlg->m_rows);
        Close();
    }
}

TEST_F(SizeGripperTest, OverAMaximisedDialogThePressOnTheGripperChangesNothing)
{
    // The gripper is no sizing handle there: press and release pass over it (the cursor is
    // set for each, the sign the input was taken) and nothing sizes the dialog.
    HWND hDlg = Open(IDD_GRIP);
    ASSERT_NE(nullptr, hDlg);
    ::ShowWindow(hDlg, SW_MAXIMIZE);
    PumpPending();
    ASSERT_TRUE(::IsZoomed(hDlg));
    HWND hGrip = m_pDlg->GetGripperHwnd();
    ASSERT_NE(nullptr, hGrip);
    ASSERT_TRUE(::IsWindowVisible(hGrip));
    const RECT rcCorner = CornerOnScreen(hDlg, false);
    const RECT rcGrip = ScreenRect(hGrip);
    EXPECT_TRUE(::EqualRect(&rcCorner, &rcGrip));
    const POINT pt = {rcCorner.left + 12, rcCorner.top + 12};
    EXPECT_EQ(HTNOWHERE, ::SendMessageA(hGrip, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    ASSERT_EQ(hGrip, ::WindowFromPoint(pt));

    GripperWatch watch(hGrip);
    m_pDlg->m_rows.clear();
    const RECT rcBefore = ScreenRect(hDlg);
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    const MessageRow released(WM_SETCURSOR, WM_LBUTTONUP);
    EXPECT_TRUE(telvtest::PumpUntil([&] { return !watch.m_rows.empty() && watch.m_rows.back() == released; }, 8000));
    PumpPending();
    // The system may send the activation query and the button messages of the nowhere code
    // or leave them out; no press of the sizing corner comes, whatever it does.
    for (const MessageRow& row : watch.m_rows) {
        if (row.first == WM_MOUSEACTIVATE)
            EXPECT_EQ(WPARAM(MA_NOACTIVATEANDEAT), row.second);
        else if (row.first != WM_SETCURSOR)
            EXPECT_EQ(WPARAM(HTNOWHERE), row.second) << std::hex << row.first;
    }
    EXPECT_TRUE(m_pDlg->m_rows.empty());
    const RECT rcAfter = ScreenRect(hDlg);
    EXPECT_TRUE(::EqualRect(&rcBefore, &rcAfter));
    EXPECT_TRUE(::IsZoomed(hDlg));
}

} // namespace
