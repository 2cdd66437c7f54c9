// The status bar: panes from indicator ids, inserting a pane into a bar that exists, text
// formats and disabled panes as painted, and the size gripper's hit test.
#include "bars_harness.h"

#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>
#include <CExtStatusControlBar.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

#include <framework/bars.h>

#include <gtest/gtest.h>

#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PumpUntil.h"
#include "ThreadMessageHook.h"

#include <CExtCustomizeSite.h>
#include <CExtToolControlBar.h>
#include <ExtCmdManager.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

namespace {

// Tests address panes by position in this array: index 0 is the separator (id 0), index 1 is
// 59137, index 2 is 59138 and index 3 is 59139. Reordering it breaks the expectations below.
const UINT kIndicatorsStatusBar[] = {0, 59137, 59138, 59139};


// Gives each test a frame with a four-pane bar. Expected widths come from TextWidth, pane state
// from PaneAt, and painted output from Render, which InkColumns reduces to the columns that hold
// text.
class StatusBarTest : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CExtStatusControlBar m_bar;
    PaintManagerScope m_pmScope;

    // The paint manager is installed before the windows exist, and the panes are set before
    // LayoutNow so that their rectangles are computed from them. A failed ASSERT leaves SetUp
    // early; gtest then skips the test body but still runs TearDown.
    void SetUp() override
    {
        // The classic look paints panes plainly, so pixels show the bar's own text drawing.
        g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager));
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, false));
        ASSERT_TRUE(m_bar.Create(&m_frame));
        ASSERT_TRUE(m_bar.SetIndicatorsEx(kIndicatorsStatusBar, 4));
        m_frame.LayoutNow();
    }
    void TearDown() override
    {
        // The handle is null if SetUp failed before the frame window was made. Destroying the
        // frame here takes its child windows down while the bar object is still alive, because
        // fixture members are destructed after TearDown.
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // Measures a text in the bar's own font; the tests compare the result directly with a pane's
    // cx, so a pane is expected to be exactly as wide as its text, without padding.
    int TextWidth(LPCTSTR strText)
    {
        CClientDC dc(&m_bar);
        HFONT hFont = reinterpret_cast<HFONT>(m_bar.SendMessage(WM_GETFONT));
        // WM_GETFONT may answer null when no font was set, so the paint manager's font is tried
        // next and the stock GUI font last. Measuring in another font than the bar uses would make
        // the width comparisons fail.
        if (hFont == nullptr)
            hFont = g_PaintManagerHolder->GetTextFont(0);
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        // The previous font goes back into the DC before CClientDC releases it at the end of the
        // scope.
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(dc.GetSafeHdc(), strText, lstrlenA(strText), &size);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return size.cx;
    }
    // A snapshot by value: its text is a copy, so it can still be compared after the bar's panes
    // have been changed.
    struct Pane
    {
        UINT nID;
        UINT nStyle;
        int cx;
        std::string text;
    };
    Pane PaneAt(int nIndex)
    {
        // Value-initialised, so a field that GetPaneInfo did not write would read as 0 instead of
        // garbage.
        Pane pane{};
        m_bar.GetPaneInfo(nIndex, pane.nID, pane.nStyle, pane.cx);
        pane.text = static_cast<LPCTSTR>(m_bar.GetPaneText(nIndex));
        return pane;
    }
    // The bar painted into a 32-bit bitmap; the pixels, row by row.
    std::vector<COLORREF> Render(CSize& size)
    {
        CRect rc;
        m_bar.GetClientRect(&rc);
        // The caller gets the size back because it needs size.cx as the row length: pixel (x, y)
        // is at y * size.cx + x.
        size = rc.Size();
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = size.cx;
        // A negative height makes the bitmap top-down, so row 0 is the top row of the bar. With a
        // positive height the rows would come out upside down.
        bmi.bmiHeader.biHeight = -size.cy;
        bmi.bmiHeader.biPlanes = 1;
        // At 32 bits a row has no padding bytes, which is why the pixels can be read as one run of
        // cx * cy DWORDs.
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
        // Sent, not posted, so the painting is done when the call returns. It draws the bar's
        // current state into the memory DC, independent of what is visible on the screen.
        m_bar.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
        // The pixels are copied out because the bitmap's memory goes away with DeleteObject below.
        std::vector<COLORREF> pixels(static_cast<size_t>(size.cx * size.cy));
        const DWORD* p = static_cast<const DWORD*>(pBits);
        // The bitmap stores 0x00RRGGBB but a COLORREF is 0x00BBGGRR, so red and blue change
        // places. Pure red is 0x00FF0000 in the bitmap and becomes RGB(255, 0, 0), which is
        // 0x000000FF.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = RGB((p[i] >> 16) & 0xFF, (p[i] >> 8) & 0xFF, p[i] & 0xFF);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hDC);
        ::ReleaseDC(nullptr, hScreen);
        return pixels;
    }
    // Columns of a pane's rectangle that hold a pixel of the colour (text ink).
    std::vector<int> InkColumns(int nIndex, COLORREF clrInk)
    {
        CSize size;
        const std::vector<COLORREF> pixels = Render(size);
        // Inside the pane's border lines.
        CRect rc = m_bar.GetPanePaintRect(nIndex);
        // Three pixels go on every side, so a pane 120 wide is searched over 114 columns. Border
        // lines in the ink colour would otherwise count as text.
        rc.DeflateRect(3, 3);
        std::vector<int> columns;
        // Columns are visited from left to right, so front() of the result is the leftmost ink and
        // back() the rightmost. The limits against size keep a pane that reaches past the bar's
        // edge from reading beyond the pixels.
        for (int x = rc.left; x < rc.right && x < size.cx; ++x)
            for (int y = rc.top; y < rc.bottom && y < size.cy; ++y)
                if (pixels[static_cast<size_t>(y * size.cx + x)] == clrInk) {
                    columns.push_back(x);
                    // Leaves just the inner loop: one matching pixel is enough, so a column is
                    // listed once at most.
                    break;
                }
        return columns;
    }
};

