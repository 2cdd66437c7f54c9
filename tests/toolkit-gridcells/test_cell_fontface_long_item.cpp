// A font-face item whose name is longer than a face name can be (40 characters) is drawn in the
// grid window's own font: the sample in the cell's icon place and the item's entry in the list.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellFontFaceName.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class LongFaceHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellLongFaceTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "LongFaceHost", WS_POPUP | WS_VISIBLE, 50, 50, 460, 300, nullptr, nullptr) != FALSE;
    }
    ~LongFaceHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid whose font is the face given, 13 pixels high, and a list of strings beside it.
struct LongFaceFixture
{
    explicit LongFaceFixture(const char* szFace) : m_szFace(szFace) {}
    const char* m_szFace;
    PaintManagerScope pm;
    LongFaceHost host;
    CExtGridWnd grid;
    CExtPopupInplaceListBox list;
    HFONT hWindowFont = nullptr;
    LOGFONTA lfWindow = {};
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE)
            || !list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_OWNERDRAWFIXED | WS_VSCROLL,
                            CRect(0, 130, 440, 250), &host, 77))
            return false;
        lfWindow.lfHeight = -13;
        lfWindow.lfWeight = 400;
        // A face of symbols is found only for its own character set.
        lfWindow.lfCharSet = std::string(m_szFace) == "Marlett" ? SYMBOL_CHARSET : DEFAULT_CHARSET;
        lstrcpynA(lfWindow.lfFaceName, m_szFace, LF_FACESIZE);
        hWindowFont = ::CreateFontIndirectA(&lfWindow);
        grid.SendMessage(WM_SETFONT, (WPARAM)hWindowFont, FALSE);
        return hWindowFont != nullptr && (HFONT)grid.SendMessage(WM_GETFONT) == hWindowFont;
    }
    ~LongFaceFixture()
    {
        if (grid.GetSafeHwnd() != nullptr)
            grid.SendMessage(WM_SETFONT, 0, FALSE);
        if (hWindowFont != nullptr)
            ::DeleteObject(hWindowFont);
    }
};

std::vector<COLORREF> CanvasPixels(const CellCanvas& canvas, const RECT& rc)
{
    std::vector<COLORREF> pixels;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            pixels.push_back(canvas.At(x, y));
    return pixels;
}

// The sample as drawn with a font: the face colour, "abcdefgh" in the button text colour inside
// the rectangle shrunk by 1, a black frame around.
std::vector<COLORREF> SampleWith(HFONT hFont, const RECT& rcIcon, COLORREF clrFace, int cx, int cy)
{
    CellCanvas canvas(cx, cy);
    canvas.dc().FillSolidRect(&rcIcon, clrFace);
    RECT rcSample = rcIcon;
    ::InflateRect(&rcSample, -1, -1);
    HGDIOBJ hOld = ::SelectObject(canvas.dc().GetSafeHdc(), hFont);
    canvas.dc().SetBkMode(TRANSPARENT);
    canvas.dc().SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextA(canvas.dc().GetSafeHdc(), "abcdefgh", 8, &rcSample, DT_SINGLELINE);
    ::SelectObject(canvas.dc().GetSafeHdc(), hOld);
    canvas.dc().Draw3dRect(&rcIcon, RGB(0, 0, 0), RGB(0, 0, 0));
    return CanvasPixels(canvas, RECT{0, 0, cx, cy});
}

// The rows from the first to the last that hold a pixel other than the background in the
// columns from x0.
int InkHeight(const CellCanvas& canvas, int x0, int cx, int cy, COLORREF clrBack)
{
    int nTop = -1, nBottom = -1;
    for (int y = 0; y < cy; ++y)
        for (int x = x0; x < cx; ++x)
            if (canvas.At(x, y) != clrBack)
            {
                if (nTop < 0)
                    nTop = y;
                nBottom = y;
                break;
            }
    return nTop < 0 ? 0 : nBottom - nTop + 1;
}
} // namespace

