// The check-list combo cell (ticks as its value, texts in the locale's separator, ticks kept by
// storing and copying, the list's clicks and ends) and the font-face combo cell (the faces it
// finds, the fonts it makes for them, the glyphs and the sample it draws).
#include "CellCanvas.h"
#include "CellStoredForm.h"
#include "ListEntryPicture.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellCheckListComboBox.h>
#include <CExtGridCellFontFaceName.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <ExtCmdIcon.h>
#include <LangIdScope.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtRichDrawText.h>
#include <PaintManagerScope.h>

#include <functional>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <functional>
#include <map>
#include <vector>

namespace
{
std::string ClText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return (LPCSTR)s;
}

std::vector<int> ClTicks(const CExtGridCellComboBox& cell)
{
    std::vector<int> v;
    for (INT i = 0; i < cell.ItemCountGet(); ++i)
        v.push_back(cell.ItemParamGet(i) >= 1 ? 1 : 0);
    return v;
}

void ClFill(CExtGridCellComboBox& cell, std::initializer_list<const char*> texts)
{
    for (const char* s : texts)
        cell.AddString(s);
}

class ClHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellCheckListTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "ClHost", WS_POPUP | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr) != FALSE;
    }
    ~ClHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

class ClGrid : public CExtGridWnd
{
public:
    int m_nChanges = 0;
    // The grid's own colours for some indexes of the colour table; and its answer for the extra
    // space of list entries ((-1, -1): none).
    std::map<int, COLORREF> m_colours;
    CSize m_szExtra = CSize(-1, -1);
    COLORREF GetColor(int nIndex) const override
    {
        const auto it = m_colours.find(nIndex);
        return it != m_colours.end() ? it->second : CExtGridWnd::GetColor(nIndex);
    }
    CSize OnGridCellPopupListBoxQueryItemExtraSpace(CExtGridCell& cell, CExtGridCellPopupTrack& track,
                                                    LONG nItemNo) override
    {
        if (m_szExtra != CSize(-1, -1))
            return m_szExtra;
        return CExtGridWnd::OnGridCellPopupListBoxQueryItemExtraSpace(cell, track, nItemNo);
    }
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        ++m_nChanges;
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
};

// A grid and a list box beside it, as a cell's drop-down list gets them.
struct ClListFixture
{
    bool Open()
    {
        return host.Open() && grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE)
               && list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | LBS_OWNERDRAWFIXED | WS_VSCROLL,
                              CRect(0, 130, 300, 250), &host, 77);
    }
    PaintManagerScope pm;
    ClHost host;
    ClGrid grid;
    CExtPopupInplaceListBox list;
};
} // namespace

TEST(GridCellCheckList, TextsJoinTheTickedItemsInTheLocalesSeparatorTable)
{
    struct Case
    {
        LANGID lang;
        std::vector<int> ticks;
        const char* szText;
    };
    // German lists with ";", the C locale with ",".
    const Case cases[] = {
        {0x0407, {1, 0, 1}, "Red; Blue"},
        {0x0407, {0, 0, 0}, ""},
        {0x0407, {0, 1, 0}, "Green"},
        {0x007F, {1, 0, 1}, "Red, Blue"},
        {0x007F, {1, 1, 1}, "Red, Green, Blue"},
    };
    for (const Case& c : cases)
    {
        telvtest::LangIdScope lang(c.lang);
        CExtGridCellCheckListComboBox cell;
        ClFill(cell, {"Red", "Green", "Blue"});
        for (INT i = 0; i < 3; ++i)
            cell.ItemParamSet(i, c.ticks[(size_t)i]);
        EXPECT_EQ(c.szText, ClText(cell)) << c.lang << " " << c.szText;
    }
}

