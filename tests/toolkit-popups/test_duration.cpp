// The duration editor in real windows: its default fields under a pinned German locale, how a
// hidden field folds into the next one, typing, stepping and pasting through real keys (with
// the maximum and with numbers too long for 32 bits), the change notifications and their veto,
// the window class, the layout by alignment, the spin button held down by the real mouse,
// the read-only mode and Enter and Esc on dialogs.
#include <CExtDurationWnd.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>

#include <CExtButton.h>
#include <CExtPopupMenuWnd.h>

#include <framework/dialog.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ClipboardText.h"
#include "LangIdScope.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"
#include "TestPaths.h"

using namespace poptest;

namespace {

bool DurWait(const std::function<bool()>& done, DWORD dwMs = 5000)
{
    return telvtest::PumpUntil(done, dwMs);
}

const WORD kDurGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// A top-level window for the editors that records their change notifications and can refuse
// the announced ones.
class DurHost : public CWnd
{
public:
    struct Note
    {
        int nFinal;
        double dOld, dNew;
        int nOldStatus, nNewStatus;
        LPARAM lCookie, lParam;
    };
    std::vector<Note> notes;
    bool bVeto = false;

    DurHost()
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "Dauer",
                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{80, 80, 560, 260}, nullptr, 0);
        UpdateWindow();
    }
    ~DurHost() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtDurationWnd::g_nMsgChangingNotification && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtDurationWnd::CHANGING_NOTIFICATION_DATA*>(wParam);
            notes.push_back(Note{p->m_bFinal, p->m_dOldValue, p->m_dNewValue, p->m_nOldStatus, p->m_nNewStatus,
                                 p->m_lParamCookie, lParam});
            return (bVeto && p->m_bFinal == 0) ? -1 : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// An editor that counts the spin timers' ticks, the button releases and the wheel turns it is
// given.
class DurEditor : public CExtDurationWnd
{
public:
    std::vector<UINT_PTR> timers;
    int nButtonUps = 0;
    int nWheels = 0;
    int nMoves = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && (wParam == 1 || wParam == 2))
            timers.push_back(wParam);
        if (message == WM_MOUSEMOVE)
            ++nMoves;
        if (message == WM_LBUTTONUP)
            ++nButtonUps;
        if (message == WM_MOUSEWHEEL)
            ++nWheels;
        return CExtDurationWnd::WindowProc(message, wParam, lParam);
    }
};

// An editor in the host; it deletes itself with its window.
template <class TEditor = DurEditor>
TEditor* DurCreate(CWnd& host, const RECT& rc = {10, 10, 250, 34})
{
    auto* p = new TEditor;
    if (!p->Create(&host, rc, 100)) {
        delete p;
        return nullptr;
    }
    p->SetAutoDelete(true);
    p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return p;
}

// The texts of the records that are laid out, from left to right.
std::vector<std::string> DurShownTexts(const CExtDurationWnd& w)
{
    std::vector<const CExtDurationWnd::ITEM_INFO*> shown;
    for (const CExtDurationWnd::ITEM_INFO* p : w.GetItems())
        if (p->IsVisible() && !::IsRectEmpty(&p->m_rcRect))
            shown.push_back(p);
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->m_rcRect.left < b->m_rcRect.left; });
    std::vector<std::string> texts;
    for (const auto* p : shown)
        texts.push_back(static_cast<LPCTSTR>(w.GetItemText(p)));
    return texts;
}

long long DurSeconds(const CExtDurationWnd& w)
{
    return static_cast<long long>(w.GetDuration().GetTotalSeconds());
}

void DurSetClipboard(const char* strText)
{
    ASSERT_TRUE(telvtest::PutClipboardText(strText)) << strText;
}

POINT DurScreenCentre(HWND hWnd, const RECT& rc)
{
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

void DurMouseButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    ::SendInput(1, &in, sizeof(INPUT));
}

} // namespace

TEST(DurationEditor, NewEditorShowsZeroDaysAndTwoDigitTimeFieldsAndHiddenFieldsFold)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(COleDateTimeSpan::valid, p->GetDuration().GetStatus());
    EXPECT_EQ(0.0, p->GetDuration().m_span);
    EXPECT_EQ((std::vector<std::string>{"0", " Days ", "00", ":", "00", ":", "00"}), DurShownTexts(*p));

    // 2 days 3 hours 4 minutes 5 seconds.
    p->SetDurationSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    struct Row { int nHide; std::vector<std::string> texts; };
    const Row rows[] = {
        {0, {"2", " Days ", "03", ":", "04", ":", "05"}},
        {CExtDurationWnd::day, {"51", ":", "04", ":", "05"}},
        {CExtDurationWnd::second, {"2", " Days ", "03", ":", "04"}},
        {CExtDurationWnd::hour, {"2", " Days ", "184", ":", "05"}},
    };
    for (const Row& row : rows) {
        for (int nType : {CExtDurationWnd::day, CExtDurationWnd::hour, CExtDurationWnd::minute, CExtDurationWnd::second})
            p->ShowItem(nType, nType != row.nHide, true);
        EXPECT_EQ(row.texts, DurShownTexts(*p)) << "hidden type " << row.nHide;
    }
    // The row as the screen shows it: every field and label with a text has dark ink of its
    // text inside its own rectangle (the editor has no focus: nothing is highlighted).
    RECT rc;
    ::GetWindowRect(p->GetSafeHwnd(), &rc);
    p->ShowItem(CExtDurationWnd::hour, true, true);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rc);
    const int cx = rc.right - rc.left;
    telvtest::WriteBmpFile(px, cx, rc.bottom - rc.top, telv_test::BuildPath("bin/popups_duration_row.bmp"));
    int nChecked = 0;
    for (const CExtDurationWnd::ITEM_INFO* pII : p->GetItems()) {
        if (!pII->IsVisible() || ::IsRectEmpty(&pII->m_rcRect) || p->GetItemText(pII).Trim().IsEmpty())
            continue;
        int nInk = 0;
        for (int y = pII->m_rcRect.top; y < pII->m_rcRect.bottom; ++y)
            for (int x = pII->m_rcRect.left; x < pII->m_rcRect.right; ++x) {
                const COLORREF c = px[static_cast<size_t>(y) * cx + x];
                nInk += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
            }
        EXPECT_GT(nInk, 0) << "no ink in \"" << static_cast<LPCTSTR>(p->GetItemText(pII)) << "\"";
        ++nChecked;
    }
    EXPECT_EQ(7, nChecked);
}

