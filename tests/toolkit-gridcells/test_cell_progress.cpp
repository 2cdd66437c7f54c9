// Progress and slider cells: the bar's pixels on the classic path (a 100-pixel cell at half
// way, nothing while empty), the texts of the text modes as a table, the order by fraction and
// the stored forms assembled by hand.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellProgress.h>
#include <CExtGridCellSlider.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// A bare popup window whose only job is to be the parent the grid needs. It owns its window handle
// and gives it up in the destructor.
class ProgressHost : public CWnd
{
public:
    bool Open()
    {
        // The application object registers itself when constructed, so the pointer is not kept;
        // later tests in the same process find it through AfxGetApp and make no second one.
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellProgressTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "ProgressHost", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr) != FALSE;
    }
    // The handle is null when Open failed or the window is already gone, so there is nothing to
    // destroy then.
    ~ProgressHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

} // namespace

TEST(GridCellProgress, BarPixelsOnTheClassicPath)
{
    // The order of these locals matters: they are destroyed in reverse, so the grid goes before
    // its parent window, and both go before the paint manager scope ends.
    PaintManagerScope pm;
    ProgressHost host;
    ASSERT_TRUE(host.Open());
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    const COLORREF clrBar = RGB(10, 200, 30);
    CExtGridCellProgress cell;
    cell.m_nPos = 50;
    // Both ends get the same colour, so a gradient between them would still be one flat colour
    // that can be counted by exact match.
    cell.m_clrBar = clrBar;
    cell.m_clrBarEnd = clrBar;
    const RECT rc = {0, 0, 100, 20};
    RECT rcNone = {0, 0, 0, 0};
    // A new cell is empty and draws nothing; setting its text does not change that.
    cell.TextSet("x");
    // The position is already 50 here, so a cell that ignored its empty bit 0x80 would leave ink
    // on the canvas below.
    EXPECT_NE(0u, cell.GetStyleEx() & 0x80);
    {
        CellCanvas canvas(100, 20);
        cell.PaintText(rc, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rc, rc, rcNone, 0x200, 0);
        const RECT rcInk = canvas.Inked();
        EXPECT_TRUE(::IsRectEmpty(&rcInk));
    }
    // Without clearing the empty bit, each case below would paint nothing.
    cell.ModifyStyleEx(0, 0x80);
    struct Case
    {
        const char* szWhat;
        LONG nPos;
        BYTE nFlags;
        int nBarStart; // first column of the bar (frame included)
        int nBarWidth;
    };
    // The range is left at its default 0 to 100 and the cell is 100 pixels wide, so one unit is
    // one column: position 25 gives 25 columns. Flag 2 anchors the bar at the right, so 50 starts
    // at column 100 - 50 = 50.
    const Case cases[] = {
        {"half way", 50, 0, 0, 50},
        {"half way, reversed", 50, 2, 50, 50},
        {"a quarter", 25, 0, 0, 25},
        {"nothing", 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        cell.m_nPos = c.nPos;
        cell.m_nBarFlags = c.nFlags;
        // A new canvas for each case, so ink from the case before cannot widen the measured bar.
        CellCanvas canvas(100, 20);
        cell.PaintText(rc, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rc, rc, rcNone, 0x200, 0);
        const RECT rcInk = canvas.Inked();
        EXPECT_EQ(c.nBarWidth, rcInk.right - rcInk.left) << c.szWhat;
        // With position 0 there is no ink, hence no left edge or frame to sample.
        if (c.nBarWidth > 0)
        {
            EXPECT_EQ(c.nBarStart, rcInk.left) << c.szWhat;
            // The fill inside the one-pixel frame.
            EXPECT_EQ(c.nBarWidth - 2, canvas.CountInRow(10, clrBar)) << c.szWhat;
            EXPECT_EQ(::GetSysColor(COLOR_BTNHIGHLIGHT), canvas.At(c.nBarStart, 10)) << c.szWhat;
            // The last column of the bar is start + width - 1: 49 for the half-way bar, 99 for the
            // reversed one.
            EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.At(c.nBarStart + c.nBarWidth - 1, 10)) << c.szWhat;
        }
        if (std::string(c.szWhat) == "half way")
            canvas.SaveBmp("gridcell_progress_half.bmp");
    }
}

