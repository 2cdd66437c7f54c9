// The overwrite edits: typed characters replace the selected one, digits stay grouped,
// values stay in their range, and the parent hears of a change only when the content
// changed through the user.
#include "EditReplace.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const UINT kEditId = 1800;

// The parent: counts the change notices that reach it through the message map.
class CChangeCounter : public CWnd
{
public:
    int changes = 0;
    afx_msg void OnEditChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChangeCounter, CWnd)
    ON_EN_CHANGE(kEditId, &CChangeCounter::OnEditChange)
END_MESSAGE_MAP()

// A key held (or not) in this thread's keyboard state for as long as the object lives.
class KeyState
{
public:
    KeyState(BYTE vk, bool down)
    {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[vk] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~KeyState() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

template <typename Edit>
class EditFixture
{
public:
    EditFixture()
    {
        EXPECT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 40),
                                    nullptr, 0));
        EXPECT_TRUE(edit.CreateEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 180, 20),
                                  &parent, kEditId));
    }
    ~EditFixture()
    {
        edit.DestroyWindow();
        parent.DestroyWindow();
    }
    std::string Text()
    {
        CString s;
        edit.GetWindowText(s);
        return std::string(s);
    }
    // The selection of the window text.
    std::pair<int, int> Sel()
    {
        int start = 0, end = 0;
        edit.GetSel(start, end);
        return {start, end};
    }
    void Focus() { edit.SendMessage(WM_SETFOCUS, 0, 0); }
    void Type(const char* keys)
    {
        for (const char* p = keys; *p; ++p)
            edit.SendMessage(WM_CHAR, static_cast<BYTE>(*p), 1);
    }
    void Key(UINT vk, bool shift = false)
    {
        KeyState state(VK_SHIFT, shift);
        edit.SendMessage(WM_KEYDOWN, vk, 1);
    }
    CChangeCounter parent;
    Edit edit;
};
} // namespace

TEST(OverwriteEdit, AHexWordIsEditedDigitByDigitWithOneNoticePerChange)
{
    EditFixture<CEditReplace> f;
    f.edit.SetMode(CEditReplace::kHex, false);
    f.edit.SetLimitText(4);
    f.edit.SetValue(0x48, false);
    EXPECT_EQ("00 48", f.Text());
    EXPECT_EQ(0, f.parent.changes);
    f.Focus();
    EXPECT_EQ(std::make_pair(0, 1), f.Sel());
    EXPECT_EQ(0, f.parent.changes);

    f.Type("1");
    EXPECT_EQ("10 48", f.Text());
    EXPECT_EQ(std::make_pair(1, 2), f.Sel());
    EXPECT_EQ(0x1048u, f.edit.GetValue());
    EXPECT_EQ(1, f.parent.changes);

    // The next digit jumps over the blank; characters outside the alphabet are dropped.
    f.Type("xF");
    EXPECT_EQ("1F 48", f.Text());
    EXPECT_EQ(std::make_pair(3, 4), f.Sel());
    EXPECT_EQ(2, f.parent.changes);

    // Delete makes the selected digit the pad character; the length never changes.
    f.Key(VK_DELETE);
    EXPECT_EQ("1F 08", f.Text());
    EXPECT_EQ(3, f.parent.changes);
    // Backspace does the same and selects the digit before.
    f.Key(VK_BACK);
    EXPECT_EQ("1F 08", f.Text());
    EXPECT_EQ(std::make_pair(1, 2), f.Sel());
    EXPECT_EQ(3, f.parent.changes);   // nothing changed, nothing told
    f.Key(VK_BACK);
    EXPECT_EQ("10 08", f.Text());
    EXPECT_EQ(std::make_pair(0, 1), f.Sel());
    EXPECT_EQ(4, f.parent.changes);
    // The last digit stays selected when typing goes past the end.
    f.Type("ABCDE");
    EXPECT_EQ("AB CE", f.Text());
    EXPECT_EQ(std::make_pair(4, 5), f.Sel());
}

