// The string cell and the check box standing on it: their stored forms byte by byte, read back
// as objects; the texts the no-value states show; comparison and copying; the check box's state
// texts and the states a text sets.
#include "GridCellsTestSupport.h"

#include <CExtGridCellCheckBox.h>
#include <CExtGridCellEx.h>
#include <CExtGridCellString.h>
#include <CExtGridCellStringDM.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
// The base record and the layers of CExtGridCellEx as a cell without tip, colours, font, span,
// limit or cursor stores them.
CellsBytesBuilder CellStrExForm(DWORD dwStyle, DWORD dwStyleEx)
{
    CellsBytesBuilder b;
    b.U32(dwStyle).U32(dwStyleEx).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0);
    b.U8(0).U32(10);
    for (int i = 0; i < 20; ++i)
        b.U32(0xFFFFFFFF);
    b.Hex({1, 1, 1});
    for (int i = 0; i < 5; ++i)
        b.U16(0xFFFF);
    b.U8(1).U32(1).U32(1).U32(0xFFFFFFFF).U8(0);
    return b;
}

CellBytes CellStrObject(const char* lpszClass, const CellBytes& body)
{
    CellsBytesBuilder b;
    b.U16(0xFFFF).U16(0x0001).U16((WORD)strlen(lpszClass));
    b.b.insert(b.b.end(), lpszClass, lpszClass + strlen(lpszClass));
    return b.Raw(body).b;
}

CString CellStrText(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    return s;
}

// The BSTR a cell's VARIANT holds, as multibyte text; "<type n>" for anything else.
std::string CellStrVariant(const CExtGridCell& cell)
{
    VARIANT v;
    ::VariantInit(&v);
    cell.VariantGet(&v);
    std::string s;
    if (v.vt == VT_BSTR)
    {
        char sz[256] = {};
        ::WideCharToMultiByte(CP_ACP, 0, v.bstrVal, -1, sz, sizeof(sz), nullptr, nullptr);
        s = v.bstrVal != nullptr ? sz : "<null BSTR>";
    }
    else
        s = "<type " + std::to_string(v.vt) + ">";
    ::VariantClear(&v);
    return s;
}
} // namespace

// Stored forms: the layers of CExtGridCellEx, the text; a check box adds one option byte and its
// three state texts. Each form also reads back as an object of its class that stores it again.
TEST(GridCellString, StoredFormsTable)
{
    CExtGridCellString plain;
    plain.TextSet("ab");
    CExtGridCellString emptied;
    emptied.TextSet("hidden");
    emptied.ModifyStyleEx(0x80, 0);
    CExtGridCellCheckBox boxNew;
    CExtGridCellCheckBox boxFilled;
    boxFilled.TextSet("own");
    boxFilled.TriStateAllow(true);
    boxFilled.StateTextSet(0, "Nein");
    boxFilled.StateTextSet(1, "Ja");
    boxFilled.StateTextSet(2, "Teils");
    boxFilled.CheckSet(1);
    boxFilled.StateTextModeSet(true);
    struct Case
    {
        const char* szWhat;
        const CExtGridCell* pCell;
        CellBytes expected;
        const char* szText; // what the cell read back shows
    };
    const Case cases[] = {
        {"a string cell holding ab", &plain, CellStrExForm(0x40000000, 0).Str("ab").b, "ab"},
        {"an empty-marked string cell stores the text it keeps (and shows none)", &emptied,
         CellStrExForm(0x40000000, 0x80).Str("hidden").b, ""},
        {"a new check box", &boxNew,
         CellStrExForm(0xC0010000, 0x80).Str("").U8(0).Str("True").Str("False").Str("Indeterminate").b, ""},
        {"a checked three-state check box showing its state texts", &boxFilled,
         CellStrExForm(0xC0090000, 0).Str("own").U8(3).Str("Ja").Str("Nein").Str("Teils").b, "Ja"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.expected, CellsStore([&](CArchive& ar) { const_cast<CExtGridCell*>(c.pCell)->Serialize(ar); }))
            << c.szWhat;
        CObject* pObject = nullptr;
        const int nCause = CellsLoad(CellStrObject(c.pCell->GetRuntimeClass()->m_lpszClassName, c.expected),
                                     [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); });
        std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
        EXPECT_EQ(-1, nCause) << c.szWhat;
        ASSERT_NE(nullptr, pRead) << c.szWhat;
        EXPECT_STREQ(c.pCell->GetRuntimeClass()->m_lpszClassName, pRead->GetRuntimeClass()->m_lpszClassName);
        EXPECT_STREQ(c.szText, CellStrText(*pRead)) << c.szWhat;
        EXPECT_EQ(c.expected, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); })) << c.szWhat;
    }
    // A form cut inside the check box's texts ends in the archive's end of file.
    CellBytes cut = CellStrObject("CExtGridCellCheckBox", cases[3].expected);
    cut.resize(cut.size() - 3);
    CObject* pObject = nullptr;
    EXPECT_EQ(CArchiveException::endOfFile,
              CellsLoad(cut, [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    delete pObject;
}

// The text shows only outside the no-value states; the VARIANT is always a text, an empty one
// in those states; setting a text ends the empty state.
TEST(GridCellString, TextsAndVariantsByState)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyleEx;
        const char* szShown;
    };
    const Case cases[] = {
        {"with a value", 0, "abc"},
        {"empty", 0x80, ""},
        {"undefined", 0x8, ""},
        {"suppressed", 0x100000, ""},
    };
    for (const Case& c : cases)
    {
        CExtGridCellString cell;
        cell.TextSet("abc");
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        EXPECT_STREQ(c.szShown, CellStrText(cell)) << c.szWhat;
        EXPECT_EQ(c.szShown, CellStrVariant(cell)) << c.szWhat;
    }
    CExtGridCellString cell;
    EXPECT_TRUE(cell.IsEmpty());
    EXPECT_EQ("", CellStrVariant(cell)) << "a new cell's VARIANT is an empty text, not VT_EMPTY";
    cell.TextSet(nullptr);
    EXPECT_FALSE(cell.IsEmpty());
    EXPECT_STREQ("", CellStrText(cell));
    cell.TextSet("abc");
    cell.Empty();
    EXPECT_TRUE(cell.IsEmpty());
    cell.ModifyStyleEx(0, 0x80);
    EXPECT_STREQ("", CellStrText(cell)) << "Empty drops the text";
}

