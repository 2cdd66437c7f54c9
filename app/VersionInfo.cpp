/*
 * Reads the version strings of a program file once, in the constructor, and forwards visual-style
 * calls to UxTheme functions looked up by name. The constructor goes from the resource size to the
 * block, from its translation entry to a language key, and from that key to the strings; a step
 * that fails ends it and leaves the strings unfilled. The Vs functions share g_hUxTheme through
 * UxEntry and return FALSE, null or E_FAIL when the module or the entry is absent.
 */
#include "VersionInfo.h"

#include <cstdio>
#include <vector>

CVersionInfo::CVersionInfo(LPCSTR path) : m_dwTranslation(0)
{
    DWORD handle = 0;
    const DWORD size = path ? ::GetFileVersionInfoSizeA(path, &handle) : 0;
    if (!size)
        return;
    std::vector<char> buffer(size, 0);
    if (!::GetFileVersionInfoA(path, 0, size, buffer.data()))
        return;
    void* value = nullptr;
    UINT len = 0;
    char key[16] = "";
    // Accepts just one language and code page pair, two words or four bytes; with a longer or
    // missing table key stays empty and no string is read.
    if (::VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &value, &len) && value && len == 4)
    {
        const WORD* words = static_cast<const WORD*>(value);
        // Words 0x0409 and 0x04E4 give m_dwTranslation 0x040904E4 and the key "040904E4", which
        // names the string block queried below.
        m_dwTranslation = (static_cast<DWORD>(words[0]) << 16) | words[1];
        std::snprintf(key, sizeof(key), "%04X%04X", words[0], words[1]);
    }
    if (!key[0])
        return;
    struct Entry { const char* name; CString* member; };
    const Entry entries[] = {
        {"Comments", &m_strComments}, {"CompanyName", &m_strCompanyName},
        {"FileDescription", &m_strFileDescription}, {"FileVersion", &m_strFileVersion},
        {"InternalName", &m_strInternalName}, {"LegalCopyright", &m_strLegalCopyright},
        {"LegalTrademarks", &m_strLegalTrademarks}, {"OriginalFilename", &m_strOriginalFilename},
        {"PrivateBuild", &m_strPrivateBuild}, {"ProductName", &m_strProductName},
        {"ProductVersion", &m_strProductVersion}, {"SpecialBuild", &m_strSpecialBuild},
    };
    for (const Entry& e : entries)
    {
        char query[96];
        std::snprintf(query, sizeof(query), "\\StringFileInfo\\%s\\%s", key, e.name);
        value = nullptr;
        len = 0;
        // A string the file lacks leaves its member as it is; value points into buffer, which ends
        // with the constructor.
        if (::VerQueryValueA(buffer.data(), query, &value, &len) && value && len)
            *e.member = static_cast<const char*>(value);
    }
}

namespace
{
// Looks the entry up anew on each call, so a caller must test the result for null. Fn has to match
// the entry's signature and WINAPI convention, as the cast checks neither.
template <typename Fn>
Fn UxEntry(const char* name)
{
    if (!g_hUxTheme)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(g_hUxTheme, name)));
}
} // namespace

BOOL VsIsAppThemed()
{
    auto fn = UxEntry<BOOL(WINAPI*)()>("IsAppThemed");
    return fn ? fn() : FALSE;
}

BOOL VsIsThemeActive()
{
    auto fn = UxEntry<BOOL(WINAPI*)()>("IsThemeActive");
    return fn ? fn() : FALSE;
}

HTHEME VsOpenThemeData(HWND hwnd, LPCWSTR classList)
{
    auto fn = UxEntry<HTHEME(WINAPI*)(HWND, LPCWSTR)>("OpenThemeData");
    return fn ? fn(hwnd, classList) : nullptr;
}

HRESULT VsDrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip)
{
    auto fn = UxEntry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*)>("DrawThemeBackground");
    return fn ? fn(theme, dc, part, state, rect, clip) : E_FAIL;
}

HRESULT VsCloseThemeData(HTHEME theme)
{
    auto fn = UxEntry<HRESULT(WINAPI*)(HTHEME)>("CloseThemeData");
    return fn ? fn(theme) : E_FAIL;
}

HRESULT VsDrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, DWORD flags, const RECT* rect)
{
    auto fn = UxEntry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*)>("DrawThemeText");
    return fn ? fn(theme, dc, part, state, text, -1, flags, 0, rect) : E_FAIL;
}

HRESULT VsGetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                             const RECT* bounds, RECT* extent)
{
    auto fn = UxEntry<HRESULT(WINAPI*)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*, RECT*)>(
        "GetThemeTextExtent");
    return fn ? fn(theme, dc, part, state, text, count, flags, bounds, extent) : E_FAIL;
}

HRESULT VsEnableThemeDialogTexture(HWND hwnd)
{
    auto fn = UxEntry<HRESULT(WINAPI*)(HWND, DWORD)>("EnableThemeDialogTexture");
    return fn ? fn(hwnd, 6) : E_FAIL;
}
