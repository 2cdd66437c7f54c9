// Colour buttons: the swatch (transparent for colour -1), the colour popup's set-up, live
// preview, final choices and the custom-colour dialog (exactly one final notification for
// OK, none for Cancel).
#include "ButtonTestSupport.h"

#include <CExtColorButton.h>
#include <CExtPopupColorMenuWnd.h>

using namespace btntest;

namespace {

// Replaces the modal custom-colour dialog with an answer prepared by the test, so that the OK and
// Cancel paths run without a modal loop that somebody would have to end.
class TestColorButton : public CExtColorButton
{
public:
    bool m_bDialogOk = false;
    COLORREF m_clrDialog = RGB(1, 2, 3);
    // Starts at a value that is neither an RGB() colour nor the -1 of "no colour", so a preset
    // that was never recorded cannot pass for either.
    COLORREF m_clrDialogPreset = COLORREF(-2);
    int m_nDialogRuns = 0;

protected:
    // The incoming colour is noted before it may be overwritten. On the Cancel path clr stays
    // untouched, so whatever the button does with it afterwards still rests on its own colour.
    bool RunCustomColorDialog(COLORREF& clr) override
    {
        ++m_nDialogRuns;
        m_clrDialogPreset = clr;
        if (!m_bDialogOk)
            return false;
        clr = m_clrDialog;
        return true;
    }
};

// One host with one colour button whose popup is a RecordingMenu. The factory keeps the pointer in
// pMenu and this struct owns the object, so a test can read the popup's fields after
// TrackButtonMenu has returned.
struct ColorHost
{
    HostWnd host;
    TestColorButton button;
    TrackRecord record;
    RecordingMenu<CExtPopupColorMenuWnd>* pMenu = nullptr;

    ColorHost()
    {
        EXPECT_TRUE(host.CreateTop(RECT{60, 60, 360, 260}));
        EXPECT_TRUE(CreateButton(button, &host, RECT{10, 10, 110, 36}, 301, "Farbe"));
        // Only these three kinds reach m_log, so a test may compare the size of the whole log. The
        // custom-colour message is among them to let a test prove that it does not arrive here.
        host.m_recorded = {CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged,
                           CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally,
                           CExtPopupColorMenuWnd::g_nMsgNotifyCustColor};
        // The lambda holds this, so a ColorHost must stay where it was built. Each call overwrites
        // pMenu without freeing the earlier menu: a test that opens the popup twice deletes the
        // first one itself.
        host.m_factory = [this](CRuntimeClass* pClass) -> CExtPopupMenuWnd* {
            if (pClass != RUNTIME_CLASS(CExtPopupColorMenuWnd))
                return nullptr;
            pMenu = new RecordingMenu<CExtPopupColorMenuWnd>;
            pMenu->m_pRecord = &record;
            return pMenu;
        };
    }
    // The windows go first, while the button object and the menu still exist, so messages sent
    // during destruction find both alive. A pMenu still null, because no popup was opened, is fine
    // for delete.
    ~ColorHost()
    {
        host.DestroyWindow();
        delete pMenu;
    }
};

} // namespace

