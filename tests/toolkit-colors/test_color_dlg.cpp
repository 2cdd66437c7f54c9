// The toolkit's colour dialog in its modal loop under Xvfb: the template against the item
// table, field input (typed and pasted) with its range check and the rewriting of the other
// groups, the comparison swatch, the mode and window position kept in the profile, the
// caption, and the colour button's custom colour running this dialog.
#include <CExtColorButton.h>
#include <CExtColorDlg.h>
#include <ExtColor.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "ClipboardText.h"
#include "ColorsTestSupport.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"

using colortest::Canvas;
using colortest::DialogScenario;

namespace {

const char* const kDlgRangeText = "Value must be in range 0..255";

// Field order of the dialog's arrays: red, green, blue, cyan, magenta, yellow, hue,
// saturation, luminance.
enum DlgField { kRed, kGreen, kBlue, kCyan, kMagenta, kYellow, kHue, kSat, kLum };

std::vector<std::string> DlgFieldTexts(CExtColorDlg& dlg)
{
    std::vector<std::string> out;
    for (CExtEdit& e : dlg.m_arrEdits)
        out.push_back(colortest::WindowText(e.GetSafeHwnd()));
    return out;
}

std::string DlgNum(int n) { return std::to_string(n); }

// The field texts the dialog shows for a colour: channels, inverted channels and
// min(255, trunc(v x 255 + 0.5)) of hue, saturation, lightness. The three HSL texts of the
// colours the tests use, worked out by hand: lightness (max + min) / 2, saturation
// (max - min) / (max + min) below half lightness, else (max - min) / (2 - max - min), hue from
// the largest channel, divided by 6. RGB(10, 30, 50): blue largest, (10 - 30) / 40 + 4 = 3.5,
// hue 0.5833 -> 149, saturation 40 / 60 -> 170, lightness 30 / 255 -> 30.
struct DlgHslRow { COLORREF clr; int nHue, nSat, nLum; };
const DlgHslRow kDlgHslRows[] = {
    {RGB(0, 0, 0), 0, 0, 0},
    {RGB(10, 30, 50), 149, 170, 30},
    {RGB(10, 30, 60), 153, 182, 35},   // 3.6 / 6, 50 / 70, 35
    {RGB(0, 30, 60), 149, 255, 30},    // 3.5 / 6, 60 / 60, 30
    {RGB(200, 100, 50), 14, 153, 125}, // (50 / 150) / 6, 150 / 260, 125
};

std::vector<std::string> DlgExpectedTexts(COLORREF clr)
{
    for (const DlgHslRow& r : kDlgHslRows) {
        if (r.clr == clr)
            return {DlgNum(GetRValue(clr)), DlgNum(GetGValue(clr)), DlgNum(GetBValue(clr)),
                    DlgNum(255 - GetRValue(clr)), DlgNum(255 - GetGValue(clr)), DlgNum(255 - GetBValue(clr)),
                    DlgNum(r.nHue), DlgNum(r.nSat), DlgNum(r.nLum)};
    }
    ADD_FAILURE() << "no HSL texts worked out for colour " << std::hex << clr;
    return {};
}

// Keys queued in one call through the system's input queue: (key, up) pairs.
void DlgSendKeys(std::initializer_list<std::pair<WORD, bool>> keys)
{
    std::vector<INPUT> in;
    for (const auto& k : keys) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k.first;
        i.ki.dwFlags = k.second ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    }
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// A paste: the whole text of the field selected, then replaced at once (one change
// notification) by Ctrl+V typed on the keyboard, or by Delete for an empty text; waited for
// until the field shows the text and the keys are up.
void DlgPaste(CExtEdit& edit, const char* strText)
{
    edit.SetFocus();
    ::SendMessageA(edit.GetSafeHwnd(), EM_SETSEL, 0, -1);
    if (*strText == '\0') {
        DlgSendKeys({{VK_DELETE, false}, {VK_DELETE, true}});
    } else {
        ASSERT_TRUE(telvtest::PutClipboardText(strText)) << strText;
        DlgSendKeys({{VK_CONTROL, false}, {'V', false}, {'V', true}, {VK_CONTROL, true}});
    }
    EXPECT_TRUE(telvtest::PumpUntil(
        [&] {
            char sz[64] = {};
            ::GetWindowTextA(edit.GetSafeHwnd(), sz, sizeof(sz));
            return std::strcmp(sz, strText) == 0 && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
                   (::GetAsyncKeyState(VK_DELETE) & 0x8000) == 0 && (::GetAsyncKeyState('V') & 0x8000) == 0;
        },
        8000))
        << "the field never showed \"" << strText << "\"";
}

// A real click on a button of the dialog that ends it; waited for until the dialog is hidden.
void DlgClickEnd(HWND hDlg, int nID)
{
    HWND hButton = ::GetDlgItem(hDlg, nID);
    RECT rc = {};
    ::GetWindowRect(hButton, &rc);
    ASSERT_TRUE(telvtest::MoveMouse(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    EXPECT_TRUE(telvtest::PumpUntil([&] { return !::IsWindow(hDlg) || !::IsWindowVisible(hDlg); }, 8000))
        << "the click on " << nID << " did not end the dialog";
}

// A digit typed on the keyboard at the end of the field, through the dialog's loop.
bool DlgTypeDigitAtEnd(CExtEdit& edit, char chDigit)
{
    edit.SetFocus();
    const int nLen = ::GetWindowTextLengthA(edit.GetSafeHwnd());
    ::SendMessageA(edit.GetSafeHwnd(), EM_SETSEL, nLen, nLen);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = static_cast<WORD>(chDigit);
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    return telvtest::PumpUntil([&] { return ::GetWindowTextLengthA(edit.GetSafeHwnd()) == nLen + 1; }, 8000);
}

COLORREF DlgScreenPixel(HWND hWnd, int x, int y)
{
    const RECT rc = {x, y, x + 1, y + 1};
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hWnd, rc);
    return px.empty() ? CLR_INVALID : px[0];
}

// Item of the template: class by name (atoms mapped to their names), text, position,
// style bits beyond WS_CHILD | WS_VISIBLE.
struct DlgItem
{
    UINT nID;
    const char* strClass;
    const char* strText;
    short x, y, cx, cy;
    DWORD dwStyle;
};

std::string DlgReadSzOrOrd(const WORD*& p, bool bClass)
{
    if (*p == 0xFFFF) {
        const WORD nAtom = p[1];
        p += 2;
        if (!bClass)
            return "#" + std::to_string(nAtom);
        switch (nAtom) {
        case 0x80: return "button";
        case 0x81: return "edit";
        case 0x82: return "static";
        case 0x83: return "listbox";
        case 0x84: return "scrollbar";
        case 0x85: return "combobox";
        default: return "#" + std::to_string(nAtom);
        }
    }
    std::string s;
    while (*p != 0)
        s += static_cast<char>(*p++);
    ++p;
    if (bClass)
        for (char& c : s)
            c = static_cast<char>(::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

TEST(ColorDlgTemplate, MatchesTheItemTable)
{
    colortest::EnsureApp();
    HMODULE hModule = ::GetModuleHandleA(nullptr);
    HRSRC hRsrc = ::FindResourceExA(hModule, RT_DIALOG, MAKEINTRESOURCEA(30001), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    ASSERT_NE(nullptr, hRsrc);
    const BYTE* pBase = static_cast<const BYTE*>(::LockResource(::LoadResource(hModule, hRsrc)));
    ASSERT_NE(nullptr, pBase);
    const WORD* pw = reinterpret_cast<const WORD*>(pBase);
    ASSERT_EQ(1, pw[0]);
    ASSERT_EQ(0xFFFF, pw[1]);
    const DWORD* pdw = reinterpret_cast<const DWORD*>(pBase + 4);
    const DWORD dwExStyle = pdw[1];
    const DWORD dwStyle = pdw[2];
    EXPECT_EQ(static_cast<DWORD>(WS_EX_APPWINDOW), dwExStyle);
    EXPECT_EQ(static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                 WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SETFONT),
              dwStyle);
    const WORD* p = reinterpret_cast<const WORD*>(pBase + 16);
    const WORD nItems = p[0];
    const short* ps = reinterpret_cast<const short*>(p + 1);
    EXPECT_EQ(0, ps[0]);
    EXPECT_EQ(0, ps[1]);
    EXPECT_EQ(230, ps[2]);
    EXPECT_EQ(185, ps[3]);
    p += 5;
    EXPECT_EQ(0, *p++) << "no menu";
    EXPECT_EQ(0, *p++) << "the dialog class";
    EXPECT_EQ("Select color ...", DlgReadSzOrOrd(p, false));
    EXPECT_EQ(8, p[0]);
    EXPECT_EQ(0, p[1]);
    const BYTE* pb = reinterpret_cast<const BYTE*>(p + 2);
    EXPECT_EQ(0, pb[0]);
    EXPECT_EQ(1, pb[1]);
    p += 3;
    EXPECT_EQ("MS Sans Serif", DlgReadSzOrOrd(p, false));

    const DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL | ES_RIGHT;
    const DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
    const DWORD kLabel = SS_RIGHT | WS_GROUP;
    const char* kUd = "msctls_updown32";
    const DlgItem items[] = {
        {30291, "static", "Colors:", 7, 9, 25, 9, WS_GROUP},
        {30014, "combobox", "", 34, 7, 189, 310, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        {30013, "button", "", 7, 25, 139, 130, 0},
        {30015, "static", "Red", 149, 26, 35, 10, kLabel},
        {30016, "edit", "", 188, 24, 35, 12, kEdit},
        {30032, kUd, "Spin1", 213, 28, 12, 7, kSpin},
        {30017, "static", "Green", 149, 38, 35, 10, kLabel},
        {30018, "edit", "", 188, 36, 35, 12, kEdit},
        {30033, kUd, "Spin1", 213, 40, 12, 7, kSpin},
        {30019, "static", "Blue", 149, 51, 35, 10, kLabel},
        {30020, "edit", "", 188, 49, 35, 12, kEdit},
        {30034, kUd, "Spin1", 213, 53, 12, 7, kSpin},
        {30030, "static", "Cyan", 149, 66, 35, 10, kLabel},
        {30031, "edit", "", 188, 65, 35, 12, kEdit},
        {30038, kUd, "Spin1", 213, 69, 12, 7, kSpin},
        {30039, "static", "Magenta", 149, 79, 35, 10, kLabel},
        {30040, "edit", "", 188, 77, 35, 12, kEdit},
        {30041, kUd, "Spin1", 213, 81, 12, 7, kSpin},
        {30042, "static", "Yellow", 149, 92, 35, 10, kLabel},
        {30043, "edit", "", 188, 90, 35, 12, kEdit},
        {30044, kUd, "Spin1", 213, 94, 12, 7, kSpin},
        {30021, "static", "Hue", 149, 108, 35, 10, kLabel},
        {30022, "edit", "", 188, 106, 35, 12, kEdit},
        {30035, kUd, "Spin1", 213, 109, 12, 7, kSpin},
        {30023, "static", "Saturation", 149, 121, 35, 10, kLabel},
        {30024, "edit", "", 188, 119, 35, 12, kEdit},
        {30036, kUd, "Spin1", 213, 123, 12, 7, kSpin},
        {30025, "static", "Light", 149, 134, 35, 10, kLabel},
        {30026, "edit", "", 188, 132, 35, 12, kEdit},
        {30037, kUd, "Spin1", 213, 136, 12, 7, kSpin},
        {30028, "static", "New", 149, 152, 35, 10, kLabel},
        {30027, "button", "", 188, 149, 35, 29, 0},
        {30029, "static", "Current", 149, 166, 35, 10, kLabel},
        {1, "button", "OK", 7, 162, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {2, "button", "Cancel", 62, 162, 50, 16, WS_TABSTOP},
    };
    ASSERT_EQ(35u, sizeof(items) / sizeof(items[0]));
    ASSERT_EQ(35, nItems);
    for (const DlgItem& it : items) {
        // Items start on a DWORD boundary.
        p = reinterpret_cast<const WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~static_cast<UINT_PTR>(3));
        const DWORD* pi = reinterpret_cast<const DWORD*>(p);
        const DWORD dwItemStyle = pi[2];
        const short* pos = reinterpret_cast<const short*>(pi + 3);
        const DWORD nID = *reinterpret_cast<const DWORD*>(pos + 4);
        p = reinterpret_cast<const WORD*>(pos + 6);
        const std::string strItemClass = DlgReadSzOrOrd(p, true);
        const std::string strText = DlgReadSzOrOrd(p, false);
        const WORD cbExtra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + cbExtra);
        EXPECT_EQ(it.nID, nID);
        EXPECT_EQ(it.strClass, strItemClass) << it.nID;
        EXPECT_EQ(it.strText, strText) << it.nID;
        EXPECT_EQ(it.x, pos[0]) << it.nID;
        EXPECT_EQ(it.y, pos[1]) << it.nID;
        EXPECT_EQ(it.cx, pos[2]) << it.nID;
        EXPECT_EQ(it.cy, pos[3]) << it.nID;
        EXPECT_EQ(static_cast<DWORD>(WS_CHILD | WS_VISIBLE | it.dwStyle), dwItemStyle) << it.nID;
    }
    // The icon and the texts of the dialog and of the picker's modes.
    EXPECT_NE(nullptr, ::FindResourceA(hModule, MAKEINTRESOURCEA(30001), RT_GROUP_ICON));
    struct Text { UINT nID; const char* str; };
    const Text texts[] = {
        {30002, kDlgRangeText},
        {30343, " basic colors"},
        {30344, " hue, saturation and luminance - mixer"},
        {30345, " hue, saturation and luminance - basic hue"},
        {30346, " hue, saturation and luminance - roller"},
        {30347, " red, green and blue - cube"},
        {30348, " red, green and blue - mixer"},
        {30349, " gray scale mixer"},
        {30350, " cyan, magenta and yellow - cube"},
        {30351, " cyan, magenta and yellow - mixer"},
        {30352, " red axis"},
        {30353, " green axis"},
        {30354, " blue axis"},
        {30355, " cyan axis"},
        {30356, " magenta axis"},
        {30357, " yellow axis"},
    };
    for (const Text& t : texts) {
        char sz[128] = {};
        ::LoadStringA(hModule, t.nID, sz, sizeof(sz));
        EXPECT_STREQ(t.str, sz) << t.nID;
    }
}

TEST(ColorDlg, OutOfRangeFieldsAreRejectedAndChangeNothingElse)
{
    colortest::EnsureApp();
    const COLORREF clrStart = RGB(10, 30, 50);
    CExtColorDlg dlg(clrStart, clrStart);
    struct Row { const char* strName; DlgField field; const char* strPaste; char chTyped; };
    const Row rows[] = {
        {"300 typed into green", kGreen, nullptr, '0'},
        {"a 12-digit number in green", kGreen, "429496729607", 0},
        {"256 in blue", kBlue, "256", 0},
        {"a negative cyan", kCyan, "-1", 0},
        {"a huge hue", kHue, "99999999999999999999", 0},
    };
    int nRan = 0;
    DialogScenario scenario([&](HWND hDlg) {
        for (const Row& r : rows) {
            CExtEdit& edit = dlg.m_arrEdits[r.field];
            const std::vector<std::string> before = DlgFieldTexts(dlg);
            const size_t nBoxes = scenario.Boxes().size();
            std::string strEntered;
            if (r.strPaste != nullptr) {
                DlgPaste(edit, r.strPaste);
                strEntered = r.strPaste;
            } else {
                ASSERT_TRUE(DlgTypeDigitAtEnd(edit, r.chTyped)) << r.strName;
                strEntered = before[r.field] + r.chTyped;
            }
            ASSERT_TRUE(telvtest::PumpUntil([&] { return scenario.Boxes().size() > nBoxes; }, 8000)) << r.strName;
            PumpPending();
            const DialogScenario::Box& box = scenario.Boxes().back();
            EXPECT_NE(std::string::npos, box.strTexts.find(kDlgRangeText)) << r.strName;
            EXPECT_EQ(std::string(AfxGetAppName()), box.strCaption) << r.strName;
            EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus()) << r.strName;
            std::vector<std::string> expected = before;
            expected[r.field] = strEntered;
            EXPECT_EQ(expected, DlgFieldTexts(dlg)) << r.strName;
            EXPECT_EQ(clrStart, dlg.m_clrNew) << r.strName;
            EXPECT_EQ(clrStart, dlg.m_wndPicker.m_clrCurrent) << r.strName;
            // The old text back: valid again, no box (for the red to yellow fields the same
            // colour, so the same texts; the HSL fields are coarser than the colour).
            DlgPaste(edit, before[r.field].c_str());
            PumpPending();
            EXPECT_EQ(nBoxes + 1, scenario.Boxes().size()) << r.strName;
            if (r.field < kHue) {
                EXPECT_EQ(before, DlgFieldTexts(dlg)) << r.strName;
            }
            ++nRan;
        }
        DlgClickEnd(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(scenario.Ran());
    EXPECT_EQ(5, nRan);
}

TEST(ColorDlg, TheRangeMessageReadsRightToLeftUnderARightToLeftLayout)
{
    colortest::EnsureApp();
    struct Row { const char* strName; DWORD nLayout; bool bRightToLeft; };
    const Row rows[] = {{"right-to-left layout", 1, true}, {"left-to-right layout", 0, false}};
    for (const Row& r : rows) {
        const DWORD nOld = g_ResourceManager->SetLangLayout(r.nLayout);
        CExtColorDlg dlg(RGB(10, 30, 50), RGB(10, 30, 50));
        DialogScenario scenario([&](HWND hDlg) {
            DlgPaste(dlg.m_arrEdits[kBlue], "256");
            ASSERT_TRUE(telvtest::PumpUntil([&] { return !scenario.Boxes().empty(); }, 8000)) << r.strName;
            PumpPending();
            DlgClickEnd(hDlg, IDCANCEL);
        });
        dlg.DoModal();
        g_ResourceManager->SetLangLayout(nOld);
        ASSERT_EQ(1u, scenario.Boxes().size()) << r.strName;
        const DialogScenario::Box& box = scenario.Boxes().front();
        EXPECT_NE(std::string::npos, box.strTexts.find(kDlgRangeText)) << r.strName;
        EXPECT_EQ(r.bRightToLeft, box.strRightToLeftTexts.find(kDlgRangeText) != std::string::npos)
            << r.strName << ": " << box.strRightToLeftTexts;
    }
}

TEST(ColorDlg, TheIconOfTheDialogIsItsBigAndItsSmallIcon)
{
    // Both icons of the running dialog draw, at 32 x 32, what icon 30001 of the toolkit's
    // resources draws.
    colortest::EnsureApp();
    HRSRC hRsrc = nullptr;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_ICON, MAKEINTRESOURCEA(30001), nullptr, &hRsrc);
    ASSERT_NE(nullptr, hInst);
    HICON hExpected = static_cast<HICON>(::LoadImageA(hInst, MAKEINTRESOURCEA(30001), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(nullptr, hExpected);
    auto draw = [](HICON hIcon) {
        Canvas c(32, 32, RGB(10, 200, 10));
        ::DrawIconEx(c.DC(), 0, 0, hIcon, 32, 32, 0, nullptr, DI_NORMAL);
        return c.Pixels();
    };
    const std::vector<COLORREF> expected = draw(hExpected);
    ::DestroyIcon(hExpected);
    ASSERT_NE(Canvas(32, 32, RGB(10, 200, 10)).Pixels(), expected) << "icon 30001 draws nothing";
    // Drawn while the dialog runs: its icons go with it.
    CExtColorDlg dlg(RGB(1, 2, 3), RGB(1, 2, 3));
    HICON hBig = nullptr, hSmall = nullptr;
    std::vector<COLORREF> big, small;
    DialogScenario scenario([&](HWND hDlg) {
        hBig = reinterpret_cast<HICON>(::SendMessageA(hDlg, WM_GETICON, ICON_BIG, 0));
        hSmall = reinterpret_cast<HICON>(::SendMessageA(hDlg, WM_GETICON, ICON_SMALL, 0));
        if (hBig != nullptr)
            big = draw(hBig);
        if (hSmall != nullptr)
            small = draw(hSmall);
        DlgClickEnd(hDlg, IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_TRUE(scenario.Ran());
    ASSERT_NE(nullptr, hBig);
    ASSERT_NE(nullptr, hSmall);
    EXPECT_EQ(expected, big);
    EXPECT_EQ(expected, small);
}

TEST(ColorDlg, AValidFieldRewritesTheOtherGroupsOnly)
{
    colortest::EnsureApp();
    const COLORREF clrStart = RGB(10, 30, 60);
    CExtColorDlg dlg(clrStart, clrStart);
    DialogScenario scenario([&](HWND hDlg) {
        EXPECT_EQ(DlgExpectedTexts(clrStart), DlgFieldTexts(dlg));
        // An empty red counts as 0; the red field itself keeps its (empty) text.
        DlgPaste(dlg.m_arrEdits[kRed], "");
        PumpPending();
        std::vector<std::string> expected = DlgExpectedTexts(RGB(0, 30, 60));
        expected[kRed] = "";
        EXPECT_EQ(RGB(0, 30, 60), dlg.m_clrNew);
        EXPECT_EQ(expected, DlgFieldTexts(dlg));
        // Hue, saturation, luminance typed in turn: RGB and CMY follow, the three HSL texts
        // stay as they are. Each field n counts as min(1, (n + 0.5) / 255); the colours are
        // worked out by hand from the HLS conversion (m2 = l (1 + s) up to half lightness,
        // m1 = 2 l - m2, channels trunc(x 255)). Hue 0 counts as 0.5/255: green
        // m1 + (m2 - m1) x 6 x 0.5/255 = 23.34 / 255, where a hue of exactly 0 leaves m1 =
        // 21.48 / 255. Luminance 0 gives channels below 1: black. Saturation 0 counts as
        // 0.5/255: channels 128.75, 128.26, 128.25, grey after truncation.
        struct Step { DlgField nField; const char* strText; COLORREF clr; };
        const Step steps[] = {
            {kSat, "200", RGB(6, 29, 54)},    // hue 149.5, lum 30.5
            {kLum, "100", RGB(21, 97, 179)},
            {kHue, "100", RGB(21, 179, 79)},
            {kHue, "0", RGB(179, 23, 21)},
            {kLum, "0", RGB(0, 0, 0)},
            {kLum, "128", RGB(227, 31, 29)},
            {kSat, "0", RGB(128, 128, 128)},
            // Saturation 4 counts as 4.5/255 at luminance 30.5/255 and hue 0.5/255: red m2 =
            // 31.04 -> 31 (4/255 would give 30.98 -> 30), green 29.97, blue m1 = 29.96 -> 29.
            {kLum, "30", RGB(30, 30, 30)},
            {kSat, "4", RGB(31, 29, 29)},
        };
        std::vector<std::string> hsl = DlgFieldTexts(dlg);
        for (const Step& st : steps) {
            DlgPaste(dlg.m_arrEdits[st.nField], st.strText);
            PumpPending();
            hsl[st.nField] = st.strText;
            const COLORREF c = st.clr;
            expected = {DlgNum(GetRValue(c)), DlgNum(GetGValue(c)), DlgNum(GetBValue(c)),
                        DlgNum(255 - GetRValue(c)), DlgNum(255 - GetGValue(c)), DlgNum(255 - GetBValue(c)),
                        hsl[kHue], hsl[kSat], hsl[kLum]};
            EXPECT_EQ(st.clr, dlg.m_clrNew) << "field " << st.nField << " = " << st.strText;
            EXPECT_EQ(expected, DlgFieldTexts(dlg)) << "field " << st.nField << " = " << st.strText;
        }
        // Cyan, magenta, yellow: RGB and HSL follow.
        DlgPaste(dlg.m_arrEdits[kCyan], "55");
        DlgPaste(dlg.m_arrEdits[kMagenta], "155");
        DlgPaste(dlg.m_arrEdits[kYellow], "205");
        PumpPending();
        EXPECT_EQ(RGB(200, 100, 50), dlg.m_clrNew);
        EXPECT_EQ(DlgExpectedTexts(RGB(200, 100, 50)), DlgFieldTexts(dlg));
        EXPECT_TRUE(scenario.Boxes().empty());
        DlgClickEnd(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(RGB(200, 100, 50), dlg.m_clrNew);
}

TEST(ColorDlg, TheSwatchShowsTheCurrentColourUntilAChangeAndItsLowerHalfBringsItBack)
{
    colortest::EnsureApp();
    const COLORREF clrCurrent = RGB(10, 30, 50), clrNew = RGB(200, 100, 50);
    CExtColorDlg dlg(clrCurrent, clrNew);
    DialogScenario scenario([&](HWND hDlg) {
        HWND hSwatch = dlg.m_wndDiff.GetSafeHwnd();
        ASSERT_NE(nullptr, hSwatch);
        RECT rc;
        ::GetClientRect(hSwatch, &rc);
        const int x = rc.right / 2, yTop = rc.bottom / 4, yBottom = rc.bottom * 3 / 4;
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT rcDlg;
        ::GetClientRect(hDlg, &rcDlg);
        telvtest::WriteBmpFile(telvtest::CaptureScreenPixels(hDlg, rcDlg), rcDlg.right, rcDlg.bottom,
                               telvtest::BesideTestProgram("colors_dialog.bmp"));
        // The picker and the fields start with the new colour, the swatch shows the current
        // one in both halves.
        EXPECT_EQ(clrNew, dlg.m_wndPicker.m_clrCurrent);
        EXPECT_EQ(DlgExpectedTexts(clrNew), DlgFieldTexts(dlg));
        EXPECT_EQ(clrCurrent, DlgScreenPixel(hSwatch, x, yTop));
        EXPECT_EQ(clrCurrent, DlgScreenPixel(hSwatch, x, yBottom));
        DlgPaste(dlg.m_arrEdits[kRed], "12");
        PumpPending();
        const COLORREF clrChanged = RGB(12, 100, 50);
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_EQ(clrChanged, DlgScreenPixel(hSwatch, x, yTop));
        EXPECT_EQ(clrCurrent, DlgScreenPixel(hSwatch, x, yBottom));
        // A real click on the lower half.
        POINT pt = {x, yBottom};
        ::ClientToScreen(hSwatch, &pt);
        ASSERT_TRUE(telvtest::ClickMouse(pt));
        ASSERT_TRUE(telvtest::PumpUntil([&] { return dlg.m_clrNew == clrCurrent; }, 8000));
        EXPECT_EQ(clrCurrent, dlg.m_wndPicker.m_clrCurrent);
        EXPECT_EQ(DlgExpectedTexts(clrCurrent), DlgFieldTexts(dlg));
        DlgClickEnd(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(clrCurrent, dlg.m_clrNew);
}

namespace {

// The mode chosen as a user does: a click on the combo box drops its list, a click on the
// row picks it (the list is scrolled so that the row shows).
void DlgChooseMode(CExtColorDlg& dlg, int nMode, const char* strName)
{
    const HWND hCombo = dlg.m_wndComboModes.GetSafeHwnd();
    RECT rc;
    ::GetWindowRect(hCombo, &rc);
    ASSERT_TRUE(telvtest::ClickMouse(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2})) << strName;
    ASSERT_TRUE(telvtest::PumpUntil([&] { return ::SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 8000))
        << strName << ": the list did not drop";
    COMBOBOXINFO cbi = {};
    cbi.cbSize = sizeof(cbi);
    ASSERT_TRUE(::GetComboBoxInfo(hCombo, &cbi)) << strName;
    ::SendMessageA(cbi.hwndList, LB_SETTOPINDEX, nMode, 0);
    RECT rcItem = {};
    ASSERT_NE(LB_ERR, ::SendMessageA(cbi.hwndList, LB_GETITEMRECT, nMode, reinterpret_cast<LPARAM>(&rcItem)));
    POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
    ::ClientToScreen(cbi.hwndList, &pt);
    ASSERT_TRUE(telvtest::ClickMouse(pt)) << strName;
    EXPECT_TRUE(telvtest::PumpUntil([&] { return dlg.m_wndPicker.m_nMode == nMode; }, 8000))
        << strName << ": mode " << dlg.m_wndPicker.m_nMode << " for " << nMode;
    EXPECT_EQ(0, ::SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0)) << strName;
}

} // namespace

TEST(ColorDlg, TheModeIsStoredOnOkAndCancelUnlessItSharesThePositionEntry)
{
    // The mode entry is read once the dialog has ended and before its window goes, which is
    // when the window placement is written (into the same entry for the shared row, where the
    // 3 written before must still stand: the mode 6 chosen was not saved).
    CWinApp* pApp = colortest::EnsureApp();
    struct Row
    {
        const char* strName;
        const char* strPos;
        const char* strModel;
        int nStoredBefore;   // -1: nothing written
        int nStartMode;
        int nChoose;         // -1: no choice
        UINT nEnd;
        int nEntryAtEnd;     // the mode entry once the dialog has ended
    };
    const Row rows[] = {
        {"first run, OK", "Position", "ColorModel", -1, 0, 5, IDOK, 5},
        {"second run, Cancel", "Position", "ColorModel", -1, 5, 7, IDCANCEL, 7},
        {"a stored 15 is ignored", "Position", "ColorModel", 15, 0, -1, IDCANCEL, 0},
        {"a stored 14 is taken", "Position", "ColorModel", 14, 14, -1, IDOK, 14},
        {"shared entry: not loaded, not saved", "Same", "Same", 3, 0, 6, IDOK, 3},
    };
    const char* strSection = "ColorDialogTest";
    for (const Row& r : rows) {
        if (r.nStoredBefore >= 0)
            pApp->WriteProfileInt(strSection, r.strModel, r.nStoredBefore);
        CExtColorDlg dlg(RGB(1, 2, 3), RGB(1, 2, 3));
        dlg.m_strSection = strSection;
        dlg.m_strEntryDialogPosition = r.strPos;
        dlg.m_strEntryColorModelSelection = r.strModel;
        int nStartMode = -2, nStartSel = -2;
        UINT nEntryAtEnd = 0xBAD;
        bool bWindowAtEnd = false;
        DialogScenario scenario([&](HWND hDlg) {
            nStartMode = dlg.m_wndPicker.m_nMode;
            nStartSel = dlg.m_wndComboModes.GetCurSel();
            if (r.nChoose >= 0)
                DlgChooseMode(dlg, r.nChoose, r.strName);
            DlgClickEnd(hDlg, r.nEnd);
            bWindowAtEnd = ::IsWindow(hDlg) != FALSE;
            nEntryAtEnd = pApp->GetProfileInt(strSection, r.strModel, 0xBAD);
        });
        EXPECT_EQ(static_cast<INT_PTR>(r.nEnd), dlg.DoModal()) << r.strName;
        EXPECT_EQ(r.nStartMode, nStartMode) << r.strName;
        EXPECT_EQ(r.nStartMode, nStartSel) << r.strName;
        ASSERT_TRUE(bWindowAtEnd) << r.strName << ": the entry must be read before the window goes";
        EXPECT_EQ(static_cast<UINT>(r.nEntryAtEnd), nEntryAtEnd) << r.strName;
        if (std::strcmp(r.strPos, r.strModel) != 0) {
            EXPECT_EQ(static_cast<UINT>(r.nEntryAtEnd), pApp->GetProfileInt(strSection, r.strModel, 0xBAD))
                << r.strName;
        } else {
            // Once the window has gone the shared entry holds the window placement.
            const CString s = pApp->GetProfileString(strSection, r.strPos, nullptr);
            EXPECT_FALSE(s.IsEmpty()) << r.strName;
            EXPECT_NE(CString("3"), s) << r.strName;
            EXPECT_NE(CString("6"), s) << r.strName;
        }
    }
}

TEST(ColorDlg, TheWindowPositionIsRestoredFromTheProfile)
{
    colortest::EnsureApp();
    // The first run moves the dialog and makes it 40 x 30 larger; the second opens it there
    // at that size.
    RECT rcFirst = {}, rcSecond = {};
    int nGrownBy = 0;
    for (int nRun = 0; nRun < 2; ++nRun) {
        CExtColorDlg dlg(RGB(1, 2, 3), RGB(1, 2, 3));
        dlg.m_strSection = "ColorDialogPlacement";
        dlg.m_strEntryDialogPosition = "Position";
        DialogScenario scenario([&](HWND hDlg) {
            if (nRun == 0) {
                RECT rc;
                ::GetWindowRect(hDlg, &rc);
                ::SetWindowPos(hDlg, nullptr, 140, 90, rc.right - rc.left + 40, rc.bottom - rc.top + 30, SWP_NOZORDER);
                ::GetWindowRect(hDlg, &rcFirst);
                nGrownBy = rcFirst.right - rcFirst.left - (rc.right - rc.left);
            } else {
                ::GetWindowRect(hDlg, &rcSecond);
            }
            DlgClickEnd(hDlg, IDOK);
        });
        EXPECT_EQ(IDOK, dlg.DoModal());
    }
    EXPECT_EQ(140, rcFirst.left);
    EXPECT_EQ(rcFirst.left, rcSecond.left);
    EXPECT_EQ(rcFirst.top, rcSecond.top);
    EXPECT_EQ(40, nGrownBy);
    EXPECT_EQ(rcFirst.right, rcSecond.right);
    EXPECT_EQ(rcFirst.bottom, rcSecond.bottom);
}

TEST(ColorDlg, ATwoLineCaptionShowsItsSecondLine)
{
    colortest::EnsureApp();
    struct Row { const char* strCaption; const char* strTitle; };
    const Row rows[] = {
        {"", "Select color ..."},
        {"One line", "One line"},
        {"Colour of the grid\nGrid colour", "Grid colour"},
        {"\nWhole", "\nWhole"},
        {"Nothing after the line feed\n", "Select color ..."},
    };
    for (const Row& r : rows) {
        CExtColorDlg dlg(RGB(1, 2, 3), RGB(1, 2, 3));
        dlg.m_strCaption = r.strCaption;
        std::string strTitle;
        DialogScenario scenario([&](HWND hDlg) {
            strTitle = colortest::WindowText(hDlg);
            DlgClickEnd(hDlg, IDCANCEL);
        });
        dlg.DoModal();
        EXPECT_EQ(std::string(r.strTitle), strTitle) << r.strCaption;
    }
}

namespace {

class DlgColorButton : public CExtColorButton
{
public:
    using CExtColorButton::RunCustomColorDialog;
};

} // namespace

TEST(ColorDlg, TheColourButtonsCustomColourRunsThisDialog)
{
    colortest::EnsureApp();
    HWND hHost = ::CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    DlgColorButton btn;
    const RECT rcButton = {5, 5, 120, 40};
    ASSERT_TRUE(btn.Create("colour", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rcButton, CWnd::FromHandle(hHost), 77));
    // The dialog opens with the button's colour as both its current and its new colour.
    // "Automatic" (-1) is no colour: handing it on would put 0xFFFFFFFF into the fields,
    // the swatches' brushes and, after OK, back into the button as if chosen; the dialog
    // starts from black instead, the colour a new button holds.
    struct Row { COLORREF clrStart; UINT nEnd; bool bResult; COLORREF clrPreset; COLORREF clrAfter; };
    const Row rows[] = {
        {RGB(10, 30, 50), IDOK, true, RGB(10, 30, 50), RGB(12, 30, 50)},
        {RGB(10, 30, 50), IDCANCEL, false, RGB(10, 30, 50), RGB(10, 30, 50)},
        {COLORREF(-1), IDOK, true, RGB(0, 0, 0), RGB(12, 0, 0)},
        {COLORREF(-1), IDCANCEL, false, RGB(0, 0, 0), COLORREF(-1)},
    };
    for (const Row& r : rows) {
        COLORREF clr = r.clrStart;
        bool bOurs = false;
        COLORREF clrInit = CLR_INVALID, clrNew = CLR_INVALID;
        std::vector<std::string> fields;
        DialogScenario scenario([&](HWND hDlg) {
            bOurs = dynamic_cast<CExtColorDlg*>(CWnd::FromHandlePermanent(hDlg)) != nullptr
                    && ::GetDlgItem(hDlg, 30013) != nullptr;
            CExtColorDlg* pDlg = dynamic_cast<CExtColorDlg*>(CWnd::FromHandlePermanent(hDlg));
            if (pDlg != nullptr) {
                clrInit = pDlg->m_clrInit;
                clrNew = pDlg->m_clrNew;
                fields = DlgFieldTexts(*pDlg);
                DlgPaste(pDlg->m_arrEdits[kRed], "12");
            }
            DlgClickEnd(hDlg, r.nEnd);
        });
        EXPECT_EQ(r.bResult, btn.RunCustomColorDialog(clr)) << std::hex << r.clrStart;
        EXPECT_TRUE(bOurs);
        EXPECT_EQ(r.clrPreset, clrInit) << std::hex << r.clrStart;
        EXPECT_EQ(r.clrPreset, clrNew) << std::hex << r.clrStart;
        EXPECT_EQ(DlgExpectedTexts(r.clrPreset), fields) << std::hex << r.clrStart;
        EXPECT_EQ(r.clrAfter, clr) << std::hex << r.clrStart;
    }
    btn.DestroyWindow();
    ::DestroyWindow(hHost);
}

TEST(ColorDlg, GrowingTheDialogStretchesTheListAndPickerAndMovesTheColumnAndButtons)
{
    // The anchors as percentages of the growth for the top-left and bottom-right corners:
    // the mode list (0,0)-(100,0), the picker (0,0)-(100,100), the right column (fields,
    // spins, labels, swatch) (100,0) and OK, Cancel (0,100), both keeping their size; the
    // label 30291 has none. The dialog grows by 100 x 60 pixels.
    colortest::EnsureApp();
    CExtColorDlg dlg(RGB(10, 20, 30), RGB(10, 20, 30));
    struct Row { UINT nID; int dl, dt, dr, db; };
    const Row rows[] = {
        {30014, 0, 0, 100, 0},  {30013, 0, 0, 100, 60}, {30015, 100, 0, 100, 0}, {30026, 100, 0, 100, 0},
        {30030, 100, 0, 100, 0}, {30044, 100, 0, 100, 0}, {30028, 100, 0, 100, 0}, {30029, 100, 0, 100, 0},
        {30027, 100, 0, 100, 0}, {IDOK, 0, 60, 0, 60},   {IDCANCEL, 0, 60, 0, 60}, {30291, 0, 0, 0, 0},
    };
    std::vector<RECT> before, after;
    auto rects = [&](HWND hDlg) {
        std::vector<RECT> out;
        for (const Row& r : rows) {
            RECT rc = {};
            HWND hItem = ::GetDlgItem(hDlg, static_cast<int>(r.nID));
            EXPECT_NE(nullptr, hItem) << r.nID;
            ::GetWindowRect(hItem, &rc);
            ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
            out.push_back(rc);
        }
        return out;
    };
    DialogScenario scenario([&](HWND hDlg) {
        before = rects(hDlg);
        RECT rc;
        ::GetWindowRect(hDlg, &rc);
        ::SetWindowPos(hDlg, nullptr, 0, 0, rc.right - rc.left + 100, rc.bottom - rc.top + 60,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        after = rects(hDlg);
        DlgClickEnd(hDlg, IDCANCEL);
    });
    dlg.DoModal();
    ASSERT_EQ(std::size(rows), before.size());
    ASSERT_EQ(std::size(rows), after.size());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(before[i].left + r.dl, after[i].left) << r.nID;
        EXPECT_EQ(before[i].top + r.dt, after[i].top) << r.nID;
        EXPECT_EQ(before[i].right + r.dr, after[i].right) << r.nID;
        EXPECT_EQ(before[i].bottom + r.db, after[i].bottom) << r.nID;
    }
}

TEST(ColorDlg, ASpinButtonClickStepsItsFieldAndTheColourFollows)
{
    colortest::EnsureApp();
    // At the ends of the range a click does nothing: red stays 0 on a click down and blue
    // 255 on a click up. The click after each shows that it arrived (clicks are taken in
    // order): a step from the unchanged value, and no range message.
    const COLORREF clrStart = RGB(0, 30, 255);
    CExtColorDlg dlg(clrStart, clrStart);
    struct Row { DlgField field; bool bUp; const char* strText; COLORREF clr; };
    const Row rows[] = {
        {kRed, false, "0", RGB(0, 30, 255)},
        {kRed, true, "1", RGB(1, 30, 255)},
        {kGreen, true, "31", RGB(1, 31, 255)},
        {kGreen, false, "30", RGB(1, 30, 255)},
        {kBlue, true, "255", RGB(1, 30, 255)},
        {kBlue, false, "254", RGB(1, 30, 254)},
    };
    DialogScenario scenario([&](HWND hDlg) {
        for (const Row& r : rows) {
            HWND hSpin = dlg.m_arrSpins[r.field].GetSafeHwnd();
            RECT rc;
            ::GetWindowRect(hSpin, &rc);
            const POINT pt = {(rc.left + rc.right) / 2, r.bUp ? rc.top + (rc.bottom - rc.top) / 4
                                                               : rc.bottom - 1 - (rc.bottom - rc.top) / 4};
            ASSERT_TRUE(telvtest::ClickMouse(pt));
            // The click has arrived once the field shows the step and the button is up again.
            ASSERT_TRUE(telvtest::PumpUntil([&] { return (::GetKeyState(VK_LBUTTON) & 0x8000) == 0
                                                       && colortest::WindowText(dlg.m_arrEdits[r.field].GetSafeHwnd()) == r.strText; },
                                            8000))
                << r.strText;
            PumpPending();
            EXPECT_EQ(r.clr, dlg.m_clrNew) << r.strText;
            EXPECT_EQ(DlgNum(255 - GetGValue(r.clr)), colortest::WindowText(dlg.m_arrEdits[kMagenta].GetSafeHwnd()))
                << r.strText;
        }
        EXPECT_TRUE(scenario.Boxes().empty());
        DlgClickEnd(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

namespace {

RECT DlgChildRect(HWND hDlg, HWND hChild)
{
    RECT rc = {};
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hDlg, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// Runs the driver on a thread of its own (it moves the mouse and presses buttons, which may
// start a modal loop on this thread) while this thread takes its messages, until the driver
// has finished and the condition holds.
bool DlgDriveWhilePumping(const std::function<void()>& driver, const std::function<bool()>& done)
{
    std::atomic<bool> bFinished{false};
    std::thread t([&] {
        driver();
        bFinished = true;
    });
    const bool bOk = telvtest::PumpUntil([&] { return bFinished.load() && done(); }, 15000);
    t.join();
    PumpPending();
    return bOk;
}

// The basic-colour chart of a w x h picker: the centre cell (white), the large white cell
// and the black cell of the grey row, at their centres.
struct DlgChartSpots { POINT ptCentre, ptWhite, ptBlack; };

DlgChartSpots DlgChartSpotsFor(int w, int h)
{
    const int s = std::min(w / 16, (h - 10) / 16) + 2;
    const int y0 = h - s - 5;
    const int x0 = (w - s / 2 - 15 * s / 2 - 3 * s) / 2;
    const int xBlack = x0 + 2 * s + 15 * (s / 2) + (3 * s) / 2 - 1;
    return {{w / 2, (h - 2 * s - 10) / 2}, {x0, y0}, {xBlack, y0}};
}

} // namespace

TEST(ColorDlg, TheSizeGripperSitsInTheCornerAndADragOnItSizesTheDialog)
{
    // The gripper is the 16 x 16 corner of the client area (the base look's menu icon size),
    // a triangle below its diagonal; a drag from it by (60, 40) grows the dialog by as much,
    // and the gripper follows the corner.
    colortest::EnsureApp();
    CExtColorDlg dlg(RGB(10, 30, 50), RGB(10, 30, 50));
    DialogScenario scenario([&](HWND hDlg) {
        HWND hGrip = ::GetDlgItem(hDlg, 0x7FFE);
        ASSERT_NE(nullptr, hGrip);
        char szClass[64] = {};
        ::GetClassNameA(hGrip, szClass, sizeof(szClass));
        EXPECT_STREQ("ZidiZAZ-SizeGripper", szClass);
        EXPECT_TRUE(::IsWindowVisible(hGrip));
        auto expectInCorner = [&](const char* strWhen) {
            RECT rcClient;
            ::GetClientRect(hDlg, &rcClient);
            const RECT rc = DlgChildRect(hDlg, hGrip);
            EXPECT_EQ(rcClient.right - 16, rc.left) << strWhen;
            EXPECT_EQ(rcClient.bottom - 16, rc.top) << strWhen;
            EXPECT_EQ(rcClient.right, rc.right) << strWhen;
            EXPECT_EQ(rcClient.bottom, rc.bottom) << strWhen;
        };
        expectInCorner("at the start");
        // The gripper is a triangle below the diagonal that draws its marks on its
        // background: above the diagonal the corner shows what it shows with the gripper
        // hidden; below it the gripper draws over the dialog's background.
        RECT rcClient;
        ::GetClientRect(hDlg, &rcClient);
        const RECT rcCorner = {rcClient.right - 16, rcClient.bottom - 16, rcClient.right, rcClient.bottom};
        auto cornerPixels = [&] {
            ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            return telvtest::CaptureScreenPixels(hDlg, rcCorner);
        };
        const std::vector<COLORREF> corner = cornerPixels();
        ::ShowWindow(hGrip, SW_HIDE);
        const std::vector<COLORREF> beneath = cornerPixels();
        ::ShowWindow(hGrip, SW_SHOW);
        ASSERT_EQ(256u, corner.size());
        ASSERT_EQ(256u, beneath.size());
        telvtest::WriteBmpFile(corner, 16, 16, telvtest::BesideTestProgram("colors_dialog_gripper.bmp"));
        telvtest::WriteBmpFile(beneath, 16, 16, telvtest::BesideTestProgram("colors_dialog_gripper_hidden.bmp"));
        int nDrawn = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const size_t i = static_cast<size_t>(y) * 16 + x;
                if (x + y < 14) {
                    EXPECT_EQ(beneath[i], corner[i]) << "above the diagonal at " << x << "," << y;
                } else if (x + y > 16 && corner[i] != beneath[i]) {
                    ++nDrawn;
                }
            }
        EXPECT_GT(nDrawn, 8) << "the gripper draws nothing";
        POINT ptStart = {rcClient.right - 4, rcClient.bottom - 4};
        ::ClientToScreen(hDlg, &ptStart);
        EXPECT_EQ(HTBOTTOMRIGHT, ::SendMessageA(hGrip, WM_NCHITTEST, 0, MAKELPARAM(ptStart.x, ptStart.y)));

        RECT rcBefore;
        ::GetWindowRect(hDlg, &rcBefore);
        const DWORD dwThread = ::GetCurrentThreadId();
        std::atomic<bool> bSizing{false};
        const bool bDone = DlgDriveWhilePumping(
            [&] {
                if (!telvtest::MoveMouse(ptStart))
                    return;
                INPUT in = {};
                in.type = INPUT_MOUSE;
                in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                ::SendInput(1, &in, sizeof(INPUT));
                // The press has started the sizing once the dialog's thread holds the capture.
                const DWORD dwStart = ::GetTickCount();
                GUITHREADINFO gti = {};
                gti.cbSize = sizeof(gti);
                while (::GetTickCount() - dwStart < 8000) {
                    if (::GetGUIThreadInfo(dwThread, &gti) && gti.hwndCapture != nullptr) {
                        bSizing = true;
                        break;
                    }
                    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                }
                if (bSizing) {
                    telvtest::MoveMouse(POINT{ptStart.x + 30, ptStart.y + 20});
                    telvtest::MoveMouse(POINT{ptStart.x + 60, ptStart.y + 40});
                    // The button goes up once the sizing loop has followed the pointer to its
                    // end: released earlier, a loaded machine's loop can end at the first move.
                    const DWORD dwMoved = ::GetTickCount();
                    RECT rcNow = {};
                    while (::GetTickCount() - dwMoved < 8000) {
                        ::GetWindowRect(hDlg, &rcNow);
                        if (rcNow.right == rcBefore.right + 60 && rcNow.bottom == rcBefore.bottom + 40)
                            break;
                        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                    }
                }
                in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
                ::SendInput(1, &in, sizeof(INPUT));
            },
            [&] {
                RECT rc;
                ::GetWindowRect(hDlg, &rc);
                return !bSizing.load() || (rc.right == rcBefore.right + 60 && rc.bottom == rcBefore.bottom + 40
                                    && (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0);
            });
        ASSERT_TRUE(bSizing.load()) << "the press on the gripper started no sizing";
        EXPECT_TRUE(bDone);
        RECT rcAfter;
        ::GetWindowRect(hDlg, &rcAfter);
        EXPECT_EQ(rcBefore.left, rcAfter.left);
        EXPECT_EQ(rcBefore.top, rcAfter.top);
        EXPECT_EQ(rcBefore.right + 60, rcAfter.right);
        EXPECT_EQ(rcBefore.bottom + 40, rcAfter.bottom);
        expectInCorner("after the drag");
        DlgClickEnd(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(scenario.Ran());
}

namespace {

// A look whose backgrounds are inherited and painted in a colour that tells the width of the
// window they are painted for: a background left from another size shows.
class DlgWidthLook : public CExtPaintManager
{
public:
    static COLORREF ColorFor(int nWidth) { return RGB(nWidth & 0xFF, (nWidth >> 8) & 0xFF, 77); }
    bool ShouldInheritBackground(CObject*, LPARAM) override { return true; }
    bool PaintDockBarBackground(bool, CDC& dc, CWnd* pWnd, LPARAM) override
    {
        RECT rc;
        ::GetClientRect(pWnd->GetSafeHwnd(), &rc);
        HBRUSH hBrush = ::CreateSolidBrush(ColorFor(rc.right));
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
        return true;
    }
};

} // namespace

TEST(ColorDlg, AResizePaintsTheDialogAndItsPickerAtOnce)
{
    // Grown by 160 x 120 the dialog and the picker are painted again before the resize
    // returns, no message taken in between: the dialog's background, old area and new strips
    // alike, is the one painted for its new width, and the picker's chart is laid out for its
    // new client size (the centre cell and the large white cell white, the black cell of the
    // grey row black, each at the place its layout gives for that size).
    colortest::EnsureApp();
    PaintManagerScope keep;
    g_PaintManagerHolder.InstallPaintManager(new DlgWidthLook);
    CExtColorDlg dlg(RGB(10, 30, 50), RGB(10, 30, 50));
    DialogScenario scenario([&](HWND hDlg) {
        HWND hPicker = dlg.m_wndPicker.GetSafeHwnd();
        ASSERT_NE(nullptr, hPicker);
        ASSERT_EQ(0, dlg.m_wndPicker.m_nMode);
        ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        RECT rcClientBefore;
        ::GetClientRect(hDlg, &rcClientBefore);
        EXPECT_EQ(DlgWidthLook::ColorFor(rcClientBefore.right), DlgScreenPixel(hDlg, 2, 2)) << "before";
        RECT rcPicker;
        ::GetClientRect(hPicker, &rcPicker);
        struct Spot { const char* strName; POINT pt; COLORREF clr; };
        auto spotsOf = [](const RECT& rc) {
            const DlgChartSpots s = DlgChartSpotsFor(rc.right, rc.bottom);
            return std::vector<Spot>{{"centre cell", s.ptCentre, RGB(255, 255, 255)},
                                     {"large white cell", s.ptWhite, RGB(255, 255, 255)},
                                     {"black cell", s.ptBlack, RGB(0, 0, 0)}};
        };
        const std::vector<COLORREF> pxBefore = telvtest::CaptureScreenPixels(hPicker, rcPicker);
        ASSERT_EQ(static_cast<size_t>(rcPicker.right) * rcPicker.bottom, pxBefore.size());
        for (const Spot& sp : spotsOf(rcPicker))
            EXPECT_EQ(sp.clr, pxBefore[static_cast<size_t>(sp.pt.y) * rcPicker.right + sp.pt.x]) << "before, " << sp.strName;
        RECT rcWnd;
        ::GetWindowRect(hDlg, &rcWnd);
        ::SetWindowPos(hDlg, nullptr, 0, 0, rcWnd.right - rcWnd.left + 160, rcWnd.bottom - rcWnd.top + 120,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Nothing taken in from here on until the pixels are read.
        RECT rcClient;
        ::GetClientRect(hDlg, &rcClient);
        RECT rcNew;
        ::GetClientRect(hPicker, &rcNew);
        ASSERT_EQ(rcPicker.right + 160, rcNew.right);
        ASSERT_EQ(rcPicker.bottom + 120, rcNew.bottom);
        const std::vector<COLORREF> pxPicker = telvtest::CaptureScreenPixels(hPicker, rcNew);
        const std::vector<COLORREF> pxDlg = telvtest::CaptureScreenPixels(hDlg, rcClient);
        ASSERT_EQ(static_cast<size_t>(rcClient.right) * rcClient.bottom, pxDlg.size());
        telvtest::WriteBmpFile(pxDlg, rcClient.right, rcClient.bottom,
                               telvtest::BesideTestProgram("colors_dialog_grown.bmp"));
        for (const Spot& sp : spotsOf(rcNew))
            EXPECT_EQ(sp.clr, pxPicker[static_cast<size_t>(sp.pt.y) * rcNew.right + sp.pt.x]) << "after, " << sp.strName;
        // The black cell of the new layout lies where the old picture had no black.
        const POINT ptBlack = spotsOf(rcNew)[2].pt;
        if (ptBlack.x < rcPicker.right && ptBlack.y < rcPicker.bottom) {
            EXPECT_NE(RGB(0, 0, 0), pxBefore[static_cast<size_t>(ptBlack.y) * rcPicker.right + ptBlack.x]);
        }
        // The old top-left corner, a new strip right of the old client area above the mode
        // list, and one below it between Cancel and the gripper.
        const RECT rcCancel = DlgChildRect(hDlg, ::GetDlgItem(hDlg, IDCANCEL));
        const POINT spots[] = {{2, 2}, {rcClientBefore.right + 60, 2}, {rcCancel.right + 8, rcClient.bottom - 3}};
        for (const POINT& pt : spots)
            EXPECT_EQ(DlgWidthLook::ColorFor(rcClient.right), pxDlg[static_cast<size_t>(pt.y) * rcClient.right + pt.x])
                << "background at " << pt.x << "," << pt.y << ": " << std::hex
                << pxDlg[static_cast<size_t>(pt.y) * rcClient.right + pt.x];
        DlgClickEnd(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(scenario.Ran());
}

TEST(ColorDlg, KeysTypedIntoTheFieldsChangeTheColourKeyByKey)
{
    // Every key changes the field's text, and the colour follows each text: red 10 loses its
    // digits to Backspace (an empty red counts as 0), then 2, 20, 200 are typed; in green,
    // its text selected, the first digit replaces the text; the cyan, magenta and yellow
    // fields show 255 minus each channel. OK, clicked, ends the dialog with the last colour.
    colortest::EnsureApp();
    CExtColorDlg dlg(RGB(10, 30, 50), RGB(10, 30, 50));
    struct Row { WORD nKey; DlgField field; const char* strText; COLORREF clr; };
    const Row rows[] = {
        {VK_BACK, kRed, "1", RGB(1, 30, 50)},
        {VK_BACK, kRed, "", RGB(0, 30, 50)},
        {'2', kRed, "2", RGB(2, 30, 50)},
        {'0', kRed, "20", RGB(20, 30, 50)},
        {'0', kRed, "200", RGB(200, 30, 50)},
        {'7', kGreen, "7", RGB(200, 7, 50)},
        {'5', kGreen, "75", RGB(200, 75, 50)},
    };
    DialogScenario scenario([&](HWND hDlg) {
        // The caret at the end of red; green's text selected when its turn comes.
        dlg.m_arrEdits[kRed].SetFocus();
        ::SendMessageA(dlg.m_arrEdits[kRed].GetSafeHwnd(), EM_SETSEL, 2, 2);
        for (const Row& r : rows) {
            const HWND hField = dlg.m_arrEdits[r.field].GetSafeHwnd();
            if (::GetFocus() != hField) {
                ::SetFocus(hField);
                ::SendMessageA(hField, EM_SETSEL, 0, -1);
            }
            DlgSendKeys({{r.nKey, false}, {r.nKey, true}});
            // The key has arrived once its field has the focus and shows the text, and the key
            // is up again.
            ASSERT_TRUE(telvtest::PumpUntil(
                [&] {
                    return ::GetFocus() == hField && colortest::WindowText(hField) == r.strText
                           && (::GetAsyncKeyState(r.nKey) & 0x8000) == 0;
                },
                8000))
                << "key " << r.nKey << ": \"" << colortest::WindowText(hField) << "\" for \"" << r.strText
                << "\", focus on " << ::GetDlgCtrlID(::GetFocus());
            PumpPending();
            EXPECT_EQ(r.clr, dlg.m_clrNew) << r.strText << ": " << std::hex << dlg.m_clrNew;
            const std::vector<std::string> texts = DlgFieldTexts(dlg);
            const std::string arrExpected[6] = {
                r.field == kRed ? r.strText : DlgNum(GetRValue(r.clr)),
                r.field == kGreen ? r.strText : DlgNum(GetGValue(r.clr)),
                DlgNum(GetBValue(r.clr)),
                DlgNum(255 - GetRValue(r.clr)),
                DlgNum(255 - GetGValue(r.clr)),
                DlgNum(255 - GetBValue(r.clr)),
            };
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(arrExpected[i], texts[static_cast<size_t>(i)]) << r.strText << ", field " << i;
        }
        EXPECT_TRUE(scenario.Boxes().empty());
        DlgClickEnd(hDlg, IDOK);
    });
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(RGB(200, 75, 50), dlg.m_clrNew);
}

namespace {

// What the dialog answered to the context-menu messages it got.
HWND g_hDlgContextTarget = nullptr;
std::vector<LRESULT> g_dlgContextAnswers;
int g_nDlgMenuLoops = 0;

// A menu loop the dialog enters is counted and ended at once, so a wrong menu cannot hold
// the test.
LRESULT CALLBACK DlgMenuLoopHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (nCode == HC_ACTION && p->message == WM_INITMENUPOPUP && p->hwnd == g_hDlgContextTarget) {
        ++g_nDlgMenuLoops;
        ::EndMenu();
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

LRESULT CALLBACK DlgContextHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    const CWPRETSTRUCT* p = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (nCode == HC_ACTION && p->message == WM_CONTEXTMENU && p->hwnd == g_hDlgContextTarget)
        g_dlgContextAnswers.push_back(p->lResult);
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

TEST(ColorDlg, LabelsAndButtonsAreTheToolkitsAndARightClickOpensNoMenu)
{
    colortest::EnsureApp();
    CExtColorDlg dlg(RGB(10, 20, 30), RGB(10, 20, 30));
    const UINT arrLabels[] = {30291, 30015, 30017, 30019, 30030, 30039, 30042, 30021, 30023, 30025, 30028, 30029};
    g_dlgContextAnswers.clear();
    DialogScenario scenario([&](HWND hDlg) {
        for (UINT nID : arrLabels) {
            HWND hItem = ::GetDlgItem(hDlg, static_cast<int>(nID));
            ASSERT_NE(nullptr, hItem) << nID;
            EXPECT_NE(nullptr, dynamic_cast<CExtLabel*>(CWnd::FromHandlePermanent(hItem))) << "label " << nID;
        }
        for (int nID : {IDOK, IDCANCEL}) {
            HWND hItem = ::GetDlgItem(hDlg, nID);
            ASSERT_NE(nullptr, hItem) << nID;
            EXPECT_NE(nullptr, dynamic_cast<CExtButton*>(CWnd::FromHandlePermanent(hItem))) << "button " << nID;
        }
        // A real right click on the "Colors:" label reaches the dialog as a context-menu
        // request, answered 0, and no menu opens.
        g_hDlgContextTarget = hDlg;
        g_nDlgMenuLoops = 0;
        HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, &DlgContextHook, nullptr, ::GetCurrentThreadId());
        HHOOK hMenuHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &DlgMenuLoopHook, nullptr, ::GetCurrentThreadId());
        ASSERT_NE(nullptr, hHook);
        ASSERT_NE(nullptr, hMenuHook);
        RECT rc;
        ::GetWindowRect(::GetDlgItem(hDlg, 30291), &rc);
        const POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
        ASSERT_EQ(2u, ::SendInput(2, in, sizeof(INPUT)));
        const bool bHeard = telvtest::PumpUntil([&] { return !g_dlgContextAnswers.empty(); }, 8000);
        PumpPending();
        ::UnhookWindowsHookEx(hHook);
        ::UnhookWindowsHookEx(hMenuHook);
        ASSERT_TRUE(bHeard);
        EXPECT_EQ(std::vector<LRESULT>{0}, g_dlgContextAnswers);
        EXPECT_EQ(0, g_nDlgMenuLoops) << "a menu opened";
        EXPECT_TRUE(::IsWindowEnabled(hDlg) != FALSE);
        DlgClickEnd(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
}
