// The behaviour edit and the masked edit: typing at rule and literal positions, prompts,
// deleting, insert mode, text set from outside, the rules' archive form, the normalising
// paste and cut, and the rich-edit mode.
#include "EditsTestSupport.h"

#include <CExtEditWithBehavior.h>

#include <framework/archive.h>
#include <framework/file.h>

#include <vector>

using namespace edittest;

namespace {

class MaskedTest : public EditsFixture
{
protected:
    void SetUp() override
    {
        EditsFixture::SetUp();
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_ED_FIRST, &dlg));
        hEdit = edit.GetSafeHwnd();
        Focus(hEdit);
    }
    std::string Text() const { return TextOf(hEdit); }
    std::string Sel() const { return SelOf(hEdit); }
    void Caret(int n) { edit.SetSel(n, n); }

    CExtEditMasked edit;
    HWND hEdit = nullptr;
};

TEST_F(MaskedTest, TypingFillsTheFieldsAndSelectsTheNextOne)
{
    edit.SetMask("##-##");
    EXPECT_EQ("__-__", Text());
    Caret(0);
    Type({'1', '2'});
    EXPECT_EQ("12-__", Text());
    EXPECT_EQ("3,5", Sel()) << "the second field is selected after the first one is full";
    Type({'3', '4'});
    EXPECT_EQ("12-34", Text());
    EXPECT_EQ("5,5", Sel());
}

TEST_F(MaskedTest, CharactersThatNoRuleAcceptsAreDropped)
{
    struct Row { const char* what; int caret; std::vector<WORD> keys; const char* text; const char* sel; };
    const Row rows[] = {
        {"a letter at a digit position", 0, {'A'}, "__-__", "0,0"},
        {"a digit at the literal jumps into the next field", 2, {'7'}, "__-7_", "4,4"},
        {"the literal itself passes the caret", 2, {VK_OEM_MINUS}, "__-__", "3,3"},
        {"beyond the mask", 5, {'1'}, "__-__", "5,5"},
    };
    for (const Row& r : rows) {
        edit.SetMask("");
        edit.SetMask("##-##");
        Caret(r.caret);
        Type(r.keys);
        EXPECT_EQ(r.text, Text()) << r.what;
        EXPECT_EQ(r.sel, Sel()) << r.what;
    }
}

TEST_F(MaskedTest, MaskFromTheConstructorStartsEmpty)
{
    CExtEditMasked second("##-##");
    ASSERT_TRUE(second.SubclassDlgItem(IDC_ED_SECOND, &dlg));
    Focus(second.GetSafeHwnd());
    EXPECT_EQ("", TextOf(second.GetSafeHwnd()));
    Type({'1'});
    EXPECT_EQ("1_-__", TextOf(second.GetSafeHwnd()));
    EXPECT_EQ("1,1", SelOf(second.GetSafeHwnd()));
    Focus(hEdit);
}

TEST_F(MaskedTest, TextSetFromOutsideIsCutAtItsFirstInvalidCharacter)
{
    edit.SetMask("##-##");
    edit.SetWindowText("1234");
    EXPECT_EQ("12", Text()) << "the literal is missing at index 2";
    edit.SetWindowText("12-3x");
    EXPECT_EQ("12-3", Text());
    // A new prompt character makes the old prompts invalid input.
    edit.SetWindowText("12-3_");
    EXPECT_EQ("12-3_", Text());
    edit.SetPromptChar('*');
    EXPECT_EQ("12-3", Text());
    EXPECT_EQ('*', edit.GetPromptChar());
}

// A masked edit that counts the texts it is given.
class SetTextProbe : public CExtEditMasked
{
public:
    SetTextProbe() : CExtEditMasked("##-##") {}
    int m_nSetTexts = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETTEXT)
            ++m_nSetTexts;
        return CExtEditMasked::WindowProc(message, wParam, lParam);
    }
};

