// The latitude/longitude field editor in real windows: the fields and labels of each mode (and
// of the characters and fraction digits it is given), typing, stepping, Home and End, the field
// selection, copying and pasting through real keys; the range it keeps, the change records it
// sends to its notification window (which may refuse a change) and how it follows another
// position control's change record.
#include <CExtLLEditWnd.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ClipboardText.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"

using namespace poptest;

namespace {

const double kLLDegree = 3600.0;

// A top-level window for the editors that records their change records and can refuse the
// announced changes.
class LLHost : public CWnd
{
public:
    struct Note
    {
        int nKind;
        const CExtLLBaseControlProperties* pSender;
        LPARAM lRecord, lParam;
        double lfLonBefore, lfLonAfter, lfLatBefore, lfLatAfter;
    };
    std::vector<Note> notes;
    bool bVeto = false;

    LLHost()
    {
        CreateEx(0, AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH))), "Position",
                 WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, RECT{60, 60, 660, 200}, nullptr, 0);
        UpdateWindow();
    }
    ~LLHost() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtLLBaseControlProperties::g_nMsgChangingNotification && wParam != 0) {
            const auto* p = reinterpret_cast<const CExtLLBaseControlProperties::CHANGING_NOTIFICATION*>(wParam);
            notes.push_back(Note{p->m_nKind, p->m_pSender, p->m_lParam, lParam, p->m_lfLongitudeBefore,
                                 p->m_lfLongitudeAfter, p->m_lfLatitudeBefore, p->m_lfLatitudeAfter});
            return (bVeto && p->m_nKind == 0) ? -1 : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// An editor in the host, set up by the callback before its window is made; it deletes itself
// with its window.
CExtLLEditWnd* LLCreate(CWnd& host, const std::function<void(CExtLLEditWnd&)>& setUp = {})
{
    auto* p = new CExtLLEditWnd;
    if (setUp)
        setUp(*p);
    if (!p->Create(&host, RECT{10, 10, 590, 36}, 100)) {
        delete p;
        return nullptr;
    }
    p->SetAutoDelete(true);
    p->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return p;
}

// The texts of the fields and labels laid out with a width, from left to right.
std::string LLShownText(const CExtLLEditWnd& w)
{
    std::vector<const CExtDurationWnd::ITEM_INFO*> shown;
    for (const CExtDurationWnd::ITEM_INFO* p : w.GetItems())
        if (p->IsVisible() && !::IsRectEmpty(&p->m_rcRect))
            shown.push_back(p);
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->m_rcRect.left < b->m_rcRect.left; });
    std::string s;
    for (const auto* p : shown)
        s += static_cast<LPCTSTR>(w.GetItemText(p));
    return s;
}

// The editor with the focus (so the keys reach it) and the field of the type selected.
::testing::AssertionResult LLFocus(LLHost& host, CExtLLEditWnd& w, int nSelected)
{
    host.SetForegroundWindow();
    w.SetFocus();
    if (!telvtest::PumpUntil([&] { return ::GetFocus() == w.GetSafeHwnd(); }, 5000))
        return ::testing::AssertionFailure() << "the editor did not get the focus";
    if (nSelected != 0)
        w.SelectItem(w.FindItem(nSelected));
    return ::testing::AssertionSuccess();
}

double LLLongitude(const CExtLLEditWnd& w) { return w.LongitudeGet(); }
double LLLatitude(const CExtLLEditWnd& w) { return w.LatitudeGet(); }

double LLAngle(double lfDegrees, double lfMinutes, double lfSeconds)
{
    return lfDegrees * kLLDegree + lfMinutes * 60.0 + lfSeconds;
}

} // namespace

