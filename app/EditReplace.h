// Overwrite edits for register values and other numbers: one character is always
// selected and a typed character replaces it, so a hexadecimal word is edited digit by
// digit without its length changing. The control knows a notation (hexadecimal, binary,
// decimal) or a text alphabet, shows digits in blank-separated groups, keeps its value in
// a range and tells its parent about a change only when the user changed the content.
// CEditReplaceInt is the same control for signed decimal numbers. Both are themed edits.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <CExtEdit.h>

class CEditReplace : public CExtEdit
{
public:
    CEditReplace();

    enum
    {
        kHex = 1,
        kBinary = 2,
        kDecimal = 4,
        kDecimalText = 8,   // ",.0123456789"
        kFreeText = 16
    };
    // Notation (bit 0 hexadecimal, else bit 1 binary, else bit 2 decimal, else bit 3
    // decimal-number text, else free text) with its alphabet, pad and groups; the present
    // value is shown again in the new notation.
    void SetMode(int notation, bool variableWidth);
    unsigned long GetValue() const;
    void SetValue(unsigned long value, bool notify);
    // Shows a text in display form (alphabet, range and groups applied); the selection
    // stays where it is.
    void SetText(const char* text, bool notify);

    // Set while the control changes its own text: the parent hears nothing of it.
    int m_bInternalUpdate;
    // The range (32-bit values; signed in CEditReplaceInt).
    long long m_nMin;
    long long m_nMax;
    int m_chPad;
    int m_nNotation;
    char m_chSeparator;
    BYTE m_nGroupSize;
    bool m_bGroupFromRight;
    CString m_strAllowed;
    // 0: fixed width (characters are replaced, never removed); 1: characters can be
    // removed and values are not padded.
    bool m_bVariableWidth;

protected:
    // The value of a raw text (no separators) in the present notation.
    long long ValueOf(const CString& raw) const;
    // A value written in the present notation (no padding, no groups).
    CString FormatNumber(long long value) const;
    bool IsNumeric() const { return (m_nNotation & (kHex | kBinary | kDecimal)) != 0; }
    virtual bool IsSigned() const { return false; }
    // The direction of a Shift selection (0 none, 1 growing right, -1 growing left),
    // shared by all controls of one class.
    virtual int& ShiftDirection() const;
    void SetValueOf(long long value, bool notify);

    // The window text without separators and the selection in it.
    CString ReadRaw(int& start, int& end) const;
    // Brings a raw text into display form and shows it with the selection [start, end) of
    // the raw text; bSelect false keeps the control's selection.
    void Show(CString raw, int start, int end, bool notify, bool bSelect = true);
    int TextLimit() const;
    // Step 4 of typing: the cursor in a text of this length, one character selected.
    void ClampCursor(int length, int& start, int& end) const;

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CEditReplaceInt : public CEditReplace
{
public:
    CEditReplaceInt();

    long GetValue() const;
    void SetValue(long value, bool notify);

protected:
    bool IsSigned() const override { return true; }
    int& ShiftDirection() const override;
};
