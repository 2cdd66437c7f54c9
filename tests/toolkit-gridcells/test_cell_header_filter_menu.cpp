// The header filter cell's menu: which items it has and their texts, the value list (filling,
// ticking, "(Show All)") with the grid following each tick, the text fields taking a changed
// text, the menu not opening without parts, and the filter button drawn by the filter's state.
#include "CellCanvas.h"
#include "FilterGridFill.h"
#include "ListEntryPicture.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtPopupMenuWnd.h>
#include <ExtPaintManager.h>
#include <ExtPaintShared.h>
#include <ExtPaintManagerHolder.h>
#include <ExtRichDrawText.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
class FilterMenuHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellFilterMenuTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "FilterMenuHost", WS_POPUP | WS_VISIBLE, 60, 60, 400, 300, nullptr, nullptr)
               != FALSE;
    }
    ~FilterMenuHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid that counts the filter changes it hears of; it can fail to collect a column's values
// and can measure the list's entries itself (33 x 44).
class FilterMenuGrid : public CExtGridWnd
{
public:
    int m_nFilterChanges = 0;
    bool m_bCollectFails = false;
    bool m_bMeasures = false;
    void OnFilterChanged(CExtGridCell& cell, CExtGridCellPopupTrack& track) override
    {
        ++m_nFilterChanges;
        CExtGridWnd::OnFilterChanged(cell, track);
    }
    bool CollectColumnValues(CExtArray<CString>& arrValues, LONG nColNo) override
    {
        return !m_bCollectFails && CExtGridWnd::CollectColumnValues(arrValues, nColNo);
    }
    bool OnGridCellPopupListBoxItemMeasure(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                           CExtGridCellPopupTrack& track, LPMEASUREITEMSTRUCT pMIS) override
    {
        if (!m_bMeasures)
            return CExtGridWnd::OnGridCellPopupListBoxItemMeasure(cell, wndListBox, track, pMIS);
        pMIS->itemWidth = 33;
        pMIS->itemHeight = 44;
        return true;
    }
};

// A grid of 2 columns and 4 rows under one top outer row; column 0 reads "b a c a" and its
// header is a filter cell captioned "Name"; a list box stands for the value list.
struct FilterMenuFixture
{
    PaintManagerScope pm;
    FilterMenuHost host;
    FilterMenuGrid grid;
    CExtPopupInplaceListBox list;
    CExtGridCellHeaderFilter* pFilter = nullptr;
    RECT rcHeader = {0, 0, 80, 20};

    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 380, 160), 7, 0, WS_CHILD | WS_VISIBLE)
            || !list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL, CRect(0, 170, 200, 290),
                            &host, 77))
            return false;
        pFilter = FilterGridFill(grid);
        return pFilter != nullptr;
    }
    CExtGridCellPopupTrack Track() { return CExtGridCellPopupTrack(*pFilter, grid, 1, rcHeader, rcHeader, 0, 0, 0, 0, 0, -1); }
    std::string Column0() { return FilterGridColumn0(grid); }
    // Each entry of the list as text=tick.
    std::string Entries()
    {
        std::string s;
        const int n = (int)list.SendMessage(LB_GETCOUNT);
        for (int i = 0; i < n; ++i)
        {
            char sz[64] = {};
            list.SendMessage(LB_GETTEXT, (WPARAM)i, (LPARAM)sz);
            s += std::string(i == 0 ? "" : " ") + sz + "=" + (list.SendMessage(LB_GETITEMDATA, (WPARAM)i) != 0 ? "1" : "0");
        }
        return s;
    }
    // A click on an entry as the list reports it.
    void Click(int nEntry, CExtGridCellPopupTrack& track)
    {
        list.SendMessage(LB_SETCURSEL, (WPARAM)nEntry);
        pFilter->OnPopupListBoxItemClick(list, track);
    }
};

