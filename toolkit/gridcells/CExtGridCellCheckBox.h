// CExtGridCellCheckBox: a string cell with a check-box mark beside its text. The state lives in
// the style word (0x10000 the mark, 0x80000 checked, 0x30000 with 0x80000 indeterminate); a
// click on the mark, a released Space (Enter too, as the cell has no in-place editor) steps it:
// 0 -> 1 -> 0, or 0 -> 1 -> 2 -> 0 when the third state is allowed. In state-text mode the
// cell's text is the text of its state, and a text sets the state it names.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellCheckBox : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellCheckBox)
public:
    explicit CExtGridCellCheckBox(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellCheckBox() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Assign(const CExtGridCell& other) override;
    void VariantGet(VARIANT* pVariant) const override;
    // The string cell's part, one option byte (third state, state-text mode), then the checked,
    // unchecked and indeterminate texts.
    void Serialize(CArchive& ar) override;
    // State 0 and no text of its own.
    void Empty() override;
    void TextGet(CString& strText) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    // In state-text mode only the state texts (ignoring case) are accepted.
    HRESULT CheckTextInput(LPCSTR lpszText) const override;
    // In state-text mode the editor is read-only.
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bSecond,
                                         COLORREF& clrBack, COLORREF& clrText) override;

    // 0 clear, 1 checked, 2 indeterminate.
    INT CheckGet() const;
    // The previous state; 2 only when the third state is allowed, other values change nothing.
    INT CheckSet(INT nState);
    bool IsTriStateAllowed() const { return (m_nOptions & 0x1) != 0; }
    void TriStateAllow(bool bAllow) { m_nOptions = (BYTE)(bAllow ? (m_nOptions | 0x1) : (m_nOptions & ~0x1)); }
    bool IsStateTextMode() const { return (m_nOptions & 0x2) != 0; }
    void StateTextModeSet(bool bOn) { m_nOptions = (BYTE)(bOn ? (m_nOptions | 0x2) : (m_nOptions & ~0x2)); }
    virtual CString StateTextGet(INT nState) const;
    virtual void StateTextSet(INT nState, LPCSTR lpszText);

    bool OnClick(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo, UINT nButton, INT nClickKind,
                 UINT nKeyFlags) override;
    bool OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags) override;

protected:
    // In state-text mode the layers decide (their VARIANTs are the states), not the texts.
    bool IsComparedByText() const override { return !IsStateTextMode(); }
    // The state a user's toggle leads to.
    INT NextUserState() const;
    BYTE m_nOptions = 0;
    CString m_strChecked, m_strUnchecked, m_strIndeterminate;
};
