// The item-scrolling window and the scroll container.
#include "ScrollTestSupport.h"

#include <CExtLabel.h>
#include <CExtScrollContainerWnd.h>
#include <CExtScrollItemWnd.h>

#include <framework/dialog.h>

using namespace scrolltest;

namespace {

// Rows of 20 pixels, as many as m_nRows; one column as wide as the content.
class RowList : public CExtScrollItemWnd
{
public:
    // Replaces the total height only in mode 2 (by items); in the other modes GetTotalSize leaves
    // the answer of the base class alone.
    int m_nRows = 100;
    // Read only while an axis is in mode 3 (unbounded); otherwise both ends count as reached. The
    // defaults mean that the view is at the start with more to come, which the layout shows as
    // position 0.
    bool m_bStart = true, m_bEnd = false;
    // One entry for each PaintCell call, with the cell's rectangle in client coordinates. It only
    // grows, so it has to be cleared before the next picture is examined.
    std::vector<std::pair<int, RECT>> m_painted;
    // Filled ahead of the cells, so it also holds a row that is visited but paints no cell.
    std::vector<int> m_rows;

    // Records the visit and returns false, after which the row's cells are still painted.
    bool OnPrePaintRow(CDC&, int, int nRow, const RECT&, const RECT&, bool) override
    {
        m_rows.push_back(nRow);
        return false;
    }

    SIZE GetTotalSize() const override
    {
        SIZE size = CExtScrollItemWnd::GetTotalSize();
        if (GetScrollMode(false) == 2)
            size.cy = m_nRows;
        return size;
    }
    // The height must agree with GetItemHeight: the page is counted in items, 200 / 20 = 10 for a
    // client 200 pixels high.
    SIZE GetItemExtent() const override { return SIZE{1, 20}; }
    int GetItemHeight(int, int& nLead, int& nTrail) const override
    {
        nLead = nTrail = 0;
        return 20;
    }
    // The width is read from the client on each call, so the single column fills the window
    // whatever its size.
    int GetItemWidth(int, int& nLead, int& nTrail) const override
    {
        nLead = nTrail = 0;
        RECT rc;
        QueryClientRect(rc);
        return rc.right - rc.left;
    }
    bool PaintCell(CDC&, int, int nRow, const RECT&, const RECT& rcCell, const RECT&, bool&, bool) override
    {
        m_painted.emplace_back(nRow, rcCell);
        return true;
    }
    // Only an unbounded axis is steered by the flag. Changing it does nothing by itself:
    // RecalcScrollLayout has to run before the bar follows.
    bool IsScrollStartReached(bool bHorz) const override
    {
        return GetScrollMode(bHorz) == 3 ? m_bStart : true;
    }
    bool IsScrollEndReached(bool bHorz) const override
    {
        return GetScrollMode(bHorz) == 3 ? m_bEnd : true;
    }
};

TEST(ScrollItemWnd, ARowListPaintsTheRowsOfOnePageAndThePartlyVisibleNext)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(400, 400));
    RowList list;
    // No horizontal scrolling, vertical by items; the window's own bars.
    ASSERT_TRUE(list.Create(&host, CRect(10, 10, 210, 210), 5, CExtScrollItemWnd::ESIS_MODE_ITEMS << 2,
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL));
    char szClass[64] = {};
    ::GetClassNameA(list.m_hWnd, szClass, sizeof(szClass));
    EXPECT_STREQ("ZidiZAZ-ScrollItemWindow", szClass);
    RECT rcClient;
    list.GetClientRect(&rcClient);
    ASSERT_EQ(200, rcClient.bottom);
    EXPECT_EQ(10, list.GetPageInItems().cy);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ::GetScrollInfo(list.m_hWnd, SB_VERT, &si);
    // The range is inclusive: 100 rows give 0 to 99, and with a page of 10 the largest position is
    // 99 - 10 + 1 = 90.
    EXPECT_EQ(99, si.nMax);
    EXPECT_EQ(10u, si.nPage);

    // Makes the window paint, which fills both records. Nothing is cleared beforehand, so the
    // exact counts below also require that no earlier paint was recorded.
    Picture::Of(list.m_hWnd);
    // Eleven rows from the top: a page and the next, which lies outside and paints no cell.
    ASSERT_EQ(11u, list.m_rows.size());
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(i, list.m_rows[static_cast<size_t>(i)]);
    ASSERT_EQ(10u, list.m_painted.size());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(i, list.m_painted[static_cast<size_t>(i)].first);
        EXPECT_EQ(20 * i, list.m_painted[static_cast<size_t>(i)].second.top);
        EXPECT_EQ(20 * i + 20, list.m_painted[static_cast<size_t>(i)].second.bottom);
    }
    // A page further: rows 10 to 20.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(10, list.GetScrollPos(SB_VERT));
    // Both records append, so rows of the first picture would otherwise be counted again.
    list.m_painted.clear();
    list.m_rows.clear();
    Picture::Of(list.m_hWnd);
    ASSERT_EQ(11u, list.m_rows.size());
    EXPECT_EQ(10, list.m_rows.front());
    EXPECT_EQ(20, list.m_rows.back());
    ASSERT_EQ(10u, list.m_painted.size());
    EXPECT_EQ(10, list.m_painted.front().first);
    // Row 10 now lies at the top edge: cell rectangles are relative to the scrolled view, not to
    // the whole list.
    EXPECT_EQ(0, list.m_painted.front().second.top);
    // The published state.
    EXPECT_EQ(10, list.GetScrollState().m_nPosV);
    EXPECT_EQ(90, list.GetScrollState().m_nLimitV);
    // The window goes while the object is still a RowList, so its last messages can reach the
    // overrides; during the base class destructor they no longer could.
    list.DestroyWindow();
}

