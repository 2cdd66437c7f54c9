/*
 * Looks up visual-style and desktop-composition functions at run time and calls them through
 * stored addresses. Each constructor hands a module name to Bind, which finds or loads the library
 * and fills a table indexed by the entry enum; the wrappers cast a slot to its signature and
 * answer with a fixed value when it is null. The theme object keeps one open handle with its
 * window and class list, and the drawing and measuring wrappers work on that handle, so a theme
 * has to be opened first. Composition questions pass two process-wide switches before the library
 * is asked.
 */
#include "ExtUxTheme.h"
#include "ExtPaintFunctions.h"

#include <dwmapi.h>
#include <cstring>
#include <cwchar>
#include <vector>

// While this holds, as it does from the start, DwmIsCompositionEnabled answers FALSE without
// calling the library, whatever the other switch says.
bool g_bDwmCompositionOff = true;
// Takes effect only once the switch above is false; with both false the library decides.
bool g_bDwmCompositionOn = false;

namespace {

// Turns a looked-up address into a typed function pointer. Nothing checks the cast, so each PFN
// typedef has to match the exported function's parameters and its WINAPI calling convention
// exactly.
template <typename T>
T Entry(FARPROC p)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(p));
}

// S_FALSE is a success code: FAILED() is false for it. A caller that must know whether the call
// took place has to compare the result with S_OK.
const HRESULT kMissingHResult = S_FALSE;

// 8-bit text to a temporary wide buffer; null when the text cannot be converted.
class WideText
{
public:
    // A negative count means zero-terminated text. For "ab" and -1 the conversion needs 3
    // characters, terminator included, and Count() stays -1; for "ab" and 2 it needs 2, and
    // Count() is 2. Every early return leaves the object invalid, with Get() null and Count() 0.
    WideText(const char* strText, int nCharCount)
    {
        if (strText == nullptr)
            return;
        size_t nLength = nCharCount < 0 ? std::strlen(strText) : static_cast<size_t>(nCharCount);
        // Bounds the length so that it and the buffer size derived from it stay within the range
        // of an int.
        if (nLength >= 0x3FFFFFFF)
            return;
        const int nSource = nCharCount < 0 ? -1 : nCharCount;
        const int nNeeded = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, nSource, nullptr, 0);
        // A count of 0 also gives nNeeded 0, but then nLength is 0 too: that is valid empty text,
        // not a failed conversion.
        if (nNeeded <= 0 && nLength != 0)
            return;
        // The extra zero character ends the text even when an explicit count made the conversion
        // leave out the terminator.
        m_buffer.assign(static_cast<size_t>(nNeeded) + 1, L'\0');
        if (nNeeded > 0
            && ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, nSource, m_buffer.data(),
                                     nNeeded) <= 0) {
            m_buffer.clear();
            return;
        }
        // An explicit count becomes the number of wide characters, which can be smaller than the
        // byte count: two bytes of a double-byte character give 1.
        m_nCount = nCharCount < 0 ? -1 : nNeeded;
        m_bValid = true;
    }
    // The pointer belongs to this object, so the object has to outlive the call that uses the
    // text.
    const wchar_t* Get() const { return m_bValid ? m_buffer.data() : nullptr; }
    int Count() const { return m_nCount; }

private:
    std::vector<wchar_t> m_buffer;
    int m_nCount = 0;
    bool m_bValid = false;
};

} // namespace

