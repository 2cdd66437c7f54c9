// Themed push buttons, check boxes and radio buttons in a real dialog: the system input a
// user makes (mouse, Space, Enter, arrows), the notifications the dialog receives, the states
// the buttons keep and the pictures they paint.
#include <gtest/gtest.h>

#include <CExtButton.h>
#include <CExtCheckBox.h>
#include <CExtColorButton.h>
#include <CExtHyperLinkButton.h>
#include <CExtRadioButton.h>
#include <CExtToolControlBar.h>
#include <ExtAnimation.h>
#include <ExtAnimationParameters.h>

#include "ControlsTestSupport.h"

using namespace ctltest;

namespace {

// A check box that records the state codes it is painted with.
class GlyphProbe : public CExtCheckBox
{
public:
    std::vector<int> m_codes;
    std::vector<RECT> m_glyphs;
    bool PaintGlyphExtra(CDC& dc, const RECT& rcGlyph, int nStateCode) override
    {
        m_codes.push_back(nStateCode);
        m_glyphs.push_back(rcGlyph);
        return CExtCheckBox::PaintGlyphExtra(dc, rcGlyph, nStateCode);
    }
};

class ButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_BUTTONS));
        ASSERT_TRUE(push.SubclassDlgItem(IDC_PUSH, &dlg));
        ASSERT_TRUE(ok.SubclassDlgItem(IDOK, &dlg));
        ASSERT_TRUE(end.SubclassDlgItem(IDC_END, &dlg));
        ASSERT_TRUE(auto3.SubclassDlgItem(IDC_AUTO3, &dlg));
        ASSERT_TRUE(fixed3.SubclassDlgItem(IDC_3STATE, &dlg));
        ASSERT_TRUE(autocheck.SubclassDlgItem(IDC_AUTOCHECK, &dlg));
        const UINT ids[4] = {IDC_R1, IDC_R2, IDC_R3, IDC_R4};
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(radio[i].SubclassDlgItem(ids[i], &dlg));
        }
        ASSERT_TRUE(single.SubclassDlgItem(IDC_SINGLE, &dlg));
        Pump(dlg.m_hDlg);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        dlg.m_notes.clear();
    }
    void TearDown() override
    {
        // The marker key needs an enabled window with the focus.
        ::SetFocus(push.GetSafeHwnd());
        MouseTo(Elsewhere());
        SyncInput(dlg.m_hDlg);
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    // Presses and releases a key with the focus on a window.
    void PressKey(HWND hFocus, WORD vk)
    {
        ::SetFocus(hFocus);
        SendKey(vk, false);
        SendKey(vk, true);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }
    void Click(HWND hWnd)
    {
        ClickAt(CenterOf(hWnd));
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }
    static bool HasTabStop(HWND h) { return (::GetWindowLongA(h, GWL_STYLE) & WS_TABSTOP) != 0; }

    PaintManagerScope pm{new CExtPaintManager};
    TestDialog dlg;
    CExtButton push, ok, end;
    CExtCheckBox auto3, fixed3;
    GlyphProbe autocheck;
    CExtRadioButton radio[4];
    CExtRadioButton single;
};

