// Key tips of menus: in key-tip mode the level that takes the keyboard labels its items with
// their key sequences (centred at the item's text start on its bottom edge, the drop-down
// part's at the far end), half transparent for disabled items; typing narrows the labels and
// a complete sequence chooses the item or opens its sub-menu, which then shows its own. The
// key-tip value itself: its codes, words and archive form.
#include "menutest_util.h"

#include <CExtCustomizeCmdTreeNode.h>
#include <CExtPopupMenuTipWnd.h>

#include <framework/archive.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace menutest;

namespace {

class MenuKeyTips : public FrameMenuTest<ReceiverFrame>
{
protected:
    // 100 "O", 101 "S1", 102 "S2", 103 disabled "D", a sub-menu "U" (with 104 "X") whose
    // drop-down part has "V" too.
    CExtPopupMenuWnd* Open()
    {
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 4);
        const char* tips[] = {"O", "s1", "S2", "D"};
        for (int i = 0; i < 4; ++i)
            p->ItemGetInfo(i).m_sKeyTip = tips[i];
        p->ItemGetInfo(3).m_bEnabled = false;
        auto* pSub = new CExtPopupMenuWnd;
        pSub->ItemInsertSpecial(104, -1, "Innen", nullptr);
        pSub->ItemGetInfo(0).m_sKeyTip = "X";
        EXPECT_TRUE(p->ItemInsertPopup(pSub, -1, "Unter"));
        p->ItemGetInfo(4).m_sKeyTip = "U";
        p->ItemGetInfo(4).m_sKeyTipDropDown = "V";
        EXPECT_TRUE(p->TrackPopupMenu(0x10000000, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished()
                                           && !p->GetKeyTipsShown().empty(); }));
        return p;
    }
    static std::set<std::string> Labels(const CExtPopupMenuWnd* p)
    {
        std::set<std::string> s;
        for (const auto& k : p->GetKeyTipsShown()) {
            EXPECT_TRUE(::IsWindowVisible(k.pWnd->GetSafeHwnd()));
            s.insert(static_cast<LPCTSTR>(p->ItemGetInfo(k.nItem).GetKeyTipText(k.nPart)));
        }
        return s;
    }
};

} // namespace

TEST_F(MenuKeyTips, LabelsSitAtTheirItemsAndFadeForDisabledOnes)
{
    CExtPopupMenuWnd* p = Open();
    EXPECT_EQ((std::set<std::string>{"O", "S1", "S2", "D", "U", "V"}), Labels(p));
    for (const auto& k : p->GetKeyTipsShown()) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = p->ItemGetInfo(k.nItem);
        RECT rcItem;
        ASSERT_TRUE(p->GetItemRect(k.nItem, rcItem, true));
        POINT anchor = k.nPart == 0 ? POINT{rcItem.left + item.m_nIconAreaWidth, rcItem.bottom}
                                    : POINT{rcItem.right, rcItem.bottom};
        ::ClientToScreen(p->GetSafeHwnd(), &anchor);
        RECT rcTip;
        ::GetWindowRect(k.pWnd->GetSafeHwnd(), &rcTip);
        EXPECT_LE(std::abs((rcTip.left + rcTip.right) / 2 - anchor.x), 1) << k.nItem << "/" << k.nPart;
        EXPECT_LE(std::abs((rcTip.top + rcTip.bottom) / 2 - anchor.y), 1) << k.nItem << "/" << k.nPart;
        // Owned by the menu, never active.
        EXPECT_EQ(p->GetSafeHwnd(), ::GetWindow(k.pWnd->GetSafeHwnd(), GW_OWNER));
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(k.pWnd->GetSafeHwnd(), nullptr, &nAlpha, &dwFlags));
        EXPECT_EQ(k.nItem == 3 ? 128 : 255, nAlpha) << k.nItem;
    }
    // Closing the menu takes the labels with it.
    std::vector<HWND> windows;
    for (const auto& k : p->GetKeyTipsShown())
        windows.push_back(k.pWnd->GetSafeHwnd());
    CExtPopupMenuSite::CloseActiveMenu();
    Pump();
    for (HWND h : windows)
        EXPECT_FALSE(::IsWindow(h));
}

