// The month calendar in real windows: its month blocks and their days at the ends of the date
// range, automatic fitting, the selection and its notifications, the painting of days,
// arrows and frames into a memory DC, the mouse (None, the arrows held down, grey days, the
// month/year list) and the keys; the calendar in a popup menu (keys, wheel, its list) and in a
// tool bar's date field.
#include <CExtBarDateFieldButton.h>
#include <CExtCustomizeSite.h>
#include <CExtDatePickerWnd.h>
#include <CExtPopupInplaceDatePicker.h>
#include <CExtToolControlBar.h>
#include <ExtAnimationParameters.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>

#include <framework/datetime.h>
#include <framework/frame.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LangIdScope.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"
#include "TestPaths.h"
#include "bars_harness.h"

using namespace poptest;

namespace {

COleDateTime DpDay(int y, int m, int d)
{
    return COleDateTime(y, m, d, 0, 0, 0);
}

bool DpSameDay(const COleDateTime& a, const COleDateTime& b)
{
    return a.GetStatus() == COleDateTime::valid && b.GetStatus() == COleDateTime::valid && a.GetYear() == b.GetYear()
           && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

std::string DpText(const COleDateTime& dt)
{
    if (dt.GetStatus() != COleDateTime::valid)
        return "null";
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%04d-%02d-%02d", dt.GetYear(), dt.GetMonth(), dt.GetDay());
    return sz;
}

bool DpWait(const std::function<bool()>& done, DWORD dwMs = 5000)
{
    return telvtest::PumpUntil(done, dwMs);
}

// A top-level window that holds the calendars and records their notifications (the record's
// flags and dates, the bound record as it was during the send) and the order of the
// notifications and cancel-mode messages it gets.
class DpHost : public CWnd
{
public:
    struct Note
    {
        BYTE nFlags;
        std::string begin, end, boundBegin, boundEnd;
        LPARAM lCookie;
    };
    std::vector<Note> notes;
    std::vector<std::string> order;
    int nWheels = 0;
    COLORREF clrInherited = CLR_INVALID;   // paints the inherited background in it when set
    int nBackgroundRequests = 0;

    explicit DpHost(const RECT& rc = {100, 100, 760, 560})
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "Kalender",
                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, rc, nullptr, 0);
        UpdateWindow();
    }
    ~DpHost() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParam);
            Note n = {p->m_nFlags, DpText(p->m_dtBegin), DpText(p->m_dtEnd), "none", "none", lParam};
            if (p->m_pExternalSelectionInfo != nullptr) {
                n.boundBegin = DpText(p->m_pExternalSelectionInfo->m_dtBegin);
                n.boundEnd = DpText(p->m_pExternalSelectionInfo->m_dtEnd);
            }
            notes.push_back(n);
            order.push_back("notify");
            return 0;
        }
        if (message == CExtPaintManager::g_nMsgPaintInheritedBackground && wParam != 0) {
            ++nBackgroundRequests;
            if (clrInherited != CLR_INVALID) {
                auto* pData = reinterpret_cast<PAINTINHERITEDBACKGROUNDDATA*>(wParam);
                const RECT rcAll = {-2000, -2000, 4000, 4000};
                HBRUSH h = ::CreateSolidBrush(clrInherited);
                ::FillRect(pData->m_dc.GetSafeHdc(), &rcAll, h);
                ::DeleteObject(h);
                pData->SetHandled();
            }
            return 0;
        }
        if (message == WM_CANCELMODE)
            order.push_back("cancelmode");
        if (message == WM_NEXTDLGCTL)
            order.push_back(wParam != 0 ? "nextdlgctl previous" : "nextdlgctl next");
        if (message == WM_MOUSEWHEEL)
            ++nWheels;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// A calendar in the host at (x, y), sized for its months; it deletes itself with its window.
CExtDatePickerWnd* DpCreate(DpHost& host, DWORD dwStyle, int nColumns = 1, int nRows = 1, int x = 10, int y = 10,
                            DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE, SIZE sizeForce = {0, 0},
                            int nMaxColumns = 0, int nMaxRows = 0)
{
    auto* p = new CExtDatePickerWnd;
    p->ModifyDatePickerStyle(0xFFFFFFFF, dwStyle, false);
    SIZE size = {0, 0};
    p->CalcWindowSize(size, nColumns, nRows);
    if (sizeForce.cx > 0)
        size = sizeForce;
    const RECT rc = {x, y, x + size.cx, y + size.cy};
    if (!p->Create(&host, rc, 100, nColumns, nRows, nMaxColumns != 0 ? nMaxColumns : nColumns,
                   nMaxRows != 0 ? nMaxRows : nRows, dwWindowStyle, dwStyle)) {
        delete p;
        return nullptr;
    }
    p->m_nAutoDelete |= 0x01;
    return p;
}

// Leading (before the 1st) and trailing (after the month) cells of a block that show a day.
struct DpAdjacent
{
    int nLeading = 0, nTrailing = 0, nLeadingCells = 0;
};

DpAdjacent DpCountAdjacent(const CExtDatePickerWnd::MONTH_INFO& month)
{
    DpAdjacent a;
    bool bSeenOwn = false;
    for (int i = 0; i < 42; ++i) {
        const COleDateTime& dt = month.m_arrDays[i].m_dt;
        const bool bValid = dt.GetStatus() == COleDateTime::valid;
        const bool bOwn = bValid && dt.GetMonth() == month.m_nMonth && dt.GetYear() == month.m_nYear;
        if (bOwn) {
            bSeenOwn = true;
            continue;
        }
        if (!bSeenOwn) {
            ++a.nLeadingCells;
            a.nLeading += bValid ? 1 : 0;
        } else {
            a.nTrailing += bValid ? 1 : 0;
        }
    }
    return a;
}

// The column (0-6) of the cell that shows a date, -1 when none does.
int DpColumnOf(const CExtDatePickerWnd::MONTH_INFO& month, const COleDateTime& dt)
{
    for (int i = 0; i < 42; ++i)
        if (DpSameDay(month.m_arrDays[i].m_dt, dt))
            return i % 7;
    return -1;
}

POINT DpScreen(CWnd* pWnd, POINT pt)
{
    ::ClientToScreen(pWnd->GetSafeHwnd(), &pt);
    return pt;
}

POINT DpCenter(const RECT& rc)
{
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

void DpButton(bool bDown)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = bDown ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof(INPUT));
}

// Keys through the system's input queue: the modifiers go down first and up last.
void DpKeys(const std::vector<WORD>& modifiers, WORD vk)
{
    std::vector<INPUT> in;
    auto add = [&](WORD k, bool bUp) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    for (WORD m : modifiers)
        add(m, false);
    add(vk, false);
    add(vk, true);
    for (auto it = modifiers.end(); it != modifiers.begin();)
        add(*--it, true);
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// Runs steps from a thread timer, one per tick, inside whatever loop runs then (the field's
// editing loop, a popup's tracking); a step answers false while what it waits for has not
// happened yet.
class DpSteps
{
public:
    explicit DpSteps(std::vector<std::function<bool()>> steps) : m_steps(std::move(steps))
    {
        s_p = this;
        m_nTimer = ::SetTimer(nullptr, 0, 20, &Tick);
    }
    ~DpSteps()
    {
        ::KillTimer(nullptr, m_nTimer);
        s_p = nullptr;
    }
    bool Done() const { return m_nNext >= m_steps.size(); }
    size_t Reached() const { return m_nNext; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        DpSteps* p = s_p;
        if (p == nullptr || p->Done() || p->m_bIn)
            return;
        p->m_bIn = true;
        if (p->m_steps[p->m_nNext]())
            ++p->m_nNext;
        if (s_p == p)
            p->m_bIn = false;
    }
    std::vector<std::function<bool()>> m_steps;
    size_t m_nNext = 0;
    UINT_PTR m_nTimer = 0;
    bool m_bIn = false;
    static inline DpSteps* s_p = nullptr;
};

// Records which mouse messages the thread takes out of its queue for a window: the sign that
// real input has arrived, also when its handling changes nothing.
class DpMouseSeen
{
public:
    explicit DpMouseSeen(HWND hWnd) : m_hWnd(hWnd)
    {
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &Proc, nullptr, ::GetCurrentThreadId());
    }
    ~DpMouseSeen()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_p = nullptr;
    }
    int Count(UINT nMsg) const
    {
        int n = 0;
        for (const auto& m : m_seen)
            n += m.first == nMsg ? 1 : 0;
        return n;
    }
    // Messages of the window with this wParam (the timer ticks of one timer).
    int Count(UINT nMsg, WPARAM wParam) const
    {
        int n = 0;
        for (const auto& m : m_seen)
            n += m.first == nMsg && m.second == wParam ? 1 : 0;
        return n;
    }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr && p->hwnd == s_p->m_hWnd)
            s_p->m_seen.push_back({p->message, p->wParam});
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HWND m_hWnd;
    HHOOK m_hHook = nullptr;
    std::vector<std::pair<UINT, WPARAM>> m_seen;
    static inline DpMouseSeen* s_p = nullptr;
};

// Installs a base look with colours of the test's own choosing for the calendar's indexes and
// puts a fresh one back at the end.
class DpColours
{
public:
    static constexpr COLORREF kSelected = RGB(10, 200, 30);     // 1001
    static constexpr COLORREF kText = RGB(0, 0, 190);           // 18
    static constexpr COLORREF kShadow = RGB(190, 0, 190);       // 16
    static constexpr COLORREF kFace = RGB(230, 220, 90);        // 15
    static constexpr COLORREF kDark = RGB(40, 90, 140);         // 21
    static constexpr COLORREF kWindow = RGB(250, 250, 240);     // 5

    explicit DpColours(CExtPaintManager* pPM = new CExtPaintManager)
    {
        g_PaintManagerHolder.InstallPaintManager(pPM);
        m_pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        m_pPM->SetColorAt(kText, COLOR_BTNTEXT);
        m_pPM->SetColorAt(kShadow, COLOR_3DSHADOW);
        m_pPM->SetColorAt(kFace, COLOR_3DFACE);
        m_pPM->SetColorAt(kDark, COLOR_3DDKSHADOW);
        m_pPM->SetColorAt(kWindow, COLOR_WINDOW);
        m_pPM->MapColorId(1001, m_pPM->SetColorAt(kSelected, 100000));
    }
    ~DpColours() { g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager); }
    CExtPaintManager* m_pPM;

private:
    PaintManagerScope m_scope;
};

// A 32-bit top-down memory DC of a size, filled with one colour.
class DpCanvas
{
public:
    DpCanvas(int cx, int cy, COLORREF clrFill) : m_cx(cx), m_cy(cy)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bmi = telvtest::TopDown32(cx, cy);
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_pBits), nullptr, 0);
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        RECT rc = {0, 0, cx, cy};
        HBRUSH h = ::CreateSolidBrush(clrFill);
        ::FillRect(m_hDC, &rc, h);
        ::DeleteObject(h);
    }
    ~DpCanvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    COLORREF At(int x, int y) const
    {
        ::GdiFlush();
        const DWORD v = m_pBits[static_cast<size_t>(y) * m_cx + x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    int CountIn(const RECT& rc, COLORREF clr) const
    {
        int n = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                n += At(x, y) == clr ? 1 : 0;
        return n;
    }
    void Save(const char* strName) const
    {
        std::vector<COLORREF> px;
        for (int y = 0; y < m_cy; ++y)
            for (int x = 0; x < m_cx; ++x)
                px.push_back(At(x, y));
        telvtest::WriteBmpFile(px, m_cx, m_cy, telv_test::BuildPath(std::string("bin/") + strName));
    }
    HDC m_hDC;
    int m_cx, m_cy;

private:
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    DWORD* m_pBits = nullptr;
};

} // namespace

// ---- model -----------------------------------------------------------------------------------------

TEST(DatePickerModel, StartsWithTheDefaultStyleOneMonthTodayAndNoSelection)
{
    EnsureApp();
    CExtDatePickerWnd picker;
    EXPECT_EQ(0x1E17u, picker.GetDatePickerStyle());
    SIZE conf, max, act;
    picker.GetDimensions(&conf, &max, &act);
    EXPECT_EQ(1, conf.cx * conf.cy * max.cx * max.cy * act.cx * act.cy);
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    EXPECT_EQ(DpText(DpDay(st.wYear, st.wMonth, st.wDay)), DpText(picker.GetCurrentDate()));
    COleDateTime b, e;
    picker.GetSelection(b, e);
    EXPECT_EQ(COleDateTime::null, b.GetStatus());
    EXPECT_EQ(COleDateTime::null, e.GetStatus());
}

namespace {
// One line of text in a font, measured as the calendar's metrics are defined.
SIZE DpMeasure(HFONT hFont, const std::string& strText)
{
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText.c_str(), -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}
std::string DpLocaleText(LCTYPE nType)
{
    char sz[256] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, nType, sz, sizeof(sz));
    return sz;
}
} // namespace

// The calendar's metrics with a font the test pins, worked out here from that font's text
// sizes step by step (96 dots per inch: no scaling): a small font where the floors hold and a
// large one where the texts decide. The window size for 2 x 3 months follows from them.
TEST(DatePickerModel, MetricsFollowThePinnedFontStepByStep)
{
    EnsureApp();
    HDC hScreen = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hScreen, LOGPIXELSX);
    ::ReleaseDC(nullptr, hScreen);
    ASSERT_EQ(96, nDpi) << "the expected sizes below are unscaled";
    HFONT hGlyphs = g_PaintManagerHolder.GetCurrentPaintManager()->m_hFontGlyphs;
    ASSERT_NE(nullptr, hGlyphs);
    DpHost host;
    for (int nHeight : {6, 40}) {
        SCOPED_TRACE(nHeight);
        HFONT hFont = ::CreateFontA(-nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
        ASSERT_NE(nullptr, hFont);
        // Step 2: the seven day names, two characters each.
        int cxName = 10, cyName = 10;
        for (int i = 0; i < 7; ++i) {
            const SIZE t = DpMeasure(hFont, DpLocaleText(LOCALE_SABBREVDAYNAME1 + i).substr(0, 2));
            cxName = std::max(cxName, static_cast<int>(t.cx) + 2);
            cyName = std::max(cyName, static_cast<int>(t.cy) + 2);
        }
        // Step 3: the day numbers "01" .. "31", at least as wide as a day name.
        SIZE cell = {17, 15};
        for (int d = 1; d <= 31; ++d) {
            char sz[4];
            std::snprintf(sz, sizeof(sz), "%02d", d);
            const SIZE t = DpMeasure(hFont, sz);
            cell.cx = std::max(cell.cx, t.cx + 2);
            cell.cy = std::max(cell.cy, t.cy + 2);
        }
        cell.cx = std::max(static_cast<int>(cell.cx), cxName);
        // Step 4: the Today and None buttons.
        SIZE button = {47, 18};
        for (const char* strText : {"Today", "None"}) {
            const SIZE t = DpMeasure(hFont, strText);
            button.cx = std::max(button.cx, t.cx + 10);
            button.cy = std::max(button.cy, t.cy + 6);
        }
        // Step 5: the arrow glyphs.
        SIZE scroll = {16, 16};
        for (const char* strGlyph : {"3", "4"}) {
            const SIZE t = DpMeasure(hGlyphs, strGlyph);
            scroll.cx = std::max(scroll.cx, t.cx);
            scroll.cy = std::max(scroll.cy, t.cy);
        }
        // Steps 6 and 7: "<month> 0000" for the twelve months.
        int cxCaption = 10, cyCaption = 10;
        for (int m = 0; m < 12; ++m) {
            const SIZE t = DpMeasure(hFont, DpLocaleText(LOCALE_SMONTHNAME1 + m) + " 0000");
            cxCaption = std::max(cxCaption, static_cast<int>(t.cx));
            cyCaption = std::max(cyCaption, static_cast<int>(t.cy));
        }
        const int nCaptionWidth = 4 + cxCaption + 2 * scroll.cx;
        const int nCaptionHeight = std::max({cyCaption, static_cast<int>(scroll.cy) + 2, 18});
        const int nDayNamesHeight = std::max(cyName + 2, 16);      // step 8
        const int nButtonsArea = std::max(10 + static_cast<int>(button.cy), 30);   // step 9
        const SIZE month = {std::max(std::max(7 * static_cast<int>(cell.cx), nCaptionWidth) + 2 * 11, 143),
                            std::max(nDayNamesHeight + 6 * static_cast<int>(cell.cy) + nCaptionHeight, 125)};

        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
        p->SendMessage(WM_SETTINGCHANGE, 0, 0);
        EXPECT_EQ(11, p->GetMonthSideInset());
        EXPECT_EQ(cell.cx, p->GetDayCellSize().cx);
        EXPECT_EQ(cell.cy, p->GetDayCellSize().cy);
        EXPECT_EQ(button.cx, p->GetButtonSize().cx);
        EXPECT_EQ(button.cy, p->GetButtonSize().cy);
        EXPECT_EQ(scroll.cx, p->GetScrollButtonSize().cx);
        EXPECT_EQ(scroll.cy, p->GetScrollButtonSize().cy);
        EXPECT_EQ(nCaptionHeight, p->GetCaptionHeight());
        EXPECT_EQ(nDayNamesHeight, p->GetDayNamesHeight());
        EXPECT_EQ(nButtonsArea, p->GetButtonsAreaHeight());
        EXPECT_EQ(month.cx, p->GetMonthSize().cx);
        EXPECT_EQ(month.cy, p->GetMonthSize().cy);
        if (nHeight == 6) {
            // Everything a 6-pixel font needs is smaller than a block may be: the block is
            // the least there is, 143 x 125.
            EXPECT_EQ(143, p->GetMonthSize().cx);
            EXPECT_EQ(125, p->GetMonthSize().cy);
        }
        // Two columns and three rows with the 4-pixel margins, and the buttons area only while
        // a button shows.
        struct WindowRow { DWORD dwStyle; SIZE expected; };
        const WindowRow windows[] = {
            {0x1E17, {2 * month.cx + 8, 3 * month.cy + 8 + nButtonsArea}},
            {0x1E17 & ~0x000Cu, {2 * month.cx + 8, 3 * month.cy + 8}},
            {0x1E16 | 0x0008, {2 * month.cx, 3 * month.cy + nButtonsArea}},
        };
        for (const WindowRow& w : windows) {
            p->ModifyDatePickerStyle(0xFFFFFFFF, w.dwStyle, false);
            SIZE size = {0, 0};
            p->CalcWindowSize(size, 2, 3);
            EXPECT_EQ(w.expected.cx, size.cx) << std::hex << w.dwStyle;
            EXPECT_EQ(w.expected.cy, size.cy) << std::hex << w.dwStyle;
        }
        p->DestroyWindow();
        ::DeleteObject(hFont);
    }
}

TEST(DatePickerModel, AdjacentDaysShowOnlyInTheFirstAndLastBlock)
{
    EnsureApp();
    DpHost host;
    struct Case
    {
        DWORD dwStyle;
        bool bLeading[4], bTrailing[4];
    } cases[] = {
        {0x1E17, {true, false, false, false}, {false, false, false, true}},
        {0x1E17 & ~0x0400u, {true, true, true, true}, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, c.dwStyle, 2, 2);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(DpDay(2024, 5, 1), false);
        ASSERT_EQ(4u, p->GetMonths().size());
        for (int i = 0; i < 4; ++i) {
            const CExtDatePickerWnd::MONTH_INFO& m = *p->GetMonths()[i];
            EXPECT_EQ(i / 2, m.m_nRow);
            EXPECT_EQ(i % 2, m.m_nColumn);
            EXPECT_EQ(5 + i, m.m_nMonth);
            const DpAdjacent a = DpCountAdjacent(m);
            // Every first row holds one to seven days before the 1st.
            EXPECT_GE(a.nLeadingCells, 1) << i;
            EXPECT_LE(a.nLeadingCells, 7) << i;
            EXPECT_EQ(c.bLeading[i], a.nLeading > 0) << std::hex << c.dwStyle << " block " << i;
            EXPECT_EQ(c.bTrailing[i], a.nTrailing > 0) << std::hex << c.dwStyle << " block " << i;
        }
        p->DestroyWindow();
    }
}

