// The grid window's drag-and-drop equipment: the two cursors of an outer-cell drag it owns, and
// its OLE drop target, registered while style word 3 asks for dropped cells and the window
// exists. Whether the window is registered is asked of OLE itself: a second target can register
// the window only while no other is registered for it.
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <CursorPixels.h>
#include <ExtResourceManager.h>
#include <PaintManagerScope.h>

#include <framework/app.h>
#include <framework/ole.h>

#include <gtest/gtest.h>

#include <string>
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

// The drop target is registered once while the drop bit is on and the window exists, revoked
// when the bit goes, and the direct calls on the target stay balanced however often they come.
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
    };
    const Step steps[] = {
        {"turning the bit on with a window", Modify, kGridDnDDropCells, 0, kGridDnDDropCells, true},
        {"a change keeping the drop bit", Modify, 0, 0, kGridDnDDropCells, true},
        {"turning the bit on again", Modify, kGridDnDDropCells, 0, kGridDnDDropCells, true},
        {"another bit with the drop bit on", Modify, 0x8, 0, kGridDnDDropCells | 0x8, true},
        {"registering once more by hand", RegisterOnce, 0, 0, kGridDnDDropCells | 0x8, true},
        {"turning the bit off", Modify, 0, kGridDnDDropCells, 0x8, false},
        {"turning it off again", Modify, 0, kGridDnDDropCells, 0x8, false},
        {"another bit with the drop bit off", Modify, 0x10, 0, 0x18, false},
        {"revoking by hand when not registered", Revoke, 0, 0, 0x18, false},
        {"turning the bit on after a revocation", Modify, kGridDnDDropCells, 0x8, kGridDnDDropCells | 0x10, true},
        {"revoking by hand", Revoke, 0, 0, kGridDnDDropCells | 0x10, false},
        {"revoking by hand twice", Revoke, 0, 0, kGridDnDDropCells | 0x10, false},
        {"registering by hand", RegisterOnce, 0, 0, kGridDnDDropCells | 0x10, true},
        {"removing every bit", Modify, 0, 0xFFFFFFFF, 0, false},
    };
    for (const Step& s : steps)
    {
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
        EXPECT_EQ(s.dwWordAfter, grid.GetGridStyleDnD()) << s.strWhat;
        EXPECT_EQ(s.bRegistered, grid.m_objDropTarget.IsRegistered()) << s.strWhat;
        EXPECT_EQ(s.bRegistered, GridDnDOleHoldsTarget(grid)) << s.strWhat;
        EXPECT_EQ(s.bRegistered, ::GetPropA(grid.m_hWnd, "OleDropTargetInterface") != nullptr) << s.strWhat;
    }

    // Left registered: the host's end takes the window first, then the grid object goes.
    grid.ModifyGridStyleDnD(kGridDnDDropCells, 0, false);
    EXPECT_TRUE(GridDnDOleHoldsTarget(grid));
}
