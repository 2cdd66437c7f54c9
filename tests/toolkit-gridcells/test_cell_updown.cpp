// The up-down cells: typed values refused outside their ranges, stepping stopped at the ends,
// the colour-part and font-weight lists on a real list box, the colour swatch's pixels, the side
// icons (their stored forms are in the stored-forms table of all value and text cells).
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellUpDown.h>
#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridCellUpDownFontWeight.h>
#include <CExtGridCellUpDownRectPart.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <EditingScript.h>
#include <ExtCmdIcon.h>
#include <LangIdScope.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <memory>
#include <string>

namespace
{
class UpDownHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellUpDownTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "UpDownHost", WS_POPUP | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr) != FALSE;
    }
    ~UpDownHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid window that counts the committed edits it hears of.
class UpDownGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    int m_nCommits = 0;
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        ++m_nCommits;
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
};

struct UpDownFixture
{
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        return list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL, CRect(0, 130, 200, 250),
                           &host, 77) != FALSE;
    }
    PaintManagerScope pm;
    UpDownHost host;
    UpDownGrid grid;
    CExtPopupInplaceListBox list;
};

LONG UpDownValue(const CExtGridCellVariant& cell) { return cell.lVal; }
} // namespace

TEST(GridCellUpDown, TypedRangesAndSteppingLimits)
{
    telvtest::LangIdScope lang(0x007F);
    struct Case
    {
        const char* szWhat;
        std::function<CExtGridCellVariant*()> fnMake;
        const char* szText;
        bool bAccepted;
    };
    auto color = [] { return static_cast<CExtGridCellVariant*>(new CExtGridCellUpDownColorPart); };
    auto weight = [] { return static_cast<CExtGridCellVariant*>(new CExtGridCellUpDownFontWeight); };
    const Case cases[] = {
        {"colour 255", color, "255", true}, {"colour 256", color, "256", false}, {"colour 0", color, "0", true},
        {"colour -1", color, "-1", false},  {"colour abc", color, "abc", false}, {"weight 1", weight, "1", true},
        {"weight 0", weight, "0", false},   {"weight 900", weight, "900", true}, {"weight 901", weight, "901", false},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CExtGridCellVariant> pCell(c.fnMake());
        EXPECT_EQ(c.bAccepted, SUCCEEDED(pCell->CheckTextInput(c.szText))) << c.szWhat;
    }

    CExtGridWnd wnd;
    struct Step
    {
        const char* szWhat;
        std::function<CExtGridCellVariant*()> fnMake;
        LONG nValue;
        bool bUpEnabled;
        bool bDownEnabled;
    };
    const Step steps[] = {
        {"colour at 255", color, 255, false, true},  {"colour at 0", color, 0, true, false},
        {"colour at 128", color, 128, true, true},   {"weight at 900", weight, 900, false, true},
        {"weight at 1", weight, 1, true, false},     {"weight at 400", weight, 400, true, true},
    };
    for (const Step& s : steps)
    {
        std::unique_ptr<CExtGridCellVariant> pCell(s.fnMake());
        pCell->AssignInt32(s.nValue);
        EXPECT_EQ(s.bUpEnabled, pCell->OnQueryEnabledIncrement(wnd, 0, 0, 0, 0)) << s.szWhat;
        EXPECT_EQ(s.bDownEnabled, pCell->OnQueryEnabledDecrement(wnd, 0, 0, 0, 0)) << s.szWhat;
    }
    // A weight at 1 is still typed up to 900, and stepping goes by one.
    CExtGridCellUpDownFontWeight low;
    low.AssignInt32(1);
    low.TextSet("900");
    EXPECT_EQ(900, UpDownValue(low));
    ASSERT_TRUE(low.OnValueDecrement(wnd, 0, 0, 0, 0));
    EXPECT_EQ(899, UpDownValue(low));
    // What the constructors set: spin buttons and right alignment; drop-down buttons; the values.
    CExtGridCellUpDown plain;
    EXPECT_EQ(0x400002u, plain.GetStyle() & 0x2400003u);
    EXPECT_EQ(VT_EMPTY, plain.vt);
    CExtGridCellUpDownColorPart part;
    EXPECT_EQ(0x2400002u, part.GetStyle() & 0x2400003u);
    EXPECT_EQ(VT_I4, part.vt);
    EXPECT_EQ(0, UpDownValue(part));
    CExtGridCellUpDownFontWeight fresh;
    EXPECT_EQ(VT_I4, fresh.vt);
    EXPECT_EQ(400, UpDownValue(fresh));
    EXPECT_EQ(0x2400002u, fresh.GetStyle() & 0x2400003u);
}

