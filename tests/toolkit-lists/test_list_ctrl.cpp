// The report list in real windows: sorting by header clicks (one key, Shift for further keys),
// date and multibyte text comparison, a sort that names a missing column or has nothing to
// sort, item exchange, the column state's bytes (saved in every view), refusals that change
// nothing and its registry place, focus and selection, the extended style, the dialog keys, the
// divider double click, the header's button message passed on, drags only with the list's
// drag style, the list's column following its header item during a divider drag, and the
// header following a horizontal scroll.
#include "ListsTestSupport.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

#include <framework/archive.h>
#include <framework/datetime.h>
#include <framework/exceptions.h>
#include <framework/file.h>

#include <algorithm>
#include <cstdlib>
#include <mbctype.h>
#include <memory>
#include <string>
#include <vector>

#include "ScreenCapture.h"

using namespace liststest;

namespace {

// The list as a program would derive it: it keeps the widths its divider-tracking hook hears.
class ListTestTrackingList : public CExtListCtrl
{
public:
    std::vector<int> tracked;
    std::vector<POINT> contextMenus;   // screen points of the menu requests the list sent itself
    int nFrameCalcs = 0;               // WM_NCCALCSIZE with the client area asked for
    int nStyleWrites = 0;              // LVM_SETEXTENDEDLISTVIEWSTYLE the window was sent
    // As each WM_HSCROLL returns: whether the header still waits to be painted, and the screen
    // pixels of rcOnScroll (when not empty).
    std::vector<bool> headerUnpaintedOnScroll;
    RECT rcOnScroll = {};
    std::vector<COLORREF> pxOnScroll;
    // As each HDN_ENDDRAG from the header returns: whether the list still waits to be painted,
    // and the pixels of rcOnEndDrag (client coordinates, when not empty).
    std::vector<bool> unpaintedOnEndDrag;
    RECT rcOnEndDrag = {};
    std::vector<COLORREF> pxOnEndDrag;
    // What the list answered its header's button message with.
    std::vector<LRESULT> buttonAnswers;
    void OnHeaderItemTrack(NMHEADER& nmh) override
    {
        tracked.push_back(nmh.pitem != nullptr && (nmh.pitem->mask & HDI_WIDTH) != 0 ? nmh.pitem->cxy : -1);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCCALCSIZE && wParam != 0)
            ++nFrameCalcs;
        if (message == LVM_SETEXTENDEDLISTVIEWSTYLE)
            ++nStyleWrites;
        if (message == WM_CONTEXTMENU && reinterpret_cast<HWND>(wParam) == m_hWnd)
            contextMenus.push_back({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        if (message == CExtHeaderCtrl::g_nMsgHeaderButtonClick) {
            const LRESULT lResult = CExtListCtrl::WindowProc(message, wParam, lParam);
            buttonAnswers.push_back(lResult);
            return lResult;
        }
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == HDN_ENDDRAG) {
            const LRESULT lResult = CExtListCtrl::WindowProc(message, wParam, lParam);
            unpaintedOnEndDrag.push_back(::GetUpdateRect(m_hWnd, nullptr, FALSE) != FALSE);
            if (!::IsRectEmpty(&rcOnEndDrag))
                pxOnEndDrag = telvtest::CaptureScreenPixels(m_hWnd, rcOnEndDrag);
            return lResult;
        }
        if (message == WM_HSCROLL) {
            const LRESULT lResult = CExtListCtrl::WindowProc(message, wParam, lParam);
            headerUnpaintedOnScroll.push_back(::GetUpdateRect(GetHeaderCtrl().m_hWnd, nullptr, FALSE) != FALSE);
            if (!::IsRectEmpty(&rcOnScroll))
                pxOnScroll = telvtest::CaptureScreenPixels(nullptr, rcOnScroll);
            return lResult;
        }
        return CExtListCtrl::WindowProc(message, wParam, lParam);
    }
};

struct ListFixture
{
    NoDoubleClicks noDoubleClicks;
    HostWnd host;
    ListTestTrackingList list;
    InputLog log;

    // Columns by their widths; rows by their texts, one per column.
    CWnd panel;

    // With bPanel the list sits in a child panel of the host.
    ListFixture(const std::vector<int>& widths, const std::vector<std::vector<std::string>>& rows,
                DWORD dwStyle = 0, bool bPanel = false)
    {
        EnsureApp();
        if (bPanel)
            panel.CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                           CRect(0, 0, 620, 330), &host, 100);
        list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | dwStyle, CRect(10, 10, 610, 310),
                    bPanel ? &panel : &host, 9);
        for (size_t c = 0; c < widths.size(); ++c) {
            const std::string name = "Spalte " + std::to_string(c);
            list.InsertColumn(static_cast<int>(c), name.c_str(), LVCFMT_LEFT, widths[c]);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            list.InsertItem(static_cast<int>(r), rows[r][0].c_str());
            for (size_t c = 1; c < rows[r].size(); ++c)
                list.SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c].c_str());
        }
        ::UpdateWindow(host.m_hWnd);
        Pump([&] { return list.GetHeaderCtrl().GetSafeHwnd() != nullptr; });
    }
    CExtHeaderCtrl& Header() { return list.GetHeaderCtrl(); }
    std::vector<std::string> Column(int c)
    {
        std::vector<std::string> out;
        for (int r = 0; r < list.GetItemCount(); ++r)
            out.push_back(static_cast<LPCSTR>(list.GetItemText(r, c)));
        return out;
    }
    // A point inside header item c, dx pixels right of its left edge.
    POINT HeaderPoint(int c, int dx)
    {
        RECT rc = ItemRect(Header(), c);
        return POINT{rc.left + dx, (rc.top + rc.bottom) / 2};
    }
    std::vector<CExtListCtrlDataSortOrder::COLUMN_INFO> SortKeys()
    {
        CExtListCtrlDataSortOrder order;
        Header().SortOrderGet(order);
        return order.m_arrItems;
    }
};

typedef CExtListCtrlDataSortOrder::COLUMN_INFO Key;
typedef std::vector<std::string> Texts;

std::vector<unsigned char> ListTestStore(CExtListCtrl& list, bool bWidths, bool bOrder, bool bSort, bool bView)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        list.StateSerialize(ar, bWidths, bOrder, bSort, bView);
        ar.Close();
    }
    const BYTE* p = file.GetBufferData();
    return std::vector<unsigned char>(p, p + file.GetLength());
}

// -1 when the load went through, else the archive exception's cause (-2 for another kind).
int ListTestLoad(CExtListCtrl& list, std::vector<unsigned char> bytes, bool bWidths, bool bOrder, bool bSort, bool bView)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    try {
        CArchive ar(&file, CArchive::load);
        list.StateSerialize(ar, bWidths, bOrder, bSort, bView);
        ar.Close();
    } catch (CArchiveException* e) {
        const int nCause = e->m_cause;
        e->Delete();
        return nCause;
    } catch (CException* e) {
        e->Delete();
        return -2;
    }
    return -1;
}

void ListTestPut(std::vector<unsigned char>& bytes, long v)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>((static_cast<unsigned long>(v) >> (8 * i)) & 0xFF));
}

std::vector<unsigned char> ListTestBytes(std::initializer_list<long> values)
{
    std::vector<unsigned char> out;
    for (long v : values)
        ListTestPut(out, v);
    return out;
}

// What a strip of cx x cy pixels shows in each slot of nSlot pixels from its left: "-" for
// no ink (nothing but the colour of its last pixel column), "narrow" for ink at most 8 pixels
// across, "wide" for ink 30 or more across, else "?".
std::vector<std::string> ListTestSlotInk(const std::vector<COLORREF>& px, int cx, int cy, int nSlot, int nSlots)
{
    std::vector<std::string> out;
    if (px.size() < static_cast<size_t>(cx) * static_cast<size_t>(cy) || cx < nSlot * nSlots + 1)
        return out;
    const COLORREF clrBack = px[static_cast<size_t>(cx - 1)];
    for (int s = 0; s < nSlots; ++s) {
        int xMin = -1, xMax = -1;
        for (int y = 0; y < cy; ++y)
            for (int x = s * nSlot + 1; x < (s + 1) * nSlot - 1; ++x)
                if (px[static_cast<size_t>(y * cx + x)] != clrBack) {
                    xMin = xMin < 0 ? x : std::min(xMin, x);
                    xMax = std::max(xMax, x);
                }
        const int nAcross = xMin < 0 ? 0 : xMax - xMin + 1;
        out.push_back(nAcross == 0 ? "-" : nAcross <= 8 ? "narrow" : nAcross >= 30 ? "wide" : "?");
    }
    return out;
}

// The list's header window made to refuse every new column order (HDM_SETORDERARRAY answers
// FALSE and changes nothing) for the life of this object; everything else goes on as before.
class ListTestOrderRefusingHeader
{
public:
    explicit ListTestOrderRefusingHeader(HWND hHeader) : m_hHeader(hHeader)
    {
        s_procBefore = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            hHeader, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListTestOrderRefusingHeader::Proc)));
    }
    ~ListTestOrderRefusingHeader()
    {
        ::SetWindowLongPtrA(m_hHeader, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s_procBefore));
        s_procBefore = nullptr;
    }
    ListTestOrderRefusingHeader(const ListTestOrderRefusingHeader&) = delete;
    ListTestOrderRefusingHeader& operator=(const ListTestOrderRefusingHeader&) = delete;
    static inline int s_nRefused = 0;

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == HDM_SETORDERARRAY) {
            ++s_nRefused;
            return FALSE;
        }
        return ::CallWindowProcA(s_procBefore, hWnd, message, wParam, lParam);
    }
    HWND m_hHeader;
    static inline WNDPROC s_procBefore = nullptr;
};

} // namespace

