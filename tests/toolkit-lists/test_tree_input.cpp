// The tree control's input in real windows under Xvfb: label and value editors, click to
// edit, the first key without a caret, Page Down, hot tracking with the content-expand
// pop-up, and items deleted while the control remembers them.
#include "TreeTestSupport.h"

#include <thread>

#include "ScreenCapture.h"

#include <algorithm>
#include <cstring>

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
// whether the label takes the typed text. Enter and Escape both end the editor handing its
// text over once (the focus it gives up afterwards hands nothing more): the parent hears the
// typed text in one TVN_ENDLABELEDIT, and the label keeps its old text unless the parent
// answers non-zero.
TEST(TreeEditors, LabelEditFollowsTheParentsAnswers)
{
    const struct
    {
        LRESULT lBegin, lEnd;
        WORD vkEnd;
        bool bEditor;
        const char* pLabel;
    } cases[] = {
        {1, 0, VK_RETURN, false, "Zwei"},
        {0, 0, VK_RETURN, true, "Zwei"},
        {0, 1, VK_RETURN, true, "zweix"},
        {0, 0, VK_ESCAPE, true, "Zwei"},
        {0, 1, VK_ESCAPE, true, "zweix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lBegin) + std::to_string(c.lEnd) + (c.vkEnd == VK_ESCAPE ? " Escape" : " Enter"));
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
        ASSERT_TRUE(TypeKey(f.log, c.vkEnd));
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hEdit); }));
        Pending();
        EXPECT_EQ(f.host.Count(TVN_ENDLABELEDITA), 1);
        EXPECT_EQ(f.host.endLabelTexts, (std::vector<std::string>{"zweix"}));
        EXPECT_EQ(f.tree.nCompletions, 1);
        EXPECT_STREQ(f.tree.GetItemText(f["Zwei"]), c.pLabel);
        EXPECT_EQ(TreeInputEditor(f.tree), nullptr);
        int nDialogCommands = 0;
        for (const TreeHeard& heard : f.host.heard)
            nDialogCommands += heard.nCode == WM_COMMAND && (LOWORD(heard.wParam) == IDOK || LOWORD(heard.wParam) == IDCANCEL);
        EXPECT_EQ(nDialogCommands, 0) << "the key stays with the editor";
    }
}

// The delayed-focus notice tells how the caret came: 3 (expansion asked for) when a click on an
// item moved it, 1 when a key or a click on the expand button of the caret's parent did; the
// 0 follows on the timer's tick either way.
TEST(TreeFocus, AClickAnnouncesTheCaretWithExpansionAKeyWithout)
{
    enum How { CLICK, CTRL_CLICK, KEY_DOWN, PARENT_BUTTON };
    struct Case { const char* name; How how; const char* strFrom; const char* strCaret; LPARAM lFirst; };
    const Case cases[] = {
        {"click on a label", CLICK, "Eins", "Drei", 3},
        {"Ctrl+click, toggle style", CTRL_CLICK, "Eins", "Drei", 3},
        {"Down key", KEY_DOWN, "Eins", "Zwei", 1},
        {"click on the parent's button", PARENT_BUTTON, "Zwei.1", "Zwei", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_HASBUTTONS | TVS_LINESATROOT | TVS_DISABLEDRAGDROP, s_treeInputItems);
        if (c.how == CTRL_CLICK)
            f.tree.TreeModifyStyle(CExtTreeCtrl::TreeSelectToggleItems);
        f.tree.Expand(f["Zwei"], TVE_EXPAND);
        ::UpdateWindow(f.tree.m_hWnd);
        f.tree.FocusItem(f[c.strFrom], true, true, false);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(Pump([&] { return f.host.DelayedFocus().size() >= 2 && ::GetFocus() == f.tree.m_hWnd; }));
        f.host.heard.clear();
        switch (c.how) {
        case CLICK:
            ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("Drei", CExtTreeCtrl::PartLabel), 0));
            break;
        case CTRL_CLICK:
            ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("Drei", CExtTreeCtrl::PartLabel), MK_CONTROL));
            break;
        case KEY_DOWN:
            ASSERT_TRUE(TypeKey(f.log, VK_DOWN));
            break;
        case PARENT_BUTTON:
            ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center("Zwei", CExtTreeCtrl::PartButton), 0));
            break;
        }
        EXPECT_EQ(c.strCaret, f.NameOf(f.tree.GetSelectedItem()));
        ASSERT_TRUE(Pump([&] { return f.host.DelayedFocus().size() >= 2; }));
        Pending();
        EXPECT_EQ(f.host.DelayedFocus(), (std::vector<LPARAM>{c.lFirst, 0}));
    }
}