TEST(ColorButton, SwatchOfNoColourIsFullyTransparentAndOfAColourFilled)
{
    BaseLookScope look;
    ColorHost h;
    CExtCmdIcon icon;
    h.button.m_clrSelected = COLORREF(-1);
    h.button.BuildColorIcon(icon);
    ASSERT_FALSE(icon.IsEmpty()) << "the caption keeps its place";
    EXPECT_EQ(16, icon.GetSize().cx);
    EXPECT_EQ(16, icon.GetSize().cy);
    int nOpaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Preset to opaque: were the alpha not written by the call, the pixel would count as
            // opaque and the test would fail instead of passing by accident.
            BYTE nAlpha = 255;
            icon.m_bmpNormal.GetPixelColor(x, y, &nAlpha);
            nOpaque += nAlpha != 0 ? 1 : 0;
        }
    EXPECT_EQ(0, nOpaque);

    h.button.m_clrSelected = RGB(200, 10, 20);
    h.button.BuildColorIcon(icon);
    ASSERT_FALSE(icon.IsEmpty());
    // The centre is sampled to stay clear of any border of the swatch; for a 16 x 16 icon that is
    // pixel (8, 8).
    const SIZE size = icon.GetSize();
    EXPECT_EQ(RGB(200, 10, 20), icon.m_bmpNormal.GetPixelColor(size.cx / 2, size.cy / 2));

    // The preview wins while live preview is on, and only then.
    h.button.m_clrPreview = RGB(0, 0, 250);
    // The icon is a snapshot: a change to the button's colour fields shows only after
    // BuildColorIcon has filled it again.
    h.button.BuildColorIcon(icon);
    EXPECT_EQ(RGB(0, 0, 250), icon.m_bmpNormal.GetPixelColor(size.cx / 2, size.cy / 2));
    // m_clrPreview keeps its blue here, so the return to the selected colour comes from the switch
    // alone.
    h.button.m_bEnableLivePreview = false;
    h.button.BuildColorIcon(icon);
    EXPECT_EQ(RGB(200, 10, 20), icon.m_bmpNormal.GetPixelColor(size.cx / 2, size.cy / 2));
}

TEST(ColorButton, CustomColourOkSendsExactlyOneFinalNotificationAndCancelNone)
{
    BaseLookScope look;
    ColorHost h;
    h.button.m_clrSelected = RGB(10, 20, 30);
    const UINT nCust = CExtPopupColorMenuWnd::g_nMsgNotifyCustColor;
    const UINT nFinally = CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally;

    h.button.m_bDialogOk = false;
    // Sent straight to the button, as if from its popup. The 77 is an arbitrary marker that can be
    // recognised again if it is passed on.
    EXPECT_EQ(0, ::SendMessageA(h.button.GetSafeHwnd(), nCust, 0, 77));
    EXPECT_EQ(1, h.button.m_nDialogRuns);
    EXPECT_EQ(RGB(10, 20, 30), h.button.m_clrDialogPreset) << "opened with the current colour";
    EXPECT_TRUE(h.host.Of(nFinally).empty());
    EXPECT_EQ(RGB(10, 20, 30), h.button.m_clrSelected);

    h.button.m_bDialogOk = true;
    h.button.m_clrDialog = RGB(90, 80, 70);
    ::SendMessageA(h.button.GetSafeHwnd(), nCust, 0, 77);
    const auto finals = h.host.Of(nFinally);
    ASSERT_EQ(1u, finals.size());
    // The colour travels in wParam as a COLORREF, red in the lowest byte: RGB(90, 80, 70) is
    // 0x0046505A.
    EXPECT_EQ(static_cast<WPARAM>(RGB(90, 80, 70)), finals[0].wParam);
    EXPECT_EQ(77, finals[0].lParam) << "the custom message's lParam goes on";
    EXPECT_EQ(RGB(90, 80, 70), h.button.m_clrSelected);
    // The log was not cleared in between, so this covers both sends, the cancelled one and the
    // confirmed one.
    EXPECT_TRUE(h.host.Of(nCust).empty()) << "the button answers it itself";
}

TEST(ColorButton, PreviewAndFinalNotificationsReachTheParent)
{
    BaseLookScope look;
    ColorHost h;
    h.button.m_clrSelected = RGB(1, 1, 1);
    const HWND hButton = h.button.GetSafeHwnd();
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, RGB(0, 255, 0), 5);
    EXPECT_EQ(RGB(0, 255, 0), h.button.m_clrPreview);
    EXPECT_EQ(RGB(1, 1, 1), h.button.m_clrSelected) << "a preview changes nothing yet";
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, RGB(0, 0, 255), 5);
    EXPECT_EQ(RGB(0, 0, 255), h.button.m_clrSelected);
    // Both messages were handled by the button and still forwarded, in the order in which they
    // came.
    ASSERT_EQ(2u, h.host.m_log.size());
    EXPECT_EQ(CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, h.host.m_log[0].nMsg);
    EXPECT_EQ(static_cast<WPARAM>(RGB(0, 255, 0)), h.host.m_log[0].wParam);
    EXPECT_EQ(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, h.host.m_log[1].nMsg);
    EXPECT_EQ(5, h.host.m_log[1].lParam);
    // Without live preview the swatch does not follow.
    h.button.m_clrPreview = COLORREF(-1);
    // Switching live preview off stops only the button's own use of the colour. The parent is
    // still told, so the log grows from two entries to three.
    h.button.m_bEnableLivePreview = false;
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, RGB(9, 9, 9), 5);
    EXPECT_EQ(COLORREF(-1), h.button.m_clrPreview);
    EXPECT_EQ(3u, h.host.m_log.size());
}

