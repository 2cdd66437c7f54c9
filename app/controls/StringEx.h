// CStringEx: a text with constructors from a string resource and from a printf-style
// format, and a wide-character copy made on request.
#pragma once

#include <framework/framework.h>
#include <framework/fwstring.h>
#include <oleauto.h>

class CStringEx
{
public:
    CStringEx(LPCSTR pszText);
    // The text of string resource nID of the program, empty when there is none.
    explicit CStringEx(UINT nID);
    // bFormat non-zero: the arguments formatted printf-style with pszFormat; zero: the
    // format text itself, unformatted.
    CStringEx(int bFormat, LPCSTR pszFormat, ...);
    virtual ~CStringEx();
    CStringEx(const CStringEx& other);
    CStringEx& operator=(const CStringEx& other);

    // A wide copy of the text in the thread's ANSI code page; owned by the object and
    // valid until the next call or the destruction; null when the conversion fails.
    BSTR GetWideString();

    operator LPCSTR() const { return m_strText; }
    const CString& GetString() const { return m_strText; }

    CString m_strText;
    BSTR m_bstrWide;
};
