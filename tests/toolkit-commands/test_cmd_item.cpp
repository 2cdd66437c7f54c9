// Command items: state bits and their groups, basic ids, usage counting, delivery, tips.
#include <gtest/gtest.h>

#include <ExtCmdManager.h>

#include <functional>

#include "cmdtest_res.h"
#include "cmdtest_util.h"

namespace {

// One step of a state test. The expected value is the whole flag word, so a step that disturbs a
// bit outside its group fails too.
struct StateStep
{
    const char* what;
    std::function<void(CExtCmdItem&)> apply;
    UINT expectedState;
};

// Bit 0x1 means disabled; 0x2, 0x4 and 0x8 are check, radio and indeterminate, of which one at
// most is set. The patterns 0x400, 0x1400 and 0x10000400 exclude each other in the same way:
// 0x1401 becomes 0x401 and then 0x10000401, with the disabled bit kept.
TEST(CmdItemState, SettersKeepTheirGroupsExclusive)
{
    // Each step runs on the state the previous ones left.
    const StateStep steps[] = {
        {"check on", [](CExtCmdItem& c) { c.StateSetCheck(true); }, 0x2},
        {"radio on replaces check", [](CExtCmdItem& c) { c.StateSetRadio(true); }, 0x4},
        {"indeterminate replaces radio", [](CExtCmdItem& c) { c.StateSetIndeterminate(true); }, 0x8},
        {"check off clears the group", [](CExtCmdItem& c) { c.StateSetCheck(false); }, 0x0},
        {"disable", [](CExtCmdItem& c) { c.StateEnable(false); }, 0x1},
        {"flag 1400", [](CExtCmdItem& c) { c.StateSetFlag1400(true); }, 0x1401},
        {"flag 400 replaces 1400", [](CExtCmdItem& c) { c.StateSetFlag400(true); }, 0x401},
        {"flag 10000400 replaces 400", [](CExtCmdItem& c) { c.StateSetFlag10000400(true); }, 0x10000401},
        {"flag 800 is independent", [](CExtCmdItem& c) { c.StateSetFlag800(true); }, 0x10000C01},
        {"flag 1400 off clears the group, keeps 800", [](CExtCmdItem& c) { c.StateSetFlag1400(false); }, 0x801},
        {"enable", [](CExtCmdItem& c) { c.StateEnable(true); }, 0x800},
        {"basic", [](CExtCmdItem& c) { c.StateSetBasic(true); }, 0x810},
        {"forced rarely", [](CExtCmdItem& c) { c.StateForceRarely(true); }, 0x830},
        {"flag 80000000", [](CExtCmdItem& c) { c.StateSetFlag80000000(true); }, 0x80000830},
    };
    // One item goes through all the steps, so a step added or moved changes the expected value of
    // those after it.
    CExtCmdItem cmd(100);
    for (const StateStep& s : steps) {
        s.apply(cmd);
        EXPECT_EQ(s.expectedState, cmd.m_dwStateFlags) << s.what;
    }
    cmd.StateSetExFlag1(true);
    // This flag has a word of its own; the ordinary state word must stay as the last step left it.
    EXPECT_EQ(1u, cmd.m_dwExStateFlags);
    EXPECT_EQ(0x80000830u, cmd.m_dwStateFlags);
}

TEST(CmdItemState, GettersOfTheGroupedFlags)
{
    // All three patterns contain 0x400, so StateIsFlag400 is true for each. The other two getters
    // answer only to their own extra bit, 0x1000 or 0x10000000.
    struct Row { const char* what; std::function<void(CExtCmdItem&)> set; bool is400, is1400, is10000400; };
    const Row rows[] = {
        {"1400", [](CExtCmdItem& c) { c.StateSetFlag1400(true); }, true, true, false},
        {"400", [](CExtCmdItem& c) { c.StateSetFlag400(true); }, true, false, false},
        {"10000400", [](CExtCmdItem& c) { c.StateSetFlag10000400(true); }, true, false, true},
    };
    for (const Row& r : rows) {
        CExtCmdItem cmd(100);
        r.set(cmd);
        EXPECT_EQ(r.is400, cmd.StateIsFlag400()) << r.what;
        EXPECT_EQ(r.is1400, cmd.StateIsFlag1400()) << r.what;
        EXPECT_EQ(r.is10000400, cmd.StateIsFlag10000400()) << r.what;
    }
    CExtCmdItem cmd(100);
    // A new item has no state bits, and since 0x1 stands for disabled it starts enabled.
    EXPECT_TRUE(cmd.StateIsEnable());
    cmd.StateEnable(false);
    EXPECT_FALSE(cmd.StateIsEnable());
}

TEST(CmdItemState, FrameworkCommandsAreAlwaysBasicAndNeverForcedRarely)
{
    struct Row { UINT id; bool basic; };
    // The ids lie on both sides of the range limits: 0xF000 to 0xF1EF, 0xE110 to 0xE11F, 0xE210 to
    // 0xE21F and 0xFF00 to 0xFF09 are basic by their number alone, without the basic bit.
    const Row rows[] = {
        {0xF000, true}, {0xF060, true}, {0xF1EF, true}, {0xF1F0, false},
        {0xE110, true}, {0xE11F, true}, {0xE120, false}, {0xE10F, false},
        {0xE210, true}, {0xE21F, true}, {0xE220, false},
        {0xFF00, true}, {0xFF09, true}, {0xFF0A, false},
        {100, false}, {0xFFFE, false},
    };
    for (const Row& r : rows) {
        CExtCmdItem cmd(r.id);
        EXPECT_EQ(r.basic, cmd.StateIsBasic()) << std::hex << r.id;
        // For a basic command the request has no effect that StateIsForceRarely would report.
        cmd.StateForceRarely(true);
        EXPECT_EQ(!r.basic, cmd.StateIsForceRarely()) << std::hex << r.id;
    }
}

TEST(CmdItemUsage, CountsHalveEveryItemAtTheLimit)
{
    CExtCmdProfile profile("usage");
    CExtCmdItem* a = profile.CmdAllocPtr(100);
    CExtCmdItem* b = profile.CmdAllocPtr(101);
    CExtCmdItem* basic = profile.CmdAllocPtr(102);
    CExtCmdItem* rare = profile.CmdAllocPtr(103);
    ASSERT_TRUE(a && b && basic && rare);
    basic->StateSetBasic(true);
    rare->StateForceRarely(true);

    a->IncrementUsageCount();
    a->IncrementUsageCount();
    b->IncrementUsageCount();
    basic->IncrementUsageCount();
    rare->IncrementUsageCount();
    EXPECT_EQ(2u, a->GetUsageTickCount());
    EXPECT_EQ(1u, b->GetUsageTickCount());
    EXPECT_EQ(0u, basic->GetUsageTickCount());
    EXPECT_EQ(0u, rare->GetUsageTickCount());
    EXPECT_EQ(3u, profile.m_nTotalTickCount);
    // Percentages are cut, not rounded: 2 of 3 uses give 66 and 1 of 3 gives 33. The basic and the
    // forced-rarely command add nothing to the total.
    EXPECT_EQ(66u, a->GetUsagePercent());
    EXPECT_EQ(33u, b->GetUsagePercent());

    // Rarely used: below the threshold of the profile (10 percent at first).
    a->SetProfileRarelyPercent(50);
    EXPECT_EQ(50u, profile.m_nRarelyPercent);
    EXPECT_FALSE(a->StateIsRarelyUsed());
    EXPECT_TRUE(b->StateIsRarelyUsed());
    EXPECT_FALSE(basic->StateIsRarelyUsed());
    // Values above 100 are limited to 100.
    a->SetProfileRarelyPercent(250);
    EXPECT_EQ(100u, profile.m_nRarelyPercent);

    a->m_nUsageTickCount = 1000;
    b->m_nUsageTickCount = 7;
    // One use short of the limit. The use is counted first and then everything is halved: the
    // total goes from 0xFFFFFFFE to 0x7FFFFFFF, a from 1001 to 500 and b, which was not used, from
    // 7 to 3. Halving all items together keeps their shares roughly as they were.
    profile.m_nTotalTickCount = 0xFFFFFFFDu;
    a->IncrementUsageCount();
    EXPECT_EQ(0x7FFFFFFFu, profile.m_nTotalTickCount);
    EXPECT_EQ(500u, a->GetUsageTickCount());
    EXPECT_EQ(3u, b->GetUsageTickCount());

    profile.ResetUsageStatistics();
    EXPECT_EQ(0u, profile.m_nTotalTickCount);
    EXPECT_EQ(0u, a->GetUsageTickCount());
    // With a total of 0 the percentage is 0; there must be no division by the total.
    EXPECT_EQ(0u, b->GetUsagePercent());
}

TEST(CmdItemDelivery, SystemCommandsGoAsSysCommandWithTheCursor)
{
    RecordingWindow wnd;
    CExtCmdProfile profile("deliver");
    CExtCmdItem* cmd = profile.CmdAllocPtr(ID_CMD_OPEN);
    // This id lies in the system range, so it is delivered as WM_SYSCOMMAND. The recorder answers
    // that message itself and DefWindowProc does not see it.
    CExtCmdItem* sys = profile.CmdAllocPtr(0xF1E0);
    ASSERT_TRUE(cmd && sys);
    ::SetCursorPos(123, 45);
    // The position is read back because the screen may not allow the one asked for; the expected
    // lParam is built from the real one.
    POINT pt = {};
    ::GetCursorPos(&pt);

    EXPECT_TRUE(cmd->Deliver(wnd.hwnd(), true));
    EXPECT_TRUE(sys->Deliver(wnd.hwnd(), true));
    EXPECT_TRUE(cmd->Deliver(wnd.hwnd(), false));   // posted
    // The posted command is still in the queue, so only the two sent ones have been recorded.
    EXPECT_EQ(2u, wnd.msgs.size());
    PumpPending(wnd.hwnd());
    // Without a window the delivery fails and is not counted as a use, which is why the count
    // below is 2 and not 3.
    EXPECT_FALSE(cmd->Deliver(nullptr, true));

    struct Row { UINT message; WPARAM wParam; LPARAM lParam; };
    const Row expected[] = {
        {WM_COMMAND, ID_CMD_OPEN, 0},
        {WM_SYSCOMMAND, 0xF1E0, MAKELPARAM(pt.x, pt.y)},
        {WM_COMMAND, ID_CMD_OPEN, 0},
    };
    ASSERT_EQ(3u, wnd.msgs.size());
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(expected[i].message, wnd.msgs[i].message) << i;
        EXPECT_EQ(expected[i].wParam, wnd.msgs[i].wParam) << i;
        EXPECT_EQ(expected[i].lParam, wnd.msgs[i].lParam) << i;
    }
    // Two uses of the ordinary command; the system command is basic and not counted.
    EXPECT_EQ(2u, cmd->GetUsageTickCount());
    EXPECT_EQ(0u, sys->GetUsageTickCount());
    EXPECT_EQ(2u, profile.m_nTotalTickCount);
}