TEST_F(ButtonsTest, SubclassingMakesOwnerDrawAndAnswersDialogCodes)
{
    struct Row { const char* what; CWnd* pWnd; LRESULT nCode; };
    const Row rows[] = {
        {"push", &push, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {"default push", &ok, DLGC_DEFPUSHBUTTON},
        {"three-state check", &auto3, DLGC_BUTTON},
        {"auto radio", &radio[0], DLGC_BUTTON | DLGC_RADIOBUTTON},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(static_cast<LONG>(BS_OWNERDRAW), ::GetWindowLongA(r.pWnd->GetSafeHwnd(), GWL_STYLE) & BS_TYPEMASK) << r.what;
        EXPECT_EQ(r.nCode, r.pWnd->SendMessage(WM_GETDLGCODE)) << r.what;
    }
    EXPECT_EQ(0x2020, push.SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(0x2000, auto3.SendMessage(WM_GETDLGCODE));
    EXPECT_EQ(0x2040, radio[0].SendMessage(WM_GETDLGCODE));
    EXPECT_TRUE(ok.GetDefault(true));
    EXPECT_FALSE(push.GetDefault(true));

    // BM_SETSTYLE makes a default button for the dialog manager, not for the eye: the
    // caption stays in the normal weight.
    ::SetFocus(end.GetSafeHwnd());
    Pump(dlg.m_hDlg);
    const Picture before = Picture::Of(push.GetSafeHwnd());
    EXPECT_EQ(0, push.SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE));
    EXPECT_EQ(0x0010, push.SendMessage(WM_GETDLGCODE));
    EXPECT_TRUE(push.GetDefault(false));
    EXPECT_FALSE(push.GetDefault(true));
    EXPECT_EQ(static_cast<LONG>(BS_OWNERDRAW), push.GetStyle() & BS_TYPEMASK);
    EXPECT_TRUE(before == Picture::Of(push.GetSafeHwnd()));
    // The button subclassed as the default one draws its caption bold: with the same text it
    // looks different.
    ok.SetWindowText("&Push");
    EXPECT_TRUE(before != Picture::Of(ok.GetSafeHwnd()));
}

TEST_F(ButtonsTest, CheckBoxesCycleOrKeepTheirStateAndNotifyOncePerClick)
{
    std::vector<int> states;
    for (int i = 0; i < 3; ++i) {
        Click(auto3.GetSafeHwnd());
        states.push_back(auto3.GetCheck());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 0}), states);
    EXPECT_EQ((std::vector<UINT>{IDC_AUTO3, IDC_AUTO3, IDC_AUTO3}), dlg.IdsWith(BN_CLICKED));

    // BS_3STATE: the parent decides, the box keeps its state but still notifies.
    dlg.m_notes.clear();
    Click(fixed3.GetSafeHwnd());
    Click(fixed3.GetSafeHwnd());
    EXPECT_EQ(0, fixed3.GetCheck());
    EXPECT_EQ((std::vector<UINT>{IDC_3STATE, IDC_3STATE}), dlg.IdsWith(BN_CLICKED));
    // The state it is given is what it answers; the system control is not asked.
    fixed3.SetCheck(2);
    EXPECT_EQ(2, fixed3.GetCheck());
}