TEST_F(MenuKeyTips, TypingNarrowsTheLabelsAndACompleteSequenceChoosesTheItem)
{
    CExtPopupMenuWnd* p = Open();
    // 'S' keeps S1 and S2; a key no label continues is not taken.
    int nIndex = -2;
    EXPECT_TRUE(p->ProcessKeyTipChar('S', &nIndex));
    EXPECT_EQ(1, nIndex);
    EXPECT_STREQ("S", p->GetKeyTipsTyped());
    EXPECT_EQ((std::set<std::string>{"S1", "S2"}), Labels(p));
    EXPECT_FALSE(p->ProcessKeyTipChar('9', &nIndex));
    EXPECT_EQ(-1, nIndex);
    EXPECT_EQ((std::set<std::string>{"S1", "S2"}), Labels(p));
    // '2' completes S2: its command reaches the receiver once the menu is gone.
    ::SendMessageA(p->GetSafeHwnd(), WM_KEYDOWN, '2', 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    ASSERT_EQ(1u, m_frame.m_commands.size());
    EXPECT_EQ(102u, m_frame.m_commands[0].nID);
    EXPECT_TRUE(m_frame.m_commands[0].bMenusGone);
}

TEST_F(MenuKeyTips, ASubMenuOpensOnItsKeyTipAndShowsItsOwn)
{
    CExtPopupMenuWnd* p = Open();
    // The drop-down part's tip opens the sub-menu.
    CExtPopupMenuWnd* pSub = p->ItemGetInfo(4).m_pPopup;
    ASSERT_NE(nullptr, pSub);
    ::SendMessageA(p->GetSafeHwnd(), WM_KEYDOWN, 'V', 0);
    ASSERT_TRUE(PumpUntil([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished(); }));
    ASSERT_TRUE(PumpUntil([&] { return !pSub->GetKeyTipsShown().empty(); }));
    // The parent's labels gave way; the sub-menu's show.
    EXPECT_TRUE(p->GetKeyTipsShown().empty());
    EXPECT_EQ((std::set<std::string>{"X"}), Labels(pSub));
    ::SendMessageA(pSub->GetSafeHwnd(), WM_KEYDOWN, 'X', 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_commands.empty(); }));
    EXPECT_EQ(104u, m_frame.m_commands[0].nID);
}

TEST_F(MenuKeyTips, AnItemBuiltFromANodeTakesTheNodesKeyTip)
{
    CExtCustomizeCmdTreeNode node(100, 100);
    node.CmdKeyTipSet(new CExtCustomizeCmdKeyTip, false);
    node.CmdKeyTipGet()->SetFromText("ab");
    CExtPopupMenuWnd::MENUITEMDATA item;
    item.m_nCmdID = 100;
    item.m_sKeyTip = "Z";
    EXPECT_STREQ("Z", item.GetKeyTipText(0));
    item.m_pCmdNode = &node;
    EXPECT_STREQ("AB", item.GetKeyTipText(0));
    node.CmdKeyTipGet()->KeyCodeRemoveAll();
    EXPECT_STREQ("Z", item.GetKeyTipText(0));
    // Separators have none; without key-tip mode nothing shows.
    CExtPopupMenuWnd::MENUITEMDATA sep;
    sep.m_sKeyTip = "Q";
    EXPECT_STREQ("", sep.GetKeyTipText(0));
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
    p->ItemGetInfo(0).m_sKeyTip = "A";
    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    EXPECT_FALSE(p->IsKeyTipMode());
    EXPECT_TRUE(p->GetKeyTipsShown().empty());
    EXPECT_FALSE(p->ProcessKeyTipChar('A'));
}

// ---- the key-tip value: its codes, its words and its archive form -------------------------

namespace {

// A tip with the codes (and, as every tip starts, both words 0).
struct Tip : CExtCustomizeCmdKeyTip
{
    Tip(std::initializer_list<UINT> codes)
    {
        for (UINT n : codes)
            KeyCodeAppend(n);
    }
};

std::vector<UINT> CodesOf(const CExtCustomizeCmdKeyTip& tip)
{
    std::vector<UINT> codes;
    for (int i = 0; i < tip.KeyCodeGetCount(); ++i)
        codes.push_back(tip.KeyCodeGetAt(i));
    return codes;
}

// The bytes of the tip's archive form.
std::vector<BYTE> Stored(CExtCustomizeCmdKeyTip& tip)
{
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store, 4096);
        tip.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

} // namespace

TEST(KeyTipValue, CodesFromTextAndTheirText)
{
    CExtCustomizeCmdKeyTip tip;
    EXPECT_TRUE(tip.IsEmpty());
    tip.KeyCodeSetFromText("Fa");
    EXPECT_EQ((std::vector<UINT>{'F', 'a'}), CodesOf(tip));
    CString s = "alt";
    EXPECT_STREQ("a", tip.GetTextString(s, 1));
    EXPECT_STREQ("Fa", tip.GetTextString(s));
    EXPECT_STREQ("", tip.GetTextString(s, 5));
    // A character above 127 is a signed byte widened; its text gives the byte back.
    tip.KeyCodeSetFromText("\xE4");
    EXPECT_EQ((std::vector<UINT>{0xFFFFFFE4u}), CodesOf(tip));
    EXPECT_STREQ("\xE4", tip.GetTextString(s));
    tip.KeyCodeSetFromText(nullptr);
    EXPECT_TRUE(tip.IsEmpty());
    EXPECT_EQ(0u, tip.KeyCodeGetAt(0));
    EXPECT_EQ(0u, tip.KeyCodeGetAt(-1));
}

