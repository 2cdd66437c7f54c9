// The tab window and the mouse: hit codes, item and button presses, close buttons, smooth
// scrolling, select-on-hover, the tab list menu and drag reorder.
#include "TabTestSupport.h"
#include "ThreadMessageHook.h"

using tabtest::TabFixture;
using tabtest::Pump;

class TabInput : public TabFixture
{
protected:
    void CreateScrollingStrip(DWORD dwExtra = 0)
    {
        CreateTab(__ETWS_ORIENT_TOP | __ETWS_SHOW_BTN_SCROLL_HOME | __ETWS_SHOW_BTN_SCROLL_END | __ETWS_SHOW_BTN_HELP
                      | __ETWS_SHOW_BTN_CLOSE | __ETWS_SHOW_BTN_TAB_LIST | __ETWS_ENABLED_BTN_TAB_LIST | dwExtra,
                  400, 60);
        AddItems(12);
        for (int i = 0; i < 12; ++i)
            m_tab.m_mapLength[i] = 50;
        Layout();
    }
};

TEST_F(TabInput, HitTestCodes)
{
    CreateScrollingStrip();
    m_tab.SetScrollPos(60, true);
    Pump();
    struct Case {
        CPoint pt;
        int nExpected;
    };
    auto center = [&](int nHit) { return m_tab.GetButtonRect(nHit).CenterPoint(); };
    const CRect& rcBand = m_tab.GetItemsArea();
    const Case cases[] = {
        {CPoint(-1, 5), __ETWH_NOWHERE},
        {CPoint(200, 50), __ETWH_BORDER_AREA},
        {CPoint(1, rcBand.top + 2), __ETWH_NOWHERE},   // before the band, outside every area
        {center(__ETWH_BUTTON_LEFTUP), __ETWH_BUTTON_LEFTUP},
        {center(__ETWH_BUTTON_RIGHTDOWN), __ETWH_BUTTON_RIGHTDOWN},
        {center(__ETWH_BUTTON_HELP), __ETWH_BUTTON_HELP},
        {center(__ETWH_BUTTON_CLOSE), __ETWH_BUTTON_CLOSE},
        {center(__ETWH_BUTTON_TAB_LIST), __ETWH_BUTTON_TAB_LIST},
        {center(__ETWH_BUTTON_SCROLL_HOME), __ETWH_BUTTON_SCROLL_HOME},
        {center(__ETWH_BUTTON_SCROLL_END), __ETWH_BUTTON_SCROLL_END},
        // Scrolled by 60: the band's first pixels show item 1.
        {CPoint(rcBand.left + 1, rcBand.top + 5), 1},
        {CPoint(rcBand.left + 45, rcBand.top + 5), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_tab.HitTest(c.pt), c.nExpected) << c.pt.x << "," << c.pt.y;
    // Items area without visible items.
    for (int i = 0; i < 12; ++i)
        m_tab.GetItemAt(i)->VisibleSet(false);
    Layout();
    EXPECT_EQ(m_tab.HitTest(CPoint(rcBand.left + 5, rcBand.top + 5)), __ETWH_ITEMS_AREA);
}

TEST_F(TabInput, PressingAnItemSelectsItAndARightReleaseFallsThrough)
{
    CreateScrollingStrip();
    Send(WM_LBUTTONDOWN, ItemCenter(2), MK_LBUTTON);
    EXPECT_EQ(m_tab.SelectionGet(), 2);
    EXPECT_EQ(::GetCapture(), m_tab.GetSafeHwnd());
    EXPECT_EQ(m_tab.GetPushedHitTest(), 2);
    Send(WM_LBUTTONUP, ItemCenter(2));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(m_tab.GetPushedHitTest(), -1);
    // Right button: selects on press; both answer false (default processing follows).
    EXPECT_FALSE(m_tab.OnMouseClick(ItemCenter(3), true, 2, 0));
    EXPECT_EQ(m_tab.SelectionGet(), 3);
    EXPECT_FALSE(m_tab.OnMouseClick(ItemCenter(3), false, 2, 0));
    // A disabled item is not selected.
    m_tab.GetItemAt(1)->ModifyStyle(0, __ETWI_DISABLED);
    Send(WM_LBUTTONDOWN, ItemCenter(1), MK_LBUTTON);
    Send(WM_LBUTTONUP, ItemCenter(1));
    EXPECT_EQ(m_tab.SelectionGet(), 3);
}

TEST_F(TabInput, CloseButtonsFromTheBitmapAndTheirClicks)
{
    CreateTab(__ETWS_ORIENT_TOP, 400, 40);
    AddItems(3);
    EXPECT_EQ(m_tab.GetItemCloseButtonIcon(m_tab.GetItemAt(0)), nullptr);
    m_tab.ModifyTabWndStyleEx(0, __ETWS_EX_CLOSE_ON_TABS, true);
    CExtCmdIcon* pIcon = m_tab.GetItemCloseButtonIcon(m_tab.GetItemAt(0));
    ASSERT_NE(pIcon, nullptr);
    EXPECT_EQ(CSize(pIcon->GetSize()), CSize(16, 16));
    EXPECT_EQ(pIcon->m_dwFlags, DWORD(7));
    // The hover image is cell 2 of the strip: its light square at (2, 2); the magenta key is
    // transparent.
    EXPECT_EQ(pIcon->m_bmpHover.GetPixelColor(2, 2), RGB(225, 230, 240));
    BYTE nAlpha = 255;
    pIcon->m_bmpHover.GetPixelColor(0, 0, &nAlpha);
    EXPECT_EQ(nAlpha, 0);
    // The items grow by the button (16 + 3) and hold it 3 pixels inside their right edge.
    Layout();
    CExtTabWnd::TAB_ITEM_INFO* pItem = m_tab.GetItemAt(1);
    const CRect rcItem = m_tab.GetItemClientRect(1);
    EXPECT_EQ(pItem->GetCloseButtonRect().right, rcItem.right - 3);
    EXPECT_EQ(pItem->GetCloseButtonRect().Width(), 16);
    EXPECT_EQ(pItem->GetCloseButtonRect().top, rcItem.top + (rcItem.Height() - 16) / 2);
    // A group's items never show one; an item may refuse it.
    m_tab.GetItemAt(2)->ModifyStyleEx(0, __ETWI_EX_NO_CLOSE_ON_TAB);
    EXPECT_EQ(m_tab.GetItemCloseButtonIcon(m_tab.GetItemAt(2)), nullptr);
    // Press on the close button selects the item; release inside calls the notification.
    const CPoint ptClose = pItem->GetCloseButtonRect().CenterPoint();
    ::SetCursorPos(20 + ptClose.x, 20 + ptClose.y);
    Send(WM_LBUTTONDOWN, ptClose, MK_LBUTTON);
    EXPECT_EQ(m_tab.SelectionGet(), 1);
    EXPECT_EQ(m_tab.GetItemCloseButtonState(pItem), int(CExtCmdIcon::__PAINT_PRESSED));
    Send(WM_LBUTTONUP, ptClose);
    EXPECT_EQ(m_tab.m_arrClosed, (std::vector<int>{1}));
    EXPECT_EQ(::GetCapture(), nullptr);
    // Released outside: no notification, and the capture is given back.
    Send(WM_LBUTTONDOWN, ptClose, MK_LBUTTON);
    Send(WM_LBUTTONUP, CPoint(rcItem.left + 2, ptClose.y));
    EXPECT_EQ(m_tab.m_arrClosed, (std::vector<int>{1}));
    EXPECT_EQ(::GetCapture(), nullptr);
    // Only the selected item shows its button with extended bit 1.
    m_tab.ModifyTabWndStyleEx(0, __ETWS_EX_CLOSE_ON_SELECTED_ONLY, true);
    EXPECT_EQ(m_tab.GetItemCloseButtonState(m_tab.GetItemAt(0)), int(CExtCmdIcon::__PAINT_INVISIBLE));
    EXPECT_NE(m_tab.GetItemCloseButtonState(m_tab.GetItemAt(1)), int(CExtCmdIcon::__PAINT_INVISIBLE));
    m_tab.ModifyTabWndStyle(0, __ETWS_GROUPED);
    EXPECT_EQ(m_tab.GetItemCloseButtonIcon(m_tab.GetItemAt(0)), nullptr);
}

TEST_F(TabInput, ScrollButtonsScrollSmoothlyTenPixelsPerTick)
{
    CreateScrollingStrip();
    // Previous is disabled at position 0: nothing starts.
    Send(WM_LBUTTONDOWN, m_tab.GetButtonRect(__ETWH_BUTTON_LEFTUP).CenterPoint(), MK_LBUTTON);
    EXPECT_EQ(m_tab.GetScrollPendingDistance(), 0);
    EXPECT_FALSE(m_tab.IsButtonPressed(__ETWH_BUTTON_LEFTUP));
    Send(WM_LBUTTONUP, m_tab.GetButtonRect(__ETWH_BUTTON_LEFTUP).CenterPoint());
    // Next, held: scrolls towards the end, 10 pixels per timer tick.
    const CPoint ptNext = m_tab.GetButtonRect(__ETWH_BUTTON_RIGHTDOWN).CenterPoint();
    Send(WM_LBUTTONDOWN, ptNext, MK_LBUTTON);
    EXPECT_TRUE(m_tab.IsButtonPressed(__ETWH_BUTTON_RIGHTDOWN));
    const int nMax = m_tab.GetScrollMaxPos();
    EXPECT_EQ(m_tab.GetScrollPendingDistance(), nMax);
    std::vector<int> positions;
    for (int i = 0; i < 3; ++i) {
        ::SendMessageA(m_tab.GetSafeHwnd(), WM_TIMER, 1, 0);
        positions.push_back(m_tab.GetScrollPos());
    }
    EXPECT_EQ(positions, (std::vector<int>{10, 20, 30}));
    // Releasing stops it.
    Send(WM_LBUTTONUP, ptNext);
    EXPECT_EQ(m_tab.GetScrollPendingDistance(), 0);
    EXPECT_FALSE(m_tab.IsButtonPressed(__ETWH_BUTTON_RIGHTDOWN));
    EXPECT_EQ(m_tab.GetScrollPos(), 30);
    // Page mode: one click scrolls by the band length and goes on after the release.
    m_tab.ModifyTabWndStyle(0, __ETWS_SCROLL_BY_PAGE, true);
    Send(WM_LBUTTONDOWN, ptNext, MK_LBUTTON);
    Send(WM_LBUTTONUP, ptNext);
    const int nBand = m_tab.GetItemsArea().Width();
    EXPECT_EQ(m_tab.GetScrollPendingDistance(), nBand);
    int nTicks = 0;
    while (m_tab.GetScrollPendingDistance() != 0 && nTicks < 1000) {
        ::SendMessageA(m_tab.GetSafeHwnd(), WM_TIMER, 1, 0);
        ++nTicks;
    }
    EXPECT_EQ(nTicks, (nBand + 9) / 10);
    EXPECT_EQ(m_tab.GetScrollPos(), std::min(nMax, 30 + nBand));
    // Home and End bring the first and the last item into view.
    Send(WM_LBUTTONDOWN, m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_END).CenterPoint(), MK_LBUTTON);
    Send(WM_LBUTTONUP, m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_END).CenterPoint());
    EXPECT_EQ(m_tab.GetScrollPos(), nMax);
    Send(WM_LBUTTONDOWN, m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_HOME).CenterPoint(), MK_LBUTTON);
    Send(WM_LBUTTONUP, m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_HOME).CenterPoint());
    EXPECT_EQ(m_tab.GetScrollPos(), 0);
}