// One column clicked three times: ascending, descending, ascending. Another column clicked
// sorts by it alone; Shift-clicking the first adds it as the second key, and Shift-clicking
// it again reverses only that key.
TEST(ListCtrl, HeaderClicksSortByOneOrSeveralColumns)
{
    ListFixture f({120, 120}, {{"b", "2"}, {"c", "1"}, {"a", "2"}, {"d", "1"}});
    Mouse mouse(f.log);
    HWND h = f.Header().m_hWnd;
    int dx = 20;
    auto click = [&](int c) { return mouse.Click(h, f.HeaderPoint(c, dx += 7)); };

    ASSERT_TRUE(click(0));
    EXPECT_EQ((Texts{"a", "b", "c", "d"}), f.Column(0));
    EXPECT_EQ((std::vector<Key>{Key(0, true)}), f.SortKeys());
    ASSERT_TRUE(click(0));
    EXPECT_EQ((Texts{"d", "c", "b", "a"}), f.Column(0));
    EXPECT_EQ((std::vector<Key>{Key(0, false)}), f.SortKeys());
    ASSERT_TRUE(click(0));
    EXPECT_EQ((Texts{"a", "b", "c", "d"}), f.Column(0));

    ASSERT_TRUE(click(1));
    EXPECT_EQ((Texts{"1", "1", "2", "2"}), f.Column(1));
    EXPECT_EQ((std::vector<Key>{Key(1, true)}), f.SortKeys());
    // Shift-clicks.
    ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, dx += 7)));
    ASSERT_TRUE(ClickChord(f.log, VK_SHIFT));
    EXPECT_EQ((Texts{"c", "d", "a", "b"}), f.Column(0));
    EXPECT_EQ((std::vector<Key>{Key(1, true), Key(0, true)}), f.SortKeys());
    ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, dx += 7)));
    ASSERT_TRUE(ClickChord(f.log, VK_SHIFT));
    EXPECT_EQ((Texts{"d", "c", "b", "a"}), f.Column(0));
    EXPECT_EQ((Texts{"1", "1", "2", "2"}), f.Column(1));
    EXPECT_EQ((std::vector<Key>{Key(1, true), Key(0, false)}), f.SortKeys());
}

// Without "sort on click" a left click on a header item sorts nothing; without "several keys"
// a Shift-click starts a new order of its one column.
TEST(ListCtrl, HeaderClicksFollowTheSortBehaviourBits)
{
    {
        ListFixture f({120, 120}, {{"b", "2"}, {"c", "1"}, {"a", "2"}});
        f.list.m_nBehaviour &= ~CExtListCtrl::SORT_ON_CLICK;
        Mouse mouse(f.log);
        ASSERT_TRUE(mouse.Click(f.Header().m_hWnd, f.HeaderPoint(0, 27)));
        Pending();
        EXPECT_EQ((Texts{"b", "c", "a"}), f.Column(0));
        EXPECT_TRUE(f.SortKeys().empty());
    }
    {
        ListFixture f({120, 120}, {{"b", "2"}, {"c", "1"}, {"a", "2"}, {"d", "1"}});
        f.list.m_nBehaviour &= ~CExtListCtrl::SORT_MULTI_SHIFT;
        Mouse mouse(f.log);
        HWND h = f.Header().m_hWnd;
        ASSERT_TRUE(mouse.Click(h, f.HeaderPoint(1, 27)));
        EXPECT_EQ((std::vector<Key>{Key(1, true)}), f.SortKeys());
        ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, 34)));
        ASSERT_TRUE(ClickChord(f.log, VK_SHIFT));
        EXPECT_EQ((Texts{"a", "b", "c", "d"}), f.Column(0));
        EXPECT_EQ((std::vector<Key>{Key(0, true)}), f.SortKeys());
    }
}

// Right and middle presses on a header item are clicks with their button numbers (the header
// tells the list), but sort nothing: items and sort order stay as they were. A left click at
// the same place sorts.
TEST(ListCtrl, RightAndMiddleHeaderClicksDoNotSort)
{
    ListFixture f({120, 120}, {{"b", "2"}, {"c", "1"}, {"a", "2"}});
    Mouse mouse(f.log);
    HWND h = f.Header().m_hWnd;
    struct ListClickCase { DWORD nDown, nUp; UINT nMsgDown, nMsgUp; int nButton; };
    const ListClickCase cases[] = {
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONUP, 1},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, WM_MBUTTONDOWN, WM_MBUTTONUP, 2},
    };
    int dx = 30;
    for (const ListClickCase& c : cases) {
        SCOPED_TRACE(c.nButton);
        ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, dx += 7)));
        ASSERT_TRUE(mouse.Button(c.nDown, c.nMsgDown));
        ASSERT_TRUE(mouse.Button(c.nUp, c.nMsgUp));
        Pending();
        EXPECT_EQ((Texts{"b", "c", "a"}), f.Column(0));
        EXPECT_TRUE(f.SortKeys().empty());
    }
    ASSERT_TRUE(mouse.LeftDown() && mouse.LeftUp());
    EXPECT_EQ((Texts{"a", "b", "c"}), f.Column(0));
    EXPECT_EQ((std::vector<Key>{Key(0, true)}), f.SortKeys());
}

// Texts that are all dates compare as dates; a pair with one text that is no date compares as
// strings, byte by byte. A descending key turns the answer round; equal texts go on to the
// next key.
TEST(ListCtrl, ComparesDatesAsDatesAndOtherTextsAsStrings)
{
    COleDateTime probe;
    ASSERT_TRUE(probe.ParseDateTime("9:00:00")) << "times must parse in this locale";
    ASSERT_FALSE(probe.ParseDateTime("abc"));
    ListFixture f({120, 120}, {{"9:00:00", "x"}, {"10:00:00", "x"}, {"abc", "y"}, {"8:30:00", "x"}, {"10:00:00", "z"}});
    struct Case { int a, b; std::vector<Key> keys; int nSign; };
    const Case cases[] = {
        {0, 1, {Key(0, true)}, -1},   // 9:00 before 10:00 (as strings "9" > "1")
        {1, 0, {Key(0, true)}, 1},
        {1, 2, {Key(0, true)}, -1},   // "10:00:00" < "abc" as strings
        {2, 0, {Key(0, true)}, 1},    // "abc" > "9:00:00"
        {0, 1, {Key(0, false)}, 1},
        {1, 4, {Key(0, true)}, 0},
        {1, 4, {Key(0, true), Key(1, true)}, -1},
        {1, 4, {Key(0, true), Key(1, false)}, 1},
        {3, 3, {Key(0, true)}, 0},
        {0, 1, {}, 0},
    };
    for (const Case& c : cases) {
        CExtListCtrlDataSortOrder order;
        order.m_arrItems = c.keys;
        const int d = f.list.CompareItems(order, c.a, c.b);
        EXPECT_EQ(c.nSign, d > 0 ? 1 : (d < 0 ? -1 : 0)) << c.a << " vs " << c.b;
    }
    // A column of times sorts by time.
    ListFixture g({120}, {{"10:00:00"}, {"9:00:00"}, {"23:15:00"}, {"8:30:00"}});
    CExtListCtrlDataSortOrder byTime;
    byTime.m_arrItems = {Key(0, true)};
    ASSERT_TRUE(g.list.SortItems(byTime));
    EXPECT_EQ((Texts{"8:30:00", "9:00:00", "10:00:00", "23:15:00"}), g.Column(0));
}

