/*
 * Builds an ANSI text from a pointer, a string resource or a format and converts it to a BSTR on
 * demand. The BSTR belongs to the object, so callers must not free it. It does not follow later
 * changes of the text; only another GetWideString call converts anew.
 */
#include "StringEx.h"

#include <cstdarg>

CStringEx::CStringEx(LPCSTR pszText) : m_strText(pszText ? pszText : ""), m_bstrWide(nullptr) {}

CStringEx::CStringEx(UINT nID) : m_bstrWide(nullptr)
{
    if (!m_strText.LoadString(nID))
        m_strText.Empty();
}

CStringEx::CStringEx(int bFormat, LPCSTR pszFormat, ...) : m_bstrWide(nullptr)
{
    if (!pszFormat)
        return;
    if (!bFormat) {
        m_strText = pszFormat;
        return;
    }
    va_list args;
    va_start(args, pszFormat);
    m_strText.FormatV(pszFormat, args);
    va_end(args);
}

CStringEx::CStringEx(const CStringEx& other) : m_strText(other.m_strText), m_bstrWide(nullptr) {}

CStringEx& CStringEx::operator=(const CStringEx& other)
{
    if (this != &other) {
        m_strText = other.m_strText;
        if (m_bstrWide) {
            ::SysFreeString(m_bstrWide);
            m_bstrWide = nullptr;
        }
    }
    return *this;
}

CStringEx::~CStringEx()
{
    if (m_bstrWide)
        ::SysFreeString(m_bstrWide);
}

BSTR CStringEx::GetWideString()
{
    if (m_bstrWide) {
        ::SysFreeString(m_bstrWide);
        m_bstrWide = nullptr;
    }
    const int nLength = m_strText.GetLength();
    // MultiByteToWideChar fails for a length of 0, so an empty text takes its own branch and
    // yields an empty BSTR instead of null.
    if (nLength == 0) {
        m_bstrWide = ::SysAllocStringLen(L"", 0);
        return m_bstrWide;
    }
    // With an explicit length the count leaves out the terminator, which SysAllocStringLen adds
    // itself: "abc" counts 3.
    const int nWide = ::MultiByteToWideChar(CP_THREAD_ACP, 0, m_strText, nLength, nullptr, 0);
    if (nWide <= 0)
        return nullptr;
    m_bstrWide = ::SysAllocStringLen(nullptr, static_cast<UINT>(nWide));
    if (!m_bstrWide)
        return nullptr;
    if (::MultiByteToWideChar(CP_THREAD_ACP, 0, m_strText, nLength, m_bstrWide, nWide) != nWide) {
        ::SysFreeString(m_bstrWide);
        m_bstrWide = nullptr;
    }
    return m_bstrWide;
}
