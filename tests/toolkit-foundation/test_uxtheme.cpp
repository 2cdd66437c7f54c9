// Visual-style and composition bindings: fixed answers without the libraries, one held
// theme handle for repeated requests, the 8-bit text forms.
#include <gtest/gtest.h>
#include "ExtUxTheme.h"
#include "ExtPaintFunctions.h"

#include <string>

namespace {

// Exercises the run-time bindings to the visual-style and composition libraries without looking at
// what they paint. A wrapper keeps its entry points in an array, and the tests overwrite chosen
// slots with local functions that record their arguments in file-level variables such as these
// counters. Wrappers built on a library name that does not exist show the fallback answers; those
// built on the system library show that the slots are bound. The counters outlive a test, so the
// handle test zeroes them first, and it installs FakeOpen and FakeClose before its first request.
int g_opens = 0, g_closes = 0;
std::wstring g_lastClassList;

// Returns a new non-null handle on each call, 0x1001 first and then 0x1002, so two equal handles
// prove that no second open took place.
HTHEME WINAPI FakeOpen(HWND, LPCWSTR classList)
{
    ++g_opens;
    // A wide string must not be built from a null pointer, so null is recorded as a marker text.
    g_lastClassList = classList != nullptr ? classList : L"<null>";
    return reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x1000 + g_opens));
}

HRESULT WINAPI FakeClose(HTHEME)
{
    ++g_closes;
    return S_OK;
}

// Owns a real, never shown window. The handle test needs one because the binding reads the
// window's class name and reacts to the window's destruction.
class ProbeWindowUxtheme
{
public:
    explicit ProbeWindowUxtheme(const char* className)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = className;
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowA(className, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    }
    ~ProbeWindowUxtheme() { Destroy(); }
    // Can be called in the middle of a test; clearing the member keeps the destructor from
    // destroying the same window twice.
    void Destroy()
    {
        if (m_hWnd != nullptr)
            ::DestroyWindow(m_hWnd);
        m_hWnd = nullptr;
    }
    HWND m_hWnd;
};

} // namespace

TEST(UxThemeBinding, MissingLibraryGivesFixedAnswers)
{
    // Loading fails for this name, so the calls below are answered by the wrapper itself.
    CExtUxTheme ux("zz-no-such-uxtheme.dll");
    ASSERT_FALSE(ux.IsLoaded());
    RECT rc = { 0, 0, 10, 10 };
    SIZE sz = { 0, 0 };
    COLORREF clr = 0;
    int value = 0;
    HRGN hRgn = nullptr;
    wchar_t name[260], colour[260];
    HDC hDC = ::GetDC(nullptr);
    EXPECT_EQ(nullptr, ux.OpenThemeData(nullptr, L"BUTTON"));
    EXPECT_EQ(nullptr, ux.OpenThemeDataEx(nullptr, L"BUTTON", 0));
    // S_FALSE is a success code, so SUCCEEDED() is true for it. A caller that must know whether
    // something was drawn has to compare with S_OK.
    EXPECT_EQ(S_FALSE, ux.DrawThemeBackground(hDC, 1, 1, &rc, &rc));
    EXPECT_EQ(S_FALSE, ux.DrawBackground(nullptr, hDC, 1, 1, &rc, nullptr));
    EXPECT_EQ(S_FALSE, ux.DrawThemeText(hDC, 1, 1, L"x", 1, 0, 0, &rc));
    EXPECT_EQ(S_FALSE, ux.DrawThemeText(hDC, 1, 1, "x", 1, 0, 0, &rc));
    EXPECT_EQ(S_FALSE, ux.DrawThemeTextEx(hDC, 1, 1, L"x", 1, 0, &rc, nullptr));
    EXPECT_EQ(S_FALSE, ux.DrawThemeTextEx(hDC, 1, 1, "x", 1, 0, &rc, nullptr));
    EXPECT_EQ(S_FALSE, ux.GetThemePartSize(hDC, 1, 1, &rc, TS_TRUE, &sz));
    EXPECT_EQ(S_FALSE, ux.GetThemeColor(1, 1, 3804, &clr));
    EXPECT_EQ(S_FALSE, ux.GetThemeMetric(hDC, 1, 1, 1, &value));
    EXPECT_EQ(S_FALSE, ux.GetThemeBackgroundRegion(hDC, 1, 1, &rc, &hRgn));
    EXPECT_EQ(S_FALSE, ux.GetThemeTextExtent(hDC, 1, 1, L"x", 1, 0, &rc, &rc));
    EXPECT_EQ(S_FALSE, ux.GetThemeTextExtent(hDC, 1, 1, "x", 1, 0, &rc, &rc));
    EXPECT_EQ(S_FALSE, ux.GetCurrentThemeName(name, 260, colour, 260, nullptr, 0));
    EXPECT_EQ(0u, ux.GetThemeAppProperties());
    EXPECT_EQ(FALSE, ux.IsThemeActive());
    EXPECT_FALSE(ux.IsAppThemed());
    // False drops the demand for version 6 of the common controls, so the refusal comes from the
    // missing library and not from the version.
    EXPECT_FALSE(ux.IsControlThemed(false));
    EXPECT_FALSE(ux.IsNonClientThemed(false));
    // The made-up handle value is harmless here, as there is no entry point to receive it.
    EXPECT_EQ(S_FALSE, ux.CloseThemeHandle(reinterpret_cast<HTHEME>(1)));
    ::ReleaseDC(nullptr, hDC);
}

