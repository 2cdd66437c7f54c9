// Popup menus in customize mode: the insertion mark and the item frame as the look paints
// them, presses of the user on the items of a customized menu (select, context menu through
// the customize site, resizing an item's control by its edge) and the menu as a target of
// command drags. Real windows, input through the system.
#include "menutest_util.h"

#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <ExtPaintManager.h>
#include <ExtPopupMenuCustomize.h>

#include <string>
#include <vector>

using namespace menutest;

namespace {

// ---- the look's two customize marks, painted into memory ----------------------------------

// A 60 x 40 white bitmap the look paints into; pixels read back from memory.
class Canvas
{
public:
    Canvas()
    {
        BITMAPINFO bmi = telvtest::TopDown32(kCx, kCy);
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBmp = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = ::SelectObject(m_hDC, m_hBmp);
        for (int i = 0; i < kCx * kCy; ++i)
            m_pBits[i] = 0x00FFFFFF;
    }
    ~Canvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBmp);
        ::DeleteDC(m_hDC);
    }
    CDC& DC() { return *CDC::FromHandle(m_hDC); }
    // Whether the pixel carries the mark colour (anything but the white ground).
    bool Marked(int x, int y) const
    {
        ::GdiFlush();
        return (m_pBits[y * kCx + x] & 0x00FFFFFF) != 0x00FFFFFF;
    }
    static constexpr int kCx = 60, kCy = 40;

private:
    HDC m_hDC = nullptr;
    HBITMAP m_hBmp = nullptr;
    HGDIOBJ m_hOld = nullptr;
    DWORD* m_pBits = nullptr;
};

} // namespace

TEST(MenuCustomizeLook, TheInsertionMarkIsALineWithSerifsAcrossTheBand)
{
    CExtPaintManager pm;
    EXPECT_EQ(6, pm.GetItemGripMetrics().cx);
    EXPECT_EQ(6, pm.GetItemGripMetrics().cy);
    struct Probe { int x, y; bool marked; };
    // Band (10, 20) - (50, 26): the line is rows 22 and 23; serifs 1 x 6 at x 10 and 49,
    // 2 x 4 inside them (x 11-12 and 47-48, rows 21-24).
    {
        Canvas c;
        pm.PaintMenuDropMarker(c.DC(), RECT{10, 20, 50, 26}, true, 0);
        const Probe probes[] = {
            {30, 22, true}, {30, 23, true}, {30, 21, false}, {30, 24, false}, {9, 23, false}, {50, 23, false},
            {10, 20, true}, {10, 25, true}, {10, 26, false}, {10, 19, false}, {11, 21, true}, {12, 24, true},
            {11, 20, false}, {13, 21, false}, {49, 20, true}, {49, 25, true}, {48, 21, true}, {47, 24, true},
            {46, 21, false}, {48, 20, false},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(p.marked, c.Marked(p.x, p.y)) << "horizontal " << p.x << "," << p.y;
        }
    }
    // The same mark turned for a vertical band (20, 5) - (26, 35): the line is columns 22
    // and 23.
    {
        Canvas c;
        pm.PaintMenuDropMarker(c.DC(), RECT{20, 5, 26, 35}, false, 0);
        const Probe probes[] = {
            {22, 20, true}, {23, 20, true}, {21, 20, false}, {24, 20, false}, {22, 4, false}, {22, 35, false},
            {20, 5, true}, {25, 5, true}, {21, 6, true}, {24, 7, true}, {20, 6, false}, {20, 34, true},
            {25, 34, true}, {21, 33, true}, {24, 32, true}, {21, 31, false},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(p.marked, c.Marked(p.x, p.y)) << "vertical " << p.x << "," << p.y;
        }
    }
    // An empty band paints nothing.
    {
        Canvas c;
        pm.PaintMenuDropMarker(c.DC(), RECT{10, 20, 10, 26}, true, 0);
        for (int y = 18; y < 28; ++y) {
            EXPECT_FALSE(c.Marked(10, y)) << y;
        }
    }
}

TEST(MenuCustomizeLook, TheCustomizeFrameIsTwoPixelsInsideTheRectangle)
{
    CExtPaintManager pm;
    Canvas c;
    pm.PaintMenuCustomizeFrame(c.DC(), RECT{5, 5, 45, 25});
    struct Probe { int x, y; bool marked; };
    const Probe probes[] = {
        {5, 15, true}, {6, 15, true}, {7, 15, false}, {4, 15, false}, {44, 15, true}, {43, 15, true},
        {42, 15, false}, {45, 15, false}, {25, 5, true}, {25, 6, true}, {25, 7, false}, {25, 24, true},
        {25, 23, true}, {25, 22, false}, {25, 25, false}, {5, 5, true}, {44, 24, true}, {25, 15, false},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(p.marked, c.Marked(p.x, p.y)) << p.x << "," << p.y;
    }
}