TEST(ColorButton, OpensTheColourPopupSetUpForItselfAndClearsThePreview)
{
    BaseLookScope look;
    ColorHost h;
    h.button.m_clrSelected = RGB(4, 5, 6);
    h.button.m_clrDefault = RGB(7, 8, 9);
    h.button.m_lParamCookie = 1234;
    h.button.m_bEnableBtnColorCustom = false;
    h.button.m_sBtnTextColorDefault = "Automatisch";
    // A leftover preview, set on purpose: without it the -1 expected at the end could simply be a
    // value that was there before the popup opened.
    h.button.m_clrPreview = RGB(1, 2, 3);
    // The recording menu returns true at once and shows nothing, so the checks below see the popup
    // as the button had prepared it for tracking.
    ASSERT_TRUE(h.button.TrackButtonMenu(true));
    ASSERT_NE(nullptr, h.pMenu);
    EXPECT_EQ(1, h.record.nCalls);
    EXPECT_EQ(0xE4u, h.record.nFlags);
    EXPECT_EQ(h.button.GetSafeHwnd(), h.pMenu->m_hWndNotifyColorTarget)
        << "outside bars the popup notifies the button";
    EXPECT_EQ(1234, h.pMenu->m_lParamCookie);
    EXPECT_EQ(RGB(7, 8, 9), h.pMenu->m_clrDefault);
    EXPECT_EQ(RGB(4, 5, 6), h.pMenu->m_clrInitial);
    EXPECT_TRUE(h.pMenu->IsDefaultButtonShown());
    EXPECT_FALSE(h.pMenu->IsCustomButtonShown());
    EXPECT_STREQ("Automatisch", h.pMenu->m_sBtnTextDefault);
    // A fresh popup object supplies the expected text, so the test does not depend on its wording.
    EXPECT_STREQ(CExtPopupColorMenuWnd().m_sBtnTextCustom, h.pMenu->m_sBtnTextCustom)
        << "empty keeps the popup's";
    EXPECT_EQ(COLORREF(-1), h.button.m_clrPreview);
}

TEST(ColorButton, ThePreviewEndsWithTheChoiceOrTheClosedPopupWhenTheMenuDoesNotBlock)
{
    BaseLookScope look;
    ColorHost h;
    h.button.m_clrSelected = RGB(10, 10, 10);
    const HWND hButton = h.button.GetSafeHwnd();
    // Builds a new icon on each call, so the result is the colour the button would show at that
    // moment, preview or selection.
    const auto swatch = [&] {
        CExtCmdIcon icon;
        h.button.BuildColorIcon(icon);
        const SIZE size = icon.GetSize();
        return icon.m_bmpNormal.GetPixelColor(size.cx / 2, size.cy / 2);
    };
    // The recording popup returns at once: hovering and choosing come after the call.
    ASSERT_TRUE(h.button.TrackButtonMenu(false));
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, RGB(0, 200, 0), 0);
    EXPECT_EQ(RGB(0, 200, 0), swatch()) << "hovering previews";
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, RGB(200, 0, 0), 0);
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally, RGB(0, 0, 200), 0);
    // The final message must drop the preview as well as store the choice. Otherwise the preview,
    // which has precedence, would keep the swatch at RGB(200, 0, 0).
    EXPECT_EQ(COLORREF(-1), h.button.m_clrPreview);
    EXPECT_EQ(RGB(0, 0, 200), swatch()) << "the choice, not the last hovered colour";

    // Hovered, then closed without a choice: the chosen colour again.
    delete h.pMenu;
    // Cleared before the second opening, because the destructor would delete the old menu again if
    // the factory did not supply a new one.
    h.pMenu = nullptr;
    ASSERT_TRUE(h.button.TrackButtonMenu(false));
    ::SendMessageA(hButton, CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged, RGB(0, 200, 0), 0);
    ::SendMessageA(hButton, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(h.pMenu));
    // No final message followed this hover, so it is the menu-closed message that ended the
    // preview. The selection is still the blue of the first round.
    EXPECT_EQ(COLORREF(-1), h.button.m_clrPreview);
    EXPECT_EQ(RGB(0, 0, 200), swatch());
    EXPECT_EQ(RGB(0, 0, 200), h.button.m_clrSelected);
}

