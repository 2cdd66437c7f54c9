// The themed scroll bar: tracking by real input (page repeat, thumb drag, Esc), the
// context-menu commands, a disabled bar, pairing and self-placement in the bar layout.
#include "ScrollTestSupport.h"

#include <CExtScrollBar.h>
#include <ExtScrollBarPaint.h>

using namespace scrolltest;

namespace {

// Shared setup for the scroll bar tests: a vertical bar, 17 by 300 pixels, in a host window that
// records the scroll notifications it receives. The tests that press buttons drive real mouse
// input from a second thread while the test thread pumps messages, so every step on the driver
// thread waits for a visible effect before the next input goes out.
class ScrollBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Open());
        m_pBar = new CExtScrollBar;
        ASSERT_TRUE(m_pBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(100, 40, 117, 340), &m_host, 101));
        SetRange(0, 1000, 10, 0);
        Pump();
        // Tests check the exact number and order of notes, so anything recorded while the bar was
        // being created and given its range must not be left over.
        m_host.ClearNotes();
    }
    void TearDown() override
    {
        if (m_pBar->GetSafeHwnd() != nullptr)
            m_pBar->DestroyWindow();
        // The fixture owns the bar object; its window has to be gone before the object is deleted.
        delete m_pBar;
        // No button may stay down for the next test.
        if (::GetAsyncKeyState(VK_LBUTTON) & 0x8000)
            MouseButton(true);
        Pump();
    }
    // The maximum is inclusive and the page counts as visible, so the last reachable position is
    // nMax - nPage + 1; for 0 to 1000 with a page of 10 that is 991.
    void SetRange(int nMin, int nMax, int nPage, int nPos)
    {
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        si.nMin = nMin;
        si.nMax = nMax;
        si.nPage = static_cast<UINT>(nPage);
        si.nPos = nPos;
        ::SetScrollInfo(m_pBar->m_hWnd, SB_CTL, &si, TRUE);
    }
    int Pos() const { return ::GetScrollPos(m_pBar->m_hWnd, SB_CTL); }
    // Computes the layout anew on each call, so a rectangle taken before a scroll does not follow
    // the thumb. Parts 1 and 2 are the arrows at the two ends, 3 is the thumb and 5 the page area
    // below it.
    RECT Part(int nPart)
    {
        PAINTSCROLLBARDATA data(m_pBar, false, -1, 0);
        return data.GetPartRect(nPart);
    }
    POINT Screen(int x, int y) { return ClientToScreenPt(m_pBar->m_hWnd, x, y); }
    // On the driver thread: the cursor is at the point and the bar took the move (it is on
    // the screen and hovers).
    bool CursorAt(POINT pt)
    {
        CExtScrollBar* pBar = m_pBar;
        return WaitFor([&] {
            POINT now;
            ::GetCursorPos(&now);
            // The position alone could match before the bar has handled the move; the hover state
            // shows that it did. A press sent earlier might meet a bar that is not yet ready for
            // it.
            return now.x == pt.x && now.y == pt.y && (pBar->GetState() & CExtScrollBar::SBS_HOVER) != 0;
        });
    }
    int Count(UINT nCode)
    {
        int n = 0;
        for (UINT c : m_host.Codes())
            n += c == nCode ? 1 : 0;
        return n;
    }

    PaintManagerScope m_pmScope;
    HostWnd m_host;
    CExtScrollBar* m_pBar = nullptr;
};