namespace {

// ---- a customized menu of a frame with a customize site ----------------------------------

// A site that records what the menus ask of it and answers the context menu as the test
// says, or with the base site's button menu.
class RecordingSite : public CExtCustomizeSite
{
public:
    enum class Answer { Nothing, Delete, BeginGroup, Base };
    Answer m_answer = Answer::Nothing;
    std::vector<std::string> m_calls;

    bool CustomizedNodeSet(CExtCustomizeCmdTreeNode* pNode) override
    {
        m_calls.push_back("edit " + Name(pNode));
        return CExtCustomizeSite::CustomizedNodeSet(pNode);
    }
    bool OnCustomizeTreeNodeContextMenu(CExtToolControlBar* pBar, CExtBarButton* pButton,
                                        CExtCustomizeCmdTreeNode* pNode, POINT ptScreen, bool bCanBeginGroup,
                                        bool& bDeleted) override
    {
        m_ptContext = ptScreen;
        m_calls.push_back("context " + Name(pNode) + (bCanBeginGroup ? " group" : " nogroup")
                          + (pBar == nullptr && pButton == nullptr ? "" : " bar"));
        if (m_answer == Answer::Base)
            return CExtCustomizeSite::OnCustomizeTreeNodeContextMenu(pBar, pButton, pNode, ptScreen, bCanBeginGroup,
                                                                     bDeleted);
        bDeleted = m_answer == Answer::Delete;
        if (m_answer == Answer::BeginGroup)
            pNode->ModifyFlags(0x10);
        return m_answer != Answer::Nothing;
    }
    static std::string Name(const CExtCustomizeCmdTreeNode* pNode)
    {
        return pNode != nullptr ? std::to_string(pNode->GetCmdID(false)) : std::string("none");
    }
    POINT m_ptContext = {0, 0};
};

// The tree 100 | 101 | group: 102 | 103 of the frame's menu.
struct TreeCustomize
{
    CExtCustomizeCmdTreeNode root;
    TreeCustomize() { Reset(); }
    void Reset()
    {
        while (root.GetNodeCount() > 0)
            delete root.ElementAt(0);
        for (UINT id = 100; id <= 103; ++id)
            root.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(id, id, nullptr, id == 102 ? 0x10 : 0));
    }
    CExtCustomizeCmdTreeNode* Node(UINT nCmdID)
    {
        for (int i = 0; i < root.GetNodeCount(); ++i)
            if (root.ElementAt(i)->GetCmdID(false) == nCmdID)
                return root.ElementAt(i);
        return nullptr;
    }
    std::vector<UINT> Ids() const
    {
        std::vector<UINT> ids;
        for (int i = 0; i < root.GetNodeCount(); ++i)
            ids.push_back(root.ElementAt(i)->GetCmdID(false));
        return ids;
    }
};

std::vector<UINT> ItemIds(const CExtPopupMenuWnd& menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < menu.ItemGetCount(); ++i)
        ids.push_back(menu.ItemGetCmdID(i));
    return ids;
}

class MenuCustomize : public FrameMenuTest<>
{
protected:
    MenuCustomize() : FrameMenuTest<>(true) {}
    void SetUp() override
    {
        FrameMenuTest<>::SetUp();
        ASSERT_TRUE(m_site.RegisterWindow(Frame()));
        m_site.SetCustomizeMode(true);
    }
    void TearDown() override
    {
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        m_site.CustomizedNodeSet(nullptr);
        m_site.UnregisterWindow(Frame());
        FrameMenuTest<>::TearDown();
    }
    // The tree's menu, tracked in customize mode at (150, 150) and shown.
    CExtPopupMenuWnd* Open()
    {
        auto* p = new CExtPopupMenuWnd;
        EXPECT_TRUE(p->CreatePopupMenu(Frame()));
        EXPECT_TRUE(p->UpdateFromCmdTarget(Frame(), &m_tree.root, true));
        EXPECT_TRUE(p->TrackPopupMenu(0x4000, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
        EXPECT_TRUE(p->IsCustomizeMode());
        Pump();
        return p;
    }
    RECT ItemRect(CExtPopupMenuWnd* p, int nItem)
    {
        RECT rc = {0, 0, 0, 0};
        EXPECT_TRUE(p->GetItemRect(nItem, rc, true));
        return rc;
    }
    POINT ItemPoint(CExtPopupMenuWnd* p, int nItem, int dy = 0)
    {
        const RECT rc = ItemRect(p, nItem);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2 + dy};
        ::ClientToScreen(p->GetSafeHwnd(), &pt);
        return pt;
    }
    static bool IsMarkColour(COLORREF clr) { return clr == ::GetSysColor(COLOR_BTNTEXT); }

    RecordingSite m_site;
    TreeCustomize m_tree;
};

} // namespace