TEST_F(MaskedTest, ARejectedTailCostsOneMoreTextPass)
{
    SetTextProbe probe;
    ASSERT_TRUE(probe.SubclassDlgItem(IDC_ED_THIRD, &dlg));
    probe.SetWindowText("12-3");
    EXPECT_EQ(1, probe.m_nSetTexts);
    probe.m_nSetTexts = 0;
    probe.SetWindowText("12x34");
    EXPECT_EQ("12", TextOf(probe.GetSafeHwnd()));
    EXPECT_EQ(2, probe.m_nSetTexts);
    probe.UnsubclassWindow();
}

TEST_F(MaskedTest, DeleteLeavesAPromptOrShiftsTheValue)
{
    edit.SetMask("##-##");
    edit.SetWindowText("12-34");
    Caret(0);
    Type({VK_DELETE});
    EXPECT_EQ("_2-34", Text()) << "prompt mode: a prompt stays";
    EXPECT_EQ("1,1", Sel()) << "and the caret moves right";
    // Delete at the literal steps over it without deleting.
    Caret(2);
    Type({VK_DELETE});
    EXPECT_EQ("_2-34", Text());
    EXPECT_EQ("3,3", Sel());
    // Without prompt mode the following value characters shift left.
    EXPECT_TRUE(edit.SetFlagBit1(false));
    edit.SetWindowText("12-34");
    Caret(0);
    Type({VK_DELETE});
    EXPECT_EQ("23-4", Text());
    EXPECT_EQ("0,0", Sel());
}

TEST_F(MaskedTest, BackspaceAfterALiteralOnlyMovesTheCaret)
{
    edit.SetMask("##-##");
    edit.SetWindowText("12-34");
    Caret(3);
    Type({VK_BACK});
    EXPECT_EQ("12-34", Text());
    EXPECT_EQ("2,2", Sel());
    Type({VK_BACK});
    EXPECT_EQ("1_-34", Text());
    EXPECT_EQ("1,1", Sel());
    // At the start there is nothing to delete.
    Caret(0);
    Type({VK_BACK});
    EXPECT_EQ("1_-34", Text());
}

TEST_F(MaskedTest, InsertModeWithAFullTextDropsFurtherCharacters)
{
    edit.SetFlagBit1(false);
    EXPECT_TRUE(edit.SetFlagBit0(true));
    EXPECT_FALSE(edit.SetFlagBit0(true)) << "unchanged";
    edit.SetMask("##-##");
    edit.SetWindowText("12-34");
    Caret(1);
    Type({'9'});
    EXPECT_EQ("12-34", Text());
    // With room left, insert mode shifts the value right.
    edit.SetWindowText("12-3");
    Caret(0);
    Type({'9'});
    EXPECT_EQ("91-23", Text());
}

TEST_F(MaskedTest, ACharacterBehindALiteralThatTheTextLimitRefusesChangesNothing)
{
    // "12" of "##-##" with room for no more characters: a digit typed at the literal would
    // need the literal written first, which the limit refuses; the text and caret stay.
    edit.SetFlagBit1(false);
    edit.SetMask("##-##");
    edit.SetWindowText("12");
    ASSERT_EQ("12", Text());
    edit.SetLimitText(2);
    Caret(2);
    Type({'3'});
    EXPECT_EQ("12", Text());
    EXPECT_EQ("2,2", Sel());
    // With room for the literal and the digit the digit lands behind the literal.
    edit.SetLimitText(5);
    Caret(2);
    Type({'3'});
    EXPECT_EQ("12-3", Text());
    EXPECT_EQ("4,4", Sel());
}

TEST_F(MaskedTest, CutWithAnEmptySelectionCopiesAndDeletesNothing)
{
    edit.SetMask("##-##");
    edit.SetWindowText("12-34");
    SetClipboardText("leer");
    Caret(1);
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ("12-34", Text());
    EXPECT_EQ("leer", std::string(ClipboardText()));
    // A selection is copied and its deletion passes the mask: prompts stay in its place.
    edit.SetSel(0, 2);
    Chord(VK_CONTROL, 'X');
    EXPECT_EQ("12", std::string(ClipboardText()));
    EXPECT_EQ("__-34", Text());
    EXPECT_EQ(0, edit.GetBehaviorFlags() & CExtEditWithBehavior::BEHAVIOR_CUTTING);
    // Shift+Delete cuts as well.
    edit.SetWindowText("12-34");
    edit.SetSel(3, 5);
    Chord(VK_SHIFT, VK_DELETE);
    EXPECT_EQ("34", std::string(ClipboardText()));
    EXPECT_EQ("12-__", Text());
}