// The items of a menu level: "id:text" (a separator "-", a submenu "popup:text", a checked
// item with "*").
std::string FilterMenuItems(const CExtPopupMenuWnd& menu)
{
    std::string s;
    for (int i = 0; i < menu.ItemGetCount(); ++i)
    {
        const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetInfo(i);
        s += i == 0 ? "" : " | ";
        if (item.IsSeparator())
            s += "-";
        else if (item.IsPopup())
            s += "popup:" + std::string((LPCSTR)item.m_sText);
        else
            s += std::to_string(item.m_nCmdID) + ":" + (LPCSTR)item.m_sText + (item.m_bChecked ? "*" : "");
    }
    return s;
}
} // namespace

// What the menu holds for the cell's flags, its caption, its sort marks and the grid's style.
TEST(GridCellHeaderFilterMenu, TheMenusItemsTable)
{
    struct Case
    {
        const char* name;
        BYTE nFlags;
        const char* szCaption;
        DWORD dwGridStyleAdd; // 0x1000000: headers of inner columns sort
        DWORD dwSortMarks;
        bool bBuilt;
        const char* szItems;
    };
    const Case cases[] = {
        {"no menu parts", 0x03, "Name", 0x1000000, 0, false, ""},
        {"inner column, no sorting by headers: no sort items", 0x1F, "Name", 0, 0, true,
         "30602:&Clear Filter From Name | popup:Text &Filters | popup:&Value Filters"},
        {"an empty caption", 0x1F, "", 0, 0, true,
         "30602:&Clear Filter From Cell value | popup:Text &Filters | popup:&Value Filters"},
        {"sorted descending: the check on Z to A", 0x1F, "Name", 0x1000000, 0x300000, true,
         "30600:&Sort A to Z | 30601:S&ort Z to A* | - | 30602:&Clear Filter From Name | popup:Text &Filters | "
         "popup:&Value Filters"},
        {"sorted ascending, sort and values only", 0x15, "Name", 0x1000000, 0x100000, true,
         "30600:&Sort A to Z* | 30601:S&ort Z to A | - | 30602:&Clear Filter From Name | popup:&Value Filters"},
        {"sort commands only: no clear item", 0x04, "Name", 0x1000000, 0, true,
         "30600:&Sort A to Z | 30601:S&ort Z to A | -"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilterMenuFixture f;
        ASSERT_TRUE(f.Open());
        f.pFilter->m_nFilterFlags = c.nFlags;
        f.pFilter->TextSet(c.szCaption);
        f.pFilter->ModifyStyle(c.dwSortMarks, 0);
        f.grid.ModifyGridStyle(c.dwGridStyleAdd, 0x1000000 & ~c.dwGridStyleAdd, false);
        CExtGridCellPopupTrack track = f.Track();
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(f.grid.GetSafeHwnd()));
        EXPECT_EQ(c.bBuilt, f.pFilter->FilterMenuBuild(*pMenu, track));
        EXPECT_EQ(c.szItems, FilterMenuItems(*pMenu));
        if (!c.bBuilt)
        {
            // Nothing opens: the drop-down answers false at once.
            EXPECT_FALSE(f.pFilter->TrackPopupListBox(track));
            EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
        }
        delete pMenu;
    }
}

// The text-filter submenu: the eight conditions with the caption put in, each a text field
// bound to its condition.
TEST(GridCellHeaderFilterMenu, TheTextFieldsOfTheConditions)
{
    FilterMenuFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellPopupTrack track = f.Track();
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(f.grid.GetSafeHwnd()));
    ASSERT_TRUE(f.pFilter->FilterMenuBuild(*pMenu, track));
    CExtPopupMenuWnd* pSub = pMenu->ItemGetPopup(1);
    ASSERT_NE(nullptr, pSub);
    EXPECT_EQ("30607:Name is equal to: | 30608:Name is not equal to: | 30609:Name begins with: | 30610:Name does not "
              "begin with: | 30611:Name contains: | 30612:Name does not contain: | 30613:Name ends with: | "
              "30614:Name does not end with:",
              FilterMenuItems(*pSub));
    for (int i = 0; i < pSub->ItemGetCount(); ++i)
    {
        const CExtPopupMenuWnd::MENUITEMDATA& item = pSub->ItemGetInfo(i);
        EXPECT_EQ(&f.pFilter->m_arrConditions[i], item.m_pEditValue) << i;
        EXPECT_EQ(100, item.m_nEditWidth) << i; // at 96 DPI
    }
    delete pMenu;
}