TEST(GridCellCheckList, TextSetTicksTheItemsItNamesTable)
{
    struct Case
    {
        LANGID lang;
        const char* szText;
        std::vector<int> ticks;
        const char* szAfter;
    };
    const Case cases[] = {
        {0x0407, " blue ;RED; pink", {1, 0, 1}, "Red; Blue"},
        {0x0407, "Green", {0, 1, 0}, "Green"},
        {0x0407, "Red;Red;;", {1, 0, 0}, "Red"},
        {0x0407, "pink", {0, 0, 0}, ""},
        {0x0407, "", {0, 0, 0}, ""},
        // With "," a text in ";" is one piece that names nothing.
        {0x007F, "Red; Blue", {0, 0, 0}, ""},
        {0x007F, "green,  Blue ", {0, 1, 1}, "Green, Blue"},
    };
    for (const Case& c : cases)
    {
        telvtest::LangIdScope lang(c.lang);
        CExtGridCellCheckListComboBox cell;
        ClFill(cell, {"Red", "Green", "Blue"});
        // Ticks from before are cleared first.
        cell.ItemParamSetAll(1);
        cell.TextSet(c.szText);
        EXPECT_EQ(c.ticks, ClTicks(cell)) << c.szText;
        EXPECT_EQ(c.szAfter, ClText(cell)) << c.szText;
    }
}