TEST(CmdItemDelivery, ToOwnerPrefersTheExplicitOwner)
{
    RecordingWindow owner;
    RecordingWindow other;
    CExtCmdItem cmd(ID_CMD_SAVE);
    CWnd wnd;
    // The CWnd has no window attached yet.
    EXPECT_FALSE(cmd.DeliverToOwner(&wnd, true));   // no handle
    // A child of the second recorder: with no explicit owner set, the command goes to that parent.
    wnd.Attach(::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, other.hwnd(), nullptr,
                                 nullptr, nullptr));
    EXPECT_TRUE(cmd.DeliverToOwner(&wnd, true));
    wnd.m_hWndOwner = owner.hwnd();
    EXPECT_TRUE(cmd.DeliverToOwner(&wnd, true));
    // One message each: the second delivery went to the explicit owner alone and not to the parent
    // as well.
    EXPECT_EQ(1u, other.msgs.size());
    EXPECT_EQ(1u, owner.msgs.size());
    EXPECT_FALSE(cmd.DeliverToWindow(nullptr, true));
    ::DestroyWindow(wnd.Detach());
}

TEST(CmdItemTips, StringResourcesSplitAtTheLastLineFeed)
{
    struct Row { UINT id; bool result; const char* tip; const char* status; };
    // The text before the line feed is the status text, the part after it the tip. ID_CMD_SAVE has
    // no tip part, so all of its text is status and the load still succeeds. The last id does not
    // fit the 16 bits of a resource id.
    const Row rows[] = {
        {ID_CMD_OPEN, true, "Open", "Opens an existing file (read)"},
        {ID_CMD_SAVE, true, "", "Saves the active document"},
        {ID_CMD_BLANK, false, "", ""},
        {999, false, "", ""},
        {0, false, "", ""},
        {0x80000001u, false, "", ""},
    };
    for (const Row& r : rows) {
        CExtCmdItem cmd(r.id);
        // Filled beforehand to show that the old texts go away even when loading fails.
        cmd.m_sTipTool = "old tip";
        cmd.m_sTipStatus = "old status";
        EXPECT_EQ(r.result, cmd.TipsLoad()) << r.id;
        EXPECT_STREQ(r.tip, cmd.m_sTipTool) << r.id;
        EXPECT_STREQ(r.status, cmd.m_sTipStatus) << r.id;
    }
}