TEST(ScrollItemWnd, AnUnboundedAxisNeverPassesTheLargestPositionAndMapsItsEnds)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(400, 400));
    RowList list;
    ASSERT_TRUE(list.Create(&host, CRect(10, 10, 210, 210), 5, CExtScrollItemWnd::ESIS_MODE_UNBOUNDED << 2,
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL));
    EXPECT_EQ(0x7FFFFFFF, list.GetTotalSize().cy);
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ::GetScrollInfo(list.m_hWnd, SB_VERT, &si);
    // One less than the total, as the range starts at 0. With a page of 1 the whole range can be
    // reached, so this is also the largest position.
    EXPECT_EQ(0x7FFFFFFE, si.nMax);
    EXPECT_EQ(1u, si.nPage);
    EXPECT_EQ(0, si.nPos);          // at the start
    // A sum running past the largest int would show up as a negative position, which both checks
    // reject.
    for (int i = 0; i < 5; ++i) {
        list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        const int nPos = list.GetScrollPos(SB_VERT);
        EXPECT_GE(nPos, 0);
        EXPECT_LE(static_cast<unsigned>(nPos), 0x7FFFFFFFu);
    }
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(0x7FFFFFFE, list.GetScrollPos(SB_VERT));
    // Adding a page of 10 to 0x7FFFFFFE would overflow an int, so the position has to be limited
    // without forming that sum in 32 signed bits.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(0x7FFFFFFE, list.GetScrollPos(SB_VERT));
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    EXPECT_EQ(0, list.GetScrollPos(SB_VERT));
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    // From a true 0 a page is again 200 / 20 = 10 positions, although the bar itself reports a
    // page of 1.
    EXPECT_EQ(10, list.GetScrollPos(SB_VERT));
    // The view reached the end / sits in the middle.
    list.m_bStart = false;
    list.m_bEnd = true;
    list.RecalcScrollLayout();
    // Read from the window's own bar, because the layout must have written the mapped position
    // there.
    EXPECT_EQ(0x7FFFFFFE, ::GetScrollPos(list.m_hWnd, SB_VERT));
    list.m_bEnd = false;
    list.RecalcScrollLayout();
    // Half of the largest position: 0x7FFFFFFE / 2 = 0x3FFFFFFF. It leaves the thumb room on both
    // sides while neither end is reached.
    EXPECT_EQ(0x3FFFFFFF, ::GetScrollPos(list.m_hWnd, SB_VERT));
    // Both ends reached: no bar.
    list.m_bStart = list.m_bEnd = true;
    list.RecalcScrollLayout();
    EXPECT_FALSE(list.IsScrollBarEnabled(false));
    list.DestroyWindow();
}

// FALSE for each message leaves the default handling to the dialog manager.
INT_PTR CALLBACK EmptyDialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// A dialog template in memory with one scroll-item window whose style's low word is the
// scroll-item style.
std::vector<WORD> ItemDialogTemplate(DWORD dwItemStyle)
{
    std::vector<WORD> t;
    // The template is a run of 16-bit words, so a 32-bit value goes in low word first.
    auto dword = [&t](DWORD d) {
        t.push_back(LOWORD(d));
        t.push_back(HIWORD(d));
    };
    // Widens each character to one UTF-16 unit and adds the terminating zero. This is enough for
    // the plain ASCII strings used here.
    auto text = [&t](const char* s) {
        for (; *s; ++s)
            t.push_back(static_cast<WORD>(*s));
        t.push_back(0);
    };
    // DS_SETFONT obliges the template to carry a point size and a face name right after the title;
    // without the flag those words would be read as the first item.
    dword(WS_POPUP | WS_VISIBLE | DS_SETFONT);
    dword(0);
    t.push_back(1);                       // one item
    t.push_back(0); t.push_back(0); t.push_back(200); t.push_back(150);
    t.push_back(0); t.push_back(0);       // no menu, default class
    text("Liste");
    t.push_back(8);
    text("MS Sans Serif");
    // Each item must start on a DWORD boundary. Here the header takes 11 words, the title 6, the
    // size 1 and the face name 14, together 32, so no padding is added; another title length may
    // need it.
    if (t.size() % 2 != 0)
        t.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | dwItemStyle);
    dword(0);
    t.push_back(10); t.push_back(10); t.push_back(100); t.push_back(80);
    t.push_back(1000);
    text("ZidiZAZ-ScrollItemWindow");
    t.push_back(0);                       // no title
    t.push_back(0);                       // no creation data
    return t;
}

