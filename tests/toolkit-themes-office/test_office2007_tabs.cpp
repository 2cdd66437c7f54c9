// Tab strips of the Office 2007 skins: each skin loads its tab images, and an item picks
// the cell of its state from them. The fixture replaces a skin's item images by a strip
// whose cells are solid colours, one per cell, so the colour in the middle of a painted
// item names the cell it came from.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

namespace {

const COLORREF kBackOffice2007Tabs = RGB(0, 200, 0);

// Cell i of the coded strip.
COLORREF CellColour(int i)
{
    return RGB(40 * (i + 1), 10 * i, 250 - 30 * i);
}

// A 32-bit strip of nCells opaque cells of cx x cy, cell i in CellColour(i).
void CodedStrip(CExtBitmap& bmp, int nCells, SIZE sizeCell)
{
    ASSERT_TRUE(bmp.CreateFilled(CellColour(0), SIZE{ sizeCell.cx, sizeCell.cy * nCells }));
    ASSERT_EQ(32, bmp.GetBitsPerPixel());
    for (int i = 1; i < nCells; ++i)
        for (int y = 0; y < sizeCell.cy; ++y)
            for (int x = 0; x < sizeCell.cx; ++x) {
                const COLORREF c = CellColour(i);
                RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
                bmp.SetPixel(x, i * sizeCell.cy + y, &q);
            }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

// The cell whose colour a pixel has, -1 for none.
int CellOf(COLORREF c, int nCells)
{
    for (int i = 0; i < nCells; ++i)
        if (c == CellColour(i))
            return i;
    return -1;
}

struct SkinTabs
{
    int nScheme;
    UINT nImageA, nImageB, nBand, nEdge;
    int nCells;
    SIZE sizeCell;
    // Cells of the states: normal, hot, pressed, selected, selected and hot.
    int arrCells[5];
};

const SkinTabs kSkins[] = {
    { 0, 29500, 0, 0, 29510, 4, { 72, 25 }, { -1, 0, 1, 2, 3 } },
    { 1, 29501, 29504, 29507, 29511, 5, { 57, 24 }, { -1, 1, 2, 3, 4 } },
    { 2, 29502, 29505, 29508, 29512, 5, { 57, 24 }, { -1, 1, 2, 3, 4 } },
    { 3, 29503, 29506, 29509, 29513, 5, { 57, 24 }, { -1, 1, 2, 3, 4 } },
};

} // namespace

// Every skin loads its item images (set A and, for the second-release skins, set B), its
// band and its edge, at the size its cells are cut by, with the three turned copies.
TEST(Office2007Tabs, EachSkinLoadsItsTabImages)
{
    for (const SkinTabs& s : kSkins) {
        auto pSkin = Office2007Scheme(s.nScheme);
        const SIZE sizeA = pSkin->m_arrBmpTabItem[0].GetSize();
        EXPECT_EQ(s.sizeCell.cx, sizeA.cx) << s.nScheme;
        EXPECT_EQ(s.sizeCell.cy * s.nCells, sizeA.cy) << s.nScheme;
        // The left side: each cell turned a quarter.
        EXPECT_EQ(s.sizeCell.cy, pSkin->m_arrBmpTabItem[2].GetSize().cx) << s.nScheme;
        EXPECT_EQ(s.sizeCell.cx * s.nCells, pSkin->m_arrBmpTabItem[2].GetSize().cy) << s.nScheme;
        EXPECT_EQ(s.nImageB == 0, pSkin->m_arrBmpTabItem2[0].IsEmpty()) << s.nScheme;
        EXPECT_EQ(s.nBand == 0, pSkin->m_arrBmpTabPage[0].IsEmpty()) << s.nScheme;
        if (s.nBand != 0) {
            EXPECT_EQ(78, pSkin->m_arrBmpTabPage[0].GetSize().cx);
            EXPECT_EQ(89, pSkin->m_arrBmpTabPage[0].GetSize().cy);
        }
        ASSERT_FALSE(pSkin->m_arrBmpTabSeparator[0].IsEmpty()) << s.nScheme;
        EXPECT_EQ(1, pSkin->m_arrBmpTabSeparator[0].GetSize().cx);
        EXPECT_EQ(s.sizeCell.cy, pSkin->m_arrBmpTabSeparator[0].GetSize().cy);
        EXPECT_TRUE(pSkin->m_arrBmpTabItem[0].IsPremultiplied()) << s.nScheme;
    }
}

// On each side of the strip, each state shows its skin's cell (or none); a grouped
// (inverted) item takes the image of the opposite side.
TEST(Office2007Tabs, ItemsPickTheirStateCellOnEverySide)
{
    ScreenDepthScope depth(32);
    struct State { DWORD dwStates; int nState; };
    const State states[] = {
        { 0, 0 },
        { __EXT_TAB_HOT, 1 },
        { __EXT_TAB_HOT | __EXT_TAB_PRESSED, 2 },
        { __EXT_TAB_SELECTED, 3 },
        { __EXT_TAB_SELECTED | __EXT_TAB_HOT, 4 },
    };
    struct Side { DWORD dwFlags; int nSide; };
    const Side sides[] = {
        { __EXT_TAB_TOP_OR_LEFT | __EXT_TAB_HORIZONTAL, 0 },
        { __EXT_TAB_HORIZONTAL, 1 },
        { __EXT_TAB_TOP_OR_LEFT, 2 },
        { 0, 3 },
    };
    for (const SkinTabs& s : kSkins) {
        auto pSkin = Office2007Scheme(s.nScheme);
        CodedStrip(pSkin->m_arrBmpTabItem[0], s.nCells, s.sizeCell);
        CExtPaintManagerOffice2007_Impl::RotateTabSides(pSkin->m_arrBmpTabItem, s.nCells,
                                                        s.sizeCell);
        for (const Side& side : sides) {
            const bool bVertical = side.nSide >= 2;
            const RECT rc = bVertical ? RECT{ 0, 0, 30, 90 } : RECT{ 0, 0, 90, 30 };
            for (const State& st : states) {
                PixelCanvas canvas(rc.right, rc.bottom, kBackOffice2007Tabs);
                pSkin->PaintTabItem(canvas.dc(), rc, side.dwFlags | st.dwStates | __EXT_TAB_ENABLED,
                                    "", nullptr, nullptr, nullptr, 0);
                // A point inside the item but off the corners and the edge image.
                const COLORREF c = bVertical ? canvas.At(15, 30) : canvas.At(30, 15);
                EXPECT_EQ(s.arrCells[st.nState], CellOf(c, s.nCells))
                    << "skin " << s.nScheme << " side " << side.nSide << " state " << st.nState;
                if (s.arrCells[st.nState] < 0)
                    EXPECT_EQ(kBackOffice2007Tabs, c) << "skin " << s.nScheme << " side " << side.nSide;
            }
        }
    }
}