TEST(CmdItemTexts, CopyOverwriteAndFill)
{
    CExtCmdItem a(5);
    a.m_sMenuText = "Menu";
    a.m_nIconIdx = 3;
    CExtCmdItem t(5);
    t.m_sToolbarText = "Tb";
    t.m_sAccelText = "F5";
    t.m_sMenuText = "Other";
    CExtCmdItem fill(a);
    // Filling takes over only what is empty here: the accelerator comes from t, while the menu
    // text stays. Overwriting further down replaces the menu text too, and adds the toolbar text.
    // The icon index remains 3 in both cases.
    fill.FillMissingFromOther(t);
    EXPECT_STREQ("Menu", fill.m_sMenuText);
    EXPECT_STREQ("", fill.m_sToolbarText);   // the toolbar text is not filled
    EXPECT_STREQ("F5", fill.m_sAccelText);
    EXPECT_EQ(3, fill.m_nIconIdx);
    CExtCmdItem over(a);
    over.OverwriteFromOther(t);
    EXPECT_STREQ("Other", over.m_sMenuText);
    EXPECT_STREQ("Tb", over.m_sToolbarText);
    EXPECT_EQ(3, over.m_nIconIdx);

    CExtCmdItem d(7);
    EXPECT_EQ(0, d.m_nLParamA);
    EXPECT_EQ(100, d.m_nLParamB);
    EXPECT_EQ(-2, d.m_nLParamC);
    EXPECT_EQ(250, d.m_nLParamD);
    // The texts are set one after another to show which is preferred: the display text is the
    // toolbar text until there is a menu text, and the name text prefers the tip to the toolbar
    // text.
    EXPECT_STREQ("", d.GetDisplayText());
    d.m_sToolbarText = "tb";
    EXPECT_STREQ("tb", d.GetDisplayText());
    d.m_sTipTool = "tip";
    EXPECT_STREQ("tip", d.GetNameText());
    d.m_sMenuText = "menu";
    EXPECT_STREQ("menu", d.GetDisplayText());
}

