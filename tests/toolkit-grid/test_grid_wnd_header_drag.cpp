// Pressing and dragging the column headers of a grid window with real input: a press is held
// until its release (a click only over the cell), a move by the drag threshold drags the header,
// and a drop in the header line moves the column before or after the header under the pointer.
#include "GridHeaderTestSupport.h"
#include "GridPointerMoves.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A header cell that reports the grid's press tracking.
class CGridHeaderDragCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CGridHeaderDragCell)
public:
    static std::atomic<int> s_nStarts, s_nEnds;
    static std::atomic<bool> s_bClicked, s_bDragged;
    explicit CGridHeaderDragCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnOuterPressTrackStart(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& ht, INT nButton,
                                UINT nKeyFlags) override
    {
        ++s_nStarts;
        return CGridTestTextCell::OnOuterPressTrackStart(wnd, ht, nButton, nKeyFlags);
    }
    bool OnOuterPressTrackEnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& ht, INT nButton, UINT nKeyFlags,
                              bool bClicked, bool bDragStarted) override
    {
        s_bClicked = bClicked;
        s_bDragged = bDragStarted;
        ++s_nEnds;
        return CGridTestTextCell::OnOuterPressTrackEnd(wnd, ht, nButton, nKeyFlags, bClicked, bDragStarted);
    }
    static void ResetRecord()
    {
        s_nStarts = s_nEnds = 0;
        s_bClicked = s_bDragged = false;
    }
};
IMPLEMENT_DYNCREATE(CGridHeaderDragCell, CGridTestTextCell)
std::atomic<int> CGridHeaderDragCell::s_nStarts{0};
std::atomic<int> CGridHeaderDragCell::s_nEnds{0};
std::atomic<bool> CGridHeaderDragCell::s_bClicked{false};
std::atomic<bool> CGridHeaderDragCell::s_bDragged{false};

// Records the sorts, the header drags and the points the drag loop looked for a target at.
class GridHeaderDragWnd : public CExtGridWnd
{
public:
    std::atomic<int> m_nSorts{0}, m_nDragsBegun{0}, m_nDragsEnded{0}, m_nDrops{0};
    std::atomic<LONG> m_xLastTarget{-1}, m_yLastTarget{-1};
    bool SortBy(bool bSortColumns, const CExtGridDataSortOrder& order, bool bUpdateExisting, bool bInvertIntersection,
                bool bRedraw) override
    {
        ++m_nSorts;
        return CExtGridWnd::SortBy(bSortColumns, order, bUpdateExisting, bInvertIntersection, bRedraw);
    }
    void OuterCellDragTrack(CExtGridCell* pCell, const CExtGridHitTestRecord& ht, INT nButton,
                            UINT nKeyFlags) override
    {
        ++m_nDragsBegun;
        CExtGridWnd::OuterCellDragTrack(pCell, ht, nButton, nKeyFlags);
        ++m_nDragsEnded;
    }
    void HitTestOuterDropTarget(const CExtGridHitTestRecord& htSource, CExtGridHitTestRecord& htTarget, INT x,
                                INT y) override
    {
        CExtGridWnd::HitTestOuterDropTarget(htSource, htTarget, x, y);
        m_yLastTarget = y;
        m_xLastTarget = x;
    }
    void OnOuterCellDropped(const CExtGridHitTestRecord& htSource, const CExtGridHitTestRecord& htTarget) override
    {
        ++m_nDrops;
        CExtGridWnd::OnOuterCellDropped(htSource, htTarget);
    }
};

// Polls a condition set by the grid's thread; false after five seconds unless told otherwise.
bool HeaderDragWaitFor(const std::function<bool()>& done, DWORD dwMaxMs = 5000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > dwMaxMs)
            return false;
        ::Sleep(2);
    }
    return true;
}

bool HeaderDragButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}

