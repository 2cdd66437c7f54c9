// Text on the clipboard for the paste and copy tests. Wine's clipboard manager opens the
// clipboard for a moment after each change, so a failed attempt to open it is repeated for a
// while.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

namespace telvtest {

inline bool OpenClipboardPatiently()
{
    for (int i = 0; i < 200; ++i) {
        if (::OpenClipboard(nullptr))
            return true;
        ::Sleep(5);
    }
    return false;
}

// The clipboard's CF_TEXT; "<not opened>" when the clipboard stays closed to us.
inline std::string ReadClipboardText()
{
    if (!OpenClipboardPatiently())
        return "<not opened>";
    std::string s;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
        if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
            s = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return s;
}

// The text alone on the clipboard as CF_TEXT; true once it reads back (a paste then finds
// the clipboard free).
inline bool PutClipboardText(const char* strText)
{
    if (!OpenClipboardPatiently())
        return false;
    ::EmptyClipboard();
    const size_t n = std::strlen(strText) + 1;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
    if (h != nullptr) {
        std::memcpy(::GlobalLock(h), strText, n);
        ::GlobalUnlock(h);
        if (::SetClipboardData(CF_TEXT, h) == nullptr)
            ::GlobalFree(h);
    }
    ::CloseClipboard();
    return ReadClipboardText() == strText;
}

// Wide text on the clipboard as CF_UNICODETEXT, with strNarrow beside it as CF_TEXT when it
// is given (else the wide text is alone); true once the wide text reads back.
inline bool PutClipboardWideText(const std::wstring& strWide, const char* strNarrow = nullptr)
{
    if (!OpenClipboardPatiently())
        return false;
    ::EmptyClipboard();
    const size_t n = (strWide.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n)) {
        std::memcpy(::GlobalLock(h), strWide.c_str(), n);
        ::GlobalUnlock(h);
        if (::SetClipboardData(CF_UNICODETEXT, h) == nullptr)
            ::GlobalFree(h);
    }
    if (strNarrow != nullptr) {
        const size_t m = std::strlen(strNarrow) + 1;
        if (HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, m)) {
            std::memcpy(::GlobalLock(h), strNarrow, m);
            ::GlobalUnlock(h);
            if (::SetClipboardData(CF_TEXT, h) == nullptr)
                ::GlobalFree(h);
        }
    }
    ::CloseClipboard();
    if (!OpenClipboardPatiently())
        return false;
    std::wstring back;
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* p = static_cast<const wchar_t*>(::GlobalLock(h))) {
            back = p;
            ::GlobalUnlock(h);
        }
    }
    ::CloseClipboard();
    return back == strWide;
}

} // namespace telvtest
