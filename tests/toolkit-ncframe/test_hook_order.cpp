// Where the skinned frame stands among the procedures of its window. The frame works inside
// the window's own procedure (the host class's WindowProc), so it sees every message the
// framework delivers, from the first WM_NCCALCSIZE of the creation on, before the host's
// handlers. Hook sinks that other objects join to the window later (a menu bar hooks its
// frame) are outside it: they see a message first and then the frame's answer.
#include "nc_test_util.h"

#include "ExtHookSink.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_log;
// How deep the sink is in the messages it logs: finding the window under the cursor
// asks the window again from inside the frame's hit test, and only the outermost
// message is of interest here.
int g_nDepth = 0;

std::string Name(UINT message)
{
    switch (message) {
    case WM_NCHITTEST: return "NCHITTEST";
    case WM_NCDESTROY: return "NCDESTROY";
    case WM_APP + 7: return "APP7";
    default: return std::to_string(message);
    }
}

bool Logged(UINT message)
{
    return message == WM_NCHITTEST || message == WM_NCDESTROY || message == WM_APP + 7;
}

class COrderHost : public CWnd
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (Logged(message) && g_nDepth <= 1)
            g_log.push_back("host " + Name(message));
        if (message == WM_APP + 7)
            return 77;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        g_log.push_back("host PostNcDestroy");
        CWnd::PostNcDestroy();
    }
};

class COrderFrame : public CExtNCW<COrderHost>
{
public:
    bool NcFrameWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const bool bHandled =
            CExtNCW<COrderHost>::NcFrameWindowProc(lResult, message, wParam, lParam);
        if (Logged(message) && g_nDepth <= 1)
            g_log.push_back(std::string(bHandled ? "frame answers " : "frame passes ") +
                            Name(message));
        return bHandled;
    }
    void NcFramePostWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                               LPARAM lParam) override
    {
        if (Logged(message) && g_nDepth <= 1)
            g_log.push_back("frame after " + Name(message));
        CExtNCW<COrderHost>::NcFramePostWindowProc(lResult, message, wParam, lParam);
    }
};

class COrderSink : public CExtHookSink
{
public:
    bool DispatchHookedMessage(LRESULT& lResult, HWND hWnd, UINT message, WPARAM& wParam,
                               LPARAM& lParam) override
    {
        if (Logged(message) && message != WM_NCDESTROY && ++g_nDepth == 1)
            g_log.push_back("sink " + Name(message));
        return CExtHookSink::DispatchHookedMessage(lResult, hWnd, message, wParam, lParam);
    }
    void OnHookedMessageProcessed(LRESULT lResult, HWND hWnd, UINT message, WPARAM wParam,
                                  LPARAM lParam) override
    {
        if (Logged(message) && g_nDepth-- == 1)
            g_log.push_back("sink sees " + std::to_string(lResult));
        CExtHookSink::OnHookedMessageProcessed(lResult, hWnd, message, wParam, lParam);
    }
    void OnHookedNcDestroy() override
    {
        g_log.push_back("sink NCDESTROY");
        CExtHookSink::OnHookedNcDestroy();
    }
};

class NcHookOrderTest : public NcFrameTest {};

} // namespace

TEST_F(NcHookOrderTest, ASinkJoinedToTheSkinnedWindowRunsOutsideTheFrame)
{
    COrderFrame wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NcTestWindowClass(), "Telv Frame",
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                             nullptr));
    PumpPending();
    ASSERT_TRUE(wnd.IsNcSkinActive());
    // The first size calculation of the creation already reached the frame: the client
    // area lies inside the base look's borders and caption.
    RECT rcBorders, rcWithCaption;
    m_pPM->NcFrame_GetBorderRects(rcBorders, rcWithCaption, &wnd);
    RECT rcClient;
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    EXPECT_EQ(400 - rcWithCaption.left - rcWithCaption.right, rcClient.right);
    EXPECT_EQ(300 - rcWithCaption.top - rcWithCaption.bottom, rcClient.bottom);

    COrderSink sink;
    ASSERT_TRUE(sink.SetupWindowHook(wnd.m_hWnd));
    const RECT rc = WindowRectOf(wnd.m_hWnd);

    struct Row
    {
        const char* strName;
        UINT message;
        POINT ptInWindow;  // where the cursor is put for a hit test
        LRESULT lExpected;
        std::vector<std::string> log;
    };
    const Row rows[] = {
        // The frame answers the hit test of its caption itself; the host never sees it.
        { "caption hit test", WM_NCHITTEST, { 200, rcBorders.top + 2 }, HTCAPTION,
          { "sink NCHITTEST", "frame answers NCHITTEST", "sink sees 2" } },
        { "client hit test", WM_NCHITTEST, { 200, 150 }, HTCLIENT,
          { "sink NCHITTEST", "frame answers NCHITTEST", "sink sees 1" } },
        // A message the frame leaves alone: the host's answer, then the frame's after-work.
        { "a message of the host", WM_APP + 7, { 0, 0 }, 77,
          { "sink APP7", "frame passes APP7", "host APP7", "frame after APP7", "sink sees 77" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        LPARAM lParam = 0;
        if (row.message == WM_NCHITTEST) {
            ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, row.ptInWindow.x, row.ptInWindow.y));
            lParam = MAKELPARAM(rc.left + row.ptInWindow.x, rc.top + row.ptInWindow.y);
        }
        g_log.clear();
        EXPECT_EQ(row.lExpected, ::SendMessageA(wnd.m_hWnd, row.message, 0, lParam));
        EXPECT_EQ(row.log, g_log);
    }

    // Destroying the window: the sink learns of the end before the host's final clean-up,
    // and leaves the window's own procedure in place for it.
    g_log.clear();
    wnd.DestroyWindow();
    const std::vector<std::string> expectedEnd = { "sink NCDESTROY", "frame passes NCDESTROY",
                                                   "host NCDESTROY", "host PostNcDestroy" };
    EXPECT_EQ(expectedEnd, g_log);
    EXPECT_FALSE(sink.IsHookedWindow(wnd.m_hWnd));
}
