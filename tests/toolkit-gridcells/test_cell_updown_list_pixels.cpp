// The colour-part cell's drop-down list items by their pixels: a selected item shows its text in
// the grid's colour 14 on its colour 13 (its own colours set for the item do not count while it
// is selected), inside a focus rectangle; the last item fills the list below it with the grid's
// colour 5 down to the bottom of the list's client area, other items and a focus-only redraw
// leave the list below them alone.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
class ListPixelsHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellUpDownListPixelsTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "ListPixelsHost", WS_POPUP | WS_VISIBLE, 60, 60, 360, 300, nullptr, nullptr) !=
               FALSE;
    }
    ~ListPixelsHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

struct ListPixelsFixture
{
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 340, 100), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        return list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY, CRect(0, 110, 200, 290), &host, 78) !=
               FALSE;
    }
    PaintManagerScope pm;
    ListPixelsHost host;
    CExtGridWnd grid;
    CExtPopupInplaceListBox list;
};

COLORREF ListPixelsInverse(COLORREF clr)
{
    return RGB(255 - GetRValue(clr), 255 - GetGValue(clr), 255 - GetBValue(clr));
}
} // namespace

TEST(GridCellUpDownList, SelectedItemColours)
{
    ListPixelsFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF clrSelBack = fx.grid.GetColor(13), clrSelText = fx.grid.GetColor(14);
    ASSERT_NE(clrSelBack, clrSelText);
    HDC hScreen = ::GetDC(nullptr);
    const int nIconWidth = ::MulDiv(8, ::GetDeviceCaps(hScreen, LOGPIXELSX), 96);
    ::ReleaseDC(nullptr, hScreen);
    const COLORREF clrOwnBack = RGB(250, 240, 200), clrOwnText = RGB(128, 0, 0);
    CExtGridCellUpDownColorPart cell;
    cell.PartSet(3);
    cell.AssignInt32(128);
    const RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, fx.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(fx.list, track));
    ASSERT_EQ(4, fx.list.GetCurSel());
    fx.list.SetItemBkColor(4, clrOwnBack);
    fx.list.SetItemTextColor(4, clrOwnText);

    CellCanvas canvas(110, 24);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 4;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hwndItem = fx.list.GetSafeHwnd();
    dis.hDC = canvas.dc().GetSafeHdc();
    dis.rcItem = RECT{0, 2, 100, 20};
    dis.itemData = (ULONG_PTR)fx.list.GetItemData(4);
    EXPECT_TRUE(cell.OnPopupListBoxItemDraw(fx.list, track, &dis));
    canvas.SaveBmp("cell_updown_list_selected.bmp");

    // The text area: right of the swatch (icon width + 3), less the extra space of 2 by 1.
    const RECT rcArea = {nIconWidth + 3 + 2, 3, 98, 19};
    EXPECT_EQ(0, canvas.Count(clrOwnText)) << "the item's own text colour is not used while selected";
    EXPECT_EQ(0, canvas.Count(clrOwnBack)) << "nor its own background";
    // Inside the focus rectangle: the selection background, and the text in colour 14 at the
    // left of the area (the level "128").
    int nBack = 0, nText = 0, nTextRight = -1;
    for (int y = rcArea.top + 1; y < rcArea.bottom - 1; ++y)
        for (int x = rcArea.left + 1; x < rcArea.right - 1; ++x)
        {
            const COLORREF clr = canvas.At(x, y);
            if (clr == clrSelBack)
                ++nBack;
            else if (clr == clrSelText)
            {
                ++nText;
                nTextRight = std::max(nTextRight, x);
            }
        }
    EXPECT_GT(nBack, (rcArea.right - rcArea.left - 2) * (rcArea.bottom - rcArea.top - 2) / 2);
    EXPECT_GT(nText, 10) << "the text in colour 14";
    EXPECT_LT(nTextRight, rcArea.left + 40) << "the text at the left of the area";
    EXPECT_EQ(clrSelBack, canvas.At(rcArea.right - 3, (rcArea.top + rcArea.bottom) / 2)) << "right of the text";
    // The focus rectangle: dotted along the area's edges, every other pixel inverted.
    int nDots = 0, nPlain = 0;
    for (int x = rcArea.left; x < rcArea.right; ++x)
        for (int y : {(int)rcArea.top, (int)rcArea.bottom - 1})
        {
            const COLORREF clr = canvas.At(x, y);
            if (clr == ListPixelsInverse(clrSelBack))
                ++nDots;
            else if (clr == clrSelBack)
                ++nPlain;
        }
    const int nEdge = 2 * (rcArea.right - rcArea.left);
    EXPECT_GE(nDots, nEdge / 2 - 2) << "the focus rectangle's dots";
    EXPECT_GE(nPlain, nEdge / 2 - 2) << "between the dots";
    // The extra space around the area and the swatch's frame are not the selection's.
    EXPECT_NE(clrSelBack, canvas.At(rcArea.left - 1, rcArea.top + 3));
    EXPECT_NE(clrSelBack, canvas.At(rcArea.right, rcArea.top + 3));
    EXPECT_EQ(RGB(0, 0, 128), canvas.At(2, 10)) << "the swatch of the level in blue";
}