TEST(UxThemeBinding, SystemLibraryIsBound)
{
    CExtUxTheme ux;
    ASSERT_TRUE(ux.IsLoaded());
    // Spot checks by enum value; a failure prints the name stored under the same index.
    for (int i : { CExtUxTheme::UXT_OpenThemeData, CExtUxTheme::UXT_CloseThemeData,
                   CExtUxTheme::UXT_DrawThemeBackground, CExtUxTheme::UXT_IsAppThemed,
                   CExtUxTheme::UXT_GetCurrentThemeName })
        EXPECT_NE(nullptr, ux.m_arrEntries[i]) << CExtUxTheme::g_arrEntryNames[i];
    // The last name must match the last enum value. An entry added to just one of the two lists
    // shifts this pair.
    EXPECT_STREQ("DrawThemeBackgroundEx",
                 CExtUxTheme::g_arrEntryNames[CExtUxTheme::UXT_ENTRY_COUNT - 1]);
    EXPECT_EQ(GetDllVersionNumber("COMCTL32.DLL"), ux.GetComCtlVersion());
}

TEST(UxThemeBinding, RepeatedRequestsShareOneHandle)
{
    // Declared outside the inner block, so both windows outlive the binding and its destructor
    // still finds window a alive.
    ProbeWindowUxtheme a("ZzThemeProbeA"), b("ZzThemeProbeB");
    ASSERT_NE(nullptr, a.m_hWnd);
    g_opens = g_closes = 0;
    {
        CExtUxTheme ux;
        // Both slots are replaced together: a handle invented by FakeOpen must not reach the real
        // close function.
        ux.m_arrEntries[CExtUxTheme::UXT_OpenThemeData] = reinterpret_cast<FARPROC>(&FakeOpen);
        ux.m_arrEntries[CExtUxTheme::UXT_CloseThemeData] = reinterpret_cast<FARPROC>(&FakeClose);

        HTHEME h1 = ux.OpenThemeData(a.m_hWnd, L"BUTTON");
        ASSERT_NE(nullptr, h1);
        EXPECT_EQ(h1, ux.OpenThemeData(a.m_hWnd, L"button"));   // case ignored
        EXPECT_EQ(1, g_opens);
        EXPECT_EQ(0, g_closes);

        // another class list closes the held handle and opens once more
        HTHEME h2 = ux.OpenThemeData(a.m_hWnd, L"EDIT");
        EXPECT_NE(h1, h2);
        EXPECT_EQ(2, g_opens);
        EXPECT_EQ(1, g_closes);

        // the same class for another window is another theme
        ux.OpenThemeData(b.m_hWnd, L"EDIT");
        EXPECT_EQ(3, g_opens);

        // an empty class list takes the window's class name...
        HTHEME h4 = ux.OpenThemeData(a.m_hWnd, L"");
        EXPECT_EQ(4, g_opens);
        EXPECT_EQ(L"ZzThemeProbeA", g_lastClassList);
        EXPECT_STREQ(L"ZzThemeProbeA", ux.GetThemeClassList());
        // ...so that name reuses the handle
        EXPECT_EQ(h4, ux.OpenThemeData(a.m_hWnd, L"ZZTHEMEPROBEA"));
        // Null is treated like the empty list: it becomes the window's class name and matches the
        // held handle.
        EXPECT_EQ(h4, ux.OpenThemeData(a.m_hWnd, nullptr));
        EXPECT_EQ(4, g_opens);

        // keep leaves it open; closing clears handle, list and window
        ux.CloseThemeData(true);
        EXPECT_EQ(h4, ux.GetThemeHandle());
        const int closesBefore = g_closes;
        ux.CloseThemeData(false);
        EXPECT_EQ(closesBefore + 1, g_closes);
        EXPECT_EQ(nullptr, ux.GetThemeHandle());
        EXPECT_EQ(nullptr, ux.GetThemeWindow());
        EXPECT_STREQ(L"", ux.GetThemeClassList());
        // With nothing held, a second close does not call the library again.
        ux.CloseThemeData(false);
        EXPECT_EQ(closesBefore + 1, g_closes);

        // a destroyed window no longer owns the handle: the next request opens again and
        // the stale handle is not handed to the system
        ux.OpenThemeData(b.m_hWnd, L"EDIT");
        // At this point there have been 5 opens and 4 closes.
        const int opens = g_opens, closes = g_closes;
        b.Destroy();
        // The class list is the same as before, yet the handle is not reused, because its window
        // has been destroyed.
        ux.OpenThemeData(nullptr, L"EDIT");
        EXPECT_EQ(opens + 1, g_opens);
        EXPECT_EQ(closes, g_closes);

        // the handle held for a window that is gone is not handed to the system either
        ux.OpenThemeData(a.m_hWnd, L"TAB");
        EXPECT_EQ(closes, g_closes);
        EXPECT_EQ(7, g_opens);
    }
    // destruction closes the held theme of the live window
    EXPECT_EQ(7, g_opens);
    // Four closes during the block and one from the destructor. The handles held for window b and
    // for the null window were dropped without a close, which accounts for the two missing from 7.
    EXPECT_EQ(5, g_closes);
}

