// The hot-key edit: key presses with their modifiers become the accelerator, shown with the
// key names of the current keyboard layout; clear keys, default modifiers, Tab, ignored keys
// and a derived class that refuses changes.
#include "EditsTestSupport.h"

#include <CExtEditHotKeyBase.h>

using namespace edittest;

namespace {

// The layout's own name of a key, as the system gives it.
std::string LayoutKeyName(UINT vk)
{
    const UINT nScan = ::MapVirtualKeyA(vk, 0);
    LONG lParam = static_cast<LONG>(nScan << 16) | 1;
    if (vk >= VK_PRIOR && vk <= VK_HELP)
        lParam |= (1 << 24) | (1 << 25);
    char sz[256] = "";
    ::GetKeyNameTextA(lParam, sz, sizeof(sz));
    return sz;
}

bool SameNoCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// The test's hot-key edit: leaves the input-sync marker key alone, can refuse changes and
// counts the hooks.
class ProbeHotKey : public CExtEditHotKeyBase
{
public:
    bool m_bRefuse = false;
    int m_nChanged = 0, m_nDefined = 0;
    bool IsIgnoredKey(WORD vk) const override
    {
        return vk == VK_F24 || CExtEditHotKeyBase::IsIgnoredKey(vk);
    }
    bool OnAccelChanging(const ACCEL&, const ACCEL&) override { return !m_bRefuse; }
    void OnAccelChanged() override { ++m_nChanged; }
    void OnAccelDefined() override { ++m_nDefined; }
};

class HotKeyTest : public EditsFixture
{
protected:
    void SetUp() override
    {
        EditsFixture::SetUp();
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_ED_SECOND, &dlg));
        hEdit = edit.GetSafeHwnd();
        Focus(hEdit);
    }
    std::string Text() const { return TextOf(hEdit); }

    ProbeHotKey edit;
    HWND hEdit = nullptr;
};