TEST_F(MaskedTest, PasteIsNormalisedAndKeepsTheSelectionFromBefore)
{
    edit.SetFlagBit1(false);
    edit.SetMask("####");
    edit.SetWindowText("12");
    Caret(2);
    SetClipboardText("3x4");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("123", Text());
    EXPECT_EQ("2,2", Sel());
    // A valid paste stays as the control pasted it.
    SetClipboardText("4");
    Caret(3);
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ("1234", Text());
    EXPECT_EQ("4,4", Sel());
}

// Writes the rules and answers the bytes.
std::vector<BYTE> StoreRules(CExtEditWithBehavior::CBehaviorMasked::CharRuleArray& rules)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        rules.Serialize(ar);
    }
    const UINT n = static_cast<UINT>(f.GetLength());
    std::vector<BYTE> bytes(n);
    f.SeekToBegin();
    f.Read(bytes.data(), n);
    return bytes;
}

// Loads the rules from bytes; answers the archive error's cause (-1: none).
int LoadRules(CExtEditWithBehavior::CBehaviorMasked::CharRuleArray& rules, const std::vector<BYTE>& bytes)
{
    CMemFile f;
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.SeekToBegin();
    int nCause = -1;
    try {
        CArchive ar(&f, CArchive::load);
        rules.Serialize(ar);
    } catch (CArchiveException* e) {
        nCause = e->m_cause;
        e->Delete();
    }
    return nCause;
}

TEST(MaskedRules, DefaultRulesStoreAs28BytesAndLoadBack)
{
    CExtEditMasked edit("##");
    const std::vector<BYTE> bytes = StoreRules(edit.GetRules());
    const std::vector<BYTE> expected = {
        3, 0, 0, 0,
        '#', 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
        '@', 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
        '$', 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
    };
    EXPECT_EQ(expected, bytes);
    // A coloured rule with a character above 127 (stored sign-extended).
    CExtEditWithBehavior::CBehaviorMasked::CharRuleArray rules;
    rules.Add(CExtEditWithBehavior::CBehaviorMasked::CharRule('\xA7', nullptr, nullptr, RGB(1, 2, 3)));
    const std::vector<BYTE> coloured = StoreRules(rules);
    EXPECT_EQ((std::vector<BYTE>{1, 0, 0, 0, 0xA7, 0xFF, 0xFF, 0xFF, 1, 2, 3, 0}), coloured);
    CExtEditWithBehavior::CBehaviorMasked::CharRuleArray loaded;
    ASSERT_EQ(-1, LoadRules(loaded, bytes));
    ASSERT_EQ(3, loaded.GetSize());
    EXPECT_EQ('#', loaded[0].m_cMask);
    EXPECT_EQ('$', loaded[2].m_cMask);
    EXPECT_EQ(COLORREF(-1), loaded[1].m_clr);
    // Functions are not stored: a loaded digit rule accepts letters.
    EXPECT_TRUE(loaded[0].IsValid('x'));
    EXPECT_FALSE(edit.GetRules()[0].IsValid('x'));
    ASSERT_EQ(-1, LoadRules(loaded, coloured));
    ASSERT_EQ(1, loaded.GetSize());
    EXPECT_EQ('\xA7', loaded[0].m_cMask);
    EXPECT_EQ(RGB(1, 2, 3), loaded[0].m_clr);
}