TEST(DatePickerModel, AMonthStartingOnTheFirstWeekdayShowsAWholeWeekBeforeIt)
{
    EnsureApp();
    DpHost host;
    // German weeks begin on Monday, American ones on Sunday (day of week 2 and 1).
    struct Case { WORD nLangId; int nFirstDayOfWeek; std::vector<std::string> names; };
    const Case cases[] = {
        {0x0407, 2, {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
        {0x0409, 1, {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}},
    };
    for (const Case& c : cases) {
        telvtest::LangIdScope language(c.nLangId);
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17 & ~0x0400u);
        ASSERT_NE(nullptr, p);
        // The abbreviated day names, Monday first, cut to two characters.
        std::vector<std::string> names;
        for (int nDay = 1; nDay <= 7; ++nDay)
            names.push_back(static_cast<LPCTSTR>(p->GetDayName(nDay)));
        EXPECT_EQ(c.names, names) << c.nLangId;
        int nWholeWeeks = 0;
        for (int nMonth = 1; nMonth <= 12; ++nMonth) {
            p->SetCurrentDate(DpDay(2023, nMonth, 1), false);
            const CExtDatePickerWnd::MONTH_INFO& m = *p->GetMonths()[0];
            const DpAdjacent a = DpCountAdjacent(m);
            ASSERT_GE(a.nLeadingCells, 1);
            ASSERT_LE(a.nLeadingCells, 7);
            if (a.nLeadingCells == 7) {
                ++nWholeWeeks;
                // The 1st opens the second row, under the first column.
                EXPECT_TRUE(DpSameDay(m.m_arrDays[7].m_dt, DpDay(2023, nMonth, 1))) << nMonth;
            }
            // 42 days in a row, every row starting on the locale's first day of the week.
            for (int i = 1; i < 42; ++i)
                ASSERT_DOUBLE_EQ(m.m_arrDays[i - 1].m_dt.m_dt + 1, m.m_arrDays[i].m_dt.m_dt) << nMonth << " " << i;
            EXPECT_EQ(c.nFirstDayOfWeek, m.m_arrDays[0].m_dt.GetDayOfWeek()) << c.nLangId << " " << nMonth;
        }
        // Every weekday begins some month of a year, the first of the week too.
        EXPECT_GE(nWholeWeeks, 1) << c.nLangId;
        p->DestroyWindow();
    }
}

namespace {

// A resource manager whose locale answers and strings are the test's: day and month names
// as given (nullptr: the system's), the two button strings found or not.
class DpStandInResources : public CExtResourceManager
{
public:
    const char* pszDayName = nullptr;
    const char* pszMonthName = nullptr;
    bool bStrings = false;
    int nQueries = 0;   // name queries answered by the stand-in
    int QueryLocaleInfo(LCTYPE lcType, LPSTR lpData, int cchData) override
    {
        const bool bDay = lcType >= LOCALE_SABBREVDAYNAME1 && lcType <= LOCALE_SABBREVDAYNAME7;
        const bool bMonth = lcType >= LOCALE_SMONTHNAME1 && lcType <= LOCALE_SMONTHNAME12;
        const char* psz = bDay ? pszDayName : bMonth ? pszMonthName : nullptr;
        if (psz == nullptr)
            return CExtResourceManager::QueryLocaleInfo(lcType, lpData, cchData);
        const int n = static_cast<int>(std::strlen(psz)) + 1;
        ++nQueries;
        if (cchData == 0)
            return n;   // the size asked for, as the system answers
        if (n > cchData)
            return 0;
        std::memcpy(lpData, psz, static_cast<size_t>(n));
        return n;
    }
    bool LoadStringDefault(CString& str, UINT nID, WORD* = nullptr, HINSTANCE* = nullptr) override
    {
        if (!bStrings || (nID != 30369 && nID != 30370))
            return false;
        str = nID == 30369 ? "Keins" : "Heute";
        return true;
    }
};

// Installs a stand-in and puts the plain manager back.
struct DpResourcesScope
{
    DpStandInResources* p = new DpStandInResources;
    DpResourcesScope() { g_ResourceManager.InstallResourceManager(p); }
    ~DpResourcesScope() { g_ResourceManager.InstallResourceManager(nullptr); }
    DpResourcesScope(const DpResourcesScope&) = delete;
    DpResourcesScope& operator=(const DpResourcesScope&) = delete;
};

std::string DpString(UINT nID)
{
    char sz[64] = {};
    ::LoadStringA(::GetModuleHandleA(nullptr), nID, sz, sizeof(sz));
    return sz;
}

} // namespace

// "None" and "Today" are the strings 30369 and 30370 through the resource manager; the
// program's resources hold those very texts; without the strings the same texts are built in.
TEST(DatePickerModel, TheButtonTextsAreTheStringsOfTheResources)
{
    EnsureApp();
    EXPECT_EQ("None", DpString(30369));
    EXPECT_EQ("Today", DpString(30370));
    CExtDatePickerWnd picker;
    struct Row { int nWhich; bool bStandIn, bStrings; const char* strText; };
    const Row rows[] = {
        {1, false, false, "None"}, {2, false, false, "Today"},   // the program's resources
        {1, true, true, "Keins"},  {2, true, true, "Heute"},      // strings of another manager
        {1, true, false, "None"},  {2, true, false, "Today"},     // no strings: built in
        {0, true, true, ""},       {3, true, true, ""},           // no such button
    };
    for (const Row& r : rows) {
        std::unique_ptr<DpResourcesScope> scope;
        if (r.bStandIn) {
            scope = std::make_unique<DpResourcesScope>();
            scope->p->bStrings = r.bStrings;
        }
        EXPECT_STREQ(r.strText, static_cast<LPCTSTR>(picker.GetButtonText(r.nWhich)))
            << r.nWhich << " " << r.bStandIn << " " << r.bStrings;
    }
}

// Under a double-byte ANSI code page (the program's run as toolkit_popups_tests_zh, Chinese
// locale, code page 936) a day name is cut after two characters, never inside one, and month
// names are read whole.
TEST(DatePickerDoubleByte, DayNamesAreCutAfterTwoCharactersAndMonthNamesReadWhole)
{
    EnsureApp();
    if (std::getenv("TELV_DOUBLE_BYTE_RUN") == nullptr)
        GTEST_SKIP() << "the double-byte code page runs as toolkit_popups_tests_zh";
    ASSERT_EQ(936u, ::GetACP());
    CExtDatePickerWnd picker;
    // The locale's own names (GBK): "周一" .. "周日" keep both characters, four bytes; the
    // months "一月", "十月", "十二月" come whole.
    const char* const days[7] = {"\xD6\xDC\xD2\xBB", "\xD6\xDC\xB6\xFE", "\xD6\xDC\xC8\xFD", "\xD6\xDC\xCB\xC4",
                                 "\xD6\xDC\xCE\xE5", "\xD6\xDC\xC1\xF9", "\xD6\xDC\xC8\xD5"};
    for (int nDay = 1; nDay <= 7; ++nDay)
        EXPECT_EQ(std::string(days[nDay - 1]), static_cast<LPCTSTR>(picker.GetDayName(nDay))) << nDay;
    EXPECT_EQ("\xD2\xBB\xD4\xC2", std::string(static_cast<LPCTSTR>(picker.GetMonthName(1))));
    EXPECT_EQ("\xCA\xAE\xD4\xC2", std::string(static_cast<LPCTSTR>(picker.GetMonthName(10))));
    EXPECT_EQ("\xCA\xAE\xB6\xFE\xD4\xC2", std::string(static_cast<LPCTSTR>(picker.GetMonthName(12))));
    // Names of the test's own: single bytes count as one character, a lead byte and its
    // trail byte as one; 0x81 is a lead byte that is also a valid trail byte.
    struct Row { const char* strName; const char* strCut; };
    const Row rows[] = {
        {"a\xD6\xDC" "b", "a\xD6\xDC"},             // a byte cut would split the lead byte off
        {"\xD6\xDC\xD2\xBB\xD6\xDC", "\xD6\xDC\xD2\xBB"},
        {"ab\xD6\xDC", "ab"},
        {"\x81\x81\x81\x81x", "\x81\x81\x81\x81"},
        {"\x81" "a" "\x81\x81" "z", "\x81" "a" "\x81\x81"},   // 0x61 trails the lead byte
        {"x", "x"},
        {"", ""},
    };
    DpResourcesScope scope;
    for (const Row& r : rows) {
        scope.p->pszDayName = r.strName;
        EXPECT_EQ(std::string(r.strCut), static_cast<LPCTSTR>(picker.GetDayName(3))) << r.strName;
    }
    // A long month name of 90 double-byte characters (180 bytes) arrives whole.
    std::string strLong;
    for (int i = 0; i < 90; ++i)
        strLong += "\xD4\xC2";
    scope.p->pszMonthName = strLong.c_str();
    EXPECT_EQ(strLong, std::string(static_cast<LPCTSTR>(picker.GetMonthName(5))));
}

// Names longer than any fixed buffer come back whole (months) or cut after two characters
// (days); an empty name stays empty.
TEST(DatePickerNames, LongLocaleNamesAreReadWhole)
{
    EnsureApp();
    CExtDatePickerWnd picker;
    const std::string strMonth300 = "Sep" + std::string(294, 't') + "ber";   // 300 bytes
    const std::string strMonth220 = std::string(219, 'M') + "z";              // 220 bytes
    const std::string strDay150 = "Mo" + std::string(148, 'n');               // 150 bytes
    const std::string strDay101 = "Di" + std::string(99, 'x');                // 101 bytes
    struct Row { bool bDay; const char* strName; int nIndex; std::string strExpected; };
    const Row rows[] = {
        {false, strMonth300.c_str(), 9, strMonth300},
        {false, strMonth220.c_str(), 1, strMonth220},
        {false, "Mai", 5, "Mai"},
        {false, "", 6, ""},
        {true, strDay150.c_str(), 1, "Mo"},
        {true, strDay101.c_str(), 2, "Di"},
        {true, "", 3, ""},
    };
    DpResourcesScope scope;
    for (const Row& r : rows) {
        scope.p->pszMonthName = r.bDay ? nullptr : r.strName;
        scope.p->pszDayName = r.bDay ? r.strName : nullptr;
        const int nBefore = scope.p->nQueries;
        const CString str = r.bDay ? picker.GetDayName(r.nIndex) : picker.GetMonthName(r.nIndex);
        EXPECT_GT(scope.p->nQueries, nBefore) << r.strName;   // the stand-in was asked
        EXPECT_EQ(r.strExpected, std::string(static_cast<LPCTSTR>(str))) << r.nIndex << " " << r.bDay;
    }
}

TEST(DatePickerModel, TheEndsOfTheDateRange)
{
    EnsureApp();
    DpHost host;
    // 1 January 100 and 1 January 2021 were both Fridays: they share a column.
    CExtDatePickerWnd* pRef = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, pRef);
    pRef->SetCurrentDate(DpDay(2021, 1, 1), false);
    const int nFridayColumn = DpColumnOf(*pRef->GetMonths()[0], DpDay(2021, 1, 1));
    ASSERT_GE(nFridayColumn, 0);

    CExtDatePickerWnd* p = DpCreate(host, 0x1E17, 1, 1, 300, 10);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(DpDay(100, 1, 1), false);
    const CExtDatePickerWnd::MONTH_INFO& jan100 = *p->GetMonths()[0];
    EXPECT_EQ(0, DpCountAdjacent(jan100).nLeading);
    EXPECT_GE(DpCountAdjacent(jan100).nLeadingCells, 1);
    EXPECT_EQ(nFridayColumn, DpColumnOf(jan100, DpDay(100, 1, 1)));
    EXPECT_EQ(nFridayColumn, DpColumnOf(jan100, DpDay(100, 1, 29)));
    p->DestroyWindow();

    // November 9999 with three blocks: the last block is December 9999.
    CExtDatePickerWnd* p3 = DpCreate(host, 0x1E17, 3, 1, 10, 220);
    ASSERT_NE(nullptr, p3);
    p3->SetCurrentDate(DpDay(9999, 11, 20), false);
    ASSERT_EQ(3u, p3->GetMonths().size());
    const int arrExpected[3] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(9999, p3->GetMonths()[i]->m_nYear);
        EXPECT_EQ(arrExpected[i], p3->GetMonths()[i]->m_nMonth);
    }
    EXPECT_EQ("9999-10-01", DpText(p3->GetCurrentDate()));
    EXPECT_EQ(0, DpCountAdjacent(*p3->GetMonths()[2]).nTrailing);
    COleDateTime dtFirst, dtLast;
    p3->GetDisplayedRange(dtFirst, dtLast);
    EXPECT_EQ("9999-10-01", DpText(dtFirst));
    EXPECT_EQ("9999-12-31", DpText(dtLast));
}

TEST(DatePickerModel, EveryMonthOfTheYear100PutsItsDaysUnderTheirWeekdays)
{
    EnsureApp();
    DpHost host;
    // 1 March 2021 was a Monday: the first week of that month gives each weekday's column.
    CExtDatePickerWnd* pRef = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, pRef);
    pRef->SetCurrentDate(DpDay(2021, 3, 1), false);
    int arrColumn[7];   // Monday = 0 .. Sunday = 6
    for (int d = 0; d < 7; ++d) {
        arrColumn[d] = DpColumnOf(*pRef->GetMonths()[0], DpDay(2021, 3, 1 + d));
        ASSERT_GE(arrColumn[d], 0) << d;
    }
    pRef->DestroyWindow();

    // The weekday of each month's 1st in the year 100 (no leap year: a hundred not divisible by 400).
    enum { Mon, Tue, Wed, Thu, Fri, Sat, Sun };
    struct Row
    {
        int nMonth, nFirstWeekday, nDays;
    } rows[] = {
        {3, Mon, 31}, {4, Thu, 30}, {5, Sat, 31}, {6, Tue, 30}, {7, Thu, 31},
        {8, Sun, 31}, {9, Wed, 30}, {10, Fri, 31}, {11, Mon, 30}, {12, Wed, 31},
    };
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17, 1, 1, 300, 10);
    ASSERT_NE(nullptr, p);
    for (const Row& r : rows) {
        p->SetCurrentDate(DpDay(100, r.nMonth, 15), false);
        const CExtDatePickerWnd::MONTH_INFO& month = *p->GetMonths()[0];
        ASSERT_EQ(100, month.m_nYear) << r.nMonth;
        ASSERT_EQ(r.nMonth, month.m_nMonth);
        for (int nDay = 1; nDay <= r.nDays; ++nDay)
            EXPECT_EQ(arrColumn[(r.nFirstWeekday + nDay - 1) % 7], DpColumnOf(month, DpDay(100, r.nMonth, nDay)))
                << "100-" << r.nMonth << "-" << nDay;
    }
    p->DestroyWindow();
}

TEST(DatePickerModel, AutomaticFittingNeverShowsFewerBlocksThanConfigured)
{
    EnsureApp();
    DpHost host;
    // A month is never narrower than 143 x 125: a window far too small keeps the configured 2 x 1,
    // and one with room for more than three by two months shows the largest allowed, 3 x 2.
    struct Case
    {
        SIZE sizeWnd;
        int cx, cy;
    } cases[] = {
        {{60, 40}, 2, 1},
        {{1900, 1300}, 3, 2},
    };
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17 | 0x4000, 2, 1, 10, 10, WS_CHILD | WS_VISIBLE, c.sizeWnd, 3, 2);
        ASSERT_NE(nullptr, p);
        SIZE act;
        p->GetDimensions(nullptr, nullptr, &act);
        EXPECT_EQ(c.cx, act.cx) << c.sizeWnd.cx;
        EXPECT_EQ(c.cy, act.cy) << c.sizeWnd.cy;
        EXPECT_EQ(static_cast<size_t>(c.cx * c.cy), p->GetMonths().size());
        p->DestroyWindow();
    }
}

TEST(DatePickerModel, TheSelectionKeepsItsOrderAndNotifiesNotFinal)
{
    EnsureApp();
    DpHost host;
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    p->m_lParamCookie = 0x5A5A;
    p->SetSelection(DpDay(2024, 5, 15), DpDay(2024, 5, 10), false, true);
    COleDateTime b, e;
    p->GetSelection(b, e);
    EXPECT_EQ("2024-05-15", DpText(b));
    EXPECT_EQ("2024-05-10", DpText(e));
    const struct
    {
        int nDay;
        bool bSelected;
    } days[] = {{9, false}, {10, true}, {12, true}, {15, true}, {16, false}};
    for (const auto& d : days)
        EXPECT_EQ(d.bSelected, p->IsDateSelected(DpDay(2024, 5, d.nDay))) << d.nDay;
    ASSERT_EQ(1u, host.notes.size());
    EXPECT_EQ(0x02, host.notes[0].nFlags);
    EXPECT_EQ("2024-05-15", host.notes[0].begin);
    EXPECT_EQ(0x5A5A, host.notes[0].lCookie);
    // The same dates again change nothing and say nothing.
    p->SetSelection(DpDay(2024, 5, 15), DpDay(2024, 5, 10), false, true);
    EXPECT_EQ(1u, host.notes.size());
    // Normalised, the earlier date comes first.
    p->SetSelection(DpDay(2024, 6, 20), DpDay(2024, 6, 2), true, true);
    p->GetSelection(b, e);
    EXPECT_EQ("2024-06-02", DpText(b));
    EXPECT_EQ("2024-06-20", DpText(e));
}

TEST(DatePickerModel, EnterFillsTheBoundRecordBeforeTheFinalNotificationClosesTheHost)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        bool bBound;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        CExtDatePickerWnd::SELECTION_INFO bound;
        bound.m_dtBegin.SetStatus(COleDateTime::null);
        bound.m_dtEnd.SetStatus(COleDateTime::null);
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17, 1, 1, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        ASSERT_NE(nullptr, p);
        p->m_pExternalSelectionInfo = c.bBound ? &bound : nullptr;
        p->SetSelection(DpDay(2024, 3, 4), DpDay(2024, 3, 6), false, true);
        p->SetFocus();
        host.notes.clear();
        host.order.clear();
        DpKeys({}, VK_RETURN);
        ASSERT_TRUE(DpWait([&] { return host.order.size() >= 2; })) << c.bBound;
        ASSERT_FALSE(host.notes.empty());
        EXPECT_EQ(0x03, host.notes[0].nFlags) << c.bBound;
        EXPECT_EQ("notify", host.order[0]);
        EXPECT_EQ("cancelmode", host.order[1]);
        EXPECT_EQ(c.bBound ? "2024-03-04" : "none", host.notes[0].boundBegin);
        EXPECT_EQ(c.bBound ? "2024-03-06" : "none", host.notes[0].boundEnd);
        p->DestroyWindow();
    }
}

// A final notification fills the bound record before it goes out, whatever ended the choice:
// a click on a day, on "Keins" or on "Heute" (paths that do not touch the record themselves).
TEST(DatePickerModel, AFinalNotificationFillsTheBoundRecordBeforeItIsSent)
{
    EnsureApp();
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    const std::string strToday = DpText(DpDay(st.wYear, st.wMonth, st.wDay));
    enum Target { kDay, kNone, kToday };
    struct Row { Target target; std::string begin, end; };
    const Row rows[] = {
        {kDay, "2024-05-20", "2024-05-20"},   // no begin before: the day is both ends
        {kNone, "null", "null"},
        {kToday, strToday, strToday},
    };
    for (const Row& r : rows) {
        DpHost host;
        host.SetForegroundWindow();
        CExtDatePickerWnd::SELECTION_INFO bound;
        bound.m_dtBegin = DpDay(1999, 1, 1);
        bound.m_dtEnd = DpDay(1999, 1, 2);
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17 | 0x0008);   // with the "Keins" button
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(DpDay(2024, 5, 1), false);
        p->ClearSelection(false);
        p->m_pExternalSelectionInfo = &bound;
        host.notes.clear();
        host.order.clear();
        RECT rc = {};
        if (r.target == kDay) {
            const auto* pCell = p->GetMonths()[0]->FindCell(DpDay(2024, 5, 20));
            ASSERT_NE(nullptr, pCell);
            rc = pCell->m_rcCell;
        } else {
            rc = p->GetButtonRect(r.target == kNone ? 1 : 2);
        }
        ASSERT_FALSE(::IsRectEmpty(&rc)) << r.target;
        DpMouseSeen seen(p->GetSafeHwnd());
        ASSERT_TRUE(telvtest::ClickMouse(DpScreen(p, DpCenter(rc))));
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0; }));
        PumpPending();
        ASSERT_FALSE(host.notes.empty()) << r.target;
        const DpHost::Note& n = host.notes.back();
        EXPECT_EQ(0x03, n.nFlags) << r.target;
        EXPECT_EQ(r.begin, n.boundBegin) << r.target;
        EXPECT_EQ(r.end, n.boundEnd) << r.target;
        EXPECT_EQ(r.begin, DpText(bound.m_dtBegin)) << r.target;
        ASSERT_GE(host.order.size(), 2u);
        EXPECT_EQ("cancelmode", host.order.back()) << r.target;
        p->m_pExternalSelectionInfo = nullptr;
        p->DestroyWindow();
    }
}

// ---- painting --------------------------------------------------------------------------------------

