// CExtGridCellUpDownRectPart: one side of a rectangle (1 left, 2 top, 3 right, 4 bottom), shown
// with an icon of a square whose edited side an arrow points at.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellUpDown.h"

class CExtGridCellUpDownRectPart : public CExtGridCellUpDown
{
    DECLARE_SERIAL(CExtGridCellUpDownRectPart)
public:
    explicit CExtGridCellUpDownRectPart(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellUpDownRectPart() override;

    // After the number cell's data: the part as one byte.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The side's icon; null for part 0 and any other value.
    CExtCmdIcon* IconGet() const override;

    INT PartGet() const { return m_nPart; }
    void PartSet(INT nPart) { m_nPart = nPart; }

protected:
    INT m_nPart;
};