TEST(DurationEditor, TypingSteppingAndPastingThroughRealKeys)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    const int D = CExtDurationWnd::day, H = CExtDurationWnd::hour, M = CExtDurationWnd::minute,
              S = CExtDurationWnd::second;
    struct Row
    {
        const char* strCase;
        std::vector<int> hidden;
        bool bCarry;
        int nMaximum;            // 0: the default
        long long nStart;
        int nSelected;
        // "5" a digit, "U"/"D" the arrows, "P=text" a paste, "C=text" Ctrl+Insert copying text,
        // "W=text" a paste of wide text
        // alone, "B=wide|narrow" a paste with wide and narrow text side by side (UTF-8 here)
        std::vector<std::string> ops;
        long long nExpected;
    };
    const Row rows[] = {
        {"hours not first: 2 then 5 restarts at 5", {}, false, 0, 0, H, {"2", "5"}, 5 * 3600},
        {"hours first take 25", {D}, false, 0, 0, H, {"2", "5"}, 25 * 3600},
        {"seconds 59 up without carry", {}, false, 0, 119, S, {"U"}, 60},
        {"seconds 59 up with carry", {}, true, 0, 119, S, {"U"}, 120},
        {"days down at 0 stay", {}, false, 0, 0, D, {"D"}, 0},
        {"hours down from 0 give 23", {}, false, 0, 0, H, {"D"}, 23 * 3600},
        {"carry below zero refused", {}, true, 0, 0, S, {"D"}, 0},
        {"hours up over the maximum refused", {}, false, 7200, 7200, H, {"U"}, 7200},
        {"no total above 2147483646", {}, true, 0, 2147483646LL, S, {"U"}, 2147483646LL},
        // 248559 days are 21475497600 s: 661120 s once wrapped into 32 bits.
        {"a digit onto 24855 days", {}, false, 0, 0, D, {"2", "4", "8", "5", "5", "9"}, 24855LL * 86400},
        {"paste too long for 32 bits", {}, false, 0, 3600, D, {"P=99999999999"}, 3600},
        // 49711 days are 4295030400 s: 63104 s once wrapped into 32 bits, under the maximum.
        {"paste of days whose seconds wrap in 32 bits", {}, false, 0, 3600, D, {"P=49711"}, 3600},
        {"paste 12 into minutes", {}, false, 0, 0, M, {"P=12"}, 12 * 60},
        {"paste 75 into minutes refused", {}, false, 0, 0, M, {"P=75"}, 0},
        {"paste 75 into first minutes", {D, H}, false, 0, 0, M, {"P=75"}, 75 * 60},
        {"paste 0 changes nothing", {}, false, 0, 120, M, {"P=0"}, 120},
        {"Shift+Insert pastes 12 into minutes", {}, false, 0, 0, M, {"I=12"}, 12 * 60},
        {"Ctrl+Insert copies 02, pastes nothing", {}, false, 0, 120, M, {"C=02"}, 120},
        {"numpad digits type too", {}, false, 0, 0, S, {"N4", "N2"}, 42},
        {"wide text alone: 12 into minutes", {}, false, 0, 0, M, {"W=12"}, 12 * 60},
        {"wide text alone: the number stops at a character outside the code page", {}, false, 0, 120, M,
         {"W=1\xe4\xb8\x80" "2"}, 60},
        {"wide text read before the narrow text", {}, false, 0, 0, M, {"B=12|34"}, 12 * 60},
        {"wide 3 and a character outside the code page read before narrow 34", {}, false, 0, 0, M,
         {"B=3\xe4\xb8\x80|34"}, 3 * 60},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DurHost host;
        DurEditor* p = DurCreate(host);
        ASSERT_NE(nullptr, p);
        for (int nType : row.hidden)
            p->ShowItem(nType, false, true);
        p->SetCarryMode(row.bCarry);
        if (row.nMaximum != 0)
            p->SetMaximum(row.nMaximum);
        p->SetDurationSeconds(static_cast<int>(row.nStart));
        host.SetForegroundWindow();
        p->SetFocus();
        ASSERT_TRUE(DurWait([&] { return ::GetFocus() == p->GetSafeHwnd(); }));
        p->SelectItem(p->FindItem(row.nSelected));
        for (const std::string& op : row.ops) {
            if (op == "U" || op == "D") {
                ASSERT_TRUE(PressKey(op == "U" ? VK_UP : VK_DOWN));
            } else if (op.rfind("P=", 0) == 0) {
                DurSetClipboard(op.c_str() + 2);
                ASSERT_TRUE(PressKey('V', {VK_CONTROL}));
            } else if (op.rfind("I=", 0) == 0) {
                DurSetClipboard(op.c_str() + 2);
                ASSERT_TRUE(PressKey(VK_INSERT, {VK_SHIFT}));
            } else if (op.rfind("C=", 0) == 0) {
                DurSetClipboard("30");
                ASSERT_TRUE(PressKey(VK_INSERT, {VK_CONTROL}));
                EXPECT_EQ(op.substr(2), telvtest::ReadClipboardText());
            } else if (op.rfind("W=", 0) == 0 || op.rfind("B=", 0) == 0) {
                const std::string strText = op.substr(2);
                const size_t nBar = op[0] == 'B' ? strText.find('|') : std::string::npos;
                const std::string strWide = strText.substr(0, nBar);
                std::wstring w(strWide.size(), L'\0');
                w.resize(static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, strWide.data(),
                                                                   static_cast<int>(strWide.size()), &w[0],
                                                                   static_cast<int>(w.size()))));
                const std::string strNarrow = nBar != std::string::npos ? strText.substr(nBar + 1) : "";
                ASSERT_TRUE(telvtest::PutClipboardWideText(w, nBar != std::string::npos ? strNarrow.c_str() : nullptr))
                    << op;
                ASSERT_TRUE(PressKey('V', {VK_CONTROL}));
            } else if (op[0] == 'N') {
                ASSERT_TRUE(PressKey(static_cast<UINT>(VK_NUMPAD0 + (op[1] - '0'))));
            } else {
                ASSERT_TRUE(PressKey(static_cast<UINT>(op[0])));
            }
        }
        EXPECT_EQ(row.nExpected, DurSeconds(*p));
    }
}

TEST(DurationEditor, ChangeNotificationsCarryTheRecordAndARefusalKeepsTheValue)
{
    EnsureApp();
    using Data = CExtDurationWnd::CHANGING_NOTIFICATION_DATA;
    EXPECT_EQ(32u, sizeof(Data));
    const size_t offsets[] = {offsetof(Data, m_bFinal), offsetof(Data, m_lParamCookie), offsetof(Data, m_dOldValue),
                              offsetof(Data, m_nOldStatus), offsetof(Data, m_dNewValue), offsetof(Data, m_nNewStatus)};
    EXPECT_EQ((std::vector<size_t>{0, 4, 8, 16, 20, 28}), std::vector<size_t>(std::begin(offsets), std::end(offsets)));

    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    p->SetNotificationCookie(0x5A5A);
    host.notes.clear();
    p->SetDurationSeconds(90);
    ASSERT_EQ(2u, host.notes.size());
    const double d90 = 90.0 / 86400.0;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(i, host.notes[i].nFinal);
        EXPECT_EQ(0.0, host.notes[i].dOld);
        EXPECT_DOUBLE_EQ(d90, host.notes[i].dNew);
        EXPECT_EQ(0, host.notes[i].nOldStatus);
        EXPECT_EQ(0, host.notes[i].nNewStatus);
        EXPECT_EQ(0x5A5A, host.notes[i].lCookie);
        EXPECT_EQ(0x5A5A, host.notes[i].lParam);
    }
    // Refused: the value stays and no final notification follows.
    host.bVeto = true;
    host.notes.clear();
    p->SetDurationSeconds(30);
    EXPECT_EQ(90, DurSeconds(*p));
    ASSERT_EQ(1u, host.notes.size());
    EXPECT_EQ(0, host.notes[0].nFinal);
    // A negative span is refused unannounced.
    host.bVeto = false;
    host.notes.clear();
    p->SetDurationSeconds(-5);
    EXPECT_TRUE(host.notes.empty());
    EXPECT_EQ(90, DurSeconds(*p));
}

