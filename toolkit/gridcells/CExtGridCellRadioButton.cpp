/*
 * Keeps its text as the string cell it derives from does, but hands out its checked state as its
 * variant value.
 */
#include "CExtGridCellRadioButton.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellRadioButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellRadioButton::CExtGridCellRadioButton(CExtGridDataProvider* pDataProvider)
    : CExtGridCellString(pDataProvider)
{
    ModifyStyle(0x20000, 0x10000);
    ModifyStyle(0x80000000, 0);
}

CExtGridCellRadioButton::~CExtGridCellRadioButton() = default;

CExtGridCell* CExtGridCellRadioButton::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellRadioButton::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    // The number comes from the style bit alone, so an empty cell also gives 0 or 1.
    pVariant->vt = VT_UI4;
    pVariant->ulVal = (GetStyle() & 0x80000) != 0 ? 1 : 0;
}