TEST(ColorButton, MainPartOfASplitButtonSendsTheCurrentColourAgain)
{
    BaseLookScope look;
    ColorHost h;
    h.button.SetSplitDropDown(true);
    h.button.m_clrSelected = RGB(11, 22, 33);
    h.button.m_lParamCookie = 9;
    // The second argument picks the part that was clicked: false is the main part, true the
    // drop-down arrow.
    h.button.OnClick(false, false);
    EXPECT_EQ(0, h.record.nCalls) << "the main part opens no popup";
    const auto finals = h.host.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally);
    ASSERT_EQ(1u, finals.size());
    EXPECT_EQ(static_cast<WPARAM>(RGB(11, 22, 33)), finals[0].wParam);
    EXPECT_EQ(9, finals[0].lParam);
    h.button.OnClick(false, true);
    EXPECT_EQ(1, h.record.nCalls) << "the drop-down part opens it";
    // Still the one from the first click: opening the popup does not send the colour again.
    EXPECT_EQ(1u, h.host.Of(CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally).size());
}

TEST(ColorButton, PopupKeepsTheButtonsLeftOffsetFree)
{
    BaseLookScope look;
    ColorHost c;
    // RecordingMenu reads the left area inside TrackPopupMenu, so the 18 has to be handed to the
    // popup before it is tracked, not afterwards.
    c.button.SetMenuLeftOffset(18);
    ASSERT_TRUE(c.button.TrackButtonMenu(false));
    EXPECT_EQ(1, c.record.nCalls);
    EXPECT_EQ(18, c.record.nLeftArea);
}

namespace {

// What a button hands the paint manager for its face.
struct PushRecord
{
    int nCalls = 0;
    bool bFocus = false, bFrameWhenFlat = false, bDropDown = false, bRightToLeft = false;
    bool bFlat = false, bPushed = false, bChecked = false;
    UINT nAlign = 0;
    int nDerived = -1;
};

// Notes what the button asked for and then paints through the base class. The fields are read
// before that call, so the record holds the button's request and not anything the painting might
// change in data.
class RecordingLook : public CExtPaintManager
{
public:
    // One record shared by all instances, because the tests hold no pointer to the installed
    // manager. It keeps its content between tests and has to be reset before use.
    static PushRecord& Last()
    {
        static PushRecord s_record;
        return s_record;
    }
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        PushRecord& r = Last();
        ++r.nCalls;
        r.bFocus = data.IsShowFocus();
        r.bFrameWhenFlat = data.IsFrameWhenFlat();
        r.bDropDown = data.HasDropDown();
        r.bRightToLeft = (data.m_nLastFlags & 0x02) != 0;
        r.nAlign = data.m_nTextAlignment;
        r.nDerived = data.m_nDerivedAlignment;
        r.bFlat = data.IsFlat();
        r.bPushed = data.IsPushed();
        r.bChecked = data.IsChecked();
        CExtPaintManager::PaintPushButton(dc, data);
    }
};

// m_scope is constructed before the constructor's body and destroyed after the destructor's, so it
// encloses both installations made here.
class RecordingLookScope
{
public:
    RecordingLookScope()
    {
        RecordingLook::Last() = PushRecord();
        g_PaintManagerHolder.InstallPaintManager(new RecordingLook);
    }
    ~RecordingLookScope() { g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager); }