// The label editor starts over the label widened by 6 pixels, inside a frame of 3 pixels
// left and 2 elsewhere drawn as a one-pixel rectangle; typed text widens it to the text's
// width plus 10, never past the tree's right edge, and it never narrows below its first
// width.
TEST(TreeEditors, LabelEditorFrameAndWidening)
{
    TreeFixture f(TVS_EDITLABELS, {{"Kurz", ""}, {"Zwei", ""}}, {10, 10, 260, 200});
    const RECT rcLabel = f.Part("Kurz", CExtTreeCtrl::PartLabel);
    HWND hEdit = reinterpret_cast<HWND>(f.tree.SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(f["Kurz"])));
    ASSERT_NE(hEdit, nullptr);
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == hEdit; }));
    auto rectInTree = [&] {
        RECT rc = {};
        ::GetWindowRect(hEdit, &rc);
        ::MapWindowPoints(nullptr, f.tree.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    const RECT rcStart = rectInTree();
    EXPECT_EQ(rcLabel.left, rcStart.left);
    EXPECT_EQ(rcLabel.right + 6, rcStart.right);
    // The frame: client area 3 pixels in from the left, 2 from the other sides.
    RECT rcClient = {};
    ::GetClientRect(hEdit, &rcClient);
    ::MapWindowPoints(hEdit, f.tree.m_hWnd, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(rcStart.left + 3, rcClient.left);
    EXPECT_EQ(rcStart.top + 2, rcClient.top);
    EXPECT_EQ(rcStart.right - 2, rcClient.right);
    EXPECT_EQ(rcStart.bottom - 2, rcClient.bottom);
    {
        RECT rcScreen = {};
        ::GetWindowRect(hEdit, &rcScreen);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
        const int cx = rcScreen.right - rcScreen.left, cy = rcScreen.bottom - rcScreen.top;
        ASSERT_EQ(static_cast<size_t>(cx * cy), px.size());
        auto at = [&](int x, int y) { return px[static_cast<size_t>(y * cx + x)]; };
        EXPECT_EQ(RGB(0, 0, 0), at(0, cy / 2)) << "the rectangle's pen";
        EXPECT_EQ(RGB(0, 0, 0), at(cx - 1, cy / 2));
        EXPECT_EQ(RGB(0, 0, 0), at(cx / 2, 0));
        EXPECT_EQ(RGB(0, 0, 0), at(cx / 2, cy - 1));
        EXPECT_EQ(RGB(255, 255, 255), at(1, cy / 2)) << "the rectangle's brush";
    }
    auto textWidth = [&](const char* p) {
        HDC hDC = ::GetDC(hEdit);
        HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hEdit, WM_GETFONT, 0, 0));
        HGDIOBJ hOld = ::SelectObject(hDC, hFont != nullptr ? hFont : ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE size = {};
        ::GetTextExtentPoint32A(hDC, p, static_cast<int>(std::strlen(p)), &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(hEdit, hDC);
        return static_cast<int>(size.cx);
    };
    RECT rcTreeClient = {};
    f.tree.GetClientRect(&rcTreeClient);
    struct Step { const char* strTyped; const char* strText; };
    const Step steps[] = {
        {"m", "m"},                                  // replaces the selected label: narrower text
        {"essstelle nord", "messstelle nord"},
        {" mit einem sehr langen namen", "messstelle nord mit einem sehr langen namen"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.strText);
        ASSERT_TRUE(TreeInputType(f.log, step.strTyped));
        char sz[128] = "";
        ::GetWindowTextA(hEdit, sz, sizeof(sz));
        ASSERT_STREQ(step.strText, sz);
        const RECT rc = rectInTree();
        const int nWant = std::max(static_cast<int>(rcStart.right - rcStart.left),
                                   std::min(textWidth(step.strText) + 10, static_cast<int>(rcTreeClient.right - rcStart.left)));
        EXPECT_EQ(nWant, rc.right - rc.left);
        EXPECT_EQ(rcStart.left, rc.left);
    }
    EXPECT_EQ(rcTreeClient.right, rectInTree().right) << "the long text reaches the tree's edge";
    ::SendMessageA(f.tree.m_hWnd, WM_CANCELMODE, 0, 0);
    ASSERT_TRUE(Pump([&] { return !::IsWindow(hEdit); }));
}

// A second single click on the caret's label opens the editor once the double-click time has
// passed: its release sets the click-to-edit timer for the double-click time and 1 ms, and the
// editor opens on that timer's tick, not before. A double click toggles the expansion instead
// and leaves no such timer behind, so no editor can follow.
TEST(TreeEditors, SecondClickEditsDoubleClickExpands)
{
    TreeFixture f(TVS_EDITLABELS | TVS_HASBUTTONS | TVS_DISABLEDRAGDROP, s_treeInputItems);
    TreeTimerWatch watch(f.tree.m_hWnd);
    ASSERT_TRUE(watch.Patched());
    f.host.onNotify = [&](UINT nCode) {
        if (nCode == TVN_BEGINLABELEDITA)
            watch.Add("edit");
    };
    Mouse mouse(f.log);
    const POINT ptLabel = f.Center("Zwei", CExtTreeCtrl::PartLabel);
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptLabel));
    ASSERT_EQ(f.tree.GetSelectedItem(), f["Zwei"]);
    EXPECT_EQ(TreeInputEditor(f.tree), nullptr) << "the first click only selects";
    EXPECT_EQ(watch.Only({"S667"}), std::vector<std::string>{}) << "the first click sets no edit timer";
    const size_t nSecond = watch.Mark();
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptLabel));
    ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; }));
    const std::string strSet = "S667 " + std::to_string(::GetDoubleClickTime() + 1);
    EXPECT_EQ(watch.Only({"down", "up", "S667", "T667", "edit"}, nSecond),
              (std::vector<std::string>{"down", "up", strSet, "T667", "edit"}));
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
    const size_t nPair = watch.Mark();
    ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptLabel));
    ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, ptLabel));
    ASSERT_TRUE(mouse.Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK));
    ASSERT_TRUE(mouse.LeftUp());
    ASSERT_TRUE(f.log.SeenSince(nMark, WM_LBUTTONDBLCLK, f.tree.m_hWnd));
    ASSERT_TRUE(Pump([&] { return f.tree.GetItemExpandState(f["Zwei"]) != 0; }));
    Pending();
    // Every button event of the pair was taken; none set the edit timer, and no tick is
    // pending (killing it finds none).
    EXPECT_EQ(watch.Only({"down", "up", "dblclk", "S667", "T667", "edit"}, nPair),
              (std::vector<std::string>{"down", "up", "dblclk", "up"}));
    EXPECT_FALSE(::KillTimer(f.tree.m_hWnd, 667));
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
    // The list closed by its key, the entry above "rot" chosen by the Up key, Enter stores it.
    ::SetFocus(hCombo);
    ASSERT_TRUE(Pump([&] { return ::GetFocus() == hCombo || ::IsChild(hCombo, ::GetFocus()); }));
    if (::SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) != 0) {
        ASSERT_TRUE(TypeKey(f.log, VK_F4));
        ASSERT_TRUE(Pump([&] { return ::SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
    }
    ASSERT_TRUE(TypeKey(f.log, VK_UP));
    ASSERT_EQ(::SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 1);
    ASSERT_TRUE(TypeKey(f.log, VK_RETURN));
    ASSERT_TRUE(Pump([&] { return !::IsWindow(hCombo); }));
    Pending();
    EXPECT_EQ(f.tree.nCompletions, 1);
    EXPECT_STREQ(f.tree.TreeItemInfoGet(f["Eins"]).m_strValueText, "gelb");
    EXPECT_STREQ(f.tree.GetItemText(f["Eins"]), "Eins") << "a value editor leaves the label";
}

// A second click that reaches the tree on the value part (beside an editor narrower than the
// part) while the item's editor is open closes that editor, which hands its text over once,
// and leaves exactly one editor open, the tree's; every editor closed on the way hands its
// text over once.
TEST(TreeEditors, ASecondClickOnTheTreesValuePartLeavesExactlyOneEditor)
{
    struct Case { const char* name; CExtTreeCtrl::e_value_kind_t eKind; const char* strClass; };
    const Case cases[] = {
        {"edit", CExtTreeCtrl::ValueEdit, "Edit"},
        {"drop-down list", CExtTreeCtrl::ValueDropDownList, "ComboBox"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_DISABLEDRAGDROP, s_treeInputItems);
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Eins"]);
        info.m_eValueKind = c.eKind;
        info.m_nValueWidth = 120;
        info.m_strValueText = "rot";
        for (const char* p : {"blau", "rot"})
            info.m_arrComboItems.push_back(new CExtTreeCtrl::COMBOBOXITEMDATA_t(p, 0));
        const RECT rcValue = f.Part("Eins", CExtTreeCtrl::PartValue);
        const POINT ptBeside = {rcValue.right - 10, (rcValue.top + rcValue.bottom) / 2};
        Mouse mouse(f.log);
        ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, ptBeside));
        ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; }));
        const HWND hFirst = TreeInputEditor(f.tree);
        ASSERT_EQ(f.tree.nEditorsCreated, 1);
        ASSERT_EQ(f.tree.nCompletions, 0);
        // This editor and every later one narrowed: the pointer is beside it, over the tree.
        f.tree.nEditorWidth = 40;
        RECT rcFirst = {};
        ::GetWindowRect(hFirst, &rcFirst);
        ::SetWindowPos(hFirst, nullptr, 0, 0, 40, rcFirst.bottom - rcFirst.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        POINT ptScreen = ptBeside;
        ::ClientToScreen(f.tree.m_hWnd, &ptScreen);
        ASSERT_EQ(::WindowFromPoint(ptScreen), f.tree.m_hWnd);
        const size_t nMark = f.log.Mark();
        ASSERT_TRUE(mouse.LeftDown());
        ASSERT_TRUE(mouse.LeftUp());
        ASSERT_TRUE(f.log.SeenSince(nMark, WM_LBUTTONDOWN, f.tree.m_hWnd));
        ASSERT_TRUE(f.log.SeenSince(nMark, WM_LBUTTONUP, f.tree.m_hWnd));
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hFirst) && TreeInputEditor(f.tree) != nullptr; }));
        Pending();
        EXPECT_GE(f.tree.nEditorsCreated, 2);
        EXPECT_EQ(f.tree.nCompletions, f.tree.nEditorsCreated - 1) << "each closed editor's text, once";
        EXPECT_EQ(f.tree.completedTexts, std::vector<std::string>(static_cast<size_t>(f.tree.nCompletions), "rot"));
        std::vector<HWND> editors;
        for (HWND h = ::GetWindow(f.tree.m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char szClass[32] = {};
            ::GetClassNameA(h, szClass, sizeof(szClass));
            if (std::strcmp(szClass, c.strClass) == 0)
                editors.push_back(h);
        }
        EXPECT_EQ(editors, std::vector<HWND>{TreeInputEditor(f.tree)});
        EXPECT_TRUE(::IsWindowVisible(TreeInputEditor(f.tree)));
        f.tree.SendMessage(WM_CANCELMODE);
    }
}

