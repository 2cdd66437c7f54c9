// A stand-in for the visual-style library, loaded by the dialog-base tests in its place: it
// answers whether styles are in use as the test sets it, opens only the class "Tab" (when the
// test lets it), paints every theme background it is asked for in one plain green, and notes
// each call.
#include <windows.h>
typedef HANDLE HTHEME;   // the library's own declarations are imports

#include <cwchar>

extern "C" {

struct FakeUxRecord
{
    int appThemed, active, tabOpens;      // the answers, set by the test
    int opens, draws, closes;             // the calls seen since
    int part, state, clipGiven;           // of the last drawing
    RECT rect;
    wchar_t openedClass[32];              // of the last opening
};

static FakeUxRecord g_record = {1, 1, 1, 0, 0, 0, -1, -1, 0, {0, 0, 0, 0}, L""};
static const COLORREF kGreen = RGB(10, 200, 30);

__declspec(dllexport) FakeUxRecord* FakeUx_Reset(int appThemed, int active, int tabOpens)
{
    const FakeUxRecord fresh = {appThemed, active, tabOpens, 0, 0, 0, -1, -1, 0, {0, 0, 0, 0}, L""};
    g_record = fresh;
    return &g_record;
}

__declspec(dllexport) COLORREF FakeUx_Colour()
{
    return kGreen;
}

__declspec(dllexport) BOOL WINAPI IsAppThemed()
{
    return g_record.appThemed;
}

__declspec(dllexport) BOOL WINAPI IsThemeActive()
{
    return g_record.active;
}

__declspec(dllexport) HTHEME WINAPI OpenThemeData(HWND, LPCWSTR classList)
{
    ++g_record.opens;
    std::wcsncpy(g_record.openedClass, classList ? classList : L"", 31);
    g_record.openedClass[31] = 0;
    if (g_record.tabOpens && classList && std::wcscmp(classList, L"Tab") == 0)
        return reinterpret_cast<HTHEME>(static_cast<ULONG_PTR>(0x7AB));
    return nullptr;
}

__declspec(dllexport) HRESULT WINAPI DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                                          const RECT* clip)
{
    if (theme != reinterpret_cast<HTHEME>(static_cast<ULONG_PTR>(0x7AB)) || !rect)
        return E_HANDLE;
    ++g_record.draws;
    g_record.part = part;
    g_record.state = state;
    g_record.rect = *rect;
    g_record.clipGiven = clip != nullptr;
    HBRUSH brush = ::CreateSolidBrush(kGreen);
    ::FillRect(dc, rect, brush);
    ::DeleteObject(brush);
    return S_OK;
}

__declspec(dllexport) HRESULT WINAPI CloseThemeData(HTHEME)
{
    ++g_record.closes;
    return S_OK;
}

} // extern "C"
