// The colour-part and rectangle-part cells: what the four side icons show, the parts and swatch
// sizes on copy, and the colour-part list items measured by the toolkit's text engine.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellPopupChoice.h>
#include <CExtGridCellUpDown.h>
#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridCellUpDownRectPart.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <ExtCmdIcon.h>
#include <ExtPaintShared.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
class PartsColorCell : public CExtGridCellUpDownColorPart
{
public:
    CSize Swatch() const { return CSize(m_nIconWidth, m_nIconHeight); }
    void SwatchSet(INT cx, INT cy)
    {
        m_nIconWidth = cx;
        m_nIconHeight = cy;
    }
};

// Pixels of a 16 x 16 icon painted on white that are not white, in a band along one side.
int PartsInk(const CellCanvas& canvas, int nSide)
{
    int n = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool bIn = nSide == 1 ? x < 4 : nSide == 2 ? y < 4 : nSide == 3 ? x >= 12 : y >= 12;
            if (bIn && canvas.At(x, y) != RGB(255, 255, 255))
                ++n;
        }
    return n;
}

// A text engine that measures every text as 37 x 23 and notes what it was asked.
int g_nPartsEngineCalls = 0;
UINT g_nPartsEngineFlags = 0;
std::string g_strPartsEngineText;
int PartsTextEngine(int, int, HDC, LPCSTR strText, int nTextLength, LPRECT pRect, UINT nDrawTextFlags, UINT, HWND,
                    LPCWSTR, DWORD, int, int, const DTTOPTS*, const DRAWSTATETEXTDATA*)
{
    ++g_nPartsEngineCalls;
    g_nPartsEngineFlags = nDrawTextFlags;
    g_strPartsEngineText.assign(strText, nTextLength < 0 ? strlen(strText) : (size_t)nTextLength);
    if ((nDrawTextFlags & DT_CALCRECT) != 0)
    {
        pRect->right = pRect->left + 37;
        pRect->bottom = pRect->top + 23;
    }
    return 23;
}

class PartsHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellUpDownPartsTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "PartsHost", WS_POPUP | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr) != FALSE;
    }
    ~PartsHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};
} // namespace

// Each side icon shows a square whose edited side carries more ink than the opposite side, on a
// transparent ground (no magenta shows); the four icons differ.
TEST(GridCellUpDownParts, SideIconsShowTheirSide)
{
    std::vector<std::vector<COLORREF>> looks;
    for (INT nPart : {1, 2, 3, 4})
    {
        CExtGridCellUpDownRectPart cell;
        cell.PartSet(nPart);
        CExtCmdIcon* pIcon = cell.IconGet();
        ASSERT_NE(nullptr, pIcon) << nPart;
        CellCanvas canvas(16, 16);
        pIcon->PaintAt(nullptr, canvas.dc().GetSafeHdc(), 0, 0);
        canvas.SaveBmp(("cell_updown_side_icon_" + std::to_string(nPart) + ".bmp").c_str());
        const int nOpposite = nPart <= 2 ? nPart + 2 : nPart - 2;
        EXPECT_GT(PartsInk(canvas, nPart), PartsInk(canvas, nOpposite)) << "part " << nPart;
        EXPECT_GT(PartsInk(canvas, nOpposite), 0) << "part " << nPart << ": the square's other side is there";
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(0, 0)) << "part " << nPart << ": transparent corner";
        std::vector<COLORREF> look;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                look.push_back(canvas.At(x, y));
                EXPECT_NE(RGB(255, 0, 255), canvas.At(x, y)) << "part " << nPart << " at " << x << "," << y;
            }
        for (const std::vector<COLORREF>& other : looks)
            EXPECT_NE(other, look) << "part " << nPart << " looks like an earlier one";
        looks.push_back(look);
    }
}

// The side icons pixel by pixel, painted on white: the square from (1, 1) to (13, 13) dotted in
// black where x + y is even, the edited side solid in blue RGB(0, 0, 192) and a blue arrow on the
// middle line pointing at it (tip one pixel inside the side, a head 3 and 5 pixels across, the
// shaft 8 pixels long); everything else shows the white under the icon.
TEST(GridCellUpDownParts, SideIconsPixelByPixel)
{
    const char* const pictures[4][16] = {
        {"................", ".B.K.K.K.K.K.K..", ".B..............", ".B...........K..",
         ".B..............", ".B...B.......K..", ".B..BB..........", ".B.BBBBBBBB..K..",
         ".B..BB..........", ".B...B.......K..", ".B..............", ".B...........K..",
         ".B..............", ".B.K.K.K.K.K.K..", "................", "................"},
        {"................", ".BBBBBBBBBBBBB..", "................", ".K.....B.....K..",
         "......BBB.......", ".K...BBBBB...K..", ".......B........", ".K.....B.....K..",
         ".......B........", ".K.....B.....K..", ".......B........", ".K...........K..",
         "................", ".K.K.K.K.K.K.K..", "................", "................"},
        {"................", ".K.K.K.K.K.K.B..", ".............B..", ".K...........B..",
         ".............B..", ".K.......B...B..", ".........BB..B..", ".K..BBBBBBBB.B..",
         ".........BB..B..", ".K.......B...B..", ".............B..", ".K...........B..",
         ".............B..", ".K.K.K.K.K.K.B..", "................", "................"},
        {"................", ".K.K.K.K.K.K.K..", "................", ".K...........K..",
         ".......B........", ".K.....B.....K..", ".......B........", ".K.....B.....K..",
         ".......B........", ".K...BBBBB...K..", "......BBB.......", ".K.....B.....K..",
         "................", ".BBBBBBBBBBBBB..", "................", "................"},
    };
    for (INT nPart : {1, 2, 3, 4})
    {
        CExtGridCellUpDownRectPart cell;
        cell.PartSet(nPart);
        CExtCmdIcon* pIcon = cell.IconGet();
        ASSERT_NE(nullptr, pIcon) << nPart;
        ASSERT_EQ(CSize(16, 16), CSize(pIcon->GetSize())) << nPart;
        CellCanvas canvas(16, 16);
        pIcon->PaintAt(nullptr, canvas.dc().GetSafeHdc(), 0, 0);
        canvas.SaveBmp("cell_updown_side_pixels_" + std::to_string(nPart) + ".bmp");
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const char ch = pictures[nPart - 1][y][x];
                const COLORREF clrExpected = ch == 'K' ? RGB(0, 0, 0) : ch == 'B' ? RGB(0, 0, 192) : RGB(255, 255, 255);
                EXPECT_EQ(clrExpected, canvas.At(x, y)) << "part " << nPart << " at " << x << "," << y;
            }
    }
}