TEST_F(StatusBarTest, IndicatorsGiveTheFirstSeparatorPaneAQuarterOfTheScreenStretchedWithoutBorders)
{
    ASSERT_EQ(4, m_bar.GetCount());
    const Pane p0 = PaneAt(0);
    EXPECT_EQ(0u, p0.nID);
    // A separator has no text to measure, so its width comes from the screen: 1920 pixels give
    // 480.
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN) / 4, p0.cx);
    EXPECT_EQ(static_cast<UINT>(SBPS_STRETCH | SBPS_NOBORDERS), p0.nStyle);
    EXPECT_EQ("", p0.text);
    // The fixture passed ids only, so these texts are ones the bar found for the ids by itself.
    const struct { int nIndex; UINT nID; const char* text; } expected[] = {
        {1, 59137, "UF"}, {2, 59138, "NUM"}, {3, 59139, "RF"},
    };
    for (const auto& e : expected) {
        const Pane p = PaneAt(e.nIndex);
        EXPECT_EQ(e.nID, p.nID) << e.nIndex;
        EXPECT_EQ(0u, p.nStyle) << e.nIndex;
        EXPECT_EQ(e.text, p.text) << e.nIndex;
        EXPECT_EQ(TextWidth(e.text), p.cx) << e.nIndex;
        // The kind tells the panes apart: 2 for a pane with a command id, 1 for the separator
        // checked below.
        EXPECT_EQ(2, m_bar.GetPaneKind(e.nIndex));
    }
    EXPECT_EQ(1, m_bar.GetPaneKind(0));
}

TEST_F(StatusBarTest, AFurtherSeparatorPaneIsNeitherStretchedNorBorderless)
{
    // SetIndicatorsEx replaces the four panes from SetUp. The separator now stands at index 1,
    // which shows that the stretch and no-border styles belong to a separator in first place,
    // while the quarter-screen width goes with id 0 anywhere.
    const UINT ids[] = {59137, 0};
    ASSERT_TRUE(m_bar.SetIndicatorsEx(ids, 2));
    EXPECT_EQ(0u, PaneAt(1).nStyle);
    EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN) / 4, PaneAt(1).cx);
}

