// The version resource of a program file, and the visual-style calls that go through
// the UxTheme module loaded at start-up (stub results when it is missing).
#pragma once

#include <framework/fwstring.h>
#include <uxtheme.h>

class CVersionInfo
{
public:
    explicit CVersionInfo(LPCSTR path);
    virtual ~CVersionInfo() = default;

    CString m_strComments;
    CString m_strCompanyName;
    CString m_strFileDescription;
    CString m_strFileVersion;
    CString m_strInternalName;
    CString m_strLegalCopyright;
    CString m_strLegalTrademarks;
    CString m_strOriginalFilename;
    CString m_strPrivateBuild;
    CString m_strProductName;
    CString m_strProductVersion;
    CString m_strSpecialBuild;
    DWORD m_dwTranslation;  // language id << 16 | code page
};

// The UxTheme module of the process (null when "UxTheme.dll" could not be loaded).
extern HMODULE g_hUxTheme;

BOOL VsIsAppThemed();
BOOL VsIsThemeActive();
HTHEME VsOpenThemeData(HWND hwnd, LPCWSTR classList);
HRESULT VsDrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip);
HRESULT VsCloseThemeData(HTHEME theme);
HRESULT VsDrawThemeText(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, DWORD flags, const RECT* rect);
HRESULT VsGetThemeTextExtent(HTHEME theme, HDC dc, int part, int state, LPCWSTR text, int count, DWORD flags,
                             const RECT* bounds, RECT* extent);
HRESULT VsEnableThemeDialogTexture(HWND hwnd);