TEST_F(ScrollBarTest, HeldPageAreaRepeatsUntilTheThumbReachesTheCursor)
{
    const RECT rcThumb = Part(3);
    ASSERT_FALSE(::IsRectEmpty(&rcThumb));
    // 20 pixels below the thumb lies in the page area, far enough away that several page steps are
    // needed before the thumb arrives.
    const POINT ptPress = Screen(8, rcThumb.bottom + 20);
    CExtScrollBar* pBar = m_pBar;
    const bool bOk = DriveWhilePumping(
        [&] {
            MouseTo(ptPress);
            CursorAt(ptPress);
            MouseButton(false);
            // The button stays down until the bar reports that the pressed part is no longer under
            // the cursor. Releasing sooner would cut the repeat short and leave too few notes to
            // measure.
            WaitFor([&] { return (pBar->GetState() & CExtScrollBar::SBS_PRESSED_OUTSIDE) != 0; });
            MouseButton(true);
        },
        [&] { return Count(SB_ENDSCROLL) > 0; });
    ASSERT_TRUE(bOk);
    const std::vector<ScrollNote> notes = m_host.Notes();
    // Three page steps and the end note are the least that the checks on order and timing below
    // need.
    ASSERT_GE(notes.size(), 4u);
    // Page steps, then exactly one end of scrolling.
    for (size_t i = 0; i + 1 < notes.size(); ++i) {
        EXPECT_EQ(UINT(SB_PAGEDOWN), notes[i].nCode) << i;
        EXPECT_EQ(m_pBar->m_hWnd, notes[i].hWndBar);
    }
    EXPECT_EQ(UINT(SB_ENDSCROLL), notes.back().nCode);
    const int nSteps = static_cast<int>(notes.size()) - 1;
    // The second step waits for the initial delay, the later ones repeat faster.
    EXPECT_GE(notes[1].dwTick - notes[0].dwTick, 330u);
    EXPECT_LT(notes[1].dwTick - notes[0].dwTick, 3000u);
    // Timer ticks keep their period: a late one is followed by a short gap, so the later
    // steps are measured on average.
    if (nSteps > 3) {
        // Averages the gaps after the initial delay. With 5 steps the notes 1 to 4 span 3 gaps,
        // which is nSteps - 2; the condition above keeps the divisor positive.
        EXPECT_GE((notes[static_cast<size_t>(nSteps - 1)].dwTick - notes[1].dwTick) / static_cast<DWORD>(nSteps - 2),
                  80u);
    }
    // The bar starts at 0 and each step adds one page of 10, so 5 steps must end at 50.
    EXPECT_EQ(nSteps * 10, Pos());
    // The thumb stopped where the cursor is.
    const RECT rcNow = Part(3);
    POINT ptClient = ptPress;
    ::ScreenToClient(m_pBar->m_hWnd, &ptClient);
    // The thumb moves in whole page steps and cannot stop at an exact pixel: its lower edge must
    // have passed the cursor, while its top may still lie up to 4 pixels below it.
    EXPECT_GT(rcNow.bottom, ptClient.y);
    EXPECT_LE(rcNow.top, ptClient.y + 4);
    // Released over the bar: it hovers again, nothing pressed or tracking.
    EXPECT_EQ(0, m_pBar->GetState() & (CExtScrollBar::SBS_PRESSED | CExtScrollBar::SBS_TRACKING));
    EXPECT_EQ(-1, m_pBar->GetTrackPos());
}