TEST_F(StatusBarTest, AddPaneKeepsTextsWidthsStylesAndIconsOfEarlierPanes)
{
    // Width, style and text are set to values the bar would not derive from the id. If AddPane
    // rebuilt the panes from their ids, 77 and "eigen" would be lost and the comparison below
    // would notice.
    m_bar.SetPaneInfoEx(1, 59137, SBPS_DISABLED, 77);
    m_bar.SetPaneText(1, "eigen");
    m_bar.SetPaneText(0, "Bereit");
    HICON hIcon = ::LoadIcon(nullptr, IDI_INFORMATION);
    // The icon goes on index 2, the pane of 59138. LoadIcon with a null instance returns a shared
    // system icon, which must not be destroyed.
    ASSERT_NE(0, m_bar.SendMessage(SB_SETICON, 2, reinterpret_cast<LPARAM>(hIcon)));
    const Pane before[] = {PaneAt(0), PaneAt(1), PaneAt(2), PaneAt(3)};

    ASSERT_TRUE(m_bar.AddPane(59200, 1));
    ASSERT_EQ(5, m_bar.GetCount());
    // Maps each new index to the old one, with -1 for the inserted pane. For example, new index 3
    // is compared with before[2], since the panes from index 1 on moved up by one.
    const int oldAt[] = {0, -1, 1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        const Pane now = PaneAt(i);
        if (oldAt[i] < 0) {
            EXPECT_EQ(59200u, now.nID);
            EXPECT_EQ("Verbunden mit dem Geber", now.text);
            EXPECT_EQ(TextWidth("Verbunden mit dem Geber"), now.cx);
            continue;
        }
        const Pane& old = before[oldAt[i]];
        EXPECT_EQ(old.nID, now.nID) << i;
        EXPECT_EQ(old.nStyle, now.nStyle) << i;
        EXPECT_EQ(old.cx, now.cx) << i;
        EXPECT_EQ(old.text, now.text) << i;
    }
    // The icon moved with its pane; the other panes have none.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i == 3, m_bar.SendMessage(SB_GETICON, i, 0) != 0) << i;

    // Appending at the end is allowed; a duplicate id or a position beyond the end is not.
    EXPECT_TRUE(m_bar.AddPane(59201, 5));
    EXPECT_EQ(6, m_bar.GetCount());
    // Position 0 is valid, so it is the id, already used by a pane, that gets this call refused.
    EXPECT_FALSE(m_bar.AddPane(59137, 0));
    // With six panes the positions 0 to 6 are open, so 8 and -1 are both out of range. The
    // unchanged count afterwards shows that a refused call adds nothing.
    EXPECT_FALSE(m_bar.AddPane(59202, 8));
    EXPECT_FALSE(m_bar.AddPane(59203, -1));
    EXPECT_EQ(6, m_bar.GetCount());
}

TEST_F(StatusBarTest, PaneTextIsSingleLineCentredVerticallyUntilCentredHorizontallyToo)
{
    // The pane is made much wider than "III" so that left-aligned and centred text land in clearly
    // different places.
    m_bar.SetPaneWidth(2, 200);
    m_bar.SetPaneText(2, "III");
    m_frame.LayoutNow();
    // 36 is DT_SINGLELINE (32) with DT_VCENTER (4); the 37 set further down adds DT_CENTER (1).
    EXPECT_EQ(36u, m_bar.GetPaneTextFormat(2));
    // The bar draws enabled text in this colour of the paint manager, so searching for it finds
    // the letters.
    const COLORREF clrText = g_PaintManagerHolder->LookupColor(18, &m_bar);
    const CRect rc = m_bar.GetPanePaintRect(2);
    std::vector<int> left = InkColumns(2, clrText);
    ASSERT_FALSE(left.empty());
    EXPECT_LE(left.front(), rc.left + 8);

    m_bar.SetPaneTextFormat(2, 37);
    EXPECT_EQ(37u, m_bar.GetPaneTextFormat(2));
    // The format belongs to one pane; its neighbour keeps the default.
    EXPECT_EQ(36u, m_bar.GetPaneTextFormat(3));
    // InkColumns renders the bar anew, so the changed format shows without another layout.
    std::vector<int> centred = InkColumns(2, clrText);
    ASSERT_FALSE(centred.empty());
    // The middle of the ink, not of the text cell: ink from column 95 to 105 gives 100. The
    // tolerance of 3 absorbs rounding and the blank space around the glyphs.
    const int nMid = (centred.front() + centred.back()) / 2;
    EXPECT_NEAR(rc.CenterPoint().x, nMid, 3);
}