TEST(DatePickerPaint, DaysArrowsAndTodayInTheLooksColours)
{
    EnsureApp();
    DpColours colours;
    DpHost host;
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    const COleDateTime dtToday = DpDay(st.wYear, st.wMonth, st.wDay);
    const int nOtherDay = st.wDay == 15 ? 16 : 15;
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(dtToday, false);
    p->SetSelection(DpDay(st.wYear, st.wMonth, nOtherDay), DpDay(st.wYear, st.wMonth, nOtherDay), false, false);
    RECT rcClient;
    p->GetClientRect(&rcClient);
    DpCanvas canvas(rcClient.right, rcClient.bottom, RGB(1, 2, 3));
    p->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.m_hDC), PRF_CLIENT);
    canvas.Save("toolkit_popups_date_picker_month.bmp");
    const CExtDatePickerWnd::MONTH_INFO& m = *p->GetMonths()[0];
    const CExtDatePickerWnd::MONTH_INFO::DATE_INFO* pSel = m.FindCell(DpDay(st.wYear, st.wMonth, nOtherDay));
    const CExtDatePickerWnd::MONTH_INFO::DATE_INFO* pToday = m.FindCell(dtToday);
    ASSERT_NE(nullptr, pSel);
    ASSERT_NE(nullptr, pToday);
    // The selected day's cell is filled, its number drawn over it.
    EXPECT_EQ(DpColours::kSelected, canvas.At(pSel->m_rcCell.left + 1, pSel->m_rcCell.top + 1));
    EXPECT_GT(canvas.CountIn(pSel->m_rcCell, DpColours::kText), 0);
    // Today is framed in dark red.
    EXPECT_EQ(RGB(128, 0, 0), canvas.At(pToday->m_rcCell.left, pToday->m_rcCell.top));
    EXPECT_EQ(RGB(128, 0, 0), canvas.At(pToday->m_rcCell.right - 1, pToday->m_rcCell.bottom - 1));
    // A day of the month before: grey, never in the text colour.
    const CExtDatePickerWnd::MONTH_INFO::DATE_INFO& lead = m.m_arrDays[0];
    ASSERT_NE(st.wMonth, lead.m_dt.GetMonth());
    EXPECT_GT(canvas.CountIn(lead.m_rcCell, ::GetSysColor(COLOR_BTNSHADOW)), 0);
    EXPECT_EQ(0, canvas.CountIn(lead.m_rcCell, DpColours::kText));

    // The previous-month arrow: grey (16) on January 100, in the text colour elsewhere; the
    // next-month arrow: grey when the month shown is December 9999.
    struct Case
    {
        COleDateTime dt;
        bool bNext;
        COLORREF clrOn, clrOff;
    } cases[] = {{DpDay(100, 1, 1), false, DpColours::kShadow, DpColours::kText},
                 {DpDay(2024, 1, 1), false, DpColours::kText, DpColours::kShadow},
                 {DpDay(9999, 12, 1), true, DpColours::kShadow, DpColours::kText},
                 {DpDay(9999, 11, 1), true, DpColours::kText, DpColours::kShadow},
                 {DpDay(100, 1, 1), true, DpColours::kText, DpColours::kShadow}};
    for (const Case& c : cases) {
        p->SetCurrentDate(c.dt, false);
        ASSERT_EQ(c.dt.GetMonth(), p->GetMonths()[0]->m_nMonth) << DpText(c.dt);
        DpCanvas arrows(rcClient.right, rcClient.bottom, RGB(1, 2, 3));
        p->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(arrows.m_hDC), PRF_CLIENT);
        const RECT rcArrow = c.bNext ? p->GetMonths()[0]->m_rcScrollNext : p->GetMonths()[0]->m_rcScrollPrev;
        ASSERT_FALSE(::IsRectEmpty(&rcArrow)) << DpText(c.dt);
        EXPECT_GT(arrows.CountIn(rcArrow, c.clrOn), 0) << DpText(c.dt) << " next " << c.bNext;
        EXPECT_EQ(0, arrows.CountIn(rcArrow, c.clrOff)) << DpText(c.dt) << " next " << c.bNext;
        if (c.dt.GetYear() == 100 && !c.bNext)
            arrows.Save("toolkit_popups_date_picker_jan100.bmp");
        if (c.dt.GetYear() == 9999 && c.dt.GetMonth() == 12)
            arrows.Save("toolkit_popups_date_picker_dec9999.bmp");
    }
}

TEST(DatePickerPaint, TheCaptionIsCentredAndTheDayNamesStandRightAboveAGreyLine)
{
    EnsureApp();
    DpColours colours;
    DpHost host;
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(DpDay(2024, 5, 1), false);
    p->ClearSelection(false);
    RECT rcClient;
    p->GetClientRect(&rcClient);
    DpCanvas canvas(rcClient.right, rcClient.bottom, RGB(1, 2, 3));
    p->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.m_hDC), PRF_CLIENT);
    canvas.Save("toolkit_popups_date_picker_caption.bmp");
    const CExtDatePickerWnd::MONTH_INFO& m = *p->GetMonths()[0];

    // The ink of a colour inside a rectangle: its leftmost and rightmost column, -1 when none.
    auto inkColumns = [&](const RECT& rc, COLORREF clr) {
        std::pair<int, int> ink(-1, -1);
        for (int y = std::max(0, static_cast<int>(rc.top)); y < std::min(canvas.m_cy, static_cast<int>(rc.bottom)); ++y)
            for (int x = std::max(0, static_cast<int>(rc.left)); x < std::min(canvas.m_cx, static_cast<int>(rc.right)); ++x)
                if (canvas.At(x, y) == clr) {
                    ink.first = ink.first < 0 ? x : std::min(ink.first, x);
                    ink.second = std::max(ink.second, x);
                }
        return ink;
    };

    // The caption: in the text colour (18), centred in its rectangle.
    const RECT& rcCap = m.m_rcCaptionText;
    ASSERT_FALSE(::IsRectEmpty(&rcCap));
    const std::pair<int, int> cap = inkColumns(rcCap, DpColours::kText);
    ASSERT_GE(cap.first, 0);
    EXPECT_GT(cap.second - cap.first, 20);   // a month name and a four-digit year
    EXPECT_NEAR((rcCap.left + rcCap.right) / 2.0, (cap.first + cap.second + 1) / 2.0, 3.0);
    EXPECT_EQ(0, canvas.CountIn(rcCap, DpColours::kShadow));

    // The day names: one in each of the seven columns, in the text colour, set right against the
    // column's edge less 2 pixels, drawn a pixel higher than the row.
    const RECT& R = m.m_rcDayNames;
    ASSERT_FALSE(::IsRectEmpty(&R));
    const int cw = p->GetDayCellSize().cx;
    ASSERT_GT(cw, 0);
    for (int j = 0; j < 7; ++j) {
        const RECT rcColumn = {R.left + j * cw, R.top - 1, R.left + (j + 1) * cw, R.bottom - 2};
        const std::pair<int, int> ink = inkColumns(rcColumn, DpColours::kText);
        ASSERT_GE(ink.first, 0) << j;
        EXPECT_LE(ink.second, R.left + (j + 1) * cw - 3) << j;
        EXPECT_GE(ink.second, R.left + (j + 1) * cw - 7) << j;
    }
    // The line 2 pixels above the row's bottom, across the whole row, in the system's button shadow
    // colour (not the look's grey); the row below it is not part of the line.
    const COLORREF clrLine = ::GetSysColor(COLOR_BTNSHADOW);
    ASSERT_NE(clrLine, DpColours::kShadow);
    const RECT rcLine = {R.left, R.bottom - 2, R.right, R.bottom - 1};
    EXPECT_EQ(R.right - R.left, canvas.CountIn(rcLine, clrLine));
    const RECT rcBelow = {R.left, R.bottom - 1, R.right, R.bottom};
    EXPECT_EQ(0, canvas.CountIn(rcBelow, clrLine));

    // The separator above the buttons: one row, a pixel below the inner rectangle's bottom, inset
    // from both sides by the months' side inset.
    const RECT rcInner = p->GetInnerRect();
    const int nInset = p->GetMonthSideInset();
    const RECT rcSep = {rcInner.left + nInset, rcInner.bottom + 1, rcInner.right - nInset, rcInner.bottom + 2};
    ASSERT_FALSE(::IsRectEmpty(&rcSep));
    EXPECT_EQ(rcSep.right - rcSep.left, canvas.CountIn(rcSep, clrLine));
    const int xMid = (rcSep.left + rcSep.right) / 2;
    EXPECT_NE(clrLine, canvas.At(xMid, rcInner.bottom));
    EXPECT_NE(clrLine, canvas.At(xMid, rcInner.bottom + 2));
    EXPECT_NE(clrLine, canvas.At(rcSep.left - 1, rcSep.top));
    p->DestroyWindow();
}

TEST(DatePickerPaint, ARightToLeftLayoutSwapsTheArrowGlyphs)
{
    EnsureApp();
    DpColours colours;
    DpHost host;
    // The previous-month arrow points away from the months: left in a left-to-right layout
    // (the triangle's broad side, with most of its pixels, on the right), right in a
    // right-to-left one.
    struct Case
    {
        bool bRtl;
        bool bBroadSideRight;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        if (c.bRtl)
            p->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        p->SetCurrentDate(DpDay(2024, 1, 1), false);
        RECT rcClient;
        p->GetClientRect(&rcClient);
        DpCanvas canvas(rcClient.right, rcClient.bottom, RGB(1, 2, 3));
        p->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.m_hDC), PRF_CLIENT);
        const RECT rcPrev = p->GetMonths()[0]->m_rcScrollPrev;
        // The glyph's pixels are those that differ from the arrow's background (the commonest
        // colour there); its broad side is its tallest column.
        std::map<COLORREF, int> counts;
        for (int y = rcPrev.top; y < rcPrev.bottom; ++y)
            for (int x = rcPrev.left; x < rcPrev.right; ++x)
                ++counts[canvas.At(x, y)];
        const COLORREF clrBack =
            std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        int nFirst = -1, nLast = -1, nTallest = -1, nTallestHeight = 0;
        for (int x = rcPrev.left; x < rcPrev.right; ++x) {
            int nHeight = 0;
            for (int y = rcPrev.top; y < rcPrev.bottom; ++y)
                nHeight += canvas.At(x, y) != clrBack ? 1 : 0;
            if (nHeight == 0)
                continue;
            nFirst = nFirst < 0 ? x : nFirst;
            nLast = x;
            if (nHeight > nTallestHeight) {
                nTallestHeight = nHeight;
                nTallest = x;
            }
        }
        ASSERT_GE(nFirst, 0) << c.bRtl;
        EXPECT_EQ(c.bBroadSideRight, nTallest - nFirst > nLast - nTallest)
            << c.bRtl << ": glyph " << nFirst << ".." << nLast << ", tallest at " << nTallest;
        if (c.bRtl)
            canvas.Save("toolkit_popups_date_picker_rtl.bmp");
        p->DestroyWindow();
    }
}

TEST(DatePickerPaint, WithoutLayeredWindowsTheMonthListPaintsItsOwnShadow)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    RECT rcCaption = p->GetMonths()[0]->m_rcCaptionText;
    ::MapWindowPoints(p->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcCaption), 2);
    SIZE sizeLayered = {0, 0};
    {
        CExtDatePickerHeaderPopupWnd list(p, true);
        list.RecalcSize();
        sizeLayered = SIZE{list.m_nWindowWidth, list.m_nWindowHeight};
    }
    // Without layered windows no shadow window can be made: the list paints a 3-pixel shadow
    // inside its own window, which grows by as much.
    const FARPROC pfnSaved = g_PaintManagerHolder.m_pfnUpdateLayeredWindow;
    g_PaintManagerHolder.m_pfnUpdateLayeredWindow = nullptr;
    std::vector<COLORREF> px;
    SIZE size = {0, 0};
    {
        CExtDatePickerHeaderPopupWnd list(p, true);
        if (list.CreateList(rcCaption, 1, 2024)) {
            ::ReleaseCapture();
            size = SIZE{list.m_nWindowWidth, list.m_nWindowHeight};
            ::RedrawWindow(list.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            px = telvtest::CaptureScreenPixels(list.GetSafeHwnd(), RECT{0, 0, size.cx, size.cy});
            telvtest::WriteBmpFile(px, size.cx, size.cy, telv_test::BuildPath("bin/toolkit_popups_date_picker_list_shadow.bmp"));
        }
    }
    g_PaintManagerHolder.m_pfnUpdateLayeredWindow = pfnSaved;
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(sizeLayered.cx + 3, size.cx);
    EXPECT_EQ(sizeLayered.cy + 3, size.cy);
    // The strip right of the frame, halfway down, is neither the list's colour nor its frame.
    const COLORREF clrList = g_PaintManagerHolder.GetCurrentPaintManager()->LookupColor(COLOR_WINDOW);
    for (int x = size.cx - 3; x < size.cx; ++x) {
        const COLORREF clr = px[static_cast<size_t>(size.cy / 2) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)];
        EXPECT_NE(clrList, clr) << x;
    }
    p->DestroyWindow();
}

namespace {

// The Office 2003 look as it is in a high-contrast scheme: it falls back on the classic painting.
class DpHighContrast2003 : public CExtPaintManagerOffice2003
{
public:
    bool IsHighContrastMode() override { return true; }
};

} // namespace

TEST(DatePickerPaint, TheBorderIsFourFramesClassicallyAndOneInTheOffice2003Family)
{
    EnsureApp();
    struct Case
    {
        CExtPaintManager* pPM;
        const char* strName;
        COLORREF left[4], right[4];
    } cases[] = {
        {new CExtPaintManager, "base",
         {DpColours::kFace, RGB(255, 255, 255), DpColours::kFace, DpColours::kShadow},
         {DpColours::kDark, DpColours::kShadow, DpColours::kFace, RGB(255, 255, 255)}},
        {new CExtPaintManagerOffice2003, "office2003",
         {DpColours::kShadow, RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)},
         {DpColours::kShadow, RGB(1, 2, 3), RGB(1, 2, 3), RGB(1, 2, 3)}},
        {new DpHighContrast2003, "office2003 high contrast",
         {DpColours::kFace, RGB(255, 255, 255), DpColours::kFace, DpColours::kShadow},
         {DpColours::kDark, DpColours::kShadow, DpColours::kFace, RGB(255, 255, 255)}},
    };
    for (const Case& c : cases) {
        DpColours colours(c.pPM);
        DpCanvas canvas(40, 40, RGB(1, 2, 3));
        const RECT rc = {0, 0, 40, 40};
        colours.m_pPM->PaintDatePickerBorder(*CDC::FromHandle(canvas.m_hDC), rc, nullptr);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.left[k], canvas.At(k, 20)) << c.strName << " left " << k;
            EXPECT_EQ(c.right[k], canvas.At(39 - k, 20)) << c.strName << " right " << k;
        }
    }
}

// The client area, the buttons' separator, the month header and the push buttons of the base
// and the Office 2003 family, into a memory DC.
namespace {

// The base look with the inherited background switched on.
class DpInheritingLook : public CExtPaintManager
{
public:
    bool IsInheritedBackgroundOn() override { return true; }
};

} // namespace

// The client area asks the windows up the chain for their background first; only when none paints
// it is it filled in 1000. The months area is the window colour either way.
TEST(DatePickerPaint, TheClientAreaTakesAnInheritedBackground)
{
    EnsureApp();
    constexpr COLORREF kBack = RGB(20, 120, 220);   // 1000
    constexpr COLORREF kInherited = RGB(200, 60, 20);
    struct Case
    {
        bool bInheriting, bHostPaints;
        COLORREF clrOutside;
        bool bAsked;
    } cases[] = {
        {true, true, kInherited, true},
        {true, false, kBack, true},
        {false, true, kBack, false},
    };
    for (const Case& c : cases) {
        DpColours colours(c.bInheriting ? static_cast<CExtPaintManager*>(new DpInheritingLook) : new CExtPaintManager);
        colours.m_pPM->MapColorId(1000, colours.m_pPM->SetColorAt(kBack, 100001));
        DpHost host;
        host.clrInherited = c.bHostPaints ? kInherited : CLR_INVALID;
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        host.nBackgroundRequests = 0;
        DpCanvas canvas(60, 60, RGB(1, 2, 3));
        colours.m_pPM->PaintDatePickerClientArea(*CDC::FromHandle(canvas.m_hDC), RECT{0, 0, 60, 20},
                                                 RECT{10, 5, 50, 15}, p);
        EXPECT_EQ(c.clrOutside, canvas.At(2, 2)) << c.bInheriting << c.bHostPaints;
        EXPECT_EQ(DpColours::kWindow, canvas.At(30, 10)) << c.bInheriting << c.bHostPaints;
        EXPECT_EQ(c.bAsked, host.nBackgroundRequests > 0) << c.bInheriting << c.bHostPaints;
        p->DestroyWindow();
    }
}

TEST(DatePickerPaint, ClientAreaSeparatorHeaderAndButtonsInTheLooks)
{
    EnsureApp();
    constexpr COLORREF kBack = RGB(20, 120, 220);   // 1000
    constexpr COLORREF kFill = RGB(1, 2, 3);
    struct Case
    {
        CExtPaintManager* pPM;
        const char* strName;
        bool bHeaderFrame;
    } cases[] = {
        {new CExtPaintManager, "base", true},
        {new CExtPaintManagerOffice2003, "office2003", false},
        {new DpHighContrast2003, "office2003_high_contrast", true},
    };
    for (const Case& c : cases) {
        DpColours colours(c.pPM);
        colours.m_pPM->MapColorId(1000, colours.m_pPM->SetColorAt(kBack, 100001));
        DpCanvas canvas(60, 60, kFill);
        CDC& dc = *CDC::FromHandle(canvas.m_hDC);
        // Client area: the whole in 1000, the months area in the window colour.
        colours.m_pPM->PaintDatePickerClientArea(dc, RECT{0, 0, 60, 20}, RECT{10, 5, 50, 15}, nullptr);
        EXPECT_EQ(kBack, canvas.At(2, 2)) << c.strName;
        EXPECT_EQ(DpColours::kWindow, canvas.At(30, 10)) << c.strName;
        // The separator in the system's button shadow colour.
        colours.m_pPM->PaintDatePickerButtonsSeparator(dc, RECT{0, 22, 60, 24}, nullptr);
        EXPECT_EQ(::GetSysColor(COLOR_BTNSHADOW), canvas.At(30, 23)) << c.strName;
        // The header: its interior in 1000; the base frames it in white and the shadow.
        colours.m_pPM->PaintDatePickerHeaderBackground(0, 0, dc, 2024, 5, RECT{0, 30, 60, 50}, RECT{1, 31, 59, 49},
                                                       nullptr);
        EXPECT_EQ(kBack, canvas.At(30, 40)) << c.strName;
        EXPECT_EQ(c.bHeaderFrame ? RGB(255, 255, 255) : kFill, canvas.At(0, 40)) << c.strName;
        EXPECT_EQ(c.bHeaderFrame ? DpColours::kShadow : kFill, canvas.At(59, 40)) << c.strName;
        // A push button outside the clip paints nothing; inside it paints.
        HRGN hClip = ::CreateRectRgn(0, 0, 60, 52);
        ::SelectClipRgn(canvas.m_hDC, hClip);
        colours.m_pPM->PaintDatePickerPushButton(dc, RECT{0, 54, 60, 60}, 2, "Today", false, true, false, false,
                                                 nullptr, nullptr);
        ::SelectClipRgn(canvas.m_hDC, nullptr);
        ::DeleteObject(hClip);
        EXPECT_EQ(58 * 6, canvas.CountIn(RECT{1, 54, 59, 60}, kFill)) << c.strName;
        colours.m_pPM->PaintDatePickerPushButton(dc, RECT{0, 52, 60, 60}, 2, "Today", false, true, false, false,
                                                 nullptr, nullptr);
        EXPECT_LT(canvas.CountIn(RECT{0, 52, 60, 60}, kFill), 60 * 8 / 2) << c.strName;
        canvas.Save((std::string("date_picker_parts_") + c.strName + ".bmp").c_str());
    }
}

// ---- mouse and keys -------------------------------------------------------------------------------------

TEST(DatePickerInput, ShiftArrowsExtendARangeAndCtrlMovesIt)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17 | 0x2000, 1, 1, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(DpDay(2024, 5, 1), false);
    p->SetSelection(DpDay(2024, 5, 10), DpDay(2024, 5, 10), false, true);
    p->SetFocus();
    struct Step
    {
        std::vector<WORD> mods;
        WORD vk;
        const char *begin, *end;
    } steps[] = {
        {{VK_SHIFT}, VK_RIGHT, "2024-05-10", "2024-05-11"},
        {{VK_SHIFT}, VK_RIGHT, "2024-05-10", "2024-05-12"},
        {{VK_SHIFT}, VK_RIGHT, "2024-05-10", "2024-05-13"},
        {{VK_SHIFT}, VK_DOWN, "2024-05-10", "2024-05-20"},
        {{VK_CONTROL, VK_SHIFT}, VK_RIGHT, "2024-05-21", "2024-05-21"},
        {{}, VK_LEFT, "2024-05-20", "2024-05-20"},
        {{}, VK_UP, "2024-05-13", "2024-05-13"},
    };
    for (const Step& s : steps) {
        const size_t nBefore = host.notes.size();
        DpKeys(s.mods, s.vk);
        ASSERT_TRUE(DpWait([&] { return host.notes.size() >= nBefore + 2; })) << s.end;
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ(s.begin, DpText(b));
        EXPECT_EQ(s.end, DpText(e));
        // The keys of a calendar of its own choose: the last notification is final.
        EXPECT_EQ(0x03, host.notes.back().nFlags) << s.end;
    }
}

