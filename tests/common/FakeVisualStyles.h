// Visual styles answered by the test: the paint-manager holder's theme binding is pointed at
// functions that record every part they are asked to draw (class, part, state, rectangle
// and clip) and paint it in a colour of its own, so a test reads both the calls and the
// pixels back. Classes can be made to fail to open, drawings to fail, and theme metrics
// can be given. The scope puts the binding back as it found it.
#pragma once

#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"

#include <cstring>
#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct FakeThemeDraw
{
    std::wstring cls;
    int part, state;
    RECT rc, clip;
};

struct FakeThemeText
{
    int part, state;
    std::wstring text;
    RECT rc;
};

class FakeVisualStyles
{
public:
    FakeVisualStyles()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        std::memcpy(m_saved, ux.m_arrEntries, sizeof(m_saved));
        m_hSavedModule = ux.m_hModule;
        m_dwSavedComCtl = ux.m_dwComCtlVersion;
        ux.CloseThemeData();
        State() = Recorded();
        if (ux.m_hModule == nullptr)
            ux.m_hModule = ::GetModuleHandleA(nullptr);
        Set(CExtUxTheme::UXT_IsThemeActive, &Active);
        Set(CExtUxTheme::UXT_IsAppThemed, &Active);
        Set(CExtUxTheme::UXT_GetThemeAppProperties, &Properties);
        Set(CExtUxTheme::UXT_OpenThemeData, &Open);
        Set(CExtUxTheme::UXT_CloseThemeData, &Close);
        Set(CExtUxTheme::UXT_DrawThemeBackground, &Draw);
        Set(CExtUxTheme::UXT_GetThemeMetric, &Metric);
        // Everything else that takes a theme handle answers "not there".
        Set(CExtUxTheme::UXT_OpenThemeDataEx, &OpenEx);
        Set(CExtUxTheme::UXT_DrawThemeText, &Text);
        Set(CExtUxTheme::UXT_DrawThemeTextEx, &NoTextEx);
        Set(CExtUxTheme::UXT_GetThemePartSize, &PartSize);
        Set(CExtUxTheme::UXT_GetThemeColor, &Colour);
        Set(CExtUxTheme::UXT_GetThemeBackgroundRegion, &NoRegion);
        Set(CExtUxTheme::UXT_GetThemeTextExtent, &NoExtent);
        Set(CExtUxTheme::UXT_GetCurrentThemeName, &NoName);
        ux.m_dwComCtlVersion = MAKELONG(0, 6);
    }
    ~FakeVisualStyles()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        ux.m_hTheme = nullptr;
        ux.m_hWndTheme = nullptr;
        std::memcpy(ux.m_arrEntries, m_saved, sizeof(m_saved));
        ux.m_hModule = m_hSavedModule;
        ux.m_dwComCtlVersion = m_dwSavedComCtl;
        State() = Recorded();
    }
    FakeVisualStyles(const FakeVisualStyles&) = delete;
    FakeVisualStyles& operator=(const FakeVisualStyles&) = delete;

    // Theming reported off (the binding stays injected), and on again.
    void Off()
    {
        Set(CExtUxTheme::UXT_IsThemeActive, &Inactive);
        Set(CExtUxTheme::UXT_IsAppThemed, &Inactive);
    }
    void On()
    {
        Set(CExtUxTheme::UXT_IsThemeActive, &Active);
        Set(CExtUxTheme::UXT_IsAppThemed, &Active);
    }
    void FailClass(const wchar_t* strClass) { State().failing.insert(strClass); }
    void ClearFailures() { State().failing.clear(); }
    // The true size a part reports (by default parts report none).
    void SetPartSize(int nPart, SIZE size) { State().partSizes[nPart] = size; }
    void ClearPartSizes() { State().partSizes.clear(); }
    // One colour answered for every colour property (by default there is none).
    void SetThemeColour(COLORREF clr)
    {
        State().bColour = true;
        State().clrTheme = clr;
    }
    // Theme texts recorded and drawn with DrawTextW (by default they fail, so the caller
    // draws them itself); FailTexts makes them fail again.
    void RecordTexts() { State().bTexts = true; }
    void FailTexts(bool bFail) { State().bTextsFail = bFail; }
    // Theme texts measured: every character as wide as given (as high as the DC's font
    // makes it), each measured text recorded with an empty rectangle; 0 makes measuring
    // fail again, as it does by default.
    void MeasureTexts(int nCharWidth)
    {
        State().nCharWidth = nCharWidth;
        Set(CExtUxTheme::UXT_GetThemeTextExtent, nCharWidth > 0 ? &Extent : &NoExtent);
    }
    static const std::vector<FakeThemeText>& Measured() { return State().measured; }
    static void ClearMeasured() { State().measured.clear(); }
    static const std::vector<FakeThemeText>& Texts() { return State().texts; }
    static void ClearTexts() { State().texts.clear(); }
    // Drawings of a part fail (and paint nothing) from its nth call on (0: the first).
    void FailPartFrom(int nPart, int nCall) { State().failFrom[nPart] = nCall; }
    void SetMetric(int nPart, int nProp, int nValue) { State().metrics[{ nPart, nProp }] = nValue; }
    // Parts painted in a colour the test chooses instead of PartColour, and, given a mark
    // colour, with their top row marked, so a test sees which way a part was turned.
    void PaintPartsBy(COLORREF (*pfnColour)(int nPart, int nState), COLORREF clrTopRow = CLR_NONE)
    {
        State().pfnColour = pfnColour;
        State().clrTopRow = clrTopRow;
    }
    static const std::vector<FakeThemeDraw>& Draws() { return State().draws; }
    static void ClearDraws() { State().draws.clear(); }
    // The colour a drawn part is painted in.
    static COLORREF PartColour(int nPart, int nState)
    {
        return RGB(20 + 10 * nPart, 20 + 10 * nState, 200);
    }

