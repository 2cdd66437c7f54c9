// The tree control's input in real windows under Xvfb: label and value editors, click to
// edit, the first key without a caret, Page Down, hot tracking with the content-expand
// pop-up, and items deleted while the control remembers them.
#include "TreeTestSupport.h"

#include <algorithm>

using namespace treetest;

namespace {

const std::vector<std::pair<std::string, std::string>> s_treeInputItems = {
    {"Eins", ""}, {"Zwei", ""}, {"Zwei.1", "Zwei"}, {"Drei", ""}};

HWND TreeInputEditor(CExtTreeCtrl& tree)
{
    return reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL));
}

// Types a text into the focused window, key by key.
bool TreeInputType(InputLog& log, const char* p)
{
    for (; *p != '\0'; ++p)
        if (!TypeKey(log, static_cast<WORD>(::VkKeyScanA(*p) & 0xFF)))
            return false;
    return true;
}

} // namespace

// The parent's answers to the label-edit questions decide whether an editor opens and
// whether the label takes the typed text.
TEST(TreeEditors, LabelEditFollowsTheParentsAnswers)
{
    const struct
    {
        LRESULT lBegin, lEnd;
        bool bEditor;
        const char* pLabel;
    } cases[] = {
        {1, 0, false, "Zwei"},
        {0, 0, true, "Zwei"},
        {0, 1, true, "zweix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lBegin * 10 + c.lEnd);
        TreeFixture f(TVS_EDITLABELS, s_treeInputItems);
        f.host.lBeginLabelEditAnswer = c.lBegin;
        f.host.lEndLabelEditAnswer = c.lEnd;
        HWND hEdit = reinterpret_cast<HWND>(f.tree.SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(f["Zwei"])));
        EXPECT_EQ(f.host.Count(TVN_BEGINLABELEDITA), 1);
        ASSERT_EQ(hEdit != nullptr, c.bEditor);
        if (hEdit == nullptr) {
            EXPECT_EQ(TreeInputEditor(f.tree), nullptr);
            continue;
        }
        EXPECT_EQ(TreeInputEditor(f.tree), hEdit);
        EXPECT_EQ(::GetFocus(), hEdit);
        ASSERT_TRUE(TreeInputType(f.log, "zweix"));
        ASSERT_TRUE(TypeKey(f.log, VK_RETURN));
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hEdit); }));
        EXPECT_EQ(f.host.Count(TVN_ENDLABELEDITA), 1);
        EXPECT_EQ(f.host.endLabelTexts, (std::vector<std::string>{"zweix"}));
        EXPECT_STREQ(f.tree.GetItemText(f["Zwei"]), c.pLabel);
        EXPECT_EQ(TreeInputEditor(f.tree), nullptr);
    }
}

// A second single click on the caret's label opens the editor once the double-click time has
// passed; a double click toggles the expansion instead.
TEST(TreeEditors, SecondClickEditsDoubleClickExpands)
{
    TreeFixture f(TVS_EDITLABELS | TVS_HASBUTTONS | TVS_DISABLEDRAGDROP, s_treeInputItems);
    Mouse mouse(f.log);
    const POINT ptLabel = f.Center("Zwei", CExtTreeCtrl::PartLabel);
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptLabel));
    ASSERT_EQ(f.tree.GetSelectedItem(), f["Zwei"]);
    EXPECT_EQ(TreeInputEditor(f.tree), nullptr) << "the first click only selects";
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptLabel));
    ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; }));
    EXPECT_EQ(f.host.Count(TVN_BEGINLABELEDITA), 1);
    f.tree.SendMessage(WM_CANCELMODE);
    ASSERT_EQ(TreeInputEditor(f.tree), nullptr);

    // A real double click: a double-click area for it (the fixture puts the old one back).
    ::SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 4, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, 4, nullptr, 0);
    // The caret elsewhere first, so that the pair's first click is a plain one.
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, f.Center("Eins", CExtTreeCtrl::PartLabel)));
    ASSERT_EQ(f.tree.GetSelectedItem(), f["Eins"]);
    const size_t nMark = f.log.Mark();
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptLabel));
    ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, ptLabel));
    ASSERT_TRUE(mouse.Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK));
    ASSERT_TRUE(mouse.LeftUp());
    ASSERT_TRUE(f.log.SeenSince(nMark, WM_LBUTTONDBLCLK, f.tree.m_hWnd));
    ASSERT_TRUE(Pump([&] { return f.tree.GetItemExpandState(f["Zwei"]) != 0; }));
    // A timer of the host that ends later than the editor's would: no editor by then.
    bool bWaited = false;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, ::GetDoubleClickTime() + 100, nullptr);
    Pump([&] {
        MSG msg;
        if (::PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.hwnd == nullptr && msg.wParam == nTimer)
            bWaited = true;
        return bWaited;
    });
    ::KillTimer(nullptr, nTimer);
    EXPECT_TRUE(bWaited);
    EXPECT_EQ(TreeInputEditor(f.tree), nullptr);
    EXPECT_EQ(f.host.Count(TVN_BEGINLABELEDITA), 1);
}

