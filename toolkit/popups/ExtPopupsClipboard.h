// The popup controls' copy of a text to the clipboard: the clipboard is opened for the owner
// window, emptied and given the text as CF_TEXT; it is closed on every path, and a block the
// clipboard did not take is freed. False when nothing was set (an unopenable clipboard
// included).
#pragma once

#include <windows.h>

#include <cstring>

inline bool ExtSetClipboardText(HWND hWndOwner, const char* strText, size_t nLength)
{
    if (!::OpenClipboard(hWndOwner))
        return false;
    bool bSet = false;
    ::EmptyClipboard();
    if (HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, nLength + 1)) {
        if (char* p = static_cast<char*>(::GlobalLock(h))) {
            std::memcpy(p, strText, nLength);
            p[nLength] = '\0';
            ::GlobalUnlock(h);
            bSet = ::SetClipboardData(CF_TEXT, h) != nullptr;
        }
        // The clipboard owns the block only once it took it.
        if (!bSet)
            ::GlobalFree(h);
    }
    ::CloseClipboard();
    return bSet;
}