TEST(DurationEditor, WindowClassLayoutByAlignmentSpinHalvesAndIdealSize)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    // Before any window: buttons and border only, at least 20 high (spin 15 + border 2 + 8).
    {
        CExtDurationWnd unplaced;
        const SIZE size = unplaced.CalcIdealSize();
        EXPECT_EQ(25, size.cx);
        EXPECT_EQ(20, size.cy);
    }
    DurHost host;
    DurEditor* p = DurCreate(host, RECT{10, 10, 330, 40});
    ASSERT_NE(nullptr, p);
    WNDCLASSA wc = {};
    char szClass[64] = {};
    ::GetClassNameA(p->GetSafeHwnd(), szClass, sizeof(szClass));
    EXPECT_STREQ("ZidiZAZ-DurationWnd", szClass);
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), "ZidiZAZ-DurationWnd", &wc));
    EXPECT_EQ(static_cast<UINT>(0x4008), wc.style);
    EXPECT_EQ(nullptr, wc.hbrBackground);

    RECT rcClient;
    ::GetClientRect(p->GetSafeHwnd(), &rcClient);
    const RECT rcUp = p->GetSpinUpRect(), rcDown = p->GetSpinDownRect();
    // Border 2 and margin 1 on the right; 15 wide. 30 high: inside the border rows 2..28,
    // h = 26 / 2 = 13; the button rows 3..27; the upper half ends at 27 - 13 + 1 = 15, the
    // lower starts at 3 + 13 - 1 = 15.
    ASSERT_EQ(30, rcClient.bottom - rcClient.top);
    EXPECT_EQ(rcClient.right - 3, rcUp.right);
    EXPECT_EQ(15, rcUp.right - rcUp.left);
    EXPECT_EQ(rcClient.top + 3, rcUp.top);
    EXPECT_EQ(rcClient.top + 15, rcUp.bottom);
    EXPECT_EQ(rcClient.top + 15, rcDown.top);
    EXPECT_EQ(rcClient.bottom - 3, rcDown.bottom);
    // 31 high: rows 2..29, h = 27 / 2 = 13; the button rows 3..28; the upper half ends at
    // 28 - 13 + 1 = 16, the lower starts at 15: they share a row.
    {
        DurEditor* pOdd = DurCreate(host, RECT{10, 50, 330, 81});
        ASSERT_NE(nullptr, pOdd);
        RECT rcOdd;
        ::GetClientRect(pOdd->GetSafeHwnd(), &rcOdd);
        ASSERT_EQ(31, rcOdd.bottom - rcOdd.top);
        EXPECT_EQ(3, pOdd->GetSpinUpRect().top);
        EXPECT_EQ(16, pOdd->GetSpinUpRect().bottom);
        EXPECT_EQ(15, pOdd->GetSpinDownRect().top);
        EXPECT_EQ(28, pOdd->GetSpinDownRect().bottom);
    }

    auto firstLeft = [&] {
        int n = INT_MAX;
        for (const auto* pII : p->GetItems())
            if (pII->IsVisible() && !::IsRectEmpty(&pII->m_rcRect))
                n = std::min(n, static_cast<int>(pII->m_rcRect.left));
        return n;
    };
    p->SetAlignment(1);
    const int nRight = firstLeft();
    // Right aligned, the row ends one pixel left of the spin button's margin.
    int nLast = INT_MIN;
    for (const auto* pII : p->GetItems())
        if (pII->IsVisible())
            nLast = std::max(nLast, static_cast<int>(pII->m_rcRect.right));
    EXPECT_EQ(rcUp.left - 1 - 1, nLast);
    p->SetAlignment(0);
    EXPECT_EQ(rcClient.left + 2 + 2, firstLeft());
    p->SetAlignment(2);
    EXPECT_EQ(nRight - ::MulDiv(nRight - (rcClient.left + 4), 1, 2), firstLeft());
    // After the layout the ideal size holds the row.
    const SIZE size = p->CalcIdealSize();
    EXPECT_EQ(nLast - nRight + 15 + 2 + 8, size.cx);
    // Its height: the tallest field (the text height and margins 1 and 1, centred in the 26
    // rows inside the border, so an odd remainder keeps one row more) plus the border 2, at
    // least 20. The default font gives the 20; a tall one shows the sum.
    HFONT hTall = ::CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
    ASSERT_NE(nullptr, hTall);
    for (HFONT hFont : {static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), hTall}) {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(hDC, &tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        const int nText = tm.tmHeight + 2;
        ASSERT_LE(nText, 26) << "the text must fit inside the border";
        const int nField = 26 - 2 * ((26 - nText) / 2);
        p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), TRUE);
        EXPECT_EQ(std::max(nField + 2, 20), p->CalcIdealSize().cy) << "text height " << tm.tmHeight;
    }
    p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    ::DeleteObject(hTall);
}

TEST(DurationEditor, HeldSpinStepsAtOnceThenByTheDelayAndRepeatTimersUntilReleased)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    HWND hEditor = p->GetSafeHwnd();
    host.SetForegroundWindow();
    p->SetFocus();
    p->SelectItem(p->FindItem(CExtDurationWnd::second));
    // The spin timers' calls, each with the seconds at that moment.
    TimerCallLog timing(hEditor, [&] { return static_cast<int>(DurSeconds(*p)); });
    ASSERT_TRUE(timing.Patched());
    auto spinCalls = [&] {
        std::vector<std::string> v;
        for (const TimerCall& t : timing.calls) {
            if (t.cKind != 'P' && (t.nId == 1 || t.nId == 2))
                v.push_back(std::string(1, t.cKind) + std::to_string(t.nId) + " " + std::to_string(t.dwMs) + "ms at "
                            + std::to_string(t.nState));
        }
        return v;
    };
    ASSERT_TRUE(telvtest::MoveMouse(DurScreenCentre(hEditor, p->GetSpinUpRect())));
    // Input an earlier test left queued (the release of its button, say) reaches this editor
    // when the queue is next read, and a release kills both timers: it is handled before the
    // calls are counted (seen as two kills ahead of the press's delay timer).
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE | PM_QS_INPUT)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    timing.calls.clear();
    DurMouseButton(MOUSEEVENTF_LEFTDOWN);
    // One step at once, with the button pressed.
    ASSERT_TRUE(DurWait([&] { return p->GetHotPart() == CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED; }));
    EXPECT_EQ(1, DurSeconds(*p));
    EXPECT_TRUE(p->timers.empty());
    // The delay timer's tick steps once more and hands over to the repeat timer.
    ASSERT_TRUE(DurWait([&] { return p->timers.size() >= 3; }));
    EXPECT_EQ((std::vector<UINT_PTR>{2, 1, 1}), std::vector<UINT_PTR>(p->timers.begin(), p->timers.begin() + 3));
    // The press set the delay of 500 ms before its step; the delay's tick killed it and set
    // the repeat of 100 ms before its own step; the repeat is not set again.
    {
        const std::vector<std::string> calls = spinCalls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ((std::vector<std::string>{"S2 500ms at 0", "K2 0ms at 1", "S1 100ms at 1"}),
                  std::vector<std::string>(calls.begin(), calls.begin() + 3));
        EXPECT_EQ(3u, calls.size());
    }
    // Off the button it stays pressed and goes on stepping.
    RECT rcHost;
    ::GetWindowRect(host.GetSafeHwnd(), &rcHost);
    ASSERT_TRUE(telvtest::MoveMouse(POINT{rcHost.right - 20, rcHost.bottom - 20}));
    const size_t nTicks = p->timers.size();
    ASSERT_TRUE(DurWait([&] { return p->timers.size() > nTicks; }));
    EXPECT_EQ(CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED, p->GetHotPart());
    EXPECT_EQ(static_cast<long long>(1 + p->timers.size()), DurSeconds(*p));
    DurMouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(DurWait([&] { return p->GetHotPart() != CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED; }));
    EXPECT_EQ(0, p->GetSpinDirection());
    // No timer was set again; the release killed both.
    {
        const std::vector<std::string> calls = spinCalls();
        ASSERT_GE(calls.size(), 5u);
        std::set<std::string> kills;
        for (size_t i = 3; i < calls.size(); ++i) {
            EXPECT_EQ('K', calls[i][0]) << calls[i];
            kills.insert(calls[i].substr(0, 2));
        }
        EXPECT_EQ((std::set<std::string>{"K1", "K2"}), kills);
    }
    // Both timers are gone.
    EXPECT_FALSE(::KillTimer(hEditor, 1));
    EXPECT_FALSE(::KillTimer(hEditor, 2));
}

namespace {

// A look that records how the spin halves are painted.
class DurRecordingLook : public CExtPaintManager
{
public:
    static std::vector<bool>* s_pEnabled;
    void PaintDurationSpinButton(CDC& dc, const RECT& rc, bool bUp, bool bEnabled, bool bPushed, bool bHover,
                                 CObject* pHelperSrc, LPARAM lParam) override
    {
        if (s_pEnabled != nullptr)
            s_pEnabled->push_back(bEnabled);
        CExtPaintManager::PaintDurationSpinButton(dc, rc, bUp, bEnabled, bPushed, bHover, pHelperSrc, lParam);
    }
};
std::vector<bool>* DurRecordingLook::s_pEnabled = nullptr;

} // namespace

