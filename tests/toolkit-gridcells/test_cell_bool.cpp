// Boolean and radio cells: typed texts against both value texts (only texts that set a value are
// accepted), toggling, the order of values, the read-only editor's keys and the stored forms
// assembled by hand.
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellBool.h>
#include <CExtGridCellCheckBox.h>
#include <CExtGridCellRadioButton.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Goes through the base class, so it serves the radio cell too; the std::string result makes
// EXPECT_EQ compare characters, not pointers.
std::string BoolText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return (LPCSTR)s;
}
} // namespace

TEST(GridCellBool, TypedTextsSetOnlyWhatTheyName)
{
    CExtGridCellBool fresh;
    // Extended style 0x80 marks a cell without a value: ValueGet already answers false, yet the
    // text stays blank until ValueSet(false) makes it "False".
    EXPECT_NE(0u, fresh.GetStyleEx() & 0x80);
    EXPECT_FALSE(fresh.ValueGet());
    EXPECT_EQ("", BoolText(fresh));
    EXPECT_EQ(0x2000000u, fresh.GetStyle() & 0x2000000u);
    fresh.ValueSet(false);
    EXPECT_EQ("False", BoolText(fresh));

    struct Case
    {
        const char* szTrue;
        const char* szFalse;
        const char* szTyped;
        int nStart;  // 0 or 1
        int nResult; // the value after TextSet; the start value when nothing changed
        bool bAccepted;
    };
    // The first letter is enough when the two value texts differ there ("nope" gives No, "yeah"
    // gives Yes). Top and Tail share theirs, so "Ta" is refused and the whole word is needed, in
    // either case. "x" is typed over both 0 and 1 to show that a refused text keeps the value and
    // is not read as false.
    const Case cases[] = {
        {"True", "False", "TRUE", 0, 1, true},   {"True", "False", "fALSE", 1, 0, true},
        {"True", "False", "1", 0, 1, true},      {"True", "False", "0", 1, 0, true},
        {"True", "False", "t", 0, 1, true},      {"True", "False", "x", 0, 0, false},
        {"True", "False", "x", 1, 1, false},     {"True", "False", "", 1, 1, false},
        {"Yes", "No", "nope", 1, 0, true},       {"Yes", "No", "yeah", 0, 1, true},
        {"1", "0", "x", 0, 0, false},            {"1", "0", "1", 0, 1, true},
        {"Top", "Tail", "Top", 0, 1, true},      {"Top", "Tail", "tail", 1, 0, true},
        {"Top", "Tail", "Ta", 1, 1, false},      {"Top", "Tail", "1", 0, 0, false},
    };
    for (const Case& c : cases)
    {
        // A new cell for each row, with an explicit start value, so nothing carries over and a
        // refused text has a known value to keep.
        CExtGridCellBool cell;
        cell.ValueTextSet(true, c.szTrue);
        cell.ValueTextSet(false, c.szFalse);
        cell.ValueSet(c.nStart == 1);
        const std::string what = std::string(c.szTrue) + "/" + c.szFalse + " typed '" + c.szTyped + "'";
        // The check runs before TextSet; in the refused rows the value test below would also catch
        // a check that changed the cell.
        EXPECT_EQ(c.bAccepted, SUCCEEDED(cell.CheckTextInput(c.szTyped))) << what;
        cell.TextSet(c.szTyped);
        EXPECT_EQ(c.nResult == 1, cell.ValueGet()) << what;
    }
    EXPECT_EQ(E_INVALIDARG, fresh.CheckTextInput(nullptr));
}

