/*
 * Turns a plain left click on a combo-box cell into a press of its drop-down button. OnClick gives
 * the click to the base class first; if the grid window survives that, it repeats the same hit,
 * marked as a button hit of type 1, through the grid's CellButtonTrack.
 */
#include "CExtGridCellDropListComboBox.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDropListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellDropListComboBox::CExtGridCellDropListComboBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellComboBox(pDataProvider)
{
    // No in-place editor.
    ModifyStyle(0x80000000, 0);
}

CExtGridCellDropListComboBox::~CExtGridCellDropListComboBox() = default;

CExtGridCell* CExtGridCellDropListComboBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

bool CExtGridCellDropListComboBox::OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton,
                                           INT nClickKind, UINT nKeyFlags)
{
    if (IsValueSuppressed())
        return false;
    HWND hWndGrid = wnd.GetSafeHwnd();
    const bool bBase = CExtGridCellComboBox::OnClick(wnd, htInfo, nButton, nClickKind, nKeyFlags);
    // The base handler may destroy the grid, so the handle saved beforehand is tested and wnd is
    // left alone once its window is gone.
    if (!::IsWindow(hWndGrid))
        return true;
    // The mask includes the 0x10000 bit set below, so a hit that already carries it keeps the base
    // result.
    if ((GetStyle() & 0x20000000) == 0 && nButton == 1 && (nClickKind == 1 || nClickKind == 2)
        && (htInfo.m_dwAreaFlags & 0x14000) == 0 && (nKeyFlags & (MK_SHIFT | MK_CONTROL)) == 0)
    {
        CExtGridWnd* pGrid = GridWndOf(wnd);
        if (pGrid != nullptr)
        {
            CExtGridHitTestRecord ht = htInfo;
            ht.m_dwAreaFlags |= 0x10000;
            ht.m_nButtonType = 1;
            return pGrid->CellButtonTrack(this, ht);
        }
    }
    return bBase;
}
