// Run-time bindings of "UxTheme.dll" (visual styles) and "dwmapi.dll" (desktop
// composition). Every wrapper answers with a fixed failure value when the library or
// the entry point is missing, so callers never need to know which system they run on.
#pragma once

#include <windows.h>
#include <uxtheme.h>

// Binds the visual-style library and owns at most one open theme at a time. Usual order:
// construct, OpenThemeData for a window and class list, then draw or measure; the destructor
// closes the theme and gives back the module if it was loaded here.
class CExtUxTheme
{
public:
    // Entry points, looked up in this order.
    enum EntryPoint
    {
        // The values index both g_arrEntryNames and m_arrEntries, so a new entry has to go to the
        // same place in the enum and in the name table. Not every entry has a wrapper.
        UXT_OpenThemeData = 0, UXT_OpenThemeDataEx, UXT_CloseThemeData,
        UXT_DrawThemeBackground, UXT_DrawThemeText, UXT_DrawThemeTextEx,
        UXT_GetThemeBackgroundContentRect, UXT_GetThemeBackgroundExtent,
        UXT_GetThemePartSize, UXT_GetThemeTextExtent, UXT_GetThemeTextMetrics,
        UXT_GetThemeBackgroundRegion, UXT_HitTestThemeBackground, UXT_DrawThemeEdge,
        UXT_DrawThemeIcon, UXT_IsThemePartDefined,
        UXT_IsThemeBackgroundPartiallyTransparent, UXT_GetThemeColor,
        UXT_GetThemeMetric, UXT_GetThemeString, UXT_GetThemeBool, UXT_GetThemeInt,
        UXT_GetThemeEnumValue, UXT_GetThemePosition, UXT_GetThemeFont,
        UXT_GetThemeRect, UXT_GetThemeMargins, UXT_GetThemeIntList,
        UXT_GetThemePropertyOrigin, UXT_SetWindowTheme, UXT_GetThemeFilename,
        UXT_GetThemeSysColor, UXT_GetThemeSysColorBrush, UXT_GetThemeSysBool,
        UXT_GetThemeSysSize, UXT_GetThemeSysFont, UXT_GetThemeSysString,
        UXT_GetThemeSysInt, UXT_IsThemeActive, UXT_IsAppThemed, UXT_GetWindowTheme,
        UXT_EnableThemeDialogTexture, UXT_IsThemeDialogTextureEnabled,
        UXT_GetThemeAppProperties, UXT_SetThemeAppProperties, UXT_GetCurrentThemeName,
        UXT_GetThemeDocumentationProperty, UXT_DrawThemeParentBackground,
        UXT_EnableTheming, UXT_DrawThemeBackgroundEx,
        UXT_ENTRY_COUNT
    };
    static const char* const g_arrEntryNames[UXT_ENTRY_COUNT];

    // Binds at once; a library that cannot be found leaves an object whose wrappers give their
    // fixed answers.
    CExtUxTheme();
    // Binds a library of another name (a missing name gives the unbound object).
    explicit CExtUxTheme(LPCSTR strModuleName);
    virtual ~CExtUxTheme();

    // Tells only that the module was found; single entries may still be null.
    bool IsLoaded() const { return m_hModule != nullptr; }
    // Null until an open succeeds. The handle stays owned by the object, so callers must not close
    // it themselves.
    HTHEME GetThemeHandle() const { return m_hTheme; }
    HWND GetThemeWindow() const { return m_hWndTheme; }
    const wchar_t* GetThemeClassList() const { return m_strClassList; }
    DWORD GetComCtlVersion() const { return m_dwComCtlVersion; }

    // A null or empty class list stands for the window's own class name. Opening for another
    // window or class list closes the theme kept so far, which ends the use of its handle.
    HTHEME OpenThemeData(HWND hWnd, const wchar_t* strClassList);
    HTHEME OpenThemeDataEx(HWND hWnd, const wchar_t* strClassList, DWORD dwFlags);
    // Passing true makes the call do nothing, so a caller can leave the theme open for the next
    // use.
    void CloseThemeData(bool bKeep = false);
    // Leaves m_hTheme as it is, so the kept theme should be closed through CloseThemeData, which
    // also forgets the handle.
    HRESULT CloseThemeHandle(HTHEME hTheme);