TEST(GridCellBool, TogglingOrderAndEditorKeys)
{
    CExtGridWnd wnd;
    CExtGridCellBool cell;
    EXPECT_FALSE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0)); // empty
    cell.ValueSet(false);
    EXPECT_TRUE(cell.OnQueryEnabledIncrement(wnd, 0, 0, 0, 0));
    ASSERT_TRUE(cell.OnValueIncrement(wnd, 0, 0, 0, 0));
    EXPECT_TRUE(cell.ValueGet());
    ASSERT_TRUE(cell.OnValueDecrement(wnd, 0, 0, 0, 0));
    EXPECT_FALSE(cell.ValueGet());
    VARIANT v;
    ::VariantInit(&v);
    // The decrement above left false. A VT_BOOL variant owns no memory, so it needs no
    // VariantClear.
    cell.VariantGet(&v);
    EXPECT_EQ(VT_BOOL, v.vt);
    EXPECT_EQ(VARIANT_FALSE, v.boolVal);

    // False sorts before true; equal values compare by the rest of the styles.
    CExtGridCellBool yes, no;
    yes.ValueSet(true);
    no.ValueSet(false);
    EXPECT_EQ(1, yes.CompareEx(no, 0xFFFFFFFF, 0));
    EXPECT_EQ(-1, no.CompareEx(yes, 0xFFFFFFFF, 0));
    CExtGridCellBool no2;
    no2.ValueSet(false);
    EXPECT_EQ(0, no.CompareEx(no2, 0xFFFFFFFF, 0));
    // The first argument holds the bits to add, the second those to remove. Both cells are still
    // false, so the added bit alone puts no2 after no.
    no2.ModifyStyle(0x4, 0);
    EXPECT_EQ(-1, no.CompareEx(no2, 0xFFFFFFFF, 0));

    // The read-only editor: Up on true changes nothing and is still swallowed.
    RECT rc = {0, 0, 10, 10};
    MSG msg = {};
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_UP;
    // Takes the no-value mark off, so the keys below start from a real true: Up leaves true, Down
    // gives false, the wheel gives true again.
    yes.ModifyStyleEx(0, 0x80);
    EXPECT_TRUE(yes.OnInplaceControlPreTranslateMessage(&msg, nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc, rc));
    EXPECT_TRUE(yes.ValueGet());
    msg.wParam = VK_DOWN;
    EXPECT_TRUE(yes.OnInplaceControlPreTranslateMessage(&msg, nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc, rc));
    EXPECT_FALSE(yes.ValueGet());
    msg.message = WM_MOUSEWHEEL;
    // The high word is the wheel distance; 120 is one notch forward, which acts as Up does.
    msg.wParam = MAKEWPARAM(0, 120);
    EXPECT_TRUE(yes.OnInplaceControlPreTranslateMessage(&msg, nullptr, wnd, 0, 0, 0, 0, 0, 0, rc, rc, rc));
    EXPECT_TRUE(yes.ValueGet());
    // Both flags start opposite to the expected answers, so a call that left either one unwritten
    // would fail.
    bool bReadOnly = false, bPassword = true;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    yes.OnInplaceControlQueryAppearance(nullptr, wnd, 0, 0, 0, 0, bReadOnly, bPassword, clrBack, clrText);
    EXPECT_TRUE(bReadOnly);
    EXPECT_FALSE(bPassword);
    EXPECT_FALSE(yes.IsTextInputAllowed());

    // Assign: texts from another Boolean cell, the defaults from any other cell.
    CExtGridCellBool named;
    named.ValueTextSet(true, "Ja");
    named.ValueTextSet(false, "Nein");
    named.ValueSet(true);
    CExtGridCellBool copy;
    // The copy had the default texts and no value, so "Ja" proves that both the text and the true
    // value came across.
    copy.Assign(named);
    EXPECT_EQ("Ja", BoolText(copy));
    CExtGridCellString plain;
    copy.Assign(plain);
    // Both texts are read directly because TextGet would show at most the one for the current
    // value.
    EXPECT_EQ("True", std::string((LPCSTR)copy.ValueTextGet(true)));
    EXPECT_EQ("False", std::string((LPCSTR)copy.ValueTextGet(false)));
}

TEST(GridCellBool, StoredFormsAndRadio)
{
    CExtGridCellBool fresh;
    CExtGridCellBool filled;
    filled.ValueTextSet(true, "Ja");
    filled.ValueTextSet(false, "Nein");
    filled.ValueSet(true);
    CExtGridCellRadioButton radio;
    radio.TextSet("Option");
    radio.ModifyStyle(0x80000, 0);
    struct Case
    {
        const char* szWhat;
        CExtGridCell* pCell;
        // Put together by hand rather than by storing a cell, so an error made alike in writing
        // and reading still shows.
        CellBytes expected;
        const char* szText;
    };
    // Style bit 0x80000 is the true or checked state: 0x42000000 becomes 0x42080000 once the value
    // is true, and the no-value mark 0x80 goes from the second number. Boolean cells end with the
    // true text, then the false text, each after a length byte ("Ja" is 2, 'J', 'a'); the radio
    // button ends with its single text.
    const Case cases[] = {
        {"a new Boolean cell", &fresh, CellsExLayersForm(0x42000000, 0x80).Str("True").Str("False").b, ""},
        {"a true Boolean cell with own texts", &filled,
         CellsExLayersForm(0x42080000, 0).Str("Ja").Str("Nein").b, "Ja"},
        {"a checked radio button", &radio, CellsExLayersForm(0xC00A0000, 0).Str("Option").b, "Option"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CellsStore([&](CArchive& ar) { c.pCell->Serialize(ar); })) << c.szWhat;
        // Stays null if loading raises an archive exception, so the assertion below ends the test
        // before the cell is used.
        CObject* pObject = nullptr;
        // The class record in front lets ReadObject create the right class by name; -1 means no
        // archive exception was raised.
        EXPECT_EQ(-1, CellsLoad(CellsObjectForm(c.pCell->GetRuntimeClass()->m_lpszClassName, c.expected),
                                [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }))
            << c.szWhat;
        // ReadObject hands over a new object, which the test must delete.
        std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
        ASSERT_NE(nullptr, pRead) << c.szWhat;
        EXPECT_EQ(c.pCell->GetRuntimeClass(), pRead->GetRuntimeClass()) << c.szWhat;
        // The new cell must still read as blank although its stored form holds "True" and "False".
        EXPECT_EQ(c.szText, BoolText(*pRead)) << c.szWhat;
        EXPECT_EQ(c.expected, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); })) << c.szWhat;
    }
    VARIANT v;
    ::VariantInit(&v);
    radio.VariantGet(&v);
    // A radio button answers with a number, 1 when checked, where a Boolean cell answers VT_BOOL.
    EXPECT_EQ(VT_UI4, v.vt);
    EXPECT_EQ(1u, v.ulVal);
    EXPECT_EQ(0x80000000u, radio.GetStyle() & 0x80000000u);
}
