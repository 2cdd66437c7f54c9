// CExtGridCellDuration: a time span in days (with a status) shown as a day count with its unit
// text and hours, minutes and seconds of two digits each, chosen fields hidden; edited in the
// duration editor. Valid spans lie within +-3615897 days; the cell holds no negative span.
#pragma once

#include <framework/framework.h>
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

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The CExtGridCellEx part, the status (32 bits) and the span, the option byte, the editor
    // limit. Loading refuses a status outside 0-2 and a valid span that is no number or out of
    // range.
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    void OnInplaceControlDurationChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, double lfDays, bool bApply) override;

protected:
    bool StepBy(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, double lfDays);
    bool StepEnabled(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bUp);

    COleDateTimeSpan m_span;
    BYTE m_nOptions = 0;
    LONG m_nEditorLimit = 0x7FFFFFFE;
};