TEST(ScrollItemWnd, ADialogTemplateCarriesTheScrollItemStyleInTheLowWord)
{
    PaintManagerScope pmScope;
    EnsureApp();
    // The template names the class by its string, so it must be registered before the dialog is
    // created, or creating the control fails.
    ASSERT_TRUE(CExtScrollItemWnd::RegisterScrollItemWndClass());
    // Horizontal by pixels, vertical by items, vertical bar disabled rather than hidden.
    const DWORD dwItemStyle = 0x01 | (0x02 << 2) | CExtScrollItemWnd::ESIS_V_DISABLE_UNNEEDED;
    std::vector<WORD> t = ItemDialogTemplate(dwItemStyle);
    HWND hDlg = ::CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
                                             &EmptyDialogProc, 0);
    ASSERT_NE(nullptr, hDlg);
    HWND hItem = ::GetDlgItem(hDlg, 1000);
    ASSERT_NE(nullptr, hItem);
    RowList list;
    // The dialog manager has already made the window; attaching the object is the moment at which
    // the scroll-item style can be taken from the window style.
    ASSERT_TRUE(list.SubclassWindow(hItem));
    EXPECT_EQ(dwItemStyle, list.GetScrollItemStyle());
    // The style has moved into the object, and the low word of the window style is left empty.
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLongA(hItem, GWL_STYLE)) & 0xFFFF);
    // The style is 0x01 | 0x08 plus a flag: the lowest two bits give 1, the next two 0x08 >> 2 =
    // 2.
    EXPECT_EQ(1, list.GetScrollMode(true));
    EXPECT_EQ(2, list.GetScrollMode(false));
    EXPECT_FALSE(list.IsScrollBarAutoHide(false));
    EXPECT_TRUE(list.IsScrollBarAutoHide(true));
    // Modify with empty masks changes nothing.
    EXPECT_EQ(dwItemStyle, list.ModifyScrollItemStyle(0, 0, true));
    EXPECT_EQ(dwItemStyle, list.GetScrollItemStyle());
    // Detaches the list before the dialog takes its child windows down, so the object on the stack
    // no longer belongs to a dying window.
    list.UnsubclassWindow();
    ::DestroyWindow(hDlg);
}

// ---- scroll container --------------------------------------------------------------------

class ScrollContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_host.Open(400, 400));
        // The client area is 200 x 150, the base of the numbers in the tests below.
        ASSERT_TRUE(m_container.Create(&m_host, CRect(10, 10, 210, 160), 50));
    }
    void TearDown() override
    {
        if (m_container.GetSafeHwnd() != nullptr)
            m_container.DestroyWindow();
    }
    // Creates a plain Win32 child and lets the container lay it out. The size given here becomes
    // the total size to scroll over.
    HWND AddChild(int cx, int cy)
    {
        HWND h = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, cx, cy, m_container.m_hWnd,
                                   reinterpret_cast<HMENU>(100), nullptr, nullptr);
        RECT rc;
        m_container.RepositionBars(rc, true);
        return h;
    }
    // MapWindowPoints takes the rectangle as two points, from screen to container coordinates. A
    // scrolled child has a negative top left.
    CRect ChildRect(HWND h) const
    {
        RECT rc;
        ::GetWindowRect(h, &rc);
        ::MapWindowPoints(nullptr, m_container.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        return CRect(rc);
    }

    // Declared first, so it is constructed before the two windows and destroyed after them.
    PaintManagerScope m_pmScope;
    HostWnd m_host;
    CExtScrollContainerWnd m_container;
};