TEST_F(MenuCustomize, TheInsertionMarkSitsOnTheItemItNamesOrAboveTheSeparatorOrTheEnd)
{
    CExtPopupMenuWnd* p = Open();
    ASSERT_EQ((std::vector<UINT>{100, 101, 0, 102, 103}), ItemIds(*p));
    // Drop index -> the item whose band carries the mark (-1: none), at its top or bottom.
    struct Row { int nDropIndex; int nItem; bool bTop; };
    const Row rows[] = {
        {-1, -1, true}, {0, 0, true}, {1, 1, true},
        {2, 1, false},   // before the separator: at the bottom of the item above it
        {3, 3, true}, {5, 4, false},   // after the last item: at its bottom
    };
    for (const Row& r : rows) {
        p->SetDropIndex(r.nDropIndex);
        EXPECT_EQ(r.nDropIndex, p->GetDropIndex());
        char name[64];
        std::snprintf(name, sizeof(name), "toolkit_menus_customize_drop%d.bmp", r.nDropIndex + 1);
        const ClientPixels shot = ShootClient(p->GetSafeHwnd(), name);
        ASSERT_TRUE(shot.IsComplete());
        for (int nItem : {0, 1, 3, 4}) {
            const RECT rc = ItemRect(p, nItem);
            // The line of a band runs through rows 2 and 3 of its 6 rows; 6 pixels in from
            // the right edge only the line is drawn.
            const int x = rc.right - 6;
            const bool bTopMarked = IsMarkColour(shot.At(x, rc.top + 2)) && IsMarkColour(shot.At(x, rc.top + 3));
            const bool bBottomMarked =
                IsMarkColour(shot.At(x, rc.bottom - 4)) && IsMarkColour(shot.At(x, rc.bottom - 3));
            EXPECT_EQ(nItem == r.nItem && r.bTop, bTopMarked) << "drop " << r.nDropIndex << " item " << nItem;
            EXPECT_EQ(nItem == r.nItem && !r.bTop, bBottomMarked) << "drop " << r.nDropIndex << " item " << nItem;
        }
    }
    // An index past the end is no mark.
    p->SetDropIndex(9);
    EXPECT_EQ(-1, p->GetDropIndex());
}

TEST_F(MenuCustomize, ALeftPressSelectsTheItemFramesItAndChoosesNothing)
{
    CExtPopupMenuWnd* p = Open();
    const HWND hMenu = p->GetSafeHwnd();
    MoveMouseTo(ItemPoint(p, 3));
    ClickLeft();
    ASSERT_TRUE(PumpUntil([&] { return m_site.CustomizedNodeGet() == m_tree.Node(102); }));
    Pump();
    EXPECT_EQ((std::vector<std::string>{"edit 102"}), m_site.m_calls);
    EXPECT_EQ(3, p->GetCurIndex());
    // The menu stays open and no command reaches the receiver.
    EXPECT_TRUE(::IsWindowVisible(hMenu));
    EXPECT_TRUE(m_frame.m_commands.empty());
    // The frame: two rows and columns of the mark colour inside the item's edges, only on
    // the item the site edits.
    const ClientPixels shot = ShootClient(hMenu, "toolkit_menus_customize_frame.bmp");
    ASSERT_TRUE(shot.IsComplete());
    const RECT rc = ItemRect(p, 3);
    const int yMid = (rc.top + rc.bottom) / 2;
    EXPECT_TRUE(IsMarkColour(shot.At(rc.left, yMid)));
    EXPECT_TRUE(IsMarkColour(shot.At(rc.left + 1, yMid)));
    EXPECT_TRUE(IsMarkColour(shot.At(rc.right - 1, yMid)));
    EXPECT_TRUE(IsMarkColour(shot.At(rc.right - 2, yMid)));
    EXPECT_TRUE(IsMarkColour(shot.At(rc.right - 6, rc.top)));
    EXPECT_TRUE(IsMarkColour(shot.At(rc.right - 6, rc.bottom - 1)));
    const RECT rcOther = ItemRect(p, 0);
    EXPECT_FALSE(IsMarkColour(shot.At(rcOther.right - 1, (rcOther.top + rcOther.bottom) / 2)));
    EXPECT_FALSE(IsMarkColour(shot.At(rcOther.right - 6, rcOther.top)));
    // The node whose drop-down the site has open is framed as well.
    m_site.DropTargetPopupTrack(m_tree.Node(100), RECT{0, 0, 0, 0}, POINT{0, 0}, 0);
    const ClientPixels shot2 = ShootClient(hMenu, "toolkit_menus_customize_frame2.bmp");
    ASSERT_TRUE(shot2.IsComplete());
    EXPECT_TRUE(IsMarkColour(shot2.At(rcOther.right - 1, (rcOther.top + rcOther.bottom) / 2)));
    EXPECT_TRUE(IsMarkColour(shot2.At(rcOther.right - 6, rcOther.top)));
    EXPECT_TRUE(IsMarkColour(shot2.At(rc.left, yMid)));
    m_site.DropTargetPopupCancel();
}

