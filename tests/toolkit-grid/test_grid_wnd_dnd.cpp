// The grid window's drag-and-drop equipment: the two cursors of an outer-cell drag it owns, and
// its OLE drop target, registered while style word 3 asks for dropped cells and the window
// exists. Whether the window is registered is asked of OLE itself: a second target can register
// the window only while no other is registered for it.
#include <ImportSlotPatch.h>
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <CursorPixels.h>
#include <ExtResourceManager.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>
#include <framework/ole.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Bit 1 of style word 3: the grid takes dropped cells.
constexpr DWORD kGridDnDDropCells = 0x2;

// A cursor's click point and its look on an 8 x 8 lattice of pixels over its 32 x 32 square.
std::string GridDnDCursorLook(HCURSOR hCursor)
{
    ICONINFO info = {};
    if (hCursor == nullptr || !::GetIconInfo(hCursor, &info))
        return "no cursor";
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
    std::vector<POINT> points;
    for (LONG y = 0; y < 32; y += 4)
        for (LONG x = 0; x < 32; x += 4)
            points.push_back({x + 1, y + 1});
    return std::string(info.fIcon ? "icon" : "cursor") + " at " + std::to_string(info.xHotspot) + ","
           + std::to_string(info.yHotspot) + " \"" + telvtest::CursorPixels(hCursor, points) + "\"";
}

// Whether OLE holds a drop target for the window: another target cannot register it then.
bool GridDnDOleHoldsTarget(CWnd& wnd)
{
    COleDropTarget probe;
    if (!probe.Register(&wnd))
        return true;
    probe.Revoke();
    return false;
}
} // namespace

// The arrow and the remove cursor (the toolkit's cursor 30290) are the window's own copies from
// its construction on, and they are gone with it.
TEST(GridWndDnD, TheWindowOwnsItsArrowAndRemoveCursor)
{
    gridtest::EnsureApp();
    PaintManagerScope pm;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(30290));
    ASSERT_NE(nullptr, hInst);
    auto hRemove = static_cast<HCURSOR>(::LoadImageA(hInst, MAKEINTRESOURCEA(30290), IMAGE_CURSOR, 0, 0,
                                                      LR_DEFAULTSIZE));
    ASSERT_NE(nullptr, hRemove);
    const std::string strRemove = GridDnDCursorLook(hRemove);
    ::DestroyCursor(hRemove);
    const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    const std::string strArrow = GridDnDCursorLook(hArrow);
    ASSERT_NE(strArrow, strRemove);

    HCURSOR hDefault = nullptr, hRemoveHeld = nullptr;
    {
        CExtGridWnd grid;
        hDefault = grid.m_hCursorDragDefault;
        hRemoveHeld = grid.m_hCursorDragRemove;
        EXPECT_EQ(strArrow, GridDnDCursorLook(hDefault));
        EXPECT_EQ(strRemove, GridDnDCursorLook(hRemoveHeld));
        EXPECT_NE(hArrow, hDefault) << "the shared system arrow is not the window's to destroy";
    }
    EXPECT_EQ("no cursor", GridDnDCursorLook(hDefault));
    EXPECT_EQ("no cursor", GridDnDCursorLook(hRemoveHeld));
    EXPECT_EQ(strArrow, GridDnDCursorLook(::LoadCursor(nullptr, IDC_ARROW))) << "the system arrow survives";
}

namespace
{
// The revocations asked of OLE while counted.
std::atomic<int> g_nGridDnDRevokes{0};
bool g_bGridDnDCountRevokes = false;
telvtest::ImportSlotPatch* g_pGridDnDRevokePatch = nullptr;
HRESULT WINAPI GridDnDCountingRevoke(HWND hWnd)
{
    if (g_bGridDnDCountRevokes)
        ++g_nGridDnDRevokes;
    return reinterpret_cast<HRESULT(WINAPI*)(HWND)>(g_pGridDnDRevokePatch->Old())(hWnd);
}
} // namespace