namespace {

// A click that chose something ends with one final notification that closes its host (flags
// 0x03, with the begin date when given); one that chose nothing sends none.
void DpExpectClosingNoteOrNone(const DpHost& host, bool bChosen, const char* strBegin)
{
    if (!bChosen) {
        EXPECT_TRUE(host.notes.empty());
        return;
    }
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(0x03, host.notes.back().nFlags);
    if (strBegin != nullptr) {
        EXPECT_EQ(strBegin, host.notes.back().begin);
    }
}

} // namespace

namespace {

// A look whose every change is animated in five steps.
class DpAnimatedLook : public CExtPaintManager
{
public:
    CExtAnimationParameters m_params{5, 40};
    CExtAnimationParameters* GetAnimationParameters(int, CObject*, CExtAnimationClient*, LPARAM) override
    {
        return &m_params;
    }
};

} // namespace

TEST(DatePickerInput, TheButtonsHoverAndPressAreAnimatedFromCapturedLooks)
{
    EnsureApp();
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new DpAnimatedLook);
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    const RECT rcToday = p->GetButtonRect(2);
    ASSERT_FALSE(::IsRectEmpty(&rcToday));
    // Off the button first: no look captured yet.
    ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(p->GetMonths()[0]->m_rcDaysGrid))));
    PumpPending();
    p->GetStateFrame(false).Empty();
    p->GetStateFrame(true).Empty();
    struct Step
    {
        const char* strWhat;
        int nState;
        int nKind;
    } steps[] = {
        {"hover", CExtDatePickerWnd::TRACK_TODAY_HOT, __EAPT_BY_HOVERED_STATE_TURNED_ON},
        {"press", CExtDatePickerWnd::TRACK_TODAY_PRESSED, __EAPT_BY_PRESSED_STATE_TURNED_ON},
    };
    for (const Step& st : steps) {
        if (st.nKind == __EAPT_BY_HOVERED_STATE_TURNED_ON) {
            ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(rcToday))));
        }
        else
            DpButton(true);
        ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == st.nState; })) << st.strWhat;
        EXPECT_EQ(st.nKind, p->GetAnimationEventKind()) << st.strWhat;
        EXPECT_FALSE(p->GetStateFrame(false).IsEmpty()) << st.strWhat;
        EXPECT_FALSE(p->GetStateFrame(true).IsEmpty()) << st.strWhat;
    }
    // Released off the button, so nothing is chosen.
    ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(p->GetMonths()[0]->m_rcDaysGrid))));
    DpButton(false);
    ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == CExtDatePickerWnd::TRACK_NONE; }));
    p->DestroyWindow();
}

namespace {

// A look without animation that records the state each calendar push button is painted in
// and can paint one kind of button in a state the test gives.
class DpButtonLook : public CExtPaintManager
{
public:
    struct Painted
    {
        LONG nKind;
        bool bPushed, bHover;
    };
    std::vector<Painted> painted;
    LONG m_nForceKind = 0;   // 0: every button as asked
    bool m_bForcePushed = false, m_bForceHover = false;
    CExtAnimationParameters* GetAnimationParameters(int, CObject*, CExtAnimationClient*, LPARAM) override
    {
        return &CExtAnimationParameters::g_NoAnimation;
    }
    void PaintDatePickerPushButton(CDC& dc, const RECT& rc, LONG nKind, LPCTSTR strText, bool bFlat,
                                   bool bDrawBorder, bool bPushed, bool bHover, HFONT hFont, CObject* pObject,
                                   LPARAM lParam) override
    {
        painted.push_back({nKind, bPushed, bHover});
        if (nKind == m_nForceKind) {
            bPushed = m_bForcePushed;
            bHover = m_bForceHover;
        }
        CExtPaintManager::PaintDatePickerPushButton(dc, rc, nKind, strText, bFlat, bDrawBorder, bPushed, bHover,
                                                    hFont, pObject, lParam);
    }
};

// The pixels of a rectangle of the calendar as it paints itself.
std::vector<COLORREF> DpButtonPixels(CExtDatePickerWnd* p, const RECT& rc, const char* strSaveAs)
{
    CRect rcClient;
    p->GetClientRect(&rcClient);
    DpCanvas canvas(rcClient.Width(), rcClient.Height(), RGB(1, 2, 3));
    p->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.m_hDC), PRF_CLIENT);
    if (strSaveAs != nullptr)
        canvas.Save(strSaveAs);
    std::vector<COLORREF> px;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            px.push_back(canvas.At(x, y));
    return px;
}

} // namespace

// Today and None look hot under the pointer and pushed while pressed: the picker hands the
// state to the look (hot alone, pushed alone), and the button shows exactly the look's
// hot or pushed button, which differs from its plain one.
TEST(DatePickerPaint, TodayAndNoneShowTheLooksHotAndPushedButton)
{
    EnsureApp();
    PaintManagerScope scope;
    auto* pLook = new DpButtonLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17 | 0x0008);
    ASSERT_NE(nullptr, p);
    const POINT ptOff = DpCenter(p->GetMonths()[0]->m_rcDaysGrid);
    ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, ptOff)));
    ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == CExtDatePickerWnd::TRACK_NONE; }));
    struct Case
    {
        const char* strName;
        LONG nKind;         // 2 Today, 1 None
        bool bPress;        // pressed, else only hovered
        int nState;
        bool bPushed, bHover;
    };
    const Case cases[] = {
        {"today_hot", 2, false, CExtDatePickerWnd::TRACK_TODAY_HOT, false, true},
        {"today_pressed", 2, true, CExtDatePickerWnd::TRACK_TODAY_PRESSED, true, false},
        {"none_hot", 1, false, CExtDatePickerWnd::TRACK_NONE_HOT, false, true},
        {"none_pressed", 1, true, CExtDatePickerWnd::TRACK_NONE_PRESSED, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const RECT rcButton = p->GetButtonRect(c.nKind);
        ASSERT_FALSE(::IsRectEmpty(&rcButton));
        // The references, painted while the pointer is away: the plain button and the look's
        // button in the expected state.
        pLook->m_nForceKind = 0;
        const std::vector<COLORREF> plain = DpButtonPixels(p, rcButton, nullptr);
        pLook->m_nForceKind = c.nKind;
        pLook->m_bForcePushed = c.bPushed;
        pLook->m_bForceHover = c.bHover;
        const std::vector<COLORREF> expected = DpButtonPixels(p, rcButton, nullptr);
        pLook->m_nForceKind = 0;
        ASSERT_NE(plain, expected) << "the look shows the state";
        // Real input: over the button, pressed for the pressed cases.
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(rcButton))));
        if (c.bPress)
            DpButton(true);
        ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == c.nState; }));
        pLook->painted.clear();
        const std::vector<COLORREF> seen =
            DpButtonPixels(p, rcButton, (std::string("date_picker_button_") + c.strName + ".bmp").c_str());
        EXPECT_EQ(expected, seen);
        // Both buttons painted once; only the one under the pointer is hot or pushed.
        ASSERT_EQ(2u, pLook->painted.size());
        for (const DpButtonLook::Painted& b : pLook->painted) {
            const bool bTarget = b.nKind == c.nKind;
            EXPECT_EQ(bTarget && c.bPushed, b.bPushed) << b.nKind;
            EXPECT_EQ(bTarget && c.bHover, b.bHover) << b.nKind;
        }
        // Released away from the calendar's buttons: nothing chosen, plain again.
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, ptOff)));
        if (c.bPress)
            DpButton(false);
        ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == CExtDatePickerWnd::TRACK_NONE; }));
    }
    p->DestroyWindow();
}

TEST(DatePickerInput, NoneClearsOnlyWhenReleasedOnItself)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        bool bReleaseOnNone;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17 | 0x0008);
        ASSERT_NE(nullptr, p);
        p->SetSelection(DpDay(2024, 5, 10), DpDay(2024, 5, 10), false, true);
        host.notes.clear();
        const RECT rcNone = p->GetButtonRect(1);
        ASSERT_FALSE(::IsRectEmpty(&rcNone));
        DpMouseSeen seen(p->GetSafeHwnd());
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(rcNone))));
        DpButton(true);
        ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == CExtDatePickerWnd::TRACK_NONE_PRESSED; }));
        const POINT ptRelease = c.bReleaseOnNone ? DpCenter(rcNone) : DpCenter(p->GetMonths()[0]->m_rcDaysGrid);
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, ptRelease)));
        DpButton(false);
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0; }));
        PumpPending();
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ(c.bReleaseOnNone ? "null" : "2024-05-10", DpText(b)) << c.bReleaseOnNone;
        // Released: no longer pressed (over the button it may show hot again).
        const int nState = p->GetTrackingState();
        if (c.bReleaseOnNone) {
            EXPECT_TRUE(nState == CExtDatePickerWnd::TRACK_NONE || nState == CExtDatePickerWnd::TRACK_NONE_HOT) << nState;
        }
        else
            EXPECT_EQ(CExtDatePickerWnd::TRACK_NONE, nState);
        DpExpectClosingNoteOrNone(host, c.bReleaseOnNone, "null");
        p->DestroyWindow();
    }
}

namespace {

// A host that moves the selection's begin to 1 May 2024 when it hears of the first selection.
class DpAnchorHost : public DpHost
{
public:
    CExtDatePickerWnd* pPicker = nullptr;
    bool bMoved = false;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification && pPicker != nullptr && !bMoved) {
            bMoved = true;
            COleDateTime b, e;
            pPicker->GetSelection(b, e);
            pPicker->SetSelection(DpDay(2024, 5, 1), e, false, false);
        }
        return DpHost::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// The release on a day keeps the selection's current begin: the day ends the range.
TEST(DatePickerInput, TheReleaseOnADayEndsTheRangeAtTheCurrentBegin)
{
    EnsureApp();
    DpAnchorHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(DpDay(2024, 5, 1), false);
    const auto* pCell = p->GetMonths()[0]->FindCell(DpDay(2024, 5, 20));
    ASSERT_NE(nullptr, pCell);
    host.pPicker = p;
    DpMouseSeen seen(p->GetSafeHwnd());
    ASSERT_TRUE(telvtest::ClickMouse(DpScreen(p, DpCenter(pCell->m_rcCell))));
    ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0; }));
    PumpPending();
    EXPECT_TRUE(host.bMoved);
    COleDateTime b, e;
    p->GetSelection(b, e);
    EXPECT_EQ("2024-05-01", DpText(b));
    EXPECT_EQ("2024-05-20", DpText(e));
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(0x03, host.notes.back().nFlags);
    EXPECT_EQ("2024-05-01", host.notes.back().begin);
    host.pPicker = nullptr;
    p->DestroyWindow();
}

namespace {
CExtPopupDatePickerMenuWnd* DpTrackPopup(DpHost& host, CExtDatePickerWnd::SELECTION_INFO* pBound);
void DpCloseMenus();
} // namespace

// A click on "Today" selects today's date as begin and end, shows its month and sends one
// final notification that closes a host.
TEST(DatePickerInput, TodayReleasedOnItselfSelectsTodayAndClosesTheHost)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(DpDay(2001, 3, 1), false);
    p->SetSelection(DpDay(2001, 3, 5), DpDay(2001, 3, 5), false, true);
    host.notes.clear();
    host.order.clear();
    const RECT rcToday = p->GetButtonRect(2);
    ASSERT_FALSE(::IsRectEmpty(&rcToday));
    DpMouseSeen seen(p->GetSafeHwnd());
    ASSERT_TRUE(telvtest::ClickMouse(DpScreen(p, DpCenter(rcToday))));
    ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0; }));
    PumpPending();
    SYSTEMTIME st;
    ::GetLocalTime(&st);
    const std::string strToday = DpText(DpDay(st.wYear, st.wMonth, st.wDay));
    COleDateTime b, e;
    p->GetSelection(b, e);
    EXPECT_EQ(strToday, DpText(b));
    EXPECT_EQ(strToday, DpText(e));
    EXPECT_EQ(st.wMonth, p->GetMonths()[0]->m_nMonth);
    EXPECT_EQ(st.wYear, p->GetMonths()[0]->m_nYear);
    int nFinal = 0;
    for (const DpHost::Note& n : host.notes)
        nFinal += (n.nFlags & 0x01) != 0 ? 1 : 0;
    EXPECT_EQ(1, nFinal);
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(0x03, host.notes.back().nFlags);
    EXPECT_EQ(strToday, host.notes.back().end);
    ASSERT_GE(host.order.size(), 2u);
    EXPECT_EQ("cancelmode", host.order.back());
    p->DestroyWindow();
}

// Escape does nothing in a calendar of its own. In a popup the control menu takes it and
// ends the menu; a popup that leaves Escape to its child lets the calendar close it with a
// notification that is not final.
TEST(DatePickerInput, EscapeClosesOnlyAHostingPopup)
{
    EnsureApp();
    {
        DpHost host;
        host.SetForegroundWindow();
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17, 1, 1, 10, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        ASSERT_NE(nullptr, p);
        p->SetSelection(DpDay(2024, 3, 4), DpDay(2024, 3, 4), false, true);
        p->SetFocus();
        host.notes.clear();
        host.order.clear();
        DpMouseSeen seen(p->GetSafeHwnd());
        DpKeys({}, VK_ESCAPE);
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_KEYUP) > 0; }));
        PumpPending();
        EXPECT_TRUE(host.notes.empty());
        EXPECT_TRUE(host.order.empty());
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ("2024-03-04", DpText(e));
        p->DestroyWindow();
    }
    for (bool bMenuTakesEscape : {true, false}) {
        DpHost host;
        host.SetForegroundWindow();
        CExtDatePickerWnd::SELECTION_INFO bound;
        bound.m_dtBegin = bound.m_dtEnd = DpDay(2024, 7, 10);
        CExtPopupDatePickerMenuWnd* pPopup = DpTrackPopup(host, &bound);
        ASSERT_NE(nullptr, pPopup);
        if (!bMenuTakesEscape)
            pPopup->m_nControlMenuFlags = 0;
        HWND hPopup = pPopup->GetSafeHwnd();
        host.notes.clear();
        DpKeys({}, VK_ESCAPE);
        ASSERT_TRUE(DpWait([&] { return !::IsWindow(hPopup); })) << bMenuTakesEscape;
        PumpPending();
        EXPECT_EQ(bMenuTakesEscape, host.notes.empty()) << bMenuTakesEscape;
        for (const DpHost::Note& n : host.notes)
            EXPECT_EQ(0x02, n.nFlags);
        EXPECT_EQ("2024-07-10", DpText(bound.m_dtEnd)) << bMenuTakesEscape;
        DpCloseMenus();
    }
}

TEST(DatePickerInput, AGreyDayOfTheNextMonthIsChosenOnlyWithAdjacentDaysSelectable)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        DWORD dwStyle;
        bool bChosen;
    } cases[] = {{0x1E17, true}, {0x1E17 & ~0x0200u, false}};
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, c.dwStyle);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(DpDay(2024, 5, 1), false);
        host.notes.clear();
        const CExtDatePickerWnd::MONTH_INFO::DATE_INFO& last = p->GetMonths()[0]->m_arrDays[41];
        ASSERT_EQ(6, last.m_dt.GetMonth());
        const std::string strDay = DpText(last.m_dt);
        DpMouseSeen seen(p->GetSafeHwnd());
        ASSERT_TRUE(telvtest::ClickMouse(DpScreen(p, DpCenter(last.m_rcCell))));
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0; }));
        PumpPending();
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ(c.bChosen ? strDay : "null", DpText(e)) << std::hex << c.dwStyle;
        DpExpectClosingNoteOrNone(host, c.bChosen, c.bChosen ? strDay.c_str() : nullptr);
        p->DestroyWindow();
    }
}

TEST(DatePickerInput, DraggingIntoTheNextBlockExtendsARangeAndTheReleaseSendsOneFinalNotification)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        DWORD dwStyle;
        const char *begin, *end;
    } cases[] = {{0x1E17 | 0x2000, "2024-05-20", "2024-06-12"}, {0x1E17, "2024-06-12", "2024-06-12"}};
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, c.dwStyle, 2, 1);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(DpDay(2024, 5, 1), false);
        const auto* pFrom = p->GetMonths()[0]->FindCell(DpDay(2024, 5, 20));
        const auto* pTo = p->GetMonths()[1]->FindCell(DpDay(2024, 6, 12));
        ASSERT_NE(nullptr, pFrom);
        ASSERT_NE(nullptr, pTo);
        DpMouseSeen seen(p->GetSafeHwnd());
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(pFrom->m_rcCell))));
        DpButton(true);
        ASSERT_TRUE(DpWait([&] { return p->GetTrackingState() == CExtDatePickerWnd::TRACK_DAYS; }));
        host.notes.clear();
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(pTo->m_rcCell))));
        ASSERT_TRUE(DpWait([&] {
            COleDateTime b, e;
            p->GetSelection(b, e);
            return DpText(e) == "2024-06-12";
        })) << std::hex << c.dwStyle;
        DpButton(false);
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0 && p->GetTrackingState() == 0; }));
        PumpPending();
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ(c.begin, DpText(b)) << std::hex << c.dwStyle;
        EXPECT_EQ(c.end, DpText(e)) << std::hex << c.dwStyle;
        int nFinal = 0;
        for (const DpHost::Note& n : host.notes)
            nFinal += (n.nFlags & 0x01) != 0 ? 1 : 0;
        EXPECT_EQ(1, nFinal) << std::hex << c.dwStyle;
        ASSERT_FALSE(host.notes.empty());
        EXPECT_EQ(0x03, host.notes.back().nFlags);
        p->DestroyWindow();
    }
}

// The press scrolls one month at once; then, after a pause of 300 ms, a timer of 150 ms
// scrolls one month a tick until the release or December 9999; the release kills the timer
// and nothing scrolls after it.
TEST(DatePickerInput, HoldingTheNextArrowScrollsAtOnceThenRepeatsUntilReleaseOrDecember9999)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        COleDateTime dtStart;
        int nHoldUntilMonthIndex;   // year * 12 + month - 1 to reach while held
        bool bAtTheEnd;
    } cases[] = {{DpDay(2024, 1, 1), 2024 * 12 + 3, false}, {DpDay(9999, 10, 1), 9999 * 12 + 11, true}};
    for (const Case& c : cases) {
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(c.dtStart, false);
        auto index = [&] { return p->GetCurrentDate().GetYear() * 12 + p->GetCurrentDate().GetMonth() - 1; };
        const int nStart = index();
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(p->GetMonths()[0]->m_rcScrollNext))));
        DpMouseSeen seen(p->GetSafeHwnd());
        TimerCallLog timing(p->GetSafeHwnd(), index);
        ASSERT_TRUE(timing.Patched());
        DpButton(true);
        // One month at once, with the press.
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONDOWN) > 0 && p->GetTrackingState() != 0; }));
        EXPECT_EQ(nStart + 1, index());
        // Then more while it is held, one a tick of the repeat timer.
        ASSERT_TRUE(DpWait([&] { return index() >= c.nHoldUntilMonthIndex; }, 8000)) << DpText(c.dtStart);
        if (c.bAtTheEnd) {
            // Held on at December 9999: two more ticks scroll no further.
            const int nTicks = seen.Count(WM_TIMER, 1);
            ASSERT_TRUE(DpWait([&] { return seen.Count(WM_TIMER, 1) >= nTicks + 2; }));
            EXPECT_EQ(9999 * 12 + 11, index());
        } else {
            EXPECT_EQ(index() - (nStart + 1), seen.Count(WM_TIMER, 1));
        }
        // The pause and the timer came once, after the first month and before any other.
        const std::vector<TimerCall> atPress = timing.calls;
        auto itTimer = std::find_if(atPress.begin(), atPress.end(), [](const TimerCall& t) { return t.cKind == 'S' && t.nId == 1; });
        ASSERT_NE(atPress.end(), itTimer) << DpText(c.dtStart);
        EXPECT_EQ(150u, itTimer->dwMs);
        EXPECT_EQ(nStart + 1, itTimer->nState);
        ASSERT_NE(atPress.begin(), itTimer);
        const TimerCall& pause = *(itTimer - 1);
        EXPECT_EQ('P', pause.cKind);
        EXPECT_EQ(300u, pause.dwMs);
        EXPECT_EQ(nStart + 1, pause.nState);
        EXPECT_EQ(1, std::count_if(atPress.begin(), atPress.end(), [](const TimerCall& t) { return t.cKind == 'S' && t.nId == 1; }));
        // The release ends the tracking and kills the timer: after that nothing scrolls.
        DpButton(false);
        ASSERT_TRUE(DpWait([&] {
            return seen.Count(WM_LBUTTONUP) > 0 && p->GetTrackingState() == 0
                && timing.Count('K', 1, atPress.size()) > 0;
        }));
        const int nReleased = index();
        PumpPending();
        EXPECT_EQ(nReleased, index()) << "scrolled after the release";
        p->DestroyWindow();
    }
}