TEST_F(ButtonsTest, PressDragOutAndBackDecidesTheClick)
{
    const BYTE HOT = CExtButton::STATE_HOT, PRESSED = CExtButton::STATE_PRESSED,
               TRACKING = CExtButton::STATE_TRACKING;
    const BYTE mask = HOT | PRESSED | TRACKING;
    const POINT ptIn = CenterOf(push.GetSafeHwnd());

    // Pressed inside, dragged out, released outside: nothing.
    MouseTo(ptIn);
    MouseButton(false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(HOT | PRESSED | TRACKING, push.GetStateFlags() & mask);
    EXPECT_EQ(push.GetSafeHwnd(), ::GetCapture());
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(TRACKING, push.GetStateFlags() & mask);
    MouseButton(true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(0, push.GetStateFlags() & mask);
    EXPECT_TRUE(dlg.IdsWith(BN_CLICKED).empty());
    EXPECT_EQ(nullptr, ::GetCapture());

    // Dragged back in before the release: one click.
    MouseTo(ptIn);
    MouseButton(false);
    MouseTo(Elsewhere());
    MouseTo(ptIn);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(HOT | PRESSED | TRACKING, push.GetStateFlags() & mask);
    MouseButton(true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ((std::vector<UINT>{IDC_PUSH}), dlg.IdsWith(BN_CLICKED));
}

TEST_F(ButtonsTest, SpaceHeldPressesAndIgnoresTheMouseSpaceUpClicksOnce)
{
    ::SetFocus(push.GetSafeHwnd());
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    const Picture idle = Picture::Of(push.GetSafeHwnd());
    SendKey(VK_SPACE, false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    const BYTE held = CExtButton::STATE_PRESSED | CExtButton::STATE_TRACKING
                    | CExtButton::STATE_KEYBOARD_PRESS;
    EXPECT_EQ(held, push.GetStateFlags() & (held | CExtButton::STATE_HOT));
    EXPECT_TRUE(idle != Picture::Of(push.GetSafeHwnd()));
    // The mouse changes nothing while Space is held.
    ClickAt(CenterOf(push.GetSafeHwnd()));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(held, push.GetStateFlags() & (held | CExtButton::STATE_HOT));
    EXPECT_TRUE(dlg.IdsWith(BN_CLICKED).empty());
    SendKey(VK_SPACE, true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ((std::vector<UINT>{IDC_PUSH}), dlg.IdsWith(BN_CLICKED));
    EXPECT_EQ(0, push.GetStateFlags() & held);
}

TEST_F(ButtonsTest, EnterClicksTheFocusedButtonExceptAnAutoRadioButton)
{
    radio[0].SetCheck(1);
    struct Row { const char* what; CWnd* pFocus; std::vector<std::pair<UINT, UINT>> notes; };
    const Row rows[] = {
        {"push button", &push, {{IDC_PUSH, BN_CLICKED}}},
        {"check box", &auto3, {{IDC_AUTO3, BN_CLICKED}}},
        // The dialog's default button answers the Enter of an automatic radio button.
        {"auto radio", &radio[0], {{IDOK, BN_CLICKED}}},
    };
    for (const Row& r : rows) {
        dlg.m_notes.clear();
        PressKey(r.pFocus->GetSafeHwnd(), VK_RETURN);
        EXPECT_EQ(r.notes, dlg.m_notes) << r.what;
    }
    EXPECT_EQ(1, auto3.GetCheck());
    EXPECT_EQ(1, radio[0].GetCheck());
}

TEST_F(ButtonsTest, RadioGroupKeepsOneCheckAndTheTabStopAndArrowsSkipDisabled)
{
    HWND h[4];
    for (int i = 0; i < 4; ++i)
        h[i] = radio[i].GetSafeHwnd();
    radio[0].SetCheck(1);
    Click(h[3]);
    EXPECT_EQ((std::vector<int>{0, 0, 0, 1}),
              (std::vector<int>{radio[0].GetCheck(), radio[1].GetCheck(), radio[2].GetCheck(), radio[3].GetCheck()}));
    EXPECT_EQ((std::vector<bool>{false, false, false, true}),
              (std::vector<bool>{HasTabStop(h[0]), HasTabStop(h[1]), HasTabStop(h[2]), HasTabStop(h[3])}));
    EXPECT_EQ((std::vector<UINT>{IDC_R4}), dlg.IdsWith(BN_CLICKED));
    EXPECT_EQ(h[3], ::GetFocus());

    // Arrows move check, focus and tab stop, wrap around the group and skip the disabled
    // second button.
    struct Step { WORD vk; int nTo; };
    const Step steps[] = {{VK_DOWN, 0}, {VK_RIGHT, 2}, {VK_UP, 0}, {VK_LEFT, 3}};
    for (const Step& s : steps) {
        dlg.m_notes.clear();
        PressKey(::GetFocus(), s.vk);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i == s.nTo ? 1 : 0, radio[i].GetCheck()) << "key " << s.vk << " radio " << i;
            EXPECT_EQ(i == s.nTo, HasTabStop(h[i])) << "key " << s.vk << " radio " << i;
        }
        EXPECT_EQ(h[s.nTo], ::GetFocus()) << "key " << s.vk;
        EXPECT_EQ((std::vector<std::pair<UINT, UINT>>{{static_cast<UINT>(IDC_R1 + s.nTo), BN_CLICKED}}),
                  dlg.m_notes) << "key " << s.vk;
    }

    // A group of one ignores the arrows.
    single.SetCheck(1);
    dlg.m_notes.clear();
    PressKey(single.GetSafeHwnd(), VK_DOWN);
    PressKey(single.GetSafeHwnd(), VK_LEFT);
    EXPECT_EQ(1, single.GetCheck());
    EXPECT_EQ(single.GetSafeHwnd(), ::GetFocus());
    EXPECT_TRUE(dlg.m_notes.empty());
    // Clicking the checked button keeps it checked and still notifies.
    Click(h[3]);
    Click(h[3]);
    EXPECT_EQ(1, radio[3].GetCheck());
    EXPECT_EQ((std::vector<UINT>{IDC_R4, IDC_R4}), dlg.IdsWith(BN_CLICKED));
}

TEST_F(ButtonsTest, GlyphStateCodesFollowHoverPressDragSpaceAndDisabled)
{
    HWND hBox = autocheck.GetSafeHwnd();
    auto codeNow = [&] {
        autocheck.m_codes.clear();
        Picture::Of(hBox);
        return autocheck.m_codes.empty() ? -1 : autocheck.m_codes.back();
    };
    EXPECT_EQ(0, codeNow());
    MouseTo(CenterOf(hBox));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(6, codeNow()) << "hover";
    MouseButton(false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(3, codeNow()) << "mouse held";
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(6, codeNow()) << "dragged out";
    MouseButton(true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(0, codeNow()) << "released outside";
    ::SetFocus(hBox);
    SendKey(VK_SPACE, false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(3, codeNow()) << "Space held";
    SendKey(VK_SPACE, true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(1, codeNow()) << "checked";
    autocheck.EnableWindow(FALSE);
    EXPECT_EQ(10, codeNow()) << "disabled, checked";
    autocheck.SetCheck(0);
    EXPECT_EQ(9, codeNow()) << "disabled";
    // The glyph rectangle handed over is the one the paint manager placed: inside the box,
    // at its left (the text follows it).
    ASSERT_FALSE(autocheck.m_glyphs.empty());
    const RECT rcGlyph = autocheck.m_glyphs.back();
    RECT rcClient;
    autocheck.GetClientRect(&rcClient);
    EXPECT_EQ(0, rcGlyph.left);
    EXPECT_GT(rcGlyph.right, rcGlyph.left);
    EXPECT_LE(rcGlyph.bottom, rcClient.bottom);
}

TEST_F(ButtonsTest, MultiLineTooltipTextsWrapAt250Pixels)
{
    struct Row { const char* text; int nWidth; };
    const Row rows[] = {{"Erste Zeile\r\nZweite Zeile", 250}, {"Eine Zeile", -1}};
    // Tip style 0: the button's own tooltip control (other styles use the shared tip window).
    push.SetTipStyle(0);
    for (const Row& r : rows) {
        push.SetTooltipText(r.text);
        ASSERT_NE(nullptr, push.GetToolTipCtrl().GetSafeHwnd());
        EXPECT_EQ(r.nWidth, push.GetToolTipCtrl().GetMaxTipWidth()) << r.text;
        EXPECT_EQ(1, push.GetToolTipCtrl().GetToolCount());
        CString strTip;
        push.GetToolTipCtrl().GetText(strTip, &push, 1);
        EXPECT_STREQ(r.text, strTip) << r.text;
    }
}

TEST_F(ButtonsTest, CheckableStyleOnAPlainButtonPaintsAGeneratedMarkOnly)
{
    // A check box subclassed with the push-button class shows a generated mark image; the
    // image exists only while painting.
    CExtButton plain;
    HWND hOld = autocheck.UnsubclassWindow();
    ::SendMessageA(hOld, BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
    ASSERT_TRUE(plain.SubclassWindow(hOld));
    plain.SetCheck(0);
    const Picture unchecked = Picture::Of(hOld);
    EXPECT_TRUE(plain.GetIcon().IsEmpty());
    plain.SetCheck(1);
    const Picture checked = Picture::Of(hOld);
    EXPECT_TRUE(plain.GetIcon().IsEmpty());
    plain.SetCheck(2);
    const Picture third = Picture::Of(hOld);
    EXPECT_TRUE(unchecked != checked);
    EXPECT_TRUE(checked != third);
    EXPECT_TRUE(plain.GetIcon().IsEmpty());
    plain.UnsubclassWindow();
}

// A theme that animates every change in 5 steps of 40 ms.
class AnimatedManager : public CExtPaintManager
{
public:
    CExtAnimationParameters* GetAnimationParameters(int, CObject*, CExtAnimationClient*, LPARAM) override
    {
        return &CExtAnimationParameters::g_Steps5x40;
    }
};

TEST_F(ButtonsTest, PressCrossFadesInFiveTimerSteps)
{
    PaintManagerScope animated(new AnimatedManager);
    HWND hPush = push.GetSafeHwnd();
    MouseTo(CenterOf(hPush));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    // Let the hover fade finish at once.
    for (int i = 0; i < 10 && push.GetClientTimerId(&push) != 0; ++i)
        push.OnAnimationTimer(push.GetClientTimerId(&push));
    ASSERT_EQ(0u, push.GetClientTimerId(&push));
    const Picture hot = Picture::Of(hPush);

    push.OnButtonPressed();
    const UINT nTimer = push.GetClientTimerId(&push);
    ASSERT_NE(0u, nTimer);
    EXPECT_EQ(nTimer, push.GetPeriodTimerId(40));
    const Picture first = Picture::Of(hPush);
    std::vector<int> steps;
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(0u, push.GetClientTimerId(&push)) << "tick " << i;
        EXPECT_TRUE(push.OnAnimationTimer(nTimer));
        steps.push_back(push.GetAnimationStep());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5}), steps);
    EXPECT_EQ(0u, push.GetClientTimerId(&push));
    const Picture pressed = Picture::Of(hPush);
    EXPECT_TRUE(first != hot);
    EXPECT_TRUE(first != pressed);
    EXPECT_TRUE(hot != pressed);
    push.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(0, push.GetStateFlags() & (CExtButton::STATE_PRESSED | CExtButton::STATE_TRACKING));
    // The release fades back through the window's own timer messages.
    ASSERT_NE(0u, push.GetClientTimerId(&push));
    EXPECT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return push.GetClientTimerId(&push) == 0; }));
    EXPECT_EQ(5, push.GetAnimationStep());
}

// A push button that counts the pictures of its look it takes for a cross-fade.
class CaptureCountingButton : public CExtButton
{
public:
    int m_nCaptures = 0;
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override
    {
        ++m_nCaptures;
        CExtButton::OnAnimationCapturePaint(dc, rc, bStart, nKind);
    }
};

// Disabling a button ends its hover or press (the system's cancel-mode message): a hovered
// button cross-fades back to its normal look; an idle one has nothing to end, so it takes
// no pictures of itself, whether its dialog is on the screen or not (a program disables
// many buttons while it builds its hidden windows).
TEST_F(ButtonsTest, DisablingAnIdleButtonTakesNoPicturesForACrossFade)
{
    PaintManagerScope animated(new AnimatedManager);
    struct Case { const char* what; bool bShown; bool bHovered; bool bCaptures; };
    const Case cases[] = {
        {"idle, shown", true, false, false},
        {"idle, hidden", false, false, false},
        {"hovered, shown", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND h = ::CreateWindowExA(0, "BUTTON", "Probe", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 300, 150, 80, 24,
                                   dlg.m_hDlg, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        // (below the dialog's own buttons, where the pointer finds no other control)
        CaptureCountingButton probe;
        ASSERT_TRUE(probe.SubclassWindow(h));
        // The input is waited for while the dialog is on the screen; then it may go.
        MouseTo(c.bHovered ? CenterOf(h) : Elsewhere());
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        ASSERT_EQ(c.bHovered, (probe.GetStateFlags() & CExtButton::STATE_HOT) != 0);
        for (int i = 0; i < 10 && probe.GetClientTimerId(&probe) != 0; ++i)
            probe.OnAnimationTimer(probe.GetClientTimerId(&probe));
        ::ShowWindow(dlg.m_hDlg, c.bShown ? SW_SHOW : SW_HIDE);
        Pump(dlg.m_hDlg);
        ASSERT_EQ(c.bShown, ::IsWindowVisible(h) != FALSE);
        probe.m_nCaptures = 0;
        probe.EnableWindow(FALSE);
        ASSERT_FALSE(::IsWindowEnabled(h));
        EXPECT_EQ(0, probe.GetStateFlags() & CExtButton::STATE_HOT);
        EXPECT_EQ(c.bCaptures, probe.m_nCaptures > 0) << probe.m_nCaptures;
        probe.DestroyWindow();
        ::ShowWindow(dlg.m_hDlg, SW_SHOW);
        Pump(dlg.m_hDlg);
    }
}

// A push button that counts its paints.
class PaintCountingButton : public CExtButton
{
public:
    int m_nPaints = 0;
    void PaintToDC(CDC& dc, bool bNoBackground, bool bMenuArea) override
    {
        ++m_nPaints;
        CExtButton::PaintToDC(dc, bNoBackground, bMenuArea);
    }
};

// Enabling or disabling paints the new look at once on the screen; a button in a hidden
// window paints nothing then and shows its new look once it is shown.
TEST_F(ButtonsTest, EnablingPaintsAtOnceOnlyOnTheScreen)
{
    struct Case { bool bShown; bool bPaintedAtOnce; };
    const Case cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bShown ? "shown" : "hidden");
        HWND h = ::CreateWindowExA(0, "BUTTON", "Probe", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 4, 80, 24,
                                   dlg.m_hDlg, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        PaintCountingButton probe;
        ASSERT_TRUE(probe.SubclassWindow(h));
        ::ShowWindow(dlg.m_hDlg, c.bShown ? SW_SHOW : SW_HIDE);
        Pump(dlg.m_hDlg);
        ASSERT_EQ(c.bShown, ::IsWindowVisible(h) != FALSE);
        probe.m_nPaints = 0;
        probe.EnableWindow(FALSE);
        // The state changed: the button has had its notice.
        ASSERT_FALSE(::IsWindowEnabled(h));
        EXPECT_EQ(c.bPaintedAtOnce, probe.m_nPaints > 0);
        ::ShowWindow(dlg.m_hDlg, SW_SHOW);
        EXPECT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return probe.m_nPaints > 0; }));
        probe.DestroyWindow();
    }
}

