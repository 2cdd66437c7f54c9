// A frame loaded from resources with a tool bar, a status bar and a dockable bar: the
// layout around the client window, docking, floating, dragging, bar commands, command
// UI of buttons and panes, status prompts and context help.
#include "framestest.h"

namespace {

// Control ID of the box bar. While the bar floats, the left dock bar holds this number in its
// array, cast to a pointer, to keep the bar's place; FindBar is asked for that value.
const UINT kBoxId = 0xE8A0;
// The order fixes the pane indexes used by the tests: 0 is the prompt pane, 1 caps lock, 2 num
// lock, 3 scroll lock.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

// A dockable bar of one fixed size.
class CBoxBar : public CControlBar {
public:
    // Both layout functions return this size, so the bar measures 60 by 40 whether it is docked on
    // a side or floating. The numbers 60 and 40 in the expected rectangles come from here.
    CSize m_size{60, 40};
    BOOL Create(CWnd* pParent, UINT nID)
    {
        // Set before the window is created, so that anything that runs during creation already
        // finds the alignment.
        m_dwStyle = CBRS_LEFT;
        return CWnd::Create(nullptr, "Kasten", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_size; }
    CSize CalcDynamicLayout(int, DWORD) override { return m_size; }
    // Pure virtual in CControlBar, so it needs a body; the box has no command items to update.
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

class CLayoutFrame : public CFrameWnd {
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CBoxBar m_wndBox;
    CWnd m_wndClient;
    // Command IDs in order of arrival. Tests compare the whole vector, so a command that runs
    // twice fails as well as one that is missing.
    std::vector<UINT> m_commands;
    // The lParam of WM_COMMANDHELP requests, in order of arrival.
    std::vector<LPARAM> m_helpRequests;
    // Read by OnUpdateRed, so a change shows on a button only after the next WM_IDLEUPDATECMDUI.
    BOOL m_bRedEnabled = TRUE;

    // The base call comes first because it creates the client window through OnCreateClient; the
    // bars follow. Returning -1 makes window creation fail, so LoadFrame fails and the assertion
    // in SetUp stops the test.
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
            return -1;
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(kIndicators, 4))
            return -1;
        if (!m_wndBox.Create(this, kBoxId))
            return -1;
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        m_wndBox.EnableDocking(CBRS_ALIGN_ANY);
        // The frame's call creates the dock bars along its edges, so it has to come before the two
        // DockControlBar calls.
        EnableDocking(CBRS_ALIGN_ANY);
        // With no dock bar named, the tool bar's own alignment decides, and it lands at the top.
        // The box is sent to the left dock bar by ID.
        DockControlBar(&m_wndToolBar);
        DockControlBar(&m_wndBox, AFX_IDW_DOCKBAR_LEFT);
        return 0;
    }
    // Runs inside CFrameWnd::OnCreate. The ID AFX_IDW_PANE_FIRST marks the window that
    // RecalcLayout gives the room the bars leave over, so the empty start rectangle doesn't
    // matter.
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        // A system colour index plus one is accepted by Windows as a class background brush, so
        // there is no brush object to free.
        return m_wndClient.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Inhalt",
                                  WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    }
    // One handler serves the whole ID range of the map entry; nID tells which command arrived.
    void OnCommandRange(UINT nID) { m_commands.push_back(nID); }
    void OnPlain() { m_commands.push_back(ID_CMD_PLAIN); }
    void OnUpdateRed(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRedEnabled); }
    // Sets only the check mark. The button stays enabled because the command has a handler.
    void OnUpdateGreen(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    // Records the request; the nonzero result tells the frame that help was given, so it doesn't
    // fall back to default help.
    LRESULT OnCommandHelp(WPARAM, LPARAM lParam)
    {
        m_helpRequests.push_back(lParam);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLayoutFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND_RANGE(ID_CMD_RED, ID_CMD_GREEN, &CLayoutFrame::OnCommandRange)
    ON_COMMAND(ID_CMD_PLAIN, &CLayoutFrame::OnPlain)
    ON_UPDATE_COMMAND_UI(ID_CMD_RED, &CLayoutFrame::OnUpdateRed)
    ON_UPDATE_COMMAND_UI(ID_CMD_GREEN, &CLayoutFrame::OnUpdateGreen)
    ON_MESSAGE(WM_COMMANDHELP, &CLayoutFrame::OnCommandHelp)
END_MESSAGE_MAP()

class FrameLayoutTest : public ::testing::Test {
protected:
    // Allocated with new and not deleted here: CFrameWnd deletes itself when its window is
    // destroyed, after which this pointer must not be used.
    CLayoutFrame* m_pFrame = nullptr;
    // Kept beside the pointer so that TearDown can ask whether the window still exists without
    // touching a frame object that may be gone.
    HWND m_hFrame = nullptr;

    // The fixed position and size matter to the tests that use screen coordinates: a bar floated
    // to (300, 260) starts inside a frame spanning 40 to 680 across and 40 to 460 down. The final
    // pump empties the queue before the test body starts.
    void SetUp() override
    {
        PrepareTestApp();
        m_pFrame = new CLayoutFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME));
        m_hFrame = m_pFrame->m_hWnd;
        ::SetWindowPos(m_hFrame, HWND_TOPMOST, 40, 40, 640, 420, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        m_pFrame->RecalcLayout();
        PumpPending();
    }
    void TearDown() override
    {
        // If LoadFrame failed, the handle is still null, IsWindow answers FALSE and nothing is
        // destroyed.
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpPending();
    }
    CRect Client() const
    {
        CRect r;
        ::GetClientRect(m_hFrame, &r);
        return r;
    }
    // Gives null when the frame has no bar with this ID or the bar is not a CDockBar.
    CDockBar* DockBar(UINT nID) const { return DYNAMIC_DOWNCAST(CDockBar, m_pFrame->GetControlBar(nID)); }
    // Asks for the horizontal, unstretched layout, so the answer holds even when the bar is hidden
    // or docked on a side. StatusHeight, by contrast, measures the real window.
    int ToolBarHeight() const { return m_pFrame->m_wndToolBar.CalcFixedLayout(FALSE, TRUE).cy; }
    int StatusHeight() const { return RectIn(m_pFrame->m_wndStatusBar.m_hWnd, m_hFrame).Height(); }
    CRect ClientWindow() const { return RectIn(m_pFrame->m_wndClient.m_hWnd, m_hFrame); }
    // Text the status control shows in one pane.
    CString ShownPaneText(int nIndex) const
    {
        // SB_GETTEXTA carries no buffer size, so the pane text has to fit in 255 characters plus
        // the terminator. Asking the control itself shows what is displayed, independent of what
        // CStatusBar remembers.
        char sz[256] = "";
        ::SendMessageA(m_pFrame->m_wndStatusBar.m_hWnd, SB_GETTEXTA, (WPARAM)nIndex, (LPARAM)sz);
        return CString(sz);
    }
};

// The low bit of a key's entry is its toggle state; the other bits are kept, so 0x80 becomes 0x81
// when switched on. The table belongs to the calling thread, which is also the thread that runs
// the frame's handlers.
void SetToggled(int vk, bool on)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[vk] = (BYTE)((keys[vk] & ~1) | (on ? 1 : 0));
    ::SetKeyboardState(keys);
}