// Two string cells compare by their shown texts first (case counts), then by their layers; a
// copy takes the text another string cell shows, and none from a cell of another family.
TEST(GridCellString, CompareAndAssign)
{
    struct Case
    {
        const char* szA;
        const char* szB;
        int nExpected;
    };
    const Case cases[] = {
        {"a", "b", -1}, {"b", "a", 1}, {"abc", "ABC", 1}, {"same", "same", 0}, {"", "x", -1},
    };
    for (const Case& c : cases)
    {
        CExtGridCellString a, b;
        a.TextSet(c.szA);
        b.TextSet(c.szB);
        EXPECT_EQ(c.nExpected, a.CompareEx(b, 0, 0)) << c.szA << " / " << c.szB;
    }
    // Equal texts: the layers decide (here the font weight).
    CExtGridCellString light, bold;
    light.TextSet("t");
    bold.TextSet("t");
    bold.FontWeightSet(700);
    EXPECT_NE(0, light.CompareEx(bold, 0, 0));

    CExtGridCellCheckBox box;
    box.TextSet("from the box");
    box.TipTextSet("tip");
    CExtGridCellString fromBox;
    fromBox.Assign(box);
    EXPECT_STREQ("from the box", CellStrText(fromBox));
    EXPECT_STREQ("tip", fromBox.TipTextGet());

    CExtGridCellStringDM dm;
    dm.TextSet("not a string cell");
    CExtGridCellString fromDm;
    fromDm.TextSet("old");
    fromDm.Assign(dm);
    fromDm.ModifyStyleEx(0, 0x80);
    EXPECT_STREQ("", CellStrText(fromDm));

    CExtGridCellString fromEmpty;
    CExtGridCellString emptySource;
    fromEmpty.TextSet("old");
    fromEmpty.Assign(emptySource);
    fromEmpty.ModifyStyleEx(0, 0x80);
    EXPECT_STREQ("", CellStrText(fromEmpty)) << "a source in a no-value state gives an empty text";
}

// In state-text mode a check box shows the text of its state and a text sets the state it names
// (ignoring case); an empty text is the third state where allowed, else clear (although the
// input check, which knows only the state texts, refuses it); any other text is refused. Outside
// that mode a text is the cell's own.
TEST(GridCellCheckBox, StateTextsTable)
{
    struct Case
    {
        const char* szWhat;
        bool bTriState, bTextMode;
        INT nStart;
        const char* szSet;
        INT nState;          // after the TextSet
        const char* szShown; // TextGet after it
        HRESULT hrCheck;     // CheckTextInput of the text
    };
    const Case cases[] = {
        {"the checked text", true, true, 0, "ja", 1, "Ja", S_OK},
        {"the unchecked text", true, true, 1, "NEIN", 0, "Nein", S_OK},
        {"the indeterminate text", true, true, 0, "teils", 2, "Teils", S_OK},
        {"an empty text with three states", true, true, 1, "", 2, "Teils", E_FAIL},
        {"an empty text with two states", false, true, 1, "", 0, "Nein", E_FAIL},
        {"the indeterminate text without the third state", false, true, 1, "Teils", 1, "Ja", E_FAIL},
        {"an unknown text", true, true, 1, "vielleicht", 1, "Ja", E_FAIL},
        {"a text outside the mode", true, false, 1, "Hallo", 1, "Hallo", S_OK},
    };
    for (const Case& c : cases)
    {
        CExtGridCellCheckBox box;
        box.TriStateAllow(true);
        box.StateTextSet(0, "Nein");
        box.StateTextSet(1, "Ja");
        box.StateTextSet(2, "Teils");
        box.TriStateAllow(c.bTriState);
        box.CheckSet(c.nStart);
        box.StateTextModeSet(c.bTextMode);
        EXPECT_EQ(c.hrCheck, box.CheckTextInput(c.szSet)) << c.szWhat;
        box.TextSet(c.szSet);
        EXPECT_EQ(c.nState, box.CheckGet()) << c.szWhat;
        EXPECT_STREQ(c.szShown, CellStrText(box)) << c.szWhat;
    }
}