// A text value part is edited in a plain edit over the value part: the value text all
// selected, the item's editor styles, the focus; what is typed becomes the value text once,
// when Enter or Escape ends the editor (Escape hands the text over as well) or when the focus
// leaves it, and the label stays.
TEST(TreeEditors, TextValueEditorStoresTheTypedTextOnce)
{
    enum { ENTER, CLICK_AWAY, ESCAPE };
    for (int nEnd : {ENTER, CLICK_AWAY, ESCAPE}) {
        SCOPED_TRACE(nEnd == ENTER ? "Enter" : nEnd == ESCAPE ? "Escape" : "click away");
        TreeFixture f(TVS_EDITLABELS | TVS_DISABLEDRAGDROP, s_treeInputItems);
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Eins"]);
        info.m_eValueKind = CExtTreeCtrl::ValueEdit;
        info.m_nValueWidth = 100;
        info.m_dwValueEditorStyles = ES_NUMBER;
        info.m_strValueText = "17";
        Mouse mouse(f.log);
        const RECT rcValue = f.Part("Eins", CExtTreeCtrl::PartValue);
        ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, f.Center("Eins", CExtTreeCtrl::PartValue)));
        ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; }));
        const HWND hEdit = TreeInputEditor(f.tree);
        EXPECT_EQ(f.tree.nEditorsCreated, 1);
        char szClass[32] = {};
        ::GetClassNameA(hEdit, szClass, sizeof(szClass));
        EXPECT_STREQ(szClass, "Edit");
        const LONG lStyle = ::GetWindowLongA(hEdit, GWL_STYLE);
        EXPECT_EQ(lStyle & (ES_NUMBER | ES_AUTOHSCROLL), ES_NUMBER | ES_AUTOHSCROLL);
        EXPECT_EQ(lStyle & ES_READONLY, 0);
        RECT rcEdit = {};
        ::GetWindowRect(hEdit, &rcEdit);
        ::MapWindowPoints(nullptr, f.tree.m_hWnd, reinterpret_cast<POINT*>(&rcEdit), 2);
        EXPECT_EQ(rcEdit.left, rcValue.left);
        EXPECT_EQ(rcEdit.top, rcValue.top);
        EXPECT_EQ(rcEdit.bottom, rcValue.bottom);
        char szText[32] = {};
        ::GetWindowTextA(hEdit, szText, sizeof(szText));
        EXPECT_STREQ(szText, "17");
        DWORD dwFrom = 9, dwTo = 9;
        ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwFrom), reinterpret_cast<LPARAM>(&dwTo));
        EXPECT_EQ(dwFrom, 0u);
        EXPECT_EQ(dwTo, 2u);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hEdit; }));
        // The digits replace the selected text.
        ASSERT_TRUE(TreeInputType(f.log, "42"));
        ASSERT_TRUE(Pump([&] { return ::GetWindowTextLengthA(hEdit) == 2; }));
        if (nEnd == ENTER || nEnd == ESCAPE) {
            ASSERT_TRUE(TypeKey(f.log, nEnd == ENTER ? VK_RETURN : VK_ESCAPE));
        } else {
            ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, f.Center("Drei", CExtTreeCtrl::PartLabel)));
        }
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hEdit); }));
        Pending();
        EXPECT_EQ(f.tree.nCompletions, 1);
        EXPECT_STREQ(f.tree.TreeItemInfoGet(f["Eins"]).m_strValueText, "42");
        EXPECT_STREQ(f.tree.GetItemText(f["Eins"]), "Eins") << "a value editor leaves the label";
        EXPECT_EQ(f.host.Count(TVN_ENDLABELEDITA), 0) << "a value is not a label";
        EXPECT_EQ(TreeInputEditor(f.tree), nullptr);
    }
}

// A value combo closed by Enter or Escape is no longer the tree's editor: the next click on the
// caret's label starts the label editor again (the tree kept the destroyed combo as its editor,
// and a tree with an editor starts no other).
TEST(TreeEditors, ValueComboClosedByKeyLeavesTheTreeFreeToEditAgain)
{
    for (const WORD vk : {WORD(VK_RETURN), WORD(VK_ESCAPE)}) {
        SCOPED_TRACE(vk == VK_RETURN ? "Enter" : "Escape");
        TreeFixture f(TVS_EDITLABELS | TVS_DISABLEDRAGDROP, s_treeInputItems);
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Eins"]);
        info.m_eValueKind = CExtTreeCtrl::ValueDropDownList;
        info.m_nValueWidth = 100;
        info.m_nDropDownHeight = 120;
        info.m_strValueText = "rot";
        for (const char* p : {"blau", "rot"})
            info.m_arrComboItems.push_back(new CExtTreeCtrl::COMBOBOXITEMDATA_t(p, 0));
        Mouse mouse(f.log);
        ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, f.Center("Eins", CExtTreeCtrl::PartValue)));
        ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; }));
        const HWND hCombo = TreeInputEditor(f.tree);
        ::SendMessageA(hCombo, CB_SHOWDROPDOWN, FALSE, 0);
        ::SetFocus(hCombo);
        ASSERT_TRUE(TypeKey(f.log, vk));
        ASSERT_TRUE(Pump([&] { return !::IsWindow(hCombo); }));
        Pending();
        EXPECT_EQ(TreeInputEditor(f.tree), nullptr) << "the destroyed combo is forgotten";
        ASSERT_EQ(f.tree.GetSelectedItem(), f["Eins"]);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(mouse.Click(f.tree.m_hWnd, f.Center("Eins", CExtTreeCtrl::PartLabel)));
        ASSERT_TRUE(Pump([&] { return TreeInputEditor(f.tree) != nullptr; })) << "a click on the caret's label edits it";
        char szClass[32] = {};
        ::GetClassNameA(TreeInputEditor(f.tree), szClass, sizeof(szClass));
        EXPECT_STREQ(szClass, "Edit");
        EXPECT_EQ(f.host.Count(TVN_BEGINLABELEDITA), 1);
        f.tree.SendMessage(WM_CANCELMODE);
    }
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

