// CExtGridCellDuration: a time span in days (with a status) shown as a day count with its unit
// text and hours, minutes and seconds of two digits each, chosen fields hidden; edited in the
// duration editor. Valid spans lie within +-3615897 days; the cell holds no negative span.
#pragma once

#include <framework/framework.h>
#include "ExtGridCellOverrides.h"
#include "CExtGridCellEx.h"

class CExtGridCellDuration : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellDuration)
public:
    explicit CExtGridCellDuration(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellDuration() override;

    static const double c_lfMaxDays; // 3615897

    COleDateTimeSpan ValueGet() const { return m_span; }
    // A negative span becomes 0.0, valid.
    bool ValueSet(const COleDateTimeSpan& span);
    // Bit 0: the editor rolls a field that passes its limit over into its neighbour.
    BYTE OptionsGet() const { return m_nOptions; }
    void OptionsSet(BYTE nOptions) { m_nOptions = (BYTE)(nOptions & 0x1); }
    LONG EditorLimitGet() const { return m_nEditorLimit; }
    void EditorLimitSet(LONG nLimit) { m_nEditorLimit = nLimit; }
    // The text of a span: whole seconds counted in 64 bits, so long spans keep their days.
    static CString SpanText(double lfDays, bool bDays, bool bHours, bool bMinutes, bool bSeconds);

    // Field indexes: 1 days, 2 hours, 3 minutes, 4 seconds.
    virtual bool IsFieldVisible(INT nField) const;
    virtual bool OnValueChanging(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew);
    virtual bool OnValueChanged(const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew);

    // Stored form: the CExtGridCellEx part, the status (32 bits) and the span, the option byte,
    // the editor limit. Loading refuses a status outside 0-2 and a valid span that is no number
    // or out of range.
    EXT_GRID_CELL_VALUE_OVERRIDES
    EXT_GRID_CELL_STEP_OVERRIDES
    EXT_GRID_CELL_EDITOR_CREATE_OVERRIDE
    void OnInplaceControlDurationChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, double lfDays, bool bApply) override;

protected:
    bool StepBy(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, double lfDays);
    bool StepEnabled(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bUp);

    COleDateTimeSpan m_span;
    BYTE m_nOptions = 0;
    LONG m_nEditorLimit = 0x7FFFFFFE;
};
