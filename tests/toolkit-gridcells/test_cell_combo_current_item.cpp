// The combo cell's current item: emptying the cell drops it (so storing, copying or cloning an
// emptied cell does not bring it back), the cell takes its colours and paints its icon, the
// list's entries are measured from their text, icons and indent, and an entry redrawn only for
// its focus starts from the pixels it has.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellComboBox.h>
#include <CExtGridCellDropListComboBox.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <ExtRichDrawText.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class CCurHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellComboCurrentItemTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "CCurHost", WS_POPUP | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr) != FALSE;
    }
    ~CCurHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

struct CCurFixture
{
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        grid.ColumnCountSet(4, false);
        grid.RowCountSet(4, false);
        return true;
    }
    PaintManagerScope pm;
    CCurHost host;
    CExtGridWnd grid;
};

// An image list of solid rectangles, 16 x 16 unless told otherwise.
HIMAGELIST CCurImages(std::initializer_list<COLORREF> colours, int cx = 16, int cy = 16)
{
    HIMAGELIST h = ::ImageList_Create(cx, cy, ILC_COLOR24, (int)colours.size(), 1);
    HDC hdcScreen = ::GetDC(nullptr);
    for (COLORREF clr : colours)
    {
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, cx, cy);
        HGDIOBJ hOld = ::SelectObject(hdc, hbm);
        HBRUSH hbr = ::CreateSolidBrush(clr);
        RECT rc = {0, 0, cx, cy};
        ::FillRect(hdc, &rc, hbr);
        ::DeleteObject(hbr);
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ::ImageList_Add(h, hbm, nullptr);
        ::DeleteObject(hbm);
    }
    ::ReleaseDC(nullptr, hdcScreen);
    return h;
}

std::string CCurText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return (LPCSTR)s;
}
} // namespace