// The drop target is registered once while the drop bit is on and the window exists, revoked
// when the bit goes, and the direct calls on the target stay balanced however often they come:
// OLE is asked to revoke only a registration that is there.
TEST(GridWndDnD, TheDropBitRegistersAndRevokesTheTargetOnce)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    CExtGridWnd grid;
    EXPECT_TRUE(grid.m_objDropSource.m_pGrid == &grid);
    EXPECT_TRUE(grid.m_objDropTarget.m_pGrid == &grid);

    // Without a window nothing registers; the bit itself is kept.
    EXPECT_EQ(0u, grid.ModifyGridStyleDnD(kGridDnDDropCells, 0, false));
    EXPECT_EQ(kGridDnDDropCells, grid.GetGridStyleDnD());
    EXPECT_FALSE(grid.m_objDropTarget.IsRegistered());
    EXPECT_FALSE(grid.m_objDropTarget.RegisterOnce());
    EXPECT_FALSE(grid.m_objDropTarget.IsRegistered());
    EXPECT_EQ(kGridDnDDropCells, grid.ModifyGridStyleDnD(0, kGridDnDDropCells, false));

    gridtest::Host host;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0));
    ASSERT_FALSE(GridDnDOleHoldsTarget(grid));
    telvtest::ImportSlotPatch patch("ole32.dll", "RevokeDragDrop", reinterpret_cast<void*>(&GridDnDCountingRevoke));
    ASSERT_TRUE(patch.Patched());
    g_pGridDnDRevokePatch = &patch;

    enum Action
    {
        Modify,
        RegisterOnce,
        Revoke,
    };
    struct Step
    {
        const char* strWhat;
        Action action;
        DWORD dwAdd, dwRemove;
        DWORD dwWordAfter;
        bool bRegistered;
        int nRevokes; // asked of OLE
    };
    const Step steps[] = {
        {"turning the bit on with a window", Modify, kGridDnDDropCells, 0, kGridDnDDropCells, true, 0},
        {"a change keeping the drop bit", Modify, 0, 0, kGridDnDDropCells, true, 0},
        {"turning the bit on again", Modify, kGridDnDDropCells, 0, kGridDnDDropCells, true, 0},
        {"another bit with the drop bit on", Modify, 0x8, 0, kGridDnDDropCells | 0x8, true, 0},
        {"registering once more by hand", RegisterOnce, 0, 0, kGridDnDDropCells | 0x8, true, 0},
        {"turning the bit off", Modify, 0, kGridDnDDropCells, 0x8, false, 1},
        {"turning it off again", Modify, 0, kGridDnDDropCells, 0x8, false, 0},
        {"another bit with the drop bit off", Modify, 0x10, 0, 0x18, false, 0},
        {"revoking by hand when not registered", Revoke, 0, 0, 0x18, false, 0},
        {"turning the bit on after a revocation", Modify, kGridDnDDropCells, 0x8, kGridDnDDropCells | 0x10, true, 0},
        {"revoking by hand", Revoke, 0, 0, kGridDnDDropCells | 0x10, false, 1},
        {"revoking by hand twice", Revoke, 0, 0, kGridDnDDropCells | 0x10, false, 0},
        {"registering by hand", RegisterOnce, 0, 0, kGridDnDDropCells | 0x10, true, 0},
        {"removing every bit", Modify, 0, 0xFFFFFFFF, 0, false, 1},
    };
    for (const Step& s : steps)
    {
        g_nGridDnDRevokes = 0;
        g_bGridDnDCountRevokes = true;
        switch (s.action)
        {
        case Modify: {
            const DWORD dwBefore = grid.GetGridStyleDnD();
            EXPECT_EQ(dwBefore, grid.ModifyGridStyleDnD(s.dwAdd, s.dwRemove, true)) << s.strWhat;
            break;
        }
        case RegisterOnce:
            EXPECT_TRUE(grid.m_objDropTarget.RegisterOnce()) << s.strWhat;
            break;
        case Revoke:
            grid.m_objDropTarget.Revoke();
            break;
        }
        g_bGridDnDCountRevokes = false;
        EXPECT_EQ(s.nRevokes, g_nGridDnDRevokes.load()) << s.strWhat;
        EXPECT_EQ(s.dwWordAfter, grid.GetGridStyleDnD()) << s.strWhat;
        EXPECT_EQ(s.bRegistered, grid.m_objDropTarget.IsRegistered()) << s.strWhat;
        EXPECT_EQ(s.bRegistered, GridDnDOleHoldsTarget(grid)) << s.strWhat;
        EXPECT_EQ(s.bRegistered, ::GetPropA(grid.m_hWnd, "OleDropTargetInterface") != nullptr) << s.strWhat;
    }

    // Left registered: the host's end takes the window first, then the grid object goes.
    grid.ModifyGridStyleDnD(kGridDnDDropCells, 0, false);
    EXPECT_TRUE(GridDnDOleHoldsTarget(grid));
}