// "abc" typed into the contains field is taken as the condition and reported once per change;
// the same text again reports nothing; the final text the field hands over is ignored.
TEST(GridCellHeaderFilterMenu, ATextFieldTakesAChangedText)
{
    FilterMenuFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellPopupTrack track = f.Track();
    CExtGridCellHeaderFilter::g_pFilterMenuTrack = &track;
    CExtPopupMenuWnd::MENUITEMDATA item;
    item.m_nCmdID = CExtGridCellHeaderFilter::ID_CONDITION_FIRST + CExtGridCellHeaderFilter::CONTAINS;
    EXPECT_TRUE(f.pFilter->OnTextFilterEditVerify(item, "", "abc"));
    EXPECT_STREQ("abc", f.pFilter->m_arrConditions[CExtGridCellHeaderFilter::CONTAINS]);
    EXPECT_EQ(1, f.grid.m_nFilterChanges);
    // No row of column 0 contains "abc".
    EXPECT_EQ(0, f.grid.RowCountGet());
    EXPECT_TRUE(f.pFilter->OnTextFilterEditVerify(item, "abc", "abc"));
    EXPECT_EQ(1, f.grid.m_nFilterChanges);
    f.pFilter->OnTextFilterEditResult(item, "xyz", true);
    EXPECT_STREQ("abc", f.pFilter->m_arrConditions[CExtGridCellHeaderFilter::CONTAINS]);
    // An item that is no condition field changes nothing.
    item.m_nCmdID = CExtGridCellHeaderFilter::ID_CLEAR_FILTER;
    f.pFilter->OnTextFilterEditResult(item, "a", false);
    EXPECT_EQ(1, f.grid.m_nFilterChanges);
    EXPECT_FALSE(f.pFilter->OnTextFilterEditKey(item, MSG{}));
    CExtGridCellHeaderFilter::g_pFilterMenuTrack = nullptr;
}

// The value list: "(Show All)" and the distinct values, all ticked while the filter shows all.
// Unticking "(Show All)" unticks every value and hides every row; unticking one value clears
// the tick of "(Show All)" and hides its rows; ticking it again (all ticked) sets it again and the
// filter is inactive. The grid hears of every tick.
TEST(GridCellHeaderFilterMenu, TickingTheValueListTable)
{
    struct Step
    {
        int nEntry;
        const char* szEntries;
        const char* szColumn0;
        bool bActive;
    };
    const Step steps[] = {
        {0, "(Show All)=0 a=0 b=0 c=0", "", true},
        {2, "(Show All)=0 a=0 b=1 c=0", "b", true},
        {1, "(Show All)=0 a=1 b=1 c=0", "baa", true},
        {3, "(Show All)=1 a=1 b=1 c=1", "baca", false},
        {2, "(Show All)=0 a=1 b=0 c=1", "aca", true},
        {0, "(Show All)=1 a=1 b=1 c=1", "baca", false},
    };
    FilterMenuFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellPopupTrack track = f.Track();
    ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
    EXPECT_EQ("(Show All)=1 a=1 b=1 c=1", f.Entries());
    int nChanges = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.nEntry);
        f.Click(s.nEntry, track);
        EXPECT_EQ(++nChanges, f.grid.m_nFilterChanges);
        EXPECT_EQ(s.szEntries, f.Entries());
        EXPECT_EQ(s.szColumn0, f.Column0());
        EXPECT_EQ(s.bActive, f.pFilter->IsFilterActive());
    }
}