TEST(KeyTipValue, InsertSetAndRemoveAtTheirBounds)
{
    struct Row { const char* what; std::function<int(CExtCustomizeCmdKeyTip&)> op; int nResult; std::vector<UINT> codes; };
    const Row rows[] = {
        {"insert past the end appends", [](CExtCustomizeCmdKeyTip& t) { t.KeyCodeInsertAt(5, 'Z'); return 0; }, 0,
         {'A', 'B', 'C', 'Z'}},
        {"insert at 0 prepends", [](CExtCustomizeCmdKeyTip& t) { t.KeyCodeInsertAt(0, 'Z'); return 0; }, 0,
         {'Z', 'A', 'B', 'C'}},
        {"insert at -1 appends", [](CExtCustomizeCmdKeyTip& t) { t.KeyCodeInsertAt(-1, 'Z'); return 0; }, 0,
         {'A', 'B', 'C', 'Z'}},
        {"set inside", [](CExtCustomizeCmdKeyTip& t) { t.KeyCodeSetAt(1, 'Z'); return 0; }, 0, {'A', 'Z', 'C'}},
        {"set outside is ignored", [](CExtCustomizeCmdKeyTip& t) { t.KeyCodeSetAt(3, 'Z'); return 0; }, 0,
         {'A', 'B', 'C'}},
        {"remove clipped at the end", [](CExtCustomizeCmdKeyTip& t) { return t.KeyCodeRemoveAt(1, 10); }, 2, {'A'}},
        {"remove from outside", [](CExtCustomizeCmdKeyTip& t) { return t.KeyCodeRemoveAt(3, 1); }, 0,
         {'A', 'B', 'C'}},
        {"remove nothing", [](CExtCustomizeCmdKeyTip& t) { return t.KeyCodeRemoveAt(0, 0); }, 0, {'A', 'B', 'C'}},
        {"remove all", [](CExtCustomizeCmdKeyTip& t) { return t.KeyCodeRemoveAll(); }, 3, {}},
        {"empty keeps the words", [](CExtCustomizeCmdKeyTip& t) { t.Empty(); return static_cast<int>(t.GetFlags()); },
         0x30, {}},
    };
    for (const Row& r : rows) {
        Tip tip({'A', 'B', 'C'});
        tip.ModifyFlags(0x30);
        EXPECT_EQ(r.nResult, r.op(tip)) << r.what;
        EXPECT_EQ(r.codes, CodesOf(tip)) << r.what;
    }
}

TEST(KeyTipValue, StartsWithEqualityAndTheWords)
{
    const Tip abc({'A', 'B', 'C'});
    struct Row { std::vector<UINT> other; int nLength; bool bResult; };
    const Row rows[] = {
        {{}, -1, true}, {{'A'}, 2, false}, {{'A', 'B'}, -1, true}, {{'A', 'C'}, -1, false}, {{'A', 'C'}, 1, true},
        {{'A', 'B', 'C', 'D'}, -1, false}, {{'A', 'B', 'C', 'D'}, 3, true}, {{'B'}, 0, true},
    };
    for (const Row& r : rows) {
        CExtCustomizeCmdKeyTip other;
        for (UINT n : r.other)
            other.KeyCodeAppend(n);
        EXPECT_EQ(r.bResult, abc.KeyCodeStartsWith(other, r.nLength)) << r.other.size() << " / " << r.nLength;
    }
    // Equal codes make equal tips whatever their words.
    Tip same({'A', 'B', 'C'});
    EXPECT_EQ(0u, same.ModifyFlags(0x5));
    EXPECT_EQ(0x5u, same.ModifyFlags(0x2, 0x1));
    EXPECT_EQ(0x6u, same.GetFlags());
    EXPECT_EQ(0u, same.ModifyFlags2(0x80));
    EXPECT_TRUE(abc.IsEqual(same));
    EXPECT_FALSE(abc.IsEqual(Tip({'A', 'B'})));
    // Assignment takes the words too.
    CExtCustomizeCmdKeyTip copy;
    copy = same;
    EXPECT_EQ(0x6u, copy.GetFlags());
    EXPECT_EQ(0x80u, copy.GetFlags2());
    EXPECT_EQ(CodesOf(same), CodesOf(copy));
}

TEST(KeyTipValue, TheArchiveFormAndTheCopyThroughIt)
{
    Tip tip({'A', 0xFFFFFFE4u});
    tip.ModifyFlags(0x11);
    tip.ModifyFlags2(0x22);
    const std::vector<BYTE> expected = {
        0x11, 0, 0, 0,   0x22, 0, 0, 0,   2, 0,   0x41, 0, 0, 0,   0xE4, 0xFF, 0xFF, 0xFF,
    };
    EXPECT_EQ(expected, Stored(tip));
    CExtCustomizeCmdKeyTip* pCopy = tip.CreateCopy();
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(RUNTIME_CLASS(CExtCustomizeCmdKeyTip), pCopy->GetRuntimeClass());
    EXPECT_EQ(CodesOf(tip), CodesOf(*pCopy));
    EXPECT_EQ(0x11u, pCopy->GetFlags());
    EXPECT_EQ(0x22u, pCopy->GetFlags2());
    delete pCopy;
    // An archive that ends inside the codes raises the framework's archive exception.
    std::vector<BYTE> cut(expected.begin(), expected.end() - 2);
    CMemFile file(cut.data(), static_cast<UINT>(cut.size()));
    CArchive ar(&file, CArchive::load, 4096);
    CExtCustomizeCmdKeyTip loaded;
    bool bThrown = false;
    try {
        loaded.Serialize(ar);
    } catch (CArchiveException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}
