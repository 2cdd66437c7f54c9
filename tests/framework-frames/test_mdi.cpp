// Several documents through the multiple-document template: one MDI child per document,
// untitled names counted up, commands routed to the active child's view and document.
#include "framestest.h"

namespace {

class CMdiDoc : public CDocument {
    DECLARE_DYNCREATE(CMdiDoc)
};
IMPLEMENT_DYNCREATE(CMdiDoc, CDocument)

// Notes which document's view got the command.
class CCmdView : public CView {
    DECLARE_DYNCREATE(CCmdView)
public:
    void OnDraw(CDC*) override {}
    void OnPlain() { CallLog::Add(std::string("plain ") + (LPCTSTR)GetDocument()->GetTitle()); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CCmdView, CView)
BEGIN_MESSAGE_MAP(CCmdView, CView)
    ON_COMMAND(ID_CMD_PLAIN, &CCmdView::OnPlain)
END_MESSAGE_MAP()

CFrameWnd* FrameOf(CDocument* pDoc)
{
    POSITION pos = pDoc->GetFirstViewPosition();
    return pos ? pDoc->GetNextView(pos)->GetParentFrame() : nullptr;
}

TEST(MdiDocumentTest, EachDocumentGetsAChildAndCommandsGoToTheActiveOne)
{
    PrepareTestApp();
    CDocManager mgr;
    AfxSetDocManager(&mgr);
    CMDIFrameWnd* pMain = new CMDIFrameWnd;
    ASSERT_TRUE(pMain->LoadFrame(IDR_MAINFRAME));
    HWND hMain = pMain->m_hWnd;
    ::SetWindowPos(hMain, nullptr, 20, 20, 600, 400, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER);
    TestApp().m_pMainWnd = pMain;
    CMultiDocTemplate* pTemplate = new CMultiDocTemplate(IDR_DOCTYPE, RUNTIME_CLASS(CMdiDoc),
                                                         RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CCmdView));
    mgr.AddDocTemplate(pTemplate);

    CDocument* pFirst = pTemplate->OpenDocumentFile(nullptr);
    CDocument* pSecond = pTemplate->OpenDocumentFile(nullptr);
    ASSERT_TRUE(pFirst && pSecond);
    EXPECT_STREQ(pFirst->GetTitle(), "Testdok1");
    EXPECT_STREQ(pSecond->GetTitle(), "Testdok2");
    EXPECT_EQ(mgr.GetOpenDocumentCount(), 2);
    CFrameWnd* pChild1 = FrameOf(pFirst);
    CFrameWnd* pChild2 = FrameOf(pSecond);
    ASSERT_TRUE(pChild1 && pChild2);
    EXPECT_NE(pChild1, pChild2);
    EXPECT_EQ(::GetParent(pChild1->m_hWnd), pMain->m_hWndMDIClient);
    EXPECT_EQ(pMain->MDIGetActive(), pChild2);
    CString title;
    pChild2->GetWindowText(title);
    EXPECT_STREQ(title, "Testdok2");

    struct Case {
        CFrameWnd* activate;
        const char* expected;
    } cases[] = {{pChild2, "plain Testdok2"}, {pChild1, "plain Testdok1"}};
    for (const Case& k : cases) {
        pMain->MDIActivate(k.activate);
        CallLog::Clear();
        ::SendMessageA(hMain, WM_COMMAND, ID_CMD_PLAIN, 0);
        EXPECT_EQ(CallLog::Get(), std::vector<std::string>{k.expected});
    }

    // Closing a child closes its document only.
    ::SendMessageA(pChild1->m_hWnd, WM_CLOSE, 0, 0);
    PumpPending();
    EXPECT_EQ(mgr.GetOpenDocumentCount(), 1);
    EXPECT_EQ(pMain->MDIGetActive(), pChild2);

    mgr.CloseAllDocuments(TRUE);
    EXPECT_EQ(mgr.GetOpenDocumentCount(), 0);
    EXPECT_EQ(pMain->MDIGetActive(), nullptr);
    ::DestroyWindow(hMain);
    PumpPending();
    TestApp().m_pMainWnd = nullptr;
    AfxSetDocManager(nullptr);
}

}  // namespace