TEST_F(ButtonsTest, DialogScreenshot)
{
    radio[2].SetCheck(1);
    auto3.SetCheck(2);
    autocheck.SetCheck(1);
    ::SetFocus(push.GetSafeHwnd());
    Pump(dlg.m_hDlg);
    const Picture shot = Picture::Of(dlg.m_hDlg, WM_PRINTCLIENT, PRF_CLIENT | PRF_ERASEBKGND, true);
    ASSERT_GT(shot.Width(), 0);
    EXPECT_TRUE(shot.Save(ProgramFolder() + "toolkit_controls_buttons.bmp"));
    // A pressed and a disabled push button each look different from the idle one.
    const Picture idle = Picture::Of(end.GetSafeHwnd());
    end.EnableWindow(FALSE);
    EXPECT_TRUE(idle != Picture::Of(end.GetSafeHwnd()));
    end.EnableWindow(TRUE);
    MouseTo(CenterOf(end.GetSafeHwnd()));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    MouseButton(false);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_TRUE(idle != Picture::Of(end.GetSafeHwnd()));
    MouseButton(true);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
}

} // namespace

namespace {

// A theme that records the records it is handed.
class RecordingManager : public CExtPaintManager
{
public:
    std::vector<BYTE> m_checkFlags;
    struct Push { CString strText; bool bPushed; bool bChecked; };
    std::vector<Push> m_pushes;
    void PaintCheckBox(CDC& dc, PAINTCHECKRADIODATA& data) override
    {
        m_checkFlags.push_back(data.m_nFlags);
        CExtPaintManager::PaintCheckBox(dc, data);
    }
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        m_pushes.push_back({data.m_sText, data.IsPushed(), data.IsChecked()});
        CExtPaintManager::PaintPushButton(dc, data);
    }
};