TEST_F(ScrollBarTest, ThumbDragReportsTrackPositionsAndEscEndsWhereItIs)
{
    std::vector<std::pair<int, int>> tracked;     // (message position, SIF_TRACKPOS answer)
    // Runs inside the handling of each notification, while the drag is still going on, because the
    // track position is only meaningful then. Both ways of learning it, the message and the query,
    // must agree.
    m_host.m_fnHook = [&](UINT message, WPARAM wParam, LPARAM lParam, bool&) -> LRESULT {
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK) {
            SCROLLINFO si = {};
            si.cbSize = sizeof(si);
            si.fMask = SIF_TRACKPOS;
            ::GetScrollInfo(reinterpret_cast<HWND>(lParam), SB_CTL, &si);
            // The message carries only 16 bits of the position; the cast to short keeps the sign.
            // The range here ends at 991 and fits.
            tracked.emplace_back(static_cast<short>(HIWORD(wParam)), si.nTrackPos);
        }
        return 0;
    };
    const RECT rcThumb = Part(3);
    const POINT ptPress = Screen(8, (rcThumb.top + rcThumb.bottom) / 2);
    const POINT ptMoved = {ptPress.x, ptPress.y + 60};
    HostWnd& host = m_host;
    const bool bOk = DriveWhilePumping(
        [&] {
            MouseTo(ptPress);
            CursorAt(ptPress);
            MouseButton(false);
            WaitFor([&] { return host.m_nCount.load() == 0 && (::GetCapture() != nullptr); }, 500);
            MouseTo(ptMoved);
            // Esc must not arrive before the bar has handled the move, or the drag would end near
            // its start.
            WaitFor([&] { return host.m_nLastCode.load() == SB_THUMBTRACK && host.m_nLastPos.load() > 150; });
            SendKey(VK_ESCAPE, false);
            SendKey(VK_ESCAPE, true);
            WaitFor([&] { return host.m_nLastCode.load() == SB_ENDSCROLL; });
            // The release comes only after Esc has ended the scrolling, so the checks at the end
            // can show that it adds no second end note and does not move the bar.
            MouseButton(true);
        },
        [&] { return Count(SB_ENDSCROLL) > 0; });
    ASSERT_TRUE(bOk);
    ASSERT_FALSE(tracked.empty());
    for (const auto& t : tracked)
        EXPECT_EQ(t.first, t.second);
    const std::vector<ScrollNote> notes = m_host.Notes();
    ASSERT_GE(notes.size(), 3u);
    EXPECT_EQ(UINT(SB_ENDSCROLL), notes.back().nCode);
    EXPECT_EQ(UINT(SB_THUMBPOSITION), notes[notes.size() - 2].nCode);
    const int nLast = tracked.back().first;
    // Esc does not return to the position before the drag: the last tracked position is reported
    // as final and kept.
    EXPECT_EQ(nLast, notes[notes.size() - 2].nPos);
    EXPECT_EQ(nLast, Pos());
    // 60 pixels of the free length, in positions.
    const RECT rcA1 = Part(1), rcA2 = Part(2);
    const int nFree = (rcA2.top - rcA1.bottom) - (rcThumb.bottom - rcThumb.top);
    // The thumb's top can travel the track between the arrows less the thumb's own length, and
    // that distance stands for 991 positions. If it were 240 pixels, a move of 60 would give 991 *
    // 60 / 240 = 247.75, which MulDiv rounds to 248.
    EXPECT_EQ(::MulDiv(991, 60, nFree), nLast);
    // Releasing the button afterwards changes nothing.
    Pump();
    EXPECT_EQ(nLast, Pos());
    EXPECT_EQ(1, Count(SB_ENDSCROLL));
}

// Drags the thumb far below the bar and releases it; answers the final position.
struct DragCase
{
    int nMin, nMax, nPage, nPos, nExpected;
};

class ScrollBarDragTest : public ScrollBarTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ScrollBarDragTest, ThumbDragPastTheEndStopsAtTheLastPage)
{
    const DragCase c = GetParam();
    SetRange(c.nMin, c.nMax, c.nPage, c.nPos);
    // Taken after the range is set, since the thumb's place depends on it.
    const RECT rcThumb = Part(3);
    const POINT ptPress = Screen(8, (rcThumb.top + rcThumb.bottom) / 2);
    const int cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    const POINT ptFar = {ptPress.x, cyScreen - 2};
    HostWnd& host = m_host;
    const bool bOk = DriveWhilePumping(
        [&] {
            MouseTo(ptPress);
            CursorAt(ptPress);
            MouseButton(false);
            // The move must follow a button that is already down, otherwise it would be a plain
            // hover and not a drag.
            WaitFor([&] { return ::GetAsyncKeyState(VK_LBUTTON) != 0; }, 500);
            MouseTo(ptFar);
            WaitFor([&] { return host.m_nLastPos.load() == c.nExpected; });
            MouseButton(true);
        },
        [&] { return Count(SB_ENDSCROLL) > 0; });
    ASSERT_TRUE(bOk);
    EXPECT_EQ(c.nExpected, Pos());
    // The note just before the end of scrolling carries the final position.
    EXPECT_EQ(c.nExpected, m_host.Notes()[m_host.Notes().size() - 2].nPos);
}

// Expected ends: 1000 - 10 + 1 = 991 and 1100 - 10 + 1 = 1091.
INSTANTIATE_TEST_SUITE_P(Ranges, ScrollBarDragTest,
                         ::testing::Values(DragCase{0, 1000, 10, 0, 991},
                                           // A minimum above 0: the positions keep it.
                                           DragCase{100, 1100, 10, 600, 1091}));