private:
    struct Recorded
    {
        std::vector<std::wstring> opened;       // class per handle (0x6000 + index)
        std::vector<FakeThemeDraw> draws;
        std::set<std::wstring> failing;
        std::map<int, int> failFrom;
        std::map<std::pair<int, int>, int> metrics;
        COLORREF (*pfnColour)(int, int) = nullptr;
        COLORREF clrTopRow = CLR_NONE;
        std::map<int, SIZE> partSizes;
        bool bColour = false;
        COLORREF clrTheme = 0;
        bool bTexts = false, bTextsFail = false;
        std::vector<FakeThemeText> texts;
        int nCharWidth = 0;
        std::vector<FakeThemeText> measured;
    };
    static Recorded& State()
    {
        static Recorded s;
        return s;
    }
    static BOOL WINAPI Active() { return TRUE; }
    static BOOL WINAPI Inactive() { return FALSE; }
    static DWORD WINAPI Properties() { return STAP_ALLOW_CONTROLS | STAP_ALLOW_NONCLIENT; }
    static HTHEME WINAPI Open(HWND, LPCWSTR strClass)
    {
        Recorded& s = State();
        if (strClass == nullptr || s.failing.count(strClass) != 0)
            return nullptr;
        s.opened.push_back(strClass);
        return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x6000 + s.opened.size() - 1));
    }
    static HRESULT WINAPI Close(HTHEME) { return S_OK; }
    static HTHEME WINAPI OpenEx(HWND hWnd, LPCWSTR strClass, DWORD) { return Open(hWnd, strClass); }
    static HRESULT WINAPI Text(HTHEME, HDC hDC, int nPart, int nState, LPCWSTR strText,
                               int nCount, DWORD dwFlags, DWORD, const RECT* pRect)
    {
        Recorded& s = State();
        if (!s.bTexts || s.bTextsFail)
            return E_FAIL;
        const size_t nLen = nCount < 0 ? std::wcslen(strText) : static_cast<size_t>(nCount);
        s.texts.push_back(FakeThemeText{ nPart, nState, std::wstring(strText, nLen), *pRect });
        RECT rc = *pRect;
        ::DrawTextW(hDC, strText, nCount, &rc, dwFlags);
        return S_OK;
    }
    static HRESULT WINAPI NoTextEx(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, RECT*,
                                   const DTTOPTS*)
    {
        return E_FAIL;
    }
    static HRESULT WINAPI PartSize(HTHEME, HDC, int nPart, int, const RECT*, THEMESIZE,
                                   SIZE* pSize)
    {
        auto it = State().partSizes.find(nPart);
        if (it == State().partSizes.end())
            return E_FAIL;
        *pSize = it->second;
        return S_OK;
    }
    static HRESULT WINAPI Colour(HTHEME, int, int, int, COLORREF* pColour)
    {
        if (!State().bColour)
            return E_FAIL;
        *pColour = State().clrTheme;
        return S_OK;
    }
    static HRESULT WINAPI NoRegion(HTHEME, HDC, int, int, const RECT*, HRGN*) { return E_FAIL; }
    static HRESULT WINAPI NoExtent(HTHEME, HDC, int, int, LPCWSTR, int, DWORD, const RECT*,
                                   RECT*)
    {
        return E_FAIL;
    }
    static HRESULT WINAPI Extent(HTHEME, HDC hDC, int nPart, int nState, LPCWSTR strText,
                                 int nCount, DWORD, const RECT*, RECT* pExtent)
    {
        Recorded& s = State();
        const size_t nLen = nCount < 0 ? std::wcslen(strText) : static_cast<size_t>(nCount);
        s.measured.push_back(FakeThemeText{ nPart, nState, std::wstring(strText, nLen),
                                            RECT{ 0, 0, 0, 0 } });
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32W(hDC, strText, static_cast<int>(nLen), &size);
        *pExtent = RECT{ 0, 0, static_cast<LONG>(nLen) * s.nCharWidth, size.cy };
        return S_OK;
    }
    static HRESULT WINAPI NoName(LPWSTR, int, LPWSTR, int, LPWSTR, int) { return E_FAIL; }
    static HRESULT WINAPI Draw(HTHEME hTheme, HDC hDC, int nPart, int nState, const RECT* pRect,
                               const RECT* pClip)
    {
        Recorded& s = State();
        const size_t i = static_cast<size_t>(reinterpret_cast<INT_PTR>(hTheme) - 0x6000);
        FakeThemeDraw call = { i < s.opened.size() ? s.opened[i] : L"?", nPart, nState, *pRect,
                               pClip != nullptr ? *pClip : *pRect };
        int nCalls = 0;
        for (const FakeThemeDraw& d : s.draws)
            nCalls += d.part == nPart ? 1 : 0;
        auto it = s.failFrom.find(nPart);
        s.draws.push_back(call);
        if (it != s.failFrom.end() && nCalls >= it->second)
            return E_FAIL;
        RECT rc;
        if (::IntersectRect(&rc, pRect, &call.clip)) {
            const COLORREF clr = s.pfnColour != nullptr ? s.pfnColour(nPart, nState)
                                                        : PartColour(nPart, nState);
            HBRUSH hBrush = ::CreateSolidBrush(clr);
            ::FillRect(hDC, &rc, hBrush);
            ::DeleteObject(hBrush);
        }
        const RECT rcTop = { pRect->left, pRect->top, pRect->right, pRect->top + 1 };
        if (s.clrTopRow != CLR_NONE && ::IntersectRect(&rc, &rcTop, &call.clip)) {
            HBRUSH hMark = ::CreateSolidBrush(s.clrTopRow);
            ::FillRect(hDC, &rc, hMark);
            ::DeleteObject(hMark);
        }
        return S_OK;
    }
    static HRESULT WINAPI Metric(HTHEME, HDC, int nPart, int, int nProp, int* pValue)
    {
        Recorded& s = State();
        auto it = s.metrics.find({ nPart, nProp });
        if (it == s.metrics.end())
            return E_FAIL;
        *pValue = it->second;
        return S_OK;
    }
    template <typename F>
    static void Set(int nEntry, F pfn)
    {
        g_PaintManagerHolder.m_UxTheme.m_arrEntries[nEntry] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void*>(pfn));
    }

    FARPROC m_saved[CExtUxTheme::UXT_ENTRY_COUNT];
    HMODULE m_hSavedModule;
    DWORD m_dwSavedComCtl;
};