TEST(DurationEditor, ReadOnlyPaintsTheSpinDisabledIgnoresClicksDigitsAndArrowsButCopies)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new DurRecordingLook);
    std::vector<bool> enabled;
    DurRecordingLook::s_pEnabled = &enabled;
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    HWND hEditor = p->GetSafeHwnd();
    p->SetDurationSeconds(61);
    host.SetForegroundWindow();
    p->SetFocus();
    p->SelectItem(p->FindItem(CExtDurationWnd::second));
    for (bool bReadOnly : {false, true}) {
        p->SetReadOnly(bReadOnly);
        enabled.clear();
        ::RedrawWindow(hEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ((std::vector<bool>{!bReadOnly, !bReadOnly}), enabled) << "read-only " << bReadOnly;
    }
    DurRecordingLook::s_pEnabled = nullptr;
    // A click on the minutes selects nothing; digits, arrows and the spin change nothing.
    CExtDurationWnd::ITEM_INFO* pSeconds = p->FindItem(CExtDurationWnd::second);
    ASSERT_TRUE(telvtest::ClickMouse(DurScreenCentre(hEditor, p->FindItem(CExtDurationWnd::minute)->m_rcRect)));
    ASSERT_TRUE(DurWait([&] { return p->nButtonUps == 1; }));
    ASSERT_TRUE(PressKey('7'));
    ASSERT_TRUE(PressKey(VK_UP));
    ASSERT_TRUE(PressKey(VK_LEFT));
    EXPECT_EQ(pSeconds, p->GetSelectedItem());
    EXPECT_EQ(61, DurSeconds(*p));
    for (const UINT nCopyKey : {UINT('C'), UINT(VK_INSERT)}) {
        DurSetClipboard("x");
        ASSERT_TRUE(PressKey(nCopyKey, {VK_CONTROL}));
        EXPECT_EQ("01", telvtest::ReadClipboardText()) << nCopyKey;
    }
    // A paste is refused too, by either key.
    DurSetClipboard("30");
    ASSERT_TRUE(PressKey('V', {VK_CONTROL}));
    ASSERT_TRUE(PressKey(VK_INSERT, {VK_SHIFT}));
    EXPECT_EQ(61, DurSeconds(*p));
}

namespace {

// The editor painted again at once, its client pixels read from its own device context and
// written as the screenshot build/bin/popups_duration_<name>.bmp; cx is the client width.
std::vector<COLORREF> DurRepaintedPixels(HWND hEditor, const std::string& strName, int& cx)
{
    ::RedrawWindow(hEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT rc;
    ::GetClientRect(hEditor, &rc);
    std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hEditor, rc);
    cx = rc.right - rc.left;
    telvtest::WriteBmpFile(px, cx, rc.bottom - rc.top, telv_test::BuildPath("bin/popups_duration_" + strName + ".bmp"));
    return px;
}

// A look with highlight colours of its own, so that the selected field's paint is told apart.
class DurHighlightLook : public CExtPaintManager
{
public:
    static constexpr COLORREF kHighlight = RGB(200, 0, 200);
    static constexpr COLORREF kFace = RGB(0, 200, 200);
    COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc, LPARAM lParam) override
    {
        if (nColorIndex == COLOR_HIGHLIGHT)
            return kHighlight;
        if (nColorIndex == COLOR_BTNFACE)
            return kFace;
        return CExtPaintManager::LookupColor(nColorIndex, pHelperSrc, lParam);
    }
};

} // namespace

TEST(DurationEditor, AClickSelectsTheFieldUnderItWhichIsTypedIntoAndPaintedHighlighted)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new DurHighlightLook);
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    HWND hEditor = p->GetSafeHwnd();
    const COLORREF kBack = RGB(255, 255, 224);
    p->SetBkColor(kBack);
    p->SetDurationSeconds(3 * 3600 + 4 * 60 + 5);
    host.SetForegroundWindow();
    p->SetFocus();
    ASSERT_TRUE(DurWait([&] { return ::GetFocus() == hEditor; }));
    p->SelectItem(p->FindItem(CExtDurationWnd::second));
    // A real click on the minutes selects them; digits typed then go to the minutes.
    CExtDurationWnd::ITEM_INFO* pMinutes = p->FindItem(CExtDurationWnd::minute);
    ASSERT_TRUE(telvtest::ClickMouse(DurScreenCentre(hEditor, pMinutes->m_rcRect)));
    ASSERT_TRUE(DurWait([&] { return p->nButtonUps == 1; }));
    EXPECT_EQ(pMinutes, p->GetSelectedItem());
    ASSERT_TRUE(PressKey('4'));
    ASSERT_TRUE(PressKey('2'));
    EXPECT_EQ(3 * 3600 + 42 * 60 + 5, DurSeconds(*p));

    // The selected field's background: the highlight with focus; without focus the button face
    // when style bit 0 asks for it, otherwise none. No other field is filled.
    struct Row { const char* strCase; bool bFocus; bool bShowWithoutFocus; COLORREF clrSelected; };
    const Row rows[] = {
        {"focused", true, false, DurHighlightLook::kHighlight},
        {"not focused", false, false, kBack},
        {"not focused, bit 0", false, true, DurHighlightLook::kFace},
    };
    int nShot = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        p->ModifyDurationStyle(row.bShowWithoutFocus ? 0x01 : 0, row.bShowWithoutFocus ? 0 : 0x01, false);
        if (row.bFocus)
            p->SetFocus();
        else
            host.SetFocus();
        ASSERT_TRUE(DurWait([&] { return (::GetFocus() == hEditor) == row.bFocus; }));
        int cx = 0;
        const std::vector<COLORREF> px = DurRepaintedPixels(hEditor, "highlight_" + std::to_string(nShot++), cx);
        auto at = [&](LONG x, LONG y) { return px[static_cast<size_t>(y) * cx + x]; };
        for (const CExtDurationWnd::ITEM_INFO* pII : p->GetItems()) {
            if (!pII->IsVisible() || ::IsRectEmpty(&pII->m_rcRect))
                continue;
            const RECT& r = pII->m_rcRect;
            // The corners of a field lie outside its centred text.
            const COLORREF corners[] = {at(r.left, r.top), at(r.right - 1, r.top), at(r.left, r.bottom - 1),
                                        at(r.right - 1, r.bottom - 1)};
            const COLORREF clrExpected = pII == pMinutes ? row.clrSelected : kBack;
            for (COLORREF c : corners)
                EXPECT_EQ(clrExpected, c) << "field \"" << static_cast<LPCTSTR>(p->GetItemText(pII)) << "\"";
        }
    }
}

namespace {

// A look that answers text colours of its own, none of them a system default.
class DurTextLook : public CExtPaintManager
{
public:
    static constexpr COLORREF kHighlight = RGB(255, 255, 255);
    static constexpr COLORREF kHighlightText = RGB(0, 150, 0);
    static constexpr COLORREF kButtonText = RGB(0, 0, 190);
    static constexpr COLORREF kDisabledText = RGB(190, 0, 0);
    COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc, LPARAM lParam) override
    {
        switch (nColorIndex) {
        case COLOR_HIGHLIGHT:
            return kHighlight;
        case COLOR_HIGHLIGHTTEXT:
            return kHighlightText;
        case COLOR_BTNTEXT:
            return kButtonText;
        case 1017:
            return kDisabledText;
        default:
            return CExtPaintManager::LookupColor(nColorIndex, pHelperSrc, lParam);
        }
    }
};

} // namespace

