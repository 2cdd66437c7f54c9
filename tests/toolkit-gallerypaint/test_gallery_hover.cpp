// An in-ribbon gallery under the real mouse: in the native and the Office 2007 looks it paints
// its hover frame and fill while the cursor is over the gallery window or over its scroll bar
// window, and its normal colours once the cursor has left both for another window.
#include "GalleryTestSupport.h"
#include "ExtPaintManagerOffice.h"

#include <MouseMover.h>
#include <PumpUntil.h>
#include <ScreenCapture.h>
#include <TestApp.h>
#include <TestPaths.h>

#include <framework/wnd.h>

#include <functional>
#include <memory>

namespace {

// A window that counts the mouse moves it gets (the sign that the input arrived) and paints
// through a callback.
class CountingWnd : public CWnd
{
public:
    // Only ever grows; the test compares it with a value noted before a move and never resets it.
    int m_nMoves = 0;
    // While empty, the window paints itself white, as the scroll bar and the other window do
    // throughout.
    std::function<void(CDC&)> m_fnPaint;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_MOUSEMOVE)
            ++m_nMoves;
        // Reports the background as erased without drawing, so the pixels come from WM_PAINT
        // alone.
        if (message == WM_ERASEBKGND)
            return 1;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            CDC dc;
            dc.Attach(hDC);
            RECT rc;
            ::GetClientRect(m_hWnd, &rc);
            if (m_fnPaint)
                m_fnPaint(dc);
            else
                dc.FillSolidRect(&rc, RGB(255, 255, 255));
            // The device context belongs to BeginPaint and has to go back through EndPaint;
            // detaching first keeps the CDC destructor from deleting it.
            dc.Detach();
            ::EndPaint(m_hWnd, &ps);
            // BeginPaint has already validated the window, so the message must not go on to the
            // base class.
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The gallery: a real window with its scroll bar as a child at its right.
class GalleryWnd : public CountingWnd, public CExtPmToolBoxQuery, public CExtPmRibbonGalleryQuery
{
public:
    CountingWnd m_bar;
    FakeToolBoxItem m_root;
    DWORD PmGetToolBoxStyle() const override { return 0; }
    CObject* PmGetToolBoxRootItem() const override { return const_cast<FakeToolBoxItem*>(&m_root); }
    // In-ribbon with its popup closed, which leaves the cursor position as the only thing that
    // changes between steps.
    DWORD PmGetGalleryFlags() const override { return 1; }
    bool PmQueryPopupOpen() const override { return false; }
    CWnd* PmGetGalleryScrollBar() const override { return const_cast<CountingWnd*>(&m_bar); }
};

struct LookCase
{
    const char* strName;
    std::function<std::unique_ptr<CExtPaintManager>()> make;
    COLORREF clrFrame, clrFill, clrFrameHover, clrFillHover;
};

// The four colours all differ, so a mix-up of frame and fill, or of normal and hover, shows in the
// comparison.
std::unique_ptr<CExtPaintManager> MakeNative()
{
    auto* p = new SpyManager<CExtPaintManagerNativeXP>();
    // The native colours are the theme's choice; the test gives its own.
    p->m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_FRAME] = RGB(40, 80, 120);
    p->m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_FILL] = RGB(220, 225, 230);
    p->m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_FRAME_HOVER] = RGB(200, 120, 20);
    p->m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_FILL_HOVER] = RGB(255, 240, 200);
    return std::unique_ptr<CExtPaintManager>(p);
}

std::unique_ptr<CExtPaintManager> MakeOfficeR1()
{
    return std::unique_ptr<CExtPaintManager>(new SpyManager<CExtPaintManagerOffice2007_R1>());
}

// The Office 2007 row expects the look's own colours. Its normal frame and fill are equal, so only
// its hover colours tell the two apart.
const LookCase kLooks[] = {
    { "native", &MakeNative, RGB(40, 80, 120), RGB(220, 225, 230), RGB(200, 120, 20), RGB(255, 240, 200) },
    { "office2007_r1", &MakeOfficeR1, RGB(195, 202, 217), RGB(195, 202, 217), RGB(171, 180, 199),
      RGB(192, 202, 222) },
};

class GalleryHoverTest : public ::testing::TestWithParam<int>
{
};

