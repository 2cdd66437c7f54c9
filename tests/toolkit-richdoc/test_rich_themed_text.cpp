// The layout's themed measuring and drawing of a text at a point (through the toolkit's
// visual-styles wrapper, whose entry points are replaced here by recording ones), the
// disabled effect of upright text through DrawState, and the document's listener list.
#include "richdoc_test_util.h"

#include "ExtPaintManagerHolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// What the replaced theme entries saw.
struct ThemedTextCalls
{
    std::vector<std::string> arrCalls;      // entry names in call order
    std::wstring strClassList;
    DWORD dwOpenFlags = 0;
    std::wstring strText;
    // The -1 defaults match no part or state the tests set, so a call that never arrives cannot
    // pass for a recorded one.
    int nPart = -1, nState = -1;
    DWORD dwTextFlags = 0;
    RECT rcDraw = { 0, 0, 0, 0 };
    DTTOPTS options = {};
    HTHEME hOpenEx = nullptr;               // what the extended open answers
    HTHEME hOpen = nullptr;                 // what the plain open answers
    // Answered by both drawing entries; a failure code here is how a test makes the layout give up
    // on the theme.
    HRESULT hrDraw = S_OK;
    // The extent the measuring entry reports, 77 wide and 33 high. It has to differ from what GDI
    // measures for the test text, otherwise the two paths give the same result.
    RECT rcExtent = { 0, 0, 77, 33 };
};
// The theme entries are plain functions with no context argument, so they reach the current record
// through this pointer. It is set only while a ThemedTextEntriesScope lives, and the scope's
// destructor nulls it, so two scopes must not overlap.
ThemedTextCalls* s_pThemedTextCalls = nullptr;

HTHEME WINAPI ThemedTextOpenEx(HWND, LPCWSTR strClassList, DWORD dwFlags)
{
    s_pThemedTextCalls->arrCalls.push_back("OpenThemeDataEx");
    // Assigning from a null pointer is undefined, so this relies on the layout not opening a theme
    // without a class list, which the tests check through the empty call log.
    s_pThemedTextCalls->strClassList = strClassList;
    s_pThemedTextCalls->dwOpenFlags = dwFlags;
    return s_pThemedTextCalls->hOpenEx;
}
// Takes no flags, so dwOpenFlags keeps what an earlier extended open stored. The "plain open after
// none" case depends on that.
HTHEME WINAPI ThemedTextOpen(HWND, LPCWSTR strClassList)
{
    s_pThemedTextCalls->arrCalls.push_back("OpenThemeData");
    s_pThemedTextCalls->strClassList = strClassList;
    return s_pThemedTextCalls->hOpen;
}
// Records the close and nothing more. The handles are made-up numbers, so they must end here and
// not in the system's own function.
HRESULT WINAPI ThemedTextClose(HTHEME)
{
    s_pThemedTextCalls->arrCalls.push_back("CloseThemeData");
    return S_OK;
}
// Stores the text by its explicit count and answers with the prepared extent. The count must not
// be negative: -1, the usual mark for a terminated string, would become a huge size_t in the
// assign.
HRESULT WINAPI ThemedTextExtent(HTHEME, HDC, int nPart, int nState, LPCWSTR strText, int nCount,
                                DWORD dwFlags, const RECT*, RECT* pExtent)
{
    s_pThemedTextCalls->arrCalls.push_back("GetThemeTextExtent");
    s_pThemedTextCalls->strText.assign(strText, static_cast<size_t>(nCount));
    s_pThemedTextCalls->nPart = nPart;
    s_pThemedTextCalls->nState = nState;
    s_pThemedTextCalls->dwTextFlags = dwFlags;
    *pExtent = s_pThemedTextCalls->rcExtent;
    return S_OK;
}
HRESULT WINAPI ThemedTextDraw(HTHEME, HDC, int nPart, int nState, LPCWSTR strText, int nCount,
                              DWORD dwFlags, DWORD, const RECT* pRect)
{
    s_pThemedTextCalls->arrCalls.push_back("DrawThemeText");
    s_pThemedTextCalls->strText.assign(strText, static_cast<size_t>(nCount));
    s_pThemedTextCalls->nPart = nPart;
    s_pThemedTextCalls->nState = nState;
    s_pThemedTextCalls->dwTextFlags = dwFlags;
    // The rectangle is copied, because the caller's one may be gone by the time the test looks at
    // it.
    s_pThemedTextCalls->rcDraw = *pRect;
    return s_pThemedTextCalls->hrDraw;
}
// Part, state and rectangle are not recorded for the extended drawing, so nPart and nState still
// hold what the preceding measuring call left there.
HRESULT WINAPI ThemedTextDrawEx(HTHEME, HDC, int, int, LPCWSTR strText, int nCount, DWORD dwFlags,
                                RECT*, const DTTOPTS* pOptions)
{
    s_pThemedTextCalls->arrCalls.push_back("DrawThemeTextEx");
    s_pThemedTextCalls->strText.assign(strText, static_cast<size_t>(nCount));
    s_pThemedTextCalls->dwTextFlags = dwFlags;
    // Copied as a whole structure, so the test can inspect the options after the drawing call has
    // returned. A null pointer is not expected here.
    s_pThemedTextCalls->options = *pOptions;
    return s_pThemedTextCalls->hrDraw;
}