TEST_F(StatusBarTest, DisabledPaneHidesItsTextUnlessAskedThenShowsItInTheDisabledColour)
{
    m_bar.SetPaneWidth(2, 120);
    m_bar.SetPaneText(2, "III");
    // SetPaneInfoEx sets id, style and width together, so id and width are repeated here to change
    // just the style.
    m_bar.SetPaneInfoEx(2, 59138, SBPS_DISABLED, 120);
    m_frame.LayoutNow();
    const COLORREF clrText = g_PaintManagerHolder->LookupColor(18, &m_bar);
    const COLORREF clrDisabled = g_PaintManagerHolder->LookupColor(1017, &m_bar);
    // If both colours were equal, the ink checks could not tell enabled text from disabled text.
    ASSERT_NE(clrText, clrDisabled);
    EXPECT_TRUE(m_bar.IsHideTextOnDisabledPanes());
    // Both colours are searched: hidden text must leave no ink at all, not merely change its
    // colour.
    EXPECT_TRUE(InkColumns(2, clrText).empty());
    EXPECT_TRUE(InkColumns(2, clrDisabled).empty());

    m_bar.SetHideTextOnDisabledPanes(false);
    EXPECT_TRUE(InkColumns(2, clrText).empty());
    EXPECT_FALSE(InkColumns(2, clrDisabled).empty());

    // Style 0 enables the pane again, and its text returns in the normal colour although the hide
    // option is still off.
    m_bar.SetPaneInfoEx(2, 59138, 0, 120);
    EXPECT_FALSE(InkColumns(2, clrText).empty());
}

TEST_F(StatusBarTest, SizeGripperIsTheLooksSizingGripInTheCorner)
{
    ASSERT_TRUE(m_bar.IsGripperVisible());
    CSize size;
    const std::vector<COLORREF> pixels = Render(size);
    // There is no range check, so the coordinates must lie inside the rendered size.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * size.cx + x)]; };
    // The classic grip one pixel up and left of the corner: its stripes run from the bottom
    // edge to the right edge, shadow, shadow, light.
    const COLORREF S = ::GetSysColor(COLOR_3DSHADOW), L = ::GetSysColor(COLOR_WINDOW);
    // The last column and row inside the client area; a bar 640 wide has r = 639.
    const int r = size.cx - 1, b = size.cy - 1;
    // A stripe is a diagonal on which (r - x) + (b - y) is constant. The sums 3 and 4 are shadow
    // and 5 is light, and 7 is shadow again in the next stripe. So (r - 2, b - 1) and (r - 1, b -
    // 2), both with sum 3, must match, as must the two light pixels with sum 5.
    EXPECT_EQ(S, at(r - 2, b - 1));
    EXPECT_EQ(S, at(r - 3, b - 1));
    EXPECT_EQ(L, at(r - 4, b - 1));
    EXPECT_EQ(S, at(r - 1, b - 2));
    EXPECT_EQ(S, at(r - 6, b - 1));
    EXPECT_EQ(L, at(r - 1, b - 4));
}

TEST_F(StatusBarTest, SizeGripperHitTestFollowsTheParentsFrameAndState)
{
    CRect rc;
    m_bar.GetClientRect(&rc);
    // The right and bottom of a client rectangle lie just outside it, so two pixels back is a
    // point well inside the corner.
    CPoint ptCorner(rc.right - 2, rc.bottom - 2);
    m_bar.ClientToScreen(&ptCorner);
    // WM_NCHITTEST takes screen coordinates, hence the ClientToScreen before packing the point.
    const LPARAM lCorner = MAKELPARAM(ptCorner.x, ptCorner.y);
    CPoint ptMiddle(rc.left + 5, rc.top + 3);
    m_bar.ClientToScreen(&ptMiddle);

    EXPECT_TRUE(m_bar.IsGripperVisible());
    EXPECT_EQ(HTBOTTOMRIGHT, m_bar.SendMessage(WM_NCHITTEST, 0, lCorner));
    EXPECT_FALSE(m_bar.GetGripperRect().IsRectEmpty());
    EXPECT_NE(HTBOTTOMRIGHT, m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptMiddle.x, ptMiddle.y)));

    // Right to left the corner is the bottom-left one.
    m_bar.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    m_bar.GetClientRect(&rc);
    // In a mirrored window client x counts from the right edge, so the same client point now
    // converts to the bottom-left corner on the screen.
    ptCorner = CPoint(rc.right - 2, rc.bottom - 2);
    m_bar.ClientToScreen(&ptCorner);
    EXPECT_EQ(HTBOTTOMLEFT, m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCorner.x, ptCorner.y)));
    m_bar.ModifyStyleEx(WS_EX_LAYOUTRTL, 0);

    // A maximised parent has no gripper.
    m_frame.ShowWindow(SW_SHOWMAXIMIZED);
    // The frame has changed its size, so the bar must be laid out again before its corner is
    // computed.
    m_frame.LayoutNow();
    m_bar.GetClientRect(&rc);
    ptCorner = CPoint(rc.right - 2, rc.bottom - 2);
    m_bar.ClientToScreen(&ptCorner);
    const LRESULT lMax = m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCorner.x, ptCorner.y));
    EXPECT_NE(HTBOTTOMRIGHT, lMax);
    EXPECT_NE(HTBOTTOMLEFT, lMax);
    EXPECT_TRUE(m_bar.GetGripperRect().IsRectEmpty());
    // Hidden, restored and hidden again: the next part needs a frame that is no longer maximised,
    // or it would pass for the wrong reason.
    m_frame.ShowWindow(SW_HIDE);
    m_frame.ShowWindow(SW_RESTORE);
    m_frame.ShowWindow(SW_HIDE);

    // A parent without a sizing border neither: every answer is the client area.
    m_frame.ModifyStyle(WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    m_frame.LayoutNow();
    EXPECT_FALSE(m_bar.IsGripperVisible());
    m_bar.GetClientRect(&rc);
    ptCorner = CPoint(rc.right - 2, rc.bottom - 2);
    m_bar.ClientToScreen(&ptCorner);
    EXPECT_EQ(HTCLIENT, m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCorner.x, ptCorner.y)));
}

