// CExtGridCellVariant: the cell whose value is one OLE Automation VARIANT (the cell is itself
// that VARIANT, after the CExtGridCellEx data). It shows and reads its value as text, checks
// typed input against its type, steps its value up and down (spin buttons, wheel and arrow keys
// in the editor) and stores the value after its layers. The base of the number, up-down,
// slider and formula cells.
//
// Texts are read and written in the locale they are shown in: the resource manager's when it
// imposes a language, the user's otherwise.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

#include <oleauto.h>

class CExtGridCellVariant : public CExtGridCellEx, public tagVARIANT
{
    DECLARE_SERIAL(CExtGridCellVariant)
public:
    explicit CExtGridCellVariant(CExtGridDataProvider* pDataProvider = nullptr);
    CExtGridCellVariant(const VARIANT* pSource, CExtGridDataProvider* pDataProvider);
    ~CExtGridCellVariant() override;

    // ---- value operations (called directly by the derived cells and the formula engine)
    void InitValue();
    // On failure the value becomes VT_ERROR with the failure code (bSetError) or VT_EMPTY.
    bool ClearValue(bool bSetError = true);
    // VT_BYREF is dropped from vt; the value is no longer empty.
    void AssignInt32(LONG nValue, VARTYPE vt = VT_I4);
    void AssignUInt32(ULONG nValue);
    void AssignInt64(LONGLONG nValue, VARTYPE vt = VT_I8);
    void AssignBool(bool bValue);
    bool AssignVariant(const VARIANT* pSource, bool bSetError = true);
    // A null text gives a null BSTR; a text that cannot be made a BSTR gives VT_ERROR
    // E_OUTOFMEMORY and false.
    bool AssignString(LPCSTR lpszText);
    // The source (the own value when null) converted to vt, text read in the locale of
    // TextLocaleGet; blank text converts to zero.
    bool AssignChangeType(VARTYPE vt, const VARIANT* pSource = nullptr, bool bSetError = true);
    int ValueCompare(const VARIANT* pOther, LCID lcid = LOCALE_USER_DEFAULT, ULONG dwFlags = 0) const;

    // The own value as a VARIANT pointer (the cell itself).
    VARIANT* ValuePtr() { return static_cast<tagVARIANT*>(this); }
    const VARIANT* ValuePtr() const { return static_cast<const tagVARIANT*>(this); }

    // The locale texts are read and written in.
    static LCID TextLocaleGet();

    // ---- the base operations
    // A value that cannot be read (an unknown type, a cut form) raises the archive exception
    // and leaves the cell VT_EMPTY and empty.
    void Serialize(CArchive& ar) override;
    void Empty() override;
    void Reset() override;
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void VariantGet(VARIANT* pVariant) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    UINT QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                            INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                            bool bIncludeHorizontalFlags = true, bool bIncludeVerticalFlags = true,
                            bool bIncludeOtherFlags = true) const override;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType) override;
    bool OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    bool OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override;
    // No editor for VT_EMPTY.
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    // With spin buttons and not read-only: the wheel, Up and Down step the value.
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;
    bool IsInitialTextValid(CString& strText) const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;

    // ---- own operations
    virtual void VariantTextGet(CString& strText, const VARIANT* pVariant = nullptr) const;
    virtual void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const;
    virtual bool IsVariantIncrementEnabled(const VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType);
    virtual bool IsVariantDecrementEnabled(const VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType);
    virtual bool VariantIncrement(VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType);
    virtual bool VariantDecrement(VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType);

    // Steps from the in-place editor: its text first goes to the cell when it differs and is
    // valid, then the step; the grid hears of a change as of a committed edit.
    void StepFromEditor(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                        INT nRowType, bool bUp, bool bSelectAll);

    // Without the grid window's hooks: the value rules alone (nullptr: the own value).
    bool VariantStepEnabled(const VARIANT* pVariant, bool bUp) const;
    bool VariantStep(VARIANT* pVariant, bool bUp);
};