// How far Page Down and Page Up move: by the rows that start inside the client area, one
// less when the last of them is cut off. The rows are 20 pixels high; the client areas are 110
// pixels (six rows start inside, the sixth cut off: five) and 120 pixels (six whole rows: six).
TEST(TreeKeys, PageKeysMoveByTheRowsThatFitTheClientArea)
{
    const struct
    {
        int cyClient, nStep;
    } cases[] = {{110, 5}, {120, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cyClient);
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = 0; i < 40; ++i)
            items.push_back({"Zeile " + std::to_string(i), ""});
        // WS_BORDER takes one pixel on each side.
        TreeFixture f(0, items, {10, 10, 300, 10 + c.cyClient + 2});
        f.tree.SendMessage(TVM_SETITEMHEIGHT, 20, 0);
        RECT rcClient = {};
        f.tree.GetClientRect(&rcClient);
        ASSERT_EQ(rcClient.bottom, c.cyClient);
        RECT rcRow0 = {}, rcRow1 = {};
        ASSERT_TRUE(f.tree.GetItemRect(f["Zeile 0"], &rcRow0, FALSE));
        ASSERT_TRUE(f.tree.GetItemRect(f["Zeile 1"], &rcRow1, FALSE));
        ASSERT_EQ(rcRow0.top, 0);
        ASSERT_EQ(rcRow1.top - rcRow0.top, 20) << "rows 20 pixels apart";
        f.tree.FocusItem(f["Zeile 0"], true, true, false);
        ::SetFocus(f.tree.m_hWnd);
        const struct
        {
            WORD vk;
            int nCaret;
        } steps[] = {
            {VK_NEXT, c.nStep}, {VK_NEXT, 2 * c.nStep}, {VK_NEXT, 3 * c.nStep}, {VK_PRIOR, 2 * c.nStep},
            {VK_PRIOR, c.nStep}, {VK_PRIOR, 0}, {VK_PRIOR, 0},
        };
        for (const auto& step : steps) {
            ASSERT_TRUE(TypeKey(f.log, step.vk));
            const std::string name = "Zeile " + std::to_string(step.nCaret);
            EXPECT_EQ(f.NameOf(f.tree.GetSelectedItem()), name) << (step.vk == VK_NEXT ? "Page Down" : "Page Up");
            EXPECT_EQ(f.Selected(), (std::vector<std::string>{name}));
        }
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

// Keys that move the caret by the tree's shape, typed on the keyboard: Backspace to the
// parent; Home and End to the first root and the last item shown; Left collapses an expanded
// caret or goes to the parent; Right expands a collapsed caret or goes to the first child.
// Each move selects the new caret alone.
TEST(TreeKeys, ShapeKeysMoveTheCaretAndExpandOrCollapse)
{
    const std::vector<std::pair<std::string, std::string>> shape = {
        {"A", ""}, {"A1", "A"}, {"A2", "A"}, {"A2a", "A2"}, {"B", ""}, {"B1", "B"}, {"C", ""}};
    struct Case
    {
        const char* strName;
        std::vector<const char*> expanded;   // expanded before the key
        const char* strCaret;
        WORD vk;
        const char* strWantCaret;
        std::vector<const char*> wantExpanded;
    };
    const Case cases[] = {
        {"backspace", {"A", "A2"}, "A2a", VK_BACK, "A2", {"A", "A2"}},
        {"backspace at a root", {}, "B", VK_BACK, "B", {}},
        {"home", {"A"}, "C", VK_HOME, "A", {"A"}},
        {"end over an expanded branch", {"B"}, "A", VK_END, "C", {"B"}},
        {"end into an expanded last branch", {"A", "A2"}, "A", VK_END, "C", {"A", "A2"}},
        {"left collapses", {"A", "A2"}, "A2", VK_LEFT, "A2", {"A"}},
        {"left to the parent", {"A"}, "A1", VK_LEFT, "A", {"A"}},
        {"right expands", {}, "B", VK_RIGHT, "B", {"B"}},
        {"right to the first child", {"B"}, "B", VK_RIGHT, "B1", {"B"}},
        {"right on a leaf", {}, "C", VK_RIGHT, "C", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TreeFixture f(TVS_HASBUTTONS | TVS_HASLINES, shape);
        for (const char* name : c.expanded)
            f.tree.Expand(f[name], TVE_EXPAND);
        f.tree.FocusItem(f[c.strCaret], true, true, false);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.tree.m_hWnd; }));
        ASSERT_TRUE(TypeKey(f.log, c.vk));
        EXPECT_EQ(c.strWantCaret, f.NameOf(f.tree.GetSelectedItem()));
        EXPECT_EQ((std::vector<std::string>{c.strWantCaret}), f.Selected());
        std::vector<std::string> expanded, wantExpanded(c.wantExpanded.begin(), c.wantExpanded.end());
        for (const char* name : {"A", "A2", "B"})
            if ((f.tree.GetItemState(f[name], TVIS_EXPANDED) & TVIS_EXPANDED) != 0)
                expanded.push_back(name);
        EXPECT_EQ(wantExpanded, expanded);
    }
}

// F2 opens the label editor on the caret (only with TVS_EDITLABELS); the context-menu key
// sends the tree one menu request at the centre of the caret's label, scrolled into view.
TEST(TreeKeys, F2EditsAndTheContextKeyAsksForAMenuAtTheLabel)
{
    struct Case { DWORD dwStyle; bool bEditor; };
    const Case cases[] = {{TVS_EDITLABELS, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bEditor ? "with label editing" : "without");
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = 0; i < 30; ++i)
            items.push_back({"Zeile " + std::to_string(i), ""});
        TreeFixture f(c.dwStyle, items, {10, 10, 300, 130});
        f.tree.FocusItem(f["Zeile 3"], true, true, false);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.tree.m_hWnd; }));
        ASSERT_TRUE(TypeKey(f.log, VK_F2));
        if (c.bEditor)
            EXPECT_TRUE(Pump([&] { return f.tree.GetEditControl() != nullptr; }));
        else
            EXPECT_EQ(f.tree.GetEditControl(), nullptr);
        if (HWND hEdit = reinterpret_cast<HWND>(f.tree.SendMessage(TVM_GETEDITCONTROL, 0, 0))) {
            ::SendMessageA(f.tree.m_hWnd, WM_CANCELMODE, 0, 0);
            ASSERT_TRUE(Pump([&] { return !::IsWindow(hEdit); }));
        }
        // The caret far below the first page: the key scrolls it into view first.
        f.tree.EnsureVisible(f["Zeile 0"]);
        f.tree.FocusItem(f["Zeile 25"], true, true, false);
        f.tree.EnsureVisible(f["Zeile 0"]);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.tree.m_hWnd; }));
        f.tree.contextMenus.clear();
        ASSERT_TRUE(TypeKey(f.log, VK_APPS));
        // The key's release brings the system's own request, without a point (-1, -1).
        std::string strSeen;
        std::vector<POINT> atPoints;
        for (const POINT& p : f.tree.contextMenus) {
            strSeen += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
            if (p.x != -1 || p.y != -1)
                atPoints.push_back(p);
        }
        ASSERT_EQ(1u, atPoints.size()) << strSeen;
        const RECT rcLabel = f.Native("Zeile 25");
        RECT rcClient = {};
        f.tree.GetClientRect(&rcClient);
        EXPECT_GE(rcLabel.top, rcClient.top);
        EXPECT_LE(rcLabel.bottom, rcClient.bottom);
        // On the label's row at its middle, inside the label.
        POINT pt = atPoints[0];
        ::ScreenToClient(f.tree.m_hWnd, &pt);
        EXPECT_EQ((rcLabel.top + rcLabel.bottom) / 2, pt.y);
        EXPECT_GT(pt.x, rcLabel.left);
        EXPECT_LT(pt.x, rcLabel.right);
    }
}

