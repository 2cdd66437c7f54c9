// Windows: the creation hook, handle maps, subclassing, self-deleting wrappers,
// descendants and bar layout.
#include "uitest.h"
#include <thread>

namespace {

// ---------------------------------------------------------------------------------------
// A window that Win32 creates (a message box) taken over through the creation hook.
class CTakeOver : public CWnd {
public:
    // Handler calls in the order they happened; the test compares the whole list, so an extra or
    // missing call fails it.
    std::vector<Rec> seen;
    CString cls;
    bool permanentWhileAlive = false;
    void PreSubclassWindow() override { seen.push_back({"presubclass", 0, 0}); }
    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        // TRUE means the hook was already used up by this window when WM_CREATE arrived, which is
        // what the expected log demands.
        BOOL used = AfxUnhookWindowCreate();
        seen.push_back({"create", WM_CREATE, (UINT)used});
        return CWnd::OnCreate(cs) == -1 ? -1 : 0;
    }
    afx_msg LRESULT OnInitDialog(WPARAM, LPARAM)
    {
        LRESULT r = Default();  // the message box's own initialisation
        seen.push_back({"initdialog", WM_INITDIALOG, 0});
        char buf[64] = "";
        ::GetClassNameA(m_hWnd, buf, sizeof buf);
        cls = buf;
        // Checked while the box is open, because the handle is out of the map once MessageBoxA has
        // returned.
        permanentWhileAlive = CWnd::FromHandlePermanent(m_hWnd) == this;
        // Answer "No" as a click on that button would.
        PostMessage(WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), (LPARAM)::GetDlgItem(m_hWnd, IDNO));
        return r;
    }
    afx_msg void OnDestroy()
    {
        seen.push_back({"destroy", WM_DESTROY, 0});
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTakeOver, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_INITDIALOG, &CTakeOver::OnInitDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST(Window, MessageBoxIsTakenOverThroughTheCreationHook)
{
    CTakeOver box;
    // Must come right before the call: the hook takes the next window this thread creates,
    // whichever that is.
    AfxHookWindowCreate(&box);
    // Blocks until the click posted by OnInitDialog is handled, and so returns IDNO without a
    // user.
    int answer = ::MessageBoxA(nullptr, "Frage?", "Test", MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(IDNO, answer);
    const std::vector<Rec> expected = {{"presubclass", 0, 0}, {"create", WM_CREATE, TRUE},
                                       {"initdialog", WM_INITDIALOG, 0}, {"destroy", WM_DESTROY, 0}};
    EXPECT_EQ(expected, box.seen);
    // "#32770" is the system's window class for dialogs, so the object really held the message box
    // itself.
    EXPECT_EQ(CString("#32770"), box.cls);
    EXPECT_TRUE(box.permanentWhileAlive);
    EXPECT_EQ(nullptr, box.m_hWnd);  // detached when the box went
    // The hook was consumed: the next window is not taken over.
    HWND plain = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(plain));
    ::DestroyWindow(plain);
}

// ---------------------------------------------------------------------------------------
TEST(Window, HandleMapsArePerThreadAndTemporaryObjectsGoAtIdle)
{
    HWND foreign = ::CreateWindowExA(0, "STATIC", "fremd", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, foreign);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    // No permanent object exists for this handle, so FromHandle makes a temporary one.
    CWnd* temp = CWnd::FromHandle(foreign);
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(foreign, temp->m_hWnd);
    EXPECT_EQ(temp, CWnd::FromHandle(foreign));  // one temporary object per handle
    CString text;
    temp->GetWindowText(text);
    EXPECT_EQ(CString("fremd"), text);
    // From here on temp points to a deleted object and must not be used again.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(foreign));  // a temporary object never destroys its window

    CWnd own;
    ASSERT_TRUE(CreateTestWindow(own));
    EXPECT_EQ(&own, CWnd::FromHandlePermanent(own.m_hWnd));
    // FromHandle looks in the permanent map first and makes no temporary object for a window that
    // has its own.
    EXPECT_EQ(&own, CWnd::FromHandle(own.m_hWnd));
    // Another thread has maps of its own.
    CWnd* seenPerm = &own;
    bool tempIsOther = false;
    std::thread([&] {
        // seenPerm starts as &own, so a null afterwards shows that this lookup ran and found
        // nothing.
        seenPerm = CWnd::FromHandlePermanent(own.m_hWnd);
        CWnd* t = CWnd::FromHandle(own.m_hWnd);
        tempIsOther = t && t != &own && t->m_hWnd == own.m_hWnd;
        // Clears this thread's own temporary map before the thread ends; t is invalid afterwards.
        CWnd::DeleteTempMap();
    }).join();
    EXPECT_EQ(nullptr, seenPerm);
    EXPECT_TRUE(tempIsOther);

    // Attach and Detach move a handle in and out of the permanent map.
    CWnd attached;
    ASSERT_TRUE(attached.Attach(foreign));
    EXPECT_EQ(&attached, CWnd::FromHandlePermanent(foreign));
    // Detach only breaks the link and returns the handle; the window lives on and still has to be
    // destroyed by hand.
    EXPECT_EQ(foreign, attached.Detach());
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(foreign));
    ::DestroyWindow(foreign);
    own.DestroyWindow();
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(nullptr));
}