// The ticks and the current item survive storing, loading, copying and cloning.
TEST(GridCellCheckList, TicksKeptByTheStoredFormAndCopies)
{
    telvtest::LangIdScope lang(0x0407);
    CExtGridCellCheckListComboBox cell;
    ClFill(cell, {"Red", "Green", "Blue"});
    cell.CurSelSet(1, true);
    cell.ItemParamSet(1, 1);
    cell.ItemParamSet(2, 1);
    ASSERT_EQ("Green; Blue", ClText(cell));

    // The string cell's own text (the current item's, not the value); the items with their
    // parameters, item 1 current, free, no image list.
    CellsBytesBuilder b = CellsExLayersForm(0x42000000, 0);
    b.Str("Green").U32(3);
    for (const auto& item : {std::make_pair("Red", 0), std::make_pair("Green", 1), std::make_pair("Blue", 1)})
        b.Str(item.first).U32(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32((DWORD)item.second).U8(
            1).U32(0xFFFFFFFF).U32(0xFFFFFFFF);
    b.U32(1).U8(0).U8(0);
    ExpectStoredFormBothWays(cell, b.b, "check-list");
    const CellBytes& stored = b.b;

    CExtGridCellCheckListComboBox read;
    ASSERT_EQ(-1, CellsLoad(stored, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ((std::vector<int>{0, 1, 1}), ClTicks(read));
    EXPECT_EQ(1, read.CurSelGet());
    EXPECT_EQ("Green; Blue", ClText(read));

    CExtGridCellCheckListComboBox copy;
    copy.Assign(cell);
    EXPECT_EQ((std::vector<int>{0, 1, 1}), ClTicks(copy));
    std::unique_ptr<CExtGridCell> pClone(cell.Clone());
    EXPECT_EQ("Green; Blue", ClText(*pClone));
}

// The keyboard search and the steps make an item current with its text: it becomes the only
// ticked item. Red and Blue ticked, Green current.
TEST(GridCellCheckList, SearchAndStepsLeaveTheCurrentItemTheOnlyTicked)
{
    telvtest::LangIdScope lang(0x0407);
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    struct Case
    {
        const char* szWhat;
        std::function<bool(CExtGridCellCheckListComboBox&)> run;
        int nCurrent;
        std::vector<int> ticks;
        const char* szText;
    };
    const Case cases[] = {
        {"increment selects the previous item", [&](CExtGridCellCheckListComboBox& c) { return c.OnValueIncrement(f.grid, 1, 1, 0, 0); }, 0, {1, 0, 0}, "Red"},
        {"decrement selects the next item", [&](CExtGridCellCheckListComboBox& c) { return c.OnValueDecrement(f.grid, 1, 1, 0, 0); }, 2, {0, 0, 1}, "Blue"},
        // On the cell itself (it opens no editor).
        {"the key B searches Blue", [&](CExtGridCellCheckListComboBox& c) { c.ModifyStyle(0x80000000, 0); return c.OnKey(f.grid, true, 'B', 1, 0); }, 2, {0, 0, 1}, "Blue"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellCheckListComboBox cell;
        ClFill(cell, {"Red", "Green", "Blue"});
        cell.CurSelSet(1, true);
        cell.ItemParamSet(0, 1);
        cell.ItemParamSet(2, 1);
        ASSERT_EQ("Red; Blue", ClText(cell)) << c.szWhat;
        EXPECT_TRUE(c.run(cell)) << c.szWhat;
        EXPECT_EQ(c.nCurrent, cell.CurSelGet()) << c.szWhat;
        EXPECT_EQ(c.ticks, ClTicks(cell)) << c.szWhat;
        EXPECT_EQ(c.szText, ClText(cell)) << c.szWhat;
    }
}

// The list: no entry selected when it opens; a click flips the selected entry's tick and keeps
// the list open; its end (chosen or cancelled) tells the window once and records no choice.
TEST(GridCellCheckList, ListClicksFlipTicksAndItsEndTellsTheWindow)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellCheckListComboBox cell;
    ClFill(cell, {"Red", "Green", "Blue"});
    cell.CurSelSet(0, true);
    cell.ItemParamSet(0, 1);
    RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 2, 3, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(f.list, track));
    ASSERT_EQ(3, (int)f.list.SendMessage(LB_GETCOUNT));
    EXPECT_EQ(-1, (int)f.list.SendMessage(LB_GETCURSEL));

    // Without a selection a click changes nothing.
    EXPECT_TRUE(cell.OnPopupListBoxItemClick(f.list, track));
    EXPECT_EQ((std::vector<int>{1, 0, 0}), ClTicks(cell));
    f.list.SendMessage(LB_SETCURSEL, 2);
    EXPECT_TRUE(cell.OnPopupListBoxItemClick(f.list, track));
    f.list.SendMessage(LB_SETCURSEL, 0);
    EXPECT_TRUE(cell.OnPopupListBoxItemClick(f.list, track));
    EXPECT_EQ((std::vector<int>{0, 0, 1}), ClTicks(cell));
    EXPECT_EQ(0, cell.CurSelGet());
    EXPECT_EQ(0, f.grid.m_nChanges);

    track.m_nFlags |= CExtGridCellPopupTrack::CHOSEN;
    EXPECT_FALSE(cell.OnPopupListBoxSelEndOK(f.list, track));
    EXPECT_EQ(0, track.m_nFlags & CExtGridCellPopupTrack::CHOSEN);
    EXPECT_EQ(1, f.grid.m_nChanges);
    EXPECT_FALSE(cell.OnPopupListBoxSelEndCancel(f.list, track));
    EXPECT_EQ(2, f.grid.m_nChanges);
    EXPECT_TRUE(cell.OnPopupListBoxClose(f.list, track));
    EXPECT_EQ(3, f.grid.m_nChanges);
    // The ticks are still the value.
    EXPECT_EQ((std::vector<int>{0, 0, 1}), ClTicks(cell));
}

// Each entry gets a check box in front of its text: ticked entries show the mark, and the
// entries are wider by the box and its gap than a plain combo cell's.
TEST(GridCellCheckList, EntriesDrawACheckBoxOfTheirTick)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellCheckListComboBox cell;
    ClFill(cell, {"Red", "Green"});
    cell.ItemParamSet(1, 1);
    CExtGridCellComboBox plain;
    ClFill(plain, {"Red", "Green"});
    RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    cell.OnPopupListBoxInitContent(f.list, track);
    MEASUREITEMSTRUCT misCheck = {}, misPlain = {};
    misCheck.itemID = misPlain.itemID = 0;
    ASSERT_TRUE(cell.OnPopupListBoxItemMeasure(f.list, track, &misCheck));
    CExtGridCellPopupTrack trackPlain(plain, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(plain.OnPopupListBoxItemMeasure(f.list, trackPlain, &misPlain));
    const CSize szGlyph = cell.MeasureCheckGlyph(nullptr, &f.grid);
    ASSERT_GT(szGlyph.cx, 0);
    EXPECT_EQ(misPlain.itemWidth + (UINT)szGlyph.cx + 4, misCheck.itemWidth);
    EXPECT_GE(misCheck.itemHeight, (UINT)szGlyph.cy);

    // Both entries drawn side by side rows; the box of the ticked one holds more dark pixels.
    CellCanvas canvas(200, 40);
    int nDark[2] = {0, 0};
    for (int nItem = 0; nItem < 2; ++nItem)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)nItem;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = canvas.dc().GetSafeHdc();
        ::SetRect(&dis.rcItem, 0, nItem * 20, 200, nItem * 20 + 20);
        ASSERT_TRUE(cell.OnPopupListBoxItemDraw(f.list, track, &dis));
        // The box: 2 px in from the entry's left, centred on its height.
        const int nTop = nItem * 20 + (20 - szGlyph.cy) / 2;
        for (int y = nTop + 2; y < nTop + szGlyph.cy - 2; ++y)
            for (int x = 4; x < 2 + szGlyph.cx - 2; ++x)
            {
                const COLORREF clr = canvas.At(x, y);
                if (GetRValue(clr) + GetGValue(clr) + GetBValue(clr) < 200)
                    ++nDark[nItem];
            }
    }
    canvas.SaveBmp("checklist_entries.bmp");
    EXPECT_GT(nDark[1], nDark[0] + 3);
}