// The pointer over a label of a tracking tree shows the hand; over a disabled item only with
// the hover bit for disabled items; beside the label, or without TVS_TRACKSELECT, the arrow.
TEST(TreeHover, HandCursorOverLabelsOfTrackingTrees)
{
    struct Case { const char* name; DWORD dwStyle; DWORD dwHover; const char* strItem; bool bOnLabel; bool bHand; };
    const Case cases[] = {
        {"label", TVS_TRACKSELECT, 0, "Frei", true, true},
        {"beside the label", TVS_TRACKSELECT, 0, "Frei", false, false},
        {"disabled label", TVS_TRACKSELECT, 0, "Gesperrt", true, false},
        {"disabled label, hover bit", TVS_TRACKSELECT, CExtTreeCtrl::TreeHoverHandOverDisabled, "Gesperrt", true, true},
        {"no tracking", 0, 0, "Frei", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(c.dwStyle, {{"Frei", ""}, {"Gesperrt", ""}, {"Dritte", ""}});
        f.tree.TreeItemInfoGet(f["Gesperrt"]).Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, true);
        f.tree.TreeModifyStyleEx(c.dwHover);
        ASSERT_NE(nullptr, f.tree.m_hCursorHand);
        Mouse mouse(f.log);
        ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Dritte", CExtTreeCtrl::PartLabel)));
        const RECT rcLabel = f.Part(c.strItem, CExtTreeCtrl::PartLabel);
        const POINT pt = c.bOnLabel ? f.Center(c.strItem, CExtTreeCtrl::PartLabel)
                                    : POINT{rcLabel.right + 40, (rcLabel.top + rcLabel.bottom) / 2};
        ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, pt));
        Pending();
        const HCURSOR hWant = c.bHand ? f.tree.m_hCursorHand : ::LoadCursor(nullptr, IDC_ARROW);
        EXPECT_TRUE(Pump([&] { return ::GetCursor() == hWant; })) << ::GetCursor();
    }
}

// The hot item's label takes the hot text colour while the pointer is on it; a disabled item
// does so only with the behaviour bit for hovering disabled items, and keeps its disabled
// colour otherwise.
TEST(TreeHover, DisabledItemsTakeTheHotColourOnlyByStyle)
{
    const COLORREF clrHot = RGB(200, 0, 120), clrDisabled = RGB(0, 150, 40);
    struct Case { const char* name; bool bDisabled; DWORD dwBehaviour; bool bHot; };
    const Case cases[] = {
        {"enabled", false, 0, true},
        {"disabled", true, 0, false},
        {"disabled, hover bit", true, CExtTreeCtrl::TreeHoverDisabledItems, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_TRACKSELECT, {{"Erster Eintrag", ""}, {"Zweiter Eintrag", ""}, {"Dritter Eintrag", ""}});
        CExtTreeCtrl::TREEITEMINFO_t& info = f.tree.TreeItemInfoGet(f["Zweiter Eintrag"]);
        info.m_clrTextHover = clrHot;
        info.m_clrTextDisabled = clrDisabled;
        info.Set(CExtTreeCtrl::TREEITEMINFO_t::FlagDisabled, c.bDisabled);
        f.tree.TreeModifyStyle(c.dwBehaviour);
        Mouse mouse(f.log);
        ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Dritter Eintrag", CExtTreeCtrl::PartLabel)));
        ASSERT_TRUE(Pump([&] { return f.tree.GetHotItem() == f["Dritter Eintrag"]; }));
        ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Zweiter Eintrag", CExtTreeCtrl::PartLabel)));
        ASSERT_TRUE(Pump([&] { return f.tree.GetHotItem() == f["Zweiter Eintrag"]; }));
        const RECT rcLabel = f.Part("Zweiter Eintrag", CExtTreeCtrl::PartLabel);
        // A label without colours of its own is written in the button text colour.
        const COLORREF clrWant = c.bHot ? clrHot : (c.bDisabled ? clrDisabled : ::GetSysColor(COLOR_BTNTEXT));
        const COLORREF clrNot = c.bHot ? (c.bDisabled ? clrDisabled : ::GetSysColor(COLOR_BTNTEXT)) : clrHot;
        int nWant = 0, nNot = 0;
        EXPECT_TRUE(Pump([&] {
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(f.tree.m_hWnd, rcLabel);
            nWant = static_cast<int>(std::count(px.begin(), px.end(), clrWant));
            nNot = static_cast<int>(std::count(px.begin(), px.end(), clrNot));
            return nWant > 10 && nNot == 0;
        })) << "wanted " << nWant << ", other " << nNot;
    }
}

