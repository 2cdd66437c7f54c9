// Combo-box cells: the current item against the text in both modes, typed text checked,
// stepping and first-character jumps, the stored form with items and an image list assembled by
// hand, damaged stored forms refused before anything is made, item order, the drop-down list
// filled and chosen from on a real list box.
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellComboBox.h>
#include <CExtGridCellDropListComboBox.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceListBox.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Returning std::string makes the EXPECT_EQ calls compare the characters; comparing two const char
// pointers would compare addresses.
std::string ComboText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return (LPCSTR)s;
}

// Adds the texts in the order given, so on a cell without items a text's place in the braces is
// its item index, which the tests rely on.
void ComboAdd(CExtGridCellComboBox& cell, std::initializer_list<const char*> texts)
{
    for (const char* s : texts)
        cell.AddString(s);
}

// A 16 x 16 image list of solid squares in the given colours.
HIMAGELIST ComboImages(std::initializer_list<COLORREF> colours)
{
    // Starts with room for the given number of images and grows by one. The images are added in
    // order, so a colour's place in the braces is its image index.
    HIMAGELIST h = ::ImageList_Create(16, 16, ILC_COLOR24, (int)colours.size(), 1);
    HDC hdcScreen = ::GetDC(nullptr);
    for (COLORREF clr : colours)
    {
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        // Made from the screen DC, not from the new memory DC: that one still holds its default
        // monochrome bitmap, and a bitmap compatible with it would lose the colours.
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        // The old bitmap is kept so that it can be selected back before ImageList_Add, which needs
        // a bitmap that is not selected into any DC.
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
    // The list belongs to the caller, who must call ImageList_Destroy on it.
    return h;
}

// The colour in the middle of one image of a list.
COLORREF ComboImageColour(HIMAGELIST h, int nImage)
{
    // Draws the image onto a fresh 16 x 16 bitmap and reads one pixel back, so the result shows
    // what the list paints and not how it stores its bits. As in ComboImages, the bitmap is
    // deselected before it is deleted.
    HDC hdcScreen = ::GetDC(nullptr);
    HDC hdc = ::CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
    HGDIOBJ hOld = ::SelectObject(hdc, hbm);
    ::ImageList_Draw(h, nImage, hdc, 0, 0, ILD_NORMAL);
    // Read before the bitmap is deselected, because GetPixel looks at whatever the DC holds at
    // that moment.
    const COLORREF clr = ::GetPixel(hdc, 8, 8);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hdc);
    ::ReleaseDC(nullptr, hdcScreen);
    return clr;
}

// A visible popup that serves as the parent of the grid and the list box in the drop-down test.
class ComboHost : public CWnd
{
public:
    bool Open()
    {
        // The window calls below expect an application object. The CWinApp constructor registers
        // the new object as the current one, so it is made just once and is not deleted here.
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellComboTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "ComboHost", WS_POPUP | WS_VISIBLE, 50, 50, 360, 260, nullptr, nullptr) != FALSE;
    }
    // Destroys the window while the derived object is still whole. The handle is tested because
    // Open may have failed or may not have been called.
    ~ComboHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid window that counts the changes users made that it hears of.
class ComboGrid : public CExtGridWnd
{
public:
    // Runs over the grid's whole life and is not reset, so the tests compare totals.
    int m_nChanges = 0;
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        // Counted before the base class is called, so the count does not depend on what the base
        // does with the change.
        ++m_nChanges;
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
};
} // namespace