// The position of a name is its slot in m_arrEntries, so this order must follow EntryPoint
// exactly: GetThemePartSize is at index 8 in both. A name out of step would put a function behind
// a wrapper with another signature.
const char* const CExtUxTheme::g_arrEntryNames[CExtUxTheme::UXT_ENTRY_COUNT] = {
    "OpenThemeData", "OpenThemeDataEx", "CloseThemeData", "DrawThemeBackground",
    "DrawThemeText", "DrawThemeTextEx", "GetThemeBackgroundContentRect",
    "GetThemeBackgroundExtent", "GetThemePartSize", "GetThemeTextExtent",
    "GetThemeTextMetrics", "GetThemeBackgroundRegion", "HitTestThemeBackground",
    "DrawThemeEdge", "DrawThemeIcon", "IsThemePartDefined",
    "IsThemeBackgroundPartiallyTransparent", "GetThemeColor", "GetThemeMetric",
    "GetThemeString", "GetThemeBool", "GetThemeInt", "GetThemeEnumValue", "GetThemePosition",
    "GetThemeFont", "GetThemeRect", "GetThemeMargins", "GetThemeIntList",
    "GetThemePropertyOrigin", "SetWindowTheme", "GetThemeFilename", "GetThemeSysColor",
    "GetThemeSysColorBrush", "GetThemeSysBool", "GetThemeSysSize", "GetThemeSysFont",
    "GetThemeSysString", "GetThemeSysInt", "IsThemeActive", "IsAppThemed", "GetWindowTheme",
    "EnableThemeDialogTexture", "IsThemeDialogTextureEnabled", "GetThemeAppProperties",
    "SetThemeAppProperties", "GetCurrentThemeName", "GetThemeDocumentationProperty",
    "DrawThemeParentBackground", "EnableTheming", "DrawThemeBackgroundEx",
};

CExtUxTheme::CExtUxTheme()
{
    Bind("UxTheme.dll");
}

CExtUxTheme::CExtUxTheme(LPCSTR strModuleName)
{
    Bind(strModuleName);
}

// Sets every member without releasing anything, so it belongs in a constructor, not on an object
// that already holds a theme or a module.
void CExtUxTheme::Bind(LPCSTR strModuleName)
{
    m_hTheme = nullptr;
    m_hModule = nullptr;
    m_nFlags = 0;
    m_hWndTheme = nullptr;
    std::memset(m_strClassList, 0, sizeof(m_strClassList));
    std::memset(m_arrEntries, 0, sizeof(m_arrEntries));
    m_dwComCtlVersion = GetDllVersionNumber("COMCTL32.DLL");
    if (strModuleName != nullptr) {
        // A module already in the process is used as it is. GetModuleHandle adds no reference, so
        // bit 0 stays clear and the destructor leaves the module alone; only a successful
        // LoadLibrary sets the bit.
        m_hModule = ::GetModuleHandleA(strModuleName);
        if (m_hModule == nullptr) {
            m_hModule = ::LoadLibraryA(strModuleName);
            if (m_hModule != nullptr)
                m_nFlags |= 0x01;
        }
    }
    if (m_hModule != nullptr) {
        // A function the library does not export leaves its slot null, and its wrapper then gives
        // its fixed answer while the others go on working.
        for (int i = 0; i < UXT_ENTRY_COUNT; ++i)
            m_arrEntries[i] = ::GetProcAddress(m_hModule, g_arrEntryNames[i]);
    }
    m_strClassList[0] = L'\0';
}

CExtUxTheme::~CExtUxTheme()
{
    // The theme goes first, because closing it calls into the module that may be unloaded next.
    CloseThemeData(false);
    if (m_hModule != nullptr && (m_nFlags & 0x01) != 0)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

// Calls the library only for a non-null handle and while the window kept in m_hWndTheme still
// exists; otherwise it answers S_FALSE. It changes no member, so resetting the kept state is left
// to CloseThemeData.
HRESULT CExtUxTheme::CloseThemeHandle(HTHEME hTheme)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_CloseThemeData]);
    if (hTheme == nullptr || pfn == nullptr || !::IsWindow(m_hWndTheme))
        return kMissingHResult;
    try {
        return pfn(hTheme);
    } catch (...) {
        return kMissingHResult;
    }
}

// Drops the kept theme, so that the next open asks the library again. With bKeep true, or with no
// theme open, nothing changes.
void CExtUxTheme::CloseThemeData(bool bKeep)
{
    if (m_hTheme == nullptr || bKeep)
        return;
    // Must run before m_hWndTheme is cleared: CloseThemeHandle tests that window and would skip
    // the library call for a null one.
    CloseThemeHandle(m_hTheme);
    m_hTheme = nullptr;
    m_strClassList[0] = L'\0';
    m_hWndTheme = nullptr;
}