namespace
{
// A grid that shows its drag-and-drop state and records what its drop source and drop target
// hand on to it, answering as the test says.
class GridDnDRecordingWnd : public CExtGridWnd
{
public:
    std::vector<std::string> m_calls;
    bool m_bRecord = false;
    SCODE m_scFeedback = DRAGDROP_S_USEDEFAULTCURSORS;
    bool m_bOwnQueryAnswer = false;
    SCODE m_scQuery = S_OK;
    bool m_bBeginAnswer = false;
    DROPEFFECT m_effectAnswer = DROPEFFECT_NONE;
    DROPEFFECT m_effectDropEx = (DROPEFFECT)-1;
    LPDATAOBJECT m_pDataSeen = nullptr;
    // Seen from another thread during a real drag.
    std::atomic<int> m_nEnters{0}, m_nLeaves{0}, m_nDrops{0}, m_nBegins{0};
    bool m_bBeginAsTheFramework = false;
    // The resource handle a recorded entering finds, and the one it sets (none: sets nothing).
    HINSTANCE m_hResourceSeen = nullptr, m_hResourceToSet = nullptr;

    void SetDragDropState()
    {
        m_arrDropRanges.Add(CRect(1, 1, 2, 2));
        m_arrDragRanges.Add(CRect(0, 0, 1, 1));
        m_rcSourceBounds.SetRect(1, 2, 3, 4);
        m_nAnchorOffsetColNo = m_nAnchorOffsetRowNo = 1;
        m_nDropColNo = m_nDropRowNo = 2;
        m_nDragStartColNo = m_nDragStartRowNo = 3;
        m_nSourceAnchorColNo = m_nSourceAnchorRowNo = 4;
        m_dwDragState = GDS_DROPPED | GDS_SOURCE_EMPTIED;
    }
    // The drag state, the two range arrays' sizes and the twelve positions.
    std::string DragDropState() const
    {
        std::string str = "state " + std::to_string(DragStateGet()) + ", " + std::to_string(m_arrDropRanges.GetSize()) + "/" + std::to_string(m_arrDragRanges.GetSize());
        for (LONG n : {m_rcSourceBounds.left, m_rcSourceBounds.top, m_rcSourceBounds.right, m_rcSourceBounds.bottom,
                       m_nAnchorOffsetColNo, m_nAnchorOffsetRowNo, m_nDropColNo, m_nDropRowNo, m_nDragStartColNo,
                       m_nDragStartRowNo, m_nSourceAnchorColNo, m_nSourceAnchorRowNo})
            str += " " + std::to_string(n);
        return str;
    }

    std::string Where(CWnd* pWnd, CPoint point) const
    {
        return std::string(pWnd == this ? "grid" : "other") + " " + std::to_string(point.x) + ","
               + std::to_string(point.y);
    }
    void Seen(COleDataObject* pData) { m_pDataSeen = pData != nullptr ? pData->m_lpDataObject : nullptr; }

    bool OnDragSourceBeginDrag(CWnd* pWnd) override
    {
        ++m_nBegins;
        if (m_bBeginAsTheFramework)
            return CExtGridWnd::OnDragSourceBeginDrag(pWnd);
        m_calls.push_back(std::string("begin ") + (pWnd == this ? "grid" : "other"));
        return m_bBeginAnswer;
    }
    SCODE OnDragSourceQueryContinue(BOOL bEscapePressed, DWORD dwKeyState) override
    {
        return m_bOwnQueryAnswer ? m_scQuery : CExtGridWnd::OnDragSourceQueryContinue(bEscapePressed, dwKeyState);
    }
    SCODE OnDragSourceGiveFeedback(DROPEFFECT) override { return m_scFeedback; }
    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        if (!m_bRecord)
            return CExtGridWnd::OnDragEnter(pWnd, pData, dwKeyState, point);
        ++m_nEnters;
        Seen(pData);
        m_hResourceSeen = AfxGetResourceHandle();
        if (m_hResourceToSet != nullptr)
            AfxSetResourceHandle(m_hResourceToSet);
        m_calls.push_back("enter " + Where(pWnd, point) + " keys " + std::to_string(dwKeyState));
        return m_effectAnswer;
    }
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pData, DWORD dwKeyState, CPoint point) override
    {
        if (!m_bRecord)
            return CExtGridWnd::OnDragOver(pWnd, pData, dwKeyState, point);
        Seen(pData);
        m_calls.push_back("over " + Where(pWnd, point) + " keys " + std::to_string(dwKeyState));
        return m_effectAnswer;
    }
    bool OnDrop(CWnd* pWnd, COleDataObject* pData, DROPEFFECT dropEffect, CPoint point) override
    {
        if (!m_bRecord)
            return CExtGridWnd::OnDrop(pWnd, pData, dropEffect, point);
        ++m_nDrops;
        Seen(pData);
        m_calls.push_back("drop " + Where(pWnd, point) + " effect " + std::to_string(dropEffect));
        return true;
    }
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pData, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override
    {
        if (!m_bRecord)
            return CExtGridWnd::OnDropEx(pWnd, pData, dropDefault, dropList, point);
        Seen(pData);
        m_calls.push_back("dropex " + Where(pWnd, point) + " effect " + std::to_string(dropDefault) + " list "
                          + std::to_string(dropList));
        return m_effectDropEx;
    }
    void OnDragLeave(CWnd* pWnd) override
    {
        if (m_bRecord)
        {
            ++m_nLeaves;
            m_calls.push_back(std::string("leave ") + (pWnd == this ? "grid" : "other"));
        }
        CExtGridWnd::OnDragLeave(pWnd);
    }
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override
    {
        if (m_bRecord)
            m_calls.push_back("scroll " + Where(pWnd, point) + " keys " + std::to_string(dwKeyState));
        return CExtGridWnd::OnDragScroll(pWnd, dwKeyState, point);
    }
};