// A click on the value part opens exactly one editor, also when clicked again; Enter in a
// value combo stores the chosen text once although the combo loses the focus afterwards.
TEST(TreeEditors, ValueComboOpensOnceAndEnterStoresOnce)
{
    TreeFixture f(TVS_DISABLEDRAGDROP, s_treeInputItems);
    CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Eins"]);
    info.m_eValueKind = CExtTreeCtrl::ValueDropDownList;
    info.m_nValueWidth = 100;
    info.m_nDropDownHeight = 120;
    info.m_strValueText = "rot";
    for (const char* p : {"blau", "gelb", "rot"})
        info.m_arrComboItems.push_back(new CExtTreeCtrl::COMBOBOXITEMDATA_t(p, 0));
    Mouse mouse(f.log);
    const POINT ptValue = f.Center("Eins", CExtTreeCtrl::PartValue);
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptValue));
    ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; }));
    HWND hCombo = TreeInputEditor(f.tree);
    EXPECT_EQ(f.tree.nEditorsCreated, 1);
    char szClass[32] = {};
    ::GetClassNameA(hCombo, szClass, sizeof(szClass));
    EXPECT_STREQ(szClass, "ComboBox");
    EXPECT_EQ(::SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 2) << "the entry equal to the value text";
    // The second click lands on the open combo: still the one editor.
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptValue));
    EXPECT_EQ(f.tree.nEditorsCreated, 1);
    EXPECT_EQ(TreeInputEditor(f.tree), hCombo);
    ::SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);

    ::SetFocus(hCombo);
    ::SendMessageA(hCombo, CB_SETCURSEL, 1, 0);
    ASSERT_TRUE(TypeKey(f.log, VK_RETURN));
    ASSERT_TRUE(Pump([&] { return !::IsWindow(hCombo); }));
    Pending();
    EXPECT_EQ(f.tree.nCompletions, 1);
    EXPECT_STREQ(f.tree.TreeItemInfoGet(f["Eins"]).m_strValueText, "gelb");
    EXPECT_STREQ(f.tree.GetItemText(f["Eins"]), "Eins") << "a value editor leaves the label";
}

// Without a caret, the first key only places it on the first child of the first root.
TEST(TreeKeys, FirstKeyWithoutACaretOnlyPlacesIt)
{
    const struct
    {
        std::vector<std::pair<std::string, std::string>> items;
        const char* pCaret;
    } cases[] = {
        {{{"Wurzel", ""}, {"Kind", "Wurzel"}, {"Zweite", ""}}, "Kind"},
        {{{"Wurzel", ""}, {"Zweite", ""}, {"Kind", "Zweite"}}, "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pCaret);
        TreeFixture f(0, c.items);
        ::SetFocus(f.tree.m_hWnd);
        f.tree.Select(nullptr, TVGN_CARET);
        ASSERT_EQ(f.tree.GetSelectedItem(), nullptr);
        ASSERT_TRUE(TypeKey(f.log, VK_DOWN));
        EXPECT_EQ(f.NameOf(f.tree.GetSelectedItem()), c.pCaret);
        std::vector<std::string> expected;
        if (std::string(c.pCaret) != "<none>")
            expected.push_back(c.pCaret);
        EXPECT_EQ(f.Selected(), expected) << "selected alone, nothing moved further";
    }
}

TEST(TreeKeys, PageDownStopsAtTheLastItemAndSkipsDisabledOnes)
{
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < 40; ++i)
        items.push_back({"Zeile " + std::to_string(i), ""});
    TreeFixture f(0, items, {10, 10, 300, 130});
    f.tree.FocusItem(f["Zeile 0"], true, true, false);
    ::SetFocus(f.tree.m_hWnd);
    HTREEITEM hLast = f["Zeile 39"];
    for (int i = 0; i < 8 && f.tree.GetSelectedItem() != hLast; ++i)
        ASSERT_TRUE(TypeKey(f.log, VK_NEXT));
    EXPECT_EQ(f.tree.GetSelectedItem(), hLast);
    ASSERT_TRUE(TypeKey(f.log, VK_NEXT));
    EXPECT_EQ(f.tree.GetSelectedItem(), hLast);
    EXPECT_EQ(f.Selected(), (std::vector<std::string>{"Zeile 39"}));
    // All items after the caret disabled: it stays.
    f.tree.FocusItem(f["Zeile 30"], true, true, false);
    for (int i = 31; i < 40; ++i)
        f.tree.TreeItemInfoGet(f["Zeile " + std::to_string(i)]).Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, true);
    ASSERT_TRUE(TypeKey(f.log, VK_NEXT));
    EXPECT_EQ(f.tree.GetSelectedItem(), f["Zeile 30"]);
}