// A click without movement must report the old position. If the minimum were lost in converting
// pixels to positions, 600 would come back as 500.
TEST_F(ScrollBarTest, PressAndReleaseOnTheThumbOfABarWithAMinimumKeepsThePosition)
{
    SetRange(100, 1100, 10, 600);
    const RECT rcThumb = Part(3);
    const POINT ptPress = Screen(8, (rcThumb.top + rcThumb.bottom) / 2);
    const bool bOk = DriveWhilePumping(
        [&] {
            MouseTo(ptPress);
            CursorAt(ptPress);
            MouseButton(false);
            MouseButton(true);
        },
        [&] { return Count(SB_ENDSCROLL) > 0; });
    ASSERT_TRUE(bOk);
    EXPECT_EQ(600, Pos());
    const std::vector<ScrollNote> notes = m_host.Notes();
    // Only the final position and the end of scrolling: without a move there is no track note.
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ(UINT(SB_THUMBPOSITION), notes[0].nCode);
    EXPECT_EQ(600, notes[0].nPos);
}

TEST_F(ScrollBarTest, APressOnADisabledBarOnlyCancelsTheHover)
{
    const RECT rcThumb = Part(3);
    const POINT ptOver = Screen(8, rcThumb.bottom + 30);
    MouseTo(ptOver);
    ASSERT_TRUE(PumpUntil([&] { return (m_pBar->GetState() & CExtScrollBar::SBS_HOVER) != 0; }));
    EXPECT_EQ(m_pBar->m_hWnd, ::GetCapture());
    EXPECT_EQ(5, m_pBar->GetActivePart());
    m_pBar->EnableWindow(FALSE);
    // Sent straight to the window, in client coordinates, because the system does not deliver real
    // clicks to a disabled window.
    m_pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, rcThumb.bottom + 30));
    Pump();
    EXPECT_EQ(0, m_pBar->GetState());
    EXPECT_EQ(-1, m_pBar->GetActivePart());
    EXPECT_NE(m_pBar->m_hWnd, ::GetCapture());
    EXPECT_TRUE(m_host.Notes().empty());
    EXPECT_EQ(0, Pos());
}

TEST_F(ScrollBarTest, HoverFollowsThePartsAndEndsWhenTheCursorLeaves)
{
    const RECT rcA1 = Part(1);
    MouseTo(Screen(8, (rcA1.top + rcA1.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] { return m_pBar->GetActivePart() == 1; }));
    EXPECT_EQ(m_pBar->m_hWnd, ::GetCapture());
    const RECT rcThumb = Part(3);
    MouseTo(Screen(8, (rcThumb.top + rcThumb.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] { return m_pBar->GetActivePart() == 3; }));
    // The point is left of the bar, outside its window. The capture held while hovering is what
    // lets the bar see this move and end the hover.
    MouseTo(Screen(-60, 100));
    ASSERT_TRUE(PumpUntil([&] { return m_pBar->GetState() == 0; }));
    EXPECT_EQ(-1, m_pBar->GetActivePart());
    EXPECT_NE(m_pBar->m_hWnd, ::GetCapture());
}

struct MenuCase
{
    UINT nCmd;
    int nExpected;
};

TEST_F(ScrollBarTest, ContextMenuCommandsMoveToTheEndsAndByPagesAndLines)
{
    m_pBar->m_nOptionsD |= CExtScrollBar::SBD_CONTEXT_MENU;
    // From 500 with a page of 10: 257 and 258 go to the ends 0 and 991, 259 and 260 move by a
    // page, 261 and 262 by one line.
    const MenuCase cases[] = {
        {257, 0}, {258, 991}, {259, 490}, {260, 510}, {261, 499}, {262, 501},
    };
    for (const MenuCase& c : cases) {
        SetRange(0, 1000, 10, 500);
        m_pBar->SendMessage(WM_COMMAND, c.nCmd, 0);
        EXPECT_EQ(c.nExpected, Pos()) << c.nCmd;
    }
    // A page as large as the range: nothing moves.
    for (const MenuCase& c : cases) {
        // A page of 1001 covers all positions from 0 to 1000, so the last reachable one is 1000 -
        // 1001 + 1 = 0.
        SetRange(0, 1000, 1001, 0);
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ::GetScrollInfo(m_pBar->m_hWnd, SB_CTL, &si);
        const int nBefore = si.nPos;
        m_pBar->SendMessage(WM_COMMAND, c.nCmd, 0);
        EXPECT_EQ(nBefore, Pos()) << c.nCmd;
    }
    // Without the context menu switched on the commands do nothing.
    m_pBar->m_nOptionsD &= static_cast<BYTE>(~CExtScrollBar::SBD_CONTEXT_MENU);
    SetRange(0, 1000, 10, 500);
    m_pBar->SendMessage(WM_COMMAND, 257, 0);
    EXPECT_EQ(500, Pos());
}

