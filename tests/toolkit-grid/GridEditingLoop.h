// What the tests of the grid's editing loop share: the fixture of a host and its grid, the grid
// they edit in (two columns of 200 pixels and two rows of 24, its cell (1, 1) holding a text),
// the editing of a cell driven by a worker's script, and real pointer moves that keep the loop
// busy with input.
#pragma once

#include "GridTestWindows.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>

#include <functional>
#include <vector>

namespace gridtest
{
// The paint manager, a host and the grid in it; the grid goes before the host.
template <class THost, class TGrid>
struct EditingLoopFixture
{
    PaintManagerScope pm;
    THost host;
    TGrid grid;

    ~EditingLoopFixture()
    {
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
    }
};

// Opens the host with the grid and brings it to the front; with a cell class, the cell (1, 1)
// is of that class and holds the text.
inline bool OpenEditingGrid(Host& host, CExtGridWnd& grid, CRuntimeClass* pCellClass = nullptr,
                            LPCSTR lpszText = nullptr)
{
    if (!host.OpenWith(grid, 500, 200, 0x0A | 0x1000))
        return false;
    grid.DefaultColumnWidthSet(200, false);
    grid.DefaultRowHeightSet(24, false);
    if (!grid.ColumnInsert(-1, 2, false) || !grid.RowInsert(-1, 2, false))
        return false;
    if (pCellClass != nullptr)
    {
        CExtGridCell* pCell = grid.GetCell(1, 1, 0, 0, pCellClass);
        if (pCell == nullptr)
            return false;
        pCell->TextSet(lpszText);
    }
    grid.RecalcScrollLayout();
    return Activate(host);
}

inline CString EditingGridText(CExtGridWnd& grid, LONG nColNo = 1, LONG nRowNo = 1)
{
    CString s;
    if (CExtGridCell* p = grid.GetCell(nColNo, nRowNo))
        p->TextGet(s);
    return s;
}

// Focuses the cell and edits it as the grid starts an edit, with the start text; the script
// runs on a worker with the editor's window. False when no editor ran or a step waited in vain.
inline bool EditWithScript(CExtGridWnd& grid, LONG nColNo, LONG nRowNo, LPCSTR lpszStart,
                           const std::function<void(telvtest::EditingScript&, HWND)>& script)
{
    CExtGridBaseWnd& base = grid;
    grid.FocusSet(POINT{nColNo, nRowNo}, false, false);
    telvtest::EditingScript run(grid.m_hWnd, [&base] { return base.m_hWndInplaceEditor; });
    return run.Edit([&] { return base.EditCell(nColNo, nRowNo, 0, 0, true, lpszStart); },
                    [&](HWND hEditor) { script(run, hEditor); });
}

// Real pointer moves back and forth over the window, sent in one go and not waited for.
inline void PointerMovesOver(HWND hWnd, int nMoves)
{
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    const int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    std::vector<INPUT> in(nMoves);
    for (int i = 0; i < nMoves; ++i)
    {
        const int x = rc.left + 4 + (i % 2 == 0 ? 0 : (rc.right - rc.left) / 2);
        const int y = (rc.top + rc.bottom) / 2;
        in[i].type = INPUT_MOUSE;
        in[i].mi.dx = (x * 65535 + cxScreen / 2) / (cxScreen - 1);
        in[i].mi.dy = (y * 65535 + cyScreen / 2) / (cyScreen - 1);
        in[i].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT));
}
} // namespace gridtest