TEST(GridCellFontFace, FacesOnceEachWithoutVerticalVariants)
{
    CExtGridCellFontFaceName cell;
    ASSERT_GT(cell.ItemCountGet(), 0);
    std::set<std::string> seen;
    for (INT i = 0; i < cell.ItemCountGet(); ++i)
    {
        std::string s = cell.ItemTextGet(i);
        EXPECT_NE('@', s[0]) << s;
        for (char& ch : s)
            ch = (char)std::tolower((unsigned char)ch);
        EXPECT_TRUE(seen.insert(s).second) << "twice: " << s;
    }

    // Faces reported by hand: case twins and "@" names are left out; the value packs pitch and
    // family, output precision and character set, shifted left once.
    cell.ResetContent();
    struct Face
    {
        const char* szName;
        BYTE nPitch, nPrecision, nCharSet;
    };
    const Face faces[] = {{"Alpha Sans", 0x22, 3, 0}, {"ALPHA sans", 0x12, 1, 2}, {"@Alpha Sans", 0x22, 3, 0},
                          {"Symbolic", 0x02, 1, 2}};
    for (const Face& face : faces)
    {
        LOGFONTA lf = {};
        lstrcpynA(lf.lfFaceName, face.szName, LF_FACESIZE);
        lf.lfPitchAndFamily = face.nPitch;
        lf.lfOutPrecision = face.nPrecision;
        lf.lfCharSet = face.nCharSet;
        TEXTMETRICA tm = {};
        EXPECT_EQ(1, cell.OnEnumFontFace(lf, tm, 0)) << face.szName;
    }
    ASSERT_EQ(2, cell.ItemCountGet());
    EXPECT_STREQ("Alpha Sans", cell.ItemTextGet(0));
    EXPECT_EQ(0x644u, cell.ItemDataGet(0));
    EXPECT_STREQ("Symbolic", cell.ItemTextGet(1));
    EXPECT_EQ(0x40204u, cell.ItemDataGet(1));
    // Precision 1 marks a raster font: its own glyph; both glyphs are 11 x 11.
    ASSERT_NE(nullptr, cell.FontTypeIconGet(0));
    ASSERT_NE(nullptr, cell.FontTypeIconGet(1));
    EXPECT_NE(cell.FontTypeIconGet(0), cell.FontTypeIconGet(1));
    EXPECT_EQ(&CExtGridCellFontFaceName::FontTypeGlyph(true), cell.FontTypeIconGet(1));
    EXPECT_EQ(CSize(11, 11), CSize(cell.FontTypeIconGet(0)->GetSize()));
    EXPECT_EQ(nullptr, cell.FontTypeIconGet(2));
    EXPECT_EQ(CSize(24, 15), cell.IconSizeGet());
}

