// The themed slider: its custom-draw answers, the channel the theme paints in appearance
// mode 1, and its background brush.
#include <gtest/gtest.h>

#include <CExtSliderWnd.h>

#include <string>

#include "ControlsTestSupport.h"
#include "ranges_res.h"

using namespace ctltest;

namespace {

// Puts the themed slider on a real trackbar in a test dialog and checks its answers, its pixels,
// its focus handling and its tooltip. The fixture creates and subclasses the trackbar, and the
// tests reach it in two ways: by sending the dialog the notifications a trackbar would send, or by
// taking a Picture of the control. Switching m_nAppearance between two such steps shows what the
// theme takes over. A derived slider logs focus and enabling messages, so that the order of the
// steps behind a colour change can be compared as text.
const COLORREF GREEN_RANGESSLIDER = RGB(0, 200, 0);

class SliderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes googletest skip the test body, but TearDown still runs.
        ASSERT_TRUE(dlg.Open(IDD_RANGES));
        // For a child window the menu argument carries the control id, which CustomDraw repeats in
        // its notification header.
        HWND h = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS,
                                   10, 100, 160, 30, dlg.m_hDlg,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_RG_SLIDER)),
                                   nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        ASSERT_TRUE(slider.SubclassWindow(h));
        slider.SetRange(0, 100);
        Pump(dlg.m_hDlg);
    }
    void TearDown() override
    {
        // Destroying the dialog also destroys the trackbar, its child, while the slider object
        // still exists.
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    // Plays the trackbar's part: the notification goes to the parent dialog, as a real one would,
    // and the answer comes back as the result of SendMessage. dwItem matters only in the item
    // stages, so the CDDS_PREPAINT call passes 0.
    LRESULT CustomDraw(DWORD dwStage, DWORD_PTR dwItem, HDC hDC, const RECT& rc)
    {
        NMCUSTOMDRAW cd = {};
        cd.hdr.hwndFrom = slider.GetSafeHwnd();
        cd.hdr.idFrom = IDC_RG_SLIDER;
        cd.hdr.code = NM_CUSTOMDRAW;
        cd.dwDrawStage = dwStage;
        cd.dwItemSpec = dwItem;
        cd.hdc = hDC;
        cd.rc = rc;
        return ::SendMessageA(dlg.m_hDlg, WM_NOTIFY, IDC_RG_SLIDER, reinterpret_cast<LPARAM>(&cd));
    }
    RECT Channel()
    {
        RECT rc = {};
        slider.SendMessage(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&rc));
        return rc;
    }

    // Declared first, so it is constructed before the dialog and the slider and destroyed after
    // them.
    PaintManagerScope pm{new CExtPaintManager};
    TestDialog dlg;
    CExtSliderWnd slider;
};

TEST_F(SliderTest, CustomDrawAsksForItemsAndModeOnePaintsTheChannel)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 40;
    // A negative height makes the bitmap top-down. It is exactly as large as rc, so the corners of
    // the painted area are (0, 0) and (39, 9).
    bmi.bmiHeader.biHeight = -10;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    const RECT rc = {0, 0, 40, 10};

    // Without this answer a trackbar sends no notifications for its single parts, and the item
    // stages tested below would not occur in real painting.
    EXPECT_EQ(CDRF_NOTIFYITEMDRAW, CustomDraw(CDDS_PREPAINT, 0, hDC, rc));
    // Mode 0 leaves channel and thumb to the trackbar.
    EXPECT_EQ(CDRF_DODEFAULT, CustomDraw(CDDS_ITEMPREPAINT, TBCD_CHANNEL, hDC, rc));
    EXPECT_EQ(CDRF_DODEFAULT, CustomDraw(CDDS_ITEMPREPAINT, TBCD_THUMB, hDC, rc));
    // The same channel notification was left to the trackbar above; only this field changes before
    // it is sent again.
    slider.m_nAppearance = 1;
    EXPECT_EQ(CDRF_SKIPDEFAULT, CustomDraw(CDDS_ITEMPREPAINT, TBCD_CHANNEL, hDC, rc));
    // Two opposite corners carry the frame colour, and the middle pixel carries the face colour of
    // the filling.
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), ::GetPixel(hDC, 0, 0));
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), ::GetPixel(hDC, 39, 9));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), ::GetPixel(hDC, 20, 5));
    EXPECT_EQ(CDRF_SKIPDEFAULT, CustomDraw(CDDS_ITEMPREPAINT, TBCD_THUMB, hDC, rc));
    // The ticks stay the trackbar's in every theme.
    EXPECT_EQ(CDRF_DODEFAULT, CustomDraw(CDDS_ITEMPREPAINT, TBCD_TICS, hDC, rc));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
}