namespace {
std::wstring g_drawnText;
// Starts at -2, a value the tests do not pass, since -1 already means text that ends at its null.
int g_drawnCount = -2;
bool g_drawnNull = false;
HRESULT WINAPI FakeDrawText(HTHEME, HDC, int, int, LPCWSTR text, int count, DWORD, DWORD,
                            const RECT*)
{
    // Kept apart from the text, because null and an empty string are both recorded as empty.
    g_drawnNull = text == nullptr;
    g_drawnText = text != nullptr ? std::wstring(text, count < 0 ? wcslen(text) : count) : L"";
    g_drawnCount = count;
    return S_OK;
}
BOOL WINAPI FakeActive() { return TRUE; }
DWORD g_appProperties = 0;
DWORD WINAPI FakeAppProperties() { return g_appProperties; }
} // namespace

TEST(UxThemeBinding, EightBitTextIsConverted)
{
    CExtUxTheme ux;
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeText] = reinterpret_cast<FARPROC>(&FakeDrawText);
    RECT rc = { 0, 0, 1, 1 };
    EXPECT_EQ(S_OK, ux.DrawThemeText(nullptr, 1, 1, "Abc", 3, 0, 0, &rc));
    EXPECT_EQ(L"Abc", g_drawnText);
    EXPECT_EQ(3, g_drawnCount);
    EXPECT_FALSE(g_drawnNull);
    // With -1 the length comes from the terminating null. Only the text is checked here, not the
    // count handed on.
    ux.DrawThemeText(nullptr, 1, 1, "Hello", -1, 0, 0, &rc);
    EXPECT_EQ(L"Hello", g_drawnText);
    // A bare nullptr would fit the wide and the 8-bit overload alike; the cast selects the 8-bit
    // one.
    ux.DrawThemeText(nullptr, 1, 1, static_cast<const char*>(nullptr), 0, 0, 0, &rc);
    EXPECT_TRUE(g_drawnNull);
}

TEST(UxThemeBinding, ControlAndNonClientTheming)
{
    CExtUxTheme ux;
    ux.m_arrEntries[CExtUxTheme::UXT_IsThemeActive] = reinterpret_cast<FARPROC>(&FakeActive);
    ux.m_arrEntries[CExtUxTheme::UXT_GetThemeAppProperties] =
        reinterpret_cast<FARPROC>(&FakeAppProperties);
    // Expected answers with and without the demand for common controls 6. The version has its
    // major number in the high word, so MAKELONG(80, 5) is 5.80.
    struct Row { DWORD comctl; DWORD props; bool ctl6, ctl, nc6, nc; };
    // In the properties, bit 1 allows theming of the non-client area and bit 2 that of controls. A
    // value of 2 therefore themes controls alone, and 1 the frame alone.
    const Row rows[] = {
        { MAKELONG(0, 6), 3, true, true, true, true },
        { MAKELONG(80, 5), 3, false, true, false, true },   // COMCTL32 5: not with 6 required
        { MAKELONG(0, 6), 2, true, true, false, false },
        { MAKELONG(0, 6), 1, false, false, true, true },
        { MAKELONG(0, 6), 0, false, false, false, false },
    };
    for (const Row& r : rows) {
        // Overwrites the version found on this machine, so the rows do not depend on the installed
        // library.
        ux.m_dwComCtlVersion = r.comctl;
        g_appProperties = r.props;
        EXPECT_EQ(r.ctl6, ux.IsControlThemed(true)) << r.comctl << " " << r.props;
        EXPECT_EQ(r.ctl, ux.IsControlThemed(false));
        EXPECT_EQ(r.nc6, ux.IsNonClientThemed(true));
        EXPECT_EQ(r.nc, ux.IsNonClientThemed(false));
    }
}