// Settles which class list to open: the given one, or the window's own class name when the list is
// null or empty. With neither, the result is an empty string.
static void TakeClassList(wchar_t (&work)[260], HWND hWnd, const wchar_t* strClassList)
{
    // Clearing the whole array gives wcsncpy its terminator: at most 259 characters are copied, so
    // the last of the 260 stays zero. Longer lists are cut.
    std::memset(work, 0, sizeof(work));
    if (strClassList != nullptr)
        std::wcsncpy(work, strClassList, 259);
    if (work[0] == L'\0' && hWnd != nullptr) {
        char strClass[260] = { 0 };
        if (::GetClassNameA(hWnd, strClass, 260) > 0)
            ::MultiByteToWideChar(CP_ACP, 0, strClass, -1, work, 259);
    }
}

// Returns the kept handle when the same theme is asked for again, otherwise replaces it. The
// handle stays the object's own and lasts until the next differing open, CloseThemeData or the
// destructor. A missing entry returns null and leaves an open theme untouched.
HTHEME CExtUxTheme::OpenThemeData(HWND hWnd, const wchar_t* strClassList)
{
    typedef HTHEME (WINAPI* PFN)(HWND, LPCWSTR);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_OpenThemeData]);
    if (pfn == nullptr)
        return nullptr;
    wchar_t work[260];
    TakeClassList(work, hWnd, strClassList);
    // The match ignores case: "BUTTON" after "Button" on the same living window gives the kept
    // handle. The IsWindow test keeps a destroyed window from matching, and a null window never
    // matches, so that case is opened anew each time.
    if (m_hTheme != nullptr && _wcsicmp(work, m_strClassList) == 0 && hWnd == m_hWndTheme
        && ::IsWindow(m_hWndTheme))
        return m_hTheme;
    CloseThemeData(false);
    m_hTheme = pfn(hWnd, work);
    // Window and class list are recorded only for a handle that was really opened; after a failed
    // open all three kept values are empty and the next call tries again.
    m_strClassList[0] = L'\0';
    m_hWndTheme = nullptr;
    if (m_hTheme != nullptr) {
        std::memcpy(m_strClassList, work, sizeof(work));
        m_hWndTheme = hWnd;
    }
    return m_hTheme;
}

// Shares the kept handle, window and class list with OpenThemeData, so a theme opened by either
// one is replaced or closed by the other in the same way.
HTHEME CExtUxTheme::OpenThemeDataEx(HWND hWnd, const wchar_t* strClassList, DWORD dwFlags)
{
    typedef HTHEME (WINAPI* PFN)(HWND, LPCWSTR, DWORD);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_OpenThemeDataEx]);
    if (pfn == nullptr)
        return nullptr;
    wchar_t work[260];
    TakeClassList(work, hWnd, strClassList);
    if (m_hTheme != nullptr && _wcsicmp(work, m_strClassList) == 0 && hWnd == m_hWndTheme
        && ::IsWindow(m_hWndTheme))
        return m_hTheme;
    CloseThemeData(false);
    m_hTheme = pfn(hWnd, work, dwFlags);
    m_strClassList[0] = L'\0';
    m_hWndTheme = nullptr;
    if (m_hTheme != nullptr) {
        std::memcpy(m_strClassList, work, sizeof(work));
        m_hWndTheme = hWnd;
    }
    return m_hTheme;
}

HRESULT CExtUxTheme::DrawThemeBackground(HDC hDC, int nPartId, int nStateId, const RECT* pRect,
                                         const RECT* pClipRect)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, const RECT*, const RECT*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_DrawThemeBackground]);
    if (pfn == nullptr)
        return kMissingHResult;
    // Passes the kept handle as it stands, like the other part wrappers; none of them opens a
    // theme by itself.
    return pfn(m_hTheme, hDC, nPartId, nStateId, pRect, pClipRect);
}

HRESULT CExtUxTheme::DrawBackground(HWND /*hWnd*/, HDC hDC, int nPartId, int nStateId,
                                    const RECT* pRect, const RECT* pClipRect)
{
    RECT rc = { 0, 0, 0, 0 };
    RECT rcClip = { 0, 0, 0, 0 };
    if (pRect != nullptr)
        rc = *pRect;
    if (pClipRect != nullptr)
        rcClip = *pClipRect;
    return DrawThemeBackground(hDC, nPartId, nStateId, &rc, &rcClip);
}