TEST_F(MenuCustomize, ARightPressOpensTheSitesContextMenuAndTheLevelFollowsTheChange)
{
    struct Row
    {
        const char* what;
        RecordingSite::Answer answer;
        int nItem;
        std::vector<std::string> calls;
        std::vector<UINT> items, nodes;
    };
    const Row rows[] = {
        {"nothing chosen", RecordingSite::Answer::Nothing, 1, {"edit 101", "context 101 group"},
         {100, 101, 0, 102, 103}, {100, 101, 102, 103}},
        {"deleted", RecordingSite::Answer::Delete, 1, {"edit 101", "context 101 group", "edit none"},
         {100, 0, 102, 103}, {100, 102, 103}},
        {"begins a group", RecordingSite::Answer::BeginGroup, 4, {"edit 103", "context 103 group"},
         {100, 101, 0, 102, 0, 103}, {100, 101, 102, 103}},
        {"the first item cannot begin a group", RecordingSite::Answer::Nothing, 0,
         {"edit 100", "context 100 nogroup"}, {100, 101, 0, 102, 103}, {100, 101, 102, 103}},
    };
    for (const Row& r : rows) {
        m_tree.Reset();
        m_site.m_calls.clear();
        m_site.m_answer = r.answer;
        CExtPopupMenuWnd* p = Open();
        const HWND hMenu = p->GetSafeHwnd();
        RECT rcBefore;
        ::GetWindowRect(hMenu, &rcBefore);
        RECT rcOuter1;
        ASSERT_TRUE(p->GetItemRect(1, rcOuter1, false));
        const int cyItem = rcOuter1.bottom - rcOuter1.top;
        const POINT pt = ItemPoint(p, r.nItem);
        MoveMouseTo(pt);
        SendButton(MOUSEEVENTF_RIGHTDOWN);
        SendButton(MOUSEEVENTF_RIGHTUP);
        ASSERT_TRUE(PumpUntil([&] { return m_site.m_calls.size() >= r.calls.size(); })) << r.what;
        Pump();
        EXPECT_EQ(r.calls, m_site.m_calls) << r.what;
        EXPECT_EQ(pt.x, m_site.m_ptContext.x) << r.what;
        EXPECT_EQ(pt.y, m_site.m_ptContext.y) << r.what;
        EXPECT_EQ(r.items, ItemIds(*p)) << r.what;
        EXPECT_EQ(r.nodes, m_tree.Ids()) << r.what;
        // The level keeps its place and takes the height its items need now.
        RECT rcAfter;
        ::GetWindowRect(hMenu, &rcAfter);
        EXPECT_EQ(rcBefore.left, rcAfter.left) << r.what;
        EXPECT_EQ(rcBefore.top, rcAfter.top) << r.what;
        const int nGrown = (rcAfter.bottom - rcAfter.top) - (rcBefore.bottom - rcBefore.top);
        if (r.answer == RecordingSite::Answer::Delete) {
            EXPECT_EQ(-cyItem, nGrown) << r.what;
        }
        else if (r.answer == RecordingSite::Answer::Nothing)
            EXPECT_EQ(0, nGrown) << r.what;
        else
            EXPECT_GT(nGrown, 0) << r.what;
        EXPECT_TRUE(m_frame.m_commands.empty()) << r.what;
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        m_site.CustomizedNodeSet(nullptr);
    }
}

