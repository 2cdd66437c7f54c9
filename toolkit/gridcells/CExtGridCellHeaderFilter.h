// CExtGridCellHeaderFilter: a header cell carrying a filter over the data beside it: eight text
// conditions and a list of the values that stay visible. The grid window applies the filter
// through CExtGridFilterCellAccess. The filter menu is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellHeader.h"

#include <ExtGridFilterCell.h>

class CExtGridCellHeaderFilter : public CExtGridCellHeader, public CExtGridFilterCellAccess
{
    DECLARE_SERIAL(CExtGridCellHeaderFilter)
public:
    // Filter flags.
    enum : BYTE
    {
        FILTER_VALUES_FROM_DATA = 0x01, // the value list is collected from the grid each time
        FILTER_SHOW_ALL = 0x02,         // the value list filters nothing
        FILTER_SORT_COMMANDS = 0x04,
        FILTER_TEXT = 0x08,             // the text conditions take part
        FILTER_VALUES = 0x10,           // the value list takes part
    };
    // The text conditions, in their order.
    enum ECondition
    {
        EQUAL,
        NOT_EQUAL,
        BEGINS,
        NOT_BEGINS,
        CONTAINS,
        NOT_CONTAINS,
        ENDS,
        NOT_ENDS,
        CONDITION_COUNT
    };

    explicit CExtGridCellHeaderFilter(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHeaderFilter() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Assign(const CExtGridCell& other) override;
    // Against another filter cell: the conditions, the ticked values, the known values, then the
    // header's comparison.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // The header cell's data, then the filter's.
    void Serialize(CArchive& ar) override;

    virtual bool IsValueFilteredOut(LPCSTR lpszText) const;
    virtual bool TextConditionsReject(LPCSTR lpszText) const;
    virtual bool ValueListRejects(LPCSTR lpszText) const;
    virtual bool IsFilterMenuEnabled() const;

    bool IsFilterActive() const override;
    void FilterReset() override;
    bool IsCellFilteredOut(const CExtGridCell& cellData) const override;
    void FilterSerialize(CArchive& ar) override;
    CExtArray<CString>& FilterKnownValuesGet() override { return m_arrKnownValues; }

    CString m_arrConditions[CONDITION_COUNT];
    CExtArray<CString> m_arrTickedValues;
    CExtArray<CString> m_arrKnownValues;
    BYTE m_nFilterFlags = 0x1F;
    INT m_nTextFieldWidth = 100;
};