// A plain child window of the host, for a grid to subclass.
HWND GridDnDPlainChild(CWnd& host)
{
    return ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, host.m_hWnd, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}
} // namespace

// A grid whose style word 3 takes dropped cells registers its drop target when it gets its
// handle, by creation or by subclassing, and gives the registration up with the handle: made
// again, it registers again. The drag-and-drop state (its flags, ranges and positions) starts
// and ends empty.
TEST(GridWndDnD, TheHandleBringsAndTakesTheDropTarget)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    const std::string strEmptyState = "state 0, 0/0 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1";
    struct Case
    {
        const char* strWhat;
        bool bDropBit;
        bool bSubclass;
    };
    const Case cases[] = {
        {"made with the drop bit", true, false},
        {"made without it", false, false},
        {"subclassing with the drop bit", true, true},
        {"subclassing without it", false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strWhat);
        gridtest::Host host;
        ASSERT_TRUE(host.Open(400, 300));
        GridDnDRecordingWnd grid;
        if (c.bDropBit)
            grid.ModifyGridStyleDnD(kGridDnDDropCells, 0, false);
        for (int nRound = 1; nRound <= 2; ++nRound)
        {
            SCOPED_TRACE("round " + std::to_string(nRound));
            grid.SetDragDropState();
            if (c.bSubclass)
            {
                HWND hPlain = GridDnDPlainChild(host);
                ASSERT_NE(nullptr, hPlain);
                ASSERT_TRUE(grid.SubclassWindow(hPlain));
            }
            else
                ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 200, 100), 7, 0, WS_CHILD | WS_VISIBLE));
            EXPECT_EQ(strEmptyState, grid.DragDropState());
            EXPECT_EQ(c.bDropBit, grid.m_objDropTarget.IsRegistered());
            EXPECT_EQ(c.bDropBit, GridDnDOleHoldsTarget(grid));
            EXPECT_EQ(c.bDropBit, ::GetPropA(grid.m_hWnd, "OleDropTargetInterface") != nullptr);
            grid.SetDragDropState();
            const HWND hWnd = grid.m_hWnd;
            ASSERT_TRUE(grid.DestroyWindow());
            EXPECT_FALSE(::IsWindow(hWnd));
            EXPECT_EQ(nullptr, grid.m_hWnd);
            EXPECT_FALSE(grid.m_objDropTarget.IsRegistered());
            EXPECT_EQ(strEmptyState, grid.DragDropState());
        }
    }
}