private:
    PaintManagerScope m_scope;
};

// Paints the face into a memory bitmap by a direct call, without waiting for a WM_PAINT. The
// shared record is reset first and returned by value, so nCalls counts this painting alone and a
// later one does not alter the result. The 200 x 60 bitmap has room for the tests' 100 x 26
// buttons.
PushRecord PaintOnce(CExtButton& button, bool bMenuArea)
{
    RecordingLook::Last() = PushRecord();
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible with
    // it would be monochrome too.
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 200, 60);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    button.PaintButton(*CDC::FromHandle(hDC), false, bMenuArea);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
    return RecordingLook::Last();
}

} // namespace

TEST(ColorButton, FaceRecordDiffersFromAPlainButtonsWhereTheColourButtonWantsIt)
{
    RecordingLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 360, 260}));
    TestColorButton colour;
    CExtButton plain;
    // Right-aligned captions on right-to-left windows.
    ASSERT_TRUE(CreateButton(colour, &host, RECT{10, 10, 110, 36}, 301, "Farbe", BS_PUSHBUTTON | BS_RIGHT));
    ASSERT_TRUE(CreateButton(plain, &host, RECT{10, 50, 110, 76}, 302, "Knopf", BS_PUSHBUTTON | BS_RIGHT));
    colour.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    plain.ModifyStyleEx(0, WS_EX_LAYOUTRTL);

    const PushRecord p = PaintOnce(plain, false);
    const PushRecord c = PaintOnce(colour, false);
    // Without a painting the record would keep its defaults, and the checks for false below would
    // pass for nothing.
    ASSERT_EQ(1, p.nCalls);
    ASSERT_EQ(1, c.nCalls);
    // The caption alignment right | centred vertically (0x0A) in both; the derived
    // alignment 6 for the plain button, the colour button keeps that of alignment 0.
    EXPECT_EQ(0x0Au, p.nAlign);
    EXPECT_EQ(0x0Au, c.nAlign);
    EXPECT_EQ(6, p.nDerived);
    EXPECT_EQ(0, c.nDerived);
    // A drop-down arrow always, even without a menu.
    EXPECT_FALSE(p.bDropDown);
    EXPECT_TRUE(c.bDropDown);
    // Right to left in the window, but only the menu's picture of the colour button shows it.
    EXPECT_TRUE(p.bRightToLeft);
    EXPECT_FALSE(c.bRightToLeft);
    EXPECT_TRUE(PaintOnce(colour, true).bRightToLeft);
    // The frame when flat, with no popup open, as the plain button.
    EXPECT_TRUE(p.bFrameWhenFlat);
    EXPECT_TRUE(c.bFrameWhenFlat);

    // The focus: shown on the colour button only while it has a caption.
    colour.SetFocus();
    // Makes sure that the focus is really there, so that the later false can only come from the
    // missing caption.
    ASSERT_EQ(colour.GetSafeHwnd(), ::GetFocus());
    EXPECT_TRUE(PaintOnce(colour, false).bFocus);
    colour.SetWindowText("");
    EXPECT_FALSE(PaintOnce(colour, false).bFocus);
    plain.SetWindowText("");
    plain.SetFocus();
    ASSERT_EQ(plain.GetSafeHwnd(), ::GetFocus());
    EXPECT_TRUE(PaintOnce(plain, false).bFocus) << "a plain button shows it without a caption";
    // Destroys the child windows while their C++ objects still exist; the buttons are declared
    // after the host and would otherwise be destructed before it.
    host.DestroyWindow();
}