// The previous-month arrow held down: one month back at once (December of the year before
// after January), then one a tick of the repeat timer; January 100 is as far as it goes.
TEST(DatePickerInput, HoldingThePreviousArrowScrollsBackAndStopsAtJanuary100)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        COleDateTime dtStart;
        const char* strAtOnce;      // the current date right after the press
        int nHoldUntilMonthIndex;   // year * 12 + month - 1 to reach while held
        bool bAtTheEnd;
    } cases[] = {
        {DpDay(2024, 2, 1), "2024-01-01", 2023 * 12 + 10, false},
        {DpDay(100, 2, 1), "0100-01-01", 100 * 12 + 0, true},
        {DpDay(100, 1, 1), "0100-01-01", 100 * 12 + 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DpText(c.dtStart));
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(c.dtStart, false);
        auto index = [&] { return p->GetCurrentDate().GetYear() * 12 + p->GetCurrentDate().GetMonth() - 1; };
        const int nAtOnce = c.dtStart.GetYear() * 12 + c.dtStart.GetMonth() - 2;   // one month back
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(p->GetMonths()[0]->m_rcScrollPrev))));
        DpMouseSeen seen(p->GetSafeHwnd());
        DpButton(true);
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONDOWN) > 0 && p->GetTrackingState() != 0; }));
        EXPECT_EQ(CExtDatePickerWnd::TRACK_PREV_PRESSED, p->GetTrackingState());
        EXPECT_EQ(c.strAtOnce, DpText(p->GetCurrentDate()));
        ASSERT_TRUE(DpWait([&] { return index() <= c.nHoldUntilMonthIndex; }, 8000)) << DpText(p->GetCurrentDate());
        if (c.bAtTheEnd) {
            // Held on at January 100: two more ticks scroll no further.
            const int nTicks = seen.Count(WM_TIMER, 1);
            ASSERT_TRUE(DpWait([&] { return seen.Count(WM_TIMER, 1) >= nTicks + 2; }));
            EXPECT_EQ("0100-01-01", DpText(p->GetCurrentDate()));
            EXPECT_EQ(CExtDatePickerWnd::TRACK_PREV_PRESSED, p->GetTrackingState());
        } else {
            // One month a tick, across the turn of the year.
            EXPECT_EQ(nAtOnce - index(), seen.Count(WM_TIMER, 1));
            EXPECT_EQ(1, p->GetCurrentDate().GetDay());
        }
        DpButton(false);
        ASSERT_TRUE(DpWait([&] { return seen.Count(WM_LBUTTONUP) > 0 && p->GetTrackingState() == 0; }));
        const int nReleased = index();
        PumpPending();
        EXPECT_EQ(nReleased, index()) << "scrolled after the release";
        p->DestroyWindow();
    }
}

TEST(DatePickerInput, TheMonthYearList)
{
    EnsureApp();
    // Rows around the centre: none outside the years 100 to 9999.
    CExtDatePickerWnd picker;
    CExtDatePickerHeaderPopupWnd list(&picker, false);
    struct Row
    {
        int nCenterYear, nCenterMonth, nItem;
        bool bShown;
        int nYear, nMonth;
    } rows[] = {
        {100, 2, 0, false, 0, 0}, {100, 2, 1, false, 0, 0}, {100, 2, 2, true, 100, 1}, {100, 2, 3, true, 100, 2},
        {9999, 11, 4, true, 9999, 12}, {9999, 11, 5, false, 0, 0}, {2024, 1, 0, true, 2023, 10},
    };
    for (const Row& r : rows) {
        list.m_nCenterYear = r.nCenterYear;
        list.m_nCenterMonth = r.nCenterMonth;
        int nMonth = 0, nYear = 0;
        EXPECT_EQ(r.bShown, list.ItemDate(r.nItem, nMonth, nYear)) << r.nCenterYear << " " << r.nItem;
        if (r.bShown) {
            EXPECT_EQ(r.nYear, nYear);
            EXPECT_EQ(r.nMonth, nMonth);
        }
    }
    // Auto-scroll periods by 10-pixel bands of the distance outside the list.
    const struct
    {
        int d, ms;
    } bands[] = {{0, 500}, {9, 500}, {10, 300}, {19, 300}, {25, 200}, {35, 100}, {45, 50}, {300, 50}};
    for (const auto& b : bands)
        EXPECT_EQ(b.ms, CExtDatePickerHeaderPopupWnd::ScrollPeriod(b.d)) << b.d;
}

namespace {

// Drives the month/year list from another thread while the calendar's loop runs: once the
// list is up, the mouse goes through the rows, each time until the list shows the row under
// it as hovered, and the button comes up on the last one.
class DpListDriver
{
public:
    explicit DpListDriver(std::vector<int> rows) : m_rows(std::move(rows)), m_thread([this] { Run(); }) {}
    ~DpListDriver()
    {
        m_bStop = true;
        m_thread.join();
    }
    std::atomic<bool> m_bSawList{false};
    std::atomic<bool> m_bDone{false};

private:
    void Run()
    {
        const DWORD dwStart = ::GetTickCount();
        HWND hList = nullptr;
        int nItemHeight = 0;
        while (!m_bStop && ::GetTickCount() - dwStart < 10000) {
            CExtDatePickerHeaderPopupWnd* p = CExtDatePickerHeaderPopupWnd::g_pTrackedList;
            if (p != nullptr && p->GetSafeHwnd() != nullptr && ::IsWindowVisible(p->GetSafeHwnd())) {
                hList = p->GetSafeHwnd();
                nItemHeight = p->m_nItemHeight;
                break;
            }
            ::Sleep(10);
        }
        if (hList == nullptr) {
            DpButton(false);
            m_bDone = true;
            return;
        }
        m_bSawList = true;
        RECT rc;
        ::GetWindowRect(hList, &rc);
        for (int nRow : m_rows) {
            const POINT pt = {(rc.left + rc.right) / 2, rc.top + 1 + nRow * nItemHeight + nItemHeight / 2};
            telvtest::MoveMouse(pt);
            const DWORD dwMoved = ::GetTickCount();
            while (!m_bStop && ::GetTickCount() - dwMoved < 5000) {
                CExtDatePickerHeaderPopupWnd* p = CExtDatePickerHeaderPopupWnd::g_pTrackedList;
                if (p == nullptr || m_nHoverFirst == 0 || p->m_nHoverYear * 12 + p->m_nHoverMonth == m_nHoverFirst + nRow)
                    break;
                ::Sleep(5);
            }
        }
        DpButton(false);
        m_bDone = true;
    }

public:
    // The hovered month of row 0 as year * 12 + month (set before the list opens).
    std::atomic<int> m_nHoverFirst{0};

private:
    std::vector<int> m_rows;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// The mouse moves the thread looks at (PM_NOREMOVE) or takes (PM_REMOVE) for the open
// month/year list.
struct DpListMove
{
    bool bRemoved;
    POINT pt;
};
std::vector<DpListMove> s_dpListMoves;

LRESULT CALLBACK DpListMoveHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* p = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && p->message == WM_MOUSEMOVE) {
        CExtDatePickerHeaderPopupWnd* pList = CExtDatePickerHeaderPopupWnd::g_pTrackedList;
        if (pList != nullptr && p->hwnd == pList->GetSafeHwnd())
            s_dpListMoves.push_back({(wParam & PM_REMOVE) != 0, p->pt});
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

TEST(DatePickerInput, AMonthChosenInTheListShowsInTheBlockWhoseCaptionWasPressed)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17, 3, 1);
    ASSERT_NE(nullptr, p);
    p->SetCurrentDate(DpDay(2024, 1, 1), false);
    // The second block shows February 2024; the list's rows 0 to 6 are November 2023 to May
    // 2024, row 4 is March 2024.
    const CExtDatePickerWnd::MONTH_INFO& second = *p->GetMonths()[1];
    ASSERT_EQ(2, second.m_nMonth);
    ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(second.m_rcCaptionText))));
    s_dpListMoves.clear();
    HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &DpListMoveHook, nullptr, ::GetCurrentThreadId());
    {
        DpListDriver driver({1, 2, 6, 4});
        driver.m_nHoverFirst = 2023 * 12 + 11;
        DpButton(true);
        ASSERT_TRUE(DpWait([&] { return driver.m_bDone && CExtDatePickerHeaderPopupWnd::g_pTrackedList == nullptr; },
                           12000));
        EXPECT_TRUE(driver.m_bSawList);
    }
    ::UnhookWindowsHookEx(hHook);
    EXPECT_EQ("2024-02-01", DpText(p->GetCurrentDate()));
    EXPECT_EQ(3, p->GetMonths()[1]->m_nMonth);
    // The loop looked at each move over the list once and then let it take its way: a look
    // without taking it out of the queue is followed by its taking, never by a second look.
    // (A move the display adds while one is queued joins the queued one, so a taking may carry
    // a newer point than the look before it; and a move that arrives while the loop lets a
    // timer or paint message take its way comes out of the queue there, unlooked: on a loaded
    // machine that can be any of the four, so only some look is asked for.)
    size_t nLooks = 0;
    for (size_t i = 0; i < s_dpListMoves.size(); ++i) {
        const DpListMove& m = s_dpListMoves[i];
        if (m.bRemoved)
            continue;
        ++nLooks;
        EXPECT_TRUE(i + 1 < s_dpListMoves.size() && s_dpListMoves[i + 1].bRemoved)
            << "the move looked at as move " << i << " at " << m.pt.x << "," << m.pt.y << " is not taken next";
    }
    EXPECT_GE(nLooks, 1u);
}

// The month/year list ends without a choice: the list goes, the calendar keeps its month and
// sends nothing. Each case opens the list on the caption of July 2024, takes the mouse to row 5
// (September 2024) until the list shows it hovered, then ends the list its own way; the last
// case releases the button there and chooses, to show the same steps do reach the list.
TEST(DatePickerInput, TheMonthYearListEndedWithoutAChoiceLeavesTheMonth)
{
    EnsureApp();
    enum End { kKey, kRightButton, kMiddleButton, kCancelMode, kCaptureLost, kReleaseOffTheRows, kReleaseOnTheRow };
    struct Case
    {
        const char* strWhat;
        End end;
        const char* strCurrent;   // the current date after the list
        int nMonthShown;          // and the month its block shows
    } cases[] = {
        {"a key", kKey, "2024-07-01", 7},
        {"the right button", kRightButton, "2024-07-01", 7},
        {"the middle button", kMiddleButton, "2024-07-01", 7},
        {"WM_CANCELMODE", kCancelMode, "2024-07-01", 7},
        {"the capture taken by another window", kCaptureLost, "2024-07-01", 7},
        {"the release beside the rows", kReleaseOffTheRows, "2024-07-01", 7},
        {"the release on row 5", kReleaseOnTheRow, "2024-09-01", 9},
    };
    auto mouse = [](DWORD dwFlags) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlags;
        ::SendInput(1, &in, sizeof(INPUT));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        DpHost host;
        host.SetForegroundWindow();
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(DpDay(2024, 7, 1), false);
        host.notes.clear();
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(p->GetMonths()[0]->m_rcCaptionText))));
        HWND hList = nullptr;
        RECT rcList = {};
        auto list = [] { return CExtDatePickerHeaderPopupWnd::g_pTrackedList; };
        bool bEnded = false;
        {
            DpSteps steps({
                // The list is up: to row 5.
                [&] {
                    if (list() == nullptr || !::IsWindowVisible(list()->GetSafeHwnd()))
                        return false;
                    hList = list()->GetSafeHwnd();
                    ::GetWindowRect(hList, &rcList);
                    const int h = list()->m_nItemHeight;
                    telvtest::SendMouseMove({(rcList.left + rcList.right) / 2, rcList.top + 1 + 5 * h + h / 2});
                    return true;
                },
                // Row 5 is hovered: end the list.
                [&] {
                    if (list() == nullptr || list()->m_nHoverYear != 2024 || list()->m_nHoverMonth != 9)
                        return false;
                    switch (c.end) {
                    case kKey:
                        DpKeys({}, VK_ESCAPE);
                        break;
                    case kRightButton:
                        mouse(MOUSEEVENTF_RIGHTDOWN);
                        break;
                    case kMiddleButton:
                        mouse(MOUSEEVENTF_MIDDLEDOWN);
                        break;
                    case kCancelMode:
                        ::PostMessageA(hList, WM_CANCELMODE, 0, 0);
                        break;
                    case kCaptureLost:
                        ::SetCapture(host.GetSafeHwnd());
                        break;
                    case kReleaseOffTheRows:
                        // Beside the list, level with its middle: no row is hovered there.
                        telvtest::SendMouseMove({rcList.left - 30, (rcList.top + rcList.bottom) / 2});
                        break;
                    case kReleaseOnTheRow:
                        DpButton(false);
                        break;
                    }
                    return true;
                },
                // Beside the rows nothing is hovered any more: release there.
                [&] {
                    if (c.end != kReleaseOffTheRows)
                        return true;
                    if (list() == nullptr || list()->m_nHoverMonth != 0)
                        return false;
                    DpButton(false);
                    return true;
                },
            });
            DpButton(true);
            bEnded = DpWait([&] { return steps.Done() && list() == nullptr; }, 12000);
        }
        ASSERT_TRUE(bEnded) << "the list did not end";
        ASSERT_NE(nullptr, hList);
        EXPECT_FALSE(::IsWindow(hList)) << "the list was not destroyed";
        EXPECT_EQ(c.strCurrent, DpText(p->GetCurrentDate()));
        // Let every button go and take that in; the calendar still shows the same month.
        {
            ButtonReleaseSeen released;
            if (c.end == kRightButton)
                mouse(MOUSEEVENTF_RIGHTUP);
            if (c.end == kMiddleButton)
                mouse(MOUSEEVENTF_MIDDLEUP);
            const bool bLeftDown = c.end != kReleaseOnTheRow && c.end != kReleaseOffTheRows;
            if (bLeftDown) {
                DpButton(false);
                ASSERT_TRUE(DpWait([&] { return released.Count() > 0; }));
            }
            PumpPending();
        }
        if (::GetCapture() == host.GetSafeHwnd())
            ::ReleaseCapture();
        EXPECT_EQ(c.strCurrent, DpText(p->GetCurrentDate()));
        EXPECT_EQ(c.nMonthShown, p->GetMonths()[0]->m_nMonth);
        EXPECT_TRUE(host.notes.empty()) << host.notes.size() << " notifications";
        EXPECT_EQ(0, p->GetTrackingState());
        p->DestroyWindow();
    }
}

namespace {

// The list's timer ticks the thread takes in (id 2 above, id 3 below).
std::atomic<int> s_dpListTicks[4];

LRESULT CALLBACK DpListTickHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const MSG* p = reinterpret_cast<const MSG*>(lParam);
    if (nCode == HC_ACTION && wParam == PM_REMOVE && p->message == WM_TIMER && p->wParam < 4) {
        CExtDatePickerHeaderPopupWnd* pList = CExtDatePickerHeaderPopupWnd::g_pTrackedList;
        if (pList != nullptr && p->hwnd == pList->GetSafeHwnd())
            ++s_dpListTicks[p->wParam];
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// The SetTimer and KillTimer calls the code makes for the month/year list being tracked ('S'
// with the period, 'K'), written on the list's thread and read by the driving thread.
struct DpListTimerCall
{
    char cKind;
    UINT_PTR nId;
    UINT nMs;
};
DpListTimerCall s_dpListCalls[1024];
std::atomic<int> s_dpListCallCount{0};

void DpListRecord(HWND hWnd, char cKind, UINT_PTR nId, UINT nMs)
{
    CExtDatePickerHeaderPopupWnd* p = CExtDatePickerHeaderPopupWnd::g_pTrackedList;
    const int n = s_dpListCallCount.load();
    if (p != nullptr && hWnd != nullptr && hWnd == p->GetSafeHwnd() && n < 1024) {
        s_dpListCalls[n] = {cKind, nId, nMs};
        s_dpListCallCount.store(n + 1);
    }
}

UINT_PTR WINAPI DpListSetTimer(HWND hWnd, UINT_PTR nId, UINT nMs, TIMERPROC pfn)
{
    DpListRecord(hWnd, 'S', nId, nMs);
    const auto pfnSet = reinterpret_cast<UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC)>(
        ::GetProcAddress(::GetModuleHandleA("user32.dll"), "SetTimer"));
    return pfnSet(hWnd, nId, nMs, pfn);
}

BOOL WINAPI DpListKillTimer(HWND hWnd, UINT_PTR nId)
{
    DpListRecord(hWnd, 'K', nId, 0);
    const auto pfnKill =
        reinterpret_cast<BOOL(WINAPI*)(HWND, UINT_PTR)>(::GetProcAddress(::GetModuleHandleA("user32.dll"), "KillTimer"));
    return pfnKill(hWnd, nId);
}

// The last call for a timer ('-' when there was none) and how many there were.
DpListTimerCall DpListLastCall(UINT_PTR nId)
{
    for (int i = s_dpListCallCount.load() - 1; i >= 0; --i)
        if (s_dpListCalls[i].nId == nId)
            return s_dpListCalls[i];
    return DpListTimerCall{'-', nId, 0};
}

int DpListCallsOf(UINT_PTR nId)
{
    int n = 0;
    for (int i = 0; i < s_dpListCallCount.load(); ++i)
        n += s_dpListCalls[i].nId == nId ? 1 : 0;
    return n;
}

} // namespace

