// The Office 2007 look keeps its answer to "is a high contrast scheme on" between paints; a
// change of the system's colours that a toolkit frame hears through its message loop must
// reach the very next paint of an outer cell, in both directions.
#include "OfficeGridTestSupport.h"

#include "ExtNcFrame.h"
#include "PumpUntil.h"

#include <framework/frame.h>

using namespace officegrid;

namespace {

// A toolkit frame that counts the colour changes the system tells it of.
class CColourChangeFrame : public CExtNCW<CFrameWnd>
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOLORCHANGE)
            ++m_nColourChanges;
        return CExtNCW<CFrameWnd>::WindowProc(message, wParam, lParam);
    }
    int m_nColourChanges = 0;

protected:
    void PostNcDestroy() override {}
};

// The Office 2007 R1 look as a program makes it, asking the system whether a high contrast
// scheme is on; its grid lines in the test's colour.
class SystemContrastLook : public CExtPaintManagerOffice2007_R1
{
public:
    SystemContrastLook()
    {
        RecreateSysFontsAndBrushes();
        InitColorTable();
        RebuildBrushes();
        m_arrPushButtonColors[__GRID_LINE] = kLine;
    }
};

// Sets the button face and puts the old one back at the end.
class ButtonFaceScope
{
public:
    ButtonFaceScope() : m_clrOld(::GetSysColor(COLOR_BTNFACE)) {}
    ~ButtonFaceScope() { Set(m_clrOld); }
    static void Set(COLORREF clr)
    {
        const INT nIndex = COLOR_BTNFACE;
        ::SetSysColors(1, &nIndex, &clr);
    }

private:
    COLORREF m_clrOld;
};

} // namespace

TEST(Office2007GridContrast, ColourChangeHeardByAFrameReachesTheNextPaint)
{
    EnsureApp();
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE) & 0xFFFFFF;
    ASSERT_NE(RGB(255, 255, 255), clrFace);
    ASSERT_NE(RGB(0, 0, 0), clrFace);
    ButtonFaceScope face;

    CColourChangeFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220)));
    SystemContrastLook look;
    CExtGridWnd grid;
    grid.OuterRowCountTopSet(1, false);
    grid.ColumnCountSet(3, false);

    // A header-row cell at (2, 2) - (14, 12) of a canvas in a colour no look paints with.
    const COLORREF kBlank = RGB(7, 77, 177);
    const RECT rcCell = { 2, 2, 14, 12 };
    struct Step
    {
        const char* strWhat;
        COLORREF clrFace;
        bool bHighContrast;
    };
    // Each step asks twice before the change, so an answer is kept when the change comes.
    const Step steps[] = {
        { "the look's own colours", clrFace, false },
        { "black button face: high contrast", RGB(0, 0, 0), true },
        { "the face back: the look's own colours", clrFace, false },
        { "white button face: high contrast", RGB(255, 255, 255), true },
        { "the face back again", clrFace, false },
    };
    for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(step.strWhat);
        if (i > 0) {
            const int nHeard = frame.m_nColourChanges;
            ButtonFaceScope::Set(step.clrFace);
            ASSERT_TRUE(telvtest::PumpUntil([&] { return frame.m_nColourChanges > nHeard; }, 5000))
                << "the frame never heard of the colour change";
        }
        for (int nAsk = 0; nAsk < 2; ++nAsk) {
            EXPECT_EQ(step.bHighContrast, look.IsHighContrastMode());
            PixelCanvas canvas(16, 14, kBlank);
            // The look paints a grid's header cells itself; in high contrast it leaves them to
            // the classic look, which paints nothing there and says so.
            const bool bPainted = look.PaintGridArea(canvas.dc(), rcCell, 0, 0, 0, -1, 0x101, 0, &grid);
            EXPECT_EQ(!step.bHighContrast, bPainted);
            EXPECT_EQ(step.bHighContrast ? RGB(7, 77, 177) : kLine, canvas.At(5, 2));
            EXPECT_EQ(RGB(7, 77, 177), canvas.At(1, 1));
        }
    }
    frame.DestroyWindow();
}
