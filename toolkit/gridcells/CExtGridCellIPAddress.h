// CExtGridCellIPAddress: an IPv4 address in one word (the first octet in the most significant
// byte), shown and read in the dotted form and edited in the system's address control.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellIPAddress : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellIPAddress)
public:
    explicit CExtGridCellIPAddress(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellIPAddress() override;

    DWORD PackedValueGet() const { return m_dwAddress; }
    void PackedValueSet(DWORD dwAddress);
    // Blanks are ignored; three dots with the octets between (no digits read as 0, each
    // clamped to 0-255); the last octet may be empty.
    static bool ParseAddress(LPCSTR lpszText, DWORD& dwAddress);

    virtual void AddressFormat(CString& strText, DWORD dwAddress) const;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    // A lone 0, 1 or 2 typed starts editing with it as the first octet.
    bool IsInitialTextValid(CString& strText) const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    void OnInplaceControlIPAddressChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                          INT nColType, INT nRowType, DWORD dwAddress, bool bApply) override;

protected:
    DWORD m_dwAddress = 0;
};