// The mouse held above or below the open month/year list scrolls it by a timer whose period
// follows the distance (seen in the calls that set and kill it); back inside, the timer is
// killed; the other timer is never touched; January 100 and December 9999 are the ends. The
// list's loop runs on this thread; another thread moves the mouse and lets go.
TEST(DatePickerInput, TheMonthYearListScrollsWhileTheMouseIsHeldOutsideIt)
{
    EnsureApp();
    struct Case
    {
        int nYear, nMonth;      // the month shown
        bool bAbove;
        int nEndYear, nEndMonth;  // the centre it stops at, 0 when it runs on
    };
    const Case cases[] = {
        {2024, 5, true, 0, 0},
        {100, 2, true, 100, 1},
        {9999, 11, false, 9999, 12},
    };
    for (const Case& c : cases) {
        DpHost host;
        host.SetForegroundWindow();
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p);
        p->SetCurrentDate(DpDay(c.nYear, c.nMonth, 1), false);
        for (auto& n : s_dpListTicks)
            n = 0;
        s_dpListCallCount = 0;
        ImportSlotPatch patchSet("user32.dll", "SetTimer", reinterpret_cast<void*>(&DpListSetTimer));
        ImportSlotPatch patchKill("user32.dll", "KillTimer", reinterpret_cast<void*>(&DpListKillTimer));
        ASSERT_TRUE(patchSet.Patched() && patchKill.Patched());
        HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &DpListTickHook, nullptr, ::GetCurrentThreadId());
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(p->GetMonths()[0]->m_rcCaptionText))));
        const int nTimer = c.bAbove ? 2 : 3;
        std::atomic<int> nPeriodNear{0}, nPeriodFar{0}, nFlagsInside{-1}, nEndTicks{0}, nOtherCalls{-1};
        std::atomic<int> nCentreYear{0}, nCentreMonth{0};
        std::atomic<bool> bDone{false}, bSawList{false};
        std::thread driver([&] {
            auto waitFor = [](const std::function<bool()>& f) {
                const DWORD dwStart = ::GetTickCount();
                while (!f() && ::GetTickCount() - dwStart < 10000)
                    ::Sleep(5);
                return f();
            };
            CExtDatePickerHeaderPopupWnd* pList = nullptr;
            waitFor([&] {
                pList = CExtDatePickerHeaderPopupWnd::g_pTrackedList;
                return pList != nullptr && pList->GetSafeHwnd() != nullptr && ::IsWindowVisible(pList->GetSafeHwnd());
            });
            if (pList == nullptr || pList->GetSafeHwnd() == nullptr) {
                DpButton(false);
                bDone = true;
                return;
            }
            bSawList = true;
            RECT rc;
            ::GetWindowRect(pList->GetSafeHwnd(), &rc);
            RECT rcClient;
            ::GetClientRect(pList->GetSafeHwnd(), &rcClient);
            POINT ptClient0 = {0, 0};
            ::ClientToScreen(pList->GetSafeHwnd(), &ptClient0);
            const int x = (rc.left + rc.right) / 2;
            // 25 and 45 pixels outside the client area.
            auto outside = [&](int d) {
                return POINT{x, c.bAbove ? ptClient0.y - d : ptClient0.y + pList->m_nItemCount * pList->m_nItemHeight + d};
            };
            auto period = [&] {
                const DpListTimerCall last = DpListLastCall(static_cast<UINT_PTR>(nTimer));
                return last.cKind == 'S' ? static_cast<int>(last.nMs) : 0;
            };
            telvtest::MoveMouse(outside(27));
            telvtest::MoveMouse(outside(25));
            waitFor([&] { return s_dpListTicks[nTimer] >= 1; });
            nPeriodNear = period();
            // A move the display drops (the stale entry of the list shown under the pointer puts
            // it back) is made again a pixel farther, in the same band.
            for (int nTry = 0; nTry < 3 && period() != 50; ++nTry) {
                telvtest::MoveMouse(outside(45 + nTry));
                const DWORD dwMoved = ::GetTickCount();
                while (period() != 50 && ::GetTickCount() - dwMoved < 3000)
                    ::Sleep(5);
            }
            nPeriodFar = period();
            if (c.nEndYear != 0) {
                waitFor([&] { return pList->m_nCenterYear == c.nEndYear && pList->m_nCenterMonth == c.nEndMonth; });
                // Three more ticks at the end change nothing.
                const int nAt = s_dpListTicks[nTimer];
                waitFor([&] { return s_dpListTicks[nTimer] >= nAt + 3; });
                nEndTicks = s_dpListTicks[nTimer] - nAt;
            }
            nCentreYear = pList->m_nCenterYear;
            nCentreMonth = pList->m_nCenterMonth;
            // Back inside: both timers stop.
            // A move the display drops (a loaded machine) is made again one pixel lower.
            auto killed = [&] { return DpListLastCall(static_cast<UINT_PTR>(nTimer)).cKind == 'K'; };
            for (int nTry = 0; nTry < 3 && !killed(); ++nTry) {
                telvtest::MoveMouse(POINT{x, ptClient0.y + pList->m_nItemHeight / 2 + nTry});
                const DWORD dwMoved = ::GetTickCount();
                while (!killed() && ::GetTickCount() - dwMoved < 3000)
                    ::Sleep(5);
            }
            nFlagsInside = killed() ? 0 : 1;
            nOtherCalls = DpListCallsOf(static_cast<UINT_PTR>(nTimer == 2 ? 3 : 2));
            DpButton(false);
            bDone = true;
        });
        DpButton(true);
        const bool bEnded = DpWait([&] { return bDone && CExtDatePickerHeaderPopupWnd::g_pTrackedList == nullptr; }, 40000);
        driver.join();
        ::UnhookWindowsHookEx(hHook);
        ASSERT_TRUE(bEnded) << c.nYear;
        EXPECT_TRUE(bSawList) << c.nYear;
        EXPECT_EQ(200, nPeriodNear) << c.nYear;
        EXPECT_EQ(50, nPeriodFar) << c.nYear;
        EXPECT_EQ(0, nFlagsInside) << c.nYear << ": the timer was not killed inside";
        EXPECT_EQ(0, nOtherCalls) << c.nYear;
        if (c.nEndYear != 0) {
            EXPECT_GE(nEndTicks, 3) << c.nYear;
            EXPECT_EQ(c.nEndYear, nCentreYear) << c.nYear;
            EXPECT_EQ(c.nEndMonth, nCentreMonth) << c.nYear;
        } else {
            // It ran backwards from May 2024.
            EXPECT_LT(nCentreYear * 12 + nCentreMonth, 2024 * 12 + 5);
        }
        p->DestroyWindow();
    }
}

// ---- the calendar in a popup ------------------------------------------------------------------------

namespace {

CExtPopupDatePickerMenuWnd* DpTrackPopup(DpHost& host, CExtDatePickerWnd::SELECTION_INFO* pBound)
{
    auto* pPopup = new CExtPopupDatePickerMenuWnd(0x77, 1, 1, 0x52000000, 0x1E17);
    pPopup->m_pExternalSelectionInfo = pBound;
    if (!pPopup->CreatePopupMenu(host.GetSafeHwnd()) || !pPopup->TrackPopupMenu(0, 300, 200)) {
        return nullptr;
    }
    if (!DpWait([&] { return pPopup->GetDatePicker() != nullptr && pPopup->IsAnimationFinished(); }))
        return nullptr;
    return pPopup;
}

std::vector<UINT> s_dpPickerMessages;
HWND s_dpPicker = nullptr;
int s_dpWheelsSeen = 0;

LRESULT CALLBACK DpPickerSentHook(int nCode, WPARAM w, LPARAM l)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(l);
    if (nCode == HC_ACTION && p->hwnd == s_dpPicker) {
        UINT nKind = p->message;
        if (p->message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate && p->wParam != 0)
            nKind = 0x10000 + reinterpret_cast<const CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO*>(p->wParam)->m_nEventType;
        s_dpPickerMessages.push_back(nKind);
    }
    return ::CallNextHookEx(nullptr, nCode, w, l);
}

LRESULT CALLBACK DpWheelHook(int nCode, WPARAM w, LPARAM l)
{
    if (nCode == HC_ACTION && w == WM_MOUSEWHEEL)
        ++s_dpWheelsSeen;
    return ::CallNextHookEx(nullptr, nCode, w, l);
}

void DpCloseMenus()
{
    CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    PumpPending();
}

} // namespace

// The popup's calendar is as large as its months, margins and buttons area make it: columns
// times the month width and rows times the month height, 4 pixels on every side with the
// margins style, and the buttons area below when a button shows.
TEST(DatePickerPopup, TheCalendarIsSizedForItsMonthsMarginsAndButtons)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    struct Case
    {
        int nColumns, nRows;
        DWORD dwStyle;
        int nMargin;       // on every side
        bool bButtons;
    };
    const Case cases[] = {
        {1, 1, 0x1E17, 4, true},
        {2, 1, 0x1E17 | 0x0008, 4, true},
        {1, 2, 0x0200, 0, false},
        {2, 2, 0x0001 | 0x0008, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nColumns << "x" << c.nRows << " style " << std::hex << c.dwStyle);
        auto* pPopup = new CExtPopupDatePickerMenuWnd(0x77, c.nColumns, c.nRows, 0x52000000, c.dwStyle);
        ASSERT_TRUE(pPopup->CreatePopupMenu(host.GetSafeHwnd()));
        ASSERT_TRUE(pPopup->TrackPopupMenu(0, 300, 200));
        ASSERT_TRUE(DpWait([&] { return pPopup->GetDatePicker() != nullptr && pPopup->IsAnimationFinished(); }));
        CExtDatePickerWnd* pPicker = pPopup->GetDatePicker();
        const SIZE month = pPicker->GetMonthSize();
        const SIZE expected = {c.nColumns * month.cx + 2 * c.nMargin,
                               c.nRows * month.cy + 2 * c.nMargin + (c.bButtons ? pPicker->GetButtonsAreaHeight() : 0)};
        CRect rc;
        pPicker->GetWindowRect(&rc);
        EXPECT_EQ(expected.cx, rc.Width());
        EXPECT_EQ(expected.cy, rc.Height());
        DpCloseMenus();
    }
}

TEST(DatePickerPopup, ArrowsNotifyNotFinalAndEnterFillsTheRecordAndCloses)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd::SELECTION_INFO bound;
    bound.m_dtBegin = bound.m_dtEnd = DpDay(2024, 7, 10);
    CExtPopupDatePickerMenuWnd* pPopup = DpTrackPopup(host, &bound);
    ASSERT_NE(nullptr, pPopup);
    HWND hPopup = pPopup->GetSafeHwnd();
    CExtPopupInplaceDatePicker* pPicker = pPopup->GetDatePicker();
    // The bound record chose the month and the selection.
    EXPECT_EQ("2024-07-10", DpText(pPicker->GetCurrentDate()));
    // The popup has no borders: the calendar fills it.
    RECT M;
    pPopup->AdjustClientForBorders(M);
    EXPECT_TRUE(::IsRectEmpty(&M));
    host.notes.clear();
    DpKeys({}, VK_RIGHT);
    ASSERT_TRUE(DpWait([&] { return host.notes.size() >= 2; }));
    for (const DpHost::Note& n : host.notes)
        EXPECT_EQ(0x02, n.nFlags);
    EXPECT_EQ("2024-07-11", host.notes.back().end);
    EXPECT_EQ("2024-07-10", DpText(bound.m_dtEnd)) << "an arrow must not fill the record";
    DpKeys({}, VK_RETURN);
    ASSERT_TRUE(DpWait([&] { return !::IsWindow(hPopup); }));
    EXPECT_EQ("2024-07-11", DpText(bound.m_dtBegin));
    EXPECT_EQ("2024-07-11", DpText(bound.m_dtEnd));
    DpCloseMenus();
}

namespace {

// A host that counts one message; for a menu's mouse event it answers handled (the owner
// takes the event), recording the wParam and lParam of any other.
class DpTakingHost : public DpHost
{
public:
    DpTakingHost(UINT nTaken, bool bMenuEvent) : m_nTaken(nTaken), m_bMenuEvent(bMenuEvent) {}
    int nTaken = 0;
    WPARAM wLast = 0;
    LPARAM lLast = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == m_nTaken && m_nTaken != 0 && wParam != 0) {
            if (m_bMenuEvent)
                reinterpret_cast<CExtPopupBaseWnd::MenuEventData_t*>(wParam)->m_nFlags = 0x01;
            wLast = wParam;
            lLast = lParam;
            ++nTaken;
            return 0;
        }
        return DpHost::WindowProc(message, wParam, lParam);
    }

private:
    UINT m_nTaken;
    bool m_bMenuEvent;
};

} // namespace

// The owner hears of a click or a move over the calendar first; what it takes never reaches
// the calendar.
TEST(DatePickerPopup, TheOwnerDecidesOnClicksAndMovesBeforeTheCalendar)
{
    EnsureApp();
    struct Case { bool bClick; };
    for (const Case c : {Case{true}, Case{false}}) {
        DpTakingHost host(c.bClick ? CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent
                                   : CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent,
                          true);
        host.SetForegroundWindow();
        CExtPopupDatePickerMenuWnd* pPopup = DpTrackPopup(host, nullptr);
        ASSERT_NE(nullptr, pPopup);
        CExtPopupInplaceDatePicker* pPicker = pPopup->GetDatePicker();
        host.notes.clear();
        if (c.bClick) {
            const CExtDatePickerWnd::MONTH_INFO& m = *pPicker->GetMonths()[0];
            const auto* pCell = m.FindCell(DpDay(m.m_nYear, m.m_nMonth, 15));
            ASSERT_NE(nullptr, pCell);
            ASSERT_TRUE(telvtest::ClickMouse(DpScreen(pPicker, DpCenter(pCell->m_rcCell))));
            ASSERT_TRUE(DpWait([&] { return host.nTaken >= 2; }));
        } else {
            const RECT rcToday = pPicker->GetButtonRect(2);
            ASSERT_FALSE(::IsRectEmpty(&rcToday));
            // The owner takes the move, so nothing of this thread answers it.
            telvtest::MoveMouse(DpScreen(pPicker, DpCenter(rcToday)), 500);
            ASSERT_TRUE(DpWait([&] { return host.nTaken >= 1; }));
        }
        PumpPending();
        COleDateTime b, e;
        pPicker->GetSelection(b, e);
        EXPECT_EQ("null", DpText(e)) << c.bClick;
        EXPECT_TRUE(host.notes.empty()) << c.bClick;
        EXPECT_EQ(CExtDatePickerWnd::TRACK_NONE, pPicker->GetTrackingState()) << c.bClick;
        EXPECT_TRUE(::IsWindow(pPopup->GetSafeHwnd())) << c.bClick;
        DpCloseMenus();
    }
}

// Without an init-content callback the calendar asks the popup's command receiver by the
// registered message of its qualified name, with the picker and the popup's cookie.
TEST(DatePickerPopup, WithoutACallbackTheCalendarAsksTheReceiverToFillIt)
{
    EnsureApp();
    EXPECT_EQ(::RegisterWindowMessageA("CExtDatePickerWnd::g_nMsgSelectionNotification"),
              CExtDatePickerWnd::g_nMsgSelectionNotification);
    const UINT nInit = ::RegisterWindowMessageA("CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent");
    DpTakingHost host(nInit, false);
    host.SetForegroundWindow();
    CExtPopupDatePickerMenuWnd* pPopup = DpTrackPopup(host, nullptr);
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(1, host.nTaken);
    EXPECT_EQ(reinterpret_cast<WPARAM>(pPopup->GetDatePicker()), host.wLast);
    EXPECT_EQ(0x77, host.lLast);
    DpCloseMenus();
    // A callback that fills the calendar keeps the message back.
    DpTakingHost host2(nInit, false);
    host2.SetForegroundWindow();
    auto* pPopup2 = new CExtPopupDatePickerMenuWnd(0x77, 1, 1, 0x52000000, 0x1E17);
    pPopup2->m_pCbInitDatePickerContent = [](CExtDatePickerWnd&, LPVOID) { return true; };
    ASSERT_TRUE(pPopup2->CreatePopupMenu(host2.GetSafeHwnd()));
    ASSERT_TRUE(pPopup2->TrackPopupMenu(0, 300, 200));
    ASSERT_TRUE(DpWait([&] { return pPopup2->GetDatePicker() != nullptr; }));
    EXPECT_EQ(0, host2.nTaken);
    DpCloseMenus();
}

TEST(DatePickerPopup, TheWheelNeverReachesTheCalendar)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    host.SetFocus();
    CExtPopupDatePickerMenuWnd* pPopup = DpTrackPopup(host, nullptr);
    ASSERT_NE(nullptr, pPopup);
    HWND hPicker = pPopup->GetDatePicker()->GetSafeHwnd();
    // Every message the calendar handles that is sent to it, and the wheel turns the thread
    // takes in.
    s_dpPickerMessages.clear();
    s_dpPicker = hPicker;
    s_dpWheelsSeen = 0;
    HHOOK hSent = ::SetWindowsHookExA(WH_CALLWNDPROC, &DpPickerSentHook, nullptr, ::GetCurrentThreadId());
    HHOOK hMouse = ::SetWindowsHookExA(WH_MOUSE, &DpWheelHook, nullptr, ::GetCurrentThreadId());
    RECT rcPicker;
    ::GetWindowRect(hPicker, &rcPicker);
    ASSERT_TRUE(telvtest::MoveMouse(DpCenter(rcPicker)));
    const COleDateTime dtBefore = pPopup->GetDatePicker()->GetCurrentDate();
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ::SendInput(1, &in, sizeof(INPUT));
    const bool bSeen = DpWait([&] { return s_dpWheelsSeen > 0; });
    PumpPending();
    ::UnhookWindowsHookEx(hMouse);
    ::UnhookWindowsHookEx(hSent);
    ASSERT_TRUE(bSeen);
    for (UINT m : s_dpPickerMessages) {
        EXPECT_NE(0x10000u + CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_WHEEL, m);
        EXPECT_NE(static_cast<UINT>(WM_MOUSEWHEEL), m);
    }
    EXPECT_EQ(0, host.nWheels);
    EXPECT_TRUE(::IsWindow(pPopup->GetSafeHwnd()));
    EXPECT_EQ(DpText(dtBefore), DpText(pPopup->GetDatePicker()->GetCurrentDate()));
    DpCloseMenus();
}

TEST(DatePickerPopup, AClickInTheMonthYearListKeepsThePopupOpen)
{
    EnsureApp();
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd::SELECTION_INFO bound;
    bound.m_dtBegin = bound.m_dtEnd = DpDay(2024, 7, 10);
    CExtPopupDatePickerMenuWnd* pPopup = DpTrackPopup(host, &bound);
    ASSERT_NE(nullptr, pPopup);
    HWND hPopup = pPopup->GetSafeHwnd();
    CExtPopupInplaceDatePicker* pPicker = pPopup->GetDatePicker();
    ASSERT_TRUE(telvtest::MoveMouse(DpScreen(pPicker, DpCenter(pPicker->GetMonths()[0]->m_rcCaptionText))));
    {
        // Row 5: two months after July 2024.
        DpListDriver driver({5});
        DpButton(true);
        ASSERT_TRUE(DpWait([&] { return driver.m_bDone && CExtDatePickerHeaderPopupWnd::g_pTrackedList == nullptr; },
                           12000));
        EXPECT_TRUE(driver.m_bSawList);
    }
    PumpPending();
    ASSERT_TRUE(::IsWindow(hPopup));
    EXPECT_EQ("2024-09-01", DpText(pPicker->GetCurrentDate()));
    DpCloseMenus();
}

// ---- the date field on a tool bar ------------------------------------------------------------------------

namespace {

constexpr UINT kDpDateCmd = 0x8211;

// A frame that keeps the field enabled and records the calendar's notifications.
// A calendar pop-up of the test's own class, counting the live ones.
class DpSuppliedDatePopup : public CExtPopupDatePickerMenuWnd
{
public:
    static int s_nLive;
    DpSuppliedDatePopup() { ++s_nLive; }
    ~DpSuppliedDatePopup() override { --s_nLive; }
};
int DpSuppliedDatePopup::s_nLive = 0;

class DpFieldFrame : public CDockTestFrame
{
public:
    std::vector<DpHost::Note> notes;
    std::vector<UINT> prompts;   // WM_SETMESSAGESTRING in order
    bool bSupplyPopup = false;   // answers the request for a calendar pop-up object with its own
    std::vector<std::pair<CRuntimeClass*, CObject*>> asked;   // class and cookie of each request
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == kDpDateCmd && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI) && pExtra != nullptr) {
            static_cast<CCmdUI*>(pExtra)->Enable(TRUE);
            return TRUE;
        }
        return CDockTestFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParam);
            notes.push_back({p->m_nFlags, DpText(p->m_dtBegin), DpText(p->m_dtEnd), "none", "none", lParam});
            return 0;
        }
        if (message == 0x0362 /* WM_SETMESSAGESTRING */)
            prompts.push_back(static_cast<UINT>(wParam));
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && wParam != 0) {
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            asked.emplace_back(pData->m_pMenuClass, pData->m_pCookie);
            if (bSupplyPopup && pData->m_pMenuClass == RUNTIME_CLASS(CExtPopupDatePickerMenuWnd))
                pData->m_pResult = new DpSuppliedDatePopup;
            return 0;
        }
        return CDockTestFrame::WindowProc(message, wParam, lParam);
    }
};

class DateFieldTest : public ::testing::Test
{
protected:
    DpFieldFrame m_frame;
    CExtToolControlBar m_bar;
    CExtBarDateFieldButton* m_pField = nullptr;

    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, true));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Datum", 0xE802, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame.SetForegroundWindow();
        m_pField = new CExtBarDateFieldButton(100, &m_bar, kDpDateCmd, 0);
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, m_pField, true));
        m_frame.LayoutNow();
        m_frame.UpdateWindow();
    }
    void TearDown() override
    {
        DpCloseMenus();
        CExtToolControlBar::CancelAllTracking();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        PumpPending();
    }
    // The open calendar popup, once it shows its calendar.
    static CExtPopupDatePickerMenuWnd* TopDatePopup()
    {
        auto* p = dynamic_cast<CExtPopupDatePickerMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
        return p != nullptr && p->GetDatePicker() != nullptr && p->IsAnimationFinished() ? p : nullptr;
    }
};

} // namespace

TEST_F(DateFieldTest, WithoutASiteTheCalendarIsOneMonthAndItsNotificationsReachTheOwner)
{
    m_pField->m_lParamCookie = 0x4321;
    m_pField->SetFieldText("Feld", false);
    const CRect rcDrop = m_pField->GetDropDownButtonRect(m_pField->GetRect());
    ASSERT_FALSE(rcDrop.IsRectEmpty());
    CPoint pt = rcDrop.CenterPoint();
    m_bar.ClientToScreen(&pt);
    SIZE act = {0, 0};
    DWORD dwStyle = 0;
    std::string strEnd;
    DpSteps steps({
        [&] {
            CExtPopupDatePickerMenuWnd* p = TopDatePopup();
            if (p == nullptr)
                return false;
            p->GetDatePicker()->GetDimensions(nullptr, nullptr, &act);
            dwStyle = p->GetDatePicker()->GetDatePickerStyle();
            DpKeys({}, VK_DOWN);
            return true;
        },
        [&] {
            if (m_frame.notes.size() < 2)
                return false;
            COleDateTime b, e;
            TopDatePopup()->GetDatePicker()->GetSelection(b, e);
            strEnd = DpText(e);
            DpCloseMenus();
            return true;
        },
    });
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    ASSERT_TRUE(DpWait([&] { return steps.Done() && !m_pField->IsListOpen(); }, 15000)) << steps.Reached();
    EXPECT_EQ(1, act.cx);
    EXPECT_EQ(1, act.cy);
    EXPECT_EQ(7703u, dwStyle);
    ASSERT_GE(m_frame.notes.size(), 2u);
    EXPECT_EQ(strEnd, m_frame.notes.back().end);
    EXPECT_EQ(0x02, m_frame.notes.back().nFlags);
    EXPECT_EQ(0x4321, m_frame.notes.back().lCookie);
    EXPECT_EQ("Feld", std::string(m_pField->GetFieldText()));
}