TEST_F(TabInput, DragStartsAfterSixPixelsNotFive)
{
    CreateScrollingStrip(__ETWS_ITEM_DRAGGING);
    m_tab.m_bRealDragLoop = false;
    const CPoint pt = ItemCenter(1);
    Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
    Send(WM_MOUSEMOVE, CPoint(pt.x + 5, pt.y - 5), MK_LBUTTON);
    EXPECT_TRUE(m_tab.m_arrDragStarts.empty());
    Send(WM_MOUSEMOVE, CPoint(pt.x + 6, pt.y), MK_LBUTTON);
    EXPECT_EQ(m_tab.m_arrDragStarts, (std::vector<int>{1}));
    Send(WM_LBUTTONUP, pt);
    // Without style bit 24, or in grouped mode, no drag starts.
    m_tab.ModifyTabWndStyle(__ETWS_ITEM_DRAGGING, 0);
    Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
    Send(WM_MOUSEMOVE, CPoint(pt.x + 20, pt.y), MK_LBUTTON);
    Send(WM_LBUTTONUP, pt);
    EXPECT_EQ(m_tab.m_arrDragStarts.size(), 1u);
}

TEST_F(TabInput, LiveReorderFollowsTheMouseWithoutOscillating)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_ITEM_DRAGGING, 400, 40);
    AddItems(4);
    // A narrow item dragged over a wide one: after the swap the wide one lies under the
    // cursor, and swapping back at once would make the two items oscillate.
    const int lengths[] = {40, 100, 60, 60};
    for (int i = 0; i < 4; ++i)
        m_tab.m_mapLength[i] = lengths[i];
    Layout();
    const int y = ItemCenter(0).y;
    const int x0 = m_tab.GetItemsArea().left;   // item 0 at x0 .. x0 + 40, item 1 .. x0 + 140
    Send(WM_LBUTTONDOWN, CPoint(x0 + 20, y), MK_LBUTTON);
    const HWND h = m_tab.GetSafeHwnd();
    const int moves[] = {x0 + 60, x0 + 70, x0 + 90, x0 + 130, x0 + 170};
    for (int x : moves)
        ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, tabtest::Pt(x, y));
    ::PostMessageA(h, WM_LBUTTONUP, 0, tabtest::Pt(x0 + 170, y));
    // The drag begins with a move beyond the threshold; the loop reads the posted moves.
    Send(WM_MOUSEMOVE, CPoint(x0 + 26, y), MK_LBUTTON);
    EXPECT_EQ(m_tab.m_arrDragStarts, (std::vector<int>{0}));
    // x0 + 60 swaps the first two; 70 to 130 stay in the swapped rectangle over the wide
    // item next to the dragged one; x0 + 170 lies on the third item (x0 + 140 .. 200).
    EXPECT_EQ(Order(), (std::vector<LPARAM>{1001, 1002, 1000, 1003}));
    EXPECT_EQ(m_tab.SelectionGet(), 2);
    EXPECT_FALSE(m_tab.IsInDragLoop());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TabInput, MarkerModeMovesOnDropAndKeepsTheOrderNextToTheDraggedItem)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_ITEM_DRAGGING, 400, 40);
    m_tab.ModifyTabWndStyleEx(0, __ETWS_EX_ITEM_DRAGGING_MARKER);
    AddItems(4);
    for (int i = 0; i < 4; ++i)
        m_tab.m_mapLength[i] = 60;
    Layout();
    const HWND h = m_tab.GetSafeHwnd();
    auto drag = [&](int nFrom, CPoint ptDrop) {
        const CPoint p = ItemCenter(nFrom);
        Send(WM_LBUTTONDOWN, p, MK_LBUTTON);
        ::PostMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, tabtest::Pt(ptDrop.x, ptDrop.y));
        ::PostMessageA(h, WM_LBUTTONUP, 0, tabtest::Pt(ptDrop.x, ptDrop.y));
        Send(WM_MOUSEMOVE, CPoint(p.x + 6, p.y), MK_LBUTTON);
    };
    // The near half of the item right after the dragged one: nothing moves.
    const CRect rc1 = m_tab.GetItemClientRect(1);
    drag(0, CPoint(rc1.left + 5, rc1.CenterPoint().y));
    EXPECT_EQ(Order(), (std::vector<LPARAM>{1000, 1001, 1002, 1003}));
    // The far half of item 2: item 0 goes after it.
    const CRect rc2 = m_tab.GetItemClientRect(2);
    drag(0, CPoint(rc2.right - 5, rc2.CenterPoint().y));
    EXPECT_EQ(Order(), (std::vector<LPARAM>{1001, 1002, 1000, 1003}));
    EXPECT_EQ(m_tab.SelectionGet(), 2);
}