TEST_F(HotKeyTest, ModifierAloneShowsItsLayoutNameAndAPlus)
{
    SendKey(VK_CONTROL, false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    const std::string strCtrl = LayoutKeyName(VK_CONTROL);
    ASSERT_FALSE(strCtrl.empty());
    const std::string text = Text();
    ASSERT_EQ(strCtrl.size() + 1, text.size()) << text;
    EXPECT_TRUE(SameNoCase(strCtrl + "+", text)) << text;
    EXPECT_EQ('+', text.back());
    EXPECT_FALSE(edit.IsAccelDefined()) << "a modifier without key";
    EXPECT_EQ(FCONTROL, edit.GetAccelVirt());
    // F5 while Ctrl is held: the Ctrl name, "+" and the name of F5.
    SendKey(VK_F5, false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    SendKey(VK_F5, true);
    SendKey(VK_CONTROL, true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_TRUE(SameNoCase(strCtrl + "+" + LayoutKeyName(VK_F5), Text())) << Text();
    EXPECT_EQ(FVIRTKEY | FCONTROL, edit.GetAccelVirt());
    EXPECT_EQ(VK_F5, edit.GetAccelKey());
    EXPECT_EQ(1, edit.m_nDefined);
}

TEST_F(HotKeyTest, CtrlACapturesTheVirtualKeyWithControl)
{
    Chord(VK_CONTROL, 'A');
    EXPECT_EQ(FVIRTKEY | FCONTROL, edit.GetAccelVirt());
    EXPECT_EQ(0x41, edit.GetAccelKey());
    EXPECT_TRUE(edit.IsAccelDefined());
    // Words of a key name start upper-case: Page Up.
    edit.SetAccel(ACCEL{FVIRTKEY, VK_PRIOR, 0});
    const std::string strPrior = LayoutKeyName(VK_PRIOR);
    EXPECT_TRUE(SameNoCase(strPrior, Text())) << Text();
    ASSERT_FALSE(Text().empty());
    EXPECT_TRUE(::IsCharUpperA(Text()[0]));
}

TEST_F(HotKeyTest, ClearKeysClearWithoutModifiersAndAreCapturedWithThem)
{
    for (WORD vk : {VK_BACK, VK_ESCAPE, VK_DELETE}) {
        edit.SetAccel(ACCEL{FVIRTKEY, VK_F3, 0});
        ASSERT_FALSE(Text().empty());
        Type({vk});
        EXPECT_TRUE(edit.IsAccelEmpty()) << vk;
        EXPECT_EQ("", Text()) << vk;
        Chord(VK_CONTROL, vk);
        EXPECT_EQ(FVIRTKEY | FCONTROL, edit.GetAccelVirt()) << vk;
        EXPECT_EQ(vk, edit.GetAccelKey()) << vk;
    }
}

TEST_F(HotKeyTest, DefaultModifiersJoinOnlyTheirKeys)
{
    edit.SetDefaultModifiers(FCONTROL | 0x80);
    EXPECT_EQ(FCONTROL, edit.GetDefaultModifiers());
    Type({'A'});
    EXPECT_EQ(FVIRTKEY | FCONTROL, edit.GetAccelVirt());
    EXPECT_EQ('A', edit.GetAccelKey());
    Type({VK_F2});
    EXPECT_EQ(FVIRTKEY, edit.GetAccelVirt());
    EXPECT_EQ(VK_F2, edit.GetAccelKey());
}

TEST_F(HotKeyTest, TabMovesTheFocusCtrlTabDoesNothing)
{
    Type({VK_TAB});
    EXPECT_EQ(Item(IDC_ED_THIRD), ::GetFocus());
    Focus(hEdit);
    Chord(VK_SHIFT, VK_TAB);
    EXPECT_EQ(Item(IDC_ED_FIRST), ::GetFocus());
    Focus(hEdit);
    Chord(VK_CONTROL, VK_TAB);
    EXPECT_EQ(hEdit, ::GetFocus());
    EXPECT_TRUE(edit.IsAccelEmpty() || edit.GetAccelKey() != VK_TAB);
    // Captured, Tab is a key like any other.
    edit.SetTabCaptured(true);
    Type({VK_TAB});
    EXPECT_EQ(hEdit, ::GetFocus());
    EXPECT_EQ(VK_TAB, edit.GetAccelKey());
}

TEST_F(HotKeyTest, IgnoredKeysAndRefusedChangesLeaveTheAccelerator)
{
    edit.SetAccel(ACCEL{FVIRTKEY | FSHIFT, 'Q', 0});
    const std::string before = Text();
    Type({VK_PAUSE, VK_NUMLOCK});
    Type({VK_NUMLOCK});
    EXPECT_EQ(before, Text());
    EXPECT_EQ('Q', edit.GetAccelKey());
    edit.m_bRefuse = true;
    Type({'W'});
    EXPECT_EQ(before, Text());
    EXPECT_EQ(FVIRTKEY | FSHIFT, edit.GetAccelVirt());
    EXPECT_EQ(0, edit.m_nChanged);
    edit.m_bRefuse = false;
    Type({'W'});
    EXPECT_EQ('W', edit.GetAccelKey());
    EXPECT_EQ(1, edit.m_nChanged);
    // Typing, pasting and the context menu do not reach the text.
    SetClipboardText("Text");
    edit.SendMessage(WM_PASTE);
    edit.SendMessage(WM_CHAR, 'x', 1);
    EXPECT_STREQ(FormatAccelText(*edit.GetAccel()), Text().c_str());
    edit.EmptyAccel();
    EXPECT_EQ("", Text());
}

TEST_F(HotKeyTest, RightClickFocusesWithoutAContextMenu)
{
    Focus(Item(IDC_ED_FIRST));
    EXPECT_EQ(0, edit.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)));
    EXPECT_EQ(hEdit, ::GetFocus());
    EXPECT_EQ(0, edit.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(5, 5)));
    Pump(dlg.m_hDlg);
    EXPECT_EQ(hEdit, ::GetFocus()) << "no menu took the focus";
}

TEST(HotKeyText, FormatPutsTheModifiersInTheirOrder)
{
    HKL hLayout = ::GetKeyboardLayout(0);
    const CString strCtrl = GetKeyDisplayName(hLayout, VK_CONTROL, "+", true);
    const CString strShift = GetKeyDisplayName(hLayout, VK_SHIFT, "+", true);
    const CString strAlt = GetKeyDisplayName(hLayout, VK_MENU, "+", true);
    const CString strKey = GetKeyDisplayName(hLayout, 'K', nullptr, true);
    EXPECT_STREQ(strCtrl + strShift + strAlt + strKey,
                 FormatAccelText(ACCEL{FVIRTKEY | FALT | FSHIFT | FCONTROL, 'K', 0}));
    // A key that is no virtual key is shown as its character.
    EXPECT_STREQ(strAlt + "k", FormatAccelText(ACCEL{FALT, 'k', 0}));
    EXPECT_STREQ("", FormatAccelText(ACCEL{0, 0, 0}));
    // Without the capitalise flag the layout's spelling stays.
    EXPECT_STREQ(LayoutKeyName(VK_PRIOR).c_str(), GetKeyDisplayName(hLayout, VK_PRIOR, nullptr, false));
}

} // namespace