// The font of an entry: the window's font in the item's face, 13/8 as high, proof quality, the
// face's precision and character set. A name longer than a face can have makes no font.
TEST(GridCellFontFace, ItemFontsFromTheWindowsFont)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    LOGFONTA lfWindow = {};
    lfWindow.lfHeight = -16;
    lfWindow.lfWeight = 700;
    lstrcpynA(lfWindow.lfFaceName, "Tahoma", LF_FACESIZE);
    HFONT hWindowFont = ::CreateFontIndirectA(&lfWindow);
    f.grid.SendMessage(WM_SETFONT, (WPARAM)hWindowFont, FALSE);
    CExtGridCellFontFaceName cell;
    cell.ResetContent();
    cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 3, 0));
    cell.AddString(std::string(40, 'L').c_str(), 0);
    HFONT hFont = cell.ItemFontCreate(f.grid, 0);
    ASSERT_NE(nullptr, hFont);
    LOGFONTA lf = {};
    ASSERT_EQ((int)sizeof(lf), ::GetObjectA(hFont, sizeof(lf), &lf));
    ::DeleteObject(hFont);
    EXPECT_STREQ("Courier New", lf.lfFaceName);
    EXPECT_EQ(-26, lf.lfHeight);
    EXPECT_EQ(700, lf.lfWeight);
    EXPECT_EQ(PROOF_QUALITY, lf.lfQuality);
    EXPECT_EQ(3, lf.lfOutPrecision);
    EXPECT_EQ(0, lf.lfCharSet);
    EXPECT_EQ(nullptr, cell.ItemFontCreate(f.grid, 1));
    EXPECT_EQ(nullptr, cell.ItemFontCreate(f.grid, 2));
    f.grid.SendMessage(WM_SETFONT, 0, FALSE);
    ::DeleteObject(hWindowFont);
}

// The sample where the icon goes: a black frame; a black cross without a value; with a chosen
// face the sample text inside on the button face.
TEST(GridCellFontFace, SampleOrCrossInTheIconPlace)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrFace = f.grid.GetColor(COLOR_BTNFACE);
    const RECT rcIcon = {10, 5, 34, 20};
    struct Case
    {
        const char* szWhat;
        int nCurrent; // -1: an empty cell
    };
    const Case cases[] = {{"empty", -1}, {"a face", 0}, {"a name too long for a face", 1}};
    for (const Case& c : cases)
    {
        CExtGridCellFontFaceName cell;
        cell.ResetContent();
        cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 3, 0));
        cell.AddString(std::string(40, 'W').c_str(), 0);
        if (c.nCurrent >= 0)
            cell.CurSelSet(c.nCurrent, true);
        else
            cell.ModifyStyleEx(0x80, 0);
        CellCanvas canvas(48, 28);
        cell.PaintIcon(nullptr, rcIcon, f.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcIcon, rcIcon, rcIcon, 0, 0);
        canvas.SaveBmp(std::string("fontface_sample_") + std::to_string(c.nCurrent + 1) + ".bmp");
        // Outside untouched, the frame black all round.
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(9, 4)) << c.szWhat;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(34, 20)) << c.szWhat;
        for (int x = 10; x < 34; ++x)
        {
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, 5)) << c.szWhat << " x " << x;
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(x, 19)) << c.szWhat << " x " << x;
        }
        for (int y = 5; y < 20; ++y)
        {
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(10, y)) << c.szWhat << " y " << y;
            EXPECT_EQ(RGB(0, 0, 0), canvas.At(33, y)) << c.szWhat << " y " << y;
        }
        int nOther = 0, nFace = 0;
        for (int y = 6; y < 19; ++y)
            for (int x = 11; x < 33; ++x)
                (canvas.At(x, y) == clrFace ? nFace : nOther) += 1;
        if (c.nCurrent < 0)
        {
            // The cross: one line from the top-left corner to the bottom-right, one from the
            // bottom-left to the top-right; each column inside holds a black pixel on both.
            auto blackNear = [&](int x, double y) {
                for (int dy = -1; dy <= 1; ++dy)
                    if (canvas.At(x, (int)(y + 0.5) + dy) == RGB(0, 0, 0))
                        return true;
                return false;
            };
            for (int x = 12; x < 32; ++x)
            {
                EXPECT_TRUE(blackNear(x, 5 + (x - 10) * 15.0 / 24)) << c.szWhat << " x " << x;
                EXPECT_TRUE(blackNear(x, 19 - (x - 10) * 15.0 / 24)) << c.szWhat << " x " << x;
            }
            EXPECT_EQ(clrFace, canvas.At(22, 7)) << c.szWhat;
            EXPECT_EQ(clrFace, canvas.At(13, 12)) << c.szWhat;
        }
        else
        {
            // Sample text on the face colour.
            EXPECT_GT(nOther, 8) << c.szWhat;
            EXPECT_GT(nFace, nOther) << c.szWhat;
        }
    }
}

