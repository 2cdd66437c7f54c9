// Command routing and command UI: handlers found along the route, CCmdUI state set by
// update handlers, disable-if-no-handler for menus and dialog controls.
#include "uitest.h"

namespace {

enum : UINT { ID_A = 0x8001, ID_B, ID_C, ID_D, ID_RANGE1 = 0x8010, ID_RANGE2, ID_RANGE3, ID_APPONLY = 0x8020 };

class CTarget : public CCmdTarget {
public:
    std::vector<UINT> ran;
    BOOL bEnableA = FALSE;
    afx_msg void OnA() { ran.push_back(ID_A); }
    afx_msg void OnUpdateA(CCmdUI* p)
    {
        p->Enable(bEnableA);
        p->SetCheck(1);
    }
    afx_msg void OnB() { ran.push_back(ID_B); }
    afx_msg void OnUpdateD(CCmdUI* p) { p->SetRadio(TRUE); }  // decides nothing about enabling
    afx_msg void OnRange(UINT id) { ran.push_back(id); }
    afx_msg void OnUpdateRange(CCmdUI* p) { p->Enable(p->m_nID != ID_RANGE2); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTarget, CCmdTarget)
    ON_COMMAND(ID_A, &CTarget::OnA)
    ON_UPDATE_COMMAND_UI(ID_A, &CTarget::OnUpdateA)
    ON_COMMAND(ID_B, &CTarget::OnB)
    ON_UPDATE_COMMAND_UI(ID_D, &CTarget::OnUpdateD)
    ON_COMMAND_RANGE(ID_RANGE1, ID_RANGE3, &CTarget::OnRange)
    ON_UPDATE_COMMAND_UI_RANGE(ID_RANGE1, ID_RANGE3, &CTarget::OnUpdateRange)
END_MESSAGE_MAP()

TEST(CommandUI, MenuItemsTakeTheStateOfTheirUpdateHandlersOrOfTheirMissingHandler)
{
    CTarget target;
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    const UINT ids[] = {ID_A, ID_B, ID_C, ID_D, 0, ID_RANGE1, ID_RANGE2, ID_RANGE3};
    for (UINT id : ids)
        menu.AppendMenu(id ? MF_STRING : MF_SEPARATOR, id, id ? "item" : nullptr);
    struct Case {
        UINT id;
        bool grayed;
        bool checked;
    };
    const Case cases[] = {
        {ID_A, true, true},        // its update handler disables and checks it
        {ID_B, false, false},      // a command handler and no update handler: enabled
        {ID_C, true, false},       // no handler at all: disabled
        {ID_D, true, true},        // update handler that does not enable, no command handler
        {ID_RANGE1, false, false},
        {ID_RANGE2, true, false},  // range update handler decides per id
        {ID_RANGE3, false, false},
    };
    AfxUpdateMenuCmdUI(&menu, &target, TRUE);
    for (const Case& c : cases) {
        UINT state = menu.GetMenuState(c.id, MF_BYCOMMAND);
        EXPECT_EQ(c.grayed, (state & MF_GRAYED) != 0) << std::hex << c.id;
        EXPECT_EQ(c.checked, (state & MF_CHECKED) != 0) << std::hex << c.id;
    }
    // Without disable-if-no-handler, items without handlers keep their state.
    menu.EnableMenuItem(ID_C, MF_BYCOMMAND | MF_ENABLED);
    AfxUpdateMenuCmdUI(&menu, &target, FALSE);
    EXPECT_FALSE(menu.GetMenuState(ID_C, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(ID_A, MF_BYCOMMAND) & MF_GRAYED);
}

TEST(CommandUI, HandlerLookupWithoutCallingAndRangeDispatch)
{
    CTarget target;
    AFX_CMDHANDLERINFO info{nullptr, nullptr};
    EXPECT_TRUE(target.OnCmdMsg(ID_B, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(&target, info.pTarget);
    EXPECT_TRUE(target.ran.empty());  // only looked up
    EXPECT_FALSE(target.OnCmdMsg(ID_C, CN_COMMAND, nullptr, &info));
    EXPECT_TRUE(target.OnCmdMsg(ID_RANGE2, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(std::vector<UINT>{ID_RANGE2}, target.ran);
}

// A window routes menu commands through its own target; a command disabled by its update
// handler does not run.
class CCmdWnd : public CWnd {
public:
    CTarget* pOther = nullptr;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pInfo) override
    {
        if (CWnd::OnCmdMsg(nID, nCode, pExtra, pInfo))
            return TRUE;
        return pOther && pOther->OnCmdMsg(nID, nCode, pExtra, pInfo);
    }
};

TEST(CommandUI, MenuCommandsRouteToTheTargetAndDisabledOnesDoNotRun)
{
    CTarget target;
    CCmdWnd w;
    w.pOther = &target;
    ASSERT_TRUE(CreateTestWindow(w));
    struct Case {
        UINT id;
        BOOL enableA;
        std::vector<UINT> ran;
    };
    const Case cases[] = {
        {ID_A, FALSE, {}},
        {ID_A, TRUE, {ID_A}},
        {ID_B, FALSE, {ID_B}},
        {ID_C, FALSE, {}},
        {ID_RANGE3, FALSE, {ID_RANGE3}},
    };
    for (const Case& c : cases) {
        target.ran.clear();
        target.bEnableA = c.enableA;
        w.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, 0), 0);  // what choosing the menu item sends
        EXPECT_EQ(c.ran, target.ran) << std::hex << c.id;
    }
    w.DestroyWindow();
}

// Dialog-bar style updates: child push buttons follow their command's handlers.
TEST(CommandUI, UpdateDialogControlsDisablesOnlyPushButtonsWithoutHandler)
{
    CTarget target;
    CWnd host;
    ASSERT_TRUE(CreateTestWindow(host));
    struct Case {
        UINT id;
        DWORD style;
        bool enabled;
        int check;
    };
    const Case cases[] = {
        {ID_A, BS_PUSHBUTTON, false, 0},      // update handler disables (a push button has no check)
        {ID_B, BS_PUSHBUTTON, true, 0},       // has a command handler
        {ID_C, BS_PUSHBUTTON, false, 0},      // no handler: disabled
        {ID_D, BS_AUTOCHECKBOX, true, 1},     // radio state set, stays enabled
        {0x8030, BS_AUTOCHECKBOX, true, 0},   // a check box without handler is not disabled
    };
    std::vector<std::unique_ptr<CButton>> buttons;
    for (const Case& c : cases) {
        buttons.push_back(std::make_unique<CButton>());
        ASSERT_TRUE(buttons.back()->Create("x", WS_CHILD | c.style, CRect(0, 0, 20, 20), &host, c.id));
    }
    host.UpdateDialogControls(&target, TRUE);
    for (size_t i = 0; i < buttons.size(); i++) {
        EXPECT_EQ(cases[i].enabled, buttons[i]->IsWindowEnabled() != 0) << std::hex << cases[i].id;
        EXPECT_EQ(cases[i].check, buttons[i]->GetCheck()) << std::hex << cases[i].id;
    }
    host.DestroyWindow();
}

// Commands of a dialog go on to its owner and then to the application.
class CRouteApp : public CWinApp {
public:
    CRouteApp() : CWinApp("FrameworkUiTests") {}
    std::vector<UINT> ran;
    afx_msg void OnAppOnly() { ran.push_back(ID_APPONLY); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteApp, CWinApp)
    ON_COMMAND(ID_APPONLY, &CRouteApp::OnAppOnly)
END_MESSAGE_MAP()

class CRouteOwner : public CWnd {
public:
    std::vector<UINT> ran;
    afx_msg void OnB() { ran.push_back(ID_B); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRouteOwner, CWnd)
    ON_COMMAND(ID_B, &CRouteOwner::OnB)
END_MESSAGE_MAP()

TEST(CommandUI, DialogCommandsRouteToOwnerThenApplication)
{
    CRouteApp app;
    CRouteOwner owner;
    ASSERT_TRUE(CreateTestWindow(owner));
    struct alignas(4) {
        DLGTEMPLATE dt;
        WORD menu, cls, title;
    } tmpl{};
    tmpl.dt.style = WS_POPUP;
    tmpl.dt.cx = 50;
    tmpl.dt.cy = 30;
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl.dt, &owner));
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_B, 0), 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPONLY, 0), 0);
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(ID_C, 0), 0);
    EXPECT_EQ(std::vector<UINT>{ID_B}, owner.ran);
    EXPECT_EQ(std::vector<UINT>{ID_APPONLY}, app.ran);
    // Command UI follows the same route: with disable-if-no-handler, only ID_C is disabled.
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_B, "b");
    menu.AppendMenu(MF_STRING, ID_APPONLY, "app");
    menu.AppendMenu(MF_STRING, ID_C, "c");
    AfxUpdateMenuCmdUI(&menu, &dlg, TRUE);
    EXPECT_FALSE(menu.GetMenuState(ID_B, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(menu.GetMenuState(ID_APPONLY, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(ID_C, MF_BYCOMMAND) & MF_GRAYED);
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

}  // namespace