// The script sends input from a second thread while this one handles the grid's messages (the
// grid holds a press in loops of its own). A failed script lets go of the button.
bool HeaderDragRun(const std::function<bool()>& script)
{
    telvtest::mousemover::TakeInDisplayEvents();
    std::atomic<bool> bDone{false}, bResult{false};
    std::thread worker([&] {
        bResult = script();
        if (!bResult)
            HeaderDragButton(MOUSEEVENTF_LEFTUP);
        bDone = true;
    });
    const bool bPumped = telvtest::PumpUntil([&] { return bDone.load(); }, 60000);
    worker.join();
    return bPumped && bResult;
}

BOOL CALLBACK HeaderDragCountPopup(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::string(szClass) == "ZidiZAZ-ContentExpandWnd" && ::IsWindowVisible(hWnd))
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

BOOL CALLBACK HeaderDragFindPopup(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::string(szClass) != "ZidiZAZ-ContentExpandWnd" || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The visible content pop-ups of the grid's thread (the drag image and the drop marker).
int HeaderDragPopupCount(DWORD dwThread)
{
    int nCount = 0;
    ::EnumThreadWindows(dwThread, HeaderDragCountPopup, (LPARAM)&nCount);
    return nCount;
}

// Five columns under one top header row of 22 pixels; header texts "H0".."H4", column 1 holds
// unsorted texts and column 4 the row numbers.
struct HeaderDragFixture
{
    gridtest::Host host;
    GridHeaderDragWnd grid;
    bool Open(DWORD dwGridStyleAdd, DWORD dwGridStyleExAdd)
    {
        CGridHeaderDragCell::ResetRecord();
        if (!host.OpenWith(grid, 420, 200, 0x0A | 0x1000, 0, 500, 300))
            return false;
        grid.DefaultRowHeightSet(20, false);
        grid.DefaultColumnWidthSet(70, false);
        grid.OuterRowHeightSet(true, 0, 22);
        if (!grid.ColumnInsert(0, 5, false) || !grid.RowInsert(0, 4, false))
            return false;
        grid.OuterRowCountTopSet(1, false);
        const char* const texts[] = {"Delta", "Alpha", "Charlie", "Bravo"};
        for (LONG nCol = 0; nCol < 5; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CGridHeaderDragCell));
            if (pHeader == nullptr)
                return false;
            pHeader->TextSet(("H" + std::to_string(nCol)).c_str());
            for (LONG nRow = 0; nRow < 4; ++nRow)
            {
                CExtGridCell* pCell = grid.GetCell(nCol, nRow, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
                if (pCell == nullptr)
                    return false;
                pCell->TextSet(nCol == 1 ? texts[nRow] : nCol == 4 ? std::to_string(nRow).c_str() : "x");
            }
        }
        grid.ModifyGridStyle(dwGridStyleAdd, 0, false);
        grid.ModifyGridStyleEx(dwGridStyleExAdd, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    RECT Header(LONG nCol) { return gridtest::TopHeaderRect(grid, nCol); }
    POINT Screen(POINT pt) { return gridtest::ToScreen(grid, pt); }
    std::vector<std::string> HeaderTexts() { return gridtest::TopHeaderTexts(grid); }
    std::vector<std::string> Column(LONG nCol)
    {
        std::vector<std::string> texts;
        for (LONG nRow = 0; nRow < grid.RowCountGet(); ++nRow)
        {
            CString str;
            if (CExtGridCell* pCell = grid.GetCell(nCol, nRow, 0, 0))
                pCell->TextGet(str);
            texts.push_back(std::string(str));
        }
        return texts;
    }
};
} // namespace

// A press on the header of column 1, moved by (dx, dy) and released there. Sorting by the top
// header is on; dragging column headers only where the case says so.
TEST(GridWndHeaderDrag, PressReleaseAndDragThresholdTable)
{
    struct Case
    {
        const char* name;
        DWORD dwGridStyleEx;
        int dx, dy; // the release point from the press point
        bool bClicked, bDragged;
    };
    const Case cases[] = {
        {"released where pressed: a click sorts", 0, 0, 0, true, false},
        {"released over the next header: neither click nor sort", 0, 70, 0, false, false},
        {"released below the header: neither click nor sort", 0, 0, 40, false, false},
        {"3 pixels with dragging: still a click", 0x40, 3, 0, true, false},
        {"4 pixels across with dragging: the drag starts", 0x40, 4, 0, false, true},
        {"4 pixels down with dragging: the drag starts", 0x40, 0, 4, false, true},
        {"4 pixels without dragging: a click", 0, 4, 0, true, false},
    };
    const std::vector<std::string> unsorted = {"Delta", "Alpha", "Charlie", "Bravo"};
    const std::vector<std::string> sorted = {"Alpha", "Bravo", "Charlie", "Delta"};
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeaderDragFixture f;
        ASSERT_TRUE(f.Open(0x800000, c.dwGridStyleEx));
        const RECT rc = f.Header(1);
        ASSERT_FALSE(::IsRectEmpty(&rc));
        const POINT ptPress = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        const POINT ptRelease = {ptPress.x + c.dx, ptPress.y + c.dy};
        ASSERT_TRUE(HeaderDragRun([&] {
            return telvtest::MoveMouse(f.Screen(ptPress)) && HeaderDragButton(MOUSEEVENTF_LEFTDOWN)
                   && HeaderDragWaitFor([] { return CGridHeaderDragCell::s_nStarts > 0; })
                   && telvtest::MoveMouse(f.Screen(ptRelease)) && HeaderDragButton(MOUSEEVENTF_LEFTUP)
                   && HeaderDragWaitFor([&] {
                          return CGridHeaderDragCell::s_nEnds > 0 && f.grid.m_nDragsEnded == f.grid.m_nDragsBegun;
                      });
        }));
        EXPECT_EQ(c.bClicked, CGridHeaderDragCell::s_bClicked.load());
        EXPECT_EQ(c.bDragged, CGridHeaderDragCell::s_bDragged.load());
        EXPECT_EQ(c.bDragged ? 1 : 0, f.grid.m_nDragsBegun.load());
        EXPECT_EQ(c.bClicked ? 1 : 0, f.grid.m_nSorts.load());
        EXPECT_EQ(c.bClicked ? sorted : unsorted, f.Column(1));
        EXPECT_EQ((std::vector<std::string>{"H0", "H1", "H2", "H3", "H4"}), f.HeaderTexts());
        EXPECT_TRUE(f.grid.PressedOuterCellGet()->IsEmpty());
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// The header of column 2 dragged to a point of another header (or away from the header row) and
// dropped there: the header order afterwards, and whether the drop marker showed beside the
// drag image before the release.
TEST(GridWndHeaderDrag, DropPointTable)
{
    enum Half
    {
        EARLIER,
        LATER,
        BELOW_THE_HEADERS
    };
    struct Case
    {
        const char* name;
        DWORD dwGridStyleEx;
        LONG nTarget;
        Half half;
        std::vector<std::string> headers; // after the drop
    };
    const std::vector<std::string> unchanged = {"H0", "H1", "H2", "H3", "H4"};
    const Case cases[] = {
        {"earlier half of the next header: no move", 0x40, 3, EARLIER, unchanged},
        {"later half of the previous header: no move", 0x40, 1, LATER, unchanged},
        {"its own header: no move", 0x40, 2, LATER, unchanged},
        {"later half of the next header: one place on", 0x40, 3, LATER, {"H0", "H1", "H3", "H2", "H4"}},
        {"earlier half of the previous header: one place back", 0x40, 1, EARLIER, {"H0", "H2", "H1", "H3", "H4"}},
        {"earlier half of the first header: to the front", 0x40, 0, EARLIER, {"H2", "H0", "H1", "H3", "H4"}},
        {"later half of the last header: to the end", 0x40, 4, LATER, {"H0", "H1", "H3", "H4", "H2"}},
        {"below the headers: kept without the remove style", 0x40, 2, BELOW_THE_HEADERS, unchanged},
        {"below the headers: removed with the remove style", 0x40 | 0x400, 2, BELOW_THE_HEADERS,
         {"H0", "H1", "H3", "H4"}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HeaderDragFixture f;
        ASSERT_TRUE(f.Open(0, c.dwGridStyleEx));
        const RECT rcSource = f.Header(2), rcTarget = f.Header(c.nTarget);
        ASSERT_FALSE(::IsRectEmpty(&rcSource));
        ASSERT_FALSE(::IsRectEmpty(&rcTarget));
        const POINT ptPress = {(rcSource.left + rcSource.right) / 2, (rcSource.top + rcSource.bottom) / 2};
        // A quarter of the header's width in from the side of the half.
        const LONG nQuarter = (rcTarget.right - rcTarget.left) / 4;
        POINT ptDrop = {c.half == LATER ? rcTarget.right - nQuarter : rcTarget.left + nQuarter, ptPress.y};
        if (c.half == BELOW_THE_HEADERS)
            ptDrop = POINT{ptPress.x + 10, rcTarget.bottom + 50};
        // Past the threshold first, so that the drag starts at once on the way.
        const POINT ptStart = {ptPress.x + 6, ptPress.y};
        const bool bMoves = c.headers != unchanged && c.half != BELOW_THE_HEADERS;
        int nPopupsBeforeRelease = -1;
        const DWORD dwThread = ::GetCurrentThreadId();
        int nStep = 0; // the step of the script that failed
        ASSERT_TRUE(HeaderDragRun([&] {
            const std::function<bool()> steps[] = {
                [&] { return telvtest::MoveMouse(f.Screen(ptPress)) && HeaderDragButton(MOUSEEVENTF_LEFTDOWN); },
                [&] { return HeaderDragWaitFor([] { return CGridHeaderDragCell::s_nStarts > 0; }); },
                [&] { return telvtest::MoveMouse(f.Screen(ptStart)); },
                // The drag image shows under the pointer before the pointer moves on.
                [&] {
                    return HeaderDragWaitFor(
                        [&] { return f.grid.m_nDragsBegun > 0 && HeaderDragPopupCount(dwThread) == 1; });
                },
                // Until the loop has taken the move (the pixel aside stays in the same half).
                [&] {
                    return gridtest::MoveMouseUntil(
                        f.Screen(ptDrop),
                        [&] { return f.grid.m_xLastTarget == ptDrop.x && f.grid.m_yLastTarget == ptDrop.y; }, 4,
                        [](const std::function<bool()>& seen) { return HeaderDragWaitFor(seen, 4000); });
                },
                [&] {
                    // The loop has taken the move: the image shows, and the marker beside it for a move.
                    const int nExpected = bMoves ? 2 : 1;
                    HeaderDragWaitFor([&] { return HeaderDragPopupCount(dwThread) == nExpected; });
                    nPopupsBeforeRelease = HeaderDragPopupCount(dwThread);
                    return HeaderDragButton(MOUSEEVENTF_LEFTUP);
                },
                [&] { return HeaderDragWaitFor([&] { return f.grid.m_nDragsEnded > 0; }); },
            };
            for (const auto& step : steps)
            {
                if (!step())
                    return false;
                ++nStep;
            }
            return true;
        })) << "step " << nStep << ", last target point " << f.grid.m_xLastTarget << "," << f.grid.m_yLastTarget
             << ", drop point " << ptDrop.x << "," << ptDrop.y;
        EXPECT_EQ(bMoves ? 2 : 1, nPopupsBeforeRelease);
        EXPECT_EQ(0, HeaderDragPopupCount(dwThread));
        EXPECT_EQ(bMoves ? 1 : 0, f.grid.m_nDrops.load());
        EXPECT_EQ(c.headers, f.HeaderTexts());
        EXPECT_TRUE(CGridHeaderDragCell::s_bDragged.load());
        EXPECT_FALSE(CGridHeaderDragCell::s_bClicked.load());
        EXPECT_TRUE(f.grid.PressedOuterCellGet()->IsEmpty());
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// While the header of column 2 is dragged, the drag image is a pop-up of the header cell's size.
// The picture of it goes beside the test program as grid_header_drag_image.bmp (the header's
// text on its face, painted by the grid: looked at, not compared).
TEST(GridWndHeaderDrag, TheDragImageShowsTheHeader)
{
    PaintManagerScope pm;
    HeaderDragFixture f;
    ASSERT_TRUE(f.Open(0, 0x40));
    const RECT rcSource = f.Header(2);
    ASSERT_FALSE(::IsRectEmpty(&rcSource));
    const POINT ptPress = {(rcSource.left + rcSource.right) / 2, (rcSource.top + rcSource.bottom) / 2};
    const DWORD dwThread = ::GetCurrentThreadId();
    // The header as the grid shows it, the pointer away from the grid.
    ASSERT_TRUE(telvtest::MoveMouse(f.Screen(POINT{rcSource.left, 250})));
    f.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    const std::vector<COLORREF> header = telvtest::CaptureScreenPixels(f.grid.m_hWnd, rcSource);
    const std::vector<COLORREF> other = telvtest::CaptureScreenPixels(f.grid.m_hWnd, f.Header(3));
    std::vector<COLORREF> pixels;
    RECT rcImage = {};
    int nStep = 0; // the step of the script that failed
    ASSERT_TRUE(HeaderDragRun([&] {
        const std::function<bool()> steps[] = {
            [&] { return telvtest::MoveMouse(f.Screen(ptPress)) && HeaderDragButton(MOUSEEVENTF_LEFTDOWN); },
            [&] { return HeaderDragWaitFor([] { return CGridHeaderDragCell::s_nStarts > 0; }); },
            [&] { return telvtest::MoveMouse(f.Screen(POINT{ptPress.x + 6, ptPress.y + 30})); },
            [&] {
                return HeaderDragWaitFor(
                    [&] { return f.grid.m_nDragsBegun > 0 && HeaderDragPopupCount(dwThread) == 1; });
            },
        };
        for (const auto& step : steps)
        {
            if (!step())
                return false;
            ++nStep;
        }
        HWND hImage = nullptr;
        ::EnumThreadWindows(dwThread, HeaderDragFindPopup, (LPARAM)&hImage);
        if (hImage == nullptr || !::GetWindowRect(hImage, &rcImage))
            return false;
        HeaderDragWaitFor([&] { return !::GetUpdateRect(hImage, nullptr, FALSE); });
        pixels = telvtest::CaptureScreenPixels(nullptr, rcImage);
        ++nStep;
        return HeaderDragButton(MOUSEEVENTF_LEFTUP) && HeaderDragWaitFor([&] { return f.grid.m_nDragsEnded > 0; });
    })) << "step " << nStep << ", drags begun " << f.grid.m_nDragsBegun << ", pop-ups "
        << HeaderDragPopupCount(::GetCurrentThreadId());
    telvtest::WriteBmpFile(pixels, rcImage.right - rcImage.left, rcImage.bottom - rcImage.top,
                           telvtest::BesideTestProgram("grid_header_drag_image.bmp"));
    telvtest::WriteBmpFile(header, rcSource.right - rcSource.left, rcSource.bottom - rcSource.top,
                           telvtest::BesideTestProgram("grid_header_drag_source.bmp"));
    // The image is the header cell's size (the header measures no wider than it is).
    EXPECT_EQ(rcSource.right - rcSource.left, rcImage.right - rcImage.left);
    EXPECT_EQ(rcSource.bottom - rcSource.top, rcImage.bottom - rcImage.top);
    ASSERT_EQ(header.size(), pixels.size());
    // It shows the header as the grid does: its face and its text "H2", pixel for pixel.
    size_t nDiffering = 0, nFirst = header.size();
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] != pixels[i])
        {
            ++nDiffering;
            nFirst = std::min(nFirst, i);
        }
    EXPECT_EQ(0u, nDiffering) << "first at " << (nFirst % (rcSource.right - rcSource.left)) << ","
                              << (nFirst / (rcSource.right - rcSource.left));
    // The dragged header's own picture: the next header, "H3", looks otherwise.
    EXPECT_NE(other, pixels);
}

namespace
{
HCURSOR HeaderDragShownCursor()
{
    CURSORINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetCursorInfo(&info) ? info.hCursor : nullptr;
}
} // namespace

// The drag shows the grid window's own drag cursors: its default cursor while the header moves
// over the header line, its remove cursor where a drop removes the column. A grid given other
// cursors shows those.
TEST(GridWndHeaderDrag, TheDragShowsTheWindowsCursors)
{
    PaintManagerScope pm;
    HeaderDragFixture f;
    ASSERT_TRUE(f.Open(0, 0x40 | 0x400));
    // The window owns its cursors: the ones it had go, copies of two system cursors come.
    for (HCURSOR* p : {&f.grid.m_hCursorDragDefault, &f.grid.m_hCursorDragRemove})
        if (*p != nullptr)
            ::DestroyCursor(*p);
    const HCURSOR hDefault = (HCURSOR)::CopyIcon((HICON)::LoadCursor(nullptr, IDC_CROSS));
    const HCURSOR hRemove = (HCURSOR)::CopyIcon((HICON)::LoadCursor(nullptr, IDC_HELP));
    ASSERT_NE(nullptr, hDefault);
    ASSERT_NE(nullptr, hRemove);
    f.grid.m_hCursorDragDefault = hDefault;
    f.grid.m_hCursorDragRemove = hRemove;

    const RECT rcSource = f.Header(2), rcNext = f.Header(3);
    const POINT ptPress = {(rcSource.left + rcSource.right) / 2, (rcSource.top + rcSource.bottom) / 2};
    const POINT ptOnNext = {rcNext.right - (rcNext.right - rcNext.left) / 4, ptPress.y};
    const POINT ptBelow = {ptPress.x + 10, rcSource.bottom + 50};
    const DWORD dwThread = ::GetCurrentThreadId();
    HCURSOR hBeforeDrag = nullptr, hOverHeaders = nullptr, hBelow = nullptr;
    int nStep = 0;
    ASSERT_TRUE(HeaderDragRun([&] {
        const std::function<bool()> steps[] = {
            [&] { return telvtest::MoveMouse(f.Screen(ptPress)) && HeaderDragButton(MOUSEEVENTF_LEFTDOWN); },
            [&] { return HeaderDragWaitFor([] { return CGridHeaderDragCell::s_nStarts > 0; }); },
            [&] {
                hBeforeDrag = HeaderDragShownCursor();
                return telvtest::MoveMouse(f.Screen(POINT{ptPress.x + 6, ptPress.y}));
            },
            [&] {
                return HeaderDragWaitFor(
                    [&] { return f.grid.m_nDragsBegun > 0 && HeaderDragPopupCount(dwThread) == 1; });
            },
            [&] { return telvtest::MoveMouse(f.Screen(ptOnNext)); },
            // The marker shows: the loop has taken the move to a valid target.
            [&] { return HeaderDragWaitFor([&] { return HeaderDragPopupCount(dwThread) == 2; }); },
            [&] {
                HeaderDragWaitFor([&] { return HeaderDragShownCursor() == hDefault; });
                hOverHeaders = HeaderDragShownCursor();
                return telvtest::MoveMouse(f.Screen(ptBelow));
            },
            // The marker goes: the loop has taken the move away from the headers.
            [&] {
                return HeaderDragWaitFor([&] {
                    return f.grid.m_yLastTarget == ptBelow.y && HeaderDragPopupCount(dwThread) == 1;
                });
            },
            [&] {
                HeaderDragWaitFor([&] { return HeaderDragShownCursor() == hRemove; });
                hBelow = HeaderDragShownCursor();
                return HeaderDragButton(MOUSEEVENTF_LEFTUP);
            },
            [&] { return HeaderDragWaitFor([&] { return f.grid.m_nDragsEnded > 0; }); },
        };
        for (const auto& step : steps)
        {
            if (!step())
                return false;
            ++nStep;
        }
        return true;
    })) << "step " << nStep;
    EXPECT_NE(hDefault, hBeforeDrag);
    EXPECT_NE(hRemove, hBeforeDrag);
    EXPECT_EQ(hDefault, hOverHeaders);
    EXPECT_EQ(hRemove, hBelow);
    EXPECT_EQ((std::vector<std::string>{"H0", "H1", "H3", "H4"}), f.HeaderTexts());
    // Still the window's: they go with it.
    EXPECT_EQ(hDefault, f.grid.m_hCursorDragDefault);
    EXPECT_EQ(hRemove, f.grid.m_hCursorDragRemove);
}