// The list's entries: the glyph of the font's kind after the indent, a symbol font's name first
// in the window's font; a selected entry is framed even when disabled.
TEST(GridCellFontFace, EntriesShowTheGlyphOfTheirKindAndSymbolNamesTwice)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellFontFaceName cell;
    cell.ResetContent();
    cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 3, 0));
    cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 1, 0));
    cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 3, SYMBOL_CHARSET));
    RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(f.list, track));
    // Each glyph drawn alone, as the glyph's own pixels.
    auto glyphPixels = [](bool bRaster) {
        CellCanvas canvas(11, 11);
        CExtGridCellFontFaceName::FontTypeGlyph(bRaster).PaintAt(nullptr, canvas.dc().GetSafeHdc(), 0, 0);
        std::vector<COLORREF> v;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
                v.push_back(canvas.At(x, y));
        return v;
    };
    const std::vector<COLORREF> raster = glyphPixels(true), other = glyphPixels(false);
    ASSERT_NE(raster, other);
    int nInkRight[3] = {};
    for (int nItem = 0; nItem < 3; ++nItem)
    {
        CellCanvas canvas(300, 30);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = (UINT)nItem;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = canvas.dc().GetSafeHdc();
        ::SetRect(&dis.rcItem, 0, 0, 300, 30);
        ASSERT_TRUE(cell.OnPopupListBoxItemDraw(f.list, track, &dis));
        canvas.SaveBmp("fontface_entry_" + std::to_string(nItem) + ".bmp");
        // The glyph at 2 px from the content's left, centred on the entry's height.
        std::vector<COLORREF> shown;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
            {
                const COLORREF clr = canvas.At(2 + x, (30 - 11) / 2 + y);
                shown.push_back(clr == ::GetSysColor(COLOR_WINDOW) ? RGB(255, 255, 255) : clr);
            }
        EXPECT_EQ(nItem == 1 ? raster : other, shown) << nItem;
        // The glyph's magenta shows the entry's background through.
        EXPECT_EQ(0, std::count(shown.begin(), shown.end(), RGB(255, 0, 255))) << nItem;
        EXPECT_GT(std::count(shown.begin(), shown.end(), RGB(255, 255, 255)), 60) << nItem;
        // The rightmost ink of the text.
        for (int x = 299; x > 16 && nInkRight[nItem] == 0; --x)
            for (int y = 0; y < 30; ++y)
                if (canvas.At(x, y) != ::GetSysColor(COLOR_WINDOW))
                {
                    nInkRight[nItem] = x;
                    break;
                }
    }
    // The symbol font's entry holds the name twice.
    EXPECT_GT(nInkRight[2], nInkRight[0] + 40);

    // A selected disabled entry still gets its focus frame: dotted pixels along the top.
    f.list.EnableItem(0, false);
    CellCanvas canvas(300, 30);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = ODS_SELECTED;
    dis.hDC = canvas.dc().GetSafeHdc();
    ::SetRect(&dis.rcItem, 0, 0, 300, 30);
    ASSERT_TRUE(cell.OnPopupListBoxItemDraw(f.list, track, &dis));
    int nTopChanges = 0;
    for (int x = 20; x < 280; ++x)
        if (canvas.At(x, 0) != canvas.At(x + 1, 0))
            ++nTopChanges;
    EXPECT_GT(nTopChanges, 50);
}

// The extra space around an entry's text: the window's answer when both parts are 0 or more, else
// the cell base's 2 x 1 widened by 4 x 2.
TEST(GridCellFontFace, ExtraSpaceFromTheWindowOrWidenedTable)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCellFontFaceName cell;
    RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    const struct
    {
        CSize szWindow, szExpected;
    } cases[] = {
        {CSize(-1, -1), CSize(6, 3)}, {CSize(5, 7), CSize(5, 7)}, {CSize(0, 0), CSize(0, 0)},
        {CSize(-1, 4), CSize(6, 3)},  {CSize(4, -1), CSize(6, 3)},
    };
    for (const auto& c : cases)
    {
        f.grid.m_szExtra = c.szWindow;
        const CSize size = cell.OnPopupListBoxQueryItemExtraSpace(track, 0);
        EXPECT_EQ(c.szExpected.cx, size.cx) << c.szWindow.cx << "," << c.szWindow.cy;
        EXPECT_EQ(c.szExpected.cy, size.cy) << c.szWindow.cx << "," << c.szWindow.cy;
    }
}