// An order that names a column the header lacks fails and moves nothing; so does a range
// whose first item is not below its last.
TEST(ListCtrl, SortByMissingColumnFailsAndLeavesTheItems)
{
    ListFixture f({120, 120}, {{"c", "1"}, {"a", "2"}, {"b", "3"}});
    struct Case { std::vector<Key> keys; int nFirst, nLast; bool bResult; Texts after; };
    const Case cases[] = {
        {{Key(2, true)}, 0, -1, false, {"c", "a", "b"}},
        {{Key(0, true), Key(-1, true)}, 0, -1, false, {"c", "a", "b"}},
        {{Key(0, true)}, 1, 1, false, {"c", "a", "b"}},
        {{Key(0, true)}, 1, 2, true, {"c", "a", "b"}},
        {{Key(0, false)}, 0, 1, true, {"c", "a", "b"}},
        {{Key(0, true)}, 0, -1, true, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        CExtListCtrlDataSortOrder order;
        order.m_arrItems = c.keys;
        EXPECT_EQ(c.bResult, f.list.SortItems(order, c.nFirst, c.nLast));
        EXPECT_EQ(c.after, f.Column(0));
    }
}

// Longer sorts: every row ends at its place with its other column, its item data and its
// image, whatever the start order, with runs of equal texts, dates beside a text that is no
// date and two keys. Rows are "key|tag"; the expected key columns are written out.
TEST(ListCtrl, SortsRowsWholeInEveryStartOrder)
{
    struct Case
    {
        const char* strName;
        std::vector<std::string> keys;        // column 0 per row, column 1 is "r<row>"
        std::vector<std::string> seconds;     // column 2 per row (empty: "-")
        std::vector<Key> order;
        Texts wantKeys;
        Texts wantSeconds;                    // checked when not empty
    };
    const Case cases[] = {
        {"reversed", {"h", "g", "f", "e", "d", "c", "b", "a"}, {}, {Key(0, true)},
         {"a", "b", "c", "d", "e", "f", "g", "h"}, {}},
        {"sorted, descending key", {"a", "b", "c", "d", "e", "f", "g"}, {}, {Key(0, false)},
         {"g", "f", "e", "d", "c", "b", "a"}, {}},
        {"runs of equal texts", {"b", "a", "c", "b", "a", "c", "b", "a", "a"}, {}, {Key(0, true)},
         {"a", "a", "a", "a", "b", "b", "b", "c", "c"}, {}},
        {"all equal", {"x", "x", "x", "x", "x", "x"}, {}, {Key(0, true)}, {"x", "x", "x", "x", "x", "x"}, {}},
        // Months and days without their leading zero: as strings "1999-12-31" < "1999-2-1" and
        // "2021-10-1" < "2021-3-1".
        {"dates by date", {"2021-3-1", "1999-12-31", "2000-1-1", "1999-2-1", "2021-10-1"}, {},
         {Key(0, true)}, {"1999-2-1", "1999-12-31", "2000-1-1", "2021-3-1", "2021-10-1"}, {}},
        // Against "Z" every date compares as a string; dates among themselves by date.
        {"dates and a text", {"9:00:00", "Z", "10:00:00", "8:00:00"}, {}, {Key(0, true)},
         {"8:00:00", "9:00:00", "10:00:00", "Z"}, {}},
        {"two keys", {"b", "a", "b", "a", "b"}, {"p", "q", "r", "s", "t"}, {Key(0, true), Key(2, false)},
         {"a", "a", "b", "b", "b"}, {"s", "q", "t", "r", "p"}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<std::string>> rows;
        for (size_t r = 0; r < c.keys.size(); ++r)
            rows.push_back({c.keys[r], "r" + std::to_string(r), c.seconds.empty() ? "-" : c.seconds[r]});
        ListFixture f({80, 80, 80}, rows);
        for (int r = 0; r < f.list.GetItemCount(); ++r) {
            f.list.SetItemData(r, static_cast<DWORD_PTR>(1000 + r));
            LVITEMA lv = {};
            lv.mask = LVIF_IMAGE;
            lv.iItem = r;
            lv.iImage = 2000 + r;
            f.list.SetItem(&lv);
        }
        CExtListCtrlDataSortOrder order;
        order.m_arrItems = c.order;
        ASSERT_TRUE(f.list.SortItems(order)) << c.strName;
        EXPECT_EQ(c.wantKeys, f.Column(0)) << c.strName;
        if (!c.wantSeconds.empty()) {
            EXPECT_EQ(c.wantSeconds, f.Column(2)) << c.strName;
        }
        // Every row still holds its own tag, key, item data and image.
        std::vector<bool> seen(c.keys.size(), false);
        for (int r = 0; r < f.list.GetItemCount(); ++r) {
            const std::string strTag = static_cast<LPCSTR>(f.list.GetItemText(r, 1));
            const int nFrom = std::atoi(strTag.c_str() + 1);
            ASSERT_TRUE(nFrom >= 0 && nFrom < static_cast<int>(c.keys.size())) << c.strName;
            EXPECT_FALSE(seen[static_cast<size_t>(nFrom)]) << c.strName << " row " << nFrom << " twice";
            seen[static_cast<size_t>(nFrom)] = true;
            EXPECT_EQ(c.keys[static_cast<size_t>(nFrom)], f.Column(0)[static_cast<size_t>(r)]) << c.strName;
            EXPECT_EQ(static_cast<DWORD_PTR>(1000 + nFrom), f.list.GetItemData(r)) << c.strName;
            LVITEMA lv = {};
            lv.mask = LVIF_IMAGE;
            lv.iItem = r;
            f.list.GetItem(&lv);
            EXPECT_EQ(2000 + nFrom, lv.iImage) << c.strName;
        }
    }
}

// A list whose exchange moves the items by itself (not through the base class), and one that
// compares by item data: the sort follows the exchange and asks the comparison it is given.
TEST(ListCtrl, SortUsesTheListsOwnExchangeAndComparison)
{
    class OwnSwapList : public CExtListCtrl
    {
    public:
        int nSwaps = 0;
        bool SwapItems(int nItem1, int nItem2) override
        {
            ++nSwaps;
            const CString s1 = GetItemText(nItem1, 0), s2 = GetItemText(nItem2, 0);
            SetItemText(nItem1, 0, s2);
            SetItemText(nItem2, 0, s1);
            return true;
        }
    };
    class ByDataList : public CExtListCtrl
    {
    public:
        int CompareItems(const CExtListCtrlDataSortOrder& order, int nItem1, int nItem2) override
        {
            const DWORD_PTR d1 = GetItemData(nItem1), d2 = GetItemData(nItem2);
            const int d = d1 < d2 ? -1 : (d2 < d1 ? 1 : 0);
            return order.m_arrItems[0].m_bAscending ? d : -d;
        }
    };
    EnsureApp();
    HostWnd host;
    OwnSwapList own;
    ByDataList byData;
    own.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 200, 200), &host, 1);
    byData.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(200, 0, 400, 200), &host, 2);
    const char* texts[] = {"e", "c", "a", "d", "b", "f"};
    const DWORD_PTR data[] = {3, 1, 6, 2, 5, 4};
    for (CExtListCtrl* pList : {static_cast<CExtListCtrl*>(&own), static_cast<CExtListCtrl*>(&byData)}) {
        pList->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        for (int r = 0; r < 6; ++r) {
            pList->InsertItem(r, texts[r]);
            pList->SetItemData(r, data[r]);
        }
    }
    CExtListCtrlDataSortOrder order;
    order.m_arrItems = {Key(0, true)};
    ASSERT_TRUE(own.SortItems(order));
    Texts ownTexts;
    for (int r = 0; r < 6; ++r)
        ownTexts.push_back(static_cast<LPCSTR>(own.GetItemText(r, 0)));
    EXPECT_EQ((Texts{"a", "b", "c", "d", "e", "f"}), ownTexts);
    EXPECT_GT(own.nSwaps, 0);
    ASSERT_TRUE(byData.SortItems(order));
    Texts byDataTexts;
    for (int r = 0; r < 6; ++r)
        byDataTexts.push_back(static_cast<LPCSTR>(byData.GetItemText(r, 0)));
    // Data 1..6 belongs to c, d, e, f, b, a.
    EXPECT_EQ((Texts{"c", "d", "e", "f", "b", "a"}), byDataTexts);
}

// A sort draws nothing while the items move and redraws the list once at the end; drawing
// the program has switched off stays off.
TEST(ListCtrl, SortLeavesDrawingAsTheProgramHasIt)
{
    struct Case { bool bProgramRedraw; bool bWantRedrawn; };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        ListFixture f({80}, {{"d"}, {"c"}, {"b"}, {"a"}});
        f.list.SetRedraw(c.bProgramRedraw ? TRUE : FALSE);
        ::UpdateWindow(f.list.m_hWnd);
        ::ValidateRect(f.list.m_hWnd, nullptr);
        CExtListCtrlDataSortOrder order;
        order.m_arrItems = {Key(0, true)};
        ASSERT_TRUE(f.list.SortItems(order));
        EXPECT_EQ((Texts{"a", "b", "c", "d"}), f.Column(0));
        RECT rcUpdate = {};
        const bool bInvalid = ::GetUpdateRect(f.list.m_hWnd, &rcUpdate, FALSE) != FALSE;
        EXPECT_EQ(c.bWantRedrawn, bInvalid) << c.bProgramRedraw;
        if (c.bWantRedrawn) {
            // the rows that moved are all to be drawn again
            RECT rcFirst = {LVIR_BOUNDS}, rcLast = {LVIR_BOUNDS};
            f.list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcFirst));
            f.list.SendMessage(LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&rcLast));
            EXPECT_LE(rcUpdate.top, rcFirst.top);
            EXPECT_GE(rcUpdate.bottom, rcLast.bottom);
        }
        f.list.SetRedraw(TRUE);
    }
}

// An exchange moves every column's text, the image, the item data and the state.
TEST(ListCtrl, SwapMovesTextsImageDataAndState)
{
    ListFixture f({80, 80, 80}, {{"a0", "a1", "a2"}, {"b0", "b1", "b2"}}, LVS_SHOWSELALWAYS);
    struct Item { int nImage; LPARAM lParam; UINT nState; };
    const Item items[2] = {{3, 111, LVIS_SELECTED | INDEXTOOVERLAYMASK(1)}, {5, 222, LVIS_CUT | INDEXTOOVERLAYMASK(2)}};
    for (int i = 0; i < 2; ++i) {
        LVITEMA lv = {};
        lv.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        lv.iItem = i;
        lv.iImage = items[i].nImage;
        lv.lParam = items[i].lParam;
        lv.state = items[i].nState;
        lv.stateMask = 0xFF0F;
        ASSERT_TRUE(f.list.SetItem(&lv));
    }
    ASSERT_TRUE(f.list.SwapItems(0, 1));
    EXPECT_EQ((Texts{"b0", "a0"}), f.Column(0));
    EXPECT_EQ((Texts{"b1", "a1"}), f.Column(1));
    EXPECT_EQ((Texts{"b2", "a2"}), f.Column(2));
    for (int i = 0; i < 2; ++i) {
        LVITEMA lv = {};
        lv.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        lv.iItem = i;
        lv.stateMask = 0xFF0F;
        ASSERT_TRUE(f.list.GetItem(&lv));
        const Item& want = items[1 - i];
        EXPECT_EQ(want.nImage, lv.iImage) << i;
        EXPECT_EQ(want.lParam, lv.lParam) << i;
        EXPECT_EQ(want.nState, lv.state & 0xFF0F) << i;
    }
}

// The column state of two columns with widths and order: u32 0, the mask 3, the count 2,
// width, minimum and maximum per column, then the order; with view and sort the view's type
// bits and the sort order follow.
TEST(ListCtrl, ColumnStateBytes)
{
    ListFixture f({70, 90}, {{"a", "1"}});
    f.Header().ExtendedItemDataGet(0).m_nExtentMin = 10;
    f.Header().ExtendedItemDataGet(0).m_nExtentMax = 200;
    int arrOrder[2] = {1, 0};
    ASSERT_TRUE(f.Header().SetOrderArray(2, arrOrder));
    EXPECT_EQ(ListTestBytes({0, 3, 2, 70, 10, 200, 90, 0, 32767, 1, 0}), ListTestStore(f.list, true, true, false, false));

    CExtListCtrlDataSortOrder order;
    order.m_arrItems = {Key(1, false)};
    f.Header().SortOrderSet(order);
    std::vector<unsigned char> all = ListTestBytes({0, 15, 2, 70, 10, 200, 90, 0, 32767, 1, 0, 1, 1, 1});
    all.push_back(0);
    EXPECT_EQ(all, ListTestStore(f.list, true, true, true, true));
}

