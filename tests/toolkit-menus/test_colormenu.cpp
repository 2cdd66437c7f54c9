// The colour menu: its table, grid navigation with wrap-around, the two buttons, and how a
// choice by mouse or keyboard is reported (colour messages and result variables only; never
// a command to the receiver).
#include "menutest_util.h"

#include <CExtPopupColorMenuWnd.h>

#include <algorithm>

using namespace menutest;

namespace {

// A receiver that also records the colour menu's messages.
class ColorReceiver : public ReceiverFrame
{
public:
    // The raw message as it arrived. For the colour messages wParam carries the colour and lParam
    // the menu's cookie; the tests check both.
    struct Note { UINT nMsg; WPARAM wParam; LPARAM lParam; };
    std::vector<Note> m_notes;
    // Returns a copy in order of arrival, so a result taken earlier does not grow: call it again
    // after pumping to see newer notes.
    std::vector<Note> Of(UINT nMsg) const
    {
        std::vector<Note> v;
        std::copy_if(m_notes.begin(), m_notes.end(), std::back_inserter(v), [&](const Note& n) { return n.nMsg == nMsg; });
        return v;
    }

protected:
    // Colour messages are recorded and answered here with 0, without reaching the base class.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged
            || message == CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally
            || message == CExtPopupColorMenuWnd::g_nMsgNotifyCustColor) {
            m_notes.push_back({message, wParam, lParam});
            return 0;
        }
        // Everything else goes on to the base, WM_COMMAND included, so a stray command from the
        // menu can show up in m_commands, which the tests expect to stay empty.
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

// Instantiating the fixture with ColorReceiver gives m_frame the notes and Of() besides the
// recorded commands.
class ColorMenu : public FrameMenuTest<ColorReceiver>
{
protected:
    // Builds a menu that is not shown yet, so a test can still replace its colours or hide its
    // buttons before TrackPopupMenu. The tests hand it to tracking and never delete it themselves.
    CExtPopupColorMenuWnd* NewMenu(COLORREF clrInitial)
    {
        auto* p = new CExtPopupColorMenuWnd;
        p->CreatePopupMenu(m_frame.GetSafeHwnd());
        p->m_clrInitial = clrInitial;
        // Differs from the initial colours used here, so a result of RGB(1, 2, 3) can only come
        // from the default button.
        p->m_clrDefault = RGB(1, 2, 3);
        p->m_lParamCookie = 77;
        // The menu writes the choice through this pointer, so the target is a fixture member that
        // lives longer than a test's locals.
        p->m_pClrResult = &m_clrResult;
        return p;
    }
    // rc is in client coordinates, as the menu's rectangle getters return it; the mouse helpers
    // need screen coordinates.
    static POINT CenterOnScreen(CExtPopupColorMenuWnd* p, const RECT& rc)
    {
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(p->GetSafeHwnd(), &pt);
        return pt;
    }
    // A marker no row expects as a result: finding it unchanged proves that the menu wrote
    // nothing.
    COLORREF m_clrResult = 0xABCDEF;
};

} // namespace