// A theme that supplies the caption font of every control and records what it painted it
// with: the font in the push-button and check-box records.
class FontSupplyingManager : public CExtPaintManager
{
public:
    std::vector<HWND> m_asked;
    std::vector<HFONT> m_supplied, m_painted;
    bool AdjustControlFont(HFONT& hFont, CWnd* pWnd, LPARAM lParam) override
    {
        m_asked.push_back(pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr);
        LOGFONTA lf = {};
        lf.lfHeight = -20;
        lstrcpynA(lf.lfFaceName, "Courier New", LF_FACESIZE);
        hFont = ::CreateFontIndirectA(&lf);
        m_supplied.push_back(hFont);
        (void)lParam;
        return true;
    }
    void PaintCheckBox(CDC& dc, PAINTCHECKRADIODATA& data) override
    {
        m_painted.push_back(data.m_hFont);
        CExtPaintManager::PaintCheckBox(dc, data);
    }
    void PaintRadioButton(CDC& dc, PAINTCHECKRADIODATA& data) override
    {
        m_painted.push_back(data.m_hFont);
        CExtPaintManager::PaintRadioButton(dc, data);
    }
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        m_painted.push_back(data.m_hFont);
        CExtPaintManager::PaintPushButton(dc, data);
    }
};

TEST_F(ButtonsTest, EveryButtonKindPaintsWithTheFontTheThemeSupplies)
{
    auto* pPM = new FontSupplyingManager;
    PaintManagerScope supplying(pPM);
    struct Case { const char* what; CWnd* pWnd; };
    const Case cases[] = {{"push button", &push}, {"default button", &ok}, {"check box", &auto3},
                          {"radio button", &radio[0]}};
    for (const Case& c : cases) {
        pPM->m_asked.clear();
        pPM->m_supplied.clear();
        pPM->m_painted.clear();
        Picture::Of(c.pWnd->GetSafeHwnd());
        ASSERT_EQ(1u, pPM->m_asked.size()) << c.what;
        EXPECT_EQ(c.pWnd->GetSafeHwnd(), pPM->m_asked[0]) << c.what;
        ASSERT_EQ(1u, pPM->m_painted.size()) << c.what;
        EXPECT_EQ(pPM->m_supplied[0], pPM->m_painted[0]) << c.what;
        // The supplied font belonged to the button for this paint: it is deleted.
        LOGFONTA lf = {};
        EXPECT_EQ(0, ::GetObjectA(pPM->m_supplied[0], sizeof(lf), &lf)) << c.what;
    }
}