// Loading reads and checks everything before it applies anything: another mask or column
// count is a bad schema; an order that is no permutation, a view beyond 3, a sort count the
// bytes cannot hold, a sort column the header lacks and a short stream are refused. Each
// refusal leaves widths, ranges, order, view, sort order and items as they were; a sound
// state is applied in full and sorts the items.
TEST(ListCtrl, ColumnStateLoadRefusesDamageAndChangesNothing)
{
    ListFixture f({70, 90}, {{"b", "1"}, {"a", "2"}});
    auto body = [](long nMask, long nCount, std::initializer_list<long> rest) {
        std::vector<unsigned char> b = ListTestBytes({0, nMask, nCount, 111, 5, 300, 122, 6, 400});
        for (long v : rest)
            ListTestPut(b, v);
        return b;
    };
    auto withByte = [](std::vector<unsigned char> b, unsigned char c) {
        b.push_back(c);
        return b;
    };
    // Another mask or count is a bad schema; a value outside its range (an order that is no
    // permutation, a view beyond 3, a sort count the bytes cannot hold, a sort column the
    // header lacks) a bad index; a state cut short the end of the file.
    const int kSchema = CArchiveException::badSchema, kIndex = CArchiveException::badIndex,
              kShort = CArchiveException::endOfFile;
    struct Case { const char* name; std::vector<unsigned char> bytes; int nCause; };
    // Order [1, 0], view 0 (icon), sort {0 ascending}.
    const std::vector<unsigned char> good = withByte(body(15, 2, {1, 0, 0, 1, 0}), 1);
    const Case cases[] = {
        {"other mask", withByte(body(7, 2, {1, 0, 1, 0}), 0), kSchema},
        {"empty mask", withByte(body(0, 2, {1, 0, 0, 1, 0}), 0), kSchema},
        {"other count", withByte(body(15, 3, {1, 0, 0, 1, 0}), 0), kSchema},
        {"order repeats", withByte(body(15, 2, {1, 1, 0, 1, 0}), 0), kIndex},
        {"order beyond", withByte(body(15, 2, {2, 0, 0, 1, 0}), 0), kIndex},
        {"order negative", withByte(body(15, 2, {-1, 0, 0, 1, 0}), 0), kIndex},
        {"view 4", withByte(body(15, 2, {1, 0, 4, 1, 0}), 0), kIndex},
        {"sort count beyond the bytes", withByte(body(15, 2, {1, 0, 0, 2, 0}), 0), kIndex},
        {"sort count huge", withByte(body(15, 2, {1, 0, 0, 0x7FFFFFFF, 0}), 0), kIndex},
        {"sort column missing", withByte(body(15, 2, {1, 0, 0, 1, 2}), 0), kIndex},
        {"short (the sort entry outruns the bytes left)", body(15, 2, {1, 0, 0, 1, 0}), kIndex},
        {"short within the widths", ListTestBytes({0, 15, 2, 111, 5}), kShort},
        // A sound state whose order the header refuses: the refusal is an exception, and the
        // widths, ranges, view and sort read before it stay unapplied.
        {"order refused by the header", good, CArchiveException::genericException},
    };
    const DWORD dwStyleBefore = static_cast<DWORD>(::GetWindowLongA(f.list.m_hWnd, GWL_STYLE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bRefuseOrder = c.nCause == CArchiveException::genericException;
        int nCause = 0;
        {
            ListTestOrderRefusingHeader::s_nRefused = 0;
            std::unique_ptr<ListTestOrderRefusingHeader> pRefusing;
            if (bRefuseOrder)
                pRefusing = std::make_unique<ListTestOrderRefusingHeader>(f.Header().m_hWnd);
            nCause = ListTestLoad(f.list, c.bytes, true, true, true, true);
            if (bRefuseOrder) {
                EXPECT_EQ(1, ListTestOrderRefusingHeader::s_nRefused) << "the order was offered to the header";
            }
        }
        EXPECT_EQ(c.nCause, nCause);
        EXPECT_EQ(70, f.list.ColumnWidthGet(0));
        EXPECT_EQ(90, f.list.ColumnWidthGet(1));
        EXPECT_EQ(0, f.Header().ExtendedItemDataGet(0).m_nExtentMin);
        EXPECT_EQ(32767, f.Header().ExtendedItemDataGet(1).m_nExtentMax);
        EXPECT_EQ((std::vector<int>{0, 1}), OrderOf(f.Header()));
        EXPECT_EQ(dwStyleBefore, static_cast<DWORD>(::GetWindowLongA(f.list.m_hWnd, GWL_STYLE)));
        EXPECT_TRUE(f.SortKeys().empty());
        EXPECT_EQ((Texts{"b", "a"}), f.Column(0));
    }
    ASSERT_EQ(-1, ListTestLoad(f.list, good, true, true, true, true));
    // The icon view the state asks for answers no column widths: the header keeps them.
    EXPECT_EQ(111, f.Header().ItemWidthGet(0));
    EXPECT_EQ(122, f.Header().ItemWidthGet(1));
    EXPECT_EQ(5, f.Header().ExtendedItemDataGet(0).m_nExtentMin);
    EXPECT_EQ(400, f.Header().ExtendedItemDataGet(1).m_nExtentMax);
    EXPECT_EQ((std::vector<int>{1, 0}), OrderOf(f.Header()));
    EXPECT_EQ(0u, static_cast<DWORD>(::GetWindowLongA(f.list.m_hWnd, GWL_STYLE)) & LVS_TYPEMASK);
    EXPECT_EQ((std::vector<Key>{Key(0, true)}), f.SortKeys());
    EXPECT_EQ((Texts{"a", "b"}), f.Column(0));
}

// Saved under "Software\<company>\<app>\ZidiZAZ\Profiles\<profile>\CExtListCtrl" with the
// profile's carriage return, tab, line feed, '?' and '*' made '_', and loaded back from there.
TEST(ListCtrl, ColumnStateGoesToTheProfileKeyAndComesBack)
{
    ListFixture f({70, 90}, {{"b", "1"}, {"a", "2"}});
    const char* kProfile = "P\rro?fil*x\tE\n";
    ASSERT_TRUE(f.list.StateSave(kCompany, "ListsApp", kProfile));
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              ::RegOpenKeyExA(HKEY_CURRENT_USER,
                              "Software\\TelvListsTest\\ListsApp\\ZidiZAZ\\Profiles\\P_ro_fil_x_E_\\CExtListCtrl", 0,
                              KEY_READ, &hKey));
    ::RegCloseKey(hKey);
    f.list.ColumnWidthSet(0, 33);
    int arrOrder[2] = {1, 0};
    f.Header().SetOrderArray(2, arrOrder);
    ASSERT_TRUE(f.list.StateLoad(kCompany, "ListsApp", kProfile));
    EXPECT_EQ(70, f.list.ColumnWidthGet(0));
    EXPECT_EQ((std::vector<int>{0, 1}), OrderOf(f.Header()));
    EXPECT_FALSE(f.list.StateLoad(kCompany, "ListsApp", "anderes Profil"));
    // Asking for nothing is refused both ways; what was saved stays.
    f.list.ColumnWidthSet(0, 33);
    EXPECT_FALSE(f.list.StateSave(kCompany, "ListsApp", kProfile, HKEY_CURRENT_USER, false, false, false, false));
    EXPECT_FALSE(f.list.StateLoad(kCompany, "ListsApp", kProfile, HKEY_CURRENT_USER, false, false, false, false));
    EXPECT_EQ(33, f.list.ColumnWidthGet(0));
    ASSERT_TRUE(f.list.StateLoad(kCompany, "ListsApp", kProfile));
    EXPECT_EQ(70, f.list.ColumnWidthGet(0));
    // Saved with two columns, loaded into three: refused, the widths stay.
    ListFixture g({50, 90, 40}, {{"b", "1", "x"}});
    EXPECT_FALSE(g.list.StateLoad(kCompany, "ListsApp", kProfile));
    EXPECT_EQ((std::vector<int>{50, 90, 40}),
              (std::vector<int>{g.list.ColumnWidthGet(0), g.list.ColumnWidthGet(1), g.list.ColumnWidthGet(2)}));
    // A column that does not exist has the width 120.
    EXPECT_EQ(120, g.list.ColumnWidthGet(-1));
    EXPECT_EQ(120, g.list.ColumnWidthGet(3));
}

// Enter sends IDOK to the dialog-like window above the list only while the windows on the way
// and its IDOK button are enabled and visible, no modifier is held and Close is not grey;
// Escape sends IDCANCEL by the same rules.
TEST(ListCtrl, EnterAndEscapeReachTheDialogOnlyWhenAllowed)
{
    EnsureApp();
    struct Case { const char* name; WORD vk; int nBlock; UINT nCommand; };
    enum { NONE, OK_DISABLED, OK_HIDDEN, PANEL_DISABLED, PANEL_HIDDEN, CLOSE_GREY, SHIFT_HELD, CTRL_HELD, ALT_HELD };
    const Case cases[] = {
        {"enter", VK_RETURN, NONE, IDOK},
        {"escape", VK_ESCAPE, NONE, IDCANCEL},
        {"ok disabled", VK_RETURN, OK_DISABLED, 0},
        {"ok hidden", VK_RETURN, OK_HIDDEN, 0},
        {"panel disabled", VK_RETURN, PANEL_DISABLED, 0},
        {"panel hidden", VK_RETURN, PANEL_HIDDEN, 0},
        {"close grey", VK_RETURN, CLOSE_GREY, 0},
        {"close grey, escape", VK_ESCAPE, CLOSE_GREY, 0},
        {"shift held", VK_RETURN, SHIFT_HELD, 0},
        {"ctrl held", VK_RETURN, CTRL_HELD, 0},
        {"alt held", VK_RETURN, ALT_HELD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f({100}, {{"a"}, {"b"}}, WS_TABSTOP, true);
        HostWnd& host = f.host;
        CWnd& panel = f.panel;
        HWND hOk = ::CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 340, 80, 24,
                                     host.m_hWnd, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
        ::SetForegroundWindow(host.m_hWnd);
        f.list.SetFocus();
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.list.m_hWnd; }));
        if (c.nBlock == OK_DISABLED)
            ::EnableWindow(hOk, FALSE);
        if (c.nBlock == OK_HIDDEN)
            ::ShowWindow(hOk, SW_HIDE);
        if (c.nBlock == PANEL_DISABLED)
            ::SetWindowLongA(panel.m_hWnd, GWL_STYLE, ::GetWindowLongA(panel.m_hWnd, GWL_STYLE) | WS_DISABLED);
        if (c.nBlock == PANEL_HIDDEN)
            ::SetWindowLongA(panel.m_hWnd, GWL_STYLE, ::GetWindowLongA(panel.m_hWnd, GWL_STYLE) & ~WS_VISIBLE);
        if (c.nBlock == CLOSE_GREY)
            ::EnableMenuItem(::GetSystemMenu(host.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        host.heard.clear();
        if (c.nBlock == SHIFT_HELD || c.nBlock == CTRL_HELD || c.nBlock == ALT_HELD) {
            const WORD vkHeld = c.nBlock == SHIFT_HELD ? VK_SHIFT : c.nBlock == CTRL_HELD ? VK_CONTROL : VK_MENU;
            ASSERT_TRUE(TypeChord(f.log, vkHeld, c.vk));
        } else {
            ASSERT_TRUE(TypeKey(f.log, c.vk));
        }
        const std::vector<Heard> commands = host.Of(WM_COMMAND);
        if (c.nCommand == 0) {
            EXPECT_TRUE(commands.empty());
        } else {
            ASSERT_EQ(1u, commands.size());
            EXPECT_EQ(c.nCommand, LOWORD(commands[0].wParam));
        }
        ::DestroyWindow(hOk);
    }
}