TEST(ColorMenuGrid, NavigateGridWrapsInsideRowsAndColumns)
{
    CExtPopupColorMenuWnd menu;
    struct Row { int nCount, nIndex; UINT vk; int nExpected; };
    // Left and right wrap within the row, up and down within the column. With 13 colours the last
    // row holds 8 to 12: up from 2 wraps to 8 + 2 = 10, but column 6 has no cell there, so 6
    // stays. An index outside the table gives 0, an empty table -1, and a key that is no arrow
    // leaves the index alone.
    const Row rows[] = {
        // 40 colours, 8 x 5, every row full.
        {40, 0, VK_LEFT, 7}, {40, 7, VK_RIGHT, 0}, {40, 5, VK_RIGHT, 6}, {40, 9, VK_LEFT, 8},
        {40, 3, VK_UP, 35}, {40, 35, VK_DOWN, 3}, {40, 12, VK_DOWN, 20}, {40, 12, VK_UP, 4},
        {40, -1, VK_DOWN, 0}, {40, 40, VK_LEFT, 0}, {40, 10, 'A', 10},
        // 13 colours: a full row of 8 and a last row of 5.
        {13, 8, VK_LEFT, 12}, {13, 12, VK_RIGHT, 8}, {13, 7, VK_RIGHT, 0}, {13, 0, VK_LEFT, 7},
        {13, 2, VK_UP, 10}, {13, 6, VK_UP, 6}, {13, 6, VK_DOWN, 6}, {13, 3, VK_DOWN, 11},
        {13, 11, VK_DOWN, 3}, {13, 10, VK_UP, 2},
        // One row narrower than the columns.
        {5, 4, VK_RIGHT, 0}, {5, 0, VK_LEFT, 4}, {5, 2, VK_UP, 2}, {5, 2, VK_DOWN, 2},
        // No colours.
        {0, 3, VK_LEFT, -1},
    };
    for (const Row& r : rows) {
        // Back to the 40 default colours, because the previous row may have cut the table down.
        menu.ResetColors();
        // Smaller tables take the first nCount default colours; for 0 the loop adds none and the
        // table stays empty.
        if (r.nCount < 40) {
            menu.RemoveAllColors();
            for (int i = 0; i < r.nCount; ++i)
                menu.AddColor(CExtPopupColorMenuWnd::g_colors[i]);
        }
        EXPECT_EQ(r.nExpected, menu.NavigateGrid(r.nIndex, r.vk))
            << r.nCount << " colours, index " << r.nIndex << ", key " << r.vk;
    }
}

TEST(ColorMenuGrid, TheDefaultTableAndItsLookups)
{
    CExtPopupColorMenuWnd menu;
    ASSERT_EQ(40, menu.GetColorCount());
    EXPECT_EQ(8, menu.GetColumnCount());
    EXPECT_EQ(8, menu.GetGridSize().cx);
    EXPECT_EQ(5, menu.GetGridSize().cy);
    EXPECT_EQ(0x666666u, menu.GetEntryColor(15));
    EXPECT_STREQ("Grey - 50", menu.GetEntryName(15));
    EXPECT_EQ(30325u, menu.GetEntry(15)->m_nStrID);
    EXPECT_STREQ("Pale green ", menu.GetEntryName(35));   // the trailing space stays
    EXPECT_EQ(0x98FB98u, menu.GetEntryColor(35));
    // The search returns the index of the colour, here the last cell, or -1 when the table lacks
    // it.
    EXPECT_EQ(39, menu.FindColor(0xFFFFFF));
    EXPECT_EQ(-1, menu.FindColor(0x123456));
    // Indexes outside the table are answered, not rejected: null, 0 or an empty text. The 0 is
    // also the value of black, so a colour alone does not tell whether the entry exists.
    EXPECT_EQ(nullptr, menu.GetEntry(40));
    EXPECT_EQ(0u, menu.GetEntryColor(-1));
    EXPECT_STREQ("", menu.GetEntryName(99));
    // Fewer colours than columns: one row as wide as the count.
    menu.RemoveAllColors();
    for (int i = 0; i < 5; ++i)
        menu.AddColor(CExtPopupColorMenuWnd::g_colors[i]);
    EXPECT_EQ(5, menu.GetGridSize().cx);
    EXPECT_EQ(1, menu.GetGridSize().cy);
    // The default texts when the string table has none.
    EXPECT_STREQ("Default Color", menu.m_sBtnTextDefault);
    EXPECT_STREQ("Custom Color ...", menu.m_sBtnTextCustom);
}