TEST_F(MenuCustomize, AsADropTargetTheMarkFollowsThePointerAndADropPutsACopyIntoTheTree)
{
    CExtPopupMenuWnd* p = Open();
    CExtPopupMenuCustomize::CDropTarget* pTarget = CExtPopupMenuCustomize::GetDropTarget(p);
    ASSERT_NE(nullptr, pTarget);
    CExtCustomizeCmdTreeNode dragged(110, 110, nullptr, 0x10, nullptr, "&Neu");
    CExtCustomizeSite::CCmdDragInfo info;
    info.m_pNode = &dragged;
    const RECT rc1 = ItemRect(p, 1), rc4 = ItemRect(p, 4);
    RECT rcClient;
    ::GetClientRect(p->GetSafeHwnd(), &rcClient);
    // Point (client) and keys -> effect and drop index.
    struct Row { const char* what; POINT pt; DWORD dwKeys; DWORD dwEffect; int nDropIndex; };
    const Row rows[] = {
        {"upper half of item 1", {rc1.left + 20, rc1.top + 2}, MK_LBUTTON, 2, 1},
        {"lower half of item 1", {rc1.left + 20, rc1.bottom - 2}, MK_LBUTTON, 2, 2},
        {"with Ctrl a copy", {rc1.left + 20, rc1.top + 2}, MK_LBUTTON | MK_CONTROL, 1, 1},
        {"lower half of the last item", {rc4.left + 20, rc4.bottom - 2}, MK_LBUTTON, 2, 5},
        {"outside the window", {rcClient.right + 5, rc1.top}, MK_LBUTTON, 0, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.dwEffect, pTarget->OnCmdDragEnter(info, CPoint(r.pt), r.dwKeys)) << r.what;
        EXPECT_EQ(r.nDropIndex, p->GetDropIndex()) << r.what;
    }
    pTarget->OnCmdDragLeave();
    EXPECT_EQ(-1, p->GetDropIndex());
    // Dropped into the upper half of 101: a copy goes before 101, without its group start.
    RECT rcBefore;
    ::GetWindowRect(p->GetSafeHwnd(), &rcBefore);
    EXPECT_TRUE(pTarget->OnCmdDrop(info, CPoint(rc1.left + 20, rc1.top + 2), 2));
    Pump();
    EXPECT_EQ((std::vector<UINT>{100, 110, 101, 102, 103}), m_tree.Ids());
    EXPECT_NE(&dragged, m_tree.Node(110));
    EXPECT_EQ(0u, m_tree.Node(110)->GetFlags() & 0x10);
    EXPECT_EQ(nullptr, dragged.GetParentNode());
    EXPECT_EQ((std::vector<UINT>{100, 110, 101, 0, 102, 103}), ItemIds(*p));
    EXPECT_STREQ("&Neu", p->ItemGetText(1));
    EXPECT_EQ(-1, p->GetDropIndex());
    RECT rcAfter;
    ::GetWindowRect(p->GetSafeHwnd(), &rcAfter);
    RECT rcOuter1;
    ASSERT_TRUE(p->GetItemRect(1, rcOuter1, false));
    EXPECT_EQ((rcBefore.bottom - rcBefore.top) + (rcOuter1.bottom - rcOuter1.top), rcAfter.bottom - rcAfter.top);
    // Nothing lands without an effect, and a menu outside customize mode has no target.
    EXPECT_FALSE(pTarget->OnCmdDrop(info, CPoint(rc1.left + 20, rc1.top + 2), 0));
    EXPECT_EQ(6, p->ItemGetCount());
    CExtPopupMenuWnd plain;
    EXPECT_EQ(nullptr, CExtPopupMenuCustomize::GetDropTarget(&plain));
}