HRESULT CExtUxTheme::DrawThemeText(HDC hDC, int nPartId, int nStateId, const wchar_t* strText,
                                   int nCharCount, DWORD dwTextFlags, DWORD dwTextFlags2,
                                   const RECT* pRect)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, DWORD, const RECT*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_DrawThemeText]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, hDC, nPartId, nStateId, strText, nCharCount, dwTextFlags,
               dwTextFlags2, pRect);
}

// Converts the text with the thread's code page and goes on to the wide overload. The count handed
// on is in wide characters or -1, never the original byte count.
HRESULT CExtUxTheme::DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* strText,
                                   int nCharCount, DWORD dwTextFlags, DWORD dwTextFlags2,
                                   const RECT* pRect)
{
    // A local object, so the converted text lives until the wide overload has returned.
    WideText text(strText, nCharCount);
    return DrawThemeText(hDC, nPartId, nStateId, text.Get(), text.Count(), dwTextFlags,
                         dwTextFlags2, pRect);
}

HRESULT CExtUxTheme::DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const wchar_t* strText,
                                     int nCharCount, DWORD dwFlags, RECT* pRect,
                                     const DTTOPTS* pOptions)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*,
                                  const DTTOPTS*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_DrawThemeTextEx]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, hDC, nPartId, nStateId, strText, nCharCount, dwFlags, pRect, pOptions);
}

// Same conversion as the 8-bit DrawThemeText. pRect is passed through unchanged, so whatever the
// library writes into it reaches the caller.
HRESULT CExtUxTheme::DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* strText,
                                     int nCharCount, DWORD dwFlags, RECT* pRect,
                                     const DTTOPTS* pOptions)
{
    WideText text(strText, nCharCount);
    return DrawThemeTextEx(hDC, nPartId, nStateId, text.Get(), text.Count(), dwFlags, pRect,
                           pOptions);
}

// With the entry missing, *pSize is left unwritten although the result is a success code, so the
// caller should set it beforehand. The same holds for the output of the other Get wrappers that
// return an HRESULT.
HRESULT CExtUxTheme::GetThemePartSize(HDC hDC, int nPartId, int nStateId, const RECT* pRect,
                                      THEMESIZE eSize, SIZE* pSize)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetThemePartSize]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, hDC, nPartId, nStateId, pRect, eSize, pSize);
}

HRESULT CExtUxTheme::GetThemeColor(int nPartId, int nStateId, int nPropId, COLORREF* pColor)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, int, int, int, COLORREF*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetThemeColor]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, nPartId, nStateId, nPropId, pColor);
}

HRESULT CExtUxTheme::GetThemeMetric(HDC hDC, int nPartId, int nStateId, int nPropId,
                                    int* pValue)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, int, int*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetThemeMetric]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, hDC, nPartId, nStateId, nPropId, pValue);
}

HRESULT CExtUxTheme::GetThemeBackgroundRegion(HDC hDC, int nPartId, int nStateId,
                                              const RECT* pRect, HRGN* pRegion)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, const RECT*, HRGN*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetThemeBackgroundRegion]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, hDC, nPartId, nStateId, pRect, pRegion);
}

HRESULT CExtUxTheme::GetThemeTextExtent(HDC hDC, int nPartId, int nStateId,
                                        const wchar_t* strText, int nCharCount,
                                        DWORD dwTextFlags, const RECT* pBoundingRect,
                                        RECT* pExtentRect)
{
    typedef HRESULT (WINAPI* PFN)(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*,
                                  RECT*);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetThemeTextExtent]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(m_hTheme, hDC, nPartId, nStateId, strText, nCharCount, dwTextFlags,
               pBoundingRect, pExtentRect);
}

