// CExtGridCellHotKey: a keyboard accelerator (the key in the low word, the accelerator flags in
// the high word) shown as its key-name text and captured in the hot-key editor. Text typed or
// set never changes it.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellHotKey : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellHotKey)
public:
    explicit CExtGridCellHotKey(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellHotKey() override;

    DWORD PackedValueGet() const { return m_dwValue; }
    void PackedValueSet(DWORD dwValue);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    // The flags first, then the key.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    void OnInplaceControlHotKeyChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                       INT nColType, INT nRowType, DWORD dwHotKey, bool bApply) override;

protected:
    DWORD m_dwValue = 0;
};