TEST(GridCellUpDown, DropDownLists)
{
    telvtest::LangIdScope lang(0x007F);
    UpDownFixture fx;
    ASSERT_TRUE(fx.Open());
    const RECT rc = {0, 0, 100, 20};
    struct Case
    {
        LONG nValue;
        int nSelected;
    };
    for (const Case& c : {Case{128, 4}, Case{100, -1}, Case{255, 8}})
    {
        CExtGridCellUpDownColorPart cell;
        cell.AssignInt32(c.nValue);
        fx.list.ResetContent();
        CExtGridCellPopupTrack track(cell, fx.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(cell.OnPopupListBoxInitContent(fx.list, track));
        ASSERT_EQ(9, fx.list.GetCount());
        EXPECT_EQ(c.nSelected, fx.list.GetCurSel()) << c.nValue;
        const char* kLevels[] = {"0", "32", "64", "96", "128", "160", "192", "224", "255"};
        for (int i = 0; i < 9; ++i)
        {
            CString s;
            fx.list.GetText(i, s);
            EXPECT_STREQ(kLevels[i], s);
        }
        if (c.nSelected >= 0)
        {
            CString s;
            fx.list.GetText(c.nSelected, s);
            EXPECT_EQ(c.nValue, atoi(s));
        }
    }
    // The weights: their names, and a choice stores the weight as a committed edit.
    CExtGridCellUpDownFontWeight weight;
    fx.list.ResetContent();
    {
        CExtGridCellPopupTrack track(weight, fx.grid, 1, rc, rc, 0, 0, 2, 3, 0, 0);
        EXPECT_TRUE(weight.OnPopupListBoxInitContent(fx.list, track));
        ASSERT_EQ(9, fx.list.GetCount());
        EXPECT_EQ(3, fx.list.GetCurSel()) << "400 - Normal";
        CString s;
        fx.list.GetText(6, s);
        EXPECT_STREQ("700 - Bold", s);
        fx.list.SetCurSel(6);
        EXPECT_FALSE(weight.OnPopupListBoxSelEndOK(fx.list, track));
        EXPECT_EQ(VT_I4, weight.vt);
        EXPECT_EQ(700, UpDownValue(weight));
        EXPECT_EQ(1, fx.grid.m_nCommits);
        EXPECT_EQ(6, track.m_nItemChosen);
    }
}

// The swatch: the channel colour inside a black frame; without a value a cross on the grid's
// colour 15; with no channel nothing.
TEST(GridCellUpDown, SwatchPixels)
{
    UpDownFixture fx;
    ASSERT_TRUE(fx.Open());
    const RECT rcIcon = {4, 4, 14, 14};
    const RECT rcNone = {0, 0, 0, 0};
    struct Case
    {
        INT nPart;
        LONG nValue;
        bool bEmpty;
        COLORREF clrInside; // -1: nothing drawn at all
    };
    const Case cases[] = {
        {2, 200, false, RGB(0, 200, 0)},
        {1, 77, false, RGB(77, 0, 0)},
        {3, 255, false, RGB(0, 0, 255)},
        {0, 200, false, COLORREF(-1)},
    };
    for (const Case& c : cases)
    {
        CExtGridCellUpDownColorPart cell;
        cell.PartSet(c.nPart);
        cell.AssignInt32(c.nValue);
        CellCanvas canvas(20, 20);
        cell.PaintIcon(nullptr, rcIcon, fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcIcon, rcIcon, rcNone, 0x200, 0);
        canvas.SaveBmp("cell_updown_swatch_" + std::to_string(&c - cases) + ".bmp");
        if (c.clrInside == COLORREF(-1))
        {
            EXPECT_FALSE(canvas.Inked(RECT{0, 0, 20, 20})) << c.nPart;
            continue;
        }
        EXPECT_EQ(8 * 8, canvas.Count(c.clrInside)) << c.nPart;
        EXPECT_EQ(c.clrInside, canvas.At(5, 5));
        EXPECT_EQ(c.clrInside, canvas.At(12, 12));
        EXPECT_EQ(4 * 9, canvas.Count(RGB(0, 0, 0))) << "the frame";
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(4, 4));
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(13, 13));
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(14, 14));
    }
    // In the whole cell the swatch takes the icon's place at its size.
    CExtGridCellUpDownColorPart cell;
    cell.PartSet(2);
    cell.AssignInt32(200);
    const CSize size = cell.IconSizeGet();
    ASSERT_GT(size.cx, 2);
    CellCanvas canvas(120, 24);
    const RECT rcCell = {0, 0, 120, 24};
    cell.Paint(fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcCell, rcCell, rcNone, 0x200, 0);
    canvas.SaveBmp("cell_updown_swatch_cell.bmp");
    EXPECT_EQ((size.cx - 2) * (size.cy - 2), canvas.Count(RGB(0, 200, 0)));
    // No value: the grid's colour 15 crossed in black.
    CExtGridCellUpDownColorPart empty;
    empty.PartSet(1);
    empty.ModifyStyleEx(0x80, 0);
    CellCanvas crossed(20, 20);
    empty.PaintIcon(nullptr, rcIcon, fx.grid, crossed.dc(), 0, 0, 0, 0, 0, 0, rcIcon, rcIcon, rcNone, 0x200, 0);
    crossed.SaveBmp("cell_updown_swatch_empty.bmp");
    EXPECT_EQ(RGB(0, 0, 0), crossed.At(6, 6)) << "on the diagonal";
    const COLORREF clr15 = fx.grid.GetColor(15);
    EXPECT_EQ(clr15, crossed.At(8, 5)) << "off the diagonals";
}