// A new editor shows both coordinates at zero (zero counts as west and south); a mode builds
// its groups with their labels: the separator between the parts, the decimal character before
// the fraction and the text between two coordinates after the first group. A field hidden
// before the mode is set stays hidden, and the labels follow: the first group keeps the leading
// separator of its lowest shown field, the second loses it, and the text between the groups
// goes after the first group's highest shown field.
TEST(LLEditor, FieldsAndLabelsOfEachMode)
{
    EnsureApp();
    const double lfLon = LLAngle(2, 21, 3.5), lfLat = LLAngle(48, 51, 24);
    struct Row
    {
        const char* szCase;
        std::function<void(CExtLLEditWnd&)> setUp; // before the window is made
        int nMode;                                 // -1: SetMode not called
        std::vector<int> hidden;                   // hidden before SetMode
        bool bValue;                               // the position above, else zero
        const char* szShown;
    };
    const Row rows[] = {
        {"new editor", {}, -1, {}, false, "W:000:00:00.000   S:00:00:00.000"},
        {"new editor with a position", {}, -1, {}, true, "E:002:21:03.500   N:48:51:24.000"},
        {"mode 0", {}, 0, {}, true, "E:002:21:03.500   N:48:51:24.000"},
        {"mode 1", {}, 1, {}, true, "N:48:51:24.000   E:002:21:03.500"},
        {"mode 2: the text between after the only group", {}, 2, {}, true, "E:002:21:03.500   "},
        {"mode 3", {}, 3, {}, true, "N:48:51:24.000   "},
        {"mode 0 without hemispheres", {}, 0, {1, 6}, true, ":002:21:03.500   48:51:24.000"},
        {"mode 1 without hemispheres", {}, 1, {1, 6}, true, ":48:51:24.000   002:21:03.500"},
        {"mode 0 without fractions", {}, 0, {5, 10}, true, "E:002:21:03   N:48:51:24"},
        {"mode 2 without the hemisphere and the fraction", {}, 2, {1, 5}, true, "002:21:03   "},
        {"other characters, two fraction digits",
         [](CExtLLEditWnd& w) {
             w.m_chSeparator = '/';
             w.m_chDecimal = ',';
             w.m_nFractionDigits = 2;
             w.m_strSeparator = " | ";
             w.m_chEast = 'O';
         },
         -1, {}, true, "O/002/21/03,50 | N/48/51/24,00"},
        {"other characters through the mode",
         [](CExtLLEditWnd& w) {
             w.m_chSeparator = '-';
             w.m_nFractionDigits = 1;
             w.m_strSeparator = "; ";
         },
         1, {}, true, "N-48-51-24.0; E-002-21-03.5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        LLHost host;
        CExtLLEditWnd* p = LLCreate(host, row.setUp);
        ASSERT_NE(nullptr, p);
        if (row.bValue) {
            p->SetLongitude(lfLon, false);
            p->SetLatitude(lfLat, false);
        }
        for (int nType : row.hidden)
            p->ShowItem(nType, false, true);
        if (row.nMode >= 0)
            p->SetMode(row.nMode);
        EXPECT_EQ(row.szShown, LLShownText(*p));
    }
}

// Real keys on the selected field. Up and Down step it: the longitude wraps through 180
// degrees, the latitude goes south on Up and north on Down and stops at the poles, the
// fraction steps by one thousandth, a hemisphere turns the coordinate over. Digits type into
// the field (a number the field cannot hold starts again with the digit; a fraction that
// overflows becomes 0). Home and End give the lowest and highest value of the field.
TEST(LLEditor, KeysOnTheSelectedFieldTable)
{
    EnsureApp();
    using W = CExtLLEditWnd;
    struct Row
    {
        const char* szCase;
        double lfLon, lfLat; // at the start
        int nField;
        std::vector<UINT> keys;
        double lfLonExpected, lfLatExpected;
    };
    const double lfParis = LLAngle(48, 51, 24), lfEast = LLAngle(12, 34, 56.25);
    const Row rows[] = {
        {"Up on the degrees of 180 east: 179 west", 180 * kLLDegree, 0, W::ll_longitude_degrees, {VK_UP},
         -179 * kLLDegree, 0},
        {"Down on the degrees of 180 west: 179 east", -180 * kLLDegree, 0, W::ll_longitude_degrees, {VK_DOWN},
         179 * kLLDegree, 0},
        {"Up on the longitude's minutes", lfEast, 0, W::ll_longitude_minutes, {VK_UP}, lfEast + 60, 0},
        {"Down twice on the longitude's seconds", lfEast, 0, W::ll_longitude_seconds, {VK_DOWN, VK_DOWN},
         lfEast - 2, 0},
        {"Up on the longitude's fraction", lfEast, 0, W::ll_longitude_fraction, {VK_UP}, lfEast + 0.001, 0},
        {"Up on the latitude's degrees goes south", 0, lfParis, W::ll_latitude_degrees, {VK_UP}, 0,
         lfParis - kLLDegree},
        {"Down on the latitude's minutes goes north", 0, lfParis, W::ll_latitude_minutes, {VK_DOWN}, 0,
         lfParis + 60},
        {"Down on the latitude's fraction goes north", 0, lfParis, W::ll_latitude_fraction, {VK_DOWN}, 0,
         lfParis + 0.001},
        {"Up from 89 south stops at the pole", 0, -89 * kLLDegree, W::ll_latitude_degrees, {VK_UP, VK_UP, VK_UP}, 0,
         -90 * kLLDegree},
        {"Down from 89 30' north stops at the pole", 0, LLAngle(89, 30, 0), W::ll_latitude_degrees, {VK_DOWN}, 0,
         90 * kLLDegree},
        {"Up on the hemisphere turns east over", lfEast, 0, W::ll_longitude_hemisphere, {VK_UP}, -lfEast, 0},
        {"Down on the hemisphere turns south over", 0, -lfParis, W::ll_latitude_hemisphere, {VK_DOWN}, 0, lfParis},
        {"5 into the degrees of a zero longitude: 5 west", 0, 0, W::ll_longitude_degrees, {'5'}, -5 * kLLDegree, 0},
        {"1, 2 into the minutes", lfEast, 0, W::ll_longitude_minutes, {'1', '2'}, LLAngle(12, 12, 56.25), 0},
        {"6, 5 into the minutes: 65 starts again at 5", lfEast, 0, W::ll_longitude_minutes, {'6', '5'},
         LLAngle(12, 5, 56.25), 0},
        {"1, 8, 1 into the longitude's degrees: 181 starts again at 1", lfEast, 0, W::ll_longitude_degrees,
         {'1', '8', '1'}, LLAngle(1, 34, 56.25), 0},
        {"9, 1 into the latitude's degrees: 91 starts again at 1", 0, lfParis, W::ll_latitude_degrees, {'9', '1'}, 0,
         LLAngle(1, 51, 24)},
        {"1, 2, 3 into the fraction", lfEast, 0, W::ll_longitude_fraction, {'1', '2', '3'}, LLAngle(12, 34, 56.123),
         0},
        {"1, 2, 3, 4 into the fraction ends with 0", lfEast, 0, W::ll_longitude_fraction, {'1', '2', '3', '4'},
         LLAngle(12, 34, 56), 0},
        {"numeric keypad digits into the seconds", 0, lfParis, W::ll_latitude_seconds, {VK_NUMPAD4, VK_NUMPAD2}, 0,
         LLAngle(48, 51, 42)},
        {"Home on the degrees keeps the rest", lfEast, 0, W::ll_longitude_degrees, {VK_HOME}, LLAngle(0, 34, 56.25),
         0},
        {"End on the longitude's degrees: 180 and nothing more", lfEast, 0, W::ll_longitude_degrees, {VK_END},
         180 * kLLDegree, 0},
        {"End on the latitude's degrees keeps the hemisphere", 0, -lfParis, W::ll_latitude_degrees, {VK_END}, 0,
         -90 * kLLDegree},
        {"End on the minutes", lfEast, 0, W::ll_longitude_minutes, {VK_END}, LLAngle(12, 59, 56.25), 0},
        {"Home on the seconds", lfEast, 0, W::ll_longitude_seconds, {VK_HOME}, LLAngle(12, 34, 0.25), 0},
        {"End on the fraction", lfEast, 0, W::ll_longitude_fraction, {VK_END}, LLAngle(12, 34, 56.999), 0},
        {"Home on the fraction", lfEast, 0, W::ll_longitude_fraction, {VK_HOME}, LLAngle(12, 34, 56), 0},
        {"End on the minutes at 90 degrees leaves them 0", 0, 90 * kLLDegree, W::ll_latitude_minutes, {VK_END}, 0,
         90 * kLLDegree},
        {"End on the seconds at 89 59' north", 0, LLAngle(89, 59, 0), W::ll_latitude_seconds, {VK_END}, 0,
         LLAngle(89, 59, 59)},
        {"End on the hemisphere: west", lfEast, 0, W::ll_longitude_hemisphere, {VK_END}, -lfEast, 0},
        {"Home on the hemisphere: north", 0, -lfParis, W::ll_latitude_hemisphere, {VK_HOME}, 0, lfParis},
        {"Right, then Up on the longitude's minutes", lfEast, 0, W::ll_longitude_degrees, {VK_RIGHT, VK_UP},
         lfEast + 60, 0},
        {"Left from the first field wraps to the latitude's fraction", 0, lfParis, W::ll_longitude_hemisphere,
         {VK_LEFT, VK_DOWN}, 0, lfParis + 0.001},
        {"Right from the last field wraps to the longitude's hemisphere", lfEast, 0, W::ll_latitude_fraction,
         {VK_RIGHT, VK_UP}, -lfEast, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        LLHost host;
        CExtLLEditWnd* p = LLCreate(host);
        ASSERT_NE(nullptr, p);
        p->SetLongitude(row.lfLon, false);
        p->SetLatitude(row.lfLat, false);
        ASSERT_TRUE(LLFocus(host, *p, row.nField));
        for (UINT vk : row.keys)
            ASSERT_TRUE(PressKey(vk));
        EXPECT_NEAR(row.lfLonExpected, LLLongitude(*p), 1e-7);
        EXPECT_NEAR(row.lfLatExpected, LLLatitude(*p), 1e-7);
    }
}

// The fields show what the keys made, the fraction cut off after its digits (not rounded):
// stepping a fraction up a thousandth at a time shows each thousandth.
TEST(LLEditor, FieldsShowTheSteppedFraction)
{
    EnsureApp();
    LLHost host;
    CExtLLEditWnd* p = LLCreate(host);
    ASSERT_NE(nullptr, p);
    p->SetMode(2);
    p->SetLongitude(LLAngle(7, 0, 59.9995), false);
    EXPECT_EQ("E:007:00:59.999   ", LLShownText(*p));
    p->SetLongitude(LLAngle(7, 0, 0.1), false);
    ASSERT_TRUE(LLFocus(host, *p, CExtLLEditWnd::ll_longitude_fraction));
    const char* shown[] = {"E:007:00:00.101   ", "E:007:00:00.102   ", "E:007:00:00.103   "};
    for (const char* szShown : shown) {
        ASSERT_TRUE(PressKey(VK_UP));
        EXPECT_EQ(szShown, LLShownText(*p));
    }
}

// Ctrl+C and Ctrl+Insert copy the whole position's text (also when read-only); Ctrl+V and
// Shift+Insert set the position from the clipboard's text (narrow or wide), unless read-only;
// a text that is no position changes nothing.
TEST(LLEditor, CopyAndPasteTheWholePositionTable)
{
    EnsureApp();
    struct Row
    {
        const char* szCase;
        bool bReadOnly;
        UINT nKey, nModifier;
        const char* szClipboard; // put there first
        bool bWide;              // as wide text alone
        const char* szClipboardAfter;
        double lfLon, lfLat;
    };
    const double lfLon = LLAngle(2, 21, 3), lfLat = LLAngle(48, 51, 24);
    const Row rows[] = {
        {"Ctrl+C", false, 'C', VK_CONTROL, "x", false, "E:002:21:03.000   N:48:51:24.000", lfLon, lfLat},
        {"Ctrl+Insert", false, VK_INSERT, VK_CONTROL, "x", false, "E:002:21:03.000   N:48:51:24.000", lfLon, lfLat},
        {"Ctrl+C read-only", true, 'C', VK_CONTROL, "x", false, "E:002:21:03.000   N:48:51:24.000", lfLon, lfLat},
        {"Ctrl+V", false, 'V', VK_CONTROL, "W:010:30:00.000   S:20:00:00.250", false, nullptr,
         -LLAngle(10, 30, 0), -LLAngle(20, 0, 0.25)},
        // Blanks end the parts as the separator does; the latitude may stop after its degrees.
        {"Shift+Insert", false, VK_INSERT, VK_SHIFT, "E 1 0 0 0 N 2", false, nullptr, kLLDegree, 2 * kLLDegree},
        {"Ctrl+V of wide text", false, 'V', VK_CONTROL, "E:003:00:00.000 S:04", true, nullptr, 3 * kLLDegree,
         -4 * kLLDegree},
        {"Ctrl+V read-only", true, 'V', VK_CONTROL, "E 1 0 0 0 N 2", false, nullptr, lfLon, lfLat},
        {"Ctrl+V of a text that is no position", false, 'V', VK_CONTROL, "Paris", false, nullptr, lfLon, lfLat},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        LLHost host;
        CExtLLEditWnd* p = LLCreate(host);
        ASSERT_NE(nullptr, p);
        p->SetLongitude(lfLon, false);
        p->SetLatitude(lfLat, false);
        p->SetReadOnly(row.bReadOnly);
        ASSERT_TRUE(LLFocus(host, *p, CExtLLEditWnd::ll_latitude_minutes));
        if (row.bWide) {
            const std::string s = row.szClipboard;
            ASSERT_TRUE(telvtest::PutClipboardWideText(std::wstring(s.begin(), s.end())));
        } else {
            ASSERT_TRUE(telvtest::PutClipboardText(row.szClipboard));
        }
        ASSERT_TRUE(PressKey(row.nKey, {static_cast<int>(row.nModifier)}));
        if (row.szClipboardAfter != nullptr) {
            EXPECT_EQ(row.szClipboardAfter, telvtest::ReadClipboardText());
        }
        EXPECT_NEAR(row.lfLon, LLLongitude(*p), 1e-7);
        EXPECT_NEAR(row.lfLat, LLLatitude(*p), 1e-7);
    }
}

// Read-only: digits, arrows, Home and End change nothing.
TEST(LLEditor, ReadOnlyKeysChangeNothing)
{
    EnsureApp();
    LLHost host;
    CExtLLEditWnd* p = LLCreate(host);
    ASSERT_NE(nullptr, p);
    p->SetLongitude(LLAngle(12, 34, 56), false);
    p->SetReadOnly(true);
    ASSERT_TRUE(LLFocus(host, *p, CExtLLEditWnd::ll_longitude_minutes));
    for (UINT vk : {UINT('5'), UINT(VK_UP), UINT(VK_DOWN), UINT(VK_HOME), UINT(VK_END), UINT(VK_NUMPAD7)}) {
        ASSERT_TRUE(PressKey(vk));
        EXPECT_EQ(LLAngle(12, 34, 56), LLLongitude(*p)) << "key " << vk;
    }
}

// Every change is announced to the notification window (the parent) before it happens, with
// the sender, the notification value and the coordinates before and after, and reported after
// it happened. The window may refuse it; the range refuses a value outside it (after the
// announcement); a value that does not change the position is neither announced nor reported.
TEST(LLEditor, ChangeRecordsRefusalsAndTheRange)
{
    EnsureApp();
    struct Row
    {
        const char* szCase;
        bool bVeto;
        double lfLonMin, lfLonMax; // the longitude's range
        double lfStart;            // longitude at the start
        std::vector<UINT> keys;    // on the longitude's degrees
        double lfExpected;
        std::vector<int> kinds;    // of the records sent
    };
    const double lfMax = 180 * kLLDegree;
    const Row rows[] = {
        {"Up", false, -lfMax, lfMax, 10 * kLLDegree, {VK_UP}, 11 * kLLDegree, {0, 1}},
        {"refused by the window", true, -lfMax, lfMax, 10 * kLLDegree, {VK_UP}, 10 * kLLDegree, {0}},
        {"outside the range", false, 0, 10 * kLLDegree, 10 * kLLDegree, {VK_UP}, 10 * kLLDegree, {0}},
        {"typing outside the range", false, 5 * kLLDegree, 20 * kLLDegree, 10 * kLLDegree, {'3'}, 10 * kLLDegree,
         {0}},
        {"typing inside the range", false, 0, 20 * kLLDegree, 10 * kLLDegree, {'1', '5'}, 15 * kLLDegree,
         {0, 1, 0, 1}},
        {"typing 1, 0 back to 10", false, -lfMax, lfMax, 10 * kLLDegree, {'1', '0'}, 10 * kLLDegree, {0, 1, 0, 1}},
        {"Home on degrees already 0", false, -lfMax, lfMax, 0, {VK_HOME}, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        LLHost host;
        CExtLLEditWnd* p = LLCreate(host);
        ASSERT_NE(nullptr, p);
        p->m_nNotificationValue = 0x4C4C;
        p->SetLatitude(LLAngle(5, 0, 0), false);
        p->SetLongitude(row.lfStart, false);
        p->SetLongitudeRange(row.lfLonMin, row.lfLonMax);
        ASSERT_TRUE(LLFocus(host, *p, CExtLLEditWnd::ll_longitude_degrees));
        host.bVeto = row.bVeto;
        host.notes.clear();
        for (UINT vk : row.keys)
            ASSERT_TRUE(PressKey(vk));
        EXPECT_EQ(row.lfExpected, LLLongitude(*p));
        std::vector<int> kinds;
        for (const LLHost::Note& n : host.notes) {
            kinds.push_back(n.nKind);
            EXPECT_EQ(static_cast<CExtLLBaseControlProperties*>(p), n.pSender);
            EXPECT_EQ(0x4C4C, n.lRecord);
            EXPECT_EQ(0x4C4C, n.lParam);
            EXPECT_EQ(LLAngle(5, 0, 0), n.lfLatBefore);
            EXPECT_EQ(LLAngle(5, 0, 0), n.lfLatAfter);
        }
        EXPECT_EQ(row.kinds, kinds);
        if (!host.notes.empty()) {
            EXPECT_EQ(row.lfStart, host.notes[0].lfLonBefore);
            EXPECT_NE(host.notes[0].lfLonBefore, host.notes[0].lfLonAfter);
        }
    }
    // The record of "Up": before 10 degrees, after 11, the same in both records.
    LLHost host;
    CExtLLEditWnd* p = LLCreate(host);
    ASSERT_NE(nullptr, p);
    p->SetLongitude(10 * kLLDegree, false);
    ASSERT_TRUE(LLFocus(host, *p, CExtLLEditWnd::ll_longitude_degrees));
    host.notes.clear();
    ASSERT_TRUE(PressKey(VK_UP));
    ASSERT_EQ(2u, host.notes.size());
    for (const LLHost::Note& n : host.notes) {
        EXPECT_EQ(10 * kLLDegree, n.lfLonBefore);
        EXPECT_EQ(11 * kLLDegree, n.lfLonAfter);
    }
}

// Another position control's change record (the map sends one) moves the editor to the
// record's new position, when the sender is a control with a window of its own; the editor
// answers 0 to both kinds. A record from a sender without a window changes nothing.
TEST(LLEditor, FollowsTheChangeRecordOfAnotherControl)
{
    EnsureApp();
    LLHost host;
    CExtLLEditWnd* p = LLCreate(host);
    ASSERT_NE(nullptr, p);
    CExtLLEditWnd* pOther = LLCreate(host);
    ASSERT_NE(nullptr, pOther);
    CExtLLEditWnd windowless;
    struct Row
    {
        const char* szCase;
        CExtLLBaseControlProperties* pSender;
        BYTE nKind;
        double lfLon, lfLat; // expected afterwards
    };
    const double lfLon = LLAngle(13, 24, 0), lfLat = -LLAngle(52, 31, 0);
    const Row rows[] = {
        {"a sender without a window", &windowless, 1, 0, 0},
        {"an announcement", pOther, 0, lfLon, lfLat},
        {"a report", pOther, 1, lfLon, lfLat},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        p->SetLongitude(0, false);
        p->SetLatitude(0, false);
        CExtLLBaseControlProperties::CHANGING_NOTIFICATION record = {};
        record.m_nKind = row.nKind;
        record.m_pSender = row.pSender;
        record.m_lfLongitudeBefore = 0;
        record.m_lfLongitudeAfter = lfLon;
        record.m_lfLatitudeBefore = 0;
        record.m_lfLatitudeAfter = lfLat;
        EXPECT_EQ(0, p->SendMessage(CExtLLBaseControlProperties::g_nMsgChangingNotification,
                                    reinterpret_cast<WPARAM>(&record), 0));
        EXPECT_EQ(row.lfLon, LLLongitude(*p));
        EXPECT_EQ(row.lfLat, LLLatitude(*p));
    }
    EXPECT_EQ("E:013:24:00.000   S:52:31:00.000", LLShownText(*p));
}
