// CExtGridCellSystemNumberCurrencyBase: a floating-point value kept within its range and shown
// in the regional format of the locale (the resource manager's when it imposes a language):
// group separators, the decimal separator, the locale's negative format and, for the currency
// cell, the currency symbol and its positions. The fraction is cut to the fraction digits, not
// rounded; every integer digit is shown. Also keeps the digit limits, the negative-values switch
// and six colours for the rich-edit editor.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtGridCellSystemNumberCurrencyBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellSystemNumberCurrencyBase)
public:
    explicit CExtGridCellSystemNumberCurrencyBase(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellSystemNumberCurrencyBase() override;

    // A stored form with a value that is no number, a minimum above the maximum or a negative
    // digit count is refused (the archive's bad-index exception).
    void Serialize(CArchive& ar) override;
    void Empty() override;
    // From another cell of the family everything; from any other cell its value (a value that
    // cannot be converted raises the platform's OLE exception).
    void Assign(const CExtGridCell& other) override;
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextGet(CString& strText) const override;
    // Parsed in the locale shown; empty text is 0; a refused text changes nothing.
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    HRESULT CheckTextInput(LPCSTR lpszText) const override;

    // 0 number, 1 currency.
    virtual INT IsCurrency() const;
    // The locale number or currency editor (by IsCurrency) with the cell's digit limits, range
    // and negative-values switch.
    HWND CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcEditor) override;
    // The editor's text is applied only when it differs from the text the editor started
    // with: leaving an unedited editor keeps the value with all its digits.
    void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, LPCSTR lpszText, bool bApply) override;
    virtual void CurrencySet(const CURRENCY& cy);
    virtual void CurrencyGet(COleCurrency& cy) const;
    virtual void DoubleSet(double dValue);
    virtual double DoubleGet() const;
    virtual void LongSet(LONG nValue);
    virtual LONG LongGet() const;
    // The absolute value is the digit count; a negative one forbids negative values.
    virtual void MaxIntegerDigitsSet(INT nDigits);
    virtual INT MaxIntegerDigitsGet() const;
    virtual void FractionDigitsSet(INT nDigits);
    virtual INT FractionDigitsGet() const;
    virtual void NegativeValuesAllowSet(bool bAllow);
    virtual bool NegativeValuesAllowGet() const;
    virtual void RangeSet(double dMin, double dMax);
    virtual void RangeGet(double* pMin, double* pMax) const;
    virtual void IntegerPartColorSet(COLORREF clr);
    virtual COLORREF IntegerPartColorGet() const;
    virtual void FractionPartColorSet(COLORREF clr);
    virtual COLORREF FractionPartColorGet() const;
    virtual void GroupSeparatorColorSet(COLORREF clr);
    virtual COLORREF GroupSeparatorColorGet() const;
    virtual void DecimalSeparatorColorSet(COLORREF clr);
    virtual COLORREF DecimalSeparatorColorGet() const;
    virtual void NegativeSignColorSet(COLORREF clr);
    virtual COLORREF NegativeSignColorGet() const;
    virtual void BracketsColorSet(COLORREF clr);
    virtual COLORREF BracketsColorGet() const;

    // The locale the value is shown and read in.
    static LCID LocaleGet();

protected:
    // The parse of a text in the locale: the value, or the failure code.
    HRESULT ParseText(LPCSTR lpszText, double& dValue) const;

    double m_dValue;
    double m_dMin;
    double m_dMax;
    INT m_nMaxIntegerDigits;
    INT m_nFractionDigits;
    COLORREF m_clrIntegerPart;
    COLORREF m_clrFractionPart;
    COLORREF m_clrGroupSeparator;
    COLORREF m_clrDecimalSeparator;
    COLORREF m_clrNegativeSign;
    COLORREF m_clrBrackets;
    DWORD m_dwFlags;
};
