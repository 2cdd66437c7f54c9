// A real drag of cells inside one grid through the message loop: pressed on the selected cells,
// moved one column on and released, so that the source and target ranges overlap. The block
// the drag writes travels byte for byte as the own format's drag form describes it, the source
// is emptied once (by the drop), and the cells land one column on.
#include "GridDragByMouse.h"

#include <PaintManagerScope.h>

#include <framework/ole.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{
// Keeps the bytes of what is dropped on it, before the drop is handled.
class DragInGridWnd : public gridclip::Wnd
{
public:
    std::string m_strDropped;
    int m_nDrops = 0;
    bool OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override
    {
        ++m_nDrops;
        if (HGLOBAL h = pDataObject->GetGlobalData((CLIPFORMAT)GetClipboardFormat()))
        {
            m_strDropped = gridclip::BlockBytes(h);
            ::GlobalFree(h);
        }
        return gridclip::Wnd::OnDrop(pWnd, pDataObject, dropEffect, point);
    }
};

std::string DragInGridLe32(std::initializer_list<LONG> values)
{
    std::string s;
    for (LONG v : values)
        for (int i = 0; i < 4; ++i)
            s += (char)(((DWORD)v >> (8 * i)) & 0xFF);
    return s;
}

// Cells as the own format holds them: position, class record (new the first time, then its
// index, as the archive writes them) and the cell's data.
std::string DragInGridCells(const std::vector<gridclip::Cell>& cells)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (const gridclip::Cell& c : cells)
        {
            ar << c.nColNo << c.nRowNo;
            CExtGridCellString cell;
            cell.TextSet(c.strText);
            ar.WriteClass(RUNTIME_CLASS(CExtGridCellString));
            cell.Serialize(ar);
        }
        ar.Close();
    }
    const ULONGLONG n = file.GetLength();
    BYTE* p = file.Detach();
    std::string s(reinterpret_cast<const char*>(p), (size_t)n);
    free(p);
    return s;
}

std::string DragInGridDump(CExtGridWnd& wnd)
{
    std::string s;
    for (LONG c = 0; c < 4; ++c)
    {
        CExtGridCell* p = wnd.GetCell(c, 0);
        CString str;
        if (p != nullptr)
            p->TextGet(str);
        s += p == nullptr ? std::string(".") : str.IsEmpty() ? std::string("_") : std::string((LPCSTR)str);
        s += c < 3 ? " " : "";
    }
    return s;
}
} // namespace

// A B C . with A B selected: B is pressed and dragged onto C. The move's offset is one column:
// the source (0, 0)-(1, 0) and the target (1, 0)-(2, 0) share B's cell. Afterwards the row reads
// "_ A B .": A's place emptied, A and B one column on, C overwritten; had the source emptied its
// cells a second time after the drag, A would be gone too. The travelling block: 0, 0, 0, the
// pressed cell (1, 0), bounds 0, 1, 0, 0, the range record, then the two cells (B, then A: the
// collected map's order near the origin).
TEST(GridWndDragInGrid, ARealOverlappingMoveInsideOneGrid)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open(400, 240));
    DragInGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 380, 200), 7, CExtGridBaseWnd::GBS_SELECTION_CELLS,
                            WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(grid.ColumnInsert(0, 4, false) && grid.RowInsert(0, 3, false));
    grid.ModifyGridStyleDnD(CExtGridWnd::GGSD_DRAG_CELLS | CExtGridWnd::GGSD_DROP_CELLS, 0, false);
    ASSERT_TRUE(grid.m_objDropTarget.IsRegistered());
    const char* const texts[] = {"A", "B", "C"};
    for (LONG c = 0; c < 3; ++c)
        grid.GetCell(c, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet(texts[c]);
    grid.SelectionAreaAdd(CRect(0, 0, 1, 0), true, false, false);
    grid.UpdateWindow();
    ASSERT_TRUE(gridtest::Activate(host));

    const gridclip::MouseDrag drag = gridclip::DragCellByMouse(grid, 1, 0, grid, 2, 0);
    ASSERT_TRUE(drag.bScript) << "step " << drag.nSteps;
    ASSERT_TRUE(drag.bDone);
    EXPECT_EQ(1, grid.m_nDrops);
    EXPECT_EQ("_ A B .", DragInGridDump(grid));
    EXPECT_TRUE(grid.IsCellSelected(1, 0) && grid.IsCellSelected(2, 0) && !grid.IsCellSelected(0, 0));
    EXPECT_EQ(0u, grid.m_objDropSource.m_nFlags & CExtGridOleDropSource::GODS_CANCELLED);

    const std::string strExpected = DragInGridLe32({0, 0, 0, 1, 0, 0, 1, 0, 0}) + DragInGridLe32({0, 0, 0, 1, 0, 1, 0, 0})
                                    + DragInGridLe32({2}) + DragInGridCells({{1, 0, "B"}, {0, 0, "A"}});
    // The block's memory grows in steps: what was written is its start.
    ASSERT_GE(grid.m_strDropped.size(), strExpected.size());
    EXPECT_EQ(strExpected, grid.m_strDropped.substr(0, strExpected.size()));
}