// The colour button and the link button ask the theme for their caption font as well: the
// colour button paints its push-button record with it, the link draws its text in it (the
// theme's 20-pixel face gives taller letters than the dialog's font).
TEST_F(ButtonsTest, ColourAndLinkButtonsPaintWithTheFontTheThemeSupplies)
{
    auto* pPM = new FontSupplyingManager;
    PaintManagerScope supplying(pPM);
    CExtColorButton colour;
    CExtHyperLinkButton link;
    ASSERT_TRUE(colour.Create("Farbe", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 10, 110, 40}, &dlg, 4701));
    ASSERT_TRUE(link.Create("Hgjy", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT{10, 50, 160, 90}, &dlg, 4702));
    link.SetWindowPos(nullptr, 10, 50, 150, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    struct Case { const char* what; CWnd* pWnd; bool bPushRecord; };
    const Case cases[] = {{"colour button", &colour, true}, {"link button", &link, false}};
    for (const Case& c : cases) {
        pPM->m_asked.clear();
        pPM->m_supplied.clear();
        pPM->m_painted.clear();
        const Picture pic = Picture::Of(c.pWnd->GetSafeHwnd());
        ASSERT_FALSE(pPM->m_asked.empty()) << c.what;
        EXPECT_EQ(c.pWnd->GetSafeHwnd(), pPM->m_asked[0]) << c.what;
        LOGFONTA lf = {};
        EXPECT_EQ(0, ::GetObjectA(pPM->m_supplied[0], sizeof(lf), &lf)) << c.what << ": the supplied font is deleted";
        if (c.bPushRecord) {
            ASSERT_EQ(1u, pPM->m_painted.size()) << c.what;
            EXPECT_EQ(pPM->m_supplied[0], pPM->m_painted[0]) << c.what;
        } else {
            // The link's letters: rows that hold bluish pixels (the link colour, also where
            // its edges are smoothed into the face).
            int nTop = -1, nBottom = -1;
            for (int y = 0; y < pic.Height(); ++y)
                for (int x = 0; x < pic.Width(); ++x) {
                    const COLORREF clr = pic.At(x, y);
                    if (GetBValue(clr) > GetRValue(clr) + 60 && GetBValue(clr) > GetGValue(clr) + 60) {
                        if (nTop < 0)
                            nTop = y;
                        nBottom = y;
                    }
                }
            ASSERT_GE(nTop, 0) << "the link shows no text";
            EXPECT_GE(nBottom - nTop + 1, 15) << "letters of the 20-pixel face";
        }
    }
    colour.DestroyWindow();
    link.DestroyWindow();
}

