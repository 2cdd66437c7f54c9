// CExtGridCellUpDownColorPart: one channel (1 red, 2 green, 3 blue) of a colour, 0 to 255, with
// a swatch of the channel's colour as its icon and a drop-down list of nine preset levels.
// Typed values outside 0..255 are refused; steps stop at the range's ends.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

#include <vector>

class CExtGridCellUpDownColorPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownColorPart)
public:
    explicit CExtGridCellUpDownColorPart(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDownColorPart() override;

    // After the number cell's data: icon width and height, then the part as one byte.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The swatch in the icon's place (the cell has no icon of its own).
    void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                   LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    CSize IconSizeGet() const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                LPDRAWITEMSTRUCT pDIS) override;
    bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                   LPMEASUREITEMSTRUCT pMIS) override;

    virtual void ListValuesGet(std::vector<INT>& arrValues) const;

    // 0 none, 1 red, 2 green, 3 blue.
    INT PartGet() const { return m_nPart; }
    void PartSet(INT nPart) { m_nPart = nPart; }
    // The colour of a level in this cell's channel (black without a channel).
    COLORREF ChannelColor(INT nLevel) const;

protected:
    LONG ValueAsLong() const;

    INT m_nPart;
    INT m_nIconWidth;
    INT m_nIconHeight;
};