// On copy the colour part takes the part and the swatch size of another colour-part cell; from
// any other cell part 0 and the 8 x 8 swatch scaled for the screen. The rectangle part likewise
// takes the part or 0.
TEST(GridCellUpDownParts, PartsOnCopy)
{
    CClientDC dcScreen(nullptr);
    const CSize sizeDefault(::MulDiv(8, dcScreen.GetDeviceCaps(LOGPIXELSX), 96),
                            ::MulDiv(8, dcScreen.GetDeviceCaps(LOGPIXELSY), 96));
    PartsColorCell colour;
    colour.PartSet(2);
    colour.SwatchSet(11, 13);
    colour.AssignInt32(77);
    CExtGridCellUpDownRectPart side;
    side.PartSet(3);
    side.AssignInt32(5);
    CExtGridCellUpDown plain;
    plain.AssignInt32(9);
    struct Case
    {
        const char* szWhat;
        const CExtGridCell* pSource;
        INT nColourPart;
        CSize sizeSwatch;
        INT nSidePart;
        LONG nValue;
    };
    const Case cases[] = {
        {"from a colour-part cell", &colour, 2, CSize(11, 13), 0, 77},
        {"from a rectangle-part cell", &side, 0, sizeDefault, 3, 5},
        {"from a plain up-down cell", &plain, 0, sizeDefault, 0, 9},
    };
    for (const Case& c : cases)
    {
        PartsColorCell colourTarget;
        colourTarget.PartSet(1);
        colourTarget.SwatchSet(30, 31);
        colourTarget.Assign(*c.pSource);
        EXPECT_EQ(c.nColourPart, colourTarget.PartGet()) << c.szWhat;
        EXPECT_EQ(c.sizeSwatch, colourTarget.Swatch()) << c.szWhat;
        EXPECT_EQ(c.nValue, colourTarget.lVal) << c.szWhat;
        CExtGridCellUpDownRectPart sideTarget;
        sideTarget.PartSet(4);
        sideTarget.Assign(*c.pSource);
        EXPECT_EQ(c.nSidePart, sideTarget.PartGet()) << c.szWhat;
        EXPECT_EQ(c.nValue, sideTarget.lVal) << c.szWhat;
    }
}

// A colour-part list item is measured by the toolkit's text engine (so a rich item text gets the
// room it is drawn in): the swatch's width plus the engine's text width, the taller of the swatch
// and the engine's text height, and the extra space of 2 x 1 on each side.
TEST(GridCellUpDownParts, ListItemsMeasuredByTheTextEngine)
{
    PaintManagerScope pm;
    PartsHost host;
    ASSERT_TRUE(host.Open());
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE));
    CExtPopupInplaceListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL, CRect(0, 130, 200, 250),
                            &host, 77));
    struct Case
    {
        CSize sizeSwatch;
        UINT nWidth, nHeight;
    };
    for (const Case& c : {Case{CSize(8, 8), 8 + 37 + 4, 23 + 2}, Case{CSize(5, 30), 5 + 37 + 4, 30 + 2}})
    {
        PartsColorCell cell;
        cell.PartSet(1);
        cell.SwatchSet(c.sizeSwatch.cx, c.sizeSwatch.cy);
        cell.AssignInt32(128);
        list.ResetContent();
        const RECT rc = {0, 0, 100, 20};
        CExtGridCellPopupTrack track(cell, grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(cell.OnPopupListBoxInitContent(list, track));
        const PFN_EXT_RICH_DRAW_TEXT pfnOld = GetRichDrawTextEntry();
        SetRichDrawTextEntry(&PartsTextEngine);
        g_nPartsEngineCalls = 0;
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.itemID = 4;
        const bool bMeasured = cell.OnPopupListBoxItemMeasure(list, track, &mis);
        SetRichDrawTextEntry(pfnOld);
        EXPECT_TRUE(bMeasured);
        EXPECT_EQ(1, g_nPartsEngineCalls);
        EXPECT_EQ("128", g_strPartsEngineText);
        EXPECT_EQ((UINT)(0x820 | DT_CALCRECT), g_nPartsEngineFlags & ~(UINT)DT_EXPANDTABS);
        EXPECT_EQ(c.nWidth, mis.itemWidth) << c.sizeSwatch.cx << "x" << c.sizeSwatch.cy;
        EXPECT_EQ(c.nHeight, mis.itemHeight) << c.sizeSwatch.cx << "x" << c.sizeSwatch.cy;
    }
}