TEST(GridCellUpDownList, LastItemFillsTheListBelowIt)
{
    ListPixelsFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF clrWindow = fx.grid.GetColor(5);
    const COLORREF clrGround = RGB(255, 0, 255);
    ASSERT_NE(clrWindow, clrGround);
    CRect rcClient;
    fx.list.GetClientRect(&rcClient);
    ASSERT_GT(rcClient.bottom, 60);
    CExtGridCellUpDownColorPart cell;
    cell.PartSet(1);
    cell.AssignInt32(0);
    const RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, fx.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(fx.list, track));
    ASSERT_EQ(9, fx.list.GetCount());
    struct Case
    {
        const char* szWhat;
        int nItem;
        UINT nAction;
        UINT nState;
        bool bFillsBelow;
    };
    const Case cases[] = {
        {"the last item, drawn whole", 8, ODA_DRAWENTIRE, 0, true},
        {"the last item, selected", 8, ODA_SELECT, ODS_SELECTED, true},
        {"the last item, focus only", 8, ODA_FOCUS, 0, false},
        {"an item above the last", 7, ODA_DRAWENTIRE, 0, false},
    };
    // The item band sits at 30 to 48; the canvas reaches 10 pixels below the list's client area.
    const int nTop = 30, nBottom = 48;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CellCanvas canvas(rcClient.right + 10, rcClient.bottom + 10);
        canvas.dc().FillSolidRect(0, 0, rcClient.right + 10, rcClient.bottom + 10, clrGround);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)c.nItem;
        dis.itemAction = c.nAction;
        dis.itemState = c.nState;
        dis.hwndItem = fx.list.GetSafeHwnd();
        dis.hDC = canvas.dc().GetSafeHdc();
        dis.rcItem = RECT{0, nTop, 100, nBottom};
        dis.itemData = (ULONG_PTR)fx.list.GetItemData(c.nItem);
        EXPECT_TRUE(cell.OnPopupListBoxItemDraw(fx.list, track, &dis));
        canvas.SaveBmp("cell_updown_list_below_" + std::to_string(&c - cases) + ".bmp");
        int nFilled = 0, nUntouched = 0;
        for (int y = nBottom; y < rcClient.bottom; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const COLORREF clr = canvas.At(x, y);
                nFilled += clr == clrWindow;
                nUntouched += clr == clrGround;
            }
        const int nBelow = 100 * (rcClient.bottom - nBottom);
        if (c.bFillsBelow)
            EXPECT_EQ(nBelow, nFilled) << "filled with colour 5 down to the client area's bottom";
        else
            EXPECT_EQ(nBelow, nUntouched) << "nothing below the item";
        // Never beyond the client area's bottom, right of the item or above it.
        for (const RECT& rcOut : {RECT{0, rcClient.bottom, rcClient.right + 10, rcClient.bottom + 10},
                                  RECT{100, 0, rcClient.right + 10, rcClient.bottom + 10}, RECT{0, 0, 100, nTop}})
        {
            int nTouched = 0;
            for (int y = rcOut.top; y < rcOut.bottom; ++y)
                for (int x = rcOut.left; x < rcOut.right; ++x)
                    nTouched += canvas.At(x, y) != clrGround;
            EXPECT_EQ(0, nTouched) << "outside " << rcOut.left << "," << rcOut.top << "," << rcOut.right << ","
                                   << rcOut.bottom;
        }
        // The item itself: its swatch of level 255 (or 224) in red framed in black.
        const COLORREF clrSwatch = c.nItem == 8 ? RGB(255, 0, 0) : RGB(224, 0, 0);
        if (c.nAction != ODA_FOCUS)
        {
            EXPECT_EQ(clrSwatch, canvas.At(2, (nTop + nBottom) / 2));
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(0, nTop));
        }
    }
}