// A press on a label that moves before its release starts a drag: the parent hears
// TVN_BEGINDRAG (left) or TVN_BEGINRDRAG (right) for the item, shown as drop target while it
// decides (also when it is the caret, which the press made it), and no drop target is left
// afterwards; with TVS_DISABLEDRAGDROP, or a release without a move, nothing starts.
TEST(TreeInput, MovedPressOnALabelStartsADrag)
{
    struct Case { const char* name; DWORD dwStyle; bool bRight; int dxMove; UINT nWant; };
    const Case cases[] = {
        {"left drag", 0, false, 25, TVN_BEGINDRAGA},
        {"right drag", 0, true, 25, TVN_BEGINRDRAGA},
        {"drags disabled", TVS_DISABLEDRAGDROP, false, 25, 0},
        {"no move", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(c.dwStyle, {{"Quelle", ""}, {"Ziel", ""}, {"Dritte", ""}});
        HWND h = f.tree.m_hWnd;
        const POINT pt = f.Center("Quelle", CExtTreeCtrl::PartLabel);
        const POINT ptTo = {pt.x + c.dxMove, pt.y + c.dxMove};
        const DWORD nDown = c.bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        const DWORD nUp = c.bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        const UINT nMsgDown = c.bRight ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, nMsgUp = c.bRight ? WM_RBUTTONUP : WM_LBUTTONUP;
        const char* strStep = "";
        const bool bRan = RunInputScript(
            [&](Mouse& mouse) {
                return (strStep = "move", mouse.MoveTo(h, pt)) && (strStep = "press", mouse.Button(nDown, nMsgDown)) &&
                       (strStep = "drag", mouse.MoveTo(h, ptTo)) && (strStep = "release", mouse.Button(nUp, nMsgUp));
            },
            f.log);
        ASSERT_TRUE(bRan) << "no " << strStep << "; tree " << static_cast<void*>(h) << ", taken: " << f.log.Describe();
        Pending();
        int nStarts = 0;
        for (const TreeHeard& heard : f.host.heard) {
            if (heard.nCode != TVN_BEGINDRAGA && heard.nCode != TVN_BEGINRDRAGA)
                continue;
            ++nStarts;
            EXPECT_EQ(c.nWant, heard.nCode);
            EXPECT_EQ(f["Quelle"], reinterpret_cast<HTREEITEM>(heard.lParam));
            EXPECT_EQ(f["Quelle"], heard.hDropHilite);
        }
        EXPECT_EQ(c.nWant != 0 ? 1 : 0, nStarts);
        EXPECT_EQ(nullptr, f.tree.GetDropHilightItem());
        if (c.nWant == TVN_BEGINDRAGA) {
            EXPECT_EQ(nullptr, CExtTreeCtrl::GetPressedItem()) << "a started drag ends the press";
        }
    }
}

// A right press on an item that starts no drag asks for the item's menu, and its release asks
// again, each at the click's screen point with the item shown as drop target meanwhile; no
// drop target is left. A right click below the items asks for none.
TEST(TreeInput, RightPressAndReleaseEachAskForTheItemsMenuWithItAsDropTarget)
{
    struct Case { const char* name; DWORD dwStyle; bool bOnItem; };
    const Case cases[] = {
        {"on a label (drag detection sees the release)", 0, true},
        {"on a label, drags disabled", TVS_DISABLEDRAGDROP, true},
        {"below the items", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(c.dwStyle, {{"Quelle", ""}, {"Ziel", ""}});
        HWND h = f.tree.m_hWnd;
        const RECT rcZiel = f.Part("Ziel", CExtTreeCtrl::PartLabel);
        const POINT pt = c.bOnItem ? f.Center("Ziel", CExtTreeCtrl::PartLabel) : POINT{rcZiel.left + 4, rcZiel.bottom + 60};
        POINT ptScreen = pt;
        ::ClientToScreen(h, &ptScreen);
        // The press may wait in the tree's drag detection until the release: the input comes
        // from a worker while this thread handles it.
        size_t nMenusAtRelease = 0;
        ASSERT_TRUE(RunInputScript(
            [&](Mouse& mouse) {
                if (!mouse.MoveTo(h, pt) || !mouse.Button(MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN))
                    return false;
                if (c.dwStyle == TVS_DISABLEDRAGDROP) {
                    // Without drag detection the press is handled before the release is sent.
                    if (!mouse.WaitFor([&] { return f.tree.nItemMenus.load() > 0; }))
                        return false;
                    nMenusAtRelease = static_cast<size_t>(f.tree.nItemMenus.load());
                }
                return mouse.Button(MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP);
            },
            f.log));
        Pending();
        if (c.bOnItem) {
            EXPECT_EQ((std::vector<HTREEITEM>{f["Ziel"], f["Ziel"]}), f.tree.menuItems);
            EXPECT_EQ((std::vector<HTREEITEM>{f["Ziel"], f["Ziel"]}), f.tree.menuDropHilites);
            ASSERT_EQ(2u, f.tree.contextMenus.size());
            for (const POINT& p : f.tree.contextMenus) {
                EXPECT_EQ(ptScreen.x, p.x);
                EXPECT_EQ(ptScreen.y, p.y);
            }
            EXPECT_EQ(1, f.host.Count(NM_RCLICK));
            if (c.dwStyle == TVS_DISABLEDRAGDROP) {
                EXPECT_EQ(1u, nMenusAtRelease) << "the press asks before the release";
            }
        } else {
            EXPECT_TRUE(f.tree.menuItems.empty());
        }
        EXPECT_EQ(nullptr, f.tree.GetDropHilightItem());
        EXPECT_EQ(0, f.host.Count(TVN_BEGINRDRAGA));
    }
}

namespace {

// A tree whose item menu is a real popup menu, tracked in the system's own menu loop until the
// right button is up (a user letting go of the button and then pressing Escape).
class MenuTree : public CountingTree
{
public:
    int nMenusShown = 0;
    void OnTreeItemContextMenu(HTREEITEM hItem, int x, int y, UINT nHitFlags) override
    {
        CountingTree::OnTreeItemContextMenu(hItem, x, y, nHitFlags);
        HMENU hMenu = ::CreatePopupMenu();
        ::AppendMenuA(hMenu, MF_STRING, 100, "Umbenennen");
        POINT pt = {x, y};
        ::ClientToScreen(m_hWnd, &pt);
        ++nMenusShown;
        const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 10, &EndOnceReleased);
        ::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON | TPM_RETURNCMD, pt.x + 40, pt.y + 40, 0, m_hWnd, nullptr);
        ::KillTimer(nullptr, nTimer);
        ::DestroyMenu(hMenu);
    }

private:
    static void CALLBACK EndOnceReleased(HWND, UINT, UINT_PTR, DWORD)
    {
        if ((::GetAsyncKeyState(VK_RBUTTON) & 0x8000) == 0)
            ::EndMenu();
    }
};

} // namespace

// A right click whose menu runs in the system's menu loop shows one menu: the loop takes the
// release, so the release's own request never comes.
TEST(TreeInput, ARightClickShowsOneModalMenu)
{
    for (DWORD dwStyle : {DWORD(0), DWORD(TVS_DISABLEDRAGDROP)}) {
        SCOPED_TRACE(dwStyle);
        NoDoubleClicks noDouble;
        TreeHostWnd host;
        MenuTree tree;
        InputLog log;
        EnsureApp();
        tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | dwStyle, RECT{10, 10, 410, 310}, &host, 7);
        HTREEITEM hItem = tree.InsertItem("Quelle", TVI_ROOT);
        tree.InsertItem("Ziel", TVI_ROOT);
        ::UpdateWindow(host.m_hWnd);
        RECT rc = {};
        tree.TreeItemGetRect(hItem, rc, CExtTreeCtrl::PartLabel);
        const POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        HWND h = tree.m_hWnd;
        ASSERT_TRUE(RunInputScript(
            [&](Mouse& mouse) {
                return mouse.MoveTo(h, pt) && mouse.Button(MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN) &&
                       mouse.Button(MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP);
            },
            log));
        ASSERT_TRUE(Pump([&] { return tree.nMenusShown > 0; }));
        Pending();
        EXPECT_EQ(1, tree.nMenusShown);
    }
}

// A click on the right part of a row (beyond the label) moves the caret there only with
// TVS_FULLROWSELECT; a click on the label always does.
TEST(TreeInput, ClickBesideTheLabelSelectsOnlyWithFullRowSelection)
{
    struct Case { const char* name; DWORD dwStyle; bool bOnLabel; const char* strCaret; };
    const Case cases[] = {
        {"right part", 0, false, "Eins"},
        {"right part, full row", TVS_FULLROWSELECT, false, "Zwei"},
        {"label", 0, true, "Zwei"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_DISABLEDRAGDROP | c.dwStyle, {{"Eins", ""}, {"Zwei", ""}});
        f.tree.FocusItem(f["Eins"], true, true, false);
        const RECT rcRight = f.Part("Zwei", CExtTreeCtrl::PartRight);
        ASSERT_GT(rcRight.right - rcRight.left, 40);
        const POINT pt = c.bOnLabel ? f.Center("Zwei", CExtTreeCtrl::PartLabel)
                                    : POINT{rcRight.right - 20, (rcRight.top + rcRight.bottom) / 2};
        UINT nFlags = 0;
        ASSERT_EQ(f["Zwei"], f.tree.TreeItemHitTest(CPoint(pt), nFlags));
        ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, pt, 0));
        EXPECT_EQ(c.strCaret, f.NameOf(f.tree.GetSelectedItem()));
    }
}

// Enter and Escape in the tree send IDOK and IDCANCEL to the window it sits in, unless that
// window's Close command is greyed.
TEST(TreeKeys, EnterAndEscapeGoToTheHostingWindow)
{
    struct Case { const char* name; WORD vk; bool bCloseGreyed; std::vector<WPARAM> commands; };
    const Case cases[] = {
        {"Enter", VK_RETURN, false, {IDOK}},
        {"Escape", VK_ESCAPE, false, {IDCANCEL}},
        {"Enter, Close greyed", VK_RETURN, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(0, {{"Eins", ""}, {"Zwei", ""}});
        f.tree.FocusItem(f["Eins"], true, true, false);
        if (c.bCloseGreyed)
            ::EnableMenuItem(::GetSystemMenu(f.host.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        ::SetFocus(f.tree.m_hWnd);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.tree.m_hWnd; }));
        ASSERT_TRUE(TypeKey(f.log, c.vk));
        Pending();
        std::vector<WPARAM> commands;
        for (const TreeHeard& heard : f.host.heard)
            if (heard.nCode == WM_COMMAND)
                commands.push_back(LOWORD(heard.wParam));
        EXPECT_EQ(c.commands, commands);
    }
}

