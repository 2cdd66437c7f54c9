// Locale number and currency edits: edits that hold one decimal value and show it in the
// number format of the user's regional settings (as the resource manager's language gives
// them): sign or currency affixes, whole digits with group separators, one decimal separator
// and the fraction digits. The edit is its own input behaviour: every typed character,
// deletion and paste keeps the text in that display form, and focus loss can fill or trim it.
//
// CExtEditSystemNumber shows plain numbers with the locale's negative-number format and,
// optionally, in scientific notation (mantissa, "e", exponent). CExtEditSystemCurrency shows
// money amounts with the currency symbol placed by the locale's currency formats.
#pragma once

#include "CExtEditWithBehavior.h"

#include <framework/datetime.h>

#include <vector>

class CExtEditSystemNumberCurrencyBase : public CExtEditWithBehavior, public CExtEditWithBehavior::CBehaviorBase
{
    DECLARE_DYNAMIC(CExtEditSystemNumberCurrencyBase)
public:
    // Format flags.
    enum e_format_flags_t
    {
        FORMAT_NO_GROUPING = 0x01, // no group separator
        FORMAT_SCIENTIFIC = 0x02,  // scientific notation (number edit)
    };
    // Options of the behaviour's option word.
    enum e_number_options_t
    {
        OPT_FILL_WHOLE = 0x10,        // focus loss fills the whole part with leading zeros
        OPT_FILL_FRACTION = 0x20,     // focus loss fills the fraction with trailing zeros
        OPT_KEEP_EMPTY = 0x40,        // focus loss leaves an empty text empty
        OPT_TRIM_LEADING = 0x80,      // focus loss removes leading zeros of the whole part
        OPT_NO_NEGATIVE = 0x1000,     // no negative values
        OPT_ADVANCE_FRACTION = 0x2000 // a digit at the end of a full whole part goes on into the fraction
    };
    enum e_input_flags_t
    {
        INPUT_SWALLOW_CHAR = 0x01,   // the next typed character was already handled at key-down
        INPUT_CHECKING_RANGE = 0x80, // the range check is writing the text
    };

    CExtEditSystemNumberCurrencyBase(int nMaxWholeDigits, int nFractionDigits);

    CExtEditWithBehavior::CBehaviorBase* GetBehavior() override { return this; }

    // ---- value ----
    virtual void SetCurrencyValue(const COleCurrency& cur);
    virtual COleCurrency GetCurrencyValue() const;
    virtual void SetValue(double dValue, bool bTrimTrailingZeros = true);
    virtual double GetValue() const = 0;
    virtual void SetIntValue(int nValue);
    virtual int GetIntValue() const = 0;
    virtual void SetMaxWholeDigits(int nDigits);
    virtual int GetMaxWholeDigits() const { return m_nMaxWholeDigits; }
    virtual void SetFractionDigits(int nDigits);
    virtual int GetFractionDigits() const { return m_nFractionDigits; }
    virtual void AllowNegative(bool bAllow = true);
    virtual bool IsNegativeAllowed() const { return (m_dwBehaviorOptions & OPT_NO_NEGATIVE) == 0; }
    virtual void SetRange(double dMin, double dMax);
    virtual void GetRange(double* pdMin, double* pdMax) const;

    // ---- rich-edit colours (-1: the state's text colour) ----
    virtual void SetWholePartColor(COLORREF clr);
    virtual COLORREF GetWholePartColor() const { return m_clrWholePart; }
    virtual void SetFractionPartColor(COLORREF clr);
    virtual COLORREF GetFractionPartColor() const { return m_clrFractionPart; }
    virtual void SetGroupSeparatorColor(COLORREF clr);
    virtual COLORREF GetGroupSeparatorColor() const { return m_clrGroupSeparator; }
    virtual void SetDecimalSeparatorColor(COLORREF clr);
    virtual COLORREF GetDecimalSeparatorColor() const { return m_clrDecimalSeparator; }
    virtual void SetSignColor(COLORREF clr);
    virtual COLORREF GetSignColor() const { return m_clrSign; }
    virtual void SetBracketsColor(COLORREF clr);
    virtual COLORREF GetBracketsColor() const { return m_clrBrackets; }

    // ---- the display-text engine ----
    virtual bool IsValueInRange() const;
    virtual bool IsNegativeText(const CString& strText) const = 0;
    // Applies Backspace or Delete to the text and selection; true when the text or the caret
    // must be set.
    virtual bool ProcessDeletion(CString& strText, int& nStart, int& nEnd, bool bBackspace, bool bExponentPart);
    virtual int CountGroupSeparators(const CString& strText) const;
    // Digits, one decimal separator (forParsing: ".") and the sign or affixes.
    virtual CString GetPlainText(const CString& strText, bool bForParsing) const;
    virtual CString ValueToText(double dValue, bool bTrimTrailingZeros) const;
    // Keeps the digits and, unless bDigitsOnly, the first decimal separator; maps the selection.
    virtual void ExtractDigits(CString& strText, int& nStart, int& nEnd, bool bDigitsOnly) const;
    // Display form of extracted digits: cut to the limits, grouped, with sign or affixes.
    virtual void FormatDigits(CString& strText, int& nStart, int& nEnd, bool bNegative) const;
    virtual void ApplyValidText();
    virtual void CheckRange();
    // The formatting at focus loss.
    virtual void FinishInput();

