// Printing without an installed printer, and the print preview opened and closed in the
// frame: the calls the view gets, what the preview shows, and the frame given back.
#include "framestest.h"
#include <algorithm>

namespace {

class CPrintDoc : public CDocument {
    DECLARE_DYNCREATE(CPrintDoc)
};
IMPLEMENT_DYNCREATE(CPrintDoc, CDocument)

// Prints two pages: the left half of each page blue.
class CPrintTestView : public CView {
    DECLARE_DYNCREATE(CPrintTestView)
public:
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override
    {
        CallLog::Add("OnPreparePrinting");
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { CallLog::Add("OnBeginPrinting"); }
    void OnEndPrinting(CDC*, CPrintInfo*) override { CallLog::Add("OnEndPrinting"); }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override
    {
        CallLog::Add("OnPrint " + std::to_string(pInfo->m_nCurPage));
        CRect r = pInfo->m_rectDraw;
        r.right = r.left + r.Width() / 2;
        HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(pDC->GetSafeHdc(), &r, hBrush);
        ::DeleteObject(hBrush);
    }
};
IMPLEMENT_DYNCREATE(CPrintTestView, CView)

class CPrintFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CPrintFrame)
};
IMPLEMENT_DYNCREATE(CPrintFrame, CFrameWnd)

// One row of client pixels as the window shows them.
std::vector<COLORREF> ScreenRow(HWND hWnd, int y)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    POINT pt{0, y};
    HDC hWndDC = ::GetDC(hWnd);
    HDC hMem = ::CreateCompatibleDC(hWndDC);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.Width();
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(hWndDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(hMem, hbm);
    ::BitBlt(hMem, 0, 0, rc.Width(), 1, hWndDC, pt.x, pt.y, SRCCOPY);
    ::GdiFlush();
    std::vector<COLORREF> row;
    const DWORD* p = static_cast<const DWORD*>(pBits);
    for (int x = 0; x < rc.Width(); x++)
        row.push_back(RGB((p[x] >> 16) & 0xFF, (p[x] >> 8) & 0xFF, p[x] & 0xFF));
    ::SelectObject(hMem, old);
    ::DeleteObject(hbm);
    ::DeleteDC(hMem);
    ::ReleaseDC(hWnd, hWndDC);
    return row;
}

class PrintTest : public ::testing::Test {
protected:
    CDocManager m_mgr;
    CSingleDocTemplate* m_pTemplate = nullptr;

    void SetUp() override
    {
        PrepareTestApp();
        AfxSetDocManager(&m_mgr);
        m_pTemplate = new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPrintDoc), RUNTIME_CLASS(CPrintFrame),
                                             RUNTIME_CLASS(CPrintTestView));
        m_mgr.AddDocTemplate(m_pTemplate);
        m_mgr.OnFileNew();
        TestApp().m_prompts.clear();
        CallLog::Clear();
        ASSERT_NE(Frame(), nullptr);
        ::SetWindowPos(Frame()->m_hWnd, HWND_TOPMOST, 30, 30, 500, 460, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        PumpPending();
    }
    void TearDown() override
    {
        if (m_pTemplate->m_pOnlyDoc)
            m_pTemplate->m_pOnlyDoc->OnCloseDocument();
        PumpPending();
        TestApp().m_pMainWnd = nullptr;
        AfxSetDocManager(nullptr);
    }
    CView* OrigView() const
    {
        CDocument* pDoc = m_pTemplate->m_pOnlyDoc;
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos) {
            CView* p = pDoc->GetNextView(pos);
            if (p->IsKindOf(RUNTIME_CLASS(CPrintTestView)))
                return p;
        }
        return nullptr;
    }
    CFrameWnd* Frame() const { return OrigView() ? OrigView()->GetParentFrame() : nullptr; }
};

TEST_F(PrintTest, WithoutAPrinterPrintCommandsAreDisabledAndPrintingIsRefused)
{
    if (CPrintInfo::HasDefaultPrinter())
        GTEST_SKIP() << "this machine has a printer";
    struct EnableProbe : CCmdUI {
        int nEnabled = -1;
        void Enable(BOOL b) override { nEnabled = b ? 1 : 0; m_bEnableChanged = TRUE; }
        void SetCheck(int) override {}
    };
    EnableProbe probe;
    probe.m_nID = ID_FILE_PRINT;
    probe.DoUpdate(Frame(), TRUE);
    EXPECT_EQ(probe.nEnabled, 0);
    // Chosen anyway, printing explains itself and stops before any page.
    OrigView()->OnFilePrint();
    ASSERT_EQ(TestApp().m_prompts.size(), 1u);
    EXPECT_EQ(TestApp().m_prompts[0].rfind("Es ist kein Drucker eingerichtet.", 0), 0u);
    EXPECT_EQ(CallLog::Get(), std::vector<std::string>{"OnPreparePrinting"});
    CPrintInfo info;
    info.m_bDirect = TRUE;
    TestApp().m_prompts.clear();
    EXPECT_FALSE(OrigView()->DoPreparePrinting(&info));
    EXPECT_EQ(info.m_pPD->m_pd.hDC, nullptr);
    EXPECT_EQ(TestApp().m_prompts.size(), 1u);
    EXPECT_FALSE(FwPrintView(OrigView(), &info, "x"));
}