TEST_F(SliderTest, PrintedChannelIsTheThemesInModeOne)
{
    // At position 0 the thumb stands at the left end, clear of the right-hand channel corners that
    // are read below.
    slider.SetPos(0);
    const RECT ch = Channel();
    ASSERT_GT(ch.right - ch.left, 20);
    // The trackbar's own sunken channel has a light lower-right edge; the theme's channel is
    // framed in one colour.
    const Picture own = Picture::Of(slider.GetSafeHwnd());
    // This picture must be taken before the mode changes. The right and bottom of a RECT are
    // exclusive, hence the - 1 for the last pixel.
    EXPECT_NE(::GetSysColor(COLOR_3DSHADOW), own.At(ch.right - 1, ch.bottom - 1));
    slider.m_nAppearance = 1;
    const Picture themed = Picture::Of(slider.GetSafeHwnd());
    themed.Save(ProgramFolder() + "slider_themed.bmp");
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), themed.At(ch.right - 1, ch.bottom - 1));
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), themed.At(ch.right - 1, ch.top));
}

TEST_F(SliderTest, BackgroundBrushIsSolidInTheSetColourAndADisabledSliderStaysDisabled)
{
    // Disabled before the colour is set, because setting a colour enables a disabled slider for a
    // moment and has to disable it again.
    slider.EnableWindow(FALSE);
    // SetBkColor returns the previous colour; COLORREF(-1) means that none is set. The last line
    // of the test gets the green back the same way while removing it.
    EXPECT_EQ(COLORREF(-1), slider.SetBkColor(GREEN_RANGESSLIDER));
    EXPECT_FALSE(slider.IsWindowEnabled());
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBRUSH hBrush = reinterpret_cast<HBRUSH>(
        dlg.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                        reinterpret_cast<LPARAM>(slider.GetSafeHwnd())));
    ::DeleteDC(hDC);
    // The brush is only inspected, not deleted: the system leaves a WM_CTLCOLOR brush to whoever
    // returned it.
    ASSERT_NE(nullptr, hBrush);
    LOGBRUSH lb = {};
    ASSERT_EQ(static_cast<int>(sizeof(lb)), ::GetObjectA(hBrush, sizeof(lb), &lb));
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
    EXPECT_EQ(GREEN_RANGESSLIDER, lb.lbColor);
    EXPECT_EQ(GREEN_RANGESSLIDER, slider.SetBkColor(COLORREF(-1)));
}

} // namespace

namespace {

// A slider that notes the focus and enabling messages it receives.
class NotingSlider : public CExtSliderWnd
{
public:
    std::string m_strSeen;

protected:
    // Notes the message before the base class handles it, so messages sent during that handling
    // come later in the text. Every message is passed on, noted or not.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const char* strName = message == WM_SETFOCUS ? "set-focus"
                            : message == WM_KILLFOCUS ? "kill-focus"
                            : message == WM_ENABLE ? (wParam != 0 ? "enable" : "disable")
                                                   : nullptr;
        if (strName != nullptr)
            m_strSeen += (m_strSeen.empty() ? "" : " ") + std::string(strName);
        return CExtSliderWnd::WindowProc(message, wParam, lParam);
    }
};

// A tool is found by its owner window and id together, here id 1. The zeroed buffer reads as an
// empty string if the control writes nothing.
std::string TipText(CToolTipCtrl& tip, HWND hOwner)
{
    char buf[128] = {};
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    ti.hwnd = hOwner;
    ti.uId = 1;
    ti.lpszText = buf;
    tip.SendMessage(TTM_GETTEXTA, sizeof(buf), reinterpret_cast<LPARAM>(&ti));
    return buf;
}

} // namespace