// An entry's colours come from the grid's own colour table: the window colour behind, the
// highlight behind a selected enabled entry, the text colours by state; the entry's own colours
// win unless it is selected.
TEST(GridCellFontFace, EntryColoursFromTheGridsTableTable)
{
    ClListFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrWindow = RGB(250, 240, 200), clrHighlight = RGB(0, 90, 30), clrHighlightText = RGB(255, 255, 0),
                   clrText = RGB(120, 0, 120), clrGray = RGB(0, 140, 160), clrOwnBack = RGB(200, 220, 255),
                   clrOwnText = RGB(200, 0, 0);
    f.grid.m_colours = {{COLOR_WINDOW, clrWindow},
                        {COLOR_HIGHLIGHT, clrHighlight},
                        {COLOR_HIGHLIGHTTEXT, clrHighlightText},
                        {COLOR_BTNTEXT, clrText},
                        {COLOR_GRAYTEXT, clrGray}};
    CExtGridCellFontFaceName cell;
    cell.ResetContent();
    cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 3, 0));
    RECT rc = {0, 0, 100, 20};
    CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(f.list, track));
    ASSERT_EQ(1, f.list.GetCount());
    struct Case
    {
        const char* szWhat;
        bool bSelected, bEnabled, bOwnColours;
        COLORREF clrBack, clrText;
    };
    const Case cases[] = {
        {"plain", false, true, false, clrWindow, clrText},
        {"selected", true, true, false, clrHighlight, clrHighlightText},
        {"disabled", false, false, false, clrWindow, clrGray},
        {"selected and disabled", true, false, false, clrWindow, clrGray},
        {"its own colours", false, true, true, clrOwnBack, clrOwnText},
        {"its own colours, selected", true, true, true, clrHighlight, clrHighlightText},
    };
    for (const Case& c : cases)
    {
        f.list.EnableItem(0, c.bEnabled);
        f.list.SetItemBkColor(0, c.bOwnColours ? clrOwnBack : COLORREF(-1));
        f.list.SetItemTextColor(0, c.bOwnColours ? clrOwnText : COLORREF(-1));
        CellCanvas canvas(300, 30);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = 0;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.bSelected ? ODS_SELECTED : 0;
        dis.hDC = canvas.dc().GetSafeHdc();
        ::SetRect(&dis.rcItem, 0, 0, 300, 30);
        ASSERT_TRUE(cell.OnPopupListBoxItemDraw(f.list, track, &dis)) << c.szWhat;
        canvas.SaveBmp(std::string("fontface_colours_") + std::to_string(&c - cases) + ".bmp");
        // Right of the text, inside the focus frame of a selected entry.
        EXPECT_EQ(c.clrBack, canvas.At(280, 15)) << c.szWhat;
        EXPECT_EQ(c.clrBack, canvas.At(250, 5)) << c.szWhat;
        int nText = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 300; ++x)
                if (canvas.At(x, y) == c.clrText)
                    ++nText;
        EXPECT_GT(nText, 20) << c.szWhat << ": the name in the text colour";
    }
}

TEST(GridCellFontFace, StoredFormsBothWays)
{
    CExtGridCellFontFaceName cell;
    cell.ResetContent();
    cell.AddString("Courier New", CExtGridCellFontFaceName::FontFaceValue(0x31, 3, 0));
    cell.AddString("Symbol", CExtGridCellFontFaceName::FontFaceValue(0x12, 1, SYMBOL_CHARSET));
    cell.CurSelSet(1, true);
    CellsBytesBuilder b = CellsExLayersForm(0x42000000, 0);
    b.Str("Symbol").U32(2);
    b.Str("Courier New").U32(0x662).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(0).U8(1).U32(
        0xFFFFFFFF).U32(0xFFFFFFFF);
    b.Str("Symbol").U32(0x40224).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(0).U8(1).U32(
        0xFFFFFFFF).U32(0xFFFFFFFF);
    b.U32(1).U8(0).U8(0);
    ExpectStoredFormBothWays(cell, b.b, "font faces");
}

