// Helpers of the classic painter tests: a fake tab window that answers the paint manager's
// questions, a DPI scope and the system colour of a colour index.
#pragma once

#include <gtest/gtest.h>

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintFunctions.h"
#include "PaintTestSupport.h"

class FakeTabWnd : public CObject, public CExtPmTabWndQuery
{
public:
    int m_nCount = 3;
    int m_nSelected = 0;
    int m_nHover = -1;
    int m_nOrientation = 0;
    DWORD m_dwStyle = 0;
    bool m_bOneNote = false;

    int PmTabGetItemCount() const override { return m_nCount; }
    int PmTabGetSelectedIndex() const override { return m_nSelected; }
    int PmTabGetHoverIndex() const override { return m_nHover; }
    int PmTabGetOrientation() const override { return m_nOrientation; }
    DWORD PmTabGetStyle() const override { return m_dwStyle; }
    bool PmTabIsOneNoteLook() const override { return m_bOneNote; }
};

// Puts the holder's DPI back after a test that changed it.
class DpiScope
{
public:
    explicit DpiScope(int nDpi) : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(nDpi, nDpi);
    }
    ~DpiScope() { g_PaintManagerHolder.SetScreenDpi(m_x, m_y); }

private:
    int m_x, m_y;
};

inline COLORREF Sys(int nIndex)
{
    return ::GetSysColor(nIndex);
}

// The screen depth the themes see, for one test.
class ScreenDepthScope
{
public:
    explicit ScreenDepthScope(int nBits) { OverrideScreenColorDepth(nBits); }
    ~ScreenDepthScope() { OverrideScreenColorDepth(0); }
};

#include "ExtUxTheme.h"

#include <cstring>
#include <vector>

// A visual style put in place of the system's for one test. Every part is a solid
// rectangle in a colour of its state whose top row is marked, so a test sees where a part
// went and which way it was turned; StylesOff() turns control theming off instead.
class InjectedTabStyle
{
public:
    static COLORREF StateColour(int nState) { return RGB(40 * nState, 100, 160); }
    static constexpr COLORREF kMark = RGB(250, 10, 10);

    struct Draw { int nPart, nState; RECT rc; };
    static std::vector<Draw>& Draws()
    {
        static std::vector<Draw> s_draws;
        return s_draws;
    }

    InjectedTabStyle()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        std::memcpy(m_arrSaved, ux.m_arrEntries, sizeof(m_arrSaved));
        m_hSavedModule = ux.m_hModule;
        m_dwSavedComCtl = ux.m_dwComCtlVersion;
        ux.CloseThemeData();
        Draws().clear();
        if (ux.m_hModule == nullptr)
            ux.m_hModule = ::GetModuleHandleA(nullptr);
        ux.m_dwComCtlVersion = MAKELONG(0, 6);
        Set(CExtUxTheme::UXT_IsThemeActive, &Yes);
        Set(CExtUxTheme::UXT_IsAppThemed, &Yes);
        Set(CExtUxTheme::UXT_GetThemeAppProperties, &Properties);
        Set(CExtUxTheme::UXT_OpenThemeData, &Open);
        Set(CExtUxTheme::UXT_CloseThemeData, &Close);
        Set(CExtUxTheme::UXT_DrawThemeBackground, &DrawPart);
    }
    ~InjectedTabStyle()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        ux.m_hTheme = nullptr;
        ux.m_hWndTheme = nullptr;
        std::memcpy(ux.m_arrEntries, m_arrSaved, sizeof(m_arrSaved));
        ux.m_hModule = m_hSavedModule;
        ux.m_dwComCtlVersion = m_dwSavedComCtl;
    }
    void StylesOff()
    {
        Set(CExtUxTheme::UXT_IsThemeActive, &No);
        Set(CExtUxTheme::UXT_IsAppThemed, &No);
    }

private:
    static BOOL WINAPI Yes() { return TRUE; }
    static BOOL WINAPI No() { return FALSE; }
    static DWORD WINAPI Properties() { return STAP_ALLOW_CONTROLS | STAP_ALLOW_NONCLIENT; }
    static HTHEME WINAPI Open(HWND, LPCWSTR) { return reinterpret_cast<HTHEME>(INT_PTR(0x7100)); }
    static HRESULT WINAPI Close(HTHEME) { return S_OK; }
    static HRESULT WINAPI DrawPart(HTHEME, HDC hDC, int nPart, int nState, const RECT* pRect,
                                   const RECT*)
    {
        Draws().push_back(Draw{ nPart, nState, *pRect });
        HBRUSH hFace = ::CreateSolidBrush(StateColour(nState));
        ::FillRect(hDC, pRect, hFace);
        ::DeleteObject(hFace);
        RECT rcTop = { pRect->left, pRect->top, pRect->right, pRect->top + 1 };
        HBRUSH hMark = ::CreateSolidBrush(kMark);
        ::FillRect(hDC, &rcTop, hMark);
        ::DeleteObject(hMark);
        return S_OK;
    }
    template <typename F>
    static void Set(int nEntry, F pfn)
    {
        g_PaintManagerHolder.m_UxTheme.m_arrEntries[nEntry] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void*>(pfn));
    }

    FARPROC m_arrSaved[CExtUxTheme::UXT_ENTRY_COUNT];
    HMODULE m_hSavedModule;
    DWORD m_dwSavedComCtl;
};