TEST(DurationEditor, FieldTextIsDrawnInTheColourOfItsStateOrInTheEditorsOwn)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new DurTextLook);
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    HWND hEditor = p->GetSafeHwnd();
    const COLORREF kBack = RGB(255, 255, 224);
    const COLORREF kOwn = RGB(150, 0, 150);
    p->SetBkColor(kBack);
    p->SetDurationSeconds(2 * 86400 + 3 * 3600 + 4 * 60 + 5);
    host.SetForegroundWindow();
    CExtDurationWnd::ITEM_INFO* pMinutes = p->FindItem(CExtDurationWnd::minute);
    ASSERT_NE(nullptr, pMinutes);

    // The colour every field's text must show: selected is the minutes' colour, other the
    // colour of every other field and label.
    struct Row
    {
        const char* strCase;
        bool bEnabled, bFocus;
        COLORREF clrOwn; // -1: none set
        COLORREF clrSelected, clrOther;
    };
    const Row rows[] = {
        {"focused", true, true, COLORREF(-1), DurTextLook::kHighlightText, DurTextLook::kButtonText},
        {"not focused", true, false, COLORREF(-1), DurTextLook::kButtonText, DurTextLook::kButtonText},
        {"disabled", false, false, COLORREF(-1), DurTextLook::kDisabledText, DurTextLook::kDisabledText},
        {"focused, own colour", true, true, kOwn, kOwn, kOwn},
        {"disabled, own colour", false, false, kOwn, kOwn, kOwn},
    };
    const COLORREF candidates[] = {DurTextLook::kHighlightText, DurTextLook::kButtonText, DurTextLook::kDisabledText,
                                   kOwn};
    int nShot = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        p->SetTextColor(row.clrOwn);
        p->EnableWindow(row.bEnabled);
        if (row.bFocus)
            p->SetFocus();
        else
            host.SetFocus();
        ASSERT_TRUE(DurWait([&] { return (::GetFocus() == hEditor) == row.bFocus; }));
        ASSERT_EQ(row.bEnabled, ::IsWindowEnabled(hEditor) != FALSE);
        p->SelectItem(pMinutes);
        int cx = 0;
        const std::vector<COLORREF> px = DurRepaintedPixels(hEditor, "text_" + std::to_string(nShot++), cx);
        int nChecked = 0;
        for (const CExtDurationWnd::ITEM_INFO* pII : p->GetItems()) {
            if (!pII->IsVisible() || ::IsRectEmpty(&pII->m_rcRect) || p->GetItemText(pII).Trim().IsEmpty())
                continue;
            const COLORREF clrExpected = pII == pMinutes ? row.clrSelected : row.clrOther;
            const std::string strField = static_cast<LPCTSTR>(p->GetItemText(pII));
            for (COLORREF clr : candidates) {
                int nCount = 0;
                for (LONG y = pII->m_rcRect.top; y < pII->m_rcRect.bottom; ++y)
                    for (LONG x = pII->m_rcRect.left; x < pII->m_rcRect.right; ++x)
                        nCount += px[static_cast<size_t>(y) * cx + x] == clr ? 1 : 0;
                if (clr == clrExpected)
                    EXPECT_GT(nCount, 0) << "\"" << strField << "\" has no pixel of its colour";
                else
                    EXPECT_EQ(0, nCount) << "\"" << strField << "\" has pixels of 0x" << std::hex << clr;
            }
            ++nChecked;
        }
        EXPECT_EQ(7, nChecked);
    }
}

namespace {

struct DurDlgTemplate
{
    DLGTEMPLATE dlg;
    WORD menu = 0, cls = 0;
    wchar_t title[8] = L"Dlg";
    explicit DurDlgTemplate(DWORD dwStyle) { dlg = DLGTEMPLATE{dwStyle, 0, 0, 0, 0, 200, 80}; }
};

// A dialog that records the cancel-mode messages and commands it gets and ends on none.
class DurDialog : public CDialog
{
public:
    std::vector<std::string> got;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CANCELMODE)
            got.push_back("cancelmode");
        if (message == WM_COMMAND)
            got.push_back("command " + std::to_string(LOWORD(wParam)));
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

} // namespace

// Enter presses the dialog's default button: the first button that is a default push button
// by its style or a toolkit button that stores itself as default (an owner-drawn one then),
// else the dialog's default id when that names a child, else IDOK; a default button of id 0
// presses none. Esc presses IDCANCEL. Each posts WM_CANCELMODE first, and presses nothing on a
// child dialog or when the button is disabled.
TEST(DurationEditor, EnterAndEscPressTheDialogsButtonsOnlyWhenTheyCanBePressed)
{
    EnsureApp();
    enum Kind { PLAIN, DEFAULT, TOOLKIT_DEFAULT, OWNER_DRAWN, NOT_A_BUTTON };
    struct Child
    {
        int nId;
        Kind eKind;
        bool bEnabled;
    };
    struct Row
    {
        const char* strCase;
        bool bChildDialog;
        std::vector<Child> children;   // in Z order, the first on top
        int nDefId;                    // DM_SETDEFID before the key; 0 none
        UINT nKey;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"enter, default enabled", false, {{IDOK, DEFAULT, true}, {IDCANCEL, PLAIN, true}}, 0, VK_RETURN,
         {"cancelmode", "command 1"}},
        {"enter, default disabled", false, {{IDOK, DEFAULT, false}, {IDCANCEL, PLAIN, true}}, 0, VK_RETURN,
         {"cancelmode"}},
        {"enter on a child dialog", true, {{IDOK, DEFAULT, true}, {IDCANCEL, PLAIN, true}}, 0, VK_RETURN,
         {"cancelmode"}},
        {"enter, the default push button is 5", false, {{5, DEFAULT, true}, {IDOK, PLAIN, true}}, 0, VK_RETURN,
         {"cancelmode", "command 5"}},
        {"enter, a toolkit button stored as default", false, {{6, TOOLKIT_DEFAULT, true}, {IDOK, PLAIN, true}}, 0,
         VK_RETURN, {"cancelmode", "command 6"}},
        {"enter, an owner-drawn button is no default", false, {{6, OWNER_DRAWN, true}, {IDOK, PLAIN, true}}, 0,
         VK_RETURN, {"cancelmode", "command 1"}},
        {"enter, no default button: the dialog's default id", false,
         {{7, NOT_A_BUTTON, true}, {IDOK, PLAIN, true}}, 7, VK_RETURN, {"cancelmode", "command 7"}},
        {"enter, the dialog's default id names no child: IDOK", false, {{IDOK, PLAIN, true}}, 9, VK_RETURN,
         {"cancelmode", "command 1"}},
        {"enter, the default button has id 0", false, {{0, DEFAULT, true}, {IDOK, PLAIN, true}}, 0, VK_RETURN,
         {"cancelmode"}},
        {"esc, cancel enabled", false, {{IDOK, DEFAULT, true}, {IDCANCEL, PLAIN, true}}, 0, VK_ESCAPE,
         {"cancelmode", "command 2"}},
        {"esc, cancel disabled", false, {{IDOK, DEFAULT, true}, {IDCANCEL, PLAIN, false}}, 0, VK_ESCAPE,
         {"cancelmode"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DurHost host;
        DurDialog dlg;
        DurDlgTemplate tmpl(row.bChildDialog ? (WS_CHILD | WS_VISIBLE) : (WS_POPUP | WS_CAPTION | WS_VISIBLE));
        ASSERT_TRUE(dlg.CreateIndirect(&tmpl.dlg, &host));
        HWND hDlg = dlg.GetSafeHwnd();
        std::vector<std::unique_ptr<CExtButton>> toolkitButtons;
        int x = 10;
        HWND hAbove = HWND_TOP;
        for (const Child& c : row.children) {
            const DWORD dwStyle = c.eKind == DEFAULT || c.eKind == TOOLKIT_DEFAULT ? BS_DEFPUSHBUTTON
                                  : c.eKind == OWNER_DRAWN                    ? BS_OWNERDRAW
                                                                              : BS_PUSHBUTTON;
            HWND h = ::CreateWindowA(c.eKind == NOT_A_BUTTON ? "STATIC" : "BUTTON", "Knopf", WS_CHILD | WS_VISIBLE | dwStyle,
                                     x, 40, 40, 20, hDlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.nId)), nullptr,
                                     nullptr);
            ASSERT_NE(nullptr, h);
            x += 45;
            ::SetWindowPos(h, hAbove, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            hAbove = h;
            ::EnableWindow(h, c.bEnabled);
            if (c.eKind == TOOLKIT_DEFAULT) {
                toolkitButtons.push_back(std::make_unique<CExtButton>());
                ASSERT_TRUE(toolkitButtons.back()->SubclassWindow(h));
                ASSERT_NE(BS_DEFPUSHBUTTON, ::GetWindowLongA(h, GWL_STYLE) & 0x0F) << "no longer by its style";
            }
        }
        if (row.nDefId != 0)
            ::SendMessageA(hDlg, DM_SETDEFID, static_cast<WPARAM>(row.nDefId), 0);
        DurEditor* p = DurCreate(dlg, RECT{10, 10, 200, 32});
        ASSERT_NE(nullptr, p);
        ::SetForegroundWindow(row.bChildDialog ? host.GetSafeHwnd() : hDlg);
        p->SetFocus();
        ASSERT_TRUE(DurWait([&] { return ::GetFocus() == p->GetSafeHwnd(); }));
        PumpPending();
        dlg.got.clear();
        ASSERT_TRUE(PressKey(row.nKey));
        EXPECT_EQ(row.expected, dlg.got);
        dlg.DestroyWindow();
    }
}

