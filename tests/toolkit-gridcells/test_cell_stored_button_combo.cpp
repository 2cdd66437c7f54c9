// Stored forms written out byte by byte: the button cell (the string cell's form, no member of
// its own) and the drop-list combo cell (the combo cell's items, current index, mode and image
// list flag after the string cell's form); each cell writes the bytes, and the bytes read as an
// object give a cell of the same class that writes them again.
#include "CellStoredForm.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellButton.h>
#include <CExtGridCellDropListComboBox.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string SFormsText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return (LPCSTR)s;
}

// One item record: text, value, list image, cell image, selected list image, indent, parameter,
// enabled byte, text colour, background colour.
CellsBytesBuilder& SFormsItem(CellsBytesBuilder& b, const char* szText, DWORD dwValue, int nList, int nCell, int nSel,
                           int nIndent, int nParam, bool bEnabled, COLORREF clrText, COLORREF clrBack)
{
    return b.Str(szText).U32(dwValue).U32((DWORD)nList).U32((DWORD)nCell).U32((DWORD)nSel).U32((DWORD)nIndent)
        .U32((DWORD)nParam).U8(bEnabled ? 1 : 0).U32(clrText).U32(clrBack);
}
} // namespace

TEST(GridCellStoredButtonCombo, ButtonAndDropListComboFormsTable)
{
    // A button: no in-place editor (0x80000000) and its own ellipsis button (0x08000000) beside
    // the cell's 0x40000000.
    CExtGridCellButton button;
    button.TextSet("Los");
    CExtGridCellButton pressed;
    pressed.TextSet("Halt");
    pressed.ModifyStyle(0x10000000 | 0x300, 0);
    CExtGridCellButton blank;

    // A drop-list combo: no in-place editor and the drop-down button (0x02000000); three items,
    // the third current, enumeration mode, no image list.
    CExtGridCellDropListComboBox combo;
    combo.AddString("Rot", 7);
    combo.AddString("Gruen");
    combo.AddString("Blau", 0xA0B0C0D0);
    CExtGridCellComboBox::ITEM_INFO* p = combo.GetItemInfo(0);
    p->m_nImageIndex = 1;
    p->m_nCellImageIndex = 2;
    p->m_nSelectedImageIndex = 3;
    p->m_nIndent = 1;
    p->m_nParam = -2;
    p->m_clrText = RGB(1, 2, 3);
    p->m_clrBack = RGB(4, 5, 6);
    combo.GetItemInfo(1)->Enable(false);
    combo.EnumModeSet(true);
    ASSERT_TRUE(combo.CurSelSet(2, true));
    // A free one, its second item current.
    CExtGridCellDropListComboBox free;
    free.AddString("x");
    free.AddString("y");
    ASSERT_TRUE(free.CurSelSet(1, true));

    CellsBytesBuilder comboForm = CellsExLayersForm(0xC2000000, 0);
    comboForm.Str("Blau").U32(3);
    SFormsItem(comboForm, "Rot", 7, 1, 2, 3, 1, -2, true, 0x030201, 0x060504);
    SFormsItem(comboForm, "Gruen", 0, -1, -1, -1, 0, 0, false, 0xFFFFFFFF, 0xFFFFFFFF);
    SFormsItem(comboForm, "Blau", 0xA0B0C0D0, -1, -1, -1, 0, 0, true, 0xFFFFFFFF, 0xFFFFFFFF);
    comboForm.U32(2).U8(1).U8(0);
    CellsBytesBuilder freeForm = CellsExLayersForm(0xC2000000, 0);
    freeForm.Str("y").U32(2);
    SFormsItem(freeForm, "x", 0, -1, -1, -1, 0, 0, true, 0xFFFFFFFF, 0xFFFFFFFF);
    SFormsItem(freeForm, "y", 0, -1, -1, -1, 0, 0, true, 0xFFFFFFFF, 0xFFFFFFFF);
    freeForm.U32(1).U8(0).U8(0);

    struct Case
    {
        const char* szWhat;
        CExtGridCell* pCell;
        CellBytes expected;
    };
    const Case cases[] = {
        {"a button", &button, CellsExLayersForm(0xC8000000, 0).Str("Los").b},
        {"a pressed button, icon centred", &pressed, CellsExLayersForm(0xD8000300, 0).Str("Halt").b},
        {"a new button: empty", &blank, CellsExLayersForm(0xC8000000, 0x80).Str("").b},
        {"a drop-list combo", &combo, comboForm.b},
        {"a free drop-list combo", &free, freeForm.b},
    };
    for (const Case& c : cases)
        ExpectStoredFormBothWays(*c.pCell, c.expected, c.szWhat);

    // What the drop-list combo's bytes give back.
    CExtGridCellDropListComboBox read;
    ASSERT_EQ(-1, CellsLoad(comboForm.b, [&](CArchive& ar) { read.Serialize(ar); }));
    EXPECT_EQ(3, read.ItemCountGet());
    EXPECT_EQ(2, read.CurSelGet());
    EXPECT_EQ("Blau", SFormsText(read));
    EXPECT_TRUE(read.EnumModeGet());
    EXPECT_EQ(nullptr, read.ImageListGet());
    EXPECT_EQ(0xA0B0C0D0u, read.ItemDataGet(2));
    EXPECT_EQ(-2, read.ItemParamGet(0));
    EXPECT_EQ(RGB(1, 2, 3), read.ItemTextColorGet(0));
    EXPECT_EQ(RGB(4, 5, 6), read.ItemBkColorGet(0));
    EXPECT_FALSE(read.GetItemInfo(1)->IsEnabled());
    EXPECT_EQ(10, read.ItemIndentGet(0));
    EXPECT_EQ(0xC2000000u, read.GetStyle() & 0xC2000000u);
    CExtGridCellButton readButton;
    ASSERT_EQ(-1, CellsLoad(CellsExLayersForm(0xC8000000, 0).Str("Los").b,
                            [&](CArchive& ar) { readButton.Serialize(ar); }));
    EXPECT_EQ("Los", SFormsText(readButton));
}