TEST_F(ColorMenu, LayoutOfButtonsAndCellsAndTheirHitTest)
{
    CExtPopupColorMenuWnd* pMenu = NewMenu(0xFF0000);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    // A COLORREF keeps red in its low byte, so 0xFF0000 is blue; cell 13 is row 1, column 5.
    EXPECT_EQ(13, pMenu->GetColorSelection());   // Blue is current
    EXPECT_EQ(13, pMenu->GetInitialIndex());
    // Copied now, since this menu is closed before the second one is compared with rc0.
    const RECT rcDef = pMenu->GetDefaultButtonRect(), rcCust = pMenu->GetCustomButtonRect();
    const RECT rc0 = pMenu->GetCellRect(0), rc39 = pMenu->GetCellRect(39), rc1 = pMenu->GetCellRect(1);
    // Default button above the grid, custom button below it, cells 16 + 2 * 2 apart.
    EXPECT_LT(rcDef.bottom, rc0.top);
    EXPECT_GT(rcCust.top, rc39.bottom);
    EXPECT_EQ(16, rc0.right - rc0.left);
    EXPECT_EQ(20, rc1.left - rc0.left);
    // Cell 39 lies in row 39 / 8 = 4, so its top is four steps of 20 below that of cell 0.
    EXPECT_EQ(4 * 20, rc39.top - rc0.top);
    RECT rcClient;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    EXPECT_LE(rcCust.bottom, rcClient.bottom);
    struct Probe { POINT pt; int nExpected; };
    // RECT excludes its right and bottom edges, so right - 1, bottom - 1 is the last pixel that
    // still belongs to cell 39.
    const Probe probes[] = {
        {{(rc0.left + rc0.right) / 2, (rc0.top + rc0.bottom) / 2}, 0},
        {{rc39.right - 1, rc39.bottom - 1}, 39},
        {{rc0.left - 1, rc0.top}, -1},   // in the spacing
        {{(rcDef.left + rcDef.right) / 2, (rcDef.top + rcDef.bottom) / 2}, CExtPopupColorMenuWnd::IDX_DEFAULT_BUTTON},
        {{(rcCust.left + rcCust.right) / 2, (rcCust.top + rcCust.bottom) / 2}, CExtPopupColorMenuWnd::IDX_CUSTOM_BUTTON},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.nExpected, pMenu->HitTestCell(p.pt)) << p.pt.x << "," << p.pt.y;
    // The menu has no items to hit.
    POINT pt = {(rc0.left + rc0.right) / 2, (rc0.top + rc0.bottom) / 2};
    // The same point that hits cell 0 above: cells are found by HitTestCell alone, not as menu
    // items.
    EXPECT_EQ(-1, pMenu->HitTestItem(pt));
    // Without buttons the grid starts at the top and the window is smaller.
    CExtPopupMenuSite::CloseActiveMenu();
    Pump();
    CExtPopupColorMenuWnd* pBare = NewMenu(0xFF0000);
    // Both buttons are switched off before tracking, so the window is laid out without them from
    // the start.
    pBare->ShowDefaultButton(false);
    pBare->ShowCustomButton(false);
    ASSERT_TRUE(pBare->TrackPopupMenu(0, 150, 150));
    RECT rcBare;
    ::GetClientRect(pBare->GetSafeHwnd(), &rcBare);
    EXPECT_LT(rcBare.bottom, rcClient.bottom - 40);
    EXPECT_LT(pBare->GetCellRect(0).top, rc0.top);
}