// A window up the owner chain may supply the calendar pop-up object: the field uses it with its
// own parameters and callbacks, and the menu deletes it when it closes.
TEST_F(DateFieldTest, AWindowUpTheChainMaySupplyTheCalendarPopup)
{
    m_frame.bSupplyPopup = true;
    m_pField->m_lParamCookie = 0x4321;
    CPoint pt = m_pField->GetDropDownButtonRect(m_pField->GetRect()).CenterPoint();
    m_bar.ClientToScreen(&pt);
    bool bSupplied = false;
    int nLiveOpen = 0;
    SIZE act = {0, 0};
    DWORD dwStyle = 0;
    bool bCallbacks = false;
    DpSteps steps({
        [&] {
            CExtPopupDatePickerMenuWnd* p = TopDatePopup();
            if (p == nullptr)
                return false;
            bSupplied = dynamic_cast<DpSuppliedDatePopup*>(p) != nullptr;
            nLiveOpen = DpSuppliedDatePopup::s_nLive;
            p->GetDatePicker()->GetDimensions(nullptr, nullptr, &act);
            dwStyle = p->GetDatePicker()->GetDatePickerStyle();
            bCallbacks = p->m_pCbDatePickerSelection != nullptr && p->m_pCbInitDatePickerContent != nullptr;
            DpKeys({}, VK_DOWN);
            return true;
        },
        [&] {
            if (m_frame.notes.size() < 2)
                return false;
            DpCloseMenus();
            return true;
        },
    });
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    ASSERT_TRUE(DpWait([&] { return steps.Done() && !m_pField->IsListOpen(); }, 15000)) << steps.Reached();
    m_frame.bSupplyPopup = false;
    EXPECT_TRUE(bSupplied);
    EXPECT_EQ(1, nLiveOpen);
    bool bAskedForCalendar = false;
    for (const auto& a : m_frame.asked)
        if (a.first == RUNTIME_CLASS(CExtPopupDatePickerMenuWnd) && a.second == m_pField)
            bAskedForCalendar = true;
    EXPECT_TRUE(bAskedForCalendar);
    EXPECT_EQ(1, act.cx);
    EXPECT_EQ(1, act.cy);
    EXPECT_EQ(7703u, dwStyle);
    EXPECT_TRUE(bCallbacks);
    ASSERT_GE(m_frame.notes.size(), 2u);
    EXPECT_EQ(0x4321, m_frame.notes.back().lCookie);
    EXPECT_TRUE(DpWait([] { return DpSuppliedDatePopup::s_nLive == 0; }));
}

namespace {

// A customize site that sets the calendar's dimensions and style, fills the calendar and takes
// its selection notifications.
class DpDateSite : public CExtCustomizeSite
{
public:
    std::vector<std::string> calls;
    bool OnDatePickerGetParams(LPARAM, CExtCustomizeCmdTreeNode*, int& nColumns, int& nRows,
                               DWORD& dwDatePickerStyle) override
    {
        calls.push_back("params");
        nColumns = 2;
        nRows = 1;
        dwDatePickerStyle = 0x3E17;
        return true;
    }
    bool OnDatePickerInitContent(LPARAM, CExtCustomizeCmdTreeNode*, CWnd& wndDatePicker) override
    {
        calls.push_back("init");
        if (auto* p = dynamic_cast<CExtDatePickerWnd*>(&wndDatePicker))
            p->SetCurrentDate(DpDay(2024, 3, 1), false);
        return true;
    }
    bool OnDatePickerSelection(LPARAM, CExtCustomizeCmdTreeNode*, WPARAM) override
    {
        calls.push_back("selection");
        return true;
    }
};

} // namespace

TEST_F(DateFieldTest, ASiteSetsTheCalendarFillsItAndTakesItsNotifications)
{
    DpDateSite site;
    m_bar.SetCustomizeSite(&site);
    const CRect rcDrop = m_pField->GetDropDownButtonRect(m_pField->GetRect());
    CPoint pt = rcDrop.CenterPoint();
    m_bar.ClientToScreen(&pt);
    SIZE act = {0, 0};
    DWORD dwStyle = 0;
    std::string strCurrent;
    DpSteps steps({
        [&] {
            CExtPopupDatePickerMenuWnd* p = TopDatePopup();
            if (p == nullptr)
                return false;
            p->GetDatePicker()->GetDimensions(nullptr, nullptr, &act);
            dwStyle = p->GetDatePicker()->GetDatePickerStyle();
            strCurrent = DpText(p->GetDatePicker()->GetCurrentDate());
            DpKeys({}, VK_DOWN);
            return true;
        },
        [&] {
            if (std::find(site.calls.begin(), site.calls.end(), "selection") == site.calls.end())
                return false;
            DpCloseMenus();
            return true;
        },
    });
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    ASSERT_TRUE(DpWait([&] { return steps.Done() && !m_pField->IsListOpen(); }, 15000)) << steps.Reached();
    m_bar.SetCustomizeSite(nullptr);
    ASSERT_GE(site.calls.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{"params", "init", "selection"}),
              std::vector<std::string>(site.calls.begin(), site.calls.begin() + 3));
    EXPECT_EQ(2, act.cx);
    EXPECT_EQ(1, act.cy);
    EXPECT_EQ(0x3E17u, dwStyle);
    EXPECT_EQ("2024-03-01", strCurrent);
    // The site took the notifications: none reached the owner.
    EXPECT_TRUE(m_frame.notes.empty());
}

TEST_F(DateFieldTest, UpDownOrF4WhileEditingCommitAndOpenTheCalendar)
{
    for (WORD vk : {VK_UP, VK_DOWN, VK_F4}) {
        m_pField->SetFieldText("", false);
        CPoint pt = m_pField->GetTextFieldRect(m_pField->GetRect()).CenterPoint();
        m_bar.ClientToScreen(&pt);
        std::string strCommitted = "-";
        DpSteps steps({
            [&] {
                if (CExtBarTextFieldButton::g_pEditingButton != m_pField)
                    return false;
                DpKeys({}, '7');
                return true;
            },
            [&] {
                if (m_pField->m_sTextInplaceBuffer != "7")
                    return false;
                DpKeys({}, vk);
                return true;
            },
            [&] {
                if (TopDatePopup() == nullptr)
                    return false;
                strCommitted = std::string(m_pField->GetFieldText());
                DpCloseMenus();
                return true;
            },
        });
        ASSERT_TRUE(telvtest::ClickMouse(pt));
        ASSERT_TRUE(DpWait([&] {
            return steps.Done() && !m_pField->IsListOpen() && CExtBarTextFieldButton::g_pEditingButton == nullptr;
        }, 15000)) << vk << " step " << steps.Reached();
        EXPECT_EQ("7", strCommitted) << vk;
    }
}

TEST_F(DateFieldTest, APressShowsTheCommandsPromptAndTheReleaseTheIdlePrompt)
{
    CPoint pt = m_pField->GetTextFieldRect(m_pField->GetRect()).CenterPoint();
    m_bar.ClientToScreen(&pt);
    std::vector<UINT> atEditing;
    DpSteps steps({
        [&] {
            if (CExtBarTextFieldButton::g_pEditingButton != m_pField)
                return false;
            atEditing = m_frame.prompts;
            DpKeys({}, VK_ESCAPE);
            return true;
        },
    });
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    ASSERT_TRUE(DpWait([&] { return steps.Done() && CExtBarTextFieldButton::g_pEditingButton == nullptr; }, 15000));
    // Entering the field and pressing show the command's prompt, the release the idle one.
    ASSERT_GE(atEditing.size(), 3u);
    EXPECT_EQ(kDpDateCmd, atEditing[atEditing.size() - 2]);
    EXPECT_EQ(static_cast<UINT>(AFX_IDS_IDLEMESSAGE), atEditing.back());
    EXPECT_EQ(kDpDateCmd, atEditing[atEditing.size() - 3]);
}

// ---- layout, style, dimensions, creation by subclassing, fonts ------------------------------------------

namespace {

// A calendar whose metrics are the test's own: month 150 x 130, day cell 20 x 16, button
// 50 x 20, scroll button 16 x 16, caption 20, buttons area 30, day names 18, side inset 11.
// It counts how often the metrics are worked out.
class DpFixedMetricsPicker : public CExtDatePickerWnd
{
public:
    mutable int nMetricsRuns = 0;
    void CalcMetrics(CDC&, METRICS& m) const override
    {
        ++nMetricsRuns;
        m.sizeMonth = SIZE{150, 130};
        m.sizeDayCell = SIZE{20, 16};
        m.sizeButton = SIZE{50, 20};
        m.sizeScrollButton = SIZE{16, 16};
        m.nCaptionHeight = 20;
        m.nButtonsAreaHeight = 30;
        m.nDayNamesHeight = 18;
        m.nMonthSideInset = 11;
    }
};

DpFixedMetricsPicker* DpCreateFixed(DpHost& host, DWORD dwStyle, int nColumns, int nRows, SIZE sizeClient,
                                    int nMaxColumns = 0, int nMaxRows = 0)
{
    auto* p = new DpFixedMetricsPicker;
    const RECT rc = {10, 10, 10 + sizeClient.cx, 10 + sizeClient.cy};
    if (!p->Create(&host, rc, 100, nColumns, nRows, nMaxColumns != 0 ? nMaxColumns : nColumns,
                   nMaxRows != 0 ? nMaxRows : nRows, WS_CHILD | WS_VISIBLE, dwStyle)) {
        delete p;
        return nullptr;
    }
    p->m_nAutoDelete |= 0x01;
    return p;
}

std::string DpRect(const RECT& rc)
{
    char sz[64];
    std::snprintf(sz, sizeof(sz), "(%ld,%ld,%ld,%ld)", static_cast<long>(rc.left), static_cast<long>(rc.top),
                  static_cast<long>(rc.right), static_cast<long>(rc.bottom));
    return sz;
}

} // namespace

// The months area is as wide and high as the blocks and margins, centred only when asked and
// only when it fits; the buttons area below it is 30 high, a single button is centred in it,
// two sit 10 pixels apart with Today on the left. (Expected rectangles worked out by hand from
// the metrics the test gives the calendar.)
TEST(DatePickerLayout, MonthsAreaButtonsAndBlocksFromTheMetrics)
{
    EnsureApp();
    DpHost host;
    struct Case
    {
        const char* strWhat;
        DWORD dwStyle;
        int nColumns;
        SIZE sizeClient;
        const char *strArea, *strInner, *strToday, *strNone, *strFirstBlock;
    };
    const Case cases[] = {
        {"both buttons, centred both ways", 0x0001 | 0x0004 | 0x0008 | 0x10000 | 0x20000, 1, {400, 300},
         "(121,66,279,234)", "(125,70,275,200)", "(145,207,195,227)", "(205,207,255,227)", "(125,70,275,200)"},
        {"both buttons, not centred", 0x0001 | 0x0004 | 0x0008, 1, {400, 300},
         "(0,0,158,168)", "(4,4,154,134)", "(24,141,74,161)", "(84,141,134,161)", "(4,4,154,134)"},
        {"Today alone, no margins, two blocks centred across", 0x0004 | 0x10000, 2, {400, 200},
         "(50,0,350,160)", "(50,0,350,130)", "(175,135,225,155)", "(0,0,0,0)", "(50,0,200,130)"},
        {"None alone, too small to centre", 0x0001 | 0x0008 | 0x10000 | 0x20000, 1, {100, 100},
         "(0,0,158,168)", "(4,4,154,134)", "(0,0,0,0)", "(54,141,104,161)", "(4,4,154,134)"},
        {"no buttons, centred", 0x0001 | 0x10000 | 0x20000, 1, {300, 200},
         "(71,31,229,169)", "(75,35,225,165)", "(0,0,0,0)", "(0,0,0,0)", "(75,35,225,165)"},
    };
    for (const Case& c : cases) {
        DpFixedMetricsPicker* p = DpCreateFixed(host, c.dwStyle, c.nColumns, 1, c.sizeClient);
        ASSERT_NE(nullptr, p) << c.strWhat;
        EXPECT_EQ(c.strArea, DpRect(p->GetMonthsAreaRect())) << c.strWhat;
        EXPECT_EQ(c.strInner, DpRect(p->GetInnerRect())) << c.strWhat;
        RECT rcToday = p->GetButtonRect(2), rcNone = p->GetButtonRect(1);
        if (::IsRectEmpty(&rcToday))
            ::SetRectEmpty(&rcToday);
        if (::IsRectEmpty(&rcNone))
            ::SetRectEmpty(&rcNone);
        EXPECT_EQ(c.strToday, DpRect(rcToday)) << c.strWhat;
        EXPECT_EQ(c.strNone, DpRect(rcNone)) << c.strWhat;
        ASSERT_EQ(static_cast<size_t>(c.nColumns), p->GetMonths().size()) << c.strWhat;
        EXPECT_EQ(c.strFirstBlock, DpRect(p->GetMonths()[0]->m_rcBlock)) << c.strWhat;
        if (c.nColumns == 2) {
            EXPECT_EQ("(200,0,350,130)", DpRect(p->GetMonths()[1]->m_rcBlock));
        }
        p->DestroyWindow();
    }
    // Inside the block (125,70,275,200) of the first case: header, arrows, caption, day names
    // and the cells, row by row.
    DpFixedMetricsPicker* p = DpCreateFixed(host, 0x0001 | 0x0004 | 0x0008 | 0x10000 | 0x20000, 1, 1, {400, 300});
    ASSERT_NE(nullptr, p);
    const CExtDatePickerWnd::MONTH_INFO& m = *p->GetMonths()[0];
    struct Part
    {
        const char* strWhat;
        RECT rc;
        const char* strExpected;
    };
    const Part parts[] = {
        {"header", m.m_rcHeader, "(125,70,275,90)"},
        {"header inside", m.m_rcHeaderInner, "(126,71,274,89)"},
        {"previous arrow", m.m_rcScrollPrev, "(126,71,142,87)"},
        {"next arrow", m.m_rcScrollNext, "(262,71,274,87)"},
        {"caption", m.m_rcCaptionText, "(142,71,262,89)"},
        {"day names", m.m_rcDayNames, "(136,90,262,108)"},
        {"first cell", m.m_arrDays[0].m_rcCell, "(136,108,156,124)"},
        {"row 1, column 3", m.m_arrDays[10].m_rcCell, "(196,124,216,140)"},
        {"last cell", m.m_arrDays[41].m_rcCell, "(256,188,276,204)"},
    };
    for (const Part& part : parts)
        EXPECT_EQ(part.strExpected, DpRect(part.rc)) << part.strWhat;
    p->DestroyWindow();
}

// The old style comes back; without a window the style is only stored. With a window: the
// metrics are worked out again only when a bit of 0x05E1 changes or automatic fitting is
// switched off, which also brings back the configured dimensions; switching range selection
// off makes the selection one day, its begin.
TEST(DatePickerLayout, ModifyingTheStyle)
{
    EnsureApp();
    {
        DpFixedMetricsPicker picker;
        EXPECT_EQ(0x1E17u, picker.ModifyDatePickerStyle(0x0800, 0x2000, false));
        EXPECT_EQ((0x1E17u & ~0x0800u) | 0x2000u, picker.GetDatePickerStyle());
        EXPECT_EQ(0, picker.nMetricsRuns);
    }
    DpHost host;
    struct Row
    {
        DWORD dwRemove, dwAdd;
        bool bMetrics;
    };
    const Row rows[] = {
        {0x0800, 0, false}, {0, 0x0100, true}, {0x0001, 0, true}, {0x0400, 0, true}, {0x1000, 0, false},
        {0, 0x0040, true},  {0x0200, 0, false}, {0, 0x8000, false}, {0x0020, 0x0080, true},
    };
    const DWORD dwStart = 0x1E17 | 0x0020;
    for (const Row& r : rows) {
        DpFixedMetricsPicker* p = DpCreateFixed(host, dwStart, 1, 1, {200, 200});
        ASSERT_NE(nullptr, p);
        const int nRuns = p->nMetricsRuns;
        EXPECT_EQ(dwStart, p->ModifyDatePickerStyle(r.dwRemove, r.dwAdd, true)) << std::hex << r.dwRemove << " " << r.dwAdd;
        EXPECT_EQ((dwStart & ~r.dwRemove) | r.dwAdd, p->GetDatePickerStyle()) << std::hex << r.dwRemove << " " << r.dwAdd;
        EXPECT_EQ(r.bMetrics, p->nMetricsRuns > nRuns) << std::hex << r.dwRemove << " " << r.dwAdd;
        p->DestroyWindow();
    }
    // Fitting off: from the 3 x 2 blocks that fit back to the configured 1 x 1.
    DpFixedMetricsPicker* pFit = DpCreateFixed(host, 0x0001 | 0x4000, 1, 1, {470, 290}, 3, 2);
    ASSERT_NE(nullptr, pFit);
    SIZE act = {};
    pFit->GetDimensions(nullptr, nullptr, &act);
    EXPECT_EQ(3, act.cx);
    EXPECT_EQ(2, act.cy);
    const int nRuns = pFit->nMetricsRuns;
    pFit->ModifyDatePickerStyle(0x4000, 0, true);
    pFit->GetDimensions(nullptr, nullptr, &act);
    EXPECT_EQ(1, act.cx);
    EXPECT_EQ(1, act.cy);
    EXPECT_EQ(1u, pFit->GetMonths().size());
    EXPECT_GT(pFit->nMetricsRuns, nRuns);
    pFit->DestroyWindow();
    // Range selection off: the range of 10 to 13 May becomes 10 May.
    DpFixedMetricsPicker* pRange = DpCreateFixed(host, 0x1E17 | 0x2000, 1, 1, {200, 200});
    ASSERT_NE(nullptr, pRange);
    pRange->SetSelection(DpDay(2024, 5, 10), DpDay(2024, 5, 13), false, false);
    pRange->ModifyDatePickerStyle(0x2000, 0, true);
    COleDateTime b, e;
    pRange->GetSelection(b, e);
    EXPECT_EQ("2024-05-10", DpText(b));
    EXPECT_EQ("2024-05-10", DpText(e));
    pRange->DestroyWindow();
}

// The settings, theme and display changes work the metrics out again; a new font, a time or a
// system colour change only lay out and rebuild the blocks with the metrics there are.
TEST(DatePickerLayout, SettingsThemeAndDisplayChangesWorkTheMetricsOutAgain)
{
    EnsureApp();
    DpHost host;
    HFONT hFont = ::CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    struct Row
    {
        const char* strWhat;
        UINT nMsg;
        WPARAM wParam;
        bool bMetrics;
    };
    const Row rows[] = {
        {"font", WM_SETFONT, reinterpret_cast<WPARAM>(hFont), false},
        {"settings", WM_SETTINGCHANGE, 0, true},
        {"theme", WM_THEMECHANGED, 0, true},
        {"display", WM_DISPLAYCHANGE, 32, true},
        {"time", WM_TIMECHANGE, 0, false},
        {"system colours", WM_SYSCOLORCHANGE, 0, false},
    };
    for (const Row& r : rows) {
        DpFixedMetricsPicker* p = DpCreateFixed(host, 0x1E17, 1, 1, {200, 200});
        ASSERT_NE(nullptr, p) << r.strWhat;
        p->SetCurrentDate(DpDay(2024, 5, 1), false);
        const int nRuns = p->nMetricsRuns;
        p->SendMessage(r.nMsg, r.wParam, 0);
        EXPECT_EQ(r.bMetrics, p->nMetricsRuns > nRuns) << r.strWhat;
        ASSERT_EQ(1u, p->GetMonths().size()) << r.strWhat;
        EXPECT_EQ(5, p->GetMonths()[0]->m_nMonth) << r.strWhat;
        p->DestroyWindow();
    }
    ::DeleteObject(hFont);
}

