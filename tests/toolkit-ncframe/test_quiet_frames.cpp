// The look paints a skinned frame on a surface whose client area is clipped away.
#include "nc_test_util.h"

namespace {

class NcQuietFrameTest : public NcFrameTest {};

// The look of the test: a caption taller than the system's.
class CNcTallCaptionPaintManager : public CNcAltPaintManager
{
public:
    // What the last frame painting could reach of its window: the client area's centre and
    // a point of the caption.
    bool m_bClientVisible = true;
    bool m_bCaptionVisible = false;
    void NcFrame_Paint(CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption, UINT nDrawTextFlags,
                       const RECT& rcWnd, const RECT& rcClient, const RECT& rcIcon,
                       const RECT& rcText, const RECT& rcHelp, const RECT& rcMinimize,
                       const RECT& rcMaximize, const RECT& rcClose, bool bActive, bool bEnabled,
                       bool bRestore, int nStateHelp, int nStateMinimize, int nStateMaximize,
                       int nStateClose, const CWnd* pWnd, LPARAM lParam = 0) override
    {
        const POINT ptClient = { (rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2 };
        const POINT ptCaption = { (rcWnd.left + rcWnd.right) / 2, rcWnd.top + BORDER + CAPTION / 2 };
        m_bClientVisible = ::PtVisible(dc.GetSafeHdc(), ptClient.x, ptClient.y) != FALSE;
        m_bCaptionVisible = ::PtVisible(dc.GetSafeHdc(), ptCaption.x, ptCaption.y) != FALSE;
        CNcAltPaintManager::NcFrame_Paint(dc, pIcon, strCaption, nDrawTextFlags, rcWnd, rcClient, rcIcon, rcText,
                                          rcHelp, rcMinimize, rcMaximize, rcClose, bActive, bEnabled, bRestore,
                                          nStateHelp, nStateMinimize, nStateMaximize, nStateClose, pWnd, lParam);
    }
};

} // namespace

TEST_F(NcQuietFrameTest, TheLookPaintsTheFrameOnASurfaceWithoutTheClientArea)
{
    CNcTallCaptionPaintManager* pPM = InstallTestPaintManager<CNcTallCaptionPaintManager>();
    ASSERT_NE(nullptr, pPM);
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 100, 100, 400, 300));
    PumpPending();
    // Both ways a frame is painted: its own non-client paint and a print of the window.
    const struct { const char* what; bool bPrint; } cases[] = { { "WM_NCPAINT", false }, { "WM_PRINT", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pPM->m_bClientVisible = true;
        pPM->m_bCaptionVisible = false;
        const RECT rcWnd = WindowRectOf(frame.m_hWnd);
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top);
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        if (c.bPrint)
            ::SendMessageA(frame.m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_NONCLIENT);
        else
            ::SendMessageA(frame.m_hWnd, WM_NCPAINT, 1, 0);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hMem);
        ::ReleaseDC(nullptr, hScreen);
        EXPECT_TRUE(pPM->m_bCaptionVisible);
        EXPECT_FALSE(pPM->m_bClientVisible);
    }
    frame.DestroyWindow();
}