    // ---- behaviour ----
    void GetValidText(CString& strText, bool bApply) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKillFocus(CWnd* pNewWnd) override;
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam) override;
    void GetValidText(CString& strText) override { GetValidText(strText, false); }
    void UpdateRichFormat() override;

    // ---- locale snapshot ----
    const CString& GetDecimalSeparator() const { return m_strDecimalSeparator; }
    const CString& GetGroupSeparator() const { return m_strGroupSeparator; }
    const CString& GetNegativeSign() const { return m_strNegativeSign; }
    const CString& GetCurrencySymbol() const { return m_strCurrencySymbol; }
    int GetNegativeFormat() const { return m_nNegativeFormat; }
    int GetPositiveCurrencyFormat() const { return m_nPositiveCurrencyFormat; }
    const std::vector<int>& GetGroupSizes() const { return m_arrGroupSizes; }
    BYTE GetFormatFlags() const { return m_nFormatFlags; }
    // Reads the format from the regional settings again.
    virtual void ReadLocale() = 0;

protected:
    // The characters before and after the digits: the sign of a negative number, or the
    // currency affixes of the given state.
    virtual void GetSignAffixes(bool bNegative, CString& strPrefix, CString& strSuffix) const = 0;
    // The characters that switch the sign.
    virtual bool IsSignKey(UINT nChar) const;
    // Whether the control's own insertion handles control characters (the currency edit).
    virtual bool DefaultControlChars() const { return false; }

    // The affixes of the text's current state.
    void AffixesOfText(const CString& strText, CString& strPrefix, CString& strSuffix) const;
    // The display formatting without affixes (exponent parts are never cut).
    void FormatDigitsCore(CString& strText, int& nStart, int& nEnd, bool bExponentPart) const;
    // Extraction, then formatting with the negativity.
    void Reformat(CString& strText, int& nStart, int& nEnd, bool bNegative) const;
    // The typing rules applied to one part's text and selection; false when the character is
    // refused.
    bool ProcessCharPart(CString& strText, int& nStart, int& nEnd, UINT nChar, bool bExponentPart);
    // Typing one character outside scientific notation: fnProcess(text, start, end, char)
    // applies the edit's typing rule to the window text and selection.
    template <class FnProcess> void TypePlainChar(UINT nChar, FnProcess fnProcess);
    // The paste rules applied to one part.
    void InsertPastedText(CString& strText, const CString& strPasted, int& nStart, int& nEnd,
                          bool bExponentPart);
    CString ReadClipboardText() const;
    // Puts the clipboard text into the text at the selection; answers the new caret.
    virtual int InsertClipboardText(CString& strText, const CString& strClip, int nStart, int nEnd);
    // Reads one locale string; false when the locale lacks it (the field stays).
    static bool QueryLocaleString(LCTYPE lcType, CString& strValue);
    // Reads a one-digit locale value; 0 when the locale lacks it.
    static int QueryLocaleDigit(LCTYPE lcType);
    void ReadGrouping(LCTYPE lcType);
    // The group separator that differs from the decimal separator.
    void FixGroupSeparator();
    // The digit text of the largest value the edit can show, with the sign or affixes.
    CString LargestValueText(bool bNegative) const;
    // The whole digits of the value as ValueToText prints it (none for a whole part of 0).
    static int PrintedWholeDigits(double dValue);
    // The focus-loss options applied to a plain text; false when the text stays as it is.
    bool FinishPlain(const CString& strPlain, CString& strResult) const;
    // Colours the parts of the text in rich-edit mode (inside a format pass).
    virtual void ApplyRichPartColours(const CString& strText);
    // Puts the caret after a range clamp.
    virtual void PlaceCaretAfterClamp();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    DECLARE_MESSAGE_MAP()

    BYTE m_nFormatFlags;
    int m_nMaxWholeDigits;
    int m_nFractionDigits;
    int m_nNegativeFormat;
    int m_nPositiveCurrencyFormat;
    CString m_strNegativeSign;
    CString m_strCurrencySymbol;
    CString m_strDecimalSeparator;
    CString m_strGroupSeparator;
    CString m_strExponentMarker;
    double m_dMin;
    double m_dMax;
    BYTE m_nInputFlags;
    std::vector<int> m_arrGroupSizes;
    COLORREF m_clrWholePart;
    COLORREF m_clrFractionPart;
    COLORREF m_clrGroupSeparator;
    COLORREF m_clrDecimalSeparator;
    COLORREF m_clrSign;
    COLORREF m_clrBrackets;
};