TEST(DurationEditor, TheWheelStepsTheSelectedFieldUnlessReadOnly)
{
    EnsureApp();
    struct Row
    {
        bool bReadOnly;
        int nDelta;
        long long nExpected;
    };
    // From 2 minutes 5 seconds, the seconds selected.
    const Row rows[] = {{false, WHEEL_DELTA, 126}, {false, -WHEEL_DELTA, 124}, {true, WHEEL_DELTA, 125}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nDelta) + (row.bReadOnly ? " read-only" : ""));
        DurHost host;
        DurEditor* p = DurCreate(host);
        ASSERT_NE(nullptr, p);
        p->SetDurationSeconds(125);
        host.SetForegroundWindow();
        p->SetFocus();
        ASSERT_TRUE(DurWait([&] { return ::GetFocus() == p->GetSafeHwnd(); }));
        p->SelectItem(p->FindItem(CExtDurationWnd::second));
        p->SetReadOnly(row.bReadOnly);
        RECT rcClient;
        ::GetClientRect(p->GetSafeHwnd(), &rcClient);
        ASSERT_TRUE(telvtest::MoveMouse(DurScreenCentre(p->GetSafeHwnd(), rcClient)));
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = static_cast<DWORD>(row.nDelta);
        ::SendInput(1, &in, sizeof(INPUT));
        ASSERT_TRUE(DurWait([&] { return p->nWheels == 1; }));
        EXPECT_EQ(row.nExpected, DurSeconds(*p));
    }
}

// Tab and Shift+Tab move the dialog's focus on from the editor: the editor asks the dialog
// for the next or the previous control.
TEST(DurationEditor, TabAndShiftTabMoveTheDialogsFocus)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    DurHost host;
    DurDialog dlg;
    DurDlgTemplate tmpl(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    ASSERT_TRUE(dlg.CreateIndirect(&tmpl.dlg, &host));
    HWND hDlg = dlg.GetSafeHwnd();
    HWND hBefore = ::CreateWindowA("BUTTON", "Vorher", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 40, 60,
                                   20, hDlg, reinterpret_cast<HMENU>(301), nullptr, nullptr);
    DurEditor* p = DurCreate(dlg, RECT{10, 10, 200, 32});
    ASSERT_NE(nullptr, p);
    p->ModifyStyle(0, WS_TABSTOP);
    HWND hAfter = ::CreateWindowA("BUTTON", "Nachher", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 80, 40, 60,
                                  20, hDlg, reinterpret_cast<HMENU>(302), nullptr, nullptr);
    ::SetForegroundWindow(hDlg);
    // The editor reads Shift as the keyboard holds it now, so Shift goes down, and is seen
    // down, before the Tab is sent.
    auto shift = [](bool bDown) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = VK_SHIFT;
        in.ki.dwFlags = bDown ? 0 : KEYEVENTF_KEYUP;
        ::SendInput(1, &in, sizeof(INPUT));
        return DurWait([&] { return ((::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0) == bDown; });
    };
    struct Row { bool bShift; HWND hWant; const char* name; };
    const Row rows[] = {{false, hAfter, "Tab"}, {true, hBefore, "Shift+Tab"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        p->SetFocus();
        ASSERT_TRUE(DurWait([&] { return ::GetFocus() == p->GetSafeHwnd(); }));
        if (row.bShift) {
            ASSERT_TRUE(shift(true));
        }
        ASSERT_TRUE(PressKey(VK_TAB));
        if (row.bShift) {
            ASSERT_TRUE(shift(false));
        }
        EXPECT_TRUE(DurWait([&] { return ::GetFocus() == row.hWant; })) << ::GetFocus();
    }
    dlg.DestroyWindow();
}

namespace {

// A look whose spin button width the test changes behind the editor's back.
class DurWidthLook : public CExtPaintManager
{
public:
    static int s_nSpinWidth;
    int GetDurationSpinButtonWidth(CObject*, LPARAM) override { return s_nSpinWidth; }
};
int DurWidthLook::s_nSpinWidth = 15;

// An editor that records the animation kinds its hot-part changes capture frames with (and
// asks for no steps, so nothing runs).
class DurAnimEditor : public DurEditor
{
public:
    std::vector<int> kinds;
    bool IsAnimationEnabled() const override { return true; }
    int QueryStepCount(int nKind) override
    {
        kinds.push_back(nKind);
        return 0;
    }
};

} // namespace

// A change of the system's settings, colours, theme or display lays the editor out anew: a
// spin button that the look made wider since takes its new width.
TEST(DurationEditor, SettingsThemeAndDisplayChangesLayTheEditorOutAnew)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    PaintManagerScope look;
    DurWidthLook::s_nSpinWidth = 15;
    g_PaintManagerHolder.InstallPaintManager(new DurWidthLook);
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(15, p->GetSpinUpRect().right - p->GetSpinUpRect().left);
    int nWidth = 15;
    for (const UINT nMessage : {UINT(WM_SETTINGCHANGE), UINT(WM_SYSCOLORCHANGE), UINT(WM_THEMECHANGED),
                                UINT(WM_DISPLAYCHANGE)}) {
        SCOPED_TRACE(nMessage);
        nWidth = nWidth == 15 ? 25 : 15;
        DurWidthLook::s_nSpinWidth = nWidth;
        EXPECT_NE(nWidth, p->GetSpinUpRect().right - p->GetSpinUpRect().left) << "not yet laid out";
        p->SendMessage(nMessage, 0, 0);
        EXPECT_EQ(nWidth, p->GetSpinUpRect().right - p->GetSpinUpRect().left);
        EXPECT_EQ(nWidth, p->GetSpinDownRect().right - p->GetSpinDownRect().left);
    }
}

// WM_PRINT and WM_PRINTCLIENT paint the editor's content into the DC they bring: the
// background in the editor's colour, the fields' text over it; they answer 1.
TEST(DurationEditor, PrintMessagesPaintTheContentIntoTheGivenDC)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    const COLORREF clrBack = RGB(250, 240, 120), clrSentinel = RGB(1, 2, 3);
    p->SetBkColor(clrBack);
    p->SetDurationSeconds(3 * 3600 + 4 * 60 + 5);
    RECT rcClient;
    ::GetClientRect(p->GetSafeHwnd(), &rcClient);
    const CExtDurationWnd::ITEM_INFO* pHours = p->FindItem(CExtDurationWnd::hour);
    ASSERT_NE(nullptr, pHours);
    const RECT rcHours = pHours->m_rcRect;
    ASSERT_FALSE(::IsRectEmpty(&rcHours));
    for (const UINT nMessage : {UINT(WM_PRINT), UINT(WM_PRINTCLIENT)}) {
        SCOPED_TRACE(nMessage);
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, rcClient.right, rcClient.bottom);
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        HBRUSH hSentinel = ::CreateSolidBrush(clrSentinel);
        ::FillRect(hMem, &rcClient, hSentinel);
        ::DeleteObject(hSentinel);
        EXPECT_EQ(1, p->SendMessage(nMessage, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT));
        int nSentinel = 0, nBack = 0, nInkInHours = 0;
        for (int y = 0; y < rcClient.bottom; ++y)
            for (int x = 0; x < rcClient.right; ++x) {
                const COLORREF clr = ::GetPixel(hMem, x, y);
                nSentinel += clr == clrSentinel ? 1 : 0;
                nBack += clr == clrBack ? 1 : 0;
                const POINT pt = {x, y};
                nInkInHours += ::PtInRect(&rcHours, pt) && clr != clrBack ? 1 : 0;
            }
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hMem);
        ::ReleaseDC(nullptr, hScreen);
        EXPECT_EQ(0, nSentinel) << "the whole client area is painted";
        EXPECT_GT(nBack, rcClient.right * rcClient.bottom / 3);
        EXPECT_GT(nInkInHours, 5) << "the hours' digits";
    }
}

