// Number edit used for the measurement period: decimal digits only, the value kept in
// its range, and the parent told about a change only when the user made it.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CEditReplace : public CEdit
{
public:
    CEditReplace();

    enum { kHex = 1, kBinary = 2, kDecimal = 4 };
    void SetMode(int notation, bool variableWidth);
    unsigned long GetValue() const;
    void SetValue(unsigned long value, bool notify);

    int m_bInternalUpdate;
    unsigned long m_nMin;
    unsigned long m_nMax;
    int m_nNotation;
    bool m_bVariableWidth;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()
};