// One cell runs through the steps in enumeration mode; a second cell, left in free mode, shows the
// contrast.
TEST(GridCellComboBox, EnumerationModeKeepsTextAndChoiceTogether)
{
    CExtGridCellComboBox cell;
    EXPECT_EQ(-1, cell.CurSelGet());
    EXPECT_EQ("", ComboText(cell));
    EXPECT_FALSE(cell.EnumModeGet());
    // A new combo cell carries this style bit without anyone setting it.
    EXPECT_EQ(0x2000000u, cell.GetStyle() & 0x2000000u);
    ComboAdd(cell, {"Alpha", "Beta"});
    cell.EnumModeSet(true);
    // Gives the steps a known start: item 0 with the text "Alpha".
    ASSERT_TRUE(cell.CurSelSet(0, true));
    struct Step
    {
        const char* szSet;
        int nSel;
        const char* szText;
    };
    // The steps build on each other, as the cell is not reset between them. From item 0, "beta"
    // moves to item 1 and takes its spelling "Beta"; "BETA" then names the item already current,
    // so the typed spelling stays. "gamma" drops to -1, "Alpha" returns to 0, and the empty text
    // clears the text but leaves 0.
    const Step steps[] = {
        {"beta", 1, "Beta"},   // another item: its own text wins
        {"BETA", 1, "BETA"},   // the current item: the text stays as given
        {"gamma", -1, ""},     // no item: text and choice go
        {"Alpha", 0, "Alpha"}, //
        {"", 0, ""},           // empty: the choice stays
    };
    for (const Step& s : steps)
    {
        cell.TextSet(s.szSet);
        EXPECT_EQ(s.nSel, cell.CurSelGet()) << s.szSet;
        EXPECT_EQ(s.szText, ComboText(cell)) << s.szSet;
    }
    EXPECT_FALSE(cell.IsTextInputAllowed());
    // A text that names no item is turned down with this code, while the next line shows that the
    // comparison ignores case. Both calls just ask; the choice stays at 0.
    EXPECT_EQ(DISP_E_PARAMNOTFOUND, cell.CheckTextInput("x"));
    EXPECT_EQ(S_OK, cell.CheckTextInput("aLpHa"));
    // A bad index changes nothing.
    EXPECT_FALSE(cell.CurSelSet(2, true));
    // Still 0 from the last step, where the empty text had left the choice alone.
    EXPECT_EQ(0, cell.CurSelGet());

    // Enumeration mode is off by default, so a text that matches no item is kept as typed and the
    // index stays -1.
    CExtGridCellComboBox free;
    ComboAdd(free, {"Alpha"});
    free.TextSet("anything");
    EXPECT_EQ(-1, free.CurSelGet());
    EXPECT_EQ("anything", ComboText(free));
    EXPECT_EQ(S_OK, free.CheckTextInput("x"));
    EXPECT_TRUE(free.IsTextInputAllowed());
}

// The grid object here never gets a window; the calls just need a reference to one.
TEST(GridCellComboBox, SteppingAndFirstCharacterJumps)
{
    CExtGridWnd wnd;
    CExtGridCellComboBox cell;
    // With no items there is nothing to step to, so stepping is reported as disabled.
    EXPECT_FALSE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    ComboAdd(cell, {"A", "B", "C"});
    cell.EnumModeSet(true);
    cell.CurSelSet(1, true);
    EXPECT_TRUE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    // Incrementing moves towards lower indexes and wraps. From "B" (1) it goes to "A" (0), then
    // round to "C" (2); decrementing goes from 2 round to 0 and then to 1.
    const struct
    {
        bool bIncrement;
        const char* szText;
    } steps[] = {{true, "A"}, {true, "C"}, {false, "A"}, {false, "B"}};
    for (const auto& s : steps)
    {
        ASSERT_TRUE(s.bIncrement ? cell.OnValueIncrement(wnd, 0, 0, 0, 0) : cell.OnValueDecrement(wnd, 0, 0, 0, 0));
        EXPECT_EQ(s.szText, ComboText(cell));
    }
    // With no current item, stepping enters the list at an end: incrementing at the last item (2),
    // decrementing at the first (0).
    cell.CurSelSet(-1, true);
    cell.OnValueIncrement(wnd, 0, 0, 0, 0);
    EXPECT_EQ(2, cell.CurSelGet());
    cell.CurSelSet(-1, true);
    cell.OnValueDecrement(wnd, 0, 0, 0, 0);
    EXPECT_EQ(0, cell.CurSelGet());

    // First characters: on the cell (no editor: the cell opens none) and in the editor.
    for (bool bBananaEnabled : {true, false})
    {
        CExtGridCellComboBox fruit;
        fruit.ModifyStyle(0x80000000, 0);
        fruit.EnumModeSet(true);
        ComboAdd(fruit, {"apple", "Banana", "berry"});
        // Item 1 is the first match for 'B', so switching it off shows whether a search passes
        // over disabled items.
        fruit.GetItemInfo(1)->Enable(bBananaEnabled);
        fruit.CurSelSet(0, true);
        // The search starts after the current item and ignores case, so 'B' also finds "berry".
        // From "apple" it lands on "Banana", or on "berry" when "Banana" is disabled.
        ASSERT_TRUE(fruit.OnKey(wnd, true, 'B', 1, 0));
        EXPECT_EQ(bBananaEnabled ? "Banana" : "berry", ComboText(fruit));
        if (bBananaEnabled)
        {
            // A repeated key moves on to the next match instead of staying on the current one.
            ASSERT_TRUE(fruit.OnKey(wnd, true, 'B', 1, 0));
            EXPECT_EQ("berry", ComboText(fruit));
        }
        // The editor's search does not look at the enabled flag.
        fruit.CurSelSet(0, true);
        // The message is built by hand and passed straight to the handler, so no editor window is
        // needed; the editor handle is passed as null.
        MSG msg = {};
        msg.message = WM_CHAR;
        msg.wParam = 'b';
        RECT rc = {0, 0, 10, 10};
        // True means that the message was consumed, so the character would not reach the editor as
        // ordinary typing.
        EXPECT_TRUE(fruit.OnInplaceControlPreTranslateMessage(&msg, nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc, rc));
        EXPECT_EQ("Banana", ComboText(fruit));
        // A character outside the search set is swallowed and changes nothing.
        msg.wParam = 0x01;
        EXPECT_TRUE(fruit.OnInplaceControlPreTranslateMessage(&msg, nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc, rc));
        EXPECT_EQ("Banana", ComboText(fruit));
    }

    // Without items the drop-down button is disabled.
    CExtGridCellComboBox none;
    // The flag starts with the opposite of the expected answer, here and again below, so a call
    // that left it untouched would fail the test.
    bool bEnabled = true;
    none.QueryButtonInfo(1, &wnd, 0, 0, 0, 0, &bEnabled);
    EXPECT_FALSE(bEnabled);
    none.AddString("x");
    bEnabled = false;
    none.QueryButtonInfo(1, &wnd, 0, 0, 0, 0, &bEnabled);
    EXPECT_TRUE(bEnabled);
}