// A combo with "Rot", "Gruen", "Blau" and "Gruen" current, emptied: no text and no current
// item, and neither comes back through storing and loading, Assign or Clone, for both combo
// classes, free and in enumeration mode.
TEST(GridCellComboCurrentItem, EmptiedStaysEmptyTable)
{
    struct Case
    {
        const char* szWhat;
        bool bDropList, bEnum;
    };
    const Case cases[] = {
        {"free combo", false, false},
        {"combo in enumeration mode", false, true},
        {"drop-list combo", true, false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CExtGridCellComboBox> pCell(c.bDropList ? new CExtGridCellDropListComboBox
                                                                : new CExtGridCellComboBox);
        for (const char* sz : {"Rot", "Gruen", "Blau"})
            pCell->AddString(sz);
        pCell->EnumModeSet(c.bEnum);
        ASSERT_TRUE(pCell->CurSelSet(1, true)) << c.szWhat;
        ASSERT_EQ("Gruen", CCurText(*pCell)) << c.szWhat;
        pCell->Empty();
        EXPECT_TRUE(pCell->IsEmpty()) << c.szWhat;
        EXPECT_EQ(-1, pCell->CurSelGet()) << c.szWhat;
        EXPECT_EQ("", CCurText(*pCell)) << c.szWhat;
        EXPECT_EQ(3, pCell->ItemCountGet()) << c.szWhat << ": the items stay";

        const CellBytes stored = CellsStore([&](CArchive& ar) { pCell->Serialize(ar); });
        std::unique_ptr<CExtGridCellComboBox> pLoaded(c.bDropList ? new CExtGridCellDropListComboBox
                                                                  : new CExtGridCellComboBox);
        ASSERT_EQ(-1, CellsLoad(stored, [&](CArchive& ar) { pLoaded->Serialize(ar); })) << c.szWhat;
        EXPECT_EQ(3, pLoaded->ItemCountGet()) << c.szWhat;
        EXPECT_EQ(-1, pLoaded->CurSelGet()) << c.szWhat << ": loaded";
        EXPECT_EQ("", CCurText(*pLoaded)) << c.szWhat << ": loaded";

        CExtGridCellComboBox assigned;
        assigned.AddString("Alt");
        assigned.CurSelSet(0, true);
        assigned.Assign(*pCell);
        EXPECT_EQ(3, assigned.ItemCountGet()) << c.szWhat;
        EXPECT_EQ(-1, assigned.CurSelGet()) << c.szWhat << ": assigned";
        EXPECT_EQ("", CCurText(assigned)) << c.szWhat << ": assigned";

        std::unique_ptr<CExtGridCell> pClone(pCell->Clone());
        auto* pClonedCombo = dynamic_cast<CExtGridCellComboBox*>(pClone.get());
        ASSERT_NE(nullptr, pClonedCombo) << c.szWhat;
        EXPECT_EQ(pCell->GetRuntimeClass(), pClone->GetRuntimeClass()) << c.szWhat;
        EXPECT_EQ(-1, pClonedCombo->CurSelGet()) << c.szWhat << ": cloned";
        EXPECT_EQ("", CCurText(*pClonedCombo)) << c.szWhat << ": cloned";
    }
}

// The cell's text and background colours: the current item's where the grid's own rules give
// none; none without a current item; printing gives the cell's own colours, never the item's;
// a selected cell keeps no item background, and its text keeps the item's unless painted with
// the selection flag.
TEST(GridCellComboCurrentItem, ColoursOfTheCurrentItemTable)
{
    CCurFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrItemText = RGB(0, 0, 200), clrItemBack = RGB(255, 255, 0), clrOwn = RGB(0, 120, 0);
    const COLORREF clrNone = COLORREF(-1);
    struct Case
    {
        const char* szWhat;
        bool bCurrent, bOwnColours, bSelected;
        DWORD dwFlags;
        COLORREF clrText, clrBack;
    };
    const Case cases[] = {
        {"the current item's colours", true, false, false, 0, clrItemText, clrItemBack},
        {"no current item", false, false, false, 0, clrNone, clrNone},
        {"printing, no colours of its own", true, false, false, 0x800, clrNone, clrNone},
        {"printing, colours of its own", true, true, false, 0x800, clrOwn, clrOwn},
        {"selected", true, false, true, 0, clrItemText, clrNone},
    };
    for (const Case& c : cases)
    {
        CExtGridCellComboBox cell;
        cell.AddString("Rot");
        cell.AddString("Blau");
        cell.GetItemInfo(1)->m_clrText = clrItemText;
        cell.GetItemInfo(1)->m_clrBack = clrItemBack;
        if (c.bCurrent)
            cell.CurSelSet(1, true);
        if (c.bOwnColours)
        {
            cell.TextColorSet(0, clrOwn);
            cell.BkColorSet(0, clrOwn);
        }
        f.grid.SelectionClear(false, false);
        if (c.bSelected)
            ASSERT_TRUE(f.grid.SelectionAreaAdd(RECT{2, 2, 2, 2}, true, false, false)) << c.szWhat;
        ASSERT_EQ(c.bSelected, f.grid.IsCellSelected(2, 2)) << c.szWhat;
        CellCanvas canvas(10, 10);
        EXPECT_EQ(c.clrText, cell.OnQueryTextColor(f.grid, canvas.dc(), 2, 2, 2, 2, 0, 0, 0x200, c.dwFlags))
            << c.szWhat;
        EXPECT_EQ(c.clrBack, cell.OnQueryBackColor(f.grid, canvas.dc(), 2, 2, 2, 2, 0, 0, 0x200, c.dwFlags))
            << c.szWhat;
    }
}

// The current item's cell icon is painted in the cell: a red square while "Blau" (cell image 0)
// is current, none while "Rot" (no cell image) or nothing is.
TEST(GridCellComboCurrentItem, TheCurrentItemsIconIsPaintedTable)
{
    CCurFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrIcon = RGB(220, 0, 0);
    struct Case
    {
        const char* szWhat;
        int nCurrent;
        bool bIcon;
    };
    const Case cases[] = {
        {"an item with a cell image", 1, true},
        {"an item without one", 0, false},
        {"no current item", -1, false},
    };
    const RECT rcCell = {0, 0, 120, 24}, rcNone = {0, 0, 0, 0};
    for (const Case& c : cases)
    {
        CExtGridCellComboBox cell;
        HIMAGELIST h = CCurImages({clrIcon});
        cell.ImageListSet(h);
        ::ImageList_Destroy(h);
        cell.AddString("Rot");
        cell.AddString("Blau");
        cell.GetItemInfo(1)->m_nCellImageIndex = 0;
        cell.CurSelSet(c.nCurrent, true);
        CellCanvas canvas(120, 24);
        ::SelectObject(canvas.dc().GetSafeHdc(), f.grid.GetFont());
        ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
        cell.Paint(f.grid, canvas.dc(), 1, 1, 1, 1, 0, 0, rcCell, rcCell, rcNone, 0x200, 0);
        canvas.SaveBmp("gridcell_comboCurrentIcon_" + std::to_string(&c - cases) + ".bmp");
        EXPECT_EQ(c.bIcon ? 256 : 0, canvas.Count(clrIcon)) << c.szWhat;
        if (c.bIcon)
        {
            // The square lies at the left, within the cell's height.
            const std::pair<int, int> span = canvas.SpanOf(clrIcon);
            EXPECT_EQ(15, span.second - span.first) << c.szWhat;
            EXPECT_LT(span.first, 10) << c.szWhat;
        }
    }
}

namespace
{
// A grid that counts how often the paint hook is asked about cell (1, 1) and can take that
// cell's painting over.
class CCurHookGrid : public CExtGridWnd
{
public:
    int m_nAsked = 0;
    bool m_bTakesOver = false;
    bool OnCellPaintHook(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) override
    {
        if (nColNo == 1 && nRowNo == 1 && nColType == 0 && nRowType == 0)
        {
            ++m_nAsked;
            return m_bTakesOver;
        }
        return CExtGridWnd::OnCellPaintHook(cell, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                            nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                            dwHelperPaintFlags);
    }
};

struct CCurHookFixture
{
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        grid.DefaultColumnWidthSet(120, false);
        grid.DefaultRowHeightSet(20, false);
        grid.GetDataProvider().ColumnInsert(0, 2);
        grid.GetDataProvider().RowInsert(0, 3);
        grid.ColumnCountSet(2, false);
        grid.RowCountSet(3, false);
        return true;
    }
    PaintManagerScope pm;
    CCurHost host;
    CCurHookGrid grid;
};

// A combo holding "Rot" and "Blau", "Blau" with cell image 0 of a list of one image cx x cy in
// the colour given.
void CCurIconCombo(CExtGridCellComboBox& cell, COLORREF clrIcon, int cx, int cy)
{
    HIMAGELIST h = CCurImages({clrIcon}, cx, cy);
    cell.ImageListSet(h);
    ::ImageList_Destroy(h);
    cell.AddString("Rot");
    cell.AddString("Blau");
    cell.GetItemInfo(1)->m_nCellImageIndex = 0;
}
} // namespace