// Replaces the wrapper's theme entries for one test and puts everything back.
struct ThemedTextEntriesScope
{
    ThemedTextEntriesScope()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        // The table is saved before the first entry is replaced. The size comes from m_arrSaved,
        // so that array must keep the same element type and count as the wrapper's table.
        std::memcpy(m_arrSaved, ux.m_arrEntries, sizeof(m_arrSaved));
        m_hSavedTheme = ux.m_hTheme;
        // With a held theme the layout skips opening and closing, so the handle is cleared to let
        // each test start from the opening path.
        ux.m_hTheme = nullptr;
        ux.m_arrEntries[CExtUxTheme::UXT_OpenThemeDataEx] = reinterpret_cast<FARPROC>(&ThemedTextOpenEx);
        ux.m_arrEntries[CExtUxTheme::UXT_OpenThemeData] = reinterpret_cast<FARPROC>(&ThemedTextOpen);
        ux.m_arrEntries[CExtUxTheme::UXT_CloseThemeData] = reinterpret_cast<FARPROC>(&ThemedTextClose);
        ux.m_arrEntries[CExtUxTheme::UXT_GetThemeTextExtent] = reinterpret_cast<FARPROC>(&ThemedTextExtent);
        ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeText] = reinterpret_cast<FARPROC>(&ThemedTextDraw);
        ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] = reinterpret_cast<FARPROC>(&ThemedTextDrawEx);
        s_pThemedTextCalls = &m_calls;
    }
    // Undoes the constructor so that later tests get the wrapper's own entries again, even when an
    // assertion leaves the test early. A fake handle that a test put into m_hTheme goes away here
    // too.
    ~ThemedTextEntriesScope()
    {
        CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
        std::memcpy(ux.m_arrEntries, m_arrSaved, sizeof(m_arrSaved));
        ux.m_hTheme = m_hSavedTheme;
        // The class list and the window are reset to empty, not restored; the constructor saves
        // just the entry table and the theme handle.
        ux.m_strClassList[0] = L'\0';
        ux.m_hWndTheme = nullptr;
        s_pThemedTextCalls = nullptr;
    }
    // Joins the entry names with commas and no trailing one, for example
    // "OpenThemeDataEx,OpenThemeData". Tests compare the whole string, so order, repeats and
    // missing calls all show.
    std::string Calls() const
    {
        std::string s;
        for (const std::string& str : m_calls.arrCalls)
            s += (s.empty() ? "" : ",") + str;
        return s;
    }
    // Public so that a test can set the answers after constructing the scope and before calling
    // the layout.
    ThemedTextCalls m_calls;
    FARPROC m_arrSaved[CExtUxTheme::UXT_ENTRY_COUNT];
    HTHEME m_hSavedTheme;
};