TEST_F(TabInput, MoveArrivingWhileTheDragLoopLooksAtAPaintStillReorders)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_ITEM_DRAGGING, 400, 40);
    AddItems(4);
    for (int i = 0; i < 4; ++i)
        m_tab.m_mapLength[i] = 60;
    Layout();
    const CPoint p0 = ItemCenter(0);
    const HWND h = m_tab.GetSafeHwnd();
    Send(WM_LBUTTONDOWN, p0, MK_LBUTTON);
    {
        // The move and the release come in while the drag loop looks at a paint or a timer.
        telvtest::InputBehindLookedAtMessage inject(h, ItemCenter(2), [this] { return m_tab.IsInDragLoop(); });
        // Something for the loop to look at besides input: a pending paint and a timer.
        ::InvalidateRect(h, nullptr, TRUE);
        ::SetTimer(h, 77, 10, nullptr);
        // The move beyond the threshold starts the loop on this thread; it runs until the
        // posted release.
        Send(WM_MOUSEMOVE, CPoint(p0.x + 6, p0.y), MK_LBUTTON);
        ::KillTimer(h, 77);
        ASSERT_NE(0u, inject.m_nLookedAt) << "the loop looked at no paint or timer message";
    }
    EXPECT_EQ(m_tab.m_arrDragStarts, (std::vector<int>{0}));
    EXPECT_EQ(Order(), (std::vector<LPARAM>{1001, 1002, 1000, 1003}));
    EXPECT_EQ(m_tab.SelectionGet(), 2);
    EXPECT_FALSE(m_tab.IsInDragLoop());
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TabInput, SelectOnHoverAfterTheTimer)
{
    CreateScrollingStrip(__ETWS_HOVER_FOCUS);
    ASSERT_EQ(::GetActiveWindow(), m_host.GetSafeHwnd());
    m_tab.SelectionSet(0, false, true);
    const CPoint pt = ItemCenter(3);
    ::SetCursorPos(20 + pt.x, 20 + pt.y);
    Send(WM_MOUSEMOVE, pt);
    EXPECT_EQ(m_tab.SelectionGet(), 0);
    // The 200 ms timer fires: the item still under the cursor becomes selected.
    ::SendMessageA(m_tab.GetSafeHwnd(), WM_TIMER, 2, 0);
    EXPECT_EQ(m_tab.SelectionGet(), 3);
    // Moved on to another item before the timer: nothing.
    Send(WM_MOUSEMOVE, ItemCenter(4));
    ::SetCursorPos(20 + ItemCenter(5).x, 20 + ItemCenter(5).y);
    ::SendMessageA(m_tab.GetSafeHwnd(), WM_TIMER, 2, 0);
    EXPECT_EQ(m_tab.SelectionGet(), 3);
}