// A real double click on the divider of column 0 sizes the column by the behaviour flags: to
// the header text (its width plus the base look's margins 3 and 3) by default; with sizing to
// the items as well, to the wider of the header text and what the list view itself asks for
// its items. The row text is short in one row, long in the other.
TEST(ListCtrl, DividerDoubleClickSizesToTheHeaderText)
{
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    const char* const kHeaderText = "Bezeichnung";
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, g_PaintManagerHolder->GetTextFont(0));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, kHeaderText, 11, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    ASSERT_GT(size.cx, 20);
    const int nByHeader = size.cx + 6;

    struct Case { const char* name; const char* pszRow; BYTE nFlags; bool bContent; };
    const Case cases[] = {
        {"header only, short row", "a kurzer Text", CExtListCtrl::AUTOSIZE_BY_HEADER, false},
        {"header only, long row", "ein recht langer Zeilentext in der ersten Spalte", CExtListCtrl::AUTOSIZE_BY_HEADER, false},
        {"items and header, short row", "ab", CExtListCtrl::AUTOSIZE_BY_HEADER | CExtListCtrl::AUTOSIZE_BY_CONTENT, true},
        {"items and header, long row", "ein recht langer Zeilentext in der ersten Spalte",
         CExtListCtrl::AUTOSIZE_BY_HEADER | CExtListCtrl::AUTOSIZE_BY_CONTENT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f({200, 80}, {{c.pszRow, "x"}});
        HDITEMA hdi = {};
        hdi.mask = HDI_TEXT;
        hdi.pszText = const_cast<char*>(kHeaderText);
        f.Header().SetItem(0, &hdi);
        f.list.m_nBehaviour = static_cast<BYTE>((f.list.m_nBehaviour & ~(CExtListCtrl::AUTOSIZE_BY_HEADER |
                                                                         CExtListCtrl::AUTOSIZE_BY_CONTENT)) | c.nFlags);

        const UINT nTimeBefore = ::GetDoubleClickTime();
        ::SetDoubleClickTime(5000);
        ::SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 4, nullptr, 0);
        ::SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, 4, nullptr, 0);
        Mouse mouse(f.log);
        HWND h = f.Header().m_hWnd;
        const POINT ptDivider = f.HeaderPoint(0, 199);
        const bool bDone = mouse.MoveTo(h, f.HeaderPoint(0, 100)) && mouse.MoveTo(h, ptDivider) && mouse.LeftDown() &&
                           mouse.LeftUp() && mouse.Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK) && mouse.LeftUp();
        ::SetDoubleClickTime(nTimeBefore);
        ASSERT_TRUE(bDone);
        const int nWidth = f.list.ColumnWidthGet(0);
        EXPECT_EQ(nWidth, f.Header().ItemWidthGet(0));

        // What the list view asks for its items, from the list view itself afterwards.
        f.list.SendMessage(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0));
        const int nByItems = static_cast<int>(f.list.SendMessage(LVM_GETCOLUMNWIDTH, 0));
        EXPECT_EQ(c.bContent ? std::max(nByHeader, nByItems) : nByHeader, nWidth) << "items ask " << nByItems;
    }
    // The long row is wider than the header text: the flag made a difference.
    ListFixture probe({200}, {{cases[3].pszRow}});
    probe.list.SendMessage(LVM_SETCOLUMNWIDTH, 0, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    EXPECT_GT(static_cast<int>(probe.list.SendMessage(LVM_GETCOLUMNWIDTH, 0)), nByHeader);
}

// A real press and release on the item button of the list's own header: the list's parent
// hears the button message as the header sent it (item 1, the header), the list answers the
// header with the parent's answer, and the click sorts nothing. Released on another item,
// nothing is heard.
TEST(ListCtrl, PassesTheHeaderButtonMessageOn)
{
    ListFixture f({120, 120}, {{"b", "2"}, {"a", "1"}});
    CExtCmdIcon iconButton;
    SolidIcon(iconButton, 12, 10, RGB(0, 0, 200));
    f.Header().ExtendedItemDataGet(1).m_iconButton = iconButton;
    ::InvalidateRect(f.Header().m_hWnd, nullptr, FALSE);
    f.host.lButtonClickAnswer = 0x5A17;
    Mouse mouse(f.log);
    HWND h = f.Header().m_hWnd;
    // Item 1 spans 120..240; its button 3 + 12 + 3 pixels at the right, 222..240.
    ASSERT_TRUE(mouse.Click(h, f.HeaderPoint(1, 110)));
    const std::vector<Heard> heard = f.host.Of(CExtHeaderCtrl::g_nMsgHeaderButtonClick);
    ASSERT_EQ(1u, heard.size());
    EXPECT_EQ(1u, heard[0].wParam);
    EXPECT_EQ(reinterpret_cast<LPARAM>(&f.Header()), heard[0].lParam);
    EXPECT_EQ((std::vector<LRESULT>{0x5A17}), f.list.buttonAnswers);
    Pending();
    EXPECT_EQ((Texts{"b", "a"}), f.Column(0));
    EXPECT_TRUE(f.SortKeys().empty());

    f.host.heard.clear();
    ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(1, 111)));
    ASSERT_TRUE(mouse.LeftDown());
    ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, 60)));
    ASSERT_TRUE(mouse.LeftUp());
    Pending();
    EXPECT_EQ(0, f.host.Count(CExtHeaderCtrl::g_nMsgHeaderButtonClick));
    EXPECT_EQ(1u, f.list.buttonAnswers.size());
}

// A new look reaches the list at once: its frame is applied again (the list hears
// WM_NCCALCSIZE), and the list and its header are drawn again without any other prompting: a
// mark painted over the list's rows behind its back is gone, and the header shows the new
// look's colour.
TEST(ListCtrl, ANewLookReframesAndRepaintsTheList)
{
    class ListTestFlatLook : public CExtPaintManager
    {
    public:
        void PaintHeaderCtrlBackground(CDC& dc, const RECT& rc, CWnd*, LPARAM) override
        {
            dc.FillSolidRect(&rc, RGB(0, 120, 90));
        }
        void PaintHeaderCtrlItem(CDC& dc, const RECT& rcItem, const RECT&, const RECT&, const RECT&, const RECT&,
                                 const RECT&, const RECT&, bool, bool, int, int, CExtCmdIcon*, CExtCmdIcon*, bool,
                                 bool, bool, LPCTSTR, CWnd*, LPARAM) override
        {
            dc.FillSolidRect(&rcItem, RGB(0, 120, 90));
        }
    };
    ListFixture f({120, 120}, {{"a", "b"}});
    Pending();
    const RECT rcMark = {20, 150, 80, 170};
    const RECT rcHeaderPixel = {60, 10, 61, 11};
    auto markShows = [&] {
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(f.list.m_hWnd, rcMark);
        return !px.empty() && std::count(px.begin(), px.end(), RGB(255, 0, 255)) == static_cast<std::ptrdiff_t>(px.size());
    };
    auto headerFlat = [&] {
        return telvtest::CaptureScreenPixels(f.Header().m_hWnd, rcHeaderPixel).at(0) == RGB(0, 120, 90);
    };
    ASSERT_FALSE(headerFlat());
    HDC hDC = ::GetDC(f.list.m_hWnd);
    HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 255));
    ::FillRect(hDC, &rcMark, hBrush);
    ::DeleteObject(hBrush);
    ::ReleaseDC(f.list.m_hWnd, hDC);
    Pending();
    ASSERT_TRUE(markShows()) << "nothing repaints the list by itself";
    const int nFramesBefore = f.list.nFrameCalcs;
    g_PaintManagerHolder.InstallPaintManager(new ListTestFlatLook);
    EXPECT_GT(f.list.nFrameCalcs, nFramesBefore);
    EXPECT_TRUE(Pump([&] { return !markShows() && headerFlat(); }));
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    EXPECT_TRUE(Pump([&] { return !headerFlat(); }));
}

// Under a list a column is dragged only with the list's header drag style. With it, column 0
// dragged right of the last column moves the list's own columns: row 0 (texts "I", a wide
// "WWWWWWWW" and none, in columns 80 wide) shows them in the new order, and it does so already
// when the header's HDN_ENDDRAG returns, the list then waiting for no painting.
TEST(ListCtrl, ColumnDragNeedsTheListsDragStyleAndMovesTheListsColumns)
{
    typedef std::vector<std::string> Slots;
    for (bool bStyle : {false, true}) {
        SCOPED_TRACE(bStyle ? "with the style" : "without the style");
        ListFixture f({80, 80, 80}, {{"I", "WWWWWWWW", ""}});
        if (bStyle)
            f.list.ExtendedStyleModify(0, LVS_EX_HEADERDRAGDROP);
        HWND h = f.Header().m_hWnd;
        RECT rcRow = {LVIR_BOUNDS};
        ASSERT_TRUE(f.list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow)));
        ASSERT_EQ(240, rcRow.right - rcRow.left);
        // The row and 20 pixels of the list's background beyond its last column.
        const RECT rcStrip = {rcRow.left, rcRow.top, rcRow.left + 260, rcRow.bottom};
        const int cx = rcStrip.right - rcStrip.left, cy = rcStrip.bottom - rcStrip.top;
        auto slots = [&](const std::vector<COLORREF>& px) { return ListTestSlotInk(px, cx, cy, 80, 3); };
        Pending();
        ASSERT_EQ((Slots{"narrow", "wide", "-"}), slots(telvtest::CaptureScreenPixels(f.list.m_hWnd, rcStrip)));
        f.list.rcOnEndDrag = rcStrip;

        const POINT ptPress = f.HeaderPoint(0, 40);
        const POINT ptOn = f.HeaderPoint(0, 50);
        const POINT ptEnd = {400, ptPress.y};
        const bool bRan = RunInputScript(
            [&](Mouse& mouse) {
                return mouse.MoveTo(h, ptPress) && mouse.LeftDown() && mouse.MoveTo(h, ptOn) &&
                       mouse.MoveTo(h, POINT{ptEnd.x - 5, ptEnd.y}) && mouse.MoveTo(h, ptEnd) && mouse.LeftUp();
            },
            f.log);
        ASSERT_TRUE(bRan);
        EXPECT_EQ(bStyle ? (std::vector<int>{1, 2, 0}) : (std::vector<int>{0, 1, 2}), OrderOf(f.Header()));
        const Slots want = bStyle ? Slots{"wide", "-", "narrow"} : Slots{"narrow", "wide", "-"};
        if (bStyle) {
            ASSERT_EQ(1u, f.list.unpaintedOnEndDrag.size());
            EXPECT_FALSE(f.list.unpaintedOnEndDrag[0]);
            EXPECT_EQ(want, slots(f.list.pxOnEndDrag)) << "as the end of the drag returned";
        } else {
            EXPECT_TRUE(f.list.unpaintedOnEndDrag.empty());
        }
        Pending();
        const std::vector<COLORREF> after = telvtest::CaptureScreenPixels(f.list.m_hWnd, rcStrip);
        telvtest::WriteBmpFile(after, cx, cy,
                               telvtest::BesideTestProgram(bStyle ? "list_column_drag.bmp" : "list_column_nodrag.bmp"));
        EXPECT_EQ(want, slots(after));
    }
}