// The colour-part list draws an item as a swatch of its level's channel colour framed in black,
// the swatch's width + 2 pixels wide over the item's height, and the level's text in the item's
// own colours on the text area (which starts one pixel right of the swatch and keeps the extra
// space of 2 by 1 pixels free); part 0 has no swatch. Items measure the swatch's width plus the
// text's width, and the taller of the swatch and the text, with the extra space on each side.
TEST(GridCellUpDown, ListItemPixelsAndSizes)
{
    UpDownFixture fx;
    ASSERT_TRUE(fx.Open());
    CClientDC dcScreen(nullptr);
    const int nIconWidth = ::MulDiv(8, dcScreen.GetDeviceCaps(LOGPIXELSX), 96);
    const int nIconHeight = ::MulDiv(8, dcScreen.GetDeviceCaps(LOGPIXELSY), 96);
    const COLORREF clrOwnBack = RGB(250, 240, 200), clrOwnText = RGB(128, 0, 0);
    struct Case
    {
        INT nPart;
        int nItem;
        bool bSelected;
        COLORREF clrSwatch; // -1: no swatch
    };
    const Case cases[] = {
        {2, 2, false, RGB(0, 64, 0)},
        {1, 8, false, RGB(255, 0, 0)},
        {3, 4, true, RGB(0, 0, 128)},
        {0, 2, false, COLORREF(-1)},
    };
    const RECT rc = {0, 0, 100, 20};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("part " + std::to_string(c.nPart) + " item " + std::to_string(c.nItem));
        CExtGridCellUpDownColorPart cell;
        cell.PartSet(c.nPart);
        cell.AssignInt32(128);
        fx.list.ResetContent();
        CExtGridCellPopupTrack track(cell, fx.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(cell.OnPopupListBoxInitContent(fx.list, track));
        fx.list.SetItemBkColor(c.nItem, clrOwnBack);
        fx.list.SetItemTextColor(c.nItem, clrOwnText);
        CellCanvas canvas(110, 24);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)c.nItem;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.bSelected ? ODS_SELECTED : 0;
        dis.hwndItem = fx.list.GetSafeHwnd();
        dis.hDC = canvas.dc().GetSafeHdc();
        dis.rcItem = RECT{0, 2, 100, 20};
        dis.itemData = (ULONG_PTR)fx.list.GetItemData(c.nItem);
        EXPECT_TRUE(cell.OnPopupListBoxItemDraw(fx.list, track, &dis));
        canvas.SaveBmp("cell_updown_list_item_" + std::to_string(&c - cases) + ".bmp");
        // Nothing outside the item.
        EXPECT_FALSE(canvas.Inked(RECT{0, 0, 110, 2}));
        EXPECT_FALSE(canvas.Inked(RECT{100, 0, 110, 24}));
        if (c.nItem != 8) // below the last item the list is filled to its bottom
            EXPECT_FALSE(canvas.Inked(RECT{0, 20, 110, 24}));
        const int nTextLeft = c.clrSwatch == COLORREF(-1) ? 0 : nIconWidth + 3;
        if (c.clrSwatch != COLORREF(-1))
        {
            const RECT rcSwatch = {0, 2, nIconWidth + 2, 20};
            EXPECT_EQ(nIconWidth * 16, canvas.Count(c.clrSwatch));
            EXPECT_EQ(c.clrSwatch, canvas.At(1, 3));
            EXPECT_EQ(c.clrSwatch, canvas.At(nIconWidth, 18));
            for (POINT pt : {POINT{0, 2}, POINT{nIconWidth + 1, 2}, POINT{0, 19}, POINT{nIconWidth + 1, 19},
                             POINT{nIconWidth / 2, 2}, POINT{0, 11}})
                EXPECT_EQ(RGB(0, 0, 0), canvas.At(pt.x, pt.y)) << "the frame at " << pt.x << "," << pt.y;
            EXPECT_NE(RGB(0, 0, 0), canvas.At(rcSwatch.right, 11)) << "no frame right of the swatch";
        }
        else
            EXPECT_NE(RGB(0, 0, 0), canvas.At(0, 2)) << "no frame";
        // The text area less the extra space: the item's own background unless selected.
        const RECT rcArea = {nTextLeft + 2, 3, 98, 19};
        if (!c.bSelected)
        {
            EXPECT_EQ(clrOwnBack, canvas.At(rcArea.left, rcArea.top));
            EXPECT_EQ(clrOwnBack, canvas.At(rcArea.right - 1, rcArea.bottom - 1));
            EXPECT_NE(clrOwnBack, canvas.At(rcArea.left - 1, rcArea.top)) << "the extra space is not filled";
            EXPECT_NE(clrOwnBack, canvas.At(rcArea.right, rcArea.bottom)) << "the extra space is not filled";
            EXPECT_GT(canvas.Count(clrOwnText), 0) << "the text in the item's own colour";
            const std::pair<int, int> span = canvas.SpanOf(clrOwnText);
            EXPECT_GE(span.first, rcArea.left);
            EXPECT_LT(span.second, rcArea.right);
        }
        else
        {
            EXPECT_NE(clrOwnBack, canvas.At(rcArea.left + 2, rcArea.top + 2)) << "a selected item has its own look";
            EXPECT_EQ(0, canvas.Count(clrOwnText));
        }
        // The item's size.
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.itemID = (UINT)c.nItem;
        EXPECT_TRUE(cell.OnPopupListBoxItemMeasure(fx.list, track, &mis));
        CString strItem;
        fx.list.GetText(c.nItem, strItem);
        const HGDIOBJ hOld = ::SelectObject(dcScreen.GetSafeHdc(), fx.grid.GetFont());
        RECT rcText = {0, 0, 0, 0};
        ::DrawTextA(dcScreen.GetSafeHdc(), strItem, strItem.GetLength(), &rcText,
                    DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
        ::SelectObject(dcScreen.GetSafeHdc(), hOld);
        EXPECT_EQ((UINT)(nIconWidth + rcText.right + 4), mis.itemWidth) << (LPCSTR)strItem;
        EXPECT_EQ((UINT)(std::max<int>(nIconHeight, rcText.bottom) + 2), mis.itemHeight) << (LPCSTR)strItem;
    }
}