// Dimensions in a row of calls: zeros leave them, each is at least 1, a maximum is at least the
// configured value; with a window the blocks follow at once.
TEST(DatePickerLayout, SetDimensionsKeepsTheirBounds)
{
    EnsureApp();
    DpHost host;
    struct Row
    {
        int nColumns, nRows, nMaxColumns, nMaxRows;
        SIZE conf, max;
    };
    const Row rows[] = {
        {0, 0, 0, 0, {1, 1}, {1, 1}},
        {3, 2, 0, 0, {3, 2}, {1, 1}},
        {-2, 0, 0, 0, {1, 1}, {1, 1}},
        {2, 3, 1, 1, {2, 3}, {2, 3}},
        {0, 0, 5, 0, {2, 3}, {5, 3}},
        {1, 1, 0, -4, {1, 1}, {1, 1}},
    };
    DpFixedMetricsPicker picker;
    DpFixedMetricsPicker* p = DpCreateFixed(host, 0x0001, 1, 1, {200, 200});
    ASSERT_NE(nullptr, p);
    for (CExtDatePickerWnd* pPicker : {static_cast<CExtDatePickerWnd*>(&picker), static_cast<CExtDatePickerWnd*>(p)}) {
        const bool bWindow = pPicker->GetSafeHwnd() != nullptr;
        for (const Row& r : rows) {
            pPicker->SetDimensions(r.nColumns, r.nRows, r.nMaxColumns, r.nMaxRows, false);
            SIZE conf = {}, max = {}, act = {};
            pPicker->GetDimensions(&conf, &max, &act);
            const std::string strCall = std::to_string(r.nColumns) + "," + std::to_string(r.nRows) + "," +
                                        std::to_string(r.nMaxColumns) + "," + std::to_string(r.nMaxRows);
            EXPECT_EQ(r.conf.cx, conf.cx) << strCall << " window " << bWindow;
            EXPECT_EQ(r.conf.cy, conf.cy) << strCall << " window " << bWindow;
            EXPECT_EQ(r.max.cx, max.cx) << strCall << " window " << bWindow;
            EXPECT_EQ(r.max.cy, max.cy) << strCall << " window " << bWindow;
            if (bWindow) {
                EXPECT_EQ(static_cast<size_t>(r.conf.cx * r.conf.cy), pPicker->GetMonths().size()) << strCall;
            }
        }
    }
    p->DestroyWindow();
}

// An existing window taken over gets WS_CLIPCHILDREN, its blocks, and the bound record's
// selection; the record's begin (or its end when the begin is null) becomes the current date.
TEST(DatePickerLayout, AnExistingWindowTakenOverShowsTheBoundRecord)
{
    EnsureApp();
    DpHost host;
    struct Row
    {
        COleDateTime dtBegin, dtEnd;
        const char *strCurrent, *strBegin, *strEnd;
    };
    COleDateTime dtNull;
    dtNull.SetStatus(COleDateTime::null);
    const Row rows[] = {
        {DpDay(2024, 7, 10), DpDay(2024, 7, 20), "2024-07-10", "2024-07-10", "2024-07-20"},
        {dtNull, DpDay(2023, 2, 5), "2023-02-05", "null", "null"},
    };
    for (const Row& r : rows) {
        ASSERT_TRUE(CExtDatePickerWnd::RegisterDatePickerClass());
        HWND h = ::CreateWindowExA(0, "ZidiZAZ-DatePickerWnd", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 200,
                                   host.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, h);
        ASSERT_EQ(0, ::GetWindowLongA(h, GWL_STYLE) & WS_CLIPCHILDREN);
        CExtDatePickerWnd::SELECTION_INFO bound;
        bound.m_dtBegin = r.dtBegin;
        bound.m_dtEnd = r.dtEnd;
        auto* p = new CExtDatePickerWnd;
        p->m_pExternalSelectionInfo = &bound;
        ASSERT_TRUE(p->SubclassWindow(h));
        p->m_nAutoDelete |= 0x01;
        EXPECT_NE(0, ::GetWindowLongA(h, GWL_STYLE) & WS_CLIPCHILDREN);
        EXPECT_EQ(1u, p->GetMonths().size());
        EXPECT_GT(p->GetMonthSize().cx, 0);
        EXPECT_EQ(r.strCurrent, DpText(p->GetCurrentDate()));
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ(r.strBegin, DpText(b));
        EXPECT_EQ(r.strEnd, DpText(e));
        p->m_pExternalSelectionInfo = nullptr;
        p->DestroyWindow();
    }
}

namespace {

// A host that answers WM_GETFONT with a font of the test's (none when null).
class DpFontHost : public DpHost
{
public:
    HFONT hFont = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_GETFONT)
            return reinterpret_cast<LRESULT>(hFont);
        return DpHost::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// The calendar's font: its own (WM_SETFONT, given back by WM_GETFONT), else its parent's, else
// the paint manager's normal font.
TEST(DatePickerLayout, TheFontIsItsOwnElseTheParentsElseTheLooks)
{
    EnsureApp();
    HFONT hParent = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    HFONT hOwn = ::CreateFontA(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HFONT hLook = g_PaintManagerHolder.GetCurrentPaintManager()->GetTextFont(0);
    ASSERT_NE(nullptr, hLook);
    struct Row
    {
        const char* strWhat;
        HFONT hParentFont, hOwnFont, hExpected;
    };
    const Row rows[] = {
        {"nothing set", nullptr, nullptr, hLook},
        {"the parent's", hParent, nullptr, hParent},
        {"its own over the parent's", hParent, hOwn, hOwn},
        {"its own alone", nullptr, hOwn, hOwn},
    };
    for (const Row& r : rows) {
        DpFontHost host;
        host.hFont = r.hParentFont;
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17);
        ASSERT_NE(nullptr, p) << r.strWhat;
        if (r.hOwnFont != nullptr)
            p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(r.hOwnFont), TRUE);
        EXPECT_EQ(r.hExpected, p->GetDatePickerFont()) << r.strWhat;
        EXPECT_EQ(reinterpret_cast<LRESULT>(r.hOwnFont), p->SendMessage(WM_GETFONT)) << r.strWhat;
        p->DestroyWindow();
    }
    ::DeleteObject(hParent);
    ::DeleteObject(hOwn);
}

// ---- cancelling, Tab, the month/year list's look ------------------------------------------------------------

// "Today" held down (state 5, the mouse captured): cancel mode, the application's deactivation,
// the lost focus of a tab stop and the capture taken by another window end the tracking (the
// calendar's timers 1 to 3 are killed, the capture is given up) and the release then chooses
// nothing; the application's activation and the lost focus of a calendar without WS_TABSTOP
// leave it, and the release on "Today" chooses today.
TEST(DatePickerInput, TrackingIsCancelledByFourMessages)
{
    EnsureApp();
    enum Event { kCancelMode, kAppOff, kAppOn, kFocusTabStop, kFocusPlain, kCapture };
    struct Case
    {
        const char* strWhat;
        Event event;
        bool bCancelled;
    };
    const Case cases[] = {
        {"cancel mode", kCancelMode, true},
        {"application deactivated", kAppOff, true},
        {"application activated", kAppOn, false},
        {"focus lost by a tab stop", kFocusTabStop, true},
        {"focus lost without WS_TABSTOP", kFocusPlain, false},
        {"capture taken by another window", kCapture, true},
    };
    for (const Case& c : cases) {
        DpHost host;
        host.SetForegroundWindow();
        const DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | (c.event == kFocusPlain ? 0 : WS_TABSTOP);
        CExtDatePickerWnd* p = DpCreate(host, 0x1E17, 1, 1, 10, 10, dwWindowStyle);
        ASSERT_NE(nullptr, p) << c.strWhat;
        HWND hPicker = p->GetSafeHwnd();
        p->SetCurrentDate(DpDay(2001, 3, 1), false);
        p->SetFocus();
        host.notes.clear();
        const RECT rcToday = p->GetButtonRect(2);
        ASSERT_TRUE(telvtest::MoveMouse(DpScreen(p, DpCenter(rcToday)))) << c.strWhat;
        DpButton(true);
        ASSERT_TRUE(DpWait([&] {
            return p->GetTrackingState() == CExtDatePickerWnd::TRACK_TODAY_PRESSED && ::GetCapture() == hPicker;
        })) << c.strWhat;
        {
            TimerCallLog timers(hPicker);
            ASSERT_TRUE(timers.Patched());
            switch (c.event) {
            case kCancelMode:
                p->SendMessage(WM_CANCELMODE);
                break;
            case kAppOff:
                p->SendMessage(WM_ACTIVATEAPP, FALSE, 0);
                break;
            case kAppOn:
                p->SendMessage(WM_ACTIVATEAPP, TRUE, 0);
                break;
            case kFocusTabStop:
            case kFocusPlain:
                ASSERT_EQ(hPicker, ::GetFocus()) << c.strWhat;
                host.SetFocus();
                break;
            case kCapture:
                host.SetCapture();
                break;
            }
            EXPECT_EQ(c.bCancelled ? CExtDatePickerWnd::TRACK_NONE : CExtDatePickerWnd::TRACK_TODAY_PRESSED,
                      p->GetTrackingState()) << c.strWhat;
            if (c.event != kCapture) {
                EXPECT_EQ(c.bCancelled, ::GetCapture() != hPicker) << c.strWhat;
            }
            for (UINT_PTR nId = 1; nId <= 3; ++nId) {
                EXPECT_EQ(c.bCancelled, timers.Count('K', nId) > 0) << c.strWhat << " timer " << nId;
            }
        }
        // The release over "Today".
        ButtonReleaseSeen released;
        DpButton(false);
        ASSERT_TRUE(DpWait([&] { return released.Count() > 0; })) << c.strWhat;
        PumpPending();
        if (::GetCapture() == host.GetSafeHwnd())
            ::ReleaseCapture();
        COleDateTime b, e;
        p->GetSelection(b, e);
        SYSTEMTIME st;
        ::GetLocalTime(&st);
        EXPECT_EQ(c.bCancelled ? "null" : DpText(DpDay(st.wYear, st.wMonth, st.wDay)), DpText(b)) << c.strWhat;
        DpExpectClosingNoteOrNone(host, !c.bCancelled, nullptr);
        p->DestroyWindow();
    }
}

// Tab in a calendar with WS_TABSTOP asks the parent for the next control (WM_NEXTDLGCTL, wParam
// 1 with Shift: the previous one) and changes nothing else; without WS_TABSTOP nothing happens.
TEST(DatePickerInput, TabAsksTheParentForTheNextControl)
{
    EnsureApp();
    struct Case
    {
        bool bTabStop, bShift;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {true, false, {"nextdlgctl next"}},
        {true, true, {"nextdlgctl previous"}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        DpHost host;
        host.SetForegroundWindow();
        CExtDatePickerWnd* p =
            DpCreate(host, 0x1E17, 1, 1, 10, 10, WS_CHILD | WS_VISIBLE | (c.bTabStop ? WS_TABSTOP : 0));
        ASSERT_NE(nullptr, p);
        p->SetSelection(DpDay(2024, 3, 4), DpDay(2024, 3, 4), false, false);
        p->SetFocus();
        host.notes.clear();
        host.order.clear();
        if (c.bShift) {
            ASSERT_TRUE(PressKey(VK_TAB, {VK_SHIFT}));
        } else {
            ASSERT_TRUE(PressKey(VK_TAB));
        }
        EXPECT_EQ(c.order, host.order) << c.bTabStop << c.bShift;
        EXPECT_TRUE(host.notes.empty()) << c.bTabStop << c.bShift;
        COleDateTime b, e;
        p->GetSelection(b, e);
        EXPECT_EQ("2024-03-04", DpText(e));
        p->DestroyWindow();
    }
}

// The month/year list around February 100: the two rows before January 100 stay empty in the
// list's colour (5), the others show their month in the text colour (18), the hovered row is
// black with white text, and a one-pixel black frame runs round it all.
TEST(DatePickerPaint, TheMonthYearListRowsHoverAndFrame)
{
    EnsureApp();
    DpColours colours;
    DpHost host;
    host.SetForegroundWindow();
    CExtDatePickerWnd* p = DpCreate(host, 0x1E17 & ~0x1000u);   // no shadow
    ASSERT_NE(nullptr, p);
    RECT rcCaption = p->GetMonths()[0]->m_rcCaptionText;
    ::MapWindowPoints(p->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcCaption), 2);
    std::vector<COLORREF> px;
    int cx = 0, cy = 0, nItem = 0;
    {
        CExtDatePickerHeaderPopupWnd list(p, false);
        ASSERT_TRUE(list.CreateList(rcCaption, 2, 100));
        ::ReleaseCapture();
        // Row 5: April 100.
        list.m_nHoverMonth = 4;
        list.m_nHoverYear = 100;
        cx = list.m_nWindowWidth;
        cy = list.m_nWindowHeight;
        nItem = list.m_nItemHeight;
        ::RedrawWindow(list.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        px = telvtest::CaptureScreenPixels(list.GetSafeHwnd(), RECT{0, 0, cx, cy});
        telvtest::WriteBmpFile(px, cx, cy, telv_test::BuildPath("bin/toolkit_popups_date_picker_list_rows.bmp"));
    }
    ASSERT_EQ(static_cast<size_t>(cx) * static_cast<size_t>(cy), px.size());
    ASSERT_GT(nItem, 4);
    EXPECT_EQ(7 * nItem + 2, cy);
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)]; };
    // The frame.
    for (POINT pt : {POINT{0, cy / 2}, POINT{cx - 1, cy / 2}, POINT{cx / 2, 0}, POINT{cx / 2, cy - 1}})
        EXPECT_EQ(RGB(0, 0, 0), at(pt.x, pt.y)) << pt.x << "," << pt.y;
    for (int nRow = 0; nRow < 7; ++nRow) {
        int nWindow = 0, nText = 0, nBlack = 0, nWhite = 0, nAll = 0;
        for (int y = 1 + nRow * nItem; y < 1 + (nRow + 1) * nItem; ++y)
            for (int x = 1; x < cx - 1; ++x) {
                const COLORREF clr = at(x, y);
                ++nAll;
                nWindow += clr == DpColours::kWindow ? 1 : 0;
                nText += clr == DpColours::kText ? 1 : 0;
                nBlack += clr == RGB(0, 0, 0) ? 1 : 0;
                nWhite += clr == RGB(255, 255, 255) ? 1 : 0;
            }
        if (nRow < 2) {
            EXPECT_EQ(nAll, nWindow) << "row " << nRow;
        } else if (nRow == 5) {
            EXPECT_GT(nBlack, nAll / 2) << "row " << nRow;
            EXPECT_GT(nWhite, 0) << "row " << nRow;
            EXPECT_EQ(0, nText) << "row " << nRow;
        } else {
            EXPECT_GT(nText, 0) << "row " << nRow;
            EXPECT_EQ(0, nBlack) << "row " << nRow;
            EXPECT_GT(nWindow, nAll / 2) << "row " << nRow;
        }
    }
    p->DestroyWindow();
}

// ---- the date field: a site's own popup, the pressed look ------------------------------------------

namespace {

// A customize site that makes the field's popup itself: a calendar of three months with a
// cookie of its own. It records which of its date operations are asked.
class DpPopupSite : public CExtCustomizeSite
{
public:
    std::vector<std::string> calls;
    CExtPopupDatePickerMenuWnd* pMade = nullptr;
    CExtPopupMenuWnd* CreateFieldPopup(LPARAM, CExtCustomizeCmdTreeNode*, CWnd* pWndOwner, LPARAM) override
    {
        calls.push_back("popup");
        auto* p = new CExtPopupDatePickerMenuWnd(0x99, 3, 1, 0x52000000, 0x1E17);
        if (!p->CreatePopupMenu(pWndOwner->GetSafeHwnd())) {
            delete p;
            return nullptr;
        }
        pMade = p;
        return p;
    }
    bool OnDatePickerGetParams(LPARAM, CExtCustomizeCmdTreeNode*, int&, int&, DWORD&) override
    {
        calls.push_back("params");
        return false;
    }
    bool OnDatePickerInitContent(LPARAM, CExtCustomizeCmdTreeNode*, CWnd&) override
    {
        calls.push_back("init");
        return false;
    }
    bool OnDatePickerSelection(LPARAM, CExtCustomizeCmdTreeNode*, WPARAM) override
    {
        calls.push_back("selection");
        return false;
    }
};

} // namespace

// A popup the site makes is opened as it is: its three months and its cookie stay, the field
// sets no parameters and no callbacks on it, so the calendar's notifications reach the owner
// with the site's cookie and the site's date operations are never asked.
TEST_F(DateFieldTest, ThePopupASiteMakesIsUsedUnchanged)
{
    DpPopupSite site;
    m_bar.SetCustomizeSite(&site);
    m_pField->m_lParamCookie = 0x4321;
    CPoint pt = m_pField->GetDropDownButtonRect(m_pField->GetRect()).CenterPoint();
    m_bar.ClientToScreen(&pt);
    CExtPopupMenuWnd* pOpened = nullptr;
    SIZE act = {0, 0};
    bool bCallbacks = true;
    DpSteps steps({
        [&] {
            CExtPopupDatePickerMenuWnd* p = TopDatePopup();
            if (p == nullptr)
                return false;
            pOpened = p;
            p->GetDatePicker()->GetDimensions(nullptr, nullptr, &act);
            bCallbacks = p->m_pCbDatePickerSelection != nullptr || p->m_pCbInitDatePickerContent != nullptr;
            DpKeys({}, VK_DOWN);
            return true;
        },
        [&] {
            if (m_frame.notes.size() < 2)
                return false;
            DpCloseMenus();
            return true;
        },
    });
    ASSERT_TRUE(telvtest::ClickMouse(pt));
    ASSERT_TRUE(DpWait([&] { return steps.Done() && !m_pField->IsListOpen(); }, 15000)) << steps.Reached();
    m_bar.SetCustomizeSite(nullptr);
    ASSERT_NE(nullptr, site.pMade);
    EXPECT_EQ(static_cast<CExtPopupMenuWnd*>(site.pMade), pOpened);
    EXPECT_EQ(3, act.cx);
    EXPECT_EQ(1, act.cy);
    EXPECT_FALSE(bCallbacks);
    EXPECT_EQ(std::vector<std::string>{"popup"}, site.calls);
    ASSERT_GE(m_frame.notes.size(), 2u);
    EXPECT_EQ(0x99, m_frame.notes.back().lCookie);
}

// While the calendar is open the drop-down button looks pressed: unlike its look at rest and
// under the mouse; once the calendar is closed it no longer does. (Screen pixels of the
// button.)
TEST_F(DateFieldTest, TheDropDownButtonLooksPressedWhileTheCalendarIsOpen)
{
    const CRect rcDrop = m_pField->GetDropDownButtonRect(m_pField->GetRect());
    ASSERT_FALSE(rcDrop.IsRectEmpty());
    CPoint ptDrop = rcDrop.CenterPoint();
    m_bar.ClientToScreen(&ptDrop);
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    const POINT ptAway = {rcBar.right + 40, rcBar.bottom + 60};
    auto look = [&] {
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return telvtest::CaptureScreenPixels(m_bar.GetSafeHwnd(), rcDrop);
    };
    ASSERT_TRUE(telvtest::MoveMouse(ptAway));
    PumpPending();
    const std::vector<COLORREF> pxRest = look();
    ASSERT_TRUE(telvtest::MoveMouse(ptDrop));
    PumpPending();
    const std::vector<COLORREF> pxHot = look();
    std::vector<COLORREF> pxOpen;
    DpSteps steps({
        [&] {
            if (TopDatePopup() == nullptr)
                return false;
            pxOpen = look();
            telvtest::WriteBmpFile(pxOpen, rcDrop.Width(), rcDrop.Height(),
                                   telv_test::BuildPath("bin/toolkit_popups_date_field_pressed.bmp"));
            DpCloseMenus();
            return true;
        },
    });
    ASSERT_TRUE(telvtest::ClickMouse(ptDrop));
    ASSERT_TRUE(DpWait([&] { return steps.Done() && !m_pField->IsListOpen(); }, 15000));
    ASSERT_TRUE(telvtest::MoveMouse(ptAway));
    PumpPending();
    const std::vector<COLORREF> pxAfter = look();
    telvtest::WriteBmpFile(pxRest, rcDrop.Width(), rcDrop.Height(), telv_test::BuildPath("bin/toolkit_popups_date_field_rest.bmp"));
    telvtest::WriteBmpFile(pxHot, rcDrop.Width(), rcDrop.Height(), telv_test::BuildPath("bin/toolkit_popups_date_field_hot.bmp"));
    telvtest::WriteBmpFile(pxAfter, rcDrop.Width(), rcDrop.Height(), telv_test::BuildPath("bin/toolkit_popups_date_field_after.bmp"));
    ASSERT_FALSE(pxOpen.empty());
    EXPECT_NE(pxRest, pxOpen);
    EXPECT_NE(pxHot, pxOpen);
    EXPECT_NE(pxOpen, pxAfter);
}