// The drop source's three cursors: refusing (the toolkit's cursor 30290), moving (the system's
// four arrows) and copying (the toolkit's cursor 30764), the source's own copies from the
// window's construction on, gone with it.
TEST(GridWndDnD, TheDropSourceOwnsItsThreeCursors)
{
    gridtest::EnsureApp();
    PaintManagerScope pm;
    auto toolkitLook = [](UINT nID) {
        HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_CURSOR, MAKEINTRESOURCEA(nID));
        if (hInst == nullptr)
            return std::string("no resource");
        auto hCursor = static_cast<HCURSOR>(
            ::LoadImageA(hInst, MAKEINTRESOURCEA(nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        const std::string str = GridDnDCursorLook(hCursor);
        ::DestroyCursor(hCursor);
        return str;
    };
    const std::string strNone = toolkitLook(30290), strCopy = toolkitLook(30764);
    const HCURSOR hSizeAll = ::LoadCursor(nullptr, IDC_SIZEALL);
    const std::string strMove = GridDnDCursorLook(hSizeAll);
    ASSERT_NE(strNone, strCopy);
    ASSERT_NE(strNone, strMove);
    ASSERT_NE(strCopy, strMove);
    ASSERT_EQ(std::string::npos, strNone.find("no "));
    ASSERT_EQ(std::string::npos, strCopy.find("no "));

    HCURSOR held[3] = {};
    {
        CExtGridWnd grid;
        const CExtGridOleDropSource& src = grid.m_objDropSource;
        held[0] = src.m_hCursorNone;
        held[1] = src.m_hCursorMove;
        held[2] = src.m_hCursorCopy;
        EXPECT_EQ(strNone, GridDnDCursorLook(held[0]));
        EXPECT_EQ(strMove, GridDnDCursorLook(held[1]));
        EXPECT_EQ(strCopy, GridDnDCursorLook(held[2]));
        EXPECT_NE(hSizeAll, held[1]) << "the shared system cursor is not the source's to destroy";
        EXPECT_EQ(DROPEFFECT_NONE, src.m_dropEffectLast);
        EXPECT_EQ(0, src.m_nFlags);
    }
    for (HCURSOR h : held)
        EXPECT_EQ("no cursor", GridDnDCursorLook(h));
    EXPECT_EQ(strMove, GridDnDCursorLook(::LoadCursor(nullptr, IDC_SIZEALL))) << "the system cursor survives";
}

// The feedback during a drag from the grid: the window's answer decides; when it leaves the
// cursors to the source, the source shows its cursor for the effect and answers S_OK. Every
// effect is remembered.
TEST(GridWndDnD, FeedbackShowsTheSourcesCursorForTheEffect)
{
    gridtest::EnsureApp();
    PaintManagerScope pm;
    GridDnDRecordingWnd grid;
    CExtGridOleDropSource& src = grid.m_objDropSource;
    enum Shown
    {
        UNCHANGED,
        REFUSING,
        MOVING,
        COPYING,
    };
    struct Case
    {
        const char* strWhat;
        SCODE scWindow;
        DROPEFFECT effect;
        SCODE scResult;
        Shown shown;
    };
    const Case cases[] = {
        {"nothing to drop", DRAGDROP_S_USEDEFAULTCURSORS, DROPEFFECT_NONE, S_OK, REFUSING},
        {"a copy", DRAGDROP_S_USEDEFAULTCURSORS, DROPEFFECT_COPY, S_OK, COPYING},
        {"a move", DRAGDROP_S_USEDEFAULTCURSORS, DROPEFFECT_MOVE, S_OK, MOVING},
        {"a link: OLE's cursors", DRAGDROP_S_USEDEFAULTCURSORS, DROPEFFECT_LINK, DRAGDROP_S_USEDEFAULTCURSORS,
         UNCHANGED},
        {"copy or move: OLE's cursors", DRAGDROP_S_USEDEFAULTCURSORS, DROPEFFECT_COPY | DROPEFFECT_MOVE,
         DRAGDROP_S_USEDEFAULTCURSORS, UNCHANGED},
        {"the window sets its own for a move", S_OK, DROPEFFECT_MOVE, S_OK, UNCHANGED},
        {"the window sets its own for nothing", S_OK, DROPEFFECT_NONE, S_OK, UNCHANGED},
        {"the window answers an error", E_FAIL, DROPEFFECT_COPY, E_FAIL, UNCHANGED},
    };
    const HCURSOR hBefore = ::LoadCursor(nullptr, IDC_IBEAM);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strWhat);
        grid.m_scFeedback = c.scWindow;
        src.m_dropEffectLast = 0x7777;
        ::SetCursor(hBefore);
        EXPECT_EQ(c.scResult, src.GiveFeedback(c.effect));
        EXPECT_EQ(c.effect, src.m_dropEffectLast);
        const HCURSOR shown[] = {hBefore, src.m_hCursorNone, src.m_hCursorMove, src.m_hCursorCopy};
        EXPECT_EQ(shown[c.shown], ::GetCursor());
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

// Escape marks the drag as cancelled only when the answer cancels it; the answer is the
// window's (by default the framework's: drop on the dragging button's release, cancel on
// Escape or the other button).
TEST(GridWndDnD, EscapeAnsweredWithACancelMarksTheDragCancelled)
{
    gridtest::EnsureApp();
    PaintManagerScope pm;
    struct Case
    {
        const char* strWhat;
        bool bOwnAnswer;
        SCODE scOwn;
        BOOL bEscape;
        DWORD dwKeys;
        SCODE scResult;
        bool bCancelled;
    };
    const Case cases[] = {
        {"Escape", false, 0, TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL, true},
        {"still held", false, 0, FALSE, MK_LBUTTON, S_OK, false},
        {"released", false, 0, FALSE, 0, DRAGDROP_S_DROP, false},
        {"the other button: a cancel without Escape", false, 0, FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL,
         false},
        {"Escape the window goes on with", true, S_OK, TRUE, MK_LBUTTON, S_OK, false},
        {"Escape the window drops on", true, DRAGDROP_S_DROP, TRUE, MK_LBUTTON, DRAGDROP_S_DROP, false},
        {"a cancel by the window without Escape", true, DRAGDROP_S_CANCEL, FALSE, MK_LBUTTON, DRAGDROP_S_CANCEL,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strWhat);
        GridDnDRecordingWnd grid;
        CExtGridOleDropSource& src = grid.m_objDropSource;
        // As a drag with the left button has them.
        src.m_dwButtonDrop = MK_LBUTTON;
        src.m_dwButtonCancel = MK_RBUTTON;
        grid.m_bOwnQueryAnswer = c.bOwnAnswer;
        grid.m_scQuery = c.scOwn;
        EXPECT_EQ(c.scResult, src.QueryContinueDrag(c.bEscape, c.dwKeys));
        EXPECT_EQ(c.bCancelled ? 1 : 0, src.m_nFlags & CExtGridOleDropSource::GODS_CANCELLED);
    }
}

// What OLE tells the registered drop target reaches the grid window unchanged (the window, the
// data object, the keys and the point in client coordinates), and the window's answers come
// back, limited by the effects the source allows. The source's start of a drag goes to the
// window as well.
TEST(GridWndDnD, TheTargetHandsOleCallsToTheWindow)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    gridtest::Host host;
    GridDnDRecordingWnd grid;
    grid.ModifyGridStyleDnD(kGridDnDDropCells, 0, false);
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0));
    ASSERT_TRUE(grid.m_objDropTarget.IsRegistered());
    grid.m_bRecord = true;

    COleDataSource data;
    LPDATAOBJECT pData = data.GetInterface();
    IDropTarget* pTarget = grid.m_objDropTarget.GetInterface();
    ASSERT_NE(nullptr, pTarget);
    POINT ptOrigin = {0, 0};
    grid.ClientToScreen(&ptOrigin);
    auto at = [&](LONG x, LONG y) { return POINTL{ptOrigin.x + x, ptOrigin.y + y}; };

    struct Step
    {
        const char* strWhat;
        DROPEFFECT effectAnswer;
        DWORD dwAllowed;
        DROPEFFECT effectResult;
        std::vector<std::string> calls;
    };
    auto run = [&](const Step& s, const std::function<HRESULT(DWORD*)>& call) {
        SCOPED_TRACE(s.strWhat);
        grid.m_calls.clear();
        grid.m_pDataSeen = nullptr;
        grid.m_effectAnswer = s.effectAnswer;
        DWORD dwEffect = s.dwAllowed;
        EXPECT_EQ(S_OK, call(&dwEffect));
        EXPECT_EQ(s.effectResult, dwEffect);
        EXPECT_EQ(s.calls, grid.m_calls);
    };
    const DWORD dwBoth = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    run({"entering", DROPEFFECT_COPY, dwBoth, DROPEFFECT_COPY, {"enter grid 10,20 keys 9"}},
        [&](DWORD* p) { return pTarget->DragEnter(pData, MK_CONTROL | MK_LBUTTON, at(10, 20), p); });
    EXPECT_EQ(pData, grid.m_pDataSeen);
    run({"moving over", DROPEFFECT_MOVE, dwBoth, DROPEFFECT_MOVE,
         {"scroll grid 30,40 keys 1", "over grid 30,40 keys 1"}},
        [&](DWORD* p) { return pTarget->DragOver(MK_LBUTTON, at(30, 40), p); });
    EXPECT_EQ(pData, grid.m_pDataSeen);
    run({"moving over, a move the source does not allow", DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_NONE,
         {"scroll grid 31,40 keys 1", "over grid 31,40 keys 1"}},
        [&](DWORD* p) { return pTarget->DragOver(MK_LBUTTON, at(31, 40), p); });
    run({"dropping", DROPEFFECT_MOVE, dwBoth, DROPEFFECT_MOVE,
         {"over grid 50,60 keys 0", "dropex grid 50,60 effect 2 list 3", "drop grid 50,60 effect 2"}},
        [&](DWORD* p) { return pTarget->Drop(pData, 0, at(50, 60), p); });
    EXPECT_EQ(pData, grid.m_pDataSeen);
    run({"entering again", DROPEFFECT_NONE, dwBoth, DROPEFFECT_NONE, {"enter grid 5,5 keys 1"}},
        [&](DWORD* p) { return pTarget->DragEnter(pData, MK_LBUTTON, at(5, 5), p); });
    run({"leaving", DROPEFFECT_NONE, 0, DROPEFFECT_NONE, {"leave grid"}},
        [&](DWORD*) { return pTarget->DragLeave(); });

    // The target enters the program's own state for the window: the window finds the resource
    // handle the program had, and what it sets stays set once the call is back.
    const HINSTANCE hKernel = ::GetModuleHandleA("kernel32.dll"), hUser = ::GetModuleHandleA("user32.dll");
    AfxSetResourceHandle(hKernel);
    grid.m_hResourceToSet = hUser;
    run({"entering with a resource handle set", DROPEFFECT_COPY, dwBoth, DROPEFFECT_COPY, {"enter grid 6,6 keys 1"}},
        [&](DWORD* p) { return pTarget->DragEnter(pData, MK_LBUTTON, at(6, 6), p); });
    const HINSTANCE hAfter = AfxGetResourceHandle();
    AfxSetResourceHandle(nullptr);
    grid.m_hResourceToSet = nullptr;
    EXPECT_EQ(hKernel, grid.m_hResourceSeen);
    EXPECT_EQ(hUser, hAfter);
    run({"leaving again", DROPEFFECT_NONE, 0, DROPEFFECT_NONE, {"leave grid"}},
        [&](DWORD*) { return pTarget->DragLeave(); });

    grid.m_calls.clear();
    grid.m_bBeginAnswer = false;
    EXPECT_FALSE(grid.m_objDropSource.OnBeginDrag(&grid));
    grid.m_bBeginAnswer = true;
    EXPECT_TRUE(grid.m_objDropSource.OnBeginDrag(&host));
    EXPECT_EQ((std::vector<std::string>{"begin grid", "begin other"}), grid.m_calls);
}