TEST(MaskedRules, ADamagedCountIsABadFormatAndLoadsNothing)
{
    CExtEditMasked edit("##");
    const std::vector<BYTE> good = StoreRules(edit.GetRules());
    struct Row { const char* what; std::vector<BYTE> bytes; };
    auto withCount = [&](DWORD n, size_t nPairs) {
        std::vector<BYTE> b(good.begin(), good.begin() + 4 + static_cast<std::ptrdiff_t>(nPairs * 8));
        std::memcpy(b.data(), &n, 4);
        return b;
    };
    std::vector<BYTE> many(4 + 2000 * 8, 0);
    const DWORD nMany = 2000;
    std::memcpy(many.data(), &nMany, 4);
    const Row rows[] = {
        {"one rule more than stored", withCount(4, 3)},
        {"count -1", withCount(0xFFFFFFFF, 3)},
        {"count 0x80000000", withCount(0x80000000, 3)},
        {"2000 rules, all present: over the cap", many},
    };
    for (const Row& r : rows) {
        CExtEditWithBehavior::CBehaviorMasked::CharRuleArray rules;
        rules.Add(CExtEditWithBehavior::CBehaviorMasked::CharRule('A', nullptr));
        EXPECT_EQ(CArchiveException::badIndex, LoadRules(rules, r.bytes)) << r.what;
        ASSERT_EQ(1, rules.GetSize()) << r.what << ": the array is left as it was";
        EXPECT_EQ('A', rules[0].m_cMask) << r.what;
    }
    // A truncated count field is the end of the file.
    CExtEditWithBehavior::CBehaviorMasked::CharRuleArray rules;
    EXPECT_EQ(CArchiveException::endOfFile, LoadRules(rules, std::vector<BYTE>{3, 0}));
    // No rules at all is a valid archive.
    EXPECT_EQ(-1, LoadRules(rules, std::vector<BYTE>{0, 0, 0, 0}));
    EXPECT_EQ(0, rules.GetSize());
}

// A masked edit over a rich edit control that counts the pastes it handles.
class RichMasked : public CExtEditMasked
{
public:
    RichMasked() : CExtEditMasked("####") {}
    int m_nPastes = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PASTE)
            ++m_nPastes;
        return CExtEditMasked::WindowProc(message, wParam, lParam);
    }
};

TEST_F(MaskedTest, RichEditModeProtectsItsTextSetsItsColoursAndNormalisesPastes)
{
    const COLORREF GREEN = RGB(0, 200, 0), RULE = RGB(200, 0, 0);
    RichMasked rich;
    rich.SetFlagBit1(false);
    rich.GetRules()[0].m_clr = RULE;
    rich.SetRichBkColors(GREEN, COLORREF(-1), COLORREF(-1));
    ASSERT_TRUE(rich.SubclassDlgItem(IDC_ED_RICH, &dlg));
    HWND hRich = rich.GetSafeHwnd();
    EXPECT_TRUE(rich.IsRichMode());
    // EM_SETBKGNDCOLOR answers the colour set before.
    EXPECT_EQ(GREEN, static_cast<COLORREF>(::SendMessageA(hRich, EM_SETBKGNDCOLOR, 0, GREEN)));
    rich.SetWindowText("12");
    EXPECT_EQ("12", std::string(rich.GetEditText()));
    CHARFORMATA cf = {};
    cf.cbSize = sizeof(cf);
    ::SendMessageA(hRich, EM_SETSEL, 0, 1);
    ::SendMessageA(hRich, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    EXPECT_NE(0u, cf.dwEffects & CFE_PROTECTED);
    EXPECT_EQ(RULE, cf.crTextColor) << "the digit rule's colour";
    // Ctrl+V goes through the edit's paste, which normalises what the control pasted.
    ::SendMessageA(hRich, EM_SETSEL, 2, 2);
    Focus(hRich);
    SetClipboardText("3x");
    Chord(VK_CONTROL, 'V');
    EXPECT_EQ(1, rich.m_nPastes);
    EXPECT_EQ("123", std::string(rich.GetEditText()));
    // Typed characters pass the mask.
    ::SendMessageA(hRich, EM_SETSEL, 3, 3);
    Type({'A', '4'});
    EXPECT_EQ("1234", std::string(rich.GetEditText()));
    Focus(hEdit);
    rich.UnsubclassWindow();
}

} // namespace