TEST(CmdItemUI, UpdateHandlersSetTheItemState)
{
    CExtCmdItem cmd(77);
    // The adapter has no state of its own to check here: what a handler calls on it shows up in
    // the item behind it.
    CExtCmdItemUI ui(&cmd);
    EXPECT_EQ(77u, ui.m_nID);
    ui.Enable(FALSE);
    EXPECT_TRUE(ui.m_bEnableChanged);
    EXPECT_FALSE(cmd.StateIsEnable());
    ui.SetCheck(1);
    // The disabled bit 0x1 stays throughout and only the check group changes: check gives 0x3,
    // indeterminate 0x9, radio 0x5, and 0 clears the group back to 0x1.
    EXPECT_EQ(0x3u, cmd.m_dwStateFlags);
    ui.SetCheck(2);
    EXPECT_EQ(0x9u, cmd.m_dwStateFlags);
    ui.SetRadio(TRUE);
    EXPECT_EQ(0x5u, cmd.m_dwStateFlags);
    ui.SetCheck(0);
    EXPECT_EQ(0x1u, cmd.m_dwStateFlags);
    ui.SetText("Neu");
    EXPECT_STREQ("Neu", cmd.m_sMenuText);
    // A null text is taken as an empty one.
    ui.SetText(nullptr);
    EXPECT_STREQ("", cmd.m_sMenuText);

    // System and window-list commands are enabled without asking a handler.
    CExtCmdItem sys(0xF020);
    // Disabled first, so that the enabled state found afterwards must come from the update. The
    // target has no handlers at all.
    sys.StateEnable(false);
    CCmdTarget target;
    EXPECT_TRUE(sys.DoUpdateCmdUI(&target));
    EXPECT_TRUE(sys.StateIsEnable());
    // An ordinary command without a handler is disabled.
    CExtCmdItem plain(4711);
    plain.DoUpdateCmdUI(&target);
    EXPECT_FALSE(plain.StateIsEnable());
}