TEST_F(MenuCustomize, TheEdgeOfAResizableItemSizesItsControl)
{
    m_tree.Node(101)->ModifyFlags(0x4000);
    CExtPopupMenuWnd* p = Open();
    CString sValue = "Wert";
    ASSERT_TRUE(p->ItemSetInplaceEdit(1, &sValue, 60));
    ::SendMessageA(p->GetSafeHwnd(), CExtPopupMenuCustomize::WM_EXT_CUSTOMIZE_RELAYOUT, 0, 0);
    const int nMeasured = p->ItemGetInfo(1).m_nMeasuredWidth;
    // The edge zones belong to the current item only.
    const RECT rc = ItemRect(p, 1);
    const int yMid = (rc.top + rc.bottom) / 2;
    EXPECT_EQ(0, CExtPopupMenuCustomize::HitTestGripZone(p, POINT{rc.right - 1, yMid}));
    MoveMouseTo(ItemPoint(p, 1));
    ClickLeft();
    ASSERT_TRUE(PumpUntil([&] { return p->GetCurIndex() == 1; }));
    // x inside the item -> zone: 3 pixels at each edge (half the look's 6-pixel grip).
    struct Row { int x; int nZone; };
    const Row rows[] = {
        {rc.left, -1}, {rc.left + 2, -1}, {rc.left + 3, 0}, {rc.right - 4, 0}, {rc.right - 3, 1}, {rc.right - 1, 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.nZone, CExtPopupMenuCustomize::HitTestGripZone(p, POINT{r.x, yMid})) << r.x;
    }
    // Over the zone the cursor is the toolkit's horizontal sizing one.
    POINT ptEdge = {rc.right - 2, yMid};
    ::ClientToScreen(p->GetSafeHwnd(), &ptEdge);
    MoveMouseTo(ptEdge);
    ::SendMessageA(p->GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(p->GetSafeHwnd()),
                   MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    const HCURSOR hSizing = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(30262));
    ASSERT_NE(nullptr, hSizing);
    EXPECT_EQ(hSizing, ::GetCursor());
    // Pressed on the right edge and dragged 20 pixels to the right: the control is 20 wider.
    // The drag runs its own loop inside the press; the moves come from a timer.
    Steps::Start({[] { SendButton(MOUSEEVENTF_LEFTDOWN); }, MoveToStep(POINT{ptEdge.x + 10, ptEdge.y}),
                  MoveToStep(POINT{ptEdge.x + 20, ptEdge.y}), [] { SendButton(MOUSEEVENTF_LEFTUP); }});
    ASSERT_TRUE(PumpUntil([&] { return Steps::Done() && p->ItemGetInfo(1).m_nEditWidth != 60; }));
    Pump();
    EXPECT_EQ(80, p->ItemGetInfo(1).m_nEditWidth);
    // The level measured its items again.
    EXPECT_EQ(nMeasured + 20, p->ItemGetInfo(1).m_nMeasuredWidth);
    EXPECT_TRUE(m_frame.m_commands.empty());
    // A right press during the drag cancels it: the width stays.
    const RECT rcWide = ItemRect(p, 1);
    ptEdge = POINT{rcWide.right - 2, yMid};
    ::ClientToScreen(p->GetSafeHwnd(), &ptEdge);
    MoveMouseTo(ptEdge);
    ASSERT_EQ(1, CExtPopupMenuCustomize::HitTestGripZone(p, POINT{rcWide.right - 2, yMid}));
    Steps::Start({[] { SendButton(MOUSEEVENTF_LEFTDOWN); }, MoveToStep(POINT{ptEdge.x + 30, ptEdge.y}),
                  [] { SendButton(MOUSEEVENTF_RIGHTDOWN); }, [] { SendButton(MOUSEEVENTF_RIGHTUP); },
                  [] { SendButton(MOUSEEVENTF_LEFTUP); }});
    ASSERT_TRUE(PumpUntil([&] { return Steps::Done(); }));
    Pump();
    EXPECT_EQ(80, p->ItemGetInfo(1).m_nEditWidth);
    // A key during the drag ends it and nothing else: the width stays, the menu stays open
    // and the release after it is no drag of its own.
    const HWND hMenu = p->GetSafeHwnd();
    for (WORD vk : {WORD(VK_ESCAPE), WORD('A')}) {
        MoveMouseTo(ptEdge);
        Steps::Start({[] { SendButton(MOUSEEVENTF_LEFTDOWN); }, MoveToStep(POINT{ptEdge.x + 30, ptEdge.y}),
                      [vk] { SendKey(vk); }, MoveToStep(POINT{ptEdge.x + 40, ptEdge.y}),
                      [] { SendButton(MOUSEEVENTF_LEFTUP); }});
        ASSERT_TRUE(PumpUntil([&] { return Steps::Done(); })) << vk;
        Pump();
        EXPECT_TRUE(::IsWindow(hMenu) && ::IsWindowVisible(hMenu)) << vk;
        EXPECT_EQ(80, p->ItemGetInfo(1).m_nEditWidth) << vk;
        EXPECT_EQ(nullptr, ::GetCapture()) << vk;
    }
    EXPECT_TRUE(m_frame.m_commands.empty());
}

namespace {

// Waits for the site's button menu to open, notes the name its "Name:" field shows, and
// chooses the command (a thread timer: the menu runs its own loop).
struct ButtonMenuPicker
{
    static ButtonMenuPicker& The()
    {
        static ButtonMenuPicker s_picker;
        return s_picker;
    }
    void Start(UINT nChoose)
    {
        nCmd = nChoose;
        sName = "(not shown)";
        bDone = false;
        nTimer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        ButtonMenuPicker& self = The();
        CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        if (self.bDone || pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr || !pMenu->IsAnimationFinished())
            return;
        ::KillTimer(nullptr, self.nTimer);
        self.bDone = true;
        const int nName = pMenu->ItemFindByCmdID(30224);
        if (nName >= 0 && pMenu->ItemGetInfo(nName).m_pEditValue != nullptr)
            self.sName = static_cast<LPCSTR>(*pMenu->ItemGetInfo(nName).m_pEditValue);
        const int nPos = pMenu->ItemFindByCmdID(self.nCmd);
        if (nPos >= 0)
            pMenu->ChooseItem(nPos);
    }
    UINT nCmd = 0;
    std::string sName;
    bool bDone = true;
    UINT_PTR nTimer = 0;
};

} // namespace