// The copies must carry the items, the text and the choice together, and sorting must keep the
// choice on the same item although its index changes.
TEST(GridCellComboBox, AssignCloneAndItemOrder)
{
    CExtGridCellComboBox source;
    ComboAdd(source, {"x", "y"});
    source.TextSet("free text");
    CExtGridCellComboBox copy;
    // An item that must be gone afterwards: Assign replaces the items and does not append, hence
    // the count of 2 and not 3.
    ComboAdd(copy, {"old"});
    copy.Assign(source);
    EXPECT_EQ(2, copy.ItemCountGet());
    EXPECT_EQ(-1, copy.CurSelGet());
    EXPECT_EQ("free text", ComboText(copy));
    CExtGridCellString plain;
    plain.TextSet("plain");
    // The source is not a combo, so there are no items to take over; the target loses its old
    // items and ends with an empty text, not with "plain".
    copy.Assign(plain);
    EXPECT_EQ(0, copy.ItemCountGet());
    EXPECT_EQ("", ComboText(copy));

    CExtGridCellDropListComboBox drop;
    ComboAdd(drop, {"p", "q"});
    drop.CurSelSet(1, true);
    // Clone hands over a new heap object, which the unique_ptr deletes.
    std::unique_ptr<CExtGridCell> pClone(drop.Clone());
    ASSERT_NE(nullptr, pClone);
    // The exact class is compared because a clone made as the base combo would still pass the
    // index check below.
    EXPECT_EQ(RUNTIME_CLASS(CExtGridCellDropListComboBox), pClone->GetRuntimeClass());
    EXPECT_EQ(1, static_cast<CExtGridCellComboBox*>(pClone.get())->CurSelGet());
    EXPECT_EQ(0x82000000u, drop.GetStyle() & 0x82000000u);

    // Text, then parameter, then enabled (disabled first) decide.
    CExtGridCellComboBox order;
    // Two equal pairs, so that the tie-breakers decide: the "B" items differ by parameter (index 1
    // has 1, index 3 has 0), the "C" items by the enabled flag (index 2 is disabled).
    order.AddString("C");
    order.AddString("B");
    order.AddString("C");
    order.AddString("B");
    order.ItemParamSet(1, 1);
    order.GetItemInfo(2)->Enable(false);
    order.CurSelSet(1, true); // "B" with parameter 1
    ASSERT_TRUE(order.SortItems(true));
    const struct
    {
        const char* szText;
        INT nParam;
        bool bEnabled;
    } expected[] = {{"B", 0, true}, {"B", 1, true}, {"C", 0, false}, {"C", 0, true}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(expected[i].szText, order.ItemTextGet(i)) << i;
        EXPECT_EQ(expected[i].nParam, order.ItemParamGet(i)) << i;
        EXPECT_EQ(expected[i].bEnabled, order.GetItemInfo(i)->IsEnabled()) << i;
    }
    // The chosen "B" with parameter 1 happens to stay at index 1, so this alone does not show that
    // the choice follows its item. The descending sort does: it reverses the order and puts that
    // item at index 2.
    EXPECT_EQ(1, order.CurSelGet());
    ASSERT_TRUE(order.SortItems(false));
    EXPECT_EQ(2, order.CurSelGet());
    EXPECT_STREQ("C", order.ItemTextGet(0));
    EXPECT_TRUE(order.GetItemInfo(0)->IsEnabled());
}