TEST_F(SliderTest, ANewColourRedrawsThroughAFocusRoundTrip)
{
    HWND h = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_NOTICKS,
                               10, 140, 160, 30, dlg.m_hDlg, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, h);
    NotingSlider noting;
    ASSERT_TRUE(noting.SubclassWindow(h));
    HWND hEdit = ::GetDlgItem(dlg.m_hDlg, IDC_RG_EDIT);
    struct Case { const char* name; bool bSliderFocused, bDisabled; const char* seen; };
    // Focus changes are what make the trackbar take the new background. A slider without the focus
    // gets it and gives it back; one that has it loses it and gets it again. A disabled window
    // cannot take the focus, so the third row is wrapped in enable and disable.
    const Case cases[] = {
        { "the focus elsewhere", false, false, "set-focus kill-focus" },
        { "the focus on the slider", true, false, "kill-focus set-focus" },
        { "disabled, the focus elsewhere", false, true, "enable set-focus kill-focus disable" },
    };
    COLORREF clr = RGB(0, 200, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        noting.EnableWindow(c.bDisabled ? FALSE : TRUE);
        ::SetFocus(c.bSliderFocused ? h : hEdit);
        Pump(dlg.m_hDlg);
        // Cleared only now, so that the enabling and focus messages of the row's own preparation
        // do not count.
        noting.m_strSeen.clear();
        // Alternates, so each row sets a colour the slider does not have yet: from the green start
        // the rows get (200, 0, 200), green, then (200, 0, 200) again.
        clr = clr == RGB(0, 200, 0) ? RGB(200, 0, 200) : RGB(0, 200, 0);
        noting.SetBkColor(clr);
        EXPECT_EQ(noting.m_strSeen, c.seen);
        EXPECT_EQ(::GetFocus(), c.bSliderFocused ? h : hEdit) << "the focus goes back";
        EXPECT_EQ(!c.bDisabled, noting.IsWindowEnabled() != FALSE);
        // The trackbar has taken the new background.
        const Picture p = Picture::Of(h);
        EXPECT_EQ(clr, p.At(1, 1));
        EXPECT_EQ(clr, p.At(p.Width() - 2, p.Height() - 2));
    }
    // The local object lets go of the window before the window is destroyed.
    noting.UnsubclassWindow();
    ::DestroyWindow(h);
}

TEST_F(SliderTest, OwnTooltipHoldsTheTextWidensForSeveralLinesAndShowsOverTheSlider)
{
    // Tip style 0: the slider's own tooltip control (other styles use the shared tip window).
    slider.m_nTipStyle = 0;
    slider.SetTooltipText("Verstärkung", true);
    CToolTipCtrl& tip = slider.GetToolTipCtrl();
    ASSERT_NE(nullptr, tip.GetSafeHwnd());
    EXPECT_EQ(1, static_cast<int>(tip.SendMessage(TTM_GETTOOLCOUNT)));
    EXPECT_EQ("Verstärkung", TipText(tip, slider.GetSafeHwnd()));
    // -1 means that no maximum width is set, so the tip stays on one line.
    EXPECT_EQ(-1, static_cast<int>(tip.SendMessage(TTM_GETMAXTIPWIDTH)));
    slider.SetTooltipText("Zeile 1\r\nZeile 2", true);
    EXPECT_EQ(1, static_cast<int>(tip.SendMessage(TTM_GETTOOLCOUNT))) << "one tool, new text";
    EXPECT_EQ("Zeile 1\r\nZeile 2", TipText(tip, slider.GetSafeHwnd()));
    // A tooltip control breaks lines at \r\n only when it has a maximum width, so the two-line
    // text needs one.
    EXPECT_EQ(250, static_cast<int>(tip.SendMessage(TTM_GETMAXTIPWIDTH)));
    // The mouse resting over the slider brings the tip up (the slider relays its mouse
    // messages to the tooltip control).
    ::SetForegroundWindow(dlg.m_hDlg);
    // Starting from outside makes the next move a real entry into the slider, which is what starts
    // the tooltip's delay.
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    MouseTo(CenterOf(slider.GetSafeHwnd()));
    EXPECT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return tip.IsWindowVisible() != FALSE; }, 5000));
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
}