// Leaving the grid with a drag takes the drop outline's state away (the drop ranges and the ten
// drop positions); the drag started here keeps its start and its state.
TEST(GridWndDnD, LeavingEmptiesTheDropSideOnly)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    gridtest::Host host;
    GridDnDRecordingWnd grid;
    ASSERT_TRUE(host.OpenWith(grid, 300, 200, 0));
    grid.SetDragDropState();
    grid.m_objDropTarget.OnDragLeave(&grid);
    EXPECT_EQ("state 6, 0/1 -1 -1 -1 -1 -1 -1 -1 -1 3 3 -1 -1", grid.DragDropState());
    // A grid that takes no dropped cells refuses at the door.
    COleDataSource data;
    COleDataObject obj;
    obj.Attach(data.GetInterface(), FALSE);
    EXPECT_EQ(DROPEFFECT_NONE, grid.m_objDropTarget.OnDragEnter(&grid, &obj, 0, CPoint(10, 10)));
    EXPECT_EQ(DROPEFFECT_NONE, grid.m_objDropTarget.OnDragScroll(&grid, 0, CPoint(10, 10)));
    EXPECT_EQ((DROPEFFECT)-1, grid.m_objDropTarget.OnDropEx(&grid, &obj, DROPEFFECT_MOVE, 3, CPoint(10, 10)));
}