TEST_F(TabInput, TabListMenuOfAGroupedWindow)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_GROUPED | __ETWS_SHOW_BTN_TAB_LIST | __ETWS_ENABLED_BTN_TAB_LIST, 500, 40);
    for (int i = 0; i < 7; ++i) {
        CString s;
        s.Format("Seite %d", i);
        m_tab.InsertItem(s, tabtest::kNoIcon, (i == 0 || i == 3 || i == 5) ? __ETWI_GROUP_START : 0, -1, i);
    }
    m_tab.GetItemAt(4)->VisibleSet(false);
    m_tab.GetItemAt(6)->ModifyStyle(0, __ETWI_DISABLED);
    m_tab.SelectionSet(1, false, true);
    Layout();
    btntest::TrackRecord record;
    std::vector<UINT> arrCmds;
    std::vector<bool> arrChecked, arrEnabled;
    using Menu = btntest::RecordingMenu<CExtPopupMenuWnd>;
    class CCapturingMenu : public Menu
    {
    public:
        std::vector<UINT>* m_pCmds = nullptr;
        std::vector<bool>* m_pChecked = nullptr;
        std::vector<bool>* m_pEnabled = nullptr;
        bool TrackPopupMenu(UINT nFlags, int x, int y, const RECT* pRc, LPVOID pCookie, LPVOID pPainter,
                            UINT* pResult, bool bObject) override
        {
            for (int i = 0; i < ItemGetCount(); ++i) {
                m_pCmds->push_back(ItemGetCmdID(i));
                m_pChecked->push_back(ItemGetInfo(i).m_bChecked);
                m_pEnabled->push_back(ItemGetInfo(i).m_bEnabled);
            }
            const bool b = Menu::TrackPopupMenu(nFlags, x, y, pRc, pCookie, pPainter, pResult, bObject);
            delete this;
            return b;
        }
    };
    m_host.m_factory = [&](CRuntimeClass*) -> CExtPopupMenuWnd* {
        auto* p = new CCapturingMenu;
        p->m_pRecord = &record;
        p->m_nAnswer = 0xFFFF + 5;
        p->m_pCmds = &arrCmds;
        p->m_pChecked = &arrChecked;
        p->m_pEnabled = &arrEnabled;
        return p;
    };
    const CRect rcButton = m_tab.GetButtonRect(__ETWH_BUTTON_TAB_LIST);
    Send(WM_LBUTTONDOWN, rcButton.CenterPoint(), MK_LBUTTON);
    Send(WM_LBUTTONUP, rcButton.CenterPoint());
    ASSERT_EQ(record.nCalls, 1);
    // Separators (0) before the groups at 3 and 5; the invisible item 4 is left out.
    EXPECT_EQ(arrCmds, (std::vector<UINT>{0xFFFF, 0x10000, 0x10001, 0, 0x10002, 0, 0x10004, 0x10005}));
    EXPECT_EQ(arrChecked, (std::vector<bool>{false, true, false, false, false, false, false, false}));
    EXPECT_FALSE(arrEnabled.back());
    // Flags 0xFA0 with the alignment of a top strip, at the button's left-bottom corner.
    EXPECT_EQ(record.nFlags, 0xFA0u | 4u);
    CRect rcScreen = rcButton;
    m_tab.ClientToScreen(&rcScreen);
    EXPECT_EQ(record.pt.x, rcScreen.left);
    EXPECT_EQ(record.pt.y, rcScreen.bottom);
    EXPECT_TRUE(record.bResultAsked);
    // The chosen command selects its item.
    EXPECT_EQ(m_tab.SelectionGet(), 5);
}

TEST_F(TabInput, SubclassedControlTakesTheLowStyleWordAsTabStyle)
{
    btntest::EnsureApp();
    ASSERT_TRUE(m_host.CreateTop(CRect(20, 20, 320, 120)));
    HWND hCtrl = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | 0x0089, 0, 0, 300, 40,
                                   m_host.GetSafeHwnd(), nullptr, AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(hCtrl, nullptr);
    ASSERT_TRUE(m_tab.SubclassWindow(hCtrl));
    EXPECT_EQ(m_tab.GetTabWndStyle(), DWORD(0x0089));
    EXPECT_EQ(DWORD(::GetWindowLongA(hCtrl, GWL_STYLE)) & 0xFFFFu, DWORD(0));
    EXPECT_EQ(m_tab.GetOrientation(), 1);
}
