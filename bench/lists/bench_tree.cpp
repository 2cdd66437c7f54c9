// Tree benchmark. A tree of 100,000 items (1,000 expanded roots of 100 children each)
// against one of 100 items (2 roots of 49 children, so that the first page shows the same
// rows, lines included): one full paint, a hover across 20 rows
// and one Page Down; painting, hit testing and record look-ups should visit only the visible
// rows at flat cost, so each ratio should stay within 1.2. Inserting 100,000 items against
// 10,000 should be linear (ratio under 12); a plain native tree filled alike in the same run
// shows what the native tree costs by itself and what this tree adds. Optional arguments scale the counts down:
// bench_tree.exe [roots [children [runs]]] (defaults 1000, 100 and 3 insertion runs).
#include <windows.h>
#include <commctrl.h>

#include <CExtTreeCtrl.h>

#include <framework/app.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double BenchTreeNow()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void BenchTreePump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

struct BenchTreeWindow
{
    CWnd host;
    CExtTreeCtrl tree;
    BenchTreeWindow()
    {
        host.CreateEx(0, AfxRegisterWndClass(0), "Baum", WS_POPUP | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr, 0);
        tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_TRACKSELECT,
                    CRect(0, 0, 640, 480), &host, 1);
    }
    // Seconds to insert nRoots roots of nChildren children each (expanded when asked).
    double Fill(int nRoots, int nChildren, bool bExpand)
    {
        tree.SetRedraw(FALSE);
        tree.DeleteAllItems();
        const double t0 = BenchTreeNow();
        char s[64];
        for (int r = 0; r < nRoots; ++r) {
            std::snprintf(s, sizeof(s), "Messstelle %05d", r);
            HTREEITEM hRoot = tree.InsertItem(s);
            for (int c = 0; c < nChildren; ++c) {
                std::snprintf(s, sizeof(s), "Kanal %05d.%03d", r, c);
                tree.InsertItem(s, hRoot);
            }
            if (bExpand)
                tree.Expand(hRoot, TVE_EXPAND);
        }
        const double dInsert = BenchTreeNow() - t0;
        tree.SetRedraw(TRUE);
        BenchTreePump();
        return dInsert;
    }
};

// Seconds to fill a plain native tree (no class of ours) as BenchTreeWindow::Fill does.
double BenchTreeNativeFill(CWnd& host, int nRoots, int nChildren)
{
    HWND hTree = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT |
                                   TVS_TRACKSELECT, 0, 0, 640, 480, host.m_hWnd, nullptr, nullptr, nullptr);
    ::SendMessageA(hTree, WM_SETREDRAW, FALSE, 0);
    const double t0 = BenchTreeNow();
    char s[64];
    TVINSERTSTRUCTA tvi = {};
    tvi.hInsertAfter = TVI_LAST;
    tvi.item.mask = TVIF_TEXT;
    tvi.item.pszText = s;
    for (int r = 0; r < nRoots; ++r) {
        std::snprintf(s, sizeof(s), "Messstelle %05d", r);
        tvi.hParent = TVI_ROOT;
        HTREEITEM hRoot = reinterpret_cast<HTREEITEM>(::SendMessageA(hTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvi)));
        tvi.hParent = hRoot;
        for (int c = 0; c < nChildren; ++c) {
            std::snprintf(s, sizeof(s), "Kanal %05d.%03d", r, c);
            ::SendMessageA(hTree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvi));
        }
    }
    const double dInsert = BenchTreeNow() - t0;
    ::DestroyWindow(hTree);
    BenchTreePump();
    return dInsert;
}

struct BenchTreeFigures
{
    double dPaint = 0, dHover = 0, dPageDown = 0;
};

BenchTreeFigures BenchTreeMeasure(int nRoots, int nChildren)
{
    BenchTreeWindow w;
    w.Fill(nRoots, nChildren, true);
    BenchTreeFigures out;
    const int kRounds = 30;
    ::RedrawWindow(w.tree.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    double t0 = BenchTreeNow();
    for (int r = 0; r < kRounds; ++r)
        ::RedrawWindow(w.tree.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    out.dPaint = (BenchTreeNow() - t0) / kRounds;

    // Hover: the pointer's moves over 20 rows, each handled and painted.
    RECT rc = {};
    w.tree.GetItemRect(w.tree.GetFirstVisibleItem(), &rc, FALSE);
    const int nRow = rc.bottom - rc.top;
    t0 = BenchTreeNow();
    for (int r = 0; r < kRounds; ++r)
        for (int i = 0; i < 20; ++i) {
            w.tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(60, nRow * i + nRow / 2));
            ::UpdateWindow(w.tree.m_hWnd);
        }
    out.dHover = (BenchTreeNow() - t0) / kRounds;
    w.tree.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(900, 900));

    // Page Down from the top, painted, then back to the top (not timed).
    double dTotal = 0;
    for (int r = 0; r < kRounds; ++r) {
        w.tree.FocusItem(w.tree.GetRootItem(), true, true, false);
        ::UpdateWindow(w.tree.m_hWnd);
        t0 = BenchTreeNow();
        w.tree.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
        ::UpdateWindow(w.tree.m_hWnd);
        dTotal += BenchTreeNow() - t0;
        BenchTreePump();
    }
    out.dPageDown = dTotal / kRounds;
    return out;
}