// A loaded column order moves the list's own columns, not only its header's items: row 0
// ("I", a wide "WWWWWWWW" and nothing, in columns 80 wide) shows them in the loaded order
// 1, 2, 0.
TEST(ListCtrl, ALoadedOrderMovesTheListsColumns)
{
    typedef std::vector<std::string> Slots;
    ListFixture f({80, 80, 80}, {{"I", "WWWWWWWW", ""}});
    RECT rcRow = {LVIR_BOUNDS};
    ASSERT_TRUE(f.list.SendMessage(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcRow)));
    const RECT rcStrip = {rcRow.left, rcRow.top, rcRow.left + 260, rcRow.bottom};
    const int cx = rcStrip.right - rcStrip.left, cy = rcStrip.bottom - rcStrip.top;
    ASSERT_EQ((Slots{"narrow", "wide", "-"}),
              ListTestSlotInk(telvtest::CaptureScreenPixels(f.list.m_hWnd, rcStrip), cx, cy, 80, 3));
    ASSERT_EQ(-1, ListTestLoad(f.list, ListTestBytes({0, 2, 3, 1, 2, 0}), false, true, false, false));
    EXPECT_EQ((std::vector<int>{1, 2, 0}), OrderOf(f.Header()));
    Pending();
    const std::vector<COLORREF> after = telvtest::CaptureScreenPixels(f.list.m_hWnd, rcStrip);
    telvtest::WriteBmpFile(after, cx, cy, telvtest::BesideTestProgram("list_loaded_order.bmp"));
    EXPECT_EQ((Slots{"wide", "-", "narrow"}), ListTestSlotInk(after, cx, cy, 80, 3));
}

// While a divider is dragged beyond the column's range, the list's column stays exactly as
// wide as its header item (the next column starts where the header item ends), and the
// list's tracking hook hears that width, never the pointer's.
TEST(ListCtrl, ColumnFollowsTheClampedHeaderWidthDuringADividerDrag)
{
    ListFixture f({100, 80, 80}, {{"a", "b", "c"}});
    f.Header().ExtendedItemDataGet(0).m_nExtentMin = 40;
    f.Header().ExtendedItemDataGet(0).m_nExtentMax = 150;
    Mouse mouse(f.log);
    HWND h = f.Header().m_hWnd;
    auto nextColumnLeft = [&] {
        CRect rc;
        f.list.GetSubItemRect(0, 1, LVIR_BOUNDS, rc);
        return rc.left;
    };
    ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, 50)));
    ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, 99)));
    ASSERT_TRUE(mouse.LeftDown());
    ASSERT_TRUE(f.Header().IsResizing());
    struct Step { int dx; int nWidth; };
    for (const Step s : {Step{-40, 40}, Step{129, 130}, Step{400, 150}, Step{-30, 40}}) {
        f.list.tracked.clear();
        ASSERT_TRUE(mouse.MoveTo(h, f.HeaderPoint(0, s.dx)));
        ASSERT_FALSE(f.list.tracked.empty()) << s.dx;
        for (int n : f.list.tracked)
            EXPECT_EQ(s.nWidth, n) << s.dx;
        EXPECT_EQ(s.nWidth, f.Header().ItemWidthGet(0)) << s.dx;
        EXPECT_EQ(ItemRect(f.Header(), 0).right, nextColumnLeft()) << s.dx;
    }
    ASSERT_TRUE(mouse.LeftUp());
    EXPECT_EQ(ItemRect(f.Header(), 0).right, nextColumnLeft());
}

// A click on the list's horizontal scroll bar (right of its thumb: a page on) scrolls the
// columns; the header follows them at once: when the list's WM_HSCROLL returns, the header
// waits for no painting and its strip on the screen shows what it showed before, moved left
// by the distance the scroll bar moved.
TEST(ListCtrl, HeaderFollowsAHorizontalScrollAtOnce)
{
    ListFixture f({250, 250, 250}, {{"a", "b", "c"}, {"d", "e", "f"}});
    HWND hList = f.list.m_hWnd;
    HWND hHeader = f.Header().m_hWnd;
    // 750 pixels of columns in a client area under 600 wide: a horizontal scroll bar.
    ASSERT_NE(0, ::GetWindowLongA(hList, GWL_STYLE) & WS_HSCROLL);
    ASSERT_EQ(0, ::GetScrollPos(hList, SB_HORZ));
    RECT rcHeader;
    ::GetWindowRect(hHeader, &rcHeader);
    RECT rcList;
    ::GetClientRect(hList, &rcList);
    ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rcList), 2);
    // The strip of the list's client area the header covers.
    const RECT rcStrip = {rcList.left, rcHeader.top, rcList.right, rcHeader.bottom};
    const int cx = rcStrip.right - rcStrip.left, cy = rcStrip.bottom - rcStrip.top;
    ASSERT_GT(cy, 10);
    // The bar runs under the client area; its thumb covers about 600 / 750 of the track from
    // the left, so just left of the right arrow lies the track right of the thumb. Press and
    // release go together: the press starts the bar's own tracking loop, which the release ends.
    const POINT ptPage = {rcList.right - ::GetSystemMetrics(SM_CXHSCROLL) - 4,
                          rcList.bottom + ::GetSystemMetrics(SM_CYHSCROLL) / 2};
    ASSERT_EQ(hList, ::WindowFromPoint(ptPage));
    ASSERT_EQ(HTHSCROLL, ::SendMessageA(hList, WM_NCHITTEST, 0, MAKELPARAM(ptPage.x, ptPage.y)));
    // The pointer waits on the bar, off the header, so no hot item differs between the two
    // pictures; what its arrival queued is handled before the "before" picture.
    ASSERT_TRUE(telvtest::MoveMouse(ptPage));
    Pending();
    const std::vector<COLORREF> before = telvtest::CaptureScreenPixels(nullptr, rcStrip);
    f.list.rcOnScroll = rcStrip;
    ASSERT_TRUE(telvtest::ClickMouse(ptPage));
    ASSERT_TRUE(Pump([&] { return ::GetScrollPos(hList, SB_HORZ) > 0 && !f.list.pxOnScroll.empty(); }));
    const int d = ::GetScrollPos(hList, SB_HORZ);
    ASSERT_LT(d, cx / 2);
    for (bool bUnpainted : f.list.headerUnpaintedOnScroll)
        EXPECT_FALSE(bUnpainted);
    RECT rcHeaderAfter;
    ::GetWindowRect(hHeader, &rcHeaderAfter);
    EXPECT_EQ(rcList.left - d, rcHeaderAfter.left);
    const std::vector<COLORREF>& after = f.list.pxOnScroll;
    ASSERT_EQ(before.size(), after.size());
    telvtest::WriteBmpFile(before, cx, cy, telvtest::BesideTestProgram("list_hscroll_before.bmp"));
    telvtest::WriteBmpFile(after, cx, cy, telvtest::BesideTestProgram("list_hscroll_after.bmp"));
    int nWrong = 0;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x + d < cx; ++x) {
            const COLORREF a = after[static_cast<size_t>(y * cx + x)], b = before[static_cast<size_t>(y * cx + x + d)];
            if (a != b && nWrong++ < 3)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << a << " where " << b << " was";
        }
    EXPECT_EQ(0, nWrong);
}

// Sized by content and header together, a column takes the wider of the two, also when the
// header's width is the width the column had before (sizing to the content changed it on the
// way).
TEST(ListCtrl, AutoSizeByContentAndHeaderKeepsTheWiderOfThem)
{
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    ListFixture f({200}, {{"x"}, {"y"}});
    HDITEMA hdi = {};
    hdi.mask = HDI_TEXT;
    hdi.pszText = const_cast<char*>("Bezeichnung lang");
    f.Header().SetItem(0, &hdi);
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, g_PaintManagerHolder->GetTextFont(0));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, "Bezeichnung lang", 16, &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    const int nHeaderWidth = size.cx + 6;
    for (int nStart : {nHeaderWidth, 300, 20}) {
        f.list.ColumnWidthSet(0, nStart);
        f.list.ColumnAutoSize(0, true, true);
        EXPECT_EQ(nHeaderWidth, f.list.ColumnWidthGet(0)) << "from " << nStart;
    }
}