// With the values taken from the data (flag 0x01) every opening offers the data as it is; with
// the flag clear the values are collected on the first opening and offered again later even after
// the data changed. A filter that does not show all ticks only its ticked values.
TEST(GridCellHeaderFilterMenu, TheValuesOfferedTable)
{
    struct Case
    {
        const char* name;
        BYTE nFlags;
        std::vector<const char*> ticked;
        const char* szFirst;
        const char* szAfterChange;
    };
    const Case cases[] = {
        {"from the data", 0x1F, {}, "(Show All)=1 a=1 b=1 c=1", "(Show All)=1 a=1 b=1 z=1"},
        {"kept from the first opening", 0x1E, {}, "(Show All)=1 a=1 b=1 c=1", "(Show All)=1 a=1 b=1 c=1"},
        {"only a and c ticked", 0x1D, {"a", "c"}, "(Show All)=0 a=1 b=0 c=1", "(Show All)=0 a=1 b=0 c=1 z=0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FilterMenuFixture f;
        ASSERT_TRUE(f.Open());
        f.pFilter->m_nFilterFlags = c.nFlags;
        for (const char* p : c.ticked)
            f.pFilter->m_arrTickedValues.InsertSortedUnique(CString(p));
        CExtGridCellPopupTrack track = f.Track();
        ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
        EXPECT_EQ(c.szFirst, f.Entries());
        // Row 2 as shown: "c", or the last "a" when the filter hides "b".
        f.grid.GetCell(0, 2)->TextSet("z");
        f.list.SendMessage(LB_RESETCONTENT);
        ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
        EXPECT_EQ(c.szAfterChange, f.Entries());
    }
}

// The filter button is drawn as the look's filter button: kind 4 exactly while the filter is
// active, kind 5 otherwise, inset by 2 pixels at the top and 1 at the right and bottom.
TEST(GridCellHeaderFilterMenu, TheFilterButtonShowsTheFiltersState)
{
    FilterMenuFixture f;
    ASSERT_TRUE(f.Open());
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pPM);
    const RECT rcButton = {0, 0, 24, 22};
    const RECT rcInset = {0, 2, 23, 21};
    auto pixels = [&](auto&& fnPaint) {
        CClientDC dcScreen(&f.grid);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dcScreen, 24, 22);
        CBitmap* pOld = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 24, 22, RGB(1, 2, 3));
        fnPaint(dc);
        std::vector<COLORREF> v;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 24; ++x)
                v.push_back(dc.GetPixel(x, y));
        dc.SelectObject(pOld);
        return v;
    };
    auto look = [&](int nKind) {
        return pixels([&](CDC& dc) {
            pPM->PaintInPlaceButton(dc, rcInset, nKind, false, false, false, true, f.grid.GetColor(COLOR_BTNFACE),
                                    f.grid.GetColor(COLOR_BTNHIGHLIGHT),
                                    PmAdjustColorHLS(f.grid.GetColor(COLOR_BTNSHADOW), 0.0, 0.35, 0.0),
                                    f.grid.GetColor(COLOR_WINDOW), f.grid.GetColor(COLOR_BTNTEXT), 0, &f.grid);
        });
    };
    auto cell = [&] {
        return pixels([&](CDC& dc) {
            // Hovered but not pressed: drawn without the hovered look.
            f.pFilter->PaintButton(rcButton, 1, false, true, false, true, f.grid, dc, 0, 0, 0, 0, 0, -1, rcButton,
                                   rcButton, rcButton, 0, 0);
        });
    };
    const std::vector<COLORREF> active = look(4), inactive = look(5);
    ASSERT_NE(active, inactive) << "the look draws both kinds alike";
    EXPECT_EQ(inactive, cell());
    f.pFilter->m_arrConditions[CExtGridCellHeaderFilter::EQUAL] = "a";
    EXPECT_EQ(active, cell());
    f.pFilter->FilterReset();
    EXPECT_EQ(inactive, cell());
}