    HRESULT DrawThemeBackground(HDC hDC, int nPartId, int nStateId, const RECT* pRect,
                                const RECT* pClipRect);
    HRESULT DrawBackground(HWND hWnd, HDC hDC, int nPartId, int nStateId, const RECT* pRect,
                           const RECT* pClipRect);
    HRESULT DrawThemeText(HDC hDC, int nPartId, int nStateId, const wchar_t* strText,
                          int nCharCount, DWORD dwTextFlags, DWORD dwTextFlags2,
                          const RECT* pRect);
    // The count is in bytes of the 8-bit text, or negative for zero-terminated text.
    HRESULT DrawThemeText(HDC hDC, int nPartId, int nStateId, const char* strText,
                          int nCharCount, DWORD dwTextFlags, DWORD dwTextFlags2,
                          const RECT* pRect);
    HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const wchar_t* strText,
                            int nCharCount, DWORD dwFlags, RECT* pRect,
                            const DTTOPTS* pOptions);
    HRESULT DrawThemeTextEx(HDC hDC, int nPartId, int nStateId, const char* strText,
                            int nCharCount, DWORD dwFlags, RECT* pRect,
                            const DTTOPTS* pOptions);
    HRESULT GetThemePartSize(HDC hDC, int nPartId, int nStateId, const RECT* pRect,
                             THEMESIZE eSize, SIZE* pSize);
    HRESULT GetThemeColor(int nPartId, int nStateId, int nPropId, COLORREF* pColor);
    HRESULT GetThemeMetric(HDC hDC, int nPartId, int nStateId, int nPropId, int* pValue);
    HRESULT GetThemeBackgroundRegion(HDC hDC, int nPartId, int nStateId, const RECT* pRect,
                                     HRGN* pRegion);
    HRESULT GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const wchar_t* strText,
                               int nCharCount, DWORD dwTextFlags, const RECT* pBoundingRect,
                               RECT* pExtentRect);
    HRESULT GetThemeTextExtent(HDC hDC, int nPartId, int nStateId, const char* strText,
                               int nCharCount, DWORD dwTextFlags, const RECT* pBoundingRect,
                               RECT* pExtentRect);
    HRESULT GetCurrentThemeName(wchar_t* strThemeFileName, int nMaxNameChars,
                                wchar_t* strColorBuff, int nMaxColorChars,
                                wchar_t* strSizeBuff, int nMaxSizeChars);
    DWORD GetThemeAppProperties();
    BOOL IsThemeActive();
    bool IsAppThemed();
    // The argument adds the demand for COMCTL32 of major version 6 or later; without it the
    // version is not looked at.
    bool IsControlThemed(bool bRequireCommonControls6);
    bool IsNonClientThemed(bool bRequireCommonControls6);

protected:
    void Bind(LPCSTR strModuleName);

public:
    // Changes together with m_strClassList and m_hWndTheme: all three are set by a successful open
    // and cleared by a close.
    HTHEME  m_hTheme;
    HMODULE m_hModule;
    BYTE    m_nFlags;              // bit 0: the module was loaded here
    DWORD   m_dwComCtlVersion;     // COMCTL32 major in the high word, minor in the low
    // Kept to recognise a repeated open; it holds at most 259 characters and the terminator.
    wchar_t m_strClassList[260];
    // The window the theme was opened for. Closing calls the library only while this window
    // exists.
    HWND    m_hWndTheme;
    // Null where the module is missing or does not export the function; the wrappers test their
    // slot before each call.
    FARPROC m_arrEntries[UXT_ENTRY_COUNT];
};

// Process-wide: desktop composition is reported off while this is true.
extern bool g_bDwmCompositionOff;
// Process-wide, for tests of the glass paths: desktop composition is reported on while this
// is true and the switch above is false, without asking dwmapi (which may be missing).
extern bool g_bDwmCompositionOn;

#pragma pack(push, 1)
// Binds the composition library and keeps no state about any window. The one-byte packing puts
// m_arrEntries straight after the single byte m_nFlags: with 8-byte pointers and the virtual table
// pointer first, the module is at offset 8, the flags at 16 and the table at 17. Code sharing
// these objects has to see the same packing.
class CExtDWM
{
public:
    // Same rule as for the theme entries: the order must match g_arrEntryNames, with
    // DwmIsCompositionEnabled at index 8 in both.
    enum EntryPoint
    {
        DWM_DwmDefWindowProc = 0, DWM_DwmEnableBlurBehindWindow,
        DWM_DwmEnableComposition, DWM_DwmEnableMMCSS,
        DWM_DwmExtendFrameIntoClientArea, DWM_DwmGetColorizationColor,
        DWM_DwmGetCompositionTimingInfo, DWM_DwmGetWindowAttribute,
        DWM_DwmIsCompositionEnabled, DWM_DwmModifyPreviousDxFrameDuration,
        DWM_DwmQueryThumbnailSourceSize, DWM_DwmRegisterThumbnail,
        DWM_DwmSetDxFrameDuration, DWM_DwmSetPresentParameters,
        DWM_DwmSetWindowAttribute, DWM_DwmUnregisterThumbnail,
        DWM_DwmUpdateThumbnailProperties,
        DWM_ENTRY_COUNT
    };
    static const char* const g_arrEntryNames[DWM_ENTRY_COUNT];

    CExtDWM();
    // A null name skips the lookup and gives an unbound object.
    explicit CExtDWM(LPCSTR strModuleName);
    virtual ~CExtDWM();

    bool IsLoaded() const { return m_hModule != nullptr; }

    BOOL DwmDefWindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam,
                          LRESULT* pResult);
    HRESULT DwmExtendFrameIntoClientArea(HWND hWnd, const MARGINS* pMargins);
    HRESULT DwmGetWindowAttribute(HWND hWnd, DWORD dwAttribute, void* pValue, DWORD dwSize);
    HRESULT DwmSetWindowAttribute(HWND hWnd, DWORD dwAttribute, const void* pValue,
                                  DWORD dwSize);
    // Obeys the two switches above before asking the library, so its answer can differ from the
    // system's real state.
    HRESULT DwmIsCompositionEnabled(BOOL* pEnabled);
    bool IsCompositionEnabled();

protected:
    void Bind(LPCSTR strModuleName);

public:
    // Null when the library could not be bound. It is freed on destruction only when bit 0 of
    // m_nFlags is set.
    HMODULE m_hModule;
    BYTE    m_nFlags;              // bit 0: the module was loaded here
    FARPROC m_arrEntries[DWM_ENTRY_COUNT];
};
#pragma pack(pop)