// One paint of the cell asks the grid's paint hook once, with or without a current item's icon,
// and a hook that takes the painting over leaves the icon out as well.
TEST(GridCellComboCurrentItem, OnePaintAsksThePaintHookOnceTable)
{
    CCurHookFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrIcon = RGB(220, 0, 0);
    struct Case
    {
        const char* szWhat;
        int nCurrent;
        bool bHookTakesOver;
        int nIconPixels;
    };
    const Case cases[] = {
        {"an item with a cell image", 1, false, 256},
        {"an item without one", 0, false, 0},
        {"the hook paints the cell", 1, true, 0},
    };
    const RECT rcCell = {0, 0, 120, 24}, rcNone = {0, 0, 0, 0};
    for (const Case& c : cases)
    {
        CExtGridCellComboBox cell;
        CCurIconCombo(cell, clrIcon, 16, 16);
        cell.CurSelSet(c.nCurrent, true);
        f.grid.m_bTakesOver = c.bHookTakesOver;
        f.grid.m_nAsked = 0;
        CellCanvas canvas(120, 24);
        cell.Paint(f.grid, canvas.dc(), 1, 1, 1, 1, 0, 0, rcCell, rcCell, rcNone, 0x200, 0);
        EXPECT_EQ(1, f.grid.m_nAsked) << c.szWhat;
        EXPECT_EQ(c.nIconPixels, canvas.Count(clrIcon)) << c.szWhat;
    }
}