TEST(GridCellUpDown, SideIcons)
{
    for (INT nPart : {1, 2, 3, 4})
    {
        CExtGridCellUpDownRectPart cell;
        cell.PartSet(nPart);
        CExtCmdIcon* pIcon = cell.IconGet();
        ASSERT_NE(nullptr, pIcon) << nPart;
        EXPECT_EQ(16, pIcon->GetSize().cx);
        EXPECT_EQ(16, pIcon->GetSize().cy);
    }
    for (INT nPart : {0, 5, -1})
    {
        CExtGridCellUpDownRectPart cell;
        cell.PartSet(nPart);
        EXPECT_EQ(nullptr, cell.IconGet()) << nPart;
    }
}

namespace
{
// A grid with three rows and columns and a colour-part cell holding 1 at (1, 1).
CExtGridCellUpDownColorPart* UpDownStepGrid(UpDownFixture& fx)
{
    fx.grid.DefaultColumnWidthSet(90, false);
    fx.grid.DefaultRowHeightSet(22, false);
    fx.grid.GetDataProvider().ColumnInsert(0, 3);
    fx.grid.GetDataProvider().RowInsert(0, 3);
    fx.grid.ColumnCountSet(3, false);
    fx.grid.RowCountSet(3, false);
    auto* pCell = dynamic_cast<CExtGridCellUpDownColorPart*>(
        fx.grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellUpDownColorPart)));
    if (pCell != nullptr)
        pCell->AssignInt32(1);
    fx.grid.UpdateWindow();
    fx.grid.SetFocus();
    return pCell;
}

// On the worker: a key pressed and released through the input queue.
void UpDownTap(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}
} // namespace

