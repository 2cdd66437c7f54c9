// The application's exit command, its document templates, the context-help pick loop,
// MDI children sharing their template's menu and accelerators and the pseudo-inactive
// child, the framework's own texts and cached metrics, and the per-thread OLE state.
#include "framestest.h"

namespace {

const UINT kHelpChildId = 0x7001;

// A child window that knows help contexts for its left and right half.
class CHelpChild : public CWnd {
public:
    std::vector<CPoint> m_asked;
    LRESULT OnHelpHitTest(WPARAM, LPARAM lParam)
    {
        CPoint pt((short)LOWORD(lParam), (short)HIWORD(lParam));
        m_asked.push_back(pt);
        return pt.x < 50 ? HID_BASE_CONTROL + 1 : HID_BASE_CONTROL + 2;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHelpChild, CWnd)
    ON_MESSAGE(WM_HELPHITTEST, &CHelpChild::OnHelpHitTest)
END_MESSAGE_MAP()

class CHelpFrame : public CFrameWnd {
public:
    CHelpChild m_wndChild;
    std::vector<LPARAM> m_help;
    LRESULT OnCommandHelp(WPARAM, LPARAM lParam)
    {
        m_help.push_back(lParam);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHelpFrame, CFrameWnd)
    ON_MESSAGE(WM_COMMANDHELP, &CHelpFrame::OnCommandHelp)
END_MESSAGE_MAP()

class HelpTest : public ::testing::Test {
protected:
    CHelpFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    void SetUp() override
    {
        PrepareTestApp();
        m_pFrame = new CHelpFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Hilfe", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 350)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(m_pFrame->m_wndChild.Create(AfxRegisterWndClass(0), "Kind", WS_CHILD | WS_VISIBLE,
                                                CRect(20, 30, 120, 90), m_pFrame, kHelpChildId));
        ::SetWindowPos(m_hFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
        PumpPending();
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpPending();
    }
    // Clicks at a client point of the frame while it holds the mouse.
    void ClickFrame(CPoint pt)
    {
        ::PostMessageA(m_hFrame, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        PumpPending();
    }
};

TEST_F(HelpTest, PickLoopAsksTheWindowUnderTheClick)
{
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_CONTEXT_HELP, 0);
    EXPECT_TRUE(m_pFrame->m_bHelpMode);
    EXPECT_TRUE(TestApp().m_bHelpMode);
    EXPECT_EQ(::GetCapture(), m_hFrame);
    // A click on the child's right half (child point 70,20).
    ClickFrame(CPoint(20 + 70, 30 + 20));
    EXPECT_EQ(m_pFrame->m_wndChild.m_asked, std::vector<CPoint>{CPoint(70, 20)});
    EXPECT_EQ(m_pFrame->m_help, std::vector<LPARAM>{(LPARAM)(HID_BASE_CONTROL + 2)});
    EXPECT_FALSE(m_pFrame->m_bHelpMode);
    EXPECT_FALSE(TestApp().m_bHelpMode);
    EXPECT_NE(::GetCapture(), m_hFrame);
    // Escape ends the loop without help; the next click is an ordinary click.
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_CONTEXT_HELP, 0);
    ::PostMessageA(m_hFrame, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPending();
    EXPECT_FALSE(m_pFrame->m_bHelpMode);
    ClickFrame(CPoint(30, 40));
    EXPECT_EQ(m_pFrame->m_help.size(), 1u);
    EXPECT_EQ(m_pFrame->m_wndChild.m_asked.size(), 1u);
}

TEST_F(HelpTest, SystemCommandsInHelpModeAskForTheirHelpContext)
{
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_CONTEXT_HELP, 0);
    ::SendMessageA(m_hFrame, WM_SYSCOMMAND, SC_MOVE, 0);
    EXPECT_EQ(m_pFrame->m_help, std::vector<LPARAM>{(LPARAM)HID_SC_MOVE});
    EXPECT_EQ(HID_SC_MOVE, 0x1EF01u);
    EXPECT_FALSE(TestApp().m_bHelpMode);
}

TEST_F(HelpTest, SystemMenuPromptsAndIdleMessageComeFromTheFrameworksTexts)
{
    struct Case {
        UINT nID;
        const char* text;
    } cases[] = {
        {AFX_IDS_IDLEMESSAGE, "Bereit"},
        {AFX_IDS_UNTITLED, "Unbenannt"},
        {ID_COMMAND_FROM_SC(SC_CLOSE), "Schlie\xDF" "t das aktive Fenster und fragt, ob die Dokumente gespeichert werden sollen"},
        {ID_COMMAND_FROM_SC(SC_RESTORE), "Stellt die normale Gr\xF6\xDF" "e des Fensters wieder her"},
        {ID_CMD_RED, "Zeigt Rot\nRot"},   // the program's own table comes first
    };
    for (const Case& c : cases) {
        CString s;
        EXPECT_TRUE(s.LoadString(c.nID)) << std::hex << c.nID;
        EXPECT_STREQ((LPCTSTR)s, c.text);
    }
    CString none;
    EXPECT_FALSE(none.LoadString(0xEFFE));
    CString s;
    AfxFormatString2(s, AFX_IDS_PRINTONPORT, "LPT1", "x");
    EXPECT_STREQ((LPCTSTR)s, "an LPT1");
    LPCTSTR parts[] = {"A", nullptr, "C"};
    AfxFormatStrings(s, "%3-%2-%1-%4%%", parts, 3);
    EXPECT_STREQ((LPCTSTR)s, "C--A-%%");
    // The frame shows a system command's prompt while it is selected in the menu.
    CString prompt;
    m_pFrame->GetMessageString(ID_COMMAND_FROM_SC(SC_MOVE), prompt);
    EXPECT_STREQ((LPCTSTR)prompt, "\xC4ndert die Position des Fensters");
}

TEST_F(HelpTest, CachedMetricsFollowADisplayChange)
{
    EXPECT_EQ(afxData.cxBorder2, ::GetSystemMetrics(SM_CXBORDER) * 2);
    EXPECT_EQ(afxData.cyBorder2, ::GetSystemMetrics(SM_CYBORDER) * 2);
    EXPECT_EQ(afxData.cxVScroll, ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(afxData.cyHScroll, ::GetSystemMetrics(SM_CYHSCROLL));
    afxData.cxBorder2 = 99;
    afxData.cyHScroll = 99;
    ::SendMessageA(m_hFrame, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    EXPECT_EQ(afxData.cxBorder2, ::GetSystemMetrics(SM_CXBORDER) * 2);
    EXPECT_EQ(afxData.cyHScroll, ::GetSystemMetrics(SM_CYHSCROLL));
    afxData.cxVScroll = 99;
    ::SendMessageA(m_hFrame, WM_SETTINGCHANGE, 0, 0);
    EXPECT_EQ(afxData.cxVScroll, ::GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(HelpTest, AppExitClosesTheMainWindow)
{
    CWnd* pOldMain = TestApp().m_pMainWnd;
    TestApp().m_pMainWnd = m_pFrame;
    ::SendMessageA(m_hFrame, WM_COMMAND, ID_APP_EXIT, 0);
    TestApp().m_pMainWnd = pOldMain;
    EXPECT_FALSE(::IsWindow(m_hFrame));
    // The frame's last message ended the message loop; this test keeps pumping.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

DWORD WINAPI OleStateOfAnotherThread(LPVOID p)
{
    *static_cast<BOOL*>(p) = AfxOleIsInitialized();
    return 0;
}

TEST(FrameworkState, OleIsInitialisedPerThreadAndDocumentsHoldNoActiveItem)
{
    PrepareTestApp();
    EXPECT_TRUE(AfxOleIsInitialized());
    BOOL bOther = TRUE;
    HANDLE h = ::CreateThread(nullptr, 0, OleStateOfAnotherThread, &bOther, 0, nullptr);
    ASSERT_NE(h, nullptr);
    ::WaitForSingleObject(h, INFINITE);
    ::CloseHandle(h);
    EXPECT_FALSE(bOther);
    COleDocument* pDoc = static_cast<COleDocument*>(RUNTIME_CLASS(COleDocument)->CreateObject());
    EXPECT_EQ(pDoc, nullptr);   // not creatable by class; made as a base only
    struct CMyOleDoc : COleDocument {
    } doc;
    EXPECT_TRUE(doc.IsKindOf(RUNTIME_CLASS(CDocument)));
    EXPECT_EQ(doc.GetInPlaceActiveItem(nullptr), nullptr);
}

TEST(MdiTemplates, ChildrenShareTheTemplatesMenuAndTheAppListsItsTemplates)
{
    PrepareTestApp();
    CMultiDocTemplate* pTemplate =
        new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CDocument), RUNTIME_CLASS(CMDIChildWnd), nullptr);
    ASSERT_NE(pTemplate->m_hMenuShared, nullptr);
    ASSERT_NE(pTemplate->m_hAccelTable, nullptr);
    // The application lists its templates in the order they came.
    int nBefore = 0;
    for (POSITION pos = TestApp().GetFirstDocTemplatePosition(); pos;) {
        TestApp().GetNextDocTemplate(pos);
        nBefore++;
    }
    TestApp().AddDocTemplate(pTemplate);
    CDocTemplate* pLast = nullptr;
    int nAfter = 0;
    for (POSITION pos = TestApp().GetFirstDocTemplatePosition(); pos;) {
        pLast = TestApp().GetNextDocTemplate(pos);
        nAfter++;
    }
    EXPECT_EQ(nAfter, nBefore + 1);
    EXPECT_EQ(pLast, pTemplate);

    CMDIFrameWnd* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME));
    HWND hFrame = pFrame->m_hWnd;
    ::ShowWindow(hFrame, SW_SHOWNOACTIVATE);
    CCreateContext ctx;
    ctx.m_pNewDocTemplate = pTemplate;
    CMDIChildWnd* pA = new CMDIChildWnd;
    CMDIChildWnd* pB = new CMDIChildWnd;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
    ASSERT_TRUE(pA->LoadFrame(IDR_DOCTYPE, dwStyle, pFrame, &ctx));
    ASSERT_TRUE(pB->LoadFrame(IDR_DOCTYPE, dwStyle, pFrame, &ctx));
    EXPECT_EQ(pA->m_hMenuShared, pTemplate->m_hMenuShared);
    EXPECT_EQ(pB->m_hMenuShared, pTemplate->m_hMenuShared);
    EXPECT_EQ(pA->m_hAccelTable, pTemplate->m_hAccelTable);
    pB->ActivateFrame();
    EXPECT_EQ(pFrame->MDIGetActive(), pB);
    // Hidden while still active in the client: pseudo-inactive, no active child.
    ::ShowWindow(pB->m_hWnd, SW_HIDE);
    EXPECT_TRUE(pB->m_bPseudoInactive);
    EXPECT_EQ(pFrame->MDIGetActive(), nullptr);
    ::ShowWindow(pB->m_hWnd, SW_SHOW);
    EXPECT_FALSE(pB->m_bPseudoInactive);
    EXPECT_EQ(pFrame->MDIGetActive(), pB);
    // Children going leave the template's handles alive.
    pA->MDIDestroy();
    pB->MDIDestroy();
    EXPECT_TRUE(::IsMenu(pTemplate->m_hMenuShared));
    ACCEL acc[2];
    EXPECT_EQ(::CopyAcceleratorTableA(pTemplate->m_hAccelTable, acc, 2), 1);
    ::DestroyWindow(hFrame);
    PumpPending();
    // The application keeps the templates it had before.
    CPtrList& list = TestApp().m_pDocManager->m_templateList;
    list.RemoveAt(list.Find(pTemplate));
    delete pTemplate;
}

}  // namespace

namespace {

TEST(StatusBarPanes, TextsSetWithoutUpdateWaitForUpdateAllPanes)
{
    PrepareTestApp();
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Status", WS_OVERLAPPEDWINDOW, CRect(60, 60, 460, 260)));
    CStatusBar bar;
    const UINT ids[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    ASSERT_TRUE(bar.Create(pFrame));
    ASSERT_TRUE(bar.SetIndicators(ids, 2));
    CStatusBarCtrl& ctrl = bar.GetStatusBarCtrl();
    EXPECT_EQ(ctrl.m_hWnd, bar.m_hWnd);
    bar.SetPaneText(0, "jetzt", TRUE);
    EXPECT_STREQ((LPCTSTR)ctrl.GetText(0), "jetzt");
    EXPECT_EQ(bar.GetPaneFlags(0) & SBPF_UPDATE, 0u);
    bar.SetPaneText(0, "sp\xE4ter", FALSE);
    EXPECT_STREQ((LPCTSTR)ctrl.GetText(0), "jetzt");
    EXPECT_EQ(bar.GetPaneFlags(0) & SBPF_UPDATE, (UINT)SBPF_UPDATE);
    bar.UpdateAllPanes(FALSE, TRUE);
    EXPECT_STREQ((LPCTSTR)ctrl.GetText(0), "sp\xE4ter");
    EXPECT_EQ(bar.GetPaneFlags(0) & SBPF_UPDATE, 0u);
    bar.DestroyWindow();
    ::DestroyWindow(pFrame->m_hWnd);
    PumpPending();
}

}  // namespace