TEST_F(ScrollContainerTest, ALargeChildGetsBothBarsWithTheCornerLabelBetweenThem)
{
    HWND hChild = AddChild(500, 400);
    EXPECT_EQ(hChild, m_container.GetChildWnd()->m_hWnd);
    EXPECT_EQ(500, m_container.GetTotalSize().cx);
    EXPECT_EQ(400, m_container.GetTotalSize().cy);
    HWND hH = m_container.m_wndScrollBarH.m_hWnd, hV = m_container.m_wndScrollBarV.m_hWnd;
    ASSERT_TRUE(::IsWindowVisible(hH));
    ASSERT_TRUE(::IsWindowVisible(hV));
    EXPECT_EQ(2, ::GetDlgCtrlID(hH));
    EXPECT_EQ(1, ::GetDlgCtrlID(hV));
    const CRect rcH = ChildRect(hH), rcV = ChildRect(hV), rcCorner = ChildRect(m_container.m_wndCorner.m_hWnd);
    // Taken from the bars themselves, so the expected rectangles hold for any bar thickness.
    const int cx = m_container.m_wndScrollBarV.m_nVertBarWidth, cy = m_container.m_wndScrollBarH.m_nHorzBarHeight;
    EXPECT_EQ(CRect(0, 150 - cy, 200 - cx, 150), rcH);
    EXPECT_EQ(CRect(200 - cx, 0, 200, 150 - cy), rcV);
    EXPECT_TRUE(::IsWindowVisible(m_container.m_wndCorner.m_hWnd));
    EXPECT_EQ(CRect(200 - cx, 150 - cy, 200, 150), rcCorner);
    // A page is 100 pixels, a line 1; the child moves by the position.
    struct Step { UINT nMessage; UINT nCode; int nH; int nV; };
    // The steps build on each other: each starts at the position the one before left, and the axis
    // not scrolled must keep its value.
    const Step steps[] = {{WM_VSCROLL, SB_PAGEDOWN, 0, 100}, {WM_VSCROLL, SB_LINEDOWN, 0, 101},
                          {WM_HSCROLL, SB_PAGEDOWN, 100, 101}, {WM_HSCROLL, SB_LINEUP, 99, 101}};
    for (const Step& s : steps) {
        // The bars are controls, so the message carries the bar's handle in lParam, as Windows
        // sends it.
        HWND hBar = s.nMessage == WM_VSCROLL ? hV : hH;
        m_container.SendMessage(s.nMessage, MAKEWPARAM(s.nCode, 0), reinterpret_cast<LPARAM>(hBar));
        EXPECT_EQ(s.nH, m_container.GetScrollPos(SB_HORZ));
        EXPECT_EQ(s.nV, m_container.GetScrollPos(SB_VERT));
        EXPECT_EQ(CPoint(-s.nH, -s.nV), ChildRect(hChild).TopLeft());
    }
    // Scrolling from the bar's own track moves the child too, to the limits.
    m_container.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), reinterpret_cast<LPARAM>(hV));
    // The limit is the child's height less what stays visible above the horizontal bar: with a bar
    // 17 high, 400 - 133 = 267.
    EXPECT_EQ(400 - (150 - cy), m_container.GetScrollPos(SB_VERT));
}

TEST_F(ScrollContainerTest, ASmallChildIsStretchedToTheClientNeverShrunk)
{
    HWND hChild = AddChild(120, 80);
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndScrollBarH.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndScrollBarV.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndCorner.m_hWnd));
    EXPECT_EQ(CRect(0, 0, 200, 150), ChildRect(hChild));
    // Wider than the client only: the horizontal bar, the child keeps its width.
    ::DestroyWindow(hChild);
    RECT rc;
    m_container.RepositionBars(rc, true);
    // With the child gone, a new layout must forget its size, or the next child would be measured
    // against stale bars.
    EXPECT_EQ(0, m_container.GetTotalSize().cx);
    hChild = AddChild(300, 80);
    EXPECT_TRUE(::IsWindowVisible(m_container.m_wndScrollBarH.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndScrollBarV.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndCorner.m_hWnd));
    const CRect rcChild = ChildRect(hChild);
    EXPECT_EQ(300, rcChild.Width());
    // The height is stretched from 80 to what the horizontal bar leaves free, so no vertical bar
    // is needed.
    EXPECT_EQ(150 - m_container.m_wndScrollBarH.m_nHorzBarHeight, rcChild.Height());
}

TEST_F(ScrollContainerTest, WithoutAChildThereAreNoBars)
{
    RECT rc;
    m_container.RepositionBars(rc, true);
    EXPECT_EQ(nullptr, m_container.GetChildWnd());
    EXPECT_EQ(0, m_container.GetTotalSize().cx);
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndScrollBarH.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(m_container.m_wndScrollBarV.m_hWnd));
    EXPECT_FALSE(m_container.IsScrollBarEnabled(true));
    EXPECT_FALSE(m_container.IsScrollBarEnabled(false));
}

} // namespace
