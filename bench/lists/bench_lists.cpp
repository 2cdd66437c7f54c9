// Report-list benchmark. Paint: one full paint and one page scrolled (and painted) of a list
// of 100,000 items against the same list of 100 items; only the visible rows should cost, so
// the ratio should stay within 1.2. Sort: 100,000 items against 10,000 by a text column and
// by a date column, each already sorted, reversed and all equal; the ratio should stay below
// 15 (n log n gives about 12.5). Optional arguments scale the item counts down:
// bench_lists.exe [large [small]] (defaults 100000 and 10000 for sorting).
#include <windows.h>
#include <commctrl.h>

#include <CExtListCtrl.h>

#include <framework/app.h>

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

double BenchListsNow()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void BenchListsPump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// The text of item i in a column of the given kind: 0 names, 1 dates; order 0 ascending,
// 1 descending, 2 all equal.
std::string BenchListsText(int nKind, int nOrder, int i, int n)
{
    const int k = nOrder == 0 ? i : (nOrder == 1 ? n - 1 - i : 0);
    char s[64];
    if (nKind == 0) {
        std::snprintf(s, sizeof(s), "Messung %07d", k);
    } else {
        // Days counted from 1 January 1900 into day, month and year (months of 28 days keep
        // every date valid and the order plain).
        const int nDay = k % 28 + 1, nMonth = (k / 28) % 12 + 1, nYear = 1900 + k / (28 * 12);
        std::snprintf(s, sizeof(s), "%04d-%02d-%02d", nYear, nMonth, nDay);
    }
    return s;
}

struct BenchListsWindow
{
    CWnd host;
    CExtListCtrl list;
    explicit BenchListsWindow(int nColumns)
    {
        host.CreateEx(0, AfxRegisterWndClass(0), "Liste", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
        list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 640, 480), &host, 1);
        for (int c = 0; c < nColumns; ++c)
            list.InsertColumn(c, c == 0 ? "Name" : "Datum", LVCFMT_LEFT, 150);
        list.GetHeaderCtrl();
    }
    void Fill(int n, int nOrder)
    {
        list.SetRedraw(FALSE);
        list.DeleteAllItems();
        list.SetItemCount(n);
        for (int i = 0; i < n; ++i) {
            list.InsertItem(i, BenchListsText(0, nOrder, i, n).c_str());
            list.SetItemText(i, 1, BenchListsText(1, nOrder, i, n).c_str());
        }
        list.SetRedraw(TRUE);
        BenchListsPump();
    }
};

// Mean seconds of one full paint and of one page scrolled and painted.
void BenchListsPaint(int n, double& dPaint, double& dScroll)
{
    BenchListsWindow w(2);
    w.Fill(n, 0);
    const int kRounds = 40;
    ::RedrawWindow(w.list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    double t0 = BenchListsNow();
    for (int r = 0; r < kRounds; ++r)
        ::RedrawWindow(w.list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    dPaint = (BenchListsNow() - t0) / kRounds;
    t0 = BenchListsNow();
    for (int r = 0; r < kRounds; ++r) {
        w.list.SendMessage(WM_VSCROLL, (r & 1) == 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
        ::UpdateWindow(w.list.m_hWnd);
    }
    dScroll = (BenchListsNow() - t0) / kRounds;
}

double BenchListsSort(BenchListsWindow& w, int n, int nColumn, int nOrder)
{
    w.Fill(n, nOrder);
    CExtListCtrlDataSortOrder order;
    order.m_arrItems.emplace_back(nColumn, true);
    const double t0 = BenchListsNow();
    w.list.SortItems(order);
    return BenchListsNow() - t0;
}

} // namespace

int main(int argc, char** argv)
{
    const int nLarge = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nSmall = argc > 2 ? std::atoi(argv[2]) : 10000;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    new CWinApp("BenchLists");

    double dPaintSmall = 0, dScrollSmall = 0, dPaintLarge = 0, dScrollLarge = 0;
    BenchListsPaint(100, dPaintSmall, dScrollSmall);
    BenchListsPaint(nLarge, dPaintLarge, dScrollLarge);
    std::printf("list paint: %d items %.3f ms, 100 items %.3f ms, ratio %.2f (goal <= 1.2)\n", nLarge,
                dPaintLarge * 1e3, dPaintSmall * 1e3, dPaintLarge / dPaintSmall);
    std::printf("list page scroll: %d items %.3f ms, 100 items %.3f ms, ratio %.2f (goal <= 1.2)\n", nLarge,
                dScrollLarge * 1e3, dScrollSmall * 1e3, dScrollLarge / dScrollSmall);
    std::fflush(stdout);

    BenchListsWindow w(2);
    const char* kinds[2] = {"text", "date"};
    const char* orders[3] = {"sorted", "reversed", "all equal"};
    for (int nColumn = 0; nColumn < 2; ++nColumn)
        for (int nOrder = 0; nOrder < 3; ++nOrder) {
            const double dSmall = BenchListsSort(w, nSmall, nColumn, nOrder);
            const double dLarge = BenchListsSort(w, nLarge, nColumn, nOrder);
            std::printf("sort by %s, %s: %d items %.2f s, %d items %.3f s, ratio %.1f (n log n %.1f, goal < 15)\n",
                        kinds[nColumn], orders[nOrder], nLarge, dLarge, nSmall, dSmall, dLarge / dSmall,
                        (static_cast<double>(nLarge) / nSmall) * (std::log(static_cast<double>(nLarge)) /
                                                                 std::log(static_cast<double>(nSmall))));
            std::fflush(stdout);
        }
    return 0;
}