// The frame pixel and a fill pixel of the gallery as the screen shows them after a repaint.
std::pair<COLORREF, COLORREF> ShownColours(GalleryWnd& gallery)
{
    ::RedrawWindow(gallery.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    telvtest::mousemover::TakeInDisplayEvents();
    // Takes the top left 60 x 30 pixels, row by row, well clear of the scroll bar that starts at x
    // = 145.
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(gallery.m_hWnd, RECT{ 0, 0, 60, 30 });
    // A short capture gives a value that Hex prints as FFFFFF. No look expects that colour, so the
    // comparison fails instead of reading past the end.
    if (px.size() < 60u * 30u)
        return { COLORREF(-1), COLORREF(-1) };
    // Index 0 is the corner pixel, on the frame; 15 * 60 + 30 = 930 is the pixel at (30, 15),
    // inside the fill.
    return { px[0], px[15 * 60 + 30] };
}

void SaveShot(GalleryWnd& gallery, const std::string& strName)
{
    RECT rc;
    ::GetClientRect(gallery.m_hWnd, &rc);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(gallery.m_hWnd, rc);
    telvtest::WriteBmpFile(px, rc.right, rc.bottom, telv_test::BuildPath("tests/toolkit-gallerypaint/gallery_hover_" + strName + ".bmp"));
}

} // namespace

TEST_P(GalleryHoverTest, HoverColoursWhileTheCursorIsOverTheGalleryOrItsScrollBar)
{
    const LookCase& look = kLooks[GetParam()];
    SCOPED_TRACE(look.strName);
    telvtest::EnsureTestApp("GalleryPaintTests", "TelvGalleryPaintTests");
    std::unique_ptr<CExtPaintManager> pm = look.make();

    GalleryWnd gallery;
    const LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    // Topmost, because both the mouse input and the screen capture need the window uncovered.
    // WS_CLIPCHILDREN keeps the gallery's painting off its scroll bar.
    ASSERT_TRUE(gallery.CreateEx(WS_EX_TOPMOST, strClass, "Galerie", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                 200, 200, 160, 60, nullptr, nullptr));
    // 145 + 15 = 160 puts the bar flush with the gallery's right edge, at screen x 345 to 359.
    ASSERT_TRUE(gallery.m_bar.CreateEx(0, strClass, "", WS_CHILD | WS_VISIBLE, 145, 0, 15, 60,
                                       gallery.m_hWnd, nullptr));
    CountingWnd other;
    ASSERT_TRUE(other.CreateEx(WS_EX_TOPMOST, strClass, "Anderes", WS_POPUP | WS_VISIBLE, 420, 200, 100, 60,
                               nullptr, nullptr));
    CExtPaintManager* pPM = pm.get();
    // Captures by reference, so the manager and the gallery must outlive every paint; the manager
    // is declared first and is therefore destroyed last.
    gallery.m_fnPaint = [&](CDC& dc) {
        RECT rc;
        ::GetClientRect(gallery.m_hWnd, &rc);
        pPM->PaintGalleryBackground(dc, rc, 0, 0, 0, 0, &gallery);
    };
    ::UpdateWindow(gallery.m_hWnd);
    ::UpdateWindow(other.m_hWnd);

    struct Step { const char* strWhere; CountingWnd* pTarget; POINT pt; bool bHover; };
    // The order matters: the first step gives a known start wherever the cursor was, the middle
    // ones cross from gallery to bar and back without losing the hover, and the last leaves both.
    // For example, x = 352 lies 7 pixels inside the bar.
    const Step steps[] = {
        { "away", &other, { 470, 230 }, false },
        { "over the gallery", &gallery, { 260, 230 }, true },
        { "over its scroll bar", &gallery.m_bar, { 352, 230 }, true },
        { "back over the gallery", &gallery, { 230, 220 }, true },
        { "left for another window", &other, { 480, 240 }, false },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.strWhere);
        // Noted before the move, so the wait ends only on a message counted after this point.
        const int nBefore = step.pTarget->m_nMoves;
        ASSERT_TRUE(telvtest::MoveMouse(step.pt));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return step.pTarget->m_nMoves > nBefore; }, 5000))
            << "the move reached the window";
        // The repaint is forced here, so the step checks which colours are chosen when painting,
        // not whether the look requests a repaint itself.
        const std::pair<COLORREF, COLORREF> shown = ShownColours(gallery);
        EXPECT_EQ(Hex(step.bHover ? look.clrFrameHover : look.clrFrame), Hex(shown.first));
        EXPECT_EQ(Hex(step.bHover ? look.clrFillHover : look.clrFill), Hex(shown.second));
        if (step.pTarget == &gallery.m_bar)
            SaveShot(gallery, std::string(look.strName) + "_hover");
    }
    // The last step left the cursor over the other window, so this picture shows the normal
    // colours.
    SaveShot(gallery, std::string(look.strName) + "_normal");
    other.DestroyWindow();
    // Destroys the child scroll bar window as well, while the manager used by the paint callback
    // still exists.
    gallery.DestroyWindow();
}

// The values are indexes into kLooks; a look added there runs only once its index is listed here.
INSTANTIATE_TEST_SUITE_P(Looks, GalleryHoverTest, ::testing::Values(0, 1));