// The current item's icon 40 pixels tall in a row of 20 is clipped to the cell: it fills the
// cell's height, 16 pixels wide, and the rows above and below keep their pixels.
TEST(GridCellComboCurrentItem, ATallIconIsClippedToTheCell)
{
    CCurHookFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrIcon = RGB(0, 150, 60);
    CExtGridCellComboBox cell;
    CCurIconCombo(cell, clrIcon, 16, 40);
    cell.CurSelSet(1, true);
    // On a canvas three rows high, the cell in the middle one.
    {
        const RECT rcCell = {0, 20, 120, 40}, rcNone = {0, 0, 0, 0};
        CellCanvas canvas(120, 60);
        f.grid.m_nAsked = 0;
        cell.Paint(f.grid, canvas.dc(), 1, 1, 1, 1, 0, 0, rcCell, rcCell, rcNone, 0x200, 0);
        canvas.SaveBmp("gridcell_comboTallIcon.bmp");
        EXPECT_EQ(1, f.grid.m_nAsked);
        EXPECT_EQ(16 * 20, canvas.Count(clrIcon));
        const std::pair<int, int> span = canvas.SpanOf(clrIcon);
        EXPECT_EQ(15, span.second - span.first);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x)
                if (y < 20 || y >= 40)
                    ASSERT_EQ(RGB(255, 255, 255), canvas.At(x, y)) << x << "," << y;
                else if (x >= span.first && x <= span.second)
                    ASSERT_EQ(clrIcon, canvas.At(x, y)) << x << "," << y;
    }
    // In the grid window on the screen: row 1 holds the cell; one paint of the window asks the
    // hook once about it and the icon stays inside its cell.
    auto* pCell = dynamic_cast<CExtGridCellComboBox*>(f.grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellComboBox)));
    ASSERT_NE(nullptr, pCell);
    pCell->Assign(cell);
    ASSERT_EQ(1, pCell->CurSelGet());
    f.grid.UpdateWindow();
    f.grid.m_nAsked = 0;
    f.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(1, f.grid.m_nAsked);
    RECT rcWhole, rcInCell;
    ASSERT_TRUE(f.grid.CellRectGet(1, 1, 0, 0, rcWhole, rcInCell));
    RECT rcClient;
    f.grid.GetClientRect(&rcClient);
    const std::vector<COLORREF> shown = telvtest::CaptureScreenPixels(f.grid.GetSafeHwnd(), rcClient);
    const int cx = rcClient.right;
    telvtest::WriteBmpFile(shown, cx, rcClient.bottom, telvtest::BesideTestProgram("gridcell_comboTallIconGrid.bmp"));
    ASSERT_EQ((size_t)(cx * rcClient.bottom), shown.size());
    int nInside = 0, nOutside = 0;
    bool bTopRow = false, bBottomRow = false;
    for (int y = 0; y < rcClient.bottom; ++y)
        for (int x = 0; x < cx; ++x)
        {
            if (shown[(size_t)(y * cx + x)] != clrIcon)
                continue;
            const POINT pt = {x, y};
            (::PtInRect(&rcInCell, pt) ? nInside : nOutside) += 1;
            bTopRow = bTopRow || y == rcInCell.top;
            bBottomRow = bBottomRow || y == rcInCell.bottom - 2;
        }
    EXPECT_EQ(0, nOutside);
    EXPECT_GT(nInside, 16 * 16);
    EXPECT_TRUE(bTopRow) << "the icon reaches the cell's top";
    EXPECT_TRUE(bBottomRow) << "the icon reaches the cell's bottom";
}