// The dialog-like keys: Tab only with WS_TABSTOP (to the parent, Shift for backwards),
// Ctrl+A only with its behaviour flag and multiple selection, F2 only with label editing and
// editable labels, the context-menu key at the centre of the focused item's icon.
TEST(ListCtrl, DialogKeysFollowStylesAndFlags)
{
    EnsureApp();
    enum { TAB, SHIFT_TAB, CTRL_A, CTRL_SHIFT_A, ALT_A, F2, APPS };
    const struct
    {
        const char* name;
        int nKey;
        DWORD dwStyle;
        BYTE nAddBehaviour;
        bool bReadOnly;
        int nExpected;   // Tab: the WM_NEXTDLGCTL wParam or -1; Ctrl+A: items selected; F2: editor 1/0
    } cases[] = {
        {"tab", TAB, WS_TABSTOP, 0, false, 0},
        {"shift tab", SHIFT_TAB, WS_TABSTOP, 0, false, 1},
        {"tab without tab stop", TAB, 0, 0, false, -1},
        {"ctrl a", CTRL_A, 0, CExtListCtrl::SELECT_ALL_CTRL_A, false, 3},
        {"ctrl a without the flag", CTRL_A, 0, 0, false, 1},
        {"ctrl a single selection", CTRL_A, LVS_SINGLESEL, CExtListCtrl::SELECT_ALL_CTRL_A, false, 1},
        {"ctrl shift a", CTRL_SHIFT_A, 0, CExtListCtrl::SELECT_ALL_CTRL_A, false, 1},
        {"alt a", ALT_A, 0, CExtListCtrl::SELECT_ALL_CTRL_A, false, 1},
        {"f2", F2, LVS_EDITLABELS, 0, false, 1},
        {"f2 read-only labels", F2, LVS_EDITLABELS, 0, true, 0},
        {"f2 without label editing", F2, 0, 0, false, 0},
        {"context-menu key", APPS, 0, 0, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f({100, 80}, {{"a", "1"}, {"b", "2"}, {"c", "3"}}, c.dwStyle);
        f.list.m_nBehaviour |= c.nAddBehaviour;
        f.list.m_bReadOnlyLabels = c.bReadOnly;
        f.list.SetFocus();
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.list.m_hWnd; }));
        f.list.FocusItem(1);
        f.host.heard.clear();
        switch (c.nKey) {
        case TAB:
        case SHIFT_TAB: {
            if (c.nKey == SHIFT_TAB)
                ASSERT_TRUE(TypeChord(f.log, VK_SHIFT, VK_TAB));
            else
                ASSERT_TRUE(TypeKey(f.log, VK_TAB));
            const std::vector<Heard> moves = f.host.Of(WM_NEXTDLGCTL);
            if (c.nExpected < 0)
                EXPECT_TRUE(moves.empty());
            else {
                ASSERT_EQ(moves.size(), 1u);
                EXPECT_EQ(moves[0].wParam, static_cast<WPARAM>(c.nExpected));
            }
            break;
        }
        case CTRL_A:
        case CTRL_SHIFT_A:
        case ALT_A: {
            if (c.nKey == CTRL_SHIFT_A) {
                // Ctrl and Shift down, A, then both up, queued in one go.
                const size_t nMark = f.log.Mark();
                INPUT in[6] = {};
                const WORD vks[6] = {VK_CONTROL, VK_SHIFT, 'A', 'A', VK_SHIFT, VK_CONTROL};
                for (int i = 0; i < 6; ++i) {
                    in[i].type = INPUT_KEYBOARD;
                    in[i].ki.wVk = vks[i];
                    in[i].ki.dwFlags = i >= 3 ? KEYEVENTF_KEYUP : 0;
                }
                ASSERT_EQ(6u, ::SendInput(6, in, sizeof(INPUT)));
                ASSERT_TRUE(Pump([&] { return f.log.CountSince(nMark, WM_KEYUP) >= 3; }));
            } else {
                ASSERT_TRUE(TypeChord(f.log, c.nKey == ALT_A ? VK_MENU : VK_CONTROL, 'A'));
            }
            CList<int, int> selected;
            f.list.GetSelectedItemsList(selected);
            EXPECT_EQ(selected.GetCount(), c.nExpected);
            break;
        }
        case F2:
            ASSERT_TRUE(TypeKey(f.log, VK_F2));
            EXPECT_EQ(f.list.GetEditControl() != nullptr, c.nExpected == 1);
            break;
        case APPS: {
            ASSERT_TRUE(TypeKey(f.log, VK_APPS));
            // The list's own request comes with the key press; the key's release brings the
            // system's keyboard request (no point: -1, -1) after it.
            ASSERT_EQ(f.list.contextMenus.size(), 2u);
            EXPECT_EQ(-1, f.list.contextMenus[1].x);
            EXPECT_EQ(-1, f.list.contextMenus[1].y);
            RECT rcIcon = {};
            rcIcon.left = LVIR_ICON;
            f.list.SendMessage(LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcIcon));
            POINT ptCentre = {(rcIcon.left + rcIcon.right) / 2, (rcIcon.top + rcIcon.bottom) / 2};
            ::ClientToScreen(f.list.m_hWnd, &ptCentre);
            EXPECT_EQ(f.list.contextMenus[0].x, ptCentre.x);
            EXPECT_EQ(f.list.contextMenus[0].y, ptCentre.y);
            break;
        }
        }
    }
}

// The label editor the list view opens: with read-only labels it is read-only, and a key
// typed into it changes nothing; otherwise the typed key replaces the selected label. The
// list is a hook spy by kind but registers none.
TEST(ListCtrl, ReadOnlyLabelsOpenAReadOnlyEditor)
{
    struct Case { bool bReadOnly; const char* strAfterTyping; };
    const Case cases[] = {{false, "x"}, {true, "b"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bReadOnly ? "read-only" : "editable");
        ListFixture f({100}, {{"a"}, {"b"}, {"c"}}, LVS_EDITLABELS);
        CExtHookSpy* pSpy = &f.list;
        EXPECT_FALSE(CExtHookSpy::IsSpyRegistered(pSpy));
        f.list.m_bReadOnlyLabels = c.bReadOnly;
        f.list.SetFocus();
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == f.list.m_hWnd; }));
        HWND hEdit = reinterpret_cast<HWND>(f.list.SendMessage(LVM_EDITLABELA, 1, 0));
        ASSERT_NE(hEdit, nullptr);
        EXPECT_EQ(c.bReadOnly, (::GetWindowLongA(hEdit, GWL_STYLE) & ES_READONLY) != 0);
        ASSERT_TRUE(Pump([&] { return ::GetFocus() == hEdit; }));
        ASSERT_TRUE(TypeKey(f.log, 'X'));
        char s[32] = "";
        ::GetWindowTextA(hEdit, s, sizeof(s));
        EXPECT_STREQ(c.strAfterTyping, s);
        ::SendMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
        Pump([&] { return !::IsWindow(hEdit); });
    }
}