// Measures with the same text conversion the 8-bit DrawThemeText uses, so measured and drawn text
// agree.
HRESULT CExtUxTheme::GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const char* strText,
                                        int nCharCount, DWORD dwTextFlags,
                                        const RECT* pBoundingRect, RECT* pExtentRect)
{
    WideText text(strText, nCharCount);
    return GetThemeTextExtent(hDC, nPartId, nStateId, text.Get(), text.Count(), dwTextFlags,
                              pBoundingRect, pExtentRect);
}

// Asks about the visual style in use, not about the open theme: it needs no handle and works
// before any OpenThemeData. The three counts are buffer sizes in characters.
HRESULT CExtUxTheme::GetCurrentThemeName(wchar_t* strThemeFileName, int nMaxNameChars,
                                         wchar_t* strColorBuff, int nMaxColorChars,
                                         wchar_t* strSizeBuff, int nMaxSizeChars)
{
    typedef HRESULT (WINAPI* PFN)(LPWSTR, int, LPWSTR, int, LPWSTR, int);
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetCurrentThemeName]);
    if (pfn == nullptr)
        return kMissingHResult;
    return pfn(strThemeFileName, nMaxNameChars, strColorBuff, nMaxColorChars, strSizeBuff,
               nMaxSizeChars);
}

// A missing entry answers 0, no STAP_ bit set, which makes both themed checks below answer false.
DWORD CExtUxTheme::GetThemeAppProperties()
{
    typedef DWORD (WINAPI* PFN)();
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_GetThemeAppProperties]);
    return pfn == nullptr ? 0 : pfn();
}

BOOL CExtUxTheme::IsThemeActive()
{
    typedef BOOL (WINAPI* PFN)();
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_IsThemeActive]);
    return pfn == nullptr ? FALSE : pfn();
}

// Unlike IsThemeActive, this turns an exception thrown by the library call into false.
bool CExtUxTheme::IsAppThemed()
{
    typedef BOOL (WINAPI* PFN)();
    PFN pfn = Entry<PFN>(m_arrEntries[UXT_IsAppThemed]);
    if (m_hModule == nullptr || pfn == nullptr)
        return false;
    try {
        return pfn() != FALSE;
    } catch (...) {
        return false;
    }
}

// Needs a bound library, an active visual style, the application's permission to theme controls
// and, on request, common controls of major version 6 or later.
bool CExtUxTheme::IsControlThemed(bool bRequireCommonControls6)
{
    if (m_hModule == nullptr || !IsThemeActive())
        return false;
    if ((GetThemeAppProperties() & STAP_ALLOW_CONTROLS) == 0)
        return false;
    // The major version is in the high word: 6.10 is 0x0006000A and passes, 5.82 is 0x00050052 and
    // does not.
    return !bRequireCommonControls6 || HIWORD(m_dwComCtlVersion) >= 6;
}

// The same chain of tests as IsControlThemed, but with the permission bit for window frames, so
// the two can differ when an application allows only one of them.
bool CExtUxTheme::IsNonClientThemed(bool bRequireCommonControls6)
{
    if (m_hModule == nullptr || !IsThemeActive())
        return false;
    if ((GetThemeAppProperties() & STAP_ALLOW_NONCLIENT) == 0)
        return false;
    return !bRequireCommonControls6 || HIWORD(m_dwComCtlVersion) >= 6;
}

// ---------------------------------------------------------------------------------------

const char* const CExtDWM::g_arrEntryNames[CExtDWM::DWM_ENTRY_COUNT] = {
    "DwmDefWindowProc", "DwmEnableBlurBehindWindow", "DwmEnableComposition",
    "DwmEnableMMCSS", "DwmExtendFrameIntoClientArea", "DwmGetColorizationColor",
    "DwmGetCompositionTimingInfo", "DwmGetWindowAttribute", "DwmIsCompositionEnabled",
    "DwmModifyPreviousDxFrameDuration", "DwmQueryThumbnailSourceSize", "DwmRegisterThumbnail",
    "DwmSetDxFrameDuration", "DwmSetPresentParameters", "DwmSetWindowAttribute",
    "DwmUnregisterThumbnail", "DwmUpdateThumbnailProperties",
};

CExtDWM::CExtDWM()
{
    Bind("dwmapi.dll");
}

