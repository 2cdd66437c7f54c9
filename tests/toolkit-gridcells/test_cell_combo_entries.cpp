// The combo cell's drop-down entries, drawn: every colour from the grid's colour table (a grid
// whose table the test fills with colours of its own), the entry's own colours, indent and
// icons, a disabled entry, and the last entry's background down to the bottom of the list.
#include "CellCanvas.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellComboBox.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <ExtRichDrawText.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace
{
const COLORREF kCEntriesWindow = RGB(250, 240, 200), kCEntriesHighlight = RGB(0, 90, 0), kCEntriesHighlightText = RGB(255, 255, 0),
               kCEntriesGray = RGB(120, 120, 120), kCEntriesBtnText = RGB(90, 0, 0);

class CEntriesHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellComboEntriesTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "CEntriesHost", WS_POPUP | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr) != FALSE;
    }
    ~CEntriesHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid whose colour table answers the test's colours for the five indexes the entries use.
class CEntriesGrid : public CExtGridWnd
{
public:
    COLORREF GetColor(int nIndex) const override
    {
        switch (nIndex)
        {
        case COLOR_WINDOW: return kCEntriesWindow;
        case COLOR_HIGHLIGHT: return kCEntriesHighlight;
        case COLOR_HIGHLIGHTTEXT: return kCEntriesHighlightText;
        case COLOR_GRAYTEXT: return kCEntriesGray;
        case COLOR_BTNTEXT: return kCEntriesBtnText;
        default: return CExtGridWnd::GetColor(nIndex);
        }
    }
};