// Subclassing a control made by Win32 and giving it back.
class CCountingEdit : public CEdit {
public:
    // Counts the characters that pass through the wrapper, which shows whether the subclassing is
    // in force.
    int chars = 0;
    afx_msg void OnChar(UINT c, UINT rep, UINT flags)
    {
        chars++;
        CEdit::OnChar(c, rep, flags);  // the edit's own procedure still types the character
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCountingEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

TEST(Window, SubclassAndUnsubclassThroughTheAnsiProcedure)
{
    CWnd host;
    ASSERT_TRUE(CreateTestWindow(host));
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 80, 20, host.m_hWnd, (HMENU)5, nullptr, nullptr);
    // Kept to prove later that UnsubclassWindow puts back exactly this procedure.
    WNDPROC original = (WNDPROC)::GetWindowLongPtrA(hEdit, GWLP_WNDPROC);
    CCountingEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hEdit));
    EXPECT_EQ((LONG_PTR)AfxGetAfxWndProc(), ::GetWindowLongPtrA(hEdit, GWLP_WNDPROC));
    ::SendMessageA(hEdit, WM_CHAR, 'x', 1);
    ::SendMessageA(hEdit, WM_CHAR, 0xE4 /* a-umlaut in Windows-1252 */, 1);
    EXPECT_EQ(2, edit.chars);
    CString text;
    edit.GetWindowText(text);
    // 0xE4 comes back as the same single byte, so the text passed through the ANSI path unchanged.
    EXPECT_EQ(CString("x\xE4"), text);
    EXPECT_EQ(hEdit, edit.UnsubclassWindow());
    EXPECT_EQ((LONG_PTR)original, ::GetWindowLongPtrA(hEdit, GWLP_WNDPROC));
    ::SendMessageA(hEdit, WM_CHAR, 'y', 1);
    // The 'y' went straight to the original procedure, so the count stays at 2.
    EXPECT_EQ(2, edit.chars);
    host.DestroyWindow();
}

// A wrapper that deletes itself in PostNcDestroy.
int g_deleted = 0;
// Objects must come from new, since the window's end deletes them. The destructor counts in a
// global because the test cannot ask a deleted object.
class CSelfDeleting : public CWnd {
public:
    ~CSelfDeleting() override { g_deleted++; }
    // Nothing may touch the object after this call.
    void PostNcDestroy() override { delete this; }
};

TEST(Window, PostNcDestroyEndsSelfDeletingWrappers)
{
    g_deleted = 0;
    auto* w = new CSelfDeleting;
    ASSERT_TRUE(CreateTestWindow(*w));
    // Copied now, because w is already deleted when the map is checked below.
    HWND h = w->m_hWnd;
    ::DestroyWindow(h);  // destroyed from outside the object
    EXPECT_EQ(1, g_deleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(h));
}

// ---------------------------------------------------------------------------------------
// Descendants and bar layout.
class CBar : public CWnd {
public:
    int side = 0;  // 0 top, 1 bottom, 2 left
    // Thickness of the bar: height for top and bottom, width for left.
    int size = 0;
    // Cuts the bar's strip off the rectangle still free and leaves the rest in p->rect for the
    // next window that gets the message. sizeTotal adds up what the bars have used.
    afx_msg LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* p = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
        CRect r = p->rect;
        // Example with 300 x 200 free and sizes 20, 15 and 30: top takes y 0 to 20, bottom y 185
        // to 200, left x 0 to 30 between them. What remains is (30, 20, 300, 185).
        switch (side) {
        case 0: r.bottom = r.top + size; p->rect.top += size; p->sizeTotal.cy += size; break;
        case 1: r.top = r.bottom - size; p->rect.bottom -= size; p->sizeTotal.cy += size; break;
        default: r.right = r.left + size; p->rect.left += size; p->sizeTotal.cx += size; break;
        }
        // Handing over the layout record matters because the same handler also serves the
        // measuring pass, which must not move windows.
        AfxRepositionWindow(p, m_hWnd, &r);
        return 0;
    }
    afx_msg LRESULT OnInitialUpdate(WPARAM, LPARAM) { Recorder::Add("bar", WM_INITIALUPDATE, (UINT)side); return 0; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CBar::OnSizeParent)
    ON_MESSAGE(WM_INITIALUPDATE, &CBar::OnInitialUpdate)
END_MESSAGE_MAP()

