/*
 * Sets up a number cell through style bits alone: the constructor adds them, Clone copies the
 * cell, and everything else is inherited from CExtGridCellNumber.
 */
#include "CExtGridCellUpDown.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellUpDown, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellUpDown::CExtGridCellUpDown(CExtGridDataProvider* pDataProvider) : CExtGridCellNumber(pDataProvider)
{
    // Spin buttons, text on the right.
    ModifyStyle(0x400000 | 0x2, 0);
}

CExtGridCellUpDown::~CExtGridCellUpDown() = default;

CExtGridCell* CExtGridCellUpDown::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