// Same table, but the high bit means the key is held down: 0x01 becomes 0x81, and the toggle state
// survives.
void SetDown(int vk, bool down)
{
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[vk] = (BYTE)(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
    ::SetKeyboardState(keys);
}

TEST_F(FrameLayoutTest, LoadFrameTakesMenuAcceleratorsIconAndTitleFromTheResourceId)
{
    HMENU hMenu = ::GetMenu(m_hFrame);
    ASSERT_NE(hMenu, nullptr);
    char sz[64] = "";
    ::GetMenuStringA(hMenu, 0, sz, sizeof sz, MF_BYPOSITION);
    EXPECT_STREQ(sz, "&Datei");
    EXPECT_NE(m_pFrame->m_hAccelTable, nullptr);
    EXPECT_NE((HICON)::GetClassLongPtrA(m_hFrame, GCLP_HICON), nullptr);
    CString title;
    m_pFrame->GetWindowText(title);
    EXPECT_STREQ(title, "Testrahmen");

    // Ctrl+R is the accelerator of the red command.
    SetDown(VK_CONTROL, true);
    MSG msg{m_hFrame, WM_KEYDOWN, 'R', 0x00130001, 0, {0, 0}};
    // The accelerator lookup reads Ctrl from the thread's key state, which is why it was set
    // above. The resulting WM_COMMAND is sent, not posted, so m_commands can be checked without
    // pumping.
    EXPECT_TRUE(m_pFrame->PreTranslateMessage(&msg));
    // The key state outlives this test, so a Ctrl left down would affect later key handling in the
    // same thread.
    SetDown(VK_CONTROL, false);
    EXPECT_EQ(m_pFrame->m_commands, std::vector<UINT>{ID_CMD_RED});
}

TEST_F(FrameLayoutTest, RecalcLayoutPlacesTheBarsAroundTheClientWindow)
{
    CRect c = Client();
    int tb = ToolBarHeight();
    int sb = StatusHeight();
    // Rules out collapsed bars, with which the rectangles below could match without showing a real
    // layout.
    ASSERT_GT(tb, 15);
    ASSERT_GT(sb, 10);
    CDockBar* pTop = DockBar(AFX_IDW_DOCKBAR_TOP);
    CDockBar* pLeft = DockBar(AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(pTop && pLeft);
    EXPECT_EQ(::GetParent(m_pFrame->m_wndToolBar.m_hWnd), pTop->m_hWnd);
    EXPECT_EQ(::GetParent(m_pFrame->m_wndBox.m_hWnd), pLeft->m_hWnd);
    EXPECT_EQ(m_pFrame->m_wndToolBar.m_pDockBar, pTop);
    EXPECT_EQ(m_pFrame->m_wndBox.m_pDockBar, pLeft);

    // The top dock bar and the status bar span the full width; the left dock bar fits between them
    // and the client window takes the rest. With a client area of 600 by 350, tb 30 and sb 20, the
    // left dock bar is (0, 30, 60, 330), the box (0, 30, 60, 70) and the client window (60, 30,
    // 600, 330).
    struct Case {
        const char* what;
        CRect actual;
        CRect expected;
    } cases[] = {
        {"top dock bar", RectIn(pTop->m_hWnd, m_hFrame), CRect(0, 0, c.right, tb)},
        {"status bar", RectIn(m_pFrame->m_wndStatusBar.m_hWnd, m_hFrame), CRect(0, c.bottom - sb, c.right, c.bottom)},
        {"left dock bar", RectIn(pLeft->m_hWnd, m_hFrame), CRect(0, tb, 60, c.bottom - sb)},
        {"box bar", RectIn(m_pFrame->m_wndBox.m_hWnd, m_hFrame), CRect(0, tb, 60, tb + 40)},
        {"client window", ClientWindow(), CRect(60, tb, c.right, c.bottom - sb)},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(::EqualRect(&k.actual, &k.expected))
            << k.what << ": " << k.actual.left << "," << k.actual.top << "," << k.actual.right << ","
            << k.actual.bottom << " expected " << k.expected.left << "," << k.expected.top << ","
            << k.expected.right << "," << k.expected.bottom;

    // A bigger frame moves the status bar and grows the client window.
    ::SetWindowPos(m_hFrame, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos delivers WM_SIZE before it returns and the frame lays itself out in response,
    // so no RecalcLayout is needed here.
    CRect c2 = Client();
    EXPECT_EQ(RectIn(m_pFrame->m_wndStatusBar.m_hWnd, m_hFrame).bottom, c2.bottom);
    EXPECT_EQ(ClientWindow().right, c2.right);
    EXPECT_EQ(ClientWindow().bottom, c2.bottom - sb);
}

TEST_F(FrameLayoutTest, StatusBarPanesFollowTheKeyIndicators)
{
    CStatusBar& bar = m_pFrame->m_wndStatusBar;
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(ID_INDICATOR_NUM), 2);
    EXPECT_EQ(bar.GetItemID(3), (UINT)ID_INDICATOR_SCRL);
    UINT nID, nStyle;
    int cx;
    bar.GetPaneInfo(0, nID, nStyle, cx);
    // ID_SEPARATOR is 0, and the prompt pane reports it as its ID.
    EXPECT_EQ(nID, 0u);
    EXPECT_TRUE(nStyle & SBPS_STRETCH);
    // The prompt pane takes what the indicators leave.
    CRect r0, r1, r3;
    bar.GetItemRect(0, &r0);
    bar.GetItemRect(1, &r1);
    bar.GetItemRect(3, &r3);
    EXPECT_GT(r0.Width(), Client().Width() / 2);
    EXPECT_LE(r0.right, r1.left);
    EXPECT_LE(r3.right, Client().right);

    // The second case switches caps off while turning the others on, and the last one clears them
    // again, so the panes are tested in both directions.
    struct Case {
        bool caps, num, scroll;
    } cases[] = {{true, false, false}, {false, true, true}, {false, false, false}};
    for (const Case& k : cases) {
        SetToggled(VK_CAPITAL, k.caps);
        SetToggled(VK_NUMLOCK, k.num);
        SetToggled(VK_SCROLL, k.scroll);
        ::SendMessageA(bar.m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        // A key that is off leaves its pane disabled, and a disabled pane shows no text. With num
        // lock off, pane 2 answers an empty string although its indicator text is "NUM".
        EXPECT_EQ((bar.GetPaneStyle(1) & SBPS_DISABLED) == 0, k.caps);
        EXPECT_EQ((bar.GetPaneStyle(2) & SBPS_DISABLED) == 0, k.num);
        EXPECT_STREQ(ShownPaneText(1), k.caps ? "UF" : "");
        EXPECT_STREQ(ShownPaneText(2), k.num ? "NUM" : "");
        EXPECT_STREQ(ShownPaneText(3), k.scroll ? "RF" : "");
    }
    SetToggled(VK_NUMLOCK, false);
}

TEST_F(FrameLayoutTest, StatusPromptsComeFromTheStringTable)
{
    // A text in lParam is shown as it is; when lParam is null, wParam names the string to load.
    struct Case {
        const char* what;
        WPARAM wParam;
        const char* lParam;
        const char* shown;
    } cases[] = {
        {"own text", 0, "Messung l\xE4uft", "Messung l\xE4uft"},
        {"command prompt", ID_FILE_NEW, nullptr, "Legt ein neues Dokument an"},
        {"idle prompt", AFX_IDS_IDLEMESSAGE, nullptr, "Bereit"},
    };
    for (const Case& k : cases) {
        ::SendMessageA(m_hFrame, WM_SETMESSAGESTRING, k.wParam, (LPARAM)k.lParam);
        EXPECT_STREQ(ShownPaneText(0), k.shown) << k.what;
        EXPECT_STREQ(m_pFrame->m_wndStatusBar.GetPaneText(0), k.shown) << k.what;
    }
    // Menu tracking shows the item's prompt, closing the menu the idle prompt.
    ::SendMessageA(m_hFrame, WM_MENUSELECT, MAKEWPARAM(ID_CMD_RED, 0), (LPARAM)::GetMenu(m_hFrame));
    // The low word of wParam is the item's command ID and the high word its flags; zero flags mean
    // an ordinary item.
    EXPECT_STREQ(ShownPaneText(0), "Zeigt Rot");
    ::SendMessageA(m_hFrame, WM_POPMESSAGESTRING, ID_FILE_NEW, 0);
    EXPECT_STREQ(ShownPaneText(0), "Zeigt Rot");   // no pop while the menu is open
    ::SendMessageA(m_hFrame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // Flags of 0xFFFF with a null menu are how Windows reports that the menu has closed.
    EXPECT_STREQ(ShownPaneText(0), "Bereit");
    m_pFrame->SetMessageText("Fertig");
    EXPECT_STREQ(ShownPaneText(0), "Fertig");
    CString s;
    m_pFrame->m_wndStatusBar.GetWindowText(s);
    // The status bar's window text and pane 0 are the same text.
    EXPECT_STREQ(s, "Fertig");
}

TEST_F(FrameLayoutTest, BarFloatsAndDocksAgainThroughTheApi)
{
    CBoxBar& box = m_pFrame->m_wndBox;
    CDockBar* pLeft = DockBar(AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->FloatControlBar(&box, CPoint(300, 260));
    ASSERT_TRUE(box.IsFloating());
    // A floating bar sits inside a dock bar of its own, which sits inside the mini frame; hence
    // the parent of the dock bar, not of the box. The handle is kept so that it can be tested
    // after the mini frame is gone.
    HWND hMini = ::GetParent(box.m_pDockBar->m_hWnd);
    // FromHandlePermanent creates no temporary wrapper, so a non-null result is the real C++
    // object of the mini frame.
    CMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(hMini));
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(::IsWindowVisible(hMini));
    CRect rMini;
    ::GetWindowRect(hMini, &rMini);
    EXPECT_EQ(rMini.TopLeft(), CPoint(300, 260));
    CRect rInner;
    ::GetClientRect(hMini, &rInner);
    EXPECT_EQ(rInner.Size(), CSize(60, 40));
    // The left dock bar keeps the place of the bar, and the client window takes the room.
    EXPECT_EQ(pLeft->GetDockedCount(), 0);
    // The left dock bar now holds the box's ID in place of its pointer. The result is above 0
    // because slot 0 of the array is a null separator; -1 would mean not found.
    EXPECT_GT(pLeft->FindBar((CControlBar*)(UINT_PTR)kBoxId), 0);
    EXPECT_EQ(ClientWindow().left, 0);
    EXPECT_NE(m_pFrame->m_listControlBars.Find(box.m_pDockBar), nullptr);

    m_pFrame->DockControlBar(&box, AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->RecalcLayout();
    EXPECT_FALSE(box.IsFloating());
    EXPECT_EQ(box.m_pDockBar, pLeft);
    EXPECT_EQ(::GetParent(box.m_hWnd), pLeft->m_hWnd);
    // Docking again used up the placeholder, so searching for the ID finds nothing.
    EXPECT_EQ(pLeft->FindBar((CControlBar*)(UINT_PTR)kBoxId), -1);
    EXPECT_EQ(ClientWindow().left, 60);
    PumpPending();
    EXPECT_FALSE(::IsWindow(hMini));   // the empty mini frame closed
}

TEST_F(FrameLayoutTest, ToggleDockingReturnsToTheSamePlace)
{
    CBoxBar& box = m_pFrame->m_wndBox;
    CDockBar* pLeft = DockBar(AFX_IDW_DOCKBAR_LEFT);
    // Measured relative to the dock bar, so only the bar's place within it is compared.
    CRect before = RectIn(box.m_hWnd, pLeft->m_hWnd);
    // The first call floats the docked bar, the second docks it again at the place the dock
    // context remembered.
    box.m_pDockContext->ToggleDocking();
    ASSERT_TRUE(box.IsFloating());
    box.m_pDockContext->ToggleDocking();
    m_pFrame->RecalcLayout();
    PumpPending();
    EXPECT_FALSE(box.IsFloating());
    EXPECT_EQ(box.m_pDockBar, pLeft);
    CRect after = RectIn(box.m_hWnd, pLeft->m_hWnd);
    EXPECT_TRUE(::EqualRect(&before, &after));
}

TEST_F(FrameLayoutTest, DragLoopDocksWhereTheMouseIsReleasedAndEscapeCancels)
{
    CBoxBar& box = m_pFrame->m_wndBox;
    CRect rBox;
    ::GetWindowRect(box.m_hWnd, &rBox);
    CPoint start(rBox.left + 10, rBox.top + 10);
    CPoint clientRight(Client().right, 0);
    ::ClientToScreen(m_hFrame, &clientRight);
    // Move so that the bar's left edge lands 30 pixels before the frame's right edge.
    int dx = (clientRight.x - 30) - rBox.left;
    // The cancelled drag comes first because it must leave the bar on the left; the drop then
    // starts from the same place and ends in the right dock bar.
    struct Case {
        bool escape;
        UINT expectedDock;
    } cases[] = {{true, AFX_IDW_DOCKBAR_LEFT}, {false, AFX_IDW_DOCKBAR_RIGHT}};
    for (const Case& k : cases) {
        ::GetWindowRect(box.m_hWnd, &rBox);
        start = CPoint(rBox.left + 10, rBox.top + 10);
        // Example: with the box at screen x 48 and the client area's right edge at 672, dx is 672
        // - 30 - 48 = 594. The mouse goes from 58 to 652, and the 60 pixel wide bar would straddle
        // the edge.
        dx = (clientRight.x - 30) - rBox.left;
        // Empties the queue first, so that the drag loop meets only the messages posted below.
        PumpPending();
        ::PostMessageA(box.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + dx / 2, 10));
        ::PostMessageA(box.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10 + dx, 10));
        if (k.escape)
            ::PostMessageA(box.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        ::PostMessageA(box.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(10 + dx, 10));
        // StartDrag runs its own message loop until the button is released or the drag is
        // cancelled, so the mouse and key messages must already be queued. After Escape, the
        // button-up may still be waiting; the pump that follows clears it.
        box.m_pDockContext->StartDrag(start);
        PumpPending();
        m_pFrame->RecalcLayout();
        ASSERT_NE(box.m_pDockBar, nullptr);
        EXPECT_EQ((UINT)::GetDlgCtrlID(box.m_pDockBar->m_hWnd), k.expectedDock) << (k.escape ? "escape" : "drop");
        // Both ways out of the loop have to give up the mouse capture.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    // The left side is empty now, so the client window starts at 0 and gives up 60 pixels on the
    // right.
    EXPECT_EQ(ClientWindow().left, 0);
    EXPECT_EQ(ClientWindow().right, Client().right - 60);
    EXPECT_EQ(box.m_pDockContext->m_uMRUDockID, (UINT)AFX_IDW_DOCKBAR_RIGHT);
}

TEST_F(FrameLayoutTest, FloatingBarIsDraggedBackByItsMiniFrameAndClosingHidesIt)
{
    CBoxBar& box = m_pFrame->m_wndBox;
    m_pFrame->FloatControlBar(&box, CPoint(360, 300));
    ASSERT_TRUE(box.IsFloating());
    HWND hMini = ::GetParent(box.m_pDockBar->m_hWnd);

    // Closing the mini frame hides the bar; showing the bar brings the frame back.
    ::SendMessageA(hMini, WM_CLOSE, 0, 0);
    // The handle stays valid: the mini frame is only hidden, which lets ShowControlBar bring the
    // same window back.
    EXPECT_FALSE(::IsWindowVisible(hMini));
    EXPECT_FALSE(box.IsVisible());
    m_pFrame->ShowControlBar(&box, TRUE, FALSE);
    EXPECT_TRUE(::IsWindowVisible(hMini));
    EXPECT_TRUE(box.IsVisible());

    // A drag from the caption onto the left edge docks it there again.
    CRect rMini, rBox;
    ::GetWindowRect(hMini, &rMini);
    ::GetWindowRect(box.m_hWnd, &rBox);
    CPoint start(rMini.left + 10, rMini.top + 5);
    CPoint frameOrigin(0, 0);
    ::ClientToScreen(m_hFrame, &frameOrigin);
    int tb = ToolBarHeight();
    // The drag rectangle starts at the bar's window; move its left edge to the frame's
    // left edge and its top below the tool bar.
    int dx = frameOrigin.x - rBox.left;
    // Example: with the client area's origin at (48, 90), tb 30 and the box at (364, 322), dx is
    // -316 and dy is 90 + 30 + 20 - 322 = -182. A start at (370, 305) then ends at (54, 123).
    int dy = frameOrigin.y + tb + 20 - rBox.top;
    // The mouse messages go to the box, so the end point is converted to its client coordinates
    // and may be negative; MAKELPARAM keeps the low 16 bits, which are read back as signed. The
    // caption press uses screen coordinates and is sent last, because it starts the drag loop that
    // consumes the posted messages.
    CPoint endClient(start.x + dx, start.y + dy);
    ::ScreenToClient(box.m_hWnd, &endClient);
    PumpPending();
    ::PostMessageA(box.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(endClient.x, endClient.y));
    ::PostMessageA(box.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(endClient.x, endClient.y));
    ::SendMessageA(hMini, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(start.x, start.y));
    PumpPending();
    m_pFrame->RecalcLayout();
    EXPECT_FALSE(box.IsFloating());
    EXPECT_EQ(box.m_pDockBar, DockBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(::IsWindow(hMini));
    EXPECT_EQ(ClientWindow().left, 60);
}

TEST_F(FrameLayoutTest, BarCommandsShowAndHideBarsAndCheckTheirMenuItems)
{
    // Stands in for a menu item and records the check state; -1 means no handler set one. Enable
    // is overridden too, because the base version acts on a menu or a window and the probe has
    // neither.
    struct CheckProbe : CCmdUI {
        int nCheck = -1;
        void SetCheck(int n) override { nCheck = n; }
        void Enable(BOOL) override {}
    };
    CRect c = Client();
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_FALSE(::IsWindowVisible(m_pFrame->m_wndStatusBar.m_hWnd));
    EXPECT_EQ(ClientWindow().bottom, c.bottom);
    CheckProbe probe;
    probe.m_nID = ID_VIEW_STATUS_BAR;
    probe.DoUpdate(m_pFrame, TRUE);
    EXPECT_EQ(probe.nCheck, 0);
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_VIEW_STATUS_BAR, 0);
    EXPECT_TRUE(::IsWindowVisible(m_pFrame->m_wndStatusBar.m_hWnd));
    probe.DoUpdate(m_pFrame, TRUE);
    EXPECT_EQ(probe.nCheck, 1);

    // The menu gets checks from the bars and greys commands without a handler.
    HMENU hView = ::GetSubMenu(::GetMenu(m_hFrame), 1);
    HMENU hFile = ::GetSubMenu(::GetMenu(m_hFrame), 0);
    ::SendMessageA(m_hFrame, WM_INITMENUPOPUP, (WPARAM)hView, 1);
    ::SendMessageA(m_hFrame, WM_INITMENUPOPUP, (WPARAM)hFile, 0);
    // ID_CMD_PLAIN has a command handler but no update handler and so stays enabled and unchecked,
    // while ID_FILE_PRINT has no handler and is greyed. The state is masked so that other menu
    // flags don't disturb the comparison.
    struct Item {
        HMENU hMenu;
        UINT nID;
        UINT state;
    } items[] = {
        {hView, ID_VIEW_TOOLBAR, MF_CHECKED},
        {hView, ID_VIEW_STATUS_BAR, MF_CHECKED},
        {hView, ID_CMD_PLAIN, 0},
        {hFile, ID_FILE_PRINT, MF_GRAYED},
    };
    for (const Item& it : items)
        EXPECT_EQ(::GetMenuState(it.hMenu, it.nID, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), it.state) << it.nID;
}

TEST_F(FrameLayoutTest, DelayedHideTakesEffectAtTheNextIdleLayout)
{
    CToolBar& tb = m_pFrame->m_wndToolBar;
    // The last argument asks for a delayed change. IsVisible already answers with the coming
    // state, while the window and the layout stay as they were until the idle message.
    m_pFrame->ShowControlBar(&tb, FALSE, TRUE);
    EXPECT_TRUE(::IsWindowVisible(tb.m_hWnd));
    EXPECT_FALSE(tb.IsVisible());
    EXPECT_EQ(ClientWindow().top, ToolBarHeight());
    ::SendMessageA(m_hFrame, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(::IsWindowVisible(tb.m_hWnd));
    EXPECT_EQ(ClientWindow().top, 0);
}

TEST_F(FrameLayoutTest, ToolBarButtonsRunCommandsAndShowTheirImages)
{
    CToolBar& tb = m_pFrame->m_wndToolBar;
    ASSERT_EQ(tb.GetCount(), 4);
    // The separator occupies index 2 and counts as a button, so blue is at 3.
    EXPECT_EQ(tb.CommandToIndex(ID_CMD_BLUE), 3);
    EXPECT_TRUE(tb.GetButtonStyle(2) & TBBS_SEPARATOR);
    // Aims at the button's centre as the bar reports it, so button sizes need not be known here.
    // The pump delivers both messages before the lambda returns, so the result can be checked at
    // once.
    auto click = [&](int i) {
        CRect r;
        tb.GetItemRect(i, &r);
        CPoint c = r.CenterPoint();
        ::PostMessageA(tb.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.x, c.y));
        ::PostMessageA(tb.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
        PumpPending();
    };
    ::SendMessageA(tb.m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    click(0);
    EXPECT_EQ(m_pFrame->m_commands, std::vector<UINT>{ID_CMD_RED});
    // Red is enabled by its update handler, green is checked by its own, and blue is disabled
    // because the frame handles no such command.
    struct Case {
        int index;
        UINT style;
    } cases[] = {{0, 0}, {1, TBBS_CHECKED}, {3, TBBS_DISABLED}};
    for (const Case& k : cases)
        EXPECT_EQ(tb.GetButtonStyle(k.index) & (TBBS_CHECKED | TBBS_DISABLED), k.style) << k.index;

    // The images of the strip appear on the buttons.
    ::RedrawWindow(m_hFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // RDW_UPDATENOW made the windows paint before RedrawWindow returned, so the pixels can be read
    // now.
    CRect r0, r1;
    tb.GetItemRect(0, &r0);
    tb.GetItemRect(1, &r1);
    EXPECT_EQ(ScreenPixel(tb.m_hWnd, r0.CenterPoint().x, r0.CenterPoint().y), RGB(255, 0, 0));
    EXPECT_EQ(ScreenPixel(tb.m_hWnd, r1.CenterPoint().x, r1.CenterPoint().y), RGB(0, 255, 0));

    // A disabled button does nothing.
    m_pFrame->m_bRedEnabled = FALSE;
    ::SendMessageA(tb.m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_TRUE(tb.GetButtonStyle(0) & TBBS_DISABLED);
    click(0);
    click(1);
    // The second red click added nothing; the only new entry is green.
    EXPECT_EQ(m_pFrame->m_commands, (std::vector<UINT>{ID_CMD_RED, ID_CMD_GREEN}));
}

TEST_F(FrameLayoutTest, ContextHelpModeAsksForHelpInsteadOfRunningTheCommand)
{
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_CONTEXT_HELP, 0);
    EXPECT_TRUE(m_pFrame->m_bHelpMode);
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_CMD_PLAIN, 0);
    EXPECT_TRUE(m_pFrame->m_commands.empty());
    // In help mode the command ID becomes a help context by adding 0x10000, the MFC base for
    // commands.
    EXPECT_EQ(m_pFrame->m_helpRequests, std::vector<LPARAM>{(LPARAM)(0x10000 + ID_CMD_PLAIN)});
    // One request ends help mode, so the same command runs normally when sent again.
    EXPECT_FALSE(m_pFrame->m_bHelpMode);
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_CMD_PLAIN, 0);
    EXPECT_EQ(m_pFrame->m_commands, std::vector<UINT>{ID_CMD_PLAIN});
}

TEST_F(FrameLayoutTest, DialogBarSendsItsCommandsToTheFrameAndTakesCommandUi)
{
    CDialogBar* pBar = new CDialogBar;
    ASSERT_TRUE(pBar->Create(m_pFrame, IDD_DLGBAR, CBRS_BOTTOM | WS_VISIBLE, AFX_IDW_DIALOGBAR));
    // Makes the bar delete itself when its window is destroyed, so the test needs no delete for
    // it.
    pBar->m_bAutoDelete = TRUE;
    m_pFrame->RecalcLayout();
    EXPECT_EQ(m_pFrame->GetControlBar(AFX_IDW_DIALOGBAR), pBar);
    CRect rBar = RectIn(pBar->m_hWnd, m_hFrame);
    EXPECT_EQ(rBar.bottom, RectIn(m_pFrame->m_wndStatusBar.m_hWnd, m_hFrame).top);
    // Laid out after the dock bars it was created after: beside the left one.
    EXPECT_EQ(rBar.left, 60);
    EXPECT_EQ(rBar.right, Client().right);
    ::SendMessageA(::GetDlgItem(pBar->m_hWnd, ID_CMD_PLAIN), BM_CLICK, 0, 0);
    EXPECT_EQ(m_pFrame->m_commands, std::vector<UINT>{ID_CMD_PLAIN});
    // The bar is sent the idle message, but its buttons are updated through the frame's handlers:
    // red follows m_bRedEnabled, and plain stays enabled because it has a command handler.
    m_pFrame->m_bRedEnabled = FALSE;
    ::SendMessageA(pBar->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pBar->m_hWnd, ID_CMD_RED)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(pBar->m_hWnd, ID_CMD_PLAIN)));
}

// Where each bar is: dock bar and row/column, or the mini frame's position; visibility.
std::vector<std::string> LayoutOf(CLayoutFrame* pFrame)
{
    std::vector<std::string> out;
    // The order fixes the result's indexes: 0 tool bar, 1 box, 2 status bar.
    CControlBar* bars[] = {&pFrame->m_wndToolBar, &pFrame->m_wndBox, &pFrame->m_wndStatusBar};
    for (CControlBar* pBar : bars) {
        char sz[128];
        CDockBar* pDock = pBar->m_pDockBar;
        // A bar that is not docked at all, such as the status bar, gets only its visibility: "frei
        // 1" or "frei 0".
        if (!pDock) {
            sprintf(sz, "frei %d", pBar->IsVisible() ? 1 : 0);
        } else if (pDock->m_bFloating) {
            CRect r;
            ::GetWindowRect(::GetParent(pDock->m_hWnd), &r);
            sprintf(sz, "schwebt %ld,%ld %d", r.left, r.top, ::IsWindowVisible(::GetParent(pDock->m_hWnd)) ? 1 : 0);
        } else {
            // Null entries in m_arrBars separate rows, and slot 0 is one, so the scan starts at 1.
            // Placeholders count as columns. For null, box placeholder, null, tool bar, null, the
            // placeholder gives column 1, the next null moves to row 1, column 0, and the tool bar
            // is found there: "r1 c0".
            int row = 0, col = 0;
            for (int i = 1; i < pDock->m_arrBars.GetSize(); i++) {
                if (pDock->m_arrBars[i] == pBar)
                    break;
                if (pDock->m_arrBars[i] == nullptr) {
                    row++;
                    col = 0;
                } else {
                    col++;
                }
            }
            sprintf(sz, "%X r%d c%d %d", ::GetDlgCtrlID(pDock->m_hWnd), row, col, pBar->IsVisible() ? 1 : 0);
        }
        out.push_back(sz);
    }
    return out;
}

void ArrangeLayoutA(CLayoutFrame* pFrame)
{
    // Floated before the tool bar is docked, so the box's placeholder holds row 0 of the left dock
    // bar and the tool bar gets row 1.
    pFrame->FloatControlBar(&pFrame->m_wndBox, CPoint(320, 280));
    pFrame->DockControlBar(&pFrame->m_wndToolBar, AFX_IDW_DOCKBAR_LEFT);
    pFrame->ShowControlBar(&pFrame->m_wndStatusBar, FALSE, FALSE);
    pFrame->RecalcLayout();
    PumpPending();
}

// Changes the place or visibility of each of the three bars compared with ArrangeLayoutA, so
// restoring A has to bring back a floating bar, a docked bar and a hidden one.
void ArrangeLayoutB(CLayoutFrame* pFrame)
{
    pFrame->DockControlBar(&pFrame->m_wndBox, AFX_IDW_DOCKBAR_RIGHT);
    pFrame->DockControlBar(&pFrame->m_wndToolBar, AFX_IDW_DOCKBAR_BOTTOM);
    pFrame->ShowControlBar(&pFrame->m_wndStatusBar, TRUE, FALSE);
    pFrame->RecalcLayout();
    PumpPending();
}

TEST_F(FrameLayoutTest, DockStateSavedToTheRegistryComesBackAsTheSameLayout)
{
    ArrangeLayoutA(m_pFrame);
    const std::vector<std::string> a = LayoutOf(m_pFrame);
    EXPECT_EQ(a[0], "E81C r1 c0 1");   // row 0 keeps the place of the floating box
    EXPECT_EQ(a[1], "schwebt 320,280 1");
    EXPECT_EQ(a[2], "frei 0");
    m_pFrame->SaveBarState("Leisten");
    // Dock bars are saved as well: the four at the edges and the frame's three bars already make
    // 7, before the floating one is counted.
    EXPECT_GE(TestApp().GetProfileInt("Leisten-Summary", "Bars", 0), 7u);

    ArrangeLayoutB(m_pFrame);
    // If the second arrangement equalled the first, the comparison after loading would prove
    // nothing.
    ASSERT_NE(LayoutOf(m_pFrame), a);
    m_pFrame->LoadBarState("Leisten");
    PumpPending();
    EXPECT_EQ(LayoutOf(m_pFrame), a);
    // The client window is laid out for the loaded state too.
    EXPECT_EQ(ClientWindow().left, m_pFrame->m_wndToolBar.CalcFixedLayout(FALSE, FALSE).cx);
    EXPECT_EQ(ClientWindow().bottom, Client().bottom);
}

TEST_F(FrameLayoutTest, DockStateGoesThroughAnArchive)
{
    ArrangeLayoutA(m_pFrame);
    const std::vector<std::string> a = LayoutOf(m_pFrame);
    CMemFile file;
    {
        CDockState state;
        m_pFrame->GetDockState(state);
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
        // Close writes the archive's buffer out to the file, which must happen before the file is
        // rewound and read.
        ar.Close();
    }
    ArrangeLayoutB(m_pFrame);
    file.SeekToBegin();
    CDockState loaded;
    {
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    // Reading the archive only filled the state object; this call is what rearranges the frame.
    m_pFrame->SetDockState(loaded);
    PumpPending();
    EXPECT_EQ(LayoutOf(m_pFrame), a);
}

TEST_F(FrameLayoutTest, DamagedDockStatesAreRefusedAndChangeNothing)
{
    // A good archive to damage.
    CMemFile good;
    {
        CDockState state;
        m_pFrame->GetDockState(state);
        CArchive ar(&good, CArchive::store);
        state.Serialize(ar);
        ar.Close();
    }
    good.SeekToBegin();
    std::vector<BYTE> bytes((size_t)good.GetLength());
    good.Read(bytes.data(), (UINT)bytes.size());
    // A cut at 10 ends inside the screen size. The 100000 written at 12 is 0x186A0, so the count
    // WORD reads 0x86A0, or 34464, and the upper half spills into the first bar's ID. The version
    // at offset 0 becomes 7.
    struct Case {
        const char* what;
        size_t offset;   // where a DWORD is replaced, or the length to cut to
        DWORD value;
        bool cut;
        int cause;
    } cases[] = {
        {"cut short", 10, 0, true, CArchiveException::endOfFile},
        {"newer version", 0, 7, false, CArchiveException::badSchema},
        // version DWORD, screen size 2 DWORD, count WORD at 12, first bar id at 14
        {"too many bars", 12, 100000, false, CArchiveException::badIndex},
        {"bar id 0", 14, 0, false, CArchiveException::badIndex},
    };
    const std::vector<std::string> before = LayoutOf(m_pFrame);
    for (const Case& k : cases) {
        // Damages a fresh copy, so the cases don't add up.
        std::vector<BYTE> v = bytes;
        if (k.cut)
            v.resize(k.offset);
        else
            memcpy(v.data() + k.offset, &k.value, 4);
        CMemFile f;
        f.Write(v.data(), (UINT)v.size());
        f.SeekToBegin();
        CDockState state;
        // Stays -1 when nothing is thrown, which matches none of the expected causes.
        int cause = -1;
        try {
            CArchive ar(&f, CArchive::load);
            state.Serialize(ar);
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            // MFC throws exceptions by pointer, and the handler that ends them has to release them
            // with Delete.
            e->Delete();
        }
        EXPECT_EQ(cause, k.cause) << k.what;
    }
    EXPECT_EQ(LayoutOf(m_pFrame), before);

    // A registry state that claims too much is ignored.
    TestApp().WriteProfileInt("Kaputt-Summary", "Bars", 5000);
    // The summary claims 5000 bars with no entries written for them, and the layout must stay as
    // it was.
    m_pFrame->LoadBarState("Kaputt");
    EXPECT_EQ(LayoutOf(m_pFrame), before);
}

TEST(MdiFrameTest, ChildFramesLiveInTheClientAndShareTheirMenu)
{
    PrepareTestApp();
    CMDIFrameWnd* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
    HWND hFrame = pFrame->m_hWnd;
    ::ShowWindow(hFrame, SW_SHOWNOACTIVATE);
    ASSERT_NE(pFrame->m_hWndMDIClient, nullptr);
    // The MDI client has the same ID as an ordinary client window, so the frame's layout gives it
    // the room the bars leave.
    EXPECT_EQ(::GetDlgCtrlID(pFrame->m_hWndMDIClient), AFX_IDW_PANE_FIRST);
    CMDIChildWnd* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->LoadFrame(IDR_DOCTYPE, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, pFrame));
    // The child object deletes itself with its window, so the check after MDIDestroy needs the
    // handle.
    HWND hChild = pChild->m_hWnd;
    pChild->ActivateFrame();
    EXPECT_EQ(::GetParent(hChild), pFrame->m_hWndMDIClient);
    EXPECT_EQ(pFrame->MDIGetActive(), pChild);
    EXPECT_EQ(pFrame->GetActiveFrame(), pChild);
    EXPECT_EQ(pChild->GetMDIFrame(), pFrame);
    // The child's menu stands in the frame while it is active.
    char sz[64] = "";
    ::GetMenuStringA(::GetMenu(hFrame), 0, sz, sizeof sz, MF_BYPOSITION);
    EXPECT_STREQ(sz, "&Datei");
    // The first title is "&Datei" in the main frame's menu too, so the count is what shows the
    // switch: the frame's own menu has at least two popups, as the menu test uses index 1.
    EXPECT_EQ(::GetMenuItemCount(::GetMenu(hFrame)), 1);
    pChild->MDIDestroy();
    EXPECT_FALSE(::IsWindow(hChild));
    EXPECT_EQ(pFrame->MDIGetActive(), nullptr);
    ::DestroyWindow(hFrame);
    PumpPending();
}

}  // namespace