// The size of a list entry: 12 x 12 for an entry without text; else the text's size in the
// grid's font (measured here on the screen) with the larger list icon beside it, the indent
// (10 a level), 3 pixels and the extra space (2 x 1) on each side.
TEST(GridCellComboCurrentItem, EntrySizeTable)
{
    CCurFixture f;
    ASSERT_TRUE(f.Open());
    CExtPopupInplaceListBox list;
    const DWORD dwListStyle =
        WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
    ASSERT_TRUE(list.Create(dwListStyle, CRect(0, 130, 200, 190), &f.host, 77));
    SIZE szText = {};
    {
        HDC hdc = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hdc, f.grid.GetFont());
        ::GetTextExtentPoint32A(hdc, "Gruen", 5, &szText);
        ::SelectObject(hdc, hOld);
        ::ReleaseDC(nullptr, hdc);
    }
    ASSERT_GT(szText.cx, 0);
    struct Case
    {
        const char* szWhat;
        const char* szText;
        int nIndent;
        bool bIcons;
        SIZE size;
    };
    const Case cases[] = {
        {"text alone", "Gruen", 0, false, {szText.cx + 3 + 4, szText.cy + 2}},
        {"indented two levels", "Gruen", 2, false, {szText.cx + 20 + 3 + 4, szText.cy + 2}},
        {"with 16 x 16 icons, one level",
         "Gruen",
         1,
         true,
         {16 + szText.cx + 10 + 3 + 4, (szText.cy > 16 ? szText.cy : 16) + 2}},
        {"no text", "", 2, true, {12, 12}},
    };
    for (const Case& c : cases)
    {
        CExtGridCellComboBox cell;
        cell.AddString("Rot");
        cell.AddString(c.szText);
        cell.GetItemInfo(1)->m_nIndent = c.nIndent;
        if (c.bIcons)
        {
            HIMAGELIST h = CCurImages({RGB(200, 0, 0), RGB(0, 0, 200)});
            cell.ImageListSet(h);
            ::ImageList_Destroy(h);
            cell.GetItemInfo(1)->m_nImageIndex = 0;
            cell.GetItemInfo(1)->m_nSelectedImageIndex = 1;
        }
        list.ResetContent();
        RECT rc = {0, 0, 100, 20};
        CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(cell.OnPopupListBoxInitContent(list, track)) << c.szWhat;
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.itemID = 1;
        ASSERT_TRUE(cell.OnPopupListBoxItemMeasure(list, track, &mis)) << c.szWhat;
        EXPECT_EQ((UINT)c.size.cx, mis.itemWidth) << c.szWhat;
        EXPECT_EQ((UINT)c.size.cy, mis.itemHeight) << c.szWhat;
    }
}

// An entry redrawn for its focus alone (ODA_FOCUS) starts from the pixels under it: the last
// entry, indented one level, on a magenta canvas keeps magenta in its indent and below it down
// to the list's bottom, where a full redraw fills the window colour; its content is drawn as
// in a full redraw.
TEST(GridCellComboCurrentItem, FocusOnlyRedrawKeepsThePixelsUnderIt)
{
    CCurFixture f;
    ASSERT_TRUE(f.Open());
    CExtPopupInplaceListBox list;
    const DWORD dwListStyle =
        WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
    ASSERT_TRUE(list.Create(dwListStyle, CRect(0, 130, 200, 190), &f.host, 78));
    const COLORREF clrUnder = RGB(255, 0, 255);
    CExtGridCellComboBox cell;
    for (const char* sz : {"Rot", "Gruen", "Blau"})
        cell.AddString(sz);
    cell.GetItemInfo(2)->m_nIndent = 1;
    RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(list, track));
    const RECT rcItem = {0, 36, 200, 54};
    auto draw = [&](UINT nAction, CellCanvas& canvas) {
        canvas.dc().FillSolidRect(0, 0, 200, 60, clrUnder);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = 2;
        dis.itemAction = nAction;
        dis.itemState = ODS_SELECTED | ODS_FOCUS;
        dis.hDC = canvas.dc().GetSafeHdc();
        dis.rcItem = rcItem;
        return cell.OnPopupListBoxItemDraw(list, track, &dis);
    };
    CellCanvas focus(200, 60), entire(200, 60);
    ASSERT_TRUE(draw(ODA_FOCUS, focus));
    ASSERT_TRUE(draw(ODA_DRAWENTIRE, entire));
    focus.SaveBmp("gridcell_comboFocusOnly.bmp");
    const COLORREF clrWindow = f.grid.GetColor(COLOR_WINDOW);
    ASSERT_NE(clrUnder, clrWindow);
    // Under and beside the content: magenta kept, where the full redraw has the window colour.
    for (const POINT pt : {POINT{5, 45}, POINT{100, 57}, POINT{5, 58}})
    {
        EXPECT_EQ(clrUnder, focus.At(pt.x, pt.y)) << pt.x << "," << pt.y;
        EXPECT_EQ(clrWindow, entire.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
    // Above the entry nothing is touched; the content is the same in both.
    int nTouched = 0;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 200; ++x)
            nTouched += focus.At(x, y) != clrUnder ? 1 : 0;
    EXPECT_EQ(0, nTouched);
    for (int y = 36; y < 54; ++y)
        for (int x = 10; x < 200; ++x)
            ASSERT_EQ(entire.At(x, y), focus.At(x, y)) << x << "," << y;
}
