#include "EditReplace.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

BEGIN_MESSAGE_MAP(CEditReplace, CEdit)
    ON_WM_CHAR()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CEditReplace::CEditReplace()
    : m_bInternalUpdate(0), m_nMin(0), m_nMax(0xFFFFFFFFu), m_nNotation(kHex), m_bVariableWidth(false)
{
}

void CEditReplace::SetMode(int notation, bool variableWidth)
{
    m_nNotation = notation;
    m_bVariableWidth = variableWidth;
    if (m_hWnd)
        SetValue(GetValue(), false);
}

unsigned long CEditReplace::GetValue() const
{
    if (!m_hWnd)
        return 0;
    CString text;
    GetWindowText(text);
    text.Remove(' ');
    return std::strtoul(text, nullptr, m_nNotation == kHex ? 16 : (m_nNotation == kBinary ? 2 : 10));
}

void CEditReplace::SetValue(unsigned long value, bool notify)
{
    if (value > m_nMax)
        value = m_nMax;
    if (value < m_nMin)
        value = m_nMin;
    char text[40];
    std::snprintf(text, sizeof(text), m_nNotation == kHex ? "%lX" : "%lu", value);
    if (!notify)
        ++m_bInternalUpdate;
    SetWindowText(text);
    if (!notify)
        --m_bInternalUpdate;
}

void CEditReplace::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Only the digits of the notation (and the editing keys) get into the text.
    if (nChar >= 0x20)
    {
        const bool ok = m_nNotation == kHex ? std::isxdigit(static_cast<int>(nChar)) != 0
                                            : (nChar >= '0' && nChar <= (m_nNotation == kBinary ? '1' : '9'));
        if (!ok)
            return;
    }
    Default();
    // A typed value outside the range is brought into it at once.
    const unsigned long v = GetValue();
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty() && (v > m_nMax || (v < m_nMin && text.GetLength() >= static_cast<int>(GetLimitText()))))
    {
        SetValue(v, true);
        SetSel(0, -1);
    }
}

void CEditReplace::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    const unsigned long v = GetValue();
    if (v < m_nMin || v > m_nMax)
        SetValue(v, true);
}

BOOL CEditReplace::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The change notification reaches the parent only for changes it did not make itself.
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE && m_bInternalUpdate)
        return TRUE;
    return CEdit::OnChildNotify(message, wParam, lParam, pResult);
}