// The hot part's changes capture their animation frames with the kind the change calls for:
// entering a button 0, leaving it 1, a press 2, a release 3; a cancelled press 3, a cancelled
// hover 1. A move between the fields and outside captures nothing. A release or a cancel
// gives up the mouse capture, and the move the system then sends finds the pointer still on
// the button, which enters it anew.
TEST(DurationEditor, HotPartChangesAnimateWithTheirKinds)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    DurHost host;
    DurAnimEditor* p = DurCreate<DurAnimEditor>(host);
    ASSERT_NE(nullptr, p);
    HWND hEditor = p->GetSafeHwnd();
    host.SetForegroundWindow();
    ASSERT_TRUE(DurWait([&] { return ::GetActiveWindow() == host.GetSafeHwnd(); }));
    p->SelectItem(p->FindItem(CExtDurationWnd::second));
    const POINT ptField = DurScreenCentre(hEditor, p->FindItem(CExtDurationWnd::minute)->m_rcRect);
    const POINT ptUp = DurScreenCentre(hEditor, p->GetSpinUpRect());
    RECT rcDown = p->GetSpinDownRect();
    rcDown.top += 2; // below the overlap of the halves
    const POINT ptDown = DurScreenCentre(hEditor, rcDown);
    enum { MOVE_FIELD, MOVE_UP, MOVE_DOWN, PRESS, RELEASE, CANCEL };
    struct Step { int nWhat; int nHotAfter; std::vector<int> kinds; const char* name; };
    const Step steps[] = {
        {MOVE_FIELD, CExtDurationWnd::__EDWHP_ITEMS, {}, "onto a field"},
        {MOVE_UP, CExtDurationWnd::__EDWHP_SPIN_UP_HOT, {0, 0}, "onto the upper half"},
        {MOVE_DOWN, CExtDurationWnd::__EDWHP_SPIN_DOWN_HOT, {0, 0}, "onto the lower half"},
        {MOVE_FIELD, CExtDurationWnd::__EDWHP_ITEMS, {1, 1}, "back onto a field"},
        {MOVE_UP, CExtDurationWnd::__EDWHP_SPIN_UP_HOT, {0, 0}, "onto the upper half again"},
        {PRESS, CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED, {2, 2}, "pressed"},
        {RELEASE, CExtDurationWnd::__EDWHP_SPIN_UP_HOT, {3, 3, 0, 0}, "released"},
        {MOVE_FIELD, CExtDurationWnd::__EDWHP_ITEMS, {1, 1}, "onto a field after the release"},
        {MOVE_UP, CExtDurationWnd::__EDWHP_SPIN_UP_HOT, {0, 0}, "onto the upper half a third time"},
        {PRESS, CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED, {2, 2}, "pressed again"},
        {CANCEL, CExtDurationWnd::__EDWHP_SPIN_UP_HOT, {3, 3, 0, 0}, "press cancelled"},
        {MOVE_FIELD, CExtDurationWnd::__EDWHP_ITEMS, {1, 1}, "onto a field after the cancel"},
        {MOVE_DOWN, CExtDurationWnd::__EDWHP_SPIN_DOWN_HOT, {0, 0}, "onto the lower half again"},
        {CANCEL, CExtDurationWnd::__EDWHP_SPIN_DOWN_HOT, {1, 1, 0, 0}, "hover cancelled"},
    };
    // The button pressed before a cancel is still down: it is let go at the end, however the
    // test ends, so that no later test starts with it held.
    struct ButtonLetGo {
        bool bHeld = false;
        ~ButtonLetGo()
        {
            if (!bHeld)
                return;
            DurMouseButton(MOUSEEVENTF_LEFTUP);
            DurWait([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; });
        }
    } button;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        p->kinds.clear();
        const int nUps = p->nButtonUps;
        switch (step.nWhat) {
        case MOVE_FIELD: ASSERT_TRUE(telvtest::MoveMouse(ptField)); break;
        case MOVE_UP: ASSERT_TRUE(telvtest::MoveMouse(ptUp)); break;
        case MOVE_DOWN: ASSERT_TRUE(telvtest::MoveMouse(ptDown)); break;
        case PRESS: DurMouseButton(MOUSEEVENTF_LEFTDOWN); button.bHeld = true; break;
        case RELEASE: DurMouseButton(MOUSEEVENTF_LEFTUP); button.bHeld = false; break;
        case CANCEL: p->SendMessage(WM_CANCELMODE); break;
        }
        if (step.nWhat == RELEASE) {
            ASSERT_TRUE(DurWait([&] { return p->nButtonUps > nUps; }));
        }
        ASSERT_TRUE(DurWait([&] { return p->GetHotPart() == step.nHotAfter && p->kinds.size() >= step.kinds.size(); }))
            << p->GetHotPart();
        PumpPending();
        EXPECT_EQ(step.kinds, p->kinds);
    }
}

// The frame painters fill the ring just inside the frame with the background the editor
// keeps, and with the theme's field colour while it keeps none. The base painter, neither hot
// nor focused, frames a 40 x 20 rectangle: its outer ring in the frame colours, the ring one
// pixel in with that background.
TEST(DurationEditor, TheFramePainterTakesTheBackgroundTheEditorKeeps)
{
    EnsureApp();
    DurHost host;
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    struct Row { COLORREF clrSet; bool bWantSet; };
    const Row rows[] = {{RGB(200, 10, 10), true}, {RGB(10, 120, 200), true}, {COLORREF(-1), false}};
    for (const Row& r : rows) {
        p->SetBkColor(r.clrSet);
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        ::ReleaseDC(nullptr, hScreen);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 40;
        bmi.bmiHeader.biHeight = -20;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HBITMAP hBmp = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
        {
            CExtPaintManager pm;
            PAINTCONTROLFRAMEDATA data(p, RECT{0, 0, 40, 20}, false, false, true, false);
            pm.PaintControlFrame(*CDC::FromHandle(hDC), data);
        }
        ::GdiFlush();
        for (const POINT& pt : {POINT{1, 10}, POINT{38, 10}, POINT{20, 1}, POINT{20, 18}}) {
            const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
            if (r.bWantSet) {
                EXPECT_EQ(r.clrSet, clr) << std::hex << r.clrSet << " at " << std::dec << pt.x << "," << pt.y;
            } else {
                // None kept: neither of the colours the editor kept before.
                EXPECT_NE(RGB(200, 10, 10), clr);
                EXPECT_NE(RGB(10, 120, 200), clr);
            }
        }
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hDC);
    }
}

namespace {

// A look that records the frame records the editor hands over.
class DurFrameLook : public CExtPaintManager
{
public:
    struct Frame { CObject* pSrc; RECT rc; BYTE nFlags; };
    static std::vector<Frame>* s_pFrames;
    void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data) override
    {
        if (s_pFrames != nullptr)
            s_pFrames->push_back(Frame{data.m_pHelperSrc, data.m_rcClient, data.m_nFlags});
        CExtPaintManager::PaintControlFrame(dc, data);
    }
};
std::vector<DurFrameLook::Frame>* DurFrameLook::s_pFrames = nullptr;

} // namespace

