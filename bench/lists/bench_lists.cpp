// Report-list benchmark. Paint: one full paint and one page scrolled (and painted) of a list
// of 100,000 items against the same list of 100 items; only the visible rows should cost, so
// the ratio should stay within 1.2. Sort: 100,000 items against 10,000 by a text column and
// by a date column, each already sorted, reversed and all equal; the ratio should stay below
// 15 (n log n gives about 12.5). For the sorted texts and dates it also prints what no sort can
// avoid (reading each text once, the date parser once per text) and the rest, the sort's own
// work. The two lists paint in turn, so that the machine's load meets both alike. Each sort is
// timed several times, the two sizes in turn, and the goal is judged on the ratio of the
// medians (one sample swings with the machine's load). Optional arguments scale the item
// counts down and set the number of runs:
// bench_lists.exe [large [small [runs]]] (defaults 100000 and 10000 for sorting, 5 runs).
#include <windows.h>
#include <commctrl.h>

#include <CExtListCtrl.h>

#include <framework/app.h>
#include <framework/datetime.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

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

// Mean seconds of one full paint and of one page scrolled and painted, for a small and a
// large list side by side: the two paint round for round in turn, so that the machine's
// changing load meets both alike.
void BenchListsPaint(int nSmall, int nLarge, double* pPaint, double* pScroll)
{
    BenchListsWindow small(2), large(2);
    small.Fill(nSmall, 0);
    large.Fill(nLarge, 0);
    BenchListsWindow* windows[2] = {&small, &large};
    const int kRounds = 40;
    for (BenchListsWindow* w : windows)
        ::RedrawWindow(w->list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    pPaint[0] = pPaint[1] = pScroll[0] = pScroll[1] = 0;
    for (int r = 0; r < kRounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const double t0 = BenchListsNow();
            ::RedrawWindow(windows[k]->list.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pPaint[k] += BenchListsNow() - t0;
        }
    for (int r = 0; r < kRounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const double t0 = BenchListsNow();
            windows[k]->list.SendMessage(WM_VSCROLL, (r & 1) == 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
            ::UpdateWindow(windows[k]->list.m_hWnd);
            pScroll[k] += BenchListsNow() - t0;
        }
    for (int k = 0; k < 2; ++k) {
        pPaint[k] /= kRounds;
        pScroll[k] /= kRounds;
    }
}

// What a sort cannot avoid, measured on the filled list: reading each text of the column once,
// and asking the date parser once per text (the comparison's rule: texts that are dates
// compare as dates).
void BenchListsFloor(BenchListsWindow& w, int nColumn, double& dRead, double& dParse)
{
    const int n = w.list.GetItemCount();
    std::vector<CString> texts(static_cast<size_t>(n));
    double t0 = BenchListsNow();
    for (int i = 0; i < n; ++i)
        texts[static_cast<size_t>(i)] = w.list.GetItemText(i, nColumn);
    dRead = BenchListsNow() - t0;
    t0 = BenchListsNow();
    for (const CString& s : texts) {
        COleDateTime dt;
        dt.ParseDateTime(s, 0, LANG_USER_DEFAULT);
    }
    dParse = BenchListsNow() - t0;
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

double BenchListsMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const int nLarge = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int nSmall = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int nRuns = std::max(1, argc > 3 ? std::atoi(argv[3]) : 5);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    new CWinApp("BenchLists");

    double dPaint[2] = {0, 0}, dScroll[2] = {0, 0};
    BenchListsPaint(100, nLarge, dPaint, dScroll);
    std::printf("list paint: %d items %.3f ms, 100 items %.3f ms, ratio %.2f (goal <= 1.2)\n", nLarge,
                dPaint[1] * 1e3, dPaint[0] * 1e3, dPaint[1] / dPaint[0]);
    std::printf("list page scroll: %d items %.3f ms, 100 items %.3f ms, ratio %.2f (goal <= 1.2)\n", nLarge,
                dScroll[1] * 1e3, dScroll[0] * 1e3, dScroll[1] / dScroll[0]);
    std::fflush(stdout);

    BenchListsWindow w(2);
    const char* kinds[2] = {"text", "date"};
    const char* orders[3] = {"sorted", "reversed", "all equal"};
    for (int nColumn = 0; nColumn < 2; ++nColumn)
        for (int nOrder = 0; nOrder < 3; ++nOrder) {
            std::vector<double> small, large;
            for (int r = 0; r < nRuns; ++r) {
                small.push_back(BenchListsSort(w, nSmall, nColumn, nOrder));
                large.push_back(BenchListsSort(w, nLarge, nColumn, nOrder));
            }
            const double dSmall = BenchListsMedian(small), dLarge = BenchListsMedian(large);
            std::printf("sort by %s, %s: medians of %d runs: %d items %.2f s (%.2f-%.2f), %d items %.3f s"
                        " (%.3f-%.3f), ratio %.1f (n log n %.1f, goal < 15)\n",
                        kinds[nColumn], orders[nOrder], nRuns, nLarge, dLarge,
                        *std::min_element(large.begin(), large.end()), *std::max_element(large.begin(), large.end()),
                        nSmall, dSmall, *std::min_element(small.begin(), small.end()),
                        *std::max_element(small.begin(), small.end()), dLarge / dSmall,
                        (static_cast<double>(nLarge) / nSmall) * (std::log(static_cast<double>(nLarge)) /
                                                                 std::log(static_cast<double>(nSmall))));
            if (nOrder == 0) {
                double dRead = 0, dParse = 0;
                BenchListsFloor(w, nColumn, dRead, dParse);
                std::printf("  of which unavoidable: reading the %d texts once %.2f s, parsing them once %.2f s;"
                            " the sort's own work %.2f s\n",
                            nLarge, dRead, dParse, dLarge - dRead - dParse);
            }
            std::fflush(stdout);
        }
    return 0;
}