namespace
{
HCURSOR GridDnDShownCursor()
{
    CURSORINFO info = {};
    info.cbSize = sizeof(info);
    return ::GetCursorInfo(&info) ? info.hCursor : nullptr;
}

bool GridDnDWaitFor(const std::function<bool()>& done)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::Sleep(2);
    }
    return true;
}

bool GridDnDInput(DWORD dwMouse, WORD vk = 0, bool bKeyUp = false)
{
    INPUT in = {};
    if (vk != 0)
    {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = bKeyUp ? KEYEVENTF_KEYUP : 0;
    }
    else
    {
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwMouse;
    }
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}
} // namespace

// A real drag with the grid's drop source, the left button held: moved out of its start
// rectangle it begins, over another grid whose target proposes a move the source shows its move
// cursor, over one that proposes nothing its refusing cursor; Escape ends it with nothing
// dropped and the drag marked as cancelled.
TEST(GridWndDnD, ARealDragShowsTheSourcesCursorsAndEscapeCancelsIt)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open(560, 240));
    GridDnDRecordingWnd source, mover, refuser;
    source.m_bBeginAsTheFramework = true;
    for (GridDnDRecordingWnd* p : {&mover, &refuser})
    {
        p->ModifyGridStyleDnD(kGridDnDDropCells, 0, false);
        p->m_bRecord = true;
    }
    mover.m_effectAnswer = DROPEFFECT_MOVE;
    refuser.m_effectAnswer = DROPEFFECT_NONE;
    ASSERT_TRUE(source.Create(&host, CRect(0, 0, 150, 200), 7, 0, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(mover.Create(&host, CRect(200, 0, 350, 200), 8, 0, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(refuser.Create(&host, CRect(400, 0, 550, 200), 9, 0, WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(mover.m_objDropTarget.IsRegistered());
    ASSERT_TRUE(gridtest::Activate(host));
    host.SetFocus();
    CExtGridOleDropSource& src = source.m_objDropSource;

    // The press on the host between the grids, taken by this thread before the drag starts.
    POINT ptPress = {175, 100}, ptOnMover = {275, 100}, ptOnRefuser = {475, 100};
    for (POINT* p : {&ptPress, &ptOnMover, &ptOnRefuser})
        host.ClientToScreen(p);
    telvtest::mousemover::TakeInDisplayEvents();
    ASSERT_TRUE(telvtest::MoveMouse(ptPress));
    ASSERT_TRUE(GridDnDInput(MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(gridtest::Wait([] { return ::GetKeyState(VK_LBUTTON) < 0; }));

    COleDataSource data;
    data.CacheGlobalData(CF_TEXT, FwGlobalFromBytes("Zelle", 6));
    const CRect rcStart(ptPress.x - 3, ptPress.y - 3, ptPress.x + 4, ptPress.y + 4);
    std::atomic<int> nStep{0};
    HCURSOR hOverMover = nullptr, hOverRefuser = nullptr;
    std::atomic<bool> bScript{false};
    std::thread worker([&] {
        const std::function<bool()> steps[] = {
            [&] { return GridDnDWaitFor([&] { return source.m_nBegins > 0; }); },
            [&] { return telvtest::MoveMouse(ptOnMover); },
            [&] { return GridDnDWaitFor([&] { return mover.m_nEnters > 0; }); },
            [&] {
                GridDnDWaitFor([&] { return GridDnDShownCursor() == src.m_hCursorMove; });
                hOverMover = GridDnDShownCursor();
                return telvtest::MoveMouse(ptOnRefuser);
            },
            [&] { return GridDnDWaitFor([&] { return refuser.m_nEnters > 0 && mover.m_nLeaves > 0; }); },
            [&] {
                GridDnDWaitFor([&] { return GridDnDShownCursor() == src.m_hCursorNone; });
                hOverRefuser = GridDnDShownCursor();
                return GridDnDInput(0, VK_ESCAPE) && GridDnDInput(0, VK_ESCAPE, true);
            },
        };
        bool bOk = true;
        for (const auto& step : steps)
        {
            if (!step())
            {
                bOk = false;
                break;
            }
            ++nStep;
        }
        if (!bOk)
            GridDnDInput(0, VK_ESCAPE) && GridDnDInput(0, VK_ESCAPE, true);
        bScript = bOk;
    });
    const DROPEFFECT effect = data.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, &rcStart, &src);
    worker.join();
    GridDnDInput(MOUSEEVENTF_LEFTUP);
    gridtest::Wait([] { return ::GetKeyState(VK_LBUTTON) >= 0; });
    ASSERT_TRUE(bScript.load()) << "step " << nStep;
    EXPECT_EQ(DROPEFFECT_NONE, effect);
    EXPECT_EQ(src.m_hCursorMove, hOverMover);
    EXPECT_EQ(src.m_hCursorNone, hOverRefuser);
    EXPECT_EQ(CExtGridOleDropSource::GODS_CANCELLED, src.m_nFlags & CExtGridOleDropSource::GODS_CANCELLED);
    EXPECT_EQ(0, mover.m_nDrops.load());
    EXPECT_EQ(0, refuser.m_nDrops.load());
    EXPECT_EQ(1, refuser.m_nLeaves.load()) << "the cancel leaves the target it was over";
}