// Return on a colour ends the menu without a command: the colour value must never reach the
// receiver as WM_COMMAND (0x00E141 would be the framework's exit command).
TEST_F(ColorMenu, ReturnChoosesTheColourWithoutAnyCommand)
{
    // nLive counts the preview messages, one for each arrow key that moves the selection; Return
    // adds none.
    struct Row { const char* what; std::vector<WORD> keys; COLORREF clrChosen; int nLive; };
    const Row rows[] = {
        {"right, return", {VK_RIGHT, VK_RETURN}, 0xC07B7B, 1},
        {"down, left, return", {VK_DOWN, VK_LEFT, VK_RETURN}, 0xD4FF7F, 2},   // 13 -> 21 -> 20 (Aqua)
        {"a colour like the exit command", {VK_LEFT, VK_RETURN}, 0x00E141, 1},
    };
    for (const Row& r : rows) {
        // The frame and its records are shared by all rows, so leftovers would spoil the exact
        // counts below.
        m_frame.m_notes.clear();
        m_frame.m_commands.clear();
        m_sounds.m_sounds.clear();
        m_clrResult = 0xABCDEF;
        CExtPopupColorMenuWnd* pMenu = NewMenu(0xFF0000);   // Blue, cell 13
        // The table shrinks to two cells with Blue at index 1, so the menu still starts on its
        // initial colour and one step left reaches index 0.
        if (r.clrChosen == 0x00E141) {
            pMenu->RemoveAllColors();
            pMenu->AddColor(CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY(0, 0x00E141, "Exit"));
            pMenu->AddColor(CExtPopupColorMenuWnd::COLORREF_TABLE_ENTRY(0, 0xFF0000, "Blue"));
        }
        UINT nResult = 12345;
        // The keys are set up before the call, because after it and one Pump the menu must already
        // be gone.
        KeyFeeder::Start(r.keys);
        ASSERT_TRUE(pMenu->TrackPopupMenu(0x80, 150, 150, nullptr, nullptr, nullptr, &nResult)) << r.what;
        Pump();
        EXPECT_FALSE(IsPopupMenuActive()) << r.what;
        const COLORREF clrExpected = r.clrChosen;
        EXPECT_EQ(clrExpected, nResult) << r.what;
        EXPECT_EQ(clrExpected, m_clrResult) << r.what;
        const auto finals = m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally);
        ASSERT_EQ(1u, finals.size()) << r.what;
        EXPECT_EQ(clrExpected, finals[0].wParam) << r.what;
        EXPECT_EQ(77, finals[0].lParam) << r.what;
        EXPECT_EQ(static_cast<size_t>(r.nLive), m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged).size()) << r.what;
        EXPECT_TRUE(m_frame.m_commands.empty()) << r.what;
        // An exit command would have closed the frame, so the living window is a second proof
        // beside the empty command list.
        EXPECT_TRUE(::IsWindow(m_frame.GetSafeHwnd())) << r.what;
        EXPECT_EQ(1, std::count(m_sounds.m_sounds.begin(), m_sounds.m_sounds.end(), 3)) << r.what;
        KeyFeeder::Stop();
    }
}

TEST_F(ColorMenu, EscapeEndsWithNothing)
{
    CExtPopupColorMenuWnd* pMenu = NewMenu(0xFF0000);
    UINT nResult = 12345;
    KeyFeeder::Start({VK_RIGHT, VK_ESCAPE});
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x80, 150, 150, nullptr, nullptr, nullptr, &nResult));
    Pump();
    // Cancelling overwrites the menu result with 0 but leaves the colour variable alone. The
    // preview from the right arrow was already sent, and no further colour message takes it back.
    EXPECT_EQ(0u, nResult);
    EXPECT_EQ(0xABCDEFu, m_clrResult);
    EXPECT_TRUE(m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally).empty());
    EXPECT_EQ(1u, m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged).size());
    EXPECT_TRUE(m_frame.m_commands.empty());
}

