// What the grid window asks of a header-filter cell. The cell class lives with the cells,
// which stand on the grid; it carries this side as a second base so that the grid reaches it.
#pragma once

#include <framework/framework.h>

#include "ExtHashMap.h"

class CExtGridCell;

class CExtGridFilterCellAccess
{
public:
    virtual ~CExtGridFilterCellAccess() = default;
    // Some condition or the value list filters.
    virtual bool IsFilterActive() const = 0;
    // No condition, every value shown; the values offered stay.
    virtual void FilterReset() = 0;
    // An active filter rejects the text of the data cell.
    virtual bool IsCellFilteredOut(const CExtGridCell& cellData) const = 0;
    // Stores or loads the filter's state.
    virtual void FilterSerialize(CArchive& ar) = 0;
    // The values the filter offers (a sorted list of distinct texts).
    virtual CExtArray<CString>& FilterKnownValuesGet() = 0;
};