// Builds the expected bytes by hand, compares them with what Serialize writes, then reads the
// stored form back as an object and checks it again.
TEST(GridCellComboBox, StoredFormWithItemsAndImages)
{
    CExtGridCellComboBox cell;
    // The test destroys its own list right after handing it over, yet the images must still be
    // there when the cell is stored, so the cell cannot depend on the caller's handle.
    HIMAGELIST hImages = ComboImages({RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)});
    cell.ImageListSet(hImages);
    ::ImageList_Destroy(hImages);
    ComboAdd(cell, {"Alpha", "Beta", "Gamma"});
    // Gives the fields of this item distinct values, so that two fields swapped in the stored form
    // would show up.
    CExtGridCellComboBox::ITEM_INFO* p = cell.GetItemInfo(1);
    p->m_dwValue = 0x11223344;
    p->m_nImageIndex = 0;
    p->m_nCellImageIndex = 1;
    p->m_nSelectedImageIndex = 2;
    p->m_nIndent = 3;
    p->m_nParam = -5;
    p->m_clrText = RGB(1, 2, 3);
    p->m_clrBack = RGB(4, 5, 6);
    cell.GetItemInfo(2)->Enable(false);
    cell.EnumModeSet(true);
    cell.CurSelSet(1, true);

    // After the base layers come the cell's text, the item count and the items. An item is its
    // text, value, list image, cell image, selected image, indent, parameter, enabled byte, text
    // colour and background colour.
    CellsBytesBuilder b = CellsExLayersForm(0x42000000, 0);
    b.Str("Beta").U32(3);
    // An item with its defaults: no images and no colours, each stored as 0xFFFFFFFF, and enabled.
    b.Str("Alpha").U32(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(0).U8(1).U32(0xFFFFFFFF).U32(
        0xFFFFFFFF);
    // A COLORREF keeps red in its lowest byte, so RGB(1, 2, 3) is written as 0x030201.
    b.Str("Beta").U32(0x11223344).U32(0).U32(1).U32(2).U32(3).U32((DWORD)-5).U8(1).U32(0x030201).U32(0x060504);
    b.Str("Gamma").U32(0).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).U32(0).U8(0).U32(0xFFFFFFFF).U32(
        0xFFFFFFFF);
    // The current index, then two flag bytes; the second one says that an image list follows.
    b.U32(1).U8(1).U8(1);
    const CellBytes stored = CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
    // The image list header is 28 bytes long, so this also guarantees that the header bytes read
    // below lie inside the data.
    ASSERT_GT(stored.size(), b.b.size() + 28);
    EXPECT_EQ(b.b, CellBytes(stored.begin(), stored.begin() + (long)b.b.size()));
    // The image list follows in the platform's stream form: magic "IL", then 3 images of 16 x 16.
    const BYTE* pHeader = stored.data() + b.b.size();
    EXPECT_EQ('I', pHeader[0]);
    EXPECT_EQ('L', pHeader[1]);
    // The header's fields are 16-bit with the low byte first: the image count lies at offset 4,
    // the width at 10 and the height at 12.
    EXPECT_EQ(3, pHeader[4] | (pHeader[5] << 8));
    EXPECT_EQ(16, pHeader[10] | (pHeader[11] << 8));
    EXPECT_EQ(16, pHeader[12] | (pHeader[13] << 8));

    CObject* pObject = nullptr;
    // ReadObject creates the cell from the class name in the data, so this also covers creation by
    // name. The result -1 means that loading raised no archive exception.
    ASSERT_EQ(-1, CellsLoad(CellsObjectForm("CExtGridCellComboBox", stored),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    // The object that was read belongs to the test from here on.
    std::unique_ptr<CExtGridCellComboBox> pRead(static_cast<CExtGridCellComboBox*>(pObject));
    ASSERT_NE(nullptr, pRead);
    // The cell's part reads back to the same bytes; the image list to the same images (the
    // platform may write the list it read with another growth or capacity).
    const CellBytes again = CellsStore([&](CArchive& ar) { pRead->Serialize(ar); });
    ASSERT_GT(again.size(), b.b.size() + 28);
    EXPECT_EQ(b.b, CellBytes(again.begin(), again.begin() + (long)b.b.size()));
    // Eight bytes cover the magic, the version and the first two counts; the comparison stops
    // before the growth field.
    EXPECT_EQ(CellBytes(stored.begin() + (long)b.b.size(), stored.begin() + (long)b.b.size() + 8),
              CellBytes(again.begin() + (long)b.b.size(), again.begin() + (long)b.b.size() + 8));
    EXPECT_EQ(1, pRead->CurSelGet());
    EXPECT_EQ("Beta", ComboText(*pRead));
    EXPECT_TRUE(pRead->EnumModeGet());
    EXPECT_EQ(3, pRead->ItemCountGet());
    EXPECT_FALSE(pRead->GetItemInfo(2)->IsEnabled());
    ASSERT_NE(nullptr, pRead->ImageListGet());
    ASSERT_EQ(3, ::ImageList_GetImageCount(pRead->ImageListGet()));
    // The images are compared by the pixels they draw, in the order in which they were added.
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colours[i], ComboImageColour(pRead->ImageListGet(), i)) << i;
    // The current item's cell image is the cell's icon.
    EXPECT_EQ(CSize(16, 16), pRead->IconSizeGet());

    // A free cell whose text names no item loads with an empty text.
    CExtGridCellComboBox free;
    ComboAdd(free, {"x"});
    free.TextSet("not an item");
    const CellBytes freeBytes = CellsStore([&](CArchive& ar) { free.Serialize(ar); });
    CExtGridCellComboBox freeRead;
    ASSERT_EQ(-1, CellsLoad(freeBytes, [&](CArchive& ar) { freeRead.Serialize(ar); }));
    EXPECT_EQ("", ComboText(freeRead));
    EXPECT_EQ(-1, freeRead.CurSelGet());
    EXPECT_EQ(1, freeRead.ItemCountGet());
}