// The selection helpers: focus with and without clearing the others, the selected list in
// ascending order at the tail or the head, and a list made the exact selection.
TEST(ListCtrl, SelectionHelpersFocusAndListTheSelection)
{
    ListFixture f({100}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    auto selected = [&](bool bTail) {
        CList<int, int> list;
        list.AddTail(99);
        f.list.GetSelectedItemsList(list, bTail);
        std::vector<int> out;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
            out.push_back(list.GetNext(pos));
        return out;
    };
    EXPECT_EQ(f.list.FocusItem(1), -1);
    EXPECT_EQ(f.list.FocusItem(3, true, false), 1);
    EXPECT_EQ(f.list.GetFocusedItem(), 3);
    EXPECT_EQ(selected(true), (std::vector<int>{1, 3}));
    EXPECT_EQ(selected(false), (std::vector<int>{3, 1}));
    EXPECT_EQ(f.list.FocusItem(4), 3);
    EXPECT_EQ(selected(true), (std::vector<int>{4}));
    EXPECT_EQ(f.list.FocusItem(17), 4) << "an item outside the list changes nothing";
    EXPECT_EQ(f.list.GetFocusedItem(), 4);
    CList<int, int> wanted;
    for (int i : {2, 0, 2})
        wanted.AddTail(i);
    f.list.SetSelectedItemsList(wanted);
    EXPECT_EQ(selected(true), (std::vector<int>{0, 2}));
}

// The widths a state holds are the widths the columns have, in every view: saved from the
// icon, small-icon and list views (where the list view answers no column widths of its own)
// the state carries 70 and 90, and loading it brings them back after they were changed.
TEST(ListCtrl, ColumnStateSavedOutsideTheReportViewKeepsTheWidths)
{
    struct Case { const char* name; DWORD dwView; };
    const Case cases[] = {{"icon", LVS_ICON}, {"small icon", LVS_SMALLICON}, {"list", LVS_LIST}, {"report", LVS_REPORT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f({70, 90}, {{"a", "1"}, {"b", "2"}});
        f.Header().ExtendedItemDataGet(1).m_nExtentMin = 20;
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(f.list.m_hWnd, GWL_STYLE));
        ::SetWindowLongA(f.list.m_hWnd, GWL_STYLE, static_cast<LONG>((dwStyle & ~LVS_TYPEMASK) | c.dwView));
        const std::vector<unsigned char> saved = ListTestStore(f.list, true, false, false, false);
        EXPECT_EQ(ListTestBytes({0, 1, 2, 70, 0, 32767, 90, 20, 32767}), saved);
        // Other widths, set in the report view, then back to the view the state was saved in.
        ::SetWindowLongA(f.list.m_hWnd, GWL_STYLE, static_cast<LONG>((dwStyle & ~LVS_TYPEMASK) | LVS_REPORT));
        f.list.ColumnWidthSet(0, 33);
        f.list.ColumnWidthSet(1, 44);
        ::SetWindowLongA(f.list.m_hWnd, GWL_STYLE, static_cast<LONG>((dwStyle & ~LVS_TYPEMASK) | c.dwView));
        ASSERT_EQ(33, f.Header().ItemWidthGet(0));
        ASSERT_EQ(-1, ListTestLoad(f.list, saved, true, false, false, false));
        EXPECT_EQ(70, f.Header().ItemWidthGet(0));
        EXPECT_EQ(90, f.Header().ItemWidthGet(1));
        EXPECT_EQ(c.dwView, static_cast<DWORD>(::GetWindowLongA(f.list.m_hWnd, GWL_STYLE)) & LVS_TYPEMASK);
        EXPECT_EQ(saved, ListTestStore(f.list, true, false, false, false)) << "saved again, the same bytes";
    }
}

// Texts compare as multibyte strings of the current multibyte code page: in code page 932
// "\x82\xA0" is one double-byte character (0x82A0) and sorts after the single-byte character
// "\xA0", although its first byte is the smaller one.
TEST(ListCtrl, TextsCompareAsMultibyteCharacters)
{
    const int nCodePageBefore = _getmbcp();
    ASSERT_EQ(0, _setmbcp(932));
    ListFixture f({120}, {{"\x82\xA0"}, {"\xA0"}, {"\x81\x40"}});
    const bool bRoundTrip = f.Column(0) == Texts{"\x82\xA0", "\xA0", "\x81\x40"};
    CExtListCtrlDataSortOrder order;
    order.m_arrItems = {Key(0, true)};
    const int d = f.list.CompareItems(order, 0, 1);
    const bool bSorted = f.list.SortItems(order);
    const Texts sorted = f.Column(0);
    _setmbcp(nCodePageBefore);
    ASSERT_TRUE(bRoundTrip) << "the list keeps the bytes of its texts";
    EXPECT_GT(d, 0);
    EXPECT_TRUE(bSorted);
    EXPECT_EQ((Texts{"\xA0", "\x81\x40", "\x82\xA0"}), sorted);
}

// FocusItem (item, select, unselect others) from item 1 focused with items 1 and 2 selected:
// the previously focused item comes back; the focused item again without select changes
// nothing unless the others are to be unselected; another item is focused, and selected only
// with select; unselecting the others leaves at most the item selected.
TEST(ListCtrl, FocusItemWithAndWithoutSelecting)
{
    ListFixture f({100}, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
    auto selected = [&] {
        std::vector<int> out;
        for (int i = 0; i < f.list.GetItemCount(); ++i)
            if ((f.list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) != 0)
                out.push_back(i);
        return out;
    };
    struct Case { int nItem; bool bSelect, bUnselectOthers; int nFocusAfter; std::vector<int> sel; };
    const Case cases[] = {
        {1, false, false, 1, {1, 2}},
        {1, false, true, 1, {}},
        {1, true, false, 1, {1, 2}},
        {1, true, true, 1, {1}},
        {3, false, false, 3, {1, 2}},
        {3, false, true, 3, {}},
        {3, true, false, 3, {1, 2, 3}},
        {3, true, true, 3, {3}},
        {5, true, true, 1, {1, 2}},
        {-1, false, true, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item " << c.nItem << (c.bSelect ? ", select" : "")
                                          << (c.bUnselectOthers ? ", unselect others" : ""));
        for (int i = 0; i < f.list.GetItemCount(); ++i)
            f.list.SetItemState(i, (i == 1 || i == 2 ? LVIS_SELECTED : 0) | (i == 1 ? LVIS_FOCUSED : 0),
                                LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_EQ(1, f.list.GetFocusedItem());
        EXPECT_EQ(1, f.list.FocusItem(c.nItem, c.bSelect, c.bUnselectOthers));
        EXPECT_EQ(c.nFocusAfter, f.list.GetFocusedItem());
        EXPECT_EQ(c.sel, selected());
    }
}

// What SortItems answers without anything to do or anything to do it on: true for an empty
// order or an empty list (nothing moves), false without a window.
TEST(ListCtrl, SortWithNothingToSort)
{
    ListFixture f({120}, {{"c"}, {"a"}, {"b"}});
    ListFixture empty({120}, {});
    CExtListCtrl none;
    CExtListCtrlDataSortOrder byFirst, noKeys;
    byFirst.m_arrItems = {Key(0, true)};
    struct Case { const char* name; CExtListCtrl& list; const CExtListCtrlDataSortOrder& order; bool bResult; };
    const Case cases[] = {
        {"empty order", f.list, noKeys, true},
        {"empty list", empty.list, byFirst, true},
        {"no window", none, byFirst, false},
        {"no window, empty order", none, noKeys, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bResult, c.list.SortItems(c.order)) << c.name;
    EXPECT_EQ((Texts{"c", "a", "b"}), f.Column(0));
}

// ExtendedStyleModify answers the style it found and leaves (found without the removed bits)
// with the added ones.
TEST(ListCtrl, ExtendedStyleModifyAnswersTheOldStyle)
{
    ListFixture f({120}, {{"a"}});
    const DWORD kGrid = LVS_EX_GRIDLINES, kFull = LVS_EX_FULLROWSELECT, kDrag = LVS_EX_HEADERDRAGDROP;
    // nWrites: the style is written only when it changes.
    struct Case { DWORD dwStart, dwRemove, dwAdd, dwAfter; int nWrites; };
    const Case cases[] = {
        {kGrid, 0, kFull, kGrid | kFull, 1},
        {kGrid | kFull, kGrid, 0, kFull, 1},
        {kGrid | kFull, kGrid | kFull, kDrag, kDrag, 1},
        {kGrid, kGrid, kGrid, kGrid, 0},
        {kGrid, 0, kGrid, kGrid, 0},
        {kGrid | kFull, kDrag, 0, kGrid | kFull, 0},
        {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        f.list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, static_cast<WPARAM>(-1), static_cast<LPARAM>(c.dwStart));
        ASSERT_EQ(c.dwStart, static_cast<DWORD>(f.list.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)));
        f.list.nStyleWrites = 0;
        EXPECT_EQ(c.dwStart, f.list.ExtendedStyleModify(c.dwRemove, c.dwAdd)) << std::hex << c.dwStart;
        EXPECT_EQ(c.nWrites, f.list.nStyleWrites) << std::hex << c.dwStart << " -" << c.dwRemove << " +" << c.dwAdd;
        EXPECT_EQ(c.dwAfter, static_cast<DWORD>(f.list.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE))) << std::hex
                                                                                                     << c.dwStart;
    }
}

namespace {

// A modeless dialog of the dialog manager, made from an empty template; its children are
// added afterwards. It records the ids of the commands it gets.
struct ListTestDialog
{
    static inline std::vector<UINT> s_commands;
    HWND hWnd = nullptr;

    static INT_PTR CALLBACK Proc(HWND, UINT message, WPARAM wParam, LPARAM)
    {
        if (message == WM_INITDIALOG)
            return TRUE;
        if (message == WM_COMMAND) {
            s_commands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    }
    ListTestDialog()
    {
        s_commands.clear();
        alignas(4) WORD buffer[32] = {};
        DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(buffer);
        pTemplate->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME;
        pTemplate->x = 20;
        pTemplate->y = 20;
        pTemplate->cx = 300;
        pTemplate->cy = 200;
        // No menu, the dialog class, no title: three zero words after the header.
        hWnd = ::CreateDialogIndirectParamA(::GetModuleHandleA(nullptr), pTemplate, nullptr, &Proc, 0);
    }
    ~ListTestDialog()
    {
        if (hWnd != nullptr)
            ::DestroyWindow(hWnd);
    }
    HWND Child(const char* pszClass, const char* pszText, DWORD dwStyle, int nId, int x, int y, int cx, int cy) const
    {
        return ::CreateWindowExA(0, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy, hWnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId)), nullptr, nullptr);
    }
    // The thread's messages as a modeless dialog's program handles them: the dialog manager first.
    bool PumpUntil(const std::function<bool()>& done) const
    {
        const DWORD dwStart = ::GetTickCount();
        while (!done()) {
            if (::GetTickCount() - dwStart > 8000)
                return false;
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!::IsDialogMessageA(hWnd, &msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessageA(&msg);
                }
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return true;
    }
    // What is queued for the thread now, handled the same way, without waiting for more.
    void Pending() const
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!::IsDialogMessageA(hWnd, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
    }
};

} // namespace

// A list view of a real dialog taken over by the list: its header is taken over as well once
// the message the list posts itself is handled (not at once); the list asks the dialog manager
// for all keys, so Enter and Escape follow the list's own rules (one command each, none with
// Close grey, where the dialog manager would still cancel) and Tab stays in a list without
// the tab-stop style (the dialog manager would move on to the button).
TEST(ListCtrl, InARealDialogTheListTakesAllKeys)
{
    EnsureApp();
    struct Case { const char* name; WORD vk; bool bCloseGrey; std::vector<UINT> commands; bool bFocusStays; };
    const Case cases[] = {
        {"enter", VK_RETURN, false, {IDOK}, true},
        {"escape", VK_ESCAPE, false, {IDCANCEL}, true},
        {"escape, close grey", VK_ESCAPE, true, {}, true},
        {"enter, close grey", VK_RETURN, true, {}, true},
        {"tab without the tab-stop style", VK_TAB, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListTestDialog dlg;
        ASSERT_NE(nullptr, dlg.hWnd);
        const HWND hList = dlg.Child(WC_LISTVIEWA, "", WS_BORDER | LVS_REPORT, 100, 10, 10, 300, 200);
        const HWND hOk = dlg.Child("BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, 10, 220, 80, 24);
        dlg.Child("BUTTON", "Abbrechen", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL, 100, 220, 80, 24);
        ASSERT_NE(nullptr, hList);
        ASSERT_NE(nullptr, hOk);
        LVCOLUMNA col = {};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.pszText = const_cast<char*>("Spalte 0");
        col.cx = 120;
        ::SendMessageA(hList, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
        const HWND hHeader = reinterpret_cast<HWND>(::SendMessageA(hList, LVM_GETHEADER, 0, 0));
        ASSERT_NE(nullptr, hHeader);
        auto headerSubclassed = [&] {
            return ::GetWindowLongPtrA(hHeader, GWLP_WNDPROC) != ::GetClassLongPtrA(hHeader, GCLP_WNDPROC);
        };
        ASSERT_FALSE(headerSubclassed());

        CExtListCtrl list;
        ASSERT_TRUE(list.SubclassWindow(hList));
        EXPECT_FALSE(headerSubclassed()) << "the header is taken over from the posted message";
        EXPECT_TRUE(dlg.PumpUntil(headerSubclassed));
        EXPECT_NE(0, static_cast<int>(::SendMessageA(hList, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS));
        list.InsertItem(0, "a");

        if (c.bCloseGrey)
            ::EnableMenuItem(::GetSystemMenu(dlg.hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        ::SetForegroundWindow(dlg.hWnd);
        ::SetFocus(hList);
        ASSERT_TRUE(dlg.PumpUntil([&] { return ::GetFocus() == hList && ::GetForegroundWindow() == dlg.hWnd; }));
        ListTestDialog::s_commands.clear();

        InputLog log;
        const size_t nMark = log.Mark();
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = c.vk;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(2u, ::SendInput(2, in, sizeof(INPUT)));
        // The release taken is the sign that the key went through the dialog's loop.
        ASSERT_TRUE(dlg.PumpUntil([&] { return log.SeenSince(nMark, WM_KEYUP); }));
        dlg.Pending();
        EXPECT_EQ(c.commands, ListTestDialog::s_commands);
        EXPECT_EQ(c.bFocusStays, ::GetFocus() == hList);
        list.DestroyWindow();
    }
}