class CExtEditSystemNumber : public CExtEditSystemNumberCurrencyBase
{
    DECLARE_DYNCREATE(CExtEditSystemNumber)
public:
    explicit CExtEditSystemNumber(int nMaxWholeDigits = 9, int nFractionDigits = 2, bool bScientific = false);

    double GetValue() const override;
    int GetIntValue() const override;
    bool IsValueInRange() const override;
    bool IsNegativeText(const CString& strText) const override;
    CString GetPlainText(const CString& strText, bool bForParsing) const override;
    void ExtractDigits(CString& strText, int& nStart, int& nEnd, bool bDigitsOnly) const override;
    void FormatDigits(CString& strText, int& nStart, int& nEnd, bool bNegative) const override;
    void CheckRange() override;
    void FinishInput() override;
    void GetValidText(CString& strText, bool bApply) override;
    void GetValidText(CString& strText) override { GetValidText(strText, false); }
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void ReadLocale() override;

    bool IsScientific() const { return (m_nFormatFlags & FORMAT_SCIENTIFIC) != 0; }
    // A part's value: its plain text as a number; 0 when it cannot be read.
    virtual double TextToValue(const CString& strText) const;
    virtual double GetMantissa() const;
    virtual double GetExponent() const;
    virtual void SetMantissa(double dMantissa, bool bTrimTrailingZeros = true);
    virtual void SetExponent(double dExponent, bool bTrimTrailingZeros = true);
    // The digits (and, unless bDigitsOnly, the first decimal separator) of one part
    // (mantissa, exponent or the whole text); the selection is mapped.
    virtual void ExtractDigitsPart(CString& strText, int& nStart, int& nEnd, bool bDigitsOnly) const;
    // The display form of one part's extracted digits, then the sign of the negative format
    // when bNegative (an exponent's sign stays whatever the permission of negative values).
    virtual void FormatDigitsPart(CString& strText, int& nStart, int& nEnd, bool bNegative,
                                  bool bExponentPart) const;
    // The valid form of one part (mantissa, exponent or the whole text).
    virtual CString FormatTextPart(const CString& strText, int& nStart, int& nEnd, bool bExponentPart) const;
    // The typing rules applied to one part's text and selection; false when the character is
    // refused.
    virtual bool ProcessCharPart(CString& strText, int& nStart, int& nEnd, UINT nChar, bool bExponentPart);
    virtual void OnCharScientific(UINT nChar, UINT nRepCnt, UINT nFlags);
    // The paste rules applied to one part. With bKeepWhole the pasted text is one part (a
    // marker in it is dropped like any letter); without it a pasted marker splits it: the
    // text before the marker goes in at the selection and the text behind it becomes the
    // exponent, appended to the result behind "e".
    virtual void InsertPastedText(CString& strText, const CString& strPasted, int& nStart, int& nEnd,
                                  bool bExponentPart, bool bKeepWhole);
    // The plain text of one part: its digits, the decimal separator ("." when bForParsing)
    // and its sign.
    virtual CString GetPlainTextPart(const CString& strText, bool bForParsing) const;

    void SetExponentDigitsColor(COLORREF clr);
    COLORREF GetExponentDigitsColor() const { return m_clrExponentDigits; }
    void SetExponentMarkerColor(COLORREF clr);
    COLORREF GetExponentMarkerColor() const { return m_clrExponentMarker; }

protected:
    void GetSignAffixes(bool bNegative, CString& strPrefix, CString& strSuffix) const override;
    bool IsSignKey(UINT nChar) const override;
    void PlaceCaretAfterClamp() override;
    void ApplyRichPartColours(const CString& strText) override;
    int InsertClipboardText(CString& strText, const CString& strClip, int nStart, int nEnd) override;
    // The index of the exponent marker in the text (scientific notation only), else -1.
    int FindMarker(const CString& strText) const;
    // Sets the text and the selection after typing, deleting or pasting.
    void SetTextAndSel(const CString& strText, int nStart, int nEnd, bool bAlwaysSel);

    COLORREF m_clrExponentDigits;
    COLORREF m_clrExponentMarker;
};

class CExtEditSystemCurrency : public CExtEditSystemNumberCurrencyBase
{
    DECLARE_DYNCREATE(CExtEditSystemCurrency)
public:
    explicit CExtEditSystemCurrency(int nMaxWholeDigits = 9, int nFractionDigits = 2);

    double GetValue() const override;
    int GetIntValue() const override;
    bool IsNegativeText(const CString& strText) const override;
    void ReadLocale() override;

    virtual int GetPrefixLength(bool bNegative) const;
    virtual void GetAffixes(CString& strPrefix, CString& strSuffix, bool bNegative) const;

protected:
    void GetSignAffixes(bool bNegative, CString& strPrefix, CString& strSuffix) const override;
    bool IsSignKey(UINT nChar) const override;
    bool DefaultControlChars() const override { return true; }
    // Parses plain text (forParsing) as a currency amount.
    bool ParseAmount(const CString& strPlain, COleCurrency& cur) const;
};