TEST(CmdItemUsage, OnlyCountedOrdinaryCommandsAreSaved)
{
    struct Row { UINT id; UINT state; UINT count; bool saved; };
    const Row rows[] = {
        {100, 0, 3, true}, {100, 0, 0, false}, {100, 0x10, 3, false}, {100, 0x20, 3, false},
        {100, 0x40, 3, false}, {0xF010, 0, 3, false}, {0xE110, 0, 3, false},
    };
    for (const Row& r : rows) {
        CExtCmdItem cmd(r.id);
        // Written directly, because the setters would not show each bit on its own and counting
        // skips basic items.
        cmd.m_dwStateFlags = r.state;
        cmd.m_nUsageTickCount = r.count;
        EXPECT_EQ(r.saved, cmd.IsUsageRecordSaved()) << std::hex << r.id << " " << r.state;
    }
}

} // namespace

namespace {

// A command target whose update handler checks command 500 and disables 501.
class UpdateTarget : public CCmdTarget
{
public:
    // The handler knows only the CCmdUI interface; that its calls change the command item is what
    // the test below checks.
    void OnUpdate500(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(1);
        pCmdUI->SetText("Geprueft");
    }
    void OnUpdate501(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    // Empty on purpose: its entry in the message map is enough to keep command 502 enabled.
    void OnCommand502() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdateTarget, CCmdTarget)
    ON_UPDATE_COMMAND_UI(500, &UpdateTarget::OnUpdate500)
    ON_UPDATE_COMMAND_UI(501, &UpdateTarget::OnUpdate501)
    ON_COMMAND(502, &UpdateTarget::OnCommand502)
END_MESSAGE_MAP()

TEST(CmdItemUI, UpdateHandlersOfTheTargetReachTheItem)
{
    UpdateTarget target;
    struct Row { UINT id; bool enabled; bool checked; const char* text; };
    const Row rows[] = {
        {500, true, true, "Geprueft"},
        {501, false, false, ""},
        {502, true, false, ""},     // a handler, no update handler: enabled
        {503, false, false, ""},    // neither: disabled
    };
    for (const Row& r : rows) {
        // A fresh item for each row starts enabled, so the disabled state of 501 and 503 comes
        // from the update.
        CExtCmdItem cmd(r.id);
        cmd.DoUpdateCmdUI(&target);
        EXPECT_EQ(r.enabled, cmd.StateIsEnable()) << r.id;
        EXPECT_EQ(r.checked, cmd.StateGetCheck()) << r.id;
        EXPECT_STREQ(r.text, cmd.m_sMenuText) << r.id;
    }
}

} // namespace
