// What a skinned frame leaves alone: a dialog built hidden beside an active skinned frame
// (as a program builds its modeless windows at start) leaves the activation where it was;
// and the look paints a frame on a surface whose client area is clipped away.
#include "nc_test_util.h"

#include <ExtResizableDialog.h>

#include <cstring>
#include <vector>

namespace {

class NcQuietFrameTest : public NcFrameTest {};

// A skinned resizable dialog that records the activation messages it gets.
class CNcProbeDialog : public CExtNCW<CExtResizableDialog>
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_ACTIVATE || message == WM_NCACTIVATE)
            m_arrActivation.push_back(message);
        return CExtNCW<CExtResizableDialog>::WindowProc(message, wParam, lParam);
    }
    std::vector<UINT> m_arrActivation;
};

// A popup dialog with caption, system menu and modal frame, not visible, 200 x 100
// dialog units, no controls.
std::vector<WORD> HiddenDialogTemplate()
{
    std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD) + 16, 0);
    DLGTEMPLATE* t = reinterpret_cast<DLGTEMPLATE*>(words.data());
    t->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t->cdit = 0;
    t->x = 10;
    t->y = 10;
    t->cx = 200;
    t->cy = 100;
    WORD* p = words.data() + sizeof(DLGTEMPLATE) / sizeof(WORD);
    *p++ = 0;   // no menu
    *p++ = 0;   // the dialog class
    for (const char* s = "Probe"; *s != '\0'; ++s)
        *p++ = static_cast<WORD>(*s);
    *p++ = 0;
    return words;
}

// The look of the test: a taller caption than the system's, so that the dialog grows by
// the difference when it is built.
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

int WindowHeight(HWND hWnd)
{
    const RECT rc = WindowRectOf(hWnd);
    return rc.bottom - rc.top;
}

} // namespace

TEST_F(NcQuietFrameTest, BuildingAHiddenDialogLeavesTheActiveFrameActive)
{
    const std::vector<WORD> tmpl = HiddenDialogTemplate();
    // The same dialog under a look that leaves frames to the system: its height as the
    // template gives it.
    int nSystemHeight = 0;
    {
        ASSERT_NE(nullptr, InstallTestPaintManager<CNcUnsupportedPaintManager>());
        CNcProbeDialog plain;
        ASSERT_TRUE(plain.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), nullptr));
        nSystemHeight = WindowHeight(plain.m_hWnd);
        plain.DestroyWindow();
    }
    ASSERT_NE(nullptr, InstallTestPaintManager<CNcTallCaptionPaintManager>());
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 100, 100, 400, 300));
    ::SetForegroundWindow(frame.m_hWnd);
    ::SetActiveWindow(frame.m_hWnd);
    PumpPending();
    ASSERT_EQ(frame.m_hWnd, ::GetActiveWindow());
    frame.m_arrSeen.clear();

    CNcProbeDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmpl.data()), &frame));
    PumpPending();
    // The skinned caption is taller than the system's: the dialog grew by the difference
    // while it was built (the size change that must not activate it).
    ASSERT_EQ(nSystemHeight + CNcAltPaintManager::CAPTION - ::GetSystemMetrics(SM_CYCAPTION),
              WindowHeight(dlg.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dlg.m_hWnd));
    EXPECT_EQ(frame.m_hWnd, ::GetActiveWindow());
    EXPECT_TRUE(dlg.m_arrActivation.empty()) << dlg.m_arrActivation.size() << " activation messages";
    EXPECT_EQ(0, frame.Count(WM_NCACTIVATE));
    EXPECT_EQ(0, frame.Count(WM_ACTIVATE));
    dlg.DestroyWindow();
    frame.DestroyWindow();
}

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