TEST(OverwriteEdit, CursorKeysAndClicksMoveTheSelectionWithoutNotice)
{
    EditFixture<CEditReplace> f;
    f.edit.SetMode(CEditReplace::kHex, false);
    f.edit.SetLimitText(8);
    f.edit.SetValue(0x12345678, false);
    EXPECT_EQ("12 34 56 78", f.Text());
    f.Focus();
    // Key, Shift, the selection afterwards in the shown text.
    struct Step { UINT vk; bool shift; int start, end; } steps[] = {
        {VK_RIGHT, false, 1, 2},
        {VK_RIGHT, true, 1, 4},    // grows to the right over the blank
        {VK_RIGHT, true, 1, 5},
        {VK_LEFT, true, 1, 4},     // shrinks at the right end
        {VK_LEFT, true, 1, 2},
        {VK_LEFT, true, 0, 2},     // now grows to the left
        {VK_END, true, 1, 11},     // growing left: its last character up to the end
        {VK_HOME, true, 0, 1},     // growing right: the start up to the old first character
        {VK_END, false, 10, 11},
        {VK_LEFT, false, 9, 10},
        {VK_HOME, false, 0, 1},
        {VK_LEFT, false, 0, 1},
        {VK_UP, false, 0, 1},
    };
    for (const Step& s : steps)
    {
        f.Key(s.vk, s.shift);
        EXPECT_EQ(std::make_pair(s.start, s.end), f.Sel()) << "key " << s.vk << (s.shift ? " with Shift" : "");
    }
    EXPECT_EQ("12 34 56 78", f.Text());
    // The clipboard keys of the themed edit do not reach it: Ctrl+X cuts nothing.
    {
        KeyState control(VK_CONTROL, true);
        f.edit.SetSel(0, 5);
        f.edit.SendMessage(WM_KEYDOWN, 'X', 1);
        f.edit.SendMessage(WM_CHAR, 0x18, 1);
    }
    EXPECT_EQ("12 34 56 78", f.Text());
    // A click selects the character under it.
    f.edit.SetSel(4, 4);
    f.edit.SendMessage(WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(std::make_pair(4, 5), f.Sel());
    EXPECT_EQ(0, f.parent.changes);

    // Read-only: no key and no character changes anything.
    f.edit.SetReadOnly(TRUE);
    f.Key(VK_RIGHT);
    f.Key(VK_DELETE);
    f.Type("0");
    EXPECT_EQ(std::make_pair(4, 5), f.Sel());
    EXPECT_EQ("12 34 56 78", f.Text());
    EXPECT_EQ(0, f.parent.changes);
}

TEST(OverwriteEdit, ValuesOutsideTheRangeBecomeTheNearerLimit)
{
    // A decimal edit of variable width: the minimum is written at the length the text had.
    {
        EditFixture<CEditReplace> f;
        f.edit.SetMode(CEditReplace::kDecimal, true);
        f.edit.SetLimitText(6);
        f.edit.m_nMin = 1000;
        f.edit.SetValue(100000, false);
        EXPECT_EQ("100000", f.Text());
        f.Focus();
        f.Type("0");
        EXPECT_EQ("001000", f.Text());
        EXPECT_EQ(1000u, f.edit.GetValue());
        EXPECT_EQ(1, f.parent.changes);
    }
    // A signed edit of -20 to 20: an entered 25 becomes 20; negative values keep their sign.
    {
        EditFixture<CEditReplaceInt> f;
        f.edit.SetMode(CEditReplace::kDecimal, true);
        f.edit.SetLimitText(3);
        f.edit.m_nMin = -20;
        f.edit.m_nMax = 20;
        f.edit.SetValue(0, false);
        f.Focus();
        f.Type("25");
        EXPECT_EQ("20", f.Text());
        EXPECT_EQ(20, f.edit.GetValue());
        f.edit.SetValue(-7, false);
        EXPECT_EQ("-7", f.Text());
        EXPECT_EQ(-7, f.edit.GetValue());
        f.edit.SetValue(-100, false);
        EXPECT_EQ("-20", f.Text());
    }
    // Binary digits in groups of eight; hexadecimal above the maximum.
    {
        EditFixture<CEditReplace> f;
        f.edit.SetMode(CEditReplace::kBinary, false);
        f.edit.SetLimitText(12);
        f.edit.SetValue(0x5, false);
        EXPECT_EQ("0000 00000101", f.Text());
        EXPECT_EQ(5u, f.edit.GetValue());
        f.edit.SetMode(CEditReplace::kHex, false);
        f.edit.SetLimitText(4);
        f.edit.m_nMax = 0x3FF;
        f.edit.SetValue(0x5, false);
        EXPECT_EQ("00 05", f.Text());
        f.Focus();
        f.Type("F");
        EXPECT_EQ("03 FF", f.Text());
    }
}