TEST_F(ColorMenu, MouseChoosesCellsAndButtonsWithoutAnyCommand)
{
    // The outcomes differ by target: a cell gives its colour everywhere; the default button gives
    // its colour in the variable and message but RESULT_DEFAULT as menu result; the custom button
    // stores -2, sends its own message with wParam 0 and returns RESULT_CUSTOM. Buttons have
    // negative targets.
    struct Row { const char* what; int nTarget; COLORREF clrResult; UINT nMenuResult; UINT nFinalMsg; WPARAM wFinal; };
    const Row rows[] = {
        {"cell 15", 15, 0x666666, 0x666666, CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, 0x666666},
        {"default button", CExtPopupColorMenuWnd::IDX_DEFAULT_BUTTON, RGB(1, 2, 3), CExtPopupColorMenuWnd::RESULT_DEFAULT,
         CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, RGB(1, 2, 3)},
        {"custom button", CExtPopupColorMenuWnd::IDX_CUSTOM_BUTTON, static_cast<COLORREF>(-2),
         CExtPopupColorMenuWnd::RESULT_CUSTOM, CExtPopupColorMenuWnd::g_nMsgNotifyCustColor, 0},
    };
    for (const Row& r : rows) {
        m_frame.m_notes.clear();
        m_frame.m_commands.clear();
        // The pointer is then parked away from the menu at (150, 150), so the selection comes from
        // the move below and not from where the last row left it.
        m_clrResult = 0xABCDEF;
        ::SetCursorPos(1200, 1000);
        CExtPopupColorMenuWnd* pMenu = NewMenu(0xFF0000);
        UINT nResult = 12345;
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150, nullptr, nullptr, nullptr, &nResult)) << r.what;
        // Kept because the click ends the menu: from then on only the handle is tested and pMenu
        // is no longer used.
        HWND hMenu = pMenu->GetSafeHwnd();
        const RECT rc = r.nTarget >= 0 ? pMenu->GetCellRect(r.nTarget)
            : r.nTarget == CExtPopupColorMenuWnd::IDX_DEFAULT_BUTTON ? pMenu->GetDefaultButtonRect()
                                                                    : pMenu->GetCustomButtonRect();
        MoveMouseTo(CenterOnScreen(pMenu, rc));
        ASSERT_TRUE(PumpUntil([&] { return pMenu->GetColorSelection() == r.nTarget; })) << r.what;
        // Moving onto the custom button previews nothing; a cell or the default button does.
        const auto live = m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged);
        if (r.nTarget == CExtPopupColorMenuWnd::IDX_CUSTOM_BUTTON) {
            EXPECT_TRUE(live.empty()) << r.what;
        } else {
            // The preview can arrive later than the selection changes, so this waits and reads the
            // notes afresh instead of using the earlier copy.
            PumpUntil([&] { return !m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged).empty(); }, 1000);
            ASSERT_FALSE(m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged).empty()) << r.what;
            EXPECT_EQ(r.wFinal, m_frame.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged).back().wParam) << r.what;
        }
        ClickLeft();
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hMenu); })) << r.what;
        // The final message may still be under way when the window is gone.
        PumpUntil([&] { return !m_frame.Of(r.nFinalMsg).empty(); }, 1000);
        const auto finals = m_frame.Of(r.nFinalMsg);
        ASSERT_EQ(1u, finals.size()) << r.what;
        EXPECT_EQ(r.wFinal, finals[0].wParam) << r.what;
        EXPECT_EQ(77, finals[0].lParam) << r.what;
        EXPECT_EQ(r.clrResult, m_clrResult) << r.what;
        EXPECT_EQ(r.nMenuResult, nResult) << r.what;
        // Gives a late command the chance to arrive before its absence is checked.
        Pump();
        EXPECT_TRUE(m_frame.m_commands.empty()) << r.what;
    }
}

TEST_F(ColorMenu, PaintsTheCellColoursAndTheSelection)
{
    CExtPopupColorMenuWnd* pMenu = NewMenu(0x0000FF);   // Red, cell 16
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
    HWND hMenu = pMenu->GetSafeHwnd();
    // Painting is compared only once the opening animation is over and the menu has its final
    // look.
    ASSERT_TRUE(PumpUntil([&] { return pMenu->IsAnimationFinished(); }));
    ::UpdateWindow(hMenu);
    RECT rcClient;
    ::GetClientRect(hMenu, &rcClient);
    HDC hScreen = ::GetDC(hMenu);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    // Made compatible with the window's DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours.
    HBITMAP hbm = ::CreateCompatibleBitmap(hScreen, rcClient.right, rcClient.bottom);
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    ::SendMessageA(hMenu, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT);
    // Cell 16 is the selected one: its marking must leave the centre in the plain cell colour, as
    // in the unselected cells.
    for (int i : {0, 15, 16, 35, 39}) {
        const RECT rc = pMenu->GetCellRect(i);
        const COLORREF clr = ::GetPixel(hMem, (rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        EXPECT_EQ(pMenu->GetEntryColor(i), clr) << "cell " << i;
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hMem);
    ::ReleaseDC(hMenu, hScreen);
}
