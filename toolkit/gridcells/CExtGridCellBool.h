// CExtGridCellBool: true or false (style bit 0x80000), shown as one of two texts ("True" and
// "False" unless set otherwise). A drop-down list offers both texts; the read-only editor, the
// arrow keys, double-clicks, the wheel and the step operations toggle the value. Typed texts
// count when they are a value's text or begin with its first letter; texts that do not begin
// with a digit also take 1 and 0.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellBool : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellBool)
public:
    explicit CExtGridCellBool(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellBool() override;

    virtual bool ValueGet() const { return (GetStyle() & 0x80000) != 0; }
    // The previous value; the cell is no longer empty.
    virtual bool ValueSet(bool bValue);
    virtual CString ValueTextGet(bool bValue) const { return bValue ? m_strTrue : m_strFalse; }
    virtual void ValueTextSet(bool bValue, LPCSTR lpszText);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The layers of CExtGridCellEx, then the true and the false text.
    void Serialize(CArchive& ar) override;
    bool IsTextInputAllowed() const override { return false; }
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    // Against another Boolean cell: false before true, equal values by the rest of the styles.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    // VT_BOOL.
    void VariantGet(VARIANT* pVariant) const override;
    // S_OK exactly for the texts TextSet takes.
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    // Both directions toggle.
    bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bSecond,
                                         COLORREF& clrBack, COLORREF& clrText) override;
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override;

protected:
    // 1 true, 0 false, -1 a text that names no value.
    int ValueOfText(LPCSTR lpszText) const;

    CString m_strTrue, m_strFalse;
};