// Each case starts with valid data and breaks one thing, so the refusal can be tied to that value.
TEST(GridCellComboBox, DamagedStoredFormsAreRefusedBeforeAnythingIsMade)
{
    // A valid beginning up to and including an empty text; the next thing the cell reads is the
    // item count.
    const CellBytes layers = CellsExLayersForm(0x42000000, 0).Str("").b;
    CellsBytesBuilder header;
    // A 16 x 16 list of one image, then nothing of its bitmaps.
    auto imageHeader = [](WORD nCur, WORD nMax, WORD cx, WORD cy) {
        // 0x4C49 stored low byte first gives the letters "IL". The order is magic, version, image
        // count, maximum, growth, width, height, background colour, flags and four overlay
        // entries, 28 bytes in all.
        CellsBytesBuilder h;
        h.U16(0x4C49).U16(0x101).U16(nCur).U16(nMax).U16(4).U16(cx).U16(cy).U32(0xFFFFFFFF).U16(0x18);
        h.U16(0xFFFF).U16(0xFFFF).U16(0xFFFF).U16(0xFFFF);
        return h.b;
    };
    struct Case
    {
        const char* szWhat;
        CellBytes bytes;
    };
    // The sizes are far beyond what the data can back: 0x10000000 items are announced, but the
    // bytes after the count do not fill even one, since its two colours are missing. The image
    // cases add 64 zero bytes, so the header itself can be read in full before the refusal.
    const Case cases[] = {
        {"a negative item count", CellsBytesBuilder().Raw(layers).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U8(0).U8(0).b},
        {"an item count the bytes left cannot hold",
         CellsBytesBuilder().Raw(layers).U32(0x10000000).Str("a").U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U8(1).b},
        {"images of 65535 x 65535", CellsBytesBuilder().Raw(layers).U32(0).U32(0xFFFFFFFF).U8(0).U8(1).Raw(
                                         imageHeader(1, 4, 0xFFFF, 0xFFFF)).Raw(CellBytes(64, 0)).b},
        {"a list of 65535 images", CellsBytesBuilder().Raw(layers).U32(0).U32(0xFFFFFFFF).U8(0).U8(1).Raw(
                                       imageHeader(0xFFFF, 0xFFFF, 16, 16)).Raw(CellBytes(64, 0)).b},
        {"a bitmap of 2147483647 x 16 pixels",
         CellsBytesBuilder().Raw(layers).U32(0).U32(0xFFFFFFFF).U8(0).U8(1).Raw(imageHeader(1, 4, 16, 16))
             .U16(0x4D42).U32(0x100000).U32(0).U32(54)            // file header
             .U32(40).U32(0x7FFFFFFF).U32(16).U16(1).U16(24).U32(0) // info header
             .U32(0).U32(0).U32(0).U32(0).U32(0).Raw(CellBytes(64, 0)).b},
        {"more images than the list holds", CellsBytesBuilder().Raw(layers).U32(0).U32(0xFFFFFFFF).U8(0).U8(1).Raw(
                                                imageHeader(9, 4, 16, 16)).Raw(CellBytes(64, 0)).b},
    };
    for (const Case& c : cases)
    {
        // A fresh cell for each case, so a leftover item or image list could come from this load
        // alone.
        CExtGridCellComboBox cell;
        // Refused by the checks (a bad index), not by running off the end of the data, which
        // reading item after item or bitmap rows would reach.
        EXPECT_EQ(CArchiveException::badIndex, CellsLoad(c.bytes, [&](CArchive& ar) { cell.Serialize(ar); }))
            << c.szWhat;
        EXPECT_EQ(0, cell.ItemCountGet()) << c.szWhat;
        EXPECT_EQ(nullptr, cell.ImageListGet()) << c.szWhat;
    }
}