TEST_F(ButtonsTest, MnemonicClickTellsTheToolBarsWhetherAltWasHeld)
{
    // A button clicked by its key, with and without Alt, with the focus on the button itself
    // or on another one: exactly one click each time (the dialog manager's click on the key
    // and the button's own on the release must not both count), and the tool bars'
    // keyboard-activation flag says whether Alt was down. The key is released only after
    // its press was handled, as a hand would.
    auto3.SetWindowText("&Drei");
    struct Case { const char* what; CExtButton* pTarget; UINT nId; WORD vk; CExtButton* pFocus; bool bAlt; };
    const Case cases[] = {
        {"push, focus on it, Alt", &push, IDC_PUSH, 'P', &push, true},
        {"push, focus on it", &push, IDC_PUSH, 'P', &push, false},
        {"push, focus elsewhere, Alt", &push, IDC_PUSH, 'P', &end, true},
        {"push, focus elsewhere", &push, IDC_PUSH, 'P', &end, false},
        {"check box, focus on it, Alt", &auto3, IDC_AUTO3, 'D', &auto3, true},
        {"check box, focus elsewhere", &auto3, IDC_AUTO3, 'D', &end, false},
    };
    for (const Case& c : cases) {
        CExtToolControlBar::g_bKeyboardActivation = !c.bAlt;
        auto3.SetCheck(0);
        ::SetFocus(c.pFocus->GetSafeHwnd());
        ASSERT_TRUE(SyncInput(dlg.m_hDlg)) << c.what;
        dlg.m_notes.clear();
        if (c.bAlt)
            SendKey(VK_MENU, false);
        SendKey(c.vk, false);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg)) << c.what;
        SendKey(c.vk, true);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg)) << c.what;
        if (c.bAlt) {
            SendKey(VK_MENU, true);
            ASSERT_TRUE(SyncInput(dlg.m_hDlg)) << c.what;
        }
        EXPECT_EQ(std::vector<UINT>{c.nId}, dlg.IdsWith(BN_CLICKED)) << c.what;
        EXPECT_EQ(c.bAlt, CExtToolControlBar::g_bKeyboardActivation) << c.what;
        // One click moves an automatic three-state box from unchecked to checked, two to
        // the third state.
        if (c.pTarget == &auto3) {
            EXPECT_EQ(1, auto3.GetCheck()) << c.what;
        }
    }
    CExtToolControlBar::g_bKeyboardActivation = false;
}