// The three command items carry the toolkit's bitmaps of their numbers as icons, 16 x 16 with
// magenta shown through: painted on white, each icon gives its bitmap's pixels with white for
// magenta, and the three differ.
TEST(GridCellHeaderFilterMenu, TheCommandIconsAreTheirBitmaps)
{
    FilterMenuFixture f;
    ASSERT_TRUE(f.Open());
    f.pFilter->m_nFilterFlags = 0x1F;
    f.grid.ModifyGridStyle(0x1000000, 0, false);
    CExtGridCellPopupTrack track = f.Track();
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(f.grid.GetSafeHwnd()));
    ASSERT_TRUE(f.pFilter->FilterMenuBuild(*pMenu, track));
    std::vector<std::vector<COLORREF>> shown;
    for (UINT nID : {30600u, 30601u, 30602u})
    {
        SCOPED_TRACE(nID);
        // The bitmap as the module holds it, read by GDI.
        HBITMAP hBitmap = (HBITMAP)::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nID), IMAGE_BITMAP, 0,
                                                0, LR_CREATEDIBSECTION);
        ASSERT_NE(nullptr, hBitmap);
        std::vector<COLORREF> expected;
        {
            CellCanvas source(16, 16);
            HDC hMem = ::CreateCompatibleDC(source.dc().GetSafeHdc());
            HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
            ::BitBlt(source.dc().GetSafeHdc(), 0, 0, 16, 16, hMem, 0, 0, SRCCOPY);
            ::SelectObject(hMem, hOld);
            ::DeleteDC(hMem);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                {
                    const COLORREF clr = source.At(x, y);
                    expected.push_back(clr == RGB(255, 0, 255) ? RGB(255, 255, 255) : clr);
                }
        }
        ::DeleteObject(hBitmap);
        const int nPos = pMenu->ItemFindByCmdID(nID);
        ASSERT_GE(nPos, 0);
        const CExtCmdIcon& icon = pMenu->ItemGetInfo(nPos).m_iconOwn;
        ASSERT_FALSE(icon.IsEmpty());
        EXPECT_EQ(CSize(16, 16), CSize(icon.GetSize()));
        CellCanvas canvas(16, 16);
        const_cast<CExtCmdIcon&>(icon).PaintAt(nullptr, canvas.dc().GetSafeHdc(), 0, 0);
        canvas.SaveBmp("filter_menu_icon_" + std::to_string(nID) + ".bmp");
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels.push_back(canvas.At(x, y));
        EXPECT_EQ(expected, pixels);
        // Ink and see-through both.
        EXPECT_GT(std::count(pixels.begin(), pixels.end(), RGB(255, 255, 255)), 64);
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != RGB(255, 255, 255); }),
                  16);
        shown.push_back(pixels);
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[0], shown[2]);
    delete pMenu;
}

// A value entry of the list, drawn as the check-list draws its entries: the window colour
// behind, the check box of the entry's tick 2 pixels from the left and centred (the hovered
// states when selected, the disabled ones for a disabled entry), then from the check box's width
// plus 4 the text part: the highlight behind a selected enabled entry, the text in the grid
// window's font and, around a selected entry (enabled or not), a focus frame drawn white on
// black. Each entry is compared with the same parts drawn by GDI, the look and the toolkit's
// text renderer on their own.
TEST(GridCellHeaderFilterMenu, TheValueEntriesOnTheCanvasTable)
{
    struct Case
    {
        const char* szWhat;
        int nEntry;
        bool bTicked, bSelected, bEnabled;
        int nState; // the check box's state code
    };
    const Case cases[] = {
        {"(Show All), ticked", 0, true, false, true, 1},
        {"a, unticked", 1, false, false, true, 0},
        {"a, ticked", 1, true, false, true, 1},
        {"b, ticked and selected", 2, true, true, true, 7},
        {"c, unticked and selected", 3, false, true, true, 6},
        {"b, ticked and disabled", 2, true, false, false, 10},
        {"c, unticked, disabled and selected", 3, false, true, false, 9},
    };
    const int W = 200, H = 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        FilterMenuFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCellPopupTrack track = f.Track();
        ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
        // From all ticked: a click on "(Show All)" unticks all, then the entry's own click ticks it.
        if (!c.bTicked || c.nEntry != 0)
            f.Click(0, track);
        if (c.bTicked && c.nEntry != 0)
            f.Click(c.nEntry, track);
        ASSERT_EQ(c.bTicked, f.list.SendMessage(LB_GETITEMDATA, (WPARAM)c.nEntry) != 0);
        f.list.EnableItem(c.nEntry, c.bEnabled);
        CellCanvas canvas(W, H);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)c.nEntry;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.bSelected ? ODS_SELECTED : 0;
        dis.hDC = canvas.dc().GetSafeHdc();
        ::SetRect(&dis.rcItem, 0, 0, W, H);
        ASSERT_TRUE(f.pFilter->OnPopupListBoxItemDraw(f.list, track, &dis));
        canvas.SaveBmp(std::string("filter_value_entry_") + std::to_string(c.nEntry) + (c.bSelected ? "_sel" : "")
                       + (c.bTicked ? "_ticked" : "") + (c.bEnabled ? "" : "_disabled") + ".bmp");

        // The same parts drawn on their own.
        const COLORREF clrBack = ::GetSysColor(c.bSelected && c.bEnabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const CSize szCheck = f.pFilter->MeasureCheckGlyph(&canvas.dc(), &f.grid);
        ASSERT_GT(szCheck.cx, 0);
        CellCanvas expected(W, H);
        char szText[64] = {};
        f.list.SendMessage(LB_GETTEXT, (WPARAM)c.nEntry, (LPARAM)szText);
        ListEntryPictureDraw(expected, W, H, f.grid, c.nState, c.bSelected, c.bEnabled, szCheck,
                             f.pFilter->OnPopupListBoxQueryItemExtraSpace(track, c.nEntry), szText);
        std::string strFirst;
        const int nDiffering = ListEntryPictureDifferences(canvas, expected, W, H, strFirst);
        EXPECT_EQ(0, nDiffering) << "first at " << strFirst;
        if (nDiffering != 0)
            expected.SaveBmp(std::string("filter_value_entry_") + std::to_string(c.nEntry) + "_expected.bmp");
        // The text has ink of its own right of the box.
        int nTextInk = 0;
        for (int y = 2; y < H - 2; ++y)
            for (int x = szCheck.cx + 4; x < W - 2; ++x)
                nTextInk += canvas.At(x, y) != clrBack;
        EXPECT_GT(nTextInk, 4);
    }
}