// The sample of the long item equals the one drawn with the window's font. The window's font is
// Marlett, whose letters are symbols: a font made for the long name (cut to a face's length, a
// face no font has) or the system font would draw letters.
TEST(GridCellFontFaceLongItem, TheSampleIsDrawnInTheWindowsFont)
{
    LongFaceFixture f("Marlett");
    ASSERT_TRUE(f.Open());
    const int cx = 100, cy = 30;
    const RECT rcIcon = {4, 4, 96, 26};
    const COLORREF clrFace = f.grid.GetColor(COLOR_BTNFACE);
    const std::string strLong(40, 'W');
    // What a font of the item's own would be: the window's font with the name cut to a face's
    // length and the item's precision and character set.
    LOGFONTA lfCut = f.lfWindow;
    lstrcpynA(lfCut.lfFaceName, strLong.c_str(), LF_FACESIZE);
    lfCut.lfOutPrecision = 3;
    lfCut.lfCharSet = ANSI_CHARSET;
    lfCut.lfQuality = PROOF_QUALITY;
    HFONT hCut = ::CreateFontIndirectA(&lfCut);
    ASSERT_NE(nullptr, hCut);
    const std::vector<COLORREF> inWindowFont = SampleWith(f.hWindowFont, rcIcon, clrFace, cx, cy);
    const std::vector<COLORREF> inCutFont = SampleWith(hCut, rcIcon, clrFace, cx, cy);
    const std::vector<COLORREF> inSystemFont = SampleWith((HFONT)::GetStockObject(SYSTEM_FONT), rcIcon, clrFace, cx, cy);
    ::DeleteObject(hCut);
    ASSERT_NE(inWindowFont, inCutFont) << "a font made for the cut name draws as the window's font";
    ASSERT_NE(inWindowFont, inSystemFont);

    CExtGridCellFontFaceName cell;
    cell.ResetContent();
    cell.AddString(strLong.c_str(), CExtGridCellFontFaceName::FontFaceValue(0x22, 3, 0));
    cell.CurSelSet(0, true);
    CellCanvas canvas(cx, cy);
    cell.PaintIcon(nullptr, rcIcon, f.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcIcon, rcIcon, rcIcon, 0, 0);
    canvas.SaveBmp("fontface_long_item_sample.bmp");
    EXPECT_EQ(inWindowFont, CanvasPixels(canvas, RECT{0, 0, cx, cy}));
}

// The entry of the long item: its letters stand as high as the window font's, not 13/8 of
// them as an entry in a font of its own would.
TEST(GridCellFontFaceLongItem, TheEntryIsDrawnInTheWindowsFont)
{
    LongFaceFixture f("Tahoma");
    ASSERT_TRUE(f.Open());
    const int cx = 440, cy = 40;
    const std::string strLong(40, 'L');
    const COLORREF clrInk = f.grid.GetColor(COLOR_BTNTEXT), clrBack = f.grid.GetColor(COLOR_WINDOW);
    auto inkOf = [&](HFONT hFont) {
        CellCanvas canvas(cx, cy);
        canvas.dc().FillSolidRect(0, 0, cx, cy, clrBack);
        HGDIOBJ hOld = ::SelectObject(canvas.dc().GetSafeHdc(), hFont);
        canvas.dc().SetBkMode(TRANSPARENT);
        canvas.dc().SetTextColor(clrInk);
        RECT rc = {30, 0, cx, cy};
        ::DrawTextA(canvas.dc().GetSafeHdc(), strLong.c_str(), -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        ::SelectObject(canvas.dc().GetSafeHdc(), hOld);
        return InkHeight(canvas, 30, cx, cy, clrBack);
    };
    LOGFONTA lfTall = f.lfWindow;
    lfTall.lfHeight = ::MulDiv(f.lfWindow.lfHeight, 13, 8);
    HFONT hTall = ::CreateFontIndirectA(&lfTall);
    ASSERT_NE(nullptr, hTall);
    const int nWindowInk = inkOf(f.hWindowFont), nTallInk = inkOf(hTall);
    ::DeleteObject(hTall);
    ASSERT_GT(nWindowInk, 3);
    ASSERT_GT(nTallInk, nWindowInk) << "13/8 of the font draws no higher letters";

    CExtGridCellFontFaceName cell;
    cell.ResetContent();
    cell.AddString(strLong.c_str(), CExtGridCellFontFaceName::FontFaceValue(0x22, 3, 0));
    f.list.SendMessage(LB_ADDSTRING, 0, (LPARAM)strLong.c_str());
    f.list.SendMessage(LB_SETITEMDATA, 0, (LPARAM)cell.ItemDataGet(0));
    const RECT rcCell = {0, 0, 120, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rcCell, rcCell, 0, 0, 0, 0, 0, 0);
    CellCanvas canvas(cx, cy);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = canvas.dc().GetSafeHdc();
    ::SetRect(&dis.rcItem, 0, 0, cx, cy);
    ASSERT_TRUE(cell.OnPopupListBoxItemDraw(f.list, track, &dis));
    canvas.SaveBmp("fontface_long_item_entry.bmp");
    // Right of the font-type glyph (11 pixels after the indent, +2 and +3 around it).
    EXPECT_EQ(nWindowInk, InkHeight(canvas, 30, cx, cy, clrBack));
}
