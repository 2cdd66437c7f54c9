// CExtGridCellInplaceSlider: a slider or small scroll bar drawn in the cell's content area and
// driven by the cell itself (no editor window). The position is an unsigned 32-bit value
// (VT_UI4) from 0 to the maximum position; the cell's text is its label. Arrow extents of 0 give
// the slider look, others a scroll bar with arrow buttons. Vertical with extended style 0x100.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellVariant.h"

class CExtGridCellInplaceSlider : public CExtGridCellVariant
{
    DECLARE_SERIAL(CExtGridCellInplaceSlider)
public:
    // The parts of the control: 0 the content beside the bar, 1 the bar, 2 the track, 3 and 4
    // the page areas before and after the thumb, 5 and 6 the arrows, 7 the thumb.
    enum
    {
        PART_COUNT = 8
    };

    explicit CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellInplaceSlider() override;

    virtual ULONG TotalGet() const { return m_nTotal; }
    // The previous total; the position is lowered to the new total when above it.
    virtual ULONG TotalSet(ULONG nTotal);
    virtual ULONG PositionGet() const;
    virtual ULONG PositionSet(ULONG nPos);
    // Stores the position; with a window, tells it of the user's change. The previous position.
    virtual ULONG PositionSetNotify(ULONG nPos, CExtGridBaseWnd* pWnd = nullptr, LONG nColNo = 0, LONG nRowNo = 0,
                                    INT nColType = 0, INT nRowType = 0);
    virtual ULONG PageGet() const { return m_nPage; }
    virtual ULONG PageSet(ULONG nPage);
    virtual INT ArrowExtentHGet() const { return m_nArrowExtentH; }
    virtual INT ArrowExtentHSet(INT n);
    virtual INT ArrowExtentVGet() const { return m_nArrowExtentV; }
    virtual INT ArrowExtentVSet(INT n);
    virtual INT BarExtentHGet() const { return m_nBarExtentH; }
    virtual INT BarExtentHSet(INT n);
    virtual INT BarExtentVGet() const { return m_nBarExtentV; }
    virtual INT BarExtentVSet(INT n);
    virtual void SliderLayoutCalc(const RECT& rcContent, RECT (&parts)[PART_COUNT]) const;
    // One part of the control (1 to 7) in the grid window's look; a control whose page covers
    // its total is drawn disabled.
    virtual void SliderPartPaint(CDC& dc, INT nPart, const RECT& rcPart, bool bEnabled, bool bHighlighted,
                                 bool bPressed, CExtGridBaseWnd& wnd) const;
    // 0 when the page covers the total; the total with the slider look; else total - page.
    ULONG ScrollMaxGet() const;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The variant cell's part, the label, then the six numbers.
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    // The label; the position is not touched.
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;
    CRect QueryContentMargins(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
    // The control, unless the value is suppressed or the cell is empty.
    void PaintContentArea(const RECT& rcContent, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                          DWORD dwHelperPaintFlags) const override;
    // A left press on an arrow, a page area or the thumb tracks the mouse until it is released.
    bool OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton, INT nClickKind,
                 UINT nKeyFlags) override;
    // The cell being tracked (one at a time in the process), null when none.
    static const CExtGridCellInplaceSlider* TrackedCellGet() { return s_pTracked; }
    // Alt with PageUp, PageDown, End, Home and the arrow keys moves the position.
    bool OnSysKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags) override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    // Applied, a decimal number becomes the position, limited to the total.
    void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, LPCSTR lpszText, bool bApply) override;
    void TextGetForEdit(CString& strText) const override;

protected:
    INT ArrowExtentGet() const { return IsExtStyle100Set() ? m_nArrowExtentV : m_nArrowExtentH; }
    // The content rectangle of the cell as Paint lays it out, on the window's client DC.
    bool ContentRectGet(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, RECT& rcContent) const;
    // The mouse loop of a press on part nHot; the step is 0 on the thumb.
    void TrackLoop(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, INT nHot, LONGLONG nStep);

    // The tracking state shared by all in-place slider cells: the part under the press, the
    // part drawn pressed (-1 when none) and the cell being tracked.
    static INT s_nHotPart;
    static INT s_nPressedPart;
    static const CExtGridCellInplaceSlider* s_pTracked;

    ULONG m_nTotal = 0;
    ULONG m_nPage = 0;
    INT m_nArrowExtentH = 0;
    INT m_nArrowExtentV = 0;
    INT m_nBarExtentH = 0;
    INT m_nBarExtentV = 0;
    CString m_strLabel;
};