// The editor's own frame record: itself, its client rectangle, hover always set, pushed while
// the pointer is over it, and the enabled, focused and read-only states.
TEST(DurationEditor, TheFrameRecordCarriesTheEditorsStates)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    PaintManagerScope look;
    g_PaintManagerHolder.InstallPaintManager(new DurFrameLook);
    std::vector<DurFrameLook::Frame> frames;
    DurFrameLook::s_pFrames = &frames;
    DurHost host;
    // The pointer rests on the host, away from the editor.
    POINT ptAway = {400, 150};
    ::ClientToScreen(host.GetSafeHwnd(), &ptAway);
    ASSERT_TRUE(telvtest::MoveMouse(ptAway));
    DurEditor* p = DurCreate(host);
    ASSERT_NE(nullptr, p);
    HWND hEditor = p->GetSafeHwnd();
    RECT rcClient;
    ::GetClientRect(hEditor, &rcClient);
    enum : BYTE { HOVER = 0x01, PUSHED = 0x02, ENABLED = 0x04, FOCUSED = 0x08, READ_ONLY = 0x10 };
    struct Row { const char* strCase; bool bEnabled, bFocus, bReadOnly, bPointerOver; BYTE nFlags; };
    const Row rows[] = {
        {"focused", true, true, false, false, HOVER | ENABLED | FOCUSED},
        {"read-only, not focused", true, false, true, false, HOVER | ENABLED | READ_ONLY},
        {"disabled", false, false, false, false, HOVER},
        {"focused, the pointer over it", true, true, false, true, HOVER | PUSHED | ENABLED | FOCUSED},
    };
    host.SetForegroundWindow();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        p->EnableWindow(row.bEnabled);
        p->SetReadOnly(row.bReadOnly);
        if (row.bFocus)
            p->SetFocus();
        else
            host.SetFocus();
        ASSERT_TRUE(DurWait([&] { return (::GetFocus() == hEditor) == row.bFocus; }));
        if (row.bPointerOver) {
            const int nMoves = p->nMoves;
            ASSERT_TRUE(telvtest::MoveMouse(DurScreenCentre(hEditor, rcClient)));
            ASSERT_TRUE(DurWait([&] { return p->nMoves > nMoves; }));
        }
        frames.clear();
        ::RedrawWindow(hEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_EQ(1u, frames.size());
        EXPECT_EQ(static_cast<CObject*>(p), frames[0].pSrc);
        EXPECT_TRUE(::EqualRect(&rcClient, &frames[0].rc));
        EXPECT_EQ(row.nFlags, frames[0].nFlags);
    }
    DurFrameLook::s_pFrames = nullptr;
}

// A held spin ends when the editor loses the mouse to another window or the application is
// deactivated: no hot part, no direction, both spin timers gone (so no step can follow) and
// the capture given up. An activation ends nothing; a hovered spin half loses its hot state the
// same way.
TEST(DurationEditor, LosingTheMouseOrTheApplicationEndsTheTracking)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    enum What { HOST_TAKES_MOUSE, DEACTIVATED, ACTIVATED };
    struct Row
    {
        const char* strCase;
        bool bPressed;   // false: only hovered
        What eWhat;
        bool bEnds;
    };
    const Row rows[] = {
        {"pressed, another window takes the mouse", true, HOST_TAKES_MOUSE, true},
        {"pressed, the application is deactivated", true, DEACTIVATED, true},
        {"pressed, the application is activated", true, ACTIVATED, false},
        {"hovered, another window takes the mouse", false, HOST_TAKES_MOUSE, true},
        {"hovered, the application is deactivated", false, DEACTIVATED, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DurHost host;
        DurEditor* p = DurCreate(host);
        ASSERT_NE(nullptr, p);
        HWND hEditor = p->GetSafeHwnd();
        host.SetForegroundWindow();
        p->SetFocus();
        ASSERT_TRUE(DurWait([&] { return ::GetActiveWindow() == host.GetSafeHwnd() && ::GetFocus() == hEditor; }));
        p->SelectItem(p->FindItem(CExtDurationWnd::second));
        ASSERT_TRUE(telvtest::MoveMouse(DurScreenCentre(hEditor, p->GetSpinUpRect())));
        ASSERT_TRUE(DurWait([&] { return p->GetHotPart() == CExtDurationWnd::__EDWHP_SPIN_UP_HOT; }));
        const int nWant = row.bPressed ? CExtDurationWnd::__EDWHP_SPIN_UP_PRESSED : CExtDurationWnd::__EDWHP_SPIN_UP_HOT;
        if (row.bPressed) {
            DurMouseButton(MOUSEEVENTF_LEFTDOWN);
            ASSERT_TRUE(DurWait([&] { return p->GetHotPart() == nWant; }));
            EXPECT_EQ(1, p->GetSpinDirection());
        }
        ASSERT_EQ(hEditor, ::GetCapture());
        switch (row.eWhat) {
        case HOST_TAKES_MOUSE: ::SetCapture(host.GetSafeHwnd()); break;
        case DEACTIVATED: p->SendMessage(WM_ACTIVATEAPP, FALSE, 0); break;
        case ACTIVATED: p->SendMessage(WM_ACTIVATEAPP, TRUE, 0); break;
        }
        if (row.bEnds) {
            EXPECT_EQ(CExtDurationWnd::__EDWHP_NONE, p->GetHotPart());
            EXPECT_EQ(0, p->GetSpinDirection());
            EXPECT_NE(hEditor, ::GetCapture());
            EXPECT_FALSE(::KillTimer(hEditor, 1));
            EXPECT_FALSE(::KillTimer(hEditor, 2));
        } else {
            EXPECT_EQ(nWant, p->GetHotPart());
            EXPECT_EQ(row.bPressed ? 1 : 0, p->GetSpinDirection());
            EXPECT_EQ(hEditor, ::GetCapture());
        }
        if (::GetCapture() == host.GetSafeHwnd())
            ::ReleaseCapture();
        if (row.bPressed) {
            const int nUps = p->nButtonUps;
            DurMouseButton(MOUSEEVENTF_LEFTUP);
            DurWait([&] { return p->nButtonUps > nUps || (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; });
            PumpPending();
        }
    }
}

// After a popup menu closes the editor takes the pointer's place anew, even while its window
// is not in the active chain (where a move of the pointer tracks nothing): the part under the
// pointer turns hot and the editor holds the mouse.
TEST(DurationEditor, AClosedMenuTracksThePointerAlsoWhenTheEditorIsNotActive)
{
    EnsureApp();
    telvtest::LangIdScope locale(kDurGerman);
    enum Where { SPIN_UP, SPIN_DOWN, FIELD };
    struct Row
    {
        const char* strCase;
        Where eWhere;
        int nHot;
    };
    const Row rows[] = {
        {"upper spin half", SPIN_UP, CExtDurationWnd::__EDWHP_SPIN_UP_HOT},
        {"lower spin half", SPIN_DOWN, CExtDurationWnd::__EDWHP_SPIN_DOWN_HOT},
        {"a field", FIELD, CExtDurationWnd::__EDWHP_ITEMS},
    };
    ASSERT_NE(0u, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strCase);
        DurHost host;
        DurEditor* p = DurCreate(host);
        ASSERT_NE(nullptr, p);
        HWND hEditor = p->GetSafeHwnd();
        // Another top-level window is active, away from the editor.
        CWnd other;
        other.CreateEx(0, AfxRegisterWndClass(0), "Anderes", WS_POPUP | WS_VISIBLE, RECT{620, 300, 760, 400}, nullptr, 0);
        other.SetForegroundWindow();
        ASSERT_TRUE(DurWait([&] { return ::GetActiveWindow() == other.GetSafeHwnd(); }));
        RECT rcDown = p->GetSpinDownRect();
        rcDown.top += 2; // below the overlap of the halves
        const POINT pt = row.eWhere == SPIN_UP     ? DurScreenCentre(hEditor, p->GetSpinUpRect())
                         : row.eWhere == SPIN_DOWN ? DurScreenCentre(hEditor, rcDown)
                                                   : DurScreenCentre(hEditor, p->FindItem(CExtDurationWnd::minute)->m_rcRect);
        // From the other window first: a pointer an earlier case left on that very spot would
        // make no move.
        ASSERT_TRUE(telvtest::MoveMouse(POINT{690, 350}));
        PumpPending();
        const int nMoves = p->nMoves;
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        ASSERT_TRUE(DurWait([&] { return p->nMoves > nMoves; }));
        PumpPending();
        EXPECT_EQ(CExtDurationWnd::__EDWHP_NONE, p->GetHotPart()) << "a move tracks nothing while inactive";
        EXPECT_NE(hEditor, ::GetCapture());
        EXPECT_EQ(0, p->SendMessage(CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, 0, 0));
        EXPECT_EQ(row.nHot, p->GetHotPart());
        EXPECT_EQ(hEditor, ::GetCapture());
        ::ReleaseCapture();
        other.DestroyWindow();
    }
}