TEST_F(StatusBarTest, ExtraRecordsFollowPaneIdsAndBadIndexesAnswerDefaults)
{
    // A bad index is answered with a default instead of an error: format 36, command id 0 and kind
    // 2, the kind of an ordinary pane.
    EXPECT_EQ(36u, m_bar.GetPaneTextFormat(99));
    EXPECT_EQ(0u, m_bar.GetPaneCommandId(99));
    EXPECT_EQ(2, m_bar.GetPaneKind(-1));
    // COLORREF(-1) is no real colour; it says that the pane has no colour of its own.
    EXPECT_EQ(COLORREF(-1), m_bar.GetPaneTextColor(1, true));
    EXPECT_EQ(COLORREF(-1), m_bar.GetPaneBkColor(1));
    m_bar.SetPaneTipText(3, "Rollen");
    m_bar.SetPaneTextFormat(3, 37);
    // The record moves with its pane's id when a pane is inserted before it.
    ASSERT_TRUE(m_bar.AddPane(59200, 0));
    // The new pane at index 0 pushes 59139 from index 3 to 4. Index 3 now holds 59138, which must
    // show the default format 36 and not the 37 that was set at that index.
    EXPECT_EQ(59139u, m_bar.GetPaneCommandId(4));
    EXPECT_EQ(CString("Rollen"), m_bar.GetPaneTipText(4));
    EXPECT_EQ(37u, m_bar.GetPaneTextFormat(4));
    EXPECT_EQ(36u, m_bar.GetPaneTextFormat(3));
}

// Hides the shared tip window and empties its text when the test ends.
class SharedTipScope
{
public:
    // A destructor, so the cleanup also happens when a failed ASSERT leaves the test early. The
    // tip window is shared by the whole process, and text left in it would reach later tests.
    ~SharedTipScope()
    {
        CExtPopupMenuTipWnd& tip = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
        tip.Hide();
        tip.SetText("");
    }
};