// One entry in each of its states, against the same parts drawn on their own: the window
// colour behind, the check box 2 pixels in and centred with the state of the entry (clear 0,
// hovered 6 when selected, disabled 9; one more when ticked), and the text part from the
// box's width plus 4: the highlight behind a selected enabled entry, grey text for a disabled
// one, and the focus frame around a selected entry, a disabled one too.
TEST(GridCellCheckList, EntryStatesOnTheCanvasTable)
{
    struct Case
    {
        const char* szWhat;
        bool bTicked, bSelected, bEnabled;
        int nState;
    };
    const Case cases[] = {
        {"unticked", false, false, true, 0},
        {"ticked", true, false, true, 1},
        {"unticked, hovered", false, true, true, 6},
        {"ticked, hovered", true, true, true, 7},
        {"unticked, disabled", false, false, false, 9},
        {"ticked, disabled", true, false, false, 10},
        {"unticked, disabled and selected", false, true, false, 9},
        {"ticked, disabled and selected", true, true, false, 10},
    };
    const int W = 200, H = 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        ClListFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCellCheckListComboBox cell;
        ClFill(cell, {"Red", "Green", "Blue"});
        cell.ItemParamSet(1, c.bTicked ? 1 : 0);
        RECT rc = {0, 0, 100, 20};
        CExtGridCellPopupTrack track(cell, f.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(cell.OnPopupListBoxInitContent(f.list, track));
        f.list.EnableItem(1, c.bEnabled);
        CellCanvas canvas(W, H);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTBOX;
        dis.itemID = 1;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = c.bSelected ? ODS_SELECTED : 0;
        dis.hDC = canvas.dc().GetSafeHdc();
        ::SetRect(&dis.rcItem, 0, 0, W, H);
        ASSERT_TRUE(cell.OnPopupListBoxItemDraw(f.list, track, &dis));
        canvas.SaveBmp(std::string("checklist_entry_") + std::to_string(c.nState) + (c.bSelected ? "_sel" : "")
                       + ".bmp");

        const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW);
        const COLORREF clrBack = ::GetSysColor(c.bSelected && c.bEnabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        const CSize szCheck = cell.MeasureCheckGlyph(&canvas.dc(), &f.grid);
        ASSERT_GT(szCheck.cx, 0);
        CellCanvas expected(W, H);
        ListEntryPictureDraw(expected, W, H, f.grid, c.nState, c.bSelected, c.bEnabled, szCheck,
                             cell.OnPopupListBoxQueryItemExtraSpace(track, 1), "Green");
        std::string strFirst;
        const int nDiffering = ListEntryPictureDifferences(canvas, expected, W, H, strFirst);
        EXPECT_EQ(0, nDiffering) << "first at " << strFirst;
        if (nDiffering != 0)
            expected.SaveBmp(std::string("checklist_entry_") + std::to_string(c.nState) + (c.bSelected ? "_sel" : "")
                             + "_expected.bmp");
        // The text part starts right after the box and its gap: the column before it keeps the
        // window colour, the row inside the frame has the entry's background.
        EXPECT_EQ(clrWindow, canvas.At(szCheck.cx + 3, 1));
        EXPECT_EQ(clrBack, canvas.At(szCheck.cx + 6, 2));
        // The focus frame: its top row has dots of both colours under a selected entry only.
        int nFrameDots = 0;
        for (int x = szCheck.cx + 4; x < W; ++x)
            nFrameDots += canvas.At(x, 0) != clrBack;
        if (c.bSelected)
            EXPECT_GT(nFrameDots, 20);
        else
            EXPECT_EQ(0, nFrameDots);
        // The text has ink of its own right of the box.
        int nTextInk = 0;
        for (int y = 2; y < H - 2; ++y)
            for (int x = szCheck.cx + 4; x < W - 2; ++x)
                nTextInk += canvas.At(x, y) != clrBack;
        EXPECT_GT(nTextInk, 4);
    }
}