TEST_F(MenuCustomize, TheBaseSiteShowsTheButtonMenuForAnItemAndTheLevelFollowsTheChoice)
{
    struct Row
    {
        const char* what;
        UINT nChoose;
        std::vector<UINT> items, nodes;
        DWORD dwFlags101;
    };
    const Row rows[] = {
        {"begin a group", 30233, {100, 0, 101, 0, 102, 103}, {100, 101, 102, 103}, 0x10},
        {"text only (always)", 30230, {100, 101, 0, 102, 103}, {100, 101, 102, 103}, 0x2},
        {"delete", 30223, {100, 0, 102, 103}, {100, 102, 103}, 0},
    };
    for (const Row& r : rows) {
        m_tree.Reset();
        m_tree.Node(101)->SetTextInMenu("&Zwei");
        m_site.m_calls.clear();
        m_site.m_answer = RecordingSite::Answer::Base;
        CExtPopupMenuWnd* p = Open();
        const HWND hMenu = p->GetSafeHwnd();
        ButtonMenuPicker::The().Start(r.nChoose);
        MoveMouseTo(ItemPoint(p, 1));
        SendButton(MOUSEEVENTF_RIGHTDOWN);
        SendButton(MOUSEEVENTF_RIGHTUP);
        ASSERT_TRUE(PumpUntil([&] { return ButtonMenuPicker::The().bDone; })) << r.what;
        Pump();
        // The button menu showed the item's text in its name field; the level stays open and
        // shows the tree as the choice left it.
        EXPECT_EQ("&Zwei", ButtonMenuPicker::The().sName) << r.what;
        EXPECT_TRUE(::IsWindow(hMenu)) << r.what;
        EXPECT_EQ(r.items, ItemIds(*p)) << r.what;
        EXPECT_EQ(r.nodes, m_tree.Ids()) << r.what;
        if (CExtCustomizeCmdTreeNode* pNode = m_tree.Node(101)) {
            EXPECT_EQ(r.dwFlags101, pNode->GetFlags() & 0x13) << r.what;
        }
        // The chosen command went back to the site, not to the frame.
        EXPECT_TRUE(m_frame.m_commands.empty()) << r.what;
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        m_site.CustomizedNodeSet(nullptr);
    }
}

namespace {

// A site whose command drag is a script: the drag may land on the source level's own drop
// target at a point (client), then the source hears how it ended.
class DragScriptSite : public RecordingSite
{
public:
    struct Script
    {
        bool bDrop = false;
        POINT ptDrop = {0, 0};
        DWORD dwKeys = MK_LBUTTON;
        DWORD dwEffect = 0;
        bool bCancelled = false;
    };
    Script m_script;
    int m_nDrags = 0;
    CExtCustomizeCmdTreeNode* m_pDraggedNode = nullptr;
    ICustomizeDropSource* m_pSource = nullptr;
    bool m_bHandled = false;
    std::vector<std::pair<ICustomizeDropTarget*, HWND>> m_targets;