TEST_F(ButtonsTest, StylesReachThePaintRecords)
{
    auto* pPM = new RecordingManager;
    PaintManagerScope recording(pPM);
    // Text at the left of the box: BS_LEFTTEXT or WS_EX_RIGHT.
    struct Row { const char* what; DWORD dwAdd; DWORD dwAddEx; BYTE nLeftText; };
    const Row rows[] = {{"plain", 0, 0, 0}, {"BS_LEFTTEXT", BS_LEFTTEXT, 0, 1}, {"WS_EX_RIGHT", 0, WS_EX_RIGHT, 1}};
    for (const Row& r : rows) {
        auto3.ModifyStyle(BS_LEFTTEXT, r.dwAdd);
        auto3.ModifyStyleEx(WS_EX_RIGHT, r.dwAddEx);
        pPM->m_checkFlags.clear();
        Picture::Of(auto3.GetSafeHwnd());
        ASSERT_EQ(1u, pPM->m_checkFlags.size()) << r.what;
        EXPECT_EQ(r.nLeftText, pPM->m_checkFlags[0] & 0x01) << r.what;
    }
    // A push-like check box is a push button, pressed while checked.
    fixed3.ModifyStyle(0, BS_PUSHLIKE);
    for (int nCheck : {0, 1}) {
        fixed3.SetCheck(nCheck);
        pPM->m_pushes.clear();
        Picture::Of(fixed3.GetSafeHwnd());
        ASSERT_EQ(1u, pPM->m_pushes.size());
        EXPECT_EQ(nCheck != 0, pPM->m_pushes[0].bPushed) << nCheck;
        EXPECT_EQ(nCheck != 0, pPM->m_pushes[0].bChecked) << nCheck;
        EXPECT_STREQ("Fest", pPM->m_pushes[0].strText);
    }
}

TEST_F(ButtonsTest, IconStyleButtonHidesItsCaptionOnlyWhileItHasAnIcon)
{
    CExtButton iconButton;
    ASSERT_TRUE(iconButton.Create("Bild", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON,
                                  CRect(200, 80, 260, 110), &dlg, 3000));
    CString strText;
    iconButton.GetButtonText(strText);
    EXPECT_STREQ("Bild", strText);
    iconButton.SetIcons(::CopyIcon(::LoadIconA(nullptr, MAKEINTRESOURCEA(32512))));
    ASSERT_FALSE(iconButton.GetIcon().IsEmpty());
    iconButton.GetButtonText(strText);
    EXPECT_STREQ("", strText);
    iconButton.DestroyWindow();
}

TEST_F(ButtonsTest, SplitButtonClicksFromItsMainPart)
{
    CMenu& menu = push.GetMenu();
    ASSERT_TRUE(menu.CreateMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 5001, "Eins");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), "Menü");
    push.SetSplitDropDown(true);
    RECT rcMain, rcDrop;
    push.GetPartRects(rcMain, rcDrop);
    EXPECT_GT(rcDrop.right - rcDrop.left, 0);
    EXPECT_EQ(rcMain.right, rcDrop.left);
    POINT pt = {(rcMain.left + rcMain.right) / 2, (rcMain.top + rcMain.bottom) / 2};
    push.ClientToScreen(&pt);
    ClickAt(pt);
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ((std::vector<UINT>{IDC_PUSH}), dlg.IdsWith(BN_CLICKED));
    EXPECT_EQ(2, push.HitTestPart(POINT{rcDrop.left + 1, rcDrop.top + 2}));
    EXPECT_EQ(1, push.HitTestPart(POINT{rcMain.left + 1, rcMain.top + 2}));
}

} // namespace

TEST_F(ButtonsTest, ClickMessageClicksOnceWhereverTheMouseIs)
{
    // BM_CLICK is a click a program asks for: the mouse stays away from the buttons.
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    push.SendMessage(BM_CLICK);
    auto3.SendMessage(BM_CLICK);
    EXPECT_EQ((std::vector<UINT>{IDC_PUSH, IDC_AUTO3}), dlg.IdsWith(BN_CLICKED));
    EXPECT_EQ(1, auto3.GetCheck());
    EXPECT_EQ(0, push.GetStateFlags() & (CExtButton::STATE_PRESSED | CExtButton::STATE_TRACKING));

    // A disabled button takes no click.
    dlg.m_notes.clear();
    push.EnableWindow(FALSE);
    push.SendMessage(BM_CLICK);
    EXPECT_TRUE(dlg.IdsWith(BN_CLICKED).empty());
    push.EnableWindow(TRUE);
}