TEST_F(PrintTest, PrintLoopOnADeviceThatRefusesTheJobCleansUp)
{
    // A metafile DC takes no print job: the loop reports it and tidies up.
    CPrintInfo info;
    info.m_pPD->m_pd.hDC = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(info.m_pPD->m_pd.hDC, nullptr);
    info.SetMaxPage(2);
    EXPECT_FALSE(FwPrintView(OrigView(), &info, "Messung"));
    EXPECT_EQ(info.m_pPD->m_pd.hDC, nullptr);   // the loop took the DC
    EXPECT_EQ(CallLog::Get(), (std::vector<std::string>{"OnBeginPrinting", "OnEndPrinting"}));
    EXPECT_EQ(TestApp().m_prompts, std::vector<std::string>{"Der Druckauftrag konnte nicht begonnen werden."});
    EXPECT_TRUE(::IsWindowEnabled(Frame()->m_hWnd));
    EXPECT_EQ(::FindWindowA("FwPrintCancel", nullptr), nullptr);
}

TEST_F(PrintTest, PreviewOpensInTheFrameShowsThePagesAndGivesTheFrameBack)
{
    CFrameWnd* pFrame = Frame();
    CView* pOrig = OrigView();
    HMENU hMenu = ::GetMenu(pFrame->m_hWnd);
    ASSERT_NE(hMenu, nullptr);
    for (int round = 0; round < 2; round++) {
        CallLog::Clear();
        ::SendMessageA(pFrame->m_hWnd, WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
        CPreviewView* pPreview = DYNAMIC_DOWNCAST(CPreviewView, pFrame->GetActiveView());
        ASSERT_NE(pPreview, nullptr);
        EXPECT_TRUE(pFrame->IsInPrintPreview());
        EXPECT_EQ(::GetDlgCtrlID(pPreview->m_hWnd), AFX_IDW_PANE_FIRST);
        EXPECT_EQ(::GetDlgCtrlID(pOrig->m_hWnd), AFX_IDW_PANE_SAVE);
        EXPECT_FALSE(::IsWindowVisible(pOrig->m_hWnd));
        EXPECT_EQ(::GetMenu(pFrame->m_hWnd), nullptr);
        CControlBar* pBar = pFrame->GetControlBar(AFX_IDW_PREVIEW_BAR);
        ASSERT_NE(pBar, nullptr);
        EXPECT_TRUE(::IsWindowVisible(pBar->m_hWnd));
        // The bar is above the preview.
        EXPECT_EQ(RectIn(pBar->m_hWnd, pFrame->m_hWnd).bottom, RectIn(pPreview->m_hWnd, pFrame->m_hWnd).top);

        ::RedrawWindow(pPreview->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        std::vector<std::string> begin(CallLog::Get().begin(), CallLog::Get().begin() + 2);
        EXPECT_EQ(begin, (std::vector<std::string>{"OnPreparePrinting", "OnBeginPrinting"}));
        EXPECT_NE(std::find(CallLog::Get().begin(), CallLog::Get().end(), "OnPrint 1"), CallLog::Get().end());

        // Across the middle: grey around, the blue left half of the page, the white right half.
        CRect rc;
        ::GetClientRect(pPreview->m_hWnd, &rc);
        std::vector<COLORREF> row = ScreenRow(pPreview->m_hWnd, rc.Height() / 2);
        auto firstBlue = std::find(row.begin(), row.end(), RGB(0, 0, 255));
        auto lastBlue = std::find(row.rbegin(), row.rend(), RGB(0, 0, 255));
        ASSERT_NE(firstBlue, row.end());
        int nBlueStart = (int)(firstBlue - row.begin());
        int nBlueEnd = (int)(row.rend() - lastBlue);
        int nWhite = (int)std::count(row.begin() + nBlueEnd, row.end(), RGB(255, 255, 255));
        EXPECT_GT(nBlueEnd - nBlueStart, rc.Width() / 8);
        EXPECT_NEAR(nWhite, nBlueEnd - nBlueStart, 3);
        EXPECT_EQ(row[0], ::GetSysColor(COLOR_APPWORKSPACE));

        // The next page prints page 2; there is no third.
        ::SendMessageA(pFrame->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_NEXT, 0);
        ::UpdateWindow(pPreview->m_hWnd);
        EXPECT_EQ(pPreview->m_nCurrentPage, 2u);
        EXPECT_NE(std::find(CallLog::Get().begin(), CallLog::Get().end(), "OnPrint 2"), CallLog::Get().end());
        ::SendMessageA(pFrame->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_NEXT, 0);
        EXPECT_EQ(pPreview->m_nCurrentPage, 2u);

        // Closed by its command, then by closing the frame: the frame stays.
        if (round == 0)
            ::SendMessageA(pFrame->m_hWnd, WM_COMMAND, AFX_ID_PREVIEW_CLOSE, 0);
        else
            ::SendMessageA(pFrame->m_hWnd, WM_CLOSE, 0, 0);
        PumpPending();
        ASSERT_TRUE(::IsWindow(pFrame->m_hWnd));
        EXPECT_FALSE(pFrame->IsInPrintPreview());
        EXPECT_EQ(pFrame->GetActiveView(), pOrig);
        EXPECT_EQ(::GetDlgCtrlID(pOrig->m_hWnd), AFX_IDW_PANE_FIRST);
        EXPECT_TRUE(::IsWindowVisible(pOrig->m_hWnd));
        EXPECT_EQ(::GetMenu(pFrame->m_hWnd), hMenu);
        EXPECT_EQ(pFrame->GetControlBar(AFX_IDW_PREVIEW_BAR), nullptr);
        EXPECT_EQ(CallLog::Get().back(), "OnEndPrinting");
        CRect rView = RectIn(pOrig->m_hWnd, pFrame->m_hWnd);
        CRect rClient;
        ::GetClientRect(pFrame->m_hWnd, &rClient);
        EXPECT_TRUE(::EqualRect(&rView, &rClient));
    }
}

}  // namespace
