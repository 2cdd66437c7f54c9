// CExtGridCellEx: the base of nearly every value cell: the base cell with a tip text, state
// colours, font attributes and a merged span (the layer templates), plus the longest text its
// in-place editor takes and a mouse cursor of its own.
#pragma once

#include <framework/framework.h>
#include "CExtGridCell.h"
#include "ExtGridCellLayers.h"

class CExtGridCellEx : public CExtGCJ<CExtGCF<CExtGCC<CExtGCCT<CExtGridCell>>>>
{
    DECLARE_SERIAL(CExtGridCellEx)
public:
    typedef CExtGCJ<CExtGCF<CExtGCC<CExtGCCT<CExtGridCell>>>> CExtGridCellExBase;

    explicit CExtGridCellEx(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellEx() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Shows the cell's cursor unless the value is suppressed.
    bool OnSetCursor(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo) override;
    // The editor the base makes, limited to the text limit when there is one.
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;

    // -1: no limit.
    LONG TextLimitGet() const { return m_nTextLimit; }
    LONG TextLimitSet(LONG nTextLimit);
    // The cell owns the cursor it is given (null removes it); the previous one is destroyed.
    HCURSOR CursorGet() const { return m_hCursor; }
    void CursorSet(HCURSOR hCursor);
    // The cursor of a resource id: the program's own cursor resource, else the system cursor
    // of that id; -1 removes the cursor. False, with the cursor unchanged, when neither loads.
    bool CursorSetFromResource(UINT nResourceId);

protected:
    // Stores the cursor: flags, hot spot and the bitmaps of its icon information.
    void SerializeCursor(CArchive& ar);

    LONG m_nTextLimit;
    HCURSOR m_hCursor;
};