    bool DropTargetRegister(ICustomizeDropTarget* pTarget, CWnd* pWnd) override
    {
        m_targets.emplace_back(pTarget, pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
        return RecordingSite::DropTargetRegister(pTarget, pWnd);
    }
    void DropTargetUnregister(ICustomizeDropTarget* pTarget) override
    {
        for (auto it = m_targets.begin(); it != m_targets.end();)
            it = it->first == pTarget ? m_targets.erase(it) : it + 1;
        RecordingSite::DropTargetUnregister(pTarget);
    }
    ICustomizeDropTarget* TargetOf(HWND hWnd) const
    {
        for (const auto& t : m_targets)
            if (t.second == hWnd)
                return t.first;
        return nullptr;
    }
    bool DoDragCmdNode(ICustomizeDropSource* pSource, CExtCustomizeCmdTreeNode* pInitialNode,
                       CExtCustomizeCmdTreeNode* pNode, const RECT& rcStart) override
    {
        (void)pInitialNode;
        (void)rcStart;
        ++m_nDrags;
        m_pSource = pSource;
        m_pDraggedNode = pNode;
        CCmdDragInfo info;
        info.m_pNode = pNode;
        auto* pMenu = dynamic_cast<CExtPopupMenuWnd*>(pSource);
        ICustomizeDropTarget* pTarget = pMenu != nullptr ? TargetOf(pMenu->GetSafeHwnd()) : nullptr;
        if (m_script.bDrop && pTarget != nullptr) {
            pTarget->OnCmdDragEnter(info, CPoint(m_script.ptDrop), m_script.dwKeys);
            pTarget->OnCmdDrop(info, CPoint(m_script.ptDrop), m_script.dwEffect);
        }
        m_bHandled = false;
        pSource->OnCmdDragComplete(m_script.dwEffect, m_script.bCancelled, &m_bHandled);
        return m_script.dwEffect != 0;
    }
};

class MenuCustomizeDrag : public MenuCustomize
{
protected:
    void SetUp() override
    {
        FrameMenuTest<>::SetUp();
        ASSERT_TRUE(m_drag.RegisterWindow(Frame()));
        m_drag.SetCustomizeMode(true);
    }
    void TearDown() override
    {
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        m_drag.CustomizedNodeSet(nullptr);
        m_drag.UnregisterWindow(Frame());
        FrameMenuTest<>::TearDown();
    }
    DragScriptSite m_drag;
};

} // namespace

TEST_F(MenuCustomizeDrag, AnItemDraggedFromTheMenuLeavesItOnAMoveAndStaysOtherwise)
{
    struct Row
    {
        const char* what;
        int nItem;                 // the item dragged
        int nDropItem;             // -1: no drop on the menu; else dropped on this item ...
        bool bLowerHalf;           // ... in its lower half
        DWORD dwEffect;
        bool bCancelled;
        std::vector<UINT> nodes;
        std::vector<UINT> items;
        bool bHandled;
    };
    const Row rows[] = {
        {"dragged off every target", 1, -1, false, 0, false, {100, 102, 103}, {100, 0, 102, 103}, false},
        {"cancelled", 1, -1, false, 0, true, {100, 101, 102, 103}, {100, 101, 0, 102, 103}, false},
        {"copied below the last item", 1, 4, true, 1, false, {100, 101, 102, 103, 101}, {100, 101, 0, 102, 103, 101},
         false},
        {"moved below the last item", 1, 4, true, 2, false, {100, 102, 103, 101}, {100, 0, 102, 103, 101}, false},
        {"moved onto its own place", 1, 1, false, 2, false, {100, 101, 102, 103}, {100, 101, 0, 102, 103}, true},
        {"a group's first item dragged off", 3, -1, false, 0, false, {100, 101, 103}, {100, 101, 0, 103}, false},
        {"the first item dragged off", 0, -1, false, 0, false, {101, 102, 103}, {101, 0, 102, 103}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        m_tree.Reset();
        CExtPopupMenuWnd* p = Open();
        const HWND hMenu = p->GetSafeHwnd();
        // The open level is the site's drop target for its window.
        ASSERT_EQ(static_cast<CExtCustomizeSite::ICustomizeDropTarget*>(p), m_drag.TargetOf(hMenu));
        const UINT nDraggedId = p->ItemGetCmdID(r.nItem);
        if (r.nDropItem >= 0) {
            const RECT rc = ItemRect(p, r.nDropItem);
            m_drag.m_script.bDrop = true;
            m_drag.m_script.ptDrop = POINT{rc.left + 20, r.bLowerHalf ? rc.bottom - 2 : rc.top + 2};
        } else {
            m_drag.m_script.bDrop = false;
        }
        m_drag.m_script.dwEffect = r.dwEffect;
        m_drag.m_script.dwKeys = MK_LBUTTON | (r.dwEffect == 1 ? MK_CONTROL : 0);
        m_drag.m_script.bCancelled = r.bCancelled;
        const int nDragsBefore = m_drag.m_nDrags;
        // A press on the item and a move beyond the drag distance start the drag.
        const POINT pt = ItemPoint(p, r.nItem);
        MoveMouseTo(pt);
        SendButton(MOUSEEVENTF_LEFTDOWN);
        MoveMouseTo(POINT{pt.x + 15, pt.y + 2});
        SendButton(MOUSEEVENTF_LEFTUP);
        ASSERT_TRUE(PumpUntil([&] { return m_drag.m_nDrags == nDragsBefore + 1; }));
        Pump();
        EXPECT_EQ(static_cast<CExtCustomizeSite::ICustomizeDropSource*>(p), m_drag.m_pSource);
        ASSERT_NE(nullptr, m_drag.m_pDraggedNode);
        EXPECT_EQ(r.nodes, m_tree.Ids());
        EXPECT_EQ(r.items, ItemIds(*p));
        EXPECT_EQ(r.bHandled, m_drag.m_bHandled);
        EXPECT_EQ(nullptr, CExtPopupMenuCustomize::GetDraggedNode(p));
        EXPECT_EQ(-1, p->GetDropIndex());
        EXPECT_TRUE(::IsWindow(hMenu));
        EXPECT_TRUE(m_frame.m_commands.empty());
        (void)nDraggedId;
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        // Closed, the level is no target any more.
        if (::IsWindow(hMenu))
            ::DestroyWindow(hMenu);
        Pump();
        EXPECT_EQ(nullptr, m_drag.TargetOf(hMenu));
        m_drag.CustomizedNodeSet(nullptr);
    }
}