// The middle value (the mean of the two middle ones for an even count).
double BenchTreeMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 != 0 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

} // namespace

int main(int argc, char** argv)
{
    const int nRoots = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int nChildren = argc > 2 ? std::atoi(argv[2]) : 100;
    const int nLarge = nRoots * (nChildren + 1);
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    new CWinApp("BenchTree");

    const BenchTreeFigures small = BenchTreeMeasure(2, 49);
    const BenchTreeFigures large = BenchTreeMeasure(nRoots, nChildren);
    const struct
    {
        const char* pName;
        double dLarge, dSmall;
    } rows[] = {{"full paint", large.dPaint, small.dPaint},
                {"hover across 20 rows", large.dHover, small.dHover},
                {"Page Down", large.dPageDown, small.dPageDown}};
    for (const auto& r : rows)
        std::printf("tree %s: %d items %.3f ms, 100 items %.3f ms, ratio %.2f (goal <= 1.2)\n", r.pName, nLarge,
                    r.dLarge * 1e3, r.dSmall * 1e3, r.dLarge / r.dSmall);
    std::fflush(stdout);

    // Inserting, into this tree and into a plain native tree filled the same way in the same
    // run: what the native tree costs by itself, and what this tree adds to it. Each figure is
    // the median of several runs, the four fills of a run taken in turn so that the machine's
    // load meets them alike.
    const int nRuns = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    BenchTreeWindow w;
    const int nSmallRoots = std::max(1, nRoots / 10);
    const int nSmall = nSmallRoots * (nChildren + 1);
    std::vector<double> insSmall, insLarge, natSmall, natLarge, ratio, ratioNative;
    for (int run = 0; run < nRuns; ++run) {
        const double dInsertSmall = w.Fill(nSmallRoots, nChildren, false);
        const double dNativeSmall = BenchTreeNativeFill(w.host, nSmallRoots, nChildren);
        const double dNativeLarge = BenchTreeNativeFill(w.host, nRoots, nChildren);
        const double dInsertLarge = w.Fill(nRoots, nChildren, false);
        std::printf("  run %d: tree %.3f s / %.3f s, native %.3f s / %.3f s\n", run + 1, dInsertLarge, dInsertSmall,
                    dNativeLarge, dNativeSmall);
        std::fflush(stdout);
        insSmall.push_back(dInsertSmall);
        insLarge.push_back(dInsertLarge);
        natSmall.push_back(dNativeSmall);
        natLarge.push_back(dNativeLarge);
        ratio.push_back(dInsertLarge / dInsertSmall);
        ratioNative.push_back(dNativeLarge / dNativeSmall);
    }
    std::printf("tree insert, medians of %d runs: %d items %.3f s, %d items %.3f s, ratio %.1f (linear 10, goal < 12)\n",
                nRuns, nLarge, BenchTreeMedian(insLarge), nSmall, BenchTreeMedian(insSmall), BenchTreeMedian(ratio));
    std::printf("  native tree alone: %d items %.3f s, %d items %.3f s, ratio %.1f\n", nLarge, BenchTreeMedian(natLarge),
                nSmall, BenchTreeMedian(natSmall), BenchTreeMedian(ratioNative));
    // What this tree adds: its fill less the native fill, from the medians. When the native
    // tree alone takes as long or longer, the difference lies within the runs' spread.
    const double dOwnLarge = BenchTreeMedian(insLarge) - BenchTreeMedian(natLarge);
    const double dOwnSmall = BenchTreeMedian(insSmall) - BenchTreeMedian(natSmall);
    std::printf("  added by this tree (medians less the native ones): %d items %.3f s, %d items %.3f s", nLarge,
                dOwnLarge, nSmall, dOwnSmall);
    if (dOwnLarge > 0 && dOwnSmall > 0)
        std::printf(", ratio %.1f (goal < 12), %.0f %% of the tree's time\n", dOwnLarge / dOwnSmall,
                    100.0 * dOwnLarge / BenchTreeMedian(insLarge));
    else
        std::printf(": not measurable, within the spread of the native fills\n");
    return 0;
}