// With TVS_INFOTIP a label cut off by the client area shows the content-expand pop-up while
// hovered; moving off it hides the pop-up.
TEST(TreeHover, ClippedLabelShowsTheContentExpandPopupWhileHovered)
{
    const std::string strLong = "Ein sehr langer Eintrag, der weit ueber den Rand des Baumes hinausreicht";
    TreeFixture f(TVS_INFOTIP | TVS_TRACKSELECT, {{"Kurz", ""}, {strLong, ""}}, {10, 10, 210, 160});
    Mouse mouse(f.log);
    const RECT rcShort = f.Part("Kurz", CExtTreeCtrl::PartLabel);
    ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, POINT{(rcShort.left + rcShort.right) / 2, (rcShort.top + rcShort.bottom) / 2}));
    ASSERT_TRUE(Pump([&] { return f.tree.GetHotItem() == f["Kurz"]; }));
    EXPECT_FALSE(f.tree.GetContentExpandWnd().IsActivated()) << "a label that fits shows no pop-up";
    const RECT rcLong = f.Part(strLong, CExtTreeCtrl::PartLabel);
    ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, POINT{rcLong.left + 20, (rcLong.top + rcLong.bottom) / 2}));
    ASSERT_TRUE(Pump([&] { return f.tree.GetContentExpandWnd().IsActivated(); }));
    // The pop-up sits over the label, as wide as the whole label.
    RECT rcPopup;
    ::GetWindowRect(f.tree.GetContentExpandWnd().GetSafeHwnd(), &rcPopup);
    POINT ptLabel = {rcLong.left, rcLong.top};
    ::ClientToScreen(f.tree.m_hWnd, &ptLabel);
    EXPECT_LE(rcPopup.left, ptLabel.x);
    EXPECT_GE(rcPopup.right - rcPopup.left, rcLong.right - rcLong.left);
    // Off the tree: hidden, no item hot.
    ASSERT_TRUE(mouse.MoveTo(POINT{700, 700}));
    ASSERT_TRUE(Pump([&] { return !f.tree.GetContentExpandWnd().IsActivated(); }));
    EXPECT_EQ(f.tree.GetHotItem(), nullptr);
}

// An item deleted while the control remembers it as hot, pressed, edit candidate or anchor is
// forgotten everywhere: the next item, which may get the same handle, starts clean.
TEST(TreeHover, DeletedItemIsForgottenAsHotPressedAndEditCandidate)
{
    TreeFixture f(TVS_TRACKSELECT | TVS_DISABLEDRAGDROP, s_treeInputItems);
    f.tree.TreeModifyStyle(CExtTreeCtrl::TreeMultipleSelection);
    Mouse mouse(f.log);
    HTREEITEM hDrei = f["Drei"];
    // Pressed and edit candidate: a press without its release.
    const POINT pt = f.Center("Drei", CExtTreeCtrl::PartLabel);
    ::PostMessageA(f.tree.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    Pending();
    ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, pt));
    ASSERT_TRUE(Pump([&] { return f.tree.GetHotItem() == hDrei; }));
    ASSERT_EQ(CExtTreeCtrl::GetPressedItem(), hDrei);
    ASSERT_EQ(CExtTreeCtrl::GetEditCandidate(), hDrei);
    ASSERT_EQ(f.tree.GetSelectionAnchor(), hDrei);
    f.tree.DeleteItem(hDrei);
    EXPECT_EQ(f.tree.GetHotItem(), nullptr);
    EXPECT_EQ(CExtTreeCtrl::GetPressedItem(), nullptr);
    EXPECT_EQ(CExtTreeCtrl::GetEditCandidate(), nullptr);
    EXPECT_EQ(f.tree.GetSelectionAnchor(), nullptr);
    EXPECT_NE(::GetCapture(), f.tree.m_hWnd) << "no capture for an item that is gone";
    HTREEITEM hNew = f.tree.InsertItem("Vier");
    EXPECT_NE(f.tree.GetHotItem(), hNew);
    EXPECT_NE(CExtTreeCtrl::GetPressedItem(), hNew);
}
