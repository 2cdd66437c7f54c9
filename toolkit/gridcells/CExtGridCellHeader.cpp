/*
 * Makes cells that pass 0x8 to ModifyStyle when constructed and name CExtGridCellStringDM, beneath
 * the template layers, as their runtime base class.
 */
#include "CExtGridCellHeader.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHeader, CExtGridCellStringDM, VERSIONABLE_SCHEMA | 1)

CExtGridCellHeader::CExtGridCellHeader(CExtGridDataProvider* pDataProvider) : CExtGridCellHeaderBase(pDataProvider)
{
    ModifyStyle(0x8);
}

CExtGridCellHeader::~CExtGridCellHeader() = default;

CExtGridCell* CExtGridCellHeader::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