TEST(ColorButton, CheckBoxTypeKeepsTheSwatchFaceAndOnlyReportsTheCheck)
{
    RecordingLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 360, 260}));
    TestColorButton colour;
    CExtButton plain;
    ASSERT_TRUE(CreateButton(colour, &host, RECT{10, 10, 110, 36}, 301, "Farbe", BS_AUTOCHECKBOX));
    ASSERT_TRUE(CreateButton(plain, &host, RECT{10, 50, 110, 76}, 302, "Knopf", BS_AUTOCHECKBOX));
    colour.SendMessage(BM_SETCHECK, 1);
    plain.SendMessage(BM_SETCHECK, 1);

    // A plain check-box button with an icon: flat, pressed while checked, no focus.
    plain.GetIcon().CreateEmptyIcon(g_PaintManagerHolder.GetCurrentPaintManager(), COLORREF(-1), 16, 16);
    plain.SetFocus();
    ASSERT_EQ(plain.GetSafeHwnd(), ::GetFocus());
    const PushRecord p = PaintOnce(plain, false);
    EXPECT_TRUE(p.bFlat);
    EXPECT_TRUE(p.bPushed);
    EXPECT_FALSE(p.bFocus);
    EXPECT_TRUE(p.bChecked);

    // The colour button (its swatch is an icon too) keeps the push-button face: not flat,
    // not pressed, the focus shown; checked only in the record.
    colour.SetFocus();
    ASSERT_EQ(colour.GetSafeHwnd(), ::GetFocus());
    const PushRecord c = PaintOnce(colour, false);
    EXPECT_FALSE(c.bFlat);
    EXPECT_FALSE(c.bPushed);
    EXPECT_TRUE(c.bFocus);
    EXPECT_TRUE(c.bChecked);
    colour.SendMessage(BM_SETCHECK, 0);
    const PushRecord u = PaintOnce(colour, false);
    EXPECT_FALSE(u.bChecked);
    EXPECT_FALSE(u.bPushed);
    host.DestroyWindow();
}

TEST(ColorButton, NoFocusNorFrameWhenFlatWhileItsPopupIsOpen)
{
    RecordingLookScope look;
    // This host has no m_factory, so the question for a popup object passes on to CWnd and the
    // button opens its real popup.
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 360, 260}));
    TestColorButton colour;
    ASSERT_TRUE(CreateButton(colour, &host, RECT{10, 10, 110, 36}, 301, "Farbe"));
    colour.SetFocus();
    ASSERT_EQ(colour.GetSafeHwnd(), ::GetFocus());
    const PushRecord before = PaintOnce(colour, false);
    EXPECT_TRUE(before.bFocus);
    EXPECT_TRUE(before.bFrameWhenFlat);

    // The real colour popup: its tracking loop runs until the menu closes; the face is
    // painted from inside it, then the menu is closed.
    bool bRan = false, bOpen = false;
    HWND hFocusInside = nullptr;
    PushRecord during;
    // Only records, with no ASSERT inside: a failed one would return from the lambda before the
    // Reset, and the popup would stay open with its loop running.
    host.m_onApp = [&] {
        bRan = true;
        bOpen = !CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty();
        hFocusInside = ::GetFocus();
        during = PaintOnce(colour, false);
        // Closes the popup and so lets TrackButtonMenu return.
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
    };
    // Posted before the popup opens, because TrackButtonMenu blocks until it closes; the message
    // waits in the queue for the tracking loop. SendMessage would run the lambda at once, with no
    // popup open.
    host.PostMessage(WM_APP);
    ASSERT_TRUE(colour.TrackButtonMenu(false));
    ASSERT_TRUE(bRan);
    ASSERT_TRUE(bOpen) << "the popup was open while the face was painted";
    EXPECT_EQ(colour.GetSafeHwnd(), hFocusInside) << "the button kept the focus";
    EXPECT_EQ(1, during.nCalls);
    EXPECT_FALSE(during.bFocus);
    EXPECT_FALSE(during.bFrameWhenFlat);
    EXPECT_TRUE(during.bDropDown);

    // Closed again: both come back.
    ASSERT_TRUE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    // Set again so that the comparison does not depend on where closing the popup left the focus.
    colour.SetFocus();
    const PushRecord after = PaintOnce(colour, false);
    EXPECT_TRUE(after.bFocus);
    EXPECT_TRUE(after.bFrameWhenFlat);
    host.DestroyWindow();
}