// Up and Down pressed in the editor of a spin cell step the value, the editor shows the new value
// all selected and the grid hears of a committed edit; Down at the colour part's 0 changes
// nothing. Real keys through the message loop.
TEST(GridCellUpDown, ArrowKeysInTheEditorStep)
{
    telvtest::LangIdScope lang(0x007F);
    UpDownFixture fx;
    ASSERT_TRUE(fx.Open());
    CExtGridCellUpDownColorPart* pCell = UpDownStepGrid(fx);
    ASSERT_NE(nullptr, pCell);
    // The editor runs in the grid's editing loop on this thread while a worker gives the keys;
    // each key is looked at once a marker sent behind it has been taken.
    struct Step
    {
        WORD vk;
        LONG nAfter;
        const char* szEditor;
        int nCommitsAfter;
    };
    const Step steps[] = {{VK_UP, 2, "2", 1}, {VK_DOWN, 1, "1", 2}, {VK_DOWN, 0, "0", 3}, {VK_DOWN, 0, "0", 3}};
    telvtest::EditingScript run(fx.grid.GetSafeHwnd(), [&] { return fx.grid.m_hWndInplaceEditor; });
    EXPECT_TRUE(run.Edit([&] { return fx.grid.EditCell(1, 1, 0, 0, true, nullptr); }, [&](HWND hEditor) {
        HWND hFocus = nullptr;
        run.OnGui([&] { hFocus = ::GetFocus(); });
        EXPECT_EQ(hEditor, hFocus);
        for (const Step& st : steps)
        {
            UpDownTap(st.vk);
            if (!run.Sync())
                break;
            run.OnGui([&] {
                EXPECT_EQ(st.nAfter, pCell->lVal) << "key " << st.vk;
                char sz[32] = {};
                ::GetWindowTextA(hEditor, sz, sizeof sz);
                EXPECT_STREQ(st.szEditor, sz) << "key " << st.vk;
                EXPECT_EQ(st.nCommitsAfter, fx.grid.m_nCommits) << "key " << st.vk;
                DWORD dwStart = 0, dwEnd = 0;
                ::SendMessageA(hEditor, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
                EXPECT_EQ(0u, dwStart);
                EXPECT_EQ((DWORD)strlen(st.szEditor), dwEnd) << "the whole text selected";
            });
        }
        run.OnGui([&] { ::DestroyWindow(hEditor); });
    }));
}

// In a grid whose style 0x40 lets Up and Down leave the editor, those keys go to the grid
// instead of stepping: the editor ends, the value stays and the grid has the focus.
TEST(GridCellUpDown, ArrowKeysLeaveTheEditorWhenTheGridSaysSo)
{
    telvtest::LangIdScope lang(0x007F);
    for (WORD vk : {(WORD)VK_UP, (WORD)VK_DOWN})
    {
        UpDownFixture fx;
        ASSERT_TRUE(fx.Open());
        CExtGridCellUpDownColorPart* pCell = UpDownStepGrid(fx);
        ASSERT_NE(nullptr, pCell);
        // Leaving by Up or Down, and no editing again in the cell reached; cells are selected,
        // so the key the grid gets moves its focus.
        fx.grid.ModifyGridStyle(0x40 | 0x80000000, 0, false);
        fx.grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_CELLS, CExtGridBaseWnd::GBS_SELECTION_MASK, false);
        fx.grid.FocusSet(POINT{1, 1}, false, false, false, false);
        HWND hEdited = nullptr;
        telvtest::EditingScript run(fx.grid.GetSafeHwnd(), [&] { return fx.grid.m_hWndInplaceEditor; });
        EXPECT_TRUE(run.Edit([&] { return fx.grid.EditCell(1, 1, 0, 0, true, nullptr); }, [&](HWND hEditor) {
            hEdited = hEditor;
            UpDownTap(vk);
            run.WaitFor([&] { return !::IsWindow(hEditor); });
        })) << "key " << vk;
        EXPECT_NE(nullptr, hEdited) << "key " << vk;
        EXPECT_FALSE(::IsWindow(hEdited)) << "key " << vk;
        EXPECT_EQ(1, pCell->lVal) << "key " << vk;
        EXPECT_EQ(fx.grid.GetSafeHwnd(), ::GetFocus()) << "key " << vk;
        // The grid moved its focus with the key.
        EXPECT_EQ(vk == VK_UP ? 0 : 2, fx.grid.FocusGet().y) << "key " << vk;
        EXPECT_EQ(1, fx.grid.FocusGet().x) << "key " << vk;
    }
}