CExtDWM::CExtDWM(LPCSTR strModuleName)
{
    Bind(strModuleName);
}

// Follows the theme binding's rule: bit 0 is set only when LoadLibrary took a reference here, and
// that reference is what the destructor gives back.
void CExtDWM::Bind(LPCSTR strModuleName)
{
    m_hModule = nullptr;
    m_nFlags = 0;
    std::memset(m_arrEntries, 0, sizeof(m_arrEntries));
    if (strModuleName != nullptr) {
        m_hModule = ::GetModuleHandleA(strModuleName);
        if (m_hModule == nullptr) {
            m_hModule = ::LoadLibraryA(strModuleName);
            if (m_hModule != nullptr)
                m_nFlags |= 0x01;
        }
    }
    if (m_hModule != nullptr) {
        for (int i = 0; i < DWM_ENTRY_COUNT; ++i)
            m_arrEntries[i] = ::GetProcAddress(m_hModule, g_arrEntryNames[i]);
    }
}

CExtDWM::~CExtDWM()
{
    if (m_hModule != nullptr && (m_nFlags & 0x01) != 0)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

// FALSE for a missing entry reads as "message not handled", so the caller goes on with its own
// processing; *pResult is not written then.
BOOL CExtDWM::DwmDefWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                               LRESULT* pResult)
{
    typedef BOOL (WINAPI* PFN)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
    PFN pfn = Entry<PFN>(m_arrEntries[DWM_DwmDefWindowProc]);
    return pfn == nullptr ? FALSE : pfn(hWnd, nMsg, wParam, lParam, pResult);
}

HRESULT CExtDWM::DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMargins)
{
    typedef HRESULT (WINAPI* PFN)(HWND, const MARGINS*);
    PFN pfn = Entry<PFN>(m_arrEntries[DWM_DwmExtendFrameIntoClientArea]);
    return pfn == nullptr ? kMissingHResult : pfn(hWnd, pMargins);
}

HRESULT CExtDWM::DwmGetWindowAttribute(HWND hWnd, DWORD dwAttribute, void* pValue,
                                       DWORD dwSize)
{
    typedef HRESULT (WINAPI* PFN)(HWND, DWORD, void*, DWORD);
    PFN pfn = Entry<PFN>(m_arrEntries[DWM_DwmGetWindowAttribute]);
    return pfn == nullptr ? kMissingHResult : pfn(hWnd, dwAttribute, pValue, dwSize);
}

HRESULT CExtDWM::DwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, const void* pValue,
                                       DWORD dwSize)
{
    typedef HRESULT (WINAPI* PFN)(HWND, DWORD, const void*, DWORD);
    PFN pfn = Entry<PFN>(m_arrEntries[DWM_DwmSetWindowAttribute]);
    return pfn == nullptr ? kMissingHResult : pfn(hWnd, dwAttribute, pValue, dwSize);
}

HRESULT CExtDWM::DwmIsCompositionEnabled(BOOL* pEnabled)
{
    // Either switch settles the answer without the library, and off wins: with both true the
    // result is FALSE. The result is S_OK even for a null pEnabled.
    if (g_bDwmCompositionOff || g_bDwmCompositionOn) {
        if (pEnabled != nullptr)
            *pEnabled = g_bDwmCompositionOff ? FALSE : TRUE;
        return S_OK;
    }
    typedef HRESULT (WINAPI* PFN)(BOOL*);
    PFN pfn = Entry<PFN>(m_arrEntries[DWM_DwmIsCompositionEnabled]);
    return pfn == nullptr ? kMissingHResult : pfn(pEnabled);
}

// Gives a plain yes or no, with every failure counted as no.
bool CExtDWM::IsCompositionEnabled()
{
    // Comes before the module test so that the forced answer also holds where the library could
    // not be bound.
    if (!g_bDwmCompositionOff && g_bDwmCompositionOn)
        return true;
    if (m_hModule == nullptr)
        return false;
    // The starting value matters: a missing entry returns S_FALSE, which FAILED() lets through,
    // and the untouched FALSE then gives the answer.
    BOOL bEnabled = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&bEnabled)))
        return false;
    return bEnabled != FALSE;
}