TEST_F(StatusBarTest, PaneTipsShowInTheSharedTipWindowUnlessTheTipStyleIsZero)
{
    SharedTipScope tipScope;
    CExtPopupMenuTipWnd& tip = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
    // The checks for an untouched window compare with an empty text, so the text has to start out
    // empty.
    tip.Hide();
    tip.SetText("");
    // The panes answer the mouse where the bar is on the screen.
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_frame.LayoutNow();
    ::UpdateWindow(m_frame.GetSafeHwnd());
    m_bar.SetPaneTipText(3, "Rollen");
    const CRect rcPane = m_bar.GetPanePaintRect(3);
    const CPoint ptPane = rcPane.CenterPoint();
    const CPoint ptNoTip = m_bar.GetPanePaintRect(1).CenterPoint();   // a pane without tip text
    // Both points are checked first; otherwise a missed pane would look the same as a pane without
    // a tip.
    ASSERT_EQ(1, m_bar.HitTestPane(ptNoTip));
    ASSERT_EQ(3, m_bar.HitTestPane(ptPane));
    // The message goes straight to the bar in client coordinates and does not move the real
    // cursor.
    auto move = [this](CPoint pt) { m_bar.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y)); };

    // Tip style 0: the standard tool tips serve; the shared window is not touched.
    m_bar.SetTipStyle(0);
    EXPECT_EQ(nullptr, m_bar.GetTipWindow());
    move(ptPane);
    EXPECT_EQ(CString(""), tip.GetText());
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    // The tool tip hit test answers the pane's command id, not its index. The text it hands out is
    // heap memory that the caller owns and releases with free.
    EXPECT_EQ(59139, m_bar.OnToolHitTest(ptPane, &ti));
    EXPECT_EQ(59139u, static_cast<UINT>(ti.uId));
    EXPECT_STREQ("Rollen", ti.lpszText);
    free(ti.lpszText);

    // The default style 6: the pane's tip in the shared window, for the pane's rectangle on
    // the screen, as a rectangle tip without icon; the tool tips answer nothing.
    m_bar.SetTipStyle(6);
    EXPECT_EQ(&tip, m_bar.GetTipWindow());
    move(ptNoTip);
    EXPECT_EQ(CString(""), tip.GetText());
    // The tip stays only while the cursor is over its pane.
    CPoint ptCursor = ptPane;
    m_bar.ClientToScreen(&ptCursor);
    // The real cursor is about to be moved, so its position is kept and put back after the wait.
    POINT ptOldCursor = {0, 0};
    ::GetCursorPos(&ptOldCursor);
    ::SetCursorPos(ptCursor.x, ptCursor.y);
    move(ptPane);
    EXPECT_EQ(CString("Rollen"), tip.GetText());
    EXPECT_EQ(6, tip.GetTipKind());
    // The pane rectangle is in client coordinates while the tip's target is in screen coordinates.
    CRect rcScreen = rcPane;
    m_bar.ClientToScreen(&rcScreen);
    EXPECT_EQ(rcScreen, CRect(tip.GetTarget()));
    // It shows after its delay.
    const DWORD start = ::GetTickCount();
    // Messages are dispatched while waiting, since the delayed tip cannot appear otherwise, and
    // the wait ends after 5 seconds at the latest. The unsigned difference stays right when the
    // tick count wraps: from 0xFFFFFFF0 to 0x10 is 32.
    while ((tip.GetSafeHwnd() == nullptr || !::IsWindowVisible(tip.GetSafeHwnd())) && ::GetTickCount() - start < 5000) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
    ::SetCursorPos(ptOldCursor.x, ptOldCursor.y);
    ASSERT_NE(nullptr, tip.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
    // Cleared because lpszText still points to the text freed above.
    ti = TOOLINFOA{};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(-1, m_bar.OnToolHitTest(ptPane, &ti));
}

} // namespace

namespace {

// A shown frame with a named tool bar and the status bar; the mouse clicks there for real.
class StatusBarMenuTest : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CExtToolControlBar m_tools;
    CExtStatusControlBar m_bar;
    CExtCustomizeSite m_site;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, true));
        // The fixture's address in the name keeps profiles of different live fixtures apart.
        m_sProfile.Format("StatusBarMenu%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
        ASSERT_TRUE(m_frame.AddBar(m_tools, "Werkzeuge", 0xE800,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        const UINT ids[] = {0x8101};
        ASSERT_TRUE(m_tools.SetButtonsFromIds(ids, 1));
        m_frame.DockControlBar(&m_tools, AFX_IDW_DOCKBAR_TOP);
        ASSERT_TRUE(m_bar.Create(&m_frame));
        ASSERT_TRUE(m_bar.SetIndicatorsEx(kIndicatorsStatusBar, 4));
        m_frame.LayoutNow();
        ::SetForegroundWindow(m_frame.GetSafeHwnd());
        ::UpdateWindow(m_frame.GetSafeHwnd());
    }
    void TearDown() override
    {
        // Open menus close first, then the site lets go of the frame while its window still
        // exists. The command profile is deleted last, after the windows that use it are gone.
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        m_site.SetCustomizeMode(false);
        m_site.UnregisterWindow(m_frame.GetSafeHwnd());
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    CString m_sProfile;
    // SendInput feeds the system's input queue: the click lands wherever the cursor is and arrives
    // once messages are pumped. The cursor therefore has to be over the bar, and the bar visible,
    // beforehand.
    static void Button(DWORD dwFlags)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlags;
        ::SendInput(1, &in, sizeof(INPUT));
    }
    // Waits for 8 seconds at most and reports nothing, so callers must check the outcome
    // themselves.
    static void PumpFor(const std::function<bool()>& done) { telvtest::PumpUntil(done, 8000); }
};

} // namespace