// The shared white surface, its text drawn without a background.
struct ThemedTextSurface : RichDocTextSurface
{
    explicit ThemedTextSurface(int cx = 200, int cy = 60) : RichDocTextSurface(cx, cy)
    {
        ::SetBkMode(m_hDC, TRANSPARENT);
    }
};
} // namespace

// Runs MeasureText against each way of getting a theme and checks the size, the exact sequence of
// calls and the arguments. A result of 77 by 33 means the theme measured; the size in sizePlain
// means GDI did.
TEST(RichThemedText, MeasureTextThroughTheTheme)
{
    ThemedTextSurface surface;
    SIZE sizePlain = {};
    ::GetTextExtentPoint32A(surface.m_hDC, "Messung", 7, &sizePlain);
    // If the surface's font happened to give a width of 77, the themed and the plain result could
    // not be told apart, so the test stops here.
    ASSERT_NE(sizePlain.cx, 77);
    // An arbitrary non-null value. The replaced entries ignore the handle, so nothing needs to
    // stand behind it.
    const HTHEME hFake = reinterpret_cast<HTHEME>(0x4711);
    struct Case
    {
        const char* strName;
        const wchar_t* strClassList;
        HTHEME hOpenEx, hOpen;
        bool bHeld;             // the wrapper already holds a theme
        LONG cx, cy;
        const char* strCalls;
    };
    // A close is expected exactly where an open succeeded: with no theme at all both opens fail
    // and nothing is closed, and a held theme is neither opened nor closed. In the last two rows
    // the opens would succeed, so the empty log shows that the class list alone decides.
    const Case cases[] = {
        { "extended open", L"BUTTON", hFake, hFake, false, 77, 33,
          "OpenThemeDataEx,GetThemeTextExtent,CloseThemeData" },
        { "plain open after none", L"BUTTON", nullptr, hFake, false, 77, 33,
          "OpenThemeDataEx,OpenThemeData,GetThemeTextExtent,CloseThemeData" },
        { "no theme at all", L"BUTTON", nullptr, nullptr, false, sizePlain.cx, sizePlain.cy,
          "OpenThemeDataEx,OpenThemeData" },
        { "held theme used and left open", L"BUTTON", hFake, hFake, true, 77, 33, "GetThemeTextExtent" },
        { "empty class list", L"", hFake, hFake, false, sizePlain.cx, sizePlain.cy, "" },
        { "no class list", nullptr, hFake, hFake, false, sizePlain.cx, sizePlain.cy, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // A new scope per case starts with an empty log and restores the wrapper before the next
        // case runs.
        ThemedTextEntriesScope scope;
        scope.m_calls.hOpenEx = c.hOpenEx;
        scope.m_calls.hOpen = c.hOpen;
        // Has to follow the scope's construction, which clears the held theme.
        if (c.bHeld)
            g_PaintManagerHolder.m_UxTheme.m_hTheme = hFake;
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.m_strThemeClassList = c.strClassList;
        // This value, the part and the state differ from each other and from the defaults, so a
        // swapped or dropped argument is noticed.
        layout.m_dwThemeOpenFlags = 0x21;
        layout.m_nThemePartID = 3;
        layout.m_nThemeStateID = 4;
        SIZE size = {};
        // The count is shorter than the string: of "Messung und mehr" only the first 7 characters,
        // "Messung", may be measured. Passing the whole string on would fail the text check below.
        layout.MeasureText(&size, surface.m_hDC, "Messung und mehr", 7);
        EXPECT_EQ(size.cx, c.cx);
        EXPECT_EQ(size.cy, c.cy);
        EXPECT_EQ(scope.Calls(), c.strCalls);
        // Where measuring never reached the theme, the record still holds its defaults, so the
        // arguments are checked only if the expected calls contain the extent entry.
        if (std::string(c.strCalls).find("GetThemeTextExtent") != std::string::npos) {
            EXPECT_TRUE(scope.m_calls.strText == L"Messung");
            EXPECT_EQ(scope.m_calls.nPart, 3);
            EXPECT_EQ(scope.m_calls.nState, 4);
            // DT_CALCRECT belongs to measuring; the drawing test expects the same flags without
            // it.
            EXPECT_EQ(scope.m_calls.dwTextFlags, static_cast<DWORD>(DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT));
        }
        // The class list and flags are recorded by the opening entries, which run neither for a
        // held theme nor for a missing or empty class list.
        if (!c.bHeld && c.strClassList != nullptr && *c.strClassList != L'\0') {
            EXPECT_TRUE(scope.m_calls.strClassList == L"BUTTON");
            EXPECT_EQ(scope.m_calls.dwOpenFlags, 0x21u);
        }
        if (c.bHeld) {
            // Checked while the scope still lives, since its destructor would overwrite the
            // handle.
            EXPECT_EQ(g_PaintManagerHolder.m_UxTheme.m_hTheme, hFake);
        }
    }
}

// Four independent blocks, each with its own surface and scope: plain themed drawing, drawing with
// options, the fallback after a failure, and no class list.
TEST(RichThemedText, DrawTextThroughTheTheme)
{
    const HTHEME hFake = reinterpret_cast<HTHEME>(0x4711);
    // DrawThemeText over the measured extent at the point; nothing drawn by GDI.
    {
        ThemedTextSurface surface;
        ThemedTextEntriesScope scope;
        scope.m_calls.hOpenEx = hFake;
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.m_strThemeClassList = L"BUTTON";
        layout.m_nThemePartID = 1;
        layout.m_nThemeStateID = 2;
        EXPECT_TRUE(layout.DrawText(surface.m_hDC, 10, 12, "Wert", 4));
        // Drawing measures first, and each step opens and closes the theme for itself, which gives
        // two open and close pairs for one DrawText.
        EXPECT_EQ(scope.Calls(), "OpenThemeDataEx,GetThemeTextExtent,CloseThemeData,OpenThemeDataEx,"
                                 "DrawThemeText,CloseThemeData");
        EXPECT_TRUE(scope.m_calls.strText == L"Wert");
        EXPECT_EQ(scope.m_calls.nPart, 1);
        EXPECT_EQ(scope.m_calls.nState, 2);
        EXPECT_EQ(scope.m_calls.dwTextFlags, static_cast<DWORD>(DT_SINGLELINE | DT_NOPREFIX));
        EXPECT_EQ(scope.m_calls.rcDraw.left, 10);
        EXPECT_EQ(scope.m_calls.rcDraw.top, 12);
        // The point plus the extent from the theme: 10 + 77 = 87 on the right and 12 + 33 = 45 at
        // the bottom.
        EXPECT_EQ(scope.m_calls.rcDraw.right, 10 + 77);
        EXPECT_EQ(scope.m_calls.rcDraw.bottom, 12 + 33);
        // The replaced drawing entry paints nothing, so a single coloured pixel would mean that
        // GDI had drawn the text as well.
        EXPECT_EQ(surface.NonWhite(), 0);
    }
    // With text options: the extended drawing gets 64-byte options with the DC's text colour
    // added.
    {
        ThemedTextSurface surface;
        ::SetTextColor(surface.m_hDC, RGB(12, 34, 56));
        ThemedTextEntriesScope scope;
        scope.m_calls.hOpenEx = hFake;
        DTTOPTS options = {};
        // Deliberately not the size expected below, so the check shows that the layout sets dwSize
        // itself instead of passing the caller's value on.
        options.dwSize = 12;
        options.dwFlags = DTT_SHADOWTYPE;
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.m_strThemeClassList = L"BUTTON";
        layout.m_pThemeTextOptions = &options;
        EXPECT_TRUE(layout.DrawText(surface.m_hDC, 10, 12, "Wert", 4));
        EXPECT_NE(scope.Calls().find("DrawThemeTextEx"), std::string::npos);
        // The comma keeps the search from matching "DrawThemeTextEx". A plain drawing call would
        // be followed by the close, and so by a comma.
        EXPECT_EQ(scope.Calls().find("DrawThemeText,"), std::string::npos);
        EXPECT_EQ(scope.m_calls.options.dwSize, 64u);
        // The caller's shadow flag must survive next to the added colour flag, which tells the
        // theme that crText is valid.
        EXPECT_EQ(scope.m_calls.options.dwFlags, static_cast<DWORD>(DTT_SHADOWTYPE | DTT_TEXTCOLOR));
        EXPECT_EQ(scope.m_calls.options.crText, RGB(12, 34, 56));
    }
    // A failing themed call falls back to TextOut: the same pixels as TextOut itself.
    {
        ThemedTextSurface surface, expected;
        ThemedTextEntriesScope scope;
        scope.m_calls.hOpenEx = hFake;
        // The open and the measuring still succeed; only the drawing fails, so the fallback is
        // taken at the last step.
        scope.m_calls.hrDraw = E_FAIL;
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.m_strThemeClassList = L"BUTTON";
        EXPECT_TRUE(layout.DrawText(surface.m_hDC, 10, 12, "Wert", 4));
        ::TextOutA(expected.m_hDC, 10, 12, "Wert", 4);
        // Guards the comparison below: two blank surfaces would also be equal.
        EXPECT_GT(expected.NonWhite(), 0);
        EXPECT_TRUE(surface.SameAs(expected));
    }
    // An empty class list never reaches the theme entries.
    {
        ThemedTextSurface surface, expected;
        ThemedTextEntriesScope scope;
        scope.m_calls.hOpenEx = hFake;
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.m_strThemeClassList = L"";
        EXPECT_TRUE(layout.DrawText(surface.m_hDC, 10, 12, "Wert", 4));
        EXPECT_EQ(scope.Calls(), "");
        ::TextOutA(expected.m_hDC, 10, 12, "Wert", 4);
        EXPECT_TRUE(surface.SameAs(expected));
    }
}

// Draws the same text once through the layout and once by DrawStateA directly, then compares the
// pixels, so nothing here depends on how the system renders a disabled text.
TEST(RichThemedText, DisabledUprightTextGoesThroughDrawState)
{
    // The record's flags and brush go to DrawState with the text at the point and its
    // measured size; the system's own call with those values is the expected picture.
    struct Case { const char* strName; UINT nFlags; bool bBrush; };
    const Case cases[] = {
        { "disabled", DSS_DISABLED, false },
        { "union with a brush", DSS_UNION, true },
        { "normal with a brush", DSS_NORMAL, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        ThemedTextSurface surface, expected;
        HBRUSH hBrush = c.bBrush ? ::CreateSolidBrush(RGB(200, 0, 0)) : nullptr;
        // The layout gets just the address of this record, so it has to stay alive until DrawText
        // has returned.
        DRAWSTATETEXTDATA data;
        data.m_nDrawStateFlags = c.nFlags;
        data.m_hbrFore = hBrush;
        CExtRichContentLayout layout(nullptr, 0, 0);
        layout.m_pDisabledTextData = &data;
        EXPECT_TRUE(layout.DrawText(surface.m_hDC, 15, 9, "Sperre", 6));
        SIZE size = {};
        ::GetTextExtentPoint32A(expected.m_hDC, "Sperre", 6, &size);
        // For DST_TEXT the text pointer travels in the LPARAM and its length, 6, in the WPARAM.
        // The flags of the case are combined with that type just as the layout is expected to do.
        ASSERT_TRUE(::DrawStateA(expected.m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>("Sperre"), 6, 15, 9,
                                 size.cx, size.cy, DST_TEXT | c.nFlags));
        EXPECT_GT(expected.NonWhite(), 0);
        EXPECT_TRUE(surface.SameAs(expected));
        // The brush belongs to the test and is deleted only after both drawings have used it.
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
    }
}

// ---------------------------------------------------------------------------------------
// Listeners
// ---------------------------------------------------------------------------------------

namespace {
// A listener that logs each event it sees under its name and answers as told.
struct RichEventsTestListener : public CExtRichContentEvents
{
    // The log is borrowed and shared by the listeners of a test, so it shows the order across
    // them; it must outlive the events.
    RichEventsTestListener(std::string* pLog, const char* strName, bool bHandle, int nScrollBarType)
        : m_pLog(pLog), m_strName(strName), m_bHandle(bHandle), m_nScrollBarType(nScrollBarType)
    {
    }
    // Appends one entry such as "A:focus+ " and returns the fixed answer. The blank ends the
    // entry, and the tests split the log on it, so event names must not contain blanks.
    bool Seen(const char* strEvent)
    {
        *m_pLog += m_strName + ":" + strEvent + " ";
        return m_bHandle;
    }
    bool OnStateChangeRequest(CExtRichContentItem*, LPARAM, DWORD, DWORD, bool) override { return Seen("state"); }
    bool OnItemEvent2(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return Seen("2"); }
    bool OnSelectionChanged(CExtRichContentItem*, LPARAM, bool) override { return Seen("selection"); }
    bool OnDisabledChanged(CExtRichContentItem*, LPARAM, bool) override { return Seen("disabled"); }
    bool OnFocusGained(CExtRichContentItem*, LPARAM, LPARAM) override { return Seen("focus+"); }
    bool OnFocusLost(CExtRichContentItem*, LPARAM, LPARAM) override { return Seen("focus-"); }
    // Puts the arguments into the entry so that their passing on is checked too: delta -120 at 7,
    // 8 is logged as "wheel-120@7,8".
    bool OnMouseWheel(CExtRichContentItem*, LPARAM, short nDelta, int x, int y, LPARAM, HWND) override
    {
        return Seen(("wheel" + std::to_string(nDelta) + "@" + std::to_string(x) + "," + std::to_string(y)).c_str());
    }
    bool OnItemEvent8(CExtRichContentItem*, LPARAM, LPARAM, LPARAM) override { return Seen("8"); }
    bool OnItemEvent9(CExtRichContentItem*, LPARAM, LPARAM, LPARAM) override { return Seen("9"); }
    bool OnItemEvent10(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return Seen("10"); }
    bool OnItemEvent11(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return Seen("11"); }
    bool OnItemEvent12(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return Seen("12"); }
    bool OnItemEvent13(CExtRichContentItem*, LPARAM, LPARAM, LPARAM, LPARAM, LPARAM) override { return Seen("13"); }
    // The answer is a number, so Seen's handled flag is dropped here and m_bHandle has no
    // influence on this query.
    int QueryScrollBarType(CExtRichContentItem*) override
    {
        Seen("sb");
        return m_nScrollBarType;
    }
    std::string* m_pLog;
    std::string m_strName;
    bool m_bHandle;
    int m_nScrollBarType;
};

// Every event once on a document, with the answers "ft" style (t handled, f not) and the
// scroll-bar kind at the end.
std::string RichEventsTestRaise(CExtRichContentLayout& layout)
{
    // No item is needed: the listeners ignore it, so a null one is simply passed through.
    CExtRichContentItem* p = nullptr;
    std::string s;
    s += layout.OnStateChangeRequest(p, 1, 2, 3, true) ? "t" : "f";
    s += layout.OnItemEvent2(p, 1, 2, 3, 4, 5, 6) ? "t" : "f";
    s += layout.OnSelectionChanged(p, 1, true) ? "t" : "f";
    s += layout.OnDisabledChanged(p, 1, false) ? "t" : "f";
    s += layout.OnFocusGained(p, 1, 2) ? "t" : "f";
    s += layout.OnFocusLost(p, 1, 2) ? "t" : "f";
    s += layout.OnMouseWheel(p, 1, -120, 7, 8, 0, nullptr) ? "t" : "f";
    s += layout.OnItemEvent8(p, 1, 2, 3) ? "t" : "f";
    s += layout.OnItemEvent9(p, 1, 2, 3) ? "t" : "f";
    s += layout.OnItemEvent10(p, 1, 2, 3, 4, 5, 6) ? "t" : "f";
    s += layout.OnItemEvent11(p, 1, 2, 3, 4, 5, 6) ? "t" : "f";
    s += layout.OnItemEvent12(p, 1, 2, 3, 4, 5) ? "t" : "f";
    s += layout.OnItemEvent13(p, 1, 2, 3, 4, 5) ? "t" : "f";
    // Thirteen letters come before this, so a full answer looks like "ttttttttttttt sb4".
    s += " sb" + std::to_string(layout.QueryScrollBarType(p));
    return s;
}
} // namespace

// Each row raises all events once and checks both the combined answers and which listener was
// asked in which order.
TEST(RichContentEvents, ListenersInOrderUntilOneHandles)
{
    // Must list the events in the order RichEventsTestRaise raises them. The blank after the last
    // one is needed too, because the helper below emits a name only when it meets a blank.
    const char* const strAllEvents = "state 2 selection disabled focus+ focus- wheel-120@7,8 8 9 10 11 12 13 ";
    // Turns the event list into one listener's log: for "A" the start "state 2 " becomes "A:state
    // A:2 ".
    auto prefixed = [&](const char* strName) {
        std::string s, strEvent;
        for (const char* q = strAllEvents; *q != '\0'; ++q) {
            if (*q == ' ') {
                s += std::string(strName) + ":" + strEvent + " ";
                strEvent.clear();
            } else {
                strEvent += *q;
            }
        }
        return s;
    };
    struct Case
    {
        const char* strName;
        std::vector<std::pair<bool, int>> arrListeners;    // handles, scroll-bar answer
        bool bFirstAtHead;      // the second listener added before the first
        std::string strAnswers;
        std::string strLogEvents;   // the events without the scroll-bar query
    };
    // The scroll-bar answer is independent of the handled flag: in the third row A handles the
    // events, yet its 1 does not settle the query and B's 4 is returned. Answers of just 0 or 1,
    // or no listener, are expected to give 2. The "both asked" row has no log here because the
    // expected one is interleaved below.
    const Case cases[] = {
        { "no listener", {}, false, "fffffffffffff sb2", "" },
        { "one that declines", { { false, 0 } }, false, "fffffffffffff sb2", prefixed("A") },
        { "the first handles: the second never asked", { { true, 1 }, { false, 4 } }, false,
          "ttttttttttttt sb4", prefixed("A") },
        { "the first declines: both asked", { { false, 0 }, { true, 1 } }, false, "ttttttttttttt sb2",
          "" },
        { "added at the head: asked first", { { false, 0 }, { true, 3 } }, true, "ttttttttttttt sb3",
          prefixed("B") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strLog;
        // Owns the listeners, while the layout is given raw pointers. Being declared before the
        // layout, it is destroyed after it.
        std::vector<std::unique_ptr<RichEventsTestListener>> arr;
        CExtRichContentLayout layout(nullptr, 0, 0);
        const char* const arrNames[] = { "A", "B" };
        for (size_t i = 0; i < c.arrListeners.size(); ++i) {
            arr.push_back(std::make_unique<RichEventsTestListener>(&strLog, arrNames[i], c.arrListeners[i].first,
                                                                   c.arrListeners[i].second));
            // The flag is true for adding at the tail and false for adding at the head. With
            // bFirstAtHead the second listener, B, goes in front of A.
            layout.AddListener(arr.back().get(), !(c.bFirstAtHead && i == 1));
        }
        EXPECT_EQ(RichEventsTestRaise(layout), c.strAnswers);
        // The log without the scroll-bar queries (asked of every listener until one answers
        // other than 0 or 1).
        std::string strEvents;
        // Walks the log entry by entry, each taken with its closing blank, so the kept ones join
        // up in the same form as the expected text.
        size_t nFrom = 0;
        while (nFrom < strLog.size()) {
            const size_t nEnd = strLog.find(' ', nFrom);
            const std::string strOne = strLog.substr(nFrom, nEnd - nFrom + 1);
            if (strOne.find(":sb") == std::string::npos)
                strEvents += strOne;
            nFrom = nEnd + 1;
        }
        // The row is recognised by its name, so renaming that case also changes which check it
        // gets.
        if (std::string(c.strName).find("both asked") != std::string::npos) {
            // Each event: A first, then B.
            std::string strExpected;
            const std::string a = prefixed("A"), b = prefixed("B");
            // Both texts hold the same events in the same number, so running to the end of A's
            // covers B's as well. The result starts "A:state B:state A:2 B:2 ".
            size_t ia = 0, ib = 0;
            while (ia < a.size()) {
                const size_t ea = a.find(' ', ia), eb = b.find(' ', ib);
                strExpected += a.substr(ia, ea - ia + 1) + b.substr(ib, eb - ib + 1);
                ia = ea + 1;
                ib = eb + 1;
            }
            EXPECT_EQ(strEvents, strExpected);
        } else {
            EXPECT_EQ(strEvents, c.strLogEvents);
        }
    }
}

// Takes one layout through adding, walking, removing and clearing; each step builds on the list
// the previous one left.
TEST(RichContentEvents, ListenerListOperations)
{
    std::string strLog;
    // Both decline each event, so an event travels through the whole list and the log shows every
    // entry in it.
    RichEventsTestListener a(&strLog, "A", false, 0), b(&strLog, "B", false, 0);
    CExtRichContentLayout layout(nullptr, 0, 0);
    EXPECT_EQ(layout.GetListenerHeadPosition(), nullptr);
    // Removing from an empty list is allowed and reports false.
    EXPECT_FALSE(layout.RemoveListener(&a));
    layout.AddListener(&a, true);
    layout.AddListener(&b, true);
    layout.AddListener(&a, true);
    // Twice in the list: asked twice per event.
    layout.OnFocusGained(nullptr, 0, 0);
    EXPECT_EQ(strLog, "A:focus+ B:focus+ A:focus+ ");
    // Forwards and backwards.
    std::string strOrder;
    // GetNextListener moves pos on by itself and leaves it null after the last entry, so the loop
    // has no step of its own. The cast is valid because this list holds nothing but test
    // listeners.
    for (POSITION pos = layout.GetListenerHeadPosition(); pos != nullptr;)
        strOrder += static_cast<RichEventsTestListener*>(layout.GetNextListener(pos))->m_strName;
    strOrder += "|";
    for (POSITION pos = layout.GetListenerTailPosition(); pos != nullptr;)
        strOrder += static_cast<RichEventsTestListener*>(layout.GetPrevListener(pos))->m_strName;
    EXPECT_EQ(strOrder, "ABA|ABA");
    // One occurrence at a time.
    EXPECT_TRUE(layout.RemoveListener(&a));
    // The listener was added twice, so one removal leaves the other entry in place; only the
    // second removal makes it disappear.
    EXPECT_TRUE(layout.HasListener(&a));
    EXPECT_TRUE(layout.RemoveListener(&a));
    EXPECT_FALSE(layout.HasListener(&a));
    EXPECT_TRUE(layout.HasListener(&b));
    layout.RemoveAllListeners();
    EXPECT_FALSE(layout.HasListener(&b));
    // Drops the earlier entries, so an empty log afterwards means that the cleared list asked
    // nobody.
    strLog.clear();
    layout.OnFocusLost(nullptr, 0, 0);
    EXPECT_EQ(strLog, "");
}