TEST(DwmBinding, MissingLibraryGivesFixedAnswers)
{
    CExtDWM dwm("zz-no-such-dwmapi.dll");
    ASSERT_FALSE(dwm.IsLoaded());
    LRESULT lr = 0;
    MARGINS margins = { 1, 1, 1, 1 };
    DWORD value = 0;
    EXPECT_EQ(FALSE, dwm.DwmDefWindowProc(nullptr, WM_NCHITTEST, 0, 0, &lr));
    EXPECT_EQ(S_FALSE, dwm.DwmExtendFrameIntoClientArea(nullptr, &margins));
    EXPECT_EQ(S_FALSE, dwm.DwmGetWindowAttribute(nullptr, 1, &value, sizeof(value)));
    EXPECT_EQ(S_FALSE, dwm.DwmSetWindowAttribute(nullptr, 1, &value, sizeof(value)));
    // Starts as TRUE so that the FALSE written by the call can be seen.
    BOOL enabled = TRUE;
    ASSERT_TRUE(g_bDwmCompositionOff);
    // While the switch is on, the call succeeds and reports composition off even with no library
    // loaded.
    EXPECT_EQ(S_OK, dwm.DwmIsCompositionEnabled(&enabled));
    EXPECT_EQ(FALSE, enabled);
    EXPECT_FALSE(dwm.IsCompositionEnabled());
    // with the switch released the missing entry answers S_FALSE
    g_bDwmCompositionOff = false;
    enabled = TRUE;
    const HRESULT hr = dwm.DwmIsCompositionEnabled(&enabled);
    const bool composed = dwm.IsCompositionEnabled();
    // The switch is global, so it is set back before the results are checked; other tests rely on
    // it being on.
    g_bDwmCompositionOff = true;
    EXPECT_EQ(S_FALSE, hr);
    EXPECT_FALSE(composed);
}

// Here the library and its entry are present, so the FALSE answer comes from the switch and not
// from a failed load.
TEST(DwmBinding, CompositionIsReportedOff)
{
    CExtDWM dwm;
    EXPECT_TRUE(dwm.IsLoaded());
    EXPECT_NE(nullptr, dwm.m_arrEntries[CExtDWM::DWM_DwmIsCompositionEnabled]);
    BOOL enabled = TRUE;
    EXPECT_EQ(S_OK, dwm.DwmIsCompositionEnabled(&enabled));
    EXPECT_EQ(FALSE, enabled);
    EXPECT_FALSE(dwm.IsCompositionEnabled());
}

namespace {
RECT g_drawRect, g_clipRect;
bool g_clipNull = true;
// Copies the rectangles by value, because the test looks at them after the call has returned.
HRESULT WINAPI FakeDrawBackground(HTHEME, HDC, int, int, const RECT* rc, const RECT* clip)
{
    g_drawRect = *rc;
    g_clipNull = clip == nullptr;
    if (clip != nullptr)
        g_clipRect = *clip;
    return S_OK;
}
} // namespace

TEST(UxThemeBinding, DrawBackgroundPassesRectanglesCopied)
{
    CExtUxTheme ux;
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeBackground] = reinterpret_cast<FARPROC>(&FakeDrawBackground);
    const RECT rc = { 1, 2, 3, 4 };
    EXPECT_EQ(S_OK, ux.DrawBackground(nullptr, nullptr, 1, 1, &rc, &rc));
    EXPECT_TRUE(::EqualRect(&rc, &g_drawRect));
    EXPECT_FALSE(g_clipNull);
    EXPECT_TRUE(::EqualRect(&rc, &g_clipRect));
    // a missing rectangle is passed as an empty one
    EXPECT_EQ(S_OK, ux.DrawBackground(nullptr, nullptr, 1, 1, &rc, nullptr));
    EXPECT_FALSE(g_clipNull);
    EXPECT_TRUE(::IsRectEmpty(&g_clipRect));
    // IsRectEmpty accepts any rectangle without width or height. The previous call left 1 here, so
    // the 0 shows that a zeroed rectangle was passed.
    EXPECT_EQ(0, g_clipRect.left);
}