// A 16 x 16 image list of solid squares.
HIMAGELIST CEntriesImages(std::initializer_list<COLORREF> colours)
{
    HIMAGELIST h = ::ImageList_Create(16, 16, ILC_COLOR24, (int)colours.size(), 1);
    HDC hdcScreen = ::GetDC(nullptr);
    for (COLORREF clr : colours)
    {
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        HGDIOBJ hOld = ::SelectObject(hdc, hbm);
        HBRUSH hbr = ::CreateSolidBrush(clr);
        RECT rc = {0, 0, 16, 16};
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

void CEntriesFill(HDC hdc, const RECT& rc, COLORREF clr)
{
    HBRUSH hbr = ::CreateSolidBrush(clr);
    ::FillRect(hdc, &rc, hbr);
    ::DeleteObject(hbr);
}
} // namespace

// Three entries 18 pixels high in a list 60 pixels high; each case draws one entry on a magenta
// canvas. The expected picture: the entry (the last one down to the list's bottom) in the
// window colour, the content (right of the indent, 10 pixels a level, and of an icon: 1 pixel in,
// centred, then 3 pixels more) in the background colour, the text drawn by the toolkit's text renderer in the
// content less 2 x 1 pixels with DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX (and DT_EXPANDTABS for
// a tab), the selected enabled entry with a focus rectangle around its content.
TEST(GridCellComboBoxEntries, ListEntriesInTheGridsColoursTable)
{
    PaintManagerScope pm;
    CEntriesHost host;
    ASSERT_TRUE(host.Open());
    CEntriesGrid grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE));
    CExtPopupInplaceListBox list;
    const DWORD dwListStyle =
        WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT;
    ASSERT_TRUE(list.Create(dwListStyle, CRect(0, 130, 200, 190), &host, 77));
    RECT rcListClient;
    list.GetClientRect(&rcListClient);
    ASSERT_EQ(60, rcListClient.bottom);
    const COLORREF clrUnder = RGB(255, 0, 255), clrOwnText = RGB(0, 0, 255), clrOwnBack = RGB(255, 200, 0);
    const COLORREF clrIcon = RGB(200, 0, 0), clrIconSelected = RGB(0, 0, 200);
    struct Case
    {
        const char* szWhat;
        int nItem;
        bool bSelected, bEnabled, bOwnColours, bIcons;
        int nIndent;
        const char* szText;
        COLORREF clrText, clrBack;
        int nFillBottom;
    };
    const Case cases[] = {
        {"an entry", 1, false, true, false, false, 0, "Beta", kCEntriesBtnText, kCEntriesWindow, 36},
        {"the selected entry", 1, true, true, false, false, 0, "Beta", kCEntriesHighlightText, kCEntriesHighlight, 36},
        {"a disabled entry", 1, false, false, false, false, 0, "Beta", kCEntriesGray, kCEntriesWindow, 36},
        {"a disabled entry, selected", 1, true, false, false, false, 0, "Beta", kCEntriesGray, kCEntriesWindow, 36},
        {"colours of its own", 1, false, true, true, false, 0, "Beta", clrOwnText, clrOwnBack, 36},
        {"colours of its own, selected", 1, true, true, true, false, 0, "Beta", kCEntriesHighlightText, kCEntriesHighlight,
         36},
        {"indented two levels", 1, false, true, true, false, 2, "Beta", clrOwnText, clrOwnBack, 36},
        {"the last entry: down to the list's bottom", 2, false, true, true, false, 0, "Gamma", clrOwnText, clrOwnBack,
         60},
        {"with icons", 1, false, true, false, true, 1, "Beta", kCEntriesBtnText, kCEntriesWindow, 36},
        {"with icons, selected", 1, true, true, false, true, 1, "Beta", kCEntriesHighlightText, kCEntriesHighlight, 36},
        {"a tab in the text", 1, false, true, false, false, 0, "Be\tta", kCEntriesBtnText, kCEntriesWindow, 36},
    };
    for (const Case& c : cases)
    {
        CExtGridCellComboBox cell;
        cell.AddString("Alpha");
        cell.AddString(c.nItem == 1 ? c.szText : "Beta");
        cell.AddString(c.nItem == 2 ? c.szText : "Gamma");
        CExtGridCellComboBox::ITEM_INFO* p = cell.GetItemInfo(c.nItem);
        ASSERT_NE(nullptr, p) << c.szWhat;
        p->Enable(c.bEnabled);
        p->m_nIndent = c.nIndent;
        if (c.bOwnColours)
        {
            p->m_clrText = clrOwnText;
            p->m_clrBack = clrOwnBack;
        }
        if (c.bIcons)
        {
            HIMAGELIST h = CEntriesImages({clrIcon, clrIconSelected});
            cell.ImageListSet(h);
            ::ImageList_Destroy(h);
            p->m_nImageIndex = 0;
            p->m_nSelectedImageIndex = 1;
        }
        list.ResetContent();
        RECT rc = {0, 0, 100, 20};
        CExtGridCellPopupTrack track(cell, grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(cell.OnPopupListBoxInitContent(list, track)) << c.szWhat;
        ASSERT_EQ(3, list.GetCount()) << c.szWhat;

        const RECT rcItem = {0, 18 * c.nItem, 200, 18 * c.nItem + 18};
        CellCanvas painted(200, 60), expected(200, 60);
        painted.dc().FillSolidRect(0, 0, 200, 60, clrUnder);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)c.nItem;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.bSelected ? ODS_SELECTED : 0;
        dis.hDC = painted.dc().GetSafeHdc();
        dis.rcItem = rcItem;
        ASSERT_TRUE(cell.OnPopupListBoxItemDraw(list, track, &dis)) << c.szWhat;

        HDC hdc = expected.dc().GetSafeHdc();
        expected.dc().FillSolidRect(0, 0, 200, 60, clrUnder);
        CEntriesFill(hdc, {0, rcItem.top, 200, c.nFillBottom}, kCEntriesWindow);
        RECT rcContent = rcItem;
        rcContent.left += 10 * c.nIndent;
        if (c.bIcons)
        {
            const RECT rcIcon = {rcContent.left + 1, rcItem.top + 1, rcContent.left + 17, rcItem.top + 17};
            CEntriesFill(hdc, rcIcon, c.bSelected ? clrIconSelected : clrIcon);
            rcContent.left += 16 + 3;
        }
        CEntriesFill(hdc, rcContent, c.clrBack);
        ::SelectObject(hdc, grid.GetFont());
        ::SetBkMode(hdc, TRANSPARENT);
        ::SetTextColor(hdc, c.clrText);
        RECT rcText = rcContent;
        ::InflateRect(&rcText, -2, -1);
        const bool bTab = strchr(c.szText, '\t') != nullptr;
        RichDrawTextAutoSz(hdc, c.szText, &rcText,
                           DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER | (bTab ? DT_EXPANDTABS : 0));
        if (c.bSelected && c.bEnabled)
        {
            ::SetTextColor(hdc, RGB(255, 255, 255));
            ::SetBkColor(hdc, RGB(0, 0, 0));
            ::DrawFocusRect(hdc, &rcContent);
        }
        ASSERT_GT(expected.Count(c.clrText), 0) << c.szWhat << ": the text shows";
        const std::string strName = std::string("gridcell_comboEntries_entry_") + std::to_string(&c - cases) + ".bmp";
        painted.SaveBmp(strName);
        EXPECT_TRUE(painted.SameAs(expected)) << c.szWhat << " (" << strName << ")";
        if (!painted.SameAs(expected))
            expected.SaveBmp("expected_" + strName);
    }
}