namespace {

// Its body does not matter: a frame with a close procedure set counts as being in print preview,
// as the test asserts.
BOOL CALLBACK ClosePreviewForTest(CFrameWnd*) { return TRUE; }

} // namespace

// A right click on the status bar shows the frame's bar menu at the cursor (the bars by
// name); while the bars are customized, or while the frame shows its print preview (whatever
// view it has), the click shows nothing; a menu that its owner refuses to open is not left
// alive.
TEST_F(StatusBarMenuTest, ARightClickShowsTheBarMenuButNoneWhileCustomizing)
{
    struct Case
    {
        const char* strName;
        bool bPreview;
        bool bRefused;
        bool bCustomizing;
        bool bMenu;
    };
    // Customizing comes last because the loop does not switch it off again; TearDown does.
    const Case cases[] = {
        {"plain", false, false, false, true},
        {"print preview", true, false, false, false},
        {"the menu refused", false, true, false, false},
        {"customizing", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        m_frame.m_lpfnCloseProc = c.bPreview ? &ClosePreviewForTest : nullptr;
        ASSERT_EQ(c.bPreview, m_frame.IsInPrintPreview() != FALSE);
        ASSERT_EQ(nullptr, m_frame.GetActiveView());
        // The baseline for the leak check: cases without a menu must end with the same number of
        // live menu objects.
        const size_t nLiveBefore = CExtPopupMenuWnd::AllMenus().size();
        int nRefused = 0;
        if (c.bCustomizing) {
            ASSERT_TRUE(m_site.EnableCustomization(&m_frame, 0x2F));
            m_site.SetCustomizeMode(true);
            ASSERT_TRUE(m_site.IsCustomizeMode());
        }
        int nContextMenus = 0;
        // Watches sent messages to learn that the click reached the bar, which a case without a
        // menu would not otherwise show, and to play the owner that refuses.
        telvtest::SentMessageWatch watch([&](const CWPSTRUCT& msg) {
            if (msg.hwnd == m_bar.GetSafeHwnd() && msg.message == WM_CONTEXTMENU)
                ++nContextMenus;
            // The owner refuses the menu when it is asked to prepare it.
            if (c.bRefused && msg.message == CExtPopupMenuWnd::g_nMsgPrepareMenu && msg.wParam != 0) {
                ++nRefused;
                // Setting 0x02 in the caller's own data is how the owner refuses; the menu must
                // then neither open nor stay alive.
                reinterpret_cast<CExtPopupMenuWnd::PrepareMenuData_t*>(msg.wParam)->m_nFlags |= 0x02;
            }
        });
        const CRect rcPane = m_bar.GetPanePaintRect(1);
        CPoint pt = rcPane.CenterPoint();
        m_bar.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        Button(MOUSEEVENTF_RIGHTDOWN);
        Button(MOUSEEVENTF_RIGHTUP);
        // The click has arrived when the bar is asked for its menu.
        PumpFor([&] { return nContextMenus > 0 && (!c.bMenu || IsPopupMenuActive()); });
        ASSERT_EQ(1, nContextMenus);
        EXPECT_EQ(c.bMenu, IsPopupMenuActive());
        // Cleared before the early continue, so that preview mode does not outlast its case.
        m_frame.m_lpfnCloseProc = nullptr;
        EXPECT_EQ(c.bRefused ? 1 : 0, nRefused);
        if (!c.bMenu) {
            EXPECT_EQ(nLiveBefore, CExtPopupMenuWnd::AllMenus().size());
            continue;
        }
        CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        ASSERT_NE(nullptr, pMenu);
        std::vector<std::string> texts;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            texts.push_back(static_cast<LPCTSTR>(pMenu->ItemGetText(i)));
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Werkzeuge"));
        // At the cursor.
        CRect rcMenu;
        pMenu->GetWindowRect(&rcMenu);
        // The menu may open to either side of the cursor, so its left or its right edge must
        // match.
        EXPECT_TRUE(rcMenu.left == pt.x || rcMenu.right == pt.x) << rcMenu.left << " " << rcMenu.right;
        // The menu is closed and its end awaited, or it would still be active in the next case.
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        PumpFor([] { return !IsPopupMenuActive(); });
    }
}