// With TVS_SINGLEEXPAND a click that makes an item the caret expands it and a click on the
// caret's label toggles it; a parent answering TVN_ITEMEXPANDING with non-zero keeps the
// item as it is.
TEST(TreeInput, SingleExpandClicksExpandUnlessTheParentRefuses)
{
    struct Step { const char* strItem; const char* strCaret; bool bAExpanded, bBExpanded; };
    struct Case { const char* name; LRESULT lAnswer; std::vector<Step> steps; };
    const Case cases[] = {
        {"parent agrees", 0, {{"A", "A", true, false}, {"A", "A", false, false}, {"B", "B", false, true}}},
        {"parent refuses", 1, {{"A", "A", false, false}, {"B", "B", false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TreeFixture f(TVS_SINGLEEXPAND | TVS_HASBUTTONS | TVS_DISABLEDRAGDROP,
                      {{"Z", ""}, {"A", ""}, {"A1", "A"}, {"B", ""}, {"B1", "B"}});
        f.host.lItemExpandingAnswer = c.lAnswer;
        f.tree.FocusItem(f["Z"], true, true, false);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.strItem);
            ASSERT_TRUE(TreeRealClick(f.log, f.tree.m_hWnd, f.Center(step.strItem, CExtTreeCtrl::PartLabel), 0));
            Pending();
            EXPECT_EQ(step.strCaret, f.NameOf(f.tree.GetSelectedItem()));
            EXPECT_EQ(step.bAExpanded, (f.tree.GetItemState(f["A"], TVIS_EXPANDED) & TVIS_EXPANDED) != 0);
            EXPECT_EQ(step.bBExpanded, (f.tree.GetItemState(f["B"], TVIS_EXPANDED) & TVIS_EXPANDED) != 0);
        }
    }
}

// An open label editor closes when the tree scrolls: by a scroll message, either way, and by
// the wheel turned over the tree; the focus goes back to the tree.
TEST(TreeEditors, ScrollingClosesTheLabelEditor)
{
    enum { VSCROLL, HSCROLL, WHEEL };
    for (int nHow : {VSCROLL, HSCROLL, WHEEL}) {
        SCOPED_TRACE(nHow);
        std::vector<std::pair<std::string, std::string>> items;
        for (int i = 0; i < 40; ++i)
            items.push_back({"Eine recht lange Zeile Nummer " + std::to_string(i), ""});
        TreeFixture f(TVS_EDITLABELS, items, {10, 10, 200, 130});
        f.tree.FocusItem(f["Eine recht lange Zeile Nummer 1"], true, true, false);
        ::SetFocus(f.tree.m_hWnd);
        HWND hEdit = reinterpret_cast<HWND>(
            f.tree.SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(f["Eine recht lange Zeile Nummer 1"])));
        ASSERT_NE(nullptr, hEdit);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hEdit; }));
        if (nHow == VSCROLL || nHow == HSCROLL) {
            // A real press on the scroll bar's down or right arrow: the bar's own loop runs
            // until the release, which a worker sends once the editor is gone.
            RECT rcClient = {};
            ::GetClientRect(f.tree.m_hWnd, &rcClient);
            POINT ptEnd = {rcClient.right, rcClient.bottom};
            ::ClientToScreen(f.tree.m_hWnd, &ptEnd);
            ASSERT_NE(0, f.tree.GetStyle() & (nHow == VSCROLL ? WS_VSCROLL : WS_HSCROLL));
            const POINT ptArrow = nHow == VSCROLL
                ? POINT{ptEnd.x + ::GetSystemMetrics(SM_CXVSCROLL) / 2, ptEnd.y - ::GetSystemMetrics(SM_CYVSCROLL) / 2}
                : POINT{ptEnd.x - ::GetSystemMetrics(SM_CXHSCROLL) / 2, ptEnd.y + ::GetSystemMetrics(SM_CYHSCROLL) / 2};
            ASSERT_TRUE(telvtest::MoveMouse(ptArrow));
            bool bGone = false;
            std::thread worker([&] {
                INPUT in = {};
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                ::SendInput(1, &in, sizeof(INPUT));
                const DWORD dwStart = ::GetTickCount();
                while (::IsWindow(hEdit) && ::GetTickCount() - dwStart < 8000)
                    ::Sleep(5);
                bGone = !::IsWindow(hEdit);
                in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
                ::SendInput(1, &in, sizeof(INPUT));
            });
            Pump([&] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0 && !::IsWindow(hEdit); });
            worker.join();
            Pending();
            EXPECT_TRUE(bGone) << "the editor stayed while the arrow was held";
        } else {
            Mouse mouse(f.log);
            ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, f.Center("Eine recht lange Zeile Nummer 3", CExtTreeCtrl::PartLabel)));
            const size_t nMark = f.log.Mark();
            INPUT in = {};
            in.type = INPUT_MOUSE;
            in.mi.dwFlags = MOUSEEVENTF_WHEEL;
            in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
            ASSERT_EQ(1u, ::SendInput(1, &in, sizeof(INPUT)));
            ASSERT_TRUE(Pump([&] { return f.log.SeenSince(nMark, WM_MOUSEWHEEL); }));
        }
        EXPECT_TRUE(Pump([&] { return !::IsWindow(hEdit); }));
        EXPECT_EQ(nullptr, f.tree.GetEditorWindow());
        if (nHow != WHEEL) {
            EXPECT_EQ(f.tree.m_hWnd, ::GetFocus());
        }
    }
}

// With TVS_INFOTIP a label cut off by the client area shows the content-expand pop-up while
// hovered; moving off it hides the pop-up.
TEST(TreeHover, ClippedLabelShowsTheContentExpandPopupWhileHovered)
{
    const std::string strLong = "Ein sehr langer Eintrag, der weit ueber den Rand des Baumes hinausreicht";
    TreeFixture f(TVS_INFOTIP | TVS_TRACKSELECT, {{"Kurz", ""}, {strLong, ""}}, {10, 10, 210, 160});
    f.tree.TreeItemInfoGet(f[strLong]).m_clrTextHover = RGB(200, 0, 120);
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
    // The pop-up shows the hot label in its hover colour on the tree's background, the part
    // the tree cuts off included.
    {
        HWND hPopup = f.tree.GetContentExpandWnd().GetSafeHwnd();
        RECT rcTreeClient = {};
        f.tree.GetClientRect(&rcTreeClient);
        POINT ptTreeRight = {rcTreeClient.right, 0};
        ::ClientToScreen(f.tree.m_hWnd, &ptTreeRight);
        const int cx = rcPopup.right - rcPopup.left, cy = rcPopup.bottom - rcPopup.top;
        const int xCut = ptTreeRight.x - rcPopup.left;
        int nInk = 0, nInkBeyond = 0, nBackground = 0;
        ASSERT_TRUE(Pump([&] {
            const RECT rcAll = {0, 0, cx, cy};
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hPopup, rcAll);
            nInk = nInkBeyond = nBackground = 0;
            for (int y = 0; y < cy && !px.empty(); ++y)
                for (int x = 0; x < cx; ++x) {
                    const COLORREF clr = px[static_cast<size_t>(y * cx + x)];
                    nInk += clr == RGB(200, 0, 120) ? 1 : 0;
                    nInkBeyond += clr == RGB(200, 0, 120) && x >= xCut ? 1 : 0;
                    nBackground += clr == ::GetSysColor(COLOR_WINDOW) ? 1 : 0;
                }
            return nInkBeyond > 0;
        }));
        EXPECT_GT(nInk, nInkBeyond);
        EXPECT_GT(nBackground, cx * cy / 2);
    }
    // Off the tree: hidden, no item hot.
    ASSERT_TRUE(mouse.MoveTo(POINT{700, 700}));
    ASSERT_TRUE(Pump([&] { return !f.tree.GetContentExpandWnd().IsActivated(); }));
    EXPECT_EQ(f.tree.GetHotItem(), nullptr);
}