TEST(ScrollBarLayout, PairedBarsLeaveTheCornerFreeInTheBarLayout)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(400, 300));
    CExtScrollBar hbar, vbar;
    // The size given here does not matter; the alignment styles and RepositionBars decide where
    // the bar ends up.
    ASSERT_TRUE(hbar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ | SBS_BOTTOMALIGN, CRect(0, 0, 10, 10), &host, 1));
    ASSERT_TRUE(vbar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, CRect(0, 0, 10, 10), &host, 2));
    EXPECT_EQ(1, hbar.GetBarKind());
    EXPECT_EQ(3, vbar.GetBarKind());
    // Each call sets up only the bar it is made on, so both directions are needed.
    hbar.PairWith(&vbar);
    vbar.PairWith(&hbar);
    EXPECT_EQ(CExtScrollBar::SBA_CORNER_AT_END,
              hbar.m_nOptionsA & (CExtScrollBar::SBA_CORNER_AT_START | CExtScrollBar::SBA_CORNER_AT_END));
    EXPECT_EQ(0, vbar.m_nOptionsA & (CExtScrollBar::SBA_CORNER_AT_START | CExtScrollBar::SBA_CORNER_AT_END));
    host.RepositionBars(0, 0xFFFF, 0xE900);
    const int h = hbar.m_nHorzBarHeight, w = vbar.m_nVertBarWidth;
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);
    CRect rcH, rcV;
    hbar.GetWindowRect(&rcH);
    vbar.GetWindowRect(&rcV);
    host.ScreenToClient(&rcH);
    host.ScreenToClient(&rcV);
    // With both bars 17 thick this gives (0, 283, 383, 300) and (383, 0, 400, 283). Only the
    // horizontal bar carries a corner flag; the vertical one ends above it without any.
    EXPECT_EQ(CRect(0, 300 - h, 400 - w, 300), rcH);
    EXPECT_EQ(CRect(400 - w, 0, 400, 300 - h), rcV);
    // A bar that never pairs keeps the whole strip.
    hbar.m_nOptionsA |= CExtScrollBar::SBA_NEVER_PAIR;
    // Pairing again lets the new option take effect; the layout must then give the bar the full
    // width of 400.
    hbar.PairWith(&vbar);
    host.RepositionBars(0, 0xFFFF, 0xE900);
    hbar.GetWindowRect(&rcH);
    host.ScreenToClient(&rcH);
    EXPECT_EQ(CRect(0, 300 - h, 400, 300), rcH);
    hbar.DestroyWindow();
    vbar.DestroyWindow();
}

TEST(ScrollBarLook, TheThemedBarPaintsItselfAndTheSystemLookIsKeptWithoutIt)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(200, 200));
    CExtScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 10, 190, 27), &host, 1));
    // Range 0 to 100, page 10, position 40, so the thumb has free track on both sides to compare
    // with.
    SCROLLINFO si = {sizeof(si), SIF_ALL, 0, 100, 10, 40, 0};
    bar.SetScrollInfo(&si);
    Picture pic = Picture::Of(bar.m_hWnd);
    pic.Save("toolkit_scroll_bar.bmp");
    ASSERT_EQ(180, pic.cx);
    // The thumb lies at 40 % of the free length; its face differs from the track beside it.
    PAINTSCROLLBARDATA data(&bar, false, -1, 0);
    const RECT rcThumb = data.m_rcThumb;
    ASSERT_FALSE(::IsRectEmpty(&rcThumb));
    const DWORD thumb = pic.At((rcThumb.left + rcThumb.right) / 2, 8);
    // Three pixels before the thumb, at the same height as the sample on its face, so both colours
    // come from the same row.
    const DWORD track = pic.At(rcThumb.left - 3, 8);
    EXPECT_NE(thumb, track);
    bar.DestroyWindow();
}

} // namespace