TEST(Window, RepositionBarsGivesTheRestToTheLeftOverWindow)
{
    CWnd frame;
    ASSERT_TRUE(CreateTestWindow(frame, "frame", 300, 200));
    CRect client;
    frame.GetClientRect(&client);
    CBar top, bottom, left;
    top.side = 0, top.size = 20;
    bottom.side = 1, bottom.size = 15;
    left.side = 2, left.size = 30;
    CWnd view;
    // The ids decide the roles: the three bars lie in the control bar range, while the view has
    // the id passed as the left-over window.
    ASSERT_TRUE(top.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_CONTROLBAR_FIRST + 1));
    ASSERT_TRUE(bottom.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_CONTROLBAR_FIRST + 2));
    ASSERT_TRUE(left.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_CONTROLBAR_FIRST + 3));
    ASSERT_TRUE(view.Create(nullptr, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &frame, AFX_IDW_PANE_FIRST));

    // Measuring only moves nothing.
    CRect query;
    frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST, reposQuery, &query);
    EXPECT_EQ(CRect(30, 20, client.right, client.bottom - 15), query);
    CRect r;
    view.GetWindowRect(&r);
    EXPECT_EQ(1, r.Width());

    frame.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, AFX_IDW_PANE_FIRST);
    struct Case {
        CWnd* w;
        CRect expected;
    };
    // The left bar's height already lacks the strips of top and bottom, so it has to be served
    // after both.
    const Case cases[] = {
        {&top, CRect(0, 0, client.right, 20)},
        {&bottom, CRect(0, client.bottom - 15, client.right, client.bottom)},
        {&left, CRect(0, 20, 30, client.bottom - 15)},
        {&view, CRect(30, 20, client.right, client.bottom - 15)},
    };
    for (const Case& c : cases) {
        c.w->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, the expected rectangles are in the frame's
        // client area.
        frame.ScreenToClient(&r);
        EXPECT_EQ(c.expected, r);
    }

    // SendMessageToDescendants, permanent objects only, and the initialisation broadcast.
    Recorder::Clear();
    frame.SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    // Each bar logs once; the view is a plain CWnd without a handler and adds nothing.
    EXPECT_EQ(3u, Recorder::Log().size());
    frame.DestroyWindow();
}

// ---------------------------------------------------------------------------------------
// Tooltips: one tooltip window per thread, fed from pre-translation.
class CTipHost : public CWnd {
public:
    // Only the first 50 pixels across hold a tool: x = 10 gives tool 1, x = 80 gives -1 for no
    // tool.
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override
    {
        if (point.x >= 50)
            return -1;
        pTI->hwnd = m_hWnd;
        pTI->uId = 1;
        pTI->rect = CRect(0, 0, 50, 50);
        pTI->lpszText = _strdup("Hinweis");   // freed by the caller
        return 1;
    }
};

TEST(Window, ToolTipsFollowTheHitTestAndAreCancelled)
{
    CTipHost host;
    ASSERT_TRUE(CreateTestWindow(host));
    // Has to come before the first mouse message, or the pre-translation has no tips to serve.
    host.EnableToolTips(TRUE);
    CPoint in(10, 10), out(80, 10);
    host.ClientToScreen(&in);
    host.ClientToScreen(&out);
    // A MSG carries the position twice: lParam in client coordinates, pt in screen coordinates.
    MSG m{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, in};
    // FALSE means the mouse message is only watched, not consumed, and goes on to normal dispatch.
    EXPECT_FALSE(host.PreTranslateMessage(&m));
    // This thread's tooltip window (other programs on the display may have their own).
    HWND tip = nullptr;
    for (HWND h = ::FindWindowExA(nullptr, nullptr, TOOLTIPS_CLASSA, nullptr); h && !tip;
         h = ::FindWindowExA(nullptr, h, TOOLTIPS_CLASSA, nullptr))
        if (::GetWindowThreadProcessId(h, nullptr) == ::GetCurrentThreadId())
            tip = h;
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(1, ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    TOOLINFOA ti{};
    ti.cbSize = sizeof ti;
    char text[32] = "";
    // The control copies the tool's text into this buffer, so it must be large enough for it.
    ti.lpszText = text;
    ASSERT_TRUE(::SendMessageA(tip, TTM_ENUMTOOLSA, 0, (LPARAM)&ti));
    EXPECT_STREQ("Hinweis", text);
    m.pt = out;
    m.lParam = MAKELPARAM(80, 10);
    host.PreTranslateMessage(&m);
    EXPECT_EQ(0, ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));  // outside every tool
    // Only pt moves back while lParam still says (80, 10). The tool returns all the same, so the
    // hit test goes by pt.
    m.pt = in;
    host.PreTranslateMessage(&m);
    EXPECT_EQ(1, ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    // Cancelling removes the tool at once, without another mouse message.
    CWnd::CancelToolTips();
    EXPECT_EQ(0, ::SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
    host.DestroyWindow();
}

}  // namespace