TEST(GridCellProgress, TextModesOrderAndStoredForms)
{
    struct Case
    {
        LONG nMode, nMin, nMax, nPos;
        const char* szText;
        const char* szShown;
    };
    // The percentage is (pos - min) / (max - min): for 100 down to 0 at 25 that is -75 / -100 =
    // 75%. An empty range (7 to 7) gives 0% instead of a division by zero, and 150 is not clamped.
    // Modes 4 and 5 put a space before the number only when there is text.
    const Case cases[] = {
        {0, 0, 100, 50, "Lauf", ""},          {1, 0, 100, 50, "Lauf", "Lauf"},
        {1, 0, 100, 50, "", ""},              {2, 0, 100, 50, "", "50%"},
        {2, 7, 7, 7, "", "0%"},               {3, 0, 100, 42, "", "42"},
        {4, 0, 100, 50, "", "50%"},           {4, 0, 100, 50, "Lauf", "Lauf 50%"},
        {5, 0, 100, 42, "Lauf", "Lauf 42"},   {2, 0, 100, 150, "", "150%"},
        {2, 100, 0, 25, "", "75%"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellProgress cell;
        cell.ModifyStyleEx(0, 0x80);
        cell.TextSet(c.szText);
        cell.m_nTextMode = c.nMode;
        cell.m_nMin = c.nMin;
        cell.m_nMax = c.nMax;
        cell.m_nPos = c.nPos;
        EXPECT_EQ(std::string(c.szShown), (LPCSTR)cell.ProgressTextGet()) << c.nMode << " " << c.szText;
    }

    // Both cells keep the same default range, so their fractions are 0.1 and 0.9.
    CExtGridCellProgress low, high;
    low.m_nPos = 10;
    high.m_nPos = 90;
    EXPECT_EQ(-1, low.CompareEx(high, 0, 0));
    EXPECT_EQ(1, high.CompareEx(low, 0, 0));

    CExtGridCellProgress filled;
    filled.ModifyStyleEx(0, 0x80);
    filled.TextSet("Lauf");
    filled.m_nTextMode = 4;
    // Flags 3 sets both low bits, which the stored form writes as two separate bytes of 1 after
    // the text mode.
    filled.m_nBarFlags = 3;
    filled.m_nMin = -5;
    filled.m_nMax = 50;
    filled.m_nPos = 20;
    filled.m_nStep = 3;
    filled.m_clrBar = RGB(1, 2, 3);
    filled.m_clrBarEnd = RGB(4, 5, 6);
    filled.m_clrText = RGB(7, 8, 9);
    filled.m_clrTextOverBar = RGB(10, 11, 12);
    filled.m_bCrossGradient = true;
    filled.m_nTextOnBarOnly = 1;
    CExtGridCellSlider slider;
    // The assigned number is stored as a VT_I4 value ahead of the slider's own sizes and range.
    slider.AssignInt32(30);
    slider.m_nLineSize = 2;
    slider.m_nPageSize = 10;
    slider.m_nMax = 60;
    struct Form
    {
        const char* szWhat;
        CExtGridCell* pCell;
        CellBytes expected;
    };
    // The bytes are written by hand, so a changed field order or width shows up even if storing
    // and loading still agree. Colours are stored as 0x00BBGGRR: RGB(1, 2, 3) becomes 0x030201.
    const Form forms[] = {
        {"a filled progress cell", &filled,
         CellsExLayersForm(0xC0000000, 0).Str("Lauf").U32(4).U8(1).U8(1).U32((DWORD)-5).U32(50).U32(20).U32(3)
             .U32(0x030201).U32(0x060504).U32(0x090807).U32(0x0C0B0A).U8(1).U8(1).b},
        {"a slider cell", &slider,
         CellsExLayersForm(0x40000000, 0).U16(VT_I4).U32(30).U32(2).U32(10).U32(0).U32(60).b},
    };
    for (const Form& f : forms)
    {
        EXPECT_EQ(f.expected, CellsStore([&](CArchive& ar) { f.pCell->Serialize(ar); })) << f.szWhat;
        CObject* pObject = nullptr;
        // The class name in front lets the archive create the right cell type itself; reading
        // against the base class accepts both kinds.
        EXPECT_EQ(-1, CellsLoad(CellsObjectForm(f.pCell->GetRuntimeClass()->m_lpszClassName, f.expected),
                                [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }))
            << f.szWhat;
        // The archive hands over a heap object the caller must delete; the pointer frees it even
        // when the assertion below leaves the test.
        std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
        ASSERT_NE(nullptr, pRead) << f.szWhat;
        // Storing the read cell again compares all its stored fields at once.
        EXPECT_EQ(f.expected, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); })) << f.szWhat;
    }
    // A new cell pins the defaults: the empty bit, range 0 to 100, position 0 and step 10.
    CExtGridCellProgress fresh;
    EXPECT_EQ(CellsExLayersForm(0xC0000000, 0x80).Str("").U32(0).U8(0).U8(0).U32(0).U32(100).U32(0).U32(10)
                  .U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U8(0).U8(0).b,
              CellsStore([&](CArchive& ar) { fresh.Serialize(ar); }));
}