// Copies between check boxes carry the options and state texts; in state-text mode the copy
// keeps its own text. A copy from a plain string cell clears both options and the texts.
TEST(GridCellCheckBox, CopiesAndEmpty)
{
    CExtGridCellCheckBox source;
    source.TextSet("source text");
    source.TriStateAllow(true);
    source.StateTextSet(2, "Teils");
    source.CheckSet(2);

    CExtGridCellCheckBox plainCopy;
    plainCopy.Assign(source);
    EXPECT_TRUE(plainCopy.IsTriStateAllowed());
    EXPECT_EQ(2, plainCopy.CheckGet());
    EXPECT_STREQ("source text", CellStrText(plainCopy));

    source.StateTextModeSet(true);
    CExtGridCellCheckBox modeCopy;
    modeCopy.TextSet("own text");
    modeCopy.Assign(source);
    EXPECT_STREQ("Teils", CellStrText(modeCopy));
    modeCopy.StateTextModeSet(false);
    EXPECT_STREQ("own text", CellStrText(modeCopy)) << "in state-text mode the own text is not copied";
    // A clone, though, is the same cell: with and without an allocator it stores the same bytes.
    const CellBytes sourceBytes = CellsStore([&](CArchive& ar) { source.Serialize(ar); });
    CCellsCountingMalloc malloc;
    for (IMalloc* pMalloc : {(IMalloc*)nullptr, (IMalloc*)&malloc})
    {
        CExtGridCell* pClone = source.Clone(pMalloc);
        ASSERT_NE(nullptr, pClone);
        EXPECT_EQ(sourceBytes, CellsStore([&](CArchive& ar) { pClone->Serialize(ar); })) << (pMalloc != nullptr);
        if (pMalloc != nullptr)
            CExtGridCell::DestroyAndFree(pClone, pMalloc);
        else
            delete pClone;
    }
    EXPECT_EQ(0, malloc.m_nLive);

    CExtGridCellString str;
    str.TextSet("plain");
    CExtGridCellCheckBox fromString;
    fromString.TriStateAllow(true);
    fromString.StateTextModeSet(true);
    fromString.Assign(str);
    EXPECT_FALSE(fromString.IsTriStateAllowed());
    EXPECT_FALSE(fromString.IsStateTextMode());
    for (INT n = 0; n < 3; ++n)
        EXPECT_STREQ("", fromString.StateTextGet(n)) << n;
    EXPECT_STREQ("plain", CellStrText(fromString));

    CExtGridCellCheckBox emptied;
    emptied.TextSet("x");
    emptied.CheckSet(1);
    emptied.Empty();
    EXPECT_TRUE(emptied.IsEmpty());
    EXPECT_EQ(0, emptied.CheckGet());
    emptied.ModifyStyleEx(0, 0x80);
    EXPECT_STREQ("", CellStrText(emptied));
}

// A check box showing its state texts compares by its state, not by the texts ("Ja" would sort
// before "Nein"); against any cell, in either order, the two answers are opposite, also between
// a box in that mode and a cell comparing texts (the sort relies on it).
TEST(GridCellCheckBox, ComparisonsByStateAndReversible)
{
    auto box = [](INT nState, bool bTextMode, const char* szTip) {
        auto p = std::make_unique<CExtGridCellCheckBox>();
        p->TriStateAllow(true);
        p->StateTextSet(0, "Nein");
        p->StateTextSet(1, "Ja");
        p->StateTextSet(2, "Teils");
        p->TextSet("own");
        p->CheckSet(nState);
        p->StateTextModeSet(bTextMode);
        if (szTip != nullptr)
            p->TipTextSet(szTip);
        return p;
    };
    const auto checked = box(1, true, nullptr), clear = box(0, true, nullptr);
    EXPECT_EQ(1, checked->Compare(6, *clear, 0xB0000, 0x80, 0)) << "checked sorts after clear";

    CExtGridCellString plain;
    plain.TextSet("b");
    const auto withTip = box(1, true, "Hinweis"), plainBox = box(0, false, nullptr);
    struct Pair
    {
        const char* szWhat;
        const CExtGridCell* pA;
        const CExtGridCell* pB;
    };
    const Pair pairs[] = {
        {"a box showing state texts and a string cell", withTip.get(), &plain},
        {"a box showing state texts and one showing its own text", withTip.get(), plainBox.get()},
        {"two boxes showing state texts", checked.get(), clear.get()},
    };
    for (const Pair& p : pairs)
    {
        const int nAB = p.pA->Compare(6, *p.pB, 0xB0000, 0x80, 0);
        const int nBA = p.pB->Compare(6, *p.pA, 0xB0000, 0x80, 0);
        EXPECT_NE(0, nAB) << p.szWhat;
        EXPECT_EQ(nAB > 0, nBA < 0) << p.szWhat << ": " << nAB << " / " << nBA;
    }
}