TEST(GridCellComboBox, DropDownListFilledAndChosenFrom)
{
    // Declared first and so destroyed last, after the list, the grid and the host that may still
    // use it. The host likewise outlives its two child windows.
    PaintManagerScope pm;
    ComboHost host;
    ASSERT_TRUE(host.Open());
    ComboGrid grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 340, 120), 9, 0, WS_CHILD | WS_VISIBLE));
    CExtPopupInplaceListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL, CRect(0, 130, 200, 250),
                            &host, 77));
    CExtGridCellComboBox cell;
    ComboAdd(cell, {"eins", "zwei", "drei"});
    // The three items each get a different mark, so the list shows separately that value, enabled
    // flag and background colour arrive at the right entry.
    cell.GetItemInfo(0)->m_dwValue = 11;
    cell.GetItemInfo(1)->Enable(false);
    cell.GetItemInfo(2)->m_clrBack = RGB(9, 8, 7);
    cell.CurSelSet(2, true);
    RECT rc = {0, 0, 100, 20};
    // Ties the cell to the grid for one drop-down; both list handlers get it, and the outcome is
    // read from its flags afterwards.
    CExtGridCellPopupTrack track(cell, grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(cell.OnPopupListBoxInitContent(list, track));
    ASSERT_EQ(3, (int)list.SendMessage(LB_GETCOUNT));
    // Filling the list also selects the cell's current item, here index 2.
    EXPECT_EQ(2, (int)list.SendMessage(LB_GETCURSEL));
    // The item's value travels as the list entry's item data.
    EXPECT_EQ(11, (int)list.SendMessage(LB_GETITEMDATA, 0));
    EXPECT_FALSE(list.IsItemEnabled(1));
    EXPECT_TRUE(list.IsItemEnabled(0));
    EXPECT_EQ(RGB(9, 8, 7), list.GetItemBkColor(2));

    // LB_SETCURSEL sent from code raises no selection notification, so the cell keeps item 2 until
    // the handler below is called.
    list.SendMessage(LB_SETCURSEL, 0);
    // The return value is false although the choice is taken; success shows in the cell, the
    // grid's count and the CHOSEN flag.
    EXPECT_FALSE(cell.OnPopupListBoxSelEndOK(list, track));
    EXPECT_EQ(0, cell.CurSelGet());
    EXPECT_EQ("eins", ComboText(cell));
    EXPECT_EQ(1, grid.m_nChanges);
    EXPECT_NE(0, track.m_nFlags & CExtGridCellPopupTrack::CHOSEN);
    // With extended style 0x200000 an equal choice changes nothing.
    cell.ModifyStyleEx(0x200000, 0);
    // The list still has entry 0 selected and the cell already holds item 0, so this is the equal
    // choice and the grid's count stays at 1.
    EXPECT_FALSE(cell.OnPopupListBoxSelEndOK(list, track));
    EXPECT_EQ(1, grid.m_nChanges);
}