// Measuring a value entry: the cell's usual measure of its text, widened by the check box and a
// gap of 4 and at least as high as the box; an entry past the end is left as it is and answered;
// a list without strings is not the cell's to measure; a grid that measures is taken at its word.
TEST(GridCellHeaderFilterMenu, MeasuringAValueEntryTable)
{
    enum Expect
    {
        WIDENED,
        UNCHANGED,
        THE_GRIDS
    };
    struct Case
    {
        const char* szWhat;
        bool bStrings;
        int nEntry;
        bool bGridMeasures;
        bool bAnswer;
        Expect expect;
    };
    const Case cases[] = {
        {"\"(Show All)\"", true, 0, false, true, WIDENED},
        {"a value", true, 2, false, true, WIDENED},
        {"past the last entry", true, 4, false, true, UNCHANGED},
        {"no entry", true, -1, false, true, UNCHANGED},
        {"a list without strings", false, 1, false, false, UNCHANGED},
        {"the grid measures", true, 1, true, true, THE_GRIDS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        FilterMenuFixture f;
        ASSERT_TRUE(f.Open());
        CExtPopupInplaceListBox plain;
        CExtPopupInplaceListBox& list = c.bStrings ? f.list : plain;
        if (!c.bStrings)
        {
            // Owner-drawn without strings: the entries are numbers.
            ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED, CRect(210, 170, 390, 290),
                                     &f.host, 78));
            ASSERT_EQ(0u, plain.GetStyle() & LBS_HASSTRINGS);
            for (int i = 0; i < 4; ++i)
                plain.SendMessage(LB_ADDSTRING, 0, (LPARAM)(i + 1));
        }
        CExtGridCellPopupTrack track = f.Track();
        if (c.bStrings)
        {
            ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
        }
        ASSERT_EQ(4, (int)list.SendMessage(LB_GETCOUNT));
        f.grid.m_bMeasures = c.bGridMeasures;
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.itemID = (UINT)c.nEntry;
        mis.itemWidth = 7;
        mis.itemHeight = 5;
        MEASUREITEMSTRUCT expected = mis;
        if (c.expect == WIDENED)
        {
            // The measure every cell gives an entry, and the check box as drawn in the list.
            f.pFilter->CExtGridCell::OnPopupListBoxItemMeasure(list, track, &expected);
            ASSERT_GT(expected.itemWidth, 7u);
            const CSize szCheck = f.pFilter->MeasureCheckGlyph(nullptr, &list);
            ASSERT_GT(szCheck.cx, 0);
            expected.itemWidth += (UINT)szCheck.cx + 4;
            expected.itemHeight = std::max(expected.itemHeight, (UINT)szCheck.cy);
        }
        else if (c.expect == THE_GRIDS)
        {
            expected.itemWidth = 33;
            expected.itemHeight = 44;
        }
        EXPECT_EQ(c.bAnswer, f.pFilter->OnPopupListBoxItemMeasure(list, track, &mis));
        EXPECT_EQ(expected.itemWidth, mis.itemWidth);
        EXPECT_EQ(expected.itemHeight, mis.itemHeight);
    }
}