// The pop-up's timer (13, every 100 ms, set when the pop-up shows) watches the pointer: its
// ticks while the pointer stays on the label change nothing. When the pointer leaves while
// another window holds the mouse, the tree sees no move; the next tick stops the timer and
// takes the pointer's place anew, which leaves no item hot and hides the pop-up.
TEST(TreeHover, ThePopupsTimerHidesItWhenThePointerLeftUnseen)
{
    const std::string strLong = "Ein sehr langer Eintrag, der weit ueber den Rand des Baumes hinausreicht";
    TreeFixture f(TVS_INFOTIP | TVS_TRACKSELECT, {{"Kurz", ""}, {strLong, ""}}, {10, 10, 210, 160});
    TreeTimerWatch watch(f.tree.m_hWnd);
    ASSERT_TRUE(watch.Patched());
    f.tree.onHover = [&](HTREEITEM h) { watch.Add(h == nullptr ? "hover none" : "hover " + f.NameOf(h)); };
    Mouse mouse(f.log);
    const RECT rcLong = f.Part(strLong, CExtTreeCtrl::PartLabel);
    ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, POINT{rcLong.left + 20, (rcLong.top + rcLong.bottom) / 2}));
    ASSERT_TRUE(Pump([&] { return f.tree.GetContentExpandWnd().IsActivated(); }));
    EXPECT_EQ(watch.Only({"S13"}), std::vector<std::string>{"S13 100"});
    // Two ticks with the pointer on the label: the pop-up stays, the timer runs on.
    size_t nMark = watch.Mark();
    ASSERT_TRUE(Pump([&] { return watch.Only({"T13"}, nMark).size() >= 2; }));
    EXPECT_TRUE(f.tree.GetContentExpandWnd().IsActivated());
    EXPECT_EQ(watch.Only({"K13", "hover"}, nMark), std::vector<std::string>{});
    // The host holds the mouse: the move off the tree goes to the host.
    ::SetCapture(f.host.m_hWnd);
    nMark = watch.Mark();
    const size_t nLog = f.log.Mark();
    ASSERT_TRUE(mouse.MoveTo(POINT{700, 700}));
    ASSERT_TRUE(f.log.SeenSince(nLog, WM_MOUSEMOVE, f.host.m_hWnd));
    ASSERT_TRUE(Pump([&] { return !f.tree.GetContentExpandWnd().IsActivated(); }));
    EXPECT_EQ(f.tree.GetHotItem(), nullptr);
    // The last tick stopped the timer and put the hot item away; nothing else did.
    const std::vector<std::string> seen = watch.Only({"T13", "K13", "hover"}, nMark);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(seen.end() - 3, seen.end()),
              (std::vector<std::string>{"T13", "K13", "hover none"}));
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.end() - 3),
              std::vector<std::string>(seen.size() - 3, "T13"));
    EXPECT_FALSE(::KillTimer(f.tree.m_hWnd, 13)) << "the timer is gone";
    ::ReleaseCapture();
}

// An item deleted while the control remembers it as hot, pressed, edit candidate or anchor is
// forgotten everywhere, also when it goes with a branch deleted above it: the next item, which
// may get the same handle, starts clean.
TEST(TreeHover, DeletedItemIsForgottenAsHotPressedAndEditCandidate)
{
    // The pressed item is "Drei.1.1" (a grandchild); the table names what is deleted.
    for (const char* pszDeleted : {"Drei.1.1", "Drei.1", "Drei", "<root>"}) {
        SCOPED_TRACE(pszDeleted);
        TreeFixture f(TVS_TRACKSELECT | TVS_DISABLEDRAGDROP | TVS_HASBUTTONS,
                      {{"Eins", ""}, {"Drei", ""}, {"Drei.1", "Drei"}, {"Drei.1.1", "Drei.1"}, {"Drei.2", "Drei"}});
        f.tree.TreeModifyStyle(CExtTreeCtrl::TreeMultipleSelection);
        f.tree.Expand(f["Drei"], TVE_EXPAND);
        f.tree.Expand(f["Drei.1"], TVE_EXPAND);
        ::UpdateWindow(f.tree.m_hWnd);
        Mouse mouse(f.log);
        HTREEITEM hPressed = f["Drei.1.1"];
        // Pressed and edit candidate: a real press, released only after the deletion.
        const POINT pt = f.Center("Drei.1.1", CExtTreeCtrl::PartLabel);
        ASSERT_TRUE(mouse.MoveTo(f.tree.m_hWnd, pt));
        ASSERT_TRUE(Pump([&] { return f.tree.GetHotItem() == hPressed; }));
        ASSERT_TRUE(mouse.LeftDown());
        ASSERT_EQ(CExtTreeCtrl::GetPressedItem(), hPressed);
        ASSERT_EQ(CExtTreeCtrl::GetEditCandidate(), hPressed);
        ASSERT_EQ(f.tree.GetSelectionAnchor(), hPressed);
        f.tree.DeleteItem(std::string(pszDeleted) == "<root>" ? TVI_ROOT : f[pszDeleted]);
        EXPECT_EQ(f.tree.GetHotItem(), nullptr);
        EXPECT_EQ(CExtTreeCtrl::GetPressedItem(), nullptr);
        EXPECT_EQ(CExtTreeCtrl::GetEditCandidate(), nullptr);
        EXPECT_EQ(f.tree.GetSelectionAnchor(), nullptr);
        EXPECT_NE(::GetCapture(), f.tree.m_hWnd) << "no capture for an item that is gone";
        // Items outside the deleted branch keep theirs: "Eins" is still there and unaffected.
        if (std::string(pszDeleted) != "<root>") {
            EXPECT_EQ(f.tree.GetItemText(f["Eins"]), "Eins");
        }
        // New items, one for each handle that went, start clean.
        for (int i = 0; i < 4; ++i) {
            HTREEITEM hNew = f.tree.InsertItem("Neu", i % 2 == 0 ? TVI_ROOT : f.tree.GetRootItem());
            EXPECT_NE(f.tree.GetHotItem(), hNew);
            EXPECT_NE(CExtTreeCtrl::GetPressedItem(), hNew);
            EXPECT_NE(CExtTreeCtrl::GetEditCandidate(), hNew);
            EXPECT_NE(f.tree.GetSelectionAnchor(), hNew);
        }
        ASSERT_TRUE(mouse.LeftUp());
        ::ReleaseCapture();
        Pending();
    }
}