// A grid that cannot collect the column's values: the value list gets no values and the filling
// fails, unless the known values are there already; collected known values stay for the next
// opening. Ticking "(Show All)" again while values come from the data and cannot be collected
// leaves the ticked values empty (the tick on the entry itself stays).
TEST(GridCellHeaderFilterMenu, AFailedValueCollectionTable)
{
    struct FillCase
    {
        const char* szWhat;
        BYTE nFlags;
        bool bKnownBefore; // the known values collected at an earlier opening
        bool bFilled;
        const char* szEntries;
    };
    const FillCase fills[] = {
        {"values from the data", 0x1F, false, false, "(Show All)=1"},
        {"known values not collected yet", 0x1E, false, false, "(Show All)=1"},
        {"known values collected before", 0x1E, true, true, "(Show All)=1 a=1 b=1 c=1"},
    };
    for (const FillCase& c : fills)
    {
        SCOPED_TRACE(c.szWhat);
        FilterMenuFixture f;
        ASSERT_TRUE(f.Open());
        f.pFilter->m_nFilterFlags = c.nFlags;
        CExtGridCellPopupTrack track = f.Track();
        if (c.bKnownBefore)
        {
            ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
            f.list.SendMessage(LB_RESETCONTENT);
        }
        f.grid.m_bCollectFails = true;
        EXPECT_EQ(c.bFilled, f.pFilter->OnPopupListBoxInitContent(f.list, track));
        EXPECT_EQ(c.szEntries, f.Entries());
        EXPECT_EQ(c.bKnownBefore ? 3 : 0, (int)f.pFilter->m_arrKnownValues.GetSize());
        // Collecting again, the list is filled.
        f.grid.m_bCollectFails = false;
        f.list.SendMessage(LB_RESETCONTENT);
        EXPECT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
        EXPECT_EQ("(Show All)=1 a=1 b=1 c=1", f.Entries());
    }

    struct TickCase
    {
        const char* szWhat;
        BYTE nFlags;
        const char* szEntries;
        int nTicked;
        bool bShowAll;
    };
    const TickCase ticks[] = {
        {"values from the data", 0x1D, "(Show All)=1 a=0 b=0 c=0", 0, false},
        {"known values", 0x1C, "(Show All)=1 a=1 b=1 c=1", 3, true},
    };
    for (const TickCase& c : ticks)
    {
        SCOPED_TRACE(c.szWhat);
        FilterMenuFixture f;
        ASSERT_TRUE(f.Open());
        f.pFilter->m_nFilterFlags = c.nFlags;
        CExtGridCellPopupTrack track = f.Track();
        ASSERT_TRUE(f.pFilter->OnPopupListBoxInitContent(f.list, track));
        ASSERT_EQ("(Show All)=0 a=0 b=0 c=0", f.Entries());
        f.grid.m_bCollectFails = true;
        f.Click(0, track);
        EXPECT_EQ(c.szEntries, f.Entries());
        EXPECT_EQ(c.nTicked, (int)f.pFilter->m_arrTickedValues.GetSize());
        EXPECT_EQ(c.bShowAll, (f.pFilter->m_nFilterFlags & CExtGridCellHeaderFilter::FILTER_SHOW_ALL) != 0);
        EXPECT_EQ(1, f.grid.m_nFilterChanges);
    }
}
